// The proportional resizing manager.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "kitimpl.h"
#include "platform/afxcmn.h"

namespace {

// The reference of font scaling: the logical font of TIV_AFX_DATA::fontNormal, taken
// by the first manager constructed once that font exists.
struct ReferenceFont {
  bool read = false;
  LOGFONT lf{};
};

ReferenceFont& Reference() {
  static ReferenceFont reference;
  return reference;
}

enum class ChildKind { Plain, Leaf, Combo, Tab };

bool ClassIs(const char* name, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (std::strcmp(name, list[i]) == 0) return true;
  return false;
}

// Controls are told by their window class, or by their framework class when a wrapper
// with another window class stands for one.
ChildKind KindOf(HWND hWnd) {
  static const char* const kLeaves[] = {
      "sysanimate32",  "button",          "edit",           "sysheader32",      "msctls_hotkey32",
      "sysipaddress32", "listbox",        "syslistview32",  "msctls_progress32", "rebarwindow32",
      "richedit",      "richedit20a",     "richedit20w",    "richedit50w",      "scrollbar",
      "msctls_trackbar32", "msctls_updown32", "static",     "msctls_statusbar32", "toolbarwindow32",
      "tooltips_class32", "systreeview32"};
  static const char* const kCombos[] = {"combobox", "comboboxex32"};
  char name[128] = {};
  ::GetClassName(hWnd, name, sizeof(name));
  for (char* p = name; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  if (ClassIs(name, kCombos, std::size(kCombos))) return ChildKind::Combo;
  if (std::strcmp(name, "systabcontrol32") == 0) return ChildKind::Tab;
  if (ClassIs(name, kLeaves, std::size(kLeaves))) return ChildKind::Leaf;
  if (CWnd* wnd = CWnd::FromHandlePermanent(hWnd)) {
    if (wnd->IsKindOf(RUNTIME_CLASS(CComboBox))) return ChildKind::Combo;
    if (wnd->IsKindOf(RUNTIME_CLASS(CTabCtrl))) return ChildKind::Tab;
    CRuntimeClass* leaves[] = {RUNTIME_CLASS(CButton),      RUNTIME_CLASS(CEdit),         RUNTIME_CLASS(CStatic),
                               RUNTIME_CLASS(CListBox),     RUNTIME_CLASS(CScrollBar),    RUNTIME_CLASS(CSpinButtonCtrl),
                               RUNTIME_CLASS(CProgressCtrl), RUNTIME_CLASS(CToolTipCtrl), RUNTIME_CLASS(CHeaderCtrl),
                               RUNTIME_CLASS(CListCtrl),    RUNTIME_CLASS(CTreeCtrl)};
    for (CRuntimeClass* leaf : leaves)
      if (wnd->IsKindOf(leaf)) return ChildKind::Leaf;
  }
  return ChildKind::Plain;
}

int FontWeight(HWND hWnd) {
  HFONT font = reinterpret_cast<HFONT>(::SendMessage(hWnd, WM_GETFONT, 0, 0));
  LOGFONT lf{};
  if (font && ::GetObject(font, sizeof(lf), &lf)) return lf.lfWeight;
  return 0;
}

// The font re-made at a character height, in the same object.
void RecreateFont(CFont* font, int height) {
  LOGFONT lf{};
  if (!font || !font->GetSafeHandle() || !font->GetLogFont(&lf)) return;
  lf.lfHeight = -height;
  lf.lfWidth = 0;
  font->DeleteObject();
  font->CreateFontIndirect(&lf);
}

bool IsInside(HWND hWithin, HWND hWnd) { return hWithin == nullptr || hWnd == hWithin || ::IsChild(hWithin, hWnd); }

constexpr UINT kFullRedraw = RDW_FRAME | RDW_ERASENOW | RDW_UPDATENOW | RDW_INVALIDATE;

}  // namespace

CResizingMan::CResizingMan()
    : m_nSplitBarSizingMode(0),
      m_pBaseMan(nullptr),
      m_pWnd(nullptr),
      m_pOwnerScreen(nullptr),
      m_pBaseWnd(nullptr),
      m_bIsBase(0),
      m_pContainer(nullptr),
      m_nDefCx(0),
      m_nDefCy(0),
      m_nCurrCx(0),
      m_nCurrCy(0),
      m_dRateX(1.0),
      m_dRateY(1.0),
      m_dChangeX(0.0),
      m_dChangeY(0.0),
      m_bCreatingFlow(0),
      m_bResizingFlow(0),
      m_bEnabled(1),
      m_hDefFont(nullptr),
      m_hCurrFont(nullptr),
      m_hWnd(nullptr),
      m_hContainer(nullptr) {
  ReferenceFont& reference = Reference();
  if (!reference.read) {
    CFont& font = TIV_AFX_DATA::GetData().fontNormal;
    if (font.GetSafeHandle() && font.GetLogFont(&reference.lf)) reference.read = true;
  }
}

CResizingMan::~CResizingMan() {
  RemoveAllData();
  LeaveLinks();
  // Managers registered with this base no longer have one.
  for (INT_PTR i = 0; i < m_arrSubMan.GetSize(); ++i) {
    auto* sub = static_cast<CResizingMan*>(m_arrSubMan[i]);
    if (sub && sub->m_pBaseMan == this) sub->m_pBaseMan = nullptr;
  }
  m_arrSubMan.RemoveAll();
}

void CResizingMan::LeaveLinks() {
  if (m_pBaseMan && m_pBaseMan != this) m_pBaseMan->RemoveManagerToScreenBase(this);
  m_pBaseMan = m_bIsBase ? this : nullptr;
  if (m_hContainer && ::IsWindow(m_hContainer))
    ::SendMessage(m_hContainer, WM_TIV_RESIZE_UNREGISTER, reinterpret_cast<WPARAM>(this), 0);
  m_hContainer = nullptr;
  m_pContainer = nullptr;
}

void CResizingMan::RemoveAllData() {
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i) delete static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]);
  m_arrChild.RemoveAll();
  m_nDefCx = m_nDefCy = 0;
  m_nCurrCx = m_nCurrCy = 0;
}

