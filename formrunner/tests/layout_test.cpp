// A screen's layout: zoom ratios and scaled fonts, anchoring, size modes, sub screens,
// and the drawing of windowless objects, with screenshots at zoom 1 and 1.5.
#include "formparts/grid.h"
#include "formparts/textobjects.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "screentest.h"

namespace layout_test {

using screentest::CFormWriter;
using screentest::ScreenTest;

// A control with a plain window at its object's rectangle.
class CWindowedControl : public CIFControl {
 public:
  CWnd window;
  void CreateControl(CWnd* pParent) override {
    window.Create("STATIC", "", WS_CHILD | WS_VISIBLE, GetBaseObject()->GetRect(), pParent,
                  static_cast<UINT>(GetBaseObject()->GetCtrlID()));
  }
};

// A manager whose "Button" objects get windowed controls.
template <class Base>
class CWindowedManager : public Base {
 protected:
  CIFControl* CreateControlFor(const CString& strType, formparts::CBaseObject*, CWnd** ppSelf) override {
    if (strType != "Button") return nullptr;
    auto* control = new CWindowedControl;
    *ppSelf = &control->window;
    return control;
  }
};

class LayoutTest : public ScreenTest {
 protected:
  // Loads the form into a manager of the given kind, owned by the facade.
  template <class Manager>
  void LoadInto(CWrappingScreen& facade, const std::string& name) {
    auto* manager = new Manager;
    host_.facade = &facade;
    manager->SetWrappingScreen(&facade);
    manager->SetIFBaseForm(&host_);
    ASSERT_TRUE(manager->CreateScreenWindow(CWrappingScreen::GetScreenPath(name.c_str()), CRect(0, 0, 400, 300),
                                            &parent_, 100));
    facade.SetScreenWnd(manager);
  }
  static CRect WindowRect(CWrappingScreen& facade, int id) {
    CRect rect;
    CWnd* wnd = facade.GetScreenWnd()->GetDlgItem(id);
    if (wnd == nullptr) return rect;
    wnd->GetWindowRect(&rect);
    facade.GetScreenWnd()->ScreenToClient(&rect);
    return rect;
  }
  static int FontHeight(CFont* font) {
    LOGFONT description{};
    if (font == nullptr || ::GetObject(font->GetSafeHandle(), sizeof description, &description) == 0) return 0;
    return std::abs(description.lfHeight);
  }
};

TEST_F(LayoutTest, ZoomGivesRatiosFromTheDesignSizeAndAFontTwelveTimesTheSmaller) {
  CFormWriter form;
  form.Add("Button", "Order", CRect(40, 30, 140, 60), 11);
  form.Write(Folder(), "zoom");
  CWrappingScreen facade;
  LoadInto<CWindowedManager<CMainScreenManager>>(facade, "zoom");
  CScreenManager* manager = facade.GetScreenManager();
  CFont normal;
  normal.CreatePointFont(110, "Arial");
  facade.SetFont(&normal);
  facade.SetSizeMode(4);
  facade.MoveScreen(800, 300);
  EXPECT_FLOAT_EQ(manager->GetRatioX(), 2.0005f);
  EXPECT_FLOAT_EQ(manager->GetRatioY(), 1.0f);
  EXPECT_EQ(FontHeight(manager->GetScaledFont()), 12);
  ASSERT_NE(manager->GetBoldFont(), nullptr) << "the bold font is made without one from the host";
  LOGFONT bold{};
  ::GetObject(manager->GetBoldFont()->GetSafeHandle(), sizeof bold, &bold);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  EXPECT_EQ(std::abs(bold.lfHeight), 12);
  EXPECT_EQ(WindowRect(facade, 11), CRect(80, 30, 280, 60));

  facade.MoveScreen(800, 600);
  EXPECT_EQ(FontHeight(manager->GetScaledFont()), 24);
  EXPECT_EQ(WindowRect(facade, 11), CRect(80, 60, 280, 120));

  facade.MoveScreen(0, 0);
  EXPECT_FLOAT_EQ(manager->GetRatioY(), 2.0005f) << "0 x 0 changes nothing";
  EXPECT_EQ(FontHeight(manager->GetScaledFont()), 24);
}

TEST_F(LayoutTest, ASubScreenScalesItsControlsButNotItsFonts) {
  CFormWriter form;
  form.Add("Button", "Order", CRect(40, 30, 140, 60), 11);
  form.Write(Folder(), "sub");
  CWrappingScreen facade(1);
  LoadInto<CWindowedManager<CSubScreenManager>>(facade, "sub");
  facade.SetSizeMode(4);
  facade.MoveScreen(800, 600);
  EXPECT_EQ(facade.GetScreenManager()->GetScaledFont(), nullptr);
  EXPECT_EQ(WindowRect(facade, 11), CRect(80, 60, 280, 120));
  EXPECT_TRUE(host_.calls.empty()) << "a sub screen does not tell the host about reading";
}

TEST_F(LayoutTest, AnchoredControlsFollowTheEdgesAndBackToTheDesignSize) {
  CFormWriter form;
  form.Add("Button", "Bottom", CRect(10, 250, 60, 270), 11)->SetPositionMode(2);
  form.Add("Button", "Right", CRect(340, 10, 390, 30), 12)->SetPositionMode(4);
  form.Add("Button", "Both", CRect(340, 250, 390, 270), 13)->SetPositionMode(8);
  form.Add("Button", "Stretch", CRect(10, 10, 300, 200), 14)->SetAutoSizing(1);
  form.Write(Folder(), "anchor");
  CWrappingScreen facade;
  LoadInto<CWindowedManager<CMainScreenManager>>(facade, "anchor");
  facade.SetSizeMode(2);
  facade.MoveScreen(500, 400);
  EXPECT_EQ(WindowRect(facade, 11), CRect(10, 350, 60, 370));
  EXPECT_EQ(WindowRect(facade, 12), CRect(440, 10, 490, 30));
  EXPECT_EQ(WindowRect(facade, 13), CRect(440, 350, 490, 370));
  EXPECT_EQ(WindowRect(facade, 14), CRect(10, 10, 400, 300)) << "stretched by the edges' distances";

  facade.MoveScreen(400, 300);
  EXPECT_EQ(WindowRect(facade, 11), CRect(10, 350, 60, 370)) << "the design height moves nothing";
  EXPECT_EQ(WindowRect(facade, 12), CRect(340, 10, 390, 30)) << "the design width moves back";
  EXPECT_EQ(WindowRect(facade, 14), CRect(10, 10, 300, 200));

  facade.MoveScreen(300, 200);
  EXPECT_EQ(WindowRect(facade, 12), CRect(340, 10, 390, 30)) << "below the active size: the active place";
  EXPECT_EQ(WindowRect(facade, 14), CRect(10, 10, 300, 200));
}

TEST_F(LayoutTest, GrowingAndExpandingMoveTheObjectsAndTellTheHost) {
  CFormWriter form;
  form.Add("Button", "Order", CRect(40, 30, 140, 60), 11);
  form.Add("Static", "Price", CRect(10, 100, 110, 120), 12);
  form.Write(Folder(), "grow");
  CWrappingScreen facade;
  LoadInto<CWindowedManager<CMainScreenManager>>(facade, "grow");
  CScreenManager* manager = facade.GetScreenManager();
  facade.SetSizeMode(2);
  facade.MoveScreen(CSize(600, 450), CSize(200, 150));
  EXPECT_EQ(facade.GetSizeMode(), 2) << "moved as zoom, then the mode it had";
  EXPECT_EQ(WindowRect(facade, 11), CRect(60, 45, 210, 90));
  EXPECT_EQ(manager->GetBaseObject(0)->GetRect(), CRect(60, 45, 210, 90)) << "each edge times 1.5, rounded";
  EXPECT_EQ(manager->GetBaseObject(1)->GetRect(), CRect(15, 150, 165, 180));

  manager->ExpandWindow(50, TRUE, TRUE);
  ASSERT_EQ(host_.moves.size(), 1u);
  EXPECT_EQ(host_.moves[0], CRect(0, 0, 600, 500));
  EXPECT_EQ(WindowRect(facade, 11), CRect(60, 95, 210, 140));
  EXPECT_EQ(manager->GetBaseObject(1)->GetRect(), CRect(15, 200, 165, 230));
  manager->ExpandWindow(30, FALSE, FALSE);
  EXPECT_EQ(host_.moves[1], CRect(0, 0, 630, 450));
  EXPECT_EQ(manager->GetBaseObject(1)->GetRect(), CRect(15, 200, 165, 230));
}

TEST_F(LayoutTest, SizeModeEightIsAnchoringToTheDesignRectangle) {
  CFormWriter form(CSize(400, 300));
  form.Write(Folder(), "eight");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "eight"), 1);
  facade.MoveScreen(10, 10, 500, 400);
  facade.SetSizeMode(8);
  EXPECT_EQ(facade.GetSizeMode(), 2);
  EXPECT_EQ(facade.GetScreenManager()->GetActiveRect(), CRect(0, 0, 400, 300));
  facade.SetSizeMode(1);
  EXPECT_EQ(facade.GetScreenManager()->GetActiveRect(), CRect(10, 10, 510, 410));
}

