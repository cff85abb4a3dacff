// Object kinds and their help topics, the help commands of the canvas, the view's help
// link table, and the cursors of the drawing-tool kinds.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/tivsignalhlpdlg.h"
#include "platform/winprocess.h"
#include "stratlab/series/chartobject.h"
#include "stratengine/formulachoice.h"
#include "stratengine/settings.h"

namespace {

// Turns object kind numbers into help topics and cursor resources, and acts on the result. A help
// command passes a topic to the view, which looks up its address in an ini file, or takes one
// stored page in the option simulator mode, checks the address and hands it to the shell. A
// selected strategy object may open a dialog instead, depending on its series' signal state.
// Choosing a tool cursor also sets m_nThirdPointStage, which marks the three-point tools.
struct KIND_TOPIC {
  int kind;
  const char* topic;
};

constexpr KIND_TOPIC kTopics[] = {
    {101, "BarChart"},        {102, "PFChart"},           {103, "TlbChart"},
    {151, "Indicator"},       {152, "System"},            {153, "SystemSimulation"},
    {154, "Profit"},          {155, "ShowMe"},            {156, "PaintBar"},
    {502, "HorzLine"},        {503, "VertLine"},          {504, "ResistanceFan"},
    {505, "ResistanceArc"},   {506, "TrendLine"},         {507, "FibonacciLine"},
    {508, "FibonacciFan"},    {509, "FibonacciArc"},      {510, "FibonacciRetracement"},
    {511, "GannLine"},        {512, "GannFan"},           {513, "QuadrantLine"},
    {514, "TironeLevel"},     {515, "LinearRegress"},     {516, "RaffRegress"},
    {518, "StandardDeviation"}, {519, "StandardError"},   {520, "Andrew'sPitchFork"},
    {521, "CountingBar"},     {551, "Rectangle"},         {552, "Ellipse"},
    {553, "UpArrow"},         {554, "DownArrow"},         {555, "LeftArrow"},
    {556, "RightArrow"},      {557, "UpTriangle"},        {558, "DownTriangle"},
    {559, "LeftTriangle"},    {560, "RightTriangle"},     {561, "Text"},
    {562, "Smile"},           {563, "Number"},            {701, "AutoTrendLine"},
};

struct KIND_CURSOR {
  unsigned kind;
  UINT cursor;
};

// The lookup is a linear scan, so the order is free (605 sits after 503), and kinds may share a
// cursor, as 516, 518 and 519 do with 10797.
constexpr KIND_CURSOR kCursors[] = {
    {1, 10780},   {502, 10238}, {503, 10810}, {605, 10810}, {504, 10805}, {505, 10804}, {506, 10808},
    {507, 10230}, {508, 10233}, {509, 10232}, {510, 10231}, {511, 10236}, {512, 10235}, {513, 10795},
    {514, 10807}, {515, 10790}, {516, 10797}, {518, 10797}, {519, 10797}, {520, 10812}, {521, 10813},
    {523, 11351}, {524, 11351}, {551, 10259}, {552, 10697}, {553, 10165}, {554, 10768}, {555, 10786},
    {556, 10802}, {557, 10809}, {558, 10184}, {559, 10788}, {560, 10803}, {561, 10806}, {562, 10166},
    {563, 10167}, {602, 10144}, {603, 11350}, {604, 10811}, {701, 10671}, {702, 10671},
};

// The cursors of the three-point tools.
bool IsThirdPointCursor(UINT nCursor) { return nCursor == 10812 || nCursor == 11351; }

// The leading dot path makes the profile API read from the current directory; it would look for a
// bare file name in the Windows directory.
constexpr char kHelpLinkFile[] = ".\\HelpLink.ini";
constexpr char kHelpLinkSection[] = "SystemChart";
constexpr int kHelpAddressLength = 260;
constexpr int kOptionSimulatorHost = 5;
constexpr unsigned kHostLimitMarketHelp = 0x400;
constexpr int kSignalKindMarketFormula = 3;

// One page for the whole process: setting it through the view class changes it for all views.
CString g_strOptionSimulatorHelpPage;

// Addresses the help table may hand to the desktop: web and file addresses, and existing
// documents; never a program.
bool IsHelpAddress(const CString& strAddress) {
  CString address = strAddress;
  address.Trim();
  CString lower = address;
  lower.MakeLower();
  if (lower.Find("http://") == 0 || lower.Find("https://") == 0 || lower.Find("file://") == 0) return true;
  static const char* const kDocuments[] = {".htm", ".html", ".pdf", ".chm", ".txt", ".mht"};
  for (const char* extension : kDocuments) {
    const int length = static_cast<int>(std::strlen(extension));
    // The address must be longer than the extension, so "guide.pdf" passes while a bare ".pdf"
    // does not.
    if (lower.GetLength() > length && lower.Right(length) == extension) return true;
  }
  return false;
}

}  // namespace

// ---- The view's help topics ------------------------------------------------------------------

