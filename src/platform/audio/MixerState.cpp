/*
 * Loads and saves the enable switch, level and pace of a recording mixer as an INI document. The
 * constructor lays the file's values over the defaults line by line, so one bad value costs only
 * itself. A setter that changes something writes the whole state at once through Save, which reads
 * the file again first and edits that text. Failures to read or write end in a debug line and
 * leave the values in memory usable. No lock guards the members, so calls from several threads
 * need one outside.
 */
#include "platform/audio/MixerState.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "platform/system/AtomicFile.h"
#include "platform/system/DebugLog.h"
#include "platform/system/IniDocument.h"
#include "platform/system/RegularFile.h"

namespace audio {

namespace {

// The classic locale keeps the decimal point a point whatever the global locale is, matching
// ParseLevel. With 17 digits, 0.1 is written as 0.10000000000000001 and 1.0 as 1.
std::string FormatLevel(double level) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(17);  // enough digits to read back the same double
    out << level;
    return out.str();
}

bool ParseLevel(const std::string& text, double* level) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    // The eof test refuses trailing text, so "0.5x" fails though 0.5 was read. The range test is
    // written as a negation so that a NaN would fail it too.
    if (!(in >> value) || !in.eof() || !(value >= 0.0 && value <= 1.0)) return false;
    *level = value;
    return true;
}

constexpr const char* kCardGroup = "Card";

bool ParsePace(const std::string& text, CardPace* pace) {
    if (text == "free")
        *pace = CardPace::FreeRunning;
    else if (text == "real-time")
        *pace = CardPace::RealTime;
    else
        return false;
    return true;
}

// Only the exact texts "0" and "1" count. On anything else the target is not touched, which is how
// Load keeps the default.
bool ParseFlag(const std::string& text, bool* flag) {
    if (text != "0" && text != "1") return false;
    *flag = text == "1";
    return true;
}

// An empty result covers a missing, unreadable or unparsable file alike; only the missing one
// passes without a debug line.
std::optional<sys::IniDocument> ReadState(const std::string& path) {
    std::string text;
    std::string why;
    // A FIFO or device put at the path is refused without waiting on it.
    const sys::ReadOutcome outcome = sys::ReadRegularFile(path, text, why);
    if (outcome == sys::ReadOutcome::Missing) return std::nullopt;  // first run: the defaults
    if (outcome != sys::ReadOutcome::Read) {
        sys::DebugLog("audio", "mixer state " + path + " cannot be read (" + why + "); using the defaults");
        return std::nullopt;
    }
    auto doc = sys::IniDocument::Parse(text);
    if (!doc) sys::DebugLog("audio", "mixer state " + path + " is not readable; using the defaults");
    return doc;
}

}  // namespace

std::string StateFilePath(const std::string& fileName) {
    std::string folder;
    const char* state = std::getenv("XDG_STATE_HOME");
    // A variable set to nothing counts as unset. With XDG_STATE_HOME=/tmp/s, the file name "m.ini"
    // gives /tmp/s/tonecast/m.ini.
    if (state && *state) {
        folder = state;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/state";
    }
    return folder + "/tonecast/" + fileName;
}

MixerState::MixerState(std::string path, std::vector<MixerLine> defaults)
    : m_path(std::move(path)), m_lines(std::move(defaults)) {
    Load();
}

void MixerState::LoadPace(const sys::IniDocument& doc) {
    m_pace = CardPace::FreeRunning;
    if (const auto pace = doc.Value(kCardGroup, "pace")) {
        if (!ParsePace(*pace, &m_pace))
            sys::DebugLog("audio", "bad 'pace' in " + m_path + " (free or real-time); running free");
    }
}

CardPace MixerState::ReloadPace() {
    // Reset before reading, so a file deleted since the last read gives free running and not the
    // earlier pace.
    m_pace = CardPace::FreeRunning;
    if (const auto doc = ReadState(m_path)) LoadPace(*doc);
    return m_pace;
}

void MixerState::Load() {
    const auto doc = ReadState(m_path);
    if (!doc) return;
    LoadPace(*doc);
    for (MixerLine& line : m_lines) {
        if (const auto enabled = doc->Value(line.name, "enabled")) {
            if (!ParseFlag(*enabled, &line.enabled))
                sys::DebugLog("audio", "bad 'enabled' of " + line.name + " in " + m_path);
        }
        if (const auto level = doc->Value(line.name, "level")) {
            if (!ParseLevel(*level, &line.level))
                sys::DebugLog("audio", "bad 'level' of " + line.name + " in " + m_path);
        }
    }
}

void MixerState::Save() {
    // The file is edited, not rewritten: comments, keys and groups of the
    // user's stay, and the pace is the file's own (an edit made while the
    // program runs stays). A file that cannot be read is kept aside first.
    ReloadPace();
    std::string text;
    std::string why;
    const sys::ReadOutcome outcome = sys::ReadRegularFile(m_path, text, why);
    std::optional<sys::IniDocument> doc;
    if (outcome == sys::ReadOutcome::Read) doc = sys::IniDocument::Parse(text);
    // A missing file has nothing to keep. One that is there but gave no document must be moved
    // aside first, or the write below would replace the user's text; if that fails, nothing is
    // written.
    if (outcome != sys::ReadOutcome::Missing && !doc && !sys::KeepAsideAsCorrupt(m_path)) {
        sys::DebugLog("audio", "mixer state not saved: " + m_path + " cannot be kept aside");
        return;
    }
    if (!doc) doc = sys::IniDocument::Parse("# tonecast: the virtual sound card's recording mixer\n");
    // Written only when the key is absent. A pace the user misspelt therefore stays in the file as
    // typed.
    if (!doc->Value(kCardGroup, "pace")) doc->SetValue(kCardGroup, "pace", "free");
    for (const MixerLine& line : m_lines) {
        doc->SetValue(line.name, "enabled", line.enabled ? "1" : "0");
        doc->SetValue(line.name, "level", FormatLevel(line.level));
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    if (error) {
        sys::DebugLog("audio", "cannot create the folder of " + m_path + ": " + error.message());
        return;
    }
    // A failed write keeps the old file; the change still holds for this run.
    if (!sys::ReplaceFileAtomically(m_path, doc->Text())) sys::DebugLog("audio", "mixer state not saved to " + m_path);
}

void MixerState::SetEnabled(std::size_t line, bool enabled) {
    // `at` throws std::out_of_range for a bad index before anything changes, which is why the
    // plain index below needs no check.
    if (m_lines.at(line).enabled == enabled) return;
    m_lines[line].enabled = enabled;
    Save();
}

void MixerState::SetLevel(std::size_t line, double level) {
    if (m_lines.at(line).level == level) return;
    m_lines[line].level = level;
    Save();
}

}  // namespace audio
