// The formula property sheet and its pages, run modally and headless: pages by kind, the
// title and buttons, the editor button, the name checks, the search period, inputs by row,
// the defaults written into the formula file after OK only, and the charts' probe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_boxes.h"
#include "dialog_driver.h"
#include "formulaui/dialogs.h"
#include "platform/afxcmn.h"
#include "platform/testing/capture.h"

namespace propertysheet_tests {

namespace fs = std::filesystem;

const fs::path& g_startDir = formulaui_test::g_startFolder;

using formulaui_test::g_answers;
using formulaui_test::g_boxes;
using formulaui_test::RecordBox;
using formulaui_test::Res;
using formulaui_test::Shot;

// The string resource is a format with one place for the name of the formula kind, as the title
// and the messages use it.
std::string KindText(UINT id, int kind) {
  CString text;
  text.Format(Res(id).c_str(), CFormulaManager::GetFormulaKindString(kind).GetString());
  return text.GetString();
}

std::string Text(CWnd& w, int id) {
  CString text;
  w.GetDlgItemText(id, text);
  return text.GetString();
}


// A click on one of the sheet's buttons, as the user gives it.
void Click(CWnd& sheet, int id) {
  CWnd* button = sheet.GetDlgItem(id);
  // A failed assertion leaves only Click; the script that called it goes on.
  ASSERT_NE(button, nullptr) << id;
  // Sent, not posted: the handlers have run when Click returns, so a script can check
  // ContinueModal right after it.
  sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
}

// Runs a script on the property sheet the code under test shows modally.
class SheetDriver : public CWnd {
 public:
  std::function<void(CFormulaPropertySheet&)> script;
  // A hidden top-level window that exists only to receive kRun inside the sheet's modal loop.
  SheetDriver() { CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~SheetDriver() override { DestroyWindow(); }
  // Has to be called before DoModal, which blocks: the posted message waits in the queue until the
  // sheet's own message loop takes it out.
  void Arm(std::function<void(CFormulaPropertySheet&)> s) {
    script = std::move(s);
    tries_ = 0;
    PostMessage(kRun);
  }

 protected:
  static constexpr UINT kRun = WM_APP + 72;
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    // The permanent map yields only windows with a C++ object of their own, so the cast finds the
    // sheet itself. A sheet that is not in its modal loop is passed over.
    auto* sheet = dynamic_cast<CFormulaPropertySheet*>(CWnd::FromHandlePermanent(hwnd));
    if (sheet == nullptr || !sheet->ContinueModal()) return TRUE;
    *reinterpret_cast<CFormulaPropertySheet**>(lParam) = sheet;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRun) return CWnd::WindowProc(message, wParam, lParam);
    CFormulaPropertySheet* sheet = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Find, reinterpret_cast<LPARAM>(&sheet));
    if (sheet == nullptr) {
      // The sheet may not be up when the message arrives, so it is posted again. The counter
      // allows 49 repeats, 50 looks in all, and then the script is given up.
      if (++tries_ < 50) PostMessage(kRun);
      return 0;
    }
    if (script) script(*sheet);
    // A script that returns early, for instance after a failed assertion, would leave DoModal
    // waiting. IDABORT ends it with a result that is neither IDOK nor IDCANCEL, so a test that
    // checks the result fails.
    if (sheet->ContinueModal()) sheet->EndDialog(IDABORT);
    return 0;
  }

 private:
  int tries_ = 0;
};

// The text as the descriptor holds it: scrambled except for user functions and searches.
void SetText(_FORMULA_BASICINFO* info, const char* plain) {
  CString text(plain);
  if (info->kind != KIND_FUNCTION && info->kind != KIND_SEARCH) CFormulaManager::SecurityTempSet(text, 1);
  CFormulaManager::GetFormulaBody(info)->text = text;
}

// Returns a reference to the pointer, so a test can replace the whole list. Kinds without a case
// of their own are read as SHOWME, as the plot list test also does for KIND_SHOWME and
// KIND_PAINTBAR.
CPtrArray*& InputsOf(_FORMULA_BASICINFO* info) {
  switch (info->kind) {
    case KIND_INDICATOR:
      return static_cast<INDICATOR*>(info->data)->inputs;
    case KIND_SIGNAL:
      return static_cast<SIGNAL*>(info->data)->inputs;
    case KIND_STRATEGY:
      return static_cast<STRATEGY*>(info->data)->inputs;
    case KIND_SEARCH:
      return static_cast<SEARCH*>(info->data)->inputs;
    default:
      return static_cast<SHOWME*>(info->data)->inputs;
  }
}

// The array stores void pointers, so the caller passes a deleter that knows the entry's real type.
// The pointer is set to null through the reference, so the descriptor keeps no pointer to a freed
// list when it is deleted later.
void FreeList(CPtrArray*& list, void (*free)(void*)) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetSize(); ++i) free(list->GetAt(i));
  delete list;
  list = nullptr;
}

TEST(PropertyPageNumbers, ConvertedAndTrimmedTexts) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The number of decimals is fixed,
  // so 7 becomes 7.00, and a negative value that rounds to zero keeps its sign: -0.004 gives
  // -0.00.
  const struct {
    double value;
    int decimals;
    const char* text;
  } numbers[] = {{2.5, 0, "3"},      {3.14159, 3, "3.142"}, {-0.25, 2, "-0.25"}, {7, 2, "7.00"},
                 {-1.5, 1, "-1.5"},  {-2.5, 0, "-3"},       {0, 2, "0.00"},      {-0.004, 2, "-0.00"},
                 {12.345, 1, "12.3"}};
  for (const auto& c : numbers)
    EXPECT_STREQ(CFormulaPropertyPage::ConvertDoubleToString(c.value, c.decimals), c.text)
        << c.value << " with " << c.decimals;
  // Zeros go only after a decimal point, so 100 stays whole while 10.0 becomes 10. A point left at
  // the end goes too, as in 5., and a text that is not a number comes back as it was.
  const std::pair<const char*, const char*> values[] = {
      {"1.50", "1.5"}, {"10.0", "10"}, {"100", "100"}, {"5.", "5"}, {"0.000", "0"}, {"abc", "abc"}, {"", ""}};
  for (const auto& [in, out] : values) EXPECT_STREQ(CFormulaPropertyPage::TrimValueText(in), out) << in;
  // V and N share index 0, so a V cannot be told from an N afterwards; the user function test
  // further down relies on this. An unknown letter gives -1.
  EXPECT_EQ(CFormulaPropertyPage::GetReturnType('V'), 0);
  EXPECT_EQ(CFormulaPropertyPage::GetReturnType('N'), 0);
  EXPECT_EQ(CFormulaPropertyPage::GetReturnType('B'), 1);
  EXPECT_EQ(CFormulaPropertyPage::GetReturnType('S'), 2);
  EXPECT_EQ(CFormulaPropertyPage::GetReturnType('X'), -1);
}

class PropertySheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both lists are global and may still hold what the previous test left in them.
    g_boxes.clear();
    g_answers.clear();
    // With the hook in place message boxes end up in g_boxes instead of waiting for a user.
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    // This call has to come before the program folder is switched below, since the settings are
    // read only once.
    CString warm("x");  // the cipher reads its settings from the program folder once
    CFormulaManager::SecurityTempSet(warm, 1);
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = g_startDir / ("propertysheet_" + std::to_string(::getpid()));
    for (int kind = KIND_INDICATOR; kind <= KIND_PAINTBAR; ++kind) {
      std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
      for (char& ch : sub)
        if (ch == '\\') ch = '/';
      // The kind's path begins with a separator. It is cut off because joining an absolute path to
      // folder_ would replace folder_ instead of extending it.
      fs::create_directories(folder_ / sub.substr(1));
    }
    std::ofstream(folder_ / "TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=ENGLISH\r\n";
    // An ofstream creates no folders, so this comes after the loop. The 200 is the limit that the
    // search period test expects in its label and message.
    std::ofstream(folder_ / "TivLang" / "FormulaDefault.ini", std::ios::binary)
        << "[Search]\r\nMinimumBar=200\r\n";
    fs::current_path(folder_);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  }
  void TearDown() override {
    // The descriptors made by Make and Load belong to the fixture, so the tests do not delete
    // them.
    for (auto* info : owned_) CFormulaManager::DeleteFormulaPointer(info, TRUE);
    AfxSetMessageBoxHook(oldHook_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::current_path(g_startDir);
    fs::remove_all(folder_);
  }
  std::string PathOf(int kind, const char* name) {
    return std::string(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(kind).GetString() +
           name + CFormulaManager::GetFormulaDotExtension(kind).GetString();
  }
  // A new formula of the kind with a text, saved as its file.
  _FORMULA_BASICINFO* Make(int kind, const char* name, const char* text, bool save = true) {
    // Handed to owned_ at once, so it is freed even if a later step fails an expectation. The kind
    // is set before LoadNewFormula, which needs it to set up the data block, and the file is
    // written last, when text and path are in place.
    auto* info = new _FORMULA_BASICINFO;
    owned_.push_back(info);
    info->kind = kind;
    info->name = name;
    CFormulaManager manager;
    manager.LoadNewFormula(info);
    SetText(info, text);
    info->path = PathOf(kind, name).c_str();
    // Without save only the path is filled in and no file is written there.
    if (save) EXPECT_EQ(manager.SaveFormula(info), 0);
    return info;
  }
  _FORMULA_BASICINFO* Load(int kind, const std::string& path) {
    // A fresh descriptor read from the disk, so a test compares what the file holds and not what
    // is still in memory.
    auto* info = new _FORMULA_BASICINFO;
    owned_.push_back(info);
    info->kind = kind;
    info->path = path.c_str();
    CFormulaManager manager;
    EXPECT_EQ(manager.LoadFormula(info, FALSE, TRUE), 0);
    return info;
  }
  INT_PTR Run(CFormulaPropertySheet& sheet, std::function<void(CFormulaPropertySheet&)> script) {
    // Armed first because DoModal returns only when the sheet has closed; its result is the id of
    // the button that closed it, or IDABORT from the driver.
    driver_.Arm(std::move(script));
    return sheet.DoModal();
  }

  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  SheetDriver driver_;
  fs::path folder_;
  std::string savedFolder_;
  std::vector<_FORMULA_BASICINFO*> owned_;
};

TEST_F(PropertySheet, PagesTitleAndButtonsByKind) {
  // One row per kind: the pages in order, the string ids of their captions and the picture's file
  // name. The function kind has a single page, without inputs or style.
  const struct {
    int kind;
    std::vector<CFormulaPropertyPage::Layout> layouts;
    std::vector<UINT> captions;
    const char* picture;
  } cases[] = {
      {KIND_INDICATOR,
       {CFormulaPropertyPage::kLayoutInputs, CFormulaPropertyPage::kLayoutIndicatorStyle,
        CFormulaPropertyPage::kLayoutScale, CFormulaPropertyPage::kLayoutGeneral},
       {20039, 20058, 20059, 20057},
       "formula_sheet_indicator.png"},
      {KIND_FUNCTION, {CFormulaPropertyPage::kLayoutFunctionGeneral}, {20057}, "formula_sheet_function.png"},
      {KIND_SIGNAL,
       {CFormulaPropertyPage::kLayoutInputs, CFormulaPropertyPage::kLayoutSignalDisplay,
        CFormulaPropertyPage::kLayoutPyramiding, CFormulaPropertyPage::kLayoutGeneral},
       {20039, 20058, 20097, 20057},
       "formula_sheet_signal.png"},
      {KIND_STRATEGY,
       {CFormulaPropertyPage::kLayoutInputs, CFormulaPropertyPage::kLayoutSignalDisplay,
        CFormulaPropertyPage::kLayoutPyramiding, CFormulaPropertyPage::kLayoutGeneral},
       {20039, 20058, 20097, 20057},
       "formula_sheet_strategy.png"},
      {KIND_SEARCH,
       {CFormulaPropertyPage::kLayoutInputs, CFormulaPropertyPage::kLayoutSearchPeriod,
        CFormulaPropertyPage::kLayoutGeneral},
       {20039, 20079, 20057},
       "formula_sheet_search.png"},
      {KIND_SHOWME,
       {CFormulaPropertyPage::kLayoutInputs, CFormulaPropertyPage::kLayoutShowMeStyle,
        CFormulaPropertyPage::kLayoutGeneral},
       {20039, 20058, 20057},
       "formula_sheet_showme.png"},
      {KIND_PAINTBAR,
       {CFormulaPropertyPage::kLayoutInputs, CFormulaPropertyPage::kLayoutPaintBarStyle,
        CFormulaPropertyPage::kLayoutGeneral},
       {20039, 20058, 20057},
       "formula_sheet_paintbar.png"},
  };
  CString ok, cancel;
  // One resource holds both button texts, separated by a bar: part 0 is OK and part 1 is Cancel.
  AfxExtractSubString(ok, Res(20139).c_str(), 0, '|');
  AfxExtractSubString(cancel, Res(20139).c_str(), 1, '|');
  for (const auto& c : cases) {
    _FORMULA_BASICINFO* info = Make(c.kind, "Sample", "Plot1(Close, \"P\");", false);
    // After the descriptor come the wish for an editor button, the default flag, the optimise
    // flag, a pointer and the index of the page shown first. That index is the last page here: 3
    // for four pages, 0 for the function's only one.
    CFormulaPropertySheet sheet(info, 1, 0, 0, nullptr, static_cast<UINT>(c.layouts.size() - 1));
    ASSERT_EQ(sheet.GetPageCount(), static_cast<int>(c.layouts.size())) << c.kind;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      auto* page = static_cast<CFormulaPropertyPage*>(sheet.GetPage(i));
      EXPECT_EQ(page->GetLayout(), c.layouts[i]) << c.kind << " page " << i;
      EXPECT_STREQ(page->m_psp.pszTitle, Res(c.captions[i]).c_str()) << c.kind << " page " << i;
    }
    EXPECT_EQ(Run(sheet,
                  [&](CFormulaPropertySheet& s) {
                    CString title;
                    s.GetWindowText(title);
                    EXPECT_EQ(std::string(title), KindText(20056, c.kind) + " (Sample)");
                    EXPECT_STREQ(Text(s, IDOK).c_str(), ok);
                    EXPECT_STREQ(Text(s, IDCANCEL).c_str(), cancel);
                    CWnd* editor = s.GetDlgItem(CFormulaPropertySheet::kEditorButton);
                    ASSERT_NE(editor, nullptr);
                    EXPECT_EQ(Text(s, CFormulaPropertySheet::kEditorButton), Res(20008));
                    CWnd* apply = s.GetDlgItem(ID_APPLY_NOW);
                    EXPECT_TRUE(apply == nullptr || (apply->GetStyle() & WS_VISIBLE) == 0);
                    Shot(s, c.picture);
                    Click(s, IDCANCEL);
                  }),
              IDCANCEL);
  }
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PropertySheet, CompiledReadOnlyFormulaKeepsOkDisabled) {
  _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Locked", "Plot1(Close, \"P\");", false);
  info->securityFlags |= FORMULA_SECURITY_CODE;
  CFormulaManager::GetFormulaHeader(info)->readOnly = 1;
  CFormulaPropertySheet sheet(info, 1, 1, 0, nullptr, 3);
  // The second argument asks for the editor button, but the security flag together with the
  // read-only mark overrules it, already before the window exists.
  EXPECT_EQ(sheet.HasEditorButton(), 0);
  EXPECT_EQ(Run(sheet,
                [&](CFormulaPropertySheet& s) {
                  // WM_KICKIDLE is what the modal loop sends when the queue is empty. Sending it
                  // here makes any idle-time update of the buttons run before OK is checked, so
                  // the check does not depend on timing.
                  s.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
                  EXPECT_EQ(s.GetDlgItem(CFormulaPropertySheet::kEditorButton), nullptr);
                  EXPECT_FALSE(s.GetDlgItem(IDOK)->IsWindowEnabled());
                  Shot(s, "formula_sheet_readonly_code.png");
                  Click(s, IDCANCEL);
                }),
            IDCANCEL);
}

