// The capture side as the program drives it: device enumerator, moniker,
// FriendlyName, capture filter with its line pins, the writer chain rendered
// through the filters in the graph, a real WAV file at the end, and the
// events of lost devices and write errors.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "media/MediaFixture.h"
#include "platform/audio/SoundCard.h"
#include "platform/system/Utf16.h"
#include "platform/win/Testing.h"
#include "support/base/WavFile.h"
#include "platform/audio/Testing.h"
#include "platform/com/Testing.h"

namespace media_test {
namespace {

// Must not be below WM_USER, because the notify window's procedure records nothing under that.
constexpr UINT kNotify = WM_APP + 1;

// Collects the filter's pins of one direction, in the order the enumerator gives them; the tests
// rely on that order to match input pins to card lines.
std::vector<com::Ptr<IPin>> PinsOf(IBaseFilter* filter, PIN_DIRECTION direction) {
    std::vector<com::Ptr<IPin>> pins;
    com::Ptr<IEnumPins> all;
    EXPECT_EQ(filter->EnumPins(all.Out()), S_OK);
    IPin* pin = nullptr;
    while (all->Next(1, &pin, nullptr) == S_OK) {
        // Next hands over a counted reference. Adopt takes it without adding another, so a pin of
        // the other direction is released at the end of the pass.
        auto held = com::Ptr<IPin>::Adopt(pin);
        PIN_DIRECTION d;
        if (held->QueryDirection(&d) == S_OK && d == direction) pins.push_back(held);
    }
    return pins;
}

std::string PinName(IPin* pin) {
    PIN_INFO info;
    EXPECT_EQ(pin->QueryPinInfo(&info), S_OK);
    // QueryPinInfo adds a reference to the filter it returns. Without this release the object
    // count at the end of the test would be too high.
    if (info.pFilter) info.pFilter->Release();
    return sys::Utf16ToUtf8(info.achName);
}

class CaptureGraphTest : public MediaTest {
protected:
    // The program's steps up to a capture filter in a graph.
    void BuildCaptureGraph() {
        com::Ptr<ICreateDevEnum> devices;
        ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(devices.Out())), S_OK);
        com::Ptr<IEnumMoniker> monikers;
        ASSERT_EQ(devices->CreateClassEnumerator(CLSID_AudioInputDeviceCategory, monikers.Out(), 0), S_OK);
        // An empty category is answered with S_FALSE and a null enumerator, so both the code and
        // the pointer are checked.
        ASSERT_TRUE(monikers);
        IMoniker* first = nullptr;
        ASSERT_EQ(monikers->Next(1, &first, nullptr), S_OK);
        auto moniker = com::Ptr<IMoniker>::Adopt(first);
        com::Ptr<IPropertyBag> bag;
        ASSERT_EQ(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(bag.Out())), S_OK);
        VARIANT name;
        VariantInit(&name);
        ASSERT_EQ(bag->Read(u"FriendlyName", &name, nullptr), S_OK);
        ASSERT_EQ(name.vt, VT_BSTR);
        deviceName = sys::Utf16ToUtf8(name.bstrVal);
        // Frees the BSTR, which is why the name is converted into deviceName first.
        VariantClear(&name);
        ASSERT_EQ(moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(capture.Out())), S_OK);

        graph = NewGraph();
        com::Ptr<ICaptureGraphBuilder2> builder;
        ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(builder.Out())),
                  S_OK);
        ASSERT_EQ(builder->SetFiltergraph(graph.Get()), S_OK);
        // control and events are further interfaces of the same graph object, and each holds a
        // reference that keeps it alive.
        ASSERT_EQ(graph.As(control), S_OK);
        ASSERT_EQ(graph.As(events), S_OK);
        ASSERT_EQ(graph->AddFilter(capture.Get(), u"Audio Capture"), S_OK);
    }

    // WAV Dest and File Writer into the graph, the capture pin rendered.
    HRESULT BuildWriterChain(const std::string& path) {
        HRESULT hr = CoCreateInstance(CLSID_WavDest, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(wavDest.Out()));
        if (FAILED(hr)) return hr;
        com::Ptr<IFileSinkFilter2> sink;
        hr = CoCreateInstance(CLSID_FileWriter, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(sink.Out()));
        if (FAILED(hr)) return hr;
        // sink and fileWriter are two interfaces of one object: the first takes the file name, the
        // second is what the graph accepts as a filter.
        if (FAILED(hr = sink.As(fileWriter))) return hr;
        if (FAILED(hr = graph->AddFilter(wavDest.Get(), u"WAV Dest"))) return hr;
        if (FAILED(hr = graph->AddFilter(fileWriter.Get(), u"File Writer"))) return hr;
        // Overwriting lets a second conversion go to the same path, as the two rounds on out.wav
        // do, without keeping old data past the new end.
        if (FAILED(hr = sink->SetMode(AM_FILE_OVERWRITE))) return hr;
        if (FAILED(hr = sink->SetFileName(sys::Utf8ToUtf16(path).c_str(), nullptr))) return hr;
        auto outputs = PinsOf(capture.Get(), PINDIR_OUTPUT);
        if (outputs.empty()) return E_FAIL;
        // Only the capture pin is named here. Render finds WAV Dest and File Writer by itself
        // because both are already in the graph, so they have to be added before this call.
        return graph->Render(outputs[0].Get());
    }

    // Copes with a chain that was only partly built: a filter that was never created is null and
    // is skipped. The graph lets go of each filter before the test drops its own reference.
    void RemoveWriterChain() {
        if (wavDest) {
            EXPECT_EQ(graph->RemoveFilter(wavDest.Get()), S_OK);
        }
        if (fileWriter) {
            EXPECT_EQ(graph->RemoveFilter(fileWriter.Get()), S_OK);
        }
        wavDest.Reset();
        fileWriter.Reset();
    }

    // Drops every reference the test holds, with no Stop first. The graph object can go only once
    // control, events and graph are all released. Calling this twice does no harm, since the
    // second call finds null pointers; TearDown relies on that after a test has called it itself.
    void TearDownGraph() {
        wavDest.Reset();
        fileWriter.Reset();
        capture.Reset();
        control.Reset();
        events.Reset();
        graph.Reset();
    }

    // The graph has to be released before the base class runs, because that compares the number of
    // live COM objects with the number at the start.
    void TearDown() override {
        TearDownGraph();
        MediaTest::TearDown();
    }

    std::string deviceName;
    com::Ptr<IBaseFilter> capture, wavDest, fileWriter;
    com::Ptr<IGraphBuilder> graph;
    com::Ptr<IMediaControl> control;
    com::Ptr<IMediaEventEx> events;
};

