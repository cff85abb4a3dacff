// The DDE client: shared conversations and advise loops over the platform's DDE library.
#include "engine/dde/ddeclient.h"

#include <algorithm>
#include <cstring>

namespace dde_client {

constexpr DWORD kTimeoutMs = 30000;
constexpr DWORD kMaxText = 256;

CDDEClient* g_pClient = nullptr;

const char* const kErrorNames[] = {
    "DMLERR_ADVACKTIMEOUT",    "DMLERR_BUSY",           "DMLERR_DATAACKTIMEOUT",  "DMLERR_DLL_NOT_INITIALIZED",
    "DMLERR_DLL_USAGE",        "DMLERR_EXECACKTIMEOUT", "DMLERR_INVALIDPARAMETER", "DMLERR_LOW_MEMORY",
    "DMLERR_MEMORY_ERROR",     "DMLERR_NOTPROCESSED",   "DMLERR_NO_CONV_ESTABLISHED", "DMLERR_POKEACKTIMEOUT",
    "DMLERR_POSTMSG_FAILED",   "DMLERR_REENTRANCY",     "DMLERR_SERVER_DIED",     "DMLERR_SYS_ERROR",
    "DMLERR_UNADVACKTIMEOUT",  "DMLERR_UNFOUND_QUEUE_ID",
};
static_assert(std::size(kErrorNames) == DMLERR_LAST - DMLERR_FIRST + 1);

// A string handle of the client, freed with the object.
class DdeString {
 public:
  DdeString(DWORD dwInst, const CString& strText) : m_dwInst(dwInst) {
    m_hsz = ::DdeCreateStringHandle(dwInst, strText, CP_WINANSI);
    if (m_hsz == nullptr) throw CDDEException(::DdeGetLastError(dwInst), CDDEException::kCreateString);
  }
  ~DdeString() { ::DdeFreeStringHandle(m_dwInst, m_hsz); }
  DdeString(const DdeString&) = delete;
  DdeString& operator=(const DdeString&) = delete;
  HSZ get() const { return m_hsz; }

 private:
  DWORD m_dwInst;
  HSZ m_hsz = nullptr;
};

// At most 256 bytes of the data, up to its first zero byte.
CString DataText(HDDEDATA hData) {
  char buffer[kMaxText] = {};
  const DWORD n = ::DdeGetData(hData, reinterpret_cast<LPBYTE>(buffer), kMaxText, 0);
  const char* end = static_cast<const char*>(std::memchr(buffer, 0, n));
  return CString(buffer, static_cast<int>(end != nullptr ? end - buffer : n));
}

}  // namespace dde_client

using namespace dde_client;

CDDEException::CDDEException(UINT error, int context) : nError(error), nContext(context) {
  const char* format = nullptr;
  switch (context) {
    case kInitialize: format = "Failed to initialise DDE: %s"; break;
    case kConnect: format = "Failed to connect to DDE server: %s"; break;
    case kCreateString: format = "Failed to create DDE string: %s"; break;
    case kRequest: format = "Failed to request DDE item: %s"; break;
    case kAdvise: format = "Failed to create DDE advise loop: %s"; break;
    case kDataHandle: format = "Failed to allocate DDE data handle: %s"; break;
    case kQueryServers: format = "Failed to query DDE servers: %s"; break;
    case kExecute: format = "Failed to execute a DDE command: %s"; break;
    case kPoke: format = "Failed to poke an item: %s"; break;
    default: break;
  }
  if (format != nullptr)
    strMessage.Format(format, ErrorName(error));
  else
    strMessage = ErrorName(error);
}

const char* CDDEException::ErrorName(UINT error) {
  if (error == DMLERR_NO_ERROR) return "DMLERR_NO_ERROR";
  if (error >= DMLERR_FIRST && error <= DMLERR_LAST) return kErrorNames[error - DMLERR_FIRST];
  return "unknown error";
}

