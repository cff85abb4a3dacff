#pragma once
// The launcher's link to the update server: the framed client socket, the records of the
// sign-in and the file update, the update files with the version file and the recovery
// report, and the broker, site and server lists of the sign-in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "basekit/window_messages.h"
#include "platform/afxsock.h"

namespace platform {
class AtomicFile;
}

// ---------------------------------------------------------------------------------------
// Codes and limits of the link.
#define UPDATE_REQUEST_CODE 4000

enum {
  UPD_LOGIN = 300,
  UPD_BEGIN = 301,
  UPD_FILE_LIST = 311,
  UPD_FILE_OPEN = 321,
  UPD_FILE_DATA = 322,
  UPD_FILE_CLOSE = 323,
  UPD_FILES_DONE = 331,
  UPD_CANCEL = 399,
  UPD_FINISH = 400,
};

// wParam of WM_TIV_UPDATE_STATUS.
enum {
  UPDATE_STATUS_CONNECT_FAILED = 0,  // lParam the system error code
  UPDATE_STATUS_GREETED = 2,
  UPDATE_STATUS_CLOSED = -1,
  UPDATE_STATUS_NO_MEMORY = -10,  // lParam -1000
};

constexpr int kUpdateReadChunk = 50000;
constexpr int kUpdateFrameLimit = 307200;
constexpr int kUpdateRequestBufferSize = 102400;
constexpr int kUpdateNameLength = 100;
// The key of the sign-in record and answer when TextCipher.ini names none.
constexpr LONG kDefaultUpdateLoginKey = 2010;
#define UPDATE_LOGIN_KEY_NAME "UpdateLoginKey"

// ---------------------------------------------------------------------------------------
// Records. Wire records are packed; their integers are big-endian on the wire and in host
// order once converted for the reply record.

#pragma pack(push, 1)
struct UPDATE_LOGIN_RECORD {
  char szUserID[15];      // without a leading '@'
  char szPassword[40];
  char cLanguage;         // 'K', 'E', 'C', 'J'
  char cAtSign;           // 'Y' when the user id began with '@'
  char szBrokerCode[10];
  char cApiKind;          // 'C', 'K', 'H', 'X', 'Y', 'Z'
  char cProgramKind;      // '2'
  char szSiteName[10];
  char szReserved[17];
};
static_assert(sizeof(UPDATE_LOGIN_RECORD) == 96);
static_assert(offsetof(UPDATE_LOGIN_RECORD, cLanguage) == 55);
static_assert(offsetof(UPDATE_LOGIN_RECORD, szBrokerCode) == 57);
static_assert(offsetof(UPDATE_LOGIN_RECORD, cApiKind) == 67);
static_assert(offsetof(UPDATE_LOGIN_RECORD, szSiteName) == 69);

struct UPDATE_REQUEST_HEADER {
  uint32_t hWnd;
  int32_t nHeaderSize;  // 12
  int32_t nKind;
};
static_assert(sizeof(UPDATE_REQUEST_HEADER) == 12);

struct UPDATE_REPLY_HEADER {
  uint32_t hWnd;        // 0: the socket's owner window
  int32_t nHeaderSize;  // must be 12
  int32_t nKind;
  int32_t nErrorFlag;
};
static_assert(sizeof(UPDATE_REPLY_HEADER) == 16);

// Kind data of the converted replies (host order).
struct UPD_FILE_ITEM {
  int32_t nFileID;
  char szName[kUpdateNameLength];
};
static_assert(sizeof(UPD_FILE_ITEM) == 104);

struct UPD_FILE_OPEN_INFO {
  int32_t nTotalFiles;
  int32_t nIndex;
  int32_t nUnused;
  int32_t nFileSize;
  int32_t nBlocks;
  char szName[kUpdateNameLength];
};
static_assert(sizeof(UPD_FILE_OPEN_INFO) == 120);

struct UPD_FILE_CLOSE_INFO {
  int32_t nUnused1;
  int32_t nUnused2;
  int32_t nTime;  // seconds since 1970, UTC
  int32_t nSize;  // size of the received file
  char szName[kUpdateNameLength];
};
static_assert(sizeof(UPD_FILE_CLOSE_INFO) == 116);

