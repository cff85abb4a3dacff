// The candle picture of the bar-pattern dialog.
#include "stratlab/canvas/dspbarstatic.h"

#include <algorithm>
#include <vector>


namespace {

constexpr int kMargin = 5;

TRIVERTEX Vertex(int x, int y, COLORREF clr) {
  TRIVERTEX v{};
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(GetRValue(clr) << 8);
  v.Green = static_cast<COLOR16>(GetGValue(clr) << 8);
  v.Blue = static_cast<COLOR16>(GetBValue(clr) << 8);
  return v;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDSPBarStatic, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDSPBarStatic::CDSPBarStatic()
    : m_clrUp(RGB(255, 0, 0)), m_clrDown(RGB(0, 0, 255)), m_clrUpFill(RGB(255, 0, 0)), m_clrDownFill(RGB(0, 0, 255)) {}

CDSPBarStatic::~CDSPBarStatic() = default;

void CDSPBarStatic::SetBars(CDataObjectArray* pBars, int nLastIndex, int nBarCount) {
  m_pBars = pBars;
  m_nLastIndex = nLastIndex;
  m_nBarCount = nBarCount;
}

void CDSPBarStatic::SetBarColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrUpFill, COLORREF clrDownFill,
                                 int bUpFilled, int bDownFilled) {
  m_clrUp = clrUp;
  m_clrDown = clrDown;
  m_clrUpFill = clrUpFill;
  m_clrDownFill = clrDownFill;
  m_bUpFilled = bUpFilled;
  m_bDownFilled = bDownFilled;
}

void CDSPBarStatic::Render() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CClientDC screen(this);
  CDC memory;
  if (!memory.CreateCompatibleDC(&screen)) return;
  m_Bitmap.DeleteObject();
  if (!m_Bitmap.CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()))) return;
  CBitmap* old = memory.SelectObject(&m_Bitmap);
  memory.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  DrawBars(&memory, client);
  memory.SelectObject(old);
}

void CDSPBarStatic::DrawBars(CDC* pDC, const CRect& rcClient) {
  // An index past the array draws nothing, as a negative one does.
  if (m_pBars == nullptr || m_nBarCount <= 0 || m_nLastIndex < 0 || m_nLastIndex >= m_pBars->GetSize()) return;
  const CDataObjectArray& bars = *m_pBars;
  std::vector<const DATA_OBJECT*> shown;  // oldest first
  double high = -1e19, low = 1e19;
  for (int i = m_nLastIndex; i >= 0 && static_cast<int>(shown.size()) < m_nBarCount; --i) {
    shown.insert(shown.begin(), &bars[i]);
    high = std::max(high, bars[i].high);
    low = std::min(low, bars[i].low);
  }
  const int oldest = m_nLastIndex - static_cast<int>(shown.size()) + 1;
  double previousClose = oldest > 0 ? bars[oldest - 1].close : 0;

  CRect area(rcClient);
  area.DeflateRect(kMargin, kMargin);
  const int slot = area.Width() / static_cast<int>(shown.size());
  const int halfSlot = static_cast<int>(slot * 0.5);
  const int halfBody = static_cast<int>(slot * 70 / 100 * 0.5);
  const int height = area.Height() > 0 ? area.Height() : 1;
  const double range = high - low;
  auto yOf = [&](double v) {
    // A flat range puts every value on the middle row.
    if (!(range > 0)) return height / 2 + kMargin;
    return static_cast<int>((high - v) * height / range) + kMargin;
  };

  CPen upPen(PS_SOLID, 1, m_clrUp), downPen(PS_SOLID, 1, m_clrDown);
  CBrush upBrush(m_bUpFilled ? m_clrUpFill : pDC->GetBkColor());
  CBrush downBrush(m_bDownFilled ? m_clrDownFill : pDC->GetBkColor());
  CPen* oldPen = pDC->SelectObject(&upPen);
  CBrush* oldBrush = pDC->SelectObject(&upBrush);
  for (size_t i = 0; i < shown.size(); ++i) {
    const DATA_OBJECT& bar = *shown[i];
    const int x = kMargin + halfSlot + static_cast<int>(i * slot);
    const bool up = bar.open < bar.close || (bar.open == bar.close && !(previousClose > bar.close));
    previousClose = bar.close;
    pDC->SelectObject(up ? &upPen : &downPen);
    pDC->SelectObject(up ? &upBrush : &downBrush);
    pDC->MoveTo(x, yOf(bar.high));
    pDC->LineTo(x, yOf(bar.low));
    const int yOpen = yOf(bar.open), yClose = yOf(bar.close);
    const int left = x - halfBody;
    const int right = x + halfBody + 1 + (halfBody == 0 ? 1 : 0);
    if (yOpen == yClose) {
      pDC->Rectangle(left, yOpen, right, yOpen + 1);
      continue;
    }
    const int top = std::min(yOpen, yClose);
    const int bottom = std::max(yOpen, yClose) + (!up && yClose == yOpen + 1 ? 2 : 1);
    // The frame: one pixel outside on the left and top, on the exclusive right and bottom.
    pDC->MoveTo(left - 1, top - 1);
    pDC->LineTo(right, top - 1);
    pDC->LineTo(right, bottom);
    pDC->LineTo(left - 1, bottom);
    pDC->LineTo(left - 1, top - 1);
    TRIVERTEX corners[2] = {Vertex(left, top, up ? m_clrUpFill : m_clrDownFill),
                            Vertex(right, bottom, RGB(255, 255, 255))};
    GRADIENT_RECT mesh{0, 1};
    pDC->GradientFill(corners, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CDSPBarStatic::OnPaint() {
  CPaintDC dc(this);
  if (m_Bitmap.GetSafeHandle() == nullptr) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(&dc)) return;
  CBitmap* old = memory.SelectObject(&m_Bitmap);
  CRect box;
  dc.GetClipBox(&box);
  dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &memory, box.left, box.top, SRCCOPY);
  memory.SelectObject(old);
}
