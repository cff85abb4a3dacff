// plotwindows::CStratlabChart: the strategy chart screen around its chart window.
#include "plotwindows/chartscreen.h"

#include <cstring>

#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/chartdata.h"
#include "plotwindows/charttoolbar.h"
#include "stratengine/series.h"
#include "stratlab/shell/propertyexchange.h"
#include "symboltable/symboltable.h"

// Posted rather than sent, so it is handled after the code that queues it has returned; a symbol
// given in the meantime sets m_bSymbolGiven, and the handler then does nothing.
#define WM_TIV_SCREEN_INIT_DELAYED 1615   // posted to itself: the default symbol when none came
#define WM_TIV_CERT_PASS_CHECK_MODE 1534  // wParam the notice kind

namespace plotwindows {

namespace {

constexpr UINT kIndicatorCommand = 8233;
constexpr UINT kSystemCommand = 8005;
constexpr int kInitSymbol = 1002;
constexpr int kInitLink = 2001;
constexpr int kNoticeSaveForm = 9000;
constexpr UINT kCloseRunningString = 10729;
constexpr UINT kCloseSimulationString = 10730;
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONQUESTION;

// Shared by the screens of the process. It holds bare window handles, so a screen has to leave it
// in OnDestroy; otherwise entry 0, which decides who saves the form in OnBroadCasting, could name
// a dead window.
CArray<HWND, HWND> g_companyScreens;  // kind-4 screens, the most recently activated first

void PutFirst(HWND hWnd) {
  // Walks from the end because RemoveAt shifts the later entries down; a forward walk would skip
  // the entry after a removed one. With the old entry gone before the insert, a handle is listed
  // at most once: {A, B, C} becomes {C, A, B} for C.
  for (INT_PTR i = g_companyScreens.GetSize() - 1; i >= 0; --i)
    if (g_companyScreens[i] == hWnd) g_companyScreens.RemoveAt(i);
  g_companyScreens.InsertAt(0, hWnd);
}

void Forget(HWND hWnd) {
  for (INT_PTR i = g_companyScreens.GetSize() - 1; i >= 0; --i)
    if (g_companyScreens[i] == hWnd) {
      g_companyScreens.RemoveAt(i);
      // One removal is enough, since PutFirst keeps the handles unique. A handle that is not
      // listed leaves the list as it was.
      return;
    }
}

CString Field(const char* p, int n) {
  // Fixed-width record fields may fill their whole width without a terminator, so the length is
  // bounded by n. Trailing blanks go as well: "ES   " in a 9-byte field gives "ES", and a field of
  // blanks gives an empty text.
  CString s(p, static_cast<int>(strnlen(p, static_cast<size_t>(n))));
  s.TrimRight();
  return s;
}

// Null is a normal answer here: no chart window, no toolbar, a toolbar whose window is gone, or a
// toolbar of another class. Callers need a path for it.
CTivChartControlToolBar* ChartToolBar(CTivChartWindow* pChartWindow) {
  if (pChartWindow == nullptr) return nullptr;
  CWnd* bar = pChartWindow->GetToolBar();
  if (bar == nullptr || !::IsWindow(bar->GetSafeHwnd())) return nullptr;
  return dynamic_cast<CTivChartControlToolBar*>(bar);
}

// The real-time and world strategy kinds can have strategies running; this test guards the close
// question, the password-check notices and the running-strategy query.
bool StrategyKind(int nKind) { return nKind == kChartRealTime || nKind == kChartWorldStrategy; }
bool SimulationKind(int nKind) { return nKind == kChartSimulation || nKind == kChartWorldSimulation; }

void LogChartError(const char* pszWhere, const _com_error& e) { TraceChartError("strategy chart screen", pszWhere, e); }

// Reads a length-prefixed text of the saved state; a length beyond what the archive still
// holds is a damaged archive.
CString ReadText(CArchive& ar) {
  int32_t length = 0;
  ar >> length;
  // A negative remainder is taken as unknown and skips the upper check. The length is tested
  // before GetBuffer, so a damaged count such as 2000000000 with 40 bytes left throws instead of
  // asking for that much memory.
  const LONGLONG left = ar.RemainingBytes();
  if (length < 0 || (left >= 0 && length > left)) AfxThrowArchiveException(CArchiveException::badIndex);
  CString text;
  if (length > 0) {
    char* buffer = text.GetBuffer(length);
    ar.Read(buffer, static_cast<UINT>(length));
    // The explicit length is needed because the archive holds no terminator: the text is written
    // as its length and bare bytes.
    text.ReleaseBuffer(length);
  }
  return text;
}

// Counterpart of ReadText: a 32-bit length, then the bytes without a terminator. "ABC" takes 7
// bytes, an empty text just the 4 of its length.
void WriteText(CArchive& ar, const CString& text) {
  ar << static_cast<int32_t>(text.GetLength());
  if (text.GetLength() > 0) ar.Write((LPCSTR)text, static_cast<UINT>(text.GetLength()));
}

}  // namespace

IMPLEMENT_DYNCREATE(CStratlabChart, CScreenBase)

BEGIN_MESSAGE_MAP(CStratlabChart, CScreenBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_COMMAND(kIndicatorCommand, &CStratlabChart::OnIndicatorSelectWnd)
  ON_COMMAND(kSystemCommand, &CStratlabChart::OnSystemSelectWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CStratlabChart::OnIdleUpdate)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CStratlabChart::OnInitScreen)
  ON_MESSAGE(WM_TIV_SCREEN_INIT_DELAYED, &CStratlabChart::OnInitScreenMsgDelay)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CStratlabChart::OnBroadCasting)
  ON_MESSAGE(WM_TIV_CERT_PASS_CHECK_MODE, &CStratlabChart::OnCertPassCheckModeChecking)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CStratlabChart::OnChangeInterestGroup)
  ON_MESSAGE(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, &CStratlabChart::OnSpotSetIScriptChart)
