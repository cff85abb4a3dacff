// The position book's left pane: the account and underlying strip, the position query and
// the ledger's changes, the underlying's historical volatility, the futures' snapshots, the
// batch close and the settings per screen.
#include "positionbook/gridwnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "dealpad/basket.h"
#include "dealpad/orderwindow.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/orderrecords.h"
#include "gateway/packetconv.h"
#include "gateway/quoterecords.h"
#include "greeks/pricing.h"
#include "positionbook/positiongrid.h"
#include "symboltable/symboltable.h"

namespace autopanel {

namespace {

// StoreText cuts to this length and LoadText rejects anything longer, so the two must share the
// value: raising it only for writing would make the pane's own saved state unreadable.
constexpr int32_t kMaxTextLength = 255;
constexpr int kTrPositions = 52001;
constexpr int kTrLedgerChange = 3000;
constexpr int kTrHistory = 1140;
constexpr int kTrSnapshot = 1110;
constexpr int kPositionQueryBody = 55;
constexpr WPARAM kLocalLedger = 2000;
constexpr char kSettingsFile[] = ".\\SysFiles\\User\\launcher.ini";
constexpr UINT kQueryText = 62861, kBatchCloseText = 62694, kAlertText = 63101;
constexpr UINT kNoAnswerText = 60881, kViewText = 60519, kErrorText = 60966;

// Writes a 32-bit length and then the bare characters without a terminator. An empty text is just
// the length 0.
void StoreText(CArchive& ar, const CString& text) {
  const CString stored = text.Left(kMaxTextLength);
  ar << static_cast<int32_t>(stored.GetLength());
  if (!stored.IsEmpty()) ar.Write(stored.GetString(), static_cast<UINT>(stored.GetLength()));
}

// A length beyond what a field can hold, or beyond the archive, is a damaged layout.
CString LoadText(CArchive& ar) {
  int32_t length = 0;
  ar >> length;
  // Checked before the length is used as a buffer size; a negative value is refused as well as one
  // over the limit.
  if (length < 0 || length > kMaxTextLength) AfxThrowArchiveException(CArchiveException::badIndex);
  if (length == 0) return CString();
  CString text;
  // EnsureRead throws when the archive ends early, so a text that is cut short never comes back as
  // a shorter one.
  ar.EnsureRead(text.GetBuffer(length), static_cast<UINT>(length));
  text.ReleaseBuffer(length);
  return text;
}

// The fallback serves both for a string missing from the resources and for one that is there but
// empty.
CString Loaded(UINT id, const char* fallback = "") {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  return text;
}

// Fields count from 0. Token("|发生错误", 1) finds the bar at position 0, starts at 1 and, with no
// further bar, returns the rest. An index past the last field gives an empty text.
CString Token(const CString& text, int index) {
  int start = 0;
  for (int i = 0; i < index; ++i) {
    const int bar = text.Find('|', start);
    if (bar < 0) return CString();
    start = bar + 1;
  }
  const int end = text.Find('|', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

// The records hold fixed-width fields that may be filled to the last byte without a NUL, so the
// length is limited to n before anything is copied.
CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}

// An account field for comparison: blanks and NULs around it, and leading zeros, removed.
CString AccountKey(CString value) {
  // "00123" and "123 " both become "123". A field of nothing but zeros or blanks becomes empty,
  // which IsOwnAccount refuses as an own account.
  value.Trim();
  value.TrimLeft('0');
  return value;
}

// Writes neither a terminator nor padding: the bytes after the text stay as the caller left them,
// and a text longer than the field is cut to its size. The target therefore has to be initialised
// beforehand.
void CopyField(char* to, size_t size, const CString& value) {
  std::memcpy(to, value.GetString(), std::min(size, static_cast<size_t>(value.GetLength())));
}

// Null before the main window exists and after its handle is gone; callers test for it, since
// every request goes through that window.
CWnd* Frame() {
  CWnd* frame = AfxGetMainWnd();
  return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame : nullptr;
}

// Returns 0 when there is no frame to send through. RequestVolatilityData takes only a result of 1
// as a request on its way.
int SendDataRequest(CWnd* pWnd, int nTr, void* pBody) {
  CWnd* frame = Frame();
  if (frame == nullptr) return 0;
  return static_cast<int>(gateway::SendDataRequest(frame->GetSafeHwnd(), pWnd->GetSafeHwnd(), nTr, pBody));
}

// The product of an underlying or of an option's underlying: exchange and product id; empty
// when the instrument names none.
CString ProductOf(const CODE_TABLE* code) {
  // An option is replaced by its underlying, so an option and the future beneath it yield the same
  // product. A failed lookup leaves null, which the next test turns into an empty result.
  if (code != nullptr && code->cInstKind == '6')
    code = CCodeTableMan::GetCodeRecord(Trimmed(code->szUnderlyingCode, sizeof code->szUnderlyingCode), 1);
  if (code == nullptr) return CString();
  const CString product = Trimmed(code->szProductId, sizeof code->szProductId);
  if (product.IsEmpty()) return CString();
  // The exchange is part of the key, so equal product ids on two exchanges do not count as one
  // product.
  return Trimmed(code->szExchangeId, sizeof code->szExchangeId) + "|" + product;
}

// Two instruments that both lack a product do not match each other, unless they are the same
// record or both null.
bool SameProduct(const CODE_TABLE* a, const CODE_TABLE* b) {
  if (a == b) return true;
  const CString product = ProductOf(a);
  return !product.IsEmpty() && product == ProductOf(b);
}

// An option's contract month, yymm.
CString MonthOf(const CODE_TABLE* option) {
  // A six-digit month such as 202506 is cut to 2506 and a four-digit one stays, so months of
  // either form compare as equal-width text.
  const CString month = Trimmed(option->szMonth, sizeof option->szMonth);
  return month.GetLength() > 4 ? month.Right(4) : month;
}

// The nearer month first, then the code.
bool Earlier(const CODE_TABLE* a, const CODE_TABLE* b) {
  // Any contract beats an empty place, so a search for the nearest one can start from null. After
  // that 2506 comes before 2509, and within one month the smaller code wins.
  if (b == nullptr) return true;
  const int byMonth = MonthOf(a).Compare(MonthOf(b));
  if (byMonth != 0) return byMonth < 0;
  return Trimmed(a->szCode, sizeof a->szCode).Compare(Trimmed(b->szCode, sizeof b->szCode)) < 0;
}

// The contract the product's link code stands for; null without one.
CODE_TABLE* MainContractOf(const CODE_TABLE* underlying) {
  if (underlying == nullptr) return nullptr;
  const CString product = Trimmed(underlying->szProductId, sizeof underlying->szProductId);
  if (product.IsEmpty()) return nullptr;
  // The list holds link codes, not tradable contracts: the first one of the same product is
  // translated into the contract it currently stands for. A missing list ends the loop at once and
  // gives null.
  const CPtrArray* links =
      CCodeTableMan::GetContinuousArray(Trimmed(underlying->szExchangeId, sizeof underlying->szExchangeId));
  for (INT_PTR i = 0; links != nullptr && i < links->GetSize(); ++i) {
    auto* link = static_cast<CODE_TABLE*>(links->GetAt(i));
    if (link != nullptr && Trimmed(link->szProductId, sizeof link->szProductId) == product)
      return CCodeTableMan::GetFutureRecentFromLinkCode(link);
  }
  return nullptr;
}

// The table keeps the number as a character: '2' gives 2, and anything that is not a digit gives
// 0. OnBatchClose scales its order prices by it.
int Decimals(const CODE_TABLE* code) {
  return code->cTickDecimals >= '0' && code->cTickDecimals <= '9' ? code->cTickDecimals - '0' : 0;
}

}  // namespace

// The answer is a 4-byte count followed by the records. The count is not taken at its word: if it
// says 10 but the bytes hold 3 whole records, the result is 3, and a negative count gives 0. Both
// loops over an answer rely on this limit to stay inside the buffer.
int PositionAnswerCount(const char* pData, int nLength) {
  if (pData == nullptr || nLength < 4) return 0;
  int count = 0;
  std::memcpy(&count, pData, 4);
  const int held = (nLength - 4) / static_cast<int>(sizeof(CThostFtdcInvestorPositionField));
  return std::max(0, std::min(count, held));
}

IMPLEMENT_DYNCREATE(COPBGridWnd, CWnd)

BEGIN_MESSAGE_MAP(COPBGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &COPBGridWnd::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_RCV_DATA, &COPBGridWnd::OnRcvData)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COPBGridWnd::OnInitScreenMsg)
  ON_BN_CLICKED(kQueryId, &COPBGridWnd::OnQueryButton)
  ON_BN_CLICKED(kBatchCloseId, &COPBGridWnd::OnBatchClose)
  ON_BN_CLICKED(kQuoteAlertId, &COPBGridWnd::OnQuoteAlertCheck)
  ON_MESSAGE(kChooseMonthMsg, &COPBGridWnd::OnChooseMonth)
END_MESSAGE_MAP()

COPBGridWnd::COPBGridWnd() = default;

COPBGridWnd::~COPBGridWnd() {
  // When the pane had a window, OnDestroy has already freed the record and set the pointer to
  // null, and this delete does nothing. It matters for a pane that goes without one.
  delete m_pUnderlying;
  delete m_pGrid;
}

// Returning -1 makes the window's creation fail. That happens for the account control, the two
// buttons and the grid; the underlying selector and the alert check box may be missing, which is
// why other methods test their handles before use.
int COPBGridWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) < 0) return -1;
  // The strip's controls paint over the background, never under it.
  ModifyStyle(0, WS_CLIPCHILDREN);
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  m_accWnd.SetMode(0x20000, 0, 1, 1);
  m_accWnd.SetHiddenMode(1, 0, 1);
  if (!m_accWnd.CreateAccWnd(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(3, 2, 250, 26), this, this,
                             kAccountId))
    return -1;
  if (!m_btnQuery.Create(Token(Loaded(kQueryText, "查询"), 0), WS_CHILD | WS_VISIBLE, CRect(251, 2, 289, 26), this,
                         kQueryId))
    return -1;
  // The product and its month: the months of a product are separate underlyings.
  m_optSelect.SetViewFuture(0);
  m_optSelect.SetViewMode(0, 1, 1, 0);
  m_optSelect.SetViewTitle(1, 0);
  if (m_optSelect.CreateWnd(CRect(294, 2, 540, 26), this, this, kSelectorId)) {
    m_optSelect.BringWindowToTop();
    m_optSelect.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(kit.fontNormal.GetSafeHandle()), TRUE);
  }
  if (m_chkAlert.Create(Token(Loaded(kAlertText), 5), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_AUTOCHECKBOX,
                        CRect(542, 2, 616, 26), this, kQuoteAlertId)) {
    m_chkAlert.SetFont(const_cast<CFont*>(&kit.fontNormal));
    m_chkAlert.SetBackColor(kit.clrScreenBack);
  }
  if (!m_btnBatchClose.Create(Loaded(kBatchCloseText, "批量平仓"), WS_CHILD | WS_VISIBLE, CRect(618, 2, 688, 26), this,
                              kBatchCloseId))
    return -1;
  // EnableBatchClose may have been called before the button existed; the remembered state is
  // applied here.
  m_btnBatchClose.EnableWindow(m_bBatchClose);
  CRect client;
  GetClientRect(&client);
  m_pGrid = new COPBBaseGrid;
  if (!m_pGrid->Create(this, client, kGridId)) {
    // The pointer is set to null along with the delete, because the other methods take a non-null
    // m_pGrid as a usable grid.
    delete m_pGrid;
    m_pGrid = nullptr;
    return -1;
  }
  // Covers the case where SetMainWnd ran before the window was created; SetMainWnd itself covers
  // the opposite order.
  if (m_pMainWnd != nullptr) m_pGrid->SetOwner(m_pMainWnd, m_pProperty);
  return 0;
}

void COPBGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A pane lower than the strip gives the grid a height of 0 instead of a negative one.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->MoveWindow(0, kTopHeight, cx, std::max(0, cy - kTopHeight));
}

void COPBGridWnd::OnPaint() {
  // The paint DC is needed although nothing is drawn with it: it validates the update region,
  // without which Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawAll();
}

BOOL COPBGridWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // Once the grid stands it covers everything below the strip, so only the strip's height is
  // filled; before that the whole client area is.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) rc.bottom = std::min<LONG>(rc.bottom, kTopHeight);
  pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

void COPBGridWnd::SetMainWnd(COPBMainWnd* pMainWnd, OPB_PROPERTY* pProperty) {
  m_pMainWnd = pMainWnd;
  m_pProperty = pProperty;
  if (m_pGrid != nullptr) m_pGrid->SetOwner(pMainWnd, pProperty);
}

// A restored screen has its selection from SerializeState, so the settings file is read only for
// one that was not restored. The record is created here only if restoring the selection has not
// already led to one.
void COPBGridWnd::StartScreen(int bRestored) {
  if (bRestored == 0) LoadSettings();
  if (m_pUnderlying == nullptr) CreateUnderlyingRecord();
  // Posted rather than called, so that the first position query starts from the message loop,
  // after the caller has finished setting up.
  if (GetSafeHwnd() != nullptr) PostMessage(WM_TIV_INIT_SCREEN, 0, 0);
}

LRESULT COPBGridWnd::OnInitScreenMsg(WPARAM wParam, LPARAM) {
  if (wParam == 0 && IsPasswordConfirmed()) RequestPositions();
  return 0;
}

void COPBGridWnd::OnQueryButton() {
  if (IsPasswordConfirmed()) RequestPositions();
}

