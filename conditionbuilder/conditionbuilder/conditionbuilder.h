#pragma once
// The condition wizard: composing signal formulas and compound conditions from condition
// items. CConditionbuilder is what a host uses: it makes the wizard as a child of the
// host's window, moves it, asks before closing and gives it new colours. The wizard's
// window and panes are in window.h, its data files in conditionfiles.h.
#include "conditionbuilder/conditionfiles.h"

class CConditionbuilderWnd;

// What a host hands to Create to name itself; the wizard keeps it and calls nothing on it.
struct _IConditionbuilder {};

class CONDITIONBUILDER_API CConditionbuilder {
 public:
  CConditionbuilder() = default;
  CConditionbuilder(const CConditionbuilder&) = default;
  CConditionbuilder& operator=(const CConditionbuilder&) = default;
  // The window belongs to its parent and stays.
  virtual ~CConditionbuilder();

  // Makes the wizard at pRect in pParent's client area; nonzero when its window exists.
  // pMainFrame is not used.
  int Create(_IConditionbuilder* pHost, RECT* pRect, CWnd* pParent, CWnd* pMainFrame);
  void MoveWindow(int x, int y, int cx, int cy);
  void DestroyWindow();
  // 1 when the host may close the wizard (unsaved work saved or given up), 0 when not.
  int CheckOperation();
  // nColors is the address of eight COLORREFs: the wizard's new colours.
  void ChangeColor(INT_PTR nColors);

  CConditionbuilderWnd* GetWindow() const { return m_pWnd; }

 protected:
  CConditionbuilderWnd* m_pWnd = nullptr;
};
