/*
 * Lets the user edit the four parts of the canvas record on property pages (information,
 * background, font and options) and writes them to the settings file. A page's constructor fills
 * its record from the file before any window exists, so the record is usable even if the page is
 * never opened. Once shown, DoDataExchange carries most values between record and controls, while
 * handlers and GetProperty fetch the rest. The WriteProperty methods store the record they are
 * handed, not the page's own, so a caller must first collect it. The font page also draws a sample
 * through a child window, on the background page's colour, and the options page opens a small
 * dialog for the fixed axis.
 */
#include "stratlab/canvas/canvas_property_pages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stratlab/canvas/canvas_property_sheet.h"
#include "stratlab/canvas/canvas_property_keys.h"
#include "basekit/dialogitems.h"
#include "legacykit.h"
#include "stratlab/shell/process_state.h"
#include "toolkitex/xtglobals.h"
#include "widgetlegacy/common.h"

namespace {

constexpr const char* kFile = kCanvasPropertyFile;
constexpr const char* kSection = kCanvasPropertySection;
// The default box has this id on the four pages. The apply box is 8014 on the information and
// background pages but 8016 on the font and options pages, which use 8014 and 8015 for boxes of
// their own.
constexpr UINT kDefaultBox = 8013;
// Private to the font page: 2024 is WM_USER (1024) plus 1000, inside the range Windows leaves to a
// window class.
constexpr UINT kSelectFaceMessage = 2024;
// Equals the missing value of BaseGMT in the key table, so a file without that key selects the
// market time entry.
constexpr int32_t kMarketTime = 0x7FFFFFFF;

// Asked afresh at each call. The pages treat 0 and 9 specially: they hide or leave out items that
// do not apply there.
int UsageType() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }

// Fills a combo with the '|'-separated items of a string of the resource library.
void FillFromString(CComboBox& combo, UINT nStringID, int nCount) {
  // Clearing first keeps a second fill from doubling the items. The item's position is the value
  // stored in the record, so the order in the resource string must match the field's numbering,
  // such as 0 none, 1 right, 2 left, 3 both for YAxisMode.
  combo.ResetContent();
  for (int i = 0; i < nCount; ++i) combo.AddString(legacykit::ExtractSubString(nStringID, i));
}

void DDX_Picker(CDataExchange* pDX, int nIDC, widgetlegacy::CTivColorPicker& picker, int32_t& value) {
  // Attaching comes first in both directions, because the colour calls below need the picker bound
  // to its window.
  DDX_Control(pDX, nIDC, picker);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int32_t>(picker.GetColor());
  else {
    picker.RegisterDefaultItem(static_cast<DWORD>(value));
    picker.SetCurSel(value);
  }
}

using dialogitems::Enable;
using dialogitems::ItemRect;
using dialogitems::Show;

// A whole integer text from nMin to nMax.
bool ParseInt(const CString& text, int nMin, int nMax, int32_t& out) {
  const char* begin = text;
  char* end = nullptr;
  // Leading blanks and a sign are accepted, anything after the digits is not: " 12" gives 12,
  // while "12 ", "12a" and an empty text fail. Too large a number makes strtol return the limit of
  // long, which lies outside the ranges used here (0 to 100 and 0 to 90). On failure out keeps its
  // old value, which GetProperty relies on.
  const long value = std::strtol(begin, &end, 10);
  if (end == begin || *end != '\0' || value < nMin || value > nMax) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// The type of the part picks the sheet's reader, so the page constructors share one call and
// cannot read the wrong part into their record.
void ReadPartsInto(CANVASPROP_INFO& part) { CCanvasPropertySheet::ReadInfoProperty(part); }
void ReadPartsInto(CANVASPROP_BACKGROUND& part) { CCanvasPropertySheet::ReadBackgroundProperty(part); }
void ReadPartsInto(CANVASPROP_FONT& part) { CCanvasPropertySheet::ReadFontProperty(part); }
void ReadPartsInto(CANVASPROP_ETC& part) { CCanvasPropertySheet::ReadOptionProperty(part); }

}  // namespace

// ---- The canvas page base -------------------------------------------------------------------

CCanvasPropDefPage::CCanvasPropDefPage(UINT nDefaultCheckID, UINT nApplyCheckID, UINT nIDTemplate)
    : CDefBtnPropPage(nDefaultCheckID, nIDTemplate),
      m_nApplyCheck(0),
      m_nApplyCheckID(nApplyCheckID),
      m_bEnableApply(1),
      m_pSheet(nullptr) {}

CCanvasPropDefPage::~CCanvasPropDefPage() = default;

void CCanvasPropDefPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  // Binds the box before its state is exchanged; OnInitDialog below checks for that binding before
  // it enables or disables the box.
  DDX_Control(pDX, static_cast<int>(m_nApplyCheckID), m_btnApply);
  DDX_Check(pDX, static_cast<int>(m_nApplyCheckID), m_nApplyCheck);
}

BOOL CCanvasPropDefPage::OnInitDialog() {
  CDefBtnPropPage::OnInitDialog();
  // The flag is looked at here and not again, so a change to it takes effect only if made before
  // the page is initialised.
  if (m_btnApply.GetSafeHwnd()) m_btnApply.EnableWindow(m_bEnableApply != 0);
  return TRUE;
}

// A page without a sheet answers 0 and so is laid out as for a chart type other than 1.
int CCanvasPropDefPage::IsSheetChartType() const { return m_pSheet ? m_pSheet->IsChartType() : 0; }

// ---- Information page -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCanvasPropertyInfoPage, CCanvasPropDefPage)
  ON_CBN_SELCHANGE(10078, &CCanvasPropertyInfoPage::OnCloseOptChange)
END_MESSAGE_MAP()

CCanvasPropertyInfoPage::CCanvasPropertyInfoPage() : CCanvasPropDefPage(kDefaultBox, 8014, 15066) {
  ReadPartsInto(m_Property);
}

CCanvasPropertyInfoPage::~CCanvasPropertyInfoPage() = default;

void CCanvasPropertyInfoPage::DoDataExchange(CDataExchange* pDX) {
  CCanvasPropDefPage::DoDataExchange(pDX);
  DDX_Control(pDX, 10546, m_cbSubTitle);
  DDX_Control(pDX, 10077, m_cbYAxis);
  DDX_Control(pDX, 10078, m_cbCloseOpt);
  // DDX_CBIndex yields -1 for a combo with no selection, so it works on copies and the record
  // never receives that -1.
  int subTitle = m_Property.SubTitleKind, yAxis = m_Property.YAxisMode, closeOpt = m_Property.CloseOpt;
  DDX_CBIndex(pDX, 10546, subTitle);
  DDX_CBIndex(pDX, 10077, yAxis);
  DDX_CBIndex(pDX, 10078, closeOpt);
  if (pDX->m_bSaveAndValidate) {
    // A combo without a selection keeps the field.
    if (subTitle >= 0) m_Property.SubTitleKind = subTitle;
    if (yAxis >= 0) m_Property.YAxisMode = yAxis;
    if (closeOpt >= 0) m_Property.CloseOpt = closeOpt;
  }
  DDX_Check(pDX, 9600, m_Property.IsCurrent);
  DDX_Check(pDX, 9603, m_Property.IsHLPoint);
  DDX_Check(pDX, 9604, m_Property.IsHLPercent);
  DDX_Check(pDX, 9601, m_Property.IsDebi);
  DDX_Check(pDX, 9605, m_Property.ShowLimitZone);
  DDX_Check(pDX, 9602, m_Property.IsDungrak);
  DDX_Check(pDX, 9606, m_Property.ShowDataTip);
}

