#include "driver/Script.h"

#include <map>
#include <sstream>

#include "platform/system/HomeFolder.h"

namespace {

struct StepShape {
    int words;     // arguments before the TEXT (or all of them)
    bool hasText;  // a last argument that runs to the end of the line
};

const std::map<std::string, StepShape>& StepShapes()
{
    static const std::map<std::string, StepShape> shapes = {
        {"click", {1, false}},         {"type", {1, true}},          {"key", {1, false}},
        {"select", {2, false}},        {"slide", {2, false}},        {"box-ok", {0, false}},
        {"box-wait", {1, false}},      {"wait-text", {1, true}},     {"expect-text", {1, true}},
        {"expect-enabled", {2, false}}, {"expect-visible", {2, false}}, {"expect-caption", {0, true}},
        {"sleep", {1, false}},         {"screenshot", {0, true}},    {"close", {0, false}},
        {"quit-wait", {1, false}},     {"file", {0, true}},          {"file-cancel", {0, false}},
        {"device", {1, false}},
    };
    return shapes;
}

std::string ExpandHome(const std::string& text)
{
    if (!text.empty() && text[0] == '~') {
        std::string home = sys::HomeFolderWithSlash();
        home.pop_back();
        return home + text.substr(1);
    }
    return text;
}

}  // namespace

bool ParseScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error)
{
    std::istringstream input(source);
    std::string line;
    int number = 0;
    while (std::getline(input, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;

        ScriptStep step;
        step.line = number;
        step.text = line.substr(first);
        std::istringstream words(step.text);
        words >> step.verb;
        const auto shape = StepShapes().find(step.verb);
        if (shape == StepShapes().end()) {
            error = "line " + std::to_string(number) + ": unknown step \"" + step.verb + "\"";
            return false;
        }
        for (int i = 0; i < shape->second.words; ++i) {
            std::string word;
            if (!(words >> word)) {
                error = "line " + std::to_string(number) + ": \"" + step.verb + "\" needs more arguments";
                return false;
            }
            step.args.push_back(word);
        }
        if (shape->second.hasText) {
            std::string rest;
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ')
                rest.erase(0, 1);
            step.args.push_back(ExpandHome(rest));
        }
        steps.push_back(step);
    }
    return true;
}
