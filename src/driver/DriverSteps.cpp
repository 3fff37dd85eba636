// The driver's steps: one handler for each verb of a script.
#include "driver/Driver.h"

#include <cstdlib>
#include <iterator>
#include <optional>

#include "driver/KeyNames.h"
#include "driver/WindowText.h"
#include "platform/audio/SoundCard.h"
#include "platform/win/Controls.h"
#include "platform/win/FileDialogTesting.h"
#include "platform/win/Testing.h"
#include "platform/win/ToolTipTesting.h"
#include "platform/win/Window.h"
#include "platform/audio/Testing.h"

namespace {

// The whole text must be a number: "12" gives 12, while "12x" and an empty text return false and
// leave `value` as it was. A leading minus sign is accepted, which ids such as -1 rely on, so
// callers that need a range check it themselves.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

// Fractions are accepted, negative values are not, and "nan" is refused too because its comparison
// with 0 is false. `seconds` is written even when the result is false, so use it only after true.
bool ParseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && seconds >= 0;
}

// "TEXT SECONDS": the seconds are the last word.
bool SplitTrailingSeconds(const std::string& rest, std::string& text, double& seconds) {
    // Splitting at the last space lets the text itself contain spaces: "Ready to play 2.5" gives
    // "Ready to play" and 2.5. Without any space there is no way to tell text from seconds, so the
    // split fails.
    const auto space = rest.find_last_of(' ');
    if (space == std::string::npos) return false;
    text = rest.substr(0, space);
    return ParseSeconds(rest.substr(space + 1), seconds);
}

// The n-th child of `dialog` (from 1, in the order of its template) whose id
// is `id`. A template holds ids as 16-bit words, so -1 is 65535.
HWND NthDlgItem(HWND dialog, int id, int n) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // Both sides are cut to 16 bits so that -1 and 65535 compare equal. `--n` runs only for a
        // child whose id matches, so with n = 2 the first match brings it to 1 and the second to
        // 0, which is the one returned.
        if (static_cast<WORD>(GetDlgCtrlID(child)) == static_cast<WORD>(id) && --n == 0) return child;
    }
    return nullptr;
}

// "ID", or "ID:N" for the N-th control with that id.
bool ParseControlId(const std::string& text, int& id, int& nth) {
    // "-1:3" gives id -1 and nth 3, and "12" gives id 12 and nth 1. "12:" and "12:0" are refused,
    // since the count starts at 1. With no colon, `find` returns npos and `substr` takes the whole
    // text as the id.
    const auto colon = text.find(':');
    nth = 1;
    if (!ParseInt(text.substr(0, colon), id)) return false;
    return colon == std::string::npos || (ParseInt(text.substr(colon + 1), nth) && nth >= 1);
}

}  // namespace

// The verb's numeric value is the index into the table, so no search is needed. A new verb needs
// its entry at the same place here as in the enum, or the build stops at one of the two
// assertions.
Driver::StepHandler Driver::HandlerFor(Verb verb) {
    struct Entry {
        Verb verb;
        StepHandler handler;
    };
    static constexpr Entry kHandlers[] = {
        {Verb::Click, &Driver::RunClick},
        {Verb::RightClick, &Driver::RunRightClick},
        {Verb::RightClickWindow, &Driver::RunRightClickWindow},
        {Verb::Type, &Driver::RunType},
        {Verb::Key, &Driver::RunKey},
        {Verb::Select, &Driver::RunSelect},
        {Verb::Slide, &Driver::RunSlide},
        {Verb::Hover, &Driver::RunHover},
        {Verb::Menu, &Driver::RunMenu},
        {Verb::BoxOk, &Driver::RunBoxOk},
        {Verb::BoxWait, &Driver::RunBoxWait},
        {Verb::WaitText, &Driver::RunWaitText},
        {Verb::WaitTip, &Driver::RunWaitTip},
        {Verb::ExpectText, &Driver::RunExpectText},
        {Verb::ExpectEnabled, &Driver::RunExpectEnabled},
        {Verb::ExpectVisible, &Driver::RunExpectVisible},
        {Verb::ExpectWindow, &Driver::RunExpectWindow},
        {Verb::ExpectCaption, &Driver::RunExpectCaption},
        {Verb::Sleep, &Driver::RunSleep},
        {Verb::Screenshot, &Driver::RunScreenshot},
        {Verb::ScreenshotWindow, &Driver::RunScreenshotWindow},
        {Verb::Close, &Driver::RunClose},
        {Verb::QuitWait, &Driver::RunQuitWait},
        {Verb::File, &Driver::RunFile},
        {Verb::FileCancel, &Driver::RunFileCancel},
        {Verb::Drop, &Driver::RunDrop},
        {Verb::Device, &Driver::RunDevice},
    };
    // Indexed by the verb, so the table must list every verb in the enum's order.
    static_assert(std::size(kHandlers) == kVerbCount, "a verb without a handler");
    static_assert(
        [] {
            for (std::size_t i = 0; i < kVerbCount; ++i) {
                if (kHandlers[i].verb != static_cast<Verb>(i)) return false;
            }
            return true;
        }(),
        "the handlers must be listed in the order of Verb");
    return kHandlers[static_cast<std::size_t>(verb)].handler;
}

