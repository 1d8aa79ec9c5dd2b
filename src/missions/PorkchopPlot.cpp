#include "missions/PorkchopPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/RasterImage.h"

namespace {

constexpr Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr Color kGrid{0.55f, 0.55f, 0.6f, 0.55f};
constexpr Color kPaper{1, 1, 1, 1};
constexpr Color kOutside{0.93f, 0.93f, 0.94f, 1};  // cells dearer than the last level, or unsolved
constexpr Color kVInf{0.62f, 0.0f, 0.55f, 0.95f};   // arrival v-infinity contours and their labels

// Colour ramp from the cheapest transfers (deep blue) to the dearest shown (red).
Color ramp(double t) {
  static const Color stops[] = {{0.13f, 0.19f, 0.55f, 1}, {0.15f, 0.5f, 0.78f, 1}, {0.3f, 0.75f, 0.7f, 1},
                                {0.75f, 0.87f, 0.45f, 1}, {0.99f, 0.8f, 0.35f, 1}, {0.93f, 0.45f, 0.25f, 1},
                                {0.7f, 0.15f, 0.2f, 1}};
  constexpr int n = sizeof stops / sizeof stops[0];
  t = std::clamp(t, 0.0, 1.0) * (n - 1);
  const int i = std::min(n - 2, static_cast<int>(t));
  const float f = static_cast<float>(t - i);
  return stops[i] * (1 - f) + stops[i + 1] * f;
}

std::string formatLevel(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, v < 10 && std::fabs(v - std::round(v)) > 1e-9 ? "%.1f" : "%.0f", v);
  return buf;
}

std::string isoDay(DateTime d) { return d.toIsoString().substr(0, 10); }

struct Frame {
  double left, top, right, bottom;
  double t0, t1;      // departure ticks across
  double tof0, tof1;  // days up
  double x(double ticks) const { return left + (ticks - t0) / (t1 - t0) * (right - left); }
  double y(double days) const { return bottom - (days - tof0) / (tof1 - tof0) * (bottom - top); }
};

// C3 at fractional grid coordinates, bilinear between the four cells around;
// NaN where any of them has no transfer.
double sampleC3(const PorkchopGrid& g, double fi, double fj) {
  const int nd = static_cast<int>(g.departures.size()), nt = static_cast<int>(g.tofDays.size());
  const int i = std::clamp(static_cast<int>(fi), 0, nd - 2), j = std::clamp(static_cast<int>(fj), 0, nt - 2);
  const double u = std::clamp(fi - i, 0.0, 1.0), v = std::clamp(fj - j, 0.0, 1.0);
  const PorkchopCell &a = g.at(i, j), &b = g.at(i + 1, j), &c = g.at(i, j + 1), &d = g.at(i + 1, j + 1);
  if (!a.valid || !b.valid || !c.valid || !d.valid) return std::nan("");
  return (a.c3 * (1 - u) + b.c3 * u) * (1 - v) + (c.c3 * (1 - u) + d.c3 * u) * v;
}

// Clips the segment to the frame (Liang-Barsky); false when nothing is left.
bool clip(const Frame& f, double& x0, double& y0, double& x1, double& y1) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - f.left, f.right - x0, y0 - f.top, f.bottom - y0};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  if (t0 > t1) return false;
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

// First days of months, every `step` months, from `from` to `to`.
std::vector<DateTime> monthStarts(DateTime from, DateTime to, int step) {
  std::vector<DateTime> out;
  int y, m, d;
  from.getDate(y, m, d);
  if (d != 1 || from.ticks % DateTime::TicksPerDay != 0) {
    if (++m > 12) m = 1, ++y;
  }
  while (y <= 9999) {
    const DateTime t(y, m, 1);
    if (t > to) break;
    if ((y * 12 + m - 1) % step == 0) out.push_back(t);
    if (++m > 12) m = 1, ++y;
  }
  return out;
}

int monthStep(double spanDays, int maxTicks) {
  for (int step : {1, 2, 3, 4, 6, 12, 24, 60, 120}) {
    if (spanDays / (30.44 * step) <= maxTicks) return step;
  }
  return 240;
}

