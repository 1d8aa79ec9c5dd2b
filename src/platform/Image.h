#pragma once
// Filled rectangle, optionally textured: panel backgrounds, button faces, icons.
#include <string>

#include "platform/Widgets.h"

class Image : public WidgetOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";
  // Resolved path of the texture (see Assets::resolve); empty: a plain colour.
  std::string texture;
  bool preserveAspect = false;  // fit the texture inside the rectangle keeping its proportions
  float cornerRadius = 0;       // canvas units

  // Sets the texture from a name relative to the data or asset folders; an
  // unknown or unsafe name is reported once and leaves a plain colour.
  bool setTexture(const std::string& name);
  void read(FieldReader& r) override;
};
