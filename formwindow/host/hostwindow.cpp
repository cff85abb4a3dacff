// The host window's life, its screen, sizes and colours, screen links and the messages it
// sends its outer host.
#include "formwindow/hostwindow.h"

#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "formrunner/scripthost.h"
#include "host/hostrecords.h"
#include "platform/afxarch.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

using namespace formwindow;

IMPLEMENT_DYNAMIC(CScriptBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CScriptBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CScriptBaseWnd::OnNotifyDataLoad)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CScriptBaseWnd::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CScriptBaseWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_SCRIPT_CODE_CHANGE, &CScriptBaseWnd::OnCodeSelected)
END_MESSAGE_MAP()

int CScriptBaseWnd::s_nInstanceCount = 0;
int CScriptBaseWnd::s_bLoggingScript = 0;

CScriptBaseWnd::CScriptBaseWnd() {
  CWrappingScreen::SetScreenPath(".\\map\\Builder\\");
  if (s_nInstanceCount == 0) s_bLoggingScript = CProfile(kLoggingIni, "TEST").GetProfileIntA("LoggingScript", 0);
  ++s_nInstanceCount;
}

CScriptBaseWnd::~CScriptBaseWnd() {
  if (m_bAccountListener) {
    if (CWnd* frame = MainFrame()) frame->SendMessage(WM_TIV_REMOVE_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(this));
    m_bAccountListener = 0;
  }
  // The base opens no dialog or pop-up; the opening host closes those it opened.
  if (m_pWrappingScreen != nullptr) {
    CWrappingScreen* screen = m_pWrappingScreen;
    m_pWrappingScreen = nullptr;
    screen->DestroyScreen();
    delete screen;
  }
  if (::IsWindow(m_hWnd)) DestroyWindow();
  if (s_nInstanceCount > 0) --s_nInstanceCount;
}

BOOL CScriptBaseWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CString strScreenNumber,
                            CString strFormName) {
  m_strScreenNumber = strScreenNumber;
  m_strFormName = strFormName;
  return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParent, nID);
}

BOOL CScriptBaseWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CString strFormName) {
  const LRESULT number = pParent != nullptr ? pParent->SendMessage(kMsgParentScreenNumber) : 0;
  m_strScreenNumber.Format("%04d", static_cast<int>(number));
  m_strFormName = strFormName;
  return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParent, nID);
}

BOOL CScriptBaseWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, CString strFormName,
                            int nSizeMode) {
  m_nSizeMode = nSizeMode;
  return Create(dwStyle, rect, pParent, nID, strFormName);
}

CWnd* CScriptBaseWnd::MainFrame() const { return AfxGetMainWnd(); }

CWrappingScreen* CScriptBaseWnd::CreateWrappingScreen() { return new CWrappingScreen(0); }

CWnd* CScriptBaseWnd::OwningScreen() const {
  CWnd* frame = MainFrame();
  if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return nullptr;
  auto* screen = reinterpret_cast<CWnd*>(
      frame->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(const_cast<CScriptBaseWnd*>(this))));
  return screen != nullptr && ::IsWindow(screen->GetSafeHwnd()) ? screen : nullptr;
}

// ---- Creation and the screen ----------------------------------------------------------------

CString CScriptBaseWnd::FormFailureText(const CWrappingScreen& screen, const CString& strNumber,
                                        const CString& strPath) {
  auto load = [](UINT nID) {
    CString text;
    text.LoadString(nID);
    return text;
  };
  CString reason;
  switch (screen.GetLoadFailure()) {
    case formparts::CBaseForm::kLoadCannotOpen: reason = load(kStringFormCannotOpen); break;
    case formparts::CBaseForm::kLoadCannotDecipher: reason = load(kStringFormCannotDecipher); break;
    case formparts::CBaseForm::kLoadNotForm: reason = load(kStringFormNotAForm); break;
    case formparts::CBaseForm::kLoadXmlError:
      reason.Format(load(kStringFormXmlError), screen.GetLoadErrorLine(), screen.GetLoadErrorColumn());
      break;
    default: {
      // The reader's own words, without the path they begin with.
      CString detail = screen.GetLoadError();
      if (detail.Find(strPath + ": ") == 0) detail = detail.Mid(strPath.GetLength() + 2);
      reason.Format(load(kStringFormBadContent), detail.GetString());
      break;
    }
  }
  CString text;
  text.Format(load(kStringFormFailed), strNumber.GetString(), strPath.GetString(), reason.GetString());
  return text;
}

int CScriptBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CWrappingScreen* screen = CreateWrappingScreen();
  m_pWrappingScreen = screen;
  CString path;
  if (!m_strFormName.IsEmpty()) {
    path = CWrappingScreen::GetScreenPath(m_strFormName);
    screen->SetActiveScreen(std::atol(m_strScreenNumber));
  } else {
    path = CWrappingScreen::GetScreenPath(m_strScreenNumber);
  }
  if (!screen->LoadScreen(path, CRect(0, 0, 0, 0), this, static_cast<_IFBaseForm*>(this), static_cast<UINT>(-1),
                          -1)) {
    m_pWrappingScreen = nullptr;
    const CString number = m_strFormName.IsEmpty() || m_strScreenNumber != "0000" ? m_strScreenNumber : m_strFormName;
    const CString message = FormFailureText(*screen, number, path);
    delete screen;
    if (m_bFormFailureLogged) WriteScriptLog(message);
    else AfxMessageBox(message, MB_OK | MB_ICONERROR);
    return -1;
  }
  m_nDataID = screen->MakeDataID();
  return 0;
}

void CScriptBaseWnd::InitScreen(int nArg) {
  if (m_pWrappingScreen != nullptr) m_pWrappingScreen->InitScreen(nArg);
}

void CScriptBaseWnd::OnSetBaseFormPreCreate(CWnd*) {}

void CScriptBaseWnd::OnSetBaseFormInitCreate(CWnd* pScreenWnd) {
  if (pScreenWnd == nullptr || m_pWrappingScreen == nullptr) return;
  m_pWrappingScreen->SetScreenWnd(pScreenWnd);
  CWnd* parent = GetParent();
  const CRect form = m_pWrappingScreen->GetRect();
  CRect outer(0, 0, form.Width(), form.Height());
  if (parent != nullptr) ::AdjustWindowRectEx(&outer, parent->GetStyle(), FALSE, parent->GetExStyle());
  m_pWrappingScreen->MoveScreen(outer.Width(), outer.Height());

  const LRESULT number = parent != nullptr ? parent->SendMessage(kMsgParentScreenNumber) : 0;
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(number), 0);
  if (menu != nullptr) {
    if (menu->orderScreen == '1' && !m_bAccountListener) {
      if (CWnd* frame = MainFrame()) frame->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(this));
      m_bAccountListener = 1;
    }
    m_pWrappingScreen->SetSizeMode(CMainMenuMan::GetScreenOpt(menu, 1) != 0 ? 2 : 1);
  } else if (m_nSizeMode != -1) {
    m_pWrappingScreen->SetSizeMode(m_nSizeMode);
  }
  if (parent != nullptr) parent->SendMessage(kMsgFrameSize, outer.Width(), outer.Height());

  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  m_pWrappingScreen->SetBkColor(data.clrScreenBack);
  m_pWrappingScreen->SetBoldFont(&data.fontBold);
  m_pWrappingScreen->SetFont(&data.fontNormal);
}

void CScriptBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pWrappingScreen != nullptr && m_pWrappingScreen->GetScreenWnd() != nullptr)
    m_pWrappingScreen->MoveScreen(cx, cy);
}

LRESULT CScriptBaseWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  if (m_pWrappingScreen != nullptr && m_pWrappingScreen->GetScreenWnd() != nullptr)
    m_pWrappingScreen->SetBkColor(TIV_AFX_DATA::GetData().clrScreenBack);
  Invalidate();
  return 1;
}

void CScriptBaseWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 0;
    ar << (m_pWrappingScreen != nullptr ? m_pWrappingScreen->SaveScreen() : CString());
    return;
  }
  int nVersion = 0;
  ar >> nVersion;
  CString xml;
  ar >> xml;
  if (m_pWrappingScreen != nullptr) m_pWrappingScreen->LoadScreen(xml);
}

