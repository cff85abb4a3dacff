// Chart forms written and read: the clear header and the flag, a chart with a reference
// series round-tripped, a form applied to the current item, the options of every older
// layout, refusals and damaged series, and the form commands.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "stratlab/canvas/canvas_property.h"
#include "stratlab/objects/system.h"
#include "stratlab/graphs/simoptfileman.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/detail/paths.h"
#include "platform/testing/faults.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/tools/lines/line_tools.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// A missing or unreadable file gives an empty string rather than an error, so callers check the
// size, as with ASSERT_GE(file.size(), 12u), before reading integers out of it.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the four bytes out with memcpy because the offset need not be aligned for an int32_t.
// There is no bounds check: offset + 4 must not exceed bytes.size().
int32_t IntAt(const std::string& bytes, size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// What a storing archive wrote.
std::string Stored(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    // The archive buffers what is written to it, so it is closed and destroyed in this inner scope
    // before the file's length is taken. Measuring earlier could miss bytes still held in the
    // buffer.
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes the bytes by value because the memory file works directly on this buffer, which has to be
// writable and outlive the archive. The archive is declared after the file and is therefore
// destroyed first. An exception raised by the callback passes through to the caller unless the
// callback catches it.
void Loaded(std::string bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// Adds to the loaded canvas a scratch folder for the forms of one test and helpers that build the
// chart to be stored. The base fixture provides canvas_, main_stock_, frame_, host_ (queued data
// replies) and main_ (texts of the boxes shown and the answer to give them).
class FormFileTest : public LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // The process id and the test name together keep test processes running side by side from
    // sharing a folder.
    folder_ = fs::temp_directory_path() / ("chartforms-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // Boxes that ask nothing reach the answering window, not the load's collected list.
    savedLoadCount_ = legacykit::TIV_AFX_DATA::GetData().nLoadCount;
    legacykit::TIV_AFX_DATA::GetData().nLoadCount = 0;
  }
  // The result files are looked up through canvas_, so they are deleted before the base fixture is
  // torn down. The error_code overload of remove_all keeps a failed removal from throwing here.
  // The load count is process state and goes back to the value SetUp found.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    if (canvas_) CSimOptFileMan::DeleteResultFiles(canvas_);
    legacykit::TIV_AFX_DATA::GetData().nLoadCount = savedLoadCount_;
    LoadedCanvasTest::TearDown();
  }
  CString PathOf(const char* name) const { return CString((folder_ / name).string().c_str()); }
  // A reference series of al2701 in a pane of its own.
  CStock* AddReference() {
    CHART_PROPERTY daily = main_stock_->GetChartProperty();
    if (canvas_->RequestReference("al2701", daily) != 1) return nullptr;
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    return canvas_->GetStockCount() == 2 ? static_cast<CStock*>(canvas_->GetStockList()->GetTail()) : nullptr;
  }
  // The tool is made as a temporary one and becomes part of the canvas only by joining its tool
  // list, which is the list a form stores when SaveAssistTool is set.
  CVerticalLine* AddCanvasLine(LONGLONG stamp) {
    auto* line = static_cast<CVerticalLine*>(canvas_->NewTempTool(TOOL_KIND_VERT_LINE, 0));
    line->SetDateTime(stamp);
    canvas_->GetCanvasToolList()->AddTail(line);
    return line;
  }
  StrategyTestCanvas* NewCanvas() { return static_cast<StrategyTestCanvas*>(frame_->CreateCanvas(1, 0)); }
  // Lists the codes in list order, so index 0 is the head of the series list. Trailing blanks are
  // trimmed to let the codes compare equal to plain literals.
  static std::vector<std::string> Codes(CCanvas* canvas) {
    std::vector<std::string> codes;
    for (POSITION pos = canvas->GetStockList()->GetHeadPosition(); pos;) {
      CString code = static_cast<CStock*>(canvas->GetStockList()->GetNext(pos))->GetFullCode();
      code.TrimRight();
      codes.emplace_back(code.GetString());
    }
    return codes;
  }

  fs::path folder_;
  int savedLoadCount_ = 0;
};

TEST_F(FormFileTest, AChartRoundTripsThroughAForm) {
  ASSERT_NE(AddReference(), nullptr);
  ASSERT_EQ(canvas_->GetSubCanvasCount(), 2);
  canvas_->SetTitleText("铜铝对比");
  // The grid colour, the title and the line's time are values a new canvas would not show by
  // itself, so finding them after the read proves they came from the file. SaveAssistTool has to
  // be 1 or the line would be left out.
  CANVAS_PROPERTY& options = *canvas_->GetCanvasPropertyP();
  options.background.GridColor = 0x123456;
  options.etc.SaveAssistTool = 1;
  LONGLONG first = 0, stamp = 0;
  main_stock_->GetDateTimeRange(&first, &stamp);
  AddCanvasLine(stamp);
  const int mainBars = main_stock_->GetMainStockDataCount();

  for (int kind : {CCanvas::FORM_CHART, CCanvas::FORM_CHART_DATA}) {
    SCOPED_TRACE(kind);
    const CString path = PathOf(kind == 1 ? "round.qcf" : "round.scd");
    canvas_->WriteChartFormFile(path, kind);
    const std::string file = FileBytes(path.GetString());
    ASSERT_GE(file.size(), 12u);
    // The clear header is three 32-bit integers: major version 2 at byte 0, minor version 18 at
    // byte 4 and the result table flag at byte 8.
    EXPECT_EQ(IntAt(file, 0), 2);
    EXPECT_EQ(IntAt(file, 4), 18);
    EXPECT_EQ(IntAt(file, 8), 0) << "no result folder: no table";

    // Each kind is read into a canvas of its own, removed at the end of the pass, so nothing the
    // plain form set can satisfy the checks on the data form.
    StrategyTestCanvas* other = NewCanvas();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, kind), 1);
    EXPECT_EQ(other->GetTitleText(), "铜铝对比");
    EXPECT_EQ(int32_t{other->GetCanvasPropertyP()->background.GridColor}, 0x123456);
    EXPECT_EQ(other->GetSubCanvasCount(), 2);
    EXPECT_EQ(Codes(other), (std::vector<std::string>{"cu2701", "al2701"}));
    ASSERT_NE(other->GetMainStock(), nullptr);
    EXPECT_EQ(Codes(other)[0], "cu2701");
    ASSERT_EQ(other->GetCanvasToolList()->GetCount(), 1);
    auto* line = dynamic_cast<CVerticalLine*>(other->GetCanvasToolList()->GetHead());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDateTime(), stamp);
    // The bar count is compared for the data form only; the plain form is checked for its series,
    // panes, options and tools.
    if (kind == CCanvas::FORM_CHART_DATA)
      EXPECT_EQ(other->GetMainStock()->GetMainStockDataCount(), mainBars) << "chart data carry the bars";
    // A series can be in the list without being attached to a pane, so the pane of each price
    // chart is checked separately from the pane count.
    for (POSITION pos = other->GetStockList()->GetHeadPosition(); pos;)
      EXPECT_NE(static_cast<CStock*>(other->GetStockList()->GetNext(pos))->GetPriceChart()->GetSubCanvas(), nullptr);
    frame_->RemoveCanvas(other, TRUE);
  }
  EXPECT_TRUE(main_.texts.empty()) << (main_.texts.empty() ? "" : main_.texts[0]);
}

