// The grid display-item dialogs: a column list chosen from a fixed name table, and the
// settings-file variant of the dynamic grids.
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/profilewriter.h"
#include "basekit/screenmsg.h"
#include "platform/winprofile.h"
#include "widgetplus/dialogs.h"

#include "templatescope.h"

namespace {

// A settings file with more items than this is taken as damaged; the rest is not read.
constexpr int kMaxFileItems = 1000;
// Size in bytes of the buffer ReadItems hands to GetPrivateProfileString, terminator included, so
// a longer item name is cut to 1023 bytes.
constexpr int kNameBufferBytes = 1024;
constexpr UINT kErrorStyle = MB_ICONERROR | MB_TOPMOST;

CString ItemText(CListBox& list, int i) {
  CString s;
  list.GetText(i, s);
  return s;
}

// Index of the item whose whole text equals text without regard to case, -1 if none.
int FindNoCase(CListBox& list, const CString& text) {
  int n = list.GetCount();
  for (int i = 0; i < n; ++i)
    if (ItemText(list, i).CompareNoCase(text) == 0) return i;
  return -1;
}

// Returns a snapshot of the selected indexes in ascending order. Callers may therefore change a
// list while they walk the result, and DeleteSelected relies on the order. No selection, or an
// error count from the list box, gives an empty vector.
std::vector<int> SelectedItems(CListBox& list) {
  int n = list.GetSelCount();
  if (n <= 0) return {};
  std::vector<int> sel(n);
  int got = list.GetSelItems(n, sel.data());
  // Keeps just the entries the list box really filled in; a negative error result becomes an empty
  // selection.
  sel.resize(got > 0 ? got : 0);
  return sel;
}

// Only item i is selected and it holds the caret.
void SelectOnly(CListBox& list, int i) {
  // Index -1 addresses all items at once in a multiple-selection list box. Clearing comes before
  // the range test, so an index outside the list leaves nothing selected.
  list.SetSel(-1, FALSE);
  if (i < 0 || i >= list.GetCount()) return;
  list.SetSel(i, TRUE);
  list.SetCaretIndex(i, TRUE);
}

// Appends the names in offered order and passes over those already shown, whatever their case.
// Items are copied, not moved: the basic list keeps its contents, and GetBasicItemId depends on
// its indexes staying put.
void AddSelected(CListBox& basic, CListBox& shown) {
  for (int i : SelectedItems(basic)) {
    CString text = ItemText(basic, i);
    if (FindNoCase(shown, text) < 0) shown.AddString(text);
  }
}

// Puts the selected names in front of the caret item, keeping their order. With A, B, C shown and
// the caret on B (1), inserting X and Y places them at 1 and 2 and leaves pos at 3, where B now
// stands. B is selected again, so the next insert continues right after Y.
void InsertSelected(CListBox& basic, CListBox& shown) {
  int pos = shown.GetCaretIndex();
  // Without a usable caret position the names go to the front of the list.
  if (pos < 0 || pos > shown.GetCount()) pos = 0;
  for (int i : SelectedItems(basic)) {
    CString text = ItemText(basic, i);
    // A name that is already shown is skipped without advancing pos, so the inserted names stay
    // adjacent.
    if (FindNoCase(shown, text) >= 0) continue;
    shown.InsertString(pos, text);
    ++pos;
  }
  SelectOnly(shown, pos);
}

void DeleteSelected(CListBox& shown) {
  std::vector<int> sel = SelectedItems(shown);
  // Deletes from the highest index down, because each deletion shifts the later items up by one
  // and would make the remaining indexes point at the wrong rows.
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) shown.DeleteString((UINT)*it);
}

enum class Move { kTop, kUp, kDown, kBottom };

// Moves the shown list's current (caret) item and selects it there.
void MoveCurrent(CListBox& shown, Move how) {
  int n = shown.GetCount();
  int cur = shown.GetCaretIndex();
  if (n <= 0 || cur < 0 || cur >= n) return;
  // The target is the index the item has after the move, kept within 0 to n - 1. At either end Up
  // and Down change nothing but the selection.
  int to = cur;
  switch (how) {
    case Move::kTop: to = 0; break;
    case Move::kUp: to = cur > 0 ? cur - 1 : 0; break;
    case Move::kDown: to = cur < n - 1 ? cur + 1 : n - 1; break;
    case Move::kBottom: to = n - 1; break;
  }
  // The text is fetched before the row is deleted. The target also suits the shortened list: in A,
  // B, C, D, moving B down gives to = 2, the deletion leaves A, C, D, and inserting at 2 yields A,
  // C, B, D. For the bottom, to = 3 equals the shortened count and appends.
  if (to != cur) {
    CString text = ItemText(shown, cur);
    shown.DeleteString((UINT)cur);
    shown.InsertString(to, text);
  }
  SelectOnly(shown, to);
}

