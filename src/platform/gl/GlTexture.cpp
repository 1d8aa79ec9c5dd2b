#include "platform/gl/GlTexture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Platform.h"
#include "platform/render/GeneratedImages.h"

GlTextureCache::~GlTextureCache() {
  for (auto& [path, entry] : textures_)
    if (entry.id) glDeleteTextures(1, &entry.id);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::white() {
  if (!white_) {
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

bool GlTextureCache::loaded(const std::string& path) const {
  auto it = textures_.find(path);
  return it != textures_.end() && it->second.id != 0;
}

bool GlTextureCache::drop(const std::string& path) {
  auto it = textures_.find(path);
  if (it == textures_.end()) return false;
  if (it->second.id) glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
  return true;
}

uint64_t GlTextureCache::version(const std::string& path) const {
  auto it = textures_.find(path);
  return it != textures_.end() ? it->second.version : 0;
}

GLuint GlTextureCache::generated(const std::string& path) {
  const GeneratedImages::Picture* pic = GeneratedImages::find(path);
  if (!pic) return white();
  Entry& entry = textures_[path];
  GLuint& id = entry.id;
  if (id && entry.version == pic->version) return id;
  if (!id) glGenTextures(1, &id);
  entry.version = pic->version;
  // GL's first row is the bottom one; the picture stores the top row first.
  std::vector<unsigned char> rows(pic->rgba.size());
  const size_t stride = static_cast<size_t>(pic->width) * 4;
  for (int y = 0; y < pic->height; ++y) {
    std::copy_n(&pic->rgba[static_cast<size_t>(pic->height - 1 - y) * stride], stride, &rows[y * stride]);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

namespace {
int wholeChain(int, int, float) { return 0; }

int sphereChain(int width, int height, float radiusPixels) {
  if (!(radiusPixels > 0) || width <= 0 || height <= 0) return 0;
  const double atCentre = std::log2(static_cast<double>(width) / (6.283185307179586 * radiusPixels));
  const int top = static_cast<int>(std::floor(std::log2(static_cast<double>(std::max(width, height)))));
  return std::clamp(static_cast<int>(std::floor(atCentre)) - 2, 0, top);
}
}  // namespace

GLuint GlTextureCache::get(const std::string& path) {
  if (path.empty()) return white();
  if (path.rfind(GeneratedImages::kPrefix, 0) == 0) return generated(path);
  auto it = textures_.find(path);
  if (it != textures_.end() && (it->second.id == 0 || it->second.level == 0))
    return it->second.id ? it->second.id : white();
  return load(path, wholeChain, 0);
}

GLuint GlTextureCache::getForSphere(const std::string& path, float radiusPixels) {
  if (path.empty() || path.rfind(GeneratedImages::kPrefix, 0) == 0) return get(path);
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    const Entry& e = it->second;
    if (e.id == 0 || e.level <= sphereChain(e.width, e.height, radiusPixels)) return e.id ? e.id : white();
  }
  return load(path, sphereChain, radiusPixels);
}

GLuint GlTextureCache::load(const std::string& path, int (*finest)(int, int, float), float radiusPixels) {
  drop(path);  // a coarser cut of it, loaded for a smaller disc
  int w = 0, h = 0, n = 0;
  // GL's first row is the bottom one; images store the top row first.
  stbi_set_flip_vertically_on_load(1);
  // In the file's own channels: a grey map is kept as one channel (a quarter
  // of the memory) and read back as grey, exactly what expanding it would give.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 0);
  Entry entry;
  GLuint& id = entry.id;
  if (!data) {
    Platform::warnOnce("texture:" + path,
                       path + ": cannot read image (" +
                           std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                           "); drawn without it");
  } else {
    // Grey (and grey with alpha) images are stored in one (two) channels and
    // swizzled back to grey, alpha 1 when the file has none.
    static const GLint kGrey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
    static const GLint kGreyAlpha[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
    const GLenum formats[5] = {GL_RGBA, GL_RED, GL_RG, GL_RGB, GL_RGBA};
    const GLint internal[5] = {GL_RGBA8, GL_R8, GL_RG8, GL_RGBA8, GL_RGBA8};
    const int k = n >= 1 && n <= 4 ? n : 4;
    // A new texture of `pixels` with its mip chain.
    const auto upload = [&](int width, int height, GLenum format, const unsigned char* pixels) {
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of 1 to 3 bytes a texel are not padded
      glTexImage2D(GL_TEXTURE_2D, 0, internal[k], width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      if (k == 1) glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, kGrey);
      if (k == 2) glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, kGreyAlpha);
      glGenerateMipmap(GL_TEXTURE_2D);
    };
    upload(w, h, formats[k], data);
    const int level = finest(w, h, radiusPixels);
    entry.level = level;
    entry.width = w;
    entry.height = h;
    if (level > 0) {
      // The driver's own chain, cut at `level`: that level becomes level 0 of
      // a texture of its own and the coarser ones are made from it as they
      // were from the finer ones, so every texel a small disc reads is the
      // one it read from the whole chain.
      const int lw = std::max(1, w >> level), lh = std::max(1, h >> level);
      const GLenum readFormat = k == 3 ? GL_RGBA : formats[k];
      const size_t bytes = static_cast<size_t>(lw) * static_cast<size_t>(lh) * (k == 3 ? 4 : static_cast<size_t>(k));
      std::vector<unsigned char> cut(bytes);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glGetTexImage(GL_TEXTURE_2D, level, readFormat, GL_UNSIGNED_BYTE, cut.data());
      glPixelStorei(GL_PACK_ALIGNMENT, 4);
      glDeleteTextures(1, &id);
      upload(lw, lh, readFormat, cut.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(data);
  }
  textures_.emplace(path, entry);
  return entry.id ? entry.id : white();
}
