// The wizard's results: signal formulas sent to the formula manager, compound files saved,
// opened, copied, renamed and deleted, the host's closing check, and the notices the rest
// of the terminal hears.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/faults.h"
#include "widgetlegacy/common.h"

namespace final_merge_tests {

namespace fs = std::filesystem;
using platform::test::PumpMessages;

// Message boxes: their texts, each answered by the next answer (IDOK when none is left).
std::vector<std::string> g_boxes;
std::vector<int> g_answers;

// Installed as the message box hook by SetUp, so no box waits for a user. The text is recorded
// before the answer is chosen, and answers leave the queue from the front: with {IDYES, IDNO} the
// first box gets IDYES, the second IDNO and a third IDOK. An answer that no box consumes stays
// queued for the next one, which is why tests assign the whole queue instead of appending to it.
int AnswerBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  if (g_answers.empty()) return IDOK;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

// The name the user types into the file-name dialog; empty: the dialog is cancelled.
std::string g_typedName;

// Stands in for the file-name prompt so that saving runs without a dialog. FALSE means cancelled
// and leaves the caller's name untouched.
class NamedMergeView : public CFinalMergeView {
  DECLARE_DYNCREATE(NamedMergeView)

 protected:
  BOOL AskFileName(LPCSTR, CString& name) override {
    if (g_typedName.empty()) return FALSE;
    name = g_typedName.c_str();
    return TRUE;
  }
};
// PaneClass hands this view out through RUNTIME_CLASS, so it needs its own runtime class to be
// created dynamically.
IMPLEMENT_DYNCREATE(NamedMergeView, CFinalMergeView)

class NamedWizard : public CConditionbuilderWnd {
 protected:
  // Swaps in the test view for the final merge pane and leaves the other panes to the base class,
  // so the rest of the wizard is the real one.
  CRuntimeClass* PaneClass(Pane pane) const override {
    return pane == kFinalMerge ? RUNTIME_CLASS(NamedMergeView) : CConditionbuilderWnd::PaneClass(pane);
  }
};

// A window of this process that records formula notices and answers "in use" for one path
// (a chart listed in SystemChart.dat) or takes the editor's notices (FormulaEditorClass_4).
struct NoticeWindow {
  HWND hwnd = nullptr;
  // Static because the window procedure has no instance to reach. All notice windows of the
  // process therefore share one record, which SetUp empties before each test.
  static inline std::vector<std::pair<ULONG_PTR, std::string>> notices;
  static inline std::string usedPath;  // the end of the path of a file in use
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      std::string text;
      // The payload type is told by its size alone, and the text stays empty when neither size
      // matches. This relies on the two structures differing in size.
      if (cds->cbData == sizeof(MODIFY_FORMULA)) text = static_cast<const MODIFY_FORMULA*>(cds->lpData)->path;
      if (cds->cbData == sizeof(_EDITOR_DATA)) text = static_cast<const _EDITOR_DATA*>(cds->lpData)->name;
      notices.emplace_back(cds->dwData, text);
      // The size test comes first because the subtraction after it is unsigned and would wrap for
      // a text shorter than usedPath. With usedPath "Used.ucf", any path ending in those eight
      // characters matches, whatever its folder.
      const bool used = !usedPath.empty() && text.size() >= usedPath.size() &&
                        text.compare(text.size() - usedPath.size(), usedPath.size(), usedPath) == 0;
      // Every WM_COPYDATA is recorded above, but 1 is returned solely for an in-use question about
      // the matching path; other notices get 0.
      return cds->dwData == FORMULA_NOTICE_IN_USE && used ? 1 : 0;
    }
    return ::DefWindowProc(h, msg, w, l);
  }
  // The class name doubles as the window title. Two tests use the same class name, so the result
  // of the registration is not checked, and a usable window depends on the class being known by
  // then.
  explicit NoticeWindow(const char* cls) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = cls;
    ::RegisterClass(&wc);
    hwnd = ::CreateWindowEx(0, cls, cls, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~NoticeWindow() { ::DestroyWindow(hwnd); }
};

// Builds a condition with one checked entry named "Up", the same name that the expressions passed
// in assign to. Item and entry are heap objects that the tests hand to AddItem and never delete
// themselves.
CONDITION_ITEM* Item(const char* expression) {
  auto* item = new CONDITION_ITEM;
  item->Name = "item";
  item->PrevCandle = "0";
  auto* entry = new CONDITION_ENTRY;
  entry->Type = 1;
  entry->Name = "Up";
  entry->Check = 1;
  entry->Expression = expression;
  item->Condition.Add(entry);
  return item;
}

