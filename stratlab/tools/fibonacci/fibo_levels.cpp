#include "stratlab/tools/fibonacci/fibo_levels.h"

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/sheets/tool_defaults.h"

FIBO_LEVELS FiboRetracementLevels() {
  FIBO_LEVELS levels;
  const float builtIn[4] = {23.6f, 38.2f, 50.0f, 61.8f};
  for (int i = 0; i < 4; ++i) {
    levels.show[i] = 1;
    levels.percent[i] = builtIn[i];
  }
  levels.count = 4;
  return levels;
}

CString FiboRatioText(double dPercent) { return legacykit::ConvertDoubleToString(dPercent, 1, 0, 2, 0); }

void ReadFiboRatioKeys(const char* pSection, const char* pKeyStem, const FIBO_LEVELS& builtIn, FIBO_LEVELS* pLevels) {
  if (!pLevels) return;
  const CToolDefaults defaults(pSection);
  CString texts[kFiboLevelCount];
  bool anyText = false;
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("%s_VAL_%d", pKeyStem, i);
    texts[i] = defaults.ReadString(key, "");
    anyText = anyText || !texts[i].IsEmpty();
  }
  if (!anyText) {
    *pLevels = builtIn;
    return;
  }
  FIBO_LEVELS levels;
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("%s_CHK_%d", pKeyStem, i);
    levels.percent[i] = texts[i].IsEmpty() ? 0.0f : static_cast<float>(legacykit::ConvertStringToDouble(texts[i], 1));
    levels.show[i] = defaults.ReadInt(key, 0);
    if (levels.show[i] == 1 && levels.percent[i] != 0) ++levels.count;
  }
  *pLevels = levels;
}

void WriteFiboRatioKeys(const char* pSection, const char* pKeyStem, const FIBO_LEVELS& levels) {
  const CToolDefaults defaults(pSection);
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString key;
    key.Format("%s_VAL_%d", pKeyStem, i);
    defaults.WriteString(key, FiboRatioText(levels.percent[i]));
    key.Format("%s_CHK_%d", pKeyStem, i);
    defaults.WriteInt(key, levels.show[i]);
  }
}

void ReadFiboStyleKeys(const char* pSection, const FiboStyleKey* pKeys, int nKeys, int32_t* pFields) {
  const CToolDefaults defaults(pSection);
  for (int i = 0; i < nKeys; ++i) pFields[pKeys[i].field] = defaults.ReadInt(pKeys[i].key, pKeys[i].missing);
}

void WriteFiboStyleKeys(const char* pSection, const FiboStyleKey* pKeys, int nKeys, const int32_t* pFields) {
  const CToolDefaults defaults(pSection);
  for (int i = 0; i < nKeys; ++i) defaults.WriteInt(pKeys[i].key, pFields[pKeys[i].field]);
}

int CountFiboLevels(const FIBO_LEVELS& levels) {
  int count = 0;
  for (int i = 0; i < kFiboLevelCount; ++i)
    if (levels.show[i] != 0 && levels.percent[i] != 0) ++count;
  return count;
}

int ShownFiboLevels(const FIBO_LEVELS& levels) {
  int count = 0;
  for (int i = 0; i < kFiboLevelCount; ++i)
    if (IsFiboLevelShown(levels, i)) ++count;
  return count;
}

CString FiboPriceText(CToolObject* pTool, double dValue, int nFlag) {
  const CODE_INFO* code = pTool ? pTool->GetChartCodeInfo() : nullptr;
  if (code) return legacykit::ConvertDoubleToString(dValue, code->notationBase, code->notationSubBase, code->priceDecimals, nFlag);
  return legacykit::ConvertDoubleToString(dValue, 1, 0, pTool ? pTool->GetChartDecimals() : 2, nFlag);
}

CString FiboLevelText(CToolObject* pTool, double dPercent, int y, int bShowRatio, int bShowPrice) {
  CString text;
  if (bShowRatio) text.Format("%.2f%%", dPercent);
  if (bShowPrice) {
    const CString price = FiboPriceText(pTool, pTool ? pTool->YToValue(y) : 0.0, 0);
    if (text.IsEmpty())
      text = price;
    else
      text += "(" + price + ")";
  }
  return text;
}

void DrawFiboLabel(CDC* pDC, CToolObject* pTool, double dPercent, int y, int nLeft, int nRight, int bAtRight, int bShowRatio,
                   int bShowPrice, COLORREF clrText) {
  if (!pDC) return;
  const CString text = FiboLevelText(pTool, dPercent, y, bShowRatio, bShowPrice);
  if (text.IsEmpty()) return;
  const CSize size = pDC->GetTextExtent(text);
  CRect box(nLeft, y - size.cy, nLeft + size.cx, y);
  if (bAtRight) box = CRect(nRight - size.cx, y - size.cy, nRight, y);
  const COLORREF before = pDC->SetTextColor(clrText);
  pDC->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  pDC->SetTextColor(before);
}

FIBO_VALUES FiboValuesOf(LONGLONG llStart, LONGLONG llEnd, float fStartPrice, float fEndPrice, int bDaily) {
  FIBO_VALUES values;
  values.startKey = llStart;
  values.endKey = llEnd;
  values.startPrice = fStartPrice;
  values.endPrice = fEndPrice;
  values.daily = bDaily;
  return values;
}
