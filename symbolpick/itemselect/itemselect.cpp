// The item selection window: "全部" or "商品" with a code selector for the one instrument.
#include <algorithm>
#include <cstring>

#include "basekit/resizing.h"
#include "basekit/window_messages.h"
#include "common/fields.h"
#include "symbolpick/codeselect.h"
#include "symbolpick/itemselect.h"

namespace {

// Lets the user choose between "全部" and one instrument, which is picked in an embedded code
// selector. m_nChoice holds the choice, 0 or 1, and the selector is enabled for 1 alone. The code
// getters all go through GetCodeTable, so they give null or an empty string while "全部" is chosen,
// even if the selector still holds a code. OnCreate finds the owner screen and the client size
// before it creates the controls, because they depend on both.
constexpr UINT kRadioString = 63415;  // "全部|商品"
constexpr int kItemNameWidth = 130;

}  // namespace

IMPLEMENT_DYNCREATE(CItemSelectWnd, CWnd)

BEGIN_MESSAGE_MAP(CItemSelectWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(IDC_ITEMSELECT_ALL, IDC_ITEMSELECT_ONE, &CItemSelectWnd::OnRadioItem)
  ON_MESSAGE(WM_CODE_SELECTED, &CItemSelectWnd::OnRcvCodeTable)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CItemSelectWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &CItemSelectWnd::OnIsOwnResizingWnd)
END_MESSAGE_MAP()

CItemSelectWnd::CItemSelectWnd() = default;

CItemSelectWnd::~CItemSelectWnd() {
  // Destroying the window runs OnDestroy, which deletes both helpers and clears the pointers. The
  // deletes below then matter only for objects left without a window.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  delete m_pResizing;
  delete m_pCodeSelect;
}

BOOL CItemSelectWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent,
                            UINT nID, CCreateContext* pContext) {
  return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParent, nID, pContext);
}

int CItemSelectWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (CWnd* pMain = AfxGetMainWnd())
    m_pOwnerScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  if (m_pOwnerScreen != nullptr && ::IsWindow(m_pOwnerScreen->GetSafeHwnd()))
    m_bOwnResizing = static_cast<int>(m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE));
  GetClientRect(&m_rcClient);
  if (CreateControls() != 1) return -1;
  // Set up after the controls exist. In any other mode m_pResizing stays null and OnSize leaves
  // the children where they are.
  if (m_bOwnResizing == 1 && m_pResizing == nullptr) {
    m_pResizing = new CResizingMan;
    m_pResizing->CreateDefInfo(this, m_rcClient.Width(), m_rcClient.Height());
  }
  return 0;
}

int CItemSelectWnd::CreateControls() {
  CFont* pFont = symbolpick::SharedFont();
  // WS_GROUP on the first button alone puts both into one group, so checking one clears the other.
  if (!m_radio[0].Create(symbolpick::ResField(kRadioString, 0), WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON,
                         CRect(1, 0, 46, 24), this, IDC_ITEMSELECT_ALL))
    return 0;
  m_radio[0].SetFont(pFont);
  m_radio[0].SetCheck(BST_CHECKED);
  // Kept in step with the checked button; CreateCodeEditCtrl creates the selector disabled to
  // match.
  m_nChoice = 0;
  if (!m_radio[1].Create(symbolpick::ResField(kRadioString, 1), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON,
                         CRect(47, 0, 92, 24), this, IDC_ITEMSELECT_ONE))
    return 0;
  m_radio[1].SetFont(pFont);
  // Keeps the rectangle from turning inside out: a client width of 60 gives 92 to 92, one of 300
  // gives 92 to 300.
  const int nRight = std::max<int>(92, m_rcClient.right);
  return CreateCodeEditCtrl(CRect(92, 0, nRight, 24));
}

