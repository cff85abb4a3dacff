#include <time.h>

#include "accountinputs/inputparts.h"
#include "buttons/caption.h"
#include "formparts/accountinputs.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "platform/afxdisp.h"
#include "platform/afxtime.h"
#include "platform/afxwin.h"

namespace formparts {

namespace {

constexpr int kButtonWidth = 20;
constexpr int kTextIndent = 5;
constexpr size_t kTextBufferSize = 128;

// Today's date in local time, from the platform's clock; an unconvertible time raises.
struct tm LocalToday() {
  struct tm local {};
  if (CTime::GetCurrentTime().GetLocalTm(&local) == nullptr) AfxThrowOleException(E_INVALIDARG);
  return local;
}

// The date as the date type and display kind show it, without the weekday of type 0.
CString DateText(const struct tm& date, int nType, int nKind) {
  const char* format = nullptr;
  switch (nType) {
    case 0: format = "%Y년 %m월 %d일 "; break;
    case 1: format = nKind == 1 ? "%Y-%m-%d" : "%Y/%m/%d"; break;
    case 2: format = nKind == 1 ? "%Y-%m" : "%Y/%m"; break;
    default: return CString();
  }
  char buffer[kTextBufferSize];
  if (::strftime(buffer, sizeof(buffer), format, &date) == 0) return CString();
  return CString(buffer);
}

}  // namespace

CBaseDateTime::CBaseDateTime() : m_nDateType(0), m_bSpinCtrl(FALSE), m_nDSPKind(0) { Clear(); }

CBaseDateTime::~CBaseDateTime() = default;

void CBaseDateTime::Clear() {
  CBaseObject::Clear();
  SetDateType(1);
  SetSpinCtrl(FALSE);
  SetDSPKind(1);
}

CBaseObject* CBaseDateTime::CreateObject() { return new CBaseDateTime; }

void CBaseDateTime::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseDateTime>(pSource);
  if (source == nullptr) return;
  SetDateType(source->GetDateType());
  SetSpinCtrl(source->IsSpinCtrl());
  SetDSPKind(source->GetDSPKind());
}

void CBaseDateTime::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  inputparts::DrawWhiteBox(pDC, rect);
  const CRect button(rect.right - kButtonWidth, rect.top, rect.right, rect.bottom);
  if (IsSpinCtrl())
    CBaseDrawHelper::DrawArrowButton(pDC, button, 1, 1, 0);
  else
    CBaseDrawHelper::DrawDnTriangle(pDC, CPoint(rect.right - 10, (rect.top + rect.bottom) / 2 + 1),
                                    CSize(19, rect.Height() - 1));

  const struct tm today = LocalToday();
  CString text = DateText(today, GetDateType(), GetDSPKind());
  if (GetDateType() == 0) text += GetDayOfWeek(static_cast<unsigned short>(today.tm_wday + 1));

  const LOGFONTA logFont = GetFont();
  CFont font;
  font.CreateFontIndirect(&logFont);
  pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetTextColor());
  CRect area(rect.left + kTextIndent, rect.top, rect.right - kButtonWidth, rect.bottom);
  pDC->DrawText(text, &area, CaptionFormat(GetHAlign()));
  pDC->SelectStockObject(ANSI_VAR_FONT);
  font.DeleteObject();
}

void CBaseDateTime::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  SetDateType(ReadLong(pChild, "Type", 1));
  SetDSPKind(ReadLong(pChild, "DSPKind", 1));
}

void CBaseDateTime::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr property = SaveBaseAndNewProperty(pElement, pDocument, "DateTime");
  WriteLong(property, "Type", GetDateType());
  WriteLong(property, "DSPKind", GetDSPKind());
  pElement->appendChild(property);
}

UINT CBaseDateTime::ResizeKind() { return 1; }

void CBaseDateTime::SetDateType(int nType) { m_nDateType = nType; }
int CBaseDateTime::GetDateType() { return m_nDateType; }
void CBaseDateTime::SetSpinCtrl(BOOL bSpin) { m_bSpinCtrl = bSpin; }
BOOL CBaseDateTime::IsSpinCtrl() { return m_bSpinCtrl; }
void CBaseDateTime::SetDSPKind(int nKind) { m_nDSPKind = nKind; }
int CBaseDateTime::GetDSPKind() { return m_nDSPKind; }

CString CBaseDateTime::GetDayOfWeek(unsigned short nDay) {
  switch (nDay) {
    case 2: return "월요일";
    case 3: return "화요일";
    case 4: return "수요일";
    case 5: return "목요일";
    case 6: return "금요일";
    case 7: return "토요일";
    default: return "일요일";
  }
}

}  // namespace formparts
