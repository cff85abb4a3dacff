// The engine core: loading a strategy, its context and objects, and its end.
#include "engine/core/spotcore.h"
#include "objects/scriptchart.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "autoengine/config.h"
#include "autoengine/editorlink.h"
#include "autoengine/objectinfo.h"
#include "autoengine/strategylist.h"
#include "autoengine/uservalue.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "basekit/window_messages.h"
#include "engine/core/globals.h"
#include "engine/core/notifywnd.h"
#include "engine/dde/ddeclient.h"
#include "engine/xmlnodes.h"
#include "objects/scriptaccount.h"
#include "objects/marketrequests.h"
#include "objects/scriptlibrary.h"
#include "objects/scriptoption.h"
#include "objects/scriptstock.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winprofile.h"

using platform::script::Runtime;

namespace {

// Cores constructed and not yet destroyed. The change from 0 to 1 loads the shared data, and the
// change back to 0 releases it.
int g_nLiveCores = 0;

// Main's handler of the event with the object attached to the record for the call.
template <class Record>
void FireAttached(CScriptMain& main, int nEvent, CScriptAttachedRecord<Record>& object, Record* pRecord,
                  v8::Isolate* isolate) {
  // One script object per record type serves all deliveries. It points at the caller's record for
  // the length of the call only; afterwards the pointer is cleared, because the record goes with
  // its event item and a script may have kept the object.
  object.m_pRecord = pRecord;
  v8::Local<v8::Value> argv[] = {object.AsArgument(isolate)};
  main.Fire(nEvent, 1, argv);
  object.m_pRecord = nullptr;
}

// A damaged element or attribute of the strategy file: what Create reports.
struct LoadFailure {
  CString strText;
};


CString ComText(const _com_error& e) {
  const _bstr_t description = e.Description();
  // The conversion can give a null pointer when the error has no description; the system's message
  // for the error code is used then.
  const char* text = static_cast<const char*>(description);
  if (text != nullptr && *text != '\0') return text;
  return e.ErrorMessage() != nullptr ? CString(e.ErrorMessage()) : CString();
}

// The array holds void pointers, so T must be the type the items were created with; otherwise the
// wrong destructor runs.
template <class T>
void DeleteAll(CPtrArray& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<T*>(items.GetAt(i));
  items.RemoveAll();
}

}  // namespace

CSpotCoreManager::CSpotCoreManager() {
  // Also true for a core made after all earlier ones have ended, so the user values and the object
  // catalogue are then read afresh. A second core beside a living one uses what is loaded.
  if (g_nLiveCores++ == 0) {
    // The first core of the process reads what all engines share.
    autoengine::GetUserValues().Load();
    autoengine::GetSpotObjManager().Load();
  }
  // Read per core: a changed limit applies to the next strategy created, not to those already
  // running.
  m_nTimeLimitMs = autoengine::ReadScriptLimits(autoengine::kEngineSettingsFile).nTimeLimitMs;
  autoengine::EnsureNotifyWindow();
}

CSpotCoreManager::~CSpotCoreManager() {
  // Script handles have to go while the runtime still exists, since OnLastCoreEnded below may
  // release it. After End this finds empty lists and does nothing more.
  FreeAll();
  {
    std::lock_guard<std::mutex> guard(m_postLock);
    // These items were posted by other threads and not yet taken over by WindowProc, so the set
    // still owns them. Items already taken were erased from it and belong to the event queue.
    for (SPOT_EVENT_ITEM* item : m_posted) delete item;  // their messages die with the window
    m_posted.clear();
  }
  if (m_bWindow && ::IsWindow(m_hWnd)) DestroyWindow();
  autoengine::RemoveStartedCore(this);
  // The second argument says whether this is the last core. It is worked out before the count
  // drops, hence the comparison with 1 and not 0.
  autoengine::RemoveCoreEvents(this, g_nLiveCores == 1);
  if (--g_nLiveCores == 0) {
    autoengine::ClearStartedCores();
    CDDEClient::DestroyInstance();
    // Releases the runtime only if LeaveScript has already been called; otherwise it is kept for
    // the next strategy.
    autoengine::OnLastCoreEnded();
  }
}

int CSpotCoreManager::LiveCores() { return g_nLiveCores; }

// The box is for failures the user must see at once, and a null lpszBox leaves it out. The text
// goes to the host and the script editor in either case.
void CSpotCoreManager::Refuse(LPCSTR lpszBox, LPCSTR lpszText) {
  if (lpszBox != nullptr) AfxMessageBox(lpszBox, MB_OK | MB_ICONWARNING);
  if (m_pHost != nullptr) m_pHost->PrintMessage(lpszText);
  autoengine::SendMessageToScriptEditor(m_strStrategyName, lpszText, kScriptMessageError);
}

