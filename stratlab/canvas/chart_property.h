#pragma once
// The record of one price series of a chart (805 bytes, byte-packed): what data is requested,
// how the series is drawn, how its value axis is scaled and which code it shows. It travels
// whole in chart forms and between processes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "stratengine/series.h"

#pragma pack(push, 1)
// What data is requested.
struct CHART_REQUEST_INFO {
  int32_t charttype;       // 0 ordinary, 1 simulation, 3 fed with simple updates, 4 as 0
  int32_t bongcount;       // units to request, counted in countUnit
  int32_t chartkind;       // 0 candles and bars .. 8 distribution
  int32_t bongjugi_kind;   // 0 tick, 1 minute, 2 month, 3 week, 4 day, 5 second, 6..8 extended
  int32_t bongjugi;        // seconds for minutes and seconds, ticks for ticks
  double pnfchartcan;      // point-and-figure box size
  int32_t pnfchart;        // point-and-figure reversal, 1 to 99
  int32_t sujungjuga;      // revised prices
  int32_t buntickgap;
  int32_t buntickgap_today;
  uint8_t ShowPosition;
  uint8_t countUnit;       // 0 bars, 1 days, 2 weeks, 3 months, 4 years
  uint8_t reserved[10];
  int32_t StartDate;       // yyyymmdd
  int32_t EndDate;
  int32_t startdaykind;    // 1 by count, 0 from StartDate
  int32_t enddaykind;      // 1 up to EndDate, 0 up to the latest data
  int32_t marketKind;      // host list value, -1 when not chosen
  int32_t openingShift;    // minutes, 0 to 60
};

// Display settings of candles and bars (chart kind 0).
struct CHART_BONG_INFO {
  int32_t bongkind;        // bar style 0..8
  int32_t bong_lineweight;
  int32_t bong_upcolor, bong_downcolor;
  int32_t usbong_upcolor, usbong_downcolor;
  int32_t usplusjong_upcolor, usplusjong_downcolor;
  int32_t jongga_upcolor, jonnga_downcolor;
  int32_t memulte;         // volume by price
  int32_t memulte_linecolor, memulte_lineweight;
  int32_t plusbong_fill, minusbong_fill;
  int32_t ClosePoint_Up, ClosePoint_Dn, ClosePoint_Kind;
  int32_t CT_Up, CT_Dn, CT_SM;
  int32_t VP_USE_TEXT;
  int32_t Flow_UpValue, Flow_DnValue, Flow_UpColor, Flow_DnColor;
  int32_t ClosePointWeight;
  int32_t Tower_UpColor, Tower_DnColor;
};

// Display settings of the line kinds 1 to 6 and 8.
struct CHART_LINE_INFO {
  int32_t lineweight;
  int32_t upcolor;
  int32_t downcolor;
  double value;            // box, reversal, brick or ratio, by kind
};

// The display part; its layout is chosen by chartkind.
union CHART_DISPLAY_INFO {
  CHART_BONG_INFO bong;
  CHART_LINE_INFO line;
  struct {
    int32_t clock_lineweight;
    int32_t clock_aveValue;
  } clock;
  uint8_t raw[116];
};

struct CHART_YAXIS_INFO {
  int32_t yaxis_format;    // range mode in the low bits, 0xF0 when shared
  int32_t yaxis_away;      // 1 logarithmic
  double yaxis_minvalue;
  double yaxis_maxvalue;
  int32_t yaxis_Split;
  int32_t yaxis_fixCnt;
};

struct CHART_PROPERTY {
  CHART_REQUEST_INFO request;
  CHART_DISPLAY_INFO display;
  CHART_YAXIS_INFO yaxis;
  CODE_INFO code;
  int32_t reserved[4];     // -1 after a reset, carried along
};
#pragma pack(pop)

static_assert(sizeof(CHART_REQUEST_INFO) == 80 && sizeof(CHART_BONG_INFO) == 116 && sizeof(CHART_DISPLAY_INFO) == 116 &&
                  sizeof(CHART_YAXIS_INFO) == 32,
              "chart record parts");
static_assert(sizeof(CHART_PROPERTY) == 805 && offsetof(CHART_PROPERTY, request) == 0 &&
                  offsetof(CHART_PROPERTY, display) == 80 && offsetof(CHART_PROPERTY, yaxis) == 196 &&
                  offsetof(CHART_PROPERTY, code) == 228 && offsetof(CHART_PROPERTY, reserved) == 789,
              "the chart record travels whole");
