// A screen's layout: zoom and anchoring on resizing, size modes, background colour and
// fonts spread over the controls, and the painting of the objects without a window.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formrunner/subscreens.h"

namespace {

// The design font height that zoom scales.
constexpr int kDesignFontHeight = 12;

LOGFONT DescriptionOf(HFONT font) {
  LOGFONT description{};
  if (font == nullptr || ::GetObject(font, sizeof description, &description) == 0)
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
  return description;
}

}  // namespace

// ---- Sizing ---------------------------------------------------------------------------------

void CScreenManager::SetLoadingSize(CSize size) {
  CBaseForm::SetLoadingSize(size);
  m_sizeDesign = size;
}

void CScreenManager::OnSize(UINT nType, int cx, int cy) {
  m_screen.RaiseEvent(CScreen::eventSize, {CScreen::Long(cx), CScreen::Long(cy)});
  CBaseForm::OnSize(nType, cx, cy);
  const CRect old = GetRect();
  const CRect rect(0, 0, cx, cy);
  SetRect(rect);
  if (IsDLLForm()) {
    if (m_pDLLScreen != nullptr) m_pDLLScreen->OnDLLScrnChangeSize(cx, cy, m_fRatioX, m_fRatioY);
    return;
  }
  if (m_pSplitter != nullptr && m_pSplitter->GetSafeHwnd() != nullptr) {
    if (m_pSplitter->HasBothPanes()) m_pSplitter->SetPaneZoomRatio(m_fRatioX, m_fRatioY);
    m_pSplitter->PostMessage(formrunner::WM_FORMRUNNER_MOVE_SPLITTER, static_cast<WPARAM>(cx), static_cast<LPARAM>(cy));
    return;
  }
  const int mode = GetSizeMode();
  if (mode == 4) {
    if ((cx != 0 || cy != 0) && rect != old) ZoomScale(rect);
  } else if (mode == 2 && m_bCreated) {
    Anchor(rect, old);
  }
}

void CScreenManager::ZoomScale(CRect rect) {
  const auto ratio = [](int now, int design) {
    if (design == 0) return 1.0f;
    float r = static_cast<float>(now) / static_cast<float>(design);
    if (now != design) r += 0.0005f;
    return r;
  };
  m_fRatioX = ratio(rect.Width(), m_sizeDesign.cx);
  m_fRatioY = ratio(rect.Height(), m_sizeDesign.cy);
  bool fontsMade = false;
  if (!IsSubScreen()) {
    const int height = static_cast<int>(kDesignFontHeight * std::min(m_fRatioX, m_fRatioY));
    LOGFONT current = m_pScaledFont != nullptr ? DescriptionOf(static_cast<HFONT>(m_pScaledFont->GetSafeHandle()))
                                               : DescriptionOf(m_hFont);
    if (height != std::abs(current.lfHeight)) {
      LOGFONT normal = DescriptionOf(m_hFont);
      // Without a bold font from the host, the bold one is the normal one made bold.
      LOGFONT bold = normal;
      bold.lfWeight = FW_BOLD;
      if (m_pBoldFont != nullptr && m_pBoldFont->GetSafeHandle() != nullptr)
        bold = DescriptionOf(static_cast<HFONT>(m_pBoldFont->GetSafeHandle()));
      normal.lfHeight = -height;
      bold.lfHeight = -height;
      auto* scaled = new CFont;
      auto* scaledBold = new CFont;
      scaled->CreateFontIndirect(&normal);
      scaledBold->CreateFontIndirect(&bold);
      // Controls are given the new fonts below before the old ones go.
      CFont* oldScaled = m_pScaledFont;
      CFont* oldBold = m_pScaledBoldFont;
      m_pScaledFont = scaled;
      m_pScaledBoldFont = scaledBold;
      m_pBoldFont = scaledBold;
      fontsMade = true;
      for (CIFControl* control : m_controls) ApplyScaledFont(control, true);
      delete oldScaled;
      delete oldBold;
    }
  }
  for (CIFControl* control : m_controls) {
    if (!fontsMade && !IsSubScreen() && m_pScaledFont != nullptr) ApplyScaledFont(control, false);
    if (control->GetControlWnd() != nullptr) control->Zoom(m_fRatioX, m_fRatioY);
  }
  Invalidate(FALSE);
}

void CScreenManager::ApplyScaledFont(CIFControl* pControl, bool bFontsMade) {
  formparts::CBaseObject* object = pControl->GetBaseObject();
  if (bFontsMade) pControl->SetDefaultFont(m_pScaledBoldFont);
  if (object == nullptr) return;
  if (object->IsUseBoldFont()) {
    pControl->SetControlFont(m_pScaledBoldFont);
    object->SetFont(DescriptionOf(static_cast<HFONT>(m_pScaledBoldFont->GetSafeHandle())));
  } else if (!object->IsUseMyFont()) {
    pControl->SetControlFont(m_pScaledFont);
    object->SetFont(DescriptionOf(static_cast<HFONT>(m_pScaledFont->GetSafeHandle())));
  }
}

