// The base of the manager's dialogs, the formula name dialog and the password prompt.
#include <cstring>

#include "formulaui/dialogs.h"
#include "platform/mbstring.h"
#include "platform/winfile.h"

namespace {

// String ids of the manager's language libraries.
enum : UINT {
  kTextNoPassword = 20012,
  kTextPasswordsDiffer = 20025,
  kTextForbiddenCharacter = 20049,
  kTextNameCaption = 20050,
  kTextLeadingBlank = 20052,
  kTextTrailingBlank = 20053,
  kTextEmptyName = 20054,
  kTextNameExists = 20055,
  kTextCopySuffix = 20115,
  kTextNameTitles = 20126,
  kTextLeadingPeriod = 5139
};

CString Resource(UINT nID) {
  CResrcSwitcher switcher;
  return switcher.LoadString(nID);
}

// The character forbidden in a file name at a single-byte place of the text, or 0.
bool HasForbiddenCharacter(const CString& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.GetString());
  const auto* end = p + text.GetLength();
  while (p < end && *p != 0) {
    const size_t n = _mbclen(p);
    if (n <= 1 && std::strchr("\\/:*?\"<>|", *p) != nullptr) return true;
    p += n > 0 ? n : 1;
  }
  return false;
}

}  // namespace

// ---- CLangRefDefDlg ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CLangRefDefDlg, CDialog)