int CResizingMan::CreateDefInfo(CWnd* pWnd, int nDesignCx, int nDesignCy) {
  RemoveAllData();
  if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd()) || nDesignCx <= 0 || nDesignCy <= 0) return 0;
  if (m_pBaseMan && m_pBaseMan != this) m_pBaseMan->RemoveManagerToScreenBase(this);
  if (m_hContainer && ::IsWindow(m_hContainer))
    ::SendMessage(m_hContainer, WM_TIV_RESIZE_UNREGISTER, reinterpret_cast<WPARAM>(this), 0);
  m_hContainer = nullptr;
  m_pContainer = nullptr;
  m_pBaseMan = nullptr;
  m_bIsBase = 0;
  m_pWnd = pWnd;
  m_hWnd = pWnd->GetSafeHwnd();

  for (HWND ancestor = ::GetParent(m_hWnd); ancestor; ancestor = ::GetParent(ancestor)) {
    if (::SendMessage(ancestor, WM_TIV_RESIZE_IS_CONTAINER, 0, 0) != 1) continue;
    m_hContainer = ancestor;
    m_pContainer = CWnd::FromHandlePermanent(ancestor);
    ::SendMessage(ancestor, WM_TIV_RESIZE_REGISTER, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(pWnd));
    break;
  }

  CWnd* mainWnd = AfxGetMainWnd();
  if (mainWnd == nullptr || !::IsWindow(mainWnd->GetSafeHwnd())) return 0;
  m_pOwnerScreen = reinterpret_cast<CWnd*>(mainWnd->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(pWnd)));
  if (m_pOwnerScreen == nullptr) return 0;

  CWnd* screenDll = GetScreenDllWnd(pWnd);
  m_pBaseWnd = screenDll ? screenDll : m_pOwnerScreen;
  if (m_pBaseWnd == pWnd) {
    m_bIsBase = 1;
    m_pBaseMan = this;
  } else {
    m_pBaseMan = reinterpret_cast<CResizingMan*>(
        ::SendMessage(m_pBaseWnd->GetSafeHwnd(), WM_TIV_GET_BASE_RESIZING_MAN, 0, 0));
    if (m_pBaseMan == this) m_pBaseMan = nullptr;
    if (m_pBaseMan) m_pBaseMan->AddManagerToScreenBase(this);
  }

  m_nDefCx = nDesignCx;
  m_nDefCy = nDesignCy;
  RecordChildren(m_hWnd);
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  if (m_arrChild.IsEmpty()) {
    m_nCurrCx = client.Width();
    m_nCurrCy = client.Height();
    return 0;
  }
  CResizingMan* flow = m_pBaseMan ? m_pBaseMan : this;
  flow->m_bCreatingFlow = 1;
  ChangeSize(client.Width(), client.Height(), 1);
  m_nCurrCx = client.Width();
  m_nCurrCy = client.Height();
  flow->m_bCreatingFlow = 0;
  if (m_bEnabled) RedrawChildWindows(m_hWnd, 1, kFullRedraw);
  return 1;
}