END_MESSAGE_MAP()

CStratlabChart::CStratlabChart() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) {
  m_bUseInterLock = TRUE;
  m_strInterLockCode = "         ";
  m_nInterLockMask = 8191;
}

// OnDestroy has normally deleted the chart window and set the pointer to null, which makes this
// delete a no-op; it frees the object when the screen goes without having passed through
// OnDestroy.
CStratlabChart::~CStratlabChart() { delete m_pChartWindow; }

// Hands out the live list, not a copy: the order changes whenever a company screen is activated,
// and entries vanish as screens are destroyed, so a caller should not keep an index across
// messages.
const CArray<HWND, HWND>& CStratlabChart::CompanyChartScreens() { return g_companyScreens; }

// ---- Statics -------------------------------------------------------------------------------

int CStratlabChart::CreateReportWnd(int nKind, const char* pszTitle) {
  return CTivChartBase::OpenReportWindow(nKind, pszTitle);
}

long CStratlabChart::GetFormulaProperty(const FORMULA_PROPERTY_ASK& ask, const CODE_TABLE* pCode) {
  FORMULA_PROPERTY_REQUEST request;
  request.hOwner = ask.hOwner;
  // The values are not taken in positional order: entry 1 is the edit flag and entry 2 the
  // sub-kind.
  request.kind = ask.nValues[0];
  request.subKind = ask.nValues[2];
  request.editFlag = ask.nValues[1];
  request.code = ask.strUserId;
  request.name = ask.strText;
  return GetFormulaProperty(&request, const_cast<CODE_TABLE*>(pCode), 0);
}

