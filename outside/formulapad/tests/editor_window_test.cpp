// The editor's window: found by its class, it answers the system's requests (new formulas
// of the chart's folder items, open a file, the user id, the in-use notices) and refuses
// records that are short or unterminated; saving with an error shows the message list with
// the cursor on the first error; a good save reaches the charts. Pictures go to
// screenshots/formulapad.
#include "editor_window.h"

#include <cstring>

#include "editor_fixture.h"
#include "platform/testing/capture.h"

namespace formulapad_test {
namespace {

using formulapad::CFormulaEditorWnd;
using formulapad::EditorRequest;

const fs::path g_startFolder = fs::current_path();

void Shot(CWnd& w, const char* name) {
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const fs::path dir = g_startFolder / "screenshots" / "formulapad";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(w.GetSafeHwnd(), (dir / name).string())) << name;
}

_EDITOR_DATA Record(int kind, int parameter, const char* name, const char* path) {
  _EDITOR_DATA r{};
  r.kind = kind;
  r.parameter = parameter;
  std::strncpy(r.name, name, sizeof r.name - 1);
  std::strncpy(r.path, path, sizeof r.path - 1);
  return r;
}

TEST(EditorRequests, RecordsAreReadOnlyWhole) {
  _EDITOR_DATA good = Record(1, 1, "MACD", "C:\\p\\MACD.qin");
  _EDITOR_DATA open = good;
  std::memset(open.path, 'x', sizeof open.path);  // runs past its field
  const struct {
    ULONG_PTR code;
    const void* data;
    DWORD size;
    bool ok;
  } cases[] = {
      {8, nullptr, 0, true},        {9, nullptr, 0, true},         {10, nullptr, 0, true},
      {11, nullptr, 0, true},       {13, nullptr, 0, true},        {12, nullptr, 0, false},
      {6, &good, 521, true},        {14, &good, 521, true},        {7, &good, 521, true},
      {15, &good, 521, true},       {6, &good, 520, false},        {6, nullptr, 521, false},
      {14, &open, 521, false},      {1, &good, 521, false},        {101, &good, 521, false},
  };
  for (const auto& c : cases) {
    COPYDATASTRUCT cds{c.code, c.size, const_cast<void*>(c.data)};
    EditorRequest request;
    EXPECT_EQ(formulapad::ParseEditorRequest(&cds, &request) != FALSE, c.ok) << c.code << " " << c.size;
    if (c.ok && c.data != nullptr) {
      EXPECT_STREQ(request.name, "MACD");
      EXPECT_EQ(request.parameter, 1);
    }
  }
  EXPECT_EQ(formulapad::KindOfNewRequest(8), KIND_INDICATOR);
  EXPECT_EQ(formulapad::KindOfNewRequest(9), KIND_SHOWME);
  EXPECT_EQ(formulapad::KindOfNewRequest(10), KIND_PAINTBAR);
  EXPECT_EQ(formulapad::KindOfNewRequest(11), KIND_SIGNAL);
  EXPECT_EQ(formulapad::KindOfNewRequest(13), KIND_FUNCTION);
}

class FormulaEditorWindow : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(editor_.CreateEditor(SW_SHOW));
  }
  void TearDown() override {
    editor_.DestroyWindow();
    ProgramFolderTest::TearDown();
  }
  // As the system's programs send it.
  LRESULT Send(ULONG_PTR code, const _EDITOR_DATA* record) {
    COPYDATASTRUCT cds{code, record ? DWORD(sizeof *record) : 0, const_cast<_EDITOR_DATA*>(record)};
    return ::SendMessage(CFormulaManager::FindFormulaEditor(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }
  void Type(const char* text) { editor_.TextEdit().SetWindowText(text); }

  CFormulaEditorWnd editor_;
};

TEST_F(FormulaEditorWindow, TheChartsFolderItemsOpenTheEditorOnAnEmptyFormulaOfTheirKind) {
  ASSERT_EQ(CFormulaManager::FindFormulaEditor(), editor_.GetSafeHwnd());
  const struct {
    ULONG_PTR code;
    int kind;
  } cases[] = {{8, KIND_INDICATOR}, {9, KIND_SHOWME}, {10, KIND_PAINTBAR}, {11, KIND_SIGNAL}, {13, KIND_FUNCTION}};
  g_answer = IDNO;  // the changes are dropped
  for (const auto& c : cases) {
    g_boxes.clear();
    Type("Plot1(Close);");
    // An unsaved formula is offered for saving first.
    EXPECT_EQ(CFormulaManager::SendEditorSetData(static_cast<int>(c.code), nullptr), 1) << c.code;
    EXPECT_EQ(g_boxes.size(), 1u) << c.code;
    EXPECT_EQ(editor_.Document().EditorKind(), c.kind) << c.code;
    EXPECT_FALSE(editor_.Document().HasPath());
    CString text;
    editor_.TextEdit().GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty()) << c.code;
  }
  // Cancelled: the formula stays with its text.
  g_answer = IDCANCEL;
  Type("Plot1(Open);");
  EXPECT_EQ(CFormulaManager::SendEditorSetData(11, nullptr), 0);
  EXPECT_EQ(editor_.Document().EditorKind(), KIND_FUNCTION);
  EXPECT_STREQ(editor_.Document().Text(), "Plot1(Open);");
}