void CResizingMan::RecordChildren(HWND hParent) {
  for (HWND child = ::GetWindow(hParent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    double startX = 1.0, startY = 1.0;
    ::SendMessage(child, WM_TIV_RESIZE_START_RATE, reinterpret_cast<WPARAM>(&startX), reinterpret_cast<LPARAM>(&startY));
    if (::SendMessage(child, WM_TIV_RESIZE_EXCLUDE, 0, 0) == 1) continue;

    auto* record = new RESIZE_CHILD_INFO{};
    record->hWnd = child;
    bool descend = false;
    bool sizeNotice = false;
    bool combo = false;
    if (::SendMessage(child, WM_TIV_RESIZE_WANT_MOVED, 0, 0) == 1) {
      record->bMoveNotice = 1;
      record->nMode = RESIZE_MODE_BOTH;
    } else if (::SendMessage(child, WM_TIV_RESIZE_WANT_DEFSIZE, 0, 0) == 1) {
      sizeNotice = true;
      record->nMode = static_cast<BYTE>(::SendMessage(child, WM_TIV_RESIZE_GET_MODE, 0, 0));
      descend = true;
    } else if (::SendMessage(child, WM_TIV_RESIZE_IS_CONTAINER, 0, 0) == 1) {
      record->nMode = RESIZE_MODE_BOTH;
    } else {
      switch (KindOf(child)) {
        case ChildKind::Leaf: break;
        case ChildKind::Combo: combo = true; break;
        case ChildKind::Tab: record->nMode = RESIZE_MODE_BOTH; break;
        case ChildKind::Plain:
          record->nMode = static_cast<BYTE>(::SendMessage(child, WM_TIV_RESIZE_GET_MODE, 0, 0));
          descend = true;
          break;
      }
    }
    record->nFontWeight = FontWeight(child);

    RECT rc{};
    ::GetWindowRect(child, &rc);
    if (combo) {
      record->nComboHeight = rc.bottom - rc.top;
      RECT dropped{};
      if (::SendMessage(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)) &&
          dropped.right > dropped.left)
        rc = dropped;
    }
    ::MapWindowPoints(HWND_DESKTOP, hParent, reinterpret_cast<POINT*>(&rc), 2);
    record->nLeft = rc.left;
    record->nTop = rc.top;
    record->nRight = rc.right;
    record->nBottom = rc.bottom;
    if (sizeNotice) ::SendMessage(child, WM_TIV_RESIZE_DEFSIZE, rc.right - rc.left, rc.bottom - rc.top);

    m_arrChild.Add(record);
    if (descend && ::SendMessage(child, WM_TIV_RESIZE_OWN_LAYOUT, 0, 0) == 0) RecordChildren(child);
  }
}

