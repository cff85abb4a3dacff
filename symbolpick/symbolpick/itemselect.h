#pragma once
// The item selection window (all instruments, or one chosen with a code selector) and the
// exchange window (a labelled drop-down list of the exchanges that reports each change of
// the selected exchange to its notification window with WM_EXCHANGE_COMBO_CHANGED,
// wParam 0, lParam the EXCHANGE_RECORD* or 0 for the all item).
#include "platform/afxwin.h"
#include "symboltable/symboltable.h"
#include "widgetbase/colorcombo.h"
#include "widgetbase/tpbutton.h"

#ifndef SYMBOLPICK_API
#define SYMBOLPICK_API PLATFORM_EXPORT
#endif

#define IDC_ITEMSELECT_ALL 11032
#define IDC_ITEMSELECT_ONE 11033
#define IDC_ITEMSELECT_CODE 10022
#define IDC_EXCHANGE_LABEL 0xFFFF
#define IDC_EXCHANGE_COMBO 10078

class CJongCodeSelect;
class CResizingMan;

class SYMBOLPICK_API CNationExchangeWnd : public CWnd {
  DECLARE_DYNAMIC(CNationExchangeWnd)
 public:
  CNationExchangeWnd();
  ~CNationExchangeWnd() override;

  BOOL CreateWnd(RECT rect, int bShowLabel, CWnd* pNotify, UINT nID, int bAddAll);
  void SetAllExchangeViewMode(int nMode) { m_nAllExchangeView = nMode; }
  void SetComboHeight(int nHeight) { m_nComboHeight = nHeight; }
  // The 9-character exchange code, 9 spaces for none or the all item.
  CString GetSelectedExchangeCode();
  CODE_TABLE_GTS_HEADER* GetSelectedExchangeInfo();
  void ReloadExchangeList(CString strCode);
  void ReloadOnlyAllExchangeList(CString strCode);
  void ReloadComboData(CString) {}
  void SendSelectData();
  CColorBaseComboBox& GetCombo() { return m_combo; }
  CTPStatic& GetLabel() { return m_label; }

  virtual void SetExchangeCode(CString strCode);
  virtual void ChangeCombo();

 protected:
  void CreateControls();
  void FillExchanges(const CString& strCode, BOOL bTrimmedMatch);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnExchangeComboChange();
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bShowLabel = 1;
  CWnd* m_pNotify = nullptr;
  int m_bAddAll = 0;
  int m_nAllExchangeView = 0;
  int m_nComboHeight = 250;
  CTPStatic m_label;
  CColorBaseComboBox m_combo;
  CString m_strLastCode;
};

class SYMBOLPICK_API CItemSelectWnd : public CWnd {
  DECLARE_DYNCREATE(CItemSelectWnd)
 public:
  CItemSelectWnd();
  ~CItemSelectWnd() override;

  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID,
              CCreateContext* pContext = nullptr) override;
  void SetGtsMode() { m_bGtsMode = 1; }
  void SetShowExchangeComboMode() { m_bShowExchange = 1; }
  void SetItemNameWndMode() { m_bItemName = 1; }
  void SetCodeSelectType(UINT nType) { m_nCodeSelectType = nType; }
  CODE_TABLE* GetCodeTable();
  CString GetFullCode();
  CString GetExchangeFullCode();
  int GetChoice() const { return m_nChoice; }
  CJongCodeSelect* GetCodeSelect() const { return m_pCodeSelect; }
  CTPBaseButton& Radio(int n) { return m_radio[n]; }

  virtual int CreateCodeEditCtrl(CRect rc);

 protected:
  int CreateControls();
  void FillBack(CDC* pDC, const CRect& rc);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnRadioItem(UINT nID);
  afx_msg LRESULT OnRcvCodeTable(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsOwnResizingWnd(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CTPBaseButton m_radio[2];
  CRect m_rcClient;
  CJongCodeSelect* m_pCodeSelect = nullptr;
  int m_bGtsMode = 0;
  UINT m_nCodeSelectType = 0;
  int m_bShowExchange = 0;
  int m_bItemName = 0;
  int m_nChoice = -1;
  CWnd* m_pOwnerScreen = nullptr;
  int m_bOwnResizing = 0;
  CResizingMan* m_pResizing = nullptr;
};
