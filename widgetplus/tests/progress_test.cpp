// Drawn progress bars, the progress window and the progress dialog.
#include <gtest/gtest.h>

#include "platform/testing/capture.h"
#include "mainframe_fixture.h"

namespace {

class CountingProgress : public CTextProgressCtrl {
 public:
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) ++paints;
    return CTextProgressCtrl::WindowProc(message, wParam, lParam);
  }
};

// Owner of progress windows: records the stop notices and whether the window was still there.
class COwnerWnd : public CWnd {
 public:
  HWND watched = nullptr;
  int cancels = 0;
  bool aliveAtCancel = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_PROGRESS_CANCEL) {
      ++cancels;
      aliveAtCancel = ::IsWindow(watched) && ::IsWindowVisible(watched);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ProgressTest : public wptest::WpTest {
 protected:
  static COLORREF PixelAt(CWnd* w, int x, int y) {
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  }
  static CString TextOf(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
};

// Gives a control a client area of the size asked for.
void SetClientSize(CWnd& w, int cx, int cy) {
  CRect wr, cr;
  w.GetWindowRect(&wr);
  w.GetClientRect(&cr);
  w.SetWindowPos(nullptr, 0, 0, cx + wr.Width() - cr.Width(), cy + wr.Height() - cr.Height(),
                 SWP_NOMOVE | SWP_NOZORDER);
}

TEST_F(ProgressTest, RepaintsOnlyWhenTheBarGrowsAPixel) {
  wptest::CHostWnd* host = Host();
  CountingProgress bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), host, 7550));
  SetClientSize(bar, 100, 20);
  bar.SetRange32(0, 200);
  Pump();
  bar.paints = 0;
  const struct {
    int pos, length, paints;  // the first position replaces the unknown length
  } steps[] = {{0, 0, 1}, {1, 0, 1}, {2, 1, 2}, {3, 1, 2}, {4, 2, 3}, {5, 2, 3}, {6, 3, 4}, {200, 100, 5}};
  for (const auto& s : steps) {
    bar.SetPos(s.pos);
    EXPECT_EQ(bar.GetBarLength(), s.length) << s.pos;
    EXPECT_EQ(bar.paints, s.paints) << s.pos;
  }
  // A new size forgets the length, so the next position repaints.
  SetClientSize(bar, 120, 20);
  Pump();
  bar.paints = 0;
  bar.SetPos(200);
  EXPECT_EQ(bar.paints, 1);
  EXPECT_EQ(bar.GetBarLength(), 120);
}

TEST_F(ProgressTest, AnswersTheProgressMessagesItself) {
  wptest::CHostWnd* host = Host();
  CTextProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), host, 7551));
  EXPECT_EQ(bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(10, 90)), 1);
  PBRANGE range{};
  EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
  EXPECT_EQ(range.iLow, 10);
  EXPECT_EQ(range.iHigh, 90);
  EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, FALSE, 0), 90);

  EXPECT_EQ(bar.SetPos(20), 0);  // the previous position
  EXPECT_EQ(bar.SetStep(5), 1);
  EXPECT_EQ(bar.StepIt(), 20);
  EXPECT_EQ(bar.OffsetPos(-3), 25);
  EXPECT_EQ(bar.GetPos(), 22);

  EXPECT_EQ(bar.SetBarColor(RGB(0, 128, 0)), CLR_DEFAULT);
  EXPECT_EQ(bar.GetBarColour(), RGB(0, 128, 0));
  EXPECT_EQ(bar.SetBkColor(RGB(250, 250, 250)), CLR_DEFAULT);
  EXPECT_EQ(bar.GetBgColour(), RGB(250, 250, 250));
  EXPECT_EQ(bar.SendMessage(PBM_SETTEXTCOLOR, 0, RGB(1, 2, 3)), (LRESULT)CLR_DEFAULT);
  EXPECT_EQ(bar.GetTextColour(), RGB(1, 2, 3));
  EXPECT_EQ(bar.SendMessage(PBM_SETSHOWTEXT, FALSE, 0), 0);
  EXPECT_FALSE(bar.GetShowText());
  EXPECT_EQ(bar.CaptionText(), "");

  // The caption is kept whole characters at a time.
  bar.SetWindowText("接收中");
  EXPECT_EQ(bar.GetKeptText(), "接收中");
  char buf[8];
  std::memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(bar.SendMessage(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), 2);
  EXPECT_STREQ(buf, "接");
  EXPECT_EQ(bar.SendMessage(WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf)), 6);
  EXPECT_STREQ(buf, "接收中");
  bar.SendMessage(WM_SETTEXT, 0, 0);  // a null text clears it
  EXPECT_EQ(bar.GetKeptText(), "");
}

