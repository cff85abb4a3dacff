// The nation and exchange combos of user screens, their facades, and the picker's exchange window.
#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"
#include "formwidgets/nationexchange.h"

namespace {

// CBS_DROPDOWNLIST allows no typed text, so the value is always one of the entries or no selection
// at all.
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
const char kNoExchange[] = "         ";

// The clip box limits the fill to the region being repainted.
void FillScreenBack(CDC* pDC) {
  CRect rc;
  pDC->GetClipBox(&rc);
  pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
}

// The colour combo sets its own field height at every size change; a zoomed one stands.
LPARAM FieldHeightOf(UINT message, WPARAM wParam, LPARAM lParam, int nFieldHeight) {
  // Item -1 addresses the selection field; heights of list rows pass unchanged. With a held height
  // of 24, a request to set the field to 14 goes on as 24. A held height of 0 or less holds
  // nothing.
  if (message == CB_SETITEMHEIGHT && static_cast<int>(wParam) == -1 && nFieldHeight > 0) return nFieldHeight;
  return lParam;
}

}  // namespace

// ---- The combos' shared list ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScriptCodeListCombo, CColorBaseComboBox)

BEGIN_MESSAGE_MAP(CScriptCodeListCombo, CColorBaseComboBox)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CScriptCodeListCombo::CScriptCodeListCombo()
    : m_pParent(nullptr), m_nDropHeight(kDropHeight), m_nDefItemHeight(kDefItemHeight), m_nFieldHeight(0) {}

CScriptCodeListCombo::~CScriptCodeListCombo() {
  // Destroyed here while this class's message map still applies. Left to the MFC base destructor,
  // OnDestroy below would no longer be reached.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CScriptCodeListCombo::CreateList(CRect rect, CWnd* pParent, UINT nID) {
  // The height of a drop-down combo's window includes its list, so the caller's bottom is replaced
  // by the drop height.
  rect.bottom = rect.top + m_nDropHeight;
  if (!Create(kComboStyle, rect, pParent, nID)) return FALSE;
  SetFont(&TIV_AFX_DATA::GetData().fontNormal, TRUE);
  // Set only after the window was made; ChangeCombo stays silent as long as it is null.
  m_pParent = pParent;
  return TRUE;
}

int CScriptCodeListCombo::OnCreate(LPCREATESTRUCT lpcs) { return CComboBox::OnCreate(lpcs); }

void CScriptCodeListCombo::OnDestroy() {
  // Emptied while the window handle is still valid. The handler then goes directly to CComboBox,
  // as OnCreate does.
  ResetContent();
  CComboBox::OnDestroy();
}

void CScriptCodeListCombo::SetFieldHeight(int nHeight) {
  // Stored before SetItemHeight, because that message runs through WindowProc, which puts the
  // stored height in place of the sent one; in the other order the old height would win. A value
  // of 0 or less ends the hold without changing the field.
  m_nFieldHeight = nHeight;
  if (GetSafeHwnd() != nullptr && nHeight > 0) SetItemHeight(-1, static_cast<UINT>(nHeight));
}

LRESULT CScriptCodeListCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CColorBaseComboBox::WindowProc(message, wParam, FieldHeightOf(message, wParam, lParam, m_nFieldHeight));
}

// The colour combo keeps the selection notice to itself: the report runs after its handling.
BOOL CScriptCodeListCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const BOOL handled = CColorBaseComboBox::OnChildNotify(message, wParam, lParam, pResult);
  // The handle is tested again because the base handling may have destroyed the window. The base's
  // result is returned whatever the report does.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && GetSafeHwnd() != nullptr) OnListSelChange();
  return handled;
}

BOOL CScriptCodeListCombo::OnEraseBkgnd(CDC* pDC) {
  FillScreenBack(pDC);
  return TRUE;
}

// ---- The exchange combo -----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptExchangeCombo, CScriptCodeListCombo)

CScriptExchangeCombo::CScriptExchangeCombo() : m_pNation(nullptr), m_pFacade(nullptr), m_nValue(0), m_nAllExchange(0) {}

