// The strategy manager: legs written as the files hold them, futures rows read and written
// back, the leg limit, renames and deletes of strategy files, the close and save buttons,
// the copy's name, and the user page that opens it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "odtest.h"
#include "optdesk/strategytemplates.h"
#include "platform/detail/paths.h"
#include "platform/faults.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace strategymanagertest {

namespace fs = std::filesystem;
using odtest::OptdeskTest;

// A message in the range left to applications, so it does not collide with those of the system.
constexpr UINT kRunScript = WM_APP + 41;

// A manager that runs a script once it is up, inside its modal loop, and answers the name
// dialog from a list.
class CScriptedManager : public CStrategyManager {
 public:
  using Script = std::function<void(CScriptedManager&)>;
  // The script is run once, after the dialog is up. It has to end the dialog itself, by EndDialog
  // or a command that closes it, or DoModal does not return.
  CScriptedManager(CWnd* parent, Script script) : CStrategyManager(parent), script_(std::move(script)) {}
  // The answers to the name dialog, taken from the front. Once they run out, each further question
  // is cancelled.
  std::vector<CString> names;
  // The names the manager proposed, one for each question, cancelled ones included.
  std::vector<CString> asked;
  using CStrategyManager::IsCommandEnabled;
  CString SaveCaption() {
    CString text;
    GetDlgItemText(kSave, text);
    return text;
  }
  // A leg's four columns joined by bars, such as "1|近月份   C ATM + 2|做多|1": number, contract, side
  // and quantity.
  std::string Row(int r) {
    return std::string(m_legList.GetItemText(r, 0)) + "|" + std::string(m_legList.GetItemText(r, 1)) + "|" +
           std::string(m_legList.GetItemText(r, 2)) + "|" + std::string(m_legList.GetItemText(r, 3));
  }
  // Sets the side for the next leg directly, without a click on the buy and sell buttons.
  void Side(int side) { m_nSide = side; }
  void SetModified(int modified) { m_bModified = modified; }
  using CStrategyManager::FindName;
  // Adds to the selection; rows selected before stay selected.
  void SelectLegs(std::initializer_list<int> rows) {
    for (int r : rows) m_legList.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }

 protected:
  INT_PTR AskName(CString strInitial, CString& strName) override {
    asked.push_back(strInitial);
    if (names.empty()) return IDCANCEL;
    strName = names.front();
    names.erase(names.begin());
    return IDOK;
  }
  // The message is posted, not sent: sent, the script would run inside OnInitDialog, before the
  // modal loop has started, and steps such as closing the dialog or clicking would not act as they
  // do for a user.
  BOOL OnInitDialog() override {
    const BOOL result = CStrategyManager::OnInitDialog();
    PostMessage(kRunScript, 0, 0);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRunScript) {
      if (script_) script_(*this);
      return 0;
    }
    return CStrategyManager::WindowProc(message, wParam, lParam);
  }

 private:
  Script script_;
};

class StrategyManagerTest : public OptdeskTest {
 protected:
  // The folder must exist first, as Strategy opens its files with a stream, which does not create
  // folders.
  void SetUp() override {
    OptdeskTest::SetUp();
    fs::create_directories(File("Data/PositionGroup/Strategy/User"));
  }
  // The file of a strategy as the system names it (names are in the system code page).
  static std::string Path(const std::string& name) {
    // Takes the path as the program writes it, with backslashes, and turns it into one the
    // standard library can open. Names outside ASCII, such as "Base 副本", rely on this.
    return platform::ResolvePath((".\\Data\\PositionGroup\\Strategy\\User\\" + name + ".sty").c_str());
  }
  void Strategy(const std::string& name, const std::string& lines) {
    std::ofstream(Path(name), std::ios::binary) << "Name|" + name + "|\r\n" + lines;
  }
  // A file that does not exist reads as an empty string, so Exists is the one to ask about
  // presence.
  std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) { return fs::exists(Path(name)); }
  // Runs the manager modally and returns what closed it. The remembered name goes in before and is
  // copied out after, because the dialog is gone when Run returns; the names answer its name
  // dialogs in order.
  INT_PTR Run(CScriptedManager::Script script, const char* remembered = "", std::vector<CString> names = {}) {
    CScriptedManager dlg(&Host(), std::move(script));
    dlg.m_strRemembered = remembered;
    dlg.names = std::move(names);
    const INT_PTR result = dlg.DoModal();
    last_remembered_ = dlg.m_strRemembered;
    return result;
  }
  std::vector<UINT> Boxes() {
    std::vector<UINT> ids;
    for (const auto& box : Frame().boxes) ids.push_back(box.stringId);
    Frame().boxes.clear();
    return ids;
  }
  CString last_remembered_;
};

