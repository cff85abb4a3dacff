// The script-object pane: its tool bar, its tree of objects and members, and its list work.
#include "panes/scriptobjectpane.h"

#include "controls/panetoolbar.h"

#include <cstring>

#include "app/end_to_end_watch.h"
#include "autoengine/config.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "objects/spotobject.h"
#include "panes/objectinfopane.h"
#include "panes/scriptpropertypane.h"
#include "properties/scriptitems.h"
#include "tables/referencetables.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

constexpr UINT kTreeID = 1000;
constexpr DWORD kTreeStyle = 0xE7FDE9;
constexpr UINT kToolBarResource = 155;
constexpr UINT kImagesBitmap = 701;
constexpr UINT kFirstCommand = 301;
constexpr UINT kDeleteCommand = 314;
// The two limits are counted apart: AddOfCommand subtracts the SPOT_OBJECT_CHARTEX objects before
// it compares with kMaxObjects.
constexpr int kMaxChartEx = 100;
constexpr int kMaxObjects = 1000;
constexpr UINT kLastPrototype = 399;

// The values are image indices in the list loaded from kImagesBitmap, so their order must match
// the bitmap.
enum TreeImage { kImageObject, kImageProperty, kImageMethod, kImageEvent, kImageEventWithHandler, kImageInput };

// The kind each add command makes (0 for the switches and delete).
int KindOfCommand(UINT nID) {
  switch (nID) {
    case 301: return autoshared::SPOT_OBJECT_INPUTVAR;
    case 302: return autoshared::SPOT_OBJECT_MARKETDATA;
    case 303: return autoshared::SPOT_OBJECT_MARKETDATAFX;
    case 304: return autoshared::SPOT_OBJECT_ACCOUNT;
    case 305: return autoshared::SPOT_OBJECT_CHART;
    case 306: return autoshared::SPOT_OBJECT_CHARTEX;
    case 307: return autoshared::SPOT_OBJECT_LIBRARY;
    case 308: return autoshared::SPOT_OBJECT_DATABASE;
    case 309: return autoshared::SPOT_OBJECT_EXCEL;
    case 310: return autoshared::SPOT_OBJECT_DDE;
    case 311: return autoshared::SPOT_OBJECT_OPTION;
    case 312: return autoshared::SPOT_OBJECT_GRID;
    // Commands 313 and 314 end here as well; OnCmdMsg handles both before it calls AddOfCommand,
    // which ignores a negative kind.
    default: return -1;
  }
}

// Parameter names joined by ", ".
CString JoinNames(const SpotParameterList& parameters) {
  // The names "a" and "b" give "a, b"; an empty list gives an empty string, which yields "()" in
  // inserted calls.
  CString joined;
  for (const SPOT_PARAMETER_INFO& parameter : parameters) joined += (joined.IsEmpty() ? "" : ", ") + parameter.strName;
  return joined;
}

