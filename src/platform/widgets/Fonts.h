#pragma once
// The font the renderer draws every text with (widgets and 3D labels):
// Noto Sans CJK SC. Its atlas holds only the glyphs the program can show: the
// printable ASCII range, every character of the data files (collected at
// build time, see dataGlyphs()) and whatever code
// registers with addGlyphs() (texts built at run time). Adding a character
// that is not in the atlas yet makes the backend rebuild it before the next frame.
#include <cstdint>
#include <string>
#include <vector>

struct ImFont;

namespace Fonts {
// Registers the characters of a UTF-8 string; true when any was new.
bool addGlyphs(const std::string& utf8);
// The characters of the data files, collected when the program was built;
// the atlas holds them from the start.
std::vector<uint32_t> dataGlyphs();
// Code points registered so far (sorted), and as ImGui glyph ranges (pairs,
// zero terminated).
std::vector<uint32_t> codepoints();
std::vector<uint16_t> glyphRanges();
// Decodes UTF-8 (invalid bytes are skipped) into code points.
std::vector<uint32_t> decodeUtf8(const std::string& s);

// Set by addGlyphs when the atlas lacks a character; cleared by the backend
// once it rebuilt the atlas.
bool atlasOutdated();
void atlasBuilt();
// Counts the builds: a new one changes the widths texts are measured with.
int atlasGeneration();

// The font of the interface texts: the file and face fontconfig gives for a
// Chinese sans face (kFontQuery; Noto Sans CJK SC on Debian, face 2 of its
// collection). $COSMO_FONT names a file instead (face 2 of a .ttc, the
// Simplified Chinese one of the Noto collections, else face 0). Asked once.
inline constexpr const char* kFontQuery = "sans:lang=zh-cn";
std::string fontFile();  // empty when no font was found
int fontFace();
// Why there is no font ("fontconfig found no face for \"sans:lang=zh-cn\""),
// or empty when there is one.
std::string fontError();
// Pixel height the atlas is rasterised at; texts are scaled from it.
inline constexpr float kAtlasPixelSize = 40.0f;

// The font of the current ImGui context (null before the backend built it).
ImFont* font();
void setFont(ImFont* f);

// ---- text rasterised at the size it is drawn
// Each frame the widgets report the pixel sizes they draw text at, between
// beginSizes() and endSizes(). A size the atlas does not hold yet makes it
// outdated; its next build rasterises every glyph at each size of that frame
// (sizes no longer drawn are left out then), so a text is drawn from glyphs
// of its own size in pixels instead of scaled from kAtlasPixelSize, at any
// window size.
void beginSizes();
void useSize(float px);
void endSizes();
// Whole pixel sizes for the next build (sorted).
std::vector<int> sizes();
// The fonts the build made, by size (the backend sets them).
void setSizedFonts(std::vector<std::pair<int, ImFont*>> fonts);
// The font rasterised at round(px), or font() when the atlas has none.
ImFont* fontFor(float px);
// Whole pixel size a drawn size is rasterised at.
int pixelSize(float px);
}  // namespace Fonts
