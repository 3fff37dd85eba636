// The dialog's frame: its message map, its controls' data exchange, what
// start-up sets up (the window menu's About item, the settings read at start,
// the capture lists, the icon buttons), and the About box.
#include "dialog/ConverterDialog.h"

#include "dialog/AboutDialog.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/ShellFolders.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"

// Null until OnInitDialog allocates it, so code that can run earlier must allow for that.
CBitmap* g_pBackgroundBitmap = nullptr;

// By the Windows convention CBN_SELCHANGE reports the user's choice only: code that sets a list's
// selection itself does not reach SelectDevice or SelectLine this way.
BEGIN_MESSAGE_MAP(ConverterDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_PLAY, &ConverterDialog::OnPlay)
ON_BN_CLICKED(IDC_STOP, &ConverterDialog::OnStop)
ON_BN_CLICKED(IDC_CONVERT, &ConverterDialog::OnConvert)
ON_BN_CLICKED(IDC_BROWSE, &ConverterDialog::OnBrowse)
ON_BN_CLICKED(IDC_HOMEPAGE, &ConverterDialog::OnHomepage)
ON_BN_CLICKED(IDC_ABOUT, &ConverterDialog::OnAbout)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_HELP_BUTTON, &ConverterDialog::OnHelpButton)
ON_BN_CLICKED(IDC_OPEN, &ConverterDialog::OnOpen)
ON_CBN_SELCHANGE(IDC_DEVICE_LIST, &ConverterDialog::SelectDevice)
ON_CBN_SELCHANGE(IDC_LINE_LIST, &ConverterDialog::SelectLine)
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_CLOSE_CLIP, &ConverterDialog::OnCloseClip)
ON_WM_DROPFILES()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

ConverterDialog::ConverterDialog(CWnd* pParent) : CDialog(IDD_CONVERTER_DIALOG, pParent) {
    // LoadIcon returns a shared handle, so the dialog has no icon to destroy.
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    m_hInstance = AfxGetInstanceHandle();
}

// Runs first inside the base OnInitDialog and again on each UpdateData. DDX_Control attaches a
// member only while it has no window, so on later passes the DDX_Text line alone moves data.
void ConverterDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OUTPUT_LABEL, m_lblOutput);
    DDX_Control(pDX, IDC_MAX_LABEL, m_lblMax);
    DDX_Control(pDX, IDC_VOLUME_LABEL, m_lblVolume);
    DDX_Control(pDX, IDC_DEVICE_LABEL, m_lblDevice);
    DDX_Control(pDX, IDC_SPARE_LABEL, m_lblSpare);
    DDX_Control(pDX, IDC_BROWSE, m_btnBrowse);
    DDX_Control(pDX, IDC_HOMEPAGE, m_btnHomepage);
    DDX_Control(pDX, IDC_ABOUT, m_btnAbout);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Text(pDX, IDC_OUTPUT_EDIT, m_strOutputFile);
    DDX_Control(pDX, IDC_VOLUME, m_sliderLevel);
    DDX_Control(pDX, IDC_STATUS, m_stcStatus);
    DDX_Control(pDX, IDC_OPEN, m_btnOpen);
    DDX_Control(pDX, IDC_STOP, m_btnStop);
    DDX_Control(pDX, IDC_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_CONVERT, m_btnConvert);
    DDX_Control(pDX, IDC_DEVICE_LIST, m_cbDevice);
    DDX_Control(pDX, IDC_LINE_LIST, m_cbLine);
    DDX_Control(pDX, IDC_OUTPUT_EDIT, m_editOutput);
}

