/*
 * The doubles here answer the order manager's virtual calls with fixed values and log what was
 * asked, so a test can check both the result and the way to it. Signal supplies the input,
 * PriceChart the prices read later, and RecordingManager catches the orders that come out.
 * ManagerTest enters its scratch folder before it creates the manager, because the report file has
 * a relative path. Timer work arrives as posted messages, so time has to pass through Advance,
 * which moves the clock and then serves the queue.
 */
#pragma once
// A manager that records its terminal operations, a chart host that answers the current
// price and copies extension blocks, and a fixture that runs each test in a scratch folder
// on the manual clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "autoorders/autoorders.h"
#include "charthost.h"
#include "platform/clock.h"
#include "platform/winfile.h"
#include "platform/winuser.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "stratengine/strategy.h"
#include "symboltable/symboltable.h"

namespace ordertest {

// Ties Signal's codeTableRef to the table in OnGetCodeTable; any other reference gets a null
// table.
constexpr uint32_t kCodeRef = 7;
// XORed into every byte, so a second pass restores the text: '8' is 0x38, becomes 0x62 and then
// 0x38 again.
constexpr char kCipher = 0x5A;

// One OnSetTradeAction call: price is the order's price, current the market price that came with
// it.
struct Trade {
  int seq = 0;
  double price = 0;
  int enterKind = 0, exitKind = 0;
  int type = 0;
  double current = 0;
};

class RecordingManager : public CSystemOrderMan {
 public:
  std::vector<Trade> trades;
  std::vector<std::string> bookRequests;
  std::vector<std::pair<std::string, int>> updates;
  std::vector<ORDER_SETTING> userSettings;  // what OnGetUserPrice was asked with
  std::vector<int> signalPriceKinds;        // what OnGetSignalPrice was asked with
  int notifySends = 0;
  std::vector<std::pair<int, double>> modifies;  // signal number and price of each modify order
  int checkErrorAnswer = 1;
  CODE_TABLE table{};
  bool destroyed = false;
  // Set by the destructor. The manager deletes itself with its window, and afterwards its own
  // members can no longer be asked.
  bool* destroyedFlag = nullptr;

  // Orders above 100 count as above the symbol's maximum; the tests use 150 for that.
  RecordingManager() { table.nMaxLimitOrderVolume = 100; }
  ~RecordingManager() override {
    if (destroyedFlag) *destroyedFlag = true;
  }

  using CSystemOrderMan::GetCheckLimitPrice;
  using CSystemOrderMan::GetHokaPriceEX;
  using CSystemOrderMan::m_arrHoka;

 protected:
  void OnNotifySendMessage(RISE_SIGNAL_INFO*) override { ++notifySends; }
  void OnReqHokaData(const char* code) override { bookRequests.emplace_back(code, 40); }
  void OnReqUpdateInfo(REQ_UPDATECODE* r) override { updates.emplace_back(std::string(r->Code, 40), r->On); }
  USER_ORDER* GetUserOrder(TRADE_EXTEND_INFO* b, int entry) override { return entry ? &b->Entry : &b->Exit; }
  S_ORDER_SETTING_EX* GetSOrderInfo(TRADE_EXTEND_INFO* b) override { return &b->Setting; }
  void EncryptionStr(char* p, int n, int) override {
    for (int i = 0; i < n; ++i) p[i] ^= kCipher;
  }
  void OnSetTradeAction(EXPORT_SIGNAL_INFO* s, TIVLOG_INFO*, int seq) override {
    trades.push_back({seq, s->Price, s->EnterPrice, s->ExitPrice, s->Type, s->PriceField1});
  }
  // Kinds 12 to 16 are levels 1 to 5 of the order's own side, 17 to 21 the same levels of the
  // opposite side. Kind 14 for a buy asks for level 3 with side 1; kind 17 for a buy asks for
  // level 1 with side 0.
  double OnGetHokaPrice(const char* code, double current, int buy, int kind, CODE_TABLE* t) override {
    if (kind >= 12 && kind <= 16) return GetHokaPriceEX(code, current, kind - 11, buy, t);
    if (kind >= 17 && kind <= 21) return GetHokaPriceEX(code, current, kind - 16, buy ? 0 : 1, t);
    return 0.0;
  }
  int OnGetUserPriceKind(int kind) override { return kind == 22; }
  int OnGetUserOrderMarketKind() override { return 7; }
  // Only logs the setting that was chosen and leaves the price alone; the price then comes from
  // OnGetSignalPrice.
  int OnGetUserPrice(const char*, double&, ORDER_SETTING* s, CODE_TABLE*) override {
    userSettings.push_back(*s);
    return 0;
  }
  double OnGetSignalPrice(const char*, double signal, double, double, double, int, int kind, CODE_TABLE*) override {
    signalPriceKinds.push_back(kind);
    return signal;
  }
  void OnSetModOrder(RISE_SIGNAL_INFO_DETAIL* d) override { modifies.emplace_back(d->SignalSeq, d->OrderPrice); }
  int OnGetCheckOrderErrorMsg(const char*) override { return checkErrorAnswer; }
  TRADE_EXTEND_INFO* OnCopyExtendSetup(TRADE_EXTEND_INFO* b) override { return new TRADE_EXTEND_INFO(*b); }
  // Book prices carry one decimal; a tick is 1.0, moved away from the market per step.
  double OnCheckHokaPrice(const char*, int price, double def, int steps, int level, int side, CODE_TABLE*) override {
    // Side 1 moves down, the other side up. A book price of 35000 with two steps on side 1 gives
    // 3500 - 2 = 3498. Without a book price the default moves by the level: 3400 at level 3 gives
    // 3397.
    const double move = side == 1 ? -1.0 : 1.0;
    if (price == 0) return def + move * level;
    return price / 10.0 + move * steps;
  }
  int OnGetCurrentPriceKind(int kind) override { return kind == 0; }
  // Must cover the same kinds as OnGetHokaPrice, which answers 0 for a kind outside its two
  // ranges.
  int OnGetHokaPriceKind(int kind) override { return kind >= 12 && kind <= 21; }
  CODE_TABLE* OnGetCodeTable(uint32_t ref) override { return ref == kCodeRef ? &table : nullptr; }
};

class PriceChart : public charttest::TestChartHost {
 public:
  double current = 3500, upper = 0, lower = 0;
  std::vector<int> priceWindows;
  double TivGetPriceFX(int window, double* pUpper, double* pLower) override {
    // Logged so that a test can tell whether, and for which window, the chart was asked.
    priceWindows.push_back(window);
    *pUpper = upper;
    *pLower = lower;
    return current;
  }
  void* TivGetCopyTradeExtendInfo2(void* source, void* target) override {
    // Without a target a new block is allocated and returned; a given target is overwritten in
    // place.
    if (!target) target = new TRADE_EXTEND_INFO{};
    std::memcpy(target, source, sizeof(TRADE_EXTEND_INFO));
    return target;
  }
};

// A signal with its accounts and settings block, owned together.
struct Signal {
  EXPORT_SIGNAL_INFO info;
  TIVLOG_INFO log;
  TRADE_EXTEND_INFO block{};
  std::vector<std::unique_ptr<M_ACCOUNT_INFO>> accounts;