TEST_F(FormFileTest, AFormWrittenOrReadAsTheDiskOrMemoryFailsAtEachStepIsWholeOrAsItWas) {
  const CString path = PathOf("faults.qcf");
  canvas_->SetTitleText("old");
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART);
  canvas_->SetTitleText("铜铝对比");
  // The title is switched so that a new write always differs from the file on disk. In the EIO
  // pass the file holds "old" and the canvas the Chinese title; the final, successful write stores
  // that title. The canvas then goes back to "old" for the ENOSPC pass, which leaves "old" in the
  // file. Any partial or premature replacement therefore shows as a difference from before.
  for (int error : {EIO, ENOSPC}) {
    const std::string before = FileBytes(path.GetString());
    const long calls = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error,
        [&] {
          canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART);
          // Reached only when the write returned normally. A write that raises never gets here,
          // which is what the false result in the next callback stands for.
          return true;
        },
        [&](long n, bool result) {
          EXPECT_FALSE(result) << "the writer raises the error of call " << n;
          EXPECT_TRUE(FileBytes(path.GetString()) == before) << "error " << error << " at call " << n;
        },
        [&](bool result) { EXPECT_TRUE(result); });
    EXPECT_GE(calls, 3) << "the writes, the sync and the rename";
    canvas_->SetTitleText(error == EIO ? "old" : "铜铝对比");
  }

  // A read with memory failing at an allocation raises or reads, and the next read of the
  // same canvas is whole. The read makes the canvas's panes and series, some 19,000
  // allocations in all with plain new's: every 32nd fails.
  StrategyTestCanvas* other = NewCanvas();
  ASSERT_NE(other, nullptr);
  // The operation counts as successful only if the read answers 1. At this point the file says
  // "old" while canvas_ carries the Chinese title, so a title of "old" can only have come from the
  // file.
  const long allocations = platform::test::ForEachAllocationFailure(
      [&] { return other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART) == 1; },
      [&](long n, bool) {
        // The hook is removed first so that the repeated read runs with working memory; otherwise
        // the check would measure another injected failure and not the state the failed read left
        // behind.
        platform::SetAllocationFaultHook(nullptr);
        ASSERT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART), 1) << n;
        EXPECT_EQ(other->GetTitleText(), "old") << n;
        EXPECT_EQ(other->GetSubCanvasCount(), canvas_->GetSubCanvasCount()) << n;
        // Clears the title so that the next pass has to read it again and cannot pass on the value
        // left by this one.
        other->SetTitleText("");
      },
      [&](bool result) {
        EXPECT_TRUE(result);
        EXPECT_EQ(other->GetTitleText(), "old");
      }, 400000, 32);
  EXPECT_GE(allocations, 5);
  // A count below the limit of 400000 means the loop ended because a read got through without a
  // failure, not because it ran out of tries.
  EXPECT_LT(allocations, 400000);
  frame_->RemoveCanvas(other, TRUE);
  main_.texts.clear();
}

