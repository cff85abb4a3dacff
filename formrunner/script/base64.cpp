// The Base64 codec of the screen state: basekit's CBase64 (standard alphabet, lines of 76
// characters ended by CR LF).
#include <cstdlib>

#include "basekit/base64.h"
#include "formrunner/scripthost.h"

UINT FormrunnerBase64EncodedSize(UINT nBytes) {
  CBase64 codec;
  return codec.CalculateRecquiredEncodeOutputBufferSize(nBytes);
}

void FormrunnerBase64Encode(const BYTE* lpIn, UINT nBytes, char* lpOut) {
  CBase64 codec;
  codec.EncodeBuffer(reinterpret_cast<char*>(const_cast<BYTE*>(lpIn)), nBytes, lpOut);
}

UINT FormrunnerBase64Decode(const char* lpszText, BYTE** ppOut) {
  if (!ppOut) return 0;
  *ppOut = nullptr;
  CBase64 codec;
  char* out = nullptr;
  UINT size = codec.CreateMatchingDecodingBuffer(const_cast<char*>(lpszText ? lpszText : ""), &out);
  if (!out) return 0;
  codec.DecodeBuffer(const_cast<char*>(lpszText ? lpszText : ""), out);
  *ppOut = reinterpret_cast<BYTE*>(out);
  return size;
}
