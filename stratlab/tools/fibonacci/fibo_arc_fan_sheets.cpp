#include "stratlab/tools/fibonacci/fibo_arc_fan_sheets.h"

namespace {

constexpr UINT kArcSheetTemplate = 15014;
constexpr UINT kArcDisplayTemplate = 15013;
constexpr UINT kArcValueTemplate = 15315;
constexpr UINT kArcRatioTemplate = 15314;
constexpr UINT kFanSheetTemplate = 15016;
constexpr UINT kFanDisplayTemplate = 15015;
constexpr UINT kFanValueTemplate = 15313;
constexpr UINT kFanRatioTemplate = 15312;

constexpr const char* kArcSection = "FIBOARC_SECTION";
constexpr const char* kFanSection = "FIBOFAN_SECTION";
constexpr const char* kRatioKeyStem = "FIBOFAN_PROPERTY";

constexpr FiboCheckBox kArcBoxes[] = {{9600, 3}, {378, 4}, {384, 5}, {386, 6}};
constexpr int kArcDependents[] = {384, 386};
constexpr FiboCheckBox kFanBoxes[] = {{9600, 3}, {9601, 4}};

static_assert(offsetof(FIBOARC_PROPERTY, style) == 0 && offsetof(FIBOFAN_PROPERTY, style) == 0,
              "the display pages edit the head of the record");

}  // namespace

void LoadFiboArcDefaults(FIBOARC_PROPERTY& record) { LoadFiboArcDefaults(&record.style, &record.ratios); }

void LoadFiboFanDefaults(FIBOFAN_PROPERTY& record) { LoadFiboFanDefaults(&record.style, &record.ratios); }

CFiboArcPage::CFiboArcPage() : CFiboDisplayPageOf(kArcDisplayTemplate, kArcBoxes, 4, kArcDependents, 2) {
  LoadFiboArcDefaults(&m_Style, nullptr);
}

void CFiboArcPage::SaveDefaults(const void* pRecord) {
  SaveFiboArcStyleDefaults(*static_cast<const FIBOARC_STYLE*>(pRecord));
}

CFiboFanPage::CFiboFanPage() : CFiboDisplayPageOf(kFanDisplayTemplate, kFanBoxes, 2, nullptr, 0) {
  LoadFiboFanDefaults(&m_Style, nullptr);
}

void CFiboFanPage::SaveDefaults(const void* pRecord) {
  SaveFiboFanStyleDefaults(*static_cast<const FIBOFAN_STYLE*>(pRecord));
}

CFiboFanValue::CFiboFanValue() : CFiboArcValue(kFanValueTemplate, offsetof(FIBOFAN_PROPERTY, values)) {}

CFiboFanProperty::CFiboFanProperty()
    : CFiboArcProperty(kFanRatioTemplate, offsetof(FIBOFAN_PROPERTY, ratios), kFanSection, kRatioKeyStem,
                       FiboArcFanLevels) {}

CFiboArcSheet::CFiboArcSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<FIBOARC_PROPERTY>(kArcSheetTemplate, strCaption, pTool, pParent),
      m_ValuePage(kArcValueTemplate, offsetof(FIBOARC_PROPERTY, values)),
      m_RatioPage(kArcRatioTemplate, offsetof(FIBOARC_PROPERTY, ratios), kArcSection, kRatioKeyStem, FiboArcFanLevels) {
  AddToolPage(&m_DisplayPage);
  AddToolPage(&m_ValuePage);
  AddToolPage(&m_RatioPage);
  LoadFiboArcDefaults(m_Record);
}

CFiboFanSheet::CFiboFanSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<FIBOFAN_PROPERTY>(kFanSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_DisplayPage);
  AddToolPage(&m_ValuePage);
  AddToolPage(&m_RatioPage);
  LoadFiboFanDefaults(m_Record);
}
