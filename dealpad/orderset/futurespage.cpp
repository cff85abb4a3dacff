// The futures page of the settings dialog: section "Fuopt Info".
#include "dealpad/orderset.h"

#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "common/resstrings.h"
#include "orderset/sectionnames.h"

namespace dealpad::fuoptpage {

enum : UINT {
  kRadioCursorCode = 553,
  kRadioCursorQty = 554,
  kRadioCursorPrice = 555,
  kCheckKeepType = 550,
  kCheckKeepPrice = 551,
  kCheckKeepQty = 552,
  kComboMedo = 557,
  kComboMesu = 558,
  kComboModify = 546,
  kComboMedoExit = 600,
  kComboMesuExit = 601,
  kCheckFixedQty = 560,
  kEditFixedQty = 559,
  kCheckLimitPrice = 531,
  kEditLimitPrice = 536,
  kSpinLimitPrice = 537,
  kCheckLimitQty = 538,
  kEditLimitQty = 539,
  kSpinLimitQty = 540,
  kStringPriceKinds = 62650,
  kPriceKindCount = 14,
};

}  // namespace dealpad::fuoptpage

using namespace dealpad::fuoptpage;

COrderSetupFuopt::COrderSetupFuopt() : CPropertyPage(IDD_ORDER_SETUP_FUOPT) {}
COrderSetupFuopt::~COrderSetupFuopt() = default;

void COrderSetupFuopt::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kComboMedo, m_cmbMedo);
  DDX_Control(pDX, kComboMesu, m_cmbMesu);
  DDX_Control(pDX, kComboModify, m_cmbModify);
  DDX_Control(pDX, kComboMedoExit, m_cmbMedoExit);
  DDX_Control(pDX, kComboMesuExit, m_cmbMesuExit);
  DDX_Control(pDX, kEditFixedQty, m_editVol);
  DDX_Control(pDX, kEditLimitPrice, m_editLimitPrice);
  DDX_Control(pDX, kEditLimitQty, m_editLimitVol);
}

BOOL COrderSetupFuopt::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const CString strKinds = dealpad::ResString(kStringPriceKinds);
  for (CComboBox* pCombo : {&m_cmbMedo, &m_cmbMesu, &m_cmbModify, &m_cmbMedoExit, &m_cmbMesuExit}) {
    pCombo->ModifyStyle(CBS_SORT, 0);
    for (int i = 0; i < static_cast<int>(kPriceKindCount); ++i) pCombo->AddString(ConvertStringTable(strKinds, i));
  }
  SetControlRange();
  LoadUserValue();
  UpdateControlState();
  return TRUE;
}

void COrderSetupFuopt::SetControlRange() {
  m_editVol.SetRange(0, 99999);
  m_editLimitPrice.SetRange(0, 10);
  m_editLimitPrice.Verbose(1);
  m_editLimitVol.SetRange(0, 9999);
  m_editLimitVol.Verbose(1);
  const struct {
    UINT nSpin;
    CWnd* pBuddy;
    int nMax;
  } spins[] = {{kSpinLimitPrice, &m_editLimitPrice, 10}, {kSpinLimitQty, &m_editLimitVol, 9999}};
  for (const auto& s : spins) {
    if (CWnd* pSpin = GetDlgItem(s.nSpin)) {
      pSpin->SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(s.pBuddy->GetSafeHwnd()), 0);
      pSpin->SendMessage(UDM_SETRANGE32, 0, s.nMax);
    }
  }
}

void COrderSetupFuopt::UpdateControlState() {
  if (GetSafeHwnd() == nullptr) return;
  const struct {
    UINT nCheck;
    UINT nControls[2];
  } rules[] = {{kCheckLimitQty, {kEditLimitQty, kSpinLimitQty}},
               {kCheckLimitPrice, {kEditLimitPrice, kSpinLimitPrice}},
               {kCheckFixedQty, {kEditFixedQty, 0}}};
  for (const auto& r : rules) {
    const BOOL bOn = IsDlgButtonChecked(r.nCheck) == BST_CHECKED;
    for (UINT nID : r.nControls)
      if (CWnd* pWnd = nID ? GetDlgItem(nID) : nullptr) pWnd->EnableWindow(bOn);
  }
}