// Answers 1 when the strategy is ready for Run and 0 when it is not. The steps build on one
// another: runtime, window, document, script text, context, objects. A 0 may leave the window
// behind for the destructor.
int CSpotCoreManager::Load(CFile* pFile, ISpotCoreManager* pHost, CWnd* pParent) {
  m_pHost = pHost;
  m_strFilePath = pFile != nullptr ? pFile->GetFilePath() : CString();
  m_strStrategyName = StrategyFileTitle(m_strFilePath);
  // The runtime first: after LeaveScript, or when the runtime refuses its use, nothing starts.
  CString why;
  Runtime* rt = autoengine::EngineRuntime(&why);
  if (rt == nullptr) {
    Refuse(nullptr, why);
    return 0;
  }
  // An empty child window that is not meant to be seen: it receives the timers, the items posted
  // from other threads and the chart replies handled in WindowProc.
  m_bWindow = Create("STATIC", "", WS_CHILD, CRect(0, 0, 0, 0), pParent, 0);
  if (!m_bWindow) return 0;
  autoshared::LoadUserScriptModule(GetUserModules(), autoengine::GetModulePath());
  IXMLDOMDocument2Ptr document = autoengine::xml::NewDocument();
  if (document == nullptr) return 0;
  autoshared::XmlReadError readError = autoshared::XmlReadError::kNone;
  // Through the open file: a strategy in memory reads as one on disk.
  if (!autoshared::CSecurityXML::ReadDecryptXML(document, pFile, &readError)) {
    CString text;
    text.Format("%s: %s", m_strFilePath.GetString(), autoshared::CSecurityXML::DescribeReadError(readError));
    Refuse(autoshared::CannotOpenFileMessage(m_strFilePath), text);
    return 0;
  }
  try {
    IXMLDOMElementPtr strategy = document->selectSingleNode("Strategy");
    if (strategy == nullptr) return 0;  // not a strategy file
    autoengine::xml::Text(strategy, "Engine");  // any engine name is run
    if (!LoadScript(strategy)) {
      Refuse(autoshared::CannotOpenFileMessage(m_strFilePath), m_strFilePath + ": no Script element");
      return 0;
    }
    // Kept without the user modules' text; Run puts that in front later.
    m_strScriptSource = GetScriptCode();
    IXMLDOMElementPtr useData = strategy->selectSingleNode("UseData");
    if (useData == nullptr) return 0;
    m_nUseOption = autoengine::xml::Int(useData, "Option", 0);
    m_nUseReference = autoengine::xml::Int(useData, "Reference", 0);

    m_pIsolate = rt->isolate();
    // The local handles made while building live in this scope, and BuildContext relies on it
    // because it opens none of its own.
    v8::HandleScope scope(m_pIsolate);
    if (!BuildContext(strategy)) {
      FreeAll();
      return 0;
    }
    // CreateObjects and the two record objects below need the context entered. BuildContext enters
    // it only for its own duration.
    v8::Context::Scope enter(GetContext());
    IXMLDOMElementPtr objects = strategy->selectSingleNode("Objects");
    if (objects == nullptr || !CreateObjects(objects)) {
      // Objects loaded before the failing one are already in m_arObjects, so FreeAll reaches them.
      FreeAll();
      return 0;
    }
    LoadUserModule(strategy);
    // Made once here and reused by FireAttached for every order response and fill, with the record
    // swapped in.
    m_orderResponse.Initialize(this);
    m_notifyFill.Initialize(this);
  } catch (const LoadFailure& failure) {
    // A damaged object: everything built is freed, as the destructor does.
    FreeAll();
    // Comes after FreeAll, which leaves the host, path and strategy name that Refuse needs.
    Refuse(nullptr, failure.strText);
    return 0;
  } catch (const _com_error& e) {
    FreeAll();
    Refuse(nullptr, m_strFilePath + ": " + ComText(e));
    return 0;
  } catch (CException* e) {
    char text[512] = "";
    // The text is copied out first, because Delete destroys the exception that holds it.
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    FreeAll();
    Refuse(nullptr, m_strFilePath + ": " + text);
    return 0;
  }
  return 1;
}

// Fills the context in a fixed order: the built-in globals, Main, then the option and reference
// objects if the file's UseData asks for them. On 0 the caller frees what was built so far.
int CSpotCoreManager::BuildContext(IXMLDOMElementPtr) {
  Runtime* rt = Runtime::Instance();
  v8::Isolate* isolate = m_pIsolate;
  v8::Local<v8::ObjectTemplate> globalTemplate = v8::ObjectTemplate::New(isolate);
  globalTemplate->SetInternalFieldCount(1);
  v8::Local<v8::Context> context = rt->NewContext(this, globalTemplate);
  // An empty handle means the runtime could not make a context; nothing has been stored yet.
  if (context.IsEmpty()) return 0;
  m_context.Reset(isolate, context);
  v8::Context::Scope enter(context);
  v8::Local<v8::Object> global = context->Global();
  autoengine::InstallGlobals(isolate, context);
  if (!m_main.Initialize(this)) return 0;
  if (global->Set(context, autoengine::ToScript(isolate, m_main.GetName()), m_main.GetInstance(isolate)).IsNothing())
    return 0;
  if (m_nUseOption) {
    // CreateScriptObject counts kinds from 0 while the SPOT_OBJECT constants count from 1, hence
    // the minus one, here as in CreateObjects.
    CScriptObject* option = CScriptObject::CreateScriptObject(this, autoshared::SPOT_OBJECT_OPTION - 1);
    if (option == nullptr || !option->HasInstance()) {
      delete option;
      return 0;
    }
    // From here on FreeAll owns the object, and Run prepares it along with those from the file.
    m_arObjects.Add(option);
    (void)global->Set(context, autoengine::ToScript(isolate, option->GetName()), option->GetInstance(isolate));
  }
  if (m_nUseReference) {
    // The reference object is a member of the core and not in m_arObjects, so FreeAll disposes of
    // it separately and does not delete it.
    if (!m_reference.BuildInstance(this)) return 0;
    (void)global->Set(context, autoengine::ToScript(isolate, m_reference.GetName()), m_reference.GetInstance(isolate));
  }
  return 1;
}

void CSpotCoreManager::AddInputVar(IXMLDOMElementPtr pElement) {
  auto* item = new SPOT_INPUTVAR_ITEM;
  item->Name = autoengine::xml::Text(pElement, "Name");
  item->InitValue = autoengine::xml::Text(pElement, "InitValue");
  item->DataType = autoengine::xml::Int(pElement, "DataType", 0);
  item->Explane = autoengine::xml::Text(pElement, "Explane");
  m_arInputVars.Add(item);
  // Makes the variable's name known to the script. FindInputVar later finds the item by that same
  // name.
  autoengine::InstallInputVar(m_pIsolate, GetContext(), item->Name);
}

