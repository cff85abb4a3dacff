// The strategy form on the strategy-analysis screen: the at-the-money price request and
// reply, templates turned into legs (at-the-money search, offsets, next months, derived
// quantities, puts from calls), Apply and Add, its messages, settings, archive and layout.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/quoterecords.h"
#include "codetables.h"
#include "odtest.h"
#include "optdesk/strategytemplates.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"

namespace strategyformtest {

namespace fs = std::filesystem;
using odtest::OptdeskTest;

// Builds one copper contract with the same limits, margins and tick each time, so contracts differ
// only in code, kind, month, multiplier, series and strike. For a future the series and strike
// arguments are ignored.
instruments::Instrument Contract(const std::string& code, instruments::Kind kind, int month, int multiplier,
                                 const std::string& series = "", double strike = 0) {
  instruments::Instrument in;
  in.exchange = "SHFE";
  in.code = code;
  in.name = code;
  in.kind = kind;
  in.product = kind == instruments::Kind::Future ? "cu" : "cu_o";
  in.productName = in.product;
  in.month = month;
  in.multiplier = multiplier;
  in.tick = 10;
  in.openDate = 20260101;
  // Month 2702 gives 20000000 + 270200 + 15 = 20270215, a date in the contract's own month.
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = kind == instruments::Kind::Future ? in.expireDate : 0;
  in.preSettle = 70000;
  in.upperLimit = 77000;
  in.lowerLimit = 63000;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = "SHFE.csv";
  if (kind != instruments::Kind::Future) {
    // An option's underlying is the future of its own month, while its series is whatever the
    // caller passes. The two can differ, and the next-month tests depend on that.
    in.underlying = "cu" + std::to_string(month);
    in.series = series;
    in.strike = strike;
  }
  return in;
}

// The variations a test can ask of the chain; the defaults give the full one.
struct SetShape {
  int optionMultiplier = 100;
  bool secondMonth = true;   // options of 2703 in the same chain
  bool put72000 = true;
};

// The default shape gives 18 contracts: two futures, a call and a put at five strikes for 2702,
// and a call and a put at three strikes for 2703. Both futures are present whatever the shape.
instruments::InstrumentSet Chain(const SetShape& shape) {
  using instruments::Kind;
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}};
  auto& v = set.instruments;
  v.push_back(Contract("cu2702", Kind::Future, 2702, 300));
  v.push_back(Contract("cu2703", Kind::Future, 2703, 300));
  for (int strike = 68000; strike <= 72000; strike += 1000) {
    v.push_back(Contract("cu2702C" + std::to_string(strike), Kind::Call, 2702, shape.optionMultiplier, "cu2702", strike));
    // With put72000 off, 72000 is still a strike of the chain through its call.
    if (strike != 72000 || shape.put72000)
      v.push_back(Contract("cu2702P" + std::to_string(strike), Kind::Put, 2702, shape.optionMultiplier, "cu2702", strike));
  }
  if (shape.secondMonth)
    for (int strike = 69000; strike <= 71000; strike += 1000) {
      // The series stays cu2702 although Contract sets the underlying to cu2703; this places the
      // later options in the chain of the chosen contract.
      v.push_back(Contract("cu2703C" + std::to_string(strike), Kind::Call, 2703, shape.optionMultiplier, "cu2702", strike));
      v.push_back(Contract("cu2703P" + std::to_string(strike), Kind::Put, 2703, shape.optionMultiplier, "cu2702", strike));
    }
  return set;
}

// The form that notes what it hands over: the leg grid keeps only the legs of its own
// underlying.
class CRecordingForm : public CStrategyFormWnd {
 public:
  std::string handed;

 protected:
  // Notes the codes before passing the basket on, so the text holds the resolved legs even where
  // the grid then refuses some of them.
  void HandOver(CPtrArray& basket, int bAppend) override {
    // The text covers the last hand-over alone; it does not build up over several Applies.
    handed.clear();
    for (INT_PTR i = 0; i < basket.GetSize(); ++i) {
      const auto* leg = static_cast<OPT_JONGINFO*>(basket[i]);
      handed += std::string(leg->pCode != nullptr ? leg->pCode->szCode : "none") + ";";
    }
    CStrategyFormWnd::HandOver(basket, bAppend);
  }
};

