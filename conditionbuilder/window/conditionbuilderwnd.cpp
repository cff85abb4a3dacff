// CConditionbuilderWnd: the wizard's frame, its four panes and its hand-off file.
#include <cstdint>
#include <cstring>
#include <set>

#include "conditionbuilder/panes.h"
#include "conditionbuilder/window.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/msgsender.h"
#include "platform/winfile.h"
#include "platform/winprocess.h"

namespace {

constexpr char kHandOffFile[] = "Conditionbuilder.dat";
constexpr int kFirstColumnWidth = 200;
constexpr int kUpperRowHeight = 200;
constexpr UINT IDS_WIZARD_FONT_FACE = 60230;
constexpr UINT IDS_SAVE_FORMULA_FIRST = 62745;
// The formula manager's notice that a compound is in use or no longer.
constexpr ULONG_PTR kInUseNotice = 14;

// The wizard windows that exist (constructed and not yet destroyed) and their font.
std::set<const CConditionbuilderWnd*>& LivingWindows() {
  static std::set<const CConditionbuilderWnd*> windows;
  return windows;
}
CFont* g_pFont = nullptr;

}  // namespace

CFont* GetConditionbuilderFont() { return g_pFont; }

bool IsLivingConditionbuilderWnd(const CConditionbuilderWnd* pWnd) { return LivingWindows().count(pWnd) != 0; }

BEGIN_MESSAGE_MAP(CConditionbuilderWnd, CXTFrameWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_COPYDATA()
END_MESSAGE_MAP()

CConditionbuilderWnd::CConditionbuilderWnd() {
  if (LivingWindows().empty() && g_pFont == nullptr) {
    g_pFont = new CFont;
    const CString face = legacykit::LoadResString(IDS_WIZARD_FONT_FACE);
    if (!g_pFont->CreateFont(12, 0, 0, 0, 100, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face)) {
      delete g_pFont;
      g_pFont = nullptr;
    }
  }
  LivingWindows().insert(this);
}

CConditionbuilderWnd::~CConditionbuilderWnd() {
  LivingWindows().erase(this);
  if (LivingWindows().empty()) {
    delete g_pFont;
    g_pFont = nullptr;
  }
  const CString path = HandOffFilePath();
  if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) ::DeleteFile(path);
  for (CSplitterWnd* splitter : {static_cast<CSplitterWnd*>(&m_wndRightSplitter),
                                 static_cast<CSplitterWnd*>(&m_wndLeftSplitter), static_cast<CSplitterWnd*>(&m_wndSplitter)})
    if (::IsWindow(splitter->GetSafeHwnd())) splitter->DestroyWindow();
}

CString CConditionbuilderWnd::HandOffFilePath() {
  CString path;
  path.Format(".\\%s", kHandOffFile);
  return path;
}

CRuntimeClass* CConditionbuilderWnd::PaneClass(Pane pane) const {
  switch (pane) {
    case kConditionList: return RUNTIME_CLASS(CConditionListView);
    case kCompoundList: return RUNTIME_CLASS(CCompoundListView);
    case kConditionCtrl: return RUNTIME_CLASS(CConditionCtrlView);
    default: return RUNTIME_CLASS(CFinalMergeView);
  }
}

BOOL CConditionbuilderWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  const DWORD style = WS_CHILD | WS_VISIBLE;
  const CSize none(0, 0);
  const bool made =
      m_wndSplitter.CreateStatic(this, 1, 2, style, AFX_IDW_PANE_FIRST) &&
      m_wndLeftSplitter.CreateStatic(&m_wndSplitter, 2, 1, style, m_wndSplitter.IdFromRowCol(0, 0)) &&
      m_wndRightSplitter.CreateStatic(&m_wndSplitter, 2, 1, style, m_wndSplitter.IdFromRowCol(0, 1)) &&
      m_wndLeftSplitter.CreateView(0, 0, PaneClass(kConditionList), none, pContext) &&
      m_wndLeftSplitter.CreateView(1, 0, PaneClass(kCompoundList), none, pContext) &&
      m_wndRightSplitter.CreateView(0, 0, PaneClass(kConditionCtrl), none, pContext) &&
      m_wndRightSplitter.CreateView(1, 0, PaneClass(kFinalMerge), none, pContext);
  if (!made) {
    for (CSplitterWnd* splitter : {static_cast<CSplitterWnd*>(&m_wndRightSplitter),
                                   static_cast<CSplitterWnd*>(&m_wndLeftSplitter),
                                   static_cast<CSplitterWnd*>(&m_wndSplitter)})
      if (::IsWindow(splitter->GetSafeHwnd())) splitter->DestroyWindow();
    return FALSE;
  }
  m_wndSplitter.SetColumnInfo(0, kFirstColumnWidth, 0);
  m_wndLeftSplitter.SetRowInfo(0, kUpperRowHeight, 0);
  m_wndRightSplitter.SetRowInfo(0, kUpperRowHeight, 0);
  m_wndSplitter.RecalcLayout();
  m_wndLeftSplitter.RecalcLayout();
  m_wndRightSplitter.RecalcLayout();
  return TRUE;
}