int CSpotCoreManager::CreateObjects(IXMLDOMElementPtr pObjects) {
  v8::Isolate* isolate = m_pIsolate;
  v8::Local<v8::Context> context = GetContext();
  for (IXMLDOMNodePtr child = pObjects->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    // Passes over comments and white space between the elements.
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    IXMLDOMElementPtr element = child;
    const int nType = autoengine::xml::Int(element, "Type", 0);
    // Input variables are plain records with no script object, so they go to their own list and
    // skip the rest of the loop.
    if (nType == autoshared::SPOT_OBJECT_INPUTVAR) {
      AddInputVar(element);
      continue;
    }
    // Excel sets deferred delivery only before major version 6, which this system is past.
    // The process's DDE client comes with its first DDE object (none when DDE cannot start).
    if (nType == autoshared::SPOT_OBJECT_DDE) CDDEClient::EnsureInstance();
    CScriptObject* object = CScriptObject::CreateScriptObject(this, nType - 1);
    if (object == nullptr) {
      // 5, 6, 9 and unknown kinds have no script object: skipped, and named once.
      CString text;
      text.Format(autoshared::GetSpotMsg(27), autoengine::xml::Text(element, "Name").GetString());
      CString line;
      line.Format("%s (Type %d)", text.GetString(), nType);
      if (m_pHost != nullptr) m_pHost->PrintMessage(line);
      continue;
    }
    try {
      object->LoadObject(element);
    } catch (const _com_error& e) {
      // The outer handler knows the file but not the object, so the error is rewritten here with
      // the object's name and type. The object is not yet in m_arObjects, so it must be freed on
      // the spot.
      LoadFailure failure;
      failure.strText.Format("%s: object \"%s\" (Type %d): a required attribute is missing or not a number (%s)",
                             m_strFilePath.GetString(), autoengine::xml::Text(element, "Name").GetString(), nType,
                             ComText(e).GetString());
      object->Dispose();
      delete object;
      throw failure;
    }
    // Added before the instance test, so that an object without a script instance is still freed
    // by FreeAll.
    m_arObjects.Add(object);
    if (!object->HasInstance()) continue;
    (void)context->Global()->Set(context, autoengine::ToScript(isolate, object->GetName()), object->GetInstance(isolate));
    // The object lists the data it waits for. A live run does not start until m_arPending is
    // empty.
    object->AddPendingData(&m_arPending);
    if (object->GetKind() == autoshared::SPOT_OBJECT_ACCOUNT) {
      autoshared::CBaseAccount* account = static_cast<CScriptAccount*>(object)->GetAccount();
      // Only the name is copied; the other three fields are the pointers the account object gives
      // out.
      auto* item = new SPOT_ACCOUNT_ITEM;
      item->strName = object->GetName();
      item->pAccountName = account->GetAccountNamePtr();
      item->pAccountNumber = account->GetAccountNumberPtr();
      item->pDisplayAccountNumber = account->GetDisplayAccountNumberPtr();
      m_arAccounts.Add(item);
    }
  }
  return 1;
}

// Turns a user module into the source text of a script function and counts its lines, so that Run
// can put it in front of the script and errors can still be reported by the script's own line
// numbers.
void CSpotCoreManager::SetUsingUserModule(autoshared::_USER_MODULE* pModule) {
  if (pModule == nullptr) return;
  auto* code = new SPOT_MODULE_CODE;
  code->strName = pModule->strName;
  // A function module's parameters by name and its body; a record module (kind 0) takes
  // "arg" + name and copies each into a member.
  CString text = "function " + pModule->strName + "(";
  for (INT_PTR i = 0; i < pModule->arParams.GetSize(); ++i) {
    const auto* param = static_cast<const autoshared::_USER_MODULE_PARAM*>(pModule->arParams.GetAt(i));
    if (i > 0) text += ", ";
    // The prefix keeps a record module's parameters apart from its members: for a parameter x the
    // function takes argx and the body line reads this.x = argx.
    text += (pModule->nKind != 0 ? CString() : CString("arg")) + param->strName;
  }
  text += ")\n{\n";
  if (pModule->nKind != 0) {
    if (!pModule->strBody.IsEmpty()) {
      // A body without a line feed is one line, and each line feed adds another: "a", line feed,
      // "b" gives 2. The line feed appended after the body ends the last line and is not counted.
      int lines = 1;
      for (int i = 0; i < pModule->strBody.GetLength(); ++i) lines += pModule->strBody[i] == '\n';
      code->nLines += lines;
      text += pModule->strBody + "\n";
    }
  } else {
    for (INT_PTR i = 0; i < pModule->arParams.GetSize(); ++i) {
      const auto* param = static_cast<const autoshared::_USER_MODULE_PARAM*>(pModule->arParams.GetAt(i));
      text += "\tthis." + param->strName + " = arg" + param->strName + ";\n";
      ++code->nLines;
    }
  }
  text += "}\n";
  // The three lines are the function head, the opening brace and the closing brace. A function
  // module with a two-line body counts 5, as does a record module with two parameters.
  code->nLines += 3;
  code->strCode = text;
  m_arModuleCode.Add(code);
}

SPOT_INPUTVAR_ITEM* CSpotCoreManager::FindInputVar(LPCSTR lpszName) const {
  for (INT_PTR i = 0; i < m_arInputVars.GetSize(); ++i) {
    auto* item = static_cast<SPOT_INPUTVAR_ITEM*>(m_arInputVars.GetAt(i));
    if (item->Name == lpszName) return item;
  }
  return nullptr;
}

// Runs a piece of text in the strategy's context. strResult is the value on success, the
// exception's text on a script error and "stopped" when a limit cut it off; the return value tells
// success from failure.
int CSpotCoreManager::Evaluate(LPCSTR lpszScript, CString& strResult) {
  strResult.Empty();
  Runtime* rt = Runtime::Instance();
  if (rt == nullptr || !HasContext()) return 0;
  v8::Isolate* isolate = m_pIsolate;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = GetContext();
  Runtime::Entry entry(*rt, context, m_nTimeLimitMs);
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> value;
  bool ok = v8::Script::Compile(context, autoengine::ToScript(isolate, lpszScript)).ToLocal(&script) &&
            script->Run(context).ToLocal(&value);
  // The exception is read before Finish closes the entry. A terminated run is left out, because it
  // is reported through the ScriptError below.
  if (!ok && entry.tryCatch().HasCaught() && !entry.tryCatch().HasTerminated())
    strResult = autoengine::DBCSValue(isolate, entry.tryCatch().Exception());
  else if (ok)
    strResult = autoengine::DBCSValue(isolate, value);
  platform::ScriptError error;
  ok = entry.Finish(ok, &error);
  if (!ok && error.kind == platform::ScriptError::kStopped) strResult = "stopped";
  if (!ok) return 0;
  // The text may have defined or replaced handlers, so Main and the objects look for them again.
  m_main.RefreshEventHandlers();
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) static_cast<CScriptObject*>(m_arObjects.GetAt(i))->CheckEventHandlers();
  return 1;
}

void CSpotCoreManager::End() {
  // A live run's Main_OnClose, directly and also while paused.
  if (HasContext() && m_nRunMode == 0) m_main.Fire(MAIN_ON_CLOSE);
  autoengine::RemoveStartedCore(this);
  if (m_bWindow && ::IsWindow(m_hWnd)) DestroyWindow();
  // Tells the destructor that the window is gone.
  m_bWindow = FALSE;
  // Drops this core's queued events before FreeAll deletes the objects their payloads point to.
  autoengine::RemoveCoreEvents(this, g_nLiveCores == 1);
  FreeAll();
  CUserValue& values = autoengine::GetUserValues();
  // The user values are shared by the process; the flag avoids a save when no strategy has changed
  // them.
  if (values.bModified) {
    values.Save();
    values.bModified = 0;
  }
}

