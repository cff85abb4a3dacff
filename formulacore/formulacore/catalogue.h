#pragma once
// The numbered message catalogue of the formula library (numbers 0 to 180) and the facade's
// run-time errors (0 to 18) in four languages, all texts in GB18030. %d and %s are filled by
// the caller in printf fashion; every message has the same placeholders in the same order in
// every language.
#include "formulacore/containers.h"

enum {
  kFormulaLangEnglish = 0,
  kFormulaLangChinese = 4,
  kFormulaLangJapanese = 17,
  kFormulaLangKorean = 18,
  kFormulaMessageCount = 181,
  kFormulaRuntimeErrorCount = 19,
};

// The process-wide message language: 18 Korean, 17 Japanese, 4 Chinese, any other English.
FORMULACORE_API void SetFormulaLanguage(int language);
FORMULACORE_API int GetFormulaLanguage();
// Message n in the current language; null outside 0..180.
FORMULACORE_API const char* GetLangMessage(int n);
// Message n in the given language.
FORMULACORE_API const char* GetLangMessageIn(int language, int n);

// Run-time error n (0..18) of the facade in the current language; null outside. Number 0 is
// empty, 1 the bare placeholder "%1"; 17 takes the missing data set's number where the
// language's text shows it.
FORMULACORE_API const char* GetRuntimeErrorText(int n);
FORMULACORE_API const char* GetRuntimeErrorTextIn(int language, int n);
