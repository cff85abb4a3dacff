/*
 * Ties an optional check box in the dialog template to an int that survives the page's controls.
 * The box's id comes from the constructor, and every data exchange binds the box and moves its
 * state; id 0 switches all of this off.
 */
#include "stratlab/shell/defbtnproppage.h"

namespace {
constexpr DWORD kHelpButton = 0x20;  // PSP_HASHELP
}

IMPLEMENT_DYNCREATE(CDefBtnPropPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDefBtnPropPage, CPropertyPage)
END_MESSAGE_MAP()

CDefBtnPropPage::CDefBtnPropPage() : m_nDefaultCheckID(0), m_nDefaultCheck(0), m_bEnableDefault(1) {
  // The flag goes in at construction because the sheet reads m_psp when it creates the page.
  m_psp.dwFlags |= kHelpButton;
}

CDefBtnPropPage::CDefBtnPropPage(UINT nDefaultCheckID, UINT nIDTemplate)
    : CPropertyPage(nIDTemplate), m_nDefaultCheckID(nDefaultCheckID), m_nDefaultCheck(0), m_bEnableDefault(1) {
  m_psp.dwFlags |= kHelpButton;
}

CDefBtnPropPage::~CDefBtnPropPage() = default;

void CDefBtnPropPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (m_nDefaultCheckID == 0) return;
  DDX_Control(pDX, static_cast<int>(m_nDefaultCheckID), m_btnDefault);
  DDX_Check(pDX, static_cast<int>(m_nDefaultCheckID), m_nDefaultCheck);
}

BOOL CDefBtnPropPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();  // exchanges once, which binds the box
  // With id 0 nothing was bound, the handle is null and this step is skipped.
  if (m_btnDefault.GetSafeHwnd()) m_btnDefault.EnableWindow(m_bEnableDefault != 0);
  UpdateData(FALSE);
  return TRUE;
}
