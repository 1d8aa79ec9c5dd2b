#pragma once
// The launch-window map as a picture: departure date across, time of flight
// up, coloured and contoured by departure C3, with lines of constant arrival
// date, the least-C3 transfer and the Hohmann window marked.
#include <optional>
#include <string>
#include <vector>

#include "missions/Porkchop.h"

class RasterImage;

struct PorkchopMarks {
  std::string title;
  // The Hohmann estimates: departures at the windows in view, each arriving
  // after the half-ellipse time.
  std::vector<DateTime> hohmannDepartures;
  double hohmannTofDays = 0;
  // A planned transfer to mark (the mission design's own), if any.
  std::optional<DateTime> planDeparture;
  double planTofDays = 0;
  // A small map for a panel: narrow margins, no colour bar, fewer labels.
  bool compact = false;
  // Contour lines: of departure C3 (the colour field's quantity) and of the
  // arrival excess speed v-infinity, in km/s, drawn dashed in another colour.
  bool c3Contours = true;
  bool vInfContours = false;
};

// Draws the map over the whole image (at least 480 x 320 pixels make sense).
void drawPorkchop(RasterImage& image, const PorkchopGrid& grid, const PorkchopMarks& marks);

// The plan's mark alone, drawn as drawPorkchop draws it, over the 8-bit RGBA
// pixels (top row first) of a map of width x height drawn without it: a
// panel that moves only the mark keeps the map and redraws just this.
void drawPorkchopPlanMark(std::vector<unsigned char>& rgba, int width, int height, const PorkchopGrid& grid,
                          const PorkchopMarks& marks);

// The contour levels the map draws for a least C3 of `minC3` (km^2/s^2):
// rounded values from just above the minimum to about four times it.
std::vector<double> porkchopLevels(double minC3);
// The arrival v-infinity contour levels (km/s) above the least value on the map.
std::vector<double> porkchopVInfLevels(double minVInf);
