#include "ordertoolbar.h"

#include "basekit/kitdata.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kFlagSelector = 0x02;     // flag word A
constexpr int kFlagShowSwitch = 0x400;  // flag word B
constexpr int kSelectorWidth = 175;
constexpr int kShowSwitchWidth = 35;
constexpr UINT kShowMenu = 992;

// The display-switch button's caption: the title of the menu it opens.
CString ShowMenuTitle() {
  CMenu menu;
  CString title;
  if (menu.LoadMenu(kShowMenu)) {
    menu.GetMenuString(0, title, MF_BYPOSITION);
    menu.DestroyMenu();
  }
  return title;
}

}  // namespace

BEGIN_MESSAGE_MAP(COrderChartToolBar, CWnd)
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(IDC_ORDER_TOOLBAR_SHOW_SWITCH, &COrderChartToolBar::OnShowSwitch)
END_MESSAGE_MAP()

BOOL COrderChartToolBar::CreateToolBar(CWnd* pParent, const Settings& settings) {
  m_settings = settings;
  CRect client;
  pParent->GetClientRect(&client);
  if (!CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                CRect(0, 0, client.Width(), kHeight), pParent, 0))
    return FALSE;
  CFont* font = &TIV_AFX_DATA::GetData().fontNormal;
  int x = 1;
  if (settings.nFlagsA & kFlagSelector) {
    x += 6;  // the separator before the selector
    if (m_selector.Create(this, CRect(x, 3, x + kSelectorWidth, 23), IDC_ORDER_TOOLBAR_SELECTOR, nullptr,
                          settings.pSelectorWnd != nullptr ? settings.pSelectorWnd : pParent)) {
      m_selector.SetCodeSelectType(settings.nCodeSelectType);
      x += kSelectorWidth + 2;
    }
  }
  if (settings.nFlagsB & kFlagShowSwitch) {
    x += 6;
    if (m_showSwitch.Create(ShowMenuTitle(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, 1, x + kShowSwitchWidth, 25),
                            this, IDC_ORDER_TOOLBAR_SHOW_SWITCH))
      m_showSwitch.SetFont(font);
  }
  return TRUE;
}

void COrderChartToolBar::ShowRecord(CODE_TABLE* pCode) {
  if (pCode != nullptr && GetSelector() != nullptr) m_selector.SetJongMok(pCode);
}

void COrderChartToolBar::GetLastValidJongMokFullCode(CString& strCode) {
  strCode.Empty();
  if (GetSelector() != nullptr) m_selector.GetSelectedFullCode(strCode);
}

void COrderChartToolBar::GetGlobalFullCode(CString& strCode) {
  strCode.Empty();
  m_selector.GetGlobalFullCode(strCode);
}

BOOL COrderChartToolBar::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, TIV_AFX_DATA::GetData().clrBarBack);
  return TRUE;
}

void COrderChartToolBar::OnShowSwitch() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ORDER_TOOLBAR_SHOW_SWITCH, BN_CLICKED),
                                                     reinterpret_cast<LPARAM>(m_showSwitch.GetSafeHwnd()));
}
