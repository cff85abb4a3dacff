#pragma once
// The chart of the overview boards' spot board (the option total board's chart tab): a chart
// order window with the board's toolbar, its own symbol selector reporting to itself, and the
// board's basic chart form. The board creates it as a child (identifier 1000), sets itself as
// the link window and drives it with OnDefaultJongmok, SetActiveATLChart2 and
// WM_TIV_FORWARD_JUMUN.
#include "plotwindows/chartorderchartwnd.h"

class PLOTWINDOWS_API CJusikBoardviewsChartWnd : public CChartOrderChartWnd {
  DECLARE_DYNCREATE(CJusikBoardviewsChartWnd)
 public:
  CJusikBoardviewsChartWnd();
  ~CJusikBoardviewsChartWnd() override;

  // The owner's screen, kept for the owner.
  void SetScreenBase(CWnd* pScreen) { m_pScreen = pScreen; }
  CWnd* GetScreenBase() const { return m_pScreen; }
  void SetCodeSelectType(long nType) { m_nCodeSelectType = nType; }
  // Loads the symbol last chosen in any selector, shown in the selector and focused.
  void OnDefaultJongmok();
  void Serialize(CArchive& ar) override;

  UINT GetJongMokSelectDlgTabStyle(int nTab) override;
  void GetToolBarSettings(UINT& nCodeSelectType, int& nFlagsA, int& nFlagsB, CWnd*& pSelectorWnd) override;

 protected:
  const char* BasicChartFormName() const override { return "SpotBoardviews"; }

  CWnd* m_pScreen = nullptr;
  long m_nCodeSelectType = 0x8001;
};
