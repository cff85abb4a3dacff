// The order price window: its children by mode, the symbol's snapshot and pushes, the
// price condition, and the value in and out.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/window_messages.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/orderset.h"
#include "dealpad/priceselect.h"
#include "dealpad/pricesteps.h"
#include "formwidgets/buttons.h"
#include "formwidgets/orderprice.h"
#include "gateway/commdef.h"
#include "orderparts/orderparts.h"
#include "gateway/rtregister.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"
#include "widgetplus/combos.h"
#include "widgetplus/edits.h"

using namespace formwidgets;
using formwidgets::orderparts::Alive;
using formwidgets::orderparts::KindOf;
using formwidgets::orderparts::WithoutCommas;

namespace {

constexpr int kTrSnapshot = 1130;
constexpr UINT kPickerBitmap = 664;
constexpr COLORREF kPickerMask = RGB(51, 255, 0);
// Both kinds are needed: ticks bring the current price and the first level, the other pushes all
// five levels.
constexpr int kRegisterTickAndHoka = AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA;

// The TR 1130 body, as far as the window reads it.
constexpr int kSnapCode = 9, kSnapCurrent = 40, kSnapUpper = 173, kSnapLower = 189;
constexpr int kSnapAsk = 257, kSnapBid = 283, kSnapLevel = 52;
// The end of the fifth bid, the furthest field ReadSnapshot touches: 283 + 4 * 52 + 16 = 507
// bytes.
constexpr int kSnapMinLength = kSnapBid + 4 * kSnapLevel + 16;
constexpr int kPriceWidth = 16, kCodeWidth = 31;

// TakePush reads these fields straight out of the received bytes, so a changed layout has to stop
// the build.
static_assert(offsetof(RT_TICK, szCode) == 18 && offsetof(RT_TICK, szPrice) == 91);
static_assert(offsetof(RT_TICK, szBid1) == 347 && offsetof(RT_TICK, szAsk1) == 373);
static_assert(offsetof(RT_HOKA, szCode) == 18 && offsetof(RT_HOKA, level) == 90);

// The pick-list entries: text, list code, one line each.
const char kFullList[] =
    "상한가|0\n매도5호가|6\n매도4호가|7\n매도3호가|8\n매도2호가|9\n매도1호가|10\n현재가|11\n"
    "매수1호가|12\n매수2호가|13\n매수3호가|14\n매수4호가|15\n매수5호가|16\n하한가|22\n";
// The same entries without the two limit prices. The codes stay the same, so PriceTypeOfListCode
// serves both lists.
const char kShortList[] =
    "매도5호가|6\n매도4호가|7\n매도3호가|8\n매도2호가|9\n매도1호가|10\n현재가|11\n"
    "매수1호가|12\n매수2호가|13\n매수3호가|14\n매수4호가|15\n매수5호가|16\n";
// Row of the current price, counted from 0. It moves up by one in the short list because the upper
// limit row is gone; change these together with the texts.
constexpr int kFullListCurrent = 6, kShortListCurrent = 5;

// strchr also finds the closing NUL, so the 0 that KindOf gives without a symbol has to be ruled
// out first.
bool InChars(char c, const char* chars) { return c != 0 && std::strchr(chars, c) != nullptr; }
// An exact comparison is enough, since the marker is assigned and not calculated.
bool IsMissing(double d) { return d == kMissingPrice; }
BOOL IsSpread(CODE_TABLE* p) { return CCodeTableMan::IsSpread(p); }

// Codes of 31 characters: records and pushes pad theirs with blanks, the symbol master with NULs.
CString CodeText(const char* p) { return FieldText(p, kCodeWidth, FieldTrim::TrailingPadding); }

// The fields sit side by side in the record, so the length and not a NUL ends the text.
double PriceField(const char* p) { return ConvertStringToDouble(CString(p, kPriceWidth)); }

// Writes exactly width characters and adds no terminator. Text longer than width is cut; "ABC" in
// a width of 9 with a blank fill gives the three letters and six blanks.
void CopyPadded(char* out, int width, const char* field, int fieldWidth, char fill) {
  std::memset(out, fill, static_cast<size_t>(width));
  const CString text = FieldText(field, fieldWidth, FieldTrim::TrailingPadding);
  std::memcpy(out, text.GetString(), static_cast<size_t>(std::min(width, text.GetLength())));
}

CWnd* MainFrame() {
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
  return main != nullptr && ::IsWindow(main->GetSafeHwnd()) ? main : nullptr;
}

double Scale(int d) { return std::pow(10.0, d); }

// An integer of 10^-d units as text.
CString UnitsText(double dPrice, int d) {
  // Rounding absorbs the binary error of the product: 1.15 * 100 is slightly below 115 and must
  // still give "115".
  CString s;
  s.Format("%lld", std::llround(dPrice * Scale(d)));
  return s;
}

}  // namespace

