// The order life cycle: answers, refusals and fills of a signal's order, its automatic
// modification, and changes made from other screens; after every step the file's record
// and the record the monitors received.
#include "manager_fixture.h"

namespace ordertest {
namespace {

// Keeps a copy of the record from each accept notice and drops the other notices. Copies are
// needed because the manager goes on changing its record and removes it once the order is final.
class LastRecordMonitor : public CIFSystemMonitor {
 public:
  std::vector<RISE_SIGNAL_INFO> accepted;
  LRESULT OnSystemRiseSignalInfo(WPARAM, LPARAM) override { return 0; }
  LRESULT OnAcceptOrder(WPARAM w, LPARAM) override {
    accepted.push_back(*reinterpret_cast<RISE_SIGNAL_INFO*>(w));
    return 0;
  }
  LRESULT OnSystemDelete(WPARAM, LPARAM) override { return 0; }
  LRESULT OnSystemPositionString(WPARAM, LPARAM) override { return 0; }
  LRESULT OnSystemModify(WPARAM, LPARAM) override { return 0; }
  LRESULT OnAddOrderMsg(WPARAM, LPARAM) override { return 0; }
};

// Drives the manager through a whole order: Register enters a signal, Accept, Refuse and Fill
// deliver the terminal's notices, and Filed reads the result back from the report file. The
// signals and the monitor live as long as the fixture, because the manager is given pointers to
// them.
class LifeCycleTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // The registration belongs to the class and not to one manager, so it would outlast this test
    // if TearDown did not undo it.
    CSystemOrderMan::AddIFMonitor(&monitor_);
  }
  void TearDown() override {
    // Taken out before the manager is destroyed and before the fixture frees the monitor.
    CSystemOrderMan::RemoveIFMonitor(&monitor_);
    ManagerTest::TearDown();
  }
  // An automatic signal of quantity 5 with the given modification settings; its number.
  int Register(int firstOn, int firstDelay, int secondOn, int secondDelay, int quantity = 5, HWND window = nullptr) {
    // Held through a pointer because info.ExtInfo points into the Signal itself; growing the
    // vector must not move the object.
    signals_.push_back(std::make_unique<Signal>(1, 2, 1, window ? window : Window(1)));
    Signal& s = *signals_.back();
    s.info.Contracts = quantity;
    S_ORDER_SETTING_EX& x = s.block.Setting;
    // The master switch follows the two single ones, so Register(0, 0, 0, 0) gives an order
    // without automatic modification.
    x.AutoModify = firstOn || secondOn;
    x.FirstModify = firstOn;
    x.FirstSeconds = firstDelay;
    // Kind 0 is the current price in RecordingManager, so a modification takes the price the chart
    // has when it is due. It replaces the 17 that Signal sets.
    x.FirstPriceKind = 0;
    x.SecondModify = secondOn;
    x.SecondSeconds = secondDelay;
    x.SecondPriceKind = 0;
    man_->AddRiseSignalInfo(&chart_, &s.info, &s.log);
    // The first signal gets 10001, the second 10002. This holds only while a test enters its
    // signals through Register, each with one account, since several accounts give -1 instead of a
    // number.
    return static_cast<int>(10000 + signals_.size());
  }
  // Builds a terminal notice. In these tests kind 0 answers the order itself, 1 a modification and
  // 2 a cancellation. With seq 0 the order has to be found through its parent number; own 0 marks
  // an answer to something the manager did not send.
  static RCV_ORDERINFO Answer(int seq, const char* order, int quantity, int kind = 0, const char* parent = "",
                              int own = 1) {
    RCV_ORDERINFO r;
    r.SignalSeq = seq;
    r.Own = own;
    std::strncpy(r.OrderNumber, order, sizeof(r.OrderNumber));
    std::strncpy(r.ParentOrderNumber, parent, sizeof(r.ParentOrderNumber));
    r.Quantity = quantity;
    r.AnswerKind = kind;
    r.Price = 3499;
    return r;
  }
  void Accept(RCV_ORDERINFO r) { man_->OnAcceptSystemOrder(&r); }
  // Takes the notice by value, so setting Refused does not alter the caller's copy.
  void Refuse(RCV_ORDERINFO r) {
    r.Refused = 1;
    man_->OnAcceptSystemOrder(&r);
  }
  void Fill(const char* order, int quantity, double price) {
    // The signal number is 0, so a fill can be matched by its order number only.
    RCV_ORDERINFO r = Answer(0, order, quantity);
    r.Price = price;
    man_->OnChegyulSystemOrder(&r);
  }
  // The signal's record as the file holds it, checked against what the monitors were told.
  RISE_SIGNAL_INFO Filed(int seq) {
    const std::string file = ReadReport();
    // Records are 600 bytes each in the order of registration: signal 10002 has index 1 and
    // occupies bytes 600 to 1199.
    const size_t index = static_cast<size_t>(seq - 10001);
    EXPECT_GE(file.size(), (index + 1) * 600);
    // EXPECT_GE does not end the function, and RecordAt would read past the end of a short file.
    if (file.size() < (index + 1) * 600) return {};
    RISE_SIGNAL_INFO r = RecordAt(file, index);
    EXPECT_EQ(std::string(8, '\0'), std::string(r.Detail.Password, 8));
    EXPECT_EQ('8' ^ kCipher, r.Detail.Account[0]) << "enciphered";
    // Compared only when the latest notice was about this signal; otherwise the last copy is
    // another signal's record.
    if (!monitor_.accepted.empty() && monitor_.accepted.back().Detail.SignalSeq == seq) {
      EXPECT_EQ(0, std::memcmp(&r, &monitor_.accepted.back(), sizeof(r))) << "the monitors got the file's record";
    }
    return r;
  }
  // Signals still followed in memory. A final status such as filled, refused or cancelled takes
  // the signal out, while its record stays in the file.
  int Details() const { return static_cast<int>(man_->GetSignalArray()->GetSize()); }