// Asks the main frame synchronously which screen holds this pane. The result can be null, so
// callers test it before showing a text or reading the screen number.
CScreenBase* COPBGridWnd::OwnerScreen() {
  CWnd* frame = Frame();
  if (frame == nullptr) return nullptr;
  return reinterpret_cast<CScreenBase*>(frame->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
}

// Screen 12 has the section "0012", so each screen number keeps its own settings. Without a screen
// the name is empty, and the methods that load or save then do nothing.
CString COPBGridWnd::SettingsSection() {
  CScreenBase* screen = OwnerScreen();
  if (screen == nullptr) return CString();
  CString section;
  section.Format("%04d", screen->GetScreenNo());
  return section;
}

void COPBGridWnd::LoadSettings() {
  const CString section = SettingsSection();
  if (section.IsEmpty()) return;
  CProfile profile(kSettingsFile, section);
  const CString underlying = profile.GetProfileStringA("Underlying", "");
  const CString exchange = profile.GetProfileStringA("ExchangeCode", "");
  RestoreSelection(exchange, underlying);
  // Any non-zero value in the file counts as on; the member, the check box and the grid are then
  // set to the same state.
  m_bQuoteAlert = profile.GetProfileIntA("SiseAlarm", 0) != 0 ? 1 : 0;
  if (m_chkAlert.GetSafeHwnd() != nullptr) m_chkAlert.SetCheck(m_bQuoteAlert);
  if (m_pGrid != nullptr) m_pGrid->SetQuoteAlert(m_bQuoteAlert);
}

void COPBGridWnd::SaveSettings() {
  const CString section = SettingsSection();
  // Without the selector there is no selection to read, and writing would replace the stored
  // underlying with blanks.
  if (section.IsEmpty() || m_optSelect.GetSafeHwnd() == nullptr) return;
  CString exchange, underlying, original, month;
  m_optSelect.GetSelectedInfo(exchange, underlying, original, month);
  CProfile profile(kSettingsFile, section);
  profile.WriteProfileStringA("Underlying", CString(underlying).Trim());
  profile.WriteProfileStringA("ExchangeCode", CString(exchange).Trim());
  profile.WriteProfileInt("SiseAlarm", m_chkAlert.GetSafeHwnd() != nullptr ? m_chkAlert.GetCheck() : m_bQuoteAlert);
}

// A result of 0 stands for no stored width; a negative number in the file is reported the same
// way.
int COPBGridWnd::LoadLeftPaneWidth() {
  const CString section = SettingsSection();
  return section.IsEmpty() ? 0 : std::max(0, CProfile(kSettingsFile, section).GetProfileIntA("LeftWidth", 0));
}

void COPBGridWnd::SaveLeftPaneWidth(int nWidth) {
  const CString section = SettingsSection();
  if (!section.IsEmpty() && nWidth > 0) CProfile(kSettingsFile, section).WriteProfileInt("LeftWidth", nWidth);
}

void COPBGridWnd::RestoreSelection(const CString& strExchange, const CString& strUnderlying) {
  if (m_optSelect.GetSafeHwnd() == nullptr) return;
  // While this is set, SelChangeMonthCombo treats a change as a restored selection and keeps its
  // month instead of looking for one with positions.
  m_bRestoring = 1;
  m_optSelect.SetSelectedInfo(strExchange, strUnderlying, "");
  m_bRestoring = 0;
  // A saved underlying is the trader's own month.
  if (!CString(strUnderlying).Trim().IsEmpty()) {
    // Also cancels a move that is already scheduled: OnChooseMonth finds 0 when its posted message
    // arrives and returns without touching the selector.
    m_nMonthChoice = kKeepMonth;
    m_nMonthMove = 0;
  }
}

void COPBGridWnd::OnQuoteAlertCheck() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr || m_chkAlert.GetSafeHwnd() == nullptr) return;
  m_bQuoteAlert = m_chkAlert.GetCheck() != 0 ? 1 : 0;
  m_pGrid->SetQuoteAlert(m_bQuoteAlert);
  const CString section = SettingsSection();
  // The setting is written at once here, while the selected underlying waits for SaveSettings when
  // the window is destroyed.
  if (!section.IsEmpty()) CProfile(kSettingsFile, section).WriteProfileInt("SiseAlarm", m_bQuoteAlert);
}

CODE_TABLE* COPBGridWnd::GetUnderlyingCode() const {
  const OPB_UNDERLYING* underlying = GetUnderlyingRecord();
  return underlying != nullptr ? underlying->pCode : nullptr;
}

// The state is kept in the member as well, so a call before the button exists takes effect in
// OnCreate.
void COPBGridWnd::EnableBatchClose(int bEnable) {
  m_bBatchClose = bEnable != 0 ? 1 : 0;
  if (m_btnBatchClose.GetSafeHwnd() != nullptr) m_btnBatchClose.EnableWindow(m_bBatchClose);
}

void COPBGridWnd::GetAccountInfo(ORDERDLG_INFO& info) {
  CString account, password, broker, user;
  GetAccountPassword(account, password);
  GetAccountIds(broker, user);
  CopyField(info.szAccount, sizeof info.szAccount, account);
  CopyField(info.szPassword, sizeof info.szPassword, password);
  CopyField(info.szBrokerID, sizeof info.szBrokerID, broker);
  CopyField(info.szUserID, sizeof info.szUserID, user);
  // The characters of the local string are overwritten before it is released, and its length is
  // then set to 0. The caller's structure still carries the password.
  WpSecureZero(password.GetBuffer(), static_cast<size_t>(password.GetLength()));
  password.ReleaseBuffer(0);
}

// ---- Callbacks ---------------------------------------------------------------------------------

int COPBGridWnd::RequestAccountInfo(CString, CString, int) {
  // An empty text clears whatever message the previous request left in the status bar.
  if (CScreenBase* screen = OwnerScreen()) screen->SetStatusBarText(CString());
  RequestPositions();
  return 1;
}

// Takes the previous account's positions off the screen at once. No query is sent from here.
int COPBGridWnd::SelChangeAccCombo(CString) {
  if (m_pMainWnd != nullptr) m_pMainWnd->RemoveOPBItems();
  if (m_pGrid != nullptr) {
    m_pGrid->ClearPositions();
    m_pGrid->LoadPositions();
  }
  return 1;
}

void COPBGridWnd::SetMessageInfo(CString strText) {
  if (CScreenBase* screen = OwnerScreen()) screen->SetStatusBarText(strText);
}

int COPBGridWnd::EnChangeEditPW(CString) { return 1; }

int COPBGridWnd::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString, CString) {
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord(CString(strUnderlying).Trim(), CString(strExchange).Trim());
  // Another product goes to the month of the account's options once the positions are known;
  // a month chosen within the product stays.
  m_nMonthMove = 0;
  // This has to be decided before ReplaceUnderlying, because it compares with the underlying being
  // left. Going from one month to another of the same product keeps the chosen month; the first
  // selection of all accepts any month with held options; a switch to another product accepts only
  // held months of that product.
  if (m_bRestoring != 0 || (m_pUnderlying != nullptr && SameProduct(code, m_pUnderlying->pCode)))
    m_nMonthChoice = kKeepMonth;
  else
    m_nMonthChoice = m_pUnderlying == nullptr ? kAnyHeldMonth : kHeldMonthOfProduct;
  // From here on m_pUnderlying is not null, even if the lookup found no code and the record's
  // pCode is null, so the lines below can use it directly.
  if (m_pUnderlying == nullptr || m_pUnderlying->pCode != code) ReplaceUnderlying(code);
  m_nVolatilityRequests = 0;
  // Cleared so that a position answer arriving first does not load the grid with an outdated
  // volatility; the history answer sets it again and loads the grid.
  m_pUnderlying->bVolatilityReady = 0;
  if (RequestVolatilityData(code)) m_nVolatilityRequests = 1;
  // Without an answer to come the product's main contract is meant.
  if (RequestPositions() == 0 && m_nMonthChoice != kKeepMonth && m_pMainWnd != nullptr) {
    m_nMonthChoice = kKeepMonth;
    ScheduleMonthMove(2, nullptr);
  }
  return 1;
}