class StrategyFormTest : public OptdeskTest {
 protected:
  // The code tables are loaded and the request handler is in place before the screen exists, so a
  // price request sent while it is built, or by the closing Choose, is already answered and noted.
  // A failed ASSERT in here leaves Open alone, not the test that called it.
  void Open(const SetShape& shape = SetShape()) {
    instruments::WriteCodeTables(Chain(shape), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      // Other requests, and those of other windows, are answered but not noted. Once a recording
      // form is in use, form() names that one, so the screen's own form no longer counts.
      if (r->hdr.nTrCode == 1110 && reinterpret_cast<HWND>(wParam) == form()->GetSafeHwnd()) {
        const auto* body = static_cast<const TR1110_INPUT*>(r->pInData);
        // The lengths are given explicitly because the fields contain NUL bytes, at which a plain
        // string conversion would stop.
        priceRequests_.push_back(std::string(body->szCount, 5) + std::string(body->pRows, 40));
      }
      return 1;
    });
    screen_ = new COptStgAnalysisScreen;  // deletes itself with its window
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 1000, 640)));
    screen_->ShowWindow(SW_SHOW);
    screen_->m_nWidth = 1000;
    screen_->m_nHeight = 640;
    screen_->OnInitialScreenBase(1);
    ASSERT_NE(form()->GetSafeHwnd(), nullptr);
    Choose();
  }
  // The recording form was created on the screen's analysis window, so it goes first, and the
  // fixture deletes it. A test that destroys the screen itself must set screen_ to null: the
  // object is gone with its window, and the check here would read it.
  void TearDown() override {
    if (recording_ != nullptr) {
      recording_->DestroyWindow();
      delete recording_;
    }
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  // The helpers reach the form through this, so after UseRecordingForm the same calls act on the
  // recording form.
  CStrategyFormWnd* form() const { return recording_ != nullptr ? recording_ : screen_->GetLeftWnd(); }
  // A recording form beside the screen's, on the same analysis window, in its place.
  void UseRecordingForm() {
    recording_ = new CRecordingForm;
    ASSERT_TRUE(recording_->Create(&Host(), 1001, main()));
    // The size is that of the screen's own form. The new form has no contract chosen yet, which is
    // why Choose runs again below.
    recording_->MoveWindow(0, 0, 366, 640);
    recording_->CreateOptSelWnd(nullptr);
    Choose();
  }
  COptionMainWnd* main() const { return screen_->GetMainWnd(); }

  // Choosing drops a price that has already come, even when the contract is the same as before.
  void Choose() { form()->SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"); }
  // Sends the form a price reply and returns its answer. The row is 358 characters with the
  // exchange at 0, the code at 9 and the price as text at 40; with the 5 digits of the count the
  // body is 363 bytes. A given length changes only the length that is claimed, not the bytes sent,
  // and a result other than 0 makes it an error reply.
  LRESULT PriceReply(const char* code, double price, long length = -1, int result = 0) {
    std::string row(358, ' ');
    row.replace(0, 4, "SHFE");
    row.replace(9, std::strlen(code), code);
    const std::string text = std::to_string(price);
    row.replace(40, text.size(), text);
    std::string body = "00001" + row;
    std::string buffer(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(buffer.data());
    head->nResult = result;
    head->nTrCode = 1110;
    std::strcpy(head->szMessage, "price refused");
    // Appending may move the buffer, so head must not be used after this line; the call below asks
    // for the address anew.
    buffer += body;
    // SendMessage returns only after the form has handled the reply, so the local buffer lives
    // long enough.
    return form()->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(length < 0 ? body.size() : length),
                               reinterpret_cast<LPARAM>(buffer.data()));
  }
  // Binary mode keeps the line ends as given. The stream is a temporary, closed at the end of the
  // statement, so the file is complete before anything reads it.
  void WriteFile(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(File(relative)).parent_path());
    std::ofstream(File(relative), std::ios::binary) << text;
  }
  // A user strategy file, then the user page reloaded, shown and the strategy selected.
  void UseUser(const char* name, const std::string& legs) {
    // A leg line holds, in order: option 0 or future 1, near month 0 or next month 1, call 0 or
    // put 1, the offset in strikes from the money, buy 0 or sell 1, and the quantity.
    // Jongmok|0|0|1|0|1|2| is thus two near-month puts at the money, sold.
    WriteFile(std::string("Data/PositionGroup/Strategy/User/") + name + ".sty", std::string("Name|") + name + "|\r\n" + legs);
    form()->GetTabCtrl().SetActivePage(1);
    CStrategyUserPage& page = form()->GetUserPage();
    // The file must be written by now: the list is filled from the folder here, and the selection
    // below looks the name up in it.
    page.LoadUserStrategies();
    page.GetList().SetCurSel(page.GetList().FindStringExact(-1, name));
  }
  // A basic template of kind 1, shown on the basic page.
  void UseBasic(const char* title, const std::string& lines) {
    WriteFile(std::string("data/PositionGroup/Strategy/") + title + ".sty", std::string("Name|") + title + "|\r\n" + lines);
    form()->GetTabCtrl().SetActivePage(0);
    form()->GetBasicPage().SelectRadio(CStrategyBasicPage::kKindFirst + 1);
  }
  // The legs in the grid as text, such as "cu2702P71000 sell 2;", in grid order. An empty grid
  // gives an empty string.
  std::string Legs() {
    std::string out;
    CPtrArray& legs = main()->GetLegList();
    for (INT_PTR i = 0; i < legs.GetSize(); ++i) {
      const auto* leg = static_cast<OPT_JONGINFO*>(legs[i]);
      out += std::string(leg->pCode != nullptr ? leg->pCode->szCode : "none") + (leg->bSide ? " sell " : " buy ") +
             std::to_string(leg->nQty) + ";";
    }
    return out;
  }
  // Hands out the string ids of the boxes shown since the last call and clears them, so each check
  // sees only the messages of its own step. A box with literal text has to be read from
  // Frame().boxes instead.
  std::vector<UINT> Boxes() {
    std::vector<UINT> ids;
    for (const auto& box : Frame().boxes) ids.push_back(box.stringId);
    Frame().boxes.clear();
    return ids;
  }

  COptStgAnalysisScreen* screen_ = nullptr;
  // Null unless UseRecordingForm was called; owned by the fixture.
  CRecordingForm* recording_ = nullptr;
  std::vector<std::string> priceRequests_;
};

