// CWrapScriptJongCode: the form's settings, the picker's creation with its default symbol,
// and the chosen symbol set and read in its several forms.
#include <cstring>

#include "formwidgets/nationexchange.h"
#include "formwidgets/symbolpicker.h"

namespace {

// Reads a fixed-width field that may lack a terminator: it stops at the first zero byte or after n
// characters.
CString Field(const char* p, int n) { return CString(p, static_cast<int>(strnlen(p, static_cast<size_t>(n)))); }

// One row of the default-symbol table: the first flag present wins.
struct DefaultRow {
  UINT flag;
  char kind;
  int mode;
};
// Row order is the priority, not the flag value: 0x10 stands last, so a category of 0x30 matches
// the 0x20 row and gives '4'.
constexpr DefaultRow kDefaults[] = {
    {0x01, '1', 5}, {0x02, '2', 5}, {0x04, '8', 5}, {0x08, '9', 5}, {0x20, '4', 0},
    {0x40, '6', 0}, {0x80, '5', 0}, {0x100, 'S', 0}, {0x10, 'L', 0},
};

// Both tables are indexed by a one-based number less one; entry 1 is empty and stands for no
// choice.
const char* const kNations[] = {"", "CHN", "VNM", "IDN", "TWN", "USA"};
const char* const kExchanges[] = {"",     "SZSE", "SSE_", "HKSE", "XSTC", "HSTC", "XJKT",
                                  "XTAI", "ROCO", "XNYQ", "XASQ", "XNSQ", "XOTC", "XPCQ"};

}  // namespace

CWrapScriptJongCode::CWrapScriptJongCode()
    : m_bHistoryBtn(0),
      m_bItemName(0),
      m_nThird(0),
      m_bInfoGrid(0),
      m_nCodeStyle(127),
      m_nCategory(0),
      m_rcPlace(0, 0, 0, 0),
      m_pPicker(nullptr),
      m_pCode(nullptr) {}

CWrapScriptJongCode::~CWrapScriptJongCode() { DestroyJongCode(); }

// These bodies are empty, so calling them on this class has no effect.
void CWrapScriptJongCode::SetFocusJongCode() {}
void CWrapScriptJongCode::KillFocusJongCode() {}
void CWrapScriptJongCode::OnChangeCode(const char* /*lpszFullCode*/) {}
void CWrapScriptJongCode::OnExchangeCombo(const char* /*lpszExchange*/) {}
void CWrapScriptJongCode::OnJongCodeCreate() {}

// The values are only stored; CreateJongCode reads them, so a change shows at the next creation.
// The three flags it reads are compared with exactly 1, so another nonzero value counts as off.
void CWrapScriptJongCode::SetMode(int bHistoryBtn, int bItemName, int nThird, int bInfoGrid) {
  m_bHistoryBtn = bHistoryBtn;
  m_bItemName = bItemName;
  m_nThird = nThird;
  m_bInfoGrid = bInfoGrid;
}

void CWrapScriptJongCode::SetJongCodeStyle(UINT nCodeStyle, UINT nCategory) {
  m_nCodeStyle = nCodeStyle;
  m_nCategory = nCategory;
}

// A number out of range leaves the earlier string as it was. When the nation is still empty and an
// exchange is known, the nation is looked up from it: 1 and 4 give the exchange HKSE and the
// nation that GetNationCode returns for it.
void CWrapScriptJongCode::SetGtsNatExchangeInfo(int nNation, int nExchange) {
  if (nNation >= 1 && nNation <= 6) m_strNation = kNations[nNation - 1];
  if (nExchange >= 1 && nExchange <= 14) m_strExchange = kExchanges[nExchange - 1];
  if (m_strNation.IsEmpty() && !m_strExchange.IsEmpty()) m_strNation = CCodeTableMan::GetNationCode(m_strExchange);
}

// Picks the kind and mode of the symbol loaded at creation. The code style counts only if no
// category flag matches: the constructor's values, category 0 and style 127, give 'G' and mode 0.
// If neither matches, the result stays '0' and 0.
void CWrapScriptJongCode::DefaultKindOf(UINT nCategory, UINT nCodeStyle, char* pKind, int* pMode) {
  *pKind = '0';
  *pMode = 0;
  bool found = false;
  for (const DefaultRow& row : kDefaults) {
    if (nCategory & row.flag) {
      *pKind = row.kind;
      *pMode = row.mode;
      found = true;
      break;
    }
  }
  if (!found && (nCodeStyle & 0x30)) *pKind = 'G';
  // Applied last so that it overrides the row's mode. A category of 0x60 takes '4' with mode 0
  // from the table, then ends with mode 4.
  if ((nCategory & 0x60) == 0x60) *pMode = 4;
}

