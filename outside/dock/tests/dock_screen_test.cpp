// The screen base: identifier numbers, the answers to the screen messages, titles and
// status texts, the owning screen of a window.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "docktest.h"

using docktest::DockTest;
using docktest::TestScreen;

namespace {

TEST(ScreenIdTest, KnownIdentifiersHaveFixedDistinctNumbersAndOthersNone) {
  const char* names[] = {"ID_SCREEN_SYSTEMCHART", "ID_SCREEN_KEJAINFO1", "ID_SCREEN_MENU", "ID_SCREEN_SCRIPT",
                         "ID_SCREEN_OPT_REF_EX"};
  // A set drops duplicates, so its size equals the number of names just when all the numbers
  // differ.
  std::set<int> seen;
  for (const char* n : names) {
    int id = CScreenBase::GetScreenID(n);
    EXPECT_GT(id, 0) << n;
    // The second lookup shows that a number is stable from call to call.
    EXPECT_EQ(id, CScreenBase::GetScreenID(n)) << n;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), std::size(names));
  EXPECT_EQ(CScreenBase::GetScreenID("ID_SCREEN_NO_SUCH_THING"), 0);
  EXPECT_EQ(CScreenBase::GetScreenID(""), 0);
  EXPECT_EQ(CScreenBase::GetScreenID(nullptr), 0);
}

TEST(ScreenIdTest, TheSettingsFileNamesNumbersFirst) {
  char tmpl[] = "/tmp/docktestXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::filesystem::path dir(tmpl);
  std::filesystem::create_directories(dir / "SysFiles" / "default");
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // first lookup reads it.
  std::ofstream(dir / "SysFiles" / "default" / "ScreenDef.ini") << "[Screen ID]\nID_SCREEN_MENU=7777\n";
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The settings path is relative, so moving the process into the temporary directory is what
  // makes GetScreenID find this file.
  ASSERT_EQ(chdir(tmpl), 0);
  int fromFile = CScreenBase::GetScreenID("ID_SCREEN_MENU");
  // This identifier is absent from the file and must still get its number from the built-in table,
  // even though the file exists.
  int other = CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART");
  // The working directory belongs to the whole process, so it is put back before the results are
  // checked and before the directory is removed.
  ASSERT_EQ(chdir(old), 0);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(fromFile, 7777);
  EXPECT_EQ(other, CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART"));
}

class ScreenMessageTest : public DockTest {};

TEST_F(ScreenMessageTest, FontsRatiosAndModesAnswerAsControlsExpect) {
  TestScreen* s = Docked(1234);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SendMessage(WM_TIV_GET_SCREEN_NUMBER), 1234);
  EXPECT_EQ(s->GetScreenTR(), 1234u);
  auto* normal = reinterpret_cast<CFont*>(s->SendMessage(WM_TIV_GET_SCREEN_FONT));
  auto* bold = reinterpret_cast<CFont*>(s->SendMessage(WM_TIV_GET_SCREEN_BOLD_FONT));
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(normal, bold);
  LOGFONT lf{};
  bold->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);

  // Without the resizing mode there are no ratios and children lay themselves out.
  double x = 1.0, y = 1.0;
  EXPECT_EQ(s->SendMessage(WM_TIV_GET_RESIZE_MODE), 0);
  EXPECT_EQ(s->SendMessage(WM_TIV_GET_RESIZE_RATIO, (WPARAM)&x, (LPARAM)&y), 0);
  // A refused request must leave the caller's value alone, which is why x starts at a known 1.0.
  EXPECT_EQ(x, 1.0);

  s->m_bResizingMode = TRUE;
  CRect rc;
  s->GetClientRect(&rc);
  // A design size of half the width and a quarter of the height gives ratios near 2 and 4. Integer
  // division may round: a width of 401 gives 200 and a ratio of 2.005, so the expected values are
  // worked out from the stored sizes.
  s->m_nWidth = rc.Width() / 2;
  s->m_nHeight = rc.Height() / 4;
  EXPECT_EQ(s->SendMessage(WM_TIV_GET_RESIZE_MODE), 1);
  EXPECT_EQ(s->SendMessage(WM_TIV_IS_RESIZING_NOW), 1);
  ASSERT_EQ(s->SendMessage(WM_TIV_GET_RESIZE_RATIO, (WPARAM)&x, (LPARAM)&y), 1);
  EXPECT_DOUBLE_EQ(x, (double)rc.Width() / s->m_nWidth);
  EXPECT_DOUBLE_EQ(y, (double)rc.Height() / s->m_nHeight);
  // Both output pointers are required; one null is enough for a refusal.
  EXPECT_EQ(s->SendMessage(WM_TIV_GET_RESIZE_RATIO, 0, (LPARAM)&y), 0);
}

