// The leg grid window and the leg grid on the small instrument set: the admission rule
// and the shared underlying, the history and quote requests and their replies, the list
// changes, the archive, the basket frames, the button bar and the column layout.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "gateway/quoterecords.h"
#include "odtest.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "optdesk/leggrid.h"
#include "toolkitex/xtregistry.h"

namespace legstest {

using odtest::OptdeskTest;

// One request the window sent to the main frame. The bytes are copied, so a test can look at them
// after the message has returned.
struct Request {
  int tr;
  std::string body;  // TR 1140: the 45 bytes; TR 1110: the count field then the entries
};

// What the chart pane and the order dialog were told, in order.
std::vector<std::string> g_told;

// Takes the chart's place and logs each call instead of drawing. Prices go through std::to_string,
// which writes six decimals, so expected texts have to be built the same way. The class needs
// dynamic creation because the main window is given only its runtime class.
class CRecordingChart : public COptionChartWnd {
  DECLARE_DYNCREATE(CRecordingChart)
 public:
  void CheckJong(void*, int flag) override { g_told.push_back("CheckJong " + std::to_string(flag)); }
  int CheckedAddItem(void*, double price) override {
    g_told.push_back("CheckedAddItem " + std::to_string(price));
    return 1;
  }
  int CheckedRemveItem(void*) override {
    g_told.push_back("CheckedRemveItem");
    return 1;
  }
  int CheckedCheckAddItem(CPtrArray* legs) override {
    g_told.push_back("CheckedCheckAddItem " + std::to_string(legs->GetSize()));
    return 1;
  }
  int CheckedModifyItem(void*, double price) override {
    g_told.push_back("CheckedModifyItem " + std::to_string(price));
    return 1;
  }
  void LockChart(int lock) override { g_told.push_back("LockChart " + std::to_string(lock)); }
};
IMPLEMENT_DYNCREATE(CRecordingChart, COptionChartWnd)

class CTestLegGrid : public COptionBaseGrid {
 public:
  std::vector<ORDERDLG_INFO> orders;
  std::vector<CPoint> menus;
  // The command the heading menu reports as picked. Zero means the menu was closed without a
  // choice.
  UINT menuAnswer = 0;

 protected:
  // The shared log gets a line as well, so the dialog's place among the chart notices can be
  // checked.
  void OpenOrderDialog(int side, const ORDERDLG_INFO& info) override {
    orders.push_back(info);
    g_told.push_back("order " + std::to_string(side));
  }
  UINT TrackHeadingMenu(CMenu*, CPoint pt) override {
    menus.push_back(pt);
    return menuAnswer;
  }

 public:
  // The context menu's greyed commands, each time it opens.
  std::vector<std::vector<UINT>> greyed;

 protected:
  // The commands are probed in this fixed order, and the expected lists must follow it: 8046 comes
  // after 8050. Answering 0 means no command runs.
  UINT TrackContextMenu(CMenu* menu, CPoint) override {
    std::vector<UINT> out;
    for (UINT id : {8047u, 8048u, 8049u, 8050u, 8046u, 8152u})
      if (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) out.push_back(id);
    greyed.push_back(out);
    return 0;
  }
};

// The grid window with the basket dialog and the symbol dialog answered.
class CTestLegWnd : public COptionGridWnd {
  DECLARE_DYNCREATE(CTestLegWnd)
 public:
  // Static because the main window creates the grid window itself, so a test cannot prepare an
  // instance beforehand. The values outlive a test and must be reset in SetUp.
  static inline std::vector<ORDER_COMMONFRAME> s_frames;
  static inline int s_dialogs = 0;
  static inline CODE_TABLE* s_chosen = nullptr;

 protected:
  // The frames are copied by value, so they can be checked after OnBatchOrder returns, whatever
  // becomes of the originals.
  void RunBasketDialog(CPtrArray& frames) override {
    ++s_dialogs;
    for (INT_PTR i = 0; i < frames.GetSize(); ++i) s_frames.push_back(*static_cast<ORDER_COMMONFRAME*>(frames[i]));
  }
  // Null, the value after SetUp, stands for a dialog closed without a symbol.
  CODE_TABLE* ChooseSymbol() override { return s_chosen; }
  // Every grid in these tests is therefore a CTestLegGrid, which the cast in LegGridTest::SetUp
  // relies on.
  COptionBaseGrid* NewLegGrid() override { return new CTestLegGrid; }
};
IMPLEMENT_DYNCREATE(CTestLegWnd, COptionGridWnd)

class CLegMainWnd : public COptionMainWnd {
 public:
  // The classes have to be in place before the child windows are created, or the main window would
  // build its own defaults.
  CLegMainWnd() {
    m_pGridClass = RUNTIME_CLASS(CTestLegWnd);
    m_pChartClass = RUNTIME_CLASS(CRecordingChart);
  }
};

// Runs a whole main window with a grid window and a recording chart. Requests and registrations
// sent to the frame are only noted. No reply comes by itself: a test sends each one through Reply,
// and so decides when and in what order data arrives.
class LegsTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    LoadStandard();
    // These statics and g_told survive from the test before.
    CTestLegWnd::s_frames.clear();
    CTestLegWnd::s_dialogs = 0;
    CTestLegWnd::s_chosen = nullptr;
    g_told.clear();
    Frame().Answer(WM_TIV_GET_CD_INTEREST, [](WPARAM, LPARAM) -> LRESULT { return 3500000; });
    // The answers are installed before the main window exists, so anything it sends while starting
    // up is caught too. A request without a record is noted as "clear", mode 1 as "+" and other
    // modes as "-".
    Frame().Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM, LPARAM lParam) -> LRESULT {
      if (const auto* q = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam))
        for (int i = 0; i < q->nCount; ++i)
          registrations_.push_back((q->nMode == 1 ? "+" : "-") + std::string(q->pSetInfo[i].szCode));
      else
        registrations_.push_back("clear");
      return 1;
    });
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM lParam) -> LRESULT {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      const auto* in = static_cast<const char*>(r->pInData);
      if (r->hdr.nTrCode == 1110) {
        // This request holds a pointer to its entries rather than the entries themselves. They are
        // joined to the count field here, while the pointer is still good.
        const auto* body = reinterpret_cast<const TR1110_INPUT*>(in);
        // Only the four digits are handed to atoi, through a string that is terminated.
        const int n = std::atoi(std::string(body->szCount, 4).c_str());
        requests_.push_back({1110, std::string(body->szCount, 5) + std::string(body->pRows, static_cast<size_t>(n) * 40)});
      } else {
        // 45 bytes are the exchange (9), the code (31) and the day count with its terminator (5).
        requests_.push_back({r->hdr.nTrCode, std::string(in, 45)});
      }
      // Checked inside the handler, so it holds for the requests of every test.
      EXPECT_EQ(std::string(r->hdr.szFlags, 4), "NN0N");
      return 1;
    });
    main_ = new CLegMainWnd;
    // The mode picks the name under which the column layout is stored, so it is set before the
    // window is created.
    main_->SetOptScreenMode(0);
    ASSERT_TRUE(main_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 500), &Host(), 2000));
    main_->InitialScreen(1);
    wnd_ = main_->GetGridWnd();
    grid_ = wnd_->GetLegGrid();
    ASSERT_NE(grid_, nullptr);
  }
  void TearDown() override {
    if (main_ != nullptr) {
      main_->DestroyWindow();
      delete main_;
    }
    OptdeskTest::TearDown();
  }
  // Chooses the futures as the underlying of the 2702 month. This makes the underlying information
  // and sends the history request.
  void Select(const char* futures) { main_->SelChangeMonthCombo("SHFE", futures, futures, "2702"); }
  // Picks one kind of request in the order sent, so tests can count and index them without minding
  // the others.
  std::vector<Request> Of(int tr) const {
    std::vector<Request> out;
    for (const Request& r : requests_)
      if (r.tr == tr) out.push_back(r);
    return out;
  }
  // A reply of the main frame: the head and the body.
  LRESULT Reply(int tr, const std::string& body, int result = 0, const char* message = "") {
    // The zeroed header leaves the fields not set below at 0.
    std::string buffer(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(buffer.data());
    head->nResult = result;
    head->nTrCode = tr;
    std::strncpy(head->szMessage, message, sizeof head->szMessage);
    // The append may move the buffer, so head must not be used after it. The message is built from
    // buffer.data() again.
    buffer += body;
    // wParam is the length of the body alone, without the header; the reader limits its rows by
    // it.
    return wnd_->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(body.size()), reinterpret_cast<LPARAM>(buffer.data()));
  }
  // Gives exactly n characters, cutting longer text and filling shorter text with blanks.
  // Pad("cu2702", 31) is the code and 25 blanks.
  static std::string Pad(const std::string& text, size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
  }
  // The stated count and the rows really written are separate, so a reply can claim more than it
  // holds. The head is 45 bytes and each row 83 (9 + 17 + 17 + 40). Row 0 has the price 70000 and
  // each further row 100 less. The date has room for one digit, so rows must not exceed 10.
  static std::string History(const char* code, int count, int rows) {
    std::string body = Pad("SHFE", 9) + Pad(code, 31) + Pad(std::to_string(count), 5);
    for (int i = 0; i < rows; ++i)
      body += Pad("2026120" + std::to_string(i), 9) + Pad(std::to_string(70000 - 100 * i), 17) +
              Pad(std::to_string(69900 - 100 * i), 17) + std::string(40, ' ');
    return body;
  }
  static std::string Quote(const char* code, double price, double ask, double bid, double open = 0) {
    std::string row(358, ' ');
    // Replaces n characters with exactly n others, so the row stays 358 bytes long and the later
    // offsets hold.
    auto put = [&row](size_t at, size_t n, const std::string& text) { row.replace(at, n, Pad(text, n)); };
    put(0, 9, "SHFE");
    put(9, 31, code);
    put(40, 16, std::to_string(price));
    put(56, 1, "2");
    put(109, 16, std::to_string(bid));
    put(135, 16, std::to_string(ask));
    put(161, 16, std::to_string(open));
    return row;
  }
  // The index is not checked. The pointer lasts only until the leg is deleted or the list is
  // loaded again.
  OPT_JONGINFO* Leg(int i) { return static_cast<OPT_JONGINFO*>(main_->GetLegList()[i]); }

  std::vector<Request> requests_;
  std::vector<std::string> registrations_;
  CLegMainWnd* main_ = nullptr;
  COptionGridWnd* wnd_ = nullptr;
  COptionBaseGrid* grid_ = nullptr;
};

