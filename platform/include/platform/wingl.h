#pragma once
// OpenGL in windows: the pixel-format functions, the WGL rendering contexts, bitmap fonts for
// display lists and SwapBuffers. Rendering runs in software on OSMesa; the OpenGL and GLU
// functions themselves are called through <GL/gl.h> and <GL/glu.h> by whoever links this
// library (it links OSMesa's OpenGL before GLU, so both resolve to OSMesa).
//
// One pixel format is offered (index 1): double-buffered RGBA, 32 colour bits (8 red at
// shift 16, 8 green at 8, 8 blue at 0, no alpha), 64 accumulation bits (16 each for red,
// green and blue), 24 depth bits, 8 stencil bits, drawing to windows and bitmaps.
// ChoosePixelFormat answers 1 for any well-formed RGBA request.
//
// A window's pixel format is set once, on a DC of that window; every context made current
// on a DC of the window renders into the window's back buffer, sized to its client area
// when a context is made current (and again after a SwapBuffers that finds the size
// changed). SwapBuffers copies the back buffer into the DC it is given, at its device
// origin and within its clip, so a paint DC's update region limits what is shown; both
// display back ends show the result. Contexts are current per thread. Only window DCs take
// a pixel format; other DCs fail with ERROR_INVALID_HANDLE.
#include "platform/wingdi.h"
#include "platform/winmodule.h"

#ifndef PLATFORM_GL_API
#define PLATFORM_GL_API PLATFORM_EXPORT
#endif

typedef struct tagPIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

// iPixelType
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
// iLayerType
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
#define PFD_UNDERLAY_PLANE (-1)
// dwFlags
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

#ifndef ERROR_INVALID_PIXEL_FORMAT
#define ERROR_INVALID_PIXEL_FORMAT 2000L
#endif

// 1 for a DC and a descriptor of the right size and version 1 asking for RGBA; 0 otherwise.
PLATFORM_GL_API int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* ppfd);
// The number of formats (1); fills *ppfd (when given, with nBytes room) for format 1 and
// returns 0 for any other index.
PLATFORM_GL_API int WINAPI DescribePixelFormat(HDC dc, int iPixelFormat, UINT nBytes, LPPIXELFORMATDESCRIPTOR ppfd);
// Sets the format of the DC's window; FALSE for another index, a DC without a window, or a
// window whose format is already another.
PLATFORM_GL_API BOOL WINAPI SetPixelFormat(HDC dc, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
// The format of the DC's window, 0 when none is set.
PLATFORM_GL_API int WINAPI GetPixelFormat(HDC dc);
// Shows the back buffer of the DC's window in the DC; FALSE without a pixel format.
PLATFORM_GL_API BOOL WINAPI SwapBuffers(HDC dc);

// A new context for windows of the DC's pixel format; null (ERROR_INVALID_PIXEL_FORMAT)
// when the DC's window has none, or when OSMesa cannot make one.
PLATFORM_GL_API HGLRC WINAPI wglCreateContext(HDC dc);
// Frees the context, releasing it first if it is this thread's current one.
PLATFORM_GL_API BOOL WINAPI wglDeleteContext(HGLRC rc);
// Makes rc current on this thread, drawing into the back buffer of dc's window; a null rc
// releases the current context.
PLATFORM_GL_API BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC rc);
PLATFORM_GL_API HGLRC WINAPI wglGetCurrentContext();
PLATFORM_GL_API HDC WINAPI wglGetCurrentDC();
// Display lists listBase .. listBase + count - 1 with the glyphs of characters first ..
// first + count - 1 in the font selected into dc, as glBitmap calls: the raster position
// is the character's origin on the base line, and each glyph moves it by the character's
// advance. A byte that is not a character alone (a lead byte of the code page) gets an
// empty glyph of the font's average width. Needs a current context.
PLATFORM_GL_API BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase);
#define wglUseFontBitmaps wglUseFontBitmapsA

// The function of the name, for a program that loads this library when it first draws with
// OpenGL rather than linking it: the WGL and pixel-format functions above, and every OpenGL
// and GLU function (a name beginning "gl") of the renderer this library was loaded with, not
// only extensions. Null (ERROR_PROC_NOT_FOUND) for any other name. Look it up with
// GetProcAddress(LoadLibrary("platform_gl.dll"), "wglGetProcAddress").
extern "C" PLATFORM_GL_API FARPROC WINAPI wglGetProcAddress(LPCSTR name);
