// The older base library: its settings block, its resource library and its own number
// conversion; everything it shares with the base library is done by the base library.
#include "legacykit.h"

#include <cmath>
#include <cstdio>

#include "basekit/basekit.h"

namespace legacykit {

// ---- Settings block ----------------------------------------------------------------------

TIV_AFX_DATA::TIV_AFX_DATA()
    : hResourceDll(nullptr),
      nProcessMode(0),
      nLibraryUsage(0),
      hMainFrame(nullptr),
      clrInactiveBorder(RGB(160, 160, 160)),
      clrBtnFace(RGB(236, 236, 236)),
      clrBtnFace2(RGB(221, 227, 236)),
      clrCheckBack(RGB(236, 236, 236)),
      clrScreenBack(RGB(238, 238, 238)),
      clrTabBody(RGB(244, 244, 244)),
      clrTabHead(RGB(218, 222, 231)),
      clrTabHeadText(RGB(64, 64, 64)),
      clrTabSelHead(RGB(244, 244, 244)),
      clrTabSelHeadText(RGB(0, 0, 0)),
      clrTextUp(RGB(255, 0, 0)),
      clrTextDown(RGB(0, 0, 206)),
      clrTextSteady(RGB(0, 0, 0)),
      nAxisMode(17),
      lBaseShiftTime(0),
      pAccountIF(nullptr),
      nAccountNo(0),
      nLoadCount(0),
      nMarketKind(0),
      clrHeader(RGB(218, 222, 231)),
      nTimeLabel(0) {}

TIV_AFX_DATA::~TIV_AFX_DATA() {
  // The fonts are made on demand, so either may still be without a handle here.
  if (m_fontStandard.GetSafeHandle()) m_fontStandard.DeleteObject();
  if (m_fontBold.GetSafeHandle()) m_fontBold.DeleteObject();
}

TIV_AFX_DATA& TIV_AFX_DATA::GetData() {
  // The language guarantees that the block is constructed once, even when two threads arrive
  // together. Its fields have no lock of their own afterwards.
  static TIV_AFX_DATA data;
  return data;
}

namespace {

void MakeFont(CFont& font, LONG weight) {
  // An existing font is kept, so pointers handed out earlier stay usable and repeated calls create
  // no further GDI objects.
  if (font.GetSafeHandle()) return;
  LOGFONT lf{};
  // A negative height asks for the character height without internal leading, a positive one for
  // the whole cell.
  lf.lfHeight = -12;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, "宋体", LF_FACESIZE);
  font.CreateFontIndirect(&lf);
}

}  // namespace

CFont* TIV_AFX_DATA::GetStandardFont() {
  MakeFont(m_fontStandard, FW_NORMAL);
  return &m_fontStandard;
}

CFont* TIV_AFX_DATA::GetBoldFont() {
  MakeFont(m_fontBold, FW_BOLD);
  return &m_fontBold;
}

// ---- The base library's interface ------------------------------------------------------------

char IsKoreanVersion() { return ::IsKoreanVersion(); }

HINSTANCE LoadResourceDll() {
  LPCSTR name;
  switch (::IsKoreanVersion()) {
    case 'C': name = "/kitres.dll"; break;
    case 'E': name = "/kitreseng.dll"; break;
    case 'J': name = "/kitresjap.dll"; break;
    default: name = "/kitreskor.dll"; break;
  }
  // Each name brings its own leading '/', so nothing is inserted between folder and file.
  CString path = ::GetCurrentDirectoryA() + name;
  HINSTANCE h = ::LoadLibrary(path);
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  // A failed load leaves the field untouched, so a later call can still fill it. Once it is set, a
  // further load returns its own handle without replacing the kept one.
  if (h && !data.hResourceDll) data.hResourceDll = h;
  return h;
}

// The leading :: selects the base library's function. Without it the name would resolve to this
// function, which would call itself without end; the same holds for the other forwarding
// functions.
CString ConvertStringTable(CString strText, int nIndex) { return ::ConvertStringTable(strText, nIndex); }

