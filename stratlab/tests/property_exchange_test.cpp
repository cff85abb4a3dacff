// The formula property exchange: the exchange file's variants byte for byte, a formula's
// properties edited from a selection and from the host's last edit, and failures left as text.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "chart_fixture.h"
#include "platform/detail/paths.h"
#include "formulacore/backtest.h"
#include "formulaui/dialogs.h"
#include "formulaui/manager.h"
#include "stratengine/formulachoice.h"
#include "stratlab/shell/propertyexchange.h"

namespace charttests {
namespace {

namespace ex = stratlab::exchange;

// The four bytes of the number as they lie in memory, so the expected files follow the byte order
// of the machine.
std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A string is its length and then its characters, without a closing zero: Str("30") takes 4 + 2 =
// 6 bytes.
std::string Str(const std::string& s) { return Int(static_cast<int32_t>(s.size())) + s; }

// An exchange whose dialogs answer as the test says.
class DrivenExchange : public CFormulaPropertyExchange {
 public:
  INT_PTR selectAnswer = IDOK;
  _SELECTFORMULA choice;
  INT_PTR sheetAnswer = IDOK;
  std::vector<std::pair<std::string, std::string>> sheetStart;  // the inputs the sheet opened with
  bool fileWhileSheet = true;
  CString firstValue = "30";
  // The trade settings step: what it was handed, and what it answers.
  INT_PTR tradeAnswer = IDOK;
  bool hadPrevious = false;
  TRADE_INFO previous{};
  FormulaSignalPyramiding pyramiding{};
  int32_t contracts = 9;
  bool realDialog = false;  // the engine's trade settings dialog itself

 protected:
  // The choice is handed over even when the answer is a cancel, so a cancelled run has to go by
  // the answer and not by an empty choice.
  INT_PTR RunSelection(COpenSystemMainDlg&, _SELECTFORMULA& chosen) override {
    chosen = choice;
    return selectAnswer;
  }
  INT_PTR RunPropertySheet(CFormulaPropertySheet& sheet) override {
    // Notes whether the exchange file exists at the moment the sheet would open, which shows if
    // Run deleted it before the editing or after.
    fileWhileSheet = ::GetFileAttributesA(GetFilePath()) != INVALID_FILE_ATTRIBUTES;
    // The cast holds for indicators. Strategies keep their inputs in a SIGNAL and come through
    // RunTradeSettings instead.
    CPtrArray* inputs = static_cast<INDICATOR*>(sheet.GetFormulaInfo()->data)->inputs;
    sheetStart.clear();
    for (INT_PTR i = 0; inputs && i < inputs->GetSize(); ++i) {
      auto* input = static_cast<FormulaInput*>(inputs->GetAt(i));
      sheetStart.emplace_back(static_cast<LPCSTR>(input->name), static_cast<LPCSTR>(input->value));
    }
    // The edit comes after the starting values were noted, and it is made even if the answer is a
    // cancel, so a cancelled sheet really has a change to throw away.
    if (inputs && inputs->GetSize() > 0) static_cast<FormulaInput*>(inputs->GetAt(0))->value = firstValue;
    return sheetAnswer;
  }
  INT_PTR RunTradeSettings(const FORMULA_PROPERTY_REQUEST& request, _FORMULA_BASICINFO& strategy, CExecuteLang& compiler,
                           const TRADE_INFO* pPrevious, TRADE_INFO& result) override {
    if (realDialog) return CFormulaPropertyExchange::RunTradeSettings(request, strategy, compiler, pPrevious, result);
    hadPrevious = pPrevious != nullptr;
    // Copied, not kept as a pointer, because the test looks at it after Run has returned.
    if (pPrevious) previous = *pPrevious;
    if (const FormulaSignalPyramiding* p = CFormulaManager::GetSignalPyramiding(&strategy)) pyramiding = *p;
    CPtrArray* inputs = static_cast<SIGNAL*>(strategy.data)->inputs;
    if (inputs && inputs->GetSize() > 0) static_cast<FormulaInput*>(inputs->GetAt(0))->value = firstValue;
    // One field of the result is changed. Whatever else the test finds in the stored block was put
    // there by the exchange.
    result.FixedContracts = contracts;
    return tradeAnswer;
  }
};

// Each test works in its own temporary folder, which holds both the formula files and the exchange
// file. The execute directory is static state of CFormulaManager, so it is saved here and put back
// in TearDown for the tests that follow.
class PropertyExchangeTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/exchange-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    CFormulaManager::SetExecuteDirectory(folder);
    exchange_.SetFilePath((folder_ + "/PropertMan.dat").c_str());
    WriteIndicator("Average", {{"Length", "20"}, {"Shift", "0"}});
  }
  void TearDown() override {
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    ChartTest::TearDown();
  }

