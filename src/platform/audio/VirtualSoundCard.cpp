/*
 * Answers the SoundCard interface for one fixed device, index 0, and leaves the work to two parts:
 * the mix, which holds the line settings, the sources and the players' streams, and the clock,
 * which runs the mix period by period. Line getters and setters check their arguments, then ask
 * the mix. Both Create methods make an element, register it with the mix and only then start the
 * clock. Unplug and Replug switch the mix's presence first and tell the listeners afterwards.
 */
#include "platform/audio/VirtualSoundCard.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/CardElements.h"
#include "platform/audio/CardMix.h"
#include "platform/audio/VirtualLines.h"
#include "platform/system/DebugLog.h"

namespace audio {

namespace {}  // namespace

// The clock's two callbacks hold their own references to the mix, so it lives as long as the clock
// can call it. They copy m_mix, which must therefore stay declared before m_clock.
VirtualSoundCard::VirtualSoundCard()
    : m_mix(std::make_shared<CardMix>(MixerState(StateFilePath(kStateFileName), VirtualCardDefaultLines()))),
      m_clock([mix = m_mix] { mix->RunPeriod(); }, [mix = m_mix] { return mix->Demand(); }) {}

VirtualSoundCard::~VirtualSoundCard() { m_clock.Stop(); }

void VirtualSoundCard::StopClock() {
    // Raised before the clock stops, so that an element created later does not start it again.
    m_clockStopped = true;
    m_clock.Stop();
}

int VirtualSoundCard::CaptureDeviceCount() const { return 1; }

std::string VirtualSoundCard::DeviceName(int device) const { return device == 0 ? kDeviceName : ""; }

bool VirtualSoundCard::IsPresent(int device) const { return device == 0 && m_mix->Present(); }

int VirtualSoundCard::LineCount(int device) const {
    return device == 0 ? static_cast<int>(VirtualCardDefaultLines().size()) : 0;
}

bool VirtualSoundCard::IsLine(int device, int line) const { return line >= 0 && line < LineCount(device); }

std::string VirtualSoundCard::LineName(int device, int line) const {
    return IsLine(device, line) ? m_mix->Line(static_cast<std::size_t>(line)).name : "";
}

HRESULT VirtualSoundCard::GetLineEnabled(int device, int line, bool* enabled) const {
    if (!enabled) return E_POINTER;
    if (!IsLine(device, line)) return E_INVALIDARG;
    *enabled = m_mix->Line(static_cast<std::size_t>(line)).enabled;
    return S_OK;
}

HRESULT VirtualSoundCard::SetLineEnabled(int device, int line, bool enabled) {
    if (!IsLine(device, line)) return E_INVALIDARG;
    m_mix->SetLineEnabled(static_cast<std::size_t>(line), enabled);
    return S_OK;
}

HRESULT VirtualSoundCard::GetLineLevel(int device, int line, double* level) const {
    if (!level) return E_POINTER;
    if (!IsLine(device, line)) return E_INVALIDARG;
    *level = m_mix->Line(static_cast<std::size_t>(line)).level;
    return S_OK;
}

HRESULT VirtualSoundCard::SetLineLevel(int device, int line, double level) {
    // NaN has to be refused here, since std::clamp would hand it through. Other values are
    // clamped: 1.7 becomes 1.0 and -0.2 becomes 0.0.
    if (!IsLine(device, line) || std::isnan(level)) return E_INVALIDARG;
    m_mix->SetLineLevel(static_cast<std::size_t>(line), std::clamp(level, 0.0, 1.0));
    return S_OK;
}

GstElement* VirtualSoundCard::CreateCaptureSource(int device) {
    if (device != 0) {
        sys::DebugLog("audio", "no capture device " + std::to_string(device));
        return nullptr;
    }
    if (!m_mix->Present()) {
        sys::DebugLog("audio", "capture source asked for while the card is unplugged");
        return nullptr;
    }
    if (!EnsureGStreamer()) return nullptr;
    GstElement* source = MakeCaptureSource();
    if (!source) return nullptr;
    m_mix->AddCaptureSource(source);
    if (!m_clockStopped) m_clock.Start();
    return source;
}

void VirtualSoundCard::EndCapture(GstElement* source) {
    if (source) m_mix->EndCapture(source);
}

// Presence is not asked for, unlike for a capture source: a player can still be opened while the
// card is unplugged.
GstElement* VirtualSoundCard::CreatePlaybackSink(int /*device*/) {
    if (!EnsureGStreamer()) return nullptr;
    // The pace is read anew for every player, so that an edit of the mixer
    // file takes effect at the next Open.
    const CardPace pace = m_mix->ReloadPace();
    // The stream is shared by the sink that fills it and the mix, and both stream and sink get the
    // same pace value.
    auto stream = std::make_shared<PlaybackStream>(pace, m_clock.Poker());
    GstElement* sink = MakePlaybackSink(stream, pace);
    if (!sink) return nullptr;
    m_mix->AddPlaybackStream(stream);
    if (!m_clockStopped) m_clock.Start();
    return sink;
}

void VirtualSoundCard::AddDeviceListener(DeviceListener* listener) { m_listeners.Add(listener); }

void VirtualSoundCard::RemoveDeviceListener(DeviceListener* listener) { m_listeners.Remove(listener); }

void VirtualSoundCard::Unplug() {
    // SetPresent returns false when nothing changed, so a second Unplug in a row notifies nobody.
    // The true passed to Notify means lost, false means back.
    if (!m_mix->SetPresent(false)) return;
    sys::DebugLog("audio", "virtual card unplugged");
    m_listeners.Notify(0, true);
}

void VirtualSoundCard::Replug() {
    if (!m_mix->SetPresent(true)) return;
    sys::DebugLog("audio", "virtual card plugged in again");
    m_listeners.Notify(0, false);
}

}  // namespace audio
