// The program's two message streams, shared by the batch workers: each call writes its whole
// text under one lock, so lines from different threads never interleave.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace tessaro::cli {

class Console {
public:
    Console(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Standard output: the verbose lines.
    void out(std::string_view text) { write(out_, text); }
    // Standard error: usage, "error:" lines and notices.
    void err(std::string_view text) { write(err_, text); }
    // "error: " and `message` as one line on standard error (line breaks inside the message
    // become blanks, so one failure is always one line).
    void error(std::string_view message);

private:
    void write(std::ostream& os, std::string_view text) {
        std::lock_guard lock(mu_);
        os.write(text.data(), static_cast<std::streamsize>(text.size()));
        os.flush();
    }

    std::mutex mu_;
    std::ostream& out_;
    std::ostream& err_;
};

// `text` with every line break replaced by a blank.
std::string oneLine(std::string_view text);

}  // namespace tessaro::cli
