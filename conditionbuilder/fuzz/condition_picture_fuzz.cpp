// Fuzz target: a condition item's picture, a bitmap file of the Image folder. The input is
// the file; a picture control is made on it as an item's form makes it and painted. It shows
// the picture exactly when its headers and pixels lie within the file, and nothing may read
// beyond the bytes read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "conditionbuilder/itemwindows.h"
#include "conditionbuilder/window.h"
#include "platform/afxwin.h"

namespace {

constexpr char kPicture[] = ".\\TivLang\\Conditionbuilder\\Wizard\\Image\\fuzz.bmp";

CWnd& Parent() {
  static CWnd* parent = [] {
    auto* wnd = new CWnd;
    wnd->CreateEx(0, AfxRegisterWndClass(0), "picture parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr);
    return wnd;
  }();
  return *parent;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("condition_picture_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  // The language resources are found from the program folder; the picture in the scratch folder.
  ::SetCurrentDirectory(PROGRAM_FOLDER);
  if (!InitConditionbuilder()) std::abort();
  fuzz::WriteScratchFile("TivLang/Conditionbuilder/Wizard/Image/none.bmp", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("TivLang/Conditionbuilder/Wizard/Image/fuzz.bmp", data, size);
  CBitmapCtrl picture;
  if (!picture.Create(kPicture, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &Parent())) std::abort();
  if (picture.IsLoaded() != CBitmapCtrl::IsSoundBitmap(data, size)) std::abort();
  picture.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  picture.DestroyWindow();
  return 0;
}