// With a selection, the admitted legs are the options on the selected futures and that futures
// itself. Another month of the same product is refused, as is another product.
TEST_F(LegsTest, AdmissionWithTheSelectedUnderlying) {
  Select("cu2702");
  ASSERT_NE(wnd_->GetUnderlyingInfo(), nullptr);
  EXPECT_EQ(wnd_->GetUnderlyingCode(), Code("cu2702"));
  struct Case {
    const char* code;
    int admitted;
  };
  for (const Case& c : {Case{"cu2702C70000", 1}, Case{"cu2702P70000", 1}, Case{"cu2703C71000", 0},
                        Case{"cu2702", 1}, Case{"cu2703", 0}, Case{"IF2701", 0}})
    EXPECT_EQ(wnd_->IsAdmissibleLeg(Code(c.code)), c.admitted) << c.code;
  // A spread is refused even as the current underlying.
  Code("cu2702")->cCodeKind = '2';
  EXPECT_EQ(wnd_->IsAdmissibleLeg(Code("cu2702")), 0);
  // Code returns the loaded record itself and not a copy, so a changed field has to be put back.
  Code("cu2702")->cCodeKind = '0';
  EXPECT_EQ(wnd_->IsAdmissibleLeg(nullptr), 0);
}

TEST_F(LegsTest, AdmissionByPrefixWithoutUnderlyingInformation) {
  main_->SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702");
  // Removing the legs also drops the underlying information that the selection made. Only then
  // does the rule by product prefix apply, which the cases below need.
  wnd_->DeleteAllLegs();
  ASSERT_EQ(wnd_->GetUnderlyingInfo(), nullptr);
  // Its reference is of product cu. Attached to an IF2701 leg, it shows that the reference counts
  // and not the leg's own code.
  OPT_UNDERLYING_INFO other;
  other.pReference = Code("cu2703");
  struct Case {
    const char* name;
    const char* first;                // the first leg, null for an empty list
    OPT_UNDERLYING_INFO* firstInfo;
    const char* code;
    int admitted;
  };
  const std::vector<Case> cases = {
      {"empty list: an option", nullptr, nullptr, "cu2703C71000", 1},
      {"empty list: the current futures", nullptr, nullptr, "cu2702", 1},
      {"first leg an option", "cu2703C71000", nullptr, "cu2702C70000", 1},
      {"first futures leg without information", "IF2701", nullptr, "cu2702C70000", 1},
      {"first futures leg of another prefix", "IF2701", &other, "cu2702C70000", 1},
      {"first futures leg, its reference's prefix", "cu2703", &other, "cu2702C70000", 1},
      {"futures after a futures leg of another prefix", "IF2701", nullptr, "cu2702", 0},
      {"futures after an option leg", "cu2703C71000", nullptr, "cu2702", 1},
  };
  OPT_UNDERLYING_INFO ifInfo;
  ifInfo.pReference = Code("IF2701");
  for (const Case& c : cases) {
    // The list holds the address of a leg on the stack, so the entry is taken out with RemoveAll.
    // DeleteAllLegs is for legs that the list owns.
    main_->GetLegList().RemoveAll();
    OPT_JONGINFO first;
    if (c.first != nullptr) {
      first.pCode = Code(c.first);
      first.pUnderlying = c.firstInfo;
      main_->GetLegList().Add(&first);
    }
    EXPECT_EQ(wnd_->IsAdmissibleLeg(Code(c.code)), c.admitted) << c.name;
  }
  // A futures leg whose reference has another prefix refuses options of cu.
  main_->GetLegList().RemoveAll();
  OPT_JONGINFO first;
  first.pCode = Code("IF2701");
  first.pUnderlying = &ifInfo;
  main_->GetLegList().Add(&first);
  // The same IF2701 leg was accepted above with a reference of product cu. Here its reference is
  // IF2701 and the cu option is refused.
  EXPECT_EQ(wnd_->IsAdmissibleLeg(Code("cu2702C70000")), 0);
  // The list must let go of the stack leg before the test ends, because the window is destroyed
  // afterwards in TearDown.
  main_->GetLegList().RemoveAll();
}

TEST_F(LegsTest, FuturesLegSharesTheSelectionsUnderlyingAndReferenceFallsBackToIt) {
  Select("cu2702");
  OPT_UNDERLYING_INFO* info = wnd_->GetUnderlyingInfo();
  // Operation 1 appends the symbol as a new leg, whatever index is given.
  wnd_->ModifyLeg(1, Code("cu2702"), 0);
  wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
  ASSERT_EQ(main_->GetLegList().GetSize(), 2);
  EXPECT_EQ(Leg(0)->pUnderlying, info) << "the futures leg is valued with the others";
  EXPECT_EQ(Leg(1)->pUnderlying, info);
  // A new leg starts with one contract and its check set.
  EXPECT_EQ(Leg(0)->nQty, 1);
  EXPECT_EQ(Leg(0)->bCheck, 1);
  // No "cu0000" record here: the underlying's own history gives the volatility.
  wnd_->DeleteAllLegs();
  ASSERT_EQ(wnd_->GetUnderlyingInfo(), nullptr);
  requests_.clear();
  // Without a reference the code becomes its own reference, so the history is asked for cu2703
  // itself.
  OPT_UNDERLYING_INFO* made = wnd_->SetUnderlying(Code("cu2703"), nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pReference, Code("cu2703"));
  ASSERT_EQ(Of(1140).size(), 1u);
  // The code follows the nine bytes of the exchange.
  EXPECT_EQ(Of(1140)[0].body.substr(9, 31), Pad("cu2703", 31));
  // The information in place belongs to cu2703. It is not handed out for another reference, nor is
  // it replaced.
  EXPECT_EQ(wnd_->SetUnderlying(Code("cu2702"), Code("cu2702")), nullptr) << "another reference gets none";
}

TEST_F(LegsTest, HistoryRequestTakesThePeriodOfTheCondition) {
  struct Case {
    int conDay;
    const char* days;
  };
  for (const Case& c : {Case{0, "0030"}, Case{1, "0060"}, Case{2, "0090"}, Case{3, "0180"}, Case{4, "0270"},
                        Case{5, "0360"}}) {
    // The information of the round before has to go first. SetUnderlying makes new information,
    // and with it a new request, only when there is none.
    wnd_->DeleteAllLegs();
    requests_.clear();
    main_->GetCondition().ConDay = c.conDay;
    wnd_->SetUnderlying(Code("cu2702"), Code("cu2702"));
    ASSERT_EQ(Of(1140).size(), 1u);
    const std::string body = Of(1140)[0].body;
    // The period is four digits and a terminator. ConDay 2, for example, sends "0090", and the
    // body comes to 9 + 31 + 4 + 1 = 45 bytes.
    EXPECT_EQ(body, Pad("SHFE", 9) + Pad("cu2702", 31) + c.days + std::string(1, '\0')) << c.conDay;
  }
}

// Valuing a leg needs the underlying's price, so the legs' quotes wait for bReady, which the
// matching history reply sets.
TEST_F(LegsTest, QuotesAreAskedForOnlyOnceTheHistoryHasArrived) {
  Select("cu2702");
  wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
  EXPECT_TRUE(Of(1110).empty()) << "not before the history";
  ASSERT_EQ(Of(1140).size(), 1u);
  // A reply of another code only applies the request rule.
  EXPECT_EQ(Reply(1140, History("cu2703", 3, 3)), 1);
  EXPECT_TRUE(Of(1110).empty());
  // A count above what the body holds reads the rows it holds.
  EXPECT_EQ(Reply(1140, History("cu2702", 9, 3)), 1);
  const OPT_UNDERLYING_INFO* info = wnd_->GetUnderlyingInfo();
  EXPECT_EQ(info->bReady, 1);
  // The reply claims nine rows and holds three; the number of rows read is kept, not the number
  // claimed.
  EXPECT_EQ(info->nHistoryCount, 3);
  EXPECT_DOUBLE_EQ(info->dPrice, 70000);
  EXPECT_DOUBLE_EQ(info->dPrevPrice, 69900);
  EXPECT_GT(info->dHistoricalVolatility, 0);
  ASSERT_EQ(Of(1110).size(), 1u);
  // The length is given explicitly, since a plain literal would end at the zero byte inside the
  // count field.
  EXPECT_EQ(Of(1110)[0].body, std::string("0001\0", 5) + Pad("SHFE", 9) + Pad("cu2702C70000", 31));
  // A second leg asks again for both; a leg without symbol is an all-zero entry.
  auto* blank = new OPT_JONGINFO;
  // A leg without a symbol still takes up an entry, so the entries keep the positions of the legs.
  blank->pCode = nullptr;
  main_->GetLegList().Add(blank);
  wnd_->ModifyLeg(1, Code("cu2702P70000"), 0);
  ASSERT_EQ(Of(1110).size(), 2u);
  const std::string body = Of(1110)[1].body;
  // The count field and three entries of 40 bytes make 125.
  ASSERT_EQ(body.size(), 5u + 3 * 40);
  EXPECT_EQ(body.substr(0, 5), std::string("0003\0", 5));
  // The second entry starts at 5 + 40 = 45.
  EXPECT_EQ(body.substr(45, 40), std::string(40, '\0'));
  // The third entry starts at 85, and its code nine bytes further on.
  EXPECT_EQ(body.substr(85 + 9, 31), Pad("cu2702P70000", 31));
}

