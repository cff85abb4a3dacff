// The Grid object: its window request, its members' argument rules and what each member hands
// the host's ISpotGrid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoengine/spotgrid.h"
#include "engine_support.h"

namespace grid_tests {

using engine_test::EngineTest;

// Writes every call down and keeps the row count as a window would; GetValue answers count
// texts "v<n>" (none from a negative column).
class RecordingGrid : public ISpotGrid {
 public:
  void SetValue(int c, int r, CStringArray* v, int h) override { Log("SetValue", c, r, Join(v), h); }
  // The digit is made by adding i to '0', so the texts are readable for up to ten values. A
  // negative column or a count of 0 adds nothing, which the script sees as null.
  void GetValue(int c, int r, CStringArray* v, int n, int h) override {
    Log("GetValue", c, r, std::to_string(n), h);
    for (int i = 0; c >= 0 && i < n; ++i) v->Add(CString("v") + static_cast<char>('0' + i));
  }
  void SetColWidth(int c, int w) override { Log("SetColWidth", c, w); }
  void SetColorText(int c, int r, COLORREF x) override { Log("SetColorText", c, r, static_cast<int>(x)); }
  void SetColorBack(int c, int r, COLORREF x) override { Log("SetColorBack", c, r, static_cast<int>(x)); }
  void SetAlign(int c, int r, int a) override { Log("SetAlign", c, r, a); }
  // Changes of size through SetCols and SetRows are not logged, nor are reads of cols and rows, so
  // a script can read G.rows after a call without hiding that call from Last.
  void SetCols(int n) override { cols = n; }
  int GetCols() override { return cols; }
  void SetRows(int n) override { rows = n; }
  int GetRows() override { return rows; }
  void AddRows(int n) override { Log("AddRows", n), rows += n; }
  void InsertRows(int r, int n) override {
    Log("InsertRows", r, n);
    // Only a row inside the grid and a positive count add rows: inserting 2 at row 1 of 3 gives 5.
    if (r >= 0 && r < rows && n > 0) rows += n;
  }
  // Each index is compared with the row count as already reduced, so the result relies on
  // descending order. From 3 rows, the list 1,0 leaves 2 and then 1. An index of -1 arrives as
  // 4294967295 and removes nothing.
  void DeleteRows(CDWordArray* list) override {
    std::string text;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      text += (i ? "," : "") + std::to_string(list->GetAt(i));
      if (list->GetAt(i) < static_cast<DWORD>(rows)) --rows;
    }
    Log("DeleteRows", text);
  }

  // Builds one line from the name and the parts with a space before each, such as "SetAlign 0 1
  // 513".
  template <typename... T>
  void Log(const char* name, T... parts) {
    std::string line = name;
    ((line += " " + Text(parts)), ...);
    calls.push_back(line);
  }
  // Colours are cast to int before they get here, so 0xFFFFFFFF is logged as -1.
  static std::string Text(int n) { return std::to_string(n); }
  static std::string Text(const std::string& s) { return s; }
  static std::string Join(CStringArray* v) {
    std::string text = "[";
    for (INT_PTR i = 0; i < v->GetSize(); ++i) text += (i ? "," : "") + std::string(v->GetAt(i).GetString());
    return text + "]";
  }
  // Empty when nothing was logged since the list was last cleared.
  std::string Last() const { return calls.empty() ? std::string() : calls.back(); }

  // The starting size matches the Cols and Rows of GridStrategy.
  int cols = 4;
  int rows = 3;
  std::vector<std::string> calls;
};

class GridHost : public engine_test::TestHost {
 public:
  // Writes the request down as one line even when it is refused. The returned grid belongs to the
  // host, so it outlives each engine in the tests.
  ISpotGrid* CreateGridWnd(SPOT_GRID_REQ* req) override {
    asked.push_back(std::string(req->strName.GetString()) + " " + std::to_string(req->nCols) + " " +
                    std::to_string(req->nRows) + " " + std::to_string(req->nTopHeaders) + " " +
                    std::to_string(req->nDefHeight));
    return give ? &grid : nullptr;
  }
  RecordingGrid grid;
  bool give = true;
  std::vector<std::string> asked;
};

class GridTest : public EngineTest {
 protected:
  std::string GridStrategy() {
    return Strategy("grid", "<Object Name=\"G\" Type=\"14\" Cols=\"4\" Rows=\"3\" TopHeaders=\"2\" DefHeight=\"18\"/>");
  }
  GridHost host_;
};

