// The canvas's read interface for listeners: bar fields, plot values and strategy data, and
// the listeners' registration, check-out and the canvas's destruction.
#include <gtest/gtest.h>

#include "formulaui/manager.h"
#include "stratlab/objects/indicator.h"

#include <cstring>
#include <string>
#include <vector>

#include "formulacore/engine.h"
#include "formulacore/syslang.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "script_chart_recorder.h"
#include "stratengine/tradepage.h"
#include "stratlab/shell/systemchart.h"

namespace canvas_data_export_test {

using charttests::LoadedCanvasTest;

using Listener = charttests::ScriptChartRecorder;

using CanvasDataExportTest = LoadedCanvasTest;

// Reads a loaded canvas through its export interface and follows the listeners that use it. Bars
// and plot values are addressed by a number starting at 1 and a count back from the newest, and a
// read that cannot be answered returns a fixed mark. Listeners join directly or by the canvas
// title, receive the interface once there is data, hear of appended bars and leave through
// CheckOut. Wait mode, chart kind and added formulas are state of the canvas or its stock, so a
// test that changes them sets them back before it goes on.
TEST_F(CanvasDataExportTest, BarReadsCountBackFromTheLastBarOfTheNumberedSeries) {
  IExportChart* data = canvas_;
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  ASSERT_NE(bars, nullptr);
  const int n = bars->GetSize();
  ASSERT_GT(n, 2);
  const DATA_OBJECT& last = (*bars)[n - 1];
  const DATA_OBJECT& before = (*bars)[n - 2];
  EXPECT_EQ(data->GetClose(1, 0), last.close);
  EXPECT_EQ(data->GetOpen(1, 1), before.open);
  EXPECT_EQ(data->GetHigh(1, 0), last.high);
  EXPECT_EQ(data->GetLow(1, 0), last.low);
  EXPECT_EQ(data->GetVolume(1, 0), last.volume);
  EXPECT_EQ(data->GetValue48(1, 0), last.amount);
  EXPECT_EQ(data->GetValue56(1, 0), last.openInterest);
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, last.firstKey);
  EXPECT_EQ(data->GetDate(1, 0), static_cast<int>(date));
  EXPECT_EQ(data->GetTime(1, 0), static_cast<int>(time));
  EXPECT_EQ(std::string(data->GetFullCode(1).GetString()), std::string(main_stock_->GetFullCode().GetString()));

  // Valid counts back run from 0 to n - 1, so n and -1 are the nearest misses on either side.
  // Series numbers start at 1, which makes 0 invalid and 2 the first reference series.
  EXPECT_EQ(data->GetClose(1, n), kExportNoValue);
  EXPECT_EQ(data->GetClose(1, -1), kExportNoValue);
  EXPECT_EQ(data->GetClose(0, 0), kExportNoValue);
  EXPECT_EQ(data->GetClose(2, 0), kExportNoValue);  // no reference series
  // Date and time are whole numbers and have their own failure mark, -1, while the prices use
  // kExportNoValue.
  EXPECT_EQ(data->GetDate(1, n), -1);
  EXPECT_TRUE(data->GetFullCode(2).IsEmpty());
  EXPECT_TRUE(data->GetFullCode(0).IsEmpty());

  // While the canvas waits for a response it refuses every read tried here, even though the bars
  // are still in place.
  canvas_->SetReponseWaitMode();
  EXPECT_EQ(canvas_->CanExportData(), 0);
  EXPECT_EQ(data->GetClose(1, 0), kExportNoValue);
  canvas_->ResetReponseWaitMode(1);

  // Another kind of main chart closes the bar reads in the same way. The last check, after the
  // kind is set back, shows that the bars were not lost meanwhile.
  SetMainChartKind(1);
  EXPECT_EQ(data->GetClose(1, 0), kExportNoValue);
  EXPECT_EQ(data->GetVolume(1, 0), kExportNoValue);
  EXPECT_EQ(data->GetDate(1, 0), -1);
  EXPECT_EQ(data->GetTime(1, 0), -1);
  EXPECT_TRUE(data->GetFullCode(1).IsEmpty());
  SetMainChartKind(0);
  EXPECT_EQ(data->GetClose(1, 0), last.close);
}

