// The order entry tests' application, main window, folders and instrument records.
#include "dptest.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "instruments.h"

namespace fs = std::filesystem;

namespace dptest {

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("DealpadTest") {}
};

void EnsureApp() {
  // The initialiser of a static runs once, so every test can call this and only the first one in
  // the process does the work.
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    auto make = [](CFont& font, int height, int weight) {
      // A font that already has a handle is left alone, since creating into it again would not be
      // allowed.
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    make(data.fontSmall, 12, FW_NORMAL);
    make(data.fontSmallBold, 12, FW_BOLD);
    // Later resource lookups go to this library. If it does not load, nothing fails here; SetUp
    // checks InitDealpad afterwards.
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// Holds a single callback: a second WhenModal before the first has run replaces it.
std::function<void(HWND)> g_whenModal;

// The dialog that runs its modal loop: a window of this thread whose object is a dialog.
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
  // The permanent lookup returns only objects that already belong to a window. Other windows give
  // null and are passed over.
  if (::IsWindowVisible(hwnd) && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) {
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    // Ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ModalTick(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;  // not up yet: the next tick looks again
  ::KillTimer(nullptr, id);
  // The callback is taken out and the timer stopped before it runs, so it can call WhenModal
  // itself for a further dialog, and a loop inside it does not start it twice.
  auto fn = std::move(g_whenModal);
  g_whenModal = nullptr;
  if (fn) fn(dialog);
}

}  // namespace

void MainFrameRecords::SetAccounts(const std::vector<std::pair<std::string, char>>& accounts) {
  records.clear();
  for (const auto& [number, kind] : accounts) {
    KEJA_DETAIL r;
    r.Init();
    r.cKind = kind;
    // A longer number is cut to the field, and a shorter one leaves the rest as Init() set it.
    std::memcpy(r.szAccNo, number.data(), std::min(number.size(), sizeof r.szAccNo));
    records.push_back(r);
  }
  table.nCount = static_cast<int>(records.size());
  // The table points into the vector, so this comes after the last push_back. Anything that
  // changes records later has to set it again.
  table.pRecords = records.data();
}

// The answers keep a pointer to this object, so it must live as long as the frame uses them. A
// later SetAccounts takes effect without registering again.
void MainFrameRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  frame.Answer(WM_TIV_GET_ACCOUNT_NAME, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    nameAsks.push_back(reinterpret_cast<const char*>(lParam));
    char* out = reinterpret_cast<char*>(wParam);
    // The name is padded with blanks to 80 bytes and ended at index 80, so the asker's buffer
    // needs at least 81 bytes.
    std::memset(out, ' ', 80);
    std::memcpy(out, accountName.data(), std::min<size_t>(accountName.size(), 80));
    out[80] = '\0';
    return 1;
  });
  frame.Answer(WM_TIV_GET_ACCOUNT_TABLE, [this](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&table); });
  frame.Answer(WM_TIV_CHECK_ACCOUNT, [this](WPARAM wParam, LPARAM) -> LRESULT {
    const char* number = reinterpret_cast<const char*>(wParam);
    // The address handed out lies in the vector and holds until the next SetAccounts. An unknown
    // number gives 0.
    for (KEJA_DETAIL& r : records)
      if (std::strncmp(r.szAccNo, number, sizeof r.szAccNo) == 0) return reinterpret_cast<LRESULT>(&r);
    return 0;
  });
}

CODE_TABLE Symbol(char cMarket, const char* name, int nDecimals, double dTick, int nMultiplier, int nMaxOrder) {
  CODE_TABLE c;
  std::memset(&c, 0, sizeof c);
  std::strncpy(c.szRawCode, name, sizeof c.szRawCode);
  std::strncpy(c.szCode, name, sizeof c.szCode);
  std::strncpy(c.szExchangeId, "CFFEX", sizeof c.szExchangeId);
  // Unlike the codes, which are filled up with zeros, the name is filled up with blanks and has no
  // terminator.
  std::memset(c.szName, ' ', sizeof c.szName);
  std::memcpy(c.szName, name, std::min(std::strlen(name), sizeof c.szName));
  c.cInstKind = cMarket;
  // Stored as a digit character, 2 as '2', so only 0 to 9 make sense here.
  c.cTickDecimals = static_cast<char>('0' + nDecimals);
  c.dPriceTick = dTick;
  c.nMultiplier = nMultiplier;
  c.nMaxLimitOrderVolume = nMaxOrder;
  return c;
}