TEST_F(PropertySheet, ProbeAnswersOnlyTheSheetsOwnPath) {
  _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Probe", "Plot1(Close, \"P\");", false);
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 3);
  const std::string own = info->path.GetString();
  std::string other = own;
  // The last Probe in the path is replaced, which is the formula's name. The paths then differ in
  // case only, and the sheet must not answer.
  other.replace(other.rfind("Probe"), 5, "PROBE");
  Run(sheet, [&](CFormulaPropertySheet& s) {
    EXPECT_EQ(s.SendMessage(CFormulaPropertySheet::kProbeMessage, 0, reinterpret_cast<LPARAM>(own.c_str())), 1);
    EXPECT_EQ(s.SendMessage(CFormulaPropertySheet::kProbeMessage, 0, reinterpret_cast<LPARAM>(other.c_str())), 0);
    EXPECT_EQ(s.SendMessage(CFormulaPropertySheet::kProbeMessage, 0,
                            reinterpret_cast<LPARAM>(PathOf(KIND_INDICATOR, "Else").c_str())),
              0);
    EXPECT_EQ(s.SendMessage(CFormulaPropertySheet::kProbeMessage, 0, 0), 0);
    Click(s, IDCANCEL);
  });
}

TEST_F(PropertySheet, SaveButtonsFollowTheDefaultFlagAndReadOnly) {
  // With the flag raised, read-only hides button 2049 of a signal but not of a strategy. For
  // search and indicator read-only hides the button too, and a flag of 0 hides it for search and
  // strategy.
  const struct {
    int kind, page, button, defaultFlag, readOnly;
    bool shown;
  } cases[] = {
      {KIND_SEARCH, 1, 2003, 1, 0, true},     {KIND_SEARCH, 1, 2003, 0, 0, false},
      {KIND_SEARCH, 1, 2003, 1, 1, false},    {KIND_SIGNAL, 2, 2049, 1, 1, false},
      {KIND_STRATEGY, 2, 2049, 1, 1, true},   {KIND_STRATEGY, 2, 2049, 0, 0, false},
      {KIND_INDICATOR, 0, 10607, 1, 0, true}, {KIND_INDICATOR, 0, 10607, 1, 1, false},
  };
  for (const auto& c : cases) {
    _FORMULA_BASICINFO* info = Make(c.kind, "Shown", "Plot1(Close, \"P\");", false);
    CFormulaManager::GetFormulaHeader(info)->readOnly = c.readOnly;
    CFormulaPropertySheet sheet(info, 0, c.defaultFlag, 0, nullptr, static_cast<UINT>(c.page));
    Run(sheet, [&](CFormulaPropertySheet& s) {
      CWnd* button = s.GetActivePage()->GetDlgItem(c.button);
      // If this fails only the lambda ends; the driver then closes the sheet and the loop goes on
      // to the next row.
      ASSERT_NE(button, nullptr);
      // The style bit is read because IsWindowVisible would also depend on the parent windows.
      EXPECT_EQ((button->GetStyle() & WS_VISIBLE) != 0, c.shown)
          << c.kind << " " << c.button << " flag " << c.defaultFlag << " read-only " << c.readOnly;
      Click(s, IDCANCEL);
    });
  }
}

TEST_F(PropertySheet, GeneralPageNameChecks) {
  Make(KIND_INDICATOR, "Taken", "Plot1(Close, \"P\");");
  // answers are what the message boxes return in turn, and messages are the texts expected in that
  // order. Leading blanks ask first: IDYES stores Lead, IDNO refuses. Trailing blanks bring a
  // message that needs no prepared answer and are cut, so Tail is stored. The other messages
  // refuse the name.
  const struct {
    const char* typed;
    std::vector<int> answers;
    std::vector<UINT> messages;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"Average", {}, {}, "Average"},  // the initial name, although its file exists
      {"  Lead", {IDYES}, {20052}, "Lead"},
      {"  Lead", {IDNO}, {20052}, nullptr},
      {".hidden", {}, {20051}, nullptr},
      {"a|b", {}, {20049}, nullptr},
      {"Taken", {}, {20055}, nullptr},
      {"Tail  ", {}, {20053}, "Tail"},
  };
  for (const auto& c : cases) {
    _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Average", "Plot1(Close, \"P\");");
    g_boxes.clear();
    g_answers = c.answers;
    CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 3);
    const INT_PTR result = Run(sheet, [&](CFormulaPropertySheet& s) {
      s.GetActivePage()->SetDlgItemText(1000, c.typed);
      Click(s, IDOK);
      if (c.stored == nullptr) {
        // A refused name keeps the sheet open, puts the focus back on the name field and leaves
        // the path alone; the sheet is then closed with Cancel.
        EXPECT_TRUE(s.ContinueModal()) << c.typed;
        EXPECT_EQ(::GetFocus(), s.GetActivePage()->GetDlgItem(1000)->GetSafeHwnd());
        EXPECT_STREQ(s.GetFormulaInfo()->path, info->path) << "the path stays";
        Click(s, IDCANCEL);
      }
    });
    ASSERT_EQ(g_boxes.size(), c.messages.size()) << c.typed;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(g_boxes[i].text, KindText(c.messages[i], KIND_INDICATOR)) << c.typed;
      EXPECT_EQ(g_boxes[i].caption, KindText(20050, KIND_INDICATOR)) << c.typed;
    }
    if (c.stored != nullptr) {
      ASSERT_EQ(result, IDOK) << c.typed;
      EXPECT_STREQ(sheet.GetFormulaInfo()->name, c.stored);
      // An unchanged name keeps the given path; a new one gives the path built from folder, name
      // and extension of the kind.
      const std::string path = std::string(c.stored) == "Average" ? info->path.GetString()
                                                                  : PathOf(KIND_INDICATOR, c.stored);
      EXPECT_EQ(std::string(sheet.GetFormulaInfo()->path), path);
    } else {
      EXPECT_EQ(result, IDCANCEL) << c.typed;
    }
    EXPECT_STREQ(info->name, "Average") << "the caller's descriptor is not changed";
  }
}

