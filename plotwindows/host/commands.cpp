// The chart host's commands. The toolbar's buttons reach the chart object, the
// split-form menu lists the ".chf" files of "Data\ChartForm", the symbol-chosen message loads
// the symbol, the click-command buttons start the chart's button drag, the short-cut bar items
// are listed for the chart, and the idle update enables the toolbar's controls. Every handler
// does nothing without a chart object; a failing chart call is caught here and logged.
//
// The toolbar's own parts of the idle update (button images, pressed period buttons, the
// period combos' values) and of the commands 1031/1032/1036/1037 (the toolbar's periods) and
// 1082 (its current-price grid) are the chart control toolbar's.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "basekit/chart_messages.h"
#include "labctl/tivatlchart.h"
#include "platform/afxfilefind.h"
#include "platform/comdef.h"
#include "plotwindows/charthost.h"
#include "plotwindows/charttoolbar.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kSplitSelectMenu = 767;
constexpr UINT kSaveSplitFormCommand = 32961;
constexpr UINT kRestoreQuestion = 60374;
constexpr UINT kRestoreQuestionStyle = MB_YESNO | MB_ICONQUESTION;  // 36
constexpr UINT kDragButtonId = 1001;

// The process-wide enable flag and the control that lost the focus when it was disabled.
int g_nToolEnable = 0;
HWND g_hToolFocus = nullptr;

void LogCommandError(const char* pszWhere, const _com_error& e) {
  TRACE("chart host command %s failed with 0x%08X\n", pszWhere, static_cast<unsigned>(e.Error()));
}

CString CurrentFolder() {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof folder, folder);
  return folder;
}

bool HasFocusIn(HWND hControl) {
  const HWND focus = ::GetFocus();
  return focus != nullptr && (focus == hControl || ::IsChild(hControl, focus));
}

// Enables or disables a toolbar control; a control that had the focus when disabled gets it
// back when enabled again (the whole text selected for edit fields when asked).
void EnableToolControl(CWnd* pControl, BOOL bEnable, BOOL bSelectAll = FALSE) {
  if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr) return;
  const HWND hControl = pControl->GetSafeHwnd();
  const BOOL bWasEnabled = pControl->IsWindowEnabled();
  if (!bEnable && bWasEnabled && HasFocusIn(hControl)) g_hToolFocus = ::GetFocus();
  if (bEnable != bWasEnabled) pControl->EnableWindow(bEnable);
  if (bEnable && g_hToolFocus != nullptr && (g_hToolFocus == hControl || ::IsChild(hControl, g_hToolFocus))) {
    ::SetFocus(g_hToolFocus);
    if (bSelectAll) ::SendMessage(g_hToolFocus, EM_SETSEL, 0, -1);
    g_hToolFocus = nullptr;
  }
}

}  // namespace

// ---- Split forms ---------------------------------------------------------------------------

// The current directory is taken as the system gives it (on this platform a Linux path);
// slashes of the form's name become backslashes.
CString CTivChartBase::SplitFormFolder() { return CurrentFolder() + "\\Data\\ChartForm\\"; }

CString CTivChartBase::SplitFormPath(const CString& strName) {
  CString name = strName;
  name.Replace('/', '\\');
  return SplitFormFolder() + name + ".chf";
}

void CTivChartBase::ListSplitForms(CStringArray& arNames) {
  arNames.RemoveAll();
  std::vector<CString> names;
  CFileFind find;
  for (BOOL more = find.FindFile(SplitFormFolder() + "*.chf"); more;) {
    more = find.FindNextFile();
    if (find.IsDots() || find.IsDirectory()) continue;
    const CString name = find.GetFileName();
    if (name.GetLength() < 4 || name.Right(4) != ".chf") continue;
    names.push_back(name.Left(name.GetLength() - 4));
  }
  std::sort(names.begin(), names.end(),
            [](const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; });
  for (const CString& name : names) arNames.Add(name);
}

