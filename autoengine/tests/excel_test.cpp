// The Excel object on the platform's spreadsheet application: binding a workbook of Spot\Import\,
// its members' checks and writes, shared workbooks, and the file written back.
#include <cstdlib>
#include <filesystem>

#include "autoshared/messages.h"
#include "engine_support.h"
#include "platform/afxdisp.h"
#include "platform/comdef.h"
#include "platform/detail/process.h"
#include "platform/oleauto.h"

namespace excel_tests {

using engine_test::EngineTest;

// Drives Excel objects from script through the engine and checks the results against workbooks
// handled over late-bound IDispatch calls. The fixture writes a small workbook into the scratch
// import folder before each test, so a bare file name in a strategy can find it. Script results
// come back through Eval as text, exceptions included, and Message builds the exception text to
// compare with. Book gives a second view of a workbook that does not pass through the engine, so a
// test can tell what was saved from what the engine merely holds in memory. That comparison needs
// the engine to end first, hence the inner scopes.
constexpr DISPID kWorkbooks = 0x23c, kAdd = 0xb5, kSheets = 0x1e5, kItem = 0xaa, kRange = 0xc5, kValue2 = 0x56c,
                 kSaveAs = 0x11c, kOpen = 0x2aa, kQuit = 0x12e, kClose = 0x115;

// With text, the message is a format filled with text and count; without it, the message is taken
// as it stands. The kind goes in front, as in "RangeError: ...", which is the form Eval returns
// for a thrown error.
std::string Message(const char* kind, int n, const char* text = nullptr, int count = 0) {
  CString t;
  if (text != nullptr)
    t.Format(autoshared::GetSpotMsg(n), text, count);
  else
    t = autoshared::GetSpotMsg(n);
  return std::string(kind) + ": " + t.GetString();
}

HRESULT Call(IDispatch* d, DISPID id, WORD flags, std::vector<_variant_t> args, VARIANT* result) {
  // Invoke expects arguments last to first, so {"C5", "E9"} is passed as E9, C5. These are shallow
  // copies: args keeps ownership of the strings and must outlive the call, and the copies are not
  // to be cleared.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS p{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A property put must name its new value with DISPID_PROPERTYPUT.
  if (flags & DISPATCH_PROPERTYPUT) {
    p.rgdispidNamedArgs = &put;
    p.cNamedArgs = 1;
  }
  // Receives a result the caller does not want and frees it on return.
  _variant_t local;
  return d->Invoke(id, IID_NULL, 0, flags, &p, result != nullptr ? result : &local, nullptr, nullptr);
}
IDispatch* Get(IDispatch* d, DISPID id, std::vector<_variant_t> args = {}) {
  _variant_t result;
  // A null object yields null, so a failed step carries through a chain of Gets and ends as false
  // from New or Open. Both flags are passed so that one helper serves properties such as Workbooks
  // and methods such as Add.
  if (d == nullptr || FAILED(Call(d, id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), &result)) ||
      result.vt != VT_DISPATCH)
    return nullptr;
  IDispatch* p = result.pdispVal;
  // result gives up its own reference when it leaves scope, so the caller gets a separate one and
  // must release it.
  p->AddRef();
  return p;
}