BOOL ConverterDialog::OnInitDialog() {
    // Allocated ahead of the base call, so the tile already exists when the controls are attached.
    g_pBackgroundBitmap = new CBitmap;
    g_pBackgroundBitmap->LoadBitmap(IDB_BACKGROUND);

    CDialog::OnInitDialog();

    // GetSystemMenu(FALSE) hands out this window's own copy of the menu, which may be changed. An
    // empty caption adds neither the separator nor the item.
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    DragAcceptFiles();

    // GetVersionEx requires the structure's size to be filled in beforehand and fails without it.
    m_osvi.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(&m_osvi)) MessageBox("Can get Windows Version", "Error", MB_OK);

    // The result is not examined: without COM the graph creation below fails
    // and ends the program.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    nSoundCaptureCount = 0;

    // GetProfileInt returns its last argument when the entry is missing, so a first run starts
    // from the defaults.
    nSoundCaptureIndex =
        AfxGetApp()->GetProfileInt(settings::kSection, settings::kSoundCaptureIndex, settings::kDefaultIndex);
    nCapturePinIndex =
        AfxGetApp()->GetProfileInt(settings::kSection, settings::kCapturePinIndex, settings::kDefaultIndex);
    nSearchFlag = AfxGetApp()->GetProfileInt(settings::kSection, settings::kSearchFlag, settings::kDefaultFlag);

    m_sliderLevel.SetRange(0, 200, FALSE);
    m_sliderLevel.SetPos(200);

    m_strLastOutputFolder = GetFolderSetting(settings::kSection, settings::kLastOutputFolder,
                                             sys::HomeFolderWithSlash().c_str(), CSIDL_MYMUSIC);
    SetDlgItemText(IDC_OUTPUT_EDIT, m_strLastOutputFolder);
    m_strOutputFile = m_strLastOutputFolder;

    // Held at 1 while the lists are filled, so that the line chosen by the
    // start-up search does not bring up the input hint.
    m_bOnlyOnce = 1;

    ResetCaptureGraph();
    // The || stops at a failed graph, so devices are enumerated only once a graph exists.
    if (FAILED(m_capture.CreateCaptureGraph(m_hWnd)) || FAILED(m_devices.EnumerateDevices())) {
        // Without a capture device the program cannot work; the quit request
        // ends the dialog once its loop runs.
        ReleaseCaptureSide();
        // This only requests the quit and returns: the rest of the function still runs, with the
        // capture side already released.
        PostQuitMessage(0);
    }

    // Read only after the lists are filled, since an earlier read would replace the 1 held above.
    m_bOnlyOnce = AfxGetApp()->GetProfileInt(settings::kSection, settings::kOnlyOnce, settings::kDefaultFlag);

    if (nSoundCaptureCount <= 1) GetDlgItem(IDC_DEVICE_LABEL)->ShowWindow(SW_HIDE);

    SetUpIconButtons();

    GetDlgItem(IDC_SPARE_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CLOSE_CLIP)->ShowWindow(SW_HIDE);

    DisableClipControls();

    // With a single device whose loop-back line is known there is nothing to
    // choose.
    if (nSearchFlag == 1 && nSoundCaptureCount <= 1) GetDlgItem(IDC_LINE_LIST)->ShowWindow(SW_HIDE);

    // The dialog manager sets the first focus itself.
    return TRUE;
}

void ConverterDialog::SetUpIconButtons() {
    // The entries hold references, so the loop sets up the dialog's own buttons and not copies.
    const struct {
        IconButton& button;
        UINT icon;
        const char* tip;
    } withIcon[] = {
        {m_btnOpen, IDI_OPEN, "Open a MIDI file"},
        {m_btnConvert, IDI_CONVERT, "Convert the MIDI file to a WAV file"},
        {m_btnStop, IDI_STOP, "Stop converting"},
    };
    for (const auto& entry : withIcon) {
        entry.button.LoadIconPair(entry.icon, 0u);
        entry.button.UseParentBackground(FALSE);
        entry.button.SetPointerCursor(IDC_BUTTON_CURSOR, TRUE);
        entry.button.SetTipText(entry.tip, TRUE);
        entry.button.SetIconPlacement(IconButton::IconLeftOfCaption, TRUE);
        entry.button.UseFlatStyle(FALSE, TRUE);
    }

    // The text buttons stay flat: a frame shows only under the pointer.
    const struct {
        IconButton& button;
        const char* tip;
    } textOnly[] = {
        {m_btnBrowse, "Choose the output WAV file"},
        {m_btnPlay, "Play the WAV file"},
        {m_btnHomepage, "Open the product's home page"},
        {m_btnAbout, "About SONOVELD"},
        {m_btnHelp, "Open the help"},
    };
    for (const auto& entry : textOnly) {
        entry.button.UseParentBackground(FALSE);
        entry.button.SetPointerCursor(IDC_BUTTON_CURSOR, TRUE);
        entry.button.SetTipText(entry.tip, TRUE);
        entry.button.SetIconPlacement(IconButton::IconAboveCaption, TRUE);
    }
}

void ConverterDialog::OnSysCommand(UINT nID, LPARAM lParam) {
    // The system uses the low four bits of a WM_SYSCOMMAND ID itself, so they are masked off:
    // 0xF063 compares as 0xF060. IDM_ABOUTBOX must therefore have those bits clear to match.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        OnAbout();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void ConverterDialog::OnAbout() {
    AboutDialog about;
    about.DoModal();
}
