/*
 * Gives the graph base a small working subclass and a gtest fixture that shows it in a real
 * window. A test hands Make a list of items; the fixture keeps a copy, fills a pointer array from
 * it and passes that array to a new graph, whose InitGraph lays out, counts, builds, fits and
 * draws the points. Later redraws repeat part of those steps, depending on their reason. The graph
 * reads the fixture's items through the array, and a reference returned by Make lasts only until
 * the next Make or the end of the test.
 */
#pragma once
// A small report graph for the tests of the graph base: points of a date-time key and a
// value, drawn as a line with circle markers over the value axis and the x axis of its kind.
#include <cfloat>
#include <vector>

#include "chart_fixture.h"
#include "legacykit.h"
#include "stratlab/graphs/tiv2dgraph.h"
#include "widgetlegacy/common.h"

namespace graphtests {

struct Item {
  LONGLONG key;
  double y;
};

class TestGraph : public CTiv2DGraph {
 public:
  // Redraw calls counted by reason, 0 to 3; the scrolling tests read entry 3.
  int redraws[4] = {};
  int prints = 0;
  // The print dialog's answer: IDCANCEL, or IDOK with a PDF printer writing pdf (none when
  // pdf is empty).
  INT_PTR answer = IDCANCEL;
  std::string pdf;

