// The screen manager's life: start-up, the control factory, replies and notices, focus and
// timers, destruction and the release that waits for a running entry.
#include <set>

#include "platform/comdef.h"

#include "formparts/buttons.h"
#include "formparts/grid.h"
#include "formparts/textobjects.h"
#include "formrunner/accountcontrols.h"
#include "formrunner/controls.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formrunner/subscreens.h"
#include "formrunner/tr.h"
#include "formwidgets/orderprice.h"
#include "screen/facade/dataidstore.h"
#include "screen/manager/messages.h"

namespace {

constexpr char kClassName[] = "CScreenManager";

std::set<const CScreenManager*>& LiveManagers() {
  static std::set<const CScreenManager*> managers;
  return managers;
}

BOOL RegisterManagerClass() {
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (::GetClassInfo(instance, kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

const UINT kScreenDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

}  // namespace

IMPLEMENT_DYNAMIC(CScreenManager, formparts::CBaseForm)
IMPLEMENT_DYNCREATE(CSubScreenManager, CScreenManager)

BEGIN_MESSAGE_MAP(CScreenManager, formparts::CBaseForm)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_TIMER()
ON_MESSAGE(WM_SETFONT, &CScreenManager::OnSetFont)
ON_MESSAGE(WM_GETFONT, &CScreenManager::OnGetFont)
ON_MESSAGE(formrunner::WM_FORMRUNNER_RELEASE_SCREEN, &CScreenManager::OnReleaseLater)
ON_MESSAGE(WM_TIV_REALDATA_READY, &CScreenManager::OnRealDataReady)
ON_REGISTERED_MESSAGE(kScreenDataLinkRestoredMsg, &CScreenManager::OnDataLinkRestored)
END_MESSAGE_MAP()

CScreenManager::CScreenManager() : m_sizeDesign(0, 0), m_screen(this), m_mainAPI(this) { LiveManagers().insert(this); }

BOOL CScreenManager::IsLive(const CScreenManager* pManager) { return LiveManagers().count(pManager) != 0; }

CScreenManager::~CScreenManager() {
  LiveManagers().erase(this);
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  EndTRLayer();
  DeleteControls();
  DeleteSplitter();
  delete m_pScaledFont;
  delete m_pScaledBoldFont;
  // The library screen's window went with this window's children; its code goes last.
  if (m_hDLL != nullptr) ::FreeLibrary(m_hDLL);
}

// ---- Entries and release --------------------------------------------------------------------

CScreenManager::CEntry::CEntry(CScreenManager* pManager) : m_pManager(pManager) {
  if (m_pManager->m_nEntries++ == 0) m_pManager->m_bErrorReported = FALSE;
}

BOOL CScreenManager::TakeErrorReport() {
  if (m_bErrorReported) return FALSE;
  m_bErrorReported = IsInEntry();
  return TRUE;
}

void CScreenManager::ShowScriptError(const CString& strText) {
  _IFBaseForm* host = GetIFBaseForm();
  if (host == nullptr) return;
  m_bScriptErrorShown = FALSE;
  host->OnSetBaseFormStringtoStatusBar(strText);
  m_bScriptErrorShown = TRUE;
}

void CScreenManager::ShowStatus(const CString& strText) {
  if (m_bScriptErrorShown) return;
  if (_IFBaseForm* host = GetIFBaseForm()) host->OnSetBaseFormStringtoStatusBar(strText);
}

CScreenManager::CEntry::~CEntry() {
  if (--m_pManager->m_nEntries != 0) return;
  if (m_pManager->m_bDeleteWhenDone) {
    delete m_pManager;  // its window went while the entry ran
    return;
  }
  if (m_pManager->m_bReleased && m_pManager->GetSafeHwnd() != nullptr)
    m_pManager->PostMessage(formrunner::WM_FORMRUNNER_RELEASE_SCREEN);
}

void CScreenManager::Release() {
  // The main frame knows the facade as the receiver of the screen's symbols: they are
  // unregistered before the facade goes.
  EndTRLayer();
  m_pWrappingScreen = nullptr;
  if (!IsInEntry() || GetSafeHwnd() == nullptr) {
    delete this;
    return;
  }
  // Code of this manager runs further up the stack: the window goes hidden now and is
  // destroyed by a posted message once that code has returned.
  m_bReleased = TRUE;
  m_bOwnsObject = TRUE;
  ShowWindow(SW_HIDE);
}

LRESULT CScreenManager::OnReleaseLater(WPARAM, LPARAM) {
  if (m_bReleased && !IsInEntry()) DestroyWindow();  // PostNcDestroy deletes the object
  return 0;
}

void CScreenManager::PostNcDestroy() {
  if (!m_bOwnsObject) return;
  if (IsInEntry()) m_bDeleteWhenDone = TRUE;  // the outermost entry deletes it
  else delete this;
}

// ---- Start-up -------------------------------------------------------------------------------

int CScreenManager::CreateScreenWindow(const char* lpszPath, CRect rect, CWnd* pParent, UINT nID) {
  if (!RegisterManagerClass()) return 0;
  m_strScreenPath = lpszPath != nullptr ? lpszPath : "";
  if (!CWnd::Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, rect, pParent, nID))
    return 0;
  m_bCreated = 1;
  if (IsDLLForm()) {
    if (GetSplitMode() == 1) LoadLibraryScreen();
    return 1;
  }
  StartScript();
  return 1;
}

int CScreenManager::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CBaseForm::OnCreate(lpCreateStruct) == -1) return -1;
  // A form that cannot be read leaves nothing: no controls, no objects, no exception.
  try {
    LoadForm(m_strScreenPath);
  } catch (const _com_error&) {
    DeleteControls();
    return -1;
  }
  if (!GetLoadError().IsEmpty()) {
    DeleteControls();
    return -1;
  }
  m_screen.SetEventKey(GetEventKey());
  BuildSplitter();
  for (CIFControl* control : m_controls) {
    formparts::CBaseObject* object = control->GetBaseObject();
    CWnd* wnd = control->GetControlWnd();
    if (object != nullptr && object->IsTabStop() && wnd != nullptr && wnd->GetSafeHwnd() != nullptr) {
      m_pFirstFocus = control;
      break;
    }
  }
  return 0;
}

