/*
 * Loads, fits, edits and stores the settings of a chart series. Static readers fill the parts of a
 * CHART_PROPERTY from the ini file, and static writers put them back under the same keys.
 * AdjustChartProperty then bends the record to what the item in its code part allows, so the code
 * has to be filled in before it runs. The sheet passes one such record to its pages through
 * SetProperty and collects it again in OnOK, where a page's settings are written as defaults only
 * if its default box is checked. The chart kind chosen on the setting page decides which of nine
 * display pages stands at tab 1.
 */
#include "stratlab/canvas/chart_property_sheet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "legacykit.h"
#include "platform/afxwin.h"
#include "platform/wintime.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/canvas/chartproperty/candle_page.h"
#include "stratlab/canvas/chartproperty/count_clock_page.h"
#include "stratlab/canvas/chartproperty/distribution_page.h"
#include "stratlab/canvas/chartproperty/kagi_page.h"
#include "stratlab/canvas/chartproperty/page_controls.h"
#include "stratlab/canvas/chartproperty/point_and_figure_page.h"
#include "stratlab/canvas/chartproperty/renko_page.h"
#include "stratlab/canvas/chartproperty/setting_page.h"
#include "stratlab/canvas/chartproperty/swing_page.h"
#include "stratlab/canvas/chartproperty/three_line_break_page.h"
#include "stratlab/canvas/chartproperty/turn_line_page.h"
#include "stratlab/canvas/chartproperty/yaxis_page.h"
#include "stratlab/canvas/profile_keys.h"

