// The card of a run with a sound server: the built-in card is device 0, the
// server's devices follow as 1..n. The player plays into the card whose
// capture source was made last, so the chosen loop-back line hears it.
#pragma once

#include <memory>

#include "platform/audio/SoundCard.h"
#include "platform/audio/DeviceListeners.h"

namespace audio {

class ServerSoundCard;

class CompositeSoundCard final : public SoundCard {
public:
    // Neither card is owned by the other; the built-in one is not owned here.
    CompositeSoundCard(SoundCard& builtIn, std::unique_ptr<ServerSoundCard> server);
    ~CompositeSoundCard() override;
    CompositeSoundCard(const CompositeSoundCard&) = delete;
    CompositeSoundCard& operator=(const CompositeSoundCard&) = delete;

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
    GstElement* CreatePlaybackSink(int device) override;
    bool CanPlayInto(int device) const override;

    void AddDeviceListener(DeviceListener* listener) override;
    void RemoveDeviceListener(DeviceListener* listener) override;

private:
    // Each card's calls, renumbered into ours.
    class Forward final : public DeviceListener {
    public:
        Forward(DeviceListeners& to, int offset) : m_to(to), m_offset(offset) {}
        void OnDeviceLost(int device) override { m_to.Notify(device + m_offset, true); }
        void OnDeviceBack(int device) override { m_to.Notify(device + m_offset, false); }

    private:
        DeviceListeners& m_to;
        int m_offset;
    };

    // The card that holds `device`, and the device's index there.
    SoundCard* Owner(int device, int& local) const;

    SoundCard& m_builtIn;
    std::unique_ptr<ServerSoundCard> m_server;
    DeviceListeners m_listeners;
    Forward m_fromBuiltIn{m_listeners, 0};
    Forward m_fromServer{m_listeners, 1};
};

}  // namespace audio
