// The syntax editor's properties sheet: three pages on in-memory templates working on the
// sheet's copy of the editor's settings.
#include "toolkitpro/xtpsyntaxeditprops.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afxcdlg.h"
#include "platform/detail/text.h"

namespace {

// Builds three property pages from dialog templates put together in memory and lets them edit one
// XTP_EDIT_SETTINGS that the sheet holds. The sheet fills that copy from the editor when it is
// constructed. Each page shows it in OnInitDialog and writes back through Settings(), either in
// Collect or at the moment a choice is made. The editor itself changes when a page's OnApply calls
// ApplySettings, which hands the whole copy to ApplyTo, so closing the sheet without applying
// leaves the editor as it was. A page constructor has to add all its controls before it calls
// UseTemplate.
constexpr WORD kButtonAtom = 0x80;
constexpr WORD kEditAtom = 0x81;
constexpr WORD kStaticAtom = 0x82;
constexpr WORD kListBoxAtom = 0x83;
constexpr WORD kComboBoxAtom = 0x85;

// Indexed by colour number, so the order is fixed: the token kinds from 0 up, as From and ApplyTo
// loop over them, then the three colours that belong to no token.
const char* const kColorNames[XTP_EDIT_SETTINGS::kColorCount] = {
    "文本", "关键字", "标识符", "数字", "字符串", "注释", "运算符", "背景", "行号", "选中区域"};

// A page's dialog template (DS_SETFONT, 9-point 宋体), built item by item in dialog units.
class PageTemplate {
 public:
  // Writes the DLGTEMPLATE header in the order Windows reads it: style, extended style, item
  // count, x, y, width, height, menu, class, caption, font size, font name. The two leading DWORDs
  // take four words, so m_countAt is 4, and the count stays 0 there until Add raises it.
  PageTemplate(const char* caption, short cx, short cy) {
    const DWORD style = DS_SETFONT | WS_CHILD | WS_CAPTION | WS_DISABLED;
    Dword(style);
    Dword(0);
    m_countAt = m_words.size();
    Word(0);
    Word(0);
    Word(0);
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(9);
    Text("宋体");
  }
  // Appends one DLGITEMTEMPLATE. The order of the calls is the tab order, and a label's mnemonic
  // moves the focus to the next control that takes it, so each label is added just before its
  // field.
  void Add(WORD atom, const char* text, int id, short x, short y, short cx, short cy, DWORD style) {
    // The words are 16 bits wide, so an odd count means the next item would start in the middle of
    // a DWORD; one zero word fills the gap.
    if (m_words.size() % 2) Word(0);  // items start on a DWORD boundary
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    Word(static_cast<WORD>(id));
    // 0xFFFF says that the next word is a predefined class atom and not the first character of a
    // class name.
    Word(0xFFFF);
    Word(atom);
    Text(text);
    Word(0);  // no creation data
    // The dialog manager creates as many items as the header counts, so an item left uncounted
    // would never appear.
    ++m_words[m_countAt];
  }
  // Points into the vector's own storage. A later Add may reallocate it and leave the pointer
  // dangling.
  LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

 private:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  // Template strings are zero-terminated UTF-16 even in an ANSI program, hence the conversion from
  // the ANSI code page.
  void Text(const char* s) {
    for (char16_t c : platform::AcpToUtf16(s)) Word(static_cast<WORD>(c));
    Word(0);
  }
  std::vector<WORD> m_words;
  size_t m_countAt = 0;
};

constexpr short kPageWidth = 230;
constexpr short kPageHeight = 140;

// A page on its own template, reaching the sheet's settings.
class CSettingsPage : public CPropertyPage {
 public:
  CSettingsPage(CXTPSyntaxEditPropertiesSheet& sheet, const char* caption) : m_sheet(sheet), m_template(caption, kPageWidth, kPageHeight) {}
  // Called once the template is complete.
  void UseTemplate() {
    // With this flag the property sheet takes the template from pResource in memory and does not
    // look up a resource by name.
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = m_template.Get();
  }
  // The controls into the settings.
  virtual void Collect() {}
  // Runs when the user leaves the page, so its values are in the shared settings before another
  // page is shown. It returns TRUE every time: odd input is clamped or ignored in Collect and
  // never holds the user on the page.
  BOOL OnKillActive() override {
    Collect();
    return TRUE;
  }
  // Applies the settings of all pages, not just this page's. Several pages may get this call for
  // one OK, so ApplyTo has to bear being repeated.
  BOOL OnApply() override {
    Collect();
    m_sheet.ApplySettings();
    return TRUE;
  }

