// The formula objects' base: its formula and executor, shared by copies; loading, compile
// and run errors as exceptions; reloading and renaming; settings carried over to a reload.
#include <cstring>
#include <new>

#include "formulaui/execution.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/series.h"

namespace {

// The user's value of an input of the same name (letter case ignored, names not empty).
void TakeInputValues(CPtrArray* fresh, const CPtrArray* current) {
  // A formula without inputs may have no list at all; the fresh values then stay as read from the
  // file.
  if (fresh == nullptr || current == nullptr) return;
  for (INT_PTR i = 0; i < fresh->GetSize(); ++i) {
    auto* in = static_cast<FormulaInput*>(fresh->GetAt(i));
    if (in == nullptr || in->name.IsEmpty()) continue;
    // The match goes by name and not by position, so inputs may have moved in the file. With
    // "Length" = 20 in the file and "length" = 14 in the current formula, the fresh input keeps
    // its spelling and takes 14. The first match wins, and an input new in the file keeps the
    // file's value.
    for (INT_PTR j = 0; j < current->GetSize(); ++j) {
      const auto* was = static_cast<const FormulaInput*>(current->GetAt(j));
      if (was && !was->name.IsEmpty() && was->name.CompareNoCase(in->name) == 0) {
        in->value = was->value;
        break;
      }
    }
  }
}

// Per-plot properties index by index for the plots both lists have (names stay the file's).
void TakePlotProperties(CPtrArray* fresh, const CPtrArray* current) {
  if (fresh == nullptr || current == nullptr) return;
  // With three plots in the file and two in the current formula, the first two take the current
  // properties and the third keeps the file's.
  const INT_PTR n = fresh->GetSize() < current->GetSize() ? fresh->GetSize() : current->GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    auto* to = static_cast<FormulaPlotProperty*>(fresh->GetAt(i));
    const auto* from = static_cast<const FormulaPlotProperty*>(current->GetAt(i));
    if (to == nullptr || from == nullptr) continue;
    // The assignment below copies the whole property, the name included, so the file's name is set
    // aside and put back.
    const CString name = to->name;
    *to = *from;
    to->name = name;
  }
}

// The fresh list becomes a copy of the current reference lines.
void TakeFillStyles(INDICATOR& fresh, const INDICATOR& current) {
  // The array holds bare pointers: RemoveAll alone would drop the entries without freeing them.
  if (fresh.fillStyles) {
    for (INT_PTR i = 0; i < fresh.fillStyles->GetSize(); ++i) delete static_cast<FormulaFillStyle*>(fresh.fillStyles->GetAt(i));
    fresh.fillStyles->RemoveAll();
  }
  if (current.fillStyles == nullptr) return;
  if (fresh.fillStyles == nullptr) fresh.fillStyles = new CPtrArray;
  for (INT_PTR i = 0; i < current.fillStyles->GetSize(); ++i) {
    const auto* from = static_cast<const FormulaFillStyle*>(current.fillStyles->GetAt(i));
    // Each entry is copied, as both records free their own. A null entry becomes a default one, so
    // that the indexes of the two lists stay in step.
    fresh.fillStyles->Add(from ? new FormulaFillStyle(*from) : new FormulaFillStyle);
  }
}

// The file name of a path without its folder and extension.
CString FileTitle(const char* path) {
  CString name = legacykit::GetFileNameFromPath(path ? path : "");
  // Whichever separator comes last ends the folder, so mixed paths work too; ReverseFind answers
  // -1 for one that is absent.
  const int slash = name.ReverseFind('\\') > name.ReverseFind('/') ? name.ReverseFind('\\') : name.ReverseFind('/');
  if (slash >= 0) name = name.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  // Only the last extension goes: "ma.v2.txt" gives "ma.v2". A name whose only dot is its first
  // character, such as ".txt", stays whole.
  return dot > 0 ? name.Left(dot) : name;
}

