#include <cstdlib>
#include <cstring>

#include "buttons/caption.h"
#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "formparts/form.h"
#include "formparts/textobjects.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "platform/mbstring.h"

namespace formparts {
namespace {

constexpr COLORREF kMarkUp = RGB(254, 0, 2);
constexpr COLORREF kMarkDown = RGB(2, 60, 186);
constexpr TCHAR kDesignMode = '0';
constexpr LONGLONG kDateTimeSplit = 100000000;

// The separators of dates and times; item 2 names the unit words' kind.
const char kDSPItems[] = "/|:|한글|-";
constexpr int kUnitWordsKind = 2;

// The items of a ';' list; an empty list has none.
void SplitList(const CString& strList, CStringArray& items) {
  items.RemoveAll();
  if (strList.IsEmpty()) return;
  int start = 0;
  for (int end = strList.Find(';'); end >= 0; end = strList.Find(';', start)) {
    items.Add(strList.Mid(start, end - start));
    start = end + 1;
  }
  items.Add(strList.Mid(start));
}

// "0" or "0." followed by zeros only.
bool IsPlainZero(const CString& strText) {
  if (strText == "0") return true;
  CString trimmed = strText;
  trimmed.TrimRight('0');
  return trimmed.GetLength() == 2 && strText.Left(2) == "0.";
}

CBaseForm* ParentForm(void* pParent) { return static_cast<CBaseForm*>(pParent); }

}  // namespace

CBaseStatic::CBaseStatic()
    : m_nLimitLength(0),
      m_nDSPKind(kStaticText),
      m_nDateDSPKind(0),
      m_nDateOPTKind(0),
      m_nTimeOPTKind(0),
      m_bUseComma(FALSE),
      m_bUseSign(FALSE),
      m_bUsePSign(FALSE),
      m_bDrawObject(FALSE),
      m_bUseNumColor(FALSE),
      m_clrPlus(0),
      m_clrMinus(0),
      m_clrZero(0),
      m_nZeroDSPKind(0),
      m_bSaveRcvData(FALSE),
      m_nSignState(0) {
  Clear();
}

CBaseStatic::~CBaseStatic() = default;

void CBaseStatic::Clear() {
  // The base empties the title through SetTitle: as plain text, so that it stays empty.
  m_nDSPKind = kStaticText;
  m_bSaveRcvData = FALSE;
  CBaseObject::Clear();
  SetTabStop(FALSE);
  SetLimitLength(255);
  SetDSPKind(kStaticText);
  SetDateDSPKind(0);
  SetDateOPTKind(0);
  SetTimeOPTKind(0);
  SetUseComma(FALSE);
  SetUseSign(FALSE);
  SetUsePSign(FALSE);
  SetDrawObject(TRUE);
  SetUseNumColor(FALSE);
  SetPlusColor(RGB(255, 0, 0));
  SetMinusColor(RGB(0, 0, 255));
  SetZeroColor(RGB(0, 0, 0));
  SetZeroDSPKind(0);
  SetFixBkgnd(FALSE);
  SetSaveRcvData(FALSE);
  SetDiplayData("");
  SetTransData("");
  m_nSignState = 0;
  m_strData.Empty();
}

CBaseObject* CBaseStatic::CreateObject() { return new CBaseStatic; }

void CBaseStatic::Copy(CBaseObject* pSource) {
  if (pSource == nullptr || pSource == this) return;
  CBaseObject::Copy(pSource);
  auto* source = dynamic_cast<CBaseStatic*>(pSource);
  if (source == nullptr) return;
  SetLimitLength(source->GetLimitLength());
  SetDSPKind(source->GetDSPKind());
  SetDateDSPKind(source->GetDateDSPKind());
  SetDateOPTKind(source->GetDateOPTKind());
  SetTimeOPTKind(source->GetTimeOPTKind());
  SetUseComma(source->IsUseComma());
  SetUseSign(source->IsUseSign());
  SetUsePSign(source->IsUsePSign());
  SetDrawObject(source->IsDrawObject());
  SetUseNumColor(source->IsUseNumColor());
  SetPlusColor(source->GetPlusColor());
  SetMinusColor(source->GetMinusColor());
  SetZeroColor(source->GetZeroColor());
  SetZeroDSPKind(source->GetZeroDSPKind());
  SetFixBkgnd(source->IsFixBkgnd());
  SetSaveRcvData(source->IsSaveRcvData());
  SetDiplayData(source->GetDisplayData());
  SetTransData(source->GetTransData());
}

void CBaseStatic::SetLimitLength(int nLength) { m_nLimitLength = nLength; }
void CBaseStatic::SetDSPKind(int nKind) { m_nDSPKind = nKind; }
void CBaseStatic::SetDateDSPKind(int nKind) { m_nDateDSPKind = nKind; }
void CBaseStatic::SetDateOPTKind(int nKind) { m_nDateOPTKind = nKind; }
void CBaseStatic::SetTimeOPTKind(int nKind) { m_nTimeOPTKind = nKind; }
void CBaseStatic::SetUseComma(BOOL bUse) { m_bUseComma = bUse; }
void CBaseStatic::SetUseSign(BOOL bUse) { m_bUseSign = bUse; }
void CBaseStatic::SetUsePSign(BOOL bUse) { m_bUsePSign = bUse; }
void CBaseStatic::SetDrawObject(BOOL bDraw) { m_bDrawObject = bDraw; }
void CBaseStatic::SetUseNumColor(BOOL bUse) { m_bUseNumColor = bUse; }
void CBaseStatic::SetPlusColor(COLORREF clr) { m_clrPlus = clr; }
void CBaseStatic::SetMinusColor(COLORREF clr) { m_clrMinus = clr; }
void CBaseStatic::SetZeroColor(COLORREF clr) { m_clrZero = clr; }
void CBaseStatic::SetZeroDSPKind(int nKind) { m_nZeroDSPKind = nKind; }
void CBaseStatic::SetSaveRcvData(BOOL bSave) { m_bSaveRcvData = bSave; }
void CBaseStatic::SetDiplayData(CString strData) { m_strDisplayData = strData; }
void CBaseStatic::SetTransData(CString strData) { m_strTransData = strData; }

// ---- Display text ---------------------------------------------------------------------------

void CBaseStatic::SetTitle(CString strTitle) {
  if (m_bSaveRcvData) m_strData = strTitle;
  const LONGLONG value = ::_atoi64(strTitle);
  CString text;
  switch (m_nDSPKind) {
    case kStaticText:
    case kStaticUpDownMark: text = strTitle; break;
    case kStaticCodeLookup: text = LookupText(strTitle); break;
    case kStaticNumber: text = NumberText(strTitle); break;
    case kStaticDate: text = GetDateString(static_cast<UINT>(value)); break;
    case kStaticTime: text = GetTimeString(static_cast<UINT>(value)); break;
    case kStaticDateTime: {
      const LONGLONG date = value / kDateTimeSplit;
      const LONGLONG time = value - date * kDateTimeSplit;
      text = GetDateString(static_cast<UINT>(date)) + GetTimeString(static_cast<UINT>(time));
      break;
    }
    default: break;
  }
  CBaseObject::SetTitle(text);
}

CString CBaseStatic::LookupText(const CString& strText) {
  m_strData = strText;
  if (m_strTransData.IsEmpty() && m_strDisplayData.IsEmpty()) return CString();
  CStringArray codes, texts;
  SplitList(m_strTransData, codes);
  SplitList(m_strDisplayData, texts);
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
    if (codes[i] != strText) continue;
    if (i < texts.GetSize()) return texts[i];
    m_strData.Empty();
    return "Error!";
  }
  return CString();
}