void Driver::RunStep(const ScriptStep& step) {
    // The state of the previous wait is cleared before the handler runs, because the handler may
    // start a wait of its own; clearing afterwards would erase it. `m_succeedAtDeadline` must go
    // too, or the setting made by a sleep would carry over to the next step that waits.
    m_waiting = nullptr;
    m_condition = nullptr;
    m_succeedAtDeadline = false;
    (this->*HandlerFor(step.verb))(step);
}

// Null can mean no window, a malformed id or no such control. Callers that must report a malformed
// id differently parse the text first, as Control and RunWaitText do.
HWND Driver::FindControl(const std::string& idText) const {
    int id = 0;
    int nth = 1;
    HWND top = TopWindow();
    return top != nullptr && ParseControlId(idText, id, nth) ? NthDlgItem(top, id, nth) : nullptr;
}

std::string Driver::NoControl(const std::string& idText) const {
    HWND top = TopWindow();
    return "no control " + idText + " in the window \"" + (top ? WindowText(top) : std::string()) + "\"";
}

// Null means that the step has already been failed with its message, so callers just stop and must
// not call Fail again.
HWND Driver::Control(const ScriptStep& step, const std::string& idText) {
    int id = 0;
    int nth = 1;
    if (!ParseControlId(idText, id, nth)) {
        Fail(step, "\"" + idText + "\" is not a control id");
        return nullptr;
    }
    HWND control = FindControl(idText);
    if (control == nullptr) Fail(step, NoControl(idText));
    return control;
}

bool Driver::ReadSeconds(const ScriptStep& step, const std::string& text, double& seconds) {
    if (ParseSeconds(text, seconds)) return true;
    Fail(step, "\"" + text + "\" is not a number of seconds");
    return false;
}

void Driver::RunClick(const ScriptStep& step) {
    if (HWND control = Control(step, step.args[0])) Click(control);
}

void Driver::RunRightClick(const ScriptStep& step) {
    if (HWND control = Control(step, step.args[0])) RightClick(control);
}

// The new text replaces the old: TypeInto selects everything before typing, and an empty argument
// deletes what was there.
void Driver::RunType(const ScriptStep& step) {
    if (HWND control = Control(step, step.args[0])) TypeInto(control, step.args[1]);
}

void Driver::RunKey(const ScriptStep& step) {
    KeyChord chord;
    if (!ParseKeyChord(step.args[0], chord)) {
        Fail(step, "unknown key \"" + step.args[0] + "\"");
        return;
    }
    // Keys go to the active window, and the top-most one is used only when none is active.
    HWND top = win::testing::ActiveTopLevel();
    if (top == nullptr) top = TopWindow();
    win::testing::PressKey(top, chord.vk, chord.modifiers);
}

