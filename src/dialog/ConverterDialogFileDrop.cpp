// A file dropped from the desktop's file manager is opened as Open opens the
// file its dialog returns.
#include <string>

#include "dialog/ConverterDialog.h"

void ConverterDialog::OnDropFiles(HDROP hDropInfo) {
    // Whenever Open cannot be pressed (a conversion is running) a drop changes
    // nothing either: the file being converted stays the dialog's.
    std::string file;
    if (m_btnOpen.IsWindowEnabled() && DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) > 0) {
        // Open takes one file, so of several dropped together the first is
        // opened, as the file manager listed them.
        file.resize(DragQueryFileA(hDropInfo, 0, nullptr, 0));
        DragQueryFileA(hDropInfo, 0, file.data(), static_cast<UINT>(file.size() + 1));
    }
    DragFinish(hDropInfo);
    if (!file.empty()) OpenChosenFile(file.c_str());
}
