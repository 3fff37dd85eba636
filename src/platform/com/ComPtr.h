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
        r.m_p = p;
        return r;
    }
    // Adds a reference of its own.
    static Ptr Share(T* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }
    Ptr(const Ptr& o) : m_p(o.m_p) {
        if (m_p) m_p->AddRef();
    }
    Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <typename U>
    Ptr(Ptr<U>&& o) noexcept : m_p(o.Detach()) {}
    Ptr& operator=(Ptr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~Ptr() { Reset(); }

    void Reset() {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T* Detach() { return std::exchange(m_p, nullptr); }
    // For out-parameters: releases what is held and hands the slot out.
    T** Out() {
        Reset();
        return &m_p;
    }

    template <typename U>
    HRESULT As(Ptr<U>& out) const {
        if (!m_p) return E_POINTER;
        return m_p->QueryInterface(U::kIid, reinterpret_cast<void**>(out.Out()));
    }

private:
    T* m_p = nullptr;
};

template <typename T, typename... Args>
Ptr<T> MakeObject(Args&&... args) {
    return Ptr<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace com
