#pragma once
// The formula trees of the side bar: one tree per formula kind (indicators 1, signals 3,
// ShowMe 6, PaintBar 7), each a copy of the side bar's master tree kept in step with the
// formula notices, and the tree of the market formulas the host hands over. A formula is
// applied by a double click (one click in one-click mode) or dragged onto a chart pane.
#include <cstddef>
#include <cstdint>

#include "formulaui/manager.h"
#include "stratlab/shell/shortcuttree.h"

class CArchive;

// ---- Market formulas ---------------------------------------------------------------------------

#pragma pack(push, 1)
// One market formula as the host lists it; the values are the host's, passed on unchanged.
struct MarketFormulaRecord {
  int32_t nMarketType;  // 0 indicator, 1 ShowMe, 2 PaintBar, 3 signal
  int32_t nValue4;
  int32_t nValue8;
  char reserved12[10];
  int32_t nValue22;
  int32_t nValue26;
  char szName[64];  // blank-padded
  char reserved94[21];
  char cFlag;
};
// The extra information of a dragged market formula.
struct MarketFormulaDragInfo {
  char cFlag = '0';
  int32_t nObjectKind = -1;  // 157-160
  char szName[64] = {};
  int32_t nValue4 = 0;
  int32_t nValue8 = 0;
  int32_t nValue22 = 0;
  int32_t nValue26 = 0;
};
#pragma pack(pop)
static_assert(sizeof(MarketFormulaRecord) == 116, "market record");
static_assert(offsetof(MarketFormulaRecord, nValue22) == 22 && offsetof(MarketFormulaRecord, szName) == 30 &&
                  offsetof(MarketFormulaRecord, cFlag) == 115,
              "market record fields");
static_assert(sizeof(MarketFormulaDragInfo) == 85, "market drag block");
static_assert(offsetof(MarketFormulaDragInfo, nValue4) == 69 && offsetof(MarketFormulaDragInfo, nValue26) == 81,
              "market drag fields");

// The host's market formula lists (CPtrArray of MarketFormulaRecord*; null where absent).
// Lists 0-3 are the first section, 5-8 the second; 4 and 9 are not shown.
struct MarketFormulaLists {
  CPtrArray* lists[10] = {};
};

// What a market formula's click hands to the chart.
struct MarketFormulaRequest {
  int32_t nMarker = 1;
  _FORMULA_BASICINFO info;  // the market name and formula kind 1, 6, 7 or 3
  int32_t nValue22 = 0;
  int32_t nValue26 = 0;
  int32_t nValue4 = 0;
  int32_t nValue8 = 0;
  char cFlag = 0;
};

// ---- Trees -------------------------------------------------------------------------------------

// One group's expand state (0 none, 1 collapsed, 2 expanded) by its name.
struct FormulaTreeExpandState {
  CString strName;
  int32_t nState = 0;
};

// wParam: a CPtrArray that receives a new FormulaTreeExpandState per group (the caller
// frees them); returns 0.
constexpr UINT WM_FORMULATREE_GETEXPAND = 16024;
// wParam: a CPtrArray of FormulaTreeExpandState replayed on the groups of those names.
constexpr UINT WM_FORMULATREE_SETEXPAND = 16025;

// Node kinds only these trees use, beside formulaui's.
enum : int32_t { kNodeGroup = -1, kNodeCompoundStrategy = 6, kNodeWizardCompound = 8, kNodeExported = 9 };

class STRATLAB_API CFormulaTreeCtrl : public CShortCutTreeCtrl {
  DECLARE_DYNAMIC(CFormulaTreeCtrl)
 public:
  // Copies the first root of the master tree at once; IsCopied() is false without one.
  CFormulaTreeCtrl(int nKind, CPtrArray* pMasterRoots);
  ~CFormulaTreeCtrl() override;

  BOOL IsCopied() const { return m_roots.GetSize() > 0; }
  int GetFormulaKind() const { return m_nKind; }
  _FORMULATREE_NODE_INFO* GetShownRoot() const;
  _FORMULATREE_NODE_INFO* GetCompoundFolder() const { return m_pCompoundFolder; }
  _FORMULATREE_NODE_INFO* GetWizardFolder() const { return m_pWizardFolder; }
  _FORMULATREE_NODE_INFO* GetExportedFolder() const { return m_pExportedFolder; }
  HTREEITEM GetNodeItem(const _FORMULATREE_NODE_INFO* pNode) const;

  void Serialize(CArchive& ar) override;

