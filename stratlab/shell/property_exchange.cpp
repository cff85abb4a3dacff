// The formula property exchange file and its run for a formula.
#include "stratlab/shell/propertyexchange.h"

#include <cstdio>
#include <cstring>

#include "legacykit.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/modules.h"
#include "platform/detail/paths.h"
#include "stratengine/bases.h"
#include "stratengine/formulachoice.h"
#include "stratengine/settings.h"
#include "stratengine/tradesheet.h"
#include "stratlab/shell/chartview.h"
#include "formulacore/backtest.h"
#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"

namespace stratlab::exchange {
namespace {

void PutInt(std::string& out, int32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

void PutText(std::string& out, const CString& text) {
  PutInt(out, text.GetLength());
  out.append(static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()));
}

void PutPairs(std::string& out, const std::vector<InputPair>& pairs) {
  PutInt(out, static_cast<int32_t>(pairs.size()));
  for (const InputPair& pair : pairs) {
    PutText(out, pair.name);
    PutText(out, pair.value);
  }
}

// Reads with every length checked against what is left.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool Int(int32_t& value) {
    if (Left() < 4) return false;
    std::memcpy(&value, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
  }
  bool Text(CString& text) {
    int32_t length = 0;
    if (!Int(length) || length < 0 || static_cast<size_t>(length) > Left()) return false;
    text = CString(bytes_.data() + at_, length);
    at_ += static_cast<size_t>(length);
    return true;
  }
  bool Pairs(std::vector<InputPair>& pairs) {
    int32_t count = 0;
    // Each pair takes at least its two lengths.
    if (!Int(count) || count < 0 || static_cast<size_t>(count) > Left() / 8) return false;
    pairs.assign(static_cast<size_t>(count), InputPair{});
    for (InputPair& pair : pairs)
      if (!Text(pair.name) || !Text(pair.value)) return false;
    return true;
  }
  bool Raw(void* pOut, size_t n) {
    if (Left() < n) return false;
    std::memcpy(pOut, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  size_t Left() const { return bytes_.size() - at_; }
  const std::string& bytes_;
  size_t at_ = 0;
};

}  // namespace

std::string EncodeFormula(const FormulaVariant& variant) {
  std::string out;
  PutInt(out, variant.exportFlag);
  PutText(out, variant.name);
  PutPairs(out, variant.inputs);
  return out;
}

std::string EncodeStrategy(const StrategyVariant& variant) {
  std::string out;
  PutText(out, variant.name);
  PutPairs(out, variant.inputs);
  PutInt(out, variant.origin);
  out.append(reinterpret_cast<const char*>(variant.trade), sizeof variant.trade);
  return out;
}

bool DecodeFormula(const std::string& bytes, FormulaVariant& variant) {
  Reader in(bytes);
  FormulaVariant read;
  if (!in.Int(read.exportFlag) || !in.Text(read.name) || !in.Pairs(read.inputs) || !in.AtEnd()) return false;
  variant = read;
  return true;
}

bool DecodeStrategy(const std::string& bytes, StrategyVariant& variant) {
  Reader in(bytes);
  StrategyVariant read;
  if (!in.Text(read.name) || !in.Pairs(read.inputs) || !in.Int(read.origin) || !in.Raw(read.trade, sizeof read.trade) ||
      !in.AtEnd())
    return false;
  variant = read;
  return true;
}

}  // namespace stratlab::exchange

namespace ex = stratlab::exchange;

namespace {

constexpr char kCompoundFolder[] = ".\\TivLang\\Conditionbuilder\\Compound\\";
constexpr UINT kMessageNotFound = 42102;  // "无法找到%1."
constexpr UINT kMessageDamagedFile = 40305;  // "The data in %1 is in an invalid format."

CString Trimmed(const char* text) {
  CString result(text ? text : "");
  result.TrimRight();
  return result;
}

// The input list of a formula of any kind with inputs; null for none.
CPtrArray* InputsOf(_FORMULA_BASICINFO* pInfo) {
  if (pInfo == nullptr || pInfo->data == nullptr) return nullptr;
  switch (pInfo->kind) {
    case KIND_INDICATOR: return static_cast<INDICATOR*>(pInfo->data)->inputs;
    case KIND_SHOWME:
    case KIND_PAINTBAR: return static_cast<SHOWME*>(pInfo->data)->inputs;
    default: return CFormulaManager::GetFormulaInputs(pInfo);
  }
}

}  // namespace

CFormulaPropertyExchange::CFormulaPropertyExchange()
    : m_strPath((platform::ProgramFolder() + "/PropertMan.dat").c_str()) {}

CFormulaPropertyExchange::~CFormulaPropertyExchange() = default;

BOOL CFormulaPropertyExchange::WriteFile(const std::string& bytes) const {
  return platform::WriteFileAtomically(platform::ResolvePath(m_strPath), bytes) ? TRUE : FALSE;
}

BOOL CFormulaPropertyExchange::TakeFile(std::string& bytes) const {
  CFile file;
  if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  BOOL read = FALSE;
  try {
    const ULONGLONG length = file.GetLength();
    if (length <= (4u << 20)) {  // an exchange of one formula's inputs is never near this
      bytes.resize(static_cast<size_t>(length));
      read = bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
    }
  } catch (CException* e) {
    e->Delete();
  }
  file.Close();
  ::DeleteFileA(m_strPath);
  return read;
}

INT_PTR CFormulaPropertyExchange::RunSelection(COpenSystemMainDlg& dialog, _SELECTFORMULA& chosen) {
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDOK) dialog.GetSelectedFormulaInfo(&chosen);
  return answer;
}

