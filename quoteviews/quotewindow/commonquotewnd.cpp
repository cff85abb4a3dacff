// The common quote window: TR 1100 summary and the symbol's live quotes.
#include <cstdlib>
#include <cstring>

#include "../datagrid/fields.h"
#include "../datagrid/receivers.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/rtbatch.h"
#include "basekit/screenback.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/rtregister.h"
#include "quoteviews/quotewindow.h"

using quoteviews::CopyPadded;
using quoteviews::SameCode;

namespace {

constexpr UINT kTitles = 63034;
constexpr int kTrSummary = 1100;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr COLORREF kTitleText = 0x434343;
// Column widths in ten-thousandths of the grid width; the four add up to 10000, so a changed share
// must be balanced by another. OnSetup hands them to the grid and OnSize applies them again.
const UINT kShares[4] = {1800, 3000, 2200, 3000};

const TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

CString Trimmed(const char* p, int n) { return FieldText(p, n, FieldTrim::WhiteSpace); }

// Text that does not start with a number gives 0.0, so callers that must tell such text from a
// real zero have to check it first.
double Value(const CString& text) { return std::atof(ReConvComma(text)); }

const UINT kQuoteWndDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

}  // namespace

// ---- Summary grid ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFuoptTopGrid, CBasicGridCtrl)

void CFuoptTopGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetTH_Height(0);
  SetMargin(3);
  SetVirtualLine(0);
  SetVirtualFill(0);
  SetCurrentCellMode(0);
  SetHighlightRow(0);
  SetHoriLine(1);
  SetNumberCols(4);
  InitialGrid(3, -10);
  CString titles;
  titles.LoadString(kTitles);
  // Titles fill columns 0 and 2, leaving 1 and 3 for the values WriteSummary writes. Item 3, for
  // instance, lands in column 2, row 1.
  for (int i = 0; i < 6; ++i) {
    CString item;
    AfxExtractSubString(item, titles, i, '|');
    const int col = (i % 2) * 2;
    const LONG row = i / 2;
    QuickSetText(col, row, item);
    QuickSetAlignment(col, row, kCentre);
    QuickSetTextColor(col, row, kTitleText);
  }
  ColourTitles();
  m_arrColPercent.RemoveAll();
  for (UINT share : kShares) m_arrColPercent.Add(share);
  ColAutoResize(3);
}

// Kept apart from OnSetup so that a skin change can recolour the titles without laying the grid
// out again.
void CFuoptTopGrid::ColourTitles() {
  for (LONG row = 0; row < 3; ++row)
    for (int col = 0; col < 4; col += 2) QuickSetBackColor(col, row, Kit().clrGridTitleBack);
}

// Writes one value and picks its colour. A cMark other than 0 decides the colour directly: '1' and
// '2' up, '4' and '5' down, anything else steady. With cMark 0 the mark comes from comparing the
// value with strReference: 101.5 against 100.0 gives '1', 99.0 gives '4', and an empty or
// identical reference gives '3'.
void CFuoptTopGrid::WriteQuoteCell(int col, LONG row, const char* lpszText, int nLength, char cMark,
                                   CString strReference, int bDashForZero) {
  QuickSetAlignment(col, row, kRight);
  const CString text = lpszText != nullptr && nLength > 0 ? Trimmed(lpszText, nLength) : CString();
  // These texts end as a steady dash whatever the mark. A zero does so only if the caller asks,
  // because for some cells 0 is a real value.
  if (text.IsEmpty() || text[0] == 'F' || text[0] == 'i' || text[0] == 'n' || (bDashForZero && Value(text) == 0.0)) {
    QuickSetText(col, row, "-");
    QuickSetTextColor(col, row, Kit().clrTextSteady);
    return;
  }
  QuickSetText(col, row, ConvComma(const_cast<LPSTR>(lpszText), nLength, 0));
  if (cMark == 0) {
    const CString ref = strReference.Trim();
    if (ref.IsEmpty() || ref == text)
      cMark = '3';
    else
      cMark = Value(ref) < Value(text) ? '1' : '4';
  }
  const COLORREF colour = cMark == '1' || cMark == '2'   ? Kit().clrTextUp
                          : cMark == '4' || cMark == '5' ? Kit().clrTextDown
                                                         : Kit().clrTextSteady;
  QuickSetTextColor(col, row, colour);
}

