#include "stratlab/tools/lines/horz_vert_line_sheets.h"

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kHorzSheetTemplate = 15028;
constexpr UINT kHorzStyleTemplate = 15027;
constexpr UINT kHorzValueTemplate = 15318;
constexpr UINT kVertSheetTemplate = 15059;
constexpr UINT kVertStyleTemplate = 15058;

constexpr int kColorId = 10623;
constexpr int kWeightId = 8036;
constexpr int kShowId = 378;
constexpr int kRightId = 379;
constexpr int kBottomId = 380;
constexpr int kValueId = 10022;

// Colour and weight of a line page.
void ExchangeLine(CDataExchange* pDX, int32_t& color, int32_t& weight) {
  int w = weight;
  DDX_CBIndex(pDX, kWeightId, w);
  weight = w;
  COLORREF c = static_cast<COLORREF>(color);
  DDX_XTColorPicker(pDX, kColorId, c);
  color = static_cast<int32_t>(c);
}

// The second switch follows the first.
void EnableByShow(CWnd* pPage, int nDependent) {
  auto* box = static_cast<CButton*>(pPage->GetDlgItem(kShowId));
  if (CWnd* item = pPage->GetDlgItem(nDependent)) item->EnableWindow(box && box->GetCheck() == BST_CHECKED);
}

}  // namespace

// ---- Horizontal line -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHorzLineStylePage, CToolPage)
  ON_BN_CLICKED(kShowId, &CHorzLineStylePage::OnShowValue)
END_MESSAGE_MAP()

CHorzLineStylePage::CHorzLineStylePage() : CToolPage(kHorzStyleTemplate) { LoadHorzLineDefaults(&m_Style); }

void CHorzLineStylePage::SetValues(const void* pRecord) {
  const auto& from = *static_cast<const HorzLineStyle*>(pRecord);
  m_Style.color = from.color;
  m_Style.weight = from.weight;
  m_Style.showValue = from.showValue;
  m_Style.valueAtRight = from.valueAtRight;
}

int CHorzLineStylePage::GetValues(void* pRecord) {
  auto* to = static_cast<HorzLineStyle*>(pRecord);
  to->color = m_Style.color;
  to->weight = m_Style.weight;
  to->showValue = m_Style.showValue;
  to->valueAtRight = m_Style.valueAtRight;
  return 1;
}

void CHorzLineStylePage::SaveDefaults(const void* pRecord) {
  SaveHorzLineDefaults(*static_cast<const HorzLineStyle*>(pRecord));
}

void CHorzLineStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kColorId, m_cpColor);
  DDX_Control(pDX, kWeightId, m_cbWeight);
  ExchangeLine(pDX, m_Style.color, m_Style.weight);
  ExchangeCheck(pDX, kShowId, m_Style.showValue);
  ExchangeCheck(pDX, kRightId, m_Style.valueAtRight);
}

BOOL CHorzLineStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  m_cpColor.RegisterDefaultItem(static_cast<DWORD>(m_Style.color));
  m_cbWeight.RegisterDefaultItem(m_Style.weight, 0);
  UpdateData(FALSE);
  EnableByShow(this, kRightId);
  return TRUE;
}

void CHorzLineStylePage::OnShowValue() { EnableByShow(this, kRightId); }

CHorzLineValue::CHorzLineValue() : CToolPage(kHorzValueTemplate) {}

void CHorzLineValue::SetValues(const void* pRecord) { m_dValue = static_cast<const HorzLineStyle*>(pRecord)->value; }

int CHorzLineValue::GetValues(void* pRecord) {
  if (GetSafeHwnd()) {
    UpdateData(TRUE);
    m_dValue = legacykit::ConvertStringToDouble(m_strValue, m_nBase);
  }
  static_cast<HorzLineStyle*>(pRecord)->value = m_dValue;
  return 1;
}

void CHorzLineValue::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kValueId, m_edValue);
  DDX_Text(pDX, kValueId, m_strValue);
}

BOOL CHorzLineValue::OnInitDialog() {
  CToolPage::OnInitDialog();
  CToolObject* tool = GetSheetTool();
  const CODE_INFO* code = tool ? tool->GetChartCodeInfo() : nullptr;
  if (code) {
    m_nBase = code->notationBase != 0 ? code->notationBase : 1;
    m_edValue.SetInitNumEdit(9, code->priceDecimals);
    m_edValue.SetBases(code->notationBase, code->notationSubBase);
    m_strValue =
        legacykit::ConvertDoubleToString(m_dValue, code->notationBase, code->notationSubBase, code->priceDecimals, 1);
  } else {
    const int decimals = tool ? tool->GetChartDecimals() : 5;
    m_nBase = 1;
    m_edValue.SetInitNumEdit(9, decimals);
    m_strValue = legacykit::ConvertDoubleToString(m_dValue, 1, 0, decimals, 1);
  }
  UpdateData(FALSE);
  return TRUE;
}

CHorzLineSheet::CHorzLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<HorzLineStyle>(kHorzSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_StylePage);
  AddToolPage(&m_ValuePage);
  LoadHorzLineDefaults(&m_Record);
}

// ---- Vertical line ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CVertLineStylePage, CToolPage)
  ON_BN_CLICKED(kShowId, &CVertLineStylePage::OnShowDate)
END_MESSAGE_MAP()

CVertLineStylePage::CVertLineStylePage() : CToolPage(kVertStyleTemplate) { LoadVertLineDefaults(&m_Style); }

void CVertLineStylePage::SetValues(const void* pRecord) { m_Style = *static_cast<const VertLineStyle*>(pRecord); }

int CVertLineStylePage::GetValues(void* pRecord) {
  *static_cast<VertLineStyle*>(pRecord) = m_Style;
  return 1;
}

void CVertLineStylePage::SaveDefaults(const void* pRecord) {
  SaveVertLineDefaults(*static_cast<const VertLineStyle*>(pRecord));
}

void CVertLineStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kColorId, m_cpColor);
  DDX_Control(pDX, kWeightId, m_cbWeight);
  ExchangeLine(pDX, m_Style.color, m_Style.weight);
  ExchangeCheck(pDX, kShowId, m_Style.showDate);
  ExchangeCheck(pDX, kBottomId, m_Style.dateAtBottom);
}

BOOL CVertLineStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  m_cpColor.RegisterDefaultItem(static_cast<DWORD>(m_Style.color));
  m_cbWeight.RegisterDefaultItem(m_Style.weight, 0);
  UpdateData(FALSE);
  EnableByShow(this, kBottomId);
  return TRUE;
}

void CVertLineStylePage::OnShowDate() { EnableByShow(this, kBottomId); }

CVertLineSheet::CVertLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<VertLineStyle>(kVertSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_StylePage);
  LoadVertLineDefaults(&m_Record);
}
