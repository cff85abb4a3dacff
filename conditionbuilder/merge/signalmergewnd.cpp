// CSignalMergeWnd: one order action's items and expression, and its part of the formula.
#include "conditionbuilder/merge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/window_messages.h"
#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "controls/picturebutton.h"
#include "controls/treekeys.h"
#include "legacykit.h"

namespace {

constexpr UINT IDS_EXPRESSION_ERROR = 62716;
constexpr UINT IDS_TOO_MANY_ITEMS = 62711;
constexpr UINT IDS_CLOUD_LINES = 62718;
constexpr int kCloudShift = 25;

// Tests ASCII ranges only, so the result does not depend on the locale, and digits and underscores
// do not count as letters.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Every placeholder and control lookup in the formula builders goes through this check. An index
// outside the array throws an MFC invalid-argument exception, which passes up through
// BuildConditionText and its callers. A template therefore cannot name a control that the array
// does not hold.
const CONDITION_CONTROL& ControlAt(const CConditionControlArray& controls, int index) {
  if (index < 0 || index >= controls.GetSize()) AfxThrowInvalidArgException();
  return *controls[index];
}

// "##k##" replaced by the value of control k (k read as C's atoi reads it); a lone "#" is
// kept, but a "#" that ends the text counts as a pair; a placeholder never closed is
// dropped with everything after it.
CString ExpandPlaceholders(const CString& source, const CConditionControlArray& controls) {
  // Trace for "##0##>5" with control 0 holding "C": the pair at 0 opens, the search starts at 2,
  // finds the closing pair at 3 and resumes at 5, giving "C>5". In "####" the number is empty,
  // which atoi reads as 0, so control 0 is used.
  CString out;
  const int n = source.GetLength();
  for (int i = 0; i < n;) {
    if (source[i] != '#') {
      out += source[i++];
      continue;
    }
    // The first "#" of a pair opens a placeholder, and so does one that is the last character. In
    // "a#b" neither holds, so the "#" is copied as text.
    const bool opens = (i + 1 < n && source[i + 1] == '#') || i == n - 1;
    if (!opens) {
      out += source[i++];
      continue;
    }
    i += (i == n - 1) ? 1 : 2;
    int close = -1, after = -1;
    for (int j = i; j < n; ++j) {
      // A single "#" inside an open placeholder does not close it unless it ends the text. The
      // scan goes on looking for a pair.
      if (source[j] != '#') continue;
      if (j + 1 < n && source[j + 1] == '#') {
        close = j;
        after = j + 2;
        break;
      }
      if (j == n - 1) {
        close = j;
        after = j + 1;
        break;
      }
    }
    if (close < 0) break;
    out += ControlAt(controls, std::atoi(source.Mid(i, close - i))).Value;
    i = after;
  }
  return out;
}

// The separator goes between pieces only, so one piece comes back unchanged and an empty list
// gives an empty string.
CString JoinSeparated(const std::vector<CString>& pieces, const char* separator) {
  CString out;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k) out += separator;
    out += pieces[k];
  }
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignalMergeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(NM_CLICK, IDC_ITEM_TREE, &CSignalMergeWnd::OnTreeClick)
  ON_NOTIFY(NM_DBLCLK, IDC_ITEM_TREE, &CSignalMergeWnd::OnTreeDblClick)
  ON_NOTIFY(TVN_KEYDOWN, IDC_ITEM_TREE, &CSignalMergeWnd::OnTreeKeyDown)
  ON_MESSAGE(WM_SIGNAL_MERGE_TREE_CLICK, &CSignalMergeWnd::OnTreeClicked)
  ON_BN_CLICKED(IDC_EXPAND, &CSignalMergeWnd::OnExpand)
  ON_BN_CLICKED(IDC_CLEAR, &CSignalMergeWnd::OnClear)
  ON_BN_CLICKED(IDC_BRACKET, &CSignalMergeWnd::OnBracket)
  ON_BN_CLICKED(IDC_UNBRACKET, &CSignalMergeWnd::OnUnbracket)
END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_CAPTIONS = 62710;
constexpr UINT IDS_ITEM_BAR_NOTE = 62714;
constexpr UINT IDS_TIP_UNBRACKET = 62722;
constexpr UINT IDS_TIP_BRACKET = 62723;
constexpr UINT IDS_TIP_CLEAR = 62724;
constexpr UINT IDS_TIP_EXPAND = 62725;
constexpr UINT IDS_TIP_COLLAPSE = 62726;
constexpr UINT IDB_LETTERS = 849;
constexpr UINT IDB_CLEAR = 641;
constexpr UINT IDB_BRACKET = 642;
constexpr UINT IDB_UNBRACKET = 643;
constexpr UINT IDB_EXPANDED = 666;
constexpr UINT IDB_COLLAPSED = 667;
// Picture index for condition lines. Item nodes are capped at one less, so pictures 0 to 25 belong
// to items and never run into this one.
constexpr int kConditionLinePicture = 26;
constexpr int kBarHeight = 20;

// The letter pictures, shared by every window while one exists.
CImageList* g_pLetters = nullptr;
// Counts constructed objects, not open windows: the constructor raises it and the destructor
// lowers it. The picture list lives exactly between the first and the last of them.
int g_nWindows = 0;

// Takes one field, counted from 0, of a resource string whose fields are parted by "|". A field
// past the end comes back empty.
CString Piece(UINT id, int index) {
  CString piece;
  AfxExtractSubString(piece, legacykit::LoadResString(id), index, '|');
  return piece;
}

COLORREF FaceColour() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace; }

// The search starts at the parent, so the window itself is not considered. It yields null when no
// such view is among the ancestors, and callers must allow for that.
CFinalMergeView* FinalMergeViewAbove(CWnd* window) {
  for (CWnd* up = window ? window->GetParent() : nullptr; up != nullptr; up = up->GetParent())
    if (auto* view = DYNAMIC_DOWNCAST(CFinalMergeView, up)) return view;
  return nullptr;
}

}  // namespace

