// Sending grids to the spreadsheet object: the calls a running instance receives, texts a
// spreadsheet would evaluate, the threaded export of a large quote grid while pushes keep
// changing it, cancelling it, destroying the grid under it, and an unreachable server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basekit/screenmsg.h"
#include "platform/afxdisp.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "quote_feed.h"
#include "tablekit/export.h"

namespace {

void EnsureApp() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) a = new CWinApp("tablekit_export_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return a;
  }();
  ASSERT_NE(app, nullptr);
}

std::string Narrow(const std::u16string& s) { return platform::Utf16ToAcp(s); }

// ---- A late-bound stand-in for a running spreadsheet application --------------------------

std::vector<std::u16string>& Names() {
  static std::vector<std::u16string> names{u""};
  return names;
}
std::mutex& NamesLock() {
  static std::mutex m;
  return m;
}

struct CallLog {
  std::mutex lock;
  std::vector<std::string> calls;            // "get Name(tag)" / "put Name on tag"
  std::vector<std::string> textFormatted;    // ranges given NumberFormat "@"
  LONG valueRows = -1, valueCols = -1;
  std::map<std::pair<LONG, LONG>, std::string> values;
  void Add(std::string s) {
    std::lock_guard<std::mutex> g(lock);
    calls.push_back(std::move(s));
  }
  bool Has(const std::string& s) {
    std::lock_guard<std::mutex> g(lock);
    for (auto& c : calls)
      if (c == s) return true;
    return false;
  }
};

std::string VariantText(const VARIANT& v) {
  if (v.vt == VT_BSTR) return Narrow(std::u16string(v.bstrVal, SysStringLen(v.bstrVal)));
  if (v.vt == VT_I2) return std::to_string(v.iVal);
  if (v.vt == VT_I4) return std::to_string(v.lVal);
  if (v.vt == VT_ERROR) return "missing";
  return "vt" + std::to_string(v.vt);
}

class Recorder : public IDispatch {
 public:
  Recorder(std::shared_ptr<CallLog> log, std::string tag) : log_(std::move(log)), tag_(std::move(tag)) {}
  virtual ~Recorder() = default;
  STDMETHOD(QueryInterface)(REFIID riid, void** pp) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *pp = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *pp = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  STDMETHOD(GetTypeInfoCount)(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    std::lock_guard<std::mutex> g(NamesLock());
    for (UINT i = 0; i < count; ++i) {
      std::u16string n(names[i]);
      DISPID id = 0;
      for (size_t k = 1; k < Names().size(); ++k)
        if (Names()[k] == n) id = static_cast<DISPID>(k);
      if (!id) {
        Names().push_back(n);
        id = static_cast<DISPID>(Names().size() - 1);
      }
      ids[i] = id;
    }
    return S_OK;
  }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                    UINT*) override {
    std::string name;
    {
      std::lock_guard<std::mutex> g(NamesLock());
      name = Narrow(Names()[static_cast<size_t>(id)]);
    }
    if (flags & DISPATCH_PROPERTYPUT) {
      const VARIANT& v = p->rgvarg[0];
      log_->Add("put " + name + " on " + tag_);
      if (name == "NumberFormat" && VariantText(v) == "@") {
        std::lock_guard<std::mutex> g(log_->lock);
        log_->textFormatted.push_back(tag_);
      }
      if (name == "Value" && v.vt == (VT_ARRAY | VT_VARIANT)) {
        LONG r = 0, c = 0;
        SafeArrayGetUBound(v.parray, 1, &r);
        SafeArrayGetUBound(v.parray, 2, &c);
        std::lock_guard<std::mutex> g(log_->lock);
        log_->valueRows = r + 1;
        log_->valueCols = c + 1;
        for (LONG i = 0; i <= r; ++i)
          for (LONG j = 0; j <= c; ++j) {
            LONG at[2] = {i, j};
            VARIANT e;
            VariantInit(&e);
            SafeArrayGetElement(v.parray, at, &e);
            if (e.vt == VT_BSTR) log_->values[{i, j}] = VariantText(e);
            VariantClear(&e);
          }
      }
      return S_OK;
    }
    // Arguments in natural order; named ones by their names.
    std::string args;
    const UINT positional = p->cArgs - p->cNamedArgs;
    for (UINT i = 0; i < positional; ++i) args += (i ? "," : "") + VariantText(p->rgvarg[p->cArgs - 1 - i]);
    for (UINT i = 0; i < p->cNamedArgs; ++i) {
      std::lock_guard<std::mutex> g(NamesLock());
      args += (args.empty() ? "" : ",") + Narrow(Names()[static_cast<size_t>(p->rgdispidNamedArgs[i])]) + "=" +
              VariantText(p->rgvarg[i]);
    }
    const std::string call = name + "(" + args + ")";
    log_->Add("get " + call);
    if (result) {
      VariantInit(result);
      result->vt = VT_DISPATCH;
      result->pdispVal = new Recorder(log_, name == "Range" ? VariantText(p->rgvarg[p->cArgs - 1]) : call);
    }
    return S_OK;
  }

 private:
  std::shared_ptr<CallLog> log_;
  std::string tag_;
  std::atomic<ULONG> refs_{1};
};