// A workbook on the platform's application: written with values, or read back.
class Book {
 public:
  Book() {
    CLSID clsid;
    if (SUCCEEDED(CLSIDFromProgID(u"Excel.Application", &clsid)))
      CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&app_));
    books_ = Get(app_, kWorkbooks);
  }
  ~Book() {
    // The children are released before the application is told to quit; those never obtained are
    // null and skipped.
    for (IDispatch* d : {sheet_, book_, books_}) if (d != nullptr) d->Release();
    if (app_ != nullptr) {
      Call(app_, kQuit, DISPATCH_METHOD, {}, nullptr);
      app_->Release();
    }
  }
  bool New() { return Take(Get(books_, kAdd)); }
  bool Open(const std::string& path) { return Take(Get(books_, kOpen, {_variant_t(path.c_str())})); }
  void Set(const char* cell1, const char* cell2, const char* text) {
    IDispatch* range = Get(sheet_, kRange, {_variant_t(cell1), _variant_t(cell2)});
    ASSERT_NE(range, nullptr);
    Call(range, kValue2, DISPATCH_PROPERTYPUT, {_variant_t(text)}, nullptr);
    range->Release();
  }
  std::string Value(const char* cell) {
    // The range is asked for with two corners, so a single cell is given as both.
    IDispatch* range = Get(sheet_, kRange, {_variant_t(cell), _variant_t(cell)});
    if (range == nullptr) return "<no range>";
    _variant_t v;
    Call(range, kValue2, DISPATCH_PROPERTYGET, {}, &v);
    range->Release();
    // An empty cell reads as "", distinct from the bracketed texts that mark a failed read.
    if (v.vt == VT_EMPTY) return "";
    // Converts in place, so a numeric cell compares as text, such as "39999".
    if (FAILED(VariantChangeType(&v, &v, 0, VT_BSTR))) return "<no text>";
    return std::string(CString(v.bstrVal).GetString());
  }
  bool SaveAs(const std::string& path) {
    // Closes only after a successful save; the 0 tells Close not to save again. The sheet is not
    // to be used through this Book afterwards.
    return SUCCEEDED(Call(book_, kSaveAs, DISPATCH_METHOD, {_variant_t(path.c_str())}, nullptr)) &&
           SUCCEEDED(Call(book_, kClose, DISPATCH_METHOD, {_variant_t(short{0})}, nullptr));
  }
  IDispatch* Application() const { return app_; }

 private:
  // Takes over the caller's reference to the book and selects its first sheet, counted from 1. Use
  // New or Open once per Book, since the stored pointers are simply replaced.
  bool Take(IDispatch* book) {
    book_ = book;
    IDispatch* sheets = Get(book_, kSheets);
    sheet_ = Get(sheets, kItem, {_variant_t(short{1})});
    if (sheets != nullptr) sheets->Release();
    return sheet_ != nullptr;
  }
  IDispatch* app_ = nullptr;
  IDispatch* books_ = nullptr;
  IDispatch* book_ = nullptr;
  IDispatch* sheet_ = nullptr;
};

class ExcelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(AfxOleInit());
    // The shown workbook goes to a file of the test's folder and to no opener.
    std::filesystem::create_directories(Path("tmp"));
    // Copied before setenv, which may invalidate the pointer getenv returned. An empty copy stands
    // for a variable that was not set, and TearDown then unsets it.
    const char* old = std::getenv("TMPDIR");
    oldTmp_ = old != nullptr ? old : "";
    setenv("TMPDIR", Path("tmp").c_str(), 1);
    // The opener captures this fixture, so TearDown has to put the previous one back before the
    // fixture goes away.
    previous_ = platform::SetDesktopOpener([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
    std::filesystem::create_directories(Path("Spot/Import"));
    Book book;
    ASSERT_TRUE(book.New());
    // Fills C5:E9, a block of 3 columns and 5 rows, which are the counts the member test expects.
    // C5 also serves as the marker for content that was there from the start.
    book.Set("C5", "E9", "x");
    ASSERT_TRUE(book.SaveAs(Path("Spot/Import/book.xlsx").string()));
  }
  void TearDown() override {
    platform::SetDesktopOpener(previous_);
    if (oldTmp_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    EngineTest::TearDown();
  }
  std::string Excel(const char* name, const char* file) {
    return std::string("<Object Name=\"") + name + "\" Type=\"12\" FilePath=\"" + file + "\"/>";
  }
  void Start(CWrapSpotCore& engine, const std::string& objects, int nMode = 0) {
    const std::string path = Strategy("excel", objects);
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
    ASSERT_EQ(engine.Run(nMode), 1) << ::testing::PrintToString(host_.messages);
  }

  std::string oldTmp_;
  platform::DesktopOpener previous_;
  std::vector<std::string> opened_;
};

TEST_F(ExcelTest, ABareNameIsFoundInSpotImportAndAMissingFileStopsTheStart) {
  const std::string path = Strategy("missing", Excel("E", "none.xlsx"));
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  // Create accepts the strategy; the missing workbook is noticed only by Run.
  EXPECT_EQ(engine.Run(0), 0);
  CString missing;
  missing.Format(autoshared::GetSpotMsg(46), (Folder() + "Spot\\Import\\none.xlsx").c_str());
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages[0], std::string(missing.GetString()));

  CWrapSpotCore verified;
  // In mode 1 a correct call still ends in a ReferenceError, while a wrong argument count is
  // reported ahead of it.
  Start(verified, Excel("E", "book.xlsx"), 1);
  EXPECT_EQ(Eval(verified, "E.GetSheetCount()"), "ReferenceError: " + std::string(autoshared::GetSpotMsg(38)));
  EXPECT_EQ(Eval(verified, "E.GetData(1)"), Message("TypeError", 23, "GetData", 2)) << "the count first";
}