CSignalMergeWnd::CSignalMergeWnd() {
  // Only the step from zero objects to one tries to load the pictures. If loading fails the
  // pointer is reset to null, and OnCreate then leaves the tree without pictures instead of
  // failing.
  if (g_nWindows++ == 0 && g_pLetters == nullptr) {
    g_pLetters = new CImageList;
    const HINSTANCE resources = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
    HBITMAP strip = resources ? ::LoadBitmap(resources, MAKEINTRESOURCE(IDB_LETTERS)) : nullptr;
    if (!g_pLetters->Create(16, 16, ILC_COLOR24 | ILC_MASK, 25, 1) || strip == nullptr) {
      delete g_pLetters;
      g_pLetters = nullptr;
    } else {
      CBitmap bitmap;
      // Attach hands the bitmap handle to the CBitmap, which deletes it at the end of this block.
      // That is fine because the image list keeps its own copy. Pure green becomes the transparent
      // colour.
      bitmap.Attach(strip);
      g_pLetters->Add(&bitmap, RGB(0, 255, 0));
    }
  }
}

// Entries hold their items by raw pointer, so the items are deleted by hand before the entries go.
// The shared pictures are released only when the last object is destroyed.
CSignalMergeWnd::~CSignalMergeWnd() {
  for (auto& entry : m_entries) delete entry->item;
  m_entries.clear();
  delete m_pEditor;
  if (--g_nWindows == 0) {
    delete g_pLetters;
    g_pLetters = nullptr;
  }
}

BOOL CSignalMergeWnd::Create(LPCSTR lpszPrefix, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  m_strPrefix = lpszPrefix ? lpszPrefix : "";
  // The prefix decides which order call the finished formula makes. "B_" gives a braced block
  // containing "Buy();", which BuildSignalText places after "Then". A prefix not in this list
  // leaves the action empty.
  const char* call = m_strPrefix == "B_"    ? "Buy();"
                     : m_strPrefix == "EL_" ? "ExitLong();"
                     : m_strPrefix == "S_"  ? "Sell();"
                     : m_strPrefix == "ES_" ? "ExitShort();"
                                            : nullptr;
  m_strAction.Empty();
  if (call != nullptr) m_strAction.Format("{\n\t%s\n}", call);
  return CWnd::Create("STATIC", nullptr, dwStyle, rect, pParent, nID);
}

int CSignalMergeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Any -1 returned from here makes window creation fail, so Create reports FALSE. The children
  // start with empty or provisional rectangles, and LayOut gives them their real places once a
  // size arrives.
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS | TVS_HASLINES |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                        none, this, IDC_ITEM_TREE))
    return -1;
  // The tree only borrows the list. A tree control does not destroy its image list, so the
  // destructor can free the shared one once.
  if (g_pLetters != nullptr) m_wndTree.SetImageList(g_pLetters, TVSIL_NORMAL);
  CFont* font = GetConditionbuilderFont();
  if (!m_wndCaption.Create(Piece(IDS_CAPTIONS, 6), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, none, this,
                           IDC_EXPRESSION_CAPTION))
    return -1;
  if (font != nullptr) m_wndCaption.SetFont(font);
  m_wndCaption.SetBkColor(FaceColour());
  const struct {
    widgetlegacy::CXTRollOverButton* button;
    UINT id, bitmap, tip;
  } buttons[] = {{&m_btnExpand, IDC_EXPAND, IDB_COLLAPSED, IDS_TIP_EXPAND},
                 {&m_btnClear, IDC_CLEAR, IDB_CLEAR, IDS_TIP_CLEAR},
                 {&m_btnBracket, IDC_BRACKET, IDB_BRACKET, IDS_TIP_BRACKET},
                 {&m_btnUnbracket, IDC_UNBRACKET, IDB_UNBRACKET, IDS_TIP_UNBRACKET}};
  for (const auto& b : buttons)
    if (!CreatePictureButton(*b.button, this, b.id, b.bitmap, 15, b.tip)) return -1;
  CRect rect(50, 0, 60, kBarHeight);
  // The editor is created on the heap and may be absent, so the other methods test the pointer
  // before using it. The destructor deletes it.
  m_pEditor = new CColorEditWnd(this, &rect, IDC_EXPRESSION_EDITOR, 4, false);
  if (!::IsWindow(m_pEditor->GetSafeHwnd())) return -1;
  m_pEditor->AddCharSpacing(2);
  m_pEditor->SetColorizer(&m_colorizer);
  m_pEditor->SetSelectionColor(RGB(0, 0, 255));
  m_pEditor->m_bReadOnly = false;
  m_pEditor->ClearUndoHistory();
  // The keywords are added before RecolorAll so that the recolouring already knows them.
  m_colorizer.AddDefaultKeywords();
  m_pEditor->RecolorAll();
  // The editor has to stand above its siblings: when expanded it is 40 high and covers the bottom
  // 20 pixels of the tree.
  m_pEditor->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_pEditor->SetFocus();
  return 0;
}

