// Fuzz target: a resource bundle file opened as a data module, and what is read from it:
// string blocks, menu and accelerator templates, bitmaps, icon groups and dialog
// templates with ids 1 to 8 (the ids the seed bundles use), each loaded and released; a
// dialog template is also measured and, when whole, created from a copy, as the framework's
// views and bars create theirs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "platform/detail/resources.h"
#include "platform/wingdi.h"
#include "platform/winmodule.h"
#include "platform/winres.h"
#include "platform/winuser.h"

namespace {

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("fz.res", data, size);
  const std::string library = fuzz::ScratchDir() + "/fz.dll";
  HMODULE module = LoadLibraryEx(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 0;
  char text[64];
  for (UINT id = 0; id < 48; ++id) LoadString(module, id, text, sizeof text);
  for (UINT id = 1; id <= 8; ++id) {
    LPCSTR name = MAKEINTRESOURCE(id);
    if (HMENU menu = LoadMenu(module, name)) {
      GetMenuItemCount(menu);
      DestroyMenu(menu);
    }
    if (HACCEL accel = LoadAccelerators(module, name)) DestroyAcceleratorTable(accel);
    if (HBITMAP bitmap = LoadBitmap(module, name)) DeleteObject(bitmap);
    if (HICON icon = LoadIcon(module, name)) DestroyIcon(icon);
    if (HRSRC found = FindResource(module, name, RT_RCDATA)) {
      LoadResource(module, found);
      SizeofResource(module, found);
    }
    if (HWND dialog = CreateDialogParam(module, name, nullptr, NoDialogProc, 0)) DestroyWindow(dialog);
    if (HRSRC found = FindResource(module, name, RT_DIALOG)) {
      const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
      const size_t length = platform::DialogTemplateLength(bytes, SizeofResource(module, found));
      if (length) {
        std::vector<unsigned char> copy(bytes, bytes + length);
        if (HWND dialog = CreateDialogIndirectParam(module, reinterpret_cast<LPCDLGTEMPLATE>(copy.data()), nullptr,
                                                    NoDialogProc, 0))
          DestroyWindow(dialog);
      }
    }
  }
  FreeLibrary(module);
  return 0;
}
