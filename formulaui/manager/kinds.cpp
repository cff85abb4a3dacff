// Formula kinds with their extensions, folders and names; the program folder; the parts of
// a descriptor's kind block and freeing a block.
#include <cstring>

#include "formulaui/manager.h"
#include "platform/winfile.h"

IMPLEMENT_DYNCREATE(CFormulaManager, CObject)

namespace {

struct KindRow {
  const char* extension;
  const char* folder;
  const char* listFile;
  const char* exportExtension;
  int displayId;
  int resourceId;
  int treeNodeKind;
};

// Kinds 1 to 13; the other dialect shares the folders of its twins.
const KindRow kKinds[13] = {
    {".qin", "TivLang\\Indicators\\", "Indicators.qfg", ".qein", 20002, 20002, 1},
    {".qfu", "TivLang\\Functions\\", "Functions.qfg", "", 20003, 20003, 7},
    {".qsg", "TivLang\\Signals\\", "Signals.qfg", ".qesg", 20004, 20004, 5},
    {".qsr", "TivLang\\Searchs\\", "Searchs.qfg", "", 20005, 20005, 4},
    {".qst", "TivLang\\Strategys\\", "", "", 20006, 20001, -1},
    {".qsm", "TivLang\\ShowMe\\", "ShowMes.qfg", ".qesm", 20134, 20134, 2},
    {".qpb", "TivLang\\PaintBar\\", "PaintBars.qfg", ".qepb", 20135, 20135, 3},
    {".tin", "TivLang\\Indicators\\", "", "", 20002, 20002, -1},
    {".tfu", "TivLang\\Functions\\", "", "", 20003, 20003, -1},
    {".tsg", "TivLang\\Signals\\", "", "", 20004, 20004, -1},
    {".tsr", "TivLang\\Searchs\\", "", "", 20005, 20005, -1},
    {".tsm", "TivLang\\ShowMe\\", "", "", 20134, 20134, -1},
    {".tpb", "TivLang\\PaintBar\\", "", "", 20135, 20135, -1},
};

const KindRow* Row(int nKind) { return nKind >= 1 && nKind <= 13 ? &kKinds[nKind - 1] : nullptr; }

char g_szExecuteDirectory[MAX_PATH] = {};

template <class T>
void FreeList(CPtrArray*& list) {
  if (list == nullptr) return;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) delete static_cast<T*>(list->GetAt(i));
  delete list;
  list = nullptr;
}

void FreeBody(FormulaBody& body) {
  delete[] body.code;
  body.code = nullptr;
  body.codeLength = 0;
}

}  // namespace

CFormulaManager::CFormulaManager() : m_list(10) {}

CFormulaManager::~CFormulaManager() = default;

CString CFormulaManager::GetFormulaDotExtension(int nKind) {
  const KindRow* row = Row(nKind);
  return row ? CString(row->extension) : CString();
}

int CFormulaManager::GetKindIndexByExtension(LPCSTR lpszDotExtension) {
  if (lpszDotExtension == nullptr) return KIND_NONE;
  for (int kind = 1; kind <= 13; ++kind)
    if (CString(kKinds[kind - 1].extension).CompareNoCase(lpszDotExtension) == 0) return kind;
  return KIND_NONE;
}

CString CFormulaManager::GetFormulaDotExportExtension(int nKind) {
  const KindRow* row = Row(nKind);
  return row ? CString(row->exportExtension) : CString();
}

CString CFormulaManager::GetFormulaPath(int nKind) {
  const KindRow* row = Row(nKind);
  return row ? CString("\\") + row->folder : CString();
}

CString CFormulaManager::GetFormulaKindString(int nKind) {
  if (nKind < 0 || nKind > 13) return CString();
  const int id = nKind == 0 ? 20001 : kKinds[nKind - 1].displayId;
  CResrcSwitcher switcher;
  return switcher.LoadString(static_cast<UINT>(id));
}

int CFormulaManager::GetFormulaResourceID(int nKind) {
  const KindRow* row = Row(nKind);
  return row ? row->resourceId : 20001;
}

int CFormulaManager::GetFormulaKindToTreeNodeKind(int nKind) {
  const KindRow* row = Row(nKind);
  return row ? row->treeNodeKind : -1;
}

CString CFormulaManager::GetFormulaListFileName(int nKind) {
  const KindRow* row = Row(nKind);
  return row ? CString(row->listFile) : CString();
}

LPCSTR CFormulaManager::GetExcuteDirectory() { return g_szExecuteDirectory; }

