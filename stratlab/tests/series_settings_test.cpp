// The price series' settings: the refusals with reference series, the results of applying a
// record, one-colour changes and the zoom states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modal_answer.h"
#include "legacykit.h"
#include "stratlab/series/barchart.h"
#include "series_fixture.h"

namespace series_settings_test {

// Drives a bar chart through changes of its settings and checks the answer, the message boxes and
// the record the series keeps. A test usually takes a copy of the stored record, edits it and
// hands it to ApplyChartProperty, or writes it with SetProperty to set the starting state. Message
// boxes land in a list in the application data, which the tests empty after each step they check.
// The canvas's stock list holds pointers to the fixture's own members, so TearDown empties it
// before they are destroyed.
class SettingsTest : public seriestests::SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 1;  // message boxes are collected
    data.arLoadMessages.RemoveAll();
    // The base fixture has set kind 4 with period 1; these tests start from kind 1 with period
    // 300, the value a refused change must leave in the record.
    stock_.Record().request.bongjugi_kind = 1;
    stock_.Record().request.bongjugi = 300;
    stock_.Record().display.bong.bongkind = 0;
    days_ = seriestests::Days(10);
    bars_ = seriestests::MakeBars(days_, std::vector<seriestests::BarShape>(10, {10, 11, 9, 10}));
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_);
    canvas_.GetStockList()->AddTail(&stock_);
  }
  void TearDown() override {
    // The canvas is declared before stock_ in the base class and so outlives it; a list left
    // filled would point to destroyed series.
    canvas_.GetStockList()->RemoveAll();
    canvas_.SetLimitAbility(0);
    // The chart is taken off while bars_ still exists: bars_ belongs to this class and is
    // destroyed before the base's stock_.
    stock_.SetPriceChart(nullptr);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    data.nLoadCount = 0;
    data.arLoadMessages.RemoveAll();
    SeriesTest::TearDown();
  }
  // Messages shown since the last call.
  std::vector<std::string> TakeMessages() {
    CStringArray& list = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.emplace_back(list[i].GetString());
    list.RemoveAll();
    return out;
  }
  // Returns a copy, so a test can edit the result without touching the series' record.
  CHART_PROPERTY Stored() { return stock_.GetChartProperty(); }

  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
  // Not in the stock list at first; a test that needs a reference series adds it behind stock_.
  seriestests::CountingStock reference_{&canvas_};
};

TEST_F(SettingsTest, ReferenceSeriesRefuseOtherKindsShortTicksAndVolumeStyles) {
  canvas_.GetStockList()->AddTail(&reference_);
  struct {
    const char* what;
    int chartkind, periodKind, period, style;
    unsigned hostFlags;
    const char* message;  // a part of the refusal's text; null when applied
  } cases[] = {
      {"point and figure", 2, 1, 300, 0, 0, "无法同时显示其他类型"},
      {"5 ticks", 0, 0, 5, 0, 0, "10tick"},
      {"10 ticks", 0, 0, 10, 0, 0, nullptr},
      {"10 ticks, host allows one symbol", 0, 0, 10, 0, 1u << 21, "只能适用一个商品"},
      {"volume-width bars", 0, 1, 300, 6, 0, "必须删除已适用的所有参考数据"},
      {"flow chart", 0, 1, 300, 8, 0, "参考数据"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for each case, so the flag of the one-symbol case does not carry over. The same 10 tick
    // request passes without that flag and is refused with it.
    canvas_.SetLimitAbility(c.hostFlags);
    CHART_PROPERTY next = Stored();
    next.request.chartkind = c.chartkind;
    next.request.bongjugi_kind = c.periodKind;
    next.request.bongjugi = c.period;
    next.display.bong.bongkind = c.style;
    CHART_PROPERTY applied{};
    const int result = chart_->ApplyChartProperty(next, &applied);
    const std::vector<std::string> messages = TakeMessages();
    if (!c.message) {
      // An answer of 2 does not store the new period here: the cases after this one still find 300
      // in the record.
      EXPECT_EQ(result, 2);
      EXPECT_TRUE(messages.empty());
      continue;
    }
    EXPECT_EQ(result, 0);
    // One refusal shows exactly one box; ASSERT also guards the access to messages[0] below.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    // The unary plus makes a temporary value, so EXPECT_EQ binds its reference to that and not to
    // the record's field.
    EXPECT_EQ(+Stored().request.bongjugi, 300) << "the record stays";
    EXPECT_EQ(Stored().display.bong.bongkind, 0);
  }

  // Bars for periods without trades keep the period while reference series are applied.
  canvas_.SetLimitAbility(0);
  // With this switch on and a reference series in the list, going from 300 to 600 is refused,
  // though the same kind of change is accepted once the series stands alone. The null second
  // argument shows that a caller may do without the applied record.
  canvas_.GetCanvasProperty()->etc.UseFixAxis = 1;
  CHART_PROPERTY next = Stored();
  next.request.bongjugi = 600;
  EXPECT_EQ(chart_->ApplyChartProperty(next, nullptr), 0);
  std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("无法适用其他周期"), std::string::npos) << messages[0];
  next = Stored();
  next.display.bong.bong_upcolor = 0x112233;
  EXPECT_EQ(chart_->ApplyChartProperty(next, nullptr), 1) << "a colour passes";
  EXPECT_EQ(Stored().display.bong.bong_upcolor, 0x112233);
  // With the main series alone the period changes.
  canvas_.GetStockList()->RemoveTail();
  // The tail was reference_, added after stock_, so only the main series is left in the list.
  next = Stored();
  next.request.bongjugi = 600;
  EXPECT_EQ(chart_->ApplyChartProperty(next, nullptr), 2);
  EXPECT_TRUE(TakeMessages().empty());
  canvas_.GetCanvasProperty()->etc.UseFixAxis = 0;
}

