// The stored form of the wizard's files: the document's text in the system code page,
// enciphered whole. List and item files take the base library's text cipher; compound
// files the formula manager's compound-file scrambler, which the manager reads them with.
#include <string>

#include "basekit/cipher.h"
#include "conditionbuilder/conditionfiles.h"
#include "formulaui/manager.h"

namespace {

bool FitsLength(const std::string& bytes) { return bytes.size() <= CCBXMLManager::kMaxFileSize; }

// The text cipher throws when its settings are missing; the caller hears false.
bool TextCipher(std::string& bytes, int mode) {
  try {
    CZMCLibrary cipher;
    cipher.Encryption(bytes.data(), static_cast<int>(bytes.size()), mode);
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

}  // namespace

bool CCBXMLManager::EncodeFileText(std::string& bytes, ConditionFileKind kind) {
  if (!FitsLength(bytes)) return false;
  const int length = static_cast<int>(bytes.size());
  if (kind == kConditionCompoundFile)
    return CFormulaManager::ScrambleCompoundBytes(reinterpret_cast<BYTE*>(bytes.data()), length);
  return TextCipher(bytes, 1);
}

bool CCBXMLManager::DecodeFileText(std::string& bytes, ConditionFileKind kind) {
  if (!FitsLength(bytes)) return false;
  const int length = static_cast<int>(bytes.size());
  if (kind == kConditionCompoundFile)
    return CFormulaManager::UnscrambleCompoundBytes(reinterpret_cast<BYTE*>(bytes.data()), length);
  return TextCipher(bytes, 0);
}