// A missing table counts as zero entries. Zero turns the option object from one that is added and
// deleted like others into one that command 311 switches on and off.
int OptionEntries() {
  const COptionTable* options = PropertyOptions();
  return options != nullptr ? options->GetCount() : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CScriptObjectPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(TGN_SELCHANGED, kTreeID, &CScriptObjectPane::OnTreeSelChanged)
  ON_NOTIFY(TGN_DBLCLK, kTreeID, &CScriptObjectPane::OnTreeDblClk)
  ON_COMMAND_RANGE(CScriptObjectPane::kFirstPrototype, kLastPrototype, &CScriptObjectPane::OnPrototype)
END_MESSAGE_MAP()

CString CScriptObjectPane::GetTypeDisplayName(const CString& type) {
  // Spaces are removed first, so "IDispatch *" matches "IDISPATCH*" and gets field 13 of the
  // string. Types that match nothing get field 0.
  CString name = type;
  name.Remove(' ');
  int index = 0;
  if (name.CompareNoCase("BSTR") == 0) index = 1;
  else if (name.CompareNoCase("LONG") == 0 || name.CompareNoCase("ULONG") == 0 || name.CompareNoCase("INT") == 0 ||
           name.CompareNoCase("UINT") == 0)
    index = 2;
  else if (name.CompareNoCase("DOUBLE") == 0) index = 3;
  else if (name.CompareNoCase("BOOL") == 0) index = 4;
  else if (name.CompareNoCase("ARRAY") == 0) index = 5;
  else if (name.CompareNoCase("IDISPATCH*") == 0 || name.CompareNoCase("CLASS") == 0) index = 13;
  return StudioField(StudioString(60014), index);
}

BOOL CScriptObjectPane::Create(CWnd* pParent, CChildFrame* pFrame, CScriptPropertyPane* pProperties) {
  // Both pointers are set before any window exists, because the steps below and the tree's notices
  // use them. The main object comes last: showing and selecting it needs the finished tree with
  // its images and columns.
  m_pFrame = pFrame;
  m_pProperties = pProperties;
  if (!panehost::CreateHost(*this, pParent, 0)) return FALSE;
  if (panehost::CreateToolBar(m_wndToolBar, *this, panehost::kTabStopBarStyle, panehost::kFrameBarID,
                              kToolBarResource)) {
    // Buttons of switched-off kinds go.
    const auto remove = [this](UINT nID) {
      // The index is looked up anew for each command, since deleting a button shifts those after
      // it; a negative index means that the bar has no such button.
      const int index = m_wndToolBar.CommandToIndex(nID);
      if (index >= 0) m_wndToolBar.GetToolBarCtrl().DeleteButton(index);
    };
    // This setting is a number, not a switch: AddOfCommand uses the same value as the most option
    // objects allowed.
    if (CSpotConfigInfo::GetUseOptionObj() < 1) remove(311);
    if (CSpotConfigInfo::GetUseReferenceObj() == 0) remove(313);
    if (CSpotConfigInfo::GetUseFXObj() == 0) remove(303);
  }
  if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kTreeID)) return FALSE;
  m_wndTree.SetStyle(kTreeStyle);
  m_wndTree.SetMsgSender(this);
  if (pParent != nullptr && pParent->GetFont() != nullptr) m_wndTree.SetFont(pParent->GetFont());
  // The tree is given a pointer to the list, so the list is a member and lives as long as the
  // pane.
  if (LoadMaskedImages(m_imageList, kImagesBitmap)) m_wndTree.SetImageList(&m_imageList);
  const CString titles = StudioString(60009);
  for (int i = 0; i < 2; ++i) m_wndTree.InsertColumn(StudioField(titles, i), TGCF_LEFT, 100);
  CSpotObject* main = m_pFrame->CreateObject(autoshared::SPOT_OBJECT_MAIN, -1);
  if (main == nullptr) return FALSE;
  main->SetName(main->GetClassName());
  ShowObject(main, TGI_LAST);
  SelectObject(main);
  return TRUE;
}

void CScriptObjectPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutBelowToolBar(m_wndToolBar, m_wndTree, cx, cy);
}

void CScriptObjectPane::OnSetFocus(CWnd*) {
  if (m_wndTree.GetSafeHwnd() != nullptr) m_wndTree.SetFocus();
}

// Only top-level entries are visited. Member entries carry the same pObject in their nodes, but
// they are children and so are never returned in place of the object's own entry.
CTreeGridItem* CScriptObjectPane::FindObjectItem(const CSpotObject* pObject) const {
  if (m_wndTree.GetSafeHwnd() == nullptr || pObject == nullptr) return nullptr;
  for (CTreeGridItem* item = m_wndTree.GetRootItem(); item != nullptr; item = m_wndTree.GetNextSiblingItem(item)) {
    const auto* node = reinterpret_cast<const Node*>(m_wndTree.GetItemData(item));
    if (node != nullptr && node->pObject == pObject) return item;
  }
  return nullptr;
}

// The tree entry of the object the window lists before this one (TGI_FIRST for the first).
CTreeGridItem* CScriptObjectPane::ItemBefore(const CSpotObject* pObject) const {
  // The new entry must follow the window's order. With main, A and a new B in the list, B goes
  // after A's entry. An object without a tree entry is passed over and the one before it is tried;
  // an object not in the list at all goes to the end.
  const auto& objects = m_pFrame->GetObjects();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].get() == pObject) {
      for (size_t j = i; j > 0; --j)
        if (CTreeGridItem* item = FindObjectItem(objects[j - 1].get())) return item;
      return TGI_FIRST;
    }
  return TGI_LAST;
}

