// The formula-file cipher: a keyed byte scrambler and a 128-bit block cipher with SEED's
// round function and key schedule, in ECB, CBC, OFB and CFB with optional PKCS#5 padding.
#include <cstdio>
#include <cstring>
#include <new>

#include "formulacore/formulafiles.h"
#include "formulacore/modulefolder.h"
#include "platform/winfile.h"
#include "platform/winmodule.h"
#include "platform/winprofile.h"
#include "securewipe.h"

namespace {

constexpr char kSettingsFile[] = "SysFiles/Default/TextCipher.ini";
constexpr char kSection[] = "FormulaCipher";

// The constants read once per process; they never leave this file and are never logged.
struct CipherConstants {
  int nCause = CFileException::none;  // the CFileException cause every key setting throws
  CString strPath;
  FormulaCipherSettings settings{};
  BYTE permuted[256] = {};  // the bit permutation applied to each byte value
};

CipherConstants LoadConstants() {
  CipherConstants c;
  const CString folder = LoadedModuleFolder("formulacore");
  c.strPath = folder + kSettingsFile;
  if (folder.IsEmpty() || ::GetFileAttributes(c.strPath) == INVALID_FILE_ATTRIBUTES) {
    c.nCause = CFileException::fileNotFound;
  } else if (!CZMC::ReadSettings(c.strPath, c.settings)) {
    c.nCause = CFileException::invalidFile;
  } else {
    for (int value = 0; value < 256; ++value) {
      int moved = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit)) moved |= 1 << c.settings.permutation[bit];
      c.permuted[value] = static_cast<BYTE>(moved);
    }
  }
  if (c.nCause != CFileException::none)
    TRACE("The formula-file cipher cannot work: section [%s] of %s is missing or invalid.\n",
          kSection, c.strPath.GetString());
  return c;
}

const CipherConstants& Constants() {
  static const CipherConstants constants = LoadConstants();
  if (constants.nCause != CFileException::none)
    AfxThrowFileException(constants.nCause, -1, constants.strPath);
  return constants;
}

bool ParseHex16(const char* text, BYTE out[16]) {
  CString value(text);
  value.Trim();
  if (value.GetLength() != 32) return false;
  for (int i = 0; i < 32; ++i) {
    const char ch = value[i];
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return false;
    if (i % 2 == 0) out[i / 2] = static_cast<BYTE>(digit << 4);
    else out[i / 2] = static_cast<BYTE>(out[i / 2] | digit);
  }
  return true;
}

// ---- The block function ------------------------------------------------------------------