TEST_F(StrategyFormTest, ThePriceOfTheChosenUnderlyingIsAskedAndOnlyItsOwnReplyCounts) {
  Open();
  ASSERT_FALSE(priceRequests_.empty());
  // The expected row is 40 bytes of NUL with the exchange at 0 and the code at 9, the same places
  // as in the reply.
  std::string item(40, '\0');
  std::memcpy(item.data(), "SHFE", 4);
  std::memcpy(item.data() + 9, "cu2702", 6);
  // The count is four digits and a NUL. The length 5 is needed, as the literal alone would end
  // before the NUL.
  EXPECT_EQ(priceRequests_.back(), std::string("0001\0", 5) + item);
  EXPECT_EQ(form()->IsPriceArrived(), 0);
  // Apply before the price has come shows 15656 and adds nothing.
  UseUser("Straddle", "Jongmok|0|0|0|0|0|1|\r\nJongmok|0|0|1|0|0|1|\r\n");
  form()->OnAcceptOk();
  EXPECT_EQ(Boxes(), std::vector<UINT>{15656});
  EXPECT_EQ(Legs(), "");
  // Another code's reply, an error reply and a body too short for its record change nothing.
  EXPECT_EQ(PriceReply("cu2703", 70400), 1);
  // Claims 105 bytes where the count and one record take 363. The reply is answered with 1 like a
  // good one, but its price is not taken.
  EXPECT_EQ(PriceReply("cu2702", 70400, 5 + 100), 1);
  // An error reply is the one case here that is answered with 0.
  EXPECT_EQ(PriceReply("cu2702", 70400, -1, 1), 0);
  EXPECT_EQ(form()->IsPriceArrived(), 0);
  EXPECT_EQ(PriceReply("cu2702", 70400), 1);
  EXPECT_EQ(form()->IsPriceArrived(), 1);
  EXPECT_DOUBLE_EQ(form()->GetAtmBasePrice(), 70400);
  // A new choice starts again without the price.
  Choose();
  EXPECT_EQ(form()->IsPriceArrived(), 0);
}

