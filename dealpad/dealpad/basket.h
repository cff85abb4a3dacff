#pragma once
// Basket orders: CPackageJumunsDlg shows a list of order frames that a screen prepared in a
// grid (new orders, or the modification or cancellation of open orders), lets the user
// adjust side, quantity, price and order type, applies one account and password to all
// rows when asked to, and on OK hands the frames to the main window (3525 for one frame,
// 3526 for several). The quotes of the basket's instruments are fetched once with TR 1110,
// so that prices can be filled from them.
//
// The frames stay the caller's; the dialog changes them in place. A frame that was not sent
// keeps the sequence number -1: its row stays, marked, and a second OK sends only those.
#include <vector>

#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "tablekit/editcells.h"
#include "tablekit/layer.h"
#include "widgetplus/accounts.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#define IDD_PACKAGE_JUMUNS 710
#define IDC_PACKAGE_GRID_AREA 10944
#define IDC_PACKAGE_ACCOUNT_WND 4000
#define IDR_PACKAGE_HEADER_MENU 5008
#define ID_PACKAGE_SIDE_BUY 32962
#define ID_PACKAGE_SIDE_SELL 32963
#define ID_PACKAGE_PRICE_UPPER 33130
#define ID_PACKAGE_PRICE_OPPOSITE 33141
#define ID_PACKAGE_PRICE_CURRENT 33142
#define ID_PACKAGE_PRICE_SAME 33143
#define ID_PACKAGE_PRICE_LOWER 33153
// The new-order grid to itself: wParam the column, lParam the click point on the screen.
#define WM_PACKAGE_HEADER_MENU 3624

enum PACKAGEJUMUN_KIND { PACKAGEJUMUN_MODIFY = 0, PACKAGEJUMUN_CANCEL = 1, PACKAGEJUMUN_NEW = 2 };

#pragma pack(push, 1)
// The quote of one instrument, prices scaled by 10^d.
struct PACKAGE_PRICE_ITEM {
  char szCode[31];
  int nUpper;
  int nLower;
  int nCurrent;
  int nAsk;
  int nBid;
};
#pragma pack(pop)
static_assert(sizeof(PACKAGE_PRICE_ITEM) == 51, "quote item is 51 bytes");

namespace dealpad {

constexpr int kBasketQuoteTr = 1110;
constexpr int kBasketQuoteRecord = 358;
constexpr int kBasketNoPrice = -2147483647 - 1;

// Price kinds of the quote look-up.
enum BasketPriceKind {
  kBasketOpposite = 4,   // "相对报价1": the ask for a buy, the bid for a sell
  kBasketSameSide = 5,   // "优先报价1": the bid for a buy, the ask for a sell
  kBasketCurrent = 10,
  kBasketUpper = 11,
  kBasketLower = 12,
};

// 0 buy (order kinds 0, 4, 7), 1 sell (1, 5, 6), -1 neither.
DEALPAD_API int BasketSide(int nOrderKind);
// A price text or number scaled by 10^d to the nearest integer.
DEALPAD_API int BasketScaledPrice(double dPrice, int nDecimals);
// The 40-byte request items (exchange code 9, symbol code 31) of the frames' distinct
// instruments in the order of first appearance; frames without an instrument are passed
// over.
DEALPAD_API std::vector<char> BasketQuoteItems(const CPtrArray& arrFrames);
// The TR 1110 answer of nLength bytes as quote items of the instruments the code table
// knows; only the records the length covers are read.
DEALPAD_API std::vector<PACKAGE_PRICE_ITEM> ReadBasketQuotes(const char* pData, int nLength);
// The price of the first item of the code (31 bytes) for an order kind and price kind;
// kBasketNoPrice when there is none.
DEALPAD_API int FindBasketPrice(const std::vector<PACKAGE_PRICE_ITEM>& items, const char* pCode, int nOrderKind,
                                int nPriceKind);
// The order-type list ("name|code\n" lines) of an instrument: futures and options the
// exchange list (its first line only under Shanghai rules), none for others.
DEALPAD_API CString BasketOrderTypeList(const CODE_TABLE* pCode);
// The side text and colour of an order kind.
DEALPAD_API CString BasketSideText(int nOrderKind, COLORREF* pColour);

}  // namespace dealpad

// ---- The grids ------------------------------------------------------------------------------

// Columns are named by their place in the new-order grid with the account shown; a grid's
// own column is that place plus GetColOffset().
class DEALPAD_API CPackageJumunsBaseGrid : public CBaseGridCtrl {
 public:
  enum Column { kColAccount = 0, kColCode, kColName, kColSide, kColQty, kColPrice, kColType };