void CTivChartBase::FillSplitFormMenu(CMenu* pSub, const CStringArray& arNames) {
  if (pSub == nullptr) return;
  for (INT_PTR i = 0; i < arNames.GetSize(); ++i)
    pSub->InsertMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, static_cast<UINT_PTR>(i + 1), arNames[i]);
}

void CTivChartBase::ApplySplitFormChoice(CMenu* pSub, UINT nChoice) {
  if (m_pChart == nullptr || nChoice == 0) return;
  try {
    if (nChoice == kSaveSplitFormCommand) {
      ChartCall(m_pChart->SaveSplitForm());
      return;
    }
    CString name;
    if (pSub == nullptr || pSub->GetMenuString(nChoice, name, MF_BYCOMMAND) <= 0) return;
    CString path = SplitFormPath(name);
    ChartCall(m_pChart->SetSplitForm(path.GetBuffer()));
    path.ReleaseBuffer();
  } catch (const _com_error& e) {
    LogCommandError("split form", e);
  }
}

void CTivChartBase::ShowSplitFormMenu() {
  if (m_pChart == nullptr) return;
  CMenu menu;
  if (!menu.LoadMenu(kSplitSelectMenu)) return;
  CMenu* sub = menu.GetSubMenu(0);
  if (sub == nullptr) return;
  CStringArray names;
  ListSplitForms(names);
  FillSplitFormMenu(sub, names);
  CPoint point(0, 0);
  ClientToScreen(&point);
  if (CWnd* button = m_pToolBar ? m_pToolBar->GetDlgItem(kChartToolSplitForm) : nullptr) {
    CRect rect;
    button->GetWindowRect(&rect);
    point = CPoint(rect.left, rect.bottom);
  }
  const UINT choice = static_cast<UINT>(sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                            point.x, point.y, this));
  ApplySplitFormChoice(sub, choice);
}

// ---- Toolbar commands ----------------------------------------------------------------------

namespace {

CTivChartControlToolBar* ChartToolBar(CWnd* pToolBar) {
  if (pToolBar == nullptr || !::IsWindow(pToolBar->GetSafeHwnd())) return nullptr;
  return dynamic_cast<CTivChartControlToolBar*>(pToolBar);
}

// Normal and marked bitmaps of the period buttons.
struct PeriodButtonImages {
  UINT nID, nNormal, nMarked;
};
constexpr PeriodButtonImages kPeriodImages[] = {
    {kChartCmdDay, 9246, 803},    {kChartCmdWeek, 727, 801}, {kChartCmdMonth, 725, 802},
    {kChartCmdMinute, 9244, 799}, {kChartCmdTick, 726, 800},
};

}  // namespace

// A combo without a number gives period 1.
int CTivChartBase::ToolBarMinutePeriod() {
  CTivChartControlToolBar* bar = ChartToolBar(m_pToolBar);
  const int value = bar != nullptr ? bar->GetMinPeriod() : 0;
  return value > 0 ? value : 1;
}

int CTivChartBase::ToolBarTickPeriod() {
  CTivChartControlToolBar* bar = ChartToolBar(m_pToolBar);
  const int value = bar != nullptr ? bar->GetTickPeriod() : 0;
  return value > 0 ? value : 1;
}

void CTivChartBase::ToggleToolBarPriceGrid() {
  CTivChartControlToolBar* bar = ChartToolBar(m_pToolBar);
  if (bar == nullptr) return;
  bar->SetToggleSiseGrid();  // the chart lays the taller or shorter toolbar out on SetSwitchChartSize
}