void CScreenManager::BaseFormPreCreate() {
  _IFBaseForm* host = GetIFBaseForm();
  if (TellsHost() && host != nullptr) host->OnSetBaseFormPreCreate(this);
}

void CScreenManager::BaseFormInitCreate() {
  // An account control that ends the form has no following object to give it its window.
  if (m_pPendingAccount != nullptr) {
    LoadAccountAlone(m_pPendingAccount);
    m_pPendingAccount = nullptr;
  }
  _IFBaseForm* host = GetIFBaseForm();
  if (TellsHost() && host != nullptr) host->OnSetBaseFormInitCreate(this);
}

void CScreenManager::StartTRLayer() {
  if (m_pTRManager != nullptr) return;
  m_pTRLink = new CScreenTRLink(this);
  m_pTRManager = new CBaseTRManager(m_pTRLink);
  m_autoRequests = CScreenTRLink::StartScreen(*m_pTRManager, *this);
  m_screen.SetTRManager(m_pTRManager);
  if (IsUseThread() && GetSafeHwnd() != nullptr) m_pTRManager->StartRealtimeThread(GetSafeHwnd(), GetThreadSec());
}

LRESULT CScreenManager::OnRealDataReady(WPARAM, LPARAM) {
  if (m_pTRManager == nullptr) {
    ::ReplyMessage(0);
    return 0;
  }
  CEntry entry(this);
  return m_pTRManager->OnRealDataReady();
}

LRESULT CScreenManager::OnDataLinkRestored(WPARAM, LPARAM) {
  if (m_pTRManager == nullptr || m_bTREnded || !m_bInitialized) return 0;
  CEntry entry(this);
  int sent = 0;
  for (CBaseTREntity* entity : std::vector<CBaseTREntity*>(m_autoRequests)) {
    // A request out before the loss has no answer to come.
    entity->SetWaiting(FALSE);
    if (m_pTRManager->SendRequest(entity, FALSE, TRUE) != 0) ++sent;
  }
  return sent;
}

void CScreenManager::EndTRLayer() {
  if (m_pTRManager == nullptr) return;
  if (!m_bTREnded) {
    m_pTRManager->UnregisterAll();
    m_pTRManager->StopRealtimeThread();
    m_screen.SetTRManager(nullptr);
    m_autoRequests.clear();
    m_bTREnded = TRUE;
  }
  // A delivery or script event further up may still be inside it: the destructor deletes it.
  if (IsInEntry()) return;
  delete m_pTRManager;
  m_pTRManager = nullptr;
  delete m_pTRLink;
  m_pTRLink = nullptr;
}

