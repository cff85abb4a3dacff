// The option board's own screen, and the board's spreadsheet export: the call, strike and
// put grids side by side under their titles on the first sheet of a new workbook.
#include <cstring>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "optdesk/optrefexwnd.h"
#include "platform/afxdisp.h"
#include "platform/comdef.h"
#include "platform/detail/text.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace optboard_excel {

// Late-bound calls on one automation object; every reference taken is released at the end.
class Automation {
 public:
  // References go in reverse order of taking, so a sheet or range is let go before the workbook
  // and application it came from.
  ~Automation() {
    for (auto it = m_refs.rbegin(); it != m_refs.rend(); ++it) (*it)->Release();
  }
  IDispatch* Keep(IDispatch* d) {
    if (d != nullptr) m_refs.push_back(d);
    return d;
  }
  // Looks the member up by name, then invokes it. A null object returns false, so a chain of calls
  // can run on after a failed step. The arguments stay the caller's: a VARIANT made by Text must
  // be cleared after the call, while Number and Flag hold nothing to free.
  bool Call(IDispatch* d, const char16_t* member, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
    if (d == nullptr) return false;
    LPOLESTR name = const_cast<LPOLESTR>(member);
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(d->GetIDsOfNames(IID_NULL, &name, 1, 0, &id))) return false;
    // IDispatch expects arguments last to first: Resize(rows, cols) is sent with cols at index 0.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // A property put must name its value argument DISPID_PROPERTYPUT; without that name Invoke
    // rejects the assignment.
    DISPID put = DISPID_PROPERTYPUT;
    const bool isPut = (flags & DISPATCH_PROPERTYPUT) != 0;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), isPut ? &put : nullptr,
                      static_cast<UINT>(reversed.size()), isPut ? 1u : 0u};
    VARIANT local;
    VariantInit(&local);
    const HRESULT hr = d->Invoke(id, IID_NULL, 0, flags, &params, result != nullptr ? result : &local, nullptr, nullptr);
    VariantClear(&local);
    return SUCCEEDED(hr);
  }
  IDispatch* Get(IDispatch* d, const char16_t* member, std::vector<VARIANT> args = {}) {
    VARIANT v;
    VariantInit(&v);
    if (!Call(d, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), &v)) return nullptr;
    // A result that is not an object is cleared and reported as null. An object's reference passes
    // to m_refs, so callers must not release what Get returns.
    if (v.vt != VT_DISPATCH || v.pdispVal == nullptr) {
      VariantClear(&v);
      return nullptr;
    }
    return Keep(v.pdispVal);
  }
  bool Put(IDispatch* d, const char16_t* member, const VARIANT& value) {
    return Call(d, member, DISPATCH_PROPERTYPUT, {value}, nullptr);
  }

 private:
  std::vector<IDispatch*> m_refs;
};

// Converts from the ANSI code page to a newly allocated BSTR, which the caller frees with
// VariantClear.
VARIANT Text(const CString& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  const std::u16string wide = platform::AcpToUtf16(text.GetString());
  v.bstrVal = SysAllocString(wide.c_str());
  return v;
}

VARIANT Number(long n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

VARIANT Flag(bool b) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool can't simply be assigned.
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// The running spreadsheet application, or a new one (fresh set then).
IDispatch* Reach(const CString& progId, bool& fresh) {
  fresh = false;
  const std::u16string id = platform::AcpToUtf16(progId.GetString());
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(id.c_str(), &clsid))) return nullptr;
  IUnknown* running = nullptr;
  // A running instance is tried first. Its IUnknown is released whether or not IDispatch was
  // obtained, since a successful QueryInterface gives d a reference of its own.
  if (SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running != nullptr) {
    IDispatch* d = nullptr;
    running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    running->Release();
    if (d != nullptr) return d;
  }
  COleDispatchDriver driver;
  if (!driver.CreateDispatch(progId)) return nullptr;
  fresh = true;
  // Detaching stops the driver's destructor from releasing the new object, so on both paths the
  // caller receives one reference to release.
  return driver.DetachDispatch();
}

// One grid's block: its range and its texts.
struct Block {
  CBasicGridCtrl* grid;
  CString title;
  // The ends are exclusive: startCol 2 and endCol 7 cover five columns, 2 to 6.
  int startCol = 0, endCol = 0;
  LONG startRow = 0, endRow = 0;
};

}  // namespace optboard_excel

// ---- The spreadsheet export -----------------------------------------------------------------

