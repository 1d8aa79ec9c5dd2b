#pragma once
// Finding a body by name: the stars, star systems, planets and moons of the
// universe, the craft of the fleet and the artificial satellites, by their
// Chinese or English names or the beginning of one (the whole name, or any
// word of it: "土", "sat", "Proxima", "Centauri"), any letter case.
#include <string>
#include <vector>

class Node;

struct BodySearchResult {
  std::string title;   // the name the view shows ("土星")
  std::string detail;  // the English name and the kind ("Saturn · 行星")
  Node* target = nullptr;
};

namespace BodySearch {
// Up to `limit` matches, best first: a name equal to the query, then names
// that begin with it, then names with a word that begins with it; within
// each, shorter names first, then planets before stars, systems, moons and
// craft.
std::vector<BodySearchResult> find(const std::string& query, size_t limit = 8);

// Points the camera at `target` as a second tap on it would: the view
// centres on it at once and zooms in to it (the cockpit view and a chosen
// Lagrange point are left first).
void goTo(Node* target);
// Back to the Earth, from anywhere (free flight included).
void goHome();
}  // namespace BodySearch
