#include "platform/win/window/WindowClasses.h"
#include "platform/base/AsciiCase.h"

#include <cstring>
#include <vector>

#include "platform/win/window/WindowTable.h"

namespace win::core {
namespace {

std::vector<std::shared_ptr<WindowClassRecord>>& Classes() {
    static std::vector<std::shared_ptr<WindowClassRecord>> classes;
    return classes;
}

// Atoms fit in 16 bits, which is how FindClass tells them from a pointer to a name.
ATOM g_nextAtom = 0xC000;

}  // namespace

std::shared_ptr<const WindowClassRecord> FindClass(LPCSTR nameOrAtom) {
    if (!nameOrAtom) {
        return nullptr;
    }
    for (const auto& c : Classes()) {
        if (IS_INTRESOURCE(nameOrAtom)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(nameOrAtom))) {
                return c;
            }
        } else if (AsciiEqualNoCase(c->name, nameOrAtom)) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace win::core

using namespace win::core;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    // A class needs a real name, not an atom, and a window procedure. A name that differs from a
    // registered one only in case counts as a duplicate and is refused.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc || wc->cbWndExtra < 0 ||
        FindClass(wc->lpszClassName)) {
        return 0;
    }
    NoteGuiThread();
    auto record = std::make_shared<WindowClassRecord>();
    record->info = *wc;
    record->name = wc->lpszClassName;
    // The caller's string may be gone after the call, so the copied structure is pointed at the
    // record's own name.
    record->info.lpszClassName = record->name.c_str();
    record->info.lpszMenuName = nullptr;
    record->atom = g_nextAtom++;
    Classes().push_back(record);
    return record->atom;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
    auto c = FindClass(className);
    if (!c || !out) {
        return FALSE;
    }
    *out = c->info;
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    WindowRecord* w = Find(hwnd);
    if (!w || !buffer || size <= 0) {
        return 0;
    }
    const std::string& name = w->windowClass->name;
    // Leaves room for the terminator: \"Button\" with a size of 4 gives \"But\" and the result 3.
    int n = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return n;
}
