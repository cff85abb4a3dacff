#pragma once
// Colour controls of the older control library: the colour check button, colour check
// box and colour static, the colour picker with its popup, and the library's four
// registered window messages.
#include "platform/afxwin.h"
#include "platform/afxstdctl.h"
#include "toolkitex/xtcolor.h"
#include "widgetlegacy/common.h"

namespace widgetlegacy {

// Registered at load under their own names.
extern WIDGETLEGACY_API UINT WM_COLOR_COLORBUTTON_CLICKED;
extern WIDGETLEGACY_API UINT WM_COLOR_COLORBUTTON_DBLCLICKED;
extern WIDGETLEGACY_API UINT WM_COLOR_CHECKBOX_CLICKED;
extern WIDGETLEGACY_API UINT WM_COLOR_CHECKBOX_DBLCLICKED;

// Notifications of the colour popup (sent to its listeners; 35269 to the owner).
#define WM_TIVCOLOR_SELCHANGE (WM_APP + 2500)     // the chosen colour equals the current one
#define WM_TIVCOLOR_DROPDOWN (WM_APP + 2501)      // the popup window was created
#define WM_TIVCOLOR_SELENDOK (WM_APP + 2503)      // a different colour was chosen
#define WM_TIVCOLOR_SELENDCANCEL (WM_APP + 2504)  // closed without a choice
#define WM_TIVCOLOR_SELNOFILL (WM_APP + 2505)     // the no-fill button was chosen

// The custom colours file of the colour popups.
#define TIVCOLOR_USERCOLOR_FILE ".\\UserColor.dat"

// ---- Colour check button, check box and static -----------------------------------------

// What the colour check button and the colour check box share: the check state, the text
// and back colours, the mark's place and the owner-drawn style.
class WIDGETLEGACY_API CColorMarkButton : public CButton {
 public:
  explicit CColorMarkButton(COLORREF clrBack);
  ~CColorMarkButton() override;

  int GetCheck() const { return m_nCheck; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void SetCtlColor(COLORREF clrSpare, COLORREF clrBack) {
    m_clrSpare = clrSpare;
    m_clrBack = clrBack;
  }

 protected:
  void PreSubclassWindow() override;
  // The face in the back colour, the text right of the mark in hFont and the mark in
  // nMarkState's look.
  void DrawFace(LPDRAWITEMSTRUCT lpDIS, HFONT hFont, UINT nMarkState);
  // Sends nMsg to the parent with this button as wParam.
  void NotifyParent(UINT nMsg, LPARAM lParam);

  int m_nCheck;
  COLORREF m_clrText;
  COLORREF m_clrSpare;
  COLORREF m_clrBack;
  CRect m_rcMark;
};

class WIDGETLEGACY_API CColorButton : public CColorMarkButton {
 public:
  CColorButton();
  ~CColorButton() override;

  void SetCheck(int nCheck);
  void SetFont(CFont* pFont) { m_pFont = pFont; }
  void SetClickMode(UINT nMode) { m_nClickMode = nMode; }
  void SetButtonMode(UINT nMode) { m_nButtonMode = nMode; }
  COLORREF GetBackColor() const { return m_clrBack; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  CFont* m_pFont;
  UINT m_nClickMode;
  UINT m_nButtonMode;
};

class WIDGETLEGACY_API CColorCheckBox : public CColorMarkButton {
 public:
  CColorCheckBox();
  ~CColorCheckBox() override;

  void SetCheck(int nCheck) { m_nCheck = nCheck; }
  void SetFont(HFONT hFont) { m_hFont = hFont; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  HFONT m_hFont;
};

class WIDGETLEGACY_API CColorStatic : public CStatic {
 public:
  CColorStatic();
  ~CColorStatic() override;

  void SetTextColor(COLORREF clr);
  void SetBkColor(COLORREF clr);
  void SetBlinkTextColors(COLORREF clr1, COLORREF clr2);
  void SetBlinkBkColors(COLORREF clr1, COLORREF clr2);
  void StartTextBlink(int bStart, UINT nSpeed);
  void StartBkBlink(int bStart, UINT nSpeed);
  void EnableNotify(CWnd* pWnd, UINT nMessage);
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBkColor() const { return m_clrBack; }
  static int GetVersionI() { return 10; }
  static CString GetVersionC() { return CString("1.0"); }

  // State of the blinking, for hosts that show it.
  UINT GetTimerID() const { return m_nTimer; }
  int GetTextBlinkPhase() const { return m_nTextPhase; }
  int GetBkBlinkPhase() const { return m_nBkPhase; }
  UINT GetTimerElapse() const { return m_nElapse; }

 protected:
  void StartBlinkTimer(int bStart, UINT nSpeed);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:

  UINT m_nTimer;
  COLORREF m_clrText;
  COLORREF m_clrBlinkText[2];
  int m_bTextBlink;
  int m_nTextPhase;
  COLORREF m_clrBack;
  COLORREF m_clrBlinkBack[2];
  int m_bBkBlink;
  int m_nBkPhase;
  CBrush m_brBack;
  CBrush m_brBlink[2];
  CWnd* m_pNotifyWnd;
  UINT m_nNotifyMsg;
  UINT m_nElapse;
};

// ---- Colour picker and popup -----------------------------------------------------------

class WIDGETLEGACY_API CTivColorPicker : public CXTColorPicker {
  DECLARE_DYNAMIC(CTivColorPicker)
 public:
  CTivColorPicker();
  ~CTivColorPicker() override;

  UINT GetCurSel() { return static_cast<UINT>(GetColor()); }
  void SetCurSel(int nColor);
  virtual void RegisterDefaultItem(DWORD dwColor);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void RedrawNow();
  // Opens the library's popup under the picker (its shadow as bShadow says) and gives it the
  // focus; when it cannot open, the picker is shown closed again.
  void OpenColorPopup(BOOL bShadow);
  afx_msg LRESULT OnShowPopup(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class WIDGETLEGACY_API CTivColorPopup : public CXTColorPopup {
  DECLARE_DYNAMIC(CTivColorPopup)
 public:
  CTivColorPopup(BOOL bAutoDelete = FALSE, long lCallerParam = 0);
  ~CTivColorPopup() override;

  BOOL CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                   COLORREF clrDefault = CLR_DEFAULT) override;
  void FinishSelection(int nCurSel) override;

  // Whether this popup read the shared custom colour list (and so writes it back).
  BOOL HadUserColors() const { return m_bOwnsUserColors; }
  // Reads the custom colours file into the shared list: at most nLimit colours, the
  // newest of the file; FALSE when the file cannot be opened.
  static BOOL ReadUserColors(LPCSTR lpszPath, int nLimit);
  // Writes the shared list to the file through a sibling temporary file.
  static BOOL WriteUserColors(LPCSTR lpszPath);

 protected:
  void PostNcDestroy() override;
  // The platform colour dialog (initial colour 0, no flags, the popup as parent).
  BOOL ChooseMoreColor(COLORREF& clr) override;
  CString GetCellTipText(XT_COLOR_CELL* pCell) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 protected:

  BOOL m_bOwnsUserColors;  // set when the popup filled the shared list from the file
};

// The picker used inside the colour host: it opens the library's popup itself, without
// the popup's shadow.
class WIDGETLEGACY_API CTivColorPickerEx : public CTivColorPicker {
 public:
  CTivColorPickerEx();
  ~CTivColorPickerEx() override;
  void ShowPopupWindow() override;

 protected:
  afx_msg void OnClicked();
  afx_msg LRESULT OnShowPopupEx(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

}  // namespace widgetlegacy
