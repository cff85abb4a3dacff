// The code selector's window: creation of its parts, layout by the screen's scale
// factors, painting of the frame and the spin arrows, colours, focus and the owner
// screen's questions.
#include <cstring>

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "basekit/placeholder.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "basekit/wndclass.h"
#include "common/fields.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/infobar.h"
#include "symbolpick/itemselect.h"

namespace {

constexpr char kSelectClass[] = "JongmokCodeClass";
constexpr UINT kSearchBitmap = 9176;
constexpr UINT kToolTipString = 60520;  // "商品选择"
constexpr COLORREF kFramePen = RGB(150, 155, 166);

COLORREF AreaColour(int nArea) {
  return nArea == 2 ? TIV_AFX_DATA::GetData().clrScreenBack : symbolpick::DesignArea1();
}

}  // namespace

// Counts the living selectors. The first one creates the shared pens and brushes and the last one
// deletes them, so none may be used by code that outlives the selectors.
int CJongCodeSelect::s_nInstances = 0;
CPen* CJongCodeSelect::s_pPen[2] = {nullptr, nullptr};
CBrush* CJongCodeSelect::s_pBrush[2] = {nullptr, nullptr};

IMPLEMENT_DYNAMIC(CJongCodeSelect, CWnd)

BEGIN_MESSAGE_MAP(CJongCodeSelect, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_MOUSELEAVE, &CJongCodeSelect::OnMouseLeave)
  ON_BN_CLICKED(IDC_CODESELECT_SEARCH, &CJongCodeSelect::OnBtnClick)
  ON_BN_CLICKED(IDC_CODESELECT_DROP, &CJongCodeSelect::OnDropClick)
  ON_MESSAGE(WM_CODE_SELECTED, &CJongCodeSelect::OnCodeSelected)
  ON_MESSAGE(WM_EXCHANGE_COMBO_CHANGED, &CJongCodeSelect::OnExchangeComboChange)
  ON_MESSAGE(WM_CODE_LIST_HIDDEN, &CJongCodeSelect::OnSelectListHide)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CJongCodeSelect::OnSkinChanged)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CJongCodeSelect::OnScreenRequest)
  ON_MESSAGE(WM_TIV_GET_RESIZE_MODE, &CJongCodeSelect::OnResizeMode)
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &CJongCodeSelect::OnOwnLayout)
  ON_MESSAGE(WM_TIV_GET_RESIZE_RATIO, &CJongCodeSelect::OnResizeRatio)
END_MESSAGE_MAP()

CJongCodeSelect::CJongCodeSelect() : m_clrBack(symbolpick::DesignArea1()) {
  if (s_nInstances++ == 0) {
    s_pPen[0] = new CPen(PS_SOLID, 1, kFramePen);
    s_pPen[1] = new CPen(PS_SOLID, 1, kFramePen);
    // Index 0 serves the enabled state and index 1 the disabled one; OnPaint picks by
    // IsWindowEnabled.
    s_pBrush[0] = new CBrush(RGB(255, 255, 255));
    s_pBrush[1] = new CBrush(RGB(222, 222, 222));
  }
}

CJongCodeSelect::~CJongCodeSelect() {
  FreeUserData();
  // Destroyed here, while the object is still a full CJongCodeSelect and its OnDestroy can run.
  // The two calls below then find null pointers and do nothing.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  DestroyNationExchangeWnd();
  DestroyItemNameWnd();
  if (--s_nInstances == 0) {
    for (int i = 0; i < 2; ++i) {
      delete s_pPen[i];
      delete s_pBrush[i];
      s_pPen[i] = nullptr;
      s_pBrush[i] = nullptr;
    }
  }
}

// The array owns its records but stores them as void pointers, so each needs the cast to its real
// type before delete.
void CJongCodeSelect::FreeUserData() {
  for (INT_PTR i = 0; i < m_arrUserData.GetSize(); ++i) delete static_cast<CODE_TABLE*>(m_arrUserData.GetAt(i));
  m_arrUserData.RemoveAll();
}

