#pragma once
// The signal merger: turns the signal formulas a composed strategy lists into one strategy
// text. Each signal's declared inputs, variables and arrays and the built-in scratch
// variables it uses get names of their own, order names an earlier signal used are renamed,
// comments go, and the declarations and bodies are joined section by section. The merger
// also rebuilds the strategy's input and optimisation lists from the signals' inputs.
#include "formulaui/manager.h"

class FORMULAUI_API CSignalMerge {
 public:
  CSignalMerge();
  virtual ~CSignalMerge();
  CSignalMerge(const CSignalMerge&) = delete;
  CSignalMerge& operator=(const CSignalMerge&) = delete;

  // Merges the signals of pStrategy (a STRATEGY block) into its text, scrambled, and sets it
  // verified: 0, or the first failure's code (a signal's load code, -7 not verified, -4 a
  // signal name that is no plain file name, -1 no block, a signal nested too deep or with
  // fewer stored input values than declared inputs). A failure leaves the text and the
  // verified flag as they were. lpszFolder holds the signal files; null: the signal folder
  // under the program folder. lpszUser is not used.
  int SignalMergeToStrategy(void* pStrategy, LPCSTR lpszUser, LPCSTR lpszFolder);
  // The signal being merged when the last merge stopped (the last one after a success).
  CString GetErrorSinalFile();
  // 1 when the strategy's input list differs from the inputs of the last merge (names, case
  // ignored), or no strategy was merged; else 0.
  int WereInputVariablesChanged();
  // Rebuilds the strategy's input and optimisation lists from the last merge: 1, or 0 when
  // no merge has set a strategy.
  int ConvInputValueString();

 protected:
  struct Scan;
  void ConvSignalName(SignalNameInStrategy* pEntry, CPtrArray* pList, int nCount);
  void SetInputValue(const SIGNAL* pSignal);
  void ConvBodyString(const CString& strConv, int nIndex);
  void ConvString(Scan& scan, BOOL bStopAtParenthesis);
  void SetSignalName(Scan& scan);
  void HandleWord(Scan& scan, const CString& strWord, BOOL bParenthesis, BOOL bOrderCall);
  CString GetString(int& nPos) const;
  BOOL IsFuncName(int nPos) const;
  void CopyLiteral(CString& out);
  void DeleteComment(int& nPos, BOOL bLineComment) const;
  void CopyLineEnds(CString& out);
  int CompareVariableStr(const CString& strWord, const CStringArray& list) const;
  BOOL CompareInnerVariableStr(const CString& strWord) const;
  void InsertInnerVarString(const CString& strName);
  void SetConvInputString(const CString& strName);
  void ClearState();

  STRATEGY* m_pStrategy = nullptr;
  CStringArray m_inputNames;     // converted signal name + "_" + declared input name
  CStringArray m_inputValues;    // the signals' stored input values, all joined
  CStringArray m_declared;       // the current signal's declared names, as written
  CStringArray m_generated;      // parallel to m_declared
  CStringArray m_usedOrderNames; // order names of earlier signals, closing quote included
  CStringArray m_recordedOrderNames;
  CStringArray m_innerNames;
  int m_nLength = 0;
  int m_nPos = 0;
  CString m_text;                // the current signal's plain text
  CString m_inputPart, m_varPart, m_arrayPart, m_innerPart, m_body;
  CString m_signalName;
  int m_nFailure = 0;            // set while converting a signal that cannot be merged
  int m_nDepth = 0;              // nesting of argument lists being converted
};
