// The environment settings dialog.
#include "bars/settings/settings_dialog.h"

#include "bars/settings/pages/accelerator_page.h"
#include "bars/settings/pages/base_page.h"
#include "bars/settings/pages/button_lists_page.h"
#include "bars/settings/pages/group_trees.h"
#include "bars/settings/pages/main_toolbar_page.h"
#include "bars/settings/pages/screen_mode_page.h"
#include "bars/settings/pages/ticker_page.h"
#include "bars/settings/pages/user_menu_page.h"
#include "bars/settings/screen_colors.h"
#include "bars/settings/setting_files.h"
#include "basekit/skincolor.h"
#include "core/protocol/window_messages.h"

BEGIN_MESSAGE_MAP(CQNSettingDlg, CDialog)
  ON_COMMAND(kSettingsResetAll, &CQNSettingDlg::OnResetAll)
  ON_COMMAND(kSettingsResetPage, &CQNSettingDlg::OnResetPage)
  ON_COMMAND(kSettingsOK, &CQNSettingDlg::OnOKButton)
  ON_COMMAND(kSettingsCancel, &CQNSettingDlg::OnCancelButton)
  ON_COMMAND(kSettingsApply, &CQNSettingDlg::OnApply)
  ON_MESSAGE(WM_SETUP_GROUP_CLICKED, &CQNSettingDlg::OnGroupClicked)
END_MESSAGE_MAP()

CQNSettingDlg::CQNSettingDlg(CWnd* pMainFrame, int nPage)
    : CDialog(kSettingsDialog, pMainFrame),
      m_pMainFrame(pMainFrame),
      m_nPage(nPage),
      m_pTree(std::make_unique<CSetupGroupTree>()),
      m_pBase(std::make_unique<CSetupBase>()),
      m_pMenuList(std::make_unique<CSetupMenuList>()),
      m_pMenuToolbar(std::make_unique<CSetupMenuToolbar>()),
      m_pMainTB(std::make_unique<CSetupMainTB>()),
      m_pTicker(std::make_unique<CSetupTicker>()),
      m_pScreenColor(std::make_unique<CSetupScreenColor>()),
      m_pScreenMode(std::make_unique<CSetupScreenMode>()),
      m_pAccel(std::make_unique<CSetupAccel>()) {
  InitSetupInfo(m_info);
}

CQNSettingDlg::~CQNSettingDlg() {
  for (int i = 0; i < kSettingsPageSlots; ++i)
    if (CFormWnd* pPage = GetPage(i); pPage != nullptr && ::IsWindow(pPage->GetSafeHwnd())) pPage->DestroyWindow();
  if (::IsWindow(m_pTree->GetSafeHwnd())) m_pTree->DestroyWindow();
  FreeSetupInfo(m_info);
}

CFormWnd* CQNSettingDlg::GetPage(int nIndex) const {
  switch (nIndex) {
    case kPageBase: return m_pBase.get();
    case kPageMenuList: return m_pMenuList.get();
    case kPageMenuToolbar: return m_pMenuToolbar.get();
    case kPageMainToolbar: return m_pMainTB.get();
    case kPageTicker: return m_pTicker.get();
    case kPageScreenColor: return m_pScreenColor.get();
    case kPageScreenMode: return m_pScreenMode.get();
    case kPageAccel: return m_pAccel.get();
    default: return nullptr;
  }
}

void CQNSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSettingsResetAll, m_btnResetAll);
  DDX_Control(pDX, kSettingsOK, m_btnOK);
  DDX_Control(pDX, kSettingsCancel, m_btnCancel);
  DDX_Control(pDX, kSettingsApply, m_btnApply);
}

