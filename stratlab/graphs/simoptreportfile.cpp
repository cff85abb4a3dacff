// The back-test report file (.spr): writing it whole, reading it back in every version,
// and listing the saved reports of the Simulation folder.
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "basekit/tivexcept.h"
#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxfilefind.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "stratlab/graphs/reportblocks.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simoptfileman.h"

namespace {

// WriteParts puts these two numbers at the head of the file, and ReadParts chooses its record
// layouts by the minor one. A change of layout needs a higher minor number and a branch in the
// reader for the old form.
constexpr int kMajorVersion = 3;
constexpr int kMinorVersion = 8;
// Longest counted text in bytes. The writer cuts to it and the reader rejects more, so both sides
// must agree.
constexpr int kMaxText = 255;
// Size in bytes of the trade record in files up to minor version 5.
constexpr int kOlderTradeInfo = 220;

// The position's figures, between the run's record and the file's record (either way).
template <class From, class To>
void CopyPositionFields(const From& from, To& to) {
  // Copied by name, because the two records are separate types. The entry and exit bars and stamps
  // are not among these fields; ReadPosition derives them from the trades.
  to.Side = from.Side;
  to.Entries = from.Entries;
  to.Contracts = from.Contracts;
  to.HighPrice = from.HighPrice;
  to.LowPrice = from.LowPrice;
  to.LastEntryPrice = from.LastEntryPrice;
  to.LastExitPrice = from.LastExitPrice;
  to.MaxContracts = from.MaxContracts;
  to.MaxEntries = from.MaxEntries;
  to.MaxPositionLoss = from.MaxPositionLoss;
  to.MaxPositionProfit = from.MaxPositionProfit;
  to.RealizedProfit = from.RealizedProfit;
  to.OpenProfit = from.OpenProfit;
}

// ---- Texts -----------------------------------------------------------------------------

// The text's first bytes, at most max of them, ending on a character boundary.
std::string_view CutText(const CString& text, int max) {
  const char* p = text.GetString();
  const char* end = p + text.GetLength();
  const char* at = p;
  while (at < end) {
    const int length = platform::AcpCharLength(at, end);
    // With max 5 and three characters of two bytes each, the cut ends at 4: the third would reach
    // byte 6. A length of zero or less also ends the loop, which could not advance otherwise.
    if (length <= 0 || at + length - p > max) break;
    at += length;
  }
  return std::string_view(p, static_cast<size_t>(at - p));
}

// Cuts to one byte less than the field, so at least one zero always follows the text. Clearing the
// field first keeps leftovers of an earlier, longer text out of the file.
void PutFixedText(char* field, size_t width, const CString& text) {
  const std::string_view cut = CutText(text, static_cast<int>(width) - 1);
  std::memset(field, 0, width);
  std::memcpy(field, cut.data(), cut.size());
}

CString FixedText(const char* field, size_t width) {
  const void* zero = std::memchr(field, 0, width);
  // A field without a zero is taken at its full width, so reading never runs past it.
  return CString(field, static_cast<int>(zero ? static_cast<const char*>(zero) - field : width));
}

// ---- Writing ---------------------------------------------------------------------------

struct ReportParts {
  // The pointers are borrowed for the duration of one save. Only basic must be set; WriteParts
  // writes a null report or trade record as zeros and a null list as count 0.
  const SimBasicData* basic = nullptr;
  const STRATEGY_REPORT* report = nullptr;
  const CPtrArray* positions = nullptr;
  const CPtrArray* results = nullptr;
  int stops[5] = {};
  const TRADE_INFO* trade = nullptr;
  std::vector<std::pair<CString, CString>> inputs;
  const CArrayEx<DATA_OBJECT>* bars = nullptr;
};

template <class T>
void Put(CArchive& ar, const T& value) {
  // The bytes go out as they lie in memory, so the type is the file format. Callers cast counts
  // and flags to a fixed-width type for that reason.
  ar.Write(&value, sizeof value);
}

void PutSignal(StoredSignalCore& block, const SIGNAL_CORE* signal) {
  // Clears padding and unused text bytes as well, as the whole block is written. A null signal
  // leaves it all zero.
  std::memset(&block, 0, sizeof block);
  if (signal == nullptr) return;
  block.Status = signal->Status;
  block.Side = signal->Side;
  PutFixedText(block.Name, sizeof block.Name, signal->Name);
  block.Type = signal->Type;
  block.Sequence = signal->Sequence;
  block.Price = signal->Price;
  block.Contracts = signal->Contracts;
  PutFixedText(block.FromEntry, sizeof block.FromEntry, signal->FromEntry);
  block.QuantityMode = signal->QuantityMode;
  block.StatementId = signal->StatementId;
}

void PutCountedText(CArchive& ar, const CString& text) {
  // The length written is that of the cut text, in bytes, and no terminating zero follows.
  const std::string_view cut = CutText(text, kMaxText);
  Put(ar, static_cast<int32_t>(cut.size()));
  ar.Write(cut.data(), static_cast<UINT>(cut.size()));
}

// The order of the blocks is the format: nothing in the file names them, so ReadParts must take
// them in exactly this sequence.
void WriteParts(CArchive& ar, const ReportParts& parts) {
  Put(ar, static_cast<int32_t>(kMajorVersion));
  Put(ar, static_cast<int32_t>(kMinorVersion));
  if (!CSimOptFileMan().WriteBasicDataXml(ar, *parts.basic))
    AfxThrowArchiveException(CArchiveException::genericException, NULL);

  STRATEGY_REPORT report{};
  if (parts.report) report = *parts.report;
  Put(ar, report);

  const INT_PTR positions = parts.positions ? parts.positions->GetSize() : 0;
  Put(ar, static_cast<int32_t>(positions));
  for (INT_PTR i = 0; i < positions; ++i) {
    const auto* position = static_cast<const POSITION_INFO*>(parts.positions->GetAt(i));
    StoredPositionInfo info{};
    CopyPositionFields(*position, info);
    Put(ar, info);
    // A position without a trade list is written like one with an empty list.
    const INT_PTR trades = position->Cores ? position->Cores->GetSize() : 0;
    Put(ar, static_cast<int32_t>(trades));
    for (INT_PTR t = 0; t < trades; ++t) {
      const auto* core = static_cast<const POSITION_CORE*>(position->Cores->GetAt(t));
      auto block = std::make_unique<StoredPositionCore>();
      std::memset(block.get(), 0, sizeof *block);
      block->Side = core->Side;
      block->HighPrice = core->HighPrice;
      block->LowPrice = core->LowPrice;
      block->InactivityDone = core->InactivityDone;
      block->BarsHeld = core->BarsHeld;
      // ReadPosition puts the five figures back by their place in this array, so the order must
      // not change.
      const double profit[5] = {core->Profit.Cumulative, core->Profit.EntryCost, core->Profit.Gross,
                                core->Profit.Net, core->Profit.Percent};
      std::memcpy(block->Profit, profit, sizeof profit);
      block->SplitFrom = core->SplitFrom;
      block->Contracts = core->Contracts;
      block->EntryBar = core->EntryBar;
      block->EntryStamp = core->EntryStamp;
      block->ExitBar = core->ExitBar;
      block->ExitStamp = core->ExitStamp;
      // A missing signal still takes up its full block of zeros. These flags tell the reader
      // whether to create a signal object from it.
      block->HasEntrySignal = core->EntrySignal != nullptr;
      block->HasExitSignal = core->ExitSignal != nullptr;
      PutSignal(block->EntrySignal, core->EntrySignal);
      PutSignal(block->ExitSignal, core->ExitSignal);
      Put(ar, *block);
    }
  }

  const INT_PTR points = parts.results ? parts.results->GetSize() : 0;
  Put(ar, static_cast<int32_t>(points));
  StoredSignalCore signalBlock;
  for (INT_PTR i = 0; i < points; ++i) {
    const auto* point = static_cast<const SIGNAL_RESULT*>(parts.results->GetAt(i));
    // The fixed part of a point is 8 + 8 + 4 + 4 = 24 bytes, the minimum ReadParts uses to check
    // the number of points.
    Put(ar, static_cast<int64_t>(point->Stamp));
    Put(ar, point->Equity);
    Put(ar, static_cast<int32_t>(point->Position));
    const INT_PTR signals = point->Fills ? point->Fills->GetSize() : 0;
    Put(ar, static_cast<int32_t>(signals));
    for (INT_PTR s = 0; s < signals; ++s) {
      PutSignal(signalBlock, static_cast<const SIGNAL_CORE*>(point->Fills->GetAt(s)));
      Put(ar, signalBlock);
    }
  }

  for (int flag : parts.stops) Put(ar, static_cast<int32_t>(flag));
  TRADE_INFO trade{};
  if (parts.trade) trade = *parts.trade;
  Put(ar, trade);

  Put(ar, static_cast<int32_t>(parts.inputs.size()));
  for (const auto& [name, value] : parts.inputs) {
    PutCountedText(ar, name);
    PutCountedText(ar, value);
  }

  const int32_t bars = parts.bars ? parts.bars->GetSize() : 0;
  Put(ar, bars);
  if (bars > 0) ar.Write(parts.bars->GetData(), static_cast<UINT>(bars * sizeof(DATA_OBJECT)));
}

// Writes the file beside the old one and puts it in its place in one step: a failure
// leaves the old file as it was.
void SaveParts(const CString& path, const ReportParts& parts) {
  platform::AtomicFile replacement;
  if (!replacement.Open(platform::ResolvePath(path.GetString())))
    AfxThrowFileTivException(CTivException::SysToPellix(static_cast<LONG>(::GetLastError())), path);
  try {
    CFile file;
    CFileException error;
    if (!file.Open(replacement.TempPath().c_str(), CFile::modeWrite | CFile::shareDenyWrite, &error)) {
      // Errors carry the name of the report, not that of the temporary file the user never chose.
      error.m_strFileName = path;
      AfxThrowFileTivException(&error);
    }
    CArchive ar(&file, CArchive::store, 1 << 16);
    ar.m_strFileName = path;
    WriteParts(ar, parts);
    // Closing writes out the archive's 64 KB buffer. It happens inside the try block so that a
    // full disk is noticed before Commit replaces the old report.
    ar.Close();
    file.Close();
  } catch (CException* e) {
    replacement.Abandon();
    AfxRethrowAsTivException(e);
  }
  if (!replacement.Commit())
    AfxThrowFileTivException(CTivException::SysToPellix(static_cast<LONG>(::GetLastError())), path);
}

// ---- Reading ---------------------------------------------------------------------------

[[noreturn]] void Unreadable() { AfxThrowArchiveException(CArchiveException::endOfFile, NULL); }

template <class T>
T Get(CArchive& ar) {
  T value;
  // EnsureRead throws when the file ends early, so an unfilled value is never returned.
  ar.EnsureRead(&value, sizeof value);
  return value;
}

// A count of records of at least minBytes each that the rest of the file can hold.
int32_t GetCount(CArchive& ar, LONGLONG minBytes) {
  const int32_t count = Get<int32_t>(ar);
  if (count == 0) return 0;
  if (count < 0) Unreadable();
  const LONGLONG remaining = ar.RemainingBytes();
  // Stops a damaged count before memory is set aside for it. With 100 bytes left and records of at
  // least 40, a count of 3 needs 120 and is refused, while 2 passes. The product is 64-bit and
  // cannot overflow here. A negative remainder means the size is not known, and the check is left
  // out.
  if (remaining >= 0 && count * minBytes > remaining) Unreadable();
  return count;
}

CString GetCountedText(CArchive& ar) {
  const int32_t length = Get<int32_t>(ar);
  if (length < 0 || length > kMaxText) Unreadable();
  // Has no room for a terminating zero at full length, so the string is built from the explicit
  // length.
  char text[kMaxText];
  ar.EnsureRead(text, static_cast<UINT>(length));
  return CString(text, length);
}

// Older files hold times as a double, a hundredth of the present integer. 1234.5 becomes 123450;
// what remains behind the point after multiplying is cut off, so 1234.125 gives 123412.
int64_t OlderDateTime(double value) { return static_cast<int64_t>(value * 100.0); }

int64_t GetDateTime(CArchive& ar, bool older) {
  return older ? OlderDateTime(Get<double>(ar)) : Get<int64_t>(ar);
}

// Adds an element the reader made to an array that owns its elements; an element the array
// cannot take (its storage cannot grow) is freed with the exception.
template <class T, class Free = std::default_delete<T>>
T* Adopt(CPtrArray& array, std::unique_ptr<T, Free> element) {
  array.Add(element.get());
  return element.release();
}

// The counterpart of PutSignal: a field added to one must be added to the other.
std::unique_ptr<SIGNAL_CORE> NewSignal(const StoredSignalCore& block) {
  auto signal = std::make_unique<SIGNAL_CORE>();
  signal->Status = block.Status;
  signal->Side = block.Side;
  signal->Name = FixedText(block.Name, sizeof block.Name);
  signal->Type = block.Type;
  signal->Sequence = block.Sequence;
  signal->Price = block.Price;
  signal->Contracts = block.Contracts;
  signal->FromEntry = FixedText(block.FromEntry, sizeof block.FromEntry);
  signal->QuantityMode = block.QuantityMode;
  signal->StatementId = block.StatementId;
  return signal;
}

void FreeSignals(CPtrArray* signals) {
  if (signals == nullptr) return;
  for (INT_PTR i = 0; i < signals->GetSize(); ++i) delete static_cast<SIGNAL_CORE*>(signals->GetAt(i));
  delete signals;
}

// A trade owns its two signals, either of which may be null, and the position owns the trades and
// their array. Besides Clear, ReadPosition uses this for a half-read position, and ReadParts
// passes it to Adopt as the deleter.
void FreePosition(POSITION_INFO* position) {
  if (position == nullptr) return;
  if (position->Cores) {
    for (INT_PTR i = 0; i < position->Cores->GetSize(); ++i) {
      auto* core = static_cast<POSITION_CORE*>(position->Cores->GetAt(i));
      delete core->EntrySignal;
      delete core->ExitSignal;
      delete core;
    }
    delete position->Cores;
  }
  delete position;
}

POSITION_INFO* ReadPosition(CArchive& ar, bool olderTimes) {
  StoredPositionInfo info;
  ar.EnsureRead(&info, sizeof info);
  auto* position = new POSITION_INFO();
  position->Cores = new CPtrArray;
  try {
    CopyPositionFields(info, *position);
    // Stays -1 for a position without trades.
    position->EntryBar = position->ExitBar = -1;
    const int32_t trades = GetCount(ar, sizeof(StoredPositionCore));
    // The size remains 0 and only the growth step is set. The array thus never contains entries
    // that were not read, and FreePosition can walk it after a failure.
    position->Cores->SetSize(0, trades);
    auto block = std::make_unique<StoredPositionCore>();
    for (int32_t t = 0; t < trades; ++t) {
      ar.EnsureRead(block.get(), sizeof *block);
      // The position owns the trade before its fields are filled, so an exception further down
      // frees it too.
      POSITION_CORE* core = Adopt(*position->Cores, std::make_unique<POSITION_CORE>());
      core->Side = block->Side;
      core->HighPrice = block->HighPrice;
      core->LowPrice = block->LowPrice;
      core->InactivityDone = block->InactivityDone;
      core->BarsHeld = block->BarsHeld;
      core->Profit = {block->Profit[0], block->Profit[1], block->Profit[2], block->Profit[3], block->Profit[4]};
      core->SplitFrom = block->SplitFrom;
      core->Contracts = block->Contracts;
      core->EntryBar = block->EntryBar;
      core->ExitBar = block->ExitBar;
      if (olderTimes) {
        double entry, exit;
        // In older files these eight bytes are the bits of a double. They must be copied as bits,
        // since converting the integer they appear to form would give a meaningless number.
        std::memcpy(&entry, &block->EntryStamp, 8);
        std::memcpy(&exit, &block->ExitStamp, 8);
        core->EntryStamp = OlderDateTime(entry);
        core->ExitStamp = OlderDateTime(exit);
      } else {
        core->EntryStamp = block->EntryStamp;
        core->ExitStamp = block->ExitStamp;
      }
      if (block->HasEntrySignal) core->EntrySignal = NewSignal(block->EntrySignal).release();
      if (block->HasExitSignal) core->ExitSignal = NewSignal(block->ExitSignal).release();
      // Not stored in the file; the link back to the position is made anew.
      core->Owner = position;
    }
    if (trades > 0) {
      const auto* first = static_cast<const POSITION_CORE*>(position->Cores->GetAt(0));
      const auto* last = static_cast<const POSITION_CORE*>(position->Cores->GetAt(trades - 1));
      // The position runs from the entry of its first trade to the exit of its last. Trades over
      // bars 10 to 20 and 15 to 30 give entry bar 10 and exit bar 30.
      position->EntryBar = first->EntryBar;
      position->EntryStamp = first->EntryStamp;
      position->ExitBar = last->ExitBar;
      position->ExitStamp = last->ExitStamp;
    }
  } catch (...) {
    FreePosition(position);
    throw;
  }
  return position;
}

// Reads the blocks in the order WriteParts writes them. Each object is hung on the report as soon
// as it is created, so when a later read throws, the report's destructor frees what exists so far.
void ReadParts(CFile* file, CArchive& ar, SavedReport& report) {
  report.nMajor = Get<int32_t>(ar);
  report.nMinor = Get<int32_t>(ar);
  const int minor = report.nMinor;
  const bool olderTimes = minor <= 6;
  CSimOptFileMan().ReadBasicData(file, ar, report.nMajor, minor, report.BasicData);
  // Drops the last ten digits of the stored time: 202401150930000000 becomes 20240115.
  report.nFirstDate = static_cast<int>(report.BasicData.FirstTime / 10000000000LL);
  report.nLastDate = static_cast<int>(report.BasicData.LastTime / 10000000000LL);
  report.pCanvas = nullptr;

  report.pReport = new STRATEGY_REPORT;
  ar.EnsureRead(report.pReport, sizeof(STRATEGY_REPORT));

  report.pPositions = new CPtrArray;
  // The smallest position is its record plus the 4-byte count of its trades.
  const int32_t positions = GetCount(ar, sizeof(StoredPositionInfo) + 4);
  report.pPositions->SetSize(0, positions);
  for (int32_t i = 0; i < positions; ++i)
    Adopt(*report.pPositions, std::unique_ptr<POSITION_INFO, void (*)(POSITION_INFO*)>(ReadPosition(ar, olderTimes),
                                                                                        &FreePosition));

  report.pResults = new CPtrArray;
  const int32_t points = GetCount(ar, 24);
  report.pResults->SetSize(0, points);
  StoredSignalCore block;
  for (int32_t i = 0; i < points; ++i) {
    SIGNAL_RESULT* point = Adopt(*report.pResults, std::make_unique<SIGNAL_RESULT>());
    point->Stamp = GetDateTime(ar, olderTimes);
    point->Equity = Get<double>(ar);
    point->Position = Get<int32_t>(ar);
    const int32_t signals = GetCount(ar, sizeof(StoredSignalCore));
    // No array is created for a point without signals; the writer and Clear both accept a null
    // list.
    if (signals == 0) continue;
    point->Fills = new CPtrArray;
    for (int32_t s = 0; s < signals; ++s) {
      ar.EnsureRead(&block, sizeof block);
      Adopt(*point->Fills, NewSignal(block));
    }
  }

  for (int& flag : report.StopFlags) flag = Get<int32_t>(ar);

  report.pTradeInfo = new TRADE_INFO;
  if (minor > 5) {
    ar.EnsureRead(report.pTradeInfo, sizeof(TRADE_INFO));
  } else {
    BYTE older[kOlderTradeInfo];
    ar.EnsureRead(older, sizeof older);
    BYTE* widened = reinterpret_cast<BYTE*>(report.pTradeInfo);
    // The older record lacks a 4-byte number at offset 32. The first 32 bytes stay in place, a 1
    // fills the gap, and the other 188 move up by four, so 220 bytes become 224.
    std::memcpy(widened, older, 32);
    const int32_t one = 1;
    std::memcpy(widened + 32, &one, 4);
    std::memcpy(widened + 36, older + 32, kOlderTradeInfo - 32);
  }

  report.pInputs = new CPtrArray;
  if (minor >= 3) {
    // An input takes at least 8 bytes: two text lengths of 4 each, with both texts empty.
    const int32_t inputs = GetCount(ar, 8);
    for (int32_t i = 0; i < inputs; ++i) {
      ReportInput* input = Adopt(*report.pInputs, std::make_unique<ReportInput>());
      input->Name = GetCountedText(ar);
      input->Value = GetCountedText(ar);
      input->Name.TrimRight();
      input->Value.TrimRight();
    }
  } else {
    // The older record has four doubles, a 4-byte flag and a 4-byte text length, so at least 40
    // bytes.
    const int32_t inputs = GetCount(ar, 40);
    for (int32_t i = 0; i < inputs; ++i) {
      ReportInput* input = Adopt(*report.pInputs, std::make_unique<ReportInput>());
      // The unused numbers still have to be read, to bring the archive to the value and the name
      // behind them.
      Get<double>(ar);  // step
      Get<double>(ar);  // maximum
      Get<double>(ar);  // minimum
      const double value = Get<double>(ar);
      Get<int32_t>(ar);  // optimise flag
      input->Name = GetCountedText(ar);
      input->Name.TrimRight();
      // Older files store the value as a number, so it is turned into text here: 2.5 becomes
      // "2.500000".
      input->Value.Format("%f", value);
    }
  }

  report.pBars = new CArrayEx<DATA_OBJECT>;
  const int32_t bars = GetCount(ar, sizeof(DATA_OBJECT));
  // This SetSize reports failure by its return value, which is turned into an exception so the
  // bars are not read into missing storage.
  if (!report.pBars->SetSize(bars)) AfxThrowMemoryException();
  if (minor > 6) {
    if (bars > 0) ar.EnsureRead(report.pBars->GetData(), static_cast<UINT>(bars * sizeof(DATA_OBJECT)));
  } else {
    for (int32_t i = 0; i < bars; ++i) {
      DATA_OBJECT& bar = (*report.pBars)[i];
      // An older bar has 144 bytes in the present layout, followed by its two keys as doubles. The
      // third key is not in the file and is set to 0.
      ar.EnsureRead(&bar, 144);
      bar.firstKey = OlderDateTime(Get<double>(ar));
      bar.secondKey = OlderDateTime(Get<double>(ar));
      bar.alignKey = 0;
    }
  }
}

void OpenForReading(CFile& file, const CString& path) {
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    error.m_strFileName = path;
    AfxThrowFileTivException(&error);
  }
}

