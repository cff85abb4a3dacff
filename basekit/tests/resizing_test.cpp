// The proportional resizing manager.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "kittest.h"
#include "platform/commctrl.h"
#include "platform/testing/display.h"

namespace kittest {
namespace {

// A terminal screen as far as resizing asks it: its two fonts and its base manager.
class CFontScreen : public CTestScreen {
 public:
  CFont font;
  CFont bold;
  CResizingMan* base = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_SCREEN_FONT) return reinterpret_cast<LRESULT>(&font);
    if (message == WM_TIV_GET_SCREEN_BOLD_FONT) return reinterpret_cast<LRESULT>(&bold);
    if (message == WM_TIV_GET_BASE_RESIZING_MAN) return reinterpret_cast<LRESULT>(base);
    return CTestScreen::WindowProc(message, wParam, lParam);
  }
};

// A control that answers messages of the resizing protocol as told and records them.
class CProtocolWnd : public CWnd {
 public:
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::map<UINT, LRESULT> answers;
  std::vector<Received> received;
  double startRates[2] = {0, 0};

  bool Got(UINT message) const {
    for (const Received& r : received)
      if (r.message == message) return true;
    return false;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    static const std::set<UINT> protocol = {
        WM_TIV_RESIZE_START_RATE, WM_TIV_RESIZE_EXCLUDE,     WM_TIV_RESIZE_WANT_MOVED, WM_TIV_RESIZE_MOVED,
        WM_TIV_RESIZE_WANT_DEFSIZE, WM_TIV_RESIZE_GET_MODE,  WM_TIV_RESIZE_DEFSIZE,    WM_TIV_RESIZE_IS_CONTAINER,
        WM_TIV_RESIZE_REGISTER,   WM_TIV_RESIZE_UNREGISTER,  WM_TIV_RESIZE_OWN_LAYOUT};
    if (protocol.count(message)) {
      received.push_back({message, wParam, lParam});
      if (message == WM_TIV_RESIZE_START_RATE) {
        startRates[0] = *reinterpret_cast<double*>(wParam);
        startRates[1] = *reinterpret_cast<double*>(lParam);
      }
      auto it = answers.find(message);
      return it == answers.end() ? 0 : it->second;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A library screen whose resizing manager is set from outside.
class CManagedLibraryScreen : public CScriptDllBaseWnd {
 public:
  CManagedLibraryScreen() : CScriptDllBaseWnd("BasekitResizingLibraryScreen") {}
  void Use(CResizingMan* manager) { m_pResizingMan = manager; }
};

class ResizingTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ::InitCommonControls();  // the standard control classes
    CTestMainFrame& frame = MainFrame();
    frame.MoveWindow(0, 0, 1000, 800);
    ASSERT_TRUE(screen_.CreateEx(0, nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1));
  }
  void TearDown() override {
    if (screen_.GetSafeHwnd()) screen_.DestroyWindow();
    KitTest::TearDown();
  }

  // A plain framework window, child of parent.
  std::unique_ptr<CWnd> Plain(CWnd* parent, CRect rc, UINT id = 100) {
    auto wnd = std::make_unique<CWnd>();
    EXPECT_TRUE(wnd->Create(nullptr, "w", WS_CHILD | WS_VISIBLE, rc, parent, id));
    return wnd;
  }
  std::unique_ptr<CProtocolWnd> Protocol(CWnd* parent, CRect rc, std::map<UINT, LRESULT> answers) {
    auto wnd = std::make_unique<CProtocolWnd>();
    wnd->answers = std::move(answers);
    EXPECT_TRUE(wnd->Create(nullptr, "p", WS_CHILD | WS_VISIBLE, rc, parent, 101));
    return wnd;
  }
  HWND Control(const char* cls, CWnd* parent, CRect rc, DWORD style = 0) {
    HWND hwnd = ::CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, rc.left, rc.top, rc.Width(), rc.Height(),
                                 parent->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(200)), nullptr,
                                 nullptr);
    EXPECT_NE(hwnd, nullptr) << cls;
    return hwnd;
  }
  static CRect PlaceOf(HWND hwnd) {
    CRect rc;
    ::GetWindowRect(hwnd, &rc);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  }
  static CRect PlaceOf(CWnd* wnd) { return PlaceOf(wnd->GetSafeHwnd()); }
  static const RESIZE_CHILD_INFO* RecordOf(CResizingMan& manager, HWND hwnd) {
    CPtrArray* records = manager.GetChildArray();
    for (INT_PTR i = 0; i < records->GetSize(); ++i) {
      auto* r = static_cast<RESIZE_CHILD_INFO*>(records->GetAt(i));
      if (r->hWnd == hwnd) return r;
    }
    return nullptr;
  }

  CFontScreen screen_;  // the terminal screen (owner screen) of every managed window
};

