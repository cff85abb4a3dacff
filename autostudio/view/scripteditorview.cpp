// The script editor view: its bar, its editing commands and keys, event stubs and the
// verification.
#include "view/scripteditorview.h"

#include <algorithm>
#include <string>

#include "app/end_to_end_watch.h"
#include "app/settings.h"
#include "autoengine/config.h"
#include "autoshared/objects.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "platform/afxfile.h"
#include "toolkitpro/xtpsyntaxeditprops.h"
#include "view/memberdrop.h"
#include "view/scripttext.h"
#include "view/verifyspotwnd.h"

namespace autostudio {

namespace editor_view {

constexpr UINT kEditorProperties = 407;
constexpr UINT kLineComment = 412;
constexpr UINT kBlockComment = 413;
constexpr UINT kParentheses = 414;
constexpr UINT kVerify = 415;
// Serves both as the command of the button and as the resource of the menu it opens.
constexpr UINT kEventStubs = 319;
constexpr UINT kContextMenu = 152;
constexpr UINT kImages = 701;
constexpr UINT kFindIcon = 703;
constexpr UINT kUndoBlock = 9717;
constexpr UINT kUndoInsert = 9719;
// The stub commands are grouped by thousands: 4000 to 4009 are Main's events, 5000, 6000 and 7000
// start the three chart events, and 8000 starts the DDE objects. EventOfCommand decodes an ID and
// AddObjectsToEventMenu hands the IDs out, so the two must agree.
constexpr UINT kFirstStub = 4000;
constexpr UINT kLastStub = 8999;
constexpr int kButtonWidth = 50;
constexpr int kDropHeight = 500;
constexpr int kImageFunction = 2;
constexpr int kImageHandler = 4;
constexpr int kImageHistory = 8;
constexpr int kContextEventItem = 6;  // the seventh item of the context menu's sub-menu 0
constexpr int kFxItem = 14;
constexpr int kChartItems[] = {4, 5, 6};
// Position in the template, while the FX item at 14 is still there.
constexpr int kDdeItem = 15;

// Indexed by command ID minus 4000, so the order is fixed by the menu's IDs: 4002 is OnTimer. A
// new name needs the range test in EventOfCommand widened as well.
const char* const kMainEvents[] = {"OnStart",        "OnClose",         "OnTimer",         "OnNotifyFill",
                                   "OnOrderResponse", "OnUpdateAccount", "OnRcvChartEx",    "OnRcvMarketData",
                                   "OnRcvMarketDataFX", "OnUpdateMarket"};

// The image list every view's combos show, from the first view to the last.
struct SharedImages {
  CImageList images;
  // Raised in the view's constructor and lowered in its destructor; the list is created on the
  // first view and deleted with the last.
  int nViews = 0;
};
SharedImages& Images() {
  static SharedImages shared;
  return shared;
}

// Holds a replacement for showing popups, shared by all views. While it is empty, TrackMenu shows
// the real menu.
CAutostudioView::MenuTracker& Tracker() {
  static CAutostudioView::MenuTracker tracker;
  return tracker;
}

// Gives the default where the resources hold no such string, so a caption or an undo step still
// has a text.
CString LoadText(UINT nID, LPCSTR lpszDefault) {
  CString text;
  if (!text.LoadString(nID)) text = lpszDefault;
  return text;
}

// The high bit of GetKeyState says that the key is down; the low bit is a toggle state and is
// masked out.
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// An empty line counts as blank too.
bool IsBlank(const CString& line) {
  for (int i = 0; i < line.GetLength(); ++i)
    if (line[i] != ' ' && line[i] != '\t') return false;
  return true;
}

}  // namespace editor_view

// The editor's text as one string of its lines, each ended by one line feed but the last,
// and positions (column, line) in it as byte offsets.
namespace editor_text {

// A line break is one byte here, although some inserted texts are written with "\r\n". Offset and
// Length count it the same way, so their results index this string.
std::string Joined(const CXTPSyntaxEditCtrl& edit) {
  std::string text;
  const std::vector<std::string>& lines = edit.GetLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// The size of Joined without building it: each line counts one byte for its break, and the last
// break is taken off again. Lines "ab" and "c" give 3 + 2 - 1 = 4.
size_t Length(const CXTPSyntaxEditCtrl& edit) {
  size_t length = 0;
  for (const std::string& line : edit.GetLines()) length += line.size() + 1;
  return length > 0 ? length - 1 : 0;
}

// Columns differ from bytes where a line holds tabs, hence ColumnToOffset for the last step. With
// lines "ab" and "c", column 0 of row 1 gives 3.
size_t Offset(const CXTPSyntaxEditCtrl& edit, CPoint at) {
  const std::vector<std::string>& lines = edit.GetLines();
  size_t offset = 0;
  for (int i = 0; i < at.y && i < static_cast<int>(lines.size()); ++i) offset += lines[static_cast<size_t>(i)].size() + 1;
  if (at.y < static_cast<int>(lines.size()))
    offset += static_cast<size_t>(std::max(0, edit.ColumnToOffset(at.y, at.x)));
  return offset;
}

// The inverse of Offset. With lines "ab" and "c", offset 2 is the end of row 0, and offset 3
// passes that line's three bytes and lands at row 1, column 0. An offset past the text ends at the
// end of the last line.
CPoint Position(const CXTPSyntaxEditCtrl& edit, size_t offset) {
  const std::vector<std::string>& lines = edit.GetLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (offset <= lines[i].size() || i + 1 == lines.size()) {
      const int line = static_cast<int>(i);
      return CPoint(edit.OffsetToColumn(line, static_cast<int>(std::min(offset, lines[i].size()))), line);
    }
    offset -= lines[i].size() + 1;
  }
  return CPoint(0, 0);
}

}  // namespace editor_text

using namespace editor_view;

IMPLEMENT_DYNCREATE(CAutostudioView, CXTPSyntaxEditView)

BEGIN_MESSAGE_MAP(CAutostudioView, CXTPSyntaxEditView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(kEventStubs, &CAutostudioView::OnEventStubs)
  ON_UPDATE_COMMAND_UI(kEventStubs, &CAutostudioView::OnUpdateEventStubs)
  ON_COMMAND_RANGE(kFirstStub, kLastStub, &CAutostudioView::OnEventStub)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstStub, kLastStub, &CAutostudioView::OnUpdateEventStub)
  ON_CBN_SELCHANGE(kFunctionList, &CAutostudioView::OnFunctionSelected)
  ON_CBN_SELCHANGE(kSearchBox, &CAutostudioView::OnSearchSelected)
  ON_BN_CLICKED(kSearchButton, &CAutostudioView::OnSearchButton)
  ON_COMMAND(kLineComment, &CAutostudioView::OnLineComment)
  ON_COMMAND(kBlockComment, &CAutostudioView::OnBlockComment)
  ON_UPDATE_COMMAND_UI(kBlockComment, &CAutostudioView::OnUpdateNeedsSelection)
  ON_COMMAND(kParentheses, &CAutostudioView::OnParentheses)
  ON_UPDATE_COMMAND_UI(kParentheses, &CAutostudioView::OnUpdateNeedsSelection)
  ON_COMMAND(kVerify, &CAutostudioView::OnVerify)
  ON_COMMAND(kEditorProperties, &CAutostudioView::OnEditorProperties)
END_MESSAGE_MAP()

CAutostudioView::CAutostudioView() : CXTPSyntaxEditView(RUNTIME_CLASS(CSpotSyntaxEditCtrl)) {
  SharedImages& shared = Images();
  // The object pane's images (701, on magenta), with the search history's after them.
  if (shared.nViews++ == 0) shared.images.Create(kImages, 16, 25, RGB(255, 0, 255));
}

CAutostudioView::~CAutostudioView() {
  // The icon was loaded without LR_SHARED, so the view owns it and must destroy it.
  if (m_hFindIcon != nullptr) ::DestroyIcon(m_hFindIcon);
  SharedImages& shared = Images();
  if (--shared.nViews == 0) shared.images.DeleteImageList();
}

// The tracker applies to the whole process, not to one view; setting an empty one brings the real
// popup menus back.
void CAutostudioView::SetMenuTracker(MenuTracker tracker) { Tracker() = std::move(tracker); }

// ---- Creation and layout ---------------------------------------------------------------------

int CAutostudioView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The base class goes first, since everything below works on its editor window.
  if (CXTPSyntaxEditView::OnCreate(lpCreateStruct) == -1) return -1;
  // The schema the studio delivers; without it the editor keeps its own colours.
  GetEditCtrl().GetSchema().LoadFromFile(Globals().strProgramFolder + "Spot\\Schemas\\SyntaxEdit.ini");
  GetEditCtrl().SetLineNumbers(TRUE);
  GetEditCtrl().SetVirtualSpace(FALSE);
  // Members dragged from the object information pane drop into the editor.
  m_pMemberDrop = std::make_unique<CMemberDropTarget>(this);
  // The target is a member of the view because the registration refers to it for as long as the
  // editor takes drops.
  m_pMemberDrop->Register(&GetEditCtrl());
  m_wndWordTip.Create(GetEditCtrl().GetTextFont(), this);
  // The bar's font: the main frame's, else the system's GUI font.
  LOGFONT bar{};
  CWnd* main = AfxGetMainWnd();
  CFont* frameFont = main != nullptr ? main->GetFont() : nullptr;
  if (frameFont == nullptr || frameFont->GetLogFont(&bar) == 0)
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof bar, &bar);
  m_barFont.CreateFontIndirect(&bar);
  // Comes after the bar's font is created, because the editor's font is derived from it.
  ApplyEditorFont();

  // The controls start without a size. LayoutBar places them at the end, once the bar's height has
  // been measured.
  const CRect none(0, 0, 0, 0);
  if (!m_wndFunctions.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, none, this, kFunctionList) ||
      !m_wndSearch.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWN | CBS_AUTOHSCROLL, none, this, kSearchBox))
    return -1;
  // The string can hold more after a '|'; the button shows the part before the first one.
  CString caption = LoadText(kSearchButton, "查找");
  if (caption.Find('|') >= 0) caption = caption.Left(caption.Find('|'));
  if (!m_wndFind.Create(caption, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | BS_VCENTER, none, this, kSearchButton)) return -1;
  m_hFindIcon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kFindIcon), IMAGE_ICON, 16, 16, 0));
  if (m_hFindIcon != nullptr) m_wndFind.SetIcon(m_hFindIcon);
  for (CWnd* control : {static_cast<CWnd*>(&m_wndFunctions), static_cast<CWnd*>(&m_wndSearch), static_cast<CWnd*>(&m_wndFind)})
    control->SetFont(&m_barFont);
  m_wndFunctions.SetImageList(&Images().images);
  m_wndSearch.SetImageList(&Images().images);
  CRect combo;
  m_wndFunctions.GetWindowRect(&combo);
  // Takes the taller of the closed combo and its selection field with a margin, so the bar's font
  // is not cut off. This must follow SetFont, which changes both.
  m_nBarHeight = std::max(combo.Height(), m_wndFunctions.GetItemHeight(-1) + 6);
  CRect client;
  GetClientRect(&client);
  LayoutBar(client.Width(), client.Height());
  return 0;
}

