// The watch-list splitter in both modes, the total favourites board with its rotation and
// the watch-list viewer, each in its screen over the recording main window.
#include <algorithm>
#include <set>

#include "basekit/convert.h"
#include "platform/testing/capture.h"
#include "resultgrid_fixture.h"
#include "symbolpick/itemselect.h"
#include "symbolpick/watchlist.h"
#include "tablekit/commongrids.h"

namespace resultgridtest {

const char* const kExchanges[] = {"SHFE", "DCE", "CZCE", "INE", "CFFEX"};

// A test's answers to the modal parts of the boards.
class TestViewerWnd : public CInterestViewerWnd {
 public:
  int managerRuns = 0;
  void RunGroupManager() override { ++managerRuns; }
};

class TestTotalWnd : public CTotalFavoritesLeftWnd {
 public:
  BOOL ok = FALSE;
  std::vector<CResultBaseGrid*> asked;
  BOOL RunItemDialog(CResultBaseGrid* grid) override {
    asked.push_back(grid);
    return ok;
  }
};

class BoardsTest : public ResultGridTest {
 protected:
  void SetUp() override {
    ResultGridTest::SetUp();
    // Five exchanges of four futures each.
    instruments::InstrumentSet set;
    for (const char* exchange : kExchanges) {
      set.exchanges.push_back({exchange, exchange});
      for (int i = 0; i < 4; ++i) {
        instruments::Instrument in;
        in.exchange = exchange;
        in.code = in.name = std::string(exchange) + std::to_string(2701 + i);
        in.product = in.productName = exchange;
        in.month = 2701 + i;
        in.multiplier = 5;
        in.tick = 10;
        in.openDate = 20260101;
        in.expireDate = in.startDelivDate = in.endDelivDate = 20271215;
        in.preSettle = 70000;
        in.upperLimit = 77000;
        in.lowerLimit = 63000;
        in.longMargin = in.shortMargin = 0.1;
        in.maxLimitVolume = 10;
        in.file = std::string(exchange) + ".csv";
        set.instruments.push_back(in);
      }
    }
    CCodeTableMan::ResetCodeTableOnMemory();
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    fs::create_directories(temp_ + "/Data");
    fs::create_directories(temp_ + "/map");
    CSplitSetDropDownBtn::SetSettingsFile((temp_ + "/Data/SplitterBasic.cfg").c_str());
    CScreenBase::SetRotateScreen(nullptr);
  }
  void TearDown() override {
    for (CWnd* w : windows_)
      if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
    for (CWnd* w : windows_) delete w;
    frame_->owner = nullptr;
    CSplitSetDropDownBtn::SetSettingsFile(".\\Data\\SplitterBasic.cfg");
    ResultGridTest::TearDown();
  }

  void AddGroup(const char* name, int symbols) {
    CPtrArray rows;
    for (int i = 0; i < symbols; ++i) {
      const std::string code = std::string("DCE") + std::to_string(2701 + i);
      rows.Add(new INTEREST_ITEM{0, 0, CCodeTableMan::GetCodeRecord(code.c_str(), 1)});
    }
    ASSERT_EQ(CInterestCodeMan::AddNewGroup(name, &rows, 1), 1) << name;
  }

  template <class T>
  T* Own(T* w) {
    windows_.push_back(w);
    return w;
  }

  // A board in a screen of its own that the main window names as every window's owner.
  template <class Board>
  Board* MakeBoard(Board* board, int width = 800, CScreenBase** screenOut = nullptr) {
    auto* screen = Own(new CScreenBase);
    EXPECT_TRUE(screen->Create(nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 500), frame_, 1));
    frame_->owner = screen;
    EXPECT_TRUE(board->Create(nullptr, "board", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, 500),
                              screen, 5));
    windows_.insert(windows_.begin(), board);  // destroyed before its screen
    if (screenOut) *screenOut = screen;
    return board;
  }

  static std::vector<std::string> Texts(CInterestSplitterBaseWnd* board) {
    std::vector<std::string> out;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) out.push_back(board->PaneText(r, c).GetString());
    return out;
  }
  // Three symbols in a pane's grid, as an answer would put them.
  static void Fill(CFavoriteBaseWnd* pane) {
    CString codes;
    for (int i = 0; i < 3; ++i) {
      std::string c = "DCE" + std::to_string(2701 + i);
      c.resize(31, ' ');
      codes += c.c_str();
    }
    pane->GetResultGrid()->SetCodeList(codes, TRUE, "");
  }
  static bool SheetTabs(CInterestSplitterBaseWnd* board, int r, int c) {
    return board->GetPane(r, c)->GetResultGrid()->m_GI->m_tabWidth > 0;
  }

  std::vector<CWnd*> windows_;
};