TEST_F(FormFileTest, WithoutSavedToolsTheToolCountIsZero) {
  AddCanvasLine(0);
  canvas_->GetCanvasPropertyP()->etc.SaveAssistTool = 0;
  const std::string body = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, 1); });
  // The tool count is the last integer of the body when no tools follow it. The canvas does hold a
  // line here, so the zero comes from the option and not from an empty list.
  EXPECT_EQ(IntAt(body, body.size() - 4), 0);
  canvas_->GetCanvasPropertyP()->etc.SaveAssistTool = 1;
  const std::string withTools = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, 1); });
  EXPECT_GT(withTools.size(), body.size());
}

TEST_F(FormFileTest, AFormAppliedToTheItemKeepsItsBars) {
  ASSERT_NE(AddReference(), nullptr);
  const CString path = PathOf("two.qcf");
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART);

  // Another canvas shows al2701 with its own bars; the form brings the reference pane.
  StrategyTestCanvas* other = NewCanvas();
  CHART_REQUEST_INFO& request = other->GetChartPropertyP()->request;
  // The request settings are copied before the code is changed, because the change sends a request
  // that uses them.
  request = canvas_->GetChartPropertyP()->request;
  ASSERT_TRUE(other->ChangeMainCode("al2701"));
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_NE(other->GetMainStock(), nullptr);
  const int bars = other->GetMainStock()->GetMainStockDataCount();
  other->SetTitleText("mine");
  // LoadChartForm differs from ReadChartFormFile in what it keeps. The form was written by a
  // cu2701 chart, yet the main series stays al2701 with its bar count and the title stays "mine";
  // what the form contributes is the second pane.
  ASSERT_TRUE(other->LoadChartForm(path));
  ASSERT_NE(other->GetMainStock(), nullptr);
  EXPECT_EQ(Codes(other)[0], "al2701");
  EXPECT_EQ(other->GetMainStock()->GetMainStockDataCount(), bars);
  EXPECT_EQ(other->GetTitleText(), "mine");
  EXPECT_EQ(other->GetSubCanvasCount(), 2);
  frame_->RemoveCanvas(other, TRUE);
}

