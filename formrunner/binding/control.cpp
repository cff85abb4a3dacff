// CIFControl: the form object, window, font and geometry of a control; CIFPriceControl's
// price binding.
#include "formparts/baseobject.h"
#include "formrunner/binding.h"

using formparts::CBaseObject;

namespace {

// Form objects keep their parent window as given to InitControl.
CWnd* ParentWindowOf(CBaseObject* pObject) {
  CWnd* parent = static_cast<CWnd*>(pObject->GetParent());
  return parent != nullptr && ::IsWindow(parent->GetSafeHwnd()) ? parent : nullptr;
}

CRect WindowRect(CWnd* pWnd, BOOL bInParent) {
  CRect rect;
  pWnd->GetWindowRect(&rect);
  if (bInParent) {
    if (HWND parent = ::GetParent(pWnd->GetSafeHwnd())) {
      POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
      ::ScreenToClient(parent, &corners[0]);
      ::ScreenToClient(parent, &corners[1]);
      rect.SetRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
  }
  return rect;
}

// A window move of nDelta pixels as a move of the design rectangle; a zero ratio counts as 1.
int Unzoomed(int nDelta, float fRatio) {
  if (fRatio == 0.0f) return nDelta;
  return static_cast<int>(static_cast<float>(nDelta) / fRatio);
}

// One edge of SetControlRect: a new window coordinate moves the design edge by the unzoomed
// difference.
template <class Coord>
void MoveEdge(Coord& design, Coord& window, int nValue, float fRatio) {
  if (nValue == window) return;
  design += Unzoomed(nValue - window, fRatio);
  window = nValue;
}

void DeleteFont(CFont*& pFont) {
  if (pFont == nullptr) return;
  pFont->DeleteObject();
  delete pFont;
  pFont = nullptr;
}

}  // namespace

CIFControl::CIFControl()
    : m_cUpDnMode('0'),
      m_pIFData(nullptr),
      m_pFont(nullptr),
      m_pControlWnd(nullptr),
      m_pBaseObject(nullptr),
      m_nAutoRow(0),
      m_nAutoItemIndex(-1),
      m_pCodeParam(nullptr),
      m_fRatioX(1.0f),
      m_fRatioY(1.0f) {}

CIFControl::~CIFControl() {
  DeleteFont(m_pFont);
  delete m_pIFData;
}

CWnd* CIFControl::LiveWindow() const {
  return m_pControlWnd != nullptr && ::IsWindow(m_pControlWnd->GetSafeHwnd()) ? m_pControlWnd : nullptr;
}

_IFData* CIFControl::CreateIFData() { return new _IFData(this); }

void CIFControl::SetBaseObject(CBaseObject* pObject) {
  m_pBaseObject = pObject;
  if (m_pIFData != nullptr) m_pIFData->SetBaseObject(pObject);
}

CBaseObject* CIFControl::GetBaseObject() { return m_pBaseObject; }

void CIFControl::SetControlWnd(CWnd* pWnd) { m_pControlWnd = pWnd; }

CWnd* CIFControl::GetControlWnd() { return m_pControlWnd; }

void CIFControl::CreateControl(CWnd* /*pParent*/) {}

_IFData* CIFControl::GetIFData() { return m_pIFData; }

_IFData* CIFControl::GetSubIFData(int /*nIndex*/) { return nullptr; }

_IFData* CIFControl::GetUpdnIFData(int /*nIndex*/) { return nullptr; }

void CIFControl::SetFaceColor(COLORREF clr) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetFaceColor(clr);
}

int CIFControl::InitControl(CWnd* pSelf, CBaseObject* pObject, CWnd* pParent) {
  delete m_pIFData;
  m_pIFData = CreateIFData();
  SetBaseObject(pObject);
  if (pObject != nullptr) pObject->SetParent(pParent);
  SetControlWnd(pSelf);
  CreateControl(pParent);
  if (pObject != nullptr && !pObject->IsEnable() && pSelf != nullptr && ::IsWindow(pSelf->GetSafeHwnd())) {
    pSelf->EnableWindow(FALSE);
  }
  InitFont();
  return 0;
}

DWORD CIFControl::GetWindowStyle() {
  DWORD style = WS_CHILD;
  if (m_pBaseObject == nullptr) return style;
  if (m_pBaseObject->IsVisible()) style |= WS_VISIBLE;
  if (m_pBaseObject->GetBorderStyle() == 3) style |= WS_BORDER;
  if (m_pBaseObject->IsTabStop()) style |= WS_TABSTOP;
  return style;
}

int CIFControl::InitFont() {
  if (m_pBaseObject == nullptr) return 0;
  if (!m_pBaseObject->IsUseBoldFont() && m_pBaseObject->IsUseMyFont()) {
    if (LiveWindow() == nullptr) return 0;
    const LOGFONTA logFont = m_pBaseObject->GetFont();
    DeleteFont(m_pFont);
    m_pFont = new CFont;
    if (!m_pFont->CreateFontIndirect(&logFont)) {
      DeleteFont(m_pFont);
      return 0;
    }
    SetControlFont(m_pFont);
    return 1;
  }
  CWnd* parent = ParentWindowOf(m_pBaseObject);
  HFONT font = parent != nullptr ? reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT)) : nullptr;
  if (font == nullptr) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTA logFont{};
  if (::GetObject(font, sizeof(logFont), &logFont) != 0) m_pBaseObject->SetFont(logFont);
  SetControlFont(CFont::FromHandle(font));
  return 1;
}

void CIFControl::OnNotifyMsg(int /*nCode*/, int /*nParam*/) {}