void CSignalMergeWnd::LayOut(int cx, int cy) {
  // A size message can arrive while the children do not exist yet, so the tree's window is tested
  // first. The editor, which is created last, has its own test below.
  if (cx < 0 || cy < 0 || !::IsWindow(m_wndTree.GetSafeHwnd())) return;
  // With a client area of 500 by 300, the tree takes the top 280 rows. In the bar below, the
  // caption covers x 0 to 50, the editor 50 to 420 and the four buttons 420 to 500. The 130 taken
  // from the editor's width is the caption's 50 plus four buttons of 20.
  m_wndTree.MoveWindow(0, 0, cx, std::max(0, cy - kBarHeight));
  m_wndCaption.MoveWindow(0, cy - kBarHeight, 50, kBarHeight);
  m_btnUnbracket.MoveWindow(cx - 20, cy - kBarHeight, 20, 20);
  m_btnBracket.MoveWindow(cx - 40, cy - kBarHeight, 20, 20);
  m_btnClear.MoveWindow(cx - 60, cy - kBarHeight, 20, 20);
  m_btnExpand.MoveWindow(cx - 80, cy - kBarHeight, 20, 20);
  if (m_pEditor != nullptr && ::IsWindow(m_pEditor->GetSafeHwnd())) {
    m_pEditor->m_nHScrollMode = m_bExpanded ? 1 : 0;
    // Expanding grows the editor upwards: at a height of 300 its top moves from 280 to 260, while
    // the tree and the buttons stay where they are.
    const int height = m_bExpanded ? 2 * kBarHeight : kBarHeight;
    m_pEditor->MoveWindow(50, cy - height, std::max(0, cx - 130), height);
  }
}

void CSignalMergeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayOut(cx, cy);
}

void CSignalMergeWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // The window takes no typing itself, so focus is passed on to the expression editor.
  if (m_pEditor != nullptr && ::IsWindow(m_pEditor->GetSafeHwnd())) m_pEditor->SetFocus();
}

// ---- Items and their nodes ----

CString CSignalMergeWnd::ItemTitle(const CONDITION_ITEM& item) {
  // An item named MA whose listed values are 5 and 20 starts as "MA(5, 20)". The bar note follows:
  // a fixed text when CandleKind is 0, otherwise PrevCandle with its suffix. A common ending
  // closes both forms.
  CString title = item.Name;
  std::vector<CString> values;
  for (INT_PTR i = 0; i < item.Input.GetSize(); ++i) {
    const CONDITION_CONTROL& c = *item.Input[i];
    // This is the same test that BuildInputText uses, so the title shows the values of just those
    // inputs that the formula declares. Change both together.
    if ((c.Type == 7 || c.Type == 9) && !c.Name.IsEmpty()) values.push_back(c.Value);
  }
  if (!values.empty()) title += "(" + JoinSeparated(values, ", ") + ")";
  CString note;
  if (item.CandleKind == 0)
    note.Format(" - %s", Piece(IDS_ITEM_BAR_NOTE, 1).GetString());
  else
    note.Format(" - %s%s", item.PrevCandle.GetString(), Piece(IDS_ITEM_BAR_NOTE, 3).GetString());
  return title + note + Piece(IDS_ITEM_BAR_NOTE, 4);
}

void CSignalMergeWnd::InsertEntryNode(Entry& entry, int nIndex) {
  if (!::IsWindow(m_wndTree.GetSafeHwnd())) return;
  const int picture = std::min(nIndex, kConditionLinePicture - 1);
  entry.node = m_wndTree.InsertItem(ItemTitle(*entry.item), picture, picture, TVI_ROOT, TVI_LAST);
  // The node keeps the address of the Entry. Entries are held through unique_ptr, so that address
  // stays valid when the vector grows or shifts.
  m_wndTree.SetItemData(entry.node, reinterpret_cast<DWORD_PTR>(&entry));
}

// Adds one line for each checked condition, labelled with its control titles, and appends the
// handles to entry.lines. It does not remove old lines, so ReplaceItem must delete them and clear
// the list first.
void CSignalMergeWnd::InsertItemChildren(Entry& entry) {
  if (!::IsWindow(m_wndTree.GetSafeHwnd()) || entry.node == nullptr) return;
  for (INT_PTR k = 0; k < entry.item->Condition.GetSize(); ++k) {
    CONDITION_ENTRY* condition = entry.item->Condition[k];
    if (condition->Check == 0) continue;
    std::vector<CString> titles;
    for (INT_PTR c = 0; c < condition->Controls.GetSize(); ++c) titles.push_back(condition->Controls[c]->Title);
    HTREEITEM line = m_wndTree.InsertItem(JoinSeparated(titles, " "), kConditionLinePicture, kConditionLinePicture,
                                          entry.node, TVI_LAST);
    // RemoveSelectedCondition reads this pointer back to find the condition to uncheck. It points
    // into the item, so the line must not outlive the item.
    m_wndTree.SetItemData(line, reinterpret_cast<DWORD_PTR>(condition));
    entry.lines.push_back(line);
  }
  m_wndTree.SelectSetFirstVisible(entry.node);
  m_wndTree.SelectItem(entry.node);
  m_wndTree.Expand(entry.node, TVE_EXPAND);
}

CSignalMergeWnd::Entry* CSignalMergeWnd::EntryOfNode(HTREEITEM hNode) const {
  // Only item nodes match; a condition line gives null. The test for a null handle keeps an entry
  // that has no node yet from matching a missing selection.
  for (const auto& entry : m_entries)
    if (entry->node == hNode && hNode != nullptr) return entry.get();
  return nullptr;
}

// The position is what ties an entry to its letter: index 0 is A, 1 is B. That makes the order of
// m_entries part of the expression's meaning.
int CSignalMergeWnd::IndexOfEntry(const Entry* pEntry) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].get() == pEntry) return static_cast<int>(i);
  return -1;
}

void CSignalMergeWnd::MarkChanged() {
  if (CFinalMergeView* view = FinalMergeViewAbove(this)) view->SetChanged(TRUE);
}

void CSignalMergeWnd::AddItem(CONDITION_ITEM* pItem) {
  // Takes ownership of the item. At the limit the item is deleted after the message, so the caller
  // must not use it after this call.
  if (pItem == nullptr) return;
  if (GetItemCount() >= kMaxItems) {
    AfxMessageBox(legacykit::LoadResString(IDS_TOO_MANY_ITEMS), MB_OK);
    delete pItem;
    return;
  }
  const int index = GetItemCount();
  auto entry = std::make_unique<Entry>();
  entry->item = pItem;
  // The reference is taken before the unique_ptr is moved into the vector. The move empties the
  // local pointer but leaves the object where it is.
  Entry& added = *entry;
  m_entries.push_back(std::move(entry));
  InsertEntryNode(added, index);
  InsertItemChildren(added);
  AppendLetter(index);
  if (m_pConditionCtrlView != nullptr) m_pConditionCtrlView->EditEntry(added.item, reinterpret_cast<INT_PTR>(added.node));
}

