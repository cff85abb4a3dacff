// The screen colour styles: the list, the colour pop-up, the style combo and the page.
#include "bars/settings/screen_colors.h"

#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/wndclass.h"
#include "core/protocol/window_messages.h"

namespace {

constexpr char kGridWndClass[] = "ScreenColorGridWnd";
constexpr int kGridRowHeight = 22;
constexpr short kNameAlignment = UG_ALIGNLEFT | UG_ALIGNVCENTER;
constexpr int kSwatchWidth = 30;
constexpr int kNameLeft = 35;

CString StyleList() {
  CString text;
  text.LoadString(kColorStyleString);
  return text;
}

}  // namespace

COLORREF ColorStyleColor(const CString& strDigits) {
  auto part = [&](int nFirst) -> int {
    if (strDigits.GetLength() <= nFirst) return 0;
    return (int)(atol(strDigits.Mid(nFirst, 3)) & 0xFF);
  };
  return RGB(part(0), part(3), part(6));
}

void ReadColorStyles(CStringArray& styles) {
  styles.RemoveAll();
  const CString list = StyleList();
  const int n = atoi(ConvertStringTable(list, 0));
  for (int k = 0; k < n; ++k)
    styles.Add(ConvertStringTable(list, 2 * k + 1) + "|" + ConvertStringTable(list, 2 * k + 2));
}

int GetColorStyleCount() { return atoi(ConvertStringTable(StyleList(), 0)); }

CString ColorStyleName(int nStyle) { return nStyle < 0 ? CString() : ConvertStringTable(StyleList(), 2 * nStyle + 1); }

COLORREF ColorStyleColorOf(int nStyle) {
  return nStyle < 0 ? RGB(0, 0, 0) : ColorStyleColor(ConvertStringTable(StyleList(), 2 * nStyle + 2));
}

// ---------------------------------------------------------------------------------------
// The grid of the pop-up.

BEGIN_MESSAGE_MAP(CScreenColorGrid, CBasicGridCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CScreenColorGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetMargin(2);
  SetSH_Width(0);
  SetTH_Height(0);
  // The grid font: the smaller regular font of the shared set, not the standard one.
  SetDefFont(&TIV_AFX_DATA::GetData().fontSmall);
  SetDefRowHeight(kGridRowHeight);
  SetNumberCols(2);
  m_GI->m_bCancelMode = 1;
  SetVS_Width(16);
  SetHS_Height(0);
  SetVirtualFill(0);
  CStringArray styles;
  ReadColorStyles(styles);
  SetNumberRows((LONG)styles.GetSize());
  for (LONG r = 0; r < (LONG)styles.GetSize(); ++r) {
    const CString& style = styles[r];
    const int bar = style.Find('|');
    QuickSetBackColor(0, r, ColorStyleColor(bar >= 0 ? style.Mid(bar + 1) : CString()));
    QuickSetText(1, r, bar >= 0 ? style.Left(bar) : style);
    QuickSetAlignment(1, r, kNameAlignment);
    for (int c = 0; c < 2; ++c) QuickSetBorderColor(c, r, m_penTitleBorder);
  }
  FitColumns();
}

void CScreenColorGrid::FitColumns() {
  if (GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(rc);
  const int first = rc.Width() * 4000 / 10000;
  SetColWidth(0, first);
  SetColWidth(1, rc.Width() - first);
}

void CScreenColorGrid::OnSize(UINT nType, int cx, int cy) {
  CBasicGridCtrl::OnSize(nType, cx, cy);
  FitColumns();
}

void CScreenColorGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (!updn || row == -1) return;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return;
  if (pMain->SendMessage(WM_TIV_SET_SETUP_VALUE, (WPARAM)row, 0) != 0)
    if (CWnd* pPopup = GetParent()) pPopup->PostMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------------------
// The pop-up.

BEGIN_MESSAGE_MAP(CScreenColorGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ACTIVATE()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CScreenColorGridWnd::CScreenColorGridWnd(CScreenColorGridWnd** ppOwnerRef) : m_ppOwnerRef(ppOwnerRef) {}

CScreenColorGridWnd::~CScreenColorGridWnd() = default;

BOOL CScreenColorGridWnd::Create(CWnd* pParent, const RECT& rect) {
  m_pParent = pParent;
  if (!RegisterPlainWndClass(kGridWndClass, LTGRAY_BRUSH)) return FALSE;
  return CreateEx(WS_EX_TOOLWINDOW, kGridWndClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, rect.left,
                  rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

int CScreenColorGridWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect rc;
  GetClientRect(rc);
  if (!m_grid.CreateGrid(WS_CHILD | WS_VISIBLE, rc, this, (UINT)-1)) return -1;
  m_grid.BringWindowToTop();
  m_grid.GotoCell(0, 0);
  return 0;
}

void CScreenColorGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(0, 0, cx, cy);
}

void CScreenColorGridWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE) PostMessage(WM_CLOSE);
}