void COrderSetupFuopt::ShowValues(const CString& strFile) {
  CProfile profile(strFile, dealpad::setfile::kFuoptInfo);
  auto check = [&](UINT nID, const char* key) {
    CheckDlgButton(nID, profile.GetProfileIntA(key, 0) ? BST_CHECKED : BST_UNCHECKED);
  };
  auto number = [&](CWnd& edit, const char* key) {
    CString strValue;
    strValue.Format("%d", profile.GetProfileIntA(key, 0));
    edit.SetWindowText(strValue);
  };

  m_nCursor = profile.GetProfileIntA("Cursor", 0);
  for (UINT nID = kRadioCursorCode; nID <= kRadioCursorPrice; ++nID)
    CheckDlgButton(nID, static_cast<int>(nID - kRadioCursorCode) == m_nCursor ? BST_CHECKED : BST_UNCHECKED);
  check(kCheckKeepType, "Keep Memegubun");
  check(kCheckKeepPrice, "Keep Price");
  check(kCheckKeepQty, "Keep Volumn");
  check(kCheckFixedQty, "PriceVol Set");
  m_cmbMedo.SetCurSel(profile.GetProfileIntA("Medo Price", 7));
  m_cmbMesu.SetCurSel(profile.GetProfileIntA("Mesu Price", 7));
  m_cmbMedoExit.SetCurSel(profile.GetProfileIntA("MedoExit Price", 7));
  m_cmbMesuExit.SetCurSel(profile.GetProfileIntA("MesuExit Price", 7));
  m_cmbModify.SetCurSel(profile.GetProfileIntA("Modify Price", 7));
  const LONG lVol = profile.GetProfileLong("Vol Value", -1);
  CString strVol;
  if (lVol >= 0) strVol.Format("%ld", static_cast<long>(lVol));
  m_editVol.SetWindowText(strVol);
  check(kCheckLimitPrice, "Future Limit Price");
  number(m_editLimitPrice, "FUture Limit Price Value");
  check(kCheckLimitQty, "Future Limit Vol");
  number(m_editLimitVol, "Future Limit Vol value");
}

void COrderSetupFuopt::LoadUserValue() {
  m_bInit = TRUE;
  if (m_bDefaultPending) {
    LoadDefaultValue();
    return;
  }
  ShowValues(dealpad::FuoptSettingsPath());
}

void COrderSetupFuopt::LoadDefaultValue() {
  if (!m_bInit) {
    m_bDefaultPending = TRUE;
    return;
  }
  ShowValues(dealpad::OrderSetDefaultPath());
  UpdateControlState();
}

void COrderSetupFuopt::SaveValue() {
  if (!m_bInit) return;
  const CString strFile = dealpad::OrderSetUserPath();
  dealpad::PrepareSettingsFolder(strFile);
  CProfile profile(strFile, dealpad::setfile::kFuoptInfo);
  auto checked = [this](UINT nID) { return IsDlgButtonChecked(nID) == BST_CHECKED ? 1 : 0; };
  auto text = [](CWnd& edit) {
    CString strText;
    edit.GetWindowText(strText);
    return std::atol(strText);
  };

  int nCursor = 0;
  for (UINT nID = kRadioCursorPrice; nID >= kRadioCursorCode; --nID)
    if (checked(nID)) nCursor = static_cast<int>(nID - kRadioCursorCode);
  profile.WriteProfileInt("Cursor", nCursor);
  profile.WriteProfileInt("Keep Memegubun", checked(kCheckKeepType));
  profile.WriteProfileInt("Keep Price", checked(kCheckKeepPrice));
  profile.WriteProfileInt("Keep Volumn", checked(kCheckKeepQty));
  profile.WriteProfileInt("PriceVol Set", checked(kCheckFixedQty));
  profile.WriteProfileInt("Medo Price", m_cmbMedo.GetCurSel());
  profile.WriteProfileInt("Mesu Price", m_cmbMesu.GetCurSel());
  profile.WriteProfileInt("Modify Price", m_cmbModify.GetCurSel());
  profile.WriteProfileInt("MedoExit Price", m_cmbMedoExit.GetCurSel());
  profile.WriteProfileInt("MesuExit Price", m_cmbMesuExit.GetCurSel());
  profile.WriteProfileLong("Vol Value", static_cast<LONG>(text(m_editVol)));
  profile.WriteProfileInt("Future Limit Price", checked(kCheckLimitPrice));
  profile.WriteProfileInt("FUture Limit Price Value", static_cast<int>(text(m_editLimitPrice)));
  profile.WriteProfileInt("Future Limit Vol", checked(kCheckLimitQty));
  profile.WriteProfileInt("Future Limit Vol value", static_cast<int>(text(m_editLimitVol)));
}

BOOL COrderSetupFuopt::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    const UINT nID = LOWORD(wParam);
    if (nID == kCheckLimitQty || nID == kCheckLimitPrice || nID == kCheckFixedQty) {
      UpdateControlState();
      return TRUE;
    }
    if (nID >= kRadioCursorCode && nID <= kRadioCursorPrice) {
      m_nCursor = static_cast<int>(nID - kRadioCursorCode);
      return TRUE;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}