namespace {

constexpr char kFile[] = ".\\TivCanvas.ini";
constexpr char kSection[] = "CHART_PROPERTY";
constexpr char kSimulationSection[] = "SIMCHART_PROPERTY";
constexpr char kTypeSection[] = "CHART_TYPE";

constexpr int32_t kUpColor = 0x0202DF;
constexpr int32_t kDownColor = 0xCE0000;
constexpr int32_t kBarColor = 0x800000;
constexpr double kLargest = 9999999999.99;
constexpr double kSmallestBox = 0.01;

// Only type 1 has a request section of its own; every other type shares the ordinary one. Display
// and y-axis keys do not pass through here and stay in kSection for all types.
const char* RequestSection(int nChartType) { return nChartType == 1 ? kSimulationSection : kSection; }

// ---- Display keys ---------------------------------------------------------------------------

// Every display key is read and written as a long; offsets are in the display part.
using DisplayKey = PROFILE_INT_KEY;

// The field name becomes the ini key as well as the offset, so renaming a field of CHART_BONG_INFO
// also renames its key, and values stored under the old name are no longer found.
#define BONG_KEY(field, value) {#field, offsetof(CHART_BONG_INFO, field), value, true}
constexpr DisplayKey kBongKeys[] = {
    BONG_KEY(bongkind, 0),
    BONG_KEY(bong_lineweight, 0),
    BONG_KEY(bong_upcolor, kUpColor),
    BONG_KEY(bong_downcolor, kDownColor),
    BONG_KEY(usbong_upcolor, kBarColor),
    BONG_KEY(usbong_downcolor, kBarColor),
    BONG_KEY(usplusjong_upcolor, kBarColor),
    BONG_KEY(usplusjong_downcolor, kBarColor),
    BONG_KEY(jongga_upcolor, kBarColor),
    BONG_KEY(jonnga_downcolor, kBarColor),
    BONG_KEY(memulte, 0),
    BONG_KEY(memulte_linecolor, 0xFFF2EA),
    BONG_KEY(memulte_lineweight, 8),
    BONG_KEY(plusbong_fill, 1),
    BONG_KEY(minusbong_fill, 1),
    BONG_KEY(ClosePoint_Up, kBarColor),
    BONG_KEY(ClosePoint_Dn, kBarColor),
    // Read but never written: only the fitting to a price kind changes it.
    {"ClosePoint_Kind", offsetof(CHART_BONG_INFO, ClosePoint_Kind), 0, true, false},
    BONG_KEY(CT_Up, kUpColor),
    BONG_KEY(CT_Dn, kDownColor),
    BONG_KEY(CT_SM, 0x00FF00),
    BONG_KEY(VP_USE_TEXT, 1),
    BONG_KEY(Flow_UpValue, 2),
    BONG_KEY(Flow_DnValue, 4),
    BONG_KEY(Flow_UpColor, kUpColor),
    BONG_KEY(Flow_DnColor, kUpColor),
    BONG_KEY(ClosePointWeight, 3),
    BONG_KEY(Tower_UpColor, kUpColor),
    BONG_KEY(Tower_DnColor, kDownColor),
};
#undef BONG_KEY
// 29 rows of 4 bytes make up the 116 bytes of CHART_BONG_INFO. The check counts rows, so a new
// field needs both a row above and a new count here.
static_assert(sizeof kBongKeys / sizeof kBongKeys[0] == 29, "every candle field has its key");

// The price-only layouts: line weight, up and down colour under the kind's prefix.
#define LINE_KEYS(prefix, weight)                                                  \
  {{prefix "_lineweight", offsetof(CHART_LINE_INFO, lineweight), weight, true},   \
   {prefix "_upcolor", offsetof(CHART_LINE_INFO, upcolor), kUpColor, true},       \
   {prefix "_downcolor", offsetof(CHART_LINE_INFO, downcolor), kDownColor, true}}
// These kinds share one layout in the union, and the prefix alone keeps their stored settings
// apart. The value member of CHART_LINE_INFO has no key, so it is neither loaded nor stored
// through these tables.
constexpr DisplayKey kSamsunKeys[] = LINE_KEYS("samsun", 0);
constexpr DisplayKey kPNFKeys[] = LINE_KEYS("pnf", 0);
constexpr DisplayKey kSwingKeys[] = LINE_KEYS("swing", 0);
constexpr DisplayKey kKagiKeys[] = LINE_KEYS("kagi", 0);
constexpr DisplayKey kRenkoKeys[] = LINE_KEYS("renko", 0);
constexpr DisplayKey kTurnKeys[] = LINE_KEYS("Turn", 1);
constexpr DisplayKey kDistributeKeys[] = LINE_KEYS("Distri", 2);
#undef LINE_KEYS
// Offsets 0 and 4 are the two members of the clock layout in the union, as the assertions beside
// the record confirm.
constexpr DisplayKey kCountClockKeys[] = {
    {"clock_lineweight", 0, 0, true},
    {"clock_aveValue", 4, 25, true},
};

// Taking the table as an array reference keeps its length in the type, so each kind's reader and
// writer can pass its table without a separate count.
template <size_t N>
void ReadKeys(CHART_DISPLAY_INFO& display, const DisplayKey (&keys)[N]) {
  legacykit::CProfile file(kFile, kSection);
  ReadProfileKeys(file, keys, display.raw);
}

template <size_t N>
int WriteKeys(const CHART_DISPLAY_INFO& display, const DisplayKey (&keys)[N]) {
  legacykit::CProfile file(kFile, kSection);
  WriteProfileKeys(file, keys, display.raw);
  return 1;
}

// ---- Numbers kept as text of the value x 100 ---------------------------------------------------

// A plain decimal text ("-12.5") divided by 100 by moving its point, so that the quotient is
// rounded once; false for any other text.
bool HundredthOfDecimal(CString text, double& value) {
  text = legacykit::ReConvComma(text);
  text.Trim();
  std::string digits(static_cast<LPCSTR>(text));
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
  // A lone sign or a lone point holds no digit and is refused, but one empty side is enough: ".5"
  // goes on with an empty whole part and gives 0.005.
  if (whole.empty() && fraction.empty()) return false;
  // Any other character, such as an exponent letter, a second sign or a second point, refuses the
  // text and sends HundredthOf to the library conversion.
  for (const std::string* part : {&std::as_const(whole), &fraction})
    for (char c : *part)
      if (c < '0' || c > '9') return false;
  // Padding to three digits leaves at least one digit in front of the moved point and exactly two
  // to move behind it. "-12.5" has the whole part "12", which becomes "012", and the shifted text
  // is "-0.125".
  if (whole.size() < 3) whole.insert(0, 3 - whole.size(), '0');
  const std::string shifted = (negative ? "-" : "") + whole.substr(0, whole.size() - 2) + "." +
                              whole.substr(whole.size() - 2) + fraction;
  value = std::strtod(shifted.c_str(), nullptr);
  return true;
}

// The value of a text of value x 100: legacykit's conversion divided by 100.
double HundredthOf(const CString& text) {
  // The text route comes first because dividing a converted number by 100 rounds twice, once in
  // the conversion and once in the division. That could break the round trip with HundredthsText.
  double value = 0;
  if (HundredthOfDecimal(text, value)) return value;
  return legacykit::ConvertStringToDouble(text, 1) / 100;
}

// A missing key reads as "0" and so as 0. The callers' range checks decide whether 0 is
// acceptable: a y-axis limit keeps it, a box size does not.
double ReadHundredths(legacykit::CProfile& file, const char* key) {
  return HundredthOf(file.GetProfileStringA(key, "0"));
}

// The shortest plain decimal text of value x 100 that reads back to the same value: the
// fewest significant digits that give the value again, with the point moved two places.
CString HundredthsText(double value) {
  // The search below needs a finite value: a value that is not a number equals nothing, itself
  // included, and the text of an infinity has no exponent to parse.
  if (value == 0 || !std::isfinite(value)) return CString("0");
  char text[64];
  int precision = 0;
  // Precision counts the digits after the first, so the last try, 16, prints 17 significant
  // digits, which is enough to bring back any double. 0.1 already matches at precision 0 as
  // "1e-01".
  for (; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // "-d.ddde±x": the digits, then the exponent of the first one.
  const std::string scientific(text);
  const bool negative = scientific[0] == '-';
  const size_t e = scientific.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  // Adding 2 to the exponent is the multiplication by 100, done on the text so that no rounding
  // enters. For 12.345 the text is "1.2345e+01", the digits are 12345 and the exponent becomes 3.
  const int exponent = std::atoi(scientific.c_str() + e + 1) + 2;
  std::string plain;
  const int wholeDigits = exponent + 1;
  // wholeDigits is the number of digits in front of the point. 0.001234 gives 0 and "0.1234"; 300
  // gives 5 and its single digit is filled up to "30000"; 12.345 gives 4 and "1234.5".
  if (wholeDigits <= 0) {
    plain = "0." + std::string(static_cast<size_t>(-wholeDigits), '0') + digits;
  } else if (static_cast<size_t>(wholeDigits) >= digits.size()) {
    plain = digits + std::string(static_cast<size_t>(wholeDigits) - digits.size(), '0');
  } else {
    plain = digits.substr(0, static_cast<size_t>(wholeDigits)) + "." + digits.substr(static_cast<size_t>(wholeDigits));
  }
  // Zeros are stripped only behind a point; without this test "30000" would shrink to "3".
  if (plain.find('.') != std::string::npos) {
    while (plain.back() == '0') plain.pop_back();
    if (plain.back() == '.') plain.pop_back();
  }
  return CString(((negative ? "-" : "") + plain).c_str());
}

// ---- The code record's fields the fitting reads ------------------------------------------------

using chartproperty::CodeField;
using chartproperty::kCodeHostListDefault;
using chartproperty::kCodeHostListFlag;
using chartproperty::kCodeNoRevisedPrices;
using chartproperty::kCodeNoSubMinute;
using chartproperty::kCodePeriodLimit;
using chartproperty::kCodePriceKind;
using chartproperty::kForcedKindBits;

// Writes a word by its byte offset whatever layout the union holds at the moment. The copy also
// avoids an int reference into packed storage.
void SetDisplayWord(CHART_DISPLAY_INFO& display, size_t nOffset, int32_t value) {
  std::memcpy(display.raw + nOffset, &value, sizeof value);
}

}  // namespace

int CChartPropertySheet::Today() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  // Year, month and day take separate decimal places (yyyymmdd), so two dates compare in calendar
  // order as plain integers.
  return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

// The year sits in the ten-thousands, so taking off 10000 lowers it by one and leaves the month
// and day digits alone.
int CChartPropertySheet::OneYearBefore(int nDate) { return nDate - 10000; }

// ---- Readers ------------------------------------------------------------------------------------

void CChartPropertySheet::ReadProperty(CHART_PROPERTY& property, int nChartType) {
  // The request part has to be read first, because its chartkind selects the keys for the display
  // part. The code part is not read here; the caller fills it beforehand, since the fitting at the
  // end depends on it.
  ReadSettingProperty(property.request, nChartType);
  ReadDisplayProperty(property.display, property.request.chartkind);
  ReadYAxisProperty(property.yaxis);
  // Type 3 overrides the stored kind with kind 0 and bar style 3. This comes before the fitting,
  // which can still replace the style for an item of price kind 2.
  if (nChartType == 3) {
    property.request.chartkind = 0;
    property.display.bong.bongkind = 3;
  }
  AdjustChartProperty(property);
}

void CChartPropertySheet::ReadSettingProperty(CHART_REQUEST_INFO& request, int nChartType) {
  // -1 asks for the type that WriteSettingProperty stored last. It has to be resolved before the
  // section is chosen, as the type decides which section holds everything below.
  if (nChartType == -1) {
    legacykit::CProfile type(kFile, kTypeSection);
    nChartType = static_cast<int>(type.GetProfileLong("charttype", 0));
  }
  request.charttype = nChartType;
  legacykit::CProfile file(kFile, RequestSection(nChartType));
  request.chartkind = static_cast<int32_t>(file.GetProfileLong("chartkind", 0));
  request.bongjugi_kind = static_cast<int32_t>(file.GetProfileLong("bongjugi_kind", 1));
  request.bongjugi = static_cast<int32_t>(file.GetProfileLong("bongjugi", 300));
  request.pnfchart = static_cast<int32_t>(file.GetProfileLong("pnfchart", 3));
  request.sujungjuga = file.GetProfileIntA("sujungjuga", 0);
  request.buntickgap = file.GetProfileIntA("buntickgap", 0);
  request.buntickgap_today = file.GetProfileIntA("buntickgap_today", 0);
  request.pnfchartcan = ReadHundredths(file, "pnfchartcan");
  std::memset(request.reserved, 0, sizeof request.reserved);
  // Bars and calendar units keep their counts under separate keys, with defaults of 300 bars and 5
  // units, so storing one does not overwrite the other. The unit must therefore be known before
  // the count is read.
  request.countUnit = static_cast<uint8_t>(file.GetProfileLong("countUnit", 0));
  request.bongcount = static_cast<int32_t>(request.countUnit != 0 ? file.GetProfileLong("bongcount2", 5)
                                                                  : file.GetProfileLong("bongcount", 300));
  request.startdaykind = static_cast<int32_t>(file.GetProfileLong("startdaykind", 1));
  request.enddaykind = static_cast<int32_t>(file.GetProfileLong("enddaykind", 0));
  // One reading of the clock serves both defaults, so they stay exactly one year apart even if
  // midnight passes in between.
  const int today = Today();
  request.EndDate = static_cast<int32_t>(file.GetProfileLong("EndDate", today));
  request.StartDate = static_cast<int32_t>(file.GetProfileLong("StartDate", OneYearBefore(today)));
  // Written so that a box size that is not a number fails too.
  if (!(request.pnfchartcan >= kSmallestBox && request.pnfchartcan <= kLargest)) request.pnfchartcan = kSmallestBox;
  // A missing key gives 3 from the read above, while a stored value outside 1 to 99 becomes 1, not
  // 3.
  if (request.pnfchart < 1 || request.pnfchart > 99) request.pnfchart = 1;
  request.ShowPosition = static_cast<uint8_t>(file.GetProfileLong("ShowPosition", 0));
  // -1 means not chosen yet; AdjustChartProperty replaces it with a value that depends on the
  // item.
  request.marketKind = -1;
  request.openingShift = 0;
}

void CChartPropertySheet::ReadBongProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kBongKeys); }
void CChartPropertySheet::ReadSamsunProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kSamsunKeys); }
void CChartPropertySheet::ReadPNFProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kPNFKeys); }
void CChartPropertySheet::ReadSwingProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kSwingKeys); }
void CChartPropertySheet::ReadKagiProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kKagiKeys); }
void CChartPropertySheet::ReadRenkoProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kRenkoKeys); }
void CChartPropertySheet::ReadTurnProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kTurnKeys); }
void CChartPropertySheet::ReadCountClockProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kCountClockKeys); }
void CChartPropertySheet::ReadDistributeProperty(CHART_DISPLAY_INFO& display) { ReadKeys(display, kDistributeKeys); }

