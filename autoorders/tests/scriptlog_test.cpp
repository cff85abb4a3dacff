// The script log window: log records of automatic-order settings decoded for a user screen
// through a screen manager that records what the window hands back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "autoorders/scriptlog.h"
#include "logrecord.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/winprocess.h"

namespace {

using scriptlogtest::LogRecord;

// Holds screen data by key (terminated, as the user-screen runtime holds it) and records
// every data object raised to the script with its values at that moment.
class RecordingScreenManager : public _IFScreenMgr {
 public:
  // The values are a copy taken at the event. The window removes its data object straight after
  // raising it, so a reference into the live sets would be gone by the time a test looks.
  struct Raised {
    int id;
    std::map<std::string, std::string> values;
  };

  // Holding a key again replaces its bytes and ends the life of the pointer handed out for it
  // before.
  void Hold(LONG key, const std::string& bytes) { data_[key] = bytes; }

  int OnScrnMgrReqData(void*, void*) override { return 0; }
  int OnScrnMgrReqUpdate(void*, void*) override { return 0; }
  // Hands out a pointer into the stored string, which ends in a NUL since it comes from
  // std::string::data. A key that was never held gives null, the case the test for other keys
  // relies on.
  BYTE* OnScrnMgrGetScrnData(LONG lKey) override {
    auto it = data_.find(lKey);
    return it == data_.end() ? nullptr : reinterpret_cast<BYTE*>(it->second.data());
  }
  // Subscripting creates an empty set for an unknown id, so an event raised on a removed object
  // would show up in OpenSets as one set too many.
  void FireDataEvent(int nDataId) override { raised.push_back({nDataId, sets_[nDataId]}); }
  // Ids start at 1. The set is created together with its id, so OpenSets counts an object that
  // never received a value.
  int CreateDataId() override {
    sets_[++lastId_];
    return lastId_;
  }
  // Looks up before subscripting, so that a query for an unknown object or key gives an empty
  // string and leaves the sets unchanged.
  CString OnScrnMgrGetDataValue(LONG lDataId, const char* lpszKey, BOOL) override {
    auto it = sets_.find(lDataId);
    if (it == sets_.end() || it->second.count(lpszKey) == 0) return CString();
    return it->second[lpszKey].c_str();
  }
  void OnScrnMgrRemoveDataID(LONG lDataId) override { sets_.erase(lDataId); }
  void AddDataValue(int nDataId, const char* lpszKey, const char* lpszValue) override {
    sets_[nDataId][lpszKey] = lpszValue;
  }

  std::vector<Raised> raised;
  // Data objects created but not yet removed; 0 after a decoding means that the window cleaned up
  // after itself.
  size_t OpenSets() const { return sets_.size(); }

 private:
  std::map<LONG, std::string> data_;
  std::map<int, std::map<std::string, std::string>> sets_;
  int lastId_ = 0;
};

// Drives the window through the library's exported entry and its screen interface, as a host
// would. The fixture deletes neither pointer: screen_ and window_ are two views of one object, a
// child of parent_, and its window goes when TearDown destroys the parent.
class ScriptLogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // MFC allows one application object in a process, so it is created just once and left to live
    // until exit.
    if (!AfxGetApp()) new CWinApp("autoorders_tests");
    // The resource handle decides where texts are loaded from. If the library can't be loaded, the
    // handle stays as it was.
    if (HINSTANCE texts = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(texts);
  }
  void SetUp() override {
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    // GetModuleHandle finds a module that is already loaded and loads nothing itself, so the test
    // program must have the library loaded by now.
    auto create = reinterpret_cast<PFN_CREATEDLLSCREEN>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandle("autoorders"), "CreateDLLScreen")));
    ASSERT_NE(create, nullptr) << "the library exports its screen entry by name";
    screen_ = create(&parent_, CRect(0, 0, 300, 200), &manager_, "ignored", CSize(1, 1));
    ASSERT_NE(screen_, nullptr);
    // A cast across from the interface to the window class; null would mean that the export made
    // some other kind of screen.
    window_ = dynamic_cast<CScriptLogWnd*>(screen_);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { parent_.DestroyWindow(); }

  // The text handed to the script for a block.
  std::string Decoded(const std::string& block) {
    // Events of an earlier call are dropped first, so the count below belongs to this block alone.
    manager_.raised.clear();
    manager_.Hold(10, block);
    EXPECT_EQ(screen_->OnDLLScrnReceiveData(10), 1);
    // Anything but one event comes back as a marker such as "<0 events>", which fails the caller's
    // comparison with a readable message instead of indexing an empty vector.
    if (manager_.raised.size() != 1) return "<" + std::to_string(manager_.raised.size()) + " events>";
    return manager_.raised[0].values["LogData"];
  }

  CWnd parent_;
  RecordingScreenManager manager_;
  _IFDLLScreen* screen_ = nullptr;
  CScriptLogWnd* window_ = nullptr;
};

