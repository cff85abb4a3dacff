/*
 * Puts a GDI+ programming interface in two layers: flat C-linkage functions that work on opaque
 * handles and answer a Status, and inline classes that forward to them. A brush, pen, format,
 * font, path, region or graphics object creates its handle in the constructor, lends it through
 * Native(), and deletes it in the destructor. Constructors cannot return a Status, so a failure to
 * create shows in GetLastStatus(), as does the outcome of getters that return a value. Start-up
 * comes first, and objects must be destroyed before the last shut-down, because their destructors
 * call flat functions too. Colours, points and rectangles are plain values that own nothing.
 */
#pragma once
// GDI+ on cairo and pango: start-up and shut-down, graphics objects on device contexts, pens,
// solid and linear-gradient brushes, string formats, fonts from a LOGFONTA, paths, regions
// and clips, drawing, filling, and drawing and measuring text; the flat functions and the
// thin classes of namespace Gdiplus over them.
//
// Semantics kept:
// - coordinates are pixels (the page unit); pixel centres lie on integer coordinates, so a
//   1-pixel pen along y = 10 covers row 10;
// - smoothing mode high speed (the default) draws shapes aliased, high quality anti-aliased;
//   text is always anti-aliased;
// - colours are ARGB (0xAARRGGBB) and blend over the target by their alpha;
// - angles are degrees, clockwise from three o'clock;
// - a graphics object draws into its DC's pixels within the DC's clip, one call at a time;
//   on a memory DC with a 32-bit bitmap and no clip region it draws in place, taking the
//   DC's state at its first call (as long as the DC keeps that bitmap selected), and the
//   pixels are the DC's again after GdipGetDC or when the object is deleted.
// Every call made before GdiplusStartup or after the last GdiplusShutdown answers
// GdiplusNotInitialized.
#include <cstdint>

#include "platform/wingdi.h"

#ifndef PLATFORM_GDIPLUS_API
// The guard lets a build define the macro itself beforehand; otherwise these functions take the
// platform's default visibility, so other modules can link to them.
#define PLATFORM_GDIPLUS_API PLATFORM_EXPORT
#endif

namespace Gdiplus {

// Single precision holds whole numbers exactly up to 16,777,216 (2 to the 24th), so an INT
// coordinate beyond that may round when it is turned into a REAL.
typedef float REAL;
typedef DWORD ARGB;

// Ok is zero, so a Status used as a condition is true on failure. The numbers are spelled out
// because they cross the C interface: renumbering one would break callers already built against
// it.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
// Invalid is a real enumerator, not just an error mark: Graphics::GetSmoothingMode starts from it,
// so a query that stores nothing is told apart from a genuine mode.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
// ForwardDiagonal runs from the top left to the bottom right, BackwardDiagonal from the top right
// to the bottom left.
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
// The two rules differ where outlines overlap. A point inside two loops drawn in the same
// direction is crossed twice: Alternate counts 2 as even and leaves it unfilled, Winding sees a
// sum that is not zero and fills it.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
// The existing area is the left operand. With an area spanning 0 to 10 and an operand spanning 5
// to 15, Intersect gives 5 to 10, Union 0 to 15, Xor 0 to 5 and 10 to 15, Exclude 0 to 5 (existing
// minus operand) and Complement 10 to 15 (operand minus existing).
enum CombineMode {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};
// Near, Center and Far are relative to the axis they are set for: left to right in SetAlignment,
// top to bottom in SetLineAlignment, for text read from the left.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Separate bits, to be joined with |: both together are 0x5000. The joined value is a plain
// integer and not an enumerator, which is why the functions take INT flags.
enum StringFormatFlags { StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsNoClip = 0x4000 };
// Bold and Italic are bits and BoldItalic is their sum (1 | 2 = 3), so a style is tested with &
// rather than compared for equality.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3 };

// Arrays of this type go straight to the flat functions as pointer and count, so adding a member
// would change the layout those functions read.
struct PointF {
  REAL X = 0, Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
};
// A type apart from PointF so that overloads can choose by it: the integer points lead to the
// functions whose names end in I.
struct Point {
  INT X = 0, Y = 0;
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
};
struct SizeF {
  REAL Width = 0, Height = 0;
};
// Stored as origin and size; the right and bottom edges are computed. X = 10 with Width = 5 gives
// GetRight() = 15. Nothing is normalised: a Width of -4 gives 6, which lies left of GetLeft().
struct RectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
};
struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
};