 protected:
  XTP_EDIT_SETTINGS& Settings() { return m_sheet.GetSettings(); }
  // Enables the sheet's Apply button.
  void Changed() { SetModified(TRUE); }
  CXTPSyntaxEditPropertiesSheet& m_sheet;
  // m_psp.pResource points into this object, so it has to live as long as the page.
  PageTemplate m_template;
};

class CEditorPage : public CSettingsPage {
 public:
  explicit CEditorPage(CXTPSyntaxEditPropertiesSheet& sheet) : CSettingsPage(sheet, "编辑器") {
    using S = CXTPSyntaxEditPropertiesSheet;
    m_template.Add(kStaticAtom, "制表符宽度(&T):", -1, 10, 14, 70, 10, SS_LEFT);
    // ES_NUMBER keeps typing to digits but sets no range; Collect does that.
    m_template.Add(kEditAtom, "", S::kTabSize, 84, 12, 30, 13, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL);
    m_template.Add(kStaticAtom, "(1-16)", -1, 120, 14, 40, 10, SS_LEFT);
    m_template.Add(kButtonAtom, "显示行号(&L)", S::kLineNumbers, 10, 34, 120, 12, WS_TABSTOP | BS_AUTOCHECKBOX);
    UseTemplate();
  }
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    SetDlgItemInt(CXTPSyntaxEditPropertiesSheet::kTabSize, static_cast<UINT>(Settings().nTabSize), FALSE);
    CheckDlgButton(CXTPSyntaxEditPropertiesSheet::kLineNumbers, Settings().bLineNumbers ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  void Collect() override {
    // A page that has no window has no controls to read, so the settings keep their values.
    if (GetSafeHwnd() == nullptr) return;
    BOOL ok = FALSE;
    const UINT tab = GetDlgItemInt(CXTPSyntaxEditPropertiesSheet::kTabSize, &ok, FALSE);
    // A typed 0 is stored as 1 and 40 as 16. An empty field leaves ok FALSE, and the previous size
    // stays.
    if (ok) Settings().nTabSize = std::clamp(static_cast<int>(tab), 1, 16);
    Settings().bLineNumbers = IsDlgButtonChecked(CXTPSyntaxEditPropertiesSheet::kLineNumbers) == BST_CHECKED;
  }
  // Marks the page as changed and still passes the notice to the base class. The values themselves
  // are read later, in Collect.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT code = HIWORD(wParam);
    if ((LOWORD(wParam) == CXTPSyntaxEditPropertiesSheet::kTabSize && code == EN_CHANGE) ||
        (LOWORD(wParam) == CXTPSyntaxEditPropertiesSheet::kLineNumbers && code == BN_CLICKED))
      Changed();
    return CPropertyPage::OnCommand(wParam, lParam);
  }
};

// Called by EnumFontFamilies for each family, with the vector's address in data. Names starting
// with '@' are the vertical-writing variants of other fonts and are left out. Returning 0 would
// end the enumeration.
int CALLBACK AddFace(const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM data) {
  auto* faces = reinterpret_cast<std::vector<std::string>*>(data);
  if (lf->lfFaceName[0] != '@') faces->emplace_back(lf->lfFaceName);
  return 1;
}

class CFontPage : public CSettingsPage {
 public:
  explicit CFontPage(CXTPSyntaxEditPropertiesSheet& sheet) : CSettingsPage(sheet, "字体") {
    using S = CXTPSyntaxEditPropertiesSheet;
    m_template.Add(kStaticAtom, "字体(&F):", -1, 10, 12, 100, 10, SS_LEFT);
    m_template.Add(kComboBoxAtom, "", S::kFontFace, 10, 24, 130, 120,
                   WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL);
    m_template.Add(kStaticAtom, "字号(&S):", -1, 150, 12, 60, 10, SS_LEFT);
    // No CBS_SORT here, unlike the face list: sorting as text would put 10 before 8.
    m_template.Add(kComboBoxAtom, "", S::kFontSize, 150, 24, 50, 120, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN);
    m_template.Add(kStaticAtom, "示例", -1, 10, 48, 60, 10, SS_LEFT);
    m_template.Add(kStaticAtom, "function Main_OnStart() { }", S::kFontSample, 10, 60, 210, 40,
                   SS_LEFT | SS_SUNKEN | SS_NOPREFIX);
    UseTemplate();
  }
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    std::vector<std::string> faces;
    {
      CClientDC dc(this);
      ::EnumFontFamilies(dc.GetSafeHdc(), nullptr, &AddFace, reinterpret_cast<LPARAM>(&faces));
    }
    std::sort(faces.begin(), faces.end());
    // std::unique removes equal neighbours only, so the sort has to come first.
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    auto* face = static_cast<CComboBox*>(GetDlgItem(CXTPSyntaxEditPropertiesSheet::kFontFace));
    for (const std::string& name : faces) face->AddString(name.c_str());
    // Sets the edit field and not a list selection, so a face that is not installed is still
    // shown.
    face->SetWindowText(Settings().font.lfFaceName);
    auto* size = static_cast<CComboBox*>(GetDlgItem(CXTPSyntaxEditPropertiesSheet::kFontSize));
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36}) {
      CString text;
      text.Format("%d", points);
      size->AddString(text);
    }
    CString points;
    points.Format("%d", XTP_EDIT_SETTINGS::PointsOfHeight(Settings().font.lfHeight));
    size->SetWindowText(points);
    ShowSample();
    return TRUE;
  }
  void Collect() override {
    if (GetSafeHwnd() == nullptr) return;
    CString face;
    GetDlgItemText(CXTPSyntaxEditPropertiesSheet::kFontFace, face);
    face.Trim();
    // The name needs room for its terminating zero, so at most LF_FACESIZE - 1 bytes are taken.
    // The array is cleared first because the copy brings no zero of its own. An empty or overlong
    // name keeps the previous face.
    if (!face.IsEmpty() && face.GetLength() < LF_FACESIZE) {
      std::memset(Settings().font.lfFaceName, 0, sizeof Settings().font.lfFaceName);
      std::memcpy(Settings().font.lfFaceName, face.GetString(), static_cast<size_t>(face.GetLength()));
    }
    BOOL ok = FALSE;
    const int points = static_cast<int>(GetDlgItemInt(CXTPSyntaxEditPropertiesSheet::kFontSize, &ok, FALSE));
    // Runs on each keystroke, so half-typed numbers turn up: on the way to 12 the field holds 1,
    // which is below 4 and is passed over. Just the height changes; the other LOGFONT fields stay
    // as the editor gave them.
    if (ok && points >= 4 && points <= 96) Settings().font.lfHeight = XTP_EDIT_SETTINGS::HeightOfPoints(points);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((id == CXTPSyntaxEditPropertiesSheet::kFontFace || id == CXTPSyntaxEditPropertiesSheet::kFontSize) &&
        (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
      // A choice from the list reaches the edit field after the notice.
      if (code == CBN_SELCHANGE) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
        CString text;
        if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
        // Collect reads the edit field, so the chosen text is put there first; otherwise the
        // previous choice would be collected.
        combo->SetWindowText(text);
      }
      // The order matters: ShowSample builds its font from the settings that Collect has just
      // updated.
      Collect();
      ShowSample();
      Changed();
    }
    return CPropertyPage::OnCommand(wParam, lParam);
  }

 private:
  void ShowSample() {
    // A CFont must be empty before CreateFontIndirect can attach a new handle to it.
    m_sample.DeleteObject();
    if (!m_sample.CreateFontIndirect(&Settings().font)) return;
    if (CWnd* sample = GetDlgItem(CXTPSyntaxEditPropertiesSheet::kFontSample)) sample->SetFont(&m_sample);
  }
  // A member, because WM_SETFONT hands the control a handle without giving it ownership, so the
  // font has to outlive the call.
  CFont m_sample;
};

