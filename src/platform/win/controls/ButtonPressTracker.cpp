#include "platform/win/controls/ButtonPressTracker.h"

namespace win::controls {

template <class Change>
bool ButtonPressTracker::changesLook(Change change) {
    const bool before = pushed();
    change();
    return pushed() != before;
}

bool ButtonPressTracker::mouseDown() {
    return changesLook([this] {
        m_mouseHeld = true;
        m_inside = true;
        m_spaceHeld = false;
    });
}

bool ButtonPressTracker::mouseMove(bool inside) {
    return changesLook([this, inside] {
        if (m_mouseHeld)
            m_inside = inside;
    });
}

bool ButtonPressTracker::spaceDown() {
    return changesLook([this] {
        if (!m_mouseHeld)
            m_spaceHeld = true;
    });
}

bool ButtonPressTracker::mouseUp(bool inside, bool* click) {
    *click = m_mouseHeld && m_inside && inside;
    return changesLook([this] {
        m_mouseHeld = false;
        m_inside = false;
    });
}

bool ButtonPressTracker::spaceUp(bool* click) {
    *click = m_spaceHeld;
    return changesLook([this] { m_spaceHeld = false; });
}

bool ButtonPressTracker::cancel() {
    return changesLook([this] {
        m_mouseHeld = false;
        m_inside = false;
        m_spaceHeld = false;
    });
}

bool ButtonPressTracker::setHeldByProgram(bool held) {
    return changesLook([this, held] { m_heldByProgram = held; });
}

}  // namespace win::controls
