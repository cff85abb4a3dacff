#pragma once
// The series record's defaults in .\TivCanvas.ini: the readers and writers of each part, the
// fitting of a record to its item, and the series property sheet. The sheet shows the setting
// page, the display page of the record's chart kind and the y-axis page; OK collects them into
// the edited record and stores the ticked pages' parts as the new defaults. The sheet runs
// modal over the view it was opened from and opens on the page last chosen in any such sheet.
#include "stratlab/canvas/chart_property.h"
#include "platform/afxstr.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

class CWnd;
class CCanvas;
class CIFSystemChart;
class CChartPropertySettingPage;
class CChartPropertyYAxisPage;
class CChartPropertyDisplayBongPage;
class CChartPropertyDisplayPNFPage;
class CChartPropertyDisplaySamsunPage;
class CChartPropertyDisplaySwingPage;
class CChartPropertyDisplayKagiPage;
class CChartPropertyDisplayRenkoPage;
class CChartPropertyDisplayTurnPage;
class CChartPropertyDisplayCountClockPage;
class CChartPropertyDisplayDistributePage;

class STRATLAB_API CChartPropertySheet : public CDefPropertySheet {
  DECLARE_DYNAMIC(CChartPropertySheet)
 public:
  // Option word bit 0: the sheet edits a newly chosen item (chart mode and default boxes
  // fixed, the y-axis page offers the price chart's axis).
  static constexpr UINT kNewItem = 0x1;

  // The record's code record is replaced by the host's when strCode names another item; the
  // record is then fitted to its item. nMode has no lasting effect: the record's request part
  // is what the pages show.
  CChartPropertySheet(const CString& strCode, CHART_PROPERTY property, CWnd* pParent, UINT uOption = 0,
                      int nMode = -1);
  // The record built from the settings file for a chart of nMode (-1: the mode last written).
  CChartPropertySheet(const CString& strCode, CWnd* pParent, int nMode);
  ~CChartPropertySheet() override;

  // The host's limit flags: 0x40000 disables every page's default box; the setting page reads
  // the others (0x1000, 0x400000, 0x1000000, 0x2000000).
  void LimitUserInterface(unsigned int uFlags);
  UINT GetOptionWord() const { return m_uOption; }
  void SetOptionWord(UINT uOption) { m_uOption = uOption; }
  void SetNewItem(int bNewItem) { m_uOption = bNewItem ? (m_uOption | kNewItem) : (m_uOption & ~kNewItem); }
  int IsNewItem() const { return (m_uOption & kNewItem) != 0; }
  CODE_INFO* GetCodeInfo() { return &m_ChartProperty.code; }
  // The host of the chart frame of the view the sheet was opened from, or null.
  CIFSystemChart* GetChartInterface() const;
  // 1 once the y-axis page's merge button was pressed.
  int IsMergeButtonClick() const;
  // The edited record; after IDOK the result.
  const CHART_PROPERTY& GetChartProperty() const { return m_ChartProperty; }
  // The chosen host list entry's text after OK; empty when the item has no host list.
  const CString& GetHostListText() const { return m_strHostListText; }

  CChartPropertySettingPage& GetSettingPage() { return *m_pSettingPage; }
  CChartPropertyYAxisPage& GetYAxisPage() { return *m_pYAxisPage; }
  // The display page of a chart kind (0 to 8), or null.
  CPropertyPage* GetDisplayPage(int nChartKind) const;

  // The page last selected in any chart property sheet of the process.
  static UINT m_nLastSelectPage;

  BOOL OnInitDialog() override;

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

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnOK();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  // Puts pPage at nIndex in place of the page there, the later pages kept in order, and
  // activates it; an index outside the pages throws the invalid-argument exception.
  BOOL ReplacePage(int nIndex, CPropertyPage* pPage);

 private:
  void ConstructPages();
  void InitChartPropertySheet(const CString& strCode, const CHART_PROPERTY& property);
  void SetProperty(const CString& strCode, const CHART_PROPERTY& property);
  CCanvas* GetCanvas() const;

  // Owned; made in the declaration order of the display pages.
  CChartPropertySettingPage* m_pSettingPage;
  CChartPropertyYAxisPage* m_pYAxisPage;
  CChartPropertyDisplayBongPage* m_pBongPage;
  CChartPropertyDisplayPNFPage* m_pPNFPage;
  CChartPropertyDisplaySamsunPage* m_pSamsunPage;
  CChartPropertyDisplaySwingPage* m_pSwingPage;
  CChartPropertyDisplayKagiPage* m_pKagiPage;
  CChartPropertyDisplayRenkoPage* m_pRenkoPage;
  CChartPropertyDisplayTurnPage* m_pTurnPage;
  CChartPropertyDisplayCountClockPage* m_pCountClockPage;
  CChartPropertyDisplayDistributePage* m_pDistributePage;
  UINT m_uOption = 0;
  CHART_PROPERTY m_ChartProperty;
  CWnd* m_pParent;
  CString m_strHostListText;
};
