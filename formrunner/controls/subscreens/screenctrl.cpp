// CQVScreenCtrl: one embedded screen that the script switches by name.
#include "controls/subscreens/embedding.h"
#include "formrunner/screen.h"
#include "formrunner/subscreens.h"
#include "screen/objects/scriptarguments.h"

namespace {

using platform::AutomationClass;
using platform::AutomationMember;

// {F73ED010-7093-41C8-9C48-A64E8C31589F}
constexpr CLSID kScreenCtrlClsid = {0xF73ED010, 0x7093, 0x41C8, {0x9C, 0x48, 0xA6, 0x4E, 0x8C, 0x31, 0x58, 0x9F}};
// {47B1884C-A564-45C6-8051-EA60AD318A2B}
constexpr IID kScreenCtrlDispatch = {0x47B1884C, 0xA564, 0x45C6, {0x80, 0x51, 0xEA, 0x60, 0xAD, 0x31, 0x8A, 0x2B}};
// {B3C38193-D0D8-4691-AE56-8C1337B76FEE}
constexpr IID kScreenCtrlEvents = {0xB3C38193, 0xD0D8, 0x4691, {0xAE, 0x56, 0x8C, 0x13, 0x37, 0xB7, 0x6F, 0xEE}};

// The four edge getters share one case in InvokeMember. ShowWindow and SetFocus have none and go
// to InvokeWindowMember.
const AutomationClass kScreenCtrlClass{
    "QVScreenCtrl",
    kScreenCtrlClsid,
    kScreenCtrlDispatch,
    kScreenCtrlEvents,
    {
        {"GetScreenObject", AutomationMember::kMethod, VT_DISPATCH, {}},
        {"SwitchScreen", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"ShowWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"SetFocus", AutomationMember::kMethod, VT_EMPTY, {}},
        {"GetScreenNum", AutomationMember::kMethod, VT_BSTR, {}},
        {"EnableWindow", AutomationMember::kMethod, VT_EMPTY, {VT_BOOL}},
        {"ChangeCode", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetTop", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetLeft", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetBottom", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetRight", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"MoveCtrl", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4, VT_I4, VT_I4}},
    },
    {},
};
FORMRUNNER_REGISTER_CLASS(kScreenCtrlClass);

}  // namespace

IMPLEMENT_DYNAMIC(CQVScreenCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVScreenCtrl, CWnd)
ON_WM_SETFOCUS()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVScreenCtrl::CQVScreenCtrl()
    : CScriptControl(kScreenCtrlClass, this),
      m_nSizeMode(1),
      m_pScreen(nullptr),
      m_hControlFont(nullptr),
      m_pDefaultFont(nullptr),
      m_nGrowWidth(0),
      m_nGrowHeight(0) {}

CQVScreenCtrl::~CQVScreenCtrl() {
  // Destroying the window runs OnDestroy, which deletes the screen and clears the pointer, so the
  // delete below then meets null.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  delete m_pScreen;
}

CScreenManager* CQVScreenCtrl::EmbeddedManager() const {
  // A wrapper can exist without a manager, for instance before its first load. The other methods
  // therefore test this result, not m_pScreen, to learn whether a screen is loaded.
  return m_pScreen != nullptr ? m_pScreen->GetScreenManager() : nullptr;
}

std::vector<CWrappingScreen*> CQVScreenCtrl::EmbeddedScreens() {
  if (EmbeddedManager() == nullptr) return {};
  return {m_pScreen};
}

void CQVScreenCtrl::DropScreen() {
  delete m_pScreen;
  // Clearing the pointer makes a second call harmless and lets LoadSubScreen create a fresh
  // wrapper.
  m_pScreen = nullptr;
}

// ---- CIFControl -----------------------------------------------------------------------------

void CQVScreenCtrl::CreateControl(CWnd* pParent) {
  if (m_pBaseObject == nullptr || pParent == nullptr) return;
  // Only the frame window is made here; the screen comes later through LoadSubScreen.
  // WS_CLIPCHILDREN keeps this window from painting over it.
  Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, m_pBaseObject->GetRect(), pParent,
         static_cast<UINT>(m_pBaseObject->GetCtrlID()));
}

