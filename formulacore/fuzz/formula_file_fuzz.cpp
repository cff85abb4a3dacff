// Fuzz target: a user-function file, through the sealed items of the common part and the
// function part with the check byte. Every item is enciphered, so the input is the plain
// record: the 4 raw header bytes, then the items, each a 16-bit little-endian length and
// its bytes. The target seals them as a save does (the key text's item, or for an old
// record its password's item, switching the key) and closes with the check byte. A record
// that reads must be written again and read back to the same fields; the common part is
// also read alone up to the security flags, as a password probe reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formulacore/formulafiles.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"
#include "sealed_record.h"

namespace {

std::vector<BYTE> Seal(const uint8_t* data, size_t size) { return fuzz::SealPlainRecord(data, size); }

int Read(std::vector<BYTE>& bytes, FUNCTION& function) {
  CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  return ReadUserFunctionRecord(ar, function, TRUE);
}

bool Same(const FUNCTION& a, const FUNCTION& b) {
  for (int i = 0; i < 9; ++i)
    if (a.numbers[i] != b.numbers[i]) return false;
  return a.header.verified == b.header.verified && a.header.readOnly == b.header.readOnly &&
         a.header.typeCode == b.header.typeCode && a.header.dialect == b.header.dialect &&
         a.header.returnType == b.header.returnType && a.header.text1 == b.header.text1 &&
         a.header.text2 == b.header.text2 && a.header.description == b.header.description &&
         a.security.flags == b.security.flags && a.security.text1 == b.security.text1 &&
         a.security.password == b.security.password && a.security.text3 == b.security.text3 &&
         a.security.text4 == b.security.text4 && a.text1 == b.text1 && a.text2 == b.text2 &&
         a.body.text == b.body.text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The cipher reads its settings beside its library, which the module table finds in the
  // program's or the current folder: the program folder of the build is made current (the
  // target writes no files).
  auto* app = new CWinApp("FormulaFileFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  ::SetCurrentDirectory(FORMULA_LIBRARY_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<BYTE> bytes = Seal(data, size);

  {
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    try {
      CArchive ar(&file, CArchive::load);
      SealedItems items(ar);
      FormulaHeader header;
      FormulaSecurity security;
      ReadFormulaCommonPart(items, header, security, 14);
    } catch (CException* e) {
      e->Delete();
    }
  }

  FUNCTION function;
  const int result = Read(bytes, function);
  if (result > 0 || result < kFormulaFileBadKind) std::abort();
  if (result != 0) return 0;

  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    FUNCTION copy = function;
    if (WriteUserFunctionRecord(ar, copy) != 0) std::abort();
    ar.Close();
  }
  std::vector<BYTE> written(static_cast<size_t>(out.GetLength()));
  out.SeekToBegin();
  out.Read(written.data(), static_cast<UINT>(written.size()));
  FUNCTION back;
  if (Read(written, back) != 0) std::abort();
  function.header.mark = 200;  // a save writes the current layout
  function.header.version = 8;
  function.header.countedLists = 1;
  if (!Same(function, back)) std::abort();
  return 0;
}
