// The common grids: the plain grid, the list grid, the registry-column grid and the
// settings-file grid.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "platform/afxdisp.h"
#include "tablekit/commongrids.h"
#include "toolkitex/xtregistry.h"

namespace {

// Columns or items a settings file names at most.
constexpr int kMaxItems = 4096;

TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// Builds a numbered entry name: "Index_%d" with 3 gives "Index_3". The format must contain exactly
// one %d.
CString Key(const char* format, int i) {
  CString key;
  key.Format(format, i);
  return key;
}

// The profile functions write only strings, so numbers go through here on their way to a settings
// file.
CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// Unpacks the request into the dialog's constructor, so that DisplaySetting can call any function
// with the same signature in its place. The column list goes in by pointer, not as a copy.
INT_PTR RunDisplaySettingDialog(TIV_DSP_SETTING_REQUEST& request) {
  CGridDSPSettingDlg dialog(request.parent, request.itemNames, (UINT)request.itemCount,
                            (UINT)request.columns->GetSize(), request.columns, request.lastLeadingFixed,
                            request.trailingFixed);
  return dialog.DoModal();
}

// One hook for every CTablekitCtrl2, not one per grid.
TivDspSettingFn g_dspSettingDialog = &RunDisplaySettingDialog;

// Deletes each entry of an owning list as a T and empties the list.
template <class T>
void DeleteAllAs(CPtrArray& list) {
  // CPtrArray stores void pointers, and deleting through one would run no destructor. T must
  // therefore be the type the entries were created as; a CString member would otherwise leak its
  // text.
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<T*>(list[i]);
  list.RemoveAll();
}

}  // namespace

// =========================================================================================
// CTablekitCtrl

IMPLEMENT_DYNCREATE(CTablekitCtrl, CBaseGridCtrl)

BEGIN_MESSAGE_MAP(CTablekitCtrl, CBaseGridCtrl)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFont* CTablekitCtrl::m_hGridFont = nullptr;
// Counts the live grids: the first one creates the shared font and the last one deletes it. The
// counter has no lock, so these grids have to be created and destroyed on one thread.
int CTablekitCtrl::m_nGridCount = 0;

CTablekitCtrl::CTablekitCtrl(int value) : CBaseGridCtrl(value) {
  SetDrawGridLine(-1);  // the layer's default lines, not the data grid's
  SetVirtualFill(1);
  SetFillLineCount(1);
  SetVirtualFillColor(Kit().clrGridCellBackAlt);
  SetSelectionColor(RGB(221, 248, 177));
  SetVScrollMode(1);
  SetHScrollMode(1);
  SetUseSystemColor(true);
  if (m_nGridCount++ == 0) {
    CString face;
    face.LoadString(TIV_IDS_GRID_FONT_FACE);
    m_hGridFont = new CFont;
    m_hGridFont->CreateFont(12, 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  }
}

CTablekitCtrl::~CTablekitCtrl() {
  // The pointer is reset along with the delete, so that a grid made later starts again from a
  // clean state and creates a new font.
  if (--m_nGridCount == 0) {
    delete m_hGridFont;
    m_hGridFont = nullptr;
  }
}

BOOL CTablekitCtrl::Create(CWnd* parent, RECT rect, UINT id) {
  return CreateGrid(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id);
}

// Appends rows at the end and colours only those. The bands follow the absolute row number, so
// they continue across calls: with a fill count of 2, rows 0 and 1 are white, 2 and 3 tinted, 4
// and 5 white again. A count of zero or less changes nothing.
void CTablekitCtrl::AddRow(int count) {
  const LONG first = GetNumberRows();
  if (count <= 0) return;
  SetNumberRows(first + count, 1);
  // At least 1, since the row number is taken modulo 2 * n below.
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  // The highlight colour is written into a cell only when it differs from the system colour;
  // otherwise the cell keeps the one it has.
  const bool ownHighlight = m_clrSelection != ::GetSysColor(COLOR_HIGHLIGHT);
  for (LONG r = GetNumberRows() - 1; r >= first; --r) {
    for (int col = GetNumberCols() - 1; col >= 0; --col) {
      // The scratch cell is one member reused by several methods, so nothing called between
      // GetCell and SetCell may use it as well.
      CUGCell& c = m_scratch;
      GetCell(col, r, &c);
      if (ownHighlight) c.SetHBackColor(m_clrSelection);
      c.SetBackColor(((r % (2 * n)) >= n && m_nVirtualInit) ? m_clrVirtualFill : RGB(255, 255, 255));
      SetCell(col, r, &c);
    }
  }
}

void CTablekitCtrl::MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) {
  // Same cell range and marks as the data grid's export; only the text source differs: the
  // cell's own text, signed where a falling mark stands.
  FillExportArray(startCol, endCol, startRow, endRow, array, [](const CUGCell& cell, int mark) {
    CString text = cell.GetText() ? cell.GetText() : "";
    // Marks 3 and 4 are the falling ones; the cell text carries no sign of its own, so "120" is
    // exported as "-120".
    if (mark == 3 || mark == 4) text = "-" + text;
    return text;
  });
}