// Colour bar with the contour levels, right of the map.
void drawColourBar(RasterImage& img, const Frame& f, const std::vector<double>& levels, double minC3, double top) {
  const double bx0 = f.right + 28, bx1 = bx0 + 16;
  for (int py = static_cast<int>(f.top); py < static_cast<int>(f.bottom); ++py) {
    const double t = (f.bottom - py) / (f.bottom - f.top);
    img.fillRect(bx0, py, bx1, py + 1, ramp(t));
  }
  img.line(bx0, f.top, bx1, f.top, kInk, 1);
  img.line(bx0, f.bottom, bx1, f.bottom, kInk, 1);
  for (double level : levels) {
    const double y = f.bottom - (level - minC3) / std::max(1e-9, top - minC3) * (f.bottom - f.top);
    img.line(bx0 - 3, y, bx1, y, kInk, 1);
    img.text(bx1 + 4, y + 4, formatLevel(level), 11, kInk);
  }
  img.text(bx0 - 6, f.top - 12, "C3 km\xC2\xB2/s\xC2\xB2", 12, kInk);

}

}  // namespace

std::vector<double> porkchopVInfLevels(double minVInf) {
  std::vector<double> out;
  if (!(minVInf >= 0) || !std::isfinite(minVInf)) return out;
  // Steps a mission planner reads at a glance: half a km/s near a slow
  // arrival, whole km/s above.
  const double step = minVInf < 4 ? 0.5 : 1.0;
  for (double v = std::floor(minVInf / step) * step + step; out.size() < 8; v += step) out.push_back(v);
  return out;
}

std::vector<double> porkchopLevels(double minC3) {
  std::vector<double> out;
  if (!(minC3 >= 0) || !std::isfinite(minC3)) return out;
  const double base = std::max(minC3, 0.5);
  for (double factor : {1.05, 1.15, 1.3, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0}) {
    const double v = base * factor;
    const double unit = v < 10 ? 0.5 : (v < 40 ? 1.0 : (v < 200 ? 5.0 : 10.0));
    const double rounded = std::ceil(v / unit) * unit;
    if (rounded > minC3 && (out.empty() || rounded > out.back())) out.push_back(rounded);
  }
  return out;
}

