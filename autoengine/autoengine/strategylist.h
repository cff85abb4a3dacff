#pragma once
// The strategy list: the user's strategies in a tree of groups, stored enciphered (CSecurityXML,
// aligned) in "Spot\StrategyList.sgl" (the current folder):
//   Groups / Group Name=... Expand=n (its Groups, then its Strategy elements, to any depth)
//          / Strategy Name=...
// A strategy's file is the module folder + "Spot\" + its name + ".qssx", whatever its group.
#include "platform/afx.h"
#include "platform/afxcoll.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

// One node of the tree: the root, a group or a strategy. A node owns the nodes of its arrays.
struct AUTOENGINE_API _QV_STRATEGY_LIST {
  _QV_STRATEGY_LIST() = default;
  _QV_STRATEGY_LIST(const _QV_STRATEGY_LIST&) = delete;
  _QV_STRATEGY_LIST& operator=(const _QV_STRATEGY_LIST&) = delete;
  ~_QV_STRATEGY_LIST() { RemoveAllChildren(0); }

  // Frees every child. With bDeleteFile 1 the files of this node's own strategies are deleted
  // (the sub-groups' strategy files stay); a file that cannot be deleted is skipped and the
  // clearing goes on; then one message box names each such file once, the result is 0 and
  // *pFailed holds their paths, one a line.
  int RemoveAllChildren(int bDeleteFile, CString* pFailed = nullptr);

  void* hTreeItem = nullptr;  // the screens' tree item; never set by the engine
  int nExpand = 0;            // a group's expanded state
  CString strName;
  CString strPath;            // a strategy's file; empty for groups and the root
  int bGroup = 1;             // 1 the root and groups, 0 strategies
  CPtrArray arrGroup;         // _QV_STRATEGY_LIST*, child groups in file order
  CPtrArray arrStrategy;      // _QV_STRATEGY_LIST*, this group's strategies in file order
  _QV_STRATEGY_LIST* pParent = nullptr;
};

class AUTOENGINE_API CSpotFileManager {
 public:
  CSpotFileManager() {}
  ~CSpotFileManager() {}
  CSpotFileManager& operator=(const CSpotFileManager&) { return *this; }

  // Converts old strategy files, then appends the list file's tree to the (empty) root;
  // strategies whose file is missing are left out. 0 only when no XML document can be made.
  static int LoadStrategy(_QV_STRATEGY_LIST* pRoot);
  // Writes the tree below the root (groups before strategies in each element); 0 only when no
  // XML document can be made.
  static int SaveStrategy(_QV_STRATEGY_LIST* pRoot);
  // Replaces the module folder (it should end in a separator).
  static void SetModulePath(LPCSTR lpszPath);
  // The module folder + "Spot\" + name + ".qssx".
  static CString GetStrategyPath(LPCSTR lpszName);
  // The list file, relative to the current folder.
  static constexpr char kListFile[] = "Spot\\StrategyList.sgl";
};

// Appends the title (name without folder and extension) of every entry that matches the
// pattern, in the file system's order, but "." and "..".
AUTOENGINE_API void ReadFileList(CStringArray& arFiles, LPCSTR lpszPattern);

// The strategy's name of a file path: the name after the last '\' or '/', without what
// follows its last '.' unless that dot leads the name.
AUTOENGINE_API CString StrategyFileTitle(const CString& strPath);
