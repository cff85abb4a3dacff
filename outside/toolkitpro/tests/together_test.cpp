// The base library, the older base library and both toolkit editions in one process:
// each keeps its own names and objects.
#include "basekit/basekit.h"
#include "legacykit.h"
#include "protest.h"
#include "toolkitex.h"

namespace {

using namespace protest;

class TogetherTest : public ProTest {};

TEST_F(TogetherTest, SameNamesStayApart) {
  // Two settings blocks, one per library.
  EXPECT_NE(static_cast<void*>(&::TIV_AFX_DATA::GetData()), static_cast<void*>(&legacykit::TIV_AFX_DATA::GetData()));
  EXPECT_EQ(legacykit::ConvertStringTable("a|b|c", 2), ::ConvertStringTable("a|b|c", 2));
  // One shared drawing-data block for both toolkit editions.
  CXTAuxData& aux = CXTAuxData::GetData();
  EXPECT_EQ(&aux, &XT_AUX_DATA::GetData());
  // One tab control per edition, one button class for both.
  EXPECT_NE(RUNTIME_CLASS(::CXTTabCtrl), RUNTIME_CLASS(toolkitpro::CXTTabCtrl));
  EXPECT_EQ(AfxFindRuntimeClass("CXTButton"), RUNTIME_CLASS(CXTButton));
  // The colour list is one list under both of its names.
  CXTColorSelectorCtrl::ResetUserColors();
  CXTColorPopup::m_arUserDefColors.Add(RGB(1, 2, 3));
  EXPECT_EQ(CXTColorSelectorCtrl::m_arUserDefColors.GetSize(), 1);
  CXTColorSelectorCtrl::ResetUserColors();
}

}  // namespace
