#pragma once
// The price pop-ups: CPriceSelectDlg lists the prices of one instrument one tick apart
// between its limits, with each price's change against the reference price and marks for
// the open, high, low and current price; a click on a row or on a limit button closes it
// with IDOK and GetSelectedPrice gives the price scaled by 10^d (d the instrument's price
// decimals). CPriceSelectGetCurrentDlg asks the prices itself with one quote request (TR
// 1100) when it opens and waits at most 5 seconds for the answer.
#include "platform/afxwin.h"
#include "tablekit/layer.h"
#include "widgetplus/buttons.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#define IDD_PRICE_SELECT 15172
#define IDC_PRICE_SELECT_GRID 3422
#define IDC_PRICE_SELECT_UPPER 514
#define IDC_PRICE_SELECT_LOWER 515

struct CODE_TABLE;

namespace dealpad {

constexpr int kNoPricePicked = -32768;
// A list between two limits holds at most this many prices on each side of the current
// price; a list without limits 300 above and 301 below.
constexpr int kBoundedPriceSteps = 5000;
constexpr int kQuoteTimeoutMs = 5000;

// The plain price scaled to an integer of the smallest unit, rounded to the nearest.
DEALPAD_API long ScalePrice(double dPrice, int nDecimals);
// The bounds of the list as plain prices: a limit of 0 is replaced by twice (upper) or
// half (lower) the reference price, aligned down to the tick grid. A tick of 0 or less
// leaves such a bound 0.
DEALPAD_API void PriceListBounds(CODE_TABLE* pCode, long lUpper, long lLower, long lReference, double& dUpper,
                                 double& dLower);
// The scaled price a row text stands for: its digits with '.' and ',' removed.
DEALPAD_API int PickedPriceFromText(LPCSTR lpszText);

// The prices of a TR 1100 answer, scaled.
struct QuotePrices {
  long lCurrent, lOpen, lHigh, lLow, lUpper, lLower, lReference;
};
// Reads the answer body of nLength bytes; false when it is too short for the prices.
DEALPAD_API bool ReadQuotePrices(const char* pBody, int nLength, int nDecimals, QuotePrices& out);

}  // namespace dealpad

class DEALPAD_API CPriceSelectGrid : public CBaseGridCtrl {
 public:
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* cnrBtn, RECT* vScroll,
                              RECT* hScroll, RECT* tabs) override;
  void OnDrawFocusRect(CDC* dc, RECT* rect) override;
};

class DEALPAD_API CPriceSelectDlg : public CDialog {
 public:
  // A point with a zero coordinate keeps the template's position.
  CPriceSelectDlg(tagPOINT pt, CWnd* pParent = nullptr);
  ~CPriceSelectDlg() override;

  void SetInfo(long lUpper, long lLower, long lReference, int nOpen, int nLow, int nHigh, int nCurrent,
               CODE_TABLE* pCode);
  int GetSelectedPrice() const { return m_nSelected; }

  // Fills the grid; 1 when it did, 0 when the instrument has no tick (the grid stays empty
  // and the user is told).
  virtual int FillGridItem();
  // The scaled prices from the highest down, the current price among them once; false
  // (an empty list) when the instrument has no tick.
  BOOL GetHokaPricesArray(CODE_TABLE* pCode, double dLower, double dUpper, CDWordArray& list, long lCurrent);

  CPriceSelectGrid& Grid() { return m_grid; }
  CColorExButton& UpperButton() { return m_btnUpper; }
  CColorExButton& LowerButton() { return m_btnLower; }

 protected:
  BOOL OnInitDialog() override;
  void Layout(int cx, int cy, int nLastCol);
  void Place();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnUpClick();
  afx_msg void OnDownClick();
  afx_msg LRESULT OnDbClickGrid(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CPoint m_ptOpen;
  long m_lUpper = 0, m_lLower = 0, m_lReference = 0;
  int m_nOpen = 0, m_nLow = 0, m_nHigh = 0, m_nCurrent = 0;
  CODE_TABLE* m_pCode = nullptr;
  int m_nDecimals = 0;
  int m_nSelected = dealpad::kNoPricePicked;
  CPriceSelectGrid m_grid;
  CColorExButton m_btnUpper, m_btnLower;
};

class DEALPAD_API CPriceSelectGetCurrentDlg : public CPriceSelectDlg {
 public:
  CPriceSelectGetCurrentDlg(tagPOINT pt, CWnd* pParent = nullptr);
  ~CPriceSelectGetCurrentDlg() override;

  void SetJongMokInfo(CODE_TABLE* pCode);
  // -1 without a symbol code, else the dialog's modal result.
  INT_PTR DoModal() override;
  void SetControlStatus(int bEnable);
  int FillGridItem() override { return 0; }
  BOOL IsWaiting() const { return m_nTimer != 0; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strCode;
  CString m_strExchange;
  UINT_PTR m_nTimer = 0;
};