namespace {
// Carries the arguments of one ScreenMsgBox call to another thread. It holds bare pointers into
// the caller's data, which is enough only because the caller waits for the answer.
struct ForeignScreenBox {
  int kind;
  UINT id;
  CWnd* owner;
  UINT style;
  LPCSTR text;
  LPCSTR caption;
};
}  // namespace

int ScreenMsgBox(int nKind, UINT nStringID, CWnd* pOwner, UINT nStyle, LPCSTR lpszText, LPCSTR lpszCaption) {
  // A worker thread's box is shown by the GUI thread, which owns the windows and the
  // collection of boxes while loading; the caller waits for the answer.
  if (HWND main = AfxGetForeignMainWindow()) {
    ForeignScreenBox box{nKind, nStringID, pOwner, nStyle, lpszText, lpszCaption};
    return static_cast<int>(AfxCallOnWindowThread(
        main,
        [](void* context) -> LRESULT {
          auto* b = static_cast<ForeignScreenBox*>(context);
          // The call goes to this library's function, not straight to the base library's, so the
          // load counter is tested and arLoadMessages filled on the window's thread.
          return legacykit::ScreenMsgBox(b->kind, b->id, b->owner, b->style, b->text, b->caption);
        },
        &box));
  }
  // Declared outside the block below because lpszText may point into its buffer until the final
  // call.
  CString text;
  // Kind 4 prefers the resource string and falls back to the given text when that string is empty.
  // The other kinds use the resource string only when no text was given.
  if (nKind == 4 || !lpszText) {
    text = LoadResString(nStringID);
    lpszText = text.IsEmpty() ? lpszText : text.GetString();
  }
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  // The mask keeps only the button bits, so an icon flag does not matter: MB_OK | MB_ICONWARNING
  // still asks nothing. MB_YESNO does ask, and its box is shown even during loading because the
  // caller needs the answer.
  const bool asksNothing = (nStyle & MB_TYPEMASK) == MB_OK;
  if (data.nLoadCount > 0 && asksNothing && (nKind == 1 || nKind == 2 || nKind == 5)) {
    // A null text is stored as an empty entry, so each box held back leaves one message.
    data.arLoadMessages.Add(lpszText ? CString(lpszText) : CString());
    return IDOK;
  }
  return ::ScreenMsgBox(nKind, nStringID, pOwner, nStyle, lpszText, lpszCaption);
}

CString ReConvComma(CString strText) { return ::ReConvComma(strText); }

CFormWnd::CFormWnd(UINT nIDTemplate, DWORD dwStyle) : m_nIDTemplate(nIDTemplate), m_dwStyle(dwStyle) {}
CFormWnd::~CFormWnd() = default;

BOOL CFormWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // An object that already has a window is refused, so one object never creates a second window.
  if (m_hWnd || !pParentWnd || !CDialog::Create(m_nIDTemplate, pParentWnd)) return FALSE;
  // The template's own frame and caption give way to a plain child of the parent.
  const DWORD style = (m_dwStyle ? m_dwStyle : WS_CHILD | WS_VISIBLE) | WS_CHILD;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME)));
  ::SetParent(m_hWnd, pParentWnd->m_hWnd);
  ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
  ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | ((style & WS_VISIBLE) ? SWP_SHOWWINDOW : 0));
  // Called after style, parent, id and size have been set, so an override can lay out its controls
  // from the real client area. OnInitDialog runs earlier, inside CDialog::Create.
  OnInitialUpdate();
  return TRUE;
}

// Moves the members' values into the controls through DoDataExchange. An override that still wants
// this must call the base version.
void CFormWnd::OnInitialUpdate() { UpdateData(FALSE); }

void CFormWnd::PostNcDestroy() {
  CDialog::PostNcDestroy();
  // The delete has to stay last, since no member may be touched after it.
  delete this;
}