CDDEClient::CDDEClient() {
  const UINT error = ::DdeInitialize(&m_dwInst, &CDDEClient::Callback,
                                     APPCMD_CLIENTONLY | CBF_FAIL_ALLSVRXACTIONS | CBF_SKIP_REGISTRATIONS |
                                         CBF_SKIP_UNREGISTRATIONS,
                                     0);
  if (error != DMLERR_NO_ERROR) {
    m_dwInst = 0;
    throw CDDEException(error, CDDEException::kInitialize);
  }
  g_pClient = this;
}

CDDEClient::~CDDEClient() {
  if (g_pClient == this) g_pClient = nullptr;
  vecCallback.clear();
  if (m_dwInst != 0) ::DdeUninitialize(m_dwInst);  // ends every conversation and its loops
  m_dwInst = 0;
  for (CDDEConversation* conv : vecConversation) {
    for (CDDEAdvise* advise : conv->vecAdvise) delete advise;
    delete conv;
  }
  vecConversation.clear();
}

CDDEClient* CDDEClient::Instance() { return g_pClient; }

CDDEClient* CDDEClient::EnsureInstance() {
  if (g_pClient != nullptr) return g_pClient;
  try {
    new CDDEClient;  // sets the process's pointer
  } catch (const CDDEException&) {
    return nullptr;
  }
  return g_pClient;
}

void CDDEClient::DestroyInstance() { delete g_pClient; }

CDDEConversation* CDDEClient::FindConversation(const CString& strService, const CString& strTopic) {
  for (CDDEConversation* conv : vecConversation)
    if (conv->strService == strService && conv->strTopic == strTopic) return conv;
  return nullptr;
}

CDDEConversation* CDDEClient::Connect(const CString& strService, const CString& strTopic) {
  CDDEConversation* conv = FindConversation(strService, strTopic);
  if (conv == nullptr) {
    HCONV hConv = nullptr;
    {
      DdeString service(m_dwInst, strService);
      DdeString topic(m_dwInst, strTopic);
      hConv = ::DdeConnect(m_dwInst, service.get(), topic.get(), nullptr);
    }
    if (hConv == nullptr) throw CDDEException(::DdeGetLastError(m_dwInst), CDDEException::kConnect);
    conv = new CDDEConversation;
    conv->hConv = hConv;
    conv->pClient = this;
    conv->strService = strService;
    conv->strTopic = strTopic;
    vecConversation.push_back(conv);
  }
  ++conv->nRef;
  return conv;
}

void CDDEClient::ReleaseConversation(CDDEConversation* pConv) {
  auto it = std::find(vecConversation.begin(), vecConversation.end(), pConv);
  if (it == vecConversation.end() || --pConv->nRef > 0) return;
  if (pConv->hConv != nullptr) ::DdeDisconnect(pConv->hConv);  // a failure is of no matter
  vecConversation.erase(it);
  for (CDDEAdvise* advise : pConv->vecAdvise) delete advise;
  delete pConv;
}

CString CDDEClient::Request(CDDEConversation* pConv, const CString& strItem) {
  DdeString item(m_dwInst, strItem);
  HDDEDATA hData =
      ::DdeClientTransaction(nullptr, 0, pConv->hConv, item.get(), CF_TEXT, XTYP_REQUEST, kTimeoutMs, nullptr);
  if (hData == nullptr) throw CDDEException(::DdeGetLastError(m_dwInst), CDDEException::kRequest);
  const CString text = DataText(hData);
  ::DdeFreeDataHandle(hData);
  return text;
}

CDDEAdvise* CDDEClient::FindAdvise(CDDEConversation* pConv, const CString& strItem) {
  if (pConv == nullptr) return nullptr;
  for (CDDEAdvise* advise : pConv->vecAdvise)
    if (advise->strItem == strItem) return advise;
  return nullptr;
}