// Builds the object's entry and one child for each member its class has in the frame's object
// table. Each entry's item data is a raw pointer to a Node owned by m_nodes. The nodes are
// allocated singly, so growth of the vector doesn't move them and the pointers stay valid.
void CScriptObjectPane::ShowObject(CSpotObject* pObject, CTreeGridItem* hAfter) {
  if (m_wndTree.GetSafeHwnd() == nullptr || pObject == nullptr) return;
  const int image = pObject->GetKind() == autoshared::SPOT_OBJECT_INPUTVAR ? kImageInput : kImageObject;
  CTreeGridItem* item = m_wndTree.InsertItem(pObject->GetName(), image, image, nullptr, hAfter);
  auto node = std::make_unique<Node>();
  node->pObject = pObject;
  Node* owner = node.get();
  m_wndTree.SetItemData(item, reinterpret_cast<DWORD_PTR>(owner));
  m_nodes.push_back(std::move(node));
  CMainFrame* frame = CMainFrame::Get();
  // Without the main frame there is no member table, and the object shows as a single entry.
  if (frame == nullptr) return;
  const CObjectInfoTable& info = frame->GetObjectInfo();
  for (int i = 0; i < info.GetObjectCount(); ++i) {
    const SPOT_OBJECT_INFO& entry = info.GetObject(i);
    // The table is searched by class name, not by the object's own name, and the first match ends
    // the search.
    if (entry.strName != pObject->GetClassName()) continue;
    const auto add = [&](const std::vector<SPOT_MEMBER_INFO>& members, int nKind, int nImage) {
      for (const SPOT_MEMBER_INFO& member : members) {
        CTreeGridItem* child = m_wndTree.InsertItem(member.strName, nImage, nImage, item, TGI_LAST);
        m_wndTree.SetItemText(child, GetTypeDisplayName(member.strType), 1);
        auto memberNode = std::make_unique<Node>();
        memberNode->nKind = nKind;
        memberNode->pOwner = owner;
        memberNode->pObject = pObject;
        // This points into the frame's object table, so the table must not be rebuilt or moved
        // while the tree shows its members.
        memberNode->pMember = &member;
        m_wndTree.SetItemData(child, reinterpret_cast<DWORD_PTR>(memberNode.get()));
        m_nodes.push_back(std::move(memberNode));
      }
    };
    add(entry.arProperties, kNodeProperty, kImageProperty);
    add(entry.arMethods, kNodeMethod, kImageMethod);
    add(entry.arEvents, kNodeEvent, kImageEvent);
    break;
  }
}

void CScriptObjectPane::AddLoadedObject(CSpotObject* pObject) {
  if (pObject == nullptr) return;
  // Counting loaded objects lets automatic names continue after them: once two objects of a kind
  // are loaded, the next unnamed one gets number 3.
  ++m_counters[pObject->GetKind()];
  ShowObject(pObject, TGI_LAST);
}

int CScriptObjectPane::GetNamingCounter(int nKind) const {
  // Looks the kind up without inserting it, which operator[] would do; a kind not counted yet
  // gives 0.
  const auto at = m_counters.find(nKind);
  return at != m_counters.end() ? at->second : 0;
}

// Creates the object in the window's list, names it and shows it at the matching place in the
// tree. It neither checks limits nor marks the document as changed; AddOfCommand does both.
CSpotObject* CScriptObjectPane::AddObject(int nKind, LPCSTR lpszName) {
  // Input parameters stay at the end; other kinds go before the first of them.
  int position = -1;
  if (nKind != autoshared::SPOT_OBJECT_INPUTVAR) {
    const auto& objects = m_pFrame->GetObjects();
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->GetKind() == autoshared::SPOT_OBJECT_INPUTVAR) {
        // In a list of main, a chart and an input parameter the position is 2, so a new object
        // lands between the chart and the parameter.
        position = static_cast<int>(i);
        break;
      }
  }
  CSpotObject* object = m_pFrame->CreateObject(nKind, position);
  if (object == nullptr) return nullptr;
  CString name = lpszName != nullptr ? lpszName : "";
  // The counter rises only when a name is made up here, and deleting an object does not lower it,
  // so the deleted object's number is not handed out again.
  if (name.IsEmpty()) name.Format("%s%d", static_cast<LPCSTR>(object->GetClassName()), ++m_counters[nKind]);
  object->SetName(name);
  // ItemBefore searches the window's list, so the object must already have been created there.
  ShowObject(object, ItemBefore(object));
  // Where its entry is on the screen, for end-to-end runs.
  CRect rect;
  CTreeGridItem* item = FindObjectItem(object);
  if (item != nullptr && m_wndTree.GetItemRect(item, 0, &rect)) {
    m_wndTree.ClientToScreen(&rect);
    CString where;
    where.Format("%s %d %d", static_cast<LPCSTR>(name), rect.CenterPoint().x, rect.CenterPoint().y);
    WatchStrategy("object-added", where);
  }
  return object;
}

