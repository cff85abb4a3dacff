// Sending grid texts to the spreadsheet application: the automation sequence, the export
// thread and its progress window.
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/wndclass.h"
#include "basekit/screenmsg.h"
#include "platform/afxdisp.h"
#include "platform/comdef.h"
#include "platform/detail/text.h"
#include "tablekit/export.h"

namespace {

// A reference to one function-local string, built on first use. ReachApplication reads it for each
// export, so a changed id takes effect from the next send.
CString& ProgIdStore() {
  static CString id = "Excel.Application";
  return id;
}

// The largest value a signed 16-bit integer holds. Row and column counts reach Resize as VT_I2
// through Short, so a higher limit would wrap in those casts.
constexpr LONG kMaxSide = 32767;
// Formula-like cells marked one by one up to this many; beyond it the whole range is text.
constexpr size_t kMaxMarkedCells = 256;

// Accepts what may follow a minus sign in a plain number: digits, commas after a digit and before
// the point, one point, and a percent sign as the last character. "1,234.5%" passes; "5%%",
// "1.5,0" and "5+3" do not. At least one digit is required, so an empty rest or a lone "." returns
// false.
bool IsNumberRest(const char16_t* s) {
  bool digit = false, point = false;
  for (; *s; ++s) {
    if (*s >= u'0' && *s <= u'9') digit = true;
    else if (*s == u',' && digit && !point) continue;
    else if (*s == u'.' && !point) point = true;
    else if (*s == u'%' && digit && !s[1]) break;
    else return false;
  }
  return digit;
}

// Null and empty texts are not formula-like. A leading minus is decided by what follows: "-12.5"
// stays a number, while "-abc" and a lone "-" count as formula-like.
bool IsFormulaLike16(const char16_t* s) {
  if (!s || !*s) return false;
  if (*s == u'=' || *s == u'+' || *s == u'@') return true;
  if (*s == u'-') return !IsNumberRest(s + 1);
  return false;
}

// Column letters of a 1-based column number.
std::u16string ColumnLetters(LONG n) {
  std::u16string s;
  while (n > 0) {
    // Letters have no zero digit, so n is lowered before each division. For 28: 27 % 26 = 1 gives
    // B and leaves 1; then 0 % 26 = 0 gives A and leaves 0, so the result is "AB".
    --n;
    s.insert(s.begin(), static_cast<char16_t>(u'A' + n % 26));
    n /= 26;
  }
  return s;
}

// Takes 0-based positions, as the array uses them: row 0, column 27 becomes "AB1".
std::u16string CellAddress(LONG row0, LONG col0) {
  return ColumnLetters(col0 + 1) + platform::AcpToUtf16(std::to_string(row0 + 1));
}

// One late-bound call. args in natural order; names pair with the first names.size() args.
class Caller {
 public:
  explicit Caller(CString* error) : m_error(error) {}