// ---------------------------------------------------------------------------------------
// Creation

BOOL CJongCodeSelect::Create(CWnd* pParent, RECT rect, UINT nID, CWnd*, CWnd* pNotify, int bExchangeMode) {
  RegisterPlainWndClass(kSelectClass, NULL_BRUSH);
  m_rcClient = rect;
  m_bExchangeMode = bExchangeMode;
  // Without a notify window of its own the parent receives WM_CODE_SELECTED.
  m_pNotify = pNotify != nullptr ? pNotify : pParent;
  // CreateWithDialog may have set the screen already. It must be known before CreateEx, because
  // OnCreate runs inside that call and CreateSubControl registers with the screen there.
  if (m_pOwnerScreen == nullptr) {
    // Asked before the window exists too, so that creation already has its screen.
    if (CWnd* pMain = AfxGetMainWnd())
      m_pOwnerScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(pParent)));
  }
  if (!CreateEx(0, kSelectClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID))
    return FALSE;
  if (CWnd* pMain = AfxGetMainWnd()) {
    // Asked again with the selector's own window, which now exists; an answer of null keeps the
    // screen found before.
    if (CWnd* pScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this))))
      m_pOwnerScreen = pScreen;
  }
  // Replaces the shared font that CreateSubControl gave the edit, if the screen has one.
  if (CFont* pFont = GetScreenFont()) m_edit.SetFont(pFont);
  EnableToolTips(TRUE);
  return TRUE;
}

// Builds the selector in the rectangle of a placeholder control, with the dialog as both parent
// and notify window. Returns FALSE if the placeholder is not found or creation fails; the
// placeholder is hidden only after success.
BOOL CJongCodeSelect::CreateWithDialog(CWnd* pDialog, UINT nPlaceholderID, CWnd* pOwnerScreen) {
  CRect rc;
  CWnd* pPlaceholder = FindPlaceholder(pDialog, nPlaceholderID, rc);
  if (pPlaceholder == nullptr) return FALSE;
  m_pOwnerScreen = pOwnerScreen;
  if (m_pOwnerScreen == nullptr)
    if (CWnd* pMain = AfxGetMainWnd())
      m_pOwnerScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(pDialog)));
  // Create asks the main window for the owner screen once more and may overwrite the member, so
  // the screen settled here is put back afterwards.
  CWnd* pKeep = m_pOwnerScreen;
  if (!Create(pDialog, rc, IDC_CODESELECT_DIALOG, nullptr, pDialog, 0)) return FALSE;
  if (pKeep != nullptr) m_pOwnerScreen = pKeep;
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pPlaceholder->ShowWindow(SW_HIDE);
  return TRUE;
}

void CJongCodeSelect::SetItemNameWndMode(int nWidth) {
  // Removes a name window of the old width. CreateSubControl reads the mode and width set here, so
  // this belongs before Create if the window is to appear from the start.
  DestroyItemNameWnd();
  m_bItemNameMode = 1;
  m_nItemNameWidth = nWidth;
}

int CJongCodeSelect::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // A result of -1 makes CreateEx fail, so a selector without its edit, buttons or lists does not
  // come into being.
  return CreateSubControl() ? 0 : -1;
}

