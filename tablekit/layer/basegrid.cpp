// The data grid base: the data slots screens override, the right-click menu, export to
// Excel, printing, the text dump, remembered column widths and the header check box.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "basekit/convert.h"
#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "platform/afxcdlg.h"
#include "platform/afxdisp.h"
#include "tablekit/export.h"
#include "tablekit/layer.h"
#include "toolkitex/xtregistry.h"

// Gives data grids their shared behaviour on top of CUGGridSubBase, with data slots that derived
// grids override. A right click tracks the menu and the chosen id is routed to a window; the Excel
// command arrives at OnSendExcel, which has SetMakeExcelRange choose the range and MakeExcel_Data
// fill it. Row -1 is the heading row, and export ranges leave out their end column and row. Column
// widths are kept in the registry under the name given to SetGridName, which SaveColWidth needs
// before it stores anything. The check box code sets column 0 and keeps its heading box in step
// with the rows.
IMPLEMENT_DYNCREATE(CBaseGridCtrl, CUGGridSubBase)

BEGIN_MESSAGE_MAP(CBaseGridCtrl, CUGGridSubBase)
  ON_WM_DESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &CBaseGridCtrl::OnSendExcel)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CBaseGridCtrl::OnBroadCastChangeColor)
END_MESSAGE_MAP()

namespace {
TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

CString LoadResString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

CBaseGridCtrl::CBaseGridCtrl(int value) : m_nConstructValue(value) { SetDrawGridLine(3); }

CBaseGridCtrl::~CBaseGridCtrl() {
  delete m_pMainMenu;
  m_pMainMenu = nullptr;
}

// The name "Orders" gives "G_Header_Info\Orders-H_INFO". Loading and saving both build the section
// here, so a change of format makes widths already stored unreachable.
CString CBaseGridCtrl::HeaderSection(const CString& name) {
  CString section;
  section.Format("G_Header_Info\\%s-H_INFO", name.GetString());
  return section;
}

// ---- Data slots: screens' grids decide ----------------------------------------------------

int CBaseGridCtrl::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  // Equal starts and ends make an empty range, because the export loops stop before endCol and
  // endRow.
  startCol = endCol = 0;
  startRow = endRow = 0;
  return 0;
}
int CBaseGridCtrl::ReqData(CWnd*) { return 0; }
int CBaseGridCtrl::RcvData(int, char*) { return 0; }
int CBaseGridCtrl::RcvAutoData(void*) { return 0; }
int CBaseGridCtrl::ReqAutoData(CString, int) { return 0; }
int CBaseGridCtrl::RcvHokaData(void*) { return 0; }
CString CBaseGridCtrl::GetAutoUpdateJongmokList() { return CString(); }
void* CBaseGridCtrl::GetKejaInfo(int, LONG) { return nullptr; }

void CBaseGridCtrl::AddRow(int count) {
  const LONG first = GetNumberRows();
  if (count <= 0) return;
  SetNumberRows(first + count, 1);
  // Only the rows from the old count upwards are formatted, so existing rows keep their content.
  // The upper limit is read back from the grid after it has grown.
  for (LONG r = GetNumberRows() - 1; r >= first; --r) {
    for (int col = GetNumberCols() - 1; col >= 0; --col) {
      // m_scratch is one cell shared by several methods and loaded again for each use, so nothing
      // can be kept in it from one call to the next.
      CUGCell& c = m_scratch;
      GetCell(col, r, &c);
      if (m_GI->m_autoDrawLine) c.SetBorder(4);
      c.SetHBackColor(m_clrSelection);
      c.SetTextColor(m_clrText);
      if (m_nVirtualFill) c.SetBackColor(BandColor(r));
      c.SetText("");
      SetCell(col, r, &c);
    }
  }
}

// ---- Creation and menu --------------------------------------------------------------------

BOOL CBaseGridCtrl::Create(CWnd* parent, RECT rect, UINT id, bool useSystemColor) {
  if (useSystemColor) SetUseSystemColor(true);
  SetDefFont(&Kit().fontNormal);
  return CreateGrid(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, rect, parent, id);
}

