// The position book tests' application, main frame stand-in, screens and free counting.
#include "bookfixture.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"

// The test program's allocator: malloc and free, with the frees of watched blocks counted.
namespace {
// Replaces the program's global new and delete so that frees of chosen addresses can be counted,
// and gives each position book test a fresh folder, a main frame and screens. WatchFrees fills
// slots of this table, and every delete form ends in the one that calls NoteFree, which empties
// the slot and raises the count. SetUp clears both before a test; TearDown destroys what Open made
// and then the frame, and returns to the run folder.
std::array<const void*, 32> g_watched{};
int g_watchedFrees = 0;

void NoteFree(void* p) {
  if (p == nullptr) return;
  for (const void*& w : g_watched)
    if (w == p) {
      // Emptying the slot keeps a later block that malloc places at the same address from being
      // counted again.
      w = nullptr;
      ++g_watchedFrees;
      return;
    }
}
}  // namespace

void* operator new(std::size_t n) {
  // malloc may return null for zero bytes, which would look like a failure here, so one byte is
  // asked for.
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept {
  NoteFree(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }

namespace bookfixture {

namespace {

class BookTestApp : public CWinApp {
 public:
  BookTestApp() : CWinApp("PositionBookTest") {}
};

void EnsureApp() {
  // The static's initialiser runs the lambda once per process, so later tests reuse the same
  // application object and font.
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* app = new BookTestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      app->InitApplication();
    }
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    return true;
  }();
  (void)done;
}

}  // namespace

void WatchFrees(std::initializer_list<const void*> blocks) {
  for (const void* b : blocks)
    for (const void*& w : g_watched)
      if (w == nullptr) {
        w = b;
        break;
      }
}

int WatchedFrees() { return g_watchedFrees; }

void Pump() {
  MSG m;
  // The guard ends the loop after 10000 messages, so a window that keeps posting to itself cannot
  // hang a test.
  for (int guard = 0; guard < 10000 && ::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard)
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
}

void BookRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  // The window is read when the question arrives, so a test can set optionSiseWnd after this call.
  frame.Answer(WM_TIV_GET_OPTION_SISE_WND, [this](WPARAM, LPARAM) {
    ++optionSiseAsks;
    return reinterpret_cast<LRESULT>(optionSiseWnd);
  });
}

void BookTest::SetUp() {
  EnsureApp();
  g_watched.fill(nullptr);
  g_watchedFrees = 0;
  // Taken before the folder changes; TearDown goes back to it, otherwise the next test's folder
  // would nest inside this one.
  runFolder_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = runFolder_ / "positionbook_work" / (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "SysFiles" / "user");
  std::filesystem::current_path(folder_);
  frame_ = new Frame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  frame_->ownerScreenClass = RUNTIME_CLASS(autopanel::COptPosBook);
  AfxGetApp()->m_pMainWnd = frame_;
}

void BookTest::TearDown() {
  for (autopanel::COptPosBook* screen : opened_) {
    if (screen->GetSafeHwnd() != nullptr) screen->DestroyWindow();
    delete screen;
  }
  opened_.clear();
  Pump();
  if (frame_ != nullptr) {
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  std::filesystem::current_path(runFolder_);
}

autopanel::COptPosBook* BookTest::Open(int w, int h, CRuntimeClass* pClass) {
  if (pClass == nullptr) pClass = RUNTIME_CLASS(autopanel::COptPosBook);
  auto* screen = static_cast<autopanel::COptPosBook*>(pClass->CreateObject());
  // The fixture deletes the screen in TearDown, so the screen must not delete itself when its
  // window goes.
  screen->m_bAutoDelete = FALSE;
  screen->m_nScreenNo = 5503;
  screen->m_nScreenTR = 5503;
  screen->m_nWidth = w;
  screen->m_nHeight = h;
  EXPECT_TRUE(screen->CreateEx(0, AfxRegisterWndClass(0), "book", WS_POPUP, CRect(0, 0, w, h), nullptr, 0));
  screen->SendMessage(WM_SIZE, 0, MAKELPARAM(w, h));
  opened_.push_back(screen);
  return screen;
}

void BookTest::Close(autopanel::COptPosBook* pScreen) {
  // Destroys the window and leaves the object in opened_; TearDown then finds no window and just
  // deletes the object.
  if (pScreen->GetSafeHwnd() != nullptr) pScreen->DestroyWindow();
}

autopanel::OPB_SISE_DATA* BookTest::Sise(const char* code, double price) {
  auto* data = new autopanel::OPB_SISE_DATA;
  std::memset(data->szCode, ' ', sizeof data->szCode);
  // A code longer than the field is cut, and no terminator is written. A price of 100 gets a bid
  // of 99 and an ask of 101.
  std::memcpy(data->szCode, code, std::min(std::strlen(code), sizeof data->szCode));
  data->dPrice = price;
  data->dBid = price - 1;
  data->dAsk = price + 1;
  return data;
}

int BookTest::Width(autopanel::COPBMainWnd* pMain, int nCol) {
  int cur = 0, min = 0;
  pMain->GetSplitter().GetColumnInfo(nCol, cur, min);
  return cur;
}

void BookTest::WriteConfig(const std::string& text) {
  // Binary mode keeps the text's line ends as given, and the temporary stream closes the file
  // before the method returns.
  std::ofstream(folder_ / "SysFiles" / "user" / "OPBConfig.cfg", std::ios::binary) << text;
}

}  // namespace bookfixture
