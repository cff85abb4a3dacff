#include "plotwindows/chartbuttons.h"
#include "plotwindows/charthost.h"

BEGIN_MESSAGE_MAP(CClickCommandButton, CXTRollOverButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CClickCommandButton::CClickCommandButton() = default;
CClickCommandButton::~CClickCommandButton() = default;

void CClickCommandButton::OnLButtonDown(UINT, CPoint) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_TIV_CHART_CLICK_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
}
