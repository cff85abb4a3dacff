// User-screen grids in the connected terminal: the trade list of TR 1120 from the data server,
// paged with the continuation button the reply lights, and a grid of live futures quotes keyed
// by code whose visible codes are registered again after a scroll and follow the exchange.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dock.h"
#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"
#include "formwindow/hostwindow.h"
#include "platform/testing/capture.h"
#include "screentest.h"
#include "support/connected_frame.h"
#include "support/standins.h"

namespace {

using termtest::PumpUntil;

const char* const kFutures[] = {"cu2612", "cu2701", "cu2702", "cu2703", "cu2704", "cu2705", "cu2706", "cu2707",
                                "cu2708", "cu2709", "cu2710", "cu2711", "al2612", "al2701", "al2702", "al2703",
                                "al2704", "al2705", "al2706", "al2707", "al2708", "al2709", "al2710", "al2711",
                                "zn2612", "zn2701", "zn2702", "zn2703", "zn2704", "zn2705"};

class GridFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  CSize HostSize() const override { return CSize(720, 420); }
  void SetUp() override {
    ::CoInitialize(nullptr);
    program_ = std::filesystem::current_path();
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    std::filesystem::create_directories(folder_->File("TRTable"));
    for (const char* name : {"T0001.tbl", "T0003.tbl", "A50000.tbl", "DataControl.dct"})
      std::filesystem::copy_file(program_ / "TRTable" / name, folder_->File(std::string("TRTable/") + name),
                                 std::filesystem::copy_options::overwrite_existing);
    CEgMainDataMananger::Instance().Clear();
    WriteForm();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 700, 400), &host_, 1));
    host = new CScriptBaseWnd;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 700, 400), &owner_, 1,
                             CString("0215"), CString("grids")));
    ASSERT_NE(Manager(), nullptr);
  }
  void DestroyScreen() override {
    delete host;
    host = nullptr;
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
  }

  static formparts::CBaseGrid* AddGrid(screentest::CFormWriter& form, const char* lpszName, CRect rect, int nID,
                                       const std::vector<const char*>& titles) {
    auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", lpszName, rect, nID);
    grid->SetDrawObject(FALSE);
    grid->SetTHCount(1);
    grid->SetCol(static_cast<LONG>(titles.size()));
    grid->SetRow(1);
    const LONG width = rect.Width() / static_cast<LONG>(titles.size());
    for (size_t c = 0; c < titles.size(); ++c) {
      grid->GetColumnInfo(static_cast<int>(c))->SetPos(rect.left + width * static_cast<LONG>(c),
                                                       rect.left + width * static_cast<LONG>(c + 1));
      grid->GetCell(static_cast<LONG>(c), -1)->SetTitle(titles[c]);
    }
    return grid;
  }
  static void Bind(formparts::CBaseGridCell* cell, LONG nDID, LONG nIndex) {
    cell->SetRCVDID(nDID);
    cell->SetRCVDataIndex(nIndex);
  }
  // "Trades": TR 3's trade rows; "More": its continuation button; "Key": the next-page key
  // taken from a reply and sent with the next request; "Quotes": futures quotes by code.
  void WriteForm() {
    screentest::CFormWriter form(CSize(700, 400));
    formparts::CBaseGrid* trades = AddGrid(form, "Trades", CRect(10, 10, 340, 360), 5, {"time", "price", "volume"});
    trades->SetTRID(3);
    trades->SetRCVDID(1060);
    trades->SetRCVDataIndex(2);
    trades->SetEventKey("1");
    Bind(trades->GetCell(0, 0), 1025, 5);
    Bind(trades->GetCell(1, 0), 1010, 6);
    Bind(trades->GetCell(2, 0), 1051, 11);
    auto* more = form.AddAs<formparts::CBaseButton>("Button", "More", CRect(10, 366, 110, 390), 6);
    more->SetTitle("More");
    more->SetBtnClickStyle(2);
    more->SetBtnClickSub("Y");
    more->SetTRID(3);
    more->SetREQDID(1062);
    more->SetREQDataIndex(4);
    more->SetRCVDID(1062);
    more->SetRCVDataIndex(4);
    formparts::CBaseObject* key = form.Add("Static", "Key", CRect(120, 366, 220, 390), 7);
    key->SetTRID(3);
    key->SetREQDID(1061);
    key->SetREQDataIndex(3);
    key->SetRCVDID(1061);
    key->SetRCVDataIndex(3);
    formparts::CBaseGrid* quotes = AddGrid(form, "Quotes", CRect(350, 10, 690, 200), 8, {"code", "last", "volume"});
    quotes->SetTRID(1);
    quotes->SetRCVDID(1060);  // bound, to no field of the quotes
    quotes->SetRCVDataIndex(-1);
    quotes->SetUpdateType(1);
    quotes->SetUpdateCol(1002);
    quotes->SetUpdateCodeMode(1);
    quotes->SetUseClrAuto(TRUE);
    quotes->SetAutoUpdateColor(RGB(255, 236, 150));
    quotes->SetVirtualFill(FALSE);
    formparts::CBaseGridCell* code = quotes->GetCell(0, 0);
    Bind(code, 1002, -1);
    code->SetDSPKind(formparts::kDisplayCode);
    Bind(quotes->GetCell(1, 0), 1010, -1);
    Bind(quotes->GetCell(2, 0), 1013, -1);
    form.GetTRList().Add(formrunner::kRealtimeQuoteTR);
    form.SetScript(
        "function Screen::OnNotifyReqData(tr, g, i) {\n"
        "  if (i == 0) return 'SHFE     cu2701';\n"
        "  if (tr == 3 && i == 1) return '0003';\n"
        "  return tr == 3 && i == 3 ? 'N' : '';\n"
        "}\n"
        "function Trades::OnRcvLoopData(tr, row, index) { if (index == 0) Screen.String += 'page ' + row + ';'; return 0; }\n",
        screentest::AllEvents());
    std::filesystem::create_directories(folder_->File("map/Builder"));
    form.Write(folder_->File("map/Builder"), "grids");
  }
  CScreenManager* Manager() const {
    return host != nullptr && host->GetWrappingScreen() != nullptr ? host->GetWrappingScreen()->GetScreenManager()
                                                                   : nullptr;
  }
  template <class T>
  T* Control(const char* lpszName) {
    for (CIFControl* control : Manager()->GetControls())
      if (control->GetBaseObject()->GetName() == lpszName) return dynamic_cast<T*>(control);
    return nullptr;
  }
  CScreen& Screen() { return Manager()->GetScreen(); }
  std::string Shot(const std::string& name) {
    const char* dir = std::getenv("FORMRUNNER_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr ? dir : FORMRUNNER_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    PumpUntil([] { return false; }, 150);
    CRect rc;
    host->GetWindowRect(&rc);
    const std::string path = folder + "/" + name;
    return platform::test::CaptureScreenToPng(path, &rc) ? path : std::string();
  }

  std::filesystem::path program_;
  CScreenBase owner_;
  CScriptBaseWnd* host = nullptr;
};

