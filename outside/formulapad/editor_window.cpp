#include "editor_window.h"

#include <algorithm>

#include "formulaui/dialogs.h"
#include "platform/msgsender.h"
#include "platform/winprocess.h"

namespace formulapad {

const char kEditorClassName[] = "FormulaEditorClass_4";

namespace {

constexpr int kRowHeight = 26;
constexpr int kListHeight = 130;
constexpr int kStatusHeight = 20;
constexpr int kGap = 4;

const char kAppTitle[] = "公式编辑器";

// The kinds the editor makes, in the kind box's order.
const int kNewKinds[] = {KIND_INDICATOR,       KIND_SIGNAL,          KIND_STRATEGY,       KIND_SHOWME,
                         KIND_PAINTBAR,        KIND_FUNCTION,        KIND_SEARCH,         KIND_OTHER_INDICATOR,
                         KIND_OTHER_SIGNAL,    KIND_OTHER_SHOWME,    KIND_OTHER_PAINTBAR, KIND_OTHER_FUNCTION,
                         KIND_OTHER_SEARCH};

std::string PathKey(const CString& path) {
  CString key(path);
  key.MakeUpper();
  return key.GetString();
}

CString KindText(int nKind) {
  CString text = CFormulaManager::GetFormulaKindString(nKind);
  if (text.IsEmpty()) text.Format("%d", nKind);
  return text;
}

BOOL RegisterEditorClass() {
  WNDCLASS wc{};
  HINSTANCE instance = AfxGetInstanceHandle();
  if (::GetClassInfo(instance, kEditorClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kEditorClassName;
  return AfxRegisterClass(&wc);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFormulaEditorWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_COPYDATA, &CFormulaEditorWnd::OnCopyData)
  ON_BN_CLICKED(IDC_NEW, &CFormulaEditorWnd::OnNewButton)
  ON_BN_CLICKED(IDC_OPEN, &CFormulaEditorWnd::OnOpenButton)
  ON_BN_CLICKED(IDC_SAVE, &CFormulaEditorWnd::OnSaveButton)
  ON_BN_CLICKED(IDC_SAVE_AS, &CFormulaEditorWnd::OnSaveAsButton)
  ON_BN_CLICKED(IDC_COMPILE, &CFormulaEditorWnd::OnCompileButton)
  ON_NOTIFY(NM_DBLCLK, IDC_MESSAGES, &CFormulaEditorWnd::OnMessageDoubleClick)
END_MESSAGE_MAP()

CFormulaEditorWnd::CFormulaEditorWnd() = default;

CFormulaEditorWnd::~CFormulaEditorWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CFormulaEditorWnd::CreateEditor(int nShow) {
  if (!RegisterEditorClass()) return FALSE;
  if (!CreateEx(0, kEditorClassName, kAppTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(80, 60, 880, 660), nullptr,
                0))
    return FALSE;
  NewFormula(KIND_INDICATOR);
  ShowWindow(nShow);
  UpdateWindow();
  return TRUE;
}

int CFormulaEditorWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  LOGFONT lf{};
  lf.lfHeight = -14;
  lstrcpyn(lf.lfFaceName, "Monospace", LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);
  CFont* gui = CFont::FromHandle(reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));

  const CRect none(0, 0, 10, 10);
  m_kind.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 10, 300), this, IDC_KIND);
  m_kind.SetFont(gui);
  for (int kind : kNewKinds) m_kind.SetItemData(m_kind.AddString(KindText(kind)), static_cast<DWORD_PTR>(kind));
  m_kind.SetCurSel(0);
  const struct {
    const char* text;
    UINT id;
  } buttons[] = {{"新建", IDC_NEW}, {"打开...", IDC_OPEN}, {"保存", IDC_SAVE}, {"另存为...", IDC_SAVE_AS},
                 {"编译 (F7)", IDC_COMPILE}};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    m_buttons[i].Create(buttons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this, buttons[i].id);
    m_buttons[i].SetFont(gui);
  }
  m_text.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "",
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                      ES_AUTOHSCROLL | ES_WANTRETURN,
                  none, this, IDC_TEXT);
  m_text.SetFont(&m_font);
  m_text.SetLimitText(0);
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, none,
                this, IDC_MESSAGES);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.SetFont(gui);
  m_list.InsertColumn(0, "代码", LVCFMT_LEFT, 60);
  m_list.InsertColumn(1, "行", LVCFMT_RIGHT, 50);
  m_list.InsertColumn(2, "列", LVCFMT_RIGHT, 50);
  m_list.InsertColumn(3, "内容", LVCFMT_LEFT, 600);
  m_statusLine.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, none, this, IDC_STATUS);
  m_statusLine.SetFont(gui);
  return 0;
}

void CFormulaEditorWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) Layout(cx, cy);
}

void CFormulaEditorWnd::Layout(int cx, int cy) {
  if (m_text.GetSafeHwnd() == nullptr) return;
  int x = kGap;
  m_kind.MoveWindow(x, kGap, 150, 300);
  x += 150 + kGap;
  for (CButton& button : m_buttons) {
    button.MoveWindow(x, kGap, 86, kRowHeight - 2);
    x += 86 + kGap;
  }
  const int top = kRowHeight + 2 * kGap;
  const int listTop = std::max(top + 40, cy - kStatusHeight - kGap - kListHeight);
  m_text.MoveWindow(kGap, top, cx - 2 * kGap, listTop - top - kGap);
  m_list.MoveWindow(kGap, listTop, cx - 2 * kGap, kListHeight);
  m_statusLine.MoveWindow(kGap, cy - kStatusHeight, cx - 2 * kGap, kStatusHeight - 2);
}

BOOL CFormulaEditorWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (pMsg->wParam == VK_F7) {
      CompileFormula();
      return TRUE;
    }
    if (control && (pMsg->wParam == 'S' || pMsg->wParam == 's')) {
      SaveFormula();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CFormulaEditorWnd::OnClose() {
  if (!AskSaveChanges()) return;
  DestroyWindow();
}

void CFormulaEditorWnd::OnDestroy() {
  CWnd::OnDestroy();
  if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == this) ::PostQuitMessage(0);
}

// ---- Requests ----------------------------------------------------------------------------------

LRESULT CFormulaEditorWnd::OnCopyData(WPARAM, LPARAM lParam) {
  // 0: sent from this thread. Windows of other programs get no answer.
  const DWORD sender = ::GetMessageSenderProcessId();
  if (sender != 0 && !::IsSystemProcess(sender)) return 0;
  EditorRequest request;
  if (!ParseEditorRequest(reinterpret_cast<const COPYDATASTRUCT*>(lParam), &request)) return 0;
  // The sender waits no longer than the record's copy: questions may follow.
  if (::InSendMessage()) ::ReplyMessage(1);
  return HandleRequest(request);
}

LRESULT CFormulaEditorWnd::HandleRequest(const EditorRequest& request) {
  switch (request.code) {
    case kRequestUserId:
      m_userId = request.path;
      m_userId.TrimRight();
      UpdateTitle();
      return 1;
    case kRequestFormulaInUse:
      if (request.parameter != 0)
        m_inUse.insert(PathKey(request.path));
      else
        m_inUse.erase(PathKey(request.path));
      UpdateTitle();
      return 1;
    case kRequestOpenFile:
      return OpenFormula(request.path) ? 1 : 0;
    case kRequestWizardFormula: {
      CString text;
      text.Format("条件向导已保存信号公式 %s。", request.name.GetString());
      SetStatus(text);
      return 1;
    }
    default:
      if (KindOfNewRequest(request.code) == KIND_NONE) return 0;
      if (::IsIconic(m_hWnd)) ShowWindow(SW_RESTORE);
      ::SetForegroundWindow(m_hWnd);
      return NewFormula(request.kind) ? 1 : 0;
  }
}

BOOL CFormulaEditorWnd::IsInUse(LPCSTR lpszPath) const { return m_inUse.count(PathKey(lpszPath)) != 0; }

// ---- The formula -------------------------------------------------------------------------------

int CFormulaEditorWnd::Ask(LPCSTR lpszText, UINT nType) { return MessageBox(lpszText, kAppTitle, nType); }

void CFormulaEditorWnd::PullText() {
  if (m_text.GetSafeHwnd() == nullptr || !m_document.IsOpen()) return;
  CString text;
  m_text.GetWindowText(text);
  m_document.SetText(text);
}

