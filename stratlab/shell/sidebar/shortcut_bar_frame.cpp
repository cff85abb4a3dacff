// The side bar frame: the host's folder list built into a folder bar, the search line over
// every searchable tree, one-click mode, the strategy-tool and formula-editor items, and
// the state kept in ".\TivChartShortCut.ini" and with the chart.
#include <filesystem>

#include "formulaui/composition.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/winmodule.h"
#include "platform/winnls.h"
#include "platform/winprocess.h"
#include "stratlab/shell/sidebar/shortcutbarframe.h"
#include "stratengine/main.h"
#include "stratlab/shell/sidebartrees/sidebartrees.h"
#include "stratlab/shell/formulatrees.h"
#include "stratengine/ifsystemchart.h"

namespace {

// The leading ".\" makes Windows look in the process's current directory; a bare file name would
// mean the Windows directory.
constexpr char kIniFile[] = ".\\TivChartShortCut.ini";
constexpr UINT kFolderCaptions = 62680;
constexpr UINT kToolItems = 62681;
constexpr UINT kEditorItems = 62682;
constexpr UINT kSearchNothingMore = 62679;
constexpr UINT kSearchButtons = 62710;
constexpr UINT kOneClickOff = 787;
constexpr UINT kOneClickOn = 788;
constexpr char kEditorClass[] = "FormulaEditorClass_4";
constexpr char kEditorProgram[] = "formulapad.exe";
// Indexed by the item's position in the editor folder, so the order must match the captions in
// string 62681's companion, kEditorItems.
constexpr int kEditorRequests[] = {8, 9, 10, 11, 13};  // new indicator, ShowMe, PaintBar, signal, user function
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// The entries point at members of the frames: OnCreate adds one and OnDestroy must remove it,
// because Find refills every combo listed here.
CPtrArray gSearchCombos;  // CComboBox* of every live bar

// Turns a folder bit into its index for m_nFolderIndex and m_bFolderMade: 1 gives 0, 8 gives 3,
// 512 gives 9. Zero, a mix such as 3, or a higher bit gives -1.
int BitIndex(int bit) {
  for (int i = 0; i < 10; ++i)
    if (bit == (1 << i)) return i;
  return -1;
}

// ResetContent also clears the edit field, so what the user has typed is saved first and put back
// after the history is loaded.
void FillCombo(CComboBox& combo) {
  if (!combo.m_hWnd) return;
  CString text;
  combo.GetWindowText(text);
  combo.ResetContent();
  const CStringArray& history = sidebar::SearchHistory();
  for (INT_PTR i = 0; i < history.GetSize(); ++i) combo.AddString(history[i]);
  combo.SetWindowText(text);
}

}  // namespace

IMPLEMENT_DYNCREATE(CShortCutBarFrame, CWnd)

BEGIN_MESSAGE_MAP(CShortCutBarFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_XT_OUTBAR_NOTIFY, &CShortCutBarFrame::OnBarNotify)
  ON_COMMAND(CShortCutBarFrame::kIdFind, &CShortCutBarFrame::OnFind)
  ON_COMMAND(CShortCutBarFrame::kIdNext, &CShortCutBarFrame::OnNext)
  ON_COMMAND(CShortCutBarFrame::kIdOneClick, &CShortCutBarFrame::OnOneClick)
END_MESSAGE_MAP()

CShortCutBarFrame::CShortCutBarFrame()
    : m_pBar(nullptr),
      m_pIndicatorTree(nullptr),
      m_pShowMeTree(nullptr),
      m_pPaintBarTree(nullptr),
      m_pSignalTree(nullptr),
      m_pMarketTree(nullptr),
      m_pChartTypeTree(nullptr),
      m_pInterestTree(nullptr),
      m_pReferTree(nullptr),
      m_nFolderIndex{},
      m_bFolderMade{},
      m_nOpenFolder(0),
      m_nSearchPair(0),
      m_bRestart(0),
      m_hSearchItem(nullptr),
      m_pTopWindow(nullptr),
      m_pLink(nullptr),
      m_bOneClick(0),
      m_nChartMode(0) {}

