// The position-leg grid: its column layout, the rows of the main window's legs, check
// boxes, the side list, quantity and price editing, the heading and context menus and the
// order dialog of a leg.
#include "optdesk/leggrid.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <unordered_map>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "dealpad/orderwindow.h"
#include "gateway/quoterecords.h"
#include "gateway/rtregister.h"
#include "symboltable/symboltable.h"
#include "toolkitex/xtregistry.h"

namespace {

constexpr UINT kTitles = 6063;
constexpr UINT kSideNames = 60779;
constexpr UINT kHeadingMenus = 6008;
constexpr UINT kContextMenu = 6012;
// These two numbers go to QuickSetCellType, together with the indexes that AddCellType returns in
// COptionBaseGrid::OnSetup.
constexpr int kCheckType = 2;
constexpr int kDropListType = 1;
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr COLORREF kFlashColour = RGB(255, 255, 189);
constexpr COLORREF kTotalsColour = RGB(249, 153, 139);
constexpr UINT kTotalsId = 100;
// The totals row is laid out with this height, and OnAdjustComponentSizes takes the same amount
// off the leg grid. Use the constant in both places, or the row would overlap the last leg or
// leave a gap.
constexpr int kTotalsHeight = 22;
constexpr COLORREF kBuyColour = RGB(223, 2, 2);
constexpr COLORREF kSellColour = RGB(0, 0, 206);

struct LayoutEntry {
  int id, width;
};
// Column ids with their widths in pixels, in display order. InitColumnLayout stores them when no
// layout has been saved yet, and its count and loop bound of 12 must match this table. Ids 0, 1
// and 2 stand first because HeaderSetting locks the first three columns.
const LayoutEntry kDefaultLayout[12] = {{0, 130}, {1, 60}, {2, 60},  {3, 80},  {4, 80},  {5, 80},
                                        {10, 80}, {16, 80}, {17, 80}, {18, 80}, {19, 80}, {21, 80}};

// The name becomes part of the registry path: "X" gives "G_Header_Info\X-H_INFO". A changed name
// therefore leads to a different saved layout.
CString Section(const char* name) {
  CString section;
  section.Format("G_Header_Info\\%s-H_INFO", name);
  return section;
}

// The format must hold exactly one integer conversion; "Index_%d" with 3 gives "Index_3".
CString Indexed(const char* format, int n) {
  CString key;
  key.Format(format, n);
  return key;
}

// The decimals come as a digit character, so '2' gives 2. A null instrument or a character that is
// not a digit counts as 0 decimals, which makes PriceScale 1.
int Decimals(const CODE_TABLE* pCode) {
  const char d = pCode != nullptr ? pCode->cTickDecimals : '0';
  return d >= '0' && d <= '9' ? d - '0' : 0;
}

// Tests for "no value": zero, NaN, infinity and the two limits DBL_MIN and DBL_MAX. Zero counts as
// empty, so use this only where a real zero may be treated like a missing number.
bool IsEmptyValue(double v) { return v == 0 || !std::isfinite(v) || v == DBL_MIN || v == DBL_MAX; }

// Kind '6' alone decides which rows show option columns. ContributionOf uses a wider test that
// also takes kind '7', so the two are not interchangeable.
bool IsOption(const CODE_TABLE* pCode) { return pCode != nullptr && pCode->cInstKind == '6'; }

// The length is capped by n because a fixed-width field may have no terminating zero. Trailing
// blanks are padding and are cut off.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.TrimRight();
  return s;
}

}  // namespace

// The name serves twice, as the argument of OnInitGridCtrl2 and as part of the registry section,
// so mode 1 and the other modes keep separate column layouts.
const char* optdesk::LegLayoutName(int nMode) {
  return nMode == 1 ? ".\\data\\OptSyntheticGrid.dat" : ".\\data\\OptStgAnalysisGrid.dat";
}

// The tests run from low to high ids, and the later ones rely on the earlier ones having returned.
// Id 12 passes down to "<= 15" and gets 100, id 18 gets 80, id 23 gets 100, and ids above 25 get
// 60.
int optdesk::LegColumnDefaultWidth(int nId) {
  if (nId == 0) return 130;
  if (nId == 1) return 60;
  if (nId == 2) return 50;
  if (nId == 3 || nId == 4) return 80;
  if (nId == 5 || nId == 6) return 70;
  if (nId == 7) return 50;
  if (nId == 8) return 90;
  if (nId == 9) return 120;
  if (nId == 10) return 80;
  if (nId <= 15) return 100;
  if (nId <= 20) return 80;
  if (nId <= 25) return 100;
  return 60;
}

// Factor between a price as quoted and the form in which a leg's dPrice is held. With 2 decimals
// the factor is 100, so a price of 12.34 is held as 1234.
double optdesk::PriceScale(const CODE_TABLE* pCode) { return std::pow(10.0, Decimals(pCode)); }

// Turns a greek into a whole number of ten-thousandths: 0.5234 becomes 5234. The totals are summed
// in this form so that taking a leg out removes exactly what was put in, with no floating-point
// residue. Empty values count as 0.
long long optdesk::RoundedGreek(double x) {
  if (IsEmptyValue(x)) return 0;
  return static_cast<long long>(std::llround(x * 10000.0));
}

// ---- Totals row ----------------------------------------------------------------------------

using optdesk::COPBTailBaseGrid;

COPBTailBaseGrid::COPBTailBaseGrid() = default;
COPBTailBaseGrid::~COPBTailBaseGrid() = default;

void COPBTailBaseGrid::OnSetup() {
  SetupAttachedLayout(kTotalsHeight);
  SetNumberRows(1, FALSE);
  SetVirtualFill(1);
}

// Refuses a move that would change the row and allows sideways ones, so the single row stays in
// view while its columns follow the leg grid.
int COPBTailBaseGrid::OnCanViewMove(int, LONG oldRow, int, LONG newRow) { return oldRow == newRow; }

// Gives the row the leg grid's columns plus one filler column at the right, whose width
// SyncColumns sets. It must run again after the leg columns change, because SyncColumns and
// DrawTotals address cells by the leg grid's positions.
void COPBTailBaseGrid::SetupColumns(COptionBaseGrid& legs) {
  const int count = legs.GetNumberCols() + 1;
  SetNumberCols(count, FALSE);
  for (int c = 0; c < count; ++c) {
    QuickSetBorder(c, 0, UG_BDR_TTHIN | UG_BDR_RTHIN | UG_BDR_BTHIN);
    QuickSetBackColor(c, 0, kTotalsColour);
    QuickSetAlignment(c, 0, kRight);
    if (c < count - 1) SetColWidth(c, legs.GetColWidth(c));
  }
  QuickSetText(0, 0, ConvertStringTable(legs.m_strItemNames, 29));
  QuickSetAlignment(0, 0, kCentre);
  // The same three columns are locked as in the leg grid, so that one left column number means the
  // same scroll position in both. With fewer than three columns the whole row is locked.
  LockColumns(3 < count ? 3 : count);
}

// Copies widths and scroll position from the leg grid. The loop stops before the filler column,
// which has no counterpart there.
void COPBTailBaseGrid::SyncColumns(COptionBaseGrid& legs, const RECT& rect) {
  const int count = GetNumberCols();
  for (int c = 0; c + 1 < count; ++c) SetColWidth(c, legs.GetColWidth(c));
  // The filler gets the full window width, so the coloured band reaches the right edge even when
  // the leg columns are narrow or scrolled far to the left.
  if (count > 0) SetColWidth(count - 1, rect.right - rect.left);
  SetLeftCol(legs.GetLeftCol());
  RedrawRow(0);
}

// Clears the sums and the cells that show them. The leg grid keeps the matching option quantity in
// m_dCheckedOptionQty, so a caller must zero that too, as ReloadItems and RecalcAllRows do;
// otherwise the next average would be weighted with legs that are gone.
void COPBTailBaseGrid::ResetTotals(COptionBaseGrid& legs) {
  m_dNetPremium = m_dAverageIV = m_dValueTotal = 0;
  for (long long& g : m_nGreeks) g = 0;
  for (int id : {OPT_COL_QTY, OPT_COL_VALUE, OPT_COL_IV, OPT_COL_DELTA, OPT_COL_GAMMA, OPT_COL_THETA, OPT_COL_VEGA,
                 OPT_COL_RHO}) {
    const int at = legs.PositionOf(id);
    // PositionOf gives -1 for a column that is not displayed, and positions 0 to 2 are the locked
    // columns with the caption. One test leaves out both.
    if (at < 3) continue;
    QuickSetText(at, 0, "");
    RedrawCell(at, 0);
  }
}

// Adds one leg's value and five greeks to the sums, without drawing. The greeks must be in
// RoundedGreek units and in the order delta, gamma, theta, vega, rho. Unchecked legs do not count.
void COPBTailBaseGrid::AddLegTotals(int bChecked, double dValue, const long long* pGreeks) {
  if (!bChecked) return;
  if (!IsEmptyValue(dValue)) m_dValueTotal += dValue;
  for (int i = 0; i < 5; ++i) m_nGreeks[i] += pGreeks[i];
}

// Reverses AddLegTotals and must get the figures that were added. That is why callers take a
// ContributionOf copy before they change a leg.
void COPBTailBaseGrid::RemoveLegTotals(int bChecked, double dValue, const long long* pGreeks) {
  if (!bChecked) return;
  if (!IsEmptyValue(dValue)) m_dValueTotal -= dValue;
  for (int i = 0; i < 5; ++i) m_nGreeks[i] -= pGreeks[i];
}

