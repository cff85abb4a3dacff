// The chart frame's real-time entry: size checks by mode, the widened simple record, the
// whole-tick switch between the two entries, the request limits, the first-only message box
// for rejected updates, and the update log byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "stratlab/canvas/chart_property_sheet.h"
#include "chart_fixture.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/xpoint.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// Builds a complete trade record in which only the price varies. The time packs hour, minute,
// second and four further digits, so 1030150000 is 10:30:15. Tests that need another instrument or
// session overwrite the fields afterwards.
UPDATECHART_DATA ChartRecord(double price) {
  UPDATECHART_DATA r{};
  // The code field is padded with blanks and has no terminator: six characters are copied over the
  // blanks, so the zeros from r{} must not remain behind them.
  std::memset(r.code, ' ', sizeof r.code);
  std::memcpy(r.code, "rb2701", 6);
  r.date = 20261216;
  r.time = 1030150000;
  r.tradeDate = 20261216;
  r.barSequence = 7;
  r.price = price;
  r.open = 3500;
  r.high = 3560;
  r.low = 3490;
  r.volume = 12345;
  r.tickVolume = 3;
  r.tradeCount = 1;
  return r;
}

// The short record carries a code, date, time and price and nothing about volume. What the frame
// fills in when it widens this record is checked against these values.
UPDATESIMPLE_DATA SimpleRecord(double price) {
  UPDATESIMPLE_DATA r{};
  std::memset(r.code, ' ', sizeof r.code);
  std::memcpy(r.code, "cu2702", 6);
  r.date = 20261216;
  r.time = 1415000000;
  r.price = price;
  return r;
}

class RealtimeEntryTest : public ChartTest {
 protected:
  // A frame of the mode with two canvases.
  TestFrame* FrameWithCanvases(int nMode, void* pMemory = nullptr) {
    // pMemory lets a test choose the address the frame is built at. The log tests need that
    // because the log file's name is derived from the address.
    TestFrame* frame = MakeFrame(nMode, CRect(0, 0, 1000, 700), pMemory);
    if (frame == nullptr) return nullptr;
    frame->CreateCanvas(1, 0);
    frame->CreateCanvas(1, 0);
    return frame;
  }
  UPDATECHART_DATA chart_ = ChartRecord(3521);
  UPDATESIMPLE_DATA simple_ = SimpleRecord(81230);
  // A header is the kind, the flag and a pointer to the record. The kinds 11 and 12 differ so that
  // a delivered update shows which header it came from, and a flag of 1 is the value the frame
  // accepts. The pointers refer to the members above, so a header must not outlive the fixture.
  UPDATE_DATA_HEADER chartHeader_{11, 1, &chart_};
  UPDATE_DATA_HEADER simpleHeader_{12, 1, &simple_};
};

