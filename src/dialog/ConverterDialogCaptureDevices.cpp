// The dialog's side of the capture devices: the capture graph's life, the
// device and line lists, the level slider, and the teardown shared by the
// ways the dialog ends.
#include "dialog/ConverterDialog.h"
#include "dialog/InputHintDialog.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"

void ConverterDialog::ResetCaptureGraph() {
    m_capture.ResetCaptureGraph();
    SetDlgItemText(IDC_OUTPUT_EDIT, m_strOutputFile);
}

void ConverterDialog::ReleaseCaptureSide() {
    CaptureDeviceList::ReleaseDeviceList(m_cbDevice);
    m_cbLine.ResetContent();
    m_capture.RemoveWriterChain();
    m_capture.ReleaseCaptureGraph();
}

void ConverterDialog::RecreateCaptureGraph() {
    m_capture.ReleaseCaptureGraph();
    m_capture.CreateCaptureGraph(m_hWnd);
}

void ConverterDialog::BeforeLineChange() {
    if (m_bOnlyOnce == 0) {
        InputHintDialog hint;
        // Only OK is an answer; Escape or the close box bring the hint back
        // at the next change.
        if (hint.DoModal() == IDOK) m_bOnlyOnce = hint.m_bDontShowAgain;
    }
    // A line change ends a conversion in progress.
    OnStop();
}

CWnd* ConverterDialog::OwnerWindow() { return this; }

void ConverterDialog::SelectDevice() { m_devices.SelectDevice(); }

void ConverterDialog::SelectLine() { m_devices.SelectLine(); }

void ConverterDialog::OnHScroll(UINT code, UINT /*pos*/, CScrollBar* bar) {
    // Applied when a change ends, not at every step of it: a mouse release
    // and the release of the keys (arrows, Page Up and Down, Home, End) both
    // end one with TB_ENDTRACK, so the level is set once per change.
    if (code == TB_ENDTRACK && bar != nullptr && bar->GetSafeHwnd() == m_sliderLevel.GetSafeHwnd())
        m_devices.ApplySliderLevel();
}
