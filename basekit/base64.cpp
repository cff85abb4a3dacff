// Base64 of buffers and files.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kitfiles.h"
#include "kitimpl.h"

using basekit_detail::CharSize;
using basekit_detail::ReadFully;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr UINT kGroupsPerLine = 19;   // 76 characters
constexpr UINT kLineBytes = 57;       // the input of one line

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

unsigned ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;  // '='
}

UINT QuartetBytes(const char* group) {
  if (group[2] == '=' && group[3] == '=') return 1;
  return group[3] == '=' ? 2 : 3;
}

// Collects the Base64 characters of a text (whole multibyte characters are skipped) in
// groups of four, carrying an incomplete group over to the next call.
class GroupReader {
 public:
  // Calls sink(group) for every complete group of [p, end).
  template <typename Sink>
  void Feed(const char* p, const char* end, Sink sink) {
    while (p < end) {
      const size_t n = CharSize(p, end);
      if (n == 1 && IsBase64Char(*p)) {
        group_[count_++] = *p;
        if (count_ == 4) {
          sink(group_);
          count_ = 0;
        }
      }
      p += n;
    }
  }

 private:
  char group_[4] = {};
  int count_ = 0;
};

}  // namespace

CBase64::CBase64() = default;
CBase64::~CBase64() = default;

UINT CBase64::CalculateRecquiredEncodeOutputBufferSize(UINT nBytes) {
  const unsigned long long n = nBytes;
  const unsigned long long characters = 4 * (n / 3) + (n % 3 ? 4 : 0);
  const unsigned long long size = characters + 2 * (characters / 76) + 1;
  return size > 0xFFFFFFFFull ? 0 : static_cast<UINT>(size);
}

UINT CBase64::CalculateRecquiredDecodeOutputBufferSize(char* lpszText) {
  if (lpszText == nullptr) return 0;
  unsigned long long size = 0;
  GroupReader reader;
  reader.Feed(lpszText, lpszText + std::strlen(lpszText), [&](const char* group) { size += QuartetBytes(group); });
  return size > 0xFFFFFFFFull ? 0 : static_cast<UINT>(size);
}

void CBase64::EncodeByteTriple(char* lpIn, UINT nCount, char* lpOut) {
  if (lpIn == nullptr || lpOut == nullptr || nCount == 0) return;
  if (nCount > 3) nCount = 3;
  const auto* in = reinterpret_cast<const BYTE*>(lpIn);
  const unsigned b0 = in[0];
  const unsigned b1 = nCount > 1 ? in[1] : 0;
  const unsigned b2 = nCount > 2 ? in[2] : 0;
  lpOut[0] = kAlphabet[b0 >> 2];
  lpOut[1] = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
  lpOut[2] = nCount > 1 ? kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : '=';
  lpOut[3] = nCount > 2 ? kAlphabet[b2 & 0x3F] : '=';
}

UINT CBase64::DecodeByteQuartet(char* lpIn, char* lpOut) {
  if (lpIn == nullptr || lpOut == nullptr) return 0;
  const unsigned v0 = ValueOf(lpIn[0]), v1 = ValueOf(lpIn[1]), v2 = ValueOf(lpIn[2]), v3 = ValueOf(lpIn[3]);
  const BYTE bytes[3] = {static_cast<BYTE>((v0 << 2) | (v1 >> 4)), static_cast<BYTE>(((v1 & 0x0F) << 4) | (v2 >> 2)),
                         static_cast<BYTE>(((v2 & 0x03) << 6) | v3)};
  const UINT count = QuartetBytes(lpIn);
  std::memcpy(lpOut, bytes, count);
  return count;
}

