#include "platform/Image.h"

#include "platform/Assets.h"
#include "platform/ComponentRegistry.h"
#include "platform/FieldReader.h"
#include "platform/Platform.h"

REGISTER_COMPONENT(Image);

bool Image::setTexture(const std::string& name) {
  if (name.empty()) {
    texture.clear();
    return true;
  }
  std::string resolved, error;
  if (!Assets::resolve(name, resolved, error)) {
    Platform::warnOnce("image-texture:" + name, "image texture \"" + name + "\": " + error);
    texture.clear();
    return false;
  }
  texture = resolved;
  return true;
}

void Image::read(FieldReader& r) {
  readGraphic(r);
  r.readAssetPath("texture", texture);
  r.read("preserveAspect", preserveAspect);
  if (r.read("cornerRadius", cornerRadius) && cornerRadius < 0) r.fail("cornerRadius", "must not be negative");
}
