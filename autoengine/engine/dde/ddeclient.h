#pragma once
// The process's one DDE client: conversations and advise loops shared by reference counts
// between the DDE objects of all strategies, and the listeners (IDDEClient) it tells of advise
// data and disconnections. Everything runs on the GUI thread that made it; nothing is locked.
#include <exception>
#include <vector>

#include "autoengine/spotrecords.h"
#include "platform/afx.h"
#include "platform/ddeml.h"

class CDDEClient;
struct CDDEConversation;

// One advise loop of a conversation.
struct CDDEAdvise {
  int nRef = 0;
  CDDEConversation* pConv = nullptr;
  CString strItem;
  int nFormat = CF_TEXT;
};

struct CDDEConversation {
  int nRef = 0;
  HCONV hConv = nullptr;  // null after disconnection
  CDDEClient* pClient = nullptr;
  CString strService;
  CString strTopic;
  std::vector<CDDEAdvise*> vecAdvise;  // owned
};

// A listener: each decides from the arguments whether the notice is its own.
class IDDEClient {
 public:
  virtual void OnDisconnect(CString strService, CString strTopic) = 0;   // 0
  virtual void OnAdviseData(CDDEAdvise* pAdvise, const char* lpszText) = 0;  // 1
  virtual ~IDDEClient() = default;                                       // 2
};

// What failed (the context) and the DDE error code.
class AUTOENGINE_API CDDEException : public std::exception {
 public:
  enum Context {
    kInitialize = 10,
    kConnect = 12,
    kCreateString = 13,
    kRequest = 14,
    kAdvise = 15,
    kDataHandle = 16,
    kQueryServers = 17,
    kExecute = 18,
    kPoke = 19,
  };
  CDDEException(UINT nError, int nContext);
  const char* what() const noexcept override { return strMessage.GetString(); }
  // The error constant's own name ("unknown error" for other codes).
  static const char* ErrorName(UINT nError);

  UINT nError;
  int nContext;
  CString strMessage;
};

class CDDEInst {
 public:
  virtual ~CDDEInst() = default;
  DWORD m_dwInst = 0;  // 0 when not initialised
};

class AUTOENGINE_API CDDEClient : public CDDEInst {
 public:
  // Registers as a client only; CDDEException context 10 on failure.
  CDDEClient();
  ~CDDEClient() override;
  CDDEClient(const CDDEClient&) = delete;
  CDDEClient& operator=(const CDDEClient&) = delete;

  // The process's client: made on the first need (null when DDE cannot start), freed with the
  // last engine core.
  static CDDEClient* Instance();
  static CDDEClient* EnsureInstance();
  static void DestroyInstance();

  // Exact (case-sensitive) names.
  CDDEConversation* FindConversation(const CString& strService, const CString& strTopic);
  // One user more of the open conversation, or of a new one (CDDEException 12 or 13).
  CDDEConversation* Connect(const CString& strService, const CString& strTopic);
  // One user less; at none it is disconnected and freed.
  void ReleaseConversation(CDDEConversation* pConv);
  // The item's value: at most 256 bytes up to the first zero (CDDEException 13 or 14).
  CString Request(CDDEConversation* pConv, const CString& strItem);
  // One user more of the conversation's loop on the item, or of a new one (CDDEException 13 or 15).
  CDDEAdvise* StartAdvise(CDDEConversation* pConv, const CString& strItem);
  CDDEAdvise* FindAdvise(CDDEConversation* pConv, const CString& strItem);
  // One user less; at none the loop ends on the server and is freed.
  void StopAdvise(CDDEAdvise* pAdvise, CDDEConversation* pConv);
  void AddCallback(IDDEClient* pCallback);
  // A listener leaves (its object stops or goes); it is never called afterwards.
  void RemoveCallback(IDDEClient* pCallback);

  std::vector<IDDEClient*> vecCallback;            // not owned
  std::vector<CDDEConversation*> vecConversation;  // owned

  // The DDE library's callback for the process: advise data and disconnections to the listeners.
  static HDDEDATA CALLBACK Callback(UINT uType, UINT uFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                                    ULONG_PTR dwData1, ULONG_PTR dwData2);

 private:
  HDDEDATA OnAdvise(HCONV hConv, HSZ hszItem, HDDEDATA hData);
  void OnDisconnected(HCONV hConv);
  CDDEConversation* FindByHandle(HCONV hConv);
  bool IsListening(IDDEClient* pCallback) const;
};