// The size passed in counts the two header words as well as the record: 180 is 8 + 172 for the
// chart record and 64 is 8 + 56 for the simple one. CHARTMODE_HOST_SIMPLE takes 64 and refuses
// 180; the other modes here take 180. A refused update reaches neither canvas and leaves one
// message.
TEST_F(RealtimeEntryTest, SizesAreCheckedByModeAndGoodUpdatesReachEveryCanvas) {
  struct Case {
    int mode;
    bool simple;
    int size;
    bool delivered;
    const char* message;
  } cases[] = {
      {CHARTMODE_REALTIME, false, 180, true, nullptr},
      {CHARTMODE_REALTIME, false, 64, false, "UPDATECHART_DATA Size Error!!"},
      {CHARTMODE_HOST, false, 180, true, nullptr},
      {CHARTMODE_SYNTHETIC, false, 179, false, "UPDATECHART_DATA Size Error!!"},
      {CHARTMODE_HOST_SIMPLE, true, 64, true, nullptr},
      {CHARTMODE_HOST_SIMPLE, false, 180, false, "UPDATESIMPLE_DATA Update Data Size Error!!"},
  };
  for (const Case& c : cases) {
    // The message list is process-wide, so it is emptied to make the count below belong to this
    // case alone.
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    // Each case needs a new frame, because a frame shows a message for its first rejected update
    // and stays quiet after that.
    TestFrame* frame = FrameWithCanvases(c.mode);
    ASSERT_NE(frame, nullptr);
    frame->OnChartUpdateData(c.simple ? &simpleHeader_ : &chartHeader_, c.size);
    for (int i = 0; i < 2; ++i) {
      RecordingCanvas* canvas = frame->Canvas(i);
      ASSERT_EQ(canvas->updates.size(), c.delivered ? 1u : 0u) << "mode " << c.mode << " size " << c.size;
      // A rejected update leaves the list empty, so updates[0] must not be read.
      if (!c.delivered) continue;
      // The canvas sees 180 in the simple mode too: the 64-byte update has been widened to a chart
      // record before delivery.
      EXPECT_EQ(canvas->updates[0].size, 180);
      EXPECT_EQ(canvas->updates[0].kind, c.simple ? 12 : 11) << "the kind passes unchanged";
      EXPECT_FALSE(canvas->updates[0].extended);
    }
    const std::vector<std::string> messages = Messages();
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], c.message);
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

TEST_F(RealtimeEntryTest, AWidenedSimpleUpdateIsOneTradeOfVolumeOne) {
  TestFrame* frame = FrameWithCanvases(CHARTMODE_HOST_SIMPLE);
  ASSERT_NE(frame, nullptr);
  frame->OnChartUpdateData(&simpleHeader_, 64);
  ASSERT_EQ(frame->Canvas(1)->updates.size(), 1u);
  const UPDATECHART_DATA& r = frame->Canvas(1)->updates[0].record;
  // Compares all 40 bytes of the code, blanks included, since the field has no terminator to stop
  // at.
  EXPECT_EQ(std::memcmp(r.code, simple_.code, 40), 0);
  EXPECT_EQ(uint32_t{r.date}, 20261216u);
  EXPECT_EQ(static_cast<uint32_t>(r.time), 1415000000u);
  EXPECT_EQ(double{r.price}, 81230);
  EXPECT_EQ(+r.tickVolume, 1.0);
  EXPECT_EQ(+r.tradeCount, 1);
  EXPECT_EQ(+r.updateKind, 0);
  // The fields set by the widening are cleared in a copy, and the whole copy is then compared with
  // a zeroed record. A field that the widening fills by mistake, such as open or volume, therefore
  // fails here without being named. A field newly filled on purpose must be added to this list.
  UPDATECHART_DATA rest = r;  // everything else is zero
  std::memset(rest.code, 0, 40);
  rest.date = rest.time = 0;
  rest.price = rest.tickVolume = 0;
  rest.tradeCount = 0;
  const UPDATECHART_DATA zero{};
  EXPECT_EQ(std::memcmp(&rest, &zero, sizeof zero), 0);
}

