// The navigator tests' application, main window, folders and menu.
#include "navtest.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "basekit/datasecurity.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/testing/capture.h"

namespace fs = std::filesystem;

namespace navtest {

namespace {

// Gives each navigator test a fresh state within one process. The application, fonts and language
// library are set up once. SetUp then makes a temporary folder the current one and resets the
// shared menu. Frame and Combo build their windows on first use, and the combo's questions are
// answered from the records held in the main frame. TearDown takes everything down in the reverse
// order, because the windows and lists hold plain pointers to each other.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("NavigatorTest") {}
};

void EnsureApp() {
  // The static's initialiser runs once per process, so later tests reuse the application and
  // fonts.
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    // Skips a font that already exists, because creating one on an object that holds a handle is
    // an error. The negative height asks for character height instead of cell height.
    auto make = [](CFont& font, int height, int weight) {
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    };
    make(data.fontNormal, 15, FW_NORMAL);
    make(data.fontBold, 15, FW_BOLD);
    make(data.fontSmallBoldAlt, 12, FW_BOLD);
    make(data.fontSmall, 12, FW_NORMAL);
    make(data.fontSmallBold, 12, FW_BOLD);
    // The terminal's language library is the resource handle, as in the terminal.
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// Fills a fixed field the way the records hold text: padded with blanks and without a closing
// zero. In a 4-byte field "12" becomes "12  ", and longer text is cut at the field's size.
void Put(char* field, size_t size, const char* text) {
  std::memset(field, ' ', size);
  std::memcpy(field, text, std::min(size, std::strlen(text)));
}

}  // namespace

MAINMENU Rec(char kind, const char* number, const char* title, char division) {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = division;
  m.viewMode = '0';
  // A number must be set by hand, since the blanks written above would read as a large value.
  m.image = 0;
  Put(m.screenNo, sizeof(m.screenNo), number);
  Put(m.title, sizeof(m.title), title);
  Put(m.level, sizeof(m.level), "fff");
  return m;
}

// The answers capture this object, so it must live as long as the frame that uses them.
void MainFrameRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  // Hands out the address of the live record, not a copy, so what the combo writes can be read in
  // file directly.
  frame.Answer(WM_TIV_GET_FRAME_VALUE_B, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&file); });
  frame.Answer(WM_TIV_MAINFRAME_REQUEST, [this](WPARAM, LPARAM lParam) -> LRESULT {
    auto* request = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
    // Any other request, or one without data, is answered 0. The null checks come before the
    // selector is read through pData.
    if (request == nullptr || request->nRequestCode != 20 || request->pData == nullptr) return 0;
    const int selector = *static_cast<int*>(request->pData);
    return reinterpret_cast<LRESULT>(selector == 1 ? recent : selector == 0 ? search : nullptr);
  });
  frame.Answer(WM_TIV_OPEN_SCREEN, [this](WPARAM wParam, LPARAM) -> LRESULT {
    opened.push_back(wParam);
    return 1;
  });
  frame.Answer(WM_TIV_RELOAD_MAIN_MENU, [this](WPARAM, LPARAM) -> LRESULT {
    ++reloads;
    return 0;
  });
}

void NavTest::SetUp() {
  // Must come before the change of folder below, because it loads termres.dll by its bare name.
  EnsureApp();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  dist_ = fs::current_path().string();
  // mkdtemp replaces the X's in place, so this has to be a writable array.
  char pattern[] = "/tmp/navigator-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  // The menu and user level are static and would otherwise carry over from one test to the next.
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("C1");
  Pump();
}

