#pragma once
// Cell types that draw market data as small pictures: a value bar, a sideways day
// candle, price-level marks and a news badge. They only draw; everything else is the
// base cell type's.
#include <cstddef>
#include <cstdint>

#include "tablekit/ugcelltype.h"

// ---- Bar graph ------------------------------------------------------------------------

// Absolute values of a column, shared by all its cells; the owner widens it row by row.
struct BAR_GRAPH_RANGE {
  double dMin;
  double dMax;
};

#pragma pack(push, 4)
// The record a bar-graph cell's parameter points at (owned by the grid's owner).
struct BAR_GRAPH_DATA {
  int nDirection;          // 0: the bar grows from the left edge, 1: from the right edge
  double dValue;           // DBL_MAX: no value
  double dReference;       // a value below it counts as falling
  int nDecimals;           // decimals of the printed number
  BAR_GRAPH_RANGE* pRange;
};
#pragma pack(pop)

// Colours of the bar: falling (reference above the value) and otherwise.
#define BARGRAPH_FALL_BAR RGB(200, 228, 249)
#define BARGRAPH_RISE_BAR RGB(254, 212, 213)

class TABLEKIT_API CBarGraphType : public CUGCellType {
 public:
  CBarGraphType();
  ~CBarGraphType() override;
  // textColorMode 1: the value in the rise or fall colour; scaleMode 0: length against
  // the maximum, 1: from the minimum with a tenth of the width as floor, else 1 pixel.
  void InitBarGraphType(int textColorMode, int scaleMode);
  int GetTextColorMode() const { return m_nTextColorMode; }
  int GetScaleMode() const { return m_nScaleMode; }
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // Length in pixels of the bar for a record in a width (never below 1, never above
  // the width).
  int BarLength(const BAR_GRAPH_DATA& data, int width) const;

 protected:
  int m_nTextColorMode = 0;
  int m_nScaleMode = 0;
};

// ---- Single candle --------------------------------------------------------------------

#pragma pack(push, 1)
// The record in a candle cell's extra memory. Prices are the owner's prices times a
// fixed scale of its choice.
struct SINGLE_CANDLE_DATA {
  int32_t nOpen;
  int32_t nHigh;
  int32_t nLow;
  int32_t nCurrent;
  int32_t nChange;      // current minus previous close
  int32_t nUpperLimit;  // 0: unknown
  int32_t nLowerLimit;  // 0: unknown
  char cKind;           // instrument kind from the code table
  int32_t nActive;      // 1 when the quote shows a quantity above 0
};
#pragma pack(pop)
static_assert(sizeof(SINGLE_CANDLE_DATA) == 33);
static_assert(offsetof(SINGLE_CANDLE_DATA, cKind) == 28);
static_assert(offsetof(SINGLE_CANDLE_DATA, nActive) == 29);

#define CANDLE_AXIS_COLOR RGB(220, 220, 220)

class TABLEKIT_API CSingleCandleType : public CUGCellType {
 public:
  CSingleCandleType();
  ~CSingleCandleType() override;
  void SetCandelColor(COLORREF rising, COLORREF falling);
  COLORREF GetRiseColor() const { return m_clrRise; }
  COLORREF GetFallColor() const { return m_clrFall; }
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

 protected:
  SINGLE_CANDLE_DATA m_defaultData{};
  COLORREF m_clrRise;
  COLORREF m_clrFall;
};

// ---- Price-level memo -----------------------------------------------------------------

// A level count, 21 words this type does not read, then the colour table: colour k
// (from 1) is word 22 + k - 1. The owner sizes the table for the counts it uses.
struct HOKA_MEMO_DATA {
  int nCount;
  int nReserved[21];
  COLORREF clrLevel[1];
};
static_assert(offsetof(HOKA_MEMO_DATA, clrLevel) == 22 * 4);

class TABLEKIT_API CHokaMemoType : public CUGCellType {
 public:
  CHokaMemoType();
  ~CHokaMemoType() override;
  void SetGap(int gap) { m_nGap = gap; }
  void SetView(char view) { m_cView = view; }
  int GetGap() const { return m_nGap; }
  char GetView() const { return m_cView; }
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

 protected:
  int m_nGap = 1;
  char m_cView = 0;
};

// ---- News badge -----------------------------------------------------------------------

// String of the language resource library with the badge's character.
#define IDS_NEWS_BADGE 60940
#define NEWS_BADGE_FRAME RGB(51, 51, 51)
#define NEWS_BADGE_FACE RGB(220, 131, 3)

// Draws a badge when the cell's label is exactly "1".
class TABLEKIT_API CNewsViewType : public CUGCellType {
 public:
  CNewsViewType();
  ~CNewsViewType() override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // The badge text from the resource chain (empty when the library lacks it).
  static CString GetBadgeText();
};
