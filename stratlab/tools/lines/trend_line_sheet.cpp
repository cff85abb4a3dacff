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

constexpr int kPenStyleId = 8035;
constexpr int kColorId = 10623;
constexpr int kWeightId = 8037;
constexpr int kExtendLeftId = 9600;
constexpr int kExtendRightId = 9601;
constexpr int kShowLabelId = 378;
constexpr int kLabelRightId = 379;
constexpr int kShowAngleId = 382;
constexpr int kShowRatioId = 384;

constexpr int kStartTimeId = 11129;
constexpr int kStartValueId = 10022;
constexpr int kEndTimeId = 11130;
constexpr int kEndValueId = 10023;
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
  ON_BN_CLICKED(kShowLabelId, &CTrendLineStylePage::OnShowLabel)
END_MESSAGE_MAP()

CTrendLineStylePage::CTrendLineStylePage() : CToolPenPage(kStyleTemplate) {
  LoadTrendLineStyleDefaults(&m_Style);
  BindPen(kPenStyleId, kWeightId, kColorId, &m_Style.penStyle, &m_Style.weight, &m_Style.color);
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
  ExchangeCheck(pDX, kShowLabelId, m_Style.showLabel);
  ExchangeCheck(pDX, kLabelRightId, m_Style.labelAtRight);
  ExchangeCheck(pDX, kShowAngleId, m_Style.showAngle);
  ExchangeCheck(pDX, kShowRatioId, m_Style.showRatio);
}

BOOL CTrendLineStylePage::OnInitDialog() {
  CToolPenPage::OnInitDialog();
  OnShowLabel();
  return TRUE;
}

void CTrendLineStylePage::OnShowLabel() {
  EnableByCheck(this, kShowLabelId, {kLabelRightId, kShowAngleId, kShowRatioId});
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
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    m_Style.startValue = legacykit::ConvertStringToDouble(m_strStartValue, m_nBase);
    m_Style.endValue = legacykit::ConvertStringToDouble(m_strEndValue, m_nBase);
  }
  auto* record = static_cast<TrendLineStyle*>(pRecord);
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
  DDX_Control(pDX, kStartValueId, m_edStart);
  DDX_Control(pDX, kEndValueId, m_edEnd);
  DDX_Control(pDX, kApplyValueId, m_cbApply);
  DDX_Text(pDX, kStartTimeId, m_strStartTime);
  DDX_Text(pDX, kEndTimeId, m_strEndTime);
  DDX_Text(pDX, kStartValueId, m_strStartValue);
  DDX_Text(pDX, kEndValueId, m_strEndValue);
  int kind = m_Style.applyKind;
  DDX_Radio(pDX, kFreeId, kind);
  m_Style.applyKind = kind;
  if ((m_cbApply.GetStyle() & WS_VISIBLE) != 0 || !pDX->m_bSaveAndValidate) {
    int value = m_Style.applyValue;
    DDX_CBIndex(pDX, kApplyValueId, value);
    if (value >= 0) m_Style.applyValue = value;
  }
}

BOOL CTrendLinePropPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  CObList* list = m_pSheet ? m_pSheet->GetChartList() : nullptr;
  if (list && list->GetCount() > 1) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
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
  CToolObject* tool = GetSheetTool();
  const CODE_INFO* code = tool ? tool->GetChartCodeInfo() : nullptr;
  if (code) {
    m_nBase = code->notationBase != 0 ? code->notationBase : 1;
    for (widgetlegacy::CNumEdit* edit : {&m_edStart, &m_edEnd}) {
      edit->SetInitNumEdit(9, code->priceDecimals);
      edit->SetBases(code->notationBase, code->notationSubBase);
    }
    m_strStartValue = legacykit::ConvertDoubleToString(m_Style.startValue, code->notationBase, code->notationSubBase,
                                                       code->priceDecimals, 1);
    m_strEndValue = legacykit::ConvertDoubleToString(m_Style.endValue, code->notationBase, code->notationSubBase,
                                                     code->priceDecimals, 1);
  } else {
    const int decimals = tool ? tool->GetChartDecimals() : 5;
    m_nBase = 1;
    for (widgetlegacy::CNumEdit* edit : {&m_edStart, &m_edEnd}) edit->SetInitNumEdit(9, decimals);
    m_strStartValue = legacykit::ConvertDoubleToString(m_Style.startValue, 1, 0, decimals, 1);
    m_strEndValue = legacykit::ConvertDoubleToString(m_Style.endValue, 1, 0, decimals, 1);
  }
  UpdateData(FALSE);
  EnableApplyValue();
  return TRUE;
}

void CTrendLinePropPage::EnableApplyValue() {
  int kind = 0;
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
