#pragma once
// CFiboRetracementSheet (template 15020), the retracement's property sheet with the pages
// "显示" (the display record), "输入" (the anchor values) and "属性" (the levels). The sheet
// edits its public record, which the tool fills before the modal run and takes back after any
// answer but Cancel. At OK the display page with its box ticked writes all display keys of
// FIBORETRACEMENT_SECTION, the ratio page with its box ticked the FIBORET_PROPERTY keys.
#include "platform/afxstr.h"
#include "stratlab/tools/fibonacci/fibo_pages.h"
#include "stratlab/tools/fibonacci/fibonacci_retracement.h"

// 140 bytes: the retracement's settings as its sheet edits them.
struct FIBORETRACEMENT_PROPERTY {
  FIBORETRACEMENT_STYLE style;
  ANCHOR_VALUE_INFO values;
  RATIO_TABLE ratios;
};
static_assert(sizeof(FIBORETRACEMENT_PROPERTY) == 140, "FIBORETRACEMENT_PROPERTY is the sheet's record");

// The display part and the ratio table from the tool's section; the anchor values stay.
STRATLAB_API void LoadFiboRetracementDefaults(FIBORETRACEMENT_PROPERTY& record);

// 9600 "向左延长", 9601 "向右延长", 378 "数据显示" with 379 "右", 384 "比率" and 386 "价格"
// depending on it.
class STRATLAB_API CFiboRetracementPage : public CFiboDisplayPageOf<FIBORETRACEMENT_STYLE> {
 public:
  CFiboRetracementPage();
  void SaveDefaults(const void* pRecord) override;
};

class STRATLAB_API CFiboRetValue : public CFiboArcValue {
 public:
  CFiboRetValue();
};

class STRATLAB_API CFiboRetProperty : public CFiboArcProperty {
 public:
  CFiboRetProperty();
};

class STRATLAB_API CFiboRetracementSheet : public CToolSheetOf<FIBORETRACEMENT_PROPERTY> {
 public:
  CFiboRetracementSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  CFiboRetracementPage& GetDisplayPage() { return m_DisplayPage; }
  CFiboRetValue& GetValuePage() { return m_ValuePage; }
  CFiboRetProperty& GetRatioPage() { return m_RatioPage; }

 private:
  CFiboRetracementPage m_DisplayPage;
  CFiboRetValue m_ValuePage;
  CFiboRetProperty m_RatioPage;
};