void CBaseGridCtrl::SetMainMenu(int suppress, int commandsToSelf) {
  m_nMenuSuppressed = suppress;
  m_nMenuCommandsToSelf = commandsToSelf;
}

BOOL CBaseGridCtrl::LoadGridMenu(CMenu& menu) {
  // The menu may sit in a resource library instead of the program, so the module that holds it is
  // looked up first. After Attach the CMenu owns the handle, and the caller's object destroys it.
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(TIV_IDR_GRID_MENU), RT_MENU);
  HMENU handle = module ? ::LoadMenu(module, MAKEINTRESOURCE(TIV_IDR_GRID_MENU)) : nullptr;
  return handle && menu.Attach(handle);
}

UINT CBaseGridCtrl::TrackGridMenu(CMenu* popup, POINT screenPoint, CWnd* owner) {
  // TPM_RETURNCMD makes the chosen id the return value instead of sending WM_COMMAND to the owner,
  // which leaves the routing to DispatchGridMenuCommand. The result is 0 when nothing was chosen.
  return static_cast<UINT>(
      popup->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, owner));
}

void CBaseGridCtrl::DispatchGridMenuCommand(UINT id) {
  // Ids 40000 to 40020 go to the main window with this grid as LPARAM. Id 33116 goes to the owner
  // screen and is dropped if that has no window. Other ids go to the grid or its parent, as
  // m_nMenuCommandsToSelf says. The sends are synchronous, so the work is done on return.
  if (id >= 40000 && id <= 40020) {
    if (CWnd* main = AfxGetMainWnd())
      main->SendMessage(WM_TIV_FORWARD_COMMAND_TO_SCREEN, id, reinterpret_cast<LPARAM>(this));
    return;
  }
  if (id == 33116) {
    if (m_pOwnerScreen && m_pOwnerScreen->GetSafeHwnd()) m_pOwnerScreen->SendMessage(WM_COMMAND, id, 0);
    return;
  }
  CWnd* target = m_nMenuCommandsToSelf ? static_cast<CWnd*>(this) : GetParent();
  if (target && target->GetSafeHwnd()) target->SendMessage(WM_COMMAND, id, 0);
}

void CBaseGridCtrl::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGGridSubBase::OnRClicked(col, row, updn, rect, point, processed);
  // The menu opens only for the call with updn nonzero, and not at all while SetMainMenu has
  // suppressed it.
  if (m_nMenuSuppressed || !updn) return;
  CMenu menu;
  if (!LoadGridMenu(menu)) return;
  POINT pt;
  CWnd* owner;
  CMenu* popup = PrepareGridPopup(menu, pt, owner);
  if (!popup) return;
  const UINT id = TrackGridMenu(popup, pt, owner);
  DispatchGridMenuCommand(id);
  // The command has already run by now and may have destroyed the window, so the handle is tested
  // before the repaint.
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  menu.DestroyMenu();
}

void CBaseGridCtrl::TrackParentGridMenu(bool bToParent) {
  CMenu menu;
  if (!LoadGridMenu(menu)) return;
  if (CMenu* popup = menu.GetSubMenu(1)) {
    popup->EnableMenuItem(TIV_ID_GRID_SEND_EXCEL, MF_BYCOMMAND | (GetNumberRows() > 0 ? MF_ENABLED : MF_GRAYED));
    POINT pt{};
    ::GetCursorPos(&pt);
    const int toSelf = m_nMenuCommandsToSelf;
    // DispatchGridMenuCommand reads this flag, so it is cleared for the length of the dispatch to
    // send the command to the parent, and then put back.
    if (bToParent) m_nMenuCommandsToSelf = 0;
    CWnd* parent = GetParent();
    const UINT id = TrackGridMenu(popup, pt, parent ? parent : this);
    DispatchGridMenuCommand(id);
    if (bToParent) m_nMenuCommandsToSelf = toSelf;
  }
  menu.DestroyMenu();
}

void CBaseGridCtrl::AppendMainMenu(int position) {
  if (!m_pMainMenu) return;
  CMenu* sub = m_pMainMenu->GetSubMenu(position);
  if (!sub) return;
  const CString text = ConvertStringTable(LoadResString(TIV_IDS_GRID_EXCEL_MENU), 0);
  if (text.IsEmpty()) return;  // the resource library lacks the text
  sub->AppendMenu(MF_STRING | (GetNumberRows() > 0 ? MF_ENABLED : MF_GRAYED), TIV_ID_GRID_SEND_EXCEL, text);
}

