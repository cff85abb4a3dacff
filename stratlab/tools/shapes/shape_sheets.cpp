#include "stratlab/tools/shapes/shape_sheets.h"

#include "stratlab/tools/shapes/ellipse.h"
#include "stratlab/tools/shapes/rectangle.h"
#include "stratlab/tools/sheets/tool_defaults.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kEllipseSheet = 15012;
constexpr UINT kEllipsePage = 15011;
constexpr UINT kRectangleSheet = 15041;
constexpr UINT kRectanglePage = 15040;

constexpr int kPenStyleId = 8035;
constexpr int kColorId = 10623;
constexpr int kWeightId = 8037;
constexpr int kFillId = 8014;

void SaveShape(const char* section, const char* prefix, const SHAPE_STYLE& style) {
  const CToolDefaults file(section);
  const CString head(prefix);
  file.WriteInt(head + "linestyle", style.lineStyle);
  file.WriteInt(head + "linecolor", style.lineColor);
  file.WriteInt(head + "lineweight", style.lineWeight);
  file.WriteInt(head + "extend", style.fill);
}

}  // namespace

CShapeStylePage::CShapeStylePage(UINT nIDTemplate, const char* pSection, const char* pPrefix)
    : CToolPage(nIDTemplate), m_pSection(pSection), m_pPrefix(pPrefix) {}

CEllipseStylePage::CEllipseStylePage() : CShapeStylePage(kEllipsePage, "ELLIPSE_SECTION", "ellipse_") {
  LoadEllipseDefaults(&m_Style);
}

CRectangleStylePage::CRectangleStylePage() : CShapeStylePage(kRectanglePage, "RECTANGLE_SECTION", "rectangle_") {
  LoadRectangleDefaults(&m_Style);
}

void CShapeStylePage::SetValues(const void* pRecord) { m_Style = *static_cast<const SHAPE_STYLE*>(pRecord); }

int CShapeStylePage::GetValues(void* pRecord) {
  *static_cast<SHAPE_STYLE*>(pRecord) = m_Style;
  return 1;
}

void CShapeStylePage::SaveDefaults(const void* pRecord) {
  SaveShape(m_pSection, m_pPrefix, *static_cast<const SHAPE_STYLE*>(pRecord));
}

void CShapeStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPenStyleId, m_cbStyle);
  DDX_Control(pDX, kColorId, m_cpColor);
  DDX_Control(pDX, kWeightId, m_cbWeight);
  int style = m_Style.lineStyle, weight = m_Style.lineWeight, fill = m_Style.fill != 0;
  DDX_CBIndex(pDX, kPenStyleId, style);
  DDX_CBIndex(pDX, kWeightId, weight);
  DDX_Check(pDX, kFillId, fill);
  COLORREF color = static_cast<COLORREF>(m_Style.lineColor);
  DDX_XTColorPicker(pDX, kColorId, color);
  if (pDX->m_bSaveAndValidate) {
    if (style >= 0) m_Style.lineStyle = style;
    if (weight >= 0) m_Style.lineWeight = weight;
    m_Style.fill = fill;
    m_Style.lineColor = static_cast<int32_t>(color);
  }
}

BOOL CShapeStylePage::OnInitDialog() {
  CToolPage::OnInitDialog();
  m_cbStyle.RegisterDefaultItem(m_Style.lineStyle);
  m_cpColor.RegisterDefaultItem(static_cast<DWORD>(m_Style.lineColor));
  m_cbWeight.RegisterDefaultItem(m_Style.lineWeight, 0);
  UpdateData(FALSE);
  return TRUE;
}

CEllipseSheet::CEllipseSheet(const CString& strCaption, CWnd* pParent)
    : CShapeSheetOf<CEllipseStylePage>(kEllipseSheet, strCaption, pParent, &LoadEllipseDefaults) {}

CRectangleSheet::CRectangleSheet(const CString& strCaption, CWnd* pParent)
    : CShapeSheetOf<CRectangleStylePage>(kRectangleSheet, strCaption, pParent, &LoadRectangleDefaults) {}