void CFormulaManager::SetExecuteDirectory(LPCSTR lpszFolder) {
  std::memset(g_szExecuteDirectory, 0, sizeof(g_szExecuteDirectory));
  if (lpszFolder != nullptr) std::strncpy(g_szExecuteDirectory, lpszFolder, sizeof(g_szExecuteDirectory) - 1);
}

namespace {
long g_lServerCurrentDate = 0;  // touched on the GUI thread only
}  // namespace

void CFormulaManager::SetServerCurrentDate(long lDate) { g_lServerCurrentDate = lDate; }

long CFormulaManager::GetServerCurrentDate() { return g_lServerCurrentDate; }

void CFormulaManager::SetInitCurrentDirectory() {
  char folder[MAX_PATH] = {};
  const DWORD n = ::GetCurrentDirectory(sizeof(folder), folder);
  SetExecuteDirectory(n > 0 && n < sizeof(folder) ? folder : "");
}

// ---- Parts of a block --------------------------------------------------------------------------

namespace {

bool HasBlock(const _FORMULA_BASICINFO* pInfo) {
  return pInfo != nullptr && pInfo->data != nullptr && pInfo->kind >= 1 && pInfo->kind <= 7;
}

template <class Part>
Part* PartOf(const _FORMULA_BASICINFO* pInfo, Part INDICATOR::*indicator, Part FUNCTION::*function,
             Part SIGNAL::*signal, Part SEARCH::*search, Part STRATEGY::*strategy, Part SHOWME::*showme) {
  if (!HasBlock(pInfo)) return nullptr;
  void* d = pInfo->data;
  switch (pInfo->kind) {
    case KIND_INDICATOR: return &(static_cast<INDICATOR*>(d)->*indicator);
    case KIND_FUNCTION: return &(static_cast<FUNCTION*>(d)->*function);
    case KIND_SIGNAL: return &(static_cast<SIGNAL*>(d)->*signal);
    case KIND_SEARCH: return &(static_cast<SEARCH*>(d)->*search);
    case KIND_STRATEGY: return &(static_cast<STRATEGY*>(d)->*strategy);
    default: return &(static_cast<SHOWME*>(d)->*showme);
  }
}

}  // namespace

FormulaHeader* CFormulaManager::GetFormulaHeader(const _FORMULA_BASICINFO* pInfo) {
  return PartOf(pInfo, &INDICATOR::header, &FUNCTION::header, &SIGNAL::header, &SEARCH::header,
                &STRATEGY::header, &SHOWME::header);
}

FormulaSecurity* CFormulaManager::GetFormulaSecurity(const _FORMULA_BASICINFO* pInfo) {
  return PartOf(pInfo, &INDICATOR::security, &FUNCTION::security, &SIGNAL::security,
                &SEARCH::security, &STRATEGY::security, &SHOWME::security);
}

FormulaBody* CFormulaManager::GetFormulaBody(const _FORMULA_BASICINFO* pInfo) {
  return PartOf(pInfo, &INDICATOR::body, &FUNCTION::body, &SIGNAL::body, &SEARCH::body,
                &STRATEGY::body, &SHOWME::body);
}

int CFormulaManager::IsExistFomulaBody(const _FORMULA_BASICINFO* pInfo) {
  const FormulaBody* body = GetFormulaBody(pInfo);
  if (body == nullptr) return 0;
  if (pInfo->securityFlags & FORMULA_SECURITY_CODE) return body->code != nullptr ? 1 : 0;
  return body->text.IsEmpty() ? 0 : 1;
}

namespace {

SIGNAL* SignalOf(const _FORMULA_BASICINFO* pInfo) {
  return HasBlock(pInfo) && pInfo->kind == KIND_SIGNAL ? static_cast<SIGNAL*>(pInfo->data) : nullptr;
}

STRATEGY* StrategyOf(const _FORMULA_BASICINFO* pInfo) {
  return HasBlock(pInfo) && pInfo->kind == KIND_STRATEGY ? static_cast<STRATEGY*>(pInfo->data) : nullptr;
}

}  // namespace

CPtrArray* CFormulaManager::GetFormulaInputs(const _FORMULA_BASICINFO* pInfo) {
  if (SIGNAL* s = SignalOf(pInfo)) return s->inputs;
  if (STRATEGY* s = StrategyOf(pInfo)) return s->inputs;
  return nullptr;
}