BEGIN_MESSAGE_MAP(CLangRefDefDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLangRefDefDlg::CLangRefDefDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

BOOL CLangRefDefDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

void CLangRefDefDlg::OnDestroy() {
  if (ContinueModal()) EndModalLoop(IDCANCEL);
  CDialog::OnDestroy();
}

// ---- GetInfoDlg ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(GetInfoDlg, CLangRefDefDlg)

BEGIN_MESSAGE_MAP(GetInfoDlg, CLangRefDefDlg)
  ON_UPDATE_COMMAND_UI(IDOK, &GetInfoDlg::OnUpdateOK)
  ON_MESSAGE(WM_KICKIDLE, &GetInfoDlg::OnKickIdle)
END_MESSAGE_MAP()

GetInfoDlg::GetInfoDlg(CWnd* pParentWnd) : CLangRefDefDlg(IDD_FORMULA_NAME, pParentWnd) {}

BOOL GetInfoDlg::OnInitDialog() {
  CLangRefDefDlg::OnInitDialog();
  const CString titles = Resource(kTextNameTitles);
  int title = 2;
  CString text;
  if (nameMode == kModeCopy) {
    title = 0;
    if (formulaInfo != nullptr) text = formulaInfo->name + Resource(kTextCopySuffix);
  } else if (nameMode == kModeRename) {
    title = 1;
    if (formulaInfo != nullptr) text = formulaInfo->name;
  }
  CString caption;
  AfxExtractSubString(caption, titles, title, '|');
  SetWindowText(caption);
  SelectName(text);
  return FALSE;  // the focus is set
}

void GetInfoDlg::SelectName(const CString& text) {
  CWnd* pEdit = GetDlgItem(IDC_FORMULA_NAME);
  if (pEdit == nullptr) return;
  pEdit->SetWindowText(text);
  pEdit->SetFocus();
  pEdit->SendMessage(EM_SETSEL, 0, -1);
  pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
}

int GetInfoDlg::Message(UINT nID, UINT nType, LPCSTR lpszExtra) {
  const CString kindName =
      formulaInfo != nullptr ? CFormulaManager::GetFormulaKindString(formulaInfo->kind) : CString();
  CString caption;
  caption.Format(Resource(kTextNameCaption), kindName.GetString());
  CString text;
  if (lpszExtra != nullptr)
    text.Format(Resource(nID), kindName.GetString(), lpszExtra);
  else
    text.Format(Resource(nID), kindName.GetString());
  return MessageBox(text, caption, nType);
}

BOOL GetInfoDlg::CheckName(CString& text) {
  if (formulaInfo == nullptr) return FALSE;
  if (!text.IsEmpty() && (text[0] == ' ' || text[0] == '\t')) {
    if (Message(kTextLeadingBlank, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
    text.TrimLeft();
  }
  if (!text.IsEmpty() && (text[text.GetLength() - 1] == ' ' || text[text.GetLength() - 1] == '\t')) {
    Message(kTextTrailingBlank, MB_OK | MB_ICONINFORMATION);
    text.TrimRight();
  }
  if (HasForbiddenCharacter(text)) {
    Message(kTextForbiddenCharacter, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  if (text.IsEmpty()) {
    Message(kTextEmptyName, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  if (text[0] == '.') {
    Message(kTextLeadingPeriod, MB_OK | MB_ICONERROR, ".");
    return FALSE;
  }
  CString path;
  path.Format("%s%s%s%s", CFormulaManager::GetExcuteDirectory(),
              CFormulaManager::GetFormulaPath(formulaInfo->kind).GetString(), text.GetString(),
              CFormulaManager::GetFormulaDotExtension(formulaInfo->kind).GetString());
  if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    Message(kTextNameExists, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  formulaInfo->path = path;
  formulaInfo->name = text;
  return TRUE;
}

void GetInfoDlg::OnOK() {
  CString text;
  GetDlgItemText(IDC_FORMULA_NAME, text);
  if (text.IsEmpty()) return;
  if (!CheckName(text)) {
    SelectName(text);
    return;
  }
  EndDialog(IDOK);
}

void GetInfoDlg::OnUpdateOK(CCmdUI* pCmdUI) {
  CString text;
  GetDlgItemText(IDC_FORMULA_NAME, text);
  text.TrimLeft();
  pCmdUI->Enable(!text.IsEmpty());
}

LRESULT GetInfoDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

// ---- CCheckPWDlg ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCheckPWDlg, CLangRefDefDlg)

CCheckPWDlg::CCheckPWDlg(CWnd* pParentWnd) : CLangRefDefDlg(IDD_FORMULA_PASSWORD, pParentWnd) {}

CCheckPWDlg::~CCheckPWDlg() {
  CFormulaManager::WipeText(password);
  CFormulaManager::WipeText(confirmation);
}

void CCheckPWDlg::SetValue(LPCSTR, int nKind, LPCSTR lpszFormulaName, int nConfirmMode) {
  kindText = CFormulaManager::GetFormulaKindString(nKind);
  formulaName = lpszFormulaName != nullptr ? lpszFormulaName : "";
  confirmMode = nConfirmMode;
}

INT_PTR CCheckPWDlg::DoModal() {
  CResrcSwitcher switcher;
  switcher.SwitchInstance();
  const INT_PTR result = CDialog::DoModal();
  switcher.RestoreInstance();
  return result;
}

BOOL CCheckPWDlg::OnInitDialog() {
  CLangRefDefDlg::OnInitDialog();
  SetDlgItemText(IDC_FORMULA_PASSWORD, password);
  SetDlgItemText(IDC_FORMULA_PASSWORD_AGAIN, confirmation);
  SetDlgItemText(IDC_FORMULA_PASSWORD_KIND, kindText);
  SetDlgItemText(IDC_FORMULA_PASSWORD_NAME, formulaName);
  if (confirmMode == 0) {
    if (CWnd* pAgain = GetDlgItem(IDC_FORMULA_PASSWORD_AGAIN)) pAgain->EnableWindow(FALSE);
    if (CWnd* pLabel = GetDlgItem(IDC_FORMULA_PASSWORD_AGAIN_LABEL)) pLabel->EnableWindow(FALSE);
  }
  return TRUE;
}

void CCheckPWDlg::OnOK() {
  CFormulaManager::WipeText(password);
  CFormulaManager::WipeText(confirmation);
  GetDlgItemText(IDC_FORMULA_PASSWORD, password);
  GetDlgItemText(IDC_FORMULA_PASSWORD_AGAIN, confirmation);
  if (password.IsEmpty()) {
    MessageBox(Resource(kTextNoPassword), "", MB_OK | MB_ICONERROR);
    return;
  }
  if (confirmMode != 0 && password != confirmation) {
    MessageBox(Resource(kTextPasswordsDiffer), "", MB_OK | MB_ICONERROR);
    return;
  }
  EndDialog(IDOK);
}