// The two byte substitutions; the four round-function tables are their bytes masked.
constexpr BYTE kS1[256] = {
    0xA9, 0x85, 0xD6, 0xD3, 0x54, 0x1D, 0xAC, 0x25, 0x5D, 0x43, 0x18, 0x1E, 0x51, 0xFC, 0xCA, 0x63,
    0x28, 0x44, 0x20, 0x9D, 0xE0, 0xE2, 0xC8, 0x17, 0xA5, 0x8F, 0x03, 0x7B, 0xBB, 0x13, 0xD2, 0xEE,
    0x70, 0x8C, 0x3F, 0xA8, 0x32, 0xDD, 0xF6, 0x74, 0xEC, 0x95, 0x0B, 0x57, 0x5C, 0x5B, 0xBD, 0x01,
    0x24, 0x1C, 0x73, 0x98, 0x10, 0xCC, 0xF2, 0xD9, 0x2C, 0xE7, 0x72, 0x83, 0x9B, 0xD1, 0x86, 0xC9,
    0x60, 0x50, 0xA3, 0xEB, 0x0D, 0xB6, 0x9E, 0x4F, 0xB7, 0x5A, 0xC6, 0x78, 0xA6, 0x12, 0xAF, 0xD5,
    0x61, 0xC3, 0xB4, 0x41, 0x52, 0x7D, 0x8D, 0x08, 0x1F, 0x99, 0x00, 0x19, 0x04, 0x53, 0xF7, 0xE1,
    0xFD, 0x76, 0x2F, 0x27, 0xB0, 0x8B, 0x0E, 0xAB, 0xA2, 0x6E, 0x93, 0x4D, 0x69, 0x7C, 0x09, 0x0A,
    0xBF, 0xEF, 0xF3, 0xC5, 0x87, 0x14, 0xFE, 0x64, 0xDE, 0x2E, 0x4B, 0x1A, 0x06, 0x21, 0x6B, 0x66,
    0x02, 0xF5, 0x92, 0x8A, 0x0C, 0xB3, 0x7E, 0xD0, 0x7A, 0x47, 0x96, 0xE5, 0x26, 0x80, 0xAD, 0xDF,
    0xA1, 0x30, 0x37, 0xAE, 0x36, 0x15, 0x22, 0x38, 0xF4, 0xA7, 0x45, 0x4C, 0x81, 0xE9, 0x84, 0x97,
    0x35, 0xCB, 0xCE, 0x3C, 0x71, 0x11, 0xC7, 0x89, 0x75, 0xFB, 0xDA, 0xF8, 0x94, 0x59, 0x82, 0xC4,
    0xFF, 0x49, 0x39, 0x67, 0xC0, 0xCF, 0xD7, 0xB8, 0x0F, 0x8E, 0x42, 0x23, 0x91, 0x6C, 0xDB, 0xA4,
    0x34, 0xF1, 0x48, 0xC2, 0x6F, 0x3D, 0x2D, 0x40, 0xBE, 0x3E, 0xBC, 0xC1, 0xAA, 0xBA, 0x4E, 0x55,
    0x3B, 0xDC, 0x68, 0x7F, 0x9C, 0xD8, 0x4A, 0x56, 0x77, 0xA0, 0xED, 0x46, 0xB5, 0x2B, 0x65, 0xFA,
    0xE3, 0xB9, 0xB1, 0x9F, 0x5E, 0xF9, 0xE6, 0xB2, 0x31, 0xEA, 0x6D, 0x5F, 0xE4, 0xF0, 0xCD, 0x88,
    0x16, 0x3A, 0x58, 0xD4, 0x62, 0x29, 0x07, 0x33, 0xE8, 0x1B, 0x05, 0x79, 0x90, 0x6A, 0x2A, 0x9A,
};
constexpr BYTE kS2[256] = {
    0x38, 0xE8, 0x2D, 0xA6, 0xCF, 0xDE, 0xB3, 0xB8, 0xAF, 0x60, 0x55, 0xC7, 0x44, 0x6F, 0x6B, 0x5B,
    0xC3, 0x62, 0x33, 0xB5, 0x29, 0xA0, 0xE2, 0xA7, 0xD3, 0x91, 0x11, 0x06, 0x1C, 0xBC, 0x36, 0x4B,
    0xEF, 0x88, 0x6C, 0xA8, 0x17, 0xC4, 0x16, 0xF4, 0xC2, 0x45, 0xE1, 0xD6, 0x3F, 0x3D, 0x8E, 0x98,
    0x28, 0x4E, 0xF6, 0x3E, 0xA5, 0xF9, 0x0D, 0xDF, 0xD8, 0x2B, 0x66, 0x7A, 0x27, 0x2F, 0xF1, 0x72,
    0x42, 0xD4, 0x41, 0xC0, 0x73, 0x67, 0xAC, 0x8B, 0xF7, 0xAD, 0x80, 0x1F, 0xCA, 0x2C, 0xAA, 0x34,
    0xD2, 0x0B, 0xEE, 0xE9, 0x5D, 0x94, 0x18, 0xF8, 0x57, 0xAE, 0x08, 0xC5, 0x13, 0xCD, 0x86, 0xB9,
    0xFF, 0x7D, 0xC1, 0x31, 0xF5, 0x8A, 0x6A, 0xB1, 0xD1, 0x20, 0xD7, 0x02, 0x22, 0x04, 0x68, 0x71,
    0x07, 0xDB, 0x9D, 0x99, 0x61, 0xBE, 0xE6, 0x59, 0xDD, 0x51, 0x90, 0xDC, 0x9A, 0xA3, 0xAB, 0xD0,
    0x81, 0x0F, 0x47, 0x1A, 0xE3, 0xEC, 0x8D, 0xBF, 0x96, 0x7B, 0x5C, 0xA2, 0xA1, 0x63, 0x23, 0x4D,
    0xC8, 0x9E, 0x9C, 0x3A, 0x0C, 0x2E, 0xBA, 0x6E, 0x9F, 0x5A, 0xF2, 0x92, 0xF3, 0x49, 0x78, 0xCC,
    0x15, 0xFB, 0x70, 0x75, 0x7F, 0x35, 0x10, 0x03, 0x64, 0x6D, 0xC6, 0x74, 0xD5, 0xB4, 0xEA, 0x09,
    0x76, 0x19, 0xFE, 0x40, 0x12, 0xE0, 0xBD, 0x05, 0xFA, 0x01, 0xF0, 0x2A, 0x5E, 0xA9, 0x56, 0x43,
    0x85, 0x14, 0x89, 0x9B, 0xB0, 0xE5, 0x48, 0x79, 0x97, 0xFC, 0x1E, 0x82, 0x21, 0x8C, 0x1B, 0x5F,
    0x77, 0x54, 0xB2, 0x1D, 0x25, 0x4F, 0x00, 0x46, 0xED, 0x58, 0x52, 0xEB, 0x7E, 0xDA, 0xC9, 0xFD,
    0x30, 0x95, 0x65, 0x3C, 0xB6, 0xE4, 0xBB, 0x7C, 0x0E, 0x50, 0x39, 0x26, 0x32, 0x84, 0x69, 0x93,
    0x37, 0xE7, 0x24, 0xA4, 0xCB, 0x53, 0x0A, 0x87, 0xD9, 0x4C, 0x83, 0x8F, 0xCE, 0x3B, 0x4A, 0xB7,
};

