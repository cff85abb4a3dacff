/*
 * Builds the one-page sheet that edits a FIBOLINE_STYLE record; the page's style and the sheet's
 * record both start from the stored line defaults.
 */
#include "stratlab/tools/fibonacci/fibo_line_sheet.h"

namespace {

constexpr UINT kSheetTemplate = 15018;
constexpr UINT kDisplayTemplate = 15017;

// Control id, then the index of the int32 field that CFiboDisplayPage exchanges with it.
constexpr FiboCheckBox kBoxes[] = {{378, 3}, {388, 4}};
constexpr int kDependents[] = {388};

}  // namespace

CFiboLinePage::CFiboLinePage() : CFiboDisplayPageOf(kDisplayTemplate, kBoxes, 2, kDependents, 1) {
  LoadFiboLineDefaults(&m_Style);
}

void CFiboLinePage::SaveDefaults(const void* pRecord) { SaveFiboLineDefaults(*static_cast<const FIBOLINE_STYLE*>(pRecord)); }

CFiboLineSheet::CFiboLineSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<FIBOLINE_STYLE>(kSheetTemplate, strCaption, pTool, pParent) {
  AddToolPage(&m_DisplayPage);
  LoadFiboLineDefaults(&m_Record);
}
