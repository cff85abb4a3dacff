// The user-module dialog.
#include "dialogs/usermoduledlg.h"

#include "app/settings.h"
#include "properties/scriptitems.h"

namespace autostudio {

namespace {

// Edits one user module: its name, comment, parameters and, for a nonzero kind, its body between a
// generated function head and a closing brace. Parameter changes go straight into the module's
// array and the list together, while the name, comment and body are taken over in OnOK.
// UpdateHeader rebuilds the head from the name field and the array after each change. OnOK then
// checks the name against the naming rule and a private copy of the other modules.
bool IsAsciiLetter(BYTE c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

CString ItemText(CWnd* pDialog, UINT nID) {
  CString text;
  // A control the template lacks reads as an empty text.
  if (CWnd* item = pDialog->GetDlgItem(nID)) item->GetWindowText(text);
  return text;
}

void SetItemText(CWnd* pDialog, UINT nID, LPCSTR lpszText) {
  if (CWnd* item = pDialog->GetDlgItem(nID)) item->SetWindowText(lpszText);
}

// A control over a frame of the template, in the dialog's client coordinates.
CRect FrameRect(CWnd* pDialog, UINT nID) {
  CRect rect;
  if (CWnd* frame = pDialog->GetDlgItem(nID)) {
    frame->GetWindowRect(&rect);
    pDialog->ScreenToClient(&rect);
  }
  return rect;
}

}  // namespace

BOOL IsValidModuleName(LPCSTR lpszName) {
  if (lpszName == nullptr || *lpszName == '\0') return FALSE;
  // The bytes are taken as unsigned, since a lead byte in a signed char would be negative.
  for (const BYTE* p = reinterpret_cast<const BYTE*>(lpszName); *p != 0; ++p) {
    const BYTE c = *p;
    const bool first = p == reinterpret_cast<const BYTE*>(lpszName);
    // Digits are refused only in first place: "ma2" passes and "2ma" does not.
    if (IsAsciiLetter(c) || c == '_' || ::IsDBCSLeadByte(c) || (!first && c >= '0' && c <= '9')) continue;
    return FALSE;
  }
  return TRUE;
}

BEGIN_MESSAGE_MAP(CUserModuleDlg, CDialog)
  ON_EN_CHANGE(kNameEdit, &CUserModuleDlg::OnNameChange)
  ON_BN_CLICKED(kAddButton, &CUserModuleDlg::OnAddParameter)
  ON_BN_CLICKED(kModifyButton, &CUserModuleDlg::OnModifyParameter)
  ON_BN_CLICKED(kDeleteButton, &CUserModuleDlg::OnDeleteParameter)
  ON_NOTIFY(LVN_ITEMCHANGED, kParameterList, &CUserModuleDlg::OnParameterSelected)
END_MESSAGE_MAP()

CUserModuleDlg::CUserModuleDlg(autoshared::_USER_MODULE* pModule, const autoshared::_USER_MODULES& modules,
                               BOOL bExcludeOwnName, CWnd* pParent)
    : CDialog(IDD, pParent), m_pModule(pModule) {
  // A copy is searched for duplicates, so the module's own entry can be taken out without touching
  // the caller's list; otherwise an unchanged name would clash with itself.
  m_others.CopyModules(modules);
  if (!bExcludeOwnName || pModule == nullptr) return;
  const int own = m_others.FindModule(pModule->strName);
  if (own < 0) return;
  // The array holds plain pointers, so the entry is deleted before its slot is removed.
  delete m_others.GetModule(own);
  m_others.RemoveAt(own);
}

CString CUserModuleDlg::KindField() const { return StudioField(StudioString(60033), m_pModule->nKind == 0 ? 0 : 1); }

BOOL CUserModuleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString schema = Globals().strProgramFolder + "Spot\\Schemas\\SyntaxEdit.ini";
  // The template's frames only mark the places: each editor takes its frame's rectangle and an id
  // 100 above it, and the frames are hidden afterwards.
  m_header.Create(this, FrameRect(this, kHeaderFrame), kHeaderFrame + 100);
  m_body.Create(this, FrameRect(this, kBodyFrame), kBodyFrame + 100);
  m_footer.Create(this, FrameRect(this, kFooterFrame), kFooterFrame + 100);
  for (CXTPSyntaxEditCtrl* edit : {&m_header, &m_body})
    if (edit->GetSafeHwnd() != nullptr) edit->GetSchema().LoadFromFile(schema);
  for (UINT frame : {kHeaderFrame, kBodyFrame, kFooterFrame})
    if (CWnd* item = GetDlgItem(frame)) item->ShowWindow(SW_HIDE);
  // A nonzero kind has a body to edit, with the lines around it read-only; kind 0 has none, so its
  // editors are hidden and the window takes its own width.
  if (m_pModule->nKind != 0) {
    m_body.SetText(m_pModule->strBody);
    for (CXTPSyntaxEditCtrl* edit : {&m_header, &m_footer}) {
      edit->SetReadOnly(TRUE);
      edit->SetLineNumbers(FALSE);
    }
    m_header.SetText("function \n{");
    m_footer.SetText("}");
  } else {
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, kFunctionObjectWidth, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (CXTPSyntaxEditCtrl* edit : {&m_header, &m_body, &m_footer})
      if (edit->GetSafeHwnd() != nullptr) edit->ShowWindow(SW_HIDE);
  }
  SetItemText(this, kNameEdit, m_pModule->strName);
  SetItemText(this, kCommentEdit, m_pModule->strComment);
  // Row i shows parameter i. Adding, modifying and deleting rely on this, so a sorted list would
  // address the wrong parameter.
  if (m_parameters.SubclassDlgItem(kParameterList, this)) {
    m_parameters.SetExtendedStyle(m_parameters.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const CString titles = StudioString(60027);
    for (int i = 0; i < 2; ++i) m_parameters.InsertColumn(i, StudioField(titles, i), LVCFMT_LEFT, 100);
    for (INT_PTR i = 0; i < m_pModule->arParams.GetSize(); ++i) {
      const autoshared::_USER_MODULE_PARAM* parameter = Parameter(static_cast<int>(i));
      const int row = m_parameters.InsertItem(static_cast<int>(i), parameter->strName);
      m_parameters.SetItemText(row, 1, parameter->strComment);
    }
  }
  SetItemText(this, kNameLabel, KindField());
  // Comes last because it reads the name from its edit field, which has to be filled by then.
  UpdateHeader();
  return TRUE;
}

autoshared::_USER_MODULE_PARAM* CUserModuleDlg::Parameter(int nIndex) const {
  // Null for an index outside the array, including the -1 SelectedParameter gives without a
  // selection, so callers need one check.
  return nIndex >= 0 && nIndex < m_pModule->arParams.GetSize()
             ? static_cast<autoshared::_USER_MODULE_PARAM*>(m_pModule->arParams.GetAt(nIndex))
             : nullptr;
}

int CUserModuleDlg::SelectedParameter() const {
  return m_parameters.GetSafeHwnd() != nullptr ? m_parameters.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CUserModuleDlg::ClearParameterEdits() {
  SetItemText(this, kParameterName, "");
  SetItemText(this, kParameterComment, "");
}

void CUserModuleDlg::UpdateHeader() {
  // Kind 0 shows no function head.
  if (m_header.GetSafeHwnd() == nullptr || m_pModule->nKind == 0) return;
  CString names;
  for (INT_PTR i = 0; i < m_pModule->arParams.GetSize(); ++i) {
    if (i > 0) names += ", ";
    names += Parameter(static_cast<int>(i))->strName;
  }
  CString header;
  // Name Cross with parameters fast and slow gives "function Cross(fast, slow)" and the opening
  // brace on the next line.
  header.Format("function %s(%s)\n{", ItemText(this, kNameEdit).GetString(), names.GetString());
  m_header.SetText(header);
}

void CUserModuleDlg::OnNameChange() { UpdateHeader(); }

void CUserModuleDlg::OnParameterSelected(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  *pResult = 0;
  // The notification also comes for the row losing the selection, which must not fill the fields.
  if ((change->uNewState & LVIS_SELECTED) == 0) return;
  if (const autoshared::_USER_MODULE_PARAM* parameter = Parameter(change->iItem)) {
    SetItemText(this, kParameterName, parameter->strName);
    SetItemText(this, kParameterComment, parameter->strComment);
  }
}

void CUserModuleDlg::OnAddParameter() {
  const CString name = ItemText(this, kParameterName);
  if (name.IsEmpty()) {
    AfxMessageBox(StudioString(60028));
    return;
  }
  // Names are compared exactly, so two that differ in case are both accepted.
  for (INT_PTR i = 0; i < m_pModule->arParams.GetSize(); ++i)
    if (Parameter(static_cast<int>(i))->strName == name) {
      AfxMessageBox(StudioString(60029));
      return;
    }
  auto parameter = std::make_unique<autoshared::_USER_MODULE_PARAM>();
  parameter->strName = name;
  parameter->strComment = ItemText(this, kParameterComment);
  // The pointer is released only after Add has returned; if Add throws, the parameter is still
  // freed. From then on the array holds it.
  m_pModule->arParams.Add(parameter.get());
  const autoshared::_USER_MODULE_PARAM* added = parameter.release();
  if (m_parameters.GetSafeHwnd() != nullptr) {
    // Added at the end of the list as in the array, which keeps row and index equal.
    const int row = m_parameters.InsertItem(m_parameters.GetItemCount(), added->strName);
    m_parameters.SetItemText(row, 1, added->strComment);
  }
  ClearParameterEdits();
  UpdateHeader();
}

void CUserModuleDlg::OnModifyParameter() {
  const int row = SelectedParameter();
  autoshared::_USER_MODULE_PARAM* parameter = Parameter(row);
  // Nothing selected, nothing changed.
  if (parameter == nullptr) return;
  parameter->strName = ItemText(this, kParameterName);
  parameter->strComment = ItemText(this, kParameterComment);
  m_parameters.SetItemText(row, 0, parameter->strName);
  m_parameters.SetItemText(row, 1, parameter->strComment);
  ClearParameterEdits();
  UpdateHeader();
}

void CUserModuleDlg::OnDeleteParameter() {
  const int row = SelectedParameter();
  autoshared::_USER_MODULE_PARAM* parameter = Parameter(row);
  if (parameter == nullptr) return;
  // The slot goes first and the object after it, so the array never holds a deleted pointer;
  // removing the row then brings the list back in step.
  m_pModule->arParams.RemoveAt(row);
  delete parameter;
  m_parameters.DeleteItem(row);
  UpdateHeader();
}

void CUserModuleDlg::OnOK() {
  m_pModule->strName = ItemText(this, kNameEdit);
  m_pModule->strComment = ItemText(this, kCommentEdit);
  // For kind 0 the editor was never filled, and reading it would replace the stored body with an
  // empty text.
  if (m_body.GetSafeHwnd() != nullptr && m_pModule->nKind != 0) m_pModule->strBody = m_body.GetText();
  // Tested ahead of the naming rule, which refuses an empty name too but would give the other
  // message.
  if (m_pModule->strName.IsEmpty()) {
    AfxMessageBox(StudioString(60028));
    return;
  }
  if (!IsValidModuleName(m_pModule->strName)) {
    CString text;
    text.Format(StudioString(60034), KindField().GetString());
    AfxMessageBox(text);
    return;
  }
  if (m_others.FindModule(m_pModule->strName) >= 0) {
    AfxMessageBox(StudioString(60029));
    return;
  }
  // Set only when all checks have passed; each failed check returns with the dialog still open.
  m_bAccepted = TRUE;
  EndDialog(IDOK);
}

}  // namespace autostudio