struct RoundTables {
  uint32_t ss[4][256];
  RoundTables() {
    constexpr uint32_t m0 = 0xFC, m1 = 0xF3, m2 = 0xCF, m3 = 0x3F;
    for (int x = 0; x < 256; ++x) {
      const uint32_t a = kS1[x], b = kS2[x];
      ss[0][x] = (a & m3) << 24 | (a & m2) << 16 | (a & m1) << 8 | (a & m0);
      ss[1][x] = (b & m0) << 24 | (b & m3) << 16 | (b & m2) << 8 | (b & m1);
      ss[2][x] = (a & m1) << 24 | (a & m0) << 16 | (a & m3) << 8 | (a & m2);
      ss[3][x] = (b & m2) << 24 | (b & m1) << 16 | (b & m0) << 8 | (b & m3);
    }
  }
};

const RoundTables& Tables() {
  static const RoundTables tables;
  return tables;
}

inline uint32_t G(const RoundTables& t, uint32_t x) {
  return t.ss[0][x & 0xFF] ^ t.ss[1][(x >> 8) & 0xFF] ^ t.ss[2][(x >> 16) & 0xFF] ^
         t.ss[3][x >> 24];
}

inline uint32_t LoadBE(const BYTE* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline void StoreBE(uint32_t v, BYTE* p) {
  p[0] = BYTE(v >> 24);
  p[1] = BYTE(v >> 16);
  p[2] = BYTE(v >> 8);
  p[3] = BYTE(v);
}

// The sixteen rounds; `step` 1 runs the round keys forwards (encryption), -1 backwards.
void Rounds(const uint32_t* keys, const BYTE in[16], BYTE out[16], int step) {
  const RoundTables& t = Tables();
  uint32_t l0 = LoadBE(in), l1 = LoadBE(in + 4), r0 = LoadBE(in + 8), r1 = LoadBE(in + 12);
  for (int n = 0; n < 16; ++n) {
    const int round = step > 0 ? n : 15 - n;
    uint32_t t0 = r0 ^ keys[2 * round], t1 = r1 ^ keys[2 * round + 1];
    t1 ^= t0;
    t1 = G(t, t1);
    t0 += t1;
    t0 = G(t, t0);
    t1 += t0;
    t1 = G(t, t1);
    t0 += t1;
    const uint32_t nl0 = r0, nl1 = r1;
    r0 = l0 ^ t0;
    r1 = l1 ^ t1;
    l0 = nl0;
    l1 = nl1;
  }
  StoreBE(r0, out);  // the last round does not swap the halves
  StoreBE(r1, out + 4);
  StoreBE(l0, out + 8);
  StoreBE(l1, out + 12);
}

inline void Xor16(BYTE* dst, const BYTE* a, const BYTE* b) {
  for (int i = 0; i < 16; ++i) dst[i] = BYTE(a[i] ^ b[i]);
}

inline BYTE RotateLeft(BYTE b, unsigned s) { return BYTE((b << s) | (b >> (8 - s))); }
inline BYTE RotateRight(BYTE b, unsigned s) { return BYTE((b >> s) | (b << (8 - s))); }

}  // namespace

// ---- CZMC -----------------------------------------------------------------------------------

CZMC::CZMC() {
  std::memset(m_szKey, 0, sizeof(m_szKey));
  std::memset(&m_ctx, 0, sizeof(m_ctx));
  m_ctx.nMode = kModeCBC;
  m_ctx.nPadding = kPaddingPKCS5;
}