INT_PTR CFormulaPropertyExchange::RunPropertySheet(CFormulaPropertySheet& sheet) { return sheet.DoModal(); }

CString CFormulaPropertyExchange::FormulaFilePath(const FORMULA_PROPERTY_REQUEST& request) {
  const CString name = Trimmed(request.name);
  const CString folder = CFormulaManager::GetExcuteDirectory();
  if (request.kind == 0) {
    const CString extension =
        request.subKind == 1 ? CString(".qein") : CFormulaManager::GetFormulaDotExtension(KIND_INDICATOR);
    return folder + CFormulaManager::GetFormulaPath(KIND_INDICATOR) + name + extension;
  }
  switch (request.subKind) {
    case 1: return folder + CFormulaManager::GetFormulaPath(KIND_SIGNAL) + name + ".qesg";
    case 2: return folder + CFormulaManager::GetFormulaPath(KIND_STRATEGY) + name +
                   CFormulaManager::GetFormulaDotExtension(KIND_STRATEGY);
    case 3: {
      CString path;
      path.Format("%s%s.%s", kCompoundFolder, static_cast<LPCSTR>(name), "ucf");
      return path;
    }
    default: return folder + CFormulaManager::GetFormulaPath(KIND_SIGNAL) + name +
                    CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL);
  }
}

int CFormulaPropertyExchange::Fail(UINT nMessage, LPCSTR lpszInsert) const {
  CString text;
  CTivException::FormatString(text, nMessage, lpszInsert);
  WriteFile(static_cast<LPCSTR>(text));
  return 0;
}

