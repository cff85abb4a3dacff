// The option reference board window (controls, tabs and their tables, the series chosen in
// the selector, the greeks registration and the receiver's batches, selection from outside,
// the alert switch, the export, the saved layout) and its screen.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/rtreceiver.h"
#include "gateway/greeksregister.h"
#include "gateway/rtregister.h"
#include "info/boardsteps.h"
#include "optdesk/optreferboard.h"
#include "symboltable/symboltable.h"

namespace optrefer_wnd {

// Runs an option reference board: a selector picks the series, tabs pick the table, and a receiver
// feeds it. A tab change or series change follows the same path: the old greeks registration is
// dropped, ChangeGrid builds a new grid, GetUseCodeArray fills m_arrOptions, and ReqAllData loads
// the rows and registers again. Pushed batches then go to the grid and to the underlying's row. A
// row chosen from outside waits in m_pPending until its series is loaded. COptionReferEx hosts the
// board, sets its tab before creating it, and calls InitWnd once the screen is ready.
const char* const kScreenGroup = "OPTIONREFER_SCREEN_GROUP";
// Written twice into a saved layout, once by the screen and once by the board inside it, so
// raising it changes both formats together.
constexpr int kVersion = 2;

using optinfo::Trimmed;

}  // namespace optrefer_wnd

using namespace optrefer_wnd;

BEGIN_MESSAGE_MAP(OptionReferExWnd, COptBoardBaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_MESSAGE(WM_TIV_TAB_SELCHANGED, &OptionReferExWnd::OnTabChange)
  ON_BN_CLICKED(IDC_OPTREFER_ALARM, &OptionReferExWnd::OnCheckSiseAlarm)
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &OptionReferExWnd::OnSendExcel)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &OptionReferExWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &OptionReferExWnd::OnRcvGreeksUpdateData)
  ON_MESSAGE(WM_OPT_SELECT_ROW, &OptionReferExWnd::OnChangeSelectionRow)
END_MESSAGE_MAP()

OptionReferExWnd::OptionReferExWnd() = default;

// Deletes a grid still held here; a null pointer is harmless to delete.
OptionReferExWnd::~OptionReferExWnd() { delete m_pGrid; }

// Maps the tab to the filter handed to SeriesOptions: tabs 0 and 1 give 1, tabs 2 and 4 give 2,
// tabs 3 and 5 give 3. An index outside the table gives filter 0 and the result 0, on which the
// callers stop.
int OptionReferExWnd::SetShowOptionType(int nTab) {
  static const int kFilters[OPTREFER_TAB_COUNT] = {1, 1, 2, 3, 2, 3};
  m_nSideFilter = nTab >= 0 && nTab < OPTREFER_TAB_COUNT ? kFilters[nTab] : 0;
  return m_nSideFilter != 0 ? 1 : 0;
}

// ---- Creation and layout --------------------------------------------------------------------

int OptionReferExWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // An invalid tab fails the window's creation, so the tab has to be set before Create is called.
  if (!SetShowOptionType(m_nTab)) return -1;
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  CFont* font = const_cast<CFont*>(&kit.fontNormal);
  CString texts;
  texts.LoadString(IDS_OPTBOARD_TEXTS);
  m_selector.SetViewMode(0, 1, 1, 1);
  m_selector.SetViewTitle(1, 0);
  m_target.Create(this, CRect(404, 1, 834, 25), IDC_OPTREFER_TARGET);
  if (m_chkAlarm.Create(ConvertStringTable(texts, 5), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX,
                        CRect(836, 1, 955, 25), this, IDC_OPTREFER_ALARM)) {
    m_chkAlarm.SetFont(font);
    m_chkAlarm.SetBackColor(kit.clrScreenBack);
    LoadSiseAlarm();
    m_chkAlarm.SetCheck(m_nAlarm > 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  // The tabs start with an empty rectangle; DynamicControlReSize gives them their real place.
  m_tabs.Create(0x54000800, CRect(0, 0, 0, 0), this, IDC_OPTREFER_TABS);
  m_tabs.SetFont(font);
  CString tabs;
  tabs.LoadString(IDS_OPTREFER_TABS);
  for (int i = 0; i < OPTREFER_TAB_COUNT; ++i) m_tabs.InsertItem(i, ConvertStringTable(tabs, i));
  m_tabs.SetCurSel(m_nTab >= 0 && m_nTab <= 6 ? m_nTab : 0);
  CreateAutoThread();
  m_nTab = m_tabs.GetCurSel();
  if (SetShowOptionType(m_nTab)) ChangeGrid();
  // The selector is created last because it is handed this board, and SelChangeMonthCombo works on
  // the target row and the grid. If it can't be created, the whole board fails.
  return m_selector.CreateWnd(CRect(2, 1, 402, 25), this, this, IDC_OPTREFER_SELECTOR) ? 0 : -1;
}

// The grid's place inside the tabs. With m_nTopHeight 30 and a client of 800 by 600 it is (2, 56,
// 798, 599). The max calls keep right and bottom from falling below left and top in a very small
// window.
CRect OptionReferExWnd::GetDrawGridPos() {
  CRect client;
  GetClientRect(&client);
  const int top = m_nTopHeight + 26;
  return CRect(2, top, std::max(2, static_cast<int>(client.right) - 2), std::max(top, static_cast<int>(client.bottom) - 1));
}

void OptionReferExWnd::DynamicControlReSize() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_tabs.GetSafeHwnd() != nullptr)
    m_tabs.MoveWindow(0, m_nTopHeight + 1, client.Width(), std::max(0, static_cast<int>(client.bottom) - m_nTopHeight - 1));
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    const CRect at = GetDrawGridPos();
    m_pGrid->MoveWindow(&at);
    // The tabs are a sibling window covering the same area, so the grid must be raised above them
    // to stay visible.
    m_pGrid->BringWindowToTop();
  }
}

void OptionReferExWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(CRect(client.left, client.top, client.right, client.top + m_nTopHeight),
                   TIV_AFX_DATA::GetData().clrScreenBack);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(client.left, client.top + m_nTopHeight);
  dc.LineTo(client.right, client.top + m_nTopHeight);
  // The old pen goes back into the device context before the local pen is destroyed, since a pen
  // still selected can't be deleted properly.
  dc.SelectObject(old);
}

// Disables the selector, tabs and alarm box while a tab or series change is running. EnableWindow
// is called just where the state differs, so idle passes cause no needless repainting.
LRESULT OptionReferExWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  const BOOL enable = m_bBusy == 0;
  for (CWnd* w : std::initializer_list<CWnd*>{&m_selector, &m_tabs, &m_chkAlarm})
    if (w->GetSafeHwnd() != nullptr && w->IsWindowEnabled() != enable) w->EnableWindow(enable);
  return 0;
}

void OptionReferExWnd::OnDestroy() {
  // Receiving is shut down first, before the controls and the grid that the batches draw into are
  // destroyed.
  DestroyAutoThread();
  for (CWnd* w : std::initializer_list<CWnd*>{&m_selector, &m_chkAlarm, &m_target, &m_tabs})
    if (w->GetSafeHwnd() != nullptr) w->DestroyWindow();
  DestroyOwnedWindow(m_pGrid);
  CWnd::OnDestroy();
}

// ---- Tabs and series ------------------------------------------------------------------------

int OptionReferExWnd::ChangeGrid() {
  // The old grid goes before the new one is made, even if MakeGrid then returns null. In that case
  // the board has no grid, which is why other methods test m_pGrid.
  DestroyOwnedWindow(m_pGrid);
  m_pGrid = optrefer::MakeGrid(m_nTab);
  if (m_pGrid == nullptr) return 0;
  MessageOutString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetSafeHwnd())), reinterpret_cast<LPARAM>(""));
  m_pGrid->SetSpecialHeightCellMode(m_nSpecialHeight);
  m_pGrid->Create(this, GetDrawGridPos(), 0);
  if (m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->BringWindowToTop();
    // A new grid knows nothing of the alert switch. It takes the check box's state, or the stored
    // setting while the box doesn't exist.
    m_pGrid->SetSiseAlarm(m_chkAlarm.GetSafeHwnd() != nullptr ? m_chkAlarm.GetCheck() == BST_CHECKED : GetSiseAlarmChk());
  }
  MAINMENU menu;
  std::memset(&menu, 0, sizeof menu);
  // The tab becomes a group letter, so tab 2 asks for 'C'. COptionReferEx::OnCreate does the
  // reverse with groupMode - 'A'.
  const CString title = CMainMenuMan::GetScreenIDNamebyGroupMode(kScreenGroup, static_cast<char>('A' + m_nTab), menu);
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    screen->SendMessage(WM_TIV_OPTREF_CHANGE_TITLE, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(title)));
  return 1;
}

