#pragma once
// File mappings: named ones are shared by every process of the user (POSIX shared
// memory), file-backed ones map the file. Views are plain memory.
#include "platform/wintypes.h"

extern "C++" {

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40
#define SEC_COMMIT 0x08000000
#define SEC_RESERVE 0x04000000

#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_EXECUTE 0x0020
#define FILE_MAP_ALL_ACCESS 0x000F001F

// hFile INVALID_HANDLE_VALUE: memory backed by no file ("the paging file"), sized by the
// maximum size. A file shorter than the maximum size is grown to it.
PLATFORM_BASE_API HANDLE WINAPI CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                                                  DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
#define CreateFileMappingA CreateFileMapping
PLATFORM_BASE_API HANDLE WINAPI OpenFileMapping(DWORD access, BOOL inheritHandle, LPCSTR name);
#define OpenFileMappingA OpenFileMapping
// Offsets are multiples of the allocation granularity (64 KB); 0 bytes maps to the end.
PLATFORM_BASE_API LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                                              SIZE_T bytes);
PLATFORM_BASE_API LPVOID WINAPI MapViewOfFileEx(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                                                SIZE_T bytes, LPVOID baseAddress);
PLATFORM_BASE_API BOOL WINAPI UnmapViewOfFile(LPCVOID baseAddress);
PLATFORM_BASE_API BOOL WINAPI FlushViewOfFile(LPCVOID baseAddress, SIZE_T bytes);

}  // extern "C++"
