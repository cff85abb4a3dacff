// The application object: profile on the registry store and on a settings file, message
// boxes, format strings, the program entry, extension libraries.
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "afxtest.h"

using afxtest::AfxTest;
using afxtest::App;

namespace {

// Tests the application object's profile storage, message box hook, format strings, program entry,
// resource lookup and idle updates. The tests share the single App() of the process, so a changed
// setting would be seen by later tests unless it is put back. The profile fixture therefore points
// the registry store at a temporary directory and restores the environment variable and profile
// name afterwards. The resource and idle tests save and restore their own settings.
class ProfileTest : public AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char tmpl[] = "/tmp/afxprofileXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char* old = std::getenv("PLATFORM_REGISTRY");
    // Kept apart from the value, so that TearDown can tell an unset variable from an empty one.
    // The value is copied because setenv may invalidate the pointer from getenv.
    hadRegistry_ = old != nullptr;
    if (old) oldRegistry_ = old;
    ::setenv("PLATFORM_REGISTRY", (dir_ + "/registry.ini").c_str(), 1);
    // The pointer itself is kept and put back later. With the name cleared, a test can see
    // SetRegistryKey fill it in, or set a file path of its own.
    savedProfile_ = App().m_pszProfileName;
    App().m_pszProfileName = nullptr;
  }
  void TearDown() override {
    std::free(const_cast<char*>(App().m_pszRegistryKey));
    App().m_pszRegistryKey = nullptr;
    // Frees the name set during the test, not the saved one, which is restored on the next line.
    std::free(const_cast<char*>(App().m_pszProfileName));
    App().m_pszProfileName = savedProfile_;
    if (hadRegistry_)
      ::setenv("PLATFORM_REGISTRY", oldRegistry_.c_str(), 1);
    else
      ::unsetenv("PLATFORM_REGISTRY");
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)std::system(cmd.c_str());
    AfxTest::TearDown();
  }
  std::string dir_, oldRegistry_;
  bool hadRegistry_ = false;
  LPCSTR savedProfile_ = nullptr;
};

TEST_F(ProfileTest, RegistryKeyHoldsTypedValuesPerSection) {
  // Has to come before the reads and writes: with a key set they go to the registry, without one
  // to a settings file, as the next test shows.
  App().SetRegistryKey("TestCo");
  EXPECT_STREQ(App().m_pszProfileName, "AfxTest");
  CWinApp& app = App();
  EXPECT_EQ(app.GetProfileInt("Window", "Width", 640), 640u);  // missing: the default
  EXPECT_TRUE(app.WriteProfileInt("Window", "Width", 1024));
  EXPECT_TRUE(app.WriteProfileInt("Window", "Left", -20));
  EXPECT_EQ(app.GetProfileInt("Window", "Width", 0), 1024u);
  // The value travels as unsigned, so the cast is needed to get -20 back.
  EXPECT_EQ((int)app.GetProfileInt("Window", "Left", 0), -20);

  EXPECT_TRUE(app.WriteProfileString("Recent", "Last", "中文 text"));
  EXPECT_STREQ(app.GetProfileString("Recent", "Last"), "中文 text");
  EXPECT_STREQ(app.GetProfileString("Recent", "None", "dflt"), "dflt");
  // A value of another type is not a string.
  EXPECT_STREQ(app.GetProfileString("Window", "Width", "dflt"), "dflt");

  // Holds a zero byte and bytes above 0x7F, which would be cut off or altered if the data were
  // handled as a string.
  BYTE blob[] = {0, 1, 0xFE, 0x7F, 0x80};
  EXPECT_TRUE(app.WriteProfileBinary("State", "Bars", blob, sizeof blob));
  LPBYTE data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(app.GetProfileBinary("State", "Bars", &data, &size));
  ASSERT_EQ(size, sizeof blob);
  EXPECT_EQ(std::memcmp(data, blob, size), 0);
  // The caller owns the returned array and frees it with delete[].
  delete[] data;

  // The values sit in HKEY_CURRENT_USER\Software\<key>\<profile>\<section>.
  HKEY hKey = nullptr;
  // Reads the value with the registry functions themselves, to check where and with which type it
  // is stored and not only that it reads back.
  ASSERT_EQ(::RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\TestCo\\AfxTest\\Window", 0, KEY_READ, &hKey),
            ERROR_SUCCESS);
  DWORD type = 0, value = 0, cb = sizeof value;
  EXPECT_EQ(::RegQueryValueEx(hKey, "Width", nullptr, &type, (LPBYTE)&value, &cb), ERROR_SUCCESS);
  EXPECT_EQ(type, (DWORD)REG_DWORD);
  EXPECT_EQ(value, 1024u);
  ::RegCloseKey(hKey);

  // NULL value deletes the entry, NULL entry the section.
  EXPECT_TRUE(app.WriteProfileString("Window", "Width", nullptr));
  // The default now comes back in place of 1024, which shows the entry is gone.
  EXPECT_EQ(app.GetProfileInt("Window", "Width", 7), 7u);
  EXPECT_TRUE(app.WriteProfileString("Window", nullptr, nullptr));
  // Left was -20 and was not deleted by itself, so getting the default proves that the whole
  // section went.
  EXPECT_EQ((int)app.GetProfileInt("Window", "Left", 7), 7);
}

