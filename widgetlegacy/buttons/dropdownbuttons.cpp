// Drop-down buttons, their menu measuring and the self-widening combo.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "widgetlegacy/buttons.h"

namespace widgetlegacy {

namespace {

const UINT kMainToolbarId = 62664;
const UINT kMainTextId = 1122;
const UINT kArrowId = 1123;

// Loads the menu, hooks the drawing to the notify window and tracks the pop-up.
template <typename Prepare>
void RunMenu(CWnd* self, CWnd* pNotify, UINT nMenuID, int nSubMenu, Prepare prepare) {
  LPCSTR name = MAKEINTRESOURCE(LOWORD(nMenuID));
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_MENU);
  HMENU hMenu = ::LoadMenu(hInst, name);
  if (hMenu == nullptr) hMenu = ::LoadMenu(GetKitResourceHandle(), name);
  if (hMenu == nullptr) return;
  HMENU hPopup = ::GetSubMenu(hMenu, nSubMenu);
  if (hPopup != nullptr && pNotify != nullptr) {
    CRect rc;
    self->GetWindowRect(&rc);
    CPopupSubMenu hook;
    hook.HookWindow(pNotify);
    prepare(CMenu::FromHandle(hPopup));
    ::TrackPopupMenu(hPopup, TPM_LEFTBUTTON, rc.left, rc.bottom, 0, pNotify->m_hWnd, nullptr);
    hook.HookWindow((CWnd*)nullptr);
  }
  ::DestroyMenu(hMenu);
}

// The tool text of a drop-down control: the whole string resource of its id, in a
// malloc'd copy the framework frees.
LPSTR ToolTextCopy(UINT nID) {
  CString text;
  if (!text.LoadString(nID)) {
    char buf[1024] = {};
    if (::LoadString(GetKitResourceHandle(), nID, buf, sizeof buf) > 0) text = buf;
  }
  size_t n = (size_t)text.GetLength();
  char* p = static_cast<char*>(std::malloc(n + 1));
  if (p == nullptr) return LPSTR_TEXTCALLBACK;
  std::memcpy(p, (LPCSTR)text, n);
  p[n] = 0;
  return p;
}

INT_PTR HitWithText(const CWnd* self, INT_PTR hit, TOOLINFO* pTI) {
  if (hit != -1 && pTI != nullptr) pTI->lpszText = ToolTextCopy((UINT)self->GetDlgCtrlID());
  return hit;
}

void Tick(CMenu* pPopup, LRESULT index) {
  if (index >= 0) pPopup->CheckMenuItem((UINT)index, MF_BYPOSITION | MF_CHECKED);
}

void MoveArrow(CWnd* self, CXTRollOverButton& arrow, int cx) {
  CRect rcArrow, rcSelf;
  arrow.GetClientRect(&rcArrow);
  self->GetClientRect(&rcSelf);
  int d = rcArrow.Width() - cx;
  if (d > 0) arrow.MoveWindow(rcSelf.Width() - d - cx, 0, cx, rcArrow.Height());
}

}  // namespace

// ---- CToolBarDropDownBtn ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CToolBarDropDownBtn, CWnd)
  ON_BN_CLICKED(1123, &CToolBarDropDownBtn::OnArrow)
END_MESSAGE_MAP()

CToolBarDropDownBtn::CToolBarDropDownBtn() : m_pNotifyWnd(nullptr), m_nMenuID(0), m_nSubMenu(0), m_bUseArrow(1) {}

CToolBarDropDownBtn::~CToolBarDropDownBtn() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CToolBarDropDownBtn::Create(DWORD dwBtnStyle, const char* lpszText, RECT rcMain, CRect rcArrow,
                                 CWnd* pNotifyWnd, CWnd* pParent, UINT nID) {
  CRect rcWnd = rcMain;
  rcWnd.right += rcArrow.right;
  if (!CWnd::CreateEx(WS_EX_TRANSPARENT, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rcWnd, pParent, nID))
    return 0;
  m_pNotifyWnd = pNotifyWnd;
  rcArrow.OffsetRect(rcMain.right, 0);
  m_btnMain.Create(lpszText ? lpszText : "", dwBtnStyle | WS_CHILD | WS_VISIBLE, rcMain, this, kMainToolbarId);
  m_btnArrow.Create("", dwBtnStyle | WS_CHILD | WS_VISIBLE, rcArrow, this, kArrowId);
  EnableWindow(0);
  EnableToolTips(TRUE);
  m_btnMain.SetEnableToolTip(1);
  return 1;
}

BOOL CToolBarDropDownBtn::EnableWindow(BOOL bEnable) {
  if (bEnable == 1 && m_btnMain.m_hWnd && m_btnMain.IsWindowEnabled()) return 1;
  if (m_btnMain.m_hWnd) m_btnMain.EnableWindow(bEnable);
  if (m_btnArrow.m_hWnd) m_btnArrow.EnableWindow(bEnable);
  CWnd::EnableWindow(bEnable);
  return 1;
}

