// OpenGL windows on the headless display: the one pixel format and its refusals, contexts
// drawing into their window's buffer, SwapBuffers showing it upright within the DC's clip,
// two windows keeping their own pictures, a resized window, and the bitmap font lists.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/capture.h"
#include "platform/win32.h"
#include "platform/wingdi.h"
#include "platform/wingl.h"

// After the platform's headers, whose APIENTRY the OpenGL headers keep.
#include <GL/gl.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kWhite = RGB(255, 255, 255);

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

PIXELFORMATDESCRIPTOR Request() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 8;
  return pfd;
}

void ClearTo(COLORREF c) {
  glClearColor(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class WglTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "WglTestWindow";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClass(&wc);
  }
  void TearDown() override {
    wglMakeCurrent(nullptr, nullptr);
    for (HGLRC rc : contexts_) wglDeleteContext(rc);
    for (auto [h, dc] : windows_) {
      ReleaseDC(h, dc);
      DestroyWindow(h);
    }
    Pump();
  }
  // A visible 80 x 60 pop-up at (x, 100) with its pixel format and a context.
  HDC Make(int x, HGLRC* rc) {
    HWND h = CreateWindowEx(0, "WglTestWindow", "gl", WS_POPUP | WS_VISIBLE, x, 100, 80, 60, nullptr, nullptr,
                            nullptr, nullptr);
    Pump();
    HDC dc = GetDC(h);
    windows_.push_back({h, dc});
    const PIXELFORMATDESCRIPTOR pfd = Request();
    EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    *rc = wglCreateContext(dc);
    contexts_.push_back(*rc);
    return dc;
  }
  static COLORREF At(HDC dc, int x, int y) {
    POINT p{x, y};
    ClientToScreen(WindowFromDC(dc), &p);
    return platform::test::ReadPixel(p.x, p.y);
  }
  std::vector<std::pair<HWND, HDC>> windows_;
  std::vector<HGLRC> contexts_;
};