// Returns 0 as soon as a list, the edit or a button cannot be made, which ends creation. The name
// and exchange windows are optional: if they fail, the selector goes on without them.
int CJongCodeSelect::CreateSubControl() {
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  const CRect rcNone(0, 0, 0, 0);
  if (m_listHistory.GetSafeHwnd() == nullptr && !m_listHistory.Create(pDesktop, rcNone, IDC_CODESELECT_HISTORY, 1)) return 0;
  if (m_listName.GetSafeHwnd() == nullptr && !m_listName.Create(pDesktop, rcNone, IDC_CODESELECT_NAMELIST, 0)) return 0;
  m_listHistory.SetCodeStyle(m_nCodeSelectType);
  m_listName.SetCodeStyle(m_nCodeSelectType);

  if (CWnd* pMain = AfxGetMainWnd()) {
    // The main window answers with a bare pointer. The downcast turns an object of another class
    // into null, and so the users of both shared lists test for null.
    m_pSharedHistory = DYNAMIC_DOWNCAST(CCodeSelectList, reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_FRAME_BLOCK_B)));
    m_pSharedTotal = DYNAMIC_DOWNCAST(CCodeSelectList, reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_FRAME_BLOCK_A)));
    if (m_pSharedHistory != nullptr) m_pSharedHistory->SetMsgProcessWnd(this);
  }

  CRect rc;
  GetClientRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  // Room for the name window plus a gap of one pixel: a width of 80 gives 81, no name window gives
  // 0.
  const int N = m_bItemNameMode ? m_nItemNameWidth + 1 : 0;
  m_edit.SetDrawBorderMode(0);
  // The edit is 15 pixels high and centred. In a client area of 200 by 21 without a name window it
  // spans 2 to 149 across and 3 to 18 down; the drop button follows at 149 to 172 and the search
  // button at 176 to 200.
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(2, (H - 15) / 2, W - 50 - N - 1, (H - 15) / 2 + 15),
                     this, IDC_CODESELECT_EDIT))
    return 0;
  m_edit.SetFont(symbolpick::SharedFont());
  m_edit.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const int nDropRight = W - 28 - (m_nItemNameWidth > 0 ? N : 0);
  if (!m_btnDrop.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(nDropRight - 23, 2, nDropRight, H - 2), this,
                        IDC_CODESELECT_DROP))
    return 0;
  m_btnDrop.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  if (!m_btnSearch.Create("", WS_CHILD | WS_VISIBLE, CRect(W - N - 24, 0, W - N, H), this, IDC_CODESELECT_SEARCH)) return 0;
  m_btnSearch.SetDesignArea(m_nDesignArea);
  m_btnSearch.SetBitmaps(kSearchBitmap, 24, 24, RGB(51, 255, 0), 3, 1);

  m_edit.SetWindowText("");
  CreateItemNameWnd(CRect(W - m_nItemNameWidth, 0, W, H));

  int payload[2] = {0, 0};
  RegJongChinaCodeSelectWndToScreenBase(payload);

  if (m_bExchangeMode && m_pExchangeWnd == nullptr) {
    auto* pExchange = new CNationExchangeWnd;
    // The exchange window takes 35 percent of the width, or 20 percent beside a name window: 70 or
    // 40 pixels of 200.
    const int nWidth = W * (m_pItemNameWnd != nullptr ? 20 : 35) / 100;
    if (pExchange->CreateWnd(CRect(0, 0, nWidth, H), 0, this, IDC_CODESELECT_EXCHANGE, 1)) {
      m_pExchangeWnd = pExchange;
      m_pExchangeWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      // The exchange window covers the place where the edit was created. The size message makes
      // OnSize move the edit to the right, and for that m_pExchangeWnd must be set already.
      SendMessage(WM_SIZE, 0, MAKELPARAM(W, H));
    } else {
      delete pExchange;
    }
  }
  return 1;
}

int CJongCodeSelect::CreateItemNameWnd(CRect rc) {
  // Also returns 1 when there is nothing to do, with the mode off or the window present, so 0
  // means only that creation failed.
  if (!m_bItemNameMode || m_pItemNameWnd != nullptr) return 1;
  auto* pWnd = new CJongmokInfoWnd;
  if (!pWnd->Create(rc, this, IDC_CODESELECT_ITEMNAME, 1, 0, 0)) {
    delete pWnd;
    return 0;
  }
  pWnd->SetFont(symbolpick::SharedFont());
  m_pItemNameWnd = pWnd;
  return 1;
}

void CJongCodeSelect::SetItemNameWndCode(CODE_TABLE* pCode) {
  if (m_pItemNameWnd != nullptr && ::IsWindow(m_pItemNameWnd->GetSafeHwnd())) m_pItemNameWnd->SetCodeTable(pCode);
}