// One colour packed into 32 bits, with no link to the library, so it can be built and read before
// start-up.
class Color {
 public:
  Color() = default;
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  // Alpha comes first here, unlike in forms that append it: Color(128, 255, 0, 0) is
  // half-transparent red.
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  explicit Color(ARGB argb) : argb_(argb) {}
  // The channels are widened before the shift because a BYTE would otherwise be promoted to a
  // signed int, which 255 shifted by 24 does not fit. Example: (255, 0x12, 0x34, 0x56) gives
  // 0xFF123456.
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }
  ARGB GetValue() const { return argb_; }
  void SetValue(ARGB argb) { argb_ = argb; }
  BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
  // No mask is needed, since the cast keeps just the low eight bits: 0x80FF4020 shifted by 16 is
  // 0x80FF, and the cast leaves 0xFF.
  BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(argb_); }
  // A COLORREF keeps red in its lowest byte and blue above green, the reverse of ARGB, so the
  // channels are taken apart and repacked: 0x00332211 becomes 0xFF112233. It has no alpha, hence
  // the fixed 255.
  void SetFromCOLORREF(COLORREF c) { argb_ = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  // Alpha is lost here. 0x80112233 gives 0x00332211, and sending that back through SetFromCOLORREF
  // yields the opaque 0xFF112233.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

 private:
  // A default colour is opaque black, not transparent; zero would be the fully transparent one.
  ARGB argb_ = 0xFF000000;
};

// Start-up.
typedef void(WINAPI* DebugEventProc)(int level, CHAR* message);
// The hook hands back a token of its own through the pointer, and the unhook takes that token by
// value; it is not the token of the start-up.
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

// The defaults are ready to use: a declared but untouched input asks for version 1, with no debug
// callback and with the background thread left on, so no output structure is required.
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
// Must outlive the start-up call when the background thread is suppressed, as the caller still
// needs NotificationUnhook from it just before shutting down.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook = nullptr;
  NotificationUnhookProc NotificationUnhook = nullptr;
};

// Each successful start-up gives a token for its shut-down; the library is live while any
// token is. With SuppressBackgroundThread the output must be given, and its hook must be
// called (and the unhook before the shut-down), as the caller then runs the library's
// background work itself.
extern "C" PLATFORM_GDIPLUS_API Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                                             GdiplusStartupOutput* output);
// Takes the token by value and reports nothing. Call it once for each token received, after the
// graphics objects are gone.
extern "C" PLATFORM_GDIPLUS_API void WINAPI GdiplusShutdown(ULONG_PTR token);

namespace DllExports {

// These types are incomplete here, so the compiler knows of no inheritance between GpSolidFill or
// GpLineGradient and GpBrush. The classes below therefore convert with reinterpret_cast, which
// leaves the address unchanged; it is right only while the GpBrush part lies at the very start of
// the derived objects.
class GpGraphics;
class GpPen;
class GpBrush;
class GpSolidFill;
class GpLineGradient;
class GpStringFormat;
class GpFont;
class GpPath;
class GpRegion;


// The flat functions.
extern "C" {

// The pattern for creation throughout: the return value is the Status and the new handle comes
// back through the last parameter. The caller then owns the handle and must pass it to the
// matching delete function.
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeleteGraphics(GpGraphics* graphics);
// Pairs with GdipReleaseDC, which takes back the same handle. Between the two the DC is the
// caller's to draw on with GDI.
PLATFORM_GDIPLUS_API Status WINAPI GdipGetDC(GpGraphics* graphics, HDC* dc);
PLATFORM_GDIPLUS_API Status WINAPI GdipReleaseDC(GpGraphics* graphics, HDC dc);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPageUnit(GpGraphics* graphics, Unit* unit);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color);

// The unit concerns the width, not the colour; the Pen class passes UnitWorld.
PLATFORM_GDIPLUS_API Status WINAPI GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeletePen(GpPen* pen);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetPenWidth(GpPen* pen, REAL width);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPenWidth(GpPen* pen, REAL* width);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetPenColor(GpPen* pen, ARGB color);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPenColor(GpPen* pen, ARGB* color);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetPenDashStyle(GpPen* pen, DashStyle style);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* style);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* join);

// The handle comes back typed as a solid fill, but there is no delete function for that type: both
// brush kinds end in GdipDeleteBrush.
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
// The rectangle and the mode together set the line the colours run along. In horizontal mode with
// X = 0 and Width = 100, color1 stands at 0, color2 at 100, and 50 shows an even mix. The wrap
// mode governs what is painted beyond that span.
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateLineBrushFromRect(const RectF* rect, ARGB color1, ARGB color2,
                                                                LinearGradientMode mode, WrapMode wrap,
                                                                GpLineGradient** brush);
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateLineBrushFromRectI(const Rect* rect, ARGB color1, ARGB color2,
                                                                 LinearGradientMode mode, WrapMode wrap,
                                                                 GpLineGradient** brush);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrap);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrap);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeleteBrush(GpBrush* brush);