bool IsReportFileName(const CString& name) {
  // The last dot decides, in either case of letters: "run.SPR" is accepted and "run.spr.bak" is
  // not.
  const int dot = name.ReverseFind('.');
  return dot >= 0 && name.Mid(dot + 1).CompareNoCase("spr") == 0;
}

}  // namespace

// ---- SavedReport -------------------------------------------------------------------------

SavedReport::~SavedReport() { Clear(); }

// Returns the object to its empty state and can be called repeatedly, because the pointers are set
// to null after freeing. The canvas is not owned and is merely forgotten.
void SavedReport::Clear() {
  delete pReport;
  delete pTradeInfo;
  if (pPositions) {
    for (INT_PTR i = 0; i < pPositions->GetSize(); ++i) FreePosition(static_cast<POSITION_INFO*>(pPositions->GetAt(i)));
    delete pPositions;
  }
  if (pResults) {
    for (INT_PTR i = 0; i < pResults->GetSize(); ++i) {
      auto* point = static_cast<SIGNAL_RESULT*>(pResults->GetAt(i));
      FreeSignals(point->Fills);
      delete point;
    }
    delete pResults;
  }
  if (pInputs) {
    for (INT_PTR i = 0; i < pInputs->GetSize(); ++i) delete static_cast<ReportInput*>(pInputs->GetAt(i));
    delete pInputs;
  }
  delete pBars;
  pReport = nullptr;
  pTradeInfo = nullptr;
  pPositions = pResults = pInputs = nullptr;
  pBars = nullptr;
  nMajor = nMinor = nFirstDate = nLastDate = 0;
  pCanvas = nullptr;
  BasicData = SimBasicData();
  for (int& flag : StopFlags) flag = 0;
}