// Brings the core back to having no context and no objects, and may be called again after that.
// The order matters: the script objects are disposed of first, and the context they live in is
// reset last.
void CSpotCoreManager::FreeAll() {
  for (CPtrArray* list : {&m_arObjects, &m_arSpareObjects, &m_arIncompleteSignals}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* object = static_cast<CScriptObject*>(list->GetAt(i));
      // Dispose comes before delete, so that the object lets go of its script side while the
      // context is still there.
      object->Dispose();
      delete object;
    }
    list->RemoveAll();
  }
  DeleteAll<SPOT_ACCOUNT_ITEM>(m_arAccounts);
  DeleteAll<SPOT_INPUTVAR_ITEM>(m_arInputVars);
  DeleteAll<SPOT_MODULE_CODE>(m_arModuleCode);
  m_arPending.RemoveAll();  // the objects' own entries come with their code
  m_main.Dispose();
  m_reference.Dispose();
  m_orderResponse.Dispose();
  m_notifyFill.Dispose();
  m_context.Reset();
}

// ---- Running -------------------------------------------------------------------------------------

int CSpotCoreManager::Run(int nMode) {
  m_nRunMode = nMode;
  // Start refuses to work until this is set; otherwise a reply arriving between Load and Run would
  // start the strategy too early through OfferReply.
  m_bRunAsked = TRUE;
  if (!m_bAssembled) {
    // The modules' text goes in front of the script once, however often Run is called.
    CString prelude;
    m_nPreludeLines = 0;
    for (INT_PTR i = 0; i < m_arModuleCode.GetSize(); ++i) {
      const auto* code = static_cast<const SPOT_MODULE_CODE*>(m_arModuleCode.GetAt(i));
      prelude += code->strCode;
      // Adding up the modules' line counts gives the offset that ReportStopped subtracts.
      m_nPreludeLines += code->nLines;
    }
    if (!prelude.IsEmpty()) m_strScriptSource = prelude + m_strScriptSource;
    m_bAssembled = TRUE;
  }
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
    auto* object = static_cast<CScriptObject*>(m_arObjects.GetAt(i));
    // Anything but 1 is a failure. The first object that fails ends the run with a message suited
    // to its kind, and later objects are not prepared.
    if (object->Prepare() == 1) continue;
    CString text;
    if (object->GetKind() == autoshared::SPOT_OBJECT_ACCOUNT) {
      CString number = static_cast<CScriptAccount*>(object)->GetAccount()->GetDisplayAccountNumber();
      number.TrimRight();
      text.Format(autoshared::GetSpotMsg(59), object->GetName().GetString(), number.GetString());
    } else if (object->GetKind() == autoshared::SPOT_OBJECT_CHART) {
      text.Format("%s(%s) : %s", object->GetName().GetString(),
                  static_cast<autoshared::CBaseChart*>(object->GetData())->GetChartID().GetString(), autoshared::GetSpotMsg(11));
    } else {
      text.Format(autoshared::GetSpotMsg(27), object->GetName().GetString());
    }
    object->ReportError(text, kScriptMessageError);
    return 0;
  }
  // May do nothing yet if data is still awaited; OfferReply calls it again. Run answers 1 all the
  // same, so 1 does not mean that the script has begun.
  Start();
  return 1;
}

// Writes the source as it will be run, modules included, beside the strategy file when the
// ProduceJS setting is 1: demo.abc gives demo.js.
void CSpotCoreManager::ProduceScriptFile() {
  if (::GetPrivateProfileInt(autoengine::kEngineSettingsSection, "ProduceJS", 0, autoengine::kEngineSettingsFile) != 1)
    return;
  const int dot = m_strFilePath.ReverseFind('.');
  if (dot < 0) return;  // no extension to replace: nothing is written
  std::string text;
  for (int i = 0; i < m_strScriptSource.GetLength(); ++i) {
    const char c = m_strScriptSource[i];
    // Lone line feeds become CR LF, and existing pairs stay as they are: in "a\r\nb\nc" only the
    // second line end gains a carriage return.
    if (c == '\n' && (i == 0 || m_strScriptSource[i - 1] != '\r')) text += '\r';
    text += c;
  }
  platform::WriteFileAtomically(platform::ResolvePath(m_strFilePath.Left(dot) + ".js"), text);
}

// Runs the script's top level and then queues Main_OnStart. It is called by Run, Resume and
// OfferReply, so it has to be harmless when the time has not come or the strategy is already
// started.
int CSpotCoreManager::Start() {
  // Awaited data holds back only a live run; mode 1 goes ahead without it.
  if (!m_bRunAsked || (m_nRunMode == 0 && m_arPending.GetSize() > 0) || m_bStarted) return 0;
  Runtime* rt = Runtime::Instance();
  if (rt == nullptr || !HasContext()) return 0;
  ProduceScriptFile();
  v8::Isolate* isolate = m_pIsolate;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = GetContext();
  platform::ScriptError error;
  {
    Runtime::Entry entry(*rt, context, m_nTimeLimitMs);
    v8::Local<v8::Script> script;
    bool ok = v8::Script::Compile(context, autoengine::ToScript(isolate, m_strScriptSource)).ToLocal(&script);
    v8::Local<v8::Value> value;
    if (ok) ok = script->Run(context).ToLocal(&value);
    if (!ok && entry.tryCatch().HasCaught() && !entry.tryCatch().HasTerminated()) {
      // The error is reported while the entry still holds the caught exception. m_bStarted stays 0
      // here and on the failures below, so Resume can run the top level again.
      m_main.ReportScriptError(&entry.tryCatch());
      entry.Finish(false, nullptr);
      return 0;
    }
    if (!entry.Finish(ok, &error)) {
      // Other failures come back without a message from here.
      if (error.kind == platform::ScriptError::kStopped) ReportStopped(error, m_strStrategyName);
      return 0;
    }
  }
  // The handlers exist only once the top level has run, so this cannot be done earlier.
  m_main.RefreshEventHandlers();
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) static_cast<CScriptObject*>(m_arObjects.GetAt(i))->CheckEventHandlers();
  // A check run ends here: it tells the editor that the top level ran through, sets no m_bStarted
  // and queues no event.
  if (m_nRunMode == 1) {
    autoengine::SendMessageToScriptEditor(m_strStrategyName, autoshared::GetSpotMsg(8), kScriptMessageInformation);
    return 0;
  }
  m_bStarted = 1;
  // Main_OnStart is not called from here but delivered through the queue. Until its turn
  // m_bStartDelivered stays FALSE, which NoteScriptError and GetRunState take into account.
  autoengine::QueueScriptEvent(NewEvent(SPOT_EVENT_START));
  return 1;
}

