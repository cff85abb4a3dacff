// The progress window, the tip window and the check message dialog.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "programfolder.h"

namespace {

using namespace wltest;

class ProgressWindow : public LegacyTest {};

struct Percent {
  int current, total;
  CString text;
  int pos, max;
};

TEST_F(ProgressWindow, ReferenceModeRunsFromTenToHundred) {
  Host host;
  CProgressWnd wnd;
  wnd.SetWndSize(CRect(0, 0, 200, 25));
  wnd.SetRefDailyData(1);
  ASSERT_TRUE(wnd.CreateCtrl(&host, "%d%%", TRUE));
  const Percent steps[] = {{0, 50, "10%", 10, 50}, {25, 50, "55%", 55, 100}, {50, 50, "100%", 100, 100}};
  for (const auto& s : steps) {
    wnd.SetCurrentCount(s.current, s.total);
    EXPECT_EQ(TextOf(&wnd.m_progress), s.text) << s.current;
    EXPECT_EQ(wnd.GetProgressPos(), s.pos) << s.current;
    EXPECT_EQ(wnd.GetMaxCount(), s.max) << s.current;
  }
}

TEST_F(ProgressWindow, PlainAndPhaseModesAndAZeroTotal) {
  Host host;
  CProgressWnd wnd;
  wnd.SetWndSize(CRect(0, 0, 200, 25));
  ASSERT_TRUE(wnd.CreateCtrl(&host, "%d%%", TRUE));
  EXPECT_EQ(TextOf(&wnd.m_progress), CString("0%"));
  wnd.SetCurrentCount(0, 40);
  EXPECT_EQ(wnd.GetMaxCount(), 40);
  wnd.SetCurrentCount(13, 40);
  EXPECT_EQ(TextOf(&wnd.m_progress), CString("32%"));
  EXPECT_EQ(wnd.GetProgressPos(), 13);
  wnd.SetCurrentCount(0, 0);
  EXPECT_EQ(TextOf(&wnd.m_progress), CString("0%"));

  wnd.SetCurrentCount(0, 20, 50.0, 1);
  EXPECT_EQ(wnd.GetMaxCount(), 100);
  EXPECT_EQ(TextOf(&wnd.m_progress), CString("50%"));
  wnd.SetCurrentCount(10, 20, 50.0, 1);
  EXPECT_EQ(TextOf(&wnd.m_progress), CString("75%"));
  EXPECT_EQ(wnd.GetProgressPos(), 75);
  wnd.ShowWindow(SW_SHOW);
  Shot(host.m_hWnd, "progress_window");
}

TEST_F(ProgressWindow, TextBarInvertsItsTextOverTheFilledPart) {
  Host host;
  CTextProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &host, 9001));
  CRect client;
  bar.GetClientRect(&client);
  bar.SendMessage(PBM_SETPOS, 30);
  EXPECT_EQ(bar.m_nBarWidth, 30 * client.Width() / 100);
  EXPECT_EQ(bar.SendMessage(PBM_SETPOS, 30), 30);  // same position: no new drawn length
  Pump();
  // Left of the text: bar colour; right of it: window colour.
  EXPECT_EQ(ClientPixel(&bar, 3, 3), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ClientPixel(&bar, 190, 3), ::GetSysColor(COLOR_WINDOW));
}

TEST_F(ProgressWindow, CancelTellsTheNotifyWindowFirst) {
  Host host;
  auto* wnd = new CProgressWnd;
  wnd->SetWndSize(CRect(0, 0, 200, 25));
  ASSERT_TRUE(wnd->CreateCtrl(&host, "%d%%", TRUE));
  wnd->m_btnCancel.SendMessage(BM_CLICK);
  Pump();
  ASSERT_EQ(host.Of(WM_TIV_PROGRESS_CANCEL).size(), 1u);
  EXPECT_FALSE(::IsWindow(wnd->m_hWnd));
  delete wnd;
}

// ---- Tip window ------------------------------------------------------------------------

class TipWindow : public LegacyTest {};

