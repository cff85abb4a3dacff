// The order settings: the loaders over files with and without their keys, the delivered
// default file, the settings dialog with its futures page and the sound dialog run
// headless, with pictures of both dialogs.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "basekit/kitpath.h"
#include "basekit/window_messages.h"
#include "dptest.h"
#include "platform/detail/paths.h"
#include "platform/testing/capture.h"

namespace ordersettest {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes a settings file (creating its folder); lines are joined with CR LF.
void WriteIni(const CString& path, const std::vector<std::string>& lines) {
  const std::string file = platform::ResolvePath(path);
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& l : lines) out << l << "\r\n";
}

// Where a settings path lands (folder names match in any letter case).
std::string Unix(const CString& path) { return platform::ResolvePath(path); }

// "key=value" lines of a section in file order.
std::vector<std::string> SectionLines(const CString& path, const std::string& section) {
  std::vector<std::string> out;
  std::istringstream in(Bytes(Unix(path)));
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) out.push_back(line);
  }
  return out;
}

// The dialogs with their parts in reach and the sub-dialogs replaced.
class SetupDlg : public COrderSetupDlg {
 public:
  using COrderSetupDlg::COrderSetupDlg;
  CViewWndCombo* Combo(UINT id) {
    switch (id) {
      case 531: return m_pNoticeCombo;
      case 532: return m_pPosCombo;
      case 522: return m_pMessengerCombo;
      default: return m_pBlinkCombo;
    }
  }
  COrderSetupFuopt& Page() { return m_pageFuopt; }
  int soundRuns = 0;

 protected:
  void RunSoundDialog() override { ++soundRuns; }
};

class SoundDlg : public COrderSetupSoundDlg {
 public:
  using COrderSetupSoundDlg::COrderSetupSoundDlg;
  CString initial, folder, answer;  // answer empty: the user cancels
  CString currentDuring;

 protected:
  BOOL RunFileDialog(const CString& strInitial, const CString& strFolder, CString& strChosen) override {
    initial = strInitial;
    folder = strFolder;
    ::SetCurrentDirectory("/");  // a file dialog may move the current directory
    if (answer.IsEmpty()) return FALSE;
    strChosen = answer;
    return TRUE;
  }
};

CString ComboText(CComboBox* combo) {
  CString text;
  if (combo && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
  return text;
}

std::string DlgText(CWnd* dlg, UINT id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return text.GetString();
}

using dptest::DealpadTest;

class OrderSetTest : public DealpadTest {
 protected:
  // Runs the dialog; fn sees it open and ends it.
  template <class Fn>
  INT_PTR RunSetup(SetupDlg& dlg, Fn fn) {
    WhenModal([&](HWND) {
      Pump();
      fn(dlg);
    });
    return dlg.DoModal();
  }
};

TEST_F(OrderSetTest, LoadersTakeTheirOwnFallbacksAndLeaveTheReservedFields) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    ORDERSET_STRUCT want;
  };
  // No file: the loaders' fallbacks, among them delay 10 and pop-up kind 1 (acceptance only).
  ORDERSET_STRUCT fallbacks{0, {1, 1, 3, 3, 10, 1, 1, 1, 3, 777, 1, 1}, {0, 0, 0, 0, 0, -1, 888, 0, 0, 0, 0, 7, 7, 7, 7, 7}};
  ORDERSET_STRUCT stored{5, {0, 0, 1, 5, 30, 0, 2, 0, 1, 777, 0, 0}, {2, 1, 1, 1, 1, 250, 888, 1, 4, 1, 900, 1, 2, 3, 4, 13}};
  const std::vector<Case> cases = {
      {"no file", {}, fallbacks},
      {"every key",
       {"[Order Info]", "PwSetup=5", "EnterWnd=0", "OrderNoticeViewWnd=0", "ViewWndNoticeKind=1", "ViewWndPos=5",
        "ViewWndDelayTime=30", "OrderNoticeMesseger=0", "MessengerNoticeKind=2", "OrderNoticeBtnBlink=0",
        "BTNBlinkNoticeKind=1", "ViewKejaInfo=0", "Hedge=0", "[Fuopt Info]", "Cursor=2", "Keep Memegubun=1",
        "Keep Price=1", "Keep Volumn=1", "PriceVol Set=1", "Vol Value=250", "Future Limit Price=1",
        "FUture Limit Price Value=4", "Future Limit Vol=1", "Future Limit Vol value=900", "Medo Price=1",
        "Mesu Price=2", "MedoExit Price=3", "MesuExit Price=4", "Modify Price=13"},
       stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(Unix(dealpad::OrderSetUserPath()), ignored);
    if (!c.lines.empty()) WriteIni(dealpad::OrderSetUserPath(), c.lines);
    ORDERSET_STRUCT got;
    std::memset(&got, 0x5A, sizeof got);
    got.common.nReserved = 777;  // the caller's
    got.fuopt.nReserved = 888;
    COrderSetupDlg::LoadParam(got);
    EXPECT_EQ(std::memcmp(&got, &c.want, sizeof got), 0);
    int kind = 0, pos = 0;
    COrderSetupDlg::LoadViewWndNoticeKind(kind);
    COrderSetupDlg::LoadViewWndPositioin(pos);
    EXPECT_EQ(kind, c.want.common.nViewWndNoticeKind);
    EXPECT_EQ(pos, c.want.common.nViewWndPos);
  }
}