// The six text pointers must each offer 16 readable bytes; the fields are read by length and need
// no terminator. High, open and low are coloured against the base, while change and price follow
// cMark.
void CFuoptTopGrid::WriteSummary(const char* pszHigh, const char* pszOpen, const char* pszLow, const char* pszBase,
                                 int bDashForZeroBase, const char* pszChange, const char* pszPrice, char cMark) {
  const CString base(pszBase, 16);
  WriteQuoteCell(1, 0, pszHigh, 16, 0, base, 1);
  WriteQuoteCell(1, 1, pszOpen, 16, 0, base, 1);
  WriteQuoteCell(1, 2, pszLow, 16, 0, base, 1);
  // The empty reference keeps the base itself in the steady colour.
  WriteQuoteCell(3, 0, pszBase, 16, 0, CString(), bDashForZeroBase);
  // An unchanged price has a change of 0, which stays visible as a number here instead of turning
  // into a dash.
  WriteQuoteCell(3, 1, pszChange, 16, cMark, base, 0);
  DungrakMarkSetting(3, 1, cMark);
  WriteQuoteCell(3, 2, pszPrice, 16, cMark, base, 1);
  Invalidate();
}

// ---- Window ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFuoptCommSiseWnd, CWnd)

BEGIN_MESSAGE_MAP(CFuoptCommSiseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CFuoptCommSiseWnd::OnSkinChanged)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CFuoptCommSiseWnd::OnRcvData)
  ON_REGISTERED_MESSAGE(kQuoteWndDataLinkRestoredMsg, &CFuoptCommSiseWnd::OnDataLinkRestored)
  ON_MESSAGE(WM_TIV_OPTION_PRICE_NOTIFY, &CFuoptCommSiseWnd::OnThreadReturn)
END_MESSAGE_MAP()

CFuoptCommSiseWnd::CFuoptCommSiseWnd() = default;

CFuoptCommSiseWnd::~CFuoptCommSiseWnd() {
  quoteviews::StopReceiver(m_pRcvThread);
}

// The main window answers with a pointer sent back as the message result. Null means there is no
// main window, no owner, or an owner whose window is gone, so callers test it each time.
CWnd* CFuoptCommSiseWnd::OwnerScreen() {
  CWnd* pMain = GetLiveMainWnd();
  if (pMain == nullptr) return nullptr;
  auto* pScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  return pScreen != nullptr && pScreen->GetSafeHwnd() != nullptr ? pScreen : nullptr;
}

int CFuoptCommSiseWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  m_grid.Create(this, CRect(2, 0, client.right - 1, 50), IDC_QUOTE_TOPGRID);
  m_grid.BringWindowToTop();

  auto* p = basekit::CreateQuoteReceiver(this, WM_TIV_OPTION_PRICE_NOTIFY);
  // Without a receiver the window is still created and can show snapshots; only live delivery is
  // missing.
  if (p == nullptr) return 0;
  // The screen number is set before ResumeThread, so the thread has it from its first step.
  if (CWnd* pScreen = OwnerScreen())
    p->SetScreenID(static_cast<LONG>(pScreen->SendMessage(WM_TIV_GET_SCREEN_NUMBER)));
  p->ResumeThread();
  m_pRcvThread = p;  // delivery stays off until a symbol is registered
  return 0;
}

BOOL CFuoptCommSiseWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CFuoptCommSiseWnd::OnSize(UINT nType, int cx, int cy) {
  if (cx <= 0 && cy <= 0) return;
  CWnd::OnSize(nType, cx, cy);
  CWnd* pScreen = OwnerScreen();
  if (pScreen == nullptr || pScreen->SendMessage(WM_TIV_GET_RESIZE_MODE) != 0 || m_grid.GetSafeHwnd() == nullptr)
    return;
  m_grid.MoveWindow(1, 0, cx - 1, cy);
  const int width = cx - 4;
  // At cx 504 the width is 500 and the columns become 90, 150, 110 and 150. The division rounds
  // down, so a few pixels may stay unused at other widths.
  for (int c = 0; c < 4; ++c) m_grid.SetColWidth(c, static_cast<int>(width * static_cast<long long>(kShares[c]) / 10000));
}

LRESULT CFuoptCommSiseWnd::OnSkinChanged(WPARAM, LPARAM) {
  m_grid.ColourTitles();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
  return 0;
}

void CFuoptCommSiseWnd::OnDestroy() {
  // Has to precede StopReceiver, because the withdrawal is sent through the receiver while there
  // is one.
  UnregisterQuote();
  quoteviews::StopReceiver(m_pRcvThread);
  CWnd::OnDestroy();
}

// ---- Request and reply ----------------------------------------------------------------

void CFuoptCommSiseWnd::SetQuoteCode(CODE_TABLE* pCode) {
  if (pCode == nullptr) return;
  // The change mark belongs to the previous symbol. The texts stay until the reply overwrites
  // them.
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.QuickSetBitmap(3, 1, nullptr);
  // m_pReqCode is the symbol asked for, m_pShownCode the one drawn and registered; they differ
  // until the reply arrives.
  m_pReqCode = pCode;
  RequestQuote(pCode);
}

LRESULT CFuoptCommSiseWnd::OnDataLinkRestored(WPARAM, LPARAM) {
  if (m_pReqCode != nullptr) RequestQuote(m_pReqCode);
  return 0;
}

