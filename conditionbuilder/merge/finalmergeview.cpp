// CFinalMergeView: the four signal tabs, the strategy name, and what is done with the
// result: a signal formula of the formula manager, or a compound file of the wizard.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "conditionbuilder/filenamedialog.h"
#include "conditionbuilder/panes.h"
#include "formulaui/manager.h"
#include "legacykit.h"

namespace {

constexpr const char* kPrefixes[CFinalMergeView::kSignalCount] = {"B_", "EL_", "S_", "ES_"};
constexpr UINT IDS_TAB_CAPTIONS = 62708;
constexpr UINT IDS_CAPTIONS = 62710;
constexpr UINT IDS_NEED_A_CONDITION = 62719;
constexpr UINT IDS_DOES_NOT_COMPILE = 62720;
constexpr UINT IDS_FORMULA_EXISTS = 62721;
constexpr UINT IDS_TIP_NEW = 62727;
constexpr UINT IDS_TIP_SAVE = 62728;
constexpr UINT IDS_TIP_SEND = 62734;
constexpr UINT IDS_FORMULA_IN_USE = 62735;
constexpr UINT IDS_NO_FILE_NAME = 62738;
constexpr UINT IDS_HINT = 62742;
constexpr UINT IDS_ENTER_FILE_NAME = 62743;
constexpr UINT IDS_SAVED = 62744;
constexpr UINT IDS_SAVE_FIRST = 62745;
constexpr UINT IDS_FILE_FAILED = 62748;  // "文件操作失败:\n%1\n%2"
constexpr int kNameLimit = 128;

CString Text(UINT id) { return legacykit::LoadResString(id); }

CString Piece(UINT id, int index) {
  CString piece;
  AfxExtractSubString(piece, legacykit::LoadResString(id), index, '|');
  return piece;
}

int Ask(UINT id, UINT style = MB_YESNO) { return AfxMessageBox(Text(id), style); }

void Tell(UINT id) { AfxMessageBox(Text(id), MB_OK); }

// A file that was not written: its path and the system's reason. What was composed stays.
void TellNotWritten(LPCSTR lpszPath) {
  const int error = errno;
  CString text = Text(IDS_FILE_FAILED);
  if (text.IsEmpty()) text = "%1\n%2";
  text.Replace("%1", lpszPath ? lpszPath : "");
  text.Replace("%2", std::strerror(error != 0 ? error : EIO));
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

void CopyText(char (&field)[256], const CString& text) {
  std::strncpy(field, text.GetString(), sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

// A signal's notice to the charts, its path and name unchanged.
int SendSignalNotice(int nCode, const CString& path, const CString& name) {
  return CFormulaManager::SendFormulaNotice(nCode, KIND_SIGNAL, path, path, name, name);
}

// A compiled signal from the text; the caller frees the descriptor.
bool Compile(_FORMULA_BASICINFO& info, const CString& text) {
  return CFormulaManager::CompileSignalText(&info, text) != 0;
}

// Runs step; a framework exception it throws is reported and deleted, and answers false.
template <class Step>
bool ReportingErrors(Step&& step) {
  try {
    step();
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
    return false;
  }
  return true;
}

}  // namespace

IMPLEMENT_DYNCREATE(CFinalMergeView, CCBBaseView)

BEGIN_MESSAGE_MAP(CFinalMergeView, CCBBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_NEW, &CFinalMergeView::OnNewButton)
  ON_BN_CLICKED(IDC_SAVE, &CFinalMergeView::OnSaveButton)
  ON_BN_CLICKED(IDC_SEND, &CFinalMergeView::OnSendButton)
  ON_MESSAGE(WM_TIVCOLORTAB_SELCHANGE, &CFinalMergeView::OnTabChanged)
END_MESSAGE_MAP()

void CFinalMergeView::OnDraw(CDC*) {}

int CFinalMergeView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCBBaseView::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  CFont* font = GetConditionbuilderFont();
  const COLORREF face = legacykit::TIV_AFX_DATA::GetData().clrBtnFace;
  if (!m_wndNameCaption.Create(Piece(IDS_CAPTIONS, 5), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, none, this,
                               IDC_NAME_CAPTION) ||
      !m_wndHint.Create(Text(IDS_HINT), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, none, this, IDC_NAME_CAPTION) ||
      !m_wndName.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, none, this, IDC_NAME))
    return -1;
  for (CWnd* wnd : {static_cast<CWnd*>(&m_wndNameCaption), static_cast<CWnd*>(&m_wndHint), static_cast<CWnd*>(&m_wndName)})
    if (font != nullptr) wnd->SetFont(font);
  m_wndNameCaption.SetBkColor(face);
  m_wndHint.SetBkColor(face);
  m_wndName.SetLimitText(kNameLimit);
  const struct {
    widgetlegacy::CXTTipButton2* button;
    UINT id;
    int piece;
    UINT tip;
  } buttons[] = {{&m_btnNew, IDC_NEW, 7, IDS_TIP_NEW}, {&m_btnSave, IDC_SAVE, 8, IDS_TIP_SAVE},
                 {&m_btnSend, IDC_SEND, 9, IDS_TIP_SEND}};
  for (const auto& b : buttons) {
    if (!b.button->Create(Piece(IDS_CAPTIONS, b.piece), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, b.id)) return -1;
    b.button->SetXButtonStyle(BS_XT_FLAT);
    b.button->SetToolTipText(Text(b.tip));
    if (font != nullptr) b.button->SetFont(font);
  }
  if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, none, this, IDC_TABS)) return -1;
  for (int tab = 0; tab < kSignalCount; ++tab) {
    if (!m_wndSignals[tab].Create(kPrefixes[tab], WS_CHILD | WS_CLIPCHILDREN, none, &m_wndTabs, IDC_FIRST_SIGNAL + tab))
      return -1;
    m_wndTabs.AddControl(Piece(IDS_TAB_CAPTIONS, tab), &m_wndSignals[tab]);
    m_wndSignals[tab].SetConditionCtrlView(m_pConditionCtrlView);
  }
  m_wndTabs.SetActiveView(0);
  m_wndTabs.ResetTabColor();
  return 0;
}