// The index counts from 0: Select presses Home and then Down `index` times, so 2 means the third
// entry.
void Driver::RunSelect(const ScriptStep& step) {
    int index = 0;
    if (!ParseInt(step.args[1], index) || index < 0) {
        Fail(step, "\"" + step.args[1] + "\" is not an entry index");
        return;
    }
    HWND combo = Control(step, step.args[0]);
    if (combo == nullptr) return;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // Checked before any key is pressed, because extra Down presses would stop at the last entry
    // and choose that instead. In an empty list even index 0 fails.
    if (index >= count) {
        Fail(step, "the list has " + std::to_string(count) + " entries");
        return;
    }
    Select(combo, index);
}

void Driver::RunSlide(const ScriptStep& step) {
    int position = 0;
    if (!ParseInt(step.args[1], position)) {
        Fail(step, "\"" + step.args[1] + "\" is not a position");
        return;
    }
    // The null test comes first, so a missing control is reported once, by Control. Slide returns
    // false when the thumb ends elsewhere, and the position is then read again for the message.
    if (HWND trackbar = Control(step, step.args[0]); trackbar != nullptr && !Slide(trackbar, position))
        Fail(step, "the slider stopped at " + std::to_string(SendMessageA(trackbar, TBM_GETPOS, 0, 0)));
}

void Driver::RunHover(const ScriptStep& step) {
    if (HWND control = Control(step, step.args[0])) Hover(control);
}

void Driver::RunBoxOk(const ScriptStep& step) {
    if (m_messageBox == nullptr || !IsWindow(m_messageBox)) {
        Fail(step, "no message box is showing");
        return;
    }
    HWND ok = GetDlgItem(m_messageBox, IDOK);
    HWND box = m_messageBox;
    // Forgotten before the click, so that a box recorded while the click is handled is not wiped
    // out afterwards. Another box-ok then fails until a new box has been recorded.
    m_messageBox = nullptr;
    // A box without an OK button, such as one with Yes and No, gets Enter, which takes its default
    // button.
    if (ok != nullptr)
        Click(ok);
    else
        win::testing::PressKey(box, VK_RETURN);
}

// A box that is already open satisfies the wait. The box is left open and still recorded, so a
// box-ok step can follow.
void Driver::RunBoxWait(const ScriptStep& step) {
    double seconds = 0;
    if (!ReadSeconds(step, step.args[0], seconds)) return;
    Wait(
        step, seconds, [this] { return m_messageBox != nullptr && IsWindow(m_messageBox); }, "no message box appeared");
}

void Driver::RunWaitText(const ScriptStep& step) {
    std::string text;
    double seconds = 0;
    if (!SplitTrailingSeconds(step.args[1], text, seconds)) {
        Fail(step, "wait-text needs TEXT and SECONDS");
        return;
    }
    const std::string idText = step.args[0];
    int id = 0;
    int nth = 1;
    // Checked before waiting: FindControl returns null for a malformed id at every tick, so the
    // step would otherwise use up its whole time and then blame a missing control.
    if (!ParseControlId(idText, id, nth)) {
        Fail(step, "\"" + idText + "\" is not a control id");
        return;
    }
    // The control is looked up at every tick, so the step also waits for a
    // dialog that is about to open; the failure says what was there when the
    // wait ended.
    Wait(
        step, seconds,
        [this, idText, text] {
            HWND control = FindControl(idText);
            if (control == nullptr) {
                m_waitFailure = NoControl(idText);
                return false;
            }
            const std::string now = WindowText(control);
            // Rewritten at each check, so that the message holds the last text seen. The
            // comparison is exact and covers the whole text.
            m_waitFailure = "the text stayed \"" + now + "\"";
            return now == text;
        },
        NoControl(idText));
}

void Driver::RunWaitTip(const ScriptStep& step) {
    std::string text;
    double seconds = 0;
    if (!SplitTrailingSeconds(step.args[0], text, seconds)) {
        Fail(step, "wait-tip needs TEXT and SECONDS");
        return;
    }
    Wait(
        step, seconds,
        [this, text] {
            const std::optional<std::string> now = win::testing::VisibleToolTipText();
            m_waitFailure = now ? "the tooltip showed \"" + OneLine(*now) + "\"" : "no tooltip showed";
            // An absent tooltip never equals `text`, not even an empty one. The raw text is
            // compared; OneLine only shapes the message.
            return now == text;
        },
        "no tooltip showed");
}

