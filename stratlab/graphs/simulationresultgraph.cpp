#include "stratlab/graphs/simulationresultgraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "stratlab/series/xaxis.h"
#include "widgetlegacy/common.h"

namespace {

constexpr COLORREF kRise = RGB(223, 2, 2);
constexpr COLORREF kFall = RGB(0, 0, 206);
constexpr COLORREF kGrid = RGB(192, 192, 192);
constexpr UINT kFaceName = 60229;
constexpr char kDocumentName[] = "TivTrader System Report > GRAPH";

// Where a value lies on a scale from lo to hi mapped to the pixels a to b.
int Scale(double v, double lo, double hi, int a, int b) {
  if (!(hi > lo) || !std::isfinite(v)) return (a + b) / 2;
  return a + static_cast<int>(std::lround((v - lo) * (b - a) / (hi - lo)));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSimulationResultGraph, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSimulationResultGraph::CSimulationResultGraph() {
  try {
    m_pXAxis = new CProfitXAxis;
  } catch (const std::bad_alloc&) {
    legacykit::AfxThrowMemoryTivException();
  }
  m_pXAxis->SetGraph(this);
}

CSimulationResultGraph::~CSimulationResultGraph() {
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pXAxis;
}

BOOL CSimulationResultGraph::CreateGraphWnd(CWnd* pParent, int nLeft, int nTop, int nRight, int nBottom, UINT nID) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return Create(cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP,
                CRect(nLeft, nTop, nRight, nBottom), pParent, nID);
}

CString CSimulationResultGraph::ValueText(double dValue, BOOL bConvert) const {
  CString text;
  if (bConvert)
    FormatValue(&text, dValue, 1, -1);
  else
    text = legacykit::ConvertDoubleToString(dValue, 1, 0, m_nPlainDecimals, 0);
  return text;
}

CString CSimulationResultGraph::GetCaption() const { return CString(); }

void CSimulationResultGraph::BuildPoints() { m_points.clear(); }

void CSimulationResultGraph::RecalcResultGraph() {
  BuildPoints();
  Redraw();
}

void CSimulationResultGraph::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Redraw();
}

BOOL CSimulationResultGraph::OnEraseBkgnd(CDC*) { return TRUE; }

void CSimulationResultGraph::Redraw() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CClientDC window(this);
  if (m_bmpBack.GetSafeHandle()) m_bmpBack.DeleteObject();
  m_bmpBack.CreateCompatibleBitmap(&window, std::max(1, client.Width()), std::max(1, client.Height()));
  CDC mem;
  mem.CreateCompatibleDC(&window);
  CBitmap* old = mem.SelectObject(&m_bmpBack);
  mem.FillSolidRect(client, RGB(255, 255, 255));
  DrawContent(&mem, client);
  mem.SelectObject(old);
  Invalidate();
}

void CSimulationResultGraph::OnPaint() {
  CPaintDC dc(this);
  if (!m_bmpBack.GetSafeHandle()) return;
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_bmpBack);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CSimulationResultGraph::DrawContent(CDC* pDC, const CRect& rcArea) {
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, widgetlegacy::LoadKitString(kFaceName));
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  const CSize text = pDC->GetTextExtent("9999999999");
  const CRect plot(rcArea.left + 5, rcArea.top + text.cy + 10, rcArea.right - text.cx - 5,
                   rcArea.bottom - 2 * text.cy - 5);
  if (plot.Width() <= 10 || plot.Height() <= 10) {
    pDC->SelectObject(oldFont);
    return;
  }
  pDC->TextOut(plot.left, rcArea.top + 5, GetCaption() + m_strUnit);
  CPen grid(PS_DOT, 1, kGrid), black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&grid);
  // Five steps on each scale, labelled at their ends and between.
  for (int k = 0; k <= 4; ++k) {
    const double v = m_dValueLow + (m_dValueHigh - m_dValueLow) * k / 4;
    const int y = Scale(v, m_dValueLow, m_dValueHigh, plot.bottom, plot.top);
    pDC->MoveTo(plot.left, y);
    pDC->LineTo(plot.right, y);
    if (m_dValueHigh > m_dValueLow) pDC->TextOut(plot.right + 4, y - text.cy / 2, ValueText(v, m_bConvertY));
    const double u = m_dXLow + (m_dXHigh - m_dXLow) * k / 4;
    const int x = Scale(u, m_dXLow, m_dXHigh, plot.left, plot.right);
    pDC->MoveTo(x, plot.top);
    pDC->LineTo(x, plot.bottom);
    if (m_dXHigh > m_dXLow) {
      const CString label = ValueText(u, m_bConvertX);
      const int w = pDC->GetTextExtent(label).cx;
      pDC->TextOut(std::clamp(x - w / 2, rcArea.left + 2, std::max<int>(rcArea.left + 2, rcArea.right - w - 2)),
                   plot.bottom + 4, label);
    }
  }
  pDC->SelectObject(&black);
  // The zero lines of both scales.
  if (m_dValueLow < 0 && m_dValueHigh > 0) {
    const int y = Scale(0, m_dValueLow, m_dValueHigh, plot.bottom, plot.top);
    pDC->MoveTo(plot.left, y);
    pDC->LineTo(plot.right, y);
  }
  if (m_dXLow < 0 && m_dXHigh > 0 && m_dBarSpan <= 0) {
    const int x = Scale(0, m_dXLow, m_dXHigh, plot.left, plot.right);
    pDC->MoveTo(x, plot.top);
    pDC->LineTo(x, plot.bottom);
  }
  HGDIOBJ brush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(plot);
  pDC->SelectObject(static_cast<HBRUSH>(brush));
  for (const Point& p : m_points) {
    const int x = Scale(p.x, m_dXLow, m_dXHigh, plot.left, plot.right);
    if (m_dBarSpan > 0) {
      // A bar from zero, as wide as its class.
      const int half = std::max(1, Scale(m_dXLow + m_dBarSpan, m_dXLow, m_dXHigh, plot.left, plot.right) - plot.left) / 2;
      const int y = Scale(p.y, m_dValueLow, m_dValueHigh, plot.bottom, plot.top);
      const int zero = Scale(0, m_dValueLow, m_dValueHigh, plot.bottom, plot.top);
      pDC->FillSolidRect(CRect(x - half + 1, std::min(y, zero), x + half, std::max(y, zero)), p.x > 0 ? kRise : kFall);
      continue;
    }
    const int y = Scale(p.y, m_dValueLow, m_dValueHigh, plot.bottom, plot.top);
    CBrush fill(p.y > 0 ? kRise : kFall);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    pDC->Ellipse(x - 3, y - 3, x + 4, y + 4);
    pDC->SelectObject(oldBrush);
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldFont);
}

INT_PTR CSimulationResultGraph::RunPrintDialog(CPrintDialog& dialog) { return dialog.DoModal(); }

void CSimulationResultGraph::PrintGraph() {
  ++m_nPrints;
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION | PD_RETURNDC, this);
  if (RunPrintDialog(dialog) != IDOK) return;
  HDC hdc = dialog.GetPrinterDC();
  if (!hdc) return;
  CDC dc;
  dc.Attach(hdc);
  dc.m_bPrinting = TRUE;
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = kDocumentName;
  if (dc.StartDoc(&info) > 0) {
    if (dc.StartPage() > 0) {
      DrawContent(&dc, CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
      dc.EndPage();
      dc.EndDoc();
    } else {
      dc.AbortDoc();
    }
  }
  dc.DeleteDC();
}
