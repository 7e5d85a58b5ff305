// The deleter of every RAII owner of a C handle: std::unique_ptr<T, Free<destroyFn>> calls
// destroyFn(p) once, when p is not null.
#pragma once

namespace tessaro {

template <auto Fn>
struct Free {
    template <class T>
    void operator()(T* p) const {
        Fn(p);
    }
};

}  // namespace tessaro
