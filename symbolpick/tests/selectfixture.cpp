// The code selector tests' main window with the mapped history files, owner screen and
// notify window.
#include "selectfixture.h"

#include <cstring>
#include <filesystem>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/winmapping.h"
#include "tablekit/layer.h"

namespace fs = std::filesystem;

namespace sptest {

LRESULT CTestScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIV_GET_RESIZE_RATIO:
      if (wParam) *reinterpret_cast<double*>(wParam) = 1.0;
      if (lParam) *reinterpret_cast<double*>(lParam) = 1.0;
      return 1;
    case WM_TIV_MAINFRAME_REQUEST:
      requestCodes.push_back(reinterpret_cast<MAINFRAME_REQUEST*>(lParam)->nRequestCode);
      return 1;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

CSelectFrame::~CSelectFrame() { UnmapHistoryFiles(); }

bool CSelectFrame::MapHistoryFiles() {
  fs::create_directories("SysFiles/default");
  const char* paths[2] = {".\\SysFiles\\default\\jongcomboGts.dat", ".\\SysFiles\\default\\jongcombo.dat"};
  const DWORD sizes[2] = {sizeof(GTS_HISTORY_FILE), sizeof(LOCAL_HISTORY_FILE)};
  void* views[2] = {};
  for (int i = 0; i < 2; ++i) {
    files_[i] = ::CreateFileA(paths[i], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (files_[i] == INVALID_HANDLE_VALUE) return false;
    maps_[i] = ::CreateFileMappingA(files_[i], nullptr, PAGE_READWRITE, 0, sizes[i], nullptr);
    if (maps_[i] == nullptr) return false;
    views[i] = ::MapViewOfFile(maps_[i], FILE_MAP_WRITE, 0, 0, sizes[i]);
    if (views[i] == nullptr) return false;
    std::memset(views[i], ' ', sizes[i]);
  }
  gts = static_cast<GTS_HISTORY_FILE*>(views[0]);
  local = static_cast<LOCAL_HISTORY_FILE*>(views[1]);
  return true;
}

void CSelectFrame::UnmapHistoryFiles() {
  void* views[2] = {gts, local};
  for (int i = 0; i < 2; ++i) {
    if (views[i] != nullptr) ::UnmapViewOfFile(views[i]);
    if (maps_[i] != nullptr) ::CloseHandle(maps_[i]);
    if (files_[i] != INVALID_HANDLE_VALUE) ::CloseHandle(files_[i]);
    maps_[i] = nullptr;
    files_[i] = INVALID_HANDLE_VALUE;
  }
  gts = nullptr;
  local = nullptr;
}

LRESULT CSelectFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIV_GET_FRAME_VALUE_C:
      return reinterpret_cast<LRESULT>(gts);
    case WM_TIV_GET_FRAME_VALUE_A:
      return reinterpret_cast<LRESULT>(local);
    case WM_TIV_GET_FRAME_BLOCK_A:
      return reinterpret_cast<LRESULT>(totalList);
    case WM_TIV_GET_FRAME_BLOCK_B:
      return reinterpret_cast<LRESULT>(recentList);
    case WM_TIV_GET_OWNER_SCREEN:
      return reinterpret_cast<LRESULT>(ownerScreen);
    case WM_TIV_START_SYMBOL_LINK: {
      const auto* link = reinterpret_cast<const TIV_CLICK_LINK*>(lParam);
      links.push_back({reinterpret_cast<CString*>(wParam)->GetString(),
                       {link->bFlags[0], link->bFlags[1], link->bFlags[2]},
                       link->pOwnerScreen,
                       link->pCodeTable});
      return 1;
    }
    default:
      return CTestMainFrame::WindowProc(message, wParam, lParam);
  }
}

LRESULT CNotifyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CODE_SELECTED) {
    chosen.push_back(reinterpret_cast<CODE_TABLE*>(wParam));
    return answer;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void SelectTest::SetUp() {
  SymbolPickTest::SetUp();
  // The fixture's frame gives way to one that maps the history files.
  AfxGetApp()->m_pMainWnd = nullptr;
  frame_->DestroyWindow();
  auto* frame = new CSelectFrame;
  frame_ = frame;
  ASSERT_TRUE(frame->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame;
  CCodeTableMan::SetMainFrameWnd(frame);
  ASSERT_TRUE(frame->MapHistoryFiles());
  screen_ = new CTestScreen;
  ASSERT_TRUE(screen_->CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD, CRect(0, 0, 10, 10), &Host(), 1));
  frame->ownerScreen = screen_;
  notify_ = new CNotifyWnd;
  ASSERT_TRUE(notify_->CreateEx(0, AfxRegisterWndClass(0), "notify", WS_CHILD, CRect(0, 0, 10, 10), &Host(), 2));
  clock_ = std::make_unique<platform::ManualClock>();
}

void SelectTest::TearDown() {
  selects_.clear();
  if (notify_ != nullptr) {
    notify_->DestroyWindow();
    delete notify_;
    notify_ = nullptr;
  }
  if (screen_ != nullptr) {
    screen_->DestroyWindow();
    delete screen_;
    screen_ = nullptr;
  }
  if (frame_ != nullptr) static_cast<CSelectFrame*>(frame_)->UnmapHistoryFiles();
  clock_.reset();
  SymbolPickTest::TearDown();
}

CJongCodeSelect& SelectTest::NewSelect(int bExchangeMode, UINT nType, CRect rc) {
  auto s = std::make_unique<CJongCodeSelect>();
  s->SetCodeSelectType(nType);
  EXPECT_TRUE(s->Create(&Host(), rc, 7000 + static_cast<UINT>(selects_.size()), nullptr, notify_, bExchangeMode));
  selects_.push_back(std::move(s));
  return *selects_.back();
}

void SelectTest::Key(CWnd& target, UINT message, UINT vk) {
  MSG msg{};
  msg.hwnd = target.GetSafeHwnd();
  msg.message = message;
  msg.wParam = vk;
  if (!AfxGetApp()->PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void SelectTest::TypeAndEnter(CJongCodeSelect& s, const char* text) {
  s.GetEdit()->SetFocus();
  s.GetEdit()->SetWindowText(text);
  Key(*s.GetEdit(), WM_KEYDOWN, VK_RETURN);
}

void SelectTest::Advance(int ms) {
  clock_->AdvanceMs(ms);
  Pump();
}

std::string SelectTest::GtsCode(int i) const {
  const GTS_HISTORY_RECORD& r = static_cast<CSelectFrame*>(frame_)->gts->records[i];
  return symbolpick::HistoryText(r.szCode, sizeof r.szCode).GetString();
}

std::string SelectTest::GtsExchange(int i) const {
  const GTS_HISTORY_RECORD& r = static_cast<CSelectFrame*>(frame_)->gts->records[i];
  return symbolpick::HistoryText(r.szExchange, sizeof r.szExchange).GetString();
}

void SelectTest::Choose(CJongCodeSelect& s, std::initializer_list<const char*> codes) {
  for (const char* c : codes) {
    CODE_TABLE* p = Code(c);
    ASSERT_NE(p, nullptr) << c;
    s.GetHistoryList()->AddStringList(p);
  }
}

}  // namespace sptest
