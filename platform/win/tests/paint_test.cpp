// Painting bookkeeping: update regions, WM_PAINT/WM_ERASEBKGND/WM_NCPAINT, the DC
// hand-over with visible regions clipped by the clip styles, and the region type.
#include <map>

#include "platform/detail/win.h"
#include "wintest.h"

using namespace wintest;
using platform::Region;

namespace {

// Stands in for the GDI library: records what BeginPaint and GetDC hand over.
class RecordingProvider : public platform::DCProvider {
 public:
  HDC Acquire(const platform::DCRequest& r) override {
    requests.push_back(r);
    return reinterpret_cast<HDC>(static_cast<uintptr_t>(0x900 + requests.size()));
  }
  void Release(HWND, HDC dc) override { released.push_back(dc); }
  std::vector<platform::DCRequest> requests;
  std::vector<HDC> released;
};

// HRGN values for the tests: small integers naming regions in a map.
class MapBridge : public platform::RegionBridge {
 public:
  bool Read(HRGN rgn, Region* out) override {
    auto it = regions.find(rgn);
    if (it == regions.end()) return false;
    *out = it->second;
    return true;
  }
  bool Write(HRGN rgn, const Region& r) override {
    regions[rgn] = r;
    return true;
  }
  void Delete(HRGN rgn) override { regions.erase(rgn); }
  std::map<HRGN, Region> regions;
};

class Paint : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    previous_ = platform::SetDCProvider(&provider_);
    previousBridge_ = platform::SetRegionBridge(&bridge_);
  }
  void TearDown() override {
    WinTest::TearDown();
    platform::SetDCProvider(previous_);
    platform::SetRegionBridge(previousBridge_);
  }
  RecordingProvider provider_;
  MapBridge bridge_;
  platform::DCProvider* previous_ = nullptr;
  platform::RegionBridge* previousBridge_ = nullptr;
};

TEST(RegionType, SetOperations) {
  Region r(RECT{0, 0, 10, 10});
  r.Add(RECT{5, 5, 15, 15});
  EXPECT_EQ(r.Complexity(), COMPLEXREGION);
  RECT b = r.Bounds();
  RECT expect{0, 0, 15, 15};
  EXPECT_TRUE(EqualRect(&b, &expect));
  EXPECT_TRUE(r.Contains(POINT{12, 12}));
  EXPECT_FALSE(r.Contains(POINT{12, 2}));
  EXPECT_FALSE(r.Contains(POINT{15, 14}));  // right edge excluded
  r.Subtract(RECT{0, 0, 15, 5});
  r.Subtract(RECT{0, 10, 15, 15});
  EXPECT_TRUE(r == Region(RECT{0, 5, 15, 10}));
  EXPECT_EQ(r.Complexity(), SIMPLEREGION);  // several rectangles covering their bounds
  r.Intersect(RECT{3, 0, 4, 100});
  EXPECT_TRUE(r == Region(RECT{3, 5, 4, 10}));
  r.Offset(10, 10);
  EXPECT_TRUE(r.Contains(POINT{13, 15}));
  r.Subtract(r.Bounds());
  EXPECT_TRUE(r.Empty());
  EXPECT_EQ(r.Complexity(), NULLREGION);
}

TEST_F(Paint, InvalidateValidateAndUpdateRect) {
  HWND h = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 102, 102);
  UpdateWindow(h);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  ASSERT_TRUE(GetUpdateRect(h, &r, FALSE));
  RECT both{10, 5, 40, 20};
  EXPECT_TRUE(EqualRect(&r, &both));
  ValidateRect(h, &a);
  GetUpdateRect(h, &r, FALSE);
  EXPECT_TRUE(EqualRect(&r, &b));
  // Outside the client area counts for nothing.
  ValidateRect(h, nullptr);
  RECT outside{200, 200, 300, 300};
  InvalidateRect(h, &outside, FALSE);
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  HRGN rgn = reinterpret_cast<HRGN>(static_cast<uintptr_t>(0x55));
  bridge_.regions[rgn] = Region(RECT{1, 2, 3, 4});
  InvalidateRgn(h, rgn, FALSE);
  HRGN out = reinterpret_cast<HRGN>(static_cast<uintptr_t>(0x56));
  EXPECT_EQ(GetUpdateRgn(h, out, FALSE), SIMPLEREGION);
  EXPECT_TRUE(bridge_.regions[out] == Region(RECT{1, 2, 3, 4}));
  ValidateRgn(h, rgn);
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
}

