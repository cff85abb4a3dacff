// CQVDateTime: the script-visible date control in its three forms (long date, year/month/day,
// year/month), its script members, change event and automatic request, binding and saved state.
#include <cstdio>
#include <ctime>

#include "formparts/accountinputs.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {92E590DC-501B-4747-8E99-6A2223EABB14}
constexpr CLSID kDateClsid = {0x92E590DC, 0x501B, 0x4747, {0x8E, 0x99, 0x6A, 0x22, 0x23, 0xEA, 0xBB, 0x14}};
// {10BC451B-E946-46D0-99F0-5A66410177CE}
constexpr IID kDateDispatch = {0x10BC451B, 0xE946, 0x46D0, {0x99, 0xF0, 0x5A, 0x66, 0x41, 0x01, 0x77, 0xCE}};
// {8C576742-5465-4B3E-B736-596CF610EE8E}
constexpr IID kDateEvents = {0x8C576742, 0x5465, 0x4B3E, {0xB7, 0x36, 0x59, 0x6C, 0xF6, 0x10, 0xEE, 0x8E}};

const AutomationClass kDateClass{
    "QVDateTime",
    kDateClsid,
    kDateDispatch,
    kDateEvents,
    {
        {"GetMode", AutomationMember::kMethod, VT_I4, {}},
        {"GetDate", AutomationMember::kMethod, VT_BSTR, {}},
        {"SetDate", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
    },
    {
        {"OnChange", VT_EMPTY, {}},
    },
};
FORMRUNNER_REGISTER_CLASS(kDateClass);

constexpr int kYearMonth = 2;

}  // namespace

IMPLEMENT_DYNAMIC(CQVDateTime, CColorBaseDateTime)

BEGIN_MESSAGE_MAP(CQVDateTime, CColorBaseDateTime)
ON_NOTIFY_REFLECT_EX(DTN_DATETIMECHANGE, &CQVDateTime::OnDateTimeChange)
ON_WM_SIZE()
END_MESSAGE_MAP()

CQVDateTime::CQVDateTime() : CScriptControl(kDateClass, this), m_pDateObject(nullptr) {}

CQVDateTime::~CQVDateTime() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

int CQVDateTime::DateType() const { return m_pDateObject != nullptr ? m_pDateObject->GetDateType() : 0; }

DWORD CQVDateTime::GetWindowStyle() {
  DWORD style = CIFControl::GetWindowStyle();
  auto* object = static_cast<formparts::CBaseDateTime*>(m_pBaseObject);
  if (object == nullptr) return style;
  if (object->GetDateType() == 0) style |= DTS_LONGDATEFORMAT;
  else if (object->GetDateType() == 1) style |= DTS_SHORTDATECENTURYFORMAT;
  return style;
}

const char* CQVDateTime::FormatFor(int nDateType, int nDspKind) {
  if (nDateType == 1) return nDspKind == 0 ? "yyyy/MM/dd" : nDspKind == 1 ? "yyyy-MM-dd" : nullptr;
  if (nDateType == kYearMonth) return nDspKind == 0 ? "yyyy/MM" : nDspKind == 1 ? "yyyy-MM" : nullptr;
  return nullptr;
}

void CQVDateTime::CreateControl(CWnd* pParent) {
  m_pDateObject = static_cast<formparts::CBaseDateTime*>(m_pBaseObject);
  formparts::CBaseDateTime* object = m_pDateObject;
  if (object == nullptr || pParent == nullptr) return;
  CColorBaseDateTime::SetTextColor(object->GetTextColor());
  if (!Create(GetWindowStyle(), object->GetRect(), pParent, static_cast<UINT>(object->GetCtrlID()))) return;
  // No format of its own: the picker's format for the style (the system's long or short date).
  SetFormat(FormatFor(object->GetDateType(), object->GetDSPKind()));
}

CString CQVDateTime::GetDate() const {
  SYSTEMTIME time = {};
  if (GetSafeHwnd() == nullptr || GetTime(&time) != GDT_VALID) return CString();
  CString text;
  if (DateType() == kYearMonth) text.Format("%04d%02d", time.wYear, time.wMonth);
  else text.Format("%04d%02d%02d", time.wYear, time.wMonth, time.wDay);
  return text;
}

BOOL CQVDateTime::SetDate(const CString& strDigits) {
  if (strDigits.GetLength() != 8 || GetSafeHwnd() == nullptr) return TRUE;
  int year = 0, month = 0, day = 0;
  if (std::sscanf(strDigits.GetString(), "%04d%02d%02d", &year, &month, &day) != 3) return FALSE;
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return FALSE;
  // A day past the end of its month rolls over into the next one.
  std::tm parts = {};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  if (std::mktime(&parts) == static_cast<std::time_t>(-1)) return FALSE;
  SYSTEMTIME time = {};
  time.wYear = static_cast<WORD>(parts.tm_year + 1900);
  time.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time.wDay = static_cast<WORD>(parts.tm_mday);
  time.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  return SetTime(&time);
}

BOOL CQVDateTime::OnDateTimeChange(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
  if (pResult != nullptr) *pResult = 0;
  CScreenManager* manager = OwningManager();
  if (manager == nullptr || !manager->IsInitialized()) return FALSE;
  CScreenManager::CEntry entry(manager);
  FireKeyedEvent(eventChange, {});
  if (m_pDateObject != nullptr && m_pDateObject->IsAutoREQ() && m_pDateObject->GetTRID() > 0) {
    manager->SendTRRequest(m_pDateObject->GetTRID(), FALSE);
    manager->SetRefocusControl(this);
  }
  return FALSE;
}

void CQVDateTime::OnSize(UINT nType, int cx, int cy) {
  CIFBaseControl::SetSizeRate(GetRatioX(), GetRatioY());
  CColorBaseDateTime::OnSize(nType, cx, cy);
}

CString* CQVDateTime::GetText(CString* pOut, int /*nFieldType*/, int /*nFieldSize*/, BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  pOut->Empty();
  if (GetSafeHwnd() != nullptr) GetWindowText(*pOut);
  pOut->Remove('-');
  pOut->Remove('/');
  return pOut;
}

void CQVDateTime::SetBindingFont(CFont* pFont) {
  SendFont(this, pFont);
  CIFControl::SetControlFont(pFont);
}

void CQVDateTime::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  if (m_pDateObject == nullptr || !m_pDateObject->IsSerialize()) return;
  _variant_t value(static_cast<const char*>(GetDate()));
  WriteSavedValue(pParent, pDocument, value);
}

void CQVDateTime::LoadValue(IXMLDOMElementPtr pParent) {
  if (m_pDateObject == nullptr || !m_pDateObject->IsSerialize()) return;
  const _variant_t value = ReadSavedValue(pParent);
  if (value.vt != VT_NULL) SetDate(ArgText(value));
}

HRESULT CQVDateTime::InvokeMember(DISPID id, WORD /*flags*/, std::vector<VARIANT>& args, VARIANT* result) {
  switch (id) {
    case memberGetMode:
      PutLong(result, DateType());
      return S_OK;
    case memberGetDate:
      PutText(result, GetDate());
      return S_OK;
    case memberSetDate:
      return SetDate(ArgText(args[0])) ? S_OK : E_INVALIDARG;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