// ---- Rules --------------------------------------------------------------------------------

namespace formwidgets {

// Codes 6 to 16 map to types 2 to 12, so 11 becomes 7. For an unknown code, -1 lies outside the
// range GetPricebyType accepts and therefore yields the missing price.
int PriceTypeOfListCode(int nListCode) {
  if (nListCode == 0) return kPriceUpperLimit;
  if (nListCode >= 6 && nListCode <= 16) return nListCode - 4;
  if (nListCode == 22) return kPriceLowerLimit;
  return -1;
}

// Tells whether an order of type h on a symbol of kind cKind takes a price. CheckedControl
// disables the children on 0, and GetValue then asks for no price. A kind that is not listed needs
// none, except under kHokaAny, which is tested first.
int PriceNeeded(char cKind, int h) {
  if (h == kHokaAny) return 1;
  if (InChars(cKind, "1289")) return h == 0 || h == 5 || h == 82 || h == 100 || h == 200;
  if (InChars(cKind, "46SE")) return h == 0 || h == 5 || h == 10 || h == 20;
  if (cKind == 'G') return h == 0 || h == 1 || h == 100 || h == 200;
  if (cKind == 'L') return h == 0;
  return cKind == '5' ? 1 : 0;
}

// With d = 2, 1.159 becomes 115.9 units and is cut to 1.15, while 1.15 becomes 114.99999999999999
// units and is kept as 115. Negative values are cut toward zero too.
CString TruncatedPriceText(double v, int d) {
  const double scale = Scale(d);
  const double product = v * scale;
  const double nearest = std::round(product);
  // A product a few ulps off a whole unit is that unit; anything further is cut.
  const double units = std::fabs(product - nearest) <= 1e-9 * std::max(1.0, std::fabs(product)) ? nearest
                                                                                                  : std::trunc(product);
  return ConvertDoubleToString(units / scale, d, 0);
}

// Accepts text by formatting its value and comparing the result with what was typed. On FALSE
// strOut is empty.
BOOL NormalisedTypedPrice(CString t, int d, BOOL bSpread, CString& strOut) {
  strOut.Empty();
  t.Trim();
  if (t.IsEmpty()) return FALSE;
  int points = 0;
  for (int i = 0; i < t.GetLength(); ++i) points += t[i] == '.' ? 1 : 0;
  if (points > 1) return FALSE;
  t.Remove(',');
  if (points == 0) {
    const CString u = ConvertDoubleToString(std::atoi(t), d, 0);
    // atoi stops at the first character it can't read, so the comparison is what refuses "12a",
    // and "007" as well.
    if (u != t) return FALSE;
    strOut = u;
    return TRUE;
  }
  if (bSpread && t.Find('-') >= 0) return FALSE;
  const CString u = ConvertDoubleToString(ConvertStringToDouble(t), d, 0);
  // The formatted text may be longer than the typed one but must contain it. With d = 2, "1.5" is
  // found in "1.50" and passes; "1.555" has a digit too many and fails.
  if (u.Find(t) < 0) return FALSE;
  strOut = u;
  return TRUE;
}

}  // namespace formwidgets

// ---- Window -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScriptPriceWnd, CWnd)

BEGIN_MESSAGE_MAP(CScriptPriceWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_SETFONT, &CScriptPriceWnd::OnSetFont)
ON_BN_CLICKED(CScriptPriceWnd::kPickerId, &CScriptPriceWnd::OnPickerClicked)
ON_EN_CHANGE(CScriptPriceWnd::kEditId, &CScriptPriceWnd::OnEditChange)
ON_CBN_SELCHANGE(CScriptPriceWnd::kListId, &CScriptPriceWnd::OnSelectChange)
ON_MESSAGE(WM_TIV_SPIN_DELTA, &CScriptPriceWnd::OnSpinDelta)
ON_MESSAGE(WM_TIV_RCV_DATA, &CScriptPriceWnd::OnNotifyDataLoad)
ON_MESSAGE(WM_TIV_PRICE_RECEIVER_READY, &CScriptPriceWnd::OnThreadReturn)
END_MESSAGE_MAP()

CScriptPriceWnd::CScriptPriceWnd()
    : m_pEdit(nullptr),
      m_pSpin(nullptr),
      m_pList(nullptr),
      m_pPicker(nullptr),
      m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack),
      m_nMode(kModeEdit),
      m_nBtnMode(0),
      m_pCode(nullptr),
      m_nHokaType(kHokaLimit),
      m_nFollowType(kPriceCurrent),
      m_bFollow(0),
      m_pThread(nullptr),
      m_pFacade(nullptr),
      m_bBusy(0),
      m_pRegistered(nullptr),
      m_bQuiet(0) {
  ClearPrices();
}

