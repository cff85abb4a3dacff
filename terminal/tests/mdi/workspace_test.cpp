// The work space of the main frame: six dock stations under the MDI client, work-group
// files written and read through the file cipher, failed saves, names that cannot become
// paths, and the screen lock on the restore paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/mainframe_fixture.h"
#include "basekit/cipher.h"
#include "basekit/tivexcept.h"
#include "platform/testing/display.h"
#include "platform/testing/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// A screen with a value in its own record; storing fails while failStore is set.
class MdiTestScreen : public CScreenBase {
  DECLARE_DYNCREATE(MdiTestScreen)
 public:
  MdiTestScreen() : CScreenBase(4300) {}
  static inline bool failStore = false;
  static inline int restored = 0;  // OnInitialScreenBase(1) calls
  int value = 0;
  void Serialize(CArchive& ar) override {
    CScreenBase::Serialize(ar);
    if (ar.IsStoring()) {
      if (failStore) AfxThrowArchiveException(CArchiveException::genericException, nullptr);
      ar << value;
    } else {
      ar >> value;
    }
  }
  void OnInitialScreenBase(int bRestored) override {
    if (bRestored) ++restored;
    CScreenBase::OnInitialScreenBase(bRestored);
  }
  int refuseClose = 0;
  int IsCloseScreenBase(int& nFlag, int, int) override {
    if (refuseClose) nFlag = 1;
    return refuseClose ? 0 : 1;
  }
};

// Message boxes answered by a script; the texts asked are kept.
std::vector<int> g_answers;
std::vector<std::string> g_asked;
int ScriptedBox(HWND, LPCSTR lpszText, LPCSTR, UINT) {
  g_asked.push_back(lpszText ? lpszText : "");
  if (g_answers.empty()) return IDCANCEL;
  int n = g_answers.front();
  g_answers.erase(g_answers.begin());
  return n;
}
IMPLEMENT_DYNCREATE(MdiTestScreen, CScreenBase)

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The deciphered bytes of a work-group file, its plain header included (the path in the
// system code page).
std::vector<char> Decipher(const std::string& path) {
  CFile source(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
  CFile plain;
  FileDecode(source, plain, kWorkGroupMagicLength);
  plain.SeekToBegin();
  std::vector<char> bytes((size_t)plain.GetLength());
  plain.Read(bytes.data(), (UINT)bytes.size());
  plain.Close();
  return bytes;
}

// Writes plain bytes as an enciphered work-group file.
void Encipher(const std::vector<char>& bytes, const std::string& path) {
  const std::string temp = path + ".plain";
  {
    std::ofstream out(temp, std::ios::binary);
    out.write(bytes.data(), (std::streamsize)bytes.size());
  }
  {
    CFile plain(temp.c_str(), CFile::modeRead);
    FileEncode(plain, path.c_str(), kWorkGroupMagicLength);
  }
  fs::remove(temp);
}

int WordAt(const std::vector<char>& bytes, size_t offset) {
  int v = 0;
  memcpy(&v, bytes.data() + offset, 4);
  return v;
}

void SetWordAt(std::vector<char>& bytes, size_t offset, int v) { memcpy(bytes.data() + offset, &v, 4); }

class MdiWorkspaceTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof(cwd))) distDir_ = cwd;
    MainFrameTest::SetUp();
    MdiTestScreen::failStore = false;
    MdiTestScreen::restored = 0;
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    client_ = frame_->GetMDIClient();
    ASSERT_NE(client_->GetSafeHwnd(), nullptr);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    MainFrameTest::TearDown();
  }

  // A screen docked in a group's station (beside what is there).
  MdiTestScreen* Dock(int nGroup, int nNo, int nValue, int nSide = DOCK_DIRECT_RIGHT) {
    CDockStation* pStation = client_->GetStation(nGroup);
    auto* p = static_cast<MdiTestScreen*>(pStation->CreateScreen(RUNTIME_CLASS(MdiTestScreen), nNo));
    if (p == nullptr) return nullptr;
    p->value = nValue;
    CString title;
    title.Format("[%04d] 界面 %d", nNo, nValue);
    p->SetTitle(title);
    pStation->GetRootCraft()->DockScreen(p, nSide);
    pStation->m_bChanged = 1;
    return p;
  }

  // Group, number and value of every screen of the work space, in group order.
  std::vector<std::tuple<int, int, int>> Contents() {
    std::vector<std::tuple<int, int, int>> out;
    for (int g = 0; g < kWorkGroupStationCount; ++g) {
      CPtrArray list;
      client_->GetStation(g)->GetScreenList(list, 0);
      for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        auto* p = DYNAMIC_DOWNCAST(MdiTestScreen, static_cast<CObject*>(list[i]));
        out.emplace_back(g, p ? p->GetScreenNo() : -1, p ? p->value : -1);
      }
    }
    return out;
  }

  void FillWorkSpace() {
    ASSERT_NE(Dock(0, 101, 11, DOCK_DIRECT_TOP), nullptr);
    ASSERT_NE(Dock(0, 102, 12), nullptr);
    ASSERT_NE(Dock(2, 201, 21, DOCK_DIRECT_TOP), nullptr);
    ASSERT_NE(Dock(5, 501, 51, DOCK_DIRECT_TOP), nullptr);
    frame_->SelectScreenGroup(2);
    platform::test::PumpMessages();
  }

  std::string WorkGroupFile(const std::string& name) { return folder_->File("Data/WorkGroup/" + name + ".qwf"); }

  std::string distDir_;
  termtest::NoGreeksFrame* frame_ = nullptr;
  CMDIClient* client_ = nullptr;
};