void CSignalMergeWnd::ReplaceItem(CONDITION_ITEM* pItem, HTREEITEM hNode) {
  // The entry keeps its node and position, so its letter and the expression stay as they are. The
  // new item is taken over only once both checks have passed. Title and lines are then rebuilt
  // from it.
  Entry* entry = EntryOfNode(hNode);
  if (entry == nullptr || pItem == nullptr) return;
  delete entry->item;
  entry->item = pItem;
  for (HTREEITEM line : entry->lines) m_wndTree.DeleteItem(line);
  entry->lines.clear();
  m_wndTree.SetItemText(entry->node, ItemTitle(*pItem));
  InsertItemChildren(*entry);
}

void CSignalMergeWnd::DeleteSelectedItem() {
  const HTREEITEM selected = m_wndTree.GetSelectedItem();
  Entry* entry = EntryOfNode(selected);
  if (entry == nullptr) return;
  // The index is worked out before the erase because it gives the letter to remove. Deleting the
  // second of three items turns "A and B and C" into "A and B", where the new B is the former C.
  const int index = IndexOfEntry(entry);
  m_wndTree.DeleteItem(entry->node);
  CCBXMLManager files;
  files.FreeItem(&entry->item);
  m_entries.erase(m_entries.begin() + index);
  if (m_pEditor != nullptr) m_pEditor->SetText(RemoveLetter(ExpressionText(), static_cast<char>('A' + index)));
  // The items behind the deleted one have moved up a letter, so their pictures must follow to
  // agree with the rewritten expression.
  for (int i = index; i < GetItemCount(); ++i) {
    const int picture = std::min(i, kConditionLinePicture - 1);
    m_wndTree.SetItemImage(m_entries[size_t(i)]->node, picture, picture);
  }
}

void CSignalMergeWnd::RemoveSelectedCondition() {
  const HTREEITEM selected = m_wndTree.GetSelectedItem();
  if (selected == nullptr) return;
  const HTREEITEM parent = m_wndTree.GetParentItem(selected);
  // On a condition line, the condition is only unchecked, which keeps it out of the formula, and
  // its line is removed. On an item node this block is skipped and the whole item goes.
  if (parent != nullptr) {
    Entry* entry = EntryOfNode(parent);
    if (entry == nullptr) return;
    auto* condition = reinterpret_cast<CONDITION_ENTRY*>(m_wndTree.GetItemData(selected));
    if (condition != nullptr) condition->Check = 0;
    entry->lines.erase(std::remove(entry->lines.begin(), entry->lines.end(), selected), entry->lines.end());
    m_wndTree.DeleteItem(selected);
    // DeleteSelectedItem works on the current selection, so the item node has to be selected
    // before falling through to it. That happens when no condition of the item remains checked.
    m_wndTree.SelectItem(parent);
    for (INT_PTR k = 0; k < entry->item->Condition.GetSize(); ++k)
      if (entry->item->Condition[k]->Check == 1) return;
  }
  DeleteSelectedItem();
}

// Drops the items, the tree and the expression together, unlike OnClear, which empties the
// expression and keeps the items.
void CSignalMergeWnd::ClearAll() {
  for (auto& entry : m_entries) delete entry->item;
  m_entries.clear();
  if (::IsWindow(m_wndTree.GetSafeHwnd())) m_wndTree.DeleteAllItems();
  if (m_pEditor != nullptr) {
    m_pEditor->Reset();
    m_pEditor->Invalidate();
    m_pEditor->SetFocus();
  }
}

void CSignalMergeWnd::AppendLetter(int nIndex) {
  if (m_pEditor == nullptr) return;
  CString text;
  m_pEditor->GetText(text);
  const char letter = static_cast<char>('A' + nIndex);
  // An empty editor receives the bare letter; otherwise it is joined with " and ". Letters already
  // present are not looked for, so double-clicking the first item under "A and B" gives "A and B
  // and A".
  if (text.IsEmpty()) {
    text = CString(letter, 1);
  } else {
    CString more;
    more.Format(" and %c", letter);
    text += more;
  }
  m_pEditor->SetText(text);
}

void CSignalMergeWnd::SaveSignal(IXMLDOMDocument* pDocument, IXMLDOMElement* pParent) {
  if (pDocument == nullptr || pParent == nullptr) return;
  IXMLDOMElementPtr signal = pDocument->createElement(_bstr_t("Signal"));
  pParent->appendChild(signal);
  signal->setAttribute(_bstr_t("Operation"), _variant_t(_bstr_t(ExpressionText().GetString())));
  CCBXMLManager files;
  // Items are written in entry order. LoadSignal reads them back in document order, and that is
  // how the letters in Operation find their items again.
  for (const auto& entry : m_entries) files.WriteItem(entry->item, pDocument, signal);
}

