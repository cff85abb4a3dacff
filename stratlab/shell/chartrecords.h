#pragma once
// By-value records of the chart interface; they cross deliverables and processes, so their
// layouts are exact: little-endian 32-bit integers unless a field says otherwise, byte-packed
// except the canvas display record, which keeps 4-byte packing. Each maps onto the series
// record CHART_PROPERTY or the canvas record CANVAS_PROPERTY; the comments name the settings
// keys of the target fields.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The data request of one series (48 bytes).
struct CHART_INFO {
  int32_t barCount;
  int32_t chartKind;        // stored modulo 3
  int32_t periodKind;       // stored modulo 5: 0 tick, 1 minute, 2 month, 3 week, 4 day
  int32_t period;           // ticks, or seconds for minutes; tick period -1: whole ticks
  int32_t revisedPrice;
  int32_t tickGap;
  int32_t tickGapToday;
  int32_t startDate;
  int32_t endDate;
  int32_t startDayKind;
  int32_t endDayKind;
  int32_t marketKind;
};

// The bar style of a series (12 bytes). Chart kind 0: line weight, up colour, down colour;
// chart kinds 1 and 2: bar kind, line weight, up colour.
struct CHART_STYLE {
  int32_t style1;
  int32_t style2;
  int32_t style3;
};

// The candle style of a series (64 bytes).
struct CHART_STYLE_CANDLE {
  int32_t barKind;               // bongkind
  int32_t usUpColor;             // usbong_upcolor
  int32_t usDownColor;           // usbong_downcolor
  int32_t usPlusUpColor;         // usplusjong_upcolor
  int32_t usPlusDownColor;       // usplusjong_downcolor
  int32_t closeColor;            // jongga_upcolor and jonnga_downcolor; read from the second
  int32_t closePoint;            // ClosePoint_Up and ClosePoint_Dn; read from the second
  int32_t closePointKind;        // ClosePoint_Kind
  int32_t ctUp;                  // CT_Up
  int32_t ctDown;                // CT_Dn
  int32_t ctSame;                // CT_SM
  int32_t plusFill;              // plusbong_fill
  int32_t minusFill;             // minusbong_fill
  int32_t volumeByPrice;         // memulte
  int32_t volumeByPriceColor;    // memulte_linecolor
  int32_t volumeByPriceWeight;   // memulte_lineweight
};

// The y axis of a series (32 bytes).
struct CHART_STYLE_SCALING {
  int32_t format;    // yaxis_format
  int32_t away;      // yaxis_away
  double minValue;   // yaxis_minvalue
  double maxValue;   // yaxis_maxvalue
  int32_t split;     // yaxis_Split
  int32_t fixCount;  // yaxis_fixCnt
};

// The canvas colours (36 bytes); colours are COLORREF values.
struct CANVAS_DSP_BKINFO {
  int32_t backColor;          // BackGroundColor
  int32_t gridType;           // GridType
  int32_t gridStyle;          // GridStyle
  int32_t gridColor;          // GridColor
  int32_t dayChangeLine;      // DayChangeLine
  int32_t backColorSystem;    // BackGroundColorSystem
  int32_t preCloseLine;       // BackPreCloseLine
  int32_t preCloseColor;      // BackPreCloseColor
  int32_t showRealTime;       // ShowRSTIME
};

// The canvas font (49 bytes).
struct CANVAS_DSP_FONT_INFO {
  char faceName[33];          // FontKind, NUL-terminated, at most 32 characters
  int32_t size;               // FontSize
  int32_t color;              // FontColor
  int32_t bold;               // FontBold
  int32_t italic;             // FontItalic
};

// The canvas's fixed time axis (4 bytes).
struct SET_FIXAXIS_INFO {
  int32_t useFixAxis;         // UseFixAxis
};

// One series listed by GetStockMaster: made with new, freed by the caller with delete. The
// receiver's first virtual operation takes the upper and the lower price limit.
class _IFPriceMaster;
struct STOCK_MASTER_RECORD {
  char fullCode[40];          // the code record's full code, blank-filled
  _IFPriceMaster* receiver;   // the series; it stays the chart's
};
#pragma pack(pop)

