// The sign-in and update exchange as the launcher answers it: the server drives, the
// launcher answers each reply and stops at the first error.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basekit/datasecurity.h"
#include "launcher.h"
#include "launcherimpl.h"
#include "platform/winrandom.h"

namespace {

constexpr char kWindowClass[] = "LauncherUpdateLink";

void CopyField(char* field, size_t width, const char* text) {
  size_t n = std::strlen(text);
  std::memcpy(field, text, n < width ? n : width);
}

int32_t HostInt(const BYTE* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

UPDATE_LOGIN_RECORD MakeLoginRecord(const SIGNIN_REQUEST& r) {
  UPDATE_LOGIN_RECORD rec;
  std::memset(&rec, ' ', sizeof rec);
  LPCSTR id = r.strUserID;
  const bool at = id[0] == '@';
  CopyField(rec.szUserID, sizeof rec.szUserID, at ? id + 1 : id);
  CopyField(rec.szPassword, sizeof rec.szPassword, r.strPassword);
  rec.cLanguage = r.cLanguage;
  rec.cAtSign = at ? 'Y' : 'N';
  CopyField(rec.szBrokerCode, sizeof rec.szBrokerCode, r.broker.strBrokerCode);
  rec.cApiKind = r.cApiKind;
  rec.cProgramKind = '2';
  CopyField(rec.szSiteName, sizeof rec.szSiteName, r.broker.strSiteName);
  return rec;
}

LONG ScrambleHandOverBlock(std::string& block) {
  // The key comes from the system's cryptographic source (1 to 9999). When the source
  // fails, nothing is handed over: the block is wiped and emptied and 0 returned.
  LONG key = 0;
  for (int i = 0; i < 8 && key == 0; ++i) {
    uint32_t value = 0;
    if (!::RtlGenRandom(&value, sizeof value)) break;
    key = LONG(value % 10000);
  }
  if (key == 0) {
    std::fill(block.begin(), block.end(), '\0');
    block.clear();
    return 0;
  }
  if (!block.empty() && block.size() <= size_t(INT32_MAX))
    DataSecurity(reinterpret_cast<unsigned char*>(block.data()), int(block.size()), key, 1);
  return key;
}

CUpdateSession::CUpdateSession(IUpdateView* pView) : m_pView(pView), m_files(pView) {}

CUpdateSession::~CUpdateSession() {
  if (m_pSocket) {
    m_pSocket->Close();
    delete m_pSocket;
  }
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // The sign-in answer and the password leave no copy behind.
  std::fill(m_handOver.begin(), m_handOver.end(), '\0');
  m_request.strPassword.Empty();
}

LRESULT CALLBACK CUpdateSession::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CUpdateSession*>(::GetWindowLongPtr(hWnd, GWLP_USERDATA));
  if (self) {
    switch (msg) {
      case WM_TIV_UPDATE_REPLY:
        return self->OnReply(wParam, reinterpret_cast<const UPDATE_REPLY*>(lParam));
      case WM_TIV_UPDATE_STATUS:
        self->OnStatus(wParam, lParam);
        return 0;
      case WM_TIMER:
        if (wParam == kFinishTimer) {
          self->OnFinishTimer();
          return 0;
        }
        if (wParam == kConnectTimer) {
          self->OnConnectTimer();
          return 0;
        }
        break;
      default:
        break;
    }
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

BOOL CUpdateSession::Start(const SERVER_ENTRY& server, const SIGNIN_REQUEST& request) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &CUpdateSession::WndProc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = kWindowClass;
    ::RegisterClass(&wc);
    registered = true;
  }
  if (!m_hWnd) {
    m_hWnd = ::CreateWindowEx(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandle(nullptr),
                              nullptr);
    if (!m_hWnd) {
      Fail("window");
      return FALSE;
    }
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  if (m_pSocket) {
    m_pSocket->Close();
    delete m_pSocket;
  }
  m_server = server;
  m_request = request;
  m_strFailure.Empty();
  m_handOver.clear();
  m_pSocket = new CCommFileRcvSock;
  m_state = Connecting;
  if (server.strHost.IsEmpty() || server.nPort == 0 ||
      !m_pSocket->Connect(server.strHost, server.nPort, m_hWnd, WM_TIV_UPDATE_REPLY, WM_TIV_UPDATE_STATUS,
                          &server.tls)) {
    CString text;
    if (!m_pSocket->GetTlsErrorText().IsEmpty())
      text = m_pSocket->GetTlsErrorText();
    else
      text.Format("connect (%d)", m_pSocket->GetLastErrorCode());
    Fail(text);
    return FALSE;
  }
  if (m_nConnectTimeoutMs) m_bConnectTimer = ::SetTimer(m_hWnd, kConnectTimer, m_nConnectTimeoutMs, nullptr) != 0;
  return TRUE;
}

void CUpdateSession::OnConnectTimer() {
  if (!m_bConnectTimer) return;
  ::KillTimer(m_hWnd, kConnectTimer);
  m_bConnectTimer = FALSE;
  if (m_state != Connecting) return;
  CString text = LauncherString(60881);
  Fail(text.IsEmpty() ? CString("timeout") : text);
}

void CUpdateSession::Fail(const CString& text) {
  m_state = Failed;
  m_strFailure = text;
  if (m_bFinishTimer && m_hWnd) ::KillTimer(m_hWnd, kFinishTimer);
  m_bFinishTimer = FALSE;
  if (m_bConnectTimer && m_hWnd) ::KillTimer(m_hWnd, kConnectTimer);
  m_bConnectTimer = FALSE;
  if (m_pSocket) m_pSocket->Close();
}

void CUpdateSession::Answer(int nKind, int nValue) {
  if (!m_pSocket || !m_pSocket->SendUpdateRequest(m_hWnd, nKind, &nValue, 4)) Fail("send");
}

void CUpdateSession::Cancel() {
  if (m_state != Updating && m_state != Finishing) return;
  Answer(UPD_CANCEL, 0);
  if (m_pSocket) m_pSocket->Close();
  m_files.ReportUpdateError(false);
  Fail("cancelled");
}

void CUpdateSession::OnStatus(WPARAM wParam, LPARAM lParam) {
  const int status = int(wParam);
  m_nLastStatus = status;
  if (m_state == Failed || m_state == Finished) return;
  switch (status) {
    case UPDATE_STATUS_GREETED: {
      if (m_state != Connecting) return;
      if (m_bConnectTimer) ::KillTimer(m_hWnd, kConnectTimer);
      m_bConnectTimer = FALSE;
      UPDATE_LOGIN_RECORD rec = MakeLoginRecord(m_request);
      m_state = SigningIn;
      if (!m_pSocket->SendUpdateRequest(m_hWnd, UPD_LOGIN, &rec, int(sizeof rec))) Fail("send");
      std::memset(&rec, 0, sizeof rec);
      break;
    }
    case UPDATE_STATUS_CONNECT_FAILED: {
      CString text = m_pSocket ? m_pSocket->GetTlsErrorText() : CString();
      if (text.IsEmpty()) text.Format("connect (%d)", int(lParam));
      Fail(text);
      break;
    }
    case UPDATE_STATUS_CLOSED:
      // The server went away: a file under way is removed, the old one stays.
      if (!m_files.GetCurrentFile().IsEmpty()) m_files.ReportUpdateError(true);
      Fail("closed");
      break;
    case UPDATE_STATUS_NO_MEMORY:
      Fail("CreateReqDefMemory");
      break;
    default:
      break;
  }
}

LRESULT CUpdateSession::OnReply(WPARAM wParam, const UPDATE_REPLY* pReply) {
  if (!pReply || m_state == Failed || m_state == Finished || m_state == Idle) return 0;
  const size_t length = size_t(wParam);
  const BYTE* data = pReply->Data();
  if (pReply->nErrorFlag != 0) {
    CString text(std::string(reinterpret_cast<const char*>(data), length).c_str());
    if (pReply->nKind == UPD_FILES_DONE) Answer(UPD_FILES_DONE, 0);
    if (m_pView) m_pView->SetStatusText(text);
    Fail(text);
    return 0;
  }
  // Nothing of the update is taken before the sign-in answer.
  if (pReply->nKind != UPD_LOGIN && m_state != Updating && m_state != Finishing) return 0;
  if (m_state == Finishing && pReply->nKind != UPD_FINISH) return 0;
  switch (pReply->nKind) {
    case UPD_LOGIN: {
      if (m_state != SigningIn) return 0;
      // Header and data, then the tail the terminal reads.
      m_handOver.assign(reinterpret_cast<const char*>(data), length);
      CString address;
      UINT port = 0;
      m_pSocket->GetPeerAddress(address, port);
      CString tail;
      tail.Format("%s|%s|%c|%s|%d", LPCSTR(address), LPCSTR(m_server.strName), m_request.broker.cSimulation,
                  LPCSTR(m_request.broker.strDisplayName), m_request.nSubZone);
      m_handOver.append(LPCSTR(tail), size_t(tail.GetLength()));
      m_files.ResetError();
      WriteConnectConfig(m_request.broker.strSiteName, m_request.broker.cSimulation, m_request.nSubZone);
      m_request.strPassword.Empty();
      m_state = Updating;
      break;
    }
    case UPD_BEGIN:
      Answer(UPD_BEGIN, 0);
      break;
    case UPD_FILE_LIST: {
      const int32_t count = HostInt(data);
      std::vector<BYTE> answer(8 + size_t(count) * sizeof(UPD_FILE_VERSION));
      int32_t head[2] = {0, count};
      std::memcpy(answer.data(), head, 8);
      for (int32_t i = 0; i < count; ++i) {
        const BYTE* item = data + 4 + size_t(i) * sizeof(UPD_FILE_ITEM);
        char name[kUpdateNameLength + 1];
        std::memcpy(name, item + 4, kUpdateNameLength);
        name[kUpdateNameLength] = 0;
        CString trimmed(name);
        trimmed.Trim();
        UPD_FILE_VERSION v{HostInt(item), 0, 0};
        CUpdateFiles::ReadVersion(trimmed, v.nTime, v.nSize);
        std::memcpy(answer.data() + 8 + size_t(i) * sizeof v, &v, sizeof v);
      }
      if (!m_pSocket->SendUpdateRequest(m_hWnd, UPD_FILE_LIST, answer.data(), int(answer.size()))) Fail("send");
      break;
    }
    case UPD_FILE_OPEN:
    case UPD_FILE_DATA:
    case UPD_FILE_CLOSE: {
      int code;
      if (pReply->nKind == UPD_FILE_OPEN) {
        UPD_FILE_OPEN_INFO info;
        std::memcpy(&info, data, sizeof info);
        code = m_files.OnFileOpen(info);
      } else if (pReply->nKind == UPD_FILE_DATA) {
        code = m_files.OnFileData(HostInt(data), data + 4, int(length - 4));
      } else {
        UPD_FILE_CLOSE_INFO info;
        std::memcpy(&info, data, sizeof info);
        code = m_files.OnFileClose(info);
      }
      Answer(pReply->nKind, code);
      if (code != UPDATE_OK) {
        if (m_pSocket) m_pSocket->Close();
        m_files.ReportUpdateError(true);
        CString text;
        text.Format("update error %d", code);
        Fail(text);
      }
      break;
    }
    case UPD_FILES_DONE:
      Answer(UPD_FILES_DONE, 0);
      if (m_state == Failed) break;
      if (!m_pSocket->SendUpdateRequest(m_hWnd, UPD_FINISH, nullptr, 0)) {
        Fail("send");
        break;
      }
      m_state = Finishing;
      m_bFinishTimer = ::SetTimer(m_hWnd, kFinishTimer, m_nFinishTimeoutMs, nullptr) != 0;
      break;
    case UPD_FINISH:
      if (m_state != Finishing || !m_bFinishTimer) break;
      ::KillTimer(m_hWnd, kFinishTimer);
      m_bFinishTimer = FALSE;
      m_state = Finished;
      if (m_pSocket) m_pSocket->Close();
      break;
    default:
      break;
  }
  return 0;
}

void CUpdateSession::OnFinishTimer() {
  if (!m_bFinishTimer) return;
  ::KillTimer(m_hWnd, kFinishTimer);
  m_bFinishTimer = FALSE;
  CString text = LauncherString(60881);
  if (m_pView) m_pView->SetStatusText(text);
  Fail(text.IsEmpty() ? CString("timeout") : text);
}
