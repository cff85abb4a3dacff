// The optimiser's progress window on a running optimisation of a loaded canvas, driven by its
// buttons: pause and resume, cancel and save with their question box, a full grid of one
// input that has no pause point, a window made again during a run, and the frame alone. Its
// pictures, running and paused, go to screenshots/stratlab/graphs/optimisation-progress.
#include <gtest/gtest.h>

#include "canvas_optimization_fixture.h"
#include "modal_script.h"
#include "platform/testing/capture.h"
#include "widgetlegacy/common.h"

namespace canvas_optimization_test {

// Text, Enabled and Press use Form() without a null check, so they are valid only while the
// progress window is up. The end of a run takes the window away, so a case reads the controls
// before it waits for the end.
class OptimisationProgressWindowTest : public OptimiserRunTest {
 protected:
  CSimOptCalcProgStatusDlg* Form() {
    CSimOptCalcProgStatusWnd* window = canvas_->GetOptimizeProgressWnd();
    return window ? window->GetProgressDialog() : nullptr;
  }
  std::string Text(int nId) {
    CString text;
    Form()->GetDlgItemText(nId, text);
    return text.GetString();
  }
  bool Enabled(int nId) { return Form()->GetDlgItem(nId)->IsWindowEnabled() != FALSE; }
  void Press(int nId) { charttests::ModalScript::Press(*Form(), nId); }
  OptRunContext* Context() { return canvas_->GetOptimizeWorker()->GetRunContext(); }
  // Takes the progress lock, because the run updates these counters while the test reads them.
  int Done() {
    CSingleLock lock(&Context()->progressLock, TRUE);
    return canvas_->GetOptimizeProgress()->c2;
  }
  // The labels as the cases meet them: 0 on the pause button while paused, 1 while running, 2 on
  // the cancel button after a confirmed cancel, 3 on the save button after a save.
  static std::string Field(int n) { return CSimOptCalcProgStatusDlg::ButtonText(n).GetString(); }
  // The question box: its text and whether it stands centred on the form, then the answer.
  struct Question {
    std::string text;
    bool centred = false;
  };
  // The returned handler keeps raw pointers to the list and the form, so both have to outlive the
  // script that runs it.
  static std::function<void(CDialog&)> Answer(std::vector<Question>* pSeen, CWnd* pForm, int nButton) {
    return [pSeen, pForm, nButton](CDialog& dialog) {
      Question seen;
      CString text;
      dialog.GetDlgItemText(10591, text);
      seen.text = text.GetString();
      CRect box, form;
      dialog.GetWindowRect(&box);
      pForm->GetWindowRect(&form);
      // Compared to the pixel, with the halves cut to whole numbers. A form at 10 that is 285 wide
      // and a box 200 wide give 10 + 85 / 2 = 52.
      seen.centred = box.left == form.left + (form.Width() - box.Width()) / 2 &&
                     box.top == form.top + (form.Height() - box.Height()) / 2;
      // Recorded before the button is pressed, since the press ends the dialog.
      pSeen->push_back(seen);
      charttests::ModalScript::Press(dialog, nButton);
    };
  }
  void Picture(const char* lpszName) {
    CSimOptCalcProgStatusWnd* window = canvas_->GetOptimizeProgressWnd();
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "graphs" / "optimisation-progress";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / lpszName).string()));
  }
};

