/*
 * Edits one TrendLineStyle record through a two-page property sheet, one page for the display
 * switches and one for the anchors and apply settings. Each page works on a copy of its own,
 * filled by SetValues, and its GetValues writes back just the fields that page is in charge of, so
 * neither undoes the other's edits. The second page reads the sheet's list of value names while
 * its dialog starts, so SetChartList has to be called before that.
 */
#include "stratlab/tools/lines/trend_line_sheet.h"

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kSheetTemplate = 15057;
constexpr UINT kStyleTemplate = 15056;
constexpr UINT kPropTemplate = 15311;

constexpr int kExtendLeftId = 9600;
constexpr int kExtendRightId = 9601;
constexpr int kShowAngleId = 382;

// The radio ids 11049 to 11052 must stay without a gap: loops below walk them, and an id less
// kFreeId is the apply kind, so 11051 means kind 2. The message map repeats the numbers.
constexpr int kFreeId = 11049;
constexpr int kHighLowId = 11052;
constexpr int kApplyValueId = 10077;

// Fields 1-9 of the record.
void CopyDisplay(const TrendLineStyle& from, TrendLineStyle* pTo) {
  pTo->penStyle = from.penStyle;
  pTo->color = from.color;
  pTo->weight = from.weight;
  pTo->extendLeft = from.extendLeft;
  pTo->extendRight = from.extendRight;
  pTo->showLabel = from.showLabel;
  pTo->labelAtRight = from.labelAtRight;
  pTo->showAngle = from.showAngle;
  pTo->showRatio = from.showRatio;
}

}  // namespace

// ---- Style page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTrendLineStylePage, CToolPage)
  ON_BN_CLICKED(kToolShowValueId, &CTrendLineStylePage::OnShowLabel)
END_MESSAGE_MAP()

CTrendLineStylePage::CTrendLineStylePage() : CToolPenPage(kStyleTemplate) {
  LoadTrendLineStyleDefaults(&m_Style);
  // The base page is given the addresses of these three fields, so later loads have to assign into
  // m_Style in place, as CopyDisplay does.
  BindPen(&m_Style.penStyle, &m_Style.weight, &m_Style.color);
}

void CTrendLineStylePage::SetValues(const void* pRecord) {
  CopyDisplay(*static_cast<const TrendLineStyle*>(pRecord), &m_Style);
}

int CTrendLineStylePage::GetValues(void* pRecord) {
  CopyDisplay(m_Style, static_cast<TrendLineStyle*>(pRecord));
  return 1;
}

void CTrendLineStylePage::SaveDefaults(const void* pRecord) {
  SaveTrendLineStyleDefaults(*static_cast<const TrendLineStyle*>(pRecord));
}

void CTrendLineStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPenPage::DoDataExchange(pDX);
  ExchangeCheck(pDX, kExtendLeftId, m_Style.extendLeft);
  ExchangeCheck(pDX, kExtendRightId, m_Style.extendRight);
  ExchangeCheck(pDX, kToolShowValueId, m_Style.showLabel);
  ExchangeCheck(pDX, kToolLabelRightId, m_Style.labelAtRight);
  ExchangeCheck(pDX, kShowAngleId, m_Style.showAngle);
  ExchangeCheck(pDX, kToolShowRatioId, m_Style.showRatio);
}

BOOL CTrendLineStylePage::OnInitDialog() {
  CToolPenPage::OnInitDialog();
  // Runs the click handler once by hand, or the boxes that depend on the label check would keep
  // the template's state until the first click.
  OnShowLabel();
  return TRUE;
}

void CTrendLineStylePage::OnShowLabel() {
  EnableByCheck(this, kToolShowValueId, {kToolLabelRightId, kShowAngleId, kToolShowRatioId});
}

// ---- Value page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTrendLinePropPage, CToolPage)
  ON_BN_CLICKED(11049, &CTrendLinePropPage::OnApplyKind)
  ON_BN_CLICKED(11050, &CTrendLinePropPage::OnApplyKind)
  ON_BN_CLICKED(11051, &CTrendLinePropPage::OnApplyKind)
  ON_BN_CLICKED(11052, &CTrendLinePropPage::OnApplyKind)
END_MESSAGE_MAP()

CTrendLinePropPage::CTrendLinePropPage() : CToolPage(kPropTemplate) {}

void CTrendLinePropPage::SetValues(const void* pRecord) { m_Style = *static_cast<const TrendLineStyle*>(pRecord); }

int CTrendLinePropPage::GetValues(void* pRecord) {
  // A page that was never opened has no window, and the values from SetValues go back unchanged.
  // With a window, both values are read from their text even when nobody typed, using the base
  // OnInitDialog stored.
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    m_Style.startValue = legacykit::ConvertStringToDouble(m_strStartValue, m_nBase);
    m_Style.endValue = legacykit::ConvertStringToDouble(m_strEndValue, m_nBase);
  }
  auto* record = static_cast<TrendLineStyle*>(pRecord);
  // The times and dailyPeriod return just as SetValues brought them: the time strings are for show
  // and are not parsed back.
  record->startTime = m_Style.startTime;
  record->endTime = m_Style.endTime;
  record->startValue = m_Style.startValue;
  record->endValue = m_Style.endValue;
  record->dailyPeriod = m_Style.dailyPeriod;
  record->applyKind = m_Style.applyKind;
  record->applyValue = m_Style.applyValue;
  return 1;
}

