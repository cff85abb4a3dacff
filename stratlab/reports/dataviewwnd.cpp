/*
 * Cuts a separated text into name and value pairs and shows them in a two-column list.
 * CreateChildControls makes the list with no size; SetDataText ignores calls until it exists, then
 * reuses the rows already there. The first fill after CreatePopUpWnd sizes list and frame to the
 * number of rows, and later fills keep that size. OnSize and SetDataText both use FitList, which
 * stretches the list and its columns over the client area.
 */
#include "stratlab/reports/dataviewwnd.h"

#include <algorithm>
#include <cstring>

#include "legacykit.h"
#include "stratlab/shell/chartview.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kTitleString = 60326;    // "查看数据"
constexpr UINT kColumnsString = 60329;  // "项目|值"
constexpr UINT kListId = 0xFFFF;
constexpr int kRowHeight = 13, kHeaderHeight = 19, kMostRowsShown = 30;

// Field nIndex of the text; false when the text has fewer fields.
bool Field(LPCSTR text, char separator, int nIndex, CString* out) {
  if (text == nullptr) return false;
  const char* p = text;
  for (int i = 0; i < nIndex; ++i) {
    p = std::strchr(p, separator);
    if (p == nullptr) return false;
    ++p;
  }
  // For "A|7|B", separator '|' and nIndex 1, the loop leaves p at "7|B" and end at the second bar,
  // so the field is "7".
  const char* end = std::strchr(p, separator);
  *out = end ? CString(p, static_cast<int>(end - p)) : CString(p);
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataViewWnd, CPopUpViewWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDataViewWnd::CDataViewWnd() : m_bFirstFill(1), m_nListHeight(0) {}

CString CDataViewWnd::GetOwnTitle() const { return widgetlegacy::LoadKitString(kTitleString); }

BOOL CDataViewWnd::CreatePopUpWnd(CDataViewWnd** ppSelf) {
  m_ppSelf = reinterpret_cast<void**>(ppSelf);
  if (!CreatePopUpFrame(kTitleString, CRect(0, 0, 0, 0), nullptr)) return FALSE;
  m_bFirstFill = 1;
  return TRUE;
}

BOOL CDataViewWnd::CreateChildControls() {
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_NOSORTHEADER | LVS_SINGLESEL | LVS_REPORT,
                     CRect(0, 0, 0, 0), this, kListId))
    return FALSE;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const CString titles = widgetlegacy::LoadKitString(kColumnsString);
  m_list.InsertColumn(0, legacykit::ConvertStringTable(titles, 0), LVCFMT_LEFT, 18);
  m_list.InsertColumn(1, legacykit::ConvertStringTable(titles, 1), LVCFMT_RIGHT, 25);
  return TRUE;
}

void CDataViewWnd::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  // A minimised window reports 0 by 0, and a size message can come before the list exists.
  if (cx != 0 && cy != 0 && m_list.GetSafeHwnd()) FitList();
}

void CDataViewWnd::FitList() {
  CRect client;
  GetClientRect(&client);
  m_list.MoveWindow(client, FALSE);
  // Measured again after the move, because a vertical scroll bar takes width from the columns: 430
  // pixels give 180 and 250.
  m_list.GetClientRect(&client);
  m_list.SetColumnWidth(0, client.Width() * 18 / 43);
  m_list.SetColumnWidth(1, client.Width() * 25 / 43);
}

void CDataViewWnd::SetDataText(CCanvas* pSource, LPCSTR lpszText, int cSeparator) {
  if (!m_list.GetSafeHwnd()) return;
  if (pSource != m_pSource) m_list.DeleteAllItems();
  m_pSource = pSource;
  const char separator = static_cast<char>(cSeparator);
  // Counted after a change of source has emptied the list, so old is then 0 and the rows are
  // inserted.
  const int old = m_list.GetItemCount();
  int row = 0;
  CString name, value;
  for (int i = 0; Field(lpszText, separator, i, &name); i += 2) {
    if (!Field(lpszText, separator, i + 1, &value)) continue;
    // Rows run on over pairs without a value, so no gap is left.
    if (row < old) {
      m_list.SetItemText(row, 0, name);
    } else {
      m_list.InsertItem(row, name);
    }
    m_list.SetItemText(row, 1, value);
    ++row;
  }
  if (m_bFirstFill) {
    // With 40 rows the list is 30 * 13 + 19 = 409 pixels high and the window 436; the rest
    // scrolls.
    m_nListHeight = std::min(m_list.GetItemCount(), kMostRowsShown) * kRowHeight + kHeaderHeight;
    m_list.SetWindowPos(nullptr, 0, 0, 238, m_nListHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(nullptr, 0, 0, 250, m_nListHeight + 27, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bFirstFill = 0;
  }
  FitList();
  // From the end, so that a deletion does not shift the rows still to go.
  for (int i = old - 1; i >= row; --i) m_list.DeleteItem(i);
}

CDataViewWnd* CDataViewWnd::GetShared() { return static_cast<CDataViewWnd*>(CStratlabChart::GetReportWindow(0)); }
