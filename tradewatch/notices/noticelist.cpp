// The notice list window and its grid.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/monitors.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "notices/noticelistgrid.h"
#include "notices/ordersettings.h"
#include "tradewatch/notices.h"
#include "widgetbase/tivcaption.h"
#include "widgetplus/buttons.h"

namespace tradenotices {

namespace {

constexpr UINT kTextHeadings = 62783;
constexpr UINT kTextDeleteAll = 62798;
constexpr UINT kGridID = 10944;
constexpr UINT kTopMostID = 10217;
constexpr UINT kSettingsID = 10149;
constexpr UINT kDeleteAllID = 11345;
constexpr UINT kDeleteSelID = 11346;
constexpr UINT kSendExcelID = 8152;
constexpr UINT kSettingsBitmap = 784;
constexpr int kRequestPopupWindow = 6;
constexpr int kKejaDelta = 135;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;  // 36
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;    // 34
constexpr short kLeft = UG_ALIGNLEFT | UG_ALIGNVCENTER;      // 33
const int kDefaultWidths[7] = {70, 90, 120, 100, 70, 80, 130};
const short kAligns[7] = {kCentre, kRight, kLeft, kCentre, kRight, kRight, kLeft};

bool IsRefused(int nKind) { return nKind >= kKindRefusedOrder && nKind <= kKindRefusedExerciseCancel; }

// Posted to the list when another top-level window of its thread moved in the z-order.
constexpr UINT kMsgKeepInFront = WM_APP + 0x2D1;

bool IsDialogWindow(HWND hWnd) {
  char name[16] = {};
  ::GetClassName(hWnd, name, sizeof name);
  return std::strcmp(name, "#32770") == 0;
}

// While the list keeps in front, a top-level window of the thread that comes forward (or
// is shown) makes it take its place again once the change is over.
HHOOK g_hOrderHook = nullptr;
bool g_bKeepPosted = false;

LRESULT CALLBACK ZOrderHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode >= 0 && lParam != 0) {
    const auto* pCall = reinterpret_cast<const CWPSTRUCT*>(lParam);
    CTradeNotifyListViewWnd* pList = CTradeNotifyListViewWnd::s_pWnd;
    if (pCall->message == WM_WINDOWPOSCHANGED && pCall->lParam != 0 && pList != nullptr && !g_bKeepPosted &&
        pList->IsTopMost() && ::IsWindow(pList->GetSafeHwnd()) && pCall->hwnd != pList->GetSafeHwnd() &&
        (::GetWindowLong(pCall->hwnd, GWL_STYLE) & WS_CHILD) == 0) {
      const auto* pPos = reinterpret_cast<const WINDOWPOS*>(pCall->lParam);
      if ((pPos->flags & SWP_NOZORDER) == 0 || (pPos->flags & SWP_SHOWWINDOW) != 0)
        g_bKeepPosted = ::PostMessage(pList->GetSafeHwnd(), kMsgKeepInFront, 0, 0) != FALSE;
    }
  }
  return ::CallNextHookEx(g_hOrderHook, nCode, wParam, lParam);
}

CProfile OrderInfo() {
  return CProfile(GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini", "Order Info");
}

// The headings' field; the built-in text when the language resources lack it.
CString Heading(int nField) {
  CString all;
  if (!all.LoadString(kTextHeadings)) all = "时间(PC)|下单号|商品名|区分|数量|单价|账号|";
  return ConvertStringTable(all, nField);
}

CString WidthKey(int nCol) {
  CString key;
  key.Format("%s%d", "Width", nCol);
  return key;
}

}  // namespace

CString NoticeAccountText(const TRADE_NOTIFY_ITEM& item) { return item.strAccount + " " + item.strAccountName; }

CString NoticeListIniPath() { return GetCurrentDirectoryA() + "\\SysFiles\\User\\TradeNotifyView.ini"; }

}  // namespace tradenotices

using namespace tradenotices;

// ---------------------------------------------------------------------------------------
// Grid

