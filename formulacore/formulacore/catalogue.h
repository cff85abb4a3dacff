#pragma once
// The numbered message catalogue of the formula library (numbers 0 to 180) in four
// languages, all texts in GB18030. %d and %s are filled by the caller in printf fashion;
// every language has the same placeholders in the same order.
#include "formulacore/containers.h"

enum {
  kFormulaLangEnglish = 0,
  kFormulaLangChinese = 4,
  kFormulaLangJapanese = 17,
  kFormulaLangKorean = 18,
  kFormulaMessageCount = 181,
};

// The process-wide message language: 18 Korean, 17 Japanese, 4 Chinese, any other English.
FORMULACORE_API void SetFormulaLanguage(int language);
FORMULACORE_API int GetFormulaLanguage();
// Message n in the current language; null outside 0..180.
FORMULACORE_API const char* GetLangMessage(int n);
// Message n in the given language.
FORMULACORE_API const char* GetLangMessageIn(int language, int n);
