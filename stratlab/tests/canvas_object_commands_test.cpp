// The canvas commands on its formula objects and on the whole chart, on a loaded canvas with
// the test host and the real engine: removing strategies, the chart and the view's area, the
// Delete key, the colour message, the profit chart, the strategies' answer to a change of
// chart mode and the signal-service reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "script_chart_recorder.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/system.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/tools/tool_object.h"
#include "stratengine/settings.h"

namespace canvas_object_commands_test {

using charttests::LoadedCanvasTest;

// The helpers put formula objects on the price pane of the loaded canvas and read back what a
// command did to them: membership in the main series' list, a count by kind, the notices posted to
// the frame and the resource texts. Questions land in main_.texts. A test sets main_.answer for
// one standing reply or fills main_.answers when successive questions need different ones.
class CanvasObjectCommandsTest : public LoadedCanvasTest {
 protected:
  // A strategy (152) or simulation (153) of the main series in the price pane.
  CSystem* AddSystem(int nKind, int nMode, int nSignalMode = 0, const char* lpszName = "Cross") {
    _FORMULA_BASICINFO formula;
    formula.name = lpszName;
    formula.kind = 5;
    formula.path = CString("C:\\F\\") + lpszName + ".qst";
    SYSTRADE_INFO info;
    info.Name = lpszName;
    info.Setup.Excute = nMode;
    // nSignalMode goes into RunState[1], the field that marks a signal-service strategy. It is
    // independent of nMode in Setup.Excute, which decides whether a removal or a mode switch asks
    // the user first.
    info.RunState[1] = nSignalMode;
    // AddFormulaChart hands back the object it was given, here the new CSystem, so the static cast
    // holds. A null result stays null through the cast, which is why callers can test for it.
    return static_cast<CSystem*>(main_stock_->AddFormulaChart(nKind, new CSystem(nKind, formula), price_pane_,
                                                              &formula, 0, &info, 0, '0'));
  }
  CFormulaChart* AddIndicator() {
    _FORMULA_BASICINFO ma;
    ma.name = "MA";
    ma.kind = 1;
    ma.path = "C:\\F\\MA.qid";
    return main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, 0, nullptr, 0, '0');
  }
  // Find compares pointer values and does not look into the object, so this may be asked about an
  // object that a command has already removed. Calling a method on such an object instead would
  // not be allowed.
  bool Holds(CObject* pObject) { return main_stock_->GetFormulaChartObjectList()->Find(pObject) != nullptr; }
  int Count(int nKind) {
    int n = 0;
    CObList* list = main_stock_->GetFormulaChartObjectList();
    // GetNext returns the object at pos and moves pos on, so the loop ends after the last object
    // and an empty list gives 0. The comparison adds 1 for a match and 0 otherwise.
    for (POSITION pos = list->GetHeadPosition(); pos;)
      n += static_cast<CDrawObject*>(list->GetNext(pos))->GetObjectKind() == nKind;
    return n;
  }
  // Takes the posted frame notices (4534) of a canvas: their wParams.
  std::vector<WPARAM> TakeFrameNotices(CCanvas* pCanvas) {
    // The filter names one message, so other posted messages stay in the queue. Notices of another
    // canvas are taken out too and dropped, so read the canvas you care about first. An empty
    // result means that nothing was posted.
    std::vector<WPARAM> notices;
    MSG msg;
    while (::PeekMessage(&msg, frame_->GetSafeHwnd(), WM_CANVAS_FRAME_NOTIFY, WM_CANVAS_FRAME_NOTIFY, PM_REMOVE))
      if (msg.lParam == reinterpret_cast<LPARAM>(pCanvas)) notices.push_back(msg.wParam);
    return notices;
  }
  bool Asked(const char* lpszPart) const {
    for (const std::string& text : main_.texts)
      if (text.find(lpszPart) != std::string::npos) return true;
    return false;
  }
  std::string Text(UINT nID) { return legacykit::LoadResString(nID).GetString(); }
};

// A formula object whose property sheet answers as told.
class EditedFormula : public charttests::TestFormula {
 public:
  using charttests::TestFormula::TestFormula;
  // A nonzero answer stands for an accepted sheet and 0 for a declined one. The edits count shows
  // that a command reached the sheet even when nothing moved afterwards.
  int answer = 1, edits = 0;
  int EditProperty(CCanvas*) override {
    ++edits;
    return answer;
  }
};

