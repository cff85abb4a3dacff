// A program that imports a signal into the strategies of another process: WM_COPYDATA to the
// top-level window of the class it is given.
//   importer <class> <dwData> full|short|open
// full: a whole block ("sig", flag 1, "IF2701", 7, 2.5, "note"); short: its first 525 bytes;
// open: the whole block with its first text filling its 256 bytes. Exit code 0 when sent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/winuser.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: importer <class> <dwData> full|short|open\n");
    return 2;
  }
  HWND target = FindWindow(argv[1], nullptr);
  if (target == nullptr) return 3;
  std::vector<char> block(525 + 5, '\0');
  std::strcpy(block.data(), "sig");
  block[256] = 1;
  std::strcpy(block.data() + 257, "IF2701");
  const int value = 7;
  std::memcpy(block.data() + 513, &value, 4);
  const double number = 2.5;
  std::memcpy(block.data() + 517, &number, 8);
  std::strcpy(block.data() + 525, "note");
  const std::string mode = argv[3];
  if (mode == "short") block.resize(525);
  if (mode == "open") std::memset(block.data(), 'x', 256);
  COPYDATASTRUCT cds{};
  cds.dwData = std::strtoul(argv[2], nullptr, 10);
  cds.cbData = static_cast<DWORD>(block.size());
  cds.lpData = block.data();
  DWORD_PTR answer = 0;
  return SendMessageTimeout(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 5000, &answer) ? 0 : 4;
}