// Move 1 goes to the month of the option in pTarget, move 2 to the product's main contract, and 0
// means none. A second call before the message arrives replaces the first: the earlier message
// carries out the newer move and the later one finds 0.
void COPBGridWnd::ScheduleMonthMove(int nMove, CODE_TABLE* pTarget) {
  if (GetSafeHwnd() == nullptr) return;
  m_nMonthMove = nMove;
  m_pMonthTarget = pTarget;
  // After the selector's own change has run to its end.
  PostMessage(kChooseMonthMsg, 0, 0);
}

LRESULT COPBGridWnd::OnChooseMonth(WPARAM, LPARAM) {
  const int move = m_nMonthMove;
  CODE_TABLE* target = m_pMonthTarget;
  // Taken and cleared before SetSelectedInfo is called, so a move that gets scheduled while the
  // selector changes is not wiped out afterwards.
  m_nMonthMove = 0;
  m_pMonthTarget = nullptr;
  if (move == 0 || m_optSelect.GetSafeHwnd() == nullptr || m_pUnderlying == nullptr) return 0;
  if (move == 1 && target != nullptr) {
    m_optSelect.SetSelectedInfo(Trimmed(target->szExchangeId, sizeof target->szExchangeId),
                                Trimmed(target->szOptUnderlying, sizeof target->szOptUnderlying), MonthOf(target));
    return 1;
  }
  CODE_TABLE* main = MainContractOf(m_pUnderlying->pCode);
  // Already being on the main contract ends the matter; selecting it again would only start
  // another round of queries.
  if (main == nullptr || main == m_pUnderlying->pCode) return 0;
  m_optSelect.SetSelectedInfo(Trimmed(main->szExchangeId, sizeof main->szExchangeId),
                              Trimmed(main->szCode, sizeof main->szCode), "");
  return 1;
}

// Acts once per change of product: the choice is taken and reset first, so a repeated query leaves
// the trader's month alone. It looks for the nearest month in which the account holds options,
// separately for the current product and for all others. Held futures do not count.
void COPBGridWnd::ChooseMonthFromAnswer(const char* pData, int nLength) {
  const int choice = m_nMonthChoice;
  m_nMonthChoice = kKeepMonth;
  if (choice == kKeepMonth || m_pUnderlying == nullptr) return;
  CODE_TABLE* ofProduct = nullptr;
  CODE_TABLE* ofAny = nullptr;
  const int count = PositionAnswerCount(pData, nLength);
  for (int i = 0; i < count; ++i) {
    CThostFtdcInvestorPositionField rec;
    std::memcpy(&rec, pData + 4 + static_cast<size_t>(i) * sizeof rec, sizeof rec);
    if (rec.Position == 0) continue;
    CODE_TABLE* code = CCodeTableMan::GetCodeRecord(Trimmed(rec.InstrumentID, sizeof rec.InstrumentID), 1);
    if (code == nullptr || code->cInstKind != '6') continue;
    if (SameProduct(code, m_pUnderlying->pCode)) {
      if (Earlier(code, ofProduct)) ofProduct = code;
    } else if (Earlier(code, ofAny)) {
      ofAny = code;
    }
  }
  // Options of the selected product come first, and those of another product count only for the
  // very first selection. With 2509 and 2506 of the product held, 2506 is the target. With nothing
  // suitable the main contract is chosen.
  CODE_TABLE* target = ofProduct != nullptr ? ofProduct : choice == kAnyHeldMonth ? ofAny : nullptr;
  if (target == nullptr)
    ScheduleMonthMove(2, nullptr);
  else if (!BelongsToBook(target))
    ScheduleMonthMove(1, target);
}

void COPBGridWnd::ReplaceUnderlying(CODE_TABLE* pCode) {
  // The items still point at the record; the query that follows replaces them.
  if (m_pMainWnd != nullptr) m_pMainWnd->RemoveOPBItems();
  // Items and grid rows have to be gone before the delete below, since each item carries a pointer
  // to the old record.
  if (m_pGrid != nullptr) m_pGrid->ClearPositions();
  delete m_pUnderlying;
  m_pUnderlying = new OPB_UNDERLYING;
  // The code can be null when the lookup found nothing; the methods that handle answers test for
  // that before they use it.
  m_pUnderlying->pCode = pCode;
}

void COPBGridWnd::CreateUnderlyingRecord() {
  if (m_optSelect.GetSafeHwnd() == nullptr) return;
  CString exchange, underlying, original, month;
  m_optSelect.GetSelectedInfo(exchange, underlying, original, month);
  underlying.Trim();
  exchange.Trim();
  // With nothing selected no record is made and m_pUnderlying can stay null, so callers check it
  // again after this call.
  if (underlying.IsEmpty()) return;
  ReplaceUnderlying(CCodeTableMan::GetCodeRecord(underlying, exchange));
  m_nVolatilityRequests = 0;
  // The counter is 1 while the first request is out and 0 when none could be sent;
  // OnPositionAnswer and OnLedgerUpdate send one themselves only at 0.
  if (RequestVolatilityData(m_pUnderlying->pCode)) m_nVolatilityRequests = 1;
}

// ---- Position query and answers ----------------------------------------------------------------

int COPBGridWnd::RequestPositions() {
  // The old positions go before the query is sent, so a query that fails leaves an empty book
  // rather than the positions of an earlier account or underlying.
  if (m_pMainWnd != nullptr) m_pMainWnd->RemoveOPBItems();
  if (m_pGrid != nullptr) {
    m_pGrid->ClearPositions();
    m_pGrid->LoadPositions();
  }
  UpdateData(TRUE);
  CWnd* frame = Frame();
  if (m_pMainWnd == nullptr || frame == nullptr) return 0;
  CString broker, user;
  GetAccountIds(broker, user);
  broker.Trim();
  user.Trim();
  BYTE body[kPositionQueryBody] = {};
  // The body is fixed-width: the broker takes bytes 0 to 10 and the user bytes 11 to 23. The
  // remaining 31 of the 55 bytes stay zero from the initialisation.
  CopyField(reinterpret_cast<char*>(body), 11, broker);
  CopyField(reinterpret_cast<char*>(body) + 11, 13, user);
  REQ_TRADE req;
  InitTradeRequest(req);
  req.nReqWnd = gateway::HandleToInt(GetSafeHwnd());
  req.nTrCode = kTrPositions;
  if (CScreenBase* screen = OwnerScreen()) {
    req.nValue1 = static_cast<int>(screen->GetScreenTR());
    req.nValue2 = screen->GetScreenNo();
  }
  req.nValue3 = -1;
  CopyField(req.szBrokerID, sizeof req.szBrokerID, broker);
  CopyField(req.szUserID, sizeof req.szUserID, user);
  req.nBodyLen = kPositionQueryBody;
  req.pBody = body;
  // SendMessage returns only after the frame has handled the request, so body and req may live on
  // the stack. A reply of 3 counts as accepted; the positions themselves come later through
  // OnNotifyTrade.
  return frame->SendMessage(WM_TIV_SEND_ORDER, kLocalLedger, reinterpret_cast<LPARAM>(&req)) == 3 ? 1 : 0;
}

