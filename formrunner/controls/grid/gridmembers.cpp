// CQVGrid's class table, its script members and the factory row of grids.
#include <algorithm>

#include "formparts/dataunits.h"
#include "formparts/grid.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {9DADAEC9-40A8-4ABE-971E-1D19369683F3}
constexpr CLSID kGridClsid = {0x9DADAEC9, 0x40A8, 0x4ABE, {0x97, 0x1E, 0x1D, 0x19, 0x36, 0x96, 0x83, 0xF3}};
// {0E541AE9-BF2F-4870-A75A-0869ADB68E12}
constexpr IID kGridDispatch = {0x0E541AE9, 0xBF2F, 0x4870, {0xA7, 0x5A, 0x08, 0x69, 0xAD, 0xB6, 0x8E, 0x12}};
// {BE7C89D3-D5A0-4A97-B25D-DE78F96A809F}
constexpr IID kGridEvents = {0xBE7C89D3, 0xD5A0, 0x4A97, {0xB2, 0x5D, 0xDE, 0x78, 0xF9, 0x6A, 0x80, 0x9F}};

// Shortens the table below, where each member is a method; there are no properties.
constexpr auto M = AutomationMember::kMethod;

// A member row gives the name, kind, return type and argument types; an event row has no kind.
// InvokeMember reads arguments by position, so a changed argument list here needs the same change
// in its case there. SetText, for instance, reads its text at 2 and its redraw flag at 4.
const AutomationClass kGridClass{
    "QVGrid",
    kGridClsid,
    kGridDispatch,
    kGridEvents,
    {
        {"AddRow", M, VT_EMPTY, {}},
        {"InsertRow", M, VT_EMPTY, {VT_I4}},
        {"GetNumberRows", M, VT_I4, {}},
        {"GetNumberCols", M, VT_I4, {}},
        {"RedrawAll", M, VT_EMPTY, {}},
        {"RedrawRow", M, VT_EMPTY, {VT_I4}},
        {"SetText", M, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR, VT_I4, VT_BOOL}},
        {"GetText", M, VT_BSTR, {VT_I4, VT_I4}},
        {"SetTextColor", M, VT_EMPTY, {VT_I4, VT_I4, VT_UI4, VT_BOOL}},
        {"SetNextMode", M, VT_EMPTY, {VT_I4}},
        {"FindCode", M, VT_I4, {VT_BSTR, VT_I4, VT_I4}},
        {"GetCodeParam", M, VT_I4, {VT_I4, VT_I4}},
        {"SetTextColorKey", M, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR, VT_BOOL}},
        {"SetUPDN", M, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR, VT_BOOL}},
        {"SetInitCount", M, VT_EMPTY, {VT_I4}},
        {"EditDSPSetting", M, VT_EMPTY, {}},
        {"ReleaseCodeParam", M, VT_EMPTY, {VT_I4, VT_BOOL, VT_I4}},
        {"GetOrgCol", M, VT_I4, {VT_I4}},
        {"SetVS_Width", M, VT_I4, {VT_I4}},
        {"SetHS_Height", M, VT_I4, {VT_I4}},
        {"SetTH_NumberRows", M, VT_I4, {VT_I4}},
        {"SetTH_Height", M, VT_I4, {VT_I4}},
        {"SetTH_RowHeight", M, VT_I4, {VT_I4, VT_I4}},
        {"SetSH_NumberCols", M, VT_I4, {VT_I4}},
        {"SetSH_Width", M, VT_I4, {VT_I4}},
        {"SetSH_ColWidth", M, VT_I4, {VT_I4, VT_I4}},
        {"SetDefRowHeight", M, VT_I4, {VT_I4}},
        {"SetNumberCols", M, VT_I4, {VT_I4}},
        {"SetUserSizingMode", M, VT_I4, {VT_I4}},
        {"SetBackColor", M, VT_I4, {VT_I4, VT_I4, VT_UI4, VT_BOOL}},
        {"SetAlignment", M, VT_I4, {VT_I4, VT_I4, VT_I2, VT_BOOL}},
        {"SetBorder", M, VT_I4, {VT_I4, VT_I4, VT_I2, VT_BOOL}},
        {"JoinCells", M, VT_I4, {VT_I4, VT_I4, VT_I4, VT_I4, VT_BOOL}},
        {"GetObject", M, VT_DISPATCH, {}},
        {"SetInitText", M, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR, VT_BOOL}},
        {"ShowWindow", M, VT_EMPTY, {VT_BOOL}},
        {"SetSort", M, VT_EMPTY, {VT_I4, VT_BOOL}},
        {"SetBorderColor", M, VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_UI4, VT_BOOL}},
        {"GetNextMode", M, VT_I4, {}},
        {"SetColWidth", M, VT_EMPTY, {VT_I4, VT_I4, VT_BOOL}},
        {"GetColWidth", M, VT_I4, {VT_I4}},
        {"RedrawCol", M, VT_EMPTY, {VT_I4}},
        {"GetTextColor", M, VT_UI4, {VT_I4, VT_I4}},
        {"GetUPDN", M, VT_I4, {VT_I4, VT_I4}},
        {"GotoRow", M, VT_EMPTY, {VT_I4}},
        {"SetTopRow", M, VT_EMPTY, {VT_I4}},
        {"GetCodeInfoParam", M, VT_I4, {VT_I4, VT_I4}},
        {"GetCurrentRow", M, VT_I4, {}},
        {"GetLeftCol", M, VT_I4, {}},
        {"GetRightCol", M, VT_I4, {}},
        {"GetTopRow", M, VT_I4, {}},
        {"GetBottomRow", M, VT_I4, {}},
        {"SetLimitRow", M, VT_EMPTY, {VT_I4}},
        {"GetLimitRow", M, VT_I4, {}},
        {"SetCodeParam", M, VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"ReSizeCol", M, VT_EMPTY, {}},
        {"AddComboString", M, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR}},
        {"GetCheck", M, VT_I4, {VT_I4, VT_I4}},
        {"SetCheck", M, VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"GetCurSel", M, VT_I4, {VT_I4, VT_I4}},
        {"SetCurSel", M, VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"SetEditInitNum", M, VT_EMPTY, {VT_I4, VT_I4, VT_BOOL, VT_I4, VT_BOOL}},
        {"DeleteRow", M, VT_EMPTY, {VT_I4}},
        {"GetTop", M, VT_I4, {VT_I4}},
        {"GetLeft", M, VT_I4, {VT_I4}},
        {"GetBottom", M, VT_I4, {VT_I4}},
        {"GetRight", M, VT_I4, {VT_I4}},
        {"MoveCtrl", M, VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_I4}},
        {"GetCurrentCol", M, VT_I4, {}},
        {"SetStrData", M, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR}},
        {"GetStrData", M, VT_BSTR, {VT_I4, VT_I4}},
        {"BestFit", M, VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
    },
    {
        {"OnRcvLoopData", VT_I4, {VT_I4, VT_I4, VT_I4}},
        {"OnRcvAutoData", VT_I4, {VT_I4, VT_I4}},
        {"OnCheckRcvAutoData", VT_I4, {VT_I4}},
        {"OnAfterSetData", VT_EMPTY, {VT_I4, VT_BOOL, VT_I4}},
        {"OnRowChange", VT_EMPTY, {VT_I4, VT_I4}},
        {"OnCellChange", VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_I4}},
        {"OnCellClicked", VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"OnColWidthChange", VT_EMPTY, {VT_I4, VT_I4}},
        {"OnScroll", VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"OnComboSelChange", VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"OnCheckClicked", VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"OnEditStart", VT_EMPTY, {VT_I4, VT_I4}},
        {"OnGetExcelRange", VT_BSTR, {VT_I4}},
        {"OnEditEnd", VT_EMPTY, {VT_I4, VT_I4}},
    },
};
FORMRUNNER_REGISTER_CLASS(kGridClass);

