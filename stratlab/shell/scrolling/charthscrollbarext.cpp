// The report graphs' scroll bar: the standard bar and four buttons to its right.
#include <algorithm>

#include "legacykit.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "widgetlegacy/common.h"

namespace {
constexpr UINT kIconBitmap = 9021;
constexpr UINT kButtonIds[4] = {ID_SCROLL_FEWER_BARS, ID_SCROLL_MORE_BARS, ID_SCROLL_ZOOM, ID_SCROLL_ZOOM_BACK};
constexpr int kButtonWidth = 18;
constexpr int kButtonsWidth = 72;
}  // namespace

BEGIN_MESSAGE_MAP(CChartHScrollBarExt, CScrollBar)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CChartHScrollBarExt::OnCustomDraw)
END_MESSAGE_MAP()

CChartHScrollBarExt::CChartHScrollBarExt() : m_hIcons{} {}

CChartHScrollBarExt::~CChartHScrollBarExt() {
  for (CXTButton& button : m_Buttons)
    if (button.GetSafeHwnd()) button.DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
  for (HICON& icon : m_hIcons)
    if (icon) ::DestroyIcon(icon);
}

BOOL CChartHScrollBarExt::Create(CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  if (!CScrollBar::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_HORZ, CRect(0, 0, 0, 0), pParent, ID_HSCROLLBAR))
    return FALSE;
  CImageList list;
  if (HBITMAP strip = widgetlegacy::LoadKitBitmap(kIconBitmap)) {
    CBitmap bitmap;
    bitmap.Attach(strip);
    if (list.Create(14, 11, ILC_COLOR24 | ILC_MASK, 4, 0)) list.Add(&bitmap, RGB(0, 255, 0));
  }
  for (int i = 0; i < 4; ++i) {
    if (list.GetSafeHandle() && i < list.GetImageCount()) m_hIcons[i] = list.ExtractIcon(i);
    CXTButton& button = m_Buttons[i];
    if (!button.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, CRect(0, 0, 0, 0), pParent,
                       kButtonIds[i]))
      continue;
    if (m_hIcons[i]) button.SetIcon(CSize(14, 11), m_hIcons[i], nullptr, FALSE);
    button.SetXButtonStyle(68, FALSE);
    button.SetColorFace(legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
  }
  return TRUE;
}

int CChartHScrollBarExt::RecalcLayout() {
  CWnd* parent = GetParent();
  if (GetSafeHwnd() == nullptr || parent == nullptr) return GetBarHeight();
  CRect client;
  parent->GetClientRect(&client);
  const int top = client.bottom - GetBarHeight();
  int x = client.right - kButtonsWidth;
  SetWindowPos(nullptr, client.left, top, std::max(0, x - client.left), GetBarHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  for (CXTButton& button : m_Buttons) {
    if (button.GetSafeHwnd()) {
      button.SetWindowPos(nullptr, x, top, kButtonWidth, GetBarHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
      button.Invalidate();
    }
    x += kButtonWidth;
  }
  return GetBarHeight();
}

void CChartHScrollBarExt::RepaintButtons() {
  for (CXTButton& button : m_Buttons)
    if (button.GetSafeHwnd()) button.SendMessage(WM_PAINT);
}

void CChartHScrollBarExt::OnCustomDraw(NMHDR*, LRESULT* pResult) { *pResult = CDRF_DODEFAULT; }