void CTrendLinePropPage::SaveDefaults(const void* pRecord) {
  SaveTrendLineApplyDefaults(*static_cast<const TrendLineStyle*>(pRecord));
}

void CTrendLinePropPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kToolFirstEditId, m_edStart);
  DDX_Control(pDX, kToolFirstEditId + 1, m_edEnd);
  DDX_Control(pDX, kApplyValueId, m_cbApply);
  DDX_Text(pDX, kToolStartTimeId, m_strStartTime);
  DDX_Text(pDX, kToolEndTimeId, m_strEndTime);
  DDX_Text(pDX, kToolFirstEditId, m_strStartValue);
  DDX_Text(pDX, kToolFirstEditId + 1, m_strEndValue);
  // DDX_Radio counts buttons in their tab order, while EnableApplyValue counts ids, so the
  // template has to keep both orders the same.
  int kind = m_Style.applyKind;
  DDX_Radio(pDX, kFreeId, kind);
  m_Style.applyKind = kind;
  // On saving, a hidden combo is skipped and a selection of -1 is dropped, so an applyValue of 2
  // survives a chart with too few names to choose from.
  if ((m_cbApply.GetStyle() & WS_VISIBLE) != 0 || !pDX->m_bSaveAndValidate) {
    int value = m_Style.applyValue;
    DDX_CBIndex(pDX, kApplyValueId, value);
    if (value >= 0) m_Style.applyValue = value;
  }
}

BOOL CTrendLinePropPage::OnInitDialog() {
  // Has to run first: its data exchange attaches m_cbApply, which is filled below.
  CToolPage::OnInitDialog();
  CObList* list = m_pSheet ? m_pSheet->GetChartList() : nullptr;
  if (list && list->GetCount() > 1) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      // An entry of another class still gets a row, an empty one, because applyValue is a row
      // number and must match the place in the list.
      auto* entry = dynamic_cast<CChartValueName*>(list->GetNext(pos));
      m_cbApply.AddString(entry ? entry->m_strName : CString());
    }
  } else {
    for (int id = kFreeId + 1; id <= kHighLowId; ++id)
      if (CWnd* item = GetDlgItem(id)) item->EnableWindow(FALSE);
    m_cbApply.ShowWindow(SW_HIDE);
  }
  m_strStartTime = AnchorTimeText(m_Style.startTime, m_Style.dailyPeriod != 0);
  m_strEndTime = AnchorTimeText(m_Style.endTime, m_Style.dailyPeriod != 0);
  const TOOL_PRICE_NOTATION notation = PriceNotationOf(GetSheetTool());
  m_nBase = notation.ReadBase();
  for (widgetlegacy::CNumEdit* edit : {&m_edStart, &m_edEnd}) notation.SetUpEdit(edit);
  m_strStartValue = notation.Text(m_Style.startValue);
  m_strEndValue = notation.Text(m_Style.endValue);
  // A second load is needed because the combo had no rows and the strings no text during the first
  // one.
  UpdateData(FALSE);
  EnableApplyValue();
  return TRUE;
}

void CTrendLinePropPage::EnableApplyValue() {
  int kind = 0;
  // Asks the buttons themselves, since a click does not update m_Style. With none checked the kind
  // stays 0.
  for (int id = kFreeId; id <= kHighLowId; ++id) {
    auto* radio = static_cast<CButton*>(GetDlgItem(id));
    if (radio && radio->GetCheck() == BST_CHECKED) kind = id - kFreeId;
  }
  m_cbApply.EnableWindow(kind == TRENDLINE_APPLY_FIXED || kind == TRENDLINE_APPLY_MAGNET);
}

void CTrendLinePropPage::OnApplyKind() { EnableApplyValue(); }

// ---- The sheet -------------------------------------------------------------------------------

CTrendLineSheet::CTrendLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<TrendLineStyle>(kSheetTemplate, strCaption, pTool, pParent) {
  m_PropPage.SetSheet(this);
  AddToolPage(&m_StylePage);
  AddToolPage(&m_PropPage);
  LoadTrendLineDefaults(&m_Record);
}

CTrendLineSheet::~CTrendLineSheet() { FreeChartList(); }

void CTrendLineSheet::SetChartList(CObList* pList) {
  // Handing in the list already held must do nothing, or the next line would delete the list it is
  // about to keep.
  if (pList == m_pChartList) return;
  FreeChartList();
  m_pChartList = pList;
}

void CTrendLineSheet::FreeChartList() {
  if (!m_pChartList) return;
  while (!m_pChartList->IsEmpty()) delete m_pChartList->RemoveHead();
  delete m_pChartList;
  m_pChartList = nullptr;
}