// The kind numbers must match GetDisplayPage and the writers in OnOK. An unknown kind returns
// FALSE and leaves the display part as the caller passed it.
BOOL CChartPropertySheet::ReadDisplayProperty(CHART_DISPLAY_INFO& display, int nChartKind) {
  switch (nChartKind) {
    case 0: ReadBongProperty(display); break;
    case 1: ReadSamsunProperty(display); break;
    case 2: ReadPNFProperty(display); break;
    case 3: ReadSwingProperty(display); break;
    case 4: ReadKagiProperty(display); break;
    case 5: ReadRenkoProperty(display); break;
    case 6: ReadTurnProperty(display); break;
    case 7: ReadCountClockProperty(display); break;
    case 8: ReadDistributeProperty(display); break;
    default: return FALSE;
  }
  return TRUE;
}

void CChartPropertySheet::ReadYAxisProperty(CHART_YAXIS_INFO& yaxis) {
  legacykit::CProfile file(kFile, kSection);
  yaxis.yaxis_format = static_cast<int32_t>(file.GetProfileLong("yaxis_format", 1));
  yaxis.yaxis_away = static_cast<int32_t>(file.GetProfileLong("yaxis_away", 0));
  double maximum = ReadHundredths(file, "yaxis_maxvalue");
  double minimum = ReadHundredths(file, "yaxis_minvalue");
  yaxis.yaxis_Split = file.GetProfileIntA("yaxis_Split", 0);
  yaxis.yaxis_fixCnt = file.GetProfileIntA("yaxis_fixCnt", 10);
  // Sharing is stored under its own key and merged into the format word here. With no keys
  // present, format 1 and share 1 give 0xF1.
  if (file.GetProfileLong("yaxis_share", 1) != 0) yaxis.yaxis_format |= 0xF0;
  // The tests are negated so that a value that is not a number fails them as well. A bad maximum
  // opens the range upwards and a bad minimum opens it downwards.
  if (!(maximum >= -kLargest && maximum <= kLargest)) maximum = kLargest;
  if (!(minimum >= -kLargest && minimum <= kLargest)) minimum = -kLargest;
  // Limits stored the wrong way round are exchanged, so the record always leaves here with minimum
  // not above maximum.
  if (minimum > maximum) std::swap(minimum, maximum);
  yaxis.yaxis_minvalue = minimum;
  yaxis.yaxis_maxvalue = maximum;
}