// Replaced whole, readable by the user only: a reader never sees half a handle.
bool CConditionbuilderWnd::WriteHandOffFile() const {
  const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetSafeHwnd()));
  const unsigned char bytes[4] = {static_cast<unsigned char>(handle), static_cast<unsigned char>(handle >> 8),
                                  static_cast<unsigned char>(handle >> 16), static_cast<unsigned char>(handle >> 24)};
  platform::AtomicFile file;
  return file.Open(platform::ResolvePath(HandOffFilePath()), 0600) && file.Write(bytes, sizeof bytes) && file.Commit();
}

int CConditionbuilderWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!WriteHandOffFile()) {
    TRACE("The condition wizard cannot write %s.\n", HandOffFilePath().GetString());
    return -1;
  }
  m_pConditionListView = DYNAMIC_DOWNCAST(CConditionListView, m_wndLeftSplitter.GetPane(0, 0));
  m_pCompoundListView = DYNAMIC_DOWNCAST(CCompoundListView, m_wndLeftSplitter.GetPane(1, 0));
  m_pConditionCtrlView = DYNAMIC_DOWNCAST(CConditionCtrlView, m_wndRightSplitter.GetPane(0, 0));
  m_pFinalMergeView = DYNAMIC_DOWNCAST(CFinalMergeView, m_wndRightSplitter.GetPane(1, 0));
  if (!m_pConditionListView || !m_pCompoundListView || !m_pConditionCtrlView || !m_pFinalMergeView) return -1;
  m_pConditionListView->SetConditionCtrlView(m_pConditionCtrlView);
  m_pConditionCtrlView->SetFinalMergeView(m_pFinalMergeView);
  m_pCompoundListView->SetFinalMergeView(m_pFinalMergeView);
  m_pFinalMergeView->SetCompoundListView(m_pCompoundListView);
  m_pFinalMergeView->SetConditionCtrlView(m_pConditionCtrlView);
  m_pConditionListView->SelectFirstItem();
  return 0;
}

BOOL CConditionbuilderWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// Only the system's own programs are heard, and only with a whole record whose name ends
// within its field.
BOOL CConditionbuilderWnd::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  if (pCopyDataStruct == nullptr || pCopyDataStruct->dwData != kInUseNotice) return FALSE;
  const DWORD sender = ::GetMessageSenderProcessId();  // 0: from this thread
  if (sender != 0 && !::IsSystemProcess(sender)) return FALSE;
  if (pCopyDataStruct->cbData != sizeof(_EDITOR_DATA) || pCopyDataStruct->lpData == nullptr) return FALSE;
  _EDITOR_DATA record;
  std::memcpy(&record, pCopyDataStruct->lpData, sizeof record);
  if (std::memchr(record.name, '\0', sizeof record.name) == nullptr) return FALSE;
  if (m_pCompoundListView != nullptr) m_pCompoundListView->SetInUse(record.name, record.parameter);
  return FALSE;
}

int CConditionbuilderWnd::CheckOperation() {
  if (m_pFinalMergeView == nullptr || !m_pFinalMergeView->IsChanged()) return 1;
  // An empty combination gives only a line break; a text that cannot be made is reported
  // and there is nothing that could be saved.
  try {
    if (m_pFinalMergeView->BuildFormulaText().GetLength() <= 2) return 1;
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
    return 1;
  }
  if (AfxMessageBox(legacykit::LoadResString(IDS_SAVE_FORMULA_FIRST), MB_YESNO | MB_ICONQUESTION) != IDYES) return 1;
  return m_pFinalMergeView->SaveBeforeClosing();
}

void CConditionbuilderWnd::ChangeColor(const COLORREF* pColors) {
  if (pColors == nullptr) return;
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  data.clrBtnFace = pColors[0];
  data.clrBtnFace2 = pColors[0];
  data.clrTabHeadText = pColors[1];
  XT_AUX_DATA::GetData().clr3DShadow = pColors[1];
  data.clrCheckBack = pColors[2];
  // Entry 3 is not used.
  data.clrTabBody = pColors[4];
  data.clrTabHead = pColors[5];
  data.clrTabSelHead = pColors[6];
  data.clrTabSelHeadText = pColors[7];
  CCBBaseView* panes[] = {m_pConditionListView, m_pCompoundListView, m_pConditionCtrlView, m_pFinalMergeView};
  for (CCBBaseView* pane : panes)
    if (pane != nullptr) pane->OnColorChanged();
}
