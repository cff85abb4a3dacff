// The TR layer of user screens: a reply of 200 records of 10 fields spread into row
// bindings, and a batch of 1,000 queued real-time pushes of 50 symbols coalesced to the
// newest record per symbol and spread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "formparts/baseobject.h"
#include "formrunner/formrunner.h"
#include "formrunner/testing/neutralhost.h"
#include "platform/atomicfile.h"

namespace {

// Cuts or pads with spaces to exactly `size` characters, as the tables give field widths and no
// separators. Field("1999.5", 12) gets six trailing spaces.
std::string Field(const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, ' ');
  return field;
}

// A scratch folder of enciphered tables, removed at exit.
const std::string& TableFolder() {
  // The initializer runs once, so all tables written by this program share one folder. mkdtemp
  // fills in the X's in place, which is why `pattern` must be a writable string.
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "trbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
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

// The copy in `xml` is enciphered in place at its own length and then written, leaving the
// caller's string as it was.
void WriteTable(const std::string& name, std::string xml) {
  CZMCLibrary().Encryption(xml.data(), static_cast<int>(xml.size()), 1);
  platform::WriteFileAtomically(TableFolder() + name, xml);
}

// A host that knows every symbol it is asked about.
class BenchHost : public CNeutralHost {
 public:
  int OnSetBaseFormReqData(void*, BYTE*, int) override { return 1; }
  int OnSetBaseFormReqUpdate(void*, BYTE*, long) override { return 1; }
  int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int, long) override {
    auto* param = reinterpret_cast<CODE_PARAM*>(pCodeInfo);
    std::memcpy(param->szExchCode, "SHFE", 4);
    // One price decimal agrees with the "74950.0" that BM_RealtimeBatch expects from a push
    // carrying 74950.
    param->nPriceDecimals = 1;
    return 1;
  }
};

// The callbacks are stubs that answer zero or nothing, and RedrawChangedObjects is empty, so no
// script or painting by the screen enters the times.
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

class BenchObject : public formparts::CBaseObject {
 public:
  BenchObject(int nTR, int nRcvDID, int nRcvIndex) {
    // Clear comes before the setters so that nothing it resets can undo the binding.
    Clear();
    SetTRID(nTR);
    SetRCVDID(nRcvDID);
    SetRCVDataIndex(nRcvIndex);
  }
};

// A windowless control whose binding keeps the values of its rows, as a grid column does.
class RowControl : public CIFControl {
 public:
  RowControl(int nTR, int nRcvDID, int nRcvIndex) : m_object(nTR, nRcvDID, nRcvIndex) {
    m_pIFData = new RowBinding(this);
    SetBaseObject(&m_object);
  }
  // Must be sized before data arrives: the binding stores into existing elements and never grows
  // the vector.
  std::vector<CString> rows;

 private:
  class RowBinding : public _IFData {
   public:
    explicit RowBinding(RowControl* pOwner) : _IFData(pOwner), m_pControl(pOwner) {}
    // A row outside `rows` is dropped silently and still reported as TRUE, so a vector sized too
    // small shows up as missing values, not as a failure.
    BOOL SetRcvData(CString strValue, int nRow, const CODE_PARAM*) override {
      if (nRow >= 0 && static_cast<size_t>(nRow) < m_pControl->rows.size())
        m_pControl->rows[static_cast<size_t>(nRow)] = strValue;
      return TRUE;
    }
    // Ignores the row number and keeps just the latest value in element 0, so `rows` needs at
    // least one element before a push comes.
    BOOL SetRealData(CString strValue, int, const CODE_PARAM*) override {
      m_pControl->rows[0] = strValue;
      return TRUE;
    }

   private:
    RowControl* m_pControl;
  };
  BenchObject m_object;
};

