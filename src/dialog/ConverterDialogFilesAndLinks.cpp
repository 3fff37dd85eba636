// The commands that deal with files and with the outside world: Open, Browse,
// Play, Help and Homepage.
#include <cstring>
#include <string>

#include "dialog/ConverterDialog.h"
#include "platform/system/ProcessLaunch.h"
#include "platform/system/Shell.h"
#include "platform/win/CommonDialogs.h"
#include "res/ProductLinks.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"

namespace {

// Larger than MAX_PATH, so a path somewhat over the limit still comes back whole and can be shown
// in the error message.
constexpr int kDialogBufferSize = 512;
// Counts the terminating null, so a browsed path may have at most 255 bytes.
constexpr int kBrowsedPathSize = 256;

// The record both file dialogs are shown with: one filter list with its
// first entry chosen, buffers of 512 characters, no read-only box.
OPENFILENAMEA FileDialogRecord(HWND owner, const char* filter, char* file, char* fileTitle, const char* initialFolder,
                               const char* title) {
    // The record holds pointers, not copies: the caller's buffers, filter and title must stay
    // alive until the dialog returns.
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kDialogBufferSize;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = kDialogBufferSize;
    ofn.lpstrInitialDir = initialFolder;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY;
    return ofn;
}

}  // namespace

// Keeps the trailing slash, so callers can append a file name directly: "/home/a/x.mid" gives
// "/home/a/". A path without a slash gives an empty string.
CString ConverterDialog::FolderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return CString();
    return CString(path, static_cast<int>(slash - path + 1));
}

// A null path means the dialog could not return the name at all; the message then uses a general
// phrase and leaves out the length.
void ConverterDialog::ShowPathTooLong(const char* path, int limit) {
    // The limit is in bytes of UTF-8, which is what the buffers hold; the
    // message says so, since a letter may take more than one.
    CString length;
    if (path != nullptr) length.Format(" This one has %d.", static_cast<int>(std::strlen(path)));
    CString text;
    text.Format("The path is too long:\n%s\n\nPaths can have at most %d bytes: a plain letter or digit takes one, an "
                "accented or non-Latin letter (such as \xC3\xA9 or \xE6\x97\xA5) two to four.%s Please choose a "
                "shorter one.",
                path != nullptr ? path : "(the chosen file)", limit, static_cast<const char*>(length));
    MessageBox(text, "Error", MB_OK | MB_ICONERROR);
}

void ConverterDialog::OnOpen() {
    CWinApp* app = AfxGetApp();
    char initialFolder[520] = {};
    // The buffer starts zeroed and one byte is held back, so a cut folder name still ends in a
    // null.
    std::strncpy(initialFolder, app->GetProfileString(settings::kSection, settings::kLastMidiFolder, ""),
                 sizeof initialFolder - 1);

    char file[kDialogBufferSize] = {};
    char fileTitle[kDialogBufferSize] = {};
    OPENFILENAMEA ofn =
        FileDialogRecord(m_hWnd, "MIDI files (*.midi;*.mid;*.rmi)\0*.midi;*.mid;*.rmi\0Any Files (*.*)\0*.*;\0\0", file,
                         fileTitle, initialFolder, "Select an MIDI file");
    // Cancel and failure both return zero. Cancel passes silently; a name too long for the buffer
    // is the one failure reported.
    if (!GetOpenFileNameA(&ofn)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) ShowPathTooLong(nullptr);
        return;
    }
    OpenChosenFile(file);
}

// Only the last extension is replaced: "/music/take.2.mid" becomes "take.2.wav", and a name
// without a dot just gains ".wav".
CString ConverterDialog::ProposedOutputName(const char* file) {
    char name[MAX_PATH] = {};
    MakeDisplayName(file, name);
    if (char* dot = std::strrchr(name, '.')) *dot = '\0';
    CString outputName;
    outputName.Format("%s.wav", name);
    return outputName;
}

// Shared by Open, file drops and the command line. The length is checked before the copy into
// m_szMidiFile, and the clip is probed before the caption, output name and player change.
void ConverterDialog::OpenChosenFile(const char* file) {
    CWinApp* app = AfxGetApp();
    // A longer path would be cut by the clip's buffers, and a cut path names
    // another file.
    if (std::strlen(file) >= static_cast<std::size_t>(MAX_PATH)) {
        ShowPathTooLong(file);
        return;
    }

    std::strcpy(m_szMidiFile, file);
    if (!ReadTotalTime()) {
        MessageBox("Cannot open the file and get the total time. \nOr the file May be corrupt.", "Error", MB_OK);
        return;
    }

    char name[MAX_PATH] = {};
    MakeDisplayName(m_szMidiFile, name);
    const int s = m_nTotalSeconds;
    CString caption;
    // Hours, minutes and seconds come from the whole seconds: 3725 is shown as 01:02:05.
    caption.Format("%s   %02d:%02d:%02d", name, s / 3600, (s % 3600) / 60, (s % 3600) % 60);
    SetWindowText(caption);

    // Relies on the remembered folder ending in a slash, as FolderOf leaves it.
    m_strOutputFile = m_strLastOutputFolder + ProposedOutputName(m_szMidiFile);
    SetDlgItemText(IDC_OUTPUT_EDIT, m_strOutputFile);

    // The old player must go first, since StartClipPlayer replaces the global pointer without
    // looking at it.
    ReleaseClipPlayer();
    StartClipPlayer(m_szMidiFile);
    EnableControls(TRUE);
    app->WriteProfileString(settings::kSection, settings::kLastMidiFolder, FolderOf(m_szMidiFile));
}