TEST_F(OptimisationProgressWindowTest, PauseAndResumeSwitchTheButtonsAndTheFormShowsTheRun) {
  // 400 by 400 values make 160000 combinations, long enough for the run to be still going while
  // the buttons are tried.
  ASSERT_EQ(Start(Strategy("Cross", {{"Fast", 1, 1, 400, 1}, {"Slow", 1, 10, 409, 1}}, kCross)), 1);
  CSimOptCalcProgStatusWnd* window = canvas_->GetOptimizeProgressWnd();
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(window->GetStyle() & WS_SYSMENU, 0u) << "no close box";
  EXPECT_NE(window->GetStyle() & WS_CAPTION, 0u);
  // The counter and the form do not change in the same instant, so the wait asks for both: one
  // full sweep done and a result shown.
  ASSERT_TRUE(PumpUntil([&] { return Done() >= 400 && !Text(IDC_OPT_LAST_RESULT).empty(); }));
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(1));
  EXPECT_FALSE(Enabled(IDC_OPT_SAVE));
  EXPECT_EQ(Text(IDC_OPT_STRATEGY), "Cross");
  EXPECT_FALSE(Text(IDC_OPT_PARAMETERS).empty());
  EXPECT_FALSE(Text(IDC_OPT_MAXIMUM).empty());
  EXPECT_FALSE(Text(IDC_OPT_MINIMUM).empty());
  EXPECT_NE(Text(IDC_OPT_PROGRESS_TEXT).find("/160000"), std::string::npos) << Text(IDC_OPT_PROGRESS_TEXT);
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption.Find(widgetlegacy::LoadKitString(60992) + " : "), 0) << caption.GetString();
  Picture("running.png");

  Press(IDC_OPT_PAUSE);
  // State 1 is a paused run and 0 a running one. The button switches the state at once, while the
  // run itself goes on to the end of its sweep.
  EXPECT_EQ(Context()->state.load(), 1);
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(0));
  EXPECT_TRUE(Enabled(IDC_OPT_SAVE));
  // Held at the end of the sweep under way.
  ASSERT_TRUE(PumpUntil([&] { return Done() % 400 == 0; }));
  // The count while held; exceeding it later proves that the second press let the run continue.
  const int held = Done();
  Picture("paused.png");
  Press(IDC_OPT_PAUSE);
  EXPECT_EQ(Context()->state.load(), 0);
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(1));
  EXPECT_FALSE(Enabled(IDC_OPT_SAVE));
  ASSERT_TRUE(PumpUntil([&] { return Done() > held; })) << "runs on";
  // Stops the run by request, as working through all 160000 combinations would take too long.
  canvas_->StopOptimization();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), nullptr) << "the end of the run takes the window";
}

TEST_F(OptimisationProgressWindowTest, CancelAsksFirstAndDecliningRunsOn) {
  // An endless strategy cannot finish while the question box is open, so whatever happens to the
  // run comes from the buttons.
  ASSERT_EQ(Start(EndlessStrategy("Endless")), 1);
  ASSERT_TRUE(WaitForFirstResult());
  std::vector<Question> seen;
  {
    // Paused before: declining still resumes.
    Press(IDC_OPT_PAUSE);
    // The script has to be in place before the press: the box is modal, and Press returns once it
    // has been answered. This IDCANCEL declines the question, while the one below is the form's
    // own button that asks it.
    charttests::ModalScript script(Answer(&seen, Form(), IDCANCEL));
    Press(IDCANCEL);
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, widgetlegacy::LoadKitString(60942).GetString());
  EXPECT_TRUE(seen[0].centred);
  // The run was paused when the question came, so state 0 shows that declining resumes it rather
  // than restoring the pause.
  EXPECT_EQ(Context()->state.load(), 0);
  EXPECT_EQ(canvas_->GetOptimizePause(), 0) << "the run may end again";
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(1));
  EXPECT_FALSE(Enabled(IDC_OPT_SAVE));
  EXPECT_TRUE(canvas_->HasSimOptCalc());

  {
    charttests::ModalScript script(Answer(&seen, Form(), IDOK));
    Press(IDCANCEL);
  }
  ASSERT_EQ(seen.size(), 2u);
  // A confirmed cancel only requests the stop. The window stays until the run has ended, so its
  // label can still be read here but not after WaitForEnd.
  EXPECT_EQ(Text(IDCANCEL), Field(2));
  EXPECT_EQ(canvas_->GetOptimizeWorker()->IsStopRequested(), 1);
  EXPECT_EQ(Context()->state.load(), 0);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), nullptr);
}

