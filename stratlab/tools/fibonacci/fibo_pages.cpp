/*
 * Implements three property pages that each edit a slice of a tool's record. The display page
 * works on the record's int32 fields directly, while the value and ratio pages copy their part in
 * and out at a byte offset given to the constructor. SetValues loads a page, OnInitDialog puts its
 * contents on screen, and GetValues writes them back. SetValues does not refresh the controls, so
 * it has to run before the dialog is initialised for its values to show.
 */
#include "stratlab/tools/fibonacci/fibo_pages.h"

#include <cstring>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {



constexpr int kDefaultBoxId = 8013;

// The row text of a percentage: two decimals, plain notation, grouped.
CString RowText(float fRatio) { return legacykit::ConvertDoubleToString(fRatio, 1, 0, 2, 1); }

}  // namespace

// ---- Display page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiboDisplayPage, CToolPage)
  ON_BN_CLICKED(kToolShowValueId, &CFiboDisplayPage::OnShowValue)
END_MESSAGE_MAP()

CFiboDisplayPage::CFiboDisplayPage(UINT nIDTemplate, const FiboCheckBox* pBoxes, int nBoxes, const int* pDependents,
                                   int nDependents)
    : CToolPenPage(nIDTemplate), m_pBoxes(pBoxes), m_nBoxes(nBoxes), m_pDependents(pDependents), m_nDependents(nDependents) {}

void CFiboDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  int32_t* fields = Fields();
  // Fields 0, 2 and 1 go in that order here, whereas RegisterPenDefaults takes them as 0, 1, 2.
  ExchangePenControls(pDX, &fields[0], &fields[2], &fields[1]);
  for (int i = 0; i < m_nBoxes; ++i) {
    int value = fields[m_pBoxes[i].field];
    DDX_Check(pDX, m_pBoxes[i].id, value);
    fields[m_pBoxes[i].field] = value;
  }
}

BOOL CFiboDisplayPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  const int32_t* fields = Fields();
  RegisterPenDefaults(fields[0], fields[1], fields[2]);
  UpdateData(FALSE);
  // Runs after UpdateData, since the dependents follow the check box, which must show the record's
  // state first.
  OnShowValue();
  return TRUE;
}

void CFiboDisplayPage::OnShowValue() { EnableByCheck(this, kToolShowValueId, m_pDependents, static_cast<size_t>(m_nDependents)); }

// ---- Input page ------------------------------------------------------------------------------

CFiboArcValue::CFiboArcValue(UINT nIDTemplate, size_t nOffset, bool bHideDefaultBox)
    : CToolPage(nIDTemplate), m_nOffset(nOffset), m_bHideDefaultBox(bHideDefaultBox) {
  SetEnableDefaultFlag(0);
}

void CFiboArcValue::SetValues(const void* pRecord) {
  // The record must hold the value block at m_nOffset. Copying bytes avoids any demand on the
  // alignment of its doubles, which are packed to 4.
  std::memcpy(&m_Values, static_cast<const char*>(pRecord) + m_nOffset, sizeof m_Values);
}

int CFiboArcValue::GetValues(void* pRecord) {
  // A page that has no window has no edits to read, so the values from SetValues go back
  // unchanged. With a window, only the two prices are taken from the controls; keys and daily flag
  // return as they came.
  if (GetSafeHwnd()) {
    GetDlgItemText(kToolFirstEditId, m_strValue1);
    GetDlgItemText(kToolFirstEditId + 1, m_strValue2);
    m_Values.startPrice = legacykit::ConvertStringToDouble(m_strValue1, m_nBase);
    m_Values.endPrice = legacykit::ConvertStringToDouble(m_strValue2, m_nBase);
  }
  std::memcpy(static_cast<char*>(pRecord) + m_nOffset, &m_Values, sizeof m_Values);
  return 1;
}

void CFiboArcValue::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kToolFirstEditId, m_edValue1);
  DDX_Control(pDX, kToolFirstEditId + 1, m_edValue2);
  DDX_Text(pDX, kToolStartTimeId, m_strStart);
  DDX_Text(pDX, kToolEndTimeId, m_strEnd);
  DDX_Text(pDX, kToolFirstEditId, m_strValue1);
  DDX_Text(pDX, kToolFirstEditId + 1, m_strValue2);
}

BOOL CFiboArcValue::OnInitDialog() {
  CToolPage::OnInitDialog();
  CWnd* box = m_bHideDefaultBox ? GetDlgItem(kDefaultBoxId) : nullptr;
  if (box) {
    // Disabled as well as hidden, because a hidden button could still react to its keyboard
    // mnemonic.
    box->ShowWindow(SW_HIDE);
    box->EnableWindow(FALSE);
  }
  m_strStart = AnchorTimeText(m_Values.startKey, m_Values.daily == 1);
  m_strEnd = AnchorTimeText(m_Values.endKey, m_Values.daily == 1);
  const TOOL_PRICE_NOTATION notation = PriceNotationOf(GetSheetTool());
  for (widgetlegacy::CNumEdit* edit : {&m_edValue1, &m_edValue2}) notation.SetUpEdit(edit);
  // GetValues parses with this base, so it has to come from the same notation that formats the
  // texts below.
  m_nBase = notation.ReadBase();
  m_strValue1 = notation.Text(m_Values.startPrice);
  m_strValue2 = notation.Text(m_Values.endPrice);
  UpdateData(FALSE);
  return TRUE;
}

