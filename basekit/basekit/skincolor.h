#pragma once
// CONTROL_SKIN_COLOR: the process-wide colours with which the system's own controls
// (tabs, public buttons, themed parts) draw themselves, in 18 skins. One instance per
// process, used on the main thread only.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

#define SKIN_COLOR_COUNT 18      // skins 0-17
#define SKIN_TAB_COLORS 10       // 5 properties x 2 states
#define SKIN_BUTTON_COLORS 28    // 7 properties x 4 states
#define SKIN_THEME_COLORS 12     // 4 properties x 3 states
#define SKIN_ALL_COLORS (SKIN_TAB_COLORS + SKIN_BUTTON_COLORS + SKIN_THEME_COLORS)

class BASEKIT_API CONTROL_SKIN_COLOR {
 public:
  // Tab colours, property by property: outline, highlight, lower part, upper part, line;
  // state 0 a tab, state 1 the selected tab.
  struct STABCOLORSECTION {
    COLORREF clrColor[5][2];
  };
  // Public-button colours, property by property: frame, outer highlight, inner
  // highlight, outer shadow, inner shadow, upper fill, lower fill; states normal, hover,
  // pressed, disabled.
  struct SPUBLICBTNCOLORSECTION {
    COLORREF clrColor[7][4];
  };
  // Themed parts: 4 properties in 3 states.
  struct STHEMECOLORSECTION {
    COLORREF clrColor[4][3];
  };

  CONTROL_SKIN_COLOR();  // the initial colours
  CONTROL_SKIN_COLOR(const CONTROL_SKIN_COLOR& other);
  CONTROL_SKIN_COLOR& operator=(const CONTROL_SKIN_COLOR& other);
  virtual ~CONTROL_SKIN_COLOR();

  // The instance, made with the initial colours on first use; Release deletes it, so
  // the next GetInstance starts from the initial colours again.
  static CONTROL_SKIN_COLOR* GetInstance();
  static void Release();

  void InitColor();
  // A skin outside 0-17 counts as 0; the public-button colours keep their values.
  void SetSkinColor(int nSkin);
  // The skin whose key colour this is; a colour that is no key selects skin 0.
  void SetSkinColor(COLORREF clrKey);
  // The key colour of a skin (0-17), CLR_INVALID outside.
  static COLORREF GetSkinKeyColor(int nSkin);

  STABCOLORSECTION GetTabColor() const;
  SPUBLICBTNCOLORSECTION GetPublicBtnColor() const;
  STHEMECOLORSECTION GetThemeColor() const;
  COLORREF GetTabColor(int nProperty, int nState) const;
  COLORREF GetPublicBtnColor(int nProperty, int nState) const;
  COLORREF GetThemeColor(int nProperty, int nState) const;
  // All SKIN_ALL_COLORS colours in stored order: tab, public button, themed.
  const COLORREF* GetColorTable() const { return m_clrTable; }

 protected:
  COLORREF m_clrTable[SKIN_ALL_COLORS];
};