TEST_F(GridFrameTest, TheTradeListPagesOnWithTheContinuationButtonTheReplyLights) {
  auto* trades = Control<CQVGrid>("Trades");
  auto* more = Control<CQVButton>("More");
  ASSERT_NE(trades, nullptr);
  ASSERT_NE(more, nullptr);
  // Trades enough for more than two pages of three.
  for (int i = 0; i < 12; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    PumpUntil([] { return false; }, 40);
  }
  Screen().SetString("");
  Screen().RunScriptText(u"RequestData(3, 0);");
  ASSERT_TRUE(PumpUntil([&] { return trades->GetNumberRows() > 0; })) << "the first page";
  EXPECT_EQ(trades->GetNumberRows(), 3);
  EXPECT_STRNE(trades->QuickGetText(1, 0), "") << "a price";
  ASSERT_TRUE(more->IsWindowEnabled()) << "the reply's 'Y' lights the button";

  more->GetButtonWnd()->SendMessage(BM_CLICK);
  ASSERT_TRUE(PumpUntil([&] { return trades->GetNumberRows() > 3; })) << "the next page";
  EXPECT_EQ(trades->GetNumberRows(), 6);
  EXPECT_EQ(trades->GetIFData()->GetRowOffset(), 3);
  EXPECT_STREQ(Screen().GetString(), "page 0;page 3;") << "the first record of each page";
  EXPECT_STRNE(trades->QuickGetText(0, 5), "");
  EXPECT_STRNE(trades->QuickGetText(0, 0), "") << "the first page stays";
  EXPECT_FALSE(Shot("grid-trade-list-pages.png").empty());
}

