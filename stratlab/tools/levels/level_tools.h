#pragma once
// The level tools: a span of bars marked by two points whose highest value H and lowest value
// L (bar highs and lows on a price pane, one plot's values on an indicator pane) give
// horizontal lines over the span, recomputed from the data on every drawing.
//   CQuadrantLine (513): H, the 75 %, 50 % and 25 % levels between them, and L.
//   CTironeLevel (514): the midpoint method (H - R/3, L + R/3 and the centre L + R/2) or the
//   mean method (around AM = (H + L + C) / 3, C the last close: AM + R, 2 AM - L, AM,
//   2 AM - H, AM - R), R = H - L.
// The third line (the 50 % line, the centre, the mean) is dotted and carries the two handles.
// A span whose H is not above L, or whose ends lie on one bar, is degenerate: the drag that
// leaves it so ends with 0 and the canvas removes the tool. A plot drawn N bars right of its
// bars is measured over its own bars and drawn N bar spacings further right; the keys stay
// those of the unshifted bars.
//
// Chart form, after the line tools' part (version 1, 3): the record's bytes. Version 1.1 held
// the first fields only (times as doubles of the old date-time form, truncated and times 100;
// the display switches keep their defaults), 1.2 the whole record with double times.
#include <cstddef>
#include <cstdint>

#include "stratlab/tools/two_point_tool.h"

enum : int { TOOL_KIND_QUADRANT_LINE = 513, TOOL_KIND_TIRONE_LEVEL = 514 };
enum : int { TIRONE_MIDPOINT = 0, TIRONE_MEAN = 1 };

#pragma pack(push, 4)
struct QUADRANT_PROPERTY {
  int32_t applyItem = 3;  // plot index on an indicator; 3 on price panes
  int64_t startTime = 0;
  int64_t endTime = 0;
  int32_t extendLeft = 0;
  int32_t extendRight = 0;
  int32_t dateOnly = 0;  // the sheet shows dates only
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pen is one wider
  int32_t displayValue = 1;
  int32_t displayRight = 0;
  int32_t displayRatio = 1;
  int32_t displayPrice = 1;
};
struct TIRONE_PROPERTY {
  int32_t applyItem = 3;
  int32_t method = TIRONE_MIDPOINT;
  int64_t startTime = 0;
  int64_t endTime = 0;
  int32_t extendLeft = 0;
  int32_t extendRight = 0;
  int32_t dateOnly = 0;
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;
  int32_t displayValue = 1;
  int32_t displayRight = 0;
  int32_t displayRatio = 1;
  int32_t displayPrice = 1;
};
#pragma pack(pop)
static_assert(sizeof(QUADRANT_PROPERTY) == 60, "QUADRANT_PROPERTY is a record of the chart form");
static_assert(offsetof(QUADRANT_PROPERTY, startTime) == 4 && offsetof(QUADRANT_PROPERTY, endTime) == 12 &&
                  offsetof(QUADRANT_PROPERTY, extendLeft) == 20 && offsetof(QUADRANT_PROPERTY, dateOnly) == 28 &&
                  offsetof(QUADRANT_PROPERTY, lineStyle) == 32 && offsetof(QUADRANT_PROPERTY, lineWeight) == 40 &&
                  offsetof(QUADRANT_PROPERTY, displayValue) == 44 && offsetof(QUADRANT_PROPERTY, displayPrice) == 56,
              "QUADRANT_PROPERTY offsets");
static_assert(sizeof(TIRONE_PROPERTY) == 64, "TIRONE_PROPERTY is a record of the chart form");
static_assert(offsetof(TIRONE_PROPERTY, method) == 4 && offsetof(TIRONE_PROPERTY, startTime) == 8 &&
                  offsetof(TIRONE_PROPERTY, endTime) == 16 && offsetof(TIRONE_PROPERTY, extendLeft) == 24 &&
                  offsetof(TIRONE_PROPERTY, dateOnly) == 32 && offsetof(TIRONE_PROPERTY, lineStyle) == 36 &&
                  offsetof(TIRONE_PROPERTY, displayValue) == 48 && offsetof(TIRONE_PROPERTY, displayPrice) == 60,
              "TIRONE_PROPERTY offsets");
// The property page's bytes and where the display page's start.
constexpr int kQuadrantDisplayOffset = 32;
constexpr int kTironeDisplayOffset = 36;
constexpr int kLevelDisplayBytes = 28;

// The quadrant record in the wider layout (the method untouched) and back.
STRATLAB_API void QuadrantToTirone(const QUADRANT_PROPERTY& from, TIRONE_PROPERTY* pTo);
STRATLAB_API QUADRANT_PROPERTY TironeToQuadrant(const TIRONE_PROPERTY& from);

