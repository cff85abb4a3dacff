#pragma once
// CArchive: buffered binary serialisation over a CFile in the framework's format
// (little-endian; length-prefixed strings; objects as class references and indices).
// Loading checks every count and length against the bytes available and throws
// CArchiveException (endOfFile, badClass, badSchema, badIndex ...) on bad input.
#include "platform/afxobj.h"
#include "platform/afxstr.h"
#include "platform/wintypes.h"

class CDocument;
class CFile;

class PLATFORM_BASE_API CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  // lpBuf, when given, is used as the buffer (nBufSize bytes) and stays the caller's.
  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
  // Closes (flushes) unless bNoFlushOnDelete was given; errors there are only traced,
  // so call Close() to see them.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  // Loading: no buffered bytes are left.
  BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
  CFile* GetFile() const { return m_pFile; }
  // Loading: the bytes left to read (buffered and in the file), or -1 when the file
  // cannot tell. Lets a reader bound a count before it allocates for it.
  LONGLONG RemainingBytes() const;

  // The schema of the object being loaded (versionable classes); -1 after the first call.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // Raw bytes. Read returns fewer at the end of the file.
  UINT Read(void* lpBuf, UINT nMax);
  void EnsureRead(void* lpBuf, UINT nCount);  // throws endOfFile when short
  void Write(const void* lpBuf, UINT nMax);
  // Storing: writes the buffer to the file. Loading: gives unread buffered bytes back
  // to the file (seeks back), so the file position is where the archive stopped.
  void Flush();
  void Close();
  void Abort();  // drops the buffer and the file without writing

  // Text lines. WriteString writes the text only (no line end is added).
  // ReadString stops at "\n", "\r\n" or "\r" and drops the line end; NULL / FALSE at the
  // end of the file when nothing was read. The LPSTR form reads at most nMax - 1 bytes.
  void WriteString(LPCSTR lpsz);
  LPSTR ReadString(LPSTR lpsz, UINT nMax);
  BOOL ReadString(CString& rString);

  // Objects and class references.
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                           DWORD* pObTag = NULL);
  void WriteClass(const CRuntimeClass* pClassRef);
  void SerializeClass(const CRuntimeClass* pClassRef);
  CObject* ReadObject(const CRuntimeClass* pClass);
  void WriteObject(const CObject* pOb);
  // Enters an object in the index map without writing it (objects created outside).
  void MapObject(const CObject* pOb);

  // Counts: WORD, or 0xFFFF + DWORD, or 0xFFFF 0xFFFFFFFF + QWORD. Every counted element
  // takes at least one byte, so ReadCount throws endOfFile for a count beyond the bytes
  // left when the file knows its length.
  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();

  // Kept for compatibility; the maps grow on demand.
  void SetStoreParams(UINT nHashSize = 2053, UINT nBlockSize = 128);
  void SetLoadParams(UINT nGrowBy = 1024);

  // Strings in the framework's encoding; a UTF-16 string read into a CString is
  // converted to the system code page.
  CArchive& operator<<(const CString& str);
  CArchive& operator<<(LPCSTR lpsz);
  CArchive& operator<<(LPCWSTR lpsz);  // written in the UTF-16 form
  CArchive& operator>>(CString& str);

  CArchive& operator<<(BYTE by);
  CArchive& operator<<(WORD w);
  CArchive& operator<<(int i);  // also LONG
  CArchive& operator<<(unsigned u);  // also DWORD, UINT
  CArchive& operator<<(short w);
  CArchive& operator<<(char ch);
  CArchive& operator<<(signed char ch);
  CArchive& operator<<(char16_t ch);
  CArchive& operator<<(wchar_t ch);  // two bytes, as on Windows
  CArchive& operator<<(bool b);      // one byte
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator<<(long l);  // eight bytes (LONGLONG)
  CArchive& operator<<(unsigned long l);
  CArchive& operator<<(long long l);
  CArchive& operator<<(unsigned long long l);

  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(WORD& w);
  CArchive& operator>>(int& i);
  CArchive& operator>>(unsigned& u);
  CArchive& operator>>(short& w);
  CArchive& operator>>(char& ch);
  CArchive& operator>>(signed char& ch);
  CArchive& operator>>(char16_t& ch);
  CArchive& operator>>(wchar_t& ch);
  CArchive& operator>>(bool& b);
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(long& l);
  CArchive& operator>>(unsigned long& l);
  CArchive& operator>>(long long& l);
  CArchive& operator>>(unsigned long long& l);

  CDocument* m_pDocument = NULL;
  CString m_strFileName;

 protected:
  void FillBuffer(UINT nBytesNeeded);
  void FlushBuffer();
  void CheckLoading() const;
  void CheckStoring() const;
  void CheckCount() const;
  void WriteStringLength(ULONGLONG nLength, bool bUnicode);
  ULONGLONG ReadStringLength(int& nCharSize);
  void ReadStringBody(CString& str);
  int ReadByte();  // next byte, -1 at the end of the file
  int PeekByte();

  template <class T>
  void Put(T value);
  template <class T>
  T Get();

  UINT m_nMode;
  UINT m_nObjectSchema = (UINT)-1;
  CFile* m_pFile;
  BYTE* m_lpBufStart = NULL;
  BYTE* m_lpBufCur = NULL;
  BYTE* m_lpBufMax = NULL;
  UINT m_nBufSize = 0;
  BOOL m_bUserBuf = FALSE;

  // Index maps: objects and classes share one index space starting at 1 (0 is NULL).
  struct Maps;
  Maps* m_pMaps = NULL;
  DWORD m_nMapCount = 0;
  void EnsureMaps();
};

PLATFORM_BASE_API CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
PLATFORM_BASE_API CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
PLATFORM_BASE_API CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

// Geometry records as LONG pairs and quadruples.
PLATFORM_BASE_API CArchive& AFXAPI operator<<(CArchive& ar, const POINT& pt);
PLATFORM_BASE_API CArchive& AFXAPI operator<<(CArchive& ar, const SIZE& size);
PLATFORM_BASE_API CArchive& AFXAPI operator<<(CArchive& ar, const RECT& rect);
PLATFORM_BASE_API CArchive& AFXAPI operator>>(CArchive& ar, POINT& pt);
PLATFORM_BASE_API CArchive& AFXAPI operator>>(CArchive& ar, SIZE& size);
PLATFORM_BASE_API CArchive& AFXAPI operator>>(CArchive& ar, RECT& rect);
