// The buttons of user screens. CWrappingScriptButton is the facade the runtime's button
// embeds: it makes one inner button of one of three kinds (a plain button, an image button
// with bitmaps from the resource chain, a custom-drawn button with a four-state bevel made
// from a face colour), passes text, colours, font, focus, size and enabling on to it, and
// reports each click through its virtual OnClicked. CScriptXTRollOverBtn is the roll-over
// button of the order inputs. GUI thread only.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxwin.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/buttons.h"

class FORMWIDGETS_API CWrappingScriptButton {
 public:
  // The kinds of inner button.
  enum Kind { kPlain = 0, kImage = 1, kCustom = 2 };

  CWrappingScriptButton();
  virtual ~CWrappingScriptButton();
  CWrappingScriptButton(const CWrappingScriptButton&) = delete;
  CWrappingScriptButton& operator=(const CWrappingScriptButton&) = delete;

  // Called on every click of the inner button. Nothing here; the owner overrides it.
  virtual void OnClicked();

  // Each makes the inner button at (0, 0, rect width, rect height) of the parent; owner is the
  // facade its clicks reach. TRUE when made; FALSE leaves the facade without a button.
  int CreateBtn(const char* lpszTitle, CWnd* pParent, void* pOwner, DWORD dwStyle, CRect rect, UINT nID,
                BOOL bFixBkgnd);
  // The image string is a bitmap resource number; a missing bitmap leaves the button bare.
  int CreateRollOverBtn(CWnd* pParent, void* pOwner, DWORD dwStyle, CRect rect, UINT nID, CString strImage);
  int CreateCustomBtn(const char* lpszTitle, DWORD dwStyle, CRect rect, CWnd* pParent, void* pOwner, UINT nID);

  // The inner button's text; "" for an image button or without a button.
  CString GetText();
  // Ignored for an image button.
  void SetText(CString strText);
  void EnableBtn(BOOL bEnable);
  void SetBtnFocus();
  // Plain and custom: WM_SETFONT with redraw (the plain button remembers it); image: nothing.
  void SetBtnFont(CFont* pFont);
  CFont* GetBtnFont();
  void MoveButton(int cx, int cy);
  void SetUseImage(int bUse);
  COLORREF GetFaceClr() const { return m_clrFace; }
  COLORREF GetTextClr() const { return m_clrText; }
  // Both record the colour and pass it to a plain or custom button.
  void SetFaceClr(COLORREF clr);
  void SetTextClr(COLORREF clr);
  // Image button only: the bitmap resource sized to the rectangle, when it exists.
  void SetBitMaps(CRect rect, long nBitmapId);

  CWnd* GetButtonWnd() const { return m_pButton; }
  int GetKind() const { return m_nKind; }

 protected:
  CWnd* m_pButton;     // owned; null until a create succeeds
  COLORREF m_clrText;  // -1: not set
  COLORREF m_clrFace;  // -1: not set
  int m_nKind;
};

// The plain kind.
class FORMWIDGETS_API CScriptButton : public CTPBaseButton {
  DECLARE_DYNAMIC(CScriptButton)
 public:
  CScriptButton();
  void SetWrapClass(CWrappingScriptButton* pFacade) { m_pFacade = pFacade; }
  void SetBtnFont(CFont* pFont);
  CFont* GetRememberedFont() const { return m_pRememberedFont; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  CWrappingScriptButton* m_pFacade;
  CFont* m_pRememberedFont;
};

// The image kind.
class FORMWIDGETS_API CScriptRollOverBtn : public CXTRollOverButton {
  DECLARE_DYNAMIC(CScriptRollOverBtn)
 public:
  CScriptRollOverBtn();
  void SetWrapClass(CWrappingScriptButton* pFacade) { m_pFacade = pFacade; }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  CWrappingScriptButton* m_pFacade;
};

// The custom-drawn kind: a two-tone face, a border and a two-pixel bevel in four states
// (0 normal, 1 mouse over, 2 pressed, 3 disabled), from five colour sets made from the face
// colour when fixed colours are on, else from the skin's public-button colours.
class FORMWIDGETS_API CCommonScriptBtn : public CUserSetTextColorButton {
  DECLARE_DYNCREATE(CCommonScriptBtn)
 public:
  // The colour sets, each indexed by state.
  enum ColorSet { kUpperFace = 0, kLowerFace, kBorder, kHighlight, kShadow, kColorSets };

  CCommonScriptBtn();
  ~CCommonScriptBtn() override;

  void SetFixedColor(int bFixed) { m_bFixedColor = bFixed; }
  // With fixed colours on: makes (first call) or recomputes the colour sets from face.
  void SetFaceColor(COLORREF clrFace);
  void SetWrapClass(void* pFacade) { m_pFacade = static_cast<CWrappingScriptButton*>(pFacade); }
  void SetBtnFont(CFont* pFont);
  void OnBnClicked();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // The colour of a set in a state; 0 before the sets are made.
  COLORREF GetSetColor(int nSet, int nState) const;
  // The drawing state of an item state (pressed, disabled, mouse over, normal).
  int StateOf(UINT nItemState) const;

  // Each of red, green and blue: v * (255 - amount) / 255, and v + (255 - v) * amount / 255,
  // rounded to the nearest.
  static COLORREF DarkenColor(long nAmount, COLORREF clr);
  static COLORREF LightenColor(long nAmount, COLORREF clr);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  int m_bFixedColor;
  COLORREF* m_pColorSets;  // kColorSets x 4, owned; null until made
  CWrappingScriptButton* m_pFacade;
};

// The roll-over button the order count and order price windows embed: it answers its
// resizing mode itself instead of asking the main window.
class FORMWIDGETS_API CScriptXTRollOverBtn : public CXTRollOverButton {
  DECLARE_DYNCREATE(CScriptXTRollOverBtn)
 public:
  int SetResizingMode() override;
};
