// The screen search window and the screen picker.
#include "bars/toolbar/screen_search_dialogs.h"

#include <cstdlib>

#include "basekit/placeholder.h"
#include "core/protocol/window_messages.h"
#include "navigator/screensearch.h"
#include "symboltable/symboltable.h"

BEGIN_MESSAGE_MAP(CScreenSearchHostDlg, CDialog)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CScreenSearchHostDlg::OnScreenPicked)
END_MESSAGE_MAP()

CScreenSearchHostDlg::CScreenSearchHostDlg(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pSearch(new CScreenSearch(0)) {}

// The control object exists from the constructor on, so it is freed here even when the dialog was
// never created.
CScreenSearchHostDlg::~CScreenSearchHostDlg() { delete m_pSearch; }

// Pads to four digits, so 7 is looked up as "0007". The empty answer for an unknown screen is what
// both OnPick methods test before they tell anyone.
CString CScreenSearchHostDlg::KnownScreenNumber(int nScreen) {
  CString number;
  number.Format("%04d", nScreen);
  number = number.Left(4);
  return CMainMenuMan::GetMenuRecordbyID(number) != nullptr ? number : CString();
}

BOOL CScreenSearchHostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rc(0, 0, 0, 0);
  FindPlaceholder(this, kScreenSearchPlaceholder, rc);
  // The control needs the dialog's window as its parent, so it is created here and not in the
  // constructor.
  m_pSearch->Create(this, rc, kScreenSearchPlaceholder);
  BringWindowToTop();
  return TRUE;
}

LRESULT CScreenSearchHostDlg::OnScreenPicked(WPARAM wParam, LPARAM) {
  OnPick((int)wParam);
  return 0;
}

// ---------------------------------------------------------------------------------------

CScreenSearchDlg::CScreenSearchDlg() : CScreenSearchHostDlg(kScreenSearchDlg, nullptr) {}

BOOL CScreenSearchDlg::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  return CDialog::Create(kScreenSearchDlg, pOwner);
}

void CScreenSearchDlg::OnPick(int nScreen) {
  if (KnownScreenNumber(nScreen).IsEmpty()) return;
  CWnd* pMain = AfxGetMainWnd();
  // Posted, not sent, so the pick returns before the main window starts to open the screen; the
  // search window stays up.
  if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr) pMain->PostMessage(WM_TIV_OPEN_SCREEN, (WPARAM)nScreen, 0);
}

// CDialog::OnOK would only hide a modeless dialog, so Enter takes the same way out as Escape.
void CScreenSearchDlg::OnOK() { OnCancel(); }

void CScreenSearchDlg::OnCancel() {
  // Sent while this window still exists, so the owner has handled it before the destruction
  // starts.
  if (m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_TIV_FULLSCREEN_OFF, 0, 0);
  DestroyWindow();
}

void CScreenSearchDlg::PostNcDestroy() {
  CDialog::PostNcDestroy();
  // Requires an object made with new, which nobody may touch after DestroyWindow.
  delete this;
}

// ---------------------------------------------------------------------------------------

CScreenSearchButtonDlg::CScreenSearchButtonDlg(CWnd* pOwner) : CScreenSearchHostDlg(kScreenSearchButtonDlg, pOwner) {
  m_pOwner = pOwner;
}

void CScreenSearchButtonDlg::OnPick(int nScreen) {
  if (KnownScreenNumber(nScreen).IsEmpty()) return;
  if (m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_COPY, (WPARAM)nScreen, 0);
  OnOK();
}

void CScreenSearchButtonDlg::OnOK() {
  CString text;
  bool bFound = false;
  CListCtrl& list = m_pSearch->m_list;
  CTreeCtrl& tree = m_pSearch->m_tree;
  if (list.GetSafeHwnd() != nullptr && list.GetItemCount() > 0) {
    int nItem = list.GetNextItem(-1, LVNI_SELECTED);
    // Without a selection the first row counts; the tree is asked only when the list has no rows.
    if (nItem < 0) nItem = 0;
    text = list.GetItemText(nItem, 0);
    bFound = true;
  } else if (tree.GetSafeHwnd() != nullptr) {
    if (HTREEITEM hItem = tree.GetSelectedItem()) {
      text = tree.GetItemText(hItem).Left(4);
      bFound = true;
    }
  }
  if (bFound && m_pOwner != nullptr && ::IsWindow(m_pOwner->GetSafeHwnd()))
    m_pOwner->SendMessage(WM_COPY, (WPARAM)atol(text), 0);
  CDialog::OnOK();
}
