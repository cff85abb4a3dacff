// The formula executor over one engine.
#include <cstdlib>

#include "formulacore/backtest.h"
#include "formulacore/syslang.h"
#include "formulaui/execution.h"
#include "platform/afxfile.h"

namespace {

// The input list a kind hands to the engine; bInternal for a strategy's internal inputs.
CPtrArray* InputsOfKind(const _FORMULA_BASICINFO* pInfo, bool& bInternal) {
  bInternal = false;
  switch (pInfo->data ? pInfo->kind : KIND_NONE) {
    case KIND_INDICATOR: return static_cast<INDICATOR*>(pInfo->data)->inputs;
    case KIND_SIGNAL: return static_cast<SIGNAL*>(pInfo->data)->inputs;
    case KIND_SEARCH: return static_cast<SEARCH*>(pInfo->data)->inputs;
    case KIND_STRATEGY:
      bInternal = true;
      return static_cast<STRATEGY*>(pInfo->data)->internalInputs;
    case KIND_SHOWME:
    case KIND_PAINTBAR: return static_cast<SHOWME*>(pInfo->data)->inputs;
    default: return nullptr;
  }
}

// Engine kinds of kinds 1 to 7.
const int kEngineKinds[8] = {0, 1, 4, 2, 3, 2, 1, 6};

}  // namespace

CExecuteLang::CExecuteLang() {
  CSysLang::AddUserfunctionFolder(CString(CFormulaManager::GetExcuteDirectory()) +
                                  CFormulaManager::GetFormulaPath(KIND_FUNCTION));
  m_pEngine = new CSysLang;
}

CExecuteLang::~CExecuteLang() { delete m_pEngine; }

int CExecuteLang::ParseExecute(_FORMULA_BASICINFO* pInfo, int nMode, HWND hWnd) {
  return Execute(pInfo, nullptr, 0, nMode, hWnd);
}

int CExecuteLang::LoadExecute(_FORMULA_BASICINFO* pInfo, const CompiledFormula& compiled, int nMode, HWND hWnd) {
  if (compiled.code.empty()) return 0;
  m_bLoaded = true;
  m_loadedFunctions = compiled.functions;
  return Execute(pInfo, compiled.code.data(), static_cast<int>(compiled.code.size()), nMode, hWnd);
}

bool CompiledFormula::Compile(_FORMULA_BASICINFO* pInfo) {
  code.clear();
  functions.clear();
  CExecuteLang engine;
  if (!engine.ParseExecute(pInfo, 0, nullptr)) return false;
  int length = 0;
  const char* bytes = engine.GetBinCode(length);
  if (bytes == nullptr || length <= 0) return false;
  code.assign(bytes, bytes + length);
  CStringList* names = engine.GetUserFuncNameList();
  for (POSITION at = names->GetHeadPosition(); at != nullptr;) functions.push_back(names->GetNext(at));
  return true;
}

int CExecuteLang::Execute(_FORMULA_BASICINFO* pInfo, const char* pCode, int nCodeLength, int nMode, HWND hWnd) {
  if (pInfo == nullptr) return 0;
  const CString name = pInfo->name;
  const int kind = pInfo->kind;
  if (kind < KIND_INDICATOR || kind > KIND_PAINTBAR) return 0;
  FormulaBody* body = CFormulaManager::GetFormulaBody(pInfo);
  FormulaHeader* header = CFormulaManager::GetFormulaHeader(pInfo);
  FormulaSecurity* security = CFormulaManager::GetFormulaSecurity(pInfo);
  if (body == nullptr || header == nullptr) return 0;
  const int engineKind = kEngineKinds[kind];
  bool internal = false;
  CPtrArray* inputs = InputsOfKind(pInfo, internal);
  if (kind == KIND_FUNCTION) header->typeCode = 4;
  const bool asCode = pCode != nullptr || (kind != KIND_FUNCTION && kind != KIND_SEARCH && security &&
                                            (security->flags & FORMULA_SECURITY_CODE) != 0);
  if (pCode != nullptr) {
    Init(name, engineKind, pCode, nCodeLength);
  } else if (kind == KIND_FUNCTION || kind == KIND_SEARCH) {
    Init(name, engineKind, body->text);
  } else if (asCode) {
    Init(name, engineKind, reinterpret_cast<const char*>(body->code), body->codeLength);
  } else {
    // The block holds the text scrambled: a plain copy lives only for the compile.
    CString text = body->text;
    CFormulaManager::SecurityTempSet(text, 0);
    Init(name, engineKind, text);
    CFormulaManager::WipeText(text);
  }
  SysLangOutDevice device;
  device.window = nullptr;
  device.findWindow = &CFormulaManager::FindFormulaEditor;
  device.value = static_cast<int32_t>(reinterpret_cast<intptr_t>(hWnd));
  device.enabled = 1;
  device.prefix = name;
  m_pEngine->SetOutDevice(device);
  m_nKind = engineKind;
  const int returnType = header->returnType ? header->returnType : 'V';
  const int dialect = header->dialect == 0 || header->dialect == 'Q' ? 1 : 2;
  int result = asCode ? m_pEngine->Load(returnType, dialect) : m_pEngine->Parse(returnType, dialect);
  if (result == 1 && nMode == 1 && kind != KIND_FUNCTION) {
    if (inputs != nullptr) SetInputs(inputs, internal);
    result = m_pEngine->ParseInput();
  }
  return result;
}

