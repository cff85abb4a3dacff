// The option board window: its controls and layout, the series chosen in the selector, the
// greeks registration and the receiver's batches, selection from outside, the alarm switch,
// the column dialog and the saved layout.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "gateway/greeksregister.h"
#include "gateway/rtregister.h"
#include "info/boardsteps.h"
#include "optdesk/optrefexwnd.h"
#include "symboltable/symboltable.h"

namespace optboard_wnd {

using optinfo::kCallHead;
using optinfo::kPutHead;

using optinfo::Trimmed;

// The field may fill its whole width with no terminator, so the length is bounded. The last four
// characters are kept: "202503" gives "2503", the form in which m_strMonth is stored.
CString MonthOf(const CODE_TABLE* p) {
  CString month(p->szMonth, static_cast<int>(::strnlen(p->szMonth, sizeof p->szMonth)));
  month.TrimRight();
  return month.Right(4);
}

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The array holds untyped pointers and would not delete its entries itself. Lists filled by
// GetHeaderInfoArray belong to the caller and end here.
void FreeList(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<COL_HEADER_INFO*>(list[i]);
  list.RemoveAll();
}

}  // namespace optboard_wnd

using namespace optboard_wnd;

CString COptRefExWnd::s_strExcelProgId = "Excel.Application";

BEGIN_MESSAGE_MAP(COptRefExWnd, COptBoardBaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_OPTBOARD_ALARM, &COptRefExWnd::OnCheckSiseAlarm)
  ON_BN_CLICKED(IDC_OPTBOARD_COLUMNS, &COptRefExWnd::OnColSetting)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &COptRefExWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &COptRefExWnd::OnRcvGreeksUpdateData)
  ON_MESSAGE(WM_OPT_SELECT_ROW, &COptRefExWnd::OnChangeSelectionRow)
END_MESSAGE_MAP()

COptRefExWnd::COptRefExWnd() = default;

// Covers a board whose window never went through OnDestroy. After OnDestroy the pointers are null
// and these deletes do nothing.
COptRefExWnd::~COptRefExWnd() {
  delete m_pTargetGrid;
  delete m_pCallGrid;
  delete m_pPutGrid;
  delete m_pStrikeGrid;
}

// ---- Factories and slots --------------------------------------------------------------------

int COptRefExWnd::CreateSubControls(int, int) { return 1; }
// OnCreate accepts null from any of these factories and goes on without that grid, which is why
// later code tests the grid pointers.
CTargetJisuGrid* COptRefExWnd::MakeTargetJisuGrid() { return new CTargetJisuGrid; }
COptRefExStrikPriceGrid* COptRefExWnd::MakeStrikPriceGrid() { return new COptRefExStrikPriceGrid; }
// The constructor argument tells the sides apart: 0 for the call wing, 1 for the put wing.
COptRefExWingGrid* COptRefExWnd::MakeCallGrid() { return new COptRefExWingGrid(0); }
COptRefExWingGrid* COptRefExWnd::MakePutGrid() { return new COptRefExWingGrid(1); }

// Each mask has one bit per column id; ReqGreeksUpdate tests them against the columns shown to
// decide which data to ask for.
void COptRefExWnd::InitMasks() {
  m_nQuoteMask = optboard::kQuoteColumns;
  m_nBookMask = optboard::kBookColumns;
  m_nGreeksMask = optboard::kGreeksColumns;
}

// ---- Creation and layout --------------------------------------------------------------------

int COptRefExWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  CFont* font = const_cast<CFont*>(&kit.fontNormal);
  m_strTexts.LoadString(IDS_OPTBOARD_TEXTS);
  InitMasks();
  m_selector.SetViewMode(0, 1, 1, 1);
  m_selector.SetViewTitle(1, 0);
  const int W = lpcs->cx, bottom = lpcs->cy;
  // Each wing gets half of what is left after 92 pixels for the strike column and margins. At a
  // width of 1000, h is 454: calls run from 2 to 453, strikes from 454 to 530 and puts from 531 to
  // 998.
  const int h = (W - 92) / 2;

  m_pTargetGrid = MakeTargetJisuGrid();
  if (m_pTargetGrid != nullptr) m_pTargetGrid->Create(this, CRect(387, 1, 788, 25), IDC_OPTBOARD_TARGET);
  m_chkAlarm.Create(ConvertStringTable(m_strTexts, 5), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(789, 1, 899, 25),
                    this, IDC_OPTBOARD_ALARM);
  m_chkAlarm.SetFont(font);
  m_chkAlarm.SetBackColor(kit.clrScreenBack);
  m_btnColumns.Create(ConvertStringTable(m_strTexts, 6), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(900, 1, 967, 25),
                      this, IDC_OPTBOARD_COLUMNS);
  m_btnColumns.SetFont(font);
  auto header = [&](CTPStatic& st, int piece, const CRect& rc, COLORREF back, UINT id) {
    st.Create(ConvertStringTable(m_strTexts, piece), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, rc, this, id);
    st.SetBackColor(back);
    st.SetTextColor(RGB(255, 255, 255));
    st.SetFont(font);
    st.BringWindowToTop();
  };
  header(m_stCall, 0, CRect(2, 27, h - 1, 51), kCallHead, IDC_OPTBOARD_CALL_HEAD);
  header(m_stPut, 1, CRect(W - h - 15, 27, W - 2, 51), kPutHead, IDC_OPTBOARD_PUT_HEAD);

  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  m_pCallGrid = MakeCallGrid();
  if (m_pCallGrid != nullptr) {
    // The mode is set before CreateGrid so that the grid has it while it is being built; the other
    // two grids follow the same order.
    m_pCallGrid->SetSpecialHeightCellMode(m_nSpecialHeight);
    m_pCallGrid->CreateGrid(style, CRect(2, 52, h - 1, bottom - 1), this, IDC_OPTBOARD_CALL);
  }
  m_pPutGrid = MakePutGrid();
  if (m_pPutGrid != nullptr) {
    m_pPutGrid->SetSpecialHeightCellMode(m_nSpecialHeight);
    m_pPutGrid->CreateGrid(style, CRect(W - h - 15, 52, W - 2, bottom - 1), this, IDC_OPTBOARD_PUT);
  }
  m_pStrikeGrid = MakeStrikPriceGrid();
  if (m_pStrikeGrid != nullptr) {
    m_pStrikeGrid->SetSpecialHeightCellMode(m_nSpecialHeight);
    m_pStrikeGrid->CreateGrid(style | WS_BORDER, CRect(h, 27, W - h - 16, bottom - 1), this, IDC_OPTBOARD_STRIKE);
  }
  const BOOL selector = m_selector.CreateWnd(CRect(1, 1, 386, 25), this, this, IDC_OPTBOARD_SELECTOR);
  CreateSubControls(lpcs->cx, lpcs->cy);
  // Linking waits until all three grids have been made, as each one receives pointers to the whole
  // set.
  for (COptRefExGrid* g : std::initializer_list<COptRefExGrid*>{m_pCallGrid, m_pPutGrid, m_pStrikeGrid})
    if (g != nullptr) g->SetNeighborGrid(m_pCallGrid, m_pPutGrid, m_pStrikeGrid);
  CreateAutoThread();
  // Of the controls, only a failed selector stops the window from being created.
  return selector ? 0 : -1;
}