// Registers a recorder as the running application for the test's life.
class RunningRecorder {
 public:
  RunningRecorder() : log(std::make_shared<CallLog>()) {
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(u"Excel.Application", &clsid), S_OK);
    auto* app = new Recorder(log, "app");
    EXPECT_EQ(RegisterActiveObject(app, clsid, ACTIVEOBJECT_STRONG, &cookie_), S_OK);
    app->Release();
  }
  ~RunningRecorder() { RevokeActiveObject(cookie_, nullptr); }
  std::shared_ptr<CallLog> log;

 private:
  DWORD cookie_ = 0;
};

// ---- Fixture ------------------------------------------------------------------------------

// Answers the message requests of ScreenMsgBox.
class MainWindow : public CWnd {
 public:
  std::vector<UINT> stringIds;
  std::vector<std::string> texts;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE) {
      const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
      stringIds.push_back(info->nStringID);
      texts.push_back(info->lpszText ? info->lpszText : "");
      return IDOK;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    char tmpl[] = "/tmp/gridexport-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    if (const char* old = getenv("TMPDIR")) oldTmp_ = old;
    setenv("TMPDIR", dir_.c_str(), 1);
    opened_ = std::make_shared<Opened>();
    auto opened = opened_;
    previous_ = platform::SetDesktopOpener([opened](const std::string& target) {
      std::lock_guard<std::mutex> g(opened->lock);
      opened->paths.push_back(target);
      opened->cv.notify_all();
      return true;
    });
    ASSERT_TRUE(main_.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                               nullptr));
    AfxGetApp()->m_pMainWnd = &main_;
  }
  void TearDown() override {
    CSendExcelThread::s_fillHook = nullptr;
    TivSetSpreadsheetProgID(nullptr);
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.DestroyWindow();
    platform::test::PumpMessages();
    platform::SetDesktopOpener(previous_);
    if (oldTmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp_.c_str(), 1);
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)system(cmd.c_str());
    CWnd::DeleteTempMap();
  }

  // Pumps until cond holds or about 20 s passed.
  template <class F>
  bool PumpUntil(F cond) {
    for (int i = 0; i < 4000; ++i) {
      platform::test::PumpMessages();
      if (cond()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  std::string WaitOpened() {
    std::unique_lock<std::mutex> g(opened_->lock);
    opened_->cv.wait_for(g, std::chrono::seconds(20), [&] { return !opened_->paths.empty(); });
    return opened_->paths.empty() ? std::string() : opened_->paths.front();
  }
  size_t OpenedCount() {
    std::lock_guard<std::mutex> g(opened_->lock);
    return opened_->paths.size();
  }

  // The values of the first sheet of a workbook file, read back through the spreadsheet
  // object: rows x cols texts ("" for empty cells).
  std::vector<std::vector<std::string>> ReadBack(const std::string& file, LONG rows, int cols) {
    std::vector<std::vector<std::string>> out;
    COleDispatchDriver app;
    if (!app.CreateDispatch("Excel.Application")) return out;
    auto get = [](IDispatch* d, const char16_t* name, std::vector<VARIANT> args) -> VARIANT {
      DISPID id = 0;
      LPOLESTR n = const_cast<LPOLESTR>(name);
      d->GetIDsOfNames(IID_NULL, &n, 1, 0, &id);
      std::vector<VARIANT> rev(args.rbegin(), args.rend());
      DISPPARAMS p{rev.empty() ? nullptr : rev.data(), nullptr, static_cast<UINT>(rev.size()), 0};
      VARIANT r;
      VariantInit(&r);
      d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &p, &r, nullptr, nullptr);
      return r;
    };
    VARIANT books = get(app.m_lpDispatch, u"Workbooks", {});
    const std::u16string path16 = platform::Utf8ToUtf16(file);
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(path16.c_str());
    VARIANT book = get(books.pdispVal, u"Open", {name});
    VariantClear(&name);
    if (book.vt != VT_DISPATCH) return out;
    VARIANT sheets = get(book.pdispVal, u"Worksheets", {});
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_I4;
    one.lVal = 1;
    VARIANT sheet = get(sheets.pdispVal, u"Item", {one});
    std::string last = Narrow(std::u16string(1, static_cast<char16_t>(u'A' + cols - 1)));
    const std::u16string address = platform::AcpToUtf16("A1:" + last + std::to_string(rows));
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(address.c_str());
    VARIANT range = get(sheet.pdispVal, u"Range", {a});
    VariantClear(&a);
    VARIANT values = get(range.pdispVal, u"Value", {});
    if (values.vt == (VT_ARRAY | VT_VARIANT)) {
      LONG lr = 0, lc = 0;
      SafeArrayGetLBound(values.parray, 1, &lr);
      SafeArrayGetLBound(values.parray, 2, &lc);
      out.assign(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols)));
      for (LONG r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          LONG at[2] = {lr + r, lc + c};
          VARIANT e;
          VariantInit(&e);
          SafeArrayGetElement(values.parray, at, &e);
          out[static_cast<size_t>(r)][static_cast<size_t>(c)] = e.vt == VT_EMPTY ? "" : VariantText(e);
          VariantClear(&e);
        }
    }
    for (VARIANT* v : {&values, &range, &sheet, &sheets, &book, &books}) VariantClear(v);
    return out;
  }

  struct Opened {
    std::mutex lock;
    std::condition_variable cv;
    std::vector<std::string> paths;
  };
  std::string dir_, oldTmp_;
  std::shared_ptr<Opened> opened_;
  platform::DesktopOpener previous_;
  MainWindow main_;
};

