// The error-log pane.
#include "panes/errorlogpane.h"

#include <algorithm>
#include <cstring>

#include "app/end_to_end_watch.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "properties/scriptitems.h"
#include "toolkitpro/xtppropexchange.h"
#include "view/scripteditorview.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

// Keeps script messages in a fixed array and mirrors them as rows of a report list, where the row
// number doubles as the index into the array. AddError fills both, dropping the oldest entry once
// the array is full, while RenameStrategy and ClearErrors change the two together. A double click
// passes its row to GoToError, which finds the strategy's open view by the name stored in the
// record and moves there. When a watched run is active, each new message also starts a timer that
// reports where its row was painted.
constexpr UINT kToolBar = 159;
constexpr UINT kToolBarID = 0xE800;
constexpr UINT kClear = 404;
constexpr UINT kSelectLast = 405;
constexpr UINT kComeForward = 406;
constexpr UINT kListID = 10000;
constexpr UINT kColumnTitles = 60022;
constexpr UINT_PTR kWatchTimer = 1;  // end-to-end runs: the newest error once painted
constexpr UINT kWatchDelayMs = 300;

// Zero bytes make the texts empty, but 0 would not be a clear "no position", so line and column
// become -1. GoToError refuses lines below 1.
void EmptyRecord(SCRIPT_MESSAGE_RECORD& record) {
  std::memset(&record, 0, sizeof record);
  record.nLine = -1;
  record.nColumn = -1;
}

// The length search stops at the field's size, so a field filled to its last byte without a
// terminator is not read past its end.
CString Field(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

}  // namespace

BEGIN_MESSAGE_MAP(CErrorLogPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(NM_DBLCLK, kListID, &CErrorLogPane::OnDoubleClick)
  ON_WM_TIMER()
  ON_COMMAND(kClear, &CErrorLogPane::OnClear)
  ON_COMMAND(kSelectLast, &CErrorLogPane::OnSelectLast)
  ON_COMMAND(kComeForward, &CErrorLogPane::OnComeForward)
END_MESSAGE_MAP()

CErrorLogPane::CErrorLogPane() {
  for (auto& record : m_errors) EmptyRecord(record);
}

CErrorLogPane::~CErrorLogPane() = default;

BOOL CErrorLogPane::Create(CWnd* pParent, UINT nID) {
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  // A toolbar that cannot be created does not fail the pane; only the host window and the list are
  // required. The two check marks are set from the flags so that buttons and behaviour agree from
  // the start.
  if (panehost::CreateToolBar(m_wndToolBar, *this, panehost::kPlainBarStyle, kToolBarID, kToolBar)) {
    m_wndToolBar.GetToolBarCtrl().CheckButton(kSelectLast, m_bSelectLast);
    m_wndToolBar.GetToolBarCtrl().CheckButton(kComeForward, m_bComeForward);
  }
  if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                        CRect(0, 0, 0, 0), this, kListID))
    return FALSE;
  m_wndList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  if (pParent != nullptr && pParent->GetFont() != nullptr) m_wndList.SetFont(pParent->GetFont());
  const CString titles = StudioString(kColumnTitles);
  for (int i = 0; i < 3; ++i) m_wndList.InsertColumn(i, StudioField(titles, i), LVCFMT_LEFT, 100);
  return TRUE;
}