TEST_F(BoardsTest, OnePaneShowsSheetTabsAndShrinkingClearsPanesThatGrowingRefills) {
  for (const char* name : {"g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10"}) AddGroup(name, 2);
  auto* board = MakeBoard(new TestViewerWnd);
  board->ShowRowCol(1, 1);
  ASSERT_EQ(board->GetActivePane(), board->GetPane(0, 0));
  EXPECT_TRUE(SheetTabs(board, 0, 0));
  board->ShowRowCol(2, 2);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(SheetTabs(board, r, c)) << r << c;

  board->ShowRowCol(3, 3);
  std::vector<std::string> shown;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) shown.push_back(board->PaneText(r, c).GetString());
  std::vector<std::string> sorted = shown;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "no group shown twice";
  for (const auto& s : shown) EXPECT_FALSE(s.empty());

  board->ShowRowCol(2, 2);
  int cleared = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r == 2 || c == 2) cleared += board->PaneText(r, c).IsEmpty() ? 1 : 0;
  EXPECT_EQ(cleared, 5);
  EXPECT_EQ(board->PaneText(1, 1).GetString(), shown[4]);

  board->ShowRowCol(3, 3);
  std::set<std::string> again;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) again.insert(board->PaneText(r, c).GetString());
  EXPECT_EQ(again.size(), 9u);
  EXPECT_EQ(again.count(""), 0u);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(board->PaneText(3, c).IsEmpty());
}

TEST_F(BoardsTest, TheSettingsFileStartsTheBarAndBoldNegated) {
  struct Case {
    const char* file;  // null: no file
    int barVisible, bold, backType;
    int rows, cols;    // shown; two by two until a size was picked
  } cases[] = {{"ShowToolbar=1\nBold=0\nBackType=1\n", 0, 1, 1, 2, 2},
               {"ShowToolbar=0\nBold=1\nROW=3\nCOL=1\n", 1, 0, 2, 3, 1},
               {"ROW=4\n", 0, 1, 2, 2, 2},
               {nullptr, 0, 1, 2, 2, 2}};
  for (const Case& c : cases) {
    const std::string path = temp_ + "/Data/SplitterBasic.cfg";
    fs::remove(path);
    if (c.file) std::ofstream(path) << "[INTEREST_VIEWER]\n" << c.file;
    auto* board = MakeBoard(new TestViewerWnd);
    EXPECT_EQ(board->IsBarVisible(), c.barVisible) << (c.file ? c.file : "none");
    EXPECT_EQ((board->GetSelectorBar()->GetStyle() & WS_VISIBLE) != 0, c.barVisible != 0);
    EXPECT_EQ(board->IsBold(), c.bold);
    EXPECT_EQ(board->GetBackType(), c.backType);
    EXPECT_EQ(board->GetShownRows(), c.rows) << (c.file ? c.file : "none");
    EXPECT_EQ(board->GetShownCols(), c.cols) << (c.file ? c.file : "none");
    board->DestroyWindow();
    windows_.erase(windows_.begin());
    delete board;
  }
}

TEST_F(BoardsTest, DeletingTheGroupOfAPaneEmptiesIt) {
  AddGroup("metals", 2);
  AddGroup("grains", 3);
  auto* board = MakeBoard(new TestViewerWnd);
  board->ShowRowCol(1, 2);
  ASSERT_EQ(board->PaneText(0, 0), "metals");
  ASSERT_EQ(board->PaneText(0, 1), "grains");
  WATCHLIST_CHANGE saved{}, deleted{};
  saved.nKind = 1;
  std::strcpy(saved.szName, "grains  ");
  deleted.nKind = 0;
  std::strcpy(deleted.szName, "GRAINS");
  CPtrArray changes;
  changes.Add(&saved);
  changes.Add(&deleted);  // the last entry decides
  board->SendMessage(WM_TIV_BROADCAST_2524, reinterpret_cast<WPARAM>(&changes), 0);
  EXPECT_EQ(board->PaneText(0, 0), "metals");
  EXPECT_TRUE(board->PaneText(0, 1).IsEmpty());
  EXPECT_EQ(board->GetPane(0, 1)->GetResultGrid()->GetNumberRows(), 0);
}

