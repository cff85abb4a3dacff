// The shaped dialog (its region from a region data block, refused when malformed; the
// outline drag), the flowing text, the transparent statics and the picture button's states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/shapedwnd.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;
using platform::test::ReadPixel;

// ---------------------------------------------------------------------------------------
// Region data blocks.

struct Rect16 {
  LONG l, t, r, b;
};

std::vector<BYTE> RegionBlock(const std::vector<Rect16>& rects) {
  DWORD head[4] = {32, 1, DWORD(rects.size()), DWORD(16 * rects.size())};
  LONG bound[4] = {0, 0, 0, 0};
  for (const Rect16& r : rects) {
    bound[2] = std::max(bound[2], r.r);
    bound[3] = std::max(bound[3], r.b);
  }
  std::vector<BYTE> out(32 + 16 * rects.size());
  std::memcpy(out.data(), head, 16);
  std::memcpy(out.data() + 16, bound, 16);
  for (size_t i = 0; i < rects.size(); ++i) std::memcpy(out.data() + 32 + 16 * i, &rects[i], 16);
  return out;
}

void PutDword(std::vector<BYTE>& b, size_t at, DWORD v) { std::memcpy(b.data() + at, &v, 4); }

// An L: the left half full height, the right half only on top; 200 x 120.
const std::vector<Rect16> kShapeL = {{0, 0, 100, 120}, {100, 0, 200, 60}};

TEST(ShapedRegionTest, ABlockBuildsItsRectangles) {
  std::vector<BYTE> block = RegionBlock(kShapeL);
  HRGN rgn = CRGNDlg::CreateRegionFromData(block.data(), DWORD(block.size()));
  ASSERT_NE(rgn, nullptr);
  EXPECT_TRUE(::PtInRegion(rgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(rgn, 50, 119));
  EXPECT_TRUE(::PtInRegion(rgn, 199, 59));
  EXPECT_FALSE(::PtInRegion(rgn, 150, 90)) << "the uncovered corner";
  EXPECT_FALSE(::PtInRegion(rgn, 200, 10));
  ::DeleteObject(rgn);

  // Scaled, and with trailing bytes after the rectangles (a padded resource).
  block.resize(block.size() + 7, 0xEE);
  rgn = CRGNDlg::CreateRegionFromData(block.data(), DWORD(block.size()), 2.0, 0.5);
  ASSERT_NE(rgn, nullptr);
  RECT box{};
  ::GetRgnBox(rgn, &box);
  EXPECT_EQ(box.right, 400);
  EXPECT_EQ(box.bottom, 60);
  EXPECT_FALSE(::PtInRegion(rgn, 300, 45));
  ::DeleteObject(rgn);
}

TEST(ShapedRegionTest, MalformedBlocksAreRefused) {
  const std::vector<BYTE> good = RegionBlock(kShapeL);
  struct Case {
    const char* what;
    std::vector<BYTE> data;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"shorter than the header", std::vector<BYTE>(good.begin(), good.begin() + 31)});
  {
    auto b = good;
    PutDword(b, 0, 28);
    cases.push_back({"header size 28", b});
  }
  {
    auto b = good;
    PutDword(b, 0, 0xFFFFFFFF);
    cases.push_back({"header size huge", b});
  }
  {
    auto b = good;
    PutDword(b, 4, 2);
    cases.push_back({"type 2", b});
  }
  {
    auto b = good;
    PutDword(b, 8, 3);
    cases.push_back({"count above the rectangles present", b});
  }
  {
    auto b = good;
    PutDword(b, 8, 0x10000001);  // 16 * count wraps to 16
    PutDword(b, 12, 16);
    cases.push_back({"count whose size wraps", b});
  }
  {
    auto b = good;
    PutDword(b, 12, 16);
    cases.push_back({"size not 16 x count", b});
  }
  {
    auto b = good;
    PutDword(b, 8, 0);
    PutDword(b, 12, 0);
    cases.push_back({"no rectangles", b});
  }
  cases.push_back({"truncated rectangles", std::vector<BYTE>(good.begin(), good.end() - 5)});
  cases.push_back({"inverted rectangle", RegionBlock({{0, 0, 100, 120}, {150, 0, 100, 60}})});

  for (const Case& c : cases) {
    HRGN rgn = CRGNDlg::CreateRegionFromData(c.data.empty() ? nullptr : c.data.data(), DWORD(c.data.size()));
    EXPECT_EQ(rgn, nullptr) << c.what;
    if (rgn) ::DeleteObject(rgn);
  }
}