void CSpotCoreManager::ReportStopped(const platform::ScriptError& error, const CString& strWhere) {
  CString text;
  if (error.stop == platform::ScriptError::kHeapLimit)
    text.Format(autoshared::GetSpotMsg(62), strWhere.GetString());
  else
    text.Format(autoshared::GetSpotMsg(61), strWhere.GetString(), m_nTimeLimitMs);
  const int line = error.line + 1 - m_nPreludeLines;
  m_bStopped = TRUE;
  // Remembers that the start did not complete, so that Resume repeats it and does not merely lift
  // the pause.
  m_bStartCut = !m_bStarted || strWhere == "Main_OnStart";
  m_strProblem = text;
  m_nProblemLine = std::max(0, line);
  if (m_pHost != nullptr) m_pHost->PrintMessage(text);
  autoengine::SendMessageToScriptEditor(m_strStrategyName, text, kScriptMessageError, line, error.column + 1);
  // Its timers and updates are dropped until the user plays it again.
  Pause();
}

void CSpotCoreManager::NoteScriptError(const CString& strText, int nLine) {
  // Errors of a check run do not count as a failed run.
  if (m_nRunMode != 0) return;
  m_bFailed = TRUE;
  m_strProblem = strText;
  m_nProblemLine = std::max(0, nLine);
  // Before the start is over (the top level, or Main_OnStart while it is delivered) the run never began.
  if (!m_bStarted || !m_bStartDelivered) m_bStartCut = TRUE;
}

// Lifts a pause and forgets the last problem. If the start itself was cut short it is repeated
// from where it broke: the top level if that never finished, otherwise Main_OnStart alone.
void CSpotCoreManager::Resume() {
  // Must be worked out before the next line clears the flags it reads.
  const BOOL restart = (m_bStopped || m_bFailed) && m_bStartCut;
  m_bStopped = m_bFailed = m_bStartCut = FALSE;
  m_strProblem.Empty();
  m_nProblemLine = 0;
  m_bPaused = 0;
  if (!restart || m_nRunMode != 0) return;
  if (!m_bStarted) {
    Start();
  } else {
    // The start counts as undelivered again, so an error in the repeated Main_OnStart marks it as
    // cut once more.
    m_bStartDelivered = FALSE;
    autoengine::QueueScriptEvent(NewEvent(SPOT_EVENT_START));
  }
}

int CSpotCoreManager::GetRunState() const {
  // Tested first, because ReportStopped also pauses the core and the state would otherwise read as
  // paused.
  if (m_bStopped) return CWrapSpotCore::kRunStopped;
  if (!m_bStarted) return m_bFailed ? CWrapSpotCore::kRunFailed : CWrapSpotCore::kRunWaiting;
  // Paused from the start until Main_OnStart's turn: running already.
  if (m_bPaused && m_bStartDelivered) return CWrapSpotCore::kRunPaused;
  // A failed handler after the start does not pause the strategy; it goes on receiving events
  // while the state shows the failure.
  return m_bFailed ? CWrapSpotCore::kRunFailed : CWrapSpotCore::kRunRunning;
}

void CSpotCoreManager::Pause() {
  m_bPaused = 1;
  if (m_pHost != nullptr) m_pHost->OnPaused();
}

// Makes an item bound to this core with a fresh payload. The caller fills in the fields its kind
// uses and passes it on to QueueScriptEvent or, from another thread, PostFromThread.
SPOT_EVENT_ITEM* CSpotCoreManager::NewEvent(int nKind, bool bDeferred) {
  auto* item = new SPOT_EVENT_ITEM;
  item->core = this;
  item->kind = nKind;
  item->deferred = bDeferred ? 1 : 0;
  item->payload = std::make_unique<SPOT_EVENT_PAYLOAD>();
  return item;
}

// ---- Host input ----------------------------------------------------------------------------------

int CSpotCoreManager::OfferReply(int nKind, void* pData) {
  int taken = 0;
  for (INT_PTR i = 0; i < m_arPending.GetSize();) {
    auto* entry = static_cast<SPOT_PENDING_REQ*>(m_arPending.GetAt(i));
    for (INT_PTR k = 0; k < entry->arKinds.GetSize(); ++k) {
      if (static_cast<int>(entry->arKinds[k]) != nKind) continue;
      // An object may turn down a reply meant for another one; the kind then stays listed and the
      // object goes on waiting.
      if (entry->pObject->RcvData(pData, nKind)) {
        entry->arKinds.RemoveAt(k);
        taken = 1;
      }
      break;
    }
    // An entry waiting for two kinds stays after the first reply and is removed with the second,
    // so the script gets one ready event and not two.
    if (entry->arKinds.GetSize() > 0) {
      ++i;
      continue;
    }
    // Before the start there is no handler to tell; the script finds the data loaded when it
    // begins. Afterwards these are requests made by the running script, which learns of them
    // through an event.
    if (m_bStarted) {
      const int kind = entry->pObject->GetKind();
      const int event = kind == autoshared::SPOT_OBJECT_MARKETDATA     ? SPOT_EVENT_MARKETDATA_READY
                        : kind == autoshared::SPOT_OBJECT_CHARTEX      ? SPOT_EVENT_CHARTEX_READY
                        : kind == autoshared::SPOT_OBJECT_MARKETDATAFX ? SPOT_EVENT_MARKETDATAFX_READY
                                                                       : 0;
      if (event != 0) {
        SPOT_EVENT_ITEM* item = NewEvent(event);
        item->payload->pObject = entry->pObject;
        autoengine::QueueScriptEvent(item);
      }
    }
    // The index stays put, since the next entry moves into this place.
    m_arPending.RemoveAt(i);
    delete entry;
  }
  if (!m_bStarted) Start();
  return taken;
}

int CSpotCoreManager::RcvData(SPOT_DATA_RCV* pReply) { return pReply != nullptr ? OfferReply(pReply->nKind, pReply->pData) : 0; }