// Works without a chart screen: it fills the code information inside the caller's request, makes a
// temporary chart object, passes the request to it and releases it. pFormula has to point to a
// FORMULA_PROPERTY_REQUEST, since the cast cannot check it. The result is 0 for a null argument, a
// symbol that cannot be converted or a COM error.
long CStratlabChart::GetFormulaProperty(void* pFormula, void* pCodeRecord, int) {
  const auto* code = static_cast<const CODE_TABLE*>(pCodeRecord);
  if (pFormula == nullptr || code == nullptr) return 0;
  CODE_INFO* info = &static_cast<FORMULA_PROPERTY_REQUEST*>(pFormula)->codeInfo;
  // The record holds the decimals as a digit character: '2' gives 2, while a blank or any other
  // character gives 0.
  const int digits = code->cTickDecimals >= '0' && code->cTickDecimals <= '9' ? code->cTickDecimals - '0' : 0;
  if (!FillCodeInfoFromCodeTable(*info, *code, digits, FALSE)) return 0;
  // The resource handle is noted before the chart object is made and put back afterwards, on
  // success and on a COM error alike, so the caller's later string and dialog lookups use the same
  // resources as before.
  const HINSTANCE resources = AfxGetResourceHandle();
  ITivATLChart* chart = nullptr;
  try {
    chart = CreateStrategyChartObject();
  } catch (const _com_error& e) {
    LogChartError("formula property", e);
  }
  AfxSetResourceHandle(resources);
  if (chart == nullptr) return 0;
  long result = 0;
  try {
    // The request travels as an integer holding its address, so it has to stay alive until the
    // call returns.
    result = static_cast<long>(ChartCall(chart->GetFormulaProperty(reinterpret_cast<LONG_PTR>(pFormula))));
  } catch (const _com_error& e) {
    LogChartError("GetFormulaProperty", e);
  }
  // Reached after a COM error too, because the catch above does not return; the temporary object
  // is therefore released on both paths.
  chart->Release();
  return result;
}

int CStratlabChart::GetProfessionalChartDefaultJongCode(CString& strCode, CString& strExchange) {
  CProfile profile(kProfessionalChartFile, "Chart");
  strCode = profile.GetProfileStringA("JongCode", kProfessionalDefaultCode);
  strExchange = profile.GetProfileStringA("Exchange", "         ");
  // An exchange that comes back empty from the profile is replaced by the same blanks that serve
  // as the default, so callers get one form of "no exchange".
  if (strExchange.IsEmpty()) strExchange = "         ";
  return 1;
}

// ---- Members -------------------------------------------------------------------------------

int CStratlabChart::SetDefReportInfo(int nKind) {
  if (m_pChartWindow == nullptr || m_pChartWindow->GetATLChart() == nullptr) return 0;
  try {
    return m_pChartWindow->SetDefReportInfo(nKind);
  } catch (const _com_error& e) {
    LogChartError("SetDefReportInfo", e);
    return 0;
  }
}

int CStratlabChart::AutoChartFormSave() {
  if (m_pChartWindow == nullptr || !::IsWindow(m_pChartWindow->GetSafeHwnd())) return 0;
  return m_pChartWindow->CanvasFormSave();
}

// Answers 0 for kinds that run no strategies, without asking the chart window.
int CStratlabChart::IsSpotTradeExcuteApplyStatus() {
  if (!StrategyKind(m_nChartKind) || m_pChartWindow == nullptr) return 0;
  return m_pChartWindow->HasRunningStrategyOnKind();
}

int CStratlabChart::CreateTivChartWindow() {
  // A live chart window is kept, so a second call is harmless. An object whose window is gone is
  // deleted and replaced.
  if (m_pChartWindow != nullptr && ::IsWindow(m_pChartWindow->GetSafeHwnd())) return 1;
  delete m_pChartWindow;
  m_pChartWindow = new CTivChartWindow;
  CRect client;
  GetClientRect(&client);
  if (!m_pChartWindow->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this, 0)) {
    // The pointer goes back to null on failure because the other methods read a non-null pointer
    // as a usable chart window.
    delete m_pChartWindow;
    m_pChartWindow = nullptr;
    return 0;
  }
  return 1;
}

