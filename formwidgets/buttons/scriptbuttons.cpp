// The facade of a user screen's button and its three inner kinds.
#include "basekit/skincolor.h"
#include "formwidgets/buttons.h"
#include "platform/afxgdi.h"

namespace {

constexpr COLORREF kNotSet = static_cast<COLORREF>(-1);
constexpr COLORREF kImageMask = RGB(51, 255, 0);

CRect AtOrigin(const CRect& rect) { return CRect(0, 0, rect.Width(), rect.Height()); }

bool IsClick(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

// A click goes to the facade, which then has it alone; false for any other notice or without
// a facade.
bool HandClickTo(CWrappingScriptButton* pFacade, UINT message, WPARAM wParam) {
  if (!IsClick(message, wParam) || pFacade == nullptr) return false;
  pFacade->OnClicked();
  return true;
}

// A bitmap resource of that number somewhere in the resource chain.
bool BitmapResourceExists(long nBitmapId) {
  if (nBitmapId <= 0 || nBitmapId > 0xFFFF) return false;
  LPCSTR name = MAKEINTRESOURCE(static_cast<UINT>(nBitmapId));
  HINSTANCE instance = AfxFindResourceHandle(name, RT_BITMAP);
  return instance != nullptr && ::FindResource(instance, name, RT_BITMAP) != nullptr;
}

// The leading decimal number of the text, 0 without one.
long NumberOf(const CString& strText) {
  long value = 0;
  for (const char* p = strText.GetString(); *p >= '0' && *p <= '9'; ++p) {
    if (value > 0xFFFF) return 0;
    value = value * 10 + (*p - '0');
  }
  return value;
}

void Line(CDC* pDC, int x0, int y0, int x1, int y1) {
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x1, y1);
}

// A colour handed to a made button by its kind: the plain button takes it itself, the custom
// button takes it and is repainted at once; the image button has none.
template <class Plain, class Custom>
void Recolour(CWnd* pButton, int nKind, Plain plain, Custom custom) {
  if (pButton == nullptr || pButton->GetSafeHwnd() == nullptr) return;
  if (nKind == CWrappingScriptButton::kPlain) {
    plain(static_cast<CScriptButton*>(pButton));
  } else if (nKind == CWrappingScriptButton::kCustom) {
    custom(static_cast<CCommonScriptBtn*>(pButton));
    pButton->Invalidate(TRUE);
    pButton->UpdateWindow();
  }
}

}  // namespace

// ---- CWrappingScriptButton ------------------------------------------------------------------

CWrappingScriptButton::CWrappingScriptButton()
    : m_pButton(nullptr), m_clrText(kNotSet), m_clrFace(kNotSet), m_nKind(kPlain) {}

CWrappingScriptButton::~CWrappingScriptButton() {
  if (m_pButton != nullptr && m_pButton->GetSafeHwnd() != nullptr) m_pButton->DestroyWindow();
  delete m_pButton;
}

void CWrappingScriptButton::OnClicked() {}

int CWrappingScriptButton::CreateBtn(const char* lpszTitle, CWnd* pParent, void* pOwner, DWORD dwStyle, CRect rect,
                                     UINT nID, BOOL bFixBkgnd) {
  auto* button = new CScriptButton;
  if (bFixBkgnd) button->SetBackColor(m_clrFace);
  button->SetTextColor(m_clrText);
  if (!button->Create(lpszTitle != nullptr ? lpszTitle : "", dwStyle, AtOrigin(rect), pParent, nID)) {
    delete button;
    return FALSE;
  }
  button->SetWrapClass(static_cast<CWrappingScriptButton*>(pOwner));
  m_pButton = button;
  m_nKind = kPlain;
  return TRUE;
}

