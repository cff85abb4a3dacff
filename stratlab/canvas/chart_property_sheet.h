#pragma once
// Reader of a series record, and the series property sheet. Until the settings file is read
// it answers the defaults of a missing file; until the sheet has pages it shows nothing and
// answers as cancelled, its record unchanged.
#include "stratlab/canvas/chart_property.h"
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

class CWnd;

class STRATLAB_API CChartPropertySheet {
 public:
  CChartPropertySheet(const CString& strCode, const CHART_PROPERTY& property, CWnd* pParent);
  // Enables the pages by the host's limit flags.
  void LimitUserInterface(unsigned int uFlags) { m_uLimitFlags = uFlags; }
  // IDOK with the edited record, IDCANCEL otherwise.
  int DoModal();
  const CHART_PROPERTY& GetChartProperty() const { return m_Property; }

  // A whole record for a chart of the mode (-1: the last mode used, an ordinary chart by
  // default); mode 3 always draws a close line.
  static void ReadProperty(CHART_PROPERTY& property, int nChartType);
  // Today's local date and the same day one year before, yyyymmdd.
  static int Today();
  static int OneYearBefore(int nDate);

 private:
  CString m_strCode;
  CHART_PROPERTY m_Property;
  CWnd* m_pParent;
  unsigned int m_uLimitFlags = 0;
};