void CSignalMergeWnd::LoadSignal(IXMLDOMElement* pElement) {
  if (pElement == nullptr) return;
  const _variant_t operation = pElement->getAttribute(_bstr_t("Operation"));
  const CString text = operation.vt == VT_BSTR && operation.bstrVal ? CString(static_cast<const char*>(_bstr_t(operation.bstrVal)))
                                                                    : CString();
  CCBXMLManager files;
  bool any = false;
  // Entries are added directly because AddItem would append a letter for each one and open it in
  // the condition view. The saved expression is set once at the end, and only if an element child
  // was found. Existing entries are kept, so the loaded ones follow them.
  IXMLDOMNodeListPtr children = pElement->GetchildNodes();
  for (LONG i = 0; children && i < children->Getlength(); ++i) {
    IXMLDOMNodePtr child = children->Getitem(i);
    if (!child || child->GetnodeType() != NODE_ELEMENT) continue;
    IXMLDOMElement* element = nullptr;
    if (FAILED(child->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))) || element == nullptr)
      continue;
    // QueryInterface has already added a reference. Passing false lets the smart pointer take it
    // over without adding another, and it is released at the end of the pass.
    IXMLDOMElementPtr formula(element, false);
    CONDITION_ITEM* item = files.ReadItem(formula);
    any = true;
    if (item == nullptr) continue;
    auto entry = std::make_unique<Entry>();
    entry->item = item;
    Entry& added = *entry;
    m_entries.push_back(std::move(entry));
    InsertEntryNode(added, GetItemCount() - 1);
    InsertItemChildren(added);
  }
  if (any && m_pEditor != nullptr) m_pEditor->SetText(text);
}

void CSignalMergeWnd::ApplyColors() {
  const COLORREF face = FaceColour();
  if (::IsWindow(m_wndCaption.GetSafeHwnd())) m_wndCaption.SetBkColor(face);
  for (widgetlegacy::CXTRollOverButton* button : {&m_btnExpand, &m_btnClear, &m_btnBracket, &m_btnUnbracket}) {
    // Buttons that have no window yet are skipped, so colours can be applied before creation.
    if (!::IsWindow(button->GetSafeHwnd())) continue;
    button->SetTransBackColor(face);
    button->Redraw();
  }
}

// ---- The tree and the buttons ----

void CSignalMergeWnd::OnTreeClick(NMHDR*, LRESULT* pResult) {
  // The tree selects the clicked node after this notice.
  PostMessage(WM_SIGNAL_MERGE_TREE_CLICK);
  *pResult = 0;
}

LRESULT CSignalMergeWnd::OnTreeClicked(WPARAM, LPARAM) {
  const HTREEITEM selected = m_wndTree.GetSelectedItem();
  // Only item nodes open in the condition view; a click on a condition line changes nothing there.
  if (selected == nullptr || m_wndTree.GetParentItem(selected) != nullptr) return 0;
  Entry* entry = EntryOfNode(selected);
  if (entry != nullptr && m_pConditionCtrlView != nullptr)
    m_pConditionCtrlView->EditEntry(entry->item, reinterpret_cast<INT_PTR>(entry->node));
  return 0;
}

void CSignalMergeWnd::OnTreeDblClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const HTREEITEM selected = m_wndTree.GetSelectedItem();
  if (selected == nullptr) return;
  // A double click on a condition line removes that condition, and with the last checked one its
  // item too. On an item node it adds the item's letter to the expression again.
  if (m_wndTree.GetParentItem(selected) != nullptr) {
    RemoveSelectedCondition();
  } else if (Entry* entry = EntryOfNode(selected)) {
    AppendLetter(IndexOfEntry(entry));
  }
  MarkChanged();
}

void CSignalMergeWnd::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(pNMHDR);
  // Keys that the scroll helper handles stop here; only the others reach the switch.
  if (treekeys::ScrollByKey(m_wndTree, key->wVKey)) return;
  switch (key->wVKey) {
    case VK_DELETE: RemoveSelectedCondition(); break;
    default: break;
  }
}

void CSignalMergeWnd::ToggleExpanded() {
  m_bExpanded = !m_bExpanded;
  if (m_pEditor != nullptr) m_pEditor->m_nHScrollMode = m_bExpanded ? 1 : 0;
  m_btnExpand.SetBitmaps(m_bExpanded ? IDB_EXPANDED : IDB_COLLAPSED, 15, 15);
  m_btnExpand.SetToolTipText(legacykit::LoadResString(m_bExpanded ? IDS_TIP_COLLAPSE : IDS_TIP_EXPAND));
  CRect client;
  GetClientRect(&client);
  // The window's own size has not changed, so no size message will come and the layout is run by
  // hand.
  LayOut(client.Width(), client.Height());
}

void CSignalMergeWnd::OnExpand() { ToggleExpanded(); }

void CSignalMergeWnd::OnClear() {
  if (m_pEditor == nullptr) return;
  m_pEditor->Reset();
  m_pEditor->Invalidate();
  m_pEditor->SetFocus();
}

void CSignalMergeWnd::OnBracket() {
  if (m_pEditor != nullptr) m_pEditor->WrapSelectionInParens();
}

void CSignalMergeWnd::OnUnbracket() {
  if (m_pEditor != nullptr) m_pEditor->UnwrapSelectionParens();
}

CString CSignalMergeWnd::ExpressionText() const {
  CString text;
  // Without an editor the text stays empty, so callers can treat that case like an empty
  // expression.
  if (m_pEditor != nullptr) m_pEditor->GetText(text);
  return text;
}

// ---- Letters in the expression ----

namespace {

bool IsLetter(char c) { return IsAsciiLetter(c); }

// Deletes the first of "AND", "and", "OR", "or" found at or after start.
void DeleteLastConnective(CString& result, int start) {
  if (result.GetLength() < 3) return;
  start = std::max(0, start);
  // The connectives are tried in this order and the first one present wins, wherever it stands
  // after start. Callers keep start within the last few characters, so the one removed is the one
  // just written.
  for (const char* connective : {"AND", "and", "OR", "or"}) {
    const int at = result.Find(connective, start);
    if (at >= 0) {
      result.Delete(at, static_cast<int>(std::strlen(connective)));
      return;
    }
  }
}

}  // namespace

