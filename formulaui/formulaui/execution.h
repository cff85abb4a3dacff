#pragma once
// The formula executor and the strategy's signal merger, as far as the strategy engine uses
// them so far: the executor compiles a descriptor's formula with formulacore's compiler and
// keeps the compile's messages; the merger checks that every signal a strategy names has its
// formula file. Running a compiled formula is not part of this executor yet.
#include "formulaui/manager.h"

class FORMULAUI_API CExecuteLang {
 public:
  CExecuteLang();
  virtual ~CExecuteLang();
  CExecuteLang(const CExecuteLang&) = delete;
  CExecuteLang& operator=(const CExecuteLang&) = delete;

  // Compiles the descriptor's formula text in the dialect and mode of its kind; non-zero on
  // success. A failure keeps the compile's messages for GetErrorInfo. hWnd is the editor
  // window that would receive the messages (unused here).
  int ParseExecute(_FORMULA_BASICINFO* pInfo, int nMode, HWND hWnd);
  // ERROR_INFO records of the last compile (the executor's), or null when there are none.
  virtual CPtrArray* GetErrorInfo();
  // The run-time error text of the last run, or null.
  virtual LPCSTR GetRuntimeError();
  // The names of the user functions the compiled formula calls (the executor's list).
  CStringList* GetUserFuncNameList();

 protected:
  void ClearErrors();
  CPtrArray m_errors;
  CStringList m_functions;
  CString m_runtimeError;
  BYTE* m_code = nullptr;  // the compiled units
  int32_t m_codeLength = 0;
};

class FORMULAUI_API CSignalMerge {
 public:
  CSignalMerge();
  virtual ~CSignalMerge();

  // Checks the signals a strategy block names (its signal list) against the signal folder:
  // 0 when each has its formula file, -1 otherwise (GetErrorSinalFile names the first one
  // missing). pStrategy is a STRATEGY block; a null block gives -1.
  int SignalMergeToStrategy(void* pStrategy, LPCSTR lpszUser, void* pReserved);
  // Whether the merge changed the strategy's input variables (never, so far).
  int WereInputVariablesChanged();
  // Rewrites the strategy's input values after a merge that changed them.
  void ConvInputValueString();
  CString GetErrorSinalFile();

 protected:
  CString m_errorFile;
  int m_inputsChanged = 0;
};