// ---------------------------------------------------------------------------------------
// The dialog.

// A popup dialog template without controls.
std::vector<BYTE> PopupTemplate() {
  std::vector<BYTE> b;
  auto word = [&b](WORD w) { b.insert(b.end(), {BYTE(w), BYTE(w >> 8)}); };
  auto dword = [&word](DWORD d) { word(WORD(d)), word(WORD(d >> 16)); };
  dword(WS_POPUP | WS_VISIBLE);
  dword(0);
  word(0);
  for (WORD v : {0, 0, 100, 60}) word(v);
  word(0), word(0), word(0);
  return b;
}

class FixtureRgnDlg : public CRGNDlg {
 public:
  FixtureRgnDlg(std::vector<BYTE> block, LPCSTR name = "IDR_RGN1")
      : CRGNDlg(0, nullptr, name), block_(std::move(block)) {}
  bool useBlock = true;
  bool Open(int x, int y) {
    tmpl_ = PopupTemplate();
    if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl_.data()), nullptr)) return false;
    SetWindowPos(&CWnd::wndTop, x, y, 200, 120, SWP_NOACTIVATE);
    UpdateWindow();
    return true;
  }

 protected:
  BOOL LoadRegionData(const void*& pData, DWORD& dwSize) override {
    if (!useBlock) return CRGNDlg::LoadRegionData(pData, dwSize);
    pData = block_.data();
    dwSize = DWORD(block_.size());
    return TRUE;
  }

 private:
  std::vector<BYTE> block_;
  std::vector<BYTE> tmpl_;
};

// A plain window that paints itself in one colour.
class SolidWnd : public CWnd {
 public:
  explicit SolidWnd(COLORREF clr) : clr_(clr) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      CRect rc;
      GetClientRect(&rc);
      CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&rc, clr_);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  COLORREF clr_;
};

class ShapedDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(below_.CreateEx(0, nullptr, "below", WS_POPUP | WS_VISIBLE, 250, 250, 500, 400, nullptr, 0));
    below_.UpdateWindow();
  }
  void TearDown() override {
    if (below_.GetSafeHwnd()) below_.DestroyWindow();
    PumpMessages();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  SolidWnd below_{RGB(40, 160, 90)};
};

TEST_F(ShapedDlgTest, TheRegionShapesTheWindowAndClicksOutsideGoBelow) {
  FixtureRgnDlg dlg(RegionBlock(kShapeL));
  ASSERT_TRUE(dlg.Open(300, 300));
  ASSERT_NE(dlg.GetRegion(), nullptr);
  EXPECT_TRUE(::PtInRegion(dlg.GetRegion(), 150, 30));

  HRGN windowRgn = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(::GetWindowRgn(dlg.GetSafeHwnd(), windowRgn), ERROR);
  EXPECT_FALSE(::PtInRegion(windowRgn, 150, 90));
  EXPECT_TRUE(::PtInRegion(windowRgn, 150, 30));
  EXPECT_NE(windowRgn, dlg.GetRegion());
  ::DeleteObject(windowRgn);

  EXPECT_EQ(::WindowFromPoint(CPoint(350, 350)), dlg.GetSafeHwnd());
  EXPECT_EQ(::WindowFromPoint(CPoint(450, 390)), below_.GetSafeHwnd()) << "outside the outline";
  dlg.DestroyWindow();
}