BEGIN_MESSAGE_MAP(CTradeNotifyListViewGrid, CBaseGridCtrl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTradeNotifyListViewGrid::CTradeNotifyListViewGrid(int bKeja) : m_bKeja(bKeja != 0 ? 1 : 0) {}
CTradeNotifyListViewGrid::~CTradeNotifyListViewGrid() = default;

void CTradeNotifyListViewGrid::OnSetup() {
  UseHints(TRUE);
  SetMargin(2);
  SetSH_Width(0);
  SetMainMenu(0, 0);  // the context menu's commands (Excel 8152) go to the window
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  SetTH_Height(22);
  SetDefRowHeight(22);
  SetVirtualFill(1);
  SetShowAlwaysScrollBar(1);
  EnableCellOverLap(FALSE);
  SetNumberRows(0);
  SetSelection(1);
  const int nCols = m_bKeja ? 7 : 6;
  SetNumberCols(nCols);
  CProfile ini(NoticeListIniPath(), "ColumnInfo2");
  for (int c = 0; c < nCols; ++c) {
    QuickSetText(c, -1, Heading(c));
    QuickSetAlignment(c, -1, kCentre);
    SetColWidth(c, ini.GetProfileIntA(WidthKey(c), kDefaultWidths[c]));
  }
  if (!m_bKeja) m_nKejaWidth = ini.GetProfileIntA(WidthKey(6), 130);
  AdjustComponentSizes();
}

int CTradeNotifyListViewGrid::OnHint(int col, LONG row, int section, CString* text) {
  if (section != UG_GRID || row < 0 || row >= GetNumberRows() || text == nullptr) return FALSE;
  (void)col;
  CString joined;
  for (int c = 0; c < GetNumberCols(); ++c) {
    CString cell;
    QuickGetText(c, row, &cell);
    if (!joined.IsEmpty()) joined += " ";
    joined += cell;
  }
  joined.Trim();
  *text = joined;
  return !joined.IsEmpty();
}

int CTradeNotifyListViewGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  startRow = -1;  // the headings
  endRow = GetNumberRows();
  return 1;
}

void CTradeNotifyListViewGrid::SetSelection(int bOn) {
  if (bOn) {
    SetMultiSelectMode(2);
    SetHighlightRow(1, 1);
    SetCurrentCellMode(2);
  } else {
    SetMultiSelectMode(0);
    SetHighlightRow(0, 1);
    SetCurrentCellMode(0);
  }
}

