// Excel: the workbook binding and sharing, the 19 members over the bound workbook's sheets and
// the column and row writes.
#include "objects/scriptexcel.h"

#include <strings.h>

#include <string>
#include <vector>

#include "autoengine/config.h"
#include "platform/detail/paths.h"
#include "platform/objbase.h"
#include "platform/winfile.h"
#include "platform/winnls.h"

namespace excel_automation {

// Drives Excel through late-bound COM automation, using the numeric member ids below. Prepare
// binds an object to one workbook: one the process already opened, one open in a running Excel, or
// one it opens in a new application. Workbooks the process opened are shared through g_books and
// reference counted; the destructor gives the reference back, and the last one saves, closes and
// quits. A script method typically checks the binding and the sheet number, lets SelectRange set
// m_range and then reads or writes properties on that range.
enum : DISPID {
  kWorkbooks = 0x23C, kVisible = 0x22E, kUserControl = 0x4BA, kQuit = 0x12E, kCount = 0x76, kItem = 0xAA,
  kOpen = 0x2AA, kFullName = 0x121, kSheets = 0x1E5, kSave = 0x11B, kClose = 0x115, kActivate = 0x130,
  kRange = 0xC5, kUsedRange = 0x19C, kClear = 0x6F, kValue2 = 0x56C, kFormula = 0x105, kNumberFormat = 0xC1,
  kNumberFormatLocal = 0x449, kHorizontalAlignment = 0x88, kVerticalAlignment = 0x89, kOrientation = 0x86,
  kInterior = 0x81, kFont = 0x92, kColumns = 0xF1, kRows = 0x102, kColor = 0x63, kSize = 0x68, kUnderline = 0x6A,
  kName = 0x6E, kItalic = 0x65, kBold = 0x60,
};

// A variant that clears itself.
struct Var {
  VARIANT v;
  Var() { VariantInit(&v); }
  // Copying is forbidden because two copies would both free the same string, array or interface.
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;
  ~Var() { VariantClear(&v); }
};

std::u16string Wide(const CString& text) {
  // The first call measures, the second converts. The length is passed explicitly, so no
  // terminator is counted; an empty text measures 0 and skips the second call.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
  std::u16string wide(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), reinterpret_cast<LPWSTR>(wide.data()), n);
  return wide;
}
CString Narrow(const OLECHAR* text) {
  if (text == nullptr) return CString();
  // The text must be a BSTR: SysStringLen reads the length stored in front of the characters,
  // which an ordinary wide string does not have.
  const int length = static_cast<int>(SysStringLen(const_cast<BSTR>(text)));
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  CString narrow;
  if (n > 0) {
    ::WideCharToMultiByte(CP_ACP, 0, text, length, narrow.GetBuffer(n), n, nullptr, nullptr);
    narrow.ReleaseBuffer(n);
  }
  return narrow;
}

void Text(VARIANT& v, const CString& text) {
  const std::u16string wide = Wide(text);
  // Overwrites the variant without clearing it, so it must be empty on entry. The new string
  // belongs to the variant and is freed when that is cleared.
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}
void Int(VARIANT& v, LONG n) {
  v.vt = VT_I4;
  v.lVal = n;
}
void Short(VARIANT& v, SHORT n) {
  v.vt = VT_I2;
  v.iVal = n;
}

