#pragma once
// Modules (LoadLibrary and GetProcAddress on dlopen) and the process environment: command
// line, computer and user names, environment variables, system version and information.
//
// A module name as the system writes it ("termres.dll", "GATEWAY.DLL", "labctl",
// ".\x\foo.dll") maps onto a Linux shared library: a ".dll"/".exe"/".ocx" extension is
// dropped and "lib<name>.so" or "<name>.so" is looked for, letter case ignored, in the
// folder the name gives, else beside the program, else in the current directory. A name
// that is already a ".so" path is used as given. Resource-only libraries are resource
// bundles opened through the hook in platform/detail/modules.h.
//
// A library that wants to hear of its loading exports a C function
//   extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID);
// which is called with DLL_PROCESS_ATTACH after LoadLibrary opens it (returning FALSE
// fails the load) and with DLL_PROCESS_DETACH before the last FreeLibrary closes it.
#include "platform/wintypes.h"

extern "C++" {

typedef INT_PTR(WINAPI* FARPROC)();
typedef INT_PTR(WINAPI* NEARPROC)();
typedef INT_PTR(WINAPI* PROC)();
typedef ULONGLONG DWORDLONG;
typedef DWORDLONG* PDWORDLONG;

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_IGNORE_CODE_AUTHZ_LEVEL 0x00000010
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// Handles of modules loaded as data files have their low bits set, as on Windows.
#define LDR_IS_DATAFILE(handle) (((ULONG_PTR)(handle)) & (ULONG_PTR)1)
#define LDR_IS_IMAGEMAPPING(handle) (((ULONG_PTR)(handle)) & (ULONG_PTR)2)
#define LDR_IS_RESOURCE(handle) (LDR_IS_IMAGEMAPPING(handle) || LDR_IS_DATAFILE(handle))

// Module handles are small values that fit in 32 bits. Each LoadLibrary of a module
// returns the same handle and needs its own FreeLibrary. Failure: NULL with
// ERROR_MOD_NOT_FOUND (ERROR_DLL_INIT_FAILED when DllMain refused).
PLATFORM_BASE_API HMODULE WINAPI LoadLibrary(LPCSTR fileName);
PLATFORM_BASE_API HMODULE WINAPI LoadLibraryEx(LPCSTR fileName, HANDLE reserved, DWORD flags);
PLATFORM_BASE_API BOOL WINAPI FreeLibrary(HMODULE module);
// By name only (an ordinal gives NULL); the symbol must be defined by that module itself.
PLATFORM_BASE_API FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
// NULL gives the program; a name gives a module that is loaded (also one the program was linked with).
PLATFORM_BASE_API HMODULE WINAPI GetModuleHandle(LPCSTR moduleName);
PLATFORM_BASE_API BOOL WINAPI GetModuleHandleEx(DWORD flags, LPCSTR moduleName, HMODULE* module);
// The module's file in system form ('/' separators); NULL gives the program. When the
// buffer is too small, size-1 characters are copied, NUL-terminated, and size is
// returned with ERROR_INSUFFICIENT_BUFFER.
PLATFORM_BASE_API DWORD WINAPI GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);
PLATFORM_BASE_API BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);

#define LoadLibraryA LoadLibrary
#define LoadLibraryExA LoadLibraryEx
#define GetModuleHandleA GetModuleHandle
#define GetModuleHandleExA GetModuleHandleEx
#define GetModuleFileNameA GetModuleFileName
#define AfxLoadLibrary LoadLibrary
#define AfxLoadLibraryEx LoadLibraryEx
#define AfxFreeLibrary FreeLibrary

// --- The process environment --------------------------------------------------------------

// The command line: the program name, then the arguments, separated by blanks; an
// argument with blanks or quotes is quoted by Windows' rules. System code page.
PLATFORM_BASE_API LPSTR WINAPI GetCommandLine();
#define GetCommandLineA GetCommandLine

// The host name before its first dot, upper case, at most MAX_COMPUTERNAME_LENGTH
// characters. *size: buffer size in, length without the NUL out; a buffer too small
// gives FALSE with ERROR_BUFFER_OVERFLOW and the size needed (with the NUL) in *size.
PLATFORM_BASE_API BOOL WINAPI GetComputerName(LPSTR buffer, LPDWORD size);
// The login name. *size: buffer size in, length with the NUL out; a buffer too small
// gives FALSE with ERROR_INSUFFICIENT_BUFFER and the size needed in *size.
PLATFORM_BASE_API BOOL WINAPI GetUserName(LPSTR buffer, LPDWORD size);
#define GetComputerNameA GetComputerName
#define GetUserNameA GetUserName