TEST_F(CanvasDataExportTest, FormulaReadsFindTheObjectOfTheKindByName) {
  _FORMULA_BASICINFO ma;
  ma.name = "MA";
  ma.kind = 1;
  ma.path = "C:\\F\\MA.qid";
  CFormulaChart* indicator =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, 0, nullptr, 0, '1');
  ASSERT_NE(indicator, nullptr);
  CArrayEx<PLOT_RESULT> points;
  points.SetSize(3);
  // The points run from oldest to newest with the values 1.5, 2.5 and 3.5.
  for (int i = 0; i < 3; ++i) points[i] = {10LL * i, 1.5 + i, -1, -1};
  SysLangPlotResults plot{1, "P", 0, &points};
  CPtrArray results;
  results.Add(&plot);
  indicator->SetFormResult(&results);
  // The reads below look the object up by its display name, so the name is taken from the chart
  // and not from the formula's own name field.
  const CString name = indicator->GetDisplayName();
  IExportChart* data = canvas_;

  // Count 0 is the newest point, 1.5 + 2 = 3.5, and count 2 the oldest; count 3 would lie before
  // the first point. Plots are numbered from 1, so 0 finds nothing.
  EXPECT_EQ(data->GetIndicatorValue(name, 1, 0), 3.5);
  EXPECT_EQ(data->GetIndicatorValue(name, 1, 2), 1.5);
  EXPECT_EQ(data->GetIndicatorValue(name, 1, 3), kExportNoValue);
  EXPECT_EQ(data->GetIndicatorValue(name, 2, 0), kExportNoValue);  // no such plot
  EXPECT_EQ(data->GetIndicatorValue(name, 0, 0), kExportNoValue);
  EXPECT_EQ(data->GetIndicatorValue("NoSuch", 1, 0), kExportNoValue);
  EXPECT_EQ(data->GetShowMeValue(name, 1, 0), kExportNoValue);  // another kind
  EXPECT_EQ(data->GetPaintBarValue(name, 1, 0), kExportNoValue);

  // The results, the plot and its points are locals of this test, so the result is cleared while
  // they still exist.
  indicator->SetFormResult(nullptr);
  main_stock_->RemoveAllFormulaCharts();
}

// An indicator whose first plot is displaced by one bar.
class DisplacedIndicator : public CIndicator {
 public:
  // The list stores the address of the member plot_, so the entry is valid exactly as long as this
  // object. value5 is the displacement in bars.
  DisplacedIndicator(const _FORMULA_BASICINFO& formula, CStock* pStock) : CIndicator(formula, pStock) {
    plot_.value5 = 1;
    properties_.Add(&plot_);
  }
  CPtrArray* GetPlotProperties() override { return &properties_; }

 private:
  FormulaPlotProperty plot_{};
  CPtrArray properties_;
};

TEST_F(CanvasDataExportTest, AFormulaValueIsReadAsPlottedWithItsDisplacement) {
  _FORMULA_BASICINFO ma;
  ma.name = "MA";
  ma.kind = 1;
  ma.path = "C:\\F\\MA.qid";
  CFormulaChart* indicator = main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, new DisplacedIndicator(ma, main_stock_),
                                                          price_pane_, &ma, 0, nullptr, 0, '1');
  ASSERT_NE(indicator, nullptr);
  CArrayEx<PLOT_RESULT> points;
  points.SetSize(3);
  for (int i = 0; i < 3; ++i) points[i] = {10LL * i, 1.5 + i, -1, -1};
  SysLangPlotResults plot{1, "P", 0, &points};
  CPtrArray results;
  results.Add(&plot);
  indicator->SetFormResult(&results);
  IExportChart* data = canvas_;
  const CString name = indicator->GetDisplayName();
  // With a displacement of 1, count b reads the point b + 1 back: 0 gives 2.5 and 1 gives 1.5.
  // Count 2 would need a point before the first, so it has no value although three points exist.
  EXPECT_EQ(data->GetIndicatorValue(name, 1, 0), 2.5) << "the last bar shows the point before the last";
  EXPECT_EQ(data->GetIndicatorValue(name, 1, 1), 1.5);
  EXPECT_EQ(data->GetIndicatorValue(name, 1, 2), kExportNoValue);
  indicator->SetFormResult(nullptr);
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasDataExportTest, TheStrategyGivesItsOpenContractsAndSignals) {
  IExportChart* data = canvas_;
  CPtrArray signals;
  // Only the address of this variable matters: it is an entry whose survival shows that the array
  // was left alone.
  int marker = 0;
  signals.Add(&marker);
  data->CopySignalSequence(&signals);  // no strategy: unchanged
  EXPECT_EQ(signals.GetSize(), 1);
  EXPECT_EQ(data->GetOpenContract(), 0);

  _FORMULA_BASICINFO formula;
  formula.name = "Cross";
  formula.kind = 5;
  formula.path = "C:\\F\\Cross.qst";
  SYSTRADE_INFO info;
  info.Name = "Cross";
  info.Setup.Excute = 1;
  // The cast relies on the call returning the CSystem object that was passed in.
  auto* strategy = static_cast<CSystem*>(main_stock_->AddFormulaChart(
      FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, 0, &info, 0, '0'));
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(data->GetOpenContract(), strategy->GetOpenContract());
  CPtrArray expected;
  strategy->CopySignalSeqCore(&expected);
  // The marker from above must go first, or it could be counted among the copied signals.
  signals.RemoveAll();
  data->CopySignalSequence(&signals);
  EXPECT_EQ(signals.GetSize(), expected.GetSize());
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasDataExportTest, RegistrationHandsTheInterfaceAndTheLastCheckOutRedraws) {
  Listener first, second, stranger;
  canvas_->SetReponseWaitMode();
  canvas_->AddUpdateListener(&first);
  EXPECT_EQ(first.ready, 0);  // waiting: nothing to read yet
  canvas_->ResetReponseWaitMode(1);
  canvas_->AddUpdateListener(&second);
  EXPECT_EQ(second.ready, 1);
  EXPECT_EQ(second.given, static_cast<IExportChart*>(canvas_));
  EXPECT_EQ(canvas_->HasUpdateListeners(), 1);

  // The counters add up the calls: the first listener hears of data for the first time, the second
  // for the second time.
  canvas_->NotifyListenersDataReady();
  EXPECT_EQ(first.ready, 1);
  EXPECT_EQ(second.ready, 2);

  // Any pending painting is finished here, so that the count saved next changes only through what
  // follows.
  canvas_->RedrawAll();
  canvas_->UpdateWindow();
  const int paints = canvas_->drawAll;
  IExportChart* data = canvas_;
  // Neither call causes a redraw: the stranger was never registered, and after the first has left
  // one listener remains.
  data->CheckOut(&stranger);
  data->CheckOut(&first);
  canvas_->UpdateWindow();
  EXPECT_EQ(canvas_->drawAll, paints);
  EXPECT_EQ(canvas_->GetUpdateListenerCount(), 1);
  data->CheckOut(&second);
  canvas_->UpdateWindow();
  EXPECT_EQ(canvas_->drawAll, paints + 1);
  EXPECT_EQ(canvas_->HasUpdateListeners(), 0);
}

