// The order count window and its facade.
#include <algorithm>
#include <cstdlib>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "dealpad/amounts.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/orderset.h"
#include "dealpad/presets.h"
#include "formwidgets/buttons.h"
#include "formwidgets/ordercount.h"
#include "orderparts/orderparts.h"
#include "symboltable/symboltable.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"

using namespace formwidgets;
using formwidgets::orderparts::Alive;
using formwidgets::orderparts::KindOf;

namespace {

constexpr UINT kPickerBitmap = 651;
constexpr COLORREF kPickerMask = RGB(51, 255, 0);
constexpr char kQuickSection[] = "count_F";
const char* const kQuickKeys[kQuickCounts] = {"0_0", "0_1", "0_2"};
// Captions used when the ini file has no entry; each belongs to the key at the same index.
const char* const kQuickDefaults[kQuickCounts] = {"1", "2", "3"};


// Commas must go before atoi reads the text: "1,200" would otherwise end at the comma and count as
// 1.
CString Digits(CString s) { return orderparts::WithoutCommas(s).Trim(); }

}  // namespace

namespace formwidgets {

// Moves to the next multiple of the unit; only the sign of nSteps counts, not its size. With unit
// 10, 23 goes up to 30 and 30 to 40; 23 goes down to 20 and 20 to 10. Going down can end at 0 or
// below, which OnSpinButton shows as an empty field.
int SteppedCount(int v, int nSteps, int nUnit) {
  // At least 1, so that the remainder below never divides by zero. The wider type keeps the sum
  // from overflowing before it is capped.
  const long long u = std::max(1, nUnit);
  long long n = v;
  if (nSteps > 0) {
    n = n - n % u + u;
  } else if (nSteps < 0) {
    n = n % u != 0 ? n - n % u : n - u;
  }
  return static_cast<int>(std::min<long long>(n, kMaxOrderCount));
}

}  // namespace formwidgets

// ---- Window -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScriptCountWnd, CWnd)

BEGIN_MESSAGE_MAP(CScriptCountWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_SETFONT, &CScriptCountWnd::OnSetFont)
ON_BN_CLICKED(CScriptCountWnd::kPickerId, &CScriptCountWnd::OnPickerClicked)
ON_CONTROL_RANGE(BN_CLICKED, CScriptCountWnd::kQuickId, CScriptCountWnd::kQuickId + 2, &CScriptCountWnd::OnQuickClicked)
ON_EN_CHANGE(CScriptCountWnd::kEditId, &CScriptCountWnd::OnEditChange)
ON_MESSAGE(WM_TIV_SPIN_DELTA, &CScriptCountWnd::OnSpinDelta)
END_MESSAGE_MAP()

CScriptCountWnd::CScriptCountWnd()
    : m_pEdit(nullptr),
      m_pSpin(nullptr),
      m_pPicker(nullptr),
      m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack),
      m_pCode(nullptr),
      m_pFacade(nullptr),
      m_bShowBtn(1),
      m_nBtnWidth(106),
      m_pQuick{},
      m_bQuiet(0) {}

CScriptCountWnd::~CScriptCountWnd() {
  // Destroying this window takes its child windows with it; the loops below catch a part whose
  // window is still alive. The part objects belong to this class and are deleted last.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  CWnd* parts[] = {m_pEdit, m_pSpin, m_pPicker};
  for (CWnd* p : parts)
    if (Alive(p)) p->DestroyWindow();
  for (CPublicCustomButton* p : m_pQuick)
    if (Alive(p)) p->DestroyWindow();
  delete m_pEdit;
  delete m_pSpin;
  delete m_pPicker;
  for (CPublicCustomButton* p : m_pQuick) delete p;
}

int CScriptCountWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Without a facade the creation fails, so SetWrapClass must come before Create.
  if (CWnd::OnCreate(lpCreateStruct) == -1 || m_pFacade == nullptr) return -1;
  m_pEdit = new CColorNumEdit;
  if (m_pEdit->Create(this, CRect(0, 0, 0, 0), kEditId, 0, -1)) m_pEdit->BringWindowToTop();
  m_pSpin = new CCustomSpinCtrl;
  if (m_pSpin->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSpinId)) {
    m_pSpin->BringWindowToTop();
    // The edit has to exist first, since its inner edit window becomes the spin's buddy.
    if (Alive(m_pEdit) && Alive(m_pEdit->GetEditWnd())) m_pSpin->SetBuddy(m_pEdit->GetEditWnd());
    m_pSpin->SetParentWnd(this);
  }
  m_pPicker = new CScriptXTRollOverBtn;
  if (m_pPicker->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, kPickerSize, kPickerSize), this, kPickerId)) {
    m_pPicker->BringWindowToTop();
    ApplyPickerImages();
  }
  // Read at creation, so the choice must be made before Create. Without buttons the pointers stay
  // null, and the code using them tests with Alive.
  if (m_bShowBtn) {
    CFont& font = TIV_AFX_DATA::GetData().fontNormal;
    for (int i = 0; i < kQuickCounts; ++i) {
      m_pQuick[i] = new CPublicCustomButton;
      if (m_pQuick[i]->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                              kQuickId + static_cast<UINT>(i))) {
        m_pQuick[i]->BringWindowToTop();
        if (font.GetSafeHandle() != nullptr)
          m_pQuick[i]->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
      }
    }
    ReadBtnValue();
  }
  return 0;
}

void CScriptCountWnd::ApplyPickerImages() {
  if (Alive(m_pPicker)) m_pPicker->SetBitmaps(kPickerBitmap, kPickerSize, kPickerSize, kPickerMask, 3, 1);
}

void CScriptCountWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised or collapsed window keeps its last layout.
  if (cx == 0 || cy == 0) return;
  // Placed from the right edge with a gap of 1. For cx 300 and a button area of 106 each button is
  // 34 wide, and they start at 266, 231 and 196.
  const int b = (m_nBtnWidth - 2) / 3;
  int x = cx;
  for (int i = kQuickCounts - 1; i >= 0; --i) {
    if (!Alive(m_pQuick[i])) continue;
    m_pQuick[i]->MoveWindow(x - b, 0, b, cy);
    x -= b + 1;
  }
  cx -= m_nBtnWidth;  // reserved whether or not the buttons exist
  if (Alive(m_pPicker)) {
    m_pPicker->MoveWindow(cx - cy, 0, cy, cy);
    cx -= cy;
  }
  // Continuing with cy 20: the area leaves 194, the picker takes 174 to 194, the spin is 13 wide
  // and starts at 160, and the edit gets 0 to 160. The edit's width is held at 0 or more when the
  // window is narrower than its parts.
  const int s = 2 * cy / 3;
  if (Alive(m_pSpin)) m_pSpin->MoveWindow(cx - 1 - s, 0, s, cy);
  if (Alive(m_pEdit)) m_pEdit->MoveWindow(0, 0, std::max(0, cx - 1 - s), cy);
}

BOOL CScriptCountWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  pDC->FillSolidRect(&rect, m_clrBack);
  return TRUE;
}

LRESULT CScriptCountWnd::OnSetFont(WPARAM wParam, LPARAM) {
  if (Alive(m_pEdit)) {
    // FromHandle may return a temporary object that MFC discards later, so it is used for this
    // call only. The inner edit window gets the font by a message of its own.
    m_pEdit->SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)), TRUE);
    if (Alive(m_pEdit->GetEditWnd())) m_pEdit->GetEditWnd()->SendMessage(WM_SETFONT, wParam, TRUE);
  }
  if (Alive(m_pSpin)) m_pSpin->SendMessage(WM_SETFONT, wParam, TRUE);
  return 0;
}

// ---- Symbol and start values ---------------------------------------------------------------

void CScriptCountWnd::SetCodeTable(void* pCodeRecord) {
  // The record is borrowed, not copied, and must outlive its use here. Null means no symbol:
  // SetValue, the spin and the picker then do nothing.
  m_pCode = static_cast<CODE_TABLE*>(pCodeRecord);
  if (m_pCode != nullptr) ApplyPickerImages();
}