BOOL CCanvasPropertyInfoPage::OnInitDialog() {
  CCanvasPropDefPage::OnInitDialog();
  // Filling clears the selection, so the UpdateData(FALSE) after the three fills is needed to
  // select the record's values. Run any earlier, it would find no items to select.
  FillFromString(m_cbSubTitle, 60102, 3);
  FillFromString(m_cbYAxis, 62649, 4);
  FillFromString(m_cbCloseOpt, 62705, 2);
  UpdateData(FALSE);
  // In these cases the current price, comparison, limit and close-option controls are hidden, and
  // the data tip box moves up into the place of the limit zone box so that no gap is left.
  if (IsSheetChartType() == 1 || legacykit::TIV_AFX_DATA::GetData().nProcessMode == 5) {
    const CRect limitZone = ItemRect(this, 9605);
    for (int id : {9600, 9601, 9602, 9605, 10078, 10249}) Show(this, id, false);
    if (CWnd* tip = GetDlgItem(9606))
      tip->SetWindowPos(nullptr, limitZone.left, limitZone.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetCompareLabel();
  }
  // This usage has no limit zone box either, whatever the branch above did, and the data tip box
  // is shifted to close the gap.
  if (UsageType() == 9) {
    Show(this, 9605, false);
    CDefDlg::MoveVertCtrlWnd(9606, this, -20);
  }
  return TRUE;
}

void CCanvasPropertyInfoPage::SetCompareLabel() {
  // One resource string serves both controls: items 0 and 1 fill the close-option combo, items 2
  // and 3 are the matching labels of box 9601. CloseOpt 1 (last close) takes item 3, any other
  // value item 2.
  SetDlgItemText(9601, legacykit::ExtractSubString(62705, m_Property.CloseOpt == 1 ? 3 : 2));
}

void CCanvasPropertyInfoPage::OnCloseOptChange() {
  // Must run before the label is set, since the label follows the record and the new selection is
  // still only in the combo.
  UpdateData(TRUE);
  SetCompareLabel();
}

int CCanvasPropertyInfoPage::WriteProperty(CANVASPROP_INFO info) {
  legacykit::CProfile file(kFile, kSection);
  WriteProfileKeys(file, kCanvasInfoKeys, &info);
  // CloseOpt is not in the key table, so it needs a line of its own; dropping it would lose the
  // choice at the next start. The 1 returned does not report whether the file could be written.
  file.WriteProfileInt("CloseOpt", info.CloseOpt);
  return 1;
}

// ---- Background page ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCanvasPropertyBackgroundPage, CCanvasPropDefPage)
  ON_CBN_SELCHANGE(10078, &CCanvasPropertyBackgroundPage::OnPreCloseLineChange)
END_MESSAGE_MAP()

CCanvasPropertyBackgroundPage::CCanvasPropertyBackgroundPage()
    : CCanvasPropDefPage(kDefaultBox, 8014, 15063), m_cbGridStyle(20) {
  ReadPartsInto(m_Property);
}

CCanvasPropertyBackgroundPage::~CCanvasPropertyBackgroundPage() = default;

void CCanvasPropertyBackgroundPage::DoDataExchange(CDataExchange* pDX) {
  CCanvasPropDefPage::DoDataExchange(pDX);
  DDX_Picker(pDX, 10621, m_cpBack, m_Property.BackGroundColor);
  DDX_Picker(pDX, 10624, m_cpBackSystem, m_Property.BackGroundColorSystem);
  DDX_Picker(pDX, 10622, m_cpGrid, m_Property.GridColor);
  DDX_Picker(pDX, 10623, m_cpPreClose, m_Property.BackPreCloseColor);
  DDX_Picker(pDX, 10625, m_cpUp, m_Property.UpColor);
  DDX_Picker(pDX, 10626, m_cpDown, m_Property.DNColor);
  DDX_Picker(pDX, 10628, m_cpSteady, m_Property.NNColor);
  DDX_Control(pDX, 8036, m_cbGridType);
  DDX_Control(pDX, 8037, m_cbGridStyle);
  DDX_Control(pDX, 410, m_chkDayLine);
  DDX_Control(pDX, 10078, m_cbPreClose);
  DDX_Control(pDX, 10077, m_cbTimeZone);
  // The two grid combos are read here but not loaded; OnInitDialog selects their starting values.
  // The time zone and the previous-close line are not exchanged here at all, and GetProperty
  // collects them.
  if (pDX->m_bSaveAndValidate) {
    if (m_cbGridType.GetCurSel() >= 0) m_Property.GridType = m_cbGridType.GetCurSel();
    if (m_cbGridStyle.GetCurSel() >= 0) m_Property.GridStyle = m_cbGridStyle.GetCurSel();
  }
  DDX_Check(pDX, 410, m_Property.DayChangeLine);
}

BOOL CCanvasPropertyBackgroundPage::OnInitDialog() {
  CCanvasPropDefPage::OnInitDialog();
  const int usage = UsageType();
  // The combo is not filled for this usage, so without a selection GetProperty returns
  // BackPreCloseLine as it was read.
  if (usage == 0) {
    Show(this, 10078, false);
    Show(this, 10623, false);
  } else {
    m_cbPreClose.ResetContent();
    for (int item = 0; item < 3; ++item) {
      // Usage 9 has no entry for yesterday's close, so positions and values part ways: the current
      // price (2) comes second. That is why the value travels as item data and must not be taken
      // from the index.
      if (item == 1 && usage == 9) continue;
      const int index = m_cbPreClose.AddString(legacykit::ExtractSubString(61191, item));
      m_cbPreClose.SetItemData(index, static_cast<DWORD_PTR>(item));
    }
    if (usage == 9) Show(this, 410, false);
    // Matches by item data. If the record holds 1 under usage 9, nothing matches, the combo stays
    // unselected and GetProperty keeps the 1.
    for (int i = 0; i < m_cbPreClose.GetCount(); ++i)
      if (static_cast<int32_t>(m_cbPreClose.GetItemData(i)) == m_Property.BackPreCloseLine) m_cbPreClose.SetCurSel(i);
  }
  if (IsSheetChartType() == 1) m_cpBackSystem.EnableWindow(FALSE);
  // The line's colour matters only if a line is drawn; OnPreCloseLineChange keeps this state in
  // step later.
  m_cpPreClose.EnableWindow(m_Property.BackPreCloseLine != 0);

  m_cbGridType.RegisterDefaultItem(static_cast<int>(m_Property.GridType));
  m_cbGridStyle.RegisterDefaultItem(static_cast<int>(m_Property.GridStyle));
  m_chkDayLine.SetCheck(m_Property.DayChangeLine ? BST_CHECKED : BST_UNCHECKED);

  m_cbTimeZone.ResetContent();
  // Added before the zones, and present even if the zone list is empty, so the combo has at least
  // one entry to select.
  m_cbTimeZone.SetItemData(m_cbTimeZone.AddString("시장시간"), static_cast<DWORD_PTR>(kMarketTime));
  const std::vector<stratlab::process::TimeZoneEntry>& zones = stratlab::process::TimeZones();
  for (const stratlab::process::TimeZoneEntry& zone : zones)
    m_cbTimeZone.SetItemData(m_cbTimeZone.AddString(zone.name), static_cast<DWORD_PTR>(static_cast<LONG_PTR>(zone.value)));
  // With no zones there is nothing to choose from, so the label and the combo are hidden.
  if (zones.empty()) {
    Show(this, 10249, false);
    Show(this, 10077, false);
  }
  // A BaseGMT that matches no entry falls back to the first one, and GetProperty will then return
  // that entry's value. The narrowing to 32 bits restores negative zone values, which item data
  // holds as large unsigned numbers.
  int selected = 0;
  for (int i = 0; i < m_cbTimeZone.GetCount(); ++i)
    if (static_cast<int32_t>(static_cast<LONG_PTR>(m_cbTimeZone.GetItemData(i))) == m_Property.BaseGMT) selected = i;
  m_cbTimeZone.SetCurSel(selected);
  UpdateData(FALSE);
  return TRUE;
}

// Changes only the picker's state. The chosen line reaches the record in GetProperty, so code that
// needs it at once must go through there.
void CCanvasPropertyBackgroundPage::OnPreCloseLineChange() {
  const int sel = m_cbPreClose.GetCurSel();
  m_cpPreClose.EnableWindow(sel >= 0 && m_cbPreClose.GetItemData(sel) != 0);
}

CANVASPROP_BACKGROUND CCanvasPropertyBackgroundPage::GetProperty() {
  // Before the window exists the combos cannot be asked, and the record from the constructor is
  // returned. The fields handled by DoDataExchange are as fresh as the last UpdateData(TRUE),
  // which this method does not call.
  if (GetSafeHwnd()) {
    // An empty or unselected combo keeps the field.
    const int zone = m_cbTimeZone.GetCurSel();
    if (zone >= 0) m_Property.BaseGMT = static_cast<int32_t>(static_cast<LONG_PTR>(m_cbTimeZone.GetItemData(zone)));
    const int line = m_cbPreClose.GetCurSel();
    if (line >= 0) m_Property.BackPreCloseLine = static_cast<int32_t>(m_cbPreClose.GetItemData(line));
  }
  return m_Property;
}

int CCanvasPropertyBackgroundPage::WriteProperty(CANVASPROP_BACKGROUND background) {
  legacykit::CProfile file(kFile, kSection);
  WriteProfileKeys(file, kCanvasBackgroundKeys, &background);
  return 1;
}

// ---- Font preview ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFontViewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFontViewWnd::CFontViewWnd() = default;
// Destroys the window while the object is still a CFontViewWnd, so its own message handlers are in
// force. If no window was created, CWnd::DestroyWindow simply returns FALSE.
CFontViewWnd::~CFontViewWnd() { DestroyWindow(); }

BOOL CFontViewWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  // The class is registered without a background brush; together with OnEraseBkgnd this leaves all
  // painting to the bitmap copy.
  if (m_strClassName.IsEmpty()) m_strClassName = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  return CWnd::Create(m_strClassName, "", WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

int CFontViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The whole screen's DC, because a bitmap made compatible with a fresh memory DC would be
  // monochrome.
  CClientDC screen(nullptr);
  m_bitmap.DeleteObject();
  // The bitmap takes the window's size at creation and is not resized later, so the window must
  // keep that size. A side of zero is raised to 1, since Windows answers a zero side with a
  // monochrome bitmap.
  m_bitmap.CreateCompatibleBitmap(&screen, lpCreateStruct->cx > 0 ? lpCreateStruct->cx : 1,
                                  lpCreateStruct->cy > 0 ? lpCreateStruct->cy : 1);
  return 0;
}

// Renders the sample into the bitmap, not onto the screen; Invalidate then makes OnPaint copy it.
// A repaint after the window was covered thus needs no font or colour. Calls made before the
// window exists do nothing.
void CFontViewWnd::DrawPreview(COLORREF clrBack, const CANVASPROP_FONT& font) {
  if (GetSafeHwnd() == nullptr || m_bitmap.GetSafeHandle() == nullptr) return;
  LOGFONT lf{};
  // A negative height asks for the height of the characters, without the internal leading that a
  // positive height would include: size 12 becomes -12.
  lf.lfHeight = -font.FontSize;
  lf.lfWeight = font.FontBold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.FontItalic ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH;
  // FontKind has 33 bytes but lfFaceName has 32, so at most 31 characters are copied and the
  // zeroed structure supplies the terminator. strnlen also stops the read if the name is not
  // terminated.
  std::memcpy(lf.lfFaceName, font.FontKind, strnlen(font.FontKind, LF_FACESIZE - 1));
  CFont face;
  face.CreateFontIndirect(&lf);
  CRect client;
  GetClientRect(&client);
  CClientDC screen(this);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap* oldBitmap = memory.SelectObject(&m_bitmap);
  CBrush back(clrBack);
  memory.FillRect(&client, &back);
  CFont* oldFont = memory.SelectObject(&face);
  memory.SetBkColor(clrBack);
  memory.SetTextColor(static_cast<COLORREF>(font.FontColor));
  memory.DrawText(widgetlegacy::LoadKitString(60322), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The old objects go back before the locals are destroyed, because GDI does not delete a font
  // that is still selected. The bitmap must be released too: it can be selected into one DC at a
  // time, and OnPaint selects it next.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
  Invalidate(FALSE);
}

void CFontViewWnd::OnPaint() {
  // Created before the bitmap check on purpose: it validates the update region, and without that
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (m_bitmap.GetSafeHandle() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&m_bitmap);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

// Claims the erase as done, since OnPaint covers the whole client area; erasing first would
// flicker.
BOOL CFontViewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Font page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCansvasPropertyFontPage, CCanvasPropDefPage)
  ON_CBN_SELCHANGE(8035, &CCansvasPropertyFontPage::OnFaceChange)
  ON_CBN_EDITCHANGE(8035, &CCansvasPropertyFontPage::OnFaceEdit)
  ON_CBN_SELCHANGE(8036, &CCansvasPropertyFontPage::OnSizeChange)
  ON_BN_CLICKED(8014, &CCansvasPropertyFontPage::OnBoldItalic)
  ON_BN_CLICKED(8015, &CCansvasPropertyFontPage::OnBoldItalic)
  ON_MESSAGE(CPN_XT_SELENDOK, &CCansvasPropertyFontPage::OnColorChosen)
  ON_MESSAGE(kSelectFaceMessage, &CCansvasPropertyFontPage::OnSelectFace)
END_MESSAGE_MAP()

CCansvasPropertyFontPage::CCansvasPropertyFontPage()
    : CCanvasPropDefPage(kDefaultBox, 8016, 15064), m_cbFace(20), m_pBackgroundPage(nullptr) {
  ReadPartsInto(m_Property);
}

CCansvasPropertyFontPage::~CCansvasPropertyFontPage() = default;

void CCansvasPropertyFontPage::DoDataExchange(CDataExchange* pDX) {
  // Face and size are not exchanged here. Their change handlers write them to the record directly,
  // so UpdateData neither saves nor reloads them.
  CCanvasPropDefPage::DoDataExchange(pDX);
  // The font record's fields follow its 33-byte face name: they are exchanged through copies.
  int32_t color = m_Property.FontColor, bold = m_Property.FontBold, italic = m_Property.FontItalic;
  DDX_Picker(pDX, 10623, m_cpFont, color);
  DDX_Control(pDX, 8035, m_cbFace);
  DDX_Control(pDX, 8036, m_cbSize);
  DDX_Control(pDX, 8014, m_chkBold);
  DDX_Control(pDX, 8015, m_chkItalic);
  DDX_Check(pDX, 8014, bold);
  DDX_Check(pDX, 8015, italic);
  m_Property.FontColor = color;
  m_Property.FontBold = bold;
  m_Property.FontItalic = italic;
}

BOOL CCansvasPropertyFontPage::OnInitDialog() {
  CCanvasPropDefPage::OnInitDialog();
  m_cbFace.RegisterDefaultItem(m_Property.FontKind);
  m_cbSize.RegisterDefaultItem(m_Property.FontSize);
  // The preview takes the place of placeholder 8072. The check keeps a second initialisation from
  // creating a second window on the same object.
  if (m_wndPreview.GetSafeHwnd() == nullptr) m_wndPreview.Create(ItemRect(this, 8072), this, 0xFFFF);
  RedrawPreview();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CCansvasPropertyFontPage::OnSetActive() {
  const BOOL result = CCanvasPropDefPage::OnSetActive();
  // The background colour may have been changed on the other page since the last drawing, and
  // nothing else tells this page about it.
  RedrawPreview();
  return result;
}

// Falls back to white when no background page has been attached.
COLORREF CCansvasPropertyFontPage::GetPreviewBackground() const {
  return m_pBackgroundPage ? static_cast<COLORREF>(m_pBackgroundPage->GetCurrentProperty().BackGroundColor)
                           : RGB(255, 255, 255);
}

void CCansvasPropertyFontPage::RedrawPreview() { m_wndPreview.DrawPreview(GetPreviewBackground(), m_Property); }

void CCansvasPropertyFontPage::SetFaceName(const CString& face) {
  // Clearing all 33 bytes and copying at most 32 keeps the name terminated, and leaves no tail of
  // a longer earlier name in a record that travels whole.
  std::memset(m_Property.FontKind, 0, sizeof m_Property.FontKind);
  const int length = face.GetLength() < 32 ? face.GetLength() : 32;
  std::memcpy(m_Property.FontKind, static_cast<LPCSTR>(face), length);
}

void CCansvasPropertyFontPage::OnFaceChange() {
  const int sel = m_cbFace.GetCurSel();
  if (sel < 0) return;
  CString face;
  m_cbFace.GetIndexToFontName(sel, face);
  SetFaceName(face);
  RedrawPreview();
}

void CCansvasPropertyFontPage::OnFaceEdit() {
  CString typed;
  m_cbFace.GetWindowText(typed);
  const int index = m_cbFace.GetFontNameToIndex(typed);
  // Runs on each edit of the text; until a font matches, the record and the preview stay as they
  // are. The selection is posted rather than made here, so it happens after the combo has finished
  // handling the keystroke.
  if (index >= 0) PostMessage(kSelectFaceMessage, static_cast<WPARAM>(index), 8035);
}

LRESULT CCansvasPropertyFontPage::OnSelectFace(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  // The index was found before the message was queued, so it is checked again against the list as
  // it is now.
  if (index < 0 || index >= m_cbFace.GetCount()) return 0;
  m_cbFace.SetCurSel(index);
  m_cbFace.SetEditSel(0, -1);
  CString face;
  m_cbFace.GetIndexToFontName(index, face);
  SetFaceName(face);
  RedrawPreview();
  return 0;
}

void CCansvasPropertyFontPage::OnSizeChange() {
  // Without a selection the record keeps its size.
  const int sel = m_cbSize.GetCurSel();
  if (sel < 0) return;
  m_Property.FontSize = m_cbSize.GetIndexToFontSize(sel);
  RedrawPreview();
}

void CCansvasPropertyFontPage::OnBoldItalic() {
  // Serves both boxes and reads both, so it does not matter which was clicked. The controls are
  // asked directly, without a full UpdateData.
  m_Property.FontBold = m_chkBold.GetCheck() == BST_CHECKED ? 1 : 0;
  m_Property.FontItalic = m_chkItalic.GetCheck() == BST_CHECKED ? 1 : 0;
  RedrawPreview();
}

LRESULT CCansvasPropertyFontPage::OnColorChosen(WPARAM, LPARAM lParam) {
  // The message carries the picker's control id in lParam; one from any other id is ignored.
  if (static_cast<int>(lParam) != 10623) return 0;
  m_Property.FontColor = static_cast<int32_t>(m_cpFont.GetColor());
  RedrawPreview();
  return 0;
}

int CCansvasPropertyFontPage::WriteProperty(CANVASPROP_FONT font) {
  // The record may come from elsewhere without a terminator, and the string write below needs one.
  // The parameter is a copy, so the caller's record is not changed.
  font.FontKind[sizeof font.FontKind - 1] = '\0';
  legacykit::CProfile file(kFile, kSection);
  file.WriteProfileStringA("FontKind", font.FontKind);
  file.WriteProfileInt("FontSize", font.FontSize);
  file.WriteProfileInt("FontColor", font.FontColor);
  file.WriteProfileInt("FontBold", font.FontBold ? 1 : 0);
  file.WriteProfileInt("FontItalic", font.FontItalic ? 1 : 0);
  return 1;
}

// ---- Options page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCanvasPropertyEtcPage, CCanvasPropDefPage)
  ON_CONTROL(0, 8065, &CCanvasPropertyEtcPage::OnMarginEnter)
  ON_BN_CLICKED(374, &CCanvasPropertyEtcPage::OnFixAxis)
END_MESSAGE_MAP()

CCanvasPropertyEtcPage::CCanvasPropertyEtcPage() : CCanvasPropDefPage(kDefaultBox, 8016, 15067), m_bRestricted(0) {
  ReadPartsInto(m_Property);
  // Passes the page's own record, so the assignment inside copies it onto itself; the call is made
  // for the edit texts, which would otherwise start empty.
  SetProperty(m_Property);
}

CCanvasPropertyEtcPage::~CCanvasPropertyEtcPage() = default;

void CCanvasPropertyEtcPage::SetProperty(const CANVASPROP_ETC& etc) {
  m_Property = etc;
  // Four significant digits cover the permitted range without an exponent: 0.001 shows as "0.001"
  // and 9999 as "9999".
  m_strBarSpace.Format("%.4g", etc.BarSpace);
  m_strMargin.Format("%d", etc.MaginCount);
  m_strUpMargin.Format("%d", etc.UpMarginY);
  m_strDownMargin.Format("%d", etc.DownMarginY);
  m_strEarlyBird.Format("%d", etc.EarlyBirdTime);
}

void CCanvasPropertyEtcPage::DoDataExchange(CDataExchange* pDX) {
  CCanvasPropDefPage::DoDataExchange(pDX);
  DDX_Control(pDX, 8064, m_edBarSpace);
  DDX_Control(pDX, 8065, m_edMargin);
  DDX_Control(pDX, 375, m_edUpMargin);
  DDX_Control(pDX, 376, m_edDownMargin);
  DDX_Control(pDX, 10022, m_edEarlyBird);
  DDX_Control(pDX, 10547, m_cbScroll);
  // The edits are exchanged as text, so a bad number raises no message here. It is judged in
  // GetProperty, where a text that fails leaves the old value in place.
  DDX_Text(pDX, 8064, m_strBarSpace);
  DDX_Text(pDX, 8065, m_strMargin);
  DDX_Text(pDX, 375, m_strUpMargin);
  DDX_Text(pDX, 376, m_strDownMargin);
  DDX_Text(pDX, 10022, m_strEarlyBird);
  int scroll = m_Property.HScrollViewMode;
  DDX_CBIndex(pDX, 10547, scroll);
  if (pDX->m_bSaveAndValidate && scroll >= 0) m_Property.HScrollViewMode = scroll;
  DDX_Check(pDX, 10562, m_Property.ShowAllChartWindows);
  DDX_Check(pDX, 8014, m_Property.AutoSize);
  DDX_Check(pDX, 8015, m_Property.Partition);
  DDX_Check(pDX, 10568, m_Property.SaveAssistTool);
  DDX_Check(pDX, 422, m_Property.SaveInverseY);
  DDX_Check(pDX, 373, m_Property.AlwaysCrossLine);
  DDX_Check(pDX, 9600, m_Property.KeepXMargin);
  DDX_Check(pDX, 9601, m_Property.UseFixAxis);
}

BOOL CCanvasPropertyEtcPage::OnInitDialog() {
  CCanvasPropDefPage::OnInitDialog();
  m_edBarSpace.SetInitNumEdit(7, 3);
  m_edMargin.SetMinMaxRange(0, 100);
  m_edUpMargin.SetMinMaxRange(0, 100);
  m_edDownMargin.SetMinMaxRange(0, 100);
  // The two early-bird controls are shown just in this case. The limit of 90 must agree with the
  // one in GetProperty, or an accepted entry would be dropped there.
  if (CCanvasPropertySheet::GetEarlyBird()) {
    Show(this, 10249, true);
    Show(this, 10022, true);
    m_edEarlyBird.SetMinMaxRange(0, 90);
  }
  // Read once, so the flag must be set before the page is initialised.
  if (m_bRestricted)
    for (int id : {8064, 8065, 375, 376, 10022, 8014, 8015, 10568}) Enable(this, id, false);
  FillFromString(m_cbScroll, 60105, 3);
  // Set before UpdateData(FALSE), which puts it into box 10562.
  m_Property.ShowAllChartWindows = 1;
  UpdateData(FALSE);
  if (UsageType() == 9) Show(this, 9601, false);
  return TRUE;
}

void CCanvasPropertyEtcPage::OnMarginEnter() {
  // Acts as if OK had been pressed in the sheet. SendMessage returns after the sheet has handled
  // it, so nothing on the page should be touched after this call.
  if (m_pSheet && m_pSheet->GetSafeHwnd()) m_pSheet->SendMessage(WM_COMMAND, IDOK, 0);
}

void CCanvasPropertyEtcPage::OnFixAxis() {
  // Saves the page's pending edits first; otherwise the UpdateData(FALSE) at the end would
  // overwrite them with older values. Cancelling the dialog leaves both fields alone.
  UpdateData(TRUE);
  CCanvasPropertyFixAxisDlg dialog(this);
  dialog.m_bUseFixAxis = m_Property.UseFixAxis;
  dialog.m_bShowRSTime = m_Property.ShowRSTIME;
  if (dialog.DoModal() != IDOK) return;
  m_Property.UseFixAxis = dialog.m_bUseFixAxis;
  m_Property.ShowRSTIME = dialog.m_bShowRSTime;
  UpdateData(FALSE);
}

CANVASPROP_ETC CCanvasPropertyEtcPage::GetProperty() {
  if (GetSafeHwnd()) {
    // Works on the texts of the last UpdateData(TRUE) or SetProperty, so the caller must have
    // saved the controls first. Fields are judged one by one: a margin of "150" is refused and
    // keeps its former value, while a valid bar spacing beside it is still taken.
    ParseBarSpace(m_strBarSpace, m_Property.BarSpace);
    ParseInt(m_strMargin, 0, 100, m_Property.MaginCount);
    ParseInt(m_strUpMargin, 0, 100, m_Property.UpMarginY);
    ParseInt(m_strDownMargin, 0, 100, m_Property.DownMarginY);
    ParseInt(m_strEarlyBird, 0, 90, m_Property.EarlyBirdTime);
  }
  return m_Property;
}

BOOL CCanvasPropertyEtcPage::ParseBarSpace(LPCSTR lpszText, double& dValue) {
  double spacing = 0;
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
  // well. dValue is not touched on failure.
  if (lpszText == nullptr || !legacykit::CheckMinusFloat(lpszText, spacing) || !(spacing >= 0.001 && spacing <= 9999))
    return FALSE;
  dValue = legacykit::CalcDoubleValidNumber(spacing, 3);
  return TRUE;
}

int CCanvasPropertyEtcPage::WriteProperty(CANVASPROP_ETC etc) {
  legacykit::CProfile file(kFile, kSection);
  // On a restricted page these keys are not written, so the file keeps the values it had.
  if (!m_bRestricted) {
    const int decimals = etc.BarSpace < 1 ? 2 : 0;
    file.WriteProfileStringA("BarSpace", legacykit::ConvertDoubleToString(etc.BarSpace, 1, 0, decimals, 0));
    file.WriteProfileInt("AutoSize", etc.AutoSize ? 1 : 0);
    file.WriteProfileInt("Partition", etc.Partition ? 1 : 0);
    file.WriteProfileInt("MaginCount", etc.MaginCount);
    file.WriteProfileInt("UpMarginY", etc.UpMarginY);
    file.WriteProfileInt("DownMarginY", etc.DownMarginY);
    file.WriteProfileInt("AlwaysCrossLine", etc.AlwaysCrossLine);
  }
  file.WriteProfileInt("HScrollViewMode", etc.HScrollViewMode);
  file.WriteProfileInt("SaveAssistTool", etc.SaveAssistTool);
  file.WriteProfileInt("SaveInverseY", etc.SaveInverseY);
  file.WriteProfileInt("ShowRefText", etc.ShowRefText);
  file.WriteProfileInt("IsDrawOrder", etc.IsDrawOrder);
  file.WriteProfileInt("KeepXMargin", etc.KeepXMargin);
  file.WriteProfileInt("UseFixAxis", etc.UseFixAxis);
  return 1;
}

// ---- Fixed-axis dialog ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCanvasPropertyFixAxisDlg, CDefDlg)

BEGIN_MESSAGE_MAP(CCanvasPropertyFixAxisDlg, CDefDlg)
END_MESSAGE_MAP()

CCanvasPropertyFixAxisDlg::CCanvasPropertyFixAxisDlg(CWnd* pParent)
    : CDefDlg(15300, pParent), m_bUseFixAxis(0), m_bShowRSTime(0) {}

CCanvasPropertyFixAxisDlg::~CCanvasPropertyFixAxisDlg() = default;

void CCanvasPropertyFixAxisDlg::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Check(pDX, 9600, m_bUseFixAxis);
  DDX_Check(pDX, 9601, m_bShowRSTime);
}

void CCanvasPropertyFixAxisDlg::OnOK() {
  // If the exchange fails the dialog stays open. The caller reads the two public flags only after
  // IDOK, so they must be saved before EndDialog.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
