// A small flag parser for the single-dash convention of the command line:
//   -name value   -name=value   --name=value   -bool   -bool=false
// Parsing stops at the first argument that is not a flag (a lone "-" is not a flag) and after
// "--". "-h" and "-help" ask for the usage listing unless a flag of that name is defined. A flag
// given twice keeps its last value.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::cli {

class FlagSet {
public:
    // Each flag writes into the variable it is bound to; the variable's value when the flag is
    // added is its default, shown in the usage listing unless it is the type's zero value. The
    // bound variables must outlive the FlagSet.
    void addString(std::string name, std::string* target, std::string help);
    void addBool(std::string name, bool* target, std::string help);
    void addInt(std::string name, std::int64_t* target, std::string help);
    void addFloat(std::string name, double* target, std::string help);
    // A floating-point flag whose value must lie above `above` and at most `atMost`: anything
    // else (not a number, an infinity) is refused as "out of range".
    void addFloat(std::string name, double* target, std::string help, double above,
                  double atMost);

    enum class Outcome { Ok, Help, Error };
    struct Result {
        Outcome outcome = Outcome::Ok;
        // For Outcome::Error, the one-line reason, e.g. "flag provided but not defined: -x".
        std::string message;
        // The arguments left after the flags (from the first non-flag on).
        std::vector<std::string> rest;
    };
    // Parses `args` (without the program name), setting the bound variables as it goes.
    Result parse(const std::vector<std::string>& args);

    // The listing of every flag, sorted by name: "  -name kind", then on its own line a tab and
    // the help text, with " (default V)" when the default is not the zero value. A boolean flag
    // of one letter keeps its help text on the same line.
    std::string defaults() const;

private:
    enum class Kind { String, Bool, Int, Float };
    struct Flag {
        std::string name;
        Kind kind;
        void* target;
        std::string help;
        std::string defaultText;  // as shown in the listing, empty for the zero value
        // The range of a floating-point value: above `above`, at most `atMost`.
        double above = -HUGE_VAL;
        double atMost = HUGE_VAL;
        bool ranged = false;
    };
    const Flag* find(std::string_view name) const;
    // Sets the flag from `value`; returns false when the text does not parse, with the reason.
    static bool set(const Flag& flag, const std::string& value, std::string& reason);

    std::vector<Flag> flags_;
};

// Integer text as the command line takes it: optional sign, then decimal digits, or a "0x",
// "0o", "0b" or leading-"0" (octal) base prefix, with single underscores allowed between digits
// when a base prefix is present or the literal is decimal. Returns false with "parse error" or
// "value out of range".
bool parseInt(std::string_view text, std::int64_t& out, std::string& reason);

// Floating-point text: decimal or hexadecimal ("0x1p-2") notation, "inf", "infinity" and "nan"
// in any case, optional sign. Returns false with "parse error" or "value out of range".
bool parseFloat(std::string_view text, double& out, std::string& reason);

// Boolean text: 1, t, T, TRUE, true, True, 0, f, F, FALSE, false, False.
bool parseBool(std::string_view text, bool& out);

}  // namespace tessaro::cli
