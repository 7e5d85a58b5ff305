// The one exception type that crosses component boundaries.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaro {

// A failure whose message is the whole chain of contexts, outermost first, such as
// "parse docx: open zip: not a zip archive". Stages add their prefix with `rethrowWithPrefix`.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Runs `fn`; an Error escaping it is rethrown as Error(prefix + ": " + message). Any other
// standard exception is turned into an Error with the same prefix, so no foreign exception
// type leaves a component.
template <class Fn>
decltype(auto) withPrefix(std::string_view prefix, Fn&& fn) {
    try {
        return fn();
    } catch (const Error& e) {
        throw Error(std::string(prefix) + ": " + e.what());
    } catch (const std::bad_alloc&) {
        throw Error(std::string(prefix) + ": out of memory");
    } catch (const std::exception& e) {
        throw Error(std::string(prefix) + ": " + e.what());
    }
}

}  // namespace tessaro