// The trees are children of the bar and go first; each window is destroyed before its object is
// deleted. After a normal window destruction the handles are already null and just the objects
// remain. The search pairs merely point at trees, so freeing a pair leaves its tree alone.
CShortCutBarFrame::~CShortCutBarFrame() {
  for (CWnd* tree : std::initializer_list<CWnd*>{m_pIndicatorTree, m_pShowMeTree, m_pPaintBarTree, m_pSignalTree, m_pMarketTree,
                                                  m_pChartTypeTree, m_pInterestTree, m_pReferTree}) {
    if (tree && tree->m_hWnd) tree->DestroyWindow();
    delete tree;
  }
  if (m_pBar && m_pBar->m_hWnd) m_pBar->DestroyWindow();
  delete m_pBar;
  for (INT_PTR i = 0; i < m_searchList.GetSize(); ++i) delete static_cast<SearchPair*>(m_searchList[i]);
}

// The frame frees itself with its window, so it must be made with new and not be touched after the
// window is destroyed.
void CShortCutBarFrame::PostNcDestroy() { delete this; }

// The ini section of the chart mode. Null marks a mode without a side bar: OnCreate then builds
// nothing and OnDestroy stores nothing.
LPCSTR CShortCutBarFrame::Section() const {
  switch (m_nChartMode) {
    case 0: return "RealTime";
    case 1: return "Simulation";
    case 4: return "Synthetic";
    default: return nullptr;
  }
}

// An unknown kind and a folder that was not made both give 0, which is also the first folder's
// index. Callers have to check m_bFolderMade first, as ItemClicked does.
int CShortCutBarFrame::GetFolderIndex(int nKindBit) const {
  const int bit = BitIndex(nKindBit);
  return bit < 0 ? 0 : m_nFolderIndex[bit];
}

CFormulaTreeCtrl* CShortCutBarFrame::GetFormulaTree(int nFormulaKind) const {
  switch (nFormulaKind) {
    case KIND_INDICATOR: return m_pIndicatorTree;
    case KIND_SHOWME: return m_pShowMeTree;
    case KIND_PAINTBAR: return m_pPaintBarTree;
    case KIND_SIGNAL: return m_pSignalTree;
    default: return nullptr;
  }
}

int CShortCutBarFrame::GetSearchFolder(int nPair) const {
  return nPair >= 0 && nPair < m_searchList.GetSize() ? static_cast<SearchPair*>(m_searchList[nPair])->nFolder : -1;
}