void CFinalMergeView::OnSize(UINT nType, int cx, int cy) {
  CCBBaseView::OnSize(nType, cx, cy);
  if (cx < 0 || cy < 0 || !::IsWindow(m_wndTabs.GetSafeHwnd())) return;
  m_wndNameCaption.MoveWindow(0, 0, 55, 20);
  m_wndName.MoveWindow(55, 0, std::max(0, cx - 235), 20);
  m_btnNew.MoveWindow(cx - 180, 0, 60, 20);
  m_btnSave.MoveWindow(cx - 120, 0, 60, 20);
  m_btnSend.MoveWindow(cx - 60, 0, 60, 20);
  m_wndTabs.MoveWindow(0, 20, cx, std::max(0, cy - 20));
  // The hint stands right of the last tab, never over it, and as wide as its text.
  int left = 220;
  CRect tab;
  const int count = m_wndTabs.GetItemCount();
  if (count > 0 && m_wndTabs.GetItemRect(count - 1, &tab)) left = std::max(left, tab.right + 8);
  CString hint;
  m_wndHint.GetWindowText(hint);
  int width = 275;
  {
    CClientDC dc(&m_wndHint);
    CFont* pFont = m_wndHint.GetFont();
    CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    width = std::max(width, static_cast<int>(dc.GetTextExtent(hint, hint.GetLength()).cx) + 4);
    if (pOld != nullptr) dc.SelectObject(pOld);
  }
  m_wndHint.MoveWindow(left, 22, width, 16);
}

void CFinalMergeView::SetCompoundListView(CCompoundListView* pView) { m_pCompoundListView = pView; }

void CFinalMergeView::SetConditionCtrlView(CConditionCtrlView* pView) {
  m_pConditionCtrlView = pView;
  for (CSignalMergeWnd& window : m_wndSignals) window.SetConditionCtrlView(pView);
}

BOOL CFinalMergeView::IsChanged() const { return m_bChanged; }

int CFinalMergeView::GetCurrentTab() const {
  const int tab = ::IsWindow(m_wndTabs.GetSafeHwnd()) ? m_wndTabs.GetActiveIndex() : 0;
  return tab >= 0 && tab < kSignalCount ? tab : 0;
}

void CFinalMergeView::SelectTab(int nTab) {
  if (nTab < 0 || nTab >= kSignalCount || !::IsWindow(m_wndTabs.GetSafeHwnd())) return;
  m_wndTabs.SetActiveView(nTab);
  m_wndTabs.Invalidate();
}

CString CFinalMergeView::GetStrategyName() const {
  CString name;
  if (::IsWindow(m_wndName.GetSafeHwnd())) m_wndName.GetWindowText(name);
  return name;
}

void CFinalMergeView::SetStrategyName(LPCSTR lpszName) {
  if (::IsWindow(m_wndName.GetSafeHwnd())) m_wndName.SetWindowText(lpszName ? lpszName : "");
}

LRESULT CFinalMergeView::OnTabChanged(WPARAM, LPARAM) {
  if (m_pConditionCtrlView != nullptr) m_pConditionCtrlView->EndEntryEdit();
  return 0;
}

