// The skin colours of the system's controls.
#include <cstring>

#include "kitimpl.h"

namespace {

constexpr int kTab = 0;
constexpr int kButton = SKIN_TAB_COLORS;
constexpr int kTheme = SKIN_TAB_COLORS + SKIN_BUTTON_COLORS;

constexpr COLORREF kInitialColors[SKIN_ALL_COLORS] = {
    // tab, properties 0-4, states 0 and 1
    RGB(163, 163, 163), RGB(163, 163, 163), RGB(247, 247, 247), RGB(247, 247, 247), RGB(238, 238, 238),
    RGB(238, 238, 238), RGB(224, 224, 224), RGB(224, 224, 224), RGB(0, 0, 0), RGB(0, 0, 0),
    // public button, properties 0-6, states 0-3
    RGB(172, 173, 173), RGB(83, 83, 84), RGB(83, 83, 84), RGB(172, 173, 173),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(171, 172, 172), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(200, 200, 200), RGB(255, 255, 255),
    RGB(208, 209, 209), RGB(182, 186, 180), RGB(255, 255, 255), RGB(208, 208, 209),
    RGB(229, 229, 229), RGB(216, 219, 212), RGB(221, 221, 221), RGB(229, 229, 229),
    RGB(255, 255, 255), RGB(250, 252, 246), RGB(221, 221, 221), RGB(255, 255, 255),
    RGB(243, 243, 243), RGB(232, 236, 226), RGB(221, 221, 221), RGB(243, 243, 243),
    // themed, properties 0-3, states 0-2
    RGB(165, 165, 165), RGB(165, 165, 165), RGB(165, 165, 165),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(247, 247, 247), RGB(247, 247, 247), RGB(247, 247, 247),
    RGB(230, 230, 230), RGB(230, 230, 230), RGB(230, 230, 230),
};

// The colours a skin changes, per skin: tab properties 1-4 in state 1, then themed
// properties 0-3 in states 1 and 2.
constexpr COLORREF kSkinColors[SKIN_COLOR_COUNT][12] = {
    {RGB(255, 191, 191), RGB(254, 40, 40), RGB(214, 0, 0), RGB(225, 0, 0), RGB(115, 25, 33), RGB(115, 25, 33), RGB(247, 165, 165), RGB(247, 165, 165), RGB(254, 40, 40), RGB(230, 0, 0), RGB(195, 7, 8), RGB(214, 0, 0)},
    {RGB(226, 226, 226), RGB(144, 144, 144), RGB(121, 121, 121), RGB(86, 86, 86), RGB(49, 49, 49), RGB(49, 49, 49), RGB(194, 194, 194), RGB(194, 194, 194), RGB(144, 144, 144), RGB(118, 118, 118), RGB(108, 108, 108), RGB(106, 106, 106)},
    {RGB(180, 180, 180), RGB(115, 115, 115), RGB(97, 97, 97), RGB(69, 69, 69), RGB(39, 39, 39), RGB(39, 39, 39), RGB(155, 155, 155), RGB(155, 155, 155), RGB(115, 115, 115), RGB(95, 95, 95), RGB(87, 87, 87), RGB(85, 85, 85)},
    {RGB(239, 225, 212), RGB(213, 142, 74), RGB(178, 116, 64), RGB(172, 65, 0), RGB(85, 45, 13), RGB(85, 45, 13), RGB(221, 193, 166), RGB(221, 193, 166), RGB(213, 142, 74), RGB(175, 114, 62), RGB(171, 103, 46), RGB(162, 102, 51)},
    {RGB(224, 198, 173), RGB(205, 125, 48), RGB(157, 105, 56), RGB(151, 74, 0), RGB(75, 42, 11), RGB(75, 42, 11), RGB(208, 169, 132), RGB(208, 169, 132), RGB(205, 125, 48), RGB(154, 103, 55), RGB(150, 94, 40), RGB(143, 93, 45)},
    {RGB(206, 164, 137), RGB(170, 96, 48), RGB(131, 83, 53), RGB(124, 52, 7), RGB(62, 32, 13), RGB(62, 32, 13), RGB(190, 137, 104), RGB(190, 137, 104), RGB(170, 96, 48), RGB(129, 81, 51), RGB(125, 73, 40), RGB(119, 73, 43)},
    {RGB(214, 237, 222), RGB(84, 203, 124), RGB(73, 169, 105), RGB(13, 159, 62), RGB(18, 80, 39), RGB(18, 80, 39), RGB(170, 217, 186), RGB(170, 217, 186), RGB(84, 203, 124), RGB(70, 167, 102), RGB(55, 162, 91), RGB(59, 154, 91)},
    {RGB(197, 222, 184), RGB(108, 192, 66), RGB(95, 150, 68), RGB(57, 139, 15), RGB(35, 70, 18), RGB(35, 70, 18), RGB(165, 203, 145), RGB(165, 203, 145), RGB(108, 192, 66), RGB(93, 147, 66), RGB(83, 143, 53), RGB(83, 136, 56)},
    {RGB(181, 208, 143), RGB(122, 175, 49), RGB(101, 134, 54), RGB(77, 127, 7), RGB(42, 63, 13), RGB(42, 63, 13), RGB(158, 193, 109), RGB(158, 193, 109), RGB(122, 175, 49), RGB(99, 132, 53), RGB(92, 129, 41), RGB(90, 122, 44)},
    {RGB(232, 217, 234), RGB(178, 102, 185), RGB(149, 87, 155), RGB(129, 34, 138), RGB(67, 27, 71), RGB(67, 27, 71), RGB(207, 177, 210), RGB(207, 177, 210), RGB(178, 102, 185), RGB(147, 85, 152), RGB(140, 71, 146), RGB(134, 73, 140)},
    {RGB(206, 186, 220), RGB(138, 74, 184), RGB(115, 73, 145), RGB(86, 23, 132), RGB(48, 21, 67), RGB(48, 21, 67), RGB(178, 149, 199), RGB(178, 149, 199), RGB(138, 74, 184), RGB(113, 71, 142), RGB(104, 58, 137), RGB(102, 61, 131)},
    {RGB(176, 147, 205), RGB(112, 56, 168), RGB(94, 59, 130), RGB(67, 13, 121), RGB(38, 16, 61), RGB(38, 16, 61), RGB(151, 114, 188), RGB(151, 114, 188), RGB(112, 56, 168), RGB(92, 57, 128), RGB(85, 46, 124), RGB(83, 48, 118)},
    {RGB(216, 222, 235), RGB(95, 127, 192), RGB(81, 108, 161), RGB(26, 66, 146), RGB(24, 41, 74), RGB(24, 41, 74), RGB(174, 187, 213), RGB(174, 187, 213), RGB(95, 127, 192), RGB(79, 105, 158), RGB(65, 94, 152), RGB(68, 94, 145)},
    {RGB(184, 200, 222), RGB(66, 119, 192), RGB(68, 102, 150), RGB(15, 67, 139), RGB(18, 40, 70), RGB(18, 40, 70), RGB(145, 169, 203), RGB(145, 169, 203), RGB(66, 119, 192), RGB(66, 100, 147), RGB(53, 90, 143), RGB(56, 89, 136)},
    {RGB(143, 165, 208), RGB(49, 91, 175), RGB(54, 81, 134), RGB(7, 47, 127), RGB(13, 30, 63), RGB(13, 30, 63), RGB(109, 137, 193), RGB(109, 137, 193), RGB(49, 91, 175), RGB(53, 79, 132), RGB(41, 70, 129), RGB(44, 70, 122)},
    {RGB(216, 232, 235), RGB(95, 176, 192), RGB(81, 148, 161), RGB(26, 126, 146), RGB(24, 66, 74), RGB(24, 66, 74), RGB(174, 206, 213), RGB(174, 206, 213), RGB(95, 176, 192), RGB(79, 145, 158), RGB(65, 138, 152), RGB(68, 132, 145)},
    {RGB(184, 217, 222), RGB(66, 175, 192), RGB(68, 139, 150), RGB(15, 123, 139), RGB(18, 63, 70), RGB(18, 63, 70), RGB(145, 195, 203), RGB(145, 195, 203), RGB(66, 175, 192), RGB(66, 136, 147), RGB(53, 131, 143), RGB(56, 125, 136)},
    {RGB(143, 200, 208), RGB(49, 158, 175), RGB(54, 124, 134), RGB(7, 111, 127), RGB(13, 57, 63), RGB(13, 57, 63), RGB(109, 182, 193), RGB(109, 182, 193), RGB(49, 158, 175), RGB(53, 122, 132), RGB(41, 117, 129), RGB(44, 112, 122)},
};

constexpr COLORREF kSkinKeys[SKIN_COLOR_COUNT] = {
    RGB(238, 238, 238), RGB(225, 225, 225), RGB(175, 175, 175), RGB(247, 235, 219), RGB(227, 204, 173),
    RGB(202, 161, 122), RGB(224, 248, 231), RGB(238, 246, 222), RGB(193, 212, 153), RGB(242, 233, 243),
    RGB(231, 211, 246), RGB(222, 195, 243), RGB(227, 233, 246), RGB(201, 215, 237), RGB(171, 191, 227),
    RGB(233, 246, 249), RGB(210, 237, 241), RGB(169, 219, 227),
};

CONTROL_SKIN_COLOR* g_instance = nullptr;

}  // namespace

