/*
 * Prints the text in m_strText under a framed heading, or writes it to a file when the chosen
 * printer's port is FILE:. Print asks for a target through PrintSetup unless a device context is
 * already held; a path in m_strFile then sends the text to WriteTextFile unwrapped. On the printer
 * path Reflow first fits the lines to the page, and heading, lines and footer are drawn page by
 * page, with m_nLineIndex carrying the position in the text across pages. The object owns m_hDC
 * and m_hDevMode until its destructor.
 */
#include "stratlab/reports/printtext.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "legacykit.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winglobal.h"
#include "platform/mbstring.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kPrinterFailedString = 62501;
constexpr UINT kSaveTitleString = 0xF048;
constexpr char kSettingsFile[] = ".\\TivCanvas.ini";
constexpr int kDevModeSize = 156;
constexpr int kBodySize = 14;
constexpr char kBodyFace[] = "굴림체";
constexpr char kRule[] = "====================================================================";  // 68

// Field nIndex of the "\n"-separated text; false when there is no such field.
bool Line(const CString& text, int nIndex, CString* out) {
  const char* p = text.GetString();
  for (int i = 0; i < nIndex; ++i) {
    p = std::strchr(p, '\n');
    if (p == nullptr) return false;
    ++p;
  }
  const char* end = std::strchr(p, '\n');
  *out = end ? CString(p, static_cast<int>(end - p)) : CString(p);
  return true;
}

// The number of bytes of the first nBytes that end on a character boundary.
int WholeCharacters(const CString& line, int nBytes) {
  // With nBytes 4, a line of one single-byte and two double-byte characters gives 3: the second
  // double-byte character would end at byte 5 and is left out whole.
  const auto* s = reinterpret_cast<const unsigned char*>(line.GetString());
  int at = 0;
  while (at < line.GetLength()) {
    const int step = static_cast<int>(_mbclen(s + at));
    if (at + step > nBytes) break;
    at += step;
  }
  return at;
}

// The last byte position below nChars where a double blank starts after a character two
// bytes before it that is not a blank; 0 when there is none.
int ColumnCut(const CString& line, int nChars) {
  const char* s = line.GetString();
  // For "abc  def" and nChars 6 the scan starts at 5 and stops at 3, splitting the line into "abc"
  // and "  def". The start is held to two below the length so that s[v + 1] stays inside the line.
  for (int v = std::min(nChars, line.GetLength() - 1) - 1; v >= 1; --v) {
    if (s[v] == ' ' && s[v + 1] == ' ' && (v < 2 || s[v - 2] != ' ')) return v;
  }
  return 0;
}

int Replace(CString& text, LPCSTR from, LPCSTR to) { return text.Replace(from, to); }

}  // namespace

CPrintText::CPrintText() : m_nTitleSize(10), m_nFooterSize(10), m_hDC(nullptr) {
  std::snprintf(m_szTitleFace, sizeof m_szTitleFace, "Arial");
  std::snprintf(m_szFooterFace, sizeof m_szFooterFace, "Arial");
  // The print dialog takes its device mode as a movable global block. This one, zeroed apart from
  // dmSize, is lent to it by PrintSetup and freed in the destructor.
  m_hDevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDevModeSize);
  if (auto* mode = static_cast<DEVMODE*>(::GlobalLock(m_hDevMode))) {
    mode->dmSize = kDevModeSize;
    ::GlobalUnlock(m_hDevMode);
  }
}

CPrintText::~CPrintText() {
  if (m_hDC) ::DeleteDC(m_hDC);
  if (m_hDevMode) ::GlobalFree(m_hDevMode);
}

BOOL CPrintText::RunPrintDialog(PRINTDLG& pd) { return ::PrintDlg(&pd); }

INT_PTR CPrintText::RunFileDialog(CFileDialog& dialog) { return dialog.DoModal(); }

