// The style preview window and the picture files of the styles.
#include "bars/settings/style_preview.h"

#include "basekit/kitdata.h"

CString CPreviewWnd::s_strWindowClass;

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CPreviewWnd::CPreviewWnd() = default;
CPreviewWnd::~CPreviewWnd() = default;

BOOL CPreviewWnd::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) {
  if (s_strWindowClass.IsEmpty()) s_strWindowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  return CreateEx(dwExStyle, s_strWindowClass, "", dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

int CPreviewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CClientDC dc(this);
  m_memBitmap.DeleteObject();
  m_memBitmap.CreateCompatibleBitmap(&dc, lpCreateStruct->cx > 0 ? lpCreateStruct->cx : 1,
                                     lpCreateStruct->cy > 0 ? lpCreateStruct->cy : 1);
  return 0;
}

// ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScPreviewWnd, CPreviewWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CScPreviewWnd::CScPreviewWnd() { LoadPicture(0); }

CScPreviewWnd::~CScPreviewWnd() = default;

CString CScPreviewWnd::ImageFolder() { return ".\\SysFiles\\default\\Image\\"; }

CString CScPreviewWnd::GetImageName(int nStyle) {
  const char* name;
  switch (nStyle) {
    case 0: name = "preview_silver"; break;
    case 2: name = "preview_brown"; break;
    case 3: name = "preview_black"; break;
    case 11: name = "mdi_blue"; break;
    default: name = "preview_blue"; break;
  }
  return CString(name) + (IsKoreanVersion() == 'C' ? "_china.bmp" : ".bmp");
}

BOOL CScPreviewWnd::LoadPicture(int nStyle) {
  m_picture.DeleteObject();
  HANDLE hImage = ::LoadImage(nullptr, ImageFolder() + GetImageName(nStyle), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_LOADMAP3DCOLORS);
  return hImage != nullptr && m_picture.Attach((HBITMAP)hImage);
}

int CScPreviewWnd::SetStyle(int nStyle) {
  if (!LoadPicture(nStyle)) {
    if (GetSafeHwnd() != nullptr) RedrawWindow();
    return 0;
  }
  m_nStyle = nStyle;
  if (GetSafeHwnd() != nullptr) RedrawWindow();
  return 1;
}

void CScPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_picture.GetSafeHandle() == nullptr) return;
  CRect rc;
  GetClientRect(rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* pOld = mem.SelectObject(&m_picture);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOld);
}

BOOL CScPreviewWnd::OnEraseBkgnd(CDC*) { return TRUE; }
