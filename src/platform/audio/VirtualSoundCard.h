// The built-in sound card: one capture device, "Virtual Sound Card", whose
// lines are "Stereo Mix" (what programs play into the card), "Microphone"
// and "Line In" (both silent). Its mixer settings live in
// $XDG_STATE_HOME/tonecast/virtual-card.ini, with the clock's pace
// ([Card] pace=free or real-time, read again for every new player). Its clock runs from the first
// element it hands out until the card is destroyed; elements that outlive
// the card stay valid but fall silent (a player's end of stream then waits
// out its bound of 2 s).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/CardClock.h"
#include "platform/audio/DeviceListeners.h"
#include "platform/audio/SoundCard.h"

namespace audio {

class CardMix;

class VirtualSoundCard final : public SoundCard {
public:
    static constexpr const char* kDeviceName = "Virtual Sound Card";
    static constexpr const char* kStateFileName = "virtual-card.ini";

    VirtualSoundCard();  // the mixer state of the user's state folder, read now
    ~VirtualSoundCard() override;

    int CaptureDeviceCount() const override;
    std::string DeviceName(int device) const override;
    bool IsPresent(int device) const override;

    int LineCount(int device) const override;
    std::string LineName(int device, int line) const override;
    HRESULT GetLineEnabled(int device, int line, bool* enabled) const override;
    HRESULT SetLineEnabled(int device, int line, bool enabled) override;
    HRESULT GetLineLevel(int device, int line, double* level) const override;
    HRESULT SetLineLevel(int device, int line, double level) override;

    GstElement* CreateCaptureSource(int device) override;
    void EndCapture(GstElement* source) override;
    // One device: every sink plays into the built-in card.
    GstElement* CreatePlaybackSink(int device) override;

    void AddDeviceListener(DeviceListener* listener) override;
    void RemoveDeviceListener(DeviceListener* listener) override;

    // Takes the card away or brings it back, as a USB card unplugged and
    // plugged in again. The listeners are called on this thread before these
    // return; nothing happens when the card already is in that state.
    void Unplug();
    void Replug();

    // Stops the card's clock for good: its sources fall silent and what is
    // played into it is no longer drained. For the end of the process, so
    // that no period runs while the process tears itself down.
    void StopClock();

private:
    bool IsLine(int device, int line) const;

    std::shared_ptr<CardMix> m_mix;
    CardClock m_clock;
    std::atomic<bool> m_clockStopped{false};
    DeviceListeners m_listeners;
};

}  // namespace audio
