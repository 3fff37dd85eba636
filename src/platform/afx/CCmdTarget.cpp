/*
 * Finds and calls the handler for a message by walking static message maps from the most derived
 * class to the root. OnCmdMsg picks WM_NOTIFY or WM_COMMAND, FindMessageEntry looks for the entry,
 * and CallCommandEntry casts its stored handler back to the type that the signature names.
 */
#include "platform/afx/CCmdTarget.h"

#include "platform/system/DebugLog.h"

using afx::MessageMapEntry;
using afx::Sig;
using afx::detail::restore;

const afx::MessageMap* CCmdTarget::GetThisMessageMap() {
    // The root map holds just the end marker and has no base map, which is what stops the walk in
    // FindMessageEntry.
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, Sig::End, nullptr}};
    static const afx::MessageMap map = {nullptr, &entries[0]};
    return &map;
}

const afx::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

bool isCommandMessage(UINT message) {
    return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
           message == WM_REFLECT_BASE + WM_NOTIFY;
}

bool isReflected(UINT message) { return message >= WM_REFLECT_BASE; }

}  // namespace

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    bool command = isCommandMessage(message);
    for (const afx::MessageMap* map = GetMessageMap(); map != nullptr; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->sig != Sig::End; ++e) {
            if (e->message != message) continue;
            // For other messages the message number alone decides; code and id are not looked at.
            if (!command) return e;
            if (e->code != code) continue;
            // A reflected notification comes from the control itself: no id.
            if (isReflected(message) || (id >= e->firstId && id <= e->lastId)) return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::CallCommandEntry(const MessageMapEntry& entry, NMHDR* notify, LRESULT* result) {
    LRESULT ignored = 0;
    // Lets notify handlers write through result even when the caller passed none.
    if (result == nullptr) result = &ignored;
    switch (entry.sig) {
    case Sig::cmd_v:
        (this->*restore<void (CCmdTarget::*)()>(entry.handler))();
        return TRUE;
    case Sig::cmd_b:
        // A cmd_b handler decides by its return value: FALSE reports the command as not taken,
        // whereas cmd_v and notify handlers count as having taken it.
        return (this->*restore<BOOL (CCmdTarget::*)()>(entry.handler))();
    case Sig::notify:
        (this->*restore<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry.handler))(notify, result);
        return TRUE;
    default:
        sys::DebugLogF("afx", "message map: entry for message 0x%04x has a window-message signature", entry.message);
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code, NMHDR* notify, LRESULT* result) {
    const MessageMapEntry* entry = FindMessageEntry(notify ? WM_NOTIFY : WM_COMMAND, code, id);
    return entry ? CallCommandEntry(*entry, notify, result) : FALSE;
}