CString CBaseStatic::NumberText(const CString& strText) {
  if (strText.IsEmpty() || strText == "-") return strText;
  const LONGLONG value = ::_atoi64(strText);
  const double number = std::atof(strText);
  const int point = strText.Find('.');
  const bool hasFraction = number != static_cast<double>(value) || point >= 0;

  if (number == 0) {
    m_nSignState = 0;
    const bool plain = IsPlainZero(strText);
    switch (m_nZeroDSPKind) {
      case 0: return strText;
      case 1: return plain ? CString() : strText;
      case 2: return plain ? CString("-") : strText;
      default: return CString();
    }
  }

  m_nSignState = number > 0 ? 1 : -1;
  CString text;
  if (!m_bUseSign) {
    // Unsigned, so that the smallest 64-bit value has a magnitude too.
    const ULONGLONG magnitude = value < 0 ? 0ULL - static_cast<ULONGLONG>(value) : static_cast<ULONGLONG>(value);
    text.Format("%llu", magnitude);
  } else if (m_nSignState == 1 && m_bUsePSign) {
    text.Format("+%lld", value);
  } else if (m_nSignState == -1 && value == 0) {
    text.Format("-%lld", value);
  } else {
    text.Format("%lld", value);
  }
  if (m_bUseComma) text = ConvComma(text, text.GetLength(), 0);
  if (hasFraction && point >= 0) {
    const int next = strText.Find('.', point + 1);
    text += "." + (next < 0 ? strText.Mid(point + 1) : strText.Mid(point + 1, next - point - 1));
  }
  return text;
}