class FinalMerge : public ::testing::Test {
 protected:
  // The order matters: the libraries start while the program folder is current, and only then does
  // the test move to a folder of its own. The host window and the message box hook come last, when
  // the folders that the wizard works in exist.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    widgetlegacy::InitWidgetLegacy();
    // The formula cipher finds its settings beside its library from here, once.
    CString warm = "x";
    CFormulaManager::SecurityTempSet(warm, 1);
    // A program folder of the test's own: the cipher settings and the formula folders.
    folder_ = start_ / ("finalmerge_" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but tests within one process reuse the name, so
    // whatever an earlier test left behind is removed first.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "SysFiles");
    fs::copy(fs::path(PROGRAM_FOLDER) / "SysFiles" / "Default", folder_ / "SysFiles" / "Default",
             fs::copy_options::recursive);
    for (const char* kind : {"Functions", "Signals", "Indicators", "Conditionbuilder/Compound"})
      fs::create_directories(folder_ / "TivLang" / kind);
    fs::current_path(folder_);
    // Read before the next call replaces it, so that TearDown can put the manager's folder back.
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr));
    g_boxes.clear();
    g_answers.clear();
    g_typedName.clear();
    NoticeWindow::notices.clear();
    NoticeWindow::usedPath.clear();
    oldHook_ = AfxSetMessageBoxHook(AnswerBox);
  }
  // Undoes SetUp roughly in reverse. The host goes before the folders are restored, taking any
  // wizard still inside it along, and the messages this leaves are pumped. The working directory
  // moves out of the test folder before that is deleted, and the error_code overload keeps a
  // failed deletion from throwing.
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    PumpMessages();
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::current_path(start_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ::CoUninitialize();
  }
  // A whole wizard in the host window.
  NamedWizard* MakeWizard() {
    // The tests never delete the wizard; they end with DestroyWindow. If a failed assertion leaves
    // a test early, the wizard goes down with the host, as its child window, in TearDown.
    auto* wizard = new NamedWizard;
    EXPECT_TRUE(wizard->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 780, 560), &host_));
    return wizard;
  }
  // Writes straight into the tab's editor, as a user typing over the expression would. The items
  // in the tab are not changed, so the text can name letters that no item has.
  static void SetExpression(CFinalMergeView* view, int tab, const char* text) {
    view->GetSignalWnd(tab).GetEditor()->SetText(text);
  }
  static std::string Expression(CFinalMergeView* view, int tab) {
    CString text;
    view->GetSignalWnd(tab).GetEditor()->GetText(text);
    return std::string(text);
  }
  fs::path Compound(const char* name) { return folder_ / "TivLang" / "Conditionbuilder" / "Compound" / (std::string(name) + ".ucf"); }

  fs::path start_, folder_;
  std::string savedFolder_;
  CWnd host_;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

// The hint above the windows keeps clear of the four tabs and shows its text whole, in a
// narrow wizard and a wide one.
TEST_F(FinalMerge, TheHintStandsClearOfTheTabsAndShowsWhole) {
  NamedWizard* wizard = MakeWizard();
  CFinalMergeView* view = wizard->m_pFinalMergeView;
  auto* tabs = static_cast<CTabCtrl*>(view->GetDlgItem(10005));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetItemCount(), 4);
  CWnd* hint = nullptr;
  // The hint is looked up by its text among the view's direct children, so changing its wording
  // means changing it here too.
  for (CWnd* child = view->GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
    CString text;
    child->GetWindowText(text);
    if (text == "※双击各条件，相关公式会被删除.") hint = child;
  }
  ASSERT_NE(hint, nullptr);
  for (int cx : {300, 600, 1200}) {
    SCOPED_TRACE(cx);
    // The width travels in the message alone; the window itself is not resized. The layout under
    // test is therefore the one the view makes from the WM_SIZE parameters.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, 400));
    CRect hintRc;
    hint->GetWindowRect(&hintRc);
    for (int i = 0; i < 4; ++i) {
      CRect tab;
      ASSERT_TRUE(tabs->GetItemRect(i, &tab));
      // GetItemRect answers in the tab control's own coordinates while the hint's rectangle is in
      // screen coordinates. Without the conversion the two could not be compared.
      tabs->ClientToScreen(&tab);
      CRect overlap;
      EXPECT_FALSE(overlap.IntersectRect(&tab, &hintRc)) << "tab " << i;
    }
    CString text;
    hint->GetWindowText(text);
    CClientDC dc(hint);
    // The text has to be measured in the hint's own font, because a fresh device context carries
    // the default one. The old font goes back in before the context is released.
    CFont* pOld = dc.SelectObject(hint->GetFont());
    EXPECT_LE(dc.GetTextExtent(text, text.GetLength()).cx, hintRc.Width());
    dc.SelectObject(pOld);
  }
}