TEST_F(ShapedDlgTest, WithoutAUsableRegionTheDialogStaysRectangular) {
  std::vector<BYTE> bad = RegionBlock(kShapeL);
  PutDword(bad, 12, 48);
  FixtureRgnDlg malformed(bad);
  ASSERT_TRUE(malformed.Open(300, 300));
  EXPECT_EQ(malformed.GetRegion(), nullptr);
  EXPECT_EQ(::WindowFromPoint(CPoint(450, 390)), malformed.GetSafeHwnd());
  malformed.DestroyWindow();

  FixtureRgnDlg missing({}, "NO_SUCH_REGION");
  missing.useBlock = false;
  ASSERT_TRUE(missing.Open(300, 300));
  EXPECT_EQ(missing.GetRegion(), nullptr);
  EXPECT_EQ(::WindowFromPoint(CPoint(450, 390)), missing.GetSafeHwnd());
  // The drag degenerates to a plain move.
  InjectMouseButton(platform::test::Button::Left, true, 320, 320);
  PumpMessages();
  InjectMouseMove(340, 330);
  InjectMouseButton(platform::test::Button::Left, false, 340, 330);
  PumpMessages();
  CRect rc;
  missing.GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(320, 310));
  missing.DestroyWindow();
}

TEST_F(ShapedDlgTest, TheOutlineFollowsTheMouseAndTheDialogMovesOnRelease) {
  FixtureRgnDlg dlg(RegionBlock(kShapeL));
  ASSERT_TRUE(dlg.Open(300, 300));
  PumpMessages();
  // Where the outline's top-left corner will be: on the window below.
  const COLORREF before = ReadPixel(400, 370);
  const COLORREF beforeNext = ReadPixel(410, 380);

  InjectMouseButton(platform::test::Button::Left, true, 350, 350);  // client (50, 50)
  PumpMessages();
  EXPECT_TRUE(dlg.IsDragging());
  InjectMouseMove(450, 420);
  PumpMessages();
  CRect rc;
  dlg.GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(300, 300)) << "the window stays while the outline moves";
  EXPECT_EQ(ReadPixel(400, 370), RGB(255 - GetRValue(before), 255 - GetGValue(before), 255 - GetBValue(before)));

  InjectMouseMove(460, 430);
  PumpMessages();
  EXPECT_EQ(ReadPixel(400, 370), before) << "the old outline is removed";
  EXPECT_NE(ReadPixel(410, 380), beforeNext);

  InjectMouseButton(platform::test::Button::Left, false, 460, 430);
  PumpMessages();
  EXPECT_FALSE(dlg.IsDragging());
  EXPECT_EQ(::GetCapture(), nullptr);
  dlg.GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(410, 380, 610, 500)) << "the grab point lies under the release point";
  dlg.DestroyWindow();
}

TEST_F(ShapedDlgTest, LosingTheCaptureEndsTheDragWhereItWas) {
  FixtureRgnDlg dlg(RegionBlock(kShapeL));
  ASSERT_TRUE(dlg.Open(300, 300));
  PumpMessages();
  const COLORREF before = ReadPixel(400, 370);
  InjectMouseButton(platform::test::Button::Left, true, 350, 350);
  InjectMouseMove(450, 420);
  PumpMessages();
  ASSERT_TRUE(dlg.IsDragging());
  ::ReleaseCapture();
  PumpMessages();
  EXPECT_FALSE(dlg.IsDragging());
  EXPECT_EQ(ReadPixel(400, 370), before) << "no outline is left on the screen";
  InjectMouseButton(platform::test::Button::Left, false, 460, 430);
  PumpMessages();
  CRect rc;
  dlg.GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(300, 300));
  dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// The flowing text.

