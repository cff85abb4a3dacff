// The menu property sheet: the pages on one record, writing and checking it on OK.
#include "navigator/menueditor.h"

IMPLEMENT_DYNAMIC(CMenuPropertySheet, CDialog)

namespace {

bool Blank(const char* field, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (field[i] != ' ' && field[i] != '\0') return false;
  return true;
}

}  // namespace

CMenuPropertySheet::CMenuPropertySheet(CWnd* pParent, void* pRecord, int nMode)
    : CDialog(IDD, pParent), m_pRecord(static_cast<MAINMENU*>(pRecord)), m_nMode(nMode) {}

CMenuPropertySheet::~CMenuPropertySheet() = default;

BOOL CMenuPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tab1.SetRecord(m_pRecord, m_nMode);
  m_tab.AddPage(&m_tab1);
  if (m_nMode) {
    m_tab2.SetRecord(m_pRecord);
    m_tab3.SetRecord(m_pRecord);
    m_tab.AddPage(&m_tab2);
    m_tab.AddPage(&m_tab3);
  }
  m_tab.SubclassDlgItem(kTabId, this);
  return TRUE;
}

void CMenuPropertySheet::ShowPage(CPropertyPage* pPage) { m_tab.SetActivePage(pPage); }

void CMenuPropertySheet::OnOK() {
  if (m_pRecord == nullptr) return;
  if (m_nMode) {
    m_tab3.SaveData();
    m_tab2.SaveData();
  }
  m_tab1.SaveData();
  const MAINMENU& m = *m_pRecord;
  if (m.kind != 'S' && Blank(m.title, sizeof(m.title))) return ShowPage(&m_tab1);
  if (m_nMode && m.kind == 'N') {
    if (Blank(m.screenNo, sizeof(m.screenNo))) return ShowPage(&m_tab1);
    if (Blank(m.level, sizeof(m.level))) return ShowPage(&m_tab2);
    if (Blank(&m.division, 1)) return ShowPage(&m_tab3);
  }
  CDialog::OnOK();
}
