// The engine core: loading a strategy, its context and objects, and its end.
#include "engine/core/spotcore.h"

#include <algorithm>

#include "autoengine/config.h"
#include "autoengine/editorlink.h"
#include "autoengine/objectinfo.h"
#include "autoengine/uservalue.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "engine/core/globals.h"
#include "engine/xmlnodes.h"
#include "objects/scriptaccount.h"
#include "objects/scriptoption.h"

using platform::script::Runtime;

namespace {

constexpr char kCannotOpen[] = "파일을 열 수 없습니다.";

int g_nLiveCores = 0;

// A damaged element or attribute of the strategy file: what Create reports.
struct LoadFailure {
  CString strText;
};

CString FileTitle(const CString& path) {
  CString name = path;
  const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

CString ComText(const _com_error& e) {
  const _bstr_t description = e.Description();
  const char* text = static_cast<const char*>(description);
  if (text != nullptr && *text != '\0') return text;
  return e.ErrorMessage() != nullptr ? CString(e.ErrorMessage()) : CString();
}

template <class T>
void DeleteAll(CPtrArray& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<T*>(items.GetAt(i));
  items.RemoveAll();
}

}  // namespace

CSpotCoreManager::CSpotCoreManager() {
  if (g_nLiveCores++ == 0) {
    // The first core of the process reads what all engines share.
    autoengine::GetUserValues().Load();
    autoengine::GetSpotObjManager().Load();
  }
  m_nTimeLimitMs = autoengine::ReadScriptLimits(autoengine::kEngineSettingsFile).nTimeLimitMs;
}

CSpotCoreManager::~CSpotCoreManager() {
  FreeAll();
  if (m_bWindow && ::IsWindow(m_hWnd)) DestroyWindow();
  if (--g_nLiveCores == 0) autoengine::OnLastCoreEnded();
}

int CSpotCoreManager::LiveCores() { return g_nLiveCores; }

void CSpotCoreManager::Refuse(LPCSTR lpszBox, LPCSTR lpszText) {
  if (lpszBox != nullptr) AfxMessageBox(lpszBox, MB_OK | MB_ICONWARNING);
  if (m_pHost != nullptr) m_pHost->PrintMessage(lpszText);
  autoengine::SendMessageToScriptEditor(m_strStrategyName, lpszText, kScriptMessageError);
}

int CSpotCoreManager::Load(CFile* pFile, ISpotCoreManager* pHost, CWnd* pParent) {
  m_pHost = pHost;
  m_strFilePath = pFile != nullptr ? pFile->GetFilePath() : CString();
  m_strStrategyName = FileTitle(m_strFilePath);
  // The runtime first: after LeaveScript, or when the runtime refuses its use, nothing starts.
  CString why;
  Runtime* rt = autoengine::EngineRuntime(&why);
  if (rt == nullptr) {
    Refuse(nullptr, why);
    return 0;
  }
  m_bWindow = Create("STATIC", "", WS_CHILD, CRect(0, 0, 0, 0), pParent, 0);
  if (!m_bWindow) return 0;
  autoshared::LoadUserScriptModule(GetUserModules(), autoengine::GetModulePath());
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) {
    AfxMessageBox(autoengine::xml::kNoXmlInstance, MB_OK);
    return 0;
  }
  autoshared::XmlReadError readError = autoshared::XmlReadError::kNone;
  if (!autoshared::CSecurityXML::ReadDecryptXML(document, m_strFilePath, &readError)) {
    CString text;
    text.Format("%s: %s", m_strFilePath.GetString(), autoshared::CSecurityXML::DescribeReadError(readError));
    Refuse(kCannotOpen, text);
    return 0;
  }
  try {
    IXMLDOMElementPtr strategy = document->selectSingleNode("Strategy");
    if (strategy == nullptr) return 0;  // not a strategy file
    autoengine::xml::Text(strategy, "Engine");  // any engine name is run
    if (!LoadScript(strategy)) {
      Refuse(kCannotOpen, m_strFilePath + ": no Script element");
      return 0;
    }
    m_strScriptSource = GetScriptCode();
    IXMLDOMElementPtr useData = strategy->selectSingleNode("UseData");
    if (useData == nullptr) return 0;
    m_nUseOption = autoengine::xml::Int(useData, "Option", 0);
    m_nUseReference = autoengine::xml::Int(useData, "Reference", 0);

    m_pIsolate = rt->isolate();
    v8::HandleScope scope(m_pIsolate);
    if (!BuildContext(strategy)) {
      FreeAll();
      return 0;
    }
    v8::Context::Scope enter(GetContext());
    IXMLDOMElementPtr objects = strategy->selectSingleNode("Objects");
    if (objects == nullptr || !CreateObjects(objects)) {
      FreeAll();
      return 0;
    }
    LoadUserModule(strategy);
    m_orderResponse.Initialize(this);
    m_notifyFill.Initialize(this);
  } catch (const LoadFailure& failure) {
    // A damaged object: everything built is freed, as the destructor does.
    FreeAll();
    Refuse(nullptr, failure.strText);
    return 0;
  } catch (const _com_error& e) {
    FreeAll();
    Refuse(nullptr, m_strFilePath + ": " + ComText(e));
    return 0;
  } catch (CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    FreeAll();
    Refuse(nullptr, m_strFilePath + ": " + text);
    return 0;
  }
  return 1;
}