int CResizingMan::ChangeSize(int cx, int cy, int bForce) {
  if (!m_bEnabled || cx <= 0 || cy <= 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd)) return 0;
  if (bForce == 0 && cx == m_nCurrCx && cy == m_nCurrCy) return 0;
  m_nCurrCx = cx;
  m_nCurrCy = cy;
  if (m_arrChild.IsEmpty() || m_nDefCx <= 0 || m_nDefCy <= 0) return 0;

  const double rateX = static_cast<double>(cx) / m_nDefCx;
  const double rateY = static_cast<double>(cy) / m_nDefCy;
  m_dChangeX = rateX - m_dRateX;
  m_dChangeY = rateY - m_dRateY;
  m_dRateX = rateX;
  m_dRateY = rateY;

  // The screen's fonts, when it is asked for them.
  const HWND owner = m_pOwnerScreen ? m_pOwnerScreen->GetSafeHwnd() : nullptr;
  CFont* screenFont = nullptr;
  CFont* screenBold = nullptr;
  if (owner && ::IsWindow(owner)) {
    screenFont = reinterpret_cast<CFont*>(::SendMessage(owner, WM_TIV_GET_SCREEN_FONT, 0, 0));
    screenBold = reinterpret_cast<CFont*>(::SendMessage(owner, WM_TIV_GET_SCREEN_BOLD_FONT, 0, 0));
  }

  bool fontsChanged = false;
  const ReferenceFont& reference = Reference();
  if (m_bIsBase && m_pWnd == m_pOwnerScreen && reference.read && screenFont && screenFont->GetSafeHandle()) {
    const double referenceHeight = std::abs(static_cast<int>(reference.lf.lfHeight));
    const double referenceWidth =
        reference.lf.lfWidth != 0 ? std::abs(static_cast<int>(reference.lf.lfWidth)) : referenceHeight / 2;
    const double widthScaled = std::max(1.0, referenceWidth * rateX);
    const double height = std::min(referenceHeight * rateY, 2.0 * widthScaled);
    const int characterHeight = std::max(1, static_cast<int>(std::lround(height)));
    LOGFONT present{};
    screenFont->GetLogFont(&present);
    if (characterHeight != std::abs(static_cast<int>(present.lfHeight))) {
      RecreateFont(screenFont, characterHeight);
      RecreateFont(screenBold, characterHeight);
      fontsChanged = true;
    }
  }

  const bool applyFonts = bForce == 1 || fontsChanged;
  HFONT font = nullptr;
  HFONT bold = nullptr;
  if (applyFonts && screenFont && screenFont->GetSafeHandle()) {
    font = static_cast<HFONT>(screenFont->GetSafeHandle());
    bold = screenBold && screenBold->GetSafeHandle() ? static_cast<HFONT>(screenBold->GetSafeHandle()) : font;
  }

  if (m_bIsBase) m_bResizingFlow = 1;
  ::SendMessage(m_hWnd, WM_SETREDRAW, FALSE, 0);
  if (font && m_pWnd == m_pBaseWnd) ChangeFont(font, bold);
  PlaceRecords(rateX, rateY, font, bold, nullptr);
  if (rateX == 1.0 && rateY == 1.0 && (m_pWnd == m_pBaseWnd || m_pWnd == m_pOwnerScreen)) {
    for (INT_PTR i = m_arrSubMan.GetSize() - 1; i >= 0; --i) {
      auto* sub = static_cast<CResizingMan*>(m_arrSubMan[i]);
      if (sub && sub != this) sub->PlaceRecords(rateX, rateY, nullptr, nullptr, nullptr);
    }
  }
  m_bResizingFlow = 0;
  ::SendMessage(m_hWnd, WM_SETREDRAW, TRUE, 0);
  if (::GetParent(m_hWnd))
    ::RedrawWindow(m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASENOW | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
  return 1;
}

void CResizingMan::PlaceRecords(double dRateX, double dRateY, HFONT hFont, HFONT hBoldFont, HWND hWithin) {
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i) {
    auto* r = static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]);
    if (r == nullptr || !::IsWindow(r->hWnd) || !IsInside(hWithin, r->hWnd)) continue;
    const int left = static_cast<int>(dRateX * r->nLeft);
    const int top = static_cast<int>(dRateY * r->nTop);
    const int width = static_cast<int>(dRateX * r->nRight) - left;
    const int height = static_cast<int>(dRateY * r->nBottom) - top;
    if (hFont)
      ::SendMessage(r->hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(r->nFontWeight == FW_BOLD ? hBoldFont : hFont),
                    FALSE);
    ::MoveWindow(r->hWnd, left, top, width, height, FALSE);
    if (r->nComboHeight > 0) {
      const int field = static_cast<int>(dRateY * r->nComboHeight - 6);
      if (field > 0) ::SendMessage(r->hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
    if (r->bMoveNotice) ::PostMessage(r->hWnd, WM_TIV_RESIZE_MOVED, 0, 0);
  }
}