// Restores of the base, each over a fresh viewer.
TEST_F(BoardsTest, ARoundTripKeepsTheLayoutAndBadArchivesAreRefused) {
  for (const char* name : {"g1", "g2", "g3", "g4", "g5"}) AddGroup(name, 1);
  auto* board = MakeBoard(new TestViewerWnd);
  board->ShowRowCol(2, 3);
  board->ActivatePane(1, 2);
  board->SendMessage(WM_TIV_SPLITTER_ACTIVE_PANE, 1, 2);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    board->CInterestSplitterBaseWnd::Serialize(ar);
  }
  file.SeekToBegin();
  int head[8];
  ASSERT_EQ(file.Read(head, sizeof head), sizeof head);
  // Version, columns, rows, active column and row, bar hidden, reserved.
  EXPECT_EQ(std::vector<int>(head, head + 7), (std::vector<int>{1, 3, 2, 2, 1, 1, 0}));
  EXPECT_EQ(head[7], 2) << "column 0, row 0 first";
  char first[2];
  file.Read(first, 2);
  EXPECT_EQ(std::string(first, 2), board->PaneText(0, 0).GetString());
  int second = 0;
  file.Read(&second, 4);
  EXPECT_EQ(second, board->PaneText(1, 0).GetLength()) << "then row 1 of column 0";

  file.SeekToBegin();
  auto* copy = MakeBoard(new TestViewerWnd);
  {
    CArchive ar(&file, CArchive::load);
    copy->CInterestSplitterBaseWnd::Serialize(ar);
  }
  EXPECT_EQ(Texts(copy), Texts(board));
  EXPECT_EQ(copy->GetShownRows(), 2);
  EXPECT_EQ(copy->GetShownCols(), 3);
  EXPECT_EQ(copy->GetActivePane(), copy->GetPane(1, 2));
  EXPECT_EQ(copy->IsBarVisible(), board->IsBarVisible());

  // A made archive: version, columns, rows, active column and row, hidden, reserved, texts.
  auto archive = [](int version, int cols, int rows, int textLength) {
    CMemFile* out = new CMemFile;
    CArchive ar(out, CArchive::store);
    ar << version << cols << rows << 0 << 0 << 1 << 0;
    for (int i = 0; i < 16; ++i) {
      const int n = i == 0 ? textLength : 0;
      ar << n;
      if (n > 0) ar.Write(std::string(static_cast<size_t>(n), 'x').data(), static_cast<UINT>(n));
    }
    ar.Close();
    out->SeekToBegin();
    return out;
  };
  struct Case {
    int version, cols, rows, textLength;
    bool refused;
    int shownRows, shownCols;
  } cases[] = {{1, 2, 9, 0, false, 4, 2},   {1, 0, -3, 0, false, 1, 1}, {1, 2, 2, 126, false, 2, 2},
               {1, 2, 2, 200, true, 1, 1},  {-1, 2, 2, 0, true, 1, 1},  {2, 2, 2, 0, true, 1, 1}};
  for (const Case& c : cases) {
    auto* target = MakeBoard(new TestViewerWnd);
    target->ShowRowCol(1, 1);
    CMemFile* in = archive(c.version, c.cols, c.rows, c.textLength);
    bool refused = false;
    try {
      CArchive ar(in, CArchive::load);
      target->CInterestSplitterBaseWnd::Serialize(ar);
    } catch (CArchiveException* e) {
      refused = true;
      e->Delete();
    }
    delete in;
    EXPECT_EQ(refused, c.refused) << c.version << " " << c.rows << " " << c.textLength;
    EXPECT_EQ(target->GetShownRows(), c.shownRows) << c.rows;
    EXPECT_EQ(target->GetShownCols(), c.shownCols) << c.cols;
  }
}

TEST_F(BoardsTest, RestoredPanesNamingNoGroupAreFilledInOrder) {
  for (const char* name : {"g1", "g2", "g3"}) AddGroup(name, 1);
  auto* board = MakeBoard(new TestViewerWnd);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << 1 << 2 << 1 << 0 << 0 << 0 << 0;
    for (int i = 0; i < 16; ++i) {
      ar << 4;
      ar.Write("gone", 4);
    }
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    board->CInterestSplitterBaseWnd::Serialize(ar);
  }
  CStringList names;
  CUIntArray indexes;
  CInterestCodeMan::GetInterestGroupIdxList(names, indexes, 1);
  EXPECT_EQ(board->PaneText(0, 0), names.GetAt(names.FindIndex(0)));
  EXPECT_EQ(board->PaneText(0, 1), names.GetAt(names.FindIndex(1)));
  EXPECT_TRUE(board->PaneText(1, 0).IsEmpty());
}

