// The two analysis screens: the left pane shown and hidden with the frame following, the
// screen archives of both versions, drags refused and a re-entered start message ignored.
#include "odtest.h"
#include "optdesk/strategytemplates.h"

namespace screenstest {

using odtest::OptdeskTest;

class ScreensTest : public OptdeskTest {
 protected:
  // Opens a screen the way the frame would, but without one: the size is stored in m_nWidth and
  // m_nHeight by hand before OnInitialScreenBase. The expected numbers in the tests rest on the
  // default size of 1000 by 600.
  template <class Screen>
  Screen* Open(int cx = 1000, int cy = 600) {
    auto* screen = new Screen;  // deletes itself with its window
    EXPECT_TRUE(screen->CreateScreen(&Host(), CRect(0, 0, cx, cy)));
    screen->ShowWindow(SW_SHOW);
    screen->m_nWidth = cx;
    screen->m_nHeight = cy;
    screen->OnInitialScreenBase(1);
    return screen;
  }
  // Gives a window's rectangle in its parent's client coordinates, so expected positions do not
  // depend on where the host window stands on the desktop.
  static CRect Placed(CWnd* wnd) {
    CRect rc;
    wnd->GetWindowRect(&rc);
    wnd->GetParent()->ScreenToClient(&rc);
    return rc;
  }
  // One toggle: the frame's new width, and the screen resized to it as the frame does.
  static int Toggle(COptAnalysisScreen* screen) {
    // ChangeMode only works out the new m_nWidth and flips the flag. No frame is present to act on
    // it, so the window is moved here; without that the panes would still lie at the old width.
    screen->ChangeMode();
    screen->MoveWindow(0, 0, screen->m_nWidth, screen->m_nHeight);
    return screen->m_nWidth;
  }
};

TEST_F(ScreensTest, HidingTheLeftPaneShrinksTheFrameByItsWidth) {
  struct Case {
    bool strategy;
    int left, hidden;
  };
  // The hidden width is the full width less the left pane: 1000 - 366 = 634 for the strategy
  // screen and 1000 - 400 = 600 for the synthetic one.
  for (const Case& c : {Case{true, 366, 634}, Case{false, 400, 600}}) {
    COptAnalysisScreen* screen = c.strategy ? static_cast<COptAnalysisScreen*>(Open<COptStgAnalysisScreen>())
                                            : Open<COptSyntheticProfitScreen>();
    CWnd* main = screen->GetMainWnd();
    ASSERT_NE(main->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Placed(main), CRect(c.left, 0, 1000, 600));
    EXPECT_EQ(main->GetDlgCtrlID(), 2000);
    EXPECT_EQ(Toggle(screen), c.hidden);
    EXPECT_EQ(screen->IsShowLeftWnd(), 0);
    // The main window moves to the left edge and fills the narrowed screen, so its own width stays
    // the same: it had 1000 - 366 = 634 before as well.
    EXPECT_EQ(Placed(main).left, 0);
    EXPECT_EQ(Placed(main).Width(), c.hidden);
    // Toggling back adds the same amount again. A round trip must end exactly at the start, or
    // repeated toggles would make the frame creep.
    EXPECT_EQ(Toggle(screen), 1000);
    EXPECT_EQ(Placed(main), CRect(c.left, 0, 1000, 600));
    // The main window's toggle reaches the screen.
    EXPECT_EQ(screen->GetMainWnd()->ToggleWindowMode(), 0);
    EXPECT_EQ(screen->GetMainWnd()->IsShowLeftWnd(), 0);
    screen->DestroyWindow();
  }
}

TEST_F(ScreensTest, ScreensOpenInTheirModesWithTheirPanes) {
  auto* strategy = Open<COptStgAnalysisScreen>();
  // The two screens share their main window class and differ by the mode number, 0 for strategy
  // and 1 for synthetic.
  EXPECT_EQ(strategy->GetMainWnd()->GetOptScreenMode(), 0);
  EXPECT_EQ(strategy->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_OPTSTG_ANALYSIS"));
  ASSERT_NE(strategy->GetLeftWnd()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(strategy->GetLeftWnd()->GetDlgCtrlID(), 1000);
  EXPECT_EQ(Placed(strategy->GetLeftWnd()), CRect(0, 0, 366, 600));
  COptionMainWnd* main = strategy->GetMainWnd();
  EXPECT_TRUE(main->IsInitialised());
  ASSERT_NE(main->GetGridWnd(), nullptr);
  ASSERT_NE(main->GetChartWnd(), nullptr);
  // Compared by runtime class name, so a substitute chart class derived from this one would not
  // pass.
  EXPECT_STREQ(main->GetChartWnd()->GetRuntimeClass()->m_lpszClassName, "COptionChartWnd");
  // The leg grid window's buttons, under the language's texts.
  CString text;
  main->GetGridWnd()->GetButton(4004)->GetWindowText(text);
  EXPECT_EQ(text, "条件设置");
  auto* synthetic = Open<COptSyntheticProfitScreen>();
  EXPECT_EQ(synthetic->GetMainWnd()->GetOptScreenMode(), 1);
  EXPECT_EQ(synthetic->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_OPT_SYNTHETICPROFIT"));
  EXPECT_EQ(Placed(synthetic->GetLeftWnd()), CRect(0, 0, 400, 600));
  strategy->DestroyWindow();
  synthetic->DestroyWindow();
}

TEST_F(ScreensTest, ArchivesRestoreTheFlagAndMainWindowOfEveryVersion) {
  // Stored and restored: the strategy screen writes version 2, the synthetic one 1.
  for (bool strategy : {true, false}) {
    COptAnalysisScreen* from = strategy ? static_cast<COptAnalysisScreen*>(Open<COptStgAnalysisScreen>())
                                        : Open<COptSyntheticProfitScreen>();
    // Hiding the pane before storing makes the archive differ from a newly opened screen, both in
    // the flag and in the width. Otherwise the checks after loading would pass even if nothing
    // were restored.
    from->ChangeMode();
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      from->Serialize(ar);
    }
    file.SeekToBegin();
    int version = 0;
    // The version is the first int of the archive. The file has to be rewound again afterwards, as
    // loading expects to read the version itself.
    file.Read(&version, sizeof version);
    EXPECT_EQ(version, strategy ? 2 : 1);
    file.SeekToBegin();
    COptAnalysisScreen* to = strategy ? static_cast<COptAnalysisScreen*>(Open<COptStgAnalysisScreen>())
                                      : Open<COptSyntheticProfitScreen>();
    CArchive ar(&file, CArchive::load);
    to->Serialize(ar);
    EXPECT_EQ(to->IsShowLeftWnd(), 0);
    // The receiving screen was opened at 1000, the stored one had shrunk to 634 or 600. Equal
    // widths show that loading reached the base part behind the main window with the right offset.
    EXPECT_EQ(to->m_nWidth, from->m_nWidth) << "the screen base's part follows";
    from->DestroyWindow();
    to->DestroyWindow();
  }
  // A strategy archive of version 1 has no strategy form part.
  auto* from = Open<COptStgAnalysisScreen>();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // Lays out a version 1 archive by hand: the version, the flag for a hidden left pane, the main
    // window, then the screen base. Loading has to skip the form part for this version, or it
    // would take the base part's bytes for it.
    ar << 1 << 0;
    from->GetMainWnd()->Serialize(ar);
    // The qualified name calls the base class directly. Going through the screen's own Serialize
    // would write a version 2 header in the middle of the file.
    from->CScreenBase::Serialize(ar);
  }
  file.SeekToBegin();
  auto* to = Open<COptStgAnalysisScreen>();
  CArchive ar(&file, CArchive::load);
  to->Serialize(ar);
  EXPECT_EQ(to->IsShowLeftWnd(), 0);
  // The stored screen was never toggled, so its width is the full 1000 although the flag says
  // hidden. Loading takes both values as they stand.
  EXPECT_EQ(to->m_nWidth, 1000);
  from->DestroyWindow();
  to->DestroyWindow();
}

TEST_F(ScreensTest, DragsAreRefusedAndARepeatedStartMessageIgnored) {
  auto* screen = Open<COptSyntheticProfitScreen>();
  COleDataObject data;
  EXPECT_EQ(screen->OnDragEnter(&data, 0, CPoint(10, 10)), DROPEFFECT_NONE);
  EXPECT_EQ(screen->OnDragOver(&data, 0, CPoint(10, 10)), DROPEFFECT_NONE);
  EXPECT_FALSE(screen->OnDrop(&data, DROPEFFECT_COPY, CPoint(10, 10)));
  // While the start message is handled the screen ignores it.
  screen->m_bOnInitScreenMsg = TRUE;
  EXPECT_EQ(screen->SendMessage(WM_TIV_INIT_SCREEN, 1234, 0), 0);
  EXPECT_TRUE(screen->m_bOnInitScreenMsg) << "left as it was";
  screen->m_bOnInitScreenMsg = FALSE;
  EXPECT_EQ(screen->SendMessage(WM_TIV_INIT_SCREEN, 1234, 0), 0);
  EXPECT_FALSE(screen->m_bOnInitScreenMsg);
  EXPECT_EQ(screen->SendMessage(WM_TIV_GET_RESIZE_MODE), 0) << "the children lay themselves out";
  screen->DestroyWindow();
}

}  // namespace screenstest