BOOL CFormulaEditorWnd::AskSaveChanges() {
  PullText();
  if (!m_document.IsOpen() || !m_document.IsModified()) return TRUE;
  CString text;
  text.Format("公式 %s 已修改，是否保存？", m_document.HasPath() ? m_document.Name().GetString() : "(未命名)");
  switch (Ask(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return SaveFormula();
    case IDNO: return TRUE;
    default: return FALSE;
  }
}

BOOL CFormulaEditorWnd::NewFormula(int nKind) {
  if (!AskSaveChanges()) return FALSE;
  if (!m_document.New(nKind)) return FALSE;
  for (int i = 0; i < m_kind.GetCount(); ++i)
    if (static_cast<int>(m_kind.GetItemData(i)) == nKind) m_kind.SetCurSel(i);
  m_messages.clear();
  ShowDocument();
  SetStatus("新建" + KindText(nKind) + "。");
  m_text.SetFocus();
  return TRUE;
}

BOOL CFormulaEditorWnd::OpenFormula(LPCSTR lpszPath) {
  if (!AskSaveChanges()) return FALSE;
  const int code = m_document.Open(lpszPath);
  if (code != 0) {
    CString text;
    if (code == kFormulaFileBadValue)
      text.Format("公式 %s 只保存了编译代码，没有可编辑的文本。", lpszPath);
    else if (code == kFormulaFileNotFound)
      text.Format("公式文件 %s 不存在。", lpszPath);
    else
      text.Format("无法打开公式文件 %s（代码 %d）。", lpszPath, code);
    Ask(text, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  m_messages.clear();
  ShowDocument();
  SetStatus("已打开 " + m_document.Path() + "。");
  return TRUE;
}

BOOL CFormulaEditorWnd::CompileFormula() {
  PullText();
  const BOOL ok = m_document.Compile(m_messages);
  ShowMessages();
  if (ok) {
    SetStatus("编译成功。");
  } else {
    CString text;
    const auto errors = std::count_if(m_messages.begin(), m_messages.end(), [](const CompileMessage& m) { return m.kind == 0; });
    text.Format("编译失败：%d 个错误。", static_cast<int>(errors));
    SetStatus(text);
  }
  return ok;
}

BOOL CFormulaEditorWnd::SaveFormula() {
  PullText();
  if (!m_document.IsOpen()) return FALSE;
  if (!m_document.HasPath()) {
    // The formula manager's name dialog checks the name as a file name of the kind.
    _FORMULA_BASICINFO named;
    named.kind = m_document.FormulaKind();
    GetInfoDlg dialog(this);
    dialog.formulaInfo = &named;
    CResrcSwitcher resources;
    if (resources.DoModal(&dialog) != IDOK || named.name.IsEmpty()) return FALSE;
    m_document.SetName(named.name);
  }
  return SaveResultShown(m_document.Save(m_messages));
}

BOOL CFormulaEditorWnd::SaveFormulaAs(LPCSTR lpszName) {
  PullText();
  if (!m_document.IsOpen() || lpszName == nullptr) return FALSE;
  _FORMULA_BASICINFO named;
  named.kind = m_document.FormulaKind();
  GetInfoDlg check(this);
  check.formulaInfo = &named;
  CString name(lpszName);
  if (!check.CheckName(name)) return FALSE;  // the check has said why
  m_document.SetName(named.name);
  return SaveResultShown(m_document.Save(m_messages));
}

BOOL CFormulaEditorWnd::SaveResultShown(FormulaDocument::SaveResult result) {
  ShowMessages();
  UpdateTitle();
  CString text;
  switch (result) {
    case FormulaDocument::kSavedCompiled:
      SetStatus("已保存并编译：" + m_document.Path() + "。");
      return TRUE;
    case FormulaDocument::kSavedTextOnly:
      text.Format("公式 %s 有错误：已保存公式文本，未保存编译结果，图表不能使用它。", m_document.Name().GetString());
      SetStatus(text);
      Ask(text, MB_OK | MB_ICONWARNING);
      if (!m_messages.empty()) GoToMessage(0);
      return TRUE;
    default:
      text.Format("无法保存公式 %s（代码 %d），文件未改变。", m_document.Path().GetString(), m_document.SaveCode());
      SetStatus(text);
      Ask(text, MB_OK | MB_ICONERROR);
      return FALSE;
  }
}

// ---- Showing -----------------------------------------------------------------------------------

void CFormulaEditorWnd::ShowDocument() {
  m_text.SetWindowText(m_document.Text());
  m_text.SetModify(FALSE);
  ShowMessages();
  UpdateTitle();
}

void CFormulaEditorWnd::ShowMessages() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.DeleteAllItems();
  for (size_t i = 0; i < m_messages.size(); ++i) {
    const CompileMessage& m = m_messages[i];
    const int row = m_list.InsertItem(static_cast<int>(i), MessageKindText(m.kind));
    CString number;
    number.Format("%d", m.line);
    m_list.SetItemText(row, 1, number);
    number.Format("%d", m.column);
    m_list.SetItemText(row, 2, number);
    m_list.SetItemText(row, 3, m.text);
  }
  // The cursor goes to the first error.
  const auto first = std::find_if(m_messages.begin(), m_messages.end(), [](const CompileMessage& m) { return m.kind == 0; });
  if (first != m_messages.end()) GoToMessage(static_cast<size_t>(first - m_messages.begin()));
}

void CFormulaEditorWnd::GoToMessage(size_t nIndex) {
  if (nIndex >= m_messages.size()) return;
  const CompileMessage& m = m_messages[nIndex];
  m_list.SetItemState(static_cast<int>(nIndex), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.EnsureVisible(static_cast<int>(nIndex), FALSE);
  if (m.line <= 0) return;
  const int lines = m_text.GetLineCount();
  const int line = std::min(m.line, lines) - 1;
  const int start = m_text.LineIndex(line);
  if (start < 0) return;
  const int column = std::clamp(m.column - 1, 0, m_text.LineLength(start));
  m_text.SetFocus();
  m_text.SetSel(start + column, start + column);
}

void CFormulaEditorWnd::OnMessageDoubleClick(NMHDR*, LRESULT* pResult) {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) GoToMessage(static_cast<size_t>(row));
  *pResult = 0;
}

void CFormulaEditorWnd::SetStatus(const CString& text) {
  m_status = text;
  if (m_statusLine.GetSafeHwnd() != nullptr) m_statusLine.SetWindowText(text);
}

CString CFormulaEditorWnd::StatusText() const { return m_status; }

void CFormulaEditorWnd::UpdateTitle() {
  if (GetSafeHwnd() == nullptr) return;
  CString title(kAppTitle);
  if (m_document.IsOpen()) {
    title += " - [" + KindText(m_document.EditorKind()) + "] ";
    title += m_document.HasPath() ? m_document.Name() : CString("(未命名)");
    if (m_document.HasPath() && IsInUse(m_document.Path())) title += " (图表上使用中)";
  }
  if (!m_userId.IsEmpty()) title += "  用户 " + m_userId;
  SetWindowText(title);
}

// ---- Buttons -----------------------------------------------------------------------------------

void CFormulaEditorWnd::OnNewButton() {
  const int sel = m_kind.GetCurSel();
  NewFormula(sel >= 0 ? static_cast<int>(m_kind.GetItemData(sel)) : KIND_INDICATOR);
}

void CFormulaEditorWnd::OnOpenButton() {
  COpenFormulaDlg dialog(-1, this);
  CResrcSwitcher resources;
  if (resources.DoModal(&dialog) != IDOK || dialog.chosenPath.IsEmpty()) return;
  OpenFormula(dialog.chosenPath);
}

void CFormulaEditorWnd::OnSaveButton() { SaveFormula(); }

void CFormulaEditorWnd::OnSaveAsButton() {
  PullText();
  if (!m_document.IsOpen()) return;
  _FORMULA_BASICINFO named;
  named.kind = m_document.FormulaKind();
  GetInfoDlg dialog(this);
  dialog.formulaInfo = &named;
  CResrcSwitcher resources;
  if (resources.DoModal(&dialog) != IDOK || named.name.IsEmpty()) return;
  m_document.SetName(named.name);
  SaveResultShown(m_document.Save(m_messages));
}

void CFormulaEditorWnd::OnCompileButton() { CompileFormula(); }

}  // namespace formulapad