TEST_F(CanvasObjectCommandsTest, APropertyCommandEditsTheSelectedFormulaObjectAndMovesItToTheHead) {
  AddIndicator();
  auto* edited = new EditedFormula(FORMULA_OBJECT_INDICATOR, "RSI", "C:\\F\\RSI.qid");
  _FORMULA_BASICINFO rsi = edited->GetSelectFormula() ? *edited->GetSelectFormula() : _FORMULA_BASICINFO();
  ASSERT_EQ(main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, edited, price_pane_, &rsi, 0, nullptr, 0, '0'),
            edited);
  charttests::StateProbe probe;
  probe.m_nID = 26017;
  canvas_->OnCmdMsg(26017, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_FALSE(probe.enabled) << "no formula object selected";
  canvas_->SetSelectObject(edited);
  // The chart is put at the head first so that a later move of the edited object can be seen.
  // Without this step the object might already be first and both order checks would prove nothing.
  price_pane_->MoveObjectToHead(chart_);
  edited->answer = 0;
  canvas_->SendMessage(WM_COMMAND, 33094);
  EXPECT_EQ(edited->edits, 1);
  EXPECT_EQ(price_pane_->GetFirstObject(), chart_) << "a declined sheet moves nothing";
  edited->answer = 1;
  // Command 26017 opens the same sheet as 33094 above, so the count goes from 1 to 2. This time
  // the sheet is accepted and the object takes the head from the chart.
  canvas_->SendMessage(WM_COMMAND, 26017);
  EXPECT_EQ(edited->edits, 2);
  EXPECT_EQ(price_pane_->GetFirstObject(), edited);
  // The selection is dropped before the formula charts are removed, so the canvas is not left with
  // a selected object that has gone.
  canvas_->SetSelectObject(nullptr);
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasObjectCommandsTest, ARunningStrategyIsRemovedOnlyAfterTheUserAgreesAndStopsItsOrders) {
  // Mode is the strategy's Setup.Excute and sms the list of modes the canvas should have recorded.
  // Mode 0 goes without a question even though the standing answer is No, while mode 2 depends on
  // the answer.
  struct Case {
    int mode, answer;
    bool asked, removed;
    std::vector<int> sms;
  } cases[] = {
      {0, IDNO, false, true, {}},
      {2, IDNO, true, false, {}},
      {2, IDYES, true, true, {2}},
  };
  for (const Case& c : cases) {
    // The trace number joins mode and answer: with IDNO 7 and IDYES 6 the three rounds show as 7,
    // 27 and 26.
    SCOPED_TRACE(c.mode * 10 + c.answer);
    CSystem* strategy = AddSystem(FORMULA_OBJECT_STRATEGY, c.mode);
    ASSERT_NE(strategy, nullptr);
    canvas_->RegisterTradeAmount("AB1234", 10);
    main_.texts.clear();
    main_.answer = c.answer;
    canvas_->smsModes.clear();
    canvas_->SetSelectObject(strategy);
    canvas_->SendMessage(WM_COMMAND, 26030);
    // This has to be a fatal check, because the next line reads texts[0], which does not exist
    // when no question was asked.
    ASSERT_EQ(main_.texts.size(), c.asked ? 1u : 0u);
    if (c.asked) EXPECT_NE(main_.texts[0].find("自动下单"), std::string::npos);
    EXPECT_EQ(!Holds(strategy), c.removed);
    EXPECT_EQ(canvas_->smsModes, c.sms);
    // Both sides are conditions: the amount is 0 exactly when one SMS mode was recorded. For {0,
    // IDNO} the strategy goes but the 10 stays, so false equals false; for {2, IDYES} both are
    // true.
    EXPECT_EQ(CSysTradeMain::GetMaxTradeAmount("AB1234") == 0, c.sms.size() == 1) << "the traded amounts go";
    canvas_->SetSelectObject(nullptr);
    // The amounts are read through a static call and outlive the strategy. In the first two rounds
    // the 10 is still registered and would carry over into the next round.
    canvas_->DeleteTradeAmount();
    main_stock_->RemoveAllFormulaCharts();
  }
}