TEST_F(PropertySheet, SearchPeriodLimit) {
  _FORMULA_BASICINFO* info = Make(KIND_SEARCH, "Scan", "Find(Close > 102);", false);
  static_cast<SEARCH*>(info->data)->minimumBar = 0;
  // 201 lies one above the limit of 200 set in SetUp and is refused; 200 itself is still accepted.
  for (const auto& [typed, ok] : {std::pair<const char*, bool>{"201", false}, {"200", true}}) {
    g_boxes.clear();
    CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 1);
    // The two names come from a structured binding, which a C++17 lambda cannot capture directly,
    // so new variables are made from them.
    const INT_PTR result = Run(sheet, [&, typed = typed, ok = ok](CFormulaPropertySheet& s) {
      CPropertyPage* page = s.GetActivePage();
      EXPECT_FALSE(page->GetDlgItem(1006)->IsWindowEnabled());
      CString label;
      label.Format(Res(20143).c_str(), 200);
      EXPECT_STREQ(Text(*page, 2061).c_str(), label);
      page->CheckDlgButton(2004, BST_CHECKED);
      // CheckDlgButton changes the box without notifying the page, so the click that enables the
      // edit field is sent by hand.
      page->SendMessage(WM_COMMAND, MAKEWPARAM(2004, BN_CLICKED),
                        reinterpret_cast<LPARAM>(page->GetDlgItem(2004)->GetSafeHwnd()));
      EXPECT_TRUE(page->GetDlgItem(1006)->IsWindowEnabled());
      page->SetDlgItemText(1006, typed);
      if (std::string(typed) == "200") Shot(s, "formula_sheet_search_period.png");
      Click(s, IDOK);
      EXPECT_EQ(s.ContinueModal() != FALSE, !ok);
      if (!ok) Click(s, IDCANCEL);
    });
    if (ok) {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(static_cast<SEARCH*>(sheet.GetFormulaInfo()->data)->minimumBar, 200);
      EXPECT_TRUE(g_boxes.empty());
    } else {
      ASSERT_EQ(g_boxes.size(), 1u);
      CString text;
      text.Format(Res(20081).c_str(), 200);
      EXPECT_STREQ(g_boxes[0].text.c_str(), text);
      EXPECT_EQ(g_boxes[0].caption, "");
      EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
  }
}

TEST_F(PropertySheet, DefaultsAreWrittenAfterOkOnlyAndOnlyTheFlaggedParts) {
  _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Bands", "Plot1(Close, \"P\");", false);
  auto* block = static_cast<INDICATOR*>(info->data);
  // The lists that came with the new formula are replaced, so the file starts with exactly one
  // input and one plot of known values.
  FreeList(block->inputs, [](void* p) { delete static_cast<FormulaInput*>(p); });
  block->inputs = new CPtrArray;
  block->inputs->Add(new FormulaInput{"Length", "20"});
  FreeList(block->plots, [](void* p) { delete static_cast<FormulaPlotProperty*>(p); });
  block->plots = new CPtrArray;
  auto* plot = new FormulaPlotProperty;
  plot->name = "P";
  plot->color = RGB(1, 2, 3);
  block->plots->Add(plot);
  block->scale.scaleMode = 0;
  CFormulaManager manager;
  ASSERT_EQ(manager.SaveFormula(info), 0);
  const std::string path = info->path.GetString();
  // Changes an input, a plot, a fill and the scale in the sheet's own copy, but raises only flag
  // 2. That flag covers plots and fills, so the input has to stay 20 and the scale mode 0 in the
  // file.
  auto change = [](CFormulaPropertySheet& s) {
    auto* work = static_cast<INDICATOR*>(s.GetFormulaInfo()->data);
    static_cast<FormulaInput*>(work->inputs->GetAt(0))->value = "50";
    static_cast<FormulaPlotProperty*>(work->plots->GetAt(0))->color = RGB(200, 100, 50);
    work->fillStyles = new CPtrArray;
    auto* fill = new FormulaFillStyle;
    fill->text1 = "P";
    work->fillStyles->Add(fill);
    work->scale.scaleMode = 3;
    s.SetBasicSaveFlag(2);
  };
  // Cancel: nothing reaches the file although the plot page asked for its defaults.
  for (int button : {IDCANCEL, IDOK}) {
    // The Cancel round has to be the first: OK rewrites the file, and a later Cancel round would
    // find the new colour. The caller's descriptor is not touched by the sheet, so both rounds
    // start from the same values.
    CFormulaPropertySheet sheet(info, 0, 1, 0, nullptr, 3);
    Run(sheet, [&](CFormulaPropertySheet& s) {
      change(s);
      Click(s, button);
    });
    const auto* stored = static_cast<INDICATOR*>(Load(KIND_INDICATOR, path)->data);
    const auto* storedPlot = static_cast<FormulaPlotProperty*>(stored->plots->GetAt(0));
    EXPECT_STREQ(static_cast<FormulaInput*>(stored->inputs->GetAt(0))->value, "20") << button;
    EXPECT_EQ(stored->scale.scaleMode, 0) << button;
    if (button == IDCANCEL) {
      EXPECT_EQ(storedPlot->color, RGB(1, 2, 3));
      EXPECT_TRUE(stored->fillStyles == nullptr || stored->fillStyles->GetSize() == 0);
    } else {
      EXPECT_EQ(storedPlot->color, RGB(200, 100, 50));
      ASSERT_NE(stored->fillStyles, nullptr);
      ASSERT_EQ(stored->fillStyles->GetSize(), 1);
      EXPECT_STREQ(static_cast<FormulaFillStyle*>(stored->fillStyles->GetAt(0))->text1, "P");
    }
  }
}

TEST_F(PropertySheet, SignalDefaultsLeaveTheLinkFields) {
  _FORMULA_BASICINFO* info = Make(KIND_SIGNAL, "Cross", "If Close > 0 Then Buy(\"B\", OnClose);", false);
  auto* block = static_cast<SIGNAL*>(info->data);
  block->show.linkSignal = 1;
  block->show.linkProfitColor = RGB(0, 255, 0);
  block->show.option1 = 0;
  CFormulaManager manager;
  ASSERT_EQ(manager.SaveFormula(info), 0);
  CFormulaPropertySheet sheet(info, 0, 1, 0, nullptr, 3);
  auto* work = static_cast<SIGNAL*>(sheet.GetFormulaInfo()->data);
  work->show.option1 = 1;
  work->show.option3 = 1;
  // These link values are changed only to show that they do not reach the file, although they sit
  // in the same show block as option1 and option3.
  work->show.linkSignal = 0;
  work->show.linkLineType = 3;
  work->show.linkProfitColor = RGB(9, 9, 9);
  work->properties[2].shape = 3;
  // Pyramiding belongs to flag 4, and only flag 2 is raised below, so the 2 must not be stored.
  work->pyramiding.pyramiding = 2;
  sheet.SetBasicSaveFlag(2);
  EXPECT_EQ(sheet.SaveDefaults(), 0);
  const auto* stored = static_cast<SIGNAL*>(Load(KIND_SIGNAL, info->path.GetString())->data);
  EXPECT_EQ(stored->show.option1, 1);
  EXPECT_EQ(stored->show.option3, 1);
  EXPECT_EQ(stored->properties[2].shape, 3);
  EXPECT_EQ(stored->show.linkSignal, 1);
  // Compared with the caller's block, which still holds the values the file was saved with.
  EXPECT_EQ(stored->show.linkLineType, block->show.linkLineType);
  EXPECT_EQ(stored->show.linkProfitColor, RGB(0, 255, 0));
  EXPECT_EQ(stored->pyramiding.pyramiding, block->pyramiding.pyramiding) << "bit 4 was not raised";
}

