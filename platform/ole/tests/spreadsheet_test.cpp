// The spreadsheet automation object: the grid export's call sequence, the workbook file
// it writes (read back by unzipping it), styles, values, and failures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unzip.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/afxdisp.h"
#include "platform/comdef.h"
#include "platform/detail/process.h"
#include "platform/detail/text.h"

namespace {

// Excel's dispatch identifiers, as a type-library wrapper uses them.
constexpr DISPID kWorkbooks = 0x23c, kAdd = 0xb5, kWorksheets = 0x1ee, kItem = 0xaa, kRange = 0xc5,
                 kValue = 0x6, kVisible = 0x22e, kUserControl = 0x4ba, kSheetsInNewWorkbook = 0x3e1,
                 kQuit = 0x12e, kFont = 0x92, kBold = 0x60, kColor = 0x63, kInterior = 0x81,
                 kColumnWidth = 0xf2, kSaveAs = 0x11c, kValue2 = 0x56c, kCount = 0x76;

// Failures come back as marker texts instead of ending the test, so a search for expected content
// fails and a message that prints the string shows why. An entry that exists but is empty gives an
// empty string.
std::string ReadEntry(const std::string& zip, const char* entry) {
  unzFile f = unzOpen64(zip.c_str());
  if (!f) return "<no zip>";
  std::string out = "<no entry>";
  if (unzLocateFile(f, entry, 0) == UNZ_OK && unzOpenCurrentFile(f) == UNZ_OK) {
    // Cleared only once the entry is open, so the marker survives when it cannot be found or
    // opened.
    out.clear();
    char buf[4096];
    int n;
    while ((n = unzReadCurrentFile(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    unzCloseCurrentFile(f);
  }
  unzClose(f);
  return out;
}

// The value of Invoke by name with named arguments (the way a script or a late-bound
// client calls), arguments in natural order.
HRESULT CallNamed(IDispatch* d, const char16_t* member, std::vector<const char16_t*> names,
                  std::vector<_variant_t> args, WORD flags, VARIANT* result) {
  // The member's name and the argument names are resolved in one GetIDsOfNames call: ids[0] is
  // then the member and ids[1] onwards are the named arguments, in the order of names.
  std::vector<LPOLESTR> all{const_cast<LPOLESTR>(member)};
  for (auto n : names) all.push_back(const_cast<LPOLESTR>(n));
  std::vector<DISPID> ids(all.size());
  HRESULT hr = d->GetIDsOfNames(IID_NULL, all.data(), static_cast<UINT>(all.size()), 0, ids.data());
  if (FAILED(hr)) return hr;
  // Positional arguments go into rgvarg last first, hence the reversed copy. The VARIANTs are
  // plain copies: args still owns the strings and objects they refer to, so nothing here clears
  // them.
  std::vector<VARIANT> rev(args.rbegin(), args.rend());
  DISPPARAMS p{rev.data(), names.empty() ? nullptr : ids.data() + 1, static_cast<UINT>(rev.size()),
               static_cast<UINT>(names.size())};
  // Named arguments come first in rgvarg and pair with rgdispidNamedArgs.
  std::vector<VARIANT> named(args.begin(), args.end());
  // With names, args[i] must belong to names[i], so the natural order is used in place of the
  // reversed one. All arguments have to be named in that case, because a mixture of named and
  // positional ones would not be put in the order Invoke expects.
  if (!names.empty()) p.rgvarg = named.data();
  return d->Invoke(ids[0], IID_NULL, 0, flags, &p, result, nullptr, nullptr);
}

// Gives each test a temporary directory of its own as TMPDIR and replaces the desktop opener by
// one that records paths. No program is started, and the tests can tell which file would have been
// opened and when.
class SpreadsheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    // mkdtemp replaces the X characters in place, so this has to be a writable array, and dir_ can
    // be set only after the call.
    char tmpl[] = "/tmp/sheettest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char* old = getenv("TMPDIR");
    if (old) oldTmp_ = old;
    setenv("TMPDIR", dir_.c_str(), 1);
    // The opener captures nothing and reaches this test's list through the static pointer, which
    // therefore has to be set before the opener is installed.
    opened_ = &openedPaths_;
    previous_ = platform::SetDesktopOpener([](const std::string& target) {
      opened_->push_back(target);
      return true;
    });
  }
  void TearDown() override {
    // The earlier opener goes back first, so nothing can record into openedPaths_ after the
    // fixture is gone.
    platform::SetDesktopOpener(previous_);
    // An empty oldTmp_ means that there was no value to put back, so the variable is removed.
    if (oldTmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp_.c_str(), 1);
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)system(cmd.c_str());
    // Pairs with the AfxOleInit call in SetUp.
    CoUninitialize();
  }

  std::string dir_, oldTmp_;
  std::vector<std::string> openedPaths_;
  // Static so that the opener can use it without a fixture object. SetUp points it at the current
  // test's openedPaths_.
  static inline std::vector<std::string>* opened_ = nullptr;
  platform::DesktopOpener previous_;
};

// The grid export: a new instance, one sheet, a SAFEARRAY one row and one column larger
// than the data, Range("A1").Resize(rows, cols).Value = array, then Visible and UserControl.
TEST_F(SpreadsheetTest, ExportsThreeRowsAndOpensTheWorkbook) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"Excel.Application", &clsid), S_OK);
  IUnknown* running = nullptr;
  // No instance is registered as running, which is the case in which a client goes on to create
  // one itself.
  EXPECT_EQ(GetActiveObject(clsid, nullptr, &running), MK_E_UNAVAILABLE);

  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
  // Set before Workbooks.Add, since it decides how many sheets the new workbook gets; the Count
  // check below relies on it.
  app.SetProperty(kSheetsInNewWorkbook, VT_I4, 1);

  COleDispatchDriver books, book, sheet, origin;
  LPDISPATCH d = nullptr;
  app.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  books.AttachDispatch(d);
  book.AttachDispatch(nullptr);
  // The optional argument of Add is passed explicitly as missing. VTS_VARIANT takes the address of
  // a VARIANT, not the VARIANT itself.
  books.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_VARIANT), &vtMissing);
  // The driver takes over the reference that InvokeHelper stored in d, so d can be reused for the
  // next object without a Release.
  book.AttachDispatch(d);
  COleDispatchDriver sheets;
  book.InvokeHelper(kWorksheets, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  sheets.AttachDispatch(d);
  LONG count = 0;
  sheets.GetProperty(kCount, VT_I4, &count);
  EXPECT_EQ(count, 1);
  // Sheets are numbered from 1.
  sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_I2), 1);
  sheet.AttachDispatch(d);

  // "=1+2" and "-5,234.2" look like a formula and a number but are given as strings, and the
  // checks on the file below expect them to stay strings.
  const char* texts[3][3] = {{"代码", "名称", "价格"}, {"IF2409", "沪深300", "=1+2"}, {"IC2409", "中证500", "-5,234.2"}};
  // Two dimensions of four elements, both counted from 0. The loop fills indices 0 to 2, so row 3
  // and column 3 keep the VT_EMPTY they were created with.
  SAFEARRAYBOUND b[2] = {{4, 0}, {4, 0}};
  SAFEARRAY* sa = SafeArrayCreate(VT_VARIANT, 2, b);
  for (LONG i = 0; i < 3; ++i)
    for (LONG j = 0; j < 3; ++j) {
      LONG idx[2] = {i, j};
      COleVariant v(texts[i][j]);
      // SafeArrayPutElement stores a copy of the variant, so v can be destroyed at the end of each
      // pass.
      SafeArrayPutElement(sa, idx, &v);
    }

  COleVariant a1("A1");
  // Range takes two corner cells; with the second one missing it is the single cell A1.
  sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_VARIANT VTS_VARIANT),
                     &a1, &vtMissing);
  origin.AttachDispatch(d);
  VARIANT resized;
  VariantInit(&resized);
  // Grows A1 to four rows and four columns, A1:D4, to match the array. This goes through CallNamed
  // so that lookup by name and named arguments are covered as well as fixed identifiers.
  ASSERT_EQ(CallNamed(origin.m_lpDispatch, u"Resize", {u"RowSize", u"ColumnSize"},
                      {_variant_t(short(4)), _variant_t(short(4))}, DISPATCH_PROPERTYGET, &resized),
            S_OK);
  ASSERT_EQ(resized.vt, VT_DISPATCH);
  // The driver takes over the reference held in resized, so resized must not be cleared as well.
  COleDispatchDriver range(resized.pdispVal);
  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_VARIANT;
  array.parray = sa;
  range.InvokeHelper(kValue, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_VARIANT), &array);
  // Frees sa too, since the variant owns the array from the moment parray was set.
  VariantClear(&array);

  // Filling cells opens nothing; the workbook goes to the desktop only once the application is
  // made visible.
  EXPECT_TRUE(openedPaths_.empty());
  app.SetProperty(kVisible, VT_BOOL, TRUE);
  app.SetProperty(kUserControl, VT_BOOL, TRUE);
  // Visible and UserControl were both set, yet the workbook may be opened only once.
  ASSERT_EQ(openedPaths_.size(), 1u);
  const std::string& file = openedPaths_[0];
  // The file has to lie in the test's own directory, which the object can know only from TMPDIR.
  EXPECT_EQ(file.compare(0, dir_.size(), dir_), 0) << file;
  EXPECT_EQ(file.substr(file.size() - 5), ".xlsx");

  std::string sheetXml = ReadEntry(file, "xl/worksheets/sheet1.xml");
  std::string strings = ReadEntry(file, "xl/sharedStrings.xml");
  // The surrounding > and < make the match cover the element's whole text, so a longer string that
  // merely contains the expected one does not pass.
  for (const char* t : {u8"代码", u8"沪深300", u8"中证500", "IF2409", "=1+2", "-5,234.2"})
    EXPECT_NE(strings.find(std::string(">") + t + "<"), std::string::npos) << t;
  // Every cell is a shared string; nothing is a formula; the extra row and column stay empty.
  EXPECT_EQ(sheetXml.find("<f>"), std::string::npos);
  // C2 holds "=1+2" and C3 holds "-5,234.2". The type t="s" says that the cell refers to the
  // shared strings table, so neither was turned into a formula or a number.
  EXPECT_NE(sheetXml.find("<c r=\"C2\" t=\"s\">"), std::string::npos) << sheetXml;
  EXPECT_NE(sheetXml.find("<c r=\"C3\" t=\"s\">"), std::string::npos);
  // D1 and A4 lie in the array's unused fourth column and fourth row. Empty elements must not
  // produce cells.
  EXPECT_EQ(sheetXml.find("r=\"D1\""), std::string::npos);
  EXPECT_EQ(sheetXml.find("r=\"A4\""), std::string::npos);

  // Making it visible again without changes opens nothing more.
  app.SetProperty(kVisible, VT_BOOL, TRUE);
  EXPECT_EQ(openedPaths_.size(), 1u);
  app.InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// Values are checked twice, first through the object and then in the saved XML, which tells a
