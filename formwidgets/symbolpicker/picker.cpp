// CScriptJongCodeSelect: the picker window over the symbol selector — its parts and layout,
// painting, which symbols it accepts, and the information request and reply.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "formwidgets/nationexchange.h"
#include "formwidgets/symbolpicker.h"
#include "gateway/commdef.h"

namespace {

constexpr UINT_PTR kNotifyTimer = 101;  // the selector's delayed report of a choice
constexpr UINT kInfoGridId = 8751;
constexpr UINT kKindString = 60689;
constexpr COLORREF kFramePen = RGB(150, 155, 166);

// A field may fill all n characters with no terminating zero, so strnlen sets the length. A zero
// inside the field ends the text early, and blanks are kept.
CString Field(const char* p, int n) { return CString(p, static_cast<int>(strnlen(p, static_cast<size_t>(n)))); }

bool IsInfoKind(char kind) { return kind == '1' || kind == '2' || kind == '8' || kind == '9'; }

// Whether the code style lets a symbol of that kind in.
bool StyleAllows(UINT style, char kind) {
  // Each style bit admits one kind, and a kind with no set bit is refused: style 0x6 lets in '4'
  // and '6' only. Bit 0x1 is absent here because ChangeCode tests it itself together with
  // IsInfoKind.
  return ((style & 0x2) && kind == '4') || ((style & 0x4) && kind == '6') || ((style & 0x8) && kind == '5') ||
         ((style & 0x10) && kind == 'G') || ((style & 0x40) && kind == 'L') || ((style & 0x200) && kind == 'S');
}

// The text of n characters at offset within a body of length bodyLength; what lies past its
// end is not read.
CString BodyText(const BYTE* body, long bodyLength, long offset, int n) {
  // Offset 51 with n 20 in a body of 60 bytes reads 9 characters. An offset at or past the end
  // gives an empty string.
  if (body == nullptr || offset >= bodyLength) return CString();
  const long room = std::min<long>(n, bodyLength - offset);
  return Field(reinterpret_cast<const char*>(body) + offset, static_cast<int>(room));
}

// Counts the living pickers, which share the pens and brushes below. The first constructor makes
// them and the last destructor frees them.
int s_nPickers = 0;
CPen* s_pPens[2] = {nullptr, nullptr};
CBrush* s_pBrushes[2] = {nullptr, nullptr};  // 0 white (enabled), 1 grey (disabled)

}  // namespace

IMPLEMENT_DYNAMIC(CScriptJongCodeSelect, CJongCodeSelect)

BEGIN_MESSAGE_MAP(CScriptJongCodeSelect, CJongCodeSelect)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
ON_MESSAGE(WM_EXCHANGE_COMBO_CHANGED, &CScriptJongCodeSelect::OnPickerExchangeChange)
ON_MESSAGE(WM_TIV_RCV_DATA, &CScriptJongCodeSelect::OnInfoReply)
END_MESSAGE_MAP()

CScriptJongCodeSelect::CScriptJongCodeSelect()
    : m_nNameWidth(0),
      m_nGridWidth(0),
      m_pInfoGrid(nullptr),
      m_bInfoGridMode(0),
      m_nOrderCodeMode(0),
      m_pFacade(nullptr),
      m_rcCreate(0, 0, 0, 0),
      m_rcEditFrame(0, 0, 0, 0),
      m_fZoomX(1.0f),
      m_fZoomY(1.0f),
      m_bSelfDelete(FALSE) {
  // The test uses the count before the increment, so it holds for the first picker only, and again
  // once all have gone.
  if (s_nPickers++ == 0) {
    s_pPens[0] = new CPen(PS_SOLID, 1, kFramePen);
    s_pPens[1] = new CPen(PS_SOLID, 1, kFramePen);
    s_pBrushes[0] = new CBrush(RGB(255, 255, 255));
    s_pBrushes[1] = new CBrush(RGB(222, 222, 222));
  }
}

CScriptJongCodeSelect::~CScriptJongCodeSelect() {
  // The window goes first, while this class's handlers can still run and OnDestroy can still reach
  // m_pInfoGrid. Only then is the grid object deleted.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  delete m_pInfoGrid;
  m_pInfoGrid = nullptr;
  if (--s_nPickers == 0) {
    for (int i = 0; i < 2; ++i) {
      delete s_pPens[i];
      delete s_pBrushes[i];
      s_pPens[i] = nullptr;
      s_pBrushes[i] = nullptr;
    }
  }
}