void CBaseGridCtrl::OnSendExcel() { SendExcelData(); }

// ---- Export -------------------------------------------------------------------------------

void CBaseGridCtrl::SendExcelData() {
  TivSendGridExport([this](int& c0, int& c1, LONG& r0, LONG& r1) { return SetMakeExcelRange(c0, c1, r0, r1); },
                    [this](LPDISPATCH, int c0, int c1, LONG r0, LONG r1, COleSafeArray& array) {
                      MakeExcel_Data(c0, c1, r0, r1, array);
                    });
}

void CBaseGridCtrl::SetHeadingCell(int col, const CString& text, CPen* pBorder) {
  CUGCell& c = m_scratch;
  GetCell(col, -1, &c);
  c.SetCellTypeEx(4);
  c.SetAlignment(36);
  c.SetText(text);
  // A null pBorder keeps the border colour the heading cell already had.
  if (pBorder != nullptr) c.SetBorderColor(pBorder);
  SetCell(col, -1, &c);
}

// Columns startCol <= c < endCol and rows startRow <= r < endRow go to element
// [r - startRow][c - startCol].
void CBaseGridCtrl::FillExportArray(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array,
                                    ExportText text) {
  CUGCell cell;
  for (LONG r = startRow; r < endRow; ++r) {
    for (int c = startCol; c < endCol; ++c) {
      // A cell that cannot be read is skipped, and its array element keeps what it held.
      if (GetCellIndirect(c, r, &cell) != UG_SUCCESS) continue;
      // The bitmap's parameter is looked up only when the list has more than four bitmaps;
      // otherwise the text function gets -1 as the mark.
      const int mark = m_bitmapList.GetSize() > 4 ? GetBitmapParam(static_cast<void*>(cell.GetBitmap())) : -1;
      // Indices are row first, then column, both counted from the start of the range. With
      // startRow = -1 the heading goes to array row 0 and grid row 0 to array row 1.
      LONG at[2] = {r - startRow, static_cast<LONG>(c - startCol)};
      COleVariant v(text(cell, mark));
      array.PutElement(at, static_cast<VARIANT*>(&v));
    }
  }
}

void CBaseGridCtrl::MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) {
  FillExportArray(startCol, endCol, startRow, endRow, array, &TivExcelCellText);
}

void CBaseGridCtrl::SetupHeadedLayout() {
  SetTH_Height(22);
  SetHS_Height(16);
  SetVS_Width(16);
  SetMargin(2);
  SetSH_Width(0);
  SetDefFont(&TIV_AFX_DATA::GetData().fontSmall);
}

void CBaseGridCtrl::SetupAttachedLayout(int nRowHeight) {
  SetMargin(2);
  SetSH_Width(0);
  SetTH_Height(0);
  SetVS_Width(0);
  SetHS_Height(0);
  SetDefFont(&TIV_AFX_DATA::GetData().fontSmall);
  SetDefRowHeight(nRowHeight);
}

int CBaseGridCtrl::WholeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = 0;
  endCol = GetNumberCols();
  // Starting at -1 takes in the heading row: 10 rows and 5 columns make 11 rows of 5 elements.
  startRow = -1;
  endRow = GetNumberRows();
  return 1;
}

// Uses the same index mapping as FillExportArray, but the text comes from the callback for each
// column and row, so the cells themselves are not read.
void CBaseGridCtrl::FillExcelArray(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array,
                                   const std::function<CString(int, LONG)>& text) {
  for (LONG r = startRow; r < endRow; ++r)
    for (int c = startCol; c < endCol; ++c) {
      LONG at[2] = {r - startRow, static_cast<LONG>(c - startCol)};
      COleVariant v(text(c, r));
      array.PutElement(at, static_cast<VARIANT*>(&v));
    }
}

// ---- Cells and colours --------------------------------------------------------------------