// Both texts are emptied first, so without an account control the caller gets blanks instead of
// its old values.
void COPBGridWnd::GetAccountIds(CString& strBroker, CString& strUser) {
  strBroker.Empty();
  strUser.Empty();
  if (m_accWnd.GetSafeHwnd() != nullptr) m_accWnd.GetBrokerIDUserID(strBroker, strUser);
}

void COPBGridWnd::GetAccountPassword(CString& strAccount, CString& strPassword) {
  strAccount.Empty();
  strPassword.Empty();
  if (m_accWnd.GetSafeHwnd() != nullptr) m_accWnd.GetAccNoPass(strAccount, strPassword);
}

int COPBGridWnd::IsPasswordConfirmed() { return m_accWnd.IsConfirmPassword(); }

bool COPBGridWnd::IsOwnAccount(const char* pBroker, size_t nBroker, const char* pUser, size_t nUser) {
  CString broker, user;
  GetAccountIds(broker, user);
  const CString ownBroker = AccountKey(broker), ownUser = AccountKey(user);
  // Without this test a notice with blank account fields would match a pane in which no account is
  // chosen yet.
  if (ownBroker.IsEmpty() || ownUser.IsEmpty()) return false;
  return AccountKey(Trimmed(pBroker, nBroker)) == ownBroker && AccountKey(Trimmed(pUser, nUser)) == ownUser;
}

// wParam is the header, and the header decides what lParam is: a message text when nResult is not
// 0, otherwise a ledger update or the raw position answer. Notices for other accounts are dropped
// before lParam is read.
LRESULT COPBGridWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (head == nullptr ||
      !IsOwnAccount(head->szBrokerID, sizeof head->szBrokerID, head->szAccountID, sizeof head->szAccountID))
    return 0;
  if (head->nResult != 0) {
    const char* text = reinterpret_cast<const char*>(lParam);
    // The text is read up to its NUL or to the length in the header, whichever comes first, so it
    // need not be terminated.
    if (text != nullptr && head->nDataLen > 0)
      SetMessageInfo(CString(text, static_cast<int>(::strnlen(text, static_cast<size_t>(head->nDataLen)))));
    return 0;
  }
  if (head->nNoticeKind == kTrLedgerChange) return OnLedgerUpdate(reinterpret_cast<const GW_UPDATEDATA*>(lParam));
  if (head->nNoticeKind == kTrPositions) {
    // OnPositionAnswer adds items without looking for ones already there. The book is emptied
    // again here because a ledger change since the query, or a second answer, would otherwise
    // leave the same position in it twice.
    if (m_pMainWnd != nullptr) m_pMainWnd->RemoveOPBItems();
    if (m_pGrid != nullptr) {
      m_pGrid->ClearPositions();
      m_pGrid->LoadPositions();
    }
    UpdateData(TRUE);
    return OnPositionAnswer(reinterpret_cast<const char*>(lParam), head->nDataLen);
  }
  return 0;
}

bool COPBGridWnd::BelongsToBook(CODE_TABLE* pCode) const {
  CODE_TABLE* underlying = GetUnderlyingCode();
  if (pCode == nullptr || underlying == nullptr) return false;
  // An option belongs when its underlying code leads to the very table record that is selected; an
  // option of another month of the same product therefore does not.
  if (pCode->cInstKind == '6')
    return CCodeTableMan::GetCodeRecord(Trimmed(pCode->szUnderlyingCode, sizeof pCode->szUnderlyingCode), 1) ==
           underlying;
  // Of everything else only single futures are accepted; spreads are refused even when they are
  // built from the underlying.
  if (pCode->cInstKind != '4' || CCodeTableMan::IsSpread(pCode)) return false;
  const CString code = Trimmed(pCode->szCode, sizeof pCode->szCode);
  const CPtrArray* futures =
      CCodeTableMan::GetFuCodeArrayByUnderlying(Trimmed(underlying->szCode, sizeof underlying->szCode),
                                                Trimmed(underlying->szExchangeId, sizeof underlying->szExchangeId));
  // Without a list of related futures, only the underlying itself counts as part of the book.
  if (futures == nullptr) return pCode == underlying;
  for (INT_PTR i = 0; i < futures->GetSize(); ++i) {
    const auto* future = static_cast<const CODE_TABLE*>(futures->GetAt(i));
    if (future != nullptr && Trimmed(future->szCode, sizeof future->szCode) == code) return true;
  }
  return false;
}

OPB_ITEM* COPBGridWnd::MakeItem(CODE_TABLE* pCode, int nYesterday, int nQty, char cDirection, char cHedge,
                                double dPositionCost, double dOpenCost) {
  // The caller takes over the new item. The item only borrows the underlying record, so it has to
  // be gone before that record is deleted.
  auto* item = new OPB_ITEM{};
  item->bChecked = 1;
  item->pCode = pCode;
  item->nYesterdayQty = nYesterday;
  item->nQty = nQty;
  item->cHedgeFlag = cHedge;
  // In the CTP interface '3' is the short direction, so 1 means short here; OnBatchClose buys to
  // close such an item.
  item->bDirection = cDirection == '3' ? 1 : 0;
  const double cost = nYesterday > 0 ? dPositionCost : dOpenCost;
  // The cost is an amount for the whole position and is divided back into a price: an open cost of
  // 70000 for 2 lots with multiplier 10 gives 70000 / 20 = 3500. A multiplier of 0 counts as 1,
  // and a quantity of 0 gives the price 0 instead of a division by zero.
  const double scale = static_cast<double>(pCode->nMultiplier != 0 ? pCode->nMultiplier : 1) * nQty;
  item->dAvgPrice = scale != 0 ? cost / scale : 0;
  item->pUnderlying = m_pUnderlying;
  return item;
}