TEST_F(StrategyManagerTest, LegsAreWrittenAsTheFilesHoldThem) {
  Strategy("A", "");
  EXPECT_EQ(Run(
                [](CScriptedManager& m) {
                  // No name was remembered, so the first strategy is shown.
                  EXPECT_EQ(m.GetCurrentIndex(), 0);
                  // The near-month call at ATM + 2 bought, the far-month put at ATM - 3 sold twice.
                  m.GetOptionPage().m_nMonth = 0;
                  m.Side(0);
                  // The row decides the offset as 5 minus the row: row 3 is ATM + 2, row 5 is at
                  // the money and row 8 is ATM - 3. The first argument is 0 for a call and 1 for a
                  // put.
                  m.AddOptionLeg(0, 0, 3);
                  m.GetOptionPage().m_nMonth = 1;
                  m.Side(1);
                  m.GetDlgItem(CStrategyManager::kQty)->SetWindowText("2");
                  m.AddOptionLeg(1, 2, 8);
                  EXPECT_EQ(m.Row(0), "1|近月份   C ATM + 2|做多|1");
                  EXPECT_EQ(m.Row(1), "2|远月份 P ATM - 3|做空|2");
                  EXPECT_EQ(m.SaveStrategy(), 1);
                  m.EndDialog(IDCANCEL);
                }),
            IDCANCEL);
  // Offsets above the money carry a plus sign in the file. The columns agree with what the form's
  // own tests read.
  EXPECT_EQ(Read("A"), "Name|A|\r\nJongmok|0|0|0|+2|0|1|\r\nJongmok|0|1|1|-3|1|2|\r\n");
  // The dialog's inputs are kept for the next time it opens.
  const char* cfg = ".\\SysFiles\\user\\OptAnalysis.cfg";
  // Written although the dialog was left with IDCANCEL: the inputs do not depend on how it closes.
  EXPECT_EQ(Key(cfg, "FuOptStrategyManagerSetting", "SelectedMonth"), "1");
  EXPECT_EQ(Key(cfg, "FuOptStrategyManagerSetting", "MeVol"), "2");
  EXPECT_EQ(Key(cfg, "FuOptStrategyManagerSetting", "MeKind"), "1");
  EXPECT_EQ(Key(cfg, "FuOptStrategyManagerSetting", "SelectedJongmok"), "0");
  Run([](CScriptedManager& m) {
    EXPECT_EQ(m.GetOptionPage().m_nMonth, 1);
    CString qty;
    m.GetDlgItemText(CStrategyManager::kQty, qty);
    EXPECT_STREQ(qty, "2");
    EXPECT_EQ(m.IsDlgButtonChecked(CStrategyManager::kSell), 1u);
    m.EndDialog(IDCANCEL);
  });
}

