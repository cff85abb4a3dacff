#pragma once
// The user price settings of a strategy: how the order price of a user-defined price kind
// is found, per order kind of the signal (OnClose/AtMarket, AtStop, AtLimit) and per order
// direction. CUserOrderSettingDlg edits one USER_ORDER (the entry or the exit half of the
// strategy's order extension block) in a grid whose cells hold an order-type combo, a base
// price combo and a tick edit with its spin button for each direction. The column of a
// direction the strategy cannot trade in stays disabled; a base price is offered only for the
// designated price, ticks only on the current price. OK stores every control's value, Cancel
// leaves the settings as they were. Modal; GUI thread only.
#include "autoorders/records.h"
#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "tablekit/commongrids.h"
#include "toolkitex/xtflatcombo.h"
#include "widgetplus/edits.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

// An integer edit whose text may carry a minus sign (when allowed); a value typed beyond the
// range becomes the bound it passed, selected.
class PLOTWINDOWS_API CIntNumEditEX : public CEditIntNum {
 public:
  CIntNumEditEX();
  ~CIntNumEditEX() override;

  void SetLimits(int nMin, int nMax);
  void SetMinus(int bMinus) { m_bMinus = bMinus; }
  // WPNUM_VALID, WPNUM_OUT_OF_RANGE or WPNUM_NOT_A_NUMBER (incomplete); *pValue when it is a number.
  static int Check(const CString& strText, int nMin, int nMax, int* pValue);

  int IsValid(const CString& strText) override;
  int IsValid() override;
  // The number in the text, held within the range; 0 for an incomplete text.
  int GetValue() override;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  int m_bMinus = 0;
};

// The 7 x 5 grid of the dialog: headings in its first two rows and first column, the
// dialog's controls over the cells of rows 2 to 4. Commands of those controls go on to the
// dialog.
class PLOTWINDOWS_API CUserOrderGrid : public CTablekitCtrl {
 public:
  enum { kCols = 7, kRows = 5, kFirstSettingRow = 2 };

  CUserOrderGrid();
  ~CUserOrderGrid() override;

  // Entry (1) or exit (0) headings; set before the grid is attached.
  void SetEntry(int bEntry) { m_bEntry = bEntry; }
  // A cell's rectangle in the grid window's client coordinates.
  CRect CellRect(int col, int row);

  void OnSetup() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 private:
  int m_bEntry = 1;
  LONG m_nWidths[kCols] = {2000, 1200, 1700, 1100, 1200, 1700, 1100};
};

class PLOTWINDOWS_API CUserOrderSettingDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 973;
  static constexpr UINT kGridPlace = 10241;
  enum { kBuy = 0, kSell = 1 };
  // Control identifiers of a direction's row i (0 OnClose/AtMarket, 1 AtStop, 2 AtLimit).
  static UINT TypeComboID(int side, int i) { return (side == kBuy ? 10077 : 10080) + i; }
  static UINT BaseComboID(int side, int i) { return (side == kBuy ? 10083 : 10086) + i; }
  static UINT TickEditID(int side, int i) { return (side == kBuy ? 10022 : 10025) + i; }
  static UINT SpinID(int side, int i) { return (side == kBuy ? 10217 : 10220) + i; }
  // Grid columns of a direction's controls.
  static int TypeColumn(int side) { return side == kBuy ? 1 : 4; }
  static int BaseColumn(int side) { return side == kBuy ? 2 : 5; }
  static int TickColumn(int side) { return side == kBuy ? 3 : 6; }

  explicit CUserOrderSettingDlg(CWnd* pParent = nullptr);
  ~CUserOrderSettingDlg() override;

  USER_ORDER m_UserOrder{};
  int m_bBothDirections = 0;
  int m_nEntry = 1;

  CUserOrderGrid m_grid;
  CXTFlatComboBox m_comboType[2][3];
  CXTFlatComboBox m_comboBase[2][3];
  CIntNumEditEX m_editTicks[2][3];
  CSpinButtonCtrl m_spinTicks[2][3];

  // The enabled states and the tick cells' colours as the selections make them.
  void UpdateStates();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSelChange(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  ORDER_SETTING& Setting(int side, int i) { return side == kBuy ? m_UserOrder.Buy.Setting[i] : m_UserOrder.Sell.Setting[i]; }
  void CreateRow(int side, int i, CFont* pFont);
  BOOL ColumnUsable(int side) const;

  COLORREF m_clrTickCell[2][3] = {};
};