int COPBGridWnd::OnPositionAnswer(const char* pData, int nLength) {
  if (m_pUnderlying == nullptr || m_pUnderlying->pCode == nullptr || m_pMainWnd == nullptr) return 0;
  const int count = PositionAnswerCount(pData, nLength);
  CPtrArray& items = m_pMainWnd->GetOPBItemArray();
  for (int i = 0; i < count; ++i) {
    CThostFtdcInvestorPositionField rec;
    // The records start 4 bytes into the buffer and may not be aligned for their doubles, so each
    // one is copied out instead of being read in place.
    std::memcpy(&rec, pData + 4 + static_cast<size_t>(i) * sizeof rec, sizeof rec);
    if (rec.Position == 0) continue;
    CODE_TABLE* code = CCodeTableMan::GetCodeRecord(Trimmed(rec.InstrumentID, sizeof rec.InstrumentID), 1);
    if (!BelongsToBook(code)) continue;
    // Inserting at the front turns the order round: the last record of the answer becomes the
    // first item.
    items.InsertAt(0, MakeItem(code, rec.YdPosition, rec.Position, rec.PosiDirection, rec.HedgeFlag, rec.PositionCost,
                               rec.OpenCost));
  }
  // The grid is loaded only with a volatility at hand. If a request is still out, nothing happens
  // here and the history answer loads the grid; if none was sent, one is sent now.
  if (m_pUnderlying->bVolatilityReady) {
    ReloadGrid();
  } else if (m_nVolatilityRequests == 0) {
    if (RequestVolatilityData(m_pUnderlying->pCode)) m_nVolatilityRequests = 1;
  }
  ChooseMonthFromAnswer(pData, nLength);
  return 1;
}

int COPBGridWnd::OnLedgerUpdate(const GW_UPDATEDATA* pUpdate) {
  if (pUpdate == nullptr || !IsPasswordConfirmed() ||
      m_pMainWnd == nullptr)
    return 0;
  // A ledger change can arrive before the record exists, so it is created on demand and tested
  // again, since the selector may have nothing selected.
  if (m_pUnderlying == nullptr || m_pUnderlying->pCode == nullptr) CreateUnderlyingRecord();
  if (m_pUnderlying == nullptr || m_pUnderlying->pCode == nullptr) return 0;
  if (!IsOwnAccount(pUpdate->szBrokerID, sizeof pUpdate->szBrokerID, pUpdate->szAccount, sizeof pUpdate->szAccount))
    return 0;
  int applied = 0;
  for (INT_PTR i = 0; i < pUpdate->arrJango.GetSize(); ++i) {
    const auto* row = static_cast<const GWJANGO_UPDATE*>(pUpdate->arrJango[i]);
    if (row == nullptr || !BelongsToBook(row->pCodeTable)) continue;
    // The new item is handed over for good: ApplyItemChange either stores it in the book or
    // deletes it.
    ApplyItemChange(MakeItem(row->pCodeTable, row->nYdPosition, row->nPosition, row->cSide, row->cHedgeFlag,
                             row->dPositionCost, row->dOpenCost),
                    row->nChangeKind);
    ++applied;
  }
  if (applied == 0) return 1;
  if (!m_pUnderlying->bVolatilityReady && m_nVolatilityRequests == 0) {
    if (RequestVolatilityData(m_pUnderlying->pCode)) m_nVolatilityRequests = 1;
  } else if (m_pUnderlying->bVolatilityReady) {
    // No ClearPositions is needed first, because ApplyItemChange has already emptied the grid for
    // each row it applied.
    if (m_pGrid != nullptr) m_pGrid->LoadPositions();
    RequestSnapshotQuotes();
  }
  return 1;
}

// Owns pItem from here on. Kind 0 puts it into the book; for kinds 1 and 2 it serves only as the
// search key and the source of new values, and is deleted at the end.
void COPBGridWnd::ApplyItemChange(OPB_ITEM* pItem, int nKind) {
  // The chart's legs hold item pointers too, so this comes before the array is changed.
  m_pMainWnd->RemoveProfitChartItem();
  // The grid's rows point at the items: they go before an item is freed.
  if (m_pGrid != nullptr) m_pGrid->ClearPositions();
  CPtrArray& items = m_pMainWnd->GetOPBItemArray();
  if (nKind == 0) {
    items.Add(pItem);
    return;
  }
  // The item of the row's key (code, direction, yesterday quantity); the ledger's row carries
  // the yesterday quantity left after a close, so without one of that key the item of the code
  // and direction is meant. Kind 1 looks from the front, kind 2 from the back.
  auto find = [&](bool exact) -> INT_PTR {
    const INT_PTR n = items.GetSize();
    for (INT_PTR k = 0; k < n; ++k) {
      const INT_PTR i = nKind == 2 ? n - 1 - k : k;
      const auto* other = static_cast<const OPB_ITEM*>(items[i]);
      if (other != nullptr && other->pCode == pItem->pCode && other->bDirection == pItem->bDirection &&
          (!exact || other->nYesterdayQty == pItem->nYesterdayQty))
        return i;
    }
    return -1;
  };
  // If an item had 5 lots from yesterday and 2 of them were closed, the row says 3: the exact
  // search finds nothing and the second one finds the item by code and direction.
  INT_PTR at = find(true);
  if (at < 0) at = find(false);
  if (at >= 0 && nKind == 1) {
    auto* other = static_cast<OPB_ITEM*>(items[at]);
    // Only quantities and price are taken over. The item stays in its place with its check mark,
    // so a trader's unchecked position remains unchecked after a partial close.
    other->nQty = pItem->nQty;
    other->nYesterdayQty = pItem->nYesterdayQty;
    other->dAvgPrice = pItem->dAvgPrice;
  } else if (at >= 0 && nKind == 2) {
    delete static_cast<OPB_ITEM*>(items[at]);
    items.RemoveAt(at);
  }
  // A change or removal that matches no item ends here without effect.
  delete pItem;
}

// Shows the items already in the array and then asks for futures prices; the answer to that
// request refreshes the rows once more.
void COPBGridWnd::ReloadGrid() {
  if (m_pGrid == nullptr) return;
  m_pGrid->ClearPositions();
  m_pGrid->LoadPositions();
  RequestSnapshotQuotes();
}

// ---- Volatility and snapshots ------------------------------------------------------------------

int COPBGridWnd::RequestVolatilityData(CODE_TABLE* pUnderlying) {
  if (m_pMainWnd == nullptr || pUnderlying == nullptr || GetSafeHwnd() == nullptr) return 0;
  const OPB_PROPERTY* property = m_pProperty != nullptr ? m_pProperty : m_pMainWnd->GetConditionProperty();
  TR1140_INPUT body;
  // The request's fields are padded with blanks, so the texts are copied in without their
  // terminators.
  std::memset(&body, ' ', sizeof body);
  std::memcpy(body.szExchange, pUnderlying->szExchangeId, ::strnlen(pUnderlying->szExchangeId, 9));
  std::memcpy(body.szCode, pUnderlying->szCode, ::strnlen(pUnderlying->szCode, 31));
  char days[8];
  // The period is sent as four digits, 60 as "0060", and the cap of 9999 keeps it from growing to
  // five.
  std::snprintf(days, sizeof days, "%04d", std::min(9999, HistoricalPeriodDays(property->ConDay)));
  std::memcpy(body.szDays, days, 5);
  if (SendDataRequest(this, kTrHistory, &body) != 1) return 0;
  // Gives the server 10 seconds. Any history answer, including an error, stops the timer in
  // OnRcvData; otherwise OnTimer reports the silence.
  SetTimer(kVolatilityTimer, 10000, nullptr);
  return 1;
}

