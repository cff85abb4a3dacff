// Compression of bodies on the link to the maker's servers, on zlib (deflate, zlib
// format, checked by Adler-32). Both ends of a link use this routine.
#pragma once

#if defined(COMPACTOR_BUILDING)
#define COMPACTOR_API __attribute__((visibility("default")))
#else
#define COMPACTOR_API
#endif

enum {
  COMPACTOR_EXPAND = 0,
  COMPACTOR_COMPRESS = 1,
};

// Compresses (mode 1) or expands (mode 0) len bytes at in into out.
// *capacity holds the size of out on entry; on success it receives the number of bytes
// produced and the result is non-zero. Nothing is ever written at or beyond
// out + *capacity. On failure (output too small, input corrupt or truncated, bad
// arguments) the result is 0 and *capacity is set to 0; out may hold partial bytes.
#ifdef __cplusplus
extern "C" {
#endif

COMPACTOR_API int DataCompress2(void* out, unsigned int* capacity, const void* in,
                                unsigned int len, int mode);

#ifdef __cplusplus
}
#endif