TEST_F(PropertySheet, InputsPageRowsMapToTheirInputs) {
  _FORMULA_BASICINFO* info =
      Make(KIND_SIGNAL, "Opt", "Input: Length(10), Gap(1);\nIf Close > Length + Gap Then Buy(\"B\", OnClose);", false);
  CPtrArray*& inputs = InputsOf(info);
  FreeList(inputs, [](void* p) { delete static_cast<FormulaInput*>(p); });
  inputs = new CPtrArray;
  // This shifts the rows: row 0 is input 1 and row 1 is input 2. A mapping by plain index would
  // write each value one entry too early.
  inputs->Add(new FormulaInput{"", "0"});  // unnamed: no row
  inputs->Add(new FormulaInput{"Length", "10.50"});
  inputs->Add(new FormulaInput{"Gap", "1.0"});
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 0);
  const INT_PTR result = Run(sheet, [&](CFormulaPropertySheet& s) {
    auto* list = static_cast<CListCtrl*>(s.GetActivePage()->GetDlgItem(2006));
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_STREQ(list->GetItemText(0, 0), "Length");
    EXPECT_STREQ(list->GetItemText(0, 1), "10.5");
    EXPECT_STREQ(list->GetItemText(1, 1), "1");
    list->SetItemText(1, 1, "3");
    Shot(s, "formula_sheet_inputs.png");
    Click(s, IDOK);
    // If OK was refused the sheet is still open; Cancel ends it, and the check after Run prints
    // the first message box as the reason.
    if (s.ContinueModal()) Click(s, IDCANCEL);
  });
  EXPECT_EQ(result, IDOK) << (g_boxes.empty() ? "" : g_boxes[0].text);
  CPtrArray* applied = InputsOf(sheet.GetFormulaInfo());
  EXPECT_STREQ(static_cast<FormulaInput*>(applied->GetAt(0))->value, "0");
  // The trimmed text is what gets stored: the untouched 10.50 comes back as 10.5.
  EXPECT_STREQ(static_cast<FormulaInput*>(applied->GetAt(1))->value, "10.5");
  EXPECT_STREQ(static_cast<FormulaInput*>(applied->GetAt(2))->value, "3");
}

CPtrArray* PlotList(std::initializer_list<const char*> names) {
  auto* list = new CPtrArray;
  for (const char* name : names) {
    auto* plot = new FormulaPlotProperty;
    plot->name = name;
    // value7 marks a plot as shown; unchecking it in the list sets 0.
    plot->value7 = 1;
    list->Add(plot);
  }
  return list;
}

TEST_F(PropertySheet, PlotStylePage) {
  for (int plots : {1, 2}) {
    _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Lines", "Plot1(Close, \"P\");", false);
    auto* block = static_cast<INDICATOR*>(info->data);
    FreeList(block->plots, [](void* p) { delete static_cast<FormulaPlotProperty*>(p); });
    // The two-plot list begins with an unnamed entry that gets no row, so row 1 of the list box is
    // Q at index 2.
    block->plots = plots == 1 ? PlotList({"P"}) : PlotList({"", "P", "Q"});
    CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 1);
    Run(sheet, [&](CFormulaPropertySheet& s) {
      CPropertyPage* page = s.GetActivePage();
      EXPECT_EQ(page->GetDlgItem(2009)->IsWindowEnabled() != FALSE, plots > 1) << plots;
      EXPECT_EQ(page->SendDlgItemMessage(1019, CB_GETCOUNT), 9);
      if (plots == 1) {
        Click(s, IDCANCEL);
        return;
      }
      // The second listed plot is plot 2: its style lands there, not in plot 1.
      page->SendDlgItemMessage(1051, LB_SETCURSEL, 1);
      page->SendMessage(WM_COMMAND, MAKEWPARAM(1051, LBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(page->GetDlgItem(1051)->GetSafeHwnd()));
      // Selecting by message sends no notification, so nothing is adjusted until CBN_SELCHANGE is
      // sent. Draw type 1 with width 8 is set up, then draw type 0 is chosen, and the page has to
      // drop the width to 0.
      page->SendDlgItemMessage(1016, CB_SETCURSEL, 1);
      page->SendDlgItemMessage(1019, CB_SETCURSEL, 8);
      page->SendDlgItemMessage(1016, CB_SETCURSEL, 0);
      page->SendMessage(WM_COMMAND, MAKEWPARAM(1016, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(page->GetDlgItem(1016)->GetSafeHwnd()));
      EXPECT_EQ(page->SendDlgItemMessage(1019, CB_GETCURSEL), 0) << "width 8 goes with draw type 1 only";
      page->SendDlgItemMessage(1019, CB_SETCURSEL, 3);
      Shot(s, "formula_sheet_plot_style.png");
      Click(s, IDOK);
    });
    if (plots == 2) {
      auto* work = static_cast<INDICATOR*>(sheet.GetFormulaInfo()->data);
      EXPECT_EQ(static_cast<FormulaPlotProperty*>(work->plots->GetAt(2))->style, 3);
      EXPECT_EQ(static_cast<FormulaPlotProperty*>(work->plots->GetAt(1))->style, 0);
    }
  }
}

// A click on a plot's check box in the list, as the user gives it.
void ClickCheck(CCheckListBox& list, int row) {
  CRect item;
  list.GetItemRect(row, &item);
  // The box position is asked from the list itself, so the click hits the box whatever the row
  // height; a click beside it would only select the row.
  const CPoint box = list.OnGetCheckPosition(item).CenterPoint();
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
}

// Tells a page what a control reports when the user works it; setting a selection or a check from
// code sends no such message by itself.
void Notify(CWnd& page, int id, int code) {
  page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->GetSafeHwnd()));
}

