#pragma once
// The page tab control of the option screens: a tab control on a dialog template that,
// once bound to its dialog control, hosts the pages added beforehand in a property sheet
// over the control's rectangle (the control itself hidden and disabled).
#include "widgetplus/layout.h"

#ifndef OPTDESK_API
#define OPTDESK_API PLATFORM_EXPORT
#endif

class OPTDESK_API CTivPageTabCtrl : public CXTPageTabCtrl {
  DECLARE_DYNAMIC(CTivPageTabCtrl)
 public:
  CTivPageTabCtrl();
  ~CTivPageTabCtrl() override;

  // The sheet of the pages; its tab strip answers PSM_GETTABCONTROL.
  CPropertySheet& Sheet() { return *GetPropertySheet(); }
  // 0 without a sheet.
  int SetActivePage(int nPage) { return CXTPageTabCtrl::SetActivePage(nPage) ? 1 : 0; }
  int SetActivePage(CPropertyPage* pPage) { return CXTPageTabCtrl::SetActivePage(pPage) ? 1 : 0; }

 protected:
  DECLARE_MESSAGE_MAP()
};