CString CSignalMergeWnd::NormalizeExpression(const CString& expression) {
  CString s = expression;
  // Spaces inside brackets go first, then the connectives are padded, then doubled spaces are
  // halved. Thus "( A and B )" becomes "(A and B)" and "AandB" becomes "A and B". Only all-lower
  // and all-upper connectives are padded.
  s.Replace("( ", "(");
  s.Replace(" )", ")");
  s.TrimLeft();
  s.Replace("and", " and ");
  s.Replace("or", " or ");
  s.Replace("AND", " AND ");
  s.Replace("OR", " OR ");
  s.Replace("  ", " ");
  s.TrimRight();
  // A single character in parentheses loses them while the text has four characters.
  for (int from = 0;;) {
    const int open = s.Find('(', from);
    if (open < 0) break;
    // In "(A) and B" the bracket at 0 has its partner at 2, so the text becomes "A and B". "((A))"
    // loses only the inner pair and ends as "(A)", because the search moves on to the right. "(A)"
    // alone is too short and stays.
    if (open + 2 < s.GetLength() && s[open + 2] == ')' && s.GetLength() >= 4) {
      s = s.Left(open) + s.Mid(open + 1, 1) + s.Mid(open + 3);
    }
    from = open + 1;
  }
  return s;
}

CString CSignalMergeWnd::RemoveLetter(const CString& expression, char chLetter) {
  // Copies the text while leaving out one letter, taking one neighbouring connective with it and
  // moving later letters down. pending means a removed letter still waits for the connective after
  // it. closedAfter means the letter stood before ")", so the connective before it has already
  // gone and the next one must stay.
  const CString text = NormalizeExpression(expression);
  const char removed = static_cast<char>(chLetter >= 'a' && chLetter <= 'z' ? chLetter - 'a' + 'A' : chLetter);
  CString result;
  bool pending = false, closedAfter = false;
  const int n = text.GetLength();
  for (int i = 0; i < n;) {
    // Removals leave doubled spaces. They are collapsed on each pass because the offsets of 3 and
    // 5 from the end count on single spaces.
    result.Replace("  ", " ");
    const char c = text[i];
    if (!IsLetter(c)) {
      result += c;
      ++i;
      continue;
    }
    int j = i;
    while (j < n && IsLetter(text[j])) ++j;
    // A run of two or more letters is taken as a connective, not as item letters. Removing B from
    // "A and B or C" first builds "A and or"; the "or" after the removed letter is then deleted,
    // and C becomes B, giving "A and B".
    if (j - i >= 2) {
      result += text.Mid(i, j - i);
      if (pending && !closedAfter) {
        DeleteLastConnective(result, result.GetLength() - 3);
        pending = false;
      }
      if (j >= n) break;
      result += text[j];
      i = j + 1;
      continue;
    }
    const char upper = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    if (upper == removed) {
      // Removing B from "(A and B) and C" deletes the "and" before it, since none follows inside
      // the bracket. The outer "and" is kept, C becomes B, and the final normalizing drops the
      // needless brackets: "A and B".
      if (i + 1 < n && text[i + 1] == ')') {
        DeleteLastConnective(result, result.GetLength() - 5);
        pending = true;
        closedAfter = true;
      } else if (i == n - 1) {
        // The last letter has no connective after it, so the one before it goes: "A and B" without
        // B leaves "A". If nothing precedes it, the result is empty.
        if (result.GetLength() > 1) DeleteLastConnective(result, result.GetLength() - 5);
        break;
      } else {
        pending = true;
        closedAfter = false;
      }
      ++i;
      continue;
    }
    // Letters above the removed one move down by one and keep their case, so "c" becomes "b" when
    // B goes. This matches the shift of the entries in DeleteSelectedItem.
    result += upper > removed ? static_cast<char>(c - 1) : c;
    ++i;
  }
  return NormalizeExpression(result);
}

// ---- The formula text ----

CString CSignalMergeWnd::MakeVarName(int nEntry, LPCSTR lpszName) const {
  CString name;
  // With prefix "B_", entry 1 and name "Len" the result is "B_B_Len". The letter keeps two items
  // with equal names apart, and the prefix does the same for different actions.
  name.Format("%s%c_%s", m_strPrefix.GetString(), 'A' + nEntry, lpszName ? lpszName : "");
  return name;
}

void CSignalMergeWnd::ReplaceWord(CString& text, LPCSTR lpszName, LPCSTR lpszReplacement) {
  const CString name(lpszName ? lpszName : "");
  if (name.IsEmpty()) return;
  const CString replacement(lpszReplacement ? lpszReplacement : "");
  // Counting the underscore as part of a word keeps finished names intact: in "B_A_Len" the "Len"
  // follows an underscore and is not prefixed a second time.
  auto isWordChar = [](char c) { return IsAsciiLetter(c) || c == '_'; };
  for (int at = text.Find(name); at >= 0;) {
    const int end = at + name.GetLength();
    const bool before = at == 0 || !isWordChar(text[at - 1]);
    const bool after = end >= text.GetLength() || !isWordChar(text[end]);
    if (before && after) {
      text = text.Left(at) + replacement + text.Mid(end);
      // The search resumes behind the inserted text, because the replacement usually contains the
      // name itself.
      at = text.Find(name, at + replacement.GetLength());
    } else {
      at = text.Find(name, at + 1);
    }
  }
}

CString CSignalMergeWnd::RenameInText(int nEntry, const CString& text) const {
  // Gives the item's own names their prefixed form, matching whole words and case: inputs of type
  // 7, then variables, then conditions. nEntry must be a valid index.
  CString out = text;
  const CONDITION_ITEM& item = *m_entries[size_t(nEntry)]->item;
  for (INT_PTR i = 0; i < item.Input.GetSize(); ++i)
    if (item.Input[i]->Type == 7) ReplaceWord(out, item.Input[i]->Name, MakeVarName(nEntry, item.Input[i]->Name));
  for (INT_PTR i = 0; i < item.Variables.GetSize(); ++i)
    ReplaceWord(out, item.Variables[i]->Name, MakeVarName(nEntry, item.Variables[i]->Name));
  for (INT_PTR i = 0; i < item.Condition.GetSize(); ++i)
    ReplaceWord(out, item.Condition[i]->Name, MakeVarName(nEntry, item.Condition[i]->Name));
  return out;
}

