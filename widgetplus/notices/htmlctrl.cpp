// The HTML control: the framework's HTML view as a child control whose notice pages may
// open screens and send "app:" commands.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/detail/paths.h"
#include "widgetplus/notices.h"

// Shows web pages in a child control and lets pages from a set notice source act on the host
// program. SetNoticeSource reduces the source to a comparison key, and IsNoticePage matches the
// current page against it; until a key is set, no page qualifies. Each navigation passes through
// OnBeforeNavigate2, which hands "app:" commands to OnAppCmd or reads a screen number from a form
// and posts it to the parent window. The screen check is a single pointer shared by all controls.
IMPLEMENT_DYNCREATE(CHtmlCtrl, CHtmlView)

BEGIN_MESSAGE_MAP(CHtmlCtrl, CHtmlView)
  ON_WM_DESTROY()
  ON_WM_MOUSEACTIVATE()
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

namespace {

// Null selects the built-in menu check; see IsOpenableScreen.
CHtmlCtrl::PFN_SCREEN_CHECK g_pfnScreenCheck = nullptr;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Changes A to Z and nothing else, whatever the locale, so both sides of a comparison are folded
// alike.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (!*text || Lower(*text) != Lower(*prefix)) return false;
  return true;
}

// The scheme of an address ("" for a path; a drive letter is not a scheme).
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon < 2) return "";
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    // A colon further along a path ends no scheme: "/a/b:c" has slashes before its colon and gives
    // "".
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
          c == '.'))
      return "";
  }
  std::string s = url.substr(0, colon);
  for (char& c : s) c = Lower(c);
  return s;
}

// An absolute path with "." and ".." folded and repeated separators dropped.
std::string Normalise(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  // The bound is inclusive so that the part after the last slash is handled too. "/a/./b//../c"
  // gives "/a/c"; a ".." with nothing before it is dropped.
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string AbsoluteLinuxPath(const char* systemPath) {
  std::string p = platform::ResolvePath(systemPath);
  if (p.empty()) return p;
  // A relative path is joined to the current directory, so the result depends on that directory at
  // the time of the call.
  if (p[0] != '/') {
    char cwd[2048] = {};
    ::GetCurrentDirectory(sizeof cwd, cwd);
    std::string base = platform::ResolvePath(cwd);
    p = base + "/" + p;
  }
  return Normalise(p);
}

// The menu lookup of the symbol master, found at run time: this library does not link it.
typedef void* (*PFN_MENU_BY_NUMBER)(int nScreenNo, int bTotal);

PFN_MENU_BY_NUMBER MenuLookup() {
  // Runs once, and a failure is remembered as well: if the library cannot be loaded at the first
  // call, later calls return null too. The module stays loaded because the pointer leads into it.
  static PFN_MENU_BY_NUMBER pfn = [] {
    HMODULE module = ::LoadLibrary("symboltable.dll");
    if (!module) return PFN_MENU_BY_NUMBER(nullptr);
    // CMainMenuMan::GetMenuRecordbyID(LONG, int)
    FARPROC proc = ::GetProcAddress(module, "_ZN12CMainMenuMan17GetMenuRecordbyIDEii");
    return reinterpret_cast<PFN_MENU_BY_NUMBER>(reinterpret_cast<void (*)()>(proc));
  }();
  return pfn;
}

// Strict decimal screen number: digits only, 1 to 6 of them.
int ParseScreenNumber(const CString& text) {
  CString t = text;
  t.Trim();
  // Six digits at most keep the value within an int. 0 stands for "no number", and
  // IsOpenableScreen refuses it.
  if (t.IsEmpty() || t.GetLength() > 6) return 0;
  for (int i = 0; i < t.GetLength(); ++i)
    if (t[i] < '0' || t[i] > '9') return 0;
  return std::atoi(t);
}

}  // namespace

CHtmlCtrl::CHtmlCtrl() : m_bSourceIsPath(FALSE) {}

CHtmlCtrl::~CHtmlCtrl() = default;

// Puts the browser where a static control stood, under the same ID. The rectangle has to be read
// before the static is destroyed, and the static is gone even if Create then fails.
BOOL CHtmlCtrl::CreateFromStatic(UINT nID, CWnd* pParent) {
  if (!pParent || !pParent->GetSafeHwnd()) return FALSE;
  CWnd* pStatic = pParent->GetDlgItem(static_cast<int>(nID));
  if (!pStatic) return FALSE;
  CRect rc;
  pStatic->GetWindowRect(&rc);
  pParent->ScreenToClient(&rc);
  pStatic->DestroyWindow();
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, pParent, nID, nullptr);
}