TEST_F(ExcelTest, MembersCheckTheirArgumentsSheetAndCellsInOrder) {
  CWrapSpotCore engine;
  Start(engine, Excel("E", "book.xlsx"));
  EXPECT_EQ(opened_.size(), 1u) << "the application was made visible";
  const struct {
    const char* script;
    std::string result;
  } cases[] = {
      {"E.GetSheetCount()", "3"},
      {"E.GetColCount(1)", "3"},
      {"E.GetRowCount(1)", "5"},
      {"E.GetData(1, 'C5')", "x"},
      {"E.GetData(1, 'A1')", ""},
      {"E.Clear(0, 'A1', 'A1')", Message("RangeError", 39, "Clear")},
      {"E.Clear(4, 'A1', 'A1')", Message("RangeError", 39, "Clear")},
      {"E.GetSheetCount(1)", Message("TypeError", 26, "GetSheetCount")},
      {"E.SetAlign(1, 'A1')", Message("TypeError", 24, "SetAlign", 3)},
      {"E.SetAlign(1, 'A1', XL_CENTER, null, XL_UPWARD); 'ok'", "ok"},
      {"E.SetAlign(1, 'A1', 5); 'ok'", "ok"},
      {"E.SetArrayToRow(1, 'A1', 5)", Message("TypeError", 44, "SetArrayToRow", 3)},
      {"E.SetFocus(false); 'ok'", "ok"},
      {"E.SetArrayToCol(1, 'B2', [1, 2.5, 'three']); [E.GetData(1, 'B2'), E.GetData(1, 'B4'), E.GetData(1, 'B5')].join()",
       "1,three,"},
      {"E.SetRowData(1, 'Z3', 'a', 'b', 'c'); [E.GetData(1, 'Z3'), E.GetData(1, 'AB3'), E.GetData(1, 'AC3')].join()",
       "a,c,"},
      {"E.SetData(1, 'A1', 'hello'); E.GetData(1, 'A1')", "hello"},
      {"E.FillData(1, 'G1', 'H2', 'f'); E.GetData(1, 'H2')", "f"},
      {"E.Clear(1, 'G1', 'H2'); E.GetData(1, 'H2')", ""},
      {"E.SetFormula(1, 'A2', '=SUM(A1)'); E.GetData(1, 'A2')", "=SUM(A1)"},
      {"E.SetNumberFormat(1, 'A2', '0.00'); E.SetNumberFormatLocal(1, 'A2', '0.0'); E.SetBkColor(1, 'A2', 255);"
       "E.SetFont(1, 'A2', 12, 'Arial', null, true, false, 1); 'ok'", "ok"},
      {"E.SetFont(1, 'A2')", Message("TypeError", 24, "SetFont", 3)},
      {"E.SetData(1, 'A1')", Message("TypeError", 23, "SetData", 3)},
  };
  // The cases share one engine and run in order, so each sees the earlier writes: H2 is filled,
  // then cleared. Three values from B2 end at B4, leaving B5 empty; three from Z3 cross into AA3
  // and AB3, leaving AC3 empty.
  for (const auto& c : cases) EXPECT_EQ(Eval(engine, c.script), c.result) << c.script;
  // The column and row writes split the start cell: upper-case letters only.
  CString lower;
  lower.Format(autoshared::GetSpotMsg(43), "SetArrayToCol", "b2");
  EXPECT_EQ(Eval(engine, "E.SetArrayToCol(1, 'b2', [1, 2, 3])"), "TypeError: " + std::string(lower.GetString()));
  // A range beyond the sheet's last row.
  CString beyond;
  beyond.Format(autoshared::GetSpotMsg(43), "SetColData", "A1048576");
  // Row 1048576 is the last one, so the second value would need row 1048577.
  EXPECT_EQ(Eval(engine, "E.SetColData(1, 'A1048576', 1, 2)"), "TypeError: " + std::string(beyond.GetString()));
}

