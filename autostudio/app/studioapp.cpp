// Start-up of the studio.
#include "app/studioapp.h"

#include <cstdlib>
#include <cstring>

#include <map>

#include "app/crashdump.h"
#include "app/end_to_end_watch.h"
#include "app/settings.h"
#include "app/studioids.h"
#include "autoshared/messages.h"
#include "dialogs/openstrategydlg.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "panes/strategypane.h"
#include "platform/afxdisp.h"
#include "platform/afxsock.h"
#include "platform/winmodule.h"

namespace autostudio {

namespace {

// Starts the studio, restores the window and strategies of the previous run from a layout store,
// and handles the About and Open commands. InitInstance loads the resource libraries and the store
// first, then creates the main frame, places it and reopens the strategies. The store is shared
// through one owning pointer: start-up fills it, the restoring steps borrow it, and ExitInstance
// releases it. The restoring functions also accept a null store and then leave everything at its
// defaults.
std::unique_ptr<CXTPPropExchangeXMLNode>& LayoutStore() {
  static std::unique_ptr<CXTPPropExchangeXMLNode> store;
  return store;
}

// Kept as text in the program because it is shown when the library that would hold such a string
// could not be loaded.
constexpr char kNoResourceLibrary[] = "Can't find any resource dll.";

}  // namespace

// The pointer is borrowed: it is null until a store is set, and callers must not delete it.
CXTPPropExchangeXMLNode* GetLayoutStore() { return LayoutStore().get(); }
// Replacing the store destroys the previous one, so pointers taken earlier from GetLayoutStore
// must no longer be used.
void SetLayoutStore(std::unique_ptr<CXTPPropExchangeXMLNode> store) { LayoutStore() = std::move(store); }

BOOL ReadMainPlacement(CXTPPropExchangeXMLNode* pStore, WINDOWPLACEMENT& placement) {
  placement = WINDOWPLACEMENT{};
  placement.length = sizeof placement;
  int nFirst = 1;
  // Without a store the answer is 1, a first run, and the placement is zero except for its length.
  if (pStore == nullptr) return nFirst;
  CXTPPropExchangeSection section(pStore->GetSection("MainFrame_WINDOWPLACEMENT"));
  int v[11] = {};
  // The default of 1 makes a store without this section count as a first run.
  PX_Int(&section, "First", nFirst, 1);
  const char* const keys[] = {"Length", "Flags", "ShowCmd", "MinPositionX", "MinPositionY", "MaxPositionX",
                              "MaxPositionY", "Left", "Top", "Right", "Bottom"};
  for (int i = 0; i < 11; ++i) PX_Int(&section, keys[i], v[i], 0);
  // The stored Length in v[0] is read but not used; the structure keeps the size set above, which
  // SetWindowPlacement requires.
  placement.flags = static_cast<UINT>(v[1]);
  placement.showCmd = static_cast<UINT>(v[2]);
  placement.ptMinPosition = POINT{v[3], v[4]};
  placement.ptMaxPosition = POINT{v[5], v[6]};
  placement.rcNormalPosition = RECT{v[7], v[8], v[9], v[10]};
  return nFirst != 0;
}

int ReopenFromLayout(CXTPPropExchangeXMLNode* pStore, LPCSTR lpszProgramFolder,
                     const std::function<bool(int nIndex, const CString& path)>& open) {
  if (pStore == nullptr) return -1;
  CXTPPropExchangeSection childs(pStore->GetSection("OpenChilds"));
  int nChilds = 0;
  CString selected;
  PX_Int(&childs, "Childs", nChilds, 0);
  PX_String(&childs, "SelChild", selected, "");
  // The count alone bounds nothing: only the Child sections the store holds are looked at.
  int nHeld = 0;
  // Counts the sections without a gap from Child0. With Childs 5 and only Child0 to Child2 held,
  // nHeld ends at 3; a zero or negative count gives 0.
  for (CString section; nHeld < nChilds; ++nHeld) {
    section.Format("Child%d", nHeld);
    if (!childs->IsSectionExists(section)) break;
  }
  if (nHeld < nChilds) AfxTrace("The layout store names %d open strategies and holds %d.\n", nChilds, nHeld);
  int nSelected = -1;
  // Going downwards opens Child0 last. The index handed to open stays the section's own number
  // even when others are skipped, so the caller can find the same section again.
  for (int i = nHeld - 1; i >= 0; --i) {
    CString section;
    section.Format("Child%d", i);
    CXTPPropExchangeSection child(childs->GetSection(section));
    CString name;
    PX_String(&child, "ChildName", name, "");
    if (name.IsEmpty()) continue;
    // A strategy that cannot be opened is skipped.
    if (open(i, CString(lpszProgramFolder) + "Spot\\" + name + ".qssx") && name.CompareNoCase(selected) == 0)
      nSelected = i;
  }
  return nSelected;
}

void ApplyChildLayout(CDocument* pDoc, CXTPPropExchangeXMLNode* pStore, int nIndex) {
  if (pDoc == nullptr || pStore == nullptr) return;
  // The document does not know its window, so the way leads over its first view to the frame
  // around it. A document without a view, or with another kind of frame, is left as it is.
  POSITION pos = pDoc->GetFirstViewPosition();
  CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr;
  auto* pChild = pView != nullptr ? DYNAMIC_DOWNCAST(CChildFrame, pView->GetParentFrame()) : nullptr;
  if (pChild == nullptr) return;
  CXTPPropExchangeSection childs(pStore->GetSection("OpenChilds"));
  CString section;
  section.Format("Child%d", nIndex);
  CXTPPropExchangeSection child(childs->GetSection(section));
  pChild->ExchangeLayout(child.Get());
}

BEGIN_MESSAGE_MAP(CAutostudioApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, &CAutostudioApp::OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_STRATEGY_OPEN, &CAutostudioApp::OnStrategyOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

// Message boxes carry the program's name, the title of its main window.
CAutostudioApp::CAutostudioApp() : CWinApp("TivSpot Studio") {}

BOOL CAutostudioApp::InitInstance() {
  StudioGlobals& globals = Globals();
  globals.strEditorClass = ReadEditorClass();
  globals.strProgramFolder = RunningProgramFolder();
  globals.strDumpFolder = globals.strProgramFolder + "Spot\\dmp\\";
  // Set before any of the early returns below, so that a fault during the rest of start-up is
  // reported to this folder.
  SetDumpFolder(globals.strDumpFolder);
  const int nIndependent = ReadIndependent();
  // FALSE ends the program before a window or library has been touched.
  if (!AcceptsCommandLine(m_lpCmdLine, nIndependent)) return FALSE;

  // One studio: a second start brings the first forward, restored when it was minimised.
  if (!globals.strEditorClass.IsEmpty()) {
    if (HWND running = ::FindWindowA(globals.strEditorClass, nullptr)) {
      if (::IsIconic(running)) ::ShowWindow(running, SW_RESTORE);
      ::SetForegroundWindow(running);
      WatchLine("studio-second-start");
      return FALSE;
    }
  }
  if (!AfxSocketInit()) {
    AfxMessageBox(IDS_SOCKETS_FAILED, MB_OK);
    return FALSE;
  }
  AfxOleInit();

  int nLanguage = 0;
  const CString postfix = autoshared::GetRCPostfix(nLanguage);
  // Both libraries must load, the toolkit's first; a path left empty for want of a matching
  // language is treated like a failed load.
  const CString toolkitPath = ResourceLibraryPath(globals.strProgramFolder, kToolkitLibrary, postfix);
  HMODULE hToolkit = toolkitPath.IsEmpty() ? nullptr : ::LoadLibraryA(toolkitPath);
  if (hToolkit == nullptr) {
    AfxMessageBox(kNoResourceLibrary, MB_OK);
    return FALSE;
  }
  const CString studioPath = ResourceLibraryPath(globals.strProgramFolder, kStudioLibrary, postfix);
  HMODULE hStudio = studioPath.IsEmpty() ? nullptr : ::LoadLibraryA(studioPath);
  if (hStudio == nullptr) {
    AfxMessageBox(kNoResourceLibrary, MB_OK);
    return FALSE;
  }
  // From here on resources are looked up in the studio's library, so this must come before the
  // template and the frame, which are named by resource identifiers.
  AfxSetResourceHandle(hStudio);

  auto store = std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config");
  store->LoadFromFile(globals.strProgramFolder + kLayoutFile);
  // The store has to be in place before the placement is read and the strategies are reopened,
  // since both get it from GetLayoutStore.
  SetLayoutStore(std::move(store));

  // SetRegistryKey comes before the profile name is replaced, because it sets that name itself.
  // The new name is allocated with strdup to match the free that releases such names. The
  // recent-file settings are read last, under the final key.
  SetRegistryKey("Brevanto");
  // The profile stays under the program's own key.
  free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = ::strdup("autostudio");
  LoadStdProfileSettings(4);
  // Reopening a strategy goes through OpenDocumentFile, which needs this template registered to
  // create the document, frame and view.
  AddDocTemplate(new CMultiDocTemplate(IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc), RUNTIME_CLASS(CChildFrame),
                                       RUNTIME_CLASS(CAutostudioView)));

  WINDOWPLACEMENT placement{};
  const BOOL bFirst = ReadMainPlacement(GetLayoutStore(), placement);

  auto* pFrame = new CMainFrame;
  // A frame whose creation failed has deleted itself with its window.
  if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  // RestoreMainWindow and ReopenStrategies both work on m_pMainWnd, so it is set before they run.
  m_pMainWnd = pFrame;

  RestoreMainWindow(bFirst, placement);
  // Holds back painting while the strategies open one after another; the unlock below must follow
  // on every path.
  pFrame->LockWindowUpdate();
  ReopenStrategies();
  pFrame->UnlockWindowUpdate();
  return TRUE;
}

int CAutostudioApp::ExitInstance() {
  const int code = CWinApp::ExitInstance();
  // Released only after the base class has finished; its exit code is kept so that this step does
  // not change the result.
  SetLayoutStore(nullptr);
  return code;
}

void CAutostudioApp::RestoreMainWindow(BOOL bFirst, const WINDOWPLACEMENT& placement) {
  if (bFirst) {
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  } else {
    m_pMainWnd->SetWindowPlacement(&placement);
    // A showCmd of 0 means SW_HIDE and would leave the studio invisible, so it is replaced by the
    // normal state.
    m_pMainWnd->ShowWindow(placement.showCmd != 0 ? static_cast<int>(placement.showCmd) : SW_SHOWNORMAL);
  }
  m_pMainWnd->UpdateWindow();
}

void CAutostudioApp::ReopenStrategies() {
  // ReopenFromLayout answers with an index only; this map leads from it back to the document.
  std::map<int, CDocument*> opened;
  const int nSelected = ReopenFromLayout(GetLayoutStore(), Globals().strProgramFolder, [&](int nIndex, const CString& path) {
    CDocument* pDoc = OpenDocumentFile(path);
    // Answering false keeps a failed strategy out of the map and out of the selection.
    if (pDoc == nullptr) return false;
    opened[nIndex] = pDoc;
    // The layout is applied here, while the section index belonging to this document is at hand.
    ApplyChildLayout(pDoc, GetLayoutStore(), nIndex);
    return true;
  });
  // When SelChild names none of them, the last one opened stays active.
  CDocument* pSelected = nSelected >= 0 ? opened[nSelected] : nullptr;
  if (pSelected == nullptr) return;
  POSITION pos = pSelected->GetFirstViewPosition();
  CView* pView = pos != nullptr ? pSelected->GetNextView(pos) : nullptr;
  CFrameWnd* pChild = pView != nullptr ? pView->GetParentFrame() : nullptr;
  // Activated after all have opened, since each newly opened window would otherwise take its place
  // in front.
  if (auto* pMain = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd); pMain != nullptr && pChild != nullptr)
    pMain->MDIActivate(pChild);
}

void CAutostudioApp::OnAppAbout() {
  CDialog about(IDD_ABOUTBOX, m_pMainWnd);
  about.DoModal();
}

void CAutostudioApp::OnStrategyOpen() {
  COpenStrategyDlg dialog(ID_STRATEGY_OPEN, m_pMainWnd);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPath();
  OpenDocumentFile(path);
  // The strategy pane lists it and selects it.
  if (auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd)) {
    if (CStrategyPane* pPane = pFrame->GetStrategyPane()) {
      // Added before it is selected, so that the entry exists when SelectStrategy looks for its
      // name.
      pPane->AddStrategy(path, FALSE);
      pPane->SelectStrategy(CStrategyTreeCtrl::NameOfPath(path));
    }
  }
}

}  // namespace autostudio
