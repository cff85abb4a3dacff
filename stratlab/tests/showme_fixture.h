/*
 * Builds formula objects from literal plot values, without a formula run, so that tests can
 * compare what they draw with exact pixels. Make turns each PlotData into a plot property and an
 * array of points keyed by bar stamp, and attaches both to a new object of the main stock. Show
 * then lays the bars out, Render draws the object alone on a white PixelCanvas, and BoxOf and
 * Count read the pixels back. The point arrays and result lists belong to the fixture while the
 * objects hold bare pointers to them, so tests can edit points in place through Points and draw
 * again.
 */
#pragma once
// A loaded canvas with ShowMe-family objects (ShowMe, bar-pattern ShowMe, PaintBar) made
// from plot values by bar, with colour-override codes, drawn alone on a pixel canvas.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "loaded_canvas_fixture.h"
#include "pixelcanvas.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/indicatorbase.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace showmetests {

// A double holds this power of two exactly, so it compares equal after copying. At a bar it means
// that the plot has no point there.
constexpr double kMissing = 18446744073709551616.0;  // 2^64
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

struct PlotData {
  std::vector<double> values;  // by bar; missing after the end
  int style = 1;
  COLORREF color = kBlue;
  int width = 0;
  std::vector<int> codes;  // colour overrides by bar; -1 after the end
  const char* name = "P";
};

class ShowMeFixture : public charttests::LoadedCanvasTest {
 protected:
  void TearDown() override {
    // The result lists are borrowed from the vectors at the end of the class, so each object lets
    // go of its list before it is removed.
    for (CIndicatorBase* object : made_) {
      object->SetFormResult(nullptr);
      main_stock_->RemoveFormulaChart(object);
    }
    made_.clear();
    charttests::LoadedCanvasTest::TearDown();
  }
  CDataObjectArray& Bars() { return *main_stock_->GetStockDynamicList(); }
  int BarCount() { return Bars().GetSize(); }
  LONGLONG Key(int i) { return CBasicChart::KeyStamp(Bars()[i]); }
  CBasicChart* Main() { return dynamic_cast<CBasicChart*>(main_stock_->GetPriceChart()); }