// Applies AddRow's banding to all rows. It is needed once rows have been moved or removed or the
// fill count has changed, because the colours are stored with the rows and don't follow their new
// positions.
void CTablekitCtrl::ReFillRowColor() {
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  for (LONG r = GetNumberRows() - 1; r >= 0; --r)
    SetRowBack(r, ((r % (2 * n)) >= n && m_nVirtualInit) ? m_clrVirtualFill : RGB(255, 255, 255));
}

// Empties the cells from column fromCol to the last one in every row and keeps the rows
// themselves. Each cell is read first, so properties that aren't reset here, such as the
// alignment, survive.
void CTablekitCtrl::InitialGridRange(LONG fromCol, LONG, int) {
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    for (int col = GetNumberCols() - 1; col >= fromCol && col >= 0; --col) {
      CUGCell& c = m_scratch;
      GetCell(col, r, &c);
      c.SetTextColor(RGB(0, 0, 0));
      c.SetBackColor((m_nVirtualFill && (r % 2) == 1) ? m_clrVirtualFill : RGB(255, 255, 255));
      c.SetBitmap(nullptr);
      c.SetText("");
      SetCell(col, r, &c);
    }
  }
}

// The align argument selects a style as well as a position: 0 and 2 align alike, but only 2 looks
// at colourKind, where 1 gives red and 2 blue. Any other align value leaves the cell untouched,
// text included.
void CTablekitCtrl::FillCell(int col, int row, CString text, int align, int colourKind) {
  if (col >= GetNumberCols() || col == -10) return;
  COLORREF colour = RGB(0, 0, 0);
  switch (align) {
    case 0:
      QuickSetAlignment(col, row, 34);
      break;
    case 1:
      QuickSetAlignment(col, row, 33);
      break;
    case 2:
      QuickSetAlignment(col, row, 34);
      if (colourKind == 1) colour = RGB(223, 2, 2);
      else if (colourKind == 2) colour = RGB(0, 0, 206);
      break;
    default:
      return;
  }
  CUGCell& c = m_scratch;
  // The cell is read after the alignment has been set. Read earlier, the copy would carry the old
  // alignment, and SetCell would write it back.
  GetCell(col, row, &c);
  c.SetTextColor(colour);
  // The same colour goes to the highlighted text, so a red or blue value keeps its meaning in a
  // selected row.
  c.SetHTextColor(colour);
  c.SetText(text);
  SetCell(col, row, &c);
}

// Packs two lines into one cell text, each as a colour number, a bar and the text: first the
// quantity in the given colour, then the count in brackets in colour 0. With digits other than
// zero the quantity is in hundredths, so 12345 is shown from the value 123.45.
void CTablekitCtrl::SetHokaJan2(DWORD colour, int digits, LONG quantity, DWORD count, int col, LONG row) {
  CString text;
  text.Format("%lu|", static_cast<unsigned long>(colour));
  text += digits ? ConvertDoubleToString(quantity / 100.0, digits, 1) : ConvertDoubleToString(quantity, 0, 1);
  text += "\n0|(" + ConvertDoubleToString(static_cast<double>(count), 0, 1) + ")\n";
  QuickSetText(col, row, text);
}

int CTablekitCtrl::AddHeaderMaskBitmap(UINT resourceID, int keyX, int keyY) {
  return AddRecolouredBitmap(resourceID, keyX, keyY, Kit().clrSubBack);
}

