// Log lines gathered once each with how often they came up, so a value corrected on every
// run or every page is reported in one line rather than thousands.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaro {

class LineTally {
public:
    // Counts `what`, remembering the order in which lines were first met.
    void add(const std::string& what) {
        auto [it, added] = counts_.try_emplace(what, 0);
        if (added) order_.push_back(what);
        ++it->second;
        ++total_;
    }

    // One line per distinct text in the order first met, "text" or "text (N times)".
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        out.reserve(order_.size());
        for (const std::string& what : order_) {
            const long n = counts_.at(what);
            out.push_back(n == 1 ? what : what + " (" + std::to_string(n) + " times)");
        }
        return out;
    }

    // Every line counted, repeats included.
    long total() const { return total_; }

private:
    std::vector<std::string> order_;
    std::map<std::string, long> counts_;
    long total_ = 0;
};

}  // namespace tessaro