// fresh read again from lpszPath under name, with current's kind and security, its settings
// taken from current; on failure fresh's block and current's (unless copies share it, then
// it stays theirs) are released and false returned.
bool ReloadRecord(_FORMULA_BASICINFO& fresh, _FORMULA_BASICINFO& current, const CString& name,
                  const char* lpszPath, bool shared) {
  // The identity is filled in before the load, which works from this record and names it in its
  // error messages.
  fresh.name = name;
  fresh.kind = current.kind;
  fresh.password = current.password;
  fresh.securityFlags = current.securityFlags;
  fresh.path = lpszPath ? lpszPath : "";
  // Success is 0 here. An exception from the load passes both releases below, so the callers free
  // fresh in their handlers, and current keeps its block in that case.
  if (CStructManager::ReLoadFormula(&fresh, &current, GetEngineUserIdentifier(), 1) == 0) return true;
  CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
  if (!shared) CFormulaManager::DeleteFormulaPointer(&current, FALSE);
  return false;
}

}  // namespace

// A null share count means that no copy shares the executor and the data block, so this object
// alone releases them.
CFormulaBase::CFormulaBase()
    : m_pFormResult(nullptr),
      m_pExecuteLang(nullptr),
      m_nHideMode(0),
      m_chTestMode('0'),
      m_pOwnerWnd(nullptr),
      m_pStockBase(nullptr),
      m_pShareCount(nullptr) {}

// The members are initialised first, because the assignment begins by releasing what the object
// holds.
CFormulaBase::CFormulaBase(const CFormulaBase& other) : CFormulaBase() { *this = other; }

// The copy is shallow: executor and data block are the same objects in both, so a setting changed
// through one copy shows in the other. The count keeps them alive until the last holder lets go.
CFormulaBase& CFormulaBase::operator=(const CFormulaBase& other) {
  if (this == &other) return *this;
  ReleaseShared();
  m_pFormResult = other.m_pFormResult;
  m_pExecuteLang = other.m_pExecuteLang;
  m_SelectFormula.name = other.m_SelectFormula.name;
  m_SelectFormula.kind = other.m_SelectFormula.kind;
  m_SelectFormula.path = other.m_SelectFormula.path;
  m_SelectFormula.password = other.m_SelectFormula.password;
  m_SelectFormula.securityFlags = other.m_SelectFormula.securityFlags;
  m_SelectFormula.data = other.m_SelectFormula.data;
  m_nHideMode = other.m_nHideMode;
  m_chTestMode = other.m_chTestMode;
  m_pOwnerWnd = other.m_pOwnerWnd;
  m_pStockBase = other.m_pStockBase;
  // An object with neither executor nor block has nothing to release later, so it gets no count.
  if (m_pExecuteLang || m_SelectFormula.data) {
    auto& source = const_cast<CFormulaBase&>(other);
    // The count is created at the first copy and starts at 1 for the source. A copied to B gives
    // 2, then B copied to C gives 3, all three pointing to the same int. The source has to be
    // written to for this, hence the const_cast.
    if (source.m_pShareCount == nullptr) source.m_pShareCount = new int(1);
    ++*source.m_pShareCount;
    m_pShareCount = source.m_pShareCount;
  }
  return *this;
}

CFormulaBase::~CFormulaBase() { ReleaseShared(); }

void CFormulaBase::ReleaseShared() {
  // A count of 2 falls to 1 and this object merely forgets the pointers. A count of 1 falls to 0,
  // or there is no count, and the code below frees everything.
  if (m_pShareCount && --*m_pShareCount > 0) {
    // Others still hold them.
    m_pShareCount = nullptr;
    m_pExecuteLang = nullptr;
    // The block has to be forgotten before any later load or release through this record, which
    // would otherwise free it under the other holders.
    m_SelectFormula.data = nullptr;
    return;
  }
  delete m_pShareCount;
  m_pShareCount = nullptr;
  delete m_pExecuteLang;
  m_pExecuteLang = nullptr;
  CFormulaManager::DeleteFormulaPointer(&m_SelectFormula, FALSE);
}

void CFormulaBase::Reserved1() {}
void CFormulaBase::Reserved2() {}
_FORMULA_BASICINFO* CFormulaBase::GetSelectFormula() { return &m_SelectFormula; }
int CFormulaBase::NotifyStockDynamicListChange(int) { return 0; }
int CFormulaBase::ModifyCheckFormula() { return 0; }
int CFormulaBase::UpdateStockDynamicList(int, int, int) { return 0; }
void CFormulaBase::ModifyChartInfo(const char*) {}
void CFormulaBase::SetDefaultInfo() {}
// A null header makes CheckFormulaChartInfoState answer 3 without asking the manager.
FormulaHeader* CFormulaBase::GetFormulaHeader() { return nullptr; }