// m_nLast is the index of the newest record, -1 when there is none. The record is copied, so the
// caller's one need not live on, and it is stored even while the list window does not exist.
void CErrorLogPane::AddError(const SCRIPT_MESSAGE_RECORD& record) {
  const bool listed = m_wndList.GetSafeHwnd() != nullptr;
  // With 100 records m_nLast goes from 99 to 100 and is set back to 99; records 1 to 99 move to 0
  // to 98 and row 0 is deleted, which frees slot 99 for the new one. Array and list must shift
  // together, or a double click would lead to another message's line.
  if (++m_nLast >= kMaxErrors) {
    m_nLast = kMaxErrors - 1;
    std::move(m_errors.begin() + 1, m_errors.end(), m_errors.begin());
    if (listed) m_wndList.DeleteItem(0);
  }
  SCRIPT_MESSAGE_RECORD& stored = m_errors[static_cast<size_t>(m_nLast)];
  stored = record;
  // The copied arrays may arrive without a terminator, so the last byte of each is forced to zero.
  stored.szName[sizeof stored.szName - 1] = '\0';
  stored.szText[sizeof stored.szText - 1] = '\0';
  stored.cEnd = '\0';
  if (Watching()) {
    WatchLine("error-logged " + std::string(Field(stored.szName, sizeof stored.szName).GetString()) + " " +
              std::to_string(stored.nLine) + " " + std::to_string(stored.nKind) + " " +
              Field(stored.szText, sizeof stored.szText).GetString());
    // Setting a timer that is already running restarts it, so errors that follow each other within
    // 300 ms give one report, for the newest.
    if (GetSafeHwnd() != nullptr) SetTimer(kWatchTimer, kWatchDelayMs, nullptr);
  }
  if (!listed) return;
  const int line = m_wndList.InsertItem(m_nLast, Field(stored.szName, sizeof stored.szName));
  if (line < 0) return;
  CString number;
  // A message without a line, such as -1 or 0, leaves the line cell blank.
  if (stored.nLine > 0) number.Format("%d", stored.nLine);
  m_wndList.SetItemText(line, 1, number);
  m_wndList.SetItemText(line, 2, Field(stored.szText, sizeof stored.szText));
  if (m_bSelectLast) {
    m_wndList.SetItemState(line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList.EnsureVisible(line, FALSE);
  }
}

void CErrorLogPane::RenameStrategy(LPCSTR lpszOldName, LPCSTR lpszNewName) {
  // An empty old name is refused because it would match each record that carries no strategy name.
  if (lpszOldName == nullptr || lpszNewName == nullptr || *lpszOldName == '\0') return;
  for (int i = 0; i <= m_nLast; ++i) {
    SCRIPT_MESSAGE_RECORD& record = m_errors[static_cast<size_t>(i)];
    if (Field(record.szName, sizeof record.szName) != lpszOldName) continue;
    // The whole field is cleared first and at most size - 1 bytes are copied, so a long new name
    // is cut and still ends in a zero.
    std::memset(record.szName, 0, sizeof record.szName);
    std::strncpy(record.szName, lpszNewName, sizeof record.szName - 1);
    if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SetItemText(i, 0, Field(record.szName, sizeof record.szName));
  }
}

void CErrorLogPane::ClearErrors() {
  if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.DeleteAllItems();
  for (auto& record : m_errors) EmptyRecord(record);
  // Back to -1, so that the next AddError writes slot 0 and row 0.
  m_nLast = -1;
}

BOOL CErrorLogPane::GoToError(int nIndex) {
  // Also catches the -1 that OnDoubleClick passes when no row is hit or selected.
  if (nIndex < 0 || nIndex > m_nLast) return FALSE;
  const SCRIPT_MESSAGE_RECORD& record = m_errors[static_cast<size_t>(nIndex)];
  if (record.nLine < 1) return FALSE;
  CMainFrame* pFrame = CMainFrame::Get();
  CAutostudioView* pView = pFrame != nullptr ? pFrame->FindStrategyView(Field(record.szName, sizeof record.szName)) : nullptr;
  if (pView == nullptr) return FALSE;
  // The child frame is activated before the view takes the focus, so the caret ends up in the
  // strategy now in front.
  if (CFrameWnd* pChild = pView->GetParentFrame()) pFrame->MDIActivate(pChild);
  // The record counts lines from 1, the view's rows from 0.
  pView->GoToLine(record.nLine - 1);
  pView->SetFocus();
  if (Watching())
    WatchLine("error-followed " + std::string(Field(record.szName, sizeof record.szName).GetString()) + " " +
              std::to_string(pView->GetEditCtrl().GetCaret().y + 1));
  return TRUE;
}

void CErrorLogPane::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kWatchTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A window timer repeats until it is killed; this one is meant to fire once for each wait.
  KillTimer(kWatchTimer);
  // The log may have been cleared while the timer was running.
  if (m_nLast < 0) return;
  CWnd* pTop = GetTopLevelParent();
  // RDW_UPDATENOW paints before the call returns, so the position and the picture taken below show
  // the new row.
  if (pTop != nullptr) pTop->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const SCRIPT_MESSAGE_RECORD& record = m_errors[static_cast<size_t>(m_nLast)];
  CRect row;
  if (m_wndList.IsWindowVisible() && m_wndList.GetItemRect(m_nLast, &row, LVIR_BOUNDS)) {
    CPoint centre = row.CenterPoint();
    m_wndList.ClientToScreen(&centre);
    WatchLine("error-row " + std::string(Field(record.szName, sizeof record.szName).GetString()) + " " +
              std::to_string(record.nLine) + " " + std::to_string(centre.x) + " " + std::to_string(centre.y));
  }
  if (pTop != nullptr)
    WatchShot(pTop->GetSafeHwnd(), record.nKind == kScriptMessageInformation ? "studio-road-verified" : "studio-road-error");
}

