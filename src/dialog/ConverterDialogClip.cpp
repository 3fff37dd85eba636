// The clip the dialog has open: the length probe, the name shown in the
// caption, loading and releasing the player, Close Clip, and which controls
// are usable with and without a clip.
#include <cstring>

#include "dialog/ConverterDialog.h"
#include "platform/system/CodePages.h"
#include "playback/ClipPlayer.h"
#include "res/ResourceIds.h"

namespace {

// DirectShow gives stop positions in units of 100 nanoseconds, so 10,000,000 of them make one
// second.
constexpr LONGLONG kUnitsPerSecond = 10000000;

}  // namespace

// Builds a throwaway filter graph, apart from the player's, just to read the clip's stop position;
// the graph is never run. Each step is taken only if the one before succeeded, so a failure
// anywhere falls through to the releases. COM must already be initialised on this thread.
BOOL ConverterDialog::ProbeClipLength(const char* path, LONGLONG& length) {
    IGraphBuilder* pGraph = nullptr;
    IMediaSeeking* pSeeking = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&pGraph));
    if (SUCCEEDED(hr)) {
        char16_t widePath[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH);
        widePath[MAX_PATH - 1] = u'\0';
        hr = pGraph->RenderFile(widePath, nullptr);
    }
    if (SUCCEEDED(hr)) hr = pGraph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pSeeking));
    if (SUCCEEDED(hr)) hr = pSeeking->GetStopPosition(&length);
    if (pSeeking != nullptr) pSeeking->Release();
    if (pGraph != nullptr) pGraph->Release();
    return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL ConverterDialog::ReadTotalTime() {
    LONGLONG length = 0;
    if (!ProbeClipLength(m_szMidiFile, length)) return FALSE;
    // Reached only after a successful probe, so a failed one leaves both times as they were.
    m_llTotalTime = length;
    // Whole seconds, truncated: 59.9999999 s is 59.
    m_nTotalSeconds = static_cast<int>(length / kUnitsPerSecond);
    return TRUE;
}

// The destination must hold MAX_PATH bytes. A null or empty source returns FALSE and leaves it
// untouched; "/music/song.mid" gives "song.mid".
BOOL ConverterDialog::MakeDisplayName(const char* source, char* destination) {
    if (source == nullptr || source[0] == '\0') return FALSE;
    const std::size_t length = std::strlen(source);
    // A URL with a scheme of three or four letters is shown whole.
    if ((length > 3 && source[3] == ':') || (length > 4 && source[4] == ':')) {
        std::strncpy(destination, source, MAX_PATH - 1);
        destination[MAX_PATH - 1] = '\0';
        return TRUE;
    }
    const char* name = std::strrchr(source, '/');
    name = name != nullptr ? name + 1 : source;
    std::strncpy(destination, name, MAX_PATH - 1);
    destination[MAX_PATH - 1] = '\0';
    return TRUE;
}

// The global pointer is simply overwritten, so an earlier player must be released first, as
// OpenChosenFile does. The path may be m_szMidiFile itself: it is copied before a failed load
// clears that buffer.
BOOL ConverterDialog::StartClipPlayer(const char* path) {
    g_pClipPlayer = new ClipPlayer(m_hInstance, m_hWnd);
    std::strncpy(g_pClipPlayer->m_szFileName, path, MAX_PATH - 1);
    g_pClipPlayer->m_szFileName[MAX_PATH - 1] = '\0';
    if (g_pClipPlayer->LoadClip()) return TRUE;
    // The dialog forgets the file it could not load.
    m_szMidiFile[0] = '\0';
    ReleaseClipPlayer();
    return FALSE;
}

// Does no harm when no player exists, so OnClose and OnDestroy can both call it. The pointer is
// reset to null because the other handlers test it before using the player.
BOOL ConverterDialog::ReleaseClipPlayer() {
    if (g_pClipPlayer != nullptr) {
        if (g_pClipPlayer->m_state != Closed) g_pClipPlayer->UnloadClip();
        delete g_pClipPlayer;
        g_pClipPlayer = nullptr;
    }
    Invalidate(FALSE);
    return TRUE;
}

void ConverterDialog::OnCloseClip() {
    ReleaseClipPlayer();
    m_llTotalTime = 0;
    m_szMidiFile[0] = '\0';
    SetWindowText("SONOVELD");
    DisableClipControls();
    // With no clip there is no file name to propose, so just the folder remains.
    m_strOutputFile = m_strLastOutputFolder;
    UpdateData(FALSE);
}

// Covers Open as well, which OpenFile checks before taking a dropped file.
void ConverterDialog::EnableControls(BOOL bEnable) {
    m_btnConvert.EnableWindow(bEnable);
    m_btnStop.EnableWindow(bEnable);
    m_btnPlay.EnableWindow(bEnable);
    m_btnOpen.EnableWindow(bEnable);
    m_editOutput.EnableWindow(bEnable);
    m_btnBrowse.EnableWindow(bEnable);
}

// Open is left out, so that another clip can still be chosen.
void ConverterDialog::DisableClipControls() {
    for (int id : {IDC_CONVERT, IDC_STOP, IDC_OUTPUT_EDIT, IDC_BROWSE, IDC_PLAY}) GetDlgItem(id)->EnableWindow(FALSE);
}