// mistake in storing them from one in writing the file.
TEST_F(SpreadsheetTest, WritesNumbersStylesAndSizes) {
  IDispatchPtr app;
  ASSERT_EQ(app.CreateInstance("Excel.Application"), S_OK);
  // FALSE keeps the driver from releasing the object on destruction, because the smart pointer app
  // owns that reference.
  COleDispatchDriver xl(app.GetInterfacePtr(), FALSE);
  LPDISPATCH d = nullptr;
  xl.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver books(d);
  books.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_VARIANT), &vtMissing);
  COleDispatchDriver book(d);
  book.InvokeHelper(kWorksheets, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver sheets(d);
  sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_I4), 1);
  COleDispatchDriver sheet(d);
  EXPECT_EQ(sheets.m_lpDispatch != nullptr, true);

  // Returns a reference that the caller must own; each use hands it straight to a
  // COleDispatchDriver, which releases it.
  auto range = [&](const char* address) {
    LPDISPATCH r = nullptr;
    sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &r, reinterpret_cast<const BYTE*>(VTS_BSTR), address);
    return r;
  };
  COleDispatchDriver b2(range("B2"));
  b2.SetProperty(kValue, VT_R8, 3.5);
  // The lower-case address must name the same cell as "B3", which the check on the saved sheet
  // confirms.
  COleDispatchDriver b3(range("b3"));
  b3.SetProperty(kValue, VT_BOOL, TRUE);
  COleDispatchDriver head(range("A1:C1"));
  COleVariant title("Title");
  // One plain value is assigned to a range of three cells, unlike the array in the export test.
  head.InvokeHelper(kValue, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_VARIANT), &title);
  head.InvokeHelper(kFont, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver font(d);
  font.SetProperty(kBold, VT_BOOL, TRUE);
  font.SetProperty(kColor, VT_I4, static_cast<LONG>(RGB(255, 0, 0)));
  head.InvokeHelper(kInterior, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver fill(d);
  fill.SetProperty(kColor, VT_I4, static_cast<LONG>(RGB(0, 0, 255)));
  head.SetProperty(kColumnWidth, VT_R8, 20.0);

  // Values read back: one cell as a value, an area as a one-based array.
  COleVariant one;
  // The variant's type matters as much as its value: a number has to come back as a double, not as
  // text.
  b2.InvokeHelper(kValue, DISPATCH_PROPERTYGET, VT_VARIANT, &one, nullptr);
  EXPECT_EQ(one.vt, VT_R8);
  EXPECT_EQ(one.dblVal, 3.5);
  COleDispatchDriver area(range("A1:B3"));
  COleVariant all;
  area.InvokeHelper(kValue2, DISPATCH_PROPERTYGET, VT_VARIANT, &all, nullptr);
  ASSERT_EQ(all.vt, VT_ARRAY | VT_VARIANT);
  LONG lo, hi;
  SafeArrayGetLBound(all.parray, 1, &lo);
  SafeArrayGetUBound(all.parray, 1, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  // Indices are row first, then column, both from 1, so {3, 2} in A1:B3 is cell B3, the one that
  // was set to TRUE.
  LONG idx[2] = {3, 2};
  VARIANT e;
  VariantInit(&e);
  SafeArrayGetElement(all.parray, idx, &e);
  EXPECT_EQ(e.vt, VT_BOOL);
  // SafeArrayGetElement gave e a copy of its own, separate from the array that all frees.
  VariantClear(&e);

  std::string path = dir_ + "/report.xlsx";
  book.InvokeHelper(kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BSTR), path.c_str());
  std::string sheetXml = ReadEntry(path, "xl/worksheets/sheet1.xml");
  std::string styles = ReadEntry(path, "xl/styles.xml");
  EXPECT_NE(sheetXml.find("<c r=\"B2\"><v>3.5</v></c>"), std::string::npos) << sheetXml;
  // A boolean is stored as type "b" with the value 1, not as the word TRUE.
  EXPECT_NE(sheetXml.find("<c r=\"B3\" t=\"b\"><v>1</v></c>"), std::string::npos);
  // The stored width is larger than the 20 characters asked for because it includes cell padding.
  // The figure agrees with digits 7 pixels wide and 5 pixels of padding: (20 * 7 + 5) / 7 =
  // 20.714..., cut down to a multiple of 1/256, is 5302/256 = 20.7109375.
  EXPECT_NE(sheetXml.find("width=\"20.7109375\""), std::string::npos);
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
  // RGB keeps red in the lowest byte, so RGB(255, 0, 0) is 0x0000FF, while the file wants alpha,
  // red, green, blue: FFFF0000. The blue fill, 0xFF0000 as a number, likewise becomes FF0000FF.
  EXPECT_NE(styles.find("rgb=\"FFFF0000\""), std::string::npos) << styles;
  EXPECT_NE(styles.find("rgb=\"FF0000FF\""), std::string::npos);
  // The application was never made visible, and saving alone must not open the file.
  EXPECT_TRUE(openedPaths_.empty());
}

// Covers the three ways in which a failure reaches a caller: a bare error code, an exception with
// the object's own description, and a failed name lookup.
TEST_F(SpreadsheetTest, BadCallsFailWithTheObjectsError) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
  LPDISPATCH d = nullptr;
  app.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver books(d);
  books.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_VARIANT), &vtMissing);
  COleDispatchDriver book(d);
  book.InvokeHelper(kWorksheets, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver sheets(d);
  try {
    sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_I4), 9);
    // Reached only when the call did not throw, so a call that wrongly succeeds fails the test.
    ADD_FAILURE();
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_BADINDEX);
    // Exceptions of this family are thrown as pointers, and the handler that catches one has to
    // free it with Delete.
    e->Delete();
  }
  sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_I4), 1);
  COleDispatchDriver sheet(d);
  try {
    sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR),
                       "not a cell");
    ADD_FAILURE();
  } catch (COleDispatchException* e) {
    EXPECT_FALSE(e->m_strDescription.IsEmpty());
    e->Delete();
  }
  // Unknown names are refused by GetIDsOfNames.
  LPOLESTR name = const_cast<LPOLESTR>(u"NoSuchMember");
  DISPID id;
  // Called on the interface itself, so the failure arrives as a return value and not as an
  // exception.
  EXPECT_EQ(app.m_lpDispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

// A strategy's workbook: opened from a file, read, changed and saved back.
TEST_F(SpreadsheetTest, OpensSavedWorkbooksAndSavesThemBack) {
  constexpr DISPID kOpen = 0x2aa, kSave = 0x11b, kSheets = 0x1e5, kClose = 0x115, kFullName = 0x121;
  std::string path = dir_ + "/strategy.xlsx";
  {
    // Each block uses an application object of its own, and its drivers are released at the
    // closing brace. What a later block reads must therefore have come through the file.
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    LPDISPATCH d = nullptr;
    app.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
    COleDispatchDriver books(d);
    books.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_VARIANT), &vtMissing);
    COleDispatchDriver book(d);
    book.InvokeHelper(kWorksheets, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
    COleDispatchDriver sheets(d);
    sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_I4), 1);
    COleDispatchDriver sheet(d);
    const char* cells[] = {"A1", "B1", "C1", "A2"};
    // One value of each kind: text outside ASCII, a number, text that starts with an equals sign,
    // and a boolean. They pair with cells by index.
    COleVariant values[] = {COleVariant("开盘价"), COleVariant(3456.2), COleVariant("=SUM(A1:A3)"),
                            COleVariant(short(1), VT_BOOL)};
    for (int i = 0; i < 4; ++i) {
      sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR), cells[i]);
      COleDispatchDriver cell(d);
      cell.InvokeHelper(kValue2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_VARIANT),
                        &values[i]);
    }
    book.InvokeHelper(kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_BSTR), path.c_str());
    app.InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  // Starts a new application and opens the saved workbook. The three drivers belong to the caller
  // so that the objects outlive this call, while the Workbooks and Sheets collections are released
  // on return.
  auto open = [&](COleDispatchDriver& app, COleDispatchDriver& book, COleDispatchDriver& sheet) {
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    LPDISPATCH d = nullptr;
    app.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
    COleDispatchDriver books(d);
    books.InvokeHelper(kOpen, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR), path.c_str());
    book.AttachDispatch(d);
    book.InvokeHelper(kSheets, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
    COleDispatchDriver sheets(d);
    sheets.InvokeHelper(kItem, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_I2), 1);
    sheet.AttachDispatch(d);
  };
  // Returns the variant by value, so the result stays valid after the cell's driver has released
  // the cell.
  auto value = [](COleDispatchDriver& sheet, const char* address) {
    LPDISPATCH d = nullptr;
    sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR), address);
    COleDispatchDriver cell(d);
    COleVariant v;
    cell.InvokeHelper(kValue2, DISPATCH_PROPERTYGET, VT_VARIANT, &v, nullptr);
    return v;
  };
  {
    COleDispatchDriver app, book, sheet;
    open(app, book, sheet);
    CString full;
    book.GetProperty(kFullName, VT_BSTR, &full);
    EXPECT_EQ(std::string(full), path);
    COleVariant a1 = value(sheet, "A1"), b1 = value(sheet, "B1"), c1 = value(sheet, "C1"), a2 = value(sheet, "A2");
    ASSERT_EQ(a1.vt, VT_BSTR);
    // The escapes are the three characters written to A1 above, so the text survived both the
    // conversion from the narrow literal and the trip through the file.
    EXPECT_EQ(std::u16string(a1.bstrVal), u"\u5F00\u76D8\u4EF7");
    ASSERT_EQ(b1.vt, VT_R8);
    EXPECT_EQ(b1.dblVal, 3456.2);
    ASSERT_EQ(c1.vt, VT_BSTR);
    // Comes back as the text that was assigned, not as a calculated sum.
    EXPECT_EQ(std::u16string(c1.bstrVal), u"=SUM(A1:A3)");
    EXPECT_EQ(a2.vt, VT_BOOL);
    LPDISPATCH d = nullptr;
    sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR), "B2");
    COleDispatchDriver b2(d);
    b2.SetProperty(kValue2, VT_R8, -1.5);
    // Save takes no name, so the change to B2 has to go to the file the workbook was opened from;
    // the next block reads it there.
    book.InvokeHelper(kSave, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    // The arguments are the save flag, 1, and the file name, given as the number 0.
    book.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_I2), 1, 0);
  }
  {
    // Close saving with the number 0 as the file name saves the workbook to its own file.
    COleDispatchDriver app, book, sheet;
    open(app, book, sheet);
    COleVariant b2 = value(sheet, "B2");
    ASSERT_EQ(b2.vt, VT_R8);
    EXPECT_EQ(b2.dblVal, -1.5);
    LPDISPATCH d = nullptr;
    sheet.InvokeHelper(kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR), "D4");
    COleDispatchDriver d4(d);
    // Left unsaved on purpose, so that only the Close below can bring it into the file. It also
    // stretches the used range to D4 for the last block.
    d4.SetProperty(kValue2, VT_R8, 7.0);
    book.InvokeHelper(kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_I2), 1, 0);
    // This is the name that would result if the 0 were taken as a file name, relative to the
    // current directory.
    EXPECT_FALSE(std::filesystem::exists("0.xlsx"));
  }
  {
    // The used range A1:D4 as columns and rows.
    constexpr DISPID kUsedRange = 0x19c, kColumns = 0xf1, kRows = 0x102;
    COleDispatchDriver app, book, sheet;
    open(app, book, sheet);
    // Proves that Close wrote the change, as no Save was called for it.
    EXPECT_EQ(value(sheet, "D4").dblVal, 7.0);
    LPDISPATCH d = nullptr;
    sheet.InvokeHelper(kUsedRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
    COleDispatchDriver used(d);
    long counts[3] = {};
    const DISPID parts[2] = {kColumns, kRows};
    for (int i = 0; i < 2; ++i) {
      used.InvokeHelper(parts[i], DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
      COleDispatchDriver part(d);
      part.GetProperty(kCount, VT_I4, &counts[i]);
    }
    // Count depends on what the range was obtained as: Columns gives 4, Rows gives 4, and the
    // range itself 4 * 4 = 16 cells, although only A1, B1, C1, A2, B2 and D4 were given values.
    used.GetProperty(kCount, VT_I4, &counts[2]);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 16) << "the range itself counts its cells";
  }
  // Opening, saving and closing must not involve the desktop, since no block set Visible.
  EXPECT_TRUE(openedPaths_.empty());

  // A file that is not a workbook is refused with a message.
  std::string bad = dir_ + "/bad.xlsx";
  FILE* f = fopen(bad.c_str(), "w");
  fputs("not a zip", f);
  fclose(f);
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
  LPDISPATCH d = nullptr;
  app.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
  COleDispatchDriver books(d);
  try {
    books.InvokeHelper(kOpen, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_BSTR), bad.c_str());
    ADD_FAILURE();
  } catch (COleDispatchException* e) {
    // The reason has to reach the caller as readable text; its wording is left open.
    EXPECT_FALSE(e->m_strDescription.IsEmpty());
    e->Delete();
  }
}