// Looks once, at this moment; wait-text is the step for a text that is still to change.
void Driver::RunExpectText(const ScriptStep& step) {
    if (HWND control = Control(step, step.args[0])) {
        const std::string now = WindowText(control);
        if (now != step.args[1]) Fail(step, "the text is \"" + now + "\"");
    }
}

void Driver::RunExpectEnabled(const ScriptStep& step) { ExpectState(step, &IsWindowEnabled, "enabled"); }

void Driver::RunExpectVisible(const ScriptStep& step) { ExpectState(step, &IsWindowVisible, "visible"); }

// `query` is the window test to apply and `state` its word for the message. Expecting 1 of a
// hidden control fails with "it is not visible", and expecting 0 of an enabled one with "it is
// enabled".
void Driver::ExpectState(const ScriptStep& step, BOOL (*query)(HWND), const char* state) {
    int expected = 0;
    if (!ParseInt(step.args[1], expected) || (expected != 0 && expected != 1)) {
        Fail(step, "expected 0 or 1");
        return;
    }
    if (HWND control = Control(step, step.args[0])) {
        const bool actual = query(control) != FALSE;
        if (actual != (expected == 1)) Fail(step, std::string("it is ") + (actual ? "" : "not ") + state);
    }
}

// Reads the main window even when a dialog is on top. The match is exact.
void Driver::RunExpectCaption(const ScriptStep& step) {
    const std::string now = WindowText(MainWindow());
    if (now != step.args[0]) Fail(step, "the caption is \"" + now + "\"");
}

void Driver::RunSleep(const ScriptStep& step) {
    double seconds = 0;
    if (!ReadSeconds(step, step.args[0], seconds)) return;
    // Makes reaching the deadline a success, since with a null condition nothing else can end the
    // wait. It has to be set here because RunStep has just cleared it.
    m_succeedAtDeadline = true;
    Wait(step, seconds, nullptr, "");
}

void Driver::RunScreenshot(const ScriptStep& step) {
    if (!win::testing::SaveScreenshotPng(TopWindow(), step.args[0])) Fail(step, "could not write " + step.args[0]);
}

void Driver::RunClose(const ScriptStep&) { win::testing::RequestClose(MainWindow()); }

// Unlike in RunSleep, `m_succeedAtDeadline` stays false, so running out of time fails the step.
void Driver::RunQuitWait(const ScriptStep& step) {
    double seconds = 0;
    if (!ReadSeconds(step, step.args[0], seconds)) return;
    // Only the end of the program ends this wait (see Finish).
    Wait(
        step, seconds, [] { return false; }, "the program is still running");
}

// Only queues the path: the step neither opens a file dialog nor checks that one is open.
void Driver::RunFile(const ScriptStep& step) { win::testing::QueueFileDialogAnswer(step.args[0]); }

// The empty optional stands for cancelling, which keeps it distinct from any path, even an empty
// one.
void Driver::RunFileCancel(const ScriptStep&) { win::testing::QueueFileDialogAnswer(std::nullopt); }

// As from the file manager, onto the middle of the main window (which ignores
// it while a dialog or a message box is open over it).
void Driver::RunDrop(const ScriptStep& step) {
    HWND main = MainWindow();
    RECT client{};
    GetClientRect(main, &client);
    // A client rectangle starts at 0,0, so half of right and bottom is its centre: 640 by 480
    // gives 320,240.
    win::testing::DropFiles(main, client.right / 2, client.bottom / 2, {step.args[0]});
}

void Driver::RunDevice(const ScriptStep& step) {
    if (step.args[0] == "unplug")
        audio::testing::UnplugVirtualCard();
    else if (step.args[0] == "replug")
        audio::testing::ReplugVirtualCard();
    else
        Fail(step, "\"" + step.args[0] + "\" is neither unplug nor replug");
}
