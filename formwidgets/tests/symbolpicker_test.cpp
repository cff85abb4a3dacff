// The symbol code picker: which symbols it accepts, the symbol set by code and read back,
// the form's nation and exchange, the default symbol's kind, the information request and
// reply, and the picker window's parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "codetables.h"
#include "formwidgets/nationexchange.h"
#include "formwidgets/symbolpicker.h"
#include "gateway/commdef.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "standin_frame.h"

namespace fs = std::filesystem;

namespace {

class PickerApp : public CWinApp {
 public:
  PickerApp() : CWinApp("SymbolPickerTest") {}
};

// The facade as the runtime's control uses it: it records what the picker tells it.
class CRecordingPicker : public CWrapScriptJongCode {
 public:
  std::vector<std::string> changes;
  std::vector<std::string> exchanges;
  int created = 0;
  void OnChangeCode(const char* code) override { changes.emplace_back(code); }
  void OnExchangeCombo(const char* exchange) override { exchanges.emplace_back(exchange); }
  void OnJongCodeCreate() override { ++created; }
};

struct InfoRequest {
  int trCode;
  std::string input;  // full code (31) and kind
};

struct FrameRecords {
  std::vector<InfoRequest> requests;
  void AnswerOn(testframe::CStandInMainFrame& frame) {
    frame.Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM lParam) -> LRESULT {
      auto* head = reinterpret_cast<DATA_REQHEADER*>(lParam);
      const char* body = *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(lParam) + 40);
      requests.push_back({head->nTrCode, std::string(body, 32)});
      return 1;
    });
  }
};
using CPickerFrame = testframe::CStandInMainFrameWith<FrameRecords>;

instruments::Instrument Future(const std::string& exchange, const std::string& code, int month) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code;
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = month;
  in.multiplier = 10;
  in.tick = 1;
  in.openDate = 20260101;
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = in.expireDate;
  in.preSettle = 100;
  in.upperLimit = 110;
  in.lowerLimit = 90;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  return in;
}

class SymbolPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool ready = [] {
      if (!AfxGetApp()) {
        new PickerApp;  // lives as long as the process
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        AfxGetApp()->InitApplication();
      }
      TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
      if (data.fontNormal.GetSafeHandle() == nullptr)
        data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
      // The select button's images and the kind texts come from the terminal's resources.
      if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
      return true;
    }();
    (void)ready;
    dist_ = fs::current_path().string();
    char pattern[] = "/tmp/symbolpicker-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", "SHFE"}, {"DCE", "DCE"}};
    set.instruments.push_back(Future("SHFE", "cu2702", 2702));
    set.instruments.push_back(Future("SHFE", "cu2703", 2703));
    instruments::Instrument option = Future("SHFE", "cu2702C70000", 2702);
    option.kind = instruments::Kind::Call;
    option.product = "cu_o";
    option.underlying = option.series = "cu2702";
    option.strike = 70000;
    option.startDelivDate = option.endDelivDate = 0;
    set.instruments.push_back(option);
    set.instruments.push_back(Future("DCE", "m2705", 2705));
    instruments::WriteCodeTables(set, temp_);
    CCodeTableMan::ResetCodeTableOnMemory();
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    frame_ = new CPickerFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
    AfxGetApp()->m_pMainWnd = frame_;
    CCodeTableMan::SetMainFrameWnd(frame_);
    host_.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "host",
                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 460, 120, nullptr, nullptr);
  }
  void TearDown() override {
    if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
    platform::test::PumpMessages();
    CCodeTableMan::ResetCodeTableOnMemory();
    CCodeTableMan::SetMainFrameWnd(nullptr);
    if (frame_ != nullptr) {
      AfxGetApp()->m_pMainWnd = nullptr;
      if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
      frame_ = nullptr;
    }
    ::SetCurrentDirectory(dist_.c_str());
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  // A picker of the code style over the host.
  void Make(CRecordingPicker& picker, UINT style, int infoGrid = 0, int exchangeCombo = 0, int itemName = 0) {
    picker.SetMode(0, itemName, 0, infoGrid);
    picker.SetJongCodeStyle(style, 0);
    ASSERT_EQ(picker.CreateJongCode(&host_, &picker, CRect(4, 4, 420, 26), 11, nullptr, nullptr, itemName ? 90 : 0,
                                    exchangeCombo, 1, infoGrid ? 80 : 0),
              1);
  }
  static std::string Text(CWnd* wnd) {
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
  }
  // A record of a kind the master files do not carry.
  static CODE_TABLE MadeRecord(const char* code, char kind) {
    CODE_TABLE record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.szCode, code);
    std::memcpy(record.szExchangeId, "         ", 9);
    record.cInstKind = kind;
    return record;
  }
  // A reply of the main frame: head with result and TR, then the body.
  static std::vector<BYTE> Reply(int result, int trCode, const std::string& body) {
    std::vector<BYTE> data(sizeof(DATA_RCVHEADER) + body.size());
    DATA_RCVHEADER head{};
    head.nResult = result;
    head.nTrCode = trCode;
    std::memcpy(data.data(), &head, sizeof head);
    std::memcpy(data.data() + sizeof head, body.data(), body.size());
    return data;
  }

  std::string dist_;
  std::string temp_;
  CPickerFrame* frame_ = nullptr;
  CWnd host_;
};