void CBaseGridCtrl::SetRange(int startCol, int endCol, int startRow, int endRow) {
  CUGCell cell;
  cell.SetBackColor(RGB(100, 250, 150));
  // The grid calls take column and row pairs, start then end, while this method takes both columns
  // first; the arguments are reordered here.
  QuickSetRange(startCol, startRow, endCol, endRow, &cell);
  RedrawRange2(startCol, startRow, endCol, endRow);
}

void CBaseGridCtrl::ReFillRowColor() {
  const LONG n = m_nFillLineCount > 0 ? m_nFillLineCount : 1;
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    // Bands are n rows high and the second of each pair is filled. With n = 3, rows 0 to 2 are
    // plain and 3 to 5 filled, since 3 % 6 >= 3. The limit of n to at least 1 keeps the modulo
    // from dividing by zero.
    const COLORREF c = ((r % (2 * n)) >= n && m_nVirtualInit) ? m_clrVirtualFill : Kit().clrGridCellBack;
    SetRowBack(r, c);
  }
}

void CBaseGridCtrl::InitialGridRange(LONG fromCol, LONG, int) {
  for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
    // Columns before fromCol are left alone, and a negative fromCol counts as 0, so the heading
    // columns are not touched.
    for (int col = GetNumberCols() - 1; col >= fromCol && col >= 0; --col) {
      CUGCell& c = m_scratch;
      GetCell(col, r, &c);
      c.SetTextColor(Kit().clrTextSteady);
      c.SetBackColor((m_nVirtualFill && (r % 2) == 1) ? m_clrVirtualFill : Kit().clrGridCellBack);
      c.SetBitmap(nullptr);
      c.SetText("");
      SetCell(col, r, &c);
    }
  }
}

// The text is written last, so an align other than 0, 1 or 2 leaves the cell unchanged. colourKind
// matters only for align 2, where a value outside 0 to 2 keeps the present text colour.
// GetAllDataString tests for the 33 set by align 1 to pad on the right.
void CBaseGridCtrl::FillCell(int col, int row, CString text, int align, int colourKind) {
  if (col >= GetNumberCols() || col == -10) return;
  switch (align) {
    case 0:
      QuickSetAlignment(col, row, 34);
      QuickSetTextColor(col, row, Kit().clrTextSteady);
      break;
    case 1:
      QuickSetAlignment(col, row, 33);
      QuickSetTextColor(col, row, m_clrText);
      break;
    case 2:
      QuickSetAlignment(col, row, 34);
      if (colourKind == 0)
        QuickSetTextColor(col, row, m_clrText);
      else if (colourKind == 1)
        QuickSetTextColor(col, row, Kit().clrTextUp);
      else if (colourKind == 2)
        QuickSetTextColor(col, row, Kit().clrTextDown);
      break;
    default:
      return;
  }
  QuickSetText(col, row, text);
}

void CBaseGridCtrl::DungrakMarkSetting(int col, int row, int kind) {
  int index = -1;
  switch (kind) {
    case 1: index = 0; break;
    case 2: index = 1; break;
    case 4: index = 3; break;
    case 5: index = 4; break;
    default: break;
  }
  // Kinds 1, 2, 4 and 5 pick bitmaps 0, 1, 3 and 4. Any other kind passes null, which removes a
  // mark set earlier.
  QuickSetBitmap(col, row, index >= 0 ? GetBitmap(index) : nullptr);
  QuickSetAlignment(col, row, 18);
}

// Gives the size of the change and its share of base, without the sign. For base 200 and change -5
// the share is 2.5, so the text ends in " ( 2.50)"; the extra blank up to 10 percent makes up for
// the missing digit. A zero base gives 0.00 instead of a division by zero.
CString CBaseGridCtrl::DebiPercent(LONG base, LONG, LONG change, int hundredths) {
  const LONG a = change < 0 ? -change : change;
  const float p = base != 0 ? static_cast<float>(a) / static_cast<float>(base) * 100.0f : 0.0f;
  CString text = hundredths ? ConvertDoubleToString(a / 100.0, 2, 1) : ConvertDoubleToString(a, 0, 1);
  text += p > 10 ? " (" : " ( ";
  CString percent;
  percent.Format("%.2f", static_cast<double>(p));
  text += percent + ")";
  return text;
}

