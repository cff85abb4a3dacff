// The work-group list: scanning the folder, filling the list, opening the picked group
// and drawing the closed control.
#include "bars/toolbar/workgroup_combo.h"

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "core/protocol/window_messages.h"
#include "platform/afxfilefind.h"

namespace {

constexpr UINT kShownBytes = 8;
constexpr int kTextLeft = 7;

}  // namespace

BEGIN_MESSAGE_MAP(CWorkGroupCombo, CCustomComboBox)
  ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &CWorkGroupCombo::OnDropDown)
  ON_CONTROL_REFLECT_EX(CBN_SELENDOK, &CWorkGroupCombo::OnSelEndOk)
END_MESSAGE_MAP()

CWorkGroupCombo::CWorkGroupCombo() = default;
CWorkGroupCombo::~CWorkGroupCombo() = default;

CString CWorkGroupCombo::WorkGroupFolder() {
  char cwd[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof(cwd), cwd);
  // The current directory as the platform names it (on Linux an absolute path with '/',
  // which must stay: a leading backslash would make it relative).
  return CString(cwd) + "\\Data\\WorkGroup\\";
}

void CWorkGroupCombo::ScanWorkGroups() {
  m_names.RemoveAll();
  if (GetSafeHwnd() != nullptr) SetFont(&TIV_AFX_DATA::GetData().fontNormal, TRUE);
  CFileFind find;
  for (BOOL bMore = find.FindFile(WorkGroupFolder() + "*.qwf"); bMore;) {
    bMore = find.FindNextFile();
    if (find.IsDots()) continue;
    CString name = find.GetFileName();
    m_names.Add(name.Left(name.GetLength() - 4));
  }
}

void CWorkGroupCombo::FillWorkGroups(LPCSTR lpszSelect) {
  if (GetSafeHwnd() == nullptr) return;
  ResetContent();
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i) AddString(m_names[i]);
  SetCurSel(lpszSelect != nullptr && *lpszSelect ? FindStringExact(-1, lpszSelect) : -1);
}

CString CWorkGroupCombo::GetShownText() const {
  CString text;
  GetWindowText(text);
  return GetShortString(text, kShownBytes, 0);
}

int CWorkGroupCombo::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCustomComboBox::OnCreate(lpCreateStruct) == -1) return -1;
  ScanWorkGroups();
  FillWorkGroups("");
  return 0;
}

BOOL CWorkGroupCombo::OnDropDown() {
  CString text;
  GetWindowText(text);
  FillWorkGroups(text);
  return FALSE;
}

BOOL CWorkGroupCombo::OnSelEndOk() {
  RedrawWindow();
  const int nSel = GetCurSel();
  CString name;
  if (nSel >= 0) GetLBText(nSel, name);
  if (!name.IsEmpty()) {
    // The main window reads a buffer of at least 40 characters.
    char buffer[MAX_PATH] = {};
    lstrcpyn(buffer, name, sizeof(buffer));
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
      pMain->SendMessage(WM_TIV_OPEN_WORKGROUP, (WPARAM)buffer, (LPARAM)name.GetLength());
    RedrawWindow();
  }
  return FALSE;
}

void CWorkGroupCombo::OnPaint() { PaintFace(GetShownText(), kTextLeft); }
