/*
 * Wraps Windows kernel objects and critical sections behind one Lock/Unlock interface, with two
 * helpers that take and release them for a scope. Kernel-backed classes create a handle in their
 * constructor, throw if that fails, and leave closing it to the base destructor. A critical
 * section has no handle, and the multi-object helper uses a null handle to recognise one. Both
 * helpers track what they hold, so their destructors release only that.
 */
#include "platform/afxmt.h"

#include <new>

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CSyncObject::CSyncObject(LPCSTR) {}

CSyncObject::~CSyncObject() {
  if (m_hObject) CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) {
  DWORD r = WaitForSingleObject(m_hObject, timeout);
  // WAIT_ABANDONED also counts as success: the previous owner thread ended without releasing the
  // mutex, and this thread now owns it.
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

CSemaphore::CSemaphore(LONG initialCount, LONG maxCount, LPCSTR name, LPSECURITY_ATTRIBUTES attributes)
    : CSyncObject(name) {
  m_hObject = CreateSemaphore(attributes, initialCount, maxCount, name);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG count, LPLONG previousCount) {
  return ReleaseSemaphore(m_hObject, count, previousCount);
}

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES attributes) : CSyncObject(name) {
  m_hObject = CreateMutex(attributes, initiallyOwn, name);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES attributes)
    : CSyncObject(name) {
  // CreateEvent takes the manual-reset flag before the initial state, the reverse of this
  // constructor's order. Here initiallyOwn means the event starts signalled.
  m_hObject = CreateEvent(attributes, manualReset, initiallyOwn, name);
  if (!m_hObject) AfxThrowResourceException();
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) { InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock() {
  EnterCriticalSection(&m_sect);
  return TRUE;
}

// The timeout is ignored; this blocks until the section is entered.
BOOL CCriticalSection::Lock(DWORD) { return Lock(); }

BOOL CCriticalSection::Unlock() {
  LeaveCriticalSection(&m_sect);
  return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock)
    : m_pObject(object), m_hObject(object ? object->m_hObject : nullptr) {
  if (initialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout) {
  if (!m_pObject) return FALSE;
  // A repeated Lock while already holding the object does not acquire it again, so one Unlock is
  // enough.
  if (!m_bAcquired) m_bAcquired = m_pObject->Lock(timeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  // If the release fails, the flag stays set and a later Unlock or the destructor tries again.
  if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG count, LPLONG previousCount) {
  if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock(count, previousCount);
  return !m_bAcquired;
}

// Only the pointer to the caller's array is kept, so the array and its objects must outlive this
// lock.
CMultiLock::CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock)
    : m_ppObjectArray(objects), m_dwCount(count) {
  // WaitForMultipleObjects accepts at most MAXIMUM_WAIT_OBJECTS handles. Checking before the
  // allocations means a throw leaves nothing to free.
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) AfxThrowInvalidArgException();
  m_pHandleArray = new HANDLE[count];
  m_bLockedArray = new BOOL[count];
  for (DWORD i = 0; i < count; ++i) {
    m_pHandleArray[i] = objects[i]->m_hObject;
    m_bLockedArray[i] = FALSE;
  }
  if (initialLock) Lock();
}

CMultiLock::~CMultiLock() {
  // Must come before the deletes, because Unlock reads m_bLockedArray.
  Unlock();
  delete[] m_pHandleArray;
  delete[] m_bLockedArray;
}

DWORD CMultiLock::Lock(DWORD timeout, BOOL waitForAll, DWORD) {
  // Critical sections have no handle; they are entered in order instead.
  bool hasSections = false;
  for (DWORD i = 0; i < m_dwCount; ++i) hasSections |= m_pHandleArray[i] == nullptr;
  if (hasSections) {
    for (DWORD i = 0; i < m_dwCount; ++i) {
      if (!m_bLockedArray[i]) m_bLockedArray[i] = m_ppObjectArray[i]->Lock(timeout);
    }
    return WAIT_OBJECT_0;
  }
  DWORD r = WaitForMultipleObjects(m_dwCount, m_pHandleArray, waitForAll, timeout);
  // When waiting for any one object, the result encodes its index: WAIT_OBJECT_0 + 1 marks entry 1
  // alone. The abandoned range below works the same way.
  if (r < WAIT_OBJECT_0 + m_dwCount) {
    if (waitForAll) {
      for (DWORD i = 0; i < m_dwCount; ++i) m_bLockedArray[i] = TRUE;
    } else {
      m_bLockedArray[r - WAIT_OBJECT_0] = TRUE;
    }
  } else if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_dwCount) {
    if (waitForAll) {
      for (DWORD i = 0; i < m_dwCount; ++i) m_bLockedArray[i] = TRUE;
    } else {
      m_bLockedArray[r - WAIT_ABANDONED_0] = TRUE;
    }
  }
  return r;
}

BOOL CMultiLock::Unlock() {
  for (DWORD i = 0; i < m_dwCount; ++i) {
    if (m_bLockedArray[i]) m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
  }
  return TRUE;
}

BOOL CMultiLock::Unlock(LONG count, LPLONG previousCount) {
  BOOL ok = TRUE;
  for (DWORD i = 0; i < m_dwCount; ++i) {
    if (m_bLockedArray[i]) {
      BOOL released = m_ppObjectArray[i]->Unlock(count, previousCount);
      m_bLockedArray[i] = !released;
      ok = ok && released;
    }
  }
  return ok;
}

// The range check runs first, so an index past the end returns FALSE without reading the array.
BOOL CMultiLock::IsLocked(DWORD index) const { return index < m_dwCount && m_bLockedArray[index]; }