void COptRefExWnd::DynamicControlReSize() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Below 440 pixels the layout stops shrinking and the right side is cut off instead. At 440, a
  // is 174, so the strike column spans 173 to 250 and the puts 250 to 438.
  const int W = std::max(client.Width(), 440);
  const int a = (W - 92) / 2;
  auto place = [](CWnd* w, int l, int t, int r, int b) {
    // Sizes are held at zero or more, since a very low window would otherwise give the grids a
    // negative height.
    if (w != nullptr && w->GetSafeHwnd() != nullptr) w->MoveWindow(l, t, std::max(0, r - l), std::max(0, b - t));
  };
  place(&m_stCall, 2, 27, a, 51);
  place(m_pCallGrid, 2, 52, a, client.bottom - 1);
  place(&m_stPut, a + 76, 27, 2 * a + 90, 51);
  place(m_pPutGrid, a + 76, 52, 2 * a + 90, client.bottom - 1);
  // The strike rectangle is kept in a member so that ReSizeStrikePriceGrid can place the grid
  // again without a full layout.
  m_rcStrike.SetRect(a - 1, 27, a + 76, client.bottom - 1);
  ReSizeStrikePriceGrid();
  if (m_pPutGrid != nullptr && m_pPutGrid->GetSafeHwnd() != nullptr) m_pPutGrid->SetSyncVScroll();
}

void COptRefExWnd::ReSizeStrikePriceGrid() {
  if (m_pStrikeGrid == nullptr || m_pPutGrid == nullptr || m_pStrikeGrid->GetSafeHwnd() == nullptr ||
      m_pPutGrid->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr)
    return;
  CRect client;
  GetClientRect(&client);
  // When the put grid shows its horizontal scroll bar, the strike grid ends 16 pixels up instead
  // of 1, so that its rows end level with the wings. With a client bottom of 600 that is 584
  // rather than 599.
  const int bottom = client.bottom - (m_pPutGrid->IsViewHScroll() ? 16 : 1);
  m_pStrikeGrid->MoveWindow(m_rcStrike.left, m_rcStrike.top, m_rcStrike.Width(), std::max(0, bottom - m_rcStrike.top));
  // The strike rectangle overlaps the call grid by one pixel, so it has to lie on top for its
  // border to show.
  m_pStrikeGrid->BringWindowToTop();
}

void COptRefExWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, TIV_AFX_DATA::GetData().clrScreenBack);
  CPen pen(PS_SOLID, 1, optinfo::kGreyLine);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(client.left + 2, client.top + 26);
  dc.LineTo(client.right - 2, client.top + 26);
  // The old pen goes back before the local pen is destroyed, because a GDI object must not be
  // deleted while selected into a device context.
  dc.SelectObject(old);
}

// Keeps the selector and alarm box disabled while m_bBusy is set, so a user can't start another
// series change during a load. EnableWindow is called just when the state differs.
LRESULT COptRefExWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  const BOOL enable = m_bBusy == 0;
  if (m_selector.GetSafeHwnd() != nullptr && m_selector.IsWindowEnabled() != enable) m_selector.EnableWindow(enable);
  if (m_chkAlarm.GetSafeHwnd() != nullptr && m_chkAlarm.IsWindowEnabled() != enable) m_chkAlarm.EnableWindow(enable);
  return 0;
}

void COptRefExWnd::OnDestroy() {
  // The counterpart of CreateAutoThread runs first, while the grids that received data still
  // exist.
  DestroyAutoThread();
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.DestroyWindow();
  if (m_chkAlarm.GetSafeHwnd() != nullptr) m_chkAlarm.DestroyWindow();
  // Takes the pointer by reference and nulls it, so the destructor does not delete the same grid
  // twice.
  auto drop = [](auto*& grid) {
    if (grid == nullptr) return;
    if (grid->GetSafeHwnd() != nullptr) grid->DestroyWindow();
    delete grid;
    grid = nullptr;
  };
  // All links are cut before the first grid is destroyed; otherwise a remaining grid would hold a
  // pointer to a deleted neighbour.
  for (COptRefExGrid* g : std::initializer_list<COptRefExGrid*>{m_pCallGrid, m_pPutGrid, m_pStrikeGrid})
    if (g != nullptr) g->SetNeighborGrid(nullptr, nullptr, nullptr);
  drop(m_pTargetGrid);
  drop(m_pCallGrid);
  drop(m_pStrikeGrid);
  drop(m_pPutGrid);
  CWnd::OnDestroy();
}

// ---- Loading a series -----------------------------------------------------------------------

