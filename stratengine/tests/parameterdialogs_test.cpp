// The signal optimisation dialog and the profit chart settings, run modally: values shown
// without trailing zeros, refused steps and ranges, the bound edits' filter and checks in
// the code's notation, and the defaults file written only in mode 0; pictures go to
// screenshots/stratengine.
#include <fstream>

#include "engine_fixture.h"
#include "formulaui/manager.h"
#include "platform/testing/capture.h"

namespace enginetest {
namespace {

// The text is copied into a std::string, so comparisons with literals go by content and the result
// outlives the local CString.
std::string Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text.GetString();
}

// The id must name a control that exists in the dialog: the pointer is used unchecked, here and in
// the helpers around it.
bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Reads the control's own style bit. IsWindowVisible would also depend on the parent, so a hidden
// dialog would make its controls look hidden.
bool Visible(CWnd& dialog, int id) { return (dialog.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

// As a mouse click does: an automatic box or radio button changes, then the dialog is told.
void Click(CWnd& dialog, int id) { dialog.GetDlgItem(id)->SendMessage(BM_CLICK); }

// Gives the tests a working folder of their own. The dialogs get frame_ as parent, and the
// messages they raise are read back from frame_->texts.
class ParameterDialogs : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::current_path(folder_);  // the defaults file is the test's own
  }
  void TearDown() override {
    // Windows does not delete a folder that is some process's current directory, so the folder is
    // left before the base class tears down.
    fs::current_path(start_);
    EngineTest::TearDown();
  }
  // Runs the script while the dialog is modal and returns the answer that ended it. A script may
  // return with the dialog still open, as the refused rows do; those callers leave the answer
  // unread.
  INT_PTR Run(CDialog& dialog, const std::function<void(CDialog&)>& script) {
    return RunModal(dialog, [&](CWnd& modal) { script(static_cast<CDialog&>(modal)); });
  }
  // Expected messages come from the string resources, so a reworded text does not break the tests,
  // while a wrong id still does.
  std::string Message(UINT id) { return legacykit::LoadResString(id).GetString(); }
};

// ---- Signal optimisation ---------------------------------------------------------------------

using stratengine::CSignalOptimizeDlg;

TEST_F(ParameterDialogs, NumbersLoseTrailingZerosOnly) {
  const struct {
    double value;
    // 5.0 must lose its decimal point along with the zeros, while the zeros of 100 stand before
    // the point and must stay. A plain 0 must not become empty.
    const char* text;
  } rows[] = {{5.0, "5"}, {0.25, "0.25"}, {100.0, "100"}, {10.5, "10.5"}, {-0.125, "-0.125"}, {0, "0"}};
  for (const auto& row : rows) EXPECT_EQ(CSignalOptimizeDlg::NumberText(row.value), row.text) << row.value;
}

TEST_F(ParameterDialogs, OptimisationRangeIsCheckedBeforeItIsStored) {
  // In order: name, use flag, value, start, end and step.
  OptimizeInput entry{"period", 1, 5.0, 1.0, 20.0, 0.25};
  // The focus column names the edit that must hold the focus after a refusal; the accepted row
  // leaves it at 0, unread.
  const struct {
    const char* rule;
    const char *minimum, *maximum, *step;
    UINT message;  // 0: accepted
    int focus;
  } rows[] = {
      {"a step of 0 is refused", "1", "20", "0", 62456, CSignalOptimizeDlg::kStep},
      {"a negative step is refused", "1", "20", "-1", 62456, CSignalOptimizeDlg::kStep},
      {"a minimum above the maximum is refused", "21", "20", "1", 62457, CSignalOptimizeDlg::kMinimum},
      {"a minimum equal to the maximum is accepted", "7", "7", "0.5", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    // Drops the message of the row before, so that the count of one below holds for this row
    // alone.
    frame_->texts.clear();
    // The dialog writes through the pointer it is given. A fresh copy per row keeps entry
    // unchanged as the reference for the nothing-stored checks.
    OptimizeInput target = entry;
    CSignalOptimizeDlg dialog(frame_);
    dialog.SetOptimizeInfo(&target);
    const INT_PTR answer = Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(Text(d, CSignalOptimizeDlg::kBase), "5");
      EXPECT_EQ(Text(d, CSignalOptimizeDlg::kStep), "0.25");
      EXPECT_EQ(Text(d, CSignalOptimizeDlg::kMaximum), "20");
      EXPECT_EQ(Text(d, CSignalOptimizeDlg::kValueLabel), Message(60938));
      EXPECT_FALSE(Visible(d, CSignalOptimizeDlg::kValue));
      d.SetDlgItemText(CSignalOptimizeDlg::kMinimum, row.minimum);
      d.SetDlgItemText(CSignalOptimizeDlg::kMaximum, row.maximum);
      d.SetDlgItemText(CSignalOptimizeDlg::kStep, row.step);
      // SendMessage returns after the dialog has handled OK, so the message, the focus and the
      // modal state can be checked on the next lines.
      d.SendMessage(WM_COMMAND, IDOK);
      if (row.message == 0) return;
      // A refused OK must leave the modal loop running, so the user can correct the entry.
      EXPECT_TRUE(d.ContinueModal());
      // ASSERT leaves just the lambda, not the test. It is here to guard the access to texts[0].
      ASSERT_EQ(frame_->texts.size(), 1u);
      EXPECT_EQ(frame_->texts[0], Message(row.message));
      EXPECT_EQ(::GetFocus(), d.GetDlgItem(row.focus)->GetSafeHwnd());
      EXPECT_EQ(target.start, entry.start);  // nothing stored yet
      EXPECT_EQ(target.step, entry.step);
    });
    if (row.message != 0) continue;
    EXPECT_EQ(answer, IDOK);
    // These literals belong to the single accepted row, 7 to 7 with step 0.5. A second accepted
    // row would need expected values in the table.
    EXPECT_EQ(target.start, 7.0);
    EXPECT_EQ(target.end, 7.0);
    EXPECT_EQ(target.step, 0.5);
    EXPECT_EQ(target.use, 1);
  }
}

