#pragma once
// The ellipse's and the rectangle's property sheets: one page "显示" with the pen's style,
// colour and weight, the fill box and "设置为默认", which stores the four fields in the shape's
// section of the tools' defaults file. The sheets keep no tool; the tool copies its style into
// m_Record before the run and takes it back after OK.
#include "stratlab/tools/shapes/corner_shape.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"

// The shape's page over a SHAPE_STYLE; pPrefix names its keys ("ellipse_" gives
// ellipse_linestyle, ellipse_linecolor, ellipse_lineweight and ellipse_extend).
class STRATLAB_API CShapeStylePage : public CToolRecordPage<SHAPE_STYLE, CToolPenPage> {
 public:
  CShapeStylePage(UINT nIDTemplate, const char* pSection, const char* pPrefix);
  void SaveDefaults(const void* pRecord) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  const char* m_pSection;
  const char* m_pPrefix;
};

class STRATLAB_API CEllipseStylePage : public CShapeStylePage {
 public:
  CEllipseStylePage();
};

class STRATLAB_API CRectangleStylePage : public CShapeStylePage {
 public:
  CRectangleStylePage();
};

template <class Page>
class CShapeSheetOf : public CToolSheetOf<SHAPE_STYLE> {
 public:
  CShapeSheetOf(UINT nIDTemplate, const CString& strCaption, CWnd* pParent, void (*pLoad)(SHAPE_STYLE*))
      : CToolSheetOf<SHAPE_STYLE>(nIDTemplate, strCaption, nullptr, pParent) {
    AddToolPage(&m_Page);
    pLoad(&m_Record);
  }
  Page& GetStylePage() { return m_Page; }

 private:
  Page m_Page;
};

class STRATLAB_API CEllipseSheet : public CShapeSheetOf<CEllipseStylePage> {
 public:
  CEllipseSheet(const CString& strCaption, CWnd* pParent);
};

class STRATLAB_API CRectangleSheet : public CShapeSheetOf<CRectangleStylePage> {
 public:
  CRectangleSheet(const CString& strCaption, CWnd* pParent);
};
