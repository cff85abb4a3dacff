// Fuzz target: the option position book's saved state as the work-group file holds it: the
// screen's version, the main window's version and left width, the grid window's state and
// the dock's base state. Whatever it reads, the book stays whole and writes its state again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../tests/fuzz/scratch.h"
#include "autopanel/positionbook.h"
#include "platform/afxwin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("positionbookstate_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  ::CoInitialize(nullptr);
  fuzz::WriteScratchFile("SysFiles/user/none.txt", nullptr, 0);
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  return 0;
}

// About 200 inputs a second in the test build: the time goes to the book made for each input
// (its main, grid and dock windows with their drawing surfaces) and to the settings look-ups
// they make as they are built, some 250 file looks an input; the state is a small part.
//
// Each input gets a book of its own, destroyed and freed at the end, so that what a reader
// leaks is the leak pass's finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* book = new autopanel::COptPosBook;
  book->m_bAutoDelete = FALSE;
  book->m_nWidth = 1000;
  book->m_nHeight = 640;
  if (!book->CreateEx(0, AfxRegisterWndClass(0), "book", WS_POPUP, CRect(0, 0, 1000, 640), nullptr, 0)) std::abort();
  autopanel::COPBMainWnd* main = book->GetMainWnd();
  if (main == nullptr || main->GetGridWnd() == nullptr) std::abort();
  CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
  try {
    CArchive ar(&file, CArchive::load);
    book->Serialize(ar);
  } catch (CException* e) {
    e->Delete();
  }
  book->OnInitialScreenBase(1);
  {
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    book->Serialize(ar);
    ar.Close();
  }
  book->DestroyWindow();
  delete book;
  // What the destroyed book left in the queue runs before the next input.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  return 0;
}
