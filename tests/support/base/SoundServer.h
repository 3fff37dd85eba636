// A private sound server for the tests that need a real one: PulseAudio, or
// PipeWire with WirePlumber and its Pulse interface on a D-Bus session bus
// of its own. Either has its own runtime folder and home, the Pulse
// protocol on a socket in that folder and one null sink, and is stopped by
// its process ids when the object goes. Nothing else reaches it: only a
// process that is given Address() (PULSE_SERVER) talks to it. With TONECAST_TEST_SOUND_SERVER set
// (a PULSE_SERVER address, such as a PipeWire's Pulse interface started by
// hand), that server is used instead: the null sink is loaded into it and
// unloaded again, and the server itself is left running.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/base/ScratchFolder.h"

enum class ServerKind { PulseAudio, PipeWire };

class SoundServer {
public:
    static constexpr const char* kNullSink = "tonecast_null";
    static constexpr const char* kNullSinkDescription = "Null Output";

    // TONECAST_TEST_SERVER: "pipewire", else PulseAudio.
    static ServerKind KindFromEnvironment();
    static const char* Name(ServerKind kind) { return kind == ServerKind::PipeWire ? "PipeWire" : "PulseAudio"; }

    // Starts the server and waits (bounded) until it answers with its null
    // sink in place; Running() says whether it did.
    explicit SoundServer(ServerKind kind = KindFromEnvironment());
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return !m_pids.empty() || m_externalModule >= 0; }
    ServerKind Kind() const { return m_kind; }
    // "unix:/path/native", what PULSE_SERVER takes.
    std::string Address() const;
    void Stop();
    // Every process of the server stopped (SIGSTOP) or let go on (SIGCONT),
    // as a server that hangs would be.
    void Freeze(bool frozen) const;

    // pactl against this server: its standard output, and whether it exited 0.
    bool Pactl(const std::vector<std::string>& arguments, std::string* output = nullptr) const;
    // Loads a null sink; the module's index, or -1.
    int LoadNullSink(const std::string& name, const std::string& description) const;
    // Loads a silent input source (a microphone, as the server lists it);
    // the module's index, or -1.
    int LoadInputSource(const std::string& name, const std::string& description) const;
    bool UnloadModule(int module) const;
    // The module of the null sink that starts with the server.
    int NullSinkModule() const;
    // The server's own record of a source: "Mute: yes" and the volume in
    // dB as pactl prints them (first channel).
    bool SourceMuted(const std::string& source) const;
    double SourceVolumeDb(const std::string& source) const;

    // The server's log, for a failure message.
    std::string Log() const;

private:
    void StartPulseAudio();
    void StartPipeWire();
    // Forks `argv` with `env` as its whole environment, told to end with
    // this process; its output goes to the log. -1 when it cannot start.
    pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env);
    // True once `ready` holds, false when a process ended or 10 s passed.
    bool WaitUntil(bool (SoundServer::*ready)() const);
    bool Answers() const;
    bool PipeWireReady() const;
    bool BusListens() const;
    bool PipeWireListens() const;

    ServerKind m_kind;
    ScratchFolder m_folder{"tonecast-sound"};
    std::vector<pid_t> m_pids;  // in the order they started
    std::string m_external;
    int m_externalModule = -1;
};
