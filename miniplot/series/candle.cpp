// Candle contents: candle points, their pixel records on a value or time axis, the drawing
// of bodies and wicks, and the cross-line text in the user's language.
#include <algorithm>
#include <memory>

#include "miniplot/miniplot.h"

namespace miniplot {

// The base class holds the close as its y value, so code that knows only CPointBase reads the
// close.
CPointCandle::CPointCandle(double x, double dClose, const char* lpszText, double dOpen, double dHigh, double dLow)
    : CPointBase(x, dClose, lpszText), m_dOpen(dOpen), m_dHigh(dHigh), m_dLow(dLow) {}

// Stretches the high and low to take in v; open and close stay as they are.
void CPointCandle::CheckValue(double v) {
  if (v > m_dHigh) m_dHigh = v;
  if (v < m_dLow) m_dLow = v;
}

// Being of kind CONTENT_LINE, candles are not forced to include zero in their range by
// AfterCaclMinMax.
CContentCandle::CContentCandle(CXAxisBase* pXAxis, const char* lpszCode, const char* lpszName)
    : CContent(CONTENT_LINE, pXAxis, lpszCode, lpszName) {}

CContentCandle::~CContentCandle() = default;

void CContentCandle::AddPoint(double x, double y, const char* lpszText, double a, double b, double c) {
  InsertPoint(static_cast<int>(m_arPoints.GetSize()), x, y, lpszText, a, b, c);
}

// The argument y is the close, and a, b and c are open, high and low. An index equal to the size
// appends, which is how AddPoint uses it.
void CContentCandle::InsertPoint(int nIndex, double x, double y, const char* lpszText, double a, double b, double c) {
  if (nIndex < 0 || nIndex > m_arPoints.GetSize()) AfxThrowInvalidArgException();
  auto* p = new CPointCandle(Round8(x), Round8(y), lpszText, Round8(a), Round8(b), Round8(c));
  m_arPoints.InsertAt(nIndex, p);
  // The running limits follow the high and low rather than the close, so wicks fit the scale on a
  // value axis. A close of 10 with high 12 and low 9 extends them to 12 and 9.
  if (p->m_dHigh > m_dRunMax) m_dRunMax = p->m_dHigh;
  if (p->m_dLow < m_dRunMin) m_dRunMin = p->m_dLow;
}

// When open equals close, the previous close decides: a flat bar at 10 after a close of 11 is 'D',
// after 10 or 9 it is 'U'.
char CContentCandle::Direction(double dOpen, double dClose, double dPrevClose) {
  if (dOpen < dClose) return 'U';
  if (dOpen > dClose) return 'D';
  return dPrevClose <= dClose ? 'U' : 'D';
}

namespace {

// Open, high and low of a point; a plain point (SetPoint) has its y for all three.
void Prices(const CPointBase* p, double* open, double* high, double* low) {
  // SetPoint stores plain CPointBase objects in the same array, so the type has to be checked for
  // each point.
  if (const auto* c = dynamic_cast<const CPointCandle*>(p)) {
    *open = c->m_dOpen, *high = c->m_dHigh, *low = c->m_dLow;
  } else {
    *open = *high = *low = p->m_dY;
  }
}

}  // namespace

// Turns the visible points into pixel records. It returns an action even without bars, so that
// CContent::CreateAction still adds the base lines and the value label.
CAction* CContentCandle::CreateActionBase(CRect rect, CGDIpGraph*) {
  CArray<_CANDLE_POINTS, const _CANDLE_POINTS&> bars;
  CSubCanvas* pSub = GetSubCanvas();
  double prevClose = 0;
  // Carries each close over to the next bar for Direction, so points must be placed in their array
  // order.
  auto place = [&](int key, const CPointBase* p) {
    double open = 0, high = 0, low = 0;
    Prices(p, &open, &high, &low);
    const char direction = Direction(open, p->m_dY, prevClose);
    bars.Add(pSub->CandleToPoints(this, direction, key, p->m_dX, p->m_dY, open, high, low, rect));
    prevClose = p->m_dY;
  };
  if (pSub && m_pXAxis) {
    // A value axis shows all points and passes 0 as the key index. On a time axis the index map
    // leads from a key to a point.
    if (m_pXAxis->GetVisibleCount() == -1) {
      for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) {
        if (m_arPoints[i]) place(0, m_arPoints[i]);
      }
    } else if (m_arPoints.GetSize() > 0 && m_arIndexMap.GetSize() > 0) {
      const auto* pTime = static_cast<const CXAxisTime*>(m_pXAxis);
      int first = -1, last = -1;
      m_pXAxis->GetVisibleRange(first, last);
      if (first >= 0 && last < m_arIndexMap.GetSize()) {
        // Takes the close of the point just before the window, so that a flat first candle does
        // not change colour when the chart is scrolled.
        if (first > 0) {
          const int before = m_arIndexMap[first - 1];
          if (before < 0 || before >= m_arPoints.GetSize()) AfxThrowInvalidArgException();
          if (m_arPoints[before]) prevClose = m_arPoints[before]->m_dY;
        }
        for (int k = first; k <= last; ++k) {
          const int p = m_arIndexMap[k];
          if (p < 0 || p >= m_arPoints.GetSize()) AfxThrowInvalidArgException();
          const CPointBase* pt = m_arPoints[p];
          // The map may lead to a point belonging to another key. Only an exact match of x is
          // drawn; otherwise the key gets no candle and the previous close is kept.
          if (!pt || pt->m_dX != pTime->m_arKeys[k]) continue;
          place(k, pt);
        }
      }
    }
  }
  return new CContentBarAction(m_clr1, m_clr2, rect, bars);
}