// Has no Collect of its own: ChooseColor writes a picked colour into the settings at once.
class CColorPage : public CSettingsPage {
 public:
  explicit CColorPage(CXTPSyntaxEditPropertiesSheet& sheet) : CSettingsPage(sheet, "颜色") {
    using S = CXTPSyntaxEditPropertiesSheet;
    m_template.Add(kStaticAtom, "显示项(&D):", -1, 10, 12, 100, 10, SS_LEFT);
    // Without LBS_NOTIFY the list would send no LBN_SELCHANGE. LBS_SORT is left out on purpose of
    // the index: row i has to stay colour i.
    m_template.Add(kListBoxAtom, "", S::kColorList, 10, 24, 110, 106, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY);
    m_template.Add(kStaticAtom, "颜色:", -1, 132, 24, 60, 10, SS_LEFT);
    m_template.Add(kStaticAtom, "", S::kColorSample, 132, 36, 60, 20, SS_SUNKEN);
    m_template.Add(kButtonAtom, "选择颜色(&C)...", S::kColorChoose, 132, 62, 80, 14, WS_TABSTOP | BS_PUSHBUTTON);
    UseTemplate();
  }
  BOOL OnInitDialog() override {
    CPropertyPage::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(CXTPSyntaxEditPropertiesSheet::kColorList));
    for (int i = 0; i < XTP_EDIT_SETTINGS::kColorCount; ++i) list->AddString(XTP_EDIT_SETTINGS::ColorName(i));
    list->SetCurSel(0);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == CXTPSyntaxEditPropertiesSheet::kColorList && code == LBN_SELCHANGE) {
      // Repainting makes the sample ask for its brush again, and OnCtlColor then uses the new
      // selection.
      if (CWnd* sample = GetDlgItem(CXTPSyntaxEditPropertiesSheet::kColorSample)) sample->Invalidate();
    } else if (id == CXTPSyntaxEditPropertiesSheet::kColorChoose && code == BN_CLICKED) {
      ChooseColor();
      return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
  }

 protected:
  // Paints the sample in the selected colour by answering with a brush of that colour. The system
  // uses the brush after the return, so it is kept in m_brush and replaced at the next request.
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == CXTPSyntaxEditPropertiesSheet::kColorSample) {
      m_brush.DeleteObject();
      m_brush.CreateSolidBrush(Settings().colors[Selected()]);
      pDC->SetBkColor(Settings().colors[Selected()]);
      return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    return CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  DECLARE_MESSAGE_MAP()

 private:
  int Selected() {
    auto* list = static_cast<CListBox*>(GetDlgItem(CXTPSyntaxEditPropertiesSheet::kColorList));
    const int at = list != nullptr ? list->GetCurSel() : 0;
    // With no selection GetCurSel gives -1; the first colour then stands in, so the result can
    // index the colours array without a further check.
    return at >= 0 && at < XTP_EDIT_SETTINGS::kColorCount ? at : 0;
  }
  void ChooseColor() {
    const int item = Selected();
    CColorDialog dialog(Settings().colors[item], CC_FULLOPEN | CC_RGBINIT, this);
    if (dialog.DoModal() != IDOK) return;
    Settings().colors[item] = dialog.GetColor();
    if (CWnd* sample = GetDlgItem(CXTPSyntaxEditPropertiesSheet::kColorSample)) sample->Invalidate();
    Changed();
  }
  CBrush m_brush;
};

