// The screen-frame mix-in and the MDI screen-frame base.
#include "widgetbase/tivframe.h"

#include <cstring>

CIFTivFrame::CIFTivFrame()
    : m_nFrameCx(0),
      m_nFrameCy(0),
      m_nLastCx(0),
      m_nLastCy(0),
      m_bMDIChild(FALSE),
      m_nInterLinkGroup(0),
      m_nPersistValue(0),
      m_nInterLockingValue(0),
      m_nPropValue1(0),
      m_nPropValue2(0),
      m_nPropValue3(0),
      m_nReserved(0),
      m_byReserved(0),
      m_rcNormal{0, 0, 0, 0},
      m_nMaximizeMode(0) {}

CIFTivFrame::CIFTivFrame(const CIFTivFrame& other) = default;
CIFTivFrame& CIFTivFrame::operator=(const CIFTivFrame& other) = default;
CIFTivFrame::~CIFTivFrame() = default;

void CIFTivFrame::InitIFParams() {
  m_nInterLinkGroup = 0;
  m_nPersistValue = 0;
  m_nInterLockingValue = 1;
  m_nPropValue1 = 1;
  m_nPropValue2 = 0;
  m_nPropValue3 = 1;
  ::SetRectEmpty(&m_rcNormal);
}

void CIFTivFrame::SetPropertyInfoValues(int nMaximizeMode, CRect rcNormal, int nValue1, int nValue2, int nValue3) {
  m_nMaximizeMode = nMaximizeMode;
  m_rcNormal = rcNormal;
  m_nPropValue1 = nValue1;
  m_nPropValue2 = nValue2;
  m_nPropValue3 = nValue3;
}

void CIFTivFrame::ResizeFrameWnd(HWND hWnd, BOOL bMaximizable, SIZE szClient, BOOL bApplySize, BOOL bKeepOther) {
  if (!::IsWindow(hWnd)) return;
  int cx = szClient.cx < 0 ? 0 : szClient.cx;
  int cy = szClient.cy < 0 ? 0 : szClient.cy;
  LONG style = ::GetWindowLong(hWnd, GWL_STYLE);
  style = bMaximizable ? (style | WS_MAXIMIZEBOX) : (style & ~WS_MAXIMIZEBOX);
  ::SetWindowLong(hWnd, GWL_STYLE, style);

  UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  if (bApplySize) {
    if (cx == 0 && cy == 0) {
      flags |= SWP_NOSIZE;
    } else {
      m_nFrameCx = cx + 6;
      m_nFrameCy = cy + 24;
    }
  }
  if (bKeepOther && !(flags & SWP_NOSIZE)) {
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    if (cx == 0 && cy > 0) m_nFrameCx = rc.right - rc.left;
    if (cx > 0 && cy == 0) m_nFrameCy = rc.bottom - rc.top;
  }
  m_nLastCx = m_nFrameCx;
  m_nLastCy = m_nFrameCy;
  ::SetWindowPos(hWnd, nullptr, 0, 0, m_nFrameCx, m_nFrameCy, flags);
}

void CIFTivFrame::SerializeIF(CArchive& arHeader, CArchive& arBody) {
  if (arBody.IsStoring()) {
    arHeader << (int)1 << (int)0;
    arBody << (int)m_nInterLinkGroup << m_nPersistValue << m_nPropValue1 << m_nPropValue2 << m_nPropValue3
           << m_nInterLockingValue;
    BYTE reserved[64];
    std::memset(reserved, 0, sizeof(reserved));
    arBody.Write(reserved, sizeof(reserved));
    return;
  }
  int nVersion = 0, nSecond = 0;
  arHeader >> nVersion >> nSecond;
  if (nVersion < 1 || nSecond < 0) return;
  int values[6];
  for (int& v : values) arBody >> v;
  BYTE reserved[64];
  arBody.EnsureRead(reserved, sizeof(reserved));
  m_nInterLinkGroup = values[0];
  m_nPersistValue = values[1];
  m_nPropValue1 = values[2];
  m_nPropValue2 = values[3];
  m_nPropValue3 = values[4];
  m_nInterLockingValue = values[5];
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFakeChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CFakeChildFrame, CXTPFrameWndBase<CMDIChildWnd>)
END_MESSAGE_MAP()

CFakeChildFrame::CFakeChildFrame() : m_bMaximizable(FALSE) {
  InitIFParams();
  ::SetRectEmpty(&m_rcNormal);
  m_nMaximizeMode = 0;
}

CFakeChildFrame::~CFakeChildFrame() = default;

void CFakeChildFrame::Serialize(CWnd*, CArchive& arHeader, CArchive& arBody, SERIALIZE_ARG) {
  SerializeIF(arHeader, arBody);
}
