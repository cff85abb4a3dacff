// Fuzz target: the watch-list group files (a reserved word, a count, then per row a code,
// an exchange and two values, in CArchive form). The symbol master of one exchange is
// loaded once from the master target's seed, so that the rows' codes resolve. The input
// is one group file; it is loaded by path and by name, its rows written to a second group
// and that group read back.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_app.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kGroup[] = "fuzz";
constexpr char kCopy[] = "fuzzcopy";

// The seed of the master target: a 16-bit length, the exchange list, one master file.
void LoadMaster() {
  std::ifstream in(MASTER_SEED, std::ios::binary);
  const std::string seed{std::istreambuf_iterator<char>(in), {}};
  if (seed.size() < 2) return;
  const size_t listSize = static_cast<uint8_t>(seed[0]) | static_cast<size_t>(static_cast<uint8_t>(seed[1])) << 8;
  const std::string list = seed.substr(2, listSize), master = seed.substr(2 + listSize);
  fuzz::WriteScratchFile("Table/exchange.tbl", reinterpret_cast<const uint8_t*>(list.data()), list.size());
  std::string code;
  for (size_t i = 0; i < 8 && i < list.size() && std::isalnum(static_cast<unsigned char>(list[i])); ++i) code += list[i];
  fuzz::WriteScratchFile("Table/" + code + ".mst", reinterpret_cast<const uint8_t*>(master.data()), master.size());
  CCodeTableMan::SetCodeTableOnMemory();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartSymbolTableApp();
  LoadMaster();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = std::string("Data/InterestGroup/") + kGroup + ".gup";
  fuzz::WriteScratchFile(path, data, size);
  try {
    CPtrArray rows;
    CInterestCodeMan::HTSLoadGroup(".\\Data\\InterestGroup\\fuzz.gup", &rows);
    CInterestCodeMan::MakeGroupHTS(kCopy, &rows, 1);
    CInterestCodeMan::DeleteItems(&rows);
    CPtrArray items, codes;
    CInterestCodeMan::LoadGroupJongmok(kCopy, &items);
    CInterestCodeMan::DeleteItems(&items);
    // By name, as the lists load a group (GetGroupInfo adds only the short index's
    // hundred look-ups in its settings file, which would slow every run).
    CInterestCodeMan::LoadGroupJongmokOnlyTable(kGroup, &codes);
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