// Rebuilds the board for the current tab and returns 1 once the rows are loaded. Each way out
// clears m_bBusy, otherwise OnIdleUpdateCmdUI would keep the controls disabled.
LRESULT OptionReferExWnd::OnTabChange(WPARAM, LPARAM) {
  m_bBusy = 1;
  // The old registration must end while m_arrOptions still holds the options it was made for.
  ReqGreeksUpdate(0);
  if (m_tabs.GetSafeHwnd() == nullptr) {
    m_bBusy = 0;
    return 0;
  }
  m_nTab = m_tabs.GetCurSel();
  if (SetShowOptionType(m_nTab) && ChangeGrid() &&
      GetUseCodeArray(m_strExchange, m_strUnderlyingCode, m_strMonth, m_nSideFilter, m_strGroup)) {
    if (!ReqAllData()) {
      m_bBusy = 0;
      return 0;
    }
    if (m_pPending != nullptr) {
      // m_pPending is left set here; InitWnd clears it after its own call.
      m_pGrid->SetSelectedCode(m_pPending);
      m_pGrid->ReSelectCode();
    }
    m_bBusy = 0;
    DynamicControlReSize();
    return 1;
  }
  m_bBusy = 0;
  DynamicControlReSize();
  return 0;
}

// Takes over the series from the selector. The series is stored even before InitWnd has run; in
// that case nothing is loaded yet, and InitWnd's call to OnTabChange loads it later.
int OptionReferExWnd::SelChangeMonthCombo(CString strExchange, CString strGroup, CString strUnderlying, CString strMonth) {
  m_bBusy = 1;
  ReqGreeksUpdate(0);
  m_bSelectionValid = 0;
  if (!ChangeGrid() || m_selector.GetSafeHwnd() == nullptr) {
    m_bBusy = 0;
    return 0;
  }
  CODE_TABLE* record = CCodeTableMan::GetCodeRecord(strUnderlying, strExchange);
  // Removes the previous underlying's figures before the new name is shown, so the two never
  // appear together.
  m_target.Clear();
  CString name = record != nullptr ? Trimmed(record->szName, 21) : strUnderlying;
  name.Trim();
  if (m_target.GetSafeHwnd() != nullptr) m_target.SetJongName(name);
  m_strExchange = strExchange;
  m_strExchange.Trim();
  m_strGroup = strGroup;
  m_strUnderlyingCode = strUnderlying;
  // Keeps the last four characters, so "202509" becomes "2509". OnChangeSelectionRow cuts its
  // month the same way, which lets the two be compared.
  m_strMonth = strMonth.Right(4);
  m_strName = name;
  if (m_strExchange.IsEmpty() || m_strUnderlyingCode.IsEmpty() || m_strMonth.IsEmpty()) {
    m_bBusy = 0;
    return 0;
  }
  m_bSelectionValid = 1;
  const bool loaded = m_bInitialised &&
                      GetUseCodeArray(m_strExchange, m_strUnderlyingCode, m_strMonth, m_nSideFilter, m_strGroup) &&
                      ReqAllData();
  if (loaded && m_pPending != nullptr) {
    m_pGrid->SetSelectedCode(m_pPending);
    m_pGrid->ReSelectCode();
    // The waiting selection has been applied, so a later series change must not apply it again.
    m_pPending = nullptr;
  }
  return EndSeriesChange(loaded);
}

// Collects the series' options into m_arrOptions. The group is looked up first, and the
// underlying's own code is tried when the group has no list. Returns 0 if there is no list or
// nothing is left after filtering by month and side.
int OptionReferExWnd::GetUseCodeArray(CString strExchange, CString strUnderlying, CString strMonth, int nFilter,
                                      CString strGroup) {
  CPtrArray* list = CCodeTableMan::GetOptCodeArrayByUnderlying(strGroup, strExchange);
  if (list == nullptr) list = CCodeTableMan::GetOptCodeArrayByUnderlying(strUnderlying, strExchange);
  if (list == nullptr) return 0;
  optinfo::SeriesOptions(*list, strMonth, nFilter, m_arrOptions);
  return m_arrOptions.GetSize() > 0 ? 1 : 0;
}

int OptionReferExWnd::ReqAllData() {
  if (m_pGrid == nullptr) {
    m_bBusy = 0;
    return 0;
  }
  if (m_arrOptions.GetSize() == 0) return 0;
  // The rows are loaded before registering, so that pushes find the row they belong to.
  m_pGrid->LoadOptionRows(&m_arrOptions);
  ReqGreeksUpdate(1);
  return 1;
}

// Registers or withdraws the options in m_arrOptions; an empty list sends nothing. The wanted
// flags change just on registering, so a withdrawal leaves those of the last registration in
// place. Tab 1 does not ask for the book.
void OptionReferExWnd::ReqGreeksUpdate(int bOn) {
  if (m_arrOptions.GetSize() == 0) return;
  if (bOn) {
    if (m_nTab < 0 || m_nTab >= OPTREFER_TAB_COUNT) return;
    m_nRequestFlags = m_nTab == 1 ? (optboard::kWantQuotes | optboard::kWantGreeks)
                                  : (optboard::kWantQuotes | optboard::kWantBook | optboard::kWantGreeks);
  }
  SendGreeksRequest(bOn);
}

