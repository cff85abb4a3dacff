// Compares one area of X screens kept in XWD files (Xvfb's -fbdir), for the on-screen roads.
//
//   screencmp BEFORE.xwd AFTER.xwd LATER.xwd X Y W H [RRGGBB]
//
// Prints, for the area: "pixels=N same=S grey_before=A grey_after=B changed_later=C": the
// pixels of AFTER equal to BEFORE's, the pixels of the grey (hex colour, default the work
// area's 808080) in BEFORE and in AFTER, and the pixels that LATER changed from AFTER.
// Exit codes: 0 done, 1 bad arguments, 2 a screen file cannot be read or the area is not
// inside every screen.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/testing/capture.h"

namespace {

bool Number(const char* text, int base, long* out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, base);
  if (errno || end == text || *end || v < 0) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("PLATFORM_DISPLAY", "headless", 1);
  long x = 0, y = 0, w = 0, h = 0, grey = 0x808080;
  if ((argc != 8 && argc != 9) || !Number(argv[4], 10, &x) || !Number(argv[5], 10, &y) || !Number(argv[6], 10, &w) ||
      !Number(argv[7], 10, &h) || w == 0 || h == 0 || (argc == 9 && (!Number(argv[8], 16, &grey) || grey > 0xFFFFFF))) {
    std::fprintf(stderr, "usage: screencmp BEFORE.xwd AFTER.xwd LATER.xwd X Y W H [RRGGBB]\n");
    return 1;
  }
  platform::test::XwdImage shots[3];
  for (int i = 0; i < 3; ++i) {
    if (!platform::test::ReadXwdFile(argv[1 + i], &shots[i])) {
      std::fprintf(stderr, "screencmp: %s is not a 32-bit XWD screen\n", argv[1 + i]);
      return 2;
    }
    if (x + w > shots[i].width || y + h > shots[i].height) {
      std::fprintf(stderr, "screencmp: the area is not inside %s\n", argv[1 + i]);
      return 2;
    }
  }
  long same = 0, greyBefore = 0, greyAfter = 0, changed = 0;
  const uint32_t g = static_cast<uint32_t>(grey);
  for (int yy = static_cast<int>(y); yy < y + h; ++yy) {
    for (int xx = static_cast<int>(x); xx < x + w; ++xx) {
      const uint32_t before = shots[0].At(xx, yy) & 0xFFFFFF, after = shots[1].At(xx, yy) & 0xFFFFFF,
                     later = shots[2].At(xx, yy) & 0xFFFFFF;
      same += before == after;
      greyBefore += before == g;
      greyAfter += after == g;
      changed += later != after;
    }
  }
  std::printf("pixels=%ld same=%ld grey_before=%ld grey_after=%ld changed_later=%ld\n", w * h, same, greyBefore,
              greyAfter, changed);
  return 0;
}
