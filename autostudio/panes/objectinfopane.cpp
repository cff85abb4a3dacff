// The object information and screen data panes.
#include "panes/objectinfopane.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/mainframe.h"
#include "platform/winclipboard.h"
#include "properties/scriptitems.h"
#include "panes/scriptobjectpane.h"
#include "tables/referencetables.h"
#include "toolkitpro/xtppropexchange.h"
#include "view/scripteditorview.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

// Builds a tree grid from the object table and turns its rows back into script text or a drag
// payload. Fill makes the rows once, at creation, and each member row keeps the address of its
// record as item data; GetMember reads it back for the insertion text and the drag. The records
// are not copied, so the table must outlive the pane and its lists must not reallocate while rows
// exist. The grid packs that address with the process id, and GetDraggedMember tests both at the
// drop. The second pane shares only the column width exchange and the window building.
constexpr UINT kGridID = 1000;
constexpr UINT kImagesBitmap = 701;
constexpr DWORD kGridWindowStyle = 0x50000200;
constexpr DWORD kObjectInfoStyle = 0xE7FDE9;
constexpr DWORD kScreenDataStyle = 0xE77FE9;
constexpr DWORD kNameFormat = 0x104144;
constexpr DWORD kTypeFormat = 0x104444;
// Field index in string 60014 of the label Fill writes before a constant's value.
constexpr int kConstantType = 14;

// Indices into the images cut from bitmap 701; parameter rows reuse the property image.
enum InfoImage { kImageObject = 0, kImageProperty = 1, kImageMethod = 2, kImageEvent = 4, kImageConstants = 6,
                 kImageConstant = 7 };

// Events take the default colour: AddMember is called with the property, method and event images
// only.
COLORREF MemberColour(int nImage) {
  switch (nImage) {
    case kImageProperty: return RGB(0, 128, 255);
    case kImageMethod: return RGB(136, 0, 0);
    default: return RGB(153, 0, 153);
  }
}

// What a dragged member carries: the process and the record's address.
struct DraggedMember {
  // A clipboard format name is shared across the session, so another process can offer this
  // format, and an address from there means nothing here.
  int32_t nProcess;
  const SPOT_MEMBER_INFO* pMember;
};

// Compares addresses and does not read through pMember, so even a pointer that no longer refers to
// a record can be tested. A copy of a record with equal contents is not a match.
BOOL IsTableMember(const CObjectInfoTable& table, const SPOT_MEMBER_INFO* pMember) {
  for (int i = 0; i < table.GetObjectCount(); ++i) {
    const SPOT_OBJECT_INFO& object = table.GetObject(i);
    for (const auto* list : {&object.arProperties, &object.arMethods, &object.arEvents})
      for (const SPOT_MEMBER_INFO& member : *list)
        if (&member == pMember) return TRUE;
  }
  return FALSE;
}

// Null when there is no frame, no active child window, or the active view is of another class.
CAutostudioView* ActiveStrategyView() {
  CMainFrame* frame = CMainFrame::Get();
  CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
  return child != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, child->GetActiveView()) : nullptr;
}

}  // namespace

CLIPFORMAT ObjectInfoClipFormat() {
  // Registered once, on the first call; later calls return the same number.
  static const CLIPFORMAT format = static_cast<CLIPFORMAT>(::RegisterClipboardFormat("ObjectInfoClipFormat"));
  return format;
}

// One routine serves both directions. Saving a column 1 that is 140 wide hands 140 to PX_Int under
// Col1Width; loading lets PX_Int replace that 140 and then applies the result. The columns must be
// inserted before widths are loaded, because SetColumnWidth is called for all nColumns indices.
void ExchangeColumnWidths(CXTPPropExchangeXMLNode* pSection, CTreeGridCtrl& grid, int nColumns) {
  if (pSection == nullptr) return;
  for (int i = 0; i < nColumns; ++i) {
    CString key;
    key.Format("Col%dWidth", i);
    // Without a window or without that column there is no width to ask for, so 100 stands in.
    int width = grid.GetSafeHwnd() != nullptr && i < grid.GetColumnCount() ? grid.GetColumnWidth(i) : 100;
    PX_Int(pSection, key, width, 100);
    if (pSection->IsLoading() && grid.GetSafeHwnd() != nullptr) grid.SetColumnWidth(i, width);
  }
}

