// A user screen's grid kept current from real-time pushes: a 500-row grid filled by a reply of
// 500 symbols, then quote pushes keyed by code, each placed by one search of the grid's code
// table and its price written into the record's cell; and the repaint of the record changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "formparts/form.h"
#include "formparts/grid.h"
#include "formrunner/formrunner.h"
#include "formrunner/grid.h"
#include "formrunner/testing/neutralhost.h"
#include "platform/atomicfile.h"
#include "platform/testing/display.h"

namespace {

// The reply's count field, the pushes and the fill check in BM_GridRealtimePlacement depend on
// this number. The count field is four characters wide, so it can't exceed 9999.
constexpr int kRows = 500;

// Returns exactly `size` characters: longer text is cut without notice, shorter text is padded
// with spaces. Field("100", 8) is "100" and five spaces. Records have no separators, so a wrong
// width would shift each field after it.
std::string Field(const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, ' ');
  return field;
}

// Rows 0 to 499 give "s10000" to "s10499": distinct, and at six characters short enough for the
// 8-wide reply field and the 31-wide push field.
std::string Code(int i) { return "s" + std::to_string(10000 + i); }

// Made on the first call and removed at exit. The path ends in a slash because WriteTable appends
// the file name directly.
const std::string& TableFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    // atexit takes a plain function pointer, so its lambda can't capture the path and reads this
    // static instead. It is constructed before the handler is registered, so it is still alive
    // when the handler runs.
    static std::string removed;
    removed = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return pattern + "/";
  }();
  return folder;
}

// `xml` is taken by value because Encryption works on the buffer in place, and that same buffer is
// then written out.
void WriteTable(const std::string& name, std::string xml) {
  CZMCLibrary().Encryption(xml.data(), static_cast<int>(xml.size()), 1);
  platform::WriteFileAtomically(TableFolder() + name, xml);
}

class BenchHost : public CNeutralHost {
 public:
  int OnSetBaseFormReqUpdate(void*, BYTE*, long) override { return 1; }
  int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int, long) override {
    std::memcpy(reinterpret_cast<CODE_PARAM*>(pCodeInfo)->szExchCode, "SHFE", 4);
    return 1;
  }
};

// The notifications do nothing and RedrawChangedObjects is empty, so painting is left to the
// benchmarks, which call the grid's RedrawAfterData themselves.
class BenchScreen : public _IFTRScreen {
 public:
  BenchHost host;
  _IFBaseForm* GetTRHost() override { return &host; }
  void* GetTRHostScreen() override { return this; }
  int FireNotifyDataLoad(int, BOOL) override { return 0; }
  void FireNotifyDataLoadFinished(int) override {}
  CString FireNotifyReqData(int, int, int) override { return CString(); }
  int FireCheckReqData(int) override { return 0; }
  int FireNotifyAutoUpdate(int) override { return 0; }
  void FireRawData(int, BYTE*, int) override {}
  void RedrawChangedObjects() override {}
};

// The form window, a grid on it bound to TR 1 and the quote TR, the reply spread.
struct Board {
  BenchScreen screen;
  CBaseTRManager manager{&screen};
  formparts::CBaseForm form;
  formparts::CBaseGrid object;
  CQVGrid grid;
  // One 55-byte record for each row. The step 137 shares no factor with 500, so (i * 137) % 500
  // reaches every code once: 0, 137, 274, 411, 48 and so on.
  std::vector<std::string> pushes;