CString CSignalMergeWnd::ExpandTemplate(const CONDITION_ENTRY& entry) const {
  return ExpandPlaceholders(entry.Expression, entry.Controls);
}

CString CSignalMergeWnd::ExpandVarExpression(int nEntry, const CONDITION_VARIABLE& variable) const {
  // The placeholders here count through the item's inputs, whereas ExpandTemplate counts through
  // the condition's own controls. Renaming comes second so that names brought in by control values
  // get their prefix too.
  return RenameInText(nEntry, ExpandPlaceholders(variable.Expression, m_entries[size_t(nEntry)]->item->Input));
}

CString CSignalMergeWnd::BuildConditionText(int nEntry, const CONDITION_ENTRY& entry) const {
  CString text;
  const CString& name = entry.Name;
  auto value = [&](int k) { return ControlAt(entry.Controls, k).Value; };
  auto title = [&](int k) { return ControlAt(entry.Controls, k).Title; };
  // The cloud lines' shifts: the lagging line is read 25 bars on, a leading line 25 back.
  auto shifts = [&](int& shift0, int& shift2) {
    const CString lines = legacykit::LoadResString(IDS_CLOUD_LINES);
    CString lagging, leading1, leading2;
    AfxExtractSubString(lagging, lines, 2, '|');
    AfxExtractSubString(leading1, lines, 3, '|');
    AfxExtractSubString(leading2, lines, 4, '|');
    // An empty resource field never matches, so a missing string means no shift rather than a
    // shift for untitled controls.
    auto is = [](const CString& a, const CString& b) { return !b.IsEmpty() && a.CompareNoCase(b) == 0; };
    const CString t0 = title(0), t2 = title(2);
    shift0 = shift2 = 0;
    // A lagging line puts the shift on the opposite side, while a leading line puts it on its own
    // side. The two can add up: lagging on the left against leading on the right gives shift2 = 25
    // + 25 = 50 and shift0 = 0.
    if (is(t0, lagging))
      shift2 = kCloudShift;
    else if (is(t2, lagging))
      shift0 = kCloudShift;
    if (is(t0, leading1) || is(t0, leading2)) shift0 += kCloudShift;
    if (is(t2, leading1) || is(t2, leading2)) shift2 += kCloudShift;
  };
  switch (entry.Type) {
    case 1:
      text = ExpandTemplate(entry);
      break;
    case 2: {
      const CString v0 = value(0);
      // A nonzero second control asks for a peak, where the previous bar stands above both its
      // neighbours. Zero, or text that is not a number, asks for a trough.
      const char* pattern = std::atoi(value(1)) != 0 ? "%s = %s[2] < %s[1] and %s[1] > %s;\n"
                                                     : "%s = %s[2] > %s[1] and %s[1] < %s;\n";
      text.Format(pattern, name.GetString(), v0.GetString(), v0.GetString(), v0.GetString(), v0.GetString());
      break;
    }
    case 3: {
      const CString v0 = value(0), v1 = value(1), v2 = value(2);
      // Control 0 is the left side, 1 the operator and 2 the right side. With "C", ">" and "O", no
      // cloud lines and the name Cond1, the line reads "Cond1 = C[0] > O[0];".
      int shift0 = 0, shift2 = 0;
      shifts(shift0, shift2);
      text.Format("%s = %s[%d] %s %s[%d];\n", name.GetString(), v0.GetString(), shift0, v1.GetString(), v2.GetString(),
                  shift2);
      break;
    }
    case 4: {
      // Here control 4 supplies the function name, and controls 0 and 2 are its two arguments,
      // shifted as in the comparison.
      const CString v0 = value(0), v2 = value(2), v4 = value(4);
      int shift0 = 0, shift2 = 0;
      shifts(shift0, shift2);
      text.Format("%s = %s(%s[%d], %s[%d]);\n", name.GetString(), v4.GetString(), v0.GetString(), shift0,
                  v2.GetString(), shift2);
      break;
    }
    default:
      text = entry.Expression;
      break;
  }
  // The rename also covers the condition's own name left of the equals sign, which makes it the
  // name that BuildVarText declares.
  return RenameInText(nEntry, text);
}

CString CSignalMergeWnd::BuildInputText() const {
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_entries[size_t(i)]->item;
    if (item.Input.GetSize() == 0) continue;
    std::vector<CString> inputs;
    for (INT_PTR k = 0; k < item.Input.GetSize(); ++k) {
      const CONDITION_CONTROL& control = *item.Input[k];
      if ((control.Type != 7 && control.Type != 9) || control.Name.IsEmpty()) continue;
      CString input;
      // Each input is declared with its value as the default, so Len with value 5 in the first
      // "B_" item gives "B_A_Len(5)".
      input.Format("%s(%s)", MakeVarName(i, control.Name).GetString(), control.Value.GetString());
      inputs.push_back(input);
    }
    text += "Input : " + JoinSeparated(inputs, ", ") + ";\n";
  }
  return text;
}

CString CSignalMergeWnd::BuildVarText() const {
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_entries[size_t(i)]->item;
    if (item.Variables.GetSize() > 0) {
      std::vector<CString> variables;
      for (INT_PTR k = 0; k < item.Variables.GetSize(); ++k) {
        CString variable;
        variable.Format("%s(%s)", MakeVarName(i, item.Variables[k]->Name).GetString(),
                        item.Variables[k]->Value.GetString());
        variables.push_back(variable);
      }
      text += "Var : " + JoinSeparated(variables, ", ") + ";\n";
    }
    CString line;
    // Each item gets these two result variables, even one without variables of its own.
    // BuildSignalText assigns both.
    line.Format("Var : %s(FALSE), %s(FALSE), ", MakeVarName(i, "CondResult").GetString(),
                MakeVarName(i, "TempResult").GetString());
    std::vector<CString> checked;
    for (INT_PTR k = 0; k < item.Condition.GetSize(); ++k) {
      // Unchecked conditions are not declared. BuildSignalText skips by the same test, so every
      // condition it assigns has a declaration.
      if (item.Condition[k]->Check == 0) continue;
      checked.push_back(MakeVarName(i, item.Condition[k]->Name) + "(FALSE)");
    }
    text += line + JoinSeparated(checked, ", ") + ";\n";
  }
  return text;
}