// The toolbar's images (short-cut bar, current-price grid, property application), the
// pressed period button, and the period combos following the chart's period unless the user
// is typing in them.
void CTivChartBase::UpdateToolBarMarks(int nEnable, int, int, int nKind, int nPeriod) {
  CTivChartControlToolBar* bar = ChartToolBar(m_pToolBar);
  if (bar == nullptr) return;
  if (m_pChart != nullptr && bar->GetDlgItem(kChartCmdShortcutBar) != nullptr)
    bar->SetToolBoxImageChange(ChartCall(m_pChart->GetToggleItemState(0)) != 0);
  if (bar->GetDlgItem(kChartCmdPriceGrid) != nullptr) bar->CheckSiseGridState();
  auto pressed = [&](UINT nID) {
    switch (nID) {
      case kChartCmdDay: return nEnable && nKind == 4;
      case kChartCmdWeek: return nEnable && nKind == 3;
      case kChartCmdMonth: return nEnable && nKind == 2;
      case kChartCmdMinute: return nEnable && nKind == 1 && nPeriod >= 60;
      default: return nEnable && nKind == 0;
    }
  };
  for (const PeriodButtonImages& images : kPeriodImages)
    if (CWnd* button = bar->GetDlgItem(static_cast<int>(images.nID)))
      bar->CheckPeriodButtonImage(button, images.nNormal, images.nMarked, pressed(images.nID) ? 1 : 0);
  auto follow = [&](UINT nID, int nValue, int nShown, void (CTivChartControlToolBar::*set)(int)) {
    CWnd* combo = bar->GetDlgItem(static_cast<int>(nID));
    if (combo == nullptr || nShown == nValue || HasFocusIn(combo->GetSafeHwnd())) return;
    (bar->*set)(nValue);
  };
  if (nEnable && nKind == 1 && nPeriod >= 60)
    follow(kChartCmdMinutePeriod, nPeriod / 60, bar->GetMinPeriod(), &CTivChartControlToolBar::SetMinPeriod);
  if (nEnable && nKind == 0 && nPeriod > 0)
    follow(kChartCmdTickPeriod, nPeriod, bar->GetTickPeriod(), &CTivChartControlToolBar::SetTickPeriod);
  if (m_pChart != nullptr && bar->GetDlgItem(kChartCmdApplyProperties) != nullptr)
    bar->SetPropertyApplyImageChange(ChartCall(m_pChart->GetSplitCanvasCnt()),
                                     static_cast<int>(ChartCall(m_pChart->GetToggleItemState(1))));
}

BOOL CTivChartBase::OnChartToolCommand(UINT nID) {
  if (m_pChart == nullptr) return TRUE;
  try {
    const auto hasSeries = [&] { return ChartCall(m_pChart->GetStockCnt()) > 0; };
    switch (nID) {
      case 1073: ChartCall(m_pChart->SetToggleItem(0)); break;
      case 1079: ChartCall(m_pChart->SetToggleItem(1)); break;
      case 1082:
        ToggleToolBarPriceGrid();
        ChartCall(m_pChart->SetSwitchChartSize());
        break;
      case 1005: {
        if (ChartCall(m_pChart->GetResponseWaitMode()) != 0 || !hasSeries()) break;
        if (ScreenMsgBox(0, kRestoreQuestion, this, kRestoreQuestionStyle) != IDYES) break;
        CString form;
        int result = 0;
        TivGetBasicChartForm(form, 0, result);
        ChartCall(m_pChart->CanvasFormSaveNLoad(form.GetBuffer(), 1));
        form.ReleaseBuffer();
        break;
      }
      case 1013: ChartCall(m_pChart->SetRefStockInsert()); break;
      case 1020: ChartCall(m_pChart->SetDataViewWnd()); break;
      case 1021: ChartCall(m_pChart->SetSystemPerformanceWnd()); break;
      case 1022: ChartCall(m_pChart->SetOptimizedReportWnd()); break;
      case 1023: ChartCall(m_pChart->SetPortfolioReportWnd()); break;
      case 1031:
      case kChartToolMinutePeriod: ChartCall(m_pChart->DirectChangePeriod(1, ToolBarMinutePeriod())); break;
      case 1035: ChartCall(m_pChart->DirectChangePeriod(2, 0)); break;
      case 1034: ChartCall(m_pChart->DirectChangePeriod(3, 0)); break;
      case 1033: ChartCall(m_pChart->DirectChangePeriod(4, 0)); break;
      case 1036:
      case kChartToolTickPeriod: ChartCall(m_pChart->DirectChangePeriod(0, ToolBarTickPeriod())); break;
      case 1041: if (hasSeries()) ChartCall(m_pChart->SelectIndicator()); break;
      case 1042: if (hasSeries()) ChartCall(m_pChart->SelectShowMe()); break;
      case 1043: if (hasSeries()) ChartCall(m_pChart->SelectPaintBar()); break;
      case 1044: if (hasSeries()) ChartCall(m_pChart->SelectSystem()); break;
      case kChartToolSplitForm: ShowSplitFormMenu(); break;
      case 1071: ChartCall(m_pChart->SaveData()); break;
      case 1072: ChartCall(m_pChart->LoadData()); break;
      case 1080: MessageBox("매수주문 창으로 실행하세요", nullptr, MB_OK); break;
      case 1081: MessageBox("매도주문 창으로 실행하세요", nullptr, MB_OK); break;
      case 1083: {
        CWnd* button = m_pToolBar ? m_pToolBar->GetDlgItem(1083) : nullptr;
        if (button == nullptr) break;
        CRect rect;
        button->GetWindowRect(&rect);
        ShowHogaClickChartMenu(CPoint(rect.left, rect.bottom));
        break;
      }
      case kChartCmdScreenSettings: break;  // the screen-settings button has no action here
      default: return FALSE;
    }
  } catch (const _com_error& e) {
    LogCommandError("toolbar", e);
  }
  return TRUE;
}