TEST_F(PropertySheet, PlotStyleControlsCarryEachPlotsStyle) {
  _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Styled", "Plot1(Close, \"P\");", false);
  auto* block = static_cast<INDICATOR*>(info->data);
  FreeList(block->plots, [](void* p) { delete static_cast<FormulaPlotProperty*>(p); });
  block->plots = PlotList({"Fast", "Slow"});
  auto plot = [&](CPtrArray* plots, int i) { return static_cast<FormulaPlotProperty*>(plots->GetAt(i)); };
  plot(block->plots, 0)->color = RGB(255, 0, 0);
  // Each value has its control: value5 shows as 12 in 1023 and value6 as 1.50 in 1022, and for the
  // second plot value1 2 selects entry 2 of the line styles and value8 1 checks the first button.
  plot(block->plots, 0)->value5 = 12;
  plot(block->plots, 0)->value6 = 1.5f;
  plot(block->plots, 1)->color = RGB(0, 0, 255);
  plot(block->plots, 1)->value1 = 2;
  plot(block->plots, 1)->value8 = 1;
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 1);
  EXPECT_EQ(Run(sheet,
                [&](CFormulaPropertySheet& s) {
                  auto* page = static_cast<CFormulaPropertyPage*>(s.GetActivePage());
                  // FromHandlePermanent returns only objects that are attached for good, so this
                  // proves that the page's own list object handles the control, not a temporary
                  // wrapper.
                  EXPECT_EQ(CWnd::FromHandlePermanent(page->GetDlgItem(1051)->GetSafeHwnd()), &page->plotCheckList);
                  EXPECT_EQ(page->plotCheckList.GetCheck(0), 1);
                  EXPECT_EQ(page->pickers[0].GetColor(), RGB(255, 0, 0));
                  EXPECT_EQ(page->pickers[0].GetDefaultColor(), RGB(255, 0, 0)) << "the first plot's colour";
                  EXPECT_EQ(Text(*page, 1023), "12");
                  EXPECT_EQ(Text(*page, 1022), "1.50");
                  EXPECT_EQ(page->numberEdits[1].GetDecimals(), 2);
                  // The same controls serve both plots, so the page has to store these values
                  // before the second plot's values fill them.
                  page->pickers[0].SetColor(RGB(1, 2, 3));
                  page->SetDlgItemText(1022, "-2.25");
                  page->SetDlgItemText(1023, "40");
                  // The second plot: its own style shows; the first one keeps what was typed.
                  page->plotCheckList.SetCurSel(1);
                  Notify(*page, 1051, LBN_SELCHANGE);
                  EXPECT_EQ(page->pickers[0].GetColor(), RGB(0, 0, 255));
                  EXPECT_EQ(page->lineStyleCombos[0].GetCurSel(), 2);
                  EXPECT_EQ(page->checkButtons[0].GetCheck(), BST_CHECKED);
                  // Unchecking the plot stores it as hidden and disables its style controls.
                  ClickCheck(page->plotCheckList, 1);
                  EXPECT_EQ(page->plotCheckList.GetCheck(1), 0);
                  EXPECT_FALSE(page->GetDlgItem(1018)->IsWindowEnabled());
                  EXPECT_FALSE(page->GetDlgItem(1019)->IsWindowEnabled());
                  Shot(s, "formula_sheet_plot_controls.png");
                  Click(s, IDOK);
                }),
            IDOK);
  CPtrArray* plots = static_cast<INDICATOR*>(sheet.GetFormulaInfo()->data)->plots;
  EXPECT_EQ(plot(plots, 0)->color, RGB(1, 2, 3));
  EXPECT_FLOAT_EQ(plot(plots, 0)->value6, -2.25f);
  EXPECT_EQ(plot(plots, 0)->value5, 40);
  EXPECT_EQ(plot(plots, 0)->value7, 1);
  EXPECT_EQ(plot(plots, 1)->value7, 0);
  EXPECT_EQ(plot(plots, 1)->color, RGB(0, 0, 255));
}

TEST_F(PropertySheet, ShowMeAndPaintBarPlotLists) {
  for (int kind : {KIND_SHOWME, KIND_PAINTBAR}) {
    _FORMULA_BASICINFO* info = Make(kind, "Marks", "Plot1(Close, \"P\");", false);
    // Both kinds keep their plots where SHOWME has them, so one cast serves both; the reference
    // lets the new list replace the old one in the block.
    CPtrArray*& plots = static_cast<SHOWME*>(info->data)->plots;
    FreeList(plots, [](void* p) { delete static_cast<FormulaPlotProperty*>(p); });
    plots = PlotList({"", "Up", "Down"});
    static_cast<FormulaPlotProperty*>(plots->GetAt(2))->value7 = 0;
    CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 1);
    EXPECT_EQ(Run(sheet,
                  [&](CFormulaPropertySheet& s) {
                    auto* page = static_cast<CFormulaPropertyPage*>(s.GetActivePage());
                    CListBox* list = kind == KIND_SHOWME ? static_cast<CListBox*>(&page->plotCheckList) : &page->plotList;
                    ASSERT_EQ(CWnd::FromHandlePermanent(page->GetDlgItem(1051)->GetSafeHwnd()), list) << kind;
                    ASSERT_EQ(list->GetCount(), 2);
                    CString text;
                    list->GetText(1, text);
                    // Down is the third entry of the plot array, and the paint-bar list shows it
                    // as Down3.
                    EXPECT_STREQ(text, kind == KIND_PAINTBAR ? "Down3" : "Down");
                    if (kind == KIND_SHOWME) EXPECT_EQ(page->plotCheckList.GetCheck(1), 0);
                    EXPECT_EQ(page->lineWeightCombos[0].GetCount(), 8);
                    list->SetCurSel(1);
                    Notify(*page, 1051, LBN_SELCHANGE);
                    // Row 1 is plot 2 again because of the unnamed first entry, so width 5 must
                    // land there and leave plot 1 at 0.
                    page->lineWeightCombos[0].SetCurSel(5);
                    Shot(s, kind == KIND_SHOWME ? "formula_sheet_showme_style.png" : "formula_sheet_paintbar_style.png");
                    Click(s, IDOK);
                    if (s.ContinueModal()) Click(s, IDCANCEL);
                  }),
              IDOK)
        << kind << (g_boxes.empty() ? "" : g_boxes[0].text);
    CPtrArray* applied = static_cast<SHOWME*>(sheet.GetFormulaInfo()->data)->plots;
    EXPECT_EQ(static_cast<FormulaPlotProperty*>(applied->GetAt(2))->style, 5) << kind;
    EXPECT_EQ(static_cast<FormulaPlotProperty*>(applied->GetAt(1))->style, 0) << kind;
  }
}

TEST_F(PropertySheet, FillStyleButtonEditsTheIndicatorsFills) {
  _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Filled", "Plot1(Close, \"P\");", false);
  auto* block = static_cast<INDICATOR*>(info->data);
  FreeList(block->plots, [](void* p) { delete static_cast<FormulaPlotProperty*>(p); });
  block->plots = PlotList({"Upper", "Lower"});
  auto fills = [](const _FORMULA_BASICINFO* i) { return static_cast<INDICATOR*>(i->data)->fillStyles; };
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 1);
  Run(sheet, [&](CFormulaPropertySheet& s) {
    CPropertyPage* page = s.GetActivePage();
    ASSERT_TRUE(page->GetDlgItem(2009)->IsWindowEnabled());
    // Both rounds run in one sheet: the first adds a fill and keeps it with OK, the second deletes
    // it and cancels, so the fill of the first round must still be there.
    for (int button : {IDOK, IDCANCEL}) {
      formulaui_test::DialogDriver fill;
      // Armed before the button is clicked, because the click opens a modal dialog and returns
      // only after it has closed. A new driver each round makes runs start afresh.
      fill.Arm([&](CDialog& d) {
        EXPECT_EQ(d.SendDlgItemMessage(IDC_FILL_FIRST, CB_GETCOUNT), 2);
        if (button == IDOK) {
          // The first combo is left as it opens, on Upper; only the second is moved to Lower.
          d.SendDlgItemMessage(IDC_FILL_SECOND, CB_SETCURSEL, 1);
          Notify(d, IDC_FILL_ADD, BN_CLICKED);
          Shot(d, "formula_sheet_fill_styles.png");
        } else {
          d.SendDlgItemMessage(IDC_FILL_LIST, LB_SETCURSEL, 0);
          Notify(d, IDC_FILL_DELETE, BN_CLICKED);
        }
        d.SendMessage(WM_COMMAND, button);
      });
      Notify(*s.GetActivePage(), 2009, BN_CLICKED);
      EXPECT_EQ(fill.runs, 1);
      CPtrArray* work = fills(s.GetFormulaInfo());
      ASSERT_NE(work, nullptr) << button;
      ASSERT_EQ(work->GetSize(), 1) << "a cancelled deletion leaves the fill";
      const auto* entry = static_cast<FormulaFillStyle*>(work->GetAt(0));
      EXPECT_STREQ(entry->text1, "Upper");
      EXPECT_STREQ(entry->text2, "Lower");
    }
    Click(s, IDCANCEL);
  });
  EXPECT_EQ(fills(info), nullptr) << "the caller's descriptor is not changed";
}