  // Resolves the member and argument names in a single GetIDsOfNames request, then invokes the
  // member. The variants in args are not cleared here, so the calling code keeps ownership of any
  // strings in them. On failure the error string receives the server's own description if there is
  // one; otherwise Fail adds the code, provided no message is there yet.
  bool Call(IDispatch* d, const char16_t* member, WORD flags, std::vector<VARIANT> args, VARIANT* result,
            std::vector<const char16_t*> names = {}) {
    if (!d) return Fail(member, E_POINTER);
    std::vector<LPOLESTR> all{const_cast<LPOLESTR>(member)};
    for (auto n : names) all.push_back(const_cast<LPOLESTR>(n));
    std::vector<DISPID> ids(all.size(), DISPID_UNKNOWN);
    HRESULT hr = d->GetIDsOfNames(IID_NULL, all.data(), static_cast<UINT>(all.size()), 0, ids.data());
    if (FAILED(hr)) return Fail(member, hr);
    // rgvarg holds the arguments in reverse; named ones first, in the order of their ids.
    std::vector<VARIANT> rev;
    std::vector<DISPID> named;
    if (flags & DISPATCH_PROPERTYPUT) {
      rev.assign(args.rbegin(), args.rend());
      // Automation requires the new value of a property put to be passed as a named argument with
      // this special id. Without it many servers reject the call.
      named.push_back(DISPID_PROPERTYPUT);
    } else if (!names.empty()) {
      // Named arguments are matched by id, so natural order works as long as values and ids run in
      // parallel. That holds when each argument has a name, as in the Resize call.
      rev = args;
      named.assign(ids.begin() + 1, ids.end());
    } else {
      rev.assign(args.rbegin(), args.rend());
    }
    DISPPARAMS p{rev.empty() ? nullptr : rev.data(), named.empty() ? nullptr : named.data(),
                 static_cast<UINT>(rev.size()), static_cast<UINT>(named.size())};
    VARIANT local;
    VariantInit(&local);
    EXCEPINFO info{};
    hr = d->Invoke(ids[0], IID_NULL, 0, flags, &p, result ? result : &local, &info, nullptr);
    // Drops a return value nobody asked for. When result was supplied, local is still empty and
    // this does nothing.
    VariantClear(&local);
    if (FAILED(hr)) {
      if (m_error && info.bstrDescription) {
        std::u16string text(info.bstrDescription, SysStringLen(info.bstrDescription));
        m_error->Format("%s: %s", platform::Utf16ToAcp(member).c_str(), platform::Utf16ToAcp(text).c_str());
      }
      // After a failed Invoke the strings in EXCEPINFO belong to this side and have to be freed,
      // also when no error string was requested.
      SysFreeString(info.bstrSource);
      SysFreeString(info.bstrDescription);
      SysFreeString(info.bstrHelpFile);
      return m_error && !m_error->IsEmpty() ? false : Fail(member, hr);
    }
    return true;
  }

  // Reads an object-valued member and returns a reference that the calling code must release,
  // either through Refs::Keep or by hand. Both flags are passed so that properties such as
  // Workbooks and methods such as Add take the same path. A call that succeeds without yielding an
  // object is reported as a type mismatch.
  IDispatch* Get(IDispatch* d, const char16_t* member, std::vector<VARIANT> args = {},
                 std::vector<const char16_t*> names = {}) {
    VARIANT v;
    VariantInit(&v);
    if (!Call(d, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), &v, std::move(names))) return nullptr;
    if (v.vt != VT_DISPATCH || !v.pdispVal) {
      VariantClear(&v);
      Fail(member, DISP_E_TYPEMISMATCH);
      return nullptr;
    }
    return v.pdispVal;  // the reference of the variant passes to the caller
  }

  bool Put(IDispatch* d, const char16_t* member, const VARIANT& value) {
    return Call(d, member, DISPATCH_PROPERTYPUT, {value}, nullptr);
  }

 private:
  bool Fail(const char16_t* member, HRESULT hr) {
    // The first message wins, so a later generic code cannot cover a more precise description.
    if (m_error && m_error->IsEmpty())
      m_error->Format("%s: 0x%08X", platform::Utf16ToAcp(member).c_str(), static_cast<unsigned>(hr));
    return false;
  }
  CString* m_error;
};