BOOL CPrintText::PrintSetup(HWND hOwner, int bAllowFile, int bReturnDefault) {
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = hOwner;
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
  if (bAllowFile != 1) pd.Flags |= PD_DISABLEPRINTTOFILE;
  // PrintDlg requires hDevMode to be null when it is asked for the default printer, so the block
  // is passed only when the dialog is shown.
  if (bReturnDefault) pd.Flags |= PD_RETURNDEFAULT;
  else pd.hDevMode = m_hDevMode;
  const BOOL chosen = RunPrintDialog(pd);
  if (HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame; main && ::IsWindow(main)) ::SetActiveWindow(main);
  // A block the dialog allocated itself is freed here; m_hDevMode stays with the object.
  if (pd.hDevMode && pd.hDevMode != m_hDevMode) ::GlobalFree(pd.hDevMode);
  if (!chosen) {
    if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
    if (::CommDlgExtendedError() != 0) {
      const CString text = widgetlegacy::LoadKitString(kPrinterFailedString);
      legacykit::ScreenMsgBox(5, 0, CWnd::FromHandle(hOwner), MB_OK | MB_ICONSTOP, text);
    }
    return FALSE;
  }
  CString port;
  if (auto* names = static_cast<DEVNAMES*>(::GlobalLock(pd.hDevNames))) {
    port = reinterpret_cast<const char*>(names) + names->wOutputOffset;
    ::GlobalUnlock(pd.hDevNames);
  }
  if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
  // Reached only after a successful choice, so cancelling keeps the device context held before.
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  if (port != "FILE:") {
    m_hDC = pd.hDC;
    return m_hDC != nullptr;
  }
  // For a FILE: port this class writes the text instead of the driver, so the device context is
  // dropped and a path is asked for; no path counts as a failed setup.
  if (pd.hDC) ::DeleteDC(pd.hDC);
  m_strFile = GetPrintFileName();
  return !m_strFile.IsEmpty();
}

CString CPrintText::GetPrintFileName() {
  const CString remembered = legacykit::GetCurrentDirectoryA();
  legacykit::CProfile profile(kSettingsFile, "PrintText");
  const CString folder = profile.GetProfileStringA("Path", remembered);
  ::SetCurrentDirectory(folder);
  CString title;
  title.LoadString(kSaveTitleString);
  CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Text File *.txt)|*.txt||\n",
                     nullptr);
  if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title;
  CString chosen, left;
  if (RunFileDialog(dialog) == IDOK) {
    chosen = dialog.GetPathName();
    // The file dialog leaves the current directory at the chosen file's folder. It is read before
    // the old directory is restored and becomes the next starting folder.
    left = legacykit::GetCurrentDirectoryA();
  }
  // The settings file lies in the remembered directory.
  ::SetCurrentDirectory(remembered);
  if (!chosen.IsEmpty()) profile.WriteProfileStringA("Path", left);
  return chosen;
}

void CPrintText::Reflow(int nChars, int nLines) {
  if (nChars <= 0 || nLines <= 0) return;
  CString text = m_strText;
  const int n = Replace(text, "\r\n", "\n");
  // Rounds up: 120 line ends at 50 lines a page give (120 + 49) / 50 = 3 blocks.
  const int pages = (n + nLines - 1) / nLines;
  CString reflowed, line;
  for (int page = 0; page < pages; ++page) {
    // main collects the left parts of one page's lines and rest the right parts, with an empty
    // line for each line that fits, so both keep the same rows. A full block of 50 rows with one
    // wide line thus becomes 100, and the right-hand columns print on the page after.
    CString main, rest;
    for (int i = page * nLines; i < page * nLines + nLines && Line(text, i, &line); ++i) {
      if (i >= n && line.IsEmpty()) break;  // nothing after the last line end
      if (line.GetLength() <= nChars) {
        main += line + "\r\n";
        rest += "\r\n";
      } else if (line.Find("-----") < 0) {
        // A cut of 0 leaves an empty left part and moves the whole line to the right part.
        const int w = ColumnCut(line, nChars);
        main += line.Left(w) + "\r\n";
        rest += line.Mid(w) + "\r\n";
      } else {
        // A ruling line is shortened to the width and put on both parts, so each half of a table
        // keeps its rulings.
        const CString cut = line.Left(WholeCharacters(line, nChars));
        main += cut + "\r\n";
        rest += cut + "\r\n";
      }
    }
    // When rest holds nothing but line ends, no line was too wide and no second half is added.
    CString ends = rest;
    ends.Remove('\r');
    ends.Remove('\n');
    if (!ends.IsEmpty()) main += rest;
    reflowed += main;
  }
  m_strText = reflowed;
}