// Returns 1 with a live picker or 0 with none, because the previous picker is destroyed before the
// new one is tried. Options are set on the picker before its window is created, and the default
// symbol is loaded only afterwards.
int CWrapScriptJongCode::CreateJongCode(CWnd* pParent, void* pCallback, CRect rect, UINT nID, CWnd* pReserved,
                                        CWnd* pNotify, int nItemNameWidth, int bShowExchangeCombo, long nOrderCodeMode,
                                        int nGridWidth) {
  DestroyJongCode();
  auto* picker = new CScriptJongCodeSelect;
  if (m_bHistoryBtn == 1) picker->SetHistoryBtnMode();
  // A width of zero or less falls back to 130.
  if (m_bItemName == 1) picker->SetItemNameWndMode(nItemNameWidth > 0 ? nItemNameWidth : 130);
  if (m_bInfoGrid == 1) picker->SetInfoGridMode(1);
  // pCallback has to have been converted to void* from a CWrapScriptJongCode pointer; the cast
  // back neither checks nor adjusts the address.
  picker->SetFacade(static_cast<CWrapScriptJongCode*>(pCallback));
  picker->SetOrderCodeMode(nOrderCodeMode);
  picker->SetGridWidth(m_bInfoGrid == 1 ? nGridWidth : 0);
  picker->SetItemNameWidth(m_bItemName == 1 ? nItemNameWidth : 0);
  picker->SetCreateRect(rect);
  picker->SetCodeSelectType(m_nCodeStyle);
  if (!picker->Create(pParent, rect, nID, pReserved, pNotify, bShowExchangeCombo)) {
    delete picker;
    return 0;
  }
  // SetWindowLong replaces the whole style word rather than adding to it, so other style bits the
  // window was created with are dropped.
  if (CJongmokInfoWnd* name = picker->GetItemNameWnd())
    ::SetWindowLong(name->GetSafeHwnd(), GWL_STYLE, WS_CHILD | WS_VISIBLE);
  picker->SetCodeSelectType(m_nCodeStyle);
  picker->SetViewCategoryMode(m_nCategory);
  // Stored before the default symbol loads, so that the facade's own methods reach the new picker
  // from here on.
  m_pPicker = picker;

  char kind = '0';
  int mode = 0;
  DefaultKindOf(m_nCategory, m_nCodeStyle, &kind, &mode);
  // The exchange is passed on for 'G' alone; other kinds get an empty string.
  picker->OnDefaultCodeLoading(mode, kind, kind == 'G' ? m_strExchange : CString());
  if (m_bInfoGrid == 1 && picker->GetSelectedCodeTable() != nullptr) picker->ChangeCode(picker->GetSelectedCodeTable());
  if (m_pPicker != nullptr) m_pCode = m_pPicker->GetSelectedCodeTable();
  return 1;
}

// Changes the live picker but not m_nCategory, so the next CreateJongCode goes back to the stored
// category.
void CWrapScriptJongCode::ChangeSetCategory(UINT nFlags) {
  if (m_pPicker != nullptr) m_pPicker->SetViewCategoryMode(nFlags);
}

// A null or blank code clears the selection instead of looking anything up.
void CWrapScriptJongCode::SendSetFullCode(const char* lpszCode) {
  if (m_pPicker == nullptr || m_pPicker->GetEdit()->GetSafeHwnd() == nullptr) return;
  CString code = lpszCode != nullptr ? lpszCode : "";
  code.Trim();
  if (code.IsEmpty()) {
    m_pPicker->ClearCode();
    return;
  }
  m_pPicker->ChangeCode(CCodeTableMan::GetCodeRecord(code, 2));
}