// Gives null when there is no name window or when it is of another class, so callers must test the
// result.
CScriptJongmokInfoWnd* CScriptJongCodeSelect::GetScriptItemNameWnd() const {
  return dynamic_cast<CScriptJongmokInfoWnd*>(m_pItemNameWnd);
}

// ---- Creation ---------------------------------------------------------------------------------

int CScriptJongCodeSelect::OnCreate(LPCREATESTRUCT lpcs) {
  // The facade must be set before the window is created: without it the handler returns -1, which
  // makes Windows abandon the creation.
  if (CWnd::OnCreate(lpcs) == -1 || m_pFacade == nullptr) return -1;
  // The selector's own parts, without its exchange window: the picker makes its own.
  const int exchangeMode = m_bExchangeMode;
  // The mode is cleared only while CreateSubControl runs. It is put back before the result is
  // tested, so the member is right on the failing path too.
  m_bExchangeMode = 0;
  if (m_bItemNameMode) m_nItemNameWidth = m_nNameWidth;
  const int made = CreateSubControl();
  m_bExchangeMode = exchangeMode;
  if (!made) return -1;
  CRect rc;
  GetClientRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  // The grid is optional: if it can't be made, m_pInfoGrid stays null, Layout gives it no room and
  // creation goes on.
  if (m_bInfoGridMode == 1) CreateInfoGrid(W - m_nGridWidth, 0, W, H);
  if (m_bExchangeMode && m_pExchangeWnd == nullptr) {
    auto* exchange = new CScriptNatExchngeWnd;
    // A provisional place, the left half of the whole client area. Layout later halves only what
    // the name window and the grid leave over.
    const CRect place(0, 0, W * 50 / 100, H);
    exchange->SetCreateRect(place);
    if (exchange->CreateWnd(place, 0, this, IDC_CODESELECT_EXCHANGE, 1)) {
      m_pExchangeWnd = exchange;
      // Moves the window to the top of its siblings and changes nothing else; the zeros are
      // ignored because of the no-move and no-size flags.
      exchange->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
      delete exchange;
    }
  }
  // All the parts exist by now, so one pass can place them. The facade is told afterwards and
  // finds a picker already laid out.
  Layout(W, H);
  m_pFacade->OnJongCodeCreate();
  return 0;
}

// Returns 1 also when no name window is wanted or one exists already. Only a failed window
// creation gives 0, and m_pItemNameWnd is set only after success.
int CScriptJongCodeSelect::CreateItemNameWnd(CRect rc) {
  if (!m_bItemNameMode || m_pItemNameWnd != nullptr) return 1;
  auto* wnd = new CScriptJongmokInfoWnd;
  if (!wnd->Create(rc, this, IDC_CODESELECT_ITEMNAME, 1, 0, 0)) {
    delete wnd;
    return 0;
  }
  wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle()), TRUE);
  m_pItemNameWnd = wnd;
  return 1;
}

// Shows the symbol in the name window. A null symbol leaves the device as it was but is still
// passed on to ShowCode.
void CScriptJongCodeSelect::SetItemNameWndCode(CODE_TABLE* pCode) {
  CScriptJongmokInfoWnd* name = GetScriptItemNameWnd();
  if (name == nullptr || name->GetSafeHwnd() == nullptr) return;
  if (pCode != nullptr) {
    // The id is taken at full width with its blanks, because device 1 is chosen by comparing it
    // with a run of nine blanks. Trimming it would send every symbol to device 2.
    const CString exchange(pCode->szExchangeId, sizeof pCode->szExchangeId);
    name->SetDevice(exchange == "         " ? 1 : 2);
  }
  name->ShowCode(pCode);
  Invalidate();
}

// Returns 0 when the grid isn't wanted, exists already or can't be created, so 0 alone doesn't
// mean an error.
int CScriptJongCodeSelect::CreateInfoGrid(int nLeft, int nTop, int nRight, int nBottom) {
  if (m_bInfoGridMode != 1 || m_pInfoGrid != nullptr) return 0;
  auto* grid = new CScriptJongInfoGrid;
  grid->SetGridWidth(nRight - nLeft);
  if (!grid->Create(this, CRect(nLeft, nTop, nRight, nBottom), kInfoGridId)) {
    delete grid;
    return 0;
  }
  const UINT style = m_pFacade != nullptr ? m_pFacade->GetCodeStyle() : 0;
  // With both bits set the call for type 2 comes last. ChangeCode calls for type 1 again when it
  // takes an information kind.
  if (style & 0x1) grid->SetGridType(1);
  if (style & 0x10) grid->SetGridType(2);
  m_pInfoGrid = grid;
  return 1;
}