TEST_F(GridFrameTest, LiveQuotesFollowTheExchangeByCodeAndTheVisibleCodesAreRegisteredAfterAScroll) {
  auto* quotes = Control<CQVGrid>("Quotes");
  ASSERT_NE(quotes, nullptr);
  std::u16string script = u"Quotes.SetInitCount(30);\n";
  for (size_t i = 0; i < sizeof kFutures / sizeof kFutures[0]; ++i) {
    const std::string code = kFutures[i];
    const std::u16string c(code.begin(), code.end());
    const std::u16string row = std::u16string(1, u'0' + static_cast<char16_t>(i / 10)) +
                               std::u16string(1, u'0' + static_cast<char16_t>(i % 10));
    script += u"Quotes.SetText(0, " + row + u", '" + c + u"', 0, 0);"
              u" Quotes.SetCodeParam(0, " + row + u", Screen.NewCodeParam('" + c + u"', 6, 1));\n";
  }
  Screen().RunScriptText(script.c_str());
  ASSERT_EQ(quotes->GetCodeCount(), 30u) << "the host knows every future";
  quotes->RedrawAll();
  PumpUntil([] { return false; }, 200);
  const LONG shown = quotes->GetBottomRow() - quotes->GetTopRow() + 1;
  ASSERT_GT(shown, 3);
  ASSERT_LT(shown, 20);

  // A scroll to the last rows: half a second later the rows in view are registered.
  quotes->SetTopRow(30 - shown);
  ASSERT_TRUE(PumpUntil([&] { return quotes->GetRegisteredCodes().size() == static_cast<size_t>(shown); }, 3000));
  const LONG last = quotes->GetNumberRows() - 1;
  auto priced = [&](LONG row) { return std::string(quotes->QuickGetText(1, row)) != ""; };
  bool followed = false;
  for (int i = 0; i < 40 && !followed; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    followed = PumpUntil([&] { return priced(last); }, 250);
  }
  ASSERT_TRUE(followed) << "the exchange's quotes of " << kFutures[last] << " reach its row";
  EXPECT_FALSE(priced(0)) << "a row out of view was never registered";

  // A record is lit when its quote arrives and back to its colour a second later.
  CUGCell cell;
  bool lit = false;
  for (int i = 0; i < 40 && !lit; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    lit = PumpUntil([&] { return !quotes->GetHighlightedRows().empty(); }, 250);
  }
  ASSERT_TRUE(lit);
  EXPECT_FALSE(Shot("grid-live-quotes-lit.png").empty());
  exchange_.Command("market manual");
  ASSERT_TRUE(PumpUntil([&] { return quotes->GetHighlightedRows().empty(); }, 3000)) << "restored after a second";
  quotes->GetCell(0, last, &cell);
  EXPECT_EQ(cell.GetBackColor(), 0xFFFFFFu);
}

TEST_F(GridFrameTest, ColumnWidthsTheUserSetAreKeptInTheProgramFolderForTheScreensNextOpening) {
  screentest::CFormWriter form(CSize(700, 400));
  AddGrid(form, "Orders", CRect(10, 10, 340, 360), 5, {"time", "price", "volume"})->SetUseColSize(1);
  form.Write(folder_->File("map/Builder"), "layouts");
  auto open = [this]() -> std::pair<CScriptBaseWnd*, CQVGrid*> {
    auto* wnd = new CScriptBaseWnd;
    EXPECT_TRUE(wnd->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 700, 400), &owner_, 2,
                            CString("0215"), CString("layouts")));
    CScreenManager* manager = wnd->GetWrappingScreen() != nullptr ? wnd->GetWrappingScreen()->GetScreenManager() : nullptr;
    for (CIFControl* control : manager != nullptr ? manager->GetControls() : std::vector<CIFControl*>())
      if (auto* grid = dynamic_cast<CQVGrid*>(control)) return {wnd, grid};
    return {wnd, nullptr};
  };
  auto [first, orders] = open();
  ASSERT_NE(orders, nullptr);
  int width = 150;
  orders->SetColWidth(1, width);  // as the user's drag leaves it
  orders->OnColSized(1, &width);
  delete first;
  ASSERT_TRUE(folder_->Exists("gridCell.xml")) << "written into the program folder when the screen closes";
  EXPECT_NE(folder_->Read("gridCell.xml").find("<Grid Name=\"layouts_Orders\"><CellInfo Index=\"0\" Size=\"110\"/>"
                                              "<CellInfo Index=\"1\" Size=\"150\"/>"),
            std::string::npos)
      << folder_->Read("gridCell.xml");
  auto [second, again] = open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetColWidth(1), 150) << "read back at the next opening";
  EXPECT_EQ(again->GetColWidth(0), 110);
  delete second;
}

}  // namespace