void CTivChartBase::OnPeriodComboChange(UINT nID) {
  if (nID == kChartToolMinutePeriod || nID == kChartToolTickPeriod) OnChartToolCommand(nID);
}

// ---- Symbol chosen, click-command buttons --------------------------------------------------

LRESULT CTivChartBase::OnCodeSelected(WPARAM wParam, LPARAM) {
  if (m_pChart == nullptr) return 0;
  const auto* record = reinterpret_cast<const char*>(wParam);
  try {
    if (record == nullptr) {
      ChartCall(m_pChart->DeleteCanvas());
      return 1;
    }
    const CString code(record + offsetof(CODE_TABLE, szCode), static_cast<int>(strnlen(record + offsetof(CODE_TABLE, szCode), 31)));
    const CString market(record + offsetof(CODE_TABLE, szExchangeId),
                         static_cast<int>(strnlen(record + offsetof(CODE_TABLE, szExchangeId), 9)));
    if (LoadChartCode(code, market, 0, 0) != 1) return 0;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CODE_SELECTED, wParam, 0);
    return record[offsetof(CODE_TABLE, cInstKind)] == 'D' ? 0 : 1;
  } catch (const _com_error& e) {
    LogCommandError("symbol chosen", e);
  }
  return 0;
}

LRESULT CTivChartBase::OnClickCommand(WPARAM wParam, LPARAM) {
  if (m_pChart == nullptr) return 1;
  try {
    if (static_cast<UINT>(wParam) == kDragButtonId) ChartCall(m_pChart->StartDragBtn(0));
  } catch (const _com_error& e) {
    LogCommandError("click command", e);
  }
  return 1;
}

// ---- Short-cut bar items -------------------------------------------------------------------

void CTivChartBase::TivGetMenuItemList(void* pList, int nMode) {
  auto* list = static_cast<CHART_MENU_ITEM_LIST*>(pList);
  if (list == nullptr) return;
  list->bHasBar = m_pToolBar != nullptr && m_pToolBar->GetDlgItem(kChartToolShortcutBar) != nullptr ? 1 : 0;
  if (nMode != 1 || list->bHasBar != 1) return;
  unsigned int ability = 0;
  TivGetLimitAbility(ability);
  const bool limited = (ability & 8u) != 0;
  auto add = [&](int nKind) {
    auto* item = new CHART_MENU_ITEM;
    std::memset(item, 0, sizeof *item);
    item->nKind = nKind;
    list->arItems.Add(item);
  };
  add(1);
  add(2);
  add(4);
  add(8);
  if (!limited) add(16);
  add(32);
  if (!limited) {
    if (GetChartType() == 0 && m_pMainFrame != nullptr && ::IsWindow(m_pMainFrame->GetSafeHwnd())) {
      CPtrArray records;
      m_pMainFrame->SendMessage(WM_TIV_GET_CODE_LIST_BY_KIND, 'A', reinterpret_cast<LPARAM>(&records));
      bool spreadsOrOptions = false;
      for (INT_PTR i = 0; i < records.GetSize() && !spreadsOrOptions; ++i) {
        const auto* record = static_cast<const CODE_TABLE*>(records[i]);
        spreadsOrOptions = record != nullptr && (record->cInstKind == '5' || record->cInstKind == '6');
      }
      if (spreadsOrOptions) add(256);
    }
    add(64);
  }
  add(128);
}

