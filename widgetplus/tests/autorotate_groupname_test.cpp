// The auto-rotation interval dialog and the group name dialog: their stores, their
// checks, and their answers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "basekit/screenmsg.h"
#include "widgetplus/dialogs.h"
#include "mainframe_fixture.h"
#include "shown_whole.h"

namespace {

// The common libraries' bundle as the resource handle while it lives.
class KitBundle {
 public:
  // When the bundle does not load, the resource handle stays as it was and ok() is false.
  KitBundle() : bundle_(::LoadLibrary("kitres.dll")) {
    if (bundle_) {
      old_ = AfxGetResourceHandle();
      AfxSetResourceHandle(bundle_);
    }
  }
  ~KitBundle() {
    // The handle is global to the module, so it is put back for tests that run without the bundle.
    // old_ only has a meaning if the bundle was loaded.
    if (bundle_) AfxSetResourceHandle(old_);
  }
  bool ok() const { return bundle_ != nullptr; }

 private:
  HINSTANCE bundle_;
  HINSTANCE old_ = nullptr;
};

// A temp folder as the current directory, with SysFiles/User in it.
class TempCwd {
 public:
  TempCwd() {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/wrdlgXXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made ? made : "";
    old_ = std::filesystem::current_path();
    std::filesystem::create_directories(path_ + "/SysFiles/User");
    std::filesystem::current_path(path_);
  }
  ~TempCwd() {
    // Leaves the folder before deleting it, since it is the current directory.
    std::filesystem::current_path(old_);
    // With an error code remove_all reports a failure instead of throwing. An exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A file that does not exist reads as an empty string, which the tests use to show that nothing
  // was written.
  std::string Read(const char* rel) const {
    std::ifstream in(path_ + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::string path_;
  std::filesystem::path old_;
};

// A main frame that records the message boxes asked for.
class CMsgFrame : public wptest::CTestMainFrame {
 public:
  std::vector<SCREEN_MSGBOX_INFO> boxes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE) {
      // The record is copied because the sender's own is only sure to exist during the call.
      // Answering IDOK at once means no real box opens and waits for a click.
      boxes.push_back(*reinterpret_cast<SCREEN_MSGBOX_INFO*>(wParam));
      return IDOK;
    }
    return wptest::CTestMainFrame::WindowProc(message, wParam, lParam);
  }
};

class DialogTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    // Both pointers name the same frame: frame_ is the base class's, msgFrame_ gives access to the
    // recorded boxes.
    frame_ = msgFrame_ = new CMsgFrame;
    ASSERT_TRUE(msgFrame_->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // Makes this frame the application's main window, so the dialogs' message requests arrive in
    // its WindowProc.
    AfxGetApp()->m_pMainWnd = msgFrame_;
    // kit_ was constructed with the fixture, before SetUp, so a bundle that failed to load stops
    // the test here.
    ASSERT_TRUE(kit_.ok());
  }
  CMsgFrame* msgFrame_ = nullptr;
  KitBundle kit_;
};

// A null window gives an empty text, so a missing control shows up as a failed comparison and not
// as a crash.
CString TextOf(CWnd* w) {
  CString s;
  if (w) w->GetWindowText(s);
  return s;
}

// ---- Group name rules ------------------------------------------------------------------

struct NameCase {
  const char* name;
  BOOL expected;
};

// "\x81\x5c" passes although its second byte equals a backslash, and the same character followed
// by a real '/' fails. The names "." and ".." are refused, but "..." is allowed.
TEST(GroupNameRules, FileNameSignsAreFoundByCharacter) {
  // "\x81\x5c" and "\x81\x7c" are double-byte characters whose trail bytes are '\' and
  // '|'; "\x81\x30\x81\x30" is a four-byte character.
  const NameCase cases[] = {
      {"", 1},          {"自选1", 1},          {"a b", 1},       {"a*b", 0},   {"a/b", 0},  {"a:b", 0},
      {"a<b", 0},       {"a>b", 0},            {"a?b", 0},       {"a\\b", 0},  {"a|b", 0},  {"a\"b", 0},
      {"\x81\x5c", 1},  {"\x81\x7c", 1},       {"\x81\x5c/", 0}, {".", 0},     {"..", 0},   {"...", 1},
      {"\x81\x30\x81\x30", 1},
  };
  for (const NameCase& c : cases) {
    CString name(c.name);
    EXPECT_EQ(CNewGroupNameDlg::IsFilenameAvailable(name), c.expected) << c.name;
  }
}

// A double-byte character counts as a letter here, also in first place. The last literal is split
// in two because the escape would otherwise take in the digit 1 as a further hex digit.
TEST(GroupNameRules, CommonNamesStartWithALetter) {
  const NameCase cases[] = {
      {"", 0},    {"a", 1},      {"a1_b", 1}, {"1a", 0}, {"_a", 0},
      {"组a", 1}, {"a-b", 0},    {"a b", 0},  {"组1", 1}, {"\x81\x5c" "1", 1},
  };
  for (const NameCase& c : cases) EXPECT_EQ(CNewGroupNameDlg::IsAvaliableCommName(c.name), c.expected) << c.name;
}

// ---- Group name dialog ------------------------------------------------------------------

class ScriptedName : public CNewGroupNameDlg {
 public:
  using CNewGroupNameDlg::CNewGroupNameDlg;
  // Runs inside DoModal, in place of a user. It has to close the dialog by an accepted Ok() or by
  // EndDialog, or DoModal goes on waiting.
  std::function<void(ScriptedName&)> script;
  void Ok() { OnOK(); }
  CEdit* Edit() { return NameEdit(); }

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CNewGroupNameDlg::OnInitDialog();
    // Called after the base class's initialisation, when the edit exists and holds its first text.
    if (script) script(*this);
    return r;
  }
};

