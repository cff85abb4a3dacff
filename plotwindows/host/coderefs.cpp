#include "plotwindows/coderefs.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "symboltable/symboltable.h"

namespace {

struct CodePair {
  std::string code, exchange;
};

std::vector<CodePair>& Table() {
  static std::vector<CodePair> table;
  return table;
}

std::string Field(const char* p, size_t n) {
  std::string s(p, strnlen(p, n));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

uint32_t ChartCodeReference(const CODE_TABLE* pCode) {
  if (pCode == nullptr) return 0;
  CodePair pair{Field(pCode->szCode, sizeof pCode->szCode), Field(pCode->szExchangeId, sizeof pCode->szExchangeId)};
  std::vector<CodePair>& table = Table();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].code == pair.code && table[i].exchange == pair.exchange) return static_cast<uint32_t>(i + 1);
  table.push_back(std::move(pair));
  return static_cast<uint32_t>(table.size());
}

CODE_TABLE* ResolveChartCodeReference(uint32_t nReference) {
  const std::vector<CodePair>& table = Table();
  if (nReference == 0 || nReference > table.size()) return nullptr;
  const CodePair& pair = table[nReference - 1];
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(pair.code.c_str(), CString(pair.exchange.c_str()));
  if (pCode == nullptr || Field(pCode->szExchangeId, sizeof pCode->szExchangeId) != pair.exchange) return nullptr;
  return pCode;
}