// The list comes from the executor, so there is none before a formula has been given one.
CStringList* CFormulaBase::GetUserFunctionList() {
  return m_pExecuteLang ? m_pExecuteLang->GetUserFuncNameList() : nullptr;
}

// Changes the record alone; no file is renamed or read. A null path empties both the path and the
// name.
void CFormulaBase::RenamePath(const char* lpszPath) {
  m_SelectFormula.path = lpszPath ? lpszPath : "";
  m_SelectFormula.name = FileTitle(lpszPath);
}

// ---- Loading and errors --------------------------------------------------------------------

int FormulaLoadResultMessage(int nResult, int nMode) {
  // Three kinds of answer: 0 for loaded, a positive message id, or -1 for a failure without a
  // message. Results -1 to -9 map to consecutive ids: -1 gives TIVMSG_FORMULA_LOAD_BASE itself and
  // -9 gives the base + 8.
  if (nResult == 0) return 0;
  if (nResult >= -9 && nResult <= -1) return static_cast<int>(TIVMSG_FORMULA_LOAD_BASE) - 1 - nResult;
  // The same result has its own message in mode 1; in other modes it continues the row at the base
  // + 9.
  if (nResult == -10) return nMode == 1 ? TIVMSG_FORMULA_PASSWORD_IN_USE : TIVMSG_FORMULA_LOAD_BASE + 9;
  return -1;
}

// Answers 1 for loaded and 0 for no record or a failure without a message; a failure that has a
// message is thrown. CStructManager::LoadFormula counts the other way, with 0 as success, and also
// merges a strategy's signals, which this one does not.
int CFormulaBase::LoadFormula(_FORMULA_BASICINFO* pRecord, int nKind, int nMode) {
  if (pRecord == nullptr) return 0;
  CFormulaManager manager;
  const int result = manager.LoadFormula(pRecord, nKind, nMode);
  const int message = FormulaLoadResultMessage(result, nMode);
  if (message == 0) return 1;
  if (message < 0) return 0;
  AfxThrowGeneralTivException(static_cast<UINT>(message), pRecord->name);
}

// Returns quietly when the executor lists no error, so a caller must not take the return for a
// successful parse. Only the first listed error is reported.
void CFormulaBase::ThrowParseExecuteLangErrorMsg(void* pExecuteLang) {
  auto* executor = static_cast<CExecuteLang*>(pExecuteLang);
  if (executor == nullptr) return;
  CPtrArray* errors = executor->GetErrorInfo();
  if (errors == nullptr || errors->GetSize() == 0) return;
  const auto* first = static_cast<const ERROR_INFO*>(errors->GetAt(0));
  AfxThrowGeneralTivException(TIVMSG_FORMULA_COMPILE, first ? first->text.GetString() : "");
}

void CFormulaBase::ThrowGetResultExecuteLangErrorMsg(void* pExecuteLang) {
  auto* executor = static_cast<CExecuteLang*>(pExecuteLang);
  if (executor == nullptr) return;
  LPCSTR text = executor->GetRuntimeError();
  // A null text is the sign that the run had no error.
  if (text == nullptr) return;
  AfxThrowGeneralTivException(0, text);
}

void CFormulaBase::GetDataCompressAndBarInterval(int nChartKind, int nPeriodKind, int nPeriod, int& nCompression,
                                                 int& nInterval) {
  // Set first, so the interval is 1 in the cases that do not name one, such as period kinds 2 to 4
  // and the chart kinds 1 and 2.
  nInterval = 1;
  if (nChartKind == 1) {
    nCompression = 6;
    return;
  }
  if (nChartKind == 2) {
    nCompression = 7;
    return;
  }
  // For other chart kinds, and for unknown period kinds below, nCompression is left as the caller
  // passed it, so the caller needs a starting value.
  if (nChartKind != 0) return;
  switch (nPeriodKind) {
    case 0:
    case 6:
    case 7:
    case 8:
      nCompression = 0;
      nInterval = nPeriod;
      break;
    case 1:
      nCompression = 2;
      // The period is divided down by 60 in whole numbers: 300 gives an interval of 5.
      nInterval = nPeriod / 60;
      break;
    case 2: nCompression = 5; break;
    case 3: nCompression = 4; break;
    case 4: nCompression = 3; break;
    case 5:
      nCompression = 1;
      nInterval = nPeriod;
      break;
    default: break;
  }
}