// The options of each older layout: the bytes the layout carries come from the file, the rest
// takes the defaults of its version.
TEST_F(FormFileTest, OlderLayoutsLoadWithTheirDefaults) {
  CANVAS_PROPERTY stored{};
  // Filling the record with 0x11 makes any 32-bit field taken from the file read as 0x11111111,
  // which tells carried bytes from defaults. GridColor gets a value of its own, and the font name
  // is terminated so that it can be read as a string.
  std::memset(&stored, 0x11, sizeof stored);
  stored.background.GridColor = 0x445566;
  stored.font.FontKind[32] = '\0';
  auto writeRanges = [&](CArchive& ar, std::initializer_list<std::pair<int, int>> ranges) {
    // Both ends of a range are inclusive, hence the + 1: {0, 55} writes 56 bytes.
    for (auto [from, to] : ranges) ar.Write(reinterpret_cast<const char*>(&stored) + from, to - from + 1);
  };
  const std::string newPane = Stored([&](CArchive& ar) { canvas_->GetXScaleObject()->Serialize(ar); });
  // The older pane record: no marker, version, mode or hidden flag.
  const std::string oldPane = newPane.substr(12, 8 + 80) + newPane.substr(12 + 8 + 80 + 4);
  const std::string xpoint = Stored([&](CArchive& ar) { canvas_->GetXPoint()->Serialize(ar); });

  struct Layout {
    int minor;
    std::initializer_list<std::pair<int, int>> ranges;
  };
  // Each range gives byte offsets in the current CANVAS_PROPERTY that the layout carries. None of
  // them covers bytes 92 to 103, and the older the layout, the sooner its ranges stop: the last
  // one ends at 228 for 17, at 220 for 10 and at 188 for 7. Layouts 5 and 4 have no ranges because
  // their records are written separately below.
  const Layout layouts[] = {
      {17, {{0, 55}, {56, 91}, {104, 152}, {153, 228}}}, {14, {{0, 55}, {56, 87}, {104, 152}, {153, 224}}},
      {12, {{0, 51}, {56, 87}, {104, 152}, {153, 224}}}, {10, {{0, 47}, {56, 87}, {104, 152}, {153, 220}}},
      {7, {{0, 23}, {56, 75}, {104, 152}, {153, 188}}},  {5, {}}, {4, {}}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.minor);
    const int m = layout.minor;
    const std::string body = Stored([&](CArchive& ar) {
      ar << int32_t{2} << int32_t{m};
      // Only layouts above 16 carry a title. Writing one for an older layout would shift every
      // byte after it.
      if (m > 16) ar << CString("old");
      if (m == 5) {
        ar.Write(&stored, 185);
      } else if (m == 4) {
        // Layout 4 is a fixed record of 153 bytes with its own field positions: 56 bytes from the
        // start, 16 of colours at 56, 49 of font at 72 and 8 from BarSpace at 121. The 24 bytes
        // from 129 on stay zero.
        char s[153] = {};
        std::memcpy(s, &stored, 56);
        std::memcpy(s + 56, &stored.background.BackGroundColor, 16);
        std::memcpy(s + 72, &stored.font, 49);
        std::memcpy(s + 121, &stored.etc.BarSpace, 8);
        ar.Write(s, sizeof s);
      } else {
        writeRanges(ar, layout.ranges);
      }
      const std::string& pane = m <= 12 ? oldPane : newPane;
      ar.Write(pane.data(), static_cast<UINT>(pane.size()));
      // A form without panes, series or tools: the pane count is zero here, and the two zeros
      // after the x-point record end the body, the last of them being the tool count.
      ar << int32_t{0};
      ar.Write(xpoint.data(), static_cast<UINT>(xpoint.size()));
      ar << int32_t{0} << int32_t{0};
    });
    StrategyTestCanvas* other = NewCanvas();
    Loaded(body, [&](CArchive& ar) { other->SerializeChartForm(ar, nullptr, 2); });
    // The record is packed: its fields are compared as values.
    const CANVAS_PROPERTY& p = *other->GetCanvasPropertyP();
    // These three colours are expected for every layout, including 17, although the stored record
    // holds 0x11 bytes in their place. They come from the reader and not from the file.
    EXPECT_EQ(int32_t{p.background.UpColor}, 0x0202DF);
    EXPECT_EQ(int32_t{p.background.DNColor}, 0xCE0000);
    EXPECT_EQ(int32_t{p.background.NNColor}, 0x008000);
    // Layout 5 is left out because its 185 bytes are copied straight from the start of the current
    // record, without placing GridColor where that layout has it.
    if (m != 5) EXPECT_EQ(int32_t{p.background.GridColor}, 0x445566) << "carried by the layout";
    EXPECT_EQ(int32_t{p.background.BaseGMT}, 0x7FFFFFFF);
    if (m <= 14) EXPECT_EQ(int32_t{p.etc.EarlyBirdTime}, 0);
    if (m <= 7) {
      EXPECT_EQ(int32_t{p.info.YAxisMode}, 1);
      EXPECT_EQ(int32_t{p.etc.IsDrawOrder}, 1);
      EXPECT_EQ(int32_t{p.etc.ShowRefText}, 1);
      EXPECT_EQ(int32_t{p.background.BackGroundColorSystem}, 0xFFFFFF);
    } else {
      // For layouts 10 and up the first range reaches at least byte 47 and the mode is taken from
      // the file. Layout 7 stops at byte 23 there, so the mode falls back to 1.
      EXPECT_EQ(int32_t{p.info.YAxisMode}, 0x11111111);
    }
    if (m == 17) EXPECT_EQ(other->GetTitleText(), "old");
    if (m <= 5) EXPECT_EQ(int32_t{p.etc.SaveAssistTool}, 1);
    frame_->RemoveCanvas(other, TRUE);
  }
}

TEST_F(FormFileTest, EarlyBirdAndUnlistedTimeZonesAreCleared) {
  CANVAS_PROPERTY& options = *canvas_->GetCanvasPropertyP();
  options.etc.EarlyBirdTime = 30;
  options.background.BaseGMT = 28800;
  // Takes a copy, since the list is shared by the whole process and is emptied on the next line.
  // It is put back at the end of the test.
  std::vector<stratlab::process::TimeZoneEntry> saved = stratlab::process::TimeZones();
  stratlab::process::TimeZones().clear();
  const std::string body = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, 1); });
  StrategyTestCanvas* other = NewCanvas();
  Loaded(body, [&](CArchive& ar) { other->SerializeChartForm(ar, nullptr, 1); });
  EXPECT_EQ(int32_t{other->GetCanvasPropertyP()->etc.EarlyBirdTime}, 0) << ".\\EarlyBird.ini has no USE";
  EXPECT_EQ(int32_t{other->GetCanvasPropertyP()->background.BaseGMT}, 0x7FFFFFFF);

  // The same stored body is read a second time with only the zone list changed. 28800 is kept now
  // and became 0x7FFFFFFF before, so the list decides and not the file.
  stratlab::process::TimeZones().push_back({"北京", 28800});
  StrategyTestCanvas* listed = NewCanvas();
  Loaded(body, [&](CArchive& ar) { listed->SerializeChartForm(ar, nullptr, 1); });
  EXPECT_EQ(int32_t{listed->GetCanvasPropertyP()->background.BaseGMT}, 28800);
  stratlab::process::TimeZones() = saved;
}

