#pragma once
// The side bar tests' process: a folder of their own as program and current folder, master
// trees built by hand, a chart link that records what the trees hand it, and a drop target
// that reads the drag block back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "droptarget.h"
#include "dragdropblock.h"
#include "platform/testing/display.h"
#include "stratlab/shell/formulatrees.h"

namespace sidebartests {

namespace fs = std::filesystem;

inline _FORMULATREE_NODE_INFO* Group(const char* name, _FORMULATREE_NODE_INFO* parent = nullptr) {
  auto* node = new _FORMULATREE_NODE_INFO;
  std::strncpy(node->name, name, 255);
  node->group = new _FORMULATREE_GROUP;
  node->parent = parent;
  if (parent) {
    if (!parent->group->subgroups) parent->group->subgroups = new CPtrArray;
    parent->group->subgroups->Add(node);
  }
  return node;
}

inline _FORMULATREE_NODE_INFO* Formula(_FORMULATREE_NODE_INFO* parent, const char* title, int kind,
                                       int securityFlags = 0, int inUse = 0) {
  auto* node = new _FORMULATREE_NODE_INFO;
  node->nodeKind = CFormulaManager::GetFormulaKindToTreeNodeKind(kind);
  std::strncpy(node->name, title, 255);
  node->item = new _OPEN_ITEM_STRUCT;
  node->item->title = title;
  node->item->kind = kind;
  node->item->path = CString("\\TivLang\\") + title + CFormulaManager::GetFormulaDotExtension(kind);
  node->item->securityFlags = securityFlags;
  node->item->inUse = inUse;
  node->parent = parent;
  if (!parent->group->formulas) parent->group->formulas = new CPtrArray;
  parent->group->formulas->Add(node);
  return node;
}

// A master tree: its root as the array's first element, freed with the array.
struct Master {
  CPtrArray roots;
  explicit Master(const char* rootName = "root") { roots.Add(Group(rootName)); }
  ~Master() {
    for (INT_PTR i = 0; i < roots.GetSize(); ++i)
      CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(roots[i]));
  }
  _FORMULATREE_NODE_INFO* Root() const { return static_cast<_FORMULATREE_NODE_INFO*>(roots[0]); }
};

// What the trees and the side bar hand the chart's top window.
class RecordingLink : public CShortCutChartLink {
 public:
  struct Added {
    std::string name, path;
    int kind = 0;
  };
  std::vector<Added> formulas;
  struct Market {
    std::string name;
    int kind = 0, objectClass = -1, value22 = 0, value4 = 0;
    char flag = 0;
  };
  std::vector<Market> markets;
  std::vector<int> reports;
  int modified = 0;
  int mode = 0;
  int counters[2] = {2, 2};
  CIFSystemChart* host = nullptr;
  CShortCutBarFrame* bar = nullptr;

  int ShortCutChartMode() override { return mode; }
  CIFSystemChart* ShortCutHost() override { return host; }
  void ShortCutRegisterBar(CShortCutBarFrame* pBar) override { bar = pBar; }
  void ShortCutAddFormula(_FORMULA_BASICINFO* pInfo) override {
    formulas.push_back({static_cast<LPCSTR>(pInfo->name), static_cast<LPCSTR>(pInfo->path), pInfo->kind});
  }
  void ShortCutAddMarketFormula(MarketFormulaRequest* pRequest, int nObjectClass, int, int) override {
    markets.push_back({static_cast<LPCSTR>(pRequest->info.name), pRequest->info.kind, nObjectClass, pRequest->nValue22,
                       pRequest->nValue4, pRequest->cFlag});
  }
  void ShortCutOpenReport(int nReport) override { reports.push_back(nReport); }
  void ShortCutSetModified() override { ++modified; }
  void ShortCutSerializeCounters(int& nFirst, int& nSecond) override {
    nFirst = counters[0];
    nSecond = counters[1];
  }
};