void CCanvasViewWnd::SetOptionSimulatorHelpPage(const CString& strAddress) { g_strOptionSimulatorHelpPage = strAddress; }

CString CCanvasViewWnd::GetOptionSimulatorHelpPage() { return g_strOptionSimulatorHelpPage; }

int CCanvasViewWnd::OpenHelpTopic(LPCSTR lpszTopic) {
  CString address;
  // In this mode the topic is ignored and the stored page is opened whatever was asked for.
  if (legacykit::TIV_AFX_DATA::GetData().nProcessMode == kOptionSimulatorHost) {
    address = g_strOptionSimulatorHelpPage;
  } else {
    // The profile call cuts a longer value to fit and still terminates it, so at most 260
    // characters of an address arrive.
    char buffer[kHelpAddressLength + 1] = {};
    ::GetPrivateProfileString(kHelpLinkSection, lpszTopic ? lpszTopic : "", "", buffer, sizeof buffer, kHelpLinkFile);
    address = buffer;
    address.Trim();
  }
  if (address.IsEmpty() || !IsHelpAddress(address)) {
    legacykit::ScreenMsgBox(4, CCanvas::kNoHelpTopicString, this, MB_OK | MB_ICONSTOP);
    return 0;
  }
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecute(GetSafeHwnd(), "open", address, nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecute reports success with a value above 32; smaller values are error codes, not
  // handles.
  return result > 32 ? 1 : 0;
}

// ---- Object kinds and help commands ----------------------------------------------------------

const char* CCanvas::GetHelpTopic(int nKind) {
  // A kind without an entry, such as 523, which has a cursor but no topic, gives an empty string
  // rather than null.
  for (const KIND_TOPIC& entry : kTopics)
    if (entry.kind == nKind) return entry.topic;
  return "";
}

void CCanvas::ShowObjectHelp() {
  if (!m_pSelectObject) return;
  const int kind = m_pSelectObject->GetObjectKind();
  if (kind == FORMULA_OBJECT_STRATEGY) {
    auto* chart = dynamic_cast<CChartObject*>(m_pSelectObject);
    // An object without a series of its own falls back to the main series for its trade
    // information.
    CStock* stock = chart && chart->GetStock() ? chart->GetStock() : m_pMainStock;
    if (SYSTRADE_INFO* info = stock ? stock->GetSysTradeInfo() : nullptr) {
      // State 0 leads to the ordinary topic, 3 to the market formula dialog if the host's limit
      // bits include 0x400 and otherwise to the topic, and other values to the signal dialog.
      const int signalKind = info->RunState[1];
      if (signalKind == kSignalKindMarketFormula) {
        if (GetLimitAbility() & kHostLimitMarketHelp) {
          CMarketFormulaExHlpDlg dialog(this);
          dialog.DoModal();
          return;
        }
      } else if (signalKind != 0) {
        CTivSignalHlpDlg dialog(this);
        dialog.DoModal();
        return;
      }
    }
  }
  if (CCanvasViewWnd* view = GetViewWnd()) view->OpenHelpTopic(GetHelpTopic(kind));
}

void CCanvas::OnHelpOverlapObject() {
  if (CCanvasViewWnd* view = GetViewWnd()) view->OpenHelpTopic("OverlapObject");
}

void CCanvas::OnHelpAssistChart() {
  if (CCanvasViewWnd* view = GetViewWnd()) view->OpenHelpTopic("AssistChart");
}

// ---- Tool cursors ----------------------------------------------------------------------------

UINT CCanvas::GetToolCursorId(unsigned nKind) {
  for (const KIND_CURSOR& entry : kCursors)
    if (entry.kind == nKind) return entry.cursor;
  return 0;
}

HCURSOR CCanvas::SetToolCursor(unsigned nKind) {
  const UINT id = GetToolCursorId(nKind);
  // Set before the view is checked, so the stage follows the chosen kind even when no cursor can
  // be shown; kinds 520, 523 and 524 give 1.
  m_nThirdPointStage = IsThirdPointCursor(id) ? 1 : 0;
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !view->GetSafeHwnd()) return nullptr;
  HINSTANCE library = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  // A kind without an entry has id 0 and gets the system arrow, while a listed kind without a
  // resource library yields null.
  HCURSOR cursor = id ? (library ? ::LoadCursor(library, MAKEINTRESOURCE(id)) : nullptr) : ::LoadCursor(nullptr, IDC_ARROW);
  // A cursor the library lacks leaves the cursor as it is.
  if (!cursor) return nullptr;
  // The pointer rests on the canvas window, whose class is the canvases' own; the view's
  // class is shared with other windows.
  HWND target = GetSafeHwnd() ? GetSafeHwnd() : view->GetSafeHwnd();
  // The class cursor is what Windows puts back as the mouse moves over the window; SetCursor below
  // shows the new one at once, without waiting for a move.
  const auto previous = reinterpret_cast<HCURSOR>(::SetClassLongPtr(target, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor)));
  if (previous != cursor) ::SetCursor(cursor);
  return cursor;
}