// ---- Texts a spreadsheet would evaluate ---------------------------------------------------

TEST(ExportTexts, FormulaLikeTextsAreRecognised) {
  struct Case {
    const char* text;
    bool formula;
  } cases[] = {
      {"=1+2", true},  {"+86 10", true}, {"@SUM(A1)", true}, {"-abc", true}, {"--5", true}, {"-", true},
      {"-5", false},   {"-5,234.25", false}, {"-.5", false}, {"-12.5%", false}, {"5-3", false},
      {"IF2409", false}, {"", false},     {"沪深300", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TivIsFormulaLikeText(c.text), c.formula) << c.text;
}

TEST(ExportTexts, CellTextTakesLabelsAndFallMarks) {
  CUGCell cell;
  cell.SetText("12.5");
  EXPECT_EQ(TivExcelCellText(cell, -1), "12.5");
  EXPECT_EQ(TivExcelCellText(cell, 3), "-12.5");
  EXPECT_EQ(TivExcelCellText(cell, 4), "-12.5");
  EXPECT_EQ(TivExcelCellText(cell, 1), "12.5");
  cell.SetCellType(2);
  cell.SetLabelText("label");
  EXPECT_EQ(TivExcelCellText(cell, -1), "label");
}

// ---- Direct export --------------------------------------------------------------------------

class SmallGrid : public CBaseGridCtrl {
 public:
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override {
    startCol = 0;
    endCol = GetNumberCols();
    startRow = -1;
    endRow = GetNumberRows();
    return TRUE;
  }
};

TEST_F(ExportTest, RunningInstanceGetsExactlyTheRangeAndTextFormats) {
  RunningRecorder running;
  SmallGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &main_, 31));
  grid.SetNumberCols(3);
  grid.SetNumberRows(2);
  const char* texts[3][3] = {{"代码", "名称", "公式"}, {"IF2409", "+86 10", "=1+2"}, {"-abc", "-5.5", "@x"}};
  for (int c = 0; c < 3; ++c)
    for (LONG r = -1; r < 2; ++r) grid.QuickSetText(c, r, texts[r + 1][c]);
  grid.SendExcelData();

  auto& log = *running.log;
  // A running instance keeps its settings; the range is the data, without a spare row or column.
  EXPECT_FALSE(log.Has("put SheetsInNewWorkbook on app"));
  EXPECT_TRUE(log.Has("get Add(missing)"));
  EXPECT_TRUE(log.Has("get Item(1)"));
  EXPECT_TRUE(log.Has("get Resize(RowSize=3,ColumnSize=3)"));
  EXPECT_TRUE(log.Has("put Value on Resize(RowSize=3,ColumnSize=3)"));
  EXPECT_TRUE(log.Has("put Visible on app"));
  EXPECT_TRUE(log.Has("put UserControl on app"));
  EXPECT_EQ(log.valueRows, 3);
  EXPECT_EQ(log.valueCols, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(log.values[std::make_pair(LONG(r), LONG(c))], texts[r][c]) << r << "," << c;
  std::vector<std::string> formatted = log.textFormatted;
  std::sort(formatted.begin(), formatted.end());
  EXPECT_EQ(formatted, (std::vector<std::string>{"A3", "B2", "C2", "C3"}));
  EXPECT_TRUE(main_.stringIds.empty());
  grid.DestroyWindow();
}

