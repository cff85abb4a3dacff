// CQVEdit: the script-visible edit. Keys filtered by display kind, numeric length and range
// checks, digit grouping, digit masks, reply values through "OnRcvData" and request values
// fitted to fixed-width fields.
#include "formparts/textobjects.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {D358A73B-6C74-41DB-AA38-5949AFCE0B24}
constexpr CLSID kEditClsid = {0xD358A73B, 0x6C74, 0x41DB, {0xAA, 0x38, 0x59, 0x49, 0xAF, 0xCE, 0x0B, 0x24}};
// {013B9F97-2602-406B-8A83-DF76AB75CDF9}
constexpr IID kEditDispatch = {0x013B9F97, 0x2602, 0x406B, {0x8A, 0x83, 0xDF, 0x76, 0xAB, 0x75, 0xCD, 0xF9}};
// {6A1ECB74-22B5-4033-AF29-9BBCCD1C43B1}
constexpr IID kEditEvents = {0x6A1ECB74, 0x22B5, 0x4033, {0xAF, 0x29, 0x9B, 0xBC, 0xCD, 0x1C, 0x43, 0xB1}};

const AutomationClass kEditClass{
    "QVEdit",
    kEditClsid,
    kEditDispatch,
    kEditEvents,
    {
        {"Text", AutomationMember::kProperty, VT_BSTR, {}},
        {"GetText", AutomationMember::kMethod, VT_BSTR, {}},
        {"SetText", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"SetTextColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"GetMaxLength", AutomationMember::kMethod, VT_UI4, {}},
        {"SetMaxLength", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"SetPassMode", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetReadMode", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"SetSel", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4}},
    },
    {
        {"OnRcvData", VT_I4, {VT_BSTR}},
        {"OnEnter", VT_EMPTY, {}},
        {"OnChange", VT_EMPTY, {}},
        {"OnMaxChar", VT_EMPTY, {}},
        {"OnChar", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kEditClass);

constexpr int kUpperCase = 1;
constexpr int kLowerCase = 2;
constexpr int kPassword = 3;
constexpr int kNumeric = 4;
constexpr char kPlaceholder = '_';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

IMPLEMENT_DYNAMIC(CQVEdit, CVCBaseEdit)

BEGIN_MESSAGE_MAP(CQVEdit, CVCBaseEdit)
ON_CONTROL_REFLECT(EN_UPDATE, &CQVEdit::OnUpdate)
ON_CONTROL_REFLECT(EN_CHANGE, &CQVEdit::OnChange)
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVEdit::CQVEdit() : CScriptControl(kEditClass, this), m_bMasked(FALSE), m_nMaxLength(0), m_bSettingText(FALSE) {}

CQVEdit::~CQVEdit() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBaseEdit* CQVEdit::EditObject() const { return static_cast<formparts::CBaseEdit*>(m_pBaseObject); }

int CQVEdit::DisplayKind() const {
  formparts::CBaseEdit* object = EditObject();
  return object != nullptr ? object->GetDSPKind() : 0;
}

int CQVEdit::LimitLength() const {
  formparts::CBaseEdit* object = EditObject();
  const int limit = object != nullptr ? object->GetLimitLength() : -1;
  return limit < 0 ? 255 : limit;
}

DWORD CQVEdit::GetWindowStyle() {
  DWORD style = CIFControl::GetWindowStyle();
  formparts::CBaseEdit* object = EditObject();
  if (object == nullptr) return style;
  if (object->IsUseMultiLine()) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (object->IsUseHScroll()) style |= WS_HSCROLL;
    if (object->IsUseVScroll()) style |= WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (object->GetHAlign() == 1) style |= ES_CENTER;
  else if (object->GetHAlign() == 2) style |= ES_RIGHT;
  switch (object->GetDSPKind()) {
    case kUpperCase: style |= ES_UPPERCASE; break;
    case kLowerCase: style |= ES_LOWERCASE; break;
    case kPassword: style |= ES_PASSWORD; break;
    default: break;
  }
  if (object->IsReadOnly()) style |= ES_READONLY;
  return style;
}

void CQVEdit::CreateControl(CWnd* pParent) {
  formparts::CBaseEdit* object = EditObject();
  if (object == nullptr || pParent == nullptr) return;
  if (object->IsFixBkgnd()) CVCBaseEdit::SetBackColor(object->GetFaceColor());
  CVCBaseEdit::SetTextColor(object->GetTextColor());
  if (!Create(GetWindowStyle(), object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID()))) return;
  m_nMaxLength = LimitLength();
  m_bMasked = object->GetDSPKind() == kNumeric && object->IsUseMasK();
  if (m_bMasked) {
    m_strMaskText = object->GetMaskStr();
    m_strMaskText.Replace('0', kPlaceholder);
    object->SetUseComma(FALSE);
    SetTextQuietly("");
  } else {
    SetTextQuietly(object->GetTitle());
  }
}

void CQVEdit::SetTextQuietly(const CString& strText) {
  const BOOL wasSetting = m_bSettingText;
  m_bSettingText = TRUE;
  CVCBaseEdit::SetWindowText(strText);
  m_bSettingText = wasSetting;
  m_strLastValid = strText;
}

CString CQVEdit::WindowText() const {
  CString text;
  if (GetSafeHwnd() != nullptr) CKeyDefenseEdit::GetWindowText(text);
  return text;
}

// ---- Keys ---------------------------------------------------------------------------------------

BOOL CQVEdit::FilterChar(UINT nChar) const {
  const int kind = DisplayKind();
  if ((kind == kUpperCase || kind == kLowerCase) && nChar >= 0x80) return FALSE;
  if (kind == kNumeric && !(IsDigit(static_cast<char>(nChar)) || nChar == VK_BACK || nChar == '-' || nChar == '.'))
    return FALSE;
  return TRUE;
}

LRESULT CQVEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      m_strCurText = WindowText();
      const UINT ch = static_cast<UINT>(wParam);
      if (!FilterChar(ch)) return 0;
      CScreenManager* manager = OwningManager();
      CScreenManager::CEntry entry(manager);
      if (m_bMasked) MaskKey(ch);
      else CVCBaseEdit::WindowProc(message, wParam, lParam);
      if (GetSafeHwnd() == nullptr) return 0;
      if (m_strCurText.GetLength() >= m_nMaxLength) FireKeyedEvent(eventMaxChar, {});
      FireKeyedEvent(eventChar, {});
      return 0;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CVCBaseEdit::WindowProc(message, wParam, lParam);
      if (m_bMasked) SetTextQuietly(m_strMaskText);
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CVCBaseEdit::WindowProc(message, wParam, lParam);
      if (m_bMasked) SetTextQuietly(m_strMaskValue);
      return result;
    }
    case WM_LBUTTONDOWN:
      return DefWindowProc(message, wParam, lParam);
    default:
      return CVCBaseEdit::WindowProc(message, wParam, lParam);
  }
}

