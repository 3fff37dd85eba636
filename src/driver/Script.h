// A driver script: one user step per line, blank lines and lines starting
// with '#' ignored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The steps a script can take, in the order of the step table (Script.cpp)
// and of the driver's handlers, which both check it when they are compiled.
enum class Verb {
    Click,
    RightClick,
    RightClickWindow,
    Type,
    Key,
    Select,
    Slide,
    Hover,
    Menu,
    BoxOk,
    BoxWait,
    WaitText,
    WaitTip,
    ExpectText,
    ExpectEnabled,
    ExpectVisible,
    ExpectWindow,
    ExpectCaption,
    Sleep,
    Screenshot,
    ScreenshotWindow,
    Close,
    QuitWait,
    File,
    FileCancel,
    Drop,
    Device,
};
constexpr std::size_t kVerbCount = static_cast<std::size_t>(Verb::Device) + 1;

struct ScriptStep {
    int line = 0;      // 1-based line number in the script
    std::string text;  // the whole line, for messages
    Verb verb = Verb::Click;
    // The words after the verb; TEXT arguments keep their blanks, and a word
    // in double quotes ("Video Window") is one word without its quotes.
    std::vector<std::string> args;
};

// Splits each line into its verb and arguments; the last argument of the
// steps that take a TEXT runs to the end of the line, with a leading '~'
// standing for the home folder. Returns false with a message for a line
// that is not a known step.
bool ParseScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);
