#include "formrunner/screen.h"
#include "screen/facade/dataidstore.h"

CString CWrappingScreen::m_strPath = ".\\map\\Builder\\";

CWrappingScreen::CWrappingScreen(UINT nSubScreen) : m_nSubScreen(nSubScreen) {}

CWrappingScreen::CWrappingScreen(const CWrappingScreen& other)
    : m_nActiveScreen(other.m_nActiveScreen), m_pScreenMgr(other.m_pScreenMgr), m_nSubScreen(other.m_nSubScreen) {}

CWrappingScreen& CWrappingScreen::operator=(const CWrappingScreen& other) {
  if (this == &other) return *this;
  DestroyScreen();  // a screen of its own is not left behind
  m_nActiveScreen = other.m_nActiveScreen;
  m_pScreenMgr = other.m_pScreenMgr;
  m_nSubScreen = other.m_nSubScreen;
  return *this;
}

CWrappingScreen::~CWrappingScreen() { DestroyScreen(); }

// ---- Life and loading -----------------------------------------------------------------------

int CWrappingScreen::LoadScreen(const char* lpszPath, CRect rect, CWnd* pParent, void* pHost, UINT nID,
                                long nDataId) {
  DestroyScreen();
  m_strLoadError.Empty();
  m_nLoadFailure = formparts::CBaseForm::kLoadDone;
  m_nLoadErrorLine = m_nLoadErrorColumn = 0;
  CScreenManager* manager = m_nSubScreen != 0 ? static_cast<CScreenManager*>(new CSubScreenManager)
                                              : static_cast<CScreenManager*>(new CMainScreenManager);
  manager->SetWrappingScreen(this);
  manager->SetIFBaseForm(static_cast<_IFBaseForm*>(pHost));
  if (!manager->CreateScreenWindow(lpszPath, rect, pParent, nID)) {
    // The start-up destroyed what it had made; the object goes here, and so does the
    // pointer the host may have handed back while the form was read.
    m_pScreenMgr = nullptr;
    m_strLoadError = manager->GetLoadError();
    m_nLoadFailure = manager->GetLoadFailure();
    m_nLoadErrorLine = manager->GetLoadErrorLine();
    m_nLoadErrorColumn = manager->GetLoadErrorColumn();
    if (m_strLoadError.IsEmpty()) m_strLoadError = CString(lpszPath) + ": the screen window cannot be created";
    delete manager;
    return 0;
  }
  m_pScreenMgr = manager;
  if (nDataId != -1) m_pScreenMgr->GetScreen().RaiseEvent(CScreen::eventEventReceiveDataID, {CScreen::Long(nDataId)});
  return 1;
}

void CWrappingScreen::InitScreen(int nArg) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->InitScreen(nArg);
}

void CWrappingScreen::DestroyScreen() {
  CScreenManager* manager = m_pScreenMgr;
  if (manager == nullptr) return;
  m_pScreenMgr = nullptr;
  // A copy shares the manager of the facade it was copied from, which alone destroys it;
  // a manager that has gone already is not touched.
  if (!CScreenManager::IsLive(manager) || manager->GetWrappingScreen() != this) return;
  manager->Release();
}

void CWrappingScreen::SetScreenWnd(CWnd* pWnd) { m_pScreenMgr = static_cast<CScreenManager*>(pWnd); }

CWnd* CWrappingScreen::GetScreenWnd() const { return m_pScreenMgr; }

CWrappingScreen* CWrappingScreen::GetSendWrapClass(HWND hWnd) {
  // Only a live window of this thread counts; a handle read from a reply is never cast.
  if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (wnd == nullptr || !wnd->IsKindOf(RUNTIME_CLASS(CScreenManager))) return nullptr;
  CScreenManager* manager = static_cast<CScreenManager*>(wnd);
  CWrappingScreen* owner = manager->GetWrappingScreen();
  if (owner == nullptr || owner->m_pScreenMgr == nullptr || owner->m_pScreenMgr->GetSafeHwnd() != hWnd) return nullptr;
  return owner;
}

