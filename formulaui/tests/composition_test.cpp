// The system composition dialog run modally and headless: composing a strategy from
// signals and saving it, the signals offered under each filter, changing strategies with
// unsaved changes, the strategy files with their chart notices, and the pages' values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialog_boxes.h"
#include "dialog_driver.h"
#include "formulaui/composition.h"
#include "formulaui/signalmerge.h"
#include "platform/afxcmn.h"
#include "platform/testing/display.h"
#include "platform/winfile.h"

namespace composition_tests {

namespace fs = std::filesystem;
using formulaui_test::DialogDriver;
using formulaui_test::g_answers;
using formulaui_test::g_boxes;
using formulaui_test::RecordBox;
using formulaui_test::Res;
using formulaui_test::Shot;
using Dialog = CSystemCompositionManager;

// Runs a script on the modal dialog of one class that opens from inside another one.
class NestedDriver : public CWnd {
 public:
  // The window is never shown; it exists to receive kRun. A posted message is delivered by
  // whichever message loop is running, so when a click has opened an inner dialog, that dialog's
  // own modal loop hands kRun to this window.
  NestedDriver() { CreateEx(0, AfxRegisterWndClass(0), "nested", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~NestedDriver() override { DestroyWindow(); }
  // Call this before the click that opens the inner dialog, because that click does not return
  // until the inner dialog has closed. The message is posted, not sent, so the search starts once
  // a loop pumps messages. One script is held at a time, and arming again replaces it and restarts
  // the count of tries.
  void Arm(CRuntimeClass* kind, std::function<void(CDialog&)> script) {
    kind_ = kind;
    script_ = std::move(script);
    tries_ = 0;
    PostMessage(kRun);
  }
  // Counts the dialogs found, not the times Arm was called. A search that gives up is silent, so a
  // test that depends on the inner dialog having opened has to check this number.
  int runs = 0;

 protected:
  static constexpr UINT kRun = WM_APP + 72;
  struct Search {
    CRuntimeClass* kind;
    CDialog* found;
  };
  // Returning FALSE ends the enumeration at the first match. Only windows with a permanent object
  // are considered, so the cast sees the real dialog class. ContinueModal passes over dialogs that
  // are not in a modal loop, and the class check passes over the composition dialog, which is
  // modal at the same time.
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (dlg == nullptr || !dlg->ContinueModal() || !dlg->IsKindOf(search->kind)) return TRUE;
    search->found = dlg;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRun) return CWnd::WindowProc(message, wParam, lParam);
    Search search{kind_, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&search));
    // The dialog may not be up yet when the message arrives, so the search posts itself again. The
    // first 49 misses repost and the 50th gives up, which keeps a dialog that never opens from
    // circulating the message forever.
    if (search.found == nullptr) {
      if (++tries_ < 50) PostMessage(kRun);
      return 0;
    }
    ++runs;
    if (script_) script_(*search.found);
    // A script that leaves its dialog open would block the outer click for good, so the dialog is
    // ended here. IDABORT differs from the IDOK the scripts use, so the caller does not take it
    // for a confirmation.
    if (search.found->ContinueModal()) search.found->EndDialog(IDABORT);
    return 0;
  }

 private:
  CRuntimeClass* kind_ = nullptr;
  std::function<void(CDialog&)> script_;
  int tries_ = 0;
};

// A strategy chart of this process: it logs the notices it gets and uses one formula.
class TestChart : public CWnd {
 public:
  // Only the handle matters: ListChart writes it to the chart list so that notices reach this
  // window. Declare the chart before the dialog runs and keep it until the log has been compared.
  TestChart() { CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~TestChart() override { DestroyWindow(); }
  std::vector<std::string> log;  // "code name" and "5:action name|previous name"
  // The path this chart claims to be showing. It is compared as a whole string with the path in
  // the query, so tests build it with PathOf and set it again after a rename.
  std::string inUsePath;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_COPYDATA) return CWnd::WindowProc(message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Both kinds of record arrive as WM_COPYDATA and are told apart by size, not by dwData, so the
    // two structures must differ in size. A tree record with action 2, name Moved and previous
    // name Next_Copy is logged as "5:2 Moved|Next_Copy".
    if (data->cbData == sizeof(_MODIFY_FORMULA_TREE)) {
      const auto* tree = static_cast<const _MODIFY_FORMULA_TREE*>(data->lpData);
      EXPECT_EQ(tree->kind, KIND_STRATEGY);
      EXPECT_EQ(tree->nodeKind, 6);
      log.push_back("5:" + std::to_string(tree->action) + " " + tree->name + "|" + tree->previousName);
      return 0;
    }
    const auto* record = static_cast<const MODIFY_FORMULA*>(data->lpData);
    // The in-use query is answered through the return value and left out of the log, so the
    // expected logs list announcements only, however often the dialog asks.
    if (data->dwData == FORMULA_NOTICE_IN_USE) return inUsePath == record->path ? 1 : 0;
    log.push_back(std::to_string(data->dwData) + " " + record->newName);
    return 0;
  }
};

// The defaults describe a signal that the dialog offers, so a table row spells out the dialect,
// verified state or password only where it is an exception.
struct SignalSpec {
  const char* name;
  int flags[4];  // buy, sell, exit long, exit short
  const char* text;
  const char* input;  // "Len=10" or empty
  char dialect = 'Q';
  int verified = 1;
  bool password = false;
};

