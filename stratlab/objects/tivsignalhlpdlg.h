#pragma once
// The help dialog of the built-in trading signals: a red heading and three fixed texts from
// the string table (what the signals are, their features, what to mind when using them).
#include "platform/afxdlg.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/colors.h"

class STRATLAB_API CTivSignalHlpDlg : public CDialog {
 public:
  enum { IDD = 15235 };
  explicit CTivSignalHlpDlg(CWnd* pParent = nullptr);
  ~CTivSignalHlpDlg() override;

  BOOL OnInitDialog() override;
  widgetlegacy::CColorStatic& GetHeading() { return m_Heading; }

  // The controls of the three texts and the strings they show, in order.
  static const UINT kTextControls[3];
  static const UINT kTextStrings[3];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strText;
  widgetlegacy::CColorStatic m_Heading;
};