// The flags are StringFormatFlags bits; 0 leaves both wrapping and clipping on.
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeleteStringFormat(GpStringFormat* format);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetStringFormatAlign(GpStringFormat* format, StringAlignment* align);
// The vertical counterpart of GdipSetStringFormatAlign: it places the block of lines between the
// top and bottom of the layout rectangle.
PLATFORM_GDIPLUS_API Status WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetStringFormatLineAlign(GpStringFormat* format, StringAlignment* align);
// Sets the whole flag word, so bits meant to stay must be passed again along with the new ones.
PLATFORM_GDIPLUS_API Status WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags);

// The face resolves through the platform's font substitution table; the size is the
// LOGFONTA's em height in pixels (a positive lfHeight is a cell height, as the DC maps it).
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateFontFromLogfontA(HDC dc, const LOGFONTA* logfont, GpFont** font);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeleteFont(GpFont* font);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetFontSize(GpFont* font, REAL* size);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetFontStyle(GpFont* font, INT* style);

// A path gathers figures. Segments added one after another belong to the same open figure until it
// is closed or a new one is started.
PLATFORM_GDIPLUS_API Status WINAPI GdipCreatePath(FillMode mode, GpPath** path);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeletePath(GpPath* path);
PLATFORM_GDIPLUS_API Status WINAPI GdipResetPath(GpPath* path);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetPathFillMode(GpPath* path, FillMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPathFillMode(GpPath* path, FillMode* mode);
// Begins a new figure and leaves the previous one open, so the next line is not joined to the last
// point.
PLATFORM_GDIPLUS_API Status WINAPI GdipStartPathFigure(GpPath* path);
// Closes the current figure with a segment back to its first point; what is added next starts
// another figure.
PLATFORM_GDIPLUS_API Status WINAPI GdipClosePathFigure(GpPath* path);
// Within an open figure the new line is joined to the last point: adding (0,0)-(10,0) and then
// (10,10)-(0,10) also produces the edge from (10,0) to (10,10).
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
// The count is in points, not segments: n points give n - 1 lines.
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathLine2(GpPath* path, const PointF* points, INT count);
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathLine2I(GpPath* path, const Point* points, INT count);
// Unlike the line functions, this makes a closed figure of its own, so the first point need not be
// repeated at the end.
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathPolygon(GpPath* path, const PointF* points, INT count);
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathPolygonI(GpPath* path, const Point* points, INT count);
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
// The four sizes describe the box around the full ellipse, not around the slice. A start of 0 with
// a sweep of 90 covers the quarter from three to six o'clock.
PLATFORM_GDIPLUS_API Status WINAPI GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start,
                                                   REAL sweep);
PLATFORM_GDIPLUS_API Status WINAPI GdipGetPointCount(GpPath* path, INT* count);

