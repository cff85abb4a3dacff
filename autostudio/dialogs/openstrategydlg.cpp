// The open and save strategy dialog.
#include "dialogs/openstrategydlg.h"

#include "app/settings.h"
#include "app/studioids.h"
#include "autoengine/strategylist.h"
#include "platform/afxstdctl.h"
#include "platform/winfile.h"

namespace autostudio {

namespace {

// Lists the strategy files of a folder and turns a picked or typed name into a full path. The
// mode's command number selects the captions and decides how OnOK treats an existing or absent
// file. A selection in the list is copied to the name field, and OnOK reads that field alone, so
// clicking, double-clicking and typing share one path.
constexpr int kStrategyImage = 3;
constexpr int kMaxNameLength = 50;

bool FileExists(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  // A folder of that name does not count as a file.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(COpenStrategyDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_STRATEGY_LIST, &COpenStrategyDlg::OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, IDC_STRATEGY_LIST, &COpenStrategyDlg::OnListDoubleClick)
END_MESSAGE_MAP()

COpenStrategyDlg::COpenStrategyDlg(UINT nMode, CWnd* pParent, LPCSTR lpszProgramFolder)
    : CDialog(IDD_OPEN_STRATEGY, pParent),
      m_nMode(nMode),
      m_strFolder(lpszProgramFolder != nullptr ? CString(lpszProgramFolder) : Globals().strProgramFolder) {}

BOOL COpenStrategyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The mode's string: its second line titles the dialog and its OK button.
  CString text;
  text.LoadString(m_nMode);
  // A string "Open a strategy\nOpen" gives "Open"; without a line break the whole string is used,
  // and a third line is cut off.
  const int nBreak = text.Find('\n');
  CString caption = nBreak >= 0 ? text.Mid(nBreak + 1) : text;
  if (caption.Find('\n') >= 0) caption = caption.Left(caption.Find('\n'));
  SetWindowText(caption);
  SetDlgItemText(IDOK, caption);

  m_list.SubclassDlgItem(IDC_STRATEGY_LIST, this);
  if (m_images.Create(IDB_STRATEGY_IMAGES, 16, 1, RGB(255, 0, 255))) m_list.SetImageList(&m_images, LVSIL_SMALL);
  CStringArray files;
  ReadFileList(files, m_strFolder + "Spot\\*.qssx");
  for (INT_PTR i = 0; i < files.GetSize(); ++i)
    m_list.InsertItem(static_cast<int>(i), files[i], kStrategyImage);
  m_list.ModifyStyle(0xC00 | LVS_TYPEMASK, LVS_LIST);

  if (auto* pName = static_cast<CEdit*>(GetDlgItem(IDC_STRATEGY_NAME))) {
    // The limit binds typing only, not SetWindowText, so the initial name is cut to the same
    // length by hand.
    pName->LimitText(kMaxNameLength);
    if (!m_strInitialName.IsEmpty()) pName->SetWindowText(m_strInitialName.Left(kMaxNameLength));
    pName->SetFocus();
  }
  return FALSE;
}

void COpenStrategyDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pItem = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // The list also notifies when an item loses its selection; that must not change the name.
  if (pItem->iItem >= 0 && (pItem->uNewState & LVIS_SELECTED) != 0)
    SetDlgItemText(IDC_STRATEGY_NAME, m_list.GetItemText(pItem->iItem, 0));
  *pResult = 0;
}

void COpenStrategyDlg::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  OnOK();
  *pResult = 0;
}

void COpenStrategyDlg::OnOK() {
  CString name;
  GetDlgItemText(IDC_STRATEGY_NAME, name);
  // A name with a path character would leave the Spot folder and never be listed.
  if (!IsValidStrategyName(name)) {
    AfxMessageBox(IDS_INVALID_NAME, MB_OK | MB_ICONWARNING);
    return;
  }
  CString path;
  // The folder must end in a backslash: "C:\\App\\" and "Trend" give "C:\\App\\Spot\\Trend.qssx".
  path.Format("%s%s%s.%s", (LPCSTR)m_strFolder, "Spot\\", (LPCSTR)name, "qssx");
  if (FileExists(path)) {
    // Only saving over an existing file asks first; declining keeps the dialog open.
    if (m_nMode == ID_STRATEGY_SAVE && AfxMessageBox(IDS_SAME_STRATEGY, MB_YESNO) != IDYES) return;
  } else if (m_nMode != ID_STRATEGY_SAVE) {
    // Opening a name without a file does nothing, so the user can correct it.
    return;
  }
  m_strPath = path;
  EndDialog(IDOK);
}

}  // namespace autostudio
