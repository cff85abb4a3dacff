/*
 * Shows the screen-mode block as two radio buttons and two check boxes and copies the controls
 * back into it on store. Both directions do nothing until the page has a window. The previews are
 * created in OnInitialUpdate, each over a placeholder control that is then hidden.
 */
#include "bars/settings/pages/screen_mode_page.h"

#include "bars/settings/pages/page_background.h"
#include "basekit/placeholder.h"

IMPLEMENT_DYNAMIC(CSetupScreenMode, CFormWnd)

BEGIN_MESSAGE_MAP(CSetupScreenMode, CFormWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSetupScreenMode::CSetupScreenMode() : CFormWnd(kSetupScreenModeForm) { SetDialogColor(); }

CSetupScreenMode::~CSetupScreenMode() {
  // The window goes while the members are still this class's.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CSetupScreenMode::DoDataExchange(CDataExchange* pDX) { CFormWnd::DoDataExchange(pDX); }

int CSetupScreenMode::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CFormWnd::OnCreate(lpCreateStruct); }

void CSetupScreenMode::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  PlacePreview(m_previewSdi, kScreenModeSdiPreview, kScreenModeSdiPicture);
  PlacePreview(m_previewMdi, kScreenModeMdiPreview, kScreenModeMdiPicture);
}

void CSetupScreenMode::PlacePreview(CScPreviewWnd& preview, UINT nPlaceholder, int nPicture) {
  // A repeated initial update keeps the preview it finds, since Create needs an object without a
  // window.
  if (preview.GetSafeHwnd() != nullptr) return;
  CRect rc(0, 0, 0, 0);
  if (CWnd* pArea = FindPlaceholder(this, nPlaceholder, rc)) pArea->ShowWindow(SW_HIDE);
  preview.Create(0, WS_CHILD | WS_VISIBLE, rc, this);
  preview.SetStyle(nPicture);
}

void CSetupScreenMode::ApplyRecord(const int* pBlock) {
  if (pBlock == nullptr || GetSafeHwnd() == nullptr || pBlock[3] != 0) return;
  CheckDlgButton(kScreenModeSdiRadio, pBlock[0] == 0 ? BST_CHECKED : BST_UNCHECKED);
  // Any non-zero mode shows as MDI, so a stored 2 comes back from StoreSettings as 1.
  CheckDlgButton(kScreenModeMdiRadio, pBlock[0] != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kScreenModeNewCoupleCheck, pBlock[1] ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kScreenModeVirtualCoupleCheck, pBlock[2] ? BST_CHECKED : BST_UNCHECKED);
}

void CSetupScreenMode::StoreSettings(int* pBlock) {
  if (pBlock == nullptr || GetSafeHwnd() == nullptr) return;
  // Only the SDI radio is read: with neither radio checked the mode becomes 1.
  pBlock[0] = IsDlgButtonChecked(kScreenModeSdiRadio) ? 0 : 1;
  pBlock[3] = 0;
  pBlock[1] = IsDlgButtonChecked(kScreenModeNewCoupleCheck) == BST_CHECKED ? 1 : 0;
  pBlock[2] = IsDlgButtonChecked(kScreenModeVirtualCoupleCheck) == BST_CHECKED ? 1 : 0;
}

void CSetupScreenMode::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}

HBRUSH CSetupScreenMode::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The base handler is an argument and so runs first; the button-face colour is set in the DC
  // after it.
  return SettingsPageCtlColor(this, pDC, pWnd, nCtlColor, CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor));
}