TEST_F(CanvasDataExportTest, ACheckInByTitleRegistersWithTheMatchingCanvas) {
  canvas_->SetTitleText("Watch");
  Listener listener;
  CSystemChart chart;
  EXPECT_EQ(chart.CheckIn("Other", &listener), 0);
  // An empty title matches no canvas; it does not stand for any canvas.
  EXPECT_EQ(chart.CheckIn("", &listener), 0);
  EXPECT_EQ(canvas_->HasUpdateListeners(), 0);
  EXPECT_EQ(chart.CheckIn("Watch", &listener), 1);
  EXPECT_EQ(listener.ready, 1);
  EXPECT_EQ(canvas_->GetUpdateListenerCount(), 1);
  // The listener is a local and the canvas outlives it, so it has to leave before the test ends.
  canvas_->CheckOut(&listener);
}

// A live update that appends bars tells each listener once with the series' number (the main
// series 1, reference series n + 1), on a candle main chart only; a checked-out one hears no more.
TEST_F(CanvasDataExportTest, AppendedLiveBarsTellTheListenersTheSeriesNumber) {
  Listener first, second;
  CSystemChart chart;
  canvas_->SetTitleText("Watch");
  ASSERT_EQ(chart.CheckIn("Watch", &first), 1);
  canvas_->AddUpdateListener(&second);
  EXPECT_EQ(first.ready, 1);
  EXPECT_EQ(first.given, static_cast<IExportChart*>(canvas_));

  main_stock_->SetAutoUpdateStatus(2, 2, 0);  // two bars in one update: one notice
  main_stock_->DrawAutoUpdate();
  main_stock_->SetAutoUpdateStatus(1, 0, 0);  // the newest bar changed: none
  main_stock_->DrawAutoUpdate();
  // The entry is the number of the series, 1, and not the number of bars added, which was 2.
  EXPECT_EQ(first.bars, std::vector<int>{1});
  EXPECT_EQ(second.bars, std::vector<int>{1});

  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  // The limit of ten rounds ends the loop even if each delivery leads to another request.
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  // The new reference series stands at the end of the stock list. Its reference number is 1, so
  // the listeners are told 2.
  auto* reference = static_cast<CStock*>(canvas_->GetStockList()->GetTail());
  ASSERT_EQ(reference->GetReferenceStockNo(), 1);
  reference->SetAutoUpdateStatus(2, 1, 0);
  reference->DrawAutoUpdate();
  EXPECT_EQ(first.bars, (std::vector<int>{1, 2}));

  SetMainChartKind(1);
  main_stock_->SetAutoUpdateStatus(2, 1, 0);
  main_stock_->DrawAutoUpdate();
  // Setting the kind back does not bring the missed notice later, so it was dropped and not held
  // over.
  SetMainChartKind(0);
  EXPECT_EQ(first.bars.size(), 2u) << "not a candle chart";

  canvas_->CheckOut(&first);
  main_stock_->SetAutoUpdateStatus(2, 1, 0);
  main_stock_->DrawAutoUpdate();
  EXPECT_EQ(first.bars.size(), 2u);
  EXPECT_EQ(second.bars, (std::vector<int>{1, 2, 1}));
  canvas_->CheckOut(&second);
}