BOOL CJongCodeSelect::DestroyNationExchangeWnd() {
  if (m_pExchangeWnd == nullptr) return FALSE;
  // The window is destroyed before the object is deleted, and the pointer is cleared so that a
  // second call, as from the destructor after OnDestroy, does nothing.
  BOOL bResult = ::IsWindow(m_pExchangeWnd->GetSafeHwnd()) ? m_pExchangeWnd->DestroyWindow() : FALSE;
  delete m_pExchangeWnd;
  m_pExchangeWnd = nullptr;
  return bResult;
}

void CJongCodeSelect::DestroyItemNameWnd() {
  if (m_pItemNameWnd == nullptr) return;
  if (::IsWindow(m_pItemNameWnd->GetSafeHwnd())) m_pItemNameWnd->DestroyWindow();
  delete m_pItemNameWnd;
  m_pItemNameWnd = nullptr;
}

void CJongCodeSelect::OnDestroy() {
  KillTimer(1);
  // Stops a notification still waiting, so that none goes out for a selector that is being
  // destroyed.
  KillTimer(101);
  for (CCodeListPopup* pList : {static_cast<CCodeListPopup*>(&m_listHistory), static_cast<CCodeListPopup*>(&m_listName)})
    if (pList->GetSafeHwnd() != nullptr) pList->HideList();
  // The shared list is given up only if it still reports to this selector; another one may have
  // taken it over since, and clearing it then would cut that one off.
  if (m_pSharedHistory != nullptr && ::IsWindow(m_pSharedHistory->GetSafeHwnd()) && m_pSharedHistory->GetMsgProcessWnd() == this)
    m_pSharedHistory->SetMsgProcessWnd(nullptr);
  DestroyNationExchangeWnd();
  DestroyItemNameWnd();
  CWnd::OnDestroy();
}

// Creates the exchange window on demand and sets its exchange; an empty code keeps the current
// one. Outside exchange mode the window exists but stays hidden, and OnSize gives it no room.
// Before the selector has a window nothing is created.
void CJongCodeSelect::SetGtsMode(CString strExchange) {
  if (m_pExchangeWnd == nullptr && GetSafeHwnd() != nullptr) {
    CRect rc;
    GetClientRect(&rc);
    auto* pExchange = new CNationExchangeWnd;
    const int nWidth = rc.Width() * (m_pItemNameWnd != nullptr ? 20 : 35) / 100;
    if (pExchange->CreateWnd(CRect(0, 0, nWidth, rc.Height()), 0, this, IDC_CODESELECT_EXCHANGE, 1)) {
      m_pExchangeWnd = pExchange;
      if (!m_bExchangeMode) m_pExchangeWnd->ShowWindow(SW_HIDE);
      SendMessage(WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
    } else {
      delete pExchange;
    }
  }
  strExchange.Trim();
  if (m_pExchangeWnd != nullptr && !strExchange.IsEmpty()) m_pExchangeWnd->SetExchangeCode(strExchange);
}

// ---------------------------------------------------------------------------------------
// Screen font, scale and requests

CFont* CJongCodeSelect::GetScreenFont() {
  // A font stored in the selector goes before the owner screen's. Null means that neither has one,
  // and callers then leave the font as it is.
  if (CFont* pFont = GetStoredFont()) return pFont;
  if (m_pOwnerScreen != nullptr && ::IsWindow(m_pOwnerScreen->GetSafeHwnd()))
    return reinterpret_cast<CFont*>(m_pOwnerScreen->SendMessage(WM_TIV_GET_SCREEN_FONT));
  return nullptr;
}

void CJongCodeSelect::GetScreenRate(float& fCx, float& fCy) {
  // Stored factors win over the owner screen's; without either the scale stays 1.0.
  if (IsSizeRateSet()) {
    fCx = GetStoredRateCx();
    fCy = GetStoredRateCy();
    return;
  }
  fCx = fCy = 1.0f;
  if (m_pOwnerScreen != nullptr && ::IsWindow(m_pOwnerScreen->GetSafeHwnd())) {
    // The message fills in two doubles, as OnResizeRatio does, while the callers here work with
    // floats. The values are taken over only if the screen answers with a result other than 0.
    double dx = 1.0, dy = 1.0;
    if (m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_RATIO, reinterpret_cast<WPARAM>(&dx), reinterpret_cast<LPARAM>(&dy))) {
      fCx = static_cast<float>(dx);
      fCy = static_cast<float>(dy);
    }
  }
}

