#pragma once
// A small launch-window map on the mission design screen, for a transfer
// between two planets of one star: the departure C3 of every ballistic
// transfer around the planned departure, with the plan's own transit marked.
// The map is computed and drawn again only when the route changes, the
// planned departure leaves the dates it covers or the time of flight its
// range; otherwise only the plan's mark moves.
#include <cstdint>
#include <string>
#include <vector>

#include "missions/Porkchop.h"
#include "platform/core/Component.h"
#include "universe/DateTime.h"

class Image;

class SpaceshipDesignTransferMap : public ComponentOf<SpaceshipDesignTransferMap> {
 public:
  static constexpr const char* kTypeName = "SpaceshipDesignTransferMap";
  Node* mapObject = nullptr;  // child 0: the picture
  Image* mapImage = nullptr;
  int width = 540, height = 150;  // pixels of the picture

  void awake() override;
  void update() override;
  void read(FieldReader& r) override;

 private:
  // The map without the plan's mark, and what it was computed for.
  PorkchopGrid grid_;
  std::vector<unsigned char> map_;
  DateTime gridFrom_, gridTo_;
  double gridTofMin_ = 0, gridTofMax_ = 0;

  std::string drawnRoute_;
  DateTime drawnFrom_, drawnTo_;
  DateTime drawnDeparture_;
  double drawnTof_ = -1;
};