TEST_F(CanvasDataExportTest, ADestroyedCanvasTellsEachListenerOnceInOrder) {
  auto* other = static_cast<charttests::StrategyTestCanvas*>(frame_->CreateCanvas(1, 0));
  ASSERT_NE(other, nullptr);
  // Both listeners write to the same log, which is how the order of the two calls can be checked.
  std::vector<std::string> log;
  Listener first(&log, "first"), second(&log, "second");
  other->AddUpdateListener(&first);
  other->AddUpdateListener(&second);
  EXPECT_EQ(first.ready, 0);  // no main series
  // Both listeners are still registered at this point, and the canvas must not be used after this
  // call.
  frame_->RemoveCanvas(other, TRUE);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(first.destroyed, 1);
  EXPECT_EQ(second.destroyed, 1);
}


// The item name and tip messages cut their text to the buffer on a character boundary and
// always end it with a zero.
TEST_F(CanvasDataExportTest, TheNameMessagesEndTheBufferWithAZeroAfterAWholeCharacter) {
  // A two-byte character first (GB18030), then four single bytes.
  char* field = canvas_->GetChartPropertyP()->code.name;
  // The field is filled with blanks and the copy leaves out the literal's closing zero, so the
  // name has to be cut at the blanks. The literal is split because the hex escape would otherwise
  // take in the digits after it.
  std::memset(field, ' ', sizeof canvas_->GetChartPropertyP()->code.name);
  std::memcpy(field, "\xCD\xAD" "2701", 6);
  const std::string name = canvas_->GetSymbolName().GetString();
  ASSERT_EQ(name, "\xCD\xAD" "2701");
  std::vector<size_t> boundaries{0};
  for (const char* at = name.c_str(); *at;) {
    // The boundaries follow the system's ANSI code page. Where the first two bytes form one
    // character they are 0, 2, 3, 4, 5 and 6.
    at = ::CharNextExA(CP_ACP, at, 0);
    boundaries.push_back(static_cast<size_t>(at - name.c_str()));
  }
  // Six bytes and the zero need a size of 7, so the sizes run from room for the zero alone to one
  // byte more than needed.
  for (size_t size = 1; size <= name.size() + 2; ++size) {
    SCOPED_TRACE(size);
    std::vector<char> buffer(size, 'x');
    EXPECT_EQ(
        canvas_->SendMessage(WM_CANVAS_GET_NAME, reinterpret_cast<WPARAM>(buffer.data()), static_cast<LPARAM>(size)),
        1);
    EXPECT_EQ(buffer[size - 1], '\0');
    const std::string got(buffer.data());
    // The expected text ends at the last boundary that leaves room for the zero. With a two-byte
    // first character, size 2 gives an empty text and size 3 gives that character.
    size_t expected = 0;
    for (size_t b : boundaries)
      if (b <= size - 1) expected = b;
    EXPECT_EQ(got, name.substr(0, expected));
  }
  char tip[3];
  std::memset(tip, 'x', sizeof tip);
  canvas_->SendMessage(WM_CANVAS_GET_TOOLTIP, reinterpret_cast<WPARAM>(tip), sizeof tip);
  EXPECT_EQ(tip[2], '\0');
}


TEST_F(CanvasDataExportTest, ConnectedListenersAreAskedAboutBeforeTheMainChartGoes) {
  // The prepared answer is no, so a result of 1 shows that the question was not put at all.
  main_.answer = IDNO;
  EXPECT_EQ(canvas_->ConfirmWithListeners(), 1);  // no listener: no question
  EXPECT_TRUE(main_.texts.empty());
  Listener listener;
  canvas_->AddUpdateListener(&listener);
  EXPECT_EQ(canvas_->ConfirmWithListeners(), 0);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_EQ(main_.texts[0], std::string(legacykit::LoadResString(8010).GetString()));
  main_.answer = IDYES;
  EXPECT_EQ(canvas_->ConfirmWithListeners(), 1);
  // Declining the deletion itself asks nothing more.
  main_.answer = IDNO;
  // The earlier texts are removed so that the count below covers this command alone; a second
  // question about the listeners would make it 2.
  main_.texts.clear();
  canvas_->OnCommandCloseArea();
  EXPECT_EQ(main_.texts.size(), 1u);
  canvas_->CheckOut(&listener);
}

}  // namespace canvas_data_export_test