void CAutostudioView::OnDestroy() {
  if (m_wndWordTip.GetSafeHwnd() != nullptr) m_wndWordTip.DestroyWindow();
  // The items go while the combo windows still exist, before the base class handles the
  // destruction.
  m_wndFunctions.ResetItems();
  m_wndSearch.ResetItems();
  CXTPSyntaxEditView::OnDestroy();
}

// Reads the face and size from the engine's settings and takes every other attribute from the
// bar's font. Without a bar font there is nothing to start from, and the editor is left as it is.
void CAutostudioView::ApplyEditorFont() {
  LOGFONT font{};
  if (m_barFont.GetSafeHandle() == nullptr || m_barFont.GetLogFont(&font) == 0) return;
  char face[64] = {};
  ::GetPrivateProfileString("Config", "FontFaceName", "", face, sizeof face, kEngineSettings);
  const size_t length = std::strlen(face);
  // lfFaceName holds 32 bytes with its closing zero, so 31 is the longest name that fits. The
  // upper bound is what keeps the memcpy below inside the field.
  if (length >= 2 && length <= 31) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face, length);
    // The setting goes into lfHeight unscaled: a negative value means the character height, a
    // positive one the cell height and 0 the font mapper's default. The cast brings a negative
    // setting back from the unsigned result.
    font.lfHeight = static_cast<LONG>(::GetPrivateProfileInt("Config", "FontSize", 0, kEngineSettings));
  } else {
    // Without a face of its own the editor keeps its fixed-pitch font.
    return;
  }
  GetEditCtrl().SetEditFont(font);
}