// An empty variant of the type given, for the caller to fill its value.
VARIANT Typed(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT Short(short n) {
  VARIANT v = Typed(VT_I2);
  v.iVal = n;
  return v;
}
VARIANT Bool(bool b) {
  VARIANT v = Typed(VT_BOOL);
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
VARIANT Int(LONG n) {
  VARIANT v = Typed(VT_I4);
  v.lVal = n;
  return v;
}

// Holds automation references and releases them in reverse order.
struct Refs {
  std::vector<IDispatch*> list;
  IDispatch* Keep(IDispatch* d) {
    if (d) list.push_back(d);
    return d;
  }
  ~Refs() {
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->Release();
  }
};

// Prefers an instance that is already running and starts one only if none can be used; fresh is
// true only in the second case. COM must be initialised on the calling thread. The reference
// returned belongs to the caller, and null means that the id is unknown or no instance could be
// reached.
IDispatch* ReachApplication(bool& fresh) {
  fresh = false;
  const std::u16string progId = platform::AcpToUtf16(ProgIdStore().GetString());
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid))) return nullptr;
  IUnknown* running = nullptr;
  if (SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running) {
    IDispatch* d = nullptr;
    running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    running->Release();
    if (d) return d;
  }
  IDispatch* d = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d))) || !d)
    return nullptr;
  fresh = true;
  return d;
}

// The positions (row, column) of formula-like texts in the array.
std::vector<std::pair<LONG, LONG>> FormulaLikeCells(SAFEARRAY* sa, LONG rows, LONG cols, bool& many) {
  std::vector<std::pair<LONG, LONG>> cells;
  many = false;
  VARIANT* data = nullptr;
  if (FAILED(SafeArrayAccessData(sa, reinterpret_cast<void**>(&data)))) return cells;
  // Column-major storage: the first dimension (rows) varies fastest.
  for (LONG c = 0; c < cols && !many; ++c)
    for (LONG r = 0; r < rows; ++r) {
      // With 3 rows, row 1 of column 2 sits at 2 * 3 + 1 = 7.
      const VARIANT& v = data[static_cast<size_t>(c) * static_cast<size_t>(rows) + static_cast<size_t>(r)];
      if (v.vt == VT_BSTR && IsFormulaLike16(v.bstrVal)) {
        // The 257th hit sets many and ends both loops. The list is then incomplete and must not be
        // used; the sender formats the whole range instead.
        if (cells.size() >= kMaxMarkedCells) {
          many = true;
          break;
        }
        cells.emplace_back(r, c);
      }
    }
  // Access to the data locks the array, so the loops leave by flag and break rather than by return
  // to reach this unlock.
  SafeArrayUnaccessData(sa);
  return cells;
}

}  // namespace

// ---- Texts --------------------------------------------------------------------------------

void CExcelTextTable::Reset(LONG r, int c) {
  rows = r > 0 ? r : 0;
  cols = c > 0 ? c : 0;
  texts.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), CString());
}

// Applies the same rule as the export to a text in the ANSI code page.
bool TivIsFormulaLikeText(const char* text) {
  if (!text) return false;
  return IsFormulaLike16(platform::AcpToUtf16(text).c_str());
}

CString TivExcelCellText(const CUGCell& cell, int markIndex) {
  CString text;
  if (cell.GetCellType() == 2)
    cell.GetLabelText(&text);
  else if (LPCSTR t = cell.GetText())
    text = t;
  // The minus goes in front of whatever the cell holds, so "12" becomes "-12" and still counts as
  // a number, while "abc" becomes "-abc" and gets the text format on export.
  if (markIndex == 3 || markIndex == 4) text = "-" + text;
  return text;
}

// Copies the table row by row and returns the number of cells written. A false from Step ends the
// copy after the cell just stored, leaving the remaining elements as they were.
LONG TivFillExcelArray(const CExcelTextTable& table, COleSafeArray& array, TivExcelProgress* progress) {
  const LONG total = table.rows * table.cols;
  LONG done = 0;
  for (LONG r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.cols; ++c) {
      LONG at[2] = {r, static_cast<LONG>(c)};
      COleVariant v(table.At(r, c));
      array.PutElement(at, static_cast<VARIANT*>(&v));
      ++done;
      if (progress && !progress->Step(done, total)) return done;
    }
  return done;
}

// Null restores the default id.
void TivSetSpreadsheetProgID(LPCSTR progId) { ProgIdStore() = progId ? progId : "Excel.Application"; }