void COptRefExWnd::InitWnd() {
  m_bBusy = 1;
  // Until this is set, SelChangeMonthCombo records the chosen series but does not load it. The
  // load below then uses those recorded names.
  m_bInitialised = 1;
  if (m_pCallGrid != nullptr) m_pCallGrid->InitHeaderInfo();
  if (m_pPutGrid != nullptr) m_pPutGrid->InitHeaderInfo();
  // The order matters: GetUseCodeArray fills m_arrOptions, which ReqAllData turns into rows. On
  // failure m_pPending is kept for a later successful load.
  if (!GetUseCodeArray() || !ReqAllData()) {
    m_bBusy = 0;
    return;
  }
  LoadSiseAlarm();
  if (m_chkAlarm.GetSafeHwnd() != nullptr) m_chkAlarm.SetCheck(m_nAlarm > 0 ? BST_CHECKED : BST_UNCHECKED);
  for (COptRefExWingGrid* g : {m_pCallGrid, m_pPutGrid})
    if (g != nullptr) g->SetSiseAlarm(m_nAlarm > 0);
  // An option named before the first load is selected once its series is shown.
  if (m_pPending != nullptr) SelectOption(m_pPending);
  m_pPending = nullptr;
  EndSeriesChange(true);
}

int COptRefExWnd::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                                      CString strMonth) {
  m_bBusy = 1;
  // The old registration is withdrawn first, while m_arrOptions still lists the old series;
  // GetUseCodeArray replaces that list further down.
  ReqGreeksUpdate(0);
  if (m_selector.GetSafeHwnd() == nullptr) {
    m_bBusy = 0;
    return 0;
  }
  CODE_TABLE* underlying = CCodeTableMan::GetCodeRecord(strOriUnderlying, strExchange);
  const bool grid = m_pTargetGrid != nullptr && m_pTargetGrid->GetSafeHwnd() != nullptr;
  if (grid) m_pTargetGrid->Clear();
  // The name is read up to 21 characters or its terminator. With no record for the underlying, its
  // code is shown as the name.
  CString name = underlying != nullptr ? CString(underlying->szName, static_cast<int>(::strnlen(underlying->szName, 21)))
                                       : strOriUnderlying;
  name.Trim();
  if (grid) m_pTargetGrid->SetJongName(name);
  m_strExchange = strExchange;
  m_strExchange.Trim();
  m_strGroup = strUnderlying;
  m_strUnderlyingCode = strOriUnderlying;
  // Cut to four characters like MonthOf, so that OnChangeSelectionRow can compare the two
  // directly.
  m_strMonth = strMonth.Right(4);
  m_strName = name;
  // Evaluated left to right, so nothing is looked up for an incomplete series or before InitWnd,
  // and rows are built only once options were found.
  const bool loaded = !m_strExchange.IsEmpty() && !m_strUnderlyingCode.IsEmpty() && !m_strMonth.IsEmpty() &&
                      m_bInitialised && GetUseCodeArray() && ReqAllData();
  if (loaded) {
    if (m_pPending != nullptr) SelectOption(m_pPending);
    m_pPending = nullptr;
  }
  return EndSeriesChange(loaded);
}

int COptRefExWnd::GetUseCodeArray() {
  CPtrArray* list = CCodeTableMan::GetOptCodeArrayByUnderlying(m_strGroup, m_strExchange);
  // The group is tried first; if it has no options, the underlying's own code serves as the key.
  if (list == nullptr || list->GetSize() == 0) list = CCodeTableMan::GetOptCodeArrayByUnderlying(m_strUnderlyingCode, m_strExchange);
  if (list == nullptr) return 0;
  optinfo::SeriesOptions(*list, m_strMonth, 0, m_arrOptions);
  return m_arrOptions.GetSize() > 0 ? 1 : 0;
}

int COptRefExWnd::ReqAllData() {
  // A board without a target grid may load, but a target grid whose window does not exist stops
  // the load.
  if (m_pTargetGrid != nullptr && m_pTargetGrid->GetSafeHwnd() == nullptr) {
    m_bBusy = 0;
    return 0;
  }
  if (m_arrOptions.GetSize() == 0) return 0;
  // Rows are built before registering, so that arriving data finds the rows it belongs to.
  SetOptGridStrikePrice();
  ReqGreeksUpdate(1);
  return 1;
}

