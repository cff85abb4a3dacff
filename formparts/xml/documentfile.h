#pragma once
// The reader behind CXMLDocMan::ReadDecryptXML, with the reason a file was not loaded,
// for the form's load error.
#include "formparts/encipheredxml.h"

namespace formparts {

// Files beyond this size are refused before anything is read into memory.
inline constexpr ULONGLONG kMaxDocumentFileBytes = 64ull << 20;

enum class DocumentRead {
  kLoaded,      // the text parsed into the document
  kEmpty,       // the file is empty; so is the document
  kCannotOpen,  // missing or unreadable
  kTooLarge,
  kCipher,     // the cipher cannot work
  kNotParsed,  // the deciphered text is not XML: a foreign, damaged or plain file
  kNotDeciphered,  // as kNotParsed, the deciphered text not even beginning as XML
};

// Reads and deciphers the file into the document; why gets the reason when the outcome is
// not kLoaded or kEmpty ("the file cannot be opened", "the deciphered text is not XML:
// line 1, column 1: ..."). Raises a _com_error for a null document only.
DocumentRead ReadEncipheredDocument(IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszPath, CString* why);

}  // namespace formparts
