// A strategy on live data in the connected terminal: a host window registers the strategy's
// MarketData symbol with the terminal for real-time quotes and hands each quote the simulated
// exchange's trades push to CWrapSpotCore::RcvUpdate as kind 20001; Main_OnUpdateMarket sees
// them in order.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoengine/enginetesting.h"
#include "autoengine/strategylist.h"
#include "autoengine/wrapspotcore.h"
#include "autoshared/autoshared.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "gateway/rtregister.h"
#include "support/connected_frame.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"

namespace liveupdates_frame_tests {

using termtest::PumpUntil;

// The receiver is given this number in Start and WindowProc filters on it, so both must use the
// same constant.
constexpr UINT kQuoteNotify = WM_APP + 0x51;

// Reads a fixed-width field that may have no terminator: strnlen stops at n, and the padding is
// then trimmed, so "cu2701  " becomes "cu2701".
CString Trimmed(const char* text, size_t n) {
  CString s(text, static_cast<int>(::strnlen(text, n)));
  s.Trim();
  return s;
}

// The strategy's host: its window takes the terminal's quotes for one symbol.
class LiveHost : public CWnd, public autoengine::testing::QuietHost {
 public:
  // Not owned. It may be null, in which case quotes are recorded but not handed on.
  CWrapSpotCore* engine = nullptr;
  CODE_TABLE* code = nullptr;
  // Written just before each RcvUpdate and read back by GetDisplayCode during that call.
  CString lastPrice;
  std::vector<std::string> forwarded;
  std::vector<std::string> messages;

  // The window comes first because the receiver is given this host as the target of its
  // notifications. The thread is created suspended and resumed only once creation has succeeded.
  bool Start(CWnd* main) {
    main_ = main;
    if (!CreateEx(0, AfxRegisterWndClass(0), "live host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr)) return false;
    receiver_ = new CCurPriceUpdateRcvThread;
    receiver_->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
    receiver_->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, kQuoteNotify, 0});
    if (!receiver_->CreateThread(CREATE_SUSPENDED)) return false;
    receiver_->ResumeThread();
    return true;
  }
  // Needs code to be set and Start to have succeeded, since it uses both the code record and the
  // receiver.
  void Register() {
    AUTOUPDATE_SETINFO entry;
    std::memset(&entry, 0, sizeof entry);
    std::memcpy(entry.szCode, code->szCode, std::min(sizeof entry.szCode, sizeof code->szCode));
    // The exchange field is padded with spaces, not zeros: strnlen leaves the terminator out of
    // the copy, so "SHFE" is followed by spaces to the end of the field.
    std::memset(entry.szExchange, ' ', sizeof entry.szExchange);
    std::memcpy(entry.szExchange, code->szExchangeId, ::strnlen(code->szExchangeId, sizeof code->szExchangeId));
    entry.cCodeKind = ' ';
    entry.nFieldMask = AUTOUPDATE_BIT_TICK;
    AUTOUPDATE_REQUEST request{1, 0, 'N', 1, 1, &entry};
    receiver_->SendRegistration(main_->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
    receiver_->SetSuspendMode(1);
  }
  void Stop() {
    // The thread is stopped before its target window is destroyed. The null checks let Stop run
    // after a failed Start, without any Start, or twice.
    if (receiver_ != nullptr) receiver_->StopThread();
    receiver_ = nullptr;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }

  // Slot 5: the code, with the price of the quote being handed over.
  CString GetDisplayCode(CODE_TABLE*, const char* key) override { return Trimmed(key, 40) + "@" + lastPrice; }
  CString GetItemKey(const char* c, CString&) override { return c; }
  void PrintMessage(const char* text) override { messages.emplace_back(text != nullptr ? text : ""); }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // For a notification sent from another thread, ReplyMessage lets the sender go on at once, so
    // it does not wait while the strategy's script runs below.
    if (msg != kQuoteNotify) return CWnd::WindowProc(msg, wParam, lParam);
    ::ReplyMessage(1);
    CPtrArray items;
    // One notification can bring several pushes. They are handled in buffer order and released
    // together by DeleteRcvBuffer after the loop, so the loop skips entries with continue and
    // never returns early.
    if (receiver_ != nullptr) receiver_->GetAutoUpdateRcvBuffer(&items);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      const auto* push = static_cast<const RT_PUSH*>(items[i]);
      if (push->nKind != TIV_PUSH_TICK || push->pData == nullptr) continue;
      const auto* tick = reinterpret_cast<const RT_TICK*>(push->pData);
      // Both codes are trimmed first, so different padding or field widths do not hide a match.
      if (Trimmed(tick->szCode, sizeof tick->szCode) != Trimmed(code->szCode, sizeof code->szCode)) continue;
      // The strategy's key and a detail record that carries the price and the time.
      SPOT_UPDATE_REC rec{};
      // The key is space-padded and has no terminator; the code has to fit into szKey.
      std::memset(rec.szKey, ' ', sizeof rec.szKey);
      const CString key = Trimmed(code->szCode, sizeof code->szCode);
      std::memcpy(rec.szKey, key.GetString(), key.GetLength());
      // The price takes bytes 0 to 15 and the time bytes 16 to 25; the rest stays zero. The buffer
      // and the records pointing to it are locals, valid only during this pass of the loop.
      char detail[60] = {};
      std::memcpy(detail, tick->szPrice, 16);
      std::memcpy(detail + 16, tick->szTime, 10);
      rec.pPayload = detail;
      SPOT_UPDATE_RCV update{SPOT_UPDATE_QUOTATION, &rec};
      // Must be set before RcvUpdate: the engine asks GetDisplayCode for the code during the call,
      // and a later assignment would pair the quote with the previous price.
      lastPrice = Trimmed(tick->szPrice, sizeof tick->szPrice);
      forwarded.push_back(std::string(key.GetString()) + "@" + lastPrice.GetString());
      if (engine != nullptr) engine->RcvUpdate(&update);
    }
    CCurPriceUpdateRcvThread::DeleteRcvBuffer(&items);
    return 0;
  }

