// Fuzz target: a candle-pattern file (a search formula file) as the canvas loads it for a
// pattern command. The first byte chooses the input's form: even, the rest is the plain
// formula text, written as a pattern file the way the formula manager saves one (the file
// is enciphered, so mutations of its bytes rarely get past the cipher); odd, the rest is the
// file's bytes as they are. The load catches what the canvas catches, the library's
// CTivException; anything else escaping is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "basekit/tivexcept.h"
#include "formulaui/manager.h"
#include "platform/afxwin.h"
#include "stratengine/bases.h"

namespace {

constexpr int kSearchFormula = 6;

// Writes text as a verified search formula at path; false when the manager cannot save it.
bool SavePattern(const CString& path, CString text) {
  _FORMULA_BASICINFO file;
  file.name = "Pattern";
  file.kind = kSearchFormula;
  file.path = "C:\\F\\x.qsm";
  CFormulaManager manager;
  manager.LoadNewFormula(&file);
  file.kind = kSearchFormula;
  file.path = path;
  bool saved = false;
  if (CFormulaManager::GetFormulaBody(&file) != nullptr) {
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&file)->text = text;
    CFormulaManager::GetFormulaHeader(&file)->verified = 1;
    saved = manager.SaveFormula(&file) == 0;
  }
  CFormulaManager::DeleteFormulaPointer(&file, FALSE);
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool started = [] {
    if (!AfxGetApp()) new CWinApp("pattern_file_fuzz");
    // The formula cipher reads its tables from the program folder.
    ::SetCurrentDirectory(FORMULA_LIBRARY_DIR);
    return true;
  }();
  (void)started;
  const std::string path = fuzz::ScratchDir() + "/ptn_t.qpt";
  if (data[0] & 1) {
    fuzz::WriteScratchFile("ptn_t.qpt", data + 1, size - 1);
  } else if (!SavePattern(path.c_str(), CString(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)))) {
    return 0;
  }
  _FORMULA_BASICINFO formula;
  formula.kind = kSearchFormula;
  formula.name = "Pattern";
  formula.path = path.c_str();
  try {
    CFormulaBase::LoadFormula(&formula, 0, 1);
  } catch (CTivException* e) {
    e->Delete();
  }
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  return 0;
}
