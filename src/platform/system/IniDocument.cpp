/*
 * Splits INI text into lines, each filed as a group, a key or something else, and joins them
 * again. Parse fills the line list, Value and SetValue walk it while tracking whether the current
 * line lies in the wanted group, and Text writes it out. A key line whose stored text is empty is
 * rebuilt from its name and escaped value, and the rest go out as read, so SetValue marks a change
 * by clearing that text. Output lines end in a bare newline, whatever ended them before.
 */
#include "platform/system/IniDocument.h"

#include <glib.h>

namespace sys {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return g_ascii_strcasecmp(a.c_str(), b.c_str()) == 0; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Tab passes because it is legal layout around names and values; bytes from 0x80 up pass too, so
// UTF-8 text is accepted.
bool IsControlByte(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Spaces are escaped only at the ends, where Parse would trim them: " a b" is stored as "\sa b". A
// tab is escaped wherever it stands, and a byte such as 0x01 becomes "\x01".
std::string EscapeIniValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case ' ':
            out += i == 0 || i + 1 == value.size() ? "\\s" : " ";
            break;
        default:
            if (IsControlByte(c)) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string UnescapeIniValue(std::string_view stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c != '\\' || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        const char e = stored[++i];
        switch (e) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 's':
            out += ' ';
            break;
        case 'x':
            // Here i stands on the 'x', so two more characters must exist. "\x41" gives 'A', while
            // "\x4" falls through and stays as written.
            if (i + 2 < stored.size() && HexDigit(stored[i + 1]) >= 0 && HexDigit(stored[i + 2]) >= 0) {
                out += static_cast<char>(HexDigit(stored[i + 1]) * 16 + HexDigit(stored[i + 2]));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            // An escape we never write (a hand edit): kept as it stands.
            out += '\\';
            out += e;
        }
    }
    return out;
}

// SetValue writes names unescaped and does not check them, so a name has to pass here first; a
// line break inside one would split the line.
bool IniDocument::IsValidGroupName(const std::string& name) {
    if (name.empty() || Trimmed(name).size() != name.size()) return false;
    for (unsigned char c : name)
        if (c == ']' || IsControlByte(c)) return false;
    return true;
}

bool IniDocument::IsValidKeyName(const std::string& name) {
    if (name.empty() || Trimmed(name).size() != name.size()) return false;
    // At the start of a line these would make Parse read the key as a group or a comment.
    if (name[0] == '[' || name[0] == '#' || name[0] == ';') return false;
    for (unsigned char c : name)
        if (c == '=' || IsControlByte(c)) return false;
    return true;
}

std::optional<IniDocument> IniDocument::Parse(std::string_view text) {
    IniDocument document;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        document.m_byteOrderMark = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // The carriage return of a CRLF ending goes before the control-byte check; one elsewhere
        // in the line makes Parse refuse the whole text.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        for (unsigned char c : raw)
            if (IsControlByte(c)) return std::nullopt;

        Line line;
        line.text = std::string(raw);
        const std::string_view content = Trimmed(raw);
        if (content.empty() || content.front() == '#' || content.front() == ';') {
            line.kind = Line::Kind::Other;
        } else if (content.front() == '[') {
            // A lone "[" fails here too, so the content has at least two characters and the size -
            // 2 below cannot wrap.
            if (content.back() != ']') return std::nullopt;
            line.kind = Line::Kind::Group;
            line.name = std::string(content.substr(1, content.size() - 2));
        } else {
            // The first '=' splits the line: "a = b=c" gives key "a" and value "b=c".
            const std::size_t equals = content.find('=');
            if (equals == std::string_view::npos) return std::nullopt;
            line.kind = Line::Kind::Key;
            line.name = std::string(Trimmed(content.substr(0, equals)));
            if (line.name.empty()) return std::nullopt;
            // Blanks after '=' belong to the layout; a value's own leading
            // blank is stored escaped.
            std::string_view value = content.substr(equals + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            line.rawValue = std::string(value);
        }
        document.m_lines.push_back(std::move(line));
    }
    return document;
}

// The first matching key wins, even when the group's header appears more than once; keys above the
// first header are not found. No result means the key is absent, while an empty string means it
// has no value.
std::optional<std::string> IniDocument::Value(const std::string& group, const std::string& key) const {
    bool inGroup = false;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Group)
            inGroup = SameName(line.name, group);
        else if (inGroup && line.kind == Line::Kind::Key && SameName(line.name, key))
            return UnescapeIniValue(line.rawValue);
    }
    return std::nullopt;
}

void IniDocument::SetValue(const std::string& group, const std::string& key, const std::string& value) {
    Line keyLine;
    keyLine.kind = Line::Kind::Key;
    keyLine.name = key;
    keyLine.rawValue = EscapeIniValue(value);

    bool inGroup = false;
    // Where a new key would go. With the lines "[A]", "x=1", "" and "[B]", adding y to A sets this
    // to 1 at the header and 2 at x, so y lands before the blank line.
    std::optional<std::size_t> insertAt;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        if (line.kind == Line::Kind::Group) {
            inGroup = SameName(line.name, group);
            if (inGroup && !insertAt) insertAt = i + 1;
            continue;
        }
        if (!inGroup || line.kind != Line::Kind::Key) continue;
        if (SameName(line.name, key)) {
            line.rawValue = keyLine.rawValue;
            line.text.clear();
            return;
        }
        // New keys go after the group's last key, before any comment or
        // blank line that leads into the next group.
        if (insertAt && *insertAt <= i) insertAt = i + 1;
    }
    if (insertAt) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), std::move(keyLine));
        return;
    }
    // A group that does not exist yet goes at the end, set off by a blank line unless the document
    // is empty or already ends in one.
    if (!m_lines.empty()) {
        const Line& last = m_lines.back();
        if (last.kind != Line::Kind::Other || !Trimmed(last.text).empty()) m_lines.push_back(Line{});
    }
    Line groupLine;
    groupLine.kind = Line::Kind::Group;
    groupLine.name = group;
    groupLine.text = "[" + group + "]";
    m_lines.push_back(std::move(groupLine));
    m_lines.push_back(std::move(keyLine));
}

std::string IniDocument::Text() const {
    std::string out(m_byteOrderMark ? kByteOrderMark : std::string_view());
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Key && line.text.empty())
            out += line.name + "=" + line.rawValue;
        else
            out += line.text;
        out += '\n';
    }
    return out;
}

}  // namespace sys
