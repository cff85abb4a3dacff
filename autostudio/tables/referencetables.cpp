// The reference tables.
#include "tables/referencetables.h"

#include <algorithm>
#include <cstring>

#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "basekit/profilebounds.h"
#include "platform/msxml.h"
#include "platform/winprofile.h"

namespace autostudio {

namespace {

// Fills three tables from outside input: object and constant descriptions from an XML document,
// option products from numbered keys of a settings file, and accounts from a fixed-width message.
// The three classes share no state, and a load first drops what its table held, so a refused one
// leaves it empty. The XML loader walks elements through Children and collects members with
// ReadMembers and ReadParameters; the option loader cuts key texts with Fields and reads the
// pieces through FieldAt. The two file loaders report failure with FALSE and a text in m_strError.
CString Attribute(const IXMLDOMElementPtr& element, LPCSTR lpszName) {
  return autoshared::XmlAttributeText(element, lpszName);
}

// The child elements of the tag, in document order.
std::vector<IXMLDOMElementPtr> Children(const IXMLDOMNodePtr& parent, LPCSTR lpszTag) {
  std::vector<IXMLDOMElementPtr> out;
  for (IXMLDOMNodePtr child = parent->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    // A null tag lets elements of any name through, which is how Load takes objects and constants.
    // The _bstr_t from GetnodeName lives until the end of the whole condition, so the pointer
    // handed to strcmp is still valid.
    if (lpszTag != nullptr && std::strcmp(static_cast<const char*>(child->GetnodeName()), lpszTag) != 0) continue;
    out.push_back(IXMLDOMElementPtr(child));
  }
  return out;
}

SpotParameterList ReadParameters(const IXMLDOMElementPtr& parent) {
  SpotParameterList list;
  for (const IXMLDOMElementPtr& p : Children(parent, "Parameter"))
    list.push_back({Attribute(p, "Name"), Attribute(p, "Type"), Attribute(p, "Comment")});
  return list;
}

std::vector<SPOT_MEMBER_INFO> ReadMembers(const IXMLDOMElementPtr& object, LPCSTR lpszTag, int nKind) {
  std::vector<SPOT_MEMBER_INFO> members;
  for (const IXMLDOMElementPtr& m : Children(object, lpszTag)) {
    SPOT_MEMBER_INFO member;
    member.nKind = nKind;
    member.strName = Attribute(m, "Name");
    member.strType = Attribute(m, "Type");
    member.strComment = Attribute(m, "Comment");
    // A method with two Prototype children gets two lists in arPrototypes and leaves arParameters
    // empty.
    if (nKind == kMemberMethod) {
      for (const IXMLDOMElementPtr& prototype : Children(m, "Prototype"))
        member.arPrototypes.push_back(ReadParameters(prototype));
    } else {
      member.arParameters = ReadParameters(m);
    }
    members.push_back(std::move(member));
  }
  return members;
}

// Splits at a separator; a text without one is one field.
std::vector<CString> Fields(const CString& text, char cSep) {
  std::vector<CString> out;
  int start = 0;
  for (;;) {
    // Traced on "a;;b": the separators at 1 and 2 give "a", an empty field and "b". Empty fields
    // are kept because the callers address fields by position.
    const int at = text.Find(cSep, start);
    if (at < 0) {
      out.push_back(text.Mid(start));
      break;
    }
    out.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
  return out;
}

constexpr char kDamagedOptionTable[] = "期权品种表文件%s已损坏(Count超出文件所含的品种), 未读取.";

CString FieldAt(const std::vector<CString>& fields, size_t i) { return i < fields.size() ? fields[i] : CString(); }

CString ProfileText(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey) {
  // Text beyond 4095 characters is cut, since one place of the buffer goes to the closing zero.
  std::vector<char> buffer(4096, '\0');
  ::GetPrivateProfileStringA(lpszSection, lpszKey, "", buffer.data(), static_cast<DWORD>(buffer.size()), lpszFile);
  return buffer.data();
}

}  // namespace

// ---- Object information ------------------------------------------------------------------------

void CObjectInfoTable::Clear() {
  m_arObjects.clear();
  m_arConsts.clear();
}

BOOL CObjectInfoTable::Load(LPCSTR lpszPath) {
  Clear();
  m_strError.Empty();
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) {
    m_strError = autoshared::NoXmlInstanceMessage();
    return FALSE;
  }
  autoshared::XmlReadError why = autoshared::XmlReadError::kNone;
  if (!autoshared::CSecurityXML::ReadDecryptWideXML(document, lpszPath, &why)) {
    m_strError.Format("%s: %s", lpszPath, autoshared::CSecurityXML::DescribeReadError(why));
    return FALSE;
  }
  try {
    IXMLDOMNodePtr project = document->selectSingleNode("Project");
    IXMLDOMNodePtr objects = project != nullptr ? project->selectSingleNode("Objects") : nullptr;
    if (objects == nullptr) {
      m_strError.Format("%s: %s", lpszPath, project == nullptr ? "no Project element" : "no Objects element");
      return FALSE;
    }
    for (const IXMLDOMElementPtr& element : Children(objects, nullptr)) {
      SPOT_OBJECT_INFO object;
      object.strName = Attribute(element, "Name");
      object.strComment = Attribute(element, "Comment");
      object.arProperties = ReadMembers(element, "Property", kMemberProperty);
      object.arMethods = ReadMembers(element, "Method", kMemberMethod);
      object.arEvents = ReadMembers(element, "Event", kMemberEvent);
      m_arObjects.push_back(std::move(object));
    }
    if (IXMLDOMNodePtr consts = project->selectSingleNode("Consts")) {
      for (const IXMLDOMElementPtr& c : Children(consts, nullptr))
        m_arConsts.push_back({Attribute(c, "Name"), Attribute(c, "Value"), Attribute(c, "Comment")});
    }
  } catch (_com_error&) {
    // The smart-pointer wrappers throw on a failed call, possibly halfway through the objects;
    // what was collected so far is dropped so that FALSE goes with an empty table.
    Clear();
    m_strError.Format("%s: %s", lpszPath, "not readable as object information");
    return FALSE;
  }
  return TRUE;
}

// ---- Option table ----------------------------------------------------------------------------

BOOL COptionTable::Load(LPCSTR lpszSettingsFile) {
  m_arEntries.clear();
  m_strError.Empty();
  // The count names no more products than the section holds keys for.
  constexpr int kMaxProducts = 10000;
  const int nCount = ProfileListCount(lpszSettingsFile, "Option", "Count", kMaxProducts);
  if (nCount < 0) {
    m_strError.Format(kDamagedOptionTable, lpszSettingsFile);
    return FALSE;
  }
  for (int i = 0; i < nCount; ++i) {
    CString key;
    key.Format("Code%d", i);
    const std::vector<CString> code = Fields(ProfileText(lpszSettingsFile, "Option", key), ';');
    key.Format("Monthly%d", i);
    const std::vector<CString> months = Fields(ProfileText(lpszSettingsFile, "Option", key), '|');
    SPOT_OPTION_ENTRY entry;
    entry.strCode = FieldAt(code, 0);
    entry.strName = FieldAt(code, 1);
    entry.strGoods = FieldAt(code, 2);
    // The first field is the number of months that follow: "2|a|b" gives a and b, "3|a|b" gives a,
    // b and an empty one. The bounds keep a negative or huge number in the file from driving the
    // loop.
    const int nMonths = std::max(0, std::min(atoi(FieldAt(months, 0)), 1000));
    for (int m = 1; m <= nMonths; ++m) entry.arMonths.push_back(FieldAt(months, static_cast<size_t>(m)));
    m_arEntries.push_back(std::move(entry));
  }
  return TRUE;
}

// Having no table named counts as success with an empty table. lpszProgramFolder must end in a
// separator, since Spot is joined straight onto it.
BOOL COptionTable::LoadNamedIn(LPCSTR lpszLinkSettings, LPCSTR lpszProgramFolder) {
  const CString name = ProfileText(lpszLinkSettings, "IPC", "OptionTable");
  if (name.IsEmpty()) {
    m_arEntries.clear();
    m_strError.Empty();
    return TRUE;
  }
  return Load(CString(lpszProgramFolder) + "Spot\\" + name);
}

// ---- Account list ----------------------------------------------------------------------------

void CAccountList::Clear() {
  m_nCount = 0;
  m_records.clear();
}

void CAccountList::Update(const void* pData, size_t cbData) {
  Clear();
  const char* p = static_cast<const char*>(pData);
  if (p == nullptr || cbData < 4) return;
  int nCount = 0;
  for (int i = 0; i < 4; ++i) {
    // All four places must be digits, leading zeros included: "0012" runs through 0, 0 and 1 to
    // 12. The count thus stays within 9999 and the buffer near 10 MB.
    if (p[i] < '0' || p[i] > '9') return;
    nCount = nCount * 10 + (p[i] - '0');
  }
  std::vector<char> records(static_cast<size_t>(nCount) * kRecordBytes, '\0');
  // "0002" followed by 1124 bytes: 2048 zeroed bytes are made and 1124 copied, so record 0 is
  // whole and record 1 has its first 100. Bytes past the counted records are ignored.
  const size_t nCopy = std::min(records.size(), cbData - 4);
  if (nCopy > 0) std::memcpy(records.data(), p + 4, nCopy);
  m_records.swap(records);
  m_nCount = nCount;
}

const char* CAccountList::GetRecord(int i) const {
  if (i < 0 || i >= m_nCount) return nullptr;
  return m_records.data() + static_cast<size_t>(i) * kRecordBytes;
}

CString CAccountList::Field(int i, int nField) const {
  const char* record = GetRecord(i);
  if (record == nullptr) return CString();
  const char* field = record + static_cast<size_t>(nField) * kFieldBytes;
  // A field may fill its 256 bytes without a closing zero, hence strnlen. nField has to be 0 to 3,
  // as four fields of 256 make up the 1024 bytes.
  CString text(field, static_cast<int>(strnlen(field, kFieldBytes)));
  text.TrimRight(' ');
  return text;
}

}  // namespace autostudio
