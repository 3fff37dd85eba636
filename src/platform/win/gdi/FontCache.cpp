/*
 * Turns a logical font into a FreeType face with Windows-style metrics, and program bytes into
 * UTF-32. A request passes through the name mapping to a keyed lookup; on a miss fontconfig picks
 * a file, FreeType opens and sizes it, and the finished face is stored. A failed load falls back
 * to sans-serif, then to a face with no FreeType handle behind it. One lazily built object owns
 * the library, the configuration and the faces, so references handed out last until exit. Text
 * decoding is separate and shares none of that state.
 */
#include "platform/win/gdi/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/system/DebugLog.h"
#include "platform/system/DisplayedText.h"
#include "platform/win/gdi/ShapedLine.h"

namespace win::gdi {

struct FontFace::Impl {
    // Stays null in the empty face. Impl does not release it: until a FontFace owns the Impl,
    // whoever opened the face must close it.
    FT_Face face = nullptr;
};

namespace {

std::string MappedFamily(const char* faceName) {
    // The name field holds 32 bytes and may fill them all with no terminator, so the length is
    // capped.
    std::string name(faceName, strnlen(faceName, 32));
    // The Windows dialog faces have no Linux file: they mean "the system's
    // dialog font", which here is fontconfig's sans-serif.
    static const char* const kDialogFaces[] = {"MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif", "Tahoma", "System"};
    if (name.empty()) return "sans-serif";
    for (const char* alias : kDialogFaces)
        if (g_ascii_strcasecmp(name.c_str(), alias) == 0) return "sans-serif";
    return name;
}

struct FontFile {
    std::string path;
    int index = 0;
};

class FontSystem {
public:
    FontSystem() {
        if (FT_Init_FreeType(&m_library) != 0) {
            sys::DebugLog("gdi", "FreeType could not start; text will not be drawn");
            m_library = nullptr;
        }
        // A configuration of our own, released at exit, leaves the desktop
        // toolkit's shared one alone.
        m_config = FcInitLoadConfigAndFonts();
        if (!m_config) sys::DebugLog("gdi", "fontconfig has no configuration; only default faces");
    }
    ~FontSystem() {
        // Faces must go first: FT_Done_FreeType also destroys the faces still open in the library,
        // and ~FontFace would then release them a second time.
        m_faces.clear();
        if (m_library) FT_Done_FreeType(m_library);
        if (m_config) FcConfigDestroy(m_config);
    }

    FcConfig* Config() const { return m_config; }

    FontFace& Face(const LOGFONTA& lf) {
        std::string family = MappedFamily(lf.lfFaceName);
        // Weights collapse to two: 600 and 700 both load bold, 500 loads regular.
        bool bold = lf.lfWeight >= 600;
        bool italic = lf.lfItalic != 0;
        // The key holds the mapped family, so "Tahoma" and "System" at the same height and style
        // share one face. Heights keep their sign, since -13 asks for an em size and 13 for a cell
        // height.
        auto key = std::make_tuple(family, static_cast<int>(lf.lfHeight), bold, italic);
        auto found = m_faces.find(key);
        if (found != m_faces.end()) return *found->second;
        std::unique_ptr<FontFace> made = Load(family, lf.lfHeight, bold, italic);
        // The substitute is stored under the key first asked for, so a family that fails to load
        // is searched for only once.
        if (!made && family != "sans-serif") made = Load("sans-serif", lf.lfHeight, bold, italic);
        if (!made) {
            made = std::make_unique<FontFace>(std::make_unique<FontFace::Impl>());
            made->family = "sans-serif";
        }
        return *m_faces.emplace(key, std::move(made)).first->second;
    }

private:
    // fontconfig answers with its nearest font, not only an exact one, so an unknown family
    // normally still yields a file. Both substitution steps have to come before FcFontMatch. An
    // empty path tells Load that nothing was found.
    FontFile Find(const std::string& family, bool bold, bool italic) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(m_config, pattern, &result);
        FontFile file;
        if (match) {
            FcChar8* path = nullptr;
            // The string belongs to the match, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file.path = reinterpret_cast<const char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return file;
    }