TEST_F(CanvasObjectCommandsTest, RemovingTheChartAsksWhenItHoldsDataAndLetsTheFrameRemoveTheCanvas) {
  // An empty canvas goes without a question.
  auto* empty = static_cast<charttests::StrategyTestCanvas*>(frame_->CreateCanvas(1, 0));
  ASSERT_NE(empty, nullptr);
  main_.texts.clear();
  empty->OnCommandRemoveChart();
  EXPECT_TRUE(main_.texts.empty());
  // Removing the chart posts a notice with wParam 0, while closing the area further down posts 1.
  // The notice is posted, not sent, so the canvas is still there when the command returns.
  EXPECT_EQ(TakeFrameNotices(empty), std::vector<WPARAM>{0});

  // Host bit 0x400 keeps the chart: both commands do nothing and are disabled.
  canvas_->SetLimitAbility(0x400);
  for (UINT command : {8074u, 26005u}) {
    charttests::StateProbe probe;
    probe.m_nID = command;
    canvas_->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_FALSE(probe.enabled) << command;
    canvas_->SendMessage(WM_COMMAND, command);
  }
  EXPECT_TRUE(main_.texts.empty());
  EXPECT_TRUE(TakeFrameNotices(canvas_).empty());
  canvas_->SetLimitAbility(0);

  // A chart with data asks 36000; No keeps it.
  main_.answer = IDNO;
  canvas_->SendMessage(WM_COMMAND, 26005);
  ASSERT_EQ(main_.texts.size(), 1u);
  // A find result of 0 means that the question begins with the first 12 bytes of the string. The
  // rest of the text is left unchecked.
  EXPECT_EQ(main_.texts[0].find(Text(36000).substr(0, 12)), 0u);
  EXPECT_TRUE(TakeFrameNotices(canvas_).empty());

  // Closing the area with a listener connected asks both questions and removes the area.
  charttests::ScriptChartRecorder listener;
  canvas_->AddUpdateListener(&listener);
  main_.texts.clear();
  // The two replies are used in order: Yes to the question about the chart, No to the one about
  // the listeners. A single No is enough to keep the area, so no notice may follow.
  main_.answers = {IDYES, IDNO};
  canvas_->OnCommandCloseArea();
  EXPECT_EQ(main_.texts.size(), 2u);
  EXPECT_TRUE(TakeFrameNotices(canvas_).empty()) << "the listeners' question declined";
  main_.texts.clear();
  main_.answer = IDYES;
  canvas_->OnCommandCloseArea();
  ASSERT_EQ(main_.texts.size(), 2u);
  EXPECT_EQ(main_.texts[1], Text(8010));
  EXPECT_EQ(TakeFrameNotices(canvas_), std::vector<WPARAM>{1});
  // The listener is a local object and the canvas lives on until TearDown, so it must be
  // disconnected before this scope ends.
  canvas_->RemoveUpdateListener(&listener);
}

TEST_F(CanvasObjectCommandsTest, TheDeleteKeyDeletesBySelectionWeight) {
  CFormulaChart* indicator = AddIndicator();
  ASSERT_NE(indicator, nullptr);
  CDrawObject* tool = main_stock_->CreateAndAddObject(TOOL_KIND_TREND_LINE, price_pane_, chart_, 0);
  ASSERT_NE(tool, nullptr);
  main_stock_->AddObject(tool);  // the series owns it from here
  ASSERT_NE(main_stock_->GetToolList()->Find(tool), nullptr);
  // No stays the standing answer for the whole test. If deleting the indicator or the tool asked
  // as well, it would be declined and the object would still be found in its list.
  main_.answer = IDNO;

  // The price chart (100) asks about the whole chart and stays on No.
  canvas_->SetSelectObject(chart_);
  canvas_->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(main_.texts.size(), 1u);
  EXPECT_EQ(main_stock_->GetPriceChart(), chart_);
  // A formula object (150) goes as 26015 takes it.
  canvas_->SetSelectObject(indicator);
  canvas_->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_FALSE(Holds(indicator));
  // A drawing tool (500) goes as 26009 takes it.
  canvas_->SetSelectObject(tool);
  canvas_->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(main_stock_->GetToolList()->Find(tool), nullptr);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(main_.texts.size(), 1u) << "only the chart asked";
}