  LastRecordMonitor monitor_;
  std::vector<std::unique_ptr<Signal>> signals_;
};

TEST_F(LifeCycleTest, AnswersRefusalsAndFills) {
  // Quantity 0 for a signal of 5 is a full acceptance.
  int seq = Register(0, 0, 0, 0);
  Accept(Answer(seq, "1001", 0));
  EXPECT_EQ(kSignalAccepted, Filed(seq).Detail.Status);
  EXPECT_EQ(std::string("1001"), Filed(seq).Detail.OrderNumber);
  EXPECT_EQ(1, Details());
  // A refusal of an accepted order changes nothing.
  const size_t told = monitor_.accepted.size();
  Refuse(Answer(seq, "1001", 0));
  EXPECT_EQ(told, monitor_.accepted.size());
  EXPECT_EQ(kSignalAccepted, Filed(seq).Detail.Status);
  // Fills of 2 and 3: partly filled, then filled with the second fill's price; the detail goes.
  Fill("1001", 2, 3498);
  EXPECT_EQ(kSignalPartFilled, Filed(seq).Detail.Status);
  EXPECT_EQ(2, Filed(seq).FilledQuantity);
  Fill("  0001001", 3, 3497.5);  // blanks and zeros before the number
  RISE_SIGNAL_INFO r = Filed(seq);
  EXPECT_EQ(kSignalFilled, r.Detail.Status);
  // 2 + 3 reaches the ordered 5, which makes the order filled. The fill price is the last one,
  // 3497.5, and not the average of 3497.7.
  EXPECT_EQ(5, r.FilledQuantity);
  EXPECT_DOUBLE_EQ(3497.5, r.FillPrice);
  EXPECT_EQ(0, Details());

  // Quantity 3 of 5: changed in part, final.
  seq = Register(0, 0, 0, 0);
  Accept(Answer(seq, "1002", 3));
  EXPECT_EQ(kSignalPartChanged, Filed(seq).Detail.Status);
  EXPECT_EQ(0, Details());
  // A refusal of a new order.
  seq = Register(0, 0, 0, 0);
  // A refused new order has no order number, so the signal number has to identify it.
  Refuse(Answer(seq, "", 0));
  EXPECT_EQ(kSignalRefused, Filed(seq).Detail.Status);
  Accept(Answer(seq, "1003", 0));
  EXPECT_EQ(kSignalRefused, Filed(seq).Detail.Status) << "answers after a refusal are ignored";
  // A cancel answer, looked up by its parent order number.
  seq = Register(0, 0, 0, 0);
  Accept(Answer(seq, "1004", 0));
  // The signal number is 0 and 1005 is unknown, so only the parent leads to the signal; 01004
  // equals 1004 once the leading zero is dropped.
  Accept(Answer(0, "1005", 0, 2, "01004"));
  EXPECT_EQ(kSignalCancelled, Filed(seq).Detail.Status);
  // Notices that match nothing, or carry no order number, are ignored.
  const size_t before = monitor_.accepted.size();
  Fill("9999", 1, 1);
  Fill("", 1, 1);
  // -1 is what signals with several accounts carry, so it must not select any one signal.
  Accept(Answer(-1, "1006", 0));
  EXPECT_EQ(before, monitor_.accepted.size());
}

