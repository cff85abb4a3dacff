#include "common/fields.h"

#include "basekit/kitdata.h"

namespace symbolpick {

CString ResString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString ResField(UINT id, int n) { return ConvertStringTable(ResString(id), n); }

COLORREF ScreenBack() { return TIV_AFX_DATA::GetData().clrScreenBack; }
COLORREF BorderColor() { return TIV_AFX_DATA::GetData().clrGridOuterBorder; }
COLORREF NeutralText() { return TIV_AFX_DATA::GetData().clrTextSteady; }
COLORREF LabelText() { return TIV_AFX_DATA::GetData().clrTextDown; }
COLORREF DesignArea1() { return TIV_AFX_DATA::GetData().clrSubBack; }
COLORREF GridCellBack() { return TIV_AFX_DATA::GetData().clrGridCellBack; }

HBRUSH PanelBrush() {
  HBRUSH brush = TIV_AFX_DATA::GetData().hbrScreenBack;
  return brush ? brush : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

CFont* SharedFont() { return &TIV_AFX_DATA::GetData().fontNormal; }
CFont* SecondFont() { return &TIV_AFX_DATA::GetData().fontBold; }

bool HasRecords(CPtrArray* list) {
  for (INT_PTR i = 0; list && i < list->GetSize(); ++i)
    if (list->GetAt(i)) return true;
  return false;
}

}  // namespace symbolpick