  CPackageJumunsBaseGrid();
  ~CPackageJumunsBaseGrid() override;

  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnSetup() override;
  int OnCanSizeRow(LONG) override { return FALSE; }
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnTH_DClicked(int, LONG, RECT*, POINT*, int) override {}
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow) override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  int RcvAutoData(void* record) override;

  virtual void SetGridData();
  virtual void SetPriceData(const char* pData, int nLength);
  virtual int GetColOffset() { return 0; }

  void SetFrames(CPtrArray* pFrames) { m_pFrames = pFrames; }
  void SetEditable(int bEditable) { m_bEditable = bEditable; }
  void SetFixed(int bFixed) { m_bFixed = bFixed; }
  int GetBasketPrice(const char* pCode, int nOrderKind, int nPriceKind) const;
  const std::vector<PACKAGE_PRICE_ITEM>& PriceItems() const { return m_prices; }
  // The grid column of a named column, -1 when this grid has none.
  int GridCol(Column c);
  // Finishing an edit of a cell as the numeric editor does (tests and OnEditFinish).
  void ApplyEditedText(int col, LONG row, LPCSTR text);
  // Rows whose frames were not sent are drawn in the mark colour.
  void MarkRow(LONG row, BOOL bMark);

 protected:
  ORDER_COMMONFRAME* FrameAt(LONG row) const;
  virtual int ColumnCount() { return 0; }
  virtual const LONG* ColumnWidths() { return nullptr; }
  void WriteSide(LONG row);
  void WritePrice(LONG row);
  void WriteOrderType(LONG row);
  // Widens the name column to its widest name with what the other columns spare beyond theirs.
  void FitNameColumn();
  virtual bool SideSelectable() { return false; }
  virtual bool TypeSelectable() { return false; }

 public:
  int m_bEditable = 0;
  CPtrArray* m_pFrames = nullptr;
  std::vector<PACKAGE_PRICE_ITEM> m_prices;
  CUGNumEdit m_numEdit;
  CUGSortArrowType m_arrowType;
  int m_nArrowIndex = -1;
  int m_bFixed = 0;
};

class DEALPAD_API CPackageJumunGrid : public CPackageJumunsBaseGrid {
 public:
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnSetup() override;
  void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void SetGridData() override;
  int GetColOffset() override { return m_bHideAccount ? -1 : 0; }

  // A command of the heading menu on every row.
  void ApplyHeadingCommand(UINT nCommand);
  void SetHideAccount(int bHide) { m_bHideAccount = bHide; }

  int m_bHideAccount = 0;

 protected:
  int ColumnCount() override { return m_bHideAccount ? 6 : 7; }
  const LONG* ColumnWidths() override;
  bool SideSelectable() override { return m_bFixed == 0; }
  bool TypeSelectable() override { return true; }
  void SelectOrderType(LONG row, int nIndex);
  // Shows the heading menu and answers the chosen command (0 for none).
  virtual UINT TrackHeadingMenu(CMenu* pPopup, POINT pt);
  afx_msg LRESULT OnHeaderMenu(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class DEALPAD_API CPackageModifyJumunGrid : public CPackageJumunsBaseGrid {
 protected:
  int ColumnCount() override { return 6; }
  const LONG* ColumnWidths() override;
};

class DEALPAD_API CPackageCancelJumunGrid : public CPackageJumunsBaseGrid {
 protected:
  int ColumnCount() override { return 5; }
  const LONG* ColumnWidths() override;
};

// ---- The dialog -----------------------------------------------------------------------------

class DEALPAD_API CPackageJumunsDlg : public CDialog, public CIFAccountWndMan {
 public:
  CPackageJumunsDlg(CWnd* pParent, int bFixed, int bPasswordMode, CPtrArray* pFrames, PACKAGEJUMUN_KIND nKind,
                    int bEditable, CString strBrokerID, CString strUserID, UINT nTitleID);
  ~CPackageJumunsDlg() override;

  void LoadJongmok();
  void RequestSise();
  BOOL ExistJongMok(const char* pCode);

  // Live prices are not followed: the quotes are the ones fetched at opening.
  LRESULT OnNotifyAutoData(WPARAM, LPARAM) { return 1; }
  int ReqAutoData() { return 1; }

  int RequestAccountInfo(CString, CString, int) override { return 1; }
  int SelChangeAccCombo(CString) override { return 1; }
  void SetMessageInfo(CString) override {}
  int EnChangeEditPW(CString) override { return 1; }

  CPackageJumunsBaseGrid* Grid() const { return m_pGrid; }
  CAccNoPassWnd& AccountWnd() { return m_account; }
  // The frames still to send (all at first; after a partial send the ones left).
  const CPtrArray& Pending() const { return m_arPending; }
  int QuoteRequestCount() const { return m_nQuoteRequestCount; }

 protected:
  void DoDataExchange(CDataExchange*) override {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnNotifyDataLoad(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnThreadReturn(WPARAM, LPARAM) { return 0; }
  afx_msg void OnSendExcel();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pParent;
  int m_bFixed;
  int m_bPasswordMode;
  CPtrArray* m_pFrames;
  PACKAGEJUMUN_KIND m_nKind;
  int m_bEditable;
  CString m_strBrokerID, m_strUserID;
  UINT m_nTitleID;
  CAccNoPassWnd m_account;
  CPackageJumunsBaseGrid* m_pGrid = nullptr;
  CString m_strRequested;
  CPtrArray m_arPending;
  int m_nQuoteRequestCount = 0;
};
