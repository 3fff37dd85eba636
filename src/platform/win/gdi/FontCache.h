// The faces of logical fonts at one pixel size each, found through
// fontconfig and kept for the life of the program: their cell metrics (the
// Windows ascent and descent of the face FreeType opens) size every dialog,
// and Pango lays text out in them (ShapedLine.h).
#pragma once

#include <memory>
#include <string>

#include "platform/win/Gdi.h"

using FcConfig = struct _FcConfig;

namespace win::gdi {

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    std::string family;  // as fontconfig and Pango are asked for it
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
    std::unique_ptr<Impl> m_impl;
};

// fontconfig's configuration of the layer's text, shared by its faces and
// Pango's; null when fontconfig has none.
FcConfig* FontConfiguration();

// The face for a logical font; never null (falls back to sans-serif, and to
// an empty face when no font at all can be loaded).
FontFace& FaceForLogFont(const LOGFONTA& lf);

// Decodes the program's text; text that is not UTF-8 (a file name in
// another encoding) decodes as the desktop shows it (system/DisplayedText.h).
std::u32string DecodeUtf8(const char* text, std::size_t length);

}  // namespace win::gdi