CSpotObject* CScriptObjectPane::AddSingleObject(int nKind) {
  // Main stands at 0 and these objects follow it directly. The reference object takes position 2
  // when the option object is switched on, which keeps the option object ahead of it.
  const int position = nKind == autoshared::SPOT_OBJECT_REFERENCE && m_pFrame->m_nOptionData ? 2 : 1;
  CSpotObject* object = m_pFrame->CreateObject(nKind, position);
  if (object == nullptr) return nullptr;
  object->SetName(object->GetClassName());
  ShowObject(object, ItemBefore(object));
  return object;
}

// Removes the first object of the kind only. Returning from inside the loop matters, since the
// deleted object must not be touched again. The selection and the tree entry go before the object,
// because both refer to it.
BOOL CScriptObjectPane::RemoveObjectOfKind(int nKind) {
  for (CSpotObject* object : m_pFrame->ObjectsOfKind(nKind)) {
    if (m_pSelected == object) SelectObject(nullptr);
    if (CTreeGridItem* item = FindObjectItem(object)) m_wndTree.DeleteItem(item);
    m_pFrame->DeleteObject(object);
    MarkModified();
    return TRUE;
  }
  return FALSE;
}

void CScriptObjectPane::MarkModified() {
  if (CDocument* doc = m_pFrame->GetActiveDocument()) doc->SetModifiedFlag(TRUE);
}

// The record holds three texts of up to 256 bytes each, at offsets 0, 256 and 512. The selected
// object gets it first; if there is none or it returns 0, nothing is marked as changed.
int CScriptObjectPane::OnSelectItem(const char* pRecord) {
  if (m_pSelected == nullptr || m_pSelected->OnSelectItem(pRecord) == 0) return 0;
  MarkModified();
  // strnlen stops at the field's end, so a text that fills all 256 bytes without a terminator does
  // not run into the next field.
  CString name(pRecord, static_cast<int>(strnlen(pRecord, 256))), code(pRecord + 256, static_cast<int>(strnlen(pRecord + 256, 256))),
      shortCode(pRecord + 512, static_cast<int>(strnlen(pRecord + 512, 256)));
  code.TrimRight();
  CString line;
  line.Format("%s %s|%s|%s", static_cast<LPCSTR>(m_pSelected->GetName()), static_cast<LPCSTR>(name), static_cast<LPCSTR>(code),
              static_cast<LPCSTR>(shortCode));
  WatchStrategy("object-symbol", line);
  return 1;
}

// Selecting through the tree makes it send TGN_SELCHANGED, and SelectionChanged then records the
// object and shows its properties. The direct path below serves null, an object without an entry,
// one whose entry is already selected, and a notice that did not set m_pSelected.
void CScriptObjectPane::SelectObject(CSpotObject* pObject) {
  CTreeGridItem* item = FindObjectItem(pObject);
  if (item != nullptr && m_wndTree.GetSelectedItem() != item) {
    m_wndTree.SelectItem(item, FALSE, TRUE);  // the tree's notice shows the properties
    // The notice has already done the work, so the properties are not shown a second time.
    if (m_pSelected == pObject) return;
  }
  m_pSelected = pObject;
  if (m_pProperties != nullptr && m_pProperties->GetSafeHwnd() != nullptr) m_pProperties->ShowObject(pObject);
}

void CScriptObjectPane::SetObjectText(CSpotObject* pObject, LPCSTR lpszText) {
  if (CTreeGridItem* item = FindObjectItem(pObject)) m_wndTree.SetItemText(item, lpszText);
}

void CScriptObjectPane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) { ExchangeColumnWidths(pSection, m_wndTree, 2); }

void CScriptObjectPane::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
  SelectionChanged(m_wndTree.GetSelectedItem());
  *pResult = 0;
}

