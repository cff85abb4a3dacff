#pragma once
// The colours of the portfolio graph page's strategies past its fixed palette: the C
// runtime's generator (state := state * 214013 + 2531011; each draw bits 16..30 of the
// state), seeded with 480 before every rebuild, so a portfolio gets the same colours in
// every run and on every platform. (The optimisation graphs' seeded colours were not on the
// main line when the page was built; this is the least generator the page needs.)
#include <cstdint>

#include "platform/wintypes.h"

class CSystemPortfolioColors {
 public:
  static constexpr uint32_t kSeed = 480;
  explicit CSystemPortfolioColors(uint32_t nSeed = kSeed) : m_state(nSeed) {}

  // The next draw, 0..32767.
  int Draw() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }
  // Three draws modulo 255: blue from the first, green from the second, red from the third.
  COLORREF Next() {
    const DWORD blue = static_cast<DWORD>(Draw() % 255);
    const DWORD green = static_cast<DWORD>(Draw() % 255);
    const DWORD red = static_cast<DWORD>(Draw() % 255);
    return red | (green << 8) | (blue << 16);
  }

 private:
  uint32_t m_state;
};
