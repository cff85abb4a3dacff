// The order inputs' test application, folder, symbol master, main frame and records.
#include "orderfixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "dealpad/module.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "instruments.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/optionsise.h"

namespace fs = std::filesystem;

namespace orderfixture {

namespace {

// Built just once and only when the process has no application object yet; an existing one is used
// as it is.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("OrderInputsTest") {}
};

// The static's initialiser runs on the first call alone, so the tests of one process share one
// application, font and resource handle.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* app = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      app->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    // A font that already has a handle is kept; creating another over it would replace what the
    // windows draw with.
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    // When the library does not load, the resource handle stays as it was and the setup goes on.
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// Pads the text with blanks and cuts it to the field's width, so exactly as many bytes go in as
// come out and the offsets behind the field hold. "IF2701" in a field of 31 becomes the code and
// 25 blanks. The field must lie within the string: past its end the record would grow or replace
// would throw.
void Put(std::string& s, size_t at, const std::string& text, size_t width) {
  s.replace(at, width, (text + std::string(width, ' ')).substr(0, width));
}

}  // namespace

// Both handlers capture this object's address, so it has to live as long as the frame may call
// them.
void Records::AnswerOn(testframe::CStandInMainFrame& frame) {
  frame.Answer(WM_TIV_REQUEST_DATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
    // The explicit length keeps NUL bytes inside the input, which a plain C string would end at;
    // the request must bring at least 40 bytes.
    requests.push_back({request->hdr.nTrCode, reinterpret_cast<HWND>(wParam),
                        std::string(static_cast<const char*>(request->pInData), 40)});
    return 1;
  });
  frame.Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
    // Such a request is answered with 1 but not recorded, so registrations holds entries only, and
    // pSetInfo[0] is read just when there is one.
    if (request == nullptr || request->nCount < 1) return 1;  // the receiver's removal of everything
    const AUTOUPDATE_SETINFO& e = request->pSetInfo[0];
    // The code ends at its first NUL or after 31 bytes, while the exchange keeps its nine bytes; a
    // test compares it with its padding, as "CFFEX    ".
    registrations.push_back({request->nMode, std::string(e.szCode, strnlen(e.szCode, 31)),
                             std::string(e.szExchange, 9), e.cCodeKind, e.nFieldMask});
    return 1;
  });
}

// Fields that are not filled here stay blank, not NUL.
std::string SnapshotBody(const char* exchange, const char* code, const Levels& l) {
  std::string s(537, ' ');
  Put(s, 0, exchange, 9);
  Put(s, 9, code, 31);
  Put(s, 40, l.current, 16);
  Put(s, 173, l.upper, 16);
  Put(s, 189, l.lower, 16);
  for (int i = 0; i < 5; ++i) {
    // A level takes 52 bytes with the bid 26 after the ask. The fifth has its ask at 465 and its
    // bid at 491, ending at 507, inside the 537.
    Put(s, 257 + 52 * i, l.ask[i], 16);
    Put(s, 283 + 52 * i, l.bid[i], 16);
  }
  return s;
}

// Offsets and size come from the structure, so the body follows its layout; what is not given
// stays blank.
std::string TickBody(const char* exchange, const char* code, const char* price, const char* bid1, const char* ask1) {
  std::string s(sizeof(RT_TICK), ' ');
  Put(s, offsetof(RT_TICK, szCode), code, 31);
  Put(s, offsetof(RT_TICK, szExchange), exchange, 9);
  Put(s, offsetof(RT_TICK, szPrice), price, 16);
  Put(s, offsetof(RT_TICK, szBid1), bid1, 16);
  Put(s, offsetof(RT_TICK, szAsk1), ask1, 16);
  return s;
}

std::string HokaBody(const char* exchange, const char* code, const Levels& l) {
  std::string s(sizeof(RT_HOKA), ' ');
  Put(s, offsetof(RT_HOKA, szCode), code, 31);
  Put(s, offsetof(RT_HOKA, szExchange), exchange, 9);
  for (int i = 0; i < 5; ++i) {
    // The bid goes to the very start of a level, which relies on its being the first member of
    // RT_HOKA_LEVEL; the ask is placed by its own offset.
    Put(s, offsetof(RT_HOKA, level) + sizeof(RT_HOKA_LEVEL) * i, l.bid[i], 16);
    Put(s, offsetof(RT_HOKA, level) + sizeof(RT_HOKA_LEVEL) * i + offsetof(RT_HOKA_LEVEL, szAsk), l.ask[i], 16);
  }
  return s;
}

// The strings are copied one byte short of their arrays, and the cleared memory supplies the
// closing NUL even for a code that is cut. The exchange is CFFEX whatever the code.
CODE_TABLE Symbol(char cKind, const char* code, int nDecimals, double dTick) {
  CODE_TABLE c;
  std::memset(&c, 0, sizeof c);
  std::strncpy(c.szRawCode, code, sizeof c.szRawCode - 1);
  std::strncpy(c.szCode, code, sizeof c.szCode - 1);
  std::strncpy(c.szExchangeId, "CFFEX", sizeof c.szExchangeId - 1);
  c.cInstKind = cKind;
  // Stored as a digit character, 2 as '2', so the number must be 0 to 9.
  c.cTickDecimals = static_cast<char>('0' + nDecimals);
  c.dPriceTick = dTick;
  return c;
}