void CExecuteLang::Init(const CString& name, int nKind, const CString& text) {
  m_nKind = nKind;
  m_pResult = nullptr;
  m_pEngine->Init(name, nKind, text);
}

void CExecuteLang::Init(const CString& name, int nKind, const char* code, int codeLength) {
  m_nKind = nKind;
  m_pResult = nullptr;
  m_pEngine->Init(name, nKind, code, codeLength);
}

int CExecuteLang::Parse(int nReturnType, int nDialect) { return m_pEngine->Parse(nReturnType, nDialect); }

// ---- Inputs ----------------------------------------------------------------------------------

int CExecuteLang::GetParameter(CPtrArray* pInputs) {
  CPtrArray* parameters = m_pEngine->GetParameter();
  if (parameters == nullptr) return 0;
  if (pInputs == nullptr) return 1;
  for (INT_PTR i = 0; i < pInputs->GetSize(); ++i) delete static_cast<FormulaInput*>(pInputs->GetAt(i));
  pInputs->RemoveAll();
  for (INT_PTR i = 0; i < parameters->GetSize(); ++i) {
    const auto* p = static_cast<const _I_PARAMETER*>(parameters->GetAt(i));
    auto* input = new FormulaInput;
    if (p) input->name = p->name, input->value = p->value;
    pInputs->Add(input);
  }
  return 1;
}

int CExecuteLang::SetInputs(CPtrArray* pInputs, bool bInternal) {
  CPtrArray parameters;
  for (INT_PTR i = 0; i < pInputs->GetSize(); ++i) {
    auto* p = new _I_PARAMETER{};
    if (bInternal) {
      if (const auto* in = static_cast<const InternalInput*>(pInputs->GetAt(i))) p->name = in->name, p->value = in->value;
    } else if (const auto* in = static_cast<const FormulaInput*>(pInputs->GetAt(i))) {
      p->name = in->name, p->value = in->value;
    }
    parameters.Add(p);
  }
  const int result = m_pEngine->SetParameter(&parameters);
  for (INT_PTR i = 0; i < parameters.GetSize(); ++i) delete static_cast<_I_PARAMETER*>(parameters[i]);
  return result;
}

int CExecuteLang::SetParameter(CPtrArray* pInputs) { return pInputs ? SetInputs(pInputs, false) : 0; }

int CExecuteLang::SetParameter(_I_PARAMETER* pParameters, int nCount) {
  return pParameters && nCount > 0 ? m_pEngine->SetParameter(pParameters, nCount) : 0;
}

int CExecuteLang::GetUserParameter(USERFUNCTION* pFunction) {
  CPtrArray* parameters = m_pEngine->GetParameter();
  if (parameters == nullptr) return 0;
  if (pFunction == nullptr) return 1;
  for (int i = 0; i < 5; ++i) {
    const auto* p = i < parameters->GetSize() ? static_cast<const _I_PARAMETER*>(parameters->GetAt(i)) : nullptr;
    pFunction->parameterTypes[i] = p ? p->type : 0;
  }
  return 1;
}

int CExecuteLang::CopySimulationParameter(CPtrArray* pOptimize, CPtrArray* pInputs) {
  if (pOptimize) {
    for (INT_PTR i = 0; i < pOptimize->GetSize(); ++i) delete static_cast<OptimizeInput*>(pOptimize->GetAt(i));
    pOptimize->RemoveAll();
  }
  if (pInputs == nullptr || pOptimize == nullptr) return 1;
  for (INT_PTR i = 0; i < pInputs->GetSize(); ++i) {
    const auto* in = static_cast<const FormulaInput*>(pInputs->GetAt(i));
    auto* o = new OptimizeInput;
    if (in) {
      o->name = in->name;
      o->value = std::strtod(in->value, nullptr);
    }
    o->use = 0;
    o->start = 1.0;
    o->end = o->value;
    o->step = 1.0;
    pOptimize->Add(o);
  }
  return 1;
}