void CAutostudioView::OnSize(UINT nType, int cx, int cy) {
  // Calls CView's handler and not the toolkit view's, since LayoutBar sizes the editor itself to
  // leave room for the bar.
  CView::OnSize(nType, cx, cy);
  LayoutBar(cx, cy);
}

// Sizes arrive before the bar exists; until then the editor gets the whole client area.
void CAutostudioView::LayoutBar(int cx, int cy) {
  if (m_wndFunctions.GetSafeHwnd() == nullptr || GetEditCtrl().GetSafeHwnd() == nullptr) {
    if (GetEditCtrl().GetSafeHwnd() != nullptr) GetEditCtrl().MoveWindow(0, 0, cx, cy);
    return;
  }
  // A width of 451 leaves 401 for the two combos: 200 for the functions and 201 for the search, so
  // no pixel is lost to the halving. The button takes the last 50.
  const int c = cx - kButtonWidth;
  const int h = m_nBarHeight;
  // The height given to a combo box includes its dropped list; the closed box keeps its own
  // height.
  m_wndFunctions.MoveWindow(0, 0, c / 2, kDropHeight);
  m_wndSearch.MoveWindow(c / 2, 0, c - c / 2, kDropHeight);
  m_wndFind.MoveWindow(c, 0, kButtonWidth, h);
  GetEditCtrl().MoveWindow(0, h, cx, std::max(0, cy - h));
}

// ---- Text ------------------------------------------------------------------------------------

void CAutostudioView::SetScriptText(LPCSTR lpszText) {
  // Closers are remembered by their distance from the end of the text, which means nothing in a
  // new text.
  m_closers.clear();
  GetEditCtrl().SetText(lpszText);
  RebuildFunctionList();
}

void CAutostudioView::RebuildFunctionList() {
  std::vector<CString> functions = m_functionList.Build(GetEditCtrl().GetLines());
  // An edit that changed no header leaves the combo as it is.
  if (functions == m_functions && m_wndFunctions.GetCount() == static_cast<int>(functions.size())) return;
  // Kept even when there is no combo window to fill, because IsEventStubChecked reads this list.
  m_functions = std::move(functions);
  if (m_wndFunctions.GetSafeHwnd() == nullptr) return;
  m_wndFunctions.SetRedraw(FALSE);
  m_wndFunctions.ResetItems();
  int widest = 0;
  CClientDC dc(&m_wndFunctions);
  // The widths must be measured in the combo's own font. The previous font goes back before the
  // device context is released.
  CFont* old = dc.SelectObject(&m_barFont);
  for (const CString& signature : m_functions) {
    // An underscore marks a handler, since stubs are named object_event, as in Main_OnTimer.
    const int image = signature.Find('_') >= 0 ? kImageHandler : kImageFunction;
    m_wndFunctions.InsertItem(-1, signature, 0, image, image);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(signature).cx));
  }
  dc.SelectObject(old);
  CRect rect;
  m_wndFunctions.GetWindowRect(&rect);
  // Wide enough for the longest signature, and at least as wide as the box itself.
  m_wndFunctions.SetDroppedWidth(static_cast<UINT>(std::max<int>(widest + 30, rect.Width())));
  m_wndFunctions.SetRedraw(TRUE);
  m_wndFunctions.Invalidate();
}

void CAutostudioView::MarkModified(BOOL bModified) {
  // Any change makes an earlier verification worthless. Clearing the modified state, as opposed to
  // setting it, leaves the verdict alone.
  if (bModified) m_bVerified = FALSE;
  if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(bModified);
}

// Changes the user types arrive here, so the verdict, the pane's event images and the function
// list follow the text. The base class still gets every notification.
BOOL CAutostudioView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->hwndFrom == GetEditCtrl().GetSafeHwnd() && header->code == static_cast<UINT>(XTP_EDIT_NM_EDITCHANGED)) {
    m_bVerified = FALSE;
    if (auto* frame = DYNAMIC_DOWNCAST(CChildFrame, GetParentFrame())) frame->GetObjectPane().RefreshEventImages(CString());
    RebuildFunctionList();
  }
  return CXTPSyntaxEditView::OnNotify(wParam, lParam, pResult);
}

// Inserts at the caret or, with bAtEnd, as a new stub below the existing text. Null counts as
// empty text, and the named undo step is used either way.
void CAutostudioView::InsertScriptText(LPCSTR lpszText, BOOL bAtEnd) {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  CString text = lpszText != nullptr ? lpszText : "";
  const CString step = LoadText(kUndoInsert, "插入文本");
  if (bAtEnd) {
    const int last = edit.GetLineCount() - 1;
    const CString lastText = edit.GetLineText(last);
    // The selection goes, its text stays.
    edit.SetCaret(last, edit.GetLineLength(last));
    if (!IsBlank(lastText)) text = "\r\n" + text;
    // The stub's first line: the blank last line, else the line after it.
    const int stubLine = IsBlank(lastText) ? last : last + 1;
    // For a stub written below a last row 9 that is not blank, the header is on row 10, the brace
    // on 11 and the empty body on 12, which is where the caret goes.
    edit.InsertText(text, step);
    // In the stub's body, column 5: three lines below a last line that was not blank.
    edit.SetCaret(std::min(edit.GetLineCount() - 1, stubLine + 2), 4);
  } else {
    edit.InsertText(text, step);
  }
  MarkModified(TRUE);
  edit.SetFocus();
}

