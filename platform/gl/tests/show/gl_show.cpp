// A top-level window with an OpenGL child, for the on-screen check: the child clears to
// white and draws a red square in its middle; a left click turns the square blue. Reports
// on the file named by argv[1] when it is up ("ready <back end> <x> <y>", the square's
// centre on the screen), when the click arrived ("clicked") and when the blue frame was
// swapped ("blue"). Ends on WM_CLOSE, or by itself after a minute so a check that goes
// wrong never leaves it behind.
#include <cstdio>
#include <string>

#include "platform/detail/win.h"
#include "platform/win32.h"
#include "platform/wingdi.h"
#include "platform/wingl.h"

#include <GL/gl.h>

namespace {

std::string g_report;
HGLRC g_context = nullptr;
HDC g_dc = nullptr;
bool g_blue = false;

void Report(const std::string& line) {
  FILE* f = std::fopen(g_report.c_str(), "a");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

LRESULT CALLBACK SceneProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      g_dc = GetDC(hwnd);
      PIXELFORMATDESCRIPTOR pfd{};
      pfd.nSize = sizeof pfd;
      pfd.nVersion = 1;
      pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
      pfd.iPixelType = PFD_TYPE_RGBA;
      pfd.cColorBits = 32;
      pfd.cDepthBits = 24;
      if (!SetPixelFormat(g_dc, ChoosePixelFormat(g_dc, &pfd), &pfd)) return -1;
      g_context = wglCreateContext(g_dc);
      return g_context ? 0 : -1;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      wglMakeCurrent(g_dc, g_context);
      glClearColor(1, 1, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glColor3f(g_blue ? 0.0f : 1.0f, 0.0f, g_blue ? 1.0f : 0.0f);
      glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
      SwapBuffers(dc);
      EndPaint(hwnd, &ps);
      if (g_blue) Report("blue");
      return 0;
    }
    case WM_LBUTTONDOWN:
      g_blue = true;
      Report("clicked");
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_DESTROY:
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(g_context);
      ReleaseDC(hwnd, g_dc);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      Report("timed out");
      PostQuitMessage(2);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gl_show REPORT-FILE\n");
    return 64;
  }
  g_report = argv[1];
  WNDCLASS frame{};
  frame.lpfnWndProc = FrameProc;
  frame.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frame.lpszClassName = "GLShowFrame";
  RegisterClass(&frame);
  WNDCLASS scene{};
  scene.lpfnWndProc = SceneProc;
  scene.hCursor = LoadCursor(nullptr, IDC_ARROW);
  scene.lpszClassName = "GLShowScene";
  RegisterClass(&scene);
  HWND top = CreateWindowEx(0, "GLShowFrame", "GLShow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 300, nullptr,
                            nullptr, nullptr, nullptr);
  HWND child = top ? CreateWindowEx(0, "GLShowScene", "", WS_CHILD | WS_VISIBLE, 20, 20, 360, 200, top, nullptr,
                                    nullptr, nullptr)
                   : nullptr;
  if (!top || !child) {
    Report("no window");
    return 3;
  }
  SetForegroundWindow(top);
  UpdateWindow(top);
  SetTimer(top, 1, 60000, nullptr);
  RECT r;
  GetWindowRect(child, &r);
  Report(std::string("ready ") + platform::DisplayBackendName() + " " + std::to_string((r.left + r.right) / 2) + " " +
         std::to_string((r.top + r.bottom) / 2));
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  DestroyWindow(top);
  return m.message == WM_QUIT ? static_cast<int>(m.wParam) : 1;
}
