/*
 * Declares the Win32 kernel calls for starting threads, waiting, locking and updating shared
 * counters. Most objects are reached through an opaque HANDLE: a Create or Open call yields one,
 * the wait calls block on it, and CloseHandle gives it up. Critical sections and thread-local
 * slots stand apart, since the former live in the caller's own memory and the latter are named by
 * a DWORD index. Failure shows in the return value, with the detail left for GetLastError. Names
 * ending in A are macros onto the plain, narrow-character functions.
 */
#pragma once
// Kernel services: last error, handles, threads, synchronisation, waits, interlocked
// operations, thread-local storage, Sleep.
#include <stdarg.h>

#include "platform/wintypes.h"

// Read this straight after the call that failed; a later call may store its own code over it.
PLATFORM_BASE_API DWORD WINAPI GetLastError();
PLATFORM_BASE_API void WINAPI SetLastError(DWORD error);

// The system's text of an error code (FORMAT_MESSAGE_FROM_SYSTEM; inserts are never
// expanded, the caller's buffer only): its length, or 0 with the last error set for a code
// without a text or a buffer too small. The texts end with a carriage return and line feed,
// as the system's do.
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
// When messageId comes from GetLastError, fetch it into a variable first, because a failure here
// stores a new last error.
PLATFORM_BASE_API DWORD WINAPI FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                             LPSTR buffer, DWORD size, va_list* arguments);
// An object-like macro replaces the name wherever it appears after this include, so a class member
// or function pointer called FormatMessageA is renamed too.
#define FormatMessageA FormatMessage

PLATFORM_BASE_API BOOL WINAPI CloseHandle(HANDLE handle);
#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
// The new handle is a second reference to the same object and needs its own CloseHandle. With
// DUPLICATE_SAME_ACCESS the access argument is ignored; with DUPLICATE_CLOSE_SOURCE the source is
// closed by this call and must not be closed again.
PLATFORM_BASE_API BOOL WINAPI DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess,
                                              LPHANDLE target, DWORD access, BOOL inherit, DWORD options);
PLATFORM_BASE_API HANDLE WINAPI GetCurrentProcess();
PLATFORM_BASE_API HANDLE WINAPI GetCurrentThread();
PLATFORM_BASE_API DWORD WINAPI GetCurrentProcessId();
PLATFORM_BASE_API DWORD WINAPI GetCurrentThreadId();

// Threads.
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;
// The new thread waits for ResumeThread, which lets the creator finish storing the handle or other
// shared data before the start routine can read it.
#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
// Closing the returned handle does not stop the thread; it only ends the caller's ability to wait
// on it or query it through that handle.
PLATFORM_BASE_API HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                             LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                             LPDWORD threadId);
// Returns the handle as an integer, so cast it to HANDLE for the waits and CloseHandle. The start
// routine is WINAPI and returns an exit code, unlike the CDECL void routine of _beginthread, so
// the two are not interchangeable.
PLATFORM_BASE_API uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(WINAPI* start)(void*),
                                           void* arg, unsigned flags, unsigned* threadId);
PLATFORM_BASE_API void _endthreadex(unsigned exitCode);
PLATFORM_BASE_API uintptr_t _beginthread(void(CDECL* start)(void*), unsigned stackSize, void* arg);
PLATFORM_BASE_API void _endthread();
// Because of [[noreturn]] the compiler may discard whatever follows the call, so release locks and
// handles before it.
[[noreturn]] PLATFORM_BASE_API void WINAPI ExitThread(DWORD exitCode);
PLATFORM_BASE_API BOOL WINAPI TerminateThread(HANDLE thread, DWORD exitCode);
PLATFORM_BASE_API BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
PLATFORM_BASE_API DWORD WINAPI ResumeThread(HANDLE thread);
PLATFORM_BASE_API DWORD WINAPI SuspendThread(HANDLE thread);
PLATFORM_BASE_API DWORD WINAPI GetThreadId(HANDLE thread);
PLATFORM_BASE_API HANDLE WINAPI OpenThread(DWORD access, BOOL inherit, DWORD threadId);
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
// Lies outside the -15 to 15 range of the priorities above, so GetThreadPriority can return it
// without being mistaken for a real priority.
#define THREAD_PRIORITY_ERROR_RETURN (0x7fffffff)
PLATFORM_BASE_API BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
PLATFORM_BASE_API int WINAPI GetThreadPriority(HANDLE thread);
PLATFORM_BASE_API void WINAPI Sleep(DWORD milliseconds);
PLATFORM_BASE_API DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable);
PLATFORM_BASE_API BOOL WINAPI SwitchToThread();

// Thread-local storage.
#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)
// Compare the result with TLS_OUT_OF_INDEXES, not with zero: index 0 is a valid slot. The index is
// shared by the threads, while the value stored under it is separate for each.
PLATFORM_BASE_API DWORD WINAPI TlsAlloc();
PLATFORM_BASE_API BOOL WINAPI TlsFree(DWORD index);
PLATFORM_BASE_API LPVOID WINAPI TlsGetValue(DWORD index);
PLATFORM_BASE_API BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);

