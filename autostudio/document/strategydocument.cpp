// The strategy document, its window and its view.
#include "document/strategydocument.h"

#include <algorithm>

#include "app/end_to_end_watch.h"
#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "dialogs/openstrategydlg.h"
#include "frame/mainframe.h"
#include "platform/winfile.h"

namespace autostudio {

namespace strategy_file {

constexpr UINT kStrategyAdded = 2024;
// These ids tie three steps together: OnCreate makes and shows panes by them, and
// OnDockingPaneNotify uses them to pick the window that goes inside. A new pane needs its id in
// all of these places.
constexpr UINT kObjectPane = 130;
constexpr UINT kPropertyPane = 131;
constexpr UINT kUserModulePane = 132;
constexpr UINT kAskToSave = 0xF002;
constexpr UINT kTabImages = 704;

// The image list every strategy window's tab shows, from the first window to the last.
struct SharedTabImages {
  CImageList images;
  // Stays null when the image list could not be created; OnTabIcon then answers 0.
  HICON hFirst = nullptr;
  // Counts the live strategy windows: the constructor raises it and the destructor lowers it. The
  // step from 0 to 1 loads the images, and the step from 1 to 0 frees them.
  int nWindows = 0;
};
SharedTabImages& TabImages() {
  static SharedTabImages shared;
  return shared;
}

CString Attribute(const IXMLDOMElementPtr& element, LPCSTR name) {
  return autoshared::XmlAttributeText(element, name);
}

// Text that does not start with a number reads as 0, so an empty switch attribute counts as off.
int IntAttribute(const IXMLDOMElementPtr& element, LPCSTR name) { return std::atoi(Attribute(element, name)); }

// Looks at direct children only and returns the first match in document order, or null. The name
// is compared with regard to case, and parent must not be null.
IXMLDOMElementPtr ChildElement(const IXMLDOMNodePtr& parent, LPCSTR name) {
  for (IXMLDOMNodePtr child = parent->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    IXMLDOMElementPtr element = child;
    if (element != nullptr && CString(static_cast<const char*>(element->GetnodeName())) == name) return element;
  }
  return nullptr;
}

}  // namespace strategy_file

using namespace strategy_file;

// ---- Document --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CAutostudioDoc, CXTPSyntaxEditDoc)

BEGIN_MESSAGE_MAP(CAutostudioDoc, CXTPSyntaxEditDoc)
  ON_COMMAND(ID_STRATEGY_SAVE, &CAutostudioDoc::OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, &CAutostudioDoc::OnFileSaveAs)
END_MESSAGE_MAP()

CChildFrame* CAutostudioDoc::GetChildFrame() const {
  // Reached through the first view, so it is null while the document has no view yet; callers have
  // to check.
  CAutostudioView* view = GetEditorView();
  return view != nullptr ? DYNAMIC_DOWNCAST(CChildFrame, view->GetParentFrame()) : nullptr;
}

CAutostudioView* CAutostudioDoc::GetEditorView() const {
  POSITION pos = GetFirstViewPosition();
  return pos != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, GetNextView(pos)) : nullptr;
}

// A plain text replacement over the whole script, with regard to case, so string literals and
// comments change too. With the chart "Chart1", "Main::Run(); Chart1::Draw()" becomes "Main_Run();
// Chart1_Draw()".
CString CAutostudioDoc::ConvertOlderScript(const CString& code, const std::vector<CString>& chartNames) {
  CString converted = code;
  converted.Replace("Main::", "Main_");
  // An empty name is passed over because its search text would be a bare "::", which would rewrite
  // the scope operators that are left.
  for (const CString& name : chartNames)
    if (!name.IsEmpty()) converted.Replace(name + "::", name + "_");
  return converted;
}