  Board() {
    setenv("PLATFORM_DISPLAY", "headless", 0);
    static bool app = AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    (void)app;
    CoInitialize(nullptr);
    CBaseTREntity::SetTableFolder(TableFolder().c_str());
    // Describes the reply built below: a 4-byte count, then 16 bytes a row, 8,004 bytes for 500
    // rows. Transmission 1120 is the number later given to ReceiveData.
    WriteTable("T0001.tbl",
               "<TR Type='0' Server='1' Encryption='0' Transmission='1120'><O Kind='Out'>"
               "<Data ID='10' Unique='1' type='1' Size='4' perUnit='4'/>"
               "<Rows><Data ID='901' Unique='2' type='1' Size='8' perUnit='5'/>"
               "<Data ID='902' Unique='3' type='1' Size='8' perUnit='0'/></Rows></O></TR>");
    // Describes one push: 8 + 31 + 16 = 55 bytes. IDs 901 and 902 are the ones used in the reply's
    // rows, though code and price are wider here.
    WriteTable("A50000.tbl",
               "<TR Type='0' Server='3' Encryption='0' Transmission='1'><O Kind='Out'>"
               "<Data ID='900' Unique='1' type='1' Size='8' perUnit='0'/>"
               "<Data ID='901' Unique='2' type='1' Size='31' perUnit='5'/>"
               "<Data ID='902' Unique='3' type='1' Size='16' perUnit='0'/></O></TR>");
    form.CreateEx(0, AfxRegisterWndClass(0), "board", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0);
    object.SetTypeName("Grid");
    object.SetRect(CRect(0, 0, 380, 580));
    object.SetTHCount(1);
    object.SetCol(2);
    object.SetRow(1);
    object.GetColumnInfo(0)->SetPos(0, 180);
    object.GetColumnInfo(1)->SetPos(180, 380);
    object.SetTRID(1);
    // The ID and index pairs set here and on the cells repeat the ID and Unique values of
    // T0001.tbl: 10/1 for the count, 901/2 for the code, 902/3 for the price. Change them
    // together.
    object.SetRCVDID(10);
    object.SetRCVDataIndex(1);
    object.SetUpdateCol(901);
    object.SetUpdateType(1);
    object.SetUseClrAuto(TRUE);
    object.GetCell(0, 0)->SetRCVDID(901);
    object.GetCell(0, 0)->SetRCVDataIndex(2);
    object.GetCell(0, 0)->SetDSPKind(formparts::kDisplayCode);
    object.GetCell(1, 0)->SetRCVDID(902);
    object.GetCell(1, 0)->SetRCVDataIndex(3);
    grid.InitControl(&grid, &object, &form);
    manager.AddAutoTR(50000);
    manager.AddControl(&grid);
    std::string reply = Field(std::to_string(kRows), 4);
    for (int i = 0; i < kRows; ++i) reply += Field(Code(i), 8) + Field("100", 8);
    manager.ReceiveData(1120, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()), FALSE);
    grid.RedrawAfterData();
    // Symbols in a scattered order, as quotes arrive.
    for (int i = 0; i < kRows; ++i)
      pushes.push_back(Field("RT", 8) + Field(Code((i * 137) % kRows), 31) + Field(std::to_string(1000 + i), 16));
  }
  // The header points into `record` without copying it, so the string must stay alive and
  // unchanged during the call.
  BOOL Push(const std::string& record) {
    formrunner::AUTO_RCV_INFO head{0, 50000, reinterpret_cast<BYTE*>(const_cast<char*>(record.data()))};
    return manager.ReceiveAutoRecord(&head, static_cast<int>(record.size()));
  }
};

// Both benchmarks share this board, so the costly set-up happens once even when the library calls
// a benchmark function repeatedly. Prices pushed by one benchmark are still in the grid for the
// next. It is never deleted.
Board& TheBoard() {
  static Board* board = new Board;
  return *board;
}

void BM_GridRealtimePlacement(benchmark::State& state) {
  Board& board = TheBoard();
  // Checks rows and codes separately, since a push is placed through the code table and a full
  // grid with missing codes would give a meaningless time.
  if (board.grid.GetNumberRows() != kRows || board.grid.GetCodeCount() != kRows) {
    state.SkipWithError("the reply did not fill the grid");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(board.Push(board.pushes[i]));
    if (++i == board.pushes.size()) i = 0;
  }
  // Comes after the timed loop, so drawing the changed cells isn't counted as placement.
  board.grid.RedrawAfterData();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridRealtimePlacement)->Unit(benchmark::kMicrosecond);

// One push in view, then the screen's redraw after data: the changed record painted.
void BM_GridRealtimeRecordRepaint(benchmark::State& state) {
  Board& board = TheBoard();
  // The pushed code is the fourth in the reply, so the grid is put back to its top to have that
  // record on view.
  board.grid.SetTopRow(0);
  const std::string record = Field("RT", 8) + Field(Code(3), 31) + Field("2024.5", 16);
  for (auto _ : state) {
    state.PauseTiming();
    board.Push(record);
    state.ResumeTiming();
    board.grid.RedrawAfterData();
    // Paints the invalidated area at once instead of leaving it to a message loop, which keeps the
    // painting inside the timed part.
    board.grid.UpdateWindow();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridRealtimeRecordRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