// Here a is the leg's amount, w its option quantity, v that quantity times its volatility, and n
// the option quantity already in the average. A sold leg adds its amount and a bought leg
// subtracts it. With n = 3, an average of 20, w = 2 and v = 50, the new average is (50 + 60) / 5 =
// 22.
void COPBTailBaseGrid::AddLegPremium(COptionBaseGrid& legs, int bChecked, double a, int nSide, double w, double v,
                                     double n) {
  if (!bChecked) return;
  m_dNetPremium += nSide ? a : -a;
  if (n == 0 && w != 0)
    m_dAverageIV = v / w;
  else if (n != 0 && n + w != 0)
    m_dAverageIV = (v + n * m_dAverageIV) / (n + w);
  else
    m_dAverageIV = 0;
  ShowPremiumAndIV(legs, 1, m_dNetPremium, m_dAverageIV);
}

// The reverse step, where n still includes the leg being removed. With n = 5, an average of 22, w
// = 2 and v = 50, it gives (110 - 50) / 3 = 20. When the leg was the last option, n equals w and
// the average goes to 0 instead of being divided by zero.
void COPBTailBaseGrid::RemoveLegPremium(COptionBaseGrid& legs, int bChecked, double a, int nSide, double w, double v,
                                        double n) {
  if (!bChecked) return;
  m_dNetPremium -= nSide ? a : -a;
  m_dAverageIV = n != 0 && n != w ? (n * m_dAverageIV - v) / (n - w) : 0;
  ShowPremiumAndIV(legs, 1, m_dNetPremium, m_dAverageIV);
}

// Stores both figures before looking at bValid, so a call with 0 updates the state without
// drawing. The premium appears under the quantity column and the average volatility, in brackets,
// under the volatility column.
void COPBTailBaseGrid::ShowPremiumAndIV(COptionBaseGrid& legs, int bValid, double dNetPremium, double dAverageIV) {
  m_dNetPremium = dNetPremium;
  m_dAverageIV = dAverageIV;
  if (!bValid) return;
  const int qty = legs.PositionOf(OPT_COL_QTY);
  if (qty >= 3) {
    QuickSetText(qty, 0, ConvertDoubleToString(dNetPremium, 2, 1));
    RedrawCell(qty, 0);
  }
  const int iv = legs.PositionOf(OPT_COL_IV);
  if (iv >= 3) {
    QuickSetText(iv, 0, "(" + ConvertDoubleToString(dAverageIV, 2, 1) + ")");
    RedrawCell(iv, 0);
  }
}

// Writes the value and greek sums under their columns, wherever these stand now. It changes no
// sums, so it can be repeated after any update.
void COPBTailBaseGrid::DrawTotals(COptionBaseGrid& legs) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  for (int c = 0; c < legs.GetNumberCols(); ++c) {
    const int id = legs.IdAt(c);
    if (id == OPT_COL_VALUE) {
      // The colour follows the total rounded to hundredths, so a remainder such as 0.003 left by
      // adding and subtracting is drawn as neutral and not as a gain.
      const double v = std::round(m_dValueTotal * 100) / 100;
      QuickSetTextColor(c, 0, v > 0 ? kit.clrTextUp : v < 0 ? kit.clrTextDown : kit.clrTextSteady);
      QuickSetText(c, 0, ConvertDoubleToString(m_dValueTotal, 1, 1));
    } else if (id >= OPT_COL_DELTA && id <= OPT_COL_RHO) {
      // The index works because the column ids from delta to rho are consecutive and in the order
      // of m_nGreeks. The division undoes the scaling of RoundedGreek: 5234 is shown as 0.5234.
      QuickSetText(c, 0, ConvertDoubleToString(static_cast<double>(m_nGreeks[id - OPT_COL_DELTA]) / 10000.0, 4, 1));
    } else {
      continue;
    }
    RedrawCell(c, 0);
  }
}

BEGIN_MESSAGE_MAP(COptionBaseGrid, CTablekitCtrl2)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OPT_HEADING_MENU, &COptionBaseGrid::OnHeadingMenu)
END_MESSAGE_MAP()

COptionBaseGrid::COptionBaseGrid() {
  // One string resource holds the side names separated by line feeds; SideName picks them out by
  // index.
  m_strSides.LoadString(kSideNames);
  // The main window answers with a whole number that is divided by 1000, so 2500 becomes 2.5.
  // Without a main window the member keeps its initial value. CalcRowValuation reads it for
  // options.
  if (CWnd* frame = AfxGetMainWnd())
    m_dInterest = static_cast<double>(frame->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0;
}

// Row records are not freed here. OnDestroy does that through ResetRows, while the cells that hold
// the pointers still exist.
COptionBaseGrid::~COptionBaseGrid() {
  delete m_pTotals;
  delete m_pContextMenu;
}

// The remainder keeps the index at 0 or 1 for non-negative input; 0 is drawn in the buy colour and
// 1 in the sell colour.
CString COptionBaseGrid::SideName(int nSide) const {
  CString name;
  AfxExtractSubString(name, m_strSides, nSide % 2, '\n');
  return name;
}

// Stores both pointers without taking ownership. The main window has to be known before the layout
// is set up, because its screen mode selects the layout name. The condition may be null;
// CalcRowValuation then uses the historical volatility.
void COptionBaseGrid::SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition) {
  m_pMain = pMain;
  m_pCondition = pCondition;
  InitColumnLayout();
}

// Loads the column layout for the current screen mode and rebuilds the headings from it. Without a
// main window it does nothing.
void COptionBaseGrid::InitColumnLayout() {
  if (m_pMain == nullptr) return;
  const char* name = optdesk::LegLayoutName(m_pMain->GetOptScreenMode());
  const CString section = Section(name);
  CXTRegistryManager reg;
  // A missing count and a stored 0 look the same here, and both cause the default columns to be
  // written. A layout the user has saved has a count above 0 and is left alone.
  if (reg.GetProfileInt(section, "Header_Count", 0) == 0) {
    reg.WriteProfileInt(section, "Header_Count", 12);
    for (int i = 0; i < 12; ++i) {
      reg.WriteProfileInt(section, Indexed("Index_%d", i), kDefaultLayout[i].id);
      reg.WriteProfileInt(section, Indexed("HeaderSize_%d", i), kDefaultLayout[i].width);
    }
  }
  FreeColumns();
  OnInitGridCtrl2(name, kTitles, OPT_COL_COUNT);
  HeaderSetting();
}

// Builds the table of default widths with one entry per column id, where index and id are the
// same. An earlier table is released first, so repeated calls do not leak.
void COptionBaseGrid::DefaultHeaderSize(unsigned count) {
  delete[] m_pDefaultColumns;
  m_pDefaultColumns = new TIV_GRID_COLUMN[count];
  for (unsigned i = 0; i < count; ++i) {
    m_pDefaultColumns[i].nItemId = static_cast<int>(i);
    m_pDefaultColumns[i].nWidth = optdesk::LegColumnDefaultWidth(static_cast<int>(i));
  }
}

// Translates a display position into a column id. The displayed columns come from a stored layout,
// so code that depends on a column's meaning must go through this or PositionOf. A position out of
// range gives -1, which matches none of the id checks.
int COptionBaseGrid::IdAt(int col) const {
  if (col < 0 || col >= m_arrColumns.GetSize()) return -1;
  return static_cast<const TIV_GRID_COLUMN*>(m_arrColumns[col])->nItemId;
}

// The reverse of IdAt, by linear search. The result is -1 when the column is not displayed, and
// callers must test for that before touching a cell.
int COptionBaseGrid::PositionOf(int nId) const {
  for (int i = 0; i < m_arrColumns.GetSize(); ++i)
    if (IdAt(i) == nId) return i;
  return -1;
}

void COptionBaseGrid::HeaderSetting() {
  // InitColumnLayout can run before the window exists; there are no cells to set up then.
  if (GetSafeHwnd() == nullptr) return;
  // The base class lays out the headings first, and the cell types below are then put on top of
  // its result.
  CTablekitCtrl2::HeaderSetting();
  LockColumns(3);
  SetFixHeaderCount(2);
  if (GetNumberCols() > 0) {
    QuickSetCellType(0, -1, kCheckType);
    QuickSetNumber(0, -1, 0);
    QuickSetLabelText(0, -1, ConvertStringTable(m_strItemNames, IdAt(0)));
  }
  const int side = PositionOf(OPT_COL_SIDE);
  // The arrow's type index exists once OnSetup has registered it, hence the test. The arrow marks
  // the two headings that open a menu in OnHeadingMenu.
  if (side >= 0 && m_nArrowType >= 0) QuickSetCellType(side, -1, m_nArrowType);
  const int price = PositionOf(OPT_COL_PRICE);
  if (price >= 3 && m_nArrowType >= 0) QuickSetCellType(price, -1, m_nArrowType);
  // The totals row copies the number and widths of the leg columns, so it is rebuilt after they
  // are final. The size adjustment that follows then lines the two windows up.
  if (m_pTotals != nullptr && m_pTotals->GetSafeHwnd() != nullptr) m_pTotals->SetupColumns(*this);
  AdjustComponentSizes();
}

// Fills each row again after the columns have changed, since FillCell decides by column id what
// belongs at a position.
void COptionBaseGrid::UpdateHeaderData() {
  for (LONG r = 0; r < GetNumberRows(); ++r) FillRow(r);
  RedrawAll();
}

void COptionBaseGrid::OnSetup() {
  // The cell types are registered first, because HeaderSetting and FillCell use the returned
  // indexes.
  m_nNoBoxType = AddCellType(&m_noBox);
  m_nArrowType = AddCellType(&m_arrow);
  SetupHeadedLayout();
  SetDefRowHeight(22);
  SetUserSizingMode(1);
  SetNumberRows(0, FALSE);
  // One number editor serves the whole grid. It starts with no size, and OnEditStart configures it
  // and hands it over for the cell being edited.
  m_numEdit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
  m_pTotals = new optdesk::COPBTailBaseGrid;
  // If the window cannot be created, the pointer goes back to null and the grid works without
  // totals. Code that uses m_pTotals therefore has to test it.
  if (!m_pTotals->CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTotalsId)) {
    delete m_pTotals;
    m_pTotals = nullptr;
  }
  EnableCellOverLap(FALSE);
  AdjustComponentSizes();
}

