// The Option data object: the option product and its contract months.
#include <cstdlib>

#include "autoshared/ini.h"
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

// Field `index` of the text split at the separator; empty when it is missing.
CString Piece(const CString& text, char separator, int index) {
  // For "a;b;c" and index 1, the loop finds the first separator at 1 and moves start to 2; the
  // next one is at 3, so Mid(2, 1) gives "b". Index 3 runs out of separators and gives an empty
  // string.
  int start = 0;
  for (int i = 0; i < index; ++i) {
    const int at = text.Find(separator, start);
    if (at < 0) return CString();
    start = at + 1;
  }
  const int end = text.Find(separator, start);
  // The last field has no separator behind it and runs to the end of the text.
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

int CountOf(const CString& text, char ch) {
  int n = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == ch) ++n;
  return n;
}

}  // namespace

CBaseOptionData::CBaseOptionData(const char* lpszClassName) : CBaseObject(lpszClassName) {
  char table[256] = {};
  ::GetPrivateProfileString("IPC", "OptionTable", "", table, sizeof(table), ".\\autostudio.ipc");
  // Without a configured table the product stays empty, and CheckProperty returns 0 until a code
  // and a name are set or loaded.
  if (table[0] == '\0') return;
  CString path;
  // The base folder is joined without adding a separator: "C:\App\" and "opt.ini" give
  // "C:\App\Spot\opt.ini".
  path.Format("%s%s%s", GetSpotBaseFolder().GetString(), "Spot\\", table);
  EZIni ini(path);
  const CString code = ini["Option"]["DefCode"].operator CString();
  const CString monthly = ini["Option"]["DefMonthly"].operator CString();
  // DefCode holds code, name and goods in that order, parted by semicolons.
  m_goods.strCode = Piece(code, ';', 0);
  m_goods.strName = Piece(code, ';', 1);
  m_goods.strGoods = Piece(code, ';', 2);
  SetMonthly(monthly);
}

// Builds the form that SetMonthly reads back: the count, then each entry, with a bar after every
// part. Entries "A" and "B" give "2|A|B|", and an empty list gives "0|".
CString CBaseOptionData::GetMonthly() const {
  CString text;
  text.Format("%d|", static_cast<int>(m_goods.arMonthly.GetSize()));
  for (INT_PTR i = 0; i < m_goods.arMonthly.GetSize(); ++i) text += m_goods.arMonthly[i] + "|";
  return text;
}

void CBaseOptionData::SetMonthly(CString strMonthly) {
  int count = std::atoi(Piece(strMonthly, '|', 0));
  // A count beyond the entries the text can hold (one per '|') is cut; a negative one is none.
  const int bars = CountOf(strMonthly, '|');
  // The count comes from the text and sets the array size, so it has to be bounded. "5|A|" has two
  // bars, so 5 becomes 2; the first entry is "A" and the second is empty.
  if (count < 0) count = 0;
  if (count > bars) count = bars;
  m_goods.arMonthly.RemoveAll();
  m_goods.arMonthly.SetSize(count);
  // Field 0 is the count, so entry i is field i + 1.
  for (int i = 0; i < count; ++i) m_goods.arMonthly[i] = Piece(strMonthly, '|', i + 1);
}

CString CBaseOptionData::GetMonthly(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_goods.arMonthly.GetSize()) return CString();
  return m_goods.arMonthly[nIndex];
}

// Replaces an existing entry only; an index outside the list is ignored and never makes it grow.
// The text must not contain '|', or the saved list would split differently when loaded.
void CBaseOptionData::SetMonthly(int nIndex, CString strMonth) {
  if (nIndex < 0 || nIndex >= m_goods.arMonthly.GetSize()) return;
  m_goods.arMonthly[nIndex] = strMonth;
}

// An entry is itself a list parted by semicolons, and this is its second field: "M1;U1" gives
// "U1". A bad index gives an empty entry and so an empty result.
CString CBaseOptionData::GetUnderlying(int nIndex) const { return Piece(GetMonthly(nIndex), ';', 1); }

// Fails without showing a message, so a caller that wants the user told has to do it.
int CBaseOptionData::CheckProperty() { return !m_goods.strCode.IsEmpty() && !m_goods.strName.IsEmpty() ? 1 : 0; }

// Replaces the defaults that the constructor took from the option table, including the whole list
// of months.
int CBaseOptionData::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_goods.strName = xmlattr::Text(pElement, "GoodsName");
  m_goods.strCode = xmlattr::Text(pElement, "GoodsCode");
  m_goods.strGoods = xmlattr::Text(pElement, "GoodsUnderlying");
  SetMonthly(xmlattr::Text(pElement, "GoodsMonthly"));
  return 1;
}

IXMLDOMElementPtr CBaseOptionData::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "GoodsName", m_goods.strName);
  xmlattr::Set(element, "GoodsCode", m_goods.strCode);
  xmlattr::Set(element, "GoodsUnderlying", m_goods.strGoods);
  // The call without an index returns the whole list as one text, which LoadObject passes to
  // SetMonthly.
  xmlattr::Set(element, "GoodsMonthly", GetMonthly());
  return element;
}

}  // namespace autoshared