CZMC::~CZMC() {
  SecureWipe(m_szKey, sizeof(m_szKey));
  SecureWipe(&m_ctx, sizeof(m_ctx));
}

BOOL CZMC::ReadSettings(LPCSTR lpszPath, FormulaCipherSettings& settings) {
  if (lpszPath == nullptr || *lpszPath == '\0') return FALSE;
  FormulaCipherSettings read{};
  char value[256] = {};
  ::GetPrivateProfileString(kSection, "DefaultKey", "", value, sizeof(value), lpszPath);
  bool ok = ParseHex16(value, read.defaultKey);
  ::GetPrivateProfileString(kSection, "InitialVector", "", value, sizeof(value), lpszPath);
  ok = ParseHex16(value, read.initialVector) && ok;

  ::GetPrivateProfileString(kSection, "Seed", "", value, sizeof(value), lpszPath);
  CString seedText(value);
  seedText.Trim();
  int seed = 0;
  if (seedText.IsEmpty() || seedText.GetLength() > 3) ok = false;
  for (int i = 0; ok && i < seedText.GetLength(); ++i) {
    if (seedText[i] < '0' || seedText[i] > '9') ok = false;
    else seed = seed * 10 + (seedText[i] - '0');
  }
  if (seed > 255) ok = false;
  read.seed = static_cast<BYTE>(seed);

  ::GetPrivateProfileString(kSection, "BitPermutation", "", value, sizeof(value), lpszPath);
  const CString list(value);
  int count = 0, start = 0;
  while (ok) {
    const int comma = list.Find(',', start);
    CString item = comma < 0 ? list.Mid(start) : list.Mid(start, comma - start);
    item.Trim();
    if (count == 8 || item.GetLength() != 1 || item[0] < '0' || item[0] > '7') {
      ok = false;
      break;
    }
    read.permutation[count++] = static_cast<BYTE>(item[0] - '0');
    if (comma < 0) break;
    start = comma + 1;
  }
  if (count != 8) ok = false;
  for (int bit = 0; ok && bit < 8; ++bit)
    if (read.permutation[read.permutation[bit]] != bit) ok = false;  // its own inverse
  if (ok) settings = read;
  SecureWipe(&read, sizeof(read));
  SecureWipe(value, sizeof(value));
  return ok ? TRUE : FALSE;
}

int CZMC::SetKey(const BYTE* lpKey, int bUseDefault, int nLength) {
  const CipherConstants& c = Constants();
  BYTE key[144] = {};
  std::memcpy(key, c.settings.defaultKey, 16);
  std::memcpy(m_ctx.iv, c.settings.initialVector, 16);
  m_ctx.nMode = kModeCBC;
  m_ctx.nPadding = kPaddingPKCS5;
  unsigned seed = c.settings.seed;
  if (!bUseDefault && nLength >= 1 && lpKey != nullptr) {
    const int copied = nLength <= 144 ? nLength : 143;
    std::memcpy(key, lpKey, copied);
    int sum = 0;
    for (int i = 0; i < copied; ++i) sum += static_cast<signed char>(key[i]);
    seed = static_cast<unsigned>(sum) & 0xFFu;
  }
  for (unsigned i = 0; i < 16; ++i) m_szKey[i] = static_cast<char>((seed * i) & 0xFFu);
  m_szKey[16] = '\0';
  ScheduleKey(key);
  SecureWipe(key, sizeof(key));
  return 1;
}

void CZMC::ScheduleKey(const BYTE key[16]) {
  const RoundTables& t = Tables();
  uint32_t a = LoadBE(key), b = LoadBE(key + 4), c = LoadBE(key + 8), d = LoadBE(key + 12);
  uint32_t constant = 0x9E3779B9u;  // the golden-ratio constant, rotated left once a round
  for (int round = 0; round < 16; ++round) {
    m_ctx.roundKeys[2 * round] = G(t, a + c - constant);
    m_ctx.roundKeys[2 * round + 1] = G(t, b - d + constant);
    if (round % 2 == 0) {  // A||B rotated right by 8 bits
      const uint32_t keep = a;
      a = (a >> 8) | (b << 24);
      b = (b >> 8) | (keep << 24);
    } else {  // C||D rotated left by 8 bits
      const uint32_t keep = c;
      c = (c << 8) | (d >> 24);
      d = (d << 8) | (keep >> 24);
    }
    constant = (constant << 1) | (constant >> 31);
  }
  a = b = c = d = 0;
}

void CZMC::EncryptBlock(const BYTE in[16], BYTE out[16]) const { Rounds(m_ctx.roundKeys, in, out, 1); }