// The indicator and system commands call this first; its 1 also assures them that the chart window
// and its chart object exist, which is why they use both without further tests.
int CStratlabChart::HasSeries() {
  if (m_pChartWindow == nullptr || m_pChartWindow->GetATLChart() == nullptr) return 0;
  try {
    return ChartCall(m_pChartWindow->GetATLChart()->GetStockCnt()) > 0 ? 1 : 0;
  } catch (const _com_error& e) {
    LogChartError("GetStockCnt", e);
    return 0;
  }
}

int CStratlabChart::ChangeSymbol(const CString& strCode, const CString& strExchange, int nMode, int nFlag) {
  if (m_pChartWindow == nullptr) return 0;
  try {
    // The toolbar route comes first; only when it answers 0 is the symbol loaded directly. Mode -1
    // has no meaning on the direct route and becomes 1 there, while 0 and 1 pass unchanged.
    if (m_pChartWindow->ChangeChartCode(strCode, strExchange, nMode, nFlag)) return 1;
    // Without a toolbar, or for a symbol the code table does not hold, straight to the chart.
    return m_pChartWindow->LoadChartCode(strCode, strExchange, nMode == -1 ? 1 : nMode, nFlag);
  } catch (const _com_error& e) {
    LogChartError("symbol change", e);
    return 0;
  }
}

// Runs at every idle update, so the title is compared with the window text first and set only on a
// difference. Simulation screens are left out and keep the title they have.
void CStratlabChart::SetWindowTitleBar(const char* pszTitle) {
  if (m_nChartKind == kChartSimulation || !::IsWindow(m_hWnd)) return;
  CString title, compare;
  if (pszTitle != nullptr) {
    title = pszTitle;
  } else {
    if (m_pChartWindow != nullptr) {
      try {
        m_pChartWindow->GetChartTitle(title);
      } catch (const _com_error& e) {
        LogChartError("GetChartTitle", e);
      }
    }
    // A chart title counts only when it contains a dash; otherwise the menu's title for this
    // screen number is used, or an empty one when the menu has no such record.
    if (title.Find('-') < 0) {
      MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(m_nScreenNo), 0);
      title = menu != nullptr ? CMainMenuMan::GetMenuTitle(menu, 1) : CString();
      compare = title;
    } else {
      // The window text of a chart title carries the screen number in front: "ABC - 5" on screen
      // 1234 is compared as "[1234] ABC - 5". The title itself is passed on without that prefix.
      compare.Format("[%d] %s", m_nScreenNo, (LPCSTR)title);
    }
  }
  CString current;
  GetWindowText(current);
  if (current.CompareNoCase(compare) != 0) SetTitle(title);
}

// ---- Window --------------------------------------------------------------------------------

int CStratlabChart::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CScreenBase::OnCreate(lpCreateStruct); }

void CStratlabChart::OnInitialScreenBase(int bRestored) {
  CScreenBase::OnInitialScreenBase(bRestored);
  // A restored screen stops here because Loading does this work: it makes the chart window, enters
  // a company screen in the list and loads the saved symbol.
  if (bRestored == 1) return;
  CreateTivChartWindow();
  if (m_nChartKind == kChartCompany) PutFirst(m_hWnd);
  // Queued for a new screen whether or not a symbol follows, as that cannot be known yet.
  PostMessage(WM_TIV_SCREEN_INIT_DELAYED, 0, reinterpret_cast<LPARAM>(m_hWnd));
}

void CStratlabChart::OnDestroy() {
  if (m_pChartWindow != nullptr && ::IsWindow(m_pChartWindow->GetSafeHwnd())) {
    if (SimulationKind(m_nChartKind)) {
      try {
        // A simulation still waiting is told to exit while the chart window exists; after
        // DestroyWindow there would be nothing left to tell.
        if (m_pChartWindow->IsWaitingMode2()) m_pChartWindow->SetForceSimulationExit();
      } catch (const _com_error& e) {
        LogChartError("SetForceSimulationExit", e);
      }
    }
    m_pChartWindow->DestroyWindow();
  }
  // Tests the same kind that put the handle into the list. The handle must leave before the window
  // is gone, because Windows may give its value to another window later.
  if (m_nChartKind == kChartCompany) Forget(m_hWnd);
  delete m_pChartWindow;
  // Cleared so that the destructor does not delete the object a second time and late calls on the
  // screen find no chart window.
  m_pChartWindow = nullptr;
  CScreenBase::OnDestroy();
}

