#pragma once
// The axes: the value, text and pie x axis, the time axis with its keys, slots and labels,
// the tick record, the axis actions that draw x and y axes, and the building of a content's
// y ticks.
#include <climits>

#include "miniplot/model.h"

namespace miniplot {

// One tick: kind '1' bold label, '0' normal; position a column (x) or row (y); no text
// for a tick without label.
struct MINIPLOT_API CVDSPInfo {
  char cKind = '0';
  float fPos = 0;
  CString strText;
};

struct MINIPLOT_API CTextAxis {
  CString strText;
  double dValue = 0;
};

// One visible slot of the time axis.
struct MINIPLOT_API _LSCALE {
  float fPos = 0;
  double dKey = 0;
};

// The x-axis kinds.
enum { XAXIS_VALUE = 0, XAXIS_TIME = 1, XAXIS_TEXT = 2, XAXIS_PIE = 3 };

class MINIPLOT_API CXAxisBase : public CBaseEntity {
 public:
  CXAxisBase(CBaseEntity* pCanvas, int nKind);
  ~CXAxisBase() override;
  CAction* CreateAction(CRect rect, CGDIpGraph* pGraph) override;
  virtual void RebuildIndexMaps(CArray<CContent*, CContent*>& contents, int nFrom);
  virtual void RebuildKeys(CArray<CContent*, CContent*>& contents);
  virtual float XToPixel(double x, const CRect& rect);
  virtual float PixelOfPoint(int nIndex, double x, const CRect& rect);
  virtual int GetVisibleCount();
  virtual void GetVisibleRange(int& nFirst, int& nLast);
  virtual int ScrollBy(int nDelta);
  virtual int ScrollAndResetCursor(int nDelta);
  virtual int IsScrolled();
  virtual void SetScrolled(int bScrolled);
  virtual int GetLastScroll();
  virtual int InsertKey(double x, CContent* pContent);
  virtual int GetCursorIndex();
  virtual void SetCursorPos(int x, int y);
  virtual double PixelToValue(int nColumn);
  virtual void GetValueText(CString& strText, int nColumn, BOOL bThousands);
  virtual void SetForceKind(int nKind);
  virtual int GetKeyCount();
  virtual float GetSlotWidth();

  CCanvas* Canvas() const { return static_cast<CCanvas*>(m_pParent); }

  int m_nDecimals = 0;
  int m_nFractionBase = 1;
  int m_nFractionDigits = 0;
  int m_nKind;
  int m_nSideGap = 2;
  double m_dMax = -DBL_MAX;
  double m_dMin = DBL_MAX;
  CRect m_rcAxis{0, 0, 0, 0};
  int m_nCursorX = -1;
  int m_nCursorY = -1;
  int m_bRightAnchored = 1;
  CArray<CTextAxis, const CTextAxis&> m_arTextAxis;
};

class MINIPLOT_API CXAxisTime : public CXAxisBase {
 public:
  CXAxisTime(CBaseEntity* pCanvas, int nDigits);
  ~CXAxisTime() override;
  CAction* CreateAction(CRect rect, CGDIpGraph* pGraph) override;
  void RebuildIndexMaps(CArray<CContent*, CContent*>& contents, int nFrom) override;
  void RebuildKeys(CArray<CContent*, CContent*>& contents) override;
  float XToPixel(double x, const CRect& rect) override;
  float PixelOfPoint(int nIndex, double x, const CRect& rect) override;
  int GetVisibleCount() override;
  void GetVisibleRange(int& nFirst, int& nLast) override;
  int ScrollBy(int nDelta) override;
  int ScrollAndResetCursor(int nDelta) override;
  int IsScrolled() override;
  void SetScrolled(int bScrolled) override;
  int GetLastScroll() override;
  int InsertKey(double x, CContent* pContent) override;
  int GetCursorIndex() override;
  void SetCursorPos(int x, int y) override;
  double PixelToValue(int nColumn) override;
  void GetValueText(CString& strText, int nColumn, BOOL bThousands) override;
  void SetForceKind(int nKind) override;
  int GetKeyCount() override;
  float GetSlotWidth() override;

  // The slots for an axis rectangle's left and right edges.
  void LayoutSlots(int nLeft, int nRight);
  // The slot at or nearest before a column.
  int FindSlot(int nColumn) const;
  // The date text of a key: with the time for intraday data.
  CString KeyText(double dKey) const;
  // The label kind and step for the slot width.
  void ChooseLabelKind(int* pKind, int* pStep) const;
  int MakeTimeLabel(int nKind, int nNext, int nSlot);