// Reserves a strip at the bottom for the totals row. In a client area 300 pixels high the row
// takes 278 to 300. The grid, side heading and vertical scroll bar get shorter, while the
// horizontal scroll bar and tabs move up.
void COptionBaseGrid::OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll,
                                             RECT* hScroll, RECT* tabs) {
  if (m_pTotals != nullptr && m_pTotals->GetSafeHwnd() != nullptr) {
    CRect client;
    GetClientRect(&client);
    const CRect row(0, client.bottom - kTotalsHeight, client.right, client.bottom);
    for (RECT* r : {grid, sideHdg, vScroll})
      if (r != nullptr) r->bottom -= kTotalsHeight;
    for (RECT* r : {hScroll, tabs})
      if (r != nullptr) ::OffsetRect(r, 0, -kTotalsHeight);
    // The base grid holds its height separately from the rectangles, so it must shrink by the same
    // amount. The lower bound of 0 covers a window smaller than the totals row.
    m_GI->m_gridHeight = std::max(0, m_GI->m_gridHeight - kTotalsHeight);
    m_pTotals->MoveWindow(row);
    m_pTotals->SyncColumns(*this, row);
  }
  // The base class comes last so that it receives the reduced rectangles.
  CTablekitCtrl2::OnAdjustComponentSizes(grid, topHdg, sideHdg, corner, vScroll, hScroll, tabs);
}

// Keeps the totals under their columns during sideways scrolling by giving the totals row the same
// left column.
void COptionBaseGrid::OnLeftColChange(int oldCol, int newCol) {
  CTablekitCtrl2::OnLeftColChange(oldCol, newCol);
  if (m_pTotals != nullptr && m_pTotals->GetSafeHwnd() != nullptr) {
    m_pTotals->SetLeftCol(newCol);
    m_pTotals->RedrawAll();
  }
}

// The record pointer lives in the parameter of the row's cell in column 0, so nothing else may
// write that parameter. Heading rows and rows out of range give null, as does a row whose
// parameter is still 0, and callers must test for it.
OPT_LEG_ROW* COptionBaseGrid::RowRecord(LONG row) {
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  return reinterpret_cast<OPT_LEG_ROW*>(GetParamPoint(0, row));
}

// Frees the records owned by the rows and empties the grid.
void COptionBaseGrid::ResetRows() {
  for (LONG r = 0; r < GetNumberRows(); ++r) delete RowRecord(r);
  // The pointers in column 0 are dangling after the deletes, and RowRecord must not be called
  // again until this loop has cleared them. Text and background are reset as well, so a reused
  // cell brings back no old text or flash colour.
  CUGCell blank;
  for (LONG r = 0; r < GetNumberRows(); ++r)
    for (int c = 0; c < GetNumberCols(); ++c) {
      GetCell(c, r, &blank);
      blank.SetParam(0);
      blank.SetText("");
      blank.SetBackColor(RGB(255, 255, 255));
      SetCell(c, r, &blank);
    }
  SetNumberRows(0, FALSE);
  if (m_pGridWnd != nullptr) m_pGridWnd->EnableOrderButtons(m_nChecked > 0);
}

// Rebuilds the rows from the main window's leg list. The grid owns the records but not the legs
// they point to. Quotes, valuation and totals come later through ApplyQuoteSnapshot and
// OnQuotesLoaded.
void COptionBaseGrid::ReloadItems() {
  if (m_pTotals != nullptr) m_pTotals->ResetTotals(*this);
  m_dCheckedOptionQty = m_dTotalOptionQty = 0;
  ResetRows();
  m_nChecked = m_nLegs = 0;
  // While this is 0, OnRealtimeQuote ignores ticks, so new rows are not updated before their first
  // quotes are in.
  m_bQuotesLoaded = 0;
  if (m_pMain == nullptr) return;
  CPtrArray& legs = m_pMain->GetLegList();
  if (legs.GetSize() == 0) {
    // With no legs left, the old registrations are dropped at once. Otherwise they stay until
    // OnQuotesLoaded compares them with the new rows.
    SendRealtimeRegistration(m_arrRegistered, 0);
    m_arrRegistered.RemoveAll();
  } else {
    // Makes room for the whole list first. Entries without a leg or instrument are skipped, so the
    // final call trims the surplus: five entries with one skipped leave four rows. A row number is
    // therefore not an index into the leg list.
    SetNumberRows(static_cast<LONG>(legs.GetSize()), FALSE);
    LONG row = 0;
    for (INT_PTR i = 0; i < legs.GetSize(); ++i) {
      auto* leg = static_cast<OPT_JONGINFO*>(legs[i]);
      if (leg == nullptr || leg->pCode == nullptr) continue;
      auto* record = new OPT_LEG_ROW;
      record->pLeg = leg;
      CUGCell cell;
      GetCell(0, row, &cell);
      // The record has to be attached before FillRow, which finds it through RowRecord.
      cell.SetParam(reinterpret_cast<LONG_PTR>(record));
      SetCell(0, row, &cell);
      FillRow(row);
      ++m_nLegs;
      if (leg->bCheck) ++m_nChecked;
      ++row;
    }
    SetNumberRows(row, FALSE);
  }
  UpdateCheckHeader();
  RedrawAll();
}

void COptionBaseGrid::FillRow(LONG row) {
  OPT_LEG_ROW* r = RowRecord(row);
  if (r == nullptr || r->pLeg == nullptr || r->pLeg->pCode == nullptr) return;
  // Reduces the side to 0 or 1, since later code compares it directly with those values. The
  // change is written into the shared leg.
  r->pLeg->bSide = static_cast<BYTE>(r->pLeg->bSide % 2);
  for (int col = 0; col < GetNumberCols(); ++col) FillCell(col, row, *r);
}

// Writes one cell from the leg and its record, without painting it. The column id selects the
// content, so the same code works for any column order.
void COptionBaseGrid::FillCell(int col, LONG row, const OPT_LEG_ROW& r) {
  const int id = IdAt(col);
  const OPT_JONGINFO& leg = *r.pLeg;
  const CODE_TABLE* code = leg.pCode;
  const int d = Decimals(code);
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  const bool five = code->cInstKind == '5';
  // Ids up to the price column come from the leg itself and can be shown at once. The later ones
  // need a quote, so the cell is left as it is while the status is below 0.
  if (id > OPT_COL_PRICE && r.legStatus < 0) return;
  // Right-aligned number. The dash is requested for bid, ask, open, high and low, where zero means
  // there is no price; elsewhere zero is shown as a number.
  auto number = [&](double v, int decimals, COLORREF colour, bool dashWhenEmpty) {
    QuickSetAlignment(col, row, kRight);
    QuickSetTextColor(col, row, colour);
    if (dashWhenEmpty && IsEmptyValue(v))
      QuickSetText(col, row, "-");
    else
      QuickSetText(col, row, ConvertDoubleToString(v, decimals, 1));
  };
  // Unlike number, this shows a zero, because a greek or a time value can really be 0. Columns
  // meant for options stay blank for other kinds.
  auto greek = [&](double v, int decimals, bool optionsOnly) {
    QuickSetAlignment(col, row, kRight);
    QuickSetTextColor(col, row, kit.clrTextSteady);
    if (optionsOnly && !IsOption(code)) {
      QuickSetText(col, row, "");
    } else if (!std::isfinite(v) || v == DBL_MIN) {
      QuickSetText(col, row, "-");
    } else {
      QuickSetText(col, row, ConvertDoubleToString(v, decimals, 1));
    }
  };
  // Signs '1' and '2' are drawn as up, '4' and '5' as down, and the rest as neutral.
  const COLORREF signColour = (r.cSign == '1' || r.cSign == '2')   ? kit.clrTextUp
                              : (r.cSign == '4' || r.cSign == '5') ? kit.clrTextDown
                                                                   : kit.clrTextSteady;
  switch (id) {
    case OPT_COL_NAME:
      QuickSetAlignment(col, row, kLeft);
      // Kind '5' has no check box, quantity or editing in this grid. Its name is therefore cell
      // text, while other kinds carry it as the label beside the box; ExcelText reads both forms.
      if (five) {
        QuickSetCellType(col, row, m_nNoBoxType >= 0 ? m_nNoBoxType : 0);
        QuickSetText(col, row, Trimmed(code->szName, sizeof code->szName));
      } else {
        QuickSetCellType(col, row, kCheckType);
        QuickSetNumber(col, row, leg.bCheck ? 1 : 0);
        QuickSetLabelText(col, row, Trimmed(code->szName, sizeof code->szName));
      }
      break;
    case OPT_COL_SIDE:
      QuickSetCellType(col, row, kDropListType);
      QuickSetAlignment(col, row, kCentre);
      QuickSetText(col, row, SideName(leg.bSide));
      QuickSetTextColor(col, row, leg.bSide == 0 ? kBuyColour : kSellColour);
      break;
    case OPT_COL_QTY:
      QuickSetAlignment(col, row, kRight);
      QuickSetText(col, row, five ? CString() : ConvertDoubleToString(leg.nQty, 0, 1));
      break;
    case OPT_COL_PRICE:
      // Converts the held price for display: 1234 with 2 decimals is shown as 12.34.
      number(leg.dPrice / std::pow(10.0, d), d, kit.clrTextSteady, false);
      break;
    case OPT_COL_VALUE: {
      const double v = std::round(r.dValue * 100) / 100;
      number(r.dValue, d, v > 0 ? kit.clrTextUp : v < 0 ? kit.clrTextDown : kit.clrTextSteady, false);
      break;
    }
    case OPT_COL_LAST: number(r.dPrice, d, signColour, false); break;
    case OPT_COL_CHANGE: number(r.dChange, d, signColour, false); break;
    case OPT_COL_RATE: number(r.dRate, 2, signColour, false); break;
    case OPT_COL_TRADEVOL: number(r.dTradeVolume, 0, kit.clrTextSteady, false); break;
    case OPT_COL_AMOUNT: number(r.dAmount, 0, kit.clrTextSteady, false); break;
    case OPT_COL_IV:
      if (IsOption(code))
        number(r.dIV, 2, kit.clrTextSteady, false);
      else
        QuickSetText(col, row, "");
      break;
    case OPT_COL_OI: number(r.dOpenInterest, 0, kit.clrTextSteady, false); break;
    case OPT_COL_OICHANGE:
      // Status 1 is set by a real-time tick. After a snapshot the status is 0 and the field holds
      // the filler -1, so the cell stays blank.
      if (r.legStatus == 1)
        number(r.dOIChange, 0, kit.clrTextSteady, false);
      else
        QuickSetText(col, row, "");
      break;
    case OPT_COL_ASK: number(r.dAsk, d, kit.clrTextSteady, true); break;
    case OPT_COL_BID: number(r.dBid, d, kit.clrTextSteady, true); break;
    case OPT_COL_VOLUME: number(r.dVolume, 0, kit.clrTextSteady, false); break;
    case OPT_COL_DELTA: greek(r.dDelta, 4, false); break;
    case OPT_COL_GAMMA: greek(r.dGamma, 4, true); break;
    case OPT_COL_THETA: greek(r.dTheta, 4, true); break;
    case OPT_COL_VEGA: greek(r.dVega, 4, true); break;
    case OPT_COL_RHO: greek(r.dRho, 4, true); break;
    case OPT_COL_THEORY: greek(r.dTheory, 2, false); break;
    case OPT_COL_INTRINSIC: greek(r.dIntrinsic, 2, true); break;
    case OPT_COL_TIMEVALUE: greek(r.dTimeValue, 2, true); break;
    case OPT_COL_ASKQTY: number(r.dAskQty, 0, kit.clrTextSteady, false); break;
    case OPT_COL_BIDQTY: number(r.dBidQty, 0, kit.clrTextSteady, false); break;
    case OPT_COL_OPEN: number(r.dOpen, d, kit.clrTextSteady, true); break;
    case OPT_COL_HIGH: number(r.dHigh, d, kit.clrTextSteady, true); break;
    case OPT_COL_LOW: number(r.dLow, d, kit.clrTextSteady, true); break;
    default: break;
  }
}

