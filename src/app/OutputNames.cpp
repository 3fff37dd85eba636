/*
 * Settles the path each conversion writes to, in two steps: For picks one from --output or the
 * proposed name, and Distinct swaps it for a numbered one if this object has already given it out.
 * Distinct compares paths as plain text, so ForRequest first makes the request's paths absolute.
 * The names given out are remembered in the object, so one object has to serve a whole batch.
 */
#include "app/OutputNames.h"

#include <filesystem>

#include "app/PrintableText.h"
#include "dialog/ConverterDialog.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/HomeFolder.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/ShellFolders.h"
#include "settings/Settings.h"

OutputNames::OutputNames(std::string output, bool outputIsFolder, std::string extension, bool quiet)
    : m_output(std::move(output)),
      m_outputIsFolder(outputIsFolder),
      m_extension(std::move(extension)),
      m_quiet(quiet) {}

OutputNames OutputNames::ForRequest(StartRequest& request) {
    std::error_code error;
    for (std::string& file : request.files) file = std::filesystem::absolute(file, error).string();
    // Both "flac" and "flac24" begin with "flac" and share one extension; the other forms get
    // ".wav".
    const std::string extension = request.format.rfind("flac", 0) == 0 ? ".flac" : ".wav";
    if (request.output.empty()) return OutputNames("", false, extension, request.quiet);
    const bool folder = NamesFolder(request.output);
    request.output = std::filesystem::absolute(request.output, error).string();
    return OutputNames(request.output, folder, extension, request.quiet);
}

std::string OutputNames::ProposedAtStart(const std::string& midiFile) {
    // The company that ConverterApp gives the settings store.
    const sys::SettingsStore settings("Quillmoor", AfxGetAppName());
    char music[MAX_PATH] = {};
    const std::string byDefault = SHGetFolderPathA(nullptr, CSIDL_MYMUSIC, nullptr, SHGFP_TYPE_CURRENT, music) == S_OK
                                      ? std::string(music) + "/"
                                      : sys::HomeFolderWithSlash();
    // The folder and the name are joined as they stand, so a saved folder has to end with its own
    // slash, as the music folder does above.
    const std::string folder = settings.GetString(settings::kSection, settings::kLastOutputFolder, byDefault);
    return folder + static_cast<const char*>(ConverterDialog::ProposedOutputName(midiFile.c_str()));
}

std::string OutputNames::For(const std::string& midiFile, const std::string& proposed) const {
    if (m_output.empty()) {
        // Only a ".wav" at the very end is replaced: "take.wav" becomes "take.flac" for FLAC,
        // while a proposal with another ending is returned unchanged.
        const std::string::size_type dot = proposed.rfind(".wav");
        return dot != std::string::npos && dot + 4 == proposed.size() ? proposed.substr(0, dot) + m_extension
                                                                      : proposed;
    }
    // Each input gets this same file; it is Distinct that keeps several apart.
    if (!m_outputIsFolder) return m_output;
    const std::filesystem::path name = std::filesystem::path(midiFile).filename();
    std::string base = name.string();
    // Only the last extension goes, so "a.b.mid" gives "a.b"; a leading dot is part of the name,
    // so ".mid" stays whole.
    if (const auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.erase(dot);
    return m_output + (m_output.back() == '/' ? "" : "/") + base + m_extension;
}

std::string OutputNames::Distinct(const std::string& midiFile, const std::string& output, std::ostream& err) {
    // Inputs of one name from different folders (a/x.mid, b/x.mid) or of
    // different extensions (x.mid, x.midi) would record over each other.
    std::string chosen = output;
    const std::string::size_type slash = output.find_last_of('/');
    const std::string::size_type dot = output.find_last_of('.');
    // A dot counts only inside the last path component and not as its first character: "/a.b/x"
    // has no extension, and its second name is "/a.b/x-2".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? output.substr(0, dot) : output;
    const std::string extension = hasExtension ? output.substr(dot) : "";
    // Tries numbers until one is free: with x.wav and x-2.wav taken, the result is x-3.wav. Only
    // names of this run count, not files already on disk.
    for (int n = 2; m_used.count(chosen) != 0; ++n) chosen = stem + "-" + std::to_string(n) + extension;
    if (chosen != output && !m_quiet)
        err << "tonecast: " << Printable(midiFile) << ": " << Printable(output)
            << " holds an earlier file of this run; writing " << Printable(chosen) << " instead" << std::endl;
    m_used.insert(chosen);
    return chosen;
}