TEST_F(CanvasObjectCommandsTest, TheColourMessageColoursTheSelectionOrTheBackground) {
  CDrawObject* tool = main_stock_->CreateAndAddObject(TOOL_KIND_PITCHFORK, price_pane_, chart_, 0);
  ASSERT_NE(tool, nullptr);
  main_stock_->AddObject(tool);  // the series owns it from here
  const COLORREF red = RGB(201, 3, 7);

  canvas_->SetSelectObject(chart_);
  // The message answers 1 when it changed a colour and 0 when there was nothing to change. The
  // tool shows both, as the same red is sent to it twice.
  EXPECT_EQ(canvas_->SendMessage(1548, 0, static_cast<LPARAM>(red)), 1);
  canvas_->SetSelectObject(tool);
  EXPECT_EQ(canvas_->SendMessage(1548, 0, static_cast<LPARAM>(red)), 1);
  EXPECT_EQ(canvas_->SendMessage(1548, 0, static_cast<LPARAM>(red)), 0) << "the tool has the colour already";
  canvas_->SetSelectObject(nullptr);

  // The present background changes nothing and draws nothing.
  CANVAS_PROPERTY& property = *canvas_->GetCanvasPropertyP();
  // UpdateWindow paints at once if something is invalid. Doing so before the count is taken clears
  // older paint requests, so a rise after the next message can come only from that message.
  canvas_->UpdateWindow();
  const int paints = canvas_->drawAll;
  EXPECT_EQ(canvas_->SendMessage(1548, 0, static_cast<LPARAM>(canvas_->GetBackGroundColor())), 0);
  canvas_->UpdateWindow();
  EXPECT_EQ(canvas_->drawAll, paints);

  // Another colour goes to the plain background, or to the strategy's while one is applied.
  const int32_t system = property.background.BackGroundColorSystem;
  EXPECT_EQ(canvas_->SendMessage(1548, 0, static_cast<LPARAM>(RGB(1, 2, 3))), 1);
  EXPECT_EQ(int32_t{property.background.BackGroundColor}, static_cast<int32_t>(RGB(1, 2, 3)));
  EXPECT_EQ(int32_t{property.background.BackGroundColorSystem}, system);
  canvas_->UpdateWindow();
  EXPECT_GT(canvas_->drawAll, paints);
  ASSERT_NE(AddSystem(FORMULA_OBJECT_STRATEGY, 0), nullptr);
  EXPECT_EQ(canvas_->SendMessage(1548, 0, static_cast<LPARAM>(RGB(4, 5, 6))), 1);
  EXPECT_EQ(int32_t{property.background.BackGroundColorSystem}, static_cast<int32_t>(RGB(4, 5, 6)));
  EXPECT_EQ(int32_t{property.background.BackGroundColor}, static_cast<int32_t>(RGB(1, 2, 3)));
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasObjectCommandsTest, TheProfitChartIsMadeOnceInANewTopPaneAndRemovedAgain) {
  canvas_->ShowProfitChart(1);  // no simulation: nothing
  CSystem* simulation = AddSystem(FORMULA_OBJECT_SIMULATION, 0);
  ASSERT_NE(simulation, nullptr);
  // The panes are counted after the simulation is added, so the difference of one belongs to the
  // profit chart alone. Repeating ShowProfitChart(1) must keep both the pane count and the chart
  // pointer.
  const int panes = canvas_->GetSubCanvasCount();
  canvas_->ShowProfitChart(1);
  CFormulaChart* profit = simulation->GetProfitChart();
  ASSERT_NE(dynamic_cast<CProfitChart*>(profit), nullptr);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes + 1);
  ASSERT_NE(profit->GetSubCanvas(), nullptr);
  EXPECT_NE(profit->GetSubCanvas(), price_pane_) << "a pane of its own";
  canvas_->ShowProfitChart(1);
  EXPECT_EQ(simulation->GetProfitChart(), profit);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes + 1);
  canvas_->ShowProfitChart(0);
  EXPECT_EQ(simulation->GetProfitChart(), nullptr);
  EXPECT_TRUE(Holds(simulation));
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasObjectCommandsTest, ASwitchToRealTimeAsksForEachSimulationAndStopsAtCancel) {
  CSystem* first = AddSystem(FORMULA_OBJECT_SIMULATION, 0, 0, "One");
  CSystem* second = AddSystem(FORMULA_OBJECT_SIMULATION, 0, 0, "Two");
  ASSERT_TRUE(first && second);
  // The first simulation is confirmed and removed, the second cancelled, so the switch answers 0
  // with one simulation left. Removals already made are not undone. Both pointers are left alone
  // from here on, as the objects may be gone.
  main_.answers = {IDOK, IDCANCEL};
  EXPECT_EQ(canvas_->SetSystemTradeState(), 0);
  EXPECT_EQ(main_.texts.size(), 2u);
  EXPECT_EQ(main_.texts[0], Text(62446));
  EXPECT_EQ(Count(FORMULA_OBJECT_SIMULATION), 1) << "the first stays removed";
  main_.answer = IDOK;
  EXPECT_EQ(canvas_->SetSystemTradeState(), 1);
  EXPECT_EQ(Count(FORMULA_OBJECT_SIMULATION), 0);
}