CONTROL_SKIN_COLOR::CONTROL_SKIN_COLOR() { InitColor(); }

CONTROL_SKIN_COLOR::CONTROL_SKIN_COLOR(const CONTROL_SKIN_COLOR& other) {
  std::memcpy(m_clrTable, other.m_clrTable, sizeof(m_clrTable));
}

CONTROL_SKIN_COLOR& CONTROL_SKIN_COLOR::operator=(const CONTROL_SKIN_COLOR& other) {
  if (this != &other) std::memcpy(m_clrTable, other.m_clrTable, sizeof(m_clrTable));
  return *this;
}

CONTROL_SKIN_COLOR::~CONTROL_SKIN_COLOR() = default;

CONTROL_SKIN_COLOR* CONTROL_SKIN_COLOR::GetInstance() {
  if (g_instance == nullptr) g_instance = new CONTROL_SKIN_COLOR;
  return g_instance;
}

void CONTROL_SKIN_COLOR::Release() {
  delete g_instance;
  g_instance = nullptr;
}

void CONTROL_SKIN_COLOR::InitColor() { std::memcpy(m_clrTable, kInitialColors, sizeof(m_clrTable)); }

void CONTROL_SKIN_COLOR::SetSkinColor(int nSkin) {
  if (nSkin < 0 || nSkin >= SKIN_COLOR_COUNT) nSkin = 0;
  const COLORREF* skin = kSkinColors[nSkin];
  COLORREF* tab = m_clrTable + kTab;
  tab[0] = RGB(163, 163, 163);  // outline
  tab[1] = RGB(0, 0, 0);        // the selected tab's outline
  const COLORREF tabState0[4] = {RGB(247, 247, 247), RGB(238, 238, 238), RGB(224, 224, 224), RGB(0, 0, 0)};
  for (int p = 1; p <= 4; ++p) {
    tab[2 * p] = tabState0[p - 1];
    tab[2 * p + 1] = skin[p - 1];
  }
  COLORREF* theme = m_clrTable + kTheme;
  const COLORREF themeState0[4] = {RGB(165, 165, 165), RGB(255, 255, 255), RGB(247, 247, 247), RGB(230, 230, 230)};
  for (int p = 0; p < 4; ++p) {
    theme[3 * p] = themeState0[p];
    theme[3 * p + 1] = skin[4 + 2 * p];
    theme[3 * p + 2] = skin[5 + 2 * p];
  }
}