// Add and Modify of the control view change the composition.
void CFinalMergeView::AddItemToCurrentTab(CONDITION_ITEM* pItem) {
  m_wndSignals[GetCurrentTab()].AddItem(pItem);
  m_bChanged = TRUE;
}

void CFinalMergeView::ReplaceItemInCurrentTab(CONDITION_ITEM* pItem, HTREEITEM hNode) {
  m_wndSignals[GetCurrentTab()].ReplaceItem(pItem, hNode);
  m_bChanged = TRUE;
}

CString CFinalMergeView::BuildFormulaText() {
  CString text;
  for (const CSignalMergeWnd& window : m_wndSignals) text += window.BuildInputText();
  for (const CSignalMergeWnd& window : m_wndSignals) text += window.BuildVarText();
  text += "\n";
  for (const CSignalMergeWnd& window : m_wndSignals) text += window.BuildAssignText() + window.BuildSignalText();
  text.Replace("\n", "\r\n");
  return text;
}

int CFinalMergeView::CheckAllExpressions() {
  for (int tab = 0; tab < kSignalCount; ++tab) {
    if (m_wndSignals[tab].CheckExpression()) continue;
    SelectTab(tab);
    m_wndSignals[tab].SetFocus();
    return 0;
  }
  return 1;
}

BOOL CFinalMergeView::AskFileName(LPCSTR lpszPrompt, CString& strName) {
  CSaveFileNameDlg dialog(this);
  if (dialog.AskFileName(strName, lpszPrompt) != IDOK) return FALSE;
  strName = CSaveFileNameDlg::GetFileName();
  return TRUE;
}

IXMLDOMDocument2Ptr CFinalMergeView::BuildCompound(const CString& name, const CString& text) {
  CCBXMLManager files;
  IXMLDOMDocument2Ptr document = files.NewDocument();
  if (!document) return document;
  IXMLDOMElementPtr compound = document->createElement(_bstr_t("Compound"));
  compound->setAttribute(_bstr_t("Name"), _variant_t(_bstr_t(name.GetString())));
  for (CSignalMergeWnd& window : m_wndSignals) window.SaveSignal(document, compound);
  IXMLDOMElementPtr language = document->createElement(_bstr_t("Language"));
  language->setAttribute(_bstr_t("Code"), _variant_t(_bstr_t(text.GetString())));
  compound->appendChild(language);
  document->appendChild(compound);
  return document;
}

// The save of Save (tellList) and of the host's check (askName); see SaveCompound.
int CFinalMergeView::WriteCompound(bool tellList, bool askName) {
  m_bCompoundNotWritten = false;
  CString name = GetStrategyName();
  if (name.IsEmpty()) {
    if (!askName) {
      Tell(IDS_ENTER_FILE_NAME);
      return 0;
    }
    if (!AskFileName(Text(IDS_ENTER_FILE_NAME), name) || name.IsEmpty()) return 0;
  }
  CCBXMLManager files;
  CString path;
  const int built = files.BuildFilePath(name, path, 0, TRUE, FALSE);
  if (built != kBuildPathNew && built != kBuildPathExists) return 0;
  CString text;
  if (!ReportingErrors([&] { text = BuildFormulaText(); })) return 0;
  text.Trim();
  if (text.IsEmpty()) {
    Tell(IDS_NEED_A_CONDITION);
    return 0;
  }
  {
    _FORMULA_BASICINFO info;
    info.kind = KIND_SIGNAL;
    info.name = name;
    const bool compiled = Compile(info, text);
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
    if (!compiled) {
      Tell(IDS_DOES_NOT_COMPILE);
      return 0;
    }
  }
  IXMLDOMDocument2Ptr document = BuildCompound(name, text);
  if (!document) return 0;
  errno = 0;
  if (!files.SaveDocument(document, path, kConditionCompoundFile)) {
    m_bCompoundNotWritten = true;
    TellNotWritten(path);
    return 0;
  }
  if (!tellList) return 1;
  if (m_pCompoundListView != nullptr) m_pCompoundListView->AddCompound(name, path);
  if (SendSignalNotice(FORMULA_NOTICE_IN_USE, path, name) == 1 &&
      Ask(IDS_FORMULA_IN_USE, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 0;
  SendSignalNotice(FORMULA_NOTICE_CHANGED, path, name);
  m_bChanged = FALSE;
  return 1;
}

int CFinalMergeView::SaveCompound() {
  if (!CheckAllExpressions()) return 0;
  return WriteCompound(true, false);
}

int CFinalMergeView::SaveCompoundAsking() { return WriteCompound(false, true); }

int CFinalMergeView::SaveBeforeClosing() {
  if (!CheckAllExpressions()) return 0;
  // A compound the disk refused keeps the wizard open with the composition.
  SaveCompoundAsking();
  return m_bCompoundNotWritten ? 0 : 1;
}

int CFinalMergeView::OnNew() {
  if (m_bChanged && Ask(IDS_SAVE_FIRST) == IDYES && SaveCompound() == 0) return 0;
  SetStrategyName("");
  for (CSignalMergeWnd& window : m_wndSignals) window.ClearAll();
  m_bChanged = FALSE;
  return 1;
}

void CFinalMergeView::LoadCompound(LPCSTR lpszPath) {
  if (OnNew() == 0) return;
  CCBXMLManager files;
  IXMLDOMElementPtr compound = files.OpenCompound(lpszPath);
  CString title(lpszPath ? lpszPath : "");
  title = title.Mid(std::max(title.ReverseFind('\\'), title.ReverseFind('/')) + 1);
  if (title.ReverseFind('.') > 0) title = title.Left(title.ReverseFind('.'));
  SetStrategyName(title);
  if (compound) {
    IXMLDOMNodeListPtr signals = compound->selectNodes(_bstr_t("Signal"));
    for (LONG k = 0; signals && k < signals->Getlength() && k < kSignalCount; ++k) {
      IXMLDOMElement* element = nullptr;
      if (FAILED(signals->Getitem(k)->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))) ||
          element == nullptr)
        continue;
      IXMLDOMElementPtr signal(element, false);
      m_wndSignals[k].LoadSignal(signal);
    }
  }
  m_bChanged = FALSE;
}