// Resolves the short code to a record, then takes the full-code path, so both share its checks.
// Kinds other than 1 and 2, and short codes with no record, change nothing.
void CWrapScriptJongCode::SendSetShortCode(const char* lpszCode, long nKind) {
  if (nKind != 1 && nKind != 2) return;
  CString code = lpszCode != nullptr ? lpszCode : "";
  code.Trim();
  if (const CODE_TABLE* record = CCodeTableMan::GetCodeRecordByShortCode(code, nKind))
    SendSetFullCode(Field(record->szCode, sizeof record->szCode));
}

// The text is an exchange of 9 characters followed by a code of 31. "XNYQ", five blanks and "ABC"
// make 12 characters, padded to 40 and split into "XNYQ" and "ABC". Zero is also returned for
// blank text and for a symbol already chosen, so it does not always mean failure.
int CWrapScriptJongCode::SetComplexCode(CString strText) {
  if (m_pPicker == nullptr || m_pPicker->GetEdit()->GetSafeHwnd() == nullptr) return 0;
  // Trim edits strText itself, so trailing padding is removed here and put back by the loop below.
  if (strText.Trim().IsEmpty()) {
    m_pPicker->ClearCode();
    return 0;
  }
  // A text shorter than the exchange and the code is read as if blank-padded to 40.
  while (strText.GetLength() < 40) strText += ' ';
  CString exchange = strText.Left(9);
  CString code = strText.Right(31);
  exchange.TrimRight();
  code.TrimRight();
  if (const CODE_TABLE* chosen = m_pPicker->GetSelectedCodeTable()) {
    CString ownExchange = Field(chosen->szExchangeId, sizeof chosen->szExchangeId);
    ownExchange.TrimRight();
    if (exchange == ownExchange && code == Field(chosen->szCode, sizeof chosen->szCode)) return 0;
  }
  return m_pPicker->ChangeCode(CCodeTableMan::GetCodeRecord(code, exchange));
}

CString CWrapScriptJongCode::RecvGetFullCode() {
  CString code;
  if (m_pPicker != nullptr) m_pPicker->GetFullCode(code);
  return code;
}

// Padded with blanks or cut to exactly 31 characters, but empty when nothing is chosen.
// RecvGetDisplayCode gives the same code trimmed.
CString CWrapScriptJongCode::RecvGetShortCode() {
  const CODE_TABLE* chosen = m_pPicker != nullptr ? m_pPicker->GetSelectedCodeTable() : nullptr;
  if (chosen == nullptr) return CString();
  CString text = CCodeTableMan::GetDisplayShortCode(const_cast<CODE_TABLE*>(chosen));
  while (text.GetLength() < 31) text += ' ';
  return text.Left(31);
}

CString CWrapScriptJongCode::RecvGetDisplayCode() {
  if (m_pPicker == nullptr || m_pPicker->GetEdit()->GetSafeHwnd() == nullptr) return CString();
  CODE_TABLE* chosen = m_pPicker->GetSelectedCodeTable();
  if (chosen == nullptr) return CString();
  return CCodeTableMan::GetDisplayShortCode(chosen).Trim();
}

CString CWrapScriptJongCode::RecvGetExchangeCode() {
  const CODE_TABLE* chosen = m_pPicker != nullptr ? m_pPicker->GetSelectedCodeTable() : nullptr;
  if (chosen == nullptr) return CString();
  CString exchange = Field(chosen->szExchangeId, sizeof chosen->szExchangeId);
  while (exchange.GetLength() < 9) exchange += ' ';
  return exchange;
}

// With no selection this yields 40 blanks, where the other getters yield an empty string;
// SetComplexCode takes such a text as a request to clear.
CString CWrapScriptJongCode::RecvGetExchangeFullCode() {
  const CODE_TABLE* chosen = m_pPicker != nullptr ? m_pPicker->GetSelectedCodeTable() : nullptr;
  if (chosen == nullptr) return CString(' ', 40);
  const CString exchange = Field(chosen->szExchangeId, sizeof chosen->szExchangeId);
  const CString code = Field(chosen->szCode, sizeof chosen->szCode);
  CString text = CCodeTableMan::GetExtFullCode(exchange, 9, code, 31);
  while (text.GetLength() < 40) text += ' ';
  return text;
}

CString CWrapScriptJongCode::RecvGetNationCode() {
  const CODE_TABLE* chosen = m_pPicker != nullptr ? m_pPicker->GetSelectedCodeTable() : nullptr;
  if (chosen == nullptr) return CString();
  return CCodeTableMan::GetNationCode(Field(chosen->szExchangeId, sizeof chosen->szExchangeId));
}

