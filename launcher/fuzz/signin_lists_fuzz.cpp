// Fuzz target: the sign-in lists of the launcher. The input is the broker list file; its
// brokers are read, the configured one is looked for, and for each broker its sub-zones
// and its servers (the same file standing in as the host list) are read and taken in
// turn, as the sign-in dialog fills its lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "launcher.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

// About 1,500 inputs a second in the test build, 1,300 under the fuzzer: the time goes to
// the file layer: each list read opens the broker file by name through the case-blind path
// lookup, some 20 folder listings and 90 file looks an input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("brokers.ini", data, size);
  fuzz::WriteScratchFile("hostlist.cfg", data, size);
  int selected = 0, subZone = 0;
  std::vector<BROKER_ENTRY> brokers = FillBrokerList(path.c_str(), selected, subZone);
  ReadBrokerEntries(path.c_str());
  for (size_t i = 0; i < brokers.size() && i < 8; ++i) {
    int zone = 0;
    FillSubZones(path.c_str(), brokers[i].strSiteName, 1, zone);
    std::vector<CString> servers = BuildServerList(brokers[i].strSiteName, 3);
    size_t at = 0;
    while (at < servers.size() && at < 16) TakeNextServer(servers, at);
  }
  return 0;
}