// Exchanges ownership member by member without copying the lists. A new member has to be added
// here and in Clear, or it would stay behind when a report is loaded.
void SavedReport::Swap(SavedReport& other) {
  std::swap(nMajor, other.nMajor);
  std::swap(nMinor, other.nMinor);
  std::swap(nFirstDate, other.nFirstDate);
  std::swap(nLastDate, other.nLastDate);
  std::swap(pCanvas, other.pCanvas);
  std::swap(BasicData, other.BasicData);
  std::swap(StopFlags, other.StopFlags);
  std::swap(pReport, other.pReport);
  std::swap(pTradeInfo, other.pTradeInfo);
  std::swap(pPositions, other.pPositions);
  std::swap(pResults, other.pResults);
  std::swap(pInputs, other.pInputs);
  std::swap(pBars, other.pBars);
}

// ---- CSimOptFileMan ----------------------------------------------------------------------

void CSimOptFileMan::SaveSystemPerformance(const CString& strPath, CExecuteLang* pExecute, const SimBasicData& basic,
                                           const TRADE_INFO& trade, const CPtrArray* pInputs,
                                           const CArrayEx<DATA_OBJECT>* pBars) {
  // Requires a result list with at least one entry and a strategy report; otherwise it throws
  // before the existing file is touched. The equity points come from the first entry of that list.
  CPtrArray* results = pExecute ? pExecute->GetResult() : nullptr;
  if (results == nullptr || results->GetSize() < 1 || pExecute->GetStrategyReport() == nullptr)
    AfxThrowGeneralTivException(TIVERR_ARCHIVE_BASE + CArchiveException::genericException, strPath);
  ReportParts parts;
  parts.basic = &basic;
  parts.report = pExecute->GetStrategyReport();
  parts.positions = pExecute->GetSystemPositionInfo();
  parts.results = static_cast<const CPtrArray*>(results->GetAt(0));
  if (const SpecialFuncInfo* special = pExecute->GetSpecialFuncInfo())
    for (int k = 0; k < 5; ++k) parts.stops[k] = special->reserved[k];
  parts.trade = &trade;
  if (pInputs)
    for (INT_PTR i = 0; i < pInputs->GetSize(); ++i)
      if (const auto* input = static_cast<const FormulaInput*>(pInputs->GetAt(i)); input && !input->name.IsEmpty())
        parts.inputs.emplace_back(input->name, input->value);
  parts.bars = pBars;
  SaveParts(strPath, parts);
}

