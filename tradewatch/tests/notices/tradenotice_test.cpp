// Trade results as notices: kinds, texts and colours, and where the order settings send
// them (list, pop-up, button, sound) with the sound asked of the platform and the button's
// request counted at a test main frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"
#include "platform/mmsystem.h"
#include "symboltable/symboltable.h"
#include "tradewatch/notices.h"

namespace tradenotice_cases {

namespace fs = std::filesystem;
using namespace tradenotices;

// Head and record travel as two pointers through the notice calls; keeping them in one value lets
// a case change either before passing both.
struct Result {
  TRADE_NOTIFY_HEADER head;
  RCV_CONTRACT record;
};

// An answer (2098) or a fill (2099) of transaction tr with direction, offset and state.
Result Contract(int notice, int tr, char direction, char offset, const char* state, CODE_TABLE* code) {
  Result r;
  // The texts below are copied without their terminators, so the zeros set here are what ends
  // them.
  std::memset(&r, 0, sizeof r);
  r.head.nNoticeKind = notice;
  r.head.nTrCode = tr;
  // A full record length marks the data as a record. Refusals that carry plain text give the
  // length of the text instead.
  r.head.nDataLen = orders::kContractSize;
  std::memcpy(r.record.szInvestorID, "8001234", 7);
  std::memcpy(r.record.szInstrumentID, "rb2705", 6);
  std::memcpy(r.record.szOrderSysID, "   000123", 9);
  // Order and trade values differ on purpose: 1200 against 3 and 3512.5 against 3510.0 show which
  // pair a notice took.
  r.record.nOrderVolume = 1200;
  r.record.nTradedVolume = 3;
  r.record.dOrderPrice = 3512.5;
  r.record.dTradePrice = 3510.0;
  r.record.cDirection = direction;
  r.record.cOffsetFlag = offset;
  std::memcpy(r.record.szAnswerCode, state, 2);
  std::memcpy(r.record.szStatusMsg, "  all done  ", 12);
  r.record.pCodeTable = code;
  return r;
}

class NoticeApp : public CWinApp {
 public:
  NoticeApp() : CWinApp("TradeNoticeTest") {}
};

// Runs its body once per process, through the static's initialiser, and makes an application only
// if none exists yet, since MFC allows a single CWinApp and another test file may have made it
// first.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new NoticeApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    return true;
  }();
  (void)done;
}