BOOL CQVEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd()) {
    if (pMsg->wParam == VK_RETURN) {
      OnEnterKey();
      if (GetSafeHwnd() == nullptr) return TRUE;
    } else if (pMsg->wParam == VK_DELETE && m_bMasked) {
      // The key code of Delete is the character '.', which clears in the mask.
      MaskKey('.');
      return TRUE;
    }
  }
  return CVCBaseEdit::PreTranslateMessage(pMsg);
}

void CQVEdit::OnEnterKey() {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventEnter, {});
  formparts::CBaseEdit* object = EditObject();
  if (object != nullptr && object->IsAutoREQ() && object->GetTRID() > 0) {
    manager->SendTRRequest(object->GetTRID(), FALSE);
    manager->SetRefocusControl(this);
  }
}

// ---- The mask -----------------------------------------------------------------------------------

void CQVEdit::ShowMask(int nCaret) {
  SetTextQuietly(m_strMaskText);
  CVCBaseEdit::SetSel(nCaret, nCaret, FALSE);
}

void CQVEdit::ClearMaskRange(int nStart, int nEnd) {
  for (int i = nStart; i < nEnd && i < m_strMaskText.GetLength(); ++i)
    if (IsDigit(m_strMaskText[i])) m_strMaskText.SetAt(i, kPlaceholder);
  ShowMask(nStart);
}