// The screen point in the middle of a preset cell (the call and put cells hold no text).
POINT PresetCellPoint(COptionGrid& grid, int col, LONG row) {
  // The rectangle is in the grid's coordinates, and the injected click and the pixel checks need
  // the screen's.
  RECT r;
  grid.GetCellRect(col, row, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  grid.m_CUGGrid->ClientToScreen(&p);
  return p;
}

// A click as the trader makes it, then the modal loop's idle pass that updates the buttons.
void ClickAt(CScriptedManager& m, POINT p) {
  // A real click at a screen point, which goes to whatever lies there, so the dialog must be
  // showing before this is used.
  platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
  platform::test::PumpMessages();
  // The script runs inside a message handler and holds up the modal loop, so the loop's own idle
  // pass can't come; without this message the buttons would keep their old state.
  m.SendMessage(WM_KICKIDLE, 0, 0);
  platform::test::PumpMessages();
}

void ClickButton(CScriptedManager& m, UINT id) {
  CRect r;
  m.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
  ClickAt(m, r.CenterPoint());
}

TEST_F(StrategyManagerTest, TheClickedCellsColumnDecidesCallOrPut) {
  Strategy("Straddle", "");
  Run([this](CScriptedManager& m) {
    m.ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
    COptionGrid& grid = m.GetOptionPage().GetGrid();
    // The plain colours are read before the first click, while neither cell is picked, to compare
    // against later.
    const COLORREF callPlain = platform::test::ReadPixel(PresetCellPoint(grid, 0, 5).x, PresetCellPoint(grid, 0, 5).y);
    const COLORREF putPlain = platform::test::ReadPixel(PresetCellPoint(grid, 2, 5).x, PresetCellPoint(grid, 2, 5).y);
    // The call at the money, then the put at the money, each added with the button.
    ClickAt(m, PresetCellPoint(grid, 0, 5));
    ASSERT_TRUE(m.GetDlgItem(CStrategyManager::kAdd)->IsWindowEnabled());
    ClickButton(m, CStrategyManager::kAdd);
    ClickAt(m, PresetCellPoint(grid, 2, 5));
    // The highlight is the put cell alone, not its row.
    const POINT call = PresetCellPoint(grid, 0, 5), put = PresetCellPoint(grid, 2, 5);
    // The call cell was picked a moment ago and is back to its plain colour, so a new pick also
    // clears the previous one.
    EXPECT_EQ(platform::test::ReadPixel(call.x, call.y), callPlain);
    EXPECT_NE(platform::test::ReadPixel(put.x, put.y), putPlain);
    Shot(&m, "strategy-manager-put-picked");
    ClickButton(m, CStrategyManager::kAdd);
    ASSERT_EQ(m.GetLegList().GetItemCount(), 2);
    // Column 0 gives the call and column 2 the put, both from row 5. At the money the text has no
    // number after ATM.
    EXPECT_EQ(m.Row(0), "1|近月份   C ATM |做多|1");
    EXPECT_EQ(m.Row(1), "2|近月份   P ATM |做多|1");
    // A put two strikes below, sold: the row decides the offset as well.
    m.Side(1);
    // Row 7 is 5 - 7 = -2.
    ClickAt(m, PresetCellPoint(grid, 2, 7));
    ClickButton(m, CStrategyManager::kAdd);
    EXPECT_EQ(m.Row(2), "3|近月份   P ATM - 2|做空|1");
    // The strike column picks nothing.
    ClickAt(m, PresetCellPoint(grid, 1, 3));
    // The button was enabled for the put before, so a click on the strikes also takes back the
    // earlier pick.
    EXPECT_FALSE(m.GetDlgItem(CStrategyManager::kAdd)->IsWindowEnabled());
    EXPECT_EQ(m.SaveStrategy(), 1);
    m.EndDialog(IDCANCEL);
  });
  // The offset at the money is a bare 0 in the file, without a sign.
  EXPECT_EQ(Read("Straddle"), "Name|Straddle|\r\nJongmok|0|0|0|0|0|1|\r\nJongmok|0|0|1|0|0|1|\r\nJongmok|0|0|1|-2|1|1|\r\n");
}

TEST_F(StrategyManagerTest, FuturesRowsAndOffsetsOutsideThePresetsReadAndWriteBack) {
  // Two futures legs, near and next month, then a call with an offset for which the grid has no
  // preset, and a line of kind 3.
  Strategy("F", "Jongmok|1|0|0|0|0|1|\r\nJongmok|1|1|0|0|1|2|\r\nJongmok|0|0|0|7|0|1|\r\nJongmok|3|0|0|0|0|1|\r\n");
  Run([](CScriptedManager& m) {
    EXPECT_EQ(m.GetLegList().GetItemCount(), 3) << "kind 3 is passed over";
    EXPECT_EQ(m.Row(0), "1|期货当月合约(合约标的)|做多|1");
    EXPECT_EQ(m.Row(1), "2|期货下月合约(合约标的)|做空|2");
    // With no preset for 7 the row shows the call without any ATM text.
    EXPECT_EQ(m.Row(2), "3|近月份   C|做多|1");
    // The futures page's row is a near-month futures leg.
    m.GetPageTab().SetActivePage(1);
    m.GetFuturesPage().GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The command takes the row selected on the page that is active, here the futures page.
    m.SendMessage(WM_COMMAND, CStrategyManager::kAdd);
    // An added futures leg is worded differently from one read from a file, yet both are saved as
    // the same line, as the end of the test shows.
    EXPECT_EQ(m.Row(3), "4|期货近月份(标的物)|做多|1");
    EXPECT_EQ(m.IsModified(), 1);
    EXPECT_EQ(m.SaveStrategy(), 1);
    m.EndDialog(IDOK);
  });
  // The file is written from the rows, not copied: the offset 7 becomes 0, the line of kind 3 is
  // gone and the added future comes last.
  EXPECT_EQ(Read("F"),
            "Name|F|\r\nJongmok|1|0|0|0|0|1|\r\nJongmok|1|1|0|0|1|2|\r\nJongmok|0|0|0|0|0|1|\r\nJongmok|1|0|0|0|0|1|\r\n");
}

TEST_F(StrategyManagerTest, TheHundredthLegIsTheLast) {
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "Jongmok|0|0|0|0|0|1|\r\n";
  Strategy("Full", lines);
  Run([this](CScriptedManager& m) {
    EXPECT_EQ(m.GetLegList().GetItemCount(), 100);
    // Sets the picked cell as a click would leave it, then sends the grid's message, which adds
    // the leg without the button.
    m.GetOptionPage().GetGrid().m_nClickCol = 0;
    m.GetOptionPage().GetGrid().m_nClickRow = 5;
    m.SendMessage(WM_TIV_OPTION_PICKED, 0, 0);
    EXPECT_EQ(m.GetLegList().GetItemCount(), 100);
    ASSERT_EQ(Frame().boxes.size(), 1u);
    EXPECT_EQ(Frame().boxes[0].text, "最多只能添加100个品种。");
    // A refused leg leaves the strategy unmodified, so closing does not ask about changes.
    EXPECT_EQ(m.IsModified(), 0);
    m.EndDialog(IDCANCEL);
  });
}

TEST_F(StrategyManagerTest, AFileOfMoreLegsThanTheListHoldsShowsNoneAndSaysWhy) {
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "Jongmok|0|0|1|0|0|1|\r\n";
  Strategy("Huge", lines);
  Run([this](CScriptedManager& m) {
    EXPECT_EQ(m.GetCurrentIndex(), 0);
    // None are shown, rather than the first hundred: a partial list, once saved, would cut the
    // file short.
    EXPECT_EQ(m.GetLegList().GetItemCount(), 0);
    ASSERT_EQ(Frame().boxes.size(), 1u);
    EXPECT_EQ(Frame().boxes[0].text, "策略文件Huge.sty的品种超过100个，无法读取。");
    EXPECT_EQ(m.IsModified(), 0);
    m.EndDialog(IDCANCEL);
  });
  // The 12 bytes are the name line: "Name|" is 5, "Huge" 4, the bar 1 and the line end 2.
  EXPECT_EQ(Read("Huge").size(), 12 + lines.size()) << "the file is left as it was";
}

TEST_F(StrategyManagerTest, RenamesAndDeletesActOnTheFiles) {
  Strategy("Alpha", "Jongmok|0|0|0|0|0|1|\r\n");
  Strategy("Beta", "Jongmok|0|0|1|0|1|3|\r\n");
  // The names at the end answer the two renames in order: BETA is refused, Gamma is taken. The
  // remembered "beta" finds Beta despite its letter case.
  Run(
      [this](CScriptedManager& m) {
        EXPECT_EQ(m.GetCurrentIndex(), 1) << "the remembered name is selected";
        // Its own name in other letter case is taken.
        m.SendMessage(WM_COMMAND, CStrategyManager::kRename);
        // The refusal leaves the file and the entry as they were, so the next rename starts from
        // Beta again.
        EXPECT_EQ(Boxes(), std::vector<UINT>{60731});
        m.SendMessage(WM_COMMAND, CStrategyManager::kRename);
        EXPECT_TRUE(Exists("Gamma"));
        EXPECT_FALSE(Exists("Beta"));
        CString text;
        m.GetStrategyList().GetText(1, text);
        EXPECT_STREQ(text, "Gamma");
        // The remembered name follows the rename, and the caller uses it to find the strategy
        // again.
        EXPECT_STREQ(m.m_strRemembered, "Gamma");
        // Deleting the second of two shows the first.
        m.SendMessage(WM_COMMAND, CStrategyManager::kDeleteStrategy);
        EXPECT_FALSE(Exists("Gamma"));
        EXPECT_EQ(m.GetCurrentIndex(), 0);
        EXPECT_EQ(m.Row(0), "1|近月份   C ATM |做多|1");
        // After a delete the remembered name is empty, even though another strategy is now shown.
        EXPECT_STREQ(m.m_strRemembered, "");
        // Deleting the only one leaves none.
        m.SendMessage(WM_COMMAND, CStrategyManager::kDeleteStrategy);
        // With no strategy left the index is -1. Commands that need one are disabled, and New
        // stays enabled as the way out of that state.
        EXPECT_EQ(m.GetCurrentIndex(), -1);
        EXPECT_EQ(m.GetStrategyList().GetCount(), 0);
        EXPECT_EQ(m.IsCommandEnabled(CStrategyManager::kCopy), 0);
        EXPECT_EQ(m.IsCommandEnabled(CStrategyManager::kNew), 1);
        m.EndDialog(IDCANCEL);
      },
      "beta", {"BETA", "Gamma"});
  EXPECT_FALSE(Exists("Alpha"));
}

TEST_F(StrategyManagerTest, CloseAsksForUnsavedLegsAndOkSavesFirst) {
  Strategy("S", "Jongmok|0|0|0|0|0|1|\r\n");
  // The answer for the boxes is set before the dialog runs; the first question about unsaved legs
  // is thus declined.
  Frame().nAnswer = IDNO;
  EXPECT_EQ(Run([this](CScriptedManager& m) {
              // The button carries one caption when nothing is unsaved and another when there are
              // changes. The caption changes in the idle pass, so WM_KICKIDLE is sent before each
              // later look at it.
              EXPECT_STREQ(m.SaveCaption(), "设置完成");
              m.SelectLegs({0});
              m.SendMessage(WM_COMMAND, CStrategyManager::kDeleteLegs);
              EXPECT_EQ(m.IsModified(), 1);
              m.SendMessage(WM_KICKIDLE, 0, 0);
              EXPECT_STREQ(m.SaveCaption(), "保存");
              // Declining keeps the dialog open; accepting closes it without saving.
              m.SendMessage(WM_COMMAND, CStrategyManager::kCancel);
              EXPECT_EQ(Boxes(), std::vector<UINT>{60732});
              EXPECT_TRUE(m.ContinueModal());
              Frame().nAnswer = IDYES;
              // Asked again and accepted, the dialog closes with IDCANCEL, and the deleted leg is
              // still in the file.
              m.SendMessage(WM_COMMAND, CStrategyManager::kCancel);
            }),
            IDCANCEL);
  EXPECT_EQ(Read("S"), "Name|S|\r\nJongmok|0|0|0|0|0|1|\r\n");
  EXPECT_EQ(Run([this](CScriptedManager& m) {
              m.SelectLegs({0});
              m.SendMessage(WM_COMMAND, CStrategyManager::kDeleteLegs);
              // The same button does two things: with changes it saves and the dialog stays open,
              // and without changes it closes with IDOK. The script therefore sends it twice.
              m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
              EXPECT_EQ(m.IsModified(), 0);
              m.SendMessage(WM_KICKIDLE, 0, 0);
              EXPECT_STREQ(m.SaveCaption(), "设置完成");
              EXPECT_EQ(Read("S"), "Name|S|\r\n");
              m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
            }),
            IDOK);
  EXPECT_STREQ(last_remembered_, "S");
}

TEST_F(StrategyManagerTest, NewAndCopyAreWrittenWhenSaved) {
  Strategy("Base", "Jongmok|0|0|0|+1|0|1|\r\n");
  Run(
      [this](CScriptedManager& m) {
        m.SendMessage(WM_COMMAND, CStrategyManager::kCopy);
        // The proposal is the current name followed by a space and 副本; the scripted answer is the
        // same text.
        EXPECT_STREQ(m.asked.back(), "Base 副本");
        // Until it is saved the copy exists only in the list.
        EXPECT_FALSE(Exists("Base 副本"));
        EXPECT_EQ(m.GetLegList().GetItemCount(), 1) << "the legs stay";
        m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
        EXPECT_EQ(Read("Base 副本"), "Name|Base 副本|\r\nJongmok|0|0|0|+1|0|1|\r\n");
        m.GetOptionPage().m_nMonth = 1;
        // Row 7 makes this a put at ATM - 2. It is there for the picture and is deleted again
        // below, so the copy is saved with its one leg.
        m.AddOptionLeg(1, 2, 7);
        m.ShowWindow(SW_SHOW);
        m.SendMessage(WM_KICKIDLE, 0, 0);
        Shot(&m, "strategy-manager");
        m.SelectLegs({1});
        m.SendMessage(WM_COMMAND, CStrategyManager::kDeleteLegs);
        m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
        // A new name equal to an entry is refused; a new strategy starts empty.
        m.SendMessage(WM_COMMAND, CStrategyManager::kNew);
        // The scripted answer "base" differs from Base only in letter case, and that counts as
        // equal.
        EXPECT_EQ(Boxes(), std::vector<UINT>{60709});
        m.SendMessage(WM_COMMAND, CStrategyManager::kNew);
        EXPECT_EQ(m.GetLegList().GetItemCount(), 0);
        // A new strategy counts as modified from the start, so saving it writes a file even
        // without legs.
        EXPECT_EQ(m.IsModified(), 1);
        m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
        EXPECT_EQ(Read("Empty"), "Name|Empty|\r\n");
        m.EndDialog(IDOK);
      },
      "", {"Base 副本", "base", "Empty"});
}

TEST_F(StrategyManagerTest, AFailedSaveSaysWhyAndNewGoesOnOnceTheChangesAreDropped) {
  Strategy("S", "Jongmok|0|0|0|0|0|1|\r\n");
  const std::string before = Read("S");
  // The full text of the failure, the reason on its second line; it names the lack of disk space
  // that the hook below brings about.
  const char* full = "策略保存失败，原有内容未变更。\n磁盘空间不足";
  // Gives each box as its string id or, when it has none, as its text, so one list shows both
  // kinds in the order they came.
  auto texts = [this] {
    std::vector<std::string> out;
    for (const auto& box : Frame().boxes) out.push_back(box.stringId != 0 ? std::to_string(box.stringId) : box.text);
    Frame().boxes.clear();
    return out;
  };
  Run(
      [&](CScriptedManager& m) {
        m.AddOptionLeg(1, 2, 5);
        m.SetModified(1);
        // Only writing fails, with the error for a full disk; the other file calls return 0 and go
        // through.
        platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kWrite ? ENOSPC : 0; });
        // 保存: the reason, and the dialog as it was.
        m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
        EXPECT_EQ(texts(), std::vector<std::string>{full});
        EXPECT_EQ(m.IsModified(), 1);
        EXPECT_EQ(m.GetLegList().GetItemCount(), 2);
        // 新建 asks to drop what cannot be saved; declined, nothing changes.
        Frame().nAnswer = IDNO;
        // New asks for the name first, then tries to save, and only when that fails asks whether
        // to drop the changes. The declined try has therefore already used up a name, which is why
        // "Fresh" stands twice in the list.
        m.SendMessage(WM_COMMAND, CStrategyManager::kNew);
        EXPECT_EQ(texts(), (std::vector<std::string>{full, "60734"}));
        EXPECT_EQ(m.GetStrategyList().GetCount(), 1);
        EXPECT_EQ(m.GetLegList().GetItemCount(), 2);
        // Accepted: the new strategy is made; S keeps its file.
        Frame().nAnswer = IDYES;
        m.SendMessage(WM_COMMAND, CStrategyManager::kNew);
        EXPECT_EQ(texts(), (std::vector<std::string>{full, "60734"}));
        // S stays in the list because it has a file; only its unsaved leg was dropped.
        EXPECT_EQ(m.GetStrategyList().GetCount(), 2);
        CString current;
        m.GetStrategyList().GetText(m.GetCurrentIndex(), current);
        EXPECT_STREQ(current, "Fresh");
        // A strategy never written, dropped, leaves the list.
        m.SendMessage(WM_COMMAND, CStrategyManager::kNew);
        EXPECT_EQ(texts(), (std::vector<std::string>{full, "60734"}));
        ASSERT_EQ(m.GetStrategyList().GetCount(), 2);
        m.GetStrategyList().GetText(m.GetCurrentIndex(), current);
        EXPECT_STREQ(current, "Third");
        // Fresh was never written, so dropping its changes leaves nothing to show, and the count
        // stays at 2 with S and Third.
        EXPECT_EQ(m.FindName("Fresh"), -1);
        // The hook is global to the process: it must be taken out here, both for the save below
        // and for the tests that follow.
        platform::SetFileFaultHook(nullptr);
        m.SendMessage(WM_COMMAND, CStrategyManager::kSave);
        EXPECT_TRUE(texts().empty());
        m.EndDialog(IDCANCEL);
      },
      "", {"Fresh", "Fresh", "Third"});
  // The failed saves left the earlier content of S whole, not cut short or empty.
  EXPECT_EQ(Read("S"), before);
  EXPECT_EQ(Read("Third"), "Name|Third|\r\n");
  EXPECT_FALSE(Exists("Fresh"));
}

