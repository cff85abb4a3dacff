// The result grid's commands: the pop-up menu, row clicks and arrow keys, the links to the
// quote, chart and order screens, watch-list edits of the group the rows came from, and
// the auto-rotation that steps through the rows for the linked screens.
#include <cstring>

#include "../screeninit.h"
#include "basekit/convert.h"
#include "basekit/mainwnd.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "boardviews/resultgrid.h"
#include "dock.h"
#include "platform/mmsystem.h"
#include "symbolpick/symboldialog.h"
#include "symbolpick/watchlist.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT_PTR kTimerRotate = 1300;
constexpr UINT_PTR kTimerLink = 1400;
constexpr UINT kLinkDelayMs = 500;
constexpr UINT kQuoteLinkKey = 9003;
constexpr UINT kChartLinkKey = 9004;
constexpr UINT kFuturesOrderKey = 7;
constexpr UINT kOptionsOrderKey = 11;

// The record's default image: blanks and zeros where the screens expect them.
void InitLinkRecord(TIV_DRAG_RECORD& record, CODE_TABLE* pCode, int contents, bool exchange) {
  std::memset(&record, 0, sizeof record);
  record.nKind = 2;
  record.nContents = contents;
  std::memset(record.szExchange, ' ', sizeof record.szExchange);
  if (exchange) std::memcpy(record.szExchange, pCode->szExchangeId, sizeof record.szExchange);
  std::memcpy(record.szCode, pCode->szCode, sizeof record.szCode);
  record.nValue50 = '2';
  std::memset(record.szSpaces, ' ', sizeof record.szSpaces);
  std::memset(record.szZeros, '0', sizeof record.szZeros);
  record.pCodeTable = pCode;
}

// Only an existing regular file named *.wav is handed to the sound player.
bool IsWaveFile(const CString& path) {
  if (path.GetLength() < 5 || path.Right(4).CompareNoCase(".wav") != 0) return false;
  const DWORD attributes = ::GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// ---- Notices --------------------------------------------------------------------------

void CResultBaseGrid::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pNotifyWnd != nullptr && m_pNotifyWnd->GetSafeHwnd() != nullptr) {
    if (message == WM_COMMAND) m_pNotifyWnd->SendMessage(WM_BOARD_ROTATE_STOP, wParam, lParam);
    else m_pNotifyWnd->SendMessage(message, wParam, lParam);
    return;
  }
  CWnd* parent = GetParent();
  CWnd* grand = parent != nullptr ? parent->GetParent() : nullptr;
  if (grand != nullptr && grand->GetSafeHwnd() != nullptr) grand->SendMessage(message, wParam, lParam);
}

void CResultBaseGrid::SendStopNotice() { Notify(WM_COMMAND, ID_RESULT_STOP_ROTATE, 0); }

LRESULT CResultBaseGrid::OnForwardNotice(WPARAM, LPARAM) {
  Notify(WM_TIV_PROGRESS_CANCEL, 0, 0);
  return 0;
}

CWnd* CResultBaseGrid::OwnerScreen() {
  CWnd* main = GetLiveMainWnd();
  if (main == nullptr) return nullptr;
  auto* screen = reinterpret_cast<CWnd*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
  return screen != nullptr && screen->GetSafeHwnd() != nullptr ? screen : nullptr;
}

void CResultBaseGrid::ShowStatusText(const CString& text) {
  if (CWnd* screen = OwnerScreen()) static_cast<CScreenBase*>(screen)->SetStatusBarText(text);
}

// ---- Commands -------------------------------------------------------------------------

BOOL CResultBaseGrid::OnGridCommand(UINT id) {
  switch (id) {
    case ID_RESULT_ITEM_SETTING: {
      CWnd* target = m_pNotifyWnd;
      if (target == nullptr && GetParent() != nullptr) target = GetParent()->GetParent();
      if (target != nullptr && target->GetSafeHwnd() != nullptr) target->SendMessage(WM_COMMAND, ID_RESULT_HOST_ITEM_DIALOG, 0);
      return TRUE;
    }
    case ID_RESULT_ROTATE_SETTING:
      if (RunRotateDialog()) SetRotateSetting(CTotalRotateSettingDlg::LoadRotateSetting(0));
      return TRUE;
    case ID_RESULT_ORDER_BUY:
    case ID_RESULT_NEW_ORDER: OpenOrderLink(TRUE); return TRUE;
    case ID_RESULT_ORDER_SELL: OpenOrderLink(FALSE); return TRUE;
    case ID_RESULT_ADD_ITEM: OnAddGroupItem(); return TRUE;
    case ID_RESULT_QUOTE_SCREEN: OnOpenQuoteScreen(); return TRUE;
    case ID_RESULT_CHART_SCREEN: OnOpenChartScreen(); return TRUE;
    case ID_RESULT_EDIT_GROUP: OnEditGroup(); return TRUE;
    case ID_RESULT_DELETE_ITEM: OnDeleteGroupItem(); return TRUE;
    case TIV_ID_GRID_SEND_EXCEL:
      if (m_nReqFirst <= 0 && m_nReqEnd >= GetNumberRows()) OnSendExcel();
      else RequestVisibleQuotes(2);
      return TRUE;
    default: return FALSE;
  }
}