LRESULT CJongCodeSelect::OnResizeRatio(WPARAM wParam, LPARAM lParam) {
  // Reports only the selector's own stored factors, or 1.0 without them, and does not ask the
  // owner screen. A parameter that is not null must point to a double.
  const double dx = IsSizeRateSet() ? GetStoredRateCx() : 1.0;
  const double dy = IsSizeRateSet() ? GetStoredRateCy() : 1.0;
  if (wParam != 0) *reinterpret_cast<double*>(wParam) = dx;
  if (lParam != 0) *reinterpret_cast<double*>(lParam) = dy;
  return 1;
}

LRESULT CJongCodeSelect::OnResizeMode(WPARAM wParam, LPARAM lParam) {
  if (m_pOwnerScreen == nullptr || !::IsWindow(m_pOwnerScreen->GetSafeHwnd())) return 0;
  return m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE, wParam, lParam);
}

LRESULT CJongCodeSelect::OnOwnLayout(WPARAM, LPARAM) { return 1; }

void CJongCodeSelect::RegJongChinaCodeSelectWndToScreenBase(void* pRecord) {
  if (m_pOwnerScreen == nullptr || !::IsWindow(m_pOwnerScreen->GetSafeHwnd())) return;
  // The request lives on the stack, so the screen has to read it, and the data behind pData,
  // before SendMessage returns.
  MAINFRAME_REQUEST request{};
  request.nRequestCode = symbolpick::kRequestRegister;
  request.hSender = m_hWnd;
  request.pData = pRecord;
  m_pOwnerScreen->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

LRESULT CJongCodeSelect::OnScreenRequest(WPARAM, LPARAM lParam) {
  const auto* pRequest = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  // The data is read as an array of ints, of which only the second counts: any value but 0 stops
  // AddToHistory from recording choices.
  if (pRequest != nullptr && pRequest->nRequestCode == symbolpick::kRequestHistorySwitch && pRequest->pData != nullptr)
    m_bNoHistory = static_cast<const int*>(pRequest->pData)[1] != 0 ? 1 : 0;
  return 1;
}

void CJongCodeSelect::ExchangeWidth(int& nWidth) {
  nWidth = 0;
  if (m_pExchangeWnd != nullptr && ::IsWindow(m_pExchangeWnd->GetSafeHwnd())) {
    CRect rc;
    m_pExchangeWnd->GetClientRect(&rc);
    // Includes the gap of one pixel to the edit: a window of 70 gives 71, and no window gives 0.
    nWidth = rc.Width() + 1;
  }
}

// ---------------------------------------------------------------------------------------
// Layout and painting

void CJongCodeSelect::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  GetClientRect(&m_rcClient);
  // During creation the first size message comes before the child windows exist; only the
  // rectangle is stored then.
  if (m_edit.GetSafeHwnd() == nullptr) return;
  float fx = 1, fy = 1;
  GetScreenRate(fx, fy);
  const int S = m_bSpinMode ? static_cast<int>(11 * fx) : 0;
  const int I = m_pItemNameWnd != nullptr ? static_cast<int>(m_nItemNameWidth * fx) : 0;
  const int B = m_rcClient.Width() - (I > 0 ? I + 1 : 0);
  int E = 0;
  if (m_bExchangeMode && m_pExchangeWnd != nullptr) {
    CRect rc;
    m_pExchangeWnd->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.right = B * 35 / 100;
    rc.bottom = m_rcClient.bottom;
    m_pExchangeWnd->MoveWindow(&rc);
    E = B * 35 / 100 + 1;
  }
  if (CFont* pFont = GetScreenFont()) m_edit.SetFont(pFont);
  const int h = static_cast<int>(15 * fy);
  // At scale 1 in a client area of 200 by 21, with an exchange window but no spin arrows or name
  // window, B is 200 and E is 71. The edit then starts at 73, is 200 - 48 - 71 - 4 = 77 wide and
  // sits 3 pixels from the top.
  m_edit.MoveWindow(E + 2, (m_rcClient.Height() - h) / 2, B - static_cast<int>(48 * fx) - S - E - 4, h);
  const int D = static_cast<int>(24 * fx);
  m_btnDrop.MoveWindow(m_rcClient.right - (I > 0 ? I + 3 : 2) - 2 * D - S - 1, 2, D + 1, m_rcClient.Height() - 4);
  m_btnSearch.MoveWindow(m_rcClient.right - (I > 0 ? I + 1 : 0) - D, 0, D, m_rcClient.Height());
  if (m_pItemNameWnd != nullptr) m_pItemNameWnd->MoveWindow(m_rcClient.right - I, 0, I, m_rcClient.Height());
  Invalidate(FALSE);
}

