// The output pane.
#include "panes/outputpane.h"

#include <algorithm>
#include <cstring>

#include "app/end_to_end_watch.h"
#include "autoengine/editorlink.h"
#include "properties/scriptitems.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

// Collects printed texts as records and shows those that match the chosen strategy. AddOutput
// copies a notice into m_pending and posts a message, OnShowRecord takes one record per message,
// and Show lists it, adds its strategy to the filter and moves it into m_records. AddLine joins
// the queue only when something is waiting, which keeps arrival order. List lines hold plain
// pointers to records that m_records owns, so the list has to be emptied before the records are
// destroyed.
constexpr UINT kToolBar = 158;
constexpr UINT kToolBarID = 0xE800;
constexpr UINT kFilter = 400;
constexpr UINT kClear = 401;
constexpr UINT kSelectLast = 402;
constexpr UINT kComeForward = 403;
constexpr UINT kListID = 1000;
constexpr UINT kShowRecord = 2024;  // posted to the pane itself
constexpr UINT kAllText = 60017;
constexpr UINT kLabelText = 60018;
constexpr int kFilterWidth = 150;

// CompareStringA answers 1, 2 or 3, and taking away CSTR_EQUAL (2) gives -1, 0 or 1 for the search
// in AddStrategyName.
int CompareNames(const CString& a, const CString& b) {
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, a.GetLength(), b,
                          b.GetLength()) -
         CSTR_EQUAL;
}

}  // namespace

BEGIN_MESSAGE_MAP(COutputPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(kShowRecord, &COutputPane::OnShowRecord)
  ON_COMMAND(kClear, &COutputPane::OnClear)
  ON_COMMAND(kSelectLast, &COutputPane::OnSelectLast)
  ON_COMMAND(kComeForward, &COutputPane::OnComeForward)
  ON_CBN_SELCHANGE(kFilter, &COutputPane::OnFilterChange)
END_MESSAGE_MAP()

COutputPane::COutputPane() = default;
COutputPane::~COutputPane() = default;

BOOL COutputPane::Create(CWnd* pParent, UINT nID) {
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  CFont* pFont = pParent != nullptr ? pParent->GetFont() : nullptr;
  m_strAll = StudioField(StudioString(kAllText), 0);
  if (panehost::CreateToolBar(m_wndToolBar, *this, panehost::kPlainBarStyle, kToolBarID, kToolBar)) {
    // The filter's place on the bar: its label, then the combo box.
    const CString label = StudioField(StudioString(kLabelText), 0);
    CClientDC dc(this);
    // Measures with the font the label will get; a text measured in another font could be cut off
    // or leave a gap.
    CFont* pOld = dc.SelectObject(pFont != nullptr ? pFont : CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    const int labelWidth = dc.GetTextExtent(label).cx + 4;
    dc.SelectObject(pOld);
    const int index = m_wndToolBar.CommandToIndex(kFilter);
    // Without the filter's button neither label nor combo box is made. The pane still works:
    // Passes then accepts every record.
    if (index >= 0) {
      // The button becomes a separator as wide as both controls, which reserves their room on the
      // bar.
      m_wndToolBar.SetButtonInfo(index, kFilter, TBBS_SEPARATOR, labelWidth + kFilterWidth);
      CRect place;
      m_wndToolBar.GetItemRect(index, &place);
      m_wndLabel.Create(label, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE,
                        CRect(place.left, place.top, place.left + labelWidth, place.bottom), &m_wndToolBar);
      // The height of 200 includes the dropped-down list, not just the closed box.
      m_wndFilter.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                         CRect(place.left + labelWidth, place.top, place.left + labelWidth + kFilterWidth, place.top + 200),
                         &m_wndToolBar, kFilter);
      if (pFont != nullptr) {
        m_wndLabel.SetFont(pFont);
        m_wndFilter.SetFont(pFont);
      }
    }
    m_wndToolBar.GetToolBarCtrl().CheckButton(kSelectLast, m_bSelectLast);
    m_wndToolBar.GetToolBarCtrl().CheckButton(kComeForward, m_bComeForward);
  }
  if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                        CRect(0, 0, 0, 0), this, kListID))
    return FALSE;
  if (pFont != nullptr) m_wndList.SetFont(pFont);
  if (m_wndFilter.GetSafeHwnd() != nullptr) {
    // This must be entry 0: Passes treats index 0 as no filter, and AddStrategyName sorts from 1
    // upwards.
    m_wndFilter.AddString(m_strAll);
    m_wndFilter.SetCurSel(0);
  }
  return TRUE;
}

void COutputPane::AddOutput(const void* pData, size_t nSize) {
  constexpr size_t kName = SCRIPT_PRINT_RECORD::kNameBytes;
  // At least one byte must follow the name field: a block of 51 bytes is dropped, one of 52 is
  // taken.
  if (pData == nullptr || nSize <= kName) return;
  const char* bytes = static_cast<const char*>(pData);
  auto record = std::make_unique<CRecord>();
  // The name may fill its field without a closing zero, so the scan stops at the field's end; the
  // text is bounded by the block's size in the same way.
  record->strStrategy = CString(bytes, static_cast<int>(strnlen(bytes, kName)));
  const char* text = bytes + kName;
  record->strText = CString(text, static_cast<int>(strnlen(text, nSize - kName)));
  // The notice's block lives only during the notice: the copy is shown when the pane's
  // message for it arrives.
  if (GetSafeHwnd() == nullptr) {
    // With no window there is nothing to post to, so the record is stored at once.
    Show(std::move(record));
    return;
  }
  // Queued before posting, one message per record, so the handler finds it.
  m_pending.push_back(std::move(record));
  PostMessage(kShowRecord);
}