// Searches from the caret and, if that finds nothing, once more from the far end, so a match
// behind the caret is found too. Text that is empty or all blanks returns FALSE without moving
// anything.
BOOL CAutostudioView::FindScriptText(LPCSTR lpszText, BOOL bDown) {
  CString text = lpszText != nullptr ? lpszText : "";
  if (text.IsEmpty()) return FALSE;
  text.MakeUpper();
  text.Trim();
  if (text.IsEmpty()) return FALSE;
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  if (edit.Find(text, FALSE, FALSE, bDown, FALSE)) return TRUE;
  // Saved before the second search, which has to move the caret and so drops the selection.
  CPoint start, end;
  edit.GetSelection(start, end);
  const CPoint caret = edit.GetCaret();
  // Again from the start (downwards) or from the end of the last line (upwards).
  if (bDown) {
    edit.SetCaret(0, 0);
  } else {
    const int last = edit.GetLineCount() - 1;
    edit.SetCaret(last, edit.GetLineLength(last));
  }
  if (!edit.Find(text, FALSE, FALSE, bDown, FALSE)) {
    // Nothing found: the caret and selection stay where they were.
    if (caret == start)
      edit.SetSelection(end.y, end.x, start.y, start.x);
    else
      edit.SetSelection(start.y, start.x, end.y, end.x);
    // SetSelection leaves the caret at its second position, hence the two orders above: a
    // selection made backwards keeps its caret at the start.
    return FALSE;
  }
  edit.SetFocus();
  return TRUE;
}

BOOL CAutostudioView::HasEventFunction(LPCSTR lpszObject, LPCSTR lpszEvent) const {
  CString header;
  // Matches the exact spelling that InsertEventStub writes, with one blank after "function" and
  // none before the parenthesis.
  header.Format("function %s_%s(", lpszObject != nullptr ? lpszObject : "", lpszEvent != nullptr ? lpszEvent : "");
  return const_cast<CAutostudioView*>(this)->GetEditCtrl().GetText().Find(header) >= 0;
}

void CAutostudioView::GoToLine(int nRow) {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  // Rows count from 0. The clamp needs at least one line in the editor, since its upper bound must
  // not fall below 0.
  const int row = std::clamp(nRow, 0, edit.GetLineCount() - 1);
  edit.SetCaret(row, 0);
  // Puts the row in the middle of the window: row 100 with 40 rows to a page makes row 80 the top
  // one.
  edit.SetTopRow(std::max(0, row - edit.GetRowsPerPage() / 2));
}

// ---- Searching -------------------------------------------------------------------------------

void CAutostudioView::AddSearchHistory(const CString& text) {
  if (text.IsEmpty() || m_wndSearch.GetSafeHwnd() == nullptr) return;
  // A text already listed, in whatever case, is not added again and keeps its place.
  for (int i = 0; i < m_wndSearch.GetCount(); ++i)
    if (m_wndSearch.GetItemText(i).CompareNoCase(text) == 0) return;
  // The newest text comes first, so the trimming below removes the oldest from the end.
  m_wndSearch.InsertItem(0, text, 0, kImageHistory, kImageHistory);
  m_wndSearch.SetCurSel(0);
  while (m_wndSearch.GetCount() > kSearchHistory) m_wndSearch.DeleteItem(m_wndSearch.GetCount() - 1);
}

// The history is updated even when nothing is found.
void CAutostudioView::SearchFor(const CString& text, BOOL bDown) {
  AddSearchHistory(text);
  FindScriptText(text, bDown);
}

void CAutostudioView::OnFunctionSelected() {
  const int selected = m_wndFunctions.GetCurSel();
  if (selected < 0) return;
  const CString name = script_text::FunctionSearchText(m_wndFunctions.GetItemText(selected));
  if (name.IsEmpty()) return;
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  // Starts at the top, so the first occurrence in the script is the one shown, wherever the caret
  // was.
  edit.SetCaret(0, 0);
  if (edit.Find(name, FALSE, FALSE, TRUE, FALSE)) edit.SetFocus();
}

void CAutostudioView::OnSearchSelected() {
  const int selected = m_wndSearch.GetCurSel();
  if (selected < 0) return;
  // Copied first, because the item is deleted and inserted again below.
  const CString text = m_wndSearch.GetItemText(selected);
  // To the top of the history.
  if (selected > 0) {
    m_wndSearch.DeleteItem(selected);
    m_wndSearch.InsertItem(0, text, 0, kImageHistory, kImageHistory);
    m_wndSearch.SetCurSel(0);
  }
  FindScriptText(text, TRUE);
}

void CAutostudioView::OnSearchButton() {
  // Index -1 reads what stands in the edit field, which need not be an item of the list.
  const CString text = m_wndSearch.GetItemText(-1);
  if (text.IsEmpty()) return;
  const int at = m_wndSearch.FindStringExact(-1, text);
  // An older entry takes the path of a selection, which moves it to the top. The entry already at
  // 0, or a new text, goes through SearchFor, which ignores the first and adds the second.
  if (at > 0) {
    m_wndSearch.SetCurSel(at);
    OnSearchSelected();
    return;
  }
  SearchFor(text, TRUE);
}

// ---- Comments, wraps and blocks --------------------------------------------------------------

