#include "platform/win/gdi/ShapedLine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <utility>

namespace win::gdi {
namespace {

// One glyph drawn in black, premultiplied ARGB, its box placed from the
// glyph's origin on the baseline.
struct GlyphPicture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

std::unique_ptr<GlyphPicture> DrawGlyph(PangoFont* font, PangoGlyph glyph) {
    auto picture = std::make_unique<GlyphPicture>();
    PangoRectangle ink;
    pango_font_get_glyph_extents(font, glyph, &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0) return picture;
    // The box is the outline's own; hinting moves its edges by up to a
    // pixel, so the picture leaves room around it.
    constexpr int kMargin = 2;
    picture->left = PANGO_PIXELS_FLOOR(ink.x) - kMargin;
    picture->top = PANGO_PIXELS_FLOOR(ink.y) - kMargin;
    picture->width = PANGO_PIXELS_CEIL(ink.x + ink.width) + kMargin - picture->left;
    picture->height = PANGO_PIXELS_CEIL(ink.y + ink.height) + kMargin - picture->top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture->width, picture->height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, -picture->left, -picture->top);
    PangoGlyphString* one = pango_glyph_string_new();
    pango_glyph_string_set_size(one, 1);
    one->glyphs[0].glyph = glyph;
    one->glyphs[0].geometry = PangoGlyphGeometry{0, 0, 0};
    one->log_clusters[0] = 0;
    pango_cairo_show_glyph_string(cr, font, one);
    pango_glyph_string_free(one);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    picture->pixels.resize(static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
    for (int y = 0; y < picture->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::copy(row, row + picture->width, picture->pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture->width);
    }
    cairo_surface_destroy(surface);
    return picture;
}

// A font map of our own, so that the glyphs come out as GDI's do whatever
// the desktop toolkit set on the shared one: grey anti-aliasing, full
// hinting, whole-pixel metrics.
class TextSystem {
public:
    TextSystem() {
        m_fontMap = pango_cairo_font_map_new();
        // One list of the installed fonts for the faces and for Pango.
        if (FcConfig* config = FontConfiguration()) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap), config);
        m_context = pango_font_map_create_context(m_fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(m_context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(m_context, TRUE);
    }
    ~TextSystem() {
        m_lines.clear();
        m_order.clear();
        for (auto& [key, picture] : m_glyphs) g_object_unref(key.first);
        m_glyphs.clear();
        g_object_unref(m_context);
        g_object_unref(m_fontMap);
    }

    PangoContext* Context() const { return m_context; }

    const GlyphPicture& Glyph(PangoFont* font, PangoGlyph glyph) {
        std::unique_ptr<GlyphPicture>& slot = m_glyphs[std::make_pair(font, glyph)];
        if (!slot) {
            g_object_ref(font);  // the key's font stays the one it names
            slot = DrawGlyph(font, glyph);
        }
        return *slot;
    }

    std::shared_ptr<const ShapedLine> Line(FontFace& face, std::u32string_view text) {
        Key key{&face, std::u32string(text)};
        auto found = m_lines.find(key);
        if (found != m_lines.end()) {
            m_order.splice(m_order.begin(), m_order, found->second.second);
            return found->second.first;
        }
        auto line = std::make_shared<const ShapedLine>(face, text);
        m_order.push_front(key);
        m_lines.emplace(std::move(key), std::make_pair(line, m_order.begin()));
        if (m_lines.size() > kKept) {
            m_lines.erase(m_order.back());
            m_order.pop_back();
        }
        return line;
    }

private:
    // Enough for every label, list entry and message of a few dialogs.
    static constexpr std::size_t kKept = 512;
    using Key = std::pair<const FontFace*, std::u32string>;

    PangoFontMap* m_fontMap = nullptr;
    PangoContext* m_context = nullptr;
    std::list<Key> m_order;  // most recently used first
    std::map<Key, std::pair<std::shared_ptr<const ShapedLine>, std::list<Key>::iterator>> m_lines;
    // As GDI keeps them: each glyph drawn once, for the life of the program.
    std::map<std::pair<PangoFont*, PangoGlyph>, std::unique_ptr<GlyphPicture>> m_glyphs;
};

TextSystem& Text() {
    static TextSystem text;
    return text;
}

void AppendUtf8(std::string& out, char32_t code) {
    char bytes[8] = {};
    const int length = g_unichar_to_utf8(static_cast<gunichar>(code), bytes);
    out.append(bytes, static_cast<std::size_t>(length));
}

PangoFontDescription* DescriptionOf(const FontFace& face) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    pango_font_description_set_absolute_size(description, std::max(1, face.emPixels) * PANGO_SCALE);
    pango_font_description_set_weight(description, face.weight >= FW_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

// A premultiplied pixel of a glyph's picture over a framebuffer pixel.
// The glyph is drawn in black: a pixel with no colour of its own is the
// text's colour at that coverage, blended as every other GDI text pixel is.
DWORD Composite(DWORD dst, std::uint32_t src, DWORD color) {
    const unsigned alpha = src >> 24;
    if ((src & 0xFFFFFF) == 0) return Blend(dst, color, alpha);
    const unsigned inverse = 255 - alpha;
    auto channel = [&](int shift) {
        const unsigned s = (src >> shift) & 0xFF;
        const unsigned d = (dst >> shift) & 0xFF;
        return std::min(255u, s + (d * inverse + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// GDI advances a pen by each glyph's hinted width, whole pixels that fit
// the hinted outlines it draws; HarfBuzz gives the outline's own widths.
// The hinted ones are put in before anything is measured, so that Latin
// text keeps the widths (and a dialog the layout) it had before it was
// shaped. Bitmap faces (colour emoji) keep theirs. The layout has measured
// its line already, so the line's new width is returned.
int UseHintedAdvances(PangoLayout* layout) {
    int width = 0;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    for (GSList* item = line ? line->runs : nullptr; item; item = item->next) {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        PangoFont* font = run->item->analysis.font;
        if (!PANGO_IS_FC_FONT(font)) continue;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        FT_Face face = pango_fc_font_lock_face(PANGO_FC_FONT(font));
        if (face && FT_IS_SCALABLE(face) && !FT_HAS_COLOR(face)) {
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
                if (glyph.geometry.width == 0 || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) ||
                    glyph.glyph == PANGO_GLYPH_EMPTY)
                    continue;
                if (FT_Load_Glyph(face, glyph.glyph, FT_LOAD_DEFAULT) != 0) continue;
                glyph.geometry.width = static_cast<int>((face->glyph->advance.x + 32) >> 6) * PANGO_SCALE;
            }
        }
        if (face) pango_fc_font_unlock_face(PANGO_FC_FONT(font));
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    for (GSList* item = line ? line->runs : nullptr; item; item = item->next)
        width += pango_glyph_string_get_width(static_cast<PangoGlyphItem*>(item->data)->glyphs);
    return width;
}

}  // namespace

struct ShapedLine::Impl {
    PangoLayout* layout = nullptr;
    std::vector<int> byteOffsets;  // of each character, and of the end
    // Where each glyph goes, from the line's left edge and its baseline,
    // found when the line is first drawn.
    struct PlacedGlyph {
        const GlyphPicture* picture;
        int x;
        int y;
    };
    mutable bool placed = false;
    mutable std::vector<PlacedGlyph> glyphs;

    void PlaceGlyphs() const;
};

void ShapedLine::Impl::PlaceGlyphs() const {
    placed = true;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    int pen = 0;
    for (GSList* item = line ? line->runs : nullptr; item; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            if (glyph.glyph != PANGO_GLYPH_EMPTY) {
                const GlyphPicture& picture = Text().Glyph(run->item->analysis.font, glyph.glyph);
                if (!picture.pixels.empty())
                    glyphs.push_back(PlacedGlyph{&picture, PANGO_PIXELS(pen + glyph.geometry.x_offset),
                                                 PANGO_PIXELS(glyph.geometry.y_offset)});
            }
            pen += glyph.geometry.width;
        }
    }
}

ShapedLine::ShapedLine(FontFace& face, std::u32string_view line) : m_impl(std::make_unique<Impl>()) {
    std::string utf8;
    utf8.reserve(line.size());
    for (char32_t c : line) {
        m_impl->byteOffsets.push_back(static_cast<int>(utf8.size()));
        // Line breaks inside one line take no room, as GDI draws them;
        // anything not a character at all shows as the replacement mark.
        if (c == U'\r' || c == U'\n')
            c = U'\u200B';
        else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = U'\uFFFD';
        AppendUtf8(utf8, c);
    }
    m_impl->byteOffsets.push_back(static_cast<int>(utf8.size()));

    PangoLayout* layout = pango_layout_new(Text().Context());
    PangoFontDescription* description = DescriptionOf(face);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // As GDI draws a line: glyph after glyph, neither kerned nor joined
    // into optional ligatures ("fi"); a script's joining forms and required
    // ligatures (Arabic's lam-alef) stay.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    m_impl->layout = layout;
    m_width = PANGO_PIXELS(UseHintedAdvances(layout));
}

ShapedLine::~ShapedLine() {
    if (m_impl->layout) g_object_unref(m_impl->layout);
}

int ShapedLine::LeadingX(std::size_t index) const {
    index = std::min(index, m_impl->byteOffsets.size() - 1);
    PangoRectangle position;
    pango_layout_index_to_pos(m_impl->layout, m_impl->byteOffsets[index], &position);
    return PANGO_PIXELS(position.x);
}

int ShapedLine::TrailingX(std::size_t index) const {
    index = std::min(index, m_impl->byteOffsets.size() - 1);
    PangoRectangle position;
    pango_layout_index_to_pos(m_impl->layout, m_impl->byteOffsets[index], &position);
    return PANGO_PIXELS(position.x + position.width);
}

int ShapedLine::CaretX(std::size_t index) const {
    index = std::min(index, m_impl->byteOffsets.size() - 1);
    PangoRectangle strong;
    pango_layout_get_cursor_pos(m_impl->layout, m_impl->byteOffsets[index], &strong, nullptr);
    return std::clamp(PANGO_PIXELS(strong.x), 0, m_width);
}

std::size_t ShapedLine::IndexAtX(int x) const {
    int byte = 0;
    int trailing = 0;
    pango_layout_xy_to_index(m_impl->layout, x * PANGO_SCALE, 0, &byte, &trailing);
    const std::vector<int>& offsets = m_impl->byteOffsets;
    auto index = static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), byte) - offsets.begin());
    // `trailing` counts the characters of the grapheme x lies past the middle of.
    return std::min(index + static_cast<std::size_t>(std::max(trailing, 0)), offsets.size() - 1);
}

std::vector<int> ShapedLine::CharacterWidths() const {
    const std::size_t count = m_impl->byteOffsets.size() - 1;
    std::vector<int> widths(count, 0);
    int attributeCount = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(m_impl->layout, &attributeCount);
    for (std::size_t i = 0; i < count; ++i) {
        // A mark that joins the character before it has no room of its own.
        if (static_cast<int>(i) < attributeCount && !attributes[i].is_cursor_position) continue;
        widths[i] = std::abs(TrailingX(i) - LeadingX(i));
    }
    return widths;
}

std::vector<ShapedRun> ShapedLine::Runs() const {
    std::vector<ShapedRun> runs;
    PangoLayoutLine* line = pango_layout_get_line_readonly(m_impl->layout, 0);
    for (GSList* item = line ? line->runs : nullptr; item; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        ShapedRun shaped;
        PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
        if (const char* family = pango_font_description_get_family(description)) shaped.family = family;
        pango_font_description_free(description);
        shaped.level = run->item->analysis.level;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
            if (glyph == PANGO_GLYPH_EMPTY) continue;
            if (glyph & PANGO_GLYPH_UNKNOWN_FLAG) ++shaped.missingGlyphs;
            shaped.glyphs.push_back(glyph);
        }
        runs.push_back(std::move(shaped));
    }
    return runs;
}