// Each early exit after the base call returns 0, so the window still exists but stays empty or has
// no folder bar. Other methods must therefore expect a null m_pBar, and a null m_pLink where the
// top window offers no link.
int CShortCutBarFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd* splitter = GetParent();
  m_pTopWindow = splitter ? splitter->GetParent() : nullptr;
  // The parent is the splitter, so the chart's top window is the grandparent. The cast crosses
  // from CWnd to the link interface and gives null when that window does not implement it.
  m_pLink = dynamic_cast<CShortCutChartLink*>(m_pTopWindow);
  if (!m_pLink) return 0;
  m_pLink->ShortCutRegisterBar(this);
  CIFSystemChart* host = m_pLink->ShortCutHost();
  if (host) host->TivGetKindList(&m_folderList, 1);
  m_nChartMode = m_pLink->ShortCutChartMode();
  if (!Section() || !m_folderList.nFlag) return 0;

  sidebar::LoadMasterFormulaTrees();
  // The groups are shared by every bar, so the host is asked only while the list is still empty.
  CPtrArray& groups = sidebar::SharedReferItemGroups();
  if (groups.GetSize() == 0 && host) host->TivGetInterestGroupItems(&groups);

  m_btnOneClick.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 11, 20), this, kIdOneClick);
  // The height of 500 includes the drop-down list; the closed box is as high as its font needs.
  m_comboSearch.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT,
                       CRect(11, 0, 100, 500), this, kIdCombo);
  gSearchCombos.Add(&m_comboSearch);
  FillCombo(m_comboSearch);
  m_comboSearch.SetCurSel(-1);
  m_btnFind.SetXButtonStyle(2, FALSE);
  m_btnNext.SetXButtonStyle(2, FALSE);
  m_btnFind.Create(legacykit::ExtractSubString(kSearchButtons, 0), WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), this, kIdFind);
  m_btnNext.Create(legacykit::ExtractSubString(kSearchButtons, 1), WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), this, kIdNext);

  m_pBar = new CSyntheticShortCutBar;
  // On failure m_pBar goes back to null, which the other methods test, and the frame keeps just
  // its search line.
  if (!m_pBar->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 20, 100, 200), this, kIdBar, 508)) {
    delete m_pBar;
    m_pBar = nullptr;
    return 0;
  }
  m_pBar->SetCaptionBackColor(m_pLink->ShortCutBackColor());
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  for (CWnd* wnd : std::initializer_list<CWnd*>{&m_comboSearch, &m_btnFind, &m_btnNext, m_pBar})
    if (font && wnd->m_hWnd) wnd->SetFont(font, FALSE);
  BuildFolders();

  const LPCSTR section = Section();
  const int last = static_cast<int>(::GetPrivateProfileIntA(section, "LastFolder", 0, kIniFile));
  // The check needs the folders BuildFolders has just made. With four folders, a stored 6 or a
  // negative value opens folder 0.
  m_nOpenFolder = last >= 0 && last < m_pBar->GetFolderCount() ? last : 0;
  m_pBar->SetSelFolder(m_nOpenFolder);
  m_bOneClick = ::GetPrivateProfileIntA(section, "OneClick", 0, kIniFile) ? 1 : 0;
  ShowOneClickBitmap();
  return 0;
}

// The host's length is an upper limit, since the text may end earlier: length 10 with a terminator
// after 7 characters gives 7. With a length of 0 or less the text is read to its terminator. An
// empty result falls back to the resource caption for the folder bit.
CString CShortCutBarFrame::Caption(int nEntry, int nBit) const {
  const auto* entry = static_cast<const ShortCutFolderEntry*>(m_folderList.entries[nEntry]);
  CString caption;
  if (entry->pszText && entry->nLength > 0)
    caption = CString(entry->pszText, static_cast<int>(strnlen(entry->pszText, static_cast<size_t>(entry->nLength))));
  else if (entry->pszText)
    caption = entry->pszText;
  return caption.IsEmpty() ? legacykit::ExtractSubString(kFolderCaptions, nBit) : caption;
}