void CFormulaBase::GetDataCompressAndBarInterval(int& nCompression, int& nInterval) {
  // Without a stock base neither output is written.
  if (m_pStockBase == nullptr) return;
  GetDataCompressAndBarInterval(m_pStockBase->GetChartKind(), m_pStockBase->GetChartPeriodKind(),
                                m_pStockBase->GetChartPeriod(), nCompression, nInterval);
}

// ---- The code record -------------------------------------------------------------------------

void CFormulaBase::GetSubCategory(int& nOut, void* pCodeInfo) {
  // The answer for a missing code record is -1, so nOut is written in either case, unlike the
  // outputs of GetBasePriceUnit.
  nOut = pCodeInfo ? static_cast<const CODE_INFO*>(pCodeInfo)->subCategory : -1;
}

void CFormulaBase::GetBasePriceUnit(double& dBase, double& dUnit, void* pCodeInfo) {
  if (pCodeInfo == nullptr) return;
  const auto* code = static_cast<const CODE_INFO*>(pCodeInfo);
  dBase = code->basePriceUnit;
  dUnit = code->priceUnit;
}

// Fills pOut with copies of the price bands; the caller owns them and gives them back through
// RemoveHokaUnitArray. The answer is 1 in every case, so an empty array is the only sign that
// there were no bands.
int CFormulaBase::MakeHokaUnitArray(const CODE_INFO* pInfo, CPtrArray* pOut) {
  if (pOut == nullptr) return 1;
  // Earlier bands are freed first, so one array can be filled again and again; with a null pInfo
  // it ends up empty.
  RemoveHokaUnitArray(pOut);
  if (pInfo == nullptr) return 1;
  // The count comes from the host (or a pipe); the record has room for 15 bands.
  const int count = pInfo->bandCount < 0 ? 0 : (pInfo->bandCount > 15 ? 15 : pInfo->bandCount);
  for (int i = 0; i < count; ++i) {
    // Raw memory, to pair with the ::operator delete in RemoveHokaUnitArray. Allocating it in
    // another way here would break that release.
    void* band = ::operator new(sizeof pInfo->bands[i]);
    memcpy(band, pInfo->bands[i], sizeof pInfo->bands[i]);
    pOut->Add(band);
  }
  return 1;
}

void CFormulaBase::RemoveHokaUnitArray(CPtrArray* pArray) {
  if (pArray == nullptr) return;
  for (INT_PTR i = pArray->GetSize() - 1; i >= 0; --i) ::operator delete(pArray->GetAt(i));
  pArray->RemoveAll();
}

// Only 1 means equal; -1 means a is earlier and 0 that a is later. A test for non-zero would
// therefore take an earlier time for an equal one. The doubles are compared exactly, without
// tolerance.
int CFormulaBase::IsEqualDateTime(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 0;
  return 1;
}

int CFormulaBase::GetDateTimeToFormulaInfo(double, void*, CPtrArray*, int&) { return 0; }
void CFormulaBase::UpdateFormulaResultList(CPtrArray*, CPtrArray*, int) {}