// QUADRANTLINE_SECTION and TIRONELEVEL_SECTION of the defaults file. The property part holds
// the extensions (and the method), the style part the line and the four label switches; a
// missing key: not extended, midpoint, solid, black, 1 pixel, labels with name and price on
// the left.
STRATLAB_API void LoadQuadrantLinePropertyDefaults(QUADRANT_PROPERTY* pRecord);
STRATLAB_API void SaveQuadrantLinePropertyDefaults(const QUADRANT_PROPERTY& record);
STRATLAB_API void LoadQuadrantLineStyleDefaults(QUADRANT_PROPERTY* pRecord);
STRATLAB_API void SaveQuadrantLineStyleDefaults(const QUADRANT_PROPERTY& record);
STRATLAB_API void LoadQuadrantLineDefaults(QUADRANT_PROPERTY* pRecord);
STRATLAB_API void LoadTironeLevelPropertyDefaults(TIRONE_PROPERTY* pRecord);
STRATLAB_API void SaveTironeLevelPropertyDefaults(const TIRONE_PROPERTY& record);
STRATLAB_API void LoadTironeLevelStyleDefaults(TIRONE_PROPERTY* pRecord);
STRATLAB_API void SaveTironeLevelStyleDefaults(const TIRONE_PROPERTY& record);
STRATLAB_API void LoadTironeLevelDefaults(TIRONE_PROPERTY* pRecord);

// The values of the lines from the top: five for the quadrant, three (midpoint) or five
// (mean, around the close c) for the Tirone levels; the count.
STRATLAB_API int QuadrantLevelValues(double dHigh, double dLow, double* pOut);
STRATLAB_API int TironeLevelValues(int nMethod, double dHigh, double dLow, double dClose, double* pOut);
// A level's label: the name when bRatio, the price text when bPrice, in parentheses after a
// name; empty when neither.
STRATLAB_API CString LevelLabelText(const CString& strName, const CString& strPrice, int bRatio, int bPrice);

// What both level tools share; the settings are kept in the wider (Tirone) layout.
class STRATLAB_API CLevelTool : public CTwoPointTool {
 public:
  CLevelTool(int nKind, CSubCanvas* pSubCanvas);
  ~CLevelTool() override;

  void Draw(CDC* pDC) override;
  void DrawTracker(CDC* pDC) override;
  // Only after a complete drawing, inside the pane. Tolerance: the weight above 2, else 3.
  // The first two lines (1), the start (4) and end handle (5), the other lines (1).
  CDrawObject* HitTest(CPoint point) override;
  // The data source follows the apply item on the new owner.
  void OnOwnerChartChanged() override { SetLevelApplyItem(m_Set.applyItem); }
  // The levels at the screen points, with the range lines at the span's ends.
  void DrawDragImage(CDC* pDC) override;
  // Both keys at the bar under x (under x less the displacement on a displaced plot); plot 0
  // of an indicator that has values, the bars' highs and lows on a price pane.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The base step; refused when a point no longer lies on a bar, or when a displaced plot
  // would draw it left of the range's first bar, or past its last one off a bar series.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 0 for a click without a drag and for a degenerate span; else the keys from the span's
  // ends (earlier first), the tool and its handles drawn, 1.
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // Start and end time.
  void GetChannelPoints(LONGLONG* pFrom, LONGLONG* pTo) override;
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  // ---- What the last computation found ----
  double GetHigh() const { return m_dHigh; }
  double GetLow() const { return m_dLow; }
  double GetClose() const { return m_dClose; }
  int IsDegenerate() const { return m_bDegenerate; }
  int IsDrawn() const { return m_bDrawn; }
  int GetLineCount() const { return m_nLines; }
  int GetLevelY(int nLine) const { return m_nLevelY[nLine]; }
  double GetLevelValue(int nLine) const { return m_dLevels[nLine]; }
  // The drawn span: the left and right x and the pixels a displaced plot adds.
  int GetSpanLeft() const { return m_nSpanLeft; }
  int GetSpanRight() const { return m_nSpanRight; }
  int GetShiftPixels() const { return m_nShift; }
  // The lines' left and right end (extensions reach the pane's edges).
  void GetLineExtent(int* pLeft, int* pRight);
  // The label of a line as drawn (empty when none).
  CString GetLevelLabel(int nLine);
  // The levels with the keys' bars; 0 when a key maps to no x or bar.
  int CalcLevels();

  TIRONE_PROPERTY& Settings() { return m_Set; }
  const TIRONE_PROPERTY& GetSettings() const { return m_Set; }