// Only windows go here; the grid object stays until the destructor. If the facade pointer is still
// set, the window went without the facade's doing and the object must delete itself. If it was
// cleared beforehand, deletion is left to the owner.
void CScriptJongCodeSelect::OnDestroy() {
  KillTimer(kNotifyTimer);
  DestroyNationExchangeWnd();
  DestroyItemNameWnd();
  if (m_pInfoGrid != nullptr && m_pInfoGrid->GetSafeHwnd() != nullptr) m_pInfoGrid->DestroyWindow();
  CJongCodeSelect::OnDestroy();
  // Gone with its parent: the facade forgets it and the object goes with its window.
  if (m_pFacade != nullptr) {
    m_pFacade->ForgetPicker();
    m_pFacade = nullptr;
    // Only a mark: messages can still arrive between WM_DESTROY and WM_NCDESTROY, so the object
    // has to live until PostNcDestroy.
    m_bSelfDelete = TRUE;
  }
}

void CScriptJongCodeSelect::PostNcDestroy() {
  CJongCodeSelect::PostNcDestroy();
  // Must stay the last statement, since no member may be touched after it.
  if (m_bSelfDelete) delete this;
}

// ---- Layout and painting ----------------------------------------------------------------------

void CScriptJongCodeSelect::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

// Parts are placed from the right edge inwards. With W 400, a name width of 100, zoom 1 and no
// grid, spin or exchange, w is 299 and the edit width 299 - 48 - 4 = 247. The frame covers 0 to
// 251, the drop button 248 to 273, the search button 275 to 299, and the name starts at 300.
void CScriptJongCodeSelect::Layout(int W, int H) {
  // A size message can come before the parts are made; OnCreate calls Layout again when they are.
  if (m_edit.GetSafeHwnd() == nullptr) return;
  const float zx = m_fZoomX, zy = m_fZoomY;
  const bool hasName = m_pItemNameWnd != nullptr && m_pItemNameWnd->GetSafeHwnd() != nullptr;
  const bool hasGrid = m_pInfoGrid != nullptr && m_pInfoGrid->GetSafeHwnd() != nullptr;
  // The stored widths are unzoomed and scaled here on each pass. A missing part counts as 0 and
  // then takes no one-pixel gap either.
  const int iw = hasName ? static_cast<int>(static_cast<float>(m_nNameWidth) * zx) : 0;
  const int gw = hasGrid ? static_cast<int>(static_cast<float>(m_nGridWidth) * zx) : 0;
  int w = W;
  if (iw) w -= iw + 1;
  if (gw) w -= gw + 1;
  const int e = m_bSpinMode ? static_cast<int>(11 * zx) : 0;
  int x0 = 0;
  // The exchange window keeps its left and top and is stretched to half of w. With w 299 it ends
  // at 149 and the edit frame begins at 150.
  if (m_bExchangeMode && m_pExchangeWnd != nullptr && m_pExchangeWnd->GetSafeHwnd() != nullptr) {
    CRect rc;
    m_pExchangeWnd->GetWindowRect(&rc);
    ScreenToClient(&rc);
    const int right = w * 50 / 100;
    m_pExchangeWnd->MoveWindow(rc.left, rc.top, std::max(0, right - rc.left), H - rc.top);
    x0 = right + 1;
  }
  const int editHeight = static_cast<int>(15 * zy);
  const int editWidth = w - static_cast<int>(48 * zx) - e - x0 - 4;
  m_edit.MoveWindow(x0 + 2, (H - editHeight) / 2, std::max(0, editWidth), editHeight);
  // The frame leaves two pixels on either side of the edit. It uses the clamped width, so a very
  // narrow picker still has a frame four pixels wide.
  m_rcEditFrame.SetRect(x0, 0, x0 + std::max(0, editWidth) + 4, H);
  const int searchWidth = static_cast<int>(24 * zx);
  const int searchLeft = w - searchWidth;
  if (m_btnSearch.GetSafeHwnd() != nullptr) m_btnSearch.MoveWindow(searchLeft, 0, searchWidth, H);
  const int dropWidth = static_cast<int>(24 * zx) + 1;
  // In spin mode the drop button moves left by e, which leaves that room free between it and the
  // search button.
  const int dropRight = searchLeft - 2 - e;
  if (m_btnDrop.GetSafeHwnd() != nullptr) m_btnDrop.MoveWindow(dropRight - dropWidth, 2, dropWidth, std::max(0, H - 4));
  if (hasName) m_pItemNameWnd->MoveWindow(w + 1, 0, iw, H);
  if (hasGrid) m_pInfoGrid->MoveWindow(W - gw, 0, gw, H);
}