// Drops the first nCount values from the front of each result's list; the results themselves stay.
void CFormulaBase::DeleteFormulaResultListItems(CPtrArray* pResults, int nCount) {
  if (pResults == nullptr || nCount <= 0) return;
  const int kind = m_SelectFormula.kind;
  // A result is a row of pointers, and the place of its value list depends on the formula's kind.
  const int slot = kind == KIND_INDICATOR || kind == KIND_SHOWME || kind == KIND_PAINTBAR ? 3 : 0;
  for (INT_PTR i = 0; i < pResults->GetSize(); ++i) {
    auto** item = static_cast<void**>(pResults->GetAt(i));
    if (item == nullptr) continue;
    auto* values = static_cast<CPtrArray*>(item[slot]);
    if (values == nullptr) continue;
    // Lists may be shorter than nCount: with 5 asked and 3 held, 3 are freed and removed, which
    // keeps the loop and RemoveAt within the array.
    const INT_PTR n = nCount < values->GetSize() ? nCount : values->GetSize();
    for (INT_PTR j = 0; j < n; ++j) ::operator delete(values->GetAt(j));
    values->RemoveAt(0, n);
  }
}

// ---- Carrying settings over ------------------------------------------------------------------

void CFormulaBase::SetFormulaParam(_FORMULA_BASICINFO* pFresh) {
  // Copies from this object's record into pFresh and leaves its own record unchanged. Both blocks
  // must be present, so it has to run before the current one is released.
  if (pFresh == nullptr || pFresh->data == nullptr || m_SelectFormula.data == nullptr) return;
  switch (m_SelectFormula.kind) {
    case KIND_INDICATOR: {
      // The block's type follows from the kind, so records of different kinds must not reach the
      // casts below.
      if (pFresh->kind != KIND_INDICATOR) return;
      auto& fresh = *static_cast<INDICATOR*>(pFresh->data);
      const auto& current = *static_cast<const INDICATOR*>(m_SelectFormula.data);
      TakePlotProperties(fresh.plots, current.plots);
      fresh.scale = current.scale;
      TakeInputValues(fresh.inputs, current.inputs);
      TakeFillStyles(fresh, current);
      break;
    }
    case KIND_SIGNAL:
    case KIND_STRATEGY: {
      if (pFresh->kind != m_SelectFormula.kind) return;
      for (int i = 0; i < 4; ++i) {
        FormulaSignalProperty* to = CStructManager::GetFormulaSignalProperty(pFresh, i);
        const FormulaSignalProperty* from = CStructManager::GetFormulaSignalProperty(&m_SelectFormula, i);
        if (to && from) *to = *from;
      }
      CPtrArray* freshInputs = CStructManager::GetFormulaInputPtr(pFresh);
      CPtrArray* currentInputs = CStructManager::GetFormulaInputPtr(&m_SelectFormula);
      // Without both input lists the remaining steps are skipped too, and the signal display and
      // pyramiding stay as the file has them.
      if (freshInputs == nullptr || currentInputs == nullptr) return;
      TakeInputValues(freshInputs, currentInputs);
      // Comes after the inputs have taken the user's values, because it copies those values into
      // the strategy's internal inputs.
      if (pFresh->kind == KIND_STRATEGY) CStructManager::SetStrategyIntenalInput(pFresh);
      *CStructManager::GetFormulaSignalShow(pFresh) = *CStructManager::GetFormulaSignalShow(&m_SelectFormula);
      *CStructManager::GetFormulaPyramiding(pFresh) = *CStructManager::GetFormulaPyramiding(&m_SelectFormula);
      break;
    }
    case KIND_SHOWME:
    case KIND_PAINTBAR: {
      if (pFresh->kind != m_SelectFormula.kind) return;
      auto& fresh = *static_cast<SHOWME*>(pFresh->data);
      const auto& current = *static_cast<const SHOWME*>(m_SelectFormula.data);
      TakePlotProperties(fresh.plots, current.plots);
      // Three scale fields are carried over one by one; an indicator takes the whole scale.
      fresh.scale.scaleValue1 = current.scale.scaleValue1;
      fresh.scale.scaleValue2 = current.scale.scaleValue2;
      fresh.scale.pointPlace = current.scale.pointPlace;
      if (fresh.inputs) TakeInputValues(fresh.inputs, current.inputs);
      // Drawn over the prices: the price scale, shown.
      fresh.scale.scaleMode = 3;
      fresh.scale.option1 = 1;
      break;
    }
    default:
      break;
  }
}

// ---- Reloading --------------------------------------------------------------------------------

