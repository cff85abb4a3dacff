// Module states: the thread's current state, the switch of the resource handle and its
// restoration.
#include <thread>

#include "afxtest.h"
#include "platform/afxstate.h"

namespace {

using afxtest::AfxTest;
using ModuleStateTest = AfxTest;

TEST_F(ModuleStateTest, SwitchingCarriesTheResourceHandleAndRestoresIt) {
  const HINSTANCE hBefore = AfxGetResourceHandle();
  ASSERT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  AFX_MODULE_STATE library;
  const auto hLibrary = reinterpret_cast<HINSTANCE>(0x5150);
  library.m_hCurrentResourceHandle = hLibrary;
  {
    AFX_MANAGE_STATE(&library);
    EXPECT_EQ(AfxGetModuleState(), &library);
    EXPECT_EQ(AfxGetResourceHandle(), hLibrary);
    // Another thread keeps its own current state.
    AFX_MODULE_STATE* seen = nullptr;
    std::thread([&] { seen = AfxGetModuleState(); }).join();
    EXPECT_EQ(seen, AfxGetAppModuleState());
    // A nested switch to the process's state and back.
    AFX_MODULE_STATE* pPrevious = AfxSetModuleState(nullptr);
    EXPECT_EQ(pPrevious, &library);
    EXPECT_EQ(AfxGetResourceHandle(), hBefore);
    AfxSetModuleState(pPrevious);
    EXPECT_EQ(AfxGetResourceHandle(), hLibrary);
  }
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetResourceHandle(), hBefore);
}

// A library's application object belongs to its state: the program's stays the process's.
TEST_F(ModuleStateTest, ALibrarysApplicationObjectIsItsStatesOnly) {
  CWinApp* program = AfxGetApp();
  const CString programName = AfxGetAppName();
  AFX_MODULE_STATE* library = AfxGetStaticModuleState();
  ASSERT_NE(library, AfxGetAppModuleState());
  CWinApp* own = nullptr;
  {
    AFX_MANAGE_STATE(library);
    own = new CWinApp("Library");
    EXPECT_EQ(AfxGetApp(), own);
    EXPECT_STREQ(AfxGetAppName(), "Library");
  }
  EXPECT_EQ(AfxGetApp(), program);
  EXPECT_EQ(CString(AfxGetAppName()), programName);
  EXPECT_EQ(library->m_pCurrentWinApp, own);
  {
    AFX_MANAGE_STATE(library);
    delete own;
    EXPECT_EQ(AfxGetApp(), program) << "a state without its own answers the process's";
  }
  EXPECT_EQ(library->m_pCurrentWinApp, nullptr);
  EXPECT_EQ(AfxGetStaticModuleState(), library) << "one state a module";
}

// Inside a library, with the library's own state current, the instance handle is the
// library's; called in its caller's state it stays the program's.
TEST_F(ModuleStateTest, ALibrarysOwnStateAnswersItsOwnInstanceHandle) {
  const HINSTANCE program = AfxGetInstanceHandle();
  HMODULE library = ::LoadLibrary(AFXSTATELIB_PATH);
  ASSERT_NE(library, nullptr);
  using Answer = HINSTANCE (*)();
  auto own = reinterpret_cast<Answer>(reinterpret_cast<void*>(::GetProcAddress(library, "StateLibraryOwnInstance")));
  auto callers = reinterpret_cast<Answer>(reinterpret_cast<void*>(::GetProcAddress(library, "StateLibraryCallersInstance")));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(callers, nullptr);
  EXPECT_NE(library, program);
  EXPECT_EQ(own(), library);
  EXPECT_EQ(callers(), program);
  EXPECT_EQ(AfxGetInstanceHandle(), program) << "the caller's state is back";
  // A state of the program's own answers the program's handle as well.
  AFX_MODULE_STATE* mine = AfxGetStaticModuleState();
  {
    AFX_MANAGE_STATE(mine);
    EXPECT_EQ(AfxGetInstanceHandle(), program);
  }
  EXPECT_TRUE(::FreeLibrary(library));
}

}  // namespace
