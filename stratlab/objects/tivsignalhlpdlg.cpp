// The help dialog of the built-in trading signals.
#include "stratlab/objects/tivsignalhlpdlg.h"

#include "legacykit.h"

namespace {
constexpr UINT kHeading = 364;
constexpr COLORREF kHeadingColor = 0x0000FF;
}  // namespace

const UINT CTivSignalHlpDlg::kTextControls[3] = {10292, 10293, 10294};
const UINT CTivSignalHlpDlg::kTextStrings[3] = {61174, 61175, 61176};

CTivSignalHlpDlg::CTivSignalHlpDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CTivSignalHlpDlg::~CTivSignalHlpDlg() = default;

void CTivSignalHlpDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kHeading, m_Heading);
}

BOOL CTivSignalHlpDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which binds m_Heading to its control, so the colour is set
  // after it.
  CDialog::OnInitDialog();
  m_Heading.SetTextColor(kHeadingColor);
  for (int i = 0; i < 3; ++i) SetDlgItemText(kTextControls[i], legacykit::LoadResString(kTextStrings[i]));
  // A nonzero result leaves the initial focus to the dialog manager. This second exchange does not
  // bind the heading again, since DDX_Control skips a control that already has its window.
  return UpdateData(FALSE);
}
