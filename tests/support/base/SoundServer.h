// A private PulseAudio server for the tests that need a real sound server:
// its own runtime folder and home, the native protocol on a socket in that
// folder and one null sink, stopped by its process id when the object goes.
// Nothing else reaches it by default: only a process that is given
// Address() (PULSE_SERVER) talks to it. With TONECAST_TEST_SOUND_SERVER set
// (a PULSE_SERVER address, such as a PipeWire's Pulse interface started by
// hand), that server is used instead: the null sink is loaded into it and
// unloaded again, and the server itself is left running.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/base/ScratchFolder.h"

class SoundServer {
public:
    static constexpr const char* kNullSink = "tonecast_null";
    static constexpr const char* kNullSinkDescription = "Null Output";

    // Starts the server and waits (bounded) until it answers; Running()
    // says whether it did.
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return m_pid > 0 || m_externalModule >= 0; }
    // "unix:/path/native", what PULSE_SERVER takes.
    std::string Address() const;
    void Stop();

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
    ScratchFolder m_folder{"tonecast-pulse"};
    pid_t m_pid = -1;
    std::string m_external;
    int m_externalModule = -1;
};
