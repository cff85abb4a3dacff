// Order buttons: colour tables per state, bevel shades and the caption block.
#include <memory>
#include <vector>

#include "basekit/kitdata.h"
#include "mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

// A 60x24 memory surface to draw single items into.
class Surface {
 public:
  explicit Surface(CWnd* w) : screen_(w) {
    mem_.CreateCompatibleDC(&screen_);
    bmp_.CreateCompatibleBitmap(&screen_, 60, 24);
    old_ = mem_.SelectObject(&bmp_);
  }
  ~Surface() { mem_.SelectObject(old_); }
  DRAWITEMSTRUCT Item(UINT action, UINT state, HWND hwnd) {
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_BUTTON;
    d.itemAction = action;
    d.itemState = state;
    d.hwndItem = hwnd;
    d.hDC = mem_.GetSafeHdc();
    d.rcItem = CRect(0, 0, 60, 24);
    return d;
  }
  COLORREF At(int x, int y) { return mem_.GetPixel(x, y); }
  CDC& dc() { return mem_; }

 private:
  CClientDC screen_;
  CDC mem_;
  CBitmap bmp_;
  CBitmap* old_;
};

using OrderButtonTest = wptest::WpTest;

TEST_F(OrderButtonTest, CustomButtonStateColumns) {
  COrderCustomButton b;
  b.SetColor(COrderCustomButton::ORDER_BTN_SELL);
  int s = b.StateIndex(ODS_DISABLED);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_FRAME, s), 0xADADACu);
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_UPPER, s), 0xFFFFFFu);
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_LOWER, s), 0xF3F3F3u);
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_TEXT, s), 0xDDDDDDu);
  EXPECT_EQ(b.StateIndex(ODS_SELECTED | ODS_FOCUS | ODS_DISABLED), 2);  // pressed wins
  EXPECT_EQ(b.StateIndex(ODS_FOCUS), 0);

  b.SetColor(9);  // unknown kinds: the neutral look with light captions
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_FRAME, 1), 0x545353u);
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_TEXT, 0), 0xFFFFFFu);
  b.SetColor(COrderCustomButton::ORDER_BTN_NORMAL);
  EXPECT_EQ(b.GetTableColor(COrderCustomButton::CLR_TEXT, 0), 0x000000u);
}

TEST_F(OrderButtonTest, CustomButtonDrawsFrameFillsAndFreeCorners) {
  COrderCustomButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 1));
  b.SetColorFace(0x123456);
  b.SetColor(COrderCustomButton::ORDER_BTN_BUY);
  Surface s(&b);
  DRAWITEMSTRUCT d = s.Item(ODA_DRAWENTIRE, 0, b.GetSafeHwnd());
  b.DrawItem(&d);
  EXPECT_EQ(s.At(0, 0), 0x123456u);    // corner left for the surface colour
  EXPECT_EQ(s.At(30, 0), 0x0E0DD9u);   // frame
  EXPECT_EQ(s.At(30, 5), 0x4E50FCu);   // upper fill
  EXPECT_EQ(s.At(30, 18), 0x2828FEu);  // lower fill
  EXPECT_EQ(s.At(30, 23), 0x0E0DD9u);  // two-pixel bottom strip
  d = s.Item(ODA_DRAWENTIRE, ODS_SELECTED, b.GetSafeHwnd());
  b.DrawItem(&d);
  EXPECT_EQ(s.At(30, 5), 0x0807C3u);
}

TEST_F(OrderButtonTest, BevelShadesAreHeldInRange) {
  COrderButton b;
  b.SetColorFace(0xFFFFFF);
  EXPECT_EQ(b.GetHoverColor(), 0xFFFFFFu);
  b.SetColorFace(0x102030);
  EXPECT_EQ(b.GetHoverColor(), 0x182838u);

  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 2));
  b.SetColorFace(RGB(255, 0, 0));
  Surface s(&b);
  DRAWITEMSTRUCT d = s.Item(ODA_DRAWENTIRE, 0, b.GetSafeHwnd());
  b.DrawItem(&d);
  EXPECT_EQ(s.At(30, 0), RGB(183, 0, 0));    // outer line: darker, never wrapped
  EXPECT_EQ(s.At(30, 1), RGB(255, 20, 30));  // light bevel held at 255 in red
  EXPECT_EQ(s.At(30, 22), RGB(213, 0, 0));   // dark bevel
  EXPECT_EQ(s.At(30, 12), RGB(255, 0, 0));   // face
}

