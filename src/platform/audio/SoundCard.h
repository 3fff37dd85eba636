// The sound card as the media layer sees it: capture devices with their
// input lines (each with an enable switch and a mix level, as a recording
// mixer has), a live capture source per device, and the sink that programs
// play into. One backend per run: the built-in virtual card alone, or the
// built-in card followed by the sound server's cards (PulseAudio/PipeWire);
// both implement this interface.
#pragma once

#include <string>

#include "platform/system/HResult.h"

// GStreamer's element type, named without its headers: the program above the
// layer never includes them.
typedef struct _GstElement GstElement;

namespace audio {

// The one stream format of the card: what a loop-back line offers by default.
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;        // S16LE interleaved
constexpr int kFramesPerPeriod = kSampleRate / 100;  // 10 ms

// Told when a capture device disappears or comes back (or, for a server's
// card, first appears). The calls come after the card's state has changed and
// with no card lock held, so a listener may call back into the card or remove
// itself: for the virtual card on the thread that caused the change (the
// caller of Unplug or Replug), for a server's card on the thread that runs
// GLib's default main context (the program's loop).
class DeviceListener {
public:
    virtual ~DeviceListener() = default;
    virtual void OnDeviceLost(int device) = 0;
    virtual void OnDeviceBack(int device) = 0;
};

class SoundCard {
public:
    virtual ~SoundCard() = default;

    // Capture devices, in a stable order. A device that is gone (unplugged)
    // keeps its index and name but is not present.
    virtual int CaptureDeviceCount() const = 0;
    virtual std::string DeviceName(int device) const = 0;  // empty when out of range
    virtual bool IsPresent(int device) const = 0;

    // The device's input lines, as its recording mixer lists them. Setters
    // clamp the level to 0.0..1.0 and keep the change across runs. Out-of-range
    // indices give E_INVALIDARG, null out-pointers E_POINTER, a level that is
    // not a number E_INVALIDARG.
    virtual int LineCount(int device) const = 0;
    virtual std::string LineName(int device, int line) const = 0;  // empty when out of range
    virtual HRESULT GetLineEnabled(int device, int line, bool* enabled) const = 0;
    virtual HRESULT SetLineEnabled(int device, int line, bool enabled) = 0;
    virtual HRESULT GetLineLevel(int device, int line, double* level) const = 0;
    virtual HRESULT SetLineLevel(int device, int line, double level) = 0;

    // A new live source (floating reference) recording the device's enabled
    // lines mixed at their levels: audio/x-raw S16LE interleaved, 2 channels,
    // 44100 Hz, buffers of 10 ms timestamped by the card's clock from the
    // running time at which the source started playing. It produces only
    // while PLAYING, without gaps, silence when nothing plays. Null (with a
    // debug line) for a device that is out of range or not present. When its
    // device goes away the source stops producing for good (no error, no end
    // of stream: the listeners are told, and the graph is torn down above;
    // EndCapture still ends its stream).
    virtual GstElement* CreateCaptureSource(int device) = 0;

    // Ends a capture source's stream after everything it has recorded so far:
    // use this to stop a recording, not an EOS event sent to the pipeline,
    // which can overtake (and lose) the last periods still queued in the
    // source. The source records nothing more until it has left PLAYING and
    // plays again. Sources of other cards and null are ignored.
    virtual void EndCapture(GstElement* source) = 0;

    // A new sink (floating reference) for a player's pipeline, after
    // audioconvert and audioresample, playing into `device` (the built-in
    // card's when that device cannot play): it accepts audio/x-raw S16LE or
    // F32LE, interleaved, 2 channels, 44100 Hz. On a card that keeps real
    // time it is synchronised to the pipeline's clock, and what it renders
    // enters the device's mix in real time (after a fixed latency of a few
    // tens of milliseconds); the built-in card running free takes it as fast
    // as the player renders. Either way the device's "Stereo Mix" records it.
    // F32 samples become S16 as round(f * 32768), clipped: an S16 stream
    // converted to F32 records bit-identically. A sink keeps its device for
    // its life.
    virtual GstElement* CreatePlaybackSink(int device) = 0;

    // Whether a sink for `device` plays into that device (it has an output
    // and is present); the built-in card's device 0 always can.
    virtual bool CanPlayInto(int device) const { return device == 0; }

    // Listeners are not owned; remove one before it is destroyed.
    virtual void AddDeviceListener(DeviceListener* listener) = 0;
    virtual void RemoveDeviceListener(DeviceListener* listener) = 0;
};

// Opens the backend of this run at the first call (the program's start-up
// makes it, in its order) and gives the same card to every later one: by
// default the built-in card, followed by the sound server's cards when a
// server answers within a few hundred milliseconds; TONECAST_AUDIO=virtual
// keeps to the built-in card; TONECAST_AUDIO=pulse insists on a server
// (without one the process says so on standard error and exits with status
// 1). The card is never destroyed.
SoundCard& OpenSoundCard();

}  // namespace audio