void CQVEdit::MaskKey(UINT nChar) {
  int start = 0, end = 0;
  CEdit::GetSel(start, end);
  const int length = m_strMaskText.GetLength();
  if (nChar == VK_BACK) {
    if (start != end) {
      ClearMaskRange(start, end);
    } else if (start > 0) {
      if (IsDigit(m_strMaskText[start - 1])) {
        m_strMaskText.SetAt(start - 1, kPlaceholder);
        SetTextQuietly(m_strMaskText);
      }
      CVCBaseEdit::SetSel(start - 1, end - 1, FALSE);
    }
  } else if (nChar == '.') {
    if (start != end) {
      ClearMaskRange(start, end);
    } else if (start < length && IsDigit(m_strMaskText[start])) {
      m_strMaskText.SetAt(start, kPlaceholder);
      ShowMask(start);
    }
  } else if (IsDigit(static_cast<char>(nChar))) {
    if (start < length && (m_strMaskText[start] == kPlaceholder || IsDigit(m_strMaskText[start]))) {
      m_strMaskText.SetAt(start, static_cast<char>(nChar));
      SetTextQuietly(m_strMaskText);
    }
    const int caret = start + 1 <= length ? start + 1 : length;
    CVCBaseEdit::SetSel(caret, caret, FALSE);
  } else {
    return;
  }
  m_strMaskValue = m_strMaskText;
  m_strMaskValue.Remove(kPlaceholder);
}

// ---- Validation -----------------------------------------------------------------------------------

CString CQVEdit::GroupDigits(const CString& strDigits) {
  if (strDigits.GetLength() < 4) return strDigits;
  CString sign, digits = strDigits;
  if (digits[0] == '-') {
    sign = "-";
    digits = digits.Mid(1);
  }
  CString grouped;
  const int n = digits.GetLength();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return sign + grouped;
}

BOOL CQVEdit::IsInRange(const CString& strText) const {
  formparts::CBaseEdit* object = EditObject();
  if (object == nullptr || object->GetDSPKind() != kNumeric) return TRUE;
  const long long value = _atoi64(strText);
  return value >= object->GetRangeMin() && value <= object->GetRangeMax();
}

void CQVEdit::OnUpdate() {
  formparts::CBaseEdit* object = EditObject();
  if (m_bSettingText || object == nullptr) return;
  if (object->GetDSPKind() == kNumeric && object->IsUseComma()) {
    GroupOnUpdate();
    return;
  }
  const CString text = WindowText();
  int start = 0, end = 0;
  CEdit::GetSel(start, end);
  const int caret = end - 1;
  if (text.GetLength() > LimitLength() || !IsInRange(text)) {
    SetTextQuietly(m_strLastValid);
    CVCBaseEdit::SetSel(caret, caret, FALSE);
    return;
  }
  m_strLastValid = text;
}

void CQVEdit::GroupOnUpdate() {
  const CString text = WindowText();
  if (text == m_strLastValid) return;
  const int dot = text.Find('.');
  const CString integer = dot < 0 ? text : text.Left(dot);
  const CString fraction = dot < 0 ? CString() : text.Mid(dot);
  CString digits = integer;
  digits.Remove(',');
  const CString check = digits + fraction;
  int start = 0, end = 0;
  CEdit::GetSel(start, end);
  int caret = end;
  if (check.GetLength() > LimitLength() || !IsInRange(check)) {
    SetTextQuietly(m_strLastValid);
  } else {
    const CString grouped = GroupDigits(digits) + fraction;
    if (grouped.GetLength() == text.GetLength() + 1) ++caret;
    SetTextQuietly(grouped);
  }
  CVCBaseEdit::SetSel(caret, caret, FALSE);
}

void CQVEdit::OnChange() {
  if (m_bSettingText) return;
  CScreenManager* manager = OwningManager();
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventChange, {});
}

void CQVEdit::OnSize(UINT nType, int cx, int cy) {
  CIFBaseControl::SetSizeRate(GetRatioX(), GetRatioY());
  CVCBaseEdit::OnSize(nType, cx, cy);
}

// ---- The binding ------------------------------------------------------------------------------------

