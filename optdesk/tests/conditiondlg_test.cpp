// The condition dialog: its controls from the condition, the working copy following the
// controls, the remaining-days edit keeping digits and signs only, and OK's range checks.
#include "odtest.h"

namespace {

using odtest::CScriptedConditionDlg;
using odtest::OptdeskTest;

// The frame keeps a list of the message boxes asked for, with string id and style, so a test can
// compare what the dialog said after it has closed.
class ConditionDlgTest : public OptdeskTest {
 protected:
  // Runs the dialog on the condition with a script; the dialog's result.
  INT_PTR Run(const OPT_PROPERTY& start, CScriptedConditionDlg::Script script, OPT_PROPERTY* out = nullptr,
              int* volatilityOnly = nullptr) {
    // The script is handed over before DoModal because that call returns only once the dialog has
    // closed. A script therefore has to end by closing the dialog: 1236 is OK, 1237 cancels.
    CScriptedConditionDlg dlg(&Host(), std::move(script));
    dlg.m_property = start;
    const INT_PTR result = dlg.DoModal();
    // Copied whatever the result was, so a cancelled run also yields the working copy as the
    // controls left it.
    if (out != nullptr) *out = dlg.m_property;
    if (volatilityOnly != nullptr) *volatilityOnly = dlg.m_bVolatilityOnly;
    return result;
  }
  std::vector<UINT> Boxes() const {
    std::vector<UINT> ids;
    for (const testframe::ShownBox& b : frame_->boxes) ids.push_back(b.stringId);
    return ids;
  }
};

TEST_F(ConditionDlgTest, ControlsShowTheConditionAndUserVolatilityInPercent) {
  OPT_PROPERTY start;
  // ConChange 1 is user volatility: button 1256 is checked, the edit is on and the day list is
  // off.
  start.ConChange = 1;
  start.ConDay = 3;
  start.ConPer = 2550;
  start.SurDay = -12;
  // Both choices count from 1 along their buttons: Expire 2 is 1248, as 1247 gives 1, and Refresh
  // 1 is 1250, as 1252 gives 3.
  start.Expire = 2;
  start.Refresh = 1;
  OPT_PROPERTY out;
  const INT_PTR rc = Run(start, [this](CScriptedConditionDlg& d) {
    EXPECT_EQ(d.Text(1254), "25.50");
    EXPECT_EQ(d.Text(1244), "-12");
    EXPECT_EQ(d.IsDlgButtonChecked(1256), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(1248), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(1250), 1u);
    EXPECT_EQ(d.m_comboDay.GetCount(), 6);
    EXPECT_EQ(d.m_comboDay.GetCurSel(), 3);
    EXPECT_FALSE(d.m_comboDay.IsWindowEnabled()) << "user volatility: the list is off";
    EXPECT_TRUE(d.m_editPer.IsWindowEnabled());
    Shot(&d, "condition-dialog");
    d.SetText(1254, "12.34");
    d.Click(1236);
  }, &out);
  EXPECT_EQ(rc, IDOK);
  EXPECT_FLOAT_EQ(out.ConPer, 1234.0f);
  // The edit's text as hundredths of a percent, thousands separators removed.
  EXPECT_FLOAT_EQ(optdesk::UserVolatilityOf("12.345"), 1234.5f);
  EXPECT_FLOAT_EQ(optdesk::UserVolatilityOf("1,000.5"), 100050.0f);
  EXPECT_EQ(out.SurDay, -12);
  EXPECT_TRUE(frame_->boxes.empty());
}

TEST_F(ConditionDlgTest, VolatilityKindSwitchesItsControls) {
  OPT_PROPERTY out;
  Run(OPT_PROPERTY{}, [](CScriptedConditionDlg& d) {
    EXPECT_TRUE(d.m_comboDay.IsWindowEnabled());
    EXPECT_FALSE(d.m_editPer.IsWindowEnabled());
    d.Click(1257);
    EXPECT_FALSE(d.m_comboDay.IsWindowEnabled());
    EXPECT_FALSE(d.m_editPer.IsWindowEnabled());
    d.Click(1256);
    EXPECT_TRUE(d.m_editPer.IsWindowEnabled());
    EXPECT_EQ(d.Text(1254), "0.00");
    d.m_comboDay.SetCurSel(4);
    // SetCurSel changes the selection without notifying the parent, so the test sends the
    // notification itself; otherwise ConDay would not follow the list.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1253, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d.m_comboDay.GetSafeHwnd()));
    d.Click(1247);
    d.Click(1252);
    // Closes by cancelling, yet the values below are the changed ones: the controls write to the
    // working copy at once, not on OK.
    d.Click(1237);
  }, &out);
  EXPECT_EQ(out.ConChange, 1);
  EXPECT_EQ(out.ConDay, 4);
  EXPECT_EQ(out.Expire, 1);
  EXPECT_EQ(out.Refresh, 3);
}

TEST_F(ConditionDlgTest, RemainingDaysKeepOnlyDigitsAndSigns) {
  struct Case {
    const char* typed;
    const char* kept;
    int removed;
  };
  // "a1" keeps the digit: exactly the letters go.
  for (const Case& c : {Case{"1a", "1", 1}, Case{"a", "0", 1}, Case{"a1", "1", 1}, Case{"-3x0", "-30", 1},
                        Case{"12", "12", 0}}) {
    // Starts at a count no case expects, so a call that leaves it unwritten fails the test.
    int removed = -1;
    EXPECT_EQ(std::string(optdesk::CleanDaysText(c.typed, removed).GetString()), c.kept) << c.typed;
    EXPECT_EQ(removed, c.removed) << c.typed;
  }
  OPT_PROPERTY out;
  Run(OPT_PROPERTY{}, [](CScriptedConditionDlg& d) {
    d.SetText(1244, "a1");
    EXPECT_EQ(d.Text(1244), "1");
    // Nothing is left of "b", so the edit falls back to "0" instead of going empty. Together with
    // "a1" that makes two boxes; "25" adds none.
    d.SetText(1244, "b");
    EXPECT_EQ(d.Text(1244), "0");
    d.SetText(1244, "25");
    d.Click(1236);
  }, &out);
  EXPECT_EQ(Boxes(), (std::vector<UINT>{IDS_OPT_NO_TEXT, IDS_OPT_NO_TEXT}));
  // Masked, so other bits in the style do not matter.
  EXPECT_EQ(frame_->boxes[0].style & (MB_ICONERROR | MB_TOPMOST), static_cast<UINT>(MB_ICONERROR | MB_TOPMOST));
  EXPECT_EQ(out.SurDay, 25);
}

TEST_F(ConditionDlgTest, OkRefusesDaysBeyondAYearAndUserVolatilityOutOfRange) {
  struct Case {
    const char* days;
    int conChange;
    const char* per;
    std::vector<UINT> boxes;
  };
  // The limits are inclusive for days: 365 and -365 pass, 366 and -366 do not. A user volatility
  // of 5000 is refused only with ConChange 1; 1000 passes.
  const std::vector<Case> cases = {
      {"366", 0, "0", {IDS_OPT_SURDAY_RANGE}},
      {"-366", 0, "0", {IDS_OPT_SURDAY_RANGE}},
      {"365", 1, "5000", {IDS_OPT_USERVOL_RANGE}},
      {"-365", 0, "5000", {}},  // a disabled edit does not block OK
      {"0", 2, "5000", {}},
      {"0", 1, "1000", {}},
  };
  for (const Case& c : cases) {
    // The list grows across runs, and the script takes any entry as a refused OK, so a box left
    // from the previous row would cancel this one.
    frame_->boxes.clear();
    OPT_PROPERTY start;
    start.ConChange = c.conChange;
    const INT_PTR rc = Run(start, [&c, this](CScriptedConditionDlg& d) {
      d.SetText(1244, c.days);
      d.m_editPer.SetWindowText(c.per);
      d.Click(1236);
      // A refused OK keeps the dialog open; it is cancelled then.
      if (!frame_->boxes.empty()) {
        // The refusal also moves the focus to the edit at fault: 1244 for the days, 1254 for the
        // volatility.
        EXPECT_EQ(::GetFocus(), d.GetDlgItem(c.boxes[0] == IDS_OPT_SURDAY_RANGE ? 1244 : 1254)->GetSafeHwnd());
        d.Click(1237);
      }
    });
    EXPECT_EQ(Boxes(), c.boxes) << c.days << " " << c.per;
    EXPECT_EQ(rc, c.boxes.empty() ? IDOK : IDCANCEL) << c.days << " " << c.per;
  }
}

}  // namespace