void CAutostudioView::ToggleLineComments() {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  // Without a selection the slashes are written at the caret, not at the start of the line.
  if (!edit.HasSelection()) {
    edit.InsertText("//");
  } else {
    CPoint start, end;
    edit.GetSelection(start, end);
    edit.InsertText(script_text::ToggleLineComments(edit.GetSelectedText()));
    // Selected again, so that the command toggles back.
    const CPoint caret = edit.GetCaret();
    edit.SetSelection(start.y, start.x, caret.y, caret.x);
  }
  MarkModified(TRUE);
  edit.SetFocus();
}

// Without a selection it writes the pair and puts the caret between: "()" typed at column 4 ends
// at 6, and the caret goes back to 5. With one, ToggleWrap decides what replaces the selected
// text.
void CAutostudioView::Wrap(LPCSTR lpszPrefix, LPCSTR lpszSuffix) {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  const CString prefix = lpszPrefix, suffix = lpszSuffix;
  if (!edit.HasSelection()) {
    edit.InsertText(prefix + suffix);
    const CPoint caret = edit.GetCaret();
    edit.SetCaret(caret.y, caret.x - suffix.GetLength());
    if (suffix.GetLength() == 1) RememberCloser(suffix[0], editor_text::Offset(edit, edit.GetCaret()));
  } else {
    edit.InsertText(script_text::ToggleWrap(edit.GetSelectedText(), prefix, suffix));
  }
  MarkModified(TRUE);
  edit.SetFocus();
}

void CAutostudioView::IndentSelectedLines() {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  CPoint start, end;
  edit.GetSelection(start, end);
  int last = end.y;
  // A selection from row 2 to column 0 of row 5 indents rows 2 to 4.
  if (end.x == 0 && last > start.y) --last;  // a selection ending at a line's start leaves it alone
  CString text;
  for (int line = start.y; line <= last; ++line) {
    if (line > start.y) text += "\r\n";
    text += "\t" + edit.GetLineText(line);
  }
  // Widened to whole lines so that one insertion replaces them all, even where the selection began
  // in the middle of a line.
  edit.SetSelection(start.y, 0, last, edit.GetLineLength(last));
  edit.InsertText(text);
  // Selected again over the longer lines, so pressing the key once more indents further.
  edit.SetSelection(start.y, 0, last, edit.GetLineLength(last));
  MarkModified(TRUE);
  edit.SetFocus();
}

// Called for a blank line: replaces it with an opening brace, an indented empty line and a closing
// brace.
void CAutostudioView::InsertBlock() {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  const int tab = std::max(1, edit.GetSchema().GetTabSize());
  const CPoint caret = edit.GetCaret();
  // The caret's column gives the depth in whole tabs: column 9 with tabs of 4 gives 2, so the
  // braces stand at column 8 and the body at column 12.
  const int n = caret.x / tab;
  const CString tabs(static_cast<char>('\t'), n);
  // The blank line's own spaces give way to the block.
  edit.SetSelection(caret.y, 0, caret.y, edit.GetLineLength(caret.y));
  edit.InsertText(tabs + "{\r\n" + tabs + "\t\r\n" + tabs + "}", LoadText(kUndoBlock, "插入语句块"), TRUE);
  MarkModified(TRUE);
  // The brace is two rows down behind n tabs. A tab is one byte, so n is added to the row's offset
  // as bytes, while the caret below needs columns and multiplies by the tab size.
  RememberCloser('}', editor_text::Offset(edit, CPoint(0, caret.y + 2)) + static_cast<size_t>(n));
  edit.SetCaret(caret.y + 1, n * tab + tab);
  edit.SetFocus();
}

// Call it after the closer has been inserted, as the length must include it. Counting from the end
// keeps the place right while text is typed in front: in "()" the closer is 1 from the end, and in
// "(ab)" it still is.
void CAutostudioView::RememberCloser(char cCloser, size_t nOffset) {
  const size_t length = editor_text::Length(GetEditCtrl());
  if (nOffset < length) m_closers.push_back({cCloser, length - nOffset});
}

// Returns TRUE when the typed closer has been dealt with, and FALSE when the key should act as
// usual. Besides looking for a match, it drops remembered closers that no longer fit the text.
BOOL CAutostudioView::StepOverCloser(char cCloser) {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  if (edit.HasSelection() || m_closers.empty()) return FALSE;
  const std::string text = editor_text::Joined(edit);
  const size_t caret = editor_text::Offset(edit, edit.GetCaret());
  // Closers behind the caret or edited away are forgotten; the nearest one after it is taken.
  size_t found = std::string::npos;
  size_t at = std::string::npos;
  // Runs backwards so that erasing an entry does not move those still to be visited; an index
  // already found lies behind it and is moved down by one.
  for (size_t i = m_closers.size(); i-- > 0;) {
    const WrittenCloser& closer = m_closers[i];
    // A remembered distance is at least 1, so an offset computed here lies inside the text. A
    // distance greater than the text means that the text has shrunk.
    const size_t offset = closer.nFromEnd <= text.size() ? text.size() - closer.nFromEnd : std::string::npos;
    if (offset == std::string::npos || offset < caret || text[offset] != closer.cCloser) {
      m_closers.erase(m_closers.begin() + static_cast<std::ptrdiff_t>(i));
      if (found != std::string::npos && found > i) --found;
      continue;
    }
    if (closer.cCloser == cCloser && (at == std::string::npos || offset < at)) {
      at = offset;
      found = i;
    }
  }
  if (found == std::string::npos) return FALSE;
  // A bracket or quote must stand right at the caret. A brace may have blanks and line breaks
  // before it, as in the block InsertBlock writes; any other character in between makes the key an
  // ordinary one.
  for (size_t i = caret; i < at; ++i) {
    const char c = text[i];
    if (cCloser != '}' || (c != ' ' && c != '\t' && c != '\n')) return FALSE;
  }
  m_closers.erase(m_closers.begin() + static_cast<std::ptrdiff_t>(found));
  // Worked out before the text changes, since the offsets belong to the text as it is now.
  const CPoint after = editor_text::Position(edit, at + 1);
  if (at == caret) {
    edit.SetCaret(after.y, after.x);
  } else {
    // The typed brace takes the place of the blanks and the written one.
    const CPoint from = edit.GetCaret();
    // After InsertBlock the caret stands in the indented body line. Typing the brace replaces
    // everything from there through the written brace, so one brace remains, on the body line.
    edit.SetSelection(from.y, from.x, after.y, after.x);
    edit.InsertText(CString(cCloser));
    MarkModified(TRUE);
  }
  edit.SetFocus();
  return TRUE;
}