CScriptPriceWnd::~CScriptPriceWnd() {
  // OnDestroy must run while this object is still whole, as it uses the receiver and the
  // registered symbol. Destroying the parent takes the child windows with it, so the loop below
  // deals with any that are left. The C++ objects are deleted separately.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  CWnd* parts[] = {m_pEdit, m_pSpin, m_pList, m_pPicker};
  for (CWnd* p : parts)
    if (Alive(p)) p->DestroyWindow();
  delete m_pEdit;
  delete m_pSpin;
  delete m_pList;
  delete m_pPicker;
}

// A marker instead of 0 keeps a price not received apart from a real price of zero, which a spread
// can have.
void CScriptPriceWnd::ClearPrices() { std::fill(std::begin(m_dPrices), std::end(m_dPrices), kMissingPrice); }

// The count is stored as a character, so '2' gives 2. Without a symbol, or with any other
// character, it is 0, and callers may therefore pass null.
int CScriptPriceWnd::GetDecimalPlace(const CODE_TABLE* p) {
  return p != nullptr && p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 0;
}

// Builds either the edit or the list, and the spin and the picker as the button mode asks. Parts
// that are not built stay null, which is why the other methods test them with Alive. Returning -1
// makes Create fail. The edit and the spin start with no size and are placed by OnSize.
int CScriptPriceWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1 || m_pFacade == nullptr) return -1;
  if (m_nMode == kModeEdit) {
    m_pEdit = new CColorNumEdit;
    if (m_pEdit->Create(this, CRect(0, 0, 0, 0), kEditId, 0, -1)) {
      m_pEdit->BringWindowToTop();
    }
    if (m_nBtnMode) {
      m_pSpin = new CCustomSpinCtrl;
      if (m_pSpin->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSpinId)) {
        m_pSpin->BringWindowToTop();
        if (Alive(m_pEdit) && Alive(m_pEdit->GetEditWnd())) m_pSpin->SetBuddy(m_pEdit->GetEditWnd());
        m_pSpin->SetParentWnd(this);
      }
    }
  } else {
    m_pList = new CColorComboBox;
    // No sorting style may be added here: SetCombo selects the current price by its row number.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL |
                        (m_nMode == kModeEditableList ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
    if (m_pList->Create(style, CRect(0, 0, 0, 300), this, kListId)) m_pList->BringWindowToTop();
    // While no symbol is held this leaves the list empty and disabled.
    SetCombo();
  }
  if (m_nBtnMode) {
    m_pPicker = new CScriptXTRollOverBtn;
    if (m_pPicker->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, kPickerSize, kPickerSize), this, kPickerId)) {
      m_pPicker->BringWindowToTop();
      ApplyPickerImages();
    }
  }
  // Without a receiver the window works without pushes.
  if (auto* thread = basekit::CreateQuoteReceiver(this, WM_TIV_PRICE_RECEIVER_READY)) {
    thread->ResumeThread();
    m_pThread = thread;
  }
  return 0;
}

void CScriptPriceWnd::ApplyPickerImages() {
  if (Alive(m_pPicker)) m_pPicker->SetBitmaps(kPickerBitmap, kPickerSize, kPickerSize, kPickerMask, 3, 1);
}

void CScriptPriceWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A window without an area keeps the last layout of its children.
  if (cx == 0 || cy == 0) return;
  if (Alive(m_pPicker)) {
    // The picker is a square at the right edge and the rest shares what remains. For 120 by 20 it
    // starts at 100; the spin is then 16 wide at 83, and the edit takes the first 83.
    m_pPicker->MoveWindow(cx - cy, 0, cy, cy);
    cx -= cy;
  }
  if (m_nMode == kModeEdit) {
    if (Alive(m_pSpin)) {
      const int s = 4 * cy / 5;
      m_pSpin->MoveWindow(cx - 1 - s, 0, s, cy);
      if (Alive(m_pEdit)) m_pEdit->MoveWindow(0, 0, cx - 1 - s, cy);
    } else if (Alive(m_pEdit)) {
      m_pEdit->MoveWindow(0, 0, cx, cy);
    }
  } else if (Alive(m_pList)) {
    const int n = m_pList->GetCount();
    // The height of a combo box includes its dropped list, so it is one cy for each row. An empty
    // list gets 300, the height it was created with.
    m_pList->MoveWindow(0, 0, cx - 1, n > 0 ? cy * n : 300);
  }
}

BOOL CScriptPriceWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, m_clrBack);
  // TRUE tells Windows that the background is done, so it is not erased a second time.
  return TRUE;
}

void CScriptPriceWnd::OnDestroy() {
  // Goes first, while the window handle and the receiver that carries the request still exist.
  SetSiseHokaAutoUpdate(m_pRegistered, 0);
  if (m_pThread != nullptr) {
    CCurPriceUpdateRcvThread* thread = m_pThread;
    // Cleared before the stop, so that a ready message handled from here on finds no receiver and
    // returns.
    m_pThread = nullptr;
    // Unregisters what is left, stops delivery, drops the buffer; the worker frees itself.
    thread->StopThread();
  }
  CWnd::OnDestroy();
}