void CScriptBaseWnd::OnSetBaseFormMoveWindow(void* pScreen, CRect rect) {
  if (pScreen == nullptr || pScreen != m_pWrappingScreen) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(kMsgFrameSize, rect.Width(), rect.Height());
}

CWnd* CScriptBaseWnd::OnGetBaseFormScreenBaseWnd() { return OwningScreen(); }

void CScriptBaseWnd::OnSetBaseFormChangeCode(char*, char*) {}

void CScriptBaseWnd::OnSetBaseFormStringtoStatusBar(CString strText) { SetStatusBarText(strText); }

int CScriptBaseWnd::OnSetDLLReqData(void* wParam, void* lParam) {
  CWnd* frame = MainFrame();
  return frame != nullptr ? static_cast<int>(frame->SendMessage(kMsgRequestDataRaw, reinterpret_cast<WPARAM>(wParam),
                                                                reinterpret_cast<LPARAM>(lParam)))
                          : 0;
}

int CScriptBaseWnd::OnSetDLLReqUpdate(void* wParam, void* lParam) {
  CWnd* frame = MainFrame();
  return frame != nullptr ? static_cast<int>(frame->SendMessage(WM_TIV_REGISTER_REALTIME,
                                                                reinterpret_cast<WPARAM>(wParam),
                                                                reinterpret_cast<LPARAM>(lParam)))
                          : 0;
}

CImageList* CScriptBaseWnd::OnGetBaseFormDragImageList(COleDataObject* pDataObject, CPoint point) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return nullptr;
  return reinterpret_cast<CImageList*>(parent->SendMessage(kMsgDragImageList, reinterpret_cast<WPARAM>(pDataObject),
                                                           reinterpret_cast<LPARAM>(&point)));
}

DWORD CScriptBaseWnd::OnGetBaseFormDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL CScriptBaseWnd::OnGetBaseFormDrop(COleDataObject* pDataObject, DWORD, CPoint) {
  CWnd* parent = GetParent();
  return parent != nullptr ? static_cast<BOOL>(parent->SendMessage(kMsgDragDrop, reinterpret_cast<WPARAM>(pDataObject)))
                           : FALSE;
}

void CScriptBaseWnd::OnDlgClose(int nHow) {
  CWnd* parent = GetParent();
  switch (nHow) {
    case 0:
      if (m_pWrappingScreen != nullptr) m_pWrappingScreen->FireEventApply();
      break;
    case 1:
      if (m_pWrappingScreen != nullptr) m_pWrappingScreen->FireEventApply();
      if (parent != nullptr) parent->SendMessage(WM_COMMAND, IDOK);
      break;
    case 2:
      if (parent != nullptr) parent->SendMessage(WM_COMMAND, IDCANCEL);
      break;
    default:
      break;
  }
}

void CScriptBaseWnd::OnSetBaseFormTitle(CString strTitle) {
  CWnd* parent = GetParent();
  CWnd* frame = parent != nullptr ? static_cast<CWnd*>(parent->GetParentFrame()) : nullptr;
  if (frame != nullptr) frame->SendMessage(kMsgSetFrameTitle, reinterpret_cast<WPARAM>(&strTitle));
}

void CScriptBaseWnd::OnDestroyScreen(int) {
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgCloseHost);
}

// ---- Data IDs and screen links ----------------------------------------------------------------

void CScriptBaseWnd::SendDataID(long nId) {
  if (nId >= 0 && m_pWrappingScreen != nullptr) m_pWrappingScreen->FireEventSendDataID(nId);
}

void CScriptBaseWnd::SetDataID(long nId) {
  if (m_pWrappingScreen != nullptr) m_pWrappingScreen->FireEventSendDataID(nId);
}

void CScriptBaseWnd::ScreenActivate() {
  if (m_pWrappingScreen != nullptr) m_pWrappingScreen->SetScreenActivate();
}