TEST_F(MdiWorkspaceTest, SixStationsUnderTheClientOneShownAtATime) {
  for (int g = 0; g < kWorkGroupStationCount; ++g) {
    CDockStation* pStation = client_->GetStation(g);
    ASSERT_NE(pStation, nullptr) << g;
    EXPECT_EQ(pStation->GetDlgCtrlID(), (int)kMDIClientStationFirstID + g);
    EXPECT_EQ(::GetParent(pStation->GetSafeHwnd()), frame_->m_hWndMDIClient);
  }
  EXPECT_EQ(client_->GetStation(6), nullptr);
  EXPECT_EQ(client_->GetStation(-1), nullptr);

  // Tab mode: the station of the shown group is the only visible one and fills the client.
  client_->SetMDIMode(0);
  frame_->SelectScreenGroup(3);
  CRect rcClient;
  client_->GetClientRect(&rcClient);
  for (int g = 0; g < kWorkGroupStationCount; ++g) {
    EXPECT_EQ(client_->GetStation(g)->GetStyle() & WS_VISIBLE ? 1 : 0, g == 3 ? 1 : 0) << g;
    CRect rc;
    client_->GetStation(g)->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), rcClient.Size()) << g;
  }
  EXPECT_EQ(client_->GetCurrentGroup(), 3);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_GET_DOCK_STATION), (LRESULT)client_->GetStation(3));
  EXPECT_EQ(frame_->SendMessage(WM_TIV_GET_FRAME_VALUE_D), 0);

  // MDI mode: no station window is shown; the flag reaches every station.
  client_->SetMDIMode(1);
  for (int g = 0; g < kWorkGroupStationCount; ++g) {
    EXPECT_FALSE(client_->GetStation(g)->GetStyle() & WS_VISIBLE) << g;
    EXPECT_EQ(client_->GetStation(g)->GetMDIModeFlag(), 1) << g;
  }
  EXPECT_EQ(frame_->SendMessage(WM_TIV_GET_FRAME_VALUE_D), 1);

  // Request 1036 sent to the client: the group of a station, the current group, else 1.
  struct Case {
    int code, word;
    CDockStation* station;
    LRESULT expected;
  } cases[] = {
      {kRequestStationGroup, 0, client_->GetStation(4), 4},
      {kRequestStationGroup, 0, client_->GetStation(0), 0},
      {kRequestStationGroup, 0, nullptr, 0},
      {kRequestStationGroup, 1, nullptr, 3},
      {kRequestStationGroup, 2, nullptr, 1},
      {9000, 1, nullptr, 1},
  };
  for (const Case& c : cases) {
    STATION_GROUP_QUERY query{c.word, c.station};
    MAINFRAME_REQUEST request{c.code, nullptr, &query};
    EXPECT_EQ(client_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request), c.expected)
        << c.code << " word " << c.word;
  }

  // The background is grey whatever colour is asked for.
  client_->SetBkColor(RGB(10, 200, 30));
  EXPECT_EQ(client_->GetBkColor(), RGB(128, 128, 128));
}

