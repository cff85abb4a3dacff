// The column dialog of the optimisation grid.
#include "stratlab/graphs/optimizedgridcolumnsetdlg.h"

#include <vector>

#include "legacykit.h"
#include "platform/afxdlg.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "widgetlegacy/common.h"

namespace {
constexpr UINT kMeasureNames = 62444;
}  // namespace

BEGIN_MESSAGE_MAP(COptimizedGridColumnSetDlg, CDefDlg)
  ON_BN_CLICKED(COptimizedGridColumnSetDlg::kAddButton, &COptimizedGridColumnSetDlg::OnAddItems)
  ON_BN_CLICKED(COptimizedGridColumnSetDlg::kRemoveButton, &COptimizedGridColumnSetDlg::OnRemoveItems)
  ON_MESSAGE(WM_KICKIDLE, &COptimizedGridColumnSetDlg::OnKickIdle)
END_MESSAGE_MAP()

COptimizedGridColumnSetDlg::COptimizedGridColumnSetDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {
  // One resource string holds all the names; entry i names measure i, and OnOK relies on these
  // texts to get back to the index.
  const CString names = widgetlegacy::LoadKitString(kMeasureNames);
  for (int i = 0; i < kOptimizeMeasures; ++i) m_Names[i] = legacykit::ConvertStringTable(names, i);
}

COptimizedGridColumnSetDlg::~COptimizedGridColumnSetDlg() = default;

void COptimizedGridColumnSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kShownList, m_ShownList);
  DDX_Control(pDX, kAvailableList, m_AvailableList);
  DDX_Control(pDX, IDOK, m_SaveButton);
}

BOOL COptimizedGridColumnSetDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  const std::vector<int> shown = ReadOptimizeColumns(OptimizeColumnsPath());
  bool selected[kOptimizeMeasures] = {};
  for (int index : shown) selected[index] = true;  // the reader keeps indexes within 0..22
  // The stored column order is not carried into the dialog, as the shown list is filled by measure
  // index. The right list takes shown measures too, which is why OnAddItems has to look for
  // duplicates.
  for (int i = 0; i < kOptimizeMeasures; ++i) {
    if (selected[i]) m_ShownList.AddString(m_Names[i]);
    m_AvailableList.AddString(m_Names[i]);
  }
  // Sets the save button's state at once rather than at the next idle message.
  OnKickIdle(0, 0);
  return TRUE;
}

void COptimizedGridColumnSetDlg::OnAddItems() {
  const int count = m_AvailableList.GetSelCount();
  if (count <= 0) return;
  std::vector<int> items(static_cast<size_t>(count));
  m_AvailableList.GetSelItems(count, items.data());
  for (int i = count - 1; i >= 0; --i) {
    CString text;
    m_AvailableList.GetText(items[static_cast<size_t>(i)], text);
    bool present = false;
    for (int j = 0; j < m_ShownList.GetCount() && !present; ++j) {
      CString other;
      m_ShownList.GetText(j, other);
      present = other.CompareNoCase(text) == 0;
    }
    // The measure stays in the right list, so adding it again changes nothing.
    if (!present) m_ShownList.AddString(text);
  }
  OnKickIdle(0, 0);
}

void COptimizedGridColumnSetDlg::OnRemoveItems() {
  const int count = m_ShownList.GetSelCount();
  if (count <= 0) return;
  std::vector<int> items(static_cast<size_t>(count));
  m_ShownList.GetSelItems(count, items.data());
  // Deletes from the highest index down, because each deletion moves the later items up. With 1
  // and 3 selected, deleting 1 first would move item 3 to 2 and the second call would hit the
  // wrong one.
  for (int i = count - 1; i >= 0; --i) m_ShownList.DeleteString(static_cast<UINT>(items[static_cast<size_t>(i)]));
  OnKickIdle(0, 0);
}

LRESULT COptimizedGridColumnSetDlg::OnKickIdle(WPARAM, LPARAM) {
  // The button has no window until DoDataExchange has attached it.
  if (m_SaveButton.GetSafeHwnd()) m_SaveButton.EnableWindow(m_ShownList.GetCount() > 0);
  return 0;
}

// Positions in the shown list say nothing about measure indexes, so each text is looked up in
// m_Names and the index found is stored. A failed write skips the base OnOK, which would close the
// dialog.
void COptimizedGridColumnSetDlg::OnOK() {
  std::vector<int> columns;
  for (int i = 0; i < m_ShownList.GetCount(); ++i) {
    CString text;
    m_ShownList.GetText(i, text);
    for (int j = 0; j < kOptimizeMeasures; ++j)
      if (m_Names[j] == text) {
        columns.push_back(j);
        break;
      }
  }
  if (!WriteOptimizeColumns(OptimizeColumnsPath(), columns)) return;  // stays open
  CDefDlg::OnOK();
}