TEST_F(ProgressTest, CaptionIsInvertedOverTheBar) {
  wptest::CHostWnd* host = Host(260, 60);
  CTextProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), host, 7552));
  SetClientSize(bar, 200, 30);
  const COLORREF fill = RGB(0, 0, 200), back = RGB(255, 255, 255);
  bar.SetBarColour(fill);
  bar.SetBgColour(back);
  bar.SetPos(37);
  EXPECT_EQ(bar.CaptionText(), "37%");
  bar.SetPos(50);
  EXPECT_EQ(bar.CaptionText(), "50%");
  bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  Shot(host, "wv_textprogress_50");
  // The caption straddles the bar's end: over the bar its ink is light, over the rest it
  // is the bar's blue.
  int lightInBar = 0, blueInRest = 0, otherInRest = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x) {
      COLORREF c = PixelAt(&bar, x, y);
      if (x < 100) {
        if (c != fill && GetRValue(c) > 100) ++lightInBar;
      } else if (c != back) {
        if (GetBValue(c) > GetRValue(c) + 40) ++blueInRest;
        else if (GetRValue(c) > GetBValue(c)) ++otherInRest;  // ink of another colour
      }
    }
  EXPECT_GT(lightInBar, 5);
  EXPECT_GT(blueInRest, 5);
  EXPECT_EQ(otherInRest, 0);
  EXPECT_EQ(PixelAt(&bar, 1, 1), fill);
  EXPECT_EQ(PixelAt(&bar, 198, 1), back);

  // A caption set as text replaces the percentage.
  bar.SetWindowText("导出中");
  EXPECT_EQ(bar.CaptionText(), "导出中");
}

TEST_F(ProgressTest, VerticalBarFillsFromTheBottomWithoutText) {
  wptest::CHostWnd* host = Host();
  CTextProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_VERTICAL, CRect(10, 10, 30, 110), host, 7553));
  SetClientSize(bar, 20, 100);
  bar.SetBarColour(RGB(200, 0, 0));
  bar.SetBgColour(RGB(240, 240, 240));
  bar.SetPos(25);
  bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(bar.CaptionText(), "");
  EXPECT_EQ(PixelAt(&bar, 10, 99), RGB(200, 0, 0));
  EXPECT_EQ(PixelAt(&bar, 10, 76), RGB(200, 0, 0));
  EXPECT_EQ(PixelAt(&bar, 10, 74), RGB(240, 240, 240));
  EXPECT_EQ(PixelAt(&bar, 10, 0), RGB(240, 240, 240));
}

TEST_F(ProgressTest, EmptyRangeIsNothingDone) {
  wptest::CHostWnd* host = Host();
  CTextProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), host, 7554));
  for (auto r : {std::pair<int, int>{5, 5}, {9, 3}}) {
    bar.SetRange32(r.first, r.second);
    bar.SetPos(7);
    EXPECT_EQ(bar.Fraction(), 0.0);
    EXPECT_EQ(bar.GetBarLength(), 0);
    EXPECT_EQ(bar.CaptionText(), "");
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
  }

  CProgressWnd wnd;
  wnd.SetWndSize(CRect(0, 30, 200, 55));
  ASSERT_TRUE(wnd.CreateCtrl(host, "%d%%", TRUE));
  wnd.SetCurrentCount(0, 0);
  EXPECT_EQ(TextOf(wnd.Progress()), "0%");
  wnd.SetCurrentCount(3, 0, 50.0, 1);
  EXPECT_EQ(TextOf(wnd.Progress()), "50%");
  wnd.SetRefDailyData(TRUE);
  wnd.SetCurrentCount(4, 0);
  EXPECT_EQ(TextOf(wnd.Progress()), "10%");
}