TEST_F(WglTest, OneFormatIsOfferedAndSetOncePerWindow) {
  HWND h = CreateWindowEx(0, "WglTestWindow", "gl", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(h);
  windows_.push_back({h, dc});
  PIXELFORMATDESCRIPTOR pfd = Request();
  EXPECT_EQ(ChoosePixelFormat(dc, &pfd), 1);
  struct Bad {
    const char* what;
    void (*spoil)(PIXELFORMATDESCRIPTOR&);
  } bad[] = {
      {"size", [](PIXELFORMATDESCRIPTOR& p) { p.nSize = 10; }},
      {"version", [](PIXELFORMATDESCRIPTOR& p) { p.nVersion = 2; }},
      {"colour index", [](PIXELFORMATDESCRIPTOR& p) { p.iPixelType = PFD_TYPE_COLORINDEX; }},
  };
  for (const Bad& b : bad) {
    PIXELFORMATDESCRIPTOR spoilt = Request();
    b.spoil(spoilt);
    EXPECT_EQ(ChoosePixelFormat(dc, &spoilt), 0) << b.what;
  }
  EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);

  EXPECT_EQ(DescribePixelFormat(dc, 1, 0, nullptr), 1) << "the number of formats";
  PIXELFORMATDESCRIPTOR described{};
  ASSERT_EQ(DescribePixelFormat(dc, 1, sizeof described, &described), 1);
  EXPECT_EQ(described.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER),
            static_cast<DWORD>(PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER));
  EXPECT_EQ(described.cColorBits, 32);
  EXPECT_EQ(described.cRedShift, 16);
  EXPECT_EQ(described.cGreenShift, 8);
  EXPECT_EQ(described.cAlphaBits, 0);
  EXPECT_EQ(described.cAccumBits, 64);
  EXPECT_EQ(described.cDepthBits, 24);
  EXPECT_EQ(described.cStencilBits, 8);
  EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof described, &described), 0);

  EXPECT_EQ(wglCreateContext(dc), nullptr) << "no format yet";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
  EXPECT_EQ(GetPixelFormat(dc), 0);
  EXPECT_FALSE(SetPixelFormat(dc, 2, &pfd));
  EXPECT_TRUE(SetPixelFormat(dc, 1, &pfd));
  EXPECT_TRUE(SetPixelFormat(dc, 1, &pfd)) << "the same format again";
  HDC other = GetDC(h);
  EXPECT_EQ(GetPixelFormat(other), 1) << "the window's, not the DC's";
  ReleaseDC(h, other);

  HDC memory = CreateCompatibleDC(dc);
  EXPECT_FALSE(SetPixelFormat(memory, 1, &pfd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DeleteDC(memory);
}

TEST_F(WglTest, SwapBuffersShowsTheFrameUprightWithinTheClip) {
  HGLRC rc = nullptr;
  HDC dc = Make(100, &rc);
  ASSERT_NE(rc, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  EXPECT_EQ(wglGetCurrentContext(), rc);
  EXPECT_EQ(wglGetCurrentDC(), dc);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 80);
  EXPECT_EQ(viewport[3], 60);
  ClearTo(kBlue);
  glColor3f(1, 0, 0);
  glRectf(-1, 0, 0, 1);  // the top left quarter
  ASSERT_TRUE(SwapBuffers(dc));
  EXPECT_EQ(At(dc, 10, 10), kRed) << "top left";
  EXPECT_EQ(At(dc, 70, 10), kBlue);
  EXPECT_EQ(At(dc, 10, 50), kBlue) << "rows are not upside down";

  // The DC's clip holds: only the left half changes.
  RECT all{0, 0, 80, 60};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HDC clipped = GetDC(WindowFromDC(dc));
  IntersectClipRect(clipped, 0, 0, 40, 60);
  SetViewportOrgEx(clipped, 13, 7, nullptr);  // ignored: the frame goes to device (0, 0)
  ClearTo(kGreen);
  ASSERT_TRUE(SwapBuffers(clipped));
  ReleaseDC(WindowFromDC(dc), clipped);
  EXPECT_EQ(At(dc, 0, 0), kGreen);
  EXPECT_EQ(At(dc, 39, 59), kGreen);
  EXPECT_EQ(At(dc, 40, 0), kWhite);

  EXPECT_TRUE(wglDeleteContext(rc));
  contexts_.clear();
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "deleting the current context releases it";
  EXPECT_FALSE(wglDeleteContext(rc));
}

TEST_F(WglTest, TwoWindowsKeepTheirOwnBuffersAndAResizedWindowGetsANewOne) {
  HGLRC first = nullptr, second = nullptr;
  HDC a = Make(100, &first), b = Make(300, &second);
  ASSERT_TRUE(wglMakeCurrent(a, first));
  ClearTo(kRed);
  ASSERT_TRUE(wglMakeCurrent(b, second));
  ClearTo(kGreen);
  ASSERT_TRUE(wglMakeCurrent(a, first));
  EXPECT_TRUE(SwapBuffers(a));
  EXPECT_TRUE(SwapBuffers(b)) << "a window not drawn into this moment shows its buffer all the same";
  EXPECT_EQ(At(a, 40, 30), kRed);
  EXPECT_EQ(At(b, 40, 30), kGreen);

  // A context bound before a resize renders at the new size after the next swap.
  HWND h = WindowFromDC(a);
  SetWindowPos(h, nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_TRUE(SwapBuffers(a));
  ClearTo(kBlue);
  HDC fresh = GetDC(h);  // a DC taken before the resize keeps the old visible region
  EXPECT_TRUE(SwapBuffers(fresh));
  ReleaseDC(h, fresh);
  EXPECT_EQ(At(a, 115, 30), kBlue);
}

TEST_F(WglTest, FontBitmapsDrawTheGlyphsAndAdvanceByTheirWidth) {
  HGLRC rc = nullptr;
  HDC dc = Make(100, &rc);
  EXPECT_FALSE(wglUseFontBitmaps(dc, 32, 96, 1)) << "no current context";
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  LOGFONT lf{};
  lf.lfHeight = -20;
  lstrcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  const GLuint base = glGenLists(96);
  ASSERT_TRUE(wglUseFontBitmaps(dc, 32, 96, base));
  SIZE extent{};
  GetTextExtentPoint32(dc, "WW", 2, &extent);
  SelectObject(dc, old);
  DeleteObject(font);

  ClearTo(kWhite);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 80, 0, 60, -1, 1);
  glColor3f(0, 0, 1);
  glRasterPos2i(2, 20);
  glListBase(base - 32);
  glCallLists(2, GL_UNSIGNED_BYTE, "WW");
  GLfloat pos[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
  EXPECT_EQ(static_cast<int>(pos[0]), 2 + extent.cx) << "each glyph advances by its width";
  glDeleteLists(base, 96);
  ASSERT_TRUE(SwapBuffers(dc));
  int blue = 0, blueBelowBaseLine = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (At(dc, x, y) == kBlue) ++blue, blueBelowBaseLine += y >= 40;
  EXPECT_GT(blue, 40) << "the letters";
  EXPECT_EQ(blueBelowBaseLine, 0) << "W has no descender";
}

}  // namespace

// A program that loads the library by name finds its functions and OpenGL's through it.
TEST(WglProcAddress, AnswersTheLibrarysOwnOpenGLAndGLUFunctionsByName) {
  const HMODULE library = LoadLibrary("platform_gl.dll");
  ASSERT_NE(library, nullptr);
  const auto find = reinterpret_cast<FARPROC(WINAPI*)(LPCSTR)>(GetProcAddress(library, "wglGetProcAddress"));
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find("wglCreateContext"), reinterpret_cast<FARPROC>(&wglCreateContext));
  EXPECT_EQ(find("SwapBuffers"), reinterpret_cast<FARPROC>(&SwapBuffers));
  EXPECT_EQ(find("glClear"), reinterpret_cast<FARPROC>(&glClear)) << "OSMesa's, as the linked programs call it";
  EXPECT_NE(find("gluPerspective"), nullptr);
  for (const char* name : {"glNoSuchFunction", "malloc", "", "wglCreateLayerContext"}) {
    SetLastError(0);
    EXPECT_EQ(find(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << name;
  }
  EXPECT_EQ(find(nullptr), nullptr);
  FreeLibrary(library);
}