CString CWrapScriptJongCode::RecvGetOrderCode() {
  const CODE_TABLE* chosen = m_pPicker != nullptr ? m_pPicker->GetSelectedCodeTable() : nullptr;
  if (chosen == nullptr) return CString();
  CString exchange = Field(chosen->szExchangeId, sizeof chosen->szExchangeId);
  // If a header exists for the exchange, its own code replaces the record's id; otherwise the id
  // is kept. Either way it is padded to 9, so the order code starts at the tenth character.
  if (const CODE_TABLE_GTS_HEADER* header = CCodeTableMan::GetGtsHeaderInfoByExchange(exchange))
    exchange = Field(header->szExchangeCode, 9);
  while (exchange.GetLength() < 9) exchange += ' ';
  return exchange.Left(9) + CCodeTableMan::GetOrderCodeByFullCode(Field(chosen->szCode, sizeof chosen->szCode), exchange);
}

void CWrapScriptJongCode::EnableWindow(int bEnable) {
  if (m_pPicker != nullptr && m_pPicker->GetSafeHwnd() != nullptr) m_pPicker->EnableWindow(bEnable);
}

void CWrapScriptJongCode::SetFocus() {
  if (m_pPicker != nullptr && m_pPicker->GetSafeHwnd() != nullptr) m_pPicker->SetFocus();
}

// Gives null until the window exists, so a caller can use the result as a test for a live picker.
CWnd* CWrapScriptJongCode::GetScriptWnd() const {
  return m_pPicker != nullptr && m_pPicker->GetSafeHwnd() != nullptr ? m_pPicker : nullptr;
}

// The parts are optional and tested one by one. The grid takes the font through SetDefFont, not
// through WM_SETFONT like the others.
void CWrapScriptJongCode::SetJongCodeFont(CFont* pFont) {
  if (m_pPicker == nullptr || m_pPicker->GetSafeHwnd() == nullptr || pFont == nullptr) return;
  const WPARAM font = reinterpret_cast<WPARAM>(pFont->GetSafeHandle());
  if (CNationExchangeWnd* exchange = m_pPicker->GetExchangeWnd())
    if (exchange->GetSafeHwnd() != nullptr) exchange->SendMessage(WM_SETFONT, font, TRUE);
  if (m_pPicker->GetEdit()->GetSafeHwnd() != nullptr) m_pPicker->GetEdit()->SendMessage(WM_SETFONT, font, TRUE);
  if (CJongmokInfoWnd* name = m_pPicker->GetItemNameWnd())
    if (name->GetSafeHwnd() != nullptr) name->SendMessage(WM_SETFONT, font, TRUE);
  if (CScriptJongInfoGrid* grid = m_pPicker->GetInfoGrid())
    if (grid->GetSafeHwnd() != nullptr) grid->SetDefFont(pFont);
}

void CWrapScriptJongCode::SetResizeRate(float fHorizontal, float fVertical) {
  if (m_pPicker == nullptr || m_pPicker->GetSafeHwnd() == nullptr) return;
  // The rates are stored before the window moves, because CScriptJongmokInfoWnd reads its rate
  // while laying itself out. Hiding the picker meanwhile keeps the intermediate steps off the
  // screen.
  m_pPicker->SetZoom(fHorizontal, fVertical);
  if (CScriptJongmokInfoWnd* name = m_pPicker->GetScriptItemNameWnd()) name->SetZoom(fHorizontal, fVertical);
  m_pPicker->ShowWindow(SW_HIDE);
  m_pPicker->MoveWindow(&m_rcPlace);
  m_pPicker->ShowWindow(SW_SHOWNA);
}

// Can be called repeatedly; the destructor and CreateJongCode both use it. The member is cleared
// and the picker's facade link cut first, so messages sent while the window goes down do not lead
// back to this object.
void CWrapScriptJongCode::DestroyJongCode() {
  CScriptJongCodeSelect* picker = m_pPicker;
  m_pPicker = nullptr;
  if (picker == nullptr) return;
  picker->SetFacade(nullptr);
  if (picker->GetSafeHwnd() != nullptr) picker->DestroyWindow();
  delete picker;
}