void OptionReferExWnd::InitWnd() {
  // From here on SelChangeMonthCombo loads data instead of merely remembering the series.
  m_bInitialised = 1;
  if (m_tabs.GetSafeHwnd() != nullptr) m_tabs.SetCurSel(m_nTab >= 0 && m_nTab < OPTREFER_TAB_COUNT ? m_nTab : 0);
  OnTabChange(0, 0);
  // With no options loaded the waiting selection is kept for a later series change.
  if (m_pPending != nullptr && m_arrOptions.GetSize() > 0) m_pPending = nullptr;
  DynamicControlReSize();
}

void OptionReferExWnd::SetScrollCenter() {
  // A price of 0 means no underlying tick has set it yet, so there is nothing to scroll to.
  if (m_pGrid != nullptr && m_dUnderlyingPrice != 0) m_pGrid->ScrollToPrice(m_dUnderlyingPrice);
}

// ---- Receiving ------------------------------------------------------------------------------

LRESULT OptionReferExWnd::OnRcvGreeksUpdateData(WPARAM, LPARAM) {
  // Becomes true if at least one greeks record of the batch was drawn, and is passed to
  // CountBatch.
  bool greeks = false;
  optinfo::GreeksBatchSteps steps;
  steps.tick = [&](RT_TICK* t) {
    // A tick for the underlying has no option row: it goes to the grid as a price, is kept for
    // SetScrollCenter and is drawn in the target row. Other ticks go to the grid's rows.
    if (Trimmed(t->szCode, sizeof t->szCode) != m_strUnderlyingCode) {
      m_pGrid->DrawAutoData(t);
      return;
    }
    const CString price = Trimmed(t->szPrice, sizeof t->szPrice);
    m_pGrid->SetUnderlyingPrice(ConvertStringToDouble(price), 1);
    m_dUnderlyingPrice = std::atof(price);
    if (m_target.GetSafeHwnd() != nullptr) m_target.DrawAutoData(t);
  };
  steps.hoka = [&](RT_HOKA* h) { m_pGrid->DrawHokaData(h); };
  steps.greeks = [&](GREEKS_DATA* g) {
    if (m_target.GetSafeHwnd() != nullptr) m_target.RcvHvData(g->dHV);
    // The draw call stands left of the || so that it runs for each record, even after greeks is
    // already true.
    greeks = m_pGrid->DrawGreeksData(g) != 0 || greeks;
  };
  // The steps use m_pGrid without testing it, so the test for a live grid is passed in here.
  if (!optinfo::ServeGreeksBatch(m_pReceiver, m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr, m_bReceiving,
                                 steps))
    return 0;
  CountBatch(greeks);
  return 1;
}

// ---- Selection from outside, alert, export --------------------------------------------------

LRESULT OptionReferExWnd::OnChangeSelectionRow(WPARAM wParam, LPARAM) {
  // With the special row height on, a selection from outside is acknowledged but changes nothing.
  if (m_nSpecialHeight) return 1;
  auto* p = reinterpret_cast<CODE_TABLE*>(wParam);
  if (p == nullptr) return 0;
  const CString exchange = Trimmed(p->szExchangeId, 9);
  const CString group = Trimmed(p->szOptUnderlying, 31);
  CString month = Trimmed(p->szMonth, sizeof p->szMonth).Right(4);
  month.Trim();
  if (exchange.IsEmpty() || group.IsEmpty() || month.IsEmpty()) return 0;
  // Stored before the selector is changed, because SelChangeMonthCombo picks it up from here. Only
  // the pointer is kept, so the record must outlive the wait.
  m_pPending = p;
  if (exchange == m_strExchange && group == m_strGroup && month == m_strMonth) {
    if (m_pGrid != nullptr) {
      m_pGrid->SetSelectedCode(p);
      m_pGrid->ReSelectCode();
    }
  } else if (m_selector.GetSafeHwnd() != nullptr) {
    m_selector.SetSelectedInfo(exchange, group, month);
  }
  return 1;
}

void OptionReferExWnd::OnCheckSiseAlarm() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  SaveSiseAlarm();
  m_pGrid->SetSiseAlarm(m_nAlarm);
}

void OptionReferExWnd::OnSendExcel() {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SendExcelData();
}

// ---- Saved layout ---------------------------------------------------------------------------

