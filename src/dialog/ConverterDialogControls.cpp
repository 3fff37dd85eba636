// Control states shared by the commands, and the file check they use.
#include "dialog/ConverterDialog.h"

#include "platform/system/Files.h"
#include "res/ResourceIds.h"

// Switches the dialog's controls together and tests whether a file can be opened. EnableControls
// covers Open too, while DisableClipControls leaves it alone, so a clip can still be chosen.
void ConverterDialog::EnableControls(BOOL bEnable) {
    m_btnConvert.EnableWindow(bEnable);
    m_btnStop.EnableWindow(bEnable);
    m_btnPlay.EnableWindow(bEnable);
    m_btnOpen.EnableWindow(bEnable);
    m_editOutput.EnableWindow(bEnable);
    m_btnBrowse.EnableWindow(bEnable);
}

void ConverterDialog::DisableClipControls() {
    for (int id : {IDC_CONVERT, IDC_STOP, IDC_OUTPUT_EDIT, IDC_BROWSE, IDC_PLAY}) GetDlgItem(id)->EnableWindow(FALSE);
}

bool ConverterDialog::FileExists(const char* path) {
    // A path on a drive that is not ready would otherwise raise a system message box. The caller's
    // error mode is put back right after the attempt.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    SetErrorMode(oldMode);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