BOOL LoadMaskedImages(CImageList& images, UINT nBitmap) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nBitmap)) return FALSE;
  // Magenta stays the mask when no memory DC can be made to read the corner pixel.
  COLORREF mask = RGB(255, 0, 255);
  CDC dc;
  if (dc.CreateCompatibleDC(nullptr)) {
    CBitmap* old = dc.SelectObject(&bitmap);
    mask = dc.GetPixel(0, 0);
    // The bitmap has to leave the DC before images.Add uses it, since an image list cannot take a
    // bitmap that is still selected.
    dc.SelectObject(old);
  }
  if (!images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 8)) return FALSE;
  // Add gives the index of the first new image, or -1 on failure.
  return images.Add(&bitmap, mask) >= 0;
}

// ---- The grid's drag -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CObjectInfoGrid, CTreeGridCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CObjectInfoGrid::OnLButtonDown(UINT nFlags, CPoint point) {
  CTreeGridCtrl::OnLButtonDown(nFlags, point);
  // Remembers the row only; the drag waits until OnMouseMove sees enough movement. A press that
  // hits no row leaves a null here and so arms nothing.
  m_pPressed = HitTest(point);
  m_pressedAt = point;
}

void CObjectInfoGrid::OnMouseMove(UINT nFlags, CPoint point) {
  CTreeGridCtrl::OnMouseMove(nFlags, point);
  // The class handles no button-up message, so the first move with the button released is what
  // disarms an old press.
  if ((nFlags & MK_LBUTTON) == 0 || m_pPressed == nullptr) {
    m_pPressed = nullptr;
    return;
  }
  // Both axes must stay within the system drag distance for the press to remain a click. With a
  // distance of 4, moving 4 pixels does nothing and moving 5 on either axis starts the drag.
  if (std::abs(point.x - m_pressedAt.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
      std::abs(point.y - m_pressedAt.y) <= ::GetSystemMetrics(SM_CYDRAG))
    return;
  auto* pane = dynamic_cast<CObjectInfoPane*>(GetParent());
  // The row may have gone between press and move, so the grid is asked whether it still knows the
  // pointer before it is used.
  const SPOT_MEMBER_INFO* member = pane != nullptr && IsItem(m_pPressed) ? pane->GetMember(m_pPressed) : nullptr;
  // Disarmed before the drag begins, so one press leads to at most one attempt, whether or not the
  // row carries a record.
  m_pPressed = nullptr;
  if (member == nullptr) return;
  // Global memory passed through OLE data transfer has to be moveable, hence the lock around the
  // writes.
  HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(DraggedMember));
  if (hGlobal == nullptr) return;
  auto* carried = static_cast<DraggedMember*>(::GlobalLock(hGlobal));
  carried->nProcess = static_cast<int32_t>(::getpid());
  carried->pMember = member;
  ::GlobalUnlock(hGlobal);
  // The press may have left the mouse captured by the grid; DoDragDrop needs the capture for its
  // own tracking.
  if (GetCapture() == this) ReleaseCapture();
  auto* source = new COleDataSource;  // released below; it frees the block
  source->CacheGlobalData(ObjectInfoClipFormat(), hGlobal);
  // Returns only after the drop or the cancel, so the source can be released straight after it.
  source->DoDragDrop(DROPEFFECT_COPY);
  source->InternalRelease();
}

// ---- Object information ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CObjectInfoPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(TGN_DBLCLK, kGridID, &CObjectInfoPane::OnGridDoubleClick)
END_MESSAGE_MAP()

