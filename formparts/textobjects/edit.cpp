#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "formparts/textobjects.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

constexpr int kQuotedText = 40;

// A signed 64-bit attribute, or nDefault when it is missing; a value that does not convert
// raises the load error of the attribute.
long long ReadLongLong(IXMLDOMElementPtr pElement, LPCTSTR lpszName, long long nDefault) {
  const _variant_t value = pElement->getAttribute(lpszName);
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return nDefault;
  _variant_t out;
  const HRESULT hr = ::VariantChangeType(&out, &value, 0, VT_I8);
  if (SUCCEEDED(hr)) return out.llVal;
  CString text;
  if (value.vt == VT_BSTR) text = static_cast<const char*>(_bstr_t(value.bstrVal));
  if (text.GetLength() > kQuotedText) text = text.Left(kQuotedText) + "...";
  CString why;
  why.Format("attribute %s \"%s\" is not a 64-bit number", lpszName, text.GetString());
  ThrowFormError(hr, pElement, why);
}

void WriteLongLong(IXMLDOMElementPtr pElement, LPCTSTR lpszName, long long nValue) {
  CString text;
  text.Format("%lld", nValue);
  WriteText(pElement, lpszName, text);
}

}  // namespace

CBaseEdit::CBaseEdit()
    : m_nLimitLength(0),
      m_nDSPKind(0),
      m_bReadOnly(FALSE),
      m_bUseComma(FALSE),
      m_nRangeMin(0),
      m_nRangeMax(0),
      m_nDataFill(0),
      m_bUseMask(FALSE),
      m_bMultiLine(FALSE),
      m_bVScroll(FALSE),
      m_bHScroll(FALSE) {
  Clear();
}

CBaseEdit::~CBaseEdit() = default;

void CBaseEdit::Clear() {
  CBaseObject::Clear();
  SetFaceColor(::GetSysColor(COLOR_WINDOW));
  SetBorderStyle(kBorderSunken);
  SetLimitLength(255);
  SetDSPKind(0);
  SetReadOnly(FALSE);
  SetUseComma(FALSE);
  SetRange(kClearedRangeMin, kClearedRangeMax);
  SetDataFill(0);
  SetMaskStr("");
  SetUseMask(FALSE);
  SetMultiLine(FALSE);
  SetUseVScroll(FALSE);
  SetUseHScroll(FALSE);
}

CBaseObject* CBaseEdit::CreateObject() { return new CBaseEdit; }

void CBaseEdit::Copy(CBaseObject* pSource) {
  if (pSource == nullptr || pSource == this) return;
  CBaseObject::Copy(pSource);
  auto* source = dynamic_cast<CBaseEdit*>(pSource);
  if (source == nullptr) return;
  SetLimitLength(source->GetLimitLength());
  SetDSPKind(source->GetDSPKind());
  SetReadOnly(source->IsReadOnly());
  SetUseComma(source->IsUseComma());
  SetRange(source->GetRangeMin(), source->GetRangeMax());
  SetDataFill(source->GetDataFill());
  SetMaskStr(source->GetMaskStr());
  SetUseMask(source->IsUseMasK());
  SetMultiLine(source->IsUseMultiLine());
  SetUseVScroll(source->IsUseVScroll());
  SetUseHScroll(source->IsUseHScroll());
}

void CBaseEdit::SetLimitLength(int nLength) { m_nLimitLength = nLength; }
int CBaseEdit::GetLimitLength() { return m_nLimitLength; }
void CBaseEdit::SetDSPKind(int nKind) { m_nDSPKind = nKind; }
int CBaseEdit::GetDSPKind() { return m_nDSPKind; }
void CBaseEdit::SetReadOnly(BOOL bReadOnly) { m_bReadOnly = bReadOnly; }
BOOL CBaseEdit::IsReadOnly() { return m_bReadOnly; }
void CBaseEdit::SetUseComma(BOOL bUse) { m_bUseComma = bUse; }
BOOL CBaseEdit::IsUseComma() { return m_bUseComma; }

void CBaseEdit::SetRange(long long nMin, long long nMax) {
  SetRangeMin(nMin);
  SetRangeMax(nMax);
}

