#pragma once
// CFibonacciLine (kind 507), the Fibonacci time zones: placed on a start bar, it draws a
// dotted vertical line there and a vertical line 1, 2, 3, 5, 8, 13, ... bar spacings to the
// right of it (x = trunc(n * spacing + start x)), up to the last bar of the x mapping and the
// end of the tool's range. Zones left of the pane are skipped; a start x of 0 or less draws no
// start line. Each zone line may carry its count in text running upwards, at the pane's top or
// bottom. The tool has no price: the vertical position of the mouse does not count.
//
// The x of every line of the last drawing is kept, the start line first; handles and hit
// tests use them. Lines are drawn in two xor passes, the background colour and then the
// tool's, so the second drawing erases.
//
// Chart form, after the line tools' part (version 1, 3): int64 range from, range to and start
// key, the 20-byte style. Versions up to (1, 2) keep the three as doubles (truncated, times
// 100); of a (1, 1) style only line style, colour and weight count.
#include <cstdint>
#include <vector>

#include "stratlab/tools/help_tool.h"

enum : int { TOOL_KIND_FIBO_LINE = 507 };

// Five int32, 20 bytes; the defaults come from FIBOLINE_SECTION of the tools' settings file.
struct FIBOLINE_STYLE {
  int32_t lineStyle = 0;
  int32_t lineColor = 0;
  int32_t lineWeight = 0;  // the pens are one wider
  int32_t showLabels = 1;
  int32_t labelsAtTop = 0;
};
static_assert(sizeof(FIBOLINE_STYLE) == 20, "FIBOLINE_STYLE is a record of the chart form");

STRATLAB_API void LoadFiboLineDefaults(FIBOLINE_STYLE* pStyle);
STRATLAB_API void SaveFiboLineDefaults(const FIBOLINE_STYLE& style);

class STRATLAB_API CFibonacciLine : public CHelpTool {
  DECLARE_DYNCREATE(CFibonacciLine)

 public:
  explicit CFibonacciLine(CSubCanvas* pSubCanvas = nullptr);
  ~CFibonacciLine() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  // A handle per kept line, halfway down the pane between the axes.
  void DrawTracker(CDC* pDC) override;
  // Hit part 1 in the band of a kept line, widened by the weight above 2, else by 3.
  CDrawObject* HitTest(CPoint point) override;
  // The lines from the screen x, no labels, nothing kept.
  void DrawDragImage(CDC* pDC) override;
  // The start key of the bar under x; 1 when there is one inside the range.
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Always 1: a tool placed by a click stays.
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  // String 60030: the date and time of the bar under the screen point.
  void GetTipText(CString* pText, int* pLines) override;
  // Range from and range to.
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  LONGLONG GetStartKey() const { return m_llStartKey; }
  void SetStartKey(LONGLONG llKey) { m_llStartKey = llKey; }
  FIBOLINE_STYLE& Style() { return m_Style; }
  const std::vector<unsigned>& GetPositions() const { return m_Positions; }
  // The mouse clamp of the last BeginDrag: the first to the last bar, the plotting
  // rectangle's top to its bottom.
  CRect GetClampRect() const { return m_rcPane; }

 protected:
  void OnAnchorLost() override;
  void TakeScreenKeys() override;
  int32_t* LineColor() override { return &m_Style.lineColor; }

 private:
  void MakePens();
  void DeletePens();
  void DrawZones(CDC* pDC, int x0, bool bRecord);
  void DrawLabel(CDC* pDC, int nCount, int x, const CRect& rect);

  HPEN m_hDotPen = nullptr;
  HPEN m_hPen = nullptr;
  HPEN m_hDotBackPen = nullptr;
  HPEN m_hBackPen = nullptr;
  LONGLONG m_llStartKey = 0;
  std::vector<unsigned> m_Positions;
  FIBOLINE_STYLE m_Style;
};