void CAutostudioView::OnLineComment() { ToggleLineComments(); }
void CAutostudioView::OnBlockComment() { Wrap("/*", "*/"); }
void CAutostudioView::OnParentheses() { Wrap("(", ")"); }
void CAutostudioView::OnUpdateNeedsSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(GetEditCtrl().HasSelection()); }

// ---- Keys ------------------------------------------------------------------------------------

BOOL CAutostudioView::PreTranslateMessage(MSG* pMsg) {
  // Runs before the key reaches the editor; TRUE means that the key was used up and writes no
  // character of its own.
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && HandleKeyDown(*pMsg)) {
    // The brackets, quotes and comments these keys write end a member being completed.
    GetEditCtrl().CancelCompletion();
    return TRUE;
  }
  return CXTPSyntaxEditView::PreTranslateMessage(pMsg);
}

// Keys are handled by virtual key code, with Shift telling the two characters of a key apart. The
// characters named by the OEM cases are those of the US layout.
BOOL CAutostudioView::HandleKeyDown(const MSG& msg) {
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
  const UINT key = static_cast<UINT>(msg.wParam);
  const HWND searchEdit = m_wndSearch.GetEditWindow();
  // Enter counts only in the search box's own edit field; elsewhere it goes on to the cases below.
  if (key == VK_RETURN && msg.hwnd != nullptr && msg.hwnd == searchEdit) {
    const CString text = m_wndSearch.GetItemText(-1);
    if (text.IsEmpty()) return FALSE;
    SearchFor(text, TRUE);
    return TRUE;
  }
  // F3 repeats the text of the search box and Ctrl+F3 searches for the selection, with Shift
  // reversing either. Ctrl+F3 without a selection starts no search.
  if (key == VK_F3) {
    if (ctrl && edit.HasSelection()) {
      const CString selected = edit.GetSelectedText();
      const int at = m_wndSearch.FindStringExact(-1, selected);
      if (at >= 0) m_wndSearch.SetCurSel(at);
      SearchFor(selected, !shift);
    } else if (!ctrl) {
      SearchFor(m_wndSearch.GetItemText(-1), !shift);
    }
    return FALSE;  // the editor sees it as well
  }
  // The rest are the editor's keys.
  if (msg.hwnd != edit.GetSafeHwnd() || ctrl) return FALSE;
  const bool selection = edit.HasSelection();
  CPoint start, end;
  edit.GetSelection(start, end);
  const bool oneLine = selection && start.y == end.y;
  switch (key) {
    case '9':
      if (!shift) return FALSE;
      if (selection) OnParentheses();
      else Wrap("(", ")");
      return TRUE;
    case '8':
      if (!shift || !selection) return FALSE;
      OnBlockComment();
      return TRUE;
    case VK_MULTIPLY:
      if (!selection) return FALSE;
      OnBlockComment();
      return TRUE;
    // A slash over a selection within one line makes a block comment and over several lines
    // toggles line comments. With Shift the key is swallowed, so the selection is not overwritten
    // by a question mark.
    case VK_OEM_2:
      if (!selection) return FALSE;
      if (shift) {
        // The object-information pane shows the selected word once it exists.
        return TRUE;
      }
      if (oneLine) OnBlockComment();
      else ToggleLineComments();
      return TRUE;
    case '0':
      return shift && StepOverCloser(')');
    case VK_OEM_6:
      return StepOverCloser(shift ? '}' : ']');
    case VK_OEM_7:
      // Stepping over comes first: opening and closing quote are the same key, and the second
      // press would otherwise write another pair.
      if (StepOverCloser(shift ? '"' : '\'')) return TRUE;
      if (shift) Wrap("\"", "\"");
      else Wrap("'", "'");
      return TRUE;
    case VK_OEM_4:
      // An opening brace wraps a selection within one line, indents a selection of several, writes
      // a pair on a line with text and a whole block on a blank one.
      if (shift) {
        if (oneLine) Wrap("{", "}");
        else if (selection) IndentSelectedLines();
        else if (!IsBlank(edit.GetLineText(edit.GetCaret().y))) Wrap("{", "}");
        else InsertBlock();
        return TRUE;
      }
      if (selection) return FALSE;
      Wrap("[", "]");
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- Event stubs -----------------------------------------------------------------------------

BOOL CAutostudioView::EventOfCommand(UINT nID, CString& strObject, CString& strEvent, CString& strOwnerKind) const {
  auto* frame = DYNAMIC_DOWNCAST(CChildFrame, GetParentFrame());
  // Gives an empty name when there is no child frame or no such object, which the callers below
  // turn into FALSE.
  auto objectOfKind = [&](int kind, size_t index) -> CString {
    if (frame == nullptr) return CString();
    const std::vector<CSpotObject*> objects = frame->ObjectsOfKind(kind);
    return index < objects.size() ? objects[index]->GetName() : CString();
  };
  // Defaults for Main's events and for the first ID of each chart group. They are set even when
  // the result is FALSE, so the caller must check it before using the strings.
  strObject = "Main";
  strOwnerKind = "Main";
  if (nID >= 4000 && nID <= 4009) {
    strEvent = kMainEvents[nID - 4000];
    return TRUE;
  }
  const struct {
    UINT nFirst;
    const char* event;
  } charts[] = {{5000, "OnBarAppended"}, {6000, "OnRiseIncompleteSignal"}, {7000, "OnRiseSignal"}};
  // The first ID of a group belongs to Main and the charts follow: 5000 is Main_OnBarAppended, and
  // 5003 is the same event of the third chart, index 2.
  for (const auto& chart : charts) {
    if (nID < chart.nFirst || nID > chart.nFirst + 999) continue;
    strEvent = chart.event;
    if (nID == chart.nFirst) return TRUE;
    strObject = objectOfKind(autoshared::SPOT_OBJECT_CHART, nID - chart.nFirst - 1);
    strOwnerKind = "Chart";
    return !strObject.IsEmpty();
  }
  // DDE objects have no entry for Main, so the first object has ID 8000 itself.
  if (nID >= 8000 && nID <= 8999) {
    strEvent = "OnRcvItem";
    strOwnerKind = "DDE";
    strObject = objectOfKind(autoshared::SPOT_OBJECT_DDE, nID - 8000);
    return !strObject.IsEmpty();
  }
  return FALSE;
}

BOOL CAutostudioView::IsEventStubChecked(UINT nID) const {
  CString object, event, owner;
  if (!EventOfCommand(nID, object, event, owner)) return FALSE;
  const CString wanted = object + "_" + event + "(";
  // Iterates over copies, as the blanks are removed for the comparison and the list must keep its
  // signatures.
  for (CString signature : m_functions) {
    signature.Remove(' ');
    if (signature.Find(wanted) >= 0) return TRUE;
  }
  return FALSE;
}

// Goes to the function if the script has it already; otherwise writes a new one with the parameter
// names from the object information. Without a main frame, or when the table does not list the
// event, nothing is inserted.
void CAutostudioView::InsertEventStub(UINT nID) {
  CString object, event, owner;
  if (!EventOfCommand(nID, object, event, owner)) return;
  CString stub;
  stub.Format("function %s_%s(", object.GetString(), event.GetString());
  if (GetEditCtrl().GetText().Find(stub) >= 0) {
    FindScriptText(stub, TRUE);
    return;
  }
  const CMainFrame* main = CMainFrame::Get();
  if (main == nullptr) return;
  const CObjectInfoTable& info = main->GetObjectInfo();
  for (int i = 0; i < info.GetObjectCount(); ++i) {
    const SPOT_OBJECT_INFO& kind = info.GetObject(i);
    // The owner is the kind, such as Chart, and not the object's own name, because the table
    // describes kinds.
    if (kind.strName != owner) continue;
    for (const SPOT_MEMBER_INFO& member : kind.arEvents) {
      if (member.strName != event) continue;
      CString parameters;
      for (const SPOT_PARAMETER_INFO& parameter : member.arParameters)
        parameters += (parameters.IsEmpty() ? "" : ", ") + parameter.strName;
      InsertScriptText(stub + parameters + ")\n{\n    \n}\n", TRUE);
      return;
    }
    return;  // the owner kind has no such event
  }
}

void CAutostudioView::OnEventStub(UINT nID) { InsertEventStub(nID); }

void CAutostudioView::OnUpdateEventStub(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsEventStubChecked(pCmdUI->m_nID) ? 1 : 0); }

void CAutostudioView::AddObjectsToEventMenu(CMenu& events) {
  // Must come before GetSubMenu and EnableMenuItem below, which use the positions after the
  // removal.
  if (!CSpotConfigInfo::GetUseFXObj()) events.DeleteMenu(kFxItem, MF_BYPOSITION);
  auto* frame = DYNAMIC_DOWNCAST(CChildFrame, GetParentFrame());
  // Positions count from the template; the FX item's removal moves the DDE sub-menu up.
  const int ddeItem = CSpotConfigInfo::GetUseFXObj() ? kDdeItem : kDdeItem - 1;
  // Counted separately for charts and DDE objects. The counts must run in the order of
  // ObjectsOfKind, because EventOfCommand turns the ID back into an index there: the second chart
  // gets 5002, 6002 and 7002, each read back as index 1.
  UINT chart = 0, dde = 0;
  CMenu* ddeMenu = events.GetSubMenu(ddeItem);
  if (ddeMenu != nullptr)
    while (ddeMenu->GetMenuItemCount() > 0) ddeMenu->DeleteMenu(0, MF_BYPOSITION);  // the template's placeholder
  if (frame != nullptr) {
    for (const auto& object : frame->GetObjects()) {
      if (object->GetKind() == autoshared::SPOT_OBJECT_CHART) {
        for (size_t i = 0; i < 3; ++i)
          if (CMenu* sub = events.GetSubMenu(kChartItems[i])) sub->AppendMenu(MF_STRING, (5001 + 1000 * i) + chart, object->GetName());
        ++chart;
      } else if (object->GetKind() == autoshared::SPOT_OBJECT_DDE && ddeMenu != nullptr) {
        ddeMenu->AppendMenu(MF_STRING, 8000 + dde++, object->GetName());
      }
    }
  }
  // Without DDE objects the sub-menu is empty, so its item is greyed.
  if (dde == 0) events.EnableMenuItem(ddeItem, MF_BYPOSITION | MF_GRAYED);
  // The check marks of the functions that exist.
  auto check = [this](CMenu& menu, auto& self) -> void {
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
      if (CMenu* sub = menu.GetSubMenu(i)) {
        self(*sub, self);
        continue;
      }
      const UINT id = menu.GetMenuItemID(i);
      if (id >= kFirstStub && id <= kLastStub)
        menu.CheckMenuItem(id, MF_BYCOMMAND | (IsEventStubChecked(id) ? MF_CHECKED : MF_UNCHECKED));
    }
  };
  check(events, check);
}

