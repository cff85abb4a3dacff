#pragma once
// Price steps: a price moved by a number of ticks, the order price a strategy signal asks
// for, and half-up rounding; and CBaseWnd, the small base window of order screens.
//
// Prices are plain doubles in the instrument's unit (not scaled by its decimals). The
// tick is the instrument's tick size, the same at every price level. Nothing here rounds
// or checks limits unless it says so.
#include "platform/afxwin.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;
struct ORDERSET_STRUCT;  // dealpad/orderset.h
class CScreenBase;

// The tick size of the instrument; 0.0 without one. The price is not used.
DEALPAD_API double GetHokaUnitPrice(CODE_TABLE* pCode, double dPrice);
// The price moved by nSteps ticks (negative steps move down); 0 steps give the price bit
// for bit. Moving down asks the tick 0.001 below the current price, so a level-dependent
// tick would take the lower band at a band edge.
DEALPAD_API double GetHokaPrice(CODE_TABLE* pCode, double dPrice, int nSteps);
// floor(value x 10^digits + 0.500001) / 10^digits: values a hair below a half, as their
// binary form leaves them, round up.
DEALPAD_API double roundup(double dValue, int nDigits);
// The order price of a signal, rounded with roundup to 5 decimals. Kinds: 0 the base;
// 1-5 that many ticks from the base towards the side (up for a buy); 7 -1.0 (market);
// 8 the limit price (upper for a buy, lower for a sell, the base where that is 0); 11-15
// 1-5 ticks up and 16-20 1-5 ticks down from the base; 21 upper; 22 lower; any other kind
// the price. For market kind 'L' a result of 0 or less becomes one tick.
DEALPAD_API double GetSignalPrice(CODE_TABLE* pCode, double dPrice, int bBuy, double dUpper, double dLower,
                                  double dBase, int nKind);

// The base window of order screens: the instrument with its decimals, an argument value
// and the owner screen's status bar. No screen derives from it yet.
class DEALPAD_API CBaseWnd : public CWnd {
  DECLARE_DYNAMIC(CBaseWnd)
 public:
  CBaseWnd();
  ~CBaseWnd() override;

  // Stores the instrument and takes its decimals.
  virtual void SetCodeTable(CODE_TABLE* pCode);
  virtual CODE_TABLE* GetCodeTable();

  void SetArgument(unsigned long ulArgument) { m_ulArgument = ulArgument; }
  unsigned long GetArgument() const { return m_ulArgument; }
  int GetDecimal() const { return m_nDecimal; }
  // The instrument's price decimals; 0 without an instrument.
  int DecimalUnit();
  double roundup(double dValue, int nDigits) { return ::roundup(dValue, nDigits); }
  // The user's order settings as COrderSetupDlg::LoadParam reads them.
  ORDERSET_STRUCT GetOrderSettingInfo();

  // The screen that contains this window, asked of the main window (4163); null when
  // there is none.
  CScreenBase* GetScreenBaseWnd();
  // Shows the text in the owner screen's status bar; nothing without a screen.
  void SetStatusBarText(CString strText);
  // The same with a string of the language resources, or its piece nPiece ('|'-separated)
  // when nPiece is 0 or more.
  void SetStatusBarText(UINT nStringID, int nPiece);

 protected:
  CODE_TABLE* m_pCodeTable = nullptr;
  unsigned long m_ulArgument = 16;
  int m_nDecimal = 0;
};