BOOL CScreenColorGridWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    SendMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CScreenColorGridWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    SendMessage(WM_CLOSE);
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CScreenColorGridWnd::OnDestroy() {
  if (m_ppOwnerRef != nullptr) *m_ppOwnerRef = nullptr;
  m_ppOwnerRef = nullptr;
  CWnd::OnDestroy();
}

void CScreenColorGridWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------------------------------
// The style combo.

CColorStyleCombo::CColorStyleCombo() { ReadColorStyles(m_styles); }

CColorStyleCombo::~CColorStyleCombo() = default;

void CColorStyleCombo::FillStyles() {
  if (GetSafeHwnd() == nullptr) return;
  ResetContent();
  for (INT_PTR i = 0; i < m_styles.GetSize(); ++i) {
    const CString& style = m_styles[i];
    const int bar = style.Find('|');
    AddString(bar >= 0 ? style.Left(bar) : style);
  }
  SetCurSel(0);
}

void CColorStyleCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || (int)lpDIS->itemID < 0 || lpDIS->hDC == nullptr) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const int nStyle = (int)lpDIS->itemID;
  const COLORREF clr = ColorStyleColorOf(nStyle);
  const CRect rcItem(lpDIS->rcItem);
  const CRect rcSwatch(rcItem.left + 1, rcItem.top + 1, rcItem.left + kSwatchWidth, rcItem.bottom - 1);
  const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;

  if (!bSelected && (lpDIS->itemAction & ODA_SELECT)) pDC->FillSolidRect(rcItem, ::GetSysColor(COLOR_WINDOW));
  pDC->FillSolidRect(rcSwatch, clr);
  if (bSelected && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) pDC->FillSolidRect(rcSwatch, clr);
  if (lpDIS->itemAction & ODA_FOCUS) pDC->DrawFocusRect(rcItem);

  pDC->FillSolidRect(rcSwatch, clr);
  CRect rcText(rcItem.left + kNameLeft, rcItem.top, rcItem.right, rcItem.bottom);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
  pDC->DrawText(ColorStyleName(nStyle), rcText, DT_SINGLELINE | DT_VCENTER);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

// ---------------------------------------------------------------------------------------
// The page.

BEGIN_MESSAGE_MAP(CSetupScreenColor, CFormWnd)
  ON_CBN_SELCHANGE(kSetupScreenColorCombo, &CSetupScreenColor::OnStyleChanged)
  ON_WM_ERASEBKGND()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CSetupScreenColor::CSetupScreenColor() : CFormWnd(kSetupScreenColorForm) { SetDialogColor(); }

CSetupScreenColor::~CSetupScreenColor() = default;

void CSetupScreenColor::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  if (m_combo.GetSafeHwnd() == nullptr) m_combo.SubclassDlgItem(kSetupScreenColorCombo, this);
  m_combo.FillStyles();
  m_combo.SetCurSel(0);
  CRect rc(0, 0, 0, 0);
  if (CWnd* pArea = GetDlgItem(kSetupScreenColorPreview)) {
    pArea->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  if (m_preview.GetSafeHwnd() == nullptr) m_preview.Create(0, WS_CHILD | WS_VISIBLE, rc, this);
  m_preview.SetStyle(m_combo.GetCurSel());
}

void CSetupScreenColor::OnStyleChanged() { m_preview.SetStyle(m_combo.GetCurSel()); }

void CSetupScreenColor::SetColorStyle(int* pStyle) {
  if (pStyle != nullptr && *pStyle >= 0) {
    if (*pStyle > kHighestColorStyle) *pStyle = 0;
    m_combo.SetCurSel(*pStyle);
  }
  m_preview.SetStyle(m_combo.GetCurSel());
}

int CSetupScreenColor::GetColorStyle(int* pStyle) {
  const int nSel = m_combo.GetCurSel();
  if (pStyle != nullptr) *pStyle = nSel;
  return nSel;
}

BOOL CSetupScreenColor::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CSetupScreenColor::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}
