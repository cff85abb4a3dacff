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

// The bytes enciphered (bEncode) or deciphered in place by the cipher of the file's kind; false
// for bytes over the size limit or a cipher's failure.
bool CodeFileText(std::string& bytes, ConditionFileKind kind, bool bEncode) {
  if (!FitsLength(bytes)) return false;
  const int length = static_cast<int>(bytes.size());
  BYTE* data = reinterpret_cast<BYTE*>(bytes.data());
  if (kind == kConditionCompoundFile)
    return bEncode ? CFormulaManager::ScrambleCompoundBytes(data, length)
                   : CFormulaManager::UnscrambleCompoundBytes(data, length);
  return TextCipher(bytes, bEncode ? 1 : 0);
}

}  // namespace

bool CCBXMLManager::EncodeFileText(std::string& bytes, ConditionFileKind kind) {
  return CodeFileText(bytes, kind, true);
}

bool CCBXMLManager::DecodeFileText(std::string& bytes, ConditionFileKind kind) {
  return CodeFileText(bytes, kind, false);
}
