// The settings dialog of section "Order Info" and its notice-kind and position combos.
#include "dealpad/orderset.h"

#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "common/resstrings.h"
#include "orderset/sectionnames.h"

namespace dealpad::setupdlg {

enum : UINT {
  kCheckEnter = 496,
  kCheckNoticeView = 521,
  kComboNoticeKind = 531,
  kComboPos = 532,
  kEditDelay = 533,
  kSpinDelay = 539,
  kCheckMessenger = 535,
  kComboMessenger = 522,
  kCheckBlink = 536,
  kComboBlink = 529,
  kButtonSound = 538,
  kCheckKejaInfo = 524,
  kRadioHedge = 11032,
  kRadioSpeculation = 11033,
  kButtonDefault = 504,
  kPageTab = 10794,
  kGroupConfirm = 495,
  kStringNoticeKinds = 62781,
  kStringPositions = 62782,
  kRequestCheckScreenOrder = 16,
};

}  // namespace dealpad::setupdlg

using namespace dealpad::setupdlg;
using dealpad::setfile::kOrderInfo;

// ---- Combos ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CViewWndCombo, CComboBox)
  ON_WM_ERASEBKGND()
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CViewWndCombo::OnSelChangeReflect)
END_MESSAGE_MAP()

BOOL CViewWndCombo::OnEraseBkgnd(CDC*) { return TRUE; }
BOOL CViewWndCombo::OnSelChangeReflect() { return FALSE; }

void CViewWndCombo::InitItems(UINT nStringID) {
  const CString strText = dealpad::ResString(nStringID);
  if (strText.IsEmpty()) return;
  static const DWORD_PTR kData[3] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) {
    const int nItem = AddString(ConvertStringTable(strText, i));
    if (nItem >= 0) SetItemData(nItem, kData[i]);
  }
  SetCurSel(0);
}

void CViewWndCombo::SelectItemData(DWORD_PTR dwData) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == dwData) SetCurSel(i);
}

int CViewWndCombo::GetSelItemData() {
  const int nSel = GetCurSel();
  return nSel < 0 ? -1 : static_cast<int>(GetItemData(nSel));
}

void CViewWndPosCombo::InitItems(UINT nStringID) {
  const CString strText = dealpad::ResString(nStringID);
  for (int i = 0;; ++i) {
    const CString strPiece = ConvertStringTable(strText, i);
    const int nBreak = strPiece.Find('\n', 1);
    if (nBreak < 0) break;
    const int nItem = AddString(strPiece.Left(nBreak));
    if (nItem >= 0) SetItemData(nItem, static_cast<DWORD_PTR>(std::atol(strPiece.Mid(nBreak + 1))));
  }
  SetCurSel(0);
}

// ---- The dialog -------------------------------------------------------------------------------

COrderSetupDlg::COrderSetupDlg(int& nFlag, int, CWnd* pParent)
    : CDialog(IDD_ORDER_SETUP, pParent), m_nFlagValue(nFlag), m_pParentWnd(pParent) {
  m_bCreate = 1;
}

COrderSetupDlg::COrderSetupDlg(CWnd* pParent) : CDialog(IDD_ORDER_SETUP, pParent) {}

COrderSetupDlg::~COrderSetupDlg() {
  for (CComboBox* pCombo : {static_cast<CComboBox*>(m_pNoticeCombo), static_cast<CComboBox*>(m_pPosCombo),
                            static_cast<CComboBox*>(m_pMessengerCombo), static_cast<CComboBox*>(m_pBlinkCombo)}) {
    if (pCombo && pCombo->GetSafeHwnd()) pCombo->DestroyWindow();
    delete pCombo;
  }
  m_bCreate = 0;
}

void COrderSetupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCheckEnter, m_chkEnter);
  DDX_Control(pDX, kEditDelay, m_editDelay);
  DDX_Control(pDX, kSpinDelay, m_spinDelay);
  DDX_Control(pDX, kPageTab, m_tab);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, kButtonDefault, m_btnDefault);
}