void CBaseEdit::SetRangeMin(long long nMin) { m_nRangeMin = nMin; }
void CBaseEdit::SetRangeMax(long long nMax) { m_nRangeMax = nMax; }

void CBaseEdit::GetRange(long long& nMin, long long& nMax) {
  nMin = GetRangeMin();
  nMax = GetRangeMax();
}

long long CBaseEdit::GetRangeMin() { return m_nRangeMin; }
long long CBaseEdit::GetRangeMax() { return m_nRangeMax; }
void CBaseEdit::SetDataFill(int nFill) { m_nDataFill = nFill; }
int CBaseEdit::GetDataFill() { return m_nDataFill; }
void CBaseEdit::SetUseMask(BOOL bUse) { m_bUseMask = bUse; }
BOOL CBaseEdit::IsUseMasK() { return m_bUseMask; }
void CBaseEdit::SetMaskStr(CString strMask) { m_strMask = strMask; }
CString CBaseEdit::GetMaskStr() { return m_strMask; }
void CBaseEdit::SetMultiLine(BOOL bMulti) { m_bMultiLine = bMulti; }
BOOL CBaseEdit::IsUseMultiLine() { return m_bMultiLine; }
void CBaseEdit::SetUseVScroll(BOOL bUse) { m_bVScroll = bUse; }
BOOL CBaseEdit::IsUseVScroll() { return m_bVScroll; }
void CBaseEdit::SetUseHScroll(BOOL bUse) { m_bHScroll = bUse; }
BOOL CBaseEdit::IsUseHScroll() { return m_bHScroll; }

void CBaseEdit::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  pDC->FillSolidRect(&rect, IsReadOnly() ? ::GetSysColor(COLOR_BTNFACE) : GetFaceColor());
  switch (GetBorderStyle()) {
    case kBorderSunken: CBaseDrawHelper::Draw3DSunkenRect(pDC, rect); break;
    case kBorderEmbossed: CBaseDrawHelper::Draw3DEmbossRect(pDC, rect); break;
    case kBorderTextFrame: {
      const COLORREF clr = ::GetSysColor(COLOR_WINDOWTEXT);
      pDC->Draw3dRect(&rect, clr, clr);
      break;
    }
    default: break;
  }
}

void CBaseEdit::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  IXMLDOMElementPtr p = pChild;
  SetLimitLength(ReadLong(p, "LimitLength", 255));
  SetDSPKind(ReadLong(p, "DSPKind", 0));
  SetReadOnly(ReadLong(p, "ReadOnly", 0));
  SetUseComma(ReadLong(p, "UseComma", 0));
  SetRangeMin(ReadLongLong(p, "RangeMin", kReadRangeMin));
  SetRangeMax(ReadLongLong(p, "RangeMax", kReadRangeMax));
  SetDataFill(ReadLong(p, "DataFill", 0));
  SetMaskStr(ReadText(p, "MaskStr", ""));
  SetUseMask(ReadLong(p, "UseMask", 0));
  SetMultiLine(ReadLong(p, "MultiLine", 0));
  SetUseVScroll(ReadLong(p, "VScroll", 0));
  SetUseHScroll(ReadLong(p, "HScroll", 0));
}

void CBaseEdit::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "Edit");
  WriteLong(p, "LimitLength", GetLimitLength());
  WriteLong(p, "DSPKind", GetDSPKind());
  WriteLong(p, "ReadOnly", IsReadOnly());
  WriteLong(p, "UseComma", IsUseComma());
  WriteLongLong(p, "RangeMin", GetRangeMin());
  WriteLongLong(p, "RangeMax", GetRangeMax());
  WriteLong(p, "DataFill", GetDataFill());
  WriteLong(p, "UseMask", IsUseMasK());
  WriteText(p, "MaskStr", GetMaskStr());
  WriteLong(p, "MultiLine", IsUseMultiLine());
  WriteLong(p, "VScroll", IsUseVScroll());
  WriteLong(p, "HScroll", IsUseHScroll());
  pElement->appendChild(p);
}

}  // namespace formparts
