// Fuzz target: the condition wizard's list file, ConditionbuilderList.qwl in the folder
// TivLang/Conditionbuilder of the current folder. The input is the deciphered document; it
// is stored enciphered as the wizard stores it, so that mutations reach the XML, and read
// with LoadListFile. Every node read names its owner; a refused file leaves no node.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxdisp.h"

namespace {

void PrepareOnce() {
  static const bool ready = [] {
    if (!SUCCEEDED(::CoInitialize(nullptr))) std::abort();
    // The list file and the cipher's settings are read from the current folder: the scratch
    // folder, given the program folder's settings.
    fuzz::CopyCipherSettings();
    fuzz::WriteScratchFile("TivLang/Conditionbuilder/none", nullptr, 0);
    ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
    return true;
  }();
  (void)ready;
}

void CheckNodes(const CConditionListNodeArray& nodes, const CONDITION_LIST_NODE* owner) {
  for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
    const CONDITION_LIST_NODE* node = nodes[i];
    if (node == nullptr || node->Parent != owner) std::abort();
    CheckNodes(node->Groups, node);
    CheckNodes(node->Items, node);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareOnce();
  if (size > CCBXMLManager::kMaxFileSize) return 0;
  std::string stored(reinterpret_cast<const char*>(data), size);
  if (!CCBXMLManager::EncodeFileText(stored, kConditionListFile)) std::abort();  // the settings are missing
  fuzz::WriteScratchFile("TivLang/Conditionbuilder/ConditionbuilderList.qwl",
                         reinterpret_cast<const uint8_t*>(stored.data()), stored.size());
  CCBXMLManager manager;
  CConditionListNodeArray nodes;
  if (manager.LoadListFile(nodes)) {
    CheckNodes(nodes, nullptr);
  } else if (nodes.GetSize() != 0) {
    std::abort();
  }
  FreeConditionListNodes(nodes);
  return 0;
}