void CFinalMergeView::SaveStrategy() {
  CString text;
  if (!ReportingErrors([&] { text = BuildFormulaText(); })) return;
  text.Trim();
  if (text.IsEmpty()) {
    Tell(IDS_NEED_A_CONDITION);
    return;
  }
  CString name = GetStrategyName();
  if (!AskFileName(Text(IDS_ENTER_FILE_NAME), name)) return;
  if (name.IsEmpty()) {
    Tell(IDS_NO_FILE_NAME);
    return;
  }
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = name;
  info.path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(KIND_SIGNAL) + name +
              CFormulaManager::GetFormulaDotExtension(KIND_SIGNAL);
  if (!Compile(info, text)) {
    Tell(IDS_DOES_NOT_COMPILE);
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
    return;
  }
  CFormulaManager manager;
  if (::GetFileAttributes(info.path) != INVALID_FILE_ATTRIBUTES) {
    if (Ask(IDS_FORMULA_EXISTS) == IDYES) {
      const CString path = info.path;  // as it was asked about, whatever the save does to info
      const bool inUse = SendSignalNotice(FORMULA_NOTICE_IN_USE, path, name) == 1;
      if (!inUse || Ask(IDS_FORMULA_IN_USE, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        errno = 0;
        if (manager.SaveFormula(&info) != 0)
          TellNotWritten(info.path);
        else if (inUse)
          SendSignalNotice(FORMULA_NOTICE_CHANGED, path, name);
      }
    }
  } else {
    errno = 0;
    if (manager.SaveFormula(&info) != 0) {
      TellNotWritten(info.path);
    } else {
      _EDITOR_DATA editor{};
      editor.kind = KIND_SIGNAL;
      CopyText(editor.name, name);
      CopyText(editor.path, info.path);
      CFormulaManager::SendEditorSetData(FORMULA_NOTICE_NEW_FORMULA, &editor);
      Tell(IDS_SAVED);
    }
  }
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);
}

void CFinalMergeView::OnColorChanged() {
  const COLORREF face = legacykit::TIV_AFX_DATA::GetData().clrBtnFace;
  if (::IsWindow(m_wndTabs.GetSafeHwnd())) m_wndTabs.ResetTabColor();
  if (::IsWindow(m_wndNameCaption.GetSafeHwnd())) m_wndNameCaption.SetBkColor(face);
  if (::IsWindow(m_wndHint.GetSafeHwnd())) m_wndHint.SetBkColor(face);
  for (CWnd* button : {static_cast<CWnd*>(&m_btnNew), static_cast<CWnd*>(&m_btnSave), static_cast<CWnd*>(&m_btnSend)})
    if (::IsWindow(button->GetSafeHwnd())) button->Invalidate();
  for (CSignalMergeWnd& window : m_wndSignals) window.ApplyColors();
}

void CFinalMergeView::OnNewButton() { OnNew(); }

void CFinalMergeView::OnSaveButton() { SaveCompound(); }

void CFinalMergeView::OnSendButton() { SaveStrategy(); }