// Builds a numbered settings key: Key("ItemSz%d", 3) gives "ItemSz3". The format must take exactly
// one int.
CString Key(LPCSTR pszFormat, int i) {
  CString key;
  key.Format(pszFormat, i);
  return key;
}

// One string resource carries both texts, piece 0 the title and piece 1 the description. The
// caller's literals are used just when that resource cannot be loaded.
void LoadHeaderText(CDialogHeader& header, LPCSTR pszTitle, LPCSTR pszDesc) {
  CString text;
  if (text.LoadString(IDS_DSP_HEADER)) {
    header.SetTitleText(ConvertStringTable(text, 0));
    header.SetDescText(ConvertStringTable(text, 1));
  } else {
    header.SetTitleText(pszTitle);
    header.SetDescText(pszDesc);
  }
}

void LayOutHeader(CDialogHeader& header, CWnd* pDialog) {
  header.SetBitmap(IDB_DSP_HEADER, 48, 48, RGB(255, 255, 255));
  header.Init(pDialog);
  header.MoveCtrls(pDialog);
}

}  // namespace

// ---- CDSPItemListDlg: the lists and steps both dialogs share ----------------------------

CDSPItemListDlg::CDSPItemListDlg(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nTemplateId(nIDTemplate) {}
CDSPItemListDlg::~CDSPItemListDlg() = default;

INT_PTR CDSPItemListDlg::DoModal() {
  // The scope has to outlive the modal loop. It may have switched the resource handle, and its
  // destructor puts the old one back once the dialog has closed. The library is passed as a
  // function so that it is loaded only if the template is missing from the chain.
  TemplateScope scope(m_nTemplateId, TerminalResourceLibrary);
  return CDialog::DoModal();
}

// Attaches the two list members to their windows, so the template of each derived dialog must
// contain both control ids. An override has to call this first part too, or the shared steps would
// work on lists without a window.
void CDSPItemListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DSP_SHOWN_LIST, m_lstShown);
  DDX_Control(pDX, IDC_DSP_BASIC_LIST, m_lstBasic);
}

// Both OnOK handlers ask this before they touch any stored data; FALSE means the user has been
// told and the dialog must stay open.
BOOL CDSPItemListDlg::CheckSomeShown() {
  if (m_lstShown.GetCount() > 0) return TRUE;
  ScreenMsgBox(4, IDS_DSP_NEED_ONE_ITEM, this, kErrorStyle);
  return FALSE;
}

// The message maps of the derived dialogs route their buttons here, and double clicks as well: on
// the basic list to add, on the shown list to delete.
void CDSPItemListDlg::OnItemAdd() { AddSelected(m_lstBasic, m_lstShown); }
void CDSPItemListDlg::OnItemInsert() { InsertSelected(m_lstBasic, m_lstShown); }
void CDSPItemListDlg::OnItemDelete() { DeleteSelected(m_lstShown); }
void CDSPItemListDlg::OnItemDeleteAll() { m_lstShown.ResetContent(); }
void CDSPItemListDlg::OnItemTop() { MoveCurrent(m_lstShown, Move::kTop); }
void CDSPItemListDlg::OnItemUp() { MoveCurrent(m_lstShown, Move::kUp); }
void CDSPItemListDlg::OnItemDown() { MoveCurrent(m_lstShown, Move::kDown); }
void CDSPItemListDlg::OnItemBottom() { MoveCurrent(m_lstShown, Move::kBottom); }

