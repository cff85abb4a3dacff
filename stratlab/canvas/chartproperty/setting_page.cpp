/*
 * Edits a chart request: mode, bar period, start and end of the data, and some options.
 * OnInitDialog fills the controls from m_Request and then runs OnChartMode as if the mode had been
 * clicked, so that the enabling rules live in one place. The handlers keep the kinds in m_Request
 * current while the user works; count, dates, shift and host list choice are read only by
 * CheckAndCollect, which can refuse them. Enabling is layered: OnChartMode switches radios on or
 * off, and ApplyPeriodLimit then takes away what the item does not allow.
 */
#include "stratlab/canvas/chartproperty/setting_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "legacykit.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"
#include "stratlab/shell/process_state.h"

using namespace chartproperty;

namespace {

constexpr UINT kDefaultBox = 8013;
constexpr UINT kAlwaysViewBox = 8014;
constexpr UINT kRealTimeRadio = 10569;
constexpr UINT kSimulationRadio = 10570;
constexpr UINT kStartDateRadio = 10592;
constexpr UINT kByCountRadio = 10593;
constexpr UINT kLatestRadio = 10619;
constexpr UINT kEndDateRadio = 10620;
constexpr UINT kCountEdit = 8066;
constexpr UINT kCountSpin = 11143;
constexpr UINT kCountUnitCombo = 10079;
constexpr UINT kPeriodCombo = 10077;
constexpr UINT kPeriodCaption = 8024;
constexpr UINT kPeriodUnit = 10261;
constexpr UINT kHostListCombo = 10078;
constexpr UINT kShiftEdit = 10022;
constexpr UINT kShiftLabel = 10253;
constexpr UINT kShiftUnit = 10254;
constexpr UINT kStartPicker = 10378;
constexpr UINT kEndPicker = 10634;
constexpr UINT kRevisedBox = 10207;
constexpr UINT kGapBox = 10208;
constexpr UINT kTodayOnlyBox = 10209;
constexpr UINT kPeriodGroup = 10249;
constexpr UINT kOptionGroup = 10251;

// IDs, kinds and the Radio enum share one order, and an index into one is used for the others.
// Index 3, for example, is kMinute with ID 7003 and kind 1. The IDs jump from 7006 to 7011.
constexpr UINT kRadioIDs[9] = {7000, 7001, 7002, 7003, 7004, 7005, 7006, 7011, 7012};
constexpr int kRadioKinds[9] = {4, 3, 2, 1, 5, 0, 6, 8, 7};
// The order carries meaning: values from kMinute up have a period number, and those from kSecond
// up store it without conversion. A new radio must be placed with these comparisons in mind.
enum Radio { kDay, kWeek, kMonth, kMinute, kSecond, kTick, kExtended6, kExtended8, kExtended7 };

constexpr UINT kFlagNoPeriodCombo = 0x1000;
constexpr UINT kFlagNoTickSimulation = 0x400000;
constexpr UINT kFlagNoCountUnit = 0x1000000;
constexpr UINT kFlagNoOpeningShift = 0x2000000;

constexpr int kLargestCount = 999999999;
constexpr int kCountWithoutHost = 5000;
constexpr int kHostListAction = 100;
constexpr int kExtendedKindsAction = 109;

CString IntText(long value) {
  CString text;
  text.Format("%ld", value);
  return text;
}

// The remainder of a negative number is negative in C++, hence the second step: -1 becomes 8, and
// 11 becomes 2.
int Positive9(int value) { return ((value % 9) + 9) % 9; }

// These modes always load a number of bars up to the latest one; the others may use start and end
// dates.
bool OrdinaryMode(int nMode) { return nMode == 0 || nMode == 4; }

// The built-in list and range of a radio.
struct BuiltInList {
  // A reference, so the list must outlive this struct; the static vectors in BuiltIn do.
  const std::vector<const char*>& texts;
  int maximum;
};
// Day, week and month share the default list, though FillPeriodCombo hides the combo for them.
BuiltInList BuiltIn(int nRadio) {
  static const std::vector<const char*> minute{"1",  "2",   "3",   "5",   "10",  "15",  "20",  "30",
                                               "60", "90", "120", "180", "240", "300", "360", "400"};
  static const std::vector<const char*> second{"1", "2", "3", "5", "10", "15", "20", "30", "60", "90", "120"};
  static const std::vector<const char*> tick{"1",  "2",  "3",   "5",   "10",  "15",  "20",
                                             "30", "60", "90", "120", "300", "500", "1000"};
  static const std::vector<const char*> extended{"1", "3", "5", "10", "15", "20", "30"};
  static const std::vector<const char*> extended7{"1", "50", "100", "300", "500", "1000", "5000", "10000", "50000"};
  static const std::vector<const char*> days{"1", "2", "3", "5", "10", "15", "20", "30", "60"};
  switch (nRadio) {
    case kMinute: return {minute, 400};
    case kSecond: return {second, 360};
    case kTick: return {tick, 1000};
    case kExtended6:
    case kExtended8: return {extended, 5000};
    case kExtended7: return {extended7, 50000};
    default: return {days, 60};
  }
}

// A stored yyyymmdd as a date the pickers take: month 1 to 12, the day within the month,
// the year 1971 to 2037.
CTime PickerDate(int nDate) {
  int year = std::clamp(nDate / 10000, 1971, 2037);
  const int month = std::clamp(nDate / 100 % 100, 1, 12);
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Uses the year after clamping, so the leap day fits the date that is built: 20240231 gives 29
  // February, 20230231 gives 28 February.
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  const int day = std::clamp(nDate % 100, 1, last);
  return CTime(year, month, day, 0, 0, 0);
}

// 5 March 2024 becomes 20240305. Numbers of this form sort like the dates, which CheckAndCollect
// uses to compare start and end.
int DateOf(const CTime& time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

}  // namespace

IMPLEMENT_DYNCREATE(CChartPropertySettingPage, CDefBtnPropPage)

BEGIN_MESSAGE_MAP(CChartPropertySettingPage, CDefBtnPropPage)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CChartPropertySettingPage::OnIdleUpdateCmdUI)
  ON_COMMAND_RANGE(10569, 10570, &CChartPropertySettingPage::OnChartMode)
  ON_COMMAND_RANGE(10592, 10593, &CChartPropertySettingPage::OnStartKind)
  ON_COMMAND_RANGE(10619, 10620, &CChartPropertySettingPage::OnEndKind)
  ON_COMMAND_RANGE(7000, 7012, &CChartPropertySettingPage::OnPeriodRadio)
  ON_CBN_SELCHANGE(10079, &CChartPropertySettingPage::OnCountUnit)