// Reads the decrypted XML straight into the strategy window and the editor, without the base
// class's loading. Objects come first, then the data switches, then the script, because converting
// an older script needs the chart names found among the objects.
BOOL CAutostudioDoc::OnOpenDocument(LPCSTR lpszPathName) {
  CChildFrame* frame = GetChildFrame();
  CAutostudioView* view = GetEditorView();
  // The framework creates the frame and its view before it opens the document, so both normally
  // exist here; there is nowhere to put the strategy without them.
  if (frame == nullptr || view == nullptr || lpszPathName == nullptr) return FALSE;
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) {
    AfxMessageBox(autoshared::NoXmlInstanceMessage(), MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // A file that cannot be read fails without a word.
  CFile probe;
  if (!probe.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  // Closed at once, so the probe no longer holds the file when it is read by path below.
  probe.Close();
  if (!autoshared::CSecurityXML::ReadDecryptXML(document, lpszPathName)) {
    AfxMessageBox(autoshared::CannotOpenFileMessage(lpszPathName), MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // The DOM wrappers throw _com_error on a failed call, so one handler covers the whole walk
  // through the tree.
  try {
    IXMLDOMElementPtr strategy = ChildElement(document, "Strategy");
    if (strategy == nullptr) return FALSE;
    const CString engine = Attribute(strategy, "Engine");
    IXMLDOMElementPtr objects = ChildElement(strategy, "Objects");
    if (objects == nullptr) return FALSE;
    CScriptObjectPane& pane = frame->GetObjectPane();
    std::vector<CString> charts;
    for (IXMLDOMNodePtr child = objects->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
      if (child->GetnodeType() != NODE_ELEMENT) continue;
      IXMLDOMElementPtr element = child;
      const int kind = IntAttribute(element, "Type");
      CSpotObject* object = frame->CreateObject(kind);
      // A kind without a class is passed over and the remaining objects still load.
      if (object == nullptr) continue;
      // The stored values must be in the object before the pane receives it and before its name is
      // collected for the script conversion.
      object->LoadObject(element);
      pane.AddLoadedObject(object);
      if (kind == autoshared::SPOT_OBJECT_CHART) charts.push_back(object->GetName());
    }
    // Reset first, so a strategy without a UseData element ends with both switches off.
    frame->m_nOptionData = frame->m_nReferenceData = 0;
    if (IXMLDOMElementPtr useData = ChildElement(strategy, "UseData")) {
      // Option data becomes an object of its own before the input parameters; the switch stays off.
      if (IntAttribute(useData, "Option") != 0) pane.AddObject(autoshared::SPOT_OBJECT_OPTION, "Option");
      frame->m_nReferenceData = IntAttribute(useData, "Reference");
      if (frame->m_nReferenceData != 0) pane.AddSingleObject(autoshared::SPOT_OBJECT_REFERENCE);
    }
    frame->LoadScript(strategy);
    // An Engine value other than exactly "v8", a missing one included, marks a script in the older
    // notation. The conversion runs before the text goes to the editor, so the user sees the
    // converted script.
    if (engine != "v8") frame->SetScriptCode(ConvertOlderScript(frame->GetScriptCode(), charts));
    view->SetScriptText(frame->GetScriptCode());
    pane.RefreshEventImages(view);
    frame->LoadUserModule(strategy);
  } catch (const _com_error&) {
    AfxMessageBox(autoshared::CannotOpenFileMessage(lpszPathName), MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // Comes last, so that changes made while loading do not leave a freshly opened strategy marked
  // as modified.
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Shared by saving and by WriteStrategy. It stops at the first object whose check fails and may
// leave content partly filled, so callers drop content on FALSE. It also copies the editor's text
// into the window's script.
BOOL CAutostudioDoc::CollectContent(autoshared::SPOT_STRATEGY_CONTENT& content) {
  CChildFrame* frame = GetChildFrame();
  CAutostudioView* view = GetEditorView();
  if (frame == nullptr || view == nullptr) return FALSE;
  // The main object, the option data without an option table and the reference data are not written.
  const CMainFrame* main = CMainFrame::Get();
  // No main window counts the same as an empty option table.
  const bool noOptionTable = main == nullptr || main->GetOptionTable().GetCount() == 0;
  // The skip is a count, not a test of each object, so it relies on the unwritten objects standing
  // together at the front of the list. With both switches at 1 and no option table it is 1 + 1 + 1
  // = 3, and writing starts at index 3; with both off it is 1, just the main object.
  const size_t skipped = 1 + (frame->m_nOptionData == 1 && noOptionTable ? 1 : 0) + (frame->m_nReferenceData == 1 ? 1 : 0);
  const auto& objects = frame->GetObjects();
  for (size_t i = skipped; i < objects.size(); ++i) {
    if (!objects[i]->GetData()->CheckProperty()) return FALSE;  // the object said why
    content.objects.push_back(objects[i]->GetData());
  }
  // The editor holds the current text; the window's copy may be older, so it is refreshed before
  // it is taken into the content.
  frame->SetScriptCode(view->GetEditCtrl().GetText());
  content.strScript = frame->GetScriptCode();
  content.nReference = frame->m_nReferenceData;
  // Only the names of the modules in use go into the content, not their bodies.
  autoshared::_USER_MODULES& modules = frame->GetUserModules();
  for (INT_PTR i = 0; i < modules.GetSize(); ++i)
    if (frame->IsUsingUserModule(modules.GetModule(i))) content.usedModules.push_back(modules.GetModule(i)->strName);
  return TRUE;
}

// Asks for no name: an empty path fails here, and DoSave is what finds a path first.
BOOL CAutostudioDoc::OnSaveDocument(LPCSTR lpszPathName) {
  if (lpszPathName == nullptr || *lpszPathName == '\0') return FALSE;
  autoshared::SPOT_STRATEGY_CONTENT content;
  if (!CollectContent(content)) return FALSE;
  // Written beside the strategy and renamed over it: a failed write keeps the old file.
  if (!autoshared::WriteStrategyFile(lpszPathName, content)) return FALSE;
  // Reached only after the write succeeded, so a failed save leaves the strategy modified and the
  // closing question still appears.
  SetModifiedFlag(FALSE);
  // Sent rather than posted: the handler runs before this call returns, so the path pointer is
  // still valid while it is read.
  if (CWnd* mainWnd = AfxGetMainWnd()) mainWnd->SendMessage(kStrategyAdded, reinterpret_cast<WPARAM>(lpszPathName), 0);
  return TRUE;
}

// Unlike a save, this leaves the modified flag and the document's path alone and does not notify
// the main window.
BOOL CAutostudioDoc::WriteStrategy(CFile* pFile) {
  autoshared::SPOT_STRATEGY_CONTENT content;
  if (pFile == nullptr || !CollectContent(content)) return FALSE;
  IXMLDOMDocument2Ptr document = autoshared::BuildStrategyDocument(content);
  return document != nullptr && autoshared::CSecurityXML::SaveEncryptXML(document, pFile, 0) == 1;
}

// Returns FALSE both when the dialog is cancelled and when the write fails. SaveModified passes
// that on, which keeps the strategy open in either case.
BOOL CAutostudioDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
  CString path = lpszPathName != nullptr ? lpszPathName : "";
  if (path.IsEmpty()) {
    // The name the dialog starts from: the file's, or the title's up to a ':', '/' or '\'.
    CString name = GetPathName();
    if (!name.IsEmpty()) {
      // ReverseFind gives -1 when nothing is found, so a bare name starts at index 0. For
      // "D:\work\alpha.v2.dat" the last backslash is at 7, which leaves "alpha.v2.dat"; cutting at
      // the last dot gives "alpha.v2".
      name = name.Mid(std::max(name.ReverseFind('\\'), name.ReverseFind('/')) + 1);
      if (name.ReverseFind('.') >= 0) name = name.Left(name.ReverseFind('.'));
    } else if (bReplace) {
      name = GetTitle();
      // The title may carry the modified mark, which must not end up in the file name.
      name.Remove('*');
      name.TrimRight(' ');
      // These characters cannot stand in a file name. The title "Test 3: long *" is first trimmed
      // to "Test 3: long", then cut at index 6 to "Test 3".
      const int cut = name.FindOneOf(":/\\");
      if (cut >= 0) name = name.Left(cut);
    }
    COpenStrategyDlg dialog(ID_STRATEGY_SAVE, AfxGetMainWnd());
    dialog.SetInitialName(name);
    if (dialog.DoModal() != IDOK) return FALSE;
    path = dialog.GetPath();
  }
  AfxGetApp()->BeginWaitCursor();
  // The strategy file is replaced only by a whole write: nothing to remove after a failure.
  const BOOL saved = OnSaveDocument(path);
  AfxGetApp()->EndWaitCursor();
  if (!saved) return FALSE;
  // Done only after a successful write, so a failed save as keeps the old path. FALSE keeps the
  // path out of the recent-file list. The framework sets the title from the path here, which runs
  // SetTitle with the modified flag already cleared.
  if (bReplace) SetPathName(path, FALSE);
  return TRUE;
}

void CAutostudioDoc::OnFileSave() { DoSave(GetPathName().IsEmpty() ? nullptr : static_cast<LPCSTR>(GetPathName())); }

void CAutostudioDoc::OnFileSaveAs() { DoSave(nullptr); }

// Takes a path or a bare name: "D:\work\alpha.dat" becomes "alpha", or "alpha *" while modified.
// The cut is at the last dot, so a name passed without an extension but with a dot loses what
// follows that dot.
void CAutostudioDoc::SetTitle(LPCSTR lpszTitle) {
  CString title = lpszTitle != nullptr ? lpszTitle : "";
  const int slash = std::max(title.ReverseFind('\\'), title.ReverseFind('/'));
  if (slash >= 0) title = title.Mid(slash + 1);
  if (title.ReverseFind('.') >= 0) title = title.Left(title.ReverseFind('.'));
  if (IsModified() && title.Find('*') < 0) title += " *";
  // Read before the base class replaces the title. An empty old name means a first title, which is
  // not reported as a rename.
  const CString oldName = CMainFrame::StrategyNameOfCaption(GetTitle());
  CXTPSyntaxEditDoc::SetTitle(title);
  const CString newName = CMainFrame::StrategyNameOfCaption(title);
  if (CMainFrame* main = CMainFrame::Get(); main != nullptr && !oldName.IsEmpty() && oldName != newName)
    main->OnStrategyRenamed(oldName, newName);
  if (CMainFrame* main = CMainFrame::Get()) main->OnUpdateFrameTitle(FALSE);
}

void CAutostudioDoc::SetModifiedFlag(BOOL bModified) {
  const BOOL was = IsModified();
  CXTPSyntaxEditDoc::SetModifiedFlag(bModified);
  // Repeated calls with the same state stop here, so the title and the tabs are redrawn only on a
  // change.
  if (was == bModified) return;
  if (bModified) WatchStrategy("strategy-modified", GetTitle());
  CString title = GetTitle();
  // The old mark is removed before a new one is added, so the title never collects two.
  title.Remove('*');
  title.TrimRight(' ');
  // The base class's SetTitle is called on purpose: the override would take ".v2" in "alpha.v2"
  // for an extension and shorten the name.
  CXTPSyntaxEditDoc::SetTitle(bModified ? title + " *" : title);
  if (CChildFrame* frame = GetChildFrame()) frame->OnUpdateFrameTitle(TRUE);
  if (CMainFrame* main = CMainFrame::Get(); main != nullptr && main->GetTabClient().IsAttached())
    main->GetTabClient().Refresh();
}

// TRUE lets the closing go on and FALSE stops it.
BOOL CAutostudioDoc::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = GetTitle();
  name.Remove('*');
  name.TrimRight(' ');
  // The framework's question (AFX_IDP_ASK_TO_SAVE) in the studio's language.
  CString prompt;
  // The built-in text stands in when the string resource cannot be loaded; both carry the %1
  // replaced below.
  if (!prompt.LoadString(kAskToSave)) prompt = "Save changes to %1?";
  prompt.Replace("%1", name);
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoSave(GetPathName().IsEmpty() ? nullptr : static_cast<LPCSTR>(GetPathName()));
    // No lets the closing go on without writing anything.
    default:
      return TRUE;
  }
}

// ---- Strategy window -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, &CChildFrame::OnDockingPaneNotify)
  ON_MESSAGE(XTPWM_TABCLIENT_ICON, &CChildFrame::OnTabIcon)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() {
  SharedTabImages& shared = TabImages();
  // The count rises whether or not loading works, so after a failed load later windows do not try
  // again until the count has been back to 0. Magenta is the mask colour and becomes transparent.
  if (shared.nWindows++ == 0 && shared.images.Create(kTabImages, 16, 25, RGB(255, 0, 255)))
    shared.hFirst = shared.images.ExtractIcon(0);
}

CChildFrame::~CChildFrame() {
  SharedTabImages& shared = TabImages();
  if (--shared.nWindows > 0) return;
  // ExtractIcon makes a separate icon that the image list does not free, so it is destroyed here.
  if (shared.hFirst != nullptr) ::DestroyIcon(shared.hFirst);
  // Cleared because the struct outlives the windows: if a later first window failed to load the
  // images, OnTabIcon would otherwise hand out a destroyed icon.
  shared.hFirst = nullptr;
  shared.images.DeleteImageList();
}

// The icon is shared by all strategy windows and freed with the last one, so the receiver must not
// destroy it.
LRESULT CChildFrame::OnTabIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(TabImages().hFirst); }

// The order is fixed: modules are loaded before the pane that lists them, the docking manager is
// installed before panes are made, and the content windows exist before a pane asks for one.
// Returning -1 makes the window's creation fail.
int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CString why;
  autoshared::LoadUserScriptModule(m_arUserModules, Globals().strProgramFolder, &why);
  if (!m_paneManager.InstallDockingPanes(this)) return -1;
  m_paneManager.SetTheme(9);
  m_paneManager.SetKeyboardNavigation(15);
  m_paneManager.SetAlphaDockingContext(TRUE);
  m_paneManager.SetShowDockingContextStickers(TRUE);
  m_paneManager.SetShowContentsWhileDragging(TRUE);
  m_paneManager.SetDefaultPaneOptions(5);
  m_paneManager.SetAnimationDelay(0, 0, 0);
  // The object pane makes Main; it knows the property pane, the module pane the modules.
  if (!m_wndProperties.Create(this, this) || !m_wndObjects.Create(this, this, &m_wndProperties) ||
      !m_wndUserModules.Create(this, &m_arUserModules))
    return -1;
  // The two panes refer to each other. The property pane is created first and handed to the object
  // pane, so its own link back can be set only now.
  m_wndProperties.SetObjectPane(&m_wndObjects);
  const CRect rect(0, 0, 210, 120);
  // This makes empty docking panes; OnDockingPaneNotify puts the content windows in when a pane is
  // shown.
  CXTPDockingPane* objects = m_paneManager.CreatePane(kObjectPane, rect, xtpPaneDockLeft);
  CXTPDockingPane* modules = m_paneManager.CreatePane(kUserModulePane, rect, xtpPaneDockBottom, objects);
  CXTPDockingPane* properties = m_paneManager.CreatePane(kPropertyPane, rect, xtpPaneDockRight);
  objects->SetTitle("script对象");
  properties->SetTitle("属性");
  modules->SetTitle("用户定义模块");
  for (UINT id : {kObjectPane, kUserModulePane, kPropertyPane}) m_paneManager.ShowPane(id);
  return 0;
}

// Each pane is asked only for its own id range and only while its window exists, since commands
// can be routed before creation is finished. A command the pane does not handle goes on to the
// normal routing, so 305 tries the object pane first and 315 the property pane.
BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nID >= 301 && nID <= 314 && m_wndObjects.GetSafeHwnd() != nullptr &&
      m_wndObjects.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if ((nID == 315 || nID == 316) && m_wndProperties.GetSafeHwnd() != nullptr &&
      m_wndProperties.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::ActivateFrame(int nCmdShow) {
  // -1 is the framework's default for no particular state, read here as maximized; an explicit
  // command is kept.
  CMDIChildWnd::ActivateFrame(nCmdShow == -1 ? SW_SHOWMAXIMIZED : nCmdShow);
  // Through the MDI client, which then keeps the window filling it as it is resized.
  if (nCmdShow == -1) MDIMaximize();
}

// One routine both saves and loads, so the two directions use the same keys. Whether values are
// written or read depends on the section's direction, which callers must set beforehand.
void CChildFrame::ExchangeLayout(CXTPPropExchangeXMLNode* pSection) {
  if (pSection == nullptr || GetSafeHwnd() == nullptr) return;
  {
    CXTPPropExchangeSection placement(pSection->GetSection("ChildFrame_WINDOWPLACEMENT"));
    WINDOWPLACEMENT wp{};
    // Windows requires the length to be set before GetWindowPlacement is called.
    wp.length = sizeof wp;
    GetWindowPlacement(&wp);
    // Values and keys are matched by index and the loop runs over exactly 12, so an entry must be
    // added to both arrays and to the bound. Index 3, the show command, is also used by number
    // below.
    int values[] = {0, static_cast<int>(wp.length), static_cast<int>(wp.flags), static_cast<int>(wp.showCmd),
                    wp.ptMinPosition.x, wp.ptMinPosition.y, wp.ptMaxPosition.x, wp.ptMaxPosition.y,
                    wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                    wp.rcNormalPosition.bottom};
    const char* keys[] = {"First",        "Length",       "Flags", "ShowCmd", "MinPositionX", "MinPositionY",
                          "MaxPositionX", "MaxPositionY", "Left",  "Top",     "Right",        "Bottom"};
    for (int i = 0; i < 12; ++i) PX_Int(placement.Get(), keys[i], values[i], 0);
    // A stored First only shows the window with its stored command; the placement is not applied.
    if (pSection->IsLoading() && values[0] != 0 && values[3] > 0) ShowWindow(values[3]);
  }
  CXTPPropExchangeSection panes(pSection->GetSection("ChildFrame_PaneLayout"));
  m_paneManager.DoPropExchange(panes.Get());
  CXTPPropExchangeSection objects(pSection->GetSection("ChildFrame_Pane_ScriptObject"));
  m_wndObjects.ExchangeSettings(objects.Get());
  CXTPPropExchangeSection modules(pSection->GetSection("ChildFrame_Pane_ScriptUserModule"));
  m_wndUserModules.ExchangeSettings(modules.Get());
}

void CChildFrame::OnShowWindow(BOOL bShow, UINT nStatus) {
  CMDIChildWnd::OnShowWindow(bShow, nStatus);
  // The state of the window closed last, once, when first shown.
  CXTPPropExchangeXMLNode* store = GetLayoutStore();
  if (!bShow || m_bLayoutApplied) return;
  // Set before the layout is loaded, because showing the window from ExchangeLayout can bring this
  // handler up again.
  m_bLayoutApplied = TRUE;
  // When first shown, the window may not have an active view yet; the first pane child is used
  // then.
  if (auto* view = DYNAMIC_DOWNCAST(CAutostudioView, GetActiveView() != nullptr ? GetActiveView() : GetDescendantWindow(AFX_IDW_PANE_FIRST)))
    WatchStrategy("strategy-window", view->GetDocument() != nullptr ? static_cast<LPCSTR>(view->GetDocument()->GetTitle()) : "",
                  view->GetEditCtrl().GetLineCount());
  // ExchangeLayout follows the store's direction, so running it while the store is storing would
  // write this window's state instead of reading one.
  if (store == nullptr || !store->IsLoading()) return;
  CXTPPropExchangeSection root(store->GetSection("ChildFrame"));
  ExchangeLayout(root.Get());
}

// Turns the store to storing just for the close: when the base class destroys the window,
// OnDestroy runs inside that call and writes the layout. If the user cancels, nothing is written
// and the store goes back to loading.
void CChildFrame::OnClose() {
  CXTPPropExchangeXMLNode* store = GetLayoutStore();
  if (store != nullptr) store->SetLoading(FALSE);
  CMDIChildWnd::OnClose();  // may destroy this window
  // Works from the local pointer, as this object may be gone by now. The store is fetched again
  // because the close may have changed it, and it is touched only when it is still the same one.
  if (store != nullptr && store == GetLayoutStore()) store->SetLoading(TRUE);
}

void CChildFrame::OnDestroy() {
  CXTPPropExchangeXMLNode* store = GetLayoutStore();
  // Written while the store is storing: this window's close, or the main frame's.
  if (store != nullptr && !store->IsLoading()) {
    // Saved before the base class's handler, while the panes and their windows can still be asked
    // for their state.
    CXTPPropExchangeSection root(store->GetSection("ChildFrame"));
    ExchangeLayout(root.Get());
  }
  CMDIChildWnd::OnDestroy();
}

LRESULT CChildFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != XTP_DPN_SHOWWINDOW) return FALSE;
  auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
  // A pane that already has its content is left alone, so each window is attached once however
  // often the pane is shown.
  if (pane == nullptr || pane->GetChild() != nullptr) return TRUE;
  if (pane->GetID() == kObjectPane) pane->Attach(&m_wndObjects);
  if (pane->GetID() == kPropertyPane) pane->Attach(&m_wndProperties);
  if (pane->GetID() == kUserModulePane) pane->Attach(&m_wndUserModules);
  return TRUE;
}

CSpotObject* CChildFrame::CreateObject(int nKind, int nPosition) {
  std::unique_ptr<CSpotObject> object(CreateSpotObject(nKind));
  if (object == nullptr) return nullptr;
  object->m_pOwner = this;
  // Kept before the unique_ptr is moved into the list, which leaves the local one empty.
  CSpotObject* made = object.get();
  // With three objects, position 1 inserts after the first, while 3 or more appends just like a
  // negative one. Inserting moves only the owning pointers, so pointers to existing objects stay
  // valid.
  if (nPosition < 0 || static_cast<size_t>(nPosition) >= m_objects.size())
    m_objects.push_back(std::move(object));
  else
    m_objects.insert(m_objects.begin() + nPosition, std::move(object));
  return made;
}

// The pointers come in list order and are borrowed: the window still owns the objects, and
// deleting one leaves its pointer dangling.
std::vector<CSpotObject*> CChildFrame::ObjectsOfKind(int nKind) const {
  std::vector<CSpotObject*> out;
  for (const auto& object : m_objects)
    if (object->GetKind() == nKind) out.push_back(object.get());
  return out;
}

// Destroys the object as it leaves the list, so the caller's pointer is invalid afterwards. A
// pointer that is not in the list, null included, removes nothing.
void CChildFrame::DeleteObject(CSpotObject* pObject) {
  m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(), [&](const auto& o) { return o.get() == pObject; }),
                  m_objects.end());
}

