/*
 * Ties the shared Fibonacci pages to the retracement by giving them its templates, record offsets
 * and key names. The three pages edit one record, the display page at its head and the others at
 * their offsets. The sheet's constructor adds the pages and then loads the stored defaults into
 * that record.
 */
#include "stratlab/tools/fibonacci/fibo_retracement_sheet.h"

namespace {

constexpr UINT kSheetTemplate = 15020;
constexpr UINT kDisplayTemplate = 15019;
constexpr UINT kValueTemplate = 15317;
constexpr UINT kRatioTemplate = 15316;

// The same section and key stem stand in fibonacci_retracement.cpp, which reads the defaults; both
// places must change together or saved ratios are no longer found.
constexpr const char* kSection = "FIBORETRACEMENT_SECTION";
constexpr const char* kRatioKeyStem = "FIBORET_PROPERTY";

// The second number is an int32 index into FIBORETRACEMENT_STYLE, so {379, 6} edits labelsAtRight.
constexpr FiboCheckBox kBoxes[] = {{9600, 3}, {9601, 4}, {378, 5}, {379, 6}, {384, 7}, {386, 8}};
constexpr int kDependents[] = {379, 384, 386};

static_assert(offsetof(FIBORETRACEMENT_PROPERTY, style) == 0, "the display page edits the head of the record");

}  // namespace

void LoadFiboRetracementDefaults(FIBORETRACEMENT_PROPERTY& record) {
  LoadFiboRetracementDefaults(&record.style, &record.ratios);
}

// The 6 and 3 are the table lengths and must follow the tables.
CFiboRetracementPage::CFiboRetracementPage() : CFiboDisplayPageOf(kDisplayTemplate, kBoxes, 6, kDependents, 3) {
  LoadFiboRetracementDefaults(&m_Style, nullptr);
}

void CFiboRetracementPage::SaveDefaults(const void* pRecord) {
  SaveFiboRetracementStyleDefaults(*static_cast<const FIBORETRACEMENT_STYLE*>(pRecord));
}

CFiboRetValue::CFiboRetValue() : CFiboArcValue(kValueTemplate, offsetof(FIBORETRACEMENT_PROPERTY, values)) {}

CFiboRetProperty::CFiboRetProperty()
    : CFiboArcProperty(kRatioTemplate, offsetof(FIBORETRACEMENT_PROPERTY, ratios), kSection, kRatioKeyStem,
                       FiboRetracementLevels) {}

CFiboRetracementSheet::CFiboRetracementSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<FIBORETRACEMENT_PROPERTY>(kSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_DisplayPage);
  AddToolPage(&m_ValuePage);
  AddToolPage(&m_RatioPage);
  LoadFiboRetracementDefaults(m_Record);
}