TEST_F(ExportTest, NewInstanceWritesFormulaLikeTextsAsText) {
  SmallGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &main_, 34));
  grid.SetNumberCols(2);
  grid.SetNumberRows(2);
  const char* texts[3][2] = {{"代码", "值"}, {"=1+2", "+86"}, {"@A1", "-x"}};
  for (int c = 0; c < 2; ++c)
    for (LONG r = -1; r < 2; ++r) grid.QuickSetText(c, r, texts[r + 1][c]);
  grid.SendExcelData();
  const std::string file = WaitOpened();
  ASSERT_FALSE(file.empty());
  const auto back = ReadBack(file, 4, 3);
  ASSERT_EQ(back.size(), 4u);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(back[r][c], texts[r][c]) << r << "," << c;
  EXPECT_EQ(back[3], (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(back[0][2], "");
  grid.DestroyWindow();
}

TEST_F(ExportTest, DirectExportWithoutServerSaysSo) {
  TivSetSpreadsheetProgID("No.Such.Application");
  SmallGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &main_, 32));
  grid.SetNumberCols(2);
  grid.SetNumberRows(1);
  grid.SendExcelData();
  EXPECT_EQ(main_.stringIds, std::vector<UINT>{TIV_IDS_EXCEL_FAILED});
  EXPECT_EQ(OpenedCount(), 0u);
  grid.DestroyWindow();
}

class RangedScriptGrid : public CUGScriptGrid {
 public:
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override {
    startCol = 0;
    endCol = GetNumberCols();
    startRow = 0;
    endRow = GetNumberRows();
    return TRUE;
  }
};

TEST_F(ExportTest, ScriptGridSendsFallMarksAsSigns) {
  RunningRecorder running;
  RangedScriptGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &main_, 33));
  grid.SetNumberCols(2);
  grid.SetNumberRows(3);
  const int kinds[3] = {5, 4, 2};
  for (LONG r = 0; r < 3; ++r) {
    grid.QuickSetText(0, r, "12.5");
    grid.QuickSetText(1, r, "x");
    grid.QuickSetStaticUpdnMark(0, r, kinds[r]);
  }
  grid.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  auto& log = *running.log;
  EXPECT_TRUE(log.Has("get Resize(RowSize=3,ColumnSize=2)"));
  EXPECT_EQ(log.values[std::make_pair(LONG(0), LONG(0))], "-12.5");
  EXPECT_EQ(log.values[std::make_pair(LONG(1), LONG(0))], "-12.5");
  EXPECT_EQ(log.values[std::make_pair(LONG(2), LONG(0))], "12.5");
  EXPECT_EQ(log.values[std::make_pair(LONG(2), LONG(1))], "x");
  grid.DestroyWindow();
}

