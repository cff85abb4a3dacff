// The screen-object base: reading and writing its element, copying, clearing, event keys.
#include <cstring>
#include <functional>

#include "formtest.h"
#include "screenobjecttest.h"

namespace baseobject_test {

using formparts::CBaseObject;
using formtest::CTestObject;

class BaseObjectTest : public screenobjecttest::ObjectTest {};

const char kProperty[] = "<BaseProperty CTRLID=\"7\" ";

TEST_F(BaseObjectTest, ReadingFollowsTheDefaultsAndTheOrderOfTheAttributes) {
  struct {
    const char* name;
    std::string xml;
    std::function<void(CTestObject&)> check;
  } cases[] = {
      {"a missing TabStop reads 0, though Clear gives 1", std::string("<CTRL>") + kProperty + "/></CTRL>",
       [](CTestObject& o) {
         EXPECT_FALSE(o.IsTabStop());
         EXPECT_TRUE(CTestObject().IsTabStop());
         EXPECT_TRUE(o.IsVisible());
         EXPECT_TRUE(o.IsEnable());
         EXPECT_TRUE(o.IsSerialize());
         EXPECT_EQ(o.GetFaceColor(), ::GetSysColor(COLOR_BTNFACE));
         EXPECT_EQ(o.GetSPREQDataIndex(), -1);
       }},
      {"the loaded size is the Rect's", "<CTRL><Rect left=\"10\" top=\"5\" right=\"110\" bottom=\"25\"/></CTRL>",
       [](CTestObject& o) {
         EXPECT_EQ(o.GetLoadedSize(), CSize(100, 20));
         EXPECT_EQ(o.GetRect(), CRect(10, 5, 110, 25));
         EXPECT_EQ(o.GetPositionMode(), 1);
       }},
      {"a lower-case rect is a Rect",
       "<CTRL><rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\" AutoSizing=\"2\"/></CTRL>",
       [](CTestObject& o) {
         EXPECT_EQ(o.GetRect(), CRect(1, 2, 3, 4));
         EXPECT_EQ(o.GetAutoSizing(), 2);
       }},
      {"the indexes are read after the data ids",
       std::string("<CTRL>") + kProperty + "REQDID=\"0\" REQIndex=\"4\" RCVDID=\"0\"/></CTRL>",
       [](CTestObject& o) {
         EXPECT_EQ(o.GetREQDataIndex(), 4);
         EXPECT_EQ(o.GetRCVDataIndex(), -1);
       }},
      {"bold and own font together read no font",
       std::string("<CTRL>") + kProperty + "UseBoldFont=\"1\" UseMyFont=\"1\" F_FaceName=\"Arial\"/></CTRL>",
       [](CTestObject& o) {
         EXPECT_STRNE(o.GetFont().lfFaceName, "Arial");
         EXPECT_EQ(std::memcmp(o.GetFont().lfFaceName, CTestObject().GetDefaultFont().lfFaceName, 32), 0);
       }},
      {"a face name is cut to 31 bytes",
       std::string("<CTRL>") + kProperty + "UseMyFont=\"1\" F_FaceName=\"" + std::string(40, 'F') +
           "\" F_Height=\"-12\" F_Weight=\"700\" F_Italic=\"1\" F_Quality=\"2\" F_ULine=\"0\" "
           "F_StrikeOut=\"1\"/></CTRL>",
       [](CTestObject& o) {
         const LOGFONTA f = o.GetFont();
         EXPECT_EQ(std::string(f.lfFaceName), std::string(31, 'F'));
         EXPECT_EQ(f.lfHeight, -12);
         EXPECT_EQ(f.lfWeight, 700);
         EXPECT_EQ(f.lfItalic, 1);
         EXPECT_EQ(f.lfQuality, 2);
         EXPECT_EQ(f.lfStrikeOut, 1);
         EXPECT_EQ(f.lfCharSet, 1);
         EXPECT_EQ(f.lfOutPrecision, 3);
         EXPECT_EQ(f.lfClipPrecision, 2);
         EXPECT_EQ(f.lfPitchAndFamily, 1);
       }},
      {"other children go to LoadObjectEX and Rect and BaseProperty in any order",
       std::string("<CTRL><Property X=\"1\"/>") + kProperty + "Name=\"n\"/><Rect right=\"9\"/></CTRL>",
       [](CTestObject& o) {
         EXPECT_EQ(o.GetName(), "n");
         EXPECT_EQ(o.GetRect().right, 9);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTestObject object;
    object.LoadObject(Element(c.xml));
    c.check(object);
  }
}

TEST_F(BaseObjectTest, WritingLeavesOutWhatTheObjectDoesNotUse) {
  CTestObject object;
  object.SetName("n");
  object.m_nSPREQ = 0;
  IXMLDOMElementPtr control = Saved(object);
  EXPECT_FALSE(Has(control, "BaseProperty", "SPREQIndex"));
  EXPECT_FALSE(Has(control, "BaseProperty", "F_FaceName"));
  CTestObject back;
  back.LoadObject(control);
  EXPECT_EQ(back.GetSPREQDataIndex(), -1);
  EXPECT_EQ(back.GetName(), "n");

  object.m_nSPREQ = 3;
  object.SetUseBoldFont(TRUE);
  object.SetUseMyFont(TRUE);
  control = Saved(object);
  EXPECT_TRUE(Has(control, "BaseProperty", "SPREQIndex"));
  EXPECT_FALSE(Has(control, "BaseProperty", "F_Height"));
  object.SetUseBoldFont(FALSE);
  EXPECT_TRUE(Has(Saved(object), "BaseProperty", "F_Height"));

  // The base itself writes no Type and keeps no special request index.
  CBaseObject plain;
  plain.Clear();
  plain.SetSPREQDataIndex(5);
  control = Saved(plain);
  EXPECT_EQ(control->getAttribute("Type").vt, VT_NULL);
  EXPECT_FALSE(Has(control, "BaseProperty", "SPREQIndex"));
}

TEST_F(BaseObjectTest, CloneAndCopyTakeTheCommonFieldsButNotTheLoadState) {
  CTestObject source;
  source.LoadObject(
      Element("<CTRL><Rect left=\"0\" top=\"0\" right=\"50\" bottom=\"20\"/>"
              "<BaseProperty Name=\"btn\" Title=\"t\" CTRLID=\"9\" TRID=\"100\" REQDID=\"2\" RCVDID=\"3\" "
              "AutoREQ=\"1\" REQIndex=\"5\" RCVIndex=\"6\" EKey=\"01\" UseSerialize=\"0\" FixBkgnd=\"1\" "
              "SPREQIndex=\"7\"/></CTRL>"));
  source.SetTypeName("Button");
  int parent = 0;
  source.SetParent(&parent);
  source.SetActiveRect(CRect(1, 1, 2, 2));
  source.SetReDrawMode(TRUE);
  source.SetJongCodeID(44);

  std::unique_ptr<CBaseObject> clone(source.Clone());
  ASSERT_NE(dynamic_cast<CTestObject*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetTypeName(), "Button");
  EXPECT_EQ(clone->GetName(), "btn");
  EXPECT_EQ(clone->GetCtrlID(), 9);
  EXPECT_EQ(clone->GetTRID(), 100);
  EXPECT_EQ(clone->GetREQDID(), 2);
  EXPECT_EQ(clone->GetRCVDID(), 3);
  EXPECT_TRUE(clone->IsAutoREQ());
  EXPECT_EQ(clone->GetREQDataIndex(), 5);
  EXPECT_EQ(clone->GetRCVDataIndex(), 6);
  EXPECT_EQ(clone->GetEventKey(), "01");
  EXPECT_FALSE(clone->IsSerialize());
  EXPECT_TRUE(clone->IsFixBkgnd());
  EXPECT_EQ(clone->GetSPREQDataIndex(), 7);
  EXPECT_EQ(clone->GetRect(), CRect(0, 0, 50, 20));
  // Not copied.
  EXPECT_EQ(clone->GetLoadedSize(), CSize(0, 0));
  EXPECT_EQ(clone->GetParent(), nullptr);
  EXPECT_EQ(clone->GetActiveRect(), CRect(0, 0, 0, 0));
  EXPECT_FALSE(clone->GetReDrawMode());
  EXPECT_EQ(clone->GetJongCodeID(), 0);
}

TEST_F(BaseObjectTest, ClearAndClearNetDataResetWhatTheySay) {
  CTestObject object;
  object.LoadObject(
      Element("<CTRL><Rect right=\"5\"/><BaseProperty CTRLID=\"3\" Name=\"x\" TRID=\"1\" REQDID=\"2\" "
              "RCVDID=\"3\" AutoREQ=\"1\" REQIndex=\"4\" RCVIndex=\"5\" Visible=\"0\" TabStop=\"0\"/></CTRL>"));
  object.SetActiveRect(CRect(1, 2, 3, 4));
  object.ClearNetData();
  EXPECT_EQ(object.GetTRID(), 0);
  EXPECT_EQ(object.GetREQDID(), 0);
  EXPECT_EQ(object.GetRCVDID(), 0);
  EXPECT_FALSE(object.IsAutoREQ());
  EXPECT_EQ(object.GetREQDataIndex(), -1);
  EXPECT_EQ(object.GetRCVDataIndex(), -1);
  EXPECT_EQ(object.GetName(), "x");

  object.Clear();
  EXPECT_EQ(object.GetName(), "");
  EXPECT_EQ(object.GetCtrlID(), 0);
  EXPECT_EQ(object.GetRect(), CRect(0, 0, 0, 0));
  EXPECT_TRUE(object.IsVisible());
  EXPECT_TRUE(object.IsTabStop());
  EXPECT_EQ(object.GetTextColor(), ::GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(object.GetPositionMode(), 1);
  EXPECT_EQ(object.GetActiveRect(), CRect(1, 2, 3, 4));  // Clear keeps it
  EXPECT_EQ(object.GetLoadedSize(), CSize(5, 0));        // and the loaded size

  // Setting a data id of 0 resets its index; another value keeps it.
  object.SetREQDataIndex(8);
  object.SetREQDID(4);
  EXPECT_EQ(object.GetREQDataIndex(), 8);
  object.SetREQDID(0);
  EXPECT_EQ(object.GetREQDataIndex(), -1);
}

TEST(EventKeyTest, OnlyEntriesOfTheScriptKindCount) {
  formparts::CEventEntryArray entries;
  for (const auto& [kind, check] : {std::pair{3, 1}, {1, 1}, {3, 0}, {3, 5}, {2, 0}, {3, 0}})
    entries.Add(formparts::EVENT_ENTRY{kind, check});
  CString key = "stale";
  CBaseObject::SetEventKey(&entries, key);
  EXPECT_EQ(key, "1010");
  CBaseObject::SetEventKey(nullptr, key);
  EXPECT_EQ(key, "");
  CTestObject object;
  object.SetEventKey(&entries);
  EXPECT_EQ(object.GetEventKey(), "1010");
}

TEST(GetAttibuteTest, AnswersTheValueOrTheDefault) {
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  IXMLDOMDocument2Ptr document;
  ASSERT_TRUE(SUCCEEDED(document.CreateInstance(CLSID_DOMDocument)));
  ASSERT_EQ(document->loadXML(_bstr_t("<P A=\"12\"/>")), VARIANT_TRUE);
  EXPECT_STREQ(
      static_cast<const char*>(_bstr_t(CBaseObject::GetAttibute(document->GetdocumentElement(), "A", _variant_t(1L)))),
      "12");
  EXPECT_EQ(static_cast<long>(CBaseObject::GetAttibute(document->GetdocumentElement(), "B", _variant_t(7L))), 7);
  EXPECT_THROW(CBaseObject::GetAttibute(nullptr, "A", _variant_t(1L)), _com_error);
  ::CoUninitialize();
}

}  // namespace baseobject_test