int CSpotCoreManager::BuildContext(IXMLDOMElementPtr) {
  Runtime* rt = Runtime::Instance();
  v8::Isolate* isolate = m_pIsolate;
  v8::Local<v8::ObjectTemplate> globalTemplate = v8::ObjectTemplate::New(isolate);
  globalTemplate->SetInternalFieldCount(1);
  v8::Local<v8::Context> context = rt->NewContext(this, globalTemplate);
  if (context.IsEmpty()) return 0;
  m_context.Reset(isolate, context);
  v8::Context::Scope enter(context);
  v8::Local<v8::Object> global = context->Global();
  autoengine::InstallGlobals(isolate, context);
  if (!m_main.Initialize(this)) return 0;
  if (global->Set(context, autoengine::ToScript(isolate, m_main.GetName()), m_main.GetInstance(isolate)).IsNothing())
    return 0;
  if (m_nUseOption) {
    CScriptObject* option = CScriptObject::CreateScriptObject(this, autoshared::SPOT_OBJECT_OPTION - 1);
    if (option == nullptr || !option->HasInstance()) {
      delete option;
      return 0;
    }
    m_arObjects.Add(option);
    (void)global->Set(context, autoengine::ToScript(isolate, option->GetName()), option->GetInstance(isolate));
  }
  if (m_nUseReference) {
    if (!m_reference.Initialize(this)) return 0;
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
  autoengine::InstallInputVar(m_pIsolate, GetContext(), item->Name);
}

int CSpotCoreManager::CreateObjects(IXMLDOMElementPtr pObjects) {
  v8::Isolate* isolate = m_pIsolate;
  v8::Local<v8::Context> context = GetContext();
  for (IXMLDOMNodePtr child = pObjects->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    IXMLDOMElementPtr element = child;
    const int nType = autoengine::xml::Int(element, "Type", 0);
    if (nType == autoshared::SPOT_OBJECT_INPUTVAR) {
      AddInputVar(element);
      continue;
    }
    // Excel sets deferred delivery only before major version 6, which this system is past;
    // the DDE client comes with the DDE object's own code.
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
      LoadFailure failure;
      failure.strText.Format("%s: object \"%s\" (Type %d): a required attribute is missing or not a number (%s)",
                             m_strFilePath.GetString(), autoengine::xml::Text(element, "Name").GetString(), nType,
                             ComText(e).GetString());
      object->Dispose();
      delete object;
      throw failure;
    }
    m_arObjects.Add(object);
    if (!object->HasInstance()) continue;
    (void)context->Global()->Set(context, autoengine::ToScript(isolate, object->GetName()), object->GetInstance(isolate));
    object->AddPendingData(&m_arPending);
    if (object->GetKind() == autoshared::SPOT_OBJECT_ACCOUNT) {
      autoshared::CBaseAccount* account = static_cast<CScriptAccount*>(object)->GetAccount();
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

void CSpotCoreManager::SetUsingUserModule(autoshared::_USER_MODULE* pModule) {
  if (pModule == nullptr) return;
  auto* code = new SPOT_MODULE_CODE;
  code->strName = pModule->strName;
  code->strCode = pModule->strBody;
  m_arModuleCode.Add(code);
}

SPOT_INPUTVAR_ITEM* CSpotCoreManager::FindInputVar(LPCSTR lpszName) const {
  for (INT_PTR i = 0; i < m_arInputVars.GetSize(); ++i) {
    auto* item = static_cast<SPOT_INPUTVAR_ITEM*>(m_arInputVars.GetAt(i));
    if (item->Name == lpszName) return item;
  }
  return nullptr;
}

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
  if (!ok && entry.tryCatch().HasCaught() && !entry.tryCatch().HasTerminated())
    strResult = autoengine::DBCSValue(isolate, entry.tryCatch().Exception());
  else if (ok)
    strResult = autoengine::DBCSValue(isolate, value);
  platform::ScriptError error;
  ok = entry.Finish(ok, &error);
  if (!ok && error.kind == platform::ScriptError::kStopped) strResult = "stopped";
  if (!ok) return 0;
  m_main.RefreshEventHandlers();
  for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) static_cast<CScriptObject*>(m_arObjects.GetAt(i))->CheckEventHandlers();
  return 1;
}

void CSpotCoreManager::End() {
  // A live run's Main_OnClose, directly and also while paused.
  if (HasContext() && m_nRunMode == 0) m_main.Fire(MAIN_ON_CLOSE);
  if (m_bWindow && ::IsWindow(m_hWnd)) DestroyWindow();
  m_bWindow = FALSE;
  FreeAll();
  CUserValue& values = autoengine::GetUserValues();
  if (values.bModified) {
    values.Save();
    values.bModified = 0;
  }
}

void CSpotCoreManager::FreeAll() {
  for (CPtrArray* list : {&m_arObjects, &m_arSpareObjects}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* object = static_cast<CScriptObject*>(list->GetAt(i));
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