TEST_F(LifeCycleTest, OnlyTheSecondModificationRunsThirtySecondsAfterAcceptance) {
  // The first modification is switched off, so its 60 seconds must not hold back the second one's
  // 30.
  const int seq = Register(0, 60, 1, 30);
  Accept(Answer(seq, "2001", 0));
  // One millisecond short of 30 seconds; the next step lands exactly on the due time.
  Advance(29999);
  EXPECT_TRUE(man_->modifies.empty());
  Advance(1);
  ASSERT_EQ(1u, man_->modifies.size());
  EXPECT_EQ(kSignalModifySent, Filed(seq).Detail.Status);
  // ModifyState tells how far modification went: 1 and 2 mean the first or second was sent, 3 to 6
  // that it was stopped, by a foreign answer, a refusal, changed strategy settings or the
  // strategy's removal.
  EXPECT_EQ(2, Filed(seq).Detail.ModifyState);
  Accept(Answer(0, "2002", 0, 1, "2001"));
  Advance(120000);
  EXPECT_EQ(1u, man_->modifies.size());
}

TEST_F(LifeCycleTest, AutomaticModificationThroughItsWholePath) {
  chart_.current = 3510;
  const int seq = Register(1, 1, 1, 1);
  Accept(Answer(seq, "3001", 0));
  EXPECT_EQ(1, man_->GetTimer().GetCount());
  Advance(1000);
  ASSERT_EQ(1u, man_->modifies.size());
  EXPECT_DOUBLE_EQ(3510, man_->modifies[0].second) << "the current price kind";
  RISE_SIGNAL_INFO r = Filed(seq);
  EXPECT_EQ(kSignalModifySent, r.Detail.Status);
  EXPECT_EQ(1, r.Detail.ModifyState);
  // The used delay is cleared to -1, which marks the first modification as spent.
  EXPECT_EQ(-1, r.Detail.FirstDelay);
  // The confirmation carries a new order number. The signal is found through the parent 3001 and
  // from then on goes by 3002, which the next answer names as its parent.
  Accept(Answer(0, "3002", 0, 1, "3001"));
  r = Filed(seq);
  EXPECT_EQ(kSignalAccepted, r.Detail.Status);
  EXPECT_EQ(std::string("3002"), r.Detail.OrderNumber);
  chart_.current = 3520;
  // The second delay runs from the confirmation of the first modification, so one more second
  // makes it due.
  Advance(1000);
  ASSERT_EQ(2u, man_->modifies.size());
  EXPECT_DOUBLE_EQ(3520, man_->modifies[1].second);
  EXPECT_EQ(2, Filed(seq).Detail.ModifyState);
  Accept(Answer(0, "3003", 0, 1, "3002"));
  Advance(10000);
  EXPECT_EQ(2u, man_->modifies.size()) << "at most twice";
  EXPECT_EQ(kSignalAccepted, Filed(seq).Detail.Status);

  // A fill drops the pending modification.
  const int filled = Register(1, 1, 1, 1);
  Accept(Answer(filled, "3101", 0));
  // Arrives before the one-second delay is over, while the modification is still waiting.
  Fill("3101", 2, 3500);
  Advance(5000);
  // The manager's list is never cleared in this test, so 2 still means the two modifications of
  // the first order.
  EXPECT_EQ(2u, man_->modifies.size());
  EXPECT_EQ(kSignalPartFilled, Filed(filled).Detail.Status);

  // An answer that is not the manager's own stops modification (state 3).
  const int other = Register(1, 1, 1, 1);
  Accept(Answer(other, "3201", 0, 0, "", 0));
  EXPECT_EQ(3, Filed(other).Detail.ModifyState);
  EXPECT_EQ(0, Filed(other).Detail.AutoModify);
  Advance(5000);
  EXPECT_EQ(2u, man_->modifies.size());
}