// A price kind out of 0-13 makes the futures settings come from the factory copy, with one
// log line naming the file and the key; a damaged file read again is not logged again, and
// the user's file stays as it is.
TEST_F(OrderSetTest, APriceKindOutOfBoundsReadsTheFactoryCopy) {
  WriteIni(dealpad::OrderSetDefaultPath(), {"[Fuopt Info]", "Cursor=1", "Medo Price=3", "Mesu Price=9",
                                            "Modify Price=7", "MedoExit Price=7", "MesuExit Price=7"});
  std::vector<std::string> logs;
  Frame().Answer(WM_TIV_WRITE_LOG, [&](WPARAM, LPARAM lParam) {
    logs.emplace_back(reinterpret_cast<LPCSTR>(lParam));
    return 1;
  });
  struct Case {
    const char* what;
    std::vector<std::string> user;
    int cursor, medo;   // as loaded
    const char* key;    // named by the log line; nullptr for none
  } const cases[] = {
      {"an absurd kind", {"[Fuopt Info]", "Cursor=2", "Medo Price=2147483647"}, 1, 3, "Medo Price"},
      {"a negative kind", {"[Fuopt Info]", "Cursor=2", "Mesu Price=-1"}, 1, 3, "Mesu Price"},
      {"a kind past the list", {"[Fuopt Info]", "Cursor=2", "Modify Price=14"}, 1, 3, "Modify Price"},
      {"a kind of random bytes", {"[Fuopt Info]", "Cursor=2", "MesuExit Price=\x8f\xfe\x01"}, 1, 3, "MesuExit Price"},
      {"a file cut in a kind", {"[Fuopt Info]", "Cursor=2", "MedoExit Price="}, 1, 3, "MedoExit Price"},
      {"in bounds", {"[Fuopt Info]", "Cursor=2", "Medo Price=13", "Mesu Price=0"}, 2, 13, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.clear();
    WriteIni(dealpad::OrderSetUserPath(), c.user);
    const std::string before = Bytes(Unix(dealpad::OrderSetUserPath()));
    for (int round = 0; round < 2; ++round) {
      ORDERSET_FUOPT got{};
      COrderSetupDlg::LoadFuoptSetting(got);
      EXPECT_EQ(got.nCursor, c.cursor);
      EXPECT_EQ(got.nMedoPrice, c.medo);
    }
    ASSERT_EQ(logs.size(), c.key != nullptr ? 1u : 0u) << "one line for two reads";
    if (c.key != nullptr) {
      EXPECT_NE(logs[0].find("OrderSet.ini"), std::string::npos) << logs[0];
      EXPECT_NE(logs[0].find(c.key), std::string::npos) << logs[0];
    }
    EXPECT_EQ(Bytes(Unix(dealpad::OrderSetUserPath())), before);
  }
}

TEST_F(OrderSetTest, DeliveredDefaultFileHoldsWhatTheWritersWrite) {
  const CString written = GetCurrentDirectoryA() + "/written.ini";
  COrderSetupDlg::WriteDefValue(written);
  COrderSetupDlg::WriteFuoptDefValue(written);
  const std::string delivered = Bytes(dist_ + "/SysFiles/Default/OrderSet.ini");
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(Bytes(Unix(written)), delivered);
}

TEST_F(OrderSetTest, DialogOnFilesWithoutTheirKeysShowsTheFallbacksAndOkWritesTheTwelveKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* position;                  // the entry the position combo shows
    std::vector<std::string> orderInfo;    // the section after OK
  };
  const std::vector<std::string> twelve = {"EnterWnd=1",          "Tab Page=0",          "OrderNoticeViewWnd=1",
                                           "ViewWndNoticeKind=3", "ViewWndPos=3",        "ViewWndDelayTime=0",
                                           "OrderNoticeMesseger=1", "MessengerNoticeKind=3", "OrderNoticeBtnBlink=1",
                                           "BTNBlinkNoticeKind=3", "ViewKejaInfo=1",     "Hedge=1"};
  std::vector<std::string> keptAndPos1 = {"PwSetup=5", "ViewWndTopMost=0", "ViewWndPos=1"};
  for (const auto& k : twelve)
    if (k.rfind("ViewWndPos=", 0) != 0) keptAndPos1.push_back(k);
  // An unknown position shows the first entry, whose value is written in the key's place.
  std::vector<std::string> pos7 = {"ViewWndPos=0"};
  for (const auto& k : twelve)
    if (k.rfind("ViewWndPos=", 0) != 0) pos7.push_back(k);
  const std::vector<Case> cases = {
      {"no Order Info section", {"[Fuopt Info]", "Cursor=1"}, "右下端", twelve},
      {"position 1, keys nobody writes", {"[Order Info]", "PwSetup=5", "ViewWndTopMost=0", "ViewWndPos=1"}, "左下端",
       keptAndPos1},
      {"position 7", {"[Order Info]", "ViewWndPos=7"}, "左上端", pos7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteIni(dealpad::OrderSetUserPath(), c.lines);
    int flag = 0;
    SetupDlg dlg(flag, 1, &Frame());
    EXPECT_EQ(COrderSetupDlg::m_bCreate, 1);
    const INT_PTR result = RunSetup(dlg, [&](SetupDlg& d) {
      EXPECT_EQ(d.IsDlgButtonChecked(496), BST_CHECKED);
      for (UINT check : {521u, 535u, 536u}) EXPECT_EQ(d.IsDlgButtonChecked(check), BST_CHECKED) << check;
      for (UINT combo : {531u, 522u, 529u}) EXPECT_EQ(d.Combo(combo)->GetSelItemData(), 3) << combo;
      EXPECT_STREQ(ComboText(d.Combo(532)), c.position);
      EXPECT_EQ(DlgText(&d, 533), "0");
      EXPECT_EQ(d.IsDlgButtonChecked(11033), BST_CHECKED) << "speculation";
      d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(SectionLines(dealpad::OrderSetUserPath(), "Order Info"), c.orderInfo);
  }
  EXPECT_EQ(COrderSetupDlg::m_bCreate, 0);

  // For the same file the loader's pop-up kind is 1 where the dialog showed 3.
  WriteIni(dealpad::OrderSetUserPath(), {"[Fuopt Info]", "Cursor=1"});
  ORDERSET_COMMON common{};
  COrderSetupDlg::LoadCommonSetting(common);
  EXPECT_EQ(common.nMessengerNoticeKind, 1);
}

TEST_F(OrderSetTest, FlagValueIsWrittenBackAfterOkAndAfterCancel) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no launcher file
    UINT button;
    const char* want;
  };
  const Case cases[] = {{"absent, OK", nullptr, IDOK, "FLAG_VALUE=1"},
                        {"absent, Cancel", nullptr, IDCANCEL, "FLAG_VALUE=1"},
                        {"0, Cancel", "FLAG_VALUE=0", IDCANCEL, "FLAG_VALUE=0"},
                        {"0, OK", "FLAG_VALUE=0", IDOK, "FLAG_VALUE=0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(temp_ + "/SysFiles", ignored);
    if (c.stored) WriteIni(dealpad::LauncherIniPath(), {"[SHOWCONFIRM_WND]", "START_POPUP=1", c.stored});
    int flag = 5;
    SetupDlg dlg(flag, 0, &Frame());
    RunSetup(dlg, [&](SetupDlg& d) { d.SendMessage(WM_COMMAND, c.button, 0); });
    const std::vector<std::string> lines = SectionLines(dealpad::LauncherIniPath(), "SHOWCONFIRM_WND");
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.want), lines.end());
    EXPECT_EQ(fs::exists(Unix(dealpad::OrderSetUserPath())), c.button == IDOK) << "Cancel writes no settings";
  }
}

