// The user's screen links: the two link files, filling and editing the list, saving.
#include "navigator/screenlinks.h"

#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"

BEGIN_MESSAGE_MAP(CScreenLinkList, CScreenListCtrl)
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CScreenLinkList::OnLButtonDblClk(UINT nFlags, CPoint point) {
  CListCtrl::OnLButtonDblClk(nFlags, point);
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_COMMAND, CUserScreenLinkDlg::kDeleteId, 0);
}

IMPLEMENT_DYNAMIC(CUserScreenLinkDlg, CDialog)

BEGIN_MESSAGE_MAP(CUserScreenLinkDlg, CDialog)
  ON_COMMAND(CUserScreenLinkDlg::kAddId, &CUserScreenLinkDlg::OnAdd)
  ON_COMMAND(CUserScreenLinkDlg::kAddAllId, &CUserScreenLinkDlg::OnAddAll)
  ON_COMMAND(CUserScreenLinkDlg::kDeleteId, &CUserScreenLinkDlg::OnDelete)
  ON_COMMAND(CUserScreenLinkDlg::kDeleteAllId, &CUserScreenLinkDlg::OnDeleteAll)
  ON_COMMAND(CUserScreenLinkDlg::kUpId, &CUserScreenLinkDlg::OnUp)
  ON_COMMAND(CUserScreenLinkDlg::kDownId, &CUserScreenLinkDlg::OnDown)
  ON_UPDATE_COMMAND_UI(CUserScreenLinkDlg::kAddId, &CUserScreenLinkDlg::OnUpdateAdd)
  ON_UPDATE_COMMAND_UI(CUserScreenLinkDlg::kAddAllId, &CUserScreenLinkDlg::OnUpdateAddAll)
  ON_UPDATE_COMMAND_UI(CUserScreenLinkDlg::kDeleteId, &CUserScreenLinkDlg::OnUpdateDel)
  ON_UPDATE_COMMAND_UI(CUserScreenLinkDlg::kUpId, &CUserScreenLinkDlg::OnUpdateDel)
  ON_UPDATE_COMMAND_UI(CUserScreenLinkDlg::kDownId, &CUserScreenLinkDlg::OnUpdateDel)
  ON_UPDATE_COMMAND_UI(CUserScreenLinkDlg::kDeleteAllId, &CUserScreenLinkDlg::OnUpdateDelAll)
  ON_MESSAGE(WM_KICKIDLE, &CUserScreenLinkDlg::OnKickIdle)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CUserScreenLinkDlg::OnSelectScreenID)
END_MESSAGE_MAP()

namespace {

constexpr char kLinkKey[] = "LINK";

CString Section(int nScreen) {
  CString section;
  section.Format("%04d", nScreen);
  return section;
}

CString TrimmedTitle(const MAINMENU* m) {
  CString title(m->title, sizeof(m->title));
  title.TrimRight();
  return title;
}

}  // namespace

CUserScreenLinkDlg::CUserScreenLinkDlg(int nScreen, CWnd* pParent)
    : CDialog(IDD, pParent), m_search(0), m_nScreen(nScreen) {}

CUserScreenLinkDlg::~CUserScreenLinkDlg() = default;

CString CUserScreenLinkDlg::LoadLinkList(int nScreen) {
  return CProfile(UserFilePath(), Section(nScreen)).GetProfileStringA(kLinkKey, "");
}

CString CUserScreenLinkDlg::LoadDefLinkList(int nScreen) {
  return CProfile(DefaultFilePath(), Section(nScreen)).GetProfileStringA(kLinkKey, "");
}

BOOL CUserScreenLinkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (MAINMENU* record = CMainMenuMan::GetMenuRecordbyID(m_nScreen, 0)) {
    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + " - " + CMainMenuMan::GetMenuTitle(record, 1));
  }
  CRect rect;
  if (CWnd* holder = GetDlgItem(kSearchId)) {
    holder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    holder->DestroyWindow();
  }
  m_search.Create(this, rect, kSearchId);
  m_search.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  rect.SetRectEmpty();
  if (CWnd* holder = GetDlgItem(kListId)) {
    holder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    holder->DestroyWindow();
  }
  m_list.Create(rect, this, kListId);
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) m_list.SetFont(&font);
  LoadItem();
  return TRUE;
}

