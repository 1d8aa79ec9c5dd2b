#pragma once
// Textures by resolved file path (PNG or JPEG through stb_image), loaded once
// and kept while the GL context lives. A file that cannot be read is reported
// once and drawn as plain white, so a missing image never stops a scene.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  GLuint white();
  // `path` as the scene loader resolved it; empty gives white(). A
  // "generated:<name>" path is a picture the program drew (GeneratedImages),
  // uploaded again whenever it was replaced.
  GLuint get(const std::string& path);
  // The map of a sphere (equirectangular) whose disc is `radiusPixels` in
  // radius on the screen. Such a disc samples no mip level finer than about
  // log2(width / (2 pi radius)) (the texels a pixel spans at its centre), so
  // the texture keeps the chain from two levels finer than that: the same
  // texels as the full chain, without the megabytes of the levels a small
  // disc never reads. A disc that grows loads the finer levels.
  GLuint getForSphere(const std::string& path, float radiusPixels);
  // Deletes the texture of `path` (no one draws with it any more); it is
  // loaded again if it is asked for later. False when it was not held.
  bool drop(const std::string& path);
  size_t count() const { return textures_.size(); }
  // Whether `path` loaded (false also for empty or not yet requested paths).
  bool loaded(const std::string& path) const;
  // The version of a generated picture as uploaded (0 for files): what was
  // made from the texture is out of date when it changes.
  uint64_t version(const std::string& path) const;

 private:
  GLuint generated(const std::string& path);
  // Loads `path` keeping the mip chain from the level of `finest(width,
  // height)` on (0: all of it).
  GLuint load(const std::string& path, int (*finest)(int, int, float), float radiusPixels);
  // One texture per path. A file's entry remembers which of the file's mip
  // levels became its level 0; a generated picture's, the version uploaded.
  struct Entry {
    GLuint id = 0;              // 0: the file could not be read
    int level = 0;              // the file's mip level that is the texture's level 0
    int width = 0, height = 0;  // of the file
    uint64_t version = 0;       // of a generated picture
  };
  GLuint white_ = 0;
  std::unordered_map<std::string, Entry> textures_;
};
