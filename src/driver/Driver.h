// Runs the program's own dialog in the headless display and plays a script
// of user steps against it, printing what a user would see: every message
// box, every other dialog that opens and closes, and every caption change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/Script.h"
#include "platform/base/WinTypes.h"

class Driver {
public:
    explicit Driver(std::vector<ScriptStep> steps);

    // Creates the driver's hidden window and its timer; call before the
    // program's dialog runs.
    void Start();
    // After the program has ended: 0 when every step held, 1 otherwise.
    int Finish();

private:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Tick();
    void ReportCaption();
    // Prints the dialogs (not message boxes) that opened or closed since the
    // last tick.
    void ReportDialogs();
    bool IsMessageBox(HWND hwnd) const;
    // Prints a popup menu when it opens (DriverMenus.cpp).
    void ReportMenu();
    // Runs one step through the handler of its verb.
    void RunStep(const ScriptStep& step);
    void Fail(const ScriptStep& step, const std::string& saw);
    // Makes `step` wait until `condition` holds or `seconds` pass; a null
    // condition waits the whole time.
    void Wait(const ScriptStep& step, double seconds, std::function<bool()> condition, std::string failure);

    HWND MainWindow() const;
    HWND TopWindow() const;
    // The control that `idText` names in the top-most window: "ID", or
    // "ID:N" for the N-th of the controls that share an id (the statics
    // that nobody addresses share -1).
    HWND Control(const ScriptStep& step, const std::string& idText);
    // The same without failing the step: null when there is no such control.
    HWND FindControl(const std::string& idText) const;
    std::string NoControl(const std::string& idText) const;
    // The visible top-level window whose caption `caption` names (a caption
    // ending in '*' names every caption that begins with the rest), or null
    // after failing the step.
    HWND WindowByCaption(const ScriptStep& step, const std::string& caption);
    // The seconds that `text` gives, or false after failing the step.
    bool ReadSeconds(const ScriptStep& step, const std::string& text, double& seconds);

    // One handler per verb (DriverSteps.cpp); a step that fails calls Fail.
    using StepHandler = void (Driver::*)(const ScriptStep&);
    static StepHandler HandlerFor(Verb verb);
    void RunClick(const ScriptStep& step);
    void RunRightClick(const ScriptStep& step);
    void RunRightClickWindow(const ScriptStep& step);
    void RunType(const ScriptStep& step);
    void RunKey(const ScriptStep& step);
    void RunSelect(const ScriptStep& step);
    void RunSlide(const ScriptStep& step);
    void RunHover(const ScriptStep& step);
    void RunMenu(const ScriptStep& step);
    // Picks `label` in the popup menu `popup`; false after failing the step.
    bool PickMenuItem(const ScriptStep& step, HWND popup, const std::string& label);
    void RunBoxOk(const ScriptStep& step);
    void RunBoxWait(const ScriptStep& step);
    void RunWaitText(const ScriptStep& step);
    void RunWaitTip(const ScriptStep& step);
    void RunExpectText(const ScriptStep& step);
    void RunExpectEnabled(const ScriptStep& step);
    void RunExpectVisible(const ScriptStep& step);
    void ExpectState(const ScriptStep& step, BOOL (*query)(HWND), const char* state);
    void RunExpectWindow(const ScriptStep& step);
    void RunExpectCaption(const ScriptStep& step);
    void RunSleep(const ScriptStep& step);
    void RunScreenshot(const ScriptStep& step);
    void RunScreenshotWindow(const ScriptStep& step);
    void RunClose(const ScriptStep& step);
    void RunQuitWait(const ScriptStep& step);
    void RunFile(const ScriptStep& step);
    void RunFileCancel(const ScriptStep& step);
    void RunDrop(const ScriptStep& step);
    void RunDevice(const ScriptStep& step);

    // What a person does with the mouse and the keyboard (DriverGestures.cpp).
    void Click(HWND control);
    // Press and release the right button at the centre of any window.
    void RightClick(HWND hwnd);
    void TypeInto(HWND control, const std::string& text);
    void Select(HWND combo, int index);
    bool Slide(HWND trackbar, int position);
    void Hover(HWND control);

    std::vector<ScriptStep> m_steps;
    std::size_t m_next = 0;
    HWND m_window = nullptr;
    bool m_started = false;
    bool m_failed = false;
    bool m_finishing = false;

    // The step now waiting, if any.
    const ScriptStep* m_waiting = nullptr;
    unsigned long long m_waitUntil = 0;
    std::function<bool()> m_condition;
    std::string m_waitFailure;
    bool m_succeedAtDeadline = false;

    std::string m_lastCaption;
    bool m_captionKnown = false;
    HWND m_messageBox = nullptr;
    // Every message box shown and still open, so that none is reported as a dialog.
    std::vector<HWND> m_messageBoxes;
    struct OpenDialog {
        HWND hwnd;
        std::string caption;  // as it opened, for the line printed when it closes
    };
    std::vector<OpenDialog> m_dialogs;
    HWND m_reportedMenu = nullptr;  // the popup menu last printed, while it is open
};