void CScreenManager::Anchor(CRect rectNew, CRect rectOld) {
  const CRect active = GetActiveRect();
  const CSize design = m_sizeDesign;
  const bool pane = m_nSplitPane != 0;
  for (CIFControl* control : m_controls) {
    CWnd* wnd = control->GetControlWnd();
    formparts::CBaseObject* object = control->GetBaseObject();
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr || object == nullptr) continue;
    CRect r;
    wnd->GetWindowRect(&r);
    ScreenToClient(&r);
    const CRect a = object->GetActiveRect();
    const bool narrower = !pane && rectNew.Width() < active.Width();
    const bool lower = !pane && rectNew.Height() < active.Height();
    switch (object->GetAutoSizing()) {
      case 1:
        r.right = rectNew.right - (active.right - a.right);
        r.bottom = rectNew.bottom - (active.bottom - a.bottom);
        if (narrower) r.left = a.left, r.right = a.right;
        if (lower) r.top = a.top, r.bottom = a.bottom;
        break;
      case 2:
        r.bottom = rectNew.bottom - (active.bottom - a.bottom);
        if (lower) r.top = a.top, r.bottom = a.bottom;
        break;
      case 3:
        r.right = rectNew.right - (active.right - a.right);
        if (narrower) r.left = a.left, r.right = a.right;
        break;
      default: {
        const int position = object->GetPositionMode();
        const bool horizontal = position == 4 || position == 8;
        const bool vertical = position == 2 || position == 8;
        if (!horizontal && !vertical) continue;
        if (horizontal && rectNew.Width() >= design.cx) {
          r.OffsetRect(rectNew.right - std::max<int>(rectOld.right, design.cx), 0);
        }
        if (vertical && rectNew.Height() > design.cy) {
          r.OffsetRect(0, rectNew.bottom - std::max<int>(rectOld.bottom, design.cy));
        }
        if (horizontal && narrower) r.left = a.left, r.right = a.right;
        if (vertical && lower) r.top = a.top, r.bottom = a.bottom;
        break;
      }
    }
    control->MoveControl(r.left, r.top, r.right, r.bottom);
  }
}

void CScreenManager::SetSizeMode(int nMode) {
  if (nMode == 8) {
    SetActiveRect(GetDefRect());
    CBaseForm::SetSizeMode(2);
  } else {
    if (GetSafeHwnd() != nullptr) {
      CRect rect;
      GetWindowRect(&rect);
      if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
      SetActiveRect(rect);
    }
    CBaseForm::SetSizeMode(nMode);
  }
  for (CIFControl* control : m_controls) {
    control->SetSizeMode(nMode);
    CWnd* wnd = control->GetControlWnd();
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr || control->GetBaseObject() == nullptr) continue;
    CRect rect;
    wnd->GetWindowRect(&rect);
    ScreenToClient(&rect);
    control->GetBaseObject()->SetActiveRect(rect);
  }
  if (m_pSplitter != nullptr) m_pSplitter->SetSizeMode(nMode);
}

void CScreenManager::ScaleObjectRects(double fx, double fy) {
  for (CIFControl* control : m_controls) {
    formparts::CBaseObject* object = control->GetBaseObject();
    if (object == nullptr) continue;
    const CRect r = object->GetRect();
    const auto scale = [](int v, double f) { return static_cast<int>(v * f + 0.5); };
    object->SetRect(CRect(scale(r.left, fx), scale(r.top, fy), scale(r.right, fx), scale(r.bottom, fy)));
  }
}

void CScreenManager::ExpandWindow(int nDelta, BOOL bMoveControls, BOOL bVertical) {
  CRect rect = GetRect();
  if (bVertical) rect.bottom += nDelta;
  else rect.right += nDelta;
  if (_IFBaseForm* host = GetIFBaseForm()) host->OnSetBaseFormMoveWindow(m_pWrappingScreen, rect);
  if (!bMoveControls) return;
  const int dx = bVertical ? 0 : nDelta;
  const int dy = bVertical ? nDelta : 0;
  for (CIFControl* control : m_controls) {
    CWnd* wnd = control->GetControlWnd();
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) continue;
    CRect r;
    wnd->GetWindowRect(&r);
    ScreenToClient(&r);
    wnd->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (formparts::CBaseObject* object : m_windowless) {
    CRect r = object->GetRect();
    r.OffsetRect(dx, dy);
    object->SetRect(r);
  }
}

// ---- Colour and fonts -----------------------------------------------------------------------

