/*
 * Loads a render pass's fonts into the PDF writer and later sets the writer up for each run of
 * text. registerFonts has to come first: it fills r.res.fonts with the keys that loaded and the
 * embedded families, and the selection functions read that set. For a run, the properties are
 * reduced to a FontStyle, a key is chosen from it, and applyFontFamily passes font, size, spacing
 * and ink to the writer. Only a failure of the regular font stops the pass; an Error from another
 * font is logged and its key stays out of the set.
 */
#include "render/text/fonts.h"

#include <fmt/format.h>

#include "platform/base/error.h"
#include "render/text/builtin_font.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// A run that names its font only through a theme role takes the theme's typeface for that
// role as its family, so that a face the document embeds under that name is found.
FontStyle styleOf(const renderer& r, const model::RunProps& props) {
    std::string_view family = props.FontFamily;
    if (family.empty() && !props.ThemeFontRole.empty())
        if (auto it = r.doc.Theme.Fonts.find(props.ThemeFontRole); it != r.doc.Theme.Fonts.end())
            family = it->second;
    // The role is passed on even when the theme has supplied the family, so the choice rules see
    // both.
    return FontStyle{family, props.Bold, props.Italic, props.ThemeFontRole};
}

}  // namespace

void loadFont(renderer& r, const std::string& key, const std::string& path) {
    if (path.empty()) throw Error("empty path");
    // Built-in paths are tested first, so they never reach addFont as file names.
    if (const auto bytes = builtinFontFor(path); !bytes.empty()) {
        r.pdf.addStaticFontBytes(
            key, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return;
    }
    // The writer takes a collection through its first face and refuses anything FreeType
    // cannot read as a scalable sfnt font, with its own reason. A font file is parsed once per
    // process; every later conversion shares it.
    r.pdf.addFont(key, path);
}

void tryLoadOptionalFont(renderer& r, const std::string& key, const std::string& path) {
    if (path.empty()) return;
    try {
        loadFont(r, key, path);
        // Reached only when loadFont returned, so a key in the set always has a font behind it in
        // the writer.
        r.res.fonts.keys.insert(key);
    } catch (const Error& e) {
        r.log(fmt::format("font: skip {} ({}): {}", key, path, e.what()));
    }
}

void registerEmbeddedFonts(renderer& r) {
    // std::map iterates its names in ascending byte order, which fixes each name's index.
    std::size_t index = 0;
    for (const auto& [name, font] : r.doc.EmbeddedFonts) {
        struct Face {
            const std::shared_ptr<const std::string>& bytes;
            EmbeddedStyle style;
            const char* label;
            // A pointer to member lets one loop fill the four fields of EmbeddedFamily.
            std::string EmbeddedFamily::*slot;
        };
        const Face faces[] = {
            {font.Regular, EmbeddedStyle::Regular, "regular", &EmbeddedFamily::regular},
            {font.Bold, EmbeddedStyle::Bold, "bold", &EmbeddedFamily::bold},
            {font.Italic, EmbeddedStyle::Italic, "italic", &EmbeddedFamily::italic},
            {font.BoldItalic, EmbeddedStyle::BoldItalic, "bold-italic",
             &EmbeddedFamily::boldItalic},
        };
        EmbeddedFamily family;
        for (const auto& face : faces) {
            // A null pointer means the document has no such face; its slot stays empty and nothing
            // is logged.
            if (!face.bytes) continue;
            const std::string key = embeddedFontKey(index, face.style);
            try {
                r.pdf.addFontBytes(key, face.bytes);
                r.res.fonts.keys.insert(key);
                family.*face.slot = key;
            } catch (const Error& e) {
                r.log(fmt::format("font: embedded {} {} load: {}", name, face.label, e.what()));
            }
        }
        addEmbeddedFamily(r.res.fonts, name, family);
        // Advances even when every face of a name failed, so a bad font does not shift later keys:
        // the second name still gets index 1.
        ++index;
    }
}

void registerFonts(renderer& r) {
    const std::string& regular = r.opts.FontRegular;
    try {
        loadFont(r, std::string(kFontRegular), regular);
    } catch (const Error& e) {
        throw Error(fmt::format("load font {}: {}", regular, e.what()));
    }
    // loadFont leaves the key set alone, so the regular key is added here.
    r.res.fonts.keys.insert(std::string(kFontRegular));
    tryLoadOptionalFont(r, std::string(kFontBold), r.opts.FontBold);
    tryLoadOptionalFont(r, std::string(kFontItalic), r.opts.FontItalic);
    tryLoadOptionalFont(r, std::string(kFontHeading), r.opts.FontHeading);
    tryLoadOptionalFont(r, std::string(kFontFallback), r.opts.FontFallback);
    tryLoadOptionalFont(r, std::string(kFontSymbol), r.opts.FontSymbol);
    tryLoadOptionalFont(r, std::string(kFontMath), r.opts.FontMath);
    registerEmbeddedFonts(r);
}

std::string selectFont(const renderer& r, const model::RunProps& props) {
    return render::selectFont(r.res.fonts, styleOf(r, props));
}

std::string chooseFamily(const renderer& r, char32_t c, const model::RunProps& props) {
    return render::chooseFamily(r.res.fonts, c, styleOf(r, props));
}

std::string resolveEmbedded(const renderer& r, const model::RunProps& props) {
    return render::resolveEmbedded(r.res.fonts, styleOf(r, props));
}

void applyFontFamily(renderer& r, const std::string& key, const model::RunProps& props) {
    const std::string chosen = key.empty() ? selectFont(r, props) : key;
    // This effective size, not props.FontSize, also feeds the character spacing below.
    const double size =
        runFontSize(props.FontSize, r.opts.DefaultFontSize, props.VertAlign,
                    r.drawing.fitTextScale);
    r.pdf.setFont(chosen, size);
    r.pdf.setCharSpacing(runCharSpacing(props.LetterSpacingPt, props.CharacterScale, size));
    r.pdf.setTextColor(runInk(r, props));
}

pdf::Rgb runInk(const renderer& r, const model::RunProps& props) {
    // The run's own background outranks the drawing's. With no colour set, a "darkBlue" highlight
    // (0, 0, 128) has luminance of about 0.016, and 0.066 squared is below 0.0525, so the text is
    // white even on a white backdrop. An unknown highlight without shading falls through to the
    // backdrop.
    std::optional<Rgb> behind = runBackgroundRGB(props.rare().Highlight, props.rare().Shading);
    if (!behind) behind = r.drawing.backdrop;
    return runTextColor(props.Color, props.ThemeColor, props.LumMod, props.LumOff,
                        r.doc.Theme.Colors, behind);
}

void applyRunFont(renderer& r, const model::RunProps& props) {
    // The empty key makes applyFontFamily choose the font through selectFont.
    applyFontFamily(r, std::string(), props);
}

}  // namespace tessaro::render