TEST_F(LegsTest, QuoteReplyFillsTheRowsWithinTheBodyAndErrorsGoToTheStatusBar) {
  Select("cu2702");
  wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
  wnd_->ModifyLeg(1, Code("cu2702P70000"), 0);
  ASSERT_EQ(grid_->GetNumberRows(), 2);
  // -1 marks a row whose quote has not arrived. It turns to 0 with the snapshot and to 1 with a
  // real-time quote.
  EXPECT_EQ(grid_->RowRecord(0)->legStatus, -1);
  // The count says 9; the body holds one entry.
  std::string body = "00009" + Quote("cu2702C70000", 520, 521, 519);
  EXPECT_EQ(Reply(1110, body), 1);
  EXPECT_EQ(grid_->RowRecord(0)->legStatus, 0);
  EXPECT_DOUBLE_EQ(grid_->RowRecord(0)->dPrice, 520);
  // The second leg was not in the reply, so its row goes on waiting although the grid as a whole
  // counts as loaded.
  EXPECT_EQ(grid_->RowRecord(1)->legStatus, -1);
  EXPECT_EQ(grid_->IsQuotesLoaded(), 1);
  EXPECT_EQ(main_->GetSiseList().GetSize(), 1);
  // The reader itself lowers the count to the whole entries present: 5 + 358 bytes hold one. A
  // body with nothing but the count field gives 0.
  const gateway::QuoteReply read = gateway::ReadQuoteReply(reinterpret_cast<const BYTE*>(body.data()),
                                                           static_cast<long>(body.size()));
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(gateway::ReadQuoteReply(reinterpret_cast<const BYTE*>("00002"), 5).count, 0);
  // An error reply: its text in the status bar of the screen (none here), nothing changed.
  EXPECT_EQ(Reply(1110, "", 1, "no data"), 0);
  EXPECT_EQ(grid_->RowRecord(0)->legStatus, 0);
  // Two legs of one symbol, asked for once each: both rows take the symbol's last entry.
  auto* again = new OPT_JONGINFO;
  again->pCode = Code("cu2702C70000");
  main_->GetLegList().Add(again);
  // The leg was put straight into the list, so the rows have to be rebuilt to include it.
  grid_->ReloadItems();
  ASSERT_EQ(grid_->GetNumberRows(), 3);
  EXPECT_EQ(Reply(1110, "00003" + Quote("cu2702C70000", 520, 521, 519) + Quote("cu2702P70000", 310, 311, 309) +
                            Quote("cu2702C70000", 530, 531, 529)),
            1);
  // The first and the third entry are both for this call. Each matching row takes the later one,
  // 530 rather than 520.
  EXPECT_DOUBLE_EQ(grid_->RowRecord(0)->dPrice, 530);
  EXPECT_DOUBLE_EQ(grid_->RowRecord(1)->dPrice, 310);
  EXPECT_DOUBLE_EQ(grid_->RowRecord(2)->dPrice, 530);
  EXPECT_EQ(main_->GetSiseList().GetSize(), 1 + 3) << "every entry goes to the charts";
}

// ModifyLeg's first argument picks the change: 1 appends, 2 inserts before the index, 3 replaces
// the leg at the index. Operation 4, used further down, deletes it.
TEST_F(LegsTest, ListChangesAndDeleting) {
  Select("cu2702");
  wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
  wnd_->ModifyLeg(2, Code("cu2702P70000"), 0);  // inserted before the first
  ASSERT_EQ(main_->GetLegList().GetSize(), 2);
  EXPECT_EQ(Leg(0)->pCode, Code("cu2702P70000"));
  // The list is now the put and the call. Replacing index 1 puts the futures where the call was,
  // and the size stays 2.
  wnd_->ModifyLeg(3, Code("cu2702"), 1);
  EXPECT_EQ(Leg(1)->pCode, Code("cu2702"));
  wnd_->ModifyLeg(1, Code("cu2703C71000"), 0);  // refused: nothing changes
  EXPECT_EQ(main_->GetLegList().GetSize(), 2);
  // Nothing checked: nothing deleted, the rows rebuilt all the same.
  Leg(0)->bCheck = Leg(1)->bCheck = 0;
  // A text no rebuild would write. If it is gone afterwards, the rows were made anew.
  grid_->QuickSetText(1, 0, "x");
  wnd_->DeleteCheckedLegs();
  EXPECT_EQ(main_->GetLegList().GetSize(), 2);
  EXPECT_NE(std::string(grid_->QuickGetText(1, 0)), "x");
  Leg(1)->bCheck = 1;
  wnd_->DeleteCheckedLegs();
  EXPECT_EQ(main_->GetLegList().GetSize(), 1);
  wnd_->OnGridMenuCommand(8050, 0);
  EXPECT_EQ(main_->GetLegList().GetSize(), 0);
  EXPECT_EQ(wnd_->GetUnderlyingInfo(), nullptr) << "freed with the last leg";
  // The context commands choose through the symbol dialog.
  Select("cu2702");
  CTestLegWnd::s_chosen = Code("cu2702C70000");
  // Row -1 means no leg was clicked. The command still adds the chosen symbol, because adding
  // needs no leg to refer to.
  wnd_->OnGridMenuCommand(8047, -1);
  EXPECT_EQ(main_->GetLegList().GetSize(), 1);
}

TEST_F(LegsTest, ArchiveRoundTripSkipsASymbolThatIsGone) {
  Select("cu2702");
  wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
  wnd_->ModifyLeg(1, Code("cu2702"), 0);
  // Values that differ from those of a new leg, so a field that was not stored or not loaded shows
  // up.
  Leg(0)->nQty = 3;
  Leg(0)->bSide = 1;
  Leg(0)->dPrice = 5205;
  Leg(1)->bCheck = 0;
  CMemFile stored;
  {
    CArchive ar(&stored, CArchive::store);
    wnd_->Serialize(ar);
  }
  stored.SeekToBegin();
  CArchive in(&stored, CArchive::load);
  // Loading goes into the same window and replaces its list: there are two legs afterwards, not
  // four.
  wnd_->Serialize(in);
  ASSERT_EQ(main_->GetLegList().GetSize(), 2);
  EXPECT_EQ(Leg(0)->pCode, Code("cu2702C70000"));
  EXPECT_EQ(Leg(0)->nQty, 3);
  EXPECT_EQ(Leg(0)->bSide, 1);
  EXPECT_DOUBLE_EQ(Leg(0)->dPrice, 5205);
  EXPECT_EQ(Leg(1)->bCheck, 0);
  // The information is not left empty by loading; the legs need it to be valued.
  EXPECT_NE(wnd_->GetUnderlyingInfo(), nullptr);

  // An archive whose middle symbol no longer exists.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << 1 << 3;
    const char* codes[3] = {"cu2702C70000", "cu2799P10", "cu2702"};
    for (int i = 0; i < 3; ++i) {
      ar << CString("SHFE") << CString(codes[i]);
      // The widths have to match what the loader reads: a byte, a four-byte integer, a byte and a
      // double. The fields of a leg whose symbol is gone must still be read past. Only then does
      // the third leg come out with quantity 3 and price 300.
      ar << static_cast<BYTE>(1) << (i + 1) << static_cast<BYTE>(i % 2) << 100.0 * (i + 1);
    }
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  wnd_->Serialize(ar);
  ASSERT_EQ(main_->GetLegList().GetSize(), 2);
  EXPECT_EQ(Leg(0)->pCode, Code("cu2702C70000"));
  EXPECT_EQ(Leg(1)->pCode, Code("cu2702")) << "the leg after the missing one is read right";
  EXPECT_EQ(Leg(1)->nQty, 3);
  EXPECT_DOUBLE_EQ(Leg(1)->dPrice, 300);
}