BOOL CPrintText::WriteTextFile(LPCSTR lpszDocName, LPCSTR lpszSubTitle) {
  CString heading;
  heading.Format("%s\r\n%s\r\n%s\r\n%s\r\n\r\n", kRule, lpszDocName, lpszSubTitle, kRule);
  const std::string bytes = std::string(heading.GetString()) + m_strText.GetString();
  HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  platform::AtomicFile file;
  const bool written = file.Open(platform::ResolvePath(m_strFile)) && file.Write(bytes) && file.Commit();
  ::SetCursor(previous);
  // A failed write leaves as an exception, so on the file path Print can throw as well as return
  // FALSE.
  if (!written) AfxThrowFileException(CFileException::genericException, static_cast<LONG>(::GetLastError()), m_strFile);
  return TRUE;
}

BOOL CPrintText::Print(CWnd* pOwner, LPCSTR lpszDocName, LPCSTR lpszSubTitle, int bReturnDefault, int bAllowFile) {
  if (pOwner == nullptr) return FALSE;
  if (m_hDC == nullptr && !PrintSetup(pOwner->GetSafeHwnd(), bAllowFile, bReturnDefault)) return FALSE;
  if (!m_strFile.IsEmpty()) return WriteTextFile(lpszDocName, lpszSubTitle);
  if (m_hDC == nullptr) return FALSE;

  CDC dc;
  dc.Attach(m_hDC);
  const int screenDpi = [] {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
  }();
  const int printerDpi = dc.GetDeviceCaps(LOGPIXELSY);
  // Sizes are given in screen pixels: body size 14 at 96 dpi becomes 14 * 600 / 96 = 87 units on a
  // 600 dpi printer.
  auto scaled = [&](int size) { return size * printerDpi / screenDpi; };
  auto title = std::make_unique<CFont>();
  auto body = std::make_unique<CFont>();
  auto footer = std::make_unique<CFont>();
  const bool fonts =
      title->CreateFont(scaled(m_nTitleSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_szTitleFace) &&
      body->CreateFont(scaled(kBodySize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH, kBodyFace) &&
      footer->CreateFont(scaled(m_nFooterSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_szFooterFace);
  if (!fonts) {
    // The context belongs to m_hDC; without Detach the CDC would delete it on return.
    dc.Detach();
    return FALSE;
  }
  // The drawing methods use these pointers, which are valid only while the local fonts live, so
  // they are reset once the pages are done.
  m_pTitleFont = title.get();
  m_pBodyFont = body.get();
  m_pFooterFont = footer.get();

  CFont* previous = dc.SelectObject(body.get());
  const CSize x = dc.GetTextExtent("X", 1);
  dc.SelectObject(previous);
  LOGFONT lf{};
  footer->GetLogFont(&lf);
  const int footerHeight = lf.lfHeight + 4;
  const int horz = dc.GetDeviceCaps(HORZRES), vert = dc.GetDeviceCaps(VERTRES);
  // The body font is fixed-pitch, so the width of one X serves for all single-byte characters. A
  // zero measure makes Print return FALSE without starting a document.
  const int chars = x.cx > 0 ? CharsPerLine(horz, x.cx) : 0;
  const int lines = x.cy > 0 ? LinesPerPage(vert, footerHeight, x.cy) : 0;
  BOOL printed = FALSE;
  if (chars > 0 && lines > 0) {
    Reflow(chars, lines);
    dc.StartDoc(lpszDocName);
    // Reflow ended each line with a line end, so n is the number of lines to print. m_strText
    // keeps this reflowed form, with bare newlines, after Print returns.
    const int n = Replace(m_strText, "\r\n", "\n");
    const int pages = (n + lines - 1) / lines;
    m_nLineIndex = 0;
    for (int page = 1; page <= pages; ++page) {
      dc.StartPage();
      const int top = DrawHeading(100, lpszDocName, lpszSubTitle);
      DrawLines(top, lines);
      DrawFooter(vert - footerHeight - 100, page, pages);
      dc.EndPage();
    }
    dc.EndDoc();
    printed = TRUE;
  }
  m_pTitleFont = m_pBodyFont = m_pFooterFont = nullptr;
  dc.Detach();
  return printed;
}

int CPrintText::DrawHeading(int nTop, LPCSTR lpszDocName, LPCSTR lpszSubTitle) {
  LOGFONT lf{};
  m_pTitleFont->GetLogFont(&lf);
  const int t = lf.lfHeight;
  CFont large, middle;
  lf.lfHeight = 2 * t;
  large.CreateFontIndirect(&lf);
  lf.lfHeight = t + 10;
  middle.CreateFontIndirect(&lf);
  const int horz = ::GetDeviceCaps(m_hDC, HORZRES);
  const int mode = ::SetBkMode(m_hDC, TRANSPARENT);
  HGDIOBJ previous = ::SelectObject(m_hDC, large.GetSafeHandle());
  CRect name(0, nTop + t - t / 2, horz - 130, nTop + 3 * t);
  ::DrawText(m_hDC, lpszDocName, -1, &name, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  ::SelectObject(m_hDC, middle.GetSafeHandle());
  CRect sub(0, nTop + 3 * t, horz - 130, nTop + 4 * t + t / 2);
  ::DrawText(m_hDC, lpszSubTitle, -1, &sub, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  CRect box(130, nTop, horz - 130, nTop + 5 * t);
  ::FrameRect(m_hDC, &box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::SelectObject(m_hDC, previous);
  ::SetBkMode(m_hDC, mode);
  // Equals nTop + 4 * t + 20, which can lie above the box's lower edge at nTop + 5 * t, but
  // DrawLines moves down one line before it draws. With nTop 100, t 62 and lines of 87, the box
  // ends at 410 and the first line starts at 368 + 87 = 455.
  return nTop + 3 * t + t / 2 + t - t / 2 + 20;
}

void CPrintText::DrawLines(int nTop, int nCount) {
  HGDIOBJ previous = ::SelectObject(m_hDC, m_pBodyFont->GetSafeHandle());
  SIZE x{};
  ::GetTextExtentPoint32(m_hDC, "X", 1, &x);
  const int width = static_cast<int16_t>(::GetDeviceCaps(m_hDC, HORZRES));
  CRect rect(134, nTop, width - 134, nTop + x.cy);
  CString line;
  for (int i = 0; i < nCount && Line(m_strText, m_nLineIndex, &line); ++i) {
    rect.OffsetRect(0, x.cy);
    ::DrawText(m_hDC, line, -1, &rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    ++m_nLineIndex;
  }
  ::SelectObject(m_hDC, previous);
}

void CPrintText::DrawFooter(int nTop, int nPage, int nPages) {
  LOGFONT lf{};
  m_pFooterFont->GetLogFont(&lf);
  HGDIOBJ previous = ::SelectObject(m_hDC, m_pFooterFont->GetSafeHandle());
  const int horz = ::GetDeviceCaps(m_hDC, HORZRES);
  CString text;
  text.Format("Page : %d / %d", nPage, nPages);
  CRect right(horz / 2, nTop, horz - 130, nTop + lf.lfHeight + 4);
  ::DrawText(m_hDC, text, -1, &right, DT_RIGHT | DT_SINGLELINE);
  // Read anew for each page, so the times within one print can differ.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  text.Format("%04d/%02d/%02d  %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  CRect left(130, nTop, horz / 2, nTop + lf.lfHeight + 4);
  ::DrawText(m_hDC, text, -1, &left, DT_LEFT | DT_SINGLELINE);
  ::SelectObject(m_hDC, previous);
}