void CScriptJongCodeSelect::OnPaint() {
  // Constructed before any return, because CPaintDC validates the window; without it WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetBkColor());
  const BOOL enabled = IsWindowEnabled();
  CRect frame = m_rcEditFrame;
  if (frame.IsRectEmpty()) return;
  frame.DeflateRect(0, 1);
  CPen* oldPen = dc.SelectObject(s_pPens[enabled ? 0 : 1]);
  CBrush* oldBrush = dc.SelectObject(s_pBrushes[enabled ? 0 : 1]);
  dc.Rectangle(&frame);
  // The old objects go back in before the device context ends, so the shared pen and brush are not
  // left selected when a last picker deletes them.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// ---- Focus ---------------------------------------------------------------------------------------

void CScriptJongCodeSelect::OnSetFocus(CWnd* pOldWnd) {
  CJongCodeSelect::OnSetFocus(pOldWnd);
  if (m_pFacade != nullptr) m_pFacade->SetFocusJongCode();
}

void CScriptJongCodeSelect::OnKillFocus(CWnd* pNewWnd) {
  CJongCodeSelect::OnKillFocus(pNewWnd);
  if (m_pFacade != nullptr) m_pFacade->KillFocusJongCode();
}

// ---- Accepting a symbol ----------------------------------------------------------------------------

int CScriptJongCodeSelect::ChangeCode(CODE_TABLE* pCode) {
  if (pCode == nullptr || m_pFacade == nullptr) return 0;
  const UINT style = m_pFacade->GetCodeStyle();
  const char kind = pCode->cInstKind;
  if ((style & 0x1) && IsInfoKind(kind)) {
    if (m_pInfoGrid != nullptr && m_pInfoGrid->GetSafeHwnd() != nullptr) {
      // Selected before the request goes out, because TakeInfoReply looks up the selected symbol
      // when the answer comes.
      SetJongMok(pCode);
      m_pInfoGrid->SetGridType(1);
      RequestInfo(pCode);
    }
  } else if (!StyleAllows(style, kind)) {
    return 0;
  }
  SetJongMok(pCode);
  // The facade gets the selector's own entry, not the caller's pointer, and gets it before the
  // report, so a handler that asks for the symbol sees the new one.
  m_pFacade->SetCodeTable(GetSelectedCodeTable());
  const CString code = Field(pCode->szCode, sizeof pCode->szCode);
  m_pFacade->OnChangeCode(code);  // may close the screen: nothing of this object after it
  return 1;
}

// Empties the selector and the facade's symbol without calling OnChangeCode, so clearing is not
// reported as a change.
void CScriptJongCodeSelect::ClearCode() {
  SetExchangeComboData(nullptr);
  SetJongMok(nullptr);
  if (m_pFacade != nullptr) m_pFacade->SetCodeTable(nullptr);
}

// A choice typed or picked in the lists is offered once its report is due; a refused one
// gives way to the symbol chosen before it.
void CScriptJongCodeSelect::OnTimer(UINT_PTR nID) {
  if (nID != kNotifyTimer) {
    CJongCodeSelect::OnTimer(nID);
    return;
  }
  // Makes the timer fire once per choice. It is stopped before the report, which may run for long
  // or close the screen.
  KillTimer(kNotifyTimer);
  CODE_TABLE* chosen = GetSelectedCodeTable();
  if (chosen == nullptr || m_pFacade == nullptr) return;
  // Read before ChangeCode, which replaces the facade's symbol when it accepts. It is null if
  // nothing was chosen earlier, and a refusal then empties the selector.
  auto* before = static_cast<CODE_TABLE*>(m_pFacade->GetCodeTable());
  // The handle is copied because ChangeCode may end with this object gone. IsWindow is asked about
  // the copy before m_pFacade is read.
  const HWND self = m_hWnd;
  if (ChangeCode(chosen) == 0 && ::IsWindow(self) && m_pFacade != nullptr) SetJongMok(before);
}

LRESULT CScriptJongCodeSelect::OnPickerExchangeChange(WPARAM wParam, LPARAM lParam) {
  CJongCodeSelect::OnExchangeComboChange(wParam, lParam);
  if (m_pFacade == nullptr) return 0;
  const char* record = reinterpret_cast<const char*>(lParam);
  // The exchange id is the first nine characters of the record. A missing record is reported as an
  // empty id.
  const CString exchange = record != nullptr ? Field(record, 9) : CString();
  m_pFacade->OnExchangeCombo(exchange);
  return 1;
}

// ---- The information request and reply -----------------------------------------------------------

void CScriptJongCodeSelect::RequestInfo(CODE_TABLE* pCode) {
  CWnd* main = AfxGetMainWnd();
  if (pCode == nullptr || main == nullptr) return;
  // A 32-byte record: the code at the left, blanks after it, the kind in the last byte. "ABC"
  // gives three letters, 28 blanks and the kind.
  char input[32];
  std::memset(input, ' ', sizeof input);
  const size_t length = strnlen(pCode->szCode, sizeof pCode->szCode);
  std::memcpy(input, pCode->szCode, length);
  input[31] = pCode->cInstKind;
  struct {
    DATA_REQHEADER head;
    void* body;
  } request{};
  request.head.Init();
  request.head.nReserved = 0;
  // Only 1223 replies fill the grid in TakeInfoReply; a 1222 reply just leads to the report at its
  // end.
  request.head.nTrCode = (pCode->cInstKind == '1' || pCode->cInstKind == '2') ? 1223 : 1222;
  request.body = input;
  // Both the record and the request are on the stack and end with this call, so a receiver that
  // needs them later has to copy them.
  main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&request));
}

