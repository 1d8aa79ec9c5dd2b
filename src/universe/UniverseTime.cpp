// The fast-forward ladder of time scales: 1, 2, ... 9, 10, 20, ... 900 000 000.
#include <cstdint>

#include "universe/Globals.h"
#include "universe/Universe.h"

namespace {

// Power of ten p and leading digit m of v >= 1 (v = m x 10^p + rest).
void decompose(int64_t v, int64_t& power, int64_t& digit, int& exponent) {
  power = 1;
  exponent = 0;
  while (v / power >= 10) {
    power *= 10;
    ++exponent;
  }
  digit = v / power;
}

}  // namespace

void Universe::increaseTimeScale() {
  // Scales below 1 are not on the ladder; they count as its bottom rung.
  const int64_t v = Globals.timeScale < 1 ? 1 : Globals.timeScale;
  int64_t power, digit;
  int exponent;
  decompose(v, power, digit, exponent);
  if (digit <= 8) {
    Globals.timeScale = (digit + 1) * power;
  } else if (exponent < 8) {
    Globals.timeScale = power * 10;
  } else {
    // 900 000 000 is the top: it stays.
    Globals.timeScale = v;
  }
}

void Universe::reduceTimeScale() {
  const int64_t v = Globals.timeScale < 1 ? 1 : Globals.timeScale;
  int64_t power, digit;
  int exponent;
  decompose(v, power, digit, exponent);
  if (digit >= 2) {
    Globals.timeScale = (digit - 1) * power;
  } else if (exponent > 0) {
    Globals.timeScale = 9 * (power / 10);
  } else {
    Globals.timeScale = 1;
  }
}