void CTablekitCtrl::OnColSized(int col, int* width) { SaveColWidth(col, width); }

void CTablekitCtrl::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  // Always owned by the parent; every other command goes to the parent.
  m_nMenuCommandsToSelf = 0;
  CBaseGridCtrl::OnRClicked(col, row, updn, rect, point, processed);
}

// Handles the delayed click on a code cell; all other timers go on to the base class. The parent
// hears of it only if both a code and its record are found.
void CTablekitCtrl::OnTimer(UINT_PTR id) {
  if (id != TIV_TIMER_CLICK_LINK) {
    CUGGridSubBase::OnTimer(id);
    return;
  }
  CString code;
  CODE_TABLE* record = TakeDelayedClickCode(code);
  CWnd* parent = GetParent();
  if (code.IsEmpty() || !record || !parent) return;
  // The text belongs to the local string, so the message has to be sent, not posted, and the
  // parent must copy the text if it wants to keep it.
  parent->SendMessage(WM_TIV_GRID_CODE_CLICKED, 0, reinterpret_cast<LPARAM>(code.GetString()));
}

void CTablekitCtrl::OnDestroy() {
  // The list timer stops and the cells are released before the base class takes the grid down.
  SetListUpdateTimer(0);
  ResetGridCell();
  CUGGridSubBase::OnDestroy();
}

// =========================================================================================
// CCommonListGrid

IMPLEMENT_DYNCREATE(CCommonListGrid, CTablekitCtrl)

CPen* CCommonListGrid::m_NullPen = nullptr;
CPen* CCommonListGrid::m_HighlightPen = nullptr;
// Separate from the base class's counter, which also counts grids that aren't list grids and so
// can't tell when the last user of these pens has gone.
int CCommonListGrid::m_nCnt = 0;

CCommonListGrid::CCommonListGrid() {
  if (m_nCnt++ == 0) {
    m_NullPen = new CPen(PS_SOLID, 1, RGB(255, 255, 255));
    // The pen takes the selection colour of the first list grid. Another colour set later on any
    // grid doesn't change it while a list grid exists.
    m_HighlightPen = new CPen(PS_SOLID, 1, m_clrSelection);
  }
}

CCommonListGrid::~CCommonListGrid() {
  if (--m_nCnt == 0) {
    delete m_NullPen;
    delete m_HighlightPen;
    m_NullPen = m_HighlightPen = nullptr;
  }
}

BOOL CCommonListGrid::CreateListGrid(CWnd* parent, RECT rect, UINT id, int listMode) {
  // The mode has to be known before the window is created, because OnSetup chooses its settings by
  // it.
  m_nListMode = listMode;
  return Create(parent, rect, id);
}

void CCommonListGrid::OnSetup() {
  // List mode drops the fill and lines for empty space and allows several rows to be selected. The
  // same flag also decides where clicks go and whether the pens are handed out.
  if (m_nListMode) {
    SetVirtualFill(0);
    SetVirtualInit(0);
    SetVirtualLine(0);
    SetMultiSelectMode(1);
  }
  SetCurrentCellMode(2);
  SetUserSizingMode(0);
  SetHS_Height(0);
  SetVS_Width(10);
  SetMargin(2);
  SetSH_Width(0);
  SetTH_Height(22);
  SetDefRowHeight(22);
  SetHighlightRow(1, 1);
}

// An owner assigned with SetOwner receives the notices in place of the parent, so the grid can sit
// in one window and report to another.
CWnd* CCommonListGrid::NotifyTarget() {
  CWnd* owner = GetOwner();
  return owner ? owner : GetParent();
}

void CCommonListGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  if (!m_nListMode) {
    CTablekitCtrl::OnLClicked(col, row, updn, rect, point, processed);
    return;
  }
  // In list mode the base class doesn't see the click; the target gets the column in wParam and
  // the row in lParam.
  if (CWnd* target = NotifyTarget()) target->SendMessage(WM_TIV_ROWCOL_CLICKED, col, row);
}

void CCommonListGrid::OnDClicked(int col, LONG row, RECT*, POINT*, int) {
  // Double clicks are reported only where the grid has been switched to do so; otherwise they are
  // swallowed without reaching the base class.
  if (!m_nDbClick) return;
  if (CWnd* target = NotifyTarget()) target->SendMessage(WM_TIV_GRID_DBLCLICK, col, row);
}