TEST_F(OptimisationProgressWindowTest, SavingWithTheFormNameCancelledResumes) {
  ASSERT_EQ(Start(EndlessStrategy("Endless")), 1);
  ASSERT_TRUE(WaitForFirstResult());
  std::vector<Question> seen;
  canvas_->dataFileAnswer.clear();  // the form-name dialog is cancelled
  // The save button is disabled during a run, so it has to be paused first.
  Press(IDC_OPT_PAUSE);
  {
    // The question is accepted, so the cancelled name dialog is what drops the save. No stop is
    // requested, no save stays pending and the run goes on.
    charttests::ModalScript script(Answer(&seen, Form(), IDOK));
    Press(IDC_OPT_SAVE);
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, widgetlegacy::LoadKitString(60959).GetString());
  EXPECT_TRUE(seen[0].centred);
  EXPECT_EQ(Context()->state.load(), 0);
  EXPECT_EQ(canvas_->GetOptimizePause(), 0);
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(1));
  EXPECT_FALSE(Enabled(IDC_OPT_SAVE));
  EXPECT_EQ(canvas_->GetOptimizeWorker()->IsStopRequested(), 0);
  EXPECT_EQ(canvas_->GetOptimizeSavePending(), 0);
}

// The saved state's result file is parked once the run has written the rows it gathered.
TEST_F(OptimisationProgressWindowTest, ASavedStateParksTheResultFileTheRunWrote) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("progress-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  _FORMULA_BASICINFO* formula = Strategy("Cross", {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}}, kCross);
  // Method 1 varies one input at a time and the value 3 is the number of rounds. The first sweep
  // therefore covers the five values of Fast, not the 35 combinations of a grid.
  CFormulaManager::GetOptimizeKind(formula)->method = 1;
  CFormulaManager::GetOptimizeKind(formula)->value = 3;
  ASSERT_EQ(Start(formula), 1);
  Press(IDC_OPT_PAUSE);  // held after the first sweep
  ASSERT_TRUE(WaitForHeld());
  EXPECT_EQ(Done(), 5);
  // The answer for the form-name dialog, set before the save button brings it up.
  canvas_->dataFileAnswer = (folder / "Saved.ssd").string();
  std::vector<Question> seen;
  {
    charttests::ModalScript script(Answer(&seen, Form(), IDOK));
    Press(IDC_OPT_SAVE);
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(fs::exists(folder / "Saved.ssd"));
  EXPECT_EQ(Text(IDC_OPT_SAVE), Field(3));
  EXPECT_EQ(canvas_->GetOptimizeWorker()->IsStopRequested(), 1);
  // The save requests a stop, and the rows reach the file as the run ends, so the parked file is
  // compared after this wait.
  ASSERT_TRUE(WaitForEnd());
  // The parked file is found by the name of the saved state without folder or extension: Saved.ssd
  // gives Saved.
  const std::string parked = platform::ResolvePath(CSimOptFileMan::GetParkingTablePath("Saved"));
  std::ifstream in(parked, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, FileBytes());
  EXPECT_EQ(FileRows().size(), 5u) << "the first sweep's rows, written when the strategy stopped";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  // Removes the whole folder that holds the parked file. With the error code, a failed removal
  // does not throw.
  fs::remove_all(fs::path(parked).parent_path(), ignored);
}

// A full grid of one optimised input has no pause point: the pause holds the run only in the
// next strategy, after its first sweep.
TEST_F(OptimisationProgressWindowTest, AGridOfOneInputPausesOnlyInALaterStrategy) {
  CPtrArray list;
  // Slow has flag 0 and is not optimised, so One has 60 combinations in a single sweep, while Two
  // has 3 * 10 = 30 in sweeps of ten.
  list.Add(Strategy("One", {{"Fast", 1, 1, 60, 1}, {"Slow", 0, 20, 20, 0}}, kCross));
  list.Add(Strategy("Two", {{"Fast", 1, 1, 3, 1}, {"Slow", 1, 10, 19, 1}}, kCross));
  ASSERT_EQ(canvas_->StartOptimization(&list), 1);
  Press(IDC_OPT_PAUSE);
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(0));
  // All 60 of One plus the first sweep of Two, the ten Slow values at the first Fast value.
  ASSERT_TRUE(PumpUntil([&] { return canvas_->GetOptimizeWorker()->GetDoneCount() == 60 + 10; }));
  {
    CSingleLock lock(&Context()->progressLock, TRUE);
    EXPECT_EQ(std::string(canvas_->GetOptimizeProgress()->s2), "Two") << "the first strategy ran whole";
  }
  Press(IDC_OPT_PAUSE);
  EXPECT_EQ(Context()->state.load(), 0);
  ASSERT_TRUE(WaitForEnd());
  // 3 * 10 = 30 are the rows of Two alone; the 60 of One are not among them.
  EXPECT_EQ(FileRows().size(), 30u);
}