// Nothing is erased because OnPaint fills the whole client area itself; erasing first would only
// add flicker.
BOOL CJongCodeSelect::OnEraseBkgnd(CDC*) { return TRUE; }

void CJongCodeSelect::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  dc.FillSolidRect(&rcClient, m_clrBack);
  CRect rcFrame = rcClient;
  if (m_bExchangeMode && m_pExchangeWnd != nullptr) {
    CRect rc;
    m_pExchangeWnd->GetWindowRect(&rc);
    ScreenToClient(&rc);
    dc.FillSolidRect(rc.right, rcClient.top, 2, rcClient.Height(), m_clrBack);
    // The frame begins just right of the exchange window, so it encloses the edit and the drop
    // button only.
    rcFrame.left = rc.right + 1;
  }
  CRect rcSearch, rcDrop;
  m_btnSearch.GetWindowRect(&rcSearch);
  ScreenToClient(&rcSearch);
  m_btnDrop.GetWindowRect(&rcDrop);
  ScreenToClient(&rcDrop);
  // The arrows get the space that OnSize left between the drop and search buttons. At scale 1 and
  // a width of 200 the drop button ends at 163 and the search button starts at 176, so P is 13 - 3
  // = 10, the frame ends at 165 and the arrows span 166 to 175.
  const int P = m_bSpinMode ? std::abs(rcDrop.right - rcSearch.left) - 3 : 0;
  rcFrame.right = rcClient.right - P - rcSearch.Width() - 1;
  if (m_pItemNameWnd != nullptr) {
    CRect rc;
    m_pItemNameWnd->GetClientRect(&rc);
    rcFrame.right -= rc.Width() + 1;
  }
  const BOOL bEnabled = IsWindowEnabled();
  if (s_pPen[0] != nullptr) {
    CPen* pOld = dc.SelectObject(s_pPen[bEnabled ? 0 : 1]);
    dc.MoveTo(rcFrame.left, rcFrame.top);
    dc.LineTo(rcFrame.right - 1, rcFrame.top);
    dc.LineTo(rcFrame.right - 1, rcFrame.bottom - 1);
    dc.LineTo(rcFrame.left, rcFrame.bottom - 1);
    dc.LineTo(rcFrame.left, rcFrame.top);
    // The shared pen must be out of the device context before that is released, since other
    // selectors go on using it.
    dc.SelectObject(pOld);
    CRect rcInside = rcFrame;
    rcInside.DeflateRect(1, 1);
    dc.FillRect(&rcInside, s_pBrush[bEnabled ? 0 : 1]);
  }
  int x = rcFrame.right;
  if (P > 0) {
    DrawArrowBtn(&dc, rcFrame.right + 1, rcClient.top, rcFrame.right + P, rcClient.bottom);
    x = rcFrame.right + P;
  }
  dc.FillSolidRect(x, rcClient.top, 1, rcClient.Height(), m_clrBack);
  if (m_pItemNameWnd != nullptr) dc.FillSolidRect(rcSearch.right, rcClient.top, 1, rcClient.Height(), m_clrBack);
}