TEST_F(ProgressTest, ColorTextProgressTakesWholePercentSteps) {
  wptest::CHostWnd* host = Host(260, 60);
  CColorTextProgress bar;
  ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), host, 7555));
  const struct {
    int current, maximum, percent;
  } steps[] = {
      {150, 1000, 15}, {155, 1000, 15}, {3, 7, 42}, {0, 0, 42}, {8, 7, 42}, {5, -1, 42}, {640, 1000, 64},
  };
  for (const auto& s : steps) {
    bar.SetValue(s.current, s.maximum);
    EXPECT_EQ(bar.GetPercent(), s.percent) << s.current << "/" << s.maximum;
  }
  Pump();
  Shot(host, "wv_colortextprogress_64");
  EXPECT_EQ(PixelAt(&bar, 0, 0), RGB(112, 112, 112));
  EXPECT_EQ(PixelAt(&bar, 3, 12), RGB(0, 0, 128));
  EXPECT_EQ(PixelAt(&bar, 195, 3), RGB(255, 255, 255));
  bar.EnableWindow(FALSE);
  bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(PixelAt(&bar, 3, 12), RGB(183, 183, 183));
}

TEST_F(ProgressTest, ProgressWindowCountsAndStops) {
  COwnerWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "owner",
                             WS_POPUP | WS_VISIBLE, 40, 40, 300, 120, nullptr, nullptr));
  CProgressWnd wnd;
  wnd.SetWndSize(CRect(50, 40, 250, 65));
  ASSERT_TRUE(wnd.CreateCtrl(&owner, "正在接收数据 %d%%", TRUE));
  EXPECT_EQ(wnd.GetOwnerWnd(), &owner);
  EXPECT_EQ(wnd.GetStyle() & 0x42800000u, 0x42800000u);
  EXPECT_EQ(TextOf(wnd.Progress()), "正在接收数据 0%");
  EXPECT_EQ(TextOf(wnd.CancelButton()), "取消");

  // Children sit at the offsets of the rectangle given.
  CRect rp, rb;
  wnd.Progress().GetWindowRect(&rp);
  wnd.CancelButton().GetWindowRect(&rb);
  wnd.ScreenToClient(&rp);
  wnd.ScreenToClient(&rb);
  EXPECT_EQ(rp.Width(), 200 - 52);
  EXPECT_EQ(rb.Width(), 42);
  EXPECT_EQ(rb.left - rp.right, 3);

  wnd.SetMaxCount(400);
  wnd.SetCurrentCount(100, 400);
  EXPECT_EQ(TextOf(wnd.Progress()), "正在接收数据 25%");
  EXPECT_EQ(wnd.Progress().GetPos(), 100);
  // Loads in stages of a weight each.
  wnd.SetCurrentCount(5, 10, 25.0, 2);
  EXPECT_EQ(TextOf(wnd.Progress()), "正在接收数据 62%");
  EXPECT_EQ(wnd.Progress().GetPos(), 62);

  // With the daily-data flag the first tenth is already full.
  wnd.SetRefDailyData(TRUE);
  wnd.SetCurrentCount(0, 400);
  EXPECT_EQ(TextOf(wnd.Progress()), "正在接收数据 10%");
  EXPECT_EQ(wnd.Progress().GetPos(), 10);
  wnd.SetCurrentCount(200, 400);
  EXPECT_EQ(TextOf(wnd.Progress()), "正在接收数据 55%");
  wnd.ShowWindow(SW_SHOW);
  Pump();
  Shot(&owner, "wv_progresswnd_55");
  wnd.SetCurrentCount(400, 400);
  EXPECT_EQ(TextOf(wnd.Progress()), "正在接收数据 100%");
  EXPECT_EQ(wnd.Progress().GetPos(), 100);

  wnd.MoveWndSize(CRect(10, 10, 210, 40));
  wnd.Progress().GetWindowRect(&rp);
  wnd.ScreenToClient(&rp);
  EXPECT_EQ(rp.Height(), 40 - 4 - 12);

  // Stop: the owner hears of it while the window is still there, then it is gone.
  owner.watched = wnd.GetSafeHwnd();
  wnd.SendMessage(WM_COMMAND, MAKEWPARAM(CProgressWnd::kCancelId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(wnd.CancelButton().GetSafeHwnd()));
  EXPECT_EQ(owner.cancels, 1);
  EXPECT_TRUE(owner.aliveAtCancel);
  EXPECT_FALSE(::IsWindow(owner.watched));
  owner.DestroyWindow();
}