  CString IndicatorPath(const char* name, int nKind = KIND_INDICATOR) const {
    return CString(folder_.c_str()) + CFormulaManager::GetFormulaPath(nKind) + name +
           CFormulaManager::GetFormulaDotExtension(nKind);
  }
  // Saves a formula file with the given inputs. They are put into the list by hand, not taken from
  // the text, so for a strategy, whose text is compiled later, the caller keeps the two in step.
  void WriteIndicator(const char* name, std::initializer_list<std::pair<const char*, const char*>> inputs,
                      int nKind = KIND_INDICATOR, const char* lpszText = "Plot1(Average(Close, Length));") {
    std::string sub = static_cast<LPCSTR>(CFormulaManager::GetFormulaPath(nKind));
    for (char& c : sub)
      if (c == '\\') c = '/';
    std::filesystem::create_directories(folder_ + sub);
    _FORMULA_BASICINFO f;
    f.kind = nKind;
    f.name = name;
    f.path = IndicatorPath(name, nKind);
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    ASSERT_NE(f.data, nullptr);
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    CString text = lpszText;
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    // A reference to the pointer inside the formula, so that an array created on the next line is
    // stored in the formula and gets saved with it.
    CPtrArray*& list = nKind == KIND_SIGNAL ? static_cast<SIGNAL*>(f.data)->inputs : static_cast<INDICATOR*>(f.data)->inputs;
    if (list == nullptr) list = new CPtrArray;
    // The array does not own its entries, so inputs that came with the new formula are deleted
    // before the list is emptied.
    for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<FormulaInput*>(list->GetAt(i));
    list->RemoveAll();
    for (auto [n, v] : inputs) list->Add(new FormulaInput{n, v});
    ASSERT_EQ(manager.SaveFormula(&f), 0);
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
  }
  // Reads in binary because the file holds zero bytes. A missing file gives an empty string, so
  // tests that care about the difference ask FileExists.
  std::string File() const {
    std::ifstream in(folder_ + "/PropertMan.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool FileExists() const { return ::GetFileAttributesA(exchange_.GetFilePath()) != INVALID_FILE_ATTRIBUTES; }
  // The stream is a temporary and closes at the end of the statement, so the bytes are on file
  // before Run opens it.
  void Spill(const std::string& bytes) { std::ofstream(folder_ + "/PropertMan.dat", std::ios::binary) << bytes; }

  std::string folder_, savedFolder_;
  DrivenExchange exchange_;
};

TEST_F(PropertyExchangeTest, AFormulaEditedFromTheSelectionOrTheLastEditLandsInTheFileByteForByte) {
  FORMULA_PROPERTY_REQUEST request;
  request.code = "cu2701   ";
  exchange_.choice.name = "Average";
  exchange_.choice.path = IndicatorPath("Average");
  ASSERT_EQ(exchange_.Run(&request), 1);
  // The indicator variant: a zero, the name, the number of inputs, then name and value of each, 49
  // bytes here. The second input was not edited and is stored with its old value.
  const std::string edited = Int(0) + Str("Average") + Int(2) + Str("Length") + Str("30") + Str("Shift") + Str("0");
  EXPECT_EQ(File(), edited);
  EXPECT_EQ(exchange_.sheetStart, (std::vector<std::pair<std::string, std::string>>{{"Length", "20"}, {"Shift", "0"}}));

  // With the edit flag the host's file is read, deleted, and its values start the sheet;
  // pairs beyond the formula's inputs are ignored.
  Spill(Int(0) + Str("Average") + Int(3) + Str("Period") + Str("55") + Str("Shift") + Str("2") + Str("Extra") +
        Str("9"));
  request.editFlag = 1;
  request.name = "Average";
  exchange_.firstValue = "56";
  ASSERT_EQ(exchange_.Run(&request), 1);
  EXPECT_FALSE(exchange_.fileWhileSheet) << "the file is gone once read";
  // Pairs are matched by position, not by name. The saved formula calls its first input Length,
  // but the sheet opens with Period from the file. The third pair has no input to go to and is
  // dropped.
  EXPECT_EQ(exchange_.sheetStart, (std::vector<std::pair<std::string, std::string>>{{"Period", "55"}, {"Shift", "2"}}));
  EXPECT_EQ(File(), Int(0) + Str("Average") + Int(2) + Str("Period") + Str("56") + Str("Shift") + Str("2"));

  // A cancelled sheet or selection leaves no result.
  exchange_.sheetAnswer = IDCANCEL;
  // The edit flag is still set, so the result of the run before serves as the host's file: it is
  // read and deleted, and the cancel writes nothing in its place.
  ASSERT_EQ(exchange_.Run(&request), 0);
  EXPECT_FALSE(FileExists());
  request.editFlag = 0;
  exchange_.selectAnswer = IDCANCEL;
  EXPECT_EQ(exchange_.Run(&request), 0);
  EXPECT_EQ(exchange_.Run(nullptr), 0);
}

TEST_F(PropertyExchangeTest, FailuresLeaveTheirMessageAsText) {
  FORMULA_PROPERTY_REQUEST request;
  CString notFound;
  CTivException::FormatString(notFound, 42102, "Gone");

  // A selected file that is not there.
  exchange_.choice.name = "Gone";
  exchange_.choice.path = IndicatorPath("Gone");
  EXPECT_EQ(exchange_.Run(&request), 0);
  // The return value is 0, yet a file is left: the bare message, without the length that strings
  // of the exchange format carry.
  EXPECT_EQ(File(), static_cast<LPCSTR>(notFound));

  // A damaged exchange file: a pair count, and a string length, beyond the bytes left.
  request.editFlag = 1;
  request.name = "Average";
  CString damaged;
  CTivException::FormatString(damaged, 40305, exchange_.GetFilePath());
  // The first announces a million pairs and has none, the second a string of 1073741824 bytes with
  // two present, and the third ends after the leading zero.
  for (const std::string& bytes : {Int(0) + Str("Average") + Int(1000000), Int(0) + Int(1 << 30) + "Av", Int(0)}) {
    Spill(bytes);
    // The sheet hook fills this list, so it has to be emptied in each round for the check below to
    // show that no sheet opened.
    exchange_.sheetStart.clear();
    EXPECT_EQ(exchange_.Run(&request), 0);
    EXPECT_EQ(File(), static_cast<LPCSTR>(damaged));
    EXPECT_TRUE(exchange_.sheetStart.empty()) << "no sheet for a refused file";
  }

  // A formula file the loader cannot read.
  const std::filesystem::path broken = platform::ResolvePath(IndicatorPath("Broken"));
  std::filesystem::create_directories(broken.parent_path());
  std::ofstream(broken, std::ios::binary) << "not a formula";
  request.name = "Broken";
  // The exchange file still holds the last message, which is no valid archive either. The expected
  // text is the loader's, so a formula that does not load is reported ahead of an unreadable
  // exchange file.
  EXPECT_EQ(exchange_.Run(&request), 0);
  CString incompatible;
  CTivException::FormatString(incompatible, 42101, "Broken");
  EXPECT_EQ(File(), static_cast<LPCSTR>(incompatible));
  EXPECT_EQ(File().find('\0'), std::string::npos) << "a text, not an archive";
}

TEST_F(PropertyExchangeTest, AStrategyStartsFromTheHostsLastTradeBlockAndStoresTheEditedOne) {
  WriteIndicator("Cross", {{"Fast", "5"}, {"Slow", "20"}}, KIND_SIGNAL, "Inputs: Fast(5), Slow(20);\r\nBuy();");
  std::string last(224, '\0');
  // Plants four numbers in a block of zeros. Those at 20, 24 and 28 must come back as pyramiding
  // 1, open entries 3 and open contracts 5; the 77 lies in a field of its own, to show that more
  // than these three is carried over.
  for (auto [at, value] : {std::pair{20, 1}, std::pair{24, 3}, std::pair{28, 5},
                             std::pair{static_cast<int>(offsetof(TRADE_INFO, ContractUnit)), 77}})
    std::memcpy(last.data() + at, &value, 4);
  // A strategy file starts with the name, without the leading zero of the indicator variant. A
  // number follows the inputs, and the trade block of 224 bytes closes it.
  Spill(Str("Cross") + Int(2) + Str("Fast") + Str("5") + Str("Slow") + Str("20") + Int(0) + last);
  FORMULA_PROPERTY_REQUEST request;
  request.kind = 1;
  request.editFlag = 1;
  // The trailing blanks have to be cut off: the file is found as Cross, and the result stores five
  // characters.
  request.name = "Cross  ";
  exchange_.firstValue = "7";
  ASSERT_EQ(exchange_.Run(&request), 1);
  ASSERT_TRUE(exchange_.hadPrevious);
  EXPECT_EQ(int32_t{exchange_.previous.ContractUnit}, 77) << "the whole block is the previous setup";
  EXPECT_EQ(exchange_.pyramiding.pyramiding, 1);
  EXPECT_EQ(exchange_.pyramiding.openEntries, 3);
  EXPECT_EQ(exchange_.pyramiding.openContracts, 5);
  // The expected block is the host's own with four bytes replaced, so any other field that the
  // exchange reset or lost would fail the comparison.
  std::string block = last;
  const int32_t contracts = 9;
  std::memcpy(block.data() + offsetof(TRADE_INFO, FixedContracts), &contracts, 4);
  EXPECT_EQ(File(), Str("Cross") + Int(2) + Str("Fast") + Str("7") + Str("Slow") + Str("20") + Int(0) + block);

  // From the selection there is no previous block; a strategy that does not compile gives 0.
  request.editFlag = 0;
  exchange_.choice.name = "Cross";
  exchange_.choice.path = IndicatorPath("Cross", KIND_SIGNAL);
  ASSERT_EQ(exchange_.Run(&request), 1);
  EXPECT_FALSE(exchange_.hadPrevious);
  WriteIndicator("Broken", {}, KIND_SIGNAL, "Buy(;");
  exchange_.choice.path = IndicatorPath("Broken", KIND_SIGNAL);
  // A run from the selection would set this to false in the trade settings hook, as just seen.
  // Starting from true, it shows that the hook was not reached.
  exchange_.hadPrevious = true;
  EXPECT_EQ(exchange_.Run(&request), 0);
  EXPECT_TRUE(exchange_.hadPrevious) << "no trade settings for a failed compile";
  // Nine bytes are the length and the five letters of Cross. They come from the successful run
  // before: a failed compile leaves the file alone, while a failed load writes its message there.
  EXPECT_EQ(File().substr(0, 9), Str("Cross")) << "it loaded, so nothing was written over the last result";
}

// Presses a button of the modal dialog that opens next.
class ButtonPresser : public CWnd {
 public:
  UINT button = IDOK;
  int pressed = 0;
  // A popup without the visible style. It exists to receive the posted message while a modal
  // dialog runs its own loop.
  ButtonPresser() { CreateEx(0, AfxRegisterWndClass(0), "presser", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr); }
  ~ButtonPresser() override { DestroyWindow(); }
  // Posted, not sent: Run blocks in the dialog, so the message has to wait in the queue until the
  // dialog's loop takes it out. Call it before Run.
  void Arm() { PostMessage(kLook); }

 protected:
  static constexpr UINT kLook = WM_APP + 57;
  static BOOL CALLBACK Modal(HWND hwnd, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // FromHandlePermanent gives null for windows without a lasting CWnd object, and the flag is
    // set while a modal loop runs. TRUE goes on to the next window; FALSE ends the search at the
    // first match.
    if (wnd == nullptr || !(wnd->m_nFlags & WF_MODALLOOP)) return TRUE;
    *reinterpret_cast<CWnd**>(lParam) = wnd;
    return FALSE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kLook) return CWnd::WindowProc(message, wParam, lParam);
    CWnd* modal = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Modal, reinterpret_cast<LPARAM>(&modal));
    if (modal == nullptr) {
      // No dialog yet, so it posts itself again and looks at most 300 times, which keeps a dialog
      // that never opens from causing an endless stream of messages.
      if (++looks_ < 300) PostMessage(kLook);
      return 0;
    }
    ++pressed;
    modal->SendMessage(WM_COMMAND, button, 0);
    // If the button did not close the dialog, its loop is ended by force, so that the test fails
    // instead of hanging.
    if (::IsWindow(modal->GetSafeHwnd()) && (modal->m_nFlags & WF_MODALLOOP)) modal->EndModalLoop(IDABORT);
    return 0;
  }