// One call; the arguments in their order (the call takes them last first). The arguments are
// the caller's to clear.
HRESULT Invoke(IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT*> args, VARIANT* result) {
  if (d == nullptr) return E_POINTER;
  // Shallow copies: strings and interfaces still belong to the caller's variants, and this vector
  // is dropped without clearing them, so nothing is freed twice.
  std::vector<VARIANT> reversed;
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(**it);
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    // COM requires the new value of a property put to be passed as the named argument
    // DISPID_PROPERTYPUT.
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  // Takes a result the caller did not ask for and clears it, so a returned interface or string
  // does not leak.
  Var local;
  return d->Invoke(id, IID_NULL, 0, flags, &params, result != nullptr ? result : &local.v, nullptr, nullptr);
}
// A dispatch result; null when the call failed or gave none.
IDispatch* GetDispatch(IDispatch* d, DISPID id, std::vector<VARIANT*> args = {}, HRESULT* pResult = nullptr) {
  Var result;
  // Asks for a property or a method at once, so the same helper serves kSheets and kOpen. A null
  // object fails in Invoke with E_POINTER, which lets callers chain lookups and test just the last
  // one.
  const HRESULT hr = Invoke(d, id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), &result.v);
  if (pResult != nullptr) *pResult = hr;
  if (FAILED(hr) || result.v.vt != VT_DISPATCH || result.v.pdispVal == nullptr) return nullptr;
  IDispatch* p = result.v.pdispVal;
  // The variant releases its own reference on return, so the caller gets one more, which it must
  // release or hand to a holder.
  p->AddRef();
  return p;
}
bool GetInt(IDispatch* d, DISPID id, int& n) {
  Var result;
  if (FAILED(Invoke(d, id, DISPATCH_PROPERTYGET, {}, &result.v))) return false;
  // Converts in place, so a count delivered in another numeric type is accepted. On failure n
  // keeps its old value.
  if (FAILED(VariantChangeType(&result.v, &result.v, 0, VT_I4))) return false;
  n = result.v.lVal;
  return true;
}
CString GetFullName(IDispatch* book) {
  Var result;
  // A failure gives an empty name, which SamePath matches with nothing.
  if (FAILED(Invoke(book, kFullName, DISPATCH_PROPERTYGET, {}, &result.v)) || result.v.vt != VT_BSTR) return CString();
  return Narrow(result.v.bstrVal);
}
// A workbook's full name (the system's form of its path) names the path, ignoring case.
bool SamePath(const CString& fullName, const CString& path) {
  if (fullName.IsEmpty() || path.IsEmpty()) return false;
  return ::strcasecmp(platform::ResolvePath(fullName).c_str(), platform::ResolvePath(path).c_str()) == 0;
}
bool Put(IDispatch* d, DISPID id, VARIANT& value) { return SUCCEEDED(Invoke(d, id, DISPATCH_PROPERTYPUT, {&value}, nullptr)); }
bool PutTrue(IDispatch* d, DISPID id) {
  Var v;
  v.v.vt = VT_BOOL;
  v.v.boolVal = VARIANT_TRUE;
  return Put(d, id, v.v);
}
bool Call(IDispatch* d, DISPID id) { return SUCCEEDED(Invoke(d, id, DISPATCH_METHOD, {}, nullptr)); }

}  // namespace excel_automation

// ---- The process's workbooks -----------------------------------------------------------------

// A workbook the process opened in an application it started.
struct SPOT_EXCEL_BOOK {
  CString path;
  // Starts at 1 for the object that opens the workbook; Prepare adds one for each further object
  // that finds the entry.
  int references = 1;
  CDispatchHolder application;
  CDispatchHolder workbooks;
  CDispatchHolder workbook;
};

namespace excel_books {

using namespace excel_automation;

// Living CScriptExcel objects. The first one attaches to a running Excel, the last one to go
// clears the globals below.
int g_instances = 0;
CDispatchHolder g_attachedApplication;
CDispatchHolder g_attachedWorkbooks;
std::vector<SPOT_EXCEL_BOOK*> g_books;  // sorted by path

int Compare(const CString& a, const CString& b) {
  // CompareString answers 1, 2 or 3 for below, equal and above; subtracting CSTR_EQUAL (2) gives
  // -1, 0 or 1. Full-width and half-width forms count as equal.
  return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1) - CSTR_EQUAL;
}
// The first position whose path is not below the path.
size_t LowerBound(const CString& path) {
  // Binary search over [lo, hi). With paths a, c, e and c wanted: the middle is 1 and not below,
  // so hi becomes 1; the middle is 0 and below, so lo becomes 1, the answer. When all paths are
  // below, the result is the size, so callers test it before indexing.
  size_t lo = 0, hi = g_books.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Compare(g_books[mid]->path, path) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}