void CScriptObjectPane::SelectionChanged(CTreeGridItem* hItem) {
  const auto* node = hItem != nullptr ? reinterpret_cast<const Node*>(m_wndTree.GetItemData(hItem)) : nullptr;
  // Without a property pane this returns before m_pSelected is set; SelectObject then sets it
  // itself.
  if (node == nullptr || m_pProperties == nullptr) return;
  if (node->nKind == kNodeObject) {
    m_pSelected = node->pObject;
    m_pProperties->ShowObject(node->pObject);
    return;
  }
  // While a member is selected no object counts as selected, so the delete command is disabled and
  // OnSelectItem returns 0.
  m_pSelected = nullptr;
  if (node->nKind == kNodeProperty) m_pProperties->ShowProperty(node->pMember);
  else if (node->nKind == kNodeMethod) m_pProperties->ShowMethod(node->pMember);
  else m_pProperties->ShowEvent(node->pMember);
}

// The main object always stays, and the reference object is removed through its switch, command
// 313. An option object can be deleted only when the option table has entries; otherwise command
// 311 switches it off.
BOOL CScriptObjectPane::CanDeleteSelected() const {
  if (m_pSelected == nullptr) return FALSE;
  const int kind = m_pSelected->GetKind();
  if (kind == autoshared::SPOT_OBJECT_MAIN || kind == autoshared::SPOT_OBJECT_REFERENCE) return FALSE;
  return kind != autoshared::SPOT_OBJECT_OPTION || OptionEntries() > 0;
}

void CScriptObjectPane::AddOfCommand(UINT nID) {
  const int kind = KindOfCommand(nID);
  // The kinds switched off in the engine's settings have no button and are not added.
  if (kind < 0 || (nID == 303 && CSpotConfigInfo::GetUseFXObj() == 0) || (nID == 311 && CSpotConfigInfo::GetUseOptionObj() < 1))
    return;
  // n counts the objects other than main, input parameters and the reference object, and it
  // includes those counted in x and o.
  int n = 0, x = 0, o = 0;
  for (const auto& object : m_pFrame->GetObjects()) {
    const int k = object->GetKind();
    if (k != autoshared::SPOT_OBJECT_MAIN && k != autoshared::SPOT_OBJECT_INPUTVAR && k != autoshared::SPOT_OBJECT_REFERENCE) ++n;
    if (k == autoshared::SPOT_OBJECT_CHARTEX) ++x;
    if (k == autoshared::SPOT_OBJECT_OPTION) ++o;
  }
  CString notice;
  // This comes before the limits because the command may be about to remove the object, which no
  // limit should prevent.
  if (kind == autoshared::SPOT_OBJECT_OPTION && OptionEntries() == 0) {
    SwitchObject(kind);
    return;
  }
  if (kind == autoshared::SPOT_OBJECT_CHARTEX && x > kMaxChartEx - 1) {
    notice.Format(StudioString(60050), kMaxChartEx);
    AfxMessageBox(notice, MB_OK | MB_ICONWARNING);
    return;
  }
  if (kind == autoshared::SPOT_OBJECT_OPTION && o >= CSpotConfigInfo::GetUseOptionObj()) {
    notice.Format(StudioString(60060), CSpotConfigInfo::GetUseOptionObj());
    AfxMessageBox(notice, MB_OK | MB_ICONWARNING);
    return;
  }
  // With 1050 objects counted in n, 60 of them SPOT_OBJECT_CHARTEX, 990 remain and another may be
  // added; at 1000 the notice appears. Input parameters are not in n, but adding one is refused
  // here too once the limit is reached.
  if (n - x >= kMaxObjects) {
    notice.Format(StudioString(60036), kMaxObjects);
    AfxMessageBox(notice, MB_OK | MB_ICONWARNING);
    return;
  }
  if (AddObject(kind, "") != nullptr) MarkModified();
}

// Turns the single object of a kind on or off. The frame's flag records which state holds; it also
// drives the check mark in OnCmdMsg and the position chosen in AddSingleObject. Any kind other
// than the option object is treated as the reference object.
void CScriptObjectPane::SwitchObject(int nKind) {
  int& flag = nKind == autoshared::SPOT_OBJECT_OPTION ? m_pFrame->m_nOptionData : m_pFrame->m_nReferenceData;
  if (flag) {
    RemoveObjectOfKind(nKind);
    flag = 0;
  } else {
    AddSingleObject(nKind);
    flag = 1;
  }
  MarkModified();
}