// Reads the string table directly so that a language can be chosen per call. If the exact language
// is absent, the neutral form of its primary language is tried. An empty result makes
// GetTextDataIn leave the prices out.
CString CContentCandle::TextFormat(WORD wLanguage) {
  HMODULE module = MiniplotModule();
  // String tables are stored in blocks of 16, numbered from 1: an identifier of 100 would be entry
  // 4 of block 7.
  LPCSTR block = MAKEINTRESOURCE(IDS_MINIPLOT_CANDLE_TEXT / 16 + 1);
  HRSRC found = ::FindResourceEx(module, RT_STRING, block, wLanguage);
  if (!found) found = ::FindResourceEx(module, RT_STRING, block, MAKELANGID(PRIMARYLANGID(wLanguage), SUBLANG_NEUTRAL));
  if (!found) return CString();
  const auto* p = static_cast<const WORD*>(::LockResource(::LoadResource(module, found)));
  const DWORD words = ::SizeofResource(module, found) / 2;
  if (!p) return CString();
  // Sixteen counted UTF-16 strings.
  DWORD at = 0;
  for (UINT k = 0; k < 16 && at < words; ++k) {
    const DWORD len = p[at++];
    // A length running past the end of the block ends the search before anything is read beyond
    // it.
    if (len > words - at) return CString();
    if (k == IDS_MINIPLOT_CANDLE_TEXT % 16) {
      const auto* text = reinterpret_cast<LPCWSTR>(p + at);
      // The first call only measures; the second fills a buffer of exactly that many bytes. The
      // counted strings carry no terminator, so the length is passed explicitly.
      const int n = ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
      if (n <= 0) return CString();
      CString out;
      ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(len), out.GetBuffer(n), n, nullptr, nullptr);
      out.ReleaseBuffer(n);
      return out;
    }
    at += len;
  }
  return CString();
}

void CContentCandle::GetTextData(int bWithTime, CString& strText) {
  GetTextDataIn(LANGIDFROMLCID(::GetThreadLocale()), bWithTime, strText);
}

// Unlike the base version, this writes nothing on a value axis. A cursor index of -1 also leaves
// strText alone, while an index outside the map, keys or points throws.
void CContentCandle::GetTextDataIn(WORD wLanguage, int bWithTime, CString& strText) {
  if (!m_pXAxis || m_pXAxis->GetVisibleCount() == -1) return;
  const int k = m_pXAxis->GetCursorIndex();
  if (k == -1) return;
  const auto* pTime = static_cast<const CXAxisTime*>(m_pXAxis);
  if (k < 0 || k >= m_arIndexMap.GetSize() || k >= pTime->m_arKeys.GetSize()) AfxThrowInvalidArgException();
  const int index = m_arIndexMap[k];
  if (index < 0 || index >= m_arPoints.GetSize()) AfxThrowInvalidArgException();
  CString t = m_strName;
  if (!t.IsEmpty()) t += " ";
  const CPointBase* p = m_arPoints[index];
  // A key without a point of its own is reported as N/A instead of with a neighbour's prices.
  if (!p || p->m_dX != pTime->m_arKeys[k]) {
    t += "N/A";
  } else {
    if (bWithTime) t += pTime->KeyText(pTime->m_arKeys[k]) + " ";
    double open = 0, high = 0, low = 0;
    Prices(p, &open, &high, &low);
    auto text = [&](double v) { return FormatValue(v, m_nDecimals, m_nFractionBase, m_nFractionDigits, TRUE, ""); };
    const CString format = TextFormat(wLanguage);
    if (!format.IsEmpty()) {
      CString candle;
      // The format receives four strings in the order close, open, high, low. The temporaries
      // behind the pointers live until the call has ended.
      candle.Format(format, static_cast<LPCSTR>(text(p->m_dY)), static_cast<LPCSTR>(text(open)),
                    static_cast<LPCSTR>(text(high)), static_cast<LPCSTR>(text(low)));
      t += candle;
    }
  }
  strText += " " + t;
}

