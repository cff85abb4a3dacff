// Fuzz target: the exchange list and the master files. The input is a 16-bit little-endian
// length, the exchange list of that length (Table/exchange.tbl), and a master file
// (Table/<code>.mst for the first two exchanges the list names, when their codes make file
// names). The tables are loaded, looked up and released; the trading date comes from the
// clock, as without a main frame.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_app.h"
#include "platform/afxdisp.h"
#include "symboltable/symboltable.h"

namespace {

constexpr size_t kExchangeRecord = 100;
constexpr size_t kCodeSize = 8;

// The code of the exchange record at p, as a file name; empty when it is none.
std::string ExchangeCode(const uint8_t* p) {
  std::string code;
  for (size_t i = 0; i < kCodeSize && std::isalnum(p[i]); ++i) code += static_cast<char>(p[i]);
  return code;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSymbolTableApp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t listSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
  if (listSize > size - 2) listSize = size - 2;
  const uint8_t* list = data + 2;
  const uint8_t* master = list + listSize;
  const size_t masterSize = size - 2 - listSize;
  fuzz::WriteScratchFile("Table/exchange.tbl", list, listSize);
  std::vector<std::string> written;
  for (size_t at = 0; at + kExchangeRecord <= listSize && written.size() < 2; at += kExchangeRecord) {
    std::string code = ExchangeCode(list + at);
    if (code.empty()) continue;
    written.push_back("Table/" + code + ".mst");
    fuzz::WriteScratchFile(written.back(), master, masterSize);
  }
  try {
    if (CCodeTableMan::SetCodeTableOnMemory()) {
      CCodeTableMan::GetLoadProblems();
      CPtrArray* all = CCodeTableMan::GetCodeTableArray();
      for (INT_PTR i = 0; all && i < all->GetSize() && i < 64; ++i) {
        auto* code = static_cast<CODE_TABLE*>(all->GetAt(i));
        const CString key(code->szCode, static_cast<int>(strnlen(code->szCode, sizeof code->szCode)));
        CCodeTableMan::GetCodeRecord(key);
        CCodeTableMan::GetFutureRecentFromLinkCode(code);
      }
      CCodeTableMan::GetCodeRecordByShortCode("IF");
      CCodeTableMan::GetCodeRecordByString("SR705C5600");
      CCodeTableMan::GetContinuousCode("IF00");
    }
  } catch (CException* e) {
    e->Delete();
  }
  CCodeTableMan::ResetCodeTableOnMemory();
  for (const std::string& name : written) unlink((fuzz::ScratchDir() + "/" + name).c_str());
  return 0;
}