BOOL CObjectInfoPane::Create(CWnd* pParent, UINT nID, const CObjectInfoTable& table) {
  // Keeps the table's address, not a copy. It must be set before Fill, which dereferences it
  // without a test.
  m_pTable = &table;
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  if (!panehost::CreateGrid(m_wndGrid, *this, pParent, kGridWindowStyle, kGridID, kObjectInfoStyle)) return FALSE;
  // A missing bitmap is not an error: the pane is still created, without images. The list is a
  // member because the grid is given its address and goes on using it.
  if (LoadMaskedImages(m_images, kImagesBitmap)) m_wndGrid.SetImageList(&m_images);
  const CString titles = StudioString(60025);
  const DWORD formats[] = {kNameFormat, kTypeFormat, kNameFormat};
  for (int i = 0; i < 3; ++i) m_wndGrid.InsertColumn(StudioField(titles, i), formats[i], 100);
  Fill();
  return TRUE;
}

// Meant to run once per pane: it appends rows and never clears. Entry i of m_objectItems is the
// row of table object i, which GetObjectItem and SelectObjectInfo rely on, so objects must not be
// skipped or reordered here.
void CObjectInfoPane::Fill() {
  const CObjectInfoTable& table = *m_pTable;
  const CString classType = CScriptObjectPane::GetTypeDisplayName("CLASS");
  for (int i = 0; i < table.GetObjectCount(); ++i) {
    const SPOT_OBJECT_INFO& object = table.GetObject(i);
    CTreeGridItem* item = m_wndGrid.InsertItem(object.strName, kImageObject, kImageObject);
    m_wndGrid.SetItemTextColor(item, 0, RGB(0, 0, 255));
    m_wndGrid.SetItemText(item, classType, 1);
    m_wndGrid.SetItemText(item, object.strComment, 2);
    m_objectItems.push_back(item);
    for (const SPOT_MEMBER_INFO& member : object.arProperties) AddMember(item, member, kImageProperty);
    for (const SPOT_MEMBER_INFO& member : object.arMethods) AddMember(item, member, kImageMethod);
    for (const SPOT_MEMBER_INFO& member : object.arEvents) AddMember(item, member, kImageEvent);
  }
  // The constants' heading stays out of m_objectItems, which would otherwise no longer match the
  // table's indices. Neither it nor the constants get a record as item data.
  CTreeGridItem* constants = m_wndGrid.InsertItem("TivSpot Constants", kImageConstants, kImageConstants);
  const CString constantType = StudioField(StudioString(60014), kConstantType);
  for (int i = 0; i < table.GetConstCount(); ++i) {
    const SPOT_CONST_INFO& constant = table.GetConst(i);
    CTreeGridItem* item = m_wndGrid.InsertItem(constant.strName, kImageConstant, kImageConstant, constants);
    m_wndGrid.SetItemTextBold(item, 0, TRUE);
    m_wndGrid.SetItemTextColor(item, 0, RGB(144, 144, 0));
    CString type;
    // With a label T and a value 5 the type column reads T(5).
    type.Format("%s(%s)", constantType.GetString(), constant.strValue.GetString());
    m_wndGrid.SetItemText(item, type, 1);
    m_wndGrid.SetItemText(item, constant.strComment, 2);
  }
}

