#include "compactor.h"

#include <zlib.h>

namespace {

// Streams through zlib with the output limited to the caller's capacity; succeeds
// only when the whole stream fits.
bool Compress(unsigned char* out, unsigned int capacity, const unsigned char* in,
              unsigned int len, unsigned int* produced) {
  z_stream zs{};
  if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
    return false;
  }
  zs.next_in = const_cast<unsigned char*>(in);
  zs.avail_in = len;
  zs.next_out = out;
  zs.avail_out = capacity;
  int rc = deflate(&zs, Z_FINISH);
  bool ok = rc == Z_STREAM_END;
  *produced = ok ? static_cast<unsigned int>(zs.total_out) : 0;
  deflateEnd(&zs);
  return ok;
}

bool Expand(unsigned char* out, unsigned int capacity, const unsigned char* in, unsigned int len,
            unsigned int* produced) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    return false;
  }
  zs.next_in = const_cast<unsigned char*>(in);
  zs.avail_in = len;
  // A zero-sized output still needs a valid pointer for zlib to report progress.
  unsigned char spare = 0;
  zs.next_out = capacity ? out : &spare;
  zs.avail_out = capacity;
  int rc = inflate(&zs, Z_FINISH);
  // The stream must end inside the input, and the input must hold nothing after it.
  bool ok = rc == Z_STREAM_END && zs.avail_in == 0;
  *produced = ok ? static_cast<unsigned int>(zs.total_out) : 0;
  inflateEnd(&zs);
  return ok;
}

}  // namespace

extern "C" int DataCompress2(void* out, unsigned int* capacity, const void* in, unsigned int len,
                             int mode) {
  if (capacity == nullptr) {
    return 0;
  }
  unsigned int room = *capacity;
  *capacity = 0;
  if ((out == nullptr && room != 0) || (in == nullptr && len != 0)) {
    return 0;
  }
  static const unsigned char kNothing = 0;
  const unsigned char* src = in ? static_cast<const unsigned char*>(in) : &kNothing;
  unsigned char* dst = static_cast<unsigned char*>(out);
  unsigned int produced = 0;
  bool ok = false;
  if (mode == COMPACTOR_COMPRESS) {
    ok = room != 0 && Compress(dst, room, src, len, &produced);
  } else if (mode == COMPACTOR_EXPAND) {
    ok = len != 0 && Expand(dst, room, src, len, &produced);
  }
  if (!ok) {
    return 0;
  }
  *capacity = produced;
  return 1;
}