TEST_F(ResizingTest, DoublingTheWidthScalesEveryChildButAnExcludedOne) {
  auto plain = Plain(&screen_, CRect(10, 10, 50, 30));
  HWND button = Control("Button", &screen_, CRect(60, 10, 100, 30));
  auto excluded = Protocol(&screen_, CRect(120, 10, 160, 30), {{WM_TIV_RESIZE_EXCLUDE, 1}});
  auto inner = Protocol(excluded.get(), CRect(2, 2, 12, 12), {});
  auto panel = Plain(&screen_, CRect(0, 50, 100, 100));
  auto nested = Plain(panel.get(), CRect(5, 5, 25, 25));

  CResizingMan manager;
  ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
  EXPECT_EQ(manager.GetOwnerScreen(), &screen_);
  EXPECT_EQ(manager.GetChildArray()->GetSize(), 4);  // plain, button, panel, nested
  EXPECT_EQ(RecordOf(manager, inner->GetSafeHwnd()), nullptr);

  screen_.MoveWindow(0, 0, 400, 100);
  ASSERT_EQ(manager.ChangeSize(400, 100, 0), 1);
  EXPECT_EQ(PlaceOf(plain.get()), CRect(20, 10, 100, 30));
  EXPECT_EQ(PlaceOf(button), CRect(120, 10, 200, 30));
  EXPECT_EQ(PlaceOf(excluded.get()), CRect(120, 10, 160, 30));
  EXPECT_EQ(PlaceOf(inner.get()), CRect(2, 2, 12, 12));
  EXPECT_EQ(PlaceOf(panel.get()), CRect(0, 50, 200, 100));
  EXPECT_EQ(PlaceOf(nested.get()), CRect(10, 5, 50, 25));  // in its parent's coordinates
  double rx = 0, ry = 0;
  manager.GetCurrResizingRate(rx, ry);
  EXPECT_EQ(rx, 2.0);
  EXPECT_EQ(ry, 1.0);
  manager.GetCurrChangeRate(rx, ry);
  EXPECT_EQ(rx, 1.0);
  EXPECT_EQ(ry, 0.0);
  ::DestroyWindow(button);
}

TEST_F(ResizingTest, EdgesAreScaledAndCutOneByOne) {
  auto child = Plain(&screen_, CRect(11, 7, 53, 31));
  CResizingMan manager;
  ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
  // 1.5 by 0.7: left 16.5, right 79.5, top 4.9, bottom 21.7, each cut.
  ASSERT_EQ(manager.ChangeSize(300, 70, 0), 1);
  EXPECT_EQ(PlaceOf(child.get()), CRect(16, 4, 79, 21));
  CRect design;
  EXPECT_EQ(manager.GetDefRectWnd(child.get(), design), 1);
  EXPECT_EQ(design, CRect(11, 7, 53, 31));
  EXPECT_EQ(manager.GetDefRectWnd(nullptr, design), 0);
  EXPECT_EQ(design, CRect(0, 0, 200, 100));
}