// Walks one compound through its life: two refused saves that leave no file, a successful one, a
// second save under the same name, then loading it back and loading a damaged file. Later steps
// build on the tabs and files of earlier ones, so their order cannot be changed freely.
TEST_F(FinalMerge, SaveWritesACompoundThatTheListShowsAndTheManagerOpens) {
  NamedWizard* wizard = MakeWizard();
  CFinalMergeView* view = wizard->m_pFinalMergeView;
  // Four empty tabs: nothing to save.
  view->SetStrategyName("Crossing");
  EXPECT_EQ(view->SaveCompound(), 0);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"必须添加一个以上条件."});
  EXPECT_FALSE(fs::exists(Compound("Crossing")));

  // Each item added takes the next letter, and the tab joins the letters itself: one item gives
  // "A", two give "A and B".
  view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(Item("Up = Close > Open;\n"));
  view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(Item("Up = Close > High[1];\n"));
  EXPECT_EQ(Expression(view, CFinalMergeView::kLongEntry), "A and B");
  view->GetSignalWnd(CFinalMergeView::kShortEntry).AddItem(Item("Up = Close < Open;\n"));
  // A letter the tab lacks: that tab is selected and refused.
  SetExpression(view, CFinalMergeView::kShortEntry, "A and B");
  g_boxes.clear();
  EXPECT_EQ(view->SaveCompound(), 0);
  // The long entry tab is valid, so landing on the short entry tab shows that the save moved to
  // the one it refused.
  EXPECT_EQ(view->GetCurrentTab(), CFinalMergeView::kShortEntry);
  EXPECT_EQ(g_boxes, std::vector<std::string>{"条件式编辑错误. 请重新编辑条件式."});
  EXPECT_FALSE(fs::exists(Compound("Crossing")));

  SetExpression(view, CFinalMergeView::kShortEntry, "A");
  view->SetChanged(TRUE);
  g_boxes.clear();
  EXPECT_EQ(view->SaveCompound(), 1);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(view->IsChanged());
  ASSERT_TRUE(fs::exists(Compound("Crossing")));
  CCompoundListView* list = wizard->m_pCompoundListView;
  // FindByName returns a position, not a truth value: 0 is the first entry and -1 means the name
  // is not listed.
  ASSERT_EQ(list->FindByName("Crossing"), 0);
  // Saving again under the listed name overwrites it and adds no entry.
  EXPECT_EQ(view->SaveCompound(), 1);
  EXPECT_EQ(list->GetCount(), 1);

  // Reads the file with the formula manager instead of the wizard, so the check does not depend on
  // the wizard's own loading. A result of 1 is success here, and the data it allocates must be
  // released through DeleteFormulaPointer.
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = "Crossing";
  info.path = Compound("Crossing").string().c_str();
  ASSERT_EQ(CFormulaManager::MakeFomulaBasicInfoFromUCF(&info), 1);
  EXPECT_EQ(static_cast<SIGNAL*>(info.data)->header.verified, 1);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);

  // Open restores the tabs and expressions, with nothing unsaved.
  view->OnNew();
  EXPECT_EQ(view->GetSignalWnd(CFinalMergeView::kLongEntry).GetItemCount(), 0);
  view->LoadCompound(Compound("Crossing").string().c_str());
  EXPECT_EQ(std::string(view->GetStrategyName()), "Crossing");
  EXPECT_EQ(view->GetSignalWnd(CFinalMergeView::kLongEntry).GetItemCount(), 2);
  EXPECT_EQ(Expression(view, CFinalMergeView::kLongEntry), "A and B");
  EXPECT_EQ(Expression(view, CFinalMergeView::kShortEntry), "A");
  EXPECT_FALSE(view->IsChanged());

  // An unreadable compound: empty tabs, its name shown.
  std::ofstream(Compound("Broken"), std::ios::binary) << "not a compound";
  g_boxes.clear();
  view->LoadCompound(Compound("Broken").string().c_str());
  // The tabs still held the two "Crossing" items before this load, so a count of 0 below proves
  // that the failed load cleared them and did not merely skip them.
  EXPECT_EQ(std::string(view->GetStrategyName()), "Broken");
  EXPECT_EQ(view->GetSignalWnd(CFinalMergeView::kLongEntry).GetItemCount(), 0);
  EXPECT_EQ(g_boxes.size(), 1u);

  // Lets pending paint messages run before the picture is taken. It shows the wizard after the
  // failed load, with "Broken" as its name.
  PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(wizard->GetSafeHwnd(), (dir / "condition_wizard_saved.png").string()));
  wizard->DestroyWindow();
}