CPtrArray* CFormulaManager::GetOptimizeInputs(const _FORMULA_BASICINFO* pInfo) {
  if (SIGNAL* s = SignalOf(pInfo)) return s->optimizeInputs;
  if (STRATEGY* s = StrategyOf(pInfo)) return s->optimizeInputs;
  return nullptr;
}

OptimizeKind* CFormulaManager::GetOptimizeKind(const _FORMULA_BASICINFO* pInfo) {
  if (SIGNAL* s = SignalOf(pInfo)) return &s->optimizeKind;
  if (STRATEGY* s = StrategyOf(pInfo)) return &s->optimizeKind;
  return nullptr;
}

FormulaSignalPyramiding* CFormulaManager::GetSignalPyramiding(const _FORMULA_BASICINFO* pInfo) {
  if (SIGNAL* s = SignalOf(pInfo)) return &s->pyramiding;
  if (STRATEGY* s = StrategyOf(pInfo)) return &s->pyramiding;
  return nullptr;
}

FormulaSignalShow* CFormulaManager::GetSignalShow(const _FORMULA_BASICINFO* pInfo) {
  if (SIGNAL* s = SignalOf(pInfo)) return &s->show;
  if (STRATEGY* s = StrategyOf(pInfo)) return &s->show;
  return nullptr;
}

FormulaSignalProperty* CFormulaManager::GetSignalProperty(const _FORMULA_BASICINFO* pInfo, int nIndex) {
  if (nIndex < 0 || nIndex > 3) return nullptr;
  if (SIGNAL* s = SignalOf(pInfo)) return &s->properties[nIndex];
  if (STRATEGY* s = StrategyOf(pInfo)) return &s->properties[nIndex];
  return nullptr;
}

int CFormulaManager::GetFormulaReadOnly(const _FORMULA_BASICINFO* pInfo) {
  if (!HasBlock(pInfo)) return 0;
  switch (pInfo->kind) {
    case KIND_INDICATOR:
    case KIND_SIGNAL:
    case KIND_SEARCH:
    case KIND_STRATEGY: return GetFormulaHeader(pInfo)->readOnly;
    default: return 0;
  }
}

// ---- Freeing -----------------------------------------------------------------------------------

void CFormulaManager::DeleteFormulaPointer(_FORMULA_BASICINFO* pInfo, BOOL bFreeRecord) {
  if (pInfo == nullptr) return;
  void* d = pInfo->data;
  pInfo->data = nullptr;
  if (d != nullptr) {
    switch (pInfo->kind) {
      case KIND_INDICATOR: {
        auto* b = static_cast<INDICATOR*>(d);
        FreeList<FormulaPlotProperty>(b->plots);
        FreeList<FormulaFillStyle>(b->fillStyles);
        FreeList<FormulaInput>(b->inputs);
        FreeBody(b->body);
        delete b;
        break;
      }
      case KIND_FUNCTION: {
        auto* b = static_cast<FUNCTION*>(d);
        FreeBody(b->body);
        delete b;
        break;
      }
      case KIND_SIGNAL: {
        auto* b = static_cast<SIGNAL*>(d);
        FreeList<FormulaInput>(b->inputs);
        FreeList<OptimizeInput>(b->optimizeInputs);
        FreeBody(b->body);
        delete b;
        break;
      }
      case KIND_SEARCH: {
        auto* b = static_cast<SEARCH*>(d);
        FreeList<FormulaInput>(b->inputs);
        FreeBody(b->body);
        delete b;
        break;
      }
      case KIND_STRATEGY: {
        auto* b = static_cast<STRATEGY*>(d);
        FreeList<FormulaInput>(b->inputs);
        FreeList<SignalNameInStrategy>(b->signals);
        FreeList<OptimizeInput>(b->optimizeInputs);
        FreeList<InternalInput>(b->internalInputs);
        FreeBody(b->body);
        delete b;
        break;
      }
      case KIND_SHOWME:
      case KIND_PAINTBAR: {
        auto* b = static_cast<SHOWME*>(d);
        FreeList<FormulaPlotProperty>(b->plots);
        FreeList<FormulaInput>(b->inputs);
        FreeBody(b->body);
        delete b;
        break;
      }
      default: break;  // not a block of this library: only the pointer is cleared
    }
  }
  if (bFreeRecord) {
    WipeText(pInfo->password);
    delete pInfo;
  }
}

void CFormulaManager::WipeText(CString& text) {
  const int n = text.GetLength();
  if (n > 0) {
    volatile char* p = text.GetBuffer();
    for (int i = 0; i < n; ++i) p[i] = 0;
    text.ReleaseBuffer(0);
  }
  text.Empty();
}