// The layout adds to and negates the font size: one no font has loads as the default.
TEST_F(FormFileTest, FontSizesNoFontHasLoadAsTheDefault) {
  // Sizes from 1 to 1638 load unchanged, and anything outside loads as 12. The pairs sit on both
  // edges, 0 and 1 as well as 1638 and 1639. INT_MIN is included because negating it, or adding to
  // INT_MAX, would overflow a 32-bit integer.
  for (const auto& [stored, loaded] : std::initializer_list<std::pair<int32_t, int32_t>>{
           {INT_MIN, 12}, {0, 12}, {1, 1}, {1638, 1638}, {1639, 12}, {INT_MAX, 12}}) {
    canvas_->GetCanvasPropertyP()->font.FontSize = stored;
    const std::string body = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, 1); });
    StrategyTestCanvas* other = NewCanvas();
    Loaded(body, [&](CArchive& ar) { other->SerializeChartForm(ar, nullptr, 1); });
    EXPECT_EQ(int32_t{other->GetCanvasPropertyP()->font.FontSize}, loaded) << stored;
    frame_->RemoveCanvas(other, TRUE);
  }
}

TEST_F(FormFileTest, ASeriesThatCannotBeReadIsDroppedWithItsPane) {
  ASSERT_NE(AddReference(), nullptr);
  std::string body = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, 1); });
  // The reference's block gets a major version no reader knows.
  const size_t code = body.find("al2701");
  ASSERT_NE(code, std::string::npos);
  // Steps back from the code over its one-byte length prefix and the two 4-byte version integers
  // to the start of the block. The assertion that a 1 stands there guards the arithmetic, and also
  // the assumption that the first "al2701" in the body belongs to this block.
  const size_t major = code - 1 - 8;
  ASSERT_EQ(IntAt(body, major), 1);
  const int32_t unknown = 0;
  std::memcpy(body.data() + major, &unknown, sizeof unknown);

  StrategyTestCanvas* other = NewCanvas();
  bool failed = false;
  Loaded(body, [&](CArchive& ar) {
    try {
      other->SerializeChartForm(ar, nullptr, 1);
    } catch (CException* e) {
      failed = true;  // what follows the broken block cannot be read
      e->Delete();
    }
  });
  EXPECT_TRUE(failed);
  // The main series comes before the damaged block and has been read whole by then, so it survives
  // the exception that ends the read.
  EXPECT_EQ(Codes(other), std::vector<std::string>{"cu2701"});
  EXPECT_EQ(other->GetSubCanvasCount(), 1) << "the pane only the dropped series used is gone";
}

TEST_F(FormFileTest, DamagedCountsRaiseTheArchiveError) {
  const std::string body = Stored([&](CArchive& ar) { canvas_->SerializeChartForm(ar, nullptr, 2); });
  // The pane count follows the title, the options and the x-axis pane.
  const std::string pane = Stored([&](CArchive& ar) { canvas_->GetXScaleObject()->Serialize(ar); });
  // 8 bytes of version, one length byte and the title's own bytes lead up to the options. The
  // single length byte holds only for a short title, since a string of 255 bytes or more gets a
  // longer prefix.
  const size_t title = 8 + 1 + static_cast<size_t>(canvas_->GetTitleText().GetLength());
  // The options take 229 bytes, offsets 0 to 228, and the x-axis pane follows them. The assertion
  // below compares the integer found there with the real pane count, so a changed layout fails at
  // once and does not damage some other field.
  const size_t paneCount = title + 229 + pane.size();
  ASSERT_EQ(IntAt(body, paneCount), canvas_->GetSubCanvasCount());
  // A negative count, one far beyond what the body could hold, and the largest 32-bit value. Each
  // has to end in an exception without panes being added for the claimed number.
  for (int32_t bad : {-1, 1000000, 0x7FFFFFFF}) {
    SCOPED_TRACE(bad);
    std::string damaged = body;
    std::memcpy(damaged.data() + paneCount, &bad, sizeof bad);
    StrategyTestCanvas* other = NewCanvas();
    bool failed = false;
    Loaded(damaged, [&](CArchive& ar) {
      try {
        other->SerializeChartForm(ar, nullptr, 2);
      } catch (CException* e) {
        failed = true;
        e->Delete();
      }
    });
    EXPECT_TRUE(failed);
    EXPECT_LE(other->GetSubCanvasCount(), 1);
    frame_->RemoveCanvas(other, TRUE);
  }
}