// Critical sections.
typedef struct _RTL_CRITICAL_SECTION {
  // Holds the lock in place, so the structure must stay at one address from initialisation to
  // DeleteCriticalSection and must not be copied. The alignas is needed because a plain byte array
  // has no alignment of its own.
  alignas(8) unsigned char opaque[48];  // a recursive mutex
  LONG LockCount;
  LONG RecursionCount;
  // A DWORD here, where Windows declares a HANDLE, so code that casts this field needs care.
  DWORD OwningThread;
  DWORD SpinCount;
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;
PLATFORM_BASE_API void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_BASE_API BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin);
PLATFORM_BASE_API BOOL WINAPI InitializeCriticalSectionEx(LPCRITICAL_SECTION section, DWORD spin, DWORD flags);
PLATFORM_BASE_API void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
// The owning thread may enter again without blocking, but two entries need two
// LeaveCriticalSection calls before another thread gets in.
PLATFORM_BASE_API void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_BASE_API BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_BASE_API void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
PLATFORM_BASE_API DWORD WINAPI SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spin);

// Events, mutexes, semaphores. Named objects are shared within the process.
PLATFORM_BASE_API HANDLE WINAPI CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                                            LPCSTR name);
#define CreateEventA CreateEvent
PLATFORM_BASE_API HANDLE WINAPI OpenEvent(DWORD access, BOOL inherit, LPCSTR name);
PLATFORM_BASE_API BOOL WINAPI SetEvent(HANDLE event);
PLATFORM_BASE_API BOOL WINAPI ResetEvent(HANDLE event);
PLATFORM_BASE_API BOOL WINAPI PulseEvent(HANDLE event);
PLATFORM_BASE_API HANDLE WINAPI CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
#define CreateMutexA CreateMutex
PLATFORM_BASE_API HANDLE WINAPI OpenMutex(DWORD access, BOOL inherit, LPCSTR name);
PLATFORM_BASE_API BOOL WINAPI ReleaseMutex(HANDLE mutex);
PLATFORM_BASE_API HANDLE WINAPI CreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount,
                                                LONG maximumCount, LPCSTR name);
#define CreateSemaphoreA CreateSemaphore
PLATFORM_BASE_API HANDLE WINAPI OpenSemaphore(DWORD access, BOOL inherit, LPCSTR name);
// A release that would pass the maximum fails and leaves the count alone: at 3 of 4, releasing 2
// is refused and releasing 1 succeeds.
PLATFORM_BASE_API BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);
#define SYNCHRONIZE 0x00100000L
// Includes the SYNCHRONIZE bit (0x100000) needed for waiting and the EVENT_MODIFY_STATE bit (0x2)
// needed for SetEvent and ResetEvent.
#define EVENT_ALL_ACCESS 0x1F0003
#define EVENT_MODIFY_STATE 0x0002
#define MUTEX_ALL_ACCESS 0x1F0001
#define SEMAPHORE_ALL_ACCESS 0x1F0003
#define SEMAPHORE_MODIFY_STATE 0x0002
#define THREAD_ALL_ACCESS 0x1FFFFF
#define PROCESS_ALL_ACCESS 0x1FFFFF

PLATFORM_BASE_API DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
PLATFORM_BASE_API DWORD WINAPI WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
// With waitAll FALSE, subtracting WAIT_OBJECT_0 from a successful result gives the index of the
// signalled handle, so the array order sets priority when several are ready.
PLATFORM_BASE_API DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                                      DWORD milliseconds);
PLATFORM_BASE_API DWORD WINAPI WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll,
                                                        DWORD milliseconds, BOOL alertable);
PLATFORM_BASE_API DWORD WINAPI SignalObjectAndWait(HANDLE toSignal, HANDLE toWaitOn, DWORD milliseconds,
                                                   BOOL alertable);

// Interlocked operations.
PLATFORM_BASE_API LONG WINAPI InterlockedIncrement(LONG volatile* target);
PLATFORM_BASE_API LONG WINAPI InterlockedDecrement(LONG volatile* target);
PLATFORM_BASE_API LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value);
// Returns the value from before the addition: adding 3 to 5 returns 5 and leaves 8.
// InterlockedIncrement and InterlockedDecrement return the new value instead.
PLATFORM_BASE_API LONG WINAPI InterlockedExchangeAdd(LONG volatile* target, LONG value);
// The new value comes before the expected one, the reverse of std::atomic's compare_exchange. The
// old value is returned, so the swap took place exactly when the result equals comparand.
PLATFORM_BASE_API LONG WINAPI InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);
PLATFORM_BASE_API LONG WINAPI InterlockedAnd(LONG volatile* target, LONG value);
PLATFORM_BASE_API LONG WINAPI InterlockedOr(LONG volatile* target, LONG value);
PLATFORM_BASE_API LONGLONG WINAPI InterlockedIncrement64(LONGLONG volatile* target);
PLATFORM_BASE_API LONGLONG WINAPI InterlockedDecrement64(LONGLONG volatile* target);
PLATFORM_BASE_API LONGLONG WINAPI InterlockedExchange64(LONGLONG volatile* target, LONGLONG value);
PLATFORM_BASE_API LONGLONG WINAPI InterlockedExchangeAdd64(LONGLONG volatile* target, LONGLONG value);
PLATFORM_BASE_API LONGLONG WINAPI InterlockedCompareExchange64(LONGLONG volatile* target, LONGLONG exchange,
                                                               LONGLONG comparand);
// Swaps a full pointer; the LONG version would cut a 64-bit address short.
PLATFORM_BASE_API PVOID WINAPI InterlockedExchangePointer(PVOID volatile* target, PVOID value);
PLATFORM_BASE_API PVOID WINAPI InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange,
                                                                 PVOID comparand);