// This includes the main object.
void CChildFrame::DeleteAllObjects() { m_objects.clear(); }

// Compares without regard to case over all kinds, the main object included. An object being
// renamed is not excepted, so its own present name counts as in use.
BOOL CChildFrame::IsObjectNameInUse(LPCSTR lpszName) const {
  for (const auto& object : m_objects)
    if (object->GetName().CompareNoCase(lpszName != nullptr ? lpszName : "") == 0) return TRUE;
  return FALSE;
}

BOOL CChildFrame::IsObjectValueInUse(UINT nItem, LPCSTR lpszValue) const {
  const CString value = lpszValue != nullptr ? lpszValue : "";
  for (const auto& object : m_objects) {
    // Stays empty for objects of another kind, for values not set and for other item numbers.
    // Empty never matches, so two libraries without a path do not clash, and an empty lpszValue
    // gives FALSE.
    CString used;
    if (nItem == 2701)
      if (auto* library = dynamic_cast<autoshared::CBaseLibrary*>(object->GetData())) used = library->GetFilePath();
    if (nItem == 2801)
      if (auto* database = dynamic_cast<autoshared::CBaseDataBase*>(object->GetData())) used = database->GetDSN();
    if (nItem == 2901)
      if (auto* excel = dynamic_cast<autoshared::CBaseExcel*>(object->GetData())) used = excel->GetFilePath();
    if (!used.IsEmpty() && used.CompareNoCase(value) == 0) return TRUE;
  }
  return FALSE;
}

// This and the next method pass the strategy base's calls on to the module pane; CollectContent
// asks here which module names to write.
int CChildFrame::IsUsingUserModule(autoshared::_USER_MODULE* pModule) { return m_wndUserModules.IsUsingUserModule(pModule); }

void CChildFrame::SetUsingUserModule(autoshared::_USER_MODULE* pModule) { m_wndUserModules.SetUsingUserModule(pModule); }

}  // namespace autostudio