TEST_F(CaptureGraphTest, CaptureFilterHasOneMixerPinPerLine) {
    BuildCaptureGraph();
    EXPECT_FALSE(deviceName.empty());
    auto inputs = PinsOf(capture.Get(), PINDIR_INPUT);
    audio::SoundCard& card = audio::OpenSoundCard();
    ASSERT_EQ(static_cast<int>(inputs.size()), card.LineCount(0));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PinName(inputs[i].Get()), card.LineName(0, static_cast<int>(i)));
        com::Ptr<IAMAudioInputMixer> mixer;
        ASSERT_EQ(inputs[i].As(mixer), S_OK);
        // Only the first line is switched on, so the check on the card below sees both an enabled
        // line and, where there are more lines, disabled ones.
        ASSERT_EQ(mixer->put_Enable(i == 0 ? TRUE : FALSE), S_OK);
        ASSERT_EQ(mixer->put_MixLevel(0.25), S_OK);
        // Both start at values the mixer was not given, so a getter that returns S_OK without
        // writing its result fails the comparison.
        BOOL enabled = -1;
        double level = -1;
        EXPECT_EQ(mixer->get_Enable(&enabled), S_OK);
        EXPECT_EQ(mixer->get_MixLevel(&level), S_OK);
        EXPECT_EQ(enabled, i == 0 ? TRUE : FALSE);
        EXPECT_DOUBLE_EQ(level, 0.25);
        bool cardEnabled = false;
        // Asks the card directly, past the filter, to show that put_Enable changed the line and
        // not just a value kept in the pin.
        card.GetLineEnabled(0, static_cast<int>(i), &cardEnabled);
        EXPECT_EQ(cardEnabled, i == 0) << "the mixer drives the card's line";
    }
    auto outputs = PinsOf(capture.Get(), PINDIR_OUTPUT);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(PinName(outputs[0].Get()), "Capture");
    com::Ptr<IPin> peer;
    EXPECT_EQ(outputs[0]->ConnectedTo(peer.Out()), VFW_E_NOT_CONNECTED);

    // A pin's info holds its filter, and the filter knows its graph and name.
    PIN_INFO info;
    ASSERT_EQ(outputs[0]->QueryPinInfo(&info), S_OK);
    EXPECT_EQ(info.pFilter, capture.Get());
    FILTER_INFO filterInfo;
    ASSERT_EQ(info.pFilter->QueryFilterInfo(&filterInfo), S_OK);
    EXPECT_EQ(sys::Utf16ToUtf8(filterInfo.achName), "Audio Capture");
    EXPECT_NE(filterInfo.pGraph, nullptr);
    // Both info structures carry counted pointers, the graph in one and the filter in the other,
    // and the caller has to release them.
    filterInfo.pGraph->Release();
    info.pFilter->Release();
}