int CChartPropertySheet::IsDlgAlwaysVisible() {
  legacykit::CProfile file(kFile, kSection);
  return file.GetProfileLong("alwaysview", 1) != 0 ? 1 : 0;
}

int CChartPropertySheet::IsMainChartChange() {
  legacykit::CProfile file(kFile, kSection);
  // The key text has to stay exactly as spelled, otherwise a value stored under it goes unread and
  // the default 1 applies.
  return file.GetProfileLong("MainCahrtChange", 1) != 0 ? 1 : 0;
}

// ---- Fitting to the item ------------------------------------------------------------------------

CHART_PROPERTY& CChartPropertySheet::AdjustChartProperty(CHART_PROPERTY& property) {
  // The steps build on each other: a forced period kind is applied before the period limit is
  // checked, and the sub-minute rule looks at the outcome of both. The record is changed in place
  // and returned.
  const CODE_INFO& code = property.code;
  CHART_REQUEST_INFO& r = property.request;
  if (CodeField<int32_t>(code, kCodeNoRevisedPrices) == 1) r.sujungjuga = 0;

  // The first display word is the bar style of candles and the line weight of the others.
  const int32_t priceKind = CodeField<int32_t>(code, kCodePriceKind);
  if (priceKind == 1) {
    SetDisplayWord(property.display, 0, 3);
  } else if (priceKind == 2) {
    SetDisplayWord(property.display, 0, 4);
    // In the line layouts, which use the first 20 bytes, this offset of 68 falls in unused space,
    // so the chart kind need not be checked.
    SetDisplayWord(property.display, offsetof(CHART_BONG_INFO, ClosePoint_Kind), 5);
  }

  // An item with flag '0' always gets 1, even over an earlier choice. For other items only the
  // unset -1 is replaced by the item's default, and a value already chosen stays.
  if (CodeField<char>(code, kCodeHostListFlag) == '0')
    r.marketKind = 1;
  else if (r.marketKind == -1)
    r.marketKind = CodeField<int16_t>(code, kCodeHostListDefault);

  int32_t limit = CodeField<int32_t>(code, kCodePeriodLimit);
  // With forced bits set, the remaining number is both the new period kind and the limit used by
  // the switch. A remainder of 3 sets weeks here, and case 3 then clears the interval and the gap.
  if (limit & kForcedKindBits) {
    limit &= ~kForcedKindBits;
    r.bongjugi_kind = limit;
  }
  // Taken after the forced kind, so the switch tests the kind now in force. It is a copy and does
  // not follow the changes that the cases make to the record.
  const int32_t kind = r.bongjugi_kind;
  auto toDays = [&r](bool clearGap) {
    r.bongjugi_kind = 4;
    r.bongjugi = 0;
    if (clearGap) r.buntickgap = 0;
  };
  // The limits differ in which kinds survive. 0 turns only the extended kinds 6 to 8 into days, 1
  // also ticks and seconds, and 4 also minutes. 2 forces months, and 3 keeps months and turns the
  // rest into weeks. Under limit 4, a kind of 1 with 300 seconds becomes kind 4 with interval 0
  // and gap 0.
  switch (limit) {
    case 0:
      if (kind >= 6 && kind <= 8) toDays(false);
      break;
    case 1:
      if (kind == 0 || (kind >= 5 && kind <= 8)) toDays(false);
      break;
    case 2:
      r.bongjugi_kind = 2;
      r.buntickgap = 0;
      r.bongjugi = 0;
      break;
    case 3:
      if (kind != 2) {
        r.bongjugi_kind = 3;
        r.buntickgap = 0;
        r.bongjugi = 0;
      }
      break;
    case 4:
      if (kind == 0 || kind == 1 || (kind >= 5 && kind <= 8)) toDays(true);
      break;
    default:
      break;
  }

  // Intervals are in seconds: kind 1 with 30 turns into days, while 60 stays. This has to follow
  // the switch, which can leave minute and second kinds in place under limit 0.
  if (CodeField<int32_t>(code, kCodeNoSubMinute) == 1 &&
      ((r.bongjugi_kind == 1 && r.bongjugi < 60) || r.bongjugi_kind == 5)) {
    r.bongjugi_kind = 4;
    r.bongjugi = 0;
  }
  return property;
}