TEST_F(DialogTest, GroupNameIsTrimmedCheckedAndKeptPerDialog) {
  ScriptedName dlg("新自选组", -1, Host());
  dlg.script = [this](ScriptedName& d) {
    EXPECT_EQ(TextOf(&d), CString("新自选组"));
    CEdit* edit = d.Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit), CString("旧组"));
    // EM_GETSEL packs the start into the low word and the end into the high word. From 0 to the
    // length means the old name is wholly selected, so typing replaces it.
    DWORD sel = (DWORD)edit->SendMessage(EM_GETSEL);
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), CString("旧组").GetLength());

    edit->SetWindowText("   ");
    d.Ok();  // empty after trimming: stays open, no message
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    EXPECT_TRUE(msgFrame_->boxes.empty());

    edit->SetWindowText("a/b");
    d.Ok();
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    ASSERT_EQ(msgFrame_->boxes.size(), 1u);
    EXPECT_EQ(msgFrame_->boxes[0].nStringID, (UINT)IDS_GROUP_NAME_CHARS);
    EXPECT_EQ(msgFrame_->boxes[0].nSuppressible, 4);
    EXPECT_EQ(msgFrame_->boxes[0].nStyle, (UINT)(MB_ICONERROR | MB_TOPMOST));
    EXPECT_EQ(msgFrame_->boxes[0].pOwner, &d);

    // A name the file system cannot hold as a file name.
    msgFrame_->boxes.clear();
    CString longName;
    // One hundred characters of three UTF-8 bytes make 300 bytes, more than a file name holds.
    for (int i = 0; i < 100; ++i) longName += "策";
    edit->SetWindowText(longName);
    d.Ok();
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    ASSERT_EQ(msgFrame_->boxes.size(), 1u);
    EXPECT_EQ(msgFrame_->boxes[0].nStringID, (UINT)IDS_GROUP_NAME_LENGTH);

    // The outer blanks are trimmed while the one inside stays, so the value becomes "期货 组".
    edit->SetWindowText("  期货 组  ");
    d.Ok();
  };
  EXPECT_EQ(dlg.DoModal(CString("旧组")), IDOK);
  EXPECT_EQ(dlg.getValue(), CString("期货 组"));

  // A second dialog has its own name.
  ScriptedName second(Host());
  second.script = [](ScriptedName& d) {
    EXPECT_EQ(TextOf(d.Edit()), CString(""));
    d.Edit()->SetWindowText("other");
    d.Ok();
  };
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(second.getValue(), CString("other"));
  EXPECT_EQ(dlg.getValue(), CString("期货 组"));
}

TEST(GroupNameLength, NamesLeaveRoomForAnExtensionInAFileName) {
  // A file name holds 255 bytes of UTF-8: the name and up to four of an extension.
  auto repeat = [](const char* piece, int n) {
    CString text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
  };
  struct Case {
    CString name;
    BOOL available;
  };
  // 251 bytes and 4 for the extension make exactly 255. At three bytes each, 83 characters take
  // 249 and fit, while 84 take 252 and do not.
  const Case cases[] = {{"", 1},
                        {repeat("a", 251), 1},
                        {repeat("a", 252), 0},
                        {repeat("策", 83), 1},
                        {repeat("策", 84), 0},
                        {repeat("策", 300), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CNewGroupNameDlg::IsFilenameLengthAvailable(c.name), c.available) << c.name.GetLength();
}

TEST_F(DialogTest, ShortNameKindStopsAtEightCharacters) {
  ScriptedName dlg("", CNewGroupNameDlg::kShortNameKind, Host());
  dlg.script = [](ScriptedName& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("群组名输入窗"));  // the template's caption stays
    CEdit* edit = d.Edit();
    edit->SetFocus();
    // The letters are sent one by one because an edit's text limit holds for typed input, not for
    // SetWindowText. The ninth letter is dropped.
    for (char c : std::string("abcdefghi")) edit->SendMessage(WM_CHAR, (BYTE)c, 1);
    EXPECT_EQ(TextOf(edit), CString("abcdefgh"));
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.getValue(), CString(""));
}

