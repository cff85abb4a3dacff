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

constexpr int kFillId = 8014;

}  // namespace

CShapeStylePage::CShapeStylePage(UINT nIDTemplate, const char* pSection, const char* pPrefix)
    : CToolRecordPage(nIDTemplate), m_pSection(pSection), m_pPrefix(pPrefix) {
  BindPen(&m_Style.lineStyle, &m_Style.lineWeight, &m_Style.lineColor, true);
}

CEllipseStylePage::CEllipseStylePage() : CShapeStylePage(kEllipsePage, "ELLIPSE_SECTION", "ellipse_") {
  LoadEllipseDefaults(&m_Style);
}

CRectangleStylePage::CRectangleStylePage() : CShapeStylePage(kRectanglePage, "RECTANGLE_SECTION", "rectangle_") {
  LoadRectangleDefaults(&m_Style);
}

void CShapeStylePage::SaveDefaults(const void* pRecord) {
  SaveShapeStyle(m_pSection, m_pPrefix, *static_cast<const SHAPE_STYLE*>(pRecord));
}

void CShapeStylePage::DoDataExchange(CDataExchange* pDX) {
  CToolPenPage::DoDataExchange(pDX);
  int fill = m_Style.fill != 0;
  DDX_Check(pDX, kFillId, fill);
  if (pDX->m_bSaveAndValidate) m_Style.fill = fill;
}

CEllipseSheet::CEllipseSheet(const CString& strCaption, CWnd* pParent)
    : CShapeSheetOf<CEllipseStylePage>(kEllipseSheet, strCaption, pParent, &LoadEllipseDefaults) {}

CRectangleSheet::CRectangleSheet(const CString& strCaption, CWnd* pParent)
    : CShapeSheetOf<CRectangleStylePage>(kRectangleSheet, strCaption, pParent, &LoadRectangleDefaults) {}