// Writes a loaded report again, in the current layout whatever version it was read from: a file of
// minor version 5 comes out as 8. Inputs without a name are left out.
void CSimOptFileMan::SaveSystemPerformance(const CString& strPath, const SavedReport& report) {
  ReportParts parts;
  parts.basic = &report.BasicData;
  parts.report = report.pReport;
  parts.positions = report.pPositions;
  parts.results = report.pResults;
  for (int k = 0; k < 5; ++k) parts.stops[k] = report.StopFlags[k];
  parts.trade = report.pTradeInfo;
  if (report.pInputs)
    for (INT_PTR i = 0; i < report.pInputs->GetSize(); ++i)
      if (const auto* input = static_cast<const ReportInput*>(report.pInputs->GetAt(i)); input && !input->Name.IsEmpty())
        parts.inputs.emplace_back(input->Name, input->Value);
  parts.bars = report.pBars;
  SaveParts(strPath, parts);
}

void CSimOptFileMan::LoadSystemPerformance(const CString& strPath, SavedReport& report) {
  CFile file;
  OpenForReading(file, strPath);
  // Reading goes into a separate object, so a failure leaves the caller's report as it was. After
  // the swap the old contents are in this object and are freed with it.
  SavedReport loaded;
  try {
    CArchive ar(&file, CArchive::load, 1 << 16);
    ar.m_strFileName = strPath;
    ReadParts(&file, ar, loaded);
    ar.Close();
  } catch (CException* e) {
    // The reading helpers throw without a file name, so it is added before the exception is
    // converted.
    if (CArchiveException* archive = dynamic_cast<CArchiveException*>(e)) archive->m_strFileName = strPath;
    AfxRethrowAsTivException(e);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryTivException();
  }
  report.Swap(loaded);
}