// Builds the expected error from the engine's own message table, so the tests follow its wording.
// In the cases below, message 24 goes with members that take optional arguments and names the
// minimum count, while 23 goes with members that need an exact count.
std::string Msg(const char* kind, int n, const char* name, int count) {
  CString t;
  t.Format(autoshared::GetSpotMsg(n), name, count);
  return std::string(kind) + ": " + t.GetString();
}

TEST_F(GridTest, ALiveRunAsksForTheWindowAndAVerificationDoesNot) {
  const std::string path = GridStrategy();
  {
    // The inner scope ends this engine before the next one is created on the same host.
    CWrapSpotCore engine;
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
    // Run(1) is the verification run and must not ask for a window; Run(0) below is the live one.
    ASSERT_EQ(engine.Run(1), 1);
    EXPECT_TRUE(host_.asked.empty());
    // Without a window every member answers undefined (cols and rows 0) and reaches nothing;
    // the argument rules still hold.
    EXPECT_EQ(Eval(engine, "G.cols + ',' + G.rows"), "0,0");
    // The calls are joined into one answer, so a single member that returns something else turns
    // it into "false".
    EXPECT_EQ(Eval(engine,
                   "[G.GetValue(0, 0, 2), G.SetValue(0, 0, 'a'), G.AddRows(), G.InsertRows(0), G.DeleteRows(1),"
                   " G.SetAlign(0, 0, XL_LEFT), G.SetColorBack(0, 0, 1), G.SetColorText(0, 0, 1),"
                   " G.SetColWidth(0, 9)].every(function(r) { return r === undefined; })"),
              "true");
    // The argument count is checked even without a window, so a wrong call already fails during
    // verification.
    EXPECT_EQ(Eval(engine, "G.GetValue(0, 0)"), Msg("TypeError", 24, "GetValue", 3));
    EXPECT_TRUE(host_.grid.calls.empty());
  }
  {
    CWrapSpotCore engine;
    ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
    ASSERT_EQ(engine.Run(0), 1);
    // The whole list is compared, so a second request would fail too. The parts are name, columns,
    // rows, top headers and default height.
    EXPECT_EQ(host_.asked, (std::vector<std::string>{"G 4 3 2 18"}));
  }
  // A host that makes no window: the object cannot start, and says so.
  host_.give = false;
  CWrapSpotCore engine;
  // Create succeeds even with a refusing host; the refusal shows only in Run, which returns 0.
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  EXPECT_EQ(engine.Run(0), 0);
  CString refusal;
  refusal.Format(autoshared::GetSpotMsg(27), "G");
  EXPECT_TRUE(host_.Said(refusal.GetString()));
}