// The heading box is ticked when there is at least one leg and the checked count equals the leg
// count. The order buttons need at least one checked leg. Call this after changing either counter.
void COptionBaseGrid::UpdateCheckHeader() {
  if (GetNumberCols() > 0) {
    QuickSetNumber(0, -1, m_nLegs > 0 && m_nChecked == m_nLegs ? 1 : 0);
    RedrawCell(0, -1);
  }
  if (m_pGridWnd != nullptr) m_pGridWnd->EnableOrderButtons(m_nChecked > 0);
}

// Passes a leg's change to the main window. Kind 0 means the check state, which must already be
// stored in the leg; callers use 1 for side, 2 for quantity and 3 for price. A result of -1 means
// that nothing was sent, because the chart, the row or its leg is missing.
int COptionBaseGrid::NotifyMainWnd(int nKind, LONG row) {
  OPT_LEG_ROW* r = RowRecord(row);
  if (m_pMain == nullptr || m_pMain->GetChartWnd() == nullptr || r == nullptr || r->pLeg == nullptr) return -1;
  OPT_JONGINFO* leg = r->pLeg;
  const double price = leg->dPrice / optdesk::PriceScale(leg->pCode);
  if (nKind != 0) return m_pMain->CheckedModifyItem(leg, price);
  if (leg->bCheck) {
    m_pMain->CheckJong(leg, 1);
    if (!m_pMain->GetNoDrawChart()) {
      // Marks the other checked legs again too. The main window can switch drawing off during
      // these calls, so the flag is read after each one, and the leg is then not added.
      for (LONG i = 0; i < GetNumberRows(); ++i) {
        OPT_LEG_ROW* other = RowRecord(i);
        if (other == nullptr || other->pLeg == nullptr || !other->pLeg->bCheck) continue;
        m_pMain->CheckJong(other->pLeg, 1);
        if (m_pMain->GetNoDrawChart()) return 0;
      }
    }
    return m_pMain->CheckedAddItem(leg, price) != 0 ? 1 : 0;
  }
  m_pMain->CheckJong(leg, 0);
  m_pMain->CheckedRemveItem(leg);
  // After the removal, the legs that are still checked are passed on as one list. If none is left,
  // nothing more is sent and the result is 0.
  CPtrArray checked;
  for (LONG i = 0; i < GetNumberRows(); ++i)
    if (OPT_LEG_ROW* other = RowRecord(i); other != nullptr && other->pLeg != nullptr && other->pLeg->bCheck)
      checked.Add(other->pLeg);
  if (checked.GetSize() == 0) return 0;
  m_pMain->CheckedCheckAddItem(&checked);
  return 1;
}

int COptionBaseGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  const int id = IdAt(col);
  if (id == OPT_COL_NAME && msg == UGCT_CHECKBOXSET) {
    const int v = param ? 1 : 0;
    // A negative row is the heading, whose box sets or clears the legs below it. Legs without a
    // quote, of kind '5' or already in the wanted state are passed over.
    if (row < 0) {
      int changed = 0;
      for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
        OPT_LEG_ROW* rec = RowRecord(r);
        if (rec == nullptr || rec->pLeg == nullptr || rec->pLeg->pCode == nullptr || rec->legStatus == -1 ||
            rec->pLeg->pCode->cInstKind == '5' || rec->pLeg->bCheck == v)
          continue;
        // The copy must be taken before the check state changes, because the totals are corrected
        // by removing the old figures and adding the new ones.
        const Contribution before = ContributionOf(r);
        rec->pLeg->bCheck = static_cast<BYTE>(v);
        QuickSetNumber(col, r, v);
        MoveContribution(before, ContributionOf(r));
        m_nChecked += v ? 1 : -1;
        ++changed;
      }
      if (changed == 0) {
        // The click has already altered the heading box, so it is set back to match the legs.
        UpdateCheckHeader();
        return 1;
      }
      UpdateCheckHeader();
      RedrawAll();
      if (m_pMain != nullptr) {
        // The chart is told once for the whole batch, not through NotifyMainWnd for each leg.
        if (v)
          m_pMain->AddProfitChartItem();
        else
          m_pMain->RemoveProfitChartItem();
      }
      return 1;
    }
    OPT_LEG_ROW* rec = RowRecord(row);
    if (rec == nullptr || rec->pLeg == nullptr || rec->pLeg->pCode == nullptr || rec->legStatus == -1) {
      // Refused: the box shows the leg's state again.
      QuickSetNumber(col, row, rec != nullptr && rec->pLeg != nullptr && rec->pLeg->bCheck ? 1 : 0);
      RedrawCell(col, row);
      return 1;
    }
    m_nEditRow = row;
    // The counter is adjusted while the leg still holds its old state; after the assignment below,
    // the comparison could no longer see a change.
    if (rec->pLeg->bCheck != v) m_nChecked += v ? 1 : -1;
    const Contribution before = ContributionOf(row);
    rec->pLeg->bCheck = static_cast<BYTE>(v);
    MoveContribution(before, ContributionOf(row));
    const int told = NotifyMainWnd(0, row);
    if (v && told == 0) return 1;
    UpdateCheckHeader();
    return 1;
  }
  if (id == OPT_COL_SIDE && row >= 0) {
    OPT_LEG_ROW* rec = RowRecord(row);
    if (rec == nullptr || rec->pLeg == nullptr) return 1;
    if (msg == UGCT_DROPLISTSTART) {
      m_nEditRow = row;
      if (auto* list = reinterpret_cast<CStringList*>(param)) {
        list->RemoveAll();
        list->AddTail(SideName(0));
        list->AddTail(SideName(1));
      }
      return 1;
    }
    if (msg == UGCT_DROPLISTSELECT || msg == UGCT_DROPLISTSELECTED) {
      // The select message carries the chosen text in param, whereas for the selected message it
      // is read from the cell. Text that differs from the name of side 1 counts as side 0.
      CString chosen = param != 0 && msg == UGCT_DROPLISTSELECT ? *reinterpret_cast<CString*>(param)
                                                                : CString(QuickGetText(col, row));
      const int side = chosen == SideName(1) ? 1 : 0;
      // Both list messages lead here. Once the first has stored the side, the second finds no
      // difference and does nothing, so the leg is not moved in the totals twice.
      if (side != rec->pLeg->bSide) {
        const Contribution before = ContributionOf(row);
        rec->pLeg->bSide = static_cast<BYTE>(side);
        CalcRowPnL(row, rec);
        NotifyMainWnd(1, row);
        FillRow(row);
        // The greeks carry the sign of the side, so a new side needs a new valuation and not just
        // a new profit figure.
        CalcRowValuation(rec, row);
        // RecalcAllRows gives this list one entry per row. Before that it can be shorter than the
        // grid, hence the bounds test.
        if (static_cast<size_t>(row) < m_rowIV.size()) m_rowIV[static_cast<size_t>(row)] = rec->dIV;
        MoveContribution(before, ContributionOf(row));
        RedrawRow(row);
      }
      return 1;
    }
  }
  return CTablekitCtrl2::OnCellTypeNotify(typeId, col, row, msg, param);
}