TEST_F(ScriptLogTest, TheExportMakesTheBlankChildScreen) {
  char name[64] = {};
  ::GetClassName(window_->GetSafeHwnd(), name, sizeof name);
  EXPECT_STREQ(name, "CScriptLogWnd");
  EXPECT_EQ(window_->GetDlgCtrlID(), 3000);
  // The mask drops the low 16 bits, whose meaning depends on the window class. The rest is
  // WS_CHILD, WS_VISIBLE, WS_CLIPCHILDREN and WS_TABSTOP: 0x40000000 + 0x10000000 + 0x02000000 +
  // 0x00010000.
  EXPECT_EQ(window_->GetStyle() & 0xFFFF0000u, 0x52010000u);
  EXPECT_EQ(window_->GetIFScreenMgr(), &manager_);
  EXPECT_TRUE(window_->GetDefRect().IsRectEmpty());
  char code[] = "cu2701";
  EXPECT_EQ(screen_->OnDLLScrnChangeCode(code), 0);
  screen_->OnDLLScrnChangeSize(120, 80, 1.0f, 1.0f);
  CRect rect;
  window_->GetClientRect(&rect);
  // The client area equals the full size given, so the window has no border or caption that takes
  // room.
  EXPECT_EQ(rect.Size(), CSize(120, 80));
}

TEST_F(ScriptLogTest, ARecordBecomesTheRowAndItsDetailLines) {
  LogRecord record;
  // The second argument picks the period unit: '4' comes out as 日 without a number, '0' with 30 as
  // "30 Tick". The last argument is the query count.
  record.AddSymbol("rb2705", '4', 0, 120).AddSymbol("al2703", '0', 30, 50);
  // The first account is padded with blanks and must come out trimmed, both in the row and in the
  // detail lines.
  record.AddAccount("880001          ", 2).AddAccount("880002", 1);
  // Codes keep their padding to 40 characters, unlike accounts: six characters of code and the 34
  // blanks of substr(6).
  const std::string code(40, ' ');
  const std::string expected =
      "|S000000042|设定|Breakout|202612171530|00001234|cu2701" + code.substr(6) +
      "|条形图|5 分|300|全部信号|未设置|3|10|2|符合条件的立即|使用|不使用|使用|不使用|不使用|市价|收盘|880001|买入|"
      "-设定附加技能\r\n 延长进入\t: 不使用\r\n 1次自动调整\t: 不使用\r\n 2次自动调整\t: 不使用\r\n\r\n"
      "-设定其他商品\r\n代码\t: rb2705" + code.substr(6) + " \t周期\t: 日\t查询数量\t: 120\r\n"
      "代码\t: al2703" + code.substr(6) + " \t周期\t: 30 Tick\t查询数量\t: 50\r\n\r\n"
      "-设定账户\r\n账户号码\t: 880001\t数量\t: 2\r\n账户号码\t: 880002\t数量\t: 1\r\n";
  EXPECT_EQ(Decoded(record.Block("0042")), expected);
  ASSERT_EQ(manager_.raised.size(), 1u);
  EXPECT_EQ(manager_.raised[0].values["lRow"], "0042");
  EXPECT_EQ(manager_.OpenSets(), 0u) << "the data object is removed after the event";
  // Equal text for another row number shows that the row is handed over in lRow alone and that no
  // detail lines pile up between decodings.
  EXPECT_EQ(Decoded(record.Block("0043")), expected) << "a second decoding starts afresh";
}