void CQVScreenCtrl::SetFaceColor(COLORREF clr) {
  CIFControl::SetFaceColor(clr);
  if (CScreenManager* manager = EmbeddedManager()) manager->SetBackgroundColor(clr);
}

void CQVScreenCtrl::OnNotifyMsg(int nCode, int nParam) {
  // Loading and starting are separate steps: code 0 loads without starting, and code 1 starts the
  // loaded screen with nParam. Code 1 does nothing while no screen is loaded.
  if (nCode == 0) LoadSubScreen(TRUE);
  else if (nCode == 1 && EmbeddedManager() != nullptr) m_pScreen->InitScreen(nParam);
}

void CQVScreenCtrl::SetControlFont(CFont* pFont) {
  // Only the handle is kept, and it is not owned, so the font must outlive this control.
  // LoadSubScreen sends it again to each screen loaded later.
  m_hControlFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
  if (m_hControlFont != nullptr && EmbeddedManager() != nullptr)
    EmbeddedManager()->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), TRUE);
}

CFont* CQVScreenCtrl::GetControlFont() {
  if (m_hControlFont != nullptr) return CFont::FromHandle(m_hControlFont);
  if (GetSafeHwnd() == nullptr) return nullptr;
  // Without a font of its own the control asks its window. FromHandle may return a temporary
  // object, so callers must not store the pointer.
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CQVScreenCtrl::SetSizeMode(int nMode) {
  // Remembered even when no screen is loaded, so that LoadSubScreen can apply it.
  m_nSizeMode = nMode;
  if (CScreenManager* manager = EmbeddedManager()) manager->SetSizeMode(nMode);
}

void CQVScreenCtrl::SetDefaultFont(CFont* pFont) {
  // The pointer is kept for screens loaded later, so the caller's font must stay alive.
  m_pDefaultFont = pFont;
  if (pFont != nullptr && EmbeddedManager() != nullptr) EmbeddedManager()->SetBoldFont(pFont);
}

void CQVScreenCtrl::Zoom(float fRatioX, float fRatioY) {
  // The ratios are stored before the early return because LoadSubScreen and OnSize read them too.
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
  if (GetSafeHwnd() == nullptr || m_pBaseObject == nullptr) return;
  const CRect rect = m_pBaseObject->GetRect();
  // Scaling starts from the form's rectangle, not the current one, so repeated zooms do not add
  // up. A left of 15 and a width of 200 at ratio 1.5 give 22 and 300, the fraction being dropped.
  // The move in turn triggers OnSize.
  MoveWindow(static_cast<int>(rect.left * fRatioX), static_cast<int>(rect.top * fRatioY),
             static_cast<int>(rect.Width() * fRatioX), static_cast<int>(rect.Height() * fRatioY), TRUE);
}

void CQVScreenCtrl::SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) {
  if (EmbeddedManager() == nullptr) return;
  // The title is the screen's name; LoadValue reads it back from "value" to know which screen to
  // load before restoring its contents. With no screen loaded, no element is written.
  IXMLDOMElementPtr element = formrunner::AppendSavedElement(pDocument, pParent, m_pBaseObject,
                                                             _variant_t(static_cast<LPCSTR>(m_pBaseObject->GetTitle())));
  if (element != nullptr) formrunner::SaveEmbeddedScreen(m_pScreen, pDocument, element);
}

void CQVScreenCtrl::LoadValue(IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = formrunner::FindSavedElement(pParent, m_pBaseObject);
  if (element == nullptr) return;
  const _variant_t value = element->getAttribute(_bstr_t("value"));
  m_pBaseObject->SetTitle(value.vt == VT_BSTR ? CString(static_cast<const char*>(_bstr_t(value))) : CString());
  // TRUE leaves out InitScreen, so the saved data is loaded into a screen that this call has not
  // started.
  LoadSubScreen(TRUE);
  if (CScreenManager* manager = EmbeddedManager()) manager->LoadScreenData(element);
}

