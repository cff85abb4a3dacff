#pragma once
// CFiboArcSheet (template 15014) and CFiboFanSheet (15016), the property sheets of the
// Fibonacci arc and fan, each with three pages: "显示" (the display record), "输入" (the anchor
// values) and "属性" (the levels). The sheet edits its public record, which the tool fills
// before the modal run and takes back after any answer but Cancel. At OK the display page
// with its box ticked writes all display keys of the tool's section, the ratio page with its
// box ticked the ratio keys; the arc's section uses the fan's ratio key names.
#include "platform/afxstr.h"
#include "stratlab/tools/fibonacci/fibo_pages.h"
#include "stratlab/tools/fibonacci/fibonacci_arc.h"
#include "stratlab/tools/fibonacci/fibonacci_fan.h"

// 132 bytes: the arc's settings as its sheet edits them.
struct FIBOARC_PROPERTY {
  FIBOARC_STYLE style;
  ANCHOR_VALUE_INFO values;
  RATIO_TABLE ratios;
};
static_assert(sizeof(FIBOARC_PROPERTY) == 132, "FIBOARC_PROPERTY is the arc sheet's record");

// 124 bytes: the fan's settings as its sheet edits them.
struct FIBOFAN_PROPERTY {
  FIBOFAN_STYLE style;
  ANCHOR_VALUE_INFO values;
  RATIO_TABLE ratios;
};
static_assert(sizeof(FIBOFAN_PROPERTY) == 124, "FIBOFAN_PROPERTY is the fan sheet's record");

// The display part and the ratio table from the tool's section; the anchor values stay.
STRATLAB_API void LoadFiboArcDefaults(FIBOARC_PROPERTY& record);
STRATLAB_API void LoadFiboFanDefaults(FIBOFAN_PROPERTY& record);

// 9600 "绘制Arc全部", 378 "数据显示" with 384 "比率" and 386 "价格" depending on it.
class STRATLAB_API CFiboArcPage : public CFiboDisplayPageOf<FIBOARC_STYLE> {
 public:
  CFiboArcPage();
  void SaveDefaults(const void* pRecord) override;
};

// 9600 "时间分割", 9601 "价格分割".
class STRATLAB_API CFiboFanPage : public CFiboDisplayPageOf<FIBOFAN_STYLE> {
 public:
  CFiboFanPage();
  void SaveDefaults(const void* pRecord) override;
};

class STRATLAB_API CFiboFanValue : public CFiboArcValue {
 public:
  CFiboFanValue();
};

class STRATLAB_API CFiboFanProperty : public CFiboArcProperty {
 public:
  CFiboFanProperty();
};

class STRATLAB_API CFiboArcSheet : public CToolSheetOf<FIBOARC_PROPERTY> {
 public:
  CFiboArcSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  CFiboArcPage& GetDisplayPage() { return m_DisplayPage; }
  CFiboArcValue& GetValuePage() { return m_ValuePage; }
  CFiboArcProperty& GetRatioPage() { return m_RatioPage; }

 private:
  CFiboArcPage m_DisplayPage;
  CFiboArcValue m_ValuePage;
  CFiboArcProperty m_RatioPage;
};

class STRATLAB_API CFiboFanSheet : public CToolSheetOf<FIBOFAN_PROPERTY> {
 public:
  CFiboFanSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent);

  CFiboFanPage& GetDisplayPage() { return m_DisplayPage; }
  CFiboFanValue& GetValuePage() { return m_ValuePage; }
  CFiboFanProperty& GetRatioPage() { return m_RatioPage; }

 private:
  CFiboFanPage m_DisplayPage;
  CFiboFanValue m_ValuePage;
  CFiboFanProperty m_RatioPage;
};