TEST_F(MdiWorkspaceTest, WorkGroupRoundTripsByteForByteThroughTheCipher) {
  FillWorkSpace();
  const auto before = Contents();
  ASSERT_EQ(before.size(), 4u);
  EXPECT_TRUE(client_->IsAnyStationChanged());

  CString name("盘面A");
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SAVE_WORKGROUP, (WPARAM)&name), 1);
  const std::string first = WorkGroupFile(u8"盘面A");  // file names on disk are UTF-8
  ASSERT_TRUE(fs::exists(first));
  EXPECT_FALSE(client_->IsAnyStationChanged());

  // The magic stays plain; the rest is enciphered and reads back as the documented layout.
  const std::vector<char> raw = ReadBytes(first);
  ASSERT_GT(raw.size(), (size_t)kWorkGroupLayoutOffset + kWorkGroupLayoutSize);
  EXPECT_EQ(std::string(raw.data(), kWorkGroupMagicLength), std::string(kWorkGroupMagic));
  const std::vector<char> plain = Decipher(folder_->Path() + "/Data/WorkGroup/" + (LPCSTR)name + ".qwf");
  ASSERT_EQ(plain.size(), raw.size());
  EXPECT_NE(std::vector<char>(raw.begin() + 36, raw.begin() + 56), std::vector<char>(plain.begin() + 36, plain.begin() + 56));
  EXPECT_EQ(WordAt(plain, 36), 1);
  EXPECT_EQ(WordAt(plain, 40), 2);
  EXPECT_EQ(WordAt(plain, 44), 0);  // tab mode
  EXPECT_EQ(WordAt(plain, 48), 6);
  EXPECT_EQ(WordAt(plain, 52), 2);  // current group
  EXPECT_EQ(WordAt(plain, plain.size() - 4), 0);  // tab titles shown

  // Reopened: the same screens in the same stations, restored, and the saved group shown.
  frame_->SelectScreenGroup(0);
  client_->TerminateAllScreens();
  ASSERT_TRUE(Contents().empty());
  std::string nameText((LPCSTR)name);
  frame_->SendMessage(WM_TIV_OPEN_WORKGROUP, (WPARAM)nameText.c_str(), (LPARAM)nameText.size());
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(MdiTestScreen::restored, 4);
  EXPECT_EQ(client_->GetCurrentGroup(), 2);
  EXPECT_EQ(frame_->GetScreenGroup(), 2);
  CPtrArray group0;
  client_->GetStation(0)->GetScreenList(group0, 0);
  ASSERT_EQ(group0.GetSize(), 2);
  EXPECT_EQ(static_cast<CScreenBase*>(group0[0])->GetTitle(), CString("[0101] 界面 11"));
  // Message 4128 finds the open screens of a number in every station.
  for (auto [no, count] : {std::pair{101, 1}, {501, 1}, {999, 0}}) {
    CPtrList found;
    EXPECT_EQ(frame_->SendMessage(WM_TIV_FIND_OPEN_SCREENS, (WPARAM)&found, no), 1);
    EXPECT_EQ((int)found.GetCount(), count) << no;
  }

  // Written again from what was read: the same bytes.
  CString again("盘面B");
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SAVE_WORKGROUP, (WPARAM)&again), 1);
  EXPECT_EQ(ReadBytes(WorkGroupFile(u8"盘面B")), raw);
}

