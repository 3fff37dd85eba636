/*
 * Turns null-separated filter strings into descriptions with their pattern lists. Both parsers
 * hand the pattern part to SplitPatterns; the list parser walks from terminator to terminator,
 * while the custom one is given a size and stays within it.
 */
#include "platform/win/dialog/filedialog/FilterList.h"

#include <cstring>
#include <string>
#include <string_view>

namespace win::filedialog {

namespace {

std::vector<std::string> SplitPatterns(std::string_view text) {
    std::vector<std::string> patterns;
    while (!text.empty()) {
        // Without a further ';' find returns npos, which the minimum turns into the whole rest.
        // "*.mid; *.midi" gives "*.mid" and "*.midi".
        const std::size_t end = std::min(text.find(';'), text.size());
        std::string_view piece = text.substr(0, end);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        if (!piece.empty()) patterns.emplace_back(piece);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return patterns;
}

}  // namespace

std::vector<FileDialogFilter> ParseFilterList(const char* list) {
    std::vector<FileDialogFilter> filters;
    if (!list) return filters;
    // An empty description ends the list, so the closing double null stops the walk.
    while (*list) {
        const char* description = list;
        const char* patterns = description + std::strlen(description) + 1;
        if (!*patterns) break;
        filters.push_back({description, SplitPatterns(patterns)});
        list = patterns + std::strlen(patterns) + 1;
    }
    return filters;
}

std::vector<FileDialogFilter> ParseCustomFilter(const char* buffer, DWORD size) {
    if (!buffer || size == 0) return {};
    const std::string_view all(buffer, size);
    const std::size_t descriptionEnd = all.find('\0');
    // A description without a terminator, or with nothing behind it, gives no filter.
    if (descriptionEnd == std::string_view::npos || descriptionEnd + 1 >= all.size()) return {};
    std::string_view rest = all.substr(descriptionEnd + 1);
    // The pattern may lack its terminator; it then runs to the end of the buffer.
    rest = rest.substr(0, std::min(rest.find('\0'), rest.size()));
    std::vector<std::string> patterns = SplitPatterns(rest);
    if (patterns.empty()) return {};
    return {{std::string(all.substr(0, descriptionEnd)), std::move(patterns)}};
}

}  // namespace win::filedialog
