/*
 * Joins two cards into one by renumbering: device 0 is the built-in card's, device n is the server
 * card's n - 1. The line and name calls find the card and local index through Owner and pass the
 * call on, so an index that is too high is judged by the card that receives it. Device events
 * travel the other way, through two forwarders that add the offset again before m_listeners hands
 * them out. Playback falls back to the built-in card when the server gives no sink.
 */
#include "platform/audio/server/CompositeSoundCard.h"

#include "platform/audio/server/ServerSoundCard.h"

namespace audio {

CompositeSoundCard::CompositeSoundCard(SoundCard& builtIn, std::unique_ptr<ServerSoundCard> server)
    : m_builtIn(builtIn), m_server(std::move(server)) {
    // The forwarders and the listener list they refer to are members, so they are fully
    // constructed before either card can call them.
    m_builtIn.AddDeviceListener(&m_fromBuiltIn);
    m_server->AddDeviceListener(&m_fromServer);
}

CompositeSoundCard::~CompositeSoundCard() {
    // The cards do not own their listeners, and the forwarders die with this object while the
    // built-in card lives on. m_server, too, is destroyed after m_fromServer, so it must let go
    // here.
    m_builtIn.RemoveDeviceListener(&m_fromBuiltIn);
    m_server->RemoveDeviceListener(&m_fromServer);
}

SoundCard* CompositeSoundCard::Owner(int device, int& local) const {
    if (device < 0) return nullptr;
    if (device == 0) {
        local = 0;
        return &m_builtIn;
    }
    // Device 3, for example, is the server's device 2. For a negative device, local keeps the
    // value the caller gave it.
    local = device - 1;
    return m_server.get();
}

int CompositeSoundCard::CaptureDeviceCount() const { return 1 + m_server->CaptureDeviceCount(); }

std::string CompositeSoundCard::DeviceName(int device) const {
    int local = 0;
    SoundCard* card = Owner(device, local);
    return card ? card->DeviceName(local) : "";
}

bool CompositeSoundCard::IsPresent(int device) const {
    int local = 0;
    SoundCard* card = Owner(device, local);
    return card && card->IsPresent(local);
}

int CompositeSoundCard::LineCount(int device) const {
    int local = 0;
    SoundCard* card = Owner(device, local);
    return card ? card->LineCount(local) : 0;
}

std::string CompositeSoundCard::LineName(int device, int line) const {
    int local = 0;
    SoundCard* card = Owner(device, local);
    return card ? card->LineName(local, line) : "";
}

HRESULT CompositeSoundCard::GetLineEnabled(int device, int line, bool* enabled) const {
    int local = 0;
    SoundCard* card = Owner(device, local);
    // Tested before the owner, so a null pointer gives E_POINTER even for a negative device, the
    // same precedence as in the built-in card.
    if (!enabled) return E_POINTER;
    return card ? card->GetLineEnabled(local, line, enabled) : E_INVALIDARG;
}

HRESULT CompositeSoundCard::SetLineEnabled(int device, int line, bool enabled) {
    int local = 0;
    SoundCard* card = Owner(device, local);
    return card ? card->SetLineEnabled(local, line, enabled) : E_INVALIDARG;
}

HRESULT CompositeSoundCard::GetLineLevel(int device, int line, double* level) const {
    int local = 0;
    SoundCard* card = Owner(device, local);
    if (!level) return E_POINTER;
    return card ? card->GetLineLevel(local, line, level) : E_INVALIDARG;
}

HRESULT CompositeSoundCard::SetLineLevel(int device, int line, double level) {
    int local = 0;
    SoundCard* card = Owner(device, local);
    return card ? card->SetLineLevel(local, line, level) : E_INVALIDARG;
}

GstElement* CompositeSoundCard::CreateCaptureSource(int device) {
    int local = 0;
    SoundCard* card = Owner(device, local);
    GstElement* source = card ? card->CreateCaptureSource(local) : nullptr;
    // Only a source that was really made on the built-in card rests the server's card; a failed
    // attempt leaves it alone.
    if (source && device == 0) m_server->Rest();
    return source;
}

void CompositeSoundCard::EndCapture(GstElement* source) {
    // Each card ignores the other's sources.
    m_builtIn.EndCapture(source);
    m_server->EndCapture(source);
}

GstElement* CompositeSoundCard::CreatePlaybackSink(int device) {
    // Zero and negative indices skip the server and go straight to the built-in card.
    if (device > 0) {
        if (GstElement* sink = m_server->CreatePlaybackSink(device - 1)) return sink;
    }
    // The built-in card also takes what a vanished card would have played.
    return m_builtIn.CreatePlaybackSink(0);
}

bool CompositeSoundCard::CanPlayInto(int device) const {
    // Device 0 needs no presence check, because the built-in card makes sinks even while it is
    // unplugged.
    return device == 0 || (device > 0 && m_server->IsPresent(device - 1));
}

void CompositeSoundCard::AddDeviceListener(DeviceListener* listener) { m_listeners.Add(listener); }

void CompositeSoundCard::RemoveDeviceListener(DeviceListener* listener) { m_listeners.Remove(listener); }

}  // namespace audio
