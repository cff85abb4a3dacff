// Prints the script of a strategy file as the automation base reads it, for the studio's
// road: strategyscript PATH. Exit 1 when the file gives no script.
#include <cstdio>

#include "autoshared/document.h"
#include "platform/objbase.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: strategyscript PATH\n");
    return 2;
  }
  if (FAILED(::CoInitialize(nullptr))) return 2;
  const CString script = autoshared::CBaseSpot::GetScriptCode(argv[1]);
  ::CoUninitialize();
  if (script.IsEmpty()) return 1;
  std::fwrite(script.GetString(), 1, static_cast<size_t>(script.GetLength()), stdout);
  return 0;
}