int CScriptCountWnd::SetFullCode(CString strCode) {
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord(strCode, 1);
  // An unknown code leaves the present symbol in place. A known one replaces it without
  // SetControl, so the shown count stays, unlike with SendCode.
  if (code == nullptr) return 0;
  SetCodeTable(code);
  return 1;
}

int CScriptCountWnd::SetControl() {
  if (Alive(m_pEdit)) {
    ShowQuietly("");
    if (m_pCode != nullptr) m_pEdit->SetInitNumEdit(KindOf(m_pCode) == 'G' ? 10 : 9, 0);
  }
  // Must run before the preset is set, because a change of the enabled state empties the edit.
  CheckedControl();
  ORDERSET_STRUCT settings{};
  COrderSetupDlg::LoadParam(settings);
  // The user's preset count is applied only when switched on, and SetValue refuses it while there
  // is no symbol.
  if (settings.fuopt.nPriceVolSet != 0) SetValue(settings.fuopt.nVolValue);
  return 1;
}

void CScriptCountWnd::CheckedControl() {
  const BOOL e = CheckEnableStatus() ? TRUE : FALSE;
  // The negations bring both states to 0 or 1 before comparing. The edit is emptied only when its
  // state really flips, so a repeated call keeps a typed count.
  if (Alive(m_pEdit) && !m_pEdit->IsWindowEnabled() != !e) {
    ShowQuietly("");
    m_pEdit->EnableWindow(e);
  }
  CWnd* parts[] = {m_pSpin, m_pPicker, m_pQuick[0], m_pQuick[1], m_pQuick[2]};
  for (CWnd* p : parts)
    if (Alive(p) && !p->IsWindowEnabled() != !e) p->EnableWindow(e);
}

// Sets the state directly and keeps the text, but the next CheckedControl brings the parts back to
// what CheckEnableStatus says.
void CScriptCountWnd::EnableWindow(int bEnable) {
  const BOOL e = bEnable ? TRUE : FALSE;
  if (Alive(m_pEdit)) m_pEdit->EnableWindow(e);
  CWnd* parts[] = {m_pSpin, m_pPicker, m_pQuick[0], m_pQuick[1], m_pQuick[2]};
  for (CWnd* p : parts)
    if (Alive(p)) p->EnableWindow(e);
}

// ---- Value ------------------------------------------------------------------------------------

void CScriptCountWnd::ShowQuietly(const CString& strDigits) {
  if (!Alive(m_pEdit)) return;
  // The edit's change notice arrives while SetText runs, and OnEditChange drops it as long as this
  // is not 0. Being a counter, it also works for nested calls. Callers that want the facade told
  // do it themselves.
  ++m_bQuiet;
  m_pEdit->SetText(strDigits);
  --m_bQuiet;
}

CString CScriptCountWnd::EditText() const {
  CString text;
  if (Alive(m_pEdit)) m_pEdit->GetWindowTextA(text);
  return Digits(text);
}

int CScriptCountWnd::SetValue(int nCount) {
  if (m_pCode == nullptr) return 0;
  CString text;
  // A count of 0 or less leaves the text empty; the field is cleared, the facade is still told,
  // and the result is 1.
  if (nCount > 0) text.Format("%d", nCount);
  ShowQuietly(text);
  if (m_pFacade != nullptr) m_pFacade->OnEditChange();
  return 1;
}

int CScriptCountWnd::GetValue(int& nOut) {
  nOut = 0;
  // Without a symbol the result is 1 with nOut 0, so a result of 1 alone does not prove a positive
  // count. With a symbol, an empty field or a count of 0 gives 0.
  if (m_pCode == nullptr) return 1;
  const CString text = EditText();
  if (text.IsEmpty()) return 0;
  nOut = std::atoi(text);
  return nOut > 0 ? 1 : 0;
}