TEST_F(ScreenMessageTest, MainFrameRequestForTheScreenNumberIsAnswered) {
  TestScreen* s = Docked(1234);
  ASSERT_NE(s, nullptr);
  // The screen reads just the leading int, so code has to stay the first member.
  struct {
    int code;
    HWND sender;
    void* data;
  } request{1030, nullptr, nullptr};
  EXPECT_EQ(s->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request), 1234);
  // Another code, and then a null request, must both give 0 and not the screen's number.
  request.code = 1027;
  EXPECT_EQ(s->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request), 0);
  EXPECT_EQ(s->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, 0), 0);
}

TEST_F(ScreenMessageTest, StatusTextFromTheDataReplyMessageShowsInTheTab) {
  TestScreen* s = Docked(1);
  EXPECT_EQ(s->SendMessage(WM_TIV_WRITE_STATUS_TEXT, 0, (LPARAM) "no data"), 1);
  EXPECT_EQ(s->GetStatusBarText(), "no data");
  // A null text clears what the previous message set.
  s->SendMessage(WM_TIV_WRITE_STATUS_TEXT, 0, 0);
  EXPECT_TRUE(s->GetStatusBarText().IsEmpty());
}

TEST_F(ScreenMessageTest, TitleGoesToWindowTabAndMainWindow) {
  TestScreen* s = Docked(2);
  // Docking may already have sent notices, so they are cleared to make the count below cover
  // SetTitle alone.
  main_->notices.clear();
  s->SetTitle("[0002] Positions");
  CString text;
  s->GetWindowText(text);
  EXPECT_EQ(text, "[0002] Positions");
  EXPECT_EQ(main_->Count(WM_TIV_UPDATE_SCREEN_BUTTON), 1);
}

TEST_F(ScreenMessageTest, OwningScreenIsFoundFromAnyDescendant) {
  TestScreen* s = Docked(3);
  // Two levels of plain windows make the search pass a parent that is no screen before it reaches
  // s.
  CWnd inner, innermost;
  ASSERT_TRUE(inner.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), s, 7));
  ASSERT_TRUE(innermost.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &inner, 8));
  EXPECT_EQ(CScreenBase::GetParentScreenBaseWnd(&innermost), s);
  EXPECT_EQ(CScreenBase::GetParentScreenBaseWnd(s), s);
  EXPECT_EQ(CScreenBase::GetParentScreenBaseWnd(main_), nullptr);
  EXPECT_EQ(CScreenBase::GetParentScreenBaseWnd(nullptr), nullptr);
  // The CWnd objects are locals, so their windows are destroyed before they go out of scope, the
  // inner child first.
  innermost.DestroyWindow();
  inner.DestroyWindow();
}

TEST_F(ScreenMessageTest, FitFrameMessageResizesTheFloatingFrameAroundTheScreen) {
  CScreenBase* s = station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 5, 300, 200);
  ASSERT_NE(s, nullptr);
  // The size is meant for the screen's client area; the frame has to come out larger by its
  // borders and the tab's strips.
  int size[2] = {420, 260};
  s->SendMessage(WM_TIV_FIT_FRAME, (WPARAM)size);
  docktest::Drain();
  CRect rc;
  s->GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 420);
  EXPECT_EQ(rc.Height(), 260);
}

TEST_F(ScreenMessageTest, TheRotationSlotIsSharedAndADestroyedScreenLeavesIt) {
  TestScreen* a = Docked(1);
  TestScreen* b = Docked(2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(CScreenBase::GetRotateScreen(), nullptr);
  CScreenBase::SetRotateScreen(a);
  EXPECT_EQ(CScreenBase::GetRotateScreen(), a);
  // After this call b must not be used again, since destroying the window can delete the screen.
  b->DestroyWindow();  // not the holder: the slot stays
  EXPECT_EQ(CScreenBase::GetRotateScreen(), a);
  a->DestroyWindow();
  // The pointer a is not touched here; the slot was emptied while the window was being destroyed.
  EXPECT_EQ(CScreenBase::GetRotateScreen(), nullptr);
}

}  // namespace
