// The option profit charts' look: the canvas font of the look record and the bases of the
// property dialog's pages.
#include "widgetplus/chartlook.h"

#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"

// Edits the look of a chart through property pages and shows a live text sample of the chosen
// font. Each page keeps its settings in a member that data exchange moves to and from the
// controls. The font page also updates its record on each control event and redraws the sample,
// which is drawn into a bitmap and copied to the window on paint. The dialog hosts the pages in a
// tab control and keeps the last active tab in an integer owned by its caller.
void SetChartLookFace(CHART_LOOK_FONT& font, const CString& face) {
  // Clearing first removes the tail of a longer earlier name.
  std::memset(font.FontKind, 0, sizeof font.FontKind);
  // A name of 32 bytes or more is cut at 32 and no terminator is written after it. That is why
  // readers here use a zeroed 33-byte buffer or strnlen.
  std::memcpy(font.FontKind, face.GetString(), std::min<size_t>(32, static_cast<size_t>(face.GetLength())));
}

LOGFONTA ChartLookLogFont(const CHART_LOOK_FONT& font) {
  LOGFONTA lf{};
  // A negative height asks for the character height without internal leading, so size 12 becomes
  // -12.
  lf.lfHeight = -font.FontSize;
  lf.lfWeight = font.FontIsBold ? 700 : 400;
  lf.lfItalic = static_cast<BYTE>(font.FontItalic ? 1 : 0);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH;
  // Copies at most 31 bytes, leaving the last byte of lfFaceName at the zero set by the
  // initialiser.
  std::memcpy(lf.lfFaceName, font.FontKind, std::min(sizeof lf.lfFaceName - 1, ::strnlen(font.FontKind, 32)));
  return lf;
}

// ---- Background page ----------------------------------------------------------------------

CChartLookBkPage::CChartLookBkPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {
  // Cleared in the constructor because the flags are read when the page is created.
  m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CChartLookBkPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_picker.RegisterDefaultItem(m_clrBack);
  UpdateData(FALSE);
  return TRUE;
}

void CChartLookBkPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_XTColorPicker(pDX, kPickerId, m_clrBack);
}

// While the page has a window, the picker holds the newest colour, which may not have reached
// m_clrBack yet. A page that was never opened answers with the stored colour.
COLORREF CChartLookBkPage::CurrentColor() const {
  return m_picker.GetSafeHwnd() != nullptr ? m_picker.GetColor() : m_clrBack;
}

// ---- Font sample -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartLookPreview, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CChartLookPreview::CChartLookPreview() = default;
CChartLookPreview::~CChartLookPreview() { delete m_pBitmap; }

int CChartLookPreview::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CClientDC dc(this);
  m_pBitmap = new CBitmap;
  // Made from the window's DC, since a new memory DC would give a monochrome bitmap. The lower
  // limit of 1 covers a window created with no width or height.
  m_pBitmap->CreateCompatibleBitmap(&dc, std::max(1, lpCreateStruct->cx), std::max(1, lpCreateStruct->cy));
  return 0;
}