// ---- Threaded export of a large quote grid ----------------------------------------------------

constexpr LONG kRows = 10000;

class LargeQuoteTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    ASSERT_TRUE(grid_.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &main_, 40));
    codes_.reserve(kRows);
    for (LONG i = 0; i < kRows; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "C%05ld", static_cast<long>(i));
      codes_.push_back(quotefeed::MakeCode(code, 2));
    }
    std::vector<const CODE_TABLE*> pointers;
    for (const CODE_TABLE& c : codes_) pointers.push_back(&c);
    grid_.Load(pointers);
    Push(0);
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd()) grid_.DestroyWindow();
    ExportTest::TearDown();
  }
  // One push per row; the price follows the round so every round changes every row.
  void Push(int round, LONG first = 0, LONG count = kRows) {
    std::vector<RT_TICK> ticks;
    for (LONG r = first; r < first + count && r < kRows; ++r)
      ticks.push_back(quotefeed::MakeTick(&codes_[static_cast<size_t>(r)], 100.0 + round + r % 7,
                                          (r % 3 == 0) ? -1.5 : 2.0, (r % 3 == 0) ? '5' : '2', 1000 + round, "093000"));
    CPtrArray records;
    for (RT_TICK& t : ticks) records.Add(&t);
    grid_.RcvAutoData(&records);
  }
  std::vector<std::vector<std::string>> GridTexts() {
    std::vector<std::vector<std::string>> out;
    CUGCell cell;
    for (LONG r = -1; r < kRows; ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < quotefeed::kColumns; ++c) {
        grid_.GetCellIndirect(c, r, &cell);
        const int mark = CBasicGridCtrl::GetStaticBitmapParam(static_cast<void*>(cell.GetBitmap()));
        row.push_back(TivExcelCellText(cell, mark).GetString());
      }
      out.push_back(std::move(row));
    }
    return out;
  }
  HWND ProgressWindow() { return ::FindWindowEx(grid_.m_hWnd, nullptr, "ExcelProgressWnd", nullptr); }

  quotefeed::QuoteGrid grid_;
  std::vector<CODE_TABLE> codes_;
};

TEST_F(LargeQuoteTest, FileHoldsTheValuesOfTheStartWhilePushesContinue) {
  const auto expected = GridTexts();
  ASSERT_EQ(expected[0][0], "代码");
  grid_.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  ASSERT_NE(grid_.m_pExcelThread, nullptr);
  ASSERT_NE(ProgressWindow(), nullptr);
  // A second command while one runs starts nothing.
  CSendExcelThread* running = grid_.m_pExcelThread;
  grid_.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  EXPECT_EQ(grid_.m_pExcelThread, running);

  int round = 1;
  ASSERT_TRUE(PumpUntil([&] {
    Push(round, (round * 997) % kRows, 500);
    ++round;
    return grid_.m_pExcelThread == nullptr;
  }));
  EXPECT_EQ(ProgressWindow(), nullptr);
  EXPECT_GT(round, 1);
  EXPECT_NE(GridTexts(), expected);  // the pushes did change the grid
  const std::string file = WaitOpened();
  ASSERT_FALSE(file.empty());
  const auto back = ReadBack(file, kRows + 1, quotefeed::kColumns);
  ASSERT_EQ(back.size(), expected.size());
  EXPECT_EQ(back, expected);
  EXPECT_EQ(back[1][quotefeed::kChange].substr(0, 1), "-");  // fall mark
  EXPECT_TRUE(main_.stringIds.empty());
}

// The worker waits at a row until the test lets it go on.
struct Gate {
  std::mutex lock;
  std::condition_variable cv;
  bool reached = false, open = false;
  LONG at = 0;
  static inline Gate* current = nullptr;
  static void Hook(LONG row, SendExcelThreadParam*) {
    Gate* g = current;
    if (!g || row != g->at) return;
    std::unique_lock<std::mutex> l(g->lock);
    g->reached = true;
    g->cv.notify_all();
    g->cv.wait(l, [&] { return g->open; });
  }
  bool WaitReached() {
    std::unique_lock<std::mutex> l(lock);
    return cv.wait_for(l, std::chrono::seconds(20), [&] { return reached; });
  }
  void Open() {
    std::lock_guard<std::mutex> l(lock);
    open = true;
    cv.notify_all();
  }
};