// One entry of the file-list answer (request kind 311).
struct UPD_FILE_VERSION {
  int32_t nFileID;
  int32_t nTime;
  int32_t nSize;
};
static_assert(sizeof(UPD_FILE_VERSION) == 12);
#pragma pack(pop)

// lParam of WM_TIV_UPDATE_REPLY: the kind, the error flag, then the converted kind data
// (wParam bytes). Valid only during the call.
struct UPDATE_REPLY {
  int nKind;
  int nErrorFlag;
  const BYTE* Data() const { return reinterpret_cast<const BYTE*>(this + 1); }
};

// ---------------------------------------------------------------------------------------
// Frames: 0x02, the escaped body, 0x03, a check byte.

// Escapes body into a whole frame.
std::string EncodeUpdateFrame(const void* body, size_t length);

// Collects frames from received bytes; each complete frame with a good check byte and at
// least 4 body bytes is handed to the sink as its decoded body.
class CUpdateFrameReader {
 public:
  template <typename Sink>
  void Feed(const BYTE* data, size_t length, Sink&& sink) {
    for (size_t i = 0; i < length; ++i) {
      std::string body;
      if (Take(data[i], body)) sink(body);
    }
  }
  void Reset();
  size_t Pending() const { return m_frame.size(); }

 private:
  bool Take(BYTE b, std::string& body);
  std::string m_frame;
  bool m_bInFrame = false;
  bool m_bEndSeen = false;
};

// Decodes a complete frame (start byte through check byte). False on a bad check byte or
// a body shorter than 4 bytes.
bool DecodeUpdateFrame(const std::string& frame, std::string& body);

// Converts a reply payload (UPDATE_REPLY_HEADER and kind data, as on the wire) into the
// delivered record: UPDATE_REPLY followed by the converted data. False when the reply is
// to be dropped (header size, too short, unknown kind, bad sign-in length). *pTarget gets
// the header's window field.
bool ParseUpdateReply(const BYTE* payload, size_t length, LONG lLoginKey, std::vector<BYTE>& record,
                      size_t& dataLength, uint32_t* pTarget);

// The fixed key of the sign-in record: [DataSecurity] UpdateLoginKey, else the default.
LONG GetUpdateLoginKey();

// ---------------------------------------------------------------------------------------
// Sockets.

// The TLS switch of one server entry.
struct UPDATE_TLS_SETTINGS {
  BOOL bEnabled = TRUE;
  CString strHostName;   // name the certificate must carry
  CString strTrustFile;  // PEM file of trusted certificates
};

class CCommClientSocketExt : public CAsyncSocket {
 public:
  CCommClientSocketExt();
  ~CCommClientSocketExt() override;

  // Closes an open connection, creates a stream socket and starts an asynchronous
  // connect. 0 (with the system error kept) when the socket cannot be made. TLS is
  // switched on first when the settings say so.
  BOOL Connect(LPCSTR lpszHost, UINT nPort, HWND hOwner, int nReplyMsg, int nStatusMsg,
               const UPDATE_TLS_SETTINGS* pTls = nullptr);
  void Close() override;

  virtual BOOL GetPeerAddress(CString& rAddress, UINT& rPort);
  virtual void OnConnected() = 0;
  virtual void OnFrame(int nCode, const BYTE* pRest, int nLength) = 0;
  virtual int OnStatus(int nStatus, LPARAM lParam);

  // Frames and sends code, length, payload. 1 when every byte was handed to the socket.
  BOOL SendFrame(int nCode, const void* pPayload, int nLength);

  BOOL IsConnected() const { return m_bConnected; }
  int GetLastErrorCode() const { return m_nLastError; }
  HWND GetOwner() const { return m_hOwner; }
  // The TLS error text of a failed connect (empty when none).
  const CString& GetTlsErrorText() const { return m_strTlsError; }

 protected:
  void OnReceive(int nErrorCode) override;
  void OnConnect(int nErrorCode) override;
  void OnClose(int nErrorCode) override;
  void PostStatus(int nStatus, LPARAM lParam);

  int m_bConnected = 0;
  int m_nLastError = 0;
  HWND m_hOwner = nullptr;
  int m_nReplyMsg = WM_TIV_UPDATE_REPLY;
  int m_nStatusMsg = WM_TIV_UPDATE_STATUS;
  CUpdateFrameReader m_reader;
  CString m_strTlsError;
};