void CBase64::EncodeBuffer(char* lpIn, UINT nBytes, char* lpOut) {
  if (lpOut == nullptr) return;
  const UINT size = CalculateRecquiredEncodeOutputBufferSize(nBytes);
  if (size == 0) return;
  std::memset(lpOut, 0, size);
  if (lpIn == nullptr) return;
  char* out = lpOut;
  UINT groups = 0;
  UINT i = 0;
  for (; i + 3 <= nBytes; i += 3) {
    EncodeByteTriple(lpIn + i, 3, out);
    out += 4;
    if (++groups % kGroupsPerLine == 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  if (i < nBytes) EncodeByteTriple(lpIn + i, nBytes - i, out);
}

UINT CBase64::DecodeBuffer(char* lpszText, char* lpOut) {
  if (lpszText == nullptr || lpOut == nullptr) return 0;
  UINT written = 0;
  GroupReader reader;
  reader.Feed(lpszText, lpszText + std::strlen(lpszText),
              [&](const char* group) { written += DecodeByteQuartet(const_cast<char*>(group), lpOut + written); });
  return written;
}

UINT CBase64::CreateMatchingEncodingBuffer(UINT nBytes, char** ppOut) {
  if (ppOut == nullptr) return 0;
  *ppOut = nullptr;
  const UINT size = CalculateRecquiredEncodeOutputBufferSize(nBytes);
  if (size == 0) return 0;
  *ppOut = static_cast<char*>(std::calloc(size, 1));
  return *ppOut ? size : 0;
}

UINT CBase64::CreateMatchingDecodingBuffer(char* lpszText, char** ppOut) {
  if (ppOut == nullptr) return 0;
  *ppOut = nullptr;
  const UINT size = CalculateRecquiredDecodeOutputBufferSize(lpszText);
  // A text without a group still gets a buffer, so a NULL result always means failure.
  *ppOut = static_cast<char*>(std::calloc(size ? size : 1, 1));
  return *ppOut ? size : 0;
}

UINT CBase64::EncodeFile(const char* lpszSource, const char* lpszTarget) {
  CFile source;
  if (lpszSource == nullptr || !source.Open(lpszSource, CFile::modeRead | CFile::shareDenyWrite)) return fileSourceError;
  platform::AtomicFile target;
  if (!basekit_detail::OpenReplacement(target, lpszTarget ? lpszTarget : "")) return fileTargetError;
  char* line = nullptr;
  if (CreateMatchingEncodingBuffer(kLineBytes, &line) == 0) return fileMemoryError;
  UINT result = fileOk;
  try {
    char chunk[kLineBytes];
    for (;;) {
      const UINT n = ReadFully(source, chunk, kLineBytes);
      if (n == 0) break;
      EncodeBuffer(chunk, n, line);
      if (!target.Write(line, std::strlen(line))) {
        result = fileIoError;
        break;
      }
      if (n < kLineBytes) break;
    }
    if (result == fileOk && !target.Commit()) result = fileTargetError;
  } catch (CException* e) {
    e->Delete();
    result = fileIoError;
  }
  std::free(line);
  return result;
}

UINT CBase64::DecodeFile(const char* lpszSource, const char* lpszTarget) {
  CStdioFile source;
  if (lpszSource == nullptr || !source.Open(lpszSource, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
    return fileSourceError;
  platform::AtomicFile target;
  if (!basekit_detail::OpenReplacement(target, lpszTarget ? lpszTarget : "")) return fileTargetError;
  try {
    GroupReader reader;
    std::vector<char> decoded;
    CString line;
    while (source.ReadString(line)) {
      // Every byte of the line may be a Base64 character; the groups of this line fit.
      decoded.resize(static_cast<size_t>(line.GetLength()) / 4 * 3 + 3);
      UINT written = 0;
      reader.Feed(line.GetString(), line.GetString() + line.GetLength(), [&](const char* group) {
        written += DecodeByteQuartet(const_cast<char*>(group), decoded.data() + written);
      });
      if (written && !target.Write(decoded.data(), written)) return fileIoError;
    }
    if (!target.Commit()) return fileTargetError;
  } catch (CException* e) {
    e->Delete();
    return fileIoError;
  } catch (const std::bad_alloc&) {
    return fileMemoryError;
  }
  return fileOk;
}