// The window carrying the editor's class name has to exist before anything is sent, since it is
// what receives the notice. The test goes through a cancelled name, a new formula and a declined
// overwrite.
TEST_F(FinalMerge, SendWritesASignalFormulaAndTellsTheEditor) {
  NoticeWindow editor("FormulaEditorClass_4");
  NamedWizard* wizard = MakeWizard();
  CFinalMergeView* view = wizard->m_pFinalMergeView;
  view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(Item("Up = Close > Open;\n"));
  // A cancelled name writes nothing.
  view->SaveStrategy();
  const fs::path signal = folder_ / "TivLang" / "Signals";
  EXPECT_TRUE(fs::is_empty(signal));

  g_typedName = "WizardSignal";
  view->SaveStrategy();
  EXPECT_EQ(g_boxes, std::vector<std::string>{"已保存."});
  ASSERT_EQ(NoticeWindow::notices.size(), 1u);
  EXPECT_EQ(NoticeWindow::notices[0], (std::pair<ULONG_PTR, std::string>{FORMULA_NOTICE_NEW_FORMULA, "WizardSignal"}));
  // The file is found by listing the folder, so the test assumes nothing about how the formula's
  // name becomes a file name.
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(signal)) written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  // The formula manager reads it back as a verified signal.
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = "WizardSignal";
  info.path = written[0].string().c_str();
  CFormulaManager manager;
  // Success is 0 for LoadFormula, unlike MakeFomulaBasicInfoFromUCF, which returns 1.
  ASSERT_EQ(manager.LoadFormula(&info, TRUE, TRUE), 0);
  EXPECT_EQ(static_cast<SIGNAL*>(info.data)->header.verified, 1);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);

  // Again under that name, declined: nothing written, no notice.
  const auto before = fs::last_write_time(written[0]);
  g_boxes.clear();
  NoticeWindow::notices.clear();
  // The file from the first send is still there, so the same name now leads to the overwrite
  // question and this answer declines it.
  g_answers = {IDNO};
  view->SaveStrategy();
  EXPECT_EQ(g_boxes, std::vector<std::string>{"相同公式文件已存在. 是否保存?"});
  EXPECT_TRUE(NoticeWindow::notices.empty());
  EXPECT_EQ(fs::last_write_time(written[0]), before);
  wizard->DestroyWindow();
}

