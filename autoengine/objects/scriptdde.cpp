// The DDE object: connecting and advising at the start, Request, OnRcvItem events, and the
// server's disconnection.
#include "objects/scriptdde.h"

#include "autoengine/editorlink.h"
#include "engine/core/spotcore.h"

namespace dde_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

// Links a script to a DDE server through the process-wide client. Prepare connects, starts an
// advise loop for each configured item and registers the object as a callback. The client then
// calls OnAdviseData, which queues script events, and OnDisconnect, which drops the links and
// reports the loss. Request asks for one value directly. Stop, reached from Dispose and from the
// destructor, undoes what Prepare set up.
CScriptDDE& Dde(CScriptObject& object) { return static_cast<CScriptDDE&>(object); }

void Service(CScriptObject& object, ScriptCall& call) { call.ReturnText(Dde(object).GetDDE()->GetService()); }

void Topic(CScriptObject& object, ScriptCall& call) { call.ReturnText(Dde(object).GetDDE()->GetTopic()); }

void Request(CScriptObject& object, ScriptCall& call) {
  const CString item = call.Text(0);
  CString text;
  try {
    text = Dde(object).Request(item);
  } catch (const CDDEException& e) {
    CString message;
    // Just a failed request is described by message 58 with the item's name; other failures keep
    // the exception's own text.
    if (e.nContext == CDDEException::kRequest)
      message.Format("%s[%s]", autoshared::GetSpotMsg(58), item.GetString());
    else
      message = e.what();
    return call.ThrowText(E::kError, message);
  }
  call.ReturnText(text);
}

const SCRIPT_MEMBER kMembers[] = {
    {"service", true, false, A::kAny, 0, E::kTypeError, Service},
    {"topic", true, false, A::kAny, 0, E::kTypeError, Topic},
    {"Request", false, false, A::kExactly, 1, E::kTypeError, Request},
};
const SCRIPT_CLASS kClass = {"DDE", kMembers, static_cast<int>(std::size(kMembers))};

}  // namespace dde_members

CScriptDDE::CScriptDDE() {
  m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_DDE);
  // The position in this table is the event's number: OnAdviseData asks IsEventHandled for index
  // 0.
  m_nEvents = 1;
  m_pEvents = new SPOT_EVENT_ENTRY[1]{{"OnRcvItem", 0}};
}

CScriptDDE::~CScriptDDE() { Stop(); }

const SCRIPT_CLASS* CScriptDDE::GetScriptClass() const { return &dde_members::kClass; }

int CScriptDDE::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore, false); }

int CScriptDDE::Prepare() {
  if (m_pCore == nullptr) return 0;
  CDDEClient* client = CDDEClient::Instance();
  // None of these is a failure: run mode 1 connects nothing, a missing client leaves the object
  // idle, and an existing conversation is not opened twice.
  if (m_pCore->GetRunMode() == 1 || client == nullptr || m_pConv != nullptr) return 1;
  autoshared::CBaseDDE* data = GetDDE();
  m_strService = data->GetService();
  // OnDisconnect compares names exactly, so it matches just names that arrive in lower case. The
  // configured spelling stays in the data object for messages.
  m_strService.MakeLower();
  m_strTopic = data->GetTopic();
  m_strTopic.MakeLower();
  if (m_strService.IsEmpty() || m_strTopic.IsEmpty()) return 1;
  // Declared outside the try block so that the handler can name the item whose advise failed.
  CString item;
  try {
    m_pConv = client->Connect(m_strService, m_strTopic);
    for (int i = 0; i < autoshared::CBaseDDE::kItemCount; ++i) {
      item = data->GetItem(i);
      if (item.IsEmpty()) continue;
      client->StartAdvise(m_pConv, item);
      // Added after StartAdvise has returned, so the list holds no item whose start threw.
      m_arItems.Add(item);
    }
    client->AddCallback(this);
  } catch (const CDDEException& e) {
    CString text;
    if (e.nContext == CDDEException::kAdvise)
      text.Format("%s[%s]", autoshared::GetSpotMsg(57), item.GetString());
    else if (e.nContext == CDDEException::kConnect)
      text.Format("%s [%s|%s]", autoshared::GetSpotMsg(55), data->GetService().GetString(),
                  data->GetTopic().GetString());
    else
      text = e.what();
    ReportError(text, kScriptMessageError);
  }
  return 1;
}

CString CScriptDDE::Request(const CString& strItem) {
  CDDEClient* client = CDDEClient::Instance();
  // Looked up by name at each call. No client, no conversation or a null handle gives an empty
  // string, not an exception.
  CDDEConversation* conv = client != nullptr ? client->FindConversation(m_strService, m_strTopic) : nullptr;
  if (conv == nullptr || conv->hConv == nullptr) return CString();
  return client->Request(conv, strItem);
}

void CScriptDDE::OnAdviseData(CDDEAdvise* pAdvise, const char* lpszText) {
  if (m_pCore == nullptr || pAdvise == nullptr || m_pCore->IsPaused() || !IsEventHandled(0)) return;
  // Only this object's own loops: an item of the same name on another server is not its own.
  if (pAdvise->pConv != m_pConv) return;
  // The loop does not stop at the first match: an item configured in two slots queues two events
  // for one new value.
  for (INT_PTR i = 0; i < m_arItems.GetSize(); ++i) {
    if (m_arItems[i] != pAdvise->strItem) continue;
    SPOT_EVENT_ITEM* event = m_pCore->NewEvent(SPOT_EVENT_DDE, true);
    event->payload->pObject = this;
    event->payload->strText[0] = m_arItems[i];
    event->payload->strText[1] = lpszText != nullptr ? lpszText : "";
    autoengine::QueueScriptEvent(event);
  }
}

void CScriptDDE::OnDisconnect(CString strService, CString strTopic) {
  // ReleaseLinks clears m_pConv, so a repeated notice for the same conversation ends here and is
  // reported once.
  if (m_pConv == nullptr || strService != m_strService || strTopic != m_strTopic) return;
  ReleaseLinks();
  CString text;
  text.Format("%s [%s|%s]", autoshared::GetSpotMsg(56), GetDDE()->GetService().GetString(),
              GetDDE()->GetTopic().GetString());
  ReportError(text, kScriptMessageError);
}

void CScriptDDE::ReleaseLinks() {
  CDDEClient* client = CDDEClient::Instance();
  // Without a client there is nothing to stop or hand back; the object just forgets its links.
  if (client == nullptr || m_pConv == nullptr) {
    m_pConv = nullptr;
    m_arItems.RemoveAll();
    return;
  }
  for (INT_PTR i = 0; i < m_arItems.GetSize(); ++i) {
    if (CDDEAdvise* advise = client->FindAdvise(m_pConv, m_arItems[i])) client->StopAdvise(advise, m_pConv);
  }
  m_arItems.RemoveAll();
  CDDEConversation* conv = m_pConv;
  // Cleared before the conversation is released, so that a disconnect notice arriving during the
  // release finds no link and returns. The advise loops above had to be stopped first, while the
  // conversation was still held.
  m_pConv = nullptr;
  client->ReleaseConversation(conv);
}

void CScriptDDE::Stop() {
  ReleaseLinks();
  // Removed even when no conversation was open, so the client keeps no pointer to an object about
  // to go. On the second run, from the destructor after Dispose, ReleaseLinks finds nothing left.
  if (CDDEClient* client = CDDEClient::Instance()) client->RemoveCallback(this);
}

void CScriptDDE::Dispose() {
  Stop();
  CScriptObject::Dispose();
}
