#pragma once
// The base of the chart's property pages: a property page with a set-as-default check box,
// whose state tells the sheet to store the page's settings as the new defaults.
#include "platform/afxprop.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CDefBtnPropPage : public CPropertyPage {
  DECLARE_DYNCREATE(CDefBtnPropPage)
 public:
  CDefBtnPropPage();
  CDefBtnPropPage(UINT nDefaultCheckID, UINT nIDTemplate);
  ~CDefBtnPropPage() override;

  // 1 when the box was checked at the last exchange from the controls.
  int GetDefaultCheck() const { return m_nDefaultCheck; }
  // Whether the box is enabled when the page is initialised.
  void SetEnableDefaultFlag(int bEnable) { m_bEnableDefault = bEnable; }
  int GetEnableDefaultFlag() const { return m_bEnableDefault; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CButton m_btnDefault;
  UINT m_nDefaultCheckID;  // 0 for the default constructor
  int m_nDefaultCheck;
  int m_bEnableDefault;
  DECLARE_MESSAGE_MAP()
};