TEST_F(StrategyFormTest, TemplatesOfTooManyLegsAndDamagedOnesAreRefusedNamingTheirFile) {
  Open();
  PriceReply("cu2702", 70000);
  UseUser("Straddle", "Jongmok|0|0|0|0|0|1|\r\nJongmok|0|0|1|0|0|1|\r\n");
  form()->OnAcceptOk();
  const std::string straddle = "cu2702C70000 buy 1;cu2702P70000 buy 1;";
  ASSERT_EQ(Legs(), straddle);
  // Both counts lie far above the limit of 100 legs; the larger one also shows that a very long
  // file is refused in the same way.
  for (int count : {1000, 100000}) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "Jongmok|0|0|0|0|0|1|\r\n";
    const std::string name = "Many" + std::to_string(count);
    UseUser(name.c_str(), lines);
    form()->OnAcceptAdd();
    // An ASSERT, since the next line reads the first box and must not run on an empty list.
    ASSERT_EQ(Frame().boxes.size(), 1u) << count;
    EXPECT_EQ(Frame().boxes[0].text, "策略文件" + name + ".sty的品种超过100个，无法读取。");
    Frame().boxes.clear();
    EXPECT_EQ(Legs(), straddle) << "nothing added";
  }
  // A delivered template of other bytes: listed under its name, its picture blank, the
  // refusal in its explanation and on applying it.
  WriteFile("data/PositionGroup/Strategy/100Broken.sty", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // The file has to be in place before this, as choosing the group reads the templates.
  form()->GetTabCtrl().SetActivePage(0);
  CStrategyBasicPage& basic = form()->GetBasicPage();
  basic.SelectRadio(CStrategyBasicPage::kKindFirst + 1);
  CListCtrl& list = basic.GetList();
  ASSERT_EQ(list.GetItemCount(), 1);
  // The digits in front of the file name are not part of the listed name, while the messages below
  // give the full file name.
  EXPECT_STREQ(list.GetItemText(0, 0), "Broken");
  CString explanation;
  basic.GetDlgItemText(CStrategyBasicPage::kView, explanation);
  EXPECT_STREQ(explanation, "策略文件100Broken.sty已损坏，无法读取。");
  // Applying the damaged template gives the text already shown as its explanation, and the legs of
  // the earlier Apply stay.
  form()->OnAcceptOk();
  ASSERT_EQ(Frame().boxes.size(), 1u);
  EXPECT_EQ(Frame().boxes[0].text, "策略文件100Broken.sty已损坏，无法读取。");
  Frame().boxes.clear();
  EXPECT_EQ(Legs(), straddle);
  Shot(form(), "strategy-form-damaged-template");
}