CWnd* CFormulaBase::MessageOwner() const {
  // The object's own window comes first, then the main frame; null is a possible answer.
  // FromHandle may give a temporary object, so the result is for immediate use and not for
  // keeping.
  if (m_pOwnerWnd) return m_pOwnerWnd;
  HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  return main ? CWnd::FromHandle(main) : nullptr;
}

void CFormulaBase::TakeReloaded(_FORMULA_BASICINFO& fresh, bool bCarried) {
  // Noted before ReleaseShared, which sets the executor to null.
  const bool hadExecutor = m_pExecuteLang != nullptr;
  // Other copies keep the old executor and block; from here on this object holds the new ones
  // alone, with no share count.
  ReleaseShared();
  m_SelectFormula.name = fresh.name;
  m_SelectFormula.kind = fresh.kind;
  m_SelectFormula.path = fresh.path;
  m_SelectFormula.password = fresh.password;
  m_SelectFormula.securityFlags = fresh.securityFlags;
  m_SelectFormula.data = fresh.data;
  // The block now belongs to this object. The callers' handlers release fresh after an exception,
  // and would free the block in use if the pointer stayed.
  fresh.data = nullptr;
  if (!bCarried) SetDefaultInfo();
  // An object that had no executor is not given one by a reload.
  if (!hadExecutor) return;
  m_pFormResult = nullptr;
  m_pExecuteLang = new CExecuteLang;
  HWND owner = m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr;
  // Throws when the executor lists an error. By then the object already holds the new block and
  // executor, so the old formula does not come back.
  if (!m_pExecuteLang->ParseExecute(&m_SelectFormula, 1, owner)) ThrowParseExecuteLangErrorMsg(m_pExecuteLang);
}

// Answers 1 when reloaded. On failure it answers 0, and errors thrown on the way are shown in a
// message box and go no further.
int CFormulaBase::ReloadFormula(const char* lpszPath) {
  // The fresh record reads its own block; the current one keeps its block until the user's
  // settings have been carried over.
  _FORMULA_BASICINFO fresh;
  try {
    if (!ReloadRecord(fresh, m_SelectFormula, m_SelectFormula.name, lpszPath, m_pShareCount != nullptr)) return 0;
    // Without a current block there are no settings to carry over, and TakeReloaded calls
    // SetDefaultInfo instead.
    const bool carried = m_SelectFormula.data != nullptr;
    if (carried) SetFormulaParam(&fresh);
    TakeReloaded(fresh, carried);
    return 1;
  } catch (CTivException* e) {
    CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
    // The text is copied before Delete, which destroys the exception that holds it.
    const CString text = e->GetErrorMessage();
    e->Delete();
    legacykit::ScreenMsgBox(1, 0, MessageOwner(), MB_ICONHAND, text);
    return 0;
  }
}

// Reloads under the name taken from the new path. Unlike ReloadFormula it reports failure by
// throwing, so the caller handles the message.
void CFormulaBase::ReloadChartInfo(const char* lpszPath) {
  _FORMULA_BASICINFO fresh;
  try {
    if (!ReloadRecord(fresh, m_SelectFormula, FileTitle(lpszPath), lpszPath, m_pShareCount != nullptr)) {
      AfxThrowGeneralTivException(TIVMSG_FORMULA_CHANGED, CFormulaManager::GetFormulaKindString(fresh.kind),
                                  fresh.name);
    }
    SetFormulaParam(&fresh);
    TakeReloaded(fresh, true);
    RenamePath(lpszPath);
  } catch (CTivException*) {
    CFormulaManager::DeleteFormulaPointer(&fresh, FALSE);
    // The bare throw passes on the same exception object, so it must not be deleted here.
    throw;
  }
}

int CFormulaBase::CheckFormulaChartInfoState() {
  if (GetFormulaHeader() == nullptr) return 3;
  CFormulaManager manager;
  int state = 0;
  manager.GetFormulaState(&m_SelectFormula, GetEngineUserIdentifier(), &state);
  // The manager answers its file-read codes: a missing file is a deleted formula, any
  // other failure an unreadable one.
  if (state == kFormulaFileNotFound) return 2;
  // Only 0 to 3 pass through as they are; other codes become 3, the answer also given for a
  // missing header.
  if (state < 0 || state > 3) return 3;
  return state;
}