void CChartLookPreview::OnPaint() {
  // Created before the null check on purpose: constructing CPaintDC validates the region, and
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (m_pBitmap == nullptr) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(m_pBitmap);
  CRect rc;
  GetClientRect(&rc);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CChartLookPreview::DrawSample(COLORREF clrBack, const CHART_LOOK_FONT& font, UINT nTextId) {
  // Remembered even when there is no window or bitmap to draw on yet.
  m_clrLast = clrBack;
  if (GetSafeHwnd() == nullptr || m_pBitmap == nullptr) return;
  // One byte longer than the name field and zeroed, so a name of 32 bytes still ends properly.
  char face[33] = {};
  std::memcpy(face, font.FontKind, 32);
  CFont f;
  f.CreateFont(-font.FontSize, 0, 0, 0, font.FontIsBold ? 700 : 400, static_cast<BYTE>(font.FontItalic ? 1 : 0), 0, 0,
               DEFAULT_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH, face);
  CClientDC screen(this);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap* oldBitmap = mem.SelectObject(m_pBitmap);
  CFont* oldFont = mem.SelectObject(&f);
  CRect rc;
  GetClientRect(&rc);
  mem.FillSolidRect(rc, clrBack);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(font.FontColor);
  CString text;
  text.LoadString(nTextId);
  const CSize size = mem.GetTextExtent(text);
  // Centres the text: a client width of 200 and a text width of 80 start at 60. Text wider than
  // the window gets a negative start and is cut equally on both sides.
  mem.TextOut((rc.Width() - size.cx) / 2, (rc.Height() - size.cy) / 2, text);
  // The font and bitmap go back before f and mem are destroyed, which also frees m_pBitmap for
  // OnPaint.
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  // No background erase is needed, because OnPaint covers the area from the bitmap. Skipping it
  // avoids flicker.
  Invalidate(FALSE);
}

// ---- Font page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartLookFontPage, CPropertyPage)
  ON_CBN_SELCHANGE(CChartLookFontPage::kFaceCombo, &CChartLookFontPage::OnFaceChange)
  ON_CBN_SELCHANGE(CChartLookFontPage::kSizeCombo, &CChartLookFontPage::OnSizeChange)
  ON_BN_CLICKED(CChartLookFontPage::kBoldId, &CChartLookFontPage::OnBold)
  ON_BN_CLICKED(CChartLookFontPage::kItalicId, &CChartLookFontPage::OnItalic)
  ON_MESSAGE(CChartLookFontPage::kSelectFaceMessage, &CChartLookFontPage::OnSelectFace)
END_MESSAGE_MAP()

CChartLookFontPage::CChartLookFontPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

void CChartLookFontPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFaceCombo, m_comboFace);
  DDX_Control(pDX, kSizeCombo, m_comboSize);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_Check(pDX, kBoldId, m_font.FontIsBold);
  DDX_Check(pDX, kItalicId, m_font.FontItalic);
  DDX_XTColorPicker(pDX, kPickerId, m_font.FontColor);
}

BOOL CChartLookFontPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  char face[33] = {};
  std::memcpy(face, m_font.FontKind, 32);
  // The order matters. The list is filled first, the variable style is set next, and
  // SetReItemHeight comes last because it checks that style and resizes only existing rows.
  m_comboFace.RegisterDefaultItem(face);
  m_comboFace.ModifyStyle(0, CBS_OWNERDRAWVARIABLE);
  m_comboFace.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_comboFace.SetReItemHeight(24);
  m_comboSize.RegisterDefaultItem(m_font.FontSize);
  m_picker.RegisterDefaultItem(m_font.FontColor);
  if (CWnd* holder = GetDlgItem(kPreviewId)) {
    CRect rc;
    // The placeholder control marks where the sample goes. Its rectangle comes in screen
    // coordinates and must be converted to the page's own.
    holder->GetWindowRect(&rc);
    ScreenToClient(&rc);
    CreatePreview(rc);
  }
  DrawPreview();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CChartLookFontPage::OnSetActive() {
  DrawPreview();  // the background page may have changed the colour
  return CPropertyPage::OnSetActive();
}

void CChartLookFontPage::SetFace(const CString& face) {
  SetChartLookFace(m_font, face);
  DrawPreview();
}

// Acts only once the typed text is a complete font name. The message is posted rather than sent,
// so the current edit handling finishes before OnSelectFace changes the text in the box.
void CChartLookFontPage::OnFaceEdit() {
  CString text;
  m_comboFace.GetWindowText(text);
  const int index = m_comboFace.GetFontNameToIndex(text);
  if (index >= 0) PostMessage(kSelectFaceMessage, static_cast<WPARAM>(index), kFaceCombo);
}

LRESULT CChartLookFontPage::OnSelectFace(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  m_comboFace.SetCurSel(index);
  // Selects the whole name in the edit field, so further typing replaces it.
  m_comboFace.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  CString face;
  m_comboFace.GetLBText(index, face);
  // SetCurSel sends no CBN_SELCHANGE, so the face has to be applied here.
  SetFace(face);
  return 0;
}

