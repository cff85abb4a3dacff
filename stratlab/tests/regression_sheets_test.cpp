// The regression tools' sheets run as the tools run them: OK without a change answers Cancel,
// the default boxes write the section's keys (even then), the apply combo follows the list, and
// each sheet class opens on the tab it last closed on.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/tools/regression/regression_sheets.h"

namespace regressionsheettests {
namespace {

constexpr UINT kRunScript = WM_APP + 62;
constexpr const char* kFile = "AssistToolIniDefine.ini";

// Runs a sheet through its real modal loop without a user. OnInitDialog posts a message to the
// sheet itself, the loop delivers it once the dialog is up, and WindowProc then calls the script
// on the live sheet.
template <class Sheet>
class Scripted : public Sheet {
 public:
  using Sheet::Sheet;
  std::function<void(Scripted&)> script;

  // The page is activated before its window is handed out, so a script works on the page in front.
  // This also moves the active tab, which the sheet remembers when it closes.
  CWnd* Page(int i) {
    this->GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return this->GetTabCtrl().GetPage(i);
  }
  // Sent and not posted, so the button's handler has finished when the script goes on.
  void Press(int id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

 protected:
  BOOL OnInitDialog() override {
    Sheet::OnInitDialog();
    // Posted so that the script waits until initialization is complete and the modal loop is
    // running.
    this->PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return Sheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    // A script that pressed OK or Cancel has already ended the loop. If it hasn't, the sheet is
    // closed with IDABORT, so DoModal returns and the test can't hang.
    if (this->GetSafeHwnd() && this->ContinueModal()) this->EndDialog(IDABORT);
    return 0;
  }
};

CObList* Names(std::initializer_list<const char*> names) {
  auto* list = new CObList;
  int field = 0;
  // The fields are numbered in list order, so four names get 0 to 3.
  for (const char* name : names) list->AddTail(new CChartValueName(name, field++));
  return list;
}

// Returns an empty string when the file doesn't exist, so a search in it simply finds nothing.
std::string FileText() {
  std::ifstream in(kFile);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SetCheck sends no click notification, so the sheet has to read the box's state when OK is
// pressed.
void Check(CWnd* page, int id, int state) { static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(state); }

class RegressionSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
    // The last tabs are static and outlive a sheet, so without this reset the opening tab would
    // depend on the tests that ran before.
    CLinearRegressSheet::m_nLastTab = CStandardErrorSheet::m_nLastTab = CStandardDevSheet::m_nLastTab = 0;
    record_.startKey = legacykit::MergeDateTime(20261216, 930000000u);
    record_.endKey = legacykit::MergeDateTime(20261217, 1015000000u);
  }
  // Each run starts from record_ and writes it back for IDOK alone. Later runs in a test thus
  // continue from the last accepted values, and a cancelled run changes nothing.
  template <class Sheet>
  INT_PTR Run(std::function<void(Scripted<Sheet>&)> script, CObList* pList = nullptr) {
    Scripted<Sheet> sheet("Sheet", nullptr, nullptr);
    sheet.SetChartList(pList);
    sheet.m_Record = record_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) record_ = sheet.m_Record;
    return result;
  }
  DEVIATION_PROPERTY record_;
};

TEST_F(RegressionSheetTest, OkAnswersCancelUnlessSomethingChanged) {
  using Sheet = CLinearRegressSheet;
  EXPECT_EQ(Run<Sheet>([](Scripted<Sheet>& s) {
              // Visiting the other page must not count as a change.
              s.Page(1);
              s.Press(IDOK);
            }),
            IDCANCEL);
  EXPECT_EQ(Run<Sheet>([](Scripted<Sheet>& s) {
              Check(s.Page(0), 8015, BST_CHECKED);
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(record_.extendRight, 1);
  // No default box was ticked, so even an accepted change stays in the record and no file is
  // created.
  EXPECT_FALSE(std::filesystem::exists(kFile));
}

TEST_F(RegressionSheetTest, TheDefaultBoxesWriteTheSectionEvenWithoutAChange) {
  using Sheet = CStandardDevSheet;
  EXPECT_EQ(Run<Sheet>([](Scripted<Sheet>& s) {
              CWnd* values = s.Page(0);
              values->SetDlgItemText(10022, "3");
              Check(values, 8014, BST_CHECKED);
              // 8013 is the box that saves the page's values as defaults, while 8014 extends the
              // channel to the left.
              Check(values, 8013, BST_CHECKED);
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_EQ(record_.multiplier, 3);
  std::string text = FileText();
  EXPECT_NE(text.find("[STANDARD_DEVLATION_SECTION]"), std::string::npos) << text;
  EXPECT_NE(text.find("standarddev_unit=3"), std::string::npos) << text;
  EXPECT_NE(text.find("standarddev_left=1"), std::string::npos);
  // The right extension was not touched, yet its key is written: the box saves the whole page, not
  // just what changed.
  EXPECT_NE(text.find("standarddev_right=0"), std::string::npos);
  EXPECT_EQ(text.find("standarddev_linestyle"), std::string::npos) << "only the value page's keys";
  // Unchanged, with the style page's box: Cancel, and the style keys written.
  EXPECT_EQ(Run<Sheet>([](Scripted<Sheet>& s) {
              // record_ already holds the accepted 3 from the first run, so this run changes
              // nothing and must answer Cancel.
              Check(s.Page(1), 8013, BST_CHECKED);
              s.Press(IDOK);
            }),
            IDCANCEL);
  EXPECT_NE(FileText().find("standarddev_linecolor=0"), std::string::npos);
  DEVIATION_PROPERTY loaded;
  // Loading into a fresh record shows that the reader understands the keys the sheet wrote.
  LoadStandardDevDefaults(&loaded);
  EXPECT_EQ(loaded.multiplier, 3);
  EXPECT_EQ(loaded.extendLeft, 1);
  // A text that is not a number is 0.
  Run<Sheet>([](Scripted<Sheet>& s) {
    // Going from 3 to 0 is a change, so OK is accepted and the 0 reaches record_.
    s.Page(0)->SetDlgItemText(10022, "x");
    s.Press(IDOK);
  });
  EXPECT_EQ(record_.multiplier, 0);
}

TEST_F(RegressionSheetTest, TheApplyComboFollowsTheList) {
  using Sheet = CRaffRegressSheet;
  int items = 0;
  bool shown = false, hidden = true;
  CString start;
  // The combo must open on this entry, which is "Low" in the list of four.
  record_.applyItem = 2;
  Run<Sheet>(
      [&](Scripted<Sheet>& s) {
        CWnd* values = s.Page(0);
        auto* combo = static_cast<CComboBox*>(values->GetDlgItem(8035));
        items = combo->GetCount();
        shown = combo->GetCurSel() == 2;
        values->GetDlgItemText(11129, start);
        s.Press(IDCANCEL);
      },
      Names({"Open", "High", "Low", "Close"}));
  Run<Sheet>(
      [&](Scripted<Sheet>& s) {
        CWnd* values = s.Page(0);
        // The style bit is tested because IsWindowVisible would also be false for a shown control
        // whose parent is hidden.
        hidden = (values->GetDlgItem(8035)->GetStyle() & WS_VISIBLE) == 0 &&
                 (values->GetDlgItem(8019)->GetStyle() & WS_VISIBLE) == 0;
        s.Press(IDCANCEL);
      },
      Names({"MA"}));
  EXPECT_EQ(items, 4);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden) << "one plot: no combo, no label";
  // The start key's time 930000000 is shown as 09:30, with a blank in front of the date.
  EXPECT_EQ(start, CString(" 2026/12/16 09:30"));
}

TEST_F(RegressionSheetTest, EachSheetClassOpensOnItsLastTab) {
  Run<CStandardErrorSheet>([](Scripted<CStandardErrorSheet>& s) {
    // Cancel is enough for the tab to be remembered.
    s.Page(1);
    s.Press(IDCANCEL);
  });
  // -1 is no tab index, so a script that didn't run would fail the checks.
  int error = -1, linear = -1;
  Run<CStandardErrorSheet>([&](Scripted<CStandardErrorSheet>& s) {
    error = s.GetTabCtrl().GetActiveIndex();
    s.Press(IDCANCEL);
  });
  Run<CLinearRegressSheet>([&](Scripted<CLinearRegressSheet>& s) {
    linear = s.GetTabCtrl().GetActiveIndex();
    s.Press(IDCANCEL);
  });
  EXPECT_EQ(error, 1);
  // The linear sheet still opens on tab 0, so the remembered tab belongs to each class and not to
  // a shared base.
  EXPECT_EQ(linear, 0);
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(RegressionSheetTest, DISABLED_PicturesOfBothPages) {
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "regression";
  std::filesystem::create_directories(dir);
  using Sheet = CStandardDevSheet;
  Run<Sheet>(
      [&](Scripted<Sheet>& s) {
        s.SetWindowText("Standard Deviation Channel");
        s.ShowWindow(SW_SHOW);
        for (int i = 0; i < 2; ++i) {
          // The page has to be in front and fully painted before the capture, so it is activated
          // here and then redrawn at once.
          s.Page(i);
          ::RedrawWindow(s.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
          platform::test::PumpMessages();
          EXPECT_TRUE(platform::test::CaptureWindowToPng(
              s.GetSafeHwnd(), (dir / (i == 0 ? "deviation-value-page.png" : "deviation-style-page.png")).string()));
        }
        s.Press(IDCANCEL);
      },
      Names({"Open", "High", "Low", "Close"}));
}

}  // namespace
}  // namespace regressionsheettests