BOOL CQNSettingDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) PostMessage(WM_SYSCOMMAND, SC_CLOSE, pMsg->lParam);
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CQNSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  CRect rcTree(0, 0, 0, 0);
  if (CWnd* pArea = GetDlgItem(kSettingsTreeArea)) {
    pArea->GetWindowRect(&rcTree);
    ScreenToClient(&rcTree);
  }
  if (!m_pTree->Create(rcTree, this, kSettingsTreeArea)) return FALSE;
  m_pTree->BringWindowToTop();

  CRect rcPage(0, 0, 0, 0);
  if (CWnd* pArea = GetDlgItem(kSettingsPageArea)) {
    pArea->GetWindowRect(&rcPage);
    ScreenToClient(&rcPage);
  }
  if (m_pBase->Create(rcPage, this, kSettingsPageArea)) m_pBase->ApplyRecord(&m_info);
  m_pMenuList->Create(rcPage, this, kSettingsPageArea);
  m_pMenuToolbar->Create(rcPage, this, kSettingsPageArea);
  if (m_pScreenColor->Create(rcPage, this, kSettingsPageArea)) m_pScreenColor->SetColorStyle(&m_info.ScreenColorSel);
  if (m_pTicker->Create(rcPage, this, kSettingsPageArea) && m_nTickerCell != 0) m_pTicker->SelectCell(m_nTickerCell);
  if (m_pAccel->Create(rcPage, this, kSettingsPageArea)) m_pAccel->ApplyRecord(&m_info.Check_Accel);
  if (m_pMainTB->Create(rcPage, this, kSettingsPageArea)) m_pMainTB->ApplyRecord(&m_info.MainTB_Version);
  if (m_pScreenMode->Create(rcPage, this, kSettingsPageArea)) m_pScreenMode->ApplyRecord(&m_info.SelectScreenMode);

  ShowPage();
  UpdateData(TRUE);
  return TRUE;
}

void CQNSettingDlg::ShowPage() {
  switch (m_nPage) {
    case kPageBase:
    case kPageMenuList:
    case kPageMenuToolbar:
    case kPageMainToolbar:
    case kPageTicker:
    case kPageScreenColor:
    case kPageScreenMode:
    case kPageAccel:
      break;
    default:
      return;  // a group entry: the shown page stays
  }
  for (int i = 0; i < kSettingsPageSlots; ++i) {
    CFormWnd* pPage = GetPage(i);
    if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr) pPage->ShowWindow(i == m_nPage ? SW_SHOW : SW_HIDE);
  }
  for (UINT nID : {kSettingsResetAll, kSettingsApply, kSettingsResetPage})
    if (CWnd* pButton = GetDlgItem(nID)) pButton->EnableWindow(TRUE);
  if (m_pTree->GetSafeHwnd() != nullptr) m_pTree->MoveSelectItem((DWORD)m_nPage);
}

CString CQNSettingDlg::CollectPages() {
  // Each page's data exchange, then its store step; the pages with files write them.
  auto ready = [](CFormWnd* pPage) {
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr) return false;
    pPage->UpdateData(TRUE);
    return true;
  };
  CString unsaved;
  if (ready(m_pBase.get())) m_pBase->StoreSettings(&m_info);
  if (ready(m_pMenuToolbar.get())) m_pMenuToolbar->SaveSetting(&unsaved);
  if (ready(m_pScreenColor.get())) m_pScreenColor->GetColorStyle(&m_info.ScreenColorSel);
  if (ready(m_pTicker.get())) m_pTicker->SaveSettings(&unsaved);
  if (ready(m_pMenuList.get())) m_pMenuList->SaveSettings(&unsaved);
  if (ready(m_pAccel.get())) m_pAccel->StoreSettings(&m_info.Check_Accel, &unsaved);
  if (ready(m_pMainTB.get())) m_pMainTB->StoreSettings(&m_info.MainTB_Version);
  if (ready(m_pScreenMode.get())) m_pScreenMode->StoreSettings(&m_info.SelectScreenMode);
  return unsaved;
}

void CQNSettingDlg::ApplyNow() {
  if (m_pMainFrame == nullptr || !::IsWindow(m_pMainFrame->GetSafeHwnd())) return;
  // The record's files are written at OK or Cancel; the pages' own are written now.
  TellSettingsNotSaved(m_pMainFrame, CollectPages());
  if (m_pMenuList->GetSafeHwnd() != nullptr) m_pMenuList->ClearWriteFlag();
  CONTROL_SKIN_COLOR::GetInstance()->SetSkinColor(m_info.ScreenColorSel);
  // Sent, not posted: the frame has applied the record before this returns, so no
  // message naming the record is left queued when the dialog ends.
  m_pMainFrame->SendMessage(WM_TIV_APPLY_SETTINGS, (WPARAM)&m_info, 0);
  m_pMainFrame->UpdateWindow();
}

