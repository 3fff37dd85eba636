// GetOpenFileNameA and GetSaveFileNameA: read the request from OPENFILENAMEA,
// run the chooser modal to the owner, write the answer back.
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/display/Display.h"
#include "platform/system/DebugLog.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Window.h"
#include "platform/win/dialog/filedialog/FileDialogAnswers.h"
#include "platform/win/dialog/filedialog/FilterList.h"
#include "platform/win/dialog/filedialog/OwnerSurface.h"
#include "platform/win/dialog/filedialog/StartLocation.h"

namespace win::filedialog {

namespace {

// Kept per thread, so that dialogs on different threads do not overwrite each other's error. It
// stays 0 after a cancel, which is how a caller tells a cancel from a failure: both return FALSE.
thread_local DWORD t_lastError = 0;

BOOL Fail(DWORD error) {
    t_lastError = error;
    return FALSE;
}

// The owner's top-level is disabled while the dialog runs and enabled and
// activated again after it, as the modal dialogs of the dialog manager do.
class ModalOwner {
public:
    explicit ModalOwner(HWND owner) : m_owner(owner ? GetAncestor(owner, GA_ROOT) : nullptr) {
        // An owner that was already disabled is left so, and the destructor will not enable it
        // either.
        if (m_owner && IsWindowEnabled(m_owner)) {
            EnableWindow(m_owner, FALSE);
            m_disabledByUs = true;
        }
    }
    ~ModalOwner() {
        // The owner may have been destroyed while the chooser ran. Otherwise it is enabled first
        // and activated second, since a disabled window should not receive the activation.
        if (!m_owner || !IsWindow(m_owner)) return;
        if (m_disabledByUs) EnableWindow(m_owner, TRUE);
        if (IsWindowVisible(m_owner)) SetActiveWindow(m_owner);
    }
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;
    HWND Window() const { return m_owner; }

private:
    HWND m_owner = nullptr;
    bool m_disabledByUs = false;
};

struct Request {
    FileDialogInfo info;
    bool hasCustomFilter = false;
    int selectedFilter = 0;  // into info.filters
};

Request ReadRequest(const OPENFILENAMEA& ofn, FileDialogInfo::Kind kind) {
    Request request;
    FileDialogInfo& info = request.info;
    info.kind = kind;
    info.flags = ofn.Flags;
    info.filterIndex = ofn.nFilterIndex;
    info.title = ofn.lpstrTitle ? ofn.lpstrTitle : (kind == FileDialogInfo::Kind::Open ? "Open" : "Save As");

    info.filters = ParseCustomFilter(ofn.lpstrCustomFilter, ofn.nMaxCustFilter);
    request.hasCustomFilter = !info.filters.empty();
    for (auto& filter : ParseFilterList(ofn.lpstrFilter)) info.filters.push_back(std::move(filter));
    // nFilterIndex counts from 1 within lpstrFilter, and the custom filter, if there is one, sits
    // at position 0 of the list. So index 2 means position 1 without a custom filter and position
    // 2 with one; index 0 gives position 0. The clamp catches indexes past the end and gives 0 for
    // an empty list.
    const int wanted = int(ofn.nFilterIndex) - (request.hasCustomFilter || ofn.nFilterIndex == 0 ? 0 : 1);
    request.selectedFilter = std::clamp(wanted, 0, std::max(0, int(info.filters.size()) - 1));

    // The read is bounded by the buffer size, in case the caller's buffer holds no terminator.
    const std::string initialFile(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    const StartLocation start = ResolveStartLocation(initialFile.c_str(), ofn.lpstrInitialDir);
    info.initialFolder = start.folder;
    info.initialFileName = start.name;
    return request;
}

struct Answer {
    bool chosen = false;
    std::string path;
    int selectedFilter = -1;
};

Answer AskChooser(const Request& request, HWND owner) {
    // A queued answer replaces the chooser altogether. An empty inner value means cancelled, and
    // filter -1 makes WriteAnswer leave nFilterIndex as it was.
    if (auto queued = TakeQueuedAnswer()) return {queued->has_value(), queued->value_or(""), -1};

    display::FileChooserRequest chooser;
    chooser.kind = request.info.kind == FileDialogInfo::Kind::Open ? display::FileChooserRequest::Kind::Open
                                                                   : display::FileChooserRequest::Kind::Save;
    chooser.title = request.info.title;
    for (const auto& filter : request.info.filters) chooser.filters.push_back({filter.description, filter.patterns});
    chooser.selectedFilter = request.selectedFilter;
    chooser.initialFolder = request.info.initialFolder;
    chooser.initialName = request.info.initialFileName;
    chooser.confirmOverwrite = (request.info.flags & OFN_OVERWRITEPROMPT) != 0;
    chooser.transientFor = owner ? TopLevelSurfaceOf(owner) : nullptr;

    display::Backend& backend = display::CurrentBackend();
    const display::FileChooserResult result = backend.RunFileChooser(chooser);
    if (result.outcome == display::FileChooserResult::Outcome::NoChooser)
        sys::DebugLog("win", "file dialog \"" + request.info.title + "\": the " + backend.Name() +
                                 " display has no file chooser and no answer was queued; cancelled");
    return {result.outcome == display::FileChooserResult::Outcome::Chosen, result.path, result.selectedFilter};
}

std::size_t NameOffset(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

bool HasExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // The dot must lie after the first character of the name: "/x/a.txt" has an extension, while
    // "/x/.profile" and "/x.d/file" have none.
    return dot != std::string::npos && dot > NameOffset(path);
}

std::string WithDefaultExtension(std::string path, const OPENFILENAMEA& ofn, FileDialogInfo::Kind kind) {
    if (!ofn.lpstrDefExt || HasExtension(path)) return path;
    std::string extension = ofn.lpstrDefExt;
    // "txt" and ".txt" are taken alike.
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    if (extension.empty()) return path;
    const std::string extended = path + "." + extension;
    // An open dialog looks for the name as typed first, as Windows does.
    if (kind == FileDialogInfo::Kind::Open &&
        (g_file_test(path.c_str(), G_FILE_TEST_EXISTS) || !g_file_test(extended.c_str(), G_FILE_TEST_EXISTS)))
        return path;
    return extended;
}

std::string AbsoluteIn(const std::string& path, const std::string& folder) {
    // A relative answer is resolved against the start folder and an absolute one ignores it. The
    // file need not exist. The returned string is owned here and must be freed with g_free.
    gchar* absolute = g_canonicalize_filename(path.c_str(), folder.c_str());
    std::string result = absolute;
    g_free(absolute);
    return result;
}

void CopyTruncated(const std::string& text, char* buffer, DWORD size) {
    // The zero check also keeps `size - 1` below from wrapping around.
    if (!buffer || size == 0) return;
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

BOOL WriteAnswer(OPENFILENAMEA& ofn, const Request& request, const Answer& answer) {
    const std::string path =
        WithDefaultExtension(AbsoluteIn(answer.path, request.info.initialFolder), ofn, request.info.kind);
    // The 1 is for the terminator. When the path does not fit, the offsets, flags, filter index
    // and current folder all stay as they were.
    if (path.size() + 1 > ofn.nMaxFile) {
        // As Windows does, the first two bytes tell the size the buffer needs.
        if (ofn.nMaxFile >= sizeof(WORD)) {
            // Capped at 65535, the largest size that two bytes can hold.
            const WORD needed = WORD(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);

    const std::size_t nameOffset = NameOffset(path);
    const std::size_t dot = path.rfind('.');
    ofn.nFileOffset = WORD(nameOffset);
    // For "/home/a.txt" the name starts at 6, the dot is at 7 and the extension at 8. Without an
    // extension the offset points at the terminator, so it reads as an empty string.
    ofn.nFileExtension = WORD(HasExtension(path) ? dot + 1 : path.size());
    CopyTruncated(path.substr(nameOffset), ofn.lpstrFileTitle, ofn.nMaxFileTitle);

    // Undoes the shift made in ReadRequest: position 1 is written back as 2 without a custom
    // filter and as 1 with one.
    if (answer.selectedFilter >= 0) ofn.nFilterIndex = DWORD(answer.selectedFilter + (request.hasCustomFilter ? 0 : 1));
    ofn.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && HasExtension(path)) {
        const char* wanted = ofn.lpstrDefExt + (*ofn.lpstrDefExt == '.' ? 1 : 0);
        if (g_ascii_strcasecmp(path.c_str() + ofn.nFileExtension, wanted) != 0) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    }

    if (!(ofn.Flags & OFN_NOCHANGEDIR)) {
        // "/home/a.txt" gives "/home"; a file directly under the root has name offset 1 and gives
        // "/". The change applies to the whole process, and a failure is only logged: the chosen
        // file is still returned.
        const std::string folder = nameOffset > 1 ? path.substr(0, nameOffset - 1) : "/";
        if (chdir(folder.c_str()) != 0) sys::DebugLog("win", "file dialog: cannot enter " + folder);
    }
    return TRUE;
}

BOOL RunFileDialog(OPENFILENAMEA* ofn, FileDialogInfo::Kind kind) {
    t_lastError = 0;
    if (!ofn) return Fail(CDERR_INITIALIZATION);
    if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A)
        return Fail(CDERR_STRUCTSIZE);
    // ReadRequest reads the starting name from this buffer and WriteAnswer puts the path into it,
    // so neither may run without it.
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
    if (ofn->hwndOwner && !IsWindow(ofn->hwndOwner)) return Fail(CDERR_DIALOGFAILURE);

    Request request = ReadRequest(*ofn, kind);
    Answer answer;
    {
        // The scope ends before the answer is looked at, so the owner is enabled and active again
        // on every outcome. NotifyOpened runs while it is still disabled, before the chooser
        // starts.
        ModalOwner owner(ofn->hwndOwner);
        request.info.owner = owner.Window();
        NotifyOpened(request.info);
        answer = AskChooser(request, owner.Window());
    }
    // A cancel returns without Fail, so the error stays at the 0 set on entry.
    if (!answer.chosen) return FALSE;
    if (answer.path.empty()) return Fail(FNERR_INVALIDFILENAME);
    return WriteAnswer(*ofn, request, answer);
}

}  // namespace

}  // namespace win::filedialog

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    return win::filedialog::RunFileDialog(ofn, win::filedialog::FileDialogInfo::Kind::Open);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    return win::filedialog::RunFileDialog(ofn, win::filedialog::FileDialogInfo::Kind::Save);
}

DWORD CommDlgExtendedError() { return win::filedialog::t_lastError; }
