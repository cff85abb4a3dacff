#pragma once
// CBase64: Base64 (standard alphabet, '=' padding) of buffers and whole files, in
// MIME-style lines of 76 characters ended by CR LF. Stateless.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

class BASEKIT_API CBase64 {
 public:
  // Results of EncodeFile and DecodeFile.
  enum {
    fileOk = 0,
    fileTargetError = 1,   // the target cannot be created or replaced
    fileMemoryError = 2,
    fileSourceError = 3,   // the source cannot be opened
    fileIoError = 4,       // reading or writing failed on the way
  };

  CBase64();
  virtual ~CBase64();

  // Bytes to encode n bytes: the groups, CR LF after every 76 characters and a zero;
  // 0 when that does not fit a UINT.
  UINT CalculateRecquiredEncodeOutputBufferSize(UINT nBytes);
  // Bytes that DecodeBuffer writes for the text (from its Base64 characters only).
  UINT CalculateRecquiredDecodeOutputBufferSize(char* lpszText);

  // Four characters of 1-3 bytes ("==" after one byte, "=" after two).
  void EncodeByteTriple(char* lpIn, UINT nCount, char* lpOut);
  // One group of four characters; returns the bytes written: 1 when the last two are
  // '=', 2 when only the last is, else 3.
  UINT DecodeByteQuartet(char* lpIn, char* lpOut);

  // Zero-fills lpOut for the encoding size, then writes the groups with CR LF after each
  // 19th full group of three bytes.
  void EncodeBuffer(char* lpIn, UINT nBytes, char* lpOut);
  // Decodes every complete group of Base64 characters of the text (anything else, such
  // as blanks and line breaks, is skipped); returns the bytes written.
  UINT DecodeBuffer(char* lpszText, char* lpOut);

  // A zero-filled buffer from the C heap (the caller frees it); returns its size, 0 and
  // a NULL buffer on failure.
  UINT CreateMatchingEncodingBuffer(UINT nBytes, char** ppOut);
  UINT CreateMatchingDecodingBuffer(char* lpszText, char** ppOut);

  // Whole files: the source in runs of 57 bytes, each a line of 76 characters and CR LF
  // (the last, shorter line without one); decoding skips line breaks and blanks. The
  // target is written beside its place and renamed over it when complete, so a failure
  // leaves a previous target as it was. Returns one of the file results above.
  UINT EncodeFile(const char* lpszSource, const char* lpszTarget);
  UINT DecodeFile(const char* lpszSource, const char* lpszTarget);
};
