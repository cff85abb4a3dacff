#pragma once
// The Elliott wave tools. CElliottWave2 (kind 523) is dragged like a trend line: its leg is
// wave 1 and seven legs follow (waves 2, 3, 4, 5, A, B, C), each the style's ratio of the
// first leg's width and height, all to the right, waves 2, 4, A and C against the first leg's
// vertical direction. CElliottWave3 (kind 524) is placed in three clicks (waves 1 and 2) and
// completes the impulse: P4 = P3 + (P2 - P1), P5 = P4 + (P3 - P2), P6 = P5 + (P2 - P1).
//
// Turning points carry labels while the tool is at rest: the value, the leg's angle (the integer
// angle format, on its own line) and the change rate against the previous point ("%.2f%%", in parentheses
// after a value or an angle; a rate of 0 as "0%"). A previous value of 0 has no rate, and the
// rate is left out. A label sits above its point on a rising leg and below on a falling one,
// kept inside the pane.
//
// Both are drawn twice in XOR, with a pen in the canvas's background colour and then with the
// style's, so drawing again erases them. The style and the ratios come from "ElliottWave_0"
// (two-point) and "ElliottWave_1" (three-point) of the tools' settings file.
//
// Chart form, after the line tools' part (version 1, 1): two-point: int64 keys 1 and 2, float
// values 2 and 1, the style's first 24 bytes; three-point: int64 keys 1 to 3, double values 1
// to 3, 24 bytes of style, the placement stage.
#include <cstdint>
#include <vector>

#include "stratlab/tools/help_tool_3rd_point.h"
#include "stratlab/tools/two_point_tool.h"

constexpr int kToolKindElliottWave2 = 523;
constexpr int kToolKindElliottWave3 = 524;

#pragma pack(push, 4)
// 104 bytes; the chart form holds the first 24.
struct ELLIOTTWAVE_STYLE {
  int32_t color = 0;
  int32_t weight = 0;  // the pen is one wider
  int32_t showLabels = 1;
  int32_t showValue = 1;
  int32_t showAngle = 0;
  int32_t showRate = 0;
  double values[3] = {0, 0, 0};  // the points' values, for the dialog
  double ratios[7] = {0, 0, 0, 0, 0, 0, 0};  // waves 2, 3, 4, 5, A, B, C (two-point wave)
};
#pragma pack(pop)
static_assert(sizeof(ELLIOTTWAVE_STYLE) == 104, "ELLIOTTWAVE_STYLE is a record of the settings");
constexpr int kElliottStoredStyleBytes = 24;

// Section "ElliottWave_<n>": the six style keys, and for n 0 the ratios.
STRATLAB_API void LoadElliottWaveStyle(ELLIOTTWAVE_STYLE* pStyle, int nWave);
STRATLAB_API void WriteElliottWaveStyle(const ELLIOTTWAVE_STYLE& style, int nWave);
STRATLAB_API void WriteElliottWaveRatios(const ELLIOTTWAVE_STYLE& style);

struct ELLIOTT_LEG {
  int x1, y1, x2, y2;
};
// The seven legs after a first leg from (a, b) to (c, d), the left point first.
STRATLAB_API std::vector<ELLIOTT_LEG> ElliottLegs(POINT a, POINT b, const double* pRatios);
// P4 to P6 of the impulse from P1 to P3; values likewise.
STRATLAB_API void ElliottImpulse(const POINT* pPoints, POINT* pOut);
STRATLAB_API void ElliottImpulseValues(const double* pValues, double* pOut);
// A label's text (see the file's opening comment); *pLines is 2 when value and angle show.
STRATLAB_API CString ElliottLabelText(CToolObject* pTool, const ELLIOTTWAVE_STYLE& style, double dValue, double dPrevious,
                                      int nAngle, int* pLines);
// The label's rectangle for a text of that extent at point, kept in the pane.
STRATLAB_API CRect ElliottLabelRect(POINT previous, POINT point, CSize extent, int nLines, const CRect& pane);

class STRATLAB_API CElliottWave2 : public CTwoPointTool {
  DECLARE_DYNCREATE(CElliottWave2)

 public:
  explicit CElliottWave2(CSubCanvas* pSubCanvas = nullptr);
  ~CElliottWave2() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  void DrawDragImage(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  // Hit part 6 at point 1, 9 at point 2, 1 on the first leg or a drawn leg.
  CDrawObject* HitTest(CPoint point) override;
  // Recoloured and redrawn even in the colour it has (1).
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // Never snaps: SHIFT has no effect on this tool.
  void SnapMove(int* pPoint, const int* pReference, int* pDx, int* pDy, int bAllowSnap) override;

  LONGLONG GetKey(int i) const { return i == 0 ? m_llStartKey : m_llEndKey; }
  float GetValue(int i) const { return i == 0 ? m_fStartPrice : m_fEndPrice; }
  ELLIOTTWAVE_STYLE& Style() { return m_Style; }
  const std::vector<ELLIOTT_LEG>& Legs() const { return m_Legs; }

 protected:
  int32_t* LineColor() override { return &m_Style.color; }

 private:
  void MakePens() override;
  void DeletePens() override;
  void DrawLabel(CDC* pDC, POINT previous, POINT point, const CRect& pane);

  HPEN m_hPen = nullptr;
  HPEN m_hDragPen = nullptr;
  ELLIOTTWAVE_STYLE m_Style;
  std::vector<ELLIOTT_LEG> m_Legs;
};

class STRATLAB_API CElliottWave3 : public CHelpTool3rdPoint {
  DECLARE_DYNCREATE(CElliottWave3)

 public:
  explicit CElliottWave3(CSubCanvas* pSubCanvas = nullptr);
  ~CElliottWave3() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  void DrawLines(CDC* pDC) override;
  HPEN GetPen(int bNormal) override { return bNormal ? m_hPen : m_hDragPen; }
  // Only once placed (stage 4).
  int EditProperty(CCanvas* pCanvas) override;
  // Only once placed: part 11 to 13 at a point, 1 on a leg.
  CDrawObject* HitTest(CPoint point) override;
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;

  ELLIOTTWAVE_STYLE& Style() { return m_Style; }
  // P4, P5, P6 as last drawn.
  CPoint GetDerivedPoint(int i) const { return m_Derived[i < 0 ? 0 : i > 2 ? 2 : i]; }

 private:
  void MakePens() override;
  void DeletePens() override;

  HPEN m_hPen = nullptr;
  HPEN m_hDragPen = nullptr;
  CPoint m_Derived[3];
  ELLIOTTWAVE_STYLE m_Style;
};
