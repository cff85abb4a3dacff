#pragma once
// The owner-drawn pop-up menu a tool bar shows for the buttons that do not fit: each item
// (id = a button's command) shows the button's image from the bar's image list and the
// tool-tip line of the command's string (the part after its first newline). Without a tool
// bar nothing is measured or drawn.
#include "platform/afxgdi.h"
#include "stratlab/shell/module.h"

class CToolBar;

class STRATLAB_API CTivChevronMenu : public CMenu {
 public:
  explicit CTivChevronMenu(CToolBar* pToolBar = nullptr) : m_pToolBar(pToolBar) {}

  void SetToolBar(CToolBar* pToolBar) { m_pToolBar = pToolBar; }
  CToolBar* GetToolBar() const { return m_pToolBar; }

  // Item size: the image size plus 118 across and 4 down.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // The tool-tip line of a command's string: the text after the first newline; empty when
  // the string has none.
  static CString TipTextOf(UINT nCommand);

 private:
  CToolBar* m_pToolBar;
};