// ---- Runs and results ------------------------------------------------------------------------

void CExecuteLang::SetTradeInfo(TRADE_INFO info) { m_pEngine->SetTradeInfo(info); }
int CExecuteLang::SetData(SysLangResultInput* pInput) { return m_pEngine->SetData(pInput); }
CPtrArray* CExecuteLang::GetResult(SysLangResultInput* pInput) { return m_pResult = m_pEngine->GetResult(pInput); }
CPtrArray* CExecuteLang::GetResult() { return m_pResult = m_pEngine->GetResult(); }
CArrayEx<PLOT_INFO>* CExecuteLang::GetPlotInfo() { return m_pEngine->GetPlotInfo(); }
CPtrArray* CExecuteLang::GetSystemPositionInfo() { return m_pEngine->GetSystemPositionInfo(); }
STRATEGY_REPORT* CExecuteLang::GetStrategyReport() { return m_pEngine->GetStrategyReport(); }

CPtrArray* CExecuteLang::GetErrorInfo() {
  CPtrArray* errors = m_pEngine->GetErrorInfo();
  return errors && errors->GetSize() > 0 ? errors : nullptr;
}

LPCSTR CExecuteLang::GetRuntimeError() {
  const char* text = m_pEngine->GetRuntimeError();
  return text && text[0] ? text : nullptr;
}

SpecialFuncInfo* CExecuteLang::GetSpecialFuncInfo() { return m_pEngine->GetSpecialFuncInfo(); }

CStringList* CExecuteLang::GetUserFuncNameList() {
  m_functions.RemoveAll();
  if (m_bLoaded) {
    for (const CString& name : m_loadedFunctions) m_functions.AddTail(name);
    return &m_functions;
  }
  if (const CPtrArray* names = m_pEngine->GetUserFuncNameList())
    for (INT_PTR i = 0; i < names->GetSize(); ++i)
      if (const auto* name = static_cast<const CString*>(names->GetAt(i))) m_functions.AddTail(*name);
  return &m_functions;
}

int CExecuteLang::NeedDaliyData() { return m_pEngine->NeedDaliyData(); }
int64_t CExecuteLang::GetEstimatedStops() { return m_pEngine->GetEstimatedStops(); }
const char* CExecuteLang::GetBinCode(int& nLength) { return m_pEngine->GetBinCode(nLength); }
int CExecuteLang::GetBneedData2() { return m_pEngine->GetBneedCvt(); }

void CExecuteLang::GetApprasalProfit(APPRAISAL_PROFIT* pOut, int nSide, double dEntry, double dExit, TRADE_INFO info,
                                     int nContracts) {
  m_pEngine->GetApprasalProfit(pOut, nSide, dEntry, dExit, info, nContracts);
}

void CExecuteLang::SetPriority(int nPriority) { m_pEngine->SetPriority(nPriority); }
void CExecuteLang::SetExtDrawingObject(DrawingObject* pObjects) { m_pEngine->SetExtDrawingObject(pObjects); }
DrawingObject* CExecuteLang::GetIntDrawingObject() { return m_pEngine->GetIntDrawingObject(); }
void CExecuteLang::SetAccountInfo(AccountInfo* pInfo) { m_pEngine->SetAccountInfo(pInfo); }
AccountInfo* CExecuteLang::GetAccountInfo() { return m_pEngine->GetAccountInfo(); }

void CExecuteLang::SetLocalLanguage(int nLanguage) { CSysLang::SetLocalLanguage(nLanguage); }
void CExecuteLang::SetChartInfo(const ChartInfo* pInfo) { CSysLang::SetChartInfo(pInfo); }
int CExecuteLang::IsEqual(double a, double b) { return CSysLang::IsEqual(a, b); }
int CExecuteLang::IsGreatThan(double a, double b) { return CSysLang::IsGreatThan(a, b); }
int CExecuteLang::IsLessThan(double a, double b) { return CSysLang::IsLessThan(a, b); }
int CExecuteLang::IsReservedWord(const CString& word) { return CSysLang::IsReservedWord(word); }
int CExecuteLang::IsFunction(const CString& word) { return CSysLang::IsFunction(word); }
int CExecuteLang::AddUserfunctionFolder(const CString& folder) { return CSysLang::AddUserfunctionFolder(folder); }
void CExecuteLang::ResetUserFunctionFolder() { CSysLang::ResetUserFunctionFolder(); }