BOOL CScriptExchangeCombo::CreateWnd(CRect rect, CWnd* pParent, UINT nID, int nValue) {
  m_nValue = nValue;
  return CreateList(rect, pParent, nID);
}

BOOL CScriptExchangeCombo::PreCreateWindow(CREATESTRUCT& cs) {
  // With CBS_NOINTEGRALHEIGHT Windows does not shrink the list to whole rows, so the dropped
  // height stays as given.
  cs.style |= CBS_HASSTRINGS | CBS_NOINTEGRALHEIGHT;
  return CColorBaseComboBox::PreCreateWindow(cs);
}

void CScriptExchangeCombo::SetNationCombo(CWnd* pNation) {
  m_pNation = pNation;
  // Without a nation partner the combo stands alone: the flag makes SetExchangeCode use the same
  // reload as here.
  if (pNation == nullptr) {
    m_nAllExchange = 1;
    ReloadOnlyAllExchangeList(CString());
  }
}

void CScriptExchangeCombo::ReloadOnlyAllExchangeList(CString /*strCode*/) {
  // There are no entries to load, so the list is only emptied. After that there is no selection,
  // and GetSelectedExchangeCode gives nine blanks.
  if (GetSafeHwnd() != nullptr) ResetContent();
}

void CScriptExchangeCombo::SetExchangeCode(CString strCode) {
  strCode.Trim();
  // Both sides are compared without padding and case, so "SSE_     " equals a kept "sse_" and does
  // nothing. The trim works on a copy; the kept code stays as it is.
  if (strCode.IsEmpty() || strCode.CompareNoCase(CString(m_strCode).Trim()) == 0) return;
  if (m_nAllExchange == 1) ReloadOnlyAllExchangeList(strCode);
}

CODE_TABLE_GTS_HEADER* CScriptExchangeCombo::GetSelectedExchangeInfo() {
  if (GetSafeHwnd() == nullptr) return nullptr;
  const int item = GetCurSel();
  if (item < 0) return nullptr;
  void* data = GetItemDataPtr(item);
  // GetItemDataPtr reports failure as -1, not as null. It is turned into null here so that callers
  // need one test before they read the record.
  return data == reinterpret_cast<void*>(-1) ? nullptr : static_cast<CODE_TABLE_GTS_HEADER*>(data);
}

CString CScriptExchangeCombo::GetSelectedExchangeCode() {
  const CODE_TABLE_GTS_HEADER* record = GetSelectedExchangeInfo();
  if (record == nullptr) return CString(kNoExchange);
  // The length is bounded by the array, since a code that fills it leaves no room for a
  // terminator.
  return CString(record->szExchangeCode, static_cast<int>(strnlen(record->szExchangeCode, sizeof record->szExchangeCode)));
}

void CScriptExchangeCombo::SendSelectData() {
  const CString code = GetSelectedExchangeCode();
  // Picking the entry already reported raises no second report.
  if (code.CompareNoCase(m_strCode) == 0) return;
  // The facade is called before m_strCode takes the new code. A callback that reads the code
  // through RecvExchageCode still gets the new one, because that reads the selection and not
  // m_strCode.
  ChangeCombo();
  m_strCode = code;
}

void CScriptExchangeCombo::ChangeCombo() {
  if (m_pParent != nullptr && m_pFacade != nullptr) m_pFacade->OnExchangeChange();
}

BOOL CScriptExchangeCombo::OnExchangeComboChange() {
  SendSelectData();
  return FALSE;
}

// ---- The nation combo ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptNationCombo, CScriptCodeListCombo)

CScriptNationCombo::CScriptNationCombo() : m_pExchange(nullptr), m_pFacade(nullptr) {}

BOOL CScriptNationCombo::CreateWnd(CRect rect, CWnd* pParent, UINT nID) { return CreateList(rect, pParent, nID); }

