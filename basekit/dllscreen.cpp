// The base window of screens that live in libraries.
#include "kitimpl.h"

namespace {

// Gives library screens a common child window that registers its class, passes size changes on and
// turns messages into manager calls. CreateDLLScreen is the entry: WM_CREATE asks the main window
// for the owner screen during creation, the manager is handed over afterwards, and a redraw is
// posted last. The object deletes itself in PostNcDestroy when its window ends, so it must come
// from new, and it takes its resizing manager with it.
constexpr UINT kScreenId = 3000;
constexpr UINT kFullRedraw = RDW_FRAME | RDW_ERASENOW | RDW_UPDATENOW | RDW_INVALIDATE;

}  // namespace

IMPLEMENT_DYNCREATE(CScriptDllBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CScriptDllBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_REDRAW_ALL_CHILD, &CScriptDllBaseWnd::OnRedrawAllChildWnd)
  ON_MESSAGE(WM_TIV_SET_DLLSCRIPT_FULLCODE, &CScriptDllBaseWnd::OnSetDllScriptFullCode)
  ON_MESSAGE(WM_TIV_GET_BASE_RESIZING_MAN, &CScriptDllBaseWnd::OnGetBaseResizingMan)
END_MESSAGE_MAP()

CScriptDllBaseWnd::CScriptDllBaseWnd(CString strClassName)
    : m_pIFScreenMgr(nullptr),
      m_pSingleChild(nullptr),
      m_pOwnerScreen(nullptr),
      m_strClassName(strClassName),
      m_rcDef(0, 0, 0, 0),
      m_pResizingMan(nullptr) {}

CScriptDllBaseWnd::~CScriptDllBaseWnd() {
  delete m_pResizingMan;
  m_pResizingMan = nullptr;
}

int CScriptDllBaseWnd::WndClassRegister() {
  if (m_strClassName.IsEmpty()) return 0;
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  // A class registered by an earlier screen of the same name is used as it stands.
  if (::GetClassInfo(instance, m_strClassName, &wc)) return 1;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = m_strClassName;
  return AfxRegisterClass(&wc) ? 1 : 0;
}

_IFDLLScreen* CScriptDllBaseWnd::CreateDLLScreen(CWnd* pParent, CRect, _IFScreenMgr* pManager, CString strName,
                                                  CSize size) {
  if (!WndClassRegister()) {
    PostNcDestroy();  // as a failed creation does: the object goes
    return nullptr;
  }
  m_strScreenName = strName;
  m_rcDef.SetRect(0, 0, size.cx, size.cy);
  // A failed creation deletes the object (PostNcDestroy): nothing of it is touched then.
  if (!CWnd::Create(m_strClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, m_rcDef, pParent,
                    kScreenId))
    return nullptr;
  BringWindowToTop();
  // Comes after Create, so the handlers of WM_CREATE and the first WM_SIZE run before the manager
  // is handed over.
  SetIFScreenMgr(pManager);
  // Posted, not sent: the redraw waits until the thread is back in its message loop.
  PostMessage(WM_TIV_REDRAW_ALL_CHILD);
  return this;
}

void CScriptDllBaseWnd::PostNcDestroy() { delete this; }

int CScriptDllBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CWnd* mainWnd = AfxGetMainWnd();
  // SendMessage returns 0 if the main window does not handle the request, which leaves
  // m_pOwnerScreen null.
  if (mainWnd && mainWnd->GetSafeHwnd() && mainWnd != this)
    m_pOwnerScreen =
        reinterpret_cast<CWnd*>(mainWnd->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(GetParent())));
  return 0;
}

void CScriptDllBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A resizing manager takes precedence; the single child fills the client area only without one.
  if (m_pResizingMan) {
    m_pResizingMan->ChangeSize(cx, cy, 0);
  } else if (m_pSingleChild && ::IsWindow(m_pSingleChild->GetSafeHwnd())) {
    m_pSingleChild->MoveWindow(0, 0, cx, cy, TRUE);
  }
}

LRESULT CScriptDllBaseWnd::OnRedrawAllChildWnd(WPARAM, LPARAM) {
  CResizingMan::RedrawChildWindows(this, 1, kFullRedraw);
  return 0;
}

LRESULT CScriptDllBaseWnd::OnSetDllScriptFullCode(WPARAM wParam, LPARAM) {
  if (m_pIFScreenMgr == nullptr) return 0;
  // wParam carries a bare pointer, so the text must stay alive until this handler has run; null
  // counts as empty text.
  const char* text = reinterpret_cast<const char*>(wParam);
  const int id = m_pIFScreenMgr->CreateDataId();
  m_pIFScreenMgr->AddDataValue(id, "DLLSCRIPT_FULLCODE", text ? text : "");
  m_pIFScreenMgr->FireDataEvent(id);
  return 0;
}

LRESULT CScriptDllBaseWnd::OnGetBaseResizingMan(WPARAM, LPARAM) {
  // The sender gets a pointer that this window still owns and deletes in its destructor.
  if (m_pResizingMan && m_pResizingMan->IsBaseManager()) return reinterpret_cast<LRESULT>(m_pResizingMan);
  return 0;
}

int CScriptDllBaseWnd::OnDLLScrnChangeCode(char*) { return 0; }

void CScriptDllBaseWnd::OnDLLScrnChangeFaceColor(COLORREF) {}

void CScriptDllBaseWnd::OnDLLScrnChangeSize(int cx, int cy, float, float) {
  // SWP_NOMOVE makes the two zeros irrelevant; a changed size comes back as WM_SIZE to OnSize,
  // which lays out the content.
  if (GetSafeHwnd()) SetWindowPos(&wndTop, 0, 0, cx, cy, SWP_NOMOVE);
}

int CScriptDllBaseWnd::OnDLLScrnReceiveData(LONG) { return 0; }

void CScriptDllBaseWnd::OnDLLSerialize(CArchive&) {}

void CScriptDllBaseWnd::OnDLLCreateEnd(int) {
  if (GetSafeHwnd()) CResizingMan::RedrawChildWindows(this, 1, kFullRedraw);
}

void CScriptDllBaseWnd::OnDLLScrnChangeFont(CFont*, CFont*) {}
