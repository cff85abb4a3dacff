#pragma once
// The signal alert window of strategies in alert mode. Every alert signal's orders wait in
// one modeless window (CSysAlertDlg, one per process) until the user sends or drops them: the
// list on the right holds the waiting signals, newest on top; the left part shows the
// selected signal's strategy, symbol and, per account, the quantity and price that will be
// sent, which the user may change in the grid. The order button sends the selected signal;
// the window closes when none is left unsent, or by its cancel button, which drops the rest.
// The window owns the requests it was given and frees them when it closes (the request's
// destructor wipes the passwords). Collapsed it shows only the details, expanded the list.
// GUI thread only.
#include <map>
#include <vector>

#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "tablekit/commongrids.h"
#include "tablekit/editcells.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

struct SIGNAL_ORDER_REQUEST;

// A dialog that collapses to the part left of a marker control and expands to its full
// template size; a toggle button switches and shows the text of the other state. The dialog
// starts collapsed.
class PLOTWINDOWS_API CExpandDlg : public CDialog {
 public:
  CExpandDlg(UINT nIDTemplate, CWnd* pParent, UINT nMarkerID, UINT nToggleID, LPCSTR lpszCollapsed,
             LPCSTR lpszExpanded, int bButtonText = 1);
  ~CExpandDlg() override;

  // Nothing when the state would not change or the marker or toggle button is missing.
  void Expand(BOOL bExpand);
  // The toggle button's command: asks CanExpand, switches, moves the focus past the button
  // and tells OnExpanded.
  void Toggle();
  void SetTexts(LPCSTR lpszCollapsed, LPCSTR lpszExpanded);
  BOOL IsExpanded() const { return m_bExpanded; }

  // bExpanded is the current state; non-zero allows the change.
  virtual BOOL CanExpand(BOOL bExpanded);
  // bExpanded is the new state.
  virtual void OnExpanded(BOOL bExpanded);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CString m_strCollapsed;
  CString m_strExpanded;
  UINT m_nMarkerID;
  UINT m_nToggleID;
  int m_bButtonText;  // 0: the button is disabled while expanded instead of showing a text
  CSize m_sizeFull{0, 0};
  BOOL m_bExpanded = TRUE;  // the template is the full size
};

// A one-line text that flows to the left: a 200 ms window timer draws it rotated by one
// more character each tick (a double-byte character at a time).
class PLOTWINDOWS_API CFlowEditTransParent : public CEdit {
 public:
  static constexpr UINT_PTR kFlowTimer = 10;
  static constexpr UINT kFlowMillis = 200;

  CFlowEditTransParent();
  ~CFlowEditTransParent() override;

  // The text with its trailing blanks; the flow starts again from its first character.
  void SetText(const CString& strText);
  const CString& GetFlowText() const { return m_strText; }
  int GetPosition() const { return m_nPosition; }
  // One tick: draws the text from the current position, then moves it on.
  void Step();

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSysColorChange();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadColours();

  CString m_strText;
  int m_nPosition = 0;
  COLORREF m_clrText = 0;
  COLORREF m_clrBack = 0;
  CBrush m_brBack;
  CRect m_rcDraw;
  int m_bRunning = 0;
};

// The accounts of the shown request: number, account with its name, quantity and price. A
// click on a quantity or price cell edits it in place; the account list belongs to the
// request. Tells its parent after an edit with WM_COMMAND (its id, EN_CHANGE).
class PLOTWINDOWS_API CMultiAccountGrid : public CTablekitCtrl {
 public:
  enum { kColNumber = 0, kColAccount, kColQuantity, kColPrice, kCols };
  static constexpr UINT kEditID = 3001;

  CMultiAccountGrid();
  ~CMultiAccountGrid() override;

  // Clears and refills the grid with pAccounts (SIGNAL_ORDER_ACCOUNT*, not owned; null: none).
  void SetAccounts(CPtrArray* pAccounts, int nMarketKind, int nSubKind, int nDecimals, int nPriceKind);
  // Every account has a quantity above 0 and a password (and there is one).
  BOOL IsOrderReady() const;
  // Every account has a password.
  BOOL HasAllPasswords() const;
  // Price kinds 7 and 9 send at the market: no price is shown or edited.
  BOOL IsMarketPrice() const { return m_nPriceKind == 7 || m_nPriceKind == 9; }
  CUGNumEdit& Editor() { return m_edit; }

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  void FillRow(int row);
  void ResizeColumns();

  CPtrArray* m_pAccounts = nullptr;
  int m_nMarketKind = 0;
  int m_nSubKind = 0;
  int m_nDecimals = 0;
  int m_nPriceKind = 0;
  LONG m_nWeights[kCols] = {1000, 5000, 2000, 2000};
  CUGNumEdit m_edit;
};

// The window. Construct it with new: it deletes itself when its window is gone.
class PLOTWINDOWS_API CSysAlertDlg : public CExpandDlg {
 public:
  static constexpr UINT kTemplate = 15209;
  enum : UINT {
    kMarker = 11031,
    kToggle = 11126,
    kList = 11116,
    kFlow = 11096,
    kGridPlace = 10008,
    kStrategyText = 11131,
    kSymbolText = 11134,
  };
  enum { kColTime = 0, kColSymbol, kColStrategy, kColKind, kColOrdered, kListCols };

  // ppOwner: the creator's pointer to this window, cleared when the window is destroyed.
  explicit CSysAlertDlg(CSysAlertDlg** ppOwner, CWnd* pParent = nullptr);
  ~CSysAlertDlg() override;

  BOOL CreateAlert(CWnd* pParent);
  // Takes the request: a new row on top, selected.
  void AddRequest(SIGNAL_ORDER_REQUEST* pRequest);
  // The order button: sends the selected request (origin '1'); 1 when it went.
  int SendSelected();

  int GetRowCount() const;
  int GetSelectedRow() const { return m_nSelected; }
  SIGNAL_ORDER_REQUEST* GetRequest(int nRow) const;
  CListCtrl& List() { return m_list; }
  CMultiAccountGrid& Grid() { return m_grid; }
  CFlowEditTransParent& Flow() { return m_flow; }

  // "hh:mm:ss" of a signal time stamp: the first six of its last ten digits.
  static CString TimeText(long long nStamp);
  // The order kind text of a signal type on a market (string 61040).
  static CString OrderKindText(int nSignalType, int nMarketKind, int nSubKind);
  // Widths of the columns but the last: list width x initial width / total + 4.
  static int FittedWidth(int nListWidth, int nInitial, int nTotal) { return nListWidth * nInitial / nTotal + 4; }

  BOOL CanExpand(BOOL bExpanded) override;
  void OnExpanded(BOOL bExpanded) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnDestroy();
  afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnGridEdited();
  DECLARE_MESSAGE_MAP()

 private:
  void RegisterWithMain(int nOn);
  void FitColumns();
  void ShowRequest(int nRow);
  void UpdateButtons();
  BOOL AnyUnordered() const;
  // The accounts of the row not yet taken by the main frame: sent one request each.
  int SendAccounts(int nRow);

  CSysAlertDlg** m_ppOwner;
  CListCtrl m_list;
  CFlowEditTransParent m_flow;
  CMultiAccountGrid m_grid;
  int m_nTotalWidth = 0;
  int m_nSelected = -1;
  int m_nAllowChange = 1;
  // Per request, the accounts the main frame took already (a retry sends only the others).
  std::map<SIGNAL_ORDER_REQUEST*, std::vector<char>> m_sent;  // owns the requests
};
