// The library joins the framework's chain of extension libraries when it is loaded.
#include <gtest/gtest.h>

#include "formparts/dataunits.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

TEST(LibraryEntryTest, TheLibraryIsOnTheExtensionChain) {
  // A call into the library keeps it linked.
  ASSERT_EQ(CDataCTRLMan::IsPriceUnit(kUnitPrice), 1);
  HMODULE self = ::GetModuleHandle("formparts");
  ASSERT_NE(self, nullptr);
  int found = 0;
  for (CDynLinkLibrary* library = AfxGetFirstDynLinkLibrary(); library; library = library->m_pNextDLL)
    if (library->m_hModule == self) ++found;
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace formparts
