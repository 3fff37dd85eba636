/*
 * Keeps track of what holds a button down (mouse, space bar or program) and tells the caller two
 * things: whether an input changed the pushed look, so that it repaints only then, and whether a
 * release makes a click.
 */
#include "platform/win/controls/ButtonPressTracker.h"

namespace win::controls {

template <class Change>
bool ButtonPressTracker::ChangesLook(Change change) {
    const bool before = Pushed();
    change();
    return Pushed() != before;
}

bool ButtonPressTracker::MouseDown() {
    return ChangesLook([this] {
        m_mouseHeld = true;
        m_inside = true;
        // The mouse takes over from the space bar, so a later release of the space gives no second
        // click.
        m_spaceHeld = false;
    });
}

bool ButtonPressTracker::MouseMove(bool inside) {
    return ChangesLook([this, inside] {
        if (m_mouseHeld) m_inside = inside;
    });
}

bool ButtonPressTracker::SpaceDown() {
    return ChangesLook([this] {
        if (!m_mouseHeld) m_spaceHeld = true;
    });
}

bool ButtonPressTracker::MouseUp(bool inside, bool* click) {
    *click = m_mouseHeld && m_inside && inside;
    return ChangesLook([this] {
        m_mouseHeld = false;
        m_inside = false;
    });
}

bool ButtonPressTracker::SpaceUp(bool* click) {
    *click = m_spaceHeld;
    return ChangesLook([this] { m_spaceHeld = false; });
}

bool ButtonPressTracker::Cancel() {
    return ChangesLook([this] {
        m_mouseHeld = false;
        m_inside = false;
        m_spaceHeld = false;
    });
}

bool ButtonPressTracker::SetHeldByProgram(bool held) {
    return ChangesLook([this, held] { m_heldByProgram = held; });
}

}  // namespace win::controls
