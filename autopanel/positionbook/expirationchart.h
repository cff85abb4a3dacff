#pragma once
// COPBExpirationPnLChart: the chart of the position book's right pane, for now a plain window
// with the operations the main window and the chart pane call; it draws nothing.
#include "autopanel/positionbook.h"

namespace autopanel {

class AUTOPANEL_API COPBExpirationPnLChart : public CWnd {
  DECLARE_DYNAMIC(COPBExpirationPnLChart)
 public:
  COPBExpirationPnLChart();
  ~COPBExpirationPnLChart() override;

  virtual int SetItems(CPtrArray* pItems);
  virtual int AddItem(OPB_ITEM* pItem, double dPrice);
  virtual int RemoveItem(OPB_ITEM* pItem);
  virtual int ModifyItem(OPB_ITEM* pItem, double dPrice);
  virtual int ClearItems();
  virtual void CheckUnderlying(OPB_ITEM* pItem, int bSelected);
  virtual int SetFocusedItem(OPB_ITEM* pItem);
  virtual void ApplyQuotes(CPtrArray* pList, int nKind);
  virtual void SetActive(int bActive);
  virtual void UpdateVolatilityValue();
  virtual int GetNoDrawFlag() const { return m_bNoDraw; }
  virtual void SetGridWnd(COPBBaseGrid* pGrid) { m_pGrid = pGrid; }
  virtual void SetProperty(OPB_PROPERTY* pProperty) { m_pProperty = pProperty; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 protected:
  COPBBaseGrid* m_pGrid = nullptr;
  OPB_PROPERTY* m_pProperty = nullptr;
  int m_bNoDraw = 0;
  int m_bActive = 1;
};

}  // namespace autopanel