// An unreachable application has its own message, because TivSendToSpreadsheet returns that result
// with the error text still empty. A successful result shows nothing.
void TivReportExcelFailure(int result, const CString& error) {
  if (result == TIV_EXCEL_UNREACHABLE)
    ScreenMsgBox(4, TIV_IDS_EXCEL_FAILED, nullptr, MB_ICONERROR | MB_TOPMOST);
  else if (result != TIV_EXCEL_DONE)
    ScreenMsgBox(5, 0, nullptr, MB_ICONERROR, error.IsEmpty() ? "Excel" : error.GetString());
}

void TivSendRangeToSpreadsheet(int startCol, int endCol, LONG startRow, LONG endRow,
                               const std::function<void(LPDISPATCH, COleSafeArray&)>& fill) {
  if (endCol < startCol || endRow < startRow) return;
  class Filler : public TivExcelFiller {
   public:
    explicit Filler(const std::function<void(LPDISPATCH, COleSafeArray&)>& f) : f_(f) {}
    void Fill(LPDISPATCH sheet, COleSafeArray& array) override { f_(sheet, array); }

   private:
    // Held by reference, which works because TivSendToSpreadsheet calls Fill before it returns,
    // while the caller's function object still exists.
    const std::function<void(LPDISPATCH, COleSafeArray&)>& f_;
  } filler(fill);
  CString error;
  // The sizes are plain differences: start 2 and end 5 give 3. Equal bounds give 0, which the
  // callee raises to 1.
  const int result = TivSendToSpreadsheet(endRow - startRow, endCol - startCol, filler, &error);
  TivReportExcelFailure(result, error);
}