void COptRefExWnd::WriteGridToExcel() {
  using namespace optboard_excel;
  // Checks all three ranges before reaching for the spreadsheet, so a missing or empty grid ends
  // the export without starting an application.
  if (m_pCallGrid == nullptr || m_pPutGrid == nullptr || m_pStrikeGrid == nullptr) return;
  // The order here is the order from left to right on the sheet. The strike block has no title, so
  // empty text goes above it.
  Block blocks[3] = {{m_pCallGrid, ConvertStringTable(m_strTexts, 0)},
                     {m_pStrikeGrid, CString()},
                     {m_pPutGrid, ConvertStringTable(m_strTexts, 1)}};
  for (Block& b : blocks) {
    if (b.grid->GetSafeHwnd() == nullptr || !b.grid->SetMakeExcelRange(b.startCol, b.endCol, b.startRow, b.endRow))
      return;
    if (b.endCol <= b.startCol || b.endRow <= b.startRow) return;
  }
  bool fresh = false;
  Automation call;
  IDispatch* app = call.Keep(Reach(s_strExcelProgId, fresh));
  if (app == nullptr) {
    ScreenMsgBox(4, TIV_IDS_EXCEL_FAILED, this, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  // This is an application-wide setting, so it is changed just for an instance started here; a
  // running one keeps its own.
  if (fresh) call.Put(app, u"SheetsInNewWorkbook", Number(1));
  IDispatch* books = call.Get(app, u"Workbooks");
  IDispatch* book = call.Get(books, u"Add", {vtMissing});
  IDispatch* sheets = call.Get(book, u"Worksheets");
  IDispatch* sheet = call.Get(sheets, u"Item", {Number(1)});
  // One check covers the whole chain, because Get on a null object gives null again.
  if (sheet == nullptr) return;
  // Sheet columns count from 1, and each block starts where the last ended: with 8 call columns
  // and 1 strike column the blocks start at 1, 9 and 10.
  int column = 1;
  for (Block& b : blocks) {
    const long rows = b.endRow - b.startRow;
    const int cols = b.endCol - b.startCol;
    COleSafeArray array;
    // Rows are the first dimension and columns the second, the layout Excel expects when an array
    // is assigned to a range.
    DWORD dims[2] = {static_cast<DWORD>(rows), static_cast<DWORD>(cols)};
    array.Create(VT_VARIANT, 2, dims);
    b.grid->MakeExcel_Data(sheet, b.startCol, b.endCol, b.startRow, b.endRow, array);
    VARIANT titleAt = Text(optboard::ExcelAddress(column, 1));
    IDispatch* title = call.Get(sheet, u"Range", {titleAt, vtMissing});
    VariantClear(&titleAt);
    VARIANT titleText = Text(b.title);
    call.Put(title, u"Value", titleText);
    VariantClear(&titleText);
    VARIANT blockAt = Text(optboard::ExcelAddress(column, 2));
    IDispatch* first = call.Get(sheet, u"Range", {blockAt, vtMissing});
    VariantClear(&blockAt);
    // Resize widens the single cell in row 2 to the block's size, so one assignment writes all its
    // cells instead of one call per cell.
    IDispatch* range = call.Get(first, u"Resize", {Number(rows), Number(cols)});
    if (range == nullptr || !call.Put(range, u"Value", static_cast<const VARIANT&>(array))) return;
    column += cols;
  }
  // Shown once the blocks are filled. UserControl leaves the application's lifetime to the user,
  // so it stays open when the references taken here are released.
  call.Put(app, u"Visible", Flag(true));
  call.Put(app, u"UserControl", Flag(true));
}

// ---- COptRefExScreen ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptRefExScreen, CScreenBase)

BEGIN_MESSAGE_MAP(COptRefExScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &COptRefExScreen::OnSkinChanged)
END_MESSAGE_MAP()

COptRefExScreen::COptRefExScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_OPT_REF_EX")) {}

COptRefExScreen::~COptRefExScreen() = default;

int COptRefExScreen::OnCreate(LPCREATESTRUCT lpcs) {
  if (CScreenBase::OnCreate(lpcs) == -1) return -1;
  // Must come before Create, because the board's OnCreate passes the cell mode to its grids while
  // building them.
  m_board.SetSpecialHeightCellMode(1);
  CRect client;
  GetClientRect(&client);
  m_board.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, client, this, IDC_OPTBOARD_WND);
  return 0;
}

void COptRefExScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  // A size of 0 by 0, as when minimised, is skipped and the board keeps its last layout.
  if (m_board.GetSafeHwnd() != nullptr && (cx > 0 || cy > 0)) m_board.MoveWindow(0, 0, cx, cy);
}

void COptRefExScreen::OnDestroy() {
  if (m_board.GetSafeHwnd() != nullptr) m_board.DestroyWindow();
  CScreenBase::OnDestroy();
}

void COptRefExScreen::OnInitialScreenBase(int bRestored) {
  if (m_board.GetSafeHwnd() != nullptr) m_board.InitWnd();
  CScreenBase::OnInitialScreenBase(bRestored);
}

LRESULT COptRefExScreen::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  if (m_board.GetSafeHwnd() != nullptr) m_board.SendMessage(WM_TIV_SKIN_CHANGED, wParam, lParam);
  Invalidate();
  return 1;
}

// Returns 0 when the code was taken and 1 when there was none. The pointer is kept, not a copy, so
// the record must outlive its use in GetScreenLinkInfo.
LRESULT COptRefExScreen::OnInterLocking(WPARAM wParam, LPARAM) {
  const auto* notice = reinterpret_cast<const TIV_CLICK_LINK*>(wParam);
  if (notice == nullptr) return 1;
  if (notice->pCodeTable == nullptr) return 1;
  m_pLinkCode = notice->pCodeTable;
  return 0;
}

int COptRefExScreen::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  if (pLinkInfo == nullptr) return 0;
  auto* link = static_cast<TIV_DRAG_RECORD*>(pLinkInfo);
  // Bit 0 of nContents marks the exchange and code as filled. If it is already set, the record is
  // left untouched.
  if ((link->nContents & 1) != 0 || m_pLinkCode == nullptr) return 1;
  link->nContents |= 1;
  std::memcpy(link->szExchange, m_pLinkCode->szExchangeId, sizeof link->szExchange);
  std::memcpy(link->szCode, m_pLinkCode->szCode, sizeof link->szCode);
  return 1;
}

// The version number comes first and decides what follows. Version 1 held two integers, of which
// the second is the alarm switch; later versions hold the board's own data. The base class part
// comes last in both directions, and that order must stay matched.
void COptRefExScreen::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 3;
    m_board.Serialize(ar);
  } else {
    int version = 0;
    ar >> version;
    if (version == 1) {
      int first = 0, alarm = 0;
      ar >> first >> alarm;
      m_board.SetSiseAlarmChk(alarm);
    } else if (version > 1) {
      m_board.Serialize(ar);
    }
  }
  CScreenBase::Serialize(ar);
}
