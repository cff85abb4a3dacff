#include "stratlab/tools/removeassistdlg.h"

#include <vector>

#include "platform/afxwin.h"

namespace {
int g_nChoiceResult = IDCANCEL;
std::vector<int> g_ChosenKinds;
}  // namespace

CRemoveAssistDlg::CRemoveAssistDlg(CPtrArray* pEntries, CWnd*) : m_pEntries(pEntries) {}

void CRemoveAssistDlg::SetChoice(int nResult, const int* pKinds, int nCount) {
  g_nChoiceResult = nResult;
  g_ChosenKinds.assign(pKinds, pKinds + (pKinds && nCount > 0 ? nCount : 0));
}

void CRemoveAssistDlg::ClearChoice() {
  g_nChoiceResult = IDCANCEL;
  g_ChosenKinds.clear();
}

int CRemoveAssistDlg::DoModal() {
  if (g_nChoiceResult != IDOK || !m_pEntries) return IDCANCEL;
  auto checked = [](int kind) {
    for (int chosen : g_ChosenKinds)
      if (chosen == -1 || chosen == kind) return true;
    return false;
  };
  for (INT_PTR i = m_pEntries->GetSize() - 1; i >= 0; --i) {
    auto* entry = static_cast<REMOVE_ASSIST_ENTRY*>(m_pEntries->GetAt(i));
    if (entry && checked(entry->kind)) continue;
    delete entry;
    m_pEntries->RemoveAt(i);
  }
  return IDOK;
}