// A form missing or cut inside its header: a plain form raises the error, a data form shows it
// in a box and answers 1; either way the canvas keeps what it showed.
TEST_F(FormFileTest, AMissingOrCutHeaderLeavesTheCanvas) {
  canvas_->SetTitleText("kept");
  const CString good = PathOf("good.scd");
  canvas_->WriteChartFormFile(good, CCanvas::FORM_CHART_DATA);
  const std::string bytes = FileBytes(good.GetString());
  ASSERT_GE(bytes.size(), 12u);
  // The cuts fall inside particular header fields: 5 bytes end in the minor version, which
  // occupies bytes 4 to 7, and 10 bytes end in the table flag at bytes 8 to 11.
  const struct {
    const char* name;
    const char* file;  // nullptr: no file
    std::string text;
  } cases[] = {
      {"no file", nullptr, ""},
      {"an empty file", "empty.scd", ""},
      {"cut in the version", "version.scd", bytes.substr(0, 5)},
      {"cut in the table flag", "flag.scd", bytes.substr(0, 10)},
  };
  StrategyTestCanvas* other = NewCanvas();
  ASSERT_NE(other, nullptr);
  // The canvas first reads a good form, since only a canvas that shows something can prove that a
  // failed read leaves it alone.
  ASSERT_EQ(other->ReadChartFormFile(good, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA), 1);
  const std::vector<std::string> codes = Codes(other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CString path = PathOf(c.file != nullptr ? c.file : "missing.scd");
    if (c.file != nullptr) std::ofstream(path.GetString(), std::ios::binary) << c.text;
    bool raised = false;
    try {
      other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART);
    } catch (CException* e) {
      raised = true;
      e->Delete();
    }
    EXPECT_TRUE(raised) << "a plain form raises";
    // Cleared between the two reads so that the count of 1 below belongs to the data form alone.
    main_.texts.clear();
    EXPECT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA), 1);
    EXPECT_EQ(main_.texts.size(), 1u) << "a data form shows the error";
    EXPECT_EQ(other->GetTitleText(), "kept");
    EXPECT_EQ(Codes(other), codes);
    EXPECT_NE(other->GetMainStock(), nullptr);
  }
  frame_->RemoveCanvas(other, TRUE);
  main_.texts.clear();
}

// A form cut anywhere reports it once: a plain form raises the error when none of its series
// reads and shows it otherwise, a data form always shows it. The series read whole stay.
TEST_F(FormFileTest, AFormCutAnywhereReportsItOnceAndKeepsTheSeriesReadWhole) {
  ASSERT_NE(AddReference(), nullptr);
  for (int kind : {CCanvas::FORM_CHART, CCanvas::FORM_CHART_DATA}) {
    SCOPED_TRACE(kind);
    const CString good = PathOf(kind == CCanvas::FORM_CHART ? "good.qcf" : "good.scd");
    canvas_->WriteChartFormFile(good, kind);
    const std::string bytes = FileBytes(good.GetString());
    // Pairs a cut position with the number of series that survive it. 12 bytes are the header
    // alone, and half of the file still ends before the first series is complete. With only the
    // last byte missing, both series have been read.
    const struct {
      size_t keep;
      int series;  // read whole
    } cases[] = {{12, 0}, {40, 0}, {bytes.size() / 3, 0}, {bytes.size() / 2, 0}, {bytes.size() - 1, 2}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.keep);
      const CString path = PathOf("cut.form");
      // All cases write to the same path, so the file is truncated to drop the bytes of the case
      // before.
      std::ofstream(path.GetString(), std::ios::binary | std::ios::trunc) << bytes.substr(0, c.keep);
      StrategyTestCanvas* other = NewCanvas();
      ASSERT_NE(other, nullptr);
      main_.texts.clear();
      bool raised = false;
      try {
        EXPECT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, kind), 1);
      } catch (CException* e) {
        raised = true;
        e->Delete();
      }
      EXPECT_EQ(raised, kind == CCanvas::FORM_CHART && c.series == 0);
      // The error arrives either as an exception or as a box, never both. A plain form cut at 40
      // bytes raises and shows nothing (1 + 0); the same form short of one byte keeps two series
      // and shows one box (0 + 1).
      EXPECT_EQ(main_.texts.size() + (raised ? 1 : 0), 1u) << "reported once";
      EXPECT_EQ(other->GetStockCount(), c.series);
      frame_->RemoveCanvas(other, TRUE);
    }
  }
  main_.texts.clear();
}