// ---- Ratio page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiboArcProperty, CToolPage)
  ON_BN_CLICKED(kToolInitValuesId, &CFiboArcProperty::OnInitValues)
END_MESSAGE_MAP()

CFiboArcProperty::CFiboArcProperty(UINT nIDTemplate, size_t nOffset, const char* pSection, const char* pKeyStem,
                                   FIBO_LEVELS (*pBuiltIn)())
    : CToolPage(nIDTemplate), m_nOffset(nOffset), m_pSection(pSection), m_pKeyStem(pKeyStem), m_pBuiltIn(pBuiltIn) {
  // Gives the page a usable set even before SetValues. m_pBuiltIn is called whether or not keys
  // are stored, so it must not be null.
  RATIO_TABLE stored;
  ReadFiboRatioKeys(m_pSection, m_pKeyStem, m_pBuiltIn(), &stored);
  SetRatios(stored);
}

// Changes only the members; the controls follow at the next UpdateData(FALSE). A ratio of 0 shows
// as an empty text and drops its flag.
void CFiboArcProperty::ShowRow(int nRow, float fRatio, int nFlag) {
  if (fRatio != 0) {
    m_strRatio[nRow] = RowText(fRatio);
    m_nFlag[nRow] = nFlag;
  } else {
    m_strRatio[nRow].Empty();
    m_nFlag[nRow] = 0;
  }
}

void CFiboArcProperty::SetRatios(const RATIO_TABLE& table) {
  m_Table = table;
  for (int i = 0; i < kFiboLevelCount; ++i) ShowRow(i, table.percent[i], table.show[i]);
}

// Works from the member texts and flags, so it sees the controls as of the last data exchange.
// Rows "23.60" ticked and "50.00" unticked give count 1, with both percentages kept.
RATIO_TABLE CFiboArcProperty::GetRatios() const {
  RATIO_TABLE table;
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (m_strRatio[i].IsEmpty()) continue;  // ratio 0, flag 0
    table.percent[i] = static_cast<float>(legacykit::ConvertStringToDouble(m_strRatio[i], 1));
    table.show[i] = m_nFlag[i];
    table.count += m_nFlag[i];
  }
  return table;
}

void CFiboArcProperty::SetValues(const void* pRecord) {
  RATIO_TABLE table;
  std::memcpy(&table, static_cast<const char*>(pRecord) + m_nOffset, sizeof table);
  SetRatios(table);
}

int CFiboArcProperty::GetValues(void* pRecord) {
  m_Table = GetRatios();
  std::memcpy(static_cast<char*>(pRecord) + m_nOffset, &m_Table, sizeof m_Table);
  return 1;
}

void CFiboArcProperty::SaveDefaults(const void* pRecord) {
  RATIO_TABLE table;
  // Takes the set from the record handed in, not from the controls.
  std::memcpy(&table, static_cast<const char*>(pRecord) + m_nOffset, sizeof table);
  WriteFiboRatioKeys(m_pSection, m_pKeyStem, table);
}

void CFiboArcProperty::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    DDX_Control(pDX, kToolFirstEditId + i, m_edRatio[i]);
    DDX_Check(pDX, kToolFirstSwitchId + i, m_nFlag[i]);
    DDX_Text(pDX, kToolFirstEditId + i, m_strRatio[i]);
  }
}

BOOL CFiboArcProperty::OnInitDialog() {
  CToolPage::OnInitDialog();
  // The edits must already be attached by DoDataExchange at this point.
  for (widgetlegacy::CNumEdit& edit : m_edRatio) edit.SetInitNumEdit(5, 2);
  // Rows with 0 need no call, as SetRatios has already emptied them.
  for (int i = 0; i < kFiboLevelCount; ++i)
    if (m_Table.percent[i] != 0) ShowRow(i, m_Table.percent[i], m_Table.show[i]);
  UpdateData(FALSE);
  return TRUE;
}

void CFiboArcProperty::OnInitValues() {
  const RATIO_TABLE builtIn = m_pBuiltIn();
  // The flag follows from the percentage, so every built-in level comes back ticked. m_Table keeps
  // the earlier set until GetValues.
  for (int i = 0; i < kFiboLevelCount; ++i) ShowRow(i, builtIn.percent[i], builtIn.percent[i] != 0 ? 1 : 0);
  UpdateData(FALSE);
}