class FlowEditTest : public ShapedDlgTest {
 protected:
  void Make(CFlowEdit& edit, int width) {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(10, 10, 10 + width, 30), &below_, 100));
  }
  // In the shared 12-pixel font the text is drawn with (the system font until a main frame
  // has made it).
  static int SpaceWidth(CFlowEdit& edit) {
    CClientDC dc(&edit);
    CFont& shared = TIV_AFX_DATA::GetData().fontSmall;
    CFont* old = shared.GetSafeHandle() ? dc.SelectObject(&shared) : nullptr;
    const int width = dc.GetTextExtent(" ", 1).cx;
    if (old) dc.SelectObject(old);
    return width;
  }
  static void Step(CFlowEdit& edit) { edit.SendMessage(WM_TIMER, CFlowEdit::FLOW_TIMER, 0); }
};

TEST_F(FlowEditTest, PaddingKeepsAGapAfterShortTextsOnly) {
  CFlowEdit edit(RGB(0, 0, 0), RGB(255, 255, 255));
  EXPECT_FALSE(edit.HasOwnFont());
  EXPECT_EQ(edit.GetGapWidth(), 100);
  Make(edit, 300);
  const int sw = SpaceWidth(edit);
  ASSERT_GT(sw, 0);

  edit.SetFlowText("AB");
  const CString& text = edit.GetFlowText();
  ASSERT_EQ(text.Left(2), CString("AB"));
  const int spaces = text.GetLength() - 2;
  EXPECT_EQ(text.Mid(2), CString(' ', spaces));
  EXPECT_EQ(spaces, 25 + 100 / sw);
  EXPECT_GE(edit.GetDrawRect().Height(), 20);

  CFlowEdit wide(RGB(0, 0, 0), RGB(255, 255, 255));
  Make(wide, 60);
  const CString longText( 'W', 80);
  wide.SetFlowText(longText);
  EXPECT_EQ(wide.GetFlowText(), longText + CString(' ', 25)) << "no extra gap after a wide text";
}

TEST_F(FlowEditTest, TheTextRotatesOneCharacterPerStep) {
  CFlowEdit edit(RGB(0, 0, 0), RGB(255, 255, 255));
  Make(edit, 300);
  edit.SetFlowText("ABC");
  const int len = edit.GetFlowText().GetLength();
  EXPECT_EQ(edit.GetScrollIndex(), 2);
  EXPECT_EQ(edit.GetShownText().Right(2), CString("AB")) << "first frame: all but the last character at the edge";
  Step(edit);
  EXPECT_EQ(edit.GetShownText().Right(3), CString("ABC"));
  Step(edit);
  EXPECT_EQ(edit.GetShownText().Right(4), CString("ABC "));
  EXPECT_EQ(edit.GetShownText().Left(1), CString(" "));
  for (int i = 4; i < len; ++i) Step(edit);
  EXPECT_EQ(edit.GetScrollIndex(), 0) << "round again at the end";
  EXPECT_EQ(edit.GetShownText(), edit.GetFlowText());
  Step(edit);
  EXPECT_EQ(edit.GetShownText().Right(1), CString("A")) << "re-enters from the right";

  // Setting the text again restarts.
  edit.SetFlowText("XY");
  EXPECT_EQ(edit.GetScrollIndex(), 1);
}

TEST_F(FlowEditTest, MultiByteCharactersMoveWhole) {
  // Two two-byte characters, one ASCII letter, one four-byte character, and a two-byte last one.
  const char* text = "\xd6\xd0\xce\xc4" "x" "\x81\x30\x81\x30" "\xb9\xfa";
  CFlowEdit edit(RGB(0, 0, 0), RGB(255, 255, 255));
  Make(edit, 300);
  edit.SetFlowText(text);
  const CString& flow = edit.GetFlowText();
  std::set<int> starts;
  for (LPCSTR p = flow; *p; p = ::CharNext(p)) starts.insert(int(p - LPCSTR(flow)));
  EXPECT_EQ(edit.GetScrollIndex(), 9) << "the last character starts there";
  for (int i = 0; i < flow.GetLength() + 2; ++i) {
    EXPECT_EQ(starts.count(edit.GetScrollIndex()), 1u) << "step " << i << " index " << edit.GetScrollIndex();
    Step(edit);
  }
}

