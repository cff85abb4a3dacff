#include "requests.h"

#include <cstring>

namespace formulapad {

namespace {

bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

}  // namespace

int KindOfNewRequest(int nCode) {
  switch (nCode) {
    case kRequestNewIndicator: return KIND_INDICATOR;
    case kRequestNewShowMe: return KIND_SHOWME;
    case kRequestNewPaintBar: return KIND_PAINTBAR;
    case kRequestNewSignal: return KIND_SIGNAL;
    case kRequestNewFunction: return KIND_FUNCTION;
    default: return KIND_NONE;
  }
}

BOOL ParseEditorRequest(const COPYDATASTRUCT* pData, EditorRequest* pRequest) {
  if (pData == nullptr || pRequest == nullptr) return FALSE;
  const int code = static_cast<int>(pData->dwData);
  *pRequest = EditorRequest{};
  pRequest->code = code;
  if (KindOfNewRequest(code) != KIND_NONE) {
    pRequest->kind = KindOfNewRequest(code);
    return TRUE;  // these carry no record
  }
  if (code != kRequestOpenFile && code != kRequestUserId && code != kRequestFormulaInUse &&
      code != kRequestWizardFormula)
    return FALSE;
  if (pData->lpData == nullptr || pData->cbData < sizeof(_EDITOR_DATA)) return FALSE;
  _EDITOR_DATA record;
  std::memcpy(&record, pData->lpData, sizeof record);
  if (!Terminated(record.name, sizeof record.name) || !Terminated(record.path, sizeof record.path)) return FALSE;
  pRequest->kind = record.kind;
  pRequest->parameter = record.parameter;
  pRequest->name = record.name;
  pRequest->path = record.path;
  if (code == kRequestUserId && pRequest->path.GetLength() > 15) pRequest->path = pRequest->path.Left(15);
  return TRUE;
}

}  // namespace formulapad