// Pressing on a name highlights the leg in the chart and greys the cell; releasing undoes both.
void COptionBaseGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CTablekitCtrl2::OnLClicked(col, row, updn, rect, point, processed);
  if (IdAt(col) != OPT_COL_NAME || RowRecord(row) == nullptr || m_pMain == nullptr) return;
  OPT_LEG_ROW* rec = RowRecord(row);
  if (updn) {
    if (rec->pLeg == nullptr) return;
    m_pMain->DrawFocusedChart(rec->pLeg);
    QuickSetBackColor(col, row, RGB(200, 200, 200));
  } else {
    m_pMain->DrawFocusedChart(nullptr);
    // The background is taken from the neighbouring cell rather than set to white, so a row that
    // is flashing gets its flash colour back.
    CUGCell side;
    GetCellIndirect(col + 1 < GetNumberCols() ? col + 1 : col, row, &side);
    QuickSetBackColor(col, row, side.GetBackColor());
  }
  RedrawCell(col, row);
}

void COptionBaseGrid::OpenOrderDialog(int nSide, const ORDERDLG_INFO& info) {
  COrderDlg dlg(this, nSide, info);
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    dlg.PreInitScreenInfo(screen->GetScreenNo(), static_cast<int>(screen->GetScreenTR()), screen);
  dlg.DoModal();
}

void COptionBaseGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  const int id = IdAt(col);
  OPT_LEG_ROW* rec = RowRecord(row);
  if (rec == nullptr || rec->pLeg == nullptr || rec->pLeg->pCode == nullptr) return;
  if (id == OPT_COL_QTY || id == OPT_COL_PRICE) {
    if (rec->pLeg->pCode->cInstKind != '5') StartEdit(col, row, 0);
    return;
  }
  if (id != OPT_COL_NAME || rect == nullptr || point == nullptr) return;
  // The check box strip never opens the dialog.
  const int height = rect->bottom - rect->top;
  // Covers the area of the check box, taken as square from the row height: with 22 pixels, a click
  // from left + 3 to left + 19 is ignored. Quick clicks on the box thus do not open an order.
  if (point->x >= rect->left + 3 && point->x <= rect->left + height - 3) return;
  const OPT_JONGINFO& leg = *rec->pLeg;
  if (leg.pCode->cTradingFlag != '1') return;
  ORDERDLG_INFO info;
  // Clears the whole structure, so fields not set below reach the dialog as zero.
  std::memset(&info, 0, sizeof info);
  info.pCodeTable = leg.pCode;
  info.nQty = leg.nQty;
  info.nReplaceKind = leg.bSide == 0 ? 4 : 6;
  info.dPrice = leg.dPrice / optdesk::PriceScale(leg.pCode);
  OpenOrderDialog(leg.bSide, info);
  (void)processed;
}

// Accepts a press inside a heading cell and posts the menu request instead of opening the menu
// here, so that the click is finished before the menu takes over the mouse.
void COptionBaseGrid::OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int) {
  if (!updn || (row != -1 && row != -2) || rect == nullptr || point == nullptr) return;
  if (!::PtInRect(rect, *point)) return;
  POINT screen = *point;
  ::ClientToScreen(m_CUGTopHdg != nullptr ? m_CUGTopHdg->GetSafeHwnd() : GetSafeHwnd(), &screen);
  PostMessage(WM_OPT_HEADING_MENU, static_cast<WPARAM>(col), MAKELPARAM(screen.x, screen.y));
}

// Places the menu near the right edge of the heading by adding up the widths from column 0. With
// widths 130 and 60, column 1 gives the window's left edge + 190 - 15. The position sent with the
// message is not used.
CPoint COptionBaseGrid::HeadingMenuPoint(int col) {
  CRect rc;
  GetWindowRect(&rc);
  int x = rc.left;
  for (int c = 0; c <= col && c < GetNumberCols(); ++c) x += GetColWidth(c);
  return CPoint(x - 15, rc.top + GetRowHeight(0) - 10);
}

// TPM_RETURNCMD returns the chosen command directly instead of sending WM_COMMAND; 0 means that
// nothing was chosen.
UINT COptionBaseGrid::TrackHeadingMenu(CMenu* pMenu, CPoint pt) {
  return pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this);
}

LRESULT COptionBaseGrid::OnHeadingMenu(WPARAM wParam, LPARAM) {
  if (GetNumberRows() == 0) return 0;
  const int col = static_cast<int>(wParam);
  const int id = IdAt(col);
  // The side heading opens the first submenu and the price heading the second; other headings have
  // none.
  const int sub = id == OPT_COL_SIDE ? 0 : id == OPT_COL_PRICE ? 1 : -1;
  if (sub >= 0) {
    CMenu menu;
    if (menu.LoadMenu(kHeadingMenus)) {
      if (CMenu* popup = menu.GetSubMenu(sub)) {
        const UINT command = TrackHeadingMenu(popup, HeadingMenuPoint(col));
        if (ApplyBatchCommand(command)) RedrawAll();
      }
    }
  }
  Invalidate();
  return 0;
}

// Applies one heading command to the legs except those of kind '5'. The range check also rejects
// 0, which a cancelled menu returns. The result is 1 if at least one leg changed.
int COptionBaseGrid::ApplyBatchCommand(UINT nCommand) {
  if (nCommand < 30004 || nCommand > 30009) return 0;
  // Locks the chart while the legs are reported one by one. The call with 0 after the loop must be
  // reached on each path from here, so add no early return between them.
  if (m_pMain != nullptr) m_pMain->LockChart(1);
  int changed = 0;
  for (LONG row = GetNumberRows() - 1; row >= 0; --row) {
    OPT_LEG_ROW* rec = RowRecord(row);
    if (rec == nullptr || rec->pLeg == nullptr || rec->pLeg->pCode == nullptr || rec->pLeg->pCode->cInstKind == '5')
      continue;
    OPT_JONGINFO& leg = *rec->pLeg;
    const double scale = optdesk::PriceScale(leg.pCode);
    const BYTE side = leg.bSide;
    const double price = leg.dPrice;
    switch (nCommand) {
      case 30004: leg.bSide = 0; break;
      case 30005: leg.bSide = 1; break;
      case 30006: leg.bSide = leg.bSide ? 0 : 1; break;
      // Quotes are in normal units and the leg holds the scaled form: an open of 12.5 with 2
      // decimals is stored as 1250. Command 30009 takes the ask for a sold leg and the bid for a
      // bought one.
      case 30007: leg.dPrice = rec->dOpen * scale; break;
      case 30008: leg.dPrice = rec->dPrice * scale; break;
      case 30009: leg.dPrice = (leg.bSide ? rec->dAsk : rec->dBid) * scale; break;
      default: break;
    }
    // Legs that already have the wanted side and price are not reported or recalculated.
    if (leg.bSide == side && leg.dPrice == price) continue;
    ++changed;
    FillRow(row);
    CalcRowPnL(row, rec);
    if (leg.bSide != side) CalcRowValuation(rec, row);
    NotifyMainWnd(1, row);
  }
  // The loop does not move contributions in the totals, so they are rebuilt from the rows here.
  if (changed > 0) RecalcAllRows(0);
  if (m_pMain != nullptr) m_pMain->LockChart(0);
  return changed > 0 ? 1 : 0;
}

UINT COptionBaseGrid::TrackContextMenu(CMenu* pMenu, CPoint pt) {
  return pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, this);
}

// Builds the context menu anew on each press. The menu object stays in a member until the next one
// replaces it or the window is destroyed.
void COptionBaseGrid::OnRClicked(int col, LONG row, int updn, RECT*, POINT* point, int) {
  if (!updn) return;
  (void)col;
  m_nContextRow = row;
  delete m_pContextMenu;
  m_pContextMenu = new CMenu;
  if (!m_pContextMenu->LoadMenu(kContextMenu)) return;
  CMenu* popup = m_pContextMenu->GetSubMenu(0);
  if (popup == nullptr) return;
  const bool inside = row >= 0 && row < GetNumberRows();
  const bool rows = GetNumberRows() > 0;
  popup->AppendMenu(MF_STRING, 8152, "以EXCEL方式发送");
  // These commands need a row, so they are greyed when the click landed outside the rows. The two
  // commands below need a grid that is not empty.
  for (UINT id : {8048u, 8049u, 8050u})
    if (!inside) popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
  for (UINT id : {8152u, 8046u})
    if (!rows) popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
  CPoint pt(0, 0);
  if (point != nullptr) pt = *point;
  // The point is relative to the inner grid window, while the menu expects screen coordinates.
  if (m_CUGGrid != nullptr) m_CUGGrid->ClientToScreen(&pt);
  const UINT command = TrackContextMenu(popup, pt);
  if (command == 0) return;
  // The export is handled here; other commands go to the grid window with the row that was
  // clicked.
  if (command == 8152) {
    SendExcelData();
    return;
  }
  if (m_pGridWnd != nullptr) m_pGridWnd->OnGridMenuCommand(command, m_nContextRow);
}

// A key already handled by a cell type must not open the editor as well.
void COptionBaseGrid::OnCharDown(UINT* key, int processed) {
  if (!processed) StartEdit(key != nullptr ? static_cast<int>(*key) : 0);
}

// Allows editing for quantity and price of legs other than kind '5'; FALSE refuses it. The shared
// editor is set up again each time, without decimals for a quantity and with the instrument's
// decimals for a price.
int COptionBaseGrid::OnEditStart(int col, LONG row, CWnd** edit) {
  const int id = IdAt(col);
  OPT_LEG_ROW* rec = RowRecord(row);
  if ((id != OPT_COL_QTY && id != OPT_COL_PRICE) || rec == nullptr || rec->pLeg == nullptr ||
      rec->pLeg->pCode == nullptr || rec->pLeg->pCode->cInstKind == '5')
    return FALSE;
  if (id == OPT_COL_QTY)
    m_numEdit.SetInitNumEdit(7, 0);
  else
    m_numEdit.SetInitNumEdit(7, Decimals(rec->pLeg->pCode));
  if (edit != nullptr) *edit = &m_numEdit;
  return TRUE;
}