// Makes one folder per known kind, in the order of the host's list. Skipped entries shift the
// later ones, so a folder's index in the bar can differ from its place in the list; m_nFolderIndex
// records the real one by bit.
void CShortCutBarFrame::BuildFolders() {
  CRect inside(0, 0, 100, 100);
  for (INT_PTR i = 0; i < m_folderList.entries.GetSize(); ++i) {
    const auto* entry = static_cast<const ShortCutFolderEntry*>(m_folderList.entries[i]);
    const int bit = BitIndex(entry->nKind);
    // A value that is not a single folder bit is skipped, and so is a second entry of a kind
    // already made, which would overwrite the first one's tree pointer.
    if (bit < 0 || m_bFolderMade[bit]) continue;
    CShortCutTreeCtrl* tree = nullptr;
    UINT id = 0;
    switch (entry->nKind) {
      case kFolderIndicators:
      case kFolderShowMe:
      case kFolderPaintBar:
      case kFolderSignals: {
        // The four formula folders have to keep bits 1 to 4 in this order: bit 1 picks
        // KIND_INDICATOR and control id 10002, bit 4 picks KIND_SIGNAL and id 10005.
        static const int kKinds[] = {KIND_INDICATOR, KIND_SHOWME, KIND_PAINTBAR, KIND_SIGNAL};
        const int kind = kKinds[bit - 1];
        tree = new CFormulaTreeCtrl(kind, sidebar::MasterFormulaTree(kind));
        id = 10001 + static_cast<UINT>(bit);
        break;
      }
      case kFolderMarket:
        tree = new CFormulaMarketTreeCtrl(sidebar::SharedMarketFormulaLists());
        id = 10007;
        break;
      case kFolderChartTypes:
        tree = new CChartTypeTreeCtrl;
        id = CChartTypeTreeCtrl::kControlId;
        break;
      case kFolderWatchList:
        tree = new CInterestItemTreeCtrl;
        id = 10006;
        break;
      case kFolderReference:
        tree = new CReferItemTreeCtrl(&sidebar::SharedReferItemGroups());
        id = 10008;
        break;
      case kFolderStrategyTools:
      case kFolderEditor:
        break;
      default:
        continue;  // a folder bit this bar does not know
    }
    if (tree) {
      // Both are set before Create, so they are in place when the tree's window is made. The tree
      // holds the address of m_bOneClick, so a later toggle reaches it without a message.
      tree->SetChartLink(m_pLink);
      tree->SetOneClickSource(&m_bOneClick);
      if (!tree->Create(kTreeStyle, inside, m_pBar, id)) {
        delete tree;
        break;  // a tree that fails to open ends the filling: no further folder is made
      }
      switch (entry->nKind) {
        case kFolderIndicators: m_pIndicatorTree = static_cast<CFormulaTreeCtrl*>(tree); break;
        case kFolderShowMe: m_pShowMeTree = static_cast<CFormulaTreeCtrl*>(tree); break;
        case kFolderPaintBar: m_pPaintBarTree = static_cast<CFormulaTreeCtrl*>(tree); break;
        case kFolderSignals: m_pSignalTree = static_cast<CFormulaTreeCtrl*>(tree); break;
        case kFolderChartTypes: m_pChartTypeTree = static_cast<CChartTypeTreeCtrl*>(tree); break;
        case kFolderWatchList: m_pInterestTree = static_cast<CInterestItemTreeCtrl*>(tree); break;
        case kFolderReference: m_pReferTree = static_cast<CReferItemTreeCtrl*>(tree); break;
        default: m_pMarketTree = static_cast<CFormulaMarketTreeCtrl*>(tree); break;
      }
      const int folder = m_pBar->AddFolderBar(Caption(static_cast<int>(i), bit), tree);
      // The search walks these pairs in the order they are added here. The chart type tree is left
      // out of it.
      if (entry->nKind != kFolderChartTypes) m_searchList.Add(new SearchPair{folder, tree});
      m_nFolderIndex[bit] = folder;
    } else {
      const int folder = m_pBar->AddFolder(Caption(static_cast<int>(i), bit), 0);
      const bool tools = entry->nKind == kFolderStrategyTools;
      const int items = tools ? 4 : 5;
      // The report and tool items use images 0 to 3 of the bars' shared image list, the editor
      // items 4 to 8. The item positions are what ItemClicked acts on.
      for (int k = 0; k < items; ++k)
        m_pBar->InsertItem(folder, k, legacykit::ExtractSubString(tools ? kToolItems : kEditorItems, k), tools ? k : 4 + k);
      m_nFolderIndex[bit] = folder;
    }
    m_bFolderMade[bit] = true;
  }
  // Opens each folder in turn by bit, which leaves the one with the highest bit open until
  // OnCreate selects the stored folder.
  for (int bit = 0; bit < 10; ++bit)
    if (m_bFolderMade[bit]) m_pBar->SetSelFolder(m_nFolderIndex[bit]);
  m_pBar->SetOwner(this);
}