void CScreenManager::StartScript() {
  CEntry entry(this);
  StartTRLayer();
  m_screen.InitFormrunner();
  m_screen.AddNamedItem(u"MainAPI", m_mainAPI.GetIDispatch(FALSE));
  // One named item per control with a script object, in form order.
  for (CIFControl* control : m_controls) {
    CScriptControl* script = ScriptControlOf(control);
    if (script == nullptr || control->GetBaseObject() == nullptr) continue;
    const _bstr_t name(control->GetBaseObject()->GetName().GetString());
    m_screen.AddNamedItem(static_cast<const WCHAR*>(name), script->GetScriptDispatch());
  }
  for (CIFControl* control : m_controls) control->OnNotifyMsg(0, 0);
  if (!IsSubScreen() && m_pFirstFocus != nullptr) m_pFirstFocus->GetControlWnd()->SetFocus();
  const CString code = GetScriptCode();
  if (!code.IsEmpty()) {
    const _bstr_t script(code.GetString());
    m_screen.RunScriptText(static_cast<const WCHAR*>(script));
  }
  if (!m_bDropRegistered) m_bDropRegistered = GetDropTarget().Register(this);
}

void CScreenManager::InitScreen(int nArg) {
  CEntry entry(this);
  if (IsDLLForm()) {
    if (m_pDLLScreen == nullptr) return;
    if (!IsSubScreen()) {
      HFONT font = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
      m_pDLLScreen->OnDLLScrnChangeFont(CFont::FromHandle(font), m_pBoldFont);
    }
    m_pDLLScreen->OnDLLCreateEnd(nArg);
    return;
  }
  m_bInitialized = 1;
  for (CIFControl* control : std::vector<CIFControl*>(m_embedding)) control->OnNotifyMsg(1, nArg);
  if (m_pSplitter != nullptr)
    for (CScreenManager* pane : m_pSplitter->PaneManagers()) pane->InitScreen(nArg);
  m_screen.RaiseEvent(CScreen::eventCreate);
  if (m_pTRManager != nullptr)
    for (CBaseTREntity* entity : std::vector<CBaseTREntity*>(m_autoRequests))
      m_pTRManager->SendRequest(entity, FALSE, TRUE);
}

// ---- The control factory --------------------------------------------------------------------

formparts::CBaseObject* CScreenManager::GetNewBaseObject(CString strType) {
  if (strType == "Tab") return new CBaseTabEX;
  return CBaseForm::GetNewBaseObject(strType);
}

void CScreenManager::AddBaseObject(formparts::CBaseObject* pObject) {
  if (pObject == nullptr) return;
  m_objects.push_back(pObject);
  const CString type = pObject->GetTypeName();
  pObject->SetParent(this);
  if (!pObject->IsFixBkgnd()) pObject->SetFaceColor(GetBackgroundColor());
  // An account control waits for the password control that may follow it; any other object
  // gives it its account window alone.
  if (m_pPendingAccount != nullptr && type != "PassWord") {
    LoadAccountAlone(m_pPendingAccount);
    m_pPendingAccount = nullptr;
  }
  CIFControl* account = nullptr;
  if (type == "PassWord") {
    if (m_pPendingAccount == nullptr) return;  // no password control without its account
    account = m_pPendingAccount;
    m_pPendingAccount = nullptr;
  }
  CWnd* self = nullptr;
  CIFControl* control = CreateControlFor(type, pObject, &self);
  if (account != nullptr && control != nullptr) PairWithAccount(control, account);
  // A control without a window of its own (none made, or a drawn grid's binding) is drawn here.
  const bool windowless = self == nullptr;
  if (control == nullptr) control = new CIFControl;
  if (type == "Static") {
    auto* staticObject = static_cast<formparts::CBaseStatic*>(pObject);
    if (staticObject->GetDSPKind() == 32) control->SetUpDnMode('1');
  }
  if (type == "AccountNo") m_pPendingAccount = control;
  if (type == "JongCode" && !windowless) m_pSymbolCode = control;
  if (type == "RadioButton") {
    auto* radio = static_cast<formparts::CBaseRadio*>(pObject);
    if (radio->GetSelGroup() == 1) {
      m_pRadioHead = control;
      m_nRadioCount = 0;
    } else if (m_pRadioHead != nullptr &&
               pObject->GetCtrlID() == m_pRadioHead->GetBaseObject()->GetCtrlID() + m_nRadioCount + 1) {
      ++m_nRadioCount;
    } else {
      m_pRadioHead = nullptr;
      m_nRadioCount = 0;
    }
    JoinRadioGroup(control, m_pRadioHead == control ? nullptr : m_pRadioHead, m_nRadioCount);
  }
  if (windowless) m_windowless.push_back(pObject);
  if (type == "OrderPrice" || type == "OrderCount" || type == "HokaType") m_orderInputs.push_back(control);
  control->InitControl(self, pObject, this);
  m_controls.push_back(control);
}