// A data form whose only series holds a bar no calendar holds is refused as damaged, and
// what is shown names the file.
TEST_F(FormFileTest, ADamagedBarIsRefusedNamingTheFile) {
  CDataObjectArray* bars = main_stock_->GetStockDynamicList();
  ASSERT_NE(bars, nullptr);
  ASSERT_GT(bars->GetSize(), 0);
  // The bar belongs to the live main series, so the impossible time is in place only while the
  // form is written and the real one is restored before anything else uses the series.
  const int64_t kept = (*bars)[0].secondKey;
  (*bars)[0].secondKey = INT64_MAX;
  const CString path = PathOf("damaged.scd");
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART_DATA);
  (*bars)[0].secondKey = kept;
  StrategyTestCanvas* other = NewCanvas();
  ASSERT_NE(other, nullptr);
  main_.texts.clear();
  other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("damaged.scd"), std::string::npos) << main_.texts[0];
  EXPECT_EQ(other->GetStockCount(), 0);
  frame_->RemoveCanvas(other, TRUE);
  main_.texts.clear();
}

TEST_F(FormFileTest, TheTableFlagSaysWhatWasStored) {
  // A result folder without the table file: the flag stays 0.
  const fs::path folder = platform::ResolvePath(CSimOptFileMan::GetResultFolder(canvas_));
  fs::create_directories(folder);
  std::ofstream(folder / "other.txt") << "x";
  // The canvas already counts as having results with only other.txt in the folder, yet the flag
  // stays 0. The flag depends on the table file itself.
  ASSERT_TRUE(canvas_->HasSimulationResults());
  const CString path = PathOf("nodata.scd");
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART_DATA);
  EXPECT_EQ(IntAt(FileBytes(path.GetString()), 8), 0);

  // With the table it is 1, and reading brings the table into the reading window's folder.
  const std::string table = "result rows";
  std::ofstream(platform::ResolvePath(canvas_->GetSimulationTablePath()), std::ios::binary) << table;
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART_DATA);
  EXPECT_EQ(IntAt(FileBytes(path.GetString()), 8), 1);
  StrategyTestCanvas* other = NewCanvas();
  ASSERT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA), 1);
  // The table path belongs to the canvas, so finding the same bytes under the reading canvas shows
  // that they were unpacked from the form.
  EXPECT_EQ(FileBytes(platform::ResolvePath(other->GetSimulationTablePath())), table);
  // TearDown deletes the result files of canvas_ only, so those brought in for this canvas are
  // removed here.
  CSimOptFileMan::DeleteResultFiles(other);
  fs::remove_all(folder);
}

TEST_F(FormFileTest, Version46IsRefusedUnderHostKind5Only) {
  const std::string pane = Stored([&](CArchive& ar) { canvas_->GetXScaleObject()->Serialize(ar); });
  const std::string xpoint = Stored([&](CArchive& ar) { canvas_->GetXPoint()->Serialize(ar); });
  CANVAS_PROPERTY options = *canvas_->GetCanvasPropertyP();
  // Eight clear bytes, then the body of a 4.6 form: the oldest options, the current panes.
  CMemFile source;
  // The version appears twice, once in these clear bytes and once at the start of the body, and
  // both have to say 4.6.
  const int32_t header[2] = {4, 6};
  source.Write(header, sizeof header);
  {
    CArchive ar(&source, CArchive::store);
    ar << int32_t{4} << int32_t{6};
    char s[153] = {};
    std::memcpy(s, &options, 56);
    ar.Write(s, sizeof s);
    ar.Write(pane.data(), static_cast<UINT>(pane.size()));
    ar << int32_t{0};
    ar.Write(xpoint.data(), static_cast<UINT>(xpoint.size()));
    ar << int32_t{0} << int32_t{0};
    ar.Close();
  }
  // Writing left the position at the end of the file, so it is moved back for the encoding to
  // start from the first byte.
  source.SeekToBegin();
  const CString path = PathOf("old.qcf");
  FileEncode(source, path, 8);

  // A reference into process-wide state: assigning to it changes the host kind for all code that
  // runs afterwards, which is why the saved value is put back on the last line.
  int& hostKind = legacykit::TIV_AFX_DATA::GetData().nProcessMode;
  const int savedKind = hostKind;
  hostKind = 5;
  main_.texts.clear();
  EXPECT_EQ(canvas_->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA), 0);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("차트틀"), std::string::npos);
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_) << "a refused form leaves the canvas";
  hostKind = 0;
  StrategyTestCanvas* other = NewCanvas();
  EXPECT_EQ(other->ReadChartFormFile(path, nullptr, nullptr, nullptr, CCanvas::FORM_CHART_DATA), 1);
  EXPECT_EQ(int32_t{other->GetCanvasPropertyP()->background.DayChangeLine}, 1) << "read by the oldest layout";
  hostKind = savedKind;
}

TEST_F(FormFileTest, ApplyingWhileOrdersRunAsksFirst) {
  const CString path = PathOf("plain.qcf");
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART);
  // The mode is set before the system is applied because the system takes it over at that moment;
  // the assertion on Setup.Excute confirms it. Without it there would be no running orders to ask
  // about.
  canvas_->tradeMode = 2;
  _FORMULA_BASICINFO formula;
  formula.name = "均线策略";
  formula.kind = 5;
  formula.path = "均线策略.qsg";
  ASSERT_EQ(canvas_->ApplySystemWithSettings(formula), 1);
  CSystem* system = main_stock_->GetSystemChart();
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(system->GetSysTradeInfo()->Setup.Excute, 2);
  main_.texts.clear();
  main_.answer = IDNO;
  EXPECT_FALSE(canvas_->LoadChartForm(path));
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_NE(main_.texts[0].find("是否删除策略"), std::string::npos);
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);
  // The same pointers as before show that answering no stops the load before the series or its
  // system is touched.
  EXPECT_EQ(main_stock_->GetSystemChart(), system);
}

