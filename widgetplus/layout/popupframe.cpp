// The pop-up tool frame.
#include "widgetplus/layout.h"

#include "basekit/kitdata.h"

IMPLEMENT_DYNAMIC(CPopUpFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CPopUpFrameWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CPopUpFrameWnd::OnSkinChanged)
END_MESSAGE_MAP()

CPopUpFrameWnd::CPopUpFrameWnd()
    : m_pRefWnd(nullptr), m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack), m_nDesignArea(0) {}

CPopUpFrameWnd::~CPopUpFrameWnd() = default;

BOOL CPopUpFrameWnd::Create(UINT nIDTitle, const RECT& rect, CWnd* pParentWnd) {
  CString title;
  title.LoadString(nIDTitle);
  CWnd* parent = pParentWnd ? pParentWnd : AfxGetMainWnd();
  return CFrameWnd::Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect, parent, nullptr,
                           WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr);
}

BOOL CPopUpFrameWnd::OnInitFrameWnd() { return FALSE; }

int CPopUpFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  return OnInitFrameWnd() ? 0 : -1;
}

void CPopUpFrameWnd::PostNcDestroy() { CFrameWnd::PostNcDestroy(); }  // deletes the object

void CPopUpFrameWnd::SetDesignArea(int nArea) {
  m_nDesignArea = nArea;
  m_clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

LRESULT CPopUpFrameWnd::OnSkinChanged(WPARAM wParam, LPARAM) {
  if (wParam) m_nDesignArea = (int)wParam;
  m_clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
  Invalidate(TRUE);
  return 1;
}