// ---- Writers ------------------------------------------------------------------------------------

int CChartPropertySheet::WriteSettingProperty(CHART_REQUEST_INFO request) {
  {
    // The block ends this profile object's life before the next one opens the same file. The type
    // stored here is what ReadSettingProperty finds when it is called with -1.
    legacykit::CProfile type(kFile, kTypeSection);
    type.WriteProfileLong("charttype", request.charttype);
  }
  legacykit::CProfile file(kFile, RequestSection(request.charttype));
  const int countUnit = static_cast<int8_t>(request.countUnit);
  file.WriteProfileInt("countUnit", countUnit);
  // The key follows the unit in the same way as in ReadSettingProperty; both places must change
  // together.
  file.WriteProfileLong(countUnit != 0 ? "bongcount2" : "bongcount", request.bongcount);
  file.WriteProfileLong("chartkind", request.chartkind);
  file.WriteProfileInt("sujungjuga", request.sujungjuga);
  file.WriteProfileInt("buntickgap", request.buntickgap);
  file.WriteProfileInt("buntickgap_today", request.buntickgap_today);
  file.WriteProfileLong("bongjugi_kind", request.bongjugi_kind);
  file.WriteProfileLong("bongjugi", request.bongjugi);
  file.WriteProfileLong("startdaykind", request.startdaykind);
  file.WriteProfileLong("enddaykind", request.enddaykind);
  // A date is stored only when its mode uses it. While no date has been stored, the reader's
  // defaults keep moving along with the current day.
  if (request.startdaykind == 0) file.WriteProfileLong("StartDate", request.StartDate);
  if (request.enddaykind == 1) file.WriteProfileLong("EndDate", request.EndDate);
  // Box size and reversal matter to kind 2 only, so saving another kind leaves the stored values
  // alone. The box goes out as text of 100 times its value, the form ReadHundredths expects: 0.01
  // is stored as "1".
  if (request.chartkind == 2) {
    file.WriteProfileLong("pnfchart", request.pnfchart);
    file.WriteProfileStringA("pnfchartcan", HundredthsText(request.pnfchartcan));
  }
  return 1;
}

int CChartPropertySheet::WriteShowPosition(uint8_t nShowPosition) {
  legacykit::CProfile file(kFile, kSection);
  file.WriteProfileLong("ShowPosition", static_cast<int8_t>(nShowPosition));
  return 1;
}

int CChartPropertySheet::WriteAlwaysView(int bAlwaysView) {
  legacykit::CProfile file(kFile, kSection);
  file.WriteProfileLong("alwaysview", bAlwaysView ? 1 : 0);
  return 1;
}

int CChartPropertySheet::WriteBongProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kBongKeys); }
int CChartPropertySheet::WriteSamsunProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kSamsunKeys); }
int CChartPropertySheet::WritePNFProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kPNFKeys); }
int CChartPropertySheet::WriteSwingProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kSwingKeys); }
int CChartPropertySheet::WriteKagiProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kKagiKeys); }
int CChartPropertySheet::WriteRenkoProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kRenkoKeys); }
int CChartPropertySheet::WriteTurnProperty(CHART_DISPLAY_INFO display) { return WriteKeys(display, kTurnKeys); }
int CChartPropertySheet::WriteCountClockProperty(CHART_DISPLAY_INFO display) {
  return WriteKeys(display, kCountClockKeys);
}
int CChartPropertySheet::WriteDistributeProperty(CHART_DISPLAY_INFO display) {
  return WriteKeys(display, kDistributeKeys);
}

