#pragma once
// A real-time frame with one canvas whose main series (daily bars of cu2701) is loaded, the
// language resources installed, and message boxes answered by the main window.
#include <filesystem>
#include <string>

#include "canvas/canvas.h"
#include "formula_notices_fixture.h"
#include "objects/stock.h"
#include "series/chartobject.h"
#include "series/subcanvas.h"

namespace charttests {

class LoadedCanvasTest : public FormulaChartTest {
 protected:
  void SetUp() override {
    FormulaChartTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = std::filesystem::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    frame_ = MakeFrame(CHARTMODE_REALTIME);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
    canvas_ = frame_->CreateCanvas(1, 0);
    ASSERT_NE(canvas_, nullptr);
    CHART_REQUEST_INFO& request = canvas_->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    ASSERT_TRUE(canvas_->ChangeMainCode("cu2701"));
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    main_stock_ = canvas_->GetMainStock();
    ASSERT_NE(main_stock_, nullptr);
    chart_ = main_stock_->GetPriceChart();
    ASSERT_NE(chart_, nullptr);
    canvas_->RedrawAll();
    price_pane_ = chart_->GetSubCanvas();
    ASSERT_NE(price_pane_, nullptr);
  }
  void TearDown() override {
    if (canvas_) canvas_->SetSelectObject(nullptr);
    FormulaChartTest::TearDown();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
  }

  TestFrame* frame_ = nullptr;
  CCanvas* canvas_ = nullptr;
  CStock* main_stock_ = nullptr;
  CChartObject* chart_ = nullptr;
  CSubCanvas* price_pane_ = nullptr;
  HINSTANCE savedResources_ = nullptr;
};

}  // namespace charttests