int CWrappingScriptButton::CreateRollOverBtn(CWnd* pParent, void* pOwner, DWORD dwStyle, CRect rect, UINT nID,
                                             CString strImage) {
  auto* button = new CScriptRollOverBtn;
  if (!button->Create("", dwStyle, AtOrigin(rect), pParent, nID)) {
    delete button;
    return FALSE;
  }
  button->SetWrapClass(static_cast<CWrappingScriptButton*>(pOwner));
  m_pButton = button;
  const long bitmap = NumberOf(strImage);
  if (BitmapResourceExists(bitmap)) button->SetBitmaps(static_cast<UINT>(bitmap), rect.Width(), rect.Height(),
                                                       kImageMask, 3, TRUE);
  return TRUE;
}

int CWrappingScriptButton::CreateCustomBtn(const char* lpszTitle, DWORD dwStyle, CRect rect, CWnd* pParent,
                                           void* pOwner, UINT nID) {
  auto* button = new CCommonScriptBtn;
  button->SetFixedColor(1);
  button->SetFaceColor(m_clrFace);
  if (m_clrText != kNotSet) button->SetUserTextColor(TRUE, m_clrText);
  button->SetWrapClass(pOwner);
  if (!button->Create(lpszTitle != nullptr ? lpszTitle : "", dwStyle | BS_OWNERDRAW, AtOrigin(rect), pParent,
                      nID)) {
    delete button;
    return FALSE;
  }
  m_pButton = button;
  m_nKind = kCustom;
  return TRUE;
}

CString CWrappingScriptButton::GetText() {
  CString text;
  if (m_pButton != nullptr && m_nKind != kImage && m_pButton->GetSafeHwnd() != nullptr) m_pButton->GetWindowText(text);
  return text;
}

void CWrappingScriptButton::SetText(CString strText) {
  if (m_pButton != nullptr && m_nKind != kImage && m_pButton->GetSafeHwnd() != nullptr)
    m_pButton->SetWindowText(strText);
}

void CWrappingScriptButton::EnableBtn(BOOL bEnable) {
  if (m_pButton != nullptr && m_pButton->GetSafeHwnd() != nullptr) m_pButton->EnableWindow(bEnable);
}

void CWrappingScriptButton::SetBtnFocus() {
  if (m_pButton != nullptr && m_pButton->GetSafeHwnd() != nullptr) m_pButton->SetFocus();
}

void CWrappingScriptButton::SetBtnFont(CFont* pFont) {
  if (m_pButton == nullptr || m_pButton->GetSafeHwnd() == nullptr) return;
  if (m_nKind == kPlain) static_cast<CScriptButton*>(m_pButton)->SetBtnFont(pFont);
  else if (m_nKind == kCustom) static_cast<CCommonScriptBtn*>(m_pButton)->SetBtnFont(pFont);
}

CFont* CWrappingScriptButton::GetBtnFont() {
  if (m_pButton == nullptr || m_pButton->GetSafeHwnd() == nullptr) return nullptr;
  HFONT font = reinterpret_cast<HFONT>(m_pButton->SendMessage(WM_GETFONT));
  return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

void CWrappingScriptButton::MoveButton(int cx, int cy) {
  if (m_pButton != nullptr && m_pButton->GetSafeHwnd() != nullptr) m_pButton->MoveWindow(0, 0, cx, cy, TRUE);
}

void CWrappingScriptButton::SetUseImage(int /*bUse*/) { m_nKind = kImage; }

void CWrappingScriptButton::SetFaceClr(COLORREF clr) {
  m_clrFace = clr;
  Recolour(
      m_pButton, m_nKind, [clr](CScriptButton* plain) { plain->SetBackColor(clr); },
      [clr](CCommonScriptBtn* custom) { custom->SetFaceColor(clr); });
}

void CWrappingScriptButton::SetTextClr(COLORREF clr) {
  m_clrText = clr;
  Recolour(
      m_pButton, m_nKind, [clr](CScriptButton* plain) { plain->SetTextColor(clr); },
      [clr](CCommonScriptBtn* custom) { custom->SetUserTextColor(TRUE, clr); });
}

void CWrappingScriptButton::SetBitMaps(CRect rect, long nBitmapId) {
  if (m_nKind != kImage || m_pButton == nullptr || m_pButton->GetSafeHwnd() == nullptr) return;
  if (!BitmapResourceExists(nBitmapId)) return;
  static_cast<CScriptRollOverBtn*>(m_pButton)->SetBitmaps(static_cast<UINT>(nBitmapId), rect.Width(), rect.Height(),
                                                          kImageMask, 3, TRUE);
}

// ---- The plain kind -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScriptButton, CTPBaseButton)

CScriptButton::CScriptButton() : m_pFacade(nullptr), m_pRememberedFont(nullptr) {}

void CScriptButton::SetBtnFont(CFont* pFont) {
  m_pRememberedFont = pFont;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), TRUE);
}