TEST_F(StrategyFormTest, ApplyReplacesAddAppendsAtTheStrikeNearestThePrice) {
  Open();
  UseUser("Straddle", "Jongmok|0|0|0|0|0|1|\r\nJongmok|0|0|1|0|1|2|\r\n");
  // 70500 lies halfway between 70000 and 71000: the higher strike is at the money.
  PriceReply("cu2702", 70500);
  // Apply puts both legs at 71000; the second line of the file is a put, sold, quantity 2.
  form()->OnAcceptOk();
  EXPECT_EQ(Legs(), "cu2702C71000 buy 1;cu2702P71000 sell 2;");
  form()->OnAcceptAdd();
  EXPECT_EQ(Legs(), "cu2702C71000 buy 1;cu2702P71000 sell 2;cu2702C71000 buy 1;cu2702P71000 sell 2;");
  // Four legs are in the grid now, and Apply brings them back to two.
  form()->OnAcceptOk();
  EXPECT_EQ(Legs(), "cu2702C71000 buy 1;cu2702P71000 sell 2;");
  EXPECT_TRUE(Boxes().empty());
  // A strategy without legs: 15655 and the legs stay.
  UseUser("Empty", "");
  form()->OnAcceptOk();
  EXPECT_EQ(Boxes(), std::vector<UINT>{15655});
  EXPECT_EQ(Legs(), "cu2702C71000 buy 1;cu2702P71000 sell 2;");
  // An offset beyond the strikes: 15654, and the other legs are handed over.
  UseUser("Far", "Jongmok|0|0|0|+5|0|1|\r\nJongmok|0|0|0|-1|1|0|\r\n");
  // At the money is still 71000. Five strikes up would be 76000, past the last strike 72000, so
  // that leg is left out; one strike down is 70000.
  form()->OnAcceptOk();
  EXPECT_EQ(Boxes(), std::vector<UINT>{15654});
  // The file gives this leg a quantity of 0, and it arrives as 1.
  EXPECT_EQ(Legs(), "cu2702C70000 sell 1;");
  // A double click on a strategy applies it.
  UseUser("Up", "Jongmok|0|0|0|+1|0|1|\r\n");
  form()->SendMessage(WM_STRATEGY_TEMPLATE_CHOSEN, 0, 0);
  // One strike above 71000. The earlier leg is gone, so the double click replaces as Apply does
  // and does not append.
  EXPECT_EQ(Legs(), "cu2702C72000 buy 1;");
  EXPECT_EQ(form()->CanApply(), 1);
}

TEST_F(StrategyFormTest, NextMonthLegsUseTheSecondMonthOnTheUserPageOnly) {
  Open();
  UseRecordingForm();
  // 70200 is nearest to 70000, which is at the money for both months.
  PriceReply("cu2702", 70200);
  UseUser("Calendar", "Jongmok|0|0|0|0|1|1|\r\nJongmok|0|1|0|0|0|1|\r\nJongmok|0|1|1|+1|0|1|\r\n");
  form()->OnAcceptOk();
  EXPECT_TRUE(Boxes().empty());
  // The next month's options are of another underlying, which the leg grid does not take.
  EXPECT_EQ(recording_->handed, "cu2702C70000;cu2703C70000;cu2703P71000;");
  // Only the first of the three legs handed over has cu2702 as its underlying.
  EXPECT_EQ(Legs(), "cu2702C70000 sell 1;");
  ASSERT_EQ(form()->GetMonthList().GetSize(), 2);
  // The near month comes first, so index 1 is the month that next-month legs take.
  EXPECT_STREQ(form()->GetMonthList()[1], "2703");
  // On the basic page a next-month leg is never resolved.
  UseBasic("100Calendar", "Jongmok|0|0|0|0|1|1|\r\nJongmok|0|1|0|0|0|1|\r\n");
  ASSERT_NE(form()->GetBasicPage().GetCurrentTemplate(), nullptr);
  form()->OnAcceptOk();
  EXPECT_EQ(Boxes(), std::vector<UINT>{15654});
  EXPECT_EQ(Legs(), "cu2702C70000 sell 1;");
}

TEST_F(StrategyFormTest, ANextMonthLegIsDroppedWithOneMonth) {
  SetShape shape;
  // The 2703 future is still in the tables; only its options are missing, and so the chain has a
  // single month.
  shape.secondMonth = false;
  Open(shape);
  UseRecordingForm();
  PriceReply("cu2702", 70200);
  UseUser("Calendar", "Jongmok|0|0|0|0|1|1|\r\nJongmok|0|1|0|0|0|1|\r\n");
  form()->OnAcceptOk();
  // The dropped leg gives no message, unlike an offset beyond the strikes, which shows 15654.
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(recording_->handed, "cu2702C70000;");
}