  Signal(int type, int mode, int accountCount, HWND window) {
    // The code field is 40 characters padded with blanks and has no terminator, hence memcpy and
    // not strcpy.
    std::memset(info.CodeInfo.shortCode, ' ', 40);
    std::memcpy(info.CodeInfo.shortCode, "rb2605", 6);
    std::memcpy(info.CodeInfo.shortCode + 31, "SHFE", 4);
    std::strcpy(info.CodeInfo.name, "rebar 2605");
    info.CodeInfo.priceDecimals = 1;
    info.CodeInfo.codeTableRef = kCodeRef;
    info.Excute = mode;
    info.Type = type;
    info.OrderKind = 3;
    info.Contracts = 2;
    info.Window = window;
    info.Time = 202612180930150000LL;
    info.Price = 3500;
    info.PriceField1 = 3501;
    info.StrategyName = "breakout";
    info.PeriodText = "5 minutes long";
    info.SignalName = "Buy";
    for (int i = 0; i < accountCount; ++i) {
      auto a = std::make_unique<M_ACCOUNT_INFO>();
      a->Number.Format("88-01-%d", i + 1);
      // One character longer than the eight the record keeps, which makes the cut visible.
      a->Password = "s3cret!!x";
      // info holds plain pointers; the accounts vector owns the objects and must live as long as
      // info is used.
      info.Accounts.Add(a.get());
      accounts.push_back(std::move(a));
    }
    block.Setting.DelaySeconds = 5;
    block.Setting.FirstSeconds = block.Setting.SecondSeconds = 60;
    block.Setting.FirstPriceKind = block.Setting.SecondPriceKind = 17;
    // Points into this object, so a copied or moved Signal would still refer to the old block.
    info.ExtInfo = &block;
  }
};

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/autoordersXXXXXX";
    // mkdtemp writes the final name into the array, so it is read only afterwards.
    ASSERT_NE(nullptr, mkdtemp(folder));
    folder_ = folder;
    char previous[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, previous);
    previous_ = previous;
    ASSERT_TRUE(SetCurrentDirectory(folder_.c_str()));
    clock_ = std::make_unique<platform::ManualClock>();
    man_ = new RecordingManager;
    man_->destroyedFlag = &destroyed_;
    ASSERT_TRUE(man_->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
  }
  void TearDown() override {
    // A test may have destroyed the window itself; man_ is then dangling and must not be touched.
    if (!destroyed_) man_->DestroyWindow();
    // Serves what is still queued while the clock exists.
    Pump();
    clock_.reset();
    // Leaves the scratch folder before it is deleted.
    SetCurrentDirectory(previous_.c_str());
    std::string command = "rm -rf " + folder_;
    (void)system(command.c_str());
  }
  // Serves what the timer thread posted.
  static void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  void Advance(int ms) {
    clock_->AdvanceMs(ms);
    Pump();
  }
  // A file that is missing or cannot be opened gives an empty string, the same as an empty file.
  std::string ReadReport() const {
    std::string bytes;
    if (FILE* f = fopen((folder_ + "/data/RSList.rpt").c_str(), "rb")) {
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
      fclose(f);
    }
    return bytes;
  }
  // The caller makes sure that the file holds index + 1 whole records.
  static RISE_SIGNAL_INFO RecordAt(const std::string& file, size_t index) {
    RISE_SIGNAL_INFO r;
    std::memcpy(&r, file.data() + index * sizeof(r), sizeof(r));
    return r;
  }
  // Invented handles that serve only as keys for strategies; Window(1) is 0x4001.
  HWND Window(int n) const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4000 + n)); }

  std::string folder_, previous_;
  std::unique_ptr<platform::ManualClock> clock_;
  RecordingManager* man_ = nullptr;
  bool destroyed_ = false;
  PriceChart chart_;
};

}  // namespace ordertest
