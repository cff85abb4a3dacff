#pragma once
// The y-axis display dialog for an object moved or copied into another pane: whether the
// object keeps its own value axis (right, left or both sides) or shares the scale of a series
// of the pane. A stand-in that keeps what the canvas gives it and answers with its choice;
// its window belongs to the canvas dialogs' share.
#include "stratlab/shell/module.h"

class CChartObject;

class STRATLAB_API CDSPYAxisDlg {
 public:
  enum : int { kRight = 0, kLeft = 1, kBoth = 2, kMerge = 3 };

  explicit CDSPYAxisDlg(CWnd* pParent) : m_pParent(pParent) {}
  virtual ~CDSPYAxisDlg() = default;

  // The object the question is about, and the pane's series it may merge with.
  void SetObject(CChartObject* pObject) { m_pObject = pObject; }
  CChartObject* GetObject() const { return m_pObject; }
  // Shown modally; the stand-in has no window and answers IDOK with the choice as set.
  virtual INT_PTR DoModal() { return IDOK; }

  // After OK: 0 right, 1 left, 2 both sides, 3 merged with the partner.
  int GetChoice() const { return m_nChoice; }
  void SetChoice(int nChoice) { m_nChoice = nChoice; }
  CChartObject* GetMergePartner() const { return m_pPartner; }
  void SetMergePartner(CChartObject* pPartner) { m_pPartner = pPartner; }
  CWnd* GetParent() const { return m_pParent; }

 private:
  CWnd* m_pParent;
  CChartObject* m_pObject = nullptr;
  CChartObject* m_pPartner = nullptr;
  int m_nChoice = kRight;
};