LRESULT CScriptPriceWnd::OnSetFont(WPARAM wParam, LPARAM) {
  CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(wParam));
  if (Alive(m_pEdit)) {
    m_pEdit->SetFont(font, TRUE);
    // The numeric edit holds an inner edit window, which is given the font as well.
    if (Alive(m_pEdit->GetEditWnd())) m_pEdit->GetEditWnd()->SendMessage(WM_SETFONT, wParam, TRUE);
  }
  if (Alive(m_pSpin)) m_pSpin->SendMessage(WM_SETFONT, wParam, TRUE);
  if (Alive(m_pList)) m_pList->SetFont(font, TRUE);
  return 0;
}

// ---- Symbol ---------------------------------------------------------------------------------

void CScriptPriceWnd::SetCodeTable(void* pCodeRecord) {
  auto* code = static_cast<CODE_TABLE*>(pCodeRecord);
  // Sending the same symbol again keeps the prices, the typed value and the registration.
  if (code != nullptr && code == m_pCode) return;
  // Switching off also sets m_pCode to null, so the new symbol may be stored only after this.
  SetSiseHokaAutoUpdate(m_pRegistered, 0);
  // Otherwise the old symbol's prices would be offered until the new snapshot arrives.
  ClearPrices();
  m_pCode = code;
  m_nHokaType = kHokaLimit;
  m_bBusy = 0;
  if (code != nullptr) {
    ApplyPickerImages();
    ApplyNumberFormat();
  }
  // Needs the new m_pCode, whose kind decides between the two lists.
  SetCombo();
  RequestPrice();
}

// Sets the digits, decimals and spread flag of the edit from the symbol's kind. In the list modes
// there is no edit and nothing happens.
void CScriptPriceWnd::ApplyNumberFormat() {
  if (!Alive(m_pEdit) || m_pCode == nullptr) return;
  const int d = GetDecimalPlace(m_pCode);
  constexpr int kLongDigits = 17;  // "99999999999999999"
  constexpr int kShortDigits = 8;  // "%d" of 99999999
  switch (KindOf(m_pCode)) {
    case 'S':
      m_pEdit->SetInitNumEdit(kLongDigits, d, IsSpread(m_pCode) ? 1 : 0);
      break;
    case '4':
    case '5':
    case '6':
    case 'E':
      m_pEdit->SetInitNumEdit(kShortDigits, d, IsSpread(m_pCode) ? 1 : 0);
      break;
    case 'G':
      m_pEdit->SetInitNumEdit(kLongDigits, d, 0);
      break;
    default:
      m_pEdit->SetInitNumEdit(kShortDigits, d, 0);
      break;
  }
}

int CScriptPriceWnd::SetFullCode(CString strCode) {
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord(strCode, 1);
  // An unknown code leaves the current symbol in place.
  if (code == nullptr) return 0;
  SetCodeTable(code);
  return 1;
}

// ---- Snapshot and pushes -------------------------------------------------------------------

int CScriptPriceWnd::RequestPrice() {
  // Sends the snapshot request through the main frame. A return of 1 means that it was sent; the
  // prices come through OnNotifyDataLoad.
  CWnd* main = MainFrame();
  if (GetSafeHwnd() == nullptr || m_pCode == nullptr || main == nullptr) return 0;
  // 9 characters of exchange and 31 of code fill it exactly. The exchange is padded with blanks,
  // the code with NULs.
  char input[40];
  CopyPadded(input, 9, m_pCode->szExchangeId, sizeof m_pCode->szExchangeId, ' ');
  CopyPadded(input + 9, kCodeWidth, m_pCode->szCode, sizeof m_pCode->szCode, '\0');
  DATA_REQRECORD request;
  request.hdr.Init();
  request.hdr.nTrCode = kTrSnapshot;
  request.pInData = input;
  // The request and its input are on the stack and end with this function, so the call has to be a
  // SendMessage and not a post.
  main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&request));
  return 1;
}