// A new nation only asks the partner to reload its list, which has no source.
BOOL CScriptNationCombo::OnNationComboChange() {
  // The cast gives null when there is no partner or it is another kind of window; nothing is
  // reloaded then.
  if (auto* exchange = dynamic_cast<CScriptExchangeCombo*>(m_pExchange)) exchange->ReloadExchangeList(this, CString());
  return FALSE;
}

// ---- The facades' shared steps ----------------------------------------------------------------

CScriptCodeListFacade::CScriptCodeListFacade() : m_pCombo(nullptr), m_pParent(nullptr) {}

CScriptCodeListFacade::~CScriptCodeListFacade() {
  // The combo's destructor also destroys its window when one still exists.
  delete m_pCombo;
  m_pCombo = nullptr;
}

CScriptCodeListCombo* CScriptCodeListFacade::ListCombo() const {
  // A combo object can outlive its window, for example when the parent window is destroyed first.
  // Callers get null then and do nothing. The downcast holds because KeepCombo accepts only this
  // type.
  return m_pCombo != nullptr && m_pCombo->GetSafeHwnd() != nullptr ? static_cast<CScriptCodeListCombo*>(m_pCombo)
                                                                   : nullptr;
}

// Takes ownership of pCombo in both cases. A failed one is deleted and the earlier combo stays in
// use; a successful one replaces the earlier combo, which is deleted only now, after the new
// window exists.
int CScriptCodeListFacade::KeepCombo(CScriptCodeListCombo* pCombo, BOOL bCreated, CWnd* pParent) {
  if (!bCreated) {
    delete pCombo;
    return 0;
  }
  delete m_pCombo;
  m_pCombo = pCombo;
  m_pParent = pParent;
  return 1;
}

void CScriptCodeListFacade::SetComboFont(CFont* pFont) {
  if (CScriptCodeListCombo* combo = ListCombo()) combo->SetFont(pFont, TRUE);
}

void CScriptCodeListFacade::EnableWindow(int bEnable) {
  if (CScriptCodeListCombo* combo = ListCombo()) combo->EnableWindow(bEnable);
}

void CScriptCodeListFacade::SetFocus() {
  if (CScriptCodeListCombo* combo = ListCombo()) combo->SetFocus();
}

// The combo over the parent's full client width from its top, down to its dropped-down
// list's bottom times zy, with a selection field of zy x 20 - 6.
void CScriptCodeListFacade::ZoomCombo(float fZy) {
  CScriptCodeListCombo* combo = ListCombo();
  if (combo == nullptr || m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr) return;
  CRect dropped;
  combo->GetDroppedControlRect(&dropped);
  // The dropped rectangle comes in screen coordinates, while MoveWindow expects the parent's
  // client coordinates.
  m_pParent->ScreenToClient(&dropped);
  CRect client;
  m_pParent->GetClientRect(&client);
  // The factor applies to the list's present bottom, not to its size at creation. With a bottom of
  // 200, a client top of 0 and a factor of 1.5 the combo becomes 300 high including its list.
  const int bottom = static_cast<int>(static_cast<float>(dropped.bottom) * fZy);
  combo->MoveWindow(0, client.top, client.Width(), bottom - client.top);
  // Must follow MoveWindow, because the size change makes the colour combo set a field height of
  // its own. For a factor of 1.5 and a default height of 20 the field is 30 - 6 = 24.
  combo->SetFieldHeight(static_cast<int>(fZy * static_cast<float>(combo->GetDefComboHeight())) - 6);
}

// ---- The exchange facade ------------------------------------------------------------------------

void CWrappingScriptExchange::OnExchangeChange() {}

int CWrappingScriptExchange::CreateExchangeWnd(CRect rect, CWnd* pParent, void* pNotify, UINT nID, int nValue) {
  auto* combo = new CScriptExchangeCombo;
  const BOOL created = combo->CreateWnd(rect, pParent, nID, nValue);
  // The combo learns its facade only after the window exists, so creation itself raises no report.
  if (created) combo->SetWrapExchage(pNotify);
  return KeepCombo(combo, created, pParent);
}

