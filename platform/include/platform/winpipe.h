#pragma once
// Named and anonymous pipes on Unix-domain sockets in the per-user runtime directory.
// Pipe handles are files for ReadFile/WriteFile/CloseHandle; CreateFile opens the client
// end of "\\.\pipe\name". Writes keep their boundaries: in message read mode a read
// smaller than the message returns what fits with ERROR_MORE_DATA, the next read the rest.
// Operations are synchronous (an OVERLAPPED is completed before the call returns).
#include "platform/wintypes.h"
#include "platform/winfile.h"

extern "C++" {

#define PIPE_ACCESS_INBOUND 0x00000001
#define PIPE_ACCESS_OUTBOUND 0x00000002
#define PIPE_ACCESS_DUPLEX 0x00000003
#define FILE_FLAG_FIRST_PIPE_INSTANCE 0x00080000

#define PIPE_WAIT 0x00000000
#define PIPE_NOWAIT 0x00000001
#define PIPE_READMODE_BYTE 0x00000000
#define PIPE_READMODE_MESSAGE 0x00000002
#define PIPE_TYPE_BYTE 0x00000000
#define PIPE_TYPE_MESSAGE 0x00000004
#define PIPE_ACCEPT_REMOTE_CLIENTS 0x00000000
#define PIPE_REJECT_REMOTE_CLIENTS 0x00000008
#define PIPE_UNLIMITED_INSTANCES 255

#define PIPE_CLIENT_END 0x00000000
#define PIPE_SERVER_END 0x00000001

#define NMPWAIT_WAIT_FOREVER 0xffffffff
#define NMPWAIT_NOWAIT 0x00000001
#define NMPWAIT_USE_DEFAULT_WAIT 0x00000000

PLATFORM_BASE_API HANDLE WINAPI CreateNamedPipe(LPCSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances,
                                                DWORD outBufferSize, DWORD inBufferSize, DWORD defaultTimeOut,
                                                LPSECURITY_ATTRIBUTES attributes);
#define CreateNamedPipeA CreateNamedPipe
// Waits for a client. TRUE also when one connected before the call. A wait that
// DisconnectNamedPipe or the close of the end (from another thread) ends fails with
// ERROR_PIPE_NOT_CONNECTED or ERROR_BROKEN_PIPE.
PLATFORM_BASE_API BOOL WINAPI ConnectNamedPipe(HANDLE pipe, LPOVERLAPPED overlapped);
PLATFORM_BASE_API BOOL WINAPI DisconnectNamedPipe(HANDLE pipe);
// The process ids at the two ends of a connected pipe, from either end's handle (the
// peer's from the socket's credentials); FALSE while the end has no connection.
PLATFORM_BASE_API BOOL WINAPI GetNamedPipeClientProcessId(HANDLE pipe, PULONG clientProcessId);
PLATFORM_BASE_API BOOL WINAPI GetNamedPipeServerProcessId(HANDLE pipe, PULONG serverProcessId);
// FALSE with ERROR_FILE_NOT_FOUND when no server has created the pipe. A server's backlog
// holds waiting clients, so an existing pipe counts as available at once.
PLATFORM_BASE_API BOOL WINAPI WaitNamedPipe(LPCSTR name, DWORD timeOut);
#define WaitNamedPipeA WaitNamedPipe
PLATFORM_BASE_API BOOL WINAPI PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD bufferSize, LPDWORD bytesRead,
                                            LPDWORD totalBytesAvail, LPDWORD bytesLeftThisMessage);
PLATFORM_BASE_API BOOL WINAPI SetNamedPipeHandleState(HANDLE pipe, LPDWORD mode, LPDWORD maxCollectionCount,
                                                      LPDWORD collectDataTimeout);
PLATFORM_BASE_API BOOL WINAPI GetNamedPipeInfo(HANDLE pipe, LPDWORD flags, LPDWORD outBufferSize,
                                               LPDWORD inBufferSize, LPDWORD maxInstances);
PLATFORM_BASE_API BOOL WINAPI CreatePipe(PHANDLE readPipe, PHANDLE writePipe, LPSECURITY_ATTRIBUTES attributes,
                                         DWORD size);

}  // extern "C++"