// ---- Window, size and look ------------------------------------------------------------------

CRect CWrappingScreen::GetRect() const { return m_pScreenMgr != nullptr ? m_pScreenMgr->GetRect() : CRect(); }

int CWrappingScreen::GetSizeMode() const { return m_pScreenMgr != nullptr ? m_pScreenMgr->GetSizeMode() : 0; }

void CWrappingScreen::SetSizeMode(int nMode) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->SetSizeMode(nMode);
}

void CWrappingScreen::MoveScreen(int cx, int cy) { MoveScreen(0, 0, cx, cy); }

void CWrappingScreen::MoveScreen(int x, int y, int cx, int cy) {
  if (m_pScreenMgr != nullptr && m_pScreenMgr->GetSafeHwnd() != nullptr) m_pScreenMgr->MoveWindow(x, y, cx, cy, TRUE);
}

void CWrappingScreen::MoveScreen(CSize size, CSize grow) {
  if (m_pScreenMgr == nullptr) return;
  // The stored mode is read as it stands; mode 8 is kept as 2 (SetSizeMode).
  const int mode = m_pScreenMgr->CBaseForm::GetSizeMode();
  if (m_pScreenMgr->IsSplitterWnd()) {
    m_pScreenMgr->CBaseForm::SetSizeMode(2);
    MoveScreen(0, 0, size.cx, size.cy);
    m_pScreenMgr->CBaseForm::SetSizeMode(mode);
    return;
  }
  m_pScreenMgr->CBaseForm::SetSizeMode(4);
  MoveScreen(0, 0, size.cx, size.cy);
  m_pScreenMgr->CBaseForm::SetSizeMode(mode);
  const CSize design = m_pScreenMgr->GetDesignSize();
  if (design.cx == 0 || design.cy == 0) return;
  m_pScreenMgr->ScaleObjectRects(static_cast<double>(design.cx + grow.cx) / design.cx,
                                 static_cast<double>(design.cy + grow.cy) / design.cy);
}

void CWrappingScreen::ZoomScreen(int cx, int cy) { ZoomScreen(0, 0, cx, cy); }

void CWrappingScreen::ZoomScreen(int x, int y, int cx, int cy) {
  if (m_pScreenMgr == nullptr) return;
  const int mode = m_pScreenMgr->CBaseForm::GetSizeMode();
  m_pScreenMgr->CBaseForm::SetSizeMode(4);
  MoveScreen(x, y, cx, cy);
  m_pScreenMgr->CBaseForm::SetSizeMode(mode);
}

void CWrappingScreen::ZoomScreen(int x, int y, float fRatioX, float fRatioY) {
  if (m_pScreenMgr == nullptr) return;
  const CSize design = m_pScreenMgr->GetDesignSize();
  ZoomScreen(x, y, static_cast<int>(design.cx * fRatioX), static_cast<int>(design.cy * fRatioY));
}

void CWrappingScreen::SetDefaultSize(CSize size) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->SetDesignSize(size);
}

CSize CWrappingScreen::GetDefaultSize() const {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->GetDesignSize() : CSize(0, 0);
}

void CWrappingScreen::SetBkColor(COLORREF clr) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->SetBackgroundColor(clr);
}

void CWrappingScreen::SetFont(CFont* pFont) {
  if (m_pScreenMgr == nullptr || m_pScreenMgr->GetSafeHwnd() == nullptr) return;
  const HFONT font = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
  m_pScreenMgr->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CWrappingScreen::SetBoldFont(CFont* pFont) {
  if (m_pScreenMgr != nullptr && pFont != nullptr) m_pScreenMgr->SetBoldFont(pFont);
}

void CWrappingScreen::ShowScreen(BOOL bShow) {
  if (m_pScreenMgr != nullptr && m_pScreenMgr->GetSafeHwnd() != nullptr)
    m_pScreenMgr->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CWrappingScreen::SetScreenActivate() {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->SetScreenActivate();
}

void CWrappingScreen::SetOPTTab(int nFlag) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->SetOPTTab(nFlag);
}

void CWrappingScreen::SetSplitterWnd(int nFlag) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->SetSplitterWnd(nFlag);
}