TEST_F(GridTest, MembersHandTheWindowWhatTheScriptGives) {
  const std::string path = GridStrategy();
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1);
  ASSERT_EQ(engine.Run(0), 1);
  struct Case {
    const char* script;
    // The result as text, so a member that returns nothing gives "undefined" and an array gives
    // its values joined by commas.
    std::string answer;
    std::string call;  // the window's last call ("" when none is made)
  };
  // DeleteRows drops duplicates and sorts descending as unsigned numbers: 3, 7, 3, 5 becomes
  // 7,5,3, and -1 comes first as 4294967295. SetAlign maps the constants to 513, 514 and 516,
  // accepts '-4152' as text for the last, and gives 512 for an unknown 7. Arguments are all
  // converted before the window is called, so an error in the second one leaves no call behind.
  // GetValue of one cell returns a plain value and ignores a false direction; the isArray case is
  // there because joined text alone would not prove an array.
  const Case cases[] = {
      {"G.cols + ',' + G.rows", "4,3", ""},
      {"G.SetValue(1)", Msg("TypeError", 24, "SetValue", 3), ""},
      {"G.GetValue(1, 2)", Msg("TypeError", 24, "GetValue", 3), ""},
      {"G.SetColWidth(1)", Msg("TypeError", 23, "SetColWidth", 2), ""},
      {"G.SetColorText(1, 2)", Msg("TypeError", 23, "SetColorText", 3), ""},
      {"G.SetColorBack(1, 2, 3, 4)", Msg("TypeError", 23, "SetColorBack", 3), ""},
      {"G.SetAlign(1, 2)", Msg("TypeError", 23, "SetAlign", 3), ""},
      {"G.InsertRows()", Msg("TypeError", 24, "InsertRows", 1), ""},
      {"G.DeleteRows()", Msg("TypeError", 24, "DeleteRows", 1), ""},
      {"G.SetValue(1, 2, [10, 'b', 3.5])", "undefined", "SetValue 1 2 [10,b,3.5] 1"},
      {"G.SetValue(0, 1, ['x', 'y'], false)", "undefined", "SetValue 0 1 [x,y] 0"},
      {"G.SetValue(0, 0, {a: 'p', f: function() {}, b: 7})", "undefined", "SetValue 0 0 [p,7] 1"},
      {"G.SetValue(2, 2, 42)", "undefined", "SetValue 2 2 [42] 1"},
      {"G.SetValue(2, 2, null)", "undefined", "SetValue 2 2 [null] 1"},
      {"G.SetValue(0, 0, [], false)", "undefined", "SetValue 0 0 [] 0"},
      // Own enumerable properties, then inherited ones; hidden ones are left out.
      {"var o = Object.create({up: 'u'}, {hid: {value: 'h'}}); o.own = 1; G.SetValue(0, 0, o)", "undefined",
       "SetValue 0 0 [1,u] 1"},
      {"var f = function() {}; f.k = 'v'; G.SetValue(0, 0, f)", "undefined", "SetValue 0 0 [v] 1"},
      {"G.SetValue(0, 0, {get a() { throw new Error('g'); }})", "Error: g", ""},
      {"G.SetAlign(0, 1, XL_LEFT)", "undefined", "SetAlign 0 1 513"},
      {"G.SetAlign(0, 1, XL_CENTER)", "undefined", "SetAlign 0 1 514"},
      {"G.SetAlign(0, 1, XL_RIGHT)", "undefined", "SetAlign 0 1 516"},
      {"G.SetAlign(0, 1, 7)", "undefined", "SetAlign 0 1 512"},
      {"G.SetColorText(1, 1, 0x0000FF)", "undefined", "SetColorText 1 1 255"},
      {"G.SetColorBack(1, 1, 0x00FF00)", "undefined", "SetColorBack 1 1 65280"},
      {"G.SetColWidth(3, 80)", "undefined", "SetColWidth 3 80"},
      {"G.DeleteRows(3, 7, 3, 5)", "undefined", "DeleteRows 7,5,3"},
      {"G.DeleteRows(-1, 0, 2)", "undefined", "DeleteRows 4294967295,2,0"},
      {"G.InsertRows(2)", "undefined", "InsertRows 2 1"},
      {"G.InsertRows(0, 4)", "undefined", "InsertRows 0 4"},
      {"G.AddRows(); G.rows", "4", "AddRows 1"},
      {"G.AddRows(2); G.rows", "5", "AddRows 2"},
      {"G.InsertRows(1, 2, 9); G.rows", "5", "InsertRows 1 2"},  // further arguments are ignored
      {"G.DeleteRows(0, 1, 0); G.rows", "1", "DeleteRows 1,0"},
      // Numbers are read as 32-bit integers; a conversion that throws leaves the window alone.
      {"G.SetColWidth('3', 80.9)", "undefined", "SetColWidth 3 80"},
      {"G.SetAlign(0, 1, '-4152')", "undefined", "SetAlign 0 1 516"},
      {"G.SetColorBack(1, 1, 0xFFFFFFFF)", "undefined", "SetColorBack 1 1 -1"},
      {"G.SetColWidth({valueOf: function() { throw new Error('w'); }}, 5)", "Error: w", ""},
      {"G.DeleteRows(2, {valueOf: function() { throw new Error('d'); }})", "Error: d", ""},
      {"G.GetValue(0, 0, {valueOf: function() { throw new Error('n'); }})", "Error: n", ""},
      {"G.GetValue(1, 0, 1)", "v0", "GetValue 1 0 1 1"},
      {"G.GetValue(1, 0, 3)", "v0,v1,v2", "GetValue 1 0 3 1"},
      {"Array.isArray(G.GetValue(1, 0, 2, false))", "true", "GetValue 1 0 2 0"},
      {"G.GetValue(1, 0, 1, false)", "v0", "GetValue 1 0 1 1"},  // one cell: horizontal stays
      {"G.GetValue(-1, 0, 3)", "null", "GetValue -1 0 3 1"},
      {"G.GetValue(1, 0, 0)", "null", "GetValue 1 0 0 1"},
  };
  // All cases run in one engine, so script variables such as o and f stay defined for later rows.
  for (const Case& c : cases) {
    // With the calls cleared, an empty Last proves that this case made no call. The rows go back
    // to 3 because some cases change them, and the expected counts start from 3.
    host_.grid.calls.clear();
    host_.grid.rows = 3;
    EXPECT_EQ(Eval(engine, c.script), c.answer) << c.script;
    // Only the last call is compared, so a case should make no more than one logged call.
    EXPECT_EQ(host_.grid.Last(), c.call) << c.script;
  }
}

}  // namespace grid_tests
