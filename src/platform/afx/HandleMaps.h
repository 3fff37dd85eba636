// Which framework object stands for a handle. Permanent entries are objects
// the program owns (attached, subclassed, created through a wrapper);
// temporary wrappers are made by FromHandle for handles no object owns.
//
// A temporary wrapper made while the framework dispatches a message lives
// until the outermost dispatched message returns, so a pointer from
// FromHandle is good for the rest of the handler that got it. One made
// outside any message (start-up code, a timer procedure, a test) lives until
// AfxReleaseTemporaryObjects: a message sent meanwhile must not free what
// its caller still holds. Wrappers are detached before they are freed:
// freeing one never destroys the window, menu, DC or GDI object it stood for.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace afx::detail {

// Every temporary map registers here, so that one call empties them all;
// insideOnly frees only the wrappers made while a message was dispatched.
void RegisterTemporaryMapCleaner(std::function<void(bool insideOnly)> cleaner);
void ReleaseTemporaryObjects(bool insideOnly);
// True while the framework dispatches a message (see WndDispatchState.h).
bool InsideDispatch();

// Detach clears the object's handle so that freeing it leaves the handle alone.
template <class Handle, class Object, void (*Detach)(Object*)>
class HandleMap {
public:
    static HandleMap& Instance() {
        static HandleMap map;
        return map;
    }

    void SetPermanent(Handle h, Object* object) { m_permanent[h] = object; }
    void RemovePermanent(Handle h, const Object* object) {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object) m_permanent.erase(it);
    }
    Object* LookupPermanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    // A wrapper made by `make(h)` the first time; the same one again until
    // the temporaries are released.
    template <class Make>
    Object* TemporaryFor(Handle h, Make make) {
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) {
            // Handed out outside a message now: it must outlive the next one.
            if (!InsideDispatch()) it->second.madeOutsideDispatch = true;
            return it->second.object.get();
        }
        Object* object = make(h);
        m_temporary.emplace(h, Temporary{std::unique_ptr<Object>(object), !InsideDispatch()});
        return object;
    }

private:
    struct Temporary {
        std::unique_ptr<Object> object;
        bool madeOutsideDispatch;
    };

    HandleMap() {
        RegisterTemporaryMapCleaner([this](bool insideOnly) { ReleaseTemporaries(insideOnly); });
    }
    ~HandleMap() { ReleaseTemporaries(false); }
    void ReleaseTemporaries(bool insideOnly) {
        // Moved out first: freeing may look the map up again.
        std::vector<std::unique_ptr<Object>> doomed;
        for (auto it = m_temporary.begin(); it != m_temporary.end();) {
            if (insideOnly && it->second.madeOutsideDispatch) {
                ++it;
                continue;
            }
            Detach(it->second.object.get());
            doomed.push_back(std::move(it->second.object));
            it = m_temporary.erase(it);
        }
    }

    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, Temporary> m_temporary;
};

}  // namespace afx::detail

// Frees every temporary wrapper now, those made outside any message too. A
// program (its start-up code, a test) calls it where it holds no pointer
// from FromHandle.
void AfxReleaseTemporaryObjects();
