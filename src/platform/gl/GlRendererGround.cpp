// The ground and sky near a body's surface (GlGround), lit by its star and
// by the engine glows that stand near it.
#include <algorithm>
#include <cmath>

#include "platform/gl/GlRendererFrame.h"
#include "platform/core/Node.h"
#include "platform/render/GroundView.h"
#include "platform/render/Render.h"

void GlRenderer::drawGround(const Frame& f, const GroundView& g) {
  GlGround::View v;
  v.view = f.view;
  v.tanHalfFovY = std::tan(glm::radians(f.cam->fieldOfView) * 0.5f);
  v.aspect = f.viewport.x / std::max(1.0f, f.viewport.y);
  v.viewportHeight = f.viewport.y;
  v.logC = f.logC;
  v.eye = f.eye;
  // A star's light reaches the whole system; an engine's glow only the few
  // hundred metres around it. The nearest of those light the ground.
  const double ground = static_cast<double>(g.radius) * std::fabs(static_cast<double>(g.node()->lossyScale().x));
  std::vector<GlGround::Lamp> lamps;
  for (const LightInfo& l : f.lights)
    if (l.range < 0.01 * ground && glm::length(l.world - f.eye) < 4.0 * l.range)
      lamps.push_back({l.world, l.color, l.range});
  std::sort(lamps.begin(), lamps.end(), [&f](const GlGround::Lamp& a, const GlGround::Lamp& b) {
    return glm::length(a.world - f.eye) < glm::length(b.world - f.eye);
  });
  ground_.draw(v, g, lamps);
}