void CScriptCountWnd::SetBackColor(COLORREF clr) {
  m_clrBack = clr;
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CScriptCountWnd::SetFocus() {
  if (Alive(m_pEdit) && m_pEdit->IsWindowEnabled()) {
    m_pEdit->SetFocus();
    // The whole text is selected so that typing replaces the count.
    m_pEdit->SetSel(0, -1);
  }
}

// ---- Stepping, quick counts, the picker -----------------------------------------------------

LRESULT CScriptCountWnd::OnSpinDelta(WPARAM wParam, LPARAM) {
  // The signed cast keeps downward steps negative, as wParam itself is unsigned.
  return OnSpinButton(static_cast<int>(static_cast<LONG_PTR>(wParam)));
}

int CScriptCountWnd::OnSpinButton(int nSteps) {
  if (m_pCode == nullptr || nSteps == 0 || !Alive(m_pEdit)) return 0;
  // An empty field counts as 0, so with a unit of 10 the first step up gives 10.
  const int v = SteppedCount(std::atoi(EditText()), nSteps, GetTradeUnit(m_pCode));
  CString text;
  // A step down from 7 with a unit of 10 gives 0 and leaves the field empty.
  if (v >= 1) text.Format("%d", v);
  ++m_bQuiet;
  m_pEdit->SetWindowTextA(text);
  --m_bQuiet;
  // The edit's own notice was held back above, so the facade hears of each step once.
  if (m_pFacade != nullptr) m_pFacade->OnEditChange();
  SetFocus();
  return 1;
}

void CScriptCountWnd::OnQuickClicked(UINT nID) { OnCountClick(nID); }

int CScriptCountWnd::OnCountClick(UINT nID) {
  const int n = static_cast<int>(nID) - static_cast<int>(kQuickId);
  CPublicCustomButton* button = GetQuickButton(n);
  if (!Alive(button)) return 0;
  CString caption;
  button->GetWindowText(caption);
  // The caption itself is the value: "1,000" puts 1000 into the edit. The notice is held back and
  // no call to the facade follows, unlike in SetValue.
  ShowQuietly(Digits(caption));
  return 1;
}

void CScriptCountWnd::OnPickerClicked() { OnButton(); }

void CScriptCountWnd::OnButton() {
  if (m_pCode == nullptr) return;
  const CPoint corner = orderparts::PickerCorner(m_pPicker);
  const char k = KindOf(m_pCode);
  const int futures = (k == '4' || k == '6' || k == 'E' || k == 'S') ? 1 : 0;
  // DoModal runs a message loop in which this window may be destroyed. The handle is copied to a
  // local so that the test afterwards touches no member of an object that may be gone.
  const HWND self = GetSafeHwnd();
  NonModalDialog<CNumSelectDlg> picker(corner, futures, 1, "", GetParent());
  const INT_PTR result = picker.DoModal();
  if (!::IsWindow(self)) return;
  if (result == IDOK) {
    // OK without a picked number keeps the present count and only moves the focus to the edit.
    if (picker.GetSelectedNum() != dealpad::kNoNumberPicked) {
      CString text;
      text.Format("%d", picker.GetSelectedNum());
      ShowQuietly(text);
    }
    SetFocus();
  }
  // Done after OK and cancel alike, so presets changed in the ini file while the dialog was open
  // appear on the buttons.
  ReadBtnValue();
}

void CScriptCountWnd::ReadBtnValue() {
  // Each caption read here is also the count its button enters, see OnCountClick.
  CProfile profile(dealpad::JumunCountIniPath(), kQuickSection);
  for (int i = 0; i < kQuickCounts; ++i)
    if (Alive(m_pQuick[i])) m_pQuick[i]->SetWindowText(profile.GetProfileStringA(kQuickKeys[i], kQuickDefaults[i]));
}

void CScriptCountWnd::OnEditChange() {
  // Passes on the user's typing; texts set by program are held back by m_bQuiet.
  if (!m_bQuiet && m_pFacade != nullptr) m_pFacade->OnEditChange();
}

// ---- Facade -------------------------------------------------------------------------------------

CWrappingScriptCountWnd::CWrappingScriptCountWnd() : m_pCountWnd(nullptr), m_bOwnsWnd(true) {}

CWrappingScriptCountWnd::~CWrappingScriptCountWnd() {
  // Copies share the window without owning it, so they must not be used after the owner has gone.
  if (m_bOwnsWnd) delete m_pCountWnd;
  m_pCountWnd = nullptr;
}

CWrappingScriptCountWnd::CWrappingScriptCountWnd(const CWrappingScriptCountWnd& other)
    : m_pCountWnd(other.m_pCountWnd), m_bOwnsWnd(false) {}

CWrappingScriptCountWnd& CWrappingScriptCountWnd::operator=(const CWrappingScriptCountWnd& other) {
  // Without this test an owner assigned to itself would delete the window it keeps.
  if (this == &other) return *this;
  if (m_bOwnsWnd) delete m_pCountWnd;
  m_pCountWnd = other.m_pCountWnd;
  m_bOwnsWnd = false;
  return *this;
}

void CWrappingScriptCountWnd::OnEditChange() {}

int CWrappingScriptCountWnd::CreateOrderCount(CWnd* pParent, void* pCallback, CRect rect, UINT nID, int bShowButtons,
                                              int nButtonAreaWidth) {
  // A recreated facade owns its new window even if it was a sharing copy before; a shared window
  // is left to its owner.
  if (m_bOwnsWnd) delete m_pCountWnd;
  m_bOwnsWnd = true;
  m_pCountWnd = new CScriptCountWnd;
  // Both settings come before Create: OnCreate refuses a null facade and reads the button flag,
  // and the first OnSize uses the area width.
  m_pCountWnd->SetWrapClass(pCallback);
  m_pCountWnd->SetShowBtn(bShowButtons, nButtonAreaWidth);
  // After a failure the object stays without a window until the next call or the destructor
  // deletes it.
  if (!m_pCountWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID)) return 0;
  m_pCountWnd->SetControl();
  return 1;
}