TEST_F(LegsTest, BasketFramesOfTheCheckedOrderableLegsAtTheCurrentPrice) {
  Select("cu2702");
  wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
  wnd_->ModifyLeg(1, Code("cu2702P70000"), 0);
  wnd_->ModifyLeg(1, Code("cu2702"), 0);
  Leg(0)->bSide = 1;
  Leg(0)->nQty = 2;
  Leg(0)->dPrice = 999;  // the entry price is not the order's
  // An unchecked leg is left out of the basket, so three legs give two frames.
  Leg(2)->bCheck = 0;
  grid_->ReloadItems();
  Reply(1110, "00002" + Quote("cu2702C70000", 520, 521, 519) + Quote("cu2702P70000", 310, 311, 309));
  wnd_->OnBatchOrder();
  ASSERT_EQ(CTestLegWnd::s_dialogs, 1);
  ASSERT_EQ(CTestLegWnd::s_frames.size(), 2u);
  const ORDER_COMMONFRAME& f = CTestLegWnd::s_frames[0];
  EXPECT_EQ(f.nOrderKind, ORDERKIND_SELL_OPEN);
  EXPECT_EQ(f.nQty, 2);
  // The order price is an integer in the symbol's scaled units, while dRefPrice keeps the quoted
  // 520.
  EXPECT_EQ(f.nPrice, 520 * static_cast<int>(optdesk::PriceScale(Code("cu2702C70000"))));
  EXPECT_DOUBLE_EQ(f.dRefPrice, 520);
  EXPECT_EQ(f.cErrOrderCheck, '1');
  EXPECT_EQ(f.nReqWnd, gateway::HandleToInt(wnd_->GetSafeHwnd()));
  EXPECT_EQ(f.pCodeTable, Code("cu2702C70000"));
  EXPECT_EQ(f.nServerKind, orders::kServerKindTrade) << "the record's defaults";
  EXPECT_EQ(CTestLegWnd::s_frames[1].nOrderKind, ORDERKIND_BUY_OPEN);
  // Nothing checked: no dialog, the delete and batch buttons off.
  CTestLegWnd::s_frames.clear();
  for (int i = 0; i < 3; ++i) Leg(i)->bCheck = 0;
  // Enabled by hand first, so the check below sees OnBatchOrder turn it off rather than finding it
  // already off.
  wnd_->GetButton(4008)->EnableWindow(TRUE);
  wnd_->OnBatchOrder();
  EXPECT_EQ(CTestLegWnd::s_dialogs, 1);
  EXPECT_FALSE(wnd_->GetButton(4008)->IsWindowEnabled());
  EXPECT_FALSE(wnd_->GetButton(4006)->IsWindowEnabled());
}

TEST_F(LegsTest, ButtonsFollowTheLanguage) {
  // Turns a button's screen rectangle into its parent's client coordinates, so the result does not
  // depend on where the host window stands.
  auto place = [](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    w->GetParent()->ScreenToClient(&rc);
    return rc;
  };
  EXPECT_EQ(place(wnd_->GetButton(4007)).Width(), 134);
  EXPECT_EQ(place(wnd_->GetButton(4008)).left, 420);
  EXPECT_EQ(place(wnd_->GetButton(4003)), CRect(1, 2, 71, 26));
  ::WritePrivateProfileString("CUSTOM", "LANGUAGE", "CHINA", ".\\SysFiles\\User\\launcher.ini");
  // Made after the setting is written, since the buttons are placed when the window is created.
  // The wide button grows from 134 to 150, and the one after it moves by the same 16, from 420 to
  // 436.
  auto* other = new CLegMainWnd;
  ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &Host(), 2001));
  EXPECT_EQ(place(other->GetGridWnd()->GetButton(4007)).Width(), 150);
  EXPECT_EQ(place(other->GetGridWnd()->GetButton(4008)).left, 436);
  other->DestroyWindow();
  delete other;
}

// ---- The column layout ---------------------------------------------------------------------

std::string Section(int mode) { return std::string("G_Header_Info\\") + optdesk::LegLayoutName(mode) + "-H_INFO"; }

TEST_F(LegsTest, FirstStartWritesTheDefaultLayoutUnderEachName) {
  CXTRegistryManager reg;
  // Position and identifier are two things: position 6 shows identifier 10. The registry stores
  // the identifier under the position.
  const int ids[12] = {0, 1, 2, 3, 4, 5, 10, 16, 17, 18, 19, 21};
  const int widths[12] = {130, 60, 60, 80, 80, 80, 80, 80, 80, 80, 80, 80};
  EXPECT_EQ(reg.GetProfileInt(Section(0).c_str(), "Header_Count", 0), 12u);
  // The default of -1 makes a missing value fail, where 0 would pass as the identifier of the
  // first column.
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(static_cast<int>(reg.GetProfileInt(Section(0).c_str(), ("Index_" + std::to_string(i)).c_str(), -1)), ids[i]);
    EXPECT_EQ(static_cast<int>(reg.GetProfileInt(Section(0).c_str(), ("HeaderSize_" + std::to_string(i)).c_str(), -1)),
              widths[i]);
    EXPECT_EQ(grid_->IdAt(i), ids[i]);
    EXPECT_EQ(grid_->GetColWidth(i), widths[i]);
  }
  EXPECT_EQ(grid_->GetNumberCols(), 12);
  EXPECT_EQ(std::string(grid_->QuickGetText(6, -1)), "I.V");
  // The synthetic screen has a layout of its own.
  reg.WriteProfileInt(Section(0).c_str(), "Header_Count", 3);
  // The strategy layout was just cut to three in the registry. The synthetic screen still gets
  // twelve, because it reads under another name.
  auto* synthetic = new CLegMainWnd;
  synthetic->SetOptScreenMode(1);
  ASSERT_TRUE(synthetic->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &Host(), 2001));
  EXPECT_EQ(reg.GetProfileInt(Section(1).c_str(), "Header_Count", 0), 12u);
  EXPECT_EQ(synthetic->GetGridWnd()->GetLegGrid()->GetNumberCols(), 12);
  // Keeps the mode a new window starts with, so it reads the shortened layout. That shows the
  // stored layout is used and not overwritten with the default.
  auto* strategy = new CLegMainWnd;
  ASSERT_TRUE(strategy->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &Host(), 2002));
  EXPECT_EQ(strategy->GetGridWnd()->GetLegGrid()->GetNumberCols(), 3) << "the strategy screen's stored three";
  for (CLegMainWnd* w : {synthetic, strategy}) {
    w->DestroyWindow();
    delete w;
  }
}

TEST_F(LegsTest, RemovedColumnsLeaveTheHigherPairsAndResizingWritesOnlyAMatchingPosition) {
  CXTRegistryManager reg;
  const char* section = Section(0).c_str();
  const std::string s = Section(0);
  // Columns removed in the dialog: the count falls, the pairs above stay written.
  while (grid_->m_arrColumns.GetSize() > 4) {
    // The array holds plain pointers, so the column is freed before its entry is removed.
    delete static_cast<TIV_GRID_COLUMN*>(grid_->m_arrColumns[grid_->m_arrColumns.GetSize() - 1]);
    grid_->m_arrColumns.RemoveAt(grid_->m_arrColumns.GetSize() - 1);
  }
  grid_->RegistryHeader();
  (void)section;
  EXPECT_EQ(reg.GetProfileInt(s.c_str(), "Header_Count", 0), 4u);
  // At first start position 10 held identifier 19. With four columns left it reads 10, the
  // position's own number.
  EXPECT_EQ(reg.GetProfileInt(s.c_str(), "Index_10", 0), 10u) << "default identifiers beyond the layout";
  EXPECT_EQ(reg.GetProfileInt(s.c_str(), "HeaderSize_28", 0), 60u);
  // A resize writes the width where the stored identifier matches the column's.
  int width = 99;
  // The grid passes the new width by pointer, as the control does when a heading is dragged.
  grid_->OnColSized(2, &width);
  EXPECT_EQ(reg.GetProfileInt(s.c_str(), "HeaderSize_2", 0), 99u);
  // Makes the stored layout disagree with the grid, whose column 3 still has identifier 3. The
  // width 77 then belongs to no stored column and must not be written.
  reg.WriteProfileInt(s.c_str(), "Index_3", 7);
  width = 77;
  grid_->OnColSized(3, &width);
  EXPECT_EQ(reg.GetProfileInt(s.c_str(), "HeaderSize_3", 0), 80u) << "another identifier is stored there";
}

// These widths are not all the same as in the first layout: identifier 2 stands there with 60 and
// here with 50, identifier 5 with 80 and 70.
TEST_F(LegsTest, DefaultWidthsOfEveryIdentifier) {
  const int widths[29] = {130, 60, 50, 80, 80, 70, 70, 50, 90, 120, 80, 100, 100, 100, 100,
                          100, 80, 80, 80, 80, 80, 100, 100, 100, 100, 100, 60, 60, 60};
  for (int id = 0; id < 29; ++id) EXPECT_EQ(optdesk::LegColumnDefaultWidth(id), widths[id]) << id;
}

// ---- The grid's rows ------------------------------------------------------------------------

class LegGridTest : public LegsTest {
 protected:
  void SetUp() override {
    LegsTest::SetUp();
    // A failed assertion in the base SetUp leaves only that function. Without this check the code
    // below would go on with a null grid.
    if (HasFatalFailure()) return;
    Select("cu2702");
    // A copy, so changing the kind leaves the loaded futures record alone. It is a member because
    // the leg points to it until the window is destroyed in TearDown.
    five_ = *Code("cu2702");
    five_.cInstKind = '5';
    wnd_->ModifyLeg(1, Code("cu2702C70000"), 0);
    wnd_->ModifyLeg(1, Code("cu2702P70000"), 0);
    auto* five = new OPT_JONGINFO;
    five->pCode = &five_;
    // Added to the list directly rather than through ModifyLeg. The tests count on this order: row
    // 0 the call, row 1 the put, row 2 the kind-5 leg and row 3 the futures.
    main_->GetLegList().Add(five);
    wnd_->ModifyLeg(1, Code("cu2702"), 0);
    grid_->ReloadItems();
    test_ = static_cast<CTestLegGrid*>(grid_);
  }
  // Quotes the call, the put and the futures, then empties the log so a test sees only what its
  // own steps cause. The name hides the row builder of the base fixture, which therefore has to be
  // named in full.
  void Quote() {
    Reply(1110, "00003" + LegsTest::Quote("cu2702C70000", 520, 521, 519, 515) +
                    LegsTest::Quote("cu2702P70000", 310, 311, 309, 305) + LegsTest::Quote("cu2702", 70000, 70010, 69990));
    g_told.clear();
  }
  // Does what a click on the box does: the cell takes the new value first, then the grid is
  // notified and decides whether to accept it.
  int Check(LONG row, int value) {
    grid_->QuickSetNumber(0, row, value);
    return grid_->OnCellTypeNotify(2, 0, row, UGCT_CHECKBOXSET, value);
  }
  // Looks up where an identifier stands, so the tests hold for any column order.
  int Col(int id) { return grid_->PositionOf(id); }