namespace {
struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Contour lines of one quantity of the cells, by marching squares over the
// cell centres, each labelled with its level where the label fits: the
// highest point of the line whose label box stays inside the map and clear
// of every label placed before; a level with no such point goes unlabelled
// rather than over another.
template <class Value>
void drawContours(RasterImage& img, const PorkchopGrid& g, const std::vector<double>& levels, Value value,
                  const Box& inside, double cellW, double cellH, double left, double bottom, Color line, bool dashed,
                  double font, Color labelInk, std::vector<Box>& taken) {
  const int nd = static_cast<int>(g.departures.size()), nt = static_cast<int>(g.tofDays.size());
  const auto gx = [&](double i) { return left + i * cellW; };
  const auto gy = [&](double j) { return bottom - j * cellH; };
  for (double level : levels) {
    std::vector<std::pair<double, double>> anchors;  // a point of each segment
    for (int j = 0; j + 1 < nt; ++j) {
      for (int i = 0; i + 1 < nd; ++i) {
        const PorkchopCell* c[4] = {&g.at(i, j), &g.at(i + 1, j), &g.at(i + 1, j + 1), &g.at(i, j + 1)};
        if (!c[0]->valid || !c[1]->valid || !c[2]->valid || !c[3]->valid) continue;
        const double px[4] = {gx(i), gx(i + 1), gx(i + 1), gx(i)};
        const double py[4] = {gy(j), gy(j), gy(j + 1), gy(j + 1)};
        double hitX[4], hitY[4];
        int hits = 0;
        for (int e = 0; e < 4; ++e) {
          const double a = value(*c[e]) - level, b = value(*c[(e + 1) % 4]) - level;
          if ((a < 0) != (b < 0)) {
            const double t = a / (a - b);
            hitX[hits] = px[e] + (px[(e + 1) % 4] - px[e]) * t;
            hitY[hits] = py[e] + (py[(e + 1) % 4] - py[e]) * t;
            ++hits;
          }
        }
        for (int h = 0; h + 1 < hits; h += 2) {
          if (!dashed) {
            img.line(hitX[h], hitY[h], hitX[h + 1], hitY[h + 1], line, 1.3);
          } else {
            // Dashed by a checkerboard of 4-pixel squares: the pieces of the
            // line in the dark squares are drawn, about 4 pixels on and 4
            // off whatever the line's direction, with no need to know the
            // order of the line's segments.
            const double len = std::hypot(hitX[h + 1] - hitX[h], hitY[h + 1] - hitY[h]);
            const int steps = std::max(1, static_cast<int>(std::ceil(len)));
            for (int k = 0; k < steps; ++k) {
              const double t0 = static_cast<double>(k) / steps, t1 = static_cast<double>(k + 1) / steps;
              const double x0 = hitX[h] + (hitX[h + 1] - hitX[h]) * t0, y0 = hitY[h] + (hitY[h + 1] - hitY[h]) * t0;
              const double x1 = hitX[h] + (hitX[h + 1] - hitX[h]) * t1, y1 = hitY[h] + (hitY[h + 1] - hitY[h]) * t1;
              const long square = std::lround(std::floor((x0 + x1) / 8)) + std::lround(std::floor((y0 + y1) / 8));
              if (square % 2 == 0) img.line(x0, y0, x1, y1, line, 1.3);
            }
          }
          anchors.emplace_back((hitX[h] + hitX[h + 1]) / 2, (hitY[h] + hitY[h + 1]) / 2);
        }
      }
    }
    std::sort(anchors.begin(), anchors.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::string t = formatLevel(level);
    const double w = img.textWidth(t, font);
    for (const auto& [x, y] : anchors) {
      const Box b{x - w / 2 - 2, y - font * 0.6, x + w / 2 + 2, y + font * 0.6};
      if (b.x0 < inside.x0 || b.y0 < inside.y0 || b.x1 > inside.x1 || b.y1 > inside.y1) continue;
      if (std::any_of(taken.begin(), taken.end(), [&](const Box& o) { return o.overlaps(b); })) continue;
      img.fillRect(b.x0, b.y0, b.x1, b.y1, Color{1, 1, 1, 0.8f});
      img.text(x, y + font * 0.4, t, font, labelInk, RasterImage::Align::Centre);
      taken.push_back(b);
      break;
    }
  }
}

// The plotting area of a map of W x H pixels and the dates and times it spans.
Frame frameOf(int W, int H, const PorkchopGrid& g, bool small) {
  return Frame{small ? 34.0 : 88.0, small ? 20.0 : 58.0, W - (small ? 8.0 : 120.0), H - (small ? 22.0 : 70.0),
               static_cast<double>(g.departures.front().ticks),
               static_cast<double>(g.departures.back().ticks), g.tofDays.front(), g.tofDays.back()};
}

// The plan's mark: a square in a white frame 1.5 pixels wide; false when
// there is no plan or it lies outside the map.
constexpr Color kPlanColour{0.0f, 0.6f, 0.3f, 1.0f};
bool planMark(int W, int H, const PorkchopGrid& g, const PorkchopMarks& marks, double& x, double& y,
              double& halfSize) {
  if (!marks.planDeparture || g.departures.size() < 2 || g.tofDays.size() < 2) return false;
  const Frame f = frameOf(W, H, g, marks.compact);
  if (f.t1 <= f.t0 || f.tof1 <= f.tof0) return false;
  x = f.x(static_cast<double>(marks.planDeparture->ticks));
  y = f.y(marks.planTofDays);
  halfSize = marks.compact ? 4 : 6;
  return x >= f.left && x <= f.right && y >= f.top && y <= f.bottom;
}

// A rectangle blended over 8-bit pixels, edge pixels by the part of them it
// covers, as RasterImage::fillRect does over its own.
void fillRect8(std::vector<unsigned char>& rgba, int W, int H, double x0, double y0, double x1, double y1, Color c) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(W, static_cast<int>(std::ceil(x1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(H, static_cast<int>(std::ceil(y1)));
  const float rgb[3] = {c.r, c.g, c.b};
  for (int y = iy0; y < iy1; ++y) {
    const double cy = std::min(y + 1.0, y1) - std::max<double>(y, y0);
    for (int x = ix0; x < ix1; ++x) {
      const double a = c.a * cy * (std::min(x + 1.0, x1) - std::max<double>(x, x0));
      unsigned char* p = &rgba[(static_cast<size_t>(y) * W + x) * 4];
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<unsigned char>(std::lround(std::clamp(p[k] / 255.0 * (1 - a) + rgb[k] * a, 0.0, 1.0) * 255.0));
    }
  }
}
}  // namespace

void drawPorkchopPlanMark(std::vector<unsigned char>& rgba, int W, int H, const PorkchopGrid& g,
                          const PorkchopMarks& marks) {
  double x = 0, y = 0, r = 0;
  if (rgba.size() != static_cast<size_t>(W) * H * 4 || !planMark(W, H, g, marks, x, y, r)) return;
  fillRect8(rgba, W, H, x - r - 1.5, y - r - 1.5, x + r + 1.5, y + r + 1.5, Colors::white);
  fillRect8(rgba, W, H, x - r, y - r, x + r, y + r, kPlanColour);
}

void drawPorkchop(RasterImage& img, const PorkchopGrid& g, const PorkchopMarks& marks) {
  const int W = img.width(), H = img.height();
  img.fillRect(0, 0, W, H, kPaper);
  const int nd = static_cast<int>(g.departures.size()), nt = static_cast<int>(g.tofDays.size());
  if (nd < 2 || nt < 2) return;
  const bool small = marks.compact;
  const double font = small ? 10 : 12;  // tick and label size
  const Frame f = frameOf(W, H, g, small);
  if (f.t1 <= f.t0 || f.tof1 <= f.tof0) return;
  const double minC3 = g.hasMinimum() ? g.at(g.minDepart, g.minTof).c3 : 0;
  const std::vector<double> levels = porkchopLevels(minC3);
  const double top = levels.empty() ? minC3 + 1 : levels.back();

  // Colour field, one sample per pixel.
  for (int py = static_cast<int>(f.top); py < static_cast<int>(f.bottom); ++py) {
    const double fj = (f.bottom - (py + 0.5)) / (f.bottom - f.top) * (nt - 1);
    for (int px = static_cast<int>(f.left); px < static_cast<int>(f.right); ++px) {
      const double fi = (px + 0.5 - f.left) / (f.right - f.left) * (nd - 1);
      const double c3 = sampleC3(g, fi, fj);
      const bool shown = std::isfinite(c3) && c3 <= top;
      img.fillRect(px, py, px + 1, py + 1, shown ? ramp((c3 - minC3) / std::max(1e-9, top - minC3)) : kOutside);
    }
  }

  const double cellW = (f.right - f.left) / (nd - 1), cellH = (f.bottom - f.top) / (nt - 1);
  const auto gx = [&](double i) { return f.left + i * cellW; };
  const auto gy = [&](double j) { return f.bottom - j * cellH; };
  std::vector<Box> taken;  // label boxes drawn so far, which later labels keep clear of

  // Lines of constant arrival date: arrival = departure + time of flight.
  const double spanDays = (f.t1 - f.t0) / DateTime::TicksPerDay + f.tof1;
  const DateTime firstArrival(static_cast<int64_t>(f.t0 + f.tof0 * DateTime::TicksPerDay));
  const DateTime lastArrival = DateTime::clamp(static_cast<int64_t>(f.t1 + f.tof1 * DateTime::TicksPerDay));
  for (const DateTime& a : monthStarts(firstArrival, lastArrival, monthStep(spanDays, small ? 6 : 14))) {
    const double ta = static_cast<double>(a.ticks);
    double x0 = f.x(f.t0), y0 = f.y((ta - f.t0) / DateTime::TicksPerDay);
    double x1 = f.x(f.t1), y1 = f.y((ta - f.t1) / DateTime::TicksPerDay);
    if (!clip(f, x0, y0, x1, y1)) continue;
    for (double s = 0; s < 1; s += 0.02) {  // dashed
      img.line(x0 + (x1 - x0) * s, y0 + (y1 - y0) * s, x0 + (x1 - x0) * (s + 0.012), y0 + (y1 - y0) * (s + 0.012),
               Color{0.35f, 0.35f, 0.4f, 0.7f}, 1.0);
    }
    // Labelled where the line leaves the map at the top, else at its upper end.
    const bool upperIsStart = y0 < y1;
    const double lx = upperIsStart ? x0 : x1, ly = upperIsStart ? y0 : y1;
    if (!small) {
      const std::string t = "arr " + isoDay(a);
      const double by = ly + (ly <= f.top + 1 ? -4 : 12);
      img.text(lx + 3, by, t, 11, Color{0.3f, 0.3f, 0.36f, 1});
      taken.push_back({lx + 1, by - 11, lx + 5 + img.textWidth(t, 11), by + 3});
    }
  }

  // Contours, each level labelled where its label fits inside the map.
  const Box inside{f.left + 2, f.top + 2, f.right - 2, f.bottom - 2};
  if (marks.c3Contours) {
    drawContours(img, g, levels, [](const PorkchopCell& c) { return c.c3; }, inside, cellW, cellH, f.left, f.bottom,
                 Color{0.08f, 0.08f, 0.1f, 0.85f}, false, font, kInk, taken);
  }
  if (marks.vInfContours) {
    double minVInf = INFINITY;
    for (const PorkchopCell& c : g.cells)
      if (c.valid) minVInf = std::min(minVInf, c.vInfArrive);
    drawContours(img, g, porkchopVInfLevels(minVInf), [](const PorkchopCell& c) { return c.vInfArrive; }, inside,
                 cellW, cellH, f.left, f.bottom, kVInf, true, font, kVInf, taken);
  }

  // Frame, axes and ticks.
  for (double x : {f.left, f.right}) img.line(x, f.top, x, f.bottom, kInk, 1.2);
  for (double y : {f.top, f.bottom}) img.line(f.left, y, f.right, y, kInk, 1.2);
  const double departDays = (f.t1 - f.t0) / DateTime::TicksPerDay;
  for (const DateTime& d : monthStarts(g.departures.front(), g.departures.back(), monthStep(departDays, small ? 4 : 12))) {
    const double x = f.x(static_cast<double>(d.ticks));
    img.line(x, f.bottom, x, f.bottom + 5, kInk, 1.0);
    img.line(x, f.top, x, f.bottom, kGrid, 0.6);
    img.text(x, f.bottom + font + 6, isoDay(d).substr(0, 7), font, kInk, RasterImage::Align::Centre);
  }
  const double tofSpan = f.tof1 - f.tof0;
  double tofStep = 10;
  for (double s : {10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0, 2000.0, 5000.0}) {
    tofStep = s;
    if (tofSpan / s <= (small ? 4 : 10)) break;
  }
  for (double t = std::ceil(f.tof0 / tofStep) * tofStep; t <= f.tof1 + 1e-9; t += tofStep) {
    const double y = f.y(t);
    img.line(f.left - 5, y, f.left, y, kInk, 1.0);
    img.line(f.left, y, f.right, y, kGrid, 0.6);
    img.text(f.left - 5, y + font / 3, formatLevel(t), font, kInk, RasterImage::Align::Right);
  }
  if (small) {
    img.text(f.left, f.top - 6, marks.title, 11, kInk);
  } else {
    img.text((f.left + f.right) / 2, H - 22, "departure date", 13, kInk, RasterImage::Align::Centre);
    img.text(14, f.top - 12, "time of flight (days)", 13, kInk);
    img.text(f.left, 26, marks.title, 16, kInk);
    drawColourBar(img, f, levels, minC3, top);
    if (marks.vInfContours) {
      const double lx = f.left, ly = H - 22.0;  // left of the axis title
      for (double x = lx; x < lx + 18; x += 6) img.line(x, ly - 4, x + 3, ly - 4, kVInf, 1.3);
      img.text(lx + 22, ly, "arrival v\xE2\x88\x9E km/s", 11, kVInf);
    }
  }

  // The least C3 and the Hohmann estimate.
  if (g.hasMinimum()) {
    const double x = gx(g.minDepart), y = gy(g.minTof);
    img.circle(x, y, small ? 4 : 6, Colors::white, 3.0);
    img.circle(x, y, small ? 4 : 6, kInk, 1.2);
    char buf[96];
    std::snprintf(buf, sizeof buf, "min C3 %.2f  %s  %.0f d", minC3, isoDay(g.departures[g.minDepart]).c_str(),
                  g.tofDays[g.minTof]);
    if (small) std::snprintf(buf, sizeof buf, "C3 %.1f", minC3);
    const double w = img.textWidth(buf, font);
    const double lx = std::min(x + 10, f.right - w - 4);
    img.fillRect(lx - 2, y + 6, lx + w + 2, y + 8 + font * 1.3, Color{1, 1, 1, 0.85f});
    img.text(lx, y + 6 + font * 1.05, buf, font, kInk);
  }
  double mx = 0, my = 0, mr = 0;
  if (planMark(W, H, g, marks, mx, my, mr)) {
    img.fillRect(mx - mr - 1.5, my - mr - 1.5, mx + mr + 1.5, my + mr + 1.5, Colors::white);
    img.fillRect(mx - mr, my - mr, mx + mr, my + mr, kPlanColour);
  }
  for (const DateTime& window : marks.hohmannDepartures) {
    const double x = f.x(static_cast<double>(window.ticks)), y = f.y(marks.hohmannTofDays);
    if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom) {
      img.line(x - 6, y - 6, x + 6, y + 6, Colors::white, 4);
      img.line(x - 6, y + 6, x + 6, y - 6, Colors::white, 4);
      img.line(x - 6, y - 6, x + 6, y + 6, Color{0.75f, 0.1f, 0.1f, 1}, 2);
      img.line(x - 6, y + 6, x + 6, y - 6, Color{0.75f, 0.1f, 0.1f, 1}, 2);
      const std::string t = "Hohmann window " + isoDay(window);
      const double w = img.textWidth(t, 12);
      const double lx = std::min(x + 9, f.right - w - 4);
      img.fillRect(lx - 2, y - 22, lx + w + 2, y - 6, Color{1, 1, 1, 0.85f});
      img.text(lx, y - 10, t, 12, Color{0.6f, 0.05f, 0.05f, 1});
    }
  }
}