void OptionReferExWnd::Serialize(CArchive& ar) {
  // Fields are read back in the order they are written. Loading puts the tab and alert in place
  // before the selector is given the series.
  if (ar.IsStoring()) {
    ar << kVersion << m_nTab << GetSiseAlarmChk();
    ar << m_strExchange << m_strGroup << m_strMonth << m_strUnderlyingCode;
    return;
  }
  int version = 0;
  ar >> version;
  if (version < 1) return;
  if (version > kVersion) AfxThrowArchiveException(CArchiveException::badSchema);
  int tab = 0, alarm = 0;
  CString exchange, group, month, code;
  ar >> tab >> alarm >> exchange >> group >> month;
  // Version 1 has no underlying code, so the group stands in for it. The test is for exactly 2, so
  // a higher kVersion has to be catered for here too.
  if (version == 2)
    ar >> code;
  else
    code = group;
  SetTabIdx(tab);
  SetSiseAlarmChk(alarm);
  if (m_chkAlarm.GetSafeHwnd() != nullptr) m_chkAlarm.SetCheck(m_nAlarm > 0 ? BST_CHECKED : BST_UNCHECKED);
  if (!exchange.IsEmpty() && !group.IsEmpty() && !month.IsEmpty() && m_selector.GetSafeHwnd() != nullptr)
    m_selector.SetSelectedInfo(exchange, code, month);
}

// ---- COptionReferEx -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptionReferEx, CScreenBase)

BEGIN_MESSAGE_MAP(COptionReferEx, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_OPTREF_CHANGE_TITLE, &COptionReferEx::OnChangeTitle)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &COptionReferEx::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_WRITE_STATUS_TEXT, &COptionReferEx::OnMessageOutString)
END_MESSAGE_MAP()

COptionReferEx::COptionReferEx() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_OPTIONREFER")) {}

COptionReferEx::~COptionReferEx() = default;

int COptionReferEx::OnCreate(LPCREATESTRUCT lpcs) {
  if (CScreenBase::OnCreate(lpcs) == -1) return -1;
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(GetScreenNo()), 0);
  // Without a menu record the screen opens but the board is never created, hence the window tests
  // in the other handlers.
  if (menu == nullptr) return 0;
  // Group 'A' gives tab 0, 'C' gives tab 2. This has to precede Create, since the board's OnCreate
  // rejects an invalid tab.
  m_board.SetTabIdx(menu->groupMode - 'A');
  m_board.SetSpecialHeightCellMode(1);
  CRect client;
  GetClientRect(&client);
  m_board.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, this, IDC_OPTREFER_WND);
  return 0;
}

void COptionReferEx::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  // A size of 0 by 0, as when minimised, is ignored and the board keeps its last size.
  if (m_board.GetSafeHwnd() != nullptr && (cx > 0 || cy > 0)) m_board.MoveWindow(0, 0, cx, cy);
}

void COptionReferEx::OnDestroy() {
  if (m_board.GetSafeHwnd() != nullptr) m_board.DestroyWindow();
  CScreenBase::OnDestroy();
}

void COptionReferEx::OnInitialScreenBase(int bRestored) {
  if (m_board.GetSafeHwnd() != nullptr) m_board.InitWnd();
  CScreenBase::OnInitialScreenBase(bRestored);
}

LRESULT COptionReferEx::OnChangeTitle(WPARAM, LPARAM lParam) {
  // The text belongs to the sender and is used during the call; ChangeGrid sends it with
  // SendMessage from a local string.
  if (lParam != 0) SetTitle(reinterpret_cast<LPCSTR>(lParam));
  return 1;
}

LRESULT COptionReferEx::OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam) {
  if (m_board.GetSafeHwnd() != nullptr) m_board.SendMessage(WM_TIV_SKIN_CHANGED, wParam, lParam);
  Invalidate(TRUE);
  return 1;
}

LRESULT COptionReferEx::OnMessageOutString(WPARAM, LPARAM lParam) {
  SetStatusBarText(lParam != 0 ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString());
  return 1;
}

void COptionReferEx::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
    m_board.Serialize(ar);
  } else {
    int version = 0;
    ar >> version;
    if (version > kVersion) AfxThrowArchiveException(CArchiveException::badSchema);
    // Version 1 stored just the tab and the alert directly in the screen's block. Version 2 holds
    // the board's own block, with its own version number. The base class's data follows in either
    // case, so the board's part must be read completely.
    if (version == 1) {
      int tab = 0, alarm = 0;
      ar >> tab >> alarm;
      m_board.SetTabIdx(tab);
      m_board.SetSiseAlarmChk(alarm);
    } else if (version == 2) {
      m_board.Serialize(ar);
    }
  }
  CScreenBase::Serialize(ar);
}
