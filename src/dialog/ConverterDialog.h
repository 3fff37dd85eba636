// The program's main window: a modal dialog that holds every control the
// user works with, the state of the opened clip and of a conversion, and the
// command handlers.
#pragma once

#include <string>

#include "capture/CaptureDeviceList.h"
#include "capture/CaptureGraph.h"
#include "controls/IconButton.h"
#include "controls/PaintedLabel.h"
#include "platform/afx/Afx.h"
#include "platform/system/OutputLock.h"
#include "platform/system/Version.h"

// The dialog's background tile, created at start-up and deleted when the
// dialog is destroyed.
extern CBitmap* g_pBackgroundBitmap;

class ConverterDialog : public CDialog, private CaptureHost {
public:
    explicit ConverterDialog(CWnd* pParent = nullptr);

    // Enables or disables, together, Convert, Stop, Play, Open, the output box
    // and Browse.
    void EnableControls(BOOL bEnable);
    // The state with no clip open: Convert, Stop, the output box, Browse and
    // Play are disabled; everything else stays usable.
    void DisableClipControls();
    // True when the file can be opened for reading.
    static bool FileExists(const char* path);
    // Opens `file` as Open opens the file its dialog returns, whenever Open
    // can be pressed (not while a conversion runs); what a drop from the
    // file manager and a file named on the command line come to.
    void OpenFile(const char* file);
    // A text setting whose default lies under a shell folder on systems that
    // have one (major version 6 and later).
    CString GetFolderSetting(const char* section, const char* value, const char* defaultValue, int folderId);

    // The clip player's side of the dialog.
    static BOOL ProbeClipLength(const char* path, LONGLONG& length);
    BOOL ReadTotalTime();
    static BOOL MakeDisplayName(const char* source, char* destination);
    // The name the output box proposes for `file`: its display name with
    // the part from its last '.' replaced by ".wav".
    static CString ProposedOutputName(const char* file);
    BOOL StartClipPlayer(const char* path);
    BOOL ReleaseClipPlayer();

    // The part of a path up to and including its last '/'; empty without one.
    static CString FolderOf(const char* path);
    HRESULT OnCaptureGraphNotify();

    // The capture graph's members, and the forgetting of them.
    void ResetCaptureGraph();
    CaptureGraph m_capture;
    // Held while a conversion records, so that another instance of the
    // program cannot record into the same file at the same time.
    sys::OutputLock m_outputLock;
    // Whether the running conversion's graph started.
    bool m_recordingRan = false;

    // What the dialog holds, read by the handlers of every command.
    CString m_strOutputFile;
    CString m_strLastOutputFolder;
    char m_szMidiFile[MAX_PATH] = {};
    long long m_llTotalTime = 0;
    int m_nTotalSeconds = 0;
    int m_bOnlyOnce = 0;
    int m_bConverting = 0;
    int m_nUsedSeconds = 0;
    OSVERSIONINFOA m_osvi{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnClose();
    void OnDestroy();
    void OnCloseClip();
    void SelectDevice();
    void SelectLine();
    // The end of a change of the slider, by the mouse or by the keys.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnOpen();
    void OnBrowse();
    void OnPlay();
    void OnHelpButton();
    // F1, anywhere in the window: the help, as the Help button opens it.
    BOOL OnHelpInfo(HELPINFO* info);
    void OnHomepage();
    void OnAbout();
    void OnConvert();
    void OnStop();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDropFiles(HDROP hDropInfo);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    void PaintBackground(CDC* pDC);
    // The command buttons' icons, pointer, tips and look.
    void SetUpIconButtons();
    // The device list, the line list and the capture graph, released together.
    void ReleaseCaptureSide();
    // The output box as the user sees it, at most MAX_PATH - 1 bytes.
    CString OutputBoxText();
    void ShowPathTooLong(const char* path, int limit = MAX_PATH - 1);
    // Whether Convert may put its recording at `target`: nothing there, or a
    // file the user may replace. Anything else is named in an "Error" box
    // and stays untouched.
    bool MayRecordInto(const CString& target);
    // The path a conversion records into: the output box, or the default
    // when it is empty.
    CString RecordingTarget();
    // An "Error" box about a file: what happened, the path on a line of its
    // own, then what it means or what to do.
    void ShowOutputFileError(const char* what, const CString& file, const CString& rest);
    // What Open does with the file its dialog returned: the checks, the
    // caption, the proposed output and the clip player.
    void OpenChosenFile(const char* file);
    // The recording stopped on its own (a write failed, the file is full).
    void OnRecordingFailed(HRESULT reason);

    void RecreateCaptureGraph() override;
    void BeforeLineChange() override;
    CWnd* OwnerWindow() override;

    PaintedLabel m_lblOutput;
    PaintedLabel m_lblMax;
    PaintedLabel m_lblVolume;
    PaintedLabel m_lblDevice;
    PaintedLabel m_lblSpare;
    IconButton m_btnBrowse;
    IconButton m_btnHomepage;
    IconButton m_btnAbout;
    IconButton m_btnHelp;
    CSliderCtrl m_sliderLevel;
    CStatic m_stcStatus;
    IconButton m_btnOpen;
    IconButton m_btnStop;
    IconButton m_btnPlay;
    IconButton m_btnConvert;
    CComboBox m_cbDevice;
    CComboBox m_cbLine;
    CEdit m_editOutput;
    HICON m_hIcon = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CaptureDeviceList m_devices{m_cbDevice, m_cbLine, m_sliderLevel, m_capture, *this};
};
