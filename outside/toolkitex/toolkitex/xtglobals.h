#pragma once
// The toolkit's shared pieces: its export macro, styles and messages, the shared drawing
// data (colours, metrics, fonts and switches every control of the toolkit draws with),
// the theme host that the themed controls carry as a second base, the memory device
// context and the window shadow.
#include "platform/afxwin.h"
#include "platform/afxcmn.h"

#ifndef TOOLKITEX_API
#define TOOLKITEX_API PLATFORM_EXPORT
#endif

// ---- Button styles of CXTButton (SetXButtonStyle) ------------------------------------------
#define BS_XT_SEMIFLAT 0x0001       // a thin raised frame at rest, sunken while pressed
#define BS_XT_FLAT 0x0002           // no frame at rest; raised under the mouse, sunken while pressed
#define BS_XT_TWOROWS 0x0004        // the image above the text
#define BS_XT_SHOWFOCUS 0x0010      // a focus rectangle while the button has the focus
#define BS_XT_HILITEPRESSED 0x0020  // the face lightens while pressed
#define BS_XT_XPFLAT 0x0040         // no frame at rest; a highlighted face and frame under the mouse
#define BS_XT_WINXP_COMPAT 0x1000   // keep the system look (treated as plain 3-D)

// ---- Colour picker and popup ------------------------------------------------------------------
// Popup styles (the same value in picker and popup).
#define CPS_XT_NOFILL 0x0001        // the top button is "no fill" instead of "automatic"
#define CPS_XT_EXTENDED 0x0002      // the 40-colour palette instead of the 16-colour one
#define CPS_XT_MORECOLORS 0x0004    // a row of custom colours and a more-colours button
// Cell styles of XT_COLOR_CELL besides the popup style of the top button.
#define CPS_XT_COLORCELL 0x0008     // a colour cell
#define CPS_XT_MORECELL 0x0010      // the more-colours button

// Notifications of a popup to its listeners and of a picker to its owner (wParam the
// colour, lParam the popup's caller value or the picker's control id). The older set:
#define CPN_XT_SELCHANGE (WM_APP + 2500)     // a colour equal to the current one was chosen
#define CPN_XT_DROPDOWN (WM_APP + 2501)      // the popup was created
#define CPN_XT_CLOSEUP (WM_APP + 2502)       // the popup closed
#define CPN_XT_SELENDOK (WM_APP + 2503)      // a different colour was chosen
#define CPN_XT_SELENDCANCEL (WM_APP + 2504)  // closed without a choice
#define CPN_XT_SELNOFILL (WM_APP + 2505)     // the no-fill button was chosen (wParam -1)
// The current edition's numbers for the same notifications, in the same order; pickers
// understand both sets.
#define CPN_XTP_SELCHANGE 10025
#define CPN_XTP_DROPDOWN 10026
#define CPN_XTP_CLOSEUP 10027
#define CPN_XTP_SELENDOK 10028
#define CPN_XTP_SELENDCANCEL 10029
#define CPN_XTP_SELNOFILL 10030
// Posted by a picker to itself to open its popup.
#define WM_XT_SHOWPOPUP (WM_APP + 1)

// "No colour" of the colour controls.
#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFL
#endif
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000L
#endif

// ---- Shared drawing data ----------------------------------------------------------------------

// One instance per process, filled from the system colours and metrics on first use.
// The controls read it while drawing; a host may change the switches and colours.
class TOOLKITEX_API CXTAuxData {
 public:
  static CXTAuxData& GetData();
  virtual ~CXTAuxData();

  void UpdateSysColors();   // the colours again from the system
  void UpdateSysMetrics();  // the metrics again from the system
  void LoadSysFonts();      // the fonts made anew

  COLORREF clr3DFace;
  COLORREF clr3DShadow;
  COLORREF clr3DDkShadow;
  COLORREF clr3DHilight;
  COLORREF clr3DLight;
  COLORREF clrBtnText;
  COLORREF clrGrayText;
  COLORREF clrHighlight;
  COLORREF clrHighlightText;
  COLORREF clrWindow;
  COLORREF clrWindowText;
  COLORREF clrWindowFrame;
  COLORREF clrMenu;
  COLORREF clrMenuText;
  COLORREF clrInfoBk;
  COLORREF clrInfoText;
  COLORREF clrXPHighlight;        // face of a flat item under the mouse
  COLORREF clrXPHighlightPushed;  // ... while pressed
  COLORREF clrXPHighlightBorder;  // frame of a flat item under the mouse
  COLORREF clrXPBarFace;          // image column of menus in the office look
  COLORREF clrDisabledFill;       // swatch of a disabled colour picker
  COLORREF clrDisabledOutline;    // its frame and text