void CZMC::DecryptBlock(const BYTE in[16], BYTE out[16]) const { Rounds(m_ctx.roundKeys, in, out, -1); }

void CZMC::SetMode(int nMode, int nPadding) {
  m_ctx.nMode = nMode;
  m_ctx.nPadding = nPadding;
}

void CZMC::CipherInit() {
  std::memcpy(m_ctx.chain, m_ctx.iv, 16);
  SecureWipe(m_ctx.pending, 16);
  m_ctx.nPending = 0;
}

int CZMC::EncryptUpdate(const BYTE* in, int nInLength, BYTE* out, int& nOutLength) {
  nOutLength = 0;
  if (m_ctx.nMode < kModeECB || m_ctx.nMode > kModeCFB || (in == out && nInLength > 0))
    return kWrongMode;
  BYTE block[16];
  for (int i = 0; i < nInLength; ++i) {
    m_ctx.pending[m_ctx.nPending++] = in[i];
    if (m_ctx.nPending < 16) continue;
    BYTE* o = out + nOutLength;
    switch (m_ctx.nMode) {
      case kModeECB:
        EncryptBlock(m_ctx.pending, o);
        break;
      case kModeCBC:
        Xor16(block, m_ctx.pending, m_ctx.chain);
        EncryptBlock(block, o);
        std::memcpy(m_ctx.chain, o, 16);
        break;
      case kModeOFB:
        EncryptBlock(m_ctx.chain, block);
        std::memcpy(m_ctx.chain, block, 16);
        Xor16(o, m_ctx.pending, block);
        break;
      default:  // CFB
        EncryptBlock(m_ctx.chain, block);
        Xor16(o, m_ctx.pending, block);
        std::memcpy(m_ctx.chain, o, 16);
        break;
    }
    nOutLength += 16;
    m_ctx.nPending = 0;
  }
  SecureWipe(block, sizeof(block));
  return 0;
}

int CZMC::EncryptFinal(BYTE* out, int& nOutLength) {
  nOutLength = 0;
  if (m_ctx.nMode < kModeECB || m_ctx.nMode > kModeCFB) return kWrongMode;
  BYTE block[16];
  int result = 0;
  if (m_ctx.nMode == kModeOFB || m_ctx.nMode == kModeCFB) {
    if (m_ctx.nPending > 0) {  // a partial last block, no padding
      EncryptBlock(m_ctx.chain, block);
      for (int i = 0; i < m_ctx.nPending; ++i) out[i] = BYTE(m_ctx.pending[i] ^ block[i]);
      nOutLength = m_ctx.nPending;
    }
  } else if (m_ctx.nPadding != kPaddingPKCS5) {
    if (m_ctx.nPending != 0) result = kNotPadded;
  } else {
    const BYTE pad = BYTE(16 - m_ctx.nPending);
    for (int i = m_ctx.nPending; i < 16; ++i) m_ctx.pending[i] = pad;
    if (m_ctx.nMode == kModeCBC) {
      Xor16(block, m_ctx.pending, m_ctx.chain);
      EncryptBlock(block, out);
      std::memcpy(m_ctx.chain, out, 16);
    } else {
      EncryptBlock(m_ctx.pending, out);
    }
    nOutLength = 16;
  }
  m_ctx.nPending = 0;
  SecureWipe(m_ctx.pending, 16);
  SecureWipe(block, sizeof(block));
  return result;
}

int CZMC::DecryptUpdate(const BYTE* in, int nInLength, BYTE* out, int& nOutLength) {
  nOutLength = 0;
  if (m_ctx.nMode < kModeECB || m_ctx.nMode > kModeCFB || (in == out && nInLength > 0))
    return kWrongMode;
  if (m_ctx.nMode == kModeOFB) return EncryptUpdate(in, nInLength, out, nOutLength);
  // With padding the last whole block stays pending for the final step.
  const bool keepLast = m_ctx.nMode != kModeCFB && m_ctx.nPadding == kPaddingPKCS5;
  BYTE block[16];
  for (int i = 0; i < nInLength; ++i) {
    if (m_ctx.nPending == 16) {
      BYTE* o = out + nOutLength;
      if (m_ctx.nMode == kModeECB) {
        DecryptBlock(m_ctx.pending, o);
      } else {  // CBC
        DecryptBlock(m_ctx.pending, block);
        Xor16(o, block, m_ctx.chain);
        std::memcpy(m_ctx.chain, m_ctx.pending, 16);
      }
      nOutLength += 16;
      m_ctx.nPending = 0;
    }
    m_ctx.pending[m_ctx.nPending++] = in[i];
    if (m_ctx.nPending == 16 && !keepLast) {
      BYTE* o = out + nOutLength;
      if (m_ctx.nMode == kModeCFB) {
        EncryptBlock(m_ctx.chain, block);
        Xor16(o, m_ctx.pending, block);
        std::memcpy(m_ctx.chain, m_ctx.pending, 16);
      } else if (m_ctx.nMode == kModeECB) {
        DecryptBlock(m_ctx.pending, o);
      } else {
        DecryptBlock(m_ctx.pending, block);
        Xor16(o, block, m_ctx.chain);
        std::memcpy(m_ctx.chain, m_ctx.pending, 16);
      }
      nOutLength += 16;
      m_ctx.nPending = 0;
    }
  }
  SecureWipe(block, sizeof(block));
  return 0;
}