TEST_F(ProfileTest, WithoutRegistryKeyTheProfileIsASettingsFile) {
  std::string ini = dir_ + "/app.ini";
  // Allocated with strdup because TearDown releases the name with free.
  App().m_pszProfileName = ::strdup(ini.c_str());
  CWinApp& app = App();
  EXPECT_TRUE(app.WriteProfileInt("Main", "Count", 12));
  EXPECT_TRUE(app.WriteProfileString("Main", "Name", "abc"));
  EXPECT_EQ(::GetPrivateProfileInt("Main", "Count", 0, ini.c_str()), 12u);
  EXPECT_STREQ(app.GetProfileString("Main", "Name"), "abc");

  BYTE blob[] = {0x12, 0xAB};
  EXPECT_TRUE(app.WriteProfileBinary("Main", "Blob", blob, sizeof blob));
  char text[32];
  ::GetPrivateProfileString("Main", "Blob", "", text, sizeof text, ini.c_str());
  // 0x12 has low half 2 and high half 1, giving C and B; 0xAB has 11 and 10, giving L and K.
  EXPECT_STREQ(text, "CBLK");  // 'A' + low half, then 'A' + high half, per byte
  LPBYTE data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(app.GetProfileBinary("Main", "Blob", &data, &size));
  ASSERT_EQ(size, 2u);
  EXPECT_EQ(data[0], 0x12);
  EXPECT_EQ(data[1], 0xAB);
  delete[] data;
  // Text that is not such an encoding is refused, not half-read.
  ::WritePrivateProfileString("Main", "Bad", "CBZ", ini.c_str());
  // CBZ has an odd length, and Z lies beyond P, the letter for 15. data still holds the pointer
  // freed above, so the next checks show that a refusal clears both outputs.
  EXPECT_FALSE(app.GetProfileBinary("Main", "Bad", &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

// ---- Message boxes and format strings ------------------------------------------------------

std::string g_boxText, g_boxCaption;
UINT g_boxType = 0;
// Stands in for the real box, so no test waits for a user. Its fixed answer IDNO lets the test see
// that the hook's result is what AfxMessageBox returns.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  g_boxText = text;
  g_boxCaption = caption ? caption : "";
  g_boxType = type;
  return IDNO;
}

using AppTest = AfxTest;

TEST_F(AppTest, MessageBoxGoesThroughTheHookWithTheApplicationTitle) {
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(RecordBox);
  EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(g_boxText, "Save?");
  EXPECT_EQ(g_boxCaption, "AfxTest");
  EXPECT_EQ(g_boxType, (UINT)(MB_YESNO | MB_ICONQUESTION));
  AfxSetMessageBoxHook(old);
}

TEST_F(AppTest, FormatStringsReplacePlaceholders) {
  struct Case {
    const char* format;
    int n;
    const char* expected;
  } cases[] = {
      {"Cannot open %1.", 1, "Cannot open a.txt."},
      {"%2 before %1", 2, "second before a.txt"},
      {"%1%1", 1, "a.txta.txt"},
      {"missing %2", 1, "missing ?"},
      {"100%", 1, "100%"},
  };
  // Both strings are there in every case and only n limits their use: "missing %2" with n 1 gives
  // a question mark although a second string exists.
  LPCSTR args[] = {"a.txt", "second"};
  for (const Case& c : cases) {
    CString out;
    AfxFormatStrings(out, c.format, args, c.n);
    EXPECT_STREQ(out, c.expected) << c.format;
  }
}

TEST_F(AppTest, WinMainRunsInitInstanceAndTheLoopUntilTheMainWindowCloses) {
  int exits = 0;
  App().onInit = [&]() -> BOOL {
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "main")) return FALSE;
    App().m_pMainWnd = frame;
    // Posted, not sent, so the close is handled only once the message loop runs. That is what ends
    // AfxWinMain.
    frame->PostMessage(WM_CLOSE);
    return TRUE;
  };
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, const_cast<char*>("-x file.txt"), SW_SHOW), 0);
  EXPECT_EQ(App().m_pMainWnd, nullptr);
  EXPECT_STREQ(App().m_lpCmdLine, "-x file.txt");

  CCommandLineInfo info;
  App().ParseCommandLine(info);
  // The word with the leading dash is taken as a switch, so the file name is the second one, and
  // its presence selects FileOpen.
  EXPECT_STREQ(info.m_strFileName, "file.txt");
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);

  App().onInit = [&]() -> BOOL {
    ++exits;
    // A FALSE from InitInstance ends the run without a window to close. The count of 1 shows it
    // was called once.
    return FALSE;
  };
  EXPECT_EQ(AfxWinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOW), 0);
  EXPECT_EQ(exits, 1);
  // The function captures a local by reference and must not outlive this test.
  App().onInit = nullptr;
}