TEST_F(ProgressTest, ProgressWindowOfANonChildReportsToTheGrandparent) {
  wptest::CHostWnd* host = Host();
  CStatic middle;
  ASSERT_TRUE(middle.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), host, 7556));
  CProgressWnd wnd;
  wnd.SetWndSize(CRect(0, 0, 200, 25));
  ASSERT_TRUE(wnd.CreateCtrl(&middle, "%d", FALSE));
  EXPECT_EQ(wnd.GetOwnerWnd(), host);
  EXPECT_EQ(wnd.GetParent(), &middle);
}

class ProgressDlgTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    kit_ = ::LoadLibrary("kitres.dll");
    old_ = AfxGetResourceHandle();
    if (kit_) AfxSetResourceHandle(kit_);
  }
  void TearDown() override {
    if (kit_) {
      AfxSetResourceHandle(old_);
      ::FreeLibrary(kit_);
    }
    ProgressTest::TearDown();
  }
  HINSTANCE kit_ = nullptr;
  HINSTANCE old_ = nullptr;
};

TEST_F(ProgressDlgTest, DialogFromTheLibraryTemplate) {
  ASSERT_NE(kit_, nullptr);
  wptest::CTestMainFrame& frame = MainFrame();
  CProgressDlg dlg("导出 %d%%", nullptr);
  ASSERT_TRUE(dlg.Create(CProgressDlg::IDD, nullptr));
  EXPECT_EQ(dlg.m_pParent, &frame);  // none given: the main window
  ASSERT_TRUE(::IsWindow(dlg.m_progress.GetSafeHwnd()));
  EXPECT_EQ(dlg.m_progress.GetDlgCtrlID(), CProgressDlg::kProgressId);
  CWnd* stop = dlg.GetDlgItem(IDCANCEL);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(TextOf(*stop), "停止");

  dlg.SetMaxCount(80);
  dlg.SetCurrentCount(20, 80);
  EXPECT_EQ(TextOf(dlg.m_progress), "导出 25%");
  EXPECT_EQ(dlg.m_progress.GetPos(), 20);
  dlg.SetCurrentCount(0, 0);  // no maximum: nothing done, nothing divided
  EXPECT_EQ(TextOf(dlg.m_progress), "导出 0%");
  dlg.SetMaxCount(80);  // an empty range draws nothing until the range is set again
  dlg.SetCurrentCount(60, 80);
  EXPECT_EQ(TextOf(dlg.m_progress), "导出 75%");
  dlg.ShowWindow(SW_SHOW);
  Pump();
  Shot(&dlg, "wv_progressdlg_75");

  dlg.DestroyDlg();
  EXPECT_EQ(dlg.m_progress.GetPos(), 0);
  dlg.DestroyWindow();
}

}  // namespace