// Runs the whole export on the calling thread: reach the application, add a workbook, let the
// filler load the array, format risky cells, assign all values in one call, then show the result.
// Each object depends on the one before it, so the first failed step ends the export. COM must
// already be initialised here.
int TivSendToSpreadsheet(LONG rows, int cols, TivExcelFiller& filler, CString* error) {
  CString localError;
  CString* err = error ? error : &localError;
  err->Empty();
  // Empty ranges still give one empty row / column.
  const LONG nRows = rows > 0 ? rows : 1, nCols = cols > 0 ? cols : 1;
  // Checked before the application is reached, so an oversized request never starts one.
  if (nRows > kMaxSide || nCols > kMaxSide) {
    err->Format("%ld x %ld: at most %ld rows and %ld columns go in one export", static_cast<long>(nRows),
                static_cast<long>(nCols), static_cast<long>(kMaxSide), static_cast<long>(kMaxSide));
    return TIV_EXCEL_TOO_LARGE;
  }
  bool fresh = false;
  Refs refs;
  IDispatch* app = refs.Keep(ReachApplication(fresh));
  if (!app) return TIV_EXCEL_UNREACHABLE;
  Caller call(err);
  // Changed only in an instance started here; one that was already running keeps its setting. The
  // export uses sheet 1 in both cases.
  if (fresh && !call.Put(app, u"SheetsInNewWorkbook", Int(1))) return TIV_EXCEL_FAILED;
  IDispatch* books = refs.Keep(call.Get(app, u"Workbooks"));
  IDispatch* book = books ? refs.Keep(call.Get(books, u"Add", {vtMissing})) : nullptr;
  IDispatch* sheets = book ? refs.Keep(call.Get(book, u"Worksheets")) : nullptr;
  IDispatch* sheet = sheets ? refs.Keep(call.Get(sheets, u"Item", {Short(1)})) : nullptr;
  if (!sheet) return TIV_EXCEL_FAILED;

  COleSafeArray array;
  DWORD dims[2] = {static_cast<DWORD>(nRows), static_cast<DWORD>(nCols)};
  try {
    array.Create(VT_VARIANT, 2, dims);
    filler.Fill(sheet, array);
  } catch (CException* e) {
    // MFC throws exceptions as pointers, so the message is copied out before Delete frees the
    // object.
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    *err = text;
    return TIV_EXCEL_FAILED;
  }

  BSTR a1 = SysAllocString(u"A1");
  VARIANT origin;
  VariantInit(&origin);
  origin.vt = VT_BSTR;
  origin.bstrVal = a1;
  // Starts from the single cell A1 and grows it to the array's size. Because the range begins at
  // A1, an array position converts directly to a sheet address in CellAddress.
  IDispatch* first = refs.Keep(call.Get(sheet, u"Range", {origin, vtMissing}));
  VariantClear(&origin);
  IDispatch* range = first ? refs.Keep(call.Get(first, u"Resize", {Short(static_cast<short>(nRows)),
                                                                   Short(static_cast<short>(nCols))},
                                                 {u"RowSize", u"ColumnSize"}))
                           : nullptr;
  if (!range) return TIV_EXCEL_FAILED;

  // Texts a spreadsheet would evaluate get the text format before the values arrive.
  bool many = false;
  const auto cells = FormulaLikeCells(array.parray, nRows, nCols, many);
  // "@" is the spreadsheet's number format for text.
  BSTR textFormat = SysAllocString(u"@");
  VARIANT fmt;
  VariantInit(&fmt);
  fmt.vt = VT_BSTR;
  fmt.bstrVal = textFormat;
  bool ok = true;
  if (many) {
    ok = call.Put(range, u"NumberFormat", fmt);
  } else {
    for (const auto& [r, c] : cells) {
      const std::u16string address = CellAddress(r, c);
      BSTR b = SysAllocString(address.c_str());
      VARIANT va;
      VariantInit(&va);
      va.vt = VT_BSTR;
      va.bstrVal = b;
      IDispatch* one = call.Get(sheet, u"Range", {va, vtMissing});
      VariantClear(&va);
      if (!one) {
        ok = false;
        break;
      }
      ok = call.Put(one, u"NumberFormat", fmt);
      // Released at once rather than kept in refs, so at most one of these cell references is held
      // at a time.
      one->Release();
      if (!ok) break;
    }
  }
  VariantClear(&fmt);
  if (!ok) return TIV_EXCEL_FAILED;

  // One assignment carries the complete array, avoiding a cross-process call for each cell.
  if (!call.Put(range, u"Value", static_cast<const VARIANT&>(array))) return TIV_EXCEL_FAILED;
  if (!call.Put(app, u"Visible", Bool(true))) return TIV_EXCEL_FAILED;
  // Hands the application to the user. Without this, an instance started by automation may close
  // when refs releases the last reference.
  if (!call.Put(app, u"UserControl", Bool(true))) return TIV_EXCEL_FAILED;
  return TIV_EXCEL_DONE;
}

// ---- Export thread ------------------------------------------------------------------------

void (*CSendExcelThread::s_fillHook)(LONG, SendExcelThreadParam*) = nullptr;

CSendExcelThread::CSendExcelThread() = default;

CSendExcelThread::~CSendExcelThread() {
  delete m_param;
  m_param = nullptr;
}

// Passes ownership of param to this object, whose destructor deletes it. The back pointer is what
// SendExcelThreadProc uses to find the thread object.
void CSendExcelThread::SetThreadParam(SendExcelThreadParam* param) {
  m_param = param;
  m_pThreadParams = param;
  if (param) param->thread = this;
}

void CSendExcelThread::Release() {
  // fetch_sub returns the count before the decrement, so the owner that sees 1 is the last and
  // deletes the object. An owner must not touch it after its own Release.
  if (m_owners.fetch_sub(1) == 1) delete this;
}

// Raises the flag without waiting for the worker, which notices it at its next Step. The window
// handle is cleared before the window is destroyed, so that the worker finds null instead of a
// dead handle.
void CSendExcelThread::CancelExport() {
  if (m_param) m_param->cancelled.store(true);
  if (m_progress) {
    if (m_param) m_param->progressWnd = nullptr;
    if (m_progress->GetSafeHwnd()) m_progress->DestroyWindow();
    delete m_progress;
    m_progress = nullptr;
  }
}

