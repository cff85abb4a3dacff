#pragma once
// The confirmation of orders before they are sent: COrderConfirmDlg shows one order frame
// (a title band coloured by the order kind, a table of its fields and a question), and
// COrderPackageConfirm a list of frames, one row per piece the trade manager will send
// (a quantity above the instrument's maximum per order is cut into pieces of at most that
// maximum). Both answer IDOK when the user accepts and change none of the frames.
//
// What the dialogs show is worked out first, as plain records (DescribeOrderConfirm,
// BasketPlan), from the frames, the instrument records, the language resources and
// the account names the main window answers; the windows only lay them out.
#include <vector>

#include "gateway/orderrecords.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "tablekit/commongrids.h"
#include "tablekit/layer.h"
#include "widgetplus/buttons.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#define IDD_ORDER_CONFIRM 642
#define IDD_ORDER_PACKAGE_CONFIRM 643
#define IDC_ORDER_CONFIRM_AREA 10944
#define IDC_ORDER_GRID_WND 1234
#define IDC_ORDER_TITLE_GRID 1235
#define IDC_ORDER_BODY_GRID 1236
#define IDC_ORDER_TAIL_GRID 1237

// ---- Entry points ------------------------------------------------------------------------

// Runs the confirmation of one order with the window of the handle as owner: 1 after OK,
// 0 after Cancel or when the library's resources are missing.
DEALPAD_API int UserOrderConfirm(HWND hOwner, ORDER_COMMONFRAME frame);
// Runs the basket confirmation for a list of ORDER_COMMONFRAME*: 1 after OK, else 0.
DEALPAD_API int UserOrderPackageConFirm(CWnd* pOwner, CPtrArray& arrOrders);
// 1 when key "EnterWnd" of section "Order Info" of the user's OrderSet.ini is 1 or
// missing, else 0.
DEALPAD_API int OderConFirmMessage();
DEALPAD_API int OderRecvConFirmMessage();  // always 1
DEALPAD_API void RcvJumunMsgBox(RCV_CONTRACT* pContract, int nValue, CWnd* pWnd);  // shows nothing

namespace dealpad {

// ---- What the single confirmation shows ------------------------------------------------

struct ConfirmRow {
  CString heading;
  CString value;
  CString unit;
  bool joined = true;        // value and unit cells are one cell
  bool rightAligned = false;
};

struct OrderConfirmView {
  CString caption;
  CString title;
  CString question;
  COLORREF titleFill = RGB(255, 255, 255);
  COLORREF headingFill = RGB(255, 255, 255);
  COLORREF priceText = RGB(0, 0, 0);
  int rowCount = 0;          // body rows plus the title
  int quantityRow = -1;
  int priceRow = -1;
  LONG columnShares[3] = {4000, 4800, 1200};
  std::vector<ConfirmRow> rows;  // rowCount - 1 of them
};

DEALPAD_API OrderConfirmView DescribeOrderConfirm(const ORDER_COMMONFRAME& frame);
// The display text of a frame's price: price / 10^d with d decimals, grouped.
DEALPAD_API CString FramePriceText(const ORDER_COMMONFRAME& frame);

// ---- What the basket confirmation shows ------------------------------------------------

struct BasketRow {
  CString cells[7];          // number, name, side, quantity, order type, price, account
};

// The rows of a basket: one per piece of each order, made when asked for, so that an order
// cut into millions of pieces costs no more than its texts. A maximum order quantity of 0
// or less leaves the order whole; entries that are null, without an instrument or with a
// quantity of 0 or less give none. The frames are read once, when the plan is made.
class DEALPAD_API BasketPlan {
 public:
  BasketPlan() = default;
  explicit BasketPlan(const CPtrArray& arrOrders);

  long long RowCount() const { return m_nRows; }
  // The text of a column of a row; empty outside the rows and columns.
  CString Cell(long long row, int col) const;
  BasketRow Row(long long row) const;

 private:
  struct Order {
    long long firstRow = 0;
    long long pieces = 0;
    int qty = 0;
    int piece = 0;
    CString name, side, type, price, account;
  };
  const Order* OrderOfRow(long long row) const;

  std::vector<Order> m_orders;
  long long m_nRows = 0;
};

// The heading of column 0: "号码(n)" with n the number of rows.
DEALPAD_API CString BasketNumberHeading(long long nRows);

}  // namespace dealpad

// ---- The single confirmation -----------------------------------------------------------

// The three grids share their set-up: margin 2, no scroll bars or headings, whole-row
// highlight, no virtual fill, no sizing by the user, no focus rectangle.
class DEALPAD_API COrderTitleGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  void Show(const dealpad::OrderConfirmView& view, int nHeight);

  COLORREF m_clrFill = RGB(255, 255, 255);
  COLORREF m_clrText = RGB(255, 255, 255);
  CString m_strTitle;
  CFont m_font;
};

class DEALPAD_API COrderBodyGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  void Show(const dealpad::OrderConfirmView& view, int nRowHeight);

  int m_nRowCount = 0;
  int m_nQuantityRow = -1;
  int m_nPriceRow = -1;
  CString m_strHeading;
  COLORREF m_clrHeadingFill = RGB(255, 255, 255);

 private:
  void FitUnitColumn(const dealpad::OrderConfirmView& view, CFont* pFigureFont);
  void FitValueColumn(const dealpad::OrderConfirmView& view, CFont* pFigureFont);
};

class DEALPAD_API COrderTailGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  void Show(const dealpad::OrderConfirmView& view, int nHeight);
};

// The grid area of the single confirmation: title, body and question.
class DEALPAD_API COrderGridWnd : public CWnd {
 public:
  BOOL Create(CWnd* pParent, const CRect& rect);
  // Lays the three grids out over the client area and fills them.
  void Show(const dealpad::OrderConfirmView& view);

  COrderTitleGrid m_TitleGrid;
  COrderBodyGrid m_BodyGrid;
  COrderTailGrid m_TailGrid;
};

class DEALPAD_API COrderConfirmDlg : public CDialog {
 public:
  COrderConfirmDlg(const ORDER_COMMONFRAME& frame, CWnd* pParent = nullptr);

  const dealpad::OrderConfirmView& View() const { return m_view; }
  COrderGridWnd& GridWnd() { return m_GridWnd; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  COrderGridWnd m_GridWnd;
  CWnd* m_pParent;
  ORDER_COMMONFRAME m_Frame;
  dealpad::OrderConfirmView m_view;
  CPublicCustomButton m_btnOK;
  CPublicCustomButton m_btnCancel;
};

// ---- The basket confirmation -----------------------------------------------------------

// The basket's rows are not stored in the grid: each cell is made from the plan as the
// grid draws or reads it.
class DEALPAD_API COrderPackageGrid : public CTablekitCtrl {
 public:
  void OnSetup() override;
  void Show(dealpad::BasketPlan plan);
  const dealpad::BasketPlan& Plan() const { return m_plan; }

 protected:
  void OnGetCell(int col, LONG row, CUGCell* cell) override;

 private:
  void FitNumberColumn();
  dealpad::BasketPlan m_plan;
};

class DEALPAD_API COrderPackageConfirm : public CDialog {
 public:
  COrderPackageConfirm(CPtrArray& arrOrders, CWnd* pParent = nullptr);

  COrderPackageGrid& Grid() { return m_Grid; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  COrderPackageGrid m_Grid;
  CWnd* m_pParent;
  CPtrArray& m_arrOrders;
  CPublicCustomButton m_btnOK;
  CPublicCustomButton m_btnCancel;
};
