#pragma once
// The series record's defaults in .\TivCanvas.ini: the readers and writers of each part, the
// fitting of a record to its item, and the series property sheet. Until the sheet has pages
// it shows nothing and answers as cancelled, its record unchanged.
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
  // The sheet for an item not shown before: the request part starts from the item's limits.
  void SetNewItem(int bNewItem) { m_bNewItem = bNewItem; }
  // Tests set the answer of every sheet's DoModal; 0 restores the sheet's own answer.
  static void SetAnswerForTests(int nAnswer);
  const CHART_PROPERTY& GetChartProperty() const { return m_Property; }

  // ---- Readers: each opens the settings file afresh; missing keys give the defaults ----
  // Request, display (of the chart kind read) and y-axis parts for a chart of the mode (-1:
  // the mode last written); mode 3 always draws candles as a close line. The code record and
  // the four trailing ints are left as they are; last the record is fitted to its item.
  static void ReadProperty(CHART_PROPERTY& property, int nChartType);
  // The request part; nChartType -1 takes the mode from section CHART_TYPE. Section
  // SIMCHART_PROPERTY for simulation charts (mode 1), else CHART_PROPERTY.
  static void ReadSettingProperty(CHART_REQUEST_INFO& request, int nChartType);
  // The display part of one chart kind: only the fields of that kind are set.
  static void ReadBongProperty(CHART_DISPLAY_INFO& display);
  static void ReadSamsunProperty(CHART_DISPLAY_INFO& display);
  static void ReadPNFProperty(CHART_DISPLAY_INFO& display);
  static void ReadSwingProperty(CHART_DISPLAY_INFO& display);
  static void ReadKagiProperty(CHART_DISPLAY_INFO& display);
  static void ReadRenkoProperty(CHART_DISPLAY_INFO& display);
  static void ReadTurnProperty(CHART_DISPLAY_INFO& display);
  static void ReadCountClockProperty(CHART_DISPLAY_INFO& display);
  static void ReadDistributeProperty(CHART_DISPLAY_INFO& display);
  // The reader of chart kind 0 to 8; FALSE, the part untouched, for any other kind.
  static BOOL ReadDisplayProperty(CHART_DISPLAY_INFO& display, int nChartKind);
  static void ReadYAxisProperty(CHART_YAXIS_INFO& yaxis);
  // 1 unless alwaysview (the sheet shown when a main chart is added) is 0.
  static int IsDlgAlwaysVisible();
  // 1 unless MainCahrtChange is 0.
  static int IsMainChartChange();

  // Fits the record to what its code record allows: revised prices, price kind, host list
  // value, period limits and sub-minute periods.
  static CHART_PROPERTY& AdjustChartProperty(CHART_PROPERTY& property);

  // ---- Writers of new defaults; each answers 1 ----
  // The mode to section CHART_TYPE and the request keys to the mode's section; StartDate
  // only for a start date, EndDate only for an end date, the box keys only for point and
  // figure.
  static int WriteSettingProperty(CHART_REQUEST_INFO request);
  static int WriteShowPosition(uint8_t nShowPosition);
  static int WriteAlwaysView(int bAlwaysView);
  // Every key of one chart kind but ClosePoint_Kind.
  static int WriteBongProperty(CHART_DISPLAY_INFO display);
  static int WriteSamsunProperty(CHART_DISPLAY_INFO display);
  static int WritePNFProperty(CHART_DISPLAY_INFO display);
  static int WriteSwingProperty(CHART_DISPLAY_INFO display);
  static int WriteKagiProperty(CHART_DISPLAY_INFO display);
  static int WriteRenkoProperty(CHART_DISPLAY_INFO display);
  static int WriteTurnProperty(CHART_DISPLAY_INFO display);
  static int WriteCountClockProperty(CHART_DISPLAY_INFO display);
  static int WriteDistributeProperty(CHART_DISPLAY_INFO display);
  // The y-axis keys; the shared bits 0xF0 of the format go to yaxis_share.
  static int WriteYAxisProperty(CHART_YAXIS_INFO yaxis);

  // Today's local date by the layer's clock, and the same month and day one year before as
  // the number it forms (20240229 gives 20230229), yyyymmdd.
  static int Today();
  static int OneYearBefore(int nDate);

 private:
  CString m_strCode;
  CHART_PROPERTY m_Property;
  CWnd* m_pParent;
  unsigned int m_uLimitFlags = 0;
  int m_bNewItem = 0;
};