  CODE_TABLE five_;
  CTestLegGrid* test_ = nullptr;
};

TEST_F(LegGridTest, RowsShowNameSideQuantityAndPriceUntilTheirQuoteArrives) {
  ASSERT_EQ(grid_->GetNumberRows(), 4);
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_SIDE), 0)), "买入");
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_QTY), 0)), "1");
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_LAST), 0)), "") << "no quote yet";
  Quote();
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_LAST), 0)).empty(), false);
  // Both counts include the kind-5 leg, although it has no box to check.
  EXPECT_EQ(grid_->GetCheckedCount(), 4);
  EXPECT_EQ(grid_->GetLegCount(), 4);
  Shot(&Host(), "leg-grid");
}

// The grid's cells as the screen shows them.
std::vector<COLORREF> GridPixels(COptionBaseGrid& grid) {
  // Waiting paint messages are handled first; otherwise the pixels could still show the view
  // before the scroll.
  platform::test::PumpMessages();
  CRect r;
  grid.m_CUGGrid->GetWindowRect(&r);
  std::vector<COLORREF> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(platform::test::ReadPixel(x, y));
  return pixels;
}

TEST_F(LegGridTest, ASidewaysScrollShowsEachColumnUnderItsOwnHeading) {
  Quote();
  // Narrower than the columns: the grid scrolls sideways past its three locked columns.
  main_->MoveWindow(0, 0, 560, 400);
  // Repaints at the new size, so the first comparison starts from a complete picture.
  grid_->RedrawAll();
  platform::test::PumpMessages();
  const int locked = 3;
  // With fewer columns there would not be enough to scroll past, and the steps could not all move
  // the view.
  ASSERT_GT(grid_->GetNumberCols(), locked + 4);
  CRect bar;
  grid_->m_CUGHScroll->GetWindowRect(&bar);
  ASSERT_GT(bar.Width(), 60);
  struct Step {
    const char* what;
    POINT at;
  };
  const Step steps[] = {
      {"the right arrow", {bar.right - 6, bar.CenterPoint().y}},
      {"the right arrow again", {bar.right - 6, bar.CenterPoint().y}},
      {"the trough right of the thumb", {bar.right - 24, bar.CenterPoint().y}},
      {"the left arrow", {bar.left + 6, bar.CenterPoint().y}},
  };
  int left = grid_->GetLeftCol();
  for (const Step& step : steps) {
    platform::test::InjectClick(platform::test::Button::Left, step.at.x, step.at.y);
    const std::vector<COLORREF> scrolled = GridPixels(*grid_);
    // Without this check a click that missed the bar would leave both pictures the same and the
    // test would pass for nothing.
    EXPECT_NE(grid_->GetLeftCol(), left) << step.what << ": the view moved";
    left = grid_->GetLeftCol();
    // What a full repaint of the same view shows.
    grid_->RedrawAll();
    // The picture after the scroll has to equal a full repaint of the same view. A heading or a
    // cell left behind by a partial repaint makes them differ.
    EXPECT_TRUE(GridPixels(*grid_) == scrolled) << step.what << ": left column " << left;
  }
  Shot(main_, "leg-grid-scrolled");
}

TEST_F(LegGridTest, KindFiveLegIsShownButNeverTraded) {
  Quote();
  const LONG row = 2;
  CUGCell cell;
  grid_->GetCellIndirect(0, row, &cell);
  EXPECT_NE(cell.GetCellType(), 2) << "no check box";
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_QTY), row)), "");
  EXPECT_FALSE(grid_->OnEditStart(Col(OPT_COL_QTY), row, nullptr));
  EXPECT_FALSE(grid_->OnEditStart(Col(OPT_COL_PRICE), row, nullptr));
  EXPECT_TRUE(grid_->OnEditStart(Col(OPT_COL_QTY), 0, nullptr));
  // The command sells every leg it may touch. Row 0 changes its side, which shows that the command
  // ran, and the kind-5 row keeps its own.
  grid_->ApplyBatchCommand(30005);
  EXPECT_EQ(Leg(row)->bSide, 0) << "no batch command";
  EXPECT_EQ(Leg(0)->bSide, 1);
}

TEST_F(LegGridTest, CheckingWaitsForTheQuoteAndCheckAllSkipsUnquotedRows) {
  Leg(0)->bCheck = 0;
  grid_->ReloadItems();
  // The notification counts as handled even when the check is refused; the leg's own flag shows
  // the refusal.
  EXPECT_EQ(Check(0, 1), 1);
  EXPECT_EQ(Leg(0)->bCheck, 0) << "refused before the snapshot";
  EXPECT_TRUE(g_told.empty());
  // Only the call is quoted: check-all takes it, the header stays unchecked.
  for (int i = 0; i < 4; ++i) Leg(i)->bCheck = 0;
  grid_->ReloadItems();
  Reply(1110, "00001" + LegsTest::Quote("cu2702C70000", 520, 521, 519));
  // Row -1 is the heading, whose box stands for all rows.
  grid_->OnCellTypeNotify(2, 0, -1, UGCT_CHECKBOXSET, 1);
  EXPECT_EQ(Leg(0)->bCheck, 1);
  EXPECT_EQ(Leg(1)->bCheck, 0);
  EXPECT_EQ(Leg(2)->bCheck, 0);
  CUGCell head;
  grid_->GetCellIndirect(0, -1, &head);
  // The heading shows a check only when the rows are all checked. One of four leaves it at 0.
  EXPECT_EQ(static_cast<int>(head.GetNumber()), 0);
}

TEST_F(LegGridTest, ChangesAreToldToTheChartsInOrder) {
  Quote();
  // The leg keeps its entry price in scaled units and the charts are told the unscaled one, so the
  // expected text is divided by the scale.
  const double price = Leg(0)->dPrice / optdesk::PriceScale(Code("cu2702C70000"));
  Check(0, 0);
  // The removal is told first and the list of legs still checked after it, now three. A chart that
  // followed another order would draw the removed leg once more.
  EXPECT_EQ(g_told, (std::vector<std::string>{"CheckJong 0", "CheckedRemveItem", "CheckedCheckAddItem 3"}));
  g_told.clear();
  Check(0, 1);
  EXPECT_EQ(g_told, (std::vector<std::string>{"CheckJong 1", "CheckJong 1", "CheckJong 1", "CheckJong 1", "CheckJong 1",
                                              "CheckedAddItem " + std::to_string(price)}));
  g_told.clear();
  // The side list changes the side.
  CString sell = grid_->SideName(1);
  // The notification carries a pointer to the chosen text, so the string has to live until the
  // call returns. The grid finds the side by that text.
  grid_->OnCellTypeNotify(1, Col(OPT_COL_SIDE), 0, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&sell));
  EXPECT_EQ(Leg(0)->bSide, 1);
  EXPECT_EQ(g_told, (std::vector<std::string>{"CheckedModifyItem " + std::to_string(price)}));
}

TEST_F(LegGridTest, EditingTheQuantityToItsValueSendsNothingAndMovesOnOtherwise) {
  Quote();
  const int qty = Col(OPT_COL_QTY);
  ASSERT_TRUE(grid_->OnEditStart(qty, 0, nullptr));
  // The entered text equals the quantity already there, so the charts have nothing to redraw.
  grid_->OnEditFinish(qty, 0, &grid_->m_numEdit, "1", FALSE);
  EXPECT_TRUE(g_told.empty());
  // Where the edit goes next is counted from the current cell, so the cell is set to the edited
  // row first.
  grid_->GotoCell(qty, 1);
  grid_->OnEditStart(qty, 1, nullptr);
  grid_->OnEditFinish(qty, 1, &grid_->m_numEdit, "5", FALSE);
  EXPECT_EQ(Leg(1)->nQty, 5);
  ASSERT_EQ(g_told.size(), 1u);
  // rfind with position 0 matches only at the start, so this compares the name of the call and
  // leaves its price open.
  EXPECT_EQ(g_told[0].rfind("CheckedModifyItem", 0), 0u);
  EXPECT_EQ(grid_->GetCurrentRow(), 3) << "the kind-5 row is skipped";
  EXPECT_EQ(grid_->GetCurrentCol(), 2);
}