BOOL COrderSetupDlg::OnInitDialog() {
  m_tab.AddPage(&m_pageFuopt);
  CDialog::OnInitDialog();

  struct Placeholder {
    UINT nID;
    CViewWndCombo** ppCombo;
    bool bPosition;
  } placeholders[] = {{kComboNoticeKind, &m_pNoticeCombo, false},
                      {kComboMessenger, &m_pMessengerCombo, false},
                      {kComboPos, reinterpret_cast<CViewWndCombo**>(&m_pPosCombo), true},
                      {kComboBlink, &m_pBlinkCombo, false}};
  for (const Placeholder& p : placeholders) {
    CWnd* pHolder = GetDlgItem(p.nID);
    if (pHolder == nullptr) continue;
    CRect rc;
    pHolder->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.bottom += 100;
    CViewWndCombo* pCombo = p.bPosition ? new CViewWndPosCombo : new CViewWndCombo;
    *p.ppCombo = pCombo;
    if (!pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rc, this, p.nID)) continue;
    pCombo->SetWindowPos(pHolder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pCombo->SetFont(&TIV_AFX_DATA::GetData().fontNormal);
    pCombo->InitItems(p.bPosition ? kStringPositions : kStringNoticeKinds);
  }

  m_spinDelay.SetRange(0, 99);
  m_spinDelay.SetBuddy(&m_editDelay);
  m_editDelay.SetLimitText(2);

  InitValue();
  m_tab.SetActivePage(0);  // the futures page is the only one
  if (m_nPageMode == 2) ShowMiniSize();
  UpdateData(FALSE);
  return TRUE;
}

// Shows section "Order Info" of a file; the delay's fallback differs between opening and
// the default button.
void COrderSetupDlg::ShowOrderInfo(const CString& strFile, int nDelayFallback) {
  CProfile profile(strFile, kOrderInfo);
  m_chkEnter.SetCheck(profile.GetProfileIntA("EnterWnd", 1) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCheckNoticeView, profile.GetProfileIntA("OrderNoticeViewWnd", 1) ? BST_CHECKED : BST_UNCHECKED);
  if (m_pNoticeCombo) m_pNoticeCombo->SelectItemData(profile.GetProfileIntA("ViewWndNoticeKind", 3));
  if (m_pPosCombo) m_pPosCombo->SelectItemData(profile.GetProfileIntA("ViewWndPos", 3));
  CString strDelay;
  strDelay.Format("%d", profile.GetProfileIntA("ViewWndDelayTime", nDelayFallback));
  m_editDelay.SetWindowText(strDelay);
  CheckDlgButton(kCheckMessenger, profile.GetProfileIntA("OrderNoticeMesseger", 1) ? BST_CHECKED : BST_UNCHECKED);
  if (m_pMessengerCombo) m_pMessengerCombo->SelectItemData(profile.GetProfileIntA("MessengerNoticeKind", 3));
  CheckDlgButton(kCheckBlink, profile.GetProfileIntA("OrderNoticeBtnBlink", 1) ? BST_CHECKED : BST_UNCHECKED);
  if (m_pBlinkCombo) m_pBlinkCombo->SelectItemData(profile.GetProfileIntA("BTNBlinkNoticeKind", 3));
  CheckDlgButton(kCheckKejaInfo, profile.GetProfileIntA("ViewKejaInfo", 1) ? BST_CHECKED : BST_UNCHECKED);
  m_nHedge = profile.GetProfileIntA("Hedge", 1);
  CheckRadioButton(kRadioHedge, kRadioSpeculation, kRadioHedge + m_nHedge);
  UpdateKindCombos();
}

void COrderSetupDlg::InitValue() {
  ShowOrderInfo(dealpad::OrderSetUserPath(), 0);
  m_nFlagValue = CProfile(dealpad::LauncherIniPath(), dealpad::setfile::kConfirmSection).GetProfileIntA("FLAG_VALUE", 1);
}

void COrderSetupDlg::UpdateKindCombos() {
  const struct {
    UINT nCheck;
    CWnd* pCombo;
  } pairs[] = {{kCheckNoticeView, m_pNoticeCombo}, {kCheckMessenger, m_pMessengerCombo}, {kCheckBlink, m_pBlinkCombo}};
  for (const auto& p : pairs)
    if (p.pCombo && p.pCombo->GetSafeHwnd()) p.pCombo->EnableWindow(IsDlgButtonChecked(p.nCheck) == BST_CHECKED);
}

void COrderSetupDlg::OnDefault() {
  ShowOrderInfo(dealpad::OrderSetDefaultPath(), 10);
  if (m_nPageMode != 2) m_pageFuopt.LoadDefaultValue();
}

