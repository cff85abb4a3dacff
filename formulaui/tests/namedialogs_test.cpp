// The formula name dialog in its three modes with the checks of a typed name, and the
// password prompt in both modes, run modally and headless, with pictures of both.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "formulaui/dialogs.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace namedialogs_tests {

namespace fs = std::filesystem;
using formulaui_test::DialogDriver;

const fs::path g_startDir = fs::current_path();  // the program folder, where pictures go

struct Box {
  std::string text, caption;
  UINT type;
};
std::vector<Box> g_boxes;
std::vector<int> g_answers;  // answers of the next boxes; OK when none is left

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  g_boxes.push_back({text ? text : "", caption ? caption : "", type});
  if (g_answers.empty()) return IDOK;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

std::string Res(UINT id) {
  CResrcSwitcher switcher;
  return switcher.LoadString(id).GetString();
}

// A message text of the name dialog: its string formatted with the kind's name.
std::string NameText(UINT id, int kind) {
  CString text;
  text.Format(Res(id).c_str(), CFormulaManager::GetFormulaKindString(kind).GetString(), ".");
  return text.GetString();
}

void Shot(CDialog& d, const char* name) {
  d.ShowWindow(SW_SHOW);
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), (dir / name).string())) << name;
}

CString EditText(CDialog& d, int id) {
  CString text;
  d.GetDlgItemText(id, text);
  return text;
}

class NameDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    g_answers.clear();
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    // A folder of this test's own, made current with its own language setting (the delivered
    // one): the tests of this program run side by side.
    folder_ = g_startDir / ("namedialogs_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "TivLang" / "Strategys");
    std::ofstream(folder_ / "TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=CHINA\r\n";
    fs::current_path(folder_);
    std::ofstream(folder_ / "TivLang" / "Strategys" / "Trend.qst") << "x";
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    info_.kind = KIND_STRATEGY;
    info_.name = "Trend";
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::current_path(g_startDir);
    fs::remove_all(folder_);
  }
  // Runs the name dialog in a mode with a script.
  INT_PTR RunName(int mode, std::function<void(GetInfoDlg&)> script) {
    GetInfoDlg dlg;
    dlg.formulaInfo = &info_;
    dlg.nameMode = mode;
    driver_.Arm([&](CDialog& d) { script(dynamic_cast<GetInfoDlg&>(d)); });
    CResrcSwitcher switcher;
    return switcher.DoModal(&dlg);
  }

  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  DialogDriver driver_;
  _FORMULA_BASICINFO info_;
  fs::path folder_;
  std::string savedFolder_;
};