BOOL CAutostudioView::BuildEventStubMenu(CMenu& menu, BOOL bContext) {
  // Lets the same CMenu be filled again, since LoadMenu expects one with no menu attached.
  if (menu.GetSafeHmenu() != nullptr) menu.DestroyMenu();
  if (!menu.LoadMenu(bContext ? kContextMenu : kEventStubs)) return FALSE;
  CMenu* root = menu.GetSubMenu(0);
  // The context menu carries the event list as one of its sub-menus, while the button's menu is
  // the list itself.
  CMenu* events = root != nullptr && bContext ? root->GetSubMenu(kContextEventItem) : root;
  if (events == nullptr) return FALSE;
  AddObjectsToEventMenu(*events);
  return TRUE;
}

namespace editor_view {

UINT TrackMenu(CMenu& popup, CPoint at, CWnd* owner) {
  if (Tracker()) return Tracker()(popup, at, owner);
  // TPM_RETURNCMD makes the chosen command the return value instead of a message; 0 means that the
  // menu was closed without a choice.
  return static_cast<UINT>(popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, owner));
}

}  // namespace editor_view

UINT CAutostudioView::TrackPopup(CMenu& popup, CPoint ptScreen, CWnd* pOwner) { return TrackMenu(popup, ptScreen, pOwner); }

