#include "platform/widgets/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace Fonts {
namespace detail {
// Every character of the data files, collected when the program was built
// (cmake/CollectGlyphs.cpp); nothing is read at start-up.
extern const uint16_t kDataGlyphs[];
extern const size_t kDataGlyphCount;
}  // namespace detail

namespace {
struct State {
  std::set<uint32_t> points;
  bool outdated = true;
  ImFont* font = nullptr;
  std::set<int> frameSizes;   // reported in the frame being drawn
  std::set<int> buildSizes;   // for the next build
  std::vector<std::pair<int, ImFont*>> sized;
  int generation = 0;
  State() {
    for (uint32_t c = 0x20; c < 0x7f; ++c) points.insert(c);
    // Symbols the formatted values use (degree, plus-minus, middle dot, units).
    for (uint32_t c : {0xb0u, 0xb1u, 0xb7u, 0xd7u, 0x2212u, 0x2026u, 0x3000u, 0xff1au, 0xff0cu})
      points.insert(c);
    points.insert(detail::kDataGlyphs, detail::kDataGlyphs + detail::kDataGlyphCount);
  }
};
// Never destroyed: the backend (owned by the engine, which may go at exit)
// still talks to it.
State& state() {
  static auto* s = new State;
  return *s;
}
}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    int len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xe0) == 0xc0) {
      cp = c & 0x1f, len = 2;
    } else if ((c & 0xf0) == 0xe0) {
      cp = c & 0x0f, len = 3;
    } else if ((c & 0xf8) == 0xf0) {
      cp = c & 0x07, len = 4;
    } else {
      ++i;
      continue;
    }
    if (i + static_cast<size_t>(len) > n) break;
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = p[i + static_cast<size_t>(k)];
      if ((cc & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok) {
      ++i;
      continue;
    }
    i += static_cast<size_t>(len);
    out.push_back(cp);
  }
  return out;
}

bool addGlyphs(const std::string& utf8) {
  State& s = state();
  bool added = false;
  for (uint32_t cp : decodeUtf8(utf8)) {
    // ImGui 1.86 keeps 16-bit glyph ranges; characters beyond the basic
    // plane and control characters cannot be drawn anyway.
    if (cp < 0x20 || cp > 0xffff) continue;
    if (s.points.insert(cp).second) added = true;
  }
  if (added) s.outdated = true;
  return added;
}

std::vector<uint32_t> dataGlyphs() {
  return {detail::kDataGlyphs, detail::kDataGlyphs + detail::kDataGlyphCount};
}

std::vector<uint32_t> codepoints() { return {state().points.begin(), state().points.end()}; }

std::vector<uint16_t> glyphRanges() {
  std::vector<uint16_t> r;
  const auto& pts = state().points;
  for (auto it = pts.begin(); it != pts.end();) {
    const uint32_t first = *it;
    uint32_t last = first;
    ++it;
    while (it != pts.end() && *it == last + 1) last = *it++;
    r.push_back(static_cast<uint16_t>(first));
    r.push_back(static_cast<uint16_t>(last));
  }
  r.push_back(0);
  return r;
}

bool atlasOutdated() { return state().outdated; }
void atlasBuilt() {
  state().outdated = false;
  ++state().generation;
}
int atlasGeneration() { return state().generation; }

namespace {
struct FontChoice {
  std::string file, error;
  int face = 0;
};

// The face fontconfig matches for the query, provided it covers Chinese: the
// best match of a system without a Chinese font is some Latin face, which
// would draw every interface text as boxes.
FontChoice askFontconfig() {
  FontChoice c;
  const std::string query = kFontQuery;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontQuery));
  if (!pattern || !FcInit()) {
    if (pattern) FcPatternDestroy(pattern);
    c.error = "fontconfig could not be set up to look for \"" + query + "\"";
    return c;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  FcLangSet* langs = nullptr;
  int index = 0;
  if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    c.error = "fontconfig found no font for \"" + query + "\"";
  } else if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) != FcResultMatch ||
             FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangDifferentLang) {
    c.error = "fontconfig found no Chinese font for \"" + query + "\" (the best match, " +
              reinterpret_cast<const char*>(file) + ", has no Chinese; install fonts-noto-cjk or set COSMO_FONT)";
  } else {
    c.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) c.face = index;
  }
  if (match) FcPatternDestroy(match);
  return c;
}

const FontChoice& fontChoice() {
  static const FontChoice choice = [] {
    if (const char* f = std::getenv("COSMO_FONT"); f && *f) {
      const std::string s = f;
      return FontChoice{s, {}, s.size() > 4 && s.compare(s.size() - 4, 4, ".ttc") == 0 ? 2 : 0};
    }
    return askFontconfig();
  }();
  return choice;
}
}  // namespace

std::string fontFile() { return fontChoice().file; }
int fontFace() { return fontChoice().face; }
std::string fontError() { return fontChoice().error; }

ImFont* font() { return state().font; }
void setFont(ImFont* f) { state().font = f; }

int pixelSize(float px) {
  if (!(px > 0)) return 0;
  return std::clamp(static_cast<int>(std::lround(px)), 4, 160);
}

void beginSizes() { state().frameSizes.clear(); }

void useSize(float px) {
  if (const int p = pixelSize(px)) state().frameSizes.insert(p);
}

void endSizes() {
  State& s = state();
  // A size is there when the last build made a font for it. That font may be
  // the labels' own (at kAtlasPixelSize), so it is not told apart by being
  // font(): that made a text at 40 px rebuild the atlas on every frame.
  const auto built = [&s](int p) {
    for (const auto& [size, f] : s.sized)
      if (size == p && f) return true;
    return false;
  };
  bool missing = false;
  for (int p : s.frameSizes)
    if (!built(p)) missing = true;
  if (!missing) return;
  s.buildSizes = s.frameSizes;
  s.outdated = true;
}

std::vector<int> sizes() { return {state().buildSizes.begin(), state().buildSizes.end()}; }

void setSizedFonts(std::vector<std::pair<int, ImFont*>> fonts) { state().sized = std::move(fonts); }

ImFont* fontFor(float px) {
  State& s = state();
  const int p = pixelSize(px);
  for (const auto& [size, f] : s.sized)
    if (size == p && f) return f;
  return s.font;
}
}  // namespace Fonts