CString CSignalMergeWnd::BuildAssignText() const {
  CString text;
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_entries[size_t(i)]->item;
    for (INT_PTR k = 0; k < item.Variables.GetSize(); ++k) {
      const CString e = ExpandVarExpression(i, *item.Variables[k]);
      // A variable without an expression gets no assignment and keeps the initial value given in
      // its declaration.
      if (e.IsEmpty()) continue;
      CString line;
      line.Format("%s = %s;\n", MakeVarName(i, item.Variables[k]->Name).GetString(), e.GetString());
      text += line;
    }
    text += "\n";
  }
  return text;
}

CString CSignalMergeWnd::BuildSignalText() const {
  if (m_entries.empty()) return CString();
  CString text;
  // Each item is written in three steps: its checked conditions, TempResult as all of them joined
  // by "and", then CondResult. The closing statement uses only the CondResult names.
  for (int i = 0; i < GetItemCount(); ++i) {
    const CONDITION_ITEM& item = *m_entries[size_t(i)]->item;
    std::vector<CString> names;
    for (INT_PTR k = 0; k < item.Condition.GetSize(); ++k) {
      const CONDITION_ENTRY& entry = *item.Condition[k];
      if (entry.Check == 0) continue;
      text += BuildConditionText(i, entry);
      names.push_back(MakeVarName(i, entry.Name));
    }
    const CString temp = MakeVarName(i, "TempResult");
    const CString cond = MakeVarName(i, "CondResult");
    text += temp + " = " + JoinSeparated(names, " and ") + ";\n";
    CString result;
    // CandleKind 1 takes the result from exactly PrevCandle bars ago. Kind 2 is true if any bar
    // from 0 to PrevCandle met the conditions; setting Value1 past the limit ends that loop at the
    // first hit. Any other kind uses the current bar.
    if (item.CandleKind == 1) {
      result.Format("%s = %s[%s];\n", cond.GetString(), temp.GetString(), item.PrevCandle.GetString());
    } else if (item.CandleKind == 2) {
      result.Format(
          "%s = FALSE;\nFor Value1 = 0 to %s\n{\n\tIf %s[Value1] == TRUE Then\n\t{\n\t\t%s = TRUE;\n\t\tValue1 = %s + "
          "1;\n\t}\n}\n",
          cond.GetString(), item.PrevCandle.GetString(), temp.GetString(), cond.GetString(), item.PrevCandle.GetString());
    } else {
      result.Format("%s = %s;\n", cond.GetString(), temp.GetString());
    }
    text += result + "\n";
  }
  // Letters are matched against whole tokens, ignoring case, so the "a" in "and" is left alone.
  // "(A and B)" with prefix "B_" becomes "( B_A_CondResult and B_B_CondResult )".
  std::vector<CString> tokens = SplitTokens(ExpressionText());
  for (CString& token : tokens)
    for (int j = 0; j < GetItemCount(); ++j)
      if (token.CompareNoCase(CString(static_cast<char>('A' + j), 1)) == 0) {
        token = MakeVarName(j, "CondResult");
        break;
      }
  CString joined = JoinSeparated(tokens, " ");
  joined.TrimRight();
  CString statement;
  statement.Format("If %s Then\n%s\n\n", joined.GetString(), m_strAction.GetString());
  return text + statement;
}

std::vector<CString> CSignalMergeWnd::SplitTokens(const CString& expression) {
  CString text = expression;
  text.Trim();
  std::vector<CString> tokens;
  CString current;
  bool previousLetter = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      if (!current.IsEmpty()) tokens.push_back(current);
      current.Empty();
      previousLetter = false;
      continue;
    }
    const bool letter = IsAsciiLetter(c);
    // A token also ends where letters meet other characters, so "(A" splits into "(" and "A"
    // without a space. Neighbouring characters that are not letters stay together, as in "((".
    if (letter != previousLetter && !current.IsEmpty()) {
      tokens.push_back(current);
      current.Empty();
    }
    current += c;
    previousLetter = letter;
  }
  // Trimming leaves no space at the end, so the last token is still waiting here. An empty
  // expression yields a single empty token.
  tokens.push_back(current);
  return tokens;
}

// ---- The check before saving ----

BOOL CSignalMergeWnd::CheckExpression() {
  // Two checks in turn: first that nothing but connectives, brackets and letters of existing items
  // was typed, then that the parser accepts the structure. The parser receives the text as typed,
  // not the stripped copy.
  const CString typed = ExpressionText();
  CString upper = typed;
  upper.MakeUpper();
  auto refuse = [] {
    AfxMessageBox(legacykit::LoadResString(IDS_EXPRESSION_ERROR), MB_OK);
    return FALSE;
  };
  // An empty expression passes only when there are no items to combine.
  if (upper.IsEmpty()) return m_entries.empty() ? TRUE : refuse();
  // The connectives must go before the item letters; removing A first would turn "AND" into "ND"
  // and refuse a valid text. With two items, "A and C" leaves "C" at the end and is refused, since
  // no third item exists.
  for (const char* allowed : {"(", ")", "&&", "||", "AND", "OR"}) upper.Replace(allowed, " ");
  for (int i = 0; i < GetItemCount(); ++i) upper.Remove(static_cast<char>('A' + i));
  upper.Remove(' ');
  if (!upper.IsEmpty()) return refuse();
  CStringParser parser;
  if (parser.Parse(typed, typed.GetLength()) == -1) return refuse();
  return TRUE;
}