TEST_F(ResizingTest, TheSameSizeIsPlacedAgainOnlyWhenForced) {
  auto child = Plain(&screen_, CRect(10, 10, 50, 30));
  CResizingMan manager;
  ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
  child->MoveWindow(0, 0, 5, 5);
  EXPECT_EQ(manager.ChangeSize(200, 100, 0), 0);
  EXPECT_EQ(PlaceOf(child.get()), CRect(0, 0, 5, 5));
  EXPECT_EQ(manager.ChangeSize(200, 100, 1), 1);
  EXPECT_EQ(PlaceOf(child.get()), CRect(10, 10, 50, 30));
  // Suspended, nothing is placed; shown again, the present size is placed.
  manager.SetShowHideMode(0);
  EXPECT_FALSE(screen_.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(manager.ChangeSize(400, 200, 1), 0);
  screen_.MoveWindow(0, 0, 400, 100);
  manager.SetShowHideMode(1);
  EXPECT_TRUE(screen_.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(PlaceOf(child.get()), CRect(20, 10, 100, 30));
  EXPECT_EQ(manager.ChangeSize(0, 100, 1), 0);
  EXPECT_EQ(manager.ChangeSize(100, -1, 1), 0);
}

TEST_F(ResizingTest, WithoutControlsOrScreenNothingIsRecorded) {
  CResizingMan empty;
  EXPECT_EQ(empty.CreateDefInfo(&screen_, 200, 100), 0);
  EXPECT_EQ(empty.ChangeSize(400, 200, 1), 0);
  EXPECT_EQ(empty.CreateDefInfo(nullptr, 200, 100), 0);
  auto child = Plain(&screen_, CRect(1, 1, 5, 5));
  EXPECT_EQ(empty.CreateDefInfo(&screen_, 0, 100), 0);
  // A window outside any terminal screen has no owner screen.
  auto outside = Plain(&MainFrame(), CRect(300, 300, 400, 400));
  auto inside = Plain(outside.get(), CRect(1, 1, 5, 5));
  CResizingMan orphan;
  EXPECT_EQ(orphan.CreateDefInfo(outside.get(), 100, 100), 0);
}

TEST_F(ResizingTest, ControlsChooseHowTheyAreRecorded) {
  auto moved = Protocol(&screen_, CRect(0, 0, 20, 20), {{WM_TIV_RESIZE_WANT_MOVED, 1}});
  auto movedChild = Plain(moved.get(), CRect(1, 1, 5, 5));
  auto sized = Protocol(&screen_, CRect(20, 0, 60, 30), {{WM_TIV_RESIZE_WANT_DEFSIZE, 1}, {WM_TIV_RESIZE_GET_MODE, 2}});
  auto sizedChild = Plain(sized.get(), CRect(1, 1, 5, 5));
  auto container = Protocol(&screen_, CRect(60, 0, 80, 20), {{WM_TIV_RESIZE_IS_CONTAINER, 1}});
  auto containerChild = Plain(container.get(), CRect(1, 1, 5, 5));
  auto own = Protocol(&screen_, CRect(80, 0, 100, 20), {{WM_TIV_RESIZE_OWN_LAYOUT, 1}, {WM_TIV_RESIZE_GET_MODE, 1}});
  auto ownChild = Plain(own.get(), CRect(1, 1, 5, 5));
  HWND tab = Control(WC_TABCONTROL, &screen_, CRect(100, 0, 150, 40));
  HWND button = Control("Button", &screen_, CRect(150, 0, 170, 20));

  CResizingMan manager;
  ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
  for (CProtocolWnd* wnd : {moved.get(), sized.get(), container.get(), own.get()}) {
    EXPECT_TRUE(wnd->Got(WM_TIV_RESIZE_START_RATE));
    EXPECT_EQ(wnd->startRates[0], 1.0);
    EXPECT_EQ(wnd->startRates[1], 1.0);
  }
  struct {
    HWND hwnd;
    BYTE mode;
    int moveNotice;
  } recorded[] = {{moved->GetSafeHwnd(), 3, 1}, {sized->GetSafeHwnd(), 2, 0}, {container->GetSafeHwnd(), 3, 0},
                  {own->GetSafeHwnd(), 1, 0},   {tab, 3, 0},                  {button, 0, 0},
                  {sizedChild->GetSafeHwnd(), 0, 0}};
  for (const auto& r : recorded) {
    const RESIZE_CHILD_INFO* record = RecordOf(manager, r.hwnd);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->nMode, r.mode);
    EXPECT_EQ(record->bMoveNotice, r.moveNotice);
  }
  for (CWnd* notRecorded : {movedChild.get(), containerChild.get(), ownChild.get()})
    EXPECT_EQ(RecordOf(manager, notRecorded->GetSafeHwnd()), nullptr);
  // The sized control was told its design size.
  bool told = false;
  for (const auto& r : sized->received)
    if (r.message == WM_TIV_RESIZE_DEFSIZE) told = r.wParam == 40 && r.lParam == 30;
  EXPECT_TRUE(told);
  // The control that asked for it hears of every move.
  moved->received.clear();
  manager.ChangeSize(300, 100, 0);
  platform::test::PumpMessages();
  EXPECT_TRUE(moved->Got(WM_TIV_RESIZE_MOVED));
  ::DestroyWindow(tab);
  ::DestroyWindow(button);
}

TEST_F(ResizingTest, AComboBoxIsPlacedWithItsListAndItsFieldScaled) {
  HWND combo = Control("ComboBox", &screen_, CRect(10, 10, 110, 90), CBS_DROPDOWNLIST);
  const int closed = PlaceOf(combo).Height();
  ASSERT_GT(closed, 6);
  CResizingMan manager;
  ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
  const RESIZE_CHILD_INFO* record = RecordOf(manager, combo);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->nComboHeight, closed);
  EXPECT_GT(record->nBottom - record->nTop, closed);  // the rectangle with the list down
  EXPECT_EQ(manager.GetChildArray()->GetSize(), 1);   // its edit and list are not recorded
  ASSERT_EQ(manager.ChangeSize(200, 200, 0), 1);
  EXPECT_EQ(::SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 2 * closed - 6);
  EXPECT_EQ(PlaceOf(combo).left, 10);
  EXPECT_EQ(PlaceOf(combo).top, 20);
  ::DestroyWindow(combo);
}