TEST_F(LegGridTest, OrderDialogOpensOutsideTheBoxOnAnOrderableLeg) {
  Quote();
  RECT cell{0, 0, 130, 22};
  // Both points lie in the same cell. Only the horizontal distance tells the strip of the check
  // box from the name.
  POINT onBox{10, 10}, onName{80, 10};
  grid_->OnDClicked(0, 0, &cell, &onBox, 0);
  EXPECT_TRUE(test_->orders.empty()) << "the check box strip";
  Leg(0)->bSide = 1;
  Leg(0)->nQty = 4;
  grid_->OnDClicked(0, 0, &cell, &onName, 0);
  ASSERT_EQ(test_->orders.size(), 1u);
  EXPECT_EQ(g_told.back(), "order 1");
  const ORDERDLG_INFO& info = test_->orders[0];
  EXPECT_EQ(info.pCodeTable, Code("cu2702C70000"));
  EXPECT_EQ(info.nQty, 4);
  EXPECT_EQ(info.nReplaceKind, 6);
  // The dialog is offered the current quote, not the leg's entry price.
  EXPECT_DOUBLE_EQ(info.dPrice, 520);
  // The trading flag is changed in the loaded record and put back after the click, since other
  // tests use the same symbol.
  Code("cu2702P70000")->cTradingFlag = '0';
  grid_->OnDClicked(0, 1, &cell, &onName, 0);
  Code("cu2702P70000")->cTradingFlag = '1';
  EXPECT_EQ(test_->orders.size(), 1u) << "not orderable";
}

TEST_F(LegGridTest, HeadingMenusAndBatchPrices) {
  Quote();
  Leg(0)->bSide = 1;
  // Rebuilding the rows drops their quotes, so they are sent again before a batch price is taken.
  grid_->ReloadItems();
  Quote();
  const double call = optdesk::PriceScale(Code("cu2702C70000"));
  // The menu reports this command as picked, so the message below runs the whole path from the
  // heading to the legs.
  test_->menuAnswer = 30009;
  grid_->SendMessage(WM_OPT_HEADING_MENU, static_cast<WPARAM>(Col(OPT_COL_PRICE)), 0);
  ASSERT_EQ(test_->menus.size(), 1u);
  EXPECT_DOUBLE_EQ(Leg(0)->dPrice, 521 * call) << "a sell leg takes the ask";
  EXPECT_DOUBLE_EQ(Leg(1)->dPrice, 309 * optdesk::PriceScale(Code("cu2702P70000"))) << "a buy leg the bid";
  // The chart is locked before the first leg changes and released after the last, so a change to
  // many legs is drawn once.
  EXPECT_EQ(g_told.front(), "LockChart 1");
  EXPECT_EQ(g_told.back(), "LockChart 0");
  // The menu opens at the clicked column's right edge, below the heading.
  CRect rc;
  grid_->GetWindowRect(&rc);
  int x = rc.left;
  // The clicked column is included in the sum, which gives its right edge and not its left.
  for (int c = 0; c <= Col(OPT_COL_PRICE); ++c) x += grid_->GetColWidth(c);
  EXPECT_EQ(test_->menus[0], CPoint(x - 15, rc.top + grid_->GetRowHeight(0) - 10));
  // 开盘价 and 做空, 相反.
  grid_->ApplyBatchCommand(30007);
  EXPECT_DOUBLE_EQ(Leg(0)->dPrice, 515 * call);
  // Each side is turned over separately: the sell leg buys and the buy leg sells.
  grid_->ApplyBatchCommand(30006);
  EXPECT_EQ(Leg(0)->bSide, 0);
  EXPECT_EQ(Leg(1)->bSide, 1);
  // No rows: no menu.
  wnd_->DeleteAllLegs();
  grid_->SendMessage(WM_OPT_HEADING_MENU, static_cast<WPARAM>(Col(OPT_COL_SIDE)), 0);
  EXPECT_EQ(test_->menus.size(), 1u);
}

TEST_F(LegGridTest, SpreadsheetRangeTakesTheHeadingAndTheNames) {
  // Values the function would not give, so each of the four is shown to have been set.
  int c0 = -9, c1 = -9;
  LONG r0 = -9, r1 = -9;
  EXPECT_EQ(grid_->SetMakeExcelRange(c0, c1, r0, r1), 1);
  EXPECT_EQ(c0, 0);
  EXPECT_EQ(c1, grid_->GetNumberCols());
  // The range begins at row -1, which is the heading.
  EXPECT_EQ(r0, -1);
  EXPECT_EQ(r1, grid_->GetNumberRows());
  EXPECT_EQ(std::string(grid_->ExcelText(0, 0).GetString()), CString(Code("cu2702C70000")->szName).Trim().GetString());
  EXPECT_EQ(std::string(grid_->ExcelText(0, -1).GetString()), "品种名");
}

// ---- Valuation, totals and real time --------------------------------------------------------

class ValuationTest : public LegGridTest {
 protected:
  void SetUp() override {
    LegGridTest::SetUp();
    if (HasFatalFailure()) return;
    // The history comes first because it gives the underlying its price. Quotes that came before
    // it could not be valued.
    Reply(1140, History("cu2702", 3, 3));  // the underlying at 70000
    Quote();
    totals_ = grid_->GetTotalsRow();
    ASSERT_NE(totals_, nullptr);
  }
  // The input the grid builds for an option row, built here from the record.
  DERIVATIVE_PRICING_INPUT_VALUES Input(CODE_TABLE* c, double underlying) {
    DERIVATIVE_PRICING_INPUT_VALUES in;
    in.nOptKind = CDerivativePricingingLib::GetOptKind(c->szExchangeId);
    in.chMarketKind = c->cInstKind;
    in.nCallPut = c->cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
    in.dUnderlyingPrice = underlying;
    in.dStrikePrice = c->dStrikePrice;
    // The field has up to four characters and perhaps no terminator, so its length is limited
    // before atoi sees it.
    in.nRemainDays = std::atoi(std::string(c->szDaysLeft, ::strnlen(c->szDaysLeft, 4)).c_str());
    in.dRiskFreeRate = 0.035;
    // The code field is filled with blanks and gets no terminator, as in the exchange records.
    std::memset(in.szCode, ' ', sizeof in.szCode);
    std::memcpy(in.szCode, c->szCode, ::strnlen(c->szCode, 31));
    return in;
  }
  struct Totals {
    double value;
    long long greeks[5];
    double premium, iv;
    // Compares exactly, without a tolerance. The greeks are held as rounded integers, so adding
    // and taking away the same leg cancels completely.
    bool operator==(const Totals& o) const {
      return value == o.value && std::equal(greeks, greeks + 5, o.greeks) && premium == o.premium && iv == o.iv;
    }
  };
  // Copies the totals, so a later change in the row does not alter the state that was kept.
  Totals Now() const {
    Totals t{totals_->m_dValueTotal, {}, totals_->m_dNetPremium, totals_->m_dAverageIV};
    std::copy(totals_->m_nGreeks, totals_->m_nGreeks + 5, t.greeks);
    return t;
  }
  // Sends one tick straight to the grid's receiver. The ask is set one above the price and the bid
  // one below. The fields are blank-filled and not terminated.
  void Push(const char* code, double price, int kind = TIV_PUSH_TICK) {
    RT_TICK t;
    std::memset(&t, ' ', sizeof t);
    // Copies no more than the field holds, so a long number text is cut instead of running into
    // the next field.
    auto put = [](char* f, size_t n, const std::string& text) { std::memcpy(f, text.data(), std::min(n, text.size())); };
    put(t.szCode, sizeof t.szCode, code);
    put(t.szPrice, sizeof t.szPrice, std::to_string(price));
    put(t.szAsk1, sizeof t.szAsk1, std::to_string(price + 1));
    put(t.szBid1, sizeof t.szBid1, std::to_string(price - 1));
    t.cSign = '2';
    t.pCodeTable = Code(code);
    RT_PUSH head{1, 0, 0, kind, reinterpret_cast<BYTE*>(&t), 0};
    static_cast<CIFAutoCommRcv*>(grid_)->RcvAutoUpdateData(16 + static_cast<LONG>(sizeof t), reinterpret_cast<BYTE*>(&head));
  }
  optdesk::COPBTailBaseGrid* totals_ = nullptr;
};

TEST_F(ValuationTest, OptionRowsFollowTheVolatilitySourceSideAndQuantity) {
  CODE_TABLE* call = Code("cu2702C70000");
  struct Case {
    int source;
    int side, qty;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 2}, Case{2, 0, 3}, Case{1, 0, 1}}) {
    main_->GetCondition().ConChange = c.source;
    // The entered volatility is held in hundredths of a percent: 2550 means 25.5.
    main_->GetCondition().ConPer = 2550;
    Leg(0)->bSide = static_cast<BYTE>(c.side);
    Leg(0)->nQty = c.qty;
    grid_->RecalcAllRows(0);
    const OPT_LEG_ROW& r = *grid_->RowRecord(0);
    CDerivativePricingingLib lib;
    DERIVATIVE_PRICING_INPUT_VALUES in = Input(call, 70000);
    // The implied volatility is solved from the market price and does not depend on the chosen
    // source. It must be known before source 2 can use it.
    const double iv = lib.GetIV(520, &in);
    in.dVolatility = c.source == 0 ? wnd_->GetUnderlyingInfo()->dHistoricalVolatility : c.source == 1 ? 25.5 : iv;
    double d, g, t, v, rho;
    lib.GetGreeks(&in, d, g, t, v, rho);
    // A sell leg of two contracts, for example, multiplies the greeks by -2. The implied
    // volatility and the theoretical price stay per contract.
    const double sign = (c.side ? -1.0 : 1.0) * c.qty;
    EXPECT_DOUBLE_EQ(r.dIV, iv) << c.source;
    EXPECT_DOUBLE_EQ(r.dDelta, d * sign) << c.source;
    EXPECT_DOUBLE_EQ(r.dGamma, g * sign) << c.source;
    EXPECT_DOUBLE_EQ(r.dVega, v * sign) << c.source;
    EXPECT_DOUBLE_EQ(r.dTheory, lib.GetTheoreticalPrice(&in)) << "per contract";
    EXPECT_DOUBLE_EQ(r.dIntrinsic, CDerivativePricingingLib::GetIntrinsicValue(DERIVATIVE_CALL, 70000, 70000, 1.0));
  }
}