// Has no KitBundle, so the resource handle stays as the base fixture leaves it.
class NoKitDialogTest : public wptest::WpTest {};

TEST_F(NoKitDialogTest, GroupNameTemplateIsFoundWithoutItInTheChain) {
  ScriptedName dlg(Host());
  dlg.script = [](ScriptedName& d) {
    EXPECT_NE(d.Edit(), nullptr);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // -1 when no template was found
}

// ---- Auto-rotation dialog --------------------------------------------------------------

class ScriptedRotate : public CJongmokAutoRotateSettingDlg {
 public:
  using CJongmokAutoRotateSettingDlg::CJongmokAutoRotateSettingDlg;
  std::function<void(ScriptedRotate&)> script;
  void Ok() { OnOK(); }

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CJongmokAutoRotateSettingDlg::OnInitDialog();
    if (script) script(*this);
    return r;
  }
};

TEST_F(DialogTest, IntervalOutsideTwoToSixtyKeepsTheDialogOpen) {
  // Made before the dialog, whose settings paths are relative to the current directory. The folder
  // holds no settings yet, so the interval starts at 5.
  TempCwd cwd;
  ScriptedRotate dlg(Host(), 0);
  EXPECT_EQ(dlg.GetAutoRotateTime(), 5);
  dlg.script = [&cwd](ScriptedRotate& d) {
    CWnd* edit = d.GetDlgItem(IDC_AUTOROTATE_TIME);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextOf(edit), CString("5"));
    // 1 and 61 lie just outside the range. The store is read after each attempt to show that a
    // refused value is not written.
    for (const char* bad : {"1", "61", "0"}) {
      edit->SetWindowText(bad);
      d.Ok();
      EXPECT_TRUE(::IsWindow(d.m_hWnd)) << bad;
      EXPECT_EQ(cwd.Read("SysFiles/User/JongmokSearch.cfg"), "") << bad;
    }
    edit->SetWindowText("60");
    d.Ok();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetAutoRotateTime(), 60);
  std::string cfg = cwd.Read("SysFiles/User/JongmokSearch.cfg");
  EXPECT_NE(cfg.find("[AutoRotate]"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("Time=60"), std::string::npos) << cfg;

  // A new object shows 60, so the value came from the file. Its own new value, 2, is the lowest
  // one accepted.
  ScriptedRotate again(Host(), 0);
  again.script = [](ScriptedRotate& d) {
    EXPECT_EQ(TextOf(d.GetDlgItem(IDC_AUTOROTATE_TIME)), CString("60"));
    d.GetDlgItem(IDC_AUTOROTATE_TIME)->SetWindowText("2");
    d.Ok();
  };
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.GetAutoRotateTime(), 2);
}

TEST_F(DialogTest, StoreKindsPickTheirFileAndSection) {
  TempCwd cwd;
  CJongmokAutoRotateSettingDlg launcher(nullptr, 1);
  // The value is stored at once, without the dialog being opened.
  launcher.SetAutoRotateTime(17);
  EXPECT_EQ(launcher.GetAutoRotateTime(), 17);
  std::string ini = cwd.Read("SysFiles/User/launcher.ini");
  EXPECT_NE(ini.find("[5200]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Time=17"), std::string::npos) << ini;
  CJongmokAutoRotateSettingDlg search(nullptr, 0);
  EXPECT_EQ(search.GetAutoRotateTime(), 5);  // the other store is untouched

  CJongmokAutoRotateSettingDlg none(nullptr, 7);  // names no file: keeps nothing
  none.SetAutoRotateTime(30);
  EXPECT_EQ(none.GetAutoRotateTime(), 5);
  // The relative path leads into the temp folder, as cwd is still alive.
  EXPECT_FALSE(std::filesystem::exists("SysFiles/User/JongmokSearch.cfg"));
}

TEST_F(DialogTest, Screenshots) {
  // Only reads the settings of the program folder; Cancel writes nothing.
  ScriptedRotate rotate(Host(), 0);
  rotate.script = [this](ScriptedRotate& d) {
    // The script runs before DoModal shows the dialog, so it has to be made visible before the
    // picture is taken.
    d.ShowWindow(SW_SHOW);
    Shot(&d, "autorotate_dialog");
    // The lower bound keeps the check from passing on a dialog that came up with hardly any
    // controls.
    EXPECT_GT(testframe::ExpectShownWhole(&d), 4) << "the rotation dialog's controls whole";
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(rotate.DoModal(), IDCANCEL);

  ScriptedName name("新自选组", -1, Host());
  name.script = [this](ScriptedName& d) {
    d.ShowWindow(SW_SHOW);
    Shot(&d, "group_name_dialog");
    EXPECT_GT(testframe::ExpectShownWhole(&d), 2) << "the group name dialog's controls whole";
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(name.DoModal(CString("自选组1")), IDCANCEL);
}

}  // namespace
