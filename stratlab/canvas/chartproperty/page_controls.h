#pragma once
// What the series property pages share: the item fields they read from the sheet's code
// record (read by offset: the host fills them and the record names them otherwise), and
// small control helpers. Internal to the pages and the sheet.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "basekit/dialogitems.h"
#include "platform/afxwin.h"
#include "stratlab/canvas/chart_property.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

class CChartPropertySheet;
class CPropertyPage;

namespace chartproperty {

// Fields of the code record the sheet and its pages read.
enum CodeOffset : size_t {
  kCodeDecimals = 150,        // int32, price decimals
  kCodeBase = 158,            // int16, first fraction base
  kCodeSubBase = 160,         // int16, second fraction base
  kCodeAlwaysShowLocked = 174,  // int32, 1: the always-show box is disabled
  kCodePriceKind = 178,       // int32, 1 close line only, 2 close points as bars only
  kCodeNoRevisedPrices = 182,  // int32, 1: revised prices unavailable
  kCodePeriodLimit = 186,     // int32, see PeriodLimit
  kCodeNoSubMinute = 198,     // int32, 1: no seconds, no minutes under 60 seconds
  kCodeHostListFlag = 232,    // char, '0' no host list, '9' disabled on one-tick charts
  kCodeHostListDefault = 241,  // int16
};

template <typename T>
T CodeField(const CODE_INFO& code, size_t nOffset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(&code) + nOffset, sizeof value);
  return value;
}

inline int32_t CodeInt(const CODE_INFO& code, size_t nOffset) { return CodeField<int32_t>(code, nOffset); }
inline int CodeDecimals(const CODE_INFO& code) { return CodeInt(code, kCodeDecimals); }
inline int CodeBase(const CODE_INFO& code) { return CodeField<int16_t>(code, kCodeBase); }
inline int CodeSubBase(const CODE_INFO& code) { return CodeField<int16_t>(code, kCodeSubBase); }
inline char HostListFlag(const CODE_INFO& code) { return CodeField<char>(code, kCodeHostListFlag); }

// Bits of the period limit that mark a forced kind (1000 tick .. 1004 day).
constexpr int32_t kForcedKindBits = 0x3E8;

// The sheet a page belongs to (null before the page has a window or outside a chart sheet),
// and the code record it shows (a reset record without a sheet).
CChartPropertySheet* SheetOf(const CPropertyPage* pPage);
const CODE_INFO& CodeOf(const CPropertyPage* pPage);
int UsageType();

using dialogitems::Enable;
using dialogitems::IsVisible;
using dialogitems::ItemRect;
using dialogitems::Show;
// Moves the control by dx, dy pixels and widens it by dWidth.
void Offset(CWnd* pDialog, int nID, int dx, int dy, int dWidth = 0);

// The colours and the weight of the price-only kinds (up colour at 4, down colour at 8, weight
// at 0 of the display part): binds the controls and exchanges the three fields.
void ExchangeLineDisplay(CDataExchange* pDX, CHART_DISPLAY_INFO& display, widgetlegacy::CTivColorPicker& up,
                         widgetlegacy::CTivColorPicker& down, widgetlegacy::CLineWeightComboBox& weight);
// Gives the two pickers and the weight combo the part's values as their default items.
void InitLineDisplay(const CHART_DISPLAY_INFO& display, widgetlegacy::CTivColorPicker& up,
                     widgetlegacy::CTivColorPicker& down, widgetlegacy::CLineWeightComboBox& weight);

}  // namespace chartproperty