TEST_F(BoardsTest, TheQuoteButtonOpensLinkThreeOrNothing) {
  auto* board = MakeBoard(new TestViewerWnd);
  board->SendMessage(WM_COMMAND, IDC_BOARD_QUOTE_SCREEN, 0);
  EXPECT_TRUE(frame_->opened.empty());
  for (const char* value : {"0", "-4"}) {
    std::ofstream(temp_ + "/map/screenLink.ini") << "[1013]\r\n3=" << value << "\r\n";
    board->SendMessage(WM_COMMAND, IDC_BOARD_QUOTE_SCREEN, 0);
    EXPECT_TRUE(frame_->opened.empty()) << value;
  }
  std::ofstream(temp_ + "/map/screenLink.ini") << "[1013]\r\n3=5101\r\n5=6001\r\n";
  board->SendMessage(WM_COMMAND, IDC_BOARD_QUOTE_SCREEN, 0);
  ASSERT_EQ(frame_->opened.size(), 1u);
  EXPECT_EQ(frame_->opened[0].screen, 5101u);
}

TEST_F(BoardsTest, TheChartButtonLinksTheCurrentSymbolOrSaysThereIsNone) {
  AddGroup("metals", 2);
  CScreenBase* screen = nullptr;
  auto* board = MakeBoard(new TestViewerWnd, 800, &screen);
  std::ofstream(temp_ + "/map/screenLink.ini") << "[1013]\r\n5=6001\r\n";
  board->GetPane(0, 0)->ClearSelection();
  board->SendMessage(WM_COMMAND, IDC_BOARD_CHART, 0);
  EXPECT_TRUE(frame_->opened.empty());
  EXPECT_STREQ(screen->GetStatusBarText().GetString(), "无选择商品，请选择商品.");
  board->GetPane(0, 0)->SetSelectInterestGroup("metals");
  board->GetPane(0, 0)->GetResultGrid()->GotoRow(1);
  board->SendMessage(WM_COMMAND, IDC_BOARD_CHART, 0);
  ASSERT_EQ(frame_->opened.size(), 1u);
  EXPECT_EQ(frame_->opened[0].screen, 6001u);
  EXPECT_EQ(frame_->opened[0].kind, 2001);
  EXPECT_EQ(FieldText(frame_->opened[0].record.szCode, 31, FieldTrim::TrailingSpaces).Trim(), "DCE2702");
  EXPECT_STREQ(screen->GetStatusBarText().GetString(), "");
}

// ---- The total favourites board ----------------------------------------------------------------

TEST_F(BoardsTest, TheTotalBoardFillsPanesWithExchangesAndItsComboHasAnIdOfItsOwn) {
  auto* board = MakeBoard(new CTotalFavoritesLeftWnd);
  board->ShowRowCol(2, 2);
  EXPECT_EQ(Texts(board)[0], "SHFE");
  std::set<std::string> shown = {Texts(board)[0], Texts(board)[1], Texts(board)[4], Texts(board)[5]};
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.count(""), 0u);
  // The combo's change loads the active pane; the background stays as it was.
  const int back = board->GetBackType();
  board->GetExchangeCombo()->SetExchangeCode("CFFEX");
  EXPECT_EQ(board->PaneText(0, 0), "CFFEX");
  EXPECT_EQ(board->GetBackType(), back);
  board->SendMessage(WM_COMMAND, IDC_BOARD_BACKGROUND, 0);
  EXPECT_EQ(board->GetBackType(), (back + 1) % 3);
  // A bar's choice goes through the combo too.
  CString dce = "DCE";
  board->SendMessage(WM_BOARD_SELECT_FAVORITE, reinterpret_cast<WPARAM>(&dce), 0);
  EXPECT_EQ(board->PaneText(0, 0), "DCE");
  EXPECT_EQ(board->GetSelectorBar()->GetSelectedText(), "DCE");
}