UINT CResultBaseGrid::TrackResultMenu(CMenu* popup, POINT screen) {
  CWnd* owner = GetParent() != nullptr ? GetParent() : this;
  return static_cast<UINT>(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, owner));
}

void CResultBaseGrid::OnRClicked(int, LONG, int updn, RECT*, POINT*, int) {
  if (!updn) return;
  ShowStatusText("");
  if (m_pMenu != nullptr) {
    m_pMenu->DestroyMenu();
    delete m_pMenu;
    m_pMenu = nullptr;
  }
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(IDR_RESULT_GRID_MENU), RT_MENU);
  if (module == nullptr) return;
  auto* menu = new CMenu;
  if (!menu->Attach(::LoadMenu(module, MAKEINTRESOURCE(IDR_RESULT_GRID_MENU)))) {
    delete menu;
    return;
  }
  m_pMenu = menu;
  CMenu* popup = menu->GetSubMenu(0);
  if (popup == nullptr) return;
  for (UINT id : {ID_RESULT_DELETE_ITEM, ID_RESULT_EDIT_GROUP, ID_RESULT_NEW_ORDER, ID_RESULT_CHART_SCREEN,
                  ID_RESULT_QUOTE_SCREEN})
    popup->DeleteMenu(id, MF_BYCOMMAND);
  if (GetNumberRows() == 0) popup->EnableMenuItem(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND | MF_GRAYED);
  POINT cursor{0, 0};
  ::GetCursorPos(&cursor);
  const UINT id = TrackResultMenu(popup, cursor);
  if (id >= 40000 && id <= 40020) {
    if (CWnd* main = GetLiveMainWnd())
      main->SendMessage(WM_TIV_FORWARD_COMMAND_TO_SCREEN, id, reinterpret_cast<LPARAM>(this));
  } else if (id != 0) {
    SendMessage(WM_COMMAND, id, 0);
  }
  Invalidate();
  UpdateWindow();
}

void CResultBaseGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (!updn && row >= 0) {
    RESULT_ROW_INFO* info = RowInfo(row);
    if (info == nullptr || info->pCode == nullptr) return;  // a row without a symbol does nothing more
    if (CWnd* screen = OwnerScreen())
      screen->SendMessage(WM_TIV_SYMBOL_CLICKED, reinterpret_cast<WPARAM>(info->pCode), 0);
  }
  if (m_bRotating) SendStopNotice();
}