// Two objects of one path share the workbook; the second's end saves it, and the file holds
// the writes, 40,000 values down one column among them.
TEST_F(ExcelTest, TwoObjectsShareTheWorkbookAndTheLastSavesItWhenItEnds) {
  {
    CWrapSpotCore engine;
    Start(engine, Excel("E", "book.xlsx") + Excel("F", "book.xlsx"));
    EXPECT_EQ(Eval(engine, "E.SetData(1, 'A1', 'first'); F.GetData(1, 'A1')"), "first");
    // The values run from 0 and the rows from 1, so row 40000 holds 39999.
    EXPECT_EQ(Eval(engine, "var a = []; for (var i = 0; i < 40000; ++i) a.push(i); F.SetArrayToCol(1, 'J1', a); "
                           "E.GetData(1, 'J40000')"),
              "39999");
  }
  // Opened after the engine's scope has ended, so it reads what was saved to disk.
  Book reread;
  ASSERT_TRUE(reread.Open(Path("Spot/Import/book.xlsx").string()));
  EXPECT_EQ(reread.Value("A1"), "first");
  EXPECT_EQ(reread.Value("J40000"), "39999");
  EXPECT_EQ(reread.Value("C5"), "x");
}

// A workbook open in an application registered as running before the first Excel object is
// used in place: shown, never saved by the object, left open when it ends.
TEST_F(ExcelTest, AWorkbookOpenInARunningApplicationIsUsedInPlaceAndLeftOpen) {
  Book running;
  ASSERT_TRUE(running.Open(Path("Spot/Import/book.xlsx").string()));
  CLSID clsid;
  ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(u"Excel.Application", &clsid)));
  DWORD registration = 0;
  // A strong registration holds a reference to the application until it is revoked.
  ASSERT_TRUE(SUCCEEDED(RegisterActiveObject(running.Application(), clsid, ACTIVEOBJECT_STRONG, &registration)));
  {
    CWrapSpotCore engine;
    Start(engine, Excel("E", "book.xlsx"));
    EXPECT_EQ(Eval(engine, "E.SetData(1, 'A1', 'in place'); E.Save(); E.GetData(1, 'C5')"), "x");
    EXPECT_EQ(opened_.size(), 1u) << "the running application was made visible";
  }
  // Withdrawn before running quits its application, so that later lookups do not find it.
  RevokeActiveObject(registration, nullptr);
  EXPECT_EQ(running.Value("A1"), "in place") << "the workbook stays open";
  Book reread;
  // A separate application loads the file from disk, where A1 is still empty although the open
  // workbook shows the write.
  ASSERT_TRUE(reread.Open(Path("Spot/Import/book.xlsx").string()));
  EXPECT_EQ(reread.Value("A1"), "") << "and was not saved";
}

}  // namespace excel_tests