void CStratlabChart::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  // Zero sizes, such as those of a minimised window, are skipped, so the chart keeps its last
  // layout. Size messages also arrive before the chart window is made.
  if (cx == 0 || cy == 0 || m_pChartWindow == nullptr || !::IsWindow(m_pChartWindow->GetSafeHwnd())) return;
  m_pChartWindow->MoveWindow(0, 0, cx, cy, FALSE);
}

void CStratlabChart::OnIndicatorSelectWnd() {
  if (!HasSeries()) return;
  try {
    ChartCall(m_pChartWindow->GetATLChart()->SelectIndicator());
  } catch (const _com_error& e) {
    LogChartError("SelectIndicator", e);
  }
}

void CStratlabChart::OnSystemSelectWnd() {
  // Company charts take indicators but no trading systems, hence the extra test compared with the
  // indicator command.
  if (m_nChartKind == kChartCompany || !HasSeries()) return;
  try {
    ChartCall(m_pChartWindow->GetATLChart()->SelectSystem());
  } catch (const _com_error& e) {
    LogChartError("SelectSystem", e);
  }
}

LRESULT CStratlabChart::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CScreenBase::OnIdleUpdateCmdUI(wParam, lParam);
  SetWindowTitleBar(nullptr);
  return result;
}

void CStratlabChart::OnScreenActivate(int bActive) {
  CScreenBase::OnScreenActivate(bActive);
  if (!bActive || m_pChartWindow == nullptr || !::IsWindow(m_pChartWindow->GetSafeHwnd())) return;
  // Moves the screen to the front of the list, which makes it the one that answers a save notice
  // not tied to closing.
  if (m_nChartKind == kChartCompany) PutFirst(m_hWnd);
  if (CTivChartControlToolBar* bar = ChartToolBar(m_pChartWindow)) bar->SetJongCodeSelWndFocus();
  try {
    m_pChartWindow->SetActiveATLChart();
  } catch (const _com_error& e) {
    LogChartError("SetActive", e);
  }
}

void CStratlabChart::FloatingScreen(int bFloating) {
  CScreenBase::FloatingScreen(bFloating);
  if (m_pChartWindow == nullptr || !::IsWindow(m_pChartWindow->GetSafeHwnd())) return;
  try {
    m_pChartWindow->SetActiveATLChart();
  } catch (const _com_error& e) {
    LogChartError("SetActive", e);
  }
}

