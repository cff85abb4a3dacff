#pragma once
// The drawing tools of a chart: CToolObject, the base every tool derives from, with the
// protocol the canvas drives (place, drag by a part, end the drag, keep a dragged tool on its
// bars while the x mapping changes, copy, delete, store); the family CTempTool (tools that
// live only while a button is held, 600). The line tools'
// family CHelpTool (501) is in help_tool.h, the shapes' and texts' CDrawTool (550) in
// draw_tool.h.
//
// A tool keeps horizontal positions as date-time keys (never pixels) and vertical ones as
// values on its owner chart's scale. While it is dragged it works on two screen points
// (x1, y1, x2, y2) taken from those at BeginDrag and converts them back at EndDrag. A key
// counts only inside the tool's range [range from, range to] (the first and last bar of its
// owner series); a tool whose range is (0, 0) converts no key at all. Outlines are drawn with
// XOR, so the same drawing done twice leaves the surface as it was.
//
// The tool's part of a chart form, after the drawing object's number, little-endian:
//   int32 selected (1 when the tool is the canvas's selection), int64 range from,
//   int64 range to, int32 version major (1), int32 version minor (1).
// Version (1, 0) stored the range as two doubles of the old date-time form; their keys are
// trunc(double) * 100. Line tools store their own base part instead (CHelpTool).
#include <functional>

#include "stratlab/series/drawobject.h"

class CChartObject;
class CSubCanvas;
class CXPoint;
struct CODE_INFO;
struct XPOINT_POSITION;

// Object kinds of the drawing tools.
enum : int {
  TOOL_KIND_BASE = 500,
  TOOL_KIND_HORZ_LINE = 502,
  TOOL_KIND_VERT_LINE = 503,
  TOOL_KIND_TREND_LINE = 506,
  TOOL_KIND_FIBO_RETRACEMENT = 510,
  TOOL_KIND_PITCHFORK = 520,
  TOOL_KIND_PRICE_LINE = 522,
  TOOL_KIND_LAST_LINE = 524,  // kinds up to here are line tools: they show value tips
  TOOL_KIND_TEXT = 561,
  TOOL_KIND_BOUNDARY = 602,
  TOOL_KIND_CROSS_LINE = 603,
  TOOL_KIND_ZOOM_RECT = 604,
  TOOL_KIND_TRACKING_LINE = 605,
};

// Tool families.
enum : int { TOOL_FAMILY_HELP = 501, TOOL_FAMILY_DRAW = 550, TOOL_FAMILY_TEMP = 600 };

// The part of a tool that a hit test found and the next drag moves.
enum : int {
  TOOL_HIT_NONE = 0,
  TOOL_HIT_BODY = 1,
  TOOL_HIT_TOP = 2,          // first point, vertically
  TOOL_HIT_BOTTOM = 3,       // second point, vertically
  TOOL_HIT_LEFT = 4,         // first point, horizontally
  TOOL_HIT_RIGHT = 5,        // second point, horizontally
  TOOL_HIT_FIRST = 6,        // first point
  TOOL_HIT_SECOND_X = 7,     // second x, first y (rectangles)
  TOOL_HIT_SECOND_Y = 8,     // first x, second y (rectangles)
  TOOL_HIT_SECOND = 9,       // second point; a new tool whose second point follows the mouse
  TOOL_HIT_TEXT_EDIT = 10,   // a text being edited in place
  TOOL_HIT_POINT1 = 11,      // points of a three-point tool
  TOOL_HIT_POINT2 = 12,
  TOOL_HIT_POINT3 = 13,
};

// When RestoreAnchors draws the drag image again.
enum : int { TOOL_RESTORE_NO_REDRAW = 0, TOOL_RESTORE_REDRAW_RESTORED = 1, TOOL_RESTORE_REDRAW_ALWAYS = 2 };

// Axis locks: which change of the screen points counts as a move.
enum : int { TOOL_AXIS_FREE = 0, TOOL_AXIS_VERTICAL_ONLY = 1, TOOL_AXIS_HORIZONTAL_ONLY = 2 };

