// Fuzz target: the option position book's saved state as the work-group file holds it: the
// screen's version, the main window's version and left width, the grid window's state and
// the dock's base state. Whatever it reads, the book stays whole and writes its state again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "autopanel/positionbook.h"
#include "platform/afxwin.h"

namespace {

autopanel::COptPosBook* g_book = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("positionbookstate_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  ::CoInitialize(nullptr);
  fuzz::WriteScratchFile("SysFiles/user/none.txt", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  g_book = new autopanel::COptPosBook;
  g_book->m_bAutoDelete = FALSE;
  g_book->m_nWidth = 1000;
  g_book->m_nHeight = 640;
  if (!g_book->CreateEx(0, AfxRegisterWndClass(0), "book", WS_POPUP, CRect(0, 0, 1000, 640), nullptr, 0)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  autopanel::COPBMainWnd* main = g_book->GetMainWnd();
  if (main == nullptr || main->GetGridWnd() == nullptr) std::abort();
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    g_book->Serialize(ar);
  } catch (CException* e) {
    e->Delete();
  }
  g_book->OnInitialScreenBase(1);
  CMemFile out;
  CArchive ar(&out, CArchive::store);
  g_book->Serialize(ar);
  ar.Close();
  return 0;
}