TEST_F(CaptureGraphTest, RunAndStopWhenReadyWriteAWholeWavFile) {
    BuildCaptureGraph();
    std::string path = Scratch("out.wav");
    // Two conversions in a row reuse the capture filter with a fresh chain.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(BuildWriterChain(path), S_OK);
        auto outputs = PinsOf(capture.Get(), PINDIR_OUTPUT);
        com::Ptr<IPin> peer;
        ASSERT_EQ(outputs[0]->ConnectedTo(peer.Out()), S_OK);
        EXPECT_EQ(PinName(peer.Get()), "In");

        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(control->Run(), S_OK);
        // The condition is never true, so this simply keeps the message loop running for the full
        // 700 ms while the graph records.
        win::testing::PumpUntil([] { return false; }, 700);
        ASSERT_EQ(control->StopWhenReady(), S_OK);
        // Taken after the stop, so it covers all the time in which sound could have been captured;
        // the upper bound below rests on that.
        double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        WavHeader wav = ReadWavHeader(path);
        ASSERT_TRUE(wav.riff);
        // The RIFF size leaves out its own tag and size field, 8 bytes. The next check adds that
        // the data chunk runs to the very end of the file.
        EXPECT_EQ(wav.riffSize, wav.fileSize - 8);
        EXPECT_EQ(wav.dataOffset + wav.dataSize, wav.fileSize);
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.bitsPerSample, 16);
        // One second is 44100 frames of two 16-bit channels, 176400 bytes, so 0.7 s would be
        // 123480 bytes. The lower bound of 0.3 s leaves room for a slow start.
        double seconds = wav.dataSize / (44100.0 * 4);
        EXPECT_GT(seconds, 0.3);
        EXPECT_LE(seconds, ran + 0.2) << "more audio than time passed";
        RemoveWriterChain();
        EXPECT_EQ(outputs[0]->ConnectedTo(peer.Out()), VFW_E_NOT_CONNECTED);
    }
}

TEST_F(CaptureGraphTest, AGraphEndedWhileItRunsStillFinishesItsFile) {
    // Released with no Stop (another device chosen mid-conversion), or its
    // writers taken out with no Stop (the dialog ending without one).
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "writers removed");
        BuildCaptureGraph();
        std::string path = Scratch(release ? "released.wav" : "removed.wav");
        ASSERT_EQ(BuildWriterChain(path), S_OK);
        ASSERT_EQ(control->Run(), S_OK);
        win::testing::PumpUntil([] { return false; }, 300);
        if (!release) {
            RemoveWriterChain();
            // Starts as running, so the check passes only if GetState reports that removing the
            // writers stopped the graph.
            OAFilterState state = State_Running;
            EXPECT_EQ(control->GetState(0, &state), S_OK);
            EXPECT_EQ(state, State_Stopped);
        }
        // In the released round this is what ends the running graph. In the other it drops what is
        // left, so that the next BuildCaptureGraph starts from empty pointers. The file is read
        // only afterwards, when its sizes must be final.
        TearDownGraph();
        WavHeader wav = ReadWavHeader(path);
        ASSERT_TRUE(wav.riff);
        EXPECT_GT(wav.dataSize, 0u);
        EXPECT_EQ(wav.riffSize, wav.fileSize - 8);
        EXPECT_EQ(wav.dataOffset + wav.dataSize, wav.fileSize);
    }
}