SPOT_EXCEL_BOOK* FindExcelBook(const CString& path) {
  const size_t at = LowerBound(path);
  return at < g_books.size() && Compare(g_books[at]->path, path) == 0 ? g_books[at] : nullptr;
}
void InsertExcelBook(SPOT_EXCEL_BOOK* book) {
  // The list takes ownership. If an entry with an equal path exists, the new one is deleted, and
  // the caller's pointer is then invalid.
  const size_t at = LowerBound(book->path);
  if (at < g_books.size() && Compare(g_books[at]->path, book->path) == 0) {
    delete book;
    return;
  }
  g_books.insert(g_books.begin() + static_cast<std::ptrdiff_t>(at), book);
}
// One user less; the last closes the workbook with saving and quits its application.
bool ReleaseExcelBook(SPOT_EXCEL_BOOK* book) {
  if (--book->references > 0) return true;
  Var save, name;
  // The arguments of Close in their order: save the changes, then the file name.
  Short(save.v, 1);
  Short(name.v, 0);
  const bool closed = SUCCEEDED(Invoke(book->workbook.Get(), kClose, DISPATCH_METHOD, {&save.v, &name.v}, nullptr));
  // The workbook references are let go before Quit and the application's right after it, since an
  // Excel process can stay alive while a client still holds its objects.
  book->workbook.Reset();
  book->workbooks.Reset();
  const bool quit = Call(book->application.Get(), kQuit);
  book->application.Reset();
  for (auto it = g_books.begin(); it != g_books.end(); ++it) {
    if (*it != book) continue;
    // The entry leaves the shared list before it is deleted. A caller that is iterating over
    // g_books must stop after this call, because its iterator is no longer valid.
    g_books.erase(it);
    break;
  }
  delete book;
  // The clean-up is done either way; the answer tells just whether both Close and Quit succeeded.
  return closed && quit;
}
// A running application of the class, when one is registered as running.
void Attach() {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(u"Excel.Application", &clsid))) return;
  IUnknown* running = nullptr;
  if (FAILED(GetActiveObject(clsid, nullptr, &running)) || running == nullptr) return;
  IDispatch* application = nullptr;
  running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&application));
  // QueryInterface added a reference of its own, so the one from GetActiveObject is given back
  // whether or not the query succeeded.
  running->Release();
  if (application == nullptr) return;
  // Reset takes over the reference. Both holders stay empty when no Excel is running, and Prepare
  // then skips its search there.
  g_attachedApplication.Reset(application);
  g_attachedWorkbooks.Reset(GetDispatch(application, kWorkbooks));
}

}  // namespace excel_books

// ---- Members -----------------------------------------------------------------------------------