// A window made again during a run of one input at a time shows the round over the rounds and
// the paused run's buttons.
TEST_F(OptimisationProgressWindowTest, AWindowMadeAgainShowsTheRoundOverTheRounds) {
  _FORMULA_BASICINFO* formula = Strategy("Cross", {{"Fast", 1, 1, 5, 1}, {"Slow", 1, 10, 22, 2}}, kCross);
  CFormulaManager::GetOptimizeKind(formula)->method = 1;
  CFormulaManager::GetOptimizeKind(formula)->value = 3;
  ASSERT_EQ(Start(formula), 1);
  Press(IDC_OPT_PAUSE);
  // Held before the window is closed, so the progress cannot move on between closing, reopening
  // and reading the texts.
  ASSERT_TRUE(WaitForHeld());
  EXPECT_EQ(Done(), 5);
  // Closes the window but not the run, so the new form has to take its texts and buttons from the
  // state of the held run.
  canvas_->CloseOptimizeProgress();
  EXPECT_EQ(canvas_->GetOptimizeProgressWnd(), nullptr);
  ASSERT_EQ(canvas_->ShowOptimizeProgress(), 1);
  ASSERT_NE(Form(), nullptr);
  // The first of three rounds; a run of one input at a time counts rounds here, where a grid
  // counts combinations.
  EXPECT_EQ(Text(IDC_OPT_PROGRESS_TEXT), "1/3");
  EXPECT_EQ(Text(IDC_OPT_STRATEGY), "Cross");
  EXPECT_EQ(Text(IDC_OPT_PAUSE), Field(0)) << "still paused";
  EXPECT_TRUE(Enabled(IDC_OPT_SAVE));
  // Resumed, because a held run would not reach its end.
  Press(IDC_OPT_PAUSE);
  ASSERT_TRUE(WaitForEnd());
}

TEST_F(OptimisationProgressWindowTest, WithoutARunTheCancelButtonClosesTheWindow) {
  CSimOptCalcProgStatusWnd* slot = new CSimOptCalcProgStatusWnd;
  // The window is given the address of slot and sets it to null when it goes. The variable
  // therefore has to live as long as the window, and form is not to be used after the cancel
  // press.
  ASSERT_EQ(slot->CreateProgressWnd(&slot, CRect(10, 10, 295, 210), canvas_->GetViewWndPointer(), canvas_), 1);
  CSimOptCalcProgStatusDlg* form = slot->GetProgressDialog();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(slot->GetStyle() & WS_SYSMENU, 0u);
  EXPECT_FALSE(form->GetDlgItem(IDC_OPT_SAVE)->IsWindowEnabled());
  form->OnPauseResume();  // nothing without a run
  CString text;
  form->GetDlgItemText(IDC_OPT_PAUSE, text);
  EXPECT_EQ(std::string(text), "暂停");
  charttests::ModalScript::Press(*form, IDCANCEL);
  EXPECT_EQ(slot, nullptr) << "the window went and cleared its slot";
}

}  // namespace canvas_optimization_test
