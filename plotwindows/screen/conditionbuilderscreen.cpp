// CConditionbuilderScreen: the condition wizard screen around the wizard control.
#include "plotwindows/conditionbuilderscreen.h"

#include <cstdint>

#include "builderctl/tivatlconditionbuilder.h"
#include "host/controlobject.h"
#include "platform/comdef.h"
#include "platform/objbase.h"
#include "platform/winmodule.h"

namespace {

CString g_libraryName = "builderctl.dll";

// Every call on the control: a failing answer becomes a COM error.
HRESULT ControlCall(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
  return hr;
}

LONG_PTR Address(const void* p) { return static_cast<LONG_PTR>(reinterpret_cast<intptr_t>(p)); }

// CoInitialize for the span of the load, whatever way it ends.
struct ComForTheLoad {
  ComForTheLoad() { ::CoInitialize(nullptr); }
  ~ComForTheLoad() { ::CoUninitialize(); }
};

}  // namespace

IMPLEMENT_RUNTIMECLASS(CConditionbuilderScreen, CScreenBase, 0xFFFF, CConditionbuilderScreen::CreateObject)

BEGIN_MESSAGE_MAP(CConditionbuilderScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CObject* PASCAL CConditionbuilderScreen::CreateObject() {
  try {
    return new CConditionbuilderScreen;
  } catch (const _com_error& e) {
    TRACE("condition wizard screen: the wizard control failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
    return nullptr;
  }
}

void CConditionbuilderScreen::SetControlLibraryName(const char* pszName) { g_libraryName = pszName; }

CConditionbuilderScreen::CConditionbuilderScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_CONDITIONBUILDER")) {
  const HINSTANCE resources = AfxGetResourceHandle();
  IDispatch* control = nullptr;
  try {
    control = CreateInterface(nullptr);
  } catch (...) {
    AfxSetResourceHandle(resources);
    throw;
  }
  AfxSetResourceHandle(resources);
  if (control != nullptr) m_pControl = static_cast<ITivATLConditionbuilder*>(control);
}

CConditionbuilderScreen::~CConditionbuilderScreen() {
  if (m_pControl != nullptr) m_pControl->Release();
  m_pControl = nullptr;
}

IDispatch* CConditionbuilderScreen::CreateInterface(IDispatch* existing) {
  if (existing != nullptr) return nullptr;
  ComForTheLoad com;
  // The program folder's copy only: a library found along a search path never runs here.
  HMODULE module = ::LoadLibraryEx(g_libraryName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  if (module == nullptr) return nullptr;
  return static_cast<ITivATLConditionbuilder*>(
      CreateControlObject(module, CLSID_TivATLConditionbuilder, IID_ITivATLConditionbuilder));
}

int CConditionbuilderScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_pControl != nullptr) {
    RECT rect = {0, 0, lpCreateStruct->cx, lpCreateStruct->cy};
    try {
      ControlCall(m_pControl->Create(Address(&m_pControl), Address(&rect), Address(this), Address(AfxGetMainWnd())));
    } catch (const _com_error& e) {
      TRACE("condition wizard screen: Create failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
    }
  }
  return 0;
}

void CConditionbuilderScreen::OnSize(UINT nType, int cx, int cy) {
  if (m_pControl != nullptr) {
    try {
      ControlCall(m_pControl->MoveWindow(0, 0, cx, cy));
    } catch (const _com_error& e) {
      TRACE("condition wizard screen: MoveWindow failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
    }
  }
  CScreenBase::OnSize(nType, cx, cy);
}

void CConditionbuilderScreen::OnDestroy() { CScreenBase::OnDestroy(); }

void CConditionbuilderScreen::OnInitialScreenBase(int bRestored) { CScreenBase::OnInitialScreenBase(bRestored); }

// The wizard has no question-free answer, and a 0 would let the work space close the screen
// with the work unsaved and unasked: the wizard is asked for either bAsk.
int CConditionbuilderScreen::IsCloseScreenBase(int&, int, int) {
  if (m_pControl == nullptr) return 1;
  try {
    return ControlCall(m_pControl->CheckOperation()) != 0 ? 1 : 0;
  } catch (const _com_error& e) {
    TRACE("condition wizard screen: CheckOperation failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
    return 1;
  }
}

void CConditionbuilderScreen::Serialize(CArchive& ar) { CScreenBase::Serialize(ar); }