// Takes over an edited quantity or price. A cancelled edit or an unchanged value leaves the leg,
// the chart and the cursor as they were.
int COptionBaseGrid::OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL cancelled) {
  if (cancelled) return TRUE;
  OPT_LEG_ROW* rec = RowRecord(row);
  const int id = IdAt(col);
  if (rec == nullptr || rec->pLeg == nullptr || rec->pLeg->pCode == nullptr) return TRUE;
  m_nEditRow = row;
  CString digits;
  m_numEdit.SetWindowText(text != nullptr ? text : "");
  m_numEdit.Get9mode(digits);
  // The number is compared with and stored in the leg's dPrice directly, so for a price it must
  // already be in the scaled form.
  const long value = std::atol(digits);
  OPT_JONGINFO& leg = *rec->pLeg;
  const Contribution before = ContributionOf(row);
  if (id == OPT_COL_QTY) {
    if (value == leg.nQty) return TRUE;
    leg.nQty = static_cast<int>(value);
    FillRow(row);
    CalcRowPnL(row, rec);
    NotifyMainWnd(2, row);
    // The greeks are multiplied by the quantity, so they are valued again here. A new price
    // changes just the profit and the premium, and the branch below needs no valuation.
    CalcRowValuation(rec, row);
    if (static_cast<size_t>(row) < m_rowIV.size()) m_rowIV[static_cast<size_t>(row)] = rec->dIV;
  } else if (id == OPT_COL_PRICE) {
    if (static_cast<double>(value) == leg.dPrice) return TRUE;
    leg.dPrice = static_cast<double>(value);
    FillRow(row);
    CalcRowPnL(row, rec);
    NotifyMainWnd(3, row);
  }
  MoveContribution(before, ContributionOf(row));
  MoveAfterEdit(col, row);
  return TRUE;
}

// Moves the cursor down to the next row that can be edited, stepping over kind '5'. It gives up at
// a row without an instrument, and on the last row the cursor stays.
void COptionBaseGrid::MoveAfterEdit(int col, LONG row) {
  const int target = IdAt(col) == OPT_COL_QTY ? 2 : 3;
  for (LONG r = row + 1; r < GetNumberRows(); ++r) {
    OPT_LEG_ROW* rec = RowRecord(r);
    if (rec == nullptr || rec->pLeg == nullptr || rec->pLeg->pCode == nullptr) return;
    if (rec->pLeg->pCode->cInstKind == '5') continue;
    GotoCell(target, r);
    return;
  }
}

int COptionBaseGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  return WholeExcelRange(startCol, endCol, startRow, endRow);
}

// Names with a check box are stored as the cell's label, so that is tried first; otherwise the
// cell text is exported.
CString COptionBaseGrid::ExcelText(int col, LONG row) {
  CUGCell cell;
  if (GetCellIndirect(col, row, &cell) != UG_SUCCESS) return CString();
  if (IdAt(col) == OPT_COL_NAME && cell.GetLabelText() != nullptr && *cell.GetLabelText() != '\0')
    return cell.GetLabelText();
  return cell.GetText();
}

void COptionBaseGrid::MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) {
  FillExcelArray(startCol, endCol, startRow, endRow, array, [this](int c, LONG r) { return ExcelText(c, r); });
}

// Without an instrument the result is null and the code argument is left unchanged. The returned
// pointer belongs to the leg's data, not to the caller.
CODE_TABLE* COptionBaseGrid::GetFullCode(int, LONG row, CString& code) {
  OPT_LEG_ROW* r = RowRecord(row);
  if (r == nullptr || r->pLeg == nullptr || r->pLeg->pCode == nullptr) return nullptr;
  code = CString(r->pLeg->pCode->szCode, 31);
  return r->pLeg->pCode;
}

// Copies the first quotes into the rows and passes them on to the main window. It calculates no
// values or totals; OnQuotesLoaded does that afterwards.
void COptionBaseGrid::ApplyQuoteSnapshot(const std::vector<std::pair<CODE_TABLE*, const TR1110_ROW*>>& entries) {
  using gateway::FieldNumber;
  // A symbol's last entry is its quote (the grid asks once per leg, so a symbol of several
  // legs comes several times).
  std::unordered_map<const CODE_TABLE*, const TR1110_ROW*> bySymbol;
  for (const auto& [pCode, entry] : entries)
    if (pCode != nullptr && entry != nullptr) bySymbol[pCode] = entry;
  // The rows in order: the grid's row list is walked once.
  for (LONG row = 0; row < GetNumberRows() && !bySymbol.empty(); ++row) {
    OPT_LEG_ROW* r = RowRecord(row);
    if (r == nullptr || r->pLeg == nullptr) continue;
    const auto found = bySymbol.find(r->pLeg->pCode);
    if (found == bySymbol.end()) continue;
    CODE_TABLE* pCode = r->pLeg->pCode;
    {
      const TR1110_ROW& e = *found->second;
      // From status 0 on, FillCell shows the quote columns and the valuation accepts the row.
      r->legStatus = 0;
      r->dPrice = FieldNumber(e.szPrice, sizeof e.szPrice);
      r->cSign = e.cSign;
      r->dChange = FieldNumber(e.szChange, sizeof e.szChange);
      r->dRate = FieldNumber(e.szRate, sizeof e.szRate);
      r->dVolume = FieldNumber(e.szVolume, sizeof e.szVolume);
      r->dTradeVolume = FieldNumber(e.szTradeVolume, sizeof e.szTradeVolume);
      r->dBid = FieldNumber(e.szBid, sizeof e.szBid);
      r->dBidQty = FieldNumber(e.szBidQty, sizeof e.szBidQty);
      r->dAsk = FieldNumber(e.szAsk, sizeof e.szAsk);
      r->dAskQty = FieldNumber(e.szAskQty, sizeof e.szAskQty);
      r->dOpen = FieldNumber(e.szOpen, sizeof e.szOpen);
      r->dHigh = FieldNumber(e.szHigh, sizeof e.szHigh);
      r->dLow = FieldNumber(e.szLow, sizeof e.szLow);
      r->dAmount = FieldNumber(e.szAmount, sizeof e.szAmount);
      r->dOpenInterest = FieldNumber(e.szOpenInterest, sizeof e.szOpenInterest);
      r->dOIChange = -1;
      // A leg that has no price yet starts at the last traded price in scaled form, so its profit
      // begins at zero.
      if (r->pLeg->dPrice == 0) r->pLeg->dPrice = r->dPrice * optdesk::PriceScale(pCode);
    }
    FillRow(row);
  }
  if (m_pMain == nullptr) return;
  for (const auto& [pCode, entry] : entries) {
    if (pCode == nullptr || entry == nullptr) continue;
    auto* quote = new OPT_SISE_DATA;
    std::memcpy(quote->szCode, pCode->szCode, sizeof quote->szCode);
    quote->dPrice = gateway::FieldNumber(entry->szPrice, sizeof entry->szPrice);
    quote->dAsk = gateway::FieldNumber(entry->szAsk, sizeof entry->szAsk);
    quote->dBid = gateway::FieldNumber(entry->szBid, sizeof entry->szBid);
    // The main window keeps the record when it answers non-zero; otherwise it still belongs to
    // this code and is freed.
    if (!m_pMain->AddSiseData(quote)) delete quote;
  }
}

// Completes loading. The rows are valued before the chart is built from them, and registration
// comes last, so that ticks meet rows that are ready.
void COptionBaseGrid::OnQuotesLoaded() {
  RecalcAllRows(0);
  m_bQuotesLoaded = 1;
  if (m_pMain != nullptr) {
    m_pMain->AddSiseData(&m_pMain->GetSiseList(), 0);
    m_pMain->AddProfitChartItem();
  }
  UpdateRealtimeRegistration();
}


void COptionBaseGrid::OnDestroy() {
  delete m_pContextMenu;
  m_pContextMenu = nullptr;
  // The rows go first: with none left, the update below drops the registrations of the legs. The
  // underlying can still be listed, and the message to the main window ends that too.
  ResetRows();
  UpdateRealtimeRegistration();
  // No registration of this receiver outlives it.
  if (CWnd* frame = AfxGetMainWnd())
    frame->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(this)), 0);
  if (m_pTotals != nullptr && m_pTotals->GetSafeHwnd() != nullptr) m_pTotals->DestroyWindow();
  CTablekitCtrl2::OnDestroy();
}

// ---- Valuation -----------------------------------------------------------------------------