void ShapedLine::Draw(DeviceContext& dc, int x, int baseline, DWORD color, const RECT& limit) const {
    PixelTarget t = dc.Target();
    if (!t.pixels) return;
    if (!m_impl->placed) m_impl->PlaceGlyphs();
    // Glyph after glyph, as GDI blends them: where two touch, the second
    // blends over the first.
    for (const Impl::PlacedGlyph& placed : m_impl->glyphs) {
        const GlyphPicture& g = *placed.picture;
        const int left = x + placed.x + g.left;
        const int top = baseline + placed.y + g.top;
        const RECT box = IntersectRects(RECT{left, top, left + g.width, top + g.height}, limit);
        if (IsEmptyRect(box)) continue;
        for (const RECT& c : dc.Clip().Rects()) {
            const RECT r = IntersectRects(c, box);
            if (IsEmptyRect(r)) continue;
            dc.MarkDirty(r);
            for (int y = r.top; y < r.bottom; ++y) {
                const std::uint32_t* src = g.pixels.data() + static_cast<std::ptrdiff_t>(y - top) * g.width - left;
                DWORD* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride;
                for (int px = r.left; px < r.right; ++px)
                    if (src[px] >> 24) row[px] = Composite(row[px], src[px], color);
            }
        }
    }
}

std::shared_ptr<const ShapedLine> ShapeLine(FontFace& face, std::u32string_view line) {
    return Text().Line(face, line);
}

}  // namespace win::gdi
