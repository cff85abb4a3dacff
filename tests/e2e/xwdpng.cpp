// Writes the screen an X server keeps in an XWD file (Xvfb's -fbdir) as a PNG file.
//
//   xwdpng SCREEN.xwd OUT.png
//
// Exit codes: 0 written, 1 bad arguments, 2 the screen file cannot be read, 3 the PNG
// cannot be written.
#include <cstdio>
#include <cstdlib>

#include "platform/testing/capture.h"

int main(int argc, char** argv) {
  setenv("PLATFORM_DISPLAY", "headless", 1);
  if (argc != 3) {
    std::fprintf(stderr, "usage: xwdpng SCREEN.xwd OUT.png\n");
    return 1;
  }
  platform::test::XwdImage image;
  if (!platform::test::ReadXwdFile(argv[1], &image)) {
    std::fprintf(stderr, "xwdpng: %s is not a 32-bit XWD screen\n", argv[1]);
    return 2;
  }
  if (!platform::test::SaveXwdAsPng(image, argv[2])) {
    std::fprintf(stderr, "xwdpng: cannot write %s\n", argv[2]);
    return 3;
  }
  return 0;
}
