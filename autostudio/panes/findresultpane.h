#pragma once
// A find-result pane (118 or 119): the hits of a find in the strategy files in a tree grid,
// one top-level row for the first hit of each strategy and a child row below it for each
// further hit. A double click opens the strategy at the hit's line.
#include "find/findinfiles.h"
#include "hierview.h"
#include "platform/afxwin.h"

class CXTPPropExchangeXMLNode;

namespace autostudio {

class CFindResultPane : public CWnd {
 public:
  ~CFindResultPane() override;
  BOOL Create(CWnd* pParent, UINT nID);

  // Takes the results; with append they follow the earlier ones, else they replace them.
  void ShowResults(CFindResultList results, BOOL bAppend);
  // Col0Width to Col2Width of the pane's section (100 when absent).
  void ExchangeSettings(CXTPPropExchangeXMLNode* pSection);
  // Opens the strategy of a row at its hit's line; FALSE when the row has no hit or the
  // strategy cannot be opened.
  BOOL OpenRow(CTreeGridItem* pRow);

  const CFindResultList& GetResults() const { return m_results; }
  CTreeGridCtrl& GetGrid() { return m_grid; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnGridNotify(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Rebuild();

  CFindResultList m_results;
  CTreeGridCtrl m_grid;
};

}  // namespace autostudio
