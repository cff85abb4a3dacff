// Fuzz target: a combo's table file (table\<name> of the current folder), whose lines
// "data;shown" become the combo's items. The input is the file; it is read and its items
// filled into a combo window as a screen's combo fills them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "formparts/textobjects.h"
#include "formrunner/controls.h"
#include "platform/afxwin.h"

namespace {

CWnd& Parent() {
  static CWnd* parent = [] {
    auto* wnd = new CWnd;
    wnd->CreateEx(0, AfxRegisterWndClass(0), "combo parent", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
    return wnd;
  }();
  return *parent;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("combo_table_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  fuzz::WriteScratchFile("table/none.tbl", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("table/fuzz.tbl", data, size);
  // A combo of the table source, made as a screen makes it.
  formparts::CBaseCombo object;
  object.SetRect(CRect(0, 0, 120, 200));
  object.SetDataSource(2);
  object.SetFileName("fuzz.tbl");
  CQVComboBox combo;
  combo.SetBaseObject(&object);
  combo.CreateControl(&Parent());
  if (combo.GetSafeHwnd() == nullptr) std::abort();
  if (combo.GetCount() != static_cast<int>(combo.ItemDataCount())) std::abort();
  for (int i = 0; i < combo.GetCount(); ++i)
    if (combo.ItemData(i).IsEmpty()) std::abort();
  combo.DestroyWindow();
  return 0;
}
