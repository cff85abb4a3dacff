/*
 * Puts semaphores, mutexes, events and critical sections behind one Lock and Unlock interface, and
 * adds two lock holders that work on such objects. The base class carries the kernel handle, while
 * CCriticalSection has its own CRITICAL_SECTION member. The holders take the objects by pointer,
 * so these must outlive them.
 */
#pragma once
// The framework's synchronisation classes.
#include "platform/afxobj.h"
#include "platform/winkernel.h"

class PLATFORM_BASE_API CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)
 public:
  explicit CSyncObject(LPCSTR name);
  ~CSyncObject() override;
  // Copying is ruled out because two objects would then hold the same handle.
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  operator HANDLE() const { return m_hObject; }
  virtual BOOL Lock(DWORD timeout = INFINITE);
  virtual BOOL Unlock() = 0;
  // This default releases nothing and leaves previousCount unwritten; CSemaphore overrides it with
  // a counted release.
  virtual BOOL Unlock(LONG count, LPLONG previousCount = nullptr) { return TRUE; }

  HANDLE m_hObject = nullptr;
};

class PLATFORM_BASE_API CSemaphore : public CSyncObject {
  DECLARE_DYNAMIC(CSemaphore)
 public:
  // The defaults of 1 and 1 allow a single holder at a time.
  CSemaphore(LONG initialCount = 1, LONG maxCount = 1, LPCSTR name = nullptr,
             LPSECURITY_ATTRIBUTES attributes = nullptr);
  BOOL Unlock() override;
  BOOL Unlock(LONG count, LPLONG previousCount = nullptr) override;
};

class PLATFORM_BASE_API CMutex : public CSyncObject {
  DECLARE_DYNAMIC(CMutex)
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE, LPCSTR name = nullptr, LPSECURITY_ATTRIBUTES attributes = nullptr);
  BOOL Unlock() override;
};

class PLATFORM_BASE_API CEvent : public CSyncObject {
  DECLARE_DYNAMIC(CEvent)
 public:
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCSTR name = nullptr,
                  LPSECURITY_ATTRIBUTES attributes = nullptr);
  BOOL SetEvent();
  BOOL PulseEvent();
  BOOL ResetEvent();
  // An event has no owner, so there is nothing to give back; the signal state stays as it is.
  BOOL Unlock() override { return TRUE; }
};

class PLATFORM_BASE_API CCriticalSection : public CSyncObject {
  DECLARE_DYNAMIC(CCriticalSection)
 public:
  CCriticalSection();
  ~CCriticalSection() override;
  operator CRITICAL_SECTION*() { return &m_sect; }
  // Needed because the Lock declarations here hide the base version with its default timeout.
  BOOL Lock();
  BOOL Lock(DWORD timeout) override;
  BOOL Unlock() override;

  CRITICAL_SECTION m_sect;
};

class PLATFORM_BASE_API CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD timeout = INFINITE);
  BOOL Unlock();
  BOOL Unlock(LONG count, LPLONG previousCount = nullptr);
  BOOL IsLocked() const { return m_bAcquired; }

 protected:
  CSyncObject* m_pObject;
  HANDLE m_hObject;
  BOOL m_bAcquired = FALSE;
};

class PLATFORM_BASE_API CMultiLock {
 public:
  CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock = FALSE);
  ~CMultiLock();
  CMultiLock(const CMultiLock&) = delete;
  CMultiLock& operator=(const CMultiLock&) = delete;

  // Returns the WaitForMultipleObjects result; with waitForAll every object is held after success.
  DWORD Lock(DWORD timeout = INFINITE, BOOL waitForAll = TRUE, DWORD wakeMask = 0);
  BOOL Unlock();
  BOOL Unlock(LONG count, LPLONG previousCount = nullptr);
  // The index must be below the count given to the constructor.
  BOOL IsLocked(DWORD index) const;

 protected:
  CSyncObject** m_ppObjectArray;
  HANDLE* m_pHandleArray;
  BOOL* m_bLockedArray;
  DWORD m_dwCount;
};