namespace {

// The worker's progress: posted to the progress window while it exists, at most once per
// percent; stops the fill when the export was cancelled.
class WorkerProgress : public TivExcelProgress {
 public:
  explicit WorkerProgress(SendExcelThreadParam* p) : m_p(p) {}
  bool Step(LONG done, LONG total) override {
    if (m_p->cancelled.load()) return false;
    const int percent = total > 0 ? static_cast<int>(static_cast<double>(done) / total * 100) : 100;
    // With 1000 cells, the first posts 0 %, cells 2 to 9 post nothing and cell 10 posts 1 %. The
    // last cell is posted regardless, so the window receives the final count.
    if (percent != m_lastPercent || done == total) {
      m_lastPercent = percent;
      CSingleLock lock(&m_p->thread->progressLock, TRUE);
      HWND wnd = m_p->progressWnd;
      // Posting does not wait for the window's thread, so a busy interface neither stalls the fill
      // nor prolongs the lock.
      if (wnd && ::IsWindow(wnd)) ::PostMessage(wnd, WM_TIV_EXCEL_PROGRESS, static_cast<WPARAM>(done), total);
    }
    return !m_p->cancelled.load();
  }

 private:
  SendExcelThreadParam* m_p;
  int m_lastPercent = -1;
};

class CopyFiller : public TivExcelFiller {
 public:
  explicit CopyFiller(SendExcelThreadParam* p) : m_p(p) {}
  // Works from the texts stored in the parameter block and never touches the grid, which belongs
  // to another thread.
  void Fill(LPDISPATCH, COleSafeArray& array) override {
    WorkerProgress progress(m_p);
    const CExcelTextTable& t = m_p->texts;
    const LONG total = t.rows * t.cols;
    LONG done = 0;
    for (LONG r = 0; r < t.rows; ++r) {
      // Runs before each row when set, with the row number and the parameter block.
      if (CSendExcelThread::s_fillHook) CSendExcelThread::s_fillHook(r, m_p);
      for (int c = 0; c < t.cols; ++c) {
        LONG at[2] = {r, static_cast<LONG>(c)};
        COleVariant v(t.At(r, c));
        array.PutElement(at, static_cast<VARIANT*>(&v));
        if (!progress.Step(++done, total)) return;  // cancelled: the cells so far still go out
      }
    }
  }

 private:
  SendExcelThreadParam* m_p;
};

}  // namespace

BOOL CSendExcelThread::ExportToExcel(SendExcelThreadParam* param) {
  if (!param) return FALSE;
  // Every successful CoInitialize, including S_FALSE for a thread already initialised, needs its
  // own CoUninitialize; a failed one must not have any. The automation references are gone by
  // then, since TivSendToSpreadsheet releases them on return.
  const bool ole = SUCCEEDED(CoInitialize(nullptr));
  CopyFiller filler(param);
  CString error;
  const int outcome = TivSendToSpreadsheet(param->texts.rows, param->texts.cols, filler, &error);
  param->error = error;
  // Stored after the error text, so a thread that sees the new result also finds its message in
  // place.
  param->result.store(outcome);
  if (ole) CoUninitialize();
  return outcome == TIV_EXCEL_DONE ? TRUE : FALSE;
}

