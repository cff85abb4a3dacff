// The symbol selection dialog: which pages it offers, the start page, OK and the OK
// button's state; and the user-data page.
#include "basekit/profile.h"
#include "common/fields.h"
#include "symbolpick/symboldialog.h"

using symbolpick::HasRecords;

namespace {

const char kSettingsFile[] = ".\\SysFiles\\User\\launcher.ini";
const char kSection[] = "JONGMOK_SELECT";
constexpr UINT kMinTabWidth = 41;

}  // namespace

namespace symbolpick {

int TabPositionOf(const int visible[3], int nLogical) {
  if (nLogical > 2) nLogical = 2;
  int position = -1;
  for (int i = 0; i <= nLogical; ++i)
    if (visible[i]) ++position;
  return position < 0 ? 0 : position;
}

}  // namespace symbolpick

// ---- The user-data page ----

BEGIN_MESSAGE_MAP(CJongMokSelectDMPage, CPropertyPage)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_GRID_SELECT_NOTIFY, &CJongMokSelectDMPage::OnGridSelect)
END_MESSAGE_MAP()

CJongMokSelectDMPage::CJongMokSelectDMPage() : CPropertyPage(IDD_SYMSEL_USERDATA) {}
CJongMokSelectDMPage::~CJongMokSelectDMPage() = default;

BOOL CJongMokSelectDMPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (!m_grid.AttachGrid(this, IDC_SYMSEL_GRID)) return FALSE;
  CProfile profile(kSettingsFile, kSection);
  m_grid.SetNameAscending(profile.GetProfileIntA("Seriesfeed_SortNameAccending", 1) > 0);
  m_grid.GotoCell(0, 0);
  return TRUE;
}

BOOL CJongMokSelectDMPage::OnSetActive() {
  const BOOL result = CPropertyPage::OnSetActive();
  FillItem();
  return result;
}

void CJongMokSelectDMPage::FillItem() {
  if (!m_grid.GetSafeHwnd()) return;
  CPtrArray copy;
  for (INT_PTR i = 0; m_pList && i < m_pList->GetSize(); ++i)
    if (m_pList->GetAt(i)) copy.Add(m_pList->GetAt(i));
  m_grid.FillCodeRows(copy);
}

LRESULT CJongMokSelectDMPage::OnGridSelect(WPARAM wParam, LPARAM) {
  CWnd* sheet = GetParent();
  if (CWnd* holder = sheet ? sheet->GetParent() : nullptr) holder->SendMessage(WM_GRID_SELECT_NOTIFY, wParam, 0);
  return 0;
}

void CJongMokSelectDMPage::OnDestroy() {
  CProfile profile(kSettingsFile, kSection);
  profile.WriteProfileInt("Seriesfeed_SortNameAccending", static_cast<short>(m_grid.IsNameAscending()));
  if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  CPropertyPage::OnDestroy();
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(CJongMokSelectDlg, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_GRID_SELECT_NOTIFY, &CJongMokSelectDlg::OnDbClickGrid)
  ON_MESSAGE(WM_KICKIDLE, &CJongMokSelectDlg::OnKickIdle)
  ON_UPDATE_COMMAND_UI(IDOK, &CJongMokSelectDlg::OnUpdateOKButton)
END_MESSAGE_MAP()

CJongMokSelectDlg::CJongMokSelectDlg(CWnd* pParent, UINT nFlags, POINT ptStart)
    : CDialog(IDD_SYMBOL_SELECT, pParent), m_nFlags(nFlags), m_ptStart(ptStart) {
  if (!HasRecords(CCodeTableMan::GetCodeArrayByOption())) m_nFlags &= ~static_cast<UINT>(SYMSEL_OPTIONS);
}

CJongMokSelectDlg::~CJongMokSelectDlg() { DeleteTabWnd(); }

void CJongMokSelectDlg::SetLastCode(CODE_TABLE* pCode, int bLock, int bExact) {
  m_pSelected = pCode;
  m_bLock = bLock;
  m_bExact = bExact;
}

void CJongMokSelectDlg::SetLastCode(CString strCode, CString strUnderlying, int bLock, int bExact, CString strMonth) {
  m_pSelected = CCodeTableMan::GetCodeRecord(strCode, 1);
  m_strUnderlying = strUnderlying;
  m_strMonth = strMonth;
  m_bLock = bLock;
  m_bExact = bExact;
}

void CJongMokSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SYMSEL_TAB, m_tab);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

void CJongMokSelectDlg::CreateTabWnd() {
  DeleteTabWnd();
  m_pFuture = new CJongMokSelectChinaFuturePage(0);
  m_pOption = new CJongMokSelectChinaOptPage(0);
  m_pUserData = new CJongMokSelectDMPage;
  m_pUserData->SetListArray(m_pDMList);
  m_pPages[0] = m_pFuture;
  m_pPages[1] = m_pOption;
  m_pPages[2] = m_pUserData;
  AddPages();
}

