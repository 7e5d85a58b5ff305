#include "cli/cli.h"

int main(int argc, char** argv) { return tessaro::cli::run(argc, argv); }