// Adds one row per parameter list, so a method with two prototypes gives two sibling rows that
// share one record. For a method only arPrototypes counts; for other kinds arParameters does, and
// an empty one gives a row without children.
void CObjectInfoPane::AddMember(CTreeGridItem* pObject, const SPOT_MEMBER_INFO& member, int nImage) {
  std::vector<const SpotParameterList*> lists;
  if (member.nKind == kMemberMethod)
    for (const SpotParameterList& prototype : member.arPrototypes) lists.push_back(&prototype);
  else if (!member.arParameters.empty())
    lists.push_back(&member.arParameters);
  const CString type = CScriptObjectPane::GetTypeDisplayName(member.strType);
  const auto addItem = [&](const SpotParameterList* pParameters) {
    CTreeGridItem* item = m_wndGrid.InsertItem(member.strName, nImage, nImage, pObject);
    m_wndGrid.SetItemTextColor(item, 0, MemberColour(nImage));
    m_wndGrid.SetItemText(item, type, 1);
    m_wndGrid.SetItemText(item, member.strComment, 2);
    // The reference is to the element inside the table, so its address remains usable after this
    // call and is the one IsTableMember later looks for.
    m_wndGrid.SetItemData(item, reinterpret_cast<DWORD_PTR>(&member));
    m_memberItems.emplace_back(&member, item);
    if (pParameters == nullptr) return;
    for (const SPOT_PARAMETER_INFO& parameter : *pParameters) {
      CTreeGridItem* child = m_wndGrid.InsertItem(parameter.strName, kImageProperty, kImageProperty, item);
      m_wndGrid.SetItemText(child, CScriptObjectPane::GetTypeDisplayName(parameter.strType), 1);
      m_wndGrid.SetItemText(child, parameter.strComment, 2);
    }
  };
  // A member without any list still needs its one row.
  if (lists.empty()) addItem(nullptr);
  for (const SpotParameterList* list : lists) addItem(list);
}

const SPOT_MEMBER_INFO* CObjectInfoPane::GetMember(CTreeGridItem* pItem) const {
  // The pointer is checked against the grid before its data is read, so null or a removed row
  // gives null.
  if (!m_wndGrid.IsItem(pItem)) return nullptr;
  return reinterpret_cast<const SPOT_MEMBER_INFO*>(m_wndGrid.GetItemData(pItem));
}

CTreeGridItem* CObjectInfoPane::GetObjectItem(int nObject) const {
  return nObject >= 0 && nObject < static_cast<int>(m_objectItems.size()) ? m_objectItems[static_cast<size_t>(nObject)]
                                                                           : nullptr;
}

// Rows come back in the order AddMember made them, which for a method is the order of its
// prototypes.
std::vector<CTreeGridItem*> CObjectInfoPane::GetMemberItems(const SPOT_MEMBER_INFO* pMember) const {
  std::vector<CTreeGridItem*> items;
  for (const auto& [member, item] : m_memberItems)
    if (member == pMember) items.push_back(item);
  return items;
}

void CObjectInfoPane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) { ExchangeColumnWidths(pSection, m_wndGrid, 3); }

void CObjectInfoPane::SelectObjectInfo(LPCSTR lpszName) {
  if (lpszName == nullptr || m_pTable == nullptr) return;
  const CObjectInfoTable& table = *m_pTable;
  // Objects are searched completely before any member. If an early object has a property X and a
  // later object is itself named X, the object is selected. The comparison is exact, including
  // case.
  for (int i = 0; i < table.GetObjectCount(); ++i) {
    if (table.GetObject(i).strName != lpszName) continue;
    m_wndGrid.SelectItem(m_objectItems[static_cast<size_t>(i)]);
    m_wndGrid.Expand(m_objectItems[static_cast<size_t>(i)], TVE_EXPAND);
    return;
  }
  for (int i = 0; i < table.GetObjectCount(); ++i) {
    const SPOT_OBJECT_INFO& object = table.GetObject(i);
    for (const auto* list : {&object.arProperties, &object.arMethods, &object.arEvents})
      for (const SPOT_MEMBER_INFO& member : *list) {
        if (member.strName != lpszName) continue;
        const std::vector<CTreeGridItem*> items = GetMemberItems(&member);
        if (items.empty()) continue;
        // The row lies inside its object's branch, so the parent is opened before the row is
        // selected. Of several prototypes the first is taken.
        m_wndGrid.Expand(m_wndGrid.GetParentItem(items.front()), TVE_EXPAND);
        m_wndGrid.SelectItem(items.front());
        m_wndGrid.Expand(items.front(), TVE_EXPAND);
        return;
      }
  }
}