void CScriptObjectPane::DeleteSelectedObject() {
  if (!CanDeleteSelected()) return;
  // The object and its neighbour are fetched first: SelectObject(nullptr) clears m_pSelected, and
  // the entry can't be asked for its sibling once it is deleted.
  CSpotObject* object = m_pSelected;
  CTreeGridItem* item = FindObjectItem(object);
  CTreeGridItem* previous = item != nullptr ? m_wndTree.GetPrevSiblingItem(item) : nullptr;
  SelectObject(nullptr);
  if (item != nullptr) m_wndTree.DeleteItem(item);
  m_pFrame->DeleteObject(object);
  MarkModified();
  // With main, A and B in the tree, deleting B selects A. Without a previous entry the first one
  // is taken, so the property pane has something to show again.
  CTreeGridItem* next = previous != nullptr ? previous : m_wndTree.GetRootItem();
  if (next != nullptr) m_wndTree.SelectItem(next, FALSE, TRUE);
}

BOOL CScriptObjectPane::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Only commands 301 to 314 are handled here. A non-null pHandlerInfo is MFC asking who would
  // handle the command, not an order to run it, so it goes to the base class.
  if (nID < kFirstCommand || nID > kDeleteCommand || pHandlerInfo != nullptr)
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  if (nCode == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(pExtra);
    // The add commands stay enabled even at a limit; AddOfCommand explains the refusal when one is
    // chosen.
    if (nID == kDeleteCommand) ui->Enable(CanDeleteSelected());
    else ui->Enable(TRUE);
    // The option button shows a check only while it works as a switch, that is, with an empty
    // option table.
    if (nID == 311) ui->SetCheck(OptionEntries() == 0 && m_pFrame->m_nOptionData);
    if (nID == 313) ui->SetCheck(m_pFrame->m_nReferenceData);
    return TRUE;
  }
  // Any other notification code is left for the rest of the command routing.
  if (nCode != CN_COMMAND) return FALSE;
  if (nID == kDeleteCommand) DeleteSelectedObject();
  else if (nID == 313 && CSpotConfigInfo::GetUseReferenceObj() != 0) SwitchObject(autoshared::SPOT_OBJECT_REFERENCE);
  else if (nID == 313) return TRUE;
  else AddOfCommand(nID);
  // TRUE ends the routing even when nothing was added, so no other target receives the command.
  return TRUE;
}

CAutostudioView* CScriptObjectPane::EditorView() const {
  CView* view = m_pFrame != nullptr ? m_pFrame->GetActiveView() : nullptr;
  // With no active view, the window in the frame's first pane is tried. The casts give null for a
  // window of another class, so callers must expect null.
  if (view == nullptr && m_pFrame != nullptr) view = DYNAMIC_DOWNCAST(CView, m_pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
  return DYNAMIC_DOWNCAST(CAutostudioView, view);
}

void CScriptObjectPane::OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  CTreeGridItem* item = reinterpret_cast<NMTREEGRID*>(pNMHDR)->pItem;
  if (m_wndTree.IsItem(item)) DoubleClickItem(item);
  *pResult = 0;
}

// Nothing is left to do here: DoubleClickItem takes the chosen entry from TrackPopup's return
// value.
void CScriptObjectPane::OnPrototype(UINT) {}

