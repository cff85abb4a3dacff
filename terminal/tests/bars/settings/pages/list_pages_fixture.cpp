#include "list_pages_fixture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bars/settings/pages/group_trees.h"
#include "basekit/datasecurity.h"
#include "basekit/screenmsg.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace listpages {

namespace fs = std::filesystem;

const MenuScreen kMenuScreens[] = {{"1511", "Futures total"}, {"0007", "Quotes"}, {"0012", "Chart"},
                                   {"0034", "List"},          {"0120", "Account"}, {nullptr, nullptr}};

namespace {

const fs::path g_distDir = fs::current_path();

MAINMENU Record(char kind, const char* number, const char* title) {
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = kind;
  m.division = 'N';
  std::memcpy(m.screenNo, number, std::strlen(number));
  std::memcpy(m.title, title, std::strlen(title));
  m.viewMode = '0';
  std::memcpy(m.level, "fff", 3);
  std::memcpy(m.width, " 320", 4);
  std::memcpy(m.height, " 200", 4);
  std::memcpy(m.screenDefID, "1001", 4);
  m.image = 0;
  return m;
}

void WriteMenuTable() {
  std::vector<MAINMENU> records = {Record('P', "", "Futures")};
  for (int i = 0; i < 3; ++i) records.push_back(Record('N', kMenuScreens[i].number, kMenuScreens[i].title));
  records.push_back(Record('X', "", ""));
  for (int i = 3; kMenuScreens[i].number != nullptr; ++i)
    records.push_back(Record('N', kMenuScreens[i].number, kMenuScreens[i].title));
  records.push_back(Record('E', "0150", "Heading"));
  LONG key = 0;
  ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  int32_t header = 1;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
  DataSecurity(reinterpret_cast<unsigned char*>(bytes.data()) + sizeof(header),
               static_cast<int>(bytes.size() - sizeof(header)), key, 1);
  fs::create_directories("Table");
  std::ofstream("Table/menu_china.tbl", std::ios::binary) << bytes;
}

}  // namespace

HostWnd::HostWnd() {
  CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 520, nullptr,
           nullptr);
}

HostWnd::~HostWnd() { DestroyWindow(); }

int HostWnd::Count(UINT message) const {
  int n = 0;
  for (const Seen& s : seen) n += s.message == message;
  return n;
}

LRESULT HostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TOOLBARLIST_GETINFO:
      return reinterpret_cast<LRESULT>(info);
    case WM_TOOLBARLIST_SELECTED:
    case WM_TOOLBARLIST_MOVED:
    case WM_TOOLBARLIST_DBLCLK:
    case WM_SETUP_GROUP_CLICKED:
      seen.push_back({message, wParam ? reinterpret_cast<LPCSTR>(wParam) : "", lParam});
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

MainWnd::MainWnd() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }

MainWnd::~MainWnd() { DestroyWindow(); }

LRESULT MainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_SHOW_MESSAGE) {
    const auto* p = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    messages.push_back(p != nullptr ? p->nStringID : 0);
    return answer;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void ListPagesTest::SetUp() {
  MainFrameTest::SetUp();
  if (HasFatalFailure()) return;
  WriteMenuTable();
  if (HasFatalFailure()) return;
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("S1");
  ASSERT_EQ(CMainMenuMan::SetMainMenuOnMemory(), 1);
  main_ = std::make_unique<MainWnd>();
  AfxGetApp()->m_pMainWnd = main_.get();
  host_ = std::make_unique<HostWnd>();
}

void ListPagesTest::TearDown() {
  host_.reset();
  AfxGetApp()->m_pMainWnd = nullptr;
  main_.reset();
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("");
  MainFrameTest::TearDown();
}

void ListPagesTest::Pump() { platform::test::PumpMessages(); }

void ListPagesTest::Shot(HWND hWnd, const std::string& name) {
  Pump();
  const fs::path dir = g_distDir / "screenshots/terminal/bars/settings";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / (name + ".png")).string())) << name;
}

CPoint ListPagesTest::ScreenPoint(CWnd* pWnd, CPoint pt) {
  pWnd->ClientToScreen(&pt);
  return pt;
}

void ListPagesTest::ClickAt(CWnd* pWnd, CPoint ptClient) {
  const CPoint s = ScreenPoint(pWnd, ptClient);
  platform::test::InjectClick(platform::test::Button::Left, s.x, s.y);
  Pump();
}

std::string ListPagesTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace listpages
