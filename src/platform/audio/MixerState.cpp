#include "platform/audio/MixerState.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/AtomicFile.h"
#include "platform/system/DebugLog.h"
#include "platform/system/IniDocument.h"

namespace audio {

namespace {

void Log(const std::string& text) { OutputDebugStringA(("audio: " + text + "\n").c_str()); }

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
    if (!(in >> value) || !in.eof() || !(value >= 0.0 && value <= 1.0)) return false;
    *level = value;
    return true;
}

bool ParseFlag(const std::string& text, bool* flag) {
    if (text != "0" && text != "1") return false;
    *flag = text == "1";
    return true;
}

}  // namespace

std::string StateFilePath(const std::string& fileName) {
    std::string folder;
    const char* state = std::getenv("XDG_STATE_HOME");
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

void MixerState::Load() {
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return;  // first run: the defaults
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = sys::IniDocument::Parse(text.str());
    if (!doc) {
        Log("mixer state " + m_path + " is not readable; using the defaults");
        return;
    }
    for (MixerLine& line : m_lines) {
        if (const auto enabled = doc->Value(line.name, "enabled")) {
            if (!ParseFlag(*enabled, &line.enabled)) Log("bad 'enabled' of " + line.name + " in " + m_path);
        }
        if (const auto level = doc->Value(line.name, "level")) {
            if (!ParseLevel(*level, &line.level)) Log("bad 'level' of " + line.name + " in " + m_path);
        }
    }
}

void MixerState::Save() const {
    sys::IniDocument doc = *sys::IniDocument::Parse("# tonecast: the virtual sound card's recording mixer\n");
    for (const MixerLine& line : m_lines) {
        doc.SetValue(line.name, "enabled", line.enabled ? "1" : "0");
        doc.SetValue(line.name, "level", FormatLevel(line.level));
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    if (error) {
        Log("cannot create the folder of " + m_path + ": " + error.message());
        return;
    }
    // A failed write keeps the old file; the change still holds for this run.
    if (!sys::ReplaceFileAtomically(m_path, doc.Text())) Log("mixer state not saved to " + m_path);
}

void MixerState::SetEnabled(std::size_t line, bool enabled) {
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
