/*
 * Lets the user edit one regression tool in a two-page dialog, with the tool kind picking the
 * templates, the default keys and whether a multiplier is offered. The sheet and both pages each
 * hold their own full record, but a page copies in and out only the fields it edits, so the two
 * can fill one record in turn. On OK the active page's controls are read first, then the pages are
 * collected into a copy, which replaces the sheet's record only if a field differs. The sheet also
 * owns the list of chart value names that fills the value page's combo box.
 */
#include "stratlab/tools/regression/regression_sheets.h"

#include <cstdlib>

#include "legacykit.h"
#include "stratlab/series/chartobject.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr int kMultiplierId = 10022;
constexpr int kApplyId = 8035;
constexpr int kApplyLabelId = 8019;
constexpr int kExtendLeftId = 8014;
constexpr int kExtendRightId = 8015;

struct Templates {
  UINT sheet, value, style;
};

// The dialog resources must exist under these ids for each kind; a kind without its own case gets
// the linear regression set.
Templates TemplatesOf(int nKind) {
  switch (nKind) {
    case TOOL_KIND_RAFF_REGRESS: return {15038, 15037, 15039};
    case TOOL_KIND_STANDARD_DEV: return {15043, 15042, 15044};
    case TOOL_KIND_STANDARD_ERROR: return {15046, 15045, 15047};
    default: return {15030, 15029, 15031};
  }
}

}  // namespace

// ---- Value page ------------------------------------------------------------------------------

CRegressionValuePage::CRegressionValuePage(int nKind, UINT nIDTemplate) : CToolPage(nIDTemplate), m_nKind(nKind) {
  LoadRegressionDefaults(nKind, &m_Record);
  // Matches the fallback of 2 used when no multiplier is stored; SetValues replaces the text with
  // the record's number.
  m_strMultiplier = "2";
}

bool CRegressionValuePage::HasMultiplier() const {
  return m_nKind == TOOL_KIND_STANDARD_DEV || m_nKind == TOOL_KIND_STANDARD_ERROR;
}

void CRegressionValuePage::SetValues(const void* pRecord) {
  // The untyped pointer must point to a full DEVIATION_PROPERTY, also for the kinds that have no
  // multiplier.
  const auto& record = *static_cast<const DEVIATION_PROPERTY*>(pRecord);
  m_Record.applyItem = record.applyItem;
  m_Record.startKey = record.startKey;
  m_Record.endKey = record.endKey;
  m_Record.extendLeft = record.extendLeft;
  m_Record.extendRight = record.extendRight;
  m_Record.dateOnly = record.dateOnly;
  m_Record.multiplier = record.multiplier;
  m_strMultiplier.Format("%d", record.multiplier);
}

int CRegressionValuePage::GetValues(void* pRecord) {
  auto& record = *static_cast<DEVIATION_PROPERTY*>(pRecord);
  // Not a number: 0, as the text reads.
  if (HasMultiplier()) m_Record.multiplier = std::atoi(m_strMultiplier.GetString());
  // Pen fields are left alone because the style page writes those into the same record.
  record.applyItem = m_Record.applyItem;
  record.startKey = m_Record.startKey;
  record.endKey = m_Record.endKey;
  record.extendLeft = m_Record.extendLeft;
  record.extendRight = m_Record.extendRight;
  record.dateOnly = m_Record.dateOnly;
  // For the other kinds the caller's multiplier passes through untouched.
  if (HasMultiplier()) record.multiplier = m_Record.multiplier;
  return 1;
}

void CRegressionValuePage::SaveDefaults(const void* pRecord) {
  SaveRegressionValueDefaults(m_nKind, *static_cast<const DEVIATION_PROPERTY*>(pRecord));
}

void CRegressionValuePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  CWnd* combo = GetDlgItem(kApplyId);
  // This tests the combo's own style bit, which stays set while a parent window is hidden, unlike
  // IsWindowVisible. A combo hidden by OnInitDialog is skipped, so the apply item survives.
  if (combo && (combo->GetStyle() & WS_VISIBLE) != 0) {
    int item = m_Record.applyItem;
    DDX_CBIndex(pDX, kApplyId, item);
    // With no selection the index is -1 and the former apply item is kept.
    if (item >= 0) m_Record.applyItem = item;
  }
  int left = m_Record.extendLeft, right = m_Record.extendRight;
  DDX_Check(pDX, kExtendLeftId, left);
  DDX_Check(pDX, kExtendRightId, right);
  m_Record.extendLeft = left;
  m_Record.extendRight = right;
  // The two times are exchanged as text only and are not parsed back, so GetValues returns the
  // anchors it was given.
  DDX_Text(pDX, kToolStartTimeId, m_strStart);
  DDX_Text(pDX, kToolEndTimeId, m_strEnd);
  if (HasMultiplier()) DDX_Text(pDX, kMultiplierId, m_strMultiplier);
}

BOOL CRegressionValuePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  CObList* list = m_pSheet ? m_pSheet->GetChartList() : nullptr;
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kApplyId));
  // A choice makes sense only between at least two values; otherwise the combo and its label are
  // hidden.
  if (list && list->GetCount() > 1 && combo) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      auto* entry = dynamic_cast<CChartValueName*>(list->GetNext(pos));
      // An entry of another type still adds an empty row, so that the rows after it keep their
      // place in the list.
      combo->AddString(entry ? entry->m_strName : CString());
    }
  } else {
    for (int id : {kApplyId, kApplyLabelId})
      if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
  }
  m_strStart = AnchorTimeText(m_Record.startKey, m_Record.dateOnly != 0);
  m_strEnd = AnchorTimeText(m_Record.endKey, m_Record.dateOnly != 0);
  // Runs last because the combo rows and the time texts did not exist when the base class set up
  // the dialog.
  UpdateData(FALSE);
  return TRUE;
}

// ---- Style page ------------------------------------------------------------------------------

CRegressionStylePage::CRegressionStylePage(int nKind, UINT nIDTemplate) : CToolPenPage(nIDTemplate), m_nKind(nKind) {
  LoadRegressionDefaults(nKind, &m_Record);
  // The pen controls work on these fields by address, so m_Record must be changed in place, as
  // SetValues does, and must live as long as the page.
  BindPen(&m_Record.lineStyle, &m_Record.lineWeight, &m_Record.lineColor);
}

void CRegressionStylePage::SetValues(const void* pRecord) {
  const auto& record = *static_cast<const DEVIATION_PROPERTY*>(pRecord);
  m_Record.lineStyle = record.lineStyle;
  m_Record.lineColor = record.lineColor;
  m_Record.lineWeight = record.lineWeight;
}

int CRegressionStylePage::GetValues(void* pRecord) {
  auto& record = *static_cast<DEVIATION_PROPERTY*>(pRecord);
  record.lineStyle = m_Record.lineStyle;
  record.lineColor = m_Record.lineColor;
  record.lineWeight = m_Record.lineWeight;
  return 1;
}

void CRegressionStylePage::SaveDefaults(const void* pRecord) {
  SaveRegressionStyleDefaults(m_nKind, *static_cast<const DEVIATION_PROPERTY*>(pRecord));
}


// ---- The sheets ------------------------------------------------------------------------------

CRegressionSheet::CRegressionSheet(int nKind, const CString& strCaption, CToolObject* pTool, CWnd* pParent, int* pLastTab)
    : CToolSheetOf<DEVIATION_PROPERTY>(TemplatesOf(nKind).sheet, strCaption, pTool, pParent),
      m_nKind(nKind),
      m_ValuePage(nKind, TemplatesOf(nKind).value),
      m_StylePage(nKind, TemplatesOf(nKind).style) {
  // The pointer is to a static of the concrete sheet class and so outlives this dialog.
  RememberTabIn(pLastTab);
  // The value page fetches the chart list through this pointer in OnInitDialog; without it the
  // apply combo would be hidden.
  m_ValuePage.SetSheet(this);
  AddToolPage(&m_ValuePage);
  AddToolPage(&m_StylePage);
  LoadRegressionDefaults(nKind, &m_Record);
}