UINT SendExcelThreadProc(LPVOID pv) {
  auto* param = static_cast<SendExcelThreadParam*>(pv);
  if (!param || !param->thread) return 0;
  CSendExcelThread* thread = param->thread;
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST);
  thread->result = thread->ExportToExcel(param);
  // One final notice; the grid tears the export down (and reports a failure). A grid that
  // cancelled or went away is not told.
  LRESULT answer = 0;
  // SendMessage returns only after the grid has handled the notice, and its answer becomes the
  // exit code. The grid may tear down the thread object and param during this call, so neither is
  // used afterwards.
  if (!param->cancelled.load() && param->grid && ::IsWindow(param->grid))
    answer = ::SendMessage(param->grid, WM_TIV_EXCEL_FINISH, 0, reinterpret_cast<LPARAM>(param));
  return static_cast<UINT>(answer);
}

// ---- Progress window ----------------------------------------------------------------------

LRESULT CExcelTextProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since Paint fills the entire client area itself; this
      // avoids flicker.
      return 1;
    case WM_SETFONT:
      // Only the handle is stored, so the font has to outlive its use by this control.
      m_font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Invalidate(FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT: {
      const LRESULT r = CProgressCtrl::WindowProc(message, wParam, lParam);
      // The caption is drawn on the bar by Paint, so a new text needs a repaint.
      Invalidate(FALSE);
      return r;
    }
    default:
      return CProgressCtrl::WindowProc(message, wParam, lParam);
  }
}

void CExcelTextProgress::Paint() {
  CPaintDC paint(this);
  CDC* dc = &paint;
  CRect client;
  GetClientRect(&client);
  const LONG low = static_cast<LONG>(SendMessage(PBM_GETRANGE, TRUE, 0));
  const LONG high = static_cast<LONG>(SendMessage(PBM_GETRANGE, FALSE, 0));
  const LONG pos = static_cast<LONG>(SendMessage(PBM_GETPOS, 0, 0));
  const double fraction = high > low ? static_cast<double>(pos - low) / (high - low) : 0.0;
  CRect bar = client;
  // The fraction is limited to 0..1 to keep the bar inside the client area. For a width of 200, a
  // range of 0 to 2000 and position 1500, the bar is 150 pixels wide.
  bar.right = client.left + static_cast<int>(client.Width() * (fraction < 0 ? 0 : fraction > 1 ? 1 : fraction));
  dc->FillSolidRect(&client, RGB(255, 255, 255));
  dc->FillSolidRect(&bar, RGB(0, 84, 166));
  CString text;
  GetWindowText(text);
  HGDIOBJ old = m_font ? ::SelectObject(dc->GetSafeHdc(), m_font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  // The text is white over the bar and black beside it.
  CRect rest = client;
  rest.left = bar.right;
  for (int part = 0; part < 2; ++part) {
    const CRect& clip = part == 0 ? bar : rest;
    if (clip.IsRectEmpty()) continue;
    dc->SaveDC();
    dc->IntersectClipRect(&clip);
    dc->SetTextColor(part == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // Both passes lay the text out in the full client area and differ only in clipping and colour.
    // A letter crossing the bar's edge is thus drawn half white and half black without shifting.
    CRect area = client;
    dc->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->RestoreDC(-1);
  }
  if (old) ::SelectObject(dc->GetSafeHdc(), old);
}

BEGIN_MESSAGE_MAP(CExcelProgressWnd, CWnd)
  ON_BN_CLICKED(TIV_ID_EXCEL_CANCEL_BUTTON, &CExcelProgressWnd::OnCancel)
  ON_MESSAGE(WM_TIV_EXCEL_PROGRESS, &CExcelProgressWnd::OnWorkerProgress)
END_MESSAGE_MAP()

CExcelProgressWnd::CExcelProgressWnd() = default;

CExcelProgressWnd::~CExcelProgressWnd() {
  // Destroys the window while the child members m_progress and m_cancel still exist; they are
  // destructed after this body.
  if (GetSafeHwnd()) DestroyWindow();
}

// Builds the window hidden, with the bar and button placed from the size of m_rect, and returns
// FALSE if the grid has no window or creation fails. For a width of 300 the bar spans 2 to 250 and
// the button 253 to 295.
BOOL CExcelProgressWnd::Create(CWnd* grid) {
  if (!grid || !grid->GetSafeHwnd()) return FALSE;
  RegisterPlainWndClass("ExcelProgressWnd", LTGRAY_BRUSH);
  m_grid = grid;
  CString texts;
  texts.LoadString(TIV_IDS_EXCEL_PROGRESS);
  m_format = ConvertStringTable(texts, 0);
  if (m_format.IsEmpty()) m_format = "以EXCELX方式发送中... %d%%";
  CString cancel = ConvertStringTable(texts, 1);
  if (cancel.IsEmpty()) cancel = "取消";

  if (!CreateEx(0, "ExcelProgressWnd", "", WS_CHILD | WS_BORDER | WS_CLIPCHILDREN, m_rect, grid, 0)) return FALSE;
  const CRect client(0, 0, m_rect.Width(), m_rect.Height());
  m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(client.left + 2, client.top + 2, client.right - 50, client.bottom - 4),
                    this, TIV_ID_EXCEL_PROGRESS_CTRL);
  m_cancel.Create(cancel, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                  CRect(client.right - 47, client.top + 2, client.right - 5, client.bottom - 4), this,
                  TIV_ID_EXCEL_CANCEL_BUTTON);
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) m_cancel.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
  // The progress text is long for the bar: the small control font fits it.
  CFont& small = TIV_AFX_DATA::GetData().fontSmall;
  // The bar takes the small font, then the normal one, and creates its own only if neither exists.
  // That font is a member of the control, so it lives as long as the control that draws with it.
  CFont& barFont = small.GetSafeHandle() ? small : font;
  if (!barFont.GetSafeHandle() && !m_progress.m_ownFont.GetSafeHandle())
    m_progress.m_ownFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  CFont& used = barFont.GetSafeHandle() ? barFont : m_progress.m_ownFont;
  if (used.GetSafeHandle()) m_progress.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(used.GetSafeHandle()), TRUE);
  m_cancel.SetXButtonStyle(2, TRUE);
  // Shows 0 % from the start. It has to follow the creation of m_progress, because SetProgress
  // sends nothing to a control without a window.
  SetProgress(0, 1);
  SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  BringWindowToTop();
  return TRUE;
}