int CBaseGridCtrl::DebiFlag(int sign, int current, int previous) {
  // A nonzero sign decides alone; otherwise the difference does, so 95 after 100 gives -5 and the
  // result 2. The results match the colourKind values of FillCell: 1 up, 2 down, 0 neither.
  const int d = sign != 0 ? sign : current - previous;
  return d > 0 ? 1 : (d < 0 ? 2 : 0);
}

void CBaseGridCtrl::SetHokaJan2(DWORD colour, int digits, LONG quantity, DWORD count, int col, LONG row) {
  // Colours go out as plain unsigned decimals so that the multi-line cell reads them back.
  CString text;
  text.Format("%lu|", static_cast<unsigned long>(colour));
  // With digits nonzero the quantity is taken as hundredths, so 1250 is shown as 12.5 with that
  // many decimals. With 0 it is shown as a whole number.
  text += digits ? ConvertDoubleToString(quantity / 100.0, digits, 1) : ConvertDoubleToString(quantity, 0, 1);
  text += "\n";
  CString second;
  second.Format("%lu|(", static_cast<unsigned long>(Kit().clrTextSteady));
  text += second + ConvertDoubleToString(static_cast<double>(count), 0, 1) + ")\n";
  QuickSetText(col, row, text);
}

// ---- Header check box ---------------------------------------------------------------------

int CBaseGridCtrl::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (msg != UGCT_CHECKBOXSET) return CUGGridSubBase::OnCellTypeNotify(typeId, col, row, msg, param);
  // Any nonzero state counts as checked, so the third state of a three-state box becomes 1 here.
  const int state = param ? 1 : 0;
  if (row == -1) {
    CUGCell cell;
    // A change in the heading box is copied down to the rows, except read-only ones, which keep
    // their state. The heading is then worked out again from the rows.
    for (LONG r = GetNumberRows() - 1; r >= 0; --r) {
      GetCellIndirect(col, r, &cell);
      if (cell.GetReadOnly()) continue;
      GetCell(0, r, &cell);
      cell.SetNumber(state);
      SetCell(0, r, &cell);
    }
    UpdateAllSelectCheckBoxState(false);
    if (m_CUGGrid && m_CUGGrid->m_hWnd) m_CUGGrid->InvalidateRect(nullptr, FALSE);
  } else {
    // An unchecked row already proves that not all are checked, so passing !state saves the scan
    // for that case.
    UpdateAllSelectCheckBoxState(!state);
  }
  return 1;
}

// Sets the heading box and tells the parent. Unchecked read-only rows do not count against "all":
// with rows 0 and 2 checked and row 1 read-only and unchecked, both all and any are true. "any"
// looks for the exact state 1. A grid without rows gives false for both.
void CBaseGridCtrl::UpdateAllSelectCheckBoxState(bool someUnchecked) {
  const LONG rows = GetNumberRows();
  bool all = false, any = false;
  CUGCell cell;
  if (rows > 0) {
    if (!someUnchecked) {
      all = true;
      for (LONG r = rows - 1; r >= 0; --r) {
        GetCellIndirect(0, r, &cell);
        if (static_cast<int>(cell.GetNumber()) == 0 && !cell.GetReadOnly()) {
          all = false;
          break;
        }
      }
    }
    for (LONG r = rows - 1; r >= 0; --r) {
      GetCellIndirect(0, r, &cell);
      if (static_cast<int>(cell.GetNumber()) == 1) {
        any = true;
        break;
      }
    }
  }
  GetCell(0, -1, &cell);
  cell.SetNumber(all ? 1 : 0);
  SetCell(0, -1, &cell);
  // The message is posted, so the parent handles it after this call has returned; WPARAM carries
  // any and LPARAM carries all.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_TIV_GRID_CHECKSTATE, any ? 1 : 0, all ? 1 : 0);
  RedrawCell(0, -1);
}

// ---- Clicks and keys ----------------------------------------------------------------------