int CChartPropertySheet::WriteYAxisProperty(CHART_YAXIS_INFO yaxis) {
  legacykit::CProfile file(kFile, kSection);
  // The sharing bits are taken out of the format and stored below as a plain 0 or 1: 0xF1 becomes
  // format 1 and share 1. ReadYAxisProperty puts them together again.
  file.WriteProfileLong("yaxis_format", yaxis.yaxis_format & ~0xF0);
  file.WriteProfileLong("yaxis_away", yaxis.yaxis_away);
  file.WriteProfileStringA("yaxis_maxvalue", HundredthsText(yaxis.yaxis_maxvalue));
  file.WriteProfileStringA("yaxis_minvalue", HundredthsText(yaxis.yaxis_minvalue));
  file.WriteProfileLong("yaxis_share", (yaxis.yaxis_format & 0xF0) != 0 ? 1 : 0);
  file.WriteProfileInt("yaxis_Split", yaxis.yaxis_Split);
  file.WriteProfileInt("yaxis_fixCnt", yaxis.yaxis_fixCnt);
  return 1;
}

// ---- The sheet ----------------------------------------------------------------------------------

namespace {

constexpr UINT kCaption = 60079;
constexpr UINT kButtonTexts = 62663;
constexpr UINT kSharedNotDefault = 62686;
constexpr UINT kHostNoDefaults = 0x40000;
constexpr int kSharedWithOthers = 5;
constexpr DWORD kHelpFlag = 0x20;   // PSP_HASHELP

}  // namespace

// Static, so it outlives a sheet: OnNotify records the tab chosen and the next sheet opens on it.
UINT CChartPropertySheet::m_nLastSelectPage = 0;

IMPLEMENT_DYNAMIC(CChartPropertySheet, CDefPropertySheet)

BEGIN_MESSAGE_MAP(CChartPropertySheet, CDefPropertySheet)
  ON_COMMAND(IDOK, &CChartPropertySheet::OnOK)
  ON_MESSAGE(WM_KICKIDLE, &CChartPropertySheet::OnKickIdle)
END_MESSAGE_MAP()

CChartPropertySheet::CChartPropertySheet(const CString& strCode, CHART_PROPERTY property, CWnd* pParent, UINT uOption,
                                         int)
    : CDefPropertySheet(kCaption, pParent), m_uOption(uOption), m_pParent(pParent) {
  // The pages must exist before InitChartPropertySheet, which hands them their settings straight
  // away.
  ConstructPages();
  ResetChartProperty(m_ChartProperty);
  InitChartPropertySheet(strCode, property);
}

CChartPropertySheet::CChartPropertySheet(const CString& strCode, CWnd* pParent, int nMode)
    : CDefPropertySheet(kCaption, pParent), m_uOption(0), m_pParent(pParent) {
  ConstructPages();
  ResetChartProperty(m_ChartProperty);
  CHART_PROPERTY property;
  ResetChartProperty(property);
  // The stored settings are not fitted here because this record still has a blank code.
  // SetProperty looks up the code first and does the fitting afterwards.
  ReadSettingProperty(property.request, nMode);
  ReadDisplayProperty(property.display, property.request.chartkind);
  ReadYAxisProperty(property.yaxis);
  InitChartPropertySheet(strCode, property);
}

// All nine display pages are created at once although one is shown at a time, so OnNotify can
// exchange them when the kind changes. The sheet owns all eleven pages and deletes them in its
// destructor.
void CChartPropertySheet::ConstructPages() {
  m_pSettingPage = new CChartPropertySettingPage;
  m_pYAxisPage = new CChartPropertyYAxisPage;
  m_pBongPage = new CChartPropertyDisplayBongPage;
  m_pPNFPage = new CChartPropertyDisplayPNFPage;
  m_pSamsunPage = new CChartPropertyDisplaySamsunPage;
  m_pSwingPage = new CChartPropertyDisplaySwingPage;
  m_pKagiPage = new CChartPropertyDisplayKagiPage;
  m_pRenkoPage = new CChartPropertyDisplayRenkoPage;
  m_pTurnPage = new CChartPropertyDisplayTurnPage;
  m_pCountClockPage = new CChartPropertyDisplayCountClockPage;
  m_pDistributePage = new CChartPropertyDisplayDistributePage;
}

CChartPropertySheet::~CChartPropertySheet() {
  // The window goes first, while the page objects behind its child windows still exist.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pSettingPage;
  delete m_pYAxisPage;
  delete m_pBongPage;
  delete m_pPNFPage;
  delete m_pSamsunPage;
  delete m_pSwingPage;
  delete m_pKagiPage;
  delete m_pRenkoPage;
  delete m_pTurnPage;
  delete m_pCountClockPage;
  delete m_pDistributePage;
}

CPropertyPage* CChartPropertySheet::GetDisplayPage(int nChartKind) const {
  switch (nChartKind) {
    case 0: return m_pBongPage;
    case 1: return m_pSamsunPage;
    case 2: return m_pPNFPage;
    case 3: return m_pSwingPage;
    case 4: return m_pKagiPage;
    case 5: return m_pRenkoPage;
    case 6: return m_pTurnPage;
    case 7: return m_pCountClockPage;
    case 8: return m_pDistributePage;
    default: return nullptr;
  }
}

// The parent may be the canvas itself or one of its view windows. Any other parent, or none, gives
// null, which the callers test for.
CCanvas* CChartPropertySheet::GetCanvas() const {
  if (auto* canvas = dynamic_cast<CCanvas*>(m_pParent)) return canvas;
  if (auto* view = dynamic_cast<CCanvasViewWnd*>(m_pParent)) return view->GetCanvas();
  return nullptr;
}