TEST_F(SymbolPickerTest, AFuturesOnlyPickerRefusesOptionsAndReportsAFutureOnce) {
  CRecordingPicker picker;
  Make(picker, 0x2);
  EXPECT_EQ(picker.created, 1);
  picker.SendSetFullCode("cu2702C70000");
  EXPECT_TRUE(picker.changes.empty());
  EXPECT_EQ(picker.GetCodeTable(), nullptr);
  picker.SendSetFullCode("cu2702");
  ASSERT_EQ(picker.changes.size(), 1u);
  EXPECT_EQ(picker.changes[0], "cu2702");
  EXPECT_EQ(picker.GetCodeTable(), CCodeTableMan::GetCodeRecord("cu2702", 1));
  EXPECT_EQ(picker.RecvGetFullCode(), "cu2702");
  EXPECT_EQ(Text(picker.GetPicker()->GetEdit()), "cu2702");
  picker.SendSetFullCode("zz9999");  // unknown to the master
  EXPECT_EQ(picker.changes.size(), 1u);
  EXPECT_EQ(picker.RecvGetFullCode(), "cu2702");
}

TEST_F(SymbolPickerTest, AChoiceTheStyleRefusesGivesWayToTheSymbolBefore) {
  CRecordingPicker picker;
  Make(picker, 0x2);
  picker.SendSetFullCode("cu2703");
  CScriptJongCodeSelect* window = picker.GetPicker();
  window->OnRcvCodeTable(CCodeTableMan::GetCodeRecord("cu2702C70000", 1));  // typed or picked from a list
  window->SendMessage(WM_TIMER, 101);  // its report is due
  EXPECT_EQ(picker.changes.size(), 1u);
  EXPECT_EQ(picker.RecvGetFullCode(), "cu2703");
  EXPECT_EQ(Text(window->GetEdit()), "cu2703");
  window->OnRcvCodeTable(CCodeTableMan::GetCodeRecord("cu2702", 1));
  window->SendMessage(WM_TIMER, 101);
  ASSERT_EQ(picker.changes.size(), 2u);
  EXPECT_EQ(picker.changes[1], "cu2702");
}

TEST_F(SymbolPickerTest, ExchangeAndCodeSetTheSymbolOnlyWhenItChanges) {
  CRecordingPicker picker;
  Make(picker, 127);
  struct Case {
    std::string text;
    int result;
    const char* code;
    size_t changes;
  };
  const std::string shfe = "SHFE     ";
  const Case cases[] = {
      {shfe + "cu2702" + std::string(25, ' '), 1, "cu2702", 1},
      {shfe + "cu2702" + std::string(25, ' '), 0, "cu2702", 1},  // the chosen symbol itself
      {shfe + "cu2703", 1, "cu2703", 2},                         // shorter than 40: read as padded
      {"DCE      " + std::string("zz9999") + std::string(25, ' '), 0, "cu2703", 2},
      {"", 0, "", 2},                                              // empty: cleared
  };
  for (const Case& c : cases) {
    EXPECT_EQ(picker.SetComplexCode(c.text.c_str()), c.result) << c.text;
    EXPECT_EQ(picker.RecvGetFullCode(), c.code) << c.text;
    EXPECT_EQ(picker.changes.size(), c.changes) << c.text;
  }
  EXPECT_EQ(Text(picker.GetPicker()->GetEdit()), "");
  EXPECT_EQ(picker.GetCodeTable(), nullptr);
}

