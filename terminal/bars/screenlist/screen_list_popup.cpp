// The screen-list toolbar's pop-up list of screens, its setup dialog and setting.
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "basekit/wndclass.h"
#include "bars/screenlist/screen_list_toolbar.h"
#include "bars/settings/setting_files.h"

namespace {

constexpr char kPopupClass[] = "ScreenList";
constexpr char kSection[] = "SCREENLISTTB_SETTING";
constexpr char kFloatingKey[] = "IsFloating";
constexpr char kVersionKey[] = "ScreenListTB_Ver";
constexpr short kRowAlignment = UG_ALIGNLEFT | UG_ALIGNVCENTER;
// Lists of more than ten rows are scrolled to row 10. With 11 screens that is the last row, so the
// row exists whenever it is used.
constexpr LONG kScrolledRow = 10;

}  // namespace

CString ScreenListSettingPath() { return SetupFilePath(SETUP_USER_FOLDER, "SetupScreenMode.ini"); }

// A missing key reads as 0, not floating.
int ReadScreenListFloating() { return CProfile(ScreenListSettingPath(), kSection).GetProfileIntA(kFloatingKey, 0); }

// Both keys go through one writer, and the result is that of Save, so a caller learns whether the
// setting was stored.
BOOL WriteScreenListFloating(int bFloating) {
  CProfileWriter writer(ScreenListSettingPath());
  writer.WriteProfileInt(kSection, kVersionKey, 0);
  writer.WriteProfileInt(kSection, kFloatingKey, bFloating ? 1 : 0);
  return writer.Save();
}

// ---------------------------------------------------------------------------------------
// The grid

void CScreenListGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetSH_Width(0);
  SetTH_Height(0);
  SetDefRowHeight(19);
  SetNumberCols(1);
  m_GI->m_bCancelMode = 1;
  SetVS_Width(16);
  SetHS_Height(16);
  SetVirtualFill(1);
  SetDefFont(&TIV_AFX_DATA::GetData().fontNormal);
  CRect rc;
  GetClientRect(rc);
  SetColWidth(0, rc.Width());
  InitialGrid(0, 0);
}

// Only the press chooses a row; the release just goes to the base class. Under any other parent
// the cast gives null and the click chooses nothing.
void CScreenListGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  if (updn)
    if (auto* pPopup = dynamic_cast<CScreenListWnd*>(GetParent())) pPopup->ChooseRow(row);
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
}

// ---------------------------------------------------------------------------------------
// The pop-up

BEGIN_MESSAGE_MAP(CScreenListWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CScreenListWnd::CScreenListWnd(CScreenListWnd** ppOwnerRef, CScreenListToolBarWnd* pOwner)
    : m_pOwner(pOwner), m_ppOwnerRef(ppOwnerRef) {}

CScreenListWnd::~CScreenListWnd() = default;

BOOL CScreenListWnd::Create(CWnd* pParent, const RECT& rect) {
  if (!RegisterPlainWndClass(kPopupClass, LTGRAY_BRUSH)) return FALSE;
  return CreateEx(WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, rect.left,
                  rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

int CScreenListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect rc;
  GetClientRect(rc);
  // Returning -1 makes the creation of the pop-up fail, so it never stands without its grid.
  if (!m_grid.CreateGrid(WS_CHILD | WS_VISIBLE, rc, this, kScreenListGridID)) return -1;
  m_grid.BringWindowToTop();
  m_grid.GotoCell(0, 0);
  return 0;
}

// Row i of the grid and entry i of m_screens must name the same screen, because ChooseRow turns
// the clicked row into a screen by its index. That is why even a null or vanished screen is added.
void CScreenListWnd::Fill(const CPtrArray& screens) {
  m_screens.RemoveAll();
  const LONG n = (LONG)screens.GetSize();
  m_grid.SetNumberRows(n);
  for (LONG i = 0; i < n; ++i) {
    auto* pScreen = static_cast<CWnd*>(screens[i]);
    m_screens.Add(pScreen);
    CString text;
    // A screen gone since keeps its row, empty.
    if (pScreen != nullptr && ::IsWindow(pScreen->GetSafeHwnd())) pScreen->GetWindowText(text);
    m_grid.QuickSetText(0, i, text);
    m_grid.QuickSetAlignment(0, i, kRowAlignment);
  }
  if (n > kScrolledRow) {
    m_grid.GotoRow(kScrolledRow);
    m_grid.SetHS_Height(16);
  } else {
    m_grid.SetHS_Height(0);
  }
  m_grid.RedrawAll();
}

// Goes through the toolbar's own button, so choosing a row does what clicking that button does. A
// screen without a listed button is ignored.
void CScreenListWnd::ChooseRow(LONG row) {
  if (row < 0 || row >= (LONG)m_screens.GetSize()) return;
  if (m_pOwner == nullptr || !::IsWindow(m_pOwner->GetSafeHwnd())) return;
  if (CScreenListFlatBtn* pButton = m_pOwner->FindListedButton(GetScreen((int)row))) pButton->ClickAction();
}

void CScreenListWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can arrive before OnCreate has made the grid, and a size of 0 by 0 leaves the
  // grid as it was.
  if ((cx != 0 || cy != 0) && m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(0, 0, cx, cy);
}

void CScreenListWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  // Posted rather than sent, so the pop-up is not destroyed in the middle of the activation
  // change, which a click on one of its own rows may have caused.
  if (nState == WA_INACTIVE) PostMessage(WM_CLOSE);
}

// MFC offers a child's messages to its parents here too, so Escape works while the grid has the
// focus.
BOOL CScreenListWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    // Closing destroys the window and with it this object, so no member may be used after this
    // call.
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CScreenListWnd::OnDestroy() {
  // The owner's pointer is cleared only while it still names this pop-up; if it already holds a
  // newer one, that stays.
  if (m_ppOwnerRef != nullptr && *m_ppOwnerRef == this) *m_ppOwnerRef = nullptr;
  m_ppOwnerRef = nullptr;
  CWnd::OnDestroy();
}

// The object frees itself with its window, so it must be created with new and never deleted by its
// owner.
void CScreenListWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------------------------------
// The setup dialog

CScreenListTBSetupDlg::CScreenListTBSetupDlg(CWnd* pParent) : CDialog(IDD, pParent) {}
CScreenListTBSetupDlg::~CScreenListTBSetupDlg() = default;

BOOL CScreenListTBSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only a stored 1 means floating; 0 or any other value ticks the show-all choice.
  const BOOL bFloating = ReadScreenListFloating() == 1;
  CheckDlgButton(kFloatingOnlyID, bFloating ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowAllID, bFloating ? BST_UNCHECKED : BST_CHECKED);
  return TRUE;
}

void CScreenListTBSetupDlg::OnOK() {
  WriteScreenListFloating(IsDlgButtonChecked(kFloatingOnlyID) == BST_CHECKED ? 1 : 0);
  CDialog::OnOK();
}