// Takes the answer to a request: wParam is the length of the body, which follows the header
// directly. Answers to other requests are just passed on to the facade.
LRESULT CScriptPriceWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr || head->nResult != 0) return 0;
  if (head->nTrCode != kTrSnapshot) {
    if (m_pFacade != nullptr) m_pFacade->OnRcvPrice();
    return 1;
  }
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  const int length = static_cast<int>(wParam);
  // A short body or another symbol's changes nothing.
  if (m_pCode == nullptr || length < kSnapMinLength || CodeText(body + kSnapCode) != CodeText(m_pCode->szCode))
    return 0;
  // Comes before the default price is looked up, as that is taken from the prices read here.
  ReadSnapshot(body);
  ORDERSET_STRUCT settings{};
  COrderSetupDlg::LoadParam(settings);
  const double dDefault = GetPricebyType(settings.fuopt.nMesuPrice);
  // Setting the value makes the facade's OnEditChange run before its OnRcvPrice below.
  if (m_nMode == kModeEdit && !IsMissing(dDefault)) SetValue(dDefault);
  // The body starts with 9 characters of exchange, which together with the code select the record.
  CODE_TABLE* record = CCodeTableMan::GetCodeRecord(CodeText(body + kSnapCode), FieldText(body, 9, FieldTrim::TrailingPadding));
  // On success m_pCode becomes this record. When the record is not found, or its kind is not
  // registered, the call changes nothing and the window keeps its symbol without pushes.
  SetSiseHokaAutoUpdate(record, 1);
  if (m_pFacade != nullptr) m_pFacade->OnRcvPrice();
  return 1;
}

// A type is stored at its number less one. Asks run downward from kPriceAsk1 and bids upward from
// kPriceBid1, matching the order of the pick list.
void CScriptPriceWnd::ReadSnapshot(const char* body) {
  m_dPrices[kPriceCurrent - 1] = PriceField(body + kSnapCurrent);
  m_dPrices[kPriceUpperLimit - 1] = PriceField(body + kSnapUpper);
  m_dPrices[kPriceLowerLimit - 1] = PriceField(body + kSnapLower);
  for (int i = 0; i < 5; ++i) {
    // For i = 2 the third ask is read at 257 + 104 = 361 and the third bid at 387.
    m_dPrices[kPriceAsk1 - i - 1] = PriceField(body + kSnapAsk + kSnapLevel * i);
    m_dPrices[kPriceBid1 + i - 1] = PriceField(body + kSnapBid + kSnapLevel * i);
  }
}