void CFuoptCommSiseWnd::RequestQuote(CODE_TABLE* pCode) {
  CWnd* pMain = GetLiveMainWnd();
  if (pMain == nullptr) return;
  // The key is 9 bytes of blank-padded exchange followed by 31 bytes of NUL-padded code.
  char key[40];
  CopyPadded(key, 9, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  CopyPadded(key + 9, 31, pCode->szCode, sizeof pCode->szCode, '\0');
  gateway::SendDataRequest(pMain->GetSafeHwnd(), GetSafeHwnd(), kTrSummary, key);
}

LRESULT CFuoptCommSiseWnd::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    // The message may fill its field without a NUL, hence the bounded length.
    const CString text(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage)));
    if (CWnd* pScreen = OwnerScreen())
      pScreen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    return 0;
  }
  if (head->nTrCode == kTrSummary)
    DrawQuoteReply(reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER), static_cast<int>(wParam));
  return 1;
}

void CFuoptCommSiseWnd::DrawQuoteReply(const char* pBody, int nLength) {
  if (pBody == nullptr || nLength < static_cast<int>(sizeof(TR1100_REPLY))) return;  // a short body draws nothing
  const auto* r = reinterpret_cast<const TR1100_REPLY*>(pBody);
  CString code = Trimmed(r->szCode, sizeof r->szCode);
  const CString exchange = Trimmed(r->szExchange, sizeof r->szExchange);
  CODE_TABLE* pCode = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, exchange);
  // Drops late replies: if A and then B are requested, A's answer no longer matches m_pReqCode and
  // leaves the grid alone.
  if (pCode == nullptr || m_pReqCode == nullptr || pCode != m_pReqCode) return;
  // Must run while m_pShownCode still names the old symbol. The new one is registered only after
  // the snapshot is drawn, so live quotes go over it and not the reverse.
  UnregisterQuote();
  // A snapshot's base is the previous close, shown as "-" when 0.
  m_grid.WriteSummary(r->szHigh, r->szOpen, r->szLow, r->szPrevClose, 1, r->szChange, r->szPrice, r->cMark);
  RegisterQuote(pCode);
  m_pShownCode = pCode;
}

// ---- Registration and real time -------------------------------------------------------

void CFuoptCommSiseWnd::SendRegistration(CODE_TABLE* pCode, int bRegister) {
  // The entry and request live on the stack, so the direct path uses SendMessage, which returns
  // after handling; a posted message would outlive them.
  AUTOUPDATE_SETINFO entry = quoteviews::RegistrationEntry(pCode, AUTOUPDATE_BIT_TICK);
  AUTOUPDATE_REQUEST request{1, 0, 'N', bRegister ? 1 : 0, 1, &entry};
  CWnd* pMain = GetLiveMainWnd();
  if (pMain == nullptr) return;
  if (m_pRcvThread != nullptr)
    m_pRcvThread->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
  else
    pMain->SendMessage(WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
}

void CFuoptCommSiseWnd::RegisterQuote(CODE_TABLE* pCode) {
  SendRegistration(pCode, 1);
  m_bBusy = 0;
  // Despite the method's name, 1 turns delivery on and the 0 in UnregisterQuote turns it off.
  if (m_pRcvThread != nullptr) m_pRcvThread->SetSuspendMode(1);
}

void CFuoptCommSiseWnd::UnregisterQuote() {
  if (m_pShownCode == nullptr) return;
  SendRegistration(m_pShownCode, 0);
  if (m_pRcvThread != nullptr) {
    m_pRcvThread->SetSuspendMode(0);
    m_pRcvThread->CleanUp();
  }
}

LRESULT CFuoptCommSiseWnd::OnThreadReturn(WPARAM, LPARAM) {
  // The lambda dereferences m_pShownCode, so the "nothing shown" condition is passed along with
  // the batch.
  basekit::ServeRcvBatch(m_pRcvThread, m_bBusy, m_pShownCode == nullptr, [&](CPtrArray& items) {
    for (INT_PTR k = 0; k < items.GetSize(); ++k) {
      void* p = items[k];
      if (!quoteviews::IsUsableQuote(p)) continue;
      const auto* tick = reinterpret_cast<const RT_TICK*>(static_cast<RT_PUSH*>(p)->pData);
      // A batch can hold quotes of another symbol; those are passed over and the rest still drawn.
      if (SameCode(tick->szCode, m_pShownCode->szCode)) DrawQuoteUpdate(tick);
    }
  });
  return 0;
}

// The base differs from the snapshot's, so colours can change while values do not: a high of 101
// is up against a close of 100 but down against a settlement of 102.
void CFuoptCommSiseWnd::DrawQuoteUpdate(const RT_TICK* pTick) {
  if (m_pShownCode == nullptr || pTick == nullptr) return;
  // A push's base is the previous settlement, shown as it comes.
  m_grid.WriteSummary(pTick->szHigh, pTick->szOpen, pTick->szLow, pTick->szPrevSettle, 0, pTick->szChange,
                      pTick->szPrice, pTick->cSign);
}