// A missing argument reads as 0, so the cases in InvokeMember can use positions without checking
// how many arguments the script passed.
LONG ArgAt(const std::vector<VARIANT>& args, size_t i) { return i < args.size() ? CScriptControl::ArgLong(args[i]) : 0; }
// The text counterpart of ArgAt: a missing argument is an empty string.
CString TextAt(const std::vector<VARIANT>& args, size_t i) {
  return i < args.size() ? CScriptControl::ArgText(args[i]) : CString();
}

}  // namespace

// Rows and indexes start at -1 because 0 is a real one. With m_bColumnMapInUse off, BodyColumnOf
// returns columns unchanged until a layout is loaded or chosen, and with m_bWidthsChanged off
// SaveColumnWidths writes nothing.
CQVGrid::CQVGrid()
    : CScriptControl(kGridClass, this),
      m_pCompareCell(nullptr),
      m_nRowsBeforeNext(0),
      m_nVisibleTimer(0),
      m_nCodeRow(-1),
      m_bCreated(FALSE),
      m_nSortButtonIndex(-1),
      m_nMultiLineIndex(-1),
      m_pSortHeading(nullptr),
      m_nSortGridCol(-1),
      m_nSortHeadingRow(-1),
      m_nTotalFormWidth(0),
      m_bFitRows(FALSE),
      m_pFont(nullptr),
      m_bColumnMapInUse(FALSE),
      m_bWidthsChanged(FALSE) {}