INT_PTR CFormulaPropertyExchange::RunTradeSettings(const FORMULA_PROPERTY_REQUEST& request,
                                                   _FORMULA_BASICINFO& strategy, CExecuteLang& compiler,
                                                   const TRADE_INFO* pPrevious, TRADE_INFO& result) {
  CWnd* owner = request.hOwner ? CWnd::FromHandle(request.hOwner) : nullptr;
  CSysTradeSettingDlg dialog(0, 0, owner, 0, 0);
  // Without the host's last block the dialog starts from the saved settings.
  SYSTRADE_SETUP previous;
  if (pPrevious) previous.Trade = *pPrevious;
  dialog.SetParam(pPrevious ? &previous : nullptr, &request.codeInfo, strategy.name, '0', 0,
                  compiler.GetSpecialFuncInfo(), &compiler, &strategy);
  if (dialog.DoModal() != IDOK) return IDCANCEL;
  result = dialog.GetSysTradeSetup()->Trade;
  if (const _FORMULA_BASICINFO* edited = dialog.GetFormulaInfo(); edited && edited->data) {
    CFormulaManager::DeleteFormulaPointer(&strategy, FALSE);
    CFormulaManager::CopyFormulaPointer(&strategy, edited);
  }
  return IDOK;
}

int CFormulaPropertyExchange::RunStrategy(const FORMULA_PROPERTY_REQUEST& request, const CString& strCode) {
  CWnd* owner = request.hOwner ? CWnd::FromHandle(request.hOwner) : nullptr;
  _FORMULA_BASICINFO strategy;
  strategy.kind = KIND_SIGNAL;
  if (request.editFlag == 0) {
    COpenSystemMainDlg dialog(strCode, FORMULA_SELECT_STRATEGY, nullptr, nullptr, owner);
    _SELECTFORMULA selected;
    if (RunSelection(dialog, selected) != IDOK) return 0;
    strategy.name = selected.name;
    strategy.path = selected.path;
    if (strategy.path.IsEmpty() || ::GetFileAttributesA(strategy.path) == INVALID_FILE_ATTRIBUTES)
      return Fail(kMessageNotFound, strategy.name);
  } else {
    strategy.name = Trimmed(request.name);
    strategy.path = FormulaFilePath(request);
  }
  try {
    if (CStructManager::LoadFormula(&strategy, CString(), 0, 1) != 0 || strategy.data == nullptr)
      return Fail(kMessageNotFound, strategy.name);
    CExecuteLang compiler;
    if (!compiler.ParseExecute(&strategy, 1, request.hOwner)) {
      CFormulaManager::DeleteFormulaPointer(&strategy, FALSE);
      return 0;
    }
    TRADE_INFO previous{};
    const bool edit = request.editFlag == 1;
    if (edit) {
      std::string bytes;
      ex::StrategyVariant last;
      if (!TakeFile(bytes) || !ex::DecodeStrategy(bytes, last)) {
        CFormulaManager::DeleteFormulaPointer(&strategy, FALSE);
        return Fail(kMessageDamagedFile, m_strPath);
      }
      std::memcpy(&previous, last.trade, sizeof previous);
      // Pyramiding kind, entry count and contract count of the last edit.
      if (FormulaSignalPyramiding* pyramiding = CFormulaManager::GetSignalPyramiding(&strategy)) {
        std::memcpy(&pyramiding->pyramiding, last.trade + 20, 4);
        std::memcpy(&pyramiding->openEntries, last.trade + 24, 4);
        std::memcpy(&pyramiding->openContracts, last.trade + 28, 4);
      }
    }
    TRADE_INFO edited = previous;
    if (RunTradeSettings(request, strategy, compiler, edit ? &previous : nullptr, edited) != IDOK) {
      CFormulaManager::DeleteFormulaPointer(&strategy, FALSE);
      return 0;
    }
    ex::StrategyVariant result;
    result.name = strategy.name;
    if (CPtrArray* list = InputsOf(&strategy))
      for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        const auto* input = static_cast<const FormulaInput*>(list->GetAt(i));
        result.inputs.push_back({input->name, input->value});
      }
    CString compound(kCompoundFolder);
    if (strategy.path.Right(5).CompareNoCase(".qesg") == 0) result.origin = 1;
    else if (request.subKind == 2) result.origin = 2;
    else if (strategy.path.Left(compound.GetLength()).CompareNoCase(compound) == 0) result.origin = 3;
    std::memcpy(result.trade, &edited, sizeof result.trade);
    CFormulaManager::DeleteFormulaPointer(&strategy, FALSE);
    return WriteFile(ex::EncodeStrategy(result)) ? 1 : 0;
  } catch (CException* e) {
    char message[512] = {};
    e->GetErrorMessage(message, sizeof message);
    e->Delete();
    CFormulaManager::DeleteFormulaPointer(&strategy, FALSE);
    WriteFile(message);
    return 0;
  }
}

