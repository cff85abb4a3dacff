// The enciphered XML layout of the automation line's files.
#include <climits>
#include <cstring>
#include <string>

#include "autoshared/storage.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/fileread.h"

namespace autoshared {
namespace {

constexpr int kEncipher = 1;
constexpr int kDecipher = 0;
// Files larger than this are not read into memory.
constexpr ULONGLONG kMaxFileBytes = 256ull << 20;
constexpr char kStylesheet[] = "Spot\\BaseForm.xsl";

BYTE Xor(const char* p, size_t n) {
  BYTE x = 0;
  for (size_t i = 0; i < n; ++i) x ^= static_cast<BYTE>(p[i]);
  return x;
}

// Reads a prefix at `at`: the count and the position after it; false when the bytes end first
// or the prefix is not a plain count (a wide marker, a 64-bit count).
bool ReadPrefix(const std::string& bytes, size_t& at, ULONGLONG& n, bool* wideMarker = nullptr) {
  auto get = [&](int width, ULONGLONG& v) {
    if (bytes.size() - at < static_cast<size_t>(width)) return false;
    v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<ULONGLONG>(static_cast<BYTE>(bytes[at + i])) << (8 * i);
    at += static_cast<size_t>(width);
    return true;
  };
  if (wideMarker) *wideMarker = false;
  ULONGLONG v = 0;
  if (!get(1, v)) return false;
  if (v < 0xFF) {
    n = v;
    return true;
  }
  if (!get(2, v)) return false;
  if (v == 0xFFFE) {
    if (wideMarker) *wideMarker = true;
    return false;
  }
  if (v < 0xFFFF) {
    n = v;
    return true;
  }
  if (!get(4, v)) return false;
  if (v == 0xFFFFFFFFull) return false;  // a 64-bit count: beyond anything this layout holds
  n = v;
  return true;
}

// The bytes of an open file from its start.
XmlReadError ReadWholeFile(CFile& file, std::string& bytes) {
  try {
    file.SeekToBegin();
    const ULONGLONG length = file.GetLength();
    if (length > kMaxFileBytes) return XmlReadError::kCannotOpen;
    bytes.assign(static_cast<size_t>(length), '\0');
    const size_t done = platform::ReadToFill(file, bytes.data(), bytes.size());
    bytes.resize(done);
  } catch (CException* e) {
    e->Delete();
    return XmlReadError::kCannotOpen;
  }
  return XmlReadError::kNone;
}

XmlReadError ReadWholeFile(LPCSTR lpszPath, std::string& bytes) {
  CFile file;
  if (lpszPath == nullptr || *lpszPath == '\0' ||
      !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
    return XmlReadError::kCannotOpen;
  return ReadWholeFile(file, bytes);
}

// The enciphered body of a file: [begin, begin + n) with its check byte right after and
// nothing more.
XmlReadError CheckBody(const std::string& bytes, size_t begin, ULONGLONG n) {
  const size_t rest = bytes.size() - begin;
  if (n >= rest) return XmlReadError::kTooShort;  // the check byte is missing too
  if (n + 1 < rest) return XmlReadError::kTooLong;
  if (Xor(bytes.data() + begin, static_cast<size_t>(n)) != static_cast<BYTE>(bytes.back()))
    return XmlReadError::kCheckByte;
  return XmlReadError::kNone;
}

bool Transform(char* data, size_t n, int mode) {
  if (n > static_cast<size_t>(INT_MAX)) return false;
  try {
    AutomationCipher().Encryption(data, static_cast<int>(n), mode);
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

// Loads the UTF-16 text into the document only when it parses, so that a refused text leaves
// the document as it was.
bool LoadWhenWellFormed(IXMLDOMDocument2Ptr& pDocument, const std::u16string& text) {
  IXMLDOMDocument2Ptr probe = CreateXmlDocument();
  if (probe == nullptr) return false;
  const _bstr_t bstr(text.c_str());
  BSTR raw = bstr;
  VARIANT_BOOL parsed = VARIANT_FALSE;
  if (FAILED(probe->loadXML(raw, &parsed)) || parsed != VARIANT_TRUE) return false;
  parsed = VARIANT_FALSE;
  return SUCCEEDED(pDocument->loadXML(raw, &parsed)) && parsed == VARIANT_TRUE;
}

void ClearDocument(IXMLDOMDocument2Ptr& pDocument) {
  VARIANT_BOOL ignored = VARIANT_FALSE;
  const _bstr_t empty(u"");
  BSTR raw = empty;
  pDocument->loadXML(raw, &ignored);
}

int Answer(XmlReadError why, XmlReadError* pWhy) {
  if (pWhy) *pWhy = why;
  return why == XmlReadError::kNone ? 1 : 0;
}

CString XmlText(IXMLDOMNode* node) {
  std::string text;
  if (node == nullptr || FAILED(platform::xml::GetXmlCodePageText(node, &text))) return CString();
  return CString(text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

// ---- CQA2W -------------------------------------------------------------------------------------

CSecurityXML::CQA2W::CQA2W(LPCSTR lpsz) {
  const std::u16string wide = platform::AcpToUtf16(lpsz != nullptr ? lpsz : "");
  m_psz = new WCHAR[wide.size() + 1];
  std::memcpy(m_psz, wide.data(), wide.size() * sizeof(WCHAR));
  m_psz[wide.size()] = 0;
}

CSecurityXML::CQA2W::~CQA2W() { delete[] m_psz; }

CSecurityXML::CQA2W& CSecurityXML::CQA2W::operator=(const CQA2W& other) {
  if (this == &other) return *this;
  size_t n = 0;
  while (other.m_psz[n] != 0) ++n;
  auto* copy = new WCHAR[n + 1];
  std::memcpy(copy, other.m_psz, (n + 1) * sizeof(WCHAR));
  delete[] m_psz;
  m_psz = copy;
  return *this;
}

// ---- CSecurityXML ------------------------------------------------------------------------------

namespace {

// The file's bytes for the document; false when it has no text or the key is missing.
bool EncipheredBytes(IXMLDOMDocument2Ptr pDocument, int bAlign, std::string& bytes) {
  if (pDocument == nullptr) return false;
  CString text;
  try {
    text = bAlign ? CSecurityXML::AlignDocument(pDocument) : XmlText(pDocument);
  } catch (_com_error&) {
    return false;
  }
  return CSecurityXML::EncipherText(std::string(text.GetString(), static_cast<size_t>(text.GetLength())), bytes);
}

}  // namespace

void AppendArchivePrefix(std::string& out, ULONGLONG n) {
  auto put = [&out](ULONGLONG v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  if (n < 0xFF) {
    put(n, 1);
  } else if (n < 0xFFFE) {
    put(0xFF, 1);
    put(n, 2);
  } else {
    put(0xFF, 1);
    put(0xFFFF, 2);
    put(n, 4);
  }
}

bool CSecurityXML::EncipherText(std::string text, std::string& bytes) {
  if (!Transform(text.data(), text.size(), kEncipher)) return false;
  bytes.clear();
  AppendArchivePrefix(bytes, text.size());
  bytes += text;
  bytes += static_cast<char>(Xor(text.data(), text.size()));
  return true;
}

int CSecurityXML::SaveEncryptXML(IXMLDOMDocument2Ptr pDocument, LPCSTR lpszPath, int bAlign) {
  if (lpszPath == nullptr || *lpszPath == '\0') return 0;
  std::string bytes;
  if (!EncipheredBytes(pDocument, bAlign, bytes)) return 0;
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath), bytes) ? 1 : 0;
}

int CSecurityXML::SaveEncryptXML(IXMLDOMDocument2Ptr pDocument, CFile* pFile, int bAlign) {
  std::string bytes;
  if (pFile == nullptr || !EncipheredBytes(pDocument, bAlign, bytes)) return 0;
  try {
    pFile->SeekToBegin();
    pFile->SetLength(0);
    pFile->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    pFile->Flush();
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

namespace {

int LoadEncipheredBytes(IXMLDOMDocument2Ptr pDocument, const std::string& bytes, XmlReadError* pWhy) {
  XmlReadError why = XmlReadError::kNone;
  size_t at = 0;
  ULONGLONG n = 0;
  if (!ReadPrefix(bytes, at, n)) return Answer(bytes.size() <= 3 ? XmlReadError::kTooShort : XmlReadError::kCheckByte, pWhy);
  why = CheckBody(bytes, at, n);
  if (why != XmlReadError::kNone) return Answer(why, pWhy);
  if (pDocument == nullptr) return Answer(XmlReadError::kCannotOpen, pWhy);
  std::string text = bytes.substr(at, static_cast<size_t>(n));
  if (!Transform(text.data(), text.size(), kDecipher)) return Answer(XmlReadError::kCipher, pWhy);
  try {
    if (text.empty()) {
      ClearDocument(pDocument);
      return Answer(XmlReadError::kNone, pWhy);
    }
    if (!LoadWhenWellFormed(pDocument, platform::AcpToUtf16(text))) return Answer(XmlReadError::kNotXml, pWhy);
  } catch (_com_error&) {
    return Answer(XmlReadError::kNotXml, pWhy);
  }
  return Answer(XmlReadError::kNone, pWhy);
}

}  // namespace

int CSecurityXML::ReadDecryptXML(IXMLDOMDocument2Ptr pDocument, LPCSTR lpszPath, XmlReadError* pWhy) {
  std::string bytes;
  const XmlReadError why = ReadWholeFile(lpszPath, bytes);
  if (why != XmlReadError::kNone) return Answer(why, pWhy);
  return LoadEncipheredBytes(pDocument, bytes, pWhy);
}

int CSecurityXML::ReadDecryptXML(IXMLDOMDocument2Ptr pDocument, CFile* pFile, XmlReadError* pWhy) {
  std::string bytes;
  const XmlReadError why = pFile != nullptr ? ReadWholeFile(*pFile, bytes) : XmlReadError::kCannotOpen;
  if (why != XmlReadError::kNone) return Answer(why, pWhy);
  return LoadEncipheredBytes(pDocument, bytes, pWhy);
}

int CSecurityXML::ReadDecryptWideXML(IXMLDOMDocument2Ptr pDocument, LPCSTR lpszPath, XmlReadError* pWhy) {
  std::string bytes;
  XmlReadError why = ReadWholeFile(lpszPath, bytes);
  if (why != XmlReadError::kNone) return Answer(why, pWhy);
  size_t at = 0;
  ULONGLONG c = 0;
  bool wide = false;
  ReadPrefix(bytes, at, c, &wide);
  if (!wide) return Answer(bytes.size() <= 3 ? XmlReadError::kTooShort : XmlReadError::kCheckByte, pWhy);
  if (!ReadPrefix(bytes, at, c)) return Answer(XmlReadError::kTooShort, pWhy);
  why = CheckBody(bytes, at, c * 2);
  if (why != XmlReadError::kNone) return Answer(why, pWhy);
  if (pDocument == nullptr) return Answer(XmlReadError::kCannotOpen, pWhy);
  std::string raw = bytes.substr(at, static_cast<size_t>(c * 2));
  if (!Transform(raw.data(), raw.size(), kDecipher)) return Answer(XmlReadError::kCipher, pWhy);
  std::u16string text(static_cast<size_t>(c), u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<BYTE>(raw[2 * i]) | static_cast<BYTE>(raw[2 * i + 1]) << 8);
  try {
    if (text.empty()) {
      ClearDocument(pDocument);
      return Answer(XmlReadError::kNone, pWhy);
    }
    if (!LoadWhenWellFormed(pDocument, text)) return Answer(XmlReadError::kNotXml, pWhy);
  } catch (_com_error&) {
    return Answer(XmlReadError::kNotXml, pWhy);
  }
  return Answer(XmlReadError::kNone, pWhy);
}

CString CSecurityXML::AlignDocument(IXMLDOMDocument2Ptr pDocument) {
  if (pDocument == nullptr) _com_issue_error(E_POINTER);
  IXMLDOMDocument2Ptr stylesheet = CreateXmlDocument();
  IXMLDOMDocument2Ptr output = CreateXmlDocument();
  if (stylesheet == nullptr || output == nullptr) return XmlText(pDocument);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  stylesheet->load(_variant_t(kStylesheet), &loaded);
  if (loaded != VARIANT_TRUE) return XmlText(pDocument);
  IDispatch* target = output;
  const HRESULT hr = pDocument->transformNodeToObject(stylesheet, _variant_t(target, true));
  return hr == S_OK ? XmlText(output) : XmlText(pDocument);
}

LPCSTR CSecurityXML::DescribeReadError(XmlReadError why) {
  switch (why) {
    case XmlReadError::kNone: return "read";
    case XmlReadError::kCannotOpen: return "the file cannot be opened";
    case XmlReadError::kTooShort: return "the file is shorter than its length prefix gives";
    case XmlReadError::kTooLong: return "the file is longer than its length prefix gives";
    case XmlReadError::kCheckByte: return "the file's check byte differs (a damaged file or another format)";
    case XmlReadError::kNotXml: return "the deciphered text is not XML (another key or another format)";
    case XmlReadError::kCipher: return "the automation files' key is missing or invalid";
  }
  return "unknown";
}

IXMLDOMDocument2Ptr CreateXmlDocument() {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument30)) || document == nullptr) return nullptr;
  try {
    document->Putasync(VARIANT_FALSE);
  } catch (_com_error&) {
    return nullptr;
  }
  return document;
}

}  // namespace autoshared
