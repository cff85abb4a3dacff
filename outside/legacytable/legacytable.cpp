// The older grid library's classes over the grid library, and its keyboard-protection hand-over.
#include "legacytable.h"


namespace legacytable {

namespace {
widgetlegacy::CKDefenseLancher* g_launcher = nullptr;
}

CTablekitCtrl::CTablekitCtrl(int nFlag) : ::CTablekitCtrl(nFlag) {}
CTablekitCtrl::~CTablekitCtrl() = default;

void CTablekitCtrl::SetBandShading(int nFlag, LONG nRowsPerBand, COLORREF clrBand) {
  SetVirtualFill(nFlag);
  SetFillLineCount(nRowsPerBand);
  SetVirtualFillColor(clrBand);
}

CUGPassWordEdit::CUGPassWordEdit() = default;
CUGPassWordEdit::~CUGPassWordEdit() = default;

BOOL CUGPassWordEdit::CreateForGrid(CUGCtrl* pGrid, UINT nID) {
  if (!pGrid || !pGrid->m_CUGGrid) return FALSE;
  m_ctrl = pGrid;
  return Create(WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), pGrid->m_CUGGrid, nID);
}

void SetKDefenseLauncherForGrid(widgetlegacy::CKDefenseLancher* pLauncher) {
  g_launcher = pLauncher;
  // The older launcher never has the protection library loaded (kdfapi2 is never present),
  // so the grid library's editors keep their plain mode.
  ::SetKDefenseLauncherForGrid(nullptr);
}

widgetlegacy::CKDefenseLancher* GetKDefenseLauncherForGrid() { return g_launcher; }

}  // namespace legacytable
