#pragma once
// CSecurityXML: an XML DOM document in a file as enciphered text, the storage of the
// automation line's own files (strategies, user modules, the strategy list, the object
// information table).
//
// Narrow layout: the text's byte count n as an archive string prefix (one byte when n < 255;
// 0xFF and a 16-bit count when n < 0xFFFE; else 0xFF, 0xFFFF and a 32-bit count, all
// little-endian), the n bytes of the document's xml text in the system code page enciphered
// with mode 1, and one check byte, the XOR of the enciphered bytes. Nothing follows.
// Wide layout (read only): 0xFF, the 16-bit marker 0xFFFE, the prefix of the character count
// c, 2c bytes of UTF-16LE text enciphered as bytes, and the XOR check byte.
//
// The key is the automation line's own: the text cipher (basekit's CZMCLibrary, its bit
// permutation) under the seed of section [AutomationCipher] of
// "SysFiles\Default\TextCipher.ini" in the program folder, read once. When that seed or the
// cipher's own settings are missing or invalid nothing is written or read (never clear text).
//
// Neither reader throws: a file that cannot be opened, is shorter or longer than its count,
// fails its check byte, or whose text is not XML answers 0 with the document as it was. A save
// goes to a temporary file beside the target and is renamed over it, so a failure leaves the
// old file whole.
#include <string>

#include "basekit/cipher.h"
#include "platform/afx.h"
#include "platform/msxml.h"

#ifndef AUTOSHARED_API
#define AUTOSHARED_API PLATFORM_EXPORT
#endif

namespace autoshared {

// Why a reader answered 0.
enum class XmlReadError {
  kNone,
  kCannotOpen,  // missing, unreadable, or too large to hold in memory
  kTooShort,    // the file ends before the end its count gives
  kTooLong,     // bytes follow the check byte
  kCheckByte,   // the check byte differs (damaged, or not this layout)
  kNotXml,      // the deciphered text is not well-formed XML (another key, another format)
  kCipher,      // the key's settings are missing or invalid
};

class AUTOSHARED_API CSecurityXML {
 public:
  // A multibyte text of the system code page as a zero-terminated UTF-16 copy.
  class AUTOSHARED_API CQA2W {
   public:
    explicit CQA2W(LPCSTR lpsz);
    ~CQA2W();
    CQA2W(const CQA2W&) = delete;
    // Copies the other's text (each object frees its own copy).
    CQA2W& operator=(const CQA2W& other);
    operator LPCWSTR() const { return m_psz; }

   private:
    LPWSTR m_psz = nullptr;
  };

  CSecurityXML& operator=(const CSecurityXML&) { return *this; }

  // 1 when the file was written whole, 0 when not (the previous file stays). With bAlign the
  // text is AlignDocument's, else the document's xml text.
  static int SaveEncryptXML(IXMLDOMDocument2Ptr pDocument, LPCSTR lpszPath, int bAlign);
  // The same bytes into an open file (a memory file, say), replacing what it held.
  static int SaveEncryptXML(IXMLDOMDocument2Ptr pDocument, CFile* pFile, int bAlign);
  // The file's bytes for a text (system code page): the archive prefix of its length, the
  // enciphered text and their check byte. False when the key is missing.
  static bool EncipherText(std::string text, std::string& bytes);
  // 1 when the file's text was loaded into the document; an empty text (prefix 0, check 0)
  // leaves it empty and answers 1. 0 otherwise, the document as it was and *pWhy the cause.
  static int ReadDecryptXML(IXMLDOMDocument2Ptr pDocument, LPCSTR lpszPath, XmlReadError* pWhy = nullptr);
  // The same from an open file, read from its start (a memory file, say).
  static int ReadDecryptXML(IXMLDOMDocument2Ptr pDocument, CFile* pFile, XmlReadError* pWhy = nullptr);
  // The same for the wide layout.
  static int ReadDecryptWideXML(IXMLDOMDocument2Ptr pDocument, LPCSTR lpszPath, XmlReadError* pWhy = nullptr);
  // The document laid out by "Spot\BaseForm.xsl" (relative to the current folder), or its own
  // xml text when the stylesheet cannot be had or the transform fails; system code page.
  static CString AlignDocument(IXMLDOMDocument2Ptr pDocument);

  // A short English description of a read error, for logs and error reports.
  static LPCSTR DescribeReadError(XmlReadError why);
};

// Appends the archive's string prefix of a count n, as both layouts above write it.
AUTOSHARED_API void AppendArchivePrefix(std::string& out, ULONGLONG n);

// A new DOM document of the XML 3.0 class with synchronous loading; null when none can be made.
AUTOSHARED_API IXMLDOMDocument2Ptr CreateXmlDocument();

// The attribute as text in the system code page, "" when the element has none.
AUTOSHARED_API CString XmlAttributeText(const IXMLDOMElementPtr& element, LPCSTR lpszName);

// The automation line's key. Throws the cipher's CTivException when its settings are
// missing or invalid.
AUTOSHARED_API CZMCLibrary AutomationCipher();
// Reads the key's seed from another settings file from now on (tests and tools); FALSE when it
// holds no valid seed, every operation then failing as with a missing one. A null path goes
// back to the program folder's file.
AUTOSHARED_API BOOL UseCipherSettings(LPCSTR lpszPath);

}  // namespace autoshared
