#pragma once
// The property sheets of the speed-resistance arc (template 15049) and fan (15051), each with
// three pages: "显示" (pen style, colour, weight and the tool's switches), "输入" (the two
// points' times, shown, and prices, edited) and "属性" (eight ratio rows, each a box and a
// ratio, and "初始值" for the built-in set). The display and ratio pages can store their part
// in the tool's section of the defaults file; the value page has no default box. The sheets
// open on the display page, and OK always ends with IDOK.
#include "stratlab/tools/fibonacci/fibo_pages.h"
#include "stratlab/tools/sheets/tool_sheet.h"
#include "stratlab/tools/speedresistance/speed_resistance.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

// The arc's display page (15048): 9600 whole circles, 378 labels, 384 ratio, 386 price; the
// last two are greyed while 378 is off.
class STRATLAB_API CSpeedRegistanceArcPage
    : public CToolFieldPage<SPEEDARC_PROPERTY, SPEEDARC_STYLE, &SPEEDARC_PROPERTY::style, SaveSpeedArcStyleDefaults,
                            CToolPenPage> {
 public:
  CSpeedRegistanceArcPage();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowDataClicked();
  DECLARE_MESSAGE_MAP()

};

// The fan's display page (15050): 9600 time division, 9601 price division.
class STRATLAB_API CSpeedRegistanceFanPage
    : public CToolFieldPage<SPEEDFAN_PROPERTY, SPEEDFAN_STYLE, &SPEEDFAN_PROPERTY::style, SaveSpeedFanStyleDefaults,
                            CToolPenPage> {
 public:
  CSpeedRegistanceFanPage();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The value page of either sheet, over the point values at nOffset of the sheet's record:
// 11129 and 11130 the times (dates only on day-based charts), 10022 and 10023 the prices in
// the chart's notation and decimals.
class STRATLAB_API CSpeedResistanceValuePage : public CFiboArcValue {
 public:
  CSpeedResistanceValuePage(UINT nIDTemplate, size_t nOffset) : CFiboArcValue(nIDTemplate, nOffset, true) {}
};

// The ratio page of either sheet, over the ratio set at nOffset: row i is box 9600 + i and
// edit 10022 + i; an empty edit is ratio 0, unticked. 10146 puts back 33.33 and 66.66.
class STRATLAB_API CSpeedResistanceRatioPage : public CToolPage {
 public:
  CSpeedResistanceRatioPage(UINT nIDTemplate, size_t nOffset, void (*pSave)(const FIBO_LEVELS&));
  void SetValues(const void* pRecord) override;
  int GetValues(void* pRecord) override;
  void SaveDefaults(const void* pRecord) override;

  FIBO_LEVELS m_Levels;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnInitValues();
  DECLARE_MESSAGE_MAP()

  void ShowRatios();
  size_t m_nOffset;
  void (*m_pSave)(const FIBO_LEVELS&);
  widgetlegacy::CNumEdit m_edRatios[kFiboLevelCount];
};

class STRATLAB_API CSpeedRegistanceArcSheet : public CToolSheetOf<SPEEDARC_PROPERTY> {
 public:
  CSpeedRegistanceArcSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  CSpeedRegistanceArcPage& GetDisplayPage() { return m_DisplayPage; }

 private:
  CSpeedRegistanceArcPage m_DisplayPage;
  CSpeedResistanceValuePage m_ValuePage;
  CSpeedResistanceRatioPage m_RatioPage;
};

class STRATLAB_API CSpeedRegistanceFanSheet : public CToolSheetOf<SPEEDFAN_PROPERTY> {
 public:
  CSpeedRegistanceFanSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);
  CSpeedRegistanceFanPage& GetDisplayPage() { return m_DisplayPage; }

 private:
  CSpeedRegistanceFanPage m_DisplayPage;
  CSpeedResistanceValuePage m_ValuePage;
  CSpeedResistanceRatioPage m_RatioPage;
};