CString CExcelProgressWnd::ProgressText() const {
  CString text;
  // m_format serves as a printf pattern, so a text from the resources must contain one integer
  // placeholder and double any literal percent sign.
  text.Format(m_format.GetString(), m_percent < 0 ? 0 : m_percent);
  return text;
}

// Ignores reports once the export is cancelled, including those still queued. A total of 0 or less
// counts as 1 to avoid dividing by zero.
void CExcelProgressWnd::SetProgress(LONG pos, LONG total) {
  if (m_thread && m_thread->IsCancelled()) return;
  if (total <= 0) total = 1;
  m_percent = static_cast<int>(static_cast<double>(pos) / total * 100);
  if (!m_progress.GetSafeHwnd()) return;
  // The range goes first, because the control limits a position to the range in force when it
  // arrives.
  m_progress.SendMessage(PBM_SETRANGE32, 0, total);
  m_progress.SetWindowText(ProgressText());
  m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos), 0);
}

LRESULT CExcelProgressWnd::OnWorkerProgress(WPARAM done, LPARAM total) {
  // The worker's share follows the copy's: 50 % to 100 %.
  const LONG t = static_cast<LONG>(total) > 0 ? static_cast<LONG>(total) : 1;
  // With 200 cells and 50 done this passes 250 of 400, shown as 62 %.
  SetProgress(t + static_cast<LONG>(done), 2 * t);
  return 0;
}

void CExcelProgressWnd::OnCancel() {
  // Only asks the grid to cancel; the flag and the teardown are handled by CancelExport, which
  // also deletes the progress window.
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->SendMessage(WM_TIV_EXCEL_CANCEL, 0, 0);
}