CString CWrappingScriptExchange::RecvExchageCode() {
  CScriptExchangeCombo* combo = Combo();
  // An empty string means there is no combo window; a combo without selection gives nine blanks
  // instead.
  return combo != nullptr ? combo->GetSelectedExchangeCode() : CString();
}

void CWrappingScriptExchange::SendExchangeCode(CString strCode) {
  if (CScriptExchangeCombo* combo = Combo()) combo->SetExchangeCode(strCode);
}

void CWrappingScriptExchange::SetNationData(CString strNation) {
  if (CScriptExchangeCombo* combo = Combo()) combo->SetNationInfo(strNation);
}

void CWrappingScriptExchange::SetWrapNation(void* pNationFacade) {
  CScriptExchangeCombo* combo = Combo();
  if (combo == nullptr) return;
  // The cast from void* checks nothing: the argument must be a CWrappingScriptNation pointer. The
  // combo keeps the bare window pointer, so the two must be linked again after the nation combo is
  // recreated.
  auto* nation = static_cast<CWrappingScriptNation*>(pNationFacade);
  // A null facade puts the exchange combo into its stand-alone mode, see SetNationCombo.
  combo->SetNationCombo(nation != nullptr ? nation->GetNationWnd() : nullptr);
}

long CWrappingScriptExchange::GetCount() {
  CScriptExchangeCombo* combo = Combo();
  return combo != nullptr ? combo->GetCount() : 0;
}

void CWrappingScriptExchange::SetCurSel(long nIndex) {
  // Windows sends no CBN_SELCHANGE for a selection set by program, so the facade is not told; -1
  // clears the selection.
  if (CScriptExchangeCombo* combo = Combo()) combo->SetCurSel(static_cast<int>(nIndex));
}

// ---- The nation facade --------------------------------------------------------------------------

void CWrappingScriptNation::OnNationChange() {}

int CWrappingScriptNation::CreateNationWnd(CRect rect, CWnd* pParent, void* pNotify, UINT nID) {
  auto* combo = new CScriptNationCombo;
  const BOOL created = combo->CreateWnd(rect, pParent, nID);
  if (created) combo->SetWrapNation(pNotify);
  return KeepCombo(combo, created, pParent);
}

void CWrappingScriptNation::SetWrapExchange(void* pExchangeFacade) {
  CScriptNationCombo* combo = Combo();
  if (combo == nullptr) return;
  // This links one direction only; the exchange side gets its partner through its own
  // SetWrapNation.
  auto* exchange = static_cast<CWrappingScriptExchange*>(pExchangeFacade);
  combo->SetExchangeCombo(exchange != nullptr ? exchange->GetExchangeWnd() : nullptr);
}

void CWrappingScriptNation::LoadNatExchangeData() {
  if (CScriptNationCombo* combo = Combo()) combo->ReloadComboData(CString());
}

// ---- The picker's exchange window ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptNatExchngeWnd, CNationExchangeWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_SETFONT, &CScriptNatExchngeWnd::OnSetFont)
END_MESSAGE_MAP()

CScriptNatExchngeWnd::CScriptNatExchngeWnd() : m_nItemHeight(0), m_hFont(nullptr) {}

CScriptNatExchngeWnd::~CScriptNatExchngeWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CScriptNatExchngeWnd::CreateWnd(CRect rect, int nLabelMode, CWnd* pParent, UINT nID, int bAddAll) {
  // These are set before Create because WM_CREATE, and with it the base's OnCreate, runs inside
  // that call.
  m_bShowLabel = nLabelMode;
  m_pNotify = pParent;
  m_bAddAll = bAddAll;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

// Records the closed combo's height and its list rectangle, in this window's client coordinates,
// as the base that OnSize scales from. Without a combo window the earlier values stay.
void CScriptNatExchngeWnd::KeepComboGeometry() {
  CComboBox& combo = GetCombo();
  if (combo.GetSafeHwnd() == nullptr) return;
  CRect client;
  combo.GetClientRect(&client);
  m_nItemHeight = client.Height();
  combo.GetWindowRect(&m_rcCombo);
  ScreenToClient(&m_rcCombo);
  combo.GetDroppedControlRect(&m_rcDropped);
  ScreenToClient(&m_rcDropped);
}

int CScriptNatExchngeWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CNationExchangeWnd::OnCreate(lpcs) == -1) return -1;
  CComboBox& combo = GetCombo();
  combo.ModifyStyle(0, CBS_HASSTRINGS | CBS_NOINTEGRALHEIGHT);
  // Taken after the base's OnCreate and before the first WM_SIZE, which needs these values.
  KeepComboGeometry();
  return 0;
}