// ---- CGridDSPSettingDlg ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGridDSPSettingDlg, CDSPItemListDlg)
  ON_BN_CLICKED(IDC_DSP_ADD, &CGridDSPSettingDlg::OnItemAdd)
  ON_BN_CLICKED(IDC_DSP_INSERT, &CGridDSPSettingDlg::OnItemInsert)
  ON_BN_CLICKED(IDC_DSP_DELETE, &CGridDSPSettingDlg::OnItemDelete)
  ON_BN_CLICKED(IDC_DSP_DELETE_ALL, &CGridDSPSettingDlg::OnItemDeleteAll)
  ON_BN_CLICKED(IDC_DSP_TOP, &CGridDSPSettingDlg::OnItemTop)
  ON_BN_CLICKED(IDC_DSP_UP, &CGridDSPSettingDlg::OnItemUp)
  ON_BN_CLICKED(IDC_DSP_DOWN, &CGridDSPSettingDlg::OnItemDown)
  ON_BN_CLICKED(IDC_DSP_BOTTOM, &CGridDSPSettingDlg::OnItemBottom)
  ON_LBN_DBLCLK(IDC_DSP_BASIC_LIST, &CGridDSPSettingDlg::OnItemAdd)
  ON_LBN_DBLCLK(IDC_DSP_SHOWN_LIST, &CGridDSPSettingDlg::OnItemDelete)
  ON_UPDATE_COMMAND_UI(IDC_DSP_TOP, &CGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(IDC_DSP_UP, &CGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(IDC_DSP_DOWN, &CGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(IDC_DSP_BOTTOM, &CGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(IDC_DSP_DELETE, &CGridDSPSettingDlg::OnUpdateBtn)
  ON_UPDATE_COMMAND_UI(IDC_DSP_ADD, &CGridDSPSettingDlg::OnUpdateOriListBtn)
  ON_UPDATE_COMMAND_UI(IDC_DSP_INSERT, &CGridDSPSettingDlg::OnUpdateOriListBtn)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CGridDSPSettingDlg::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_KICKIDLE, &CGridDSPSettingDlg::OnKickIdle)
END_MESSAGE_MAP()

CGridDSPSettingDlg::CGridDSPSettingDlg(CWnd* pParent, CString strItemNames, UINT nTotalCount, UINT nCurCount,
                                       CPtrArray* pColumns, int nFixedLast, int nFixedBack)
    : CDSPItemListDlg(IDD_GRID_DSP_SETTING, pParent),
      m_strItemNames(strItemNames),
      m_nBaseCount((int)nTotalCount - nFixedBack),
      m_nFixedLast(nFixedLast),
      m_nFixedBack(nFixedBack),
      m_nCurCount(nCurCount),
      m_pColumns(pColumns),
      m_hArrowIcons{nullptr, nullptr} {}

// ExtractIcon hands over icons that the image lists do not own, so they are destroyed here. Each
// one is shared by two buttons and must last as long as the dialog.
CGridDSPSettingDlg::~CGridDSPSettingDlg() {
  for (HICON& h : m_hArrowIcons)
    if (h) ::DestroyIcon(h);
}

void CGridDSPSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDSPItemListDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DSP_ADD, m_btnAdd);
  DDX_Control(pDX, IDC_DSP_INSERT, m_btnInsert);
  DDX_Control(pDX, IDC_DSP_DELETE, m_btnDelete);
  DDX_Control(pDX, IDC_DSP_DELETE_ALL, m_btnDeleteAll);
}

CString CGridDSPSettingDlg::GetItemName(int nId) const { return ConvertStringTable(m_strItemNames, nId); }

BOOL CGridDSPSettingDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the lists and buttons. Filling a list or
  // setting an icon before it would find no window.
  CDialog::OnInitDialog();
  // Offers the movable ids only. With 10 names, m_nFixedLast 0 and m_nFixedBack 1, m_nBaseCount is
  // 9 and ids 1 to 8 are listed; id 0 stays in front and id 9 at the back. List index and id
  // differ by the constant m_nFixedLast + 1, which GetBasicItemId uses to get back to the id.
  for (int i = m_nFixedLast + 1; i < m_nBaseCount; ++i) m_lstBasic.AddString(GetItemName(i));

  SetArrowImage(&m_btnAdd, FALSE);
  SetArrowImage(&m_btnInsert, FALSE);
  SetArrowImage(&m_btnDelete, TRUE);
  SetArrowImage(&m_btnDeleteAll, TRUE);

  GetSaveItems();

  LoadHeaderText(m_header, "", "");
  LayOutHeader(m_header, this);
  // Sets the button states for the first display; afterwards the idle handlers keep them current.
  UpdateDialogControls(this, FALSE);
  return TRUE;
}