TEST_F(OrderButtonTest, FocusOnlyRequestTogglesFocusRectangle) {
  COrderButton b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 34), Host(), 3));
  Surface s(&b);
  s.dc().FillSolidRect(0, 0, 60, 24, RGB(0, 0, 0));
  DRAWITEMSTRUCT d = s.Item(ODA_FOCUS, ODS_FOCUS, b.GetSafeHwnd());
  b.DrawItem(&d);
  EXPECT_EQ(s.At(30, 12), RGB(0, 0, 0)) << "the body is not repainted";
  int inverted = 0;
  for (int x = 3; x < 57; ++x) inverted += s.At(x, 3) != RGB(0, 0, 0);
  EXPECT_GT(inverted, 0);
  d = s.Item(ODA_FOCUS, 0, b.GetSafeHwnd());  // focus gone: drawn again, which removes it
  b.DrawItem(&d);
  for (int x = 3; x < 57; ++x) EXPECT_EQ(s.At(x, 3), RGB(0, 0, 0)) << x;
}

TEST_F(OrderButtonTest, TwoLineCaptionBlockCountsFirstLineWider) {
  CClientDC dc(Host());
  CFont* old = dc.SelectObject(&TIV_AFX_DATA::GetData().fontBold);
  int wFirst = dc.GetTextExtent("Buy").cx, wSecond = dc.GetTextExtent("Open").cx;
  int h = dc.GetTextExtent("Buy\nOpen").cy;
  CRect rc = WpOrderCaptionRect(&dc, "Buy\nOpen", CRect(0, 0, 100, 60));
  int w = wFirst + 6 > wSecond ? wFirst + 6 : wSecond;
  EXPECT_EQ(rc.Width(), w);
  EXPECT_EQ(rc.Height(), 2 * h);
  EXPECT_EQ(rc.left, (100 - w) / 2);
  EXPECT_EQ(rc.top, (60 - 2 * h) / 2);
  dc.SelectObject(old);
}

TEST_F(OrderButtonTest, Screenshot) {
  const char* captions[] = {"买入", "卖出", "改单", "撤单", "普通"};
  std::vector<std::unique_ptr<COrderCustomButton>> buttons;
  for (int k = 0; k < 5; ++k) {
    auto b = std::make_unique<COrderCustomButton>();
    b->SetColorFace(0xFFFFFF);
    b->SetColor(k);
    b->Create(captions[k], WS_CHILD | WS_VISIBLE, CRect(10 + k * 70, 10, 74 + k * 70, 38), Host(), 10 + k);
    buttons.push_back(std::move(b));
  }
  auto off = std::make_unique<COrderCustomButton>();
  off->SetColorFace(0xFFFFFF);
  off->SetColor(0);
  off->Create("买入\n开仓", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(10, 50, 74, 90), Host(), 20);
  COrderButton plain;
  plain.SetColorFace(RGB(200, 210, 230));
  plain.Create("图表", WS_CHILD | WS_VISIBLE, CRect(90, 50, 154, 78), Host(), 21);
  platform::test::InjectMouseMove(5, 5);  // no button under the pointer
  Pump();
  Shot(Host(), "order_buttons");
  // On the screen each button shows its kind's frame, upper and lower halves and white (the
  // plain one black) caption; the disabled buy button the disabled shades.
  const struct {
    CWnd* button;
    COLORREF frame, upper, lower, text;
  } looks[] = {{buttons[0].get(), 0x0E0DD9, 0x4E50FC, 0x2828FE, 0xFFFFFF}, {buttons[1].get(), 0xB8700B, 0xE9A443, 0xD08C21, 0xFFFFFF},
               {buttons[2].get(), 0x306400, 0x54AF00, 0x458F00, 0xFFFFFF}, {buttons[3].get(), 0x0E5F39, 0x23B074, 0x278559, 0xFFFFFF},
               {buttons[4].get(), 0xADADAC, 0xFFFFFF, 0xF3F3F3, 0x000000}, {off.get(), 0xADADAC, 0xFFFFFF, 0xF3F3F3, 0xDDDDDD}};
  for (const auto& look : looks) {
    CRect r;
    look.button->GetWindowRect(&r);
    CString caption;
    look.button->GetWindowText(caption);
    SCOPED_TRACE(caption.GetString());
    EXPECT_EQ(platform::test::ReadPixel(r.left + r.Width() / 2, r.top), look.frame) << "top edge";
    EXPECT_EQ(platform::test::ReadPixel(r.left, r.top + r.Height() / 2), look.frame) << "left edge";
    EXPECT_EQ(platform::test::ReadPixel(r.left + 3, r.top + 3), look.upper);
    EXPECT_EQ(platform::test::ReadPixel(r.right - 4, r.bottom - 4), look.lower);
    int ink = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y)
      for (int x = r.left + 8; x < r.right - 8; ++x) ink += platform::test::ReadPixel(x, y) == look.text;
    EXPECT_GT(ink, 4) << "the caption (smoothed: its solid pixels)";
  }
}

}  // namespace
