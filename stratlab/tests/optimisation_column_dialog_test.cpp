// The optimisation grid's column dialog: what it opens with, adding and removing measures,
// the save button, and the settings file it writes where the grid reads it. The picture
// goes to screenshots/stratlab/reports/optimisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/graphs/optimizedgridcolumnsetdlg.h"
#include "stratlab/reports/optimizedreportgrid.h"
#include "stratlab/shell/systemchart.h"

namespace optimisation_column_dialog_test {
namespace {

namespace fs = std::filesystem;

// Runs the column dialog in its real modal loop and lets a script work its lists and buttons from
// inside. OnInitDialog posts kRunScript, WindowProc receives it once the loop is running and calls
// the script, and Run hands back the result of DoModal. The tests then compare the settings file
// as 32-bit words: a count followed by that many measure indexes. File names are relative, so the
// current directory decides where the file is looked for.
constexpr UINT kRunScript = WM_APP + 62;

// The dialog run modally with a script that closes it.
class ScriptedColumnDialog : public COptimizedGridColumnSetDlg {
 public:
  std::function<void(ScriptedColumnDialog&)> script;

  // Reads the texts in the order the list box holds them, so the window must still exist when a
  // script calls this.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (int i = 0; i < m_ShownList.GetCount(); ++i) {
      CString text;
      m_ShownList.GetText(i, text);
      texts.emplace_back(text.GetString());
    }
    return texts;
  }
  // Selects the available measures of these indexes and presses add.
  void Add(const std::vector<int>& measures) {
    // Clears the selection left by an earlier call, so that the button adds just the measures
    // given.
    m_AvailableList.SetSel(-1, FALSE);
    // A measure's index is not its place in the list, so the item is found by its text. The name
    // has to be there: a failed search gives -1, which SetSel takes as the whole list.
    for (int m : measures) m_AvailableList.SetSel(m_AvailableList.FindStringExact(-1, m_Names[m]), TRUE);
    Press(kAddButton);
  }
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  bool SaveEnabled() {
    // The modal loop cannot idle while the script runs, so the idle message that updates the
    // buttons is sent by hand.
    SendMessage(WM_KICKIDLE);
    return GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
  }

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = COptimizedGridColumnSetDlg::OnInitDialog();
    // Posted, not sent: the script must wait until initialisation is done and the modal loop takes
    // messages.
    PostMessage(kRunScript);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return COptimizedGridColumnSetDlg::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    // Ends a dialog the script left open, as DoModal would not return otherwise. The ContinueModal
    // test keeps the result of a button that has already ended it, such as IDOK.
    if (GetSafeHwnd() && ContinueModal()) EndDialog(IDABORT);
    return 0;
  }
};

// Gives an empty list when the file cannot be opened, and drops a last word of fewer than 4 bytes.
std::vector<int32_t> FileWords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int32_t> words;
  int32_t w = 0;
  while (in.read(reinterpret_cast<char*>(&w), 4)) words.push_back(w);
  return words;
}

void WriteWords(const std::string& path, const std::vector<int32_t>& words) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int32_t w : words) out.write(reinterpret_cast<const char*>(&w), 4);
}

class ColumnDialogTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
  }
  INT_PTR Run(std::function<void(ScriptedColumnDialog&)> script) {
    ScriptedColumnDialog dialog;
    dialog.script = std::move(script);
    return dialog.DoModal();
  }
};