// Gives a button the left or right arrow, creating each icon on first use and sharing it between
// buttons of the same direction. A control that is not a CXTButton, or has no window yet, is left
// as it is, and a failure to build the picture only costs the icon.
void CGridDSPSettingDlg::SetArrowImage(CWnd* pButton, BOOL bLeft) {
  auto* pXT = dynamic_cast<CXTButton*>(pButton);
  if (pXT == nullptr || pXT->GetSafeHwnd() == nullptr) return;
  pXT->SetXButtonStyle(0, TRUE);
  int k = bLeft ? 1 : 0;
  if (m_hArrowIcons[k] == nullptr) {
    CBitmap bmp;
    if (!bmp.LoadBitmap(bLeft ? IDB_DSP_ARROW_LEFT : IDB_DSP_ARROW_RIGHT)) return;  // no picture: plain button
    CImageList& images = m_imgArrows[k];
    if (images.GetSafeHandle() == nullptr && !images.Create(10, 9, ILC_COLOR24 | ILC_MASK, 1, 1)) return;
    // White is the mask colour, so the white parts of the bitmap become transparent. The count
    // test avoids adding the picture twice if an earlier call got this far but obtained no icon.
    if (images.GetImageCount() == 0 && images.Add(&bmp, RGB(255, 255, 255)) < 0) return;
    m_hArrowIcons[k] = images.ExtractIcon(0);
  }
  if (m_hArrowIcons[k]) pXT->SetIcon(CSize(10, 9), m_hArrowIcons[k]);
}

// Fills the shown list from the caller's columns, skipping the fixed ones by position at both
// ends. With 5 columns, m_nFixedLast 0 and m_nFixedBack 1, positions 1 to 3 are read.
void CGridDSPSettingDlg::GetSaveItems() {
  if (m_pColumns == nullptr || m_lstShown.GetSafeHwnd() == nullptr) return;
  int n = (int)m_pColumns->GetSize();
  for (int p = m_nFixedLast + 1; p < n - m_nFixedBack; ++p) {
    auto* pCol = static_cast<GRID_DSP_COLUMN*>(m_pColumns->GetAt(p));
    // A stored id that is not a movable item has no name to show; OK drops it.
    if (pCol == nullptr || pCol->nItemId <= m_nFixedLast || pCol->nItemId >= m_nBaseCount) continue;
    m_lstShown.AddString(GetItemName(pCol->nItemId));
  }
}

// Turns a shown text back into its id through its place in the basic list: with m_nFixedLast 0,
// index 2 is id 3. This holds only while that list stays in the order OnInitDialog filled it. If
// two offered names are equal, the first one wins. On a FALSE return for an unknown name, nId is
// untouched.
BOOL CGridDSPSettingDlg::GetBasicItemId(CString strName, int& nId) {
  int index = FindNoCase(m_lstBasic, strName);
  if (index < 0) return FALSE;
  nId = index + m_nFixedLast + 1;
  return nId >= 0 && nId < m_nBaseCount;
}

// Serves the move and delete buttons, which need a selection in the shown list; OnUpdateOriListBtn
// does the same for add and insert with the basic list.
void CGridDSPSettingDlg::OnUpdateBtn(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_lstShown.GetSafeHwnd() && m_lstShown.GetSelCount() > 0);
}

void CGridDSPSettingDlg::OnUpdateOriListBtn(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_lstBasic.GetSafeHwnd() && m_lstBasic.GetSelCount() > 0);
}

LRESULT CGridDSPSettingDlg::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // FALSE leaves controls without an update handler as they are, so the delete-all button is not
  // disabled here.
  UpdateDialogControls(this, FALSE);
  return 0;
}

LRESULT CGridDSPSettingDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  // Zero tells the modal loop that no more idle work is wanted until further messages arrive.
  return 0;
}

// Rebuilds the caller's column array as leading fixed ids, shown items, trailing fixed ids. With
// m_nFixedLast 0, m_nFixedBack 1, m_nBaseCount 9 and three items shown, total is 5: position 0
// gets id 0, positions 1 to 3 the shown ids, and position 4 id 9.
void CGridDSPSettingDlg::OnOK() {
  if (!CheckSomeShown()) return;
  const int n = m_lstShown.GetCount();
  // Without an array to fill, the dialog still closes with IDOK and stores nothing.
  if (m_pColumns == nullptr) {
    EndDialog(IDOK);
    return;
  }
  // The new list is complete before the caller's records go.
  std::vector<int> ids;
  int total = n + m_nFixedBack + m_nFixedLast + 1;
  int nextBack = m_nBaseCount;
  for (int i = 0; i < total; ++i) {
    if (i <= m_nFixedLast) {
      ids.push_back(i);
    } else if (i >= total - m_nFixedBack) {
      ids.push_back(nextBack++);
    } else {
      int id = 0;
      // A text not found in the basic list is left out, so the result can have fewer than total
      // entries.
      if (GetBasicItemId(ItemText(m_lstShown, i - m_nFixedLast - 1), id)) ids.push_back(id);
    }
  }
  // The array holds plain pointers and frees nothing itself. The old records are deleted here, and
  // the new ones added below pass to whoever owns the array.
  for (INT_PTR k = 0; k < m_pColumns->GetSize(); ++k) delete static_cast<GRID_DSP_COLUMN*>(m_pColumns->GetAt(k));
  m_pColumns->RemoveAll();
  for (int id : ids) m_pColumns->Add(new GRID_DSP_COLUMN{id, -1});
  EndDialog(IDOK);
}