// Takes a live update to the first object whose code matches its key, and answers 1 if one was
// found. Updates before the start are dropped.
int CSpotCoreManager::RcvUpdate(SPOT_UPDATE_RCV* pUpdate) {
  if (!m_bStarted || pUpdate == nullptr || pUpdate->pRec == nullptr) return 0;
  const int bytes = autoengine::UpdateDetailBytes(pUpdate->nType);
  // 0 means an update type the engine has no detail record for.
  if (bytes == 0) return 0;
  // The whole key field (a zero in it counts), and the codes, without their trailing white space.
  const char* key = pUpdate->pRec->szKey;
  // The key is a fixed field that may be padded and need not end in a zero, so it is compared by
  // trimmed length and bytes, not as a C string.
  const size_t keyBytes = market_requests::TrimmedLength(key, sizeof pUpdate->pRec->szKey, true);
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
    auto* object = static_cast<CScriptObject*>(m_arObjects.GetAt(i));
    if (object->GetKind() != autoshared::SPOT_OBJECT_MARKETDATA && object->GetKind() != autoshared::SPOT_OBJECT_MARKETDATAFX)
      continue;
    const CString code = object->GetKind() == autoshared::SPOT_OBJECT_MARKETDATA
                             ? static_cast<autoshared::CBaseStock*>(object->GetData())->GetItemCode()
                             : static_cast<autoshared::CBaseFX*>(object->GetData())->GetItemCode();
    if (market_requests::TrimmedLength(code.GetString(), static_cast<size_t>(code.GetLength()), true) != keyBytes ||
        std::memcmp(code.GetString(), key, keyBytes) != 0)
      continue;
    SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_UPDATE, m_bDeferredDelivery != 0);
    item->payload->pObject = object;
    item->payload->nNumber = static_cast<UINT>(pUpdate->nType);
    item->payload->update = *pUpdate->pRec;
    // The delivery comes later, when the host's buffers may be gone, so the detail is copied too.
    // If the host gives none, the block stays zeroed.
    item->payload->detail = std::make_unique<char[]>(static_cast<size_t>(bytes));
    item->payload->nDetailBytes = bytes;
    if (pUpdate->pRec->pPayload != nullptr) std::memcpy(item->payload->detail.get(), pUpdate->pRec->pPayload, static_cast<size_t>(bytes));
    // The copied record still points at the host's detail; this turns it to the item's own copy.
    item->payload->update.pPayload = item->payload->detail.get();
    autoengine::QueueScriptEvent(item);
    return 1;
  }
  return 0;
}

int CSpotCoreManager::Notify(SPOT_NOTIFY* pNotice) {
  // A notice without a record is accepted and ignored, as are kinds other than the two below.
  if (pNotice == nullptr || pNotice->pRecord == nullptr) return 1;
  if (pNotice->nKind == SPOT_NOTIFY_ORDER_RESPONSE) {
    SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_ORDER_RESPONSE);
    // Copied, because the host's record need not outlive this call.
    item->payload->response = *static_cast<SPOT_ORDER_RESPONSE*>(pNotice->pRecord);
    autoengine::QueueScriptEvent(item);
  } else if (pNotice->nKind == SPOT_NOTIFY_FILL) {
    SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_FILL);
    item->payload->fill = *static_cast<SPOT_FILL_NOTICE*>(pNotice->pRecord);
    autoengine::QueueScriptEvent(item);
  }
  return 1;
}

void CSpotCoreManager::OnUpdateAccount(const CString& a, const CString& b, const CString& c, long n) {
  SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_ACCOUNT);
  item->payload->strText[0] = a;
  item->payload->strText[1] = b;
  item->payload->strText[2] = c;
  item->payload->nValue = n;
  autoengine::QueueScriptEvent(item);
}

void CSpotCoreManager::OnRcvItemSearch(CStringArray* pCodes, int nFlag, const CString& strText) {
  SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_ITEM_LIST);
  // The flag later decides what the handler gets as its second argument; see the item list case in
  // DeliverEvent.
  item->payload->bFlag = nFlag != 0;
  if (nFlag != 0) item->payload->strText[0] = strText;
  if (pCodes != nullptr) item->payload->arTexts.Copy(*pCodes);
  autoengine::QueueScriptEvent(item);
}

// Called by the notification window for each started core. It only queues a copy, so the sender
// does not wait for the script's handler.
void CSpotCoreManager::OnImportSignal(const CString& a, bool b, const CString& c, int d, double e, const CString& f) {
  SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_IMPORT_SIGNAL);
  item->payload->strText[0] = a;
  item->payload->bFlag = b;
  item->payload->strText[1] = c;
  item->payload->nValue = d;
  item->payload->dValue = e;
  item->payload->strText[2] = f;
  autoengine::QueueScriptEvent(item);
}

// ---- Delivery ------------------------------------------------------------------------------------

