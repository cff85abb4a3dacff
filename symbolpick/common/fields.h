#pragma once
// Small readers shared by the library's windows: fixed-width record fields as text, the
// texts of the language resources, the shared colours and fonts in the roles the windows
// give them, and whether a code list holds records.
#include <cstddef>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

namespace symbolpick {

// A fixed-width field of a record up to its first NUL, trailing blanks removed.
#define SP_FIELD(record, member) ::FieldText((record)->member, sizeof((record)->member), FieldTrim::TrailingSpaces)

// Field n of a '|'-separated string of the resources (empty when missing).
CString ResField(UINT id, int n);
CString ResString(UINT id);

// Roles of the shared record: screen background, border, neutral and label texts, the
// panel brush (a stock one when the terminal made none), the two shared fonts.
COLORREF ScreenBack();
COLORREF BorderColor();
COLORREF NeutralText();
COLORREF LabelText();
COLORREF DesignArea1();
COLORREF GridCellBack();
HBRUSH PanelBrush();
CFont* SharedFont();
CFont* SecondFont();

// Whether a list holds at least one record (null entries are none).
bool HasRecords(CPtrArray* list);

}  // namespace symbolpick