// ---- CDynamicGridDSPSettingDlg -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDynamicGridDSPSettingDlg, CDSPItemListDlg)
  ON_BN_CLICKED(IDC_DSP_ADD, &CDynamicGridDSPSettingDlg::OnItemAdd)
  ON_BN_CLICKED(IDC_DSP_INSERT, &CDynamicGridDSPSettingDlg::OnItemInsert)
  ON_BN_CLICKED(IDC_DSP_DELETE, &CDynamicGridDSPSettingDlg::OnItemDelete)
  ON_BN_CLICKED(IDC_DSP_DELETE_ALL, &CDynamicGridDSPSettingDlg::OnItemDeleteAll)
  ON_BN_CLICKED(IDC_DYNDSP_TOP, &CDynamicGridDSPSettingDlg::OnItemTop)
  ON_BN_CLICKED(IDC_DYNDSP_UP, &CDynamicGridDSPSettingDlg::OnItemUp)
  ON_BN_CLICKED(IDC_DYNDSP_DOWN, &CDynamicGridDSPSettingDlg::OnItemDown)
  ON_BN_CLICKED(IDC_DYNDSP_BOTTOM, &CDynamicGridDSPSettingDlg::OnItemBottom)
  ON_LBN_DBLCLK(IDC_DSP_BASIC_LIST, &CDynamicGridDSPSettingDlg::OnItemAdd)
  ON_LBN_DBLCLK(IDC_DSP_SHOWN_LIST, &CDynamicGridDSPSettingDlg::OnItemDelete)
END_MESSAGE_MAP()

CDynamicGridDSPSettingDlg::CDynamicGridDSPSettingDlg(CWnd* pParent, CString strFileName)
    : CDSPItemListDlg(IDD_DYNAMIC_GRID_DSP_SETTING, pParent), m_strFileName(strFileName) {}

// The two arrays own their records for the dialog's lifetime; OnOK may already have emptied
// m_arrUsed, which FreeItems tolerates.
CDynamicGridDSPSettingDlg::~CDynamicGridDSPSettingDlg() {
  FreeItems(m_arrBasic);
  FreeItems(m_arrUsed);
}

void CDynamicGridDSPSettingDlg::FreeItems(CPtrArray& arr) {
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) delete static_cast<GRID_DSP_ITEM*>(arr.GetAt(i));
  arr.RemoveAll();
}

// Reads one numbered item list into arr, dropping earlier records first so that it can be called
// again. The counts of both lists sit in the section "ItemCount", apart from the items. An empty
// file name or a count of zero or less leaves arr empty.
void CDynamicGridDSPSettingDlg::ReadItems(CPtrArray& arr, LPCSTR pszSection, LPCSTR pszCountKey) {
  FreeItems(arr);
  if (m_strFileName.IsEmpty()) return;
  int count = (int)::GetPrivateProfileInt("ItemCount", pszCountKey, 0, m_strFileName);
  if (count <= 0) return;
  if (count > kMaxFileItems) count = kMaxFileItems;
  char name[kNameBufferBytes];
  for (int i = 0; i < count; ++i) {
    auto* pItem = new GRID_DSP_ITEM;
    // A missing key reads as 0, or as an empty name, and the record is added all the same, so the
    // array index always equals the number in the keys.
    pItem->nItemId = (int)::GetPrivateProfileInt(pszSection, Key("Item%d", i), 0, m_strFileName);
    pItem->nWidth = (int)::GetPrivateProfileInt(pszSection, Key("ItemSz%d", i), 0, m_strFileName);
    ::GetPrivateProfileString(pszSection, Key("ItemName%d", i), "", name, sizeof(name), m_strFileName);
    pItem->strName = name;
    pItem->strName.Trim();
    arr.Add(pItem);
  }
}