int CZMC::DecryptFinal(BYTE* out, int& nOutLength) {
  nOutLength = 0;
  if (m_ctx.nMode < kModeECB || m_ctx.nMode > kModeCFB) return kWrongMode;
  BYTE block[16];
  int result = 0;
  if (m_ctx.nMode == kModeOFB) return EncryptFinal(out, nOutLength);
  if (m_ctx.nMode == kModeCFB) {
    if (m_ctx.nPending > 0) {
      EncryptBlock(m_ctx.chain, block);
      for (int i = 0; i < m_ctx.nPending; ++i) out[i] = BYTE(m_ctx.pending[i] ^ block[i]);
      nOutLength = m_ctx.nPending;
    }
  } else if (m_ctx.nPadding != kPaddingPKCS5) {
    if (m_ctx.nPending != 0) result = kNotPadded;
  } else if (m_ctx.nPending != 0) {
    if (m_ctx.nPending != 16) {
      result = kNotWholeBlocks;
    } else {
      DecryptBlock(m_ctx.pending, block);
      if (m_ctx.nMode == kModeCBC) Xor16(block, block, m_ctx.chain);
      const BYTE pad = block[15];
      bool good = pad >= 1 && pad <= 16;
      for (int i = 16 - (good ? pad : 0); good && i < 16; ++i) good = block[i] == pad;
      if (!good) {
        result = kBadPadding;
      } else {
        std::memcpy(out, block, 16 - pad);
        nOutLength = 16 - pad;
      }
    }
  }
  m_ctx.nPending = 0;
  SecureWipe(m_ctx.pending, 16);
  SecureWipe(block, sizeof(block));
  return result;
}

BYTE* CZMC::Crypt(const BYTE* lpInput, int nLength, int& nOutLength, int nMode) {
  nOutLength = 0;
  if ((nMode != kEncipher && nMode != kDecipher) || nLength < 0 || (lpInput == nullptr && nLength > 0))
    return nullptr;
  const size_t size = static_cast<size_t>(nLength) + 32;
  BYTE* out = new (std::nothrow) BYTE[size]();
  if (out == nullptr) return nullptr;
  CipherInit();
  int first = 0, last = 0;
  const int result = nMode == kEncipher
                         ? EncryptUpdate(lpInput, nLength, out, first)
                         : DecryptUpdate(lpInput, nLength, out, first);
  const int final = result != 0 ? result
                    : nMode == kEncipher ? EncryptFinal(out + first, last)
                                         : DecryptFinal(out + first, last);
  if (final != 0) {
    SecureWipe(out, size);
    delete[] out;
    return nullptr;
  }
  nOutLength = first + last;
  return out;
}

void CZMC::Scramble(BYTE* lpBuffer, int nLength, int nDirection) {
  if (lpBuffer == nullptr || nLength <= 0) return;
  const CipherConstants& c = Constants();
  int sum = 0;
  for (int i = 0; i < 16; ++i) sum += static_cast<signed char>(m_szKey[i]);
  char text[16];
  const int period = std::snprintf(text, sizeof(text), "%d", sum) + 1;  // with its zero byte
  for (int j = 0; j < nLength; ++j) {
    const unsigned s = static_cast<BYTE>(text[j % period]) % 8u;
    BYTE x = lpBuffer[j];
    if (nDirection == 1) {
      x = s ? RotateLeft(x, s) : c.permuted[x];
      x = BYTE(~x);
    } else {
      x = BYTE(~x);
      x = s ? RotateRight(x, s) : c.permuted[x];
    }
    lpBuffer[j] = x;
  }
}