// A disk that refuses a write: Send, its overwrite, Save and the host's check say which file
// was not written, and the composition stays as it was.
TEST_F(FinalMerge, AWriteTheDiskRefusesIsToldWithTheFileAndTheCompositionStays) {
  NoticeWindow editor("FormulaEditorClass_4");
  NamedWizard* wizard = MakeWizard();
  CFinalMergeView* view = wizard->m_pFinalMergeView;
  view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(Item("Up = Close > Open;\n"));
  view->SetStrategyName("Full");
  // Set after the item and the name, so the composition counts as unsaved from here on. The helper
  // "kept" relies on this at each step.
  view->SetChanged(TRUE);
  const fs::path signals = folder_ / "TivLang" / "Signals";
  // Demands exactly one box, so callers that expect a question first must drop it from g_boxes.
  // Searching backwards from position 0 is a test for the prefix; the file name may stand anywhere
  // after it.
  const auto toldNotWritten = [&](const char* name) {
    return g_boxes.size() == 1 && g_boxes[0].rfind("文件操作失败:\n", 0) == 0 && g_boxes[0].find(name) != std::string::npos;
  };
  // Checks items, expression, name and the unsaved mark together, because a failed write must not
  // lose any of them. The step name tells which call broke the rule.
  const auto kept = [&](const char* step) {
    EXPECT_EQ(view->GetSignalWnd(CFinalMergeView::kLongEntry).GetItemCount(), 1) << step;
    EXPECT_EQ(Expression(view, CFinalMergeView::kLongEntry), "A") << step;
    EXPECT_EQ(std::string(view->GetStrategyName()), "Full") << step;
    EXPECT_TRUE(view->IsChanged()) << step;
  };
  // The mask covers the calls that put data on the disk. Reads are left out so that the wizard can
  // still read its files while writes fail.
  const unsigned writes = platform::test::Calls(platform::FileCall::kWrite) |
                          platform::test::Calls(platform::FileCall::kFlush) |
                          platform::test::Calls(platform::FileCall::kRename) |
                          platform::test::Calls(platform::FileCall::kSync);

  // Send of a new formula, each of its writes refused in turn.
  g_typedName = "FullSignal";
  // The first function makes one attempt and reports whether its sole box was the success message.
  // The second judges an attempt with a refused call, the last the attempt that meets no refusal.
  // The folder must be empty after each refused attempt: a leftover file would make the next one
  // ask about overwriting, and the extra box would fail the check.
  const long failures = platform::test::ForEachFileFailure(
      writes, ENOSPC,
      [&] {
        g_boxes.clear();
        NoticeWindow::notices.clear();
        view->SaveStrategy();
        return g_boxes == std::vector<std::string>{"已保存."};
      },
      [&](long n, bool saved) {
        EXPECT_FALSE(saved) << n;
        EXPECT_TRUE(toldNotWritten("FullSignal")) << n << ": " << (g_boxes.empty() ? "no box" : g_boxes[0]);
        EXPECT_TRUE(NoticeWindow::notices.empty()) << n << ": the editor hears of no formula";
        EXPECT_TRUE(fs::is_empty(signals)) << n;
        kept("Send");
      },
      [&](bool saved) { EXPECT_TRUE(saved); });
  // Guards against an empty pass: if no call had been refused, the checks above would never have
  // run.
  EXPECT_GE(failures, 1);
  ASSERT_FALSE(fs::is_empty(signals));
  // Takes the first entry of the folder, which is valid only because the assertion above has ruled
  // out an empty one.
  const fs::path written = fs::directory_iterator(signals)->path();
  const auto before = fs::last_write_time(written);

  // From here every write is refused: a full disk.
  platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kRead ? 0 : ENOSPC; });
  g_boxes.clear();
  g_answers = {IDYES};  // overwrite
  view->SaveStrategy();
  // The boxes are the overwrite question and then the failure. The count is asserted first because
  // the next line erases an element and would be undefined on an empty vector.
  ASSERT_EQ(g_boxes.size(), 2u);
  g_boxes.erase(g_boxes.begin());  // the question
  EXPECT_TRUE(toldNotWritten("FullSignal")) << g_boxes[0];
  EXPECT_EQ(fs::last_write_time(written), before) << "the formula stays as it was";
  kept("overwrite");

  g_boxes.clear();
  EXPECT_EQ(view->SaveCompound(), 0);
  EXPECT_TRUE(toldNotWritten("Full.ucf")) << (g_boxes.empty() ? "no box" : g_boxes[0]);
  EXPECT_FALSE(fs::exists(Compound("Full")));
  kept("Save");

  g_boxes.clear();
  g_answers = {IDYES};  // save before closing
  // CheckOperation returns 1 when the host may close and 0 when the wizard must stay. A confirmed
  // save that fails gives 0, so the unsaved work is not lost.
  EXPECT_EQ(wizard->CheckOperation(), 0) << "the wizard stays open";
  ASSERT_EQ(g_boxes.size(), 2u);
  g_boxes.erase(g_boxes.begin());
  EXPECT_TRUE(toldNotWritten("Full.ucf")) << g_boxes[0];
  kept("closing");
  // Lifts the fault before the last attempt, and also keeps it from reaching later tests, since
  // the hook is set for the whole process.
  platform::SetFileFaultHook(nullptr);

  g_boxes.clear();
  // Nothing is entered again before this attempt: the composition kept through the failures is
  // what gets saved now.
  g_answers = {IDYES};
  EXPECT_EQ(wizard->CheckOperation(), 1) << "closes once the disk takes it";
  EXPECT_TRUE(fs::exists(Compound("Full")));
  wizard->DestroyWindow();
}

