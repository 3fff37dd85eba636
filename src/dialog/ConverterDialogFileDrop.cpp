// A file dropped from the desktop's file manager, or named on the command
// line, is opened as Open opens the file its dialog returns.
#include <string>

#include "dialog/ConverterDialog.h"

void ConverterDialog::OpenFile(const char* file) {
    // Whenever Open cannot be pressed (a conversion is running) nothing else
    // opens a file either: the file being converted stays the dialog's.
    if (m_btnOpen.IsWindowEnabled()) OpenChosenFile(file);
}

void ConverterDialog::OnDropFiles(HDROP hDropInfo) {
    std::string file;
    if (DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) > 0) {
        // Open takes one file, so of several dropped together the first is
        // opened, as the file manager listed them.
        file.resize(DragQueryFileA(hDropInfo, 0, nullptr, 0));
        DragQueryFileA(hDropInfo, 0, file.data(), static_cast<UINT>(file.size() + 1));
    }
    DragFinish(hDropInfo);
    if (!file.empty()) OpenFile(file.c_str());
}