std::vector<LONG> CTradeNotifyListViewGrid::SelectedRows() {
  std::vector<LONG> rows;
  int col = 0;
  LONG row = 0;
  for (int ok = EnumFirstSelected(&col, &row); ok == UG_SUCCESS; ok = EnumNextSelected(&col, &row))
    if (row >= 0 && row < GetNumberRows()) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

const NoticeRowRecord* CTradeNotifyListViewGrid::RowRecord(LONG row) {
  CUGCell cell;
  if (GetCell(0, row, &cell) != UG_SUCCESS) return nullptr;
  return reinterpret_cast<const NoticeRowRecord*>(cell.GetParam());
}

void CTradeNotifyListViewGrid::FreeRecord(LONG row) {
  CUGCell cell;
  if (GetCell(0, row, &cell) != UG_SUCCESS) return;
  delete reinterpret_cast<NoticeRowRecord*>(cell.GetParam());
  cell.SetParam(0);
  SetCell(0, row, &cell);
}

void CTradeNotifyListViewGrid::JoinRefused(LONG row, COLORREF clrKind, const CString& text) {
  const int last = m_bKeja ? 6 : 5;
  for (int c = 4; c <= last; ++c) QuickSetText(c, row, "");
  JoinCells(4, row, last, row);
  QuickSetText(4, row, text);
  QuickSetAlignment(4, row, kLeft);
  QuickSetTextColor(4, row, clrKind);
}

void CTradeNotifyListViewGrid::AddNotice(const TRADE_NOTIFY_ITEM& item) {
  const std::vector<LONG> selected = SelectedRows();
  // The changes are painted once, when the window next paints (a burst of notices gives
  // one paint, not one per cell).
  const int nPaint = GetPaintMode();
  m_GI->m_paintMode = 0;
  EnableUpdate(FALSE);
  SetSelection(0);
  InsertRow(0);
  for (int c = 0; c < GetNumberCols(); ++c) QuickSetAlignment(c, 0, kAligns[c]);
  CString time;
  time.Format("%02d:%02d:%02d", item.nTime / 10000, item.nTime % 10000 / 100, item.nTime % 100);
  CString name(item.szSymbolName, static_cast<int>(strnlen(item.szSymbolName, sizeof item.szSymbolName)));
  name.TrimRight();
  const CString texts[6] = {time, item.strOrderNo, name, item.strKindText, item.strQty, item.strPrice};
  for (int c = 0; c < 6; ++c) {
    QuickSetText(c, 0, texts[c]);
    QuickSetTextColor(c, 0, c == 3 ? item.clrKind : 0);
  }
  const CString account = NoticeAccountText(item);
  if (m_bKeja) {
    QuickSetText(6, 0, account);
    QuickSetTextColor(6, 0, 0);
  }
  QuickSetText(-1, 0, account);
  if (IsRefused(item.nNoticeKind))
    JoinRefused(0, item.clrKind, item.strMessage.IsEmpty() ? CString() : "(" + item.strMessage + ")");
  auto* pRecord = new NoticeRowRecord;
  pRecord->nKind = item.nNoticeKind;
  pRecord->nOrderNo = std::atoi(item.strOrderNo);
  const size_t n = strnlen(item.szSymbolName, sizeof item.szSymbolName);
  std::memcpy(pRecord->szCode, item.szSymbolName, std::min(n, sizeof pRecord->szCode - 1));
  CUGCell cell;
  GetCell(0, 0, &cell);
  cell.SetParam(reinterpret_cast<LONG_PTR>(pRecord));
  SetCell(0, 0, &cell);
  RedrawRow(0);
  GotoCell(GetLeftCol(), -1);
  SetSelection(1);
  for (LONG row : selected) SelectRange(0, row + 1, GetNumberCols() - 1, row + 1);
  m_GI->m_paintMode = nPaint;
  EnableUpdate(TRUE);
  InvalidateRows();
}

void CTradeNotifyListViewGrid::SetKejaColumn(int bShow) {
  bShow = bShow != 0 ? 1 : 0;
  if (bShow == m_bKeja) return;
  if (bShow) {
    SetNumberCols(7, FALSE);
    m_bKeja = 1;
    SetColWidth(6, m_nKejaWidth);
    QuickSetText(6, -1, Heading(6));
    QuickSetAlignment(6, -1, kCentre);
    for (LONG row = 0; row < GetNumberRows(); ++row) {
      const NoticeRowRecord* pRecord = RowRecord(row);
      if (pRecord != nullptr && IsRefused(pRecord->nKind)) {
        UnJoinCells(4, row);
        JoinCells(4, row, 6, row);
        continue;
      }
      CUGCell first;
      GetCell(0, row, &first);
      QuickSetAlignment(6, row, kLeft);
      QuickSetTextColor(6, row, 0);
      QuickSetBackColor(6, row, first.GetBackColor());
      CString account;
      QuickGetText(-1, row, &account);
      QuickSetText(6, row, account);
    }
  } else {
    for (LONG row = 0; row < GetNumberRows(); ++row) {
      const NoticeRowRecord* pRecord = RowRecord(row);
      if (pRecord == nullptr || !IsRefused(pRecord->nKind)) continue;
      UnJoinCells(4, row);
      JoinCells(4, row, 5, row);
    }
    m_nKejaWidth = GetColWidth(6);
    m_bKeja = 0;
    SetNumberCols(6, FALSE);
  }
}

void CTradeNotifyListViewGrid::DeleteAllRows() {
  for (LONG row = 0; row < GetNumberRows(); ++row) FreeRecord(row);
  SetNumberRows(0);
  RedrawAll();
}

void CTradeNotifyListViewGrid::DeleteSelectedRows() {
  const std::vector<LONG> rows = SelectedRows();
  SetSelection(0);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    FreeRecord(*it);
    DeleteRow(*it);
  }
  SetSelection(1);
  RedrawAll();
}

