// The capture devices and their input lines: the device list and the line
// list of the main dialog, the automatic search for the loop-back line, and
// the level slider. The chosen line is switched on at the device's recording
// mixer and every other line is switched off.
#pragma once

#include "capture/CaptureGraph.h"
#include "platform/afx/Afx.h"
#include "platform/media/DirectShow.h"

// What the lists need of the dialog that holds them.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    // Replaces the capture graph by a new, empty one.
    virtual void RecreateCaptureGraph() = 0;
    // Runs at the start of a line choice: the input hint, then the Stop command.
    virtual void BeforeLineChange() = 0;
    virtual CWnd* OwnerWindow() = 0;
};

class CaptureDeviceList {
public:
    CaptureDeviceList(CComboBox& devices, CComboBox& lines, CSliderCtrl& level, CaptureGraph& graph, CaptureHost& host);

    // Fills the device list and selects the saved device; a saved device
    // that is not there gives way to the first, and the line search runs
    // again on it.
    HRESULT EnumerateDevices();
    HRESULT AddDevices(IEnumMoniker* pEnum, CComboBox& list);
    void SelectDevice();
    // Fills `list` with the filter's lines and searches them for the
    // loop-back line until one is found. A saved line outside the list is
    // not a choice: the search runs again, else the first line is taken.
    HRESULT EnumerateLines(IBaseFilter* filter, PIN_DIRECTION direction, CComboBox& list);
    void SelectLine();
    HRESULT ApplyLine();
    HRESULT ApplyLevel(double level);
    HRESULT ShowLineLevel(IAMAudioInputMixer* mixer);
    // The slider's level onto the chosen line, once a change of it ends.
    void ApplySliderLevel();
    // Releases the monikers held by the list's entries and empties it.
    static void ReleaseDeviceList(CComboBox& list);

private:
    // Switches the chosen line on (after `onChosen`) and every other line off.
    HRESULT ForEachLine(const std::function<HRESULT(IAMAudioInputMixer*)>& onChosen);

    CComboBox& m_cbDevice;
    CComboBox& m_cbLine;
    CSliderCtrl& m_sliderLevel;
    CaptureGraph& m_graph;
    CaptureHost& m_host;
};

// True when a line's name says it records what the card plays.
bool IsLoopbackLineName(const char* name);
