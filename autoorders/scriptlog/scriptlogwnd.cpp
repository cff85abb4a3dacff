// The script log window and the library's screen entry.
#include <cstdio>

#include "autoorders/scriptlog.h"

namespace {

constexpr UINT kScreenId = 3000;
// Any other key leaves OnDLLScrnReceiveData before the manager is asked for data.
constexpr LONG kLogRecordKey = 10;
constexpr DWORD kScreenStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;

}  // namespace

IMPLEMENT_DYNCREATE(CScriptLogWnd, CWnd)

BEGIN_MESSAGE_MAP(CScriptLogWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

CScriptLogWnd::CScriptLogWnd(CString strClassName) : m_strClassName(strClassName), m_rcDef(0, 0, 0, 0) {}

CScriptLogWnd::~CScriptLogWnd() = default;

// Returns 1 when the class can be used and 0 for an empty name or a failed registration. A class
// already registered under the name counts as success, so several windows can share it.
int CScriptLogWnd::WndClassRegister() {
  if (m_strClassName.IsEmpty()) return 0;
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (::GetClassInfo(instance, m_strClassName, &wc)) return 1;
  wc.style = CS_DBLCLKS;
  // MFC's own window procedure, so that messages reach the message map and PostNcDestroy runs.
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = m_strClassName;
  return AfxRegisterClass(&wc) ? 1 : 0;
}

// On success the window owns this object. A null result means the object is already gone, so the
// caller must not delete it.
_IFDLLScreen* CScriptLogWnd::CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager, CString, CSize) {
  if (!WndClassRegister()) {
    // No window exists yet, so PostNcDestroy will not run and the object has to delete itself
    // here.
    delete this;
    return nullptr;
  }
  // A failed creation deletes the object (PostNcDestroy): nothing of it is touched then.
  if (!CWnd::Create(m_strClassName, nullptr, kScreenStyle, rect, pParent, kScreenId)) return nullptr;
  // Set only after the window exists. Data handling tests the manager for null, so nothing is
  // fetched without one.
  SetIFScreenMgr(pManager);
  return this;
}

// The last call for a destroyed window. It requires that the object came from new and that nobody
// else deletes it.
void CScriptLogWnd::PostNcDestroy() { delete this; }

int CScriptLogWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

int CScriptLogWnd::OnDLLScrnChangeCode(char*) { return 0; }

void CScriptLogWnd::OnDLLScrnChangeFaceColor(COLORREF) {}

void CScriptLogWnd::OnDLLScrnChangeSize(int cx, int cy, float, float) {
  // SWP_NOMOVE makes the two zeros ignored; the window keeps its position but rises to the top of
  // its siblings.
  if (GetSafeHwnd()) SetWindowPos(&wndTop, 0, 0, cx, cy, SWP_NOMOVE);
}

int CScriptLogWnd::OnDLLScrnReceiveData(LONG lData) {
  if (lData != kLogRecordKey || m_pIFScreenMgr == nullptr) return 1;
  const BYTE* block = m_pIFScreenMgr->OnScrnMgrGetScrnData(lData);
  if (block == nullptr) return 1;
  const BYTE* record = nullptr;
  int length = 0;
  // An empty text means success; record and length are read only in that case.
  const CString fault = CLogReport::LocateRecord(block, &record, &length);
  if (!fault.IsEmpty()) {
    std::fprintf(stderr, "autoorders: a log record of automatic-order settings was refused: %s\n", fault.GetString());
    return 1;
  }
  const CString text = m_LogReport.Decode("", record, length);
  // The label is cut by length because the block continues straight after it with the length
  // digits.
  const CString row(reinterpret_cast<const char*>(block), CLogReport::kLabelLength);
  // Both values are attached to the id before the event fires, and the id is removed only after
  // the event was raised.
  const int id = m_pIFScreenMgr->CreateDataId();
  m_pIFScreenMgr->AddDataValue(id, "LogData", text);
  m_pIFScreenMgr->AddDataValue(id, "lRow", row);
  m_pIFScreenMgr->FireDataEvent(id);
  m_pIFScreenMgr->OnScrnMgrRemoveDataID(id);
  return 1;
}

void CScriptLogWnd::OnDLLSerialize(CArchive&) {}

void CScriptLogWnd::OnDLLCreateEnd(int) {}

void CScriptLogWnd::OnDLLScrnChangeFont(CFont*, CFont*) {}

extern "C" AUTOORDERS_API _IFDLLScreen* CreateDLLScreen(CWnd* pParent, CRect rect, _IFScreenMgr* pManager,
                                                        CString strName, CSize size) {
  // Must be on the heap, since the object ends with delete this.
  auto* pScreen = new CScriptLogWnd("CScriptLogWnd");
  return pScreen->CreateDLLScreen(pParent, rect, pManager, strName, size);
}
