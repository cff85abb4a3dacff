// Tool-tip contexts pick the tool under the mouse; the small markup's plain text and
// its bold runs.
#include "protest.h"

namespace {

using namespace protest;

class TipContextTest : public ProTest {};

TEST_F(TipContextTest, ToolUnderTheMouse) {
  Host host;
  CXTPToolTipContext ctx;
  ctx.AddTool(&host, 1, CRect(0, 0, 50, 20), "买入", "下单");
  ctx.AddTool(&host, 2, CRect(60, 0, 110, 20), "<b>卖出</b> 平仓");
  ctx.EnableMarkup();
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(ctx.GetCurrentTool(), 1u);
  EXPECT_EQ(ctx.GetShownText(), CString("下单")) << "the title alone without descriptions";
  ctx.ShowTitleAndDescription();
  EXPECT_EQ(ctx.GetShownText(), CString("买入"));
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(70, 5));
  EXPECT_EQ(ctx.GetCurrentTool(), 2u);
  EXPECT_EQ(ctx.GetShownText(), CString("卖出 平仓"));
  ctx.FilterToolTipMessage(&host, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  EXPECT_EQ(ctx.GetCurrentTool(), 0u);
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
  EXPECT_EQ(two.cx, plain.cx);
  EXPECT_GT(two.cy, plain.cy);
  dc.SelectObject(old);
}

}  // namespace
