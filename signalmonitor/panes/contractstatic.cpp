// The position totals strip: net, long and short totals in labelled fields of eight digits.
#include "basekit/kitdata.h"
#include "signalmonitor/panes.h"
#include "toolkitpro/xtpdraw.h"

namespace {
constexpr UINT kLabels = 8413;  // 合计|买入|卖出
constexpr COLORREF kLongColour = 0x0202DF;
constexpr COLORREF kShortColour = 0xCE0000;
constexpr int kFrameColour = 21;
}  // namespace

BEGIN_MESSAGE_MAP(CTContractStatic, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CTContractStatic::SetTotals(int nLong, int nShort) {
  m_nLong = nLong;
  m_nShort = nShort;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CTContractStatic::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFont* pOldFont = dc.SelectObject(&TIV_AFX_DATA::GetData().fontNormal);
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(&rc, m_clrBack);
  const COLORREF frame = CXTPColorManager::Instance().GetColor(kFrameColour);
  CPen pen(PS_SOLID, 1, frame);
  CPen* pOldPen = dc.SelectObject(&pen);
  CBrush* pOldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  dc.Rectangle(&rc);
  const CSize digit = dc.GetTextExtent("9", 1);
  const int nTop = (rc.Height() - digit.cy) / 2;
  const COLORREF startColour = dc.GetTextColor();
  struct Group {
    int nValue;
    COLORREF colour;
  } groups[3] = {{m_nLong + m_nShort, startColour}, {m_nLong, kLongColour}, {m_nShort, kShortColour}};
  const CString labels = monitortext::Resource(kLabels);
  int L = rc.left;
  for (int i = 0; i < 3; ++i) {
    const CString label = ConvertStringTable(labels, i);
    dc.SetTextColor(startColour);
    L += 2;
    dc.TextOut(L, nTop, label);
    L += label.GetLength() * digit.cx + 2;
    dc.MoveTo(L, rc.top);
    dc.LineTo(L, rc.bottom - 1);
    CString value;
    value.Format("%d", groups[i].nValue);
    L += 8 * digit.cx - value.GetLength() * digit.cx + 3;
    dc.SetTextColor(groups[i].colour);
    dc.TextOut(L, nTop, value);
    L += value.GetLength() * digit.cx + 2;
    dc.MoveTo(L, rc.top);
    dc.LineTo(L, rc.bottom - 1);
    L += 2;
  }
  dc.SelectObject(pOldBrush);
  dc.SelectObject(pOldPen);
  dc.SelectObject(pOldFont);
  if (L - 1 > rc.right) {
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    GetParent()->ScreenToClient(&rcWindow);
    SetWindowPos(nullptr, rcWindow.left, rcWindow.top, L - 1 - rc.left, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(TRUE);
  }
}