class CCommFileRcvSock : public CCommClientSocketExt {
 public:
  CCommFileRcvSock();
  ~CCommFileRcvSock() override;

  // Kind data in host order: 300 an UPDATE_LOGIN_RECORD (scrambled here); 301, 321, 322,
  // 323, 331, 399 one int; 311 int 0, int count, count UPD_FILE_VERSION; 400 nothing.
  // 1 when the frame went out; 0 for an unknown kind, too much data or a send error.
  BOOL SendUpdateRequest(HWND hWnd, int nKind, const void* pData, int nLength);

  void OnConnected() override;
  void OnFrame(int nCode, const BYTE* pRest, int nLength) override;
  int OnStatus(int nStatus, LPARAM lParam) override;

  int m_nErrorCode = 0;
  CString m_strErrorText;

 protected:
  std::vector<BYTE> m_request;  // allocated after connecting
  LONG m_lLoginKey;
};

// ---------------------------------------------------------------------------------------
// Update files.

struct UPDATE_ERROR {
  int nKind = 0;  // 0 none, 1 file error, 2 archive error
  CString strPath;
  int nCode = 0;
  int nSysError = 0;
  int nArchiveCode = 0;
  CString strArchiveEntry;
};

// Status codes answered to the server.
enum {
  UPDATE_OK = 0,
  UPDATE_CANNOT_CREATE = 1,
  UPDATE_CANNOT_OPEN = 2,
  UPDATE_CANNOT_MAKE_FOLDER = 3,
  UPDATE_WRITE_FAILED = 4,
  UPDATE_SEEK_FAILED = 5,
  UPDATE_FINISH_FAILED = 12,
  UPDATE_OUT_OF_ORDER = 20,
  UPDATE_SIZE_MISMATCH = 55,
};
// UPDATE_ERROR codes of our own steps.
constexpr int kUpdateVersionStepError = -9;
constexpr int kUpdateIntegrityError = -8;

#define UPDATE_VERSION_FILE ".\\launcher.ver"
#define UPDATE_RECOVERY_FILE "RecorveryFileList.rpt"
#define UPDATE_DIGEST_FILE "./UpdateDigest.sha256"
#define UPDATE_LAUNCHER_COPY "./launcher.exe.cp.dn"

// Why a server-given name was refused (0: accepted).
enum {
  UPDATE_NAME_OK = 0,
  UPDATE_NAME_EMPTY,
  UPDATE_NAME_CONTROL,   // a control byte
  UPDATE_NAME_ABSOLUTE,  // leading separator, drive letter or ':'
  UPDATE_NAME_PARENT,    // a ".." component ('\' counts as a separator)
  UPDATE_NAME_NO_DN,     // does not end in ".dn"
  UPDATE_NAME_OUTSIDE,   // resolves outside the folder through a link
};

// Checks a relative name and gives the Linux path it maps to below the base folder (the
// program folder when base is empty). requireDn: the name must end in ".dn".
int CheckUpdateName(const std::string& name, bool requireDn, std::string* linuxPath,
                    const std::string& baseFolder = {});

// What the sign-in dialog shows during an update. Every operation has an empty default.
class IUpdateView {
 public:
  virtual ~IUpdateView() = default;
  virtual void ShowProgressView() {}
  virtual void ShowSignInView() {}
  // percent -1: only the label changes.
  virtual void SetFilesProgress(const CString& label, int percent) {}
  virtual void SetBlockProgress(int percent) {}
  virtual void SetFileInfo(const CString& displayName, const CString& sizeText) {}
  virtual void SetStatusText(const CString& text) {}
  virtual void ShowMessage(const CString& text) {}
};

// The launcher's side of the file update. The program folder is the current directory.
class CUpdateFiles {
 public:
  explicit CUpdateFiles(IUpdateView* pView = nullptr);
  ~CUpdateFiles();

  // Handlers of the three file replies; each gives the status code to answer.
  int OnFileOpen(const UPD_FILE_OPEN_INFO& info);
  int OnFileData(int nBlock, const BYTE* pData, int nLength);
  int OnFileClose(const UPD_FILE_CLOSE_INFO& info);