PLATFORM_GDIPLUS_API Status WINAPI GdipCreateRegion(GpRegion** region);  // infinite
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateRegionRect(const RectF* rect, GpRegion** region);
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateRegionRectI(const Rect* rect, GpRegion** region);
PLATFORM_GDIPLUS_API Status WINAPI GdipCreateRegionPath(GpPath* path, GpRegion** region);
// The clone is a second handle with its own lifetime; both need GdipDeleteRegion.
PLATFORM_GDIPLUS_API Status WINAPI GdipCloneRegion(GpRegion* region, GpRegion** clone);
PLATFORM_GDIPLUS_API Status WINAPI GdipDeleteRegion(GpRegion* region);
// The first region is both left operand and result, so it is changed in place. Clone it beforehand
// if the old area is still needed.
PLATFORM_GDIPLUS_API Status WINAPI GdipCombineRegionRect(GpRegion* region, const RectF* rect, CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipCombineRegionRectI(GpRegion* region, const Rect* rect, CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
// The graphics argument is optional: Region::IsVisible passes null for it. The answer travels
// through the last parameter because the return value is taken by the Status.
PLATFORM_GDIPLUS_API Status WINAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics,
                                                             BOOL* result);

// The mode says how the rectangle meets the clip already set on this graphics object; the DC's own
// clip goes on limiting the drawing whatever is set here.
PLATFORM_GDIPLUS_API Status WINAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                                                    CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                                                     CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipResetClip(GpGraphics* graphics);
// Fills a region that already exists, as the single pointer shows, so the caller creates the
// region first and keeps ownership of it.
PLATFORM_GDIPLUS_API Status WINAPI GdipGetClip(GpGraphics* graphics, GpRegion* region);

PLATFORM_GDIPLUS_API Status WINAPI GdipDrawLine(GpGraphics* g, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawLineI(GpGraphics* g, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawLines(GpGraphics* g, GpPen* pen, const PointF* points, INT count);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawLinesI(GpGraphics* g, GpPen* pen, const Point* points, INT count);
// The pen runs along the edges, so a one-pixel outline with x = 10 and w = 20 touches columns 10
// and 30 and is 21 pixels wide.
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawRectangle(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL w, REAL h);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawRectangleI(GpGraphics* g, GpPen* pen, INT x, INT y, INT w, INT h);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawEllipse(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL w, REAL h);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawPie(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL w, REAL h, REAL start,
                                                REAL sweep);
// Draws the closing edge from the last point to the first, which GdipDrawLines does not.
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawPolygon(GpGraphics* g, GpPen* pen, const PointF* points, INT count);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawPolygonI(GpGraphics* g, GpPen* pen, const Point* points, INT count);
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawPath(GpGraphics* g, GpPen* pen, GpPath* path);

// Fill functions take the general brush handle, so solid and gradient brushes serve alike.
PLATFORM_GDIPLUS_API Status WINAPI GdipFillRectangle(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL w, REAL h);
PLATFORM_GDIPLUS_API Status WINAPI GdipFillRectangleI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT w, INT h);
PLATFORM_GDIPLUS_API Status WINAPI GdipFillEllipse(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL w, REAL h);
PLATFORM_GDIPLUS_API Status WINAPI GdipFillPie(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL w, REAL h,
                                                REAL start, REAL sweep);
// Loose points have no fill rule of their own, so it is passed here; GdipFillPath has no such
// parameter because a path stores its mode.
PLATFORM_GDIPLUS_API Status WINAPI GdipFillPolygon(GpGraphics* g, GpBrush* brush, const PointF* points, INT count,
                                                    FillMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipFillPolygonI(GpGraphics* g, GpBrush* brush, const Point* points, INT count,
                                                     FillMode mode);
PLATFORM_GDIPLUS_API Status WINAPI GdipFillPath(GpGraphics* g, GpBrush* brush, GpPath* path);
PLATFORM_GDIPLUS_API Status WINAPI GdipFillRegion(GpGraphics* g, GpBrush* brush, GpRegion* region);

// Text: UTF-16, length -1 for a terminated text. The layout rectangle places it by the
// format's alignments (a zero width or height aligns about the point); without
// StringFormatFlagsNoClip a sized rectangle clips it. Measuring answers pango's logical
// extent, placed as drawing would place it.
PLATFORM_GDIPLUS_API Status WINAPI GdipDrawString(GpGraphics* g, const WCHAR* text, INT length, const GpFont* font,
                                                   const RectF* layout, const GpStringFormat* format,
                                                   const GpBrush* brush);
// The last two results are optional: the MeasureString wrappers pass null for them by default.
PLATFORM_GDIPLUS_API Status WINAPI GdipMeasureString(GpGraphics* g, const WCHAR* text, INT length,
                                                      const GpFont* font, const RectF* layout,
                                                      const GpStringFormat* format, RectF* bounds,
                                                      INT* codepointsFitted, INT* linesFilled);
}

}  // namespace DllExports
using namespace DllExports;

// The thin classes. Each keeps the status of its last call.
class Region;
class GraphicsPath;

// Base of the brush classes and sole owner of their handle. The constructor is protected, so a
// brush comes into being through a derived class, and copying is deleted because two owners would
// delete the same handle.
class Brush {
 public:
  // Virtual, so deleting through a Brush pointer runs the right destructor; one delete call here
  // covers the derived kinds. The Status is dropped, as nobody could read it afterwards.
  virtual ~Brush() { GdipDeleteBrush(native_); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  Status GetLastStatus() const { return last_; }
  // Lends the handle without giving it away: callers must neither delete it nor keep it longer
  // than this object.
  GpBrush* Native() const { return native_; }

 protected:
  Brush() = default;
  GpBrush* native_ = nullptr;
  // Mutable because const getters also record their outcome. For the same reason even const calls
  // write to the object, so threads sharing one need their own locking.
  mutable Status last_ = Ok;
};

class SolidBrush : public Brush {
 public:
  // The flat function wants a pointer to its own handle type, so a local receives the handle
  // before it is stored as the general brush.
  explicit SolidBrush(const Color& c) {
    GpSolidFill* b = nullptr;
    last_ = GdipCreateSolidFill(c.GetValue(), &b);
    native_ = reinterpret_cast<GpBrush*>(b);
  }
  Status SetColor(const Color& c) {
    // The cast back is valid because the constructor stored a GpSolidFill in native_ and nothing
    // replaces it later.
    return last_ = GdipSetSolidFillColor(reinterpret_cast<GpSolidFill*>(native_), c.GetValue());
  }
  Status GetColor(Color* c) const {
    ARGB v = 0;
    last_ = GdipGetSolidFillColor(reinterpret_cast<GpSolidFill*>(native_), &v);
    // A null target is skipped. The value is stored whatever the Status, so after a failure c may
    // hold 0, transparent black; test the returned Status before using it.
    if (c) c->SetValue(v);
    return last_;
  }
};

class LinearGradientBrush : public Brush {
 public:
  // The wrapper offers no wrap parameter and starts with WrapModeTile; change it with SetWrapMode.
  LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode) {
    GpLineGradient* b = nullptr;
    last_ = GdipCreateLineBrushFromRect(&r, c1.GetValue(), c2.GetValue(), mode, WrapModeTile, &b);
    native_ = reinterpret_cast<GpBrush*>(b);
  }
  LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode mode) {
    GpLineGradient* b = nullptr;
    last_ = GdipCreateLineBrushFromRectI(&r, c1.GetValue(), c2.GetValue(), mode, WrapModeTile, &b);
    native_ = reinterpret_cast<GpBrush*>(b);
  }
  Status SetWrapMode(WrapMode wrap) {
    return last_ = GdipSetLineWrapMode(reinterpret_cast<GpLineGradient*>(native_), wrap);
  }
  // A failed query can return the preset WrapModeTile, which looks like a real answer;
  // GetLastStatus() tells them apart.
  WrapMode GetWrapMode() const {
    WrapMode w = WrapModeTile;
    last_ = GdipGetLineWrapMode(reinterpret_cast<GpLineGradient*>(native_), &w);
    return w;
  }
};