 protected:
  void OnAnchorLost() override;
  int32_t* LineColor() override { return &m_Set.lineColor; }
  // The name and value of a line's label.
  virtual void LevelLabel(int nLine, CString* pName, double* pValue) = 0;
  // The line values of the kind from H, L and C; the count.
  virtual int LevelValues(double* pOut) = 0;
  // 1 when the method needs the last close.
  virtual int NeedsClose() { return 0; }
  // The sheet's round trip on the wider record: 1 on OK with a change.
  virtual int RunSheet(TIRONE_PROPERTY* pRecord, CObList* pApplyList, CCanvas* pCanvas) = 0;
  // The apply list of the owner, the times moved by the displacement, the sheet, and back.
  int EditLevels(CCanvas* pCanvas);
  // The record after the line tools' part, as the stored version holds it (see the file's
  // opening comment); bWithMethod for the Tirone layout. The source follows the apply item.
  void ReadRecord(CArchive& ar, bool bWithMethod);
  void WriteRecord(CArchive& ar, bool bWithMethod);
  // The value text in the symbol's price format, grouped or not.
  CString PriceText(double dValue, int bGrouped);

  // The levels over the defining x's (unshifted).
  int CalcLevelsAt(int x1, int x2);

  TIRONE_PROPERTY m_Set;

 private:
  // The range of the source between the keys; 0 without one.
  int SourceRange(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh);
  // The source's value at the later key, searched back to the first point; 0 for none.
  int LastClose(LONGLONG llLast, double* pClose);
  // The displacement of the chosen plot: bars, pixels, and whether the main series is bars.
  void SelectPlot();
  int BarsShift(LONGLONG* pKey, int nBars);
  void MakePens() override;
  void DeletePens() override;
  void DrawLevels(CDC* pDC);
  void DrawRangeLines(CDC* pDC);
  void DrawLevelLabel(CDC* pDC, int nLeft, int nRight, int y, const CString& strText);

  double m_dHigh = 0, m_dLow = 0, m_dClose = 0;
  int m_bDegenerate = 1;
  int m_bDrawn = 0;
  int m_nLines = 0;
  double m_dLevels[5] = {0, 0, 0, 0, 0};
  int m_nLevelY[5] = {0, 0, 0, 0, 0};
  int m_nSpanLeft = 0, m_nSpanRight = 0;
  int m_nDisplace = 0;  // bars the plot is drawn right of its own
  int m_nShift = 0;     // the same in pixels
  int m_bMainIsBars = 1;
  HPEN m_hDotPen = nullptr, m_hStylePen = nullptr, m_hDotBack = nullptr, m_hStyleBack = nullptr;
};

class STRATLAB_API CQuadrantLine : public CLevelTool {
  DECLARE_DYNCREATE(CQuadrantLine)

 public:
  explicit CQuadrantLine(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  // The sheet with the record; on OK with a change the keys snap to bars (shown displaced,
  // taken back unshifted), the source follows the apply item, the canvas redraws; 1.
  int EditProperty(CCanvas* pCanvas) override;
  CString GetName() override;
  // String 60035: H, the 75 %, 50 % and 25 % levels and L; five lines.
  void GetTipText(CString* pText, int* pLines) override;

  QUADRANT_PROPERTY GetRecord() const;
  void SetRecord(const QUADRANT_PROPERTY& record);

 protected:
  void LevelLabel(int nLine, CString* pName, double* pValue) override;
  int LevelValues(double* pOut) override;
  int RunSheet(TIRONE_PROPERTY* pRecord, CObList* pApplyList, CCanvas* pCanvas) override;
};

class STRATLAB_API CTironeLevel : public CLevelTool {
  DECLARE_DYNCREATE(CTironeLevel)

 public:
  explicit CTironeLevel(CSubCanvas* pSubCanvas = nullptr);

  void Serialize(CArchive& ar) override;
  int EditProperty(CCanvas* pCanvas) override;
  CString GetName() override;
  // String 60039: the lines named "阻力线", "50.00%" and "支持线"; three lines.
  void GetTipText(CString* pText, int* pLines) override;

  TIRONE_PROPERTY GetRecord() const;
  void SetRecord(const TIRONE_PROPERTY& record);

 protected:
  void LevelLabel(int nLine, CString* pName, double* pValue) override;
  int LevelValues(double* pOut) override;
  int NeedsClose() override { return m_Set.method == TIRONE_MEAN; }
  int RunSheet(TIRONE_PROPERTY* pRecord, CObList* pApplyList, CCanvas* pCanvas) override;
};
