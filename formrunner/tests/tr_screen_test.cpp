// The TR layer on a loaded screen: a reply spread into a drawn static of the form, with the
// Screen object's events reaching the form's script and the script answering a request field.
#include "tr_test_support.h"

namespace {

using screentest::CFormWriter;
using screentest::ScreenTest;

class TrScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::filesystem::create_directories(Folder() + "/TRTable");
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    CEgMainDataMananger::Instance().Clear();
  }
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    ScreenTest::TearDown();
  }
};

TEST_F(TrScreenTest, AReplyFillsTheFormAndRaisesTheScreenEvents) {
  trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                          "<TR Type='0' Server='0' Encryption='0' Transmission='1130'>"
                          "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='3' perUnit='0'/></I>"
                          "<O Kind='Out'><Data ID='1' Unique='1' type='1' Size='6' perUnit='5'/>"
                          "<Data ID='2' Unique='2' type='2' Size='4' perUnit='1' Unit='-2' Decimal='2'/></O></TR>");
  CFormWriter form;
  formparts::CBaseObject* price = form.Add("Static", "price", CRect(10, 10, 120, 30), 101);
  price->SetTRID(1);
  price->SetRCVDID(2);
  price->SetRCVDataIndex(2);
  price->SetAutoREQ(TRUE);
  form.SetScript(
      "function Screen::OnNotifyDataLoad(tr, ok) { Screen.String += 'load ' + tr + ' ' + ok + ';'; return 0; }\n"
      "function Screen::OnNotifyDataLoadFinished(tr) { Screen.String += 'done ' + tr + ';'; }\n"
      "function Screen::OnNotifyReqData(tr, g, i) { Screen.String += 'ask ' + g + ' ' + i + ';'; return 'Q'; }\n",
      screentest::AllEvents());
  form.Write(Folder(), "quote");
  CWrappingScreen facade;
  ASSERT_EQ(Load(facade, "quote"), 1);
  CScreenManager* manager = facade.GetScreenManager();
  CScreenTRLink link(manager);
  CBaseTRManager trManager(&link);
  const std::vector<CBaseTREntity*> automatic = CScreenTRLink::StartScreen(trManager, *manager);
  ASSERT_EQ(automatic.size(), 1u);
  trManager.SendRequest(automatic[0], FALSE, TRUE);
  const std::string reply = trtest::Field("cu2701", 6) + trtest::BigEndian(7423050);
  ASSERT_TRUE(trManager.ReceiveData(1130, reinterpret_cast<const BYTE*>(reply.data()),
                                    static_cast<int>(reply.size()), FALSE));
  EXPECT_STREQ(manager->GetScreen().GetString(), "ask -1 0;load 1 true;done 1;");
  formparts::CBaseObject* shown = nullptr;
  for (CIFControl* control : manager->GetControls())
    if (control->GetBaseObject()->GetName() == "price") shown = control->GetBaseObject();
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown->GetTitle(), "74230.50") << "no symbol known: Unit and Decimal";
}

}  // namespace