// Owns one pen handle. Attributes are changed on that handle in place, so a new colour or width
// applies to what is drawn afterwards.
class Pen {
 public:
  explicit Pen(const Color& c, REAL width = 1.0f) { last_ = GdipCreatePen1(c.GetValue(), width, UnitWorld, &native_); }
  ~Pen() { GdipDeletePen(native_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  Status SetDashStyle(DashStyle s) { return last_ = GdipSetPenDashStyle(native_, s); }
  DashStyle GetDashStyle() const {
    DashStyle s = DashStyleSolid;
    last_ = GdipGetPenDashStyle(native_, &s);
    return s;
  }
  Status SetLineJoin(LineJoin j) { return last_ = GdipSetPenLineJoin(native_, j); }
  Status SetWidth(REAL w) { return last_ = GdipSetPenWidth(native_, w); }
  // Starts from 0 so that a query that stores nothing still returns a defined number.
  REAL GetWidth() const {
    REAL w = 0;
    last_ = GdipGetPenWidth(native_, &w);
    return w;
  }
  Status SetColor(const Color& c) { return last_ = GdipSetPenColor(native_, c.GetValue()); }
  Status GetLastStatus() const { return last_; }
  GpPen* Native() const { return native_; }

 private:
  GpPen* native_ = nullptr;
  mutable Status last_ = Ok;
};

// Owns one text layout format. DrawString and MeasureString should be given the same one, or the
// measured box will not match the drawn text.
class StringFormat {
 public:
  // With no arguments this is a format that wraps and clips. The constructor is explicit, so a
  // bare number is not silently taken for a format.
  explicit StringFormat(INT flags = 0, LANGID language = 0) { last_ = GdipCreateStringFormat(flags, language, &native_); }
  ~StringFormat() { GdipDeleteStringFormat(native_); }
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;
  Status SetAlignment(StringAlignment a) { return last_ = GdipSetStringFormatAlign(native_, a); }
  Status SetLineAlignment(StringAlignment a) { return last_ = GdipSetStringFormatLineAlign(native_, a); }
  Status SetFormatFlags(INT flags) { return last_ = GdipSetStringFormatFlags(native_, flags); }
  StringAlignment GetAlignment() const {
    StringAlignment a = StringAlignmentNear;
    last_ = GdipGetStringFormatAlign(native_, &a);
    return a;
  }
  StringAlignment GetLineAlignment() const {
    StringAlignment a = StringAlignmentNear;
    last_ = GdipGetStringFormatLineAlign(native_, &a);
    return a;
  }
  Status GetLastStatus() const { return last_; }
  GpStringFormat* Native() const { return native_; }

 private:
  GpStringFormat* native_ = nullptr;
  mutable Status last_ = Ok;
};

// Owns a font made from a LOGFONTA; it has no setters, so another size or style means another
// object.
class Font {
 public:
  Font(HDC dc, const LOGFONTA* lf) { last_ = GdipCreateFontFromLogfontA(dc, lf, &native_); }
  ~Font() { GdipDeleteFont(native_); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  REAL GetSize() const {
    REAL s = 0;
    last_ = GdipGetFontSize(native_, &s);
    return s;
  }
  // Returns FontStyle bits as an integer; 0 means regular, but it is also the preset kept when the
  // query stores nothing.
  INT GetStyle() const {
    INT s = 0;
    last_ = GdipGetFontStyle(native_, &s);
    return s;
  }
  // Looks at the handle, not at the last status, so a later failed getter does not make a created
  // font seem unavailable.
  BOOL IsAvailable() const { return native_ != nullptr; }
  Status GetLastStatus() const { return last_; }
  GpFont* Native() const { return native_; }

 private:
  GpFont* native_ = nullptr;
  mutable Status last_ = Ok;
};

// Owns one path and builds it call by call; the order of the calls shapes the figures, as each
// addition continues from the state the previous one left.
class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode mode = FillModeAlternate) { last_ = GdipCreatePath(mode, &native_); }
  ~GraphicsPath() { GdipDeletePath(native_); }
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;
  // Arguments must all be REAL or all be INT: a mixed call such as AddLine(0, 0, 10.5f, 5) fits
  // neither overload better and does not compile.
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return last_ = GdipAddPathLine(native_, x1, y1, x2, y2); }
  Status AddLine(INT x1, INT y1, INT x2, INT y2) { return last_ = GdipAddPathLineI(native_, x1, y1, x2, y2); }
  Status AddLines(const PointF* p, INT n) { return last_ = GdipAddPathLine2(native_, p, n); }
  Status AddLines(const Point* p, INT n) { return last_ = GdipAddPathLine2I(native_, p, n); }
  Status AddPolygon(const PointF* p, INT n) { return last_ = GdipAddPathPolygon(native_, p, n); }
  Status AddPolygon(const Point* p, INT n) { return last_ = GdipAddPathPolygonI(native_, p, n); }
  Status AddRectangle(const RectF& r) { return last_ = GdipAddPathRectangle(native_, r.X, r.Y, r.Width, r.Height); }
  // Takes the bounding box, not centre and radii: (10, 10, 20, 20) is a circle of radius 10 about
  // (20, 20).
  Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return last_ = GdipAddPathEllipse(native_, x, y, w, h); }
  Status AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return last_ = GdipAddPathPie(native_, x, y, w, h, start, sweep);
  }
  Status StartFigure() { return last_ = GdipStartPathFigure(native_); }
  Status CloseFigure() { return last_ = GdipClosePathFigure(native_); }
  Status Reset() { return last_ = GdipResetPath(native_); }
  Status SetFillMode(FillMode m) { return last_ = GdipSetPathFillMode(native_, m); }
  // Gives 0 for an empty path and possibly for a failed query as well, so check GetLastStatus()
  // where the difference matters.
  INT GetPointCount() const {
    INT n = 0;
    last_ = GdipGetPointCount(native_, &n);
    return n;
  }
  Status GetLastStatus() const { return last_; }
  GpPath* Native() const { return native_; }

 private:
  GpPath* native_ = nullptr;
  mutable Status last_ = Ok;
};