TEST_F(LifeCycleTest, ARefusedModificationStopsOrIsRetried) {
  const int seq = Register(1, 1, 1, 1);
  Accept(Answer(seq, "4001", 0));
  Advance(1000);
  ASSERT_EQ(1u, man_->modifies.size());
  // A refused modification has no new order number; it names the signal and, as parent, the order
  // that stays in force.
  RCV_ORDERINFO refusal = Answer(seq, "", 0, 1, "4001");
  refusal.Message = "price out of range";
  Refuse(refusal);
  RISE_SIGNAL_INFO r = Filed(seq);
  EXPECT_EQ(kSignalModifyRefused, r.Detail.Status);
  EXPECT_EQ(4, r.Detail.ModifyState);
  EXPECT_EQ(0, r.Detail.AutoModify);
  Advance(5000);
  EXPECT_EQ(1u, man_->modifies.size());

  // A terminal that lets refusals through retries every 500 ms, 60 times at most.
  man_->checkErrorAnswer = 0;
  const int retried = Register(1, 1, 0, 0);
  Accept(Answer(retried, "4101", 0));
  Advance(1000);
  size_t sent = 1;
  // The first signal's modification is subtracted, so sent starts at 1. Each refusal and 500 ms
  // add one, up to 61 after sixty rounds; the next round adds none and breaks. The bound of 100
  // only keeps a manager that retries without limit from looping forever.
  for (int i = 0; i < 100; ++i) {
    RCV_ORDERINFO again = Answer(retried, "", 0, 1, "4101");
    Refuse(again);
    Advance(500);
    if (man_->modifies.size() - 1 == sent) break;  // no retry this time
    sent = man_->modifies.size() - 1;
  }
  EXPECT_EQ(61u, man_->modifies.size() - 1) << "the first modification and its 60 retries";
  // Running out of retries ends in the same state as a refusal that stops at once.
  EXPECT_EQ(4, Filed(retried).Detail.ModifyState);
}

