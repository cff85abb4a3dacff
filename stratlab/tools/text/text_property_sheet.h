#pragma once
// CTextPropertySheet, the text tool's property sheet (template 15052): one page "字体", the
// canvas font page with its apply-to-all box hidden and its preview drawn on the background
// colour the sheet is given. At OK, with "设置为默认" ticked, the font goes to TEXT_SECTION of
// the tools' defaults file. The sheet keeps no tool; the tool copies its font into m_Record
// before the run and takes it back after OK.
#include "stratengine/dialogs.h"
#include "stratlab/canvas/canvas_property_pages.h"
#include "stratlab/shell/chartrecords.h"
#include "widgetlegacy/tabs.h"

class STRATLAB_API CTextToolFontPage : public CCansvasPropertyFontPage {
 public:
  CTextToolFontPage();

  void SetPreviewBackground(COLORREF clr) { m_clrBackground = clr; }
  void SetFontRecord(const CANVAS_DSP_FONT_INFO& font);
  CANVAS_DSP_FONT_INFO GetFontRecord() const;

 protected:
  BOOL OnInitDialog() override;
  COLORREF GetPreviewBackground() const override { return m_clrBackground; }

  COLORREF m_clrBackground;
};

// TEXT_SECTION's five keys; bold and italic as 0 or 1.
STRATLAB_API void SaveTextToolDefaults(const CANVAS_DSP_FONT_INFO& font);

class STRATLAB_API CTextPropertySheet : public CDefDlg {
 public:
  CTextPropertySheet(const CString& strCaption, CWnd* pParent, COLORREF clrBackground);

  CANVAS_DSP_FONT_INFO m_Record;

  CTextToolFontPage& GetFontPage() { return m_FontPage; }
  widgetlegacy::CXTPageTabCtrl& GetTabCtrl() { return m_tabCtrl; }
  const CString& GetCaption() const { return m_strCaption; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_strCaption;
  CTextToolFontPage m_FontPage;
  widgetlegacy::CXTPageTabCtrl m_tabCtrl;
};
