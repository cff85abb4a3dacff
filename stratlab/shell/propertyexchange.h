#pragma once
// The formula property exchange: a host has the chart library run the property dialogs of a
// formula (or strategy) and reads the result from PropertMan.dat in the program folder, an
// archive of the edited name and inputs, or plain text with the error message.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afxstr.h"
#include "platform/afxwin.h"
#include "stratengine/series.h"
#include "stratlab/shell/module.h"

class CExecuteLang;
class COpenSystemMainDlg;
class CFormulaPropertySheet;
struct _FORMULA_BASICINFO;
struct _SELECTFORMULA;
struct TRADE_INFO;

// What the host asks for.
struct FORMULA_PROPERTY_REQUEST {
  HWND hOwner = nullptr;
  int32_t kind = 0;      // 0 a formula, 1 a strategy
  int32_t subKind = 0;   // formulas: 1 an exported one (.qein)
  int32_t editFlag = 0;  // 1: no selection, start from the values in the exchange file
  const char* code = nullptr;  // trailing blanks ignored
  const char* name = nullptr;  // the formula's name, may be empty
  CODE_INFO codeInfo{};
};

namespace stratlab::exchange {

struct InputPair {
  CString name;
  CString value;
};

// Integers are int32 little-endian; a string is its int32 length and its bytes.
struct FormulaVariant {
  int32_t exportFlag = 0;  // 1 for a ".qein" file
  CString name;
  std::vector<InputPair> inputs;
};

struct StrategyVariant {
  CString name;
  std::vector<InputPair> inputs;
  int32_t origin = 0;  // 1 ".qesg", 2 sub-kind 2, 3 a compound strategy, else 0
  unsigned char trade[224] = {};
};

STRATLAB_API std::string EncodeFormula(const FormulaVariant& variant);
STRATLAB_API std::string EncodeStrategy(const StrategyVariant& variant);
// False when a length or count runs past the bytes, or bytes are left over.
STRATLAB_API bool DecodeFormula(const std::string& bytes, FormulaVariant& variant);
STRATLAB_API bool DecodeStrategy(const std::string& bytes, StrategyVariant& variant);

}  // namespace stratlab::exchange

// One run of the exchange. The dialogs run through overridable steps.
class STRATLAB_API CFormulaPropertyExchange {
 public:
  CFormulaPropertyExchange();
  virtual ~CFormulaPropertyExchange();

  // 1 with the edited variant in the exchange file; 0 on cancel or failure (a failure leaves
  // its message as text in the file).
  int Run(const FORMULA_PROPERTY_REQUEST* pRequest);

  // PropertMan.dat in the program folder unless set otherwise.
  const CString& GetFilePath() const { return m_strPath; }
  void SetFilePath(const CString& strPath) { m_strPath = strPath; }
  // Replaces the file whole with the bytes.
  BOOL WriteFile(const std::string& bytes) const;
  // Reads the whole file and deletes it; FALSE when there is none to read.
  BOOL TakeFile(std::string& bytes) const;

 protected:
  // Shows the selection dialog; on OK the choice is filled.
  virtual INT_PTR RunSelection(COpenSystemMainDlg& dialog, _SELECTFORMULA& chosen);
  virtual INT_PTR RunPropertySheet(CFormulaPropertySheet& sheet);
  // The trade settings of a compiled strategy: pPrevious is the host's last block (edit flag
  // only); on OK the edited block is in result and the strategy holds its edited inputs.
  virtual INT_PTR RunTradeSettings(const FORMULA_PROPERTY_REQUEST& request, _FORMULA_BASICINFO& strategy,
                                   CExecuteLang& compiler, const TRADE_INFO* pPrevious, TRADE_INFO& result);

  int RunFormula(const FORMULA_PROPERTY_REQUEST& request, const CString& strCode);
  int RunStrategy(const FORMULA_PROPERTY_REQUEST& request, const CString& strCode);
  // The formula or strategy file of the request when there is no selection.
  static CString FormulaFilePath(const FORMULA_PROPERTY_REQUEST& request);
  // Writes the message of an error code with its insert as the file's text; returns 0.
  int Fail(UINT nMessage, LPCSTR lpszInsert) const;

  CString m_strPath;
};
