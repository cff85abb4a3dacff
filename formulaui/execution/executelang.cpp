// The executor's compile step over formulacore's compiler, and the signal check of the
// strategy merger.
#include <cerrno>
#include <cstdlib>

#include "formulacore/codeunit.h"
#include "formulacore/compiler.h"
#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "platform/afxfile.h"

namespace {

// The compile mode of a formula kind (either dialect).
uint8_t ModeOfKind(int kind) {
  switch (kind) {
    case KIND_FUNCTION:
    case KIND_OTHER_FUNCTION:
      return kModeFunction;
    case KIND_SEARCH:
    case KIND_OTHER_SEARCH:
      return kModeSearch;
    case KIND_SIGNAL:
    case KIND_OTHER_SIGNAL:
    case KIND_STRATEGY:
      return kModeSystem;
    case KIND_PAINTBAR:
    case KIND_OTHER_PAINTBAR:
      return kModePaintBar;
    default:
      return kModeIndicator;
  }
}

}  // namespace

CExecuteLang::CExecuteLang() = default;

CExecuteLang::~CExecuteLang() {
  ClearErrors();
  free(m_code);
}

void CExecuteLang::ClearErrors() {
  for (INT_PTR i = 0; i < m_errors.GetSize(); ++i) delete static_cast<ERROR_INFO*>(m_errors[i]);
  m_errors.RemoveAll();
}

int CExecuteLang::ParseExecute(_FORMULA_BASICINFO* pInfo, int, HWND) {
  ClearErrors();
  m_functions.RemoveAll();
  m_runtimeError.Empty();
  free(m_code);
  m_code = nullptr;
  m_codeLength = 0;
  const FormulaBody* body = pInfo ? CFormulaManager::GetFormulaBody(pInfo) : nullptr;
  const FormulaHeader* header = pInfo ? CFormulaManager::GetFormulaHeader(pInfo) : nullptr;
  if (body == nullptr || body->text.IsEmpty()) {
    auto* error = new ERROR_INFO{pInfo ? pInfo->name : CString(), 0, 0, 0, CString("no formula text")};
    m_errors.Add(error);
    return 0;
  }
  const char selector = pInfo->kind >= KIND_OTHER_INDICATOR ? 'O' : (header && header->dialect ? header->dialect : 'Q');

  PtrList references = {}, units = {}, stack = {};
  ErrorInfoList messages = {};
  ByteBuffer output = {};
  CompileContext context;
  InitCompileContext(&context);
  context.references = &references;
  context.units = &units;
  context.functionStack = &stack;
  context.messages = &messages;
  context.output = &output;
  int rc = CompileFormulaText(pInfo->name, selector, body->text, &context, ModeOfKind(pInfo->kind), 'N');
  if (rc == 0 && !BuildCodeUnit(&context)) rc = errno ? errno : ENOMEM;
  for (int32_t i = 0; i < messages.count; ++i) {
    const ErrorInfo& m = messages.records[i];
    if (m.kind != 0) continue;
    m_errors.Add(new ERROR_INFO{pInfo->name, 0, m.line, m.column, CString(m.text ? m.text : "")});
  }
  if (rc != 0 && m_errors.GetSize() == 0)
    m_errors.Add(new ERROR_INFO{pInfo->name, 0, 0, 0, CString("the formula could not be compiled")});
  for (int32_t i = 0; i < references.count; ++i) {
    const auto* ref = static_cast<const UserFunctionRef*>(references.items[i]);
    if (ref && ref->name) m_functions.AddTail(ref->name);
  }
  if (rc == 0 && output.length > 0) {
    m_code = static_cast<BYTE*>(malloc(size_t(output.length)));
    if (m_code) {
      memcpy(m_code, output.data, size_t(output.length));
      m_codeLength = output.length;
    }
  }
  FreeCompileBuffers(&context);
  for (int32_t i = 0; i < units.count; ++i) FreeCodeUnit(static_cast<CodeUnit*>(units.items[i]));
  FreePtrList(&units);
  FreePtrList(&references);
  FreePtrList(&stack);
  FreeErrorInfoList(&messages);
  FreeByteBuffer(&output);
  return rc == 0 && m_errors.GetSize() == 0 ? 1 : 0;
}

CPtrArray* CExecuteLang::GetErrorInfo() { return m_errors.GetSize() ? &m_errors : nullptr; }

LPCSTR CExecuteLang::GetRuntimeError() { return m_runtimeError.IsEmpty() ? nullptr : m_runtimeError.GetString(); }

CStringList* CExecuteLang::GetUserFuncNameList() { return &m_functions; }

// ---- The signal merger ----------------------------------------------------------------------

CSignalMerge::CSignalMerge() = default;
CSignalMerge::~CSignalMerge() = default;

int CSignalMerge::SignalMergeToStrategy(void* pStrategy, LPCSTR, void*) {
  m_errorFile.Empty();
  m_inputsChanged = 0;
  const auto* block = static_cast<const STRATEGY*>(pStrategy);
  if (block == nullptr) return -1;
  if (block->signals == nullptr) return 0;
  const CString folder = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_SIGNAL);
  const CString extension = CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL);
  for (INT_PTR i = 0; i < block->signals->GetSize(); ++i) {
    const auto* signal = static_cast<const SignalNameInStrategy*>(block->signals->GetAt(i));
    if (signal == nullptr) continue;
    CFileStatus status;
    if (signal->name.IsEmpty() || !CFile::GetStatus(folder + signal->name + extension, status)) {
      m_errorFile = signal ? signal->name : CString();
      return -1;
    }
  }
  return 0;
}

int CSignalMerge::WereInputVariablesChanged() { return m_inputsChanged; }

void CSignalMerge::ConvInputValueString() { m_inputsChanged = 0; }

CString CSignalMerge::GetErrorSinalFile() { return m_errorFile; }