// A drop target that reads the block and the dragged object while the drag runs.
class ReadingTarget : public legacykit::CTivOleDragDropTargetBase {
 public:
  int drops = 0;
  DragDropBlock block{};
  bool followed = false;
  int objectKind = 0, paneIndex = 0;
  std::string name, path;
  int kind = 0;
  std::string marketName;
  int marketValue22 = 0;

  BOOL OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint) override {
    ++drops;
    if (!ReadTivDragDropInfo(pDataObject, &block)) return FALSE;
    followed = block.pContent != nullptr;
    if (!followed || block.nKind != 2) return TRUE;
    const auto* object = static_cast<const DragObjectInfo*>(block.pContent);
    objectKind = object->nObjectKind;
    paneIndex = object->nPaneIndex;
    if (objectKind >= kDragMarketIndicator && objectKind <= kDragMarketPaintBar) {
      const auto* info = static_cast<const MarketFormulaDragInfo*>(object->pExtra);
      marketName.assign(info->szName, strnlen(info->szName, sizeof info->szName));
      marketValue22 = info->nValue22;
    } else if (const auto* info = static_cast<const _FORMULA_BASICINFO*>(object->pExtra)) {
      name = info->name;
      path = info->path;
      kind = info->kind;
    }
    return TRUE;
  }
};

// A folder of its own as program and current folder, and a parent window for the trees.
class SideBarTest : public charttests::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(AfxOleInit());
    char folder[] = "/tmp/sidebar-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    savedProgram_ = CFormulaManager::GetExcuteDirectory();
    char current[1024] = {};
    ASSERT_NE(::getcwd(current, sizeof current), nullptr);
    savedCurrent_ = current;
    CFormulaManager::SetExecuteDirectory(folder);
    ASSERT_EQ(::chdir(folder), 0);
    link_.host = &host_;
    parent_.MoveWindow(0, 0, 320, 600);
  }
  void TearDown() override {
    platform::test::PumpMessages();
    ASSERT_EQ(::chdir(savedCurrent_.c_str()), 0);
    CFormulaManager::SetExecuteDirectory(savedProgram_.c_str());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    ChartTest::TearDown();
  }

  // A formula file of the kind in its folder (or by the path below the program folder).
  void WriteFormula(const char* name, int nKind, const char* lpszExtension = nullptr) {
    std::string sub = static_cast<LPCSTR>(CFormulaManager::GetFormulaPath(nKind));
    for (char& c : sub)
      if (c == '\\') c = '/';
    fs::create_directories(folder_ + sub);
    _FORMULA_BASICINFO f;
    f.kind = nKind;
    f.name = name;
    f.path = CString(folder_.c_str()) + CFormulaManager::GetFormulaPath(nKind) + name +
             (lpszExtension ? CString(lpszExtension) : CFormulaManager::GetFormulaDotExtension(nKind));
    // The formula files' cipher reads its table from the test's own folder.
    ASSERT_EQ(::chdir(savedCurrent_.c_str()), 0);
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    ASSERT_NE(f.data, nullptr);
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    CString text = "Plot1(Close);";
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    const int saved = manager.SaveFormula(&f);
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    ASSERT_EQ(saved, 0) << f.path;
  }
  void WriteFile(const std::string& relative) {
    fs::create_directories(fs::path(folder_ + "/" + relative).parent_path());
    std::FILE* f = std::fopen((folder_ + "/" + relative).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<x/>", f);
    std::fclose(f);
  }

  // The texts of the items below hParent (TVI_ROOT: the top level), in order.
  static std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM hParent = TVI_ROOT) {
    std::vector<std::string> texts;
    HTREEITEM item = hParent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(hParent);
    for (; item; item = tree.GetNextSiblingItem(item)) texts.emplace_back(static_cast<LPCSTR>(tree.GetItemText(item)));
    return texts;
  }
  static CPoint Center(CTreeCtrl& tree, HTREEITEM item) {
    CRect rect;
    tree.GetItemRect(item, &rect, TRUE);
    tree.ClientToScreen(&rect);
    return rect.CenterPoint();
  }

  std::string folder_, savedProgram_, savedCurrent_;
  RecordingLink link_;
};

}  // namespace sidebartests
