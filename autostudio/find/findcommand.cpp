// The main frame's find in the strategy files: the dialog, the search and its pane.
#include "app/end_to_end_watch.h"
#include "app/settings.h"
#include "app/studioids.h"
#include "autoengine/strategylist.h"
#include "dialogs/findinfilesdlg.h"
#include "document/strategydocument.h"
#include "find/findinfiles.h"
#include "frame/mainframe.h"
#include "panes/findresultpane.h"

namespace autostudio {

namespace {

// The editor text of an open strategy window on the path, with its unsaved edits.
bool OpenStrategyText(const CString& path, CString& text) {
  // Walks the open documents of each document template through MFC's position lists. On false,
  // text is left as it was, and FindInStrategies then reads the stored file.
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return false;
  for (POSITION tpl = pApp->GetFirstDocTemplatePosition(); tpl != nullptr;) {
    CDocTemplate* pTemplate = pApp->GetNextDocTemplate(tpl);
    for (POSITION doc = pTemplate->GetFirstDocPosition(); doc != nullptr;) {
      CDocument* pDoc = pTemplate->GetNextDoc(doc);
      if (!SameStrategyPath(pDoc->GetPathName(), path)) continue;
      POSITION view = pDoc->GetFirstViewPosition();
      auto* pView = view != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, pDoc->GetNextView(view)) : nullptr;
      // A matching document whose first view is missing or of another class does not end the
      // search; the walk goes on with the next document.
      if (pView == nullptr) continue;
      text = pView->GetEditCtrl().GetText();
      return true;
    }
  }
  return false;
}

}  // namespace

void CMainFrame::OnFindInFiles() { FindInFiles(""); }

void CMainFrame::FindInFiles(LPCSTR lpszPreset) {
  CStringArray names;
  ReadFileList(names, Globals().strProgramFolder + "Spot\\*.qssx");
  // With no strategy file in the folder there is nothing to search, so the dialog is not opened.
  if (names.GetSize() == 0) return;
  CFindInFilesDlg dialog(lpszPreset, this);
  // The dialog hands back nothing directly: the text and switches are read from FindOptions(),
  // where the newest text stands first in the history.
  if (dialog.DoModal() != IDOK || FindOptions().history.empty()) return;
  SearchStrategyFiles();
}

void CMainFrame::SearchStrategyFiles() {
  const CFindOptions& options = FindOptions();
  // front() on an empty vector is undefined, so this method checks for itself and does not rely on
  // FindInFiles.
  if (options.history.empty()) return;
  CStringArray names;
  ReadFileList(names, Globals().strProgramFolder + "Spot\\*.qssx");
  CFindResultList results = FindInStrategies(names, Globals().strProgramFolder, options.history.front(),
                                             options.bMatchCase, options.bWholeWord, &OpenStrategyText);
  // A target other than 1 falls back to the first pane, so the id below is one of the two
  // find-result panes.
  const int nPane = options.nTargetPane == 1 ? 1 : 0;
  ShowPane(ID_FIRST_FIND_RESULT_PANE + nPane);
  CFindResultPane* pPane = GetFindResultPane(nPane);
  if (pPane == nullptr) return;
  // The results are moved: the pane owns them from here on, and the local list must not be used
  // again.
  pPane->ShowResults(std::move(results), options.bAppend);
  WatchStrategy("find-results", nPane == 0 ? "118" : "119", pPane->GetGrid().GetCount());
}

CFindResultPane* CMainFrame::GetFindResultPane(int nPane) {
  // The cast gives null when the map holds a window of another class under this id, so callers
  // have to test the answer.
  auto found = m_paneWindows.find(ID_FIRST_FIND_RESULT_PANE + (nPane == 1 ? 1 : 0));
  return found != m_paneWindows.end() ? dynamic_cast<CFindResultPane*>(found->second.get()) : nullptr;
}

}  // namespace autostudio
