// The chart frame's side of its drawing-tool bar: creation, place in the layout, the set
// switch and the frame-wide rebuild.
#include "stratlab/shell/assistbar/assisttoolbar.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/toolbarsetup/assisttbsetupdlg.h"
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"

namespace {
constexpr DWORD kAssistBarStyle = 0x50004180;  // visible child, right-aligned, 3-D left border
constexpr unsigned kNoSystemActions = 0x800000;
}  // namespace

void CStratlabChart::CreateAssistBar() {
  if (!IsWindowMode() || m_pAssistToolBar) return;
  unsigned ability = 0;
  if (m_pHost) m_pHost->TivGetLimitAbility(ability);
  if (ability & kNoSystemActions) return;
  auto* bar = new CAssistToolBar;
  if (!bar->CreateBar(this, kAssistBarStyle)) {
    delete bar;
    return;
  }
  m_pAssistToolBar = bar;
  // The auto-hidden form shows and hides the bar by the mouse once the frame tracks it; until
  // then the bar is shown in both forms.
  m_nAssistBarShown = 1;
}

void CStratlabChart::DestroyAssistBar() {
  delete m_pAssistToolBar;  // writes the set it shows back to the settings
  m_pAssistToolBar = nullptr;
}

void CStratlabChart::LayoutAssistBar(CRect& area) {
  CAssistToolBar* bar = m_pAssistToolBar;
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
  const bool shown = m_nAssistBarMode == 0 || m_nAssistBarShown;
  if (!shown) {
    if (bar->IsWindowVisible()) bar->ShowWindow(SW_HIDE);
    return;
  }
  const CSize size = bar->CalcFixedLayout(FALSE, FALSE);
  const int width = std::min<int>(size.cx, area.Width());
  bar->SetWindowPos(nullptr, area.right - width, area.top, width, area.Height(),
                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  bar->CalcDynamicLayout(-1, LM_VERTDOCK);  // shows or hides the chevron for the new height
  area.right -= width;
}

void CStratlabChart::GetAssistToolState(UINT nCommand, int& nFirst, int& nSecond) const {
  nFirst = -1;
  nSecond = -1;
  if (m_pAssistToolBar == nullptr || !m_pAssistToolBar->HasCommand(nCommand)) return;
  POINT point{-1, -1};
  m_pAssistToolBar->GetButtonAnchor(nCommand, &point);
  nFirst = point.x;
  nSecond = point.y;
}

void CStratlabChart::RebuildAllAssistBars() {
  CPtrArray& frames = stratlab::process::FrameList();
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    auto* frame = static_cast<CStratlabChart*>(frames[i]);
    if (frame->m_pAssistToolBar) {
      frame->m_pAssistToolBar->RebuildButtons();
      frame->RecalcLayout();
    }
  }
}

void CStratlabChart::OnSwitchAssistSet() {
  if (m_pAssistToolBar == nullptr) return;
  m_pAssistToolBar->SetButtonSet(m_pAssistToolBar->GetButtonSet() ? 0 : 1);
  m_pAssistToolBar->RebuildButtons();
  RecalcLayout();
}

void CStratlabChart::UpdateAssistToolBar() {
  if (m_pAssistToolBar && m_pAssistToolBar->GetSafeHwnd()) m_pAssistToolBar->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
}

// The bar setup: on OK the form it chose is the frame's, and every open frame's bar shows
// the sets it wrote.
void CStratlabChart::OnAssistBarSetup() {
  CAssistTBSetupDlg dialog(this);
  dialog.SetToolBarForm(m_nAssistBarMode);
  if (dialog.DoModal() != IDOK) return;
  const int form = dialog.GetToolBarForm();
  if (form != m_nAssistBarMode) {
    m_nAssistBarMode = form;
    m_nAssistBarShown = 1;
    RecalcLayout();
  }
  RebuildAllAssistBars();
}

void CStratlabChart::OnUpdateAssistBarSetup(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CStratlabChart::SetAssistToolRepeat(int bRepeat) { m_nToolFromAssistBar = bRepeat ? 1 : 0; }

void CStratlabChart::NoteAssistToolCommand(UINT nCommand) {
  if (IsAssistToolCommand(nCommand) && m_pAssistToolBar != nullptr && m_pAssistToolBar->HasCommand(nCommand))
    SetAssistToolRepeat(1);
}