BOOL CResultBaseGrid::PreTranslateMessage(MSG* msg) {
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && (msg->wParam == VK_UP || msg->wParam == VK_DOWN)) {
    if (msg->message == WM_KEYUP) {
      if (m_bRotating) SendStopNotice();
      if (msg->wParam == VK_UP) StepPrevRow();
      else StepNextRow();
    }
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

// ---- Stepping and the link notice ------------------------------------------------------

// The first selected row, or kNoSelection.
constexpr LONG kNoSelection = -2;

static LONG FirstSelectedRow(CUGCtrl& grid) {
  int col = 0;
  LONG row = -1;
  return grid.EnumFirstSelected(&col, &row) == UG_SUCCESS ? row : kNoSelection;
}

void CResultBaseGrid::StepPrevRow() {
  const LONG rows = GetNumberRows();
  if (rows == 0) return;
  const LONG current = FirstSelectedRow(*this);
  LONG row = 0;
  if (current != kNoSelection) row = current <= 0 ? rows - 1 : current - 1;
  AfterStep(row);
}

void CResultBaseGrid::StepNextRow() {
  const LONG rows = GetNumberRows();
  if (rows == 0) return;
  const LONG current = FirstSelectedRow(*this);
  LONG row = 0;
  if (current != kNoSelection) row = current + 1 >= rows ? 0 : current + 1;
  AfterStep(row);
}

void CResultBaseGrid::AfterStep(LONG row) {
  SetFocus();
  GotoRow(row);
  m_nLinkRow = row;
  KillTimer(kTimerLink);
  SetTimer(kTimerLink, kLinkDelayMs, nullptr);
}

void CResultBaseGrid::SendLinkNotice() {
  RESULT_ROW_INFO* info = RowInfo(m_nLinkRow);
  if (info == nullptr || info->pCode == nullptr) {
    StepNextRow();
    return;
  }
  TIV_CLICK_LINK link = MakeClickLink(OwnerScreen(), info->pCode);
  if (CWnd* main = GetLiveMainWnd()) main->SendMessage(WM_TIV_START_SYMBOL_LINK, 0, reinterpret_cast<LPARAM>(&link));
}

// ---- Auto-rotation --------------------------------------------------------------------

void CResultBaseGrid::StartAutoRotate() {
  if (GetNumberRows() == 0) {
    SendStopNotice();
    return;
  }
  const LONG current = GetCurrentRow();
  m_nRotateStart = current >= 0 && current < GetNumberRows() ? current : GetNumberRows() - 1;
  SetTimer(kTimerRotate, static_cast<UINT>(m_rotate.Time) * 1000, nullptr);
  StepNextRow();
}

void CResultBaseGrid::StopAutoRotate() { KillTimer(kTimerRotate); }

void CResultBaseGrid::OnAutoRotateLoop() {
  if (GetCurrentRow() == m_nRotateStart) {
    if (m_rotate.Type == 1) {
      SendStopNotice();
      return;
    }
    if (m_rotate.Type == 2) PlayRotateSound(m_rotate.Path);
  }
  SetTimer(kTimerRotate, static_cast<UINT>(m_rotate.Time) * 1000, nullptr);
}

void CResultBaseGrid::PlayRotateSound(const CString& path) {
  if (IsWaveFile(path)) ::PlaySound(path, nullptr, SND_ASYNC | SND_FILENAME);
}

BOOL CResultBaseGrid::RunRotateDialog() {
  CTotalRotateSettingDlg dlg(0, this);
  return dlg.DoModal() == IDOK;
}

// ---- Screen links ---------------------------------------------------------------------

void CResultBaseGrid::OpenLinkedScreen(UINT item) {
  CODE_TABLE* pCode = GetCurrentCodeTable();
  if (pCode == nullptr) return;
  TIV_DRAG_RECORD record;
  InitLinkRecord(record, pCode, 1, true);
  boardviews::SCREEN_INIT_REQUEST request{boardviews::kScreenInitLink, &record};
  OpenScreenWindow(0u, item, &request, nullptr);
  ::operator delete(record.pOwned);
}

void CResultBaseGrid::OnOpenQuoteScreen() { OpenLinkedScreen(kQuoteLinkKey); }
void CResultBaseGrid::OnOpenChartScreen() { OpenLinkedScreen(kChartLinkKey); }

void CResultBaseGrid::OpenOrderLink(BOOL buy) {
  const LONG row = GetCurrentRow();
  if (row < 0 || row >= GetNumberRows()) return;
  CODE_TABLE* pCode = GetCurrentCodeTable();
  if (pCode == nullptr) return;
  TIV_DRAG_RECORD record;
  boardviews::SCREEN_INIT_REQUEST request{boardviews::kScreenInitLink, &record};
  if (m_bFixedItem || m_pNotifyWnd != nullptr) {
    InitLinkRecord(record, pCode, 1, false);
    record.nValue50 = buy ? '2' : '1';
    UINT key = 0;
    if (std::strchr("1289L", pCode->cInstKind) != nullptr && pCode->cInstKind != '\0') key = kFuturesOrderKey;
    else if (std::strchr("46S", pCode->cInstKind) != nullptr && pCode->cInstKind != '\0') key = kOptionsOrderKey;
    if (key != 0)
      OpenScreenWindow(static_cast<UINT>(CScreenBase::GetScreenID("ID_SCREEN_INTEREST_VIEWER")), key, &request, nullptr);
  } else {
    InitLinkRecord(record, pCode, 3, true);
    record.nValue50 = buy ? '2' : '1';
    if (CWnd* screen = OwnerScreen()) screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&request), 0);
  }
  ::operator delete(record.pOwned);
}

// ---- Watch-list edits -----------------------------------------------------------------

BOOL CResultBaseGrid::CollectGroup(const CString& code, BOOL forAdd, CPtrArray& codes) {
  for (LONG r = 0; r < GetNumberRows(); ++r) {
    RESULT_ROW_INFO* info = RowInfo(r);
    if (info == nullptr) continue;
    if (!code.IsEmpty() && info->pCode != nullptr &&
        code.CompareNoCase(FieldText(info->pCode->szCode, sizeof info->pCode->szCode, FieldTrim::TrailingSpaces).Trim()) == 0) {
      if (forAdd) {
        codes.RemoveAll();
        return FALSE;
      }
      continue;
    }
    codes.Add(info->pCode);
  }
  return TRUE;
}