BOOL CScriptButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (HandClickTo(m_pFacade, message, wParam)) return TRUE;
  return CTPBaseButton::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- The image kind -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScriptRollOverBtn, CXTRollOverButton)

CScriptRollOverBtn::CScriptRollOverBtn() : m_pFacade(nullptr) {}

BOOL CScriptRollOverBtn::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (HandClickTo(m_pFacade, message, wParam)) return TRUE;
  return CXTRollOverButton::OnChildNotify(message, wParam, lParam, pResult);
}

// ---- The custom-drawn kind ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCommonScriptBtn, CUserSetTextColorButton)

CCommonScriptBtn::CCommonScriptBtn() : m_bFixedColor(0), m_pColorSets(nullptr), m_pFacade(nullptr) {}

CCommonScriptBtn::~CCommonScriptBtn() { delete[] m_pColorSets; }

COLORREF CCommonScriptBtn::DarkenColor(long nAmount, COLORREF clr) {
  const int keep = 255 - static_cast<int>(nAmount);
  return RGB(::MulDiv(GetRValue(clr), keep, 255), ::MulDiv(GetGValue(clr), keep, 255),
             ::MulDiv(GetBValue(clr), keep, 255));
}

COLORREF CCommonScriptBtn::LightenColor(long nAmount, COLORREF clr) {
  const int amount = static_cast<int>(nAmount);
  auto up = [amount](int v) { return v + ::MulDiv(255 - v, amount, 255); };
  return RGB(up(GetRValue(clr)), up(GetGValue(clr)), up(GetBValue(clr)));
}

void CCommonScriptBtn::SetFaceColor(COLORREF clrFace) {
  if (!m_bFixedColor) return;
  if (m_pColorSets == nullptr) m_pColorSets = new COLORREF[kColorSets * 4];
  const COLORREF lower = DarkenColor(30, clrFace);
  const COLORREF border = DarkenColor(80, clrFace);
  const COLORREF highlight = LightenColor(100, clrFace);
  const COLORREF shadow = DarkenColor(50, clrFace);
  const COLORREF sets[kColorSets][4] = {
      {clrFace, DarkenColor(20, clrFace), DarkenColor(20, clrFace), clrFace},
      {lower, DarkenColor(20, lower), DarkenColor(20, lower), lower},
      {border, DarkenColor(80, border), DarkenColor(80, border), border},
      // Pressed swaps the bevel: the darkened shadow on top, the normal highlight below.
      {highlight, highlight, DarkenColor(20, shadow), highlight},
      {shadow, DarkenColor(20, shadow), highlight, shadow},
  };
  for (int set = 0; set < kColorSets; ++set)
    for (int state = 0; state < 4; ++state) m_pColorSets[set * 4 + state] = sets[set][state];
}

COLORREF CCommonScriptBtn::GetSetColor(int nSet, int nState) const {
  if (m_pColorSets == nullptr || nSet < 0 || nSet >= kColorSets || nState < 0 || nState > 3) return 0;
  return m_pColorSets[nSet * 4 + nState];
}

void CCommonScriptBtn::SetBtnFont(CFont* pFont) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), TRUE);
}

void CCommonScriptBtn::OnBnClicked() {
  if (m_pFacade != nullptr) m_pFacade->OnClicked();
}

