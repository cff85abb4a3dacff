// Fuzz target: the condition wizard's item and compound files. The input is the deciphered
// document; it is stored as the wizard stores each kind (so that mutations reach the XML,
// not the cipher), then read as an item file and opened as a compound file, whose tabs'
// items are read too. A refused file is told by a message box, which answers at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "conditionbuilder/conditionbuilder.h"
#include "platform/afxdisp.h"

namespace {

int AnswerBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

void PrepareOnce() {
  static const bool ready = [] {
    if (!SUCCEEDED(::CoInitialize(nullptr))) std::abort();
    // The ciphers' settings are read beside the libraries of the program folder.
    ::SetCurrentDirectory(PROGRAM_FOLDER);
    AfxSetMessageBoxHook(AnswerBox);
    return true;
  }();
  (void)ready;
}

std::string Stored(const uint8_t* data, size_t size, ConditionFileKind kind) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!CCBXMLManager::EncodeFileText(bytes, kind)) std::abort();  // the settings are missing
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareOnce();
  if (size > CCBXMLManager::kMaxFileSize) return 0;
  CCBXMLManager manager;
  const std::string item = Stored(data, size, kConditionItemFile);
  const std::string itemPath =
      fuzz::WriteScratchFile("Item.qfw", reinterpret_cast<const uint8_t*>(item.data()), item.size());
  CONDITION_ITEM* read = manager.LoadItemFile(itemPath.c_str(), nullptr);
  if (read != nullptr) {
    CONDITION_ITEM* copy = manager.CopyItem(read, FALSE);
    manager.FreeItem(&copy);
    manager.FreeItem(&read);
  }

  const std::string compound = Stored(data, size, kConditionCompoundFile);
  const std::string compoundPath =
      fuzz::WriteScratchFile("Compound.ucf", reinterpret_cast<const uint8_t*>(compound.data()), compound.size());
  if (IXMLDOMElementPtr opened = manager.OpenCompound(compoundPath.c_str())) {
    IXMLDOMNodeListPtr formulas = opened->selectNodes(_bstr_t("Signal/Formula"));
    for (LONG i = 0; formulas && i < formulas->Getlength(); ++i) {
      IXMLDOMElementPtr formula;
      formulas->Getitem(i)->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&formula));
      CONDITION_ITEM* tab = manager.ReadItem(formula);
      if (tab == nullptr) std::abort();  // an opened compound holds only readable items
      manager.FreeItem(&tab);
    }
  }
  return 0;
}