// Writes into the script what the entry stands for: an input parameter's name, "Object.Property",
// "Object.Method(a, b)", or an event function. Without a node, its object or an editor view it
// does nothing.
void CScriptObjectPane::DoubleClickItem(CTreeGridItem* hItem) {
  const auto* node = hItem != nullptr ? reinterpret_cast<const Node*>(m_wndTree.GetItemData(hItem)) : nullptr;
  CAutostudioView* view = EditorView();
  if (node == nullptr || node->pObject == nullptr || view == nullptr) return;
  const CString object = node->pObject->GetName();
  const CString member = node->pMember != nullptr ? node->pMember->strName : CString();
  CString text;
  switch (node->nKind) {
    case kNodeObject:
      // For other kinds text stays empty, and the check at the end inserts nothing.
      if (node->pObject->GetKind() == autoshared::SPOT_OBJECT_INPUTVAR) text = object;
      break;
    case kNodeProperty:
      text.Format("%s.%s", object.GetString(), member.GetString());
      break;
    case kNodeMethod: {
      const std::vector<SpotParameterList>& prototypes = node->pMember->arPrototypes;
      CString parameters;
      // A method without prototypes falls through both branches and is written with empty
      // parentheses.
      if (prototypes.size() == 1) {
        parameters = JoinNames(prototypes.front());
      } else if (prototypes.size() > 1) {
        // One entry per prototype; closing the menu writes nothing.
        CMenu menu;
        if (!menu.CreatePopupMenu()) return;
        for (size_t i = 0; i < prototypes.size(); ++i)
          menu.AppendMenu(MF_STRING, kFirstPrototype + static_cast<UINT>(i), JoinNames(prototypes[i]));
        CPoint at;
        ::GetCursorPos(&at);
        // A position of -1, -1 is no usable menu position, so the menu opens just inside the
        // pane's upper left corner instead.
        if (at.x == -1 && at.y == -1) {
          at = CPoint(5, 5);
          ClientToScreen(&at);
        }
        const UINT chosen = CAutostudioView::TrackPopup(menu, at, this);
        // Entry i has the ID kFirstPrototype + i, so the second entry gives index 1. A closed menu
        // yields a value outside this range, and the script stays as it is.
        if (chosen < kFirstPrototype || chosen >= kFirstPrototype + prototypes.size()) return;
        parameters = JoinNames(prototypes[chosen - kFirstPrototype]);
      }
      text.Format("%s.%s(%s)", object.GetString(), member.GetString(), parameters.GetString());
      break;
    }
    case kNodeEvent: {
      // An event that already has its function is only looked up, so a second double-click doesn't
      // write the function twice.
      if (view->HasEventFunction(object, member)) {
        CString header;
        header.Format("function %s_%s", object.GetString(), member.GetString());
        view->FindScriptText(header, TRUE);
        return;
      }
      CString stub;
      stub.Format("\nfunction %s_%s(%s)\n{\n    \n}\n", object.GetString(), member.GetString(),
                  JoinNames(node->pMember->arParameters).GetString());
      view->InsertScriptText(stub, TRUE);
      // The image changes at once, without waiting for the next scan of the script.
      m_wndTree.SetItemImage(hItem, kImageEventWithHandler, kImageEventWithHandler);
      return;
    }
    default:
      return;
  }
  if (!text.IsEmpty()) view->InsertScriptText(text, FALSE);
}

// An event counts as handled when the script contains its exact header, such as "function
// Chart1_OnOpen(". The closing "(" keeps a longer event name that begins the same way from
// matching. This is a plain text search, so other spacing or letter case is not found, while a
// header inside a comment is.
void CScriptObjectPane::UpdateEventImages(const CString& strScript, BOOL bClear) {
  if (m_wndTree.GetSafeHwnd() == nullptr) return;
  for (CTreeGridItem* root = m_wndTree.GetRootItem(); root != nullptr; root = m_wndTree.GetNextSiblingItem(root))
    for (CTreeGridItem* child = m_wndTree.GetChildItem(root); child != nullptr; child = m_wndTree.GetNextSiblingItem(child)) {
      const auto* node = reinterpret_cast<const Node*>(m_wndTree.GetItemData(child));
      if (node == nullptr || node->nKind != kNodeEvent || node->pObject == nullptr) continue;
      CString header;
      header.Format("function %s_%s(", node->pObject->GetName().GetString(), node->pMember->strName.GetString());
      const int image = strScript.Find(header) >= 0 ? kImageEventWithHandler : kImageEvent;
      // Without bClear images only change to handled; an event whose function is gone keeps its
      // image until a call with bClear.
      if (image == kImageEventWithHandler || bClear) m_wndTree.SetItemImage(child, image, image);
    }
}

void CScriptObjectPane::RefreshEventImages(CAutostudioView* pView) {
  // Only adds handled marks, from the view passed in; the other overload scans the pane's own
  // editor view and also takes marks away.
  if (pView != nullptr) UpdateEventImages(pView->GetEditCtrl().GetText(), FALSE);
}

void CScriptObjectPane::RefreshEventImages(const CString&) {
  CAutostudioView* view = EditorView();
  if (view == nullptr) return;
  UpdateEventImages(view->GetEditCtrl().GetText(), TRUE);
  m_wndTree.Invalidate(FALSE);
}

}  // namespace autostudio