BOOL CQVEdit::SetText(CString strText) {
  if (FireKeyedEventWithResult(eventRcvData, {Text(strText)}) != 0) return TRUE;
  formparts::CBaseEdit* object = EditObject();
  if (object == nullptr) return TRUE;
  object->SetTitle(strText);
  if (GetSafeHwnd() != nullptr) CVCBaseEdit::SetWindowText(object->GetTitle());
  return TRUE;
}

CString CQVEdit::FitToField(const CString& strText, int nFieldSize, int nDataFill, BOOL bNumeric) {
  if (nFieldSize < 0) nFieldSize = 0;
  const char fill = bNumeric ? '0' : ' ';
  if (nDataFill == 0) return strText.Left(nFieldSize);
  if (nDataFill == 1) {
    CString out = strText.Left(nFieldSize);
    while (out.GetLength() < nFieldSize) out += fill;
    return out;
  }
  CString body = strText;
  const bool negative = !body.IsEmpty() && body[0] == '-';
  if (negative) body = body.Mid(1);
  body = body.Left(nFieldSize);
  CString out;
  while (out.GetLength() + body.GetLength() < nFieldSize) out += fill;
  out += body;
  if (negative && !out.IsEmpty()) out.SetAt(0, '-');
  return out;
}

CString* CQVEdit::GetText(CString* pOut, int nFieldType, int nFieldSize, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  CString text = m_bMasked ? m_strMaskValue : WindowText();
  text.Remove(',');
  formparts::CBaseEdit* object = EditObject();
  if (nFieldType == 1 && object != nullptr)
    text = FitToField(text, nFieldSize, object->GetDataFill(), object->GetDSPKind() == kNumeric);
  *pOut = text;
  return pOut;
}

void CQVEdit::SetBindingFont(CFont* pFont) {
  SendFont(this, pFont);
  CIFControl::SetControlFont(pFont);
}

// A password edit keeps its text out of the screen's saved state.
void CQVEdit::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  if (GetSafeHwnd() == nullptr || DisplayKind() == kPassword) return;
  _variant_t value(static_cast<const char*>(WindowText()));
  WriteSavedValue(pParent, pDocument, value);
}

void CQVEdit::LoadValue(IXMLDOMElementPtr pParent) {
  if (GetSafeHwnd() == nullptr || DisplayKind() == kPassword) return;
  const _variant_t value = ReadSavedValue(pParent);
  if (value.vt == VT_NULL) return;
  CVCBaseEdit::SetWindowText(ArgText(value));
}

// ---- Script members ---------------------------------------------------------------------------------

HRESULT CQVEdit::InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) {
  formparts::CBaseEdit* object = EditObject();
  const bool live = GetSafeHwnd() != nullptr;
  switch (id) {
    case memberText:
      if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (!args.empty() && live) CVCBaseEdit::SetWindowText(ArgText(args.back()));
      } else {
        PutText(result, WindowText());
      }
      return S_OK;
    case memberGetText:
      PutText(result, WindowText());
      return S_OK;
    case memberSetText:
      if (live) CVCBaseEdit::SetWindowText(ArgText(args[0]));
      return S_OK;
    case memberSetTextColor: {
      const COLORREF clr = static_cast<COLORREF>(ArgLong(args[0]));
      if (object != nullptr) object->SetTextColor(clr);
      CVCBaseEdit::SetTextColor(clr);
      return S_OK;
    }
    case memberGetMaxLength:
      PutLong(result, m_nMaxLength > 0 ? m_nMaxLength : -1);
      return S_OK;
    case memberSetMaxLength: {
      const LONG length = ArgLong(args[0]);
      if (length < 0 || !live) return S_OK;
      SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
      m_nMaxLength = static_cast<int>(SendMessage(EM_GETLIMITTEXT, 0, 0));
      return S_OK;
    }
    case memberSetPassMode:
      if (live) SendMessage(EM_SETPASSWORDCHAR, ArgLong(args[0]) != 0 ? '*' : 0, 0);
      return S_OK;
    case memberSetReadMode:
      if (live) SendMessage(EM_SETREADONLY, ArgLong(args[0]) != 0, 0);
      return S_OK;
    case memberSetSel:
      if (live) CVCBaseEdit::SetSel(static_cast<int>(ArgLong(args[0])), static_cast<int>(ArgLong(args[1])), FALSE);
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