void CBaseGridCtrl::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  CUGGridSubBase::OnDClicked(col, row, rect, point, processed);
  if (!m_bEnableDbClick) return;
  CWnd* owner = GetOwner();
  // A grid that is its own owner would send the message to itself, so the parent is used in that
  // case.
  if (!owner || owner == this) owner = GetParent();
  if (owner && owner->GetSafeHwnd()) owner->SendMessage(WM_TIV_GRID_DBLCLICK, static_cast<WPARAM>(col), row);
}

BOOL CBaseGridCtrl::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_TAB) {
      // Tab moves the focus to the next sibling window in Z order and wraps to the first after the
      // last. The key still goes on to the base class.
      if (HWND next = ::GetWindow(m_hWnd, GW_HWNDNEXT))
        ::SetFocus(next);
      else if (HWND first = ::GetWindow(m_hWnd, GW_HWNDFIRST))
        ::SetFocus(first);
    } else if (msg->wParam == VK_ESCAPE) {
      // Escape closes a modal dialog that is either the parent or the window three levels above
      // the grid. MFC sets WF_CONTINUEMODAL while a modal loop runs, which is how one is
      // recognised.
      CWnd* parent = GetParent();
      auto modal = [](CWnd* w) { return w && w->GetSafeHwnd() && (w->m_nFlags & WF_CONTINUEMODAL); };
      if (modal(parent)) {
        parent->SendMessage(WM_SYSCOMMAND, SC_CLOSE, msg->lParam);
      } else if (parent && parent->GetParent() && parent->GetParent()->GetParent() &&
                 modal(parent->GetParent()->GetParent())) {
        parent->GetParent()->GetParent()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, msg->lParam);
      }
    }
  }
  return CUGGridSubBase::PreTranslateMessage(msg);
}

// ---- Remembered widths --------------------------------------------------------------------

int CBaseGridCtrl::SetGridName(CString name) {
  if (GetTH_NumberRows() <= 0) return 0;
  // The name is kept even if no widths are stored yet, so a later SaveHeaderSize can create the
  // section. The result is 1 only when widths were loaded.
  m_strGridName = name;
  m_arrSavedHeaderSizes.RemoveAll();
  CXTRegistryManager reg;
  const CString section = HeaderSection(name);
  const int count = static_cast<int>(reg.GetProfileInt(section, "Header_Count", 0));
  if (count <= 0) return 0;
  // The count comes from the registry, so the loop is capped at 4096 entries whatever it says. An
  // entry that is missing loads as 0.
  for (int i = 0; i < count && i < 4096; ++i) {
    CString entry;
    entry.Format("HeaderSize_%d", i);
    m_arrSavedHeaderSizes.Add(reg.GetProfileInt(section, entry, 0));
  }
  return 1;
}

void CBaseGridCtrl::SaveHeaderSize() {
  if (GetTH_NumberRows() <= 0) return;
  CXTRegistryManager reg;
  const CString section = HeaderSection(m_strGridName);
  reg.WriteProfileInt(section, "Header_Count", GetNumberCols());
  for (int i = 0; i < GetNumberCols(); ++i) {
    CString entry;
    entry.Format("HeaderSize_%d", i);
    reg.WriteProfileInt(section, entry, GetColWidth(i));
  }
}

int CBaseGridCtrl::GetSavedHeaderSize(int col) const {
  // The array is a copy made by SetGridName and is not updated by later resizing. A column it does
  // not cover gets 20.
  if (col < 0 || col >= m_arrSavedHeaderSizes.GetSize()) return 20;
  return static_cast<int>(m_arrSavedHeaderSizes[col]);
}

void CBaseGridCtrl::OnColSized(int col, int* width) {
  CUGGridSubBase::OnColSized(col, width);
  SaveColWidth(col, width);
}

void CBaseGridCtrl::SaveColWidth(int col, int* width) {
  if (GetTH_NumberRows() <= 0 || m_strGridName.IsEmpty() || !width) return;
  CXTRegistryManager reg;
  const CString section = HeaderSection(m_strGridName);
  // A single width is stored only if the section already has a count, which SaveHeaderSize writes;
  // until then resizing leaves the registry alone.
  if (reg.GetProfileInt(section, "Header_Count", 0) == 0) return;
  // A column as wide as the grid or wider is cut to 10 less than the grid: 350 in a grid of 300
  // becomes 290. It is set in the grid too, so the screen and the stored value agree.
  if (*width >= m_GI->m_gridWidth) {
    *width = m_GI->m_gridWidth - 10;
    SetColWidth(col, *width);
  }
  CString entry;
  entry.Format("HeaderSize_%d", col);
  reg.WriteProfileInt(section, entry, *width);
}