void CChartLookFontPage::OnFaceChange() {
  CString face;
  // The row number is used as an index into the sorted font table. With no selection, face stays
  // empty.
  m_comboFace.GetIndexToFontName(m_comboFace.GetCurSel(), face);
  SetFace(face);
}

void CChartLookFontPage::OnSizeChange() {
  m_font.FontSize = m_comboSize.GetIndexToFontSize(m_comboSize.GetCurSel());
  DrawPreview();
}

void CChartLookFontPage::OnBold() {
  // Reads the button directly, so the sample is right before any UpdateData call.
  m_font.FontIsBold = IsDlgButtonChecked(kBoldId) ? TRUE : FALSE;
  DrawPreview();
}

void CChartLookFontPage::OnItalic() {
  m_font.FontItalic = IsDlgButtonChecked(kItalicId) ? TRUE : FALSE;
  DrawPreview();
}

BOOL CChartLookFontPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control and the high word its notification code. Other commands go on to
  // the base class.
  if (LOWORD(wParam) == kPickerId && HIWORD(wParam) == kPickerChanged) {
    m_font.FontColor = m_picker.GetColor();
    DrawPreview();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- Grid-line page ----------------------------------------------------------------------

CChartLookGridPage::CChartLookGridPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

void CChartLookGridPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kKindCombo, m_comboKind);
  DDX_Control(pDX, kStyleCombo, m_comboStyle);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_CBIndex(pDX, kKindCombo, m_grid.GridKind);
  DDX_CBIndex(pDX, kStyleCombo, m_grid.GridStyle);
  DDX_XTColorPicker(pDX, kPickerId, m_grid.GridColor);
}

BOOL CChartLookGridPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_comboKind.RegisterDefaultItem(m_grid.GridKind);
  m_picker.RegisterDefaultItem(m_grid.GridColor);
  m_comboStyle.RegisterDefaultItem(m_grid.GridStyle);
  // The exchange in the base call ran while the lists were empty. This one can select the rows,
  // which now exist.
  UpdateData(FALSE);
  return TRUE;
}

// ---- The dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartLookDialog, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CChartLookDialog::CChartLookDialog(UINT nIDTemplate, CWnd* pParent, int& nLastPage)
    : CDialog(nIDTemplate, pParent), m_nLastPage(nLastPage) {}

// The list order gives the tab numbers that m_nLastPage refers to. Add the pages before
// OnInitDialog counts them.
void CChartLookDialog::AddPages(std::initializer_list<CPropertyPage*> pages) {
  for (CPropertyPage* page : pages) m_tabCtrl.AddPage(page);
}

void CChartLookDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL CChartLookDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const int count = m_tabCtrl.GetPageCount();
  // A remembered tab may not exist in this dialog: 3 with three pages falls back to 0.
  m_tabCtrl.SetActivePage(m_nLastPage >= 0 && m_nLastPage < count ? m_nLastPage : 0);
  UpdateData(FALSE);
  return TRUE;
}

// Pulls in the values of the active page only. A page without a window has nothing to collect and
// counts as success, while a failed exchange returns FALSE.
BOOL CChartLookDialog::TakeActivePage() {
  if (CPropertyPage* page = m_tabCtrl.GetActivePage())
    if (page->GetSafeHwnd() != nullptr && !page->UpdateData(TRUE)) return FALSE;
  return TRUE;
}

BOOL CChartLookDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->code == TCN_SELCHANGE && m_tabCtrl.GetSafeHwnd() != nullptr)
    m_nLastPage = m_tabCtrl.GetActiveIndex();
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CChartLookDialog::OnDestroy() {
  // Child windows still exist while the parent handles WM_DESTROY, so the index can be read for
  // the next opening.
  if (m_tabCtrl.GetSafeHwnd() != nullptr) m_nLastPage = m_tabCtrl.GetActiveIndex();
  CDialog::OnDestroy();
}