// Stands in for the terminal's main frame: it answers the two messages the notices send there and
// keeps what was asked, so a case can check the requests and their order.
class CNoticeMain : public CWnd {
 public:
  CNoticeMain() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  // The window goes while this class's handlers still exist. The handle is tested first because
  // the window may have been destroyed already.
  ~CNoticeMain() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }
  std::vector<int> blinked;  // kinds of the notices of request code 5
  std::vector<std::string> accountsAsked;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      // The request and the item behind it belong to the sender and are read only during the
      // message, so just the kind is kept.
      const auto* q = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      if (q->nRequestCode == kRequestNoticeButton)
        blinked.push_back(static_cast<const TRADE_NOTIFY_ITEM*>(q->pData)->nNoticeKind);
      return 1;
    }
    // Here lParam is the account asked about and wParam the sender's buffer, into which the name
    // is written.
    if (message == WM_TIV_GET_ACCOUNT_NAME) {
      accountsAsked.emplace_back(reinterpret_cast<const char*>(lParam));
      std::strcpy(reinterpret_cast<char*>(wParam), "张三");
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TradeNotices : public ::testing::Test {
 protected:
  // The order matters: the old folder is noted before the temporary one becomes current, since the
  // settings and sounds are found by relative paths, and the main window exists before the
  // application points to it.
  void SetUp() override {
    EnsureApp();
    home_ = fs::current_path().string();
    char pattern[] = "/tmp/tradenoticesXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    temp_ = pattern;
    fs::current_path(temp_);
    fs::create_directories(temp_ + "/SysFiles/user");
    fs::create_directories(temp_ + "/data/Sound");
    // The sample is the second letter of the file name: c for accept.wav, e for both mesu.wav and
    // medo.wav. What was played thus tells an accept from a fill; which of the two fill sounds is
    // chosen is checked by path in SettingsRouteEachClass.
    for (const char* name : {"accept.wav", "mesu.wav", "medo.wav"}) WriteWave(temp_ + "/data/Sound/" + name, name[1]);
    // Takes the place of the real sound output: each wave's samples are kept and reported as
    // played.
    platform::SetSoundOutput({[this](const platform::WaveSound& w, bool) {
                                played_.push_back(w.samples);
                                return true;
                              },
                              [] {}, [] { return false; }});
    main_ = std::make_unique<CNoticeMain>();
    AfxGetApp()->m_pMainWnd = main_.get();
    std::memset(&code_, 0, sizeof code_);
    // Padded with blanks to 20 bytes, as a fixed-width field. The number of decimals below is a
    // character, '1', not the value 1.
    std::memcpy(code_.szName, "螺纹钢2705          ", 20);
    code_.cTickDecimals = '1';
  }
  // Pop-ups and the list window go while the main frame still stands. The pointer to the frame is
  // cleared before the frame is destroyed, because MFC posts a quit when a thread's main window
  // goes. The sound output is reset since its callback holds this fixture, and the temporary
  // folder is left before it is removed.
  void TearDown() override {
    // The notices' windows go as the main frame closes them when it goes.
    CTivPopupControl::DelAllPopupControl();
    if (CTradeNotifyListViewWnd::s_pWnd != nullptr) CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    platform::SetSoundOutput({});
    fs::current_path(home_);
    fs::remove_all(temp_);
  }
  // A one-sample wave whose sample names the file.
  static void WriteWave(const std::string& path, char sample) {
    // The explicit lengths, 20 here and 8 below, keep the zero bytes inside the literals; without
    // them each string would end at its first zero.
    std::string fmt = std::string("fmt ") + std::string("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 20);
    std::string data = std::string("data\x01\0\0\0", 8) + sample;
    std::string body = "WAVE" + fmt + data;
    // The size counts what follows it: 4 for WAVE, 24 for the format chunk and 9 for the data
    // chunk make 37.
    uint32_t n = static_cast<uint32_t>(body.size());
    std::ofstream(path, std::ios::binary) << "RIFF" << std::string(reinterpret_cast<const char*>(&n), 4) << body;
  }
  // Writes through the same relative path the notices read, so it works only after SetUp has
  // changed the folder. A failed assertion leaves this helper but not the calling case.
  static void Set(const char* key, const char* value) {
    ASSERT_TRUE(::WritePrivateProfileString("Order Info", key, value, ".\\SysFiles\\user\\OrderSet.ini"));
  }

  std::string home_, temp_;
  std::vector<std::string> played_;
  std::unique_ptr<CNoticeMain> main_;
  CODE_TABLE code_;
};

TEST_F(TradeNotices, ResultsGetTheirKindTextAndColour) {
  // The transaction picks the family, then the state, then direction and offset pick the kind. For
  // 53000 in state 01, direction '0' with offset '0' gives 100, while '1' with '3' gives 104.
  // State 13 gives 103 and 14 gives 200 in the rows here. Offsets '1', '3' and '4' appear as
  // closing ones, '2' as no kind. Colours are COLORREFs with red in the low byte, so 0x0000FF is
  // red and 0xFF0000 blue.
  struct Case {
    const char* name;
    int notice, tr;
    char direction, offset;
    const char* state;
    int kind;
    const char* text;
    COLORREF colour;
  } cases[] = {
      {"buy accepted", 2098, 53000, '0', '0', "01", 100, "买入接收", 0x0000FF},
      {"sell accepted", 2098, 53000, '1', '0', "01", 101, "卖出接收", 0xFF0000},
      {"cancel confirmed", 2098, 53000, '0', '0', "13", 103, "取消确认", 0x62C26D},
      {"sell to close accepted", 2098, 53000, '1', '3', "01", 104, "卖出平仓接收", 0xFF0000},
      {"buy to close accepted", 2098, 53000, '0', '1', "01", 105, "买入平仓接受", 0x0000FF},
      {"refused by the exchange", 2098, 53000, '0', '0', "14", 200, "接收错误", 0},
      {"offset 2 is no kind", 2098, 53000, '0', '2', "01", 0, "", 0},
      {"order action answer", 2098, 53001, '0', '0', "03", 202, "取消错误", 0},
      {"exercise accepted", 2098, 53100, '0', '0', "11", 106, "行权接收", 0xFAB624},
      {"exercise cancelled", 2098, 53100, '0', '0', "13", 107, "行权取消确认", 0x62C26D},
      {"exercise refused", 2098, 53100, '0', '0', "14", 203, "行权错误", 0},
      {"exercise other state", 2098, 53100, '0', '0', "21", 0, "", 0},
      {"unknown transaction", 2098, 52001, '0', '0', "01", 0, "", 0},
      {"buy fill", 2099, 53002, '0', '0', "01", 300, "买入成交", 0x0000FF},
      {"sell fill", 2099, 53002, '1', '0', "01", 301, "卖出成交", 0xFF0000},
      {"sell-to-close fill", 2099, 53002, '1', '1', "01", 304, "卖出平仓成交", 0xFF0000},
      {"buy-to-close fill", 2099, 53002, '0', '4', "01", 305, "买入平仓成交", 0x0000FF},
      {"fill of no direction", 2099, 53002, '2', '0', "01", 0, "", 0},
  };
  for (const Case& c : cases) {
    Result r = Contract(c.notice, c.tr, c.direction, c.offset, c.state, &code_);
    TRADE_NOTIFY_ITEM item;
    // The answer is 1 even when no kind fits. A caller has to look at nNoticeKind, which is then
    // 0, with an empty text and colour 0.
    EXPECT_EQ(1, CTradeNotifyListViewWnd::ConvTradeRcvData(&r.head, &r.record, &item)) << c.name;
    EXPECT_EQ(c.kind, item.nNoticeKind) << c.name;
    EXPECT_STREQ(c.text, item.strKindText) << c.name;
    EXPECT_EQ(c.colour, item.clrKind) << c.name;
  }
}

TEST_F(TradeNotices, FieldsOfAnswersAndFills) {
  Result fill = Contract(2099, 53002, '0', '0', "01", &code_);
  TRADE_NOTIFY_ITEM item;
  CTradeNotifyListViewWnd::ConvTradeRcvData(&fill.head, &fill.record, &item);
  // The order number keeps its leading blanks, unlike the message, which is trimmed at both ends.
  EXPECT_STREQ("   000123", item.strOrderNo);
  EXPECT_EQ(0, std::strncmp("螺纹钢2705", item.szSymbolName, 10));
  EXPECT_STREQ("3", item.strQty);          // the fill quantity
  // The decimals come from the symbol record: '1' turns 3510.0 into 3,510.0, with the thousands
  // grouped.
  EXPECT_STREQ("3,510.0", item.strPrice);  // the fill price with the symbol's decimals
  EXPECT_STREQ("8001234", item.strAccount);
  EXPECT_STREQ("张三", item.strAccountName);
  // The name was asked for exactly once. This has to be checked before the next conversion, which
  // asks again.
  EXPECT_EQ(std::vector<std::string>{"8001234"}, main_->accountsAsked);

  Result answer = Contract(2098, 53000, '1', '0', "01", &code_);
  TRADE_NOTIFY_ITEM accepted;
  CTradeNotifyListViewWnd::ConvTradeRcvData(&answer.head, &answer.record, &accepted);
  // An answer takes the order's volume and price, so 1200 becomes 1,200 and 3512.5 becomes
  // 3,512.5; the traded 3 and 3510.0 in the same record are left alone.
  EXPECT_STREQ("1,200", accepted.strQty);  // the order quantity and price
  EXPECT_STREQ("3,512.5", accepted.strPrice);
  EXPECT_STREQ("all done", accepted.strMessage);

  // Without a symbol record: no decimals; a fill names the symbol by its code, an answer not.
  Result bare = Contract(2099, 53002, '0', '0', "01", nullptr);
  TRADE_NOTIFY_ITEM unknown;
  CTradeNotifyListViewWnd::ConvTradeRcvData(&bare.head, &bare.record, &unknown);
  EXPECT_STREQ("3,510", unknown.strPrice);
  EXPECT_STREQ("rb2705", unknown.szSymbolName);
  // The same record is turned into an answer by its head alone, so the empty name below comes from
  // the kind of notice and not from other data.
  bare.head.nNoticeKind = 2098;
  bare.head.nTrCode = 53000;
  TRADE_NOTIFY_ITEM unnamed;
  CTradeNotifyListViewWnd::ConvTradeRcvData(&bare.head, &bare.record, &unnamed);
  EXPECT_STREQ("", unnamed.szSymbolName);
}

TEST_F(TradeNotices, RefusalsCarryTheirText) {
  // With a result other than 0 and a short length, the data is plain text and the transaction
  // alone picks the kind. An unknown transaction gives kind 0 but still keeps its text, and
  // negative results count as refusals like positive ones.
  struct Case {
    int tr;
    int result;
    std::string data;
    int kind;
  } cases[] = {
      {53000, 22, "资金不足  ", 200},
      {53001, 22, " 撤单失败", 202},
      {53100, 22, "不支持行权", 203},
      {53101, 22, "", 204},
      {52001, 22, "whatever", 0},
      // The exchange API's flow control refused the order before it was sent.
      {53000, -2, "<demo01> [-0002]Request not sent: too many requests wait for answers", 200},
      {53000, -3, "<demo01> [-0003]Request not sent: too many requests a second", 200},
  };
  for (const Case& c : cases) {
    TRADE_NOTIFY_HEADER head{};
    head.nNoticeKind = 2098;
    head.nTrCode = c.tr;
    // 22 and the negative codes lead to the same kinds; the value itself does not appear in the
    // notice.
    head.nResult = c.result;
    head.nDataLen = static_cast<int>(c.data.size());
    TRADE_NOTIFY_ITEM item;
    CTradeNotifyListViewWnd::ConvTradeRcvData(&head, const_cast<char*>(c.data.data()), &item);
    EXPECT_EQ(c.kind, item.nNoticeKind) << c.tr;
    CString trimmed(c.data.c_str());
    trimmed.Trim();
    EXPECT_STREQ(trimmed, item.strMessage) << c.tr;
    // Plain text names no account, so the field stays empty.
    EXPECT_STREQ("", item.strAccount) << c.tr;
  }
  // A refused new order whose data is a whole record tells a modify or a cancel by its state.
  for (auto [state, kind] : {std::pair{"12", 201}, std::pair{"13", 202}, std::pair{"01", 200}}) {
    Result r = Contract(2098, 53000, '0', '0', state, nullptr);
    // The length is still that of a whole record, so its state can be read: 12 gives 201, 13 gives
    // 202, and 01 falls back to 200.
    r.head.nResult = 1;
    TRADE_NOTIFY_ITEM item;
    CTradeNotifyListViewWnd::ConvTradeRcvData(&r.head, &r.record, &item);
    EXPECT_EQ(kind, item.nNoticeKind) << state;
  }
}

// The fill classes follow the number and not the direction of the trade: 304, a sell to close, is
// in the buy class and 305, a buy to close, in the sell class. ReadNoticeRoute chooses the sound
// by class, which is why those two play the other side's sound.
TEST(NoticeClasses, FillClassesAsListed) {
  EXPECT_EQ(kClassAccept, ClassOf(100));
  EXPECT_EQ(kClassAccept, ClassOf(204));
  EXPECT_EQ(kClassBuyFill, ClassOf(300));
  EXPECT_EQ(kClassBuyFill, ClassOf(304));
  EXPECT_EQ(kClassSellFill, ClassOf(301));
  EXPECT_EQ(kClassSellFill, ClassOf(305));
  // The numbers just outside each range, and 302 and 303 within the fills, belong to no class.
  for (int kind : {0, 99, 108, 199, 205, 302, 303, 306}) EXPECT_EQ(kClassNone, ClassOf(kind)) << kind;
}

TEST_F(TradeNotices, SettingsRouteEachClass) {
  // A missing key means on, for both classes, with the default sound. In a NoticeKind key, 1 lets
  // accepts through and 2 fills. Each class has its own sound keys, so turning MesuSound off
  // silences 300, and the path of MedoSound applies to 301.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    int kind;
    bool list, popup, blink;
    const char* sound;
  } cases[] = {
      {"fill with the defaults", {}, 300, true, true, true, ".\\data\\Sound\\mesu.wav"},
      {"sell-to-close plays the buy sound", {}, 304, true, true, true, ".\\data\\Sound\\mesu.wav"},
      {"buy-to-close plays the sell sound", {}, 305, true, true, true, ".\\data\\Sound\\medo.wav"},
      {"accept with the defaults", {}, 202, true, true, true, ".\\data\\Sound\\accept.wav"},
      {"no kind goes nowhere", {}, 0, false, false, false, ""},
      {"list of accepts only: fill", {{"ViewWndNoticeKind", "1"}}, 301, false, true, true, ".\\data\\Sound\\medo.wav"},
      {"list of accepts only: accept", {{"ViewWndNoticeKind", "1"}}, 100, true, true, true, ".\\data\\Sound\\accept.wav"},
      {"pop-ups of fills only: fill", {{"MessengerNoticeKind", "2"}}, 300, true, true, true, ".\\data\\Sound\\mesu.wav"},
      {"pop-ups of fills only: accept", {{"MessengerNoticeKind", "2"}}, 101, true, false, true, ".\\data\\Sound\\accept.wav"},
      {"everything off", {{"OrderNoticeViewWnd", "0"}, {"OrderNoticeMesseger", "0"}, {"OrderNoticeBtnBlink", "0"}, {"MesuSound On", "0"}},
       300, false, false, false, ""},
      {"own sound path", {{"MedoSound Path", "x.wav"}}, 301, true, true, true, "x.wav"},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    // Every case starts from the defaults. The error code is there because the first case has no
    // file to remove.
    fs::remove(temp_ + "/SysFiles/user/OrderSet.ini", ec);
    for (const auto& [key, value] : c.settings) Set(key, value);
    const NoticeRoute route = ReadNoticeRoute(c.kind);
    EXPECT_EQ(c.list, route.bList) << c.name;
    EXPECT_EQ(c.popup, route.bPopup) << c.name;
    EXPECT_EQ(c.blink, route.bBlink) << c.name;
    EXPECT_STREQ(c.sound, route.strSound) << c.name;
  }
}

// Settings are kept between notices only while the file stays as it was: a change shows
// in the next notice, whether just written, written in the same size or given an old time.
TEST_F(TradeNotices, AChangedSettingsFileIsSeenByTheNextNotice) {
  const std::string path = temp_ + "/SysFiles/user/OrderSet.ini";
  // Moves the file's time back by whole hours, so that it looks long unchanged right after being
  // written.
  const auto age = [&](int hours) { fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours)); };
  Set("ViewWndNoticeKind", "1");
  age(5);
  // With 1 in force both kinds of fill are kept out of the list while an accept still enters. The
  // later reads of the three find the file as the first one did.
  EXPECT_FALSE(ReadNoticeRoute(300).bList);
  EXPECT_FALSE(ReadNoticeRoute(301).bList);
  EXPECT_TRUE(ReadNoticeRoute(100).bList);
  // One digit replaces another, so the size cannot give the change away; only the time can.
  Set("ViewWndNoticeKind", "2");  // same size, written now
  EXPECT_TRUE(ReadNoticeRoute(300).bList);
  EXPECT_FALSE(ReadNoticeRoute(100).bList);
  // Here the time changes and the content does not, so the answer must stay the same.
  age(4);
  EXPECT_TRUE(ReadNoticeRoute(300).bList);
  Set("ViewWndNoticeKind", "1");
  // The hardest case: equal size and a time well in the past, differing only from the four-hour
  // time seen before. A check for recent writes alone would miss it.
  age(3);  // same size, another old time
  EXPECT_FALSE(ReadNoticeRoute(300).bList);
  Set("MesuSound Path", "y.wav");
  age(2);
  EXPECT_STREQ("y.wav", ReadNoticeRoute(300).strSound);
  std::error_code ec;
  // Without the file the kept settings no longer count: the list is on again and the sound path
  // returns to its default.
  fs::remove(path, ec);
  EXPECT_TRUE(ReadNoticeRoute(300).bList);
  EXPECT_STREQ(".\\data\\Sound\\mesu.wav", ReadNoticeRoute(300).strSound);
  Set("OrderNoticeViewWnd", "0");
  EXPECT_FALSE(ReadNoticeRoute(100).bList);
  // No file in a folder unchanged for long: the file made there is seen at once.
  fs::remove(path, ec);
  // Ageing the folder makes the missing file look like a settled state. It is read twice, so the
  // second answer may rest on what the first one found, and the file made afterwards must still be
  // noticed.
  fs::last_write_time(temp_ + "/SysFiles/user", fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_TRUE(ReadNoticeRoute(100).bList);
  EXPECT_TRUE(ReadNoticeRoute(100).bList);
  Set("OrderNoticeViewWnd", "0");
  EXPECT_FALSE(ReadNoticeRoute(100).bList);
}

