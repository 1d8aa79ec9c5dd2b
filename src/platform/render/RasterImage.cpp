#include "platform/render/RasterImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/core/FileWriter.h"
#include "platform/widgets/Fonts.h"

struct RasterImage::FontState {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool tried = false;
  ~FontState() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

RasterImage::RasterImage(int width, int height, Color background)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = background.r;
    rgba_[i + 1] = background.g;
    rgba_[i + 2] = background.b;
    rgba_[i + 3] = background.a;
  }
}

RasterImage::~RasterImage() { delete font_; }

void RasterImage::blend(int x, int y, Color c, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !(coverage > 0)) return;
  const float a = static_cast<float>(std::min(1.0, coverage)) * c.a;
  float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = p[0] * (1 - a) + c.r * a;
  p[1] = p[1] * (1 - a) + c.g * a;
  p[2] = p[2] * (1 - a) + c.b * a;
  p[3] = p[3] * (1 - a) + a;
}

Color RasterImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color{0, 0, 0, 0};
  const float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color{p[0], p[1], p[2], p[3]};
}

void RasterImage::fillRect(double x0, double y0, double x1, double y1, Color c) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(width_, static_cast<int>(std::ceil(x1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    const double cy = std::min(y + 1.0, y1) - std::max<double>(y, y0);
    for (int x = ix0; x < ix1; ++x) {
      const double cx = std::min(x + 1.0, x1) - std::max<double>(x, x0);
      blend(x, y, c, cx * cy);
    }
  }
}

void RasterImage::line(double x0, double y0, double x1, double y1, Color c, double width) {
  if (!std::isfinite(x0 + y0 + x1 + y1)) return;
  const double half = std::max(0.5, width / 2.0);
  const int bx0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - half - 1)));
  const int bx1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + half + 1)));
  const int by0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - half - 1)));
  const int by1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + half + 1)));
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      // Coverage from the distance of the pixel centre to the segment.
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      const double d = std::hypot(px - t * dx, py - t * dy);
      blend(x, y, c, half + 0.5 - d);
    }
  }
}

void RasterImage::circle(double cx, double cy, double radius, Color c, double width) {
  const double half = std::max(0.5, width / 2.0);
  const int r = static_cast<int>(std::ceil(radius + half + 1));
  for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y) {
    for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
      const double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius);
      blend(x, y, c, half + 0.5 - d);
    }
  }
}

bool RasterImage::loadFont() {
  if (!font_) font_ = new FontState;
  if (font_->tried) return font_->face != nullptr;
  font_->tried = true;
  if (FT_Init_FreeType(&font_->library) != 0) return false;
  if (FT_New_Face(font_->library, Fonts::fontFile().c_str(), Fonts::fontFace(), &font_->face) != 0) {
    font_->face = nullptr;
    return false;
  }
  return true;
}

double RasterImage::textWidth(const std::string& utf8, double pixelSize) {
  if (!loadFont()) return 0;
  FT_Set_Pixel_Sizes(font_->face, 0, static_cast<FT_UInt>(std::max(1.0, pixelSize)));
  double w = 0;
  for (uint32_t cp : Fonts::decodeUtf8(utf8)) {
    if (FT_Load_Char(font_->face, cp, FT_LOAD_DEFAULT) == 0) w += font_->face->glyph->advance.x / 64.0;
  }
  return w;
}

double RasterImage::text(double x, double y, const std::string& utf8, double pixelSize, Color c, Align align) {
  const double w = textWidth(utf8, pixelSize);
  if (!font_ || !font_->face) return 0;
  double pen = align == Align::Left ? x : (align == Align::Centre ? x - w / 2 : x - w);
  for (uint32_t cp : Fonts::decodeUtf8(utf8)) {
    if (FT_Load_Char(font_->face, cp, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = font_->face->glyph;
    const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
    const int top = static_cast<int>(std::lround(y)) - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const unsigned char v = g->bitmap.buffer[row * g->bitmap.pitch + col];
        if (v) blend(left + static_cast<int>(col), top + static_cast<int>(row), c, v / 255.0);
      }
    }
    pen += g->advance.x / 64.0;
  }
  return w;
}

std::vector<unsigned char> RasterImage::rgba8() const {
  std::vector<unsigned char> bytes(rgba_.size());
  for (size_t i = 0; i < rgba_.size(); ++i) {
    bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(rgba_[i], 0.0f, 1.0f) * 255.0f));
  }
  return bytes;
}

bool RasterImage::writePng(const std::string& path, std::string& error) const {
  return FileWriter::writePng(path, width_, height_, rgba8(), FileWriter::TopDown, error);
}