void COPBGridWnd::RequestSnapshotQuotes() {
  if (m_pGrid == nullptr) return;
  std::vector<QuoteRequestItem> entries;
  if (m_pMainWnd != nullptr) {
    CPtrArray codes;
    m_pMainWnd->GetCodeTableArrayByCurrentUnderlying(codes);
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
      const auto* code = static_cast<const CODE_TABLE*>(codes[i]);
      // Only futures are asked for here; options among the codes are passed over.
      if (code == nullptr || code->cInstKind != '4') continue;
      QuoteRequestItem entry;
      std::memset(&entry, ' ', sizeof entry);
      std::memcpy(entry.szExchange, code->szExchangeId, ::strnlen(code->szExchangeId, 9));
      std::memcpy(entry.szCode, code->szCode, ::strnlen(code->szCode, 31));
      entries.push_back(entry);
    }
  }
  // The count field has four digits, which limits a request to 9999 rows. With nothing to ask for
  // no answer will come to refresh the grid, so it is refreshed directly.
  if (entries.empty() || entries.size() > 9999) {
    m_pGrid->RefreshPositions(0);
    return;
  }
  TR1110_INPUT body;
  std::snprintf(body.szCount, sizeof body.szCount, "%04d", static_cast<int>(entries.size()));
  // body only points at the rows in the local vector, which is freed when this method returns.
  body.pRows = reinterpret_cast<const char*>(entries.data());
  SendDataRequest(this, kTrSnapshot, &body);
}

void COPBGridWnd::CalcHistoricalVolatility() {
  if (m_pMainWnd == nullptr || m_pUnderlying == nullptr) return;
  const OPB_PROPERTY* property = m_pProperty != nullptr ? m_pProperty : m_pMainWnd->GetConditionProperty();
  const int days = HistoricalPeriodDays(property->ConDay);
  OPB_UNDERLYING& u = *m_pUnderlying;
  // The sums hold the past closes, and the last price with its previous close supplies the newest
  // change. The period is limited to the closes received: with 20 closes and a setting of 60 days,
  // 20 is used.
  u.dHistoricalVolatility =
      CDerivativePricingingLib::GetHV(u.dSum, u.dSquareSum, u.dPrevClose, u.dLastPrice, std::min(u.nCloseCount, days));
  // This flag is what the position and ledger handlers wait for before they load the grid.
  u.bVolatilityReady = 1;
}

void COPBGridWnd::SetUnderlyingPrice(double dPrice) {
  // An unchanged price is ignored. A new one needs no new history request, because the sums over
  // the past closes are kept in the record.
  if (m_pMainWnd == nullptr || m_pUnderlying == nullptr || m_pUnderlying->dLastPrice == dPrice) return;
  m_pUnderlying->dLastPrice = dPrice;
  CalcHistoricalVolatility();
}

LRESULT COPBGridWnd::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    SetMessageInfo(Trimmed(head->szMessage, sizeof head->szMessage));
    if (head->nTrCode == kTrHistory) {
      KillTimer(kVolatilityTimer);
      // The first request sets the counter to 1 and each retry that is sent adds 1, so errors lead
      // to retries at 1, 2 and 3 and stop at 4: three retries after the first request, not an
      // endless exchange with a failing server.
      if (m_pUnderlying != nullptr && m_nVolatilityRequests <= 3) {
        m_pUnderlying->bVolatilityReady = 0;
        if (RequestVolatilityData(m_pUnderlying->pCode)) ++m_nVolatilityRequests;
      }
    }
    return 0;
  }
  const BYTE* body = reinterpret_cast<const BYTE*>(lParam) + sizeof(DATA_RCVHEADER);
  const long length = static_cast<long>(wParam);
  if (head->nTrCode == kTrHistory) {
    KillTimer(kVolatilityTimer);
    if (m_pUnderlying == nullptr || m_pUnderlying->pCode == nullptr) return 0;
    const gateway::HistoryReply reply = gateway::ReadHistoryReply(body, length);
    OPB_UNDERLYING& u = *m_pUnderlying;
    // An answer to a request made before the underlying was changed carries another code and must
    // not overwrite the current record's values.
    if (reply.head != nullptr &&
        Trimmed(reply.head->szCode, sizeof reply.head->szCode) == Trimmed(u.pCode->szCode, sizeof u.pCode->szCode)) {
      u.nCloseCount = reply.count;
      // Reset even when only one row came, so the sums of an earlier answer do not remain.
      u.dSum = u.dSquareSum = 0;
      if (reply.count >= 1) {
        // Row 0 supplies the current price and the previous close and stays out of the sums, since
        // CalcHistoricalVolatility adds that pair itself on every price change.
        u.dLastPrice = gateway::FieldNumber(reply.rows[0].szClose, sizeof reply.rows[0].szClose);
        u.dPrevClose = gateway::FieldNumber(reply.rows[0].szPrevClose, sizeof reply.rows[0].szPrevClose);
      }
      if (reply.count > 1) {
        std::vector<double> closes, previous;
        // Starts at 1 to leave out row 0: a reply of 21 rows puts 20 pairs into the sums.
        for (int i = 1; i < reply.count; ++i) {
          closes.push_back(gateway::FieldNumber(reply.rows[i].szClose, sizeof reply.rows[i].szClose));
          previous.push_back(gateway::FieldNumber(reply.rows[i].szPrevClose, sizeof reply.rows[i].szPrevClose));
        }
        CDerivativePricingingLib::GetBasicHvValue(closes.data(), previous.data(), reply.count - 1, u.dSum,
                                                  u.dSquareSum);
      }
      CalcHistoricalVolatility();
    }
    // Positions that were answered while the volatility was still missing are in the item array
    // but not yet in the grid; this brings them in.
    if (u.bVolatilityReady) ReloadGrid();
    return 1;
  }
  if (head->nTrCode == kTrSnapshot) {
    const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, length);
    for (int i = 0; i < reply.count; ++i) {
      const TR1110_ROW& row = reply.rows[i];
      const CString code = Trimmed(row.szCode, sizeof row.szCode);
      CODE_TABLE* pCode =
          code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, Trimmed(row.szExchange, sizeof row.szExchange));
      if (pCode != nullptr && m_pGrid != nullptr) m_pGrid->ApplySnapshotQuote(pCode, row);
    }
    // Refreshed once after all rows are applied, and also for an answer without rows.
    if (m_pGrid != nullptr) m_pGrid->RefreshPositions(0);
    return 1;
  }
  return 1;
}

void COPBGridWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kVolatilityTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A Windows timer repeats until it is killed. It is stopped before the message box opens, so
  // that one silent request gives one message.
  KillTimer(kVolatilityTimer);
  const CString text = Loaded(kNoAnswerText, "服务器没有响应") + "[ tr1140 " + Loaded(kViewText, "查看|搜索") + " " +
                       Token(Loaded(kErrorText, "|发生错误"), 1) + " ]";
  ScreenMsgBox(0, 0, OwnerScreen() != nullptr ? static_cast<CWnd*>(OwnerScreen()) : this, MB_ICONERROR, text);
}