// A leg of an exchange with American options is valued on the greeks library's tree; its
// implied volatility is solved on Black-Scholes.
TEST_F(ValuationTest, ADalianLegIsValuedOnTheTree) {
  for (const char* code : {"cu2702C70000", "cu2702P70000"}) {
    SCOPED_TRACE(code);
    CODE_TABLE* c = Code(code);
    char exchange[sizeof c->szExchangeId];
    std::memcpy(exchange, c->szExchangeId, sizeof exchange);
    // The field is cleared first. Copying three letters over "SHFE" alone would leave "DCEE".
    std::memset(c->szExchangeId, 0, sizeof c->szExchangeId);
    std::memcpy(c->szExchangeId, "DCE", 3);
    main_->GetCondition().ConChange = 1;
    main_->GetCondition().ConPer = 2550;
    grid_->RecalcAllRows(0);
    const LONG row = c->cOptionType == '1' ? 0 : 1;
    const OPT_LEG_ROW& r = *grid_->RowRecord(row);
    CDerivativePricingingLib lib;
    DERIVATIVE_PRICING_INPUT_VALUES in = Input(c, 70000);
    ASSERT_EQ(in.nOptKind, DERIVATIVE_OPT_AMERICAN);
    const double market = row == 0 ? 520 : 310;
    // The same input apart from the kind of option: it gives the expected implied volatility and,
    // further down, the price that the American one must exceed.
    DERIVATIVE_PRICING_INPUT_VALUES european = in;
    european.nOptKind = DERIVATIVE_OPT_EUROPEAN;
    EXPECT_DOUBLE_EQ(r.dIV, lib.GetIV(market, &european));
    in.dVolatility = 25.5;
    european.dVolatility = 25.5;
    double d, g, t, v, rho;
    ASSERT_EQ(lib.GetGreeks(&in, d, g, t, v, rho), 1);
    EXPECT_DOUBLE_EQ(r.dTheory, lib.GetTheoreticalPrice(&in));
    EXPECT_GT(r.dTheory, lib.GetTheoreticalPrice(&european)) << "early exercise is worth something";
    EXPECT_DOUBLE_EQ(r.dDelta, d);
    EXPECT_DOUBLE_EQ(r.dGamma, g);
    EXPECT_DOUBLE_EQ(r.dTheta, t);
    EXPECT_DOUBLE_EQ(r.dVega, v);
    // The exchange goes back into the loaded record before the next round, which changes the other
    // option.
    std::memcpy(c->szExchangeId, exchange, sizeof exchange);
  }
}

TEST_F(ValuationTest, FuturesLegAndPositionValue) {
  Leg(3)->bSide = 1;
  Leg(3)->nQty = 2;
  Leg(3)->dPrice = 69000 * optdesk::PriceScale(Code("cu2702"));
  grid_->RecalcAllRows(0);
  const OPT_LEG_ROW& f = *grid_->RowRecord(3);
  // A futures contract moves one to one with the underlying, so its delta is the signed quantity
  // times the multiple: two sold contracts give -2 multiples.
  EXPECT_DOUBLE_EQ(f.dDelta, -2 * CCodeTableMan::GetMultipleByUnderlying(Code("cu2702")));
  EXPECT_DOUBLE_EQ(f.dTheory, 70000);
  EXPECT_EQ(f.dGamma, 0);
  // (current - entry) x quantity x multiplier, negated for a sell leg.
  EXPECT_DOUBLE_EQ(f.dValue, -(70000 - 69000) * 2.0 * Code("cu2702")->nMultiplier);
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_GAMMA), 3)), "") << "no option greeks for futures";
  // A leg whose underlying is another keeps its quotes only.
  Leg(0)->pUnderlying = nullptr;
  grid_->RecalcAllRows(0);
  // A leg without the selection's underlying cannot be valued. The 0 says so, and the quoted price
  // in the row is left as it was.
  EXPECT_EQ(grid_->CalcRowValuation(grid_->RowRecord(0), 0), 0);
  EXPECT_DOUBLE_EQ(grid_->RowRecord(0)->dPrice, 520);
}

TEST_F(ValuationTest, TotalsComeBackExactlyAfterEveryChange) {
  grid_->RecalcAllRows(0);
  const Totals start = Now();
  // Totals of zero would make every comparison below pass without showing anything.
  EXPECT_NE(start.greeks[0], 0);
  // Uncheck and check the call.
  Check(0, 0);
  EXPECT_FALSE(Now() == start);
  Check(0, 1);
  EXPECT_TRUE(Now() == start);
  // Side there and back.
  CString sell = grid_->SideName(1), buy = grid_->SideName(0);
  grid_->OnCellTypeNotify(1, Col(OPT_COL_SIDE), 1, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&sell));
  EXPECT_FALSE(Now() == start);
  grid_->OnCellTypeNotify(1, Col(OPT_COL_SIDE), 1, UGCT_DROPLISTSELECT, reinterpret_cast<LONG_PTR>(&buy));
  // The average volatility is left out here because it is kept as a running value and may differ
  // in its last bits.
  EXPECT_EQ(Now().value, start.value);
  EXPECT_TRUE(std::equal(start.greeks, start.greeks + 5, Now().greeks));
  // Quantity there and back.
  grid_->OnEditStart(Col(OPT_COL_QTY), 0, nullptr);
  grid_->OnEditFinish(Col(OPT_COL_QTY), 0, &grid_->m_numEdit, "4", FALSE);
  grid_->OnEditStart(Col(OPT_COL_QTY), 0, nullptr);
  grid_->OnEditFinish(Col(OPT_COL_QTY), 0, &grid_->m_numEdit, "1", FALSE);
  EXPECT_TRUE(std::equal(start.greeks, start.greeks + 5, Now().greeks));
  // Entry price there and back.
  const double entry = Leg(0)->dPrice;
  grid_->OnEditStart(Col(OPT_COL_PRICE), 0, nullptr);
  grid_->OnEditFinish(Col(OPT_COL_PRICE), 0, &grid_->m_numEdit, "600", FALSE);
  ASSERT_NE(Leg(0)->dPrice, entry);
  EXPECT_NE(Now().value, start.value);
  grid_->OnEditStart(Col(OPT_COL_PRICE), 0, nullptr);
  // The entry price is typed in the leg's scaled units and is a whole number, so the text gives
  // back exactly the old value.
  grid_->OnEditFinish(Col(OPT_COL_PRICE), 0, &grid_->m_numEdit, std::to_string(static_cast<long>(entry)).c_str(), FALSE);
  ASSERT_EQ(Leg(0)->dPrice, entry);
  // The sums exactly; the running average IV to its last bits.
  auto sameSums = [&start](const Totals& t) {
    // The sums have to agree exactly. The average volatility is updated step by step, so it gets a
    // tolerance relative to its size.
    return t.value == start.value && std::equal(start.greeks, start.greeks + 5, t.greeks) && t.premium == start.premium &&
           std::fabs(t.iv - start.iv) < 1e-12 * (1 + std::fabs(start.iv));
  };
  EXPECT_TRUE(sameSums(Now()));
  // A real-time move there and back.
  Push("cu2702C70000", 530);
  EXPECT_FALSE(sameSums(Now()));
  Push("cu2702C70000", 520);
  EXPECT_TRUE(sameSums(Now()));
  // The running weighted IV against the plain weighted mean.
  double qiv = 0, q = 0;
  // Only the two option rows count. A futures leg has no volatility and would pull the mean down.
  for (LONG row = 0; row < 2; ++row) {
    qiv += grid_->RowRecord(row)->dIV * Leg(row)->nQty;
    q += Leg(row)->nQty;
  }
  EXPECT_NEAR(Now().iv, qiv / q, 1e-9);
  // Every greek enters rounded to 10^-4, halves away from zero.
  struct Case {
    double x;
    long long held;
  };
  // 0.00005 is half a unit and rounds away from zero to 1, while 0.000049 falls to 0. An infinite
  // greek counts as 0 so that it cannot spoil the total. The last value, 30000000000000, does not
  // fit 32 bits.
  for (const Case& c : {Case{0.00005, 1}, Case{-0.00005, -1}, Case{0.000049, 0}, Case{1.23456, 12346},
                        Case{std::numeric_limits<double>::infinity(), 0}, Case{3e9, 30000000000000LL}})
    EXPECT_EQ(optdesk::RoundedGreek(c.x), c.held) << c.x;
}

TEST_F(ValuationTest, NetPremiumShowsFromLayoutPositionThreeOn) {
  grid_->RecalcAllRows(0);
  auto text = [this](int c) {
    const char* t = totals_->QuickGetText(c, 0);
    return std::string(t != nullptr ? t : "");
  };
  EXPECT_EQ(text(Col(OPT_COL_QTY)), "") << "the quantity stands at position 2";
  // Quantity and price swap places.
  grid_->m_arrColumns.SetAt(2, new TIV_GRID_COLUMN{OPT_COL_PRICE, 80});
  grid_->m_arrColumns.SetAt(3, new TIV_GRID_COLUMN{OPT_COL_QTY, 60});
  // Changing the array does not change the grid. The headings have to be set up again and the rows
  // rebuilt, which also drops the quotes.
  grid_->HeaderSetting();
  grid_->ReloadItems();
  Quote();
  // The quantity now stands at position 3, so its total cell is used for the net premium.
  EXPECT_NE(text(3), "") << "the net premium under the quantity";
  EXPECT_EQ(text(0), "合计");
}

