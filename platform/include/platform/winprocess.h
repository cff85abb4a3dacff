#pragma once
// Processes: CreateProcess, WinExec, ShellExecute(Ex), OpenProcess, TerminateProcess,
// exit codes, and process listing. Process handles are waitable kernel objects.
//
// A module name as the system writes it ("terminal.exe", ".\launcher.exe") maps onto
// the program without the extension: beside the calling program, then in the current
// directory, then on PATH; every letter case finds what exists. ShellExecute opens web
// addresses (http, https, file) and existing files with the desktop's opener, never
// through a shell, and starts programs of the system by name.
#include "platform/wintypes.h"

extern "C++" {

typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
typedef LPSTARTUPINFOA LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESIZE 0x00000002
#define STARTF_USEPOSITION 0x00000004
#define STARTF_USESTDHANDLES 0x00000100

// Creation flags; the console and priority flags are accepted and ignored.
#define DEBUG_PROCESS 0x00000001
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define CREATE_NEW_PROCESS_GROUP 0x00000200
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define CREATE_DEFAULT_ERROR_MODE 0x04000000
#define CREATE_NO_WINDOW 0x08000000

#define PROCESS_TERMINATE 0x0001
#define PROCESS_CREATE_THREAD 0x0002
#define PROCESS_VM_READ 0x0010
#define PROCESS_DUP_HANDLE 0x0040
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000

PLATFORM_BASE_API BOOL WINAPI CreateProcess(LPCSTR applicationName, LPSTR commandLine,
                                            LPSECURITY_ATTRIBUTES processAttributes,
                                            LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                            DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                                            LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation);
#define CreateProcessA CreateProcess
PLATFORM_BASE_API void WINAPI GetStartupInfo(LPSTARTUPINFOA startupInfo);
#define GetStartupInfoA GetStartupInfo

// Returns a value greater than 31 on success, else ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND or ERROR_BAD_FORMAT.
PLATFORM_BASE_API UINT WINAPI WinExec(LPCSTR cmdLine, UINT cmdShow);

PLATFORM_BASE_API HANDLE WINAPI OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
PLATFORM_BASE_API BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode);
PLATFORM_BASE_API BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
PLATFORM_BASE_API DWORD WINAPI GetProcessId(HANDLE process);

// ShellExecute: a result greater than 32 means success.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

PLATFORM_BASE_API HINSTANCE WINAPI ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                                LPCSTR directory, INT showCmd);
#define ShellExecuteA ShellExecute

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_NOASYNC 0x00000100
#define SEE_MASK_FLAG_DDEWAIT 0x00000100
#define SEE_MASK_WAITFORINPUTIDLE 0x02000000

typedef struct _SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOA LPSHELLEXECUTEINFO;
PLATFORM_BASE_API BOOL WINAPI ShellExecuteEx(SHELLEXECUTEINFOA* info);
#define ShellExecuteExA ShellExecuteEx

// Process listing (the processes of this user).
#define TH32CS_SNAPPROCESS 0x00000002
typedef struct tagPROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];  // file name with ".exe" appended, as the system compares it
} PROCESSENTRY32, *PPROCESSENTRY32, *LPPROCESSENTRY32;
PLATFORM_BASE_API HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
PLATFORM_BASE_API BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
PLATFORM_BASE_API BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);

// TRUE when the process runs one of the system's programs: the calling program itself or a
// companion program of the system ("terminal.exe", "autostudio.exe", "autoengine.exe",
// "formulapad.exe", "TivLangEditor.exe", "seriesfeed.exe"), by executable name with case and ".exe" ignored.
// Windows of other programs get none of the records the system sends between its programs.
PLATFORM_BASE_API BOOL WINAPI IsSystemProcess(DWORD processId);

}  // extern "C++"