TEST_F(FormulaEditorWindow, OpenFileUserIdAndInUseRequests) {
  // A formula saved elsewhere opens by its path.
  {
    formulapad::FormulaDocument doc;
    ASSERT_TRUE(doc.New(KIND_SIGNAL));
    doc.SetName("Breakout");
    doc.SetText("If Close > Highest(High, 20)[1] Then Buy();");
    std::vector<formulapad::CompileMessage> messages;
    ASSERT_EQ(doc.Save(messages), formulapad::FormulaDocument::kSavedCompiled);
  }
  const std::string path = FormulaFile(KIND_SIGNAL, "Breakout").string();
  _EDITOR_DATA open = Record(KIND_NONE, 0, "", path.c_str());
  EXPECT_EQ(Send(6, &open), 1);
  EXPECT_EQ(editor_.Document().EditorKind(), KIND_SIGNAL);
  CString text;
  editor_.TextEdit().GetWindowText(text);
  EXPECT_STREQ(text, "If Close > Highest(High, 20)[1] Then Buy();");

  _EDITOR_DATA missing = Record(KIND_NONE, 0, "", (folder_ / "none.qsg").string().c_str());
  EXPECT_EQ(Send(6, &missing), 0);
  EXPECT_EQ(g_boxes.size(), 1u);
  EXPECT_STREQ(editor_.Document().Name(), "Breakout");  // still the open one

  _EDITOR_DATA user = Record(0, 0, "", "demo01");
  EXPECT_EQ(Send(7, &user), 1);
  EXPECT_STREQ(editor_.UserId(), "demo01");

  _EDITOR_DATA inUse = Record(KIND_SIGNAL, 1, "Breakout", path.c_str());
  EXPECT_EQ(Send(14, &inUse), 1);
  EXPECT_TRUE(editor_.IsInUse(path.c_str()));
  CString title;
  editor_.GetWindowText(title);
  EXPECT_NE(std::string(title).find("图表上使用中"), std::string::npos) << title.GetString();
  inUse.parameter = 0;
  EXPECT_EQ(Send(14, &inUse), 1);
  EXPECT_FALSE(editor_.IsInUse(path.c_str()));

  // Codes and records it does not know are not answered.
  EXPECT_EQ(Send(12, nullptr), 0);
  EXPECT_EQ(Send(6, nullptr), 0);
}

TEST_F(FormulaEditorWindow, TypedCompiledWithAnErrorMendedAndSaved) {
  OpenChart();
  ASSERT_EQ(CFormulaManager::SendEditorSetData(8, nullptr), 1);
  Type("Input: Length(10);\r\nValue1 = MA(Close, Length);\r\nPlot1(Value1, \"Avg\"\r\n");
  EXPECT_FALSE(editor_.CompileFormula());
  ASSERT_FALSE(editor_.Messages().empty());
  Shot(editor_, "compile_error.png");

  // Saving with the error: the list shows the messages, the cursor stands at the first
  // error, a box says nothing compiled was saved and no chart hears of it.
  g_boxes.clear();
  ASSERT_TRUE(editor_.SaveFormulaAs("TypedAvg"));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].text.find("未保存编译结果"), std::string::npos) << g_boxes[0].text;
  EXPECT_TRUE(g_notices.empty());
  CListCtrl& list = editor_.MessageList();
  ASSERT_EQ(list.GetItemCount(), static_cast<int>(editor_.Messages().size()));
  const formulapad::CompileMessage& first = editor_.Messages()[0];
  EXPECT_STREQ(list.GetItemText(0, 0), "错误");
  EXPECT_EQ(std::atoi(list.GetItemText(0, 1)), first.line);
  EXPECT_EQ(std::atoi(list.GetItemText(0, 2)), first.column);
  EXPECT_STREQ(list.GetItemText(0, 3), first.text);
  int start = 0, end = 0;
  editor_.TextEdit().GetSel(start, end);
  EXPECT_EQ(editor_.TextEdit().LineFromChar(start) + 1, first.line);
  EXPECT_EQ(start - editor_.TextEdit().LineIndex(first.line - 1) + 1, first.column);
  Shot(editor_, "saved_with_error.png");

  // Mended: compiled, saved under its name, the charts told.
  Type("Input: Length(10);\r\nValue1 = MA(Close, Length);\r\nPlot1(Value1, \"Avg\");\r\n");
  EXPECT_TRUE(editor_.CompileFormula());
  g_boxes.clear();
  ASSERT_TRUE(editor_.SaveFormula());
  EXPECT_TRUE(g_boxes.empty());
  ASSERT_FALSE(g_notices.empty());
  EXPECT_EQ(g_notices.back().code, static_cast<ULONG_PTR>(FORMULA_NOTICE_CHANGED));
  _FORMULA_BASICINFO* stored = Load(FormulaFile(KIND_INDICATOR, "TypedAvg"), KIND_INDICATOR);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(CFormulaManager::GetFormulaHeader(stored)->verified, 1);
  CFormulaManager::DeleteFormulaPointer(stored, TRUE);
  Shot(editor_, "saved.png");
}

}  // namespace
}  // namespace formulapad_test