void CSpotCoreManager::DeliverEvent(SPOT_EVENT_ITEM& item) {
  if (!HasContext()) return;
  v8::Isolate* isolate = m_pIsolate;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = GetContext();
  v8::Context::Scope enter(context);
  SPOT_EVENT_PAYLOAD& p = *item.payload;
  auto text = [isolate](const CString& s) -> v8::Local<v8::Value> { return autoengine::ToScript(isolate, s); };
  switch (item.kind) {
    case SPOT_EVENT_START:
      // Starting lifts a pause set before the start's turn came; otherwise Fire would swallow
      // Main_OnStart.
      m_bPaused = 0;
      m_main.Fire(MAIN_ON_START);
      m_bStartDelivered = TRUE;
      // From here on the core receives imported signals. The list ignores a core it already holds,
      // so a repeated start does no harm.
      autoengine::AddStartedCore(this);
      break;
    case SPOT_EVENT_FILL: {
      if (m_bPaused) break;
      FireAttached(m_main, MAIN_ON_NOTIFY_FILL, m_notifyFill, &p.fill, isolate);
      break;
    }
    case SPOT_EVENT_ORDER_RESPONSE: {
      if (m_bPaused) break;
      FireAttached(m_main, MAIN_ON_ORDER_RESPONSE, m_orderResponse, &p.response, isolate);
      break;
    }
    case SPOT_EVENT_MARKETDATA_READY:
    case SPOT_EVENT_CHARTEX_READY:
    case SPOT_EVENT_MARKETDATAFX_READY: {
      // The object may have lost its script instance since the item was queued.
      if (p.pObject == nullptr || !p.pObject->HasInstance()) break;
      v8::Local<v8::Value> argv[] = {p.pObject->GetInstance(isolate)};
      const int event = item.kind == SPOT_EVENT_MARKETDATA_READY ? MAIN_ON_RCV_MARKETDATA
                        : item.kind == SPOT_EVENT_CHARTEX_READY  ? MAIN_ON_RCV_CHARTEX
                                                                 : MAIN_ON_RCV_MARKETDATAFX;
      m_main.Fire(event, 1, argv);
      break;
    }
    case SPOT_EVENT_TIMER: {
      v8::Local<v8::Value> argv[] = {v8::Integer::NewFromUnsigned(isolate, p.nNumber)};
      m_main.Fire(MAIN_ON_TIMER, 1, argv);
      break;
    }
    case SPOT_EVENT_ACCOUNT: {
      v8::Local<v8::Value> argv[] = {text(p.strText[0]), text(p.strText[1]), text(p.strText[2]),
                                     v8::Integer::New(isolate, static_cast<int32_t>(p.nValue))};
      // With the broker switch the handler gets four arguments, beginning with the first text.
      // Without it that text is left out: argv + 1 passes the second and third texts and the
      // number.
      if (autoengine::GetSpotConfig().nBrokerID)
        m_main.Fire(MAIN_ON_UPDATE_ACCOUNT, 4, argv);
      else
        m_main.Fire(MAIN_ON_UPDATE_ACCOUNT, 3, argv + 1);
      break;
    }
    case SPOT_EVENT_UPDATE: {
      // The object takes in the new values even while paused, so its data stay current; only the
      // script's handler is held back by the test below.
      if (p.pObject == nullptr || !p.pObject->RcvUpdate(&p.update, static_cast<int>(p.nNumber))) break;
      if (m_bPaused || !m_main.IsHandled(MAIN_ON_UPDATE_MARKET)) break;
      // Built with an explicit length, as the field need not end in a zero.
      CString key(p.update.szKey, sizeof p.update.szKey);
      const CString display = m_pHost != nullptr ? m_pHost->GetDisplayCode(nullptr, key) : CString();
      v8::Local<v8::Value> argv[] = {text(display), v8::Integer::New(isolate, static_cast<int32_t>(p.nNumber))};
      m_main.Fire(MAIN_ON_UPDATE_MARKET, 2, argv);
      break;
    }
    case SPOT_EVENT_LIBRARY: {
      if (p.pObject == nullptr) break;
      std::vector<v8::Local<v8::Value>> argv;
      for (INT_PTR i = 0; i < p.arTexts.GetSize(); ++i) argv.push_back(text(p.arTexts[i]));
      // Fired on the library object itself and not through Main, so Main's pause test does not
      // apply here.
      p.pObject->FireEvent("OnEvent", static_cast<int>(argv.size()), argv.data());
      break;
    }
    case SPOT_EVENT_DDE: {
      if (p.pObject == nullptr) break;
      v8::Local<v8::Value> argv[] = {text(p.strText[0]), text(p.strText[1])};
      p.pObject->FireEvent("OnRcvItem", 2, argv);
      break;
    }
    case SPOT_EVENT_ITEM_LIST: {
      v8::Local<v8::Array> codes = v8::Array::New(isolate, static_cast<int>(p.arTexts.GetSize()));
      for (INT_PTR i = 0; i < p.arTexts.GetSize(); ++i) (void)codes->Set(context, static_cast<uint32_t>(i), text(p.arTexts[i]));
      // A list of three codes comes with 3 as its second argument; a flagged one comes with -1,
      // whatever its length.
      v8::Local<v8::Value> argv[] = {codes, v8::Integer::New(isolate, p.bFlag ? -1 : static_cast<int32_t>(p.arTexts.GetSize()))};
      m_main.Fire(MAIN_ON_RCV_ITEM_LIST, 2, argv);
      break;
    }
    case SPOT_EVENT_IMPORT_SIGNAL: {
      v8::Local<v8::Value> argv[] = {text(p.strText[0]), v8::Boolean::New(isolate, p.bFlag), text(p.strText[1]),
                                     v8::Integer::New(isolate, static_cast<int32_t>(p.nValue)),
                                     v8::Number::New(isolate, p.dValue), text(p.strText[2])};
      m_main.Fire(MAIN_ON_IMPORT_SIGNAL, 6, argv);
      break;
    }
    case SPOT_EVENT_CHART_BAR:
    case SPOT_EVENT_CHARTEX_BAR:
    case SPOT_EVENT_CHART_INCOMPLETE:
    case SPOT_EVENT_CHARTEX_INCOMPLETE:
    case SPOT_EVENT_CHART_SIGNAL:
    case SPOT_EVENT_CHARTEX_SIGNAL:
      DeliverChartEvent(*this, item);
      break;
    default:
      break;  // kinds this engine does not deliver yet are freed
  }
}

LRESULT CSpotCoreManager::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_TIMER: {
      SPOT_EVENT_ITEM* item = NewEvent(SPOT_EVENT_TIMER);
      // For WM_TIMER, wParam is the timer's identifier, which the script's OnTimer receives.
      item->payload->nNumber = static_cast<UINT>(wParam);
      autoengine::QueueScriptEvent(item);
      break;
    }
    case WM_TIVSPOT_DEFEREVENT:
      // The message has two forms: an item in wParam is a deferred delivery that is now due, while
      // wParam 0 means that lParam carries an item from PostFromThread.
      if (wParam != 0) {
        autoengine::DeliverDeferredEvent(this, reinterpret_cast<SPOT_EVENT_ITEM*>(wParam));
      } else {
        // Only an item this core's objects posted from another thread.
        auto* item = reinterpret_cast<SPOT_EVENT_ITEM*>(lParam);
        bool mine = false;
        {
          std::lock_guard<std::mutex> guard(m_postLock);
          // The pointer is used only if the set still holds it, so an item already deleted or
          // taken is not touched. Erasing it makes this call its one owner.
          mine = m_posted.erase(item) == 1;
        }
        // Queued after the lock is released, so other threads can go on posting meanwhile.
        if (mine) autoengine::QueueScriptEvent(item);
      }
      return 0;
    case WM_TIVSPOT_CHARTREADY:
      OfferReply(SPOT_DATA_CHART, reinterpret_cast<void*>(wParam));
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

// The way into the queue for other threads: the item crosses over as a window message, and the
// core's own thread queues it in WindowProc.
void CSpotCoreManager::PostFromThread(SPOT_EVENT_ITEM* pItem) {
  {
    std::lock_guard<std::mutex> guard(m_postLock);
    // Entered before posting, because the window's thread may handle the message before
    // PostMessage has even returned.
    m_posted.insert(pItem);
  }
  if (::PostMessage(GetSafeHwnd(), WM_TIVSPOT_DEFEREVENT, 0, reinterpret_cast<LPARAM>(pItem))) return;
  std::lock_guard<std::mutex> guard(m_postLock);
  // The message was not posted, so nobody will come for the item; it is taken back and freed here.
  m_posted.erase(pItem);
  delete pItem;
}