void BM_TrReplySpread(benchmark::State& state) {
  CoInitialize(nullptr);
  CBaseTREntity::SetTableFolder(TableFolder().c_str());
  std::string xml = "<TR Type='0' Server='0' Encryption='0' Transmission='1120'><O Kind='Out'>"
                    "<Data ID='1' Unique='1' type='1' Size='4' perUnit='4'/><Rows>";
  // Ten 12-byte fields with IDs 10 to 19, text at even and type 6 at odd positions. A row is 120
  // bytes, the whole reply 4 + 200 * 120 = 24,004.
  for (int f = 0; f < 10; ++f)
    xml += "<Data ID='" + std::to_string(10 + f) + "' Unique='" + std::to_string(10 + f) + "' type='" +
           (f % 2 == 0 ? "1" : "6") + "' Size='12' perUnit='0' Decimal='2'/>";
  xml += "</Rows></O></TR>";
  WriteTable("T0003.tbl", xml);
  BenchScreen screen;
  CBaseTRManager manager(&screen);
  // The manager is given raw pointers and each control passes its own address to its binding, so
  // the controls are held by unique_ptr and stay in place while the vector grows.
  std::vector<std::unique_ptr<RowControl>> controls;
  // Bound to the count field, so field f of a row belongs to controls[f + 1].
  controls.emplace_back(new RowControl(3, 1, 1));
  for (int f = 0; f < 10; ++f) controls.emplace_back(new RowControl(3, 1, 10 + f));
  for (auto& control : controls) {
    control->rows.resize(200);
    manager.AddControl(control.get());
  }
  // The leading count must equal the rows appended below.
  std::string reply = "0200";
  for (int r = 0; r < 200; ++r)
    for (int f = 0; f < 10; ++f)
      reply += Field(f % 2 == 0 ? "row" + std::to_string(r) : std::to_string(r * 10 + f) + ".5", 12);
  for (auto _ : state) {
    const BOOL spread =
        manager.ReceiveData(1120, reinterpret_cast<const BYTE*>(reply.data()), static_cast<int>(reply.size()), FALSE);
    benchmark::DoNotOptimize(spread);
  }
  // Looks at the last field of the last row, so a spread that stops early is caught. Row 199,
  // field 9 was sent as 199 * 10 + 9 = 1999 with ".5", and the field's two decimals make it
  // "1999.50".
  if (controls[10]->rows[199] != "1999.50") state.SkipWithError("the reply was not spread");
  // An item is one record, not one of its ten fields.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TrReplySpread)->Unit(benchmark::kMicrosecond);

void BM_RealtimeBatch(benchmark::State& state) {
  CoInitialize(nullptr);
  CBaseTREntity::SetTableFolder(TableFolder().c_str());
  constexpr int kSymbols = 50;
  // Fifty 31-byte fields share ID 1 and differ in their Unique number, 1 to 50, so the reply is
  // 1,550 bytes of symbols with no count in front.
  std::string xml = "<TR Type='0' Server='0' Encryption='0' Transmission='1130'><O Kind='Out'>";
  for (int s = 0; s < kSymbols; ++s)
    xml += "<Data ID='1' Unique='" + std::to_string(s + 1) + "' type='1' Size='31' perUnit='5'/>";
  xml += "</O></TR>";
  WriteTable("T0001.tbl", xml);
  // The widths 8, 31, 16 and 10 must match the 65-byte pushes built below.
  WriteTable("A50000.tbl",
             "<TR Type='0' Server='0' Encryption='0' Transmission='1'><O Kind='Out'>"
             "<Data ID='900' Unique='1' type='1' Size='8' perUnit='0'/>"
             "<Data ID='901' Unique='2' type='1' Size='31' perUnit='5'/>"
             "<Data ID='902' Unique='3' type='6' Size='16' perUnit='1'/>"
             "<Data ID='903' Unique='4' type='6' Size='10' perUnit='2'/></O></TR>");
  BenchScreen screen;
  CBaseTRManager manager(&screen);
  manager.AddAutoTR(50000);
  // Takes the symbol with Unique 1, which is codes[0], "cu2710".
  RowControl shown(1, 1, 1);
  shown.rows.resize(1);
  manager.AddControl(&shown);
  // These name fields of the push table, 902 and 903, while belonging to TR 1, whose reply
  // supplies the symbols.
  RowControl price(1, 902, 0), volume(1, 903, 0);
  for (RowControl* control : {&price, &volume}) {
    control->rows.resize(1);
    manager.AddControl(control);
  }
  std::string symbols;
  std::vector<std::string> codes;
  for (int s = 0; s < kSymbols; ++s) {
    codes.push_back("cu27" + std::to_string(10 + s));
    symbols += Field(codes.back(), 31);
  }
  // The symbols are delivered before any push, so that the controls have a code for the pushes to
  // match.
  manager.ReceiveData(1130, reinterpret_cast<const BYTE*>(symbols.data()), static_cast<int>(symbols.size()), FALSE);
  std::vector<std::string> pushes;
  for (int i = 0; i < 1000; ++i)
    pushes.push_back(Field("RT", 8) + Field(codes[static_cast<size_t>(i % kSymbols)], 31) +
                     Field(std::to_string(74000 + i), 16) + Field(std::to_string(i), 10));
  std::vector<CRealDataThread::Record*> batch;
  for (auto _ : state) {
    state.PauseTiming();
    // Records are allocated anew on each pass with the timer paused, so copying 1,000 pushes isn't
    // measured. clear() drops just the pointers of the pass before.
    batch.clear();
    for (const std::string& push : pushes) {
      auto* record = new CRealDataThread::Record;
      record->data.assign(push.begin(), push.end());
      // The address is taken after assign, which may reallocate the buffer; taken earlier, it
      // could point to freed memory.
      record->head = {0, 50000, record->data.data()};
      batch.push_back(record);
    }
    state.ResumeTiming();
    manager.ProcessQueuedRecords(batch);
  }
  // Pushes for codes[0] are those with i = 0, 50, ... 950, so the newest carries 74000 + 950 =
  // 74950. An older price here means the coalescing kept the wrong record.
  if (price.rows[0] != "74950.0")
    state.SkipWithError(("the newest push was not shown: " + std::string(price.rows[0])).c_str());
  // Counts all queued pushes, not the 50 left after coalescing.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RealtimeBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
