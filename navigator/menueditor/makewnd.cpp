// The menu-making window: the search list and the menu view side by side, Save and Apply.
#include "basekit/kitdata.h"
#include "basekit/screenback.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "navigator/menueditor.h"
#include "navigator/menufiles.h"
#include "navigator/menuselect.h"

IMPLEMENT_DYNAMIC(CMenuMakeWnd, CWnd)

BEGIN_MESSAGE_MAP(CMenuMakeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CMenuMakeWnd::OnLeftSelect)
  ON_MESSAGE(WM_TIV_IS_SCREEN_IN_MENU, &CMenuMakeWnd::IsUseMenu)
  ON_COMMAND(CMenuMakeWnd::kSaveId, &CMenuMakeWnd::OnSave)
  ON_COMMAND(CMenuMakeWnd::kApplyId, &CMenuMakeWnd::OnApply)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
}

CMenuMakeWnd::CMenuMakeWnd() = default;

CMenuMakeWnd::~CMenuMakeWnd() {
  delete m_pSearch;
  delete m_pView;
}

CMenuView* CMenuMakeWnd::MakeView(int nMode) { return new CMenuView(nMode); }

int CMenuMakeWnd::FindName(CString strName) {
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
    if (m_names[i].CompareNoCase(strName) == 0) return 1;
  return 0;
}

int CMenuMakeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  m_pSearch = new CScreenSearch(m_nMode);
  m_pSearch->SetMakeMode(1);
  m_pSearch->SetOthermenuVisible(0, 0, 0, 1);
  m_pSearch->Create(this, CRect(0, 0, kSearchRight, client.bottom), static_cast<UINT>(-1));

  CString captions;
  captions.LoadString(kButtonString);
  m_btnSave.Create(ConvertStringTable(captions, 1), kChildStyle, CRect(252, 2, 290, 26), this, kSaveId);
  m_btnApply.Create(ConvertStringTable(captions, 4), kChildStyle, CRect(292, 2, 330, 26), this, kApplyId);

  m_pView = MakeView(m_nMode);
  m_pView->Create(CRect(252, 28, client.right, client.bottom - 4), this, kViewId, kChildStyle);
  m_pView->InitView(0, MenuTableFilePath(), 1);
  return 0;
}

void CMenuMakeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pSearch && m_pSearch->GetSafeHwnd()) m_pSearch->MoveWindow(0, 0, kSearchRight, cy);
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->MoveWindow(252, 30, std::max(cx - 252, 0), std::max(cy - 30, 0));
}

BOOL CMenuMakeWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CMenuMakeWnd::OnDestroy() {
  m_names.RemoveAll();
  if (m_pSearch) {
    if (m_pSearch->GetSafeHwnd()) m_pSearch->DestroyWindow();
    delete m_pSearch;
    m_pSearch = nullptr;
  }
  if (m_pView) {
    if (m_pView->GetModify() && ScreenMsgBox(0, kSaveQuestion, this, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // A failed save is told as any command's is, and the window still comes down whole.
      try {
        m_pView->Save(m_strMenuName, 0);
      } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
      }
    }
    if (m_pView->GetSafeHwnd()) m_pView->DestroyWindow();
    delete m_pView;
    m_pView = nullptr;
  }
  CWnd::OnDestroy();
}

LRESULT CMenuMakeWnd::OnLeftSelect(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  if (m_pView)
    if (MAINMENU* record = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(wParam), 1)) m_pView->EndAdd(record);
  return 0;
}

LRESULT CMenuMakeWnd::IsUseMenu(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  if (m_pView == nullptr) return 0;
  return m_pView->IsExistMenu(reinterpret_cast<void*>(wParam));
}

void CMenuMakeWnd::OnSave() {
  if (m_pView && m_pView->GetModify()) m_pView->Save(m_strMenuName, 0);
}

void CMenuMakeWnd::OnApply() {
  OnSave();
  CMenuSelectDlg::StoreSelectMenu(m_strMenuName);
  if (m_nMode) CMainMenuMan::SetUseTotalMenu(0);
  if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_TIV_RELOAD_MAIN_MENU, 0, 0);
  CMainMenuMan::SetUseTotalMenu(1);
}
