// FreeType faces at one pixel size each, found through fontconfig, with
// their rendered glyphs kept for the life of the program: a dialog's labels
// are drawn again and again in the same few fonts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/Gdi.h"

namespace win::gdi {

struct Glyph {
    int width = 0;  // coverage bitmap size
    int rows = 0;
    int left = 0;  // from the pen position to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top row
    int advance = 0;
    std::vector<unsigned char> coverage;  // 0..255, width * rows
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const Glyph& GlyphFor(char32_t code);
    int Advance(char32_t code) { return GlyphFor(code).advance; }

    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
    int emPixels = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    int underlineOffset = 1;  // rows below the baseline
    int underlineThickness = 1;
    int strikeOffset = 3;  // rows above the baseline

    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Glyph> Render(char32_t code);

    std::unique_ptr<Impl> m_impl;
    std::array<std::unique_ptr<Glyph>, 128> m_ascii;
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_others;
};

// The face for a logical font; never null (falls back to sans-serif, and to
// an empty face when no font at all can be loaded).
FontFace& FaceForLogFont(const LOGFONTA& lf);

// Decodes UTF-8, turning malformed bytes into U+FFFD.
std::u32string DecodeUtf8(const char* text, std::size_t length);

}  // namespace win::gdi
