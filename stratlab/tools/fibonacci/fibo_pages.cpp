#include "stratlab/tools/fibonacci/fibo_pages.h"

#include <cstring>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr int kStyleId = 8035;
constexpr int kColorId = 10623;
constexpr int kWeightId = 8037;
constexpr int kShowValueId = 378;

constexpr int kStartTextId = 11129;
constexpr int kEndTextId = 11130;
constexpr int kValue1Id = 10022;
constexpr int kValue2Id = 10023;

constexpr int kDefaultBoxId = 8013;
constexpr int kFirstBoxId = 9600;
constexpr int kFirstRatioId = 10022;
constexpr int kInitValuesId = 10146;

// The row text of a percentage: two decimals, plain notation, grouped.
CString RowText(float fRatio) { return legacykit::ConvertDoubleToString(fRatio, 1, 0, 2, 1); }

}  // namespace

// ---- Display page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiboDisplayPage, CToolPage)
  ON_BN_CLICKED(kShowValueId, &CFiboDisplayPage::OnShowValue)
END_MESSAGE_MAP()

CFiboDisplayPage::CFiboDisplayPage(UINT nIDTemplate, const FiboCheckBox* pBoxes, int nBoxes, const int* pDependents,
                                   int nDependents)
    : CToolPenPage(nIDTemplate), m_pBoxes(pBoxes), m_nBoxes(nBoxes), m_pDependents(pDependents), m_nDependents(nDependents) {}

void CFiboDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  int32_t* fields = Fields();
  ExchangePenControls(pDX, kStyleId, kWeightId, kColorId, &fields[0], &fields[2], &fields[1]);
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
  OnShowValue();
  return TRUE;
}

void CFiboDisplayPage::OnShowValue() { EnableByCheck(this, kShowValueId, m_pDependents, static_cast<size_t>(m_nDependents)); }

// ---- Input page ------------------------------------------------------------------------------

CFiboArcValue::CFiboArcValue(UINT nIDTemplate, size_t nOffset, bool bHideDefaultBox)
    : CToolPage(nIDTemplate), m_nOffset(nOffset), m_bHideDefaultBox(bHideDefaultBox) {
  SetEnableDefaultFlag(0);
}

void CFiboArcValue::SetValues(const void* pRecord) {
  std::memcpy(&m_Values, static_cast<const char*>(pRecord) + m_nOffset, sizeof m_Values);
}

int CFiboArcValue::GetValues(void* pRecord) {
  if (GetSafeHwnd()) {
    GetDlgItemText(kValue1Id, m_strValue1);
    GetDlgItemText(kValue2Id, m_strValue2);
    m_Values.startPrice = legacykit::ConvertStringToDouble(m_strValue1, m_nBase);
    m_Values.endPrice = legacykit::ConvertStringToDouble(m_strValue2, m_nBase);
  }
  std::memcpy(static_cast<char*>(pRecord) + m_nOffset, &m_Values, sizeof m_Values);
  return 1;
}

void CFiboArcValue::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kValue1Id, m_edValue1);
  DDX_Control(pDX, kValue2Id, m_edValue2);
  DDX_Text(pDX, kStartTextId, m_strStart);
  DDX_Text(pDX, kEndTextId, m_strEnd);
  DDX_Text(pDX, kValue1Id, m_strValue1);
  DDX_Text(pDX, kValue2Id, m_strValue2);
}

BOOL CFiboArcValue::OnInitDialog() {
  CToolPage::OnInitDialog();
  CWnd* box = m_bHideDefaultBox ? GetDlgItem(kDefaultBoxId) : nullptr;
  if (box) {
    box->ShowWindow(SW_HIDE);
    box->EnableWindow(FALSE);
  }
  m_strStart = AnchorTimeText(m_Values.startKey, m_Values.daily == 1);
  m_strEnd = AnchorTimeText(m_Values.endKey, m_Values.daily == 1);
  CToolObject* tool = GetSheetTool();
  const CODE_INFO* code = tool ? tool->GetChartCodeInfo() : nullptr;
  int decimals = 5, base = 1, subBase = 0;
  if (code) {
    decimals = code->priceDecimals;
    base = code->notationBase;
    subBase = code->notationSubBase;
  } else if (tool) {
    decimals = tool->GetChartDecimals();
  }
  for (widgetlegacy::CNumEdit* edit : {&m_edValue1, &m_edValue2}) {
    edit->SetInitNumEdit(9, decimals);
    if (code) edit->SetBases(base, subBase);
  }
  m_nBase = base != 0 ? base : 1;
  m_strValue1 = legacykit::ConvertDoubleToString(m_Values.startPrice, base, subBase, decimals, 1);
  m_strValue2 = legacykit::ConvertDoubleToString(m_Values.endPrice, base, subBase, decimals, 1);
  UpdateData(FALSE);
  return TRUE;
}

// ---- Ratio page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFiboArcProperty, CToolPage)
  ON_BN_CLICKED(kInitValuesId, &CFiboArcProperty::OnInitValues)
END_MESSAGE_MAP()

CFiboArcProperty::CFiboArcProperty(UINT nIDTemplate, size_t nOffset, const char* pSection, const char* pKeyStem,
                                   FIBO_LEVELS (*pBuiltIn)())
    : CToolPage(nIDTemplate), m_nOffset(nOffset), m_pSection(pSection), m_pKeyStem(pKeyStem), m_pBuiltIn(pBuiltIn) {
  RATIO_TABLE stored;
  ReadFiboRatioKeys(m_pSection, m_pKeyStem, m_pBuiltIn(), &stored);
  SetRatios(stored);
}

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
  std::memcpy(&table, static_cast<const char*>(pRecord) + m_nOffset, sizeof table);
  WriteFiboRatioKeys(m_pSection, m_pKeyStem, table);
}

void CFiboArcProperty::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    DDX_Control(pDX, kFirstRatioId + i, m_edRatio[i]);
    DDX_Check(pDX, kFirstBoxId + i, m_nFlag[i]);
    DDX_Text(pDX, kFirstRatioId + i, m_strRatio[i]);
  }
}

BOOL CFiboArcProperty::OnInitDialog() {
  CToolPage::OnInitDialog();
  for (widgetlegacy::CNumEdit& edit : m_edRatio) edit.SetInitNumEdit(5, 2);
  for (int i = 0; i < kFiboLevelCount; ++i)
    if (m_Table.percent[i] != 0) ShowRow(i, m_Table.percent[i], m_Table.show[i]);
  UpdateData(FALSE);
  return TRUE;
}

void CFiboArcProperty::OnInitValues() {
  const RATIO_TABLE builtIn = m_pBuiltIn();
  for (int i = 0; i < kFiboLevelCount; ++i) ShowRow(i, builtIn.percent[i], builtIn.percent[i] != 0 ? 1 : 0);
  UpdateData(FALSE);
}
