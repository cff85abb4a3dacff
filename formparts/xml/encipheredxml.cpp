#include "formparts/encipheredxml.h"

#include <climits>
#include <cstring>
#include <string>

#include "basekit/cipher.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/fileread.h"
#include "xml/documentfile.h"

namespace formparts {
namespace {

constexpr int kEncipher = 1;
constexpr int kDecipher = 0;

// Transforms the bytes in place; false when the cipher cannot work (its settings file is
// missing or invalid), the bytes then being as they were or partly transformed.
bool Transform(std::string& bytes, int mode) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return false;
  try {
    CZMCLibrary().Encryption(bytes.data(), static_cast<int>(bytes.size()), mode);
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

// The whole file (kLoaded), or the reason it cannot be had.
DocumentRead ReadWholeFile(LPCTSTR lpszPath, std::string& bytes, CString* why) {
  CFile file;
  if (lpszPath == nullptr || *lpszPath == '\0' ||
      !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
    *why = "the file cannot be opened";
    return DocumentRead::kCannotOpen;
  }
  try {
    const ULONGLONG length = file.GetLength();
    if (length > kMaxDocumentFileBytes) {
      why->Format("the file is larger than %llu bytes", static_cast<unsigned long long>(kMaxDocumentFileBytes));
      return DocumentRead::kTooLarge;
    }
    bytes.assign(static_cast<size_t>(length), '\0');
    const size_t done = platform::ReadToFill(file, bytes.data(), bytes.size());
    if (done < bytes.size()) {
      *why = "the file cannot be read to its end";
      return DocumentRead::kCannotOpen;
    }
  } catch (CException* e) {
    e->Delete();
    *why = "the file cannot be read";
    return DocumentRead::kCannotOpen;
  }
  return DocumentRead::kLoaded;
}

// Whether a deciphered text opens with markup, after a byte-order mark and white space.
bool BeginsAsXml(const std::string& text) {
  size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (at < text.size() && std::strchr(" \t\r\n", text[at]) != nullptr) ++at;
  return at < text.size() && text[at] == '<';
}

// What a text that did not parse looks like to the user.
CString NotParsedReason(IXMLDOMDocument2Ptr pDocument, const std::string& raw) {
  CString why;
  if (!raw.empty() && raw.front() == '<')
    why = "a plain XML file, not an enciphered one";
  else
    why = "not an enciphered XML document";
  IXMLDOMParseError* error = nullptr;
  if (SUCCEEDED(pDocument->get_parseError(&error)) && error != nullptr) {
    LONG line = 0, column = 0;
    BSTR reason = nullptr;
    error->get_line(&line);
    error->get_linepos(&column);
    error->get_reason(&reason);
    CString text(reason != nullptr ? static_cast<LPCWSTR>(reason) : u"");
    ::SysFreeString(reason);
    error->Release();
    text.TrimRight("\r\n");
    why.AppendFormat(" (its deciphered text does not parse: line %ld, column %ld: %s)", static_cast<long>(line),
                     static_cast<long>(column), text.GetString());
  }
  return why;
}

}  // namespace

DocumentRead ReadEncipheredDocument(IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszPath, CString* why) {
  CString ignored;
  if (why == nullptr) why = &ignored;
  why->Empty();
  std::string bytes;
  const DocumentRead read = ReadWholeFile(lpszPath, bytes, why);
  if (read != DocumentRead::kLoaded) return read;
  const std::string raw = bytes.substr(0, 1);
  if (!Transform(bytes, kDecipher)) {
    *why = "the text cipher cannot work: its settings file is missing or invalid";
    if (pDocument == nullptr) _com_issue_error(E_POINTER);
    return DocumentRead::kCipher;
  }
  // The text ends at its first zero byte.
  bytes.resize(std::char_traits<char>::length(bytes.c_str()));
  if (pDocument == nullptr) _com_issue_error(E_POINTER);
  VARIANT_BOOL parsed = VARIANT_FALSE;
  platform::xml::LoadXmlCodePageText(pDocument, bytes, &parsed);
  if (raw.empty()) return DocumentRead::kEmpty;
  if (parsed != VARIANT_TRUE) {
    *why = NotParsedReason(pDocument, raw);
    return BeginsAsXml(bytes) ? DocumentRead::kNotParsed : DocumentRead::kNotDeciphered;
  }
  return DocumentRead::kLoaded;
}

int CXMLDocMan::ReadDecryptXML(IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszPath) {
  const DocumentRead outcome = ReadEncipheredDocument(pDocument, lpszPath, nullptr);
  return outcome == DocumentRead::kLoaded || outcome == DocumentRead::kEmpty ? 1 : 0;
}

int CXMLDocMan::SaveEncryptXML(IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszPath) {
  if (pDocument == nullptr) _com_issue_error(E_POINTER);
  if (lpszPath == nullptr || *lpszPath == '\0') return 0;
  std::string bytes;
  if (FAILED(platform::xml::GetXmlCodePageText(pDocument, &bytes))) return 0;
  if (!Transform(bytes, kEncipher)) return 0;
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath), bytes) ? 1 : 0;
}

}  // namespace formparts
