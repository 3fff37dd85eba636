// A driver script: one user step per line, blank lines and lines starting
// with '#' ignored.
#pragma once

#include <string>
#include <vector>

struct ScriptStep {
    int line = 0;          // 1-based line number in the script
    std::string text;      // the whole line, for messages
    std::string verb;      // "click", "type", "key", ...
    std::vector<std::string> args;  // the words after the verb; TEXT arguments keep their blanks
};

// Splits each line into its verb and arguments; the last argument of the
// steps that take a TEXT runs to the end of the line, with a leading '~'
// standing for the home folder. Returns false with a message for a line
// that is not a known step.
bool ParseScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);