  CArray<double, double> m_arKeys;
  CArray<_LSCALE, const _LSCALE&> m_arSlots;
  int m_nFirst = -1;
  int m_nLast = -1;
  int m_nDigits;
  int m_nLastScroll = 0;
  int m_bScrolled = 0;
  int m_nCursorIndex = -1;
  float m_fSlotWidth = 0;
  int m_nTimeKind = 0;
  int m_nMinMinute = INT_MAX;
  int m_nForceKind = -1;

 private:
  CArray<CVDSPInfo, const CVDSPInfo&>* m_pTicks = nullptr;  // while labels are made
  int m_nLabelStep = 1;
};

// The axis actions: the common x-axis drawing with geometry slots the x and y axes fill.
class MINIPLOT_API CAxisAction : public CActionBase {
 public:
  CAxisAction(Gdiplus::ARGB axisColor, const RECT& rect, double dUnit,
              const CArray<CVDSPInfo, const CVDSPInfo&>& ticks, Gdiplus::ARGB gridColor, int nGridMode,
              int nGridStyle);
  ~CAxisAction() override;
  void PreDraw(CGDIpGraph* pGraph) override;
  void Draw(CGDIpGraph* pGraph) override;
  void PostDraw(CGDIpGraph* pGraph) override;
  virtual void AdjustRect(CGDIpGraph* pGraph, CRect& rect);
  virtual void ShrinkRect(CRect& rect);
  virtual void DrawAxisLine(CGDIpGraph* pGraph, const CRect& rect, Gdiplus::Pen* pPen);
  virtual void DrawGridLine(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen);
  virtual void DrawTickMark(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen, char cSide,
                            int nLength);
  virtual int GetLabelRect(const CRect& rect, float fPos, float w, float h, char cSide, Gdiplus::RectF* pOut);

  double m_dUnit;
  CArray<CVDSPInfo, const CVDSPInfo&> m_arTicks;
  Gdiplus::ARGB m_gridColor;
  int m_nGridMode;
  int m_nGridStyle;
};

class MINIPLOT_API CXAxisAction : public CAxisAction {
 public:
  using CAxisAction::CAxisAction;
  void AdjustRect(CGDIpGraph* pGraph, CRect& rect) override;
  void ShrinkRect(CRect& rect) override;
  void DrawAxisLine(CGDIpGraph* pGraph, const CRect& rect, Gdiplus::Pen* pPen) override;
  void DrawGridLine(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen) override;
  void DrawTickMark(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen, char cSide,
                    int nLength) override;
  int GetLabelRect(const CRect& rect, float fPos, float w, float h, char cSide, Gdiplus::RectF* pOut) override;
};

// The y ticks of one content and its unit multiplier.
struct MINIPLOT_API CYTicks {
  double dUnit = 1.0;
  CArray<CVDSPInfo, const CVDSPInfo&> arTicks;
};

MINIPLOT_API void BuildYTicks(CContent* pContent, CSubCanvas* pSubCanvas, const CRect& rcInner,
                              const CRect& rcValue, CYTicks* pOut);

class MINIPLOT_API CYAxisAction : public CAxisAction {
 public:
  CYAxisAction(Gdiplus::ARGB axisColor, Gdiplus::ARGB gridColor, const RECT& rcPane, int nGridMode,
               int nGridStyle, const CYTicks& primary, const CYTicks& secondary);
  ~CYAxisAction() override;
  void Draw(CGDIpGraph* pGraph) override;
  void AdjustRect(CGDIpGraph* pGraph, CRect& rect) override;
  void ShrinkRect(CRect& rect) override;
  void DrawAxisLine(CGDIpGraph* pGraph, const CRect& rect, Gdiplus::Pen* pPen) override;
  void DrawGridLine(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen) override;
  void DrawTickMark(CGDIpGraph* pGraph, const CRect& rect, float fPos, Gdiplus::Pen* pPen, char cSide,
                    int nLength) override;
  int GetLabelRect(const CRect& rect, float fPos, float w, float h, char cSide, Gdiplus::RectF* pOut) override;

  double m_dSecondUnit;
  CArray<CVDSPInfo, const CVDSPInfo&> m_arSecondTicks;

  // The strip width its labels and multiplier boxes need (labels 7 pixels off the plot,
  // 2 more to the edge).
  float NeededStripWidth(CGDIpGraph* pGraph) const;
  // The multiplier box's text: "x1,000" for the primary scale, "X1000" for the secondary.
  static CString UnitText(double dUnit, bool bPrimary);

 private:
  void DrawUnitBox(CGDIpGraph* pGraph, const CRect& rect, const CString& text, bool left, int nLift,
                   Gdiplus::Pen* pPen);
};

}  // namespace miniplot