// ---- Text dump ----------------------------------------------------------------------------

void CBaseGridCtrl::GetColMaxWidthStringArray(CStringArray& out) {
  out.RemoveAll();
  CString text;
  for (int c = 0; c < GetNumberCols(); ++c) {
    int longest = 0;
    for (LONG r = -1; r < GetNumberRows(); ++r) {
      QuickGetText(c, r, &text);
      longest = std::max(longest, text.GetLength());
    }
    CString w;
    // The heading is measured along with the rows, and 2 is added as a gap: a longest text of 8
    // gives "10". It is kept as a string because GetAllDataString puts it into a printf format.
    w.Format("%d", longest + 2);
    out.Add(w);
  }
}

CString CBaseGridCtrl::GetAllDataString(const char* title) {
  CStringArray widths;
  GetColMaxWidthStringArray(widths);
  CUGCell cell;
  auto line = [&](LONG r) {
    CString out, text;
    for (int c = 0; c < GetNumberCols(); ++c) {
      QuickGetText(c, r, &text);
      // The heading line borrows the alignment of row 0, so that titles line up with the data
      // below. A width of 10 gives "%-10s" for alignment 33 and "%10s" for others.
      GetCellIndirect(c, r < 0 ? 0 : r, &cell);
      CString format = "%";
      if (cell.GetAlignment() == 33) format += "-";
      format += widths[c] + "s";
      CString piece;
      piece.Format(format, text.GetString());
      out += piece;
    }
    return out;
  };
  const CString heading = line(-1);
  // Each column is padded to its full width, so the length of the heading line fits the data lines
  // as well.
  const CString dashes(static_cast<char>('-'), heading.GetLength());
  CString result = "\r\n";
  if (title && *title) result += CString("<< ") + title + " >>\r\n";
  result += dashes + "\r\n" + heading + "\r\n" + dashes + "\r\n";
  for (LONG r = 0; r < GetNumberRows(); ++r) result += line(r) + "\r\n";
  result += dashes + "\r\n";
  return result;
}

// ---- Printing -----------------------------------------------------------------------------

int CBaseGridCtrl::PrintRangeEx(int startCol, LONG startRow, int endCol, LONG endRow) {
  if (endCol == startCol || endRow == startRow) return 0;
  m_bPrinting = 1;
  CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE, this);
  if (dialog.DoModal() == IDOK) {
    // Starts may be negative, but only as far as there are heading columns or rows. An end that is
    // negative or too large means the last one: with 10 columns, -1 becomes 9. The swaps come
    // after this, so PrintInit gets ordered limits.
    startCol = std::max(startCol, -GetSH_NumberCols());
    startRow = std::max<LONG>(startRow, -GetTH_NumberRows());
    if (endCol < 0 || endCol >= GetNumberCols()) endCol = GetNumberCols() - 1;
    if (endRow < 0 || endRow >= GetNumberRows()) endRow = GetNumberRows() - 1;
    if (startCol > endCol) std::swap(startCol, endCol);
    if (startRow > endRow) std::swap(startRow, endRow);
    HDC hdc = dialog.GetPrinterDC();
    if (hdc) {
      CDC dc;
      dc.Attach(hdc);
      dc.SetMapMode(MM_TEXT);
      DOCINFO info{};
      info.cbSize = sizeof(info);
      info.lpszDocName = "PtrWnd";
      if (dc.StartDoc(&info) > 0) {
        // PrintInit comes before any page because it supplies the page count. Each page, counted
        // from 1, then gets its cells, the title at the top and the page number at the bottom.
        const int pages = PrintInit(&dc, &dialog, startCol, startRow, endCol, endRow);
        for (int page = 1; page <= pages; ++page) {
          dc.StartPage();
          PrintPage(&dc, page);
          PrintHeader(&dc, 0, 1, 0, CString());
          PrintHeader(&dc, 1, 1, page, CString());
          dc.EndPage();
        }
        dc.EndDoc();
      }
      // Detach takes the handle back from dc, so it is deleted once below and not again by the CDC
      // destructor.
      dc.Detach();
      ::DeleteDC(hdc);
    }
  }
  m_bPrinting = 0;
  return 1;
}