static_assert(offsetof(CHART_REQUEST_INFO, charttype) == 0 && offsetof(CHART_REQUEST_INFO, bongcount) == 4 &&
                  offsetof(CHART_REQUEST_INFO, chartkind) == 8 && offsetof(CHART_REQUEST_INFO, bongjugi_kind) == 12 &&
                  offsetof(CHART_REQUEST_INFO, bongjugi) == 16 && offsetof(CHART_REQUEST_INFO, pnfchartcan) == 20 &&
                  offsetof(CHART_REQUEST_INFO, pnfchart) == 28 && offsetof(CHART_REQUEST_INFO, sujungjuga) == 32 &&
                  offsetof(CHART_REQUEST_INFO, buntickgap) == 36 &&
                  offsetof(CHART_REQUEST_INFO, buntickgap_today) == 40 &&
                  offsetof(CHART_REQUEST_INFO, ShowPosition) == 44 && offsetof(CHART_REQUEST_INFO, countUnit) == 45 &&
                  offsetof(CHART_REQUEST_INFO, reserved) == 46 && offsetof(CHART_REQUEST_INFO, StartDate) == 56 &&
                  offsetof(CHART_REQUEST_INFO, EndDate) == 60 && offsetof(CHART_REQUEST_INFO, startdaykind) == 64 &&
                  offsetof(CHART_REQUEST_INFO, enddaykind) == 68 && offsetof(CHART_REQUEST_INFO, marketKind) == 72 &&
                  offsetof(CHART_REQUEST_INFO, openingShift) == 76 && sizeof(CHART_REQUEST_INFO::reserved) == 10,
              "request part fields by offset");
static_assert(offsetof(CHART_BONG_INFO, bongkind) == 0 && offsetof(CHART_BONG_INFO, bong_lineweight) == 4 &&
                  offsetof(CHART_BONG_INFO, bong_upcolor) == 8 && offsetof(CHART_BONG_INFO, bong_downcolor) == 12 &&
                  offsetof(CHART_BONG_INFO, usbong_upcolor) == 16 &&
                  offsetof(CHART_BONG_INFO, usbong_downcolor) == 20 &&
                  offsetof(CHART_BONG_INFO, usplusjong_upcolor) == 24 &&
                  offsetof(CHART_BONG_INFO, usplusjong_downcolor) == 28 &&
                  offsetof(CHART_BONG_INFO, jongga_upcolor) == 32 &&
                  offsetof(CHART_BONG_INFO, jonnga_downcolor) == 36 && offsetof(CHART_BONG_INFO, memulte) == 40 &&
                  offsetof(CHART_BONG_INFO, memulte_linecolor) == 44 &&
                  offsetof(CHART_BONG_INFO, memulte_lineweight) == 48 &&
                  offsetof(CHART_BONG_INFO, plusbong_fill) == 52 && offsetof(CHART_BONG_INFO, minusbong_fill) == 56 &&
                  offsetof(CHART_BONG_INFO, ClosePoint_Up) == 60 && offsetof(CHART_BONG_INFO, ClosePoint_Dn) == 64 &&
                  offsetof(CHART_BONG_INFO, ClosePoint_Kind) == 68 && offsetof(CHART_BONG_INFO, CT_Up) == 72 &&
                  offsetof(CHART_BONG_INFO, CT_Dn) == 76 && offsetof(CHART_BONG_INFO, CT_SM) == 80 &&
                  offsetof(CHART_BONG_INFO, VP_USE_TEXT) == 84 && offsetof(CHART_BONG_INFO, Flow_UpValue) == 88 &&
                  offsetof(CHART_BONG_INFO, Flow_DnValue) == 92 && offsetof(CHART_BONG_INFO, Flow_UpColor) == 96 &&
                  offsetof(CHART_BONG_INFO, Flow_DnColor) == 100 &&
                  offsetof(CHART_BONG_INFO, ClosePointWeight) == 104 &&
                  offsetof(CHART_BONG_INFO, Tower_UpColor) == 108 && offsetof(CHART_BONG_INFO, Tower_DnColor) == 112,
              "candle display fields by offset");
static_assert(offsetof(CHART_LINE_INFO, lineweight) == 0 && offsetof(CHART_LINE_INFO, upcolor) == 4 &&
                  offsetof(CHART_LINE_INFO, downcolor) == 8 && offsetof(CHART_LINE_INFO, value) == 12 &&
                  offsetof(CHART_PROPERTY, display.line.value) == 92 &&
                  offsetof(CHART_DISPLAY_INFO, clock.clock_lineweight) == 0 &&
                  offsetof(CHART_DISPLAY_INFO, clock.clock_aveValue) == 4,
              "price-only and count-clock display fields by offset");
static_assert(offsetof(CHART_PROPERTY, yaxis.yaxis_format) == 196 &&
                  offsetof(CHART_PROPERTY, yaxis.yaxis_away) == 200 &&
                  offsetof(CHART_PROPERTY, yaxis.yaxis_minvalue) == 204 &&
                  offsetof(CHART_PROPERTY, yaxis.yaxis_maxvalue) == 212 &&
                  offsetof(CHART_PROPERTY, yaxis.yaxis_Split) == 220 &&
                  offsetof(CHART_PROPERTY, yaxis.yaxis_fixCnt) == 224,
              "y-axis fields by offset");

// A record without an item: the code record reset (code field blank, names empty, multiplier
// 1, host-list flag '0', direction -1), the four trailing ints -1 and every other byte 0.
inline void ResetChartProperty(CHART_PROPERTY& property) {
  std::memset(&property, 0, sizeof property);
  std::memset(property.code.shortCode, ' ', sizeof property.code.shortCode);
  property.code.notationBase = 1;
  property.code.tradingDirection = -1;
  property.code.hostValue8 = 1.0;
  property.code.marketTime.marketKind = '0';
  // The record is packed: the words are set bytewise, never through an int reference.
  std::memset(property.reserved, 0xFF, sizeof property.reserved);
}