// Alpha and Beta both call their input Len, which makes the merge tell the two apart. The order
// flags are chosen so that each filter gives a different list; a signal added here also changes
// the lists expected in the filter test.
const SignalSpec kSignals[] = {
    {"Alpha", {1, 0, 1, 0}, "Input: Len(10);\r\nIf Close > Average(Close, Len) Then Buy(\"A\");\r\n", "Len=10"},
    {"Beta", {0, 1, 0, 1}, "Input: Len(20);\r\nIf Close < Average(Close, Len) Then Sell(\"B\");\r\n", "Len=20"},
    {"Gamma", {1, 0, 0, 0}, "If Close > Open Then Buy(\"G\");\r\n", ""},
    {"Delta", {0, 0, 0, 1}, "If Close > Open Then ExitShort(\"D\");\r\n", ""},
    {"Both", {1, 1, 0, 0}, "If Close > Open Then Buy(\"U\") Else Sell(\"V\");\r\n", ""},
    {"Other", {1, 0, 1, 0}, "If Close > Open Then Buy(\"O\");\r\n", "", 'T'},
    {"Draft", {1, 0, 0, 0}, "If Close > Open Then Buy(\"X\");\r\n", "", 'Q', 0},
    {"Locked", {1, 0, 0, 0}, "If Close > Open Then Buy(\"L\");\r\n", "", 'Q', 1, true},
};

// SecurityTempSet rewrites its argument in place, so it works on a copy and the caller's text
// stays scrambled. The second argument 0 undoes what 1 does in MakeSignal.
std::string Plain(const CString& scrambled) {
  CString text(scrambled);
  CFormulaManager::SecurityTempSet(text, 0);
  return text.GetString();
}

// The names come in display order, so comparing the result checks sorting and row count along with
// the names.
std::vector<std::string> Rows(CListCtrl& list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) rows.push_back(list.GetItemText(row, 0).GetString());
  return rows;
}

// The notification goes straight to the parent, so the button's own enabled state plays no part;
// tests that care about it call Enabled first. The call is synchronous, and any inner dialog or
// message box opened by the command is finished when it returns.
void Click(CWnd& d, int id) {
  d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->GetSafeHwnd()));
}

// A check box or radio button pressed as a user does.
void Press(CWnd& parent, int id) { ::SendMessage(parent.GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0); }

// Row -1 addresses all rows, which clears the old selection first; for the same reason the rows
// passed in must exist. On the strategy list the selection itself switches strategies, so the
// answers to any question must be queued before this call.
void SelectOnly(CListCtrl& list, std::initializer_list<int> rows) {
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int row : rows) list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The match is exact, including case, and -1 means not listed. A row number holds only until the
// list is sorted or refilled, so callers look it up again each time.
int RowOf(CListCtrl& list, const char* name) {
  const std::vector<std::string> rows = Rows(list);
  const auto at = std::find(rows.begin(), rows.end(), name);
  return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

// A click on a tab of the dialog's sheet, as a user makes it.
void ClickTab(Dialog& d, int index) {
  CTabCtrl* tabs = d.m_tabs.m_sheet.GetTabControl();
  CRect tab;
  // A failed ASSERT leaves only this function, not the calling test, so callers check the active
  // page themselves where it matters. The rectangle is in the tab control's client coordinates,
  // which is what the mouse messages expect.
  ASSERT_TRUE(tabs->GetItemRect(index, &tab));
  const LPARAM at = MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y);
  const HWND hwnd = tabs->GetSafeHwnd();  // the page change frees temporary window objects
  ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessage(hwnd, WM_LBUTTONUP, 0, at);
}

// The caption shows what OK would do: part 0 of string 20127 while a new strategy is unsaved, part
// 1 when there is nothing to save.
CString OkText(CWnd& d) {
  CString text;
  d.GetDlgItemText(IDOK, text);
  return text;
}

std::string Part(UINT id, int index) {
  CString text;
  AfxExtractSubString(text, Res(id).c_str(), index, '|');
  return text.GetString();
}