long CScriptBaseWnd::StaticMakeDataID(void* pMaker) { return CWrappingScreen::StaticMakeDataID(pMaker); }
void* CScriptBaseWnd::StaticGetDataMaker(long nId) { return CWrappingScreen::StaticGetDataMaker(nId); }
CString CScriptBaseWnd::StaticGetDataValue(long nId, const char* lpszName, int bRemove) {
  return CWrappingScreen::StaticGetDataValue(nId, lpszName, bRemove);
}
void CScriptBaseWnd::StaticSetDataValue(long nId, const char* lpszName, const char* lpszValue) {
  CWrappingScreen::StaticSetDataValue(nId, lpszName, lpszValue);
}
void CScriptBaseWnd::StaticRemoveDataID(long nId) { CWrappingScreen::StaticRemoveDataID(nId); }

void* CScriptBaseWnd::GetCodeTable() {
  if (m_pWrappingScreen == nullptr) return nullptr;
  m_pWrappingScreen->FireEventSendDataID(m_nDataID);
  CString code = m_pWrappingScreen->GetDataValue(m_nDataID, "SCREENLINK_CODE", TRUE);
  if (code.IsEmpty()) return nullptr;
  CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, 1);
  if (record == nullptr) record = CCodeTableMan::GetCodeRecord(code, 2);
  return record;
}

CString CScriptBaseWnd::GetAccountNo() {
  if (m_pWrappingScreen == nullptr) return CString();
  m_pWrappingScreen->FireEventSendDataID(m_nDataID);
  return m_pWrappingScreen->GetDataValue(m_nDataID, "SCREENLINK_ACCOUNT", TRUE);
}

LRESULT CScriptBaseWnd::OnCodeSelected(WPARAM wParam, LPARAM) {
  const auto* record = reinterpret_cast<const CODE_TABLE*>(wParam);
  if (record == nullptr || m_pWrappingScreen == nullptr) return 0;
  char link[kSymbolLinkLength];
  std::memset(link, ' ', sizeof link);
  std::memcpy(link, record->szExchangeId, ::strnlen(record->szExchangeId, 9));
  std::memcpy(link + 9, record->szCode, ::strnlen(record->szCode, 31));
  // The facade reads 40 characters; one terminator more keeps a text reader inside.
  char text[kSymbolLinkLength + 1];
  std::memcpy(text, link, sizeof link);
  text[kSymbolLinkLength] = '\0';
  return m_pWrappingScreen->OnChangeCode(text);
}

// ---- Other screens ----------------------------------------------------------------------------

void CScriptBaseWnd::OnOpenScreen(const char* lpszScreen, long nMode, long nDataId) {
  // Modes 0 and 1 (script dialogs) are the opening host's (outerhosts/openinghost.cpp), which
  // every outer window creates; a bare host opens docked screens only.
  if (nMode != 2 || lpszScreen == nullptr) return;
  const LONG number = std::atol(lpszScreen);
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(number, 0);
  if (menu == nullptr) return;
  SCREEN_OPEN_LINK link{0, nullptr};
  long dataId = nDataId;
  TIV_DRAG_RECORD record;
  if (menu->division == 'B') {
    link.nLinkCode = kLinkDataID;
    link.pLinkData = &dataId;
  } else if (menu->division == 'N' && nDataId != -1) {
    const CString value = CWrappingScreen::StaticGetDataValue(nDataId, "CODEINFO", FALSE);
    if (!value.IsEmpty()) {
      InitScreenLinkRecord(record);
      // An unknown handle leaves the symbol bit clear.
      const CODE_TABLE* symbol = ResolveSymbolHandle(std::atol(value), "CODEINFO");
      record.nKind = symbol != nullptr ? 1 : 0;
      record.nContents = symbol != nullptr ? 1 : 0;
      record.pCodeTable = const_cast<CODE_TABLE*>(symbol);
      record.nReserved6 = std::atol(CWrappingScreen::StaticGetDataValue(nDataId, "OTM", FALSE)) == 1 ? 1 : 0;
      link.nLinkCode = kLinkSymbol;
      link.pLinkData = &record;
    }
  }
  OPEN_SCREEN_INFO info{static_cast<UINT>(number), &link, this};
  MAINFRAME_REQUEST request{TIV_REQUEST_OPEN_SCREEN, GetSafeHwnd(), &info};
  if (CWnd* frame = MainFrame()) frame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  if (link.nLinkCode == kLinkSymbol && record.pOwned != nullptr) {
    ::operator delete(record.pOwned);
    record.pOwned = nullptr;
  }
}