TEST_F(Paint, BeginPaintHandsOverTheClippedArea) {
  HWND h = Make(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 100, 100, 202, 202);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, h);
  UpdateWindow(h);
  provider_.requests.clear();
  provider_.released.clear();
  TheLog().Clear();
  RECT a{10, 10, 100, 100};
  InvalidateRect(h, &a, TRUE);
  // WS_CLIPCHILDREN: the child's area is not the child's to repaint.
  RECT r;
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
  PAINTSTRUCT ps;
  SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* res) {
    if (hwnd == h && msg == WM_PAINT) {
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      *res = 0;
      return true;
    }
    return false;
  });
  UpdateWindow(h);
  auto seen = Only(TheLog().Take(), {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}, h);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_TRUE(EqualRect(&ps.rcPaint, &a));
  EXPECT_FALSE(ps.fErase);  // DefWindowProc erased with the class brush
  ASSERT_EQ(provider_.requests.size(), 1u);
  const platform::DCRequest& req = provider_.requests[0];
  EXPECT_TRUE(req.paint);
  EXPECT_EQ(req.origin.x, 101);
  EXPECT_EQ(req.origin.y, 101);
  // Visible: the client area without the child; update: the invalid rectangle on screen.
  Region visible(RECT{101, 101, 301, 301});
  visible.Subtract(RECT{101, 101, 151, 151});
  EXPECT_TRUE(req.visible == visible);
  EXPECT_TRUE(req.update == Region(RECT{111, 111, 201, 201}));
  ASSERT_EQ(provider_.released.size(), 1u);
  EXPECT_EQ(provider_.released[0], ps.hdc);
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
}

TEST_F(Paint, ChildrenShareTheInvalidAreaWithoutClipChildren) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 50, 50, 50, 50, h);
  UpdateWindow(h);
  RECT a{60, 60, 80, 80};
  InvalidateRect(h, &a, FALSE);
  RECT r;
  ASSERT_TRUE(GetUpdateRect(child, &r, FALSE));
  RECT inChild{10, 10, 30, 30};
  EXPECT_TRUE(EqualRect(&r, &inChild));
  // Parents are painted first.
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(m.hwnd, h);
  DispatchMessage(&m);
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(m.hwnd, child);
  DispatchMessage(&m);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Paint, SiblingsClipWithClipSiblings) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  // The child created first is above its later siblings.
  HWND upper = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 50, 100, 100, h);
  HWND lower = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100, h);
  (void)upper;
  Region v = platform::VisibleRegion(lower, false, false, true);
  Region expect(RECT{0, 0, 100, 100});
  expect.Subtract(RECT{50, 50, 150, 150});
  EXPECT_TRUE(v == expect);
  // Another top-level window above covers part of it as well.
  HWND cover = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  v = platform::VisibleRegion(lower, false, false, true);
  expect.Subtract(RECT{0, 0, 20, 20});
  EXPECT_TRUE(v == expect);
  // Hiding the cover exposes what it hid.
  UpdateWindow(h);
  UpdateWindow(lower);
  ShowWindow(cover, SW_HIDE);
  RECT r;
  ASSERT_TRUE(GetUpdateRect(lower, &r, FALSE));
  RECT hidden{0, 0, 20, 20};
  EXPECT_TRUE(EqualRect(&r, &hidden));
}

TEST_F(Paint, RedrawWindowFlags) {
  HWND h = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 200, 200);
  UpdateWindow(h);
  TheLog().Clear();
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(Only(TheLog().Take(), {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}, h),
            (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
  // An internal paint asks for WM_PAINT without an update region.
  RedrawWindow(h, nullptr, nullptr, RDW_INTERNALPAINT);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, h, WM_PAINT, WM_PAINT, PM_REMOVE));
  DispatchMessage(&m);
  EXPECT_FALSE(PeekMessage(&m, h, WM_PAINT, WM_PAINT, PM_REMOVE));
  // A hidden window collects no update region.
  ShowWindow(h, SW_HIDE);
  InvalidateRect(h, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  ShowWindow(h, SW_SHOW);
  EXPECT_TRUE(GetUpdateRect(h, &r, FALSE));  // shown: all of it
}

TEST_F(Paint, DummyDCsWithoutAProvider) {
  platform::SetDCProvider(nullptr);
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  HDC dc = GetDC(h);
  EXPECT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), h);
  EXPECT_EQ(ReleaseDC(h, dc), 1);
  PAINTSTRUCT ps;
  EXPECT_NE(BeginPaint(h, &ps), nullptr);
  EndPaint(h, &ps);
  platform::SetDCProvider(&provider_);
}

}  // namespace
