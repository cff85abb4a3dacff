// Fuzz target: the list file of a kind's formula tree (".qfg"). Byte 0 chooses the kind
// among those with a list file, byte 1 the reading (bit 0: signals with an entry order
// only, bit 1: verified formulas only, bit 2: with the flat list); the rest is the list
// file, read against a kind folder holding the formulas "Alpha" (verified) and "Beta".
// The tree is searched by name and written back; read again and written, then read and
// written once more, the last two writes must be the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "formulaui/manager.h"
#include "platform/afxwin.h"

namespace {

const int kKinds[] = {KIND_INDICATOR, KIND_FUNCTION, KIND_SIGNAL, KIND_SEARCH, KIND_SHOWME, KIND_PAINTBAR};

void FixedClock(SYSTEMTIME* local) { *local = SYSTEMTIME{2026, 12, 3, 16, 10, 0, 0, 0}; }

void PutFormula(int kind, const char* name, bool verified) {
  _FORMULA_BASICINFO f;
  f.kind = kind;
  f.name = name;
  f.path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(kind) + name +
           CFormulaManager::GetFormulaDotExtension(kind);
  CFormulaManager manager;
  manager.LoadNewFormula(&f);
  CFormulaManager::GetFormulaHeader(&f)->verified = verified ? 1 : 0;
  if (manager.SaveFormula(&f) != 0) std::abort();
  CFormulaManager::DeleteFormulaPointer(&f, FALSE);
}

// The program folder of the formulas: made once, with both formulas in every kind folder.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::string path = fuzz::ScratchDir() + "/program";
    CFormulaManager::SetExecuteDirectory(path.c_str());
    for (int kind : kKinds) {
      std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
      for (char& c : sub)
        if (c == '\\') c = '/';
      std::filesystem::create_directories(path + sub);
      PutFormula(kind, "Alpha", true);
      PutFormula(kind, "Beta", false);
    }
    return path;
  }();
  return folder;
}

std::string ListFile(int kind) {
  std::string list;
  switch (kind) {
    case KIND_INDICATOR: list = "Indicators.qfg"; break;
    case KIND_FUNCTION: list = "Functions.qfg"; break;
    case KIND_SIGNAL: list = "Signals.qfg"; break;
    case KIND_SEARCH: list = "Searchs.qfg"; break;
    case KIND_SHOWME: list = "ShowMes.qfg"; break;
    default: list = "PaintBars.qfg"; break;
  }
  return Folder() + "/TivLang/" + list;
}

struct Tree {
  CPtrArray nodes, flat;
  ~Tree() {
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i)
      CFormulaManager::FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(nodes[i]));
  }
  _FORMULATREE_NODE_INFO* Root() const {
    if (nodes.GetSize() != 1) std::abort();  // the tree always has its root
    return static_cast<_FORMULATREE_NODE_INFO*>(nodes[0]);
  }
};

std::string SaveAndRead(Tree& tree, int kind) {
  if (CFormulaManager::SaveFormulaListInfoFile(&tree.nodes, kind, FALSE) != 1) std::abort();
  std::ifstream in(ListFile(kind), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The new formulas' defaults and the cipher's settings are read from the program folder
  // of the build, made current; the formulas' own folder is a scratch one.
  auto* app = new CWinApp("FormulaListFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  ::SetCurrentDirectory(FORMULA_LIBRARY_DIR);
  SetFormulaKeyClock(FixedClock);
  return 0;
}

// About 1,600 inputs a second in the test build: the time goes to the files: the list is
// written and read three times and each formula it names is looked for in the kind folder,
// some 100 file looks and 20 opens an input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const int kind = kKinds[data[0] % 6];
  const BOOL marks = (data[1] & 1) != 0;
  const BOOL verifiedOnly = (data[1] & 2) != 0;
  const bool flat = (data[1] & 4) != 0;
  {
    std::ofstream out(ListFile(kind), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
  }

  {
    Tree tree;
    CFormulaManager::GetFormulaFileInfoTree(&tree.nodes, flat ? &tree.flat : nullptr, kind, marks, verifiedOnly);
    _FORMULATREE_NODE_INFO* root = tree.Root();
    CFormulaManager::FindFormulaNodeByName(&tree.flat, "Alpha");
    CFormulaManager::FindFormulaNodeByName(root, "Beta");
    CFormulaManager::FindNodeByName(root, "G");
    CFormulaManager::FindGroupNodeByName(root, "G");
    SaveAndRead(tree, kind);
  }
  std::string second, third;
  {
    Tree tree;
    CFormulaManager::GetFormulaFileInfoTree(&tree.nodes, &tree.flat, kind, FALSE, FALSE);
    second = SaveAndRead(tree, kind);
  }
  {
    Tree tree;
    CFormulaManager::GetFormulaFileInfoTree(&tree.nodes, &tree.flat, kind, FALSE, FALSE);
    third = SaveAndRead(tree, kind);
  }
  if (second != third) std::abort();
  return 0;
}