// Returns 1 when the screen may close. A running strategy or a waiting simulation sets nFlag to 1;
// with bAsk 0 the answer is then 0 without a message box, otherwise the user's choice decides.
int CStratlabChart::IsCloseScreenBase(int& nFlag, int, int bAsk) {
  if (m_pChartWindow == nullptr || !::IsWindow(m_pChartWindow->GetSafeHwnd())) return 1;
  UINT question = 0;
  try {
    if (StrategyKind(m_nChartKind) && m_pChartWindow->HasRunningStrategy())
      question = kCloseRunningString;
    else if (SimulationKind(m_nChartKind) && m_pChartWindow->IsWaitingMode2())
      question = kCloseSimulationString;
  } catch (const _com_error& e) {
    // After a COM error the question stays 0, so a chart object that no longer answers does not
    // keep the screen open.
    LogChartError("close question", e);
  }
  if (question == 0) return 1;
  nFlag = 1;
  if (!bAsk) return 0;
  return ScreenMsgBox(0, question, this, kQuestionStyle) == IDYES ? 1 : 0;
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT CStratlabChart::OnInitScreen(WPARAM wParam, LPARAM lParam) {
  // The start record {int kind, data}: in lParam, or in wParam as the screen factory hands it.
  const auto* start = reinterpret_cast<const char*>(lParam != 0 ? lParam : static_cast<LPARAM>(wParam));
  if (start == nullptr || m_pChartWindow == nullptr) return 0;
  int32_t kind = 0;
  std::memcpy(&kind, start, sizeof kind);
  const void* data = nullptr;
  // The data pointer sits at the next pointer-sized offset, not straight after the 4-byte kind: at
  // byte 8 in a 64-bit process, at byte 4 in a 32-bit one.
  std::memcpy(&data, start + sizeof(void*), sizeof data);
  if (data == nullptr) return 0;
  if (kind == kInitSymbol) {
    // For this kind the data is a pair of text pointers, code then exchange. The code is required;
    // a null exchange is passed on as an empty text.
    const char* texts[2] = {};
    std::memcpy(texts, data, sizeof texts);
    if (texts[0] == nullptr) return 0;
    ChangeSymbol(texts[0], texts[1] ? texts[1] : "", -1, 1);
    m_bSymbolGiven = 1;
    return 1;
  }
  if (kind != kInitLink) return 0;
  const auto* link = static_cast<const char*>(data);
  // Bit 0 at offset 4 marks a filled link record; GetScreenLinkInfo sets it by writing 1 there.
  if ((link[4] & 1) == 0) return 0;
  const CODE_TABLE* record = nullptr;
  // Copied bytewise because offset 151 is not aligned for a pointer.
  std::memcpy(&record, link + 151, sizeof record);
  CString code, exchange;
  if (record != nullptr) {
    const auto* bytes = reinterpret_cast<const char*>(record);
    // The code table record holds the code in bytes 31 to 61 and the exchange in bytes 62 to 70;
    // OnInterLocking reads the same layout.
    code = Field(bytes + 31, 31);
    exchange = Field(bytes + 62, 9);
  } else {
    code = Field(link + 76, 31);
    exchange = Field(link + 67, 9);
    // Without a record in the link, its own text fields are used and the table is searched just
    // for the spread test below. A symbol the table lacks still goes to ChangeSymbol, which has a
    // direct route for it.
    record = CCodeTableMan::GetCodeRecord(code, exchange);
  }
  if (record != nullptr && CCodeTableMan::IsSpread(const_cast<CODE_TABLE*>(record))) return 0;
  ChangeSymbol(code, exchange, -1, 1);
  m_bSymbolGiven = 1;
  return 1;
}

LRESULT CStratlabChart::OnInitScreenMsgDelay(WPARAM, LPARAM) {
  if (m_bSymbolGiven || m_pChartWindow == nullptr) return 0;
  CString code, exchange;
  if (m_nChartKind == kChartProfessional) {
    GetProfessionalChartDefaultJongCode(code, exchange);
  } else {
    // The toolbar's shared last symbol; without a toolbar there is none.
    CTivChartControlToolBar* bar = ChartToolBar(m_pChartWindow);
    // Leaves the chart empty when no shared symbol is available.
    if (bar == nullptr || !bar->GetGlobalFullCode(code, exchange)) return 0;
  }
  ChangeSymbol(code, exchange, 0, 1);
  return 1;
}

LRESULT CStratlabChart::OnBroadCasting(WPARAM wParam, LPARAM lParam) {
  const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  if (request != nullptr && request->nRequestCode == kNoticeSaveForm && m_nChartKind == kChartCompany) {
    const auto* data = static_cast<const int*>(request->pData);
    const bool closing = data != nullptr && *data == 1;
    // On closing, every company screen that gets the notice saves its form. Otherwise just the
    // most recently activated one does, so several open screens do not save over one another.
    if (closing || (g_companyScreens.GetSize() > 0 && g_companyScreens[0] == m_hWnd)) AutoChartFormSave();
  }
  // The base class gets the notice in every case, also after a save.
  return CScreenBase::OnBroadCastingMsg(wParam, lParam);
}

LRESULT CStratlabChart::OnCertPassCheckModeChecking(WPARAM wParam, LPARAM) {
  if (!StrategyKind(m_nChartKind) || m_pChartWindow == nullptr) return 0;
  try {
    switch (static_cast<int>(wParam)) {
      case 1:
        return m_pChartWindow->HasRunningStrategy();
      case 8:
        m_pChartWindow->SetUserInfoFlag28(1);
        return 0;
      case 9:
        m_pChartWindow->SetUserInfoFlag28(0);
        return 0;
      default:
        return 0;
    }
  } catch (const _com_error& e) {
    LogChartError("password-check mode", e);
    return 0;
  }
}

LRESULT CStratlabChart::OnChangeInterestGroup(WPARAM, LPARAM lParam) {
  if (m_pChartWindow == nullptr) return 0;
  // Bit 2 of lParam concerns the world kinds and bit 1 the others: a value of 2 is ignored by a
  // domestic chart, and 3 reaches both groups.
  const int bit = m_nChartKind == kChartWorldRealTime || m_nChartKind == kChartWorldSimulation ||
                          m_nChartKind == kChartWorldStrategy
                      ? 2
                      : 1;
  if ((lParam & bit) == 0) return 0;
  try {
    m_pChartWindow->TivGetItemListByInterestGroup(nullptr);
  } catch (const _com_error& e) {
    LogChartError("watch-list change", e);
  }
  return 1;
}

LRESULT CStratlabChart::OnSpotSetIScriptChart(WPARAM wParam, LPARAM lParam) {
  if (m_pChartWindow == nullptr || !::IsWindow(m_pChartWindow->GetSafeHwnd())) return 0;
  // Sent, not posted, so wParam and lParam may refer to data that lives only as long as the
  // sender's call. The returned 1 means forwarded; the chart window's own answer is dropped.
  m_pChartWindow->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, wParam, lParam);
  return 1;
}

