// Our own reader of Standard MIDI Files: validation with clear errors, the
// tempo map and the musical length, and a clean byte image for the
// sequencer. No GStreamer, no FluidSynth here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/midi/RenderFormat.h"
#include "platform/media/midi/SmfPresets.h"

namespace midi {

struct SmfInfo {
    int format = 0;      // as the header says: 0, 1 or 2
    int trackCount = 0;  // MTrk chunks read
    int division = 0;    // the header's raw time division (negative: SMPTE)
    // The end of the longest track (its end-of-track event, tempo map applied);
    // format 2 plays its tracks one after another, so there it is their sum.
    int64_t length = 0;
    // The time of the last note-on or note-off, in the same units; 0 with no notes.
    int64_t lastNoteTime = 0;
    // MThd + MTrk only: RIFF unwrapped, foreign chunks dropped, every channel
    // message with its status byte, system messages that have no place in a
    // file dropped, SMPTE time turned into ticks per quarter, format 2 laid out
    // as one track. This is what the sequencer plays.
    std::vector<uint8_t> image;
    // Every sound the music selects, for the renderer to load before it plays.
    std::vector<PresetSelection> presets;
};

struct SmfError {
    enum class Kind {
        None,
        Unreadable,  // the file could not be opened or read
        NotMidi,     // no MThd (and no RIFF RMID holding one)
        BadHeader,   // MThd present but its fields make no sense
        Truncated,   // a chunk or an event runs past the end of the data
        BadEvent,    // an event the reader cannot make sense of
        TooLarge,    // more bytes than any MIDI file (kMaxFileBytes); nothing was read
        TooLong,     // its music lasts longer than a WAV file can hold (kMaxLength)
    };
    Kind kind = Kind::None;
    std::string text;  // for people: "truncated track 2", "not a MIDI file"
};

// Reads and validates a MIDI file (.mid, .midi, .rmi or any file whose bytes
// say MIDI). On failure the error is filled, logged, and info is untouched.
bool ReadSmf(const std::string& path, SmfInfo& info, SmfError& error);
bool ParseSmf(const std::vector<uint8_t>& bytes, SmfInfo& info, SmfError& error);

// How many files ReadSmf has opened in this process.
long SmfFileReads();

// True when the file starts with MThd or is a RIFF RMID file; reads 12 bytes.
bool LooksLikeMidi(const std::string& path);

}  // namespace midi
