// The library's start-up: its run-time classes are found by name across the process,
// and the creatable ones can be made from their names.
#include <gtest/gtest.h>

#include <memory>

#include "widgetplus/widgetplus.h"

namespace {

TEST(WidgetplusModule, RunTimeClassesAreFoundByName) {
  const struct {
    const char* name;
    CRuntimeClass* expected;
  } table[] = {{"CFormWnd", RUNTIME_CLASS(CFormWnd)},
               {"CTabCtrlOrder", RUNTIME_CLASS(CTabCtrlOrder)},
               {"CXTFlatManyColorTab", RUNTIME_CLASS(CXTFlatManyColorTab)},
               {"CExtSplitterBaseWnd", RUNTIME_CLASS(CExtSplitterBaseWnd)},
               {"CRadioWnd", RUNTIME_CLASS(CRadioWnd)}};
  for (const auto& row : table) EXPECT_EQ(CRuntimeClass::FromName(row.name), row.expected) << row.name;
  EXPECT_TRUE(RUNTIME_CLASS(CFormWnd)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));

  std::unique_ptr<CObject> pane(CRuntimeClass::CreateObject("CExtSplitterBaseWnd"));
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(CExtSplitterBaseWnd)));
  std::unique_ptr<CObject> button(CRuntimeClass::CreateObject("CXTExtendBtn"));
  EXPECT_NE(button, nullptr);
}

}  // namespace
