// The screen combo: an edit and a drop button in a white, framed box; the recent and
// search lists come from the main frame and are shared with every other combo.
#include <cstdlib>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/placeholder.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "navigator/screencombo.h"

namespace {

constexpr char kComboClass[] = "ScreenComboClass";
constexpr int kRequestScreenComboList = 20;  // request of WM_TIV_MAINFRAME_REQUEST
constexpr UINT kToolTipString = 63004;       // field 0: the combo's tool tip
constexpr COLORREF kFrameColour = RGB(99, 115, 133);

CScreenComboList* AskList(CWnd* pMain, HWND hSender, int nSelector) {
  if (pMain == nullptr) return nullptr;
  MAINFRAME_REQUEST request{};
  request.nRequestCode = kRequestScreenComboList;
  request.hSender = hSender;
  request.pData = &nSelector;
  CWnd* pList = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
  return DYNAMIC_DOWNCAST(CScreenComboList, pList);
}

BOOL IsListVisible(const CScreenComboList* pList) {
  return pList != nullptr && ::IsWindow(pList->GetSafeHwnd()) && pList->IsWindowVisible();
}

CString FourCharacters(const MAINMENU* pRecord) { return CString(pRecord->screenNo, 4).TrimRight(); }

}  // namespace

IMPLEMENT_DYNAMIC(CScreenComboWnd, CWnd)

BEGIN_MESSAGE_MAP(CScreenComboWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_BN_CLICKED(CScreenComboWnd::kDropId, &CScreenComboWnd::OnDropClicked)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CScreenComboWnd::OnRcvMenuTable)
END_MESSAGE_MAP()

CScreenComboWnd::CScreenComboWnd() = default;

CScreenComboWnd::~CScreenComboWnd() {
  for (CScreenComboList* pList : {m_pRecentList, m_pSearchList})
    if (pList != nullptr && pList->GetMainWnd() == this) pList->HideList();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CScreenComboWnd::ResisterClass() {
  WNDCLASS wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::GetClassInfo(hInst, kComboClass, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kComboClass;
  return AfxRegisterClass(&wc);
}

BOOL CScreenComboWnd::Create(CWnd* pParent, RECT rect, UINT nID, CWnd*) {
  ResisterClass();
  if (!CWnd::CreateEx(0, kComboClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, pParent, nID)) return FALSE;
  EnableToolTips(TRUE);
  return TRUE;
}

BOOL CScreenComboWnd::CreateWithDialog(CWnd* pDialog, UINT nPlaceholderID, CWnd* pNotify) {
  CRect rc;
  CWnd* pPlaceholder = FindPlaceholder(pDialog, nPlaceholderID, rc);
  if (pPlaceholder == nullptr) return FALSE;
  if (!Create(pDialog, rc, kDialogComboId, pNotify)) return FALSE;
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pPlaceholder->ShowWindow(SW_HIDE);
  return TRUE;
}

int CScreenComboWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CreateSubControl();
  return 0;
}

void CScreenComboWnd::CreateSubControl() {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain != nullptr) {
    m_pFile = reinterpret_cast<RECENT_SCREEN_FILE*>(pMain->SendMessage(WM_TIV_GET_FRAME_VALUE_B, 0, 0));
    m_pRecentList = AskList(pMain, m_hWnd, 1);
    m_pSearchList = AskList(pMain, m_hWnd, 0);
  }
  m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kEditId);
  m_edit.SetFont(&TIV_AFX_DATA::GetData().fontSmallBold);
  m_edit.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_drop.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kDropId);
  m_edit.SetWindowText("");

  CString tip;
  tip.LoadString(kToolTipString);
  tip = ConvertStringTable(tip, 0);
  if (m_tips.Create(this)) {
    m_tips.AddTool(&m_edit, tip);
    m_tips.AddTool(&m_drop, tip);
    m_tips.Activate(TRUE);
  }
}

BOOL CScreenComboWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_tips.GetSafeHwnd() != nullptr && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
    m_tips.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

void CScreenComboWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
  if (m_edit.GetSafeHwnd() != nullptr) {
    CClientDC dc(&m_edit);
    CFont* pOld = dc.SelectObject(m_edit.GetFont());
    const int nTextHeight = dc.GetTextExtent("99").cy;
    dc.SelectObject(pOld);
    m_edit.MoveWindow(10, (cy - nTextHeight) / 2, cx - 36, nTextHeight);
  }
  if (m_drop.GetSafeHwnd() != nullptr) m_drop.MoveWindow(cx - 15, cy / 2 - 7, 13, 14);
}

void CScreenComboWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CDC memDC;
  CBitmap bitmap;
  memDC.CreateCompatibleDC(&dc);
  bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* pOld = memDC.SelectObject(&bitmap);
  memDC.FillSolidRect(&rc, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, kFrameColour);
  CPen* pOldPen = memDC.SelectObject(&pen);
  memDC.MoveTo(rc.left, rc.bottom - 1);
  memDC.LineTo(rc.left, rc.top);
  memDC.LineTo(rc.right - 1, rc.top);
  memDC.LineTo(rc.right - 1, rc.bottom - 1);
  memDC.LineTo(rc.left, rc.bottom - 1);
  memDC.SelectObject(pOldPen);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
  memDC.SelectObject(pOld);
}

void CScreenComboWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  if (m_edit.GetSafeHwnd() != nullptr) m_edit.SetFocus();
}

// ---------------------------------------------------------------------------------------
// What the edit shows and the recent entries

void CScreenComboWnd::AddScreenListByMain(CString strNumber) {
  MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(strNumber);
  if (pRecord == nullptr || m_pRecentList == nullptr) return;
  m_pRecentList->AddStringList(pRecord);
  m_edit.SetWindowText(strNumber);
}

void CScreenComboWnd::SetMenuID(CString strID) {
  strID.TrimRight();
  if (strID.IsEmpty()) {
    m_edit.SetWindowText("");
    return;
  }
  // Compared with the 4-character numbers: a 6-character dialog id finds nothing.
  MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(strID);
  if (pRecord == nullptr) return;
  m_edit.SetWindowText(FourCharacters(pRecord));
  if (m_pRecentList != nullptr) m_pRecentList->AddStringList(pRecord);
  if (m_pFile != nullptr) std::memcpy(m_pFile->szLastNumber, pRecord->screenNo, sizeof(m_pFile->szLastNumber));
}

void CScreenComboWnd::SetMenuTable(MAINMENU* pRecord) {
  if (pRecord != nullptr) m_edit.SetWindowText(FourCharacters(pRecord));
}

int CScreenComboWnd::GetSelectedMenuID(CString& strOut) {
  CString text;
  GetWindowTextA(text);
  text.TrimRight();
  strOut.Empty();
  if (text.IsEmpty()) return 0;
  MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(text);
  if (pRecord == nullptr) pRecord = CMainMenuMan::GetMenuRecordbyName(text);
  if (pRecord == nullptr) return 0;
  strOut = CString(pRecord->screenNo, 4);
  return 1;
}

void CScreenComboWnd::GetWindowTextA(CString& strOut) {
  if (m_edit.GetSafeHwnd() != nullptr)
    m_edit.GetWindowTextA(strOut);
  else
    strOut.Empty();
}

void CScreenComboWnd::SetFocus() {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

BOOL CScreenComboWnd::EnableWindow(BOOL bEnable) {
  if ((IsWindowEnabled() != FALSE) != (bEnable != FALSE)) {
    CWnd::EnableWindow(bEnable);
    Invalidate();
  }
  return TRUE;
}

LRESULT CScreenComboWnd::OnRcvMenuTable(WPARAM wParam, LPARAM) {
  auto* pRecord = reinterpret_cast<MAINMENU*>(wParam);
  CheckHideListCtrl();
  if (pRecord == nullptr) return 0;
  SetMenuID(CString(pRecord->screenNo, 6));
  SetMenuTable(pRecord);
  SetFocus();
  return 0;
}

// ---------------------------------------------------------------------------------------
// The lists

void CScreenComboWnd::CheckHideListCtrl() {
  if (m_pSearchList != nullptr) m_pSearchList->HideList();
  if (m_pRecentList != nullptr) m_pRecentList->HideList();
}

void CScreenComboWnd::OnDropClicked() { OnDropBtn(); }

void CScreenComboWnd::OnDropBtn() {
  CString number;
  GetSelectedMenuID(number);
  if (m_pRecentList != nullptr) {
    m_pRecentList->SetMainWnd(this);
    m_pRecentList->LoadScreenMenuList();
    m_pRecentList->ShowSelectCodeList(number);
  }
  SetFocus();
}

void CScreenComboWnd::StartSearch() {
  CString text;
  GetWindowTextA(text);
  if (text.IsEmpty() || (text[0] >= '0' && text[0] <= '9') || m_pSearchList == nullptr) return;
  if (IsListVisible(m_pRecentList)) m_pRecentList->HideList();
  m_pSearchList->SetMainWnd(this);
  m_pSearchList->SearchByName(text);
}

int CScreenComboWnd::IsApplyCode() {
  if (IsListVisible(m_pRecentList)) return m_pRecentList->SelectCurCode();
  if (IsListVisible(m_pSearchList)) return m_pSearchList->SelectCurCode();
  return 0;
}

void CScreenComboWnd::OnRCV_VK_UPDOWN(UINT nKey) {
  CScreenComboList* pList = IsListVisible(m_pSearchList) ? m_pSearchList
                            : IsListVisible(m_pRecentList) ? m_pRecentList
                                                           : nullptr;
  CString name;
  if (pList != nullptr) {
    pList->OnRcvVK(name, nKey);
    if (MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyName(name)) {
      m_edit.SetWindowText(FourCharacters(pRecord));
      SetFocus();
    }
    return;
  }
  // No list open: walk the last search's results and take the name as chosen.
  if (m_pSearchList == nullptr) return;
  m_pSearchList->OnRcvVK(name, nKey);
  if (MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyName(name))
    SendMessage(WM_TIV_OPEN_SCREEN, reinterpret_cast<WPARAM>(pRecord), 0);
}
