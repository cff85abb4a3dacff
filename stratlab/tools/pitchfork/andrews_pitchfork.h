#pragma once
// CAndrewsPitchFork (kind 520): placed in three clicks (handle, trend point, retracement
// point), it draws the handle line p1-p2, the line p2-p3, the median from a start chosen by
// the calculation method through the middle m of p2 and p3, and tines parallel to the median
// through p2 (100 %), p3 (0 %) and each further point dividing p3..p2 by its percentage.
// Median start: method 1 the middle of p1 and p2, method 2 (x1, middle row of p1 and p2),
// else p1. The tines run to the pane's plotting rectangle; with labels, each tine's border end
// carries its percentage.
//
// Both pens take the retracement line's colour and weight (pen A, the handle line, the trend
// line's style; pen C the retracement line's); SetColor writes the retracement line's colour
// and the hit tolerance is its weight, at least 3.
//
// Chart form, after the line tools' part (version 1, 2): int64 keys 1 to 3 (version 1, 1:
// doubles, truncated and times 100), the three double values, the method, the labels flag,
// the five 20-byte lines, the further tine count and tines, the placement stage.
#include <cstdint>
#include <vector>

#include "stratlab/tools/help_tool_3rd_point.h"

#pragma pack(push, 4)
// 20 bytes.
struct PITCHFORK_LINE {
  int32_t kind = 0;  // 0 trend, 1 retracement, 2 handle, 3 tine 0 %, 4 tine 100 %, 5 further tine
  float percent = 0;
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pen is one wider
};
#pragma pack(pop)
static_assert(sizeof(PITCHFORK_LINE) == 20, "PITCHFORK_LINE is a record of the chart form");

// The pitchfork's settings; it owns its further tines.
struct STRATLAB_API PITCHFORK_PROPERTY {
  int32_t calcMethod = 0;
  int32_t showLabels = 1;
  PITCHFORK_LINE trend;
  PITCHFORK_LINE retrace;
  PITCHFORK_LINE handle;
  PITCHFORK_LINE tine0;
  PITCHFORK_LINE tine100;
  std::vector<PITCHFORK_LINE> tines;
  double values[3] = {0, 0, 0};

  PITCHFORK_PROPERTY();
  // Replaces everything, the further tines by copies of the source's.
  void CopyFrom(const PITCHFORK_PROPERTY& source);
  // Frees the further tines.
  void ClearTines() { tines.clear(); }
  // Field by field and bit for bit, the tines by count and content.
  bool operator==(const PITCHFORK_PROPERTY& other) const;
  bool operator!=(const PITCHFORK_PROPERTY& other) const { return !(*this == other); }
};

// Fills the record (not its values) from "Andrew's Pitch Fork Section" of the tools' defaults
// file; the further tines are appended, none when the stored count is above 1000
// (pitchfork_sheet.cpp).
STRATLAB_API void LoadPitchForkDefaults(PITCHFORK_PROPERTY* pProperty);

class STRATLAB_API CAndrewsPitchFork : public CHelpTool3rdPoint {
  DECLARE_DYNCREATE(CAndrewsPitchFork)

 public:
  explicit CAndrewsPitchFork(CSubCanvas* pSubCanvas = nullptr);
  ~CAndrewsPitchFork() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  // Only once placed (stage 4): the sheet on a copy of the record; 1 after OK.
  int EditProperty(CCanvas* pCanvas) override;
  // Hit part 11, 12 or 13 at a point, else 1 on a line as drawn.
  CDrawObject* HitTest(CPoint point) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // String 60061: the values at the three rows over the y axis's unit value.
  void GetTipText(CString* pText, int* pLines) override;
  void DrawLines(CDC* pDC) override;
  HPEN GetPen(int bNormal) override { return bNormal ? m_hPenA : m_hPenABack; }

  PITCHFORK_PROPERTY& Property() { return m_Property; }
  // The median's start and the tine direction (dx, dy) for the screen points.
  CPoint MedianStart() const;
  void TineDirection(double* pDx, double* pDy) const;
  // The origin of the tine of percentage f and where it meets the pane border.
  CPoint TineOrigin(double dPercent) const;
  CPoint BorderEnd(CPoint origin);
  // A tine label's box for a text of that size at the tine's border end, kept in the pane.
  static CRect TineLabelRect(CPoint end, CSize size, const CRect& pane);

 protected:
  int32_t* LineColor() override { return &m_Property.retrace.lineColor; }

 private:
  void MakePens() override;
  void DeletePens() override;
  void DrawTineLabel(CDC* pDC, CPoint end, double dPercent, const CRect& pane);

  HPEN m_hPenA = nullptr;
  HPEN m_hPenC = nullptr;
  HPEN m_hPenABack = nullptr;
  HPEN m_hPenCBack = nullptr;
  PITCHFORK_PROPERTY m_Property;
};
