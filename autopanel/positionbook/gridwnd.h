#pragma once
// COPBGridWnd: the left pane of the position book, for now a plain window with what the main
// window asks of it: the owner, the start, its part of the screen layout, the position grid
// and the selected underlying.
#include "autopanel/positionbook.h"

struct ORDERDLG_INFO;

namespace autopanel {

class AUTOPANEL_API COPBGridWnd : public CWnd {
  DECLARE_DYNCREATE(COPBGridWnd)
 public:
  COPBGridWnd();
  ~COPBGridWnd() override;

  virtual void SetMainWnd(COPBMainWnd* pMainWnd, OPB_PROPERTY* pProperty);
  // Posts itself the screens' start message (its first position query).
  virtual void StartScreen(int bRestored);
  // Version 1, broker id, user id, underlying, exchange code (each an int length and its
  // bytes), the quote-alert state.
  virtual void SerializeState(CArchive& ar);
  virtual COPBBaseGrid* GetPositionGrid() const { return nullptr; }
  virtual OPB_UNDERLYING* GetUnderlyingRecord() const { return m_pUnderlying; }
  CODE_TABLE* GetUnderlyingCode() const;
  // The batch-close button follows the position grid's selection.
  virtual void EnableBatchClose(int bEnable) { m_bBatchClose = bEnable; }
  int IsBatchCloseEnabled() const { return m_bBatchClose; }
  // The account fields of an order dialog's record (none in this plain window).
  virtual void GetAccountInfo(ORDERDLG_INFO&) {}
  // A real-time price of the underlying.
  virtual void SetUnderlyingPrice(double dPrice) {
    if (m_pUnderlying != nullptr) m_pUnderlying->dLastPrice = dPrice;
  }
  COPBMainWnd* GetMainWnd() const { return m_pMainWnd; }

  static constexpr int kStateVersion = 1;

 protected:
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 protected:
  COPBMainWnd* m_pMainWnd = nullptr;
  OPB_PROPERTY* m_pProperty = nullptr;
  OPB_UNDERLYING* m_pUnderlying = nullptr;  // owned
  CString m_strBrokerId, m_strUserId, m_strUnderlying, m_strExchange;
  int m_bQuoteAlert = 0;
  int m_bBatchClose = 0;
};

}  // namespace autopanel