// A failed ASSERT leaves at once, yet TearDown still runs, which is why that one checks what was
// really set up.
void OrderInputsTest::SetUp() {
  EnsureApp();
  // Kept before the folder changes: TearDown returns to it, and InitDealpad still runs from the
  // program folder.
  dist_ = fs::current_path().string();
  ASSERT_TRUE(InitDealpad()) << "the language resources of the program folder";
  // A writable array, because mkdtemp puts the folder's final name into it.
  char pattern[] = "/tmp/orderinputs-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  CCodeTableMan::ResetCodeTableOnMemory();
  instruments::InstrumentSet set;
  set.exchanges = {{"CFFEX", "CFFEX"}, {"SHFE", "SHFE"}};
  auto future = [](const char* exchange, const char* code, int month, double tick) {
    instruments::Instrument in;
    in.exchange = exchange;
    in.code = in.name = code;
    // The product is the code's first two characters, "cu" for "cu2702".
    in.product = in.productName = std::string(code).substr(0, 2);
    in.month = month;
    in.multiplier = 10;
    in.tick = tick;
    in.openDate = 20260101;
    // Turns year and month into the 15th of that month: 2701 gives 20270115.
    in.expireDate = in.startDelivDate = in.endDelivDate = 20000000 + month * 100 + 15;
    in.preSettle = 3500;
    in.upperLimit = 3850;
    in.lowerLimit = 3150;
    in.longMargin = in.shortMargin = 0.1;
    in.maxLimitVolume = 100;
    in.file = std::string(exchange) + ".csv";
    return in;
  };
  set.instruments = {future("CFFEX", "IF2701", 2701, 0.2), future("SHFE", "cu2702", 2702, 10),
                     future("SHFE", "au2702", 2702, 0.02)};
  instruments::WriteCodeTables(set, temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  frame_ = new testframe::CStandInMainFrameWith<Records>;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  // The application holds a bare pointer to the frame, which TearDown has to clear again.
  AfxGetApp()->m_pMainWnd = frame_;
  ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                             "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 440, 160, nullptr, nullptr));
}

CWnd* OrderInputsTest::Holder(CRect rect) {
  holders_.push_back(std::make_unique<CWnd>());
  CWnd* holder = holders_.back().get();
  // The vector has already grown, so the first holder gets the id 101. Its unique_ptr keeps the
  // address steady when more are added.
  EXPECT_TRUE(holder->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &host_, 100 + static_cast<UINT>(holders_.size())));
  return holder;
}

void OrderInputsTest::TearDown() {
  // The host goes first and takes its child windows with it; the CWnd objects of the holders are
  // freed after that, and the pump then handles messages still waiting.
  if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
  holders_.clear();
  platform::test::PumpMessages();
  if (frame_ != nullptr) {
    // Cleared before the frame goes, or the application would point at a deleted object.
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  CCodeTableMan::ResetCodeTableOnMemory();
  ::SetCurrentDirectory(dist_.c_str());
  // With an error code, a folder that cannot be removed raises no exception in the teardown.
  std::error_code ignored;
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

LRESULT OrderInputsTest::Reply(CWnd* wnd, int tr, const std::string& body, int result) {
  // The header is filled before the body is appended, since appending may move the string's memory
  // and leave head dangling; data() is therefore asked for again when sending.
  std::string record(sizeof(DATA_RCVHEADER), '\0');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(record.data());
  head->nDeviceID = 1;
  head->nResult = result;
  head->nTrCode = tr;
  record += body;
  // The WPARAM is the length of the body alone, without the header.
  return wnd->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(body.size()), reinterpret_cast<LPARAM>(record.data()));
}

void OrderInputsTest::Push(CCurPriceUpdateRcvThread* receiver, int kind, const std::string& body) {
  ASSERT_NE(receiver, nullptr);
  // The push record takes a pointer to writable bytes, so it gets a copy that lives until the call
  // returns.
  std::string copy = body;
  RT_PUSH push{1, 0, 0, kind, reinterpret_cast<BYTE*>(copy.data())};
  ASSERT_EQ(receiver->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(copy.size()),
                                        reinterpret_cast<BYTE*>(&push)),
            1);
}

bool OrderInputsTest::PumpUntil(const std::function<bool()>& done) {
  // The condition is tested after pumping, up to 400 times with 5 ms between, and once more after
  // the last wait.
  for (int i = 0; i < 400; ++i) {
    platform::test::PumpMessages();
    if (done()) return true;
    ::Sleep(5);
  }
  return done();
}

void OrderInputsTest::Shot(const char* name) {
  const std::string folder = FORMWIDGETS_SCREENSHOT_DIR;
  fs::create_directories(folder);
  // Painted at once, children included, so the picture does not show an earlier state.
  host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), folder + "/" + name + ".png")) << name;
}

void OrderInputsTest::WriteFile(const std::string& relative, const std::string& text) {
  const fs::path path = fs::path(temp_) / relative;
  fs::create_directories(path.parent_path());
  // Binary mode keeps line ends as given, and an existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace orderfixture