CString CBaseStatic::GetDSPItem(int nIndex) {
  CString item;
  if (nIndex < 0 || !AfxExtractSubString(item, kDSPItems, nIndex, '|')) return CString();
  return item;
}

CString CBaseStatic::GetDateString(UINT nValue) {
  const int year = static_cast<int>(nValue / 10000);
  const int month = static_cast<int>((nValue % 10000) / 100);
  const int day = static_cast<int>(nValue % 100);
  const bool words = m_nDateOPTKind == kUnitWordsKind;
  const CString sep = GetDSPItem(m_nDateOPTKind);
  CString text;
  switch (m_nDateDSPKind) {
    case 0:
      if (words)
        text.Format("%04d년%02d월%02d일", year, month, day);
      else
        text.Format("%04d%s%02d%s%02d", year, sep.GetString(), month, sep.GetString(), day);
      break;
    case 1:
      if (words)
        text.Format("%02d월%02d일%04d년", month, day, year);
      else
        text.Format("%02d%s%02d%s%04d", month, sep.GetString(), day, sep.GetString(), year);
      break;
    case 2:
      if (words)
        text.Format("%02d년%02d월%02d일", year % 100, month, day);
      else
        text.Format("%02d%s%02d%s%02d", year % 100, sep.GetString(), month, sep.GetString(), day);
      break;
    case 3:
      if (words)
        text.Format("%02d월%02d일%02d년", month, day, year % 100);
      else
        text.Format("%02d%s%02d%s%02d", month, sep.GetString(), day, sep.GetString(), year % 100);
      break;
    default: break;
  }
  return text;
}

CString CBaseStatic::GetTimeString(UINT nValue) {
  const int kind = m_nTimeOPTKind;
  if (kind < 0 || kind > 3) return CString();
  const bool words = kind == kUnitWordsKind;
  const CString sep = GetDSPItem(kind);
  const char* s = sep.GetString();
  CString digits;
  digits.Format("%d", static_cast<int>(nValue));
  CString text;
  switch (digits.GetLength()) {
    case 8: {
      const UINT h = nValue / 1000000, m = (nValue / 10000) % 100, sec = (nValue / 100) % 100;
      if (words)
        text.Format("%02d시%02d분%02d초", h, m, sec);
      else
        text.Format("%02d%s%02d%s%02d", h, s, m, s, sec);
      break;
    }
    case 6: {
      const UINT h = nValue / 10000, m = (nValue / 100) % 100, sec = nValue % 100;
      if (words)
        text.Format("%02d시%02d분%02d초", h, m, sec);
      else
        text.Format("%02d%s%02d%s%02d", h, s, m, s, sec);
      break;
    }
    case 4: {
      const UINT h = nValue / 100, m = nValue % 100;
      if (words)
        text.Format("%02d시%02d분", h, m);
      else
        text.Format("%02d%s%02d", h, s, m);
      break;
    }
    default: break;
  }
  return text;
}

CString CBaseStatic::ConvComma(const char* pszText, int nLength, int nTrailing) {
  if (pszText == nullptr || nLength <= 0) return CString();
  const int length = static_cast<int>(::strnlen(pszText, static_cast<size_t>(nLength)));
  const CString all(pszText, length);
  CString sign;
  int start = 0;
  if (all[0] == '-' || all[0] == '+') {
    sign = all.Left(1);
    start = 1;
  }
  int end = length;
  if (nTrailing > 0) {
    end = nTrailing < length - start ? length - nTrailing : start;
    if (end > start && all[end - 1] == '.') --end;
  }
  const CString digits = all.Mid(start, end - start);
  CString grouped;
  const int count = digits.GetLength();
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return sign + grouped + all.Mid(end);
}

// ---- Drawing --------------------------------------------------------------------------------