void CTradeNotifyListViewGrid::OnDestroy() {
  for (LONG row = 0; row < GetNumberRows(); ++row) FreeRecord(row);
  CProfile ini(NoticeListIniPath(), "ColumnInfo2");
  for (int c = 0; c < GetNumberCols(); ++c) ini.WriteProfileInt(WidthKey(c), GetColWidth(c));
  if (!m_bKeja) ini.WriteProfileInt(WidthKey(6), m_nKejaWidth);
  CBaseGridCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Window

struct CTradeNotifyListViewWnd::Controls {
  CTivCaption caption;
  CPublicCustomButton close;
  CPublicCustomButton deleteAll;
  CPublicCustomButton deleteSel;
  CButton topMost;
  CXTRollOverButton settings;
};

CTradeNotifyListViewWnd* CTradeNotifyListViewWnd::s_pWnd = nullptr;

BEGIN_MESSAGE_MAP(CTradeNotifyListViewWnd, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_COMMAND(kSendExcelID, &CTradeNotifyListViewWnd::OnSendExcel)
  ON_BN_CLICKED(kTopMostID, &CTradeNotifyListViewWnd::OnAlwayUpStyle)
  ON_BN_CLICKED(kDeleteAllID, &CTradeNotifyListViewWnd::OnDelAllItem)
  ON_BN_CLICKED(kDeleteSelID, &CTradeNotifyListViewWnd::OnDelSelItem)
  ON_BN_CLICKED(kSettingsID, &CTradeNotifyListViewWnd::OnJumunSetting)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CTradeNotifyListViewWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CTradeNotifyListViewWnd::OnBroadCastChangeColor)
  ON_MESSAGE(kMsgKeepInFront, &CTradeNotifyListViewWnd::OnKeepInFront)
END_MESSAGE_MAP()

CTradeNotifyListViewWnd::CTradeNotifyListViewWnd() : m_pControls(new Controls) {}

CTradeNotifyListViewWnd::~CTradeNotifyListViewWnd() {
  if (s_pWnd == this) s_pWnd = nullptr;
  delete m_pGrid;
  delete m_pControls;
}

int CTradeNotifyListViewWnd::Create(CWnd** ppSelf, CWnd* pParent) {
  m_ppSelf = ppSelf;
  if (pParent == nullptr) pParent = AfxGetMainWnd();
  return CDialog::Create(IDD, pParent);
}

void CTradeNotifyListViewWnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDCANCEL, m_pControls->close);
  DDX_Control(pDX, kDeleteAllID, m_pControls->deleteAll);
  DDX_Control(pDX, kDeleteSelID, m_pControls->deleteSel);
  DDX_Control(pDX, kTopMostID, m_pControls->topMost);
  DDX_Control(pDX, kSettingsID, m_pControls->settings);
  DDX_Check(pDX, kTopMostID, m_bTopMost);
}

int CTradeNotifyListViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  SendTivPopupWnd(1);
  LoadSelfProperty();
  if (g_hOrderHook == nullptr)
    g_hOrderHook = ::SetWindowsHookEx(WH_CALLWNDPROC, ZOrderHook, nullptr, ::GetCurrentThreadId());
  WindowStyleChange();
  return 0;
}

