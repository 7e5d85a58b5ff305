// Helpers for running the command line in-process: a scratch directory, captured output and
// fake conversions that write a small file or fail for chosen names.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/base/error.h"
#include "support/scratch_dir.h"

namespace tessaro::cli::test {

namespace fs = std::filesystem;

// A conversion that writes "pdf:" and the input's base name to the output, or throws
// Error("render pdf: boom") when the input's base name is in `failing`. Safe to call from
// several threads.
class FakeConverter {
public:
    std::set<std::string> failing;

    ConvertFn convert() {
        return [this](const std::string& in, const std::string& out, render::Options o) {
            std::string base = fs::path(in).filename().string();
            {
                std::lock_guard lock(mu_);
                calls_.push_back(in);
                last_ = o;
            }
            if (failing.count(base)) throw Error("render pdf: boom");
            std::ofstream(out, std::ios::binary) << "pdf:" << base;
        };
    }

    // A reader conversion that copies the source to the output, or fails like `convert`
    // when the source is empty or holds just "bad".
    ConvertReaderFn convertReader() {
        return [this](const RandomAccessSource& src, std::int64_t size, std::ostream& out,
                      render::Options o) {
            {
                std::lock_guard lock(mu_);
                calls_.push_back("<reader>");
                last_ = o;
            }
            if (size == 0) throw Error("parse docx: open zip: empty");
            std::string bytes(static_cast<std::size_t>(size), '\0');
            src.readAt(0, bytes.data(), bytes.size());
            if (bytes == "bad") throw Error("parse docx: open zip: not a zip archive");
            out << "pdf:" << bytes;
        };
    }

    // Forgets the calls and the failing names.
    void reset() {
        std::lock_guard lock(mu_);
        calls_.clear();
        failing.clear();
    }

    std::vector<std::string> calls() {
        std::lock_guard lock(mu_);
        return calls_;
    }
    render::Options lastOptions() {
        std::lock_guard lock(mu_);
        return last_;
    }

private:
    std::mutex mu_;
    std::vector<std::string> calls_;
    render::Options last_;
};

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

class CliTest : public tessaro::test::ScratchDirTest {
protected:
    // Writes `content` (a stand-in package by default) to the scratch file `rel`.
    std::string write(const std::string& rel, const std::string& content = "docx") const {
        return ScratchDirTest::write(rel, content);
    }

    // Runs the command line with `args` (after the program name "tessaro").
    RunResult run(std::vector<std::string> args, int stdinFd = 0, int stdoutFd = 1) {
        args.insert(args.begin(), "tessaro");
        std::ostringstream out, err;
        Env env;
        env.convert = fake.convert();
        env.convertReader = fake.convertReader();
        env.out = &out;
        env.err = &err;
        env.stdinFd = stdinFd;
        env.stdoutFd = stdoutFd;
        env.memoryLimit = memoryLimit;
        int status = cli::run(args, env);
        return {status, out.str(), err.str()};
    }

    FakeConverter fake;
    std::uint64_t memoryLimit = 0;  // the process's memory limit the command line is told of
};

}  // namespace tessaro::cli::test