HBITMAP ReplaceColor(HBITMAP hBitmap, POINT ptKey, COLORREF clrNew, HDC hDC) {
  return ::ReplaceColor(hBitmap, ptKey, clrNew, hDC);
}

// The wrapper owns this object until its destructor. Copying is deleted in the class, so two
// wrappers cannot free the same one.
CProfile::CProfile(LPCSTR lpszFileName, LPCSTR lpszSection) : m_pImpl(new ::CProfile(lpszFileName, lpszSection)) {}
CProfile::~CProfile() { delete m_pImpl; }
int CProfile::GetProfileIntA(LPCSTR lpszKey, int nDefault) { return m_pImpl->GetProfileIntA(lpszKey, nDefault); }
BOOL CProfile::WriteProfileInt(LPCSTR lpszKey, int nValue) { return m_pImpl->WriteProfileInt(lpszKey, nValue); }
CString CProfile::GetProfileStringA(LPCSTR lpszKey, LPCSTR lpszDefault) {
  return m_pImpl->GetProfileStringA(lpszKey, lpszDefault);
}
BOOL CProfile::WriteProfileStringA(LPCSTR lpszKey, LPCSTR lpszValue) {
  return m_pImpl->WriteProfileStringA(lpszKey, lpszValue);
}
LONG CProfile::GetProfileLong(LPCSTR lpszKey, LONG lDefault) { return m_pImpl->GetProfileLong(lpszKey, lDefault); }
BOOL CProfile::WriteProfileLong(LPCSTR lpszKey, LONG lValue) { return m_pImpl->WriteProfileLong(lpszKey, lValue); }
CString CProfile::SetProfileName(LPCSTR lpszFileName) { return m_pImpl->SetProfileName(lpszFileName); }
CString CProfile::SetSectionName(LPCSTR lpszSection) { return m_pImpl->SetSectionName(lpszSection); }
CString CProfile::GetProfileName() const { return m_pImpl->GetProfileName(); }
CString CProfile::GetSectionName() const { return m_pImpl->GetSectionName(); }

CDialogHeader::CDialogHeader() : m_pImpl(new ::CDialogHeader) {}
CDialogHeader::~CDialogHeader() {
  // The window goes before its object. The test covers a band that never got a window and one
  // whose window was already destroyed together with its dialog.
  if (::IsWindow(m_pImpl->GetSafeHwnd())) m_pImpl->DestroyWindow();
  delete m_pImpl;
}
void CDialogHeader::SetTitleText(const char* lpszTitle) { m_pImpl->SetTitleText(lpszTitle); }
void CDialogHeader::SetDescText(const char* lpszDesc) { m_pImpl->SetDescText(lpszDesc); }
BOOL CDialogHeader::SetBitmap(UINT nBitmapId, int cx, int cy, COLORREF clrMask) {
  return m_pImpl->SetBitmap(nBitmapId, cx, cy, clrMask);
}
BOOL CDialogHeader::Init(CWnd* pDialog) { return m_pImpl->Init(pDialog); }
void CDialogHeader::MoveCtrls(CWnd* pDialog) { m_pImpl->MoveCtrls(pDialog); }
int CDialogHeader::GetHeaderHeight() const { return m_pImpl->GetHeaderHeight(); }
// The pointer stays the wrapper's property and ends with it.
CWnd* CDialogHeader::GetWnd() const { return m_pImpl; }

// ---- Own operations ----------------------------------------------------------------------------

COLORREF GetMaskColor(HBITMAP hBitmap, CPoint pt) {
  BITMAP bm{};
  if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return CLR_INVALID;
  // In a bitmap 16 pixels wide, x 20 becomes 15 and x -3 becomes 0.
  int x = pt.x < 0 ? 0 : (pt.x >= bm.bmWidth ? bm.bmWidth - 1 : pt.x);
  int y = pt.y < 0 ? 0 : (pt.y >= bm.bmHeight ? bm.bmHeight - 1 : pt.y);
  HDC dc = ::CreateCompatibleDC(nullptr);
  if (!dc) return CLR_INVALID;
  // The previous object is put back before the context is deleted, which leaves the caller's
  // bitmap free to be selected elsewhere.
  HGDIOBJ old = ::SelectObject(dc, hBitmap);
  COLORREF clr = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return clr;
}