// OnCtlColor is reached through this map and not as a virtual function; without the entry the
// sample would keep the dialog's colour.
BEGIN_MESSAGE_MAP(CColorPage, CSettingsPage)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

}  // namespace

// ---- The settings ----------------------------------------------------------------------------

XTP_EDIT_SETTINGS XTP_EDIT_SETTINGS::From(CXTPSyntaxEditCtrl& edit) {
  XTP_EDIT_SETTINGS settings;
  edit.GetEditFont(settings.font);
  const CXTPSyntaxEditSchema& schema = edit.GetSchema();
  settings.nTabSize = schema.GetTabSize();
  settings.bLineNumbers = edit.GetLineNumbers();
  // The token colours fill the array from 0 up; the three others have indexes of their own.
  for (int kind = 0; kind < xtpEditTokenCount; ++kind)
    settings.colors[kind] = schema.GetColor(static_cast<XTPSyntaxEditToken>(kind));
  settings.colors[kBackground] = schema.GetBackColor();
  settings.colors[kLineNumbers] = schema.GetLineNumberColor();
  settings.colors[kSelection] = schema.GetSelectionColor();
  return settings;
}

// The colours are written into the control's own schema each time, while font, line numbers and
// tab size go through the control's setters and only when they differ. RefreshSchema comes last,
// when all values are in place.
void XTP_EDIT_SETTINGS::ApplyTo(CXTPSyntaxEditCtrl& edit) const {
  CXTPSyntaxEditSchema& schema = edit.GetSchema();
  for (int kind = 0; kind < xtpEditTokenCount; ++kind)
    schema.SetColor(static_cast<XTPSyntaxEditToken>(kind), colors[kind]);
  schema.SetBackColor(colors[kBackground]);
  schema.SetLineNumberColor(colors[kLineNumbers]);
  schema.SetSelectionColor(colors[kSelection]);
  LOGFONT current{};
  // An empty face name means there is no font to set. Face and height are compared because the
  // font page edits no other field.
  if (font.lfFaceName[0] != '\0' &&
      (!edit.GetEditFont(current) || current.lfHeight != font.lfHeight ||
       std::strncmp(current.lfFaceName, font.lfFaceName, LF_FACESIZE) != 0))
    edit.SetEditFont(font);
  if (edit.GetLineNumbers() != bLineNumbers) edit.SetLineNumbers(bLineNumbers);
  if (schema.GetTabSize() != nTabSize) edit.SetTabSize(nTabSize);
  edit.RefreshSchema();
}

