// Fuzz target of the studio's layout store (Spot\autostudio.layout): the input as the file,
// loaded as the studio loads it at start, then the main placement, the strategies to reopen
// (none is opened) and the pane layouts of the main frame and of a strategy window given to
// a docking pane manager holding the studio's nine panes. Nothing may crash or run on for a
// count the file does not hold, and afterwards every pane is in exactly one group.
// Its time goes in the windows: making the frame with its four sides and nine panes takes
// about 0.2 ms an input and a layout that moves panes about 1 ms more (the sides laid out
// again, floating windows made and destroyed) in the test build, several times that under
// the sanitizers, some 500 inputs a second in all.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "app/studioapp.h"
#include "frame/panelayout.h"
#include "platform/afxwin.h"
#include "platform/objbase.h"
#include "toolkitpro/xtpdockingpane.h"
#include "toolkitpro/xtppropexchange.h"

namespace {

constexpr UINT kPanes[] = {107, 108, 109, 110, 116, 117, 118, 119, 121};

// A frame with the studio's panes, arranged by the main frame's own step; deletes itself
// when its window is destroyed.
class CLayoutFrame : public CFrameWnd {
 public:
  BOOL Make() {
    if (!Create(nullptr, "layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700))) return FALSE;
    if (!m_panes.InstallDockingPanes(this)) return FALSE;
    autostudio::CreateStudioPanes(m_panes);
    return TRUE;
  }
  CXTPDockingPaneManager& Panes() { return m_panes; }

 private:
  CXTPDockingPaneManager m_panes;
};

void CountGroups(CXTPDockingPaneSide* side, std::map<CXTPDockingPane*, int>& seen) {
  if (side == nullptr) return;
  for (const auto& group : side->Groups()) {
    for (CXTPDockingPane* pane : group->panes) {
      ++seen[pane];
      if (pane->GetGroupPanes() != group->panes) std::abort();  // the pane names another group
    }
  }
}

// Every pane the manager made sits in exactly one group of a side or a floating window.
void CheckPanes(CXTPDockingPaneManager& manager) {
  std::map<CXTPDockingPane*, int> seen;
  for (int d = 0; d < 4; ++d) CountGroups(manager.GetSide(static_cast<XTPDockingPaneDirection>(d)), seen);
  for (int i = 0; i < manager.GetFloatingCount(); ++i) CountGroups(manager.GetFloating(i), seen);
  for (UINT id : kPanes) {
    CXTPDockingPane* pane = manager.FindPane(id);
    if (pane == nullptr || seen[pane] != 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("layout_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  if (!SUCCEEDED(::CoInitialize(nullptr))) std::abort();  // the store is an XML document
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("Spot/autostudio.layout", data, size);
  CXTPPropExchangeXMLNode store(TRUE, nullptr, "Config");
  store.LoadFromFile(path.c_str());
  WINDOWPLACEMENT placement{};
  (void)autostudio::ReadMainPlacement(&store, placement);
  const int selected = autostudio::ReopenFromLayout(&store, "C:\\fuzz\\", [](int, const CString& strategy) {
    return !strategy.IsEmpty();
  });
  if (selected < -1) std::abort();

  auto* frame = new CLayoutFrame;
  if (!frame->Make()) std::abort();
  {
    CXTPPropExchangeSection layouts(store.GetSection("Layouts"));
    CXTPPropExchangeSection paneLayout(layouts->GetSection("PaneLayout"));
    frame->Panes().DoPropExchange(paneLayout.Get());
    CheckPanes(frame->Panes());
    CXTPPropExchangeSection child(store.GetSection("ChildFrame"));
    CXTPPropExchangeSection childPanes(child->GetSection("ChildFrame_PaneLayout"));
    frame->Panes().DoPropExchange(childPanes.Get());
    CheckPanes(frame->Panes());
  }
  frame->DestroyWindow();
  return 0;
}