// Besides drawing, this sets the rectangles of both arrows, which InvalidateSpin repaints; a null
// pDC sets them without drawing. From top 0 to bottom 21 each arrow is 9 high: the upper one spans
// 1 to 10, the lower one 10 to 19.
void CJongCodeSelect::DrawArrowBtn(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom) {
  const int nHeight = (nBottom - nTop - 3) / 2;
  m_rcSpinUp.SetRect(nLeft, nTop + 1, nRight, nTop + 1 + nHeight);
  m_rcSpinDn.SetRect(nLeft, nBottom - 2 - nHeight, nRight, nBottom - 2);
  if (pDC == nullptr) return;
  COLORREF up[2] = {RGB(250, 250, 250), RGB(225, 225, 225)};
  COLORREF upPressed[2] = {RGB(216, 216, 216), RGB(195, 195, 195)};
  COLORREF dn[2] = {RGB(203, 203, 203), RGB(248, 248, 248)};
  COLORREF dnPressed[2] = {RGB(178, 178, 178), RGB(234, 234, 234)};
  DrawGradientRectN(pDC, m_rcSpinUp, 2, m_bUpPressed ? upPressed : up);
  DrawGradientRectN(pDC, m_rcSpinDn, 2, m_bDnPressed ? dnPressed : dn);
  DrawTriangle(pDC, m_rcSpinUp, 0, 0.0);
  DrawTriangle(pDC, m_rcSpinDn, 1, 0.0);
}

void CJongCodeSelect::InvalidateSpin() {
  CRect rc;
  rc.UnionRect(&m_rcSpinUp, &m_rcSpinDn);
  if (!rc.IsRectEmpty()) InvalidateRect(&rc, FALSE);
}

void CJongCodeSelect::CancelSpinTracking() {
  if (m_bTracking) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE | TME_CANCEL;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
  }
  // Drops hover and pressed state together, so an arrow does not stay drawn as pressed when the
  // button is released outside the window.
  m_bTracking = m_bOverUp = m_bOverDn = m_bUpPressed = m_bDnPressed = FALSE;
  InvalidateSpin();
}

void CJongCodeSelect::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  if (!m_bSpinMode) return;
  if (IsSpinUpRegion(point)) {
    m_bUpPressed = TRUE;
    InvalidateSpin();
    // The step is taken on the press, not on the release. The choice is only notified after the
    // delay, so clicking quickly through instruments sends the last one.
    OnRcvVKUpDown(VK_UP);
  } else if (IsSpinDnRegion(point)) {
    m_bDnPressed = TRUE;
    InvalidateSpin();
    OnRcvVKUpDown(VK_DOWN);
  }
}

void CJongCodeSelect::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  if (m_bUpPressed || m_bDnPressed) {
    m_bUpPressed = m_bDnPressed = FALSE;
    InvalidateSpin();
  }
}

void CJongCodeSelect::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  if (!m_bSpinMode) return;
  const BOOL bUp = IsSpinUpRegion(point), bDn = IsSpinDnRegion(point);
  if (bUp || bDn) {
    if (!m_bTracking) {
      TRACKMOUSEEVENT tme{};
      tme.cbSize = sizeof(tme);
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = m_hWnd;
      // Keeps the result of the call, so a failed request is tried again on the next move over an
      // arrow.
      m_bTracking = ::TrackMouseEvent(&tme);
    }
    // Repaints only when the pointer enters or changes an arrow, not on every move within it.
    if (bUp != m_bOverUp || bDn != m_bOverDn) {
      m_bOverUp = bUp;
      m_bOverDn = bDn;
      InvalidateSpin();
    }
  } else if (m_bTracking || m_bUpPressed || m_bDnPressed) {
    CancelSpinTracking();
  }
}