TEST_F(PropertySheet, ScaleModesAndOption2) {
  _FORMULA_BASICINFO* info = Make(KIND_INDICATOR, "Scaled", "Plot1(Close, \"P\");", false);
  FormulaScale& given = static_cast<INDICATOR*>(info->data)->scale;
  given.scaleMode = 2;
  given.pointPlace = 2;
  given.scaleValue1 = 1.5;
  given.scaleValue2 = -3.25;
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 2);
  Run(sheet, [&](CFormulaPropertySheet& s) {
    auto* page = static_cast<CFormulaPropertyPage*>(s.GetActivePage());
    // The values are shown with as many decimals as pointPlace says: 1.5 becomes 1.50 with 2.
    EXPECT_EQ(Text(*page, 1021), "1.50");
    EXPECT_EQ(Text(*page, 1020), "-3.25");
    EXPECT_EQ(Text(*page, 1022), "2");
    EXPECT_EQ(page->numberEdits[3].GetDecimals(), 2);
    // A reference into the sheet's working copy, so each click can be seen in it at once, before
    // OK.
    const FormulaScale& scale = static_cast<INDICATOR*>(s.GetFormulaInfo()->data)->scale;
    EXPECT_TRUE(page->IsDlgButtonChecked(1010));
    EXPECT_TRUE(page->GetDlgItem(1020)->IsWindowEnabled());
    // Only mode 3 sets option2 to 1, and only mode 2 opens the value fields. The order leads from
    // mode 3 to mode 1, so option2 has to be reset as well as set.
    const struct {
      int radio, mode, option2;
      bool edits;
    } steps[] = {{1011, 3, 1, false}, {1009, 1, 0, false}, {1010, 2, 0, true}, {1008, 0, 0, false}};
    for (const auto& step : steps) {
      // Clears the other radio buttons from 1008 to 1012 but tells the page nothing; the
      // BN_CLICKED sent next does.
      page->CheckRadioButton(1008, 1012, step.radio);
      page->SendMessage(WM_COMMAND, MAKEWPARAM(step.radio, BN_CLICKED),
                        reinterpret_cast<LPARAM>(page->GetDlgItem(step.radio)->GetSafeHwnd()));
      EXPECT_EQ(scale.scaleMode, step.mode) << step.radio;
      EXPECT_EQ(scale.option2, step.option2) << step.radio;
      EXPECT_EQ(page->GetDlgItem(1021)->IsWindowEnabled() != FALSE, step.edits) << step.radio;
    }
    // The last step left mode 0 with field 1021 disabled. Text can still be set from code, and OK
    // takes it over all the same: 7.75 and three decimals are stored.
    page->SetDlgItemText(1021, "7.75");
    page->SetDlgItemText(1022, "3");
    Click(s, IDOK);
  });
  const FormulaScale& applied = static_cast<INDICATOR*>(sheet.GetFormulaInfo()->data)->scale;
  EXPECT_DOUBLE_EQ(applied.scaleValue1, 7.75);
  EXPECT_DOUBLE_EQ(applied.scaleValue2, -3.25);
  EXPECT_EQ(applied.pointPlace, 3);
}

TEST_F(PropertySheet, SignalDisplayMarksLinksAndInvertedPrices) {
  _FORMULA_BASICINFO* info = Make(KIND_SIGNAL, "Marks", "If Close > 0 Then Buy(\"B\", OnClose);", false);
  auto* block = static_cast<SIGNAL*>(info->data);
  // The check box has the reverse sense of option3, so clearing it later stores 1.
  block->show.option3 = 0;
  block->show.linkSignal = 0;
  block->show.linkLineType = 3;
  block->show.linkProfitColor = RGB(0, 200, 0);
  block->properties[1] = {2, RGB(10, 20, 30), 1};
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 1);
  EXPECT_EQ(Run(sheet,
                [&](CFormulaPropertySheet& s) {
                  auto* page = static_cast<CFormulaPropertyPage*>(s.GetActivePage());
                  EXPECT_TRUE(page->IsDlgButtonChecked(2008)) << "option3 0 checks 2008";
                  EXPECT_EQ(page->signCombos[1].GetCurSel(), 2);
                  EXPECT_EQ(page->pickers[1].GetColor(), RGB(10, 20, 30));
                  EXPECT_EQ(page->sizeCombos[1].GetCount(), 3) << "the sizes come with the template";
                  EXPECT_EQ(page->sizeCombos[1].GetCurSel(), 1);
                  EXPECT_EQ(page->lineStyleCombos[1].GetCurSel(), 3);
                  EXPECT_EQ(page->pickers[4].GetColor(), RGB(0, 200, 0));
                  // These controls belong to the link line and stay disabled while linkSignal is
                  // 0; checking 20088 enables them and later stores 1.
                  for (int id : {2062, 2063, 1024, 1025}) EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
                  page->CheckDlgButton(20088, BST_CHECKED);
                  Notify(*page, 20088, BN_CLICKED);
                  for (int id : {2062, 2063, 1024, 1025}) EXPECT_TRUE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
                  page->CheckDlgButton(2008, BST_UNCHECKED);
                  page->signCombos[3].SetCurSel(1);
                  // Pickers 1 and 3 belong to the marks with the same index; 4 is the link's
                  // profit colour and 5 its loss colour.
                  page->pickers[3].SetColor(RGB(7, 7, 7));
                  page->lineWeightCombos[1].SetCurSel(4);
                  page->pickers[5].SetColor(RGB(250, 0, 0));
                  Shot(s, "formula_sheet_signal_display.png");
                  Click(s, IDOK);
                }),
            IDOK);
  const auto* work = static_cast<SIGNAL*>(sheet.GetFormulaInfo()->data);
  EXPECT_EQ(work->show.option3, 1);
  EXPECT_EQ(work->show.linkSignal, 1);
  EXPECT_EQ(work->show.linkLineType, 3);
  EXPECT_EQ(work->show.linkLineThick, 4);
  EXPECT_EQ(work->show.linkLossColor, RGB(250, 0, 0));
  EXPECT_EQ(work->properties[3].shape, 1);
  EXPECT_EQ(work->properties[3].color, RGB(7, 7, 7));
  EXPECT_EQ(work->properties[1].shape, 2);
  EXPECT_EQ(work->properties[1].size, 1);
}

