// A holder of one reference, for the layer's own code and for tests (the
// program keeps raw pointers, as its Parts describe).
#pragma once

#include <utility>

#include "platform/com/Unknown.h"

namespace com {

template <typename T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Takes over a reference the caller already holds.
    static Ptr Adopt(T* p) {
        Ptr r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static Ptr Share(T* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }
    Ptr(const Ptr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    Ptr(Ptr<U>&& o) noexcept : p_(o.Detach()) {}
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ptr() { Reset(); }

    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T* Detach() { return std::exchange(p_, nullptr); }
    // For out-parameters: releases what is held and hands the slot out.
    T** Out() {
        Reset();
        return &p_;
    }

    template <typename U>
    HRESULT As(Ptr<U>& out) const {
        if (!p_) return E_POINTER;
        return p_->QueryInterface(U::kIid, reinterpret_cast<void**>(out.Out()));
    }

private:
    T* p_ = nullptr;
};

template <typename T, typename... Args>
Ptr<T> MakeObject(Args&&... args) {
    return Ptr<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace com
