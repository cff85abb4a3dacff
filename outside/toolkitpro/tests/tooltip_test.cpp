// Tool-tip contexts pick the tool under the mouse, from their tools or from the owner's hit
// test for a tip window of their own; the small markup's plain text and its bold runs.
#include <cstring>

#include "platform/clock.h"
#include "protest.h"

namespace {

using namespace protest;

// Feeds mouse messages straight into a tip context through FilterToolTipMessage and checks which
// tool and text result. The first test uses tools added by rectangle, the second the markup
// functions alone, and the last a tip window whose tools come from RowsOwner's hit test. Each step
// starts from the state the previous message left, so the order of moves and presses matters.
class TipContextTest : public ProTest {};

TEST_F(TipContextTest, ToolUnderTheMouse) {
  Host host;
  CXTPToolTipContext ctx;
  ctx.AddTool(&host, 1, CRect(0, 0, 50, 20), "买入", "下单");
  ctx.AddTool(&host, 2, CRect(60, 0, 110, 20), "<b>卖出</b> 平仓");
  ctx.EnableMarkup();
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(ctx.GetCurrentTool(), 1u);
  // The fifth argument of AddTool shows by default; the fourth takes its place once titles and
  // descriptions are on.
  EXPECT_EQ(ctx.GetShownText(), CString("下单")) << "the title alone without descriptions";
  ctx.ShowTitleAndDescription();
  EXPECT_EQ(ctx.GetShownText(), CString("买入"));
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(70, 5));
  EXPECT_EQ(ctx.GetCurrentTool(), 2u);
  EXPECT_EQ(ctx.GetShownText(), CString("卖出 平仓"));
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  EXPECT_EQ(ctx.GetCurrentTool(), 0u);
  // Makes tool 2 current again, so that the press has something to end.
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(70, 5));
  ctx.FilterToolTipMessage(&host, WM_LBUTTONDOWN, 0, MAKELPARAM(70, 5));
  EXPECT_EQ(ctx.GetCurrentTool(), 0u) << "a press ends the tip";
  ctx.RemoveTool(&host, 2);
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(70, 5));
  EXPECT_EQ(ctx.GetCurrentTool(), 0u);
}

TEST_F(TipContextTest, MarkupTextAndRuns) {
  struct {
    const char* markup;
    const char* plain;
  } cases[] = {
      {"<b>合约</b> rb2605", "合约 rb2605"},
      {"第一行<br/>第二行", "第一行\n第二行"},
      {"<color value=\"#FF0000\">涨</color>&amp;<i>跌</i>", "涨&跌"},
      {"a &lt; b", "a < b"},
      {"<Unknown attr=1>text</Unknown>", "text"},
      {"broken <b", "broken <b"},
  };
  for (const auto& c : cases) EXPECT_EQ(XTPMarkupToPlainText(c.markup), CString(c.plain)) << c.markup;
  CWindowDC dc(nullptr);
  CFont font;
  font.CreatePointFont(90, "Tahoma");
  CFont* old = dc.SelectObject(&font);
  CXTPMarkupContext markup;
  CSize plain = markup.MeasureMarkup(&dc, "WWWW");
  CSize bold = markup.MeasureMarkup(&dc, "<b>WWWW</b>");
  CSize two = markup.MeasureMarkup(&dc, "WWWW<br/>WW");
  EXPECT_GE(bold.cx, plain.cx);
  // The second line is narrower, so the width is that of the widest line, not the sum.
  EXPECT_EQ(two.cx, plain.cx);
  EXPECT_GT(two.cy, plain.cy);
  // The font is destroyed before the DC, so it must be deselected first.
  dc.SelectObject(old);
}

// Two rows of tools answered by the window's hit test, with a title and a description each.
class RowsOwner : public Host {
 public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override {
    if (point.x < 0 || point.x >= 100 || point.y < 0 || point.y >= 40) return -1;
    // Rows are 20 high: y = 25 gives 25 / 20 = 1. Row 0 is a valid hit, which is why a miss
    // returns -1.
    const int row = point.y / 20;
    pTI->hwnd = m_hWnd;
    pTI->rect = CRect(0, row * 20, 100, row * 20 + 20);
    const char* text = row == 0 ? "Bar.Close" : "Bar.Open";
    // Allocated with malloc because, by the MFC hit-test convention, the caller releases the text
    // with free.
    pTI->lpszText = static_cast<LPSTR>(malloc(std::strlen(text) + 1));
    std::strcpy(pTI->lpszText, text);
    // A caller may pass a plain TOOLINFO; writing the extended fields into it would run past its
    // end.
    if (pTI->cbSize >= sizeof(XTP_TOOLTIP_TOOLINFO_EX)) {
      auto* extended = static_cast<XTP_TOOLTIP_TOOLINFO_EX*>(pTI);
      extended->strTitle = row == 0 ? "Close" : "Open";
      extended->strDescription = row == 0 ? "收盘价" : "";
    }
    return row;
  }
};

TEST_F(TipContextTest, AnOwnTipWindowShowsTheHitToolAfterTheDelay) {
  platform::ManualClock clock;
  RowsOwner owner;
  CXTPToolTipContext ctx;
  auto* tip = new CXTPToolTipContextToolTip(&ctx);
  ctx.SetToolTip(tip);
  ctx.ShowTitleAndDescription();
  ctx.SetDelayTime(400);
  const auto move = [&](int x, int y) {
    ctx.FilterToolTipMessage(&owner, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Pump();
  };
  move(10, 5);
  EXPECT_FALSE(tip->IsTipVisible()) << "not before the delay";
  EXPECT_EQ(tip->GetPendingTool().strTitle, CString("Close"));
  clock.AdvanceMs(400);
  Pump();
  ASSERT_TRUE(tip->IsTipVisible());
  EXPECT_EQ(tip->GetTool().strText, CString("Bar.Close"));
  EXPECT_EQ(tip->GetTool().strDescription, CString("收盘价"));
  CRect shown, host;
  tip->GetWindowRect(&shown);
  owner.GetWindowRect(&host);
  EXPECT_EQ(shown.left, host.right + 2) << "beside its owner";
  EXPECT_GT(shown.Height(), 0);
  // Both y = 5 and y = 8 fall in row 0, so the hit is unchanged.
  move(50, 8);
  EXPECT_TRUE(tip->IsTipVisible()) << "moving on the same tool keeps it";
  move(10, 25);
  EXPECT_FALSE(tip->IsTipVisible()) << "another tool waits for its own delay";
  clock.AdvanceMs(400);
  Pump();
  EXPECT_EQ(tip->GetTool().strTitle, CString("Open"));
  // nHit is the value OnToolHitTest returned, here row 1.
  EXPECT_EQ(tip->GetTool().nHit, 1);
  move(300, 300);
  EXPECT_FALSE(tip->IsTipVisible()) << "off the tools";
  ctx.SetDelayTime(0);
  move(10, 5);
  EXPECT_TRUE(tip->IsTipVisible()) << "no delay: at once";
  // Sent without Pump, so the tip has to hide within the call itself.
  ctx.FilterToolTipMessage(&owner, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 5));
  EXPECT_FALSE(tip->IsTipVisible()) << "a press ends it";
}

}  // namespace
