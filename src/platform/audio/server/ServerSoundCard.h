// The sound server's cards: each output device (sink) of the server is a
// capture device named by its description, whose lines are its monitor
// first ("Stereo Mix", so that the loop-back search finds it) and then the
// server's input sources by their descriptions. A line's switch is its
// source's mute and its level the source's volume, both kept by the server,
// so other mixers show the same. A device that goes away keeps its index;
// one that comes back (by the server's name for it) takes it again, and a
// new one is added at the end. Listeners hear of both on the thread that
// runs GLib's default main context (the program's loop), never on the
// server's.
#pragma once

#include <glib-object.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SoundCard.h"
#include "platform/audio/DeviceListeners.h"
#include "platform/audio/server/ServerLists.h"

namespace audio {

class PulseServer;

class ServerSoundCard final : public SoundCard {
public:
    static constexpr const char* kMonitorLineName = "Stereo Mix";

    explicit ServerSoundCard(std::shared_ptr<PulseServer> server);
    ~ServerSoundCard() override;
    ServerSoundCard(const ServerSoundCard&) = delete;
    ServerSoundCard& operator=(const ServerSoundCard&) = delete;

    int CaptureDeviceCount() const override;
    std::string DeviceName(int device) const override;
    bool IsPresent(int device) const override;

    int LineCount(int device) const override;
    std::string LineName(int device, int line) const override;
    HRESULT GetLineEnabled(int device, int line, bool* enabled) const override;
    HRESULT SetLineEnabled(int device, int line, bool enabled) override;
    HRESULT GetLineLevel(int device, int line, double* level) const override;
    HRESULT SetLineLevel(int device, int line, double level) override;

    // Records the device's first enabled line (its monitor when none is);
    // enabling another line before the source starts records that one.
    GstElement* CreateCaptureSource(int device) override;
    void EndCapture(GstElement* source) override;
    // Into this device's sink; null when it is not there.
    GstElement* CreatePlaybackSink(int device) override;
    bool CanPlayInto(int device) const override { return IsPresent(device); }
    // A capture source made for a device keeps that device's sink ready to
    // record at once (a small recording of its monitor, thrown away); this
    // lets it rest, as when another card is chosen.
    void Rest();

    void AddDeviceListener(DeviceListener* listener) override;
    void RemoveDeviceListener(DeviceListener* listener) override;

private:
    struct Device {
        ServerSink sink;
        bool present = true;
    };
    struct Capture {
        int device;
        std::unique_ptr<GWeakRef> element;
    };
    using Events = std::vector<std::pair<int, bool>>;  // device, lost

    // The server's source behind a line; empty when there is no such line.
    std::string LineSource(int device, int line) const;
    std::string RecordedSource(int device) const;
    void OnServerChanged();
    void Post(Events events);
    void Retarget(int device, const std::string& source);

    std::shared_ptr<PulseServer> m_server;
    std::shared_ptr<DeviceListeners> m_listeners = std::make_shared<DeviceListeners>();

    mutable std::mutex m_mutex;
    std::vector<Device> m_devices;
    std::vector<ServerSource> m_inputs;
    std::vector<Capture> m_captures;
};

}  // namespace audio
