// The press state machine of buttons and check boxes: a press starts on
// button-down, follows the pointer in and out while the mouse is captured and
// clicks on release inside; Space presses and releases in the same way. It
// knows nothing of windows: the button feeds it events and draws from it.
#pragma once

namespace win::controls {

class ButtonPressTracker {
public:
    // Each returns whether the pushed look changed.
    bool MouseDown();
    bool MouseMove(bool inside);
    bool SpaceDown();
    // Sets *click when the release completes a click.
    bool MouseUp(bool inside, bool* click);
    bool SpaceUp(bool* click);
    // A press given up without a click (capture lost, focus lost, disabled).
    bool Cancel();
    // BM_SETSTATE: the program holds the pushed look, independent of input.
    bool SetHeldByProgram(bool held);

    bool Pushed() const { return (m_mouseHeld && m_inside) || m_spaceHeld || m_heldByProgram; }
    bool MouseHeld() const { return m_mouseHeld; }

private:
    template <class Change>
    bool ChangesLook(Change change);

    bool m_mouseHeld = false;
    bool m_inside = false;
    bool m_spaceHeld = false;
    bool m_heldByProgram = false;
};

}  // namespace win::controls