TEST_F(LargeQuoteTest, CancelMidExportStopsTheFillAndRemovesTheProgress) {
  const auto expected = GridTexts();
  Gate gate;
  gate.at = 2000;
  Gate::current = &gate;
  CSendExcelThread::s_fillHook = &Gate::Hook;
  grid_.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  ASSERT_TRUE(gate.WaitReached());
  HWND progress = ProgressWindow();
  ASSERT_NE(progress, nullptr);
  // The copy is the first half; the worker's posted progress moves on from there.
  platform::test::PumpMessages();
  CExcelProgressWnd* window = grid_.m_pExcelThread->GetProgressWnd();
  ASSERT_NE(window, nullptr);
  EXPECT_GE(window->Percent(), 50);
  EXPECT_LT(window->Percent(), 100);
  EXPECT_TRUE(::IsWindowVisible(progress));
  std::filesystem::create_directories("screenshots/tablekit");
  EXPECT_TRUE(platform::test::CaptureWindowToPng(main_.m_hWnd, "screenshots/tablekit/export_progress.png"));
  HWND cancel = ::GetDlgItem(progress, TIV_ID_EXCEL_CANCEL_BUTTON);
  ASSERT_NE(cancel, nullptr);
  ::SendMessage(progress, WM_COMMAND, MAKEWPARAM(TIV_ID_EXCEL_CANCEL_BUTTON, BN_CLICKED),
                reinterpret_cast<LPARAM>(cancel));
  EXPECT_EQ(grid_.m_pExcelThread, nullptr);
  EXPECT_FALSE(::IsWindow(progress));
  gate.Open();
  // The sheet gets the rows filled before the cancel, nothing after.
  const std::string file = WaitOpened();
  Gate::current = nullptr;
  ASSERT_FALSE(file.empty());
  const auto back = ReadBack(file, kRows + 1, quotefeed::kColumns);
  ASSERT_EQ(back.size(), expected.size());
  EXPECT_EQ(back[1999], expected[1999]);
  EXPECT_EQ(back[2000][0], expected[2000][0]);  // the cell in hand when the cancel came
  EXPECT_EQ(back[2000][1], "");
  EXPECT_EQ(back[2001][0], "");
  EXPECT_EQ(back[kRows][0], "");
  // A new export can start at once.
  grid_.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  EXPECT_NE(grid_.m_pExcelThread, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return grid_.m_pExcelThread == nullptr; }));
  EXPECT_TRUE(main_.stringIds.empty());
}

TEST_F(LargeQuoteTest, DestroyingTheGridCancelsAndTheWorkerEndsAlone) {
  Gate gate;
  gate.at = 10;
  Gate::current = &gate;
  CSendExcelThread::s_fillHook = &Gate::Hook;
  grid_.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  ASSERT_TRUE(gate.WaitReached());
  grid_.DestroyWindow();
  EXPECT_EQ(grid_.m_pExcelThread, nullptr);
  gate.Open();
  EXPECT_FALSE(WaitOpened().empty());  // the worker finished on its copy
  Gate::current = nullptr;
  platform::test::PumpMessages();
}

TEST_F(LargeQuoteTest, UnreachableServerRemovesTheProgressAndSaysSo) {
  TivSetSpreadsheetProgID("No.Such.Application");
  grid_.SendMessage(WM_COMMAND, TIV_ID_GRID_SEND_EXCEL, 0);
  ASSERT_TRUE(PumpUntil([&] { return grid_.m_pExcelThread == nullptr; }));
  EXPECT_EQ(ProgressWindow(), nullptr);
  EXPECT_EQ(main_.stringIds, std::vector<UINT>{TIV_IDS_EXCEL_FAILED});
  EXPECT_EQ(OpenedCount(), 0u);
}

}  // namespace
