#pragma once
// CScriptDDE, the script class DDE: the items of a DDE server's topic. At the start it connects
// through the process's DDE client and advises its items; new values reach the script as
// OnRcvItem events, delivered later from the core's window.
#include "engine/dde/ddeclient.h"
#include "objects/scriptobject.h"

class CScriptDDE : public CScriptObject, public IDDEClient {
 public:
  CScriptDDE();
  ~CScriptDDE() override;

  int Initialize(CSpotCoreManager* pCore) override;
  // Connects and advises (a live run); a failure is reported and the strategy still starts: 1.
  int Prepare() override;
  void Dispose() override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  void OnDisconnect(CString strService, CString strTopic) override;
  void OnAdviseData(CDDEAdvise* pAdvise, const char* lpszText) override;

  autoshared::CBaseDDE* GetDDE() const { return static_cast<autoshared::CBaseDDE*>(m_pData); }
  // The current value of an item ("" while not connected); raises CDDEException.
  CString Request(const CString& strItem);

 private:
  // Stops the object's advise loops and drops its share of the conversation.
  void ReleaseLinks();
  void Stop();

  CStringArray m_arItems;  // the items advised, in start order
  CString m_strService;    // lower case
  CString m_strTopic;      // lower case
  CDDEConversation* m_pConv = nullptr;
};
