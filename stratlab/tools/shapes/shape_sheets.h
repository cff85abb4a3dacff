#pragma once
// CRectangleSheet and CEllipseSheet, the shapes' property sheets. These show nothing yet: each
// holds the 16-byte style and answers IDOK with it unchanged, or what SetNextAnswer gave it.
#include "platform/afxstr.h"
#include "stratlab/tools/shapes/corner_shape.h"

class CCanvas;

class STRATLAB_API CShapeSheet {
 public:
  CShapeSheet(const CString& strTitle, const SHAPE_STYLE& style, CCanvas* pCanvas);
  int DoModal();

  SHAPE_STYLE m_Style;

  // The next sheet's answer, and the style it ends with (null: unchanged).
  static void SetNextAnswer(int nAnswer, const SHAPE_STYLE* pStyle = nullptr);
  const CString& GetTitle() const { return m_strTitle; }

 private:
  CString m_strTitle;
  CCanvas* m_pCanvas;
};

class STRATLAB_API CRectangleSheet : public CShapeSheet {
 public:
  using CShapeSheet::CShapeSheet;
};

class STRATLAB_API CEllipseSheet : public CShapeSheet {
 public:
  using CShapeSheet::CShapeSheet;
};
