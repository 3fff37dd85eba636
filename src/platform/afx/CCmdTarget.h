// The root of every class with a message map (windows and the application).
#pragma once

#include "platform/afx/MessageMap.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Offers a command (notify == nullptr: WM_COMMAND with this code and id)
    // or a WM_NOTIFY notification to this object's map; true when a handler
    // took it.
    virtual BOOL OnCmdMsg(UINT id, UINT code, NMHDR* notify, LRESULT* result);

protected:
    static const ::afx::MessageMap* GetThisMessageMap();
    virtual const ::afx::MessageMap* GetMessageMap() const;

    // The first entry along the class chain, most derived first. Commands
    // and notifications match code and id range, other messages the id only.
    const ::afx::MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;
    // Calls a command-kind entry (cmd_v, cmd_b, notify); false when the
    // handler declined it.
    BOOL CallCommandEntry(const ::afx::MessageMapEntry& entry, NMHDR* notify, LRESULT* result);
};