// The host's check before closing, end to end.
TEST_F(FinalMerge, TheHostAsksBeforeClosing) {
  // Takes the check through its outcomes in turn: unchanged, changed but empty, declined, refused
  // for a bad expression, and confirmed without a name. The wizard is still usable after each of
  // them, because CheckOperation only answers and closes nothing itself.
  NamedWizard* wizard = MakeWizard();
  CFinalMergeView* view = wizard->m_pFinalMergeView;
  EXPECT_EQ(wizard->CheckOperation(), 1);  // nothing changed
  EXPECT_TRUE(g_boxes.empty());
  // The changed mark alone does not bring up the question; some tab must hold a condition as well.
  view->SetChanged(TRUE);
  EXPECT_EQ(wizard->CheckOperation(), 1);  // only an empty combination
  EXPECT_TRUE(g_boxes.empty());

  view->GetSignalWnd(CFinalMergeView::kLongEntry).AddItem(Item("Up = Close > Open;\n"));
  view->GetSignalWnd(CFinalMergeView::kLongExit).AddItem(Item("Up = Close < Open;\n"));
  view->SetChanged(TRUE);
  g_answers = {IDNO};
  EXPECT_EQ(wizard->CheckOperation(), 1);  // declined: closes without saving
  EXPECT_EQ(g_boxes, std::vector<std::string>{"公式未保存. 是否保存?"});

  // The long exit tab holds one item, letter A, so B refers to nothing and the confirmed save
  // cannot go through.
  SetExpression(view, CFinalMergeView::kLongExit, "A and B");
  g_boxes.clear();
  g_answers = {IDYES};
  EXPECT_EQ(wizard->CheckOperation(), 0);  // the second tab's expression is refused
  EXPECT_EQ(view->GetCurrentTab(), CFinalMergeView::kLongExit);

  SetExpression(view, CFinalMergeView::kLongExit, "A");
  // No strategy name has been set yet, so the confirmed save asks for one, and the empty
  // g_typedName cancels it. Unlike a refused expression or a failed write, this still returns 1
  // although no file is written.
  g_answers = {IDYES};
  EXPECT_EQ(wizard->CheckOperation(), 1);  // confirmed, the name dialog cancelled
  EXPECT_TRUE(fs::is_empty(folder_ / "TivLang" / "Conditionbuilder" / "Compound"));

  // New with unsaved work, declined: everything emptied.
  view->SetStrategyName("x");
  view->SetChanged(TRUE);
  g_answers = {IDNO};
  EXPECT_EQ(view->OnNew(), 1);
  EXPECT_EQ(view->GetSignalWnd(CFinalMergeView::kLongEntry).GetItemCount(), 0);
  EXPECT_EQ(std::string(view->GetStrategyName()), "");
  wizard->DestroyWindow();
}