// An answer of 1 means the record is stored at once, 2 that data is requested again, and 3 that
// the record is stored but the caller's copy is not filled in. Adjusted prices switched on give 2
// on a weekly chart and 3 on a minute chart; switched off on a minute chart they give 2.
TEST_F(SettingsTest, ResultsTellWhetherTheDataIsRequestedAgain) {
  struct {
    const char* what;
    int periodKind, period;
    int revisedBefore, revisedAfter;
    int newPeriod, newStyle;
    int result;
    bool copied;
  } cases[] = {
      {"a colour alone", 1, 300, 0, 0, 300, 0, 1, true},
      {"5 to 10 minutes", 1, 300, 0, 0, 600, 0, 2, true},
      {"candles to OHLC bars", 1, 300, 0, 0, 300, 2, 1, true},
      {"adjusted prices on a weekly chart", 3, 1, 0, 1, 1, 0, 2, true},
      {"adjusted prices on a minute chart", 1, 300, 0, 1, 300, 0, 3, false},
      {"adjusted prices off", 1, 300, 1, 0, 300, 0, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CHART_PROPERTY before = Stored();
    before.request.bongjugi_kind = c.periodKind;
    before.request.bongjugi = c.period;
    before.request.sujungjuga = c.revisedBefore;
    before.request.buntickgap = 0;
    before.display.bong.bongkind = 0;
    // Starting from 0 makes the new colour 0x445566 tell whether the record was stored.
    before.display.bong.bong_downcolor = 0;
    stock_.SetProperty(&before);
    // The chart has a style of its own to reset besides the record: the OHLC case leaves it at 2.
    chart_->SetBarStyle(0);
    CHART_PROPERTY next = before;
    next.request.sujungjuga = c.revisedAfter;
    next.request.bongjugi = c.newPeriod;
    next.display.bong.bongkind = c.newStyle;
    next.display.bong.bong_downcolor = 0x445566;
    CHART_PROPERTY applied{};
    // No case uses a period of -7, so finding it afterwards means the output was left untouched.
    applied.request.bongjugi = -7;
    EXPECT_EQ(chart_->ApplyChartProperty(next, &applied), c.result);
    EXPECT_EQ(applied.request.bongjugi == c.newPeriod, c.copied);
    // With 2 the record normally keeps its old colour, but the weekly case (kind 3) stores it as
    // well as answering 2.
    if (c.result != 2 || c.periodKind == 3) {
      EXPECT_EQ(Stored().display.bong.bong_downcolor, 0x445566) << "stored";
      EXPECT_EQ(chart_->GetBarStyleKind(), c.newStyle);
    } else {
      EXPECT_NE(Stored().display.bong.bong_downcolor, 0x445566) << "left to the new request";
    }
  }

  // The series' property sheet cancelled: nothing changes.
  CString code = "x";
  const CHART_PROPERTY kept = Stored();
  {
    // Answers the modal dialog with Cancel; the count of 1 proves that the sheet was really
    // opened.
    charttests::ModalAnswer cancel(IDCANCEL);
    EXPECT_EQ(chart_->ShowPropertyDialog(0, &code, nullptr), 0);
    EXPECT_EQ(cancel.Answered(), 1);
  }
  // The code is an output even on Cancel: the "x" is replaced by the series' full code.
  EXPECT_EQ(code, stock_.GetFullCode());
  const CHART_PROPERTY after = Stored();
  EXPECT_EQ(std::memcmp(&after, &kept, sizeof kept), 0);
}

TEST_F(SettingsTest, SetColorChangesTheCurrentStylesPairOnce) {
  CHART_PROPERTY record = Stored();
  record.display.bong.bongkind = 2;
  // Two different colours to start with, so both halves of the pair are seen to change to the one
  // colour.
  record.display.bong.usplusjong_upcolor = 0x010101;
  record.display.bong.usplusjong_downcolor = 0x020202;
  stock_.SetProperty(&record);
  EXPECT_EQ(chart_->SetColor(0x0000FF, &canvas_), 1);
  EXPECT_EQ(Stored().display.bong.usplusjong_upcolor, 0x0000FF);
  EXPECT_EQ(Stored().display.bong.usplusjong_downcolor, 0x0000FF);
  EXPECT_EQ(Stored().display.bong.bong_upcolor, record.display.bong.bong_upcolor) << "other styles' colours stay";
  EXPECT_EQ(chart_->SetColor(0x0000FF, &canvas_), 0) << "already held";

  // Three-line break: the line's pair.
  record = Stored();
  // The bar style is still 2 here, so chartkind 1 takes precedence over it in choosing which pair
  // is recoloured.
  record.request.chartkind = 1;
  record.display.line.upcolor = 5;
  record.display.line.downcolor = 6;
  stock_.SetProperty(&record);
  EXPECT_EQ(chart_->SetColor(0x00FF00, &canvas_), 1);
  EXPECT_EQ(Stored().display.line.upcolor, 0x00FF00);
  EXPECT_EQ(Stored().display.line.downcolor, 0x00FF00);
}

TEST_F(SettingsTest, PushThenPopRestoresTheFixedRangeAndTheMode) {
  EXPECT_EQ(chart_->PopScale(), 0) << "nothing saved";
  CHART_PROPERTY record = Stored();
  // The low digit holds the scale mode and 0xF0 the flags, which have to survive both the push and
  // the pop.
  record.yaxis.yaxis_format = 0xF0 | 1;
  record.yaxis.yaxis_minvalue = 8.5;
  record.yaxis.yaxis_maxvalue = 11.25;
  stock_.SetProperty(&record);
  chart_->SetScaleMode(1);
  // Written again after SetScaleMode, so the push starts from mode 1 with the flags set whatever
  // that call left in the field.
  stock_.Record().yaxis.yaxis_format = 0xF0 | 1;

  // The fifth and sixth arguments are the range in force, 8.5 to 11.25, and the last two the range
  // to zoom to, 9 to 10.
  ASSERT_EQ(chart_->PushScale(1, 8.0, 0, 1, 8.5, 11.25, 9.0, 10.0), 1);
  EXPECT_EQ(chart_->GetScaleStack()->GetCount(), 1);
  EXPECT_EQ(+Stored().yaxis.yaxis_format, 0xF0 | 2) << "fixed, the flags kept";
  EXPECT_EQ(double{Stored().yaxis.yaxis_minvalue}, 9.0);
  EXPECT_EQ(chart_->GetScaleMode(), 2);
  ASSERT_EQ(chart_->PushScale(2, 12.0, 0, 2, 9.0, 10.0, 9.5, 9.75), 1);

  // States come back last in, first out: the first pop returns to 9 to 10, still fixed in mode 2,
  // and the second to 8.5 to 11.25 in mode 1. The values are exact in binary, so comparing for
  // equality is sound.
  EXPECT_EQ(chart_->PopScale(), 1);
  EXPECT_EQ(double{Stored().yaxis.yaxis_minvalue}, 9.0);
  EXPECT_EQ(double{Stored().yaxis.yaxis_maxvalue}, 10.0);
  EXPECT_EQ(chart_->GetScaleMode(), 2);
  EXPECT_EQ(chart_->PopScale(), 1);
  EXPECT_EQ(double{Stored().yaxis.yaxis_minvalue}, 8.5);
  EXPECT_EQ(+Stored().yaxis.yaxis_maxvalue, 11.25);
  EXPECT_EQ(+Stored().yaxis.yaxis_format, 0xF0 | 1);
  EXPECT_EQ(chart_->GetScaleMode(), 1);
  // Two pushes allow two pops; on the emptied stack the answer is 0 again, as it was at the start.
  EXPECT_EQ(chart_->PopScale(), 0);
}

}  // namespace series_settings_test