TEST_F(CanvasObjectCommandsTest, ThePriceChartAsksTheStrategiesBeforeItsChartModeChanges) {
  CSystem* simulation = AddSystem(FORMULA_OBJECT_SIMULATION, 0);
  ASSERT_NE(simulation, nullptr);
  auto* chart = dynamic_cast<CBasicChart*>(chart_);
  ASSERT_NE(chart, nullptr);
  CHART_PROPERTY next = main_stock_->GetChartProperty();
  // This picks a type that differs from the present one: 1 becomes 0 and anything else becomes 1.
  // With an unchanged type there would be no change of mode to ask about.
  next.request.charttype = next.request.charttype == 1 ? 0 : 1;
  main_.answer = IDCANCEL;
  EXPECT_EQ(chart->ApplyChartProperty(next, nullptr), 0) << "the old record stays";
  EXPECT_TRUE(Holds(simulation));
  main_.answer = IDOK;
  CHART_PROPERTY applied{};
  EXPECT_EQ(chart->ApplyChartProperty(next, &applied), 2) << "asked for anew";
  EXPECT_EQ(applied.request.charttype, next.request.charttype);
  EXPECT_FALSE(Holds(simulation));
}

TEST_F(CanvasObjectCommandsTest, AnOrderingStrategyBecomesASimulationOnlyWhenTheUserAgrees) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    CSystem* strategy = AddSystem(FORMULA_OBJECT_STRATEGY, mode);
    main_.texts.clear();
    main_.answer = IDNO;
    EXPECT_EQ(canvas_->SetSystemTradeState(), 0);
    ASSERT_EQ(main_.texts.size(), 1u);
    EXPECT_EQ(main_.texts[0], Text(61044));
    EXPECT_EQ(strategy->GetObjectKind(), FORMULA_OBJECT_STRATEGY);
    canvas_->smsModes.clear();
    main_.answer = IDYES;
    // The strategy is converted in place: the same pointer now reports the simulation kind and its
    // Excute is 0. The recorded SMS mode 2 is the one that removing a running strategy gives as
    // well.
    EXPECT_EQ(canvas_->SetSystemTradeState(), 1);
    EXPECT_EQ(strategy->GetObjectKind(), FORMULA_OBJECT_SIMULATION);
    EXPECT_EQ(strategy->GetSysTradeInfo()->Setup.Excute, 0);
    EXPECT_EQ(canvas_->smsModes, std::vector<int>{2});
    main_stock_->RemoveAllFormulaCharts();
  }
}

TEST_F(CanvasObjectCommandsTest, ASwitchRemovesOnlyTheSignalServiceStrategyAndKeepsTheSelection) {
  CFormulaChart* indicator = AddIndicator();
  CSystem* signal = AddSystem(FORMULA_OBJECT_STRATEGY, 0, 1);
  ASSERT_TRUE(indicator && signal);
  // The indicator is selected while a different object has to go. A removal that worked on the
  // selection would take the wrong object or lose the selection, and the checks below would notice
  // either.
  canvas_->SetSelectObject(indicator);
  main_.texts.clear();
  EXPECT_EQ(canvas_->SetSystemTradeState(), 1);
  EXPECT_TRUE(main_.texts.empty());
  EXPECT_FALSE(Holds(signal));
  EXPECT_TRUE(Holds(indicator)) << "the indicator the user had selected stays";
  EXPECT_EQ(canvas_->GetSelectObject(), indicator) << "and stays selected";

  // A test strategy without the signal service stays as a simulation.
  CSystem* plain = AddSystem(FORMULA_OBJECT_STRATEGY, 0);
  canvas_->SetSelectObject(indicator);
  EXPECT_EQ(canvas_->SetSystemTradeState(), 1);
  EXPECT_TRUE(Holds(plain));
  EXPECT_EQ(plain->GetObjectKind(), FORMULA_OBJECT_SIMULATION);
  EXPECT_TRUE(Holds(indicator));
  canvas_->SetSelectObject(nullptr);
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasObjectCommandsTest, TheSignalServiceResetKeepsModesZeroAndThreeAndClearsTheOthers) {
  EXPECT_EQ(canvas_->ResetSignalService(), nullptr) << "no strategy";
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    CSystem* strategy = AddSystem(FORMULA_OBJECT_STRATEGY, 0, mode);
    SYSTRADE_INFO* answer = canvas_->ResetSignalService();
    if (mode == 0 || mode == 3) {
      // The pointers are compared, so the answer must be the strategy's own record and not a copy.
      // For modes 1 and 2 the strategy is gone, so that branch counts objects and leaves its
      // pointer alone.
      EXPECT_EQ(answer, strategy->GetSysTradeInfo());
      EXPECT_EQ(answer->RunState[1], mode);
      EXPECT_TRUE(Holds(strategy));
    } else {
      EXPECT_EQ(answer, nullptr);
      EXPECT_EQ(Count(FORMULA_OBJECT_STRATEGY), 0) << "the signal-service strategies go";
    }
    main_stock_->RemoveAllFormulaCharts();
  }
}

}  // namespace canvas_object_commands_test