TEST_F(ScriptLogTest, UserPricesExtraFunctionsAndEdgeFields) {
  // Every entry block at market: the title and three lines, buy then sell of each kind.
  LogRecord market;
  // Code 22 at 170 turns the entry price column into user prices and adds the (Entry) section. The
  // 36 characters from 174 cover six prices, three lines of buy and sell.
  market.Num(170, 2, 22).Put(174, std::string(36, '9'));
  const std::string entry = Decoded(market.Block());
  EXPECT_NE(entry.find("|设定用户价格|收盘||买入|-设定用户价格(Entry)\r\n"
                       "OnClose/AtMarket\t: 买入 - 市价\t \tOnClose/AtMarket\t: 卖出 - 市价\r\n"
                       "AtStop\t: 买入 - 市价\t \tAtStop\t: 卖出 - 市价\r\n"
                       "AtLimit\t: 买入 - 市价\t \tAtLimit\t: 卖出 - 市价\r\n \t\r\n-设定附加技能"),
            std::string::npos)
      << entry;
  EXPECT_EQ(entry.find("(Exit)"), std::string::npos);

  // Exit prices by ticks and by kind; adjustments and the extended entry switched on.
  LogRecord exits;
  // The exit price code sits at 172, next to the entry's at 170. Just this one is set, so the
  // (Entry) section must stay away.
  exits.Num(172, 2, 22);
  for (int i = 0; i < 6; ++i) exits.UserPrice(1, i, '0', 0, 5);
  // Overwrites the last of the six prices set by the loop. Kind 12 prints as 首先 1报价, while the
  // five others keep 现价 with 5 ticks.
  exits.UserPrice(1, 5, '0', 12, 0);
  // Extended entry: switch at 246, 30 seconds at 247. First adjustment: switch at 250, 5 seconds
  // at 251, price kind 13 at 254, printed as 首先 2报价. The second adjustment's switch at 256 is off,
  // so its line ends without time or price.
  exits.Put(246, "1").Num(247, 3, 30).Put(250, "1").Num(251, 3, 5).Num(254, 2, 13).Put(256, "0");
  const std::string exit = Decoded(exits.Block());
  EXPECT_NE(exit.find("-设定用户价格(Exit)\r\n\r\nOnClose/AtMarket\t: 卖出平仓 - 指定价 - 现价\t: 5 \t"
                      "OnClose/AtMarket\t: 买入平仓 - 指定价 - 现价\t: 5\r\n"),
            std::string::npos)
      << exit;
  EXPECT_NE(exit.find("AtLimit\t: 卖出平仓 - 指定价 - 现价\t: 5\tAtLimit\t: 买入平仓 - 指定价 - 首先 1报价\r\n \t\r\n"),
            std::string::npos)
      << exit;
  EXPECT_NE(exit.find(" 延长进入\t: 使用\t时间\t: 30 秒\r\n 1次自动调整\t: 使用\t时间\t: 5 秒\t价格\t: 首先 2报价\r\n"
                      " 2次自动调整\t: 不使用\r\n\r\n\r\n"),
            std::string::npos)
      << exit;
  EXPECT_EQ(exit.find("(Entry)"), std::string::npos);

  struct Case {
    const char* what;
    size_t at;
    const char* bytes;
    const char* column;  // the row's text from the chart kind's column on
  };
  // Each case changes one field of a fresh record. The expected text takes in neighbouring
  // columns, so that a common word such as 不使用 can't match elsewhere in the row.
  const Case cases[] = {
      {"price code 23 is no price kind", 170, "23", "|Error|收盘|"},
      {"an unknown period unit leaves its column empty", 105, "9", "|条形图||300|"},
      {"other chart kinds count as the fourth", 104, "7", "|没有传开|5 分|"},
      {"a same-day exit gives its time", 163, "1", "|不使用|143000|市价|"},
      {"pyramiding other than 0 and 1", 121, "5", "|全部|3|10|2|"},
      {"the order switch off", 119, "0", "|S000000042|解除|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogRecord record;
    record.Put(164, "143000").Put(c.at, c.bytes);
    const std::string text = Decoded(record.Block());
    EXPECT_NE(text.find(c.column), std::string::npos) << text;
  }
}

TEST_F(ScriptLogTest, OtherKeysAndMalformedBlocksRaiseNothing) {
  manager_.Hold(11, LogRecord().Block());
  EXPECT_EQ(screen_->OnDLLScrnReceiveData(11), 1);
  // Must run before key 10 is first held; here the manager answers null for it.
  EXPECT_EQ(screen_->OnDLLScrnReceiveData(10), 1) << "key 10 without data";
  EXPECT_TRUE(manager_.raised.empty());

  const std::string good = LogRecord().Block();
  LogRecord pointingPast;
  // Announces three symbol records where none follow, so reading them would run past the end.
  pointingPast.Num(276, 2, 3);
  LogRecord accountsPast;
  // One account record is present while the count at 282 says two.
  accountsPast.AddAccount("880001", 1).Num(282, 4, 2);
  struct Case {
    const char* what;
    std::string block;
  };
  // A block is four characters of row number, eight digits of length, then the record from offset
  // 12. The cases cut and rejoin a good block at these borders, leaving the other parts intact.
  const Case cases[] = {
      {"a length that is no number", good.substr(0, 4) + "00000a86" + good.substr(12)},
      {"a length longer than the block", good.substr(0, 4) + "00000300" + good.substr(12)},
      {"a record shorter than its header", good.substr(0, 4) + "00000100" + good.substr(12, 100)},
      {"symbol records counted past the end", pointingPast.Block()},
      {"account records counted past the end", accountsPast.Block()},
      {"a block shorter than its head", "0007000"},
      {"a length beyond any record", good.substr(0, 4) + "99999999" + good.substr(12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_.raised.clear();
    manager_.Hold(10, c.block);
    // The result is 1 for refused blocks too; a missing event is the sole sign that nothing was
    // decoded.
    EXPECT_EQ(screen_->OnDLLScrnReceiveData(10), 1);
    EXPECT_TRUE(manager_.raised.empty());
  }
  // The pointer is null, so the length has to be tested before any byte is read.
  EXPECT_EQ(CLogReport().Decode("", nullptr, -1), "") << "a negative length gives an empty text";
}

// The library deletes the signal report file of an earlier run when it loads: a run of
// this program in a folder holding one.
TEST(ScriptLogLibrary, LoadingTheLibraryDeletesTheSignalReportFile) {
  namespace fs = std::filesystem;
  // The deletion happens at load, which is long past in this process. A second process is
  // therefore started with this folder as its current directory, where the relative path
  // data/RSList.rpt leads to the file made here.
  const fs::path folder = fs::current_path() / "earlier_run";
  fs::create_directories(folder / "data");
  std::ofstream(folder / "data" / "RSList.rpt") << "an earlier run's signals";
  char self[4096] = {};
  // readlink adds no terminator; the zeroed buffer and the size less one keep the path terminated.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // The filter matches no test, so the child loads the library and exits without starting further
  // children. The quotes keep a path with blanks in one piece.
  std::string command = std::string("\"") + self + "\" --gtest_filter=NoTestHasThisName";
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.string().c_str(),
                              &si, &pi));
  // The wait is bounded, so a child that hangs fails the test after 30 seconds.
  EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_FALSE(fs::exists(folder / "data" / "RSList.rpt"));
  fs::remove_all(folder);
}

}  // namespace
