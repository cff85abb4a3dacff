// Fuzz target: image files loaded by LoadImage from a file, as the program loads its
// skins and icons: the input as a bitmap (BMP or PNG), as an icon and as a cursor (ICO and
// CUR files, whose entries hold BMP or PNG images), at the file's size and at a size
// that makes the loader pick and scale an entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("image.bin", data, size);
  const char* file = path.c_str();
  if (HANDLE h = LoadImage(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) DeleteObject(h);
  if (HANDLE h = LoadImage(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION))
    DeleteObject(h);
  for (int cx : {0, 24}) {
    if (HANDLE h = LoadImage(nullptr, file, IMAGE_ICON, cx, cx, LR_LOADFROMFILE)) DestroyIcon(static_cast<HICON>(h));
    if (HANDLE h = LoadImage(nullptr, file, IMAGE_CURSOR, cx, cx, LR_LOADFROMFILE))
      DestroyCursor(static_cast<HCURSOR>(h));
  }
  return 0;
}
