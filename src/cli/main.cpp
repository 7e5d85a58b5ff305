/*
 * Runs the command line after process setup; its result becomes the exit status.
 */
#include "cli/cli.h"
#include "cli/process_setup.h"

int main(int argc, char** argv) {
    tessaro::cli::tuneProcess();
    tessaro::cli::removeTemporaryFilesOnSignals();
    return tessaro::cli::run(argc, argv);
}
