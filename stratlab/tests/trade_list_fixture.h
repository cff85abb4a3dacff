/*
 * Builds trades in memory from short descriptions and reads back what an export wrote, so a case
 * can compare both without running a back-test. A case asks for a position, adds trades to it and
 * hands the public list to the code it tests; the objects live until Clear or the destructor. For
 * an export, one helper runs it with the desktop opener and TMPDIR replaced and answers the
 * workbook's path. The other opens that path through spreadsheet automation and turns a range into
 * plain text.
 */
#pragma once
// Hand-made positions for the trade list cases: positions of trades with their entry and
// exit signals, owned by the fixture; and the texts of a workbook the spreadsheet export
// wrote.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "platform/afxdisp.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"

namespace charttests {

// The report date-time of day d of January 2024.
inline int64_t JanuaryStamp(int d) { return (20240100LL + d) * 10000000000LL; }

// The defaults describe a closed trade entered on bar 0 and left on bar 1. Nothing is derived from
// the prices: profit, percent, high and low are copied as given, so a case has to set them to fit.
struct TradeSpec {
  int side = 1;
  double entry = 100;
  double exit = 0;
  // When true, the exit fields are ignored and the trade gets no exit signal.
  bool open = false;
  double high = 100;
  double low = 100;
  int quantity = 1;
  double profit = 0;
  double percent = 0;
  int bars = 1;
  int entryType = kSignalBuy;
  int exitType = kSignalExitLong;
  const char* entryName = "";
  const char* exitName = "";
  int entryNumber = 1;
  int exitNumber = 2;
  int entryBar = 0;
  int exitBar = 1;
};

class HandMadePositions {
 public:
  ~HandMadePositions() { Clear(); }
  // Goes by positions_ and not by list, so positions taken out by DropLast are freed too.
  // CPtrArray does not delete what it points to, hence the cores go before their array. Every
  // pointer handed out earlier is invalid afterwards.
  void Clear() {
    for (POSITION_INFO* p : positions_) {
      for (INT_PTR i = 0; i < p->Cores->GetSize(); ++i) delete static_cast<POSITION_CORE*>(p->Cores->GetAt(i));
      delete p->Cores;
      delete p;
    }
    positions_.clear();
    signals_.clear();
    list.RemoveAll();
  }
  POSITION_INFO* Position(double dOpenProfit = 0, int nContracts = 0) {
    auto* position = new POSITION_INFO{};
    position->Cores = new CPtrArray;
    position->OpenProfit = dOpenProfit;
    position->Contracts = nContracts;
    positions_.push_back(position);
    list.Add(position);
    return position;
  }
  POSITION_CORE* Add(POSITION_INFO* position, const TradeSpec& t) {
    auto* core = new POSITION_CORE{};
    core->Side = t.side;
    core->HighPrice = t.high;
    core->LowPrice = t.low;
    core->BarsHeld = t.bars;
    core->Profit.Net = t.profit;
    core->Profit.Percent = t.percent;
    core->EntryBar = t.entryBar;
    // Bar 0 falls on January 1, giving 20240101 followed by ten zeros, and bar 1 on January 2.
    // Bars above 30 would run past the end of the month.
    core->EntryStamp = JanuaryStamp(t.entryBar + 1);
    core->EntrySignal = Signal(t.side, t.entryType, t.entryName, t.entry, t.quantity, t.entryNumber);
    // An open trade has exit bar -1 and exit stamp 0, and its ExitSignal stays as the empty braces
    // left it.
    core->ExitBar = t.open ? -1 : t.exitBar;
    core->ExitStamp = t.open ? 0 : JanuaryStamp(t.exitBar + 1);
    if (!t.open) core->ExitSignal = Signal(t.side, t.exitType, t.exitName, t.exit, t.quantity, t.exitNumber);
    core->Owner = position;
    position->Cores->Add(core);
    return core;
  }
  // Drops the last n positions from the list (they stay alive until Clear).
  void DropLast(int n) {
    // The size check lets n exceed the number of positions: dropping 5 of 3 empties the list and
    // stops.
    for (int i = 0; i < n && list.GetSize() > 0; ++i) list.RemoveAt(list.GetSize() - 1);
  }

  // Borrowed pointers for the code under test; positions_ is what decides ownership.
  CPtrArray list;

