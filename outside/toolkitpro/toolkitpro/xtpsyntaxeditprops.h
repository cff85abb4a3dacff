#pragma once
// The syntax editor's properties sheet, run modally for one edit control: the page 编辑器
// (tab size, line numbers), the page 字体 (face and size, with a sample) and the page 颜色
// (the colour of each kind of text, the background, the line numbers and the selection,
// chosen with the colour dialog). The pages work on a copy of the editor's settings; OK and
// 应用 put the copy into the editor, 取消 leaves it as it was.
#include <memory>

#include "platform/afxprop.h"
#include "toolkitpro/xtpsyntaxedit.h"

struct TOOLKITPRO_API XTP_EDIT_SETTINGS {
  // The colours the sheet lists, in its order: the text kinds, then these.
  enum { kBackground = xtpEditTokenCount, kLineNumbers, kSelection, kColorCount };
  LOGFONT font{};
  int nTabSize = 4;
  BOOL bLineNumbers = FALSE;
  COLORREF colors[kColorCount] = {};

  static XTP_EDIT_SETTINGS From(CXTPSyntaxEditCtrl& edit);
  void ApplyTo(CXTPSyntaxEditCtrl& edit) const;
  // The name the colour page lists for a colour.
  static LPCSTR ColorName(int nColor);
  // Points of a font height on the screen, and back.
  static int PointsOfHeight(LONG lfHeight);
  static LONG HeightOfPoints(int nPoints);
};

class TOOLKITPRO_API CXTPSyntaxEditPropertiesSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CXTPSyntaxEditPropertiesSheet)
 public:
  // Control ids of the pages.
  enum {
    kTabSize = 1001,
    kLineNumbers = 1002,
    kFontFace = 1011,
    kFontSize = 1012,
    kFontSample = 1013,
    kColorList = 1021,
    kColorSample = 1022,
    kColorChoose = 1023,
  };
  CXTPSyntaxEditPropertiesSheet(CXTPSyntaxEditCtrl& edit, CWnd* pParentWnd = nullptr);
  ~CXTPSyntaxEditPropertiesSheet() override;

  XTP_EDIT_SETTINGS& GetSettings() { return m_settings; }
  CXTPSyntaxEditCtrl& GetEditCtrl() { return m_edit; }
  // The settings into the editor (OK and 应用).
  void ApplySettings();

 private:
  CXTPSyntaxEditCtrl& m_edit;
  XTP_EDIT_SETTINGS m_settings;
  std::unique_ptr<CPropertyPage> m_pages[3];
};
