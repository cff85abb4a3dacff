// The favourites pane: a result grid over a watch-list group or the symbols of an exchange.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/ownedwindow.h"
#include "basekit/window_messages.h"
#include "boardviews/favourites.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "symboltable/symboltable.h"

namespace {

// Fills one result grid with symbol codes from two sources: the records of a watch-list group,
// read on the spot, or the symbols of an exchange, requested through the main window and delivered
// to OnNotifyDataLoad. Both paths build one string of 31-byte slots and hand it to the grid's
// SetCodeList; an empty string clears the grid. m_strExchange remembers the exchange asked for and
// holds back a repeated request. A failed reply moves it to m_strFailedExchange, from where a
// restored data link asks again.
constexpr int kCodeLength = 31;
constexpr int kTrExchangeSymbols = 1111;
// The loop over the reply steps by this size, though it reads only the first 40 bytes of an entry:
// 9 of exchange and 31 of code.
constexpr int kReplyEntrySize = 292;
constexpr char kPlaceholderCode[] = "999999999999";

#pragma pack(push, 1)
// Packed to one byte, so pBody follows the header without a gap. It carries a pointer and not the
// text itself.
struct EXCHANGE_SYMBOLS_REQUEST {
  DATA_REQHEADER head;
  char* pBody;  // 9 bytes: the exchange code, zero-padded
};
#pragma pack(pop)

// A 31-byte blank-filled slot holding text.
void AppendSlot(CString& codes, const char* text, int length) {
  char slot[kCodeLength];
  std::memset(slot, ' ', sizeof slot);
  int n = 0;
  while (n < length && n < kCodeLength && text[n] != '\0') ++n;
  std::memcpy(slot, text, static_cast<size_t>(n));
  // A slot has no terminator, so its length is given. Slots need no separator either: the third
  // code starts at byte 62.
  codes.Append(slot, kCodeLength);
}

}  // namespace

IMPLEMENT_DYNCREATE(CFavoriteBaseWnd, CExtSplitterBaseWnd)

namespace {
const UINT kPaneDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
}  // namespace

BEGIN_MESSAGE_MAP(CFavoriteBaseWnd, CExtSplitterBaseWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CFavoriteBaseWnd::OnNotifyDataLoad)
  ON_REGISTERED_MESSAGE(kPaneDataLinkRestoredMsg, &CFavoriteBaseWnd::OnDataLinkRestored)
END_MESSAGE_MAP()

CFavoriteBaseWnd::CFavoriteBaseWnd() = default;
CFavoriteBaseWnd::~CFavoriteBaseWnd() = default;

int CFavoriteBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CExtSplitterBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* grid = new CResultBaseGrid;
  // The grid stays in a local until it has a window, so a failure leaves m_pGrid null, which the
  // methods driving the grid test for.
  if (!grid->Create(this, CRect(0, 0, 0, 0), IDC_RESULT_GRID)) {
    delete grid;
    return 0;  // the pane stays empty
  }
  m_pGrid = grid;
  CFrameWnd* frame = GetParentFrame();
  grid->SetParentFrame(frame != nullptr ? frame->GetParentFrame() : nullptr);
  CWnd* notify = GetParent();
  // Climbs two levels above the parent, to the great-grandparent; a shorter chain passes null on.
  for (int i = 0; i < 2 && notify != nullptr; ++i) notify = notify->GetParent();
  grid->SetNotifyWnd(notify);
  grid->SetFillLineCount(5);
  grid->BringWindowToTop();
  return 0;
}

void CFavoriteBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CExtSplitterBaseWnd::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0 && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->MoveWindow(0, 0, cx, cy);
}

void CFavoriteBaseWnd::OnDestroy() {
  DestroyOwnedWindow(m_pGrid);
  CExtSplitterBaseWnd::OnDestroy();
}

// The object frees itself with its window, so it must come from new and no member may be touched
// after this.
void CFavoriteBaseWnd::OnNcDestroy() {
  CExtSplitterBaseWnd::OnNcDestroy();
  delete this;
}

BOOL CFavoriteBaseWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CFavoriteBaseWnd::BackColorChange(int mode) {
  m_nBackMode = mode;
  if (m_pGrid != nullptr) m_pGrid->SetTotalViewerColor(mode == 0 || mode == 1);
}

void CFavoriteBaseWnd::SetStatus(const CString& text) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return;
  auto* screen = reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
  if (screen != nullptr && screen->GetSafeHwnd() != nullptr) screen->SetStatusBarText(text);
}

