// The flat order tab: its own tab row in the order section's colours.
#include "basekit/clientfill.h"
#include "basekit/kitdata.h"
#include "basekit/skincolor.h"
#include "basekit/window_messages.h"
#include "dealpad/ordertab.h"
#include "toolkitex/xtglobals.h"
#include "toolkitpro/xtpdraw.h"

namespace {
// Per section 0 to 3: selected tab upper part (and the line under it), lower part, highlight.
constexpr COLORREF kUpper[4] = {0x504FFD, 0xE9A443, 0x52AE01, 0x23B074};
constexpr COLORREF kLower[4] = {0x2628FE, 0xD08C21, 0x459000, 0x278559};
constexpr COLORREF kHighlight[4] = {0xD3D3FE, 0xF9E8D0, 0xD4EBBF, 0xC2E7DF};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kOtherText = 0x434343;
constexpr COLORREF kSelectedText = RGB(255, 255, 255);

// Skin tab properties.
enum { kOutline = 0, kHighlightProp = 1, kLowerProp = 2, kUpperProp = 3, kLineProp = 4 };

COLORREF BaseBack() { return TIV_AFX_DATA::GetData().clrScreenBack; }

void Line(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
  pDC->SelectObject(pOld);
}
}  // namespace

IMPLEMENT_DYNAMIC(CXTFlatJumunTab, CXTTabCtrl)

BEGIN_MESSAGE_MAP(CXTFlatJumunTab, CXTTabCtrl)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CXTFlatJumunTab::OnBroadCastChangeColor)
END_MESSAGE_MAP()

CXTFlatJumunTab::CXTFlatJumunTab() : m_clrOutArea(BaseBack()), m_clrTabBack(BaseBack()) {}
CXTFlatJumunTab::~CXTFlatJumunTab() = default;

int CXTFlatJumunTab::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTTabCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  if (CWnd* pMain = AfxGetMainWnd()) {
    m_pScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
    if (m_pScreen != nullptr && ::IsWindow(m_pScreen->GetSafeHwnd()))
      m_nScreenMode = static_cast<int>(m_pScreen->SendMessage(WM_TIV_GET_RESIZE_MODE));
    else
      m_pScreen = nullptr;
  }
  return 0;
}

void CXTFlatJumunTab::SetDesignArea(int nArea) {
  m_nDesignArea = nArea;
  if (nArea != -1) m_clrOutArea = BaseBack();
  if (GetSafeHwnd()) Invalidate();
}

