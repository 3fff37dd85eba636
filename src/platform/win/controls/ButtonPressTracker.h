// The press state machine of buttons and check boxes: a press starts on
// button-down, follows the pointer in and out while the mouse is captured and
// clicks on release inside; Space presses and releases in the same way. It
// knows nothing of windows: the button feeds it events and draws from it.
#pragma once

namespace win::controls {

class ButtonPressTracker {
public:
    // Each returns whether the pushed look changed.
    bool mouseDown();
    bool mouseMove(bool inside);
    bool spaceDown();
    // Sets *click when the release completes a click.
    bool mouseUp(bool inside, bool* click);
    bool spaceUp(bool* click);
    // A press given up without a click (capture lost, focus lost, disabled).
    bool cancel();
    // BM_SETSTATE: the program holds the pushed look, independent of input.
    bool setHeldByProgram(bool held);

    bool pushed() const { return (m_mouseHeld && m_inside) || m_spaceHeld || m_heldByProgram; }
    bool mouseHeld() const { return m_mouseHeld; }

private:
    template <class Change>
    bool changesLook(Change change);

    bool m_mouseHeld = false;
    bool m_inside = false;
    bool m_spaceHeld = false;
    bool m_heldByProgram = false;
};

}  // namespace win::controls