// The pen is shared by all list grids and belongs to the class, so a caller must not delete it.
// Outside list mode the result is null.
CPen* CCommonListGrid::GetHideNullPen() { return m_nListMode ? m_NullPen : nullptr; }
CPen* CCommonListGrid::GetHideHighlightPen() { return m_nListMode ? m_HighlightPen : nullptr; }

int CCommonListGrid::GetSelectedCount() {
  int col = 0;
  LONG row = 0;
  if (EnumFirstSelected(&col, &row) != UG_SUCCESS) return 0;
  // Starts at 1 because the first selected cell has already been found above. The count walks the
  // whole selection on every call.
  int count = 1;
  while (EnumNextSelected(&col, &row) == UG_SUCCESS) ++count;
  return count;
}

LONG CCommonListGrid::GetItemData(int col, LONG row) {
  CUGCell cell;
  GetCell(col, row, &cell);
  // The result has 32 bits, so it suits numbers and indices but not a pointer on a 64-bit build.
  return static_cast<LONG>(cell.GetParam());
}

void CCommonListGrid::ClearSel() {
  ClearSelections();
  RedrawAll();
}

// =========================================================================================
// CTablekitCtrl2

IMPLEMENT_DYNCREATE(CTablekitCtrl2, CBaseGridCtrl)

void CTablekitCtrl2::SetDisplaySettingDialog(TivDspSettingFn fn) {
  // Passing null brings the built-in dialog back.
  g_dspSettingDialog = fn ? fn : &RunDisplaySettingDialog;
}

CTablekitCtrl2::CTablekitCtrl2() = default;

CTablekitCtrl2::~CTablekitCtrl2() {
  FreeColumns();
  // The table is released with delete[], so a derived class that fills it in DefaultHeaderSize
  // must allocate it with new[].
  delete[] m_pDefaultColumns;
}

void CTablekitCtrl2::FreeColumns() { DeleteAllAs<TIV_GRID_COLUMN>(m_arrColumns); }

// Looks up by item id, not by column position. The result is -1 when there is no default table or
// the id lies outside it.
int CTablekitCtrl2::DefaultWidth(int item) const {
  return (m_pDefaultColumns && item >= 0 && item < m_nItemCount) ? m_pDefaultColumns[item].nWidth : -1;
}

// Loads the column layout from the registry or, when none is stored, from the default table. It
// only fills the list; HeaderSetting puts the columns on the grid. Stored columns are appended, so
// the list should be empty beforehand.
int CTablekitCtrl2::OnInitGridCtrl2(CString registryName, UINT itemNamesID, UINT itemCount) {
  m_strRegistryName = registryName;
  m_strItemNames.LoadString(itemNamesID);
  m_nItemCount = static_cast<int>(itemCount);
  // The default table must be in place before the registry is read, since the branch without a
  // stored layout copies from it. It needs an entry for each of the itemCount items.
  DefaultHeaderSize(itemCount);
  CXTRegistryManager reg;
  const CString section = HeaderSection(m_strRegistryName);
  const int count = static_cast<int>(reg.GetProfileInt(section, "Header_Count", 0));
  if (count <= 0) {
    if (m_arrColumns.GetSize() == 0 && m_pDefaultColumns) {
      for (int i = 0; i < m_nItemCount; ++i) m_arrColumns.Add(new TIV_GRID_COLUMN(m_pDefaultColumns[i]));
    }
    // The defaults are stored at once, so the next start finds a layout, and OnColSized has
    // entries to update.
    RegistryHeader();
  } else {
    for (int i = 0; i < count && i < kMaxItems; ++i) {
      auto* column = new TIV_GRID_COLUMN;
      column->nItemId = static_cast<int>(reg.GetProfileInt(section, Key("Index_%d", i), 0));
      column->nWidth = static_cast<int>(reg.GetProfileInt(section, Key("HeaderSize_%d", i), 0));
      m_arrColumns.Add(column);
    }
  }
  return 1;
}