void CScriptBaseWnd::OnPopUpScreen(const char*, long, long, long, long) {
  // The pop-up is the opening host's (outerhosts/openinghost.cpp); a bare host has none.
}

void CScriptBaseWnd::OnSetBaseFormChangeMainTab(CString strScreen, CString) {
  CWnd* frame = MainFrame();
  if (m_bAccountListener) {
    if (frame != nullptr) frame->SendMessage(WM_TIV_REMOVE_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(this));
    m_bAccountListener = 0;
  }
  SetStatusBarText("");
  CWnd* parent = GetParent();
  if (MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(strScreen)) {
    CWnd* parentFrame = parent != nullptr ? static_cast<CWnd*>(parent->GetParentFrame()) : nullptr;
    if (parentFrame != nullptr) {
      CString title = strScreen + "|" + CString(menu->title, sizeof menu->title);
      parentFrame->SendMessage(kMsgSetFrameTitle, reinterpret_cast<WPARAM>(&title));
    }
    if (menu->orderScreen == '1') {
      if (frame != nullptr) frame->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(this));
      m_bAccountListener = 1;
    }
    return;
  }
  CProfile tabSize(kTabSizeIni, strScreen);
  const int width = tabSize.GetProfileIntA("W", 0);
  const int height = tabSize.GetProfileIntA("H", 0);
  const int menuNumber = tabSize.GetProfileIntA("MENU", 0);
  if (width == 0 || height == 0 || menuNumber == 0) return;
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(menuNumber), 0);
  if (menu == nullptr) return;
  CString text;
  text.Format("%d", width);
  std::memset(menu->width, ' ', sizeof menu->width);
  std::memcpy(menu->width, text, std::min<int>(text.GetLength(), sizeof menu->width));
  text.Format("%d", height);
  std::memset(menu->height, ' ', sizeof menu->height);
  std::memcpy(menu->height, text, std::min<int>(text.GetLength(), sizeof menu->height));
  if (m_pWrappingScreen != nullptr) m_pWrappingScreen->SetDefaultSize(CSize(width, height));
  if (parent != nullptr) parent->SendMessage(kMsgDesignSize, width, height);
}

// ---- Status texts -----------------------------------------------------------------------------

namespace {

// The manager of the screen, when a script error holds the status line.
CScreenManager* HoldingManager(const CWrappingScreen* pScreen) {
  CScreenManager* manager = pScreen != nullptr ? pScreen->GetScreenManager() : nullptr;
  return manager != nullptr && manager->HoldsScriptError() ? manager : nullptr;
}

}  // namespace

void CScriptBaseWnd::ReleaseScriptErrors(void* pScreen) {
  for (const CWrappingScreen* screen : {static_cast<const CWrappingScreen*>(pScreen),
                                        static_cast<const CWrappingScreen*>(m_pWrappingScreen)})
    if (CScreenManager* holding = HoldingManager(screen)) holding->ReleaseScriptError();
}

void CScriptBaseWnd::SetStatusBarText(const char* lpszText) {
  CWnd* screen = OwningScreen();
  if (screen == nullptr || HoldingManager(m_pWrappingScreen) != nullptr) return;
  screen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(this),
                      reinterpret_cast<LPARAM>(lpszText != nullptr ? lpszText : ""));
}

void CScriptBaseWnd::SetStatusBarText(void* pScreen, long nTrCode, long nState, CString strMessage) {
  CWnd* owner = OwningScreen();
  if (owner == nullptr) return;
  // A script error stays until a request of the screen succeeds (ReleaseScriptErrors).
  if (HoldingManager(static_cast<const CWrappingScreen*>(pScreen)) != nullptr ||
      HoldingManager(m_pWrappingScreen) != nullptr)
    return;
  CString text;
  if (auto* screen = static_cast<CWrappingScreen*>(pScreen)) text = screen->GetNetworkMessage(nTrCode, nState);
  if (text.IsEmpty()) text = strMessage;
  if (text.IsEmpty()) {
    if (nState == -1) text.LoadString(kStringQuerying);
    else if (nState == 0) text.LoadString(kStringProcessed);
    else text = "error";
  }
  if (text.IsEmpty()) return;
  owner->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(this),
                     reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
}
