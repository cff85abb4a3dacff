// The strategy pane: its tool bar, its commands and its tree.
#include "panes/strategypane.h"

#include "controls/panetoolbar.h"

#include <algorithm>

#include "app/settings.h"
#include "app/studioids.h"
#include "panes/panehost.h"

namespace autostudio {

BEGIN_MESSAGE_MAP(CStrategyPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(NM_DBLCLK, IDC_STRATEGY_TREE, &CStrategyPane::OnTreeDoubleClick)
END_MESSAGE_MAP()

BOOL CStrategyPane::Create(CWnd* pParent, UINT nID, HWND hStudio) {
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  panehost::CreateToolBar(m_wndToolBar, *this, panehost::kTabStopBarStyle, panehost::kFrameBarID, IDR_STRATEGY_PANE);
  m_wndTree.SetStudioWindow(hStudio);
  if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_EDITLABELS | TVS_LINESATROOT |
                            TVS_HASLINES | TVS_HASBUTTONS,
                        CRect(0, 0, 0, 0), this, IDC_STRATEGY_TREE))
    return FALSE;
  m_wndTree.ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
  return TRUE;
}

void CStrategyPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutBelowToolBar(m_wndToolBar, m_wndTree, cx, cy);
}

void CStrategyPane::OnSetFocus(CWnd*) {
  if (m_wndTree.GetSafeHwnd() != nullptr) m_wndTree.SetFocus();
}

BOOL CStrategyPane::IsCommandEnabled(UINT nID) const {
  if (nID == ID_STRATEGY_NEW || nID == ID_STRATEGY_RELOAD || nID == ID_STRATEGY_NEW_GROUP) return TRUE;
  if (nID < ID_STRATEGY_OPEN_SELECTED || nID > ID_STRATEGY_DELETE_GROUP) return FALSE;
  const _QV_STRATEGY_LIST* pRecord = m_wndTree.GetSafeHwnd() != nullptr ? m_wndTree.GetSelectedRecord() : nullptr;
  if (pRecord == nullptr) return FALSE;
  if (nID <= ID_STRATEGY_DELETE) return pRecord->bGroup == 0;
  return pRecord->bGroup != 0;
}

BOOL CStrategyPane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nID < ID_STRATEGY_NEW || nID > ID_STRATEGY_RELOAD || pHandlerInfo != nullptr)
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
    static_cast<CCmdUI*>(pExtra)->Enable(IsCommandEnabled(nID));
    return TRUE;
  }
  if (static_cast<UINT>(nCode) != CN_COMMAND) return FALSE;
  if (IsCommandEnabled(nID)) RunCommand(nID);
  return TRUE;
}

void CStrategyPane::RunCommand(UINT nID) {
  switch (nID) {
    case ID_STRATEGY_NEW:
      if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_COMMAND, ID_FILE_NEW);
      break;
    case ID_STRATEGY_OPEN_SELECTED: OpenSelected(); break;
    case ID_STRATEGY_COPY: CopyStrategy(); break;
    case ID_STRATEGY_RENAME:
    case ID_STRATEGY_RENAME_GROUP:
      m_wndTree.SetFocus();
      m_wndTree.EditLabel(m_wndTree.GetSelectedItem());
      break;
    case ID_STRATEGY_DELETE: m_wndTree.DeleteStrategy(); break;
    case ID_STRATEGY_NEW_GROUP: NewGroup(); break;
    case ID_STRATEGY_DELETE_GROUP: m_wndTree.DeleteGroup(); break;
    case ID_STRATEGY_RELOAD: m_wndTree.ReloadStrategies(); break;
    default: break;
  }
}

void CStrategyPane::OpenSelected() {
  const _QV_STRATEGY_LIST* pRecord = m_wndTree.GetSelectedRecord();
  if (pRecord == nullptr || pRecord->bGroup != 0 || AfxGetApp() == nullptr) return;
  AfxGetApp()->OpenDocumentFile(pRecord->strPath);
}

void CStrategyPane::NewGroup() {
  CString text;
  text.LoadString(IDS_NEW_GROUP);
  // Numbers only grow while the studio runs, even when a lower one is free again.
  CString name;
  do {
    name.Format("%s%d", static_cast<LPCSTR>(text), ++m_nGroupCounter);
  } while (m_wndTree.FindGroup(name) != nullptr);
  m_wndTree.AddGroup(name);
}

void CStrategyPane::CopyStrategy() {
  const _QV_STRATEGY_LIST* pRecord = m_wndTree.GetSelectedRecord();
  if (pRecord == nullptr || pRecord->bGroup != 0) return;
  const CString source = pRecord->strPath;
  const CString name = CStrategyTreeCtrl::NameOfPath(source);
  const CString& folder = Globals().strProgramFolder;
  CString target;
  for (int n = 1;; ++n) {
    CString suffix(" Copy");
    if (n > 1) suffix.Format(" Copy (%d)", n);
    target.Format("%s%s%s%s.%s", static_cast<LPCSTR>(folder), "Spot\\", static_cast<LPCSTR>(name),
                  static_cast<LPCSTR>(suffix), "qssx");
    if (!::PathFileExists(target)) break;
  }
  if (!::CopyFile(source, target, TRUE)) return;
  AddStrategy(target, TRUE);
}

void CStrategyPane::OnTreeDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const _QV_STRATEGY_LIST* pRecord = m_wndTree.GetSelectedRecord();
  if (pRecord != nullptr && pRecord->bGroup == 0) OpenSelected();
}

}  // namespace autostudio