TEST_F(FlowEditTest, AnEmptyTextFlowsSpaces) {
  CFlowEdit edit(RGB(0, 0, 0), RGB(255, 255, 255));
  Make(edit, 300);
  edit.SetFlowText("");
  EXPECT_EQ(edit.GetScrollIndex(), -1);
  EXPECT_EQ(edit.GetShownText(), edit.GetFlowText());
  Step(edit);
  EXPECT_EQ(edit.GetScrollIndex(), 0);
  CString flow = edit.GetFlowText();
  EXPECT_EQ(flow.Trim(), CString(""));
}

TEST_F(FlowEditTest, TextIsDrawnAgainstTheRightEdge) {
  CFlowEdit edit(RGB(255, 0, 0), RGB(255, 255, 255));
  Make(edit, 300);
  edit.SetFlowText("MMMM");
  Step(edit);  // all but the last letter, ending at the right edge
  Step(edit);  // the whole text ending there
  CRect rc;
  edit.GetWindowRect(&rc);
  auto redIn = [&](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = rc.top; y < rc.bottom; ++y) {
        const COLORREF c = ReadPixel(x, y);
        if (GetRValue(c) > 200 && GetGValue(c) < 120) ++n;
      }
    return n;
  };
  EXPECT_GT(redIn(rc.right - 60, rc.right), 0);
  EXPECT_EQ(redIn(rc.left, rc.right - 120), 0);
  EXPECT_EQ(ReadPixel(rc.left + 5, rc.top + 5), RGB(255, 255, 255));
}

// ---------------------------------------------------------------------------------------
// Statics.

TEST_F(ShapedDlgTest, StaticsAnswerTheirColoursAndCaptionsShowThePictureBehind) {
  CTransparentStatic plain(RGB(10, 20, 30), RGB(200, 210, 220));
  ASSERT_TRUE(plain.Create("x", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &below_, 101));
  CClientDC dc(&plain);
  const LRESULT brush = below_.SendMessage(WM_CTLCOLORSTATIC, WPARAM(dc.GetSafeHdc()), LPARAM(plain.GetSafeHwnd()));
  ASSERT_NE(brush, 0);
  LOGBRUSH lb{};
  ::GetObject(HBRUSH(brush), sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, RGB(200, 210, 220));
  EXPECT_EQ(dc.GetTextColor(), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetBkColor(), RGB(200, 210, 220));

  CGradientTransparentStatic caption(RGB(255, 0, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ASSERT_TRUE(caption.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 80), &below_, 102));
  caption.SetCaption("&File");
  EXPECT_EQ(caption.GetCaption(), CString("&File"));
  PumpMessages();
  CRect rc;
  caption.GetWindowRect(&rc);
  int red = 0;
  for (int x = rc.left; x < rc.left + 60; ++x)
    for (int y = rc.top; y < rc.bottom; ++y)
      if (GetRValue(ReadPixel(x, y)) > 200 && GetGValue(ReadPixel(x, y)) < 120) ++red;
  EXPECT_GT(red, 0) << "the caption is drawn";
  EXPECT_EQ(ReadPixel(rc.right - 5, rc.top + 3), RGB(40, 160, 90)) << "no background of its own";
}

// ---------------------------------------------------------------------------------------
// The picture button.

HINSTANCE TerminalResources() {
  static HINSTANCE h = ::LoadLibrary("termres.dll");
  return h;
}