void CONTROL_SKIN_COLOR::SetSkinColor(COLORREF clrKey) {
  int skin = 0;
  for (int k = 0; k < SKIN_COLOR_COUNT; ++k)
    if (kSkinKeys[k] == clrKey) {
      skin = k;
      break;
    }
  SetSkinColor(skin);
}

COLORREF CONTROL_SKIN_COLOR::GetSkinKeyColor(int nSkin) {
  return nSkin >= 0 && nSkin < SKIN_COLOR_COUNT ? kSkinKeys[nSkin] : CLR_INVALID;
}

CONTROL_SKIN_COLOR::STABCOLORSECTION CONTROL_SKIN_COLOR::GetTabColor() const {
  STABCOLORSECTION section;
  std::memcpy(section.clrColor, m_clrTable + kTab, sizeof(section.clrColor));
  return section;
}

CONTROL_SKIN_COLOR::SPUBLICBTNCOLORSECTION CONTROL_SKIN_COLOR::GetPublicBtnColor() const {
  SPUBLICBTNCOLORSECTION section;
  std::memcpy(section.clrColor, m_clrTable + kButton, sizeof(section.clrColor));
  return section;
}

CONTROL_SKIN_COLOR::STHEMECOLORSECTION CONTROL_SKIN_COLOR::GetThemeColor() const {
  STHEMECOLORSECTION section;
  std::memcpy(section.clrColor, m_clrTable + kTheme, sizeof(section.clrColor));
  return section;
}

COLORREF CONTROL_SKIN_COLOR::GetTabColor(int nProperty, int nState) const {
  if (nProperty < 0 || nProperty >= 5 || nState < 0 || nState >= 2) return CLR_INVALID;
  return m_clrTable[kTab + 2 * nProperty + nState];
}

COLORREF CONTROL_SKIN_COLOR::GetPublicBtnColor(int nProperty, int nState) const {
  if (nProperty < 0 || nProperty >= 7 || nState < 0 || nState >= 4) return CLR_INVALID;
  return m_clrTable[kButton + 4 * nProperty + nState];
}

COLORREF CONTROL_SKIN_COLOR::GetThemeColor(int nProperty, int nState) const {
  if (nProperty < 0 || nProperty >= 4 || nState < 0 || nState >= 3) return CLR_INVALID;
  return m_clrTable[kTheme + 3 * nProperty + nState];
}