// Buttons are refreshed when the modal loop goes idle, which cannot happen while a script is
// running inside it. Sending WM_KICKIDLE forces the refresh; without it the state from before the
// last action would be read.
bool Enabled(Dialog& d, int id) {
  d.SendMessage(WM_KICKIDLE);
  return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

// Each test works in a temporary program folder of its own, filled with the same signals.
// Strategies are made per test, since their names and number decide what the dialog selects and
// asks.
class Composition : public ::testing::Test {
 protected:
  void SetUp() override {
    // The boxes and answers are globals shared by all tests, so leftovers of an earlier test would
    // otherwise answer the questions of this one.
    g_boxes.clear();
    g_answers.clear();
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    CString warm("x");  // the cipher reads its settings from the program folder once
    // This has to come before SetExecuteDirectory below: from then on the program folder is the
    // temporary one, which holds only what SetUp puts there.
    CFormulaManager::SecurityTempSet(warm, 1);
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process run in turn and can share the name, because TearDown removes the folder.
    folder_ = formulaui_test::g_startFolder / ("composition_" + std::to_string(::getpid()));
    for (int kind : {KIND_SIGNAL, KIND_STRATEGY}) {
      std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
      std::replace(sub.begin(), sub.end(), '\\', '/');
      // The formula path begins with a separator. Appending an absolute path with the / operator
      // would discard folder_, so the first character is dropped: "/a/b/" becomes "a/b/" and lands
      // below the temporary folder.
      fs::create_directories(folder_ / sub.substr(1));
    }
    std::ofstream(folder_ / "TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=ENGLISH\r\n";
    fs::current_path(folder_);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    // The signals come last because PathOf builds on the execute directory, and the folders must
    // already exist.
    for (const SignalSpec& s : kSignals) MakeSignal(s);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    // The temporary folder is the current directory until here, so the process steps out of it
    // before it is removed.
    fs::current_path(formulaui_test::g_startFolder);
    fs::remove_all(folder_);
  }
  // The parts are joined without separators, since the formula path brings its own at both ends.
  // The directory is read on each call, so the result is right only between SetUp and TearDown.
  // Being static, it can also be used in lambdas that capture nothing.
  static std::string PathOf(int kind, const std::string& name) {
    return std::string(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(kind).GetString() +
           name + CFormulaManager::GetFormulaDotExtension(kind).GetString();
  }
  // The path still has its backslashes, so the check goes through the platform's file function,
  // not std::filesystem, for which SetUp has to convert them.
  static bool Exists(int kind, const std::string& name) {
    return ::GetFileAttributes(PathOf(kind, name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  void MakeSignal(const SignalSpec& s) {
    _FORMULA_BASICINFO info;
    info.kind = KIND_SIGNAL;
    info.name = s.name;
    CFormulaManager manager;
    // This allocates the block behind info.data, which belongs to info until DeleteFormulaPointer
    // frees it at the end.
    manager.LoadNewFormula(&info);
    auto* block = static_cast<SIGNAL*>(info.data);
    block->header.verified = static_cast<BYTE>(s.verified);
    block->header.dialect = s.dialect;
    for (int k = 0; k < 4; ++k) block->orderKinds[k] = s.flags[k];
    if (block->inputs == nullptr) block->inputs = new CPtrArray;
    if (*s.input != 0) {
      const std::string pair = s.input;
      const size_t eq = pair.find('=');
      // For "Len=10" the sign is at position 3, so the name is the first three characters, "Len",
      // and the value starts at position 4, "10". The array owns the new object as a bare pointer.
      block->inputs->Add(new FormulaInput{pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str()});
    }
    CString text(s.text);
    // Formula text is kept scrambled in the block, so the plain text of the table must be
    // converted before it is stored.
    CFormulaManager::SecurityTempSet(text, 1);
    block->body.text = text;
    if (s.password) {
      block->security.flags = FORMULA_SECURITY_PASSWORD;
      info.password = "secret";
    }
    info.path = PathOf(KIND_SIGNAL, s.name).c_str();
    ASSERT_EQ(manager.SaveFormula(&info), 0) << s.name;
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  }
  // A strategy file merged from signals, with its show option 3 and a comment.
  void MakeStrategy(const char* name, std::vector<const char*> signals) {
    _FORMULA_BASICINFO info;
    info.kind = KIND_STRATEGY;
    info.name = name;
    CFormulaManager manager;
    manager.LoadNewFormula(&info);
    auto* block = static_cast<STRATEGY*>(info.data);
    if (block->signals == nullptr) block->signals = new CPtrArray;
    for (const char* s : signals) block->signals->Add(new SignalNameInStrategy{s, "", {}});
    CSignalMerge merge;
    // The merge reads the signal files, so the named signals must already be on disk. It returns 0
    // on success.
    ASSERT_EQ(merge.SignalMergeToStrategy(block, "", nullptr), 0);
    merge.ConvInputValueString();
    block->header.text2 = std::string("About ").append(name).c_str();
    // These are starting values for the style test, which flips option3 to 1 and linkSignal to 0
    // and expects option1 to come through as 1. Changing them here changes what that test proves.
    block->show.option1 = 1;
    block->show.option3 = 0;
    block->show.linkSignal = 1;
    info.path = PathOf(KIND_STRATEGY, name).c_str();
    ASSERT_EQ(manager.SaveFormula(&info), 0) << name;
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  }
  // The strategy file as stored.
  struct Stored {
    // Stored holds copies, because Read frees the loaded block before it returns. An input is kept
    // as one string, such as "Alpha_Len=15", so name and value are compared together.
    std::vector<std::string> signals, inputs;
    std::string comment;
    int verified = 0;
    FormulaSignalShow show;
    FormulaSignalPyramiding pyramiding;
    FormulaSignalProperty properties[4];
  };
  // A new manager loads the file from disk, so the result shows what was really saved and nothing
  // that lives only in the open dialog.
  static Stored Read(const std::string& name) {
    _FORMULA_BASICINFO info;
    info.kind = KIND_STRATEGY;
    info.path = PathOf(KIND_STRATEGY, name).c_str();
    CFormulaManager manager;
    Stored stored;
    // ASSERT cannot be used in a function that returns a value. On a failed load without a block,
    // the empty Stored goes back and the caller's comparison fails, without a null pointer being
    // followed.
    EXPECT_EQ(manager.LoadFormula(&info, FALSE, TRUE), 0) << name;
    const auto* block = static_cast<const STRATEGY*>(info.data);
    if (block == nullptr) return stored;
    for (INT_PTR i = 0; block->signals && i < block->signals->GetSize(); ++i)
      stored.signals.push_back(static_cast<SignalNameInStrategy*>(block->signals->GetAt(i))->name.GetString());
    for (INT_PTR i = 0; block->inputs && i < block->inputs->GetSize(); ++i) {
      const auto* input = static_cast<FormulaInput*>(block->inputs->GetAt(i));
      stored.inputs.push_back(std::string(input->name) + "=" + input->value.GetString());
    }
    stored.comment = block->header.text2.GetString();
    stored.verified = block->header.verified;
    stored.show = block->show;
    stored.pyramiding = block->pyramiding;
    for (int k = 0; k < 4; ++k) stored.properties[k] = block->properties[k];
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
    return stored;
  }
  // The text the merger makes of the signals.
  static std::string MergedText(std::vector<const char*> signals) {
    // The block lives on the stack and never passes through DeleteFormulaPointer, so its lists and
    // their elements are freed by hand below.
    STRATEGY block;
    block.signals = new CPtrArray;
    for (const char* s : signals) block.signals->Add(new SignalNameInStrategy{s, "", {}});
    CSignalMerge merge;
    EXPECT_EQ(merge.SignalMergeToStrategy(&block, "", nullptr), 0);
    const std::string text = Plain(block.body.text);
    // CPtrArray stores void pointers, and an object must be deleted through its own type. Which
    // list is being walked decides the cast, so a list added here needs its own branch. A null
    // list skips the loop, and deleting it does nothing.
    for (CPtrArray* list : {block.signals, block.inputs, block.optimizeInputs, block.internalInputs}) {
      for (INT_PTR i = 0; list && i < list->GetSize(); ++i) {
        if (list == block.signals) delete static_cast<SignalNameInStrategy*>(list->GetAt(i));
        else if (list == block.inputs) delete static_cast<FormulaInput*>(list->GetAt(i));
        else if (list == block.optimizeInputs) delete static_cast<OptimizeInput*>(list->GetAt(i));
        else delete static_cast<InternalInput*>(list->GetAt(i));
      }
      delete list;
    }
    return text;
  }
  // A chart listed in SystemChart.dat; false when the test program's windows get no notices.
  bool ListChart(TestChart& chart) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the probe below needs it. The handle is written as a decimal number under index 0.
    std::ofstream(folder_ / "SystemChart.dat", std::ios::binary)
        << "[p_list]\r\ncount=1\r\n0=" << static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chart.GetSafeHwnd()))
        << "\r\n";
    chart.inUsePath = "probe";
    MODIFY_FORMULA probe = {};
    // The record starts zeroed and at most size minus one characters are copied, so the path
    // always ends in a null.
    std::strncpy(probe.path, "probe", sizeof(probe.path) - 1);
    // The chart answers 1 only for the path it was just given, so a result of 1 proves that the
    // file was read, the window found and the answer brought back. The query leaves the log empty
    // for the test.
    const bool heard = CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &probe) == 1;
    chart.inUsePath.clear();
    return heard;
  }
  // The script is armed before DoModal, which blocks until the dialog ends. For that reason
  // scripts may capture the test's locals by reference. A failed ASSERT in a script ends the
  // script alone, and the test goes on after Run.
  INT_PTR Run(Dialog& dlg, std::function<void(Dialog&)> script) {
    driver_.Arm([&, script](CDialog& d) { script(static_cast<Dialog&>(d)); });
    return dlg.DoModal();
  }
  // Returns the boxes since the last clear, in order. Comparing the whole list also proves that no
  // further box appeared, so tests clear g_boxes before each new step.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : g_boxes) texts.push_back(box.text);
    return texts;
  }

  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  DialogDriver driver_;
  NestedDriver nested_;
  fs::path folder_;
  std::string savedFolder_;
};

TEST_F(Composition, ComposingANewStrategyFromSignalsAndSavingIt) {
  TestChart chart;
  const bool charts = ListChart(chart);
  // With Zeta on disk the dialog opens with a strategy loaded, and the new name Combo has to be
  // sorted in ahead of it.
  MakeStrategy("Zeta", {"Gamma"});
  Dialog dlg("user", "");
  const INT_PTR result = Run(dlg, [&](Dialog& d) {
    EXPECT_EQ(Rows(d.m_strategyList), (std::vector<std::string>{"Zeta"}));
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Zeta"));
    EXPECT_EQ(OkText(d), CString(Part(20127, 1).c_str()));

    nested_.Arm(RUNTIME_CLASS(GetInfoDlg), [](CDialog& name) {
      name.SetDlgItemText(IDC_FORMULA_NAME, "Combo");
      name.SendMessage(WM_COMMAND, IDOK);
    });
    Click(d, Dialog::kNew);
    ASSERT_EQ(nested_.runs, 1);
    EXPECT_EQ(Rows(d.m_strategyList), (std::vector<std::string>{"Combo", "Zeta"})) << "listed at once";
    EXPECT_EQ(d.m_strategyList.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_FALSE(Exists(KIND_STRATEGY, "Combo")) << "written by the first save only";
    EXPECT_TRUE(d.IsNewStrategy());
    EXPECT_EQ(OkText(d), CString(Part(20127, 0).c_str()));
    EXPECT_TRUE(Rows(d.m_addPage.m_list).empty());
    EXPECT_FALSE(Enabled(d, Dialog::kCopy)) << "no signals yet";

    // Adding: the selected signals in row order; one already listed (in any case) is skipped.
    CXListCtrl& signals = d.m_signalList;
    // Gamma has no input, so the three signals cover merging both with and without inputs.
    SelectOnly(signals, {RowOf(signals, "Alpha"), RowOf(signals, "Beta"), RowOf(signals, "Gamma")});
    ASSERT_TRUE(Enabled(d, Dialog::kAdd));
    Click(d, Dialog::kAdd);
    CXListCtrl& rows = d.m_addPage.m_list;
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Ticks in the order buy, exit long, sell, exit short.
    for (int c = 1; c <= 4; ++c) {
      // Column 0 is the name, and -1 means a cell without a tick. Alpha's flags 1,0,1,0 are buy
      // and exit long, which are columns 1 and 2 on screen; Beta's 0,1,0,1 are sell and exit
      // short, columns 3 and 4. The table order and the screen order differ in the middle two.
      EXPECT_EQ(rows.GetCheckbox(0, c), c == 1 || c == 2 ? 1 : -1) << "Alpha " << c;
      EXPECT_EQ(rows.GetCheckbox(1, c), c == 3 || c == 4 ? 1 : -1) << "Beta " << c;
    }
    // The rows just added already count as a change, so the state is cleared first; otherwise the
    // check could not show that the duplicate left it alone. It is set again afterwards because
    // the three rows are still unsaved.
    d.UpdateOKButton(0);
    d.m_addPage.AddSignals(1, "ALPHA|");
    EXPECT_EQ(rows.GetItemCount(), 3);
    EXPECT_FALSE(d.IsModified()) << "nothing added, no change";
    d.UpdateOKButton(1);

    // Moving: the first row up goes to the end, the last row down to the top.
    SelectOnly(rows, {0});
    Click(d, Dialog::kUp);
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
    EXPECT_EQ(rows.GetNextItem(-1, LVNI_SELECTED), 2) << "the moved row stays selected";
    EXPECT_EQ(rows.GetCheckbox(2, 2), 1) << "and keeps its ticks";
    Click(d, Dialog::kDown);
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    SelectOnly(rows, {1});
    Click(d, Dialog::kDown);
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha", "Gamma", "Beta"}));
    // After the move Gamma is in row 1, so this removes Gamma and leaves Alpha and Beta for the
    // merge.
    SelectOnly(rows, {1});
    Click(d, Dialog::kDeleteSignals);
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha", "Beta"}));
    // Removing every signal asks first; refused, the rows stay.
    g_answers = {IDNO};
    Click(d, Dialog::kDeleteAllSignals);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, Res(20118));
    EXPECT_EQ(g_boxes[0].caption, Res(20043));
    EXPECT_EQ(rows.GetItemCount(), 2);
    Shot(d, "composition_signals.png");

    // Leaving the signals page merges them: the inputs are named after the signals.
    ClickTab(d, Dialog::kPageInput);
    ASSERT_EQ(d.ActivePage(), &d.m_inputPage);
    CXListCtrl& inputs = d.m_inputPage.m_list;
    // Both signals name their input Len; the signal name in front keeps the merged names distinct.
    EXPECT_EQ(Rows(inputs), (std::vector<std::string>{"Alpha_Len", "Beta_Len"}));
    SelectOnly(inputs, {0});
    nested_.Arm(RUNTIME_CLASS(CSignalOptimizeDlg), [](CDialog& value) {
      value.SetDlgItemText(IDC_OPTIMIZE_VALUE, "15");
      value.SendMessage(WM_COMMAND, IDOK);
    });
    Click(d.m_inputPage, CSysCompositionInputPage::kEdit);
    EXPECT_STREQ(inputs.GetItemText(0, 1), "15");
    Shot(d, "composition_inputs.png");

    // OK saves and keeps the dialog open.
    g_boxes.clear();
    // A save ends without a box and without closing, so the test looks at the changed state, the
    // OK caption and the file to see that it happened.
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(d.ContinueModal());
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_FALSE(d.IsModified());
    EXPECT_FALSE(d.IsNewStrategy());
    EXPECT_EQ(OkText(d), CString(Part(20127, 1).c_str()));
    ASSERT_TRUE(Exists(KIND_STRATEGY, "Combo"));
    Stored stored = Read("Combo");
    EXPECT_EQ(stored.signals, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(stored.inputs, (std::vector<std::string>{"Alpha_Len=15", "Beta_Len=20"}));
    // The file keeps the signal list; the strategy holds their merged text.
    EXPECT_EQ(Plain(static_cast<STRATEGY*>(d.GetFormulaInfo()->data)->body.text), MergedText({"Alpha", "Beta"}));
    EXPECT_EQ(stored.verified, 1);

    // Another merge keeps the value the user gave.
    ClickTab(d, Dialog::kPageAdd);
    SelectOnly(signals, {RowOf(signals, "Gamma")});
    Click(d, Dialog::kAdd);
    // Gamma brings no input, so the list still has two. Alpha_Len stays 15, although Alpha's file
    // says 10.
    d.SendMessage(WM_COMMAND, IDOK);
    stored = Read("Combo");
    EXPECT_EQ(stored.signals, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(stored.inputs, (std::vector<std::string>{"Alpha_Len=15", "Beta_Len=20"}));
    EXPECT_EQ(Plain(static_cast<STRATEGY*>(d.GetFormulaInfo()->data)->body.text),
              MergedText({"Alpha", "Beta", "Gamma"}));

    ClickTab(d, Dialog::kPageStyle);
    Shot(d, "composition_style.png");
    ClickTab(d, Dialog::kPagePyramid);
    Shot(d, "composition_pyramid.png");
    ClickTab(d, Dialog::kPageGeneral);
    CString name;
    d.m_generalPage.GetDlgItemText(CSysCompositionPage::kName, name);
    EXPECT_STREQ(name, "Combo");
    EXPECT_FALSE(d.m_generalPage.GetDlgItem(CSysCompositionPage::kName)->IsWindowEnabled());
    Shot(d, "composition_general.png");
    d.SendMessage(WM_COMMAND, IDOK);  // no changes: closes
  });
  EXPECT_EQ(result, IDOK);
  if (charts) {
    EXPECT_EQ(chart.log, (std::vector<std::string>{"2 Combo", "5:1 Combo|Combo", "2 Combo", "2 Combo"}))
        << "a new strategy is announced, every save is told";
  }
}

// Filters 0 to 5 on the test signals' order kinds; unverified and password-protected signals
// are never offered.
TEST_F(Composition, SignalsOfferedUnderEachFilter) {
  MakeStrategy("Base", {"Alpha"});
  // Read against the order flags: list 0 has every offered signal, 1 those with entries and no
  // exits, 2 exits and no entries, 3 the long side alone, 4 the short side alone, 5 those with
  // both an entry and an exit. Both buys and sells without exits, so it appears in lists 0 and 1
  // only.
  const std::vector<std::string> expected[] = {
      {"Alpha", "Beta", "Both", "Delta", "Gamma", "Other"},
      {"Both", "Gamma"},
      {"Delta"},
      {"Alpha", "Gamma", "Other"},
      {"Beta", "Delta"},
      {"Alpha", "Beta", "Other"},
  };
  Dialog dlg("user", "Base");
  Run(dlg, [&](Dialog& d) {
    for (int filter = 0; filter < 6; ++filter) {
      d.m_filterCombo.SetCurSel(filter);
      // SetCurSel sends no notification, so the change a user would cause is sent by hand.
      d.SendMessage(WM_COMMAND, MAKEWPARAM(Dialog::kFilter, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(d.m_filterCombo.GetSafeHwnd()));
      EXPECT_EQ(Rows(d.m_signalList), expected[filter]) << "filter " << filter;
    }
    d.m_filterCombo.SetCurSel(0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(Dialog::kFilter, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(d.m_filterCombo.GetSafeHwnd()));
    // Sorting by name: the first click ascending, the next one reversed; the tick columns
    // do not sort.
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = d.m_signalList.GetSafeHwnd();
    click.hdr.idFrom = Dialog::kSignalList;
    click.hdr.code = LVN_COLUMNCLICK;
    d.SendMessage(WM_NOTIFY, Dialog::kSignalList, reinterpret_cast<LPARAM>(&click));
    d.SendMessage(WM_NOTIFY, Dialog::kSignalList, reinterpret_cast<LPARAM>(&click));
    std::vector<std::string> rows = Rows(d.m_signalList);
    // Reading the rows backwards and finding them ascending means that the list is descending.
    EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend()));
    EXPECT_EQ(d.m_signalHeader.GetSortColumn(), 0);
    EXPECT_FALSE(d.m_signalHeader.IsSortAscending());
    click.iSubItem = 2;
    d.SendMessage(WM_NOTIFY, Dialog::kSignalList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Rows(d.m_signalList), rows);
    const int alpha = RowOf(d.m_signalList, "Alpha");
    EXPECT_EQ(d.m_signalList.GetCheckbox(alpha, 1), 1) << "ticks travel with their rows";
    EXPECT_EQ(d.m_signalList.GetCheckbox(alpha, 2), 1);
    EXPECT_EQ(d.m_signalList.GetCheckbox(alpha, 3), -1);

    // A signal of the other dialect is refused.
    EXPECT_EQ(Rows(d.m_addPage.m_list), (std::vector<std::string>{"Alpha"}));
    // Other has dialect T, while Base was made from Alpha, which has dialect Q.
    SelectOnly(d.m_signalList, {RowOf(d.m_signalList, "Other")});
    Click(d, Dialog::kAdd);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(20138)}));
    EXPECT_EQ(Rows(d.m_addPage.m_list), (std::vector<std::string>{"Alpha"}));
    EXPECT_FALSE(d.IsModified());
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

TEST_F(Composition, ChangingStrategiesWithUnsavedChanges) {
  MakeStrategy("Base", {"Alpha"});
  MakeStrategy("Next", {"Beta"});
  Dialog dlg("user", "");
  Run(dlg, [&](Dialog& d) {
    CXListCtrl& rows = d.m_addPage.m_list;
    CXListCtrl& signals = d.m_signalList;
    ASSERT_EQ(d.GetCurrentStrategyName(), CString("Base")) << "the first in ascending order";
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha"}));
    // Each step needs a fresh unsaved change. Gamma serves because neither Base nor Next contains
    // it as loaded; a signal already listed would be skipped and change nothing.
    const auto addGamma = [&] {
      SelectOnly(signals, {RowOf(signals, "Gamma")});
      Click(d, Dialog::kAdd);
      ASSERT_TRUE(d.IsModified());
    };
    CString question;

    // Refused: the changes go and the other strategy loads.
    addGamma();
    g_answers = {IDNO};
    // Selecting the row is what switches strategies, so the question has been asked and answered
    // by the time this returns. The single box expected below also shows that the clearing step in
    // SelectOnly asks nothing.
    SelectOnly(d.m_strategyList, {RowOf(d.m_strategyList, "Next")});
    question.Format(Res(20132).c_str(), "Base");
    EXPECT_EQ(Texts(), (std::vector<std::string>{question.GetString()}));
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Next"));
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Beta"}));
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(Read("Base").signals, (std::vector<std::string>{"Alpha"}));

    // Confirmed: the changes are saved, then the other strategy loads.
    addGamma();
    g_boxes.clear();
    g_answers = {IDYES};
    SelectOnly(d.m_strategyList, {RowOf(d.m_strategyList, "Base")});
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Base"));
    EXPECT_EQ(Read("Next").signals, (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha"}));

    // Confirmed but the save fails (no signals left): the current strategy stays.
    g_boxes.clear();
    // The first answer confirms removing all signals, the second agrees to save. The save then
    // fails with message 20131, the third box in the list.
    g_answers = {IDYES, IDYES};
    Click(d, Dialog::kDeleteAllSignals);
    ASSERT_TRUE(rows.GetItemCount() == 0 && d.IsModified());
    SelectOnly(d.m_strategyList, {RowOf(d.m_strategyList, "Next")});
    question.Format(Res(20132).c_str(), "Base");
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(20118), question.GetString(), Res(20131)}));
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Base"));
    EXPECT_TRUE(d.IsModified());
    // The selection must return to Base; otherwise the list would highlight one strategy while the
    // pages and the next save belonged to another.
    EXPECT_EQ(d.m_strategyList.GetNextItem(-1, LVNI_SELECTED), RowOf(d.m_strategyList, "Base"));
    EXPECT_EQ(d.m_strategyList.GetSelectedCount(), 1u);
    EXPECT_EQ(Read("Base").signals, (std::vector<std::string>{"Alpha"}));

    // Leaving the signals page without signals is refused too.
    g_boxes.clear();
    ClickTab(d, Dialog::kPageStyle);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(20131)}));
    EXPECT_EQ(d.ActivePage(), &d.m_addPage);

    // Closing with changes asks; refused, the dialog stays.
    g_boxes.clear();
    g_answers = {IDNO};
    d.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(20128)}));
    EXPECT_TRUE(d.ContinueModal());
    g_answers = {IDYES};
    d.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(d.ContinueModal());
  });
}

