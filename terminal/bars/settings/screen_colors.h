#pragma once
// The screen colour styles: their list (string 63474, "n|name|RRRGGGBBB|..."), the colour
// pop-up of the main toolbar in which one click applies a style, the owner-drawn style
// combo and the settings page "界面样式" with its preview.
#include "terminal.h"
#include "tablekit/quotegrid.h"
#include "widgetplus/layout.h"
#include "bars/settings/style_preview.h"

inline constexpr UINT kColorStyleString = 63474;
inline constexpr UINT kSetupScreenColorForm = 638;
inline constexpr UINT kSetupScreenColorPreview = 463;
inline constexpr UINT kSetupScreenColorCombo = 478;
inline constexpr int kHighestColorStyle = 3;

// One element per style, in style order: "name|RRRGGGBBB".
TERMINAL_API void ReadColorStyles(CStringArray& styles);
// The number of styles (field 0 of the list).
TERMINAL_API int GetColorStyleCount();
// Characters 1-3, 4-6 and 7-9 of a colour field as red, green and blue, each read as atol
// reads it and cut to 8 bits; missing parts are 0.
TERMINAL_API COLORREF ColorStyleColor(const CString& strDigits);
// Field 2k + 1 and 2k + 2 of the list: the name and colour of style k.
TERMINAL_API CString ColorStyleName(int nStyle);
TERMINAL_API COLORREF ColorStyleColorOf(int nStyle);

// The rows of the colour pop-up: a swatch and a name per style.
class TERMINAL_API CScreenColorGrid : public CBasicGridCtrl {
 public:
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  // Shares the client width 4000 : 6000 between the two columns.
  void FitColumns();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// The colour pop-up; frees itself once its window is gone and clears the opener's pointer.
class TERMINAL_API CScreenColorGridWnd : public CWnd {
 public:
  explicit CScreenColorGridWnd(CScreenColorGridWnd** ppOwnerRef);
  ~CScreenColorGridWnd() override;

  // A pop-up tool window over rect (screen coordinates).
  BOOL Create(CWnd* pParent, const RECT& rect);
  CScreenColorGrid& Grid() { return m_grid; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  CScreenColorGrid m_grid;
  CScreenColorGridWnd** m_ppOwnerRef;
  CWnd* m_pParent = nullptr;
};

// The style combo: item k shows style k, whatever text the (sorted) list stores.
class TERMINAL_API CColorStyleCombo : public CComboBox {
 public:
  CColorStyleCombo();
  ~CColorStyleCombo() override;

  // Empties the list, adds every style's name and selects item 0.
  void FillStyles();
  const CStringArray& GetStyles() const { return m_styles; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}

 protected:
  CStringArray m_styles;
};

// The settings page of the screen style.
class TERMINAL_API CSetupScreenColor : public CFormWnd {
 public:
  CSetupScreenColor();
  ~CSetupScreenColor() override;

  void OnInitialUpdate() override;
  // Shows the style of the record (a style above 3 is first set to 0 in the record).
  void SetColorStyle(int* pStyle);
  // The selected style, also stored at pStyle.
  int GetColorStyle(int* pStyle);
  CColorStyleCombo& Combo() { return m_combo; }
  CScPreviewWnd& Preview() { return m_preview; }

 protected:
  afx_msg void OnStyleChanged();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

  CColorStyleCombo m_combo;
  CScPreviewWnd m_preview;
};