void CScreenManager::HandCodeToOrderInputs(long nJongCodeID, void* pCodeRecord) {
  for (CIFControl* input : m_orderInputs) {
    formparts::CBaseObject* object = input->GetBaseObject();
    if (object != nullptr && object->GetJongCodeID() == nJongCodeID) input->SetCodeTable(pCodeRecord);
  }
  m_pCurrentCode = pCodeRecord;
}

void CScreenManager::SetOrderPriceCondition(int nHokaType, long nJongCodeID) {
  for (CIFControl* input : m_orderInputs) {
    formparts::CBaseObject* object = input->GetBaseObject();
    auto* price = dynamic_cast<CWrappingScriptPriceWnd*>(input);
    if (price != nullptr && object != nullptr && object->GetJongCodeID() == nJongCodeID) price->SetHokaType(nHokaType);
  }
}

CIFControl* CScreenManager::CreateControlFor(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf) {
  // "Button", "Static" (neither drawn nor of display kind 32), "Picture", "HtmlView", "Edit",
  // "CheckBox", "RadioButton", "ComboBox", "DateTime", "OrderPrice", "OrderCount", "AccountNo",
  // "PassWord", "HokaType", and "Grid" that the form does not draw; the other kinds have no
  // control class yet.
  if (CIFControl* grid = CreateGridControl(strType, pObject, ppSelf)) return grid;
  if (CIFControl* embedding = CreateEmbeddingControl(strType, pObject, ppSelf)) {
    m_embedding.push_back(embedding);
    return embedding;
  }
  return CreatePlainControl(strType, pObject, ppSelf);
}

int CScreenManager::SendTRRequest(int nTRNumber, BOOL bNext) {
  return m_pTRManager != nullptr ? m_pTRManager->SendRequestByTR(nTRNumber, bNext) : 0;
}

formparts::CBaseObject* CScreenManager::GetBaseObject(int nIndex) {
  return nIndex >= 0 && nIndex < static_cast<int>(m_objects.size()) ? m_objects[static_cast<size_t>(nIndex)]
                                                                     : nullptr;
}

formparts::CBaseObject* CScreenManager::GetDrawBaseObject(int nIndex) {
  return nIndex >= 0 && nIndex < static_cast<int>(m_windowless.size()) ? m_windowless[static_cast<size_t>(nIndex)]
                                                                         : nullptr;
}

void CScreenManager::DeleteControls() {
  m_pSymbolCode = nullptr;
  for (CIFControl* control : m_controls) {
    CWnd* wnd = control->GetControlWnd();
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr) wnd->DestroyWindow();
    delete control;
  }
  m_controls.clear();
  m_embedding.clear();
  m_orderInputs.clear();
  m_pCurrentCode = nullptr;
  for (formparts::CBaseObject* object : m_objects) delete object;
  m_objects.clear();
  m_windowless.clear();
  m_pRadioHead = m_pPendingAccount = m_pFirstFocus = m_pLastRequester = nullptr;
  m_nRadioCount = 0;
}

// ---- Drag and drop, and the host's answers ----------------------------------------------------

DROPEFFECT CScreenManager::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnGetBaseFormDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CScreenManager::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnGetBaseFormDrop(pDataObject, dropEffect, point) : FALSE;
}

void CScreenManager::OnDragLeave(CWnd* pWnd) {
  if (_IFBaseForm* host = GetIFBaseForm()) host->OnGetBaseFormDragLeave(pWnd);
}

CImageList* CScreenManager::OnCreateDragImageList(COleDataObject* pDataObject, CPoint point) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnGetBaseFormDragImageList(pDataObject, point) : nullptr;
}

CString CScreenManager::GetTranAccount(CString strAccount) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnGetBaseFormTranAccount(strAccount) : CString();
}

CString CScreenManager::GetShortCode(int nIndex) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnGetBaseFormShortCode(nIndex) : CString();
}

COLORREF CScreenManager::GetScreenBkColor() { return GetBackgroundColor(); }