// Passing null frees the list that is still held.
CRegressionSheet::~CRegressionSheet() { SetChartList(nullptr); }

void CRegressionSheet::SetChartList(CObList* pList) {
  // Setting the same list again must not fall through, as the code below would delete it and then
  // keep the dangling pointer.
  if (pList == m_pChartList) return;
  if (m_pChartList) {
    while (!m_pChartList->IsEmpty()) delete m_pChartList->RemoveHead();
    // Both the entries and the list itself are deleted, so the caller must hand over a heap list
    // that it no longer uses.
    delete m_pChartList;
  }
  m_pChartList = pList;
}

void CRegressionSheet::OnOK() {
  if (CPropertyPage* active = m_tabCtrl.GetActivePage()) {
    // Edits in the open page are still only in its controls. If they fail validation the dialog
    // stays open.
    if (!active->UpdateData(TRUE)) return;
  }
  // Pages write into a copy, so a refused collection leaves m_Record as it was.
  DEVIATION_PROPERTY edited = m_Record;
  if (!CollectPages(&edited)) return;
  const DEVIATION_PROPERTY& r = m_Record;
  const bool deviation = m_nKind == TOOL_KIND_STANDARD_DEV || m_nKind == TOOL_KIND_STANDARD_ERROR;
  const bool changed = edited.applyItem != r.applyItem || edited.startKey != r.startKey || edited.endKey != r.endKey ||
                       edited.extendLeft != r.extendLeft || edited.extendRight != r.extendRight ||
                       (deviation && edited.multiplier != r.multiplier) || edited.lineStyle != r.lineStyle ||
                       edited.lineColor != r.lineColor || edited.lineWeight != r.lineWeight;
  if (!changed) {
    // Unchanged values end like a cancel, which makes EditProperty return without touching the
    // tool.
    EndDialog(IDCANCEL);
    return;
  }
  m_Record = edited;
  EndDialog(IDOK);
}

// Each expansion defines its own m_nLastTab, so the four kinds remember their tabs separately.
#define STRATLAB_REGRESSION_SHEET_BODY(Name, Kind)                                                    \
  int Name::m_nLastTab = 0;                                                                          \
  Name::Name(const CString& strCaption, CToolObject* pTool, CWnd* pParent)                           \
      : CRegressionSheet(Kind, strCaption, pTool, pParent, &m_nLastTab) {}
STRATLAB_REGRESSION_SHEET_BODY(CLinearRegressSheet, TOOL_KIND_LINEAR_REGRESS)
STRATLAB_REGRESSION_SHEET_BODY(CRaffRegressSheet, TOOL_KIND_RAFF_REGRESS)
STRATLAB_REGRESSION_SHEET_BODY(CStandardDevSheet, TOOL_KIND_STANDARD_DEV)
STRATLAB_REGRESSION_SHEET_BODY(CStandardErrorSheet, TOOL_KIND_STANDARD_ERROR)
#undef STRATLAB_REGRESSION_SHEET_BODY

CRegressionSheet* NewRegressionSheet(int nKind, const CString& strCaption, CToolObject* pTool, CWnd* pParent) {
  // The caller owns the returned sheet; EditProperty holds it in a unique_ptr.
  switch (nKind) {
    case TOOL_KIND_RAFF_REGRESS: return new CRaffRegressSheet(strCaption, pTool, pParent);
    case TOOL_KIND_STANDARD_DEV: return new CStandardDevSheet(strCaption, pTool, pParent);
    case TOOL_KIND_STANDARD_ERROR: return new CStandardErrorSheet(strCaption, pTool, pParent);
    default: return new CLinearRegressSheet(strCaption, pTool, pParent);
  }
}
