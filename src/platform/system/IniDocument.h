// The text of an INI file as lines, so that changing one value keeps every
// other key, group, comment and blank line as it was. Group and key names are
// matched without regard to ASCII case, as registry names are; a key keeps the
// spelling it was first written with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

class IniDocument {
public:
    // Null for text that is not an INI file: a NUL or control byte, or a line
    // that is neither a group, a key=value pair, a comment nor blank. A UTF-8
    // byte-order mark at the start (Windows editors write one) is accepted and
    // written back by text().
    static std::optional<IniDocument> Parse(std::string_view text);

    std::optional<std::string> Value(const std::string& group, const std::string& key) const;
    void SetValue(const std::string& group, const std::string& key, const std::string& value);
    std::string Text() const;

    // Names that can be written: a group name on one line without ']', a key
    // without '=', neither empty nor starting or ending with blanks.
    static bool IsValidGroupName(const std::string& name);
    static bool IsValidKeyName(const std::string& name);

private:
    struct Line {
        enum class Kind { Group, Key, Other };
        Kind kind = Kind::Other;
        std::string name;      // the group or the key
        std::string rawValue;  // for keys: the value as stored, escaped
        std::string text;      // the line as read, for lines left alone
    };
    std::vector<Line> m_lines;
    bool m_byteOrderMark = false;
};

// Values are stored on one line: backslashes, control characters and blanks
// at either end are escaped, so that any text reads back as written even
// after an editor trims the line.
std::string EscapeIniValue(const std::string& value);
std::string UnescapeIniValue(std::string_view stored);

}  // namespace sys