// ---- Idle update ---------------------------------------------------------------------------

int CTivChartBase::GetToolEnableFlag() { return g_nToolEnable; }

LRESULT CTivChartBase::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  const BOOL visible = IsWindowVisible();
  try {
    if (visible && !m_bWasVisible && m_pChart != nullptr) SetActiveATLChart();
    m_bWasVisible = visible;
    if (m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == nullptr) return 0;
    const bool chart = m_pChart != nullptr;
    const int wait = chart ? static_cast<int>(ChartCall(m_pChart->GetResponseWaitMode())) : 0;
    const int count = chart ? static_cast<int>(ChartCall(m_pChart->GetStockCnt())) : 0;
    LONG kind = -1, period = -1;
    if (chart) ChartCall(m_pChart->GetCurrentPeriod(&kind, &period));
    g_nToolEnable = chart && wait == 0 && count > 0 ? 1 : 0;
    const BOOL e = g_nToolEnable;
    const BOOL ready = chart && wait == 0;
    auto control = [&](UINT nID) { return m_pToolBar->GetDlgItem(static_cast<int>(nID)); };

    EnableToolControl(control(1001), ready);
    for (UINT id : {1005u, 1041u, 1042u, 1043u, 1044u, 1071u, 1080u, 1081u}) EnableToolControl(control(id), e);
    EnableToolControl(control(1011), ready);
    const bool shortTicks = kind == 0 && period < 10;
    EnableToolControl(control(1013), e && !shortTicks && count != 100);
    EnableToolControl(control(1020), chart && count > 0);
    LONG_PTR hasSystem = 0;
    if (control(1021) != nullptr && chart && count > 0) {
      BOOL exists = FALSE;
      ChartCall(m_pChart->IsExistSystem(reinterpret_cast<LONG_PTR>(&exists)));
      hasSystem = exists;
    }
    EnableToolControl(control(1021), chart && count > 0 && hasSystem != 0);
    EnableToolControl(control(1022), chart);
    EnableToolControl(control(1023), chart);
    for (UINT id : {1031u, 1033u, 1034u, 1035u, 1036u}) EnableToolControl(control(id), e);
    EnableToolControl(control(kChartToolMinutePeriod), e, TRUE);
    EnableToolControl(control(kChartToolTickPeriod), e, TRUE);
    for (UINT id : {1051u, 1072u, 1083u, 1091u}) EnableToolControl(control(id), ready);
    EnableToolControl(control(1074), e && GetChartType() == 1);
    if (CWnd* edit = control(1075); edit != nullptr && edit->IsWindowVisible()) EnableToolControl(edit, e, TRUE);
    for (UINT id : {1076u, 1078u})
      if (CWnd* c = control(id); c != nullptr && c->IsWindowVisible()) EnableToolControl(c, e);
    UpdateToolBarMarks(e, wait, count, static_cast<int>(kind), static_cast<int>(period));
  } catch (const _com_error& e) {
    LogCommandError("idle update", e);
  }
  return 1;
}

// ---- Creation routine ----------------------------------------------------------------------

int CTivChartBase::CreateChartHost(DWORD dwStyle, int nLeft, int nTop, int nRight, int nBottom, CWnd* pParent,
                                   UINT nID, HWND hLinkWnd) {
  if (!Create(nullptr, nullptr, dwStyle, CRect(nLeft, nTop, nRight, nBottom), pParent, nID)) return 0;
  m_hLinkWnd = hLinkWnd;
  return 1;
}