// ---- The embedded screen --------------------------------------------------------------------

BOOL CQVScreenCtrl::LoadSubScreen(BOOL bSkipStart) {
  if (m_pBaseObject == nullptr || GetSafeHwnd() == nullptr) return FALSE;
  if (m_pScreen == nullptr) m_pScreen = new CWrappingScreen(1);
  const CString name = m_pBaseObject->GetTitle();
  if (EmbeddedManager() != nullptr) {
    // Asking for the screen already shown succeeds without InitScreen, even if bSkipStart is
    // FALSE. Another name destroys the old screen first, so a later failure leaves the control
    // empty.
    if (m_pScreen->GetScreenNumber() == name) return TRUE;  // shown already: kept with its state
    m_pScreen->DestroyScreen();
  }
  const CString path = CWrappingScreen::GetScreenPath(name);
  CScreenManager* container = OwningManager();
  if (path.IsEmpty() || container == nullptr) {
    DropScreen();
    return FALSE;
  }
  CRect rect = m_pBaseObject->GetRect();
  // The form's rectangle is relative to the parent, while the screen lives inside this window. A
  // 200 by 100 rectangle at (30, 40) therefore becomes (0, 0) to (200, 100).
  rect.MoveToXY(0, 0);
  if (!m_pScreen->LoadScreen(path, rect, this, container->GetIFBaseForm(), static_cast<UINT>(m_pBaseObject->GetCtrlID()),
                             -1)) {
    DropScreen();
    return FALSE;
  }
  CScreenManager* manager = EmbeddedManager();
  // Settings that arrived before the screen existed are applied from here on: bold font, control
  // font, size mode and colours.
  if (m_pDefaultFont != nullptr) manager->SetBoldFont(m_pDefaultFont);
  manager->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), TRUE);
  // Mode 1 is the starting value and needs no adjustment; the others set the mode and zoom by the
  // stored ratios.
  if (m_nSizeMode != 1) {
    manager->SetSizeMode(m_nSizeMode);
    m_pScreen->ZoomScreen(rect.left, rect.top, m_fRatioX, m_fRatioY);
    if (m_nSizeMode == 2) manager->MoveWindow(rect, TRUE);
  }
  const COLORREF face = m_pBaseObject->GetFaceColor();
  manager->SetBackgroundColor(face);
  SetFaceColor(face);
  // The start comes last, so the screen begins with its fonts, size and colours in place.
  if (!bSkipStart) m_pScreen->InitScreen(0);
  return TRUE;
}

void CQVScreenCtrl::SwitchScreen(const CString& strName) {
  if (m_pBaseObject == nullptr) return;
  // The title must be set first, since LoadSubScreen takes the name from it. FALSE makes a newly
  // loaded screen start at once.
  m_pBaseObject->SetTitle(strName);
  LoadSubScreen(FALSE);
  // LoadSubScreen returns early for a screen already shown, so the colour is set again here to
  // cover that path too.
  if (CScreenManager* manager = EmbeddedManager()) manager->SetBackgroundColor(m_pBaseObject->GetFaceColor());
}

CString CQVScreenCtrl::GetScreenNum() const {
  CScreenManager* manager = EmbeddedManager();
  if (manager == nullptr) return CString();
  CString path = manager->GetScreenPath();
  const CString folder = CWrappingScreen::m_strPath;
  if (!folder.IsEmpty() && path.Left(folder.GetLength()).CompareNoCase(folder) == 0) path = path.Mid(folder.GetLength());
  if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(".qsf") == 0) path = path.Left(path.GetLength() - 4);
  return path;
}

