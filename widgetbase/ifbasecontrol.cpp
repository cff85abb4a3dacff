// The control mix-in: stored values and the lookups through the owner screen.
#include "widgetbase/ifbasecontrol.h"

#include "basekit/kitdata.h"

CIFBaseControl::CIFBaseControl()
    : m_pControlFont(nullptr),
      m_nIntSetting(0),
      m_rcControl{0, 0, 0, 0},
      m_fRateCx(-1.0f),
      m_fRateCy(-1.0f),
      m_clrText(CLR_NOT_SET),
      m_clrBack(CLR_NOT_SET),
      m_nChangeSizeMode(0) {}

CIFBaseControl::~CIFBaseControl() = default;

void CIFBaseControl::SetTextColor(COLORREF clrText) { m_clrText = clrText; }

void CIFBaseControl::SetBackColor(COLORREF clrBack) { m_clrBack = clrBack; }

CFont* CIFBaseControl::SetControlFont(CFont* pFont) {
  m_pControlFont = pFont;
  return pFont;
}

void CIFBaseControl::SetSizeRate(float fRateCx, float fRateCy) {
  m_fRateCx = fRateCx;
  m_fRateCy = fRateCy;
}

int CIFBaseControl::SetIntSetting(int nValue) {
  m_nIntSetting = nValue;
  return nValue;
}

void CIFBaseControl::SetRateCxCy(float fRateCx, float fRateCy) { SetSizeRate(fRateCx, fRateCy); }

BOOL CIFBaseControl::QueryScreenRate(CWnd* pOwnerScreen, double& dRateCx, double& dRateCy) {
  dRateCx = 1.0;
  dRateCy = 1.0;
  if (pOwnerScreen == nullptr || !::IsWindow(pOwnerScreen->GetSafeHwnd())) return FALSE;
  double dX = 1.0, dY = 1.0;
  LRESULT lr = pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_RATIO, (WPARAM)&dX, (LPARAM)&dY);
  if (lr == 0) return FALSE;
  dRateCx = dX;
  dRateCy = dY;
  return TRUE;
}

void CIFBaseControl::LookupRateCxCy(CWnd* pOwnerScreen, float& fRateCx, float& fRateCy) const {
  if (IsSizeRateSet()) {
    fRateCx = m_fRateCx;
    fRateCy = m_fRateCy;
    return;
  }
  double dX = 1.0, dY = 1.0;
  QueryScreenRate(pOwnerScreen, dX, dY);
  fRateCx = (float)dX;
  fRateCy = (float)dY;
}

CFont* CIFBaseControl::LookupControlFont(CWnd* pOwnerScreen, BOOL bBold) const {
  if (m_pControlFont != nullptr) return m_pControlFont;
  if (pOwnerScreen != nullptr && ::IsWindow(pOwnerScreen->GetSafeHwnd())) {
    CFont* pFont = (CFont*)pOwnerScreen->SendMessage(bBold ? WM_TIV_GET_SCREEN_BOLD_FONT : WM_TIV_GET_SCREEN_FONT);
    if (pFont != nullptr) return pFont;
  }
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  return UsableFont(bBold ? &data.fontBold : &data.fontNormal);
}

CWnd* CIFBaseControl::QueryOwnerScreen(CWnd* pControl) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return nullptr;
  CWnd* pScreen = (CWnd*)pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, (WPARAM)pControl, 0);
  return pScreen;
}

void CIFBaseControl::ApplyStoredColors() {
  if (m_clrText != CLR_NOT_SET) SetTextColor(m_clrText);
  if (m_clrBack != CLR_NOT_SET) SetBackColor(m_clrBack);
}

CFont* CIFBaseControl::UsableFont(CFont* pFont) {
  if (pFont != nullptr && pFont->GetSafeHandle() != nullptr) return pFont;
  return CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
}