TEST_F(PropertySheet, CandlePatternControlsOfASearch) {
  formulaui_test::EnsureApp();
  // Replaces the file SetUp wrote, so the minimum bar entry is repeated. Doji has no section and
  // becomes one item; Star has one with two names and becomes Star\Morning and Star\Evening, which
  // makes three items.
  std::ofstream(folder_ / "TivLang" / "FormulaDefault.ini", std::ios::binary)
      << "[Search]\r\nMinimumBar=200\r\nPatternCount=2\r\nPatternName0=Doji\r\nPatternName1=Star\r\n"
      << "[Star]\r\nPatternCount=2\r\nPatternName0=Morning\r\nPatternName1=Evening\r\n";
  CStringArray items;
  CFormulaPropertyPage::ReadPatternItems((folder_ / "TivLang" / "FormulaDefault.ini").string().c_str(), items);
  ASSERT_EQ(items.GetSize(), 3);
  EXPECT_STREQ(items[2], "Star\\Evening");
  CWinApp* app = AfxGetApp();
  // The controls appear only for 7 and 7. The first row shows that two equal values are not
  // enough, the second that Number alone is not.
  const struct {
    int set, number;
    bool shown;
    const char* choose;  // the item picked; nullptr unchecks 307
    const char* stored;
  } cases[] = {
      {0, 0, false, nullptr, "star\\morning"},  // hidden: the stored pattern stays
      {5, 7, false, nullptr, "star\\morning"},
      {7, 7, true, "Doji", "Doji"},
      {7, 7, true, nullptr, ""},
  };
  for (const auto& c : cases) {
    app->WriteProfileInt("ReadOnlyEnable", "Set", c.set);
    app->WriteProfileInt("ReadOnlyEnable", "Number", c.number);
    _FORMULA_BASICINFO* info = Make(KIND_SEARCH, "Pattern", "Find(Close > 102);", false);
    // The pattern is stored in the header's description. It is in lower case here, while the list
    // has capitals, so the page must match without case.
    CFormulaManager::GetFormulaHeader(info)->description = "star\\morning";
    CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 2);
    EXPECT_EQ(Run(sheet,
                  [&](CFormulaPropertySheet& s) {
                    auto* page = static_cast<CFormulaPropertyPage*>(s.GetActivePage());
                    EXPECT_EQ((page->GetDlgItem(2060)->GetStyle() & WS_VISIBLE) != 0, c.shown) << c.set;
                    EXPECT_EQ((page->GetDlgItem(307)->GetStyle() & WS_VISIBLE) != 0, c.shown) << c.set;
                    if (c.shown) {
                      EXPECT_TRUE(page->IsDlgButtonChecked(307));
                      EXPECT_TRUE(page->GetDlgItem(2060)->IsWindowEnabled());
                      EXPECT_EQ(page->patternCombo.GetCount(), 3);
                      EXPECT_EQ(Text(*page, 2060), "Star-Morning") << "the stored one, case ignored";
                      if (c.choose != nullptr) {
                        page->patternCombo.SelectString(-1, c.choose);
                      } else {
                        page->CheckDlgButton(307, BST_UNCHECKED);
                        Notify(*page, 307, BN_CLICKED);
                        EXPECT_FALSE(page->GetDlgItem(2060)->IsWindowEnabled());
                      }
                      if (c.choose != nullptr) Shot(s, "formula_sheet_candle_pattern.png");
                    }
                    Click(s, IDOK);
                    if (s.ContinueModal()) Click(s, IDCANCEL);
                  }),
              IDOK)
        << (g_boxes.empty() ? "" : g_boxes[0].text);
    EXPECT_STREQ(CFormulaManager::GetFormulaHeader(sheet.GetFormulaInfo())->description, c.stored) << c.set;
  }
  // TearDown does not reset profile values, so they are set back here to keep the controls hidden
  // for later tests.
  app->WriteProfileInt("ReadOnlyEnable", "Set", 0);
  app->WriteProfileInt("ReadOnlyEnable", "Number", 0);
}

TEST_F(PropertySheet, UserFunctionReturnTypeVBecomesN) {
  _FORMULA_BASICINFO* info = Make(KIND_FUNCTION, "Test", "Value1 = Close;\nTest = Value1;", false);
  // V and N select the same radio button, so OK can only write back the letter that belongs to the
  // button, which is N.
  CFormulaManager::GetFormulaHeader(info)->returnType = 'V';
  CFormulaPropertySheet sheet(info, 0, 0, 0, nullptr, 0);
  EXPECT_EQ(Run(sheet,
                [&](CFormulaPropertySheet& s) {
                  EXPECT_TRUE(s.GetActivePage()->IsDlgButtonChecked(2010));
                  Click(s, IDOK);
                  if (s.ContinueModal()) Click(s, IDCANCEL);
                }),
            IDOK)
      << (g_boxes.empty() ? "" : g_boxes[0].text);
  EXPECT_EQ(CFormulaManager::GetFormulaHeader(sheet.GetFormulaInfo())->returnType, 'N');
}

TEST_F(PropertySheet, OptimisedInputsKeepTheirValues) {
  _FORMULA_BASICINFO* info =
      Make(KIND_SIGNAL, "Ranges", "Input: Length(10), Gap(1);\nIf Close > Length + Gap Then Buy(\"B\", OnClose);", false);
  CPtrArray*& inputs = InputsOf(info);
  FreeList(inputs, [](void* p) { delete static_cast<FormulaInput*>(p); });
  inputs = new CPtrArray;
  inputs->Add(new FormulaInput{"Length", "10"});
  inputs->Add(new FormulaInput{"Gap", "1"});
  auto* block = static_cast<SIGNAL*>(info->data);
  FreeList(block->optimizeInputs, [](void* p) { delete static_cast<OptimizeInput*>(p); });
  block->optimizeInputs = new CPtrArray;
  // Its flag is 1, so the row shows the value with its range, made of 10, 5, 20 and 5.
  block->optimizeInputs->Add(new OptimizeInput{"Length", 1, 10, 5, 20, 5});
  // Its flag is 0, so the row shows the single value 2 from here and not the 1 of the input list.
  block->optimizeInputs->Add(new OptimizeInput{"Gap", 0, 2, 1, 1, 1});
  block->optimizeKind.value = 7;
  // The 1 in fourth place makes the inputs page work on the optimise list instead of the plain
  // inputs.
  CFormulaPropertySheet sheet(info, 0, 0, 1, nullptr, 0);
  EXPECT_EQ(Run(sheet,
                [&](CFormulaPropertySheet& s) {
                  CPropertyPage* page = s.GetActivePage();
                  auto* list = static_cast<CListCtrl*>(page->GetDlgItem(2006));
                  CString range;
                  range.Format(Res(20086).c_str(), "10", "5", "20", "5");
                  EXPECT_STREQ(list->GetItemText(0, 1), range);
                  EXPECT_STREQ(list->GetItemText(1, 1), "2");
                  EXPECT_EQ(Text(*page, 2018), "7");
                  Shot(s, "formula_sheet_optimise.png");
                  // The edit button opens the second row's own entry.
                  list->SetItemState(0, 0, LVIS_SELECTED);
                  list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                  formulaui_test::DialogDriver editor;
                  editor.Arm([&](CDialog& d) {
                    EXPECT_EQ(Text(d, IDC_OPTIMIZE_NAME), "Gap");
                    d.SetDlgItemText(IDC_OPTIMIZE_VALUE, "4");
                    d.SendMessage(WM_COMMAND, IDOK);
                  });
                  page->SendMessage(WM_COMMAND, MAKEWPARAM(2005, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(page->GetDlgItem(2005)->GetSafeHwnd()));
                  EXPECT_EQ(editor.runs, 1);
                  // Fetched again: GetDlgItem can return a temporary object, and MFC frees those
                  // at idle time, which the editor's modal loop may have reached.
                  list = static_cast<CListCtrl*>(s.GetActivePage()->GetDlgItem(2006));
                  EXPECT_STREQ(list->GetItemText(1, 1), "4");
                  Click(s, IDOK);
                  if (s.ContinueModal()) Click(s, IDCANCEL);
                }),
            IDOK)
      << (g_boxes.empty() ? "" : g_boxes[0].text);
  CPtrArray* applied = InputsOf(sheet.GetFormulaInfo());
  EXPECT_STREQ(static_cast<FormulaInput*>(applied->GetAt(0))->value, "10") << "use 1 keeps its value";
  EXPECT_STREQ(static_cast<FormulaInput*>(applied->GetAt(1))->value, "4");
}

}  // namespace propertysheet_tests