// Puts the column list on the grid. Names and default widths go by item id, so a column moved to
// position 0 with id 4 still gets the name and default width of item 4.
void CTablekitCtrl2::ApplyHeaders(bool borderPen) {
  const int count = static_cast<int>(m_arrColumns.GetSize());
  SetNumberCols(count, FALSE);
  for (int i = 0; i < count; ++i) {
    auto* column = static_cast<TIV_GRID_COLUMN*>(m_arrColumns[i]);
    SetHeadingCell(i, ConvertStringTable(m_strItemNames, column->nItemId), borderPen ? m_penTitleBorder : nullptr);
    int width = column->nWidth;
    // Only the local copy is replaced. The list keeps its -1, so the column goes on following the
    // default table and is also saved that way.
    if (width == -1) width = DefaultWidth(column->nItemId);
    SetColWidth(i, width);
  }
  AdjustComponentSizes();
}

void CTablekitCtrl2::HeaderSetting() { ApplyHeaders(false); }
void CTablekitCtrl2::ModifyHeaderSetting() { ApplyHeaders(true); }

// Stores the shown columns and fills the remaining slots from the default table. With 3 of 5 items
// shown, Header_Count is 3, slots 0 to 2 come from the list and slots 3 and 4 from the defaults.
// Loading stops at Header_Count, so the extra slots don't appear as columns.
void CTablekitCtrl2::RegistryHeader() {
  CXTRegistryManager reg;
  const CString section = HeaderSection(m_strRegistryName);
  const int count = static_cast<int>(m_arrColumns.GetSize());
  reg.WriteProfileInt(section, "Header_Count", count);
  for (int i = 0; i < m_nItemCount; ++i) {
    TIV_GRID_COLUMN column{0, 0};
    if (i < count) column = *static_cast<TIV_GRID_COLUMN*>(m_arrColumns[i]);
    else if (m_pDefaultColumns) column = m_pDefaultColumns[i];
    else continue;
    reg.WriteProfileInt(section, Key("Index_%d", i), column.nItemId);
    reg.WriteProfileInt(section, Key("HeaderSize_%d", i), column.nWidth);
  }
}

void CTablekitCtrl2::DisplaySetting() {
  if (!g_dspSettingDialog) return;
  TIV_DSP_SETTING_REQUEST request{this, m_strItemNames, m_nItemCount, &m_arrColumns, m_nFixHeaderCount,
                                  m_nTrailingFixCount};
  // Any answer other than OK leaves the grid and the registry as they are. After OK the new layout
  // is read from m_arrColumns, so the dialog has to leave its result in that list.
  if (g_dspSettingDialog(request) != IDOK) return;
  HeaderSetting();
  RegistryHeader();
  UpdateHeaderData();
  RedrawAll();
}

void CTablekitCtrl2::OnColSized(int col, int* width) {
  if (!width || col < 0 || col >= m_arrColumns.GetSize()) return;
  CXTRegistryManager reg;
  const CString section = HeaderSection(m_strRegistryName);
  if (reg.GetProfileInt(section, "Header_Count", 0) == 0) return;
  const auto* column = static_cast<TIV_GRID_COLUMN*>(m_arrColumns[col]);
  // The width is stored by position, so the stored item id has to match the column's own.
  // Otherwise the width would be saved for a different item.
  if (static_cast<int>(reg.GetProfileInt(section, Key("Index_%d", col), 0)) != column->nItemId) return;
  reg.WriteProfileInt(section, Key("HeaderSize_%d", col), *width);
}

// The menu opens only for the call with a nonzero updn, so one right click doesn't bring it up
// twice.
void CTablekitCtrl2::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGGridSubBase::OnRClicked(col, row, updn, rect, point, processed);
  if (m_nMenuSuppressed || !updn) return;
  TrackParentGridMenu(true);
}

// Adds two entries to the submenu at the given position. Both texts come from one string resource,
// split by index, and if that is empty nothing is added. The export entry is greyed while the grid
// has no rows.
void CTablekitCtrl2::AppendMainMenu(int position) {
  if (!m_pMainMenu) return;
  CMenu* sub = m_pMainMenu->GetSubMenu(position);
  if (!sub) return;
  CString texts;
  texts.LoadString(TIV_IDS_GRID2_MENU);
  if (texts.IsEmpty()) return;
  sub->AppendMenu(MF_STRING, TIV_ID_GRID_DISPLAY_SETTING, ConvertStringTable(texts, 0));
  sub->AppendMenu(MF_STRING | (GetNumberRows() > 0 ? MF_ENABLED : MF_GRAYED), TIV_ID_GRID_SEND_EXCEL,
                  ConvertStringTable(texts, 1));
}