LRESULT CJongCodeSelect::OnMouseLeave(WPARAM, LPARAM) {
  // The leave message has already ended the tracking. Clearing the flag first keeps
  // CancelSpinTracking from cancelling a request that no longer exists.
  m_bTracking = FALSE;
  CancelSpinTracking();
  return 0;
}

// ---------------------------------------------------------------------------------------
// Colours, state and focus

void CJongCodeSelect::SetDesignArea(int nArea) {
  m_nDesignArea = nArea;
  if (m_btnSearch.GetSafeHwnd() != nullptr) m_btnSearch.SetDesignArea(nArea);
  // Other area numbers are stored and passed to the search button, but the background colour stays
  // as it is.
  if (nArea == 1 || nArea == 2 || nArea == 3) m_clrBack = AreaColour(nArea);
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CJongCodeSelect::SetBkColor(COLORREF clr) {
  // The design area is not changed, so the next skin change can replace this colour unless the
  // area is -1.
  m_clrBack = clr;
  if (m_btnSearch.GetSafeHwnd() != nullptr) m_btnSearch.SetBkColor(clr);
  if (GetSafeHwnd() != nullptr) Invalidate();
}

LRESULT CJongCodeSelect::OnSkinChanged(WPARAM wParam, LPARAM) {
  // An area of -1 takes the selector out of skin changes. Otherwise a wParam of 0 applies its own
  // area again, which fetches the new skin's colours, and any other value becomes the new area.
  if (m_nDesignArea == -1) return 0;
  SetDesignArea(wParam != 0 ? static_cast<int>(wParam) : m_nDesignArea);
  return 0;
}

void CJongCodeSelect::SetCodeSelectType(UINT nType) {
  m_nCodeSelectType = nType;
  // In order mode SetCodeOrName refuses typed codes of kind '5'. A type without this flag leaves
  // m_bOrderMode as it was.
  if (nType & CODESELECT_ORDER_MODE) m_bOrderMode = 1;
  m_listHistory.SetCodeStyle(nType);
  m_listName.SetCodeStyle(nType);
}

BOOL CJongCodeSelect::EnableWindow(BOOL bEnable) {
  // Both sides are reduced to true or false, because any value but 0 may stand for TRUE. An
  // unchanged state causes no repaint; a changed one needs it, since OnPaint picks the frame's
  // brush by it.
  if ((IsWindowEnabled() != FALSE) != (bEnable != FALSE)) {
    if (m_edit.GetSafeHwnd() != nullptr) {
      m_edit.EnableWindow(bEnable);
      m_edit.Invalidate();
    }
    if (m_btnDrop.GetSafeHwnd() != nullptr) {
      m_btnDrop.EnableWindow(bEnable);
      m_btnDrop.Invalidate();
    }
    CWnd::EnableWindow(bEnable);
    Invalidate();
  }
  return TRUE;
}

void CJongCodeSelect::SetFocus() {
  if (m_edit.GetSafeHwnd() == nullptr) return;
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
}

void CJongCodeSelect::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // Focus that reaches the selector's own window, by the dialog or by Windows, is handed on to the
  // edit with its text selected.
  SetFocus();
}

void CJongCodeSelect::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  Invalidate(FALSE);
}

INT_PTR CJongCodeSelect::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const INT_PTR nHit = CWnd::OnToolHitTest(point, pTI);
  if (nHit != -1 && pTI != nullptr) {
    const CString tip = symbolpick::ResString(kToolTipString);
    // MFC releases the tip text with free, so it has to come from malloc and not from new. The
    // extra byte takes the terminating zero.
    pTI->lpszText = static_cast<LPSTR>(::malloc(tip.GetLength() + 1));
    if (pTI->lpszText != nullptr) std::memcpy(pTI->lpszText, tip.GetString(), tip.GetLength() + 1);
  }
  return nHit;
}

LRESULT CJongCodeSelect::OnExchangeComboChange(WPARAM, LPARAM) { return 0; }

LRESULT CJongCodeSelect::OnSelectListHide(WPARAM, LPARAM) { return 0; }

BOOL CJongCodeSelect::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }
