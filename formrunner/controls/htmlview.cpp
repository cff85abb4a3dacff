// CQVHtmlViewCtrl: the script-visible HTML view on the platform's view of local pages.
#include "formparts/panels.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"
#include "platform/winfile.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

constexpr char kViewClass[] = "FormrunnerHtmlView";

// {104444FC-E46E-43D1-A110-5672E9E1B68A}
constexpr CLSID kHtmlClsid = {0x104444FC, 0xE46E, 0x43D1, {0xA1, 0x10, 0x56, 0x72, 0xE9, 0xE1, 0xB6, 0x8A}};
// {D783602D-9BE0-4D35-9DB9-923DF7631034}
constexpr IID kHtmlDispatch = {0xD783602D, 0x9BE0, 0x4D35, {0x9D, 0xB9, 0x92, 0x3D, 0xF7, 0x63, 0x10, 0x34}};
// {261DC6EC-6AE0-426F-8004-33E90F2A367A}
constexpr IID kHtmlEvents = {0x261DC6EC, 0x6AE0, 0x426F, {0x80, 0x04, 0x33, 0xE9, 0x0F, 0x2A, 0x36, 0x7A}};

const AutomationClass kHtmlClass{
    "QVHtmlViewCtrl",
    kHtmlClsid,
    kHtmlDispatch,
    kHtmlEvents,
    {
        {"OpenHtml", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"GoForward", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GoBack", AutomationMember::kMethod, VT_EMPTY, {}},
        {"Refresh", AutomationMember::kMethod, VT_EMPTY, {}},
    },
    {
        {"OnCommandStateChange", VT_EMPTY, {VT_I4, VT_BOOL}},
    },
};
FORMRUNNER_REGISTER_CLASS(kHtmlClass);

CString CurrentFolder() {
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = ::GetCurrentDirectory(sizeof(buffer), buffer);
  return n > 0 && n < sizeof(buffer) ? CString(buffer) : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CQVHtmlViewCtrl, CHtmlView)

BEGIN_MESSAGE_MAP(CQVHtmlViewCtrl, CHtmlView)
ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CQVHtmlViewCtrl::CQVHtmlViewCtrl() : CScriptControl(kHtmlClass, this) {}

CQVHtmlViewCtrl::~CQVHtmlViewCtrl() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CQVHtmlViewCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  const HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (!::GetClassInfo(instance, kViewClass, &wc)) {
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kViewClass;
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  cs.lpszClass = kViewClass;
  return TRUE;
}

void CQVHtmlViewCtrl::CreateControl(CWnd* pParent) {
  auto* object = static_cast<formparts::CBaseHtmlView*>(m_pBaseObject);
  if (object == nullptr || pParent == nullptr) return;
  if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, static_cast<UINT>(object->GetCtrlID())))
    return;
  OpenHtml(object->GetHtmlViewRUL());
  if (object->GetBorderStyle() == 3) ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
  const CRect rect = object->GetRect();
  MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

CString CQVHtmlViewCtrl::NavigationTarget(const CString& strUrl) {
  if (strUrl.IsEmpty()) return CString();
  if (strUrl.Find("http") >= 0) return strUrl;
  return CurrentFolder() + strUrl;
}

void CQVHtmlViewCtrl::OpenHtml(const CString& strUrl) {
  const CString target = NavigationTarget(strUrl);
  if (!target.IsEmpty() && GetSafeHwnd() != nullptr) Navigate2(target);
}

void CQVHtmlViewCtrl::OnCommandStateChange(LONG nCommand, BOOL bEnable) {
  CScreenManager* manager = OwningManager();
  if (manager == nullptr) return;
  CScreenManager::CEntry entry(manager);
  VARIANT enable;
  VariantInit(&enable);
  enable.vt = VT_BOOL;
  enable.boolVal = bEnable ? VARIANT_TRUE : VARIANT_FALSE;
  FireKeyedEvent(eventCommandStateChange, {Long(nCommand), enable});
}

int CQVHtmlViewCtrl::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

HRESULT CQVHtmlViewCtrl::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT*) {
  switch (id) {
    case memberOpenHtml:
      OpenHtml(ArgText(args[0]));
      return S_OK;
    case memberGoForward:
      GoForward();
      return S_OK;
    case memberGoBack:
      GoBack();
      return S_OK;
    case memberRefresh:
      Refresh();
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