void CBaseStatic::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  CBaseForm* form = ParentForm(GetParent());
  const bool design = form != nullptr && form->GetFormMode() == kDesignMode;
  // The designer shows the caption font; the runtime the object's own.
  const LOGFONTA logFont = design ? CaptionFont(this) : GetFont();
  CFont font;
  font.CreateFontIndirect(&logFont);
  pDC->SelectObject(&font);

  if (m_nDSPKind == kStaticUpDownMark) {
    const int code = design ? 2 : std::atoi(GetTitle());
    switch (code) {
      case 0:
      case 3: break;
      case 1: CBaseDrawHelper::DrawUpLimitMark(pDC, rect, kMarkUp); break;
      case 4: CBaseDrawHelper::DrawDownLimitMark(pDC, rect, kMarkDown); break;
      case 5: CBaseDrawHelper::DrawDownMark(pDC, rect, kMarkDown); break;
      default: CBaseDrawHelper::DrawUpMark(pDC, rect, kMarkUp); break;
    }
  } else {
    if (IsFixBkgnd()) pDC->FillSolidRect(&rect, GetFaceColor());
    if (GetBorderStyle() != 0) CBaseDrawHelper::DrawBorder(pDC, rect, GetBorderStyle());
    pDC->SetBkMode(TRANSPARENT);
    COLORREF colour = GetTextColor();
    if (m_nDSPKind == kStaticNumber && m_bUseNumColor)
      colour = m_nSignState == 1 ? m_clrPlus : m_nSignState == -1 ? m_clrMinus : m_clrZero;
    pDC->SetTextColor(colour);
    CString title = GetTitle();
    pDC->DrawText(title, &rect, CaptionFormat(GetHAlign()));
  }
  // The font made here goes with this call: leave the DC with a stock one.
  pDC->SelectStockObject(ANSI_VAR_FONT);
}

// ---- The file -------------------------------------------------------------------------------

void CBaseStatic::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (!IsElementNamed(pChild, "Property")) return;
  IXMLDOMElementPtr p = pChild;
  SetLimitLength(ReadLong(p, "Length", 255));
  SetDSPKind(ReadLong(p, "DSP", kStaticText));
  SetDateDSPKind(ReadLong(p, "DateDSP", 0));
  SetDateOPTKind(ReadLong(p, "DateOPT", 0));
  SetTimeOPTKind(ReadLong(p, "TimeOPT", 0));
  SetUseComma(ReadLong(p, "UComma", 0));
  SetUseSign(ReadLong(p, "USign", 0));
  SetUsePSign(ReadLong(p, "UPSign", 0));
  SetDrawObject(ReadLong(p, "UDObj", 0));
  SetUseNumColor(ReadLong(p, "UNumCLR", 0));
  SetPlusColor(ReadULong(p, "clrPlus", RGB(255, 0, 0)));
  SetMinusColor(ReadULong(p, "clrMinus", RGB(0, 0, 255)));
  SetZeroColor(ReadULong(p, "clrZero", RGB(0, 0, 0)));
  SetZeroDSPKind(ReadLong(p, "ZeroDSP", 0));
  SetSaveRcvData(ReadLong(p, "bSaveRcvData", 0));
  SetDiplayData(ReadText(p, "DisplayData", ""));
  SetTransData(ReadText(p, "TransData", ""));
}

void CBaseStatic::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "Static");
  WriteLong(p, "Length", m_nLimitLength);
  WriteLong(p, "DSP", m_nDSPKind);
  WriteLong(p, "DateDSP", m_nDateDSPKind);
  WriteLong(p, "DateOPT", m_nDateOPTKind);
  WriteLong(p, "TimeOPT", m_nTimeOPTKind);
  WriteLong(p, "UComma", m_bUseComma);
  WriteLong(p, "USign", m_bUseSign);
  WriteLong(p, "UPSign", m_bUsePSign);
  WriteLong(p, "UDObj", m_bDrawObject);
  WriteLong(p, "UNumCLR", m_bUseNumColor);
  WriteULong(p, "clrPlus", m_clrPlus);
  WriteULong(p, "clrMinus", m_clrMinus);
  WriteULong(p, "clrZero", m_clrZero);
  WriteLong(p, "ZeroDSP", m_nZeroDSPKind);
  WriteLong(p, "bSaveRcvData", m_bSaveRcvData);
  WriteText(p, "DisplayData", m_strDisplayData);
  WriteText(p, "TransData", m_strTransData);
  pElement->appendChild(p);
}

}  // namespace formparts
