#pragma once
// CHelpTool3rdPoint, the base of the line tools defined by three points (the pitchfork, the
// three-wave Elliott tools). It is placed in three clicks while the canvas keeps the click
// stage: the press sets point 1, each release (and each further press) the next point, as
// PlacePoint's table says; after the last release the ordinary drag end completes it
// (stage 4). A point is refused left of the pane's plotting rectangle or right of the x of the
// range's last key. Values are kept in single precision.
//
// A body drag moves all three points bar by bar, or only vertically when a point would leave
// the range; a grabbed point (hit parts 11 to 13) moves alone, onto the range boundary when
// the mouse passes it.
#include "stratlab/tools/help_tool.h"

class STRATLAB_API CHelpTool3rdPoint : public CHelpTool {
 public:
  explicit CHelpTool3rdPoint(int nObjectKind = TOOL_KIND_PITCHFORK, CChartObject* pOwner = nullptr);

  // Points 1 and 2 from the keys (3 too beyond stage 1); nothing when a key does not convert.
  void Draw(CDC* pDC) override;
  // Handles at the three points when all three convert.
  void DrawTracker(CDC* pDC) override;
  // While the last placement call was a release: labels off and the lines.
  void DrawDragImage(CDC* pDC) override;
  // Point 1 (and 2) at the press, point 2 grabbed; 1 when its key lies in the range.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The tool's pens (MakePens), then the drag.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The pens go (DeletePens); 0 for a click without a drag; else the keys and values back
  // from the screen, stage 4.
  int EndDrag(CDC* pDC) override;
  int SaveAnchors(CXPoint* pXPoint) override;
  int RestoreAnchors(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // 1 when a key lies outside from..to or a value outside low..high.
  int IsOutsideRange(LONGLONG llFrom, LONGLONG llTo, double dLow, double dHigh) override;
  CDrawObject* HitTest(CPoint point) override;
  void Serialize(CArchive& ar) override;

  // The tool's lines between its screen points; nothing here.
  virtual void DrawLines(CDC* pDC);
  // The normal pen (1) or the drag pen (0); none here.
  virtual HPEN GetPen(int) { return nullptr; }
  // The lines through the points placed once with each pen, clipped to the pane, in XOR.
  virtual void DrawGhost(CDC* pDC);
  // Sets a point from the mouse by the stage and whether this is a release (see the file's
  // opening comment): 1 when taken.
  virtual int PlacePoint(int nStage, int bRelease, const POINT* pMouse);

  int GetStage() const { return m_nStage; }
  // Key and value of point 0, 1 or 2.
  const TOOL_POINT& GetPoint(int nIndex) const { return m_Points[nIndex < 0 ? 0 : nIndex > 2 ? 2 : nIndex]; }
  // The three screen points: x1, y1, x2, y2 of the base, then x3, y3.
  CPoint GetScreenPoint(int nIndex) const;

 protected:
  // A lost anchor puts each point back on its saved key and value, and the pens go.
  void OnAnchorLost() override;
  // The keys from the screen x's.
  void TakeScreenKeys() override;
  // The pens of a drag, made at its start and deleted at its end; none here.
  virtual void MakePens() {}
  virtual void DeletePens() {}
  // The screen points from the keys and values: false when a key does not convert.
  bool ScreenFromKeys();

  int m_nX3 = 0;
  int m_nY3 = 0;
  LONGLONG m_llSavedKey3 = 0;
  double m_dSavedValue2 = 0;
  int m_nStage = 0;
  int m_bRelease = 1;
};