void CUserScreenLinkDlg::LoadItem() {
  m_strLink = LoadLinkList(m_nScreen);
  if (m_strLink.IsEmpty()) m_strLink = LoadDefLinkList(m_nScreen);
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  int fields = 0;
  int added = 0;
  for (;; ++fields) {
    const CString field = ConvertStringTable(m_strLink, fields);
    if (field.IsEmpty()) break;
    MAINMENU* record = CMainMenuMan::GetMenuRecordbyID(field);
    if (record == nullptr || CMainMenuMan::IsViewMenu(record) == '1' || record->kind != 'N') continue;
    const int item = m_list.InsertItem(added, field);
    m_list.SetItemData(item, static_cast<DWORD_PTR>(std::atol(field)));
    m_list.SetItemText(item, 1, TrimmedTitle(record));
    ++added;
  }
  if (added > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetRedraw(TRUE);
  if (fields != added) SaveLinkList();
}

BOOL CUserScreenLinkDlg::SaveLinkList() {
  CString value;
  for (int i = 0; i < m_list.GetItemCount(); ++i) value += m_list.GetItemText(i, 0) + "|";
  CProfileWriter writer(UserFilePath());
  writer.WriteProfileString(Section(m_nScreen), kLinkKey, value);
  return writer.Save();
}

int CUserScreenLinkDlg::AddItem(int nScreen, int nPosition) {
  CString text;
  text.Format("%04d", nScreen);
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    if (m_list.GetItemText(i, 0).Find(text) == 0) {
      m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.EnsureVisible(i, FALSE);
      return 1;
    }
  }
  if (m_list.GetItemCount() >= kMaxLinks) {
    ScreenMsgBox(0, kTooManyString, nullptr, MB_ICONSTOP | MB_TOPMOST);
    Invalidate();
    UpdateWindow();
    return 0;
  }
  MAINMENU* record = CMainMenuMan::GetMenuRecordbyID(nScreen, 0);
  if (record == nullptr) return 0;
  const int at = nPosition < 0 ? m_list.GetItemCount() : nPosition;
  const int item = m_list.InsertItem(at, text);
  m_list.SetItemData(item, static_cast<DWORD_PTR>(nScreen));
  m_list.SetItemText(item, 1, TrimmedTitle(record));
  return 1;
}

int CUserScreenLinkDlg::SelectedLink() const {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  return pos == nullptr ? -1 : m_list.GetNextSelectedItem(pos);
}

int CUserScreenLinkDlg::PickedScreen() const {
  CTreeCtrl& tree = const_cast<CScreenTreeCtrl&>(m_search.m_tree);
  if (tree.GetSafeHwnd()) {
    HTREEITEM item = tree.GetSelectedItem();
    if (item != nullptr && !m_search.m_tree.IsFolder(item)) {
      const int number = std::atoi(tree.GetItemText(item).Left(4));
      if (number > 0) return number;
    }
  }
  const CScreenListCtrl& results = m_search.m_list;
  if (results.GetSafeHwnd()) {
    POSITION pos = results.GetFirstSelectedItemPosition();
    if (pos != nullptr) return std::atoi(results.ItemNumber(results.GetNextSelectedItem(pos)));
  }
  return 0;
}

void CUserScreenLinkDlg::OnAdd() {
  if (const int screen = PickedScreen()) AddItem(screen, -1);
}

void CUserScreenLinkDlg::OnAddAll() {
  CScreenListCtrl& results = m_search.m_list;
  for (int i = 0; i < results.GetItemCount(); ++i)
    if (!AddItem(std::atoi(results.ItemNumber(i)), -1)) break;
}

void CUserScreenLinkDlg::OnDelete() {
  const int item = SelectedLink();
  if (item >= 0) m_list.DeleteItem(item);
}

void CUserScreenLinkDlg::OnDeleteAll() {
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  m_list.SetRedraw(TRUE);
}

void CUserScreenLinkDlg::OnUp() {
  const int item = SelectedLink();
  if (item <= 0) return;
  const int screen = static_cast<int>(m_list.GetItemData(item));
  m_list.DeleteItem(item);
  if (AddItem(screen, item - 1)) m_list.SetItemState(item - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CUserScreenLinkDlg::OnDown() {
  const int item = SelectedLink();
  if (item < 0 || item >= m_list.GetItemCount() - 1) return;
  const int screen = static_cast<int>(m_list.GetItemData(item));
  m_list.DeleteItem(item);
  if (AddItem(screen, item + 1)) m_list.SetItemState(item + 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CUserScreenLinkDlg::OnOK() {
  if (!SaveLinkList()) {
    // The list stays in the open dialog for another try.
    CString format, text;
    format.LoadString(kNotSavedString);
    text.Format(format, static_cast<LPCSTR>(UserFilePath()));
    ScreenMsgBox(0, 0, this, MB_ICONSTOP | MB_TOPMOST, text);
    return;
  }
  CDialog::OnOK();
}

void CUserScreenLinkDlg::OnUpdateAdd(CCmdUI* pCmdUI) { pCmdUI->Enable(PickedScreen() != 0); }

void CUserScreenLinkDlg::OnUpdateAddAll(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_search.m_list.GetSafeHwnd() && m_search.m_list.GetItemCount() > 0);
}

void CUserScreenLinkDlg::OnUpdateDel(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedLink() >= 0); }

void CUserScreenLinkDlg::OnUpdateDelAll(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_list.GetSafeHwnd() && m_list.GetItemCount() > 0);
}

LRESULT CUserScreenLinkDlg::OnKickIdle(WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  (void)lParam;
  UpdateDialogControls(this, FALSE);
  return 0;
}

LRESULT CUserScreenLinkDlg::OnSelectScreenID(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  AddItem(static_cast<int>(wParam), -1);
  return 0;
}