// Groups the options by strike, one set per row. A call and a put at 350 and a call at 352.5 give
// two sets, the second with no put. All three grids receive the same sorted list, so row numbers
// agree across the board.
void COptRefExWnd::SetOptGridStrikePrice() {
  std::vector<STRIKE_ROW_SET*> sets;
  for (INT_PTR i = 0; i < m_arrOptions.GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(m_arrOptions[i]);
    STRIKE_ROW_SET* set = nullptr;
    for (STRIKE_ROW_SET* s : sets)
      if (s->pStrike->dStrike == p->dStrikePrice) set = s;
    if (set == nullptr) {
      set = new STRIKE_ROW_SET{new STRIKE_INFO{p->dStrikePrice, Digit(p->cExtraFlag)}, nullptr, nullptr};
      sets.push_back(set);
    }
    const bool call = p->cOptionType == '1';
    // Type '1' is a call and '2' a put. Another type is skipped, but its strike has already been
    // given a row.
    if (!call && p->cOptionType != '2') continue;
    OPT_BOARD_ROW*& slot = call ? set->pCall : set->pPut;
    // If two options share strike and side, the later one wins and the earlier row is freed.
    // Deleting an empty slot is harmless.
    delete slot;
    slot = new OPT_BOARD_ROW{p, p->dStrikePrice, Digit(p->cExtraFlag), Digit(p->cTickDecimals), 0, 0, 0, 0, 0, -1};
  }
  std::stable_sort(sets.begin(), sets.end(),
                   [](const STRIKE_ROW_SET* a, const STRIKE_ROW_SET* b) { return a->pStrike->dStrike < b->pStrike->dStrike; });
  CPtrArray list;
  for (STRIKE_ROW_SET* s : sets) list.Add(s);
  // Each grid owns its part from here on; a missing grid's part is freed.
  if (m_pStrikeGrid != nullptr && m_pStrikeGrid->GetSafeHwnd() != nullptr)
    m_pStrikeGrid->InitRowSetting(&list);
  else
    for (STRIKE_ROW_SET* s : sets) delete s->pStrike;
  if (m_pCallGrid != nullptr && m_pCallGrid->GetSafeHwnd() != nullptr)
    m_pCallGrid->InitRowSetting(&list);
  else
    for (STRIKE_ROW_SET* s : sets) delete s->pCall;
  if (m_pPutGrid != nullptr && m_pPutGrid->GetSafeHwnd() != nullptr)
    m_pPutGrid->InitRowSetting(&list);
  else
    for (STRIKE_ROW_SET* s : sets) delete s->pPut;
  // The sets were just carriers; their parts have been handed on or freed above.
  for (STRIKE_ROW_SET* s : sets) delete s;
}

// Works out from the visible columns what to request and what to draw, then sends the request.
// With bOn 0 the flags keep their last values. An empty option list sends nothing in either
// direction.
void COptRefExWnd::ReqGreeksUpdate(int bOn) {
  if (m_arrOptions.GetSize() == 0) return;
  if (bOn) {
    int shown = 0;
    // The put grid speaks for both wings, since OnColSetting gives them the same columns.
    if (m_pPutGrid != nullptr) {
      CPtrArray columns;
      m_pPutGrid->GetHeaderInfoArray(&columns);
      for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        const int id = static_cast<COL_HEADER_INFO*>(columns[i])->nItemId;
        // Sets one bit per column id: ids 0 and 3 give 1 | 8 = 9. The range check keeps out ids
        // that have no bit.
        if (id >= 0 && id < OPTBOARD_COLUMN_COUNT) shown |= 1 << id;
      }
      FreeList(columns);
    }
    // Quotes are requested even with no quote column shown, but drawn in the wings just when one
    // is. With greeks columns alone, the request holds quotes and greeks while m_nDrawMask holds
    // greeks.
    m_nRequestFlags = optboard::kWantQuotes;
    m_nDrawMask = 0;
    if (shown & m_nQuoteMask) m_nDrawMask = optboard::kWantQuotes;
    if (shown & m_nBookMask) {
      m_nDrawMask |= optboard::kWantBook;
      m_nRequestFlags = optboard::kWantQuotes | optboard::kWantBook;
    }
    if (shown & m_nGreeksMask) {
      m_nRequestFlags |= optboard::kWantGreeks;
      m_nDrawMask |= optboard::kWantGreeks;
    }
  }
  SendGreeksRequest(bOn);
}

