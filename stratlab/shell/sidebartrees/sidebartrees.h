#pragma once
// The side bar's symbol and chart-kind folders: the chart-type tree (the chart kinds, the
// last kind and code of the synthetic chart), the watch-list tree (the host's watch-list
// groups, each group's symbols asked for when it is first opened, one group open at a time)
// and the reference-item tree (the host's reference groups). A click (single in one-click
// mode, else double) acts on the chart view of the tree's top window; symbols drag to a pane.
#include <cstdint>

#include "dragdropblock.h"
#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/shortcuttree.h"

class CArchive;
class CStratlabChart;
struct CHART_PROPERTY;

// The drag content of a symbol: kind 1 (watch list, the code then the name) or 6 (reference
// item, the code then the text), the record drop targets read through legacykit.
using DragSymbolInfo = DragDropSymbol;

// The chart view a tree acts on: the one set for it, else its top window's.
STRATLAB_API CStratlabChart* TreeChartView(const CWnd* pTree, CStratlabChart* pSet);

class STRATLAB_API CChartTypeTreeCtrl : public CShortCutTreeCtrl {
 public:
  static constexpr UINT kControlId = 10001;

  CChartTypeTreeCtrl();
  ~CChartTypeTreeCtrl() override;

  void SetChartView(CStratlabChart* pView) { m_pChartView = pView; }
  CStratlabChart* GetChartView() const { return TreeChartView(this, m_pChartView); }
  // Sets the record's chart kind and style by the entry; other indices change nothing.
  static void ApplyChartKind(int nIndex, CHART_PROPERTY& property);
  // Chart mode 4 only: opens the last code again in the last kind.
  void RestoreLastChart();
  int GetLastChartKind() const { return m_nLastChartKind; }
  const CString& GetLastFullCode() const { return m_strLastFullCode; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Choose(BOOL bDoubleClick);
  int ChartMode() const;

  int32_t m_nLastChartKind;
  CString m_strLastFullCode;
  CStratlabChart* m_pChartView;
};

class STRATLAB_API CInterestItemTreeCtrl : public CShortCutTreeCtrl {
 public:
  static constexpr UINT kFocusMessage = 11024;
  static constexpr UINT_PTR kWaitTimer = 10000;

  // A node of the tree: a group (kind 0) with its symbols, or a symbol (kind 10).
  struct Node {
    HTREEITEM hItem = nullptr;
    int nKind = 0;
    CString strText;
    CString strCode;
    CPtrArray children;     // Node*, groups only
    Node* pParent = nullptr;
  };

  CInterestItemTreeCtrl();
  ~CInterestItemTreeCtrl() override;

  void SetChartView(CStratlabChart* pView) { m_pChartView = pView; }
  CStratlabChart* GetChartView() const { return TreeChartView(this, m_pChartView); }

  // The host's answer for a group (or, without one, kind -1: no request is pending any more;
  // kind 0 or 1: that kind's groups are reloaded), handed to every live tree.
  static void ReceiveInterestItems(INTEREST_GROUP* pGroup, int nKind);
  // Stores 1, 1; loading reads and ignores two ints.
  void Serialize(CArchive& ar) override;

  int GetInterestKind() const { return m_nInterestKind; }
  BOOL IsRequestPending() const { return m_bRequestPending; }
  HTREEITEM GetOpenedGroup() const { return m_hLastOpened; }
  int GetGroupCount() const { return static_cast<int>(m_Groups.GetSize()); }
  const Node* GetGroup(int nIndex) const { return static_cast<const Node*>(m_Groups[nIndex]); }
  // Opens a group as the user does (the tree's own expanding handler runs).
  void OpenGroup(int nIndex);
  // Acts on a symbol as a click does.
  void PickSymbol(HTREEITEM hItem);

  static int LiveTreeCount();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnFocusTree(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Build();
  void FreeNodes();
  void InsertItems(Node* pGroup, const INTEREST_GROUP& record);
  void DropItems(Node* pGroup);
  void ExpandInternally(HTREEITEM hItem, UINT nCode);
  Node* GroupNodeNamed(const CString& strName) const;

  CPtrArray m_Groups;           // Node*, in display order
  int m_nInterestKind;
  CPtrArray* m_pGroupList;      // the module-wide list of the kind, or null
  BOOL m_bRequestPending;
  BOOL m_bInternalExpand;
  HTREEITEM m_hLastOpened;
  CStratlabChart* m_pChartView;
};

class STRATLAB_API CReferItemTreeCtrl : public CShortCutTreeCtrl {
 public:
  // pGroups: ReferItemGroup*, the host's reference groups (not owned).
  explicit CReferItemTreeCtrl(CPtrArray* pGroups);
  ~CReferItemTreeCtrl() override;

  void SetChartView(CStratlabChart* pView) { m_pChartView = pView; }
  CStratlabChart* GetChartView() const { return TreeChartView(this, m_pChartView); }
  void Serialize(CArchive& ar) override;
  // Acts on an item as a click does; groups do nothing.
  void PickItem(HTREEITEM hItem);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CPtrArray* m_pGroups;
  CStratlabChart* m_pChartView;
};