void CJongMokSelectDlg::AddPages() {
  if (m_pSelected) {
    if (m_pSelected->cInstKind == '4') m_nStartTab = 0;
    if (m_pSelected->cInstKind == '6') m_nStartTab = 1;
  }
  if (m_bLock) m_nStartTab = 1;
  const UINT bits[3] = {SYMSEL_FUTURES, SYMSEL_OPTIONS, SYMSEL_USERDATA};
  for (int i = 0; i < 3; ++i) {
    m_bVisible[i] = 0;
    if (!(m_nFlags & bits[i])) continue;
    if (i == 0) m_pFuture->SetSelectInfo(m_pSelected, m_bLock, m_bExact, m_strUnderlying);
    if (i == 1) {
      CODE_TABLE* record = m_strUnderlying.IsEmpty() ? m_pSelected : CCodeTableMan::GetCodeRecord(m_strUnderlying, 1);
      m_pOption->SetSelectInfo(record, m_bLock, m_strMonth);
    }
    m_tab.AddPage(m_pPages[i]);
    m_bVisible[i] = 1;
  }
}

void CJongMokSelectDlg::DeleteTabWnd() {
  // The sheet goes first, so that no page is told anything once it is freed.
  CTabNotifySheet* sheet = m_tab.GetPropertySheet();
  if (sheet->GetSafeHwnd()) sheet->DestroyWindow();
  sheet->Pages().RemoveAll();
  for (CPropertyPage*& page : m_pPages) {
    if (page && page->GetSafeHwnd()) page->DestroyWindow();
    delete page;
    page = nullptr;
  }
  m_pFuture = nullptr;
  m_pOption = nullptr;
  m_pUserData = nullptr;
}

BOOL CJongMokSelectDlg::OnInitDialog() {
  if (!HasRecords(m_pDMList)) m_nFlags &= ~static_cast<UINT>(SYMSEL_USERDATA);
  m_bChosen = FALSE;
  CreateTabWnd();
  CDialog::OnInitDialog();
  if (!m_tab.GetPropertySheet()->GetSafeHwnd()) {
    m_pSelected = nullptr;
    EndDialog(IDOK);
    return TRUE;
  }
  if (m_tab.GetPageCount() == 3) {
    if (CTabCtrl* tab = m_tab.GetTabControl()) tab->SendMessage(TCM_SETMINTABWIDTH, 0, kMinTabWidth);
    m_tab.ModifyTabStyle(0x0B00, 0);
  } else {
    m_tab.ModifyTabStyle(0x0200, 0x0800);
  }
  if (!m_pSelected) {
    CProfile profile(kSettingsFile, kSection);
    m_nStartTab = profile.GetProfileIntA("TabIndex", 0);
  }
  m_tab.SetActivePage(symbolpick::TabPositionOf(m_bVisible, m_nStartTab));
  m_nActivePage = GetActivePageIndex();
  BOOL defaultFocus = TRUE;
  if (m_nActivePage == 0 && m_pFuture->SearchEdit().GetSafeHwnd()) {
    m_pFuture->SearchEdit().SetFocus();
    defaultFocus = FALSE;
  }
  if (m_ptStart.x != 0 && m_ptStart.y != 0)
    SetWindowPos(nullptr, m_ptStart.x, m_ptStart.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return defaultFocus;
}

int CJongMokSelectDlg::GetActivePageIndex() {
  if (!m_tab.GetPropertySheet()->GetSafeHwnd()) return -1;
  const int active = m_tab.GetActiveIndex();
  int position = -1;
  for (int i = 0; i < 3; ++i)
    if (m_bVisible[i] && ++position == active) return i;
  return -1;
}

void CJongMokSelectDlg::OnOK() {
  m_nActivePage = GetActivePageIndex();
  CODE_TABLE* chosen = nullptr;
  if (m_nActivePage == 0) {
    chosen = m_pFuture->CodeGrid().GetSelectCodeTable();
    m_pFuture->SetSelectedCode(chosen);
  } else if (m_nActivePage == 1) {
    chosen = m_pOption->GetSelectedCode();
  } else if (m_nActivePage == 2) {
    chosen = m_pUserData->Grid().GetSelectCodeTable();
  }
  CProfile profile(kSettingsFile, kSection);
  profile.WriteProfileInt("TabIndex", static_cast<short>(m_nActivePage));
  if (!chosen) return;
  m_pSelected = chosen;
  m_bChosen = TRUE;
  if (m_nActivePage == 1)
    EndDialog(IDOK);
  else
    CDialog::OnOK();
}

LRESULT CJongMokSelectDlg::OnDbClickGrid(WPARAM, LPARAM) {
  OnOK();
  return 0;
}

LRESULT CJongMokSelectDlg::OnKickIdle(WPARAM, LPARAM) {
  const int active = GetActivePageIndex();
  if (active == 0 && m_btnOK.GetSafeHwnd()) {
    const BOOL enable = m_pFuture->CodeGrid().HasSelectedRow();
    m_btnOK.ShowWindow(SW_SHOW);
    if (m_btnOK.IsWindowEnabled() != enable) m_btnOK.EnableWindow(enable);
  } else if (active == 1 && m_btnOK.GetSafeHwnd()) {
    m_btnOK.ShowWindow(SW_HIDE);
  }
  return 0;
}

void CJongMokSelectDlg::OnUpdateOKButton(CCmdUI* pCmdUI) {
  if (GetActivePageIndex() == 0) pCmdUI->Enable(m_pFuture->CodeGrid().GetCurrentRow() >= 0);
}

void CJongMokSelectDlg::OnDestroy() {
  DeleteTabWnd();
  CDialog::OnDestroy();
}