// Adds to the caller's array without emptying it first, and the caller has to free the entries.
void CSimOptFileMan::ListSavedReports(CPtrArray* pEntries) {
  if (pEntries == nullptr) return;
  CString folder;
  folder.Format("%s\\%s", legacykit::GetCurrentDirectoryA().GetString(), "Simulation");
  CFileFind finder;
  BOOL more = finder.FindFile(folder + "\\*.*");
  while (more) {
    // FindFile only starts the search; this call makes a file current and tells whether another
    // follows. The current file must therefore still be handled when more has become FALSE.
    more = finder.FindNextFile();
    if (finder.IsDots() || finder.IsDirectory() || !IsReportFileName(finder.GetFileName())) continue;
    const CString path = finder.GetFilePath();
    std::unique_ptr<SavedReportEntry> entry;
    try {
      entry = std::make_unique<SavedReportEntry>();
      CFile file;
      OpenForReading(file, path);
      CArchive ar(&file, CArchive::load);
      ar.m_strFileName = path;
      int32_t major = kMajorVersion, minor = kMinorVersion;
      // With fewer than 8 bytes there are no two version numbers to read, so the current version
      // is assumed.
      if (ar.RemainingBytes() < 0 || ar.RemainingBytes() >= 8) {
        major = Get<int32_t>(ar);
        minor = Get<int32_t>(ar);
      }
      // The trades, points and bars behind the basic data are not read, which keeps listing large
      // reports quick.
      ReadBasicData(&file, ar, major, minor, entry->BasicData);
      ar.Close();
    } catch (CException* e) {
      char why[256] = {};
      e->GetErrorMessage(why, sizeof why);
      e->Delete();
      AfxTrace("saved report %s skipped: %s\n", path.GetString(), why);
      // An unreadable file is traced and passed over, so it does not end the listing.
      continue;
    } catch (const std::bad_alloc&) {
      // Out of memory ends the listing early; the entries added so far stay in the caller's array.
      return;
    }
    if (entry->BasicData.Orderable == 0) continue;
    entry->nSelected = 0;
    entry->FileName = finder.GetFileName();
    entry->FullPath = path;
    pEntries->Add(entry.release());
  }
}
