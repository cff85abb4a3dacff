// Controls of the command bars and the collection that owns them.
#include "frame_internal.h"

#if TOOLKITPRO_FRAME_PARTS

using namespace tkframe;

CXTPAccessible::CXTPAccessible() = default;
CXTPAccessible::~CXTPAccessible() = default;

namespace tkframe {

CString StripMnemonic(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.GetLength() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

MeasureDC::MeasureDC() : m_hScreen(::GetDC(nullptr)), m_pOld(nullptr) {
  m_dc.Attach(m_hScreen);
  m_pOld = m_dc.SelectObject(XTPPaintManager()->GetRegularFont());
}

MeasureDC::~MeasureDC() {
  if (m_pOld) m_dc.SelectObject(m_pOld);
  m_dc.Detach();
  ::ReleaseDC(nullptr, m_hScreen);
}

}  // namespace tkframe

// ---------------------------------------------------------------------------------------
// CXTPControl.

IMPLEMENT_DYNCREATE(CXTPControl, CCmdTarget)

CXTPControl::CXTPControl()
    : m_nId(0),
      m_controlType(xtpControlButton),
      m_buttonStyle(xtpButtonAutomatic),
      m_dwFlags(0),
      m_bEnabled(TRUE),
      m_bChecked(FALSE),
      m_bHidden(FALSE),
      m_bBeginGroup(FALSE),
      m_bTemporary(FALSE),
      m_bSelected(FALSE),
      m_bPressed(FALSE),
      m_bPopuped(FALSE),
      m_nIconId(0),
      m_hCustomIcon(nullptr),
      m_nTag(0),
      m_szFixed(0, 0),
      m_rcControl(0, 0, 0, 0),
      m_pParent(nullptr),
      m_pControls(nullptr) {}

CXTPControl::~CXTPControl() {
  if (m_hCustomIcon) ::DestroyIcon(m_hCustomIcon);
}

void CXTPControl::Copy(CXTPControl* pControl, BOOL) {
  if (!pControl || pControl == this) return;
  m_nId = pControl->m_nId;
  m_controlType = pControl->m_controlType;
  m_buttonStyle = pControl->m_buttonStyle;
  m_strCaption = pControl->m_strCaption;
  m_strTooltip = pControl->m_strTooltip;
  m_strDescription = pControl->m_strDescription;
  m_strShortcut = pControl->m_strShortcut;
  m_dwFlags = pControl->m_dwFlags;
  m_bEnabled = pControl->m_bEnabled;
  m_bChecked = pControl->m_bChecked;
  m_bHidden = pControl->m_bHidden;
  m_bBeginGroup = pControl->m_bBeginGroup;
  m_bTemporary = pControl->m_bTemporary;
  m_nIconId = pControl->m_nIconId;
  m_nTag = pControl->m_nTag;
  m_szFixed = pControl->m_szFixed;
  SetCustomIcon(pControl->m_hCustomIcon);
}

void CXTPControl::OnClick(BOOL bKeyboard, CPoint) {
  if (!m_bEnabled) return;
  if (bKeyboard) {
    OnExecute();
    return;
  }
  m_bPressed = TRUE;
  RedrawParent();
}

void CXTPControl::OnLButtonUp(CPoint point) {
  BOOL wasPressed = m_bPressed;
  m_bPressed = FALSE;
  RedrawParent();
  BOOL inPopup = m_pParent && m_pParent->GetType() == xtpBarTypePopup;
  if (m_bEnabled && m_rcControl.PtInRect(point) && (wasPressed || inPopup)) OnExecute();
}

CXTPControl* CXTPControl::Clone(BOOL bRecursive) {
  CObject* pObject = GetRuntimeClass()->CreateObject();
  CXTPControl* p = pObject && pObject->IsKindOf(RUNTIME_CLASS(CXTPControl)) ? (CXTPControl*)pObject : nullptr;
  if (!p) {
    delete pObject;
    p = new CXTPControlButton;
  }
  p->Copy(this, bRecursive);
  return p;
}

void CXTPControl::OnExecute() {
  CXTPCommandBar* pBar = m_pParent;
  CXTPCommandBars* pBars = pBar ? pBar->GetCommandBars() : nullptr;
  CFrameWnd* pSite = pBar ? pBar->GetSite() : nullptr;
  int id = m_nId;
  if (pBars) pBars->ClosePopups();
  if (pSite && pSite->m_hWnd && id) pSite->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CXTPControl::OnMouseMove(CPoint) {}

void CXTPControl::OnSetSelected(int bSelected) {
  if (m_bSelected == (bSelected != 0)) return;
  m_bSelected = bSelected != 0;
  RedrawParent();
}

CSize CXTPControl::GetSize(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  CSize size = pm->DrawControlEntry(pDC, this, FALSE);
  if (m_szFixed.cx > 0) size.cx = m_szFixed.cx;
  if (m_szFixed.cy > 0) size.cy = m_szFixed.cy;
  return size;
}

void CXTPControl::Draw(CDC* pDC) {
  CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
  pm->DrawControlEntry(pDC, this, TRUE);
}

void CXTPControl::SetRect(CRect rcControl) { m_rcControl = rcControl; }

void CXTPControl::SetEnabled(BOOL bEnabled) {
  bEnabled = bEnabled != FALSE;
  if (m_bEnabled == bEnabled) return;
  m_bEnabled = bEnabled;
  RedrawParent();
}

void CXTPControl::SetChecked(BOOL bChecked) {
  bChecked = bChecked != FALSE;
  if (m_bChecked == bChecked) return;
  m_bChecked = bChecked;
  RedrawParent();
}

void CXTPControl::SetCaption(LPCSTR lpszCaption) {
  CString caption = lpszCaption ? lpszCaption : "";
  // A caption may carry its shortcut after a tab.
  int tab = caption.Find('\t');
  if (tab >= 0) {
    m_strShortcut = caption.Mid(tab + 1);
    caption = caption.Left(tab);
  }
  if (caption == m_strCaption) return;
  m_strCaption = caption;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetVisible(BOOL bVisible) {
  BOOL hidden = !bVisible;
  if (m_bHidden == hidden) return;
  m_bHidden = hidden;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetBeginGroup(BOOL bBeginGroup) {
  bBeginGroup = bBeginGroup != FALSE;
  if (m_bBeginGroup == bBeginGroup) return;
  m_bBeginGroup = bBeginGroup;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::SetCustomIcon(HICON hIcon) {
  if (hIcon == m_hCustomIcon) return;
  if (m_hCustomIcon) ::DestroyIcon(m_hCustomIcon);
  m_hCustomIcon = hIcon ? ::CopyIcon(hIcon) : nullptr;
  RedrawParent();
}

int CXTPControl::GetIndex() const { return m_pControls ? m_pControls->IndexOf(this) : -1; }

void CXTPControl::RedrawParent() {
  if (m_pParent && m_pParent->m_hWnd) m_pParent->InvalidateRect(&m_rcControl, FALSE);
}

// ---------------------------------------------------------------------------------------
// Buttons, pop-ups, custom controls.

IMPLEMENT_DYNCREATE(CXTPControlButton, CXTPControl)
CXTPControlButton::CXTPControlButton() { m_controlType = xtpControlButton; }
CXTPControlButton::~CXTPControlButton() = default;

IMPLEMENT_DYNCREATE(CXTPControlPopup, CXTPControlButton)

CXTPControlPopup::CXTPControlPopup() : m_pPopupBar(nullptr) { m_controlType = xtpControlPopup; }

CXTPControlPopup::~CXTPControlPopup() {
  if (m_pPopupBar) {
    if (m_pPopupBar->m_hWnd) m_pPopupBar->DestroyWindow();
    delete m_pPopupBar;
  }
}

CXTPControlPopup* PASCAL CXTPControlPopup::CreateControlPopup(XTPControlType controlType) {
  auto* p = new CXTPControlPopup;
  p->m_controlType = controlType;
  return p;
}

CXTPCommandBar* CXTPControlPopup::GetCommandBar() const {
  if (!m_pPopupBar) {
    auto* self = const_cast<CXTPControlPopup*>(this);
    self->m_pPopupBar = CXTPPopupBar::CreatePopupBar(m_pParent ? m_pParent->GetCommandBars() : nullptr);
    self->m_pPopupBar->m_pControlPopup = self;
  }
  return m_pPopupBar;
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* pBar) {
  CXTPPopupBar* pPopup = DYNAMIC_DOWNCAST(CXTPPopupBar, pBar);
  if (pPopup == m_pPopupBar) return;
  if (m_pPopupBar) {
    if (m_pPopupBar->m_hWnd) m_pPopupBar->DestroyWindow();
    delete m_pPopupBar;
  }
  m_pPopupBar = pPopup;
  if (m_pPopupBar) m_pPopupBar->m_pControlPopup = this;
  if (pBar && !pPopup) delete pBar;  // only pop-up bars open from a control
}

void CXTPControlPopup::SetCommandBar(CMenu* pMenu) {
  CXTPCommandBar* pBar = GetCommandBar();
  pBar->GetControls()->RemoveAll();
  if (!pMenu || !pMenu->m_hMenu) return;
  BOOL group = FALSE;
  int n = (int)pMenu->GetMenuItemCount();
  for (int i = 0; i < n; ++i) {
    CString text;
    pMenu->GetMenuString(i, text, MF_BYPOSITION);
    UINT state = ::GetMenuState(pMenu->m_hMenu, i, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      group = TRUE;
      continue;
    }
    CXTPControl* pControl;
    if (CMenu* pSub = pMenu->GetSubMenu(i)) {
      auto* pPopup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
      pBar->GetControls()->Add(pPopup, 0);
      pPopup->SetCommandBar(pSub);
      pControl = pPopup;
    } else {
      pControl = pBar->GetControls()->Add(xtpControlButton, (int)pMenu->GetMenuItemID(i));
    }
    pControl->SetCaption(text);
    if (state & (MF_GRAYED | MF_DISABLED)) pControl->SetEnabled(FALSE);
    if (state & MF_CHECKED) pControl->SetChecked(TRUE);
    if (group) pControl->SetBeginGroup(TRUE);
    group = FALSE;
  }
}

void CXTPControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlButton::Copy(pControl, bRecursive);
  auto* pOther = DYNAMIC_DOWNCAST(CXTPControlPopup, pControl);
  if (bRecursive && pOther && pOther->m_pPopupBar)
    GetCommandBar()->GetControls()->Copy(pOther->m_pPopupBar->GetControls(), TRUE);
}

void CXTPControlPopup::OnClick(BOOL, CPoint) {
  if (!m_bEnabled) return;
  OnSetPopup(!m_bPopuped);
}

void CXTPControlPopup::OnLButtonUp(CPoint) {}

void CXTPControlPopup::OnExecute() { OnSetPopup(TRUE); }

BOOL CXTPControlPopup::OnSetPopup(BOOL bPopup) {
  if (!m_pParent || !m_pParent->m_hWnd) return FALSE;
  CXTPPopupBar* pPopup = static_cast<CXTPPopupBar*>(GetCommandBar());
  if (!bPopup) {
    if (pPopup->IsOpen()) pPopup->Close();
    m_bPopuped = FALSE;
    RedrawParent();
    return TRUE;
  }
  if (m_bPopuped && pPopup->IsOpen()) return TRUE;
  pPopup->SetCommandBars(m_pParent->GetCommandBars());
  CRect rc = m_rcControl;
  m_pParent->ClientToScreen(&rc);
  BOOL below = m_pParent->GetType() != xtpBarTypePopup &&
               (m_pParent->GetPosition() == xtpBarTop || m_pParent->GetPosition() == xtpBarBottom ||
                m_pParent->GetPosition() == xtpBarFloating);
  m_bPopuped = TRUE;
  m_pParent->SetSelected(GetIndex());
  RedrawParent();
  if (below)
    pPopup->Popup(rc.left, rc.bottom, &rc);
  else
    pPopup->Popup(rc.right, rc.top, &rc);
  return TRUE;
}

void CXTPControlPopup::OnDropDown() {
  if (!m_bEnabled || !m_pParent) return;
  NMXTPCONTROL notice{};
  notice.hdr.hwndFrom = m_pParent->GetSafeHwnd();
  notice.hdr.idFrom = static_cast<UINT_PTR>(m_nId);
  notice.hdr.code = XTP_CBN_DROPDOWN;
  notice.pControl = this;
  if (CXTPCommandBars* pBars = m_pParent->GetCommandBars())
    pBars->NotifySite(XTPWM_CONTROL_NOTIFY, static_cast<WPARAM>(m_nId), reinterpret_cast<LPARAM>(&notice));
  if (m_pPopupBar && m_pPopupBar->GetControlCount() > 0) OnSetPopup(TRUE);
}

IMPLEMENT_DYNCREATE(CXTPControlCustom, CXTPControl)

CXTPControlCustom::CXTPControlCustom() : m_pWnd(nullptr), m_szControl(0, 0) { m_controlType = xtpControlCustom; }
CXTPControlCustom::~CXTPControlCustom() = default;

CXTPControlCustom* PASCAL CXTPControlCustom::CreateControlCustom(CWnd* pWnd) {
  auto* p = new CXTPControlCustom;
  p->SetControl(pWnd);
  return p;
}

void CXTPControlCustom::SetControl(CWnd* pWnd) {
  m_pWnd = pWnd;
  if (m_pWnd && m_pWnd->m_hWnd && (m_szControl.cx <= 0 || m_szControl.cy <= 0)) {
    CRect r;
    m_pWnd->GetWindowRect(&r);
    m_szControl = r.Size();
  }
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControlCustom::SetSize(CSize size) { m_szControl = size; }

void CXTPControlCustom::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControl::Copy(pControl, bRecursive);
  if (auto* pOther = DYNAMIC_DOWNCAST(CXTPControlCustom, pControl)) m_szControl = pOther->m_szControl;
}

CSize CXTPControlCustom::GetSize(CDC*) {
  CSize size = m_szControl;
  if ((size.cx <= 0 || size.cy <= 0) && m_pWnd && m_pWnd->m_hWnd) {
    CRect r;
    m_pWnd->GetWindowRect(&r);
    if (size.cx <= 0) size.cx = r.Width();
    if (size.cy <= 0) size.cy = r.Height();
  }
  return size;
}

void CXTPControlCustom::Draw(CDC*) {}

// The control's window lives in the bar, over the control's place.
void CXTPControlCustom::SetRect(CRect rcControl) {
  CXTPControl::SetRect(rcControl);
  if (!m_pWnd || !m_pWnd->m_hWnd || !m_pParent || !m_pParent->m_hWnd) return;
  if (::GetParent(m_pWnd->m_hWnd) != m_pParent->m_hWnd) m_pWnd->SetParent(m_pParent);
  BOOL show = !m_bHidden && m_pParent->IsVisible();
  m_pWnd->SetWindowPos(nullptr, rcControl.left, rcControl.top, rcControl.Width(), rcControl.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CXTPControlCustom::OnClick(BOOL, CPoint) {}
void CXTPControlCustom::OnLButtonUp(CPoint) {}

// ---------------------------------------------------------------------------------------
// CXTPControls.

IMPLEMENT_DYNCREATE(CXTPControls, CCmdTarget)

CXTPControls::CXTPControls() : m_pParent(nullptr) {}

CXTPControls::~CXTPControls() {
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); ++i) delete (CXTPControl*)m_arrControls[i];
}

CXTPControl* CXTPControls::Add(XTPControlType controlType, int nId, LPCSTR lpszParameter, int nBefore,
                               BOOL bTemporary) {
  CXTPControl* p;
  switch (controlType) {
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup:
      p = CXTPControlPopup::CreateControlPopup(controlType);
      break;
    case xtpControlCustom:
      p = new CXTPControlCustom;
      break;
    default:
      p = new CXTPControlButton;
      if (controlType != xtpControlError) p->m_controlType = controlType;
      break;
  }
  return Add(p, nId, lpszParameter, nBefore, bTemporary);
}

CXTPControl* CXTPControls::Add(CXTPControl* pControl, int nId, LPCSTR lpszParameter, int nBefore, BOOL bTemporary) {
  if (!pControl) return nullptr;
  if (nId) pControl->m_nId = nId;
  if (lpszParameter && *lpszParameter && pControl->m_strCaption.IsEmpty()) pControl->SetCaption(lpszParameter);
  if (bTemporary) pControl->m_bTemporary = TRUE;
  return InsertAt(pControl, nBefore);
}

CXTPControl* CXTPControls::InsertAt(CXTPControl* pControl, int nBefore) {
  if (!pControl) return nullptr;
  if (nBefore < 0 || nBefore > m_arrControls.GetSize()) nBefore = (int)m_arrControls.GetSize();
  m_arrControls.InsertAt(nBefore, pControl);
  pControl->m_pControls = this;
  pControl->m_pParent = m_pParent;
  if (auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, pControl)) {
    if (CXTPCommandBar* pBar = pPopup->m_pPopupBar; pBar && m_pParent) pBar->SetCommandBars(m_pParent->GetCommandBars());
  }
  if (m_pParent) m_pParent->DelayLayout();
  return pControl;
}

CXTPControl* CXTPControls::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < m_arrControls.GetSize() ? (CXTPControl*)m_arrControls[nIndex] : nullptr;
}

int CXTPControls::IndexOf(const CXTPControl* pControl) const {
  for (INT_PTR i = 0; i < m_arrControls.GetSize(); ++i)
    if (m_arrControls[i] == pControl) return (int)i;
  return -1;
}

CXTPControl* CXTPControls::FindControl(int nId) const { return FindControl(xtpControlError, nId, FALSE, FALSE); }

CXTPControl* CXTPControls::FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const {
  for (int i = 0; i < GetCount(); ++i) {
    CXTPControl* p = GetAt(i);
    if (p->m_nId == nId && (type == xtpControlError || p->m_controlType == type) && (!bVisible || p->IsVisible()))
      return p;
    if (bRecursive) {
      if (auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, p); pPopup && pPopup->m_pPopupBar)
        if (CXTPControl* q = pPopup->m_pPopupBar->GetControls()->FindControl(type, nId, bVisible, TRUE)) return q;
    }
  }
  return nullptr;
}

void CXTPControls::Remove(CXTPControl* pControl) { Remove(IndexOf(pControl)); }

void CXTPControls::Remove(int nIndex) {
  CXTPControl* p = GetAt(nIndex);
  if (!p) return;
  m_arrControls.RemoveAt(nIndex);
  if (m_pParent) {
    if (m_pParent->m_pPressed == p) m_pParent->m_pPressed = nullptr;
    if (m_pParent->m_nSelected == nIndex) m_pParent->m_nSelected = -1;
    else if (m_pParent->m_nSelected > nIndex) --m_pParent->m_nSelected;
  }
  delete p;
  if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControls::RemoveAll() {
  while (GetCount() > 0) Remove(GetCount() - 1);
}

CXTPControl* CXTPControls::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CXTPControl* p = GetAt(i);
    if (p->IsVisible() && !p->m_rcControl.IsRectEmpty() && p->m_rcControl.PtInRect(point)) return p;
  }
  return nullptr;
}

void CXTPControls::SetParent(CXTPCommandBar* pParent) {
  m_pParent = pParent;
  for (int i = 0; i < GetCount(); ++i) GetAt(i)->m_pParent = pParent;
}

void CXTPControls::Copy(CXTPControls* pControls, BOOL bRecursive) {
  if (!pControls || pControls == this) return;
  RemoveAll();
  for (int i = 0; i < pControls->GetCount(); ++i) InsertAt(pControls->GetAt(i)->Clone(bRecursive), -1);
}

#endif  // TOOLKITPRO_FRAME_PARTS