#pragma pack(push, 4)
// The canvas display options (108 bytes, 4-byte packing).
struct CANVAS_DSP_INFO {
  int32_t subTitleKind;       // SubTitleKind
  int32_t isHLPoint;          // IsHLPoint
  int32_t isHLPercent;        // IsHLPercent
  int32_t isCurrent;          // IsCurrent
  int32_t isDebi;             // IsDebi
  int32_t isDungrak;          // IsDungrak
  double barSpace;            // BarSpace
  int32_t marginCount;        // MaginCount
  int32_t autoSize;           // AutoSize
  int32_t partition;          // Partition
  int32_t hScrollViewMode;    // HScrollViewMode
  int32_t saveInverseY;       // SaveInverseY
  int32_t upMarginY;          // UpMarginY
  int32_t downMarginY;        // DownMarginY
  int32_t yAxisMode;          // YAxisMode
  int32_t xAxisMode;          // XAxisMode
  int32_t xAxisPeriod;        // XAxisPeriod
  int32_t xAxisHide;          // XAxisHide
  int32_t showDataTip;        // ShowDataTip
  int32_t showLimitZone;      // ShowLimitZone
  int32_t alwaysCrossLine;    // AlwaysCrossLine
  int32_t showRefText;        // ShowRefText
  int32_t isDrawOrder;        // IsDrawOrder
  int32_t realTimeOption;     // the option after ShowRSTIME (FitAllBars); 1 from the file
  int32_t dataTipOption;      // the display option after ShowDataTip (InfoReserved); 0 from the file
  int32_t closeOpt;           // CloseOpt
};
#pragma pack(pop)

static_assert(sizeof(CHART_INFO) == 48, "chart request record");
static_assert(sizeof(CHART_STYLE) == 12 && sizeof(CHART_STYLE_CANDLE) == 64, "series style records");
static_assert(offsetof(CHART_STYLE_CANDLE, closeColor) == 20 && offsetof(CHART_STYLE_CANDLE, ctUp) == 32 &&
                  offsetof(CHART_STYLE_CANDLE, volumeByPrice) == 52 && offsetof(CHART_STYLE_CANDLE, volumeByPriceWeight) == 60,
              "candle style fields by offset");
static_assert(sizeof(CHART_STYLE_SCALING) == 32 && offsetof(CHART_STYLE_SCALING, minValue) == 8 &&
                  offsetof(CHART_STYLE_SCALING, maxValue) == 16 && offsetof(CHART_STYLE_SCALING, split) == 24,
              "y-axis record");
static_assert(sizeof(CANVAS_DSP_INFO) == 108 && offsetof(CANVAS_DSP_INFO, barSpace) == 24 &&
                  offsetof(CANVAS_DSP_INFO, marginCount) == 32 && offsetof(CANVAS_DSP_INFO, hScrollViewMode) == 44 &&
                  offsetof(CANVAS_DSP_INFO, isDrawOrder) == 92 && offsetof(CANVAS_DSP_INFO, realTimeOption) == 96 &&
                  offsetof(CANVAS_DSP_INFO, dataTipOption) == 100 && offsetof(CANVAS_DSP_INFO, closeOpt) == 104,
              "canvas display record");
static_assert(sizeof(CANVAS_DSP_BKINFO) == 36 && offsetof(CANVAS_DSP_BKINFO, showRealTime) == 32, "canvas colour record");
static_assert(sizeof(CANVAS_DSP_FONT_INFO) == 49 && offsetof(CANVAS_DSP_FONT_INFO, size) == 33 &&
                  offsetof(CANVAS_DSP_FONT_INFO, color) == 37 && offsetof(CANVAS_DSP_FONT_INFO, italic) == 45,
              "canvas font record");
static_assert(sizeof(SET_FIXAXIS_INFO) == 4, "fixed-axis record");
static_assert(offsetof(STOCK_MASTER_RECORD, receiver) == 40, "series master entry");