void CToolBarDropDownBtn::SetBitmapArrow(UINT nBitmap, int cx, int cy, CPoint ptMask) {
  MoveArrow(this, m_btnArrow, cx);
  m_btnArrow.SetBitmaps(nBitmap, cx, cy, ptMask);
}

void CToolBarDropDownBtn::SetBitmapMain(UINT nBitmap, int cx, int cy, CPoint ptMask) {
  CRect rc;
  m_btnMain.GetClientRect(&rc);
  if (rc.Width() != cx) m_btnMain.MoveWindow(rc.Width() - cx, 0, cx, rc.Height());
  m_btnMain.SetBitmaps(nBitmap, cx, cy, ptMask);
}

INT_PTR CToolBarDropDownBtn::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  return HitWithText(this, CWnd::OnToolHitTest(point, pTI), pTI);
}

BOOL CToolBarDropDownBtn::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  bool forward = pHandlerInfo == nullptr && ((nCode == 0 && nID == kMainToolbarId) || nCode == (int)CN_UPDATE_COMMAND_UI);
  CWnd* target = m_pNotifyWnd ? m_pNotifyWnd->GetParent() : nullptr;
  if (!forward || target == nullptr) return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  return target->OnCmdMsg((UINT)GetDlgCtrlID(), nCode, pExtra, nullptr);
}

CWnd* CToolBarDropDownBtn::QueryWindow() { return m_pNotifyWnd; }

void CToolBarDropDownBtn::PrepareMenu(CMenu* pPopup) {
  CWnd* q = QueryWindow();
  if (m_bUseArrow == 1 && q != nullptr) Tick(pPopup, q->SendMessage(WM_DROPDOWN_CURITEM, 0, 0));
}

void CToolBarDropDownBtn::OnArrow() {
  RunMenu(this, m_pNotifyWnd, m_nMenuID, m_nSubMenu, [this](CMenu* p) { PrepareMenu(p); });
}

CToolBarDropDownBtn2::CToolBarDropDownBtn2() { m_bUseArrow = 0; }

CWnd* CToolBarDropDownBtn2::QueryWindow() { return m_pNotifyWnd ? m_pNotifyWnd->GetParent() : nullptr; }

void CToolBarDropDownBtn2::PrepareMenu(CMenu* pPopup) {
  CToolBarDropDownBtn::PrepareMenu(pPopup);
  CWnd* q = QueryWindow();
  if (q == nullptr) return;
  pPopup->EnableMenuItem(30006, MF_BYCOMMAND | (q->SendMessage(WM_DROPDOWN_ENABLE30006, 0, 0) == 1 ? MF_ENABLED : MF_GRAYED));
  pPopup->EnableMenuItem(30005, MF_BYCOMMAND | (q->SendMessage(WM_DROPDOWN_ENABLE30005, 0, 0) == 1 ? MF_ENABLED : MF_GRAYED));
}

void CToolBarDropDownBtn2::ShowControl(BOOL bShow) {
  if ((IsWindowVisible() != FALSE) == (bShow != FALSE)) return;
  int cmd = bShow ? SW_SHOWNOACTIVATE : SW_HIDE;
  ShowWindow(cmd);
  m_btnMain.ShowWindow(cmd);
  m_btnArrow.ShowWindow(cmd);
}

// ---- CTextDropDownBtn ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTextDropDownBtn, CWnd)
  ON_BN_CLICKED(1123, &CTextDropDownBtn::OnArrow)
END_MESSAGE_MAP()

CTextDropDownBtn::CTextDropDownBtn() : m_pNotifyWnd(nullptr), m_nMenuID(0), m_nSubMenu(0), m_bUseArrow(1) {}

CTextDropDownBtn::~CTextDropDownBtn() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTextDropDownBtn::Create(DWORD dwBtnStyle, const char* lpszText, RECT rcMain, CRect rcArrow, CWnd* pParent,
                              UINT nID) {
  CRect rcWnd = rcMain;
  rcWnd.right += rcArrow.right;
  if (!CWnd::CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rcWnd, pParent, nID)) return 0;
  m_pNotifyWnd = pParent;
  rcArrow.OffsetRect(rcMain.right, 0);
  m_btnMain.Create(lpszText ? lpszText : "", dwBtnStyle | WS_CHILD | WS_VISIBLE, rcMain, this, kMainTextId);
  m_btnArrow.Create("", dwBtnStyle | WS_CHILD | WS_VISIBLE, rcArrow, this, kArrowId);
  m_btnMain.SetXButtonStyle(2, TRUE);
  m_btnArrow.SetXButtonStyle(2, TRUE);
  m_btnMain.SendMessage(WM_SETFONT, (WPARAM)CXTAuxData::GetData().font.GetSafeHandle(), TRUE);
  m_btnArrow.SetSemiFlat(TRUE);
  EnableWindow(0);
  EnableToolTips(TRUE);
  return 1;
}

