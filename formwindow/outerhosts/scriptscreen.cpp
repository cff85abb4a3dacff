// The docked screen of a user screen: a screen of the work space whose host loads the form
// its menu entry names.
#include <cstring>

#include "basekit/window_messages.h"
#include "formwindow/outerhosts.h"
#include "outerhosts/openinghost.h"
#include "platform/afxarch.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

using namespace formwindow;

IMPLEMENT_DYNCREATE(CScriptScreen, CScreenBase)

BEGIN_MESSAGE_MAP(CScriptScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_MESSAGE(kMsgDeferredSize, &CScriptScreen::OnPostMessageSize)
  ON_MESSAGE(kMsgFrameSize, &CScriptScreen::OnReqFrameSize)
  ON_MESSAGE(kMsgParentScreenNumber, &CScriptScreen::OnGetScreenTR)
  ON_MESSAGE(kMsgDragImageList, &CScriptScreen::GetDragImage)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CScriptScreen::OnInitScreenLink)
  ON_MESSAGE(kMsgCloseHost, &CScriptScreen::OnDestroyWnd)
END_MESSAGE_MAP()

CScriptScreen::CScriptScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SCRIPT")) {}

CScriptScreen::~CScriptScreen() {
  delete m_pHost;
  m_pHost = nullptr;
}

int CScriptScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The screen base registers the drop target when drag and drop is on.
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  CString form;
  if (MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(static_cast<LONG>(GetScreenTR()), 0)) {
    form = CString(menu->scriptTab, static_cast<int>(::strnlen(menu->scriptTab, sizeof menu->scriptTab)));
    form.TrimRight();
  }
  CRect client;
  GetClientRect(&client);
  // A host whose form cannot be used has said why; the empty screen closes once it stands.
  m_pHost = new CScriptOpeningHost;
  if (!m_pHost->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, this, static_cast<UINT>(-1), form))
    PostMessage(kMsgCloseHost);
  return 0;
}

void CScriptScreen::OnDestroy() {
  if (m_pHost != nullptr) {
    CScriptBaseWnd* host = m_pHost;
    m_pHost = nullptr;
    if (::IsWindow(host->GetSafeHwnd())) host->DestroyWindow();
    delete host;
  }
  CScreenBase::OnDestroy();
}

void CScriptScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0 || m_pHost == nullptr || !::IsWindow(m_pHost->GetSafeHwnd())) return;
  m_nSizeCx = cx;
  m_nSizeCy = cy;
  PostMessage(kMsgDeferredSize);
}

LRESULT CScriptScreen::OnPostMessageSize(WPARAM, LPARAM) {
  if (m_nSizeCx != 0 && m_nSizeCy != 0 && m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd()))
    m_pHost->MoveWindow(0, 0, m_nSizeCx, m_nSizeCy);
  return 0;
}

LRESULT CScriptScreen::OnReqFrameSize(WPARAM wParam, LPARAM lParam) {
  ResizeFrame(static_cast<int>(wParam), static_cast<int>(lParam));
  return 0;
}

LRESULT CScriptScreen::OnGetScreenTR(WPARAM, LPARAM) { return static_cast<LRESULT>(GetScreenTR()); }

LRESULT CScriptScreen::GetDragImage(WPARAM wParam, LPARAM lParam) {
  auto* data = reinterpret_cast<COleDataObject*>(wParam);
  CString code, text;
  if (!CTivOleDragDropTarget::GetTivDragDropJongMokFullCode(this, data, code, text) || code.IsEmpty()) return 0;
  const CPoint point = lParam != 0 ? *reinterpret_cast<const CPoint*>(lParam) : CPoint(0, 0);
  auto* target = dynamic_cast<CTivOleDragDropTarget*>(m_pDropTarget);
  CTivOleDragDropTarget standIn(this);
  return reinterpret_cast<LRESULT>((target != nullptr ? target : &standIn)->CreateDragImageEx(this, text, point));
}

LRESULT CScriptScreen::OnInitScreenLink(WPARAM wParam, LPARAM) {
  const auto* link = reinterpret_cast<const SCREEN_OPEN_LINK*>(wParam);
  if (link == nullptr || link->pLinkData == nullptr || m_pHost == nullptr) return 0;
  if (link->nLinkCode == kLinkSymbol) {
    const auto* record = static_cast<const TIV_DRAG_RECORD*>(link->pLinkData);
    if ((record->nContents & 1) == 0) return 0;
    CODE_TABLE* symbol = record->pCodeTable;
    if (symbol == nullptr) {
      CString code(record->szCode, static_cast<int>(::strnlen(record->szCode, sizeof record->szCode)));
      code.TrimRight();
      symbol = CCodeTableMan::GetCodeRecord(code, 1);
    }
    if (symbol != nullptr && ::IsWindow(m_pHost->GetSafeHwnd()))
      m_pHost->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, reinterpret_cast<WPARAM>(symbol));
  } else if (link->nLinkCode == kLinkDataID) {
    m_pHost->SetDataID(*static_cast<const long*>(link->pLinkData));
  }
  return 0;
}

LRESULT CScriptScreen::OnDestroyWnd(WPARAM, LPARAM) {
  CDockStation* station = GetDockStation();
  if (station == nullptr) return 0;
  CPtrList* tabs = station->GetTabList();
  for (POSITION pos = tabs->GetHeadPosition(); pos != nullptr;) {
    auto* tab = static_cast<CTivTab*>(tabs->GetNext(pos));
    const int index = tab->GetScreenIndex(this);
    if (index != -1) {
      tab->RemovePage(index);
      break;
    }
  }
  return 0;
}

void CScriptScreen::OnInitialScreenBase(int bRestored) {
  CScreenBase::OnInitialScreenBase(bRestored);
  if (m_pHost != nullptr) m_pHost->InitScreen(bRestored);
  CRect rect;
  CalcDefaultScreenSize(rect);
}

void CScriptScreen::OnInitialScreenBaseFinished(int) {}

void CScriptScreen::OnScreenActivate(int bActive) {
  if (bActive && m_pHost != nullptr && ::IsWindow(m_pHost->GetSafeHwnd())) m_pHost->ScreenActivate();
}

LRESULT CScriptScreen::OnInterLocking(WPARAM wParam, LPARAM) {
  if (wParam == 0) return 1;
  if (m_pHost == nullptr || !::IsWindow(m_pHost->GetSafeHwnd())) return 1;
  return m_pHost->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, wParam);
}

int CScriptScreen::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  if (pLinkInfo == nullptr || m_pHost == nullptr) return 1;
  auto* symbol = static_cast<CODE_TABLE*>(m_pHost->GetCodeTable());
  if (symbol != nullptr) {
    auto* link = static_cast<TIV_DRAG_RECORD*>(pLinkInfo);
    link->nContents = 1;
    std::memcpy(link->szCode, symbol->szCode, sizeof link->szCode);
    link->pCodeTable = symbol;
  }
  return 1;
}

void CScriptScreen::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 0;
  } else {
    int nVersion = 0;
    ar >> nVersion;
  }
  CScreenBase::Serialize(ar);
  if (m_pHost != nullptr) m_pHost->Serialize(ar);
}