void DealpadTest::SetUp() {
  EnsureApp();
  // Noted before the directory changes, so that TearDown can go back.
  dist_ = fs::current_path().string();
  char pattern[] = "/tmp/dealpad-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  // Has to run while the program folder is still the current one; the next step leaves it.
  ASSERT_TRUE(InitDealpad()) << "the language resources of the program folder";
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  // The code tables are shared by the whole process, so what an earlier test loaded is dropped
  // first.
  CCodeTableMan::ResetCodeTableOnMemory();
  frame_ = new CTestMainFrame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame_;
  CCodeTableMan::SetMainFrameWnd(frame_);
}

void DealpadTest::TearDown() {
  CCodeTableMan::ResetCodeTableOnMemory();
  CCodeTableMan::SetMainFrameWnd(nullptr);
  if (frame_) {
    // Cleared before the window goes, because MFC posts a quit message when the application's main
    // window is destroyed, and that would end a modal loop of the next test.
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  // The directory was changed back first, so the folder removed is not the current one. An empty
  // name means that SetUp never got as far as making it.
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

void DealpadTest::LoadMaster() {
  instruments::InstrumentSet set;
  // The instrument set takes UTF-8 names; plain literals are in the system code page.
  set.exchanges = {{"CFFEX", reinterpret_cast<const char*>(u8"中金所")}, {"SHFE", reinterpret_cast<const char*>(u8"上期所")}};
  auto future = [](const char* exchange, const char* code, int month, int maxMarket) {
    instruments::Instrument in;
    in.exchange = exchange;
    in.code = code;
    in.name = code;
    // Takes two letters, "IF" from "IF2701", so this helper suits only products with two-letter
    // codes.
    in.product = std::string(code).substr(0, 2);
    in.productName = in.product;
    in.month = month;
    in.multiplier = 300;
    in.tick = 0.2;
    in.openDate = 20260101;
    // The month is year and month in four digits: 2701 gives 20000000 + 270100 + 15 = 20270115.
    in.expireDate = in.startDelivDate = in.endDelivDate = 20000000 + month * 100 + 15;
    in.preSettle = 3500;
    in.upperLimit = 3850;
    in.lowerLimit = 3150;
    in.longMargin = in.shortMargin = 0.1;
    in.maxLimitVolume = 10;
    in.maxMarketVolume = maxMarket;
    in.file = std::string(exchange) + ".csv";
    return in;
  };
  set.instruments = {future("CFFEX", "IF2701", 2701, 5), future("SHFE", "cu2702", 2702, 0)};
  // The tables are written to the folder that SetUp made current; the load that follows is given
  // no path.
  instruments::WriteCodeTables(set, temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
}

ORDER_COMMONFRAME DealpadTest::Frame(int nKind, CODE_TABLE* pCode, int nQty, int nPrice) {
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = nKind;
  // Copies the characters without a terminator; what follows them in the field is what Init()
  // left.
  std::memcpy(f.szAccountNo, "8001234", 7);
  std::memcpy(f.szPassword, "secret", 6);
  f.nQty = nQty;
  f.nPrice = nPrice;
  // Only the pointer is kept, so the record must outlive the frame.
  f.pCodeTable = pCode;
  return f;
}

void DealpadTest::Pump() {
  MSG msg;
  // Stops when the queue is empty, or after 200 messages, so that messages which keep causing new
  // ones cannot hang a test.
  for (int i = 0; i < 200 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

std::string DealpadTest::ShotPath(const char* name) {
  const char* dir = std::getenv("DEALPAD_SCREENSHOT_DIR");
  // The environment variable takes precedence over the folder set at build time.
  const std::string folder = dir != nullptr ? dir : DEALPAD_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

void DealpadTest::WhenModal(std::function<void(HWND)> fn) {
  // Returns at once, and the callback runs later from a timer, so whatever it captures by
  // reference must still exist then.
  g_whenModal = std::move(fn);
  ::SetTimer(nullptr, 0, 10, ModalTick);
}

std::string DealpadTest::Cell(CUGCtrl& grid, int col, LONG row) {
  CString text;
  grid.QuickGetText(col, row, &text);
  return text.GetString();
}

}  // namespace dptest