TEST_F(CaptureGraphTest, RenderNeedsTheWriterChainAndWavDestItsClass) {
    BuildCaptureGraph();
    auto outputs = PinsOf(capture.Get(), PINDIR_OUTPUT);
    // The graph holds nothing but the capture filter, so the pin has nowhere to go.
    EXPECT_EQ(graph->Render(outputs[0].Get()), VFW_E_CANNOT_RENDER);

    com::testing::UnregisterClass(CLSID_WavDest);
    EXPECT_EQ(BuildWriterChain(Scratch("never.wav")), REGDB_E_CLASSNOTREG);
    // Must follow the failed build at once: the next step creates the same class and expects
    // success.
    com::testing::RestoreClass(CLSID_WavDest);

    // Only WAV Dest in the graph: still nowhere to write.
    ASSERT_EQ(CoCreateInstance(CLSID_WavDest, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(wavDest.Out())), S_OK);
    ASSERT_EQ(graph->AddFilter(wavDest.Get(), u"WAV Dest"), S_OK);
    // The same filter is refused a second time even under a new name.
    EXPECT_EQ(graph->AddFilter(wavDest.Get(), u"Again"), VFW_E_DUPLICATE_NAME);
    EXPECT_EQ(graph->Render(outputs[0].Get()), VFW_E_CANNOT_RENDER);
    RemoveWriterChain();
    EXPECT_EQ(graph->RemoveFilter(capture.Get()), S_OK);
    EXPECT_EQ(graph->RemoveFilter(capture.Get()), VFW_E_NOT_FOUND);
}

TEST_F(CaptureGraphTest, UnplugAndReplugRaiseDeviceLost) {
    BuildCaptureGraph();
    ASSERT_EQ(events->SetNotifyWindow(reinterpret_cast<OAHWND>(NotifyWindow()), kNotify, 0), S_OK);
    audio::testing::UnplugVirtualCard();
    LONG code = 0;
    // p2 starts at -1 so that the 0 expected below must have been written. For EC_DEVICE_LOST, 0
    // means the device was removed and 1 that it is available again.
    LONG_PTR p1 = 0, p2 = -1;
    ASSERT_TRUE(NextEvent(events.Get(), &code, &p1, &p2, 2000));
    EXPECT_EQ(code, EC_DEVICE_LOST);
    EXPECT_EQ(p2, 0);
    // The message may already have arrived while NextEvent pumped the loop. It is not lost,
    // because the window's procedure keeps it in `posted`.
    EXPECT_TRUE(WaitForPosted(kNotify, 2000));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0].lParam, 0);

    com::Ptr<ICreateDevEnum> devices;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(devices.Out())), S_OK);
    com::Ptr<IEnumMoniker> none;
    // No device is not an error: S_FALSE is a success code, and only the null enumerator shows
    // that there is nothing to list.
    EXPECT_EQ(devices->CreateClassEnumerator(CLSID_AudioInputDeviceCategory, none.Out(), 0), S_FALSE);
    EXPECT_FALSE(none);

    audio::testing::ReplugVirtualCard();
    ASSERT_TRUE(NextEvent(events.Get(), &code, &p1, &p2, 2000));
    EXPECT_EQ(code, EC_DEVICE_LOST);
    EXPECT_EQ(p2, 1);
    // Detaches the window before TearDown destroys it, so no later event is posted to it.
    EXPECT_EQ(events->SetNotifyWindow(0, 0, 0), S_OK);
}

TEST_F(CaptureGraphTest, AWriteErrorAbortsWithAnEvent) {
    // On Linux this device can be opened like a file but fails each write with "no space left",
    // which gives a full disk without filling one.
    if (!g_file_test("/dev/full", G_FILE_TEST_EXISTS)) GTEST_SKIP() << "no /dev/full here";
    BuildCaptureGraph();
    ASSERT_EQ(BuildWriterChain("/dev/full"), S_OK);
    ASSERT_EQ(control->Run(), S_OK);
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    ASSERT_TRUE(NextEvent(events.Get(), &code, &p1, &p2, 5000)) << "a disk that is full must be reported";
    EXPECT_EQ(code, EC_ERRORABORT);
    // The event carries the error as an HRESULT in a pointer-sized parameter. Cast back to 32
    // bits, a failure is negative.
    EXPECT_LT(static_cast<HRESULT>(p1), 0);
    EXPECT_EQ(control->StopWhenReady(), S_OK);
    RemoveWriterChain();
}

}  // namespace
}  // namespace media_test