void CTextDropDownBtn::SetMainBtnWidth(int nWidth) {
  CRect rc;
  m_btnMain.GetClientRect(&rc);
  if (rc.Width() != nWidth) m_btnMain.MoveWindow(rc.Width() - nWidth, 0, nWidth, rc.Height());
}

void CTextDropDownBtn::SetMainBtnText(const char* lpszText) { m_btnMain.SetWindowText(lpszText); }

BOOL CTextDropDownBtn::EnableWindow(BOOL bEnable) {
  if (bEnable == 1 && m_btnMain.m_hWnd && m_btnMain.IsWindowEnabled()) return 1;
  if (m_btnMain.m_hWnd) m_btnMain.EnableWindow(bEnable);
  if (m_btnArrow.m_hWnd) m_btnArrow.EnableWindow(bEnable);
  CWnd::EnableWindow(bEnable);
  return 1;
}

void CTextDropDownBtn::SetBitmapArrow(UINT nBitmap, int cx, int cy, CPoint ptMask) {
  MoveArrow(this, m_btnArrow, cx);
  m_btnArrow.SetBitmaps(nBitmap, cx, cy, ptMask);
}

INT_PTR CTextDropDownBtn::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  return HitWithText(this, CWnd::OnToolHitTest(point, pTI), pTI);
}

BOOL CTextDropDownBtn::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  bool forward = pHandlerInfo == nullptr && ((nCode == 0 && nID == kMainTextId) || nCode == (int)CN_UPDATE_COMMAND_UI);
  if (!forward || m_pNotifyWnd == nullptr) return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  return m_pNotifyWnd->OnCmdMsg((UINT)GetDlgCtrlID(), nCode, pExtra, nullptr);
}

void CTextDropDownBtn::PrepareMenu(CMenu* pPopup) {
  if (m_bUseArrow == 1 && m_pNotifyWnd != nullptr) Tick(pPopup, m_pNotifyWnd->SendMessage(WM_TIV_QUERY_DROPDOWN_CHECK, 0, 0));
}

void CTextDropDownBtn::OnArrow() {
  RunMenu(this, m_pNotifyWnd, m_nMenuID, m_nSubMenu, [this](CMenu* p) { PrepareMenu(p); });
}

CTextDropDownBtn2::CTextDropDownBtn2() : m_nMenuCount(0) {}

void CTextDropDownBtn2::PrepareMenu(CMenu* pPopup) {
  Tick(pPopup, 0);
  if (m_strMenuList.IsEmpty() || m_pNotifyWnd == nullptr) return;
  if (m_pNotifyWnd->SendMessage(WM_TEXTDROPDOWN_ALLOWLIST, 0, 0) == 0) return;
  pPopup->AppendMenu(MF_SEPARATOR, 0, (LPCSTR)nullptr);
  for (int i = 0; i < m_nMenuCount; i++)
    pPopup->AppendMenu(MF_STRING, (UINT_PTR)(70000 + i), legacykit::ConvertStringTable(m_strMenuList, i));
}

// ---- CPopupSubMenu ---------------------------------------------------------------------

BOOL CPopupSubMenu::OnMeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (CXTCoolMenu::OnMeasureItem(lpMIS) != 1) return 0;
  XT_MENUITEM* item = ItemFromData(lpMIS->itemData);
  if (item == nullptr) return 1;
  if (item->fType & MF_SEPARATOR) {
    lpMIS->itemWidth = 0;
    return 1;
  }
  if (item->strText.IsEmpty()) {
    lpMIS->itemWidth = 100;
    return 1;
  }
  CXTAuxData& aux = CXTAuxData::GetData();
  bool isDefault = item->hMenu && (::GetMenuState(item->hMenu, item->nID, MF_BYCOMMAND) & MFS_DEFAULT);
  CString text = item->strText;
  text.Replace("\t", "XXX");
  CWindowDC dc(nullptr);
  CFont* pOld = dc.SelectObject(isDefault ? &aux.fontMenuBold : &aux.fontMenu);
  int width = dc.GetTextExtent(text).cx;
  dc.SelectObject(pOld);
  lpMIS->itemWidth = (UINT)(aux.bXPMode ? width + GetImageColumnWidth() + 28 : width + 2 * GetImageColumnWidth() + 2);
  return 1;
}

// ---- CXTAdjustWidthCombo ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTAdjustWidthCombo, CXTFlatComboBox)
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CXTAdjustWidthCombo::OnDropdown)
END_MESSAGE_MAP()

void CXTAdjustWidthCombo::OnDropdown() {
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(GetFont());
  int widest = 0;
  for (int i = 0; i < GetCount(); i++) {
    CString text;
    GetLBText(i, text);
    widest = std::max(widest, (int)dc.GetTextExtent(text).cx + ::GetSystemMetrics(SM_CXVSCROLL));
  }
  dc.SelectObject(pOld);
  SetDroppedWidth((UINT)widest);
}

}  // namespace widgetlegacy
