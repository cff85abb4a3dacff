// The bar-pattern dialog and the lookups of its definition file.
#include "stratlab/canvas/barpatterndlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "platform/msxml.h"
#include "platform/richedit.h"

namespace {

// The face name is first sought as a string resource under this id; the literal in OnInitDialog is
// used only when that resource cannot be loaded.
constexpr UINT kFaceName = 60229;  // "宋体"
constexpr int kDescriptionGap = 10;
constexpr LONG kBaselineOffset = 120;  // twips
constexpr const char* kLoadError = "BarPattern DefFile load Error";

// The definition file loaded into a new DOM document; null when the engine is missing or
// the file cannot be read or parsed.
IXMLDOMDocumentPtr LoadDefinition() {
  try {
    IXMLDOMDocumentPtr document;
    if (FAILED(document.CreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL)) || document == nullptr)
      return nullptr;
    // Loading is made synchronous before load is called; otherwise load could return while the
    // document is still being read, and FindPattern would query an unfinished tree.
    document->Putasync(VARIANT_FALSE);
    if (document->load(_variant_t(static_cast<LPCSTR>(CBarPatternDlg::GetDefinitionPath()))) != VARIANT_TRUE)
      return nullptr;
    return document;
  } catch (const _com_error&) {
    return nullptr;
  }
}

// The first Pattern element of the index, or null.
IXMLDOMElementPtr FindPattern(IXMLDOMDocument* pDocument, int nIndex) {
  char query[64];
  std::snprintf(query, sizeof(query), "//Pattern[@Index = %d]", nIndex);
  try {
    IXMLDOMNodePtr node = pDocument->selectSingleNode(query);
    if (node == nullptr) return nullptr;
    IXMLDOMElementPtr element = node;
    return element;
  } catch (const _com_error&) {
    return nullptr;
  }
}

CString NameOf(IXMLDOMElement* pPattern) {
  try {
    // A missing attribute comes back as VT_NULL and not as an error; the type test then lets the
    // function fall through to the empty string.
    _variant_t value = pPattern->getAttribute("Name");
    if (value.vt == VT_BSTR) return CString(static_cast<const char*>(_bstr_t(value)));
  } catch (const _com_error&) {
  }
  return CString();
}

// The element's text with each written-out "\r\n" made a line break.
CString DescriptionOf(IXMLDOMElement* pPattern) {
  CString text;
  try {
    text = static_cast<const char*>(pPattern->Gettext());
  } catch (const _com_error&) {
    return CString();
  }
  text.Replace("\\r\\n", "\r\n");
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBarPatternDlg, CDefDlg)
  ON_LBN_SELCHANGE(CBarPatternDlg::kList, &CBarPatternDlg::OnSelChangePatternList)
END_MESSAGE_MAP()

CBarPatternDlg::CBarPatternDlg(CWnd* pParent) : CDefDlg(IDD, pParent) {}

CBarPatternDlg::~CBarPatternDlg() = default;

int CBarPatternDlg::GetPatternIndex(int nCode, int nPosition) {
  // The upper limit keeps the text within six digits, which is three groups. The dialog's initial
  // code of -1 ends here too and so names no pattern.
  if (nCode < 0 || nCode > 999999 || nPosition < 0 || nPosition > 2) return 0;
  char digits[8];
  // The code is padded to an even number of digits so that the groups line up from the left: 312
  // becomes "0312" and gives 3 and 12, and 10203 becomes "010203" and gives 1, 2 and 3.
  std::snprintf(digits, sizeof(digits), nCode < 100 ? "%02d" : nCode <= 9999 ? "%04d" : "%06d", nCode);
  const int at = nPosition * 2;
  // "1203" has four digits, so position 2 would need two more and gets 0.
  if (at + 2 > static_cast<int>(std::strlen(digits))) return 0;
  const char group[3] = {digits[at], digits[at + 1], '\0'};
  return std::atoi(group);
}

CString CBarPatternDlg::GetDefinitionPath() {
  return legacykit::GetCurrentDirectoryA() + "\\DATA\\PTN\\BarPattern.xml";
}

