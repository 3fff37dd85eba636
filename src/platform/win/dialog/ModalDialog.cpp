#include "platform/win/dialog/ModalDialog.h"

#include <algorithm>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/win/dialog/DialogCreation.h"

namespace win::dialog {

namespace {

std::vector<HWND>& ModalStack() {
    static std::vector<HWND> stack;
    return stack;
}

}  // namespace

INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, DLGPROC proc, LPARAM param,
                       const std::function<void(HWND)>& beforeLoop) {
    ModalRun run;
    run.owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    // Disabling the owner takes the focus from its control before the owner
    // hears that it is no longer active: kept now, it is where the focus
    // returns when the owner is active again (a control picked with the mouse
    // is otherwise unknown to the dialog manager).
    if (run.owner) RememberDialogFocus(run.owner);
    if (run.owner && IsWindowEnabled(run.owner)) {
        EnableWindow(run.owner, FALSE);
        run.ownerWasDisabledByUs = true;
    }

    HWND dialog = CreateDialogFromTemplate(instance, tmpl, run.owner, proc, param, &run);
    if (!dialog) {
        if (run.ownerWasDisabledByUs && IsWindow(run.owner)) EnableWindow(run.owner, TRUE);
        return -1;
    }

    ModalStack().push_back(dialog);
    if (!run.ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetActiveWindow(dialog);
        if (beforeLoop) beforeLoop(dialog);
    }
    bool endedNormally = run.ended || RunMessageLoopUntil(&run.ended);
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), dialog), stack.end());

    // As Windows does, the owner is enabled and activated again before the
    // dialog goes away, so that the focus returns to it and not elsewhere.
    if (run.ownerWasDisabledByUs && IsWindow(run.owner)) EnableWindow(run.owner, TRUE);
    if (run.owner && IsWindow(run.owner) && IsWindowVisible(run.owner)) SetActiveWindow(run.owner);

    if (!run.destroyed && IsWindow(dialog)) {
        if (DialogState* state = FindDialogState(dialog)) state->modal = nullptr;
        DestroyWindow(dialog);
    }
    // A quit request ended the loop before EndDialog: the dialog is gone, the
    // quit stays pending for the outer loops, and the caller sees -1, the
    // answer of a dialog that could not run to its end.
    if (!endedNormally && !run.ended) return -1;
    return run.result;
}

std::vector<HWND> RunningModalDialogs() {
    std::vector<HWND> running;
    for (HWND dialog : ModalStack())
        if (IsWindow(dialog)) running.push_back(dialog);
    return running;
}

}  // namespace win::dialog

using namespace win::dialog;

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param) {
    if (!tmpl) return -1;
    return RunModalDialog(instance, *tmpl, parent, proc, param, nullptr);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialogState(dialog);
    if (!state || !IsWindow(dialog)) return FALSE;
    state->ended = true;
    state->result = result;
    if (ModalRun* run = state->modal) {
        run->result = result;
        run->ended = true;
        if (run->ownerWasDisabledByUs && IsWindow(run->owner)) {
            EnableWindow(run->owner, TRUE);
            run->ownerWasDisabledByUs = false;
        }
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

HWND GetTopModalWindow() {
    auto& stack = ModalStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (IsWindow(*it)) return *it;
    }
    return nullptr;
}