// =========================================================================================
// CBaseDynamicGridCtrl

IMPLEMENT_DYNCREATE(CBaseDynamicGridCtrl, CBaseGridCtrl)

BEGIN_MESSAGE_MAP(CBaseDynamicGridCtrl, CBaseGridCtrl)
  ON_WM_SYSCOLORCHANGE()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CBaseDynamicGridCtrl::OnDynamicColor)
END_MESSAGE_MAP()

CBaseDynamicGridCtrl::CBaseDynamicGridCtrl()
    : m_clrHeader(Kit().clrGridTitleBack), m_clrExtra1(Kit().clrScreenBack), m_clrExtra2(Kit().clrScreenBack) {}

CBaseDynamicGridCtrl::~CBaseDynamicGridCtrl() {
  FreeItems();
  // As with the registry grid, the default table has to come from new[].
  delete[] m_pDefaultItems;
}

void CBaseDynamicGridCtrl::FreeItems() { DeleteAllAs<TIV_DYNAMIC_ITEM>(m_arrItems); }

// Opens the grid on its settings file and returns 0 after a message when no file name is given.
// The default table is built before HeaderSetting, which takes widths from it.
int CBaseDynamicGridCtrl::OnInit(CString title, CString settingsFile) {
  m_strTitle = title;
  m_strSettingsFile = settingsFile;
  if (m_strSettingsFile.IsEmpty()) {
    ScreenMsgBox(0, 0, this, MB_ICONERROR, "설정 파일이 없습니다.");
    return 0;
  }
  ::WritePrivateProfileString("GridTitle", "Name", m_strTitle, m_strSettingsFile);
  // The count is limited before it sizes the default table: 5000 in the file becomes 4096.
  m_nItemCount = std::clamp(static_cast<int>(::GetPrivateProfileInt("ItemCount", "Count", 0, m_strSettingsFile)), 0,
                            kMaxItems);
  DefaultHeaderSize(static_cast<unsigned>(m_nItemCount));
  ReadGridBasicInfo();
  HeaderSetting();
  return 1;
}

namespace {
// Reads one heading, trimmed, up to 1023 characters. A missing entry gives an empty string.
CString ReadName(const CString& file, int i) {
  char buffer[1024] = {};
  ::GetPrivateProfileString("Items", Key("ItemName%d", i), "", buffer, sizeof(buffer), file);
  CString name(buffer);
  name.Trim();
  return name;
}
}  // namespace

// Rebuilds the list from the file and frees the old entries first, so it can be called again at
// any time. Widths changed only in memory are lost. An entry without a size reads as 0; only a -1
// written in the file asks for the default width.
void CBaseDynamicGridCtrl::ReadGridBasicInfo() {
  FreeItems();
  if (m_strSettingsFile.IsEmpty()) return;
  const int count = static_cast<int>(::GetPrivateProfileInt("ItemCount", "Count", 0, m_strSettingsFile));
  for (int i = 0; i < count && i < kMaxItems; ++i) {
    auto* item = new TIV_DYNAMIC_ITEM;
    item->nItemId = static_cast<int>(::GetPrivateProfileInt("Items", Key("Item%d", i), 0, m_strSettingsFile));
    item->nWidth = static_cast<int>(::GetPrivateProfileInt("Items", Key("ItemSz%d", i), 0, m_strSettingsFile));
    item->strName = ReadName(m_strSettingsFile, i);
    m_arrItems.Add(item);
  }
}

// Headings are read from the file again rather than taken from the list, so a changed name shows
// up here.
void CBaseDynamicGridCtrl::HeaderSetting() {
  if (m_strSettingsFile.IsEmpty()) return;
  const int count = static_cast<int>(m_arrItems.GetSize());
  SetNumberCols(count, FALSE);
  for (int i = 0; i < count; ++i) {
    auto* item = static_cast<TIV_DYNAMIC_ITEM*>(m_arrItems[i]);
    SetHeadingCell(i, ReadName(m_strSettingsFile, i), nullptr);
    // Derived grids size the default table for every item id they use.
    if (item->nWidth == -1 && m_pDefaultItems) item->nWidth = m_pDefaultItems[item->nItemId].nWidth;
    SetColWidth(i, item->nWidth);
  }
  AdjustComponentSizes();
}