// Owns one region handle, changed in place by the combining methods. It is independent of any
// graphics object until handed to SetClip or FillRegion.
class Region {
 public:
  // Starts infinite, so Union cannot enlarge it. To collect areas by Union, begin with one of the
  // rectangle constructors; to carve down, begin here with Intersect or Exclude.
  Region() { last_ = GdipCreateRegion(&native_); }
  explicit Region(const RectF& r) { last_ = GdipCreateRegionRect(&r, &native_); }
  explicit Region(const Rect& r) { last_ = GdipCreateRegionRectI(&r, &native_); }
  // A null path is passed on as a null handle for the flat function to judge, instead of being
  // dereferenced here.
  explicit Region(const GraphicsPath* p) { last_ = GdipCreateRegionPath(p ? p->Native() : nullptr, &native_); }
  ~Region() { GdipDeleteRegion(native_); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  Status Intersect(const RectF& r) { return last_ = GdipCombineRegionRect(native_, &r, CombineModeIntersect); }
  Status Union(const RectF& r) { return last_ = GdipCombineRegionRect(native_, &r, CombineModeUnion); }
  Status Exclude(const RectF& r) { return last_ = GdipCombineRegionRect(native_, &r, CombineModeExclude); }
  Status Xor(const RectF& r) { return last_ = GdipCombineRegionRect(native_, &r, CombineModeXor); }
  // The other region is read through directly, so it must not be null; it serves as operand while
  // this one takes the result.
  Status Intersect(const Region* o) { return last_ = GdipCombineRegionRegion(native_, o->native_, CombineModeIntersect); }
  Status Union(const Region* o) { return last_ = GdipCombineRegionRegion(native_, o->native_, CombineModeUnion); }
  Status Exclude(const Region* o) { return last_ = GdipCombineRegionRegion(native_, o->native_, CombineModeExclude); }
  Status Exclude(const GraphicsPath* p) { return last_ = GdipCombineRegionPath(native_, p->Native(), CombineModeExclude); }
  // Asks without a graphics object. FALSE can mean outside or a failed query; the last status
  // decides which.
  BOOL IsVisible(REAL x, REAL y) const {
    BOOL v = FALSE;
    last_ = GdipIsVisibleRegionPoint(native_, x, y, nullptr, &v);
    return v;
  }
  Status GetLastStatus() const { return last_; }
  GpRegion* Native() const { return native_; }

 private:
  GpRegion* native_ = nullptr;
  mutable Status last_ = Ok;
};

// The drawing surface over one DC. It owns its graphics handle but not the DC, which must stay
// valid as long as this object draws. The pens, brushes and other objects given to its methods are
// borrowed for the call.
class Graphics {
 public:
  explicit Graphics(HDC dc) { last_ = GdipCreateFromHDC(dc, &native_); }
  // The caller owns the result and must delete it. The pointer itself is not null even when
  // creating the graphics failed, so test GetLastStatus() and not the pointer.
  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
  // On a DC drawn in place this is also the point where the pixels return to the DC, so end the
  // object's life before using GDI on that DC, or go through GetHDC.
  ~Graphics() { GdipDeleteGraphics(native_); }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status SetPageUnit(Unit u) { return last_ = GdipSetPageUnit(native_, u); }
  Unit GetPageUnit() const {
    Unit u = UnitPixel;
    last_ = GdipGetPageUnit(native_, &u);
    return u;
  }
  Status SetSmoothingMode(SmoothingMode m) { return last_ = GdipSetSmoothingMode(native_, m); }
  SmoothingMode GetSmoothingMode() const {
    SmoothingMode m = SmoothingModeInvalid;
    last_ = GdipGetSmoothingMode(native_, &m);
    return m;
  }
  Status Clear(const Color& c) { return last_ = GdipGraphicsClear(native_, c.GetValue()); }
  // Null when the call supplies no DC. A DC obtained here goes back through ReleaseHDC before
  // drawing with this object continues.
  HDC GetHDC() {
    HDC dc = nullptr;
    last_ = GdipGetDC(native_, &dc);
    return dc;
  }
  // Returns nothing, unlike its neighbours; the outcome is in GetLastStatus().
  void ReleaseHDC(HDC dc) { last_ = GdipReleaseDC(native_, dc); }