// ---- _IFScreenMgr ---------------------------------------------------------------------------

int CScreenManager::OnScrnMgrReqData(void* wParam, void* lParam) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnSetDLLReqData(wParam, lParam) : 0;
}

int CScreenManager::OnScrnMgrReqUpdate(void* wParam, void* lParam) {
  _IFBaseForm* host = GetIFBaseForm();
  return host != nullptr ? host->OnSetDLLReqUpdate(wParam, lParam) : 0;
}

BYTE* CScreenManager::OnScrnMgrGetScrnData(LONG lKey) { return m_screen.GetScrnData(lKey); }

void CScreenManager::FireDataEvent(int nDataId) {
  if (nDataId == -1 || !IsSubScreen()) return;
  // The containing screen: the first screen manager above this one.
  for (CWnd* wnd = GetParent(); wnd != nullptr; wnd = wnd->GetParent()) {
    if (wnd->IsKindOf(RUNTIME_CLASS(CScreenManager))) {
      static_cast<CScreenManager*>(wnd)->GetScreen().RaiseEvent(CScreen::eventEventReceiveDataID, {CScreen::Long(nDataId)});
      return;
    }
  }
}

int CScreenManager::CreateDataId() { return formrunner::CDataIDStore::Make(&m_screen, nullptr); }

CString CScreenManager::OnScrnMgrGetDataValue(LONG lDataId, const char* lpszKey, BOOL bRemove) {
  return formrunner::CDataIDStore::GetValue(lDataId, lpszKey, bRemove);
}

void CScreenManager::OnScrnMgrRemoveDataID(LONG lDataId) { formrunner::CDataIDStore::Remove(lDataId); }

void CScreenManager::AddDataValue(int nDataId, const char* lpszKey, const char* lpszValue) {
  formrunner::CDataIDStore::SetValue(nDataId, lpszKey, lpszValue);
}

// ---- Replies, pushes and notices --------------------------------------------------------------

int CScreenManager::ReceiveData(long nTrCode, BYTE* pData, long nLen, int nNext) {
  CEntry entry(this);
  // The TR manager gives replies of no entity of its to the Screen object as raw data.
  if (m_pTRManager != nullptr)
    m_pTRManager->ReceiveData(static_cast<int>(nTrCode), pData, static_cast<int>(nLen), nNext == 1);
  else
    m_screen.AttachAndRaise(nTrCode, pData, nLen, CScreen::eventNotifyDataLoadEX,
                            {CScreen::Long(nTrCode), CScreen::Long(nLen)});
  RedrawAfterData();
  // The focus goes back to the requesting control only inside the active window: a reply
  // never takes the activation from a window the trader works in (a dialog, another screen).
  if (m_pLastRequester != nullptr) {
    CWnd* wnd = m_pLastRequester->GetControlWnd();
    const HWND hWnd = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
    if (hWnd != nullptr && ::GetAncestor(hWnd, GA_ROOT) == ::GetActiveWindow()) wnd->SetFocus();
  }
  return TRUE;
}

int CScreenManager::ReceiveAutoData(BYTE* pData, long nLen) {
  // The head of a push as the host reads it; nLen counts the head's four integers and the body.
  constexpr long kPushHead = 4 * sizeof(int);
  formrunner::AUTO_RCV_INFO head{};
  _IFBaseForm* host = GetIFBaseForm();
  if (host == nullptr || pData == nullptr || nLen < kPushHead || m_pTRManager == nullptr) return 0;
  host->OnGetBaseFormAUTORCVINFO(&head, pData);
  if (head.pData == nullptr) return 0;
  CEntry entry(this);
  return m_pTRManager->ReceivePush(&head, static_cast<int>(nLen - kPushHead));
}

int CScreenManager::ReceiveConclusion(BYTE* pData, long nLen) {
  if (pData == nullptr || nLen <= 0) return FALSE;
  CEntry entry(this);
  m_screen.AttachAndRaise(CScreen::kConclusionKey, pData, nLen, CScreen::eventNotifyConclusion);
  for (CWrappingScreen* screen : EmbeddedScreens()) screen->ReceiveConclusion(pData, nLen);
  if (m_pSplitter != nullptr)
    for (CScreenManager* pane : m_pSplitter->PaneManagers()) pane->ReceiveConclusion(pData, nLen);
  return TRUE;
}

