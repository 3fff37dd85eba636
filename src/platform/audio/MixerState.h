// The recording mixer of one capture device: its lines with their enable
// switches and mix levels, kept in a small file in the user's state folder so
// that they outlast the program, as a real card's mixer settings do.
#pragma once

#include <string>
#include <vector>

namespace sys {
class IniDocument;
}

namespace audio {

// How the card's clock runs while something plays into it: as fast as every
// player delivers (a conversion takes as long as rendering the music), or at
// the pace of real time, as sound hardware does.
enum class CardPace { FreeRunning, RealTime };

struct MixerLine {
    std::string name;
    bool enabled = false;
    double level = 1.0;
};

class MixerState {
public:
    // Starts from `defaults` and overrides them with what `path` holds; a
    // missing file, an unreadable one, or values that do not parse leave the
    // defaults (with a debug line for what could not be read).
    MixerState(std::string path, std::vector<MixerLine> defaults);

    const std::vector<MixerLine>& Lines() const { return m_lines; }

    // `pace` in the file's [Card] group: "free" (the default) or "real-time".
    CardPace Pace() const { return m_pace; }
    // Reads the pace again, so that an edit of the file takes effect without
    // a restart; the lines keep what this run has set.
    CardPace ReloadPace();

    // Both return early when nothing changes; a change is written at once.
    // The level is clamped to 0.0..1.0 by the caller.
    void SetEnabled(std::size_t line, bool enabled);
    void SetLevel(std::size_t line, double level);

private:
    void Load();
    void LoadPace(const sys::IniDocument& doc);
    void Save();

    std::string m_path;
    std::vector<MixerLine> m_lines;
    CardPace m_pace = CardPace::FreeRunning;
};

// $XDG_STATE_HOME/tonecast/<fileName>, XDG_STATE_HOME defaulting to
// ~/.local/state; read from the environment on every call (tests move it).
std::string StateFilePath(const std::string& fileName);

}  // namespace audio