// Drives the list through the messages its controls would send. SendMessage returns after the
// handler has run, so files and entries can be checked on the next line. The compound files and
// SystemChart.dat are written before the wizard is created, as the list is checked right after
// that.
TEST_F(FinalMerge, TheCompoundListCopiesRenamesAndDeletes) {
  NoticeWindow chart("TestChartWindow");
  std::ofstream(folder_ / "SystemChart.dat", std::ios::binary)
      << "[p_list]\r\ncount=1\r\n0=" << static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chart.hwnd)) << "\r\n";
  // "A - Copy" and "A - Copy (1)" are taken on purpose, so that copying "A" must skip both and
  // arrive at "A - Copy (2)". The content is a single letter, since these steps concern files and
  // not their formulas.
  for (const char* name : {"A", "A - Copy", "A - Copy (1)", "Used"}) std::ofstream(Compound(name)) << "x";
  NoticeWindow::usedPath = "Used.ucf";
  NamedWizard* wizard = MakeWizard();
  CCompoundListView* list = wizard->m_pCompoundListView;
  ASSERT_EQ(list->GetCount(), 4);
  CXTTreeCtrl& tree = list->GetTree();
  // Bold marks a file in use. The notice window answers 1 for paths ending in "Used.ucf", so
  // "Used" is bold and "A" is not.
  EXPECT_TRUE(tree.GetItemBold(list->GetEntry(list->FindByName("Used")).TreeItem));
  EXPECT_FALSE(tree.GetItemBold(list->GetEntry(list->FindByName("A")).TreeItem));

  // Copy: the next free name, its label being edited.
  tree.SelectItem(list->GetEntry(list->FindByName("A")).TreeItem);
  list->SendMessage(WM_COMMAND, CCompoundListView::IDC_COPY);
  EXPECT_TRUE(fs::exists(Compound("A - Copy (2)")));
  ASSERT_GE(list->FindByName("A - Copy (2)"), 0);
  EXPECT_NE(tree.GetEditControl(), nullptr);
  // TRUE ends the editing without keeping the text. The label editor opened by the copy is thus
  // closed before the renames below send their own end-of-edit notices.
  tree.SendMessage(TVM_ENDEDITLABELNOW, TRUE);

  // Rename onto an existing name: 40117, the file stays.
  auto rename = [&](const char* from, const char* to) {
    // Imitates the notice a tree control sends when label editing ends; a null text is how it
    // reports a cancelled edit. The name in "from" must be listed, because the position found is
    // used unchecked. The string lives until SendMessage returns, so the pointer to it stays valid
    // throughout.
    const HTREEITEM node = list->GetEntry(list->FindByName(from)).TreeItem;
    NMTVDISPINFO info{};
    info.hdr.hwndFrom = tree.GetSafeHwnd();
    info.hdr.idFrom = CCompoundListView::IDC_COMPOUND_TREE;
    info.hdr.code = TVN_ENDLABELEDIT;
    info.item.hItem = node;
    std::string text = to ? to : "";
    info.item.pszText = to ? text.data() : nullptr;
    list->SendMessage(WM_NOTIFY, CCompoundListView::IDC_COMPOUND_TREE, reinterpret_cast<LPARAM>(&info));
  };
  g_boxes.clear();
  rename("A - Copy (2)", "A");
  EXPECT_EQ(g_boxes, std::vector<std::string>{"文件存在."});
  EXPECT_TRUE(fs::exists(Compound("A - Copy (2)")));
  rename("A - Copy (2)", nullptr);  // cancelled
  EXPECT_TRUE(fs::exists(Compound("A - Copy (2)")));
  rename("A - Copy (2)", "B");
  EXPECT_FALSE(fs::exists(Compound("A - Copy (2)")));
  EXPECT_TRUE(fs::exists(Compound("B")));
  EXPECT_GE(list->FindByName("B"), 0);
  EXPECT_EQ(list->FindByName("A - Copy (2)"), -1);

  // A file in use asks before it is renamed or deleted.
  g_boxes.clear();
  g_answers = {IDNO};
  rename("Used", "Spare");
  EXPECT_EQ(g_boxes, std::vector<std::string>{"所选公式正在使用中。是否变更?"});
  EXPECT_TRUE(fs::exists(Compound("Used")));
  tree.SelectItem(list->GetEntry(list->FindByName("Used")).TreeItem);
  g_boxes.clear();
  // Deleting a file in use asks twice, first about deleting and then about the use. The yes
  // answers the first question and the no the second, so the file must survive.
  g_answers = {IDYES, IDNO};
  list->SendMessage(WM_COMMAND, CCompoundListView::IDC_DELETE);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"是否删除?", "所选公式正在使用中。是否删除?"}));
  EXPECT_TRUE(fs::exists(Compound("Used")));

  // A failed copy is reported and the list keeps what the folder holds.
  fs::remove(Compound("B"));
  // The file has just been removed behind the list's back, and its entry is still there to select.
  // Copying it therefore has no source to read.
  tree.SelectItem(list->GetEntry(list->FindByName("B")).TreeItem);
  const int count = list->GetCount();
  g_boxes.clear();
  list->SendMessage(WM_COMMAND, CCompoundListView::IDC_COPY);
  ASSERT_EQ(g_boxes.size(), 1u);
  // Only the beginning of the message is compared, so the details after it may vary.
  EXPECT_EQ(g_boxes[0].rfind("文件操作失败", 0), 0u);
  EXPECT_EQ(list->GetCount(), count);

  // Deleting a file not in use.
  tree.SelectItem(list->GetEntry(list->FindByName("A")).TreeItem);
  // One answer is enough, because "A" is not in use and the second question does not come up.
  g_answers = {IDYES};
  list->SendMessage(WM_COMMAND, CCompoundListView::IDC_DELETE);
  EXPECT_FALSE(fs::exists(Compound("A")));
  EXPECT_EQ(list->FindByName("A"), -1);
  wizard->DestroyWindow();
}

}  // namespace final_merge_tests