// Fires an event and returns the handler's result as text. The arguments are taken over by this
// call: they are either cleared here or moved on to FireEvent, so the caller must not clear them
// again.
CString CQVGrid::FireKeyedEventText(DISPID dispid, std::vector<VARIANT> args) {
  if (!IsEventEnabled(dispid)) {
    // No FireEvent call will take these arguments, so strings they hold would leak without this.
    for (VARIANT& arg : args) VariantClear(&arg);
    return CString();
  }
  VARIANT result;
  VariantInit(&result);
  FireEvent(dispid, std::move(args), &result);
  VARIANT text;
  VariantInit(&text);
  CString out;
  // An empty or null result gives an empty string; other types are converted, so a handler
  // returning the number 12 gives "12". A type that cannot be converted also gives an empty
  // string.
  if (result.vt != VT_EMPTY && result.vt != VT_NULL && SUCCEEDED(VariantChangeType(&text, &result, 0, VT_BSTR)))
    out = ArgText(text);
  // The text is already copied into out, so both variants can be released.
  VariantClear(&text);
  VariantClear(&result);
  return out;
}

// Writes one cell's text, with bFormat through the form's template cell and without it as given.
// GetText later returns the text as stored here, so after a formatted write that is the converted
// text.
void CQVGrid::SetCellText(LONG nCol, LONG nRow, const CString& strText, LONG_PTR nParam, BOOL bRedraw,
                          BOOL bFormat) {
  const int col = GridColumnOf(nCol, nRow);
  // Heading rows are allowed, side heading columns are not: with two heading rows and ten rows,
  // nRow may be -2 to 9.
  if (col < 0 || col >= GetNumberCols() || nRow < -GetTH_NumberRows() || nRow >= GetNumberRows()) return;
  formparts::CBaseGridCell* tpl = TemplateCell(nCol, nRow);
  CString text = strText;
  int sign = 0;
  if (bFormat && tpl != nullptr) text = tpl->ConvData(strText, nParam, sign);
  CUGCell cell;
  // The cell is fetched, changed and put back, so properties not set here survive. Nothing reaches
  // the grid before SetCell.
  if (GetCell(col, nRow, &cell) != UG_SUCCESS) return;
  cell.SetText(text);
  // The sign from ConvData is kept in the first byte of the cell's extra memory, if the cell has
  // such memory. Stored as unsigned, a sign of -1 is read back as 255.
  auto* signByte = static_cast<unsigned char*>(cell.GetExtraMemPtr());
  if (signByte != nullptr) *signByte = static_cast<unsigned char>(sign);
  // Read after ConvData has run, so the colour is the one the template has for this value.
  if (bFormat && tpl != nullptr && tpl->IsUseNumColor()) {
    cell.SetTextColor(tpl->GetTextColor());
    cell.SetHTextColor(tpl->GetTextColor());
  }
  SetCell(col, nRow, &cell);
  if (bRedraw) RedrawCell(col, nRow);
}