CScriptObject* CSpotCoreManager::ImportLibrary(const CString& strFile) {
  // A bare file name is looked for in the Spot folder under the module path; a name with a slash
  // of either kind is used as given.
  const CString path = strFile.FindOneOf("\\/") < 0 ? autoengine::GetModulePath() + "Spot\\" + strFile : strFile;
  auto* library = new CScriptLibrary;
  library->Initialize(this);
  static_cast<autoshared::CBaseLibrary*>(library->GetData())->SetFilePath(path);
  // A library that cannot be bound is freed here, as it is not yet in m_arObjects. The caller sees
  // null.
  if (!library->HasInstance() || !library->Bind(path)) {
    library->Dispose();
    delete library;
    return nullptr;
  }
  m_arObjects.Add(library);
  return library;
}

// ---- Objects the script makes ---------------------------------------------------------------------

namespace {

// The settings a request gives a quotation object's data object.
template <class TData>
void SetQuoteRequest(autoshared::CBaseObject* pData, const CString& strKey, const CString& strName, const CString& strCode,
                     int nDaily) {
  auto* data = static_cast<TData*>(pData);
  data->SetItemCode(strKey);
  data->SetItemName(strName);
  data->SetShortCode(strCode);
  data->SetPrevDayCount(nDaily);
  // The flag follows the count: 5 asks for five earlier days, 0 for none.
  data->SetPrevDay(nDaily > 0);
}

}  // namespace

// Gives the script a new quotation object, or explains the refusal through a message number and
// its argument. It answers 1 when the object is ready to wait for its data. After the key lookup
// the object ends up either in m_arObjects or among the spares, so FreeAll finds it in each case.
int CSpotCoreManager::RequestMarketData(const CString& strCode, int nDaily, int nInvestor, int* pMessage,
                                        CString* pArgument, int nKind) {
  constexpr int kMaxObjects = 1000;
  const bool fx = nKind == autoshared::SPOT_OBJECT_MARKETDATAFX;
  *pMessage = 0;
  // The limit counts the strategy's objects of every kind, not just quotations: with 1000 present
  // the next request is refused.
  if (m_arObjects.GetSize() >= kMaxObjects) {
    *pMessage = 19;
    return 0;
  }
  // A spare object of the kind is reused unless it still awaits data.
  CScriptObject* object = nullptr;
  for (INT_PTR i = 0; i < m_arSpareObjects.GetSize(); ++i) {
    auto* spare = static_cast<CScriptObject*>(m_arSpareObjects.GetAt(i));
    if (spare->GetKind() != nKind) continue;
    bool pending = false;
    for (INT_PTR k = 0; k < m_arPending.GetSize(); ++k)
      pending |= static_cast<SPOT_PENDING_REQ*>(m_arPending.GetAt(k))->pObject == spare;
    // A removed object may still have a request open, and a late reply would then fill it with the
    // old item's data.
    if (!pending) {
      object = spare;
      m_arSpareObjects.RemoveAt(i);
    }
    // Only the first spare of the kind is considered; if it is still waiting, a new object is
    // made.
    break;
  }
  if (object == nullptr) object = CScriptObject::CreateScriptObject(this, nKind - 1);
  if (object == nullptr || !object->HasInstance()) {
    delete object;
    *pMessage = 27;
    *pArgument = fx ? "MarketDataFX" : "MarketData";
    return 0;
  }
  CString name;
  // The host translates the user's code into the item's key and fills in its name. Without a host
  // the key is empty and the request is refused below.
  const CString key = m_pHost != nullptr ? m_pHost->GetItemKey(strCode, name) : CString();
  if (fx)
    SetQuoteRequest<autoshared::CBaseFX>(object->GetData(), key, name, strCode, nDaily);
  else
    SetQuoteRequest<autoshared::CBaseStock>(object->GetData(), key, name, strCode, nDaily);
  *pArgument = strCode;
  if (key.IsEmpty()) {
    m_arSpareObjects.Add(object);
    *pMessage = 18;
    return 0;
  }
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
    // An equal request already in use is refused; the object just filled in serves as the sample
    // for the comparison and then goes to the spares.
    if (static_cast<CScriptObject*>(m_arObjects.GetAt(i))->GetData()->Compare(object->GetData())) {
      m_arSpareObjects.Add(object);
      *pMessage = 20;
      return 0;
    }
  }
  // Investor days exist only for the MarketData kind, so this cast must not be reached for
  // MarketDataFX.
  if (!fx) {
    auto* stock = static_cast<autoshared::CBaseStock*>(object->GetData());
    stock->SetInvestorDayCount(nInvestor);
    stock->SetInvestorDay(nInvestor > 0);
  }
  // Registered before Prepare, so that a reply finds its entry however soon it arrives.
  object->AddPendingData(&m_arPending);
  const int ready = object->Prepare();
  if (ready == 1) {
    m_arObjects.Add(object);
  } else {
    // Undoes the registration; an entry left behind would keep this spare marked as waiting and
    // bar its reuse.
    object->RemovePendingData(&m_arPending);
    m_arSpareObjects.Add(object);
  }
  return ready;
}

// Finds the object whose script instance equals the value and takes it out of use. False means
// that no object matched.
bool CSpotCoreManager::RemoveMarketData(v8::Local<v8::Value> value) {
  v8::Isolate* isolate = m_pIsolate;
  v8::Local<v8::Context> context = GetContext();
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
    auto* object = static_cast<CScriptObject*>(m_arObjects.GetAt(i));
    if (!object->HasInstance() || !object->GetInstance(isolate)->Equals(context, value).FromMaybe(false)) continue;
    object->ReleaseData();
    m_arObjects.RemoveAt(i);
    // Kept and not deleted, so that a later RequestMarketData of the same kind can use it again.
    m_arSpareObjects.Add(object);
    return true;
  }
  return false;
}

bool CSpotCoreManager::RemoveIncompleteSignal(v8::Local<v8::Value> value) {
  v8::Local<v8::Context> context = GetContext();
  for (INT_PTR i = 0; i < m_arIncompleteSignals.GetSize(); ++i) {
    auto* signal = static_cast<CScriptObject*>(m_arIncompleteSignals.GetAt(i));
    if (!signal->HasInstance() || !signal->GetInstance(m_pIsolate)->Equals(context, value).FromMaybe(false)) continue;
    // Taken off the list before it is deleted, so that FreeAll does not meet it a second time.
    // Unlike quotation objects, signals are not kept for reuse.
    m_arIncompleteSignals.RemoveAt(i);
    signal->Dispose();
    delete signal;
    return true;
  }
  return false;
}