void CXTFlatJumunTab::SetOutAreaColor(COLORREF clr) {
  m_clrOutArea = clr;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTFlatJumunTab::SetTabBkColor(COLORREF clr) {
  m_clrTabBack = clr;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTFlatJumunTab::SetJumunSection(unsigned nSection, bool bApplyColour) {
  m_nSection = nSection;
  if (bApplyColour) {
    const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
    if (nSection == 0) m_clrTabBack = kit.clrOrderPanelRed;
    else if (nSection == 1) m_clrTabBack = kit.clrOrderPanelBlue;
    else if (nSection == 2 || nSection == 3) m_clrTabBack = kit.clrOrderPanelGreen;
  }
  if (GetSafeHwnd()) Invalidate();
}

CXTFlatJumunTab::TabColours CXTFlatJumunTab::ColoursOf(bool bSelected) const {
  const CONTROL_SKIN_COLOR* skin = CONTROL_SKIN_COLOR::GetInstance();
  TabColours c{};
  const int state = bSelected ? 1 : 0;
  if (bSelected && m_nSection < 4) {
    c.upper = c.line = kUpper[m_nSection];
    c.lower = kLower[m_nSection];
    c.highlight = kHighlight[m_nSection];
  } else {
    c.upper = skin->GetTabColor(kUpperProp, state);
    c.lower = skin->GetTabColor(kLowerProp, state);
    c.highlight = skin->GetTabColor(kHighlightProp, state);
    c.line = skin->GetTabColor(kLineProp, state);
  }
  c.outline = bSelected ? kBlack : skin->GetTabColor(kOutline, 0);
  c.text = bSelected ? kSelectedText : kOtherText;
  return c;
}

BOOL CXTFlatJumunTab::OnEraseBkgnd(CDC* pDC) { return FillClientWithColor(this, pDC, BaseBack()); }

void CXTFlatJumunTab::OnPaint() {
  CPaintDC dc(this);
  CRect rcClient;
  GetClientRect(&rcClient);
  CXTMemDC mem(&dc, rcClient, XTPColorManager()->GetColor(15));
  if (GetItemCount() > 0) {
    CRect rcSel(0, 0, 0, 0);
    const int sel = GetCurSel();
    GetItemRect(sel >= 0 ? sel : 0, &rcSel);
    const DWORD style = GetStyle();
    if ((style & TCS_VERTICAL) && (style & TCS_RIGHT)) OnDrawRight(&mem, rcClient, rcSel);
    else if (style & TCS_VERTICAL) OnDrawLeft(&mem, rcClient, rcSel);
    else if (style & TCS_BOTTOM) OnDrawBottom(&mem, rcClient, rcSel);
    else OnDrawTop(&mem, rcClient, rcSel);
    if (m_bBoxMode) {
      const int rowEnd = rcClient.top + m_nTopGap + rcSel.Height();
      CPen pen(PS_SOLID, 1, kBlack);
      CPen* pOld = mem.SelectObject(&pen);
      mem.MoveTo(rcClient.left, rowEnd);
      mem.LineTo(rcClient.left, rcClient.bottom - 1);
      mem.LineTo(rcClient.right - 1, rcClient.bottom - 1);
      mem.LineTo(rcClient.right - 1, rowEnd - 1);
      mem.SelectObject(pOld);
    }
  }
}

void CXTFlatJumunTab::OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) {
  const int top = m_nTopGap;
  const int rowEnd = rcClient.top + m_nTopGap + rcSel.Height();
  pDC->FillSolidRect(CRect(rcClient.left, rowEnd, rcClient.right, rcClient.bottom), m_clrTabBack);
  pDC->FillSolidRect(CRect(rcClient.left, rcClient.top, rcClient.right, rowEnd), m_clrOutArea);
  Line(pDC, kBlack, rcClient.left, rowEnd, rcClient.right, rowEnd);

  CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal;
  if (m_nScreenMode == 1 && m_pScreen != nullptr)
    if (auto* pScreenFont = reinterpret_cast<CFont*>(m_pScreen->SendMessage(WM_TIV_GET_SCREEN_BOLD_FONT)))
      pFont = pScreenFont;
  CFont* pOldFont = pFont->GetSafeHandle() ? pDC->SelectObject(pFont) : nullptr;
  pDC->SetBkMode(TRANSPARENT);

  const int sel = GetCurSel();
  const int middle = (rowEnd - top - 3) / 2 + top + 2;
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    rc.left -= 2;
    rc.top = top;
    rc.bottom = rowEnd;
    const bool selected = i == sel;
    const TabColours c = ColoursOf(selected);
    pDC->FillSolidRect(CRect(rc.left, top + 2, rc.right, middle), c.upper);
    pDC->FillSolidRect(CRect(rc.left, middle, rc.right, rowEnd), c.lower);
    Line(pDC, c.line, rc.left, rowEnd, rc.right, rowEnd);
    // The top right corner is cut by 5 pixels.
    for (int k = 0; k < 5; ++k)
      pDC->FillSolidRect(CRect(rc.right - 5 + k, top + 2 + k, rc.right, top + 3 + k), BaseBack());
    // Inner highlight: up the left side and along the top to 4 pixels before the right edge.
    Line(pDC, c.highlight, rc.left + 1, rowEnd - 1, rc.left + 1, top + 3);
    Line(pDC, c.highlight, rc.left + 1, top + 3, rc.right - 4, top + 3);
    // Outline: left side, top, the 5-pixel diagonal and the right side.
    CPen pen(PS_SOLID, 1, c.outline);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left, rowEnd);
    pDC->LineTo(rc.left, top + 2);
    pDC->LineTo(rc.right - 6, top + 2);
    pDC->LineTo(rc.right - 1, top + 7);
    pDC->LineTo(rc.right - 1, rowEnd);
    pDC->SelectObject(pOld);

    char text[260] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    GetItem(i, &item);
    pDC->SetTextColor(c.text);
    CRect rcText(rc.left + 2, top + 2, rc.right - 2, rowEnd);
    pDC->DrawText(text, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  if (pOldFont != nullptr) pDC->SelectObject(pOldFont);
}

void CXTFlatJumunTab::OnSize(UINT nType, int cx, int cy) {
  CXTTabCtrl::OnSize(nType, cx, cy);
  if (m_nScreenMode != 1 || m_pScreen == nullptr || GetItemCount() < 1) return;
  double x = 1.0, y = 1.0;
  if (m_pScreen->SendMessage(WM_TIV_GET_RESIZE_RATIO, reinterpret_cast<WPARAM>(&x), reinterpret_cast<LPARAM>(&y)) == 0)
    return;
  int width = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    width += rc.Width();
  }
  int height = static_cast<int>(y * 21 + 0.5);
  if (height < 1) height = 1;
  SetItemSize(CSize(width, height));
}

void CXTFlatJumunTab::OnSelChange() {
  const int sel = GetCurSel();
  if (sel >= 0) {
    if (CWnd* pView = GetView(sel)) {
      pView->ShowWindow(SW_HIDE);
      ActivateView(pView);
    }
  }
  CWnd* pOwner = GetOwner();
  if (pOwner == nullptr) pOwner = GetParent();
  if (pOwner != nullptr)
    pOwner->SendMessage(WM_TIV_TAB_SELCHANGED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(this));
}
