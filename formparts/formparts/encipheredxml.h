#pragma once
// CXMLDocMan: an XML DOM document to and from an enciphered file. The file is the
// document's xml text in the system code page, transformed whole by the text cipher
// (basekit's CZMCLibrary with its default key, mode 1 to write, 0 to read). It has the
// text's length and no header, length field or check value; nothing marks it as
// enciphered, so a file that is not one shows only as text that does not parse.
//
// Neither operation throws: a cipher that cannot work (its settings file is missing or
// invalid) answers 0 and nothing is written in the clear. A save goes to a temporary file
// beside the target and is renamed over it, so a failed save leaves the old file whole.
#include "platform/afx.h"
#include "platform/msxml.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

class FORMPARTS_API CXMLDocMan {
 public:
  // 1 when the whole file was written, 0 when it was not (the old file is as it was). A
  // null document raises a _com_error (E_POINTER).
  static int SaveEncryptXML(IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszPath);
  // 1 when the file was read and its text loaded into the document (an empty file leaves
  // the document empty and answers 1). 0 when the file cannot be opened or deciphered (the
  // document is left as it was) or its text does not parse (the document is then empty).
  // The caller creates the document and sets it to synchronous loading; a null document
  // raises a _com_error once the file has been read.
  static int ReadDecryptXML(IXMLDOMDocument2Ptr pDocument, LPCTSTR lpszPath);
};

}  // namespace formparts