void CBaseGridCtrl::PrintHeader(CDC* dc, int vertical, int horizontal, int page, CString text) {
  if (!dc) return;
  const int oldMode = dc->SetMapMode(MM_TEXT);
  if (text.IsEmpty()) {
    if (vertical == 1) {
      text.Format("Page: %d", page);
    } else if (CWnd* parent = GetParent()) {
      parent->GetWindowText(text);
    }
  }
  const int width = dc->GetDeviceCaps(HORZRES), height = dc->GetDeviceCaps(VERTRES);
  const int vsize = dc->GetDeviceCaps(VERTSIZE);
  // Margins are turned into device pixels by whole pixels per millimetre: 7000 pixels over 297 mm
  // gives 23. A device that reports no height gives 0, and so no margins.
  const int perMm = vsize > 0 ? height / vsize : 0;
  LONG top = 0, bottom = 0;
  PrintGetOption(4, &top);
  PrintGetOption(6, &bottom);
  const int topMargin = static_cast<int>(top) * perMm, bottomMargin = static_cast<int>(bottom) * perMm;
  CFont font;
  // A negative height asks for character height: 10 points at 600 dpi is 10 * 600 / 72, about 83
  // pixels.
  font.CreateFont(-::MulDiv(10, dc->GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE,
                  ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                  "굴림체");
  CFont* old = dc->SelectObject(&font);
  const CSize size = dc->GetTextExtent(text);
  int x = width / 2 - size.cx / 2;
  if (horizontal == 0) x = 0;
  else if (horizontal == 2) x = width - size.cx - 20;
  // The text is centred within its margin: a top margin of 230 pixels and a text height of 40 give
  // y = 115 - 20 = 95.
  const int y = vertical == 1 ? height - bottomMargin / 2 - size.cy / 2 : topMargin / 2 - size.cy / 2;
  dc->TextOut(x, y, text);
  dc->SelectObject(old);
  dc->SetMapMode(oldMode);
}

// ---- Bitmaps and skin ---------------------------------------------------------------------

int CBaseGridCtrl::AddHeaderMaskBitmap(UINT resourceID, int keyX, int keyY) {
  const int index = AddRecolouredBitmap(resourceID, keyX, keyY, Kit().clrGridTitleBack);
  // The index is remembered so that OnBroadCastChangeColor can recolour this bitmap later; a
  // negative index means it was not added.
  if (index >= 0) m_arrHeaderMaskBitmaps.Add(static_cast<UINT>(index));
  return index;
}

LRESULT CBaseGridCtrl::OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam) {
  for (INT_PTR i = 0; i < m_arrHeaderMaskBitmaps.GetSize(); ++i) {
    const INT_PTR index = m_arrHeaderMaskBitmaps[i];
    if (index >= m_bitmapList.GetSize()) continue;
    auto* bitmap = static_cast<CBitmap*>(m_bitmapList[index]);
    if (!bitmap) continue;
    HBITMAP replaced = ReplaceColor(static_cast<HBITMAP>(bitmap->GetSafeHandle()), POINT{0, 0},
                                    Kit().clrGridTitleBack, nullptr);
    if (!replaced) continue;
    // The new image goes into the same CBitmap object, so pointers to it stay valid. The old
    // handle is deleted first because Attach does not free it. If recolouring failed, the loop has
    // moved on and the old image remains.
    bitmap->DeleteObject();
    bitmap->Attach(replaced);
  }
  return CUGGridSubBase::OnSkinChanged(wParam, lParam);
}

void CBaseGridCtrl::OnDestroy() {
  // The grid's own cleanup runs before the base handler, while the window still exists.
  SetListUpdateTimer(0);
  ResetGridCell();
  m_arrSavedHeaderSizes.RemoveAll();
  CUGGridSubBase::OnDestroy();
}