  void BuildPoints() override {
    AllocPositions();
    delete[] m_pValues;
    m_pValues = m_nPointCount > 0 ? new PointValue[m_nPointCount] : nullptr;
    // The limits start inverted, so the first item replaces both; the values 5, 3, 8 end as 3 and
    // 8. Without items they stay inverted, which is why the range is set only for a positive
    // count.
    double low = DBL_MAX, high = -DBL_MAX;
    for (int i = 0; i < m_nPointCount; ++i) {
      const auto* item = static_cast<const Item*>(m_pDataSource->GetAt(i));
      m_pPositions[i].key = m_bDateAxis ? item->key : i + 1;
      m_pValues[i].x = i + 1;
      m_pValues[i].y = item->y;
      low = std::min(low, item->y);
      high = std::max(high, item->y);
    }
    if (m_nPointCount > 0) SetValueRange(low, high);
  }
  void InitGraph() override {
    if (!m_pDataSource || !GetSafeHwnd()) return;
    CDC dc;
    PrepareMemDC(dc);
    Layout(&dc);
    // BuildPoints sizes its arrays by the point count, so the count has to be settled first.
    SetPointCount();
    BuildPoints();
    FitToView();
    UpdateScrollBar();
    DrawGraph(&dc);
    ReleaseMemDC(dc);
    Invalidate();
  }
  void Redraw(int nReason) override {
    if (nReason >= 0 && nReason < 4) ++redraws[nReason];
    if (!GetSafeHwnd()) return;
    CDC dc;
    PrepareMemDC(dc);
    // Only reason 0 measures the areas again. Reason 3 also skips the fit and the scroll bar
    // update, so just the picture is renewed.
    if (nReason == 0) Layout(&dc);
    if (nReason != 3) {
      FitToView();
      UpdateScrollBar();
    }
    DrawGraph(&dc);
    ReleaseMemDC(dc);
    Invalidate();
  }
  void DrawGraph(CDC* pDC) override {
    HGDIOBJ brush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(m_rcPlot);
    pDC->SelectObject(static_cast<HBRUSH>(brush));
    if (m_nPointCount <= 0 || !m_pValues) return;
    const CRect& r = m_rcRightAxis;
    DrawValueAxis(pDC, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
    DrawCaptionRight(pDC, m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom, ExtractField(m_strCaptions, 2, '|'));
    if (m_bDateAxis)
      DrawXAxis(pDC);
    else
      DrawIndexAxis(pDC);
    DrawXAxisCaption(pDC, m_rcXAxis.left, m_rcXAxis.top, m_rcXAxis.right, m_rcXAxis.bottom, ExtractField(m_strCaptions, 0, '|'));
    CPen line(PS_SOLID, 1, RGB(0, 0, 160));
    CPen* old = pDC->SelectObject(&line);
    for (int i = m_nFirst; i <= m_nLast && i < m_nPointCount; ++i) {
      const int y = ValueToY(m_pValues[i].y, m_dRange[1][0], m_dRange[1][1], r.left, r.top, r.right, r.bottom);
      if (i == m_nFirst)
        pDC->MoveTo(m_pPositions[i].x, y);
      else
        pDC->LineTo(m_pPositions[i].x, y);
    }
    // The pen has to leave the DC before it goes out of scope, because GDI does not delete a pen
    // that is still selected.
    pDC->SelectObject(old);
    DrawPointMarkers(pDC, RGB(0, 128, 255), 1);
  }
  INT_PTR RunPrintDialog(CPrintDialog& dialog) override {
    ++prints;
    if (answer != IDOK) return answer;
    if (!pdf.empty()) {
      DEVMODE mode{};
      mode.dmSize = sizeof mode;
      mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
      // Paper sizes are in tenths of a millimetre, so the page is 210 by 148 mm; at 100 dots per
      // inch that is about 827 by 583 pixels.
      mode.dmPaperWidth = 2100;
      mode.dmPaperLength = 1480;
      mode.dmPrintQuality = 100;
      dialog.m_pd.hDC = ::CreateDC(nullptr, "PDF", pdf.c_str(), &mode);
    }
    return IDOK;
  }

  // What the tests set or read directly.
  void SetPositions(const std::vector<int>& xs, const std::vector<LONGLONG>& keys = {}) {
    // Fills the positions without a window or a data source. The values are zeroed, and a point
    // without a given key gets its one-based number.
    m_nPointCount = static_cast<int>(xs.size());
    AllocPositions();
    delete[] m_pValues;
    m_pValues = m_nPointCount ? new PointValue[m_nPointCount]() : nullptr;
    for (int i = 0; i < m_nPointCount; ++i) {
      m_pPositions[i].x = xs[i];
      m_pPositions[i].key = i < static_cast<int>(keys.size()) ? keys[i] : i + 1;
    }
  }
  void SetLabelsRight(int on) { m_bLabelsRight = on; }
};

// Items of consecutive days from a date (yyyymmdd), values in a slow wave; or of minutes.
inline std::vector<Item> DailyItems(int count, LONG firstDate = 20240102) {
  std::vector<Item> items;
  LONGLONG key = legacykit::MergeDateTime(firstDate, 0);
  for (int i = 0; i < count; ++i) {
    items.push_back({key, 3500 + 200 * std::sin(i / 9.0) + (i % 7) * 11.0});
    // Steps by calendar days, so weekends are included: 5 January 2024, a Friday, is followed by
    // the 6th.
    key = legacykit::GetNextDtimeBySec(key, 86400);
  }
  return items;
}

inline std::vector<Item> MinuteItems(int count, LONG date = 20240102, ULONG start = 930000000) {
  std::vector<Item> items;
  LONGLONG key = legacykit::MergeDateTime(date, start);
  for (int i = 0; i < count; ++i) {
    items.push_back({key, 3600 + 40 * std::cos(i / 13.0) + (i % 5)});
    key = legacykit::GetNextDtimeBySec(key, 60);
  }
  return items;
}

// A parent window with a graph of the items, laid out and drawn.
class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    widgetlegacy::InitWidgetLegacy();
    auto& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 1;  // message boxes that ask nothing are collected
    data.arLoadMessages.RemoveAll();
    // The mouse mode is static, so a test that ended in zoom mode would otherwise pass it on to
    // the next one.
    CTiv2DGraph::SetMouseMode(CTiv2DGraph::kModeValue);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "graph parent", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500,
                                 nullptr, nullptr));
  }
  void TearDown() override {
    // The graph goes first, while its parent window still exists.
    delete graph_;
    graph_ = nullptr;
    parent_.DestroyWindow();
    auto& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
  }
  TestGraph& Make(const std::vector<Item>& items, int kind = 5, int dateAxis = 1, CRect rect = CRect(0, 0, 800, 400)) {
    // The pointer array stores addresses inside items_, so items_ is filled first and must not be
    // resized while the graph uses it.
    items_ = items;
    source_.RemoveAll();
    for (Item& item : items_) source_.Add(&item);
    delete graph_;
    graph_ = new TestGraph;
    graph_->SetDateAxis(dateAxis);
    EXPECT_TRUE(graph_->CreateGraphWnd(&parent_, rect.left, rect.top, rect.right, rect.bottom, 10000));
    graph_->SetDataSource(&source_);
    graph_->SetXAxisKind(kind);
    graph_->SetHideSeconds(0);
    graph_->SetUnitText("(元)");
    graph_->InitGraph();
    graph_->UpdateWindow();
    return *graph_;
  }
  void Command(UINT id) { graph_->SendMessage(WM_COMMAND, id); }
  void Mouse(UINT message, int x, int y) {
    // The flags give the state after the event, so the button counts as held for a press or a move
    // but not for a release.
    graph_->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }

  CWnd parent_;
  TestGraph* graph_ = nullptr;
  std::vector<Item> items_;
  CPtrArray source_;
};

}  // namespace graphtests