// Draws the button in the given item state into a bitmap and reads the pixels back.
class ButtonCanvas {
 public:
  ButtonCanvas(CXTRollOverButton3& button, UINT state) {
    CRect rc;
    button.GetClientRect(&rc);
    w_ = rc.Width();
    h_ = rc.Height();
    CClientDC screen(nullptr);
    dc_.CreateCompatibleDC(&screen);
    bmp_.CreateCompatibleBitmap(&screen, w_, h_);
    old_ = dc_.SelectObject(&bmp_);
    dc_.FillSolidRect(0, 0, w_, h_, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = button.GetSafeHwnd();
    dis.hDC = dc_.GetSafeHdc();
    dis.rcItem = rc;
    button.DrawItem(&dis);
  }
  ~ButtonCanvas() { dc_.SelectObject(old_); }
  COLORREF At(int x, int y) const { return dc_.GetPixel(x, y); }

 private:
  CDC dc_;
  CBitmap bmp_;
  CBitmap* old_ = nullptr;
  int w_ = 0, h_ = 0;
};

class RollOverTest : public ShapedDlgTest {
 protected:
  void SetUp() override {
    ShapedDlgTest::SetUp();
    ASSERT_NE(TerminalResources(), nullptr) << "termres must be in the program folder";
    oldRes_ = AfxGetResourceHandle();
    AfxSetResourceHandle(TerminalResources());
    ASSERT_TRUE(strip_.LoadBitmap(776));
    stripDC_.CreateCompatibleDC(nullptr);
    oldStrip_ = stripDC_.SelectObject(&strip_);
  }
  void TearDown() override {
    stripDC_.SelectObject(oldStrip_);
    AfxSetResourceHandle(oldRes_);
    ShapedDlgTest::TearDown();
  }
  bool Make(CXTRollOverButton3& b, DWORD style, int id) {
    if (!b.Create("", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 83, 42), &below_, id)) return false;
    b.SetBitmaps(776, 53, 22);
    return true;
  }
  // Whether the drawn image at (x0, y0) is cell `cell` of the strip (mask colour shows the fill).
  ::testing::AssertionResult ShowsCell(const ButtonCanvas& c, int cell, int x0, int y0, COLORREF fill) {
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 53; ++x) {
        COLORREF want = stripDC_.GetPixel(cell * 53 + x, y);
        if (want == CXTRollOverButton3::MASK_COLOR) want = fill;
        if (c.At(x0 + x, y0 + y) != want)
          return ::testing::AssertionFailure() << "cell " << cell << " differs at " << x << "," << y;
      }
    return ::testing::AssertionSuccess();
  }
  HINSTANCE oldRes_ = nullptr;
  CBitmap strip_;
  CDC stripDC_;
  CBitmap* oldStrip_ = nullptr;
};

TEST_F(RollOverTest, StatesPickTheirCellAndPressingShiftsUnlessFlat) {
  CXTRollOverButton3 raised, flat;
  ASSERT_TRUE(Make(raised, BS_PUSHBUTTON, 201));
  ASSERT_TRUE(Make(flat, BS_OWNERDRAW, 202));
  EXPECT_FALSE(raised.IsFlat());
  EXPECT_TRUE(flat.IsFlat()) << "an owner-drawn template style makes it flat";
  EXPECT_EQ(raised.GetStyle() & 0xF, DWORD(BS_OWNERDRAW));
  ASSERT_TRUE(raised.HasImage());
  EXPECT_EQ(raised.GetCurrentBitmapID(), 776u);
  EXPECT_EQ(raised.GetCellSize(), CSize(53, 22));
  raised.SetBackColor(RGB(9, 9, 9));
  flat.SetBackColor(RGB(9, 9, 9));

  // 73 x 32 client: a 53 x 22 image without text is centred at (10, 5).
  struct Case {
    const char* what;
    UINT state;
    bool hover;
    int cell;
  };
  const Case cases[] = {
      {"normal", 0, false, 2},
      {"hover", 0, true, 1},
      {"pressed", ODS_SELECTED, true, 0},
      {"disabled", ODS_DISABLED, true, 2},
  };
  for (const Case& c : cases) {
    for (CXTRollOverButton3* b : {&raised, &flat}) {
      b->SendMessage(WM_MOUSELEAVE, 0, 0);
      if (c.hover) b->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
      ASSERT_EQ(bool(b->IsHover()), c.hover);
      ButtonCanvas canvas(*b, c.state);
      const int shift = (b == &raised && (c.state & ODS_SELECTED)) ? 1 : 0;
      EXPECT_TRUE(ShowsCell(canvas, c.cell, 10 + shift, 5 + shift, RGB(9, 9, 9)))
          << c.what << (b == &flat ? " flat" : " raised");
      // The hover frame: raised, sunken while pressed, never on a flat button.
      COLORREF corner = canvas.At(0, 0);
      if (b == &flat || !c.hover)
        EXPECT_EQ(corner, RGB(9, 9, 9)) << c.what;
      else
        EXPECT_EQ(corner, ::GetSysColor(c.state & ODS_SELECTED ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT)) << c.what;
    }
  }
  EXPECT_EQ(CXTRollOverButton3::ImageIndexForState(ODS_SELECTED | ODS_DISABLED, FALSE), 0);
}