  int cxEdge, cyEdge;
  int cxBorder, cyBorder;
  int cxSmIcon, cySmIcon;
  int cxVScroll;
  int cxDropArrow;   // the drop-arrow part of pickers and flat combos
  int cyMenuItem;    // height of a menu entry

  CFont font;          // the controls' text
  CFont fontBold;
  CFont fontMenu;      // menu entries
  CFont fontMenuBold;  // the default entry of a menu

  BOOL bXPMode;       // office look: menus with an image column and taller first/last entries
  BOOL bMenuShadows;  // popups cast a shadow
  BOOL bFlatFrame;    // popups have a flat frame instead of a dialog frame

 private:
  CXTAuxData();
  CXTAuxData(const CXTAuxData&) = delete;
  CXTAuxData& operator=(const CXTAuxData&) = delete;
};
typedef CXTAuxData XT_AUX_DATA;

// ---- Themes -----------------------------------------------------------------------------------

enum XTThemeStyle { xtThemeDefault = 0, xtThemeOfficeXP = 1, xtThemeOffice2003 = 2 };

// The theme side of the themed controls: which theme they draw in, and the class that
// made their theme (none for the plain look).
class TOOLKITEX_API CXTThemeManagerStyleHost {
 public:
  explicit CXTThemeManagerStyleHost(CRuntimeClass* pThemeFactoryClass = nullptr);
  virtual ~CXTThemeManagerStyleHost();
  CRuntimeClass* GetThemeFactoryClass() const { return m_pThemeFactoryClass; }
  void SetTheme(XTThemeStyle eTheme);
  XTThemeStyle GetTheme() const { return m_eTheme; }

 protected:
  virtual void OnThemeChanged() {}
  CRuntimeClass* m_pThemeFactoryClass;
  XTThemeStyle m_eTheme;
};

// ---- Memory device context --------------------------------------------------------------------

// Draws into a bitmap of the rectangle and copies it to the target when it goes away,
// with the target's coordinates. The bitmap starts filled with clrColor (CLR_DEFAULT:
// the 3-D face colour; CLR_NONE: the target's pixels). On a printer context the drawing
// goes straight to the target.
class TOOLKITEX_API CXTMemDC : public CDC {
 public:
  CXTMemDC(CDC* pDC, const CRect& rect, COLORREF clrColor = CLR_DEFAULT);
  ~CXTMemDC() override;
  void Discard();  // nothing is copied back
  void FromDC();   // the target's pixels into the bitmap
  CBitmap& GetBitmap() { return m_bitmap; }
  BOOL IsMemDC() const { return m_bMemDC; }

 protected:
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap;
  CDC* m_pDC;
  CRect m_rc;
  BOOL m_bMemDC;
  BOOL m_bValid;
};

// ---- Window shadow ------------------------------------------------------------------------

// A soft shadow along the right and bottom edges of a pop-up window: two small pop-ups
// behind it that show the screen under them darkened towards the window.
class TOOLKITEX_API CXTWndShadow {
 public:
  CXTWndShadow();
  ~CXTWndShadow();
  // Shadows the window at its present place; FALSE when the shadow cannot be made.
  BOOL Create(HWND hWndOwner, int nDepth = 4);
  void Destroy();
  // Follows the window after it moved or changed its size.
  void Update();
  BOOL IsVisible() const;
  HWND GetOwner() const { return m_hOwner; }
  int GetDepth() const { return m_nDepth; }
  // The screen rectangles of the right and bottom strips (empty without a shadow).
  CRect GetRightRect() const;
  CRect GetBottomRect() const;

 private:
  CXTWndShadow(const CXTWndShadow&) = delete;
  CXTWndShadow& operator=(const CXTWndShadow&) = delete;
  HWND m_hOwner;
  HWND m_hRight;
  HWND m_hBottom;
  int m_nDepth;
};

// Darkens the pixels of rect in the DC as a shadow that fades towards the rectangle's
// far edges (nDepth pixels wide); the pixels under it must already be in the DC.
TOOLKITEX_API void XTDrawShadow(CDC* pDC, const CRect& rect, BOOL bRightStrip, int nDepth);
// A colour between two colours (nPercent of clrTo).
TOOLKITEX_API COLORREF XTBlendColor(COLORREF clrFrom, COLORREF clrTo, int nPercent);