CDDEAdvise* CDDEClient::StartAdvise(CDDEConversation* pConv, const CString& strItem) {
  CDDEAdvise* advise = FindAdvise(pConv, strItem);
  if (advise == nullptr) {
    DdeString item(m_dwInst, strItem);
    if (::DdeClientTransaction(nullptr, 0, pConv->hConv, item.get(), CF_TEXT, XTYP_ADVSTART, kTimeoutMs, nullptr) ==
        nullptr)
      throw CDDEException(::DdeGetLastError(m_dwInst), CDDEException::kAdvise);
    advise = new CDDEAdvise;
    advise->pConv = pConv;
    advise->strItem = strItem;
    pConv->vecAdvise.push_back(advise);
  }
  ++advise->nRef;
  return advise;
}

void CDDEClient::StopAdvise(CDDEAdvise* pAdvise, CDDEConversation* pConv) {
  if (pConv == nullptr) return;
  auto it = std::find(pConv->vecAdvise.begin(), pConv->vecAdvise.end(), pAdvise);
  if (it == pConv->vecAdvise.end() || --pAdvise->nRef > 0) return;
  if (pConv->hConv != nullptr) {
    try {
      DdeString item(m_dwInst, pAdvise->strItem);
      ::DdeClientTransaction(nullptr, 0, pConv->hConv, item.get(), CF_TEXT, XTYP_ADVSTOP, kTimeoutMs, nullptr);
    } catch (const CDDEException&) {
      // the loop's end is not looked at
    }
  }
  pConv->vecAdvise.erase(it);
  delete pAdvise;
}

void CDDEClient::AddCallback(IDDEClient* pCallback) {
  if (pCallback != nullptr) vecCallback.push_back(pCallback);
}

void CDDEClient::RemoveCallback(IDDEClient* pCallback) {
  vecCallback.erase(std::remove(vecCallback.begin(), vecCallback.end(), pCallback), vecCallback.end());
}

bool CDDEClient::IsListening(IDDEClient* pCallback) const {
  return std::find(vecCallback.begin(), vecCallback.end(), pCallback) != vecCallback.end();
}

CDDEConversation* CDDEClient::FindByHandle(HCONV hConv) {
  for (CDDEConversation* conv : vecConversation)
    if (hConv != nullptr && conv->hConv == hConv) return conv;
  return nullptr;
}

HDDEDATA CALLBACK CDDEClient::Callback(UINT uType, UINT, HCONV hConv, HSZ, HSZ hsz2, HDDEDATA hData, ULONG_PTR,
                                       ULONG_PTR) {
  if (g_pClient == nullptr) return nullptr;
  switch (uType) {
    case XTYP_ADVDATA: return g_pClient->OnAdvise(hConv, hsz2, hData);
    case XTYP_DISCONNECT: g_pClient->OnDisconnected(hConv); return nullptr;
    default: return nullptr;
  }
}

HDDEDATA CDDEClient::OnAdvise(HCONV hConv, HSZ hszItem, HDDEDATA hData) {
  char name[256] = {};
  if (::DdeQueryString(m_dwInst, hszItem, name, sizeof name, CP_WINANSI) == 0) return nullptr;
  if (hData == nullptr || ::DdeGetData(hData, nullptr, 0, 0) == 0) return nullptr;
  const CString text = DataText(hData);
  CDDEConversation* conv = FindByHandle(hConv);
  CDDEAdvise* advise = FindAdvise(conv, name);
  if (advise != nullptr) {
    // A listener may leave while the others are told: each is asked for while it still listens.
    const std::vector<IDDEClient*> listeners = vecCallback;
    for (IDDEClient* listener : listeners)
      if (IsListening(listener) && FindAdvise(FindByHandle(hConv), name) == advise)
        listener->OnAdviseData(advise, text);
  }
  return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(DDE_FACK));
}

void CDDEClient::OnDisconnected(HCONV hConv) {
  CDDEConversation* conv = FindByHandle(hConv);
  if (conv == nullptr) return;
  // The record stays until its users release it; its handle is no longer valid.
  conv->hConv = nullptr;
  const CString service = conv->strService, topic = conv->strTopic;
  const std::vector<IDDEClient*> listeners = vecCallback;
  for (IDDEClient* listener : listeners)
    if (IsListening(listener)) listener->OnDisconnect(service, topic);
}