// The user page in a sheet of its own, the manager answered by a script.
class CScriptedUserPage : public CStrategyUserPage {
 public:
  // Stands in for the trader's work in the manager; it may change files and the remembered name.
  // When it is empty the manager counts as opened and closed.
  std::function<void(CStrategyManager&)> script;

 protected:
  // Replaces the modal run: the page prepares the manager object and reads it back afterwards, but
  // no window is opened.
  INT_PTR RunManager(CStrategyManager& dlg) override {
    if (script) script(dlg);
    return IDOK;
  }
};

TEST_F(StrategyManagerTest, TheUserListFollowsTheManagersRenameAndDelete) {
  Strategy("One", "");
  Strategy("Two", "");
  CScriptedUserPage page;
  CPropertySheet sheet;
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create(&Host(), WS_CHILD | WS_VISIBLE, 0));
  ASSERT_EQ(page.GetList().GetCount(), 2);
  page.GetList().SetCurSel(1);
  // The page passes in the name of its selected strategy and, after the run, selects whatever name
  // the manager then remembers.
  page.script = [this](CStrategyManager& dlg) {
    EXPECT_STREQ(dlg.m_strRemembered, "Two");
    // Renames the file behind the page's back, so the new name can only reach the list by reading
    // the folder again.
    fs::rename(File("Data/PositionGroup/Strategy/User/Two.sty"), File("Data/PositionGroup/Strategy/User/Zed.sty"));
    // Written in other letter case on purpose: the entry Zed must still be found.
    dlg.m_strRemembered = "ZED";
  };
  page.OnOpenManager();
  CString text;
  page.GetList().GetText(page.GetSelection(), text);
  EXPECT_STREQ(text, "Zed");
  EXPECT_EQ(page.GetTemplates().size(), 2u);
  page.script = [this](CStrategyManager& dlg) {
    fs::remove(File("Data/PositionGroup/Strategy/User/Zed.sty"));
    dlg.m_strRemembered.Empty();
  };
  page.OnOpenManager();
  // With nothing remembered the selection goes to the first entry, here One, the only strategy
  // left.
  EXPECT_EQ(page.GetSelection(), 0);
  EXPECT_EQ(page.GetList().GetCount(), 1);
  // The sheet's window is destroyed while the page, which belongs to this function, still exists.
  sheet.DestroyWindow();
}

}  // namespace strategymanagertest