int CScreenManager::ReceiveAcceptance(BYTE* pData, long nLen) {
  CEntry entry(this);
  EnableAllControls(TRUE);
  if (pData == nullptr || nLen < 1) return FALSE;
  m_screen.AttachAndRaise(CScreen::kAcceptanceKey, pData, nLen, CScreen::eventNotifyAcceptance);
  // Each nested screen enables its controls before its own event.
  for (CWrappingScreen* screen : EmbeddedScreens()) screen->ReceiveAcceptance(pData, nLen);
  if (m_pSplitter != nullptr)
    for (CScreenManager* pane : m_pSplitter->PaneManagers()) pane->ReceiveAcceptance(pData, nLen);
  return TRUE;
}

int CScreenManager::OnChangeCode(char* lpszCode) {
  CEntry entry(this);
  if (IsDLLForm()) return m_pDLLScreen != nullptr ? m_pDLLScreen->OnDLLScrnChangeCode(lpszCode) : 0;
  if (lpszCode != nullptr && m_pTRManager != nullptr && m_pTRManager->SetCode(lpszCode)) return TRUE;
  if (lpszCode == nullptr) return 0;
  if (m_pSymbolCode != nullptr && m_pSymbolCode->SetText(CString(lpszCode).Left(40))) return TRUE;
  // Each embedding control in turn: all its loaded screens get the code; one that took it ends.
  for (CIFControl* control : std::vector<CIFControl*>(m_embedding)) {
    CEmbeddingControl* embedding = EmbeddingControlOf(control);
    BOOL taken = FALSE;
    if (embedding != nullptr)
      for (CWrappingScreen* screen : embedding->EmbeddedScreens())
        if (screen->OnChangeCode(lpszCode)) taken = TRUE;
    if (taken) return TRUE;
  }
  return 0;
}

std::vector<CWrappingScreen*> CScreenManager::EmbeddedScreens() const {
  std::vector<CWrappingScreen*> screens;
  for (CIFControl* control : m_embedding)
    if (CEmbeddingControl* embedding = EmbeddingControlOf(control))
      for (CWrappingScreen* screen : embedding->EmbeddedScreens()) screens.push_back(screen);
  return screens;
}

int CScreenManager::SendData(long nId) {
  CEntry entry(this);
  if (IsDLLForm()) return m_pDLLScreen != nullptr ? m_pDLLScreen->OnDLLScrnReceiveData(nId) : 0;
  const _variant_t result = m_screen.RaiseEvent(CScreen::eventEventReceiveData, {CScreen::Long(nId)});
  _variant_t number;
  if (result.vt == VT_EMPTY || FAILED(::VariantChangeType(&number, &result, 0, VT_I4))) return 0;
  return number.lVal;
}

void CScreenManager::EnableAllControls(BOOL bEnable) {
  for (CIFControl* control : m_controls)
    if (control->GetControlWnd() != nullptr) control->EnableControl(bEnable);
}

// ---- Keyboard, focus and timers -------------------------------------------------------------

BOOL CScreenManager::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_TAB) {
    CWnd* focus = CWnd::GetFocus();
    if (focus != nullptr && focus->GetParent() == this) {
      CWnd* next = GetNextDlgTabItem(focus, ::GetKeyState(VK_SHIFT) < 0);
      if (next != nullptr) next->SetFocus();
    }
    return TRUE;
  }
  return CBaseForm::PreTranslateMessage(pMsg);
}

void CScreenManager::OnSetFocus(CWnd* pOldWnd) {
  CBaseForm::OnSetFocus(pOldWnd);
  SetScreenActivate();
}

void CScreenManager::SetScreenActivate() {
  if (GetSafeHwnd() == nullptr) return;
  CWnd* first = GetNextDlgTabItem(nullptr);
  if (first != nullptr && first != this) first->SetFocus();
}

void CScreenManager::OnTimer(UINT_PTR nIDEvent) {
  CEntry entry(this);
  m_screen.RaiseEvent(CScreen::eventTimer, {CScreen::Long(static_cast<long>(nIDEvent))});
}

// ---- Destruction ----------------------------------------------------------------------------

void CScreenManager::OnDestroy() {
  m_bReleased = FALSE;  // no further posted release
  if (m_bCreated) {
    CEntry entry(this);
    m_screen.RaiseEvent(CScreen::eventDestory);
  }
  if (m_bDropRegistered) {
    GetDropTarget().Revoke();
    m_bDropRegistered = FALSE;
  }
  EndTRLayer();
  m_screen.ReleaseScriptEngine();
  DeleteControls();
  CBaseForm::OnDestroy();
}