END_MESSAGE_MAP()

CChartPropertySettingPage::CChartPropertySettingPage()
    : CDefBtnPropPage(kDefaultBox, 15074),
      m_uLimitFlags(0),
      m_bLocked(0),
      m_bAlwaysView(CChartPropertySheet::IsDlgAlwaysVisible()),
      m_nPeriodRadio(kMinute),
      m_nHostListIndex(-1),
      m_strMinute("5"),
      m_strSecond("30"),
      m_strTick("1"),
      m_strExtended6("3"),
      m_strExtended8("5"),
      m_strExtended7("50"),
      m_bHostListShown(false) {
  CChartPropertySheet::ReadSettingProperty(m_Request, -1);
}

CChartPropertySettingPage::~CChartPropertySettingPage() = default;

// A kind outside the table selects the day radio; KindOfRadio answers 4, the day kind, for a bad
// radio, so both fall back to the same period.
int CChartPropertySettingPage::RadioOfKind(int nKind) {
  for (int i = 0; i < 9; ++i)
    if (kRadioKinds[i] == nKind) return i;
  return kDay;
}

int CChartPropertySettingPage::KindOfRadio(int nRadio) { return nRadio >= 0 && nRadio < 9 ? kRadioKinds[nRadio] : 4; }

UINT CChartPropertySettingPage::RadioID(int nRadio) { return nRadio >= 0 && nRadio < 9 ? kRadioIDs[nRadio] : 0; }

// Each radio with a number remembers its own text while another is chosen. Day, week and month
// have none and give null, so callers must test the result.
CString* CChartPropertySettingPage::PeriodText(int nRadio) {
  switch (nRadio) {
    case kMinute: return &m_strMinute;
    case kSecond: return &m_strSecond;
    case kTick: return &m_strTick;
    case kExtended6: return &m_strExtended6;
    case kExtended8: return &m_strExtended8;
    case kExtended7: return &m_strExtended7;
    default: return nullptr;
  }
}

void CChartPropertySettingPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  DDX_Control(pDX, kCountEdit, m_edCount);
  DDX_Control(pDX, kShiftEdit, m_edShift);
  DDX_Control(pDX, kPeriodCombo, m_cbPeriod);
  DDX_Control(pDX, kCountSpin, m_spCount);
  DDX_Control(pDX, kStartPicker, m_dtStart);
  DDX_Control(pDX, kEndPicker, m_dtEnd);
  DDX_Control(pDX, kCountUnitCombo, m_cbCountUnit);
  DDX_Control(pDX, kHostListCombo, m_cbHostList);
  // The options pass through int locals, as DDX_Check needs an int reference, and are copied back
  // only on a save. Radios, count and dates are not exchanged here.
  int revised = m_Request.sujungjuga, gap = m_Request.buntickgap, today = m_Request.buntickgap_today;
  DDX_Check(pDX, kRevisedBox, revised);
  DDX_Check(pDX, kGapBox, gap);
  DDX_Check(pDX, kTodayOnlyBox, today);
  DDX_Check(pDX, kAlwaysViewBox, m_bAlwaysView);
  if (pDX->m_bSaveAndValidate) {
    m_Request.sujungjuga = revised;
    m_Request.buntickgap = gap;
    m_Request.buntickgap_today = today;
  }
}