TEST_F(SymbolPickerTest, TheSymbolReadInItsForms) {
  CRecordingPicker picker;
  Make(picker, 127);
  EXPECT_EQ(std::string(picker.RecvGetExchangeFullCode()), std::string(40, ' '));
  EXPECT_EQ(picker.RecvGetExchangeCode(), "");
  EXPECT_EQ(picker.RecvGetShortCode(), "");
  EXPECT_EQ(picker.RecvGetOrderCode(), "");
  EXPECT_EQ(picker.RecvGetNationCode(), "");
  picker.SendSetShortCode("cu2702", 3);  // kinds 1 and 2 only
  EXPECT_TRUE(picker.changes.empty());
  picker.SendSetFullCode("m2705");
  EXPECT_EQ(std::string(picker.RecvGetExchangeFullCode()), "DCE      m2705" + std::string(26, ' '));
  EXPECT_EQ(picker.RecvGetExchangeCode(), "DCE      ");
  EXPECT_EQ(picker.RecvGetShortCode().GetLength(), 31);
  EXPECT_EQ(picker.RecvGetShortCode().Trim(), picker.RecvGetDisplayCode());
  EXPECT_EQ(std::string(picker.RecvGetOrderCode()).substr(0, 9), "DCE      ");
  picker.SendSetFullCode("");
  EXPECT_EQ(picker.RecvGetFullCode(), "");
  EXPECT_EQ(picker.changes.size(), 1u);
}

TEST_F(SymbolPickerTest, TheFormsNationAndExchange) {
  struct Case {
    int nation, exchange;
    const char* nationText;
    const char* exchangeText;
  };
  const Case cases[] = {
      {7, 2, "", "SZSE"},  // nation 7 keeps the text
      {2, 14, "CHN", "XPCQ"},
      {6, 1, "USA", ""},
      {1, 3, "", "SSE_"},  // the exchange's nation: none in this system
  };
  for (const Case& c : cases) {
    CWrapScriptJongCode facade;
    facade.SetGtsNatExchangeInfo(c.nation, c.exchange);
    EXPECT_EQ(facade.GetNationText(), c.nationText) << c.nation;
    EXPECT_EQ(facade.GetExchangeText(), c.exchangeText) << c.exchange;
  }
}

TEST_F(SymbolPickerTest, TheDefaultSymbolsKindAndMode) {
  struct Case {
    UINT category, style;
    char kind;
    int mode;
  };
  const Case cases[] = {
      {0x60, 127, '4', 4}, {0x20, 127, '4', 0}, {0x40, 0, '6', 0}, {0x01, 0, '1', 5}, {0x08, 0, '9', 5},
      {0x100, 0, 'S', 0},  {0x10, 0, 'L', 0},   {0x0, 0x20, 'G', 0}, {0x0, 0x2, '0', 0}, {0x21, 0, '1', 5},
  };
  for (const Case& c : cases) {
    char kind = 0;
    int mode = -1;
    CWrapScriptJongCode::DefaultKindOf(c.category, c.style, &kind, &mode);
    EXPECT_EQ(kind, c.kind) << std::hex << c.category;
    EXPECT_EQ(mode, c.mode) << std::hex << c.category;
  }
}

TEST_F(SymbolPickerTest, AnInformationSymbolIsAnnouncedAgainWhenItsAnswerComes) {
  CRecordingPicker picker;
  Make(picker, 0x1, 1);
  CScriptJongCodeSelect* window = picker.GetPicker();
  ASSERT_NE(window->GetInfoGrid(), nullptr);
  CODE_TABLE record = MadeRecord("005930", '1');
  EXPECT_EQ(window->ChangeCode(&record), 1);
  ASSERT_EQ(frame_->requests.size(), 1u);
  EXPECT_EQ(frame_->requests[0].trCode, 1223);
  EXPECT_EQ(frame_->requests[0].input, "005930" + std::string(25, ' ') + "1");
  ASSERT_EQ(picker.changes.size(), 1u);

  std::string body(111, ' ');
  body.replace(51, 14, "KSQ ELEC TRON,");
  body.replace(71, 9, "Tech,Semi");
  const std::vector<BYTE> reply = Reply(0, 1223, body);
  window->SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(reply.data()));
  ASSERT_EQ(picker.changes.size(), 2u);
  EXPECT_EQ(picker.changes[1], "005930");
  EXPECT_STREQ(window->GetInfoGrid()->QuickGetText(1, 0), "ELECTRON");
  EXPECT_STREQ(window->GetInfoGrid()->QuickGetText(0, 0), "Tech");

  const std::vector<BYTE> failed = Reply(1, 1223, "");
  window->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(failed.data()));
  EXPECT_STREQ(window->GetInfoGrid()->QuickGetText(1, 0), "");
  EXPECT_EQ(picker.changes.size(), 2u);

  CODE_TABLE other = MadeRecord("KQ101", '8');
  window->ChangeCode(&other);
  ASSERT_EQ(frame_->requests.size(), 2u);
  EXPECT_EQ(frame_->requests[1].trCode, 1222);
}