// Applies to the "Synthetic" mode alone, and only when the host asked for the chart type folder.
void CShortCutBarFrame::OnChartViewCreated(CStratlabChart*) {
  if (m_nChartMode == 4 && m_pChartTypeTree && m_pChartTypeTree->GetSafeHwnd()) m_pChartTypeTree->RestoreLastChart();
}

void CShortCutBarFrame::ReceiveInterestItemsByGroup(void* pGroupInfo, int nInterestKind) {
  if (m_pInterestTree) CInterestItemTreeCtrl::ReceiveInterestItems(static_cast<INTEREST_GROUP*>(pGroupInfo), nInterestKind);
}

BOOL CShortCutBarFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// Both buttons take the width of the second caption plus 5, or 40 without a device context. With
// cx 200 and a width of 35, the buttons start at 130 and 165 and the combo gets 119 from 11 on.
// The zero limits keep a very narrow or low frame from giving negative sizes.
void CShortCutBarFrame::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_pBar) return;
  int width = 40;
  if (CDC* dc = GetDC()) {
    CFont* old = dc->SelectObject(legacykit::TIV_AFX_DATA::GetData().GetStandardFont());
    width = dc->GetTextExtent(legacykit::ExtractSubString(kSearchButtons, 1)).cx + 5;
    dc->SelectObject(old);
    ReleaseDC(dc);
  }
  m_btnNext.MoveWindow(cx - width, 0, width, 20);
  m_btnFind.MoveWindow(cx - 2 * width, 0, width, 20);
  m_btnOneClick.MoveWindow(0, 0, 11, 20);
  m_comboSearch.MoveWindow(11, 0, std::max(0, cx - 2 * width - 11), 500);
  m_pBar->MoveWindow(0, 20, cx, std::max(0, cy - 20));
  // A resize marks the chart as modified unless the enclosing splitter asks for it not to.
  if (m_pLink && !m_pLink->ShortCutKeepsUnmodified()) m_pLink->ShortCutSetModified();
}

// WM_DESTROY reaches the frame while its child windows still exist, so the open folder can still
// be read and the trees can still give up their copies.
void CShortCutBarFrame::OnDestroy() {
  // The step back after RemoveAt makes the loop look at the entry that moved into the freed place.
  for (INT_PTR i = 0; i < gSearchCombos.GetSize(); ++i)
    if (gSearchCombos[i] == &m_comboSearch) gSearchCombos.RemoveAt(i--);
  if (m_pBar && Section()) {
    CString value;
    value.Format("%d", m_pBar->GetSelFolder());
    ::WritePrivateProfileStringA(Section(), "LastFolder", value, kIniFile);
    value.Format("%d", m_bOneClick);
    ::WritePrivateProfileStringA(Section(), "OneClick", value, kIniFile);
  }
  for (CFormulaTreeCtrl* tree : {m_pIndicatorTree, m_pShowMeTree, m_pPaintBarTree, m_pSignalTree}) FreeFormulaTreeCopy(tree);
  CWnd::OnDestroy();
}

void CShortCutBarFrame::SetModified() {
  if (m_pLink) m_pLink->ShortCutSetModified();
}

void CShortCutBarFrame::ShowOneClickBitmap() {
  if (m_btnOneClick.m_hWnd) m_btnOneClick.SetBitmaps(m_bOneClick ? kOneClickOn : kOneClickOff, 11, 20, CPoint(1, 1));
}

// For a folder change lParam is the new folder, for a click the item's position in the open
// folder. Returning 1 marks the notice as handled.
LRESULT CShortCutBarFrame::OnBarNotify(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case OBN_XT_FOLDERCHANGE:
      m_nOpenFolder = static_cast<int>(lParam);
      SetModified();
      return 1;
    case OBN_XT_ITEMCLICK:
      ItemClicked(static_cast<int>(lParam));
      return 1;
    default:
      return 0;
  }
}