TEST_F(ColumnDialogTest, OpensWithTheDefaultsOrTheFileAndIgnoresUnknownIndexes) {
  // This dialog is never opened; it only supplies the measure names.
  ScriptedColumnDialog names;
  const auto name = [&names](int i) { return std::string(names.GetMeasureName(i).GetString()); };
  EXPECT_EQ(name(0), "总盈亏");
  EXPECT_EQ(name(22), "收益率(%)");
  std::vector<std::string> defaults;
  for (int i : {0, 3, 9, 18, 20, 22}) defaults.push_back(name(i));
  // The shown list is sorted by text, so the expected names are sorted before they are compared.
  std::sort(defaults.begin(), defaults.end());
  std::vector<std::string> shown;
  EXPECT_EQ(Run([&](ScriptedColumnDialog& d) {
              shown = d.Shown();
              // Showing a measure does not take it out of the available list, which keeps its 23
              // entries.
              EXPECT_EQ(d.GetAvailableList().GetCount(), 23);
              d.Press(IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(shown, defaults) << "no file";
  EXPECT_FALSE(fs::exists("OptGridSetup.dat")) << "cancel writes nothing";

  // A count of 3, then the indexes 30, 4 and 4: the first is out of range and the repeated 4 is
  // shown once.
  WriteWords("OptGridSetup.dat", {3, 30, 4, 4});
  Run([&](ScriptedColumnDialog& d) {
    shown = d.Shown();
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(shown, std::vector<std::string>{name(4)}) << "index 30 is no measure";
}

TEST_F(ColumnDialogTest, AddRemoveAndSaveInTheListsOrder) {
  // One measure, index 0, is shown when the dialog opens.
  WriteWords("OptGridSetup.dat", {1, 0});
  std::vector<int32_t> expected;
  EXPECT_EQ(Run([&](ScriptedColumnDialog& d) {
              d.Add({0});
              EXPECT_EQ(d.Shown().size(), 1u) << "a shown measure is not added twice";
              d.Add({22, 4, 9});
              ASSERT_EQ(d.Shown().size(), 4u);
              // The shown list's order is its sorted text order, not the order of adding.
              for (const std::string& text : d.Shown())
                for (int j = 0; j < 23; ++j)
                  if (text == d.GetMeasureName(j).GetString()) expected.push_back(j);
              d.GetShownList().SetSel(-1, TRUE);
              d.Press(COptimizedGridColumnSetDlg::kRemoveButton);
              EXPECT_TRUE(d.Shown().empty());
              EXPECT_FALSE(d.SaveEnabled()) << "nothing shown, nothing to save";
              d.Add({22, 4, 9, 0});
              EXPECT_TRUE(d.SaveEnabled());
              d.Press(IDOK);
            }),
            IDOK);
  ASSERT_EQ(expected.size(), 4u);
  // Makes sure the names really sort differently from the order of adding; otherwise the file
  // check below could not tell the two apart.
  EXPECT_NE(expected, (std::vector<int32_t>{0, 22, 4, 9}));
  std::vector<int32_t> words{4};
  words.insert(words.end(), expected.begin(), expected.end());
  EXPECT_EQ(FileWords("OptGridSetup.dat"), words);
  // Reading gives the indexes in ascending order, whatever order the file holds.
  EXPECT_EQ(ReadOptimizeColumns(".\\OptGridSetup.dat"), (std::vector<int>{0, 4, 9, 22}));
}

TEST_F(ColumnDialogTest, TheChoiceLandsInThePropertyFolderWhereTheGridReadsIt) {
  fs::create_directories("props");
  const std::string folder = (fs::current_path() / "props").string();
  CSystemChart chart;
  chart.SetPropertyDirectory("name", folder.c_str());
  // The path function is given no chart, so the folder set through this one reaches it by shared
  // state.
  EXPECT_EQ(std::string(OptimizeColumnsPath()), folder + "\\OptGridSetup.dat");
  Run([&](ScriptedColumnDialog& d) {
    d.Add({7});
    d.Press(IDOK);
  });
  // Clears the shared folder again, so that the path falls back to the current directory for the
  // checks below and for later tests.
  chart.SetPropertyDirectory(nullptr, nullptr);
  EXPECT_FALSE(fs::exists("OptGridSetup.dat"));
  // The first word is the count: the six default measures plus measure 7, which is not among them.
  EXPECT_EQ(FileWords((fs::path(folder) / "OptGridSetup.dat").string()).front(), 7);
  EXPECT_EQ(std::string(OptimizeColumnsPath()), ".\\OptGridSetup.dat");
}

TEST_F(ColumnDialogTest, AnUnwritableFileKeepsTheDialogOpen) {
  fs::create_directories("OptGridSetup.dat");  // a folder where the file should be
  bool stayed = false;
  Run([&](ScriptedColumnDialog& d) {
    d.Press(IDOK);
    // Has to be read inside the script, because WindowProc ends the dialog as soon as the script
    // returns.
    stayed = d.ContinueModal() != FALSE;
    d.Press(IDCANCEL);
  });
  EXPECT_TRUE(stayed);
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ColumnDialogTest, DISABLED_PictureOfTheDialog) {
  Run([&](ScriptedColumnDialog& d) {
    d.GetAvailableList().SetSel(2, TRUE);
    d.ShowWindow(SW_SHOW);
    d.SendMessage(WM_KICKIDLE);
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "optimisation";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), (dir / "column_dialog.png").string()));
    d.Press(IDCANCEL);
  });
}

}  // namespace
}  // namespace optimisation_column_dialog_test