// ---- Extension libraries --------------------------------------------------------------------

HINSTANCE const kAppRes = (HINSTANCE)(UINT_PTR)0x1000;
// Made-up handles, distinct so that Probe can tell the modules apart; it compares them and never
// follows them.
HINSTANCE const kLibA = (HINSTANCE)(UINT_PTR)0x2000;
HINSTANCE const kLibB = (HINSTANCE)(UINT_PTR)0x3000;

// Library A holds "dialog-a" and "shared", library B "shared" too, the program only "own".
BOOL Probe(HINSTANCE h, LPCSTR name, LPCSTR) {
  std::string n = name;
  if (h == kAppRes) return n == "own";
  if (h == kLibA) return n == "dialog-a" || n == "shared";
  if (h == kLibB) return n == "shared";
  return FALSE;
}

TEST_F(AppTest, ResourceLookupsSearchTheProgramThenTheLibrariesNewestFirst) {
  AFX_EXTENSION_MODULE modA{}, modB{};
  ASSERT_TRUE(AfxInitExtensionModule(modA, kLibA));
  ASSERT_TRUE(AfxInitExtensionModule(modB, kLibB));
  HINSTANCE oldRes = AfxGetResourceHandle();
  AfxSetResourceHandle(kAppRes);
  AFX_RESOURCE_PROBE oldProbe = AfxSetResourceProbe(Probe);
  {
    // Constructing the object puts it at the head of the library list, so the later b comes before
    // a.
    CDynLinkLibrary* a = new CDynLinkLibrary(modA);
    CDynLinkLibrary* b = new CDynLinkLibrary(modB);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), b);
    EXPECT_EQ(b->m_pNextDLL, a);
    EXPECT_EQ(AfxFindResourceHandle("own", "DIALOG"), kAppRes);
    EXPECT_EQ(AfxFindResourceHandle("dialog-a", "DIALOG"), kLibA);
    EXPECT_EQ(AfxFindResourceHandle("shared", "DIALOG"), kLibB);  // the newest library wins
    // When no module has the resource, the answer is the program's handle and not NULL.
    EXPECT_EQ(AfxFindResourceHandle("nowhere", "DIALOG"), kAppRes);
    // Takes b off the list, after which "shared" is found in the older library.
    AfxTermExtensionModule(modB);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), a);
    EXPECT_EQ(AfxFindResourceHandle("shared", "DIALOG"), kLibA);
    AfxTermExtensionModule(modA, TRUE);
    EXPECT_EQ(AfxGetFirstDynLinkLibrary(), nullptr);
  }
  AfxSetResourceProbe(oldProbe);
  // Passes NULL when the old handle was just the instance handle, so that the test leaves no
  // explicit resource handle behind.
  AfxSetResourceHandle(oldRes == AfxGetInstanceHandle() ? nullptr : oldRes);
  EXPECT_EQ(AfxFindRuntimeClass("CMDIFrameWnd"), RUNTIME_CLASS(CMDIFrameWnd));
  EXPECT_EQ(AfxFindRuntimeClass("NoSuchClass"), nullptr);
}


// A child that counts the idle updates it is sent.
class IdleCounter : public CWnd {
 public:
  int updates = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counts and still passes the message on, so the window behaves as an ordinary child.
    if (message == WM_IDLEUPDATECMDUI) ++updates;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(AppTest, IdleTimeUpdatesEveryVisibleFrameOfTheThreadWithItsChildren) {
  CFrameWnd* main = new CFrameWnd;
  ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
  CWnd* savedMain = App().m_pMainWnd;
  App().m_pMainWnd = main;
  // A tool window the main frame owns, as report windows are, and a hidden one.
  CFrameWnd* tool = new CFrameWnd;
  ASSERT_TRUE(tool->Create(nullptr, "tool", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(10, 10, 200, 150), main));
  CFrameWnd* hidden = new CFrameWnd;
  // Lacks WS_VISIBLE, while its child below has it; so it is the frame's visibility that keeps the
  // count at 0.
  ASSERT_TRUE(hidden->Create(nullptr, "hidden", WS_POPUP | WS_CAPTION, CRect(10, 10, 200, 150), main));
  IdleCounter inMain, inTool, inHidden;
  ASSERT_TRUE(inMain.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), main, 1));
  ASSERT_TRUE(inTool.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), tool, 1));
  ASSERT_TRUE(inHidden.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), hidden, 1));
  App().OnIdle(0);
  EXPECT_EQ(inMain.updates, 1);
  EXPECT_EQ(inTool.updates, 1) << "the owned frame is updated too";
  EXPECT_EQ(inHidden.updates, 0) << "hidden frames are not";
  // Put back before the frame is destroyed, so that App() isn't left naming this one.
  App().m_pMainWnd = savedMain;
  // The owned frames go before their owner, since destroying the owner would destroy them too and
  // leave these pointers stale.
  hidden->DestroyWindow();
  tool->DestroyWindow();
  main->DestroyWindow();
}

}  // namespace