int CItemSelectWnd::CreateCodeEditCtrl(CRect rc) {
  auto* pSelect = new CJongCodeSelect;
  // The item name mode is set before Create, the remaining settings after it.
  if (m_bItemName) pSelect->SetItemNameWndMode(kItemNameWidth);
  if (!pSelect->Create(this, rc, IDC_ITEMSELECT_CODE, m_pOwnerScreen, this, m_bShowExchange)) {
    delete pSelect;
    return 0;
  }
  // The member takes ownership only after creation has worked; until then the local pointer is
  // deleted on failure.
  m_pCodeSelect = pSelect;
  if (m_bGtsMode) pSelect->SetGtsMode(CString());
  pSelect->SetCodeSelectType(m_nCodeSelectType);
  pSelect->SetControlFont(symbolpick::SharedFont());
  pSelect->EnableWindow(FALSE);
  return 1;
}

void CItemSelectWnd::OnDestroy() {
  delete m_pResizing;
  m_pResizing = nullptr;
  if (m_pCodeSelect != nullptr) {
    // The selector's window is destroyed before its object is deleted. Clearing the pointer keeps
    // the destructor from deleting it again.
    if (::IsWindow(m_pCodeSelect->GetSafeHwnd())) m_pCodeSelect->DestroyWindow();
    delete m_pCodeSelect;
    m_pCodeSelect = nullptr;
  }
  CWnd::OnDestroy();
}

void CItemSelectWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pResizing != nullptr) m_pResizing->ChangeSize(cx, cy, 0);
}

void CItemSelectWnd::FillBack(CDC* pDC, const CRect& rc) {
  // Without an owner screen the window takes the system's button face colour.
  pDC->FillSolidRect(&rc, m_pOwnerScreen != nullptr ? symbolpick::ScreenBack() : ::GetSysColor(COLOR_BTNFACE));
}

void CItemSelectWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  FillBack(&dc, rc);
}

BOOL CItemSelectWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  FillBack(pDC, rc);
  return TRUE;
}

void CItemSelectWnd::OnRadioItem(UINT nID) {
  // The ids of the two buttons must be consecutive, since the difference is the choice: 0 for
  // "全部", 1 for the instrument. It is recorded even when there is no selector.
  m_nChoice = static_cast<int>(nID) - IDC_ITEMSELECT_ALL;
  if (m_pCodeSelect == nullptr || !::IsWindow(m_pCodeSelect->GetSafeHwnd())) return;
  m_pCodeSelect->EnableWindow(m_nChoice == 1);
  // The focus is set after enabling, because a disabled window cannot take keyboard input.
  if (m_nChoice == 1) m_pCodeSelect->SetFocus();
}

CODE_TABLE* CItemSelectWnd::GetCodeTable() {
  // Each reason for having no instrument gives null: "全部" is chosen, there is no selector, or its
  // window is gone.
  if (m_nChoice != 1 || m_pCodeSelect == nullptr || !::IsWindow(m_pCodeSelect->GetSafeHwnd())) return nullptr;
  return m_pCodeSelect->GetSelectedCodeTable();
}

CString CItemSelectWnd::GetFullCode() {
  CODE_TABLE* pCode = GetCodeTable();
  // Bounded by the array size, as the code may fill its field without a terminating zero.
  return pCode != nullptr ? CString(pCode->szCode, static_cast<int>(strnlen(pCode->szCode, sizeof pCode->szCode))) : CString();
}

CString CItemSelectWnd::GetExchangeFullCode() {
  CODE_TABLE* pCode = GetCodeTable();
  if (pCode == nullptr) return CString();
  // Both fields go with their sizes, so neither has to end in a zero.
  return CCodeTableMan::GetExtFullCode(pCode->szExchangeId, sizeof pCode->szExchangeId, pCode->szCode, sizeof pCode->szCode);
}

// Only acknowledges the message; the getters ask the selector for its code when they are called.
LRESULT CItemSelectWnd::OnRcvCodeTable(WPARAM, LPARAM) { return 1; }

LRESULT CItemSelectWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  // FillBack asks for the colour at each painting, so a repaint is enough to show the new one.
  Invalidate();
  return 1;
}

LRESULT CItemSelectWnd::OnIsOwnResizingWnd(WPARAM, LPARAM) { return m_bOwnResizing; }