CIFSystemChart* CChartPropertySheet::GetChartInterface() const {
  CCanvas* canvas = GetCanvas();
  return canvas ? canvas->GetHost() : nullptr;
}

int CChartPropertySheet::IsMergeButtonClick() const { return m_pYAxisPage->IsMergeButtonClick(); }

void CChartPropertySheet::InitChartPropertySheet(const CString& strCode, const CHART_PROPERTY& property) {
  // These flags are read when the sheet's window is created, so they have to be set before then.
  // They remove the Help and Apply buttons.
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_HASHELP) | PSH_NOAPPLYNOW;
  SetProperty(strCode, property);
  if (CCanvas* canvas = GetCanvas()) m_pSettingPage->SetLocked(canvas->HasSimOptCalc() ? 1 : 0);
  m_pSettingPage->m_psp.dwFlags &= ~kHelpFlag;
  // Only tab 0 is added now. OnInitDialog appends the display page and the y-axis page, once the
  // kind is known from the record.
  AddPage(m_pSettingPage);
}

void CChartPropertySheet::SetProperty(const CString& strCode, const CHART_PROPERTY& property) {
  CHART_PROPERTY record = property;
  // A record that already carries the requested code keeps its code part, and the host is not
  // asked. The field has a fixed width, so a shorter text counts as different unless the field
  // ends at the same place.
  if (std::strncmp(strCode.GetString(), record.code.shortCode, sizeof record.code.shortCode) != 0) {
    CHART_PROPERTY fresh;
    ResetChartProperty(fresh);
    CIFSystemChart* host = GetChartInterface();
    // Only a successful lookup replaces the code part. With no host, or on a result of 0, the
    // record keeps the code it came with and is fitted to that.
    if (host && host->TivGetCodeInfo(strCode, &fresh.code) != 0) record.code = fresh.code;
  }
  m_ChartProperty = AdjustChartProperty(record);
  CHART_REQUEST_INFO request = m_ChartProperty.request;
  // Only the copy for the setting page is changed to 0; m_ChartProperty keeps the value it was
  // given.
  if (!(request.pnfchartcan >= kSmallestBox && request.pnfchartcan <= kLargest)) request.pnfchartcan = 0;
  m_pSettingPage->SetRequest(request);
  const int kind = m_ChartProperty.request.chartkind;
  switch (kind) {
    case 0: m_pBongPage->SetDisplayProperty(m_ChartProperty.display, m_ChartProperty.request.ShowPosition); break;
    case 1: m_pSamsunPage->SetDisplayProperty(m_ChartProperty.display); break;
    // The cast holds only as long as the pages for kinds 2 to 8 derive from the point-and-figure
    // page. A page with another base needs its own case, here and in OnOK.
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
      static_cast<CChartPropertyDisplayPNFPage*>(GetDisplayPage(kind))->SetDisplayProperty(m_ChartProperty.display);
      break;
    default: break;
  }
  m_pYAxisPage->SetYAxisProperty(m_ChartProperty.yaxis, kind);
}

void CChartPropertySheet::LimitUserInterface(unsigned int uFlags) {
  m_pSettingPage->SetLimitFlags(uFlags);
  // The host's flag switches off the default box on all eleven pages, which matters because OnOK
  // writes most settings only when that box is checked.
  const int enable = (uFlags & kHostNoDefaults) ? 0 : 1;
  m_pSettingPage->SetEnableDefaultFlag(enable);
  m_pYAxisPage->SetEnableDefaultFlag(enable);
  for (int kind = 0; kind < 9; ++kind) static_cast<CDefBtnPropPage*>(GetDisplayPage(kind))->SetEnableDefaultFlag(enable);
}

BOOL CChartPropertySheet::OnInitDialog() {
  const BOOL result = CDefPropertySheet::OnInitDialog();
  CString caption = legacykit::LoadResString(kCaption);
  // The name field has a fixed width and may fill it without a terminator; the extra zero byte
  // ends the string in that case.
  char name[sizeof m_ChartProperty.code.name + 1] = {};
  std::memcpy(name, m_ChartProperty.code.name, sizeof m_ChartProperty.code.name);
  caption += name;
  SetWindowText(caption);
  // A kind outside 0 to 8 has no display page, and none is added then.
  if (CPropertyPage* display = GetDisplayPage(m_ChartProperty.request.chartkind)) {
    display->m_psp.dwFlags &= ~kHelpFlag;
    AddPage(display);
  }
  m_pYAxisPage->m_psp.dwFlags &= ~kHelpFlag;
  AddPage(m_pYAxisPage);
  m_pYAxisPage->SetEnable(1);
  SetDlgItemText(IDOK, legacykit::ExtractSubString(kButtonTexts, 0));
  SetDlgItemText(IDCANCEL, legacykit::ExtractSubString(kButtonTexts, 1));
  // The remembered index comes from an earlier sheet, which may have had more pages than this one.
  if (m_nLastSelectPage < static_cast<UINT>(GetPageCount())) SetActivePage(static_cast<int>(m_nLastSelectPage));
  return result;
}