void CScriptNatExchngeWnd::SetExchangeCode(CString strCode) {
  strCode.Trim();
  if (strCode.IsEmpty() || strCode.CompareNoCase(CString(m_strLastCode).Trim()) == 0) return;
  if (m_nAllExchangeView == 1)
    ReloadOnlyAllExchangeList(strCode);
  else
    ReloadExchangeList(strCode);
  // A reload can change the combo's rectangles, so the base for the next OnSize is read again.
  KeepComboGeometry();
}

void CScriptNatExchngeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  CComboBox& combo = GetCombo();
  if (combo.GetSafeHwnd() == nullptr) return;
  const int createHeight = m_rcCreate.Height();
  // Growth is relative to the creation rectangle, so repeated sizing does not add up. Created from
  // 0 to 20 and now 30 high, it is (30 - 20) / 20 = 0.5; a creation height of 0 gives 0 and avoids
  // the division.
  const double growth =
      (cy == m_rcCreate.bottom || createHeight == 0) ? 0.0 : static_cast<double>(cy - m_rcCreate.bottom) / createHeight;
  CRect client;
  GetClientRect(&client);
  int left = client.left;
  CWnd& label = GetLabel();
  if (label.GetSafeHwnd() != nullptr) {
    CRect rcLabel;
    label.GetWindowRect(&rcLabel);
    ScreenToClient(&rcLabel);
    label.MoveWindow(client.left, client.top, rcLabel.Width(), cy - client.top);
    // The limit keeps the combo's width from going negative: a label 60 wide in a window 40 wide
    // puts the combo at 40 with width 0.
    left = std::min(client.left + rcLabel.Width(), cx);
  }
  // Before its list was ever dropped a combo may know no list rectangle: the drop-down height.
  const int dropped = m_rcDropped.bottom > client.top ? m_rcDropped.bottom : client.top + m_nComboHeight;
  // With growth 0.5 and a client top of 0, a list bottom of 200 becomes a combo height of 300.
  const int height = static_cast<int>(dropped * (1.0 + growth)) - client.top;
  combo.MoveWindow(left, client.top, cx - left, height);
  // m_nItemHeight is the closed combo's whole client height, so 6 is taken off for the field: 20
  // at growth 0.5 gives 30 - 6 = 24.
  if (m_nItemHeight > 0) combo.SetItemHeight(-1, static_cast<UINT>(static_cast<int>(m_nItemHeight * (1.0 + growth)) - 6));
}

LRESULT CScriptNatExchngeWnd::OnSetFont(WPARAM wParam, LPARAM /*lParam*/) {
  // Only the handle is kept. The font stays the sender's and must live as long as the controls use
  // it.
  m_hFont = reinterpret_cast<HFONT>(wParam);
  CWnd& label = GetLabel();
  if (label.GetSafeHwnd() != nullptr) label.SendMessage(WM_SETFONT, wParam, TRUE);
  CComboBox& combo = GetCombo();
  if (combo.GetSafeHwnd() != nullptr) {
    // Hidden during the font change and then shown without being activated, so the focus stays
    // where it is.
    combo.ShowWindow(SW_HIDE);
    combo.SendMessage(WM_SETFONT, wParam, TRUE);
    combo.ShowWindow(SW_SHOWNA);
  }
  return 0;
}