// Decodes form text: "%XX" becomes one byte and "+" a space, while a "%" without two hex digits
// stays as it is. "%41+%4" gives "A %4".
CString CHtmlCtrl::DeCodeStr(const CString& strText) {
  const char* s = strText;
  const int n = strText.GetLength();
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    char c = s[i];
    if (c == '%') {
      int hi = i + 1 < n ? HexValue(s[i + 1]) : -1;
      int lo = i + 2 < n ? HexValue(s[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
      out.push_back(c);
    } else if (c == '+') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return CString(out.data(), static_cast<int>(out.size()));
}

void CHtmlCtrl::SetNoticeSource(LPCSTR lpszSource) {
  m_strNoticeSource = lpszSource ? lpszSource : "";
  // Emptied first, so a source that cannot be resolved leaves no key and IsNoticePage then answers
  // FALSE.
  m_strSourceKey.Empty();
  m_bSourceIsPath = FALSE;
  if (m_strNoticeSource.IsEmpty()) return;
  std::string src(m_strNoticeSource);
  std::string scheme = SchemeOf(src);
  if (!scheme.empty() && scheme != "file") {
    // An address prefix, compared without regard to case and always ending in '/'.
    for (char& c : src) c = Lower(c);
    // The closing slash makes the key end at a whole segment: "/notice/" does not match
    // "/notice2/a.htm", as "/notice" would.
    if (src.back() != '/') src += '/';
    m_strSourceKey = src.c_str();
    return;
  }
  if (scheme == "file") {
    // Drops "file:", then leading slashes down to one: "///a/b" becomes "/a/b".
    src = src.substr(5);
    while (src.size() > 1 && src[0] == '/' && src[1] == '/') src = src.substr(1);
  }
  std::string folder = AbsoluteLinuxPath(src.c_str());
  if (folder.empty()) return;
  // IsNoticePage converts the page's path with the same calls, so both sides of the comparison are
  // spelled alike.
  std::string key = platform::ToSystemPath(folder);
  if (key.empty() || key.back() != '/') key += '/';
  m_strSourceKey = key.c_str();
  m_bSourceIsPath = TRUE;
}

BOOL CHtmlCtrl::IsNoticePage(LPCSTR lpszUrl) const {
  if (!lpszUrl || !*lpszUrl || m_strSourceKey.IsEmpty()) return FALSE;
  std::string url(lpszUrl);
  std::string scheme = SchemeOf(url);
  if (!m_bSourceIsPath) {
    if (scheme.empty() || scheme == "file") return FALSE;
    // The query and the fragment are cut off so that only the address proper is compared.
    std::string cut = url.substr(0, url.find_first_of("?#"));
    std::string low = cut;
    for (char& c : low) c = Lower(c);
    const std::string key(m_strSourceKey);
    if (low.compare(0, key.size(), key) != 0) return FALSE;
    // No way out of the prefix by dot segments, plain or percent-encoded.
    std::string rest = low.substr(key.size());
    if (rest.find("%2e") != std::string::npos || rest.find('\\') != std::string::npos) return FALSE;
    // The added slashes let a single search find ".." as the first, a middle or the last segment,
    // while a name such as "a..b" does not match.
    return (("/" + rest + "/").find("/../") == std::string::npos) ? TRUE : FALSE;
  }
  if (!scheme.empty()) {
    if (scheme != "file") return FALSE;
    url = url.substr(5);
    while (url.size() > 1 && url[0] == '/' && url[1] == '/') url = url.substr(1);
  }
  url = url.substr(0, url.find_first_of("?#"));
  if (url.empty()) return FALSE;
  // Folds the path as SetNoticeSource does, so "/notice/a/../b.htm" is compared as
  // "/notice/b.htm".
  std::string path = AbsoluteLinuxPath(url.c_str());
  std::string page = platform::ToSystemPath(path);
  const std::string key(m_strSourceKey);
  // The page must be longer than the key: the folder itself is not a page.
  return (page.size() > key.size() && page.compare(0, key.size(), key) == 0) ? TRUE : FALSE;
}

void CHtmlCtrl::SetScreenCheck(PFN_SCREEN_CHECK pfnCheck) { g_pfnScreenCheck = pfnCheck; }

BOOL CHtmlCtrl::IsOpenableScreen(int nScreenNo) {
  if (nScreenNo <= 0) return FALSE;
  // A check set by the program replaces the menu check completely, including its upper limit of
  // 64000.
  return g_pfnScreenCheck ? g_pfnScreenCheck(nScreenNo) : IsMenuScreen(nScreenNo);
}

BOOL CHtmlCtrl::IsMenuScreen(int nScreenNo) {
  if (nScreenNo <= 0 || nScreenNo >= 64000) return FALSE;  // 64000 and above name dialogs
  PFN_MENU_BY_NUMBER lookup = MenuLookup();
  if (!lookup) return FALSE;
  const char* record = static_cast<const char*>(lookup(nScreenNo, 0));
  // The first byte of a menu record is its kind: 'N' and 'W' are screen entries.
  return (record && (record[0] == 'N' || record[0] == 'W')) ? TRUE : FALSE;
}

void CHtmlCtrl::OnAppCmd(LPCSTR) {}

CString CHtmlCtrl::FormText(LPCSTR lpszURL, const CByteArray& baPostedData) {
  // Posted data takes precedence over the address. Without it, the query of a local page is used:
  // "page.htm?nScreenNumber=1200#top" gives "nScreenNumber=1200". Addresses with another scheme
  // yield nothing.
  if (baPostedData.GetSize() > 0) {
    const BYTE* p = baPostedData.GetData();
    INT_PTR n = baPostedData.GetSize();
    // The posted bytes as a text: up to the first zero byte.
    INT_PTR len = 0;
    while (len < n && p[len]) ++len;
    return CString(reinterpret_cast<const char*>(p), static_cast<int>(len));
  }
  if (!lpszURL) return CString();
  std::string url(lpszURL);
  std::string scheme = SchemeOf(url);
  if (!scheme.empty() && scheme != "file") return CString();
  size_t q = url.find('?');
  if (q == std::string::npos) return CString();
  std::string query = url.substr(q + 1);
  query = query.substr(0, query.find('#'));
  return CString(query.c_str());
}

void CHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR, CByteArray& baPostedData, LPCSTR, BOOL* pbCancel) {
  if (!lpszURL) return;
  // The page that holds the link or the form.
  const CString source = GetLocationURL();
  const BOOL trusted = IsNoticePage(source);

  if (StartsNoCase(lpszURL, "app:")) {
    // Cancelled whichever page it comes from, so the browser does not try to load the command as
    // an address.
    if (pbCancel) *pbCancel = TRUE;
    if (trusted) OnAppCmd(lpszURL + 4);
    return;
  }

  CString text = FormText(lpszURL, baPostedData);
  if (text.IsEmpty()) return;
  text = DeCodeStr(text);
  if (text.IsEmpty()) return;
  // Only the first field counts. "nScreenNumber=1200&x=1" is cut to "nScreenNumber=1200", and 1200
  // goes on to the screen check. The navigation itself is not cancelled on this path.
  int amp = text.Find('&');
  CString field = amp < 0 ? text : text.Left(amp);
  if (field.IsEmpty()) return;
  int eq = field.Find('=');
  if (eq <= 0) return;  // no name
  CString name = field.Left(eq);
  if (name.CompareNoCase("nScreenNumber") != 0) return;
  if (!trusted) return;
  int nScreen = ParseScreenNumber(field.Mid(eq + 1));
  if (!IsOpenableScreen(nScreen)) return;
  CWnd* parent = GetParent();
  // Posted rather than sent, so the parent opens the screen after this browser callback has
  // returned.
  if (parent && parent->GetSafeHwnd())
    parent->PostMessage(WM_TIV_HTML_OPEN_SCREEN, static_cast<WPARAM>(nScreen), 0);
}

void CHtmlCtrl::OnNavigateComplete2(LPCSTR) {}

// Offers a message to CWnd first, then to the parent frames from the inside out, and last to the
// browser, so the program's own shortcuts win over those of the page.
BOOL CHtmlCtrl::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CWinApp* app = AfxGetApp();
  if (app && app->m_bHelpMode) return FALSE;  // context-help mode
  for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame())
    if (frame->PreTranslateMessage(pMsg)) return TRUE;
  if (m_pBrowserApp) {
    IOleInPlaceActiveObject* active = nullptr;
    // QueryInterface adds a reference, which is released right after the call. Only S_OK means
    // that the browser used the key.
    if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) &&
        active) {
      HRESULT hr = active->TranslateAccelerator(pMsg);
      active->Release();
      if (hr == S_OK) return TRUE;
    }
  }
  return FALSE;
}

void CHtmlCtrl::DoDataExchange(CDataExchange*) {}

// CView would delete the object at this point. The empty body allows the control to be a member of
// another object.
void CHtmlCtrl::PostNcDestroy() {}  // the owner keeps the object

void CHtmlCtrl::OnDestroy() { CHtmlView::OnDestroy(); }  // releases the browser first

int CHtmlCtrl::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // Goes straight to CWnd, because CView's handler would make this the active view of the parent
  // frame.
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CHtmlCtrl::OnParentNotify(UINT message, LPARAM lParam) {
  // For WM_DESTROY, lParam is the handle of the child being destroyed. Notices about other
  // children go to the base class.
  if (LOWORD(message) == WM_DESTROY && reinterpret_cast<HWND>(lParam) == m_wndBrowser.GetSafeHwnd()) {
    CWnd* parent = GetParent();
    if (parent && parent->GetSafeHwnd()) parent->PostMessage(WM_DESTROY, 0, 0);
    return;
  }
  CHtmlView::OnParentNotify(message, lParam);
}