void NavTest::TearDown() {
  // The combo goes first, while its host window and the main frame still exist.
  combo_.reset();
  if (host_ != nullptr) {
    if (::IsWindow(host_->GetSafeHwnd())) host_->DestroyWindow();
    // A plain CWnd does not delete itself when its window is destroyed, unlike the frame below.
    delete host_;
    host_ = nullptr;
  }
  // The lists go before the frame, because the recent list points to the file record inside it.
  recentList_.reset();
  searchList_.reset();
  if (frame_ != nullptr) {
    // MFC ends the message loop when the application's main window is destroyed. Clearing the
    // pointer first keeps a quit message out of the next test's queue.
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  Pump();
  CWnd::DeleteTempMap();
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("");
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  // temp_ is empty if SetUp failed before making the folder; then there is nothing to delete.
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

void NavTest::WriteFile(const std::string& relative, const std::string& bytes) {
  const fs::path path = fs::path(temp_) / relative;
  fs::create_directories(path.parent_path());
  // Binary mode keeps the bytes unchanged. The stream is a temporary, so the file is closed at the
  // end of the statement and can be read at once.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, the same as an empty one.
std::string NavTest::ReadFile(const std::string& relative) const {
  std::ifstream in(fs::path(temp_) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a 4-byte header and then the records. Only the records go through DataSecurity, so its
// pointer and length both skip the header. The old menu is dropped before the new one is loaded.
void NavTest::LoadMenu(const std::vector<MAINMENU>& records) {
  LONG key = 0;
  ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  const int32_t header = 1;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
  DataSecurity(bytes.data() + sizeof(header), static_cast<int>(bytes.size() - sizeof(header)), key, 1);
  WriteFile("Table/menu.tbl", bytes);
  CMainMenuMan::ResetMainMenuOnMemory();
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
}

std::vector<MAINMENU> NavTest::NumberedScreens(int n) {
  std::vector<MAINMENU> records;
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(1000 + i);
    const std::string title = "Screen " + std::to_string(i);
    records.push_back(Rec('N', number.c_str(), title.c_str()));
  }
  return records;
}

// Needs the menu loaded first, as the names come from it; a number not in the menu keeps a blank
// name. Numbers after the twentieth are ignored, and 12 is stored as "0012". The last-number field
// is left blank too.
void NavTest::SetRecent(const std::vector<int>& numbers) {
  RECENT_SCREEN_FILE& f = Frame().file;
  std::memset(&f, ' ', sizeof(f));
  f.nMarker = 0;
  for (size_t i = 0; i < numbers.size() && i < 20; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", numbers[i]);
    std::memcpy(f.entries[i].szNumber, number, 4);
    if (MAINMENU* m = CMainMenuMan::GetMenuRecordbyID(numbers[i], 0)) std::memcpy(f.entries[i].szName, m->title, 40);
  }
}

// Reads frame_ directly, so Frame must have run before. Blank entries are left out, which means a
// gap between entries does not show in the result.
std::vector<std::string> NavTest::RecentNumbers() const {
  std::vector<std::string> out;
  for (const RECENT_SCREEN_ENTRY& e : frame_->file.entries)
    if (e.szNumber[0] != ' ') out.emplace_back(e.szNumber, 4);
  return out;
}

CTestMainFrame& NavTest::Frame() {
  if (frame_ == nullptr) {
    frame_ = new CTestMainFrame;
    std::memset(&frame_->file, ' ', sizeof(frame_->file));
    EXPECT_TRUE(frame_->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    AfxGetApp()->m_pMainWnd = frame_;
    CWnd* desktop = CWnd::GetDesktopWindow();
    recentList_ = std::make_unique<CScreenComboList>();
    recentList_->Create(desktop, CRect(0, 0, 0, 0), 10146);
    // The recent list needs the file record before it loads its rows. The search list gets none.
    recentList_->SetFileMapPtr(&frame_->file);
    recentList_->LoadScreenMenuList();
    searchList_ = std::make_unique<CScreenComboList>();
    searchList_->Create(desktop, CRect(0, 0, 0, 0), 10147);
    searchList_->LoadScreenMenuList();
    frame_->recent = recentList_.get();
    frame_->search = searchList_.get();
  }
  return *frame_;
}

CScreenComboWnd& NavTest::Combo() {
  if (!combo_) {
    // The frame must exist first, because the combo is created with a pointer to it.
    Frame();
    host_ = new CWnd;
    // A popup without a border has its client area at its own corner, (100, 60). The combo at
    // (100, 40) inside it is therefore at (200, 100) on the screen.
    host_->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)::GetStockObject(LTGRAY_BRUSH)), "host",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 60, 420, 300, nullptr, nullptr);
    combo_ = std::make_unique<CScreenComboWnd>();
    EXPECT_TRUE(combo_->Create(host_, CRect(100, 40, 184, 60), 6541, frame_));
    host_->SetActiveWindow();
    combo_->SetFocus();
    Pump();
  }
  return *combo_;
}

void NavTest::Pump() {
  MSG m;
  int guard = 0;
  // The limit stops a handler that keeps posting messages from hanging the test run.
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && ++guard < 100000) {
    if (m.message == WM_QUIT) break;
    if (AfxGetThread() != nullptr && AfxGetThread()->PreTranslateMessage(&m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
}

std::string NavTest::Text(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return std::string(text.GetString(), text.GetLength());
}

void NavTest::Shot(const RECT& rc, const char* name) {
  // The environment variable wins over the folder compiled in.
  const char* dir = std::getenv("NAVIGATOR_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : NAVIGATOR_SCREENSHOT_DIR;
  fs::create_directories(fs::path(folder + "/" + name).parent_path());
  // Lets pending painting reach the screen before the picture is taken.
  Pump();
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name + ".png", &rc)) << name;
}

}  // namespace navtest