namespace excel_members {

using namespace excel_automation;
using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

CScriptExcel& X(CScriptObject& object) { return static_cast<CScriptExcel&>(object); }

bool Bound(CScriptObject& object, ScriptCall& call) {
  // Set by Prepare once the sheets are held. On false a script error is already pending, so
  // callers return at once.
  if (X(object).m_bBound) return true;
  call.ThrowText(E::kReferenceError, autoshared::GetSpotMsg(38));
  return false;
}
void AutomationFailed(ScriptCall& call) { call.ThrowText(E::kTypeError, autoshared::GetSpotMsg(45)); }
bool SheetExists(CScriptObject& object, int sheet, ScriptCall& call) {
  int count = 0;
  if (!X(object).QuerySheetCount(count)) {
    AutomationFailed(call);
    return false;
  }
  // Sheet numbers start at 1, as in Excel. A failed count query is reported as an automation
  // error, a number outside the range as a RangeError.
  if (sheet >= 1 && sheet <= count) return true;
  call.Throw(E::kRangeError, 39, call.GetName());
  return false;
}
bool Select(CScriptObject& object, int sheet, const CString& cell1, const CString& cell2, ScriptCall& call) {
  // The message names the first cell, also when the second corner is the one that was not
  // accepted.
  if (X(object).SelectRange(sheet, cell1, cell2)) return true;
  call.Throw(E::kTypeError, 43, call.GetName(), cell1.GetString());
  return false;
}
// Bound, the sheet and the one-cell range of arguments 0 and 1.
IDispatch* Cell(CScriptObject& object, ScriptCall& call) {
  if (!Bound(object, call)) return nullptr;
  const int sheet = call.Int(0);
  const CString cell = call.Text(1);
  // The same cell serves as both corners, which makes a range of one cell.
  if (!SheetExists(object, sheet, call) || !Select(object, sheet, cell, cell, call)) return nullptr;
  // Still owned by the object: callers must not release it, and the next SelectRange replaces it.
  return X(object).m_range.Get();
}
void PutOrFail(IDispatch* d, DISPID id, VARIANT& value, ScriptCall& call) {
  if (!Put(d, id, value)) AutomationFailed(call);
}
void PutText(CScriptObject& object, ScriptCall& call, DISPID id) {
  if (IDispatch* range = Cell(object, call)) {
    Var v;
    // Argument 2 is passed as text whatever its script type. SetData, SetFormula and the two
    // number format methods differ just in the property id.
    Text(v.v, call.Text(2));
    PutOrFail(range, id, v.v, call);
  }
}

void Clear(CScriptObject& object, ScriptCall& call) {
  if (!Bound(object, call)) return;
  const int sheet = call.Int(0);
  // The cells are two opposite corners, so "A1" and "C3" clear nine cells.
  const CString cell1 = call.Text(1), cell2 = call.Text(2);
  if (!SheetExists(object, sheet, call) || !Select(object, sheet, cell1, cell2, call)) return;
  if (!Call(X(object).m_range.Get(), kClear)) AutomationFailed(call);
}
void FillData(CScriptObject& object, ScriptCall& call) {
  if (!Bound(object, call)) return;
  const int sheet = call.Int(0);
  const CString cell1 = call.Text(1), cell2 = call.Text(2), text = call.Text(3);
  if (!SheetExists(object, sheet, call) || !Select(object, sheet, cell1, cell2, call)) return;
  Var v;
  Text(v.v, text);
  // One text assigned to a range of several cells is put by Excel into each of them.
  PutOrFail(X(object).m_range.Get(), kValue2, v.v, call);
}
// Sheet n's used range, its columns or rows, their count.
void UsedCount(CScriptObject& object, ScriptCall& call, DISPID part) {
  if (!Bound(object, call)) return;
  const int sheet = call.Int(0);
  if (!SheetExists(object, sheet, call)) return;
  Var index;
  Short(index.v, static_cast<SHORT>(sheet));
  CDispatchHolder item, used, parts;
  // Works from m_sheets and leaves the selected sheet and range alone, so counting does not
  // activate anything. A null at one step makes the later ones null too, and the single test below
  // catches it.
  item.Reset(GetDispatch(X(object).m_sheets.Get(), kItem, {&index.v}));
  used.Reset(GetDispatch(item.Get(), kUsedRange));
  parts.Reset(GetDispatch(used.Get(), part));
  int count = 0;
  if (!parts || !GetInt(parts.Get(), kCount, count)) return AutomationFailed(call);
  // The size of the used range, not the last used position: with data in B3:C5 the row count is 3,
  // not 5.
  call.ReturnInt(count);
}
void GetColCount(CScriptObject& object, ScriptCall& call) { UsedCount(object, call, kColumns); }
void GetRowCount(CScriptObject& object, ScriptCall& call) { UsedCount(object, call, kRows); }
// A value that cannot become text gives an empty string.
void GetData(CScriptObject& object, ScriptCall& call) {
  IDispatch* range = Cell(object, call);
  if (range == nullptr) return;
  Var v;
  if (FAILED(Invoke(range, kValue2, DISPATCH_PROPERTYGET, {}, &v.v))) return AutomationFailed(call);
  // Converted in place to text; an array or an error value, which has no text form, ends here.
  if (FAILED(VariantChangeType(&v.v, &v.v, 0, VT_BSTR)) || v.v.vt != VT_BSTR) return call.ReturnText("");
  const auto* text = reinterpret_cast<const char16_t*>(v.v.bstrVal);
  // Handed to the script as UTF-16 directly, so characters outside the ANSI code page survive.
  call.Return(platform::script::NewString(call.GetIsolate(), std::u16string_view(text, SysStringLen(v.v.bstrVal))));
}
void GetSheetCount(CScriptObject& object, ScriptCall& call) {
  if (!Bound(object, call)) return;
  int count = 0;
  if (!X(object).QuerySheetCount(count)) return AutomationFailed(call);
  call.ReturnInt(count);
}
// Only a workbook the process opened itself; one open in place is never saved here.
void Save(CScriptObject& object, ScriptCall& call) {
  if (!Bound(object, call)) return;
  const CString path = X(object).Excel()->GetFilePath();
  // A workbook found open in the user's Excel has no entry in this list, so the loop ends without
  // saving and without an error.
  for (SPOT_EXCEL_BOOK* book : excel_books::g_books) {
    if (!SamePath(GetFullName(book->workbook.Get()), path)) continue;
    if (!Call(book->workbook.Get(), kSave)) AutomationFailed(call);
    return;
  }
}
bool OneOf(int n, std::initializer_list<int> accepted) {
  for (int a : accepted)
    if (a == n) return true;
  return false;
}
void SetAlign(CScriptObject& object, ScriptCall& call) {
  IDispatch* range = Cell(object, call);
  if (range == nullptr) return;
  // Position in this table plus 2 is the script argument: horizontal, vertical, orientation.
  // SetAlign(1, "A1", null, -4108) leaves the horizontal alignment and sets just the vertical one.
  const struct {
    DISPID id;
    std::initializer_list<int> accepted;
  } parts[] = {{kHorizontalAlignment, {-4152, -4131, -4108}},
               {kVerticalAlignment, {-4160, -4130, -4117, -4108, -4107}},
               {kOrientation, {-4171, -4170, -4166, -4128}}};
  for (int i = 0; i < 3 && 2 + i < call.Length(); ++i) {
    if (call.Arg(2 + i)->IsNullOrUndefined()) continue;
    const int value = call.Int(2 + i);
    if (!OneOf(value, parts[i].accepted)) continue;  // skipped silently
    Var v;
    Int(v.v, value);
    // The first failed put ends the method; alignments set before it stay.
    if (!Put(range, parts[i].id, v.v)) return AutomationFailed(call);
  }
}
void SetBkColor(CScriptObject& object, ScriptCall& call) {
  IDispatch* range = Cell(object, call);
  if (range == nullptr) return;
  // An argument that cannot be converted counts as 0.
  const uint32_t color = call.Arg(2)->Uint32Value(call.GetContext()).FromMaybe(0);
  CDispatchHolder interior;
  interior.Reset(GetDispatch(range, kInterior));
  Var v;
  v.v.vt = VT_R8;
  // A double holds each 32-bit unsigned value exactly, while a VT_I4 would turn values above
  // 0x7FFFFFFF negative.
  v.v.dblVal = static_cast<double>(color);
  if (!interior || !Put(interior.Get(), kColor, v.v)) AutomationFailed(call);
}
void SetData(CScriptObject& object, ScriptCall& call) { PutText(object, call, kValue2); }
void SetFormula(CScriptObject& object, ScriptCall& call) { PutText(object, call, kFormula); }
void SetNumberFormat(CScriptObject& object, ScriptCall& call) { PutText(object, call, kNumberFormat); }
void SetNumberFormatLocal(CScriptObject& object, ScriptCall& call) { PutText(object, call, kNumberFormatLocal); }
void SetFocus(CScriptObject& object, ScriptCall& call) {
  // Just stores the switch. It takes effect at the next SelectRange, which then activates the
  // sheet and the range.
  if (Bound(object, call)) X(object).m_bActivate = call.Bool(0) ? 1 : 0;
}
void SetFont(CScriptObject& object, ScriptCall& call) {
  IDispatch* range = Cell(object, call);
  if (range == nullptr) return;
  CDispatchHolder font;
  font.Reset(GetDispatch(range, kFont));
  if (!font) return AutomationFailed(call);
  // The order is the order of the script arguments from the third on. SetFont(1, "A1", null, null,
  // null, null, true) skips size, name, color and italic and sets bold.
  const DISPID ids[] = {kSize, kName, kColor, kItalic, kBold, kUnderline};
  for (int i = 0; i < 6 && 2 + i < call.Length(); ++i) {
    if (call.Arg(2 + i)->IsNullOrUndefined()) continue;
    Var v;
    // The variant type follows the property: text for the name, 1 or 0 for italic and bold, an
    // integer for size, color and underline.
    if (ids[i] == kName)
      Text(v.v, call.Text(2 + i));
    else if (ids[i] == kItalic || ids[i] == kBold)
      Short(v.v, call.Bool(2 + i) ? 1 : 0);
    else
      Int(v.v, call.Int(2 + i));
    if (!Put(font.Get(), ids[i], v.v)) return AutomationFailed(call);
  }
}

// "B12" into "B" and "12": upper-case letters and digits only.
bool SplitCellName(const CString& cell, CString& letters, CString& digits) {
  // Appends to both outputs, so they must be empty on entry. "b12" and "$B$12" are refused.
  for (int i = 0; i < cell.GetLength(); ++i) {
    const char c = cell[i];
    if (c >= 'A' && c <= 'Z')
      letters += c;
    else if (c >= '0' && c <= '9')
      digits += c;
    else
      return false;
  }
  return true;
}
// The column letters n columns to the right (A..Z, AA, AB ...).
CString AdvanceColumn(const CString& letters, long long n) {
  long long column = 0;
  // Letters are digits from 1 to 26 with no zero. "AZ" is 1*26+26 = 52.
  for (int i = 0; i < letters.GetLength(); ++i) column = column * 26 + (letters[i] - 'A' + 1);
  column += n;
  CString out;
  while (column > 0) {
    // Subtracting 1 first makes up for the missing zero. One column after "AZ" is 53: 52 % 26
    // gives 'A' and leaves 2, then 1 % 26 gives 'B' and leaves 0, so the result is "BA".
    const int digit = static_cast<int>((column - 1) % 26);
    out.Insert(0, static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return out;
}
// The values down a column or along a row from the start cell, as one range of texts. Counts
// are plain integers: any count that fits the sheet is one range.
void WriteLine(CScriptObject& object, ScriptCall& call, bool bColumn, const std::vector<CString>& values, int sheet,
               const CString& start) {
  if (!SheetExists(object, sheet, call)) return;
  const long n = static_cast<long>(values.size());
  // Excel expects a two-dimensional array of rows by columns: n by 1 for a column, 1 by n for a
  // row, both counted from 0.
  SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(bColumn ? n : 1), 0}, {static_cast<ULONG>(bColumn ? 1 : n), 0}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (array == nullptr) return AutomationFailed(call);
  for (long i = 0; i < n; ++i) {
    LONG at[2] = {bColumn ? i : 0, bColumn ? 0 : i};
    Var v;
    Text(v.v, values[static_cast<size_t>(i)]);
    // Stores a copy of the variant, so the local one can free its own string at the end of each
    // round.
    SafeArrayPutElement(array, at, &v.v);
  }
  // From here on the array belongs to this variant, so the early returns below free it as well.
  Var all;
  all.v.vt = VT_ARRAY | VT_VARIANT;
  all.v.parray = array;  // cleared with the variant
  CString letters, digits;
  if (!SplitCellName(start, letters, digits)) return call.Throw(E::kTypeError, 43, call.GetName(), start.GetString());
  // The far corner lies n - 1 cells on. Four values down from "B3" end at "B6"; three values along
  // from "Y3" end at "AA3". With no values it is the start cell itself.
  CString end;
  if (bColumn)
    end.Format("%s%lld", letters.GetString(), std::atoll(digits) + (n > 0 ? n - 1 : 0));
  else
    end.Format("%s%s", AdvanceColumn(letters, n > 0 ? n - 1 : 0).GetString(), digits.GetString());
  if (!Select(object, sheet, start, end, call)) return;
  // The whole line goes over in one call instead of one call per cell.
  if (!Put(X(object).m_range.Get(), kValue2, all.v)) AutomationFailed(call);
}
void ArrayLine(CScriptObject& object, ScriptCall& call, bool bColumn) {
  if (!Bound(object, call)) return;
  const int sheet = call.Int(0);
  const CString start = call.Text(1);
  // The message counts arguments from 1, so index 2 is reported as 3.
  if (!call.Arg(2)->IsArray()) return call.Throw(E::kTypeError, 44, call.GetName(), 3);
  v8::Local<v8::Array> array = call.Arg(2).As<v8::Array>();
  std::vector<CString> values;
  // The length is read again in each round because reading an element can run script code that
  // changes the array.
  for (uint32_t i = 0; i < array->Length(); ++i) {
    v8::Local<v8::Value> value;
    // The script's own exception is left pending. The values are all collected before WriteLine,
    // so the sheet is still untouched at this point.
    if (!array->Get(call.GetContext(), i).ToLocal(&value)) return;  // its getter threw
    values.push_back(autoengine::DBCSValue(call.GetIsolate(), value));
  }
  WriteLine(object, call, bColumn, values, sheet, start);
}
void ArgumentLine(CScriptObject& object, ScriptCall& call, bool bColumn) {
  if (!Bound(object, call)) return;
  const int sheet = call.Int(0);
  const CString start = call.Text(1);
  std::vector<CString> values;
  // Everything behind the sheet and the start cell is a value, so at least one is needed, as the
  // member table demands.
  for (int i = 2; i < call.Length(); ++i) values.push_back(call.Text(i));
  WriteLine(object, call, bColumn, values, sheet, start);
}
void SetArrayToCol(CScriptObject& object, ScriptCall& call) { ArrayLine(object, call, true); }
void SetArrayToRow(CScriptObject& object, ScriptCall& call) { ArrayLine(object, call, false); }
void SetColData(CScriptObject& object, ScriptCall& call) { ArgumentLine(object, call, true); }
void SetRowData(CScriptObject& object, ScriptCall& call) { ArgumentLine(object, call, false); }

// The handlers read their required arguments without testing the count, so these numbers must
// match them. SetAlign and SetFont have optional trailing arguments and test the length for those
// themselves.
const SCRIPT_MEMBER kMembers[] = {
    OpenMethod("Clear", A::kExactly, 3, Clear),
    OpenMethod("FillData", A::kExactly, 4, FillData),
    OpenMethod("GetColCount", A::kExactly, 1, GetColCount),
    OpenMethod("GetData", A::kExactly, 2, GetData),
    OpenMethod("GetRowCount", A::kExactly, 1, GetRowCount),
    OpenMethod("GetSheetCount", A::kNone, 0, GetSheetCount),
    OpenMethod("Save", A::kNone, 0, Save),
    OpenMethod("SetAlign", A::kAtLeast, 3, SetAlign),
    OpenMethod("SetArrayToCol", A::kExactly, 3, SetArrayToCol),
    OpenMethod("SetArrayToRow", A::kExactly, 3, SetArrayToRow),
    OpenMethod("SetBkColor", A::kExactly, 3, SetBkColor),
    OpenMethod("SetColData", A::kAtLeast, 3, SetColData),
    OpenMethod("SetData", A::kExactly, 3, SetData),
    OpenMethod("SetFocus", A::kExactly, 1, SetFocus),
    OpenMethod("SetFont", A::kAtLeast, 3, SetFont),
    OpenMethod("SetFormula", A::kExactly, 3, SetFormula),
    OpenMethod("SetNumberFormat", A::kExactly, 3, SetNumberFormat),
    OpenMethod("SetNumberFormatLocal", A::kExactly, 3, SetNumberFormatLocal),
    OpenMethod("SetRowData", A::kAtLeast, 3, SetRowData),
};
const SCRIPT_CLASS kClass = {"Excel", kMembers, static_cast<int>(std::size(kMembers))};

}  // namespace excel_members

// ---- The object --------------------------------------------------------------------------------

CScriptExcel::CScriptExcel() {
  m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_EXCEL);
  // Done for the first object alone: while objects exist, an Excel started later is not noticed.
  if (++excel_books::g_instances == 1) excel_books::Attach();
}