TEST_F(Composition, StrategyFilesAndTheirNotices) {
  TestChart chart;
  if (!ListChart(chart)) GTEST_SKIP() << "windows of the test program are not taken for charts";
  MakeStrategy("Base", {"Alpha"});
  MakeStrategy("Next", {"Beta"});
  // Next is not the first in the list, so this also checks that the name given to the dialog
  // decides what is loaded.
  Dialog dlg("user", "Next");
  Run(dlg, [&](Dialog& d) {
    CXListCtrl& list = d.m_strategyList;
    ASSERT_EQ(d.GetCurrentStrategyName(), CString("Next"));

    // Copy: the copy is written, listed, selected and announced.
    nested_.Arm(RUNTIME_CLASS(GetInfoDlg), [](CDialog& name) {
      CString text;
      name.GetDlgItemText(IDC_FORMULA_NAME, text);
      EXPECT_STREQ(text, "Next_Copy");
      name.SendMessage(WM_COMMAND, IDOK);
    });
    Click(d, Dialog::kCopy);
    EXPECT_TRUE(Exists(KIND_STRATEGY, "Next_Copy"));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Base", "Next", "Next_Copy"}));
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Next_Copy"));
    EXPECT_EQ(Read("Next_Copy").signals, (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(chart.log, (std::vector<std::string>{"2 Next_Copy", "5:1 Next_Copy|Next_Copy"}));

    // Rename onto a file that appeared meanwhile: 20129, the file keeps its name.
    chart.log.clear();
    nested_.Arm(RUNTIME_CLASS(GetInfoDlg), [](CDialog& name) {
      // The script writes the name and path into the dialog's data and ends it directly, so the
      // dialog's own OK handling never runs. This imitates a Base file that appears after the name
      // was accepted, leaving the rename itself to meet the conflict.
      auto& info = *static_cast<GetInfoDlg&>(name).formulaInfo;
      info.name = "Base";
      info.path = PathOf(KIND_STRATEGY, "Base").c_str();
      name.EndDialog(IDOK);
    });
    Click(d, Dialog::kRename);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(20129)}));
    EXPECT_TRUE(Exists(KIND_STRATEGY, "Next_Copy"));

    // A strategy a chart shows: renaming asks 20125; refused, nothing happens.
    g_boxes.clear();
    chart.inUsePath = PathOf(KIND_STRATEGY, "Next_Copy");
    const auto rename = [&](const char* to) {
      nested_.Arm(RUNTIME_CLASS(GetInfoDlg), [to](CDialog& name) {
        name.SetDlgItemText(IDC_FORMULA_NAME, to);
        name.SendMessage(WM_COMMAND, IDOK);
      });
      Click(d, Dialog::kRename);
    };
    g_answers = {IDNO};
    rename("Moved");
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(20125)}));
    EXPECT_TRUE(Exists(KIND_STRATEGY, "Next_Copy"));
    EXPECT_FALSE(Exists(KIND_STRATEGY, "Moved"));
    g_answers = {IDYES};
    rename("Moved");
    EXPECT_FALSE(Exists(KIND_STRATEGY, "Next_Copy"));
    EXPECT_TRUE(Exists(KIND_STRATEGY, "Moved"));
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Moved"));
    // The rename is told twice: code 4 with the new name, then a tree record with action 2
    // carrying the new and the previous name.
    EXPECT_EQ(chart.log, (std::vector<std::string>{"4 Moved", "5:2 Moved|Next_Copy"}));

    // Deleting one that a chart shows asks 10543.
    chart.log.clear();
    g_boxes.clear();
    // The file has a new path since the rename, and the chart compares whole paths, so its claim
    // must follow.
    chart.inUsePath = PathOf(KIND_STRATEGY, "Moved");
    g_answers = {IDYES};
    SelectOnly(list, {RowOf(list, "Moved")});
    Click(d, Dialog::kDelete);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Res(10543)}));
    EXPECT_FALSE(Exists(KIND_STRATEGY, "Moved"));
    EXPECT_EQ(chart.log, (std::vector<std::string>{"3 Moved", "5:4 Moved|Moved"}));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Base", "Next"}));
    EXPECT_EQ(d.GetCurrentStrategyName(), CString("Base")) << "the refilled list selects the first";

    // Deleting several asks once and tells the charts of each file.
    chart.log.clear();
    g_boxes.clear();
    g_answers = {IDYES};
    SelectOnly(list, {0, 1});
    Click(d, Dialog::kDelete);
    CString question;
    // The chart still claims the deleted Moved, so neither file is in use and the question with
    // the count is the only box.
    question.Format(Res(20041).c_str(), 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{question.GetString()}));
    EXPECT_FALSE(Exists(KIND_STRATEGY, "Base"));
    EXPECT_FALSE(Exists(KIND_STRATEGY, "Next"));
    EXPECT_EQ(chart.log, (std::vector<std::string>{"3 Base", "5:4 Base|Base", "3 Next", "5:4 Next|Next"}));
    EXPECT_TRUE(Rows(list).empty());
    EXPECT_EQ(d.GetFormulaInfo(), nullptr);
    EXPECT_TRUE(Rows(d.m_addPage.m_list).empty()) << "the pages are cleared";
    EXPECT_FALSE(Enabled(d, Dialog::kDelete));
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