// A quantity of -1 in the file is worked out from the multipliers: that of the standard leg, here
// the future with 300, divided by that of the option. 300 / 100 gives 3, and 300 / 200 = 1.5 is
// cut down to 1. An index that names no leg, such as 7, or a file without the standard line gives
// 1.
TEST_F(StrategyFormTest, DerivedQuantitiesFollowTheStandardFuturesLeg) {
  struct Case {
    int optionMultiplier;
    const char* standard;
    const char* legs;
  };
  for (const Case& c : {Case{100, "StandardJongmokIndex|0|\r\n", "cu2702 buy 1;cu2702P70000 buy 3;cu2702C71000 sell 3;"},
                        Case{200, "StandardJongmokIndex|0|\r\n", "cu2702 buy 1;cu2702P70000 buy 1;cu2702C71000 sell 1;"},
                        Case{100, "StandardJongmokIndex|7|\r\n", "cu2702 buy 1;cu2702P70000 buy 1;cu2702C71000 sell 1;"},
                        Case{100, "", "cu2702 buy 1;cu2702P70000 buy 1;cu2702C71000 sell 1;"}}) {
    // Each case builds its own tables and screen, because the multiplier is fixed once the tables
    // are loaded.
    SetShape shape;
    shape.optionMultiplier = c.optionMultiplier;
    Open(shape);
    PriceReply("cu2702", 70100);
    UseBasic("100Collar", std::string(c.standard) + "Jongmok|1|0|0|0|0|1|\r\nJongmok|0|0|1|0|0|-1|\r\nJongmok|0|0|0|+1|1|-1|\r\n");
    form()->OnAcceptOk();
    EXPECT_EQ(Legs(), c.legs) << c.optionMultiplier << " " << c.standard;
    EXPECT_TRUE(Boxes().empty());
    screen_->DestroyWindow();
    // TearDown and the next Open must not meet the deleted screen.
    screen_ = nullptr;
    // The tables and the template folder go as well, so the next case starts from its own
    // multiplier and file. The error code keeps remove_all from throwing.
    CCodeTableMan::ResetCodeTableOnMemory();
    std::error_code ignored;
    fs::remove_all(File("data"), ignored);
  }
}

TEST_F(StrategyFormTest, AMissingPutIsRefusedByTheLegGrid) {
  SetShape shape;
  shape.put72000 = false;
  Open(shape);
  // 71900 is nearest to 72000, which has only a call. It still counts as the strike at the money:
  // the put one strike down is 71000, and it would be 70000 if 72000 had been passed over.
  PriceReply("cu2702", 71900);
  UseUser("Puts", "Jongmok|0|0|1|0|0|1|\r\nJongmok|0|0|1|-1|0|1|\r\n");
  form()->OnAcceptOk();
  EXPECT_EQ(Legs(), "cu2702P71000 buy 1;");
}