TEST_F(OrderSetTest, DefaultButtonThenCancelLeavesTheFileByteIdentical) {
  WriteIni(dealpad::OrderSetUserPath(), {"[Order Info]", "EnterWnd=0", "ViewWndDelayTime=20", "Hedge=0",
                                         "[Fuopt Info]", "Vol Value=12", "Medo Price=3"});
  const std::string before = Bytes(Unix(dealpad::OrderSetUserPath()));
  SetupDlg dlg(&Frame());
  RunSetup(dlg, [&](SetupDlg& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(496), BST_UNCHECKED);
    EXPECT_EQ(DlgText(&d, 533), "20");
    d.SendMessage(WM_COMMAND, MAKEWPARAM(504, BN_CLICKED), 0);
    // No default file: the default button's fallbacks, delay 10 among them.
    EXPECT_EQ(d.IsDlgButtonChecked(496), BST_CHECKED);
    EXPECT_EQ(DlgText(&d, 533), "10");
    EXPECT_EQ(d.IsDlgButtonChecked(11033), BST_CHECKED);
    EXPECT_EQ(DlgText(&d.Page(), 559), "") << "the page's fallback -1 shows nothing";
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(Bytes(Unix(dealpad::OrderSetUserPath())), before);
}

TEST_F(OrderSetTest, KindCombosFollowTheirCheckBoxes) {
  WriteIni(dealpad::OrderSetUserPath(), {"[Order Info]", "OrderNoticeMesseger=0"});
  SetupDlg dlg(&Frame());
  RunSetup(dlg, [&](SetupDlg& d) {
    EXPECT_FALSE(d.Combo(522)->IsWindowEnabled()) << "off on opening";
    const std::pair<UINT, UINT> pairs[] = {{521, 531}, {535, 522}, {536, 529}};
    for (const auto& [check, combo] : pairs) {
      const bool was = d.IsDlgButtonChecked(check) == BST_CHECKED;
      d.GetDlgItem(check)->SendMessage(BM_CLICK, 0, 0);
      EXPECT_EQ(d.Combo(combo)->IsWindowEnabled(), !was) << check;
    }
    // The default button turns the channel back on, and its combo with it.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(504, BN_CLICKED), 0);
    for (UINT combo : {531u, 522u, 529u}) EXPECT_TRUE(d.Combo(combo)->IsWindowEnabled()) << combo;
    d.GetDlgItem(11032)->SendMessage(BM_CLICK, 0, 0);  // hedge
    d.GetDlgItem(538)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(d.soundRuns, 1);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  const auto lines = SectionLines(dealpad::OrderSetUserPath(), "Order Info");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hedge=0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "OrderNoticeMesseger=1"), lines.end());
}

TEST_F(OrderSetTest, FuturesPageShowsAndWritesFuoptInfo) {
  WriteIni(dealpad::OrderSetUserPath(), {"[Fuopt Info]", "Cursor=1", "Keep Price=1", "Vol Value=-1", "Mesu Price=2",
                                         "Future Limit Vol=1", "Future Limit Vol value=40", "Future Limit Price=0"});
  SetupDlg dlg(&Frame());
  RunSetup(dlg, [&](SetupDlg& d) {
    COrderSetupFuopt& page = d.Page();
    ASSERT_TRUE(page.IsInitialized());
    EXPECT_EQ(page.IsDlgButtonChecked(554), BST_CHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(551), BST_CHECKED);
    EXPECT_EQ(DlgText(&page, 559), "") << "a negative quantity shows an empty edit";
    EXPECT_EQ(DlgText(&page, 558), "5次卖价");
    EXPECT_EQ(DlgText(&page, 557), "现价");
    EXPECT_EQ(DlgText(&page, 539), "40");
    // The limit edits follow their check boxes.
    EXPECT_TRUE(page.GetDlgItem(539)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(536)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(559)->IsWindowEnabled());
    page.GetDlgItem(531)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_TRUE(page.GetDlgItem(536)->IsWindowEnabled());
    page.GetDlgItem(555)->SendMessage(BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), ShotPath("order_settings")));
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  const std::vector<std::string> want = {
      "Cursor=2",          "Keep Memegubun=0",          "Keep Price=1",           "Keep Volumn=0",
      "PriceVol Set=0",    "Medo Price=7",              "Mesu Price=2",           "Modify Price=7",
      "MedoExit Price=7",  "MesuExit Price=7",          "Vol Value=0",            "Future Limit Price=1",
      "FUture Limit Price Value=0", "Future Limit Vol=1", "Future Limit Vol value=40"};
  std::vector<std::string> got = SectionLines(dealpad::OrderSetUserPath(), "Fuopt Info");
  std::sort(got.begin(), got.end());
  std::vector<std::string> sorted = want;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(got, sorted) << "an empty quantity is written as 0";
}

TEST_F(OrderSetTest, SoundPathsAreCompletedForTheFileDialog) {
  const CString cwd = GetCurrentDirectoryA();
  CString back = cwd;
  ConvertSlashToBackSlash(back);
  const std::pair<const char*, CString> cases[] = {
      {".\\data\\Sound\\mesu.wav", back + "\\data\\Sound\\mesu.wav"},
      {"./data/Sound/x.wav", back + "\\data\\Sound\\x.wav"},
      {"", back + "\\data\\sound\\"},
      {"C:\\sounds\\.wav", "C:\\sounds\\.wav"},  // a drive: left as it is
      {"sounds/a.wav", "sounds\\a.wav"},
  };
  for (const auto& [in, want] : cases) EXPECT_STREQ(dealpad::MakeSoundFullPath(in), want) << in;
}

TEST_F(OrderSetTest, SoundDialogShowsFileNamesBrowsesAndWritesItsTenKeys) {
  WriteIni(dealpad::OrderSetUserPath(),
           {"[Order Info]", "MedoSound On=0", "MedoSound Path=", "AcceptSound Path=D:/bells/ding.wav"});
  SoundDlg dlg(&Frame());
  dlg.answer = "/tmp/chosen/buy.wav";
  const std::string cwd = fs::current_path().string();
  WhenModal([&](HWND hDlg) {
    Pump();
    CWnd* d = CWnd::FromHandle(hDlg);
    EXPECT_EQ(DlgText(d, 524), "...\\mesu.wav");
    EXPECT_EQ(DlgText(d, 525), "...\\medo.wav") << "an empty path takes the built-in one";
    EXPECT_EQ(DlgText(d, 526), "...\\ding.wav");
    EXPECT_EQ(d->IsDlgButtonChecked(522), BST_UNCHECKED);
    EXPECT_EQ(d->IsDlgButtonChecked(521), BST_CHECKED);
    d->GetDlgItem(527)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(DlgText(d, 524), "...\\buy.wav");
    EXPECT_EQ(fs::current_path().string(), cwd) << "the current directory comes back";
    dlg.answer.Empty();
    d->GetDlgItem(528)->SendMessage(BM_CLICK, 0, 0);  // cancelled: the path stays
    EXPECT_EQ(DlgText(d, 525), "...\\medo.wav");
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("order_sounds")));
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  CString back = GetCurrentDirectoryA();
  ConvertSlashToBackSlash(back);
  EXPECT_STREQ(dlg.initial, back + "\\data\\Sound\\medo.wav") << "the second browse saw the completed path";
  const std::vector<std::string> want = {
      "MedoSound On=0",     "MedoSound Path=" + std::string(back) + "\\data\\Sound\\medo.wav",
      "AcceptSound Path=D:\\bells\\ding.wav", "MesuSound On=1", "MesuExitSound On=1", "MedoExitSound On=1",
      "AcceptSound On=1",   "MesuSound Path=/tmp/chosen/buy.wav", "MesuExitSound Path=.\\data\\Sound\\mesu.wav",
      "MedoExitSound Path=.\\data\\Sound\\medo.wav"};
  EXPECT_EQ(SectionLines(dealpad::OrderSetUserPath(), "Order Info"), want);
}

}  // namespace ordersettest