RESIZE_CHILD_INFO* CResizingMan::FindRecord(HWND hWnd) const {
  if (hWnd == nullptr) return nullptr;
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i) {
    auto* r = static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]);
    if (r && r->hWnd == hWnd) return r;
  }
  return nullptr;
}

void CResizingMan::RedrawChildWindows(CWnd* pWnd, int bWithSelf, UINT nFlags) {
  RedrawChildWindows(pWnd->GetSafeHwnd(), bWithSelf, nFlags);
}

void CResizingMan::RedrawChildWindows(HWND hWnd, int bWithSelf, UINT nFlags) {
  if (hWnd == nullptr || !::IsWindow(hWnd)) return;
  if (bWithSelf == 1) ::RedrawWindow(hWnd, nullptr, nullptr, nFlags);
  for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    RedrawChildWindows(child, 1, nFlags);
}

void CResizingMan::SetFontChildWindows(HWND hWnd, HFONT hFont) {
  if (hWnd == nullptr || hFont == nullptr || !::IsWindow(hWnd)) return;
  ::SendMessage(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
  for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    SetFontChildWindows(child, hFont);
}

CWnd* CResizingMan::GetScreenDllWnd(CWnd* pWnd) {
  for (HWND hWnd = pWnd->GetSafeHwnd(); hWnd; hWnd = ::GetParent(hWnd)) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CScriptDllBaseWnd))) return wnd;
  }
  return nullptr;
}

void CResizingMan::SetShowHideMode(int bShow) {
  m_bEnabled = bShow;
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
  if (bShow == 1) {
    ::ShowWindow(m_hWnd, SW_SHOW);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    ChangeSize(client.Width(), client.Height(), 0);
  } else {
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CResizingMan::ChangeDefRectWnd(CWnd* pWnd, CRect rcDesign) {
  RESIZE_CHILD_INFO* r = FindRecord(pWnd->GetSafeHwnd());
  if (r == nullptr) return;
  r->nLeft = rcDesign.left;
  r->nTop = rcDesign.top;
  r->nRight = rcDesign.right;
  r->nBottom = rcDesign.bottom;
}

namespace {

void ScaleRecord(RESIZE_CHILD_INFO* r, double dRateX, double dRateY) {
  if (r->nMode & RESIZE_MODE_HORZ) {
    r->nLeft = static_cast<int>(r->nLeft * dRateX);
    r->nRight = static_cast<int>(r->nRight * dRateX);
  }
  if (r->nMode & RESIZE_MODE_VERT) {
    r->nTop = static_cast<int>(r->nTop * dRateY);
    r->nBottom = static_cast<int>(r->nBottom * dRateY);
  }
}

}  // namespace

void CResizingMan::ChangeDefRectWnd(CWnd* pWnd, double dRateX, double dRateY) {
  if (RESIZE_CHILD_INFO* r = FindRecord(pWnd->GetSafeHwnd())) ScaleRecord(r, dRateX, dRateY);
}

void CResizingMan::ChangeDefRectWnd(double dRateX, double dRateY) {
  m_nDefCx = static_cast<int>(m_nDefCx * dRateX);
  m_nDefCy = static_cast<int>(m_nDefCy * dRateY);
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i)
    ScaleRecord(static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]), dRateX, dRateY);
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    ChangeSize(client.Width(), client.Height(), 1);
  }
}

void CResizingMan::ChangeDefRectWnd(double dRateX, double dRateY, CWnd* pWnd, BYTE) {
  const HWND within = pWnd->GetSafeHwnd();
  if (within == nullptr) return;
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i) {
    auto* r = static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]);
    if (IsInside(within, r->hWnd)) ScaleRecord(r, dRateX, dRateY);
  }
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    ChangeSize(client.Width(), client.Height(), 1);
  }
}

void CResizingMan::MoveChildWindows(double dRateX, double dRateY, CWnd* pWnd) {
  const HWND within = pWnd->GetSafeHwnd();
  if (within) PlaceRecords(dRateX, dRateY, nullptr, nullptr, within);
}