TEST_F(TradeNotices, ANoticeSoundsAndBlinks) {
  // The whole path in one call: the result is converted, its kind routed by the settings, its
  // sound played and the button requested from the main frame. No settings file exists here, so
  // the defaults apply.
  Result fill = Contract(2099, 53002, '0', '0', "01", &code_);
  EXPECT_EQ(1, CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&fill.head, &fill.record));
  EXPECT_EQ(std::vector<std::string>{"e"}, played_);  // mesu.wav
  EXPECT_EQ(std::vector<int>{300}, main_->blinked);

  Result sellClose = Contract(2099, 53002, '1', '1', "01", &code_);
  CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&sellClose.head, &sellClose.record);
  // A sell-to-close fill is in the buy class and plays mesu.wav again.
  EXPECT_EQ("e", played_.back());

  // A refused order action still asks for the button: the terminal leaves it unblinked for
  // 200 to 204.
  TRADE_NOTIFY_HEADER head{};
  head.nNoticeKind = 2098;
  head.nTrCode = 53001;
  head.nResult = 1;
  // The length leaves out the terminator of the text: 6 for refuse.
  head.nDataLen = 6;
  char text[] = "refuse";
  CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&head, text);
  EXPECT_EQ("c", played_.back());  // accept.wav
  EXPECT_EQ((std::vector<int>{300, 304, 202}), main_->blinked);

  // Byte 158 '2': nothing sounds or blinks; a head without data does nothing.
  Result none = Contract(2098, 53000, '0', '2', "01", &code_);
  const size_t sounds = played_.size();
  // Offset '2' gives kind 0, whose route has everything off. The counts taken before are compared
  // after all three calls, so none of them may sound or blink.
  CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&none.head, &none.record);
  EXPECT_EQ(1, CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&none.head, nullptr));
  EXPECT_EQ(1, CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(nullptr, nullptr));
  EXPECT_EQ(sounds, played_.size());
  EXPECT_EQ(3u, main_->blinked.size());

  // A missing sound file plays nothing and reports nothing.
  Set("AcceptSound Path", ".\\data\\Sound\\gone.wav");
  // The path set above names a file that does not exist. The notice still answers 1, and the
  // number of sounds is the one counted earlier.
  Result buy = Contract(2098, 53000, '0', '0', "01", &code_);
  EXPECT_EQ(1, CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&buy.head, &buy.record));
  EXPECT_EQ(sounds, played_.size());
}

}  // namespace tradenotice_cases