TEST_F(LifeCycleTest, ChangesFromOtherScreens) {
  char number[] = "5001";
  int seq = Register(0, 0, 0, 0);
  Accept(Answer(seq, number, 0));
  // Returns the number of the signal it changed, or 0 if no followed order has that number. The
  // third argument is 0 for a cancellation and 1 for a modification, the last one the quantity.
  EXPECT_EQ(seq, man_->OnAnotherModCanOrder(number, 4, 0, 0));
  EXPECT_EQ(kSignalCancelled, Filed(seq).Detail.Status);
  EXPECT_EQ(0, man_->OnAnotherModCanOrder(number, 4, 0, 0)) << "final: the detail is gone";

  char modified[] = "5002";
  seq = Register(0, 0, 0, 0);
  Accept(Answer(seq, modified, 0));
  // A modification of all 5 leaves the order open, so the next call still finds it. Modifying only
  // 2 of the 5 ends it as changed in part.
  EXPECT_EQ(seq, man_->OnAnotherModCanOrder(modified, 4, 1, 5));
  EXPECT_EQ(kSignalModifySent, Filed(seq).Detail.Status);
  EXPECT_EQ(seq, man_->OnAnotherModCanOrder(modified, 4, 1, 2));
  EXPECT_EQ(kSignalPartChanged, Filed(seq).Detail.Status);

  char large[] = "5003";
  seq = Register(0, 0, 0, 0, 150);  // above the symbol's maximum
  // 150 exceeds the limit of 100 in the fixture's code table. The status set at registration
  // survives both a partial answer of 40 and a partial cancellation of 30.
  Accept(Answer(seq, large, 40));
  EXPECT_EQ(kSignalAboveMaximum, Filed(seq).Detail.Status);
  EXPECT_EQ(seq, man_->OnAnotherModCanOrder(large, 4, 0, 30));
  EXPECT_EQ(kSignalAboveMaximum, Filed(seq).Detail.Status);
}

TEST_F(LifeCycleTest, AMissingReportFileLosesNoFill) {
  const int seq = Register(0, 0, 0, 0);
  Accept(Answer(seq, "7001", 0));
  // Removed between acceptance and fill, so the fill finds no record to update in place.
  ASSERT_TRUE(DeleteFile(".\\data\\RSList.rpt"));
  Fill("7001", 5, 3490);
  EXPECT_EQ(0, Details()) << "the final detail is removed";
  ASSERT_FALSE(monitor_.accepted.empty());
  EXPECT_EQ(kSignalFilled, monitor_.accepted.back().Detail.Status);
  // The whole record is back although its detail was just removed, so the rewrite must happen
  // while the signal is still held or from another copy.
  RISE_SIGNAL_INFO r = Filed(seq);  // written again from memory
  EXPECT_EQ(kSignalFilled, r.Detail.Status);
  EXPECT_EQ(5, r.FilledQuantity);
}

TEST_F(LifeCycleTest, StoppingAStrategysModifications) {
  // The window ties a signal to its strategy, so two windows make two strategies that can be
  // stopped separately.
  const int a = Register(1, 1, 1, 1, 5, Window(1));
  const int b = Register(1, 1, 1, 1, 5, Window(2));
  Accept(Answer(a, "6001", 0));
  Accept(Answer(b, "6002", 0));
  SYSTEM_MONITOR_INFO first, second;
  first.Window = Window(1);
  second.Window = Window(2);
  // The first call for a window only enters the strategy: signal b keeps state 0 after it. The
  // repeated call for the first window is what stops signal a.
  man_->SetSystemApplyInfo(&first);
  man_->SetSystemApplyInfo(&second);
  man_->SetSystemApplyInfo(&first);  // its settings change
  EXPECT_EQ(5, Filed(a).Detail.ModifyState);
  EXPECT_EQ(0, Filed(b).Detail.ModifyState);
  EXPECT_EQ(nullptr, man_->GetTimer().Find(a));
  ASSERT_NE(nullptr, man_->GetTimer().Find(b));
  // Removal works by list index, which FindSystemApplyInfo looks up from the window. It leaves
  // state 6, where changed settings leave 5.
  man_->RemoveSystemInfo(man_->FindSystemApplyInfo(Window(2)));
  EXPECT_EQ(6, Filed(b).Detail.ModifyState);
  EXPECT_EQ(0, man_->GetTimer().GetCount());
  Advance(5000);
  EXPECT_TRUE(man_->modifies.empty());
}

}  // namespace
}  // namespace ordertest