BOOL CChartPropertySettingPage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  m_cbPeriod.SubClassEdit();
  CHART_REQUEST_INFO& r = m_Request;
  // Both kinds are brought into 0 to 8 before they are used to choose a radio.
  r.chartkind = Positive9(r.chartkind);
  r.bongjugi_kind = Positive9(r.bongjugi_kind);
  const CODE_INFO& code = CodeOf(this);

  m_edCount.SetWindowText(IntText(r.bongcount));
  m_edCount.SetDefaultText(IntText(r.bongcount));
  m_edCount.Verbose(1);
  m_edShift.SetWindowText(IntText(r.openingShift));
  m_edShift.SetDefaultText(IntText(r.openingShift));
  m_edShift.SetRange(0, 60);
  m_edShift.Verbose(1);

  m_cbCountUnit.ResetContent();
  for (int i = 0; i < 5; ++i) m_cbCountUnit.AddString(legacykit::ExtractSubString(8012, i));
  // The record's unit may lie beyond the five strings; the first unit is shown in that case.
  m_cbCountUnit.SetCurSel(r.countUnit < 5 ? r.countUnit : 0);

  const long host = stratlab::process::Host().number;
  // A first range only: OnChartMode below sets it again through CountMaximum, which also looks at
  // the test setting.
  SetCountRange(OrdinaryMode(r.charttype) ? (host > 0 ? static_cast<int>(host) : kCountWithoutHost) : kLargestCount);
  m_spCount.SetBuddy(&m_edCount);
  UDACCEL accel{200, 10};
  m_spCount.SetAccel(1, &accel);

  const bool noSubMinute = CodeInt(code, kCodeNoSubMinute) == 1;
  // Kind 5 is the seconds radio, which this item refuses. The request falls back to kind 4, the
  // day, whose period number is 0.
  if (noSubMinute && r.bongjugi_kind == 5) {
    r.bongjugi_kind = 4;
    r.bongjugi = 0;
  }

  m_nPeriodRadio = RadioOfKind(r.bongjugi_kind);
  CheckRadioButton(kRadioIDs[0], kRadioIDs[8], kRadioIDs[m_nPeriodRadio]);
  // The list must be filled before the text is set, because filling empties the combo, its edit
  // text included.
  FillPeriodCombo(m_nPeriodRadio);
  if (CString* last = PeriodText(m_nPeriodRadio)) {
    *last = IntText(r.bongjugi_kind == 1 ? r.bongjugi / 60 : r.bongjugi);
    m_cbPeriod.SetWindowText(*last);
  }

  const CTime first(1971, 1, 1, 0, 0, 0), lastDay(2037, 12, 31, 0, 0, 0);
  for (CDateTimeCtrl* picker : {&m_dtStart, &m_dtEnd}) {
    picker->SetFormat("yyyy/MM/dd");
    picker->SetRange(&first, &lastDay);
  }
  const int today = CChartPropertySheet::Today();
  // A stored date of 0 means none was saved, and today is used.
  m_StartTime = PickerDate(r.StartDate != 0 ? r.StartDate : today);
  m_EndTime = PickerDate(r.EndDate != 0 ? r.EndDate : today);
  m_dtStart.SetTime(&m_StartTime);
  m_dtEnd.SetTime(&m_EndTime);
  CheckRadioButton(kStartDateRadio, kByCountRadio, r.startdaykind == 0 ? kStartDateRadio : kByCountRadio);
  CheckRadioButton(kLatestRadio, kEndDateRadio, r.enddaykind == 1 ? kEndDateRadio : kLatestRadio);

  CheckRadioButton(kRealTimeRadio, kSimulationRadio, r.charttype == 1 ? kSimulationRadio : kRealTimeRadio);
  // Called with a computed ID, which need not belong to a radio: type 4 gives 10573, and the
  // handler subtracts its way back to mode 4. It must run after the base call, since it starts by
  // reading the check boxes.
  OnChartMode(kRealTimeRadio + static_cast<UINT>(r.charttype));

  CChartPropertySheet* sheet = SheetOf(this);
  // The disabling from here on has to follow OnChartMode, which would switch several of these
  // controls on again.
  if (sheet && sheet->IsNewItem())
    for (UINT id : {kRealTimeRadio, kSimulationRadio, kDefaultBox, kAlwaysViewBox}) Enable(this, id, false);
  // Disables each direct child window except the default button and the always-view box; these
  // keep whatever state they already have.
  if (m_bLocked)
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
      const int id = child->GetDlgCtrlID();
      if (id != static_cast<int>(kDefaultBox) && id != static_cast<int>(kAlwaysViewBox)) child->EnableWindow(FALSE);
    }
  if (CodeInt(code, kCodeNoRevisedPrices) == 1) Enable(this, kRevisedBox, false);
  ApplyPeriodLimit();
  // Usage type 2 keeps the template's layout with its seconds radio.
  if (UsageType() != 2) ApplyUsageLayout();

  CIFSystemChart* chart = sheet ? sheet->GetChartInterface() : nullptr;
  // Without a chart, or when it answers 0, the three extended radios are hidden and the controls
  // of the period row move up by 20 pixels.
  if (chart == nullptr || chart->TivSetEXTAction(kExtendedKindsAction, nullptr) == 0) {
    for (int radio : {kExtended6, kExtended8, kExtended7}) Show(this, kRadioIDs[radio], false);
    for (UINT id : {kHostListCombo, kPeriodCaption, kPeriodCombo, kPeriodUnit, kShiftLabel, kShiftEdit, kShiftUnit})
      Offset(this, id, 0, -20);
    // The period group closes up over the hidden row.
    if (CWnd* group = GetDlgItem(kPeriodGroup)) {
      const CRect box = ItemRect(this, kPeriodGroup);
      group->SetWindowPos(nullptr, 0, 0, box.Width(), box.Height() - 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  FillHostList();

  if (m_uLimitFlags & kFlagNoPeriodCombo) Enable(this, kPeriodCombo, false);
  // Hiding lasts where disabling would not: EnableCountControls can enable the unit combo again
  // later, but it does not show it.
  if (m_uLimitFlags & kFlagNoCountUnit) Show(this, kCountUnitCombo, false);
  if (m_uLimitFlags & kFlagNoOpeningShift)
    for (UINT id : {kShiftEdit, kShiftLabel, kShiftUnit}) Show(this, id, false);
  if (CodeInt(code, kCodeAlwaysShowLocked) == 1) Enable(this, kAlwaysViewBox, false);
  return TRUE;
}

// Asks the chart for a list of entries and offers them in a combo. Without a chart, or with flag
// '0', it returns early and m_bHostListShown stays false, which keeps the idle handler away from
// the combo.
void CChartPropertySettingPage::FillHostList() {
  CChartPropertySheet* sheet = SheetOf(this);
  CIFSystemChart* chart = sheet ? sheet->GetChartInterface() : nullptr;
  if (chart == nullptr || HostListFlag(CodeOf(this)) == '0') return;
  CPtrArray entries;  // HostListEntry*, ours once the host answers
  const long filled = chart->TivSetEXTAction(kHostListAction, &entries);
  // If no entry matches the stored marketKind, the first item is chosen.
  int chosen = 0;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    auto* entry = static_cast<HostListEntry*>(entries[i]);
    // An answer of 0 means the entries are not to be shown, but they are still deleted below.
    if (entry && filled) {
      const int item = m_cbHostList.AddString(entry->strText);
      // Going through uint32_t avoids sign extension on 64-bit builds; CheckAndCollect casts back
      // to int32_t, so -1 survives the round trip.
      m_cbHostList.SetItemData(item, static_cast<DWORD_PTR>(static_cast<uint32_t>(entry->nValue)));
      if (entry->nValue == m_Request.marketKind) chosen = item;
    }
    delete entry;
  }
  if (m_cbHostList.GetCount() == 0) return;
  m_cbHostList.SetCurSel(chosen);
  m_nHostListIndex = chosen;
  m_cbHostList.ShowWindow(SW_SHOW);
  m_bHostListShown = true;
}

// Only disables, never enables. A caller that has widened the choice, as OnChartMode does, must
// call it afterwards.
void CChartPropertySettingPage::ApplyPeriodLimit() {
  const int32_t limit = CodeInt(CodeOf(this), kCodePeriodLimit);
  auto keepOnly = [this](std::initializer_list<int> kept) {
    for (int radio = 0; radio < 9; ++radio)
      if (std::find(kept.begin(), kept.end(), radio) == kept.end()) Enable(this, kRadioIDs[radio], false);
  };
  auto disable = [this](std::initializer_list<int> radios) {
    for (int radio : radios) Enable(this, kRadioIDs[radio], false);
  };
  if (limit & kForcedKindBits) {
    // 1000 has no bit in common with 0 to 4, so masking leaves the forced kind: 1002 gives 2, the
    // month. Plain limits 0 to 4 do not pass the test above and reach the second switch.
    switch (limit & ~kForcedKindBits) {
      case 0: keepOnly({kTick}); break;
      case 1: keepOnly({kMinute, kSecond}); break;
      case 2: keepOnly({kMonth}); Enable(this, kGapBox, false); break;
      case 3: keepOnly({kWeek}); Enable(this, kGapBox, false); break;
      case 4: keepOnly({kDay}); Enable(this, kGapBox, false); break;
      default: break;
    }
    return;
  }
  // Here the number is a lower bound rather than one kind: 3 keeps week and month, and 4 keeps
  // day, week and month.
  switch (limit) {
    case 0: disable({kExtended6, kExtended8, kExtended7}); break;
    case 1: disable({kTick, kExtended6, kExtended8, kExtended7}); break;
    case 2: keepOnly({kMonth}); break;
    case 3: keepOnly({kWeek, kMonth}); break;
    case 4: disable({kMinute, kSecond, kTick, kExtended6, kExtended8, kExtended7}); break;
    default: break;
  }
  if (limit >= 2 && limit <= 4) Enable(this, kGapBox, false);
}

// Without the second radio the period row closes up: the second radio goes, the tick radio
// takes its place, and the period and option columns move left.
void CChartPropertySettingPage::ApplyUsageLayout() {
  Offset(this, kPeriodGroup, 0, 0, -20);
  Offset(this, kRadioIDs[kWeek], -10, 0);
  Offset(this, kRadioIDs[kSecond], -10, 0);
  Offset(this, kRadioIDs[kMonth], -20, 0);
  for (UINT id : {kPeriodCaption, kPeriodCombo, kPeriodUnit}) Offset(this, id, -30, 0);
  // The left edge goes 20 pixels left and the width grows by 20, so the right edge stays where it
  // was; the period group gave up that space above.
  Offset(this, kOptionGroup, -20, 0, 20);
  for (UINT id : {kRevisedBox, kGapBox, kTodayOnlyBox}) Offset(this, id, -20, 0);
  Show(this, kRadioIDs[kSecond], false);
  const CRect second = ItemRect(this, kRadioIDs[kSecond]);
  const CRect tick = ItemRect(this, kRadioIDs[kTick]);
  // Measured after the second radio's own shift of 10, so the tick radio lands on its final place.
  // With left edges of 150 and 190 the shift is -40. A hidden radio still has a rectangle to
  // measure.
  Offset(this, kRadioIDs[kTick], second.left - tick.left, 0);
  Enable(this, kRevisedBox, false);
}

// Prefers the host's list for the radio's kind and falls back to the built-in one. It empties the
// combo first, so a caller has to set the period text afterwards.
void CChartPropertySettingPage::FillPeriodCombo(int nRadio) {
  m_cbPeriod.ResetContent();
  const bool intraday = nRadio >= kMinute;
  const HostPeriodEntry* entry = nullptr;
  if (intraday) {
    const CPtrArray& table = stratlab::process::Host().secondList;
    // The first entry of the right kind wins and ends the search; null entries are skipped.
    for (INT_PTR i = 0; i < table.GetSize() && entry == nullptr; ++i) {
      const auto* e = static_cast<const HostPeriodEntry*>(table[i]);
      if (e && e->nKind == KindOfRadio(nRadio)) entry = e;
    }
  }
  if (entry) {
    // A maximum below 1 is raised to 1, so the range cannot turn upside down.
    m_cbPeriod.SetMinMaxValue(1, static_cast<UINT>(std::max(entry->nMaximum, 1)));
    for (INT_PTR i = 0; i < entry->texts.GetSize(); ++i) m_cbPeriod.AddString(entry->texts[i]);
  } else {
    const BuiltInList list = BuiltIn(nRadio);
    m_cbPeriod.SetMinMaxValue(1, static_cast<UINT>(list.maximum));
    for (const char* text : list.texts) m_cbPeriod.AddString(text);
  }
  for (UINT id : {kPeriodCombo, kPeriodCaption, kPeriodUnit}) Show(this, id, intraday);
  // Minute, second and tick take part 3, 4 or 5 of the string by their radio index; the extended
  // radios show no unit.
  SetDlgItemText(kPeriodUnit, nRadio >= kMinute && nRadio <= kTick
                                  ? legacykit::ExtractSubString(60070, nRadio, '\n')
                                  : CString());
}

// Writes the chosen kind and the number in the combo to the request. Day, week and month change
// the kind alone and leave bongjugi as it was.
void CChartPropertySettingPage::KindFromControls() {
  if (m_cbPeriod.GetSafeHwnd() == nullptr) return;
  CString text;
  m_cbPeriod.GetWindowText(text);
  // atoi stops at a comma, so "1,000" would otherwise be read as 1.
  text.Remove(',');
  const int number = std::atoi(text);
  m_Request.bongjugi_kind = KindOfRadio(m_nPeriodRadio);
  if (m_nPeriodRadio == kMinute)
    m_Request.bongjugi = number * 60;
  else if (m_nPeriodRadio >= kSecond)
    m_Request.bongjugi = number;
}

// Ordinary modes are limited to the host's number, or to 5000 if that is 0 or less; the test
// setting lifts the limit. Other modes get the large fixed limit.
int CChartPropertySettingPage::CountMaximum() const {
  if (!OrdinaryMode(m_Request.charttype)) return kLargestCount;
  legacykit::CProfile test(".\\CountTest.ini", "Test");
  if (test.GetProfileIntA("Test", 0) == 1) return kLargestCount;
  const long host = stratlab::process::Host().number;
  return host > 0 ? static_cast<int>(host) : kCountWithoutHost;
}

// Edit and spin button must agree, or the arrows could step to a count the edit refuses.
void CChartPropertySettingPage::SetCountRange(int nMaximum) {
  m_edCount.SetRange(1, nMaximum);
  m_spCount.SetRange32(1, nMaximum);
}

void CChartPropertySettingPage::EnableCountControls() {
  const bool byCount = m_Request.startdaykind == 1;
  for (UINT id : {kCountEdit, kCountSpin, kCountUnitCombo}) Enable(this, id, byCount);
  Enable(this, kStartPicker, m_Request.startdaykind == 0);
  Enable(this, kEndPicker, m_Request.enddaykind == 1);
}

void CChartPropertySettingPage::OnChartMode(UINT nID) {
  // Saves the check boxes first, because the load at the end of this method would otherwise undo
  // clicks that are not yet in the request.
  UpdateData(TRUE);
  const int mode = static_cast<int>(nID - kRealTimeRadio);
  m_Request.charttype = mode;
  const bool ordinary = OrdinaryMode(mode);
  // Ordinary modes have no dates: the start becomes a bar count and the end the latest bar, in the
  // request and on the radios alike.
  if (ordinary) {
    m_Request.startdaykind = 1;
    m_Request.enddaykind = 0;
    CheckRadioButton(kStartDateRadio, kByCountRadio, kByCountRadio);
    CheckRadioButton(kLatestRadio, kEndDateRadio, kLatestRadio);
  }
  const bool noTicks = mode == 1 && (m_uLimitFlags & kFlagNoTickSimulation);
  if (mode == 1) {
    // If the current period is about to be disabled, the page moves to minutes. The old text is
    // saved before the radio changes, as PeriodText depends on it, and a recorded period of 60
    // seconds becomes "1" minute.
    if (noTicks && m_nPeriodRadio >= kSecond) {
      const bool sixtySeconds = m_nPeriodRadio == kSecond && m_Request.bongjugi == 60;
      if (CString* last = PeriodText(m_nPeriodRadio)) m_cbPeriod.GetWindowText(*last);
      m_nPeriodRadio = kMinute;
      CheckRadioButton(kRadioIDs[0], kRadioIDs[8], kRadioIDs[kMinute]);
      FillPeriodCombo(kMinute);
      if (sixtySeconds) m_strMinute = "1";
      m_cbPeriod.SetWindowText(m_strMinute);
      KindFromControls();
    }
    // The today-only option belongs to ordinary modes; the final load clears its box too.
    m_Request.buntickgap_today = 0;
  }
  if (noTicks) {
    for (int radio : {kSecond, kTick, kExtended6, kExtended8, kExtended7}) Enable(this, kRadioIDs[radio], false);
  } else {
    for (int radio : {kTick, kExtended6, kExtended8, kExtended7}) Enable(this, kRadioIDs[radio], true);
    Enable(this, kRadioIDs[kSecond], CodeInt(CodeOf(this), kCodeNoSubMinute) != 1);
  }
  Enable(this, kTodayOnlyBox, ordinary);
  for (UINT id : {kStartDateRadio, kEndDateRadio, kStartPicker, kEndPicker}) Enable(this, id, !ordinary);
  // Must follow the line above, which switches both pickers by mode alone; this call then narrows
  // them to the chosen start and end kind.
  EnableCountControls();
  // Enabling the radios again must not offer periods the item refuses.
  ApplyPeriodLimit();

  const int maximum = CountMaximum();
  CString text;
  m_edCount.GetWindowText(text);
  // Lowers the count but never raises it: 8000 bars become 5000 when the new mode's limit is 5000.
  // The text is corrected before the range shrinks.
  if (std::atol(text) > maximum) m_edCount.SetWindowText(IntText(maximum));
  SetCountRange(maximum);
  UpdateData(FALSE);
}

void CChartPropertySettingPage::OnStartKind(UINT nID) {
  // The difference of the IDs is the stored value: 0 for the start date, 1 for the bar count.
  m_Request.startdaykind = static_cast<int>(nID - kStartDateRadio);
  CheckRadioButton(kStartDateRadio, kByCountRadio, nID);
  EnableCountControls();
}

void CChartPropertySettingPage::OnEndKind(UINT nID) {
  // Gives 0 for the latest bar and 1 for the end date; only the latter needs the picker.
  m_Request.enddaykind = static_cast<int>(nID - kLatestRadio);
  CheckRadioButton(kLatestRadio, kEndDateRadio, nID);
  Enable(this, kEndPicker, m_Request.enddaykind == 1);
}

void CChartPropertySettingPage::OnPeriodRadio(UINT nID) {
  const UINT* found = std::find(std::begin(kRadioIDs), std::end(kRadioIDs), nID);
  // The command range also covers 7007 to 7010, which are not period radios.
  if (found == std::end(kRadioIDs)) return;
  // Keeps the text under the old radio, so it has to come before m_nPeriodRadio changes.
  if (CString* last = PeriodText(m_nPeriodRadio)) m_cbPeriod.GetWindowText(*last);
  m_nPeriodRadio = static_cast<int>(found - std::begin(kRadioIDs));
  CheckRadioButton(kRadioIDs[0], kRadioIDs[8], nID);
  FillPeriodCombo(m_nPeriodRadio);
  if (CString* text = PeriodText(m_nPeriodRadio)) m_cbPeriod.SetWindowText(*text);
  // Reads the combo back, so it comes after the new text is set.
  KindFromControls();
}

void CChartPropertySettingPage::OnCountUnit() {
  UpdateData(TRUE);
  const int unit = m_cbCountUnit.GetCurSel();
  if (unit < 0) return;
  const int old = m_Request.countUnit;
  long loaded = 0;
  // Unit 0 has its own stored count, and units 1 to 4 share another. Going from 0 to 2 loads
  // "bongcount2", or 5 if none is stored; going from 1 to 3 keeps the typed count.
  if ((old == 0) != (unit == 0)) {
    legacykit::CProfile file(".\\TivCanvas.ini", m_Request.charttype == 1 ? "SIMCHART_PROPERTY" : "CHART_PROPERTY");
    loaded = unit != 0 ? file.GetProfileLong("bongcount2", 5) : file.GetProfileLong("bongcount", 300);
  }
  // A result of 0 or less leaves the count as it is.
  if (loaded > 0) m_edCount.SetWindowText(IntText(loaded));
  m_Request.countUnit = static_cast<uint8_t>(unit);
}

LRESULT CChartPropertySettingPage::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  if (m_bLocked || !m_bHostListShown) return 0;
  // Only usage type 9 or flag '9' ties the host list to the period; otherwise its state is left
  // alone here.
  if (UsageType() == 9 || HostListFlag(CodeOf(this)) == '9') {
    CString text;
    m_cbPeriod.GetWindowText(text);
    const bool oneTick = m_nPeriodRadio == kTick && text == "1";
    const bool enabled = m_cbHostList.IsWindowEnabled() != FALSE;
    // The list should be enabled exactly when the period is not one tick, so equal values mean the
    // state is out of date. Changing it only then spares the window a call on each idle pass.
    if (enabled == oneTick) m_cbHostList.EnableWindow(!oneTick);
  }
  return 0;
}