TEST_F(ResizingTest, TheScreensFontsFollowItsSizeWithinTheirLimits) {
  CFont& reference = TIV_AFX_DATA::GetData().fontNormal;
  ASSERT_EQ(reference.GetSafeHandle(), nullptr);
  ASSERT_TRUE(reference.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
  ASSERT_TRUE(screen_.font.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
  ASSERT_TRUE(screen_.bold.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
  HWND normalText = Control("Static", &screen_, CRect(10, 10, 50, 30));
  HWND boldText = Control("Static", &screen_, CRect(60, 10, 100, 30));
  ::SendMessage(normalText, WM_SETFONT, reinterpret_cast<WPARAM>(screen_.font.GetSafeHandle()), FALSE);
  ::SendMessage(boldText, WM_SETFONT, reinterpret_cast<WPARAM>(screen_.bold.GetSafeHandle()), FALSE);
  {
    CResizingMan manager;  // the reference font is taken by the first manager after it exists
    ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
    auto heights = [&] {
      LOGFONT normal{}, bold{};
      screen_.font.GetLogFont(&normal);
      screen_.bold.GetLogFont(&bold);
      EXPECT_EQ(normal.lfHeight, bold.lfHeight);
      EXPECT_EQ(bold.lfWeight, FW_BOLD);
      return -normal.lfHeight;
    };
    EXPECT_EQ(heights(), 15);  // the design size keeps the reference height
    struct {
      int cx, cy, height;
    } cases[] = {
        {400, 100, 15},  // twice as wide: no more than the reference height
        {200, 200, 15},  // twice as high: limited by twice the scaled width
        {400, 200, 30},
        {20, 100, 2},    // the width limits it
        {2, 1, 1},       // never below one pixel
    };
    for (const auto& c : cases) {
      manager.ChangeSize(c.cx, c.cy, 0);
      EXPECT_EQ(heights(), c.height) << c.cx << "x" << c.cy;
      EXPECT_EQ(::SendMessage(normalText, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(screen_.font.GetSafeHandle()));
      EXPECT_EQ(::SendMessage(boldText, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(screen_.bold.GetSafeHandle()));
    }
  }
  ::DestroyWindow(normalText);
  ::DestroyWindow(boldText);
  reference.DeleteObject();
}

TEST_F(ResizingTest, AContainerHearsOfItsManagers) {
  auto container = Protocol(&screen_, CRect(0, 0, 200, 100), {{WM_TIV_RESIZE_IS_CONTAINER, 1}});
  auto managed = Plain(container.get(), CRect(0, 0, 100, 50));
  auto child = Plain(managed.get(), CRect(1, 1, 5, 5));
  auto manager = std::make_unique<CResizingMan>();
  ASSERT_EQ(manager->CreateDefInfo(managed.get(), 100, 50), 1);
  EXPECT_EQ(manager->GetContainer(), container.get());
  ASSERT_FALSE(container->received.empty());
  const auto& reg = container->received.back();
  EXPECT_EQ(reg.message, static_cast<UINT>(WM_TIV_RESIZE_REGISTER));
  EXPECT_EQ(reg.wParam, reinterpret_cast<WPARAM>(manager.get()));
  EXPECT_EQ(reg.lParam, reinterpret_cast<LPARAM>(managed.get()));
  const WPARAM self = reinterpret_cast<WPARAM>(manager.get());
  manager.reset();
  EXPECT_EQ(container->received.back().message, static_cast<UINT>(WM_TIV_RESIZE_UNREGISTER));
  EXPECT_EQ(container->received.back().wParam, self);
}

TEST_F(ResizingTest, ManagersInsideALibraryScreenRegisterWithItsBase) {
  auto* library = new CManagedLibraryScreen;
  ASSERT_NE(library->CreateDLLScreen(&screen_, CRect(), nullptr, "s", CSize(200, 100)), nullptr);
  auto direct = Plain(library, CRect(150, 0, 200, 20));
  auto inner = Protocol(library, CRect(0, 0, 100, 50), {{WM_TIV_RESIZE_OWN_LAYOUT, 1}});
  auto control = Plain(inner.get(), CRect(10, 10, 30, 20));

  CResizingMan base;
  ASSERT_EQ(base.CreateDefInfo(library, 200, 100), 1);
  EXPECT_EQ(base.GetBaseManager(), &base);
  EXPECT_EQ(base.GetBaseWnd(), library);
  EXPECT_EQ(RecordOf(base, control->GetSafeHwnd()), nullptr);  // inner places its own children
  library->Use(&base);  // the library screen now answers with its base manager

  auto sub = std::make_unique<CResizingMan>();
  ASSERT_EQ(sub->CreateDefInfo(inner.get(), 100, 50), 1);
  EXPECT_EQ(sub->GetBaseWnd(), library);
  EXPECT_EQ(sub->GetBaseManager(), &base);
  ASSERT_EQ(base.GetSubManagerArray()->GetSize(), 1);
  EXPECT_EQ(base.GetSubManagerArray()->GetAt(0), sub.get());

  // Back at its design size the base places the sub-managers' controls too.
  sub->ChangeSize(200, 100, 0);
  EXPECT_EQ(PlaceOf(control.get()), CRect(20, 20, 60, 40));
  base.ChangeSize(200, 100, 1);
  EXPECT_EQ(PlaceOf(control.get()), CRect(10, 10, 30, 20));

  // A control handed elsewhere leaves the manager that held it.
  CPtrArray held;
  sub->GetChildArray(inner.get(), &held);
  EXPECT_EQ(held.GetSize(), 1);
  base.RemoveWndFromParentLink(control.get());
  EXPECT_EQ(RecordOf(*sub, control->GetSafeHwnd()), nullptr);

  sub.reset();
  EXPECT_EQ(base.GetSubManagerArray()->GetSize(), 0);
  library->Use(nullptr);
  library->DestroyWindow();
}

TEST_F(ResizingTest, ASubManagerOutlivesItsBaseSafely) {
  auto inner = Plain(&screen_, CRect(0, 0, 100, 50), 102);
  auto control = Plain(inner.get(), CRect(10, 10, 30, 20));
  auto direct = Plain(&screen_, CRect(150, 0, 200, 20));
  auto base = std::make_unique<CResizingMan>();
  ASSERT_EQ(base->CreateDefInfo(&screen_, 200, 100), 1);
  screen_.base = base.get();  // the terminal screen answers with its base manager
  CResizingMan sub;
  ASSERT_EQ(sub.CreateDefInfo(inner.get(), 100, 50), 1);
  EXPECT_EQ(sub.GetBaseManager(), base.get());
  EXPECT_EQ(base->GetSubManagerArray()->GetSize(), 1);
  base.reset();
  screen_.base = nullptr;
  EXPECT_EQ(sub.GetBaseManager(), nullptr);
}

TEST_F(ResizingTest, DesignRectanglesAreRescaledByTheirModes) {
  auto both = Protocol(&screen_, CRect(10, 10, 50, 30), {{WM_TIV_RESIZE_IS_CONTAINER, 1}});  // mode 3
  auto none = Plain(&screen_, CRect(60, 10, 100, 30));                                     // mode 0
  CResizingMan manager;
  ASSERT_EQ(manager.CreateDefInfo(&screen_, 200, 100), 1);
  manager.ChangeDefRectWnd(2.0, 1.0);
  EXPECT_EQ(manager.GetDefRect(), CRect(0, 0, 400, 100));
  CRect design;
  manager.GetDefRectWnd(both.get(), design);
  EXPECT_EQ(design, CRect(20, 10, 100, 30));
  manager.GetDefRectWnd(none.get(), design);
  EXPECT_EQ(design, CRect(60, 10, 100, 30));
  // Then placed for the present size, half the new design width.
  EXPECT_EQ(PlaceOf(both.get()), CRect(10, 10, 50, 30));
  EXPECT_EQ(PlaceOf(none.get()), CRect(30, 10, 50, 30));
  manager.ChangeDefRectWnd(none.get(), CRect(0, 0, 10, 10));
  manager.GetDefRectWnd(none.get(), design);
  EXPECT_EQ(design, CRect(0, 0, 10, 10));
}

}  // namespace
}  // namespace kittest