// Takes the same range of cells as SetCellText; a cell outside it, or one without text, gives an
// empty string.
CString CQVGrid::GetCellText(LONG nCol, LONG nRow) {
  const int col = GridColumnOf(nCol, nRow);
  if (col < 0 || col >= GetNumberCols() || nRow < -GetTH_NumberRows() || nRow >= GetNumberRows()) return CString();
  const char* text = QuickGetText(col, nRow);
  return text != nullptr ? CString(text) : CString();
}

// Carries out a script's call. Each path returns S_OK, even for an unknown id or a cell out of
// range, so a script sees a refusal only in the result value, where the member has one.
HRESULT CQVGrid::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT* result) {
  formparts::CBaseGrid* grid = GridObject();
  // Most cases need both the window and the form's grid. Where this is false they do nothing or
  // put a fixed result.
  const bool window = GetSafeHwnd() != nullptr && grid != nullptr;
  auto a = [&args](size_t i) { return ArgAt(args, i); };
  // Expects a grid column, so cases that take the script's column pass it through GridColumnOf
  // first. Side heading columns pass this test; cases that must not reach them also refuse a
  // negative column.
  auto cellOk = [this](int col, LONG row) {
    return col >= -GetSH_NumberCols() && col < GetNumberCols() && row >= -GetTH_NumberRows() && row < GetNumberRows();
  };
  switch (id) {
    case memberAddRow:
      if (window) AddRowFormatted();
      return S_OK;
    case memberInsertRow:
      // The row count itself is a valid place, which appends: with 10 rows, 0 to 10 are accepted.
      if (window && a(0) >= 0 && a(0) <= GetNumberRows() && InsertRow(a(0)) == UG_SUCCESS) {
        // Done only after a successful insert, so that the rows kept with the code entries follow
        // the rows that moved down.
        ShiftCodeRows(a(0), 1);
        FormatRow(a(0), TRUE);
        // Held for the redraw and released at the end of this block.
        CSingleLock lock(&m_changedLock, TRUE);
        RedrawRow(a(0));
      }
      return S_OK;
    case memberGetNumberRows:
      PutLong(result, window ? GetNumberRows() : 0);
      return S_OK;
    case memberGetNumberCols:
      PutLong(result, window ? GetNumberCols() : 0);
      return S_OK;
    case memberRedrawAll:
      if (window) RedrawAll();
      return S_OK;
    case memberRedrawRow:
      if (window) {
        CSingleLock lock(&m_changedLock, TRUE);
        RedrawRow(a(0));
      }
      return S_OK;
    case memberSetText:
      // SetInitText takes the same way with bFormat off and a parameter of 0, so its text is
      // stored unconverted.
      if (window) SetCellText(a(0), a(1), TextAt(args, 2), a(3), a(4), TRUE);
      return S_OK;
    case memberGetText:
      PutText(result, window ? GetCellText(a(0), a(1)) : CString());
      return S_OK;
    case memberSetTextColor: {
      // Without a window the column is -1, which the next line refuses along with cells outside
      // the grid.
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      if (col < 0 || !cellOk(col, a(1))) return S_OK;
      const auto clr = static_cast<COLORREF>(a(2));
      // The template is coloured as well as the cell, because a formatted SetCellText may copy the
      // template's colour back into the cell. SetTextColorKey colours the cell alone.
      if (formparts::CBaseGridCell* tpl = TemplateCell(a(0), a(1))) tpl->SetTextColor(clr);
      QuickSetTextColor(col, a(1), clr);
      // The highlight colour is set alike, so the text keeps its colour while the cell is
      // selected.
      QuickSetHTextColor(col, a(1), clr);
      if (a(3)) RedrawCell(col, a(1));
      return S_OK;
    }
    case memberSetNextMode:
      m_bNextMode = a(0) != 0;
      return S_OK;
    case memberGetNextMode:
      PutLong(result, m_bNextMode ? 1 : 0);
      return S_OK;
    case memberFindCode: {
      const CString code = TextAt(args, 0);
      // The length to compare is cut to the code's own: a six-character code with length 10 is
      // compared over 6. An empty code or a length of 0 or less skips the search and gives -1.
      const LONG length = std::min<LONG>(a(1), code.GetLength());
      GRID_CODE_ENTRY* entry = window && length > 0 ? FindCodeEntry(code, static_cast<int>(length)) : nullptr;
      PutLong(result, entry != nullptr ? entry->nRow : -1);
      return S_OK;
    }
    case memberGetCodeParam:
    case memberGetCodeInfoParam: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      GRID_CODE_ENTRY* entry = col >= 0 ? EntryAt(col, a(1)) : nullptr;
      // Stays 0 when the cell has no code entry, so a script can test the handle for zero.
      LONG handle = 0;
      // Both members find the entry the same way; one hands out a handle to its record, the other
      // a handle to the code table that the record points to.
      if (entry != nullptr && id == memberGetCodeParam)
        handle = CScriptHandles::Instance().AddCodeParam(entry->pRecord, FALSE);
      if (entry != nullptr && id == memberGetCodeInfoParam)
        handle = CScriptHandles::Instance().AddSymbol(entry->pRecord->pCodeTable);
      PutLong(result, handle);
      return S_OK;
    }
    case memberSetCodeParam: {
      // The script passes column, row and record handle in that order; a handle that yields no
      // record changes nothing.
      CODE_PARAM* record = window ? TakeScriptRecord(a(2)) : nullptr;
      if (record != nullptr && AttachCodeRecord(record, static_cast<int>(a(0)), a(1)) != nullptr) {
        // The selection column and the code row move only once the record is attached, so they
        // keep their old values when attaching fails.
        SetJongSelectCol(static_cast<int>(a(0)));
        m_nCodeRow = a(1);
      }
      return S_OK;
    }
    case memberReleaseCodeParam: {
      // The arguments are the record handle, a flag whether the grid is to keep the record, and
      // the row for it.
      CODE_PARAM* record = window ? TakeScriptRecord(a(0)) : nullptr;
      if (record == nullptr) return S_OK;
      const int col = CompareColumn();
      // A record that is not to be kept, or that has no comparison column to go to, ends here.
      if (!a(1) || col < 0) {
        // Forget comes before delete, so the handle table does not keep a pointer to freed memory.
        CScriptHandles::Instance().Forget(record);
        delete record;
        return S_OK;
      }
      // The kept record goes to the comparison column, and the grid's code state follows as in
      // SetCodeParam.
      if (AttachCodeRecord(record, col, a(2)) != nullptr) {
        SetJongSelectCol(col);
        m_nCodeRow = a(2);
      }
      return S_OK;
    }
    case memberEditDSPSetting:
      if (window) EditDSPSetting();
      return S_OK;
    case memberGetOrgCol: {
      // Asks the form, not the window, so it also answers before the window exists. A display
      // column below the side heading count gives -1, and so does a hidden one, since kHidden is
      // negative.
      formparts::CBaseGridCell* tpl = grid != nullptr ? TemplateCell(a(0), 0) : nullptr;
      PutLong(result, tpl != nullptr && tpl->GetCol() >= grid->GetSHCount() ? tpl->GetCol() : -1);
      return S_OK;
    }
    case memberSetVS_Width:
      PutLong(result, window ? SetVS_Width(a(0)) : 0);
      return S_OK;
    case memberSetHS_Height:
      PutLong(result, window ? SetHS_Height(a(0)) : 0);
      return S_OK;
    case memberSetTH_NumberRows:
      PutLong(result, window ? SetTH_NumberRows(a(0)) : 0);
      return S_OK;
    case memberSetTH_Height:
      PutLong(result, window ? SetTH_Height(a(0)) : 0);
      return S_OK;
    case memberSetTH_RowHeight: {
      const int r = window ? SetTH_RowHeight(a(0), a(1)) : 0;
      // Redrawn only when the grid accepted the height; the script gets the grid's own return code
      // either way.
      if (window && r == UG_SUCCESS) RedrawRow(a(0));
      PutLong(result, r);
      return S_OK;
    }
    case memberSetSH_NumberCols: {
      const int r = window ? SetSH_NumberCols(a(0)) : 0;
      if (window && r == UG_SUCCESS) RedrawCol(a(0));
      PutLong(result, r);
      return S_OK;
    }
    case memberSetSH_Width:
      PutLong(result, window ? SetSH_Width(a(0)) : 0);
      return S_OK;
    case memberSetSH_ColWidth:
      PutLong(result, window ? SetSH_ColWidth(a(0), a(1)) : 0);
      return S_OK;
    case memberSetDefRowHeight:
      // Without a window the result is the refusal code, where the neighbouring members give 0.
      PutLong(result, window ? SetDefaultRowHeight(a(0)) : kRowHeightRefused);
      return S_OK;
    case memberSetNumberCols:
      if (window) SetNumberCols(a(0), TRUE);
      // The result is 1 whether or not the columns could be set.
      PutLong(result, 1);
      return S_OK;
    case memberSetUserSizingMode:
      PutLong(result, window ? SetUserSizingMode(a(0)) : 0);
      return S_OK;
    case memberSetBackColor:
      // The column is used as a grid column without GridColumnOf, so a script can reach side
      // heading cells with negative columns. SetBorder below works the same way.
      if (window && cellOk(a(0), a(1))) {
        QuickSetBackColor(a(0), a(1), static_cast<COLORREF>(a(2)));
        if (a(3)) RedrawCell(a(0), a(1));
      }
      PutLong(result, 1);
      return S_OK;
    case memberSetAlignment: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      if (col < 0 || !cellOk(col, a(1))) {
        // Unlike SetBackColor, this member tells the script of a refused cell: 0 for refused, 1
        // for done.
        PutLong(result, 0);
        return S_OK;
      }
      QuickSetAlignment(col, a(1), static_cast<short>(a(2)));
      if (a(3)) RedrawCell(col, a(1));
      PutLong(result, 1);
      return S_OK;
    }
    case memberSetBorder:
      if (window && cellOk(a(0), a(1))) {
        QuickSetBorder(a(0), a(1), static_cast<short>(a(2)));
        if (a(3)) RedrawCell(a(0), a(1));
      }
      PutLong(result, 1);
      return S_OK;
    case memberJoinCells: {
      // Joining has to be switched on in the grid before JoinCells is called.
      if (!window || EnableJoins(TRUE) != UG_SUCCESS) {
        PutLong(result, 0);
        return S_OK;
      }
      const int r = JoinCells(a(0), a(1), a(2), a(3));
      // The joined range is drawn as a whole, since the join changes the look of its cells
      // together.
      if (r == UG_SUCCESS && a(4)) RedrawRange(a(0), a(1), a(2), a(3));
      PutLong(result, r);
      return S_OK;
    }
    case memberGetObject:
      // There is nothing to fill when the caller does not want the return value.
      if (result != nullptr) {
        VariantInit(result);
        result->vt = VT_DISPATCH;
        // Asks for an added reference, which belongs to the result and is released when the caller
        // clears it.
        result->pdispVal = GetIDispatch(true);
      }
      return S_OK;
    case memberSetInitText:
      if (window) SetCellText(a(0), a(1), TextAt(args, 2), 0, a(3), FALSE);
      return S_OK;
    case memberSetTextColorKey: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      COLORREF clr = 0;
      // The colour is looked up by its key; a key without a colour leaves the cell as it was.
      if (col < 0 || !cellOk(col, a(1)) || !formparts::CDataCTRLMan::GetColor(TextAt(args, 2), clr)) return S_OK;
      QuickSetTextColor(col, a(1), clr);
      QuickSetHTextColor(col, a(1), clr);
      if (a(3)) RedrawCell(col, a(1));
      return S_OK;
    }
    case memberSetUPDN: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      if (col < 0 || !cellOk(col, a(1))) return S_OK;
      // Text that does not start with a number gives key 0.
      const LONG key = atoi(TextAt(args, 2));
      // The key goes to the form's template and to the grid's cell, so that the two agree.
      if (formparts::CBaseGridCell* tpl = TemplateCell(a(0), a(1))) tpl->SetUPDNKey(key);
      SetUpDown(col, a(1), key);
      if (a(3)) RedrawCell(col, a(1));
      return S_OK;
    }
    case memberGetUPDN: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      // A cell out of range, or a missing window, gives -1.
      PutLong(result, col >= 0 && cellOk(col, a(1)) ? GetUpDown(col, a(1)) : -1);
      return S_OK;
    }
    case memberSetBorderColor: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      formparts::CBaseGridCell* tpl = TemplateCell(a(0), a(1));
      if (col < 0 || !cellOk(col, a(1)) || tpl == nullptr) return S_OK;
      tpl->SetBorderPen(static_cast<COLORREF>(a(3)));
      QuickSetBorder(col, a(1), static_cast<short>(a(2)));
      // The colour is read back from the template after being set, so form and grid use the same
      // border colour.
      QuickSetBorderColor(col, a(1), tpl->GetBorderPen());
      if (a(4)) RedrawCell(col, a(1));
      return S_OK;
    }
    case memberSetInitCount:
      if (window) SetInitCount(a(0));
      return S_OK;
    case memberShowWindow:
      ShowControl(this, a(0));
      return S_OK;
    case memberSetSort:
      if (window) SetSort(a(0), a(1));
      return S_OK;
    case memberSetColWidth:
      // The form's column info follows only if the grid took the new width and the form's sizes
      // are not fixed.
      if (window && SetColWidth(a(0), a(1)) == UG_SUCCESS && !grid->IsFixSize()) {
        if (formparts::CColumnInfo* info = grid->GetColumnInfo(static_cast<int>(a(0)))) {
          LONG left = 0;
          LONG right = 0;
          info->GetPos(left, right);
          // The left edge stays: a column starting at 100 and set to 80 ends at 180.
          info->SetPos(left, left + a(1));
        }
      }
      // Stands outside the block above, so a requested redraw happens even if the width was not
      // taken.
      if (window && a(2)) RedrawAll();
      return S_OK;
    case memberGetColWidth:
      PutLong(result, window ? GetColWidth(a(0)) : 0);
      return S_OK;
    case memberRedrawCol:
      if (window) RedrawCol(a(0));
      return S_OK;
    case memberGetTextColor: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      CUGCell cell;
      // A cell that cannot be read gives 0, which is also the value of black.
      PutLong(result, col >= 0 && cellOk(col, a(1)) && GetCell(col, a(1), &cell) == UG_SUCCESS
                          ? static_cast<LONG>(cell.GetTextColor())
                          : 0);
      return S_OK;
    }
    case memberGotoRow:
      if (window) {
        // A negative row moves the current cell to heading row -1, off the data rows.
        if (a(0) < 0) {
          GotoCell(0, -1);
        } else {
          GotoRow(a(0));
        }
      }
      return S_OK;
    case memberSetTopRow:
      if (window) SetTopRow(a(0));
      return S_OK;
    case memberGetCurrentRow:
      PutLong(result, window ? GetCurrentRow() : 0);
      return S_OK;
    case memberGetCurrentCol:
      PutLong(result, window ? GetCurrentCol() : 0);
      return S_OK;
    case memberGetLeftCol:
      PutLong(result, window ? GetLeftCol() : 0);
      return S_OK;
    case memberGetRightCol:
      PutLong(result, window ? GetRightCol() : 0);
      return S_OK;
    case memberGetTopRow:
      PutLong(result, window ? GetTopRow() : 0);
      return S_OK;
    case memberGetBottomRow:
      PutLong(result, window ? GetBottomRow() : 0);
      return S_OK;
    case memberSetLimitRow:
      // Zero and negative limits are ignored, so the earlier limit stays. The limit belongs to the
      // form's grid, hence no test for the window.
      if (grid != nullptr && a(0) > 0) grid->SetLimitRow(a(0));
      return S_OK;
    case memberGetLimitRow:
      PutLong(result, grid != nullptr ? grid->GetLimitRow() : 0);
      return S_OK;
    case memberReSizeCol:
      FitColumns();
      return S_OK;
    case memberAddComboString:
      if (window) AddComboString(a(0), a(1), TextAt(args, 2));
      return S_OK;
    case memberGetCheck:
      // Without a window the result is -1, which a script can tell from an unchecked 0.
      PutLong(result, window ? GetCheck(a(0), a(1)) : -1);
      return S_OK;
    case memberSetCheck:
      if (window) SetCheck(a(0), a(1), a(2));
      return S_OK;
    case memberGetCurSel:
      PutLong(result, window ? GetCurSel(a(0), a(1)) : -1);
      return S_OK;
    case memberSetCurSel:
      if (window) SetCurSel(a(0), a(1), a(2));
      return S_OK;
    case memberSetEditInitNum:
      // The first argument is capped at 17, so 20 becomes 17; lower values go through as they are.
      // The editor belongs to the whole grid, so the setting is not tied to a cell.
      m_numEdit.SetInitNumEdit(a(0) > 17 ? 17 : a(0), a(1), a(2), a(3), a(4));
      return S_OK;
    case memberDeleteRow:
      // The row must exist, so with 10 rows 0 to 9 are accepted, one fewer than for InsertRow. The
      // code rows move up only after the row is really gone.
      if (window && a(0) >= 0 && a(0) < GetNumberRows() && DeleteRow(a(0)) == UG_SUCCESS) ShiftCodeRows(a(0), -1);
      return S_OK;
    case memberGetTop:
    case memberGetLeft:
    case memberGetBottom:
    case memberGetRight: {
      static const int kEdges[] = {0, 1, 2, 3};
      // The distance from memberGetTop picks the edge, so the four ids must stay consecutive and
      // start with that one; GetRight at distance 3 gives edge 3. An id moved elsewhere would
      // index outside the table.
      PutLong(result, ControlEdge(kEdges[id - memberGetTop], a(0)));
      return S_OK;
    }
    case memberMoveCtrl:
      CIFControl::SetControlRect(a(0), a(1), a(2), a(3));
      // The columns are fitted again, because the control may have a new width.
      FitColumns();
      return S_OK;
    case memberSetStrData: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      CUGCell cell;
      if (col >= 0 && cellOk(col, a(1)) && GetCell(col, a(1), &cell) == UG_SUCCESS) {
        // This string is separate from the cell's shown text. The cell is read and written back
        // around it, so text and colours stay, and no redraw is asked for.
        cell.SetStrData(TextAt(args, 2));
        SetCell(col, a(1), &cell);
      }
      return S_OK;
    }
    case memberGetStrData: {
      const int col = window ? GridColumnOf(a(0), a(1)) : -1;
      CUGCell cell;
      CString data;
      // If the cell cannot be read, data stays empty and the script gets an empty string.
      if (col >= 0 && cellOk(col, a(1)) && GetCell(col, a(1), &cell) == UG_SUCCESS) data = cell.GetStrData();
      PutText(result, data);
      return S_OK;
    }
    case memberBestFit:
      if (window) BestFit(a(0), a(1), a(2), 1);
      return S_OK;
    default:
      return S_OK;
  }
}

// Makes the control for a form object of type "Grid" and returns null for another type or a
// missing pointer. The caller owns the returned object.
CIFControl* CreateGridControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  // The type test has to come first, because the cast to CBaseGrid below is unchecked and relies
  // on it.
  if (strType != "Grid" || pObject == nullptr || ppSelf == nullptr) return nullptr;
  // A grid the form draws binds into the form's cells, without a window.
  if (static_cast<formparts::CBaseGrid*>(pObject)->IsDrawObject()) return new CIFGridControl;
  // Only this kind of grid is a window, so ppSelf is set here and left untouched for a grid drawn
  // by the form. The window itself is not created yet.
  auto* control = new CQVGrid;
  *ppSelf = control;
  return control;
}
