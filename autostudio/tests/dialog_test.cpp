// The open and save strategy dialog, driven in its modal loop by synthetic input.
#include <functional>

#include "app/studioids.h"
#include "dialogs/openstrategydlg.h"
#include "platform/afxstdctl.h"
#include "platform/testing/display.h"
#include "platform/winmodule.h"
#include "support.h"

namespace dialog_test {

using autostudio::COpenStrategyDlg;
using studio_test::Boxes;
using studio_test::StudioTest;
using studio_test::WriteBytes;

// A dialog that runs a test's script from inside DoModal. DoModal does not return until the dialog
// ends, so the checks on the open dialog have to run in its own window procedure; the test sets
// script first, calls DoModal, then looks at the result and GetPath.
class ScriptedDialog : public COpenStrategyDlg {
 public:
  using COpenStrategyDlg::COpenStrategyDlg;
  std::function<void(ScriptedDialog&)> script;
  bool openAfterScript = false;

  CListCtrl& List() { return *static_cast<CListCtrl*>(GetDlgItem(autostudio::IDC_STRATEGY_LIST)); }
  CString Name() {
    CString name;
    GetDlgItemText(autostudio::IDC_STRATEGY_NAME, name);
    return name;
  }
  // The text goes in as input, not straight into a control, so the name field must have the focus.
  // Pumping lets the control handle it before the next check reads the name.
  void Type(const char* utf8) {
    platform::test::InjectText(utf8);
    platform::test::PumpMessages();
  }
  // The OK button clicked.
  void PressOk() {
    // GetWindowRect gives screen coordinates, and the click is injected at the centre of that
    // rectangle.
    const CRect button = ButtonRect();
    platform::test::InjectClick(platform::test::Button::Left, button.CenterPoint().x, button.CenterPoint().y);
    platform::test::PumpMessages();
  }
  CRect ButtonRect() {
    CRect rect;
    GetDlgItem(IDOK)->GetWindowRect(&rect);
    return rect;
  }

 protected:
  // The script runs once the modal loop shows the dialog and goes idle.
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    // m_bRan is set before the script is called because the script pumps messages itself, and a
    // further idle message would otherwise start it again from within.
    if (nMsg == WM_KICKIDLE && !m_bRan && IsWindowVisible()) {
      m_bRan = true;
      if (script) script(*this);
      // The state is noted before the dialog is forced shut, so it tells whether the script itself
      // ended it.
      openAfterScript = ContinueModal() != FALSE;
      // A dialog the script left open would keep DoModal waiting for ever. Ending it with IDCANCEL
      // turns that into a failed IDOK check.
      if (ContinueModal()) EndDialog(IDCANCEL);
      return 0;
    }
    return COpenStrategyDlg::WindowProc(nMsg, wParam, lParam);
  }

 private:
  bool m_bRan = false;
};

class OpenStrategyTest : public StudioTest {
 protected:
  // Two strategies and one text file: the list count of 2 shows that notes.txt is filtered out.
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    WriteBytes(Path("Spot/Alpha.qssx"), "a");
    WriteBytes(Path("Spot/Beta.qssx"), "b");
    WriteBytes(Path("Spot/notes.txt"), "c");
  }
  std::string StrategyPath(const char* name) { return Folder() + "Spot\\" + name + ".qssx"; }
};

