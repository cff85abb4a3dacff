#pragma once
// The check-information screen: the exchanges with their three trading periods, and the
// continuous futures with the contracts they stand for, straight from the symbol master.
// "ORDER" sends one new order per listed continuous future, after the user agrees.
#include "basekit/window_messages.h"
#include "dock.h"
#include "tablekit/quotegrid.h"
#include "widgetplus/statics.h"

#ifndef BOARDVIEWS_API
#define BOARDVIEWS_API PLATFORM_EXPORT
#endif

#define IDC_CHECKINFO_ORDER 10145
#define IDS_CHECKINFO_ORDER_CONFIRM 60513

namespace boardviews {
// A trading-period value as ten digits with ':' after the second and the fourth.
BOARDVIEWS_API CString CheckInfoTimeText(UINT nValue);
}  // namespace boardviews

// The continuous futures: column 0 holds each row's CODE_TABLE*.
class BOARDVIEWS_API CContinuousGrid : public CBasicGridCtrl {
 public:
  CContinuousGrid();
  ~CContinuousGrid() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
};

class BOARDVIEWS_API CCheckInfoScreen : public CScreenBase {
  DECLARE_DYNCREATE(CCheckInfoScreen)
 public:
  CCheckInfoScreen();
  ~CCheckInfoScreen() override;

  void Serialize(CArchive& ar) override;
  void OnInitialScreenBase(int bRestored) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;

  CBasicGridCtrl& GetExchangeGrid() { return m_exchangeGrid; }
  CContinuousGrid& GetContinuousGrid() { return m_continuousGrid; }
  CColorStatic& GetCountLabel() { return m_count; }
  CButton& GetOrderButton() { return m_order; }

 protected:
  // The question before the orders go, one call (a test answers it); TRUE to send.
  virtual BOOL ConfirmOrders(int nCount, const CString& account);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnOrder();
  DECLARE_MESSAGE_MAP()

  void FillExchanges();
  void FillContinuous();

  CBasicGridCtrl m_exchangeGrid;
  CContinuousGrid m_continuousGrid;
  CColorStatic m_count;
  CButton m_order;
};
