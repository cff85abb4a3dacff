#include "stratlab/objects/formularecord.h"

#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratlab/canvas/canvas.h"

namespace formularecord {

void CopyRecord(_FORMULA_BASICINFO& to, const _FORMULA_BASICINFO& from) {
  if (&to == &from) return;
  _FORMULA_BASICINFO copy;
  if (!CFormulaManager::CopyFormulaPointer(&copy, &from)) legacykit::AfxThrowMemoryTivException();
  CFormulaManager::DeleteFormulaPointer(&to, FALSE);
  MoveRecord(to, copy);
}

void MoveRecord(_FORMULA_BASICINFO& to, _FORMULA_BASICINFO& from) {
  to.name = from.name;
  to.kind = from.kind;
  to.path = from.path;
  to.securityFlags = from.securityFlags;
  to.data = from.data;
  from.data = nullptr;
}

CExecuteLang* Compile(_FORMULA_BASICINFO& record, CCanvas* pCanvas) {
  auto* engine = new CExecuteLang;
  if (engine->ParseExecute(&record, 1, pCanvas ? pCanvas->GetSafeHwnd() : nullptr)) return engine;
  try {
    CFormulaBase::ThrowParseExecuteLangErrorMsg(engine);
  } catch (...) {
    delete engine;
    throw;
  }
  delete engine;
  AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, record.name);
  return nullptr;
}

CanvasWaitCursor::CanvasWaitCursor(CCanvas* pCanvas) : m_pCanvas(pCanvas) {
  if (m_pCanvas && m_pCanvas->GetSafeHwnd()) m_pCanvas->BeginWaitCursor();
}

CanvasWaitCursor::~CanvasWaitCursor() {
  if (m_pCanvas && m_pCanvas->GetSafeHwnd()) m_pCanvas->EndWaitCursor();
}

}  // namespace formularecord