TEST_F(FormFileTest, ResetWithoutADefaultFormShowsTheMessage) {
  main_.answer = IDYES;
  main_.texts.clear();
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_RESET_TO_DEFAULT_FORM, 0);
  ASSERT_EQ(main_.texts.size(), 2u);
  EXPECT_EQ(main_.texts[0], "是否删除所有图表返回默认值?");
  EXPECT_EQ(main_.texts[1], "默认图表模板不存在.\n请指定默认图表模板后使用.");
  // Even after a yes, the main series is the same object, so the default form is looked for before
  // any chart is deleted.
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);
}

TEST_F(FormFileTest, NamedFormsAreSavedAndAppliedInTheFormFolder) {
  char here[4096] = {};
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  // The form folder DATA/CHARTFORM is relative to the current directory, so the test moves into
  // its scratch folder. It moves back before TearDown removes that folder.
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  // An empty name, a parent reference and both kinds of separator are refused. From
  // DATA/CHARTFORM, "../../escaped" would land in the scratch folder as escaped.qcf, which is the
  // path checked below. DATA itself must not appear either, so a refused name creates no folder.
  for (const char* refused : {"", "..", "../../escaped", "sub/name", "sub\\name"}) frame_->UseNamedChartForm(refused, 2);
  EXPECT_FALSE(fs::exists(folder_ / "DATA"));
  EXPECT_FALSE(fs::exists(folder_ / "escaped.qcf")) << "a name never leaves the form folder";
  frame_->UseNamedChartForm("Mine", 2);
  frame_->UseNamedChartForm("Mine", 0);
  EXPECT_TRUE(fs::exists(folder_ / "DATA/CHARTFORM/Mine.qcf"));
  EXPECT_TRUE(fs::exists(folder_ / "DATA/CHARTFORM/Mine.qbf"));
  const int bars = main_stock_->GetMainStockDataCount();
  // Applying the saved form must leave the main series with as many bars as it had before.
  frame_->UseNamedChartForm("Mine", 3);
  ASSERT_NE(canvas_->GetMainStock(), nullptr);
  EXPECT_EQ(canvas_->GetMainStock()->GetMainStockDataCount(), bars);
  ASSERT_EQ(::chdir(here), 0);
  EXPECT_TRUE(main_.texts.empty()) << (main_.texts.empty() ? "" : main_.texts[0]);
}

TEST_F(FormFileTest, ANewSymbolFollowsTheBasicChartForm) {
  ASSERT_NE(AddReference(), nullptr);
  // A form name of this test's host: the form lies in the form folder of the current directory.
  host_.basicFormName = "basic-" + std::to_string(::getpid());
  const CString path = canvas_->GetBasicFormPath(0);
  const fs::path file = platform::ResolvePath(path);
  fs::create_directories(file.parent_path());
  canvas_->WriteChartFormFile(path, CCanvas::FORM_CHART);
  ASSERT_TRUE(fs::exists(file));

  StrategyTestCanvas* other = NewCanvas();
  other->GetChartPropertyP()->request = canvas_->GetChartPropertyP()->request;
  ASSERT_TRUE(other->ChangeMainCode("cu2701"));
  // Up to 20 deliveries are allowed, twice as many as for one series, since the form adds al2701
  // and its bars have to arrive as well as those of the main series.
  for (int i = 0; i < 20 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_EQ(Codes(other), (std::vector<std::string>{"cu2701", "al2701"}));
  EXPECT_EQ(other->GetSubCanvasCount(), 2);
  ASSERT_NE(other->GetMainStock(), nullptr);
  EXPECT_EQ(other->GetMainStock()->GetMainStockDataCount(), main_stock_->GetMainStockDataCount())
      << "the received bars replace the placeholders";
  auto* reference = static_cast<CStock*>(other->GetStockList()->GetTail());
  EXPECT_GT(reference->GetMainStockDataCount(), 2);
  EXPECT_TRUE(main_.texts.empty()) << (main_.texts.empty() ? "" : main_.texts[0]);

  // A canvas that has series keeps them.
  EXPECT_EQ(other->IsCheckBasicChartForm("cu2701"), 0);
  // The name is cleared so that later canvases of this host stop following the form. The file lies
  // outside the scratch folder, so TearDown would not remove it.
  host_.basicFormName.clear();
  fs::remove(file);
}

}  // namespace
}  // namespace charttests