RECT WorkArea() {
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

TEST_F(TipWindow, LinesAndCornerPlacement) {
  CTivTipWnd tip;
  tip.SetTipText("策略提示", "第一行: 数据已更新\n第二行: 请检查信号\n");
  ASSERT_TRUE(tip.ShowTipWindow(CPoint(0, 0), nullptr, 1, 0, false));
  ASSERT_EQ(tip.m_arStrings.GetSize(), 3);
  EXPECT_EQ(tip.m_arStrings[2], CString(""));
  CRect rc;
  tip.GetWindowRect(&rc);
  RECT work = WorkArea();
  EXPECT_EQ(rc.right, work.right);
  EXPECT_EQ(rc.bottom, work.bottom);
  EXPECT_EQ(tip.m_rcClose.Width(), 11);
  EXPECT_EQ(tip.m_rcClose.right, rc.Width() - 5 - 5);
  CString title, text;
  tip.GetTexts(title, text);
  EXPECT_EQ(title, CString("策略提示"));
  Shot(tip.m_hWnd, "tip_window");

  // A click on the body leaves it; a click in the close box closes it.
  Click(&tip, 8, rc.Height() - 10);
  EXPECT_TRUE(::IsWindow(tip.m_hWnd));
  Click(&tip, tip.m_rcClose.left + 3, tip.m_rcClose.top + 3);
  EXPECT_FALSE(::IsWindow(tip.m_hWnd));
}

TEST_F(TipWindow, CentredAndTitleLessHeights) {
  CTivTipWnd titled, bare;
  titled.SetTipText("标题", "text");
  bare.SetTipText("", "text");
  ASSERT_TRUE(titled.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, true));
  ASSERT_TRUE(bare.ShowTipWindow(CPoint(0, 0), nullptr, 0, 0, false));
  CRect a, b;
  titled.GetWindowRect(&a);
  bare.GetWindowRect(&b);
  RECT work = WorkArea();
  EXPECT_EQ(a.right, work.right - a.Width() / 2);  // moved left by half its width
  EXPECT_GT(a.Height(), b.Height());
}

// ---- Check message dialog --------------------------------------------------------------

class CheckMessage : public LegacyTest {
 protected:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove("saree.ini", ignored);
    LegacyTest::TearDown();
  }
  static std::string Ini() {
    std::ifstream in("saree.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Confirms at once, with or without the box ticked.
class AutoConfirm : public CTivCheckMsgDlg {
 public:
  AutoConfirm(const char* topic, const char* text, bool tick) : CTivCheckMsgDlg(topic, text), tick_(tick) {}
  bool shown = false;
  CRect area;

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CTivCheckMsgDlg::OnInitDialog();
    shown = true;
    GetDlgItem(10276)->GetWindowRect(&area);
    if (tick_) CheckDlgButton(9600, BST_CHECKED);
    OnOK();
    return r;
  }

 private:
  bool tick_;
};

TEST_F(CheckMessage, StoredAgreementSkipsTheWindow) {
  std::ofstream("saree.ini") << "[TESTFORM]\r\nAGREE=1\r\n";
  AutoConfirm dlg("TESTFORM", "只能使用前一天的数据", false);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(dlg.shown);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(CheckMessage, OnlyATickedBoxIsRemembered) {
  AutoConfirm unticked("TESTFORM", "line 1\nline 2\n", false);
  EXPECT_EQ(unticked.DoModal(), IDOK);
  EXPECT_TRUE(unticked.shown);
  EXPECT_EQ(unticked.m_nLineCount, 3);
  EXPECT_GE(unticked.area.Height(), 36 + 6 - 10);
  EXPECT_EQ(Ini().find("AGREE"), std::string::npos);

  AutoConfirm ticked("TESTFORM", "", true);
  EXPECT_EQ(ticked.m_nLineCount, 1);
  EXPECT_EQ(ticked.DoModal(), IDOK);
  EXPECT_NE(Ini().find("AGREE=1"), std::string::npos);
  AutoConfirm again("TESTFORM", "x", false);
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_FALSE(again.shown);
}

}  // namespace