CString CObjectInfoPane::InsertionText(CTreeGridItem* pItem) const {
  if (!m_wndGrid.IsItem(pItem)) return CString();
  const SPOT_MEMBER_INFO* member = GetMember(pItem);
  // Objects, constants and parameters have no record and give their name column; for a constant
  // that is its name, not its value.
  if (member == nullptr) return m_wndGrid.GetItemText(pItem, 0);
  if (member->nKind != kMemberMethod) return member->strName;
  CString text;
  text.Format("%s(", member->strName.GetString());
  // The names are read from the child rows, not the record, because only the row tells which
  // prototype was chosen. A method Foo with rows a and b gives "Foo(a, b)"; without children it
  // gives "Foo()".
  for (CTreeGridItem* child = m_wndGrid.GetChildItem(pItem); child != nullptr; child = m_wndGrid.GetNextSiblingItem(child)) {
    if (child != m_wndGrid.GetChildItem(pItem)) text += ", ";
    text += m_wndGrid.GetItemText(child, 0);
  }
  return text + ")";
}

BOOL CObjectInfoPane::InsertItemText(CTreeGridItem* pItem) {
  CAutostudioView* view = ActiveStrategyView();
  const CString text = InsertionText(pItem);
  // An item the grid does not know yields an empty text, so a double click beside the rows inserts
  // nothing.
  if (view == nullptr || text.IsEmpty()) return FALSE;
  view->InsertScriptText(text, FALSE);
  return TRUE;
}

const SPOT_MEMBER_INFO* CObjectInfoPane::GetDraggedMember(COleDataObject* pDataObject) {
  if (pDataObject == nullptr || !pDataObject->IsDataAvailable(ObjectInfoClipFormat())) return nullptr;
  HGLOBAL hGlobal = pDataObject->GetGlobalData(ObjectInfoClipFormat());
  if (hGlobal == nullptr) return nullptr;
  // Starts zeroed, so a block that is too short or cannot be locked leaves pMember null and is
  // refused below.
  DraggedMember carried{};
  // GlobalSize may report more than was asked for, so a larger block is accepted and only a
  // smaller one refused.
  const bool whole = ::GlobalSize(hGlobal) >= sizeof carried;
  if (const void* data = whole ? ::GlobalLock(hGlobal) : nullptr) {
    std::memcpy(&carried, data, sizeof carried);
    ::GlobalUnlock(hGlobal);
  }
  ::GlobalFree(hGlobal);
  // Only a record of this process's object information is taken.
  CMainFrame* frame = CMainFrame::Get();
  // The process is compared first, then the address is looked up in the frame's table. A pane
  // built on a different table would have its drags refused here.
  if (carried.nProcess != static_cast<int32_t>(::getpid()) || carried.pMember == nullptr || frame == nullptr ||
      !IsTableMember(frame->GetObjectInfo(), carried.pMember))
    return nullptr;
  return carried.pMember;
}

void CObjectInfoPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can arrive while the host window is being created, before the grid exists.
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.MoveWindow(0, 0, cx, cy);
}

void CObjectInfoPane::OnSetFocus(CWnd*) {
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.SetFocus();
}

void CObjectInfoPane::OnGridDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
  InsertItemText(reinterpret_cast<NMTREEGRID*>(pNMHDR)->pItem);
  *pResult = 0;
}

// ---- Screen data ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScreenDataPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CScreenDataPane::Create(CWnd* pParent, UINT nID) {
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  // The grid has the same id as the one in the object information pane; each is a child of its own
  // host, so their notifications do not mix.
  if (!panehost::CreateGrid(m_wndGrid, *this, pParent, kGridWindowStyle, kGridID, kScreenDataStyle)) return FALSE;
  m_wndGrid.InsertColumn("이름", kNameFormat, 100);
  m_wndGrid.InsertColumn("인덱스", kTypeFormat, 100);
  return TRUE;
}

void CScreenDataPane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) { ExchangeColumnWidths(pSection, m_wndGrid, 2); }

void CScreenDataPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.MoveWindow(0, 0, cx, cy);
}

void CScreenDataPane::OnSetFocus(CWnd*) {
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.SetFocus();
}

}  // namespace autostudio