void CAutostudioView::OpenEventStubMenu(CPoint ptScreen) {
  m_ptEventStubMenu = ptScreen;
  CMenu menu;
  if (!BuildEventStubMenu(menu, FALSE)) return;
  const UINT command = TrackMenu(*menu.GetSubMenu(0), ptScreen, this);
  // Sent as a command so that it reaches OnEventStub through the message map, like a command from
  // a menu bar.
  if (command != 0) SendMessage(WM_COMMAND, command, 0);
}

void CAutostudioView::OpenContextMenu(CPoint ptScreen) {
  // Windows passes -1, -1 when the menu is opened from the keyboard; it then appears near the
  // view's top left corner.
  if (ptScreen.x == -1 && ptScreen.y == -1) {
    ptScreen = CPoint(5, 5);
    ClientToScreen(&ptScreen);
  }
  CMenu menu;
  if (!BuildEventStubMenu(menu, TRUE)) return;
  CMenu* popup = menu.GetSubMenu(0);
  // Reflects the selection at the moment of opening, the same condition that
  // OnUpdateNeedsSelection uses.
  const UINT enable = MF_BYCOMMAND | (GetEditCtrl().HasSelection() ? MF_ENABLED : MF_GRAYED);
  popup->EnableMenuItem(kBlockComment, enable);
  popup->EnableMenuItem(kParentheses, enable);
  const UINT command = TrackMenu(*popup, ptScreen, this);
  if (command == 0) return;
  // The editor's own commands go to the editor.
  CXTPSyntaxEditCtrl& edit = GetEditCtrl();
  // These four act on the editor directly; everything else, including the stub commands, goes
  // through the view's message map.
  switch (command) {
    case ID_EDIT_UNDO: edit.Undo(); break;
    case ID_EDIT_CUT: edit.Cut(); break;
    case ID_EDIT_COPY: edit.Copy(); break;
    case ID_EDIT_PASTE: edit.Paste(); break;
    default: SendMessage(WM_COMMAND, command, 0); break;
  }
}

void CAutostudioView::OnContextMenu(CWnd*, CPoint point) { OpenContextMenu(point); }

// The button itself: the menu at the mouse.
void CAutostudioView::OnEventStubs() {
  CPoint at;
  ::GetCursorPos(&at);
  OpenEventStubMenu(at);
}

void CAutostudioView::OnUpdateEventStubs(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- Verification ----------------------------------------------------------------------------

CString CAutostudioView::StrategyName() const {
  // The title can carry a '*' that is not part of the name, so "Trend *" becomes "Trend". Verify
  // builds a file path from the result.
  CString name = GetDocument() != nullptr ? GetDocument()->GetTitle() : CString();
  name.Remove('*');
  name.TrimRight(' ');
  return name;
}

// Checks the strategy as it stands in the editor: it is written to a file in memory and handed to
// a temporary host window, so it need not be saved first. The result is also kept in m_bVerified
// until the next change.
BOOL CAutostudioView::Verify() {
  auto* doc = DYNAMIC_DOWNCAST(CAutostudioDoc, GetDocument());
  if (doc == nullptr) return FALSE;
  CMemFile copy;
  // The memory file is given the path of a strategy in the Spot folder, so code that asks for its
  // path gets one.
  copy.SetFilePath(Globals().strProgramFolder + "Spot\\" + StrategyName() + ".ttivmsp");
  // The objects' checks come first: a failing one has said why and nothing runs.
  if (!doc->WriteStrategy(&copy)) {
    m_bVerified = FALSE;
    return FALSE;
  }
  BeginWaitCursor();
  CVerifySpotWnd host;
  m_bVerified = host.Create(&copy, this);
  // The host window is needed just for the check and is closed whether it succeeded or not.
  if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
  EndWaitCursor();
  WatchStrategy("strategy-verified", StrategyName(), m_bVerified ? 1 : 0);
  // Where the bar's two boxes are on the screen, for the on-screen road.
  CRect functions, search;
  // The height reported for both boxes is the bar's, not that of the window rectangles.
  m_wndFunctions.GetWindowRect(&functions);
  m_wndSearch.GetWindowRect(&search);
  CString where;
  where.Format("%d %d %d %d %d %d %d %d", functions.left, functions.top, functions.Width(), m_nBarHeight, search.left,
               search.top, search.Width(), m_nBarHeight);
  WatchStrategy("strategy-bar", where);
  return m_bVerified;
}

void CAutostudioView::OnVerify() { Verify(); }

// ---- Properties -------------------------------------------------------------------------------

// The toolkit's properties sheet over this view's editor; printing is the toolkit view's.
void CAutostudioView::OnEditorProperties() {
  CXTPSyntaxEditPropertiesSheet sheet(GetEditCtrl(), this);
  sheet.DoModal();
  // The sheet is modal and takes the focus; typing goes on in the editor once it closes.
  GetEditCtrl().SetFocus();
}

CString CAutostudioView::GetPrintName() { return StrategyName(); }

}  // namespace autostudio
