#pragma once
// The drawing tools of a chart: CToolObject, the base every tool derives from, with the
// placing, moving and finishing protocol the canvas drives; its families CHelpTool (lines
// and channels, family 501), CDrawTool (shapes and texts, 550) and CTempTool (tools that
// live only while a button is held, 600); CHelpTool3rdPoint, the base of tools placed by
// three points; and the Gann tools' reach check.
//
// A tool keeps up to three points as (date-time stamp, value) pairs; its screen points come
// from the x mapping and its owner's value scale. The tools here draw XOR outlines, so the
// same drawing done twice leaves the surface as it was: that is how a tool erases itself.
#include "stratlab/series/drawobject.h"

class CChartObject;
class CSubCanvas;
class CXPoint;

// Object kinds of the drawing tools.
enum : int {
  TOOL_KIND_HORZ_LINE = 502,
  TOOL_KIND_VERT_LINE = 503,
  TOOL_KIND_TREND_LINE = 506,
  TOOL_KIND_PITCHFORK = 520,
  TOOL_KIND_PRICE_LINE = 522,
  TOOL_KIND_TEXT = 561,
  TOOL_KIND_BOUNDARY = 602,
  TOOL_KIND_CROSS_LINE = 603,
  TOOL_KIND_ZOOM_RECT = 604,
  TOOL_KIND_TRACKING_LINE = 605,
};

// Tool families.
enum : int { TOOL_FAMILY_HELP = 501, TOOL_FAMILY_DRAW = 550, TOOL_FAMILY_TEMP = 600 };

// One point of a tool.
struct TOOL_POINT {
  LONGLONG stamp = 0;
  double value = 0;
};

class STRATLAB_API CToolObject : public CDrawObject {
 public:
  explicit CToolObject(int nObjectKind = 0, CChartObject* pOwner = nullptr) : CDrawObject(nObjectKind), m_pOwner(pOwner) {}

  // The owner series' value anchors (low, high) and the x mapping's first and last real
  // stamps, kept for placing and moving. The result is not used by the series.
  virtual int SetRanges(double dLow, double dHigh, LONGLONG llFirst, LONGLONG llLast);
  // Starts placing the tool with its first point at (x, y): non-zero when the tool takes
  // the placement. The base marks itself as being placed and refuses.
  virtual int StartPlacement(CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y);
  // The series' anchors moved to a date-time key range, with the x mapping's first and last
  // real stamps; nothing here.
  virtual void MoveAnchors(LONGLONG llFirst, LONGLONG llLast, LONGLONG llViewFirst, LONGLONG llViewLast);
  // 1 for tools drawn after all others of their series; 0 here.
  virtual int IsDrawnLast() { return 0; }

