#pragma once
// What every short-cut side bar of the process shares: the master formula trees the bars'
// formula trees are copied from, the host's market formula lists and reference groups, the
// search history, and the notices of formula changes and of formulas coming into use.
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

struct MarketFormulaLists;
struct _MODIFY_FORMULA_TREE;

// The folders the host wants (TivGetKindList); the same entries travel on the pipe.
struct ShortCutFolderEntry {
  int32_t nLength = 0;      // of the caption
  char* pszText = nullptr;  // caption, may be null (new[]; freed with the list)
  int32_t nKind = 0;        // one folder bit: 1, 2, 4 ... 512
};
struct STRATLAB_API ShortCutFolderList {
  int32_t nFlag = 0;  // 0: no side bar
  CPtrArray entries;  // ShortCutFolderEntry*, owned
  ShortCutFolderList() = default;
  ShortCutFolderList(const ShortCutFolderList&) = delete;
  ShortCutFolderList& operator=(const ShortCutFolderList&) = delete;
  ~ShortCutFolderList() { Clear(); }
  void Clear();
};

// The host's reference-item groups (TivGetInterestGroupItems).
struct ReferItem {
  CString strText;
  CString strCode;
};
struct STRATLAB_API ReferItemGroup {
  CString strName;
  CPtrArray items;  // ReferItem*, owned
  ~ReferItemGroup();
};

namespace sidebar {

// The master trees of formula kinds 1, 3, 6 and 7 (null for other kinds), each loaded once.
STRATLAB_API void LoadMasterFormulaTrees();
STRATLAB_API CPtrArray* MasterFormulaTree(int nKind);
// The market lists the first top window hands its host; made on first use.
STRATLAB_API MarketFormulaLists* SharedMarketFormulaLists();
STRATLAB_API CPtrArray& SharedReferItemGroups();  // ReferItemGroup*
// Frees the masters, the market lists and the reference groups (library end).
STRATLAB_API void FreeSideBarData();

// A formula-tree notice from the formula manager: the masters first, then every live tree.
STRATLAB_API void ApplyFormulaNotice(const _MODIFY_FORMULA_TREE* pNotice);
// A formula came into use on its first chart (1) or left its last one (0): the editor or
// the condition wizard hears of it, the trees and the master show it.
STRATLAB_API void AnnounceFormulaUse(int nKind, LPCSTR lpszName, LPCSTR lpszPath, int bInUse);

// The search texts of every bar, sorted.
STRATLAB_API const CStringArray& SearchHistory();
STRATLAB_API void AddSearchText(LPCSTR lpszText);

}  // namespace sidebar
