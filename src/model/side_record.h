// A record of rarely set fields held out of line, so that the record embedding it stays small
// when they are not set (most runs are plain text: no picture, link, note or revision).
#pragma once

#include <memory>

namespace tessaro::model {

// Holds a T or nothing. Reading gives a shared default-constructed T when nothing is held,
// writing makes the T on first use. Copies share the held T until one of them writes
// (copy-on-write), so copying a record that embeds a SideRecord costs a reference count, and
// a write through one copy is never seen by another. Like the model it belongs to, it is
// used by one thread at a time.
template <class T>
class SideRecord {
public:
    // The held fields, or the defaults when none are held.
    const T& get() const { return held_ ? *held_ : empty(); }

    // The fields to write: made on first use, and copied first while another copy shares
    // them. The reference is good until this SideRecord is next copied or written.
    T& edit() {
        if (!held_) {
            held_ = std::make_shared<T>();
        } else if (held_.use_count() > 1) {
            held_ = std::make_shared<T>(*held_);
        }
        return *held_;
    }

    // True when fields were written (they may still equal the defaults).
    bool held() const { return held_ != nullptr; }

    // True when both hold the same record (a copy not written since), or both hold none.
    bool sharedWith(const SideRecord& other) const { return held_ == other.held_; }

private:
    static const T& empty() {
        static const T defaults{};
        return defaults;
    }

    std::shared_ptr<T> held_;
};

}  // namespace tessaro::model