// The same loop loads and saves: PX_Int writes the current width when saving and replaces it when
// loading, and only then is the column changed. Without a list window, 100 stands in for the
// width.
void CErrorLogPane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) {
  if (pSection == nullptr) return;
  static const char* const keys[] = {"Col0Width", "Col1Width", "Col2Width"};
  for (int i = 0; i < 3; ++i) {
    int width = m_wndList.GetSafeHwnd() != nullptr ? m_wndList.GetColumnWidth(i) : 100;
    PX_Int(pSection, keys[i], width, 100);
    if (pSection->IsLoading() && m_wndList.GetSafeHwnd() != nullptr) m_wndList.SetColumnWidth(i, width);
  }
}

void CErrorLogPane::OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  int nLine = pItem != nullptr ? pItem->iItem : -1;
  // A double click beside the rows reports item -1; the selected row is used then, if there is
  // one.
  if (nLine < 0) nLine = m_wndList.GetNextItem(-1, LVNI_SELECTED);
  GoToError(nLine);
  *pResult = 0;
}

void CErrorLogPane::OnClear() { ClearErrors(); }

void CErrorLogPane::OnSelectLast() {
  ToggleCheckButton(m_wndToolBar, kSelectLast, m_bSelectLast);
}

void CErrorLogPane::OnComeForward() {
  ToggleCheckButton(m_wndToolBar, kComeForward, m_bComeForward);
}


void CErrorLogPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The list gets its new size first, since FitMessageColumn measures the list's client area.
  LayoutBelowToolBar(m_wndToolBar, m_wndList, cx, cy);
  FitMessageColumn();
}

// The message column takes the width the name and line columns leave, so that a message
// shows as far as the pane is wide.
void CErrorLogPane::FitMessageColumn() {
  if (m_wndList.GetSafeHwnd() == nullptr) return;
  CRect client;
  m_wndList.GetClientRect(&client);
  const int rest = client.Width() - m_wndList.GetColumnWidth(0) - m_wndList.GetColumnWidth(1);
  // The column only grows. In a 500 wide list with 100 wide first columns it becomes 300; if the
  // list then shrinks to 400, the rest of 200 is less than 300 and the width stays.
  if (rest > m_wndList.GetColumnWidth(2)) m_wndList.SetColumnWidth(2, rest);
}

void CErrorLogPane::OnSetFocus(CWnd*) {
  if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SetFocus();
}

}  // namespace autostudio