TEST_F(BoardsTest, TheToolbarMovesItsRightButtonsAtWidth438) {
  struct Case {
    int width, favourites, chart, background, bold, items;
  } cases[] = {{437, 251, 322, 361, 386, 411}, {438, 438 - 185, 438 - 114, 438 - 75, 438 - 50, 438 - 25}};
  for (const Case& c : cases) {
    auto* board = MakeBoard(new CTotalFavoritesLeftWnd, c.width);
    auto left = [board](UINT id) {
      CRect r;
      board->GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
      board->ScreenToClient(&r);
      return r.left;
    };
    EXPECT_EQ(left(IDC_BOARD_FAVOURITES), c.favourites) << c.width;
    EXPECT_EQ(left(IDC_BOARD_CHART), c.chart) << c.width;
    EXPECT_EQ(left(IDC_BOARD_BACKGROUND), c.background) << c.width;
    EXPECT_EQ(left(IDC_BOARD_BOLD), c.bold) << c.width;
    EXPECT_EQ(left(IDC_BOARD_ITEM_SETTING), c.items) << c.width;
    EXPECT_EQ(left(IDC_BOARD_ROTATE), 200);
    EXPECT_EQ(left(IDC_BOARD_EXCHANGE_COMBO), 61);
  }
}

TEST_F(BoardsTest, LeftWindowVersionsAndTheirBackground) {
  auto* screen = Own(new CTotalFavoritesScreen);
  ASSERT_TRUE(screen->Create(nullptr, "total", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 11));
  CTotalFavoritesLeftWnd* board = screen->GetLeftWnd();
  board->ShowRowCol(1, 1);
  const int bold = board->IsBold();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    board->CInterestSplitterBaseWnd::Serialize(ar);
    ar << 0 << 7 << 8;  // version 0: the two integers only
    board->CInterestSplitterBaseWnd::Serialize(ar);
    ar << 2 << 1 << 1;  // a later version
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  board->Serialize(ar);  // its 4154 to the screen is answered there
  EXPECT_EQ(board->GetBackType(), 0);
  EXPECT_EQ(board->IsBold(), bold);
  int a = 0, b = 0;
  board->GetFitValues(a, b);
  EXPECT_EQ(std::make_pair(a, b), std::make_pair(7, 8));
  EXPECT_EQ(board->RotateControl().GetColor(), RGB(0, 0, 0));
  bool refused = false;
  try {
    board->Serialize(ar);
  } catch (CArchiveException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

TEST_F(BoardsTest, TheTotalScreenRestoresItsExchangesBackgroundAndBold) {
  auto* first = Own(new CTotalFavoritesScreen);
  ASSERT_TRUE(first->Create(nullptr, "total1", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 11));
  CTotalFavoritesLeftWnd* board = first->GetLeftWnd();
  board->ShowRowCol(2, 2);
  CString cffex = "CFFEX";
  board->SendMessage(WM_BOARD_SELECT_FAVORITE, reinterpret_cast<WPARAM>(&cffex), 0);
  board->SendMessage(WM_COMMAND, IDC_BOARD_BACKGROUND, 0);
  board->SendMessage(WM_COMMAND, IDC_BOARD_BOLD, 0);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    first->Serialize(ar);
  }
  file.SeekToBegin();
  auto* second = Own(new CTotalFavoritesScreen);
  ASSERT_TRUE(second->Create(nullptr, "total2", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 12));
  {
    CArchive ar(&file, CArchive::load);
    second->Serialize(ar);
  }
  CTotalFavoritesLeftWnd* copy = second->GetLeftWnd();
  EXPECT_EQ(Texts(copy), Texts(board));
  EXPECT_EQ(copy->PaneText(0, 0), "CFFEX");
  EXPECT_EQ(copy->GetBackType(), board->GetBackType());
  EXPECT_EQ(copy->IsBold(), board->IsBold());
  EXPECT_EQ(copy->IsBarVisible(), board->IsBarVisible());
}

TEST_F(BoardsTest, TheItemDialogAsksOnceAndItsOkRebuildsEveryGrid) {
  auto* board = MakeBoard(new TestTotalWnd);
  const CUIntArray& before = board->GetPane(3, 3)->GetResultGrid()->ItemList();
  const INT_PTR count = before.GetSize();
  ASSERT_GT(count, 3);
  std::ofstream(temp_ + "/SysFiles/User/JongmokSearch.cfg")
      << "[Total_ItemCount]\nTotal_Count=3\n[Total_Items]\nItem0=0\nItem1=1\nItem2=2\n"
         "[Total_Setting_Version]\nTotal_Version=4\n";
  for (BOOL ok : {FALSE, TRUE}) {
    board->ok = ok;
    board->asked.clear();
    board->SendMessage(WM_COMMAND, IDC_BOARD_ITEM_SETTING, 0);
    ASSERT_EQ(board->asked.size(), 1u);
    EXPECT_EQ(board->asked[0], board->GetPane(0, 0)->GetResultGrid()) << "row 0 of column 0 first";
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(board->GetPane(r, c)->GetResultGrid()->ItemList().GetSize(), ok ? 3 : count) << ok << r << c;
  }
}

TEST_F(BoardsTest, RotationStopsOnAPaneChangeAndOneBoardRotatesAtATime) {
  CScreenBase* screen1 = nullptr;
  auto* first = MakeBoard(new CTotalFavoritesLeftWnd, 800, &screen1);
  first->ShowRowCol(2, 2);
  first->SendMessage(WM_TIV_SPLITTER_ACTIVE_PANE, 0, 0);
  Fill(first->GetPane(0, 0));
  Fill(first->GetPane(1, 1));
  ROTATE_SETTING setting;
  setting.Time = 17;
  first->SendMessage(WM_BOARD_ROTATE_SETTING, reinterpret_cast<WPARAM>(&setting), 0);
  EXPECT_EQ(first->GetPane(0, 0)->GetResultGrid()->GetRotateSetting().Time, 17) << "the active pane's grid";
  EXPECT_NE(first->GetPane(1, 1)->GetResultGrid()->GetRotateSetting().Time, 17);
  CAutoRotateBtn& control = first->RotateControl();
  control.StartStop();
  ASSERT_TRUE(control.IsRotating());
  EXPECT_EQ(CScreenBase::GetRotateScreen(), screen1);
  EXPECT_TRUE(first->GetPane(0, 0)->GetResultGrid()->IsAutoRotating());

  first->ActivatePane(1, 1);
  first->SendMessage(WM_TIV_SPLITTER_ACTIVE_PANE, 1, 1);
  EXPECT_FALSE(control.IsRotating());
  EXPECT_EQ(CScreenBase::GetRotateScreen(), nullptr);
  EXPECT_FALSE(first->GetPane(0, 0)->GetResultGrid()->IsAutoRotating());

  control.StartStop();
  ASSERT_TRUE(control.IsRotating());
  CScreenBase* screen2 = nullptr;
  auto* second = MakeBoard(new CTotalFavoritesLeftWnd, 800, &screen2);
  Fill(second->GetActivePane());
  second->RotateControl().StartStop();
  EXPECT_TRUE(second->RotateControl().IsRotating());
  EXPECT_EQ(CScreenBase::GetRotateScreen(), screen2);
  // The first board's screen is a plain CScreenBase, which does not pass 3541 on; its
  // own control can still stop it.
  frame_->owner = screen1;
  control.StartStop();
  EXPECT_FALSE(control.IsRotating());
  EXPECT_EQ(CScreenBase::GetRotateScreen(), screen2) << "the other board keeps the slot";
}

TEST_F(BoardsTest, ASecondScreensStartStopsTheFirst) {
  auto* screen1 = Own(new CTotalFavoritesScreen);
  ASSERT_TRUE(screen1->Create(nullptr, "total1", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 11));
  auto* screen2 = Own(new CTotalFavoritesScreen);
  ASSERT_TRUE(screen2->Create(nullptr, "total2", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 12));
  EXPECT_STREQ(screen1->GetTitle().GetString(), "自选商品综合界面");
  Fill(screen1->GetLeftWnd()->GetActivePane());
  Fill(screen2->GetLeftWnd()->GetActivePane());
  frame_->owner = screen1;
  screen1->GetLeftWnd()->RotateControl().StartStop();
  ASSERT_TRUE(screen1->GetLeftWnd()->RotateControl().IsRotating());
  frame_->owner = screen2;
  screen2->GetLeftWnd()->RotateControl().StartStop();
  EXPECT_FALSE(screen1->GetLeftWnd()->RotateControl().IsRotating());
  EXPECT_TRUE(screen2->GetLeftWnd()->RotateControl().IsRotating());
  EXPECT_EQ(CScreenBase::GetRotateScreen(), screen2);
  EXPECT_EQ(screen1->SendMessage(WM_TIV_FIT_FRAME, 1, 1), 0);
}

// ---- Pictures ------------------------------------------------------------------------------

class BoardPictureTest : public BoardsTest {
 protected:
  // Answers a pane's TR 1111 with its exchange's futures and their TR 1110 quotes.
  void AnswerPane(CFavoriteBaseWnd* pane) {
    const std::string exchange = pane->GetSelectExchangeName().GetString();
    std::string body = "4    ";
    for (int i = 0; i < 4; ++i) {
      std::string e(292, ' ');
      e.replace(0, exchange.size(), exchange);
      const std::string code = exchange + std::to_string(2701 + i);
      e.replace(9, code.size(), code);
      body += e;
    }
    Send(pane, 1111, body);
    std::string quotes = "4    ";
    for (int i = 0; i < 4; ++i) {
      const bool up = i % 2 == 0;
      quotes += ReplyItem(exchange + std::to_string(2701 + i), up ? "70120" : "69880", up ? "120" : "-120",
                          up ? '2' : '5', std::to_string(1200 + i * 37).c_str(), "12345678", "1031050000");
    }
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + quotes.size());
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
    std::memset(head, 0, sizeof *head);
    head->nTrCode = 1110;
    std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), quotes.data(), quotes.size());
    pane->GetResultGrid()->RcvData(static_cast<int>(quotes.size()), packet.data());
  }
  static void Send(CWnd* to, int tr, const std::string& body) {
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size());
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
    std::memset(head, 0, sizeof *head);
    head->nTrCode = tr;
    std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
    to->SendMessage(WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(packet.data()));
  }
  void Shot(CWnd* top, const char* name) {
    top->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG m;
    for (int i = 0; i < 400 && ::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessage(&m);
    const char* dir = std::getenv("BOARDVIEWS_SCREENSHOT_DIR");
    const std::string folder = dir != nullptr ? dir : BOARDVIEWS_SCREENSHOT_DIR;
    fs::create_directories(folder);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(top->GetSafeHwnd(), folder + "/" + name, true));
  }
};