CString CBarPatternDlg::GetPatternNames(int nCode) {
  IXMLDOMDocumentPtr document = LoadDefinition();
  if (document == nullptr) return CString();
  CString names;
  for (int position = 0; position < 3; ++position) {
    const int index = GetPatternIndex(nCode, position);
    // An empty group ends the code: 120003 yields index 12 and then 0, so its third group is not
    // looked up. An index that the file lacks is only skipped.
    if (index == 0) break;
    if (IXMLDOMElementPtr pattern = FindPattern(document, index)) names += NameOf(pattern) + "|";
  }
  return names;
}

void CBarPatternDlg::SetBarColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrUpFill, COLORREF clrDownFill,
                                  int bUpFilled, int bDownFilled) {
  m_BarStatic.SetBarColors(clrUp, clrDown, clrUpFill, clrDownFill, bUpFilled, bDownFilled);
  m_bColors = true;
}

void CBarPatternDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kPicture, m_BarStatic);
}

BOOL CBarPatternDlg::OnInitDialog() {
  // The base call comes first: MFC's dialog initialisation runs DoDataExchange, which binds
  // m_BarStatic to its control before Render uses it.
  CDefDlg::OnInitDialog();
  m_BarStatic.Render();
  CString face;
  if (!face.LoadString(kFaceName)) face = "宋体";
  LOGFONT lf{};
  lf.lfHeight = 18;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  // The font is a member because a control keeps only the handle given to SetFont; the font has to
  // last as long as the name control.
  if (m_NameFont.CreateFontIndirect(&lf))
    if (CWnd* name = GetDlgItem(kName)) name->SetFont(&m_NameFont);
  CHARFORMAT format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_OFFSET;
  format.yOffset = kBaselineOffset;
  // As the default format, the raised baseline applies to text put in later, so it is set before
  // FillPatterns writes the first description. 120 twips are 6 points.
  SendDlgItemMessage(kDescription, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  FillPatterns(m_nPatternCode);
  UpdateData(FALSE);
  return TRUE;
}

void CBarPatternDlg::FillPatterns(int nCode) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  IXMLDOMDocumentPtr document = LoadDefinition();
  if (document == nullptr) {
    legacykit::ScreenMsgBox(5, 0, this, MB_OK, kLoadError);
    return;
  }
  for (int position = 0; position < 3; ++position) {
    const int index = GetPatternIndex(nCode, position);
    if (index == 0) break;
    IXMLDOMElementPtr pattern = FindPattern(document, index);
    if (pattern == nullptr) continue;
    if (list) list->AddString(NameOf(pattern));
    // Names and descriptions are added in step, so a list row number is also the index into
    // m_Descriptions; this relies on the list keeping insertion order.
    m_Descriptions.Add(DescriptionOf(pattern));
  }
  if (list == nullptr || list->GetCount() == 0) return;
  list->SetCurSel(0);
  if (list->GetCount() > 1) {
    list->ShowWindow(SW_SHOW);
    CWnd* description = GetDlgItem(kDescription);
    if (description != nullptr) {
      CRect below, place;
      list->GetWindowRect(&below);
      ScreenToClient(&below);
      description->GetWindowRect(&place);
      ScreenToClient(&place);
      const int top = below.bottom + kDescriptionGap;
      // The description moves below the list but keeps its bottom edge: with the list ending at
      // 100 and the description at 300, it starts at 110 and is 190 high.
      description->SetWindowPos(nullptr, place.left, top, place.Width(), place.bottom - top,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly to show the first pattern.
  OnSelChangePatternList();
}

void CBarPatternDlg::OnSelChangePatternList() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list == nullptr) return;
  const int selected = list->GetCurSel();
  if (selected < 0 || selected >= m_Descriptions.GetSize()) return;
  CString name;
  list->GetText(selected, name);
  SetDlgItemText(kName, name);
  SetDlgItemText(kDescription, m_Descriptions[selected]);
}