void COrderSetupDlg::WriteFlagValue() {
  const CString strFile = dealpad::LauncherIniPath();
  dealpad::PrepareSettingsFolder(strFile);
  CProfile(strFile, dealpad::setfile::kConfirmSection).WriteProfileInt("FLAG_VALUE", static_cast<short>(m_nFlagValue));
}

void COrderSetupDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  SaveLoginInfo();
  const CString strFile = dealpad::OrderSetUserPath();
  dealpad::PrepareSettingsFolder(strFile);
  auto checked = [this](UINT nID) { return IsDlgButtonChecked(nID) == BST_CHECKED ? 1 : 0; };
  auto selected = [](CViewWndCombo* pCombo) { return pCombo ? pCombo->GetSelItemData() : -1; };
  CString strDelay;
  m_editDelay.GetWindowText(strDelay);

  CProfile profile(strFile, kOrderInfo);
  profile.WriteProfileInt("EnterWnd", m_chkEnter.GetCheck() == BST_CHECKED ? 1 : 0);
  profile.WriteProfileInt("Tab Page", m_tab.GetActiveIndex());
  profile.WriteProfileInt("OrderNoticeViewWnd", checked(kCheckNoticeView));
  profile.WriteProfileInt("ViewWndNoticeKind", selected(m_pNoticeCombo));
  profile.WriteProfileInt("ViewWndPos", selected(m_pPosCombo));
  profile.WriteProfileInt("ViewWndDelayTime", static_cast<int>(std::atol(strDelay)));
  profile.WriteProfileInt("OrderNoticeMesseger", checked(kCheckMessenger));
  profile.WriteProfileInt("MessengerNoticeKind", selected(m_pMessengerCombo));
  profile.WriteProfileInt("OrderNoticeBtnBlink", checked(kCheckBlink));
  profile.WriteProfileInt("BTNBlinkNoticeKind", selected(m_pBlinkCombo));
  profile.WriteProfileInt("ViewKejaInfo", checked(kCheckKejaInfo));
  profile.WriteProfileInt("Hedge", m_nHedge);

  if (m_nPageMode != 2) m_pageFuopt.SaveValue();
  WriteFlagValue();
  EndDialog(IDOK);
}

void COrderSetupDlg::OnCancel() {
  dealpad::PrepareSettingsFolder(dealpad::OrderSetUserPath());
  WriteFlagValue();
  EndDialog(IDCANCEL);
}

BOOL COrderSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kCheckNoticeView:
      case kCheckMessenger:
      case kCheckBlink:
        UpdateKindCombos();
        return TRUE;
      case kRadioHedge:
      case kRadioSpeculation:
        m_nHedge = LOWORD(wParam) - kRadioHedge;
        return TRUE;
      case kButtonSound:
        RunSoundDialog();
        return TRUE;
      case kButtonDefault:
        OnDefault();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void COrderSetupDlg::RunSoundDialog() {
  COrderSetupSoundDlg dlg(this);
  dlg.DoModal();
}

int COrderSetupDlg::CheckScreenJumun(int nValue) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr) return 0;
  MAINFRAME_REQUEST request{kRequestCheckScreenOrder, GetSafeHwnd(), &nValue};
  return static_cast<int>(pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
}

void COrderSetupDlg::ShowMiniSize() {
  CWnd* pTab = GetDlgItem(kPageTab);
  CWnd* pGroup = GetDlgItem(kGroupConfirm);
  if (pTab == nullptr || pGroup == nullptr) return;
  CRect rcTab, rcGroup, rcDlg;
  pTab->GetWindowRect(&rcTab);
  pGroup->GetWindowRect(&rcGroup);
  const int nShift = rcTab.right - rcGroup.right;
  GetWindowRect(&rcDlg);
  SetWindowPos(nullptr, 0, 0, rcDlg.Width() - nShift, rcDlg.Height(), SWP_NOMOVE | SWP_NOZORDER);
  for (UINT nID : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    CWnd* pButton = GetDlgItem(nID);
    if (pButton == nullptr) continue;
    CRect rc;
    pButton->GetWindowRect(&rc);
    ScreenToClient(&rc);
    pButton->SetWindowPos(nullptr, rc.left - nShift, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
}