// ---- Receiving ------------------------------------------------------------------------------

LRESULT COptRefExWnd::OnRcvGreeksUpdateData(WPARAM, LPARAM) {
  bool greeks = false;
  const bool target = m_pTargetGrid != nullptr && m_pTargetGrid->GetSafeHwnd() != nullptr;
  // The steps below use both wing grids without testing them, so the condition that both exist is
  // passed to ServeGreeksBatch along with them.
  optinfo::GreeksBatchSteps steps;
  steps.begin = [&] {
    m_pCallGrid->BeginBatch();
    m_pPutGrid->BeginBatch();
  };
  steps.tick = [&](RT_TICK* t) {
    // A tick for the underlying goes to the strike and target grids whatever the draw mask says;
    // other ticks go to both wings, if quotes are drawn.
    if (Trimmed(t->szCode, sizeof t->szCode) == m_strUnderlyingCode) {
      const double price = ConvertStringToDouble(Trimmed(t->szPrice, sizeof t->szPrice));
      if (m_pStrikeGrid != nullptr && m_pStrikeGrid->GetSafeHwnd() != nullptr) m_pStrikeGrid->RcvUnderlyingPrice(price);
      if (target) m_pTargetGrid->DrawAutoData(t);
    } else if (m_nDrawMask & optboard::kWantQuotes) {
      m_pCallGrid->DrawAutoData(t);
      m_pPutGrid->DrawAutoData(t);
    }
  };
  steps.hoka = [&](RT_HOKA* h) {
    if (!(m_nDrawMask & optboard::kWantBook)) return;
    m_pCallGrid->DrawHokaData(h);
    m_pPutGrid->DrawHokaData(h);
  };
  steps.greeks = [&](GREEKS_DATA* g) {
    if (target) m_pTargetGrid->RcvHvData(g->dHV);
    if (m_nDrawMask & optboard::kWantGreeks) {
      // The draw call stands left of the || on purpose: the other way round, one earlier hit would
      // stop later greeks from being drawn.
      greeks = m_pCallGrid->DrawGreeksData(g) != 0 || greeks;
      greeks = m_pPutGrid->DrawGreeksData(g) != 0 || greeks;
    }
  };
  steps.end = [&] {
    m_pCallGrid->EndBatch();
    m_pPutGrid->EndBatch();
  };
  if (!optinfo::ServeGreeksBatch(m_pReceiver, m_pCallGrid != nullptr && m_pPutGrid != nullptr, m_bReceiving, steps))
    return 0;
  CountBatch(greeks);
  return 1;
}

// ---- Selection from outside -----------------------------------------------------------------

void COptRefExWnd::SelectOption(CODE_TABLE* pCode) {
  if (pCode == nullptr || m_pCallGrid == nullptr || m_pPutGrid == nullptr) return;
  int none = -1;
  long noRow = -1;
  if (pCode->cOptionType == '1') {
    m_pCallGrid->SetSelectionByTbl(pCode);
    m_pPutGrid->ChgSelectionRowColor(none, noRow);
  } else {
    m_pPutGrid->SetSelectionByTbl(pCode);
    m_pCallGrid->ChgSelectionRowColor(none, noRow);
  }
}