namespace {

// Digits of a non-negative whole number, grouped by three with ',' when asked.
CString WholeDigits(double whole, bool grouped) {
  char buf[64];
  // Formatting the double directly avoids an integer conversion that would overflow for large
  // values.
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  CString digits(buf);
  if (!grouped || digits.GetLength() <= 3) return digits;
  CString out;
  int n = digits.GetLength();
  for (int i = 0; i < n; ++i) {
    // A comma goes where the number of digits left is a multiple of three. For "1234567" that is
    // at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567"; the test i > 0 prevents a leading
    // comma for "123456".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

CString ConvertDoubleToString(double dValue, int nBase, int nBaseDigits, int nDecimals, int nFlag) {
  // Infinities and NaN give a plain "0", without the decimals asked for.
  if (!std::isfinite(dValue)) return CString("0");
  if (nDecimals < 0) nDecimals = 0;
  // The limits on both digit counts keep the scale at 10^15 or below and the padded fields within
  // their buffers.
  if (nDecimals > 15) nDecimals = 15;
  if (nBaseDigits < 0) nBaseDigits = 0;
  if (nBaseDigits > 9) nBaseDigits = 9;
  bool grouped = nFlag == 1;
  bool negative = dValue < 0;
  // Rounding works on the magnitude, so halves move away from zero for both signs; the sign
  // returns at the end.
  double v = std::fabs(dValue);
  CString text;
  if (nBase <= 1) {
    double scale = std::pow(10.0, nDecimals);
    // The value is rounded once, in units of the last decimal, so a carry reaches the whole part:
    // 1.996 with 2 decimals gives 200 units and "2.00". The 1e-9 lifts products that fall just
    // short of a half: 1.005 * 100 is slightly below 100.5 and still becomes 101.
    double units = std::floor(v * scale + 0.5 + 1e-9);
    double whole = std::floor(units / scale);
    double frac = units - whole * scale;
    text = WholeDigits(whole, grouped);
    if (nDecimals > 0) {
      char buf[32];
      // Padding keeps the zeros after the point: 3.05 leaves 5 units, written ".05".
      std::snprintf(buf, sizeof buf, ".%0*.0f", nDecimals, frac);
      text += buf;
    }
  } else {
    // The numerator of the fraction, rounded to nDecimals places.
    double scale = std::pow(10.0, nDecimals);
    // For 110.515625 with base 32 and one decimal this gives 35365 units at 320 per whole: whole
    // 110, rest 165, numerator 16 and decimal 5. A carry works here too: 109.999 with no decimals
    // rounds to 3520 units, "110'00" with two base digits.
    double units = std::floor(v * nBase * scale + 0.5 + 1e-9);   // in 1/(base * 10^d)
    double perWhole = nBase * scale;
    double whole = std::floor(units / perWhole);
    double rest = units - whole * perWhole;                      // numerator * 10^d
    double numer = std::floor(rest / scale);
    double numerFrac = rest - numer * scale;
    text = WholeDigits(whole, grouped);
    char buf[48];
    // The width is a minimum, so a numerator of 16 is written in full even when nBaseDigits is 1.
    std::snprintf(buf, sizeof buf, "'%0*.0f", nBaseDigits, numer);
    text += buf;
    if (nDecimals > 0) {
      std::snprintf(buf, sizeof buf, ".%0*.0f", nDecimals, numerFrac);
      text += buf;
    }
  }
  // Zero is judged from the finished text, because rounding can remove the value: -0.004 with 2
  // decimals gives "0.00" and not "-0.00".
  bool zero = true;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] >= '1' && text[i] <= '9') zero = false;
  if (negative && !zero) text = "-" + text;
  return text;
}

}  // namespace legacykit