// Collects the controls into the request, and returns FALSE to refuse. The request may be partly
// updated by then, so a caller must not use it after FALSE. A page that was never opened succeeds
// and leaves the request alone.
BOOL CChartPropertySettingPage::CheckAndCollect() {
  if (GetSafeHwnd() == nullptr) return TRUE;
  CString count;
  m_edCount.GetWindowText(count);
  // IsValid reports 0 for a good text.
  const bool countValid = m_edCount.IsValid(count) == 0;
  if (!countValid && m_Request.bongjugi != 0) return FALSE;

  if (m_Request.startdaykind == 0) {
    m_dtStart.GetTime(m_StartTime);
    m_Request.StartDate = DateOf(m_StartTime);
  } else {
    m_Request.bongcount = countValid ? std::atoi(count) : 0;
  }
  // An end at the latest bar is stored as today's date and skips the comparison with the start.
  if (m_Request.enddaykind == 0) {
    m_Request.EndDate = CChartPropertySheet::Today();
  } else {
    m_dtEnd.GetTime(m_EndTime);
    m_Request.EndDate = DateOf(m_EndTime);
    // A start of 20240310 with an end of 20240305 is refused, while equal dates pass. The page is
    // brought to the front before the message, so the user sees the dates in question.
    if (m_Request.startdaykind == 0 && m_Request.EndDate < m_Request.StartDate) {
      CPropertySheet* sheet = GetParentSheet();
      if (sheet) sheet->SetActivePage(this);
      legacykit::ScreenMsgBox(5, 0, sheet, MB_ICONSTOP, legacykit::LoadResString(60802));
      return FALSE;
    }
  }

  CString shift;
  m_edShift.GetWindowText(shift);
  // A bad shift does not stop the collection; it counts as 0.
  m_Request.openingShift = m_edShift.IsValid(shift) == 0 ? std::atoi(shift) : 0;
  KindFromControls();
  if (HostListFlag(CodeOf(this)) != '0') {
    const int chosen = m_cbHostList.GetCurSel();
    m_nHostListIndex = chosen;
    // Without a selection, as with an empty list, the request gets -1.
    m_Request.marketKind = chosen >= 0 ? static_cast<int32_t>(m_cbHostList.GetItemData(chosen)) : -1;
  }
  return TRUE;
}

// Gives an empty text when the page has no window yet or nothing is selected.
CString CChartPropertySettingPage::GetHostListText() {
  CString text;
  if (m_cbHostList.GetSafeHwnd() == nullptr) return text;
  const int chosen = m_cbHostList.GetCurSel();
  if (chosen >= 0) m_cbHostList.GetLBText(chosen, text);
  return text;
}
