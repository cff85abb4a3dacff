// The Library object: loading a user library safely, Execute, and its events.
#include "objects/scriptlibrary.h"

#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "basekit/window_messages.h"
#include "engine/core/spotcore.h"
#include "platform/ownerfiles.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"

namespace {

void Execute(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::HandleScope scope(isolate);
  if (info.Length() < 1) {
    CString text;
    text.Format(autoshared::GetSpotMsg(24), "Execute", 1);
    autoengine::ThrowScriptError(isolate, autoengine::ScriptErrorKind::kTypeError, text);
    return;
  }
  CScriptObject* holder = CScriptObject::FromInstance(info.Holder());
  if (holder == nullptr || holder->GetKind() != autoshared::SPOT_OBJECT_LIBRARY) return;
  auto* object = static_cast<CScriptLibrary*>(holder);
  if (object->GetLibrary() == nullptr) {
    info.GetReturnValue().Set(autoengine::ToScript(isolate, ""));  // a verification has no library
    return;
  }
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  CStringArray texts;
  bool many = info.Length() > 1;
  if (info.Length() == 1 && info[0]->IsArray()) {
    v8::Local<v8::Array> array = info[0].As<v8::Array>();
    for (uint32_t i = 0; i < array->Length(); ++i) {
      v8::Local<v8::Value> element;
      if (!array->Get(context, i).ToLocal(&element)) return;
      texts.Add(autoengine::DBCSValue(isolate, element));
    }
    many = true;
  } else {
    for (int i = 0; i < info.Length(); ++i) texts.Add(autoengine::DBCSValue(isolate, info[i]));
  }
  platform::script::Runtime::Instance()->Guard([&] {
    const CString answer = many ? object->GetLibrary()->ExecuteArray(texts.GetData(), static_cast<int>(texts.GetSize()))
                                : object->GetLibrary()->Execute(texts[0]);
    info.GetReturnValue().Set(autoengine::ToScript(isolate, answer));
  });
}

}  // namespace

CScriptLibrary::~CScriptLibrary() {
  m_pLibrary = nullptr;
  if (m_hModule != nullptr) ::FreeLibrary(m_hModule);
}

int CScriptLibrary::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  m_nThread = ::GetCurrentThreadId();
  v8::Isolate* isolate = pCore->GetIsolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::ObjectTemplate> templ = v8::ObjectTemplate::New(isolate);
  templ->Set(autoengine::ToScript(isolate, "Execute"), v8::FunctionTemplate::New(isolate, ::Execute));
  return BindInstance(templ);
}

int CScriptLibrary::Prepare() {
  if (m_pCore == nullptr) return 0;
  if (m_pCore->GetRunMode() == 1) return 1;
  CString path = static_cast<autoshared::CBaseLibrary*>(m_pData)->GetFilePath();
  if (path.FindOneOf("\\/") < 0) path = autoengine::GetModulePath() + "Spot\\Import\\" + path;
  return Bind(path);
}

int CScriptLibrary::Bind(const CString& strPath) {
  if (m_pLibrary != nullptr) return 1;
  // Code runs only from a file and folder of the user's own that nobody else may write.
  if (!::IsFileOwnedByUser(strPath)) return 0;
  if (m_hModule == nullptr) m_hModule = ::LoadLibrary(strPath);
  if (m_hModule == nullptr) return 0;
  auto entry = reinterpret_cast<CreateQVLibraryProc>(::GetProcAddress(m_hModule, "CreateQVLibrary"));
  if (entry == nullptr) return 0;
  m_pLibrary = entry(this);
  return m_pLibrary != nullptr ? 1 : 0;
}

void CScriptLibrary::RaiseEvent(CString strText) { RaiseEventArray(&strText, 1); }

void CScriptLibrary::RaiseEventArray(CString* pTexts, int nCount) {
  if (m_pCore == nullptr || pTexts == nullptr || nCount <= 0) return;
  SPOT_EVENT_ITEM* item = m_pCore->NewEvent(SPOT_EVENT_LIBRARY, true);
  item->payload->pObject = this;
  for (int i = 0; i < nCount; ++i) item->payload->arTexts.Add(pTexts[i]);
  if (::GetCurrentThreadId() == m_nThread) {
    autoengine::QueueScriptEvent(item);
    return;
  }
  // From another thread of the library: the core's window queues it on the strategy's thread.
  m_pCore->PostFromThread(item);
}
