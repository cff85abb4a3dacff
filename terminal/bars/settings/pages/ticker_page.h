#pragma once
// The ticker page of the settings dialog. The upper part shows the two ticker lines as
// rows of cell buttons: a check box per line, "+" and "-" for its number of cells (1 to
// 8), a click selects a cell. The lower part is a tab per kind of cell with the page that
// edits the selected cell of that kind (only the watch-list kind is offered). The lines
// live in Ticker_Base.ini, every cell's settings in Ticker_Interest.ini.
//
// Cells are named by their code, line x 10 + position; the upper part's buttons by their
// index, line x 8 + position.
#include "terminal.h"
#include "bars/settings/pages/ticker_cell_page.h"
#include "widgetplus/buttons.h"
#include "widgetplus/layout.h"

class CSetupTicker;

inline constexpr UINT kSetupTickerForm = 633;
inline constexpr UINT kSetupTickerTabPlace = 10794;
inline constexpr UINT kSetupTickerTopId = 10241;
inline constexpr UINT kSetupTickerTabId = 10242;
inline constexpr UINT kSetupTickerTab = 10794;
inline constexpr UINT kTickerLineCheck = 10217;  // + line
inline constexpr UINT kTickerFirstCell = 5100;   // + button index
inline constexpr UINT kTickerPlus = 5000;        // + line
inline constexpr UINT kTickerMinus = 5010;       // + line
inline constexpr UINT kTickerKindNames = 63459;
inline constexpr UINT kTickerLineNames = 63460;
inline constexpr int kTickerLines = 2;
inline constexpr int kTickerCells = 8;

inline int TickerButtonIndex(int nCell) { return nCell % 10 + (nCell / 10) * kTickerCells; }
inline int TickerCellCode(int nIndex) { return (nIndex / kTickerCells) * 10 + nIndex % kTickerCells; }
// The name of a kind of cell: its field of string 63459, empty for kinds without one.
TERMINAL_API CString TickerKindName(int nKind);

// A cell button: pushed while its cell is selected.
class TERMINAL_API CSetupTickerPushButton : public CPushButton {
 public:
  BOOL IsPushed() const { return m_bLatched != 0; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

class TERMINAL_API CSetupTickerTopWnd : public CWnd {
 public:
  struct LINE {
    int nOn = 1;     // Line_Check
    int nShown = 4;  // Line_ShowBtn, 1 to 8
    int nKind[kTickerCells] = {};
  };

  CSetupTickerTopWnd();
  ~CSetupTickerTopWnd() override;

  BOOL Create(CSetupTicker* pOwner, const RECT& rect, CWnd* pParent, UINT nID);

  // Reads Ticker_Base.ini (copy 1 the factory copy), captions the cells and lays out both
  // lines. A Line_ShowBtn outside 1 to 8 is brought into it.
  void LoadLayout(int nCopy);
  // Writes the 18 sections of the user copy in one replacement of the file; a kind
  // outside 0 to 4 is written, and kept, as 0. FALSE (its path in *pFailedFile when given)
  // when the file cannot be written.
  BOOL SaveLayout(CString* pFailedFile = nullptr);
  int GetKind(int nCell) const;
  void SetKind(int nCell, int nKind);
  void MoveSelection(int nOldCell, int nNewCell);
  void LayoutLine(int nLine);

  const LINE& Line(int nLine) const { return m_lines[nLine]; }
  int GetSelectedIndex() const { return m_nSelected; }
  CSetupTickerPushButton& Cell(int nIndex) { return m_cells[nIndex]; }
  CButton& LineCheck(int nLine) { return m_checks[nLine]; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnCellCommand(UINT nID);
  afx_msg void OnLineCheck(UINT nID);
  afx_msg void OnPlus(UINT nID);
  afx_msg void OnMinus(UINT nID);
  DECLARE_MESSAGE_MAP()

  CSetupTicker* m_pOwner = nullptr;
  LINE m_lines[kTickerLines];
  int m_nSelected = 0;
  CButton m_checks[kTickerLines];
  CSetupTickerPushButton m_cells[kTickerLines * kTickerCells];
  CXTExtendBtn m_plus[kTickerLines];
  CXTExtendBtn m_minus[kTickerLines];
};

class TERMINAL_API CSetupTickerTab : public CTabCtrl {
 protected:
  afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};

class TERMINAL_API CSetupTickerTabWnd : public CWnd {
 public:
  CSetupTickerTabWnd();
  ~CSetupTickerTabWnd() override;

  BOOL Create(CSetupTicker* pOwner, const RECT& rect, CWnd* pParent, UINT nID);
  void SelectKind(int nKind);
  BOOL StoreCell(int nCell, CString* pFailedFile = nullptr) { return m_cellPage.StoreCell(nCell, pFailedFile); }
  void LoadCell(int nCell, int nCopy) { m_cellPage.LoadCell(nCell, nCopy); }
  // The tab selection changed.
  void OnTabChanged();

  CSetupTickerTab& Tab() { return m_tab; }
  CSetupTickerInterest& CellPage() { return m_cellPage; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CSetupTicker* m_pOwner = nullptr;
  CSetupTickerTab m_tab;
  CSetupTickerInterest m_cellPage;
};

class TERMINAL_API CSetupTicker : public CFormWnd {
  DECLARE_DYNAMIC(CSetupTicker)
 public:
  CSetupTicker();
  ~CSetupTicker() override;

  // The lines and the current cell from the user copies.
  void LoadSettings();
  // Once after creation, for a dialog opened for one cell: selects and loads it. A code
  // that names no cell (8, 9, 18, 19, beyond 17) changes nothing.
  void SelectCell(int nCell);
  // Apply and OK: Ticker_Base.ini, then the current cell. FALSE when a file could not be
  // written, the paths of those not written added to *pUnsaved (when given), one a line.
  BOOL SaveSettings(CString* pUnsaved = nullptr);
  // Every cell's watch-list settings from the factory copy into the user copy at once;
  // the lines are saved as shown.
  BOOL ResetToDefault();

  void OnCellClicked(int nCell, int nKind);
  void OnKindChanged(int nKind);

  int GetCurrentCell() const { return m_nCell; }
  int GetCurrentKind() const { return m_nKind; }
  CSetupTickerTopWnd& Top() { return m_top; }
  CSetupTickerTabWnd& Tabs() { return m_tabs; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CSetupTickerTopWnd m_top;
  CSetupTickerTabWnd m_tabs;
  int m_nKind = 0;
  int m_nCell = 0;
};