  // ---- Placing and moving, as the canvas drives them ----
  // Places the tool at (x, y) drawing on the window context (the cross line): 0 refuses;
  // the base refuses.
  virtual int PlaceFirstPoint(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // Starts placing on the back buffer: StartPlacement in the tool's pane, and when it is
  // taken the tool draws itself once. The result is StartPlacement's.
  virtual int BeginPlacement(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // A move of the placed tool starts at (x, y) (window context): 1.
  virtual int StartMove(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // The pointer moved to (x, y): while being placed the last point follows it, else the
  // whole tool moves by the pointer's offset; the outline is erased and drawn again on the
  // context. Non-zero when the tool moved.
  virtual int MoveTo(CDC* pDC, CXPoint* pXPoint, int x, int y);
  // Ends a placement or move: 1 complete, 0 failed or too small (two points on one spot),
  // other values keep the tool as it is. Works without a context.
  virtual int FinishPlacement(CDC* pDC);
  // The first outline after a placement (price lines); 0 here.
  virtual int DrawFirstMove(CDC* pDC);
  // A placement or move given up: the points go back to where the move started.
  virtual void CancelMove(CXPoint* pXPoint);
  // Takes the screen points anew from the x mapping; non-zero when they moved. 0 here.
  virtual int ReAnchor(CXPoint* pXPoint);
  // The stamp of the tool's first point; 0 without points.
  virtual LONGLONG GetDateTime();
  // Takes the source's points, pane, owner anchors and hidden flag; the values move up by
  // the fraction of the owner's visible value range (0.0025 for a copy set beside the
  // original, 0.0 for one that is moved away at once).
  virtual void CopyFrom(CToolObject* pSource, double dOffsetFraction);
  // 1 while the tool is at the end of a move (not being dragged).
  virtual void SetEndOfMove(int bFlag) { m_bEndOfMove = bFlag; }
  int GetEndOfMove() const { return m_bEndOfMove; }
  // A further point during a three-point placement (stage, 0, point): 0 refuses; 0 here.
  virtual int AddNextPoint(int nStage, int nReserved, CPoint pt);
  // The canvas that holds the tool: its own, else its owner's, else its pane's.
  virtual CCanvas* GetCanvas();
  void SetCanvas(CCanvas* pCanvas) { m_pCanvas = pCanvas; }
  // The menu command that names the tool (0 none).
  virtual int GetCommandNumber() { return m_nCommandNumber; }
  void SetCommandNumber(int nCommand) { m_nCommandNumber = nCommand; }
  // 1 when the tool may be deleted; 1 here.
  virtual int CanDelete() { return 1; }
  // The tool's points (at most nMax copied); their number.
  virtual int GetToolPoints(TOOL_POINT* pOut, int nMax);
  // The tool's own test against a date and value range, for kinds that have one (520): 1
  // when it lies outside; 0 here.
  virtual int IsOutsideRange(LONGLONG llStart, LONGLONG llEnd, double dLow, double dHigh);
  // The tool's record in a chart form: the object number, the hidden flag, the command
  // number and the points (at most three).
  void Serialize(CArchive& ar) override;
  // The point (no more than three are kept); out of range ignored.
  void SetToolPoint(int nIndex, LONGLONG llStamp, double dValue);
  int GetPointCount() const { return m_nPoints; }
  // A point's screen position: the x of its stamp in the x mapping and the y of its value
  // on the owner's scale (the pane's vertical middle without an owner).
  CPoint ToScreen(const TOOL_POINT& point, CXPoint* pXPoint);
  // The x mapping the tool uses when none is given: the owner's, else the canvas's.
  CXPoint* GetToolXPoint();

  int IsHidden() const { return m_bHidden; }
  void SetHidden(int bHidden) { m_bHidden = bHidden; }
  int IsPlacing() const { return m_bPlacing; }
  void SetPlacing(int bPlacing) { m_bPlacing = bPlacing; }
  CChartObject* GetOwner() const { return m_pOwner; }
  void SetOwner(CChartObject* pOwner) { m_pOwner = pOwner; }
  int GetCreationCode() const { return m_nCreationCode; }
  void SetCreationCode(int nCode) { m_nCreationCode = nCode; }
  void GetRanges(double* pLow, double* pHigh, LONGLONG* pFirst, LONGLONG* pLast) const;

  // ---- Tools a formula object makes from the engine's drawing output ----
  // The formula object that made the tool; null for a tool the user drew.
  CChartObject* GetOwnerFormula() const { return m_pOwnerFormula; }
  void SetOwnerFormula(CChartObject* pFormula) { m_pOwnerFormula = pFormula; }
  // The bar count of the run that drew the tool; kept by the kinds a formula draws.
  virtual void SetFormulaBarCount(int) {}
  // 1 while the drawing still matches its owner's bars; 1 here.
  virtual int IsFormulaDrawingCurrent() { return 1; }

 protected:
  // 1 without an owner formula, else 1 when the owner chart's bar count is the run's.
  int IsBarCountCurrent(int nFormulaBarCount);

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

  CChartObject* m_pOwner;
  CChartObject* m_pOwnerFormula = nullptr;
  CCanvas* m_pCanvas = nullptr;
  int m_bHidden = 0;
  int m_bPlacing = 0;
  int m_nCreationCode = 0;
  int m_bEndOfMove = 1;
  int m_nCommandNumber = 0;
  double m_dAnchorLow = 0;
  double m_dAnchorHigh = 0;
  LONGLONG m_llFirstStamp = 0;
  LONGLONG m_llLastStamp = 0;
  TOOL_POINT m_Points[3];
  int m_nPoints = 0;
  // Where the move started: the pointer and the points then.
  CPoint m_ptMoveFrom;
  TOOL_POINT m_MoveStart[3];
  int m_bMoving = 0;
};

// Lines and channels (family 501).
class STRATLAB_API CHelpTool : public CToolObject {
 public:
  explicit CHelpTool(int nObjectKind = 0, CChartObject* pOwner = nullptr) : CToolObject(nObjectKind, pOwner) {}
  // The value tip's text (lines separated by line feeds) and its line count; none here.
  virtual void GetTipText(CString* pText, int* pLines) {
    if (pText) pText->Empty();
    if (pLines) *pLines = 0;
  }
  // 1 while the tool keeps the screen under its own value tip; never here.
  virtual int HasTipBuffer() { return 0; }
};

// Shapes, marks and texts (family 550).
class STRATLAB_API CDrawTool : public CToolObject {
 public:
  explicit CDrawTool(int nObjectKind = 0, CChartObject* pOwner = nullptr) : CToolObject(nObjectKind, pOwner) {}
};

// Tools that live only while a button is held (family 600).
class STRATLAB_API CTempTool : public CToolObject {
 public:
  explicit CTempTool(int nObjectKind = 0, CChartObject* pOwner = nullptr) : CToolObject(nObjectKind, pOwner) {}
};

// Tools placed by three points: the first at the press, the second and third by further
// clicks while the canvas's third-point stage runs.
class STRATLAB_API CHelpTool3rdPoint : public CHelpTool {
 public:
  explicit CHelpTool3rdPoint(int nObjectKind = TOOL_KIND_PITCHFORK, CChartObject* pOwner = nullptr)
      : CHelpTool(nObjectKind, pOwner) {}

  int StartPlacement(CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y) override;
  // Stage 1 or 2 gives the second point, stage 3 the third; 0 when no bar lies under the
  // point.
  int AddNextPoint(int nStage, int nReserved, CPoint pt) override;
  // 0 when every point placed lies on one spot, else 1.
  int FinishPlacement(CDC* pDC) override;
  // The outline of the points placed so far, on the window context.
  virtual void DrawRubberBand(CDC* pDC);
  void Draw(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
};

// The Gann tools' reach check: 1 when the x mapping has bars under x, under x plus one bar
// spacing, and under x plus some whole number (2 .. kGannSpanBars) of spacings; else 0.
constexpr int kGannSpanBars = 10;
STRATLAB_API int GannReachCheck(int x, CXPoint* pXPoint);
