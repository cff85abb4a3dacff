// The facade's run-time error texts in four languages.
#include "formulacore/catalogue.h"

namespace {

const char* const kEnglish[kFormulaRuntimeErrorCount] = {
    "",
    "%1",
    "Formula Verification Error",
    "Cannot find the symbol data for reference at a furmula.",
    "An error occurred attempting to calculate the formula.(Error Code : 5)",
    "An error occurred attempting to calculate the formula.(Error Code : 6)",
    "An error occurred attempting to calculate the formula.(Error Code : 7)",
    "An error occurred attempting to calculate the formula.(Error Code : 8)",
    "An error occurred attempting to calculate the formula.(Error Code : 9)",
    "An error occurred attempting to calculate the formula.(Error Code : 10)",
    "An error occurred attempting to calculate the formula.(Error Code : 11)",
    "Cannot find the user function for formula calculation.",
    "An error occurred attempting to calculate the formula.(Error Code : 12)",
    "An error occurred attempting to calculate the formula.(Error Code : 13)",
    "An error occurred attempting to calculate the formula.(Error Code : 14)",
    "An error occurred attempting to calculate the formula.(Error Code : 15)",
    "Cannot find the daily data for reference at a furmula.",
    "Cannot find the first symbol data for reference at a furmula.",
    "Cannot find the second symbol data for reference at a furmula.",
};

const char* const kChinese[kFormulaRuntimeErrorCount] = {
    "",
    "%1",
    "公式验证错误.",
    "找不到公式引用的品种数据.",
    "计算公式时发生错误.(Error Code : 5)",
    "计算公式时发生错误.(Error Code : 6)",
    "计算公式时发生错误.(Error Code : 7)",
    "计算公式时发生错误.(Error Code : 8)",
    "计算公式时发生错误.(Error Code : 9)",
    "计算公式时发生错误.(Error Code : 10)",
    "计算公式时发生错误.(Error Code : 11)",
    "找不到公式计算所需的用户函数.",
    "计算公式时发生错误.(Error Code : 12)",
    "计算公式时发生错误.(Error Code : 13)",
    "计算公式时发生错误.(Error Code : 14)",
    "计算公式时发生错误.(Error Code : 15)",
    "找不到公式引用的日线数据.",
    "找不到公式引用的第一品种数据.",
    "找不到公式引用的第二品种数据.",
};

const char* const kJapanese[kFormulaRuntimeErrorCount] = {
    "",
    "%1",
    "数式検証エラーです。",
    "数式で参照する銘柄データがありません。",
    "数式計算中エラーが発生しました。(Error Code : 5) ",
    "数式計算中エラーが発生しました。(Error Code : 6) ",
    "数式計算中エラーが発生しました。(Error Code : 7) ",
    "数式計算中エラーが発生しました。(Error Code : 8) ",
    "数式計算中エラーが発生しました。(Error Code : 9) ",
    "数式計算中エラーが発生しました。(Error Code : 10) ",
    "数式計算中エラーが発生しました。(Error Code : 11) ",
    "数式計算で必要なユーザー関数を見つけることはできませんでした。",
    "数式計算中エラーが発生しました。(Error Code : 12) ",
    "数式計算中エラーが発生しました。(Error Code : 13) ",
    "数式計算中エラーが発生しました。(Error Code : 14) ",
    "数式計算中エラーが発生しました。(Error Code : 15) ",
    "数式で参照する日足データがありません。",
    "数式で参照する Data%d 銘柄データがありません。",
    "配列の参照範囲が間違っています。",
};

const char* const kKorean[kFormulaRuntimeErrorCount] = {
    "",
    "%1",
    "수식 검증 오류입니다.",
    "수식에서 참조할 종목 데이터를 찾을 수 없습니다.",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 5)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 6)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 7)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 8)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 9)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 10)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 11)",
    "수식 계산에 필요한 사용자 함수를 찾을 수 없습니다.",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 12)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 13)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 14)",
    "수식을 계산하는 중 오류가 발생했습니다.(Error Code : 15)",
    "수식에서 참조할 일봉 데이터를 찾을 수 없습니다.",
    "수식에서 참조할 첫 번째 종목 데이터를 찾을 수 없습니다.",
    "수식에서 참조할 두 번째 종목 데이터를 찾을 수 없습니다.",
};

}  // namespace

const char* GetRuntimeErrorTextIn(int language, int n) {
  if (n < 0 || n >= kFormulaRuntimeErrorCount)
    return nullptr;
  switch (language) {
    case kFormulaLangChinese:
      return kChinese[n];
    case kFormulaLangJapanese:
      return kJapanese[n];
    case kFormulaLangKorean:
      return kKorean[n];
    default:
      return kEnglish[n];
  }
}

const char* GetRuntimeErrorText(int n) { return GetRuntimeErrorTextIn(GetFormulaLanguage(), n); }