int COptionBaseGrid::CalcRowValuation(OPT_LEG_ROW* pRow, LONG row) {
  if (pRow == nullptr || pRow->pLeg == nullptr || pRow->pLeg->pCode == nullptr || pRow->pLeg->pUnderlying == nullptr ||
      pRow->legStatus < 0)
    return 0;
  const OPT_JONGINFO& leg = *pRow->pLeg;
  CODE_TABLE* code = leg.pCode;
  if (code->cInstKind == '7') return 0;
  const OPT_UNDERLYING_INFO& u = *leg.pUnderlying;
  // Kind '4' needs no pricing model: its delta is the multiple of the underlying, or 1 when that
  // is unknown, its other greeks are 0, and its theoretical price is the market price.
  if (code->cInstKind == '4') {
    const OPT_UNDERLYING_INFO* info = m_pGridWnd != nullptr ? m_pGridWnd->GetUnderlyingInfo() : nullptr;
    pRow->dDelta = info != nullptr && info->pUnderlying != nullptr ? CCodeTableMan::GetMultipleByUnderlying(info->pUnderlying)
                                                                   : 1.0;
    pRow->dGamma = pRow->dTheta = pRow->dVega = pRow->dRho = 0;
    pRow->dTheory = pRow->dPrice;
    pRow->dIV = 0;
  } else {
    DERIVATIVE_PRICING_INPUT_VALUES in;
    in.nOptKind = CDerivativePricingingLib::GetOptKind(code->szExchangeId);
    in.chMarketKind = code->cInstKind;
    in.nCallPut = code->cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
    in.dUnderlyingPrice = u.dPrice;
    in.dStrikePrice = code->dStrikePrice;
    // The field has four characters and no room for a terminator. The fifth byte stays zero and
    // ends the text for atoi.
    char days[5] = {};
    std::memcpy(days, code->szDaysLeft, 4);
    in.nRemainDays = std::atoi(days);
    in.dRiskFreeRate = m_dInterest / 100000.0;
    std::memset(in.szCode, ' ', sizeof in.szCode);
    std::memcpy(in.szCode, code->szCode, ::strnlen(code->szCode, sizeof code->szCode));
    // Must come before the choice of volatility, since source 2 uses this result.
    pRow->dIV = m_pricing.GetIV(pRow->dPrice, &in);
    const int source = m_pCondition != nullptr ? m_pCondition->ConChange : 0;
    // Source 1 is a percentage entered by the user, so 25 gives 0.25. Source 2 is the implied
    // volatility, and other values use the historical one of the underlying.
    in.dVolatility = source == 1   ? (m_pCondition->ConPer / 100.0)
                     : source == 2 ? pRow->dIV
                                   : u.dHistoricalVolatility;
    m_pricing.GetGreeks(&in, pRow->dDelta, pRow->dGamma, pRow->dTheta, pRow->dVega, pRow->dRho);
    pRow->dTheory = m_pricing.GetTheoreticalPrice(&in);
    pRow->dIntrinsic = CDerivativePricingingLib::GetIntrinsicValue(in.nCallPut, u.dPrice, code->dStrikePrice, 1.0);
    pRow->dTimeValue =
        CDerivativePricingingLib::GetTimeValue(in.nCallPut, pRow->dPrice, u.dPrice, code->dStrikePrice, 1.0);
  }
  // Turns unit greeks into those of the position: 3 sold contracts with a delta of 0.5 give -1.5.
  // Empty markers are left alone so that they can still be recognised.
  const double sign = leg.bSide ? -1.0 : 1.0;
  for (double* g : {&pRow->dDelta, &pRow->dGamma, &pRow->dTheta, &pRow->dVega, &pRow->dRho})
    if (!IsEmptyValue(*g)) *g *= leg.nQty * sign;
  for (int col = 0; col < GetNumberCols(); ++col) {
    const int id = IdAt(col);
    if (id == OPT_COL_IV || (id >= OPT_COL_DELTA && id <= OPT_COL_TIMEVALUE)) FillCell(col, row, *pRow);
  }
  CalcRowPnL(row, pRow);
  return 1;
}

// Profit is the last price less the entry price, times quantity, side and multiplier. Sold 3 at
// 12.00, last price 12.50, multiplier 10: 0.5 * 3 * -1 * 10 = -15. Kind '5' and rows without a
// quote keep their old value.
void COptionBaseGrid::CalcRowPnL(LONG row, OPT_LEG_ROW* pRow) {
  if (pRow == nullptr || pRow->pLeg == nullptr || pRow->pLeg->pCode == nullptr || pRow->legStatus < 0) return;
  const OPT_JONGINFO& leg = *pRow->pLeg;
  const CODE_TABLE* code = leg.pCode;
  if (code->cInstKind == '5') return;
  double value = 0;
  if (code->cInstKind == '4' || code->cInstKind == '6' || code->cInstKind == '7') {
    // A price set from a quote times the scale may not be an exact whole number; rounding removes
    // that error before the division.
    const double entry = CalcDoubleValidNumber(std::round(leg.dPrice) / optdesk::PriceScale(code));
    value = (CalcDoubleValidNumber(pRow->dPrice) - entry) * leg.nQty * (leg.bSide ? -1 : 1);
  } else {
    // Other kinds come back only from an archive: valued like the rest, without greeks.
    value = (pRow->dPrice - leg.dPrice / optdesk::PriceScale(code)) * leg.nQty * (leg.bSide ? -1 : 1);
  }
  // A multiplier of 0 means none is given, and the value is then left as it is.
  if (code->nMultiplier != 0) value *= code->nMultiplier;
  pRow->dValue = value;
  const int at = PositionOf(OPT_COL_VALUE);
  if (at >= 0) {
    FillCell(at, row, *pRow);
    RedrawCell(at, row);
  }
}

// Takes a copy of what a leg currently adds to the totals. Call it before and after a change and
// give both to MoveContribution. A row without an instrument yields an unchecked, zeroed result,
// which changes nothing.
COptionBaseGrid::Contribution COptionBaseGrid::ContributionOf(LONG row) {
  Contribution c{};
  OPT_LEG_ROW* r = RowRecord(row);
  if (r == nullptr || r->pLeg == nullptr || r->pLeg->pCode == nullptr) return c;
  const OPT_JONGINFO& leg = *r->pLeg;
  const bool option = leg.pCode->cInstKind == '6' || leg.pCode->cInstKind == '7';
  c.bChecked = leg.bCheck;
  c.dValue = r->dValue;
  const double g[5] = {r->dDelta, r->dGamma, r->dTheta, r->dVega, r->dRho};
  for (int i = 0; i < 5; ++i) c.greeks[i] = optdesk::RoundedGreek(g[i]);
  c.dAmount = leg.dPrice / optdesk::PriceScale(leg.pCode) * leg.nQty;
  c.nSide = leg.bSide;
  // Only options carry weight in the average volatility; with weight 0 a leg leaves an existing
  // average unchanged.
  c.dWeight = option ? leg.nQty : 0;
  c.dIV = IsEmptyValue(r->dIV) ? 0 : r->dIV;
  return c;
}

// Replaces a leg's old share of the totals with its new one, without going through the other rows.
// The order is essential: with 5 options checked and one leg going from 2 to 4, the removal sees
// 5, the quantity falls to 3, the addition sees 3, and the result is 7.
void COptionBaseGrid::MoveContribution(const Contribution& before, const Contribution& after) {
  if (m_pTotals == nullptr) return;
  m_pTotals->RemoveLegTotals(before.bChecked, before.dValue, before.greeks);
  m_pTotals->AddLegTotals(after.bChecked, after.dValue, after.greeks);
  m_pTotals->RemoveLegPremium(*this, before.bChecked, before.dAmount, before.nSide, before.dWeight,
                              before.dWeight * before.dIV, m_dCheckedOptionQty);
  if (before.bChecked) m_dCheckedOptionQty -= before.dWeight;
  m_pTotals->AddLegPremium(*this, after.bChecked, after.dAmount, after.nSide, after.dWeight, after.dWeight * after.dIV,
                           m_dCheckedOptionQty);
  if (after.bChecked) m_dCheckedOptionQty += after.dWeight;
  m_pTotals->DrawTotals(*this);
}

// Colours the row and marks it, so that ResetAutoSelectBar can find it later. Starting the timer
// is left to the caller.
void COptionBaseGrid::FlashRow(LONG row) {
  OPT_LEG_ROW* r = RowRecord(row);
  if (r == nullptr) return;
  r->bFlash = 1;
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetBackColor(c, row, kFlashColour);
  RedrawRowIfShown(row);
}

void COptionBaseGrid::RedrawRowIfShown(LONG row) {
  // Painting a row far from the view would walk the row list to it and back.
  if (row >= GetTopRow() && row <= GetBottomRow()) RedrawRow(row);
}

// Turns flashing rows white again and leaves the others untouched.
void COptionBaseGrid::ResetAutoSelectBar() {
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPT_LEG_ROW* r = RowRecord(row);
    if (r == nullptr || r->bFlash != 1) continue;
    for (int c = 0; c < GetNumberCols(); ++c) QuickSetBackColor(c, row, RGB(255, 255, 255));
    r->bFlash = 0;
    RedrawRowIfShown(row);
  }
}

// Recalculates the rows and builds the totals from nothing, which also removes rounding errors
// gathered by single updates. With bFlash the rows are coloured and painted singly; without it the
// grid is painted once at the end.
void COptionBaseGrid::RecalcAllRows(int bFlash) {
  if (m_pTotals != nullptr) m_pTotals->ResetTotals(*this);
  m_rowIV.assign(static_cast<size_t>(GetNumberRows()), 0.0);
  m_dCheckedOptionQty = m_dTotalOptionQty = 0;
  double checkedQtyIV = 0, buy = 0, sell = 0;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPT_LEG_ROW* r = RowRecord(row);
    if (r == nullptr || r->pLeg == nullptr || r->pLeg->pCode == nullptr) continue;
    const OPT_JONGINFO& leg = *r->pLeg;
    if (CalcRowValuation(r, row)) {
      // Without flashing the whole grid is painted at the end.
      if (bFlash) RedrawRowIfShown(row);
    } else if (leg.pCode->cInstKind == '1' || leg.pCode->cInstKind == '2')
      CalcRowPnL(row, r);
    m_rowIV[static_cast<size_t>(row)] = IsEmptyValue(r->dIV) ? 0 : r->dIV;
    const Contribution c = ContributionOf(row);
    if (m_pTotals != nullptr) {
      m_pTotals->AddLegTotals(c.bChecked, c.dValue, c.greeks);
      if (c.dWeight != 0) {
        m_dTotalOptionQty += c.dWeight;
        if (c.bChecked) {
          // Weighted sum for the average: 2 options at 20 and 3 at 25 give (40 + 75) / 5 = 23. The
          // quantity is kept, because later single updates need it as their starting weight.
          checkedQtyIV += c.dWeight * c.dIV;
          m_dCheckedOptionQty += c.dWeight;
        }
      }
      // Amounts are collected by side, and sell minus buy has the same sign as the steps in
      // AddLegPremium.
      if (c.bChecked) (c.nSide ? sell : buy) += c.dAmount;
    }
    if (bFlash) FlashRow(row);
  }
  if (m_pTotals != nullptr) {
    m_pTotals->ShowPremiumAndIV(*this, 1, sell - buy, m_dCheckedOptionQty != 0 ? checkedQtyIV / m_dCheckedOptionQty : 0);
    m_pTotals->DrawTotals(*this);
  }
  if (bFlash)
    SetListUpdateTimer(1000);
  else
    RedrawAll();
}