void ConverterDialog::OnBrowse() {
    char file[kDialogBufferSize] = "*.*";
    char fileTitle[kDialogBufferSize] = {};

    char initialFolder[kDialogBufferSize] = {};
    std::strncpy(initialFolder, m_strOutputFile, sizeof initialFolder - 1);
    // The dialog opens in the current output file's folder: "/out/a.wav" gives "/out". A bare name
    // has no folder, so the current directory is used.
    if (char* slash = std::strrchr(initialFolder, '/'))
        *slash = '\0';
    else
        std::strcpy(initialFolder, ".");

    OPENFILENAMEA ofn =
        FileDialogRecord(m_hWnd, "Wav file\0*.wav\0\0", file, fileTitle, initialFolder, "Select Output");
    if (GetSaveFileNameA(&ofn) != 1) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) ShowPathTooLong(nullptr, kBrowsedPathSize - 1);
        return;
    }

    std::string path = file;
    // A dot counts as an extension only within the file name. "/my.songs/take" has its last dot
    // before nameStart and becomes "/my.songs/take.wav"; without that test it would be cut to
    // "/my.wav". "/out/take.mp3" becomes "/out/take.wav".
    const std::size_t nameStart = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
    path += ".wav";
    // Checked after the extension is added, as ".wav" itself can push the path over the limit: 255
    // bytes pass, 256 are refused. Nothing has been stored yet, so a refusal keeps the previous
    // output file.
    if (path.size() >= static_cast<std::size_t>(kBrowsedPathSize)) {
        ShowPathTooLong(path.c_str(), kBrowsedPathSize - 1);
        return;
    }

    m_strOutputFile = path.c_str();
    // OpenChosenFile puts this folder before the name it proposes for the next clip.
    m_strLastOutputFolder = FolderOf(m_strOutputFile);
    AfxGetApp()->WriteProfileString(settings::kSection, settings::kLastOutputFolder, m_strLastOutputFolder);
    SetDlgItemText(IDC_OUTPUT_EDIT, m_strOutputFile);
}

// Plays what the output box shows at this moment, which may have been edited since m_strOutputFile
// was last set.
void ConverterDialog::OnPlay() {
    CString shown;
    GetDlgItemText(IDC_OUTPUT_EDIT, shown);
    if (shown.GetLength() >= MAX_PATH) {
        ShowPathTooLong(shown);
        return;
    }
    if (!FileExists(shown)) {
        CString text;
        text.Format("%s does not exist!", static_cast<const char*>(shown));
        ::MessageBoxA(nullptr, text, "Error", MB_OK);
        return;
    }

    // The constant holds the player's path without its leading slash, which is added here. If that
    // file can be opened, it is launched and the shell is not tried.
    const std::string player = std::string("/") + kPreferredPlayer;
    if (FileExists(player.c_str())) {
        // The path goes to the player as one argument, whatever it holds,
        // after "--", so that a name beginning with '-' is not an option.
        sys::LaunchProcess({player, "--", std::string(shown)});
        return;
    }
    ShellExecuteA(nullptr, "open", shown, nullptr, nullptr, SW_SHOWNORMAL);
}

void ConverterDialog::OnHelpButton() {
    // The topic is looked for in the same folder as the application's help file.
    const CString topic = FolderOf(AfxGetApp()->m_pszHelpFilePath) + kHelpTopic;
    // An empty viewer name leaves the choice of program to the shell.
    if (kHelpViewer[0] != '\0')
        sys::LaunchProcess({kHelpViewer, std::string(topic)});
    else
        ShellExecuteA(nullptr, "open", topic, nullptr, nullptr, SW_SHOWNORMAL);
}

// The framework's help request takes the same path as the Help button; TRUE reports it as handled.
BOOL ConverterDialog::OnHelpInfo(HELPINFO*) {
    OnHelpButton();
    return TRUE;
}

void ConverterDialog::OnHomepage() {
    ShellExecuteA(nullptr, "open", kProductHomePage, nullptr, nullptr, SW_SHOWNORMAL);
}