// Writes the list back under consecutive numbers and then the count. Entries from a longer earlier
// list stay in the file, but the count keeps them from being read.
void CBaseDynamicGridCtrl::RegistryHeader() {
  const int count = static_cast<int>(m_arrItems.GetSize());
  for (int i = 0; i < count; ++i) {
    auto* item = static_cast<TIV_DYNAMIC_ITEM*>(m_arrItems[i]);
    ::WritePrivateProfileString("Items", Key("Item%d", i), Number(item->nItemId), m_strSettingsFile);
    ::WritePrivateProfileString("Items", Key("ItemSz%d", i), Number(item->nWidth), m_strSettingsFile);
    ::WritePrivateProfileString("Items", Key("ItemName%d", i), item->strName, m_strSettingsFile);
  }
  ::WritePrivateProfileString("ItemCount", "Count", Number(count), m_strSettingsFile);
}

// The file is the master here: the grid is emptied and built again from it. HeaderSetting has to
// come before RegistryHeader, because it replaces a width of -1 in the list and the file then
// receives the real width.
void CBaseDynamicGridCtrl::DisplaySetting() {
  SetNumberCols(0, FALSE);
  SetNumberRows(0, TRUE);
  ReadGridBasicInfo();
  HeaderSetting();
  RegistryHeader();
  UpdateHeaderData();
  RedrawAll();
}

void CBaseDynamicGridCtrl::OnColSized(int col, int* width) {
  if (!width || col < 0 || col >= m_arrItems.GetSize() || m_strSettingsFile.IsEmpty()) return;
  // Without a stored item count there is no layout in the file to update.
  if (::GetPrivateProfileInt("ItemCount", "Count", 0, m_strSettingsFile) == 0) return;
  // List and file are changed together, so a later RegistryHeader writes the new width and not the
  // old one.
  static_cast<TIV_DYNAMIC_ITEM*>(m_arrItems[col])->nWidth = *width;
  ::WritePrivateProfileString("Items", Key("ItemSz%d", col), Number(*width), m_strSettingsFile);
}

// Shares the total width out in proportion to the values. Three equal values and a total of 100
// give 33 each, 99 together, and column 1 takes the missing pixel and becomes 34.
void CBaseDynamicGridCtrl::DynamicResizeColumn(int count, LONG* values, int total, int) {
  if (count <= 0 || !values) return;
  double sum = 0;
  for (int j = 0; j < count; ++j) sum += values[j];
  // A sum of zero would mean dividing by zero below, so the columns keep their widths.
  if (sum <= 0) return;
  int used = 0;
  for (int j = 0; j < count; ++j) {
    const int width = static_cast<int>(values[j] / sum * total);
    used += width;
    SetColWidth(j, width);
  }
  // The pixels lost by truncation go to column 1 when it exists and is not the last one.
  if (count > 2) SetColWidth(1, GetColWidth(1) + (total - used));
}

void CBaseDynamicGridCtrl::OnSysColorChange() {
  // Row -1 is the heading row. Its colour is stored in the cells, so it has to be set again for
  // each column.
  for (int col = GetNumberCols() - 1; col >= 0; --col) QuickSetBackColor(col, -1, m_clrHeader);
}

void CBaseDynamicGridCtrl::SetDesignArea(int area) {
  m_nDesignArea = area;
  // The colour is fetched again from the shared data before the headings are painted, so the call
  // also picks up a changed scheme when the area stays the same.
  m_clrHeader = Kit().clrGridTitleBack;
  OnSysColorChange();
  if (m_hWnd) Invalidate(TRUE);
}

LRESULT CBaseDynamicGridCtrl::OnBroadCastChangeColor(WPARAM wParam, LPARAM) {
  // A wParam of zero names no area; the grid then keeps its own and only refreshes the colours.
  SetDesignArea(wParam ? static_cast<int>(wParam) : m_nDesignArea);
  return 1;
}

void CBaseDynamicGridCtrl::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGGridSubBase::OnRClicked(col, row, updn, rect, point, processed);
  if (m_nMenuSuppressed || !updn) return;
  TrackParentGridMenu(false);
}
