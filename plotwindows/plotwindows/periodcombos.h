#pragma once
// The period combos of the chart toolbar: minutes per bar and ticks per bar. Each lists its
// built-in periods and the periods the user typed before, sorted ascending. A typed period
// that the chart host accepts and that is not listed yet is remembered in
// ".\SysFiles\user\ChartPeriodInfo.ini": section [MIN] or [TICK], key Period, the values as
// "%d|" each, oldest first, at most the last ten (7 and 45 are stored as "7|45|"). Only the
// first 260 characters of the value are read; stored values outside the combo's range are
// neither listed nor kept. The list is filled anew whenever the combo takes the focus, so a
// period saved by one combo shows in every other combo of its kind.
#include "widgetplus/combos.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

// The settings file of the remembered periods.
#define CHART_PERIOD_INFO_FILE ".\\SysFiles\\user\\ChartPeriodInfo.ini"

class PLOTWINDOWS_API CChartPeriodCombo : public CPeriodInputCombo {
  DECLARE_DYNCREATE(CChartPeriodCombo)
 public:
  CChartPeriodCombo();
  ~CChartPeriodCombo() override;

  // What a kind of combo decides. The base has no list, no section and no range (-1 to -1).
  virtual void InitInputLimit();
  // A new array the caller frees with delete[]; null (count untouched) without a list.
  virtual int* GetDefaultPeriodList(int& nCount);
  virtual CString GetPeriodSectionName();
  virtual void GetPeriodRange(int& nMin, int& nMax);

  // The remembered periods within the range, oldest first.
  void LoadUserPeriods(CDWordArray& arPeriods);
  // Appends the value to the remembered periods, keeping the last ten.
  void SaveUserPeriod(int nValue);
  // Index of the first item whose text equals pszText exactly, else -1.
  int FindPeriodItem(const char* pszText);
  // Selects that item, or item 0 when there is none; -1 for an empty list.
  int SelectPeriodItem(const char* pszText);
  // Adds the built-in and remembered periods, sorted, as "%d" items.
  void FillPeriodList();
  // Fills the list anew and puts the edit text back (all selected).
  void RefreshPeriodList();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPeriodConfirmed();
  afx_msg void OnSetFocusReflect();
  DECLARE_MESSAGE_MAP()
};

// Minutes per bar: 1 to 400, three digits.
class PLOTWINDOWS_API CChartMinPeriodCombo : public CChartPeriodCombo {
  DECLARE_DYNCREATE(CChartMinPeriodCombo)
 public:
  void InitInputLimit() override;
  int* GetDefaultPeriodList(int& nCount) override;
  CString GetPeriodSectionName() override;
  void GetPeriodRange(int& nMin, int& nMax) override;
};

// Ticks per bar: 1 to 300 typed; the built-in list goes on to 500 and 1000.
class PLOTWINDOWS_API CChartTickPeriodCombo : public CChartPeriodCombo {
  DECLARE_DYNCREATE(CChartTickPeriodCombo)
 public:
  void InitInputLimit() override;
  int* GetDefaultPeriodList(int& nCount) override;
  CString GetPeriodSectionName() override;
  void GetPeriodRange(int& nMin, int& nMax) override;
};