BOOL CIFControl::OnRealData(CString /*strValue*/, CString /*strCode*/, const CODE_PARAM* pSymbol,
                            int /*nTRNumber*/) {
  m_pCodeParam = pSymbol;
  m_nAutoRow = pSymbol != nullptr ? 0 : -1;
  return pSymbol != nullptr;
}

int CIFControl::GetAutoRow() { return m_nAutoRow; }

void CIFControl::SetAutoItemIndex(int nIndex) { m_nAutoItemIndex = nIndex; }

int CIFControl::GetAutoItemIndex() { return m_nAutoItemIndex; }

int CIFControl::GetUpdateCol() { return 0; }

BOOL CIFControl::SetText(CString strText) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetTitle(strText);
  if (CWnd* wnd = LiveWindow()) {
    wnd->SetWindowText(strText);
  } else if (m_pBaseObject != nullptr) {
    m_pBaseObject->SetReDrawMode(TRUE);
  }
  return TRUE;
}

CString* CIFControl::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  if (CWnd* wnd = LiveWindow()) {
    wnd->GetWindowText(*pOut);
  } else if (m_pBaseObject != nullptr) {
    *pOut = m_pBaseObject->GetTitle();
  } else {
    pOut->Empty();
  }
  return pOut;
}

void CIFControl::SetUpDnMode(char cFlag) { m_cUpDnMode = cFlag; }

BOOL CIFControl::IsUpDnMode() { return m_cUpDnMode == '1'; }

void CIFControl::EnableControl(BOOL bEnable) {
  CWnd* wnd = LiveWindow();
  if (wnd != nullptr && m_pBaseObject != nullptr && m_pBaseObject->IsEnable()) wnd->EnableWindow(bEnable);
}

void CIFControl::SetControlFont(CFont* pFont) {
  if (CWnd* wnd = LiveWindow()) {
    HGDIOBJ handle = pFont != nullptr ? pFont->GetSafeHandle() : nullptr;
    wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(handle), MAKELPARAM(TRUE, 0));
  }
}

CFont* CIFControl::GetControlFont() {
  CWnd* wnd = LiveWindow();
  if (wnd == nullptr) return nullptr;
  HFONT font = reinterpret_cast<HFONT>(wnd->SendMessage(WM_GETFONT));
  return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

void CIFControl::AfterSetData(int /*nRow*/, BOOL /*bRealTime*/, int /*nTRNumber*/) {}

void CIFControl::SetSizeMode(int /*nMode*/) {}

BOOL CIFControl::IsTransparentBkgnd() { return FALSE; }

void CIFControl::SetCodeTable(void* /*pCodeTable*/) {}

void CIFControl::Zoom(float fRatioX, float fRatioY) {
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
  CWnd* wnd = LiveWindow();
  if (wnd == nullptr || m_pBaseObject == nullptr) return;
  const CRect design = m_pBaseObject->GetRect();
  const int left = static_cast<int>(static_cast<float>(design.left) * fRatioX);
  const int top = static_cast<int>(static_cast<float>(design.top) * fRatioY);
  const int right = static_cast<int>(static_cast<float>(design.right) * fRatioX);
  const int bottom = static_cast<int>(static_cast<float>(design.bottom) * fRatioY);
  wnd->MoveWindow(left, top, right - left, bottom - top, TRUE);
}

void CIFControl::SetDefaultFont(CFont* /*pFont*/) {}

void CIFControl::SetValue(CString strValue) { SetText(strValue); }

void CIFControl::SaveValue(IXMLDOMDocumentPtr /*pDocument*/, IXMLDOMElementPtr /*pParent*/) {}

void CIFControl::LoadValue(IXMLDOMElementPtr /*pParent*/) {}

BOOL CIFControl::HasReqData() { return m_pBaseObject != nullptr && m_pBaseObject->GetREQDID() > 0; }

RECT* CIFControl::GetControlRect(RECT* pOut, BOOL bInParent) {
  if (pOut == nullptr) return nullptr;
  CWnd* wnd = LiveWindow();
  *pOut = wnd != nullptr ? WindowRect(wnd, bInParent) : CRect(0, 0, 0, 0);
  return pOut;
}

BOOL CIFControl::SetControlRect(int nLeft, int nTop, int nRight, int nBottom) {
  CWnd* wnd = LiveWindow();
  if (wnd == nullptr) return FALSE;
  CRect window = WindowRect(wnd, TRUE);
  CRect design = m_pBaseObject != nullptr ? m_pBaseObject->GetRect() : CRect(0, 0, 0, 0);
  MoveEdge(design.left, window.left, nLeft, m_fRatioX);
  MoveEdge(design.top, window.top, nTop, m_fRatioY);
  MoveEdge(design.right, window.right, nRight, m_fRatioX);
  MoveEdge(design.bottom, window.bottom, nBottom, m_fRatioY);
  wnd->MoveWindow(window.left, window.top, window.Width(), window.Height(), TRUE);
  if (m_pBaseObject != nullptr) m_pBaseObject->SetRect(design);
  return TRUE;
}

void CIFControl::MoveControl(int nLeft, int nTop, int nRight, int nBottom) {
  if (CWnd* wnd = LiveWindow()) wnd->MoveWindow(nLeft, nTop, nRight - nLeft, nBottom - nTop, TRUE);
}

CIFPriceControl::CIFPriceControl() : m_pPriceData(nullptr) {}

CIFPriceControl::~CIFPriceControl() { delete m_pPriceData; }

_IFData* CIFPriceControl::GetSubIFData(int nIndex) {
  if (nIndex != 0) return nullptr;
  if (m_pPriceData == nullptr && m_pBaseObject != nullptr && m_pBaseObject->GetSPREQDataIndex() > 0) {
    m_pPriceData = new IFPriceDataEX(this);
    m_pPriceData->SetBaseObject(m_pBaseObject);
  }
  return m_pPriceData;
}
