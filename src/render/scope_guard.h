// Scope guards: layout state changed for a while is put back when the scope ends, on return and
// on throw alike, so a failing nested story never leaves the pass in its state.
//
//   const saved frame(r.page);                     // whatever the scope does to the page frame
//                                                  // is undone at its end
//   const saved width(r.page.contentW, cellW);     // contentW is cellW until the scope ends
//   const scopeExit unrotate([&r] { r.pdf.endRotation(); });
//
// Guards are destroyed in reverse order of declaration. The action runs in a destructor,
// possibly while an exception unwinds, so it must not throw: `saved` only move-assigns
// (checked when it is compiled), and a `scopeExit` action keeps to assignments and calls that
// do not fail.
#pragma once

#include <type_traits>
#include <utility>

namespace tessaro::render {

// Runs `fn` when the scope ends.
template <class Fn>
class scopeExit {
public:
    explicit scopeExit(Fn fn) : fn_(std::move(fn)) {}
    ~scopeExit() { fn_(); }
    scopeExit(const scopeExit&) = delete;
    scopeExit& operator=(const scopeExit&) = delete;

private:
    Fn fn_;
};

// Keeps the value `target` has now and moves it back into `target` when the scope ends. The
// two-argument form also sets `target` to `value` for the scope (the kept value is moved out,
// not copied).
template <class T>
class saved {
    static_assert(std::is_nothrow_move_assignable_v<T>, "putting the value back must not throw");

public:
    explicit saved(T& target) : target_(target), kept_(target) {}
    saved(T& target, std::type_identity_t<T> value)
        : target_(target), kept_(std::exchange(target, std::move(value))) {}
    ~saved() { target_ = std::move(kept_); }
    saved(const saved&) = delete;
    saved& operator=(const saved&) = delete;

    // The value that will be put back.
    const T& kept() const { return kept_; }

private:
    T& target_;
    T kept_;
};

}  // namespace tessaro::render