// Selects at once if the option belongs to the series shown; otherwise it moves the selector to
// that series and leaves the selection to the load that follows. In special height mode the
// message is answered with 1 and ignored.
LRESULT COptRefExWnd::OnChangeSelectionRow(WPARAM wParam, LPARAM) {
  if (m_nSpecialHeight) return 1;
  auto* p = reinterpret_cast<CODE_TABLE*>(wParam);
  if (p == nullptr) return 0;
  const CString exchange = Trimmed(p->szExchangeId, sizeof p->szExchangeId);
  const CString group = Trimmed(p->szOptUnderlying, sizeof p->szOptUnderlying);
  const CString month = MonthOf(p);
  if (exchange.IsEmpty() || group.IsEmpty() || month.IsEmpty()) return 0;
  if (exchange == m_strExchange && group == m_strGroup && month == m_strMonth && m_arrOptions.GetSize() > 0) {
    SelectOption(p);
    return 1;
  }
  // Stored before the selector is moved, because the resulting series change may run before
  // SetSelectedInfo returns and looks for it.
  m_pPending = p;
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.SetSelectedInfo(exchange, group, month);
  return 1;
}

// ---- Alarm and columns ----------------------------------------------------------------------

void COptRefExWnd::OnCheckSiseAlarm() {
  if (m_pCallGrid == nullptr || m_pPutGrid == nullptr) return;
  // Saving comes first, and the grids then receive m_nAlarm as it stands afterwards.
  SaveSiseAlarm();
  m_pCallGrid->SetSiseAlarm(m_nAlarm);
  m_pPutGrid->SetSiseAlarm(m_nAlarm);
}

void COptRefExWnd::OnColSetting() {
  m_bBusy = 1;
  if (m_pCallGrid != nullptr && m_pPutGrid != nullptr) {
    CPtrArray columns;
    m_pPutGrid->GetHeaderInfoArray(&columns);
    CString names;
    names.LoadString(IDS_OPTBOARD_COLUMNS);
    CGridDSPSettingDlg dlg(this, names, OPTBOARD_COLUMN_COUNT, static_cast<UINT>(columns.GetSize()), &columns, -1, 0);
    if (RunColumnDialog(dlg, &columns) == IDOK) {
      // Registration ends before the columns change. ReqAllData then rebuilds the rows and
      // registers again, with flags worked out from the new columns.
      ReqGreeksUpdate(0);
      m_pCallGrid->SetHeaderInfoArray(&columns);
      m_pPutGrid->SetHeaderInfoArray(&columns);
      if (GetUseCodeArray()) ReqAllData();
    }
    // The list is freed whether the dialog was accepted or cancelled.
    FreeList(columns);
  }
  m_bBusy = 0;
}

// ---- Saved layout ---------------------------------------------------------------------------

void COptRefExWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CString ids;
    int count = 0;
    if (m_pPutGrid != nullptr) {
      count = m_pPutGrid->GetColumnCount();
      for (int c = 0; c < count; ++c) {
        CString one;
        // Ids are joined in display order, each followed by a bar: columns 4, 0 and 7 are stored
        // as "4|0|7|".
        one.Format("%d|", m_pPutGrid->ColumnId(c));
        ids += one;
      }
    }
    ar << 3 << count << GetSiseAlarmChk();
    ar << m_strExchange << m_strGroup << m_strMonth << m_strUnderlyingCode << ids;
    return;
  }
  int version = 0;
  ar >> version;
  if (version <= 0) return;
  int count = -1, alarm = 0;
  CString exchange, group, month, code, ids;
  ar >> count >> alarm >> exchange >> group >> month;
  if (version >= 2)
    ar >> code;
  else
    code = group;
  if (version >= 3)
    ar >> ids;
  else
    count = -1;
  SetSiseAlarmChk(alarm);
  for (COptRefExWingGrid* g : {m_pCallGrid, m_pPutGrid})
    if (g != nullptr) g->SetSerializeHeaderInfo(count, ids);
  // The columns are restored before the selector is moved, so a load started by it registers for
  // the restored columns.
  if (!exchange.IsEmpty() && !group.IsEmpty() && !month.IsEmpty() && m_selector.GetSafeHwnd() != nullptr)
    m_selector.SetSelectedInfo(exchange, group, month);
}
