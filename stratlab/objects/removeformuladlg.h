#pragma once
// The dialog that removes formula objects from a chart: one grid row per entry the chart
// shell hands in, with a check box, the kind's name and the object's name. OK leaves only the
// ticked entries in the list, in row order, and frees the others; Cancel leaves the list as
// it was.
#include "legacytable.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

// One formula object offered for removal; made by the chart shell, freed by the grid when
// it is not ticked at OK, else by the shell after the removal.
struct REMOVE_FORMULA_ITEM {
  virtual ~REMOVE_FORMULA_ITEM() = default;
  int kind = 0;  // 151 indicator, 152 and 153 strategy, 155 ShowMe, 156 PaintBar
  CString name;  // as the grid shows it
  CString text;  // the shell's: the formula's file path
  HWND hWnd = nullptr;  // the shell's: the canvas window the object stands on
};

class STRATLAB_API CFormulaObjectGrid : public legacytable::CTablekitCtrl {
 public:
  CFormulaObjectGrid();
  ~CFormulaObjectGrid() override;

  // The REMOVE_FORMULA_ITEM list the rows are made from (not owned); null: no rows.
  void SetEntryList(CPtrArray* pList) { m_pList = pList; }
  void OnSetup() override;
  // A ticked or cleared row stays a row of its own: the heading has no check box for all.
  int OnCellTypeNotify(LONG nTypeId, int nCol, LONG nRow, LONG nMsg, LONG_PTR nParam) override;
  // The kind column's text: string 62693's item for the kind, empty for other kinds.
  static CString GetKindName(int nKind);
  // The list keeps the entries of ticked rows in row order; the others are freed.
  void CollectTicked();
  // The row's check box is ticked (1) or not (0).
  int GetCheck(LONG nRow);
  void SetCheck(LONG nRow, int bTicked);

  // The column proportions, in ten-thousandths of the grid's width.
  static const LONG kColumnShares[3];

 private:
  CPtrArray* m_pList = nullptr;
};

class STRATLAB_API CRemoveFormulaDlg : public CDefDlg {
 public:
  enum { IDD = 15305 };
  // pItems: REMOVE_FORMULA_ITEM entries, the caller's list.
  CRemoveFormulaDlg(CPtrArray* pItems, CWnd* pParent);
  ~CRemoveFormulaDlg() override;

  CFormulaObjectGrid& GetGrid() { return m_Grid; }
  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;

  CFormulaObjectGrid m_Grid;
};