void COutputPane::AddLine(LPCSTR lpszStrategy, LPCSTR lpszText) {
  auto record = std::make_unique<CRecord>();
  record->strStrategy = lpszStrategy != nullptr ? lpszStrategy : "";
  record->strText = lpszText != nullptr ? lpszText : "";
  // Behind the printed texts still waiting, in arrival order.
  if (!m_pending.empty()) {
    m_pending.push_back(std::move(record));
    PostMessage(kShowRecord);
    return;
  }
  Show(std::move(record));
}

LRESULT COutputPane::OnShowRecord(WPARAM, LPARAM) {
  // The parameters carry nothing: the oldest record waiting is shown.
  if (m_pending.empty()) return 0;
  std::unique_ptr<CRecord> record = std::move(m_pending.front());
  m_pending.pop_front();
  Show(std::move(record));
  return 0;
}

bool COutputPane::Passes(const CRecord& record) const {
  if (m_wndFilter.GetSafeHwnd() == nullptr) return true;
  const int selected = m_wndFilter.GetCurSel();
  // Index 0 is the entry for all strategies, and a negative index means nothing is selected; both
  // let the record through.
  if (selected <= 0) return true;
  CString chosen;
  m_wndFilter.GetLBText(selected, chosen);
  return chosen == record.strStrategy;
}

void COutputPane::SelectLastLine() {
  if (m_wndList.GetSafeHwnd() == nullptr || m_wndList.GetCount() == 0) return;
  m_wndList.SetCurSel(m_wndList.GetCount() - 1);
}

void COutputPane::Show(std::unique_ptr<CRecord> record) {
  if (m_wndList.GetSafeHwnd() != nullptr && Passes(*record)) {
    const int line = m_wndList.AddString(record->strText);
    // The address stays valid when the unique_ptr is moved into m_records below, because the
    // record itself does not move. A negative line means the list refused the text.
    if (line >= 0) m_wndList.SetItemDataPtr(line, record.get());
  }
  if (m_bSelectLast) SelectLastLine();
  if (Watching())
    WatchLine("output " + std::string(record->strStrategy.GetString()) + " " + record->strText.GetString());
  // Has to come before the move, after which record is null.
  AddStrategyName(record->strStrategy);
  m_records.push_back(std::move(record));
}

// Entries 1 and up stay sorted; a name is there once.
void COutputPane::AddStrategyName(const CString& name) {
  if (m_wndFilter.GetSafeHwnd() == nullptr) return;
  // Binary search that skips entry 0. With entries all, A, C and the name B, low goes from 1 to 2
  // at A, high drops to 1 at C, and B is inserted at 2. With only entry 0 the loop does not run
  // and the name goes to 1.
  int low = 1, high = m_wndFilter.GetCount() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    CString entry;
    m_wndFilter.GetLBText(middle, entry);
    const int order = CompareNames(name, entry);
    if (order == 0) return;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  m_wndFilter.InsertString(low, name);
}

void COutputPane::ApplyFilter() {
  if (m_wndList.GetSafeHwnd() == nullptr) return;
  m_wndList.SetRedraw(FALSE);
  m_wndList.ResetContent();
  // Rebuilds from the shown records alone; those still pending meet the new filter when Show
  // handles them.
  for (const auto& record : m_records) {
    if (!Passes(*record)) continue;
    const int line = m_wndList.AddString(record->strText);
    if (line >= 0) m_wndList.SetItemDataPtr(line, record.get());
  }
  m_wndList.SetRedraw(TRUE);
  m_wndList.Invalidate();
  // Done whatever the state of the select-last button.
  SelectLastLine();
}

void COutputPane::ClearOutput() {
  // Emptied before m_records, since its lines point at those records.
  if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.ResetContent();
  m_records.clear();
  // Messages already posted for these records still arrive. OnShowRecord then finds the queue
  // empty, or shows a newer record a little early, and order is kept.
  m_pending.clear();
  if (m_wndFilter.GetSafeHwnd() != nullptr) {
    m_wndFilter.ResetContent();
    m_wndFilter.AddString(m_strAll);
    m_wndFilter.SetCurSel(0);
  }
}

void COutputPane::OnFilterChange() { ApplyFilter(); }

void COutputPane::OnClear() { ClearOutput(); }

void COutputPane::OnSelectLast() {
  // Takes effect with the next record, when Show reads the flag.
  ToggleCheckButton(m_wndToolBar, kSelectLast, m_bSelectLast);
}

void COutputPane::OnComeForward() {
  // The pane only stores this flag; callers read it through ComesForward.
  ToggleCheckButton(m_wndToolBar, kComeForward, m_bComeForward);
}


void COutputPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutBelowToolBar(m_wndToolBar, m_wndList, cx, cy);
}

void COutputPane::OnSetFocus(CWnd*) {
  if (m_wndList.GetSafeHwnd() != nullptr) m_wndList.SetFocus();
}

}  // namespace autostudio
