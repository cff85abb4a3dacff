// Fuzz target: a compound formula file of the condition wizard. The input is the plain XML
// document; the target scrambles it under the delivered compound-file key, as the wizard
// writes it, so that mutations reach the XML and the formula text instead of garbling the
// cipher. The file is then opened as a signal from the compound folder, as the manager opens
// one; a document that is not XML or lacks its nodes leaves no formula.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "formulaui/manager.h"
#include "platform/afxdisp.h"
#include "platform/detail/modules.h"
#include "platform/winmodule.h"
#include "platform/winprofile.h"

namespace {

// The encoding direction of the compound-file scrambler: sixteen key bytes from the
// settings beside the library and the cipher's bit permutation.
struct Scrambler {
  bool valid = false;
  signed char key[16] = {};
  int sum = 0;
  BYTE permuted[256] = {};

  Scrambler() {
    const CString module = CString(platform::GetModulePath(::GetModuleHandle("formulaui")).c_str());
    const CString path =
        module.Left(std::max(module.ReverseFind('/'), module.ReverseFind('\\')) + 1) + "SysFiles/Default/TextCipher.ini";
    const int multiplier = static_cast<int>(::GetPrivateProfileInt("FormulaCipher", "CompoundKeyMultiplier", 0, path));
    const int modulus = static_cast<int>(::GetPrivateProfileInt("FormulaCipher", "CompoundKeyModulus", 0, path));
    FormulaCipherSettings settings{};
    if (multiplier < 1 || modulus < 2 || !CZMC::ReadSettings(path, settings)) return;
    for (int i = 0; i < 16; ++i) sum += key[i] = static_cast<signed char>(-(i * multiplier) % modulus);
    for (int value = 0; value < 256; ++value) {
      int moved = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit)) moved |= 1 << settings.permutation[bit];
      permuted[value] = static_cast<BYTE>(moved);
    }
    valid = true;
  }

  std::string Apply(std::string bytes) const {
    char text[16];
    const int period = std::snprintf(text, sizeof text, "%d", sum) + 1;
    for (size_t j = 0; j < bytes.size(); ++j) {
      const unsigned s = sum % 2 == 0 ? static_cast<BYTE>(text[j % period]) % 8u : static_cast<BYTE>(key[j % 16]) % 8u;
      BYTE x = static_cast<BYTE>(bytes[j]);
      x = s ? static_cast<BYTE>((x << s) | (x >> (8 - s))) : permuted[x];
      bytes[j] = static_cast<char>(~x);
    }
    return bytes;
  }
};

const Scrambler& Cipher() {
  static const Scrambler cipher = [] {
    if (!SUCCEEDED(::CoInitialize(nullptr))) std::abort();
    // The formula cipher of the compiled signal reads its tables from the program folder.
    ::SetCurrentDirectory(FORMULA_LIBRARY_DIR);
    return Scrambler();
  }();
  if (!cipher.valid) std::abort();  // the delivered settings are missing: nothing would be read
  return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string plain(reinterpret_cast<const char*>(data), size);
  const std::string scrambled = Cipher().Apply(plain);
  const std::string path = fuzz::WriteScratchFile(
      "TivLang/Conditionbuilder/Compound/Compound.ucf", reinterpret_cast<const uint8_t*>(scrambled.data()), scrambled.size());
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = "Compound";
  info.path = path.c_str();
  CFormulaManager manager;
  manager.LoadFormula(&info, FALSE, TRUE);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  return 0;
}
