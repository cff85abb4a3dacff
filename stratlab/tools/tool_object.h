#pragma once
// The drawing tools of a price series, as far as the series reaches them: CToolObject, the
// base every tool derives from, with its hidden and placing flags, the anchor ranges the
// series hands a new tool and the start of its placement; and CTextTool, the text tool,
// which is placed at the bar under a point and the value under it in one step.
#include "series/drawobject.h"

class CChartObject;
class CSubCanvas;
class CXPoint;

enum : int { TOOL_KIND_TEXT = 561 };

class STRATLAB_API CToolObject : public CDrawObject {
 public:
  explicit CToolObject(int nObjectKind = 0, CChartObject* pOwner = nullptr) : CDrawObject(nObjectKind), m_pOwner(pOwner) {}

  // The owner series' value anchors (low, high) and the x mapping's first and last real
  // stamps, kept for placing and moving. The result is not used by the series.
  virtual int SetRanges(double dLow, double dHigh, LONGLONG llFirst, LONGLONG llLast);
  // Starts placing the tool with its first point at (x, y): non-zero when the tool takes
  // the placement. The base marks itself as being placed and refuses.
  virtual int StartPlacement(CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y);
  // The series' anchors moved (four values, then the x mapping's first and last real
  // stamps); nothing here.
  virtual void MoveAnchors(int a, int b, int c, int d, LONGLONG llFirst, LONGLONG llLast);
  // 1 for tools drawn after all others of their series; 0 here.
  virtual int IsDrawnLast() { return 0; }

  int IsHidden() const { return m_bHidden; }
  void SetHidden(int bHidden) { m_bHidden = bHidden; }
  int IsPlacing() const { return m_bPlacing; }
  void SetPlacing(int bPlacing) { m_bPlacing = bPlacing; }
  CChartObject* GetOwner() const { return m_pOwner; }
  void SetOwner(CChartObject* pOwner) { m_pOwner = pOwner; }
  int GetCreationCode() const { return m_nCreationCode; }
  void SetCreationCode(int nCode) { m_nCreationCode = nCode; }
  void GetRanges(double* pLow, double* pHigh, LONGLONG* pFirst, LONGLONG* pLast) const;

 protected:
  CChartObject* m_pOwner;
  int m_bHidden = 0;
  int m_bPlacing = 0;
  int m_nCreationCode = 0;
  double m_dAnchorLow = 0;
  double m_dAnchorHigh = 0;
  LONGLONG m_llFirstStamp = 0;
  LONGLONG m_llLastStamp = 0;
};

class STRATLAB_API CTextTool : public CToolObject {
 public:
  explicit CTextTool(CChartObject* pOwner = nullptr) : CToolObject(TOOL_KIND_TEXT, pOwner) {}

  // Places the tool at the stamp of the bar under x and the owner's value under y, and
  // keeps the screen point of both: 0 when no bar lies under x (or no tool, pane or x
  // mapping is given), else 1. The view window is where the text is edited later.
  static int PlaceAtValue(CTextTool* pTool, CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y, CWnd* pView);

  LONGLONG GetStamp() const { return m_llStamp; }
  double GetValue() const { return m_dValue; }
  CPoint GetPoint() const { return m_ptText; }

 private:
  LONGLONG m_llStamp = 0;
  double m_dValue = 0;
  CPoint m_ptText;
};
