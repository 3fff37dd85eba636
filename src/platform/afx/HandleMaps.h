// Which framework object stands for a handle. Permanent entries are objects
// the program owns (attached, subclassed, created through a wrapper);
// temporary wrappers are made by FromHandle for handles no object owns.
//
// Temporary wrappers live until the outermost message the framework
// dispatches has returned (or until AfxReleaseTemporaryObjects), so a
// pointer from FromHandle is good for the rest of the handler that got it.
// They are detached before they are freed: freeing one never destroys the
// window, menu, DC or GDI object it stood for.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace afx::detail {

// Every temporary map registers here, so that one call empties them all.
void RegisterTemporaryMapCleaner(std::function<void()> cleaner);
void ReleaseAllTemporaryObjects();

// Detach clears the object's handle so that freeing it leaves the handle alone.
template <class Handle, class Object, void (*Detach)(Object*)>
class HandleMap {
public:
    static HandleMap& instance() {
        static HandleMap map;
        return map;
    }

    void setPermanent(Handle h, Object* object) { m_permanent[h] = object; }
    void removePermanent(Handle h, const Object* object) {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object) m_permanent.erase(it);
    }
    Object* lookupPermanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    // A wrapper made by `make(h)` the first time; the same one again until
    // the temporaries are released.
    template <class Make>
    Object* temporary(Handle h, Make make) {
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) return it->second.get();
        Object* object = make(h);
        m_temporary.emplace(h, std::unique_ptr<Object>(object));
        return object;
    }
    // Forget a temporary wrapper (its handle became permanent or died).
    void dropTemporary(Handle h) {
        auto it = m_temporary.find(h);
        if (it == m_temporary.end()) return;
        Detach(it->second.get());
        m_temporary.erase(it);
    }

private:
    HandleMap() {
        RegisterTemporaryMapCleaner([this] { releaseTemporaries(); });
    }
    ~HandleMap() { releaseTemporaries(); }
    void releaseTemporaries() {
        // Moved out first: detaching may look the map up again.
        auto doomed = std::move(m_temporary);
        m_temporary.clear();
        for (auto& [h, object] : doomed) {
            Detach(object.get());
        }
    }

    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};

}  // namespace afx::detail

// Frees every temporary wrapper now. The framework calls it when the
// outermost dispatched message returns; a program outside any message (its
// start-up code, a test) may call it when it holds no FromHandle pointer.
void AfxReleaseTemporaryObjects();