// The export runs on a worker thread with its own OLE initialisation.
TEST_F(SpreadsheetTest, WorksFromAWorkerThread) {
  std::thread([this] {
    // Initialisation counts per thread, so the one done in SetUp does not cover this thread.
    ASSERT_TRUE(AfxOleInit());
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch("Excel.Application"));
    LPDISPATCH d = nullptr;
    app.InvokeHelper(kWorkbooks, DISPATCH_PROPERTYGET, VT_DISPATCH, &d, nullptr);
    COleDispatchDriver books(d);
    books.InvokeHelper(kAdd, DISPATCH_METHOD, VT_DISPATCH, &d, reinterpret_cast<const BYTE*>(VTS_VARIANT), &vtMissing);
    COleDispatchDriver book(d);
    app.SetProperty(kVisible, VT_BOOL, TRUE);
    // The drivers are released by hand because their destructors run only at the end of the
    // lambda, after CoUninitialize, when the objects may no longer be used.
    app.ReleaseDispatch();
    books.ReleaseDispatch();
    book.ReleaseDispatch();
    CoUninitialize();
  }).join();
  // Read only after join, so the worker's write to the list through opened_ is finished and
  // visible here.
  EXPECT_EQ(openedPaths_.size(), 1u);
}

}  // namespace
