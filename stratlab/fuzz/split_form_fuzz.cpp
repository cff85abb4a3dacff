// Fuzz target: the views' layout of the chart splitter, as a split form (.chf) gives it after
// its header and as a chart form's layout block gives it. The first byte chooses the block;
// the rest is read into a splitter of a plain parent window that holds two views, whose
// errors are the archive's exceptions (the split form's caller catches them, the chart form's
// reader itself). A refused block must leave the two views in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "stratlab/canvas/chart_splitter.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"

namespace {

// A splitter made under any window, with no chart frame.
class LoneSplitter : public CChartSplitter {
 public:
  BOOL Make(CWnd* pParent) { return CreateLayout(CRect(0, 0, 800, 600), pParent, 3038); }
};

CWnd& Parent() {
  static CWnd* parent = [] {
    if (!AfxGetApp()) new CWinApp("split_form_fuzz");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    legacykit::TIV_AFX_DATA::GetData().nLoadCount = 1;
    auto* wnd = new CWnd;
    wnd->CreateEx(0, AfxRegisterWndClass(0), "form parent", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    return wnd;
  }();
  return *parent;
}

// Two views side by side, the layout every input starts from.
void LoadTwoViews(CChartSplitter* splitter) {
  const int32_t block[] = {1, 2, 0, 2, 1};
  CMemFile file(reinterpret_cast<BYTE*>(const_cast<int32_t*>(block)), sizeof block);
  CArchive ar(&file, CArchive::load);
  splitter->LoadLayout(ar);
}

}  // namespace

// About 1,000 inputs a second in the test build: the time goes to the windows: the splitter
// and its two views are made and destroyed for each input, and a layout read moves and
// sizes them again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CWnd& parent = Parent();
  auto* splitter = new LoneSplitter;
  if (splitter->Make(&parent)) {
    LoadTwoViews(splitter);
    bool refused = false;
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    try {
      CArchive ar(&file, CArchive::load);
      if (data[0] & 1) refused = !splitter->LoadLayoutFromForm(ar);
      else splitter->LoadLayout(ar);
    } catch (CException* e) {
      e->Delete();
      refused = true;
    }
    // A refused block leaves the layout it found.
    if (refused && splitter->GetViewCount() != 2) std::abort();
    CPtrList views;
    splitter->CollectViews(views);
    splitter->GetViewListByIndex(views);
    splitter->Relayout();
  }
  delete splitter;
  return 0;
}