int CFormulaPropertyExchange::Run(const FORMULA_PROPERTY_REQUEST* pRequest) {
  if (pRequest == nullptr) return 0;
  const CString code = Trimmed(pRequest->code);
  return pRequest->kind == 0 ? RunFormula(*pRequest, code) : RunStrategy(*pRequest, code);
}

int CFormulaPropertyExchange::RunFormula(const FORMULA_PROPERTY_REQUEST& request, const CString& strCode) {
  CWnd* owner = request.hOwner ? CWnd::FromHandle(request.hOwner) : nullptr;
  _FORMULA_BASICINFO formula;
  formula.kind = KIND_INDICATOR;
  if (request.editFlag == 0) {
    COpenSystemMainDlg dialog(strCode, FORMULA_SELECT_INDICATOR, nullptr, nullptr, owner);
    _SELECTFORMULA selected;
    if (RunSelection(dialog, selected) != IDOK) return 0;
    formula.name = selected.name;
    formula.path = selected.path;
    if (formula.path.IsEmpty() || ::GetFileAttributesA(formula.path) == INVALID_FILE_ATTRIBUTES)
      return Fail(kMessageNotFound, formula.name);
  } else {
    formula.name = Trimmed(request.name);
    formula.path = FormulaFilePath(request);
  }

  try {
    CFormulaBase::LoadFormula(&formula, 0, 1);
    if (formula.data == nullptr) return Fail(kMessageNotFound, formula.name);
    CPtrArray* inputs = InputsOf(&formula);
    if (request.editFlag == 1) {
      // The host's last edit: names and values over the formula's own inputs, in order.
      std::string bytes;
      ex::FormulaVariant previous;
      if (!TakeFile(bytes) || !ex::DecodeFormula(bytes, previous)) {
        CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
        return Fail(kMessageDamagedFile, m_strPath);
      }
      for (INT_PTR i = 0; inputs && i < inputs->GetSize() && i < static_cast<INT_PTR>(previous.inputs.size()); ++i) {
        auto* input = static_cast<FormulaInput*>(inputs->GetAt(i));
        input->name = previous.inputs[static_cast<size_t>(i)].name;
        input->value = previous.inputs[static_cast<size_t>(i)].value;
      }
    }
    CFormulaPropertySheet sheet(&formula, 0, 0, 0, owner);
    if (RunPropertySheet(sheet) != IDOK) {
      CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
      return 0;
    }
    _FORMULA_BASICINFO edited;
    CFormulaManager::CopyFormulaPointer(&edited, sheet.GetFormulaInfo());
    ex::FormulaVariant result;
    result.exportFlag = formula.path.Right(5).CompareNoCase(".qein") == 0 ? 1 : 0;
    result.name = edited.name;
    if (CPtrArray* list = InputsOf(&edited))
      for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        const auto* input = static_cast<const FormulaInput*>(list->GetAt(i));
        result.inputs.push_back({input->name, input->value});
      }
    CFormulaManager::DeleteFormulaPointer(&edited, FALSE);
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    return WriteFile(ex::EncodeFormula(result)) ? 1 : 0;
  } catch (CException* e) {
    char message[512] = {};
    e->GetErrorMessage(message, sizeof message);
    e->Delete();
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
    WriteFile(message);
    return 0;
  }
}

int CStratlabChart::GetFormulaProperty(void* pRequest) {
  CFormulaPropertyExchange exchange;
  return exchange.Run(static_cast<const FORMULA_PROPERTY_REQUEST*>(pRequest));
}