void CQNSettingDlg::OnOK() {
  m_strUnsaved = CollectPages();
  if (m_pAccel->GetSafeHwnd() != nullptr) m_pAccel->ClearAssignments(1);
  if (m_pMenuToolbar->GetSafeHwnd() != nullptr) m_pMenuToolbar->FreeLists();
  CONTROL_SKIN_COLOR::GetInstance()->SetSkinColor(m_info.ScreenColorSel);
  EndDialog(IDOK);
}

void CQNSettingDlg::OnCancel() {
  if (m_pMenuToolbar->GetSafeHwnd() != nullptr) m_pMenuToolbar->FreeLists();
  if (m_pAccel->GetSafeHwnd() != nullptr) m_pAccel->ClearAssignments(1);
  EndDialog(IDCANCEL);
}

void CQNSettingDlg::ResetAllPages() {
  LoadDefaultSetupFiles(&m_info);
  auto live = [](CFormWnd* pPage) { return pPage != nullptr && pPage->GetSafeHwnd() != nullptr; };
  if (live(m_pBase.get())) m_pBase->ApplyRecord(&m_info);
  if (live(m_pMenuToolbar.get())) m_pMenuToolbar->LoadDefaultSetting();
  if (live(m_pScreenColor.get())) m_pScreenColor->SetColorStyle(&m_info.ScreenColorSel);
  if (live(m_pTicker.get())) m_pTicker->ResetToDefault();
  if (live(m_pAccel.get())) m_pAccel->ResetToDefaultList(&m_info.Check_Accel);
  if (live(m_pMenuList.get())) m_pMenuList->ResetToDefault();
  if (live(m_pMainTB.get())) m_pMainTB->ResetToDefault();
  if (live(m_pScreenMode.get())) m_pScreenMode->ApplyRecord(&m_info.SelectScreenMode);
  UpdateData(TRUE);
}

void CQNSettingDlg::ResetCurrentPage() {
  CFormWnd* pPage = GetPage(m_nPage);
  if (pPage != nullptr && pPage->GetSafeHwnd() != nullptr) {
    switch (m_nPage) {
      case kPageBase:
        LoadDefaultGlobalSetting(&m_info);
        m_pBase->ApplyRecord(&m_info);
        break;
      case kPageMenuList:
        m_pMenuList->ResetToDefault();
        break;
      case kPageMenuToolbar:
        m_pMenuToolbar->LoadDefaultSetting();
        break;
      case kPageMainToolbar:
        m_pMainTB->ResetToDefault();
        break;
      case kPageTicker:
        m_pTicker->ResetToDefault();
        break;
      case kPageScreenColor:
        LoadDefaultScreenColorSetting(&m_info);
        m_pScreenColor->SetColorStyle(&m_info.ScreenColorSel);
        break;
      case kPageScreenMode:
        m_pScreenMode->ApplyRecord(&m_info.SelectScreenMode);  // no factory copy
        break;
      case kPageAccel:
        LoadDefaultAccelSetting(&m_info);
        m_pAccel->ResetToDefaultList(&m_info.Check_Accel);
        break;
      default:
        break;
    }
  }
  UpdateData(TRUE);
}

void CQNSettingDlg::OnResetAll() { ResetAllPages(); }
void CQNSettingDlg::OnResetPage() { ResetCurrentPage(); }
void CQNSettingDlg::OnApply() { ApplyNow(); }
void CQNSettingDlg::OnOKButton() { OnOK(); }
void CQNSettingDlg::OnCancelButton() { OnCancel(); }

LRESULT CQNSettingDlg::OnGroupClicked(WPARAM, LPARAM lParam) {
  m_nPage = (int)lParam;
  ShowPage();
  return 0;
}