// The style and pyramiding pages: the inverted price box and a number with separators.
TEST_F(Composition, StyleAndPyramidingValuesAreSaved) {
  MakeStrategy("Base", {"Alpha"});
  Dialog dlg("user", "Base");
  Run(dlg, [&](Dialog& d) {
    ClickTab(d, Dialog::kPageStyle);
    CSysCompositionStylePage& style = d.m_stylePage;
    EXPECT_TRUE(style.IsDlgButtonChecked(CSysCompositionStylePage::kShowPrices)) << "option3 0 shows ticked";
    EXPECT_FALSE(d.IsModified()) << "loading is no change";
    // A colour picked is a change: OK would otherwise close without keeping it.
    style.m_colors[1].SendMessage(kColorNewChosen, RGB(10, 20, 30));
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(style.IsDlgButtonChecked(CSysCompositionStylePage::kLinkSignal));
    EXPECT_TRUE(style.GetDlgItem(CSysCompositionStylePage::kLineStyle)->IsWindowEnabled());
    Press(style, CSysCompositionStylePage::kLinkSignal);
    EXPECT_FALSE(style.GetDlgItem(CSysCompositionStylePage::kLineStyle)->IsWindowEnabled()) << "links off";
    Press(style, CSysCompositionStylePage::kShowPrices);
    EXPECT_TRUE(d.IsModified());
    style.m_sizes[2].SetCurSel(2);
    style.SendMessage(WM_COMMAND, MAKEWPARAM(10512, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(style.m_sizes[2].GetSafeHwnd()));

    ClickTab(d, Dialog::kPagePyramid);
    CSysCompositionPyramidPage& pyramid = d.m_pyramidPage;
    pyramid.SetDlgItemText(CSysCompositionPyramidPage::kContracts, "1,000");
    // The radio buttons have consecutive ids, and the distance from the first is the stored value,
    // so this one is saved as 2.
    Press(pyramid, CSysCompositionPyramidPage::kFirstRadio + 2);

    ClickTab(d, Dialog::kPageGeneral);
    CString comment;
    d.m_generalPage.GetDlgItemText(CSysCompositionPage::kComment, comment);
    EXPECT_STREQ(comment, "About Base");
    d.m_generalPage.SetDlgItemText(CSysCompositionPage::kComment, "Edited");
    ClickTab(d, Dialog::kPagePyramid);
    // OK is pressed on the pyramiding page after edits on three pages, so the checks on the file
    // show that values from pages no longer active are saved too.
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(d.ContinueModal());
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  const Stored stored = Read("Base");
  EXPECT_EQ(stored.properties[1].color, RGB(10, 20, 30));
  EXPECT_EQ(stored.properties[2].size, 2);
  EXPECT_EQ(stored.show.option3, 1) << "unticked is saved as 1";
  EXPECT_EQ(stored.show.linkSignal, 0);
  EXPECT_EQ(stored.show.option1, 1);
  EXPECT_EQ(stored.pyramiding.openContracts, 1000);
  EXPECT_EQ(stored.pyramiding.pyramiding, 2);
  EXPECT_EQ(stored.comment, "Edited");
  EXPECT_EQ(stored.signals, (std::vector<std::string>{"Alpha"}));
}

TEST_F(Composition, ResettingInputsPutsBackTheValuesAsLoaded) {
  MakeStrategy("Base", {"Alpha", "Beta"});
  Dialog dlg("user", "Base");
  Run(dlg, [&](Dialog& d) {
    ClickTab(d, Dialog::kPageInput);
    CXListCtrl& inputs = d.m_inputPage.m_list;
    ASSERT_EQ(Rows(inputs), (std::vector<std::string>{"Alpha_Len", "Beta_Len"}));
    SelectOnly(inputs, {1});
    nested_.Arm(RUNTIME_CLASS(CSignalOptimizeDlg), [](CDialog& value) {
      value.SetDlgItemText(IDC_OPTIMIZE_VALUE, "25.500");
      value.SendMessage(WM_COMMAND, IDOK);
    });
    Click(d.m_inputPage, CSysCompositionInputPage::kEdit);
    EXPECT_STREQ(inputs.GetItemText(1, 1), "25.5") << "shown without trailing zeros";
    EXPECT_TRUE(d.IsModified());
    // Saved into the strategy when the page is left, then reset to the loaded values.
    ClickTab(d, Dialog::kPageAdd);
    // The strategy in memory is checked next to the list, because an edit first lives on the page
    // alone and reaches the strategy when the page is left. Index 1 is Beta_Len.
    EXPECT_EQ(static_cast<FormulaInput*>(CFormulaManager::GetFormulaInputs(d.GetFormulaInfo())->GetAt(1))->value,
              CString("25.5"));
    ClickTab(d, Dialog::kPageInput);
    Click(d.m_inputPage, CSysCompositionInputPage::kReset);
    EXPECT_STREQ(d.m_inputPage.m_list.GetItemText(1, 1), "20");
    // Reset has to change the strategy as well as the list; otherwise the next save would still
    // write 25.5.
    EXPECT_EQ(static_cast<FormulaInput*>(CFormulaManager::GetFormulaInputs(d.GetFormulaInfo())->GetAt(1))->value,
              CString("20"));
    g_answers = {IDYES};
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

// A signal that went away after its row was added: the merge names it and nothing is written,
// so the file's signal list keeps matching the strategy's text.
TEST_F(Composition, AMergeThatFailsWritesNothing) {
  MakeStrategy("Base", {"Alpha"});
  Dialog dlg("user", "Base");
  Run(dlg, [&](Dialog& d) {
    SelectOnly(d.m_signalList, {RowOf(d.m_signalList, "Gamma")});
    Click(d, Dialog::kAdd);
    ASSERT_EQ(Rows(d.m_addPage.m_list), (std::vector<std::string>{"Alpha", "Gamma"}));
    // The row holds just the signal's name, so the list looks unchanged after the file is gone and
    // the loss comes to light in the merge.
    ASSERT_TRUE(::DeleteFile(PathOf(KIND_SIGNAL, "Gamma").c_str()));
    d.SendMessage(WM_COMMAND, IDOK);
    CString text;
    text.Format(Res(20119).c_str(), "Gamma");
    EXPECT_EQ(Texts(), (std::vector<std::string>{text.GetString()}));
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(d.ContinueModal());
    g_answers = {IDYES};
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  // Read after the dialog has closed, this shows that neither the failed save nor the closing
  // added Gamma to the file.
  EXPECT_EQ(Read("Base").signals, (std::vector<std::string>{"Alpha"}));
}

}  // namespace composition_tests