TEST_F(StrategyFormTest, SettingsArchiveAndLayout) {
  Open();
  // Layout: the selector, the page tab over the buttons.
  auto placed = [](CWnd* wnd) {
    // Gives a window's place within its parent, so the numbers below do not depend on where the
    // host window stands on the desktop.
    CRect rc;
    wnd->GetWindowRect(&rc);
    wnd->GetParent()->ScreenToClient(&rc);
    return rc;
  };
  CRect client;
  form()->GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 366, 640));
  EXPECT_EQ(placed(&form()->GetOptSelWnd()), CRect(5, 3, 372, 27));
  EXPECT_EQ(placed(&form()->GetTabCtrl()), CRect(6, 30, 367, 639));
  // Measured inside the page tab, which is 361 wide and 609 high: the sheet takes all of it below
  // the top 28 pixels.
  EXPECT_EQ(placed(&form()->GetTabCtrl().Sheet()), CRect(0, 28, 361, 609));
  const CRect add = placed(&form()->GetAddButton()), apply = placed(&form()->GetApplyButton());
  EXPECT_EQ(add.right, 361);
  EXPECT_EQ(add.top, 613);
  EXPECT_EQ(add.Height(), 24);
  // The buttons are laid from the right edge: Add ends at 361, and Apply ends 3 pixels to the left
  // of Add.
  EXPECT_EQ(apply.right, 361 - add.Width() - 3);
  // The basic page's list and explanation heights: 154 and the rest when the page is tall.
  CStrategyBasicPage& basic = form()->GetBasicPage();
  CRect page, list, view;
  basic.GetClientRect(&page);
  list = placed(&basic.GetList());
  view = placed(&basic.GetView());
  const int h = page.Height() - (IsKoreanVersion() == 'C' ? 200 : 150);
  // The list takes half of the usable height but at most 154; the explanation gets what is left,
  // less 3.
  EXPECT_EQ(list.Height(), std::min(h / 2, 154));
  EXPECT_EQ(view.top, list.bottom + 5);
  EXPECT_EQ(view.Height(), h - list.Height() - 3);
  basic.SendMessage(WM_SIZE, 0, MAKELPARAM(page.Width(), 250));
  // The message alone sets the layout; the window keeps its size. Half the usable height would be
  // 25 or 50 here, so 70 is the least height the list is given.
  EXPECT_EQ(placed(&basic.GetList()).Height(), 70);
  // The Chinese installation keeps 200 pixels off the page, the others 150.
  for (const char* language : {"CHINA", "KOREAN"}) {
    // The language is read again at each WM_SIZE. At a height of 400 CHINA leaves 200, so a list
    // of 100 and an explanation of 97; KOREAN leaves 250, so 125 and 122.
    CProfile(".\\SysFiles\\User\\launcher.ini", "CUSTOM").WriteProfileStringA("LANGUAGE", language);
    basic.SendMessage(WM_SIZE, 0, MAKELPARAM(page.Width(), 400));
    const int usable = 400 - (std::string(language) == "CHINA" ? 200 : 150);
    EXPECT_EQ(placed(&basic.GetList()).Height(), std::min(usable / 2, 154)) << language;
    EXPECT_EQ(placed(&basic.GetView()).Height(), usable - std::min(usable / 2, 154) - 3) << language;
  }
  // Reading the templates leaves the current directory alone.
  char before[MAX_PATH] = {}, after[MAX_PATH] = {};
  ::GetCurrentDirectory(MAX_PATH, before);
  basic.SelectRadio(CStrategyBasicPage::kKindFirst + 1);
  ::GetCurrentDirectory(MAX_PATH, after);
  // The program opens its files by relative paths such as .\SysFiles, which a changed current
  // directory would send elsewhere.
  EXPECT_STREQ(before, after);

  // The archive: version 2, underlying, exchange, month, page.
  form()->GetTabCtrl().SetActivePage(1);
  CMemFile memory;
  {
    // The inner block matters: the archive writes its buffer out to the memory file when it is
    // destroyed, before the file is rewound.
    CArchive ar(&memory, CArchive::store);
    form()->Serialize(ar);
  }
  memory.SeekToBegin();
  {
    CArchive ar(&memory, CArchive::load);
    // The page starts at -1, a value no page has, so the check on it can't pass without a real
    // read.
    int version = 0, page = -1;
    CString underlying, exchange, month;
    ar >> version >> underlying >> exchange >> month >> page;
    EXPECT_EQ(version, 2);
    EXPECT_EQ(page, 1);
  }
  // Goes to the other page first, so the page 1 found after loading can only come from the
  // archive.
  form()->GetTabCtrl().SetActivePage(0);
  memory.SeekToBegin();
  {
    CArchive ar(&memory, CArchive::load);
    form()->Serialize(ar);
  }
  EXPECT_EQ(form()->GetTabCtrl().GetActiveIndex(), 1);
  // The settings written when the window goes.
  form()->GetBasicPage().SelectRadio(CStrategyBasicPage::kKindFirst + 2);
  // The settings are written while the window is destroyed, so the keys can only be read after
  // this.
  screen_->DestroyWindow();
  screen_ = nullptr;
  EXPECT_EQ(Key(".\\SysFiles\\user\\OptAnalysis.cfg", "FuOptStrategySetting", "Kind"), "1");
  // The number is the offset of the radio chosen above within its group.
  EXPECT_EQ(Key(".\\SysFiles\\user\\OptAnalysis.cfg", "FuOptStrategySetting", "Basic_Group1"), "2");
}