CScriptExcel::~CScriptExcel() {
  // The object's own references go first, from the range up to the sheets, so that they do not
  // hold the workbook when the entry below is closed.
  m_range.Reset();
  m_sheet.Reset();
  m_sheets.Reset();
  const CString path = Excel()->GetFilePath();
  for (SPOT_EXCEL_BOOK* book : excel_books::g_books) {
    if (!excel_automation::SamePath(excel_automation::GetFullName(book->workbook.Get()), path)) continue;
    if (!excel_books::ReleaseExcelBook(book)) ReportError(autoshared::GetSpotMsg(45), 2);
    // Required, not just quicker: ReleaseExcelBook may have erased the entry this loop stands on.
    break;
  }
  if (--excel_books::g_instances > 0) return;
  excel_books::g_instances = 0;
  for (SPOT_EXCEL_BOOK* book : excel_books::g_books) delete book;
  excel_books::g_books.clear();
  // The workbooks are released before the application they belong to.
  excel_books::g_attachedWorkbooks.Reset();
  excel_books::g_attachedApplication.Reset();
}

int CScriptExcel::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore, false); }

const SCRIPT_CLASS* CScriptExcel::GetScriptClass() const { return &excel_members::kClass; }

// Fails while nothing is bound, because GetInt on a null object returns false.
bool CScriptExcel::QuerySheetCount(int& nCount) { return excel_automation::GetInt(m_sheets.Get(), excel_automation::kCount, nCount); }

