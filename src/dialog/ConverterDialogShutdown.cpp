// How the dialog ends: the close request saves the settings kept at close;
// Enter and Escape end it through the framework's OK and Cancel instead.
#include "dialog/ConverterDialog.h"
#include "playback/ClipPlayer.h"
#include "settings/Settings.h"

void ConverterDialog::OnClose() {
    if (m_capture.m_pMC != nullptr) m_capture.m_pMC->Stop();
    ReleaseCaptureSide();
    ReleaseClipPlayer();
    CoUninitialize();

    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(settings::kSection, settings::kSoundCaptureIndex, nSoundCaptureIndex);
    app->WriteProfileInt(settings::kSection, settings::kCapturePinIndex, nCapturePinIndex);
    app->WriteProfileInt(settings::kSection, settings::kSearchFlag, nSearchFlag);

    UpdateData(TRUE);
    app->WriteProfileString(settings::kSection, settings::kLastOutputFolder, m_strLastOutputFolder);

    Default();
}

void ConverterDialog::OnDestroy() {
    // Enter, Escape or a quit request in the middle of a conversion: it ends
    // as Stop ends it, so the file is finished before the graph goes.
    OnStop();
    ReleaseCaptureSide();
    // Whatever is left goes with the window: after Enter or Escape the clip
    // is still loaded.
    ReleaseClipPlayer();
    Default();
    delete g_pBackgroundBitmap;
    g_pBackgroundBitmap = nullptr;
}