TEST_F(ParameterDialogs, OptimisationSwitchedOffKeepsTheValueAndAPlainInputIsAValue) {
  OptimizeInput entry{"length", 1, 0.25, 1.0, 2.0, 0.5};
  {
    CSignalOptimizeDlg dialog(frame_);
    dialog.SetOptimizeInfo(&entry);
    EXPECT_EQ(Run(dialog, [&](CDialog& d) {
                // The entry starts with use 1, so one click switches optimisation off: the label
                // changes, the single value edit appears and the minimum edit goes.
                Click(d, CSignalOptimizeDlg::kOptimize);
                EXPECT_EQ(Text(d, CSignalOptimizeDlg::kValueLabel), Message(60941));
                EXPECT_TRUE(Visible(d, CSignalOptimizeDlg::kValue));
                EXPECT_FALSE(Visible(d, CSignalOptimizeDlg::kMinimum));
                EXPECT_EQ(Text(d, CSignalOptimizeDlg::kValue), "0.25");
                // Blanks alone count as no value and are refused, whereas blanks around a number
                // are trimmed: " 3.5 " is stored as 3.5 below.
                d.SetDlgItemText(CSignalOptimizeDlg::kValue, "   ");
                d.SendMessage(WM_COMMAND, IDOK);
                EXPECT_TRUE(d.ContinueModal());
                ASSERT_EQ(frame_->texts.size(), 1u);
                EXPECT_EQ(frame_->texts[0], Message(62662));
                EXPECT_EQ(entry.use, 1);  // the refused OK stored nothing
                d.SetDlgItemText(CSignalOptimizeDlg::kValue, " 3.5 ");
                d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    EXPECT_EQ(entry.use, 0);
    EXPECT_EQ(entry.value, 3.5);
    // Switching off replaces the value and keeps the old range, so the start is still 1.0.
    EXPECT_EQ(entry.start, 1.0);
  }
  // A plain input holds text, not a double. "1.500" is shown as "1.5", and a word such as "close"
  // is accepted and stored without its blanks.
  FormulaInput input{"ratio", "1.500"};
  CSignalOptimizeDlg dialog(frame_);
  dialog.SetInputInfo(&input);
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              EXPECT_FALSE(Visible(d, CSignalOptimizeDlg::kOptimize));
              EXPECT_EQ(Text(d, CSignalOptimizeDlg::kName), "ratio");
              EXPECT_EQ(Text(d, CSignalOptimizeDlg::kValue), "1.5");
              d.SetDlgItemText(CSignalOptimizeDlg::kValue, " close ");
              d.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  EXPECT_EQ(input.value, "close");
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ParameterDialogs, DISABLED_PicturesOfTheOptimisationDialog) {
  // Takes one picture for each state of the use flag. The script sends no OK, so the answer of Run
  // is not looked at.
  for (int use : {1, 0}) {
    OptimizeInput entry{"period", use, 5.0, 1.0, 20.0, 0.25};
    CSignalOptimizeDlg dialog(frame_);
    dialog.SetOptimizeInfo(&entry);
    Run(dialog, [&](CDialog& d) { Shot(d, use ? "signal_optimize_on.png" : "signal_optimize_off.png"); });
  }
}

// ---- Profit chart settings ---------------------------------------------------------------------

CODE_INFO Code(int decimals) {
  CODE_INFO code{};
  code.notationBase = 1;
  code.priceDecimals = decimals;
  return code;
}

// Reads the defaults file of the current folder if there is one and the built-in table otherwise,
// so the result depends on what a mode 0 dialog wrote earlier in the same test.
PROFITCHART_INFO Defaults() {
  PROFITCHART_INFO info;
  CProfitChartSettingDlg::GetPropertyDefault(info);
  return info;
}

TEST_F(ParameterDialogs, BoundEditsDropWhatIsNoNumber) {
  CODE_INFO code = Code(2);
  PROFITCHART_INFO info = Defaults();
  // Axis style 2 is the one with user bounds; under the default style 1 the bound edits are
  // disabled.
  info.yStyle = 2;
  CProfitChartSettingDlg dialog(info, &code, 1, frame_);
  Run(dialog, [&](CDialog& d) {
    const struct {
      const char* typed;
      const char* kept;
    } rows[] = {{"123a", "123"}, {"abc", "0"}, {"-1.5", "-1.5"}, {"1,2x", "12"}, {"1,234", "1,234"}};
    for (const auto& row : rows) {
      // The edit tells the dialog of the change within this call, so the filtered text can be read
      // on the next line.
      d.SetDlgItemText(CProfitChartSettingDlg::kMaximum, row.typed);
      EXPECT_EQ(Text(d, CProfitChartSettingDlg::kMaximum), row.kept) << row.typed;
    }
    d.SetDlgItemText(CProfitChartSettingDlg::kMinimum, "7q");
    EXPECT_EQ(Text(d, CProfitChartSettingDlg::kMinimum), "7");
    // The corrections before this one were in the maximum edit, so this shows that the focus goes
    // to the edit that was corrected.
    EXPECT_EQ(::GetFocus(), d.GetDlgItem(CProfitChartSettingDlg::kMinimum)->GetSafeHwnd());
  });
}

TEST_F(ParameterDialogs, UserBoundsAreCheckedInTheCodesNotation) {
  // Message 60960 belongs to the maximum and 60961 to the minimum. With two decimals 1.234 would
  // turn into 1.23, which is not what was typed, so it is refused; 3000000000 exceeds 2147483647.
  const struct {
    const char* rule;
    const char *maximum, *minimum;
    UINT message;  // 0: accepted
  } rows[] = {
      {"two decimals are kept", "125.25", "-3", 0},
      {"a third decimal changes in the notation", "1.234", "0", 60960},
      {"the maximum above the 32-bit range", "3000000000", "0", 60960},
      {"the minimum below it", "10", "-3000000000", 60961},
      {"a second point is no number", "10", "1.2.3", 60961},
      {"a lone minus is no number", "-", "0", 60960},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    frame_->texts.clear();
    CODE_INFO code = Code(2);
    PROFITCHART_INFO info = Defaults();
    info.yStyle = 2;
    CProfitChartSettingDlg dialog(info, &code, 1, frame_);
    const INT_PTR answer = Run(dialog, [&](CDialog& d) {
      EXPECT_TRUE(Enabled(d, CProfitChartSettingDlg::kMaximum));
      d.SetDlgItemText(CProfitChartSettingDlg::kMaximum, row.maximum);
      d.SetDlgItemText(CProfitChartSettingDlg::kMinimum, row.minimum);
      d.SendMessage(WM_COMMAND, IDOK);
      if (row.message == 0) return;
      EXPECT_TRUE(d.ContinueModal());
      ASSERT_EQ(frame_->texts.size(), 1u);
      EXPECT_EQ(frame_->texts[0], Message(row.message));
      // The focus must land in the edit that the message is about.
      const int edit = row.message == 60960 ? CProfitChartSettingDlg::kMaximum : CProfitChartSettingDlg::kMinimum;
      EXPECT_EQ(::GetFocus(), d.GetDlgItem(edit)->GetSafeHwnd());
    });
    if (row.message != 0) continue;
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.GetProfitChartInfo().MaxValue, 125.25);
    EXPECT_EQ(dialog.GetProfitChartInfo().MinValue, -3.0);
  }
  // Other axis styles take the edits as they are.
  frame_->texts.clear();
  CODE_INFO code = Code(0);
  PROFITCHART_INFO info = Defaults();
  // The axis style is left at its default of 1 here, so the bound is shown in a disabled edit.
  // Text that is no number then raises no message, and the 40 handed in comes back.
  info.MaxValue = 40;
  CProfitChartSettingDlg dialog(info, &code, 1, frame_);
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              EXPECT_EQ(Text(d, CProfitChartSettingDlg::kMaximum), "40");
              EXPECT_FALSE(Enabled(d, CProfitChartSettingDlg::kMaximum));
              d.SetDlgItemText(CProfitChartSettingDlg::kMaximum, "1.2.3");
              d.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dialog.GetProfitChartInfo().MaxValue, 40.0);
  EXPECT_TRUE(frame_->texts.empty());
}

TEST_F(ParameterDialogs, DisplayAndDrawSwitchesEnableTheirControls) {
  CODE_INFO code = Code(0);
  PROFITCHART_INFO info = Defaults();
  info.DisplaySignal = 0;
  info.ChartColor = RGB(1, 2, 3);
  info.ProfitColor = RGB(4, 5, 6);
  // The third argument is the mode. It has to be 0 here, since mode 1 disables the draw box that
  // is clicked later.
  CProfitChartSettingDlg dialog(info, &code, 0, frame_);
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              auto* first = static_cast<CXTColorPicker*>(d.GetDlgItem(CProfitChartSettingDlg::kChartColor));
              EXPECT_EQ(first->GetColor(), RGB(1, 2, 3));
              EXPECT_FALSE(Enabled(d, CProfitChartSettingDlg::kLossColor));
              EXPECT_EQ(Text(d, CProfitChartSettingDlg::kChartColorLabel), legacykit::ExtractSubString(60144, 0).GetString());
              // One picker serves two fields: ChartColor while DisplaySignal is 0 and ProfitColor
              // while it is 1. The colour set here must be stored before the click loads the other
              // one, or (7, 8, 9) would be missing from the result.
              first->SetColor(RGB(7, 8, 9));
              Click(d, CProfitChartSettingDlg::kJoinedProfits);
              EXPECT_EQ(first->GetColor(), RGB(4, 5, 6));
              EXPECT_TRUE(Enabled(d, CProfitChartSettingDlg::kLossColor));
              EXPECT_EQ(Text(d, CProfitChartSettingDlg::kChartColorLabel), "盈利颜色");
              first->SetColor(RGB(10, 11, 12));
              // Drawing off: all but the box, OK and Cancel are disabled; on again restores.
              Click(d, CProfitChartSettingDlg::kDrawProfit);
              // Walks the child windows themselves rather than a list of ids, so a control added
              // to the dialog later is covered too.
              for (CWnd* c = d.GetWindow(GW_CHILD); c != nullptr; c = c->GetWindow(GW_HWNDNEXT)) {
                const int id = c->GetDlgCtrlID();
                const bool kept = id == CProfitChartSettingDlg::kDrawProfit || id == IDOK || id == IDCANCEL;
                EXPECT_EQ(c->IsWindowEnabled() != FALSE, kept) << id;
              }
              Click(d, CProfitChartSettingDlg::kDrawProfit);
              // Switching on again applies the rules anew instead of enabling everything: the loss
              // colour follows the joined profits, while the maximum stays disabled.
              EXPECT_TRUE(Enabled(d, CProfitChartSettingDlg::kLossColor));
              EXPECT_FALSE(Enabled(d, CProfitChartSettingDlg::kMaximum));  // axis style 1
              d.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  const PROFITCHART_INFO out = dialog.GetProfitChartInfo();
  EXPECT_EQ(out.DisplaySignal, 1);
  // RGB gives an unsigned COLORREF and the fields are signed, so the cast keeps the comparison
  // between equal types.
  EXPECT_EQ(out.ChartColor, static_cast<int32_t>(RGB(7, 8, 9)));
  EXPECT_EQ(out.ProfitColor, static_cast<int32_t>(RGB(10, 11, 12)));
  EXPECT_EQ(out.DrawProfit, 1);
}

TEST_F(ParameterDialogs, OnlyModeZeroWritesTheDefaultsWhichReadBack) {
  // Without a file: the table's defaults.
  const PROFITCHART_INFO base = Defaults();
  EXPECT_EQ(base.DrawProfit, 1);
  EXPECT_EQ(base.DisplaySignal, 1);
  // As a COLORREF, with red in the lowest byte, 131807 is RGB(223, 2, 2), and 13500416 on the next
  // line is RGB(0, 0, 206).
  EXPECT_EQ(base.ChartColor, 131807);
  EXPECT_EQ(base.LossColor, 13500416);
  EXPECT_EQ(base.BaseLine, 1);
  EXPECT_EQ(base.yStyle, 1);
  EXPECT_EQ(base.MaxValue, 0.0);
  CODE_INFO code = Code(2);
  PROFITCHART_INFO info = base;
  // These values differ from the defaults, so a failed write or read cannot pass as success. Both
  // bounds fit two decimals, so OK accepts them.
  info.ChartKind = 2;
  info.LineWeight = 3;
  info.yStyle = 2;
  info.MaxValue = 99.5;
  info.MinValue = -12.25;
  {
    CProfitChartSettingDlg dialog(info, &code, 1, frame_);
    EXPECT_EQ(Run(dialog, [&](CDialog& d) {
                EXPECT_FALSE(Enabled(d, CProfitChartSettingDlg::kDrawProfit));
                EXPECT_EQ(Text(d, CProfitChartSettingDlg::kMaximum), "99.50");
                d.SendMessage(WM_COMMAND, IDOK);
              }),
              IDOK);
    // OK in mode 1 was accepted and still wrote no file.
    EXPECT_FALSE(fs::exists(folder_ / "SimulationSetup.ini"));
  }
  CProfitChartSettingDlg dialog(info, &code, 0, frame_);
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              EXPECT_TRUE(Enabled(d, CProfitChartSettingDlg::kDrawProfit));
              EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(CProfitChartSettingDlg::kChartKind))->GetCurSel(), 2);
              d.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  const PROFITCHART_INFO back = Defaults();
  // Compares raw bytes, so a field that does not survive the file is noticed even if no check
  // names it. Padding bytes would count as well.
  EXPECT_EQ(0, std::memcmp(&back, &info, sizeof info));
  // Cancel leaves the file alone.
  PROFITCHART_INFO other = info;
  other.ChartKind = 0;
  CProfitChartSettingDlg cancelled(other, &code, 0, frame_);
  EXPECT_EQ(Run(cancelled, [&](CDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }), IDCANCEL);
  // The file still holds the 2 written by the accepted dialog, not the 0 of the cancelled one.
  EXPECT_EQ(Defaults().ChartKind, 2);
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ParameterDialogs, DISABLED_PicturesOfTheProfitChartDialog) {
  CODE_INFO code = Code(2);
  PROFITCHART_INFO info = Defaults();
  info.DisplaySignal = 0;
  info.yStyle = 2;
  info.MaxValue = 1500;
  info.MinValue = -800;
  {
    CProfitChartSettingDlg dialog(info, &code, 0, frame_);
    Run(dialog, [&](CDialog& d) { Shot(d, "profit_chart_all_profits.png"); });
  }
  // The second picture reuses the settings with drawing off, the state in which the other controls
  // are disabled.
  info.DrawProfit = 0;
  CProfitChartSettingDlg dialog(info, &code, 0, frame_);
  Run(dialog, [&](CDialog& d) { Shot(d, "profit_chart_not_drawn.png"); });
}

}  // namespace
}  // namespace enginetest