bool CScriptExcel::SelectRange(int nSheet, const CString& strCell1, const CString& strCell2) {
  using namespace excel_automation;
  Var index;
  Short(index.v, static_cast<SHORT>(nSheet));
  m_sheet.Reset(GetDispatch(m_sheets.Get(), kItem, {&index.v}));
  // The sheet has to be active before the range is: Excel refuses to activate a range on a sheet
  // that is not the active one.
  if (!m_sheet || (m_bActivate && !Call(m_sheet.Get(), kActivate))) return false;
  Var cell1, cell2;
  Text(cell1.v, strCell1);
  Text(cell2.v, strCell2);
  // Replaces the range of the previous call; script methods use m_range right after a successful
  // return.
  m_range.Reset(GetDispatch(m_sheet.Get(), kRange, {&cell1.v, &cell2.v}));
  return m_range && (!m_bActivate || Call(m_range.Get(), kActivate));
}

int CScriptExcel::Prepare() {
  using namespace excel_automation;
  if (m_pCore == nullptr) return 0;
  if (CScriptObject::Prepare() == 1) return 1;  // a verification run binds nothing
  autoshared::CBaseExcel& settings = *Excel();
  CString path = settings.GetFilePath();
  // A bare file name is looked for in the import folder: "a.xls" becomes the module path followed
  // by Spot\Import\a.xls. The full path is stored back because Save and the destructor compare it
  // with the workbook's full name.
  if (path.Find('\\') < 0) {
    CString full;
    full.Format("%s%s%s", autoengine::GetModulePath().GetString(), "Spot\\Import\\", path.GetString());
    path = full;
    settings.SetFilePath(path);
  }
  if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    CString text;
    text.Format(autoshared::GetSpotMsg(46), path.GetString());
    ReportError(text, 2);
    return 0;
  }
  IDispatch* application = nullptr;  // not owned: the entry's or the attached one
  CDispatchHolder workbook;
  if (SPOT_EXCEL_BOOK* book = excel_books::FindExcelBook(path)) {
    // Another object already has this workbook open. The count keeps the entry alive until the
    // last user goes, and the AddRef pays for the reference that the local holder releases. The
    // application stays null here, so its visibility is not set again.
    ++book->references;
    book->workbook.Get()->AddRef();
    workbook.Reset(book->workbook.Get());
  } else {
    int count = 0;
    // Next choice: the workbook is already open in the Excel that was running. Its collection
    // counts from 1, and the loop stops at the first match.
    if (excel_books::g_attachedWorkbooks && GetInt(excel_books::g_attachedWorkbooks.Get(), kCount, count)) {
      for (int i = 1; i <= count && !workbook; ++i) {
        Var index;
        Int(index.v, i);
        CDispatchHolder item;
        item.Reset(GetDispatch(excel_books::g_attachedWorkbooks.Get(), kItem, {&index.v}));
        if (item && SamePath(GetFullName(item.Get()), path)) {
          // Both holders release what they hold, so the found workbook needs a second reference.
          // No entry is made in g_books, which is why such a workbook is neither saved nor closed
          // by the process.
          item.Get()->AddRef();
          workbook.Reset(item.Get());
          application = excel_books::g_attachedApplication.Get();
        }
      }
    }
    if (!workbook) {
      auto* book = new SPOT_EXCEL_BOOK;
      book->path = path;
      CLSID clsid;
      IDispatch* started = nullptr;
      if (SUCCEEDED(CLSIDFromProgID(u"Excel.Application", &clsid)))
        CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&started));
      book->application.Reset(started);
      // A failed start leaves a null application, and the lookups after it give null as well, so
      // the single test of the workbook covers each of these failures.
      book->workbooks.Reset(GetDispatch(started, kWorkbooks));
      Var name;
      Text(name.v, path);
      book->workbook.Reset(book->workbooks ? GetDispatch(book->workbooks.Get(), kOpen, {&name.v}) : nullptr);
      if (!book->workbook) {
        // Without this the application just started would keep running unseen.
        if (book->application) Call(book->application.Get(), kQuit);
        delete book;
        ReportError(autoshared::GetSpotMsg(47), 2);
        return 0;
      }
      book->workbook.Get()->AddRef();
      workbook.Reset(book->workbook.Get());
      application = book->application.Get();
      // Listed once the workbook is really open, so other objects cannot find a half-built entry.
      // From here the list owns it.
      excel_books::InsertExcelBook(book);
    }
  }
  // The object keeps the sheets, not the workbook; the local workbook holder lets go on return.
  m_sheets.Reset(GetDispatch(workbook.Get(), kSheets));
  if (!m_sheets) return 0;
  m_bBound = 1;
  // Both a newly started and an attached application are made visible and put under the user's
  // control.
  if (application != nullptr && (!PutTrue(application, kVisible) || !PutTrue(application, kUserControl))) {
    ReportError(autoshared::GetSpotMsg(45), 2);
    return 0;
  }
  return 1;
}
