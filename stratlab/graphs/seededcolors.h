#pragma once
// Repeatable colours for graphs that have more series than fixed colours: a pseudo-random
// generator seeded anew before each drawing, so every repaint, and a legend that draws its
// own copy, give the same colours in the same order. The generator is the classic C runtime
// one (state := state * 214013 + 2531011; each draw is bits 16..30 of the state, 0..32767),
// so a seed gives one sequence on every platform.
#include <cstdint>

#include "platform/wintypes.h"

class SeededColors {
 public:
  // The seed of the optimisation graphs.
  static constexpr uint32_t kGraphSeed = 480;

  explicit SeededColors(uint32_t seed = kGraphSeed) : m_state(seed) {}

  // The next draw, 0..32767.
  int Draw() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }
  // A colour of three draws: blue := first mod nModulus, green := second, red := third
  // (nModulus 1 to 256: the 3D lines take 256, the 2D series 255).
  COLORREF Next(int nModulus) {
    const DWORD blue = static_cast<DWORD>(Draw() % nModulus);
    const DWORD green = static_cast<DWORD>(Draw() % nModulus);
    const DWORD red = static_cast<DWORD>(Draw() % nModulus);
    return red | (green << 8) | (blue << 16);
  }

 private:
  uint32_t m_state;
};
