// Fuzz target: a formula file of one of the seven kinds, the common part with the kind's
// part, in either dialect's header. Every item is enciphered, so the input is the plain
// record behind two bytes of choices: the kind (1 + byte 0 % 7) and byte 1 (bit 0: read
// without the formula text, bit 1: the password "typed-pw" typed for it). Then the 4 raw
// header bytes and the items, each a 16-bit little-endian length and its bytes; the target
// seals them as a save does (the key text's item, or for an old record its password's
// item, switching the key), a length of 0xffff switching to the typed password for the
// items after it as a protected text is read, and closes with the check byte.
//
// A record that reads is written again, read back and written a second time: both writes
// must be the same bytes, and so must the write of a deep copy. The file's common part is
// also read alone with a signal's order kinds, and its security probed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../formulacore/fuzz/sealed_record.h"
#include "../../tests/fuzz/scratch.h"
#include "formulaui/manager.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"

namespace {

constexpr char kTypedPassword[] = "typed-pw";

std::vector<BYTE> Bytes(CMemFile& file) {
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

std::vector<BYTE> Seal(const uint8_t* data, size_t size) { return fuzz::SealPlainRecord(data, size, kTypedPassword); }

int Read(const std::vector<BYTE>& bytes, _FORMULA_BASICINFO& info, bool withoutText) {
  if (!withoutText) {
    CFormulaManager manager;
    return manager.GetFrameInfo(&info, bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
  }
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  return CFormulaManager::SerializeFormulaExceptionBody(ar, &info);
}

std::vector<BYTE> Write(_FORMULA_BASICINFO& info, bool withoutText) {
  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    const int code = withoutText ? CFormulaManager::SerializeFormulaExceptionBody(ar, &info)
                                 : CFormulaManager::SerializeFormula(ar, &info);
    if (code != 0) std::abort();
    ar.Close();
  }
  return Bytes(out);
}

void FixedClock(SYSTEMTIME* local) {
  *local = SYSTEMTIME{};
  local->wYear = 2026;
  local->wMonth = 12;
  local->wDay = 16;
  local->wHour = 9;
  local->wMinute = 30;
  local->wSecond = 5;
}

struct Descriptor : _FORMULA_BASICINFO {
  Descriptor(int nKind, const char* pszPassword) {
    kind = nKind;
    name = "Fuzz";
    password = pszPassword;
  }
  ~Descriptor() { CFormulaManager::DeleteFormulaPointer(this, FALSE); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The cipher reads its settings beside its library, which the module table finds in the
  // program's or the current folder: the program folder of the build is made current.
  auto* app = new CWinApp("FormulaKindFileFuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
  app->InitApplication();
  ::SetCurrentDirectory(FORMULA_LIBRARY_DIR);
  SetFormulaKeyClock(FixedClock);  // a save's key text, and so its bytes, repeat
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  const int kind = 1 + data[0] % 7;
  const bool withoutText = (data[1] & 1) != 0;
  const char* typed = (data[1] & 2) != 0 ? kTypedPassword : "";
  const std::vector<BYTE> sealed = Seal(data + 2, size - 2);

  // The file's common part alone, as the lists read it, and the password probes.
  const std::string path = fuzz::WriteScratchFile("Fuzz" + std::string(CFormulaManager::GetFormulaDotExtension(kind)),
                                                  sealed.data(), sealed.size());
  {
    CQTLFile file;
    _OPEN_ITEM_STRUCT item;
    item.kind = kind;
    item.path = path.c_str();
    FormulaHeader header;
    FormulaSecurity security;
    file.ReadCommonData(&item, &header, &security, 1);
    CFormulaManager::IsSecuritySet(path.c_str(), "");
    CFormulaManager::IsSecuritySet(path.c_str(), "author");
  }

  Descriptor info(kind, typed);
  const int code = Read(sealed, info, withoutText);
  if (code > 0 || code < kFormulaFileBadKind) std::abort();
  if (code != 0) {
    if (info.data != nullptr) std::abort();  // a failed read leaves no block
    return 0;
  }
  if (info.data == nullptr) std::abort();

  info.password = typed;
  const std::vector<BYTE> first = Write(info, withoutText);
  Descriptor back(kind, typed);
  if (Read(first, back, withoutText) != 0) std::abort();
  back.password = typed;
  if (Write(back, withoutText) != first) std::abort();

  Descriptor copy(kind, "");
  if (CFormulaManager::CopyFormulaPointer(&copy, &back) != 1) std::abort();
  copy.password = typed;
  if (Write(copy, withoutText) != first) std::abort();
  return 0;
}
