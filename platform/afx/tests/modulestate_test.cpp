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

}  // namespace
