// The formula notice window within one process: the size and text checks, the formula
// notices on the frames' canvases, and the real-time broadcast, which releases its sender
// before the frames get the record.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "formula_notices_fixture.h"
#include "formulaui/manager.h"
#include "stratlab/graphs/optvalmanager.h"

namespace charttests {
namespace {

// Sends one notice as WM_COPYDATA and hands back the window's answer. Without a window it gives
// -1, which can't pass for the 0 or 1 the tests expect. SendMessage returns only once the notice
// is handled, so `cds` and the data need to live just for this call.
LRESULT Notice(ULONG_PTR code, const void* data, DWORD size) {
  CRcvFormulaNotify* notify = stratlab::CreateFormulaNotify();
  if (notify == nullptr) return -1;
  COPYDATASTRUCT cds{code, size, const_cast<void*>(data)};
  return notify->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
}

// The record starts zeroed and each copy stops one byte before the end of its field, so both paths
// stay terminated even when a long text is cut.
MODIFY_FORMULA Record(const char* path, const char* newPath = "") {
  MODIFY_FORMULA record{};
  record.kind = 1;
  std::strncpy(record.path, path, sizeof record.path - 1);
  std::strncpy(record.newPath, newPath, sizeof record.newPath - 1);
  return record;
}

// A real-time block: 12-byte head, then the record.
std::vector<unsigned char> RealtimeBlock(const char* code, size_t recordSize) {
  // A 172-byte record gives a block of 12 + 172 = 184 bytes. The zero fill also ends the code's
  // text, because the copy below leaves out its terminator; the code must therefore be shorter
  // than the record.
  std::vector<unsigned char> block(12 + recordSize, 0);
  const int32_t kind = 7, flag = 1;
  std::memcpy(block.data(), &kind, 4);
  std::memcpy(block.data() + 4, &flag, 4);
  std::memcpy(block.data() + 12, code, std::strlen(code));  // the record starts with its code
  return block;
}

using FormulaNotices = FormulaChartTest;

// The applied formula has the path of `good` apart from letter case, so a short delete or rename
// that slipped past the size check would show in the canvas's paths.
TEST_F(FormulaNotices, BlocksOfTheWrongSizeOrWithOpenTextsAreRefusedAndChangeNothing) {
  TestFrame* frame = FrameWithCanvases(1);
  ASSERT_NE(frame, nullptr);
  CCanvas* canvas = frame->Canvas(0);
  Apply(canvas, FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.QIN");
  MODIFY_FORMULA good = Record("c:\\f\\ma.qin", "C:\\F\\MA2.QIN");
  MODIFY_FORMULA openPath = good;
  // Overwrites the final zero too, so the text has no end inside its field.
  std::memset(openPath.path, 'x', sizeof openPath.path);
  MODIFY_FORMULA openNewPath = good;
  std::memset(openNewPath.newPath, 'x', sizeof openNewPath.newPath);
  _MODIFY_FORMULA_TREE tree{};
  const std::vector<unsigned char> full = RealtimeBlock("cu2701", 172);
  struct Row {
    const char* what;
    ULONG_PTR code;
    const void* data;
    DWORD size;
  } rows[] = {
      {"deleted, one byte short", 3, &good, 1027},
      {"renamed, one byte short", 4, &good, 1027},
      {"deleted, path without its end", 3, &openPath, sizeof openPath},
      {"renamed, new path without its end", 4, &openNewPath, sizeof openNewPath},
      {"changed, no block", 2, nullptr, 1029},
      {"tree, one byte short", 5, &tree, 1291},
      {"real time, one byte short", 4444, full.data(), 183},
      {"real time, the size value instead of the block's", 4444, full.data(), 180},
      {"unknown code", 6, &good, sizeof good},
  };
  // The rows share one canvas, so its paths and updates are checked after each of them. The
  // real-time sizes come from the 184-byte block: 183 is one byte short, and 180 is 184 less four.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Notice(row.code, row.data, row.size), 0);
    EXPECT_EQ(Paths(canvas), std::vector<std::string>{"C:\\F\\MA.QIN"});
    EXPECT_TRUE(frame->Canvas(0)->updates.empty());
  }
  // The same path in another letter case, in a whole block: applied.
  EXPECT_EQ(Notice(FORMULA_NOTICE_IN_USE, &good, sizeof good), 1);
  EXPECT_EQ(Notice(FORMULA_NOTICE_IN_USE, &good, 1028), 1) << "the spare byte is not needed";
  MODIFY_FORMULA other = Record("C:\\F\\RSI.QIN");
  EXPECT_EQ(Notice(FORMULA_NOTICE_IN_USE, &other, sizeof other), 0);
}

// The steps build on each other: the rename leaves RSI2 on the first frame's second canvas, the
// change notices empty both MA canvases, and the delete at the end works on a formula added to one
// of those.
TEST_F(FormulaNotices, DeletedRenamedAndChangedFormulasReachEveryFrame) {
  TestFrame* first = FrameWithCanvases(2);
  TestFrame* second = FrameWithCanvases(1);
  ASSERT_TRUE(first && second);
  Apply(first->Canvas(0), FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.qin");
  Apply(first->Canvas(1), FORMULA_OBJECT_INDICATOR, "RSI", "C:\\F\\RSI.qin");
  Apply(second->Canvas(0), FORMULA_OBJECT_INDICATOR, "MA", "C:\\F\\MA.qin");

  MODIFY_FORMULA renamed = Record("c:\\f\\rsi.QIN", "C:\\F\\RSI2.qin");
  EXPECT_EQ(Notice(FORMULA_NOTICE_RENAMED, &renamed, sizeof renamed), 1);
  EXPECT_EQ(Paths(first->Canvas(1)), std::vector<std::string>{"C:\\F\\RSI2.qin"});
  EXPECT_EQ(Notice(FORMULA_NOTICE_RENAMED, &renamed, sizeof renamed), 0) << "nothing has the old path now";

  int reapplied = 0;
  // The cast holds because Apply put a TestFormula at the head of each list. Both formulas share
  // one counter, and either way of re-applying raises it, so 2 means one call for each frame.
  static_cast<TestFormula*>(first->Canvas(0)->GetFormulaObjects()->GetHead())->reapplied = &reapplied;
  static_cast<TestFormula*>(second->Canvas(0)->GetFormulaObjects()->GetHead())->reapplied = &reapplied;
  MODIFY_FORMULA changed = Record("C:\\F\\MA.qin");
  main_.answer = IDYES;
  EXPECT_EQ(Notice(FORMULA_NOTICE_CHANGED, &changed, sizeof changed), 1);
  ASSERT_EQ(main_.texts.size(), 1u) << "asked once for both frames";
  EXPECT_NE(main_.texts[0].find("\"MA\""), std::string::npos) << main_.texts[0];
  EXPECT_EQ(reapplied, 2) << "yes re-applies it on every chart";
  main_.answer = IDNO;
  EXPECT_EQ(Notice(FORMULA_NOTICE_CHANGED, &changed, sizeof changed), 1);
  EXPECT_TRUE(Paths(first->Canvas(0)).empty()) << "no removes it";
  EXPECT_TRUE(Paths(second->Canvas(0)).empty());

  Apply(second->Canvas(0), FORMULA_OBJECT_SHOWME, "Break", "C:\\F\\Break.qsm");
  MODIFY_FORMULA deleted = Record("C:\\F\\BREAK.QSM");
  EXPECT_EQ(Notice(FORMULA_NOTICE_DELETED, &deleted, sizeof deleted), 1);
  EXPECT_TRUE(Paths(second->Canvas(0)).empty());
  EXPECT_EQ(Notice(FORMULA_NOTICE_DELETED, &deleted, sizeof deleted), 0);
  EXPECT_EQ(Paths(first->Canvas(1)), std::vector<std::string>{"C:\\F\\RSI2.qin"}) << "others stay";
}

// The notice names the signal's file, not the strategy's. The link is the strategy's signal name:
// MASIGNAL has to match MaSignal.qsg without regard to letter case, folder or extension. "Other"
// has no such strategy on the chart and must keep its entry.
TEST_F(FormulaNotices, AChangedSignalDropsTheStoredOptimisationOfTheStrategiesMadeOfIt) {
  TestFrame* frame = FrameWithCanvases(1);
  ASSERT_NE(frame, nullptr);
  auto* strategy = new TestStrategy("Cross", "C:\\F\\Cross.qst");
  strategy->GetSignalNames().Add("MASIGNAL");
  frame->Canvas(0)->AddFormulaObject(strategy);
  OptimizeKind kind{1, 2};
  COptValManager::GetStore().InsertOptimize("Cross", &kind, nullptr);
  COptValManager::GetStore().InsertOptimize("Other", &kind, nullptr);
  MODIFY_FORMULA changed = Record("C:\\F\\MaSignal.qsg");
  EXPECT_EQ(Notice(FORMULA_NOTICE_CHANGED, &changed, sizeof changed), 1);
  EXPECT_EQ(COptValManager::GetStore().GetItem("Cross"), nullptr);
  EXPECT_NE(COptValManager::GetStore().GetItem("Other"), nullptr);
  // The store is reached through a static accessor and outlives this test, so the remaining
  // "Other" entry is cleared here.
  COptValManager::GetStore().DeleteAllItem();
}

TEST_F(FormulaNotices, WithoutFramesOnlyTheRealTimeBroadcastAnswers) {
  ASSERT_EQ(CStratlabChart::GetFrameCount(), 0);
  MODIFY_FORMULA record = Record("C:\\F\\MA.qin");
  EXPECT_EQ(Notice(FORMULA_NOTICE_IN_USE, &record, sizeof record), 0);
  EXPECT_EQ(Notice(FORMULA_NOTICE_DELETED, &record, sizeof record), 0);
  // This block is 12 + 56 = 68 bytes, so 184 is not the only size that is accepted.
  const std::vector<unsigned char> block = RealtimeBlock("cu2701", 56);
  EXPECT_EQ(Notice(4444, block.data(), static_cast<DWORD>(block.size())), 1);
}

// A canvas that, when handed an update, waits a while for the sender to be released.
class ReleaseCheckingCanvas : public RecordingCanvas {
 public:
  // Set by the sender's thread and read by the one that serves the canvas, hence atomic. It is
  // static because the frame's factory creates the canvas.
  static std::atomic<bool> senderReturned;
  bool sawSenderReturned = false;
  // Waits at most 1000 x 10 ms, about ten seconds. If the record were handed over while the sender
  // was still blocked in SendMessage, the flag could not change; the limit turns that deadlock
  // into a false `sawSenderReturned`. The base class records the update only after the wait, when
  // the sender's memory has been wiped.
  void TakeUpdate(void* pHeader, int nSize) override {
    for (int i = 0; i < 1000 && !senderReturned; ++i) ::Sleep(10);
    sawSenderReturned = senderReturned;
    RecordingCanvas::TakeUpdate(pHeader, nSize);
  }
};
std::atomic<bool> ReleaseCheckingCanvas::senderReturned{false};

class ReleaseCheckingFrame : public TestFrame {
 protected:
  // Makes CreateCanvas produce the waiting canvas, which the test's static_cast relies on.
  CCanvas* NewCanvasObject() override { return new ReleaseCheckingCanvas; }
};

// The sender needs a thread of its own: a message sent from the window's own thread would run as a
// plain call, and the sender could not return before the canvas is served.
TEST_F(FormulaNotices, TheRealTimeBroadcastReleasesItsSenderBeforeTheFramesGetTheRecord) {
  auto* frame = MakeFrame<ReleaseCheckingFrame>(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  auto* canvas = static_cast<ReleaseCheckingCanvas*>(frame->CreateCanvas(1, 0));
  HWND notify = stratlab::CreateFormulaNotify()->GetSafeHwnd();
  // Must be reset before the thread starts, or a value left from an earlier run would end the
  // canvas's wait at once.
  ReleaseCheckingCanvas::senderReturned = false;
  struct Sender {
    HWND notify;
    LRESULT answer = -1;
    static DWORD WINAPI Run(LPVOID p) {
      auto* self = static_cast<Sender*>(p);
      std::vector<unsigned char> block = RealtimeBlock("cu2701", 172);
      COPYDATASTRUCT cds{4444, static_cast<DWORD>(block.size()), block.data()};
      self->answer = ::SendMessage(self->notify, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
      // Once released, the sender's block and its description are gone.
      std::memset(block.data(), 0, block.size());
      std::memset(&cds, 0, sizeof cds);
      // Set last, so a canvas that sees true also finds the block and its description already
      // zeroed.
      ReleaseCheckingCanvas::senderReturned = true;
      return 0;
    }
  } sender{notify};
  HANDLE thread = ::CreateThread(nullptr, 0, &Sender::Run, &sender, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The notice is served while this thread pumps; a loaded machine may take a while.
  for (int i = 0; i < 2000 && (canvas->updates.empty() || ::WaitForSingleObject(thread, 0) != WAIT_OBJECT_0); ++i) {
    // Sent messages from the other thread are delivered while this one pumps. The loop goes on
    // until the update has arrived and the thread has ended, for up to 2000 rounds of 5 ms sleep.
    platform::test::PumpMessages();
    ::Sleep(5);
  }
  EXPECT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  ::CloseHandle(thread);
  // Read only after the wait for the thread, which writes this field; `sender` is a local that the
  // thread uses through a pointer.
  const LRESULT answer = sender.answer;
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(canvas->updates.size(), 1u);
  EXPECT_EQ(frame->GetRejectedUpdateCount(), 0);
  EXPECT_TRUE(canvas->sawSenderReturned);
  // 12 + 172 = 184 bytes were sent, and 184 - 4 = 180 arrive.
  EXPECT_EQ(canvas->updates[0].size, 180) << "the block's size less the sender's four bytes";
  EXPECT_EQ(canvas->updates[0].kind, 7);
  EXPECT_STREQ(canvas->updates[0].record.code, "cu2701") << "the record was copied before the release";
}

}  // namespace
}  // namespace charttests