TEST_F(RollOverTest, HoverFollowsTheMouseAndAFocusChangeDrawsNothing) {
  CXTRollOverButton3 b;
  ASSERT_TRUE(Make(b, BS_PUSHBUTTON, 203));
  const ULONG_PTR cursor = ::GetClassLongPtr(b.GetSafeHwnd(), GCL_HCURSOR);
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
  EXPECT_TRUE(b.IsHover());
  EXPECT_EQ(::GetClassLongPtr(b.GetSafeHwnd(), GCL_HCURSOR), cursor) << "no HAND cursor here: unchanged";
  b.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(b.IsHover());

  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 73, 32);
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, 73, 32, RGB(1, 2, 3));
  DRAWITEMSTRUCT dis{};
  dis.itemAction = ODA_FOCUS;
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = CRect(0, 0, 73, 32);
  b.DrawItem(&dis);
  EXPECT_EQ(dc.GetPixel(36, 16), RGB(1, 2, 3));
  dc.SelectObject(old);
}

TEST_F(RollOverTest, TextLayoutAndTheCornerTriangle) {
  CXTRollOverButton3 b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 42), &below_, 204));
  b.SetBitmaps(776, 53, 22);
  b.SetBackColor(RGB(255, 255, 255));
  b.SetWindowText("OK");
  {
    // With text the image sits at the image offset, vertically centred.
    ButtonCanvas c(b, 0);
    EXPECT_TRUE(ShowsCell(c, 2, 4, 5, RGB(255, 255, 255)));
  }
  EXPECT_EQ(b.SetImagePos(CPoint(0, 0)), CPoint(0, 0));
  b.SetTextPos(CPoint(100, -1));
  {
    ButtonCanvas c(b, 0);
    EXPECT_TRUE(ShowsCell(c, 2, 0, 0, RGB(255, 255, 255))) << "fixed position";
  }
  EXPECT_EQ(b.SetImageOffset(20), 4) << "back to automatic layout";
  {
    ButtonCanvas c(b, 0);
    EXPECT_TRUE(ShowsCell(c, 2, 20, 5, RGB(255, 255, 255)));
  }
  b.SetDesignArea(RGB(0, 0, 255));
  {
    ButtonCanvas c(b, 0);
    EXPECT_EQ(c.At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(c.At(7, 1), RGB(0, 0, 255));
    EXPECT_EQ(c.At(1, 7), RGB(0, 0, 255));
    EXPECT_NE(c.At(7, 7), RGB(0, 0, 255)) << "a triangle, not a square";
  }
}

TEST_F(RollOverTest, AMissingStripLeavesFillAndText) {
  CXTRollOverButton3 b;
  ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 83, 42), &below_, 205));
  EXPECT_TRUE(b.SetBitmaps(65000, 53, 22));
  EXPECT_FALSE(b.HasImage());
  b.SetBackColor(RGB(20, 30, 40));
  ButtonCanvas c(b, 0);
  EXPECT_EQ(c.At(36, 16), RGB(20, 30, 40));
}

}  // namespace