BOOL CChartPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  CTabCtrl* tab = GetTabControl();
  if (!header || !tab || header->hwndFrom != tab->GetSafeHwnd() || header->code != static_cast<UINT>(TCN_SELCHANGE))
    return CDefPropertySheet::OnNotify(wParam, lParam, pResult);
  // The sheet shows the chosen page first.
  *pResult = DefWindowProc(WM_NOTIFY, wParam, lParam);
  // Asked only after the default handling above, so this is the newly chosen page and not the one
  // being left.
  const int active = GetActiveIndex();
  if (active >= 0) m_nLastSelectPage = static_cast<UINT>(active);
  // Taken from the setting page and not from m_ChartProperty, which keeps the old kind until OnOK.
  // A kind just changed on tab 0 thus takes effect on the next tab change.
  const int kind = m_pSettingPage->GetRequest().chartkind;
  if (active == 1) {
    CPropertyPage* wanted = GetDisplayPage(kind);
    if (wanted && GetPage(1) != wanted) ReplacePage(1, wanted);
  } else if (active == 2) {
    m_pYAxisPage->SetEnable(1);
    m_pYAxisPage->SetChartKind(kind);
  }
  return TRUE;
}

// Pages can only be appended, so those behind the replaced one are taken off and put back in
// order. For index 1 of three tabs, the old display page and the y-axis page come off, then the
// new display page and the same y-axis page are added. The removed page object is not deleted, as
// the sheet still owns it.
BOOL CChartPropertySheet::ReplacePage(int nIndex, CPropertyPage* pPage) {
  if (nIndex < 0 || nIndex >= GetPageCount() || pPage == nullptr) AfxThrowInvalidArgException();
  RemovePage(nIndex);
  CPtrArray kept;
  while (GetPageCount() > nIndex) {
    kept.Add(GetPage(nIndex));
    RemovePage(nIndex);
  }
  AddPage(pPage);
  for (INT_PTR i = 0; i < kept.GetSize(); ++i) AddPage(static_cast<CPropertyPage*>(kept[i]));
  return SetActivePage(nIndex);
}

LRESULT CChartPropertySheet::OnKickIdle(WPARAM, LPARAM) {
  // A modal loop sends this message when it is idle. Passing the update on to each direct child
  // lets the pages refresh the state of their controls; the result 0 asks for no more idle calls.
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
    child->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  return 0;
}

void CChartPropertySheet::OnOK() {
  // Checks that fail return without ending the dialog, so the user can correct the entry. They all
  // come before the first change to m_ChartProperty and the first write to the ini file.
  if (CPropertyPage* active = GetActivePage())
    if (!active->UpdateData(TRUE)) return;
  if (!m_pSettingPage->CheckAndCollect()) return;
  const CHART_YAXIS_INFO yaxis = m_pYAxisPage->GetYAxisProperty();
  // The sharing bits are masked off first, so both 5 and 0xF5 are refused as a default. Without
  // the default box the same setting is accepted for this chart alone.
  if (m_pYAxisPage->GetDefaultCheck() && (yaxis.yaxis_format & ~0xF0) == kSharedWithOthers) {
    legacykit::ScreenMsgBox(5, 0, this, MB_ICONSTOP, legacykit::LoadResString(kSharedNotDefault));
    return;
  }
  m_ChartProperty.request = m_pSettingPage->GetRequest();
  const int kind = m_ChartProperty.request.chartkind;
  // This value is edited on the candle page, not on the setting page, so it has to be copied in
  // after the request part was replaced as a whole.
  if (kind == 0) m_ChartProperty.request.ShowPosition = static_cast<uint8_t>(m_pBongPage->GetShowPosition());
  if (m_pSettingPage->GetDefaultCheck()) WriteSettingProperty(m_ChartProperty.request);
  // Unlike the other settings, this one is stored on every OK, whether or not the default box is
  // checked.
  WriteAlwaysView(m_pSettingPage->GetAlwaysView());

  switch (kind) {
    case 0:
      m_ChartProperty.display = m_pBongPage->GetDisplayProperty();
      if (m_pBongPage->GetDefaultCheck()) {
        WriteBongProperty(m_ChartProperty.display);
        WriteShowPosition(m_ChartProperty.request.ShowPosition);
      }
      break;
    case 1:
      m_ChartProperty.display = m_pSamsunPage->GetDisplayProperty();
      if (m_pSamsunPage->GetDefaultCheck()) WriteSamsunProperty(m_ChartProperty.display);
      break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: {
      auto* page = static_cast<CChartPropertyDisplayPNFPage*>(GetDisplayPage(kind));
      page->GetDisplayProperty(m_ChartProperty.display);
      if (page->GetDefaultCheck()) {
        using Writer = int (*)(CHART_DISPLAY_INFO);
        // The order must follow the kind numbers, since the index is kind - 2: kind 2 takes entry
        // 0, the point-and-figure writer, and kind 8 takes entry 6, the distribution writer.
        static constexpr Writer kWriters[] = {WritePNFProperty,  WriteSwingProperty,      WriteKagiProperty,
                                              WriteRenkoProperty, WriteTurnProperty,      WriteCountClockProperty,
                                              WriteDistributeProperty};
        kWriters[kind - 2](m_ChartProperty.display);
      }
      break;
    }
    default: break;
  }
  m_ChartProperty.yaxis = yaxis;
  if (m_pYAxisPage->GetDefaultCheck()) WriteYAxisProperty(yaxis);
  // An item with flag '0' gets an empty text, so a choice left on the setting page does not reach
  // the caller.
  m_strHostListText = chartproperty::HostListFlag(m_ChartProperty.code) != '0' ? m_pSettingPage->GetHostListText()
                                                                                 : CString();
  EndDialog(IDOK);
}
