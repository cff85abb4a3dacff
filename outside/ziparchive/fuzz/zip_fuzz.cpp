// Fuzz target: a ZIP archive as the launcher receives it in an update. The input is the
// archive file; the target opens it, and extracts each entry that claims at most 1 MB into
// the scratch folder (the size and checksum checks run there), then removes what it wrote.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "../../../tests/fuzz/scratch.h"
#include "ziparchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("update.zip", data, size);
  const std::string out = fuzz::ScratchDir() + "/entry.out";
  ziparchive::CZipArchive zip;
  if (!zip.Open(path.c_str())) return 0;
  const size_t count = zip.Entries().size();
  for (size_t i = 0; i < count && i < 64; ++i) {
    const ziparchive::ZipEntry& entry = zip.Entries()[i];
    if (entry.isDirectory || entry.uncompressedSize > (1u << 20)) continue;
    zip.ExtractTo(i, out.c_str());
    unlink(out.c_str());
  }
  zip.ExtractTo(count, out.c_str());  // past the last entry
  zip.Close();
  return 0;
}
