// The order count input of user screens. CScriptCountWnd is a numeric edit with a spin that
// steps by the symbol's trading unit, a picker button for the quantity presets and, when
// wanted, three quick-count buttons whose captions come from the presets file (dealpad's
// JumunCountIniPath, section "count_F", keys "0_0" to "0_2"; defaults 1, 2, 3). It starts
// from the order settings' default quantity. CWrappingScriptCountWnd is the facade the
// script control embeds; the window calls it back when its value changes by typing,
// SetValue or stepping (not by a quick count or the picker). GUI thread only.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxwin.h"

struct CODE_TABLE;
class CColorNumEdit;
class CCustomSpinCtrl;
class CPublicCustomButton;
class CScriptXTRollOverBtn;
class CWrappingScriptCountWnd;

namespace formwidgets {
constexpr int kMaxOrderCount = 999999999;
constexpr int kQuickCounts = 3;
// The quantity after nSteps from v by the unit (up to the next multiple, down to the one
// below), capped at kMaxOrderCount; below 1 means an empty edit.
FORMWIDGETS_API int SteppedCount(int v, int nSteps, int nUnit);
}  // namespace formwidgets

class FORMWIDGETS_API CScriptCountWnd : public CWnd {
  DECLARE_DYNAMIC(CScriptCountWnd)
 public:
  enum { kEditId = 10022, kSpinId = 467, kPickerId = 10145, kQuickId = 10146, kPickerSize = 24 };

  CScriptCountWnd();
  ~CScriptCountWnd() override;

  void SetWrapClass(void* pFacade) { m_pFacade = static_cast<CWrappingScriptCountWnd*>(pFacade); }
  void SetShowBtn(int bShow, int nWidth) {
    m_bShowBtn = bShow;
    m_nBtnWidth = nWidth;
  }
  void SetCodeTable(void* pCodeRecord);
  CODE_TABLE* GetCodeTable() const { return m_pCode; }
  // 0 (nothing changed) when the symbol master has no such code.
  int SetFullCode(CString strCode);
  // Empties the edit, sets its number format by the symbol, enables by it and puts in the
  // order settings' default quantity. 1.
  int SetControl();
  int SetValue(int nCount);
  // out 0 and 1 without a symbol (no quantity wanted); else 1 and the quantity, 0 for an
  // empty edit or a quantity below 1.
  int GetValue(int& nOut);
  void SetBackColor(COLORREF clr);
  void EnableWindow(int bEnable);
  void SetFocus();
  int CheckEnableStatus() const { return m_pCode != nullptr ? 1 : 0; }
  void CheckedControl();
  void ReadBtnValue();

  CColorNumEdit* GetEditWnd() const { return m_pEdit; }
  CCustomSpinCtrl* GetSpinWnd() const { return m_pSpin; }
  CScriptXTRollOverBtn* GetPickerWnd() const { return m_pPicker; }
  CPublicCustomButton* GetQuickButton(int n) const {
    return n >= 0 && n < formwidgets::kQuickCounts ? m_pQuick[n] : nullptr;
  }

  // The handlers, public for the tests that drive them without input.
  int OnSpinButton(int nSteps);
  int OnCountClick(UINT nID);
  void OnButton();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPickerClicked();
  afx_msg void OnQuickClicked(UINT nID);
  afx_msg void OnEditChange();
  afx_msg LRESULT OnSpinDelta(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void ApplyPickerImages();
  void ShowQuietly(const CString& strDigits);
  CString EditText() const;

  CColorNumEdit* m_pEdit;
  CCustomSpinCtrl* m_pSpin;
  CScriptXTRollOverBtn* m_pPicker;
  COLORREF m_clrBack;
  CODE_TABLE* m_pCode;
  CWrappingScriptCountWnd* m_pFacade;
  int m_bShowBtn;
  int m_nBtnWidth;
  CPublicCustomButton* m_pQuick[formwidgets::kQuickCounts];
  int m_bQuiet;
};

class FORMWIDGETS_API CWrappingScriptCountWnd {
 public:
  CWrappingScriptCountWnd();
  virtual ~CWrappingScriptCountWnd();
  CWrappingScriptCountWnd(const CWrappingScriptCountWnd& other);
  CWrappingScriptCountWnd& operator=(const CWrappingScriptCountWnd& other);

  // The window's value changed. Nothing here.
  virtual void OnEditChange();

  int CreateOrderCount(CWnd* pParent, void* pCallback, CRect rect, UINT nID, int bShowButtons, int nButtonAreaWidth);
  void MoveCountWnd(int cx, int cy);
  void SendCode(void* pCodeRecord);
  int SetValue(int nCount);
  int GetValue(int& nOut);
  void SetBackColor(COLORREF clr);
  void EnableWindow(int bEnable);
  void SetFocus();
  void SetFullCode(CString strCode);
  void SetCountFont(CFont* pFont);
  CScriptCountWnd* GetCountWnd() const { return m_pCountWnd; }

 protected:
  CScriptCountWnd* m_pCountWnd;  // owned
  bool m_bOwnsWnd;               // copies share the window and leave it to the original
};
