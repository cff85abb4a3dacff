#pragma once
// CFile and its family: CFile on the Win32 file functions, CStdioFile (buffered, text
// mode translates "\r\n"), CMemFile (growable memory). Errors throw CFileException with
// the cause and the Win32 error; Open reports them in the exception it is given instead.
#include <cstdio>

#include "platform/afxobj.h"
#include "platform/afxstr.h"
#include "platform/afxtime.h"
#include "platform/wintypes.h"

struct CFileStatus {
  CTime m_ctime;  // creation
  CTime m_mtime;  // last modification
  CTime m_atime;  // last access
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // CFile::Attribute bits
  BYTE m_padding = 0;
  CHAR m_szFullName[_MAX_PATH] = {};  // absolute path, system form
};

class PLATFORM_BASE_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags {
    modeRead = 0x00000,
    modeWrite = 0x00001,
    modeReadWrite = 0x00002,
    shareCompat = 0x00000,
    shareExclusive = 0x00010,
    shareDenyWrite = 0x00020,
    shareDenyRead = 0x00030,
    shareDenyNone = 0x00040,
    modeNoInherit = 0x00080,
    modeCreate = 0x01000,
    modeNoTruncate = 0x02000,
    typeText = 0x04000,
    typeBinary = 0x08000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
  enum BufferCommand { bufferRead, bufferWrite, bufferCommit, bufferCheck };
  enum BufferFlags { bufferDirect = 0x01, bufferBlocking = 0x02 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);  // not closed on delete
  CFile(LPCSTR lpszFileName, UINT nOpenFlags);  // throws CFileException*
  ~CFile() override;

  HANDLE m_hFile;
  operator HANDLE() const { return m_hFile; }

  virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);

  virtual ULONGLONG GetPosition() const;
  virtual BOOL GetStatus(CFileStatus& rStatus) const;
  virtual CString GetFileName() const;   // name with extension
  virtual CString GetFileTitle() const;  // name without extension
  virtual CString GetFilePath() const;   // full path
  virtual void SetFilePath(LPCSTR lpszNewName);

  static void PASCAL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
  static void PASCAL Remove(LPCSTR lpszFileName);
  static BOOL PASCAL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
  static void PASCAL SetStatus(LPCSTR lpszFileName, const CFileStatus& status);

  ULONGLONG SeekToEnd();
  void SeekToBegin();

  virtual CFile* Duplicate() const;
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual ULONGLONG GetLength() const;
  virtual UINT Read(void* lpBuf, UINT nCount);
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual void Abort();  // closes, ignoring errors
  virtual void Flush();
  virtual void Close();
  // Direct buffer access; 0 (not supported) for disk files.
  virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL);

  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

 protected:
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};

class PLATFORM_BASE_API CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  // Wraps an open C stream (not closed on delete); bytes pass through unchanged.
  explicit CStdioFile(FILE* pOpenStream);
  CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);  // throws CFileException*
  ~CStdioFile() override;

  // Text mode unless typeBinary is given.
  BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

  // Writes the text; in text mode each "\n" becomes "\r\n".
  virtual void WriteString(LPCSTR lpsz);
  // Like fgets: at most nMax - 1 bytes, up to and including '\n'; NULL at the end.
  virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
  // One line without its '\n'; FALSE at the end of the file when nothing was read.
  virtual BOOL ReadString(CString& rString);

  ULONGLONG GetPosition() const override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  void SetLength(ULONGLONG dwNewLen) override;
  ULONGLONG GetLength() const override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Flush() override;
  void Close() override;
  void Abort() override;
  CFile* Duplicate() const override;  // not supported
  void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;    // not supported
  void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;  // not supported

  FILE* m_pStream = NULL;  // set only for a wrapped stream

 private:
  int RawGet();   // next byte of the file, -1 at the end
  int RawPeek();  // without consuming it
  bool FillReadBuffer();
  void FlushWriteBuffer();
  void DropReadBuffer();
  UINT RawRead(void* lpBuf, UINT nCount);
  void RawWrite(const void* lpBuf, UINT nCount);

  bool m_bText = true;
  BYTE* m_pBuf = NULL;
  UINT m_nBufSize = 0;
  UINT m_nReadPos = 0;   // next unread byte in m_pBuf
  UINT m_nReadEnd = 0;   // end of the read data in m_pBuf
  UINT m_nWriteLen = 0;  // bytes waiting to be written
};

class PLATFORM_BASE_API CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // Uses the caller's buffer; nGrowBytes 0 keeps it fixed (its size is the file length),
  // otherwise the file starts empty and the buffer is reallocated as it grows.
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  // Gives up the buffer (allocated with malloc unless attached) and closes the file.
  BYTE* Detach();

  ULONGLONG GetPosition() const override;
  BOOL GetStatus(CFileStatus& rStatus) const override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  void SetLength(ULONGLONG dwNewLen) override;
  ULONGLONG GetLength() const override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Abort() override;
  void Flush() override;
  void Close() override;
  CFile* Duplicate() const override;  // not supported
  void LockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;    // not supported
  void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount) override;  // not supported
  UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL) override;

 protected:
  virtual BYTE* Alloc(SIZE_T nBytes);
  virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
  virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, SIZE_T nBytes);
  virtual void Free(BYTE* lpMem);
  virtual void GrowFile(SIZE_T dwNewLen);

  SIZE_T m_nGrowBytes;
  SIZE_T m_nPosition = 0;
  SIZE_T m_nBufferSize = 0;
  SIZE_T m_nFileSize = 0;
  BYTE* m_lpBuffer = NULL;
  BOOL m_bAutoDelete = TRUE;
};