void CWrappingScriptCountWnd::MoveCountWnd(int cx, int cy) {
  if (m_pCountWnd != nullptr && m_pCountWnd->GetSafeHwnd() != nullptr) m_pCountWnd->MoveWindow(0, 0, cx, cy, TRUE);
}

void CWrappingScriptCountWnd::SendCode(void* pCodeRecord) {
  // A null record is ignored here, so this call cannot clear the symbol.
  if (m_pCountWnd == nullptr || pCodeRecord == nullptr) return;
  m_pCountWnd->SetCodeTable(pCodeRecord);
  m_pCountWnd->SetControl();
}

int CWrappingScriptCountWnd::SetValue(int nCount) { return m_pCountWnd != nullptr ? m_pCountWnd->SetValue(nCount) : 0; }

int CWrappingScriptCountWnd::GetValue(int& nOut) {
  // Zeroed first so that the caller never reads an old value when there is no window.
  nOut = 0;
  return m_pCountWnd != nullptr ? m_pCountWnd->GetValue(nOut) : 0;
}

void CWrappingScriptCountWnd::SetBackColor(COLORREF clr) {
  if (m_pCountWnd != nullptr) m_pCountWnd->SetBackColor(clr);
}

void CWrappingScriptCountWnd::EnableWindow(int bEnable) {
  if (m_pCountWnd != nullptr) m_pCountWnd->EnableWindow(bEnable);
}

void CWrappingScriptCountWnd::SetFocus() {
  if (m_pCountWnd != nullptr) m_pCountWnd->SetFocus();
}

void CWrappingScriptCountWnd::SetFullCode(CString strCode) {
  if (m_pCountWnd != nullptr) m_pCountWnd->SetFullCode(strCode);
}

void CWrappingScriptCountWnd::SetCountFont(CFont* pFont) {
  // The message is handled by OnSetFont, which hands the font to the edit and the spin.
  if (m_pCountWnd != nullptr && m_pCountWnd->GetSafeHwnd() != nullptr)
    m_pCountWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr),
                             TRUE);
}