  // A formula-change notice on this tree's copy and items.
  void ApplyNotice(const _MODIFY_FORMULA_TREE& notice);
  // The formula's in-use flag and bold look.
  void MarkInUse(LPCSTR lpszName, int nKind, LPCSTR lpszPath, int bOpen);
  void FreeCopy();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnGetExpand(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetExpand(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ActOn(HTREEITEM hItem);
  _FORMULATREE_NODE_INFO* MakeFolder(int nPart);
  _FORMULATREE_NODE_INFO* NoticeParent(const _MODIFY_FORMULA_TREE& notice, BOOL bMake);
  void InsertItems(_FORMULATREE_NODE_INFO* pNode, HTREEITEM hParent, HTREEITEM hAfter);
  void InsertSortedItem(_FORMULATREE_NODE_INFO* pNode);
  void ForgetItems(_FORMULATREE_NODE_INFO* pNode);
  void SetLook(HTREEITEM hItem, const _FORMULATREE_NODE_INFO* pNode);
  void ApplyExpandStates(const CPtrArray& states);

  int32_t m_nKind;
  int m_nImage = 0;
  int m_nSelectedImage = 1;
  CPtrArray m_roots;
  _FORMULATREE_NODE_INFO* m_pCompoundFolder = nullptr;
  _FORMULATREE_NODE_INFO* m_pWizardFolder = nullptr;
  _FORMULATREE_NODE_INFO* m_pExportedFolder = nullptr;
  CMapPtrToPtr m_items;  // node -> tree item
};

class STRATLAB_API CFormulaMarketTreeCtrl : public CShortCutTreeCtrl {
  DECLARE_DYNAMIC(CFormulaMarketTreeCtrl)
 public:
  explicit CFormulaMarketTreeCtrl(MarketFormulaLists* pLists);
  ~CFormulaMarketTreeCtrl() override;

  void Serialize(CArchive& ar) override;
  // Folder k of section s (0 or 1); null when not made.
  HTREEITEM GetFolderItem(int nSection, int nFolder) const { return m_folders[nSection * 4 + nFolder]; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void ActOn(HTREEITEM hItem);

  MarketFormulaLists* m_pLists;
  HTREEITEM m_folders[8] = {};
};

// Every live formula tree, in creation order.
STRATLAB_API const CPtrArray& FormulaTreeRegistry();
// A notice to every registered tree of its formula kind (the signal tree also for kind 5).
STRATLAB_API void NotifyFormulaTrees(const _MODIFY_FORMULA_TREE* pNotice);
STRATLAB_API void MarkFormulaInUse(CFormulaTreeCtrl* pTree, LPCSTR lpszName, int nKind, LPCSTR lpszPath, int bOpen);
STRATLAB_API void FreeFormulaTreeCopy(CFormulaTreeCtrl* pTree);
// Whether a tree of formula kind nTreeKind takes notices of formula kind nKind.
inline bool FormulaTreeTakesKind(int nTreeKind, int nKind) { return nTreeKind == nKind || (nTreeKind == 3 && nKind == 5); }

// ---- Tree nodes, shared with the side bar's master trees ---------------------------------------
namespace formulanodes {

// A new group node (empty children record) or formula node (a new item of the kind, name
// and path) named lpszName.
STRATLAB_API _FORMULATREE_NODE_INFO* NewNode(int nNodeKind, LPCSTR lpszName, int nFormulaKind, LPCSTR lpszPath);
inline bool IsGroup(const _FORMULATREE_NODE_INFO* pNode) { return pNode && pNode->group && !pNode->item; }
// An independent copy of a node and everything below it.
STRATLAB_API _FORMULATREE_NODE_INFO* CopyNode(const _FORMULATREE_NODE_INFO* pNode, _FORMULATREE_NODE_INFO* pParent);
// Puts the node in its sorted place among the parent's groups or formulas and returns that
// index; the parent gets a list when it has none.
STRATLAB_API INT_PTR InsertSorted(_FORMULATREE_NODE_INFO* pParent, _FORMULATREE_NODE_INFO* pNode);
// Takes the node out of its parent's list (the node stays).
STRATLAB_API void Detach(_FORMULATREE_NODE_INFO* pNode);
// The parent's own group or formula of that name, or null.
STRATLAB_API _FORMULATREE_NODE_INFO* FindChild(const _FORMULATREE_NODE_INFO* pParent, LPCSTR lpszName, bool bGroup);
// Whether pNode is pAncestor or lies below it.
STRATLAB_API bool IsWithin(const _FORMULATREE_NODE_INFO* pNode, const _FORMULATREE_NODE_INFO* pAncestor);
// Group by name from the root; an empty name is the root itself.
STRATLAB_API _FORMULATREE_NODE_INFO* FindGroup(_FORMULATREE_NODE_INFO* pRoot, LPCSTR lpszName);

}  // namespace formulanodes
