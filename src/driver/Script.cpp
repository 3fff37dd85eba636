/*
 * Turns script source into a list of steps, one for each line that is neither blank nor a comment.
 * ParseScript looks up a line's first word in kStepShapes, which says how many words must follow
 * and whether a TEXT ends the line; ReadWord fetches the words and ExpandHome finishes the TEXT.
 * The first bad line ends the parse with a message that names its number, and the steps read
 * before it stay in the caller's vector.
 */
#include "driver/Script.h"

#include <iterator>
#include <sstream>

#include "platform/system/HomeFolder.h"

namespace {

struct StepShape {
    const char* name;
    Verb verb;
    int words;     // arguments before the TEXT (or all of them)
    bool hasText;  // a last argument that runs to the end of the line
};

// The row order must equal the order of Verb, so a new verb needs its row at the same position;
// the static_assert below stops the build otherwise.
constexpr StepShape kStepShapes[] = {
    {"click", Verb::Click, 1, false},
    {"rclick", Verb::RightClick, 1, false},
    {"rclick-window", Verb::RightClickWindow, 1, false},
    {"type", Verb::Type, 1, true},
    {"key", Verb::Key, 1, false},
    {"select", Verb::Select, 2, false},
    {"slide", Verb::Slide, 2, false},
    {"hover", Verb::Hover, 1, false},
    {"menu", Verb::Menu, 0, true},
    {"box-ok", Verb::BoxOk, 0, false},
    {"box-wait", Verb::BoxWait, 1, false},
    {"wait-text", Verb::WaitText, 1, true},
    {"wait-tip", Verb::WaitTip, 0, true},
    {"expect-text", Verb::ExpectText, 1, true},
    {"expect-enabled", Verb::ExpectEnabled, 2, false},
    {"expect-visible", Verb::ExpectVisible, 2, false},
    {"expect-window", Verb::ExpectWindow, 2, false},
    {"expect-caption", Verb::ExpectCaption, 0, true},
    {"sleep", Verb::Sleep, 1, false},
    {"screenshot", Verb::Screenshot, 0, true},
    {"screenshot-window", Verb::ScreenshotWindow, 1, true},
    {"close", Verb::Close, 0, false},
    {"quit-wait", Verb::QuitWait, 1, false},
    {"file", Verb::File, 0, true},
    {"file-cancel", Verb::FileCancel, 0, false},
    {"drop", Verb::Drop, 0, true},
    {"device", Verb::Device, 1, false},
};

constexpr bool EveryVerbOnceInOrder() {
    // Comparing the sizes first keeps the loop's index inside the table.
    if (std::size(kStepShapes) != kVerbCount) return false;
    for (std::size_t i = 0; i < kVerbCount; ++i) {
        if (kStepShapes[i].verb != static_cast<Verb>(i)) return false;
    }
    return true;
}
static_assert(EveryVerbOnceInOrder(), "the step table must name every Verb once, in the enum's order");

const StepShape* FindShape(const std::string& name) {
    for (const StepShape& shape : kStepShapes) {
        if (name == shape.name) return &shape;
    }
    return nullptr;
}

std::string ExpandHome(const std::string& text) {
    if (!text.empty() && text[0] == '~') {
        // The home folder comes with a trailing slash, which is dropped because the text after '~'
        // brings its own: "/home/u/" and "~/a.txt" give "/home/u/a.txt".
        std::string home = sys::HomeFolderWithSlash();
        home.pop_back();
        return home + text.substr(1);
    }
    return text;
}

enum class WordResult { Read, Missing, OpenQuote };

// The next word, or the text between a pair of double quotes, so that a
// window caption with blanks can stand before further arguments.
WordResult ReadWord(std::istringstream& words, std::string& word) {
    words >> std::ws;
    // At the end of the line peek finds no quote and the read fails, which is reported as Missing.
    if (words.peek() != '"') return (words >> word) ? WordResult::Read : WordResult::Missing;
    words.get();
    // Reaching the end of the stream means that no closing quote was found, since getline stops at
    // the quote without setting eof. An empty pair of quotes therefore counts as a word that was
    // read, with no characters.
    if (!std::getline(words, word, '"') || words.eof()) return WordResult::OpenQuote;
    return WordResult::Read;
}

}  // namespace

bool ParseScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream input(source);
    std::string line;
    int number = 0;
    while (std::getline(input, line)) {
        ++number;
        // Scripts with Windows line ends leave a '\r' here, which would otherwise become part of
        // the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;

        ScriptStep step;
        step.line = number;
        step.text = line.substr(first);
        std::istringstream words(step.text);
        std::string verb;
        words >> verb;
        const StepShape* shape = FindShape(verb);
        if (shape == nullptr) {
            error = "line " + std::to_string(number) + ": unknown step \"" + verb + "\"";
            return false;
        }
        step.verb = shape->verb;
        for (int i = 0; i < shape->words; ++i) {
            std::string word;
            const WordResult read = ReadWord(words, word);
            if (read != WordResult::Read) {
                error = "line " + std::to_string(number) + ": \"" + verb + "\" " +
                        (read == WordResult::OpenQuote ? "has a quote that is not closed" : "needs more arguments");
                return false;
            }
            step.args.push_back(word);
        }
        if (shape->hasText) {
            std::string rest;
            std::getline(words, rest);
            // Just the one blank that separates the TEXT from the word before it is removed;
            // further blanks belong to the TEXT. A line without a TEXT still gets an empty last
            // argument, so handlers can index it.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            step.args.push_back(ExpandHome(rest));
        }
        steps.push_back(step);
    }
    return true;
}