// Checks that the file exists before starting it; the error_code form keeps a bad path from
// throwing. If "formulapad.exe" is missing, "formulapad" in the same folder is tried. FALSE means
// no such file or a failed start.
BOOL CShortCutBarFrame::StartFormulaEditor(const CString& strPath) {
  std::error_code error;
  CString path(strPath);
  // The program folder's editor may carry its file name without the ".exe".
  if (!std::filesystem::is_regular_file(path.GetString(), error) && path.Right(4).CompareNoCase(".exe") == 0)
    path = path.Left(path.GetLength() - 4);
  if (!std::filesystem::is_regular_file(path.GetString(), error)) return FALSE;
  // The quotes keep a path with blanks from being split at the first one. WinExec reports failure
  // with values up to 31.
  return ::WinExec("\"" + path + "\"", SW_SHOWNORMAL) > 31;
}

void CShortCutBarFrame::ItemClicked(int nItem) {
  if (!m_pBar) return;
  const int folder = m_pBar->GetSelFolder();
  // The made flag is tested as well, because GetFolderIndex gives 0 for a folder that was not made
  // and would match the first folder. Items 0 to 2 are also the report numbers of the link.
  if (m_bFolderMade[BitIndex(kFolderStrategyTools)] && folder == GetFolderIndex(kFolderStrategyTools)) {
    if (nItem >= 0 && nItem <= 2 && m_pLink) {
      m_pLink->ShortCutOpenReport(nItem);
    } else if (nItem == 3) {
      // The length is limited to the array, so a user id that fills it without a terminator is
      // still read correctly.
      CSystemCompositionManager dialog(CString(CSysTradeMain::m_TivUserInfo.userId, static_cast<int>(strnlen(
                                                   CSysTradeMain::m_TivUserInfo.userId, sizeof CSysTradeMain::m_TivUserInfo.userId))),
                                       "", nullptr);
      dialog.DoModal();
    }
    return;
  }
  if (m_bFolderMade[BitIndex(kFolderEditor)] && folder == GetFolderIndex(kFolderEditor)) {
    // An editor that is already open comes to the front and no second one is started. The item's
    // request is sent in either case; item 3, for example, sends 11.
    if (HWND editor = ::FindWindowA(kEditorClass, nullptr)) {
      ::SetForegroundWindow(editor);
      ::SetFocus(editor);
    } else {
      // Only the program folder's editor, by its absolute path.
      char module[1024] = {};
      ::GetModuleFileNameA(nullptr, module, sizeof module);
      const std::filesystem::path program = std::filesystem::path(module).parent_path() / kEditorProgram;
      StartFormulaEditor(CString(program.string().c_str()));
    }
    if (nItem >= 0 && nItem < 5) CFormulaManager::SendEditorSetData(kEditorRequests[nItem], nullptr);
  }
}

void CShortCutBarFrame::OnOneClick() {
  m_bOneClick = m_bOneClick ? 0 : 1;
  ShowOneClickBitmap();
  SetModified();
}

// ---- Search ------------------------------------------------------------------------------------

void CShortCutBarFrame::OnFind() { Find(); }
void CShortCutBarFrame::OnNext() { FindNext(); }

// Starts a new search: the text joins the shared history as typed, every live bar's list is
// refilled, and an upper-case copy is kept for comparing. An empty text leaves the previous search
// as it is.
void CShortCutBarFrame::Find() {
  CString text;
  m_comboSearch.GetWindowText(text);
  if (text.IsEmpty()) return;
  sidebar::AddSearchText(text);
  for (INT_PTR i = 0; i < gSearchCombos.GetSize(); ++i) FillCombo(*static_cast<CComboBox*>(gSearchCombos[i]));
  m_strSearch = text;
  m_strSearch.MakeUpper();
  m_nSearchPair = 0;
  // Tells FindNext to test the stored item itself; otherwise it starts with the one after it and
  // the first root item would be missed.
  m_bRestart = 1;
  m_hSearchItem = m_searchList.GetSize() > 0 ? static_cast<SearchPair*>(m_searchList[0])->pTree->GetRootItem() : nullptr;
  FindNext();
}