BOOL CTradeNotifyListViewWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pControls->caption.Install(this, CAPTION_TYPE_DIALOG);
  const int nMode = IsKejaItemShowMode();
  CRect client;
  GetClientRect(&client);
  if (CWnd* pHolder = GetDlgItem(kGridID)) pHolder->DestroyWindow();
  m_pGrid = new CTradeNotifyListViewGrid(0);
  m_pGrid->Create(this, CRect(3, 5, client.Width() - 3, 161), kGridID);
  const int right = client.Width() - 3;
  m_pControls->close.SetWindowPos(nullptr, right - 38, 164, 38, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pControls->deleteSel.SetWindowPos(nullptr, right - 125, 164, 86, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pControls->deleteAll.SetWindowPos(nullptr, right - 196, 164, 70, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pControls->topMost.SetWindowPos(nullptr, 3, 164, 167, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pControls->settings.SetWindowPos(nullptr, 170, 164, 24, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(nullptr, 0, 0, client.Width() + 2, 214, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pControls->settings.SetBitmaps(kSettingsBitmap, 24, 24, RGB(51, 255, 0), 3);
  m_pControls->settings.SetDesignArea(3);
  ChangeKejaMode(nMode);
  WindowForceMove();
  UpdateData(FALSE);
  return TRUE;
}

void CTradeNotifyListViewWnd::OnDestroy() {
  if (g_hOrderHook != nullptr) ::UnhookWindowsHookEx(g_hOrderHook);
  g_hOrderHook = nullptr;
  g_bKeepPosted = false;
  StopHideTimer();
  SendTivPopupWnd(0);
  SaveSelfProperty();
  m_pControls->caption.UnInstall();
  CDialog::OnDestroy();
}

void CTradeNotifyListViewWnd::PostNcDestroy() {
  if (m_ppSelf != nullptr && *m_ppSelf == this) *m_ppSelf = nullptr;
  if (s_pWnd == this) s_pWnd = nullptr;
  delete this;
}

void CTradeNotifyListViewWnd::LoadSelfProperty() { m_bTopMost = OrderInfo().GetProfileIntA("ViewWndTopMost", 1); }

void CTradeNotifyListViewWnd::SaveSelfProperty() { OrderInfo().WriteProfileInt("ViewWndTopMost", m_bTopMost); }

int CTradeNotifyListViewWnd::IsKejaItemShowMode() { return ReadNoticeListSettings().nKejaInfo == 1 ? 1 : 0; }

int CTradeNotifyListViewWnd::GetWindowRunPos() { return ReadNoticeListSettings().nRunPos; }

int CTradeNotifyListViewWnd::GetWindowDelayTime() { return std::max(0, ReadNoticeListSettings().nDelaySeconds); }

void CTradeNotifyListViewWnd::WindowStyleChange() {
  // Never above other programs' windows: the choice keeps it in front of the terminal's own.
  if (GetExStyle() & WS_EX_TOPMOST)
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (m_bTopMost) KeepInFront();
}

void CTradeNotifyListViewWnd::KeepInFront() {
  // Right in front of the foremost top-level window of the thread that is not a dialog
  // (a screen's frame, the main window), behind the dialogs and message boxes before it.
  const DWORD nThread = ::GetCurrentThreadId();
  HWND hBehind = nullptr;  // the last dialog in front of that window
  HWND hFirst = ::GetWindow(m_hWnd, GW_HWNDFIRST);
  for (HWND h = hFirst; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h == m_hWnd || !::IsWindowVisible(h) || ::GetWindowThreadProcessId(h, nullptr) != nThread) continue;
    if ((::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) continue;
    if (!IsDialogWindow(h)) break;
    hBehind = h;
  }
  const HWND hAfter = hBehind != nullptr ? hBehind : HWND_TOP;
  if (hAfter == HWND_TOP ? ::GetWindow(m_hWnd, GW_HWNDPREV) == nullptr : ::GetWindow(m_hWnd, GW_HWNDPREV) == hAfter)
    return;
  ::SetWindowPos(m_hWnd, hAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CTradeNotifyListViewWnd::OnKeepInFront(WPARAM, LPARAM) {
  g_bKeepPosted = false;
  if (m_bTopMost && IsWindowVisible()) KeepInFront();
  return 0;
}

int CTradeNotifyListViewWnd::SendTivPopupWnd(int nRegister) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr || pMain == this) return 0;
  int nValue = nRegister != 0 ? 1 : 0;
  MAINFRAME_REQUEST request{kRequestPopupWindow, m_hWnd, &nValue};
  return static_cast<int>(pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
}

void CTradeNotifyListViewWnd::StopHideTimer() {
  if (m_nHideTimer != 0 && ::IsWindow(m_hWnd)) KillTimer(m_nHideTimer);
  m_nHideTimer = 0;
}

void CTradeNotifyListViewWnd::ArmHideTimer() {
  const int nDelay = GetWindowDelayTime() * 1000;
  if (nDelay > 0 && !m_bModalBusy) m_nHideTimer = SetTimer(kHideTimer, static_cast<UINT>(nDelay), nullptr);
}

void CTradeNotifyListViewWnd::Run(void* pItem, void* /*pHead*/) {
  RunWith(pItem, ReadNoticeListSettings());  // one look at the file per row
}

void CTradeNotifyListViewWnd::RunWith(void* pItem, const NoticeListSettings& settings) {
  StopHideTimer();
  m_bShownByNotice = 0;
  if (pItem != nullptr) {
    if (m_pGrid != nullptr) m_pGrid->AddNotice(*static_cast<const TRADE_NOTIFY_ITEM*>(pItem));
    const int nDelay = std::max(0, settings.nDelaySeconds) * 1000;
    if (nDelay > 0 && !m_bModalBusy) m_nHideTimer = SetTimer(kHideTimer, static_cast<UINT>(nDelay), nullptr);
    m_bShownByNotice = 1;
  }
  ChangeKejaMode(settings.nKejaInfo == 1 ? 1 : 0);
  if (!IsWindowVisible()) {
    WindowForceMove();
    ShowWindow(SW_SHOWNOACTIVATE);
  } else if (IsIconic()) {
    ShowWindow(SW_SHOWNOACTIVATE);  // a shown window in its place already needs nothing
  }
  if (m_bTopMost) KeepInFront();
  UpdateButtons();
}

void CTradeNotifyListViewWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kHideTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  StopHideTimer();
  OnCancel();
}

void CTradeNotifyListViewWnd::OnCancel() {
  m_bShownByNotice = 0;
  ShowWindow(SW_HIDE);
}

void CTradeNotifyListViewWnd::ModifyTradeNotifyViewWndOption() {
  if (s_pWnd == nullptr || !::IsWindow(s_pWnd->m_hWnd) || !s_pWnd->IsWindowVisible()) return;
  s_pWnd->ChangeKejaMode(s_pWnd->IsKejaItemShowMode());
}

void CTradeNotifyListViewWnd::ChangeKejaMode(int nMode) {
  nMode = nMode == 1 ? 1 : 0;
  if (nMode == m_nKejaMode) return;
  m_nKejaMode = nMode;
  const int a = nMode == 1 ? kKejaDelta : -kKejaDelta;
  CRect rc;
  GetWindowRect(&rc);
  SetWindowPos(nullptr, 0, 0, rc.Width() + a, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  auto widen = [this, a](CWnd& w, bool bMove) {
    if (!::IsWindow(w.GetSafeHwnd())) return;
    CRect r;
    w.GetWindowRect(&r);
    ScreenToClient(&r);
    if (bMove)
      w.SetWindowPos(nullptr, r.left + a, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
      w.SetWindowPos(nullptr, 0, 0, r.Width() + a, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  if (m_pGrid != nullptr) widen(*m_pGrid, false);
  widen(m_pControls->deleteAll, true);
  widen(m_pControls->deleteSel, true);
  widen(m_pControls->close, true);
  if (m_pGrid == nullptr || !::IsWindow(m_pGrid->GetSafeHwnd())) return;
  m_pGrid->EnableUpdate(FALSE);
  m_pGrid->SetKejaColumn(nMode);
  m_pGrid->EnableUpdate(TRUE);
  m_pGrid->AdjustComponentSizes();
  m_pGrid->RedrawAll();
}

int CTradeNotifyListViewWnd::IsScreenValidZone(POINT pt) {
  CPtrArray rects;
  GetAllMonitorRect(&rects);
  int nZone = -1;
  for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
    const RECT* r = static_cast<const RECT*>(rects[i]);
    if (nZone == -1 && r->left <= pt.x && pt.x <= r->right) {
      nZone = 0;
      if (pt.x >= r->right - 15) nZone |= 1;
      if (pt.y >= r->bottom - 15) nZone |= 2;
    }
  }
  for (INT_PTR i = 0; i < rects.GetSize(); ++i) delete static_cast<RECT*>(rects[i]);
  return nZone;
}

void CTradeNotifyListViewWnd::WindowForceMove() {
  const int nPos = GetWindowRunPos();
  if (nPos == m_nLastPos) return;
  m_nLastPos = nPos;
  CRect w;
  GetWindowRect(&w);
  CRect m(0, 0, 0, 0);
  if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain != this && ::IsWindow(pMain->GetSafeHwnd())) {
    pMain->GetClientRect(&m);
    pMain->ClientToScreen(&m);
  }
  const int cx = w.Width(), cy = w.Height();
  CPoint at(m.CenterPoint().x - cx / 2, m.CenterPoint().y - cy / 2);
  bool bEdgeRule = true;
  switch (nPos) {
    case 0: at = CPoint(m.left, m.top); break;
    case 1: at = CPoint(m.left, m.bottom - cy); break;
    case 2: at = CPoint(m.right - cx, m.top); break;
    case 3: at = CPoint(m.right - cx, m.bottom - cy); break;
    case 5: {
      CPoint cursor;
      ::GetCursorPos(&cursor);
      const int nZone = IsScreenValidZone(cursor);
      if (nZone == -1) {
        bEdgeRule = false;
        break;
      }
      at = cursor;
      if (nZone & 1) at.x = cursor.x - cx;
      if (nZone & 2) at.y = cursor.y - cy;
      break;
    }
    default: bEdgeRule = false; break;
  }
  if (bEdgeRule) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfo(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info) &&
        (info.dwFlags & MONITORINFOF_PRIMARY) == 0) {
      if (at.y + cy == info.rcWork.bottom) at.y += 1;
      if (at.x == 0) at.x += 1;
    }
  }
  MoveWindow(at.x, at.y, cx, cy, TRUE);
}

void CTradeNotifyListViewWnd::UpdateButtons() {
  if (m_pGrid == nullptr || !::IsWindow(m_pGrid->GetSafeHwnd())) return;
  m_pControls->deleteAll.EnableWindow(m_pGrid->GetNumberRows() > 0);
  m_pControls->deleteSel.EnableWindow(!m_pGrid->SelectedRows().empty());
}

LRESULT CTradeNotifyListViewWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateButtons();
  return 0;
}

void CTradeNotifyListViewWnd::OnDelAllItem() {
  if (m_pGrid == nullptr) return;
  if (m_pGrid->GetNumberRows() > 1) {
    StopHideTimer();
    m_bModalBusy = 1;
    const int nAnswer = ScreenMsgBox(4, kTextDeleteAll, this, MB_OKCANCEL | MB_ICONQUESTION);
    m_bModalBusy = 0;
    if (m_bShownByNotice) ArmHideTimer();
    if (nAnswer != IDOK) return;
  }
  m_pGrid->DeleteAllRows();
  UpdateButtons();
}

void CTradeNotifyListViewWnd::OnDelSelItem() {
  if (m_pGrid == nullptr) return;
  m_pGrid->DeleteSelectedRows();
  UpdateButtons();
}

void CTradeNotifyListViewWnd::OnJumunSetting() {
  StopHideTimer();
  m_bModalBusy = 1;
  if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain != this)
    pMain->SendMessage(WM_TIV_OPEN_ORDER_SETUP, 0, reinterpret_cast<LPARAM>(m_hWnd));
  m_bModalBusy = 0;
  if (!::IsWindow(m_hWnd)) return;
  ChangeKejaMode(IsKejaItemShowMode());
  if (m_bShownByNotice) ArmHideTimer();
}

void CTradeNotifyListViewWnd::OnAlwayUpStyle() {
  m_bTopMost = m_pControls->topMost.GetCheck() == BST_CHECKED ? 1 : 0;
  WindowStyleChange();
}

void CTradeNotifyListViewWnd::OnSendExcel() {
  if (m_pGrid != nullptr) m_pGrid->SendExcelData();
}

HBRUSH CTradeNotifyListViewWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC) {
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    pDC->SetBkColor(data.clrScreenBack);
    if (data.hbrScreenBack != nullptr) return data.hbrScreenBack;
  }
  return hbr;
}

LRESULT CTradeNotifyListViewWnd::OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam) {
  Invalidate();
  SendMessageToDescendants(WM_TIV_SKIN_CHANGED, wParam, lParam, FALSE);
  return 1;
}