void CScreenManager::SetBackgroundColor(COLORREF clr) {
  if (IsFixBkgnd()) return;
  CBaseForm::SetBackgroundColor(clr);  // the form objects without a fixed background
  for (CIFControl* control : m_controls) {
    formparts::CBaseObject* object = control->GetBaseObject();
    if (object != nullptr && !object->IsFixBkgnd()) control->SetFaceColor(clr);
  }
  if (m_pSplitter != nullptr) m_pSplitter->SetPaneBackground(clr);
  if (IsDLLForm() && m_pDLLScreen != nullptr) m_pDLLScreen->OnDLLScrnChangeFaceColor(clr);
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

LRESULT CScreenManager::OnSetFont(WPARAM wParam, LPARAM) {
  m_hFont = reinterpret_cast<HFONT>(wParam);
  if (m_controls.empty()) {
    if (m_pSplitter != nullptr) {
      m_pSplitter->SetPaneFont(m_hFont != nullptr ? CFont::FromHandle(m_hFont) : nullptr);
      m_pSplitter->SetPaneBoldFont(m_pBoldFont);
    }
    if (m_pDLLScreen != nullptr) {
      HFONT font = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
      m_pDLLScreen->OnDLLScrnChangeFont(CFont::FromHandle(font), m_pBoldFont);
    }
    return 0;
  }
  CFont* normal = m_hFont != nullptr ? CFont::FromHandle(m_hFont) : nullptr;
  for (CIFControl* control : m_controls) {
    formparts::CBaseObject* object = control->GetBaseObject();
    if (object == nullptr || object->IsUseMyFont()) continue;
    CFont* font = object->IsUseBoldFont() ? m_pBoldFont : normal;
    if (object->IsUseBoldFont() && m_pBoldFont == nullptr) continue;
    control->SetControlFont(font);
    object->SetFont(DescriptionOf(font != nullptr ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr));
    control->SetDefaultFont(m_pBoldFont);
  }
  return 0;
}

LRESULT CScreenManager::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

void CScreenManager::SetBoldFont(CFont* pFont) {
  for (CIFControl* control : m_controls) control->SetDefaultFont(pFont);
  if (m_pSplitter != nullptr) m_pSplitter->SetPaneBoldFont(pFont);
  m_pBoldFont = pFont;
}

// ---- Drawing --------------------------------------------------------------------------------

CRect CScreenManager::ScaledRect(CRect rect) const {
  if (m_fRatioX == 0 || m_fRatioY == 0) return rect;
  return CRect(static_cast<int>(rect.left * m_fRatioX), static_cast<int>(rect.top * m_fRatioY),
               static_cast<int>(rect.right * m_fRatioX), static_cast<int>(rect.bottom * m_fRatioY));
}

void CScreenManager::DrawObjects(CDC* pDC) {
  if (pDC == nullptr) return;
  for (int i = 0; formparts::CBaseObject* object = GetDrawBaseObject(i); ++i) {
    if (!object->IsVisible()) continue;
    const CRect rect = ScaledRect(object->GetRect());
    if (object->GetTypeName() == "Grid") {
      static_cast<formparts::CBaseGrid*>(object)->DrawObject(pDC, rect, m_fRatioX != 0 ? m_fRatioX : 1.0f,
                                                            m_fRatioY != 0 ? m_fRatioY : 1.0f);
    } else {
      object->DrawObject(pDC, rect);
    }
  }
  CRect client;
  GetClientRect(&client);
  for (CIFControl* control : m_controls) {
    CWnd* wnd = control->GetControlWnd();
    if (!control->IsTransparentBkgnd() || wnd == nullptr || wnd->GetSafeHwnd() == nullptr) continue;
    CRect r;
    wnd->GetWindowRect(&r);
    ScreenToClient(&r);
    CRect inside;
    if (!inside.IntersectRect(&r, &client) || inside != r) continue;
    const CPoint origin = pDC->OffsetViewportOrg(r.left, r.top);
    wnd->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), PRF_CHILDREN | PRF_CLIENT);
    pDC->SetViewportOrg(origin);
  }
}

BOOL CScreenManager::OnEraseBkgnd(CDC*) { return TRUE; }

void CScreenManager::RedrawAfterData() {
  if (GetSafeHwnd() == nullptr) return;
  for (formparts::CBaseObject* object : m_windowless) {
    if (!object->IsVisible() || !object->GetReDrawMode()) continue;
    const CRect rect = ScaledRect(object->GetRect());
    InvalidateRect(&rect, FALSE);
    object->SetReDrawMode(FALSE);
  }
  for (CIFControl* control : m_controls)
    if (auto* grid = dynamic_cast<CQVGrid*>(control)) grid->RedrawAfterData();
}
