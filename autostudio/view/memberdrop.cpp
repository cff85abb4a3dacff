// The script editor's drop of an object information member.
#include "view/memberdrop.h"

#include "panes/objectinfopane.h"
#include "tables/referencetables.h"
#include "view/scripteditorview.h"

namespace autostudio {

// A method is written with the names of its first prototype, so prototypes (code, qty) and (code)
// of OrderBuy give "OrderBuy(code, qty)". A method without prototypes gives empty parentheses
// through the null list.
CString CMemberDropTarget::DropText(const SPOT_MEMBER_INFO& member) {
  if (member.nKind == kMemberProperty) return member.strName;
  const SpotParameterList* parameters = &member.arParameters;
  if (member.nKind == kMemberMethod) parameters = member.arPrototypes.empty() ? nullptr : &member.arPrototypes.front();
  CString text = member.strName + "(";
  for (size_t i = 0; parameters != nullptr && i < parameters->size(); ++i) {
    if (i > 0) text += ", ";
    text += (*parameters)[i].strName;
  }
  return text + ")";
}

// Shared by entering, moving and dropping. Data that is not a dragged member is refused before the
// caret or the scroll position changes.
DROPEFFECT CMemberDropTarget::Follow(CWnd* pWnd, COleDataObject* pDataObject, CPoint point) {
  if (CObjectInfoPane::GetDraggedMember(pDataObject) == nullptr) return DROPEFFECT_NONE;
  CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
  if (pWnd != &edit) pWnd->MapWindowPoints(&edit, &point, 1);
  const CPoint at = edit.PositionFromPoint(point);
  // PositionFromPoint gives the column in x and the row in y, while SetCaret takes the row first.
  edit.SetCaret(at.y, at.x);
  CRect client;
  edit.GetClientRect(&client);
  const int row = edit.GetRowHeight();
  // Each call scrolls one line at most, so holding the mouse at an edge scrolls as fast as the
  // drag messages come.
  if (row > 0 && point.y < client.top + row && edit.GetTopRow() > 0) edit.SetTopRow(edit.GetTopRow() - 1);
  if (row > 0 && point.y >= client.bottom - row) edit.SetTopRow(edit.GetTopRow() + 1);
  if (::GetFocus() != edit.GetSafeHwnd()) edit.SetFocus();
  return DROPEFFECT_COPY;
}

DROPEFFECT CMemberDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD, CPoint point) {
  return Follow(pWnd, pDataObject, point);
}

DROPEFFECT CMemberDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD, CPoint point) {
  return Follow(pWnd, pDataObject, point);
}

BOOL CMemberDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint point) {
  const SPOT_MEMBER_INFO* member = CObjectInfoPane::GetDraggedMember(pDataObject);
  if (member == nullptr) return FALSE;
  // Places the caret at the final mouse position, which is where the text is then inserted.
  Follow(pWnd, pDataObject, point);
  m_pView->InsertScriptText(DropText(*member), FALSE);
  return TRUE;
}

}  // namespace autostudio