TEST_F(ValuationTest, CheckedIVRangeTakesAFuturesLegAtZero) {
  grid_->RecalcAllRows(0);
  int average = -1, low = -1, high = -1;
  ASSERT_EQ(grid_->GetCheckedIVRange(average, low, high), 1);
  EXPECT_EQ(low, 0) << "the checked futures leg";
  // The range is in hundredths of a percent, cut off rather than rounded.
  EXPECT_EQ(high, static_cast<int>(std::max(grid_->RowRecord(0)->dIV, grid_->RowRecord(1)->dIV) * 100));
  for (int i = 0; i < 4; ++i) Leg(i)->bCheck = 0;
  // Values that no result would give. With nothing checked the function answers 0 and leaves all
  // three untouched.
  average = low = high = -7;
  EXPECT_EQ(grid_->GetCheckedIVRange(average, low, high), 0);
  EXPECT_EQ(average, -7);
}

TEST_F(ValuationTest, SnapshotRegistersAndRealTimeMovesAndFlashesTheRows) {
  // The snapshot registered the underlying and the legs, each once.
  // (the kind-5 leg is a record of its own with the futures code.)
  EXPECT_EQ(registrations_, (std::vector<std::string>{"+cu2702", "+cu2702C70000", "+cu2702P70000", "+cu2702"}));
  EXPECT_DOUBLE_EQ(Leg(0)->dPrice, 520 * optdesk::PriceScale(Code("cu2702C70000"))) << "entry price from the snapshot";
  Push("cu2702C70000", 530);
  EXPECT_DOUBLE_EQ(grid_->RowRecord(0)->dPrice, 530);
  EXPECT_EQ(grid_->RowRecord(0)->legStatus, 1);
  EXPECT_EQ(grid_->RowRecord(0)->bFlash, 1);
  EXPECT_EQ(grid_->RowRecord(1)->bFlash, 0) << "another symbol flashes only its own row";
  // Clears the flash of this step, so the next check sees only rows lit by the next push.
  grid_->ResetAutoSelectBar();
  // The first quote after a registration counts as a quote.
  Push("cu2702P70000", 300, TIV_PUSH_FIRST_TICK);
  EXPECT_DOUBLE_EQ(grid_->RowRecord(1)->dPrice, 300);
  grid_->ResetAutoSelectBar();
  // The underlying moves: every row is valued again and flashes.
  const double delta = grid_->RowRecord(0)->dDelta;
  Push("cu2702", 71000);
  // The push reaches the shared underlying information and not just the futures row, which is why
  // the options are valued again.
  EXPECT_DOUBLE_EQ(wnd_->GetUnderlyingInfo()->dPrice, 71000);
  for (LONG row = 0; row < 4; ++row)
    if (Leg(row)->pCode->cInstKind != '5') EXPECT_EQ(grid_->RowRecord(row)->bFlash, 1) << row;
  EXPECT_NE(grid_->RowRecord(0)->dDelta, delta);
  // Deleting the put unregisters it only.
  registrations_.clear();
  // Operation 4 deletes the leg at index 1, the put, and needs no symbol.
  wnd_->ModifyLeg(4, nullptr, 1);
  // The list of registrations is compared again when a snapshot arrives. The symbols still shown
  // stay registered, so only the put is sent.
  Reply(1110, "00002" + LegsTest::Quote("cu2702C70000", 520, 521, 519) + LegsTest::Quote("cu2702", 70000, 70010, 69990));
  EXPECT_EQ(registrations_, (std::vector<std::string>{"-cu2702P70000"}));
}

TEST_F(ValuationTest, RealTimeBeforeTheSnapshotChangesNothing) {
  grid_->ReloadItems();  // rows without quotes again
  Push("cu2702C70000", 600);
  EXPECT_EQ(grid_->RowRecord(0)->legStatus, -1);
  // A tick for a waiting row is dropped, so the row never mixes real-time figures with a snapshot
  // it has not had.
  EXPECT_EQ(grid_->RowRecord(0)->dPrice, 0);
}

TEST_F(LegGridTest, ContextMenuGreysWhatTheClickedPlaceCannotDo) {
  RECT cell{0, 0, 10, 10};
  POINT pt{5, 5};
  grid_->OnRClicked(0, 1, 1, &cell, &pt, 0);
  grid_->OnRClicked(0, 99, 1, &cell, &pt, 0);  // below the rows
  wnd_->DeleteAllLegs();
  // Row -1 with an empty list: even the commands that work on the list as a whole have nothing to
  // act on.
  grid_->OnRClicked(0, -1, 1, &cell, &pt, 0);
  ASSERT_EQ(test_->greyed.size(), 3u);
  EXPECT_EQ(test_->greyed[0], std::vector<UINT>{});
  EXPECT_EQ(test_->greyed[1], (std::vector<UINT>{8048, 8049, 8050}));
  EXPECT_EQ(test_->greyed[2], (std::vector<UINT>{8048, 8049, 8050, 8046, 8152})) << "no rows";
}

// Every volatility source, both sides and both kinds against Black-Scholes computed here.
TEST_F(ValuationTest, ValuationTableAgainstClosedFormBlackScholes) {
  // Fixes the remaining days at 30 in the loaded records, the figure handed to the closed form
  // below.
  for (const char* c : {"cu2702C70000", "cu2702P70000"}) std::memcpy(Code(c)->szDaysLeft, "0030", 4);
  const double hv = wnd_->GetUnderlyingInfo()->dHistoricalVolatility;
  struct Case {
    int row;
    int side, qty, source;
  };
  // Each of the two options meets all three volatility sources, and each is valued both bought and
  // sold.
  for (const Case& c : {Case{0, 0, 1, 0}, Case{0, 1, 3, 1}, Case{0, 0, 2, 2}, Case{1, 0, 1, 1}, Case{1, 1, 2, 0},
                        Case{1, 1, 1, 2}}) {
    main_->GetCondition().ConChange = c.source;
    main_->GetCondition().ConPer = 2550;
    Leg(c.row)->bSide = static_cast<BYTE>(c.side);
    Leg(c.row)->nQty = c.qty;
    grid_->RecalcAllRows(0);
    const OPT_LEG_ROW& r = *grid_->RowRecord(c.row);
    const bool call = c.row == 0;
    const double market = call ? 520 : 310;
    // The implied volatility gives back the market price.
    EXPECT_NEAR(odtest::BlackScholes(call, 70000, 70000, 30, 0.035, r.dIV).price, market, 1e-4) << c.row;
    // Source 2 uses the volatility just checked, so its theoretical price comes back to the market
    // price.
    const double vol = c.source == 0 ? hv : c.source == 1 ? 25.5 : r.dIV;
    const odtest::BsValues bs = odtest::BlackScholes(call, 70000, 70000, 30, 0.035, vol);
    const double sign = (c.side ? -1.0 : 1.0) * c.qty;
    const std::string what = std::to_string(c.row) + " side " + std::to_string(c.side) + " source " +
                             std::to_string(c.source);
    EXPECT_NEAR(r.dTheory, bs.price, 1e-6) << what;
    EXPECT_NEAR(r.dDelta, bs.delta * sign, 1e-9) << what;
    EXPECT_NEAR(r.dGamma, bs.gamma * sign, 1e-12) << what;
    EXPECT_NEAR(r.dTheta, bs.theta * sign, 1e-7) << what;
    EXPECT_NEAR(r.dVega, bs.vega * sign, 1e-7) << what;
    EXPECT_NEAR(r.dRho, bs.rho * sign, 1e-7) << what;
    // Strike and underlying are both 70000, so nothing is intrinsic and the whole market price is
    // time value.
    EXPECT_DOUBLE_EQ(r.dIntrinsic, 0) << "at the money";
    EXPECT_NEAR(r.dTimeValue, market, 1e-9);
    // The position value: (current - entry) x quantity x multiplier, sold legs negated.
    EXPECT_DOUBLE_EQ(r.dValue, 0) << "entry price from the snapshot";
  }
  // A non-finite result shows as "-".
  Code("cu2702C70000")->dStrikePrice = -1;
  grid_->RecalcAllRows(0);
  // A negative strike has no logarithm, so the greeks are not numbers. The cell shows a dash
  // instead of a meaningless figure.
  EXPECT_EQ(std::string(grid_->QuickGetText(Col(OPT_COL_DELTA), 0)), "-");
}

TEST_F(ValuationTest, FlashLastsOneSecondOnTheGridsClock) {
  // Replaces the running clock for this test, so the second passes in exact steps and not in real
  // time.
  platform::ManualClock clock;
  Push("cu2702C70000", 530);
  ASSERT_EQ(grid_->RowRecord(0)->bFlash, 1);
  clock.AdvanceMs(999);
  // The flash is put out by a message, so moving the clock is not enough: the messages have to be
  // handled before the row is read. At 999 ms it is still lit, at 1000 ms it is out.
  Pump();
  EXPECT_EQ(grid_->RowRecord(0)->bFlash, 1);
  clock.AdvanceMs(1);
  Pump();
  EXPECT_EQ(grid_->RowRecord(0)->bFlash, 0);
  // The underlying's move flashes every row for the same second.
  Push("cu2702", 70500);
  EXPECT_EQ(grid_->RowRecord(1)->bFlash, 1);
  clock.AdvanceMs(1000);
  Pump();
  EXPECT_EQ(grid_->RowRecord(1)->bFlash, 0);
}

}  // namespace legstest