LPCSTR XTP_EDIT_SETTINGS::ColorName(int nColor) {
  return nColor >= 0 && nColor < kColorCount ? kColorNames[nColor] : "";
}

namespace {
int SheetScreenDpi() {
  HDC dc = ::GetDC(nullptr);
  const int dpi = dc != nullptr ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc != nullptr) ::ReleaseDC(nullptr, dc);
  // Keeps a zero or negative value away from the MulDiv calls, where the result serves as divisor
  // and factor.
  return dpi > 0 ? dpi : 96;
}
}  // namespace

// Takes either sign of lfHeight as a size in pixels: -16 at 96 dpi gives 16 * 72 / 96 = 12 points.
// A height of 0, the font mapper's default, is shown as 10.
int XTP_EDIT_SETTINGS::PointsOfHeight(LONG lfHeight) {
  const int pixels = static_cast<int>(lfHeight < 0 ? -lfHeight : lfHeight);
  return pixels == 0 ? 10 : ::MulDiv(pixels, 72, SheetScreenDpi());
}

LONG XTP_EDIT_SETTINGS::HeightOfPoints(int nPoints) { return -::MulDiv(nPoints, SheetScreenDpi(), 72); }

// ---- The sheet -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTPSyntaxEditPropertiesSheet, CPropertySheet)

CXTPSyntaxEditPropertiesSheet::CXTPSyntaxEditPropertiesSheet(CXTPSyntaxEditCtrl& edit, CWnd* pParentWnd)
    : CPropertySheet("编辑器属性", pParentWnd), m_edit(edit), m_settings(XTP_EDIT_SETTINGS::From(edit)) {
  // The pages get a reference to the sheet. m_settings is already filled here, since members are
  // initialised before the constructor body runs.
  m_pages[0] = std::make_unique<CEditorPage>(*this);
  m_pages[1] = std::make_unique<CFontPage>(*this);
  m_pages[2] = std::make_unique<CColorPage>(*this);
  // AddPage does not take ownership; m_pages keeps the pages alive, and its order is the order of
  // the tabs.
  for (auto& page : m_pages) AddPage(page.get());
}

CXTPSyntaxEditPropertiesSheet::~CXTPSyntaxEditPropertiesSheet() = default;

void CXTPSyntaxEditPropertiesSheet::ApplySettings() { m_settings.ApplyTo(m_edit); }