// Switches the pushes for a symbol on or off, and with them the symbol the window holds: after
// switching off, m_pCode is null and the caller has to set the next one. When it returns 0,
// neither member has changed.
int CScriptPriceWnd::SetSiseHokaAutoUpdate(CODE_TABLE* pCode, int bOn) {
  // Null is an ordinary case: callers pass m_pRegistered without testing it. Kind 'G' is not
  // registered.
  if (GetSafeHwnd() == nullptr || pCode == nullptr || KindOf(pCode) == 'G') return 0;
  AUTOUPDATE_SETINFO entry;
  CopyPadded(entry.szCode, kCodeWidth, pCode->szCode, sizeof pCode->szCode, '\0');
  CopyPadded(entry.szExchange, 9, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  entry.cCodeKind = KindOf(pCode);
  entry.nFieldMask = kRegisterTickAndHoka;
  AUTOUPDATE_REQUEST request{1, 0, 'N', bOn ? 1 : 0, 1, &entry};
  if (CWnd* main = MainFrame()) {
    // The receiver sends the request when there is one; without it the main frame is asked
    // directly.
    if (m_pThread != nullptr)
      m_pThread->SendRegistration(main->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
    else
      main->SendMessage(WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
  }
  m_pCode = bOn ? pCode : nullptr;
  // Remembered apart from m_pCode, which is already set before the snapshot has led to a
  // registration.
  m_pRegistered = bOn ? pCode : nullptr;
  m_bBusy = 0;
  if (m_pThread != nullptr) m_pThread->SetSuspendMode(1);
  return 1;
}

LRESULT CScriptPriceWnd::OnThreadReturn(WPARAM, LPARAM) {
  if (m_pCode == nullptr) return 0;
  ::ReplyMessage(1);
  // SetValue calls the facade in the middle of a batch, so the flag keeps a nested ready message
  // from starting another one. The receiver is null once OnDestroy has run.
  if (m_bBusy || m_pThread == nullptr) return 0;
  m_bBusy = 1;
  CPtrArray batch;
  m_pThread->GetAutoUpdateRcvBuffer(&batch);
  // The pushes are applied in the order received until TakePush returns FALSE.
  for (INT_PTR i = 0; i < batch.GetSize() && TakePush(static_cast<const RT_PUSH*>(batch[i])); ++i) {
  }
  // The whole batch is handed over for deletion, however far the loop came.
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&batch);
  m_bBusy = 0;
  return 0;
}

// Applies one push to the prices. TRUE means go on with the batch, and is also the answer for a
// push that is skipped.
BOOL CScriptPriceWnd::TakePush(const RT_PUSH* pPush) {
  // The symbol is tested for every push, since the facade called by an earlier one may have
  // changed it.
  if (pPush == nullptr || pPush->pData == nullptr || m_pCode == nullptr) return TRUE;
  const CString own = CodeText(m_pCode->szCode);
  // The first quote after a registration is a quote like the others.
  if (pPush->nKind == TIV_PUSH_TICK || pPush->nKind == TIV_PUSH_FIRST_TICK) {
    const auto* tick = basekit::PushRecord<const RT_TICK>(pPush);
    if (tick == nullptr) return TRUE;
    const CString code = CodeText(tick->szCode);
    if (CCodeTableMan::GetCodeRecord(code, 1) == nullptr) return FALSE;  // ends the batch
    if (code != own) return TRUE;
    // A tick refreshes the current price and the first level; the deeper levels wait for the next
    // push of the other kind.
    m_dPrices[kPriceCurrent - 1] = PriceField(tick->szPrice);
    m_dPrices[kPriceBid1 - 1] = PriceField(tick->szBid1);
    m_dPrices[kPriceAsk1 - 1] = PriceField(tick->szAsk1);
    const double followed = GetPricebyType(m_nFollowType);
    // Following happens on ticks alone. A push of the five levels updates the stored prices but
    // leaves the shown value as it is.
    if (m_bFollow && !IsMissing(followed)) SetValue(followed);
  } else if (pPush->nKind == TIV_PUSH_HOKA) {
    const auto* hoka = basekit::PushRecord<const RT_HOKA>(pPush);
    if (hoka == nullptr || CodeText(hoka->szCode) != own) return TRUE;
    for (int level = 0; level < 5; ++level) {
      m_dPrices[kPriceBid1 + level - 1] = PriceField(hoka->level[level].szBid);
      m_dPrices[kPriceAsk1 - level - 1] = PriceField(hoka->level[level].szAsk);
    }
  }
  return TRUE;
}

// ---- Price condition --------------------------------------------------------------------------

int CScriptPriceWnd::CheckEnableStatus() const {
  // Without a symbol no order type needs a price, not even kHokaAny.
  if (m_pCode == nullptr) return 0;
  return PriceNeeded(KindOf(m_pCode), m_nHokaType);
}

// Brings the children in line with CheckEnableStatus and touches those whose state differs. The
// negations turn both sides into 0 or 1 for the comparison. An edit that stays enabled therefore
// keeps its text, while one that changes either way is emptied.
void CScriptPriceWnd::CheckedControl() {
  const BOOL e = CheckEnableStatus() ? TRUE : FALSE;
  if (Alive(m_pList) && !m_pList->IsWindowEnabled() != !e) m_pList->EnableWindow(e);
  if (Alive(m_pEdit) && !m_pEdit->IsWindowEnabled() != !e) {
    // Changing the text raises the change notification at once, inside the call; the counter makes
    // OnEditChange ignore it.
    ++m_bQuiet;
    m_pEdit->SetWindowTextA("");
    --m_bQuiet;
    m_pEdit->EnableWindow(e);
  }
  if (Alive(m_pSpin) && !m_pSpin->IsWindowEnabled() != !e) m_pSpin->EnableWindow(e);
  if (Alive(m_pPicker) && !m_pPicker->IsWindowEnabled() != !e) m_pPicker->EnableWindow(e);
}

void CScriptPriceWnd::SetHokaType(int nHokaType) {
  m_nHokaType = nHokaType;
  CheckedControl();
}

// Enables or disables the children, not this window itself. A market order keeps them disabled
// whatever is asked. The state lasts until CheckedControl next finds it different from what the
// symbol and order type call for.
void CScriptPriceWnd::EnableWindow(int bEnable) {
  const BOOL e = m_nHokaType == kHokaMarket ? FALSE : (bEnable ? TRUE : FALSE);
  if (Alive(m_pEdit)) m_pEdit->EnableWindow(e);
  if (Alive(m_pSpin)) m_pSpin->EnableWindow(e);
  if (Alive(m_pPicker)) m_pPicker->EnableWindow(e);
  if (Alive(m_pList)) m_pList->EnableWindow(e);
}

// ---- Value ------------------------------------------------------------------------------------

double CScriptPriceWnd::GetPricebyType(int nType) const {
  // Types count from 1. Anything else, such as the -1 for an unknown list code, gives the missing
  // price.
  return nType >= 1 && nType <= kPriceTypes ? m_dPrices[nType - 1] : kMissingPrice;
}

// The type is kept even when its price is still missing; with bFollow set, the first tick that has
// the price will show it.
void CScriptPriceWnd::SetPriceType(int nType, int bFollow) {
  m_bFollow = bFollow;
  m_nFollowType = nType;
  const double price = GetPricebyType(nType);
  if (!IsMissing(price)) SetValue(price);
}

// A counter and not a flag, so that quiet sections may nest. A plain drop list shows nothing,
// because its text is its selection.
void CScriptPriceWnd::ShowQuietly(const CString& strText) {
  ++m_bQuiet;
  if (m_nMode == kModeEdit && Alive(m_pEdit)) m_pEdit->SetText(strText);
  if (m_nMode == kModeEditableList && Alive(m_pList)) m_pList->SetWindowText(strText);
  --m_bQuiet;
}

// Shows a price given as text and tells the facade. It returns 0 without changing anything when
// the order takes no price. Empty text is let through and clears the field.
int CScriptPriceWnd::SetValue(CString strText) {
  if (!CheckEnableStatus()) return 0;
  CString shown = strText;
  if (m_pCode != nullptr && !strText.IsEmpty())
    shown = TruncatedPriceText(std::atof(WithoutCommas(strText)), GetDecimalPlace(m_pCode));
  ShowQuietly(shown);
  // The change notification was kept quiet, so the facade is told here, once.
  if (m_nMode != kModeDropList && m_pFacade != nullptr) m_pFacade->OnEditChange();
  return 1;
}

int CScriptPriceWnd::SetValue(double dPrice) {
  return SetValue(ConvertDoubleToString(dPrice, GetDecimalPlace(m_pCode), 0));
}

// Gives the price in whole units of 10^-d: with two decimals "1,234.50" becomes "123450". A return
// of 1 with empty text means that no price is needed, and 0 that one is needed but cannot be used.
int CScriptPriceWnd::GetValue(CString& strOut) {
  strOut.Empty();
  const int d = GetDecimalPlace(m_pCode);
  if (m_nMode == kModeEdit) {
    if (m_pCode == nullptr) return 0;
    if (!CheckEnableStatus()) return 1;
    CString text;
    if (Alive(m_pEdit)) m_pEdit->GetWindowTextA(text);
    text = WithoutCommas(text);
    text.Trim();
    if (text.IsEmpty()) return 0;
    const double units = std::atof(text) * Scale(d);
    strOut = ConvertDoubleToString(units, 0, 0);
    // A price of zero is refused, except for a spread, where it is a real price.
    return std::llround(units) == 0 && !IsSpread(m_pCode) ? 0 : 1;
  }
  if (m_pCode == nullptr || CheckEnableStatus() != 1) return 1;
  if (!Alive(m_pList)) return 0;
  const int selected = m_pList->GetCurSel();
  // A selected row is turned into its price of this moment, so the same row can give another value
  // after the next push.
  if (selected != CB_ERR) {
    const int type = PriceTypeOfListCode(static_cast<int>(m_pList->GetItemData(selected)));
    const double price = GetPricebyType(type);
    if (IsMissing(price)) return 0;  // a level not known yet gives no price
    strOut = UnitsText(price, d);
    return 1;
  }
  // With no row selected the text was typed into the editable list.
  CString typed;
  m_pList->GetWindowText(typed);
  CString normalised;
  if (!NormalisedTypedPrice(typed, d, IsSpread(m_pCode), normalised)) return 0;
  ++m_bQuiet;
  // The accepted form replaces the typed one: with two decimals "12.5" is shown as "12.50" and
  // returned as "1250".
  m_pList->SetWindowText(normalised);
  --m_bQuiet;
  strOut = UnitsText(ConvertStringToDouble(normalised), d);
  return 1;
}

// The settings are loaded on each call, so a changed default counts at once. Before the snapshot
// the result is the missing price.
double CScriptPriceWnd::GetValuePrice() const {
  ORDERSET_STRUCT settings{};
  COrderSetupDlg::LoadParam(settings);
  return GetPricebyType(settings.fuopt.nMesuPrice);
}

void CScriptPriceWnd::SetBackColor(COLORREF clr) {
  m_clrBack = clr;
  // The colour may be set before the window exists; it is then used at the first erase.
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CScriptPriceWnd::SetFocus() {
  if (Alive(m_pEdit) && m_pEdit->IsWindowEnabled()) {
    m_pEdit->SetFocus();
    // All the text is selected, so that typing replaces it.
    m_pEdit->SetSel(0, -1);
  }
  if (m_nMode == kModeEditableList && Alive(m_pList) && m_pList->IsWindowEnabled()) {
    m_pList->SetFocus();
    m_pList->SetEditSel(0, -1);
  }
}

// ---- Stepping, picking, typing -------------------------------------------------------------------

LRESULT CScriptPriceWnd::OnSpinDelta(WPARAM wParam, LPARAM) {
  // The step count is signed but travels in an unsigned wParam; going through LONG_PTR restores a
  // negative count.
  return OnSpinButton(static_cast<int>(static_cast<LONG_PTR>(wParam)));
}

// Moves the price in the edit by nSteps. It works in three stages: read the value, bring it onto a
// whole unit of the symbol, then let GetHokaPrice find the price that many steps away.
int CScriptPriceWnd::OnSpinButton(int nSteps) {
  if (m_pCode == nullptr || !Alive(m_pEdit)) return 0;
  const double scale = Scale(GetDecimalPlace(m_pCode));
  CString text;
  m_pEdit->GetWindowTextA(text);
  double v = std::atof(WithoutCommas(text));
  // An empty or zero field starts from the default price of the settings. For a spread zero is a
  // valid start and is kept.
  if (v == 0 && !IsSpread(m_pCode)) {
    v = GetValuePrice();
    if (IsMissing(v)) return 0;  // nothing to step from before the snapshot
  }
  const double x = CalcDoubleValidNumber(v * scale) / scale;
  const double p = GetHokaPrice(m_pCode, x, nSteps);
  CString digits;
  digits.Format("%lld", static_cast<long long>(CalcDoubleValidNumber(p * scale)));
  ++m_bQuiet;
  // Written quietly and reported once below, as in SetValue.
  m_pEdit->SetText(digits);
  --m_bQuiet;
  if (m_pFacade != nullptr) m_pFacade->OnEditChange();
  // Tested again because the facade's handler has run in between.
  if (Alive(m_pEdit)) {
    m_pEdit->SetFocus();
    m_pEdit->SetSel(0, -1);
  }
  return 1;
}

void CScriptPriceWnd::OnPickerClicked() { OnButton(); }

void CScriptPriceWnd::OnButton() {
  if (m_pCode == nullptr) return;
  // Messages are handled while the picker is open, and this window may be gone when it closes. The
  // copy of the handle allows the test below without touching a member.
  const HWND self = GetSafeHwnd();
  NonModalDialog<CPriceSelectGetCurrentDlg> picker(orderparts::PickerCorner(m_pPicker), GetParent());
  picker.SetJongMokInfo(m_pCode);
  const INT_PTR result = picker.DoModal();
  if (!::IsWindow(self)) return;
  if (result == IDOK && picker.GetSelectedPrice() != dealpad::kNoPricePicked) {
    CString digits;
    // The picker returns whole units. The edit is given these digits as they are; the list needs
    // the decimals, so 1234 with two of them is shown as "12.34".
    digits.Format("%d", picker.GetSelectedPrice());
    ++m_bQuiet;
    if (Alive(m_pEdit)) m_pEdit->SetText(digits);
    if (m_nMode == kModeEditableList && Alive(m_pList))
      m_pList->SetWindowText(ConvertDoubleToString(picker.GetSelectedPrice() / Scale(GetDecimalPlace(m_pCode)),
                                                   GetDecimalPlace(m_pCode), 0));
    --m_bQuiet;
  }
  SetFocus();
}

void CScriptPriceWnd::OnEditChange() {
  // Changes made by the window itself are skipped here; their callers decide whether the facade
  // hears of them.
  if (m_bQuiet || m_pCode == nullptr || !Alive(m_pEdit) || m_pFacade == nullptr) return;
  CString text;
  m_pEdit->GetWindowTextA(text);
  // An emptied field is not reported.
  if (!WithoutCommas(text).IsEmpty()) m_pFacade->OnEditChange();
}

// Choosing a row needs no work here, since GetValue reads the selection when it is asked.
void CScriptPriceWnd::OnSelectChange() {}

// ---- Pick list -----------------------------------------------------------------------------------

int CScriptPriceWnd::SetCombo() {
  if (m_nMode == kModeEdit || !Alive(m_pList)) return 0;
  // Drawing is off while the rows change, which is why the list is invalidated by hand at the end.
  m_pList->SetRedraw(FALSE);
  m_pList->ResetContent();
  int initial = -1;
  if (m_pCode != nullptr) {
    const bool shortList = KindOf(m_pCode) == 'L';
    SetStringValue(shortList ? kShortList : kFullList);
    initial = shortList ? kShortListCurrent : kFullListCurrent;
  }
  CheckedControl();
  // Has to follow SetStringValue, which selects the first row.
  if (initial >= 0) m_pList->SetCurSel(initial);
  m_pList->SetRedraw(TRUE);
  m_pList->Invalidate();
  return initial >= 0 ? 1 : 0;
}

// Adds one row for each "text|code" line, with the code as the row's item data, where GetValue
// finds it. The last line may do without its line break. A line with no text before the bar, or no
// bar, ends the list.
int CScriptPriceWnd::SetStringValue(const char* lpszList) {
  const char* p = lpszList;
  while (p != nullptr && *p != '\0') {
    const char* end = std::strchr(p, '\n');
    const CString line = end != nullptr ? CString(p, static_cast<int>(end - p)) : CString(p);
    const int bar = line.Find('|');
    if (bar <= 0) break;
    const int item = m_pList->AddString(line.Left(bar));
    if (item >= 0) m_pList->SetItemData(item, static_cast<DWORD_PTR>(std::atoi(line.Mid(bar + 1))));
    p = end != nullptr ? end + 1 : nullptr;
  }
  // An empty list gets no selection.
  m_pList->SetCurSel(m_pList->GetCount() > 0 ? 0 : -1);
  return m_pList->GetCount();
}