  // The default mode discards the clip set earlier. To narrow the current clip, pass
  // CombineModeIntersect or call IntersectClip.
  Status SetClip(const RectF& r, CombineMode m = CombineModeReplace) {
    return last_ = GdipSetClipRect(native_, r.X, r.Y, r.Width, r.Height, m);
  }
  Status SetClip(const Rect& r, CombineMode m = CombineModeReplace) {
    return last_ = GdipSetClipRectI(native_, r.X, r.Y, r.Width, r.Height, m);
  }
  Status SetClip(const Region* r, CombineMode m = CombineModeReplace) {
    return last_ = GdipSetClipRegion(native_, r->Native(), m);
  }
  Status SetClip(const GraphicsPath* p, CombineMode m = CombineModeReplace) {
    return last_ = GdipSetClipPath(native_, p->Native(), m);
  }
  Status IntersectClip(const RectF& r) { return SetClip(r, CombineModeIntersect); }
  Status ExcludeClip(const RectF& r) { return SetClip(r, CombineModeExclude); }
  Status ResetClip() { return last_ = GdipResetClip(native_); }
  // Overwrites the area of r, which must not be null. The outcome is recorded in this object; the
  // region's own last status stays as it was.
  Status GetClip(Region* r) const { return last_ = GdipGetClip(native_, r->Native()); }