// Average, lowest and highest volatility of the checked legs, in hundredths and cut to whole
// numbers: 20.25 and 22.75 give 2150, 2025 and 2275. The average is not weighted by quantity, and
// a missing volatility counts as 0. With nothing checked the result is 0 and the arguments stay
// unchanged.
int COptionBaseGrid::GetCheckedIVRange(int& nAverage, int& nLowest, int& nHighest) {
  int count = 0;
  double sum = 0, low = 0, high = 0;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPT_LEG_ROW* r = RowRecord(row);
    if (r == nullptr || r->pLeg == nullptr || !r->pLeg->bCheck) continue;
    const double iv = IsEmptyValue(r->dIV) ? 0 : r->dIV;
    if (count == 0 || iv < low) low = iv;
    if (count == 0 || iv > high) high = iv;
    sum += iv;
    ++count;
  }
  if (count == 0) return 0;
  nAverage = static_cast<int>(sum / count * 100);
  nLowest = static_cast<int>(low * 100);
  nHighest = static_cast<int>(high * 100);
  return 1;
}

// ---- Real time -----------------------------------------------------------------------------

void COptionBaseGrid::CollectCodes(CPtrArray& codes) {
  auto add = [&codes](CODE_TABLE* pCode) {
    if (pCode == nullptr) return;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
      if (codes[i] == pCode) return;
    codes.Add(pCode);
  };
  if (m_pGridWnd != nullptr && m_pGridWnd->GetUnderlyingInfo() != nullptr)
    add(m_pGridWnd->GetUnderlyingInfo()->pUnderlying);
  for (LONG row = 0; row < GetNumberRows(); ++row)
    if (OPT_LEG_ROW* r = RowRecord(row); r != nullptr && r->pLeg != nullptr) add(r->pLeg->pCode);
}

void COptionBaseGrid::SendRealtimeRegistration(const CPtrArray& codes, int bRegister) {
  if (codes.GetSize() == 0) return;
  // The entries form one contiguous block for a single request, which registers with 1 and cancels
  // with 0. An empty list sends nothing.
  std::vector<AUTOUPDATE_SETINFO> entries(static_cast<size_t>(codes.GetSize()));
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
    const auto* pCode = static_cast<const CODE_TABLE*>(codes[i]);
    AUTOUPDATE_SETINFO& e = entries[static_cast<size_t>(i)];
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.szCode, pCode->szCode, ::strnlen(pCode->szCode, sizeof pCode->szCode));
    // The copy is limited by the target field, so a longer exchange id is cut.
    std::memcpy(e.szExchange, pCode->szExchangeId, ::strnlen(pCode->szExchangeId, sizeof e.szExchange));
    e.cCodeKind = ' ';
    e.nFieldMask = 3;
  }
  gateway::SendRealtimeRequest(this, entries.data(), static_cast<int>(entries.size()), bRegister);
}

// Sends only the differences. With A and B registered and B and C now needed, A is cancelled and C
// is added, while B runs on without interruption.
void COptionBaseGrid::UpdateRealtimeRegistration() {
  CPtrArray now;
  CollectCodes(now);
  auto contains = [](const CPtrArray& list, void* p) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
      if (list[i] == p) return true;
    return false;
  };
  CPtrArray dropped, added;
  for (INT_PTR i = 0; i < m_arrRegistered.GetSize(); ++i)
    if (!contains(now, m_arrRegistered[i])) dropped.Add(m_arrRegistered[i]);
  for (INT_PTR i = 0; i < now.GetSize(); ++i)
    if (!contains(m_arrRegistered, now[i])) added.Add(now[i]);
  // Must follow the two comparisons above, which still need the old list.
  m_arrRegistered.Copy(now);
  SendRealtimeRegistration(dropped, 0);
  SendRealtimeRegistration(added, 1);
}

// Entry point for pushed data. Kinds other than the two tick kinds are answered with 1 and not
// processed further.
int COptionBaseGrid::RcvAutoUpdateData(LONG, BYTE* pData) {
  const auto* head = reinterpret_cast<const RT_PUSH*>(pData);
  if (head == nullptr || head->nReserved != 0) return 0;
  if (head->nKind != TIV_PUSH_TICK && head->nKind != TIV_PUSH_FIRST_TICK) return 1;
  const auto* quote = reinterpret_cast<const RT_TICK*>(head->pData);
  if (quote == nullptr || quote->pCodeTable == nullptr) return 0;
  int changed = 0;
  const OPT_UNDERLYING_INFO* info = m_pGridWnd != nullptr ? m_pGridWnd->GetUnderlyingInfo() : nullptr;
  // A tick of the underlying affects the value of the legs in general. A reported change therefore
  // leads to a full recalculation after the tick has been stored in its own rows.
  if (info != nullptr && quote->pCodeTable == info->pUnderlying)
    changed = m_pGridWnd->SetUnderlyingPrice(gateway::FieldNumber(quote->szPrice, sizeof quote->szPrice));
  OnRealtimeQuote(*quote, changed);
  if (changed) RecalcAllRows(1);
  return 1;
}

// Puts a tick into the rows of its instrument. If the underlying has changed, the valuation is
// skipped here, because RcvAutoUpdateData recalculates the whole grid next.
void COptionBaseGrid::OnRealtimeQuote(const RT_TICK& q, int bUnderlyingChanged) {
  using gateway::FieldNumber;
  if (m_pMain == nullptr || !m_bQuotesLoaded || m_arrRegistered.GetSize() == 0 || q.pCodeTable == nullptr) return;
  // Several legs can share the instrument, but the main window gets the quote once per tick.
  bool first = true;
  for (LONG row = 0; row < GetNumberRows(); ++row) {
    OPT_LEG_ROW* r = RowRecord(row);
    if (r == nullptr || r->pLeg == nullptr || r->pLeg->pCode != q.pCodeTable) continue;
    if (first) {
      first = false;
      auto* quote = new OPT_SISE_DATA;
      std::memcpy(quote->szCode, q.pCodeTable->szCode, sizeof quote->szCode);
      quote->dPrice = FieldNumber(q.szPrice, sizeof q.szPrice);
      quote->dAsk = FieldNumber(q.szAsk1, sizeof q.szAsk1);
      quote->dBid = FieldNumber(q.szBid1, sizeof q.szBid1);
      if (!m_pMain->AddAutoSiseData(quote)) delete quote;
    }
    // Must be read before the new prices go in, or the old share could not be taken out of the
    // totals.
    const Contribution before = ContributionOf(row);
    const double previous = r->dPrice;
    r->cSign = q.cSign;
    r->dChange = FieldNumber(q.szChange, sizeof q.szChange);
    r->dRate = FieldNumber(q.szRate, sizeof q.szRate);
    r->dPrice = FieldNumber(q.szPrice, sizeof q.szPrice);
    r->dOpen = FieldNumber(q.szOpen, sizeof q.szOpen);
    r->dHigh = FieldNumber(q.szHigh, sizeof q.szHigh);
    r->dLow = FieldNumber(q.szLow, sizeof q.szLow);
    // The names do not line up: dTradeVolume comes from szVolume, and dVolume from szTickVolume.
    r->dTradeVolume = FieldNumber(q.szVolume, sizeof q.szVolume);
    r->dAmount = FieldNumber(q.szTurnover, sizeof q.szTurnover);
    r->dVolume = FieldNumber(q.szTickVolume, sizeof q.szTickVolume);
    r->dOpenInterest = FieldNumber(q.szOpenInt, sizeof q.szOpenInt);
    r->dOIChange = FieldNumber(q.szOpenIntChange, sizeof q.szOpenIntChange);
    r->dBid = FieldNumber(q.szBid1, sizeof q.szBid1);
    r->dBidQty = FieldNumber(q.szBidVol1, sizeof q.szBidVol1);
    r->dAsk = FieldNumber(q.szAsk1, sizeof q.szAsk1);
    r->dAskQty = FieldNumber(q.szAskVol1, sizeof q.szAskVol1);
    FillRow(row);
    if (!bUnderlyingChanged) {
      r->legStatus = 1;
      // The flag holds only during the valuation of this tick and is cleared again below.
      r->bPriceChanged = r->dPrice != previous;
      CalcRowValuation(r, row);
      if (static_cast<size_t>(row) < m_rowIV.size()) m_rowIV[static_cast<size_t>(row)] = r->dIV;
      CalcRowPnL(row, r);
      MoveContribution(before, ContributionOf(row));
      r->bPriceChanged = 0;
    }
    // A row that is still flashing is not coloured again, but the timer is set anew with each
    // tick.
    if (r->bFlash == 0) FlashRow(row);
    r->bFlash = 1;
    SetListUpdateTimer(1000);
  }
  if (m_pTotals != nullptr) m_pTotals->DrawTotals(*this);
  m_pMain->AddSiseData(&m_pMain->GetSiseList(), 1);
}