TEST_F(BoardPictureTest, TheTotalBoardWithFourExchanges) {
  auto* top = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(top->Create(nullptr, "Boards", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 560)));
  top->ShowWindow(SW_SHOW);
  auto* screen = new CTotalFavoritesScreen;
  windows_.insert(windows_.begin(), screen);
  CRect client;
  top->GetClientRect(&client);
  ASSERT_TRUE(screen->Create(nullptr, "total", WS_CHILD | WS_VISIBLE, client, top, 11));
  frame_->owner = screen;
  CTotalFavoritesLeftWnd* board = screen->GetLeftWnd();
  board->SendMessage(WM_COMMAND, IDC_BOARD_BAR_TOGGLE, 0);
  board->ShowRowCol(2, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) AnswerPane(board->GetPane(r, c));
  EXPECT_EQ(board->GetPane(1, 1)->GetResultGrid()->GetNumberRows(), 4);
  Shot(top, "board-total-favourites.png");
  screen->DestroyWindow();
  top->DestroyWindow();
}

TEST_F(BoardPictureTest, TheViewerWithThreeGroups) {
  AddGroup("metals", 3);
  AddGroup("grains", 2);
  AddGroup("energy", 4);
  auto* top = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(top->Create(nullptr, "Boards", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 560)));
  top->ShowWindow(SW_SHOW);
  auto* screen = new CInterestViewerScreen;
  windows_.insert(windows_.begin(), screen);
  CRect client;
  top->GetClientRect(&client);
  ASSERT_TRUE(screen->Create(nullptr, "viewer", WS_CHILD | WS_VISIBLE, client, top, 11));
  frame_->owner = screen;
  EXPECT_STREQ(screen->GetTitle().GetString(), "自选商品显示屏");
  CInterestViewerWnd* board = screen->GetViewerWnd();
  board->SendMessage(WM_COMMAND, IDC_BOARD_BAR_TOGGLE, 0);
  board->SendMessage(WM_COMMAND, IDC_BOARD_BACKGROUND, 0);  // 2 -> 0: the dark scheme
  board->ShowRowCol(1, 3);
  EXPECT_EQ(board->GetBackType(), 0);
  EXPECT_FALSE(board->PaneText(0, 2).IsEmpty());
  Shot(top, "board-watchlist-viewer.png");
  screen->DestroyWindow();
  top->DestroyWindow();
}

}  // namespace resultgridtest