// The key of no bar: low word all ones, high word 0.
constexpr LONGLONG kToolNoBarKey = 0xFFFFFFFFLL;
// The x of a key the x mapping cannot place.
constexpr int kToolNoX = static_cast<int>(0x80000000u);
// The string asked before a formula's tool is deleted, and its text when the resource
// library has none.
constexpr UINT kToolDeleteFormulaQuestion = 8008;

// One point of the tools that keep their keys and values here until their own classes do.
struct TOOL_POINT {
  LONGLONG stamp = 0;
  double value = 0;
};

class STRATLAB_API CToolObject : public CDrawObject {
 public:
  explicit CToolObject(int nObjectKind = TOOL_KIND_BASE, CChartObject* pOwner = nullptr)
      : CDrawObject(nObjectKind), m_pOwnerChart(pOwner) {}

  // The range, then the version pair (see the file's opening comment).
  void Serialize(CArchive& ar) override;

  // ---- The protocol, as the canvas drives it ----
  // The outline in XOR: drawn twice it is gone. Nothing here.
  virtual void DrawDragImage(CDC* pDC);
  // A new tool at the mouse-down point: non-zero when it takes the place (the caller deletes
  // a tool that refuses). Here: newly placed, and refused.
  virtual int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // A drag starts at (x, y): the anchor and last mouse point, first move pending, no index
  // cache, dragging. 0 here; tools that drag read their frame (PrepareDrag) and answer 1.
  virtual int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // Moves the part the last hit test found (bar-aligned, kept inside the range, SHIFT snaps
  // to tens of degrees) and draws the outline anew: 1 when the tool moved.
  virtual int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // Orders the screen points (x1 <= x2, y1 <= y2), ends placing and dragging; 0. Tools
  // first take their keys and values back and answer WasMovedOrNotNew.
  virtual int EndDrag(CDC* pDC);
  // Called after SetOwnerChart; nothing here.
  virtual void OnOwnerChartChanged() {}
  // The range the tool's keys may use; with a pane, a zero key clears both. The x mapping's
  // first key and last data key are passed along and not used.
  virtual void SetDateRange(LONGLONG llFrom, LONGLONG llTo, LONGLONG llMapFirst, LONGLONG llMapLast);
  // 1 when the canvas may delete the tool itself. A formula's tool asks first (string 8008);
  // confirmed, the formula goes with every tool it drew and the answer is 0.
  virtual int ConfirmDelete();
  // The owner chart's remove-object operation with the tool; its answer (0 without owner).
  virtual int DetachFromChart();
  // The bar count of the run that drew the tool; kept by the kinds a formula draws.
  virtual void SetFormulaBarCount(int) {}
  // 1 while the drawing still matches its owner's bars; 1 here.
  virtual int IsFormulaDrawingCurrent() { return 1; }
  // Before the x mapping changes during a drag: the keys and values of the screen points and
  // the key of the bar the fixed point sits on; the tool hides. 1.
  virtual int SaveAnchors(CXPoint* pXPoint);
  // After the change: 1 (and the anchor bar's index) while the drag can go on; else the drag
  // ends, the tool shows again, takes its points back (OnAnchorLost) and 0.
  virtual int CheckAnchorVisible(CXPoint* pXPoint, int* pIndex);
  // The point that was not grabbed goes back to its saved key; 1 for the parts that have one
  // (the tool shows again), else 0. The drag image is drawn again as SetRestoreRedraw says
  // (not here), and with bAnswerOne there the answer is 1 either way.
  virtual int RestoreAnchors(CDC* pDC);
  // The value box near the mouse of line tools; nothing here.
  virtual void DrawValueTip(CDC* pDC, int bErase, int x, int y);
  // Copies the source's protocol state, pane and owner chart (registered with it). Derived
  // tools copy their points; with a factor, GetValueOffset(factor) moves the source up.
  virtual void CopyFrom(CToolObject* pSource, float fOffsetFactor);
  // Moves point by (dx, dy). With allowSnap 1 and SHIFT held, the line from the reference to
  // the point snaps to tens of degrees (in screen pixels); dx and dy become the moves made.
  virtual void SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap);
  // (highest - lowest value of the owner chart's scale) * factor; 0 without owner chart.
  virtual double GetValueOffset(float fFactor);
  // Stores the range as given; then the points take their keys from the screen points
  // (TakeScreenKeys).
  virtual void ResetDateRange(LONGLONG llFrom, LONGLONG llTo);
  // 1 for tools drawn after all others of their series; 0 here.
  virtual int IsDrawnLast() { return 0; }
  // The stamp of the tool's first point; 0 without points.
  virtual LONGLONG GetDateTime();
  // 0 without a line colour (LineColor) or for the colour it has; else erased, recoloured and
  // redrawn on the view, 1.
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  // The second part of the tool's name string (SetNameString); empty without one.
  CString GetName() override;

  // ---- Conversions ----
  CChartObject* GetOwnerChart() const { return m_pOwnerChart; }
  void SetOwnerChart(CChartObject* pChart);
  // The canvas's x mapping: the owner chart's, else the canvas's.
  CXPoint* GetXMapping();
  // Into the tool list of the chart's series (a bar series), else of the formula object.
  void RegisterWithChart(CChartObject* pChart);
  // 0 when the range is (0, 0); else 1 when from <= key <= to.
  int IsKeyInRange(LONGLONG llKey) const;
  // 0 outside the range or when the mapping cannot place the key; else 1 and x.
  int KeyToX(LONGLONG llKey, int* pX, CXPoint* pXPoint = nullptr);
  int KeysToX(LONGLONG llKey1, int* pX1, LONGLONG llKey2, int* pX2);
  // 0 for no bar under x; else IsKeyInRange of the key found.
  int XToKey(int x, LONGLONG* pKey, CXPoint* pXPoint = nullptr);
  int XsToKeys(int x1, LONGLONG* pKey1, int x2, LONGLONG* pKey2);
  int ValueToY(double dValue);
  double YToValue(int y);
  // 0 only for a new tool that was not dragged (a click).
  int WasMovedOrNotNew() const { return m_bNewlyPlaced == 1 && m_bFirstMovePending == 1 ? 0 : 1; }
  // Bars in dx pixels: trunc(dx / spacing + (-0.5 for dx < 0, else 0.4)); 0 without mapping.
  static int BarsForPixels(CXPoint* pXPoint, int dx);
  // The index of the bar under x in the position list; -1 for no bar.
  static int BarIndexAtX(CXPoint* pXPoint, int x);
  // Whole bars the mouse at x went from the drag anchor, and their width in pixels.
  int HorizontalStep(CXPoint* pXPoint, int x, int* pDxPixels);
  // The key of the first bar at or after the key (the last bar when none is later); 0 when
  // the owner has no bars.
  int SnapKeyToBar(LONGLONG* pKey);
  // b - trunc((b - a) * (100 - percent) / 100).
  static int PercentPoint(int a, int b, double dPercent);
  // A 7 x 7 square inverted around the point, inside the clip rectangle (its right and bottom
  // edges included): the handle of a tool's point.
  static void InvertHandleIn(CDC* pDC, const CRect& clip, CPoint at);
  // Where the ray from point 1 through point 2 meets the rectangle's edge.
  static void ExtendRay(POINT* pOut, int x1, int y1, int x2, int y2, int nLeft, int nTop, int nRight, int nBottom);
  CODE_INFO* GetChartCodeInfo();
  // The owner's price decimals; 5 without owner chart.
  int GetChartDecimals();
  // 1 when the main series' period is month, week or day.
  int IsDailyPeriod();

  // ---- State ----
  int IsHidden() const { return m_bHidden; }
  void SetHidden(int bHidden) { m_bHidden = bHidden; }
  LONGLONG GetAnchorKey() const { return m_llSavedAnchorKey; }
  // Dragging: from BeginDrag to EndDrag.
  int IsPlacing() const { return m_bDragging; }
  // Set while a price line is placed with the mouse.
  void SetPlacing(int bPlacing) { m_bPlacingFlag = bPlacing; }
  int GetPlacingFlag() const { return m_bPlacingFlag; }
  CChartObject* GetOwnerFormula() const { return m_pOwnerFormula; }
  void SetOwnerFormula(CChartObject* pFormula) { m_pOwnerFormula = pFormula; }
  int GetHitPart() const { return m_nHitPart; }
  void SetHitPart(int nPart) { m_nHitPart = nPart; }
  int GetAxisLock() const { return m_nAxisLock; }
  void GetDateRange(LONGLONG* pFrom, LONGLONG* pTo) const;
  // x1, y1, x2, y2.
  const int* GetScreenPoints() const { return m_ScreenPoints; }
  void SetScreenPoints(int x1, int y1, int x2, int y2);
  int GetStoredVersionMajor() const { return m_nStoredMajor; }
  int GetStoredVersionMinor() const { return m_nStoredMinor; }

  // The canvas that holds the tool: its own, else its owner chart's, else its pane's.
  virtual CCanvas* GetCanvas();
  void SetCanvas(CCanvas* pCanvas) { m_pCanvas = pCanvas; }
  // 1 while the tool is at the end of a move (not being dragged).
  virtual void SetEndOfMove(int bFlag) { m_bEndOfMove = bFlag; }
  int GetEndOfMove() const { return m_bEndOfMove; }
  // The menu command that names the tool (0 none).
  virtual int GetCommandNumber() { return m_nCommandNumber; }
  void SetCommandNumber(int nCommand) { m_nCommandNumber = nCommand; }
  int GetCreationCode() const { return m_nCreationCode; }
  void SetCreationCode(int nCode) { m_nCreationCode = nCode; }

  // ---- Keys and values of the tools that keep them here ----
  // The point (no more than three are kept); out of range ignored.
  void SetToolPoint(int nIndex, LONGLONG llStamp, double dValue);
  int GetPointCount() const { return m_nPoints; }
  // A point's screen position: the x of its stamp and the y of its value on the owner's
  // scale (the pane's vertical middle without an owner).
  CPoint ToScreen(const TOOL_POINT& point, CXPoint* pXPoint);

 protected:
  // A tool sheet run modal on a copy of the record (its m_Record): true, and the record taken
  // back, on OK.
  template <class Sheet, class Record>
  static bool RunRecordSheet(Sheet& sheet, Record* pRecord) {
    sheet.m_Record = *pRecord;
    if (sheet.DoModal() != IDOK) return false;
    *pRecord = sheet.m_Record;
    return true;
  }
  // How RestoreAnchors ends for the tool (see there).
  void SetRestoreRedraw(int nRedraw, bool bAnswerOne = false) {
    m_nRestoreRedraw = nRedraw;
    m_bRestoreAnswersOne = bAnswerOne;
  }
  // A drag lost its anchor: the tool's points back from the saved anchors and the drag's pens
  // gone. Nothing here.
  virtual void OnAnchorLost() {}
  // The keys of the tool's points from the x's of the screen points; nothing here.
  virtual void TakeScreenKeys() {}
  // The style field SetColor changes; none here.
  virtual int32_t* LineColor() { return nullptr; }
  // The second part of a name string ("menu\nname"); the fallback when that is empty.
  static CString NameFromString(UINT nString, const char* pFallback = "");
  // The string GetName answers from, and its fallback.
  void SetNameString(UINT nString, const char* pFallback = "") {
    m_nNameString = nString;
    m_pNameFallback = pFallback;
  }
  // A two-point tool's keys and values from the screen points (x1, y1, x2, y2).
  void ScreenPointsTo(LONGLONG* pKey1, float* pValue1, LONGLONG* pKey2, float* pValue2);
  // A two-point tool's keys and values from the saved anchors.
  void SavedAnchorsTo(LONGLONG* pKey1, float* pValue1, LONGLONG* pKey2, float* pValue2);
  // Erased on the canvas's view, the colour set, drawn again with its tracker; 1.
  int RecolorOnView(int32_t* pColor, COLORREF clr, CCanvas* pCanvas);
  // Erased on the view of the canvas (if any), changed, drawn again with its tracker.
  void ChangeOnView(CCanvas* pCanvas, const std::function<void()>& change);
  // The canvas's background colour, white without a canvas.
  COLORREF BackgroundColor();
  // The pens of the two drawing passes: one in the colour, one in the background colour.
  void MakePenPair(int nStyle, int nWidth, COLORREF clr, HPEN* pPen, HPEN* pBackPen);
  // The hollow brushes of the same passes, in the colour and in the background colour.
  void MakeHollowBrushPair(COLORREF clr, HBRUSH* pBrush, HBRUSH* pBackBrush);
  // Each pen or brush released and cleared.
  template <class... Handle>
  void DeleteGdiHandles(Handle*... handles) {
    (DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(handles)), ...);
  }
  // 1 without an owner formula, else 1 when the owner chart's bar count is the run's.
  int IsBarCountCurrent(int nFormulaBarCount);
  // The drag's frame for BeginDrag: the pane's plotting rectangle and the x's of the range
  // keys (the pane's edges where a key has no x).
  void PrepareDrag(CXPoint* pXPoint);
  // The point under (x, y): the stamp of the bar under x and the owner's value at y;
  // false when no bar lies under x.
  bool PointAt(CXPoint* pXPoint, int x, int y, TOOL_POINT* pOut);
  // The rectangle the outline is clipped to: the pane's chart rectangle, empty for none.
  CRect GetClipRect();
  // XOR outline of the screen points in the tool's pane (closed when bClosed).
  void DrawOutline(CDC* pDC, const CPoint* pPoints, int nCount, bool bClosed);
  // The outline of the tool's points: a polyline through them.
  void DrawPointOutline(CDC* pDC);
  // Distance test of the point against the polyline of the tool's points (3 pixels).
  bool IsNearOutline(CPoint point);
  // The kept points after a tool's base part: int32 count, then (int64 key, double value).
  void SerializePoints(CArchive& ar);
  // The keys and values of the first two kept points (the first twice with one, zeros with
  // none).
  void KeptEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) const;
  // The anchor of a body drag: the bar under the drag anchor (not left of the first
  // position) as the saved anchor key (0 for no bar); its x.
  int SaveBodyAnchor(CXPoint* pXPoint);
  // Anchor at end: with a mapping, the bar at anchorX is in view and the view ends at the
  // last bar.
  void UpdateAnchorAtEnd(CXPoint* pXPoint, int anchorX);

  // The protocol's state, in the order the chart form's owner declared it.
  int m_nAxisLock = TOOL_AXIS_FREE;
  LONGLONG m_llRangeFrom = 0;
  LONGLONG m_llRangeTo = 0;
  int m_bFirstMovePending = 0;
  int m_bNewlyPlaced = 0;
  int m_nHitPart = TOOL_HIT_NONE;
  CPoint m_ptDragAnchor;
  CPoint m_ptLastMouse;
  int m_nAnchorBarIndex = -1;
  CRect m_rcPane;
  CSize m_szDragExtent;
  int m_nRangeXFrom = 0;
  int m_nRangeXTo = 0;
  int m_ScreenPoints[4] = {0, 0, 0, 0};  // x1, y1, x2, y2
  int m_bPlacingFlag = 0;
  CChartObject* m_pOwnerFormula = nullptr;
  int m_nFormulaDrawingId = -1;
  LONGLONG m_llSavedKey1 = 0;
  LONGLONG m_llSavedKey2 = 0;
  double m_dSavedValueY2 = 0;
  double m_dSavedValueY1 = 0;
  LONGLONG m_llSavedAnchorKey = 0;
  int m_bAnchorAtEnd = 0;
  int m_bHidden = 0;
  int m_bDragging = 0;
  int m_nStoredMajor = 1;
  int m_nStoredMinor = 1;
  CChartObject* m_pOwnerChart;

  CCanvas* m_pCanvas = nullptr;
  int m_nCreationCode = 0;
  int m_bEndOfMove = 1;
  int m_nCommandNumber = 0;
  TOOL_POINT m_Points[3];
  int m_nPoints = 0;
  UINT m_nNameString = 0;
  int m_nRestoreRedraw = TOOL_RESTORE_NO_REDRAW;
  bool m_bRestoreAnswersOne = false;
  const char* m_pNameFallback = "";

 private:
  // The body drag kept inside the range x's; bars may be cleared.
  void KeepBodyInRange(const XPOINT_POSITION* pPositions, int nCount, int* pBars);
};

// Tools that live only while a button is held (family 600).
class STRATLAB_API CTempTool : public CToolObject {
 public:
  explicit CTempTool(int nObjectKind = TOOL_FAMILY_TEMP, CChartObject* pOwner = nullptr) : CToolObject(nObjectKind, pOwner) {}
  // The tool itself: these draw in XOR, so drawing again erases.
  void DrawDragImage(CDC* pDC) override { Draw(pDC); }
};