TEST_F(RealtimeEntryTest, AFlagOtherThanOneIsDroppedSilently) {
  TestFrame* frame = FrameWithCanvases(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  // Size 64 is wrong for this mode, so a size check made first would raise the message and the
  // rejected count. Both staying untouched shows that the flag is tested before the size.
  chartHeader_.flag = 0;
  frame->OnChartUpdateData(&chartHeader_, 64);  // a size error too, but the flag comes first
  EXPECT_TRUE(frame->Canvas(0)->updates.empty());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(frame->GetRejectedUpdateCount(), 0);

  // Flag and size are both right here, so the null record pointer alone must stop the update
  // before anything reads through it.
  UPDATE_DATA_HEADER empty{1, 1, nullptr};  // a header without its record is dropped too
  frame->OnChartUpdateData(&empty, 180);
  EXPECT_TRUE(frame->Canvas(0)->updates.empty());
}

TEST_F(RealtimeEntryTest, OnlyTheFirstRejectedUpdateShowsAMessage) {
  TestFrame* frame = FrameWithCanvases(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  // 172 is the record without its two header words, so it fails the size check by 8 bytes. All
  // fifty are counted, but one message is shown.
  for (int i = 0; i < 50; ++i) frame->OnChartUpdateData(&chartHeader_, 172);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(frame->GetRejectedUpdateCount(), 50);
  frame->OnChartUpdateData(&chartHeader_, 180);
  EXPECT_EQ(frame->Canvas(0)->updates.size(), 1u) << "a good update after the errors still passes";
}

// The frame has two entries and one of them is open at a time. ApplyChartInfo chooses: period kind
// 0 with period -1 means whole ticks and opens the extended entry, while period 5 with the same
// kind opens the plain one again. The test goes through closed, open and closed again on one
// frame, then tries the other modes.
TEST_F(RealtimeEntryTest, WholeTicksSwitchDeliveryToTheExtendedEntry) {
  TestFrame* frame = FrameWithCanvases(CHARTMODE_HOST);
  ASSERT_NE(frame, nullptr);
  RecordingCanvas* canvas = frame->Canvas(0);
  // No chart info has been applied yet, so the frame isn't on whole ticks and the extended call is
  // dropped, although its header and size are good.
  frame->OnChartUpdateDataEX(&chartHeader_, 180, 5);
  EXPECT_TRUE(canvas->updates.empty()) << "the extended entry works only for whole ticks";

  CHART_PROPERTY property;
  ResetChartProperty(property);
  CChartPropertySheet::ReadProperty(property, -1);
  CHART_INFO info{};
  info.periodKind = 0;
  info.period = -1;
  frame->ApplyChartInfo(property, info);
  ASSERT_EQ(frame->GetWholeTick(), 1);
  // The plain entry is now closed, so a host that called both entries for one trade would still
  // deliver it once.
  frame->OnChartUpdateData(&chartHeader_, 180);
  EXPECT_TRUE(canvas->updates.empty());
  frame->OnChartUpdateDataEX(&chartHeader_, 180, 5);
  ASSERT_EQ(canvas->updates.size(), 1u);
  EXPECT_TRUE(canvas->updates[0].extended);
  // The third argument of the extended entry must arrive at the canvas as it was given.
  EXPECT_EQ(canvas->updates[0].extra, 5);
  EXPECT_EQ(frame->Canvas(1)->updates.size(), 1u);

  info.period = 5;
  frame->ApplyChartInfo(property, info);
  EXPECT_EQ(frame->GetWholeTick(), 0);
  frame->OnChartUpdateData(&chartHeader_, 180);
  // The count goes from 1 to 2, so the plain entry delivers again as soon as the period is no
  // longer -1.
  EXPECT_EQ(canvas->updates.size(), 2u);

  TestFrame* real = FrameWithCanvases(CHARTMODE_REALTIME);
  info.period = -1;
  // The same whole-tick settings as on the host frame, so the mode is what makes the difference
  // here.
  real->ApplyChartInfo(property, info);
  real->OnChartUpdateDataEX(&chartHeader_, 180, 5);
  EXPECT_TRUE(real->Canvas(0)->updates.empty()) << "nothing in the window modes";

  TestFrame* simple = FrameWithCanvases(CHARTMODE_HOST_SIMPLE);
  simple->ApplyChartInfo(property, info);
  simple->OnChartUpdateDataEX(&simpleHeader_, 64, 2);
  ASSERT_EQ(simple->Canvas(0)->updates.size(), 1u);
  EXPECT_EQ(double{simple->Canvas(0)->updates[0].record.tickVolume}, 1.0) << "widened as on the plain entry";
}

// ApplyChartInfo turns the host's CHART_INFO into the request. A count of 0 becomes 300 and 9000
// is cut to 5000, while -5 passes through. The period's limit depends on the kind: 30000 of kind 1
// becomes 24000 and 500 of kind 0 becomes 300, but 99999 of kind 4 stays.
TEST_F(RealtimeEntryTest, RequestLimitsOfTheHostModes) {
  TestFrame* frame = MakeFrame(CHARTMODE_HOST);
  ASSERT_NE(frame, nullptr);
  struct Case {
    int count, kind, period;
    int expectCount, expectKind, expectPeriod;
  } cases[] = {
      {100, 1, 30000, 100, 1, 24000}, {100, 1, 24000, 100, 1, 24000}, {100, 0, 500, 100, 0, 300},
      {0, 1, 60, 300, 1, 60},         {9000, 1, 60, 5000, 1, 60},     {-5, 4, 99999, -5, 4, 99999},
      {10, 6, 700, 10, 1, 700},  // kinds are taken modulo 5
  };
  for (const Case& c : cases) {
    // ApplyChartInfo writes into the property, so each case starts from a newly read one and can't
    // inherit the values of the case before.
    CHART_PROPERTY property;
    ResetChartProperty(property);
    CChartPropertySheet::ReadProperty(property, -1);
    // The 4 after the count is the chart kind, which becomes 4 % 3 = 1 in the request.
    CHART_INFO info{c.count, 4, c.kind, c.period, 1, 1, 0, 20250101, 20251231, 0, 1, 3};
    frame->ApplyChartInfo(property, info);
    const CHART_REQUEST_INFO& r = property.request;
    EXPECT_EQ(+r.bongcount, c.expectCount) << c.count;
    // Kind 6 becomes 6 % 5 = 1, and its period of 700 stays because it is below that kind's 24000.
    EXPECT_EQ(+r.bongjugi_kind, c.expectKind) << c.kind;
    EXPECT_EQ(+r.bongjugi, c.expectPeriod) << c.period;
    EXPECT_EQ(+r.chartkind, 1) << "modulo 3";
    // The three flags were given as 1, 1 and 0, so the sum is 2.
    EXPECT_EQ(r.sujungjuga + r.buntickgap + r.buntickgap_today, 2);
    EXPECT_EQ(+r.StartDate, 0) << "the start date given is replaced";
    // The end date 20251231 is dropped in the same way, so the request holds 0 for both dates.
    EXPECT_EQ(+r.EndDate, 0);
    EXPECT_EQ(+r.startdaykind, 1);
    EXPECT_EQ(+r.enddaykind, 0);
    EXPECT_EQ(+r.marketKind, 3);
  }
}

// Follows one update the whole way: the frame passes it on, the stock gains a bar, the shared axis
// gains its stamp and the chart maps the new index. History has to be loaded first, because the
// new bar is judged against the count and close from before the update.
TEST_F(RealtimeEntryTest, UpdatesReachTheCanvasEnginesAndBecomeBars) {
  TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  // Set before the canvas is created, because this test looks at the bars an update makes and not
  // at a recorded list of updates.
  frame->recording = false;
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  ASSERT_NE(canvas, nullptr);
  CHART_PROPERTY property;
  ResetChartProperty(property);
  CChartPropertySheet::ReadProperty(property, -1);
  property.request.bongjugi = 60;
  property.request.bongcount = 30;
  ASSERT_TRUE(canvas->RequestChartData("cu2701", &property));
  // Answers the waiting requests one at a time and pumps messages in between, since handling an
  // answer may queue another request. The limit of 20 rounds ends the loop if requests keep
  // coming.
  for (int i = 0; i < 20 && !host_.pending.empty(); ++i) {
    host_.Deliver(1);
    platform::test::PumpMessages();
  }
  CStockBase* stock = canvas->GetMainStockObject();
  ASSERT_NE(stock, nullptr);
  const int bars = stock->GetMainStockDataCount();
  // The close is copied now, because the tail will be a different bar after the update.
  const double close = stock->GetTailStockData()->close;

  // The next trading day's night session opens a bar: the engine's thread packs the record
  // and notifies the canvas window, whose handler builds the bar.
  UPDATECHART_DATA night = ChartRecord(close + 100);
  // The code must be that of the loaded chart. The whole field is blanked again so that nothing of
  // ChartRecord's own code remains.
  std::memset(night.code, ' ', sizeof night.code);
  std::memcpy(night.code, "cu2701", 6);
  night.date = charttest::kTradingDate;
  night.time = 2100300000;
  // The trade is stamped 21:00:30 on the current date but belongs to the following trading date,
  // so date and tradeDate differ on purpose.
  night.tradeDate = charttest::kTradingDate + 1;
  night.open = night.high = night.low = close + 100;
  night.barSequence = 1;
  UPDATE_DATA_HEADER header{0, 1, &night};
  frame->OnChartUpdateData(&header, 180);
  // The loop below compares the signed difference to this deadline, which stays right when the
  // tick counter wraps. With a deadline of 0x100 and a current count of 0xFFFFFF00, the difference
  // is -512 and the wait goes on.
  const DWORD until = ::GetTickCount() + 10000;
  while (stock->GetMainStockDataCount() == bars && static_cast<int>(::GetTickCount() - until) < 0) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
    // The handler that builds the bar runs on this thread, so the count can't change unless
    // messages are pumped here.
    platform::test::PumpMessages();
  }
  ASSERT_EQ(stock->GetMainStockDataCount(), bars + 1);
  EXPECT_EQ(stock->GetTailStockData()->close, close + 100);
  // The new bar's stamp joined the shared axis, the view follows it and the chart maps it.
  CXPoint* x = canvas->GetXPoint();
  EXPECT_EQ(x->GetLastRealDateTime(), CBasicChart::KeyStamp(*stock->GetTailStockData()));
  int first = 0, last = 0;
  x->GetViewIndexRange(first, last);
  // The view may stop short of the axis end by the empty margin at most: with a last index of 40
  // and a margin of 5, anything from 35 up passes.
  EXPECT_GE(last, x->GetLastIndex() - canvas->GetCanvasProperty()->etc.MaginCount);
  auto* chart = dynamic_cast<CBasicChart*>(canvas->GetMainStock()->GetPriceChart());
  ASSERT_NE(chart, nullptr);
  // The index table also covers the margin on the right, so the newest bar lies that many places
  // before its end. A table of 36 entries with a margin of 5 gives 30.
  int mapped = chart->GetIndexTableLength() - 1 - canvas->GetCanvasProperty()->etc.MaginCount;
  chart->MapBarIndex(&mapped);
  // MapBarIndex replaces the axis index with the bar's own index. There are now bars + 1 bars, so
  // the newest one has the zero-based index bars.
  EXPECT_EQ(mapped, bars);
  EXPECT_EQ(canvas->GetStoredBarCount(), x->GetDataCount());
}

// The log is the process's first frame's: these cases run each in a process of their own,
// in a folder of their own.
class UpdateLogTest : public RealtimeEntryTest {
 protected:
  // The folder, the settings file and the memory must all be ready before a test creates its
  // frame, because the frame looks for WriteLogFile.ini and opens the log when it is built.
  void SetUp() override {
    RealtimeEntryTest::SetUp();
    saved_ = fs::current_path();
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("stratlab_log_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
    std::ofstream(dir_ / "WriteLogFile.ini") << "[UpdateData]\nWrite=1\n";
    // Reserving the memory ahead of the frame makes its address, and so the log's name, known in
    // advance.
    memory_ = ::operator new(sizeof(TestFrame));
    char name[64];
    // The cast keeps the low 32 bits of the address: 0x7f12a0004b20 gives a0004b20 in the name.
    std::snprintf(name, sizeof name, "UpdateFullFile_%x.ucd", static_cast<unsigned>(reinterpret_cast<uintptr_t>(memory_)));
    logPath_ = dir_ / name;
  }
  // The frames must go first so that the log is closed, and the process must leave the folder
  // before it is deleted.
  void TearDown() override {
    RealtimeEntryTest::TearDown();  // the frames close the log
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  std::string ReadLog() const {
    // Binary mode keeps the bytes as written. A file that can't be opened reads as an empty
    // string.
    std::ifstream in(logPath_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path saved_, dir_, logPath_;
  void* memory_ = nullptr;
};

// Sends five updates and rebuilds the expected file by hand. The plain entry logs after the flag
// check but before the mode's own size check, so a refused update can still be in the log.
TEST_F(UpdateLogTest, EntriesAreTheSizeTheHeaderWordsAndTheRecord) {
  TestFrame* frame = FrameWithCanvases(CHARTMODE_HOST_SIMPLE, memory_);
  ASSERT_NE(frame, nullptr);
  if (!frame->IsUpdateLogOwner()) GTEST_SKIP() << "another frame of this process owns the log";
  ASSERT_TRUE(fs::exists(logPath_));
  frame->OnChartUpdateData(&simpleHeader_, 64);
  // 180 is a valid size for a chart record but not in this mode, so the entry is written and the
  // canvases get nothing.
  frame->OnChartUpdateData(&chartHeader_, 180);  // logged, then rejected
  frame->OnChartUpdateData(&chartHeader_, 99);   // neither size: not logged
  chartHeader_.flag = 0;
  frame->OnChartUpdateData(&chartHeader_, 180);  // dropped before the log
  // Period kind 0 with period -1 switches to whole ticks. Without that, the extended call below
  // would be dropped, and its absence from the log would prove nothing.
  frame->ApplyChartInfo(*frame->GetDefaultChartProperty(), CHART_INFO{0, 0, 0, -1});
  // The new kind would make a logged entry of the extended call differ from the first one.
  simpleHeader_.kind = 13;
  frame->OnChartUpdateDataEX(&simpleHeader_, 64, 1);  // the extended entry logs nothing

  std::string expected;
  auto put = [&expected](const void* p, size_t n) { expected.append(static_cast<const char*>(p), n); };
  const int32_t simpleSize = 64, chartSize = 180, chartFlag = 1;
  const int32_t simpleKind = 12, chartKind = 11;
  put(&simpleSize, 4);
  put(&simpleKind, 4);
  put(&chartFlag, 4);
  put(&simple_, sizeof simple_);
  put(&chartSize, 4);
  put(&chartKind, 4);
  put(&chartFlag, 4);
  put(&chart_, sizeof chart_);
  // The frame is still alive here, so each entry has to be in the file by the time its update
  // returns, not just when the log is closed.
  const std::string log = ReadLog();
  // Each entry is a 4-byte size followed by that many bytes: 4 + 64 and 4 + 180.
  ASSERT_EQ(log.size(), 68u + 184u);
  EXPECT_EQ(log, expected);
  // The two are the first simple update and the extended one.
  EXPECT_EQ(frame->Canvas(0)->updates.size(), 2u);
}

TEST_F(UpdateLogTest, AnExistingFileOfTheSameNameMeansNoLog) {
  // The file must exist before the frame is created. The frame then has to leave it alone, neither
  // emptying it nor adding to it.
  std::ofstream(logPath_, std::ios::binary) << "kept";
  TestFrame* frame = FrameWithCanvases(CHARTMODE_REALTIME, memory_);
  ASSERT_NE(frame, nullptr);
  frame->OnChartUpdateData(&chartHeader_, 180);
  EXPECT_EQ(ReadLog(), "kept");
  EXPECT_EQ(frame->Canvas(0)->updates.size(), 1u) << "the update still reaches the canvases";
}

}  // namespace
}  // namespace charttests