TEST_F(MdiWorkspaceTest, FailedSaveKeepsThePreviousFileAndTheChangeFlags) {
  FillWorkSpace();
  CString name("keep");
  ASSERT_EQ(frame_->SendMessage(WM_TIV_SAVE_WORKGROUP, (WPARAM)&name), 1);
  const std::string path = WorkGroupFile("keep");
  const std::vector<char> good = ReadBytes(path);
  ASSERT_FALSE(good.empty());

  std::unique_ptr<platform::test::FileSizeLimit> limit;
  struct Case {
    const char* what;
    std::function<void()> arrange, restore;
  } cases[] = {
      {"a screen's record fails to write", [] { MdiTestScreen::failStore = true; },
       [] { MdiTestScreen::failStore = false; }},
      {"the disk fills up part-way", [&] { limit = std::make_unique<platform::test::FileSizeLimit>(good.size() / 2); },
       [&] { limit.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Dock(1, 111, 99, DOCK_DIRECT_TOP), nullptr);  // a change not yet saved
    c.arrange();
    EXPECT_EQ(frame_->SendMessage(WM_TIV_SAVE_WORKGROUP, (WPARAM)&name), 0);
    EXPECT_EQ(client_->SaveWorkGroup(path.c_str(), 0), 0);
    c.restore();
    EXPECT_EQ(ReadBytes(path), good);
    EXPECT_TRUE(client_->GetStation(1)->m_bChanged);
    EXPECT_FALSE(client_->GetLastSaveError().IsEmpty());
    // Nothing but the work group is left in its folder.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder_->File("Data/WorkGroup"))) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"keep.qwf"});
    client_->TerminateGroupScreens(1);
  }
}

TEST_F(MdiWorkspaceTest, WorkGroupNamesThatAreNoFileNamesAreRefused) {
  struct Case {
    const char* name;
    BOOL valid;
  } cases[] = {
      {"my", TRUE},       {"期货 组合", TRUE}, {"a.b", TRUE},       {"", FALSE},
      {"a/b", FALSE},     {"a\\b", FALSE},      {"..", FALSE},       {"x..y", FALSE},
      {".hidden", FALSE}, {"tab\tname", FALSE}, {"line\nbreak", FALSE}, {"..\\..\\up", FALSE},
  };
  FillWorkSpace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidWorkGroupName(c.name), c.valid);
    if (c.valid) continue;
    CString name(c.name);
    EXPECT_EQ(frame_->SendMessage(WM_TIV_SAVE_WORKGROUP, (WPARAM)&name), 0);
    EXPECT_TRUE(frame_->GetWorkGroupPath(c.name).IsEmpty());
    // Opening by such a name touches nothing.
    frame_->SendMessage(WM_TIV_OPEN_WORKGROUP, (WPARAM)c.name, (LPARAM)strlen(c.name));
    EXPECT_EQ(Contents().size(), 4u);
  }
  EXPECT_FALSE(fs::exists(folder_->File("up.qwf")));
  EXPECT_FALSE(fs::exists(folder_->File("Data/up.qwf")));
  // The length given with message 1591 bounds the name.
  EXPECT_TRUE(IsValidWorkGroupName("ok/../x", 2));
}

TEST_F(MdiWorkspaceTest, HeaderValuesDecideWhatALoadReads) {
  FillWorkSpace();
  const std::string path = folder_->File("wg.qwf");
  ASSERT_EQ(client_->SaveWorkGroup(path.c_str(), 1), 1);
  const std::vector<char> plain = Decipher(path);
  ASSERT_EQ(WordAt(plain, plain.size() - 4), 1);

  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> patch;
    int clientMode;
    int result;
    size_t screens;
    int group;
    int tabTitle;  // -1: left as it was (7)
  } cases[] = {
      {"as saved", [](std::vector<char>&) {}, 0, 1, 4, 2, 1},
      {"format word 2 = 1 keeps the tab-title flag", [](std::vector<char>& b) { SetWordAt(b, 40, 1); }, 0, 1, 4, 2, -1},
      {"a current group of 7 shows group 0", [](std::vector<char>& b) { SetWordAt(b, 52, 7); }, 0, 1, 4, 0, 1},
      {"a current group of 6 reads no station", [](std::vector<char>& b) { SetWordAt(b, 52, 6); }, 0, 1, 0, 0, -1},
      {"five stations read none", [](std::vector<char>& b) { SetWordAt(b, 48, 5); }, 0, 1, 0, 2, -1},
      {"format word 1 = 0 reads none", [](std::vector<char>& b) { SetWordAt(b, 36, 0); }, 0, 1, 0, 2, -1},
      {"a tab-mode file read in MDI mode keeps MDI mode", [](std::vector<char>&) {}, 1, 1, 4, 2, 1},
      {"a cut-off data part ends with 0, keeping what was read", [](std::vector<char>& b) { b.resize(b.size() - 40); }, 0, 0, 4,
       -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> bytes = plain;
    c.patch(bytes);
    const std::string patched = folder_->File("patched.qwf");
    Encipher(bytes, patched);
    client_->TerminateAllScreens();
    client_->SetMDIMode(c.clientMode);
    int tabTitle = 7;
    EXPECT_EQ(client_->LoadWorkGroup(patched.c_str(), &tabTitle), c.result);
    size_t n = 0;
    for (auto& e : Contents()) n += std::get<0>(e) >= 0;
    EXPECT_LE(n, c.screens);
    if (c.result == 1) {
      EXPECT_EQ(n, c.screens);
    }
    if (c.group >= 0) {
      EXPECT_EQ(client_->GetCurrentGroup(), c.group);
    }
    EXPECT_EQ(tabTitle, c.tabTitle < 0 ? 7 : c.tabTitle);
    EXPECT_EQ(client_->GetMDIMode(), c.clientMode);
  }
  client_->SetMDIMode(0);

  // Not a work group: the base library's error reaches the caller.
  folder_->Write("short.qwf", "TivTrader");
  folder_->Write("other.qwf", std::string(64, 'Z'));
  for (const char* name : {"short.qwf", "other.qwf"}) {
    SCOPED_TRACE(name);
    bool thrown = false;
    try {
      client_->LoadWorkGroup(folder_->File(name).c_str(), nullptr);
    } catch (CTivException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown);
  }
  EXPECT_EQ(client_->LoadWorkGroup(folder_->File("missing.qwf").c_str(), nullptr), 0);
}