// The offered items and the chosen ones live in one file under separate sections; SaveShownItems
// writes to the second set only.
void CDynamicGridDSPSettingDlg::ReadGridBasicInfo() { ReadItems(m_arrBasic, "DefaultItems", "DefaultCount"); }
void CDynamicGridDSPSettingDlg::ReadGridUseInfo() { ReadItems(m_arrUsed, "Items", "Count"); }

void CDynamicGridDSPSettingDlg::GetItems(CPtrArray* pRecords, CListBox* pList) {
  if (pRecords == nullptr || pList == nullptr || pList->GetSafeHwnd() == nullptr) return;
  for (INT_PTR i = 0; i < pRecords->GetSize(); ++i)
    if (auto* pItem = static_cast<GRID_DSP_ITEM*>(pRecords->GetAt(i))) pList->AddString(pItem->strName);
}

BOOL CDynamicGridDSPSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Records must be read before GetItems copies their names into a list box. The list boxes hold
  // text only, so OnOK finds the records again by name.
  ReadGridUseInfo();
  GetItems(&m_arrUsed, &m_lstShown);
  ReadGridBasicInfo();
  GetItems(&m_arrBasic, &m_lstBasic);
  LoadHeaderText(m_header, "표시항목 설정창", "표시항목을 설정하실 수 있습니다.\n원하시는 구성 후 확인을 눌러주십시오.");
  LayOutHeader(m_header, this);
  return TRUE;
}

// Writes the items under fresh numbers from 0 in the order given, together with the new count,
// which is what limits a later ReadItems. FALSE means there is no file name or the writer could
// not save.
BOOL CDynamicGridDSPSettingDlg::SaveShownItems(const CPtrArray& items) {
  if (m_strFileName.IsEmpty()) return FALSE;
  // One replacement of the file; keys past the new count and other sections stay.
  CProfileWriter writer(m_strFileName);
  for (INT_PTR j = 0; j < items.GetSize(); ++j) {
    const auto* pItem = static_cast<const GRID_DSP_ITEM*>(items.GetAt(j));
    writer.WriteProfileInt("Items", Key("Item%d", (int)j), pItem->nItemId);
    writer.WriteProfileInt("Items", Key("ItemSz%d", (int)j), pItem->nWidth);
    writer.WriteProfileString("Items", Key("ItemName%d", (int)j), pItem->strName);
  }
  writer.WriteProfileInt("ItemCount", "Count", (int)items.GetSize());
  return writer.Save();
}

void CDynamicGridDSPSettingDlg::OnOK() {
  if (!CheckSomeShown()) return;
  const int n = m_lstShown.GetCount();
  // Each shown text takes its offered record; a text that is no longer offered keeps
  // the record it was read with, so no index is left holding an older item.
  CPtrArray chosen;
  // Looks each text up among the offered records first and the previously used ones second,
  // ignoring case. If "Price" is in both arrays, the offered record supplies id and width. A text
  // found in neither is not saved.
  for (int j = 0; j < n; ++j) {
    CString text = ItemText(m_lstShown, j);
    const GRID_DSP_ITEM* pFound = nullptr;
    for (const CPtrArray* pArr : {&m_arrBasic, &m_arrUsed}) {
      for (INT_PTR k = 0; pFound == nullptr && k < pArr->GetSize(); ++k) {
        auto* pItem = static_cast<const GRID_DSP_ITEM*>(pArr->GetAt(k));
        if (pItem && pItem->strName.CompareNoCase(text) == 0) pFound = pItem;
      }
      if (pFound) break;
    }
    // The array borrows the pointers. The const_cast is needed only because CPtrArray stores
    // void*; SaveShownItems reads the records and does not change them.
    if (pFound) chosen.Add(const_cast<GRID_DSP_ITEM*>(pFound));
  }
  // If saving fails, the dialog stays open with its lists and records intact, so the user can try
  // again or cancel.
  if (!SaveShownItems(chosen)) {
    CString msg;
    msg.Format("显示项设置无法保存: %s", (LPCSTR)m_strFileName);
    ScreenMsgBox(4, 0, this, kErrorStyle, msg);
    return;
  }
  // Some of these pointers may refer to records in m_arrUsed, which the next line deletes, so they
  // are dropped first.
  chosen.RemoveAll();  // the records belong to the two lists
  FreeItems(m_arrUsed);
  EndDialog(IDOK);
}