  // An object of the factory kind (0 the bar-pattern ShowMe) in the pane (the price pane by
  // default) with the plots and a fixed scale 0..100.
  template <class T>
  T* Make(int nFactoryKind, const std::vector<PlotData>& plots, CSubCanvas* pPane = nullptr,
          const char* lpszName = "SM") {
    // T must be the class made for the kind or one of its bases, since the cast gives null for
    // anything else.
    auto* object = dynamic_cast<T*>(main_stock_->NewFormulaChart(nFactoryKind, 0));
    made_.push_back(object);
    _FORMULA_BASICINFO formula;
    formula.name = lpszName;
    formula.kind = nFactoryKind == FORMULA_OBJECT_PAINTBAR ? KIND_PAINTBAR : KIND_SHOWME;
    auto* block = new SHOWME;
    block->plots = new CPtrArray;
    block->inputs = new CPtrArray;
    block->scale.scaleMode = 2;
    block->scale.scaleValue1 = 0;
    block->scale.scaleValue2 = 100;
    block->scale.pointPlace = 2;
    auto list = std::make_unique<CPtrArray>();
    for (const PlotData& given : plots) {
      auto* property = new FormulaPlotProperty;
      property->name = given.name;
      // The names cross over here: value2 takes the drawing style, while the property's own style
      // field takes the width.
      property->value2 = given.style;
      property->color = given.color;
      property->style = given.width;
      // 1 shows the plot and 0 hides it.
      property->value7 = 1;
      block->plots->Add(property);
      auto points = std::make_unique<CArrayEx<PLOT_RESULT>>();
      points->SetSize(BarCount());
      for (int i = 0; i < BarCount(); ++i) {
        // Short vectors are padded, so values {1, 2} give points at bars 0 and 1 and kMissing at
        // the rest.
        const double value = i < static_cast<int>(given.values.size()) ? given.values[i] : kMissing;
        const int code = i < static_cast<int>(given.codes.size()) ? given.codes[i] : -1;
        (*points)[i] = {Key(i), value, code, -1};
      }
      auto result = std::make_unique<SysLangPlotResults>(
          SysLangPlotResults{static_cast<int32_t>(results_.size() + 1), given.name, 0, points.get()});
      list->Add(result.get());
      // Moving the unique_ptr leaves the array where it is on the heap, so the raw pointer stored
      // in the result stays valid.
      points_.push_back(std::move(points));
      results_.push_back(std::move(result));
    }
    formula.data = block;
    object->TakeFormula(formula);
    object->SetFormResult(list.get());
    lists_.push_back(std::move(list));
    object->SetSubCanvas(pPane ? pPane : price_pane_);
    object->SetScaleMode(2);
    canvas_->RecalcLayout();
    return object;
  }
  static CArrayEx<PLOT_RESULT>& Points(CIndicatorBase* pObject, int nPlot) {
    return *static_cast<SysLangPlotResults*>(pObject->GetFormResult()->GetAt(nPlot))->results;
  }
  static FormulaPlotProperty* Property(CIndicatorBase* pObject, int nPlot) {
    return static_cast<FormulaPlotProperty*>(pObject->GetPlotProperties()->GetAt(nPlot));
  }
  // The bars laid out anew at the spacing (also the canvas's bar space option).
  void Show(double dSpacing) {
    // Columns taken before this call belong to the old layout, so ask XOf again after it.
    canvas_->GetCanvasPropertyP()->etc.BarSpace = dSpacing;
    CXPoint* x = canvas_->GetXPoint();
    x->SetBarSpacingRaw(dSpacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas_->RedrawAll();
  }
  // The column of the bar (kXPointNoX when not in view) and its position index.
  int XOf(int nBar) {
    int positions = 0;
    const XPOINT_POSITION* list = canvas_->GetXPoint()->GetPositionList(positions);
    for (int p = 0; p < positions; ++p)
      if (list[p].stamp == Key(nBar)) return list[p].x;
    return kXPointNoX;
  }
  int PositionOf(int nBar) {
    int first = 0, last = 0;
    canvas_->GetXPoint()->GetViewIndexRange(first, last);
    for (int position = first; position <= last; ++position) {
      // MapBarIndex replaces the position with a bar index in place, so it gets a copy and the
      // loop counter stays intact.
      int d = position;
      Main()->MapBarIndex(&d);
      if (d == nBar) return position;
    }
    return -1;
  }
  void Render(CIndicatorBase* pObject, stratlabtest::PixelCanvas& pic) {
    pic.Fill(kWhite);
    pObject->CalcRange();
    pObject->Draw(&pic.dc());
  }
  CRect CanvasRect() {
    CRect rc;
    canvas_->GetClientRect(&rc);
    return rc;
  }
  // The inclusive box of the pixels of any of the colours; empty when none.
  static CRect BoxOf(const stratlabtest::PixelCanvas& pic, std::initializer_list<COLORREF> colors) {
    // Starts inside out, so the first matching pixel sets all four sides. The right and bottom
    // sides are included: a lone pixel at (3, 4) gives 3,4,3,4.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x)
        if (std::find(colors.begin(), colors.end(), pic.At(x, y)) != colors.end()) {
          box.left = std::min(box.left, static_cast<LONG>(x));
          box.top = std::min(box.top, static_cast<LONG>(y));
          box.right = std::max(box.right, static_cast<LONG>(x));
          box.bottom = std::max(box.bottom, static_cast<LONG>(y));
        }
    return box.left == INT_MAX ? CRect() : box;
  }
  static std::string Text(const CRect& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
  }
  static int Count(const stratlabtest::PixelCanvas& pic, COLORREF clr) {
    int n = 0;
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x) n += pic.At(x, y) == clr ? 1 : 0;
    return n;
  }

  // Borrowed from the main stock. The three vectors below own their storage and are destroyed in
  // reverse order, so the lists go before the results they point at, and the results before their
  // points.
  std::vector<CIndicatorBase*> made_;
  std::vector<std::unique_ptr<CArrayEx<PLOT_RESULT>>> points_;
  std::vector<std::unique_ptr<SysLangPlotResults>> results_;
  std::vector<std::unique_ptr<CPtrArray>> lists_;
};

}  // namespace showmetests
