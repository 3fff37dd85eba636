/*
 * Escapes byte by byte in one pass; bytes from 0x80 up, such as those of UTF-8 letters, are copied
 * unchanged.
 */
#include "app/PrintableText.h"

#include <cstdio>

std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // Where char is signed, such a byte is negative and would pass the test for below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}