  Status DrawLine(const Pen* p, REAL x1, REAL y1, REAL x2, REAL y2) {
    return last_ = GdipDrawLine(native_, p->Native(), x1, y1, x2, y2);
  }
  Status DrawLine(const Pen* p, INT x1, INT y1, INT x2, INT y2) {
    return last_ = GdipDrawLineI(native_, p->Native(), x1, y1, x2, y2);
  }
  // The members are REAL, so this resolves to the floating-point overload, which also records the
  // status.
  Status DrawLine(const Pen* p, const PointF& a, const PointF& b) { return DrawLine(p, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* p, const PointF* pts, INT n) { return last_ = GdipDrawLines(native_, p->Native(), pts, n); }
  Status DrawLines(const Pen* p, const Point* pts, INT n) { return last_ = GdipDrawLinesI(native_, p->Native(), pts, n); }
  Status DrawRectangle(const Pen* p, REAL x, REAL y, REAL w, REAL h) {
    return last_ = GdipDrawRectangle(native_, p->Native(), x, y, w, h);
  }
  Status DrawRectangle(const Pen* p, INT x, INT y, INT w, INT h) {
    return last_ = GdipDrawRectangleI(native_, p->Native(), x, y, w, h);
  }
  Status DrawRectangle(const Pen* p, const RectF& r) { return DrawRectangle(p, r.X, r.Y, r.Width, r.Height); }
  // There is no integer form: INT arguments are converted to REAL.
  Status DrawEllipse(const Pen* p, REAL x, REAL y, REAL w, REAL h) {
    return last_ = GdipDrawEllipse(native_, p->Native(), x, y, w, h);
  }
  Status DrawPie(const Pen* p, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return last_ = GdipDrawPie(native_, p->Native(), x, y, w, h, start, sweep);
  }
  Status DrawPolygon(const Pen* p, const PointF* pts, INT n) { return last_ = GdipDrawPolygon(native_, p->Native(), pts, n); }
  Status DrawPolygon(const Pen* p, const Point* pts, INT n) { return last_ = GdipDrawPolygonI(native_, p->Native(), pts, n); }
  Status DrawPath(const Pen* p, const GraphicsPath* path) { return last_ = GdipDrawPath(native_, p->Native(), path->Native()); }

  // Any class derived from Brush fits, since only the shared handle is used. The brush is
  // dereferenced and must not be null.
  Status FillRectangle(const Brush* b, REAL x, REAL y, REAL w, REAL h) {
    return last_ = GdipFillRectangle(native_, b->Native(), x, y, w, h);
  }
  Status FillRectangle(const Brush* b, INT x, INT y, INT w, INT h) {
    return last_ = GdipFillRectangleI(native_, b->Native(), x, y, w, h);
  }
  Status FillRectangle(const Brush* b, const RectF& r) { return FillRectangle(b, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* b, REAL x, REAL y, REAL w, REAL h) {
    return last_ = GdipFillEllipse(native_, b->Native(), x, y, w, h);
  }
  Status FillPie(const Brush* b, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return last_ = GdipFillPie(native_, b->Native(), x, y, w, h, start, sweep);
  }
  // The fill rule defaults to Alternate, so overlapping parts of a self-crossing outline stay
  // empty unless Winding is asked for.
  Status FillPolygon(const Brush* b, const PointF* pts, INT n, FillMode m = FillModeAlternate) {
    return last_ = GdipFillPolygon(native_, b->Native(), pts, n, m);
  }
  Status FillPolygon(const Brush* b, const Point* pts, INT n, FillMode m = FillModeAlternate) {
    return last_ = GdipFillPolygonI(native_, b->Native(), pts, n, m);
  }
  Status FillPath(const Brush* b, const GraphicsPath* path) { return last_ = GdipFillPath(native_, b->Native(), path->Native()); }
  Status FillRegion(const Brush* b, const Region* r) { return last_ = GdipFillRegion(native_, b->Native(), r->Native()); }

  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                    const Brush* brush) {
    // Font, format and brush may be null here, unlike the pens and brushes of the shape methods:
    // null is handed on and the flat function decides what to answer.
    return last_ = GdipDrawString(native_, text, length, font ? font->Native() : nullptr, &layout,
                                  format ? format->Native() : nullptr, brush ? brush->Native() : nullptr);
  }
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush) {
    // A point becomes a rectangle of zero size, which places the text about that point and gives
    // no sized rectangle to clip it.
    RectF r(origin.X, origin.Y, 0, 0);
    return DrawString(text, length, font, r, nullptr, brush);
  }
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                       RectF* bounds, INT* fitted = nullptr, INT* lines = nullptr) const {
    return last_ = GdipMeasureString(native_, text, length, font ? font->Native() : nullptr, &layout,
                                     format ? format->Native() : nullptr, bounds, fitted, lines);
  }
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* bounds) const {
    // Built the same way as in the DrawString overload for a point, so the measured bounds match
    // where that call would put the text.
    RectF r(origin.X, origin.Y, 0, 0);
    return MeasureString(text, length, font, r, nullptr, bounds);
  }
  Status GetLastStatus() const { return last_; }
  GpGraphics* Native() const { return native_; }

 private:
  GpGraphics* native_ = nullptr;
  // Holds the outcome of the latest call alone: a later success overwrites an earlier failure, so
  // check after each call that matters.
  mutable Status last_ = Ok;
};

}  // namespace Gdiplus