BOOL CResultBaseGrid::SaveGroup(CPtrArray& codes) {
  CPtrArray rows;
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
    auto* pCode = static_cast<CODE_TABLE*>(codes[i]);
    rows.Add(pCode != nullptr ? new INTEREST_ITEM{0, 0, pCode} : nullptr);
  }
  const int saved = CInterestCodeMan::ModifyGroup(m_strGroup, &rows, 1);
  CInterestCodeMan::DeleteItems(&rows);
  if (!saved) {
    // The group stays as stored; no screen is told of a change.
    CString format, text;
    format.LoadString(IDS_RESULT_GROUP_NOT_SAVED);
    text.Format(format, static_cast<LPCSTR>(m_strGroup));
    ScreenMsgBox(0, 0, this, MB_ICONSTOP | MB_TOPMOST, text);
    return FALSE;
  }
  CPtrArray changes;
  changes.Add(symbolpick::NewWatchListChange(1, m_strGroup));
  symbolpick::BroadcastWatchListChanges(changes, 1);
  return TRUE;
}

CODE_TABLE* CResultBaseGrid::ChooseSymbol() {
  CJongMokSelectDlg dlg(this, 0, POINT{-1, -1});
  return dlg.DoModal() == IDOK ? dlg.GetSelectedCodeTable() : nullptr;
}

void CResultBaseGrid::RunGroupManager() {
  CInterestManager dlg(this, m_strGroup, 0);
  dlg.DoModal();
}

void CResultBaseGrid::OnAddGroupItem() {
  if (m_strGroup.IsEmpty()) return;
  CODE_TABLE* chosen = ChooseSymbol();
  if (chosen == nullptr) return;
  CPtrArray codes;
  if (!CollectGroup(FieldText(chosen->szCode, sizeof chosen->szCode, FieldTrim::TrailingSpaces).Trim(), TRUE, codes)) {
    CString text;
    text.LoadString(IDS_RESULT_DUPLICATE_ITEM);
    ShowStatusText(text);
    return;
  }
  codes.Add(chosen);
  SaveGroup(codes);
}

void CResultBaseGrid::OnDeleteGroupItem() {
  const LONG current = GetCurrentRow();
  if (current < 0 || current >= GetNumberRows()) return;
  if (!m_strGroup.IsEmpty()) {
    RESULT_ROW_INFO* info = RowInfo(current);
    CString code;
    if (info != nullptr && info->pCode != nullptr)
      code = FieldText(info->pCode->szCode, sizeof info->pCode->szCode, FieldTrim::TrailingSpaces).Trim();
    CPtrArray codes;
    CollectGroup(code, FALSE, codes);
    SaveGroup(codes);
    return;
  }
  // Without a group the selected rows leave the grid, last first so the others keep their places.
  CDWordArray rows;
  int col = 0;
  LONG row = -1;
  for (int ok = EnumFirstSelected(&col, &row); ok == UG_SUCCESS; ok = EnumNextSelected(&col, &row)) {
    bool known = false;
    for (INT_PTR i = 0; i < rows.GetSize() && !known; ++i) known = static_cast<LONG>(rows[i]) == row;
    if (!known && row >= 0 && row < GetNumberRows()) rows.Add(static_cast<DWORD>(row));
  }
  if (rows.GetSize() == 0) rows.Add(static_cast<DWORD>(current));
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    for (INT_PTR j = i + 1; j < rows.GetSize(); ++j)
      if (rows[j] > rows[i]) {
        const DWORD t = rows[i];
        rows[i] = rows[j];
        rows[j] = t;
      }
  RegisterRealTime(FALSE);
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    const LONG r = static_cast<LONG>(rows[i]);
    if (r >= GetNumberRows()) continue;
    delete RowInfo(r);
    CUGCell cell;
    if (GetCell(0, r, &cell) == UG_SUCCESS) {
      cell.SetParam(0);
      SetCell(0, r, &cell);
    }
    DeleteRow(r);
  }
  for (LONG r = 0; r < GetNumberRows(); ++r) SetRowBorders(r);
  RenewNameTitle();
  RebuildSheetTabs();
  RedrawAll();
  RequestVisibleQuotes(0);
}

void CResultBaseGrid::OnEditGroup() { RunGroupManager(); }