    std::unique_ptr<FontFace> Load(const std::string& family, LONG lfHeight, bool bold, bool italic) {
        if (!m_library) return nullptr;
        FontFile file = Find(family, bold, italic);
        if (file.path.empty()) {
            sys::DebugLogF("gdi", "no font file for \"%s\"", family.c_str());
            return nullptr;
        }
        auto impl = std::make_unique<FontFace::Impl>();
        if (FT_New_Face(m_library, file.path.c_str(), file.index, &impl->face) != 0) {
            sys::DebugLogF("gdi", "FreeType cannot open %s", file.path.c_str());
            return nullptr;
        }
        FT_Face ft = impl->face;
        // A face without scalable outlines can report 0 here, which would break the divisions
        // below.
        double unitsPerEm = ft->units_per_EM ? ft->units_per_EM : 2048;
        // The cell is Windows' one: the OS/2 table's Windows ascent and descent.
        double cellAscent = ft->ascender;
        // FreeType gives the descender as negative below the baseline; the cell wants a positive
        // depth.
        double cellDescent = -ft->descender;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
            cellAscent = os2->usWinAscent;
            cellDescent = os2->usWinDescent;
        }
        double cellUnits = std::max(1.0, cellAscent + cellDescent);
        int em;
        // A negative height is the em size itself; a positive one is a cell height scaled down to
        // an em, and 0 stands for a cell of 13. With 2048 units per em and a cell of 1854 + 434 =
        // 2288 units, height 16 gives 16 * 2048 / 2288 = 14.3, so em 14.
        if (lfHeight < 0)
            em = -lfHeight;
        else
            em = static_cast<int>(std::lround((lfHeight > 0 ? lfHeight : 13) * unitsPerEm / cellUnits));
        em = std::max(em, 1);
        if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(em)) != 0) {
            sys::DebugLogF("gdi", "%s has no size %d", file.path.c_str(), em);
            FT_Done_Face(ft);
            impl->face = nullptr;
            return nullptr;
        }
        auto face = std::make_unique<FontFace>(std::move(impl));
        double scale = em / unitsPerEm;
        face->family = family;
        face->emPixels = em;
        face->ascent = static_cast<int>(std::lround(cellAscent * scale));
        face->descent = static_cast<int>(std::lround(cellDescent * scale));
        // Ascent and descent are rounded separately and need not add up to the request, so descent
        // takes what ascent leaves: 16 - 13 = 3 in the example above.
        if (lfHeight > 0) {
            // A cell height asked for is the cell height given.
            face->descent = std::max(0, static_cast<int>(lfHeight) - face->ascent);
        }
        face->weight = bold ? FW_BOLD : FW_NORMAL;
        face->italic = italic;
        face->maxCharWidth = static_cast<int>(std::lround(ft->max_advance_width * scale));
        int average = 0;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->xAvgCharWidth > 0)
            average = static_cast<int>(std::lround(os2->xAvgCharWidth * scale));
        // Shaping reads the family, em size, weight and italic flag from the face, so those must
        // be set before this line.
        face->aveCharWidth = average > 0 ? average : ShapeLine(*face, U"x")->Width();
        face->underlineOffset = std::max(1, static_cast<int>(std::lround(-ft->underline_position * scale)));
        face->underlineThickness = std::max(1, static_cast<int>(std::lround(ft->underline_thickness * scale)));
        face->strikeOffset = std::max(1, static_cast<int>(std::lround(em * 0.3)));
        // Pulls the underline up into the cell: with descent 3, offset 3 and thickness 1, the
        // offset becomes 2. It never rises above the first row below the baseline.
        if (face->underlineOffset + face->underlineThickness > face->descent)
            face->underlineOffset = std::max(1, face->descent - face->underlineThickness);
        return face;
    }

    FT_Library m_library = nullptr;
    FcConfig* m_config = nullptr;
    // Held by pointer, so a face keeps its address as the map grows; fonts store that address, and
    // shaped lines are keyed by it.
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<FontFace>> m_faces;
};

// Built on first use. Loading a face may shape text, which calls back here for the configuration;
// that works because loading starts only after the constructor has finished.
FontSystem& Fonts() {
    static FontSystem fonts;
    return fonts;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

FontFace::~FontFace() {
    if (m_impl && m_impl->face) FT_Done_Face(m_impl->face);
}

FontFace& FaceForLogFont(const LOGFONTA& lf) { return Fonts().Face(lf); }

FcConfig* FontConfiguration() { return Fonts().Config(); }

std::u32string DecodeUtf8(const char* text, std::size_t length) {
    // A zero byte inside the given length also fails this check.
    if (!g_utf8_validate(text, static_cast<gssize>(length), nullptr)) {
        const std::string shown = sys::DisplayedText(std::string_view(text, length));
        // Recursing only on valid text keeps this one level deep; otherwise the original bytes are
        // decoded below, with replacement marks for the broken ones.
        if (g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr))
            return DecodeUtf8(shown.data(), shown.size());
    }
    std::u32string out;
    out.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length) {
        unsigned c = p[i];
        // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
        // continuation byte or an impossible lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= length) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
        // so code runs 0x2, 0x82, 0x20AC.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned next = p[i + static_cast<std::size_t>(k)];
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a valid character that begins right after it is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace win::gdi