// ---- Batch close -------------------------------------------------------------------------------

void COPBGridWnd::OnBatchClose() {
  if (m_pMainWnd == nullptr || m_pGrid == nullptr) return;
  ORDER_COMMONFRAME base;
  // The fields common to all orders are filled in once here, and each row below starts from a
  // copy.
  base.Init();
  base.nReqWnd = gateway::HandleToInt(GetSafeHwnd());
  if (CScreenBase* screen = OwnerScreen()) {
    base.nScreenTrNo = static_cast<int>(screen->GetScreenTR());
    base.nScreenNo = screen->GetScreenNo();
  }
  CString account, password, broker, user;
  GetAccountPassword(account, password);
  GetAccountIds(broker, user);
  base.cConfirmMode = '0';
  CopyField(base.szAccountNo, sizeof base.szAccountNo, account);
  CopyField(base.szPassword, sizeof base.szPassword, password);
  WpSecureZero(password.GetBuffer(), static_cast<size_t>(password.GetLength()));
  password.ReleaseBuffer(0);
  CPtrArray frames;
  CPtrArray& items = m_pMainWnd->GetOPBItemArray();
  for (LONG row = 0; row < m_pGrid->GetNumberRows(); ++row) {
    OPB_ROW_DATA* data = m_pGrid->GetRowData(row);
    if (data == nullptr || data->pItem == nullptr) continue;
    OPB_ITEM* item = data->pItem;
    bool listed = false;
    // A row's item pointer is first only compared with the pointers in the book and is not
    // followed until it has been found there, so a row left over from a freed item is skipped.
    for (INT_PTR i = 0; i < items.GetSize() && !listed; ++i) listed = items[i] == item;
    if (!listed || item->pCode == nullptr || item->pCode->cTradingFlag != '1' || !item->bChecked) continue;
    // Without a current price the order would go out at a limit of 0.
    if (!(data->dPrice > 0) || !std::isfinite(data->dPrice)) continue;
    auto* frame = new ORDER_COMMONFRAME(base);
    frame->nOrderKind = item->bDirection == 1 ? ORDERKIND_BUY_CLOSE : ORDERKIND_SELL_CLOSE;
    frame->nQty = item->nQty;
    // The order carries the price as a whole number in units of its last decimal: 3500.5 with one
    // decimal becomes 35005. dRefPrice keeps the price itself.
    frame->nPrice = static_cast<int>(CalcDoubleValidNumber(data->dPrice * std::pow(10.0, Decimals(item->pCode))));
    frame->dRefPrice = data->dPrice;
    frame->pCodeTable = item->pCode;
    frame->cErrOrderCheck = '1';
    // A position with any quantity from yesterday is sent as an ordinary close, one opened
    // entirely today as a close of today's position.
    frame->nCloseToday = item->nYesterdayQty > 0 ? 0 : 1;
    frame->nPriceType = 0;
    frames.Add(frame);
  }
  // Each frame has its own copy of the password by now, and those copies are cleared after the
  // dialog.
  std::memset(base.szPassword, 0, sizeof base.szPassword);
  if (frames.GetSize() == 0) {
    // Nothing could be closed, so the button stays disabled until EnableBatchClose is called
    // again.
    EnableBatchClose(0);
    return;
  }
  ShowBasketDialog(frames, broker.Trim(), account.Trim());
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    auto* frame = static_cast<ORDER_COMMONFRAME*>(frames[i]);
    // The frames still belong to this method after the dialog closes; each password is overwritten
    // before its memory is freed.
    std::memset(frame->szPassword, 0, sizeof frame->szPassword);
    delete frame;
  }
}

void COPBGridWnd::ShowBasketDialog(CPtrArray& frames, const CString& strBroker, const CString& strAccount) {
  CPackageJumunsDlg dlg(this, 1, 1, &frames, PACKAGEJUMUN_NEW, 1, strBroker, strAccount, kBatchCloseText);
  // Does not return until the dialog is closed, so the dialog may work on the caller's frames,
  // which are freed only afterwards.
  dlg.DoModal();
}

// ---- State and end -----------------------------------------------------------------------------

void COPBGridWnd::SerializeState(CArchive& ar) {
  if (ar.IsStoring()) {
    // The members stand in for controls that do not exist: a state that was loaded without a
    // window is written back unchanged instead of blank.
    CString broker = m_strBrokerId, user = m_strUserId, underlying = m_strUnderlying, exchange = m_strExchange;
    if (m_accWnd.GetSafeHwnd() != nullptr) m_accWnd.GetBrokerIDUserID(broker, user);
    if (m_optSelect.GetSafeHwnd() != nullptr) {
      CString original, month;
      m_optSelect.GetSelectedInfo(exchange, underlying, original, month);
    }
    // The reading branch takes the fields in exactly this order: version, broker, user,
    // underlying, exchange, alert. A change to the order or number of fields has to be made in
    // both branches.
    ar << static_cast<int32_t>(kStateVersion);
    StoreText(ar, broker.Trim());
    StoreText(ar, user.Trim());
    StoreText(ar, underlying.Trim());
    StoreText(ar, exchange.Trim());
    ar << static_cast<int32_t>(m_chkAlert.GetSafeHwnd() != nullptr ? m_chkAlert.GetCheck() : m_bQuoteAlert);
    return;
  }
  int32_t version = 0;
  ar >> version;
  // A version below 1 leaves the pane as it is and the rest of the archive unread.
  if (version < 1) return;
  // Everything is read before anything is applied: a damaged state restores nothing.
  const CString broker = LoadText(ar), user = LoadText(ar), underlying = LoadText(ar), exchange = LoadText(ar);
  int32_t alert = 0;
  ar >> alert;
  m_strBrokerId = broker;
  m_strUserId = user;
  m_strUnderlying = underlying;
  m_strExchange = exchange;
  m_bQuoteAlert = alert != 0 ? 1 : 0;
  // Without a stored broker the account control keeps its present choice.
  if (m_accWnd.GetSafeHwnd() != nullptr && !broker.IsEmpty()) m_accWnd.ChangeBrokerIDUserID(broker, user, 1);
  RestoreSelection(exchange, underlying);
  if (m_chkAlert.GetSafeHwnd() != nullptr) m_chkAlert.SetCheck(m_bQuoteAlert);
  if (m_pGrid != nullptr) m_pGrid->SetQuoteAlert(m_bQuoteAlert);
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

// The order matters: the settings are read from the controls, which still exist when the parent
// receives WM_DESTROY, and the grid goes before the record its items refer to.
void COPBGridWnd::OnDestroy() {
  KillTimer(kVolatilityTimer);
  SaveSettings();
  DestroyOwnedWindow(m_pGrid);
  // The items point at the record; the main window frees them after its panes.
  delete m_pUnderlying;
  // A late answer or price finds null here, and the methods that use the record return early.
  m_pUnderlying = nullptr;
  CWnd::OnDestroy();
}

// The pane frees itself with the last message of its window, so it must be created with new and
// not be deleted by its owner once the window has existed.
void COPBGridWnd::PostNcDestroy() { delete this; }

}  // namespace autopanel