LRESULT CScriptJongCodeSelect::OnInfoReply(WPARAM wParam, LPARAM lParam) {
  TakeInfoReply(reinterpret_cast<const BYTE*>(lParam), static_cast<long>(wParam));
  return 0;
}

// Expects a header followed by nBodyLength bytes of body; the length does not count the header.
void CScriptJongCodeSelect::TakeInfoReply(const BYTE* pData, long nBodyLength) {
  if (pData == nullptr) return;
  DATA_RCVHEADER head;
  // Copied out, so the buffer needs no particular alignment.
  std::memcpy(&head, pData, sizeof head);
  // A failed reply clears the grid and stops, so the facade hears nothing of it.
  if (head.nResult != 0) {
    if (m_pInfoGrid != nullptr && m_pInfoGrid->GetSafeHwnd() != nullptr) m_pInfoGrid->ResetGridCell();
    return;
  }
  const BYTE* body = pData + sizeof(DATA_RCVHEADER);
  // A negative length becomes 0, and every BodyText call then gives an empty string.
  const long bodyLength = std::max<long>(0, nBodyLength);
  CODE_TABLE* chosen = GetSelectedCodeTable();
  if (head.nTrCode == 1223 && m_pInfoGrid != nullptr && m_pInfoGrid->GetSafeHwnd() != nullptr) {
    // Cleaned in steps whose order matters: the blanks at the end go first so that a last comma
    // can be found, then the prefix, then the inner blanks. "KSQ AB C," becomes "ABC".
    CString first = BodyText(body, bodyLength, 51, 20);
    first.TrimRight();
    if (first.Right(1) == ",") first = first.Left(first.GetLength() - 1);
    if (first.Left(3) == "KSQ") first = first.Mid(3);
    first.Remove(' ');
    first = GetShortString(first, 11, 0);
    m_pInfoGrid->QuickSetText(1, 0, first);
    CString second = BodyText(body, bodyLength, 71, 40);
    second.TrimRight();
    const int comma = second.Find(',');
    if (comma >= 0) second = second.Left(comma);
    // Also true when the text starts with a comma. Kinds '1' and '2' then take their words from
    // the string table, and other kinds leave the cell empty.
    if (second.IsEmpty()) {
      const char kind = chosen != nullptr ? chosen->cInstKind : 0;
      CString table;
      table.LoadString(kKindString);
      if (kind == '1') second = ConvertStringTable(table, 1);
      if (kind == '2') second = ConvertStringTable(table, 2);
    }
    m_pInfoGrid->QuickSetText(0, 0, GetShortString(second, 10, 0));
    m_pInfoGrid->RedrawAll();
  }
  // Reached by every successful reply, with or without a grid. The report comes last because its
  // handler may close the screen.
  if (m_pFacade == nullptr || chosen == nullptr) return;
  m_pFacade->SetCodeTable(chosen);
  m_pFacade->OnChangeCode(Field(chosen->szCode, sizeof chosen->szCode));
}