int CWrappingScreen::IsSplitterWnd() const { return m_pScreenMgr != nullptr ? m_pScreenMgr->IsSplitterWnd() : 0; }

CString CWrappingScreen::GetScreenName() const {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->GetFormName() : CString();
}

CString CWrappingScreen::GetScreenNumber() const {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->GetScreenNumber() : CString();
}

IDispatch* CWrappingScreen::GetScreenDispatch() {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->GetScreen().GetIDispatch(TRUE) : nullptr;
}

// ---- Data in --------------------------------------------------------------------------------

int CWrappingScreen::ReceiveData(long nTrCode, BYTE* pData, long nLen, int nNext) {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->ReceiveData(nTrCode, pData, nLen, nNext) : 0;
}

int CWrappingScreen::ReceiveAutoData(BYTE* pData, long nLen) {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->ReceiveAutoData(pData, nLen) : 0;
}

int CWrappingScreen::RcvAutoUpdateData(LONG nLen, BYTE* pData) { return ReceiveAutoData(pData, nLen); }

int CWrappingScreen::ReceiveConclusion(BYTE* pData, long nLen) {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->ReceiveConclusion(pData, nLen) : 0;
}

int CWrappingScreen::ReceiveAcceptance(BYTE* pData, long nLen) {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->ReceiveAcceptance(pData, nLen) : 0;
}

int CWrappingScreen::OnChangeCode(char* lpszCode) {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->OnChangeCode(lpszCode) : 0;
}

int CWrappingScreen::SendData(long nId) { return m_pScreenMgr != nullptr ? m_pScreenMgr->SendData(nId) : 0; }

void CWrappingScreen::FireEventSendDataID(long nId) {
  if (m_pScreenMgr != nullptr && nId != -1)
    m_pScreenMgr->GetScreen().RaiseEvent(CScreen::eventEventReceiveDataID, {CScreen::Long(nId)});
}

void CWrappingScreen::FireEventApply() {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->GetScreen().RaiseEvent(CScreen::eventApply);
}

// ---- Questions to the script ----------------------------------------------------------------

namespace {

CString TextOf(const _variant_t& value) {
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) return CString();
  _variant_t text;
  if (FAILED(::VariantChangeType(&text, &value, 0, VT_BSTR)) || text.bstrVal == nullptr) return CString();
  return CString(text.bstrVal);
}

}  // namespace

CString CWrappingScreen::GetNetworkMessage(long nFirst, long nSecond) {
  if (m_pScreenMgr == nullptr) return CString();
  return TextOf(m_pScreenMgr->GetScreen().RaiseEvent(CScreen::eventGetNetworkMessage,
                                                      {CScreen::Long(nFirst), CScreen::Long(nSecond)}));
}

CString CWrappingScreen::GetReqExchangeCode(long nValue) {
  if (m_pScreenMgr == nullptr) return CString();
  return TextOf(m_pScreenMgr->GetScreen().RaiseEvent(CScreen::eventGetReqExchangeCode, {CScreen::Long(nValue)}));
}

// ---- Screen data ----------------------------------------------------------------------------

void CWrappingScreen::MakeScrnData(long nKey, long nLen) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->GetScreen().MakeData(nKey, nLen);
}

void CWrappingScreen::SetActScrnData(long nOffset, long nLength, const char* lpszValue, const char* lpszType) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->GetScreen().SetActData(nOffset, nLength, lpszValue, lpszType);
}