 private:
  CWnd* main_ = nullptr;
  CCurPriceUpdateRcvThread* receiver_ = nullptr;
};

class LiveUpdatesFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void DestroyScreen() override {
    // The engine is destroyed before the host window and receiver it works with.
    engine_.reset();
    liveHost_.Stop();
  }
  // A future of the demo exchange in the code table.
  CODE_TABLE* DemoFuture() {
    // Takes the first instrument that is not an option and also has a code record; null when there
    // is none.
    for (const instruments::Instrument& in : set_.instruments) {
      if (in.IsOption()) continue;
      if (CODE_TABLE* c = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1)) return c;
    }
    return nullptr;
  }
  LiveHost liveHost_;
  std::unique_ptr<CWrapSpotCore> engine_;
};

TEST_F(LiveUpdatesFrameTest, AStrategySeesTheExchangesTradesInOrder) {
  ::CoInitialize(nullptr);
  CODE_TABLE* future = DemoFuture();
  ASSERT_NE(future, nullptr);
  const CString code = Trimmed(future->szCode, sizeof future->szCode);
  // The strategy, with the delivered catalogue and key of the program folder.
  const std::filesystem::path folder = std::filesystem::path(folder_->Path());
  std::filesystem::create_directories(folder / "Spot");
  std::filesystem::copy_file(std::filesystem::path(AUTOENGINE_DIST_DIR) / "Spot" / "ObjectInfo.oit", folder / "Spot" / "ObjectInfo.oit",
                             std::filesystem::copy_options::overwrite_existing);
  CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
  // The script stores the code argument as it arrives, which is the "code@price" text from
  // GetDisplayCode, so seen can be compared directly with forwarded.
  const std::string xml = "<Strategy Engine=\"v8\"><Objects><Object Name=\"S\" Type=\"3\" FullCode=\"" +
                          std::string(code.GetString()) +
                          "\"/></Objects><Script Language=\"JavaScript\">var seen = [];"
                          "function Main_OnUpdateMarket(code, kind) { seen.push(code); }</Script>"
                          "<UseData Option=\"0\" Reference=\"0\"/></Strategy>";
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL parsed = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(document, xml, &parsed);
  ASSERT_EQ(parsed, VARIANT_TRUE);
  const std::string path = (folder / "Spot" / "live.qssx").string();
  ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);

  // Set before Start because WindowProc reads the code for each tick it handles.
  liveHost_.code = future;
  ASSERT_TRUE(liveHost_.Start(frame_));
  engine_ = std::make_unique<CWrapSpotCore>();
  liveHost_.engine = engine_.get();
  ASSERT_EQ(engine_->Create(path.c_str(), &liveHost_, &liveHost_), 1) << ::testing::PrintToString(liveHost_.messages);
  ASSERT_EQ(engine_->Run(0), 1);
  // A quote record of spaces with only the code at its front is enough for the reply. The engine
  // must be unpaused before Register, otherwise a quote could be recorded as forwarded without the
  // script seeing it.
  std::vector<char> quote(sizeof(SPOT_QUOTE_REC), ' ');
  std::memcpy(quote.data(), code.GetString(), code.GetLength());
  SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, quote.data()};
  ASSERT_EQ(engine_->RcvData(&reply), 1);
  ASSERT_EQ(engine_->IsPaused(), 0);
  liveHost_.Register();
  // The exchange trades until the strategy has seen a few of them.
  for (int i = 0; i < 60 && liveHost_.forwarded.size() < 3; ++i) {
    // Each round asks for one tick and pumps for up to 200 ms, so 60 rounds wait at most about 12
    // seconds.
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([&] { return liveHost_.forwarded.size() >= 3; }, 200);
  }
  // A lower bound, because one notification can carry the count past 3.
  ASSERT_GE(liveHost_.forwarded.size(), 3u);
  CString seen;
  ASSERT_EQ(autoengine::testing::Evaluate(*engine_, "seen.join(';')", seen), 1);
  std::string expected;
  // Joined as the script joins its array, for example "cu2701@77900;cu2701@77910". Comparing the
  // whole text catches a lost, repeated or reordered quote.
  for (const std::string& f : liveHost_.forwarded) expected += (expected.empty() ? "" : ";") + f;
  EXPECT_EQ(std::string(seen.GetString()), expected);
}

}  // namespace liveupdates_frame_tests
