// The menu selection dialog: listing the menus and storing the choice.
#include "navigator/menuselect.h"

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "navigator/menufiles.h"
#include "symboltable/symboltable.h"

IMPLEMENT_DYNAMIC(CMenuSelectDlg, CDialog)

BEGIN_MESSAGE_MAP(CMenuSelectDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr char kSection[] = "Sel_Menu";
constexpr char kKey[] = "Select_Menu";

}  // namespace

CMenuSelectDlg::CMenuSelectDlg(CWnd* pParent) : CDialog(IDD, pParent) {}
CMenuSelectDlg::~CMenuSelectDlg() = default;

CString CMenuSelectDlg::LoadSelectMenu() { return CProfile(LauncherFilePath(), kSection).GetProfileStringA(kKey, ""); }

BOOL CMenuSelectDlg::StoreSelectMenu(const CString& strName) {
  CProfileWriter writer(LauncherFilePath());
  writer.WriteProfileString(kSection, kKey, strName);
  return writer.Save();
}

void CMenuSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CMenuSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LoadMenuList();
  return FALSE;  // the focus is on the list
}

void CMenuSelectDlg::LoadMenuList() {
  CStringArray names;
  if (!CMainMenuMan::GetMenuGroupList(&names)) names.RemoveAll();
  const CString choice = LoadSelectMenu();
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CString base;
  base.LoadString(kBaseMenuString);
  const bool baseChosen = choice.IsEmpty() || choice.CompareNoCase(MenuTableFilePath()) == 0;
  m_list.AddString(base, baseChosen ? data.clrTextUp : data.clrTextSteady, 1);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const bool chosen = !choice.IsEmpty() && choice.CompareNoCase(names[i]) == 0;
    m_list.AddString(names[i], chosen ? data.clrTextUp : data.clrTextSteady, 1);
  }
  const int found = m_list.FindStringExact(0, choice);
  if (found > 0) m_list.SetCurSel(found);
  m_list.SetFocus();
}

void CMenuSelectDlg::OnOK() {
  const int selected = m_list.GetCurSel();
  CString name;
  if (selected == 0)
    name = MenuTableFilePath();
  else if (selected > 0)
    m_list.GetText(selected, name);
  StoreSelectMenu(name);
  CDialog::OnOK();
}

void CMenuSelectDlg::OnDestroy() {
  if (m_list.GetSafeHwnd()) m_list.ResetContent();
  CDialog::OnDestroy();
}