// ---- Drawing ------------------------------------------------------------------------------

CContentBarAction::CContentBarAction(COLORREF c1, COLORREF c2, const RECT& rect,
                                     const CArray<_CANDLE_POINTS, const _CANDLE_POINTS&>& bars)
    : m_nLeft(rect.left), m_nTop(rect.top), m_nRight(rect.right), m_nBottom(rect.bottom) {
  // The bars are copied because the caller's array is local and gone before drawing.
  m_arBars.Copy(bars);
  // The first colour serves rising bars and the second falling ones. Bodies run from a lighter to
  // a darker shade at alpha 200, while the pens are opaque.
  m_riseStart = ToARGB(200, LightenColor(40, c1));
  m_risePen = ToARGB(255, DarkenColor(c1, 50));
  m_riseEnd = ToARGB(200, DarkenColor(c1, 150));
  m_fallStart = ToARGB(200, LightenColor(40, c2));
  m_fallPen = ToARGB(255, DarkenColor(c2, 50));
  m_fallEnd = ToARGB(200, DarkenColor(c2, 150));
}

// Shares the width among the bars present and leaves about two pixels between bodies. A width of
// 300 with 30 bars gives 10 each and a half width of 4. With 200 bars each has 1.5, and the
// minimum of 1 applies.
int CContentBarAction::HalfBodyWidth() const {
  const INT_PTR n = m_arBars.GetSize();
  if (n == 0) return 0;
  const float w = static_cast<float>(m_nRight - m_nLeft) / static_cast<float>(n);
  if (w < 2) return 1;
  return std::max(1, static_cast<int>((w - 2) * 0.5f));
}

void CContentBarAction::Draw(CGDIpGraph* pGraph) {
  const INT_PTR n = m_arBars.GetSize();
  if (n == 0) return;
  const float h = static_cast<float>(HalfBodyWidth());
  Gdiplus::Graphics* g = pGraph->m_pGraphics;
  std::unique_ptr<Gdiplus::Pen> rise, fall;
  for (INT_PTR i = 0; i < n; ++i) {
    const _CANDLE_POINTS& b = m_arBars[i];
    if (b.cKind != 'U' && b.cKind != 'D') continue;
    const bool up = b.cKind == 'U';
    std::unique_ptr<Gdiplus::Pen>& pen = up ? rise : fall;
    // Each pen is created when the first bar of its direction turns up, and is then reused for the
    // rest.
    if (!pen) pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(up ? m_risePen : m_fallPen), 1.0f);
    // Rising: the body from the close down to the open; falling: from the open down.
    const float top = up ? b.fClose : b.fOpen, bottom = up ? b.fOpen : b.fClose;
    const float x = b.fX;
    // Open and close may differ in value and still share a pixel row. Such a bar becomes a plain
    // cross, since a gradient brush cannot be built on a rectangle without height.
    if (bottom - top == 0) {
      g->DrawLine(pen.get(), x, b.fHigh, x, b.fLow);
      g->DrawLine(pen.get(), x - h, b.fClose, x + h, b.fClose);
      continue;
    }
    g->DrawLine(pen.get(), x, b.fHigh, x, top);
    // The lower wick never ends above the body, even if the low of the point lies above it.
    g->DrawLine(pen.get(), x, bottom, x, std::max(b.fLow, bottom));
    const Gdiplus::RectF body(x - h, top, 2 * h, bottom - top);
    Gdiplus::LinearGradientBrush brush(body, Gdiplus::Color(up ? m_riseStart : m_fallStart),
                                       Gdiplus::Color(up ? m_riseEnd : m_fallEnd), Gdiplus::LinearGradientModeHorizontal);
    // Mirrored tiling keeps the far end's colour from showing as a stripe along the edges of the
    // body.
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g->FillRectangle(&brush, body);
    g->DrawRectangle(pen.get(), body);
  }
}

}  // namespace miniplot