TEST_F(OpenStrategyTest, OpenModeListsTheStrategiesAndStaysSilentForAMissingName) {
  ScriptedDialog dlg(autostudio::ID_STRATEGY_OPEN, nullptr, Folder().c_str());
  dlg.script = [](ScriptedDialog& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, "打开");
    EXPECT_EQ(d.List().GetItemCount(), 2) << "only the .qssx files";
    d.Type("Gamma");
    d.PressOk();
    EXPECT_TRUE(d.ContinueModal()) << "no such strategy: stays open";
    EXPECT_TRUE(Boxes::Shown().empty()) << "and silent";
    // A click on an item, then an edit of the name.
    d.SetDlgItemText(autostudio::IDC_STRATEGY_NAME, "");
    // Selecting the item puts its name into the empty name field. The test does not rely on the
    // order of the list, so either strategy is accepted.
    d.List().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const CString picked = d.Name();
    EXPECT_TRUE(picked == "Alpha" || picked == "Beta") << picked;
    d.SetDlgItemText(autostudio::IDC_STRATEGY_NAME, "Bet");
    d.GetDlgItem(autostudio::IDC_STRATEGY_NAME)->SetFocus();
    // The caret goes behind the third character, so typing a turns Bet into Beta. The focus is set
    // first because the click on OK had taken the input elsewhere.
    static_cast<CEdit*>(d.GetDlgItem(autostudio::IDC_STRATEGY_NAME))->SetSel(3, 3);
    d.Type("a");
    EXPECT_EQ(d.Name(), "Beta");
    d.PressOk();
    EXPECT_FALSE(d.ContinueModal()) << "OK ends it";
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPath(), StrategyPath("Beta").c_str());
}

TEST_F(OpenStrategyTest, SaveModeAsksBeforeReplacingAndRefusesPathCharacters) {
  ScriptedDialog dlg(autostudio::ID_STRATEGY_SAVE, nullptr, Folder().c_str());
  dlg.script = [](ScriptedDialog& d) {
    CString ok;
    d.GetDlgItemText(IDOK, ok);
    EXPECT_EQ(ok, "保存");
    // 50 characters at most.
    d.Type(std::string(60, 'x').c_str());
    EXPECT_EQ(d.Name().GetLength(), 50);
    // A name that would leave the Spot folder: 60058, still open.
    d.SetDlgItemText(autostudio::IDC_STRATEGY_NAME, "..\\Alpha");
    d.PressOk();
    // A failed ASSERT leaves only this lambda. The window procedure then cancels the dialog, and
    // the IDOK check after DoModal fails as well.
    ASSERT_EQ(Boxes::Shown().size(), 1u);
    EXPECT_EQ(Boxes::Shown()[0].rfind("无效的文件名.", 0), 0u) << Boxes::Shown()[0];
    EXPECT_TRUE(d.ContinueModal());
    // An existing strategy asks 60001; no keeps it open, yes returns it.
    d.SetDlgItemText(autostudio::IDC_STRATEGY_NAME, "Alpha");
    // The answers are used in order: the first OK gets No and the dialog stays, the second gets
    // Yes and ends it. The count below is 2 because the message about the bad name is still in the
    // list.
    Boxes::Answers() = {IDNO, IDYES};
    d.PressOk();
    ASSERT_EQ(Boxes::Shown().size(), 2u);
    EXPECT_EQ(Boxes::Shown()[1].rfind("已存在相同名称的策略.", 0), 0u);
    EXPECT_TRUE(d.ContinueModal()) << "declined";
    d.PressOk();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPath(), StrategyPath("Alpha").c_str());
  // A new name is returned without a question.
  ScriptedDialog fresh(autostudio::ID_STRATEGY_SAVE, nullptr, Folder().c_str());
  fresh.script = [](ScriptedDialog& d) {
    d.Type("Delta");
    d.PressOk();
  };
  // The boxes of the first dialog are still recorded, so the list is emptied before the check that
  // a new name asks nothing.
  Boxes::Shown().clear();
  EXPECT_EQ(fresh.DoModal(), IDOK);
  EXPECT_EQ(fresh.GetPath(), StrategyPath("Delta").c_str());
  EXPECT_TRUE(Boxes::Shown().empty());
  // Saving a strategy as: the dialog opens with its name.
  ScriptedDialog named(autostudio::ID_STRATEGY_SAVE, nullptr, Folder().c_str());
  // The name is given before DoModal, when no window exists yet, and has to appear in the field
  // once the dialog is up.
  named.SetInitialName("Gamma");
  named.script = [](ScriptedDialog& d) {
    EXPECT_EQ(d.Name(), "Gamma");
    d.PressOk();
  };
  EXPECT_EQ(named.DoModal(), IDOK);
  EXPECT_EQ(named.GetPath(), StrategyPath("Gamma").c_str());
}

}  // namespace dialog_test