[[noreturn]] PLATFORM_BASE_API void WINAPI ExitProcess(UINT exitCode);

// Names match exactly first, then without regard to ASCII letter case. Values are
// converted between the system code page and the environment's UTF-8.
// Returns the length without the NUL, or the size needed (with the NUL) when the
// buffer is too small; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
PLATFORM_BASE_API DWORD WINAPI GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size);
// A NULL value removes the variable.
PLATFORM_BASE_API BOOL WINAPI SetEnvironmentVariable(LPCSTR name, LPCSTR value);
// Replaces each %NAME% of a set variable by its value (others stay as written).
// Returns the size needed with the NUL; the buffer is written only when it is large enough.
PLATFORM_BASE_API DWORD WINAPI ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size);
// "NAME=value" strings, each NUL-terminated, closed by an extra NUL.
PLATFORM_BASE_API LPSTR WINAPI GetEnvironmentStrings();
PLATFORM_BASE_API BOOL WINAPI FreeEnvironmentStrings(LPSTR block);
#define GetEnvironmentVariableA GetEnvironmentVariable
#define SetEnvironmentVariableA SetEnvironmentVariable
#define ExpandEnvironmentStringsA ExpandEnvironmentStrings
#define GetEnvironmentStringsA GetEnvironmentStrings
#define FreeEnvironmentStringsA FreeEnvironmentStrings

// The Windows version the system is told it runs on: 6.1, build 7601, Service Pack 1.
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001
#define VER_NT_DOMAIN_CONTROLLER 0x0000002
#define VER_NT_SERVER 0x0000003
#define VER_SUITE_SINGLEUSERTS 0x00000100

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA, OSVERSIONINFO, *POSVERSIONINFO, *LPOSVERSIONINFO;

typedef struct _OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXA, *POSVERSIONINFOEXA, *LPOSVERSIONINFOEXA, OSVERSIONINFOEX, *POSVERSIONINFOEX,
    *LPOSVERSIONINFOEX;

// dwOSVersionInfoSize must be the size of OSVERSIONINFO or OSVERSIONINFOEX.
PLATFORM_BASE_API BOOL WINAPI GetVersionEx(LPOSVERSIONINFOA info);
// Low byte major version, next byte minor version, high word build number.
PLATFORM_BASE_API DWORD WINAPI GetVersion();
#define GetVersionExA GetVersionEx

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_ARM 5
#define PROCESSOR_ARCHITECTURE_IA64 6
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xffff
#define PROCESSOR_INTEL_386 386
#define PROCESSOR_INTEL_486 486
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_AMD_X8664 8664

typedef struct _SYSTEM_INFO {
  union {
    DWORD dwOemId;
    struct {
      WORD wProcessorArchitecture;
      WORD wReserved;
    };
  };
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;

PLATFORM_BASE_API void WINAPI GetSystemInfo(LPSYSTEM_INFO info);
PLATFORM_BASE_API void WINAPI GetNativeSystemInfo(LPSYSTEM_INFO info);

typedef struct _MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

typedef struct _MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORDLONG ullTotalPhys;
  DWORDLONG ullAvailPhys;
  DWORDLONG ullTotalPageFile;
  DWORDLONG ullAvailPageFile;
  DWORDLONG ullTotalVirtual;
  DWORDLONG ullAvailVirtual;
  DWORDLONG ullAvailExtendedVirtual;
} MEMORYSTATUSEX, *LPMEMORYSTATUSEX;

PLATFORM_BASE_API void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status);
// dwLength must be sizeof(MEMORYSTATUSEX).
PLATFORM_BASE_API BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);

// There is no Windows folder: both answer the program folder, in system form ('/'
// separators, no trailing separator). Return the length without the NUL, or the size
// needed with the NUL when the buffer is too small.
PLATFORM_BASE_API UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
PLATFORM_BASE_API UINT WINAPI GetSystemDirectory(LPSTR buffer, UINT size);
PLATFORM_BASE_API UINT WINAPI GetSystemWindowsDirectory(LPSTR buffer, UINT size);
#define GetWindowsDirectoryA GetWindowsDirectory
#define GetSystemDirectoryA GetSystemDirectory
#define GetSystemWindowsDirectoryA GetSystemWindowsDirectory

}  // extern "C++"