 private:
  SIGNAL_CORE* Signal(int side, int type, const char* name, double price, int quantity, int number) {
    auto* s = new SIGNAL_CORE{};
    s->Status = 1;
    s->Side = side;
    s->Type = type;
    s->Name = name;
    s->Price = price;
    s->Contracts = quantity;
    s->StatementId = number;
    // The vector may move its unique_ptrs as it grows, but the signal itself stays put, so the
    // returned pointer remains valid until Clear.
    signals_.emplace_back(s);
    return s;
  }
  std::vector<POSITION_INFO*> positions_;
  std::vector<std::unique_ptr<SIGNAL_CORE>> signals_;
};

// Runs the export and answers the workbook file the spreadsheet wrote ("" when none).
template <typename Export>
std::string ExportedWorkbook(const std::string& folder, Export run) {
  std::vector<std::string> opened;
  // The opener only notes the target and reports success, so no program is started for the file.
  const platform::DesktopOpener previous = platform::SetDesktopOpener([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  const char* oldTmp = getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer getenv gave. Afterwards oldTmp only
  // tells whether the variable was set at all.
  const std::string keptTmp = oldTmp != nullptr ? oldTmp : "";
  setenv("TMPDIR", folder.c_str(), 1);
  run();
  if (oldTmp != nullptr)
    setenv("TMPDIR", keptTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
  platform::SetDesktopOpener(previous);
  // More than one opened file also gives an empty string, just as none does.
  return opened.size() == 1 ? opened[0] : std::string();
}

// The texts of the first sheet's used rows, cells joined by ';', rows by '\n'.
inline std::string WorkbookTexts(const std::string& file, const char* lpszRange) {
  auto call = [](IDispatch* object, const char16_t* name, std::vector<VARIANT> args) {
    VARIANT result;
    VariantInit(&result);
    if (object == nullptr) return result;
    DISPID id = 0;
    LPOLESTR member = const_cast<LPOLESTR>(name);
    if (FAILED(object->GetIDsOfNames(IID_NULL, &member, 1, 0, &id))) return result;
    // DISPPARAMS expects the arguments last to first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // Asking for property get and method together lets one helper read Workbooks and call Open.
    object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    // reversed holds plain copies of the same VARIANTs, so only args is cleared; clearing both
    // would free each string twice.
    for (VARIANT& arg : args) VariantClear(&arg);
    return result;
  };
  auto text = [](const std::string& s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(platform::AcpToUtf16(s).c_str());
    return v;
  };
  COleDispatchDriver app;
  if (!app.CreateDispatch("Excel.Application")) return "no spreadsheet";
  VARIANT one;
  VariantInit(&one);
  one.vt = VT_I4;
  one.lVal = 1;
  VARIANT books = call(app.m_lpDispatch, u"Workbooks", {});
  // Each step runs only if the one before gave an object. After a failure the rest stay empty
  // VARIANTs, and the result is an empty text.
  VARIANT book = books.vt == VT_DISPATCH ? call(books.pdispVal, u"Open", {text(file)}) : VARIANT{};
  VARIANT sheets = book.vt == VT_DISPATCH ? call(book.pdispVal, u"Worksheets", {}) : VARIANT{};
  VARIANT sheet = sheets.vt == VT_DISPATCH ? call(sheets.pdispVal, u"Item", {one}) : VARIANT{};
  VARIANT range = sheet.vt == VT_DISPATCH ? call(sheet.pdispVal, u"Range", {text(lpszRange)}) : VARIANT{};
  VARIANT values = range.vt == VT_DISPATCH ? call(range.pdispVal, u"Value", {}) : VARIANT{};
  std::string out;
  // Excel answers a one-cell range with a single value instead of an array, which would give an
  // empty text here; ask for at least two cells.
  if (values.vt == (VT_ARRAY | VT_VARIANT)) {
    LONG r0 = 0, r1 = 0, c0 = 0, c1 = 0;
    // Dimension 1 holds the rows and dimension 2 the columns. The bounds are read because such
    // arrays need not start at 0.
    SafeArrayGetLBound(values.parray, 1, &r0);
    SafeArrayGetUBound(values.parray, 1, &r1);
    SafeArrayGetLBound(values.parray, 2, &c0);
    SafeArrayGetUBound(values.parray, 2, &c1);
    for (LONG r = r0; r <= r1; ++r) {
      for (LONG c = c0; c <= c1; ++c) {
        LONG at[2] = {r, c};
        VARIANT e, s;
        VariantInit(&e);
        VariantInit(&s);
        SafeArrayGetElement(values.parray, at, &e);
        // An empty cell adds only its separator, so the columns stay countable: A, an empty cell
        // and 3 become "A;;3;" and a line end.
        if (e.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&s, &e, 0, VT_BSTR)))
          out += platform::Utf16ToAcp(std::u16string(s.bstrVal, SysStringLen(s.bstrVal)));
        out += ";";
        VariantClear(&s);
        VariantClear(&e);
      }
      out += "\n";
    }
  }
  // Released from the innermost object outwards, values and range before the book and the
  // collection they came from.
  for (VARIANT* v : {&values, &range, &sheet, &sheets, &book, &books}) VariantClear(v);
  return out;
}

}  // namespace charttests
