// The names a package writes for the model's enumerated values. Each value set has one table
// of (value, name) pairs, found by argument-dependent lookup as `xmlNames(E{})`: the readers
// turn a name into its value through it (`fromXml`), and the model's dump writes a value back
// as its name (`xmlName`). A value may appear under several names; its first one is the name
// it is written as.
#pragma once

#include <span>
#include <string_view>

namespace tessaro::model {

template <class E>
struct XmlName {
    E value;
    std::string_view name;
};

// The value named `name`, `fallback` when no entry has that name (names are case-sensitive,
// as the package's are).
template <class E>
constexpr E fromXml(std::string_view name, E fallback) {
    for (const XmlName<E>& n : xmlNames(E{}))
        if (n.name == name) return n.value;
    return fallback;
}

// As fromXml, but an empty name (nothing written) gives E{}, the value set's "not given".
template <class E>
constexpr E fromXmlGiven(std::string_view name, E unknown) {
    return name.empty() ? E{} : fromXml(name, unknown);
}

// The first name of `v`; empty for a value without one (the model's "not given").
template <class E>
constexpr std::string_view xmlName(E v) {
    for (const XmlName<E>& n : xmlNames(E{}))
        if (n.value == v) return n.name;
    return {};
}

}  // namespace tessaro::model