void CQVScreenCtrl::MoveCtrl(int nLeft, int nTop, int nRight, int nBottom) {
  const int mode = m_nSizeMode;
  // Mode 1 is forced during the move so that the resulting OnSize takes the MoveScreen branch
  // instead of zooming or filling. The real mode returns at the end.
  m_nSizeMode = 1;
  RECT window{};
  GetControlRect(&window, TRUE);
  // Growth is measured against the size just before the move, and must be set before
  // SetControlRect because OnSize reads it. Going from 200 by 100 to the rectangle 10, 10, 260,
  // 130 gives a growth of 50 and 20.
  m_nGrowWidth = (nRight - nLeft) - (window.right - window.left);
  m_nGrowHeight = (nBottom - nTop) - (window.bottom - window.top);
  SetControlRect(nLeft, nTop, nRight, nBottom);
  if (EmbeddedManager() != nullptr) {
    const CSize design = m_pScreen->GetDefaultSize();
    // The screen's default size grows by the same amounts, so successive moves accumulate in it:
    // 200 by 100 becomes 250 by 120 in the example above.
    m_pScreen->SetDefaultSize(CSize(design.cx + m_nGrowWidth, design.cy + m_nGrowHeight));
  }
  m_nSizeMode = mode;
}

// ---- Window messages ------------------------------------------------------------------------

void CQVScreenCtrl::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // Focus goes on to the embedded screen; without one it stays on this window.
  if (CScreenManager* manager = EmbeddedManager()) manager->SetFocus();
}

void CQVScreenCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  CScreenManager* manager = EmbeddedManager();
  if (manager == nullptr) return;
  // Mode 4 scales the contents by the stored ratios and mode 2 stretches the screen's window over
  // the client area. Any other mode passes the new size and the growth from the last MoveCtrl.
  // Sizes that arrive before a screen is loaded are ignored.
  if (m_nSizeMode == 4) m_pScreen->ZoomScreen(0, 0, m_fRatioX, m_fRatioY);
  else if (m_nSizeMode == 2) manager->MoveWindow(0, 0, cx, cy, TRUE);
  else m_pScreen->MoveScreen(CSize(cx, cy), CSize(m_nGrowWidth, m_nGrowHeight));
}

void CQVScreenCtrl::OnDestroy() {
  // The screen is released while its parent window still exists, and before the base class
  // finishes the teardown.
  DropScreen();
  CWnd::OnDestroy();
}

// ---- Members --------------------------------------------------------------------------------

HRESULT CQVScreenCtrl::InvokeMember(DISPID id, WORD, std::vector<VARIANT>& args, VARIANT* result) {
  switch (id) {
    case memberGetScreenObject:
      formrunner::CScriptArgs::SetObject(result, EmbeddedManager() != nullptr ? m_pScreen->GetScreenDispatch() : nullptr);
      return S_OK;
    case memberSwitchScreen:
      SwitchScreen(ArgText(args[0]));
      return S_OK;
    case memberGetScreenNum:
      PutText(result, GetScreenNum());
      return S_OK;
    case memberEnableWindow:
      // Acts on the controls inside the embedded screen rather than on this window, and is
      // silently ignored while none is loaded.
      if (CScreenManager* manager = EmbeddedManager()) manager->EnableAllControls(ArgLong(args[0]));
      return S_OK;
    case memberChangeCode:
      formrunner::ChangeScreenCode(m_pScreen, ArgText(args[0]));
      return S_OK;
    case memberGetTop:
    case memberGetLeft:
    case memberGetBottom:
    case memberGetRight:
      // The distance from memberGetTop tells ControlEdge which edge is meant, so the four ids must
      // stay consecutive and in the order ControlEdge expects.
      PutLong(result, ControlEdge(static_cast<int>(id - memberGetTop), ArgLong(args[0])));
      return S_OK;
    case memberMoveCtrl:
      // The arguments are left, top, right and bottom: two corners, not a position and a size.
      MoveCtrl(ArgLong(args[0]), ArgLong(args[1]), ArgLong(args[2]), ArgLong(args[3]));
      return S_OK;
    default:
      return InvokeWindowMember(this, id, args);
  }
}