TEST_F(NameDialogs, ThreeModesStartWithTheirTextAndTitle) {
  const struct {
    int mode;
    std::string text;
    int title;
  } cases[] = {{GetInfoDlg::kModeCopy, "Trend" + Res(20115), 0},
               {GetInfoDlg::kModeRename, "Trend", 1},
               {0, "", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunName(c.mode, [&](GetInfoDlg& d) {
                EXPECT_EQ(std::string(EditText(d, IDC_FORMULA_NAME)), c.text) << c.mode;
                const DWORD selection = static_cast<DWORD>(d.GetDlgItem(IDC_FORMULA_NAME)->SendMessage(EM_GETSEL));
                EXPECT_EQ(LOWORD(selection), 0) << "all selected";
                EXPECT_EQ(HIWORD(selection), c.text.size()) << "all selected";
                EXPECT_EQ(::GetFocus(), d.GetDlgItem(IDC_FORMULA_NAME)->GetSafeHwnd());
                CString title, expected;
                d.GetWindowText(title);
                AfxExtractSubString(expected, Res(20126).c_str(), c.title, '|');
                EXPECT_STREQ(title, expected) << c.mode;
                if (c.mode == GetInfoDlg::kModeCopy) Shot(d, "formula_name_dialog.png");
                d.SendMessage(WM_COMMAND, IDCANCEL);
              }),
              IDCANCEL);
  }
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(NameDialogs, OkWaitsForSomethingBesideBlanks) {
  RunName(0, [&](GetInfoDlg& d) {
    CWnd* ok = d.GetDlgItem(IDOK);
    for (const auto& [text, enabled] : {std::pair<const char*, bool>{"", false}, {"   ", false}, {"  a", true},
                                        {"a ", true}, {"\t ", false}}) {
      d.SetDlgItemText(IDC_FORMULA_NAME, text);
      d.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
      EXPECT_EQ(ok->IsWindowEnabled() != FALSE, enabled) << "'" << text << "'";
    }
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

TEST_F(NameDialogs, RefusalsInTheirOrderAndAcceptedNames) {
  const int kind = KIND_STRATEGY;
  const struct {
    const char* typed;
    std::vector<int> answers;
    std::vector<UINT> messages;
    const char* shownAfter;  // nullptr: accepted
  } cases[] = {
      {" Lead", {IDNO}, {20052}, " Lead"},
      {"  a:b  ", {IDYES}, {20052, 20053, 20049}, "a:b"},
      {"  ", {IDYES}, {20052, 20054}, ""},
      {"x/y", {}, {20049}, "x/y"},
      {"q\"", {}, {20049}, "q\""},
      {".hidden", {}, {5139}, ".hidden"},
      {"Trend", {}, {20055}, "Trend"},
      {"Trend ", {}, {20053, 20055}, "Trend"},
      {"\x81\x5C" "Fast", {}, {}, nullptr},  // '\' as the second byte of a double-byte character
      {"  Swing", {IDYES}, {20052}, nullptr},
  };
  for (const auto& c : cases) {
    g_boxes.clear();
    g_answers = c.answers;
    info_.name = "Trend";
    info_.path.Empty();
    const INT_PTR result = RunName(0, [&](GetInfoDlg& d) {
      d.SetDlgItemText(IDC_FORMULA_NAME, c.typed);
      d.SendMessage(WM_COMMAND, IDOK);
      if (c.shownAfter != nullptr) {
        EXPECT_TRUE(d.ContinueModal()) << c.typed;
        EXPECT_EQ(std::string(EditText(d, IDC_FORMULA_NAME)), c.shownAfter) << c.typed;
        EXPECT_EQ(::GetFocus(), d.GetDlgItem(IDC_FORMULA_NAME)->GetSafeHwnd());
        d.SendMessage(WM_COMMAND, IDCANCEL);
      }
    });
    ASSERT_EQ(g_boxes.size(), c.messages.size()) << c.typed;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(g_boxes[i].text, NameText(c.messages[i], kind)) << c.typed << " #" << i;
      EXPECT_EQ(g_boxes[i].caption, NameText(20050, kind));
    }
    if (c.shownAfter == nullptr) {
      EXPECT_EQ(result, IDOK) << c.typed;
      const std::string name = std::string(c.typed).substr(c.typed[0] == ' ' ? 2 : 0);
      EXPECT_EQ(std::string(info_.name), name);
      EXPECT_EQ(std::string(info_.path), folder_.string() + "\\TivLang\\Strategys\\" + name + ".qst");
    } else {
      EXPECT_EQ(result, IDCANCEL) << c.typed;
      EXPECT_STREQ(info_.name, "Trend");
      EXPECT_TRUE(info_.path.IsEmpty());
    }
  }
  // The kinds of the boxes: question, information, error.
  g_boxes.clear();
  g_answers = {IDYES};
  RunName(0, [&](GetInfoDlg& d) {
    d.SetDlgItemText(IDC_FORMULA_NAME, " a| ");
    d.SendMessage(WM_COMMAND, IDOK);
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  ASSERT_EQ(g_boxes.size(), 3u);
  EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(g_boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(g_boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(g_boxes[2].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(NameDialogs, RenamingToTheSameNameIsRefused) {
  g_answers.clear();
  const INT_PTR result = RunName(GetInfoDlg::kModeRename, [&](GetInfoDlg& d) {
    d.SendMessage(WM_COMMAND, IDOK);  // the name as it stands
    EXPECT_TRUE(d.ContinueModal());
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, NameText(20055, KIND_STRATEGY));
}

TEST_F(NameDialogs, PasswordPromptInBothModes) {
  for (int mode : {0, 1}) {
    g_boxes.clear();
    CCheckPWDlg dlg;
    dlg.SetValue("unused", KIND_SIGNAL, "Breakout", mode);
    EXPECT_EQ(dlg.kindText, CFormulaManager::GetFormulaKindString(KIND_SIGNAL));
    driver_.Arm([&](CDialog& d) {
      EXPECT_STREQ(EditText(d, IDC_FORMULA_PASSWORD_NAME), "Breakout");
      EXPECT_EQ(EditText(d, IDC_FORMULA_PASSWORD_KIND), dlg.kindText);
      EXPECT_EQ(d.GetDlgItem(IDC_FORMULA_PASSWORD_AGAIN)->IsWindowEnabled() != FALSE, mode != 0);
      EXPECT_EQ(d.GetDlgItem(IDC_FORMULA_PASSWORD_AGAIN_LABEL)->IsWindowEnabled() != FALSE, mode != 0);
      EXPECT_TRUE(d.GetDlgItem(IDC_FORMULA_PASSWORD)->GetStyle() & ES_PASSWORD);
      EXPECT_TRUE(d.GetDlgItem(IDC_FORMULA_PASSWORD_AGAIN)->GetStyle() & ES_PASSWORD);
      d.SetDlgItemText(IDC_FORMULA_PASSWORD, "");
      d.SendMessage(WM_COMMAND, IDOK);
      EXPECT_TRUE(d.ContinueModal());
      if (mode != 0) {
        d.SetDlgItemText(IDC_FORMULA_PASSWORD, "Sesame-77");
        d.SetDlgItemText(IDC_FORMULA_PASSWORD_AGAIN, "Sesame-78");
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(d.ContinueModal());
      }
      d.SetDlgItemText(IDC_FORMULA_PASSWORD, "Sesame-77");
      d.SetDlgItemText(IDC_FORMULA_PASSWORD_AGAIN, mode != 0 ? "Sesame-77" : "");
      Shot(d, mode != 0 ? "formula_password_setting.png" : "formula_password_entry.png");
      d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << mode;
    EXPECT_STREQ(dlg.GetValue(), "Sesame-77");
    const std::vector<UINT> expected = mode != 0 ? std::vector<UINT>{20012, 20025} : std::vector<UINT>{20012};
    ASSERT_EQ(g_boxes.size(), expected.size()) << mode;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(g_boxes[i].text, Res(expected[i]));
      EXPECT_EQ(g_boxes[i].caption, "");
      EXPECT_EQ(g_boxes[i].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
  }
  // A prompt destroyed while it runs answers as a cancel.
  CCheckPWDlg gone;
  driver_.Arm([&](CDialog& d) { d.DestroyWindow(); });
  EXPECT_EQ(gone.DoModal(), IDCANCEL);
  // The dialog's own resource handle is put back.
  EXPECT_EQ(CResrcSwitcher::m_nCallCount, 0u);
}

}  // namespace namedialogs_tests