TEST_F(LayoutTest, WindowlessObjectsAreDrawnAtTheirScaledPlaces) {
  CFormWriter form(CSize(400, 300));
  form.SetBKDSPKind(1);  // gradient
  form.SetBackgroundColor(RGB(210, 225, 240));
  auto* title = form.AddAs<formparts::CBaseStatic>("Static", "Title", CRect(20, 20, 200, 44), 1);
  title->SetFixBkgnd(TRUE);
  title->SetFaceColor(RGB(250, 240, 200));
  title->SetTitle("rb2701 螺纹钢");
  title->SetBorderStyle(1);
  auto* price = form.AddAs<formparts::CBaseStatic>("Static", "Price", CRect(220, 20, 380, 44), 2);
  price->SetFixBkgnd(TRUE);
  price->SetFaceColor(RGB(200, 240, 200));
  price->SetTitle("3512.50");
  price->SetHAlign(2);
  auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Quotes", CRect(20, 60, 380, 280), 3);
  grid->SetDrawObject(TRUE);
  grid->SetCol(3);
  grid->SetRow(4);
  const char* const headers[] = {"合约", "最新价", "涨跌"};
  for (LONG c = 0; c < 3; ++c) grid->GetCellBase(c, 0)->SetTitle(headers[c]);
  grid->GetCellBase(0, 1)->SetTitle("rb2701");
  grid->GetCellBase(1, 1)->SetTitle("3512");
  grid->GetCellBase(2, 1)->SetTitle("-8");
  form.Write(Folder(), "drawn");

  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "drawn"), 1);
  parent_.ShowWindow(SW_SHOWNOACTIVATE);
  const HWND screen = facade.GetScreenWnd()->GetSafeHwnd();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen, Screenshot("drawn_zoom_1")));
  CPoint inside(150, 40);  // in the title
  facade.GetScreenWnd()->ClientToScreen(&inside);
  EXPECT_EQ(platform::test::ReadPixel(inside.x, inside.y), RGB(250, 240, 200));
  CPoint price15(390, 50);  // right of the price at zoom 1, inside it at 1.5: (330, 30) to (570, 66)
  facade.GetScreenWnd()->ClientToScreen(&price15);
  EXPECT_NE(platform::test::ReadPixel(price15.x, price15.y), RGB(200, 240, 200));

  facade.ZoomScreen(0, 0, 1.5f, 1.5f);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen, Screenshot("drawn_zoom_1_5")));
  EXPECT_EQ(platform::test::ReadPixel(price15.x, price15.y), RGB(200, 240, 200));
  CPoint grown(290, 60);  // the title at 1.5: (30, 30) to (300, 66)
  facade.GetScreenWnd()->ClientToScreen(&grown);
  EXPECT_EQ(platform::test::ReadPixel(grown.x, grown.y), RGB(250, 240, 200));
}

}  // namespace layout_test