CString CWrappingScreen::GetActScrnData(long nOffset, long nLength, const char* lpszType) {
  return m_pScreenMgr != nullptr ? m_pScreenMgr->GetScreen().GetActData(nOffset, nLength, lpszType) : CString();
}

void CWrappingScreen::RemoveActScrnData() {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->GetScreen().RemoveActData();
}

void CWrappingScreen::RemoveScrnData(long nKey) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->GetScreen().RemoveData(nKey);
}

void CWrappingScreen::ActiveScrnData(long nKey) {
  if (m_pScreenMgr != nullptr) m_pScreenMgr->GetScreen().ActiveData(nKey);
}

// ---- Saved state ----------------------------------------------------------------------------

CString CWrappingScreen::SaveScreen() {
  if (m_pScreenMgr == nullptr) return CString();
  IXMLDOMDocument2Ptr document = formparts::NewFormDocument();
  if (document == nullptr) return CString();
  IXMLDOMElementPtr root = document->createElement("SScr");
  document->appendChild(root);
  m_pScreenMgr->SaveScreenData(document, root);
  return CString(static_cast<const char*>(document->Getxml()));
}

void CWrappingScreen::LoadScreen(CString strXml) {
  if (m_pScreenMgr == nullptr) return;
  IXMLDOMDocument2Ptr document = formparts::NewFormDocument();
  if (document == nullptr) return;
  if (document->loadXML(_bstr_t(strXml.GetString())) != VARIANT_TRUE) return;
  IXMLDOMElementPtr root = document->selectSingleNode("SScr");
  if (root != nullptr) m_pScreenMgr->LoadScreenData(root);
}

// ---- Data IDs -------------------------------------------------------------------------------

long CWrappingScreen::MakeDataID() {
  if (m_pScreenMgr == nullptr) return -1;
  return formrunner::CDataIDStore::Make(&m_pScreenMgr->GetScreen(), nullptr);
}

void CWrappingScreen::SetDataValue(long nId, const char* lpszName, const char* lpszValue) {
  if (m_pScreenMgr != nullptr) formrunner::CDataIDStore::SetValue(nId, lpszName, lpszValue);
}

CString CWrappingScreen::GetDataValue(long nId, const char* lpszName, BOOL bRemove) {
  return m_pScreenMgr != nullptr ? formrunner::CDataIDStore::GetValue(nId, lpszName, bRemove) : CString();
}

void CWrappingScreen::RemoveDataID(long nId) {
  if (m_pScreenMgr != nullptr) formrunner::CDataIDStore::Remove(nId);
}

long CWrappingScreen::StaticMakeDataID(void* pMaker) { return formrunner::CDataIDStore::Make(nullptr, pMaker); }

void* CWrappingScreen::StaticGetDataMaker(long nId) { return formrunner::CDataIDStore::GetMaker(nId); }

CString CWrappingScreen::StaticGetDataValue(long nId, const char* lpszName, BOOL bRemove) {
  return formrunner::CDataIDStore::GetValue(nId, lpszName, bRemove);
}

void CWrappingScreen::StaticSetDataValue(long nId, const char* lpszName, const char* lpszValue) {
  formrunner::CDataIDStore::SetValue(nId, lpszName, lpszValue);
}

void CWrappingScreen::StaticRemoveDataID(long nId) { formrunner::CDataIDStore::Remove(nId); }

void CWrappingScreen::StaticForgetMaker(void* pMaker) { formrunner::CDataIDStore::ForgetMaker(pMaker); }

// ---- Paths and log --------------------------------------------------------------------------

void CWrappingScreen::SetScreenPath(CString strPath) { m_strPath = strPath; }

CString CWrappingScreen::GetScreenPath(CString strName) {
  if (strName.IsEmpty()) return CString();
  CString file;
  file.Format("%s.qsf", strName.GetString());
  return m_strPath + file;
}

void CWrappingScreen::SetHWNDToLogMsg(HWND hWnd) { SetScriptLogWindow(hWnd); }