TEST_F(SymbolPickerTest, AShortInformationAnswerIsReadOnlyWithinItsBody) {
  CRecordingPicker picker;
  Make(picker, 0x1, 1);
  CScriptJongCodeSelect* window = picker.GetPicker();
  CODE_TABLE record = MadeRecord("005930", '2');
  window->ChangeCode(&record);
  // The body ends inside the first field; whatever lies beyond it is not the answer's.
  std::string body(56, ' ');
  body.replace(51, 5, "ABCDE");
  std::vector<BYTE> reply = Reply(0, 1223, body);
  reply.insert(reply.end(), {'X', 'X', 'X', 'X', 'X', 'X'});
  window->SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(reply.data()));
  EXPECT_STREQ(window->GetInfoGrid()->QuickGetText(1, 0), "ABCDE");
  CString kinds;
  kinds.LoadString(60689);
  ASSERT_FALSE(kinds.IsEmpty());
  EXPECT_STREQ(window->GetInfoGrid()->QuickGetText(0, 0), ConvertStringTable(kinds, 2));
  EXPECT_EQ(picker.changes.size(), 2u);
}

TEST_F(SymbolPickerTest, WithoutTheGridAnInformationSymbolIsAcceptedWithoutARequest) {
  CRecordingPicker picker;
  Make(picker, 0x1);
  CODE_TABLE record = MadeRecord("005930", '9');
  EXPECT_EQ(picker.GetPicker()->ChangeCode(&record), 1);
  EXPECT_TRUE(frame_->requests.empty());
  EXPECT_EQ(picker.changes.size(), 1u);
}

TEST_F(SymbolPickerTest, ThePickersPartsAndTheExchangeWindowsReport) {
  CRecordingPicker picker;
  Make(picker, 127, 0, 1, 1);
  CScriptJongCodeSelect* window = picker.GetPicker();
  auto* exchange = dynamic_cast<CScriptNatExchngeWnd*>(window->GetExchangeWnd());
  ASSERT_NE(exchange, nullptr);
  ASSERT_NE(window->GetScriptItemNameWnd(), nullptr);
  CRect client, edit, name, rcExchange;
  window->GetClientRect(&client);
  window->GetEdit()->GetWindowRect(&edit);
  window->GetItemNameWnd()->GetWindowRect(&name);
  exchange->GetWindowRect(&rcExchange);
  window->ScreenToClient(&edit);
  window->ScreenToClient(&name);
  window->ScreenToClient(&rcExchange);
  EXPECT_EQ(name.right, client.right);
  EXPECT_EQ(name.Width(), 90);
  EXPECT_EQ(rcExchange.right, (client.Width() - 91) * 50 / 100);
  EXPECT_EQ(edit.left, rcExchange.right + 3);
  EXPECT_EQ(edit.Height(), 15);

  picker.SendSetFullCode("cu2702");
  EXPECT_EQ(window->GetScriptItemNameWnd()->GetShownCode(), CCodeTableMan::GetCodeRecord("cu2702", 1));
  picker.exchanges.clear();  // the window's first selection at creation was reported too
  EXCHANGE_RECORD record{};
  std::strcpy(record.szExchangeCode, "SHFE");
  window->SendMessage(WM_EXCHANGE_COMBO_CHANGED, 0, reinterpret_cast<LPARAM>(&record));
  window->SendMessage(WM_EXCHANGE_COMBO_CHANGED, 0, 0);
  ASSERT_EQ(picker.exchanges.size(), 2u);
  EXPECT_EQ(picker.exchanges[0], "SHFE");
  EXPECT_EQ(picker.exchanges[1], "");

  platform::test::PumpMessages();
  CRect shot;
  host_.GetWindowRect(&shot);
  const std::string folder = FORMWIDGETS_SCREENSHOT_DIR;
  fs::create_directories(folder);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/symbolpicker.png", &shot));
}

TEST_F(SymbolPickerTest, ThePickerGoneWithItsParentIsForgotten) {
  CRecordingPicker picker;
  Make(picker, 127);
  ASSERT_NE(picker.GetScriptWnd(), nullptr);
  host_.DestroyWindow();
  EXPECT_EQ(picker.GetPicker(), nullptr);
  EXPECT_EQ(picker.GetScriptWnd(), nullptr);
  picker.SendSetFullCode("cu2702");
  EXPECT_EQ(picker.RecvGetFullCode(), "");
}

}  // namespace