  // Decompresses, unpacks, checks and records a completely received file.
  bool FinishDownloadedFile(const CString& strName, int nTime);
  // Shows the message of the last code and removes the partial file.
  void ReportUpdateError(bool bRestoreView);
  // Forgets the last file or archive error (after each successful sign-in answer).
  void ResetError() { m_error = UPDATE_ERROR{}; }

  // Time and size recorded for a name in the version file (0 when absent).
  static void ReadVersion(LPCSTR lpszName, int& nTime, int& nSize);
  // Removes the launcher's downloaded copy and its version entry.
  static void DiscardLauncherCopy();
  // The display name of a server name (last part, cut before its second '.', 24 bytes).
  static CString DisplayName(const CString& strName);

  int GetLastCode() const { return m_nLastCode; }
  const UPDATE_ERROR& GetLastError() const { return m_error; }
  BOOL GetUpdateFlag() const { return m_bUpdateFlag; }
  BOOL GetLanguageFlag() const { return m_bLanguageFlag; }
  const CString& GetCurrentFile() const { return m_strCurrentFile; }
  int GetFilesDone() const { return m_nFilesDone; }
  // The integrity check of program files, for a file about to be moved into place.
  bool CheckProgramFileForRename(const std::string& linuxPath, const std::string& relName);

 private:
  bool Decompress(const std::string& from, platform::AtomicFile& to, int& sysError);
  bool UnpackIfArchive(const CString& strName, const std::string& archivePath);
  bool CheckProgramFile(const std::string& linuxPath, const std::string& relName);
  bool RecordFileVersion(const CString& strName);
  void RemovePartial();
  CString Message(int nCode) const;

  IUpdateView* m_pView;
  CString m_strCurrentFile;   // the name from UPD_FILE_OPEN, trimmed
  std::string m_partPath;     // where its blocks are collected
  std::string m_targetPath;   // the name without ".dn"
  int m_nLastCode = 0;
  int m_nTotalFiles = 0;
  int m_nFilesDone = 0;
  int m_nBlocks = 0;
  int m_nBlocksReceived = 0;
  int64_t m_nAnnouncedSize = 0;  // the size UPD_FILE_OPEN gave; more data is refused
  int64_t m_nReceivedSize = 0;
  BOOL m_bRecovery = FALSE;
  CString m_strReportPath;
  CString m_strReportSection;
  BOOL m_bUpdateFlag = FALSE;
  BOOL m_bLanguageFlag = FALSE;
  UPDATE_ERROR m_error;
};

// Moves the downloaded outside programs of SysFiles\Default\OutProgram.ini into place:
// only relative ".dn" names inside the program folder that pass the integrity check.
// Returns the number renamed.
int ApplyOutProgramRenames();

// SHA-256 of a file as 64 lower-case hex digits; empty when it cannot be read.
std::string Sha256FileHex(const std::string& linuxPath);
std::string Sha256Hex(const void* data, size_t length);

// ---------------------------------------------------------------------------------------
// Broker, site and server lists.

struct BROKER_ENTRY {
  CString strBrokerCode;
  char cSimulation = 'N';
  CString strDisplayName;
  CString strSiteName;
  int nGroup = 0;
};

struct SUBZONE_ITEM {
  CString strName;
  int nNumber = 0;
};

struct CONNECT_CONFIG {
  CString strName;  // SiteID, or BrokerID when SiteID is empty
  int nAllView = 0;
  int nSubConnectKind = 0;
  char cSimulation = 'N';
};

// One server to try, from "host|port|dataport|mode|tlsname".
struct SERVER_ENTRY {
  CString strHost;  // empty: the list is used up
  UINT nPort = 7890;
  CString strName;  // the third field: the data-server port handed to the terminal
  UPDATE_TLS_SETTINGS tls;
};

#define HOSTSET_FILE ".\\hostset.cfg"

CONNECT_CONFIG ReadConnectConfig();
// The broker list file of a language letter.
CString BrokerListFile(char cLanguage);
// Usable entries in file order.
std::vector<BROKER_ENTRY> ReadBrokerEntries(LPCSTR lpszFile);
void FindConfiguredBroker(LPCSTR lpszFile, const CString& strName, char cSimulation, CString& rSite,
                          int& rGroup);