// Goes on from the last match, depth first through one tree and then into the next, until an item
// contains the text, ignoring case. The match's folder is opened and the item selected, and its
// handle is kept for the next call.
void CShortCutBarFrame::FindNext() {
  if (m_strSearch.IsEmpty() || !m_pBar) return;
  while (m_nSearchPair < m_searchList.GetSize()) {
    auto* pair = static_cast<SearchPair*>(m_searchList[m_nSearchPair]);
    CXTTreeCtrl* tree = pair->pTree;
    HTREEITEM item = nullptr;
    if (m_bRestart) {
      item = m_hSearchItem;
      m_bRestart = 0;
    } else if (m_hSearchItem) {
      item = tree->GetNextItemDepthFirst(m_hSearchItem);
    }
    for (; item; item = tree->GetNextItemDepthFirst(item)) {
      CString text = tree->GetItemText(item);
      text.MakeUpper();
      if (text.Find(m_strSearch) >= 0) {
        m_hSearchItem = item;
        m_pBar->SetSelFolder(pair->nFolder);
        m_nOpenFolder = pair->nFolder;
        tree->SelectItem(item);
        tree->SelectSetFirstVisible(item);
        return;
      }
    }
    // The next tree starts at its root with the restart flag set, so that its root is tested too.
    if (++m_nSearchPair < m_searchList.GetSize()) {
      m_hSearchItem = static_cast<SearchPair*>(m_searchList[m_nSearchPair])->pTree->GetRootItem();
      m_bRestart = 1;
    }
  }
  // m_nSearchPair now stands past the last pair, so further calls go straight to the message until
  // Find starts again.
  m_hSearchItem = nullptr;
  legacykit::ScreenMsgBox(1, 0, this, MB_ICONSTOP, legacykit::LoadResString(kSearchNothingMore), nullptr);
}

// ---- Archive -------------------------------------------------------------------------------------

void CShortCutBarFrame::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 1 << 1 << (m_pBar ? m_pBar->GetSelFolder() : m_nOpenFolder) << m_bOneClick;
    if (m_pBar) {
      m_pBar->Serialize(ar);
    } else {
      // Without a bar an empty block is stored, two ints and a folder count of 0, so the layout
      // stays the same for the reader.
      ar << 1 << 1 << 0;
    }
    return;
  }
  int first = 0, second = 0;
  if (m_pLink) m_pLink->ShortCutSerializeCounters(first, second);
  int open = 0, oneClick = 0;
  try {
    // The chart's counters choose the layout. Counters 1 and 2, or no link at all, mean just the
    // open folder and the one-click flag; 1 and 3 mean the full form, with two leading ints that
    // are dropped and the folder block at the end.
    if (first > 1 || second > 2) {
      int ignored = 0;
      ar >> ignored >> ignored >> open >> oneClick;
      if (m_pBar) {
        m_pBar->Serialize(ar);
      } else {
        CSyntheticShortCutBar none;  // reads and drops a block stored without folders here
        none.Serialize(ar);
      }
    } else {
      ar >> open >> oneClick;
    }
  } catch (CArchiveException* e) {
    // Nothing has been assigned to the frame yet, so a short archive leaves its open folder and
    // one-click mode as they were.
    e->Delete();
    return;
  }
  m_bOneClick = oneClick ? 1 : 0;
  if (m_pBar) {
    // The chart may have been stored with more folders than this bar has; an index out of range
    // opens folder 0.
    m_nOpenFolder = open >= 0 && open < m_pBar->GetFolderCount() ? open : 0;
    m_pBar->SetSelFolder(m_nOpenFolder);
  }
  ShowOneClickBitmap();
}