// A null record still takes a slot, filled with the placeholder, so rows keep the group's
// positions: three records give 93 bytes even if the second is null. A group without records
// clears the grid, is not remembered and returns 0.
int CFavoriteBaseWnd::SetSelectInterestGroup(CString group) {
  CString codes;
  if (group.IsEmpty()) {
    m_strGroup.Empty();
  } else {
    CPtrArray records;
    CInterestCodeMan::GetGroupInfoOnlyCodetable(&records, group, 1);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      const auto* pCode = static_cast<const CODE_TABLE*>(records[i]);
      if (pCode != nullptr) AppendSlot(codes, pCode->szCode, kCodeLength);
      else AppendSlot(codes, kPlaceholderCode, sizeof kPlaceholderCode - 1);
    }
    m_strGroup = records.GetSize() > 0 ? group : CString();
  }
  if (m_pGrid != nullptr) m_pGrid->SetCodeList(codes, TRUE, "");
  return codes.IsEmpty() ? 0 : 1;
}

void CFavoriteBaseWnd::ClearSelection() {
  m_strGroup.Empty();
  m_strExchange.Empty();
  m_strFailedExchange.Empty();
  if (m_pGrid != nullptr) m_pGrid->SetCodeList("", TRUE, "");
}

int CFavoriteBaseWnd::SetSelectExchangeCode(CString exchange) {
  // Returns 0 without asking when the exchange is empty, already the remembered one (case ignored)
  // or has no code array.
  if (exchange.IsEmpty() || exchange.CompareNoCase(m_strExchange) == 0) return 0;
  if (CCodeTableMan::GetCodeArrayByExchangeCode(exchange) == nullptr) return 0;
  m_strExchange = exchange;
  m_strFailedExchange.Empty();
  // Lives on this stack frame, so the pointer in the request holds only until SendMessage returns.
  // A code of 9 characters fills it with no closing zero.
  char body[9] = {};
  std::memcpy(body, exchange.GetString(), static_cast<size_t>(std::min(exchange.GetLength(), 9)));
  EXCHANGE_SYMBOLS_REQUEST request;
  request.head.Init();
  request.head.nTrCode = kTrExchangeSymbols;
  request.pBody = body;
  if (CWnd* main = AfxGetMainWnd())
    main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&request));
  SetStatus("");
  return 1;
}

LRESULT CFavoriteBaseWnd::OnDataLinkRestored(WPARAM, LPARAM) {
  // The grid asks for its rows' quotes itself; an exchange whose list failed is asked again.
  if (m_strExchange.IsEmpty() && m_strGroup.IsEmpty() && !m_strFailedExchange.IsEmpty())
    SetSelectExchangeCode(m_strFailedExchange);
  return 0;
}

// wParam is the body's length and lParam points at a header with the body right behind it: a
// 5-character count, then the entries. A body of 600 bytes holds (600 - 5) / 292 = 2 entries, so a
// count of 7 is cut to 2.
LRESULT CFavoriteBaseWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr || head->nTrCode != kTrExchangeSymbols) return 0;
  if (head->nResult != 0) {
    SetStatus(FieldText(head->szMessage, sizeof head->szMessage, FieldTrim::TrailingSpaces));
    // Forgotten, so that choosing the exchange again asks again; kept for the data
    // server's next log-in.
    m_strFailedExchange = m_strExchange;
    m_strExchange.Empty();
    if (m_pGrid != nullptr) m_pGrid->SetCodeList("", TRUE, "");
    return 0;
  }
  SetStatus("");
  const char* body = reinterpret_cast<const char*>(lParam) + sizeof(DATA_RCVHEADER);
  const int length = static_cast<int>(wParam);
  CString codes;
  if (length >= 5) {
    // The count is the server's word: never more entries than the body holds.
    const int held = (length - 5) / kReplyEntrySize;
    const int count = std::clamp(static_cast<int>(ConvertTrimStrToDouble(const_cast<char*>(body), 5)), 0, held);
    for (int i = 0; i < count; ++i) {
      const char* entry = body + 5 + static_cast<size_t>(i) * kReplyEntrySize;
      CString code = FieldText(entry + 9, kCodeLength, FieldTrim::TrailingSpaces).Trim();
      CString exchange = FieldText(entry, 9, FieldTrim::TrailingSpaces).Trim();
      const CODE_TABLE* pCode = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, exchange);
      // Entries unknown to the local code table or of kind '6' or '7' are left out, so the grid
      // can show fewer rows than the reply counted.
      if (pCode == nullptr || pCode->cInstKind == '6' || pCode->cInstKind == '7') continue;
      AppendSlot(codes, pCode->szCode, kCodeLength);
    }
  }
  if (m_pGrid != nullptr) m_pGrid->SetCodeList(codes, TRUE, "");
  return 1;
}