BOOL CCommonScriptBtn::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (IsClick(message, wParam)) {
    OnBnClicked();
    return TRUE;
  }
  return CUserSetTextColorButton::OnChildNotify(message, wParam, lParam, pResult);
}

int CCommonScriptBtn::StateOf(UINT nItemState) const {
  if (nItemState & ODS_SELECTED) return 2;
  if (nItemState & ODS_DISABLED) return 3;
  return m_bHover ? 1 : 0;
}

void CCommonScriptBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item(lpDIS->rcItem);
  const int L = item.left, T = item.top, R = item.right, B = item.bottom;
  const int state = StateOf(lpDIS->itemState);

  COLORREF border, upper, lower, highlight, shadow;
  if (m_bFixedColor && m_pColorSets != nullptr) {
    border = GetSetColor(kBorder, state);
    upper = GetSetColor(kUpperFace, state);
    lower = GetSetColor(kLowerFace, state);
    highlight = GetSetColor(kHighlight, state);
    shadow = GetSetColor(kShadow, state);
  } else {
    const CONTROL_SKIN_COLOR* skin = CONTROL_SKIN_COLOR::GetInstance();
    border = skin->GetPublicBtnColor(0, state);
    highlight = skin->GetPublicBtnColor(1, state);
    shadow = skin->GetPublicBtnColor(3, state);
    upper = skin->GetPublicBtnColor(5, state);
    lower = skin->GetPublicBtnColor(6, state);
  }
  const COLORREF text = m_bUseUserText == 1 ? m_clrUserText : RGB(0, 0, 0);

  auto withPen = [dc](COLORREF clr, auto draw) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, clr);
    CPen* old = dc->SelectObject(&pen);
    draw();
    dc->SelectObject(old);
    pen.DeleteObject();
  };
  withPen(border, [&] {
    Line(dc, L, T, R - L - 1, T);
    Line(dc, L, T, L, B - T - 1);
    Line(dc, R - L - 1, T, R - L - 1, B - T - 1);
    Line(dc, L, B - T - 1, R - L - 1, B - T - 1);
  });
  const int middle = T + 1 + (B - T - 3) / 2;
  dc->FillSolidRect(CRect(L + 1, T + 1, R - 2, middle), upper);
  dc->FillSolidRect(CRect(L + 1, middle, R - 2, B - 1), lower);
  withPen(highlight, [&] {
    dc->MoveTo(L + 1, B - 2);
    dc->LineTo(L + 1, T + 1);
    dc->LineTo(R - 2, T + 1);
    dc->MoveTo(L + 2, B - 3);
    dc->LineTo(L + 2, T + 2);
    dc->LineTo(R - 3, T + 2);
  });
  withPen(shadow, [&] {
    dc->MoveTo(L + 1, B - 2);
    dc->LineTo(R - 2, B - 2);
    dc->LineTo(R - 2, T);
    dc->MoveTo(L + 2, B - 3);
    dc->LineTo(R - 3, B - 3);
    dc->LineTo(R - 3, T + 1);
  });

  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) {
    CFont* font = GetFont();
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    const CSize size = dc->GetTextExtent(caption);
    int x = (L + R) / 2 - size.cx / 2;
    int y = (T + B) / 2 - size.cy / 2;
    if (state == 2) {
      ++x;
      ++y;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (state == 3) {
      dc->DrawState(CPoint(x, y), size, caption, DST_PREFIXTEXT | DSS_DISABLED, TRUE, 0, static_cast<HBRUSH>(nullptr));
    } else {
      dc->SetTextColor(text);
      dc->TextOut(x, y, caption);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(RGB(0, 0, 0));
    if (oldFont != nullptr) dc->SelectObject(oldFont);
  }
  if (::GetFocus() == m_hWnd) {
    CRect focus(item);
    focus.DeflateRect(2, 2);
    dc->DrawFocusRect(&focus);
  }
}

// ---- The order inputs' roll-over button -------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptXTRollOverBtn, CXTRollOverButton)

int CScriptXTRollOverBtn::SetResizingMode() { return TRUE; }