int CResizingMan::GetDefRectWnd(CWnd* pWnd, CRect& rcDesign) {
  if (RESIZE_CHILD_INFO* r = FindRecord(pWnd->GetSafeHwnd())) {
    rcDesign.SetRect(r->nLeft, r->nTop, r->nRight, r->nBottom);
    return 1;
  }
  rcDesign.SetRect(0, 0, m_nDefCx, m_nDefCy);
  return 0;
}

void CResizingMan::GetChildArray(CWnd* pWnd, CPtrArray* pArray) {
  const HWND within = pWnd->GetSafeHwnd();
  if (within == nullptr || pArray == nullptr) return;
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i) {
    auto* r = static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]);
    if (IsInside(within, r->hWnd)) pArray->Add(r);
  }
}

void CResizingMan::RemoveWndFromParentLink(CWnd* pWnd) {
  const HWND hWnd = pWnd->GetSafeHwnd();
  if (hWnd == nullptr || m_pBaseMan == nullptr) return;
  CPtrArray& managers = m_pBaseMan->m_arrSubMan;
  for (INT_PTR i = 0; i < managers.GetSize(); ++i) {
    auto* manager = static_cast<CResizingMan*>(managers[i]);
    if (manager == nullptr || manager == this) continue;
    for (INT_PTR j = 0; j < manager->m_arrChild.GetSize(); ++j) {
      auto* r = static_cast<RESIZE_CHILD_INFO*>(manager->m_arrChild[j]);
      if (r->hWnd != hWnd) continue;
      delete r;
      manager->m_arrChild.RemoveAt(j);
      return;
    }
  }
}

void CResizingMan::AddManagerToScreenBase(CResizingMan* pManager) {
  if (pManager == nullptr) return;
  for (INT_PTR i = 0; i < m_arrSubMan.GetSize(); ++i)
    if (m_arrSubMan[i] == pManager) return;
  m_arrSubMan.Add(pManager);
}

void CResizingMan::RemoveManagerToScreenBase(CResizingMan* pManager) {
  for (INT_PTR i = m_arrSubMan.GetSize() - 1; i >= 0; --i)
    if (m_arrSubMan[i] == pManager) m_arrSubMan.RemoveAt(i);
}

int CResizingMan::ChangeFont(HFONT hFont, HFONT hBoldFont) {
  for (INT_PTR i = 0; i < m_arrSubMan.GetSize(); ++i) {
    auto* sub = static_cast<CResizingMan*>(m_arrSubMan[i]);
    if (sub && sub != this) sub->ChangeChildFont(hFont, hBoldFont);
  }
  return 1;
}

int CResizingMan::ChangeChildFont(HFONT hFont, HFONT hBoldFont) {
  if (hFont == nullptr) return 0;
  if (hBoldFont == nullptr) hBoldFont = hFont;
  for (INT_PTR i = 0; i < m_arrChild.GetSize(); ++i) {
    auto* r = static_cast<RESIZE_CHILD_INFO*>(m_arrChild[i]);
    if (r && ::IsWindow(r->hWnd))
      ::SendMessage(r->hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(r->nFontWeight == FW_BOLD ? hBoldFont : hFont),
                    FALSE);
  }
  return 1;
}

void CResizingMan::CalcResizingRate(int cx, int cy, double& dRateX, double& dRateY) {
  dRateX = m_nDefCx > 0 ? static_cast<double>(cx) / m_nDefCx : 1.0;
  dRateY = m_nDefCy > 0 ? static_cast<double>(cy) / m_nDefCy : 1.0;
}

void CResizingMan::GetCurrResizingRate(double& dRateX, double& dRateY) const {
  dRateX = m_dRateX;
  dRateY = m_dRateY;
}

void CResizingMan::GetCurrChangeRate(double& dChangeX, double& dChangeY) const {
  dChangeX = m_dChangeX;
  dChangeY = m_dChangeY;
}

void CResizingMan::SetCurrRect(const CRect& rc) {
  m_nCurrCx = rc.Width();
  m_nCurrCy = rc.Height();
}

void CResizingMan::SetDefRect(const CRect& rc) {
  m_nDefCx = rc.Width();
  m_nDefCy = rc.Height();
}