// Entries to list and the index to pre-select (-1 none).
std::vector<BROKER_ENTRY> FillBrokerList(LPCSTR lpszFile, int& rSelected, int& rSubZone);
// Sub-zones of a site and the index to select (-1: the list is empty).
std::vector<SUBZONE_ITEM> FillSubZones(LPCSTR lpszFile, const CString& strSite, int nSelect,
                                       int& rSelected);
// The ordered server list; lastAddressOctet < 0 when this computer has no address.
std::vector<CString> BuildServerList(const CString& strSite, int nLastAddressOctet);
int LocalAddressLastOctet();
// Splits the entry at the index and advances it.
SERVER_ENTRY TakeNextServer(const std::vector<CString>& servers, size_t& rIndex);
char GetApiKindLetter(const CString& strSite);
void WriteConnectConfig(const CString& strSite, char cSimulation, int nSubZone);

// ---------------------------------------------------------------------------------------
// The sign-in and update exchange, as the launcher answers it.

struct SIGNIN_REQUEST {
  CString strUserID;  // may begin with '@'
  CString strPassword;
  char cLanguage = 'C';
  BROKER_ENTRY broker;
  char cApiKind = 'C';
  int nSubZone = 0;
};

// Builds the 96-byte sign-in record.
UPDATE_LOGIN_RECORD MakeLoginRecord(const SIGNIN_REQUEST& request);

class CUpdateSession {
 public:
  enum State { Idle, Connecting, SigningIn, Updating, Finishing, Finished, Failed };

  explicit CUpdateSession(IUpdateView* pView = nullptr);
  ~CUpdateSession();

  // Connects to one server and signs in; the rest runs on this thread's messages.
  BOOL Start(const SERVER_ENTRY& server, const SIGNIN_REQUEST& request);
  // The user stops the update.
  void Cancel();

  State GetState() const { return m_state; }
  // The reason of a failure: a server text, a status message or a socket error.
  const CString& GetFailureText() const { return m_strFailure; }
  int GetLastStatus() const { return m_nLastStatus; }
  CUpdateFiles& Files() { return m_files; }
  // Header, user data and the "%s|%s|%c|%s|%d" tail, unscrambled; empty before sign-in.
  const std::string& GetHandOverBlock() const { return m_handOver; }
  HWND GetWindow() const { return m_hWnd; }

  // Handlers of the owner window's messages (a dialog that owns the socket calls them).
  LRESULT OnReply(WPARAM wParam, const UPDATE_REPLY* pReply);
  void OnStatus(WPARAM wParam, LPARAM lParam);
  void OnFinishTimer();

  // How long the connect, the TLS handshake and the greeting may take (0: no limit, when
  // the owner keeps its own connect timer).
  void SetConnectTimeout(UINT nMs) { m_nConnectTimeoutMs = nMs; }
  // How long UPD_FINISH may take after FILES_DONE (kFinishTimeoutMs unless changed).
  void SetFinishTimeout(UINT nMs) { m_nFinishTimeoutMs = nMs ? nMs : kFinishTimeoutMs; }
  void OnConnectTimer();

  static constexpr UINT kFinishTimer = 77;
  static constexpr UINT kFinishTimeoutMs = 10000;
  static constexpr UINT kConnectTimer = 78;

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Answer(int nKind, int nValue);
  void Fail(const CString& text);

  IUpdateView* m_pView;
  HWND m_hWnd = nullptr;
  CCommFileRcvSock* m_pSocket = nullptr;
  CUpdateFiles m_files;
  SERVER_ENTRY m_server;
  SIGNIN_REQUEST m_request;
  State m_state = Idle;
  CString m_strFailure;
  int m_nLastStatus = 0;
  std::string m_handOver;
  BOOL m_bFinishTimer = FALSE;
  BOOL m_bConnectTimer = FALSE;
  UINT m_nConnectTimeoutMs = 15000;
  UINT m_nFinishTimeoutMs = kFinishTimeoutMs;
};

// Scrambles a hand-over block in place with a key (1-9999) from the kernel's random source
// and returns it; 0, with the block wiped and emptied, when no random bytes could be had.
LONG ScrambleHandOverBlock(std::string& block);