// The page shows alone inside the form, its controls whole inside it; the other page hidden.
void ExpectShownInside(CWnd& page, CWnd& other) {
  ASSERT_TRUE(page.IsWindowVisible());
  EXPECT_FALSE(other.IsWindowVisible());
  // Draws the page at once and handles what is pending, so the positions are checked on a finished
  // layout.
  page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const std::vector<std::string> out = platform::test::ChildrenOutOfPlace(page.GetSafeHwnd(), false);
  // The text is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(out.empty()) << out.size() << " out of place, first: " << out.front();
  int shown = 0;
  for (CWnd* p = page.GetWindow(GW_CHILD); p != nullptr; p = p->GetWindow(GW_HWNDNEXT)) shown += p->IsWindowVisible() != FALSE;
  // Without this a page that shows no controls would pass, as nothing would be out of place.
  EXPECT_GT(shown, 1);
}

// Both pages as they show, each alone with its controls inside it, the user page's list
// with the chosen strategy highlighted; their pictures are written.
TEST_F(StrategyFormTest, BothPagesShowTheirControlsInsideThem) {
  // The delivered templates of the program folder.
  fs::create_directories(File("data"));
  // Copied before Open, so the templates are there when the form first reads them.
  fs::copy(fs::path(dist_) / "Data" / "PositionGroup", File("data/PositionGroup"), fs::copy_options::recursive);
  Open();
  PriceReply("cu2702", 70200);
  CStrategyBasicPage& basic = form()->GetBasicPage();
  basic.SelectRadio(CStrategyBasicPage::kDirectionFirst + 1);
  ASSERT_GE(basic.GetList().GetItemCount(), 1);
  CString view;
  basic.GetView().GetWindowText(view);
  // Asks for a real explanation, not just a title or an empty field.
  EXPECT_GT(view.GetLength(), 20);
  Shot(screen_, "strategy-form-basic");
  ExpectShownInside(basic, form()->GetUserPage());
  UseUser("Straddle", "Jongmok|0|0|0|0|0|1|\r\nJongmok|0|0|1|0|0|1|\r\n");
  // The list is loaded again for the second file, and this strategy, chosen last, is the one that
  // must show highlighted.
  UseUser("BullSpread", "Jongmok|0|0|0|0|0|1|\r\nJongmok|0|0|0|+1|1|1|\r\n");
  Shot(screen_, "strategy-form-user");
  CStrategyUserPage& user = form()->GetUserPage();
  ExpectShownInside(user, basic);
  ASSERT_EQ(user.GetList().GetCount(), 2);
  CString chosen;
  user.GetList().GetText(user.GetList().GetCurSel(), chosen);
  EXPECT_EQ(chosen, "BullSpread");
  // The chosen strategy's row shows highlighted inside the list.
  CRect row;
  user.GetList().GetItemRect(user.GetList().GetCurSel(), &row);
  user.GetList().ClientToScreen(&row);
  // Counts pixels on the screen, hence the change to screen coordinates above. A third of the row
  // is enough, since the text covers part of the highlight.
  EXPECT_GT(platform::test::CountShown(row, ::GetSysColor(COLOR_HIGHLIGHT)), row.Width() * row.Height() / 3);
}

}  // namespace strategyformtest
