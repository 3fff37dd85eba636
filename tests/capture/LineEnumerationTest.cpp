/*
 * Runs CaptureDeviceList::EnumerateLines on a made-up filter and checks which names reach the
 * combo box and which line is chosen. The filter hands out an enumerator that builds one pin per
 * PinShape as it is asked, so a brace list describes a whole card. The choice travels through the
 * globals nSearchFlag and nCapturePinIndex: a test sets them as the saved state, the enumeration
 * keeps or replaces them, and the fixture clears them before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/CaptureDeviceList.h"
#include "platform/com/ComObject.h"
#include "platform/win/Controls.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"
#include "platform/afx/CWinApp.h"

namespace {

// A capture filter of the test's own: pins with the names and directions
// asked for; a pin may fail to tell its direction.
struct PinShape {
    std::u16string name;
    PIN_DIRECTION direction;
    bool directionFails = false;
};

class FakePin : public com::Object<IPin> {
public:
    explicit FakePin(PinShape shape) : m_shape(std::move(shape)) {}
    HRESULT ConnectedTo(IPin**) override { return E_NOTIMPL; }
    HRESULT QueryPinInfo(PIN_INFO* info) override {
        *info = PIN_INFO{};
        info->dir = m_shape.direction;
        // copy adds no terminator. The cap of MAX_PIN_NAME - 1 leaves the last unit as the zero
        // set above, so a long name is cut but still ends. The filter pointer stays null, which
        // leaves the caller no reference to release.
        m_shape.name.copy(info->achName, MAX_PIN_NAME - 1);
        return S_OK;
    }
    HRESULT QueryDirection(PIN_DIRECTION* direction) override {
        // The caller's variable is left as it was, so only the returned code tells of the failure.
        if (m_shape.directionFails) return E_FAIL;
        *direction = m_shape.direction;
        return S_OK;
    }
    HRESULT QueryId(LPOLESTR*) override { return E_NOTIMPL; }

private:
    PinShape m_shape;
};

class FakePinEnum : public com::Object<IEnumPins> {
public:
    explicit FakePinEnum(std::vector<PinShape> pins) : m_pins(std::move(pins)) {}
    // Gives one pin per call whatever number is asked for, and S_FALSE with a count of 0 at the
    // end. The count pointer may be null.
    HRESULT Next(ULONG, IPin** pins, ULONG* fetched) override {
        if (m_next >= m_pins.size()) {
            if (fetched) *fetched = 0;
            return S_FALSE;
        }
        // Detach passes the new pin's reference to the caller, who has to release it.
        pins[0] = com::MakeObject<FakePin>(m_pins[m_next++]).Detach();
        if (fetched) *fetched = 1;
        return S_OK;
    }
    HRESULT Skip(ULONG count) override {
        // May run past the last pin; the >= test in Next then ends the enumeration.
        m_next += count;
        return S_OK;
    }
    HRESULT Reset() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumPins**) override { return E_NOTIMPL; }

private:
    std::vector<PinShape> m_pins;
    std::size_t m_next = 0;
};

class FakeFilter : public com::Object<IBaseFilter> {
public:
    explicit FakeFilter(std::vector<PinShape> pins) : m_pins(std::move(pins)) {}
    // Each call makes a new enumerator with its own copy of the shapes, so it starts at the first
    // pin again.
    HRESULT EnumPins(IEnumPins** pins) override {
        *pins = com::MakeObject<FakePinEnum>(m_pins).Detach();
        return S_OK;
    }
    HRESULT FindPin(LPCOLESTR, IPin**) override { return E_NOTIMPL; }
    HRESULT QueryFilterInfo(FILTER_INFO*) override { return E_NOTIMPL; }
    HRESULT JoinFilterGraph(IFilterGraph*, LPCOLESTR) override { return S_OK; }

private:
    std::vector<PinShape> m_pins;
};

// Fills the host parameter that CaptureDeviceList requires. Its calls do nothing, so what a test
// sees comes from the enumeration.
struct NoHost : CaptureHost {
    void RecreateCaptureGraph() override {}
    void BeforeLineChange() override {}
    CWnd* OwnerWindow() override { return nullptr; }
};

class LineEnumerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform is started before the first window is created.
        std::string failure;
        ASSERT_TRUE(AfxStartPlatform(&failure)) << failure;
        parent = CreateWindowExA(0, WC_STATIC, "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        HWND combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 150, 100, parent,
                                     reinterpret_cast<HMENU>(IDC_LINE_LIST), nullptr, nullptr);
        lines.Attach(combo);
        // The globals outlive a test, so a choice left by an earlier one would count as saved
        // here.
        nSearchFlag = 0;
        nCapturePinIndex = 0;
    }
    void TearDown() override {
        // Detached while the window still exists, so that the wrapper keeps no dead handle;
        // destroying the parent then takes the combo box with it.
        lines.Detach();
        DestroyWindow(parent);
        nSearchFlag = 0;
        nCapturePinIndex = 0;
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (int i = 0; i < lines.GetCount(); ++i) {
            CString text;
            lines.GetLBText(i, text);
            out.emplace_back(static_cast<const char*>(text));
        }
        return out;
    }
    // The list object lasts for one call, so only the globals and the combo box carry anything
    // from one enumeration to the next. The device list and the slider never get a window.
    HRESULT Enumerate(std::vector<PinShape> pins) {
        CComboBox devices;
        CSliderCtrl slider;
        CaptureGraph graph;
        NoHost host;
        CaptureDeviceList list(devices, lines, slider, graph, host);
        com::Ptr<FakeFilter> filter = com::MakeObject<FakeFilter>(std::move(pins));
        return list.EnumerateLines(filter.Get(), PINDIR_INPUT, lines);
    }

    HWND parent = nullptr;
    CComboBox lines;
};

}  // namespace

TEST_F(LineEnumerationTest, TheFirstLoopBackLineInPinOrderWins) {
    EXPECT_EQ(S_FALSE, Enumerate({{u"Line In", PINDIR_INPUT},
                                  {u"Capture", PINDIR_OUTPUT},
                                  {u"Mono Mix", PINDIR_INPUT},
                                  {u"Stereo Mix", PINDIR_INPUT}}));
    EXPECT_EQ((std::vector<std::string>{"Line In", "Mono Mix", "Stereo Mix"}), Entries()) << "input lines only";
    EXPECT_EQ(1, nCapturePinIndex);
    EXPECT_EQ(1, nSearchFlag);
}

TEST_F(LineEnumerationTest, AFoundLineIsNotSearchedForAgainAndNoMatchLeavesTheSearchOn) {
    nSearchFlag = 1;
    nCapturePinIndex = 2;
    Enumerate({{u"Stereo Mix", PINDIR_INPUT}, {u"Line In", PINDIR_INPUT}, {u"Microphone", PINDIR_INPUT}});
    EXPECT_EQ(2, nCapturePinIndex) << "the saved choice stands";

    nSearchFlag = 0;
    nCapturePinIndex = 0;
    // WhatUHear without spaces is no match, unlike What U Hear in the last test.
    Enumerate({{u"Microphone", PINDIR_INPUT}, {u"WhatUHear", PINDIR_INPUT}, {u"CD Audio", PINDIR_INPUT}});
    EXPECT_EQ(0, nSearchFlag);
    EXPECT_EQ(0, nCapturePinIndex);
}

TEST_F(LineEnumerationTest, ASavedLineOutsideTheListIsSearchedForAgain) {
    // With two lines, a saved 2 is the first index out of range, which catches a limit that is off
    // by one.
    const struct {
        std::vector<PinShape> pins;
        int saved;
        int expectedIndex;
        int expectedFlag;
    } cases[] = {
        {{{u"Line In", PINDIR_INPUT}, {u"Stereo Mix", PINDIR_INPUT}}, 99, 1, 1},
        {{{u"Line In", PINDIR_INPUT}, {u"Stereo Mix", PINDIR_INPUT}}, 2, 1, 1},
        {{{u"Line In", PINDIR_INPUT}, {u"Stereo Mix", PINDIR_INPUT}}, -5, 1, 1},
        {{{u"Line In", PINDIR_INPUT}, {u"Stereo Mix", PINDIR_INPUT}}, -1, 1, 1},
        // Output pins are not lines: index 1 is past the last line.
        {{{u"Stereo Mix", PINDIR_INPUT}, {u"Capture", PINDIR_OUTPUT}}, 1, 0, 1},
        // Nothing to find: the first line, and the search stays on.
        {{{u"Microphone", PINDIR_INPUT}, {u"Line In", PINDIR_INPUT}}, 7, 0, 0},
        // In range, the saved choice stands even when it is not loop-back.
        {{{u"Stereo Mix", PINDIR_INPUT}, {u"Line In", PINDIR_INPUT}}, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // Set again for each case, since the enumeration before may have changed both.
        nSearchFlag = 1;
        nCapturePinIndex = c.saved;
        Enumerate(c.pins);
        EXPECT_EQ(c.expectedIndex, nCapturePinIndex) << "saved " << c.saved;
        EXPECT_EQ(c.expectedFlag, nSearchFlag) << "saved " << c.saved;
    }
}

TEST_F(LineEnumerationTest, APinThatCannotTellItsDirectionShowsAsAnError) {
    Enumerate({{u"Line In", PINDIR_INPUT}, {u"?", PINDIR_INPUT, true}, {u"What U Hear", PINDIR_INPUT}});
    EXPECT_EQ((std::vector<std::string>{"Line In", "<ERROR>", "What U Hear"}), Entries());
    // The error entry is not a line: the match is the second line.
    EXPECT_EQ(1, nCapturePinIndex);
}