 private:
  int looks_ = 0;
};

// The engine's own trade settings dialog opens for a compiled strategy; cancelled, it leaves
// no result.
TEST_F(PropertyExchangeTest, TheTradeSettingsDialogOpensForTheStrategy) {
  WriteIndicator("Cross", {{"Fast", "5"}, {"Slow", "20"}}, KIND_SIGNAL, "Inputs: Fast(5), Slow(20);\r\nBuy();");
  FORMULA_PROPERTY_REQUEST request;
  request.kind = 1;
  exchange_.choice.name = "Cross";
  exchange_.choice.path = IndicatorPath("Cross", KIND_SIGNAL);
  exchange_.realDialog = true;
  ButtonPresser presser;
  presser.button = IDCANCEL;
  presser.Arm();
  EXPECT_EQ(exchange_.Run(&request), 0);
  // A failed compile would also return 0, so this count is what proves that the dialog opened.
  EXPECT_EQ(presser.pressed, 1);
  EXPECT_FALSE(FileExists());
}

TEST(PropertyExchangeFormat, StrategyVariantRoundTripsAndRefusesShortFiles) {
  ex::StrategyVariant strategy;
  strategy.name = "Breakout";
  strategy.inputs = {{"Len", "20"}};
  strategy.origin = 1;
  // Each byte holds its own position, so a block that is shifted or cut shows up in the
  // comparison.
  for (int i = 0; i < 224; ++i) strategy.trade[i] = static_cast<unsigned char>(i);
  const std::string bytes = ex::EncodeStrategy(strategy);
  std::string trade(224, '\0');
  for (int i = 0; i < 224; ++i) trade[static_cast<size_t>(i)] = static_cast<char>(i);
  EXPECT_EQ(bytes, Str("Breakout") + Int(1) + Str("Len") + Str("20") + Int(1) + trade);

  ex::StrategyVariant back;
  ASSERT_TRUE(ex::DecodeStrategy(bytes, back));
  EXPECT_EQ(back.name, "Breakout");
  ASSERT_EQ(back.inputs.size(), 1u);
  EXPECT_EQ(back.inputs[0].value, "20");
  EXPECT_EQ(back.origin, 1);
  EXPECT_EQ(back.trade[223], 223);
  // The length has to fit exactly. These bytes are 12 + 4 + 7 + 6 + 4 + 224 = 257, and both 256
  // and 258 are refused.
  EXPECT_FALSE(ex::DecodeStrategy(bytes.substr(0, bytes.size() - 1), back)) << "a trade block cut short";
  EXPECT_FALSE(ex::DecodeStrategy(bytes + "x", back)) << "bytes left over";
  EXPECT_EQ(back.name, "Breakout") << "a refused file leaves the record";
}

}  // namespace
}  // namespace charttests