// ---- Links ---------------------------------------------------------------------------------

LRESULT CStratlabChart::OnInterLocking(WPARAM wParam, LPARAM) {
  // Only the real-time kind follows links from other screens; spreads are refused further down, as
  // in OnInitScreen.
  if (m_nChartKind != kChartRealTime) return 0;
  auto* record = reinterpret_cast<CODE_TABLE*>(wParam);
  if (record == nullptr || CCodeTableMan::IsSpread(record) || m_pChartWindow == nullptr) return 0;
  const auto* bytes = reinterpret_cast<const char*>(record);
  const CString code = Field(bytes + 31, 31), exchange = Field(bytes + 62, 9);
  try {
    CString mainCode, mainExchange;
    m_pChartWindow->GetMainCode(mainCode, mainExchange);
    // The symbol is changed only when code or exchange differs from the main one, ignoring case,
    // and the chart window agrees. Without this a link to the symbol already shown would load it
    // again.
    if ((code.CompareNoCase(mainCode) != 0 || exchange.CompareNoCase(mainExchange) != 0) &&
        m_pChartWindow->IsOtherCode(record))
      ChangeSymbol(code, exchange, -1, 0);
  } catch (const _com_error& e) {
    LogChartError("link", e);
  }
  return 1;
}

int CStratlabChart::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  if (pLinkInfo == nullptr) return 1;
  auto* link = static_cast<char*>(pLinkInfo);
  const int32_t filled = 1;
  std::memcpy(link + 4, &filled, sizeof filled);
  CString code, exchange;
  if (m_pChartWindow != nullptr) {
    try {
      m_pChartWindow->GetMainCode(code, exchange);
    } catch (const _com_error& e) {
      LogChartError("GetMainCode", e);
    }
  }
  // The field is cleared first, so a shorter code leaves no remains of an earlier one. A code of
  // 31 characters fills it without a terminator, which Field allows for on reading.
  std::memset(link + 76, 0, 31);
  std::memcpy(link + 76, (LPCSTR)code, static_cast<size_t>(std::min(code.GetLength(), 31)));
  return 1;
}

// ---- Saved state ---------------------------------------------------------------------------