TEST_F(MdiWorkspaceTest, NewAndSaveCommandsOnANamedWorkGroup) {
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(ScriptedBox);
  FillWorkSpace();
  frame_->SetWorkGroupName("grp");
  frame_->SendMessage(WM_COMMAND, 8197);  // save under the name
  const std::string named = WorkGroupFile("grp");
  ASSERT_TRUE(fs::exists(named));
  EXPECT_FALSE(client_->IsAnyStationChanged());
  const std::vector<char> saved = ReadBytes(named);

  // New while a screen refuses to close: asked first, "no" leaves everything as it was.
  auto* pRefusing = Dock(2, 301, 31);  // in the shown group, the one New asks
  pRefusing->refuseClose = 1;
  g_asked.clear();
  g_answers = {IDNO};
  frame_->SendMessage(WM_COMMAND, 8193);
  EXPECT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(Contents().size(), 5u);
  EXPECT_EQ(frame_->GetWorkGroupName(), CString("grp"));

  // Affirmed, and affirmed again to save: the work space goes to grp.qtg, grp.qwf stays.
  pRefusing->refuseClose = 0;
  g_asked.clear();
  g_answers = {IDYES};
  frame_->SendMessage(WM_COMMAND, 8193);
  EXPECT_EQ(g_asked.size(), 1u) << "only the save question";
  EXPECT_TRUE(fs::exists(folder_->File("Data/WorkGroup/grp.qtg")));
  EXPECT_EQ(ReadBytes(named), saved);
  EXPECT_TRUE(Contents().empty());
  EXPECT_TRUE(frame_->GetWorkGroupName().IsEmpty());
  AfxSetMessageBoxHook(old);
}

TEST_F(MdiWorkspaceTest, FinishWorkGroupIsSavedAtExitAndOpenedAtStart) {
  // Without the file the start shows the current group and marks the Finish work group used.
  frame_->OpenFinishWorkspace();
  EXPECT_TRUE(frame_->IsFinishWorkspaceUsed());
  FillWorkSpace();
  const auto before = Contents();
  frame_->SaveFinishWorkspace();
  ASSERT_TRUE(fs::exists(folder_->File("Map/Finish/Finish.qwf")));
  client_->TerminateAllScreens();
  frame_->SelectScreenGroup(0);
  frame_->OpenFinishWorkspace();
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(frame_->GetScreenGroup(), 2);
}

TEST_F(MdiWorkspaceTest, LockedScreenRefusesRestoreAndHidesTheStation) {
  client_->SetMDIMode(1);
  client_->GetCurrentStation()->ShowDockStation(SW_SHOW);
  EXPECT_TRUE(frame_->CanRestoreWhileLocked());
  frame_->LockScreen();
  EXPECT_FALSE(frame_->CanRestoreWhileLocked());
  EXPECT_FALSE(client_->GetCurrentStation()->GetStyle() & WS_VISIBLE);
}

TEST_F(MdiWorkspaceTest, TitlePanesFollowTheToggleInTabModeOnly) {
  client_->SetMDIMode(0);
  frame_->SendMessage(WM_COMMAND, 8196);
  EXPECT_TRUE(frame_->GetHideTabTitles());
  for (int g = 0; g < kWorkGroupStationCount; ++g) EXPECT_EQ(client_->GetStation(g)->GetNonTitlePane(), 1) << g;
  // The flag travels with the work group.
  FillWorkSpace();
  const std::string path = folder_->File("titles.qwf");
  ASSERT_EQ(frame_->SaveWorkGroupFile(path.c_str()), 1);
  EXPECT_EQ(WordAt(Decipher(path), fs::file_size(path) - 4), 1);
  client_->SetMDIMode(1);
  frame_->SendMessage(WM_COMMAND, 8196);
  EXPECT_TRUE(frame_->GetHideTabTitles());  // MDI mode changes nothing
}

}  // namespace
