// Fuzz target: strategy-list change notices (WM_COPYDATA 2002) as the screen receives them.
// The whole input is the notice block, taken by the list pane of a screen made for the input
// and freed after it. The tree and the list must stay in step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "autoengine/strategylist.h"
#include "autopanel/screen.h"
#include "platform/afxwin.h"
#include "spotscratch.h"

namespace {

// Nodes below a node, and each one's item holds it.
int CountNodes(CStrategyListWnd* list, _QV_STRATEGY_LIST* node) {
  int count = 0;
  for (CPtrArray* children : {&node->arrGroup, &node->arrStrategy})
    for (INT_PTR i = 0; i < children->GetSize(); ++i) {
      auto* child = static_cast<_QV_STRATEGY_LIST*>(children->GetAt(i));
      if (child->pParent != node || list->NodeOf(static_cast<HTREEITEM>(child->hTreeItem)) != child) std::abort();
      count += 1 + CountNodes(list, child);
    }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartSpotScratch("listnotice_fuzz");
  return 0;
}

// About 300 inputs a second in the test build: the time goes to the screen made for each
// input (its frame, the list pane's tree and list windows) and to destroying it; applying
// the notice is a small part.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* screen = new CTivSpotScreen;
  screen->m_bAutoDelete = FALSE;
  if (!screen->CreateEx(0, AfxRegisterWndClass(0), "spot", WS_POPUP, CRect(0, 0, 800, 500), nullptr, 0)) std::abort();
  CStrategyListWnd* list = screen->GetFrame() != nullptr ? screen->GetFrame()->m_pListPane : nullptr;
  if (list == nullptr) std::abort();
  autopanel::LIST_NOTICE notice;
  autopanel::ReadListNotice(data, size, notice);
  COPYDATASTRUCT copy{static_cast<ULONG_PTR>(autopanel::kListNoticeData), static_cast<DWORD>(size),
                      const_cast<uint8_t*>(data)};
  screen->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  if (list->m_tree.GetSafeHwnd() != nullptr && CountNodes(list, list->Root()) != static_cast<int>(list->m_tree.GetCount()))
    std::abort();
  screen->DestroyWindow();
  delete screen;
  // What the destroyed screen left in the queue runs before the next input.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  return 0;
}