void CStratlabChart::Serialize(CArchive& ar) {
  CScreenBase::Serialize(ar);
  int result = 0, flag = 0;
  if (ar.IsStoring())
    Storing(ar, result);
  else
    Loading(ar, result, flag);
  // The chart's own state follows the screen's fields in the archive, so Storing and Loading must
  // agree on every byte before it. When Loading throws, this is not reached.
  if (m_pChartWindow != nullptr) m_pChartWindow->SerializeChart(ar, 1, 0);
}

void CStratlabChart::Storing(CArchive& ar, int& nResult) {
  CString code, exchange;
  int periodKind = -1, period = 0;
  CTivChartControlToolBar* bar = ChartToolBar(m_pChartWindow);
  const int grid = bar != nullptr && bar->GetSiseGridWindow() != nullptr ? 1 : 0;
  if (m_pChartWindow != nullptr) {
    try {
      m_pChartWindow->GetMainCode(code, exchange);
      // Without a current period the pair is saved as -1 and 0, which Loading applies to neither
      // period combo.
      if (!m_pChartWindow->GetCurrentPeriod(periodKind, period)) periodKind = -1, period = 0;
    } catch (const _com_error& e) {
      LogChartError("saving", e);
    }
  }
  // Loading reads these four numbers, the two texts and the period pair in this order. They are
  // written even when the chart fails to answer, so the layout stays the same.
  ar << static_cast<int32_t>(0) << static_cast<int32_t>(4) << static_cast<int32_t>(m_nChartKind)
     << static_cast<int32_t>(grid);
  WriteText(ar, code);
  WriteText(ar, exchange);
  ar << static_cast<int32_t>(periodKind) << static_cast<int32_t>(period);
  nResult = 1;
}

void CStratlabChart::Loading(CArchive& ar, int& nResult, int& nFlag) {
  int32_t zero = 0, four = 0, kind = 0, grid = 0;
  ar >> zero >> four >> kind >> grid;
  // The kind has to be set before the list test below and before the delayed message, which
  // chooses the default symbol by it.
  m_nChartKind = kind;
  m_bShowSiseGrid = grid;
  if (m_nChartKind == kChartCompany) PutFirst(m_hWnd);
  // Made before the texts are read, so a damaged state still leaves a chart window for the delayed
  // default symbol; the toolbar fetched below also belongs to it.
  CreateTivChartWindow();
  nFlag = 0;
  nResult = 0;
  CString code, exchange;
  int32_t periodKind = -1, period = 0;
  try {
    code = ReadText(ar);
    exchange = ReadText(ar);
    ar >> periodKind >> period;
  } catch (CException*) {
    // A damaged state: the screen opens on its default symbol; the archive's exception goes on.
    PostMessage(WM_TIV_SCREEN_INIT_DELAYED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    // Rethrows the same exception object without deleting it; it now belongs to whoever catches it
    // further out.
    throw;
  }
  CTivChartControlToolBar* bar = ChartToolBar(m_pChartWindow);
  // A state saved without a symbol falls back on the toolbar's last valid one. If that is empty
  // too, no symbol is loaded.
  if (code.IsEmpty() && bar != nullptr) bar->GetLastValidJongMokFullCode(1, code, exchange);
  if (!code.IsEmpty()) {
    // The toolbar shows the symbol first; the chart takes it when the toolbar does.
    if (bar == nullptr) {
      ChangeSymbol(code, exchange, 1, 1);
      m_bSymbolGiven = 1;
    } else if (bar->SetJongFullCode(CCodeTableMan::GetCodeRecord(code, exchange))) {
      ChangeSymbol(code, exchange, 1, 1);
      m_bSymbolGiven = 1;
      bar->SetJongCodeSelWndFocus();
    }
  }
  if (bar != nullptr) {
    if (periodKind == 0) bar->SetTickPeriod(period);
    // Minute periods are saved in seconds and shown in minutes: 300 selects 5. Values below 60
    // would give 0 and are left out, whereas tick periods are used as they are.
    if (periodKind == 1 && period >= 60) bar->SetMinPeriod(period / 60);
  }
  nResult = 1;
}

}  // namespace plotwindows
