// The Screen and MainAPI objects' members, called from form scripts: screen data and its
// conversions, data IDs, code records and handles, settings files, shell opens, message
// boxes, timers and the host's answers.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/detail/process.h"
#include "platform/testing/display.h"
#include "platform/winfile.h"
#include "formrunner/scriptdatamaker.h"
#include "screentest.h"
#include "tr_test_support.h"

namespace screenmembers_test {

using screentest::CFormWriter;
using screentest::ScreenTest;

// Widens byte by byte, which is right for ASCII text alone. Scripts with full-width letters are
// therefore passed as char16_t literals.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A record of the symbol master's, never read by the runtime: only its address travels.
alignas(8) char g_symbol[64];
// The host interface passes records as a long, so the address is kept in that form. Tests compare
// it with what the host receives and check that a script never sees it.
const long kSymbolAddress = static_cast<long>(reinterpret_cast<uintptr_t>(g_symbol));

// A host that answers every question with a value of its own and records what it was asked.
class CAnsweringHost : public screentest::CTestHost {
 public:
  // One line of text per question, in call order. Tests clear it before a step and then compare
  // the whole list, so an extra call shows up too.
  std::vector<std::string> asked;
  struct Request {
    int nTrCode, nDataLen, nKind, nServer, nReplyForm;
    std::string data;
  };
  std::vector<Request> requests;
  // Record addresses differ from run to run, so they are kept here as numbers and not written into
  // the text lines.
  std::vector<long> records;  // record numbers the host was handed
  // The record most recently handed out by OnGetBaseFormBaseCodeInfo. The host allocates it but
  // doesn't free it itself; tests use just its address, since the script can release the record.
  CODE_PARAM* lastBaseCodeInfo = nullptr;

  void Ask(const std::string& what) { asked.push_back(what); }

  int OnSetBaseFormReqData(void*, BYTE* pRecord, int) override {
#pragma pack(push, 1)
    // Mirrors the packed record: five integers take 20 bytes and the pointer follows at once. With
    // normal alignment a 64-bit compiler would place the pointer at 24 and read the wrong bytes.
    struct Raw {
      int nTrCode, nDataLen, nKind, nServer, nReplyForm;
      BYTE* pData;
    } raw;
#pragma pack(pop)
    std::memcpy(&raw, pRecord, sizeof raw);
    // The bytes are copied by length, not up to a zero, so the request can be examined after the
    // sender's buffer has changed or gone.
    requests.push_back({raw.nTrCode, raw.nDataLen, raw.nKind, raw.nServer, raw.nReplyForm,
                        std::string(reinterpret_cast<const char*>(raw.pData), static_cast<size_t>(raw.nDataLen))});
    return 1;
  }
  int OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int nKind, long lParam) override {
    // Reads six bytes at offset 34, that is bytes 34 to 39 of the record. The text has no
    // terminator there, hence the explicit length.
    const std::string code(reinterpret_cast<const char*>(pCodeInfo) + 34, 6);
    Ask("codeinfo " + code + " " + std::to_string(nKind) + " " + std::to_string(lParam));
    // The three known codes give 1. "XXIF26" is among them because it is what six characters of
    // 'XXIF2601' leave, which shows that the code was cut at the given length.
    return code == "IF2601" || code == "XXIF26" || code == "cu2701" ? 1 : 0;
  }
  void OnSetBaseFormStringtoStatusBar(CString strText) override { Ask(std::string("status ") + strText.GetString()); }
  // A push: four integers (the fourth its kind), then the body's address.
  void OnGetBaseFormAUTORCVINFO(void* pOut, BYTE* pPush) override {
    auto* info = static_cast<formrunner::AUTO_RCV_INFO*>(pOut);
    // Four integers fill bytes 0 to 15, so the kind is at byte 12 and the body's address starts at
    // byte 16. Copying avoids reading a pointer from an unaligned place.
    int head[4];
    std::memcpy(head, pPush, sizeof head);
    info->nReserved = head[2];
    info->nTRNumber = head[3];
    std::memcpy(&info->pData, pPush + sizeof head, sizeof info->pData);
  }
  int OnSetBaseFormReqUpdate(void*, BYTE* pList, long) override {
    formrunner::TR_REALTIME_RECORD record;
    // The incoming list is a small record that points to the entries. It is copied to the stack,
    // but the entries are read in place and must live for the call.
    std::memcpy(&record, pList, sizeof record);
    std::string keys;
    for (int i = 0; i < record.nCount; ++i) {
      // Entries lie at a fixed stride and the first 40 characters of each hold the blank-padded
      // key. The keys are joined without a separator, so two symbols would run together in the
      // expected text.
      const char* entry = reinterpret_cast<const char*>(record.pEntries) + i * formrunner::kRealtimeEntryLength;
      keys += CString(entry, 40).Trim().GetString();
    }
    Ask(std::string(record.nOn != 0 ? "register " : "unregister ") + keys);
    return 1;
  }
  void OnOpenScreen(const char* lpszScreen, long nMode, long nDataId) override {
    Ask(std::string("open ") + lpszScreen + " " + std::to_string(nMode) + " " + std::to_string(nDataId));
  }
  void OnPopUpScreen(const char* lpszScreen, long nUnused, long nDataId, long nLeft, long nTop) override {
    Ask(std::string("popup ") + lpszScreen + " " + std::to_string(nUnused) + " " + std::to_string(nDataId) + " " +
        std::to_string(nLeft) + " " + std::to_string(nTop));
  }
  void OnSetBaseFormTitle(CString strTitle) override { Ask(std::string("title ") + strTitle.GetString()); }
  void OnDestroyScreen(int nCode) override { Ask("destroy " + std::to_string(nCode)); }
  CString OnGetUserInfo(long nKind) override {
    Ask("userinfo " + std::to_string(nKind));
    return "user";
  }
  long OnGetBaseFormHostDateTime(long nKind) override {
    Ask("datetime " + std::to_string(nKind));
    // A fixed answer, like the others in this class. The table in
    // HostMembersReachTheirHostOperation repeats these values, so change both together.
    return 20260105;
  }
  CString OnGetBaseFormOrderShortCodeToFullCode(const char* lpszCode) override {
    Ask(std::string("fullcode ") + lpszCode);
    return "CFFEX IF2601";
  }
  long OnGetBaseFormCommission() override {
    Ask("commission");
    return 15;
  }
  long OnGetBaseFormTax(long nKind) override {
    Ask("tax " + std::to_string(nKind));
    return 300;
  }
  long OnGetBaseFormTradeUnit(long nCodeTable) override {
    records.push_back(nCodeTable);
    return 200;
  }
  long OnGetBaseFormAccountKind(CString strAccount) override {
    Ask(std::string("accountkind ") + strAccount.GetString());
    return 2;
  }
  CString OnGetBaseFormDelayFlag(const char* lpszCode) override {
    Ask(std::string("delay ") + lpszCode);
    return "N";
  }
  BOOL OnGetBaseFormCheckUserCert(int nValue) override {
    Ask("cert " + std::to_string(nValue));
    return TRUE;
  }
  BOOL OnGetBaseFormCheckPrivateSecurity() override {
    Ask("security");
    return TRUE;
  }
  CString OnGetBaseFormGetCodeData(CString strCode, long nKind) override {
    Ask(std::string("codedata ") + strCode.GetString() + " " + std::to_string(nKind));
    return "CFFEX";
  }
  long OnGetBaseFormGetDecimalUnit(long nCodeInfo) override {
    records.push_back(nCodeInfo);
    return 1;
  }
  CString OnGetBaseFormGetCodeTableInfo(long nCodeTable, long nField) override {
    records.push_back(nCodeTable);
    return CString("field") + CString(std::to_string(nField).c_str());
  }
  long OnGetBaseFormGetCodeRecord(CString strCode) override {
    Ask(std::string("coderecord ") + strCode.GetString());
    // One code is known and others give 0, which lets a test see how an unknown symbol reaches the
    // script.
    return strCode == "IF2601" ? kSymbolAddress : 0;
  }
  long OnGetBaseFormBaseCodeInfo(long nCodeTable) override {
    records.push_back(nCodeTable);
    // A fresh record for each question, so its address differs from the symbol's and the two kinds
    // of handle can be told apart.
    lastBaseCodeInfo = new CODE_PARAM;
    InitCodeParam(lastBaseCodeInfo);
    return static_cast<long>(reinterpret_cast<uintptr_t>(lastBaseCodeInfo));
  }
  long OnGetBaseFormGetCodeRecordByShortCode(CString strCode, long nKind) override {
    Ask(std::string("shortcode ") + strCode.GetString() + " " + std::to_string(nKind));
    // Gives the same address as OnGetBaseFormGetCodeRecord whatever the code is. The handle test
    // relies on this to show that one record keeps one handle.
    return kSymbolAddress;
  }
  CString OnGetBaseFormGetThemeInfo(CString strTheme, long nKind) override {
    Ask(std::string("theme ") + strTheme.GetString() + " " + std::to_string(nKind));
    return "dark";
  }
  void OnSetBaseFormSetDataInfo(long nKind, CString strValue) override {
    Ask("datainfo " + std::to_string(nKind) + " " + strValue.GetString());
  }
  BOOL OnGetBaseFormInvestorConfirm(int nFirst, int nSecond) override {
    Ask("investor " + std::to_string(nFirst) + " " + std::to_string(nSecond));
    return TRUE;
  }
  CString OnGetBaseFormGetIOSNationName(CString strIsoCode) override {
    Ask(std::string("nation ") + strIsoCode.GetString());
    return "China";
  }
};

// A program's object behind a data ID made without a screen.
class CMaker : public _ISCRIPTDATA {
 public:
  std::vector<long> ids;
  // Records the ID so that a test can see which IDs were routed to this object and which went
  // elsewhere.
  void OnSendScriptDataID(long nDataId) override { ids.push_back(nDataId); }
  void OnDestroyScreen() override {}
};

class ScreenMembersTest : public ScreenTest {
 protected:
  // Loads a form of the script (every event let through) with the answering host.
  CScreen& Open(CWrappingScreen& facade, const char* lpszName, const char* lpszScript = "var loaded = 1;\n") {
    CFormWriter form;
    form.SetScript(lpszScript, screentest::AllEvents());
    form.Write(Folder(), lpszName);
    // The host is bound to the screen opened last. When a test opens two screens, the second call
    // moves the binding.
    answers_.facade = &facade;
    const CString path = CWrappingScreen::GetScreenPath(lpszName);
    // A data ID of -1 means that no data came with the opening. The check doesn't stop the
    // function, because a fatal assertion can't be used where a value is returned.
    EXPECT_EQ(facade.LoadScreen(path, CRect(0, 0, 0, 0), &parent_, &answers_, 100, -1), 1);
    return facade.GetScreenManager()->GetScreen();
  }
  // Runs the statements, then answers the expression's value as text ("<failed>" when the
  // script stopped with an error).
  static std::string Eval(CScreen& screen, const std::u16string& statements, const std::u16string& expression) {
    screen.SetString("<failed>");
    // The leading empty text turns a number, null or undefined into text, so a call without a
    // result reads "undefined". The brackets keep a whole conditional or sum together.
    const std::u16string code = statements + u"\nScreen.String = '' + (" + expression + u");\n";
    screen.RunScriptText(code.c_str());
    return screen.GetString().GetString();
  }
  static std::string Eval(CScreen& screen, const std::string& statements, const std::string& expression) {
    // For ASCII scripts; it widens both parts and shares the other overload's error marker.
    return Eval(screen, Wide(statements), Wide(expression));
  }
  bool Logged(const std::string& part) const {
    // Looks for a part of a line, so callers needn't repeat the whole wording of a log entry.
    for (const std::string& line : LogLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // A fixture member outlives the facades, which are locals of the test bodies, so the host is
  // still there while a screen closes.
  CAnsweringHost answers_;
};

// ---- Screen data ---------------------------------------------------------------------------------

TEST_F(ScreenMembersTest, ScreenDataConversionsKeepToTheirBufferAndByteOrder) {
  CWrappingScreen facade;
  // All cases run on this one screen in table order, and buffers carry over from case to case.
  // "The remade buffer is spaces" reads the buffer remade one case earlier, so reordering or
  // removing a row can break those below it.
  CScreen& screen = Open(facade, "data");
  struct Case {
    const char* name;
    const char* statements;
    const char* expression;
    const char* expected;
  };
  // Conv members use network byte order and the plain ones host order. As SHORT, -2 is stored as
  // FF FE: read back in network order it is 65534 unsigned, in host order 0xFEFF, which is 65279.
  // As LONG, 258 is stored as 00 00 01 02, which the host reads as 0x02010000 = 33619968. In the
  // row on reads past the end three empty texts are joined with the length of a fourth, so "0"
  // proves that all four were empty.
  const Case cases[] = {
      {"length 0 keeps an entry without buffer", "MakeData(1, 0); ActiveData(1); SetActData(0, 0, 'x', 'STR');",
       "GetActData(0, 1, 'STR') + '|' + MakeData(1, 0)", "|1"},
      {"remaking the current key leaves none current",
       "MakeData(2, 4); ActiveData(2); SetActData(0, 4, 'abcd', 'STR'); MakeData(2, 4);", "GetActData(0, 4, 'STR')",
       ""},
      {"the remade buffer is spaces", "ActiveData(2);", "'[' + GetActData(0, 4, 'STR') + ']'", "[    ]"},
      {"XNUM right-aligned on a fresh buffer", "MakeData(3, 6); ActiveData(3); SetConvActData(0, 6, '123', 'XNUM');",
       "'[' + GetActData(0, 6, 'STR') + ']' + GetConvActData(0, 6, 'XNUM')", "[   123]123.000000"},
      {"XNUM keeps the bytes before the value", "SetActData(0, 6, 'abcdef', 'STR'); SetConvActData(2, 4, '7', 'XNUM');",
       "GetActData(0, 6, 'STR')", "abcde7"},
      {"SHORT and USHORT over FF FE", "MakeData(4, 2); ActiveData(4); SetConvActData(0, 2, '-2', 'SHORT');",
       "GetConvActData(0, 2, 'SHORT') + ' ' + GetConvActData(0, 2, 'USHORT') + ' ' + GetActData(0, 2, 'USHORT')",
       "-2 65534 65279"},
      {"STR cut at a zero byte",
       "MakeData(5, 5); ActiveData(5); SetConvActData(0, 5, 'ab', 'STRN'); SetActData(3, 2, 'cd', 'STR');",
       "GetActData(0, 5, 'STR') + '|' + GetConvActData(3, 2, 'STR')", "ab|cd"},
      {"LONG in network and host order", "MakeData(6, 4); ActiveData(6); SetConvActData(0, 4, '258', 'LONG');",
       "GetConvActData(0, 4, 'LONG') + ' ' + GetActData(0, 4, 'LONG')", "258 33619968"},
      {"ULONG above the signed range shows negative", "SetConvActData(0, 4, '4294967295', 'ULONG');",
       "GetConvActData(0, 4, 'ULONG')", "-1"},
      {"DOUBLE", "MakeData(7, 8); ActiveData(7); SetActData(0, 8, '2.5', 'DOUBLE');",
       "GetActData(0, 8, 'DOUBLE') + ' ' + GetConvActData(0, 8, 'DOUBLE')", "2.500000 2.500000"},
      {"writes past the end change nothing",
       "MakeData(8, 4); ActiveData(8); SetActData(2, 4, 'wxyz', 'STR'); SetConvActData(3, 2, '1', 'SHORT');"
       "SetActData(0, 8, '1', 'DOUBLE'); SetConvActData(-1, 2, 'ab', 'STR'); SetConvActData(0, 5, '1', 'LONG');",
       "'[' + GetActData(0, 4, 'STR') + ']'", "[    ]"},
      {"reads past the end or wider than the type are empty", "",
       "GetActData(2, 4, 'STR') + GetConvActData(4, 1, 'STR') + GetConvActData(0, 3, 'SHORT') +"
       "GetConvActData(0, 5, 'LONG').length",
       "0"},
      {"unknown types do nothing", "SetConvActData(0, 4, 'abcd', 'str'); SetActData(0, 4, '12', 'XNUM');",
       "'[' + GetActData(0, 4, 'STR') + ']' + GetConvActData(0, 4, 'WORD')", "[    ]"},
      {"no buffer is current after RemoveActData", "RemoveActData(); SetActData(0, 1, 'x', 'STR');",
       "GetActData(0, 1, 'STR') + '|'", "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed row doesn't end the loop, but its buffers may then differ for the rows that follow,
    // so look at the first failure before the others.
    EXPECT_EQ(Eval(screen, c.statements, c.expression), c.expected);
  }
}

TEST_F(ScreenMembersTest, SendActMakeTRDataHandsTheCurrentBufferToTheHostWithinItsLength) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "raw");
  // Without a current buffer the call gives 0 and the host isn't asked; the count of one request
  // below confirms it.
  EXPECT_EQ(Eval(screen, "", "SendActMakeTRData(1120, 6, 0, 1, 0)"), "0");  // no current buffer
  EXPECT_EQ(Eval(screen, "MakeData(9, 6); ActiveData(9); SetConvActData(0, 6, '42', 'XNUM');",
                 "SendActMakeTRData(1120, 6, 0, 1, 2)"),
            "1");
  ASSERT_EQ(answers_.requests.size(), 1u);
  // The arguments 1120, 6, 0, 1, 2 arrive in that order. The value 42 was right-aligned in six
  // bytes, so the host gets four spaces before it.
  const CAnsweringHost::Request& r = answers_.requests[0];
  EXPECT_EQ(r.nTrCode, 1120);
  EXPECT_EQ(r.nDataLen, 6);
  EXPECT_EQ(r.nKind, 0);
  EXPECT_EQ(r.nServer, 1);
  EXPECT_EQ(r.nReplyForm, 2);
  EXPECT_EQ(r.data, "    42");
  // A length past the buffer would have the host read beyond it.
  EXPECT_EQ(Eval(screen, "", "SendActMakeTRData(1120, 7, 0, 1, 0)"), "0");
  // The buffer has 6 bytes and 7 were asked for, so the call is refused before the host is reached
  // and the count stays at one.
  EXPECT_EQ(answers_.requests.size(), 1u);
  EXPECT_TRUE(Logged("SendActMakeTRData"));
}

// ---- Data IDs --------------------------------------------------------------------------------------

TEST_F(ScreenMembersTest, DataIDsKeepOnePairPerNameAndMoveDownWhenOneGoes) {
  CWrappingScreen facade;
  // The handler appends the ID it is given, so the text shows how often the event came and with
  // which number.
  CScreen& screen = Open(facade, "ids",
                         "function Screen::OnEventReceiveDataID(id) { Screen.String += 'id' + id + ';'; }\n");
  // Names that differ in letter case or width are one name.
  EXPECT_EQ(Eval(screen, u"var id = MakeDataID(); SetDataValue(id, 'Code', '1'); SetDataValue(id, 'CODE', '2');"
                         u"SetDataValue(id, 'ＣＯＤＥ', '3');",
                 u"GetDataValue(id, 'code', 0) + GetDataValue(id, 'ｃｏｄｅ', 1) + '|' +"
                 u"GetDataValue(id, 'Code', 0)"),
            "33|");
  // The three writes leave one pair holding '3'. A last argument of 0 reads it and leaves it,
  // while 1 reads it and takes it away. The third read therefore finds nothing, gives an empty
  // text and logs the name as it was asked.
  EXPECT_TRUE(Logged("Not existed Data Name : [Code]"));
  // Removing a moves the later IDs down by one, so the data made under c is now found at c - 1. A
  // script that stored an ID must allow for this.
  EXPECT_EQ(Eval(screen,
                 "var a = MakeDataID(), b = MakeDataID(), c = MakeDataID(); SetDataValue(c, 'k', 'third');"
                 "RemoveDataID(a);",
                 "GetDataValue(c - 1, 'k', 0)"),
            "third");
  EXPECT_EQ(Eval(screen, "GetDataValue(99, 'k', 0)", "1"), "1");
  // An unknown ID is logged with eight digits, and the script goes on to its end.
  EXPECT_TRUE(Logged("Not existed Data ID : [00000099]"));
  // SendDataID raises the Screen's own event, never for -1.
  screen.SetString("");
  screen.RunScriptText(u"SendDataID(-1); SendDataID(4);");
  // Two calls but one entry: -1 raised no event, while 4 raised one although nothing was stored
  // under it.
  EXPECT_STREQ(screen.GetString(), "id4;");
}

TEST_F(ScreenMembersTest, DataMakersAndOtherScreensObjects) {
  CWrappingScreen facade, other;
  CScreen& screen = Open(facade, "maker");
  // This second Open moves the host's facade to the other screen, which is enough here because the
  // calls tested don't go through the host.
  CScreen& otherScreen = Open(other, "othermaker");
  CMaker maker;
  // An ID made by the program with no screen behind it. It comes from the same numbering as the
  // screens' IDs, so the next one made in a script is one higher.
  const long programId = CWrappingScreen::StaticMakeDataID(&maker);
  const std::string idText = std::to_string(programId);
  EXPECT_EQ(Eval(otherScreen, "var mine = MakeDataID();", "mine"), std::to_string(programId + 1));
  EXPECT_EQ(Eval(screen, "SendDataID2I(" + idText + "); SendDataID2I(" + std::to_string(programId + 1) + ");", "1"),
            "1");
  // Two IDs were sent but the object got just its own; the other belongs to a screen.
  EXPECT_EQ(maker.ids, std::vector<long>{programId});
  otherScreen.SetString("other");
  EXPECT_EQ(Eval(screen, "var theirs = GetDataMaker(" + std::to_string(programId + 1) + ");",
                 "theirs.String + '|' + GetDataMaker(" + idText + ") + '|' + GetOtherScreenObject('othermaker') + '|' +"
                 "GetScreenObject().MakeData(1, 0) + '|' + GetParentScreenObject()"),
            "other|null|null|1|null");
  // The other screen closes: its object stays in the script but its use is a script error.
  other.DestroyScreen();
  // The variable still exists in the first screen's script, yet using it ends the script with an
  // error, so the marker stays. The next check shows that the first screen itself keeps working.
  EXPECT_EQ(Eval(screen, "", "theirs.String"), "<failed>");
  EXPECT_EQ(Eval(screen, "", "GetTitle()"), "test form");
}

// A host that opens the screens a script asks for as the outer hosts do: a new screen over
// the parent, loaded with the data ID.
class COpeningHost : public CAnsweringHost {
 public:
  // The window the opened screens are placed on. It must be set before a script opens anything.
  CWnd* parent = nullptr;
  std::vector<std::unique_ptr<screentest::CTestHost>> hosts;  // outlive their screens
  // Members are destroyed in reverse order, so this list has to stay below the hosts, or closing
  // screens could call a host that has gone. Both lists grow together, and one index names a
  // screen and its host.
  std::vector<std::unique_ptr<CWrappingScreen>> opened;

  void Open(const char* lpszScreen, long nDataId) {
    opened.push_back(std::make_unique<CWrappingScreen>());
    hosts.push_back(std::make_unique<screentest::CTestHost>());
    // The host must know its facade before loading, since loading already runs scripts and events
    // that can call back.
    hosts.back()->facade = opened.back().get();
    opened.back()->LoadScreen(CWrappingScreen::GetScreenPath(lpszScreen), CRect(0, 0, 0, 0), parent, hosts.back().get(),
                              100, nDataId);
  }
  void OnOpenScreen(const char* lpszScreen, long, long nDataId) override { Open(lpszScreen, nDataId); }
  void OnPopUpScreen(const char* lpszScreen, long, long nDataId, long, long) override { Open(lpszScreen, nDataId); }
};

TEST_F(ScreenMembersTest, ScreensOpenedWithADataIDReadTheValuesTheirOpenerSet) {
  CFormWriter opened;
  // The handler reads QTY twice. The first read takes the value away, so the second one must give
  // an empty text, which is why the expected texts end in a slash.
  opened.SetScript(
      "function Screen::OnEventReceiveDataID(id) {\n"
      "  Screen.String = GetDataValue(id, 'CODE', 0) + '/' + GetDataValue(id, 'QTY', 1) + '/' +\n"
      "      GetDataValue(id, 'QTY', 0);\n"
      "}\n",
      screentest::AllEvents());
  opened.Write(Folder(), "opened");
  CFormWriter opener;
  opener.SetScript("var loaded = 1;\n", screentest::AllEvents());
  opener.Write(Folder(), "opener");
  // Declared before the facade, so the opener closes first while the host it calls is still alive.
  COpeningHost host;
  host.parent = &parent_;
  CWrappingScreen facade;
  host.facade = &facade;
  ASSERT_EQ(facade.LoadScreen(CWrappingScreen::GetScreenPath("opener"), CRect(0, 0, 0, 0), &parent_, &host, 100, -1),
            1);
  CScreen& screen = facade.GetScreenManager()->GetScreen();
  // The screens are loaded within the OpenScreen and PopUpScreen calls, so each one reads its
  // values before the next statement runs. That is why setting QTY to 4 between the calls changes
  // the pop-up alone.
  screen.RunScriptText(
      u"var id = MakeDataID(); SetDataValue(id, 'CODE', 'IF2601'); SetDataValue(id, 'QTY', '3');\n"
      u"OpenScreen('opened', 0, id); SetDataValue(id, 'QTY', '4'); PopUpScreen('opened', 0, id, 10, 20);\n"
      u"OpenScreen('opened', 1, -1);\n");
  ASSERT_EQ(host.opened.size(), 3u);
  // The first took QTY away; the opener set it again for the pop-up.
  EXPECT_STREQ(host.opened[0]->GetScreenManager()->GetScreen().GetString(), "IF2601/3/");
  EXPECT_STREQ(host.opened[1]->GetScreenManager()->GetScreen().GetString(), "IF2601/4/");
  EXPECT_STREQ(host.opened[2]->GetScreenManager()->GetScreen().GetString(), "");  // no data ID, no event
}

TEST_F(ScreenMembersTest, AScreenInsideAnotherFindsItsContainingScreen) {
  CWrappingScreen outer;
  CScreen& outerScreen = Open(outer, "outer");
  outerScreen.SetString("outer");
  CFormWriter form;
  form.SetScript("var inner = 1;\n", screentest::AllEvents());
  form.Write(Folder(), "inner");
  // The windows between the containing manager and the inner one: a sub-screen control
  // (one), a split pane inside it (two); three is too deep.
  for (int depth = 1; depth <= 3; ++depth) {
    SCOPED_TRACE(depth);
    std::vector<std::unique_ptr<CWnd>> between;
    // The chain starts at the outer manager, and each new window becomes the parent of the next.
    // The inner screen is then loaded on the last of them.
    CWnd* parent = outer.GetScreenManager();
    for (int i = 0; i < depth; ++i) {
      between.push_back(std::make_unique<CWnd>());
      ASSERT_TRUE(between.back()->Create(nullptr, "between", WS_CHILD, CRect(0, 0, 200, 200), parent, 1));
      parent = between.back().get();
    }
    CWrappingScreen inner(1);
    screentest::CTestHost host;
    host.facade = &inner;
    ASSERT_EQ(inner.LoadScreen(CWrappingScreen::GetScreenPath("inner"), CRect(0, 0, 100, 100), parent, &host, 100, -1),
              1);
    CScreen& innerScreen = inner.GetScreenManager()->GetScreen();
    // The null test comes first because reading a member of null would stop the script and give
    // the error marker in place of 'none'.
    EXPECT_EQ(Eval(innerScreen, "var up = GetParentScreenObject();", "up == null ? 'none' : up.String"),
              depth < 3 ? "outer" : "none");
    // The inner screen goes before the windows it stands on, and those go from the innermost
    // outwards, so no window is destroyed along with its parent while something still refers to
    // it.
    inner.DestroyScreen();
    for (auto it = between.rbegin(); it != between.rend(); ++it) (*it)->DestroyWindow();
  }
  // A screen of its own has none.
  EXPECT_EQ(Eval(outerScreen, "", "GetParentScreenObject()"), "null");
}

// ---- Code records and handles -------------------------------------------------------------------

TEST_F(ScreenMembersTest, CodeRecordsCrossAsHandlesAndUnknownHandlesAreRefused) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "codes");
  // The handle is printed by the script and parsed back. If the script failed, the marker is no
  // number and the conversion throws, which ends the test here.
  const long found = std::stol(Eval(screen, "var p = NewCodeParam('XXIF2601', 6, 3);", "p"));
  EXPECT_GT(found, 0);
  EXPECT_EQ(answers_.asked.back(), "codeinfo XXIF26 1 3");  // the first six bytes, ending at byte 39
  // Compares inside the script, because the number of a second handle isn't fixed. The next line
  // shows that a code the host refuses gives 0 and no handle.
  EXPECT_EQ(Eval(screen, "", "NewCodeParam('IF2601', 6, 3) > 0"), "true");
  EXPECT_EQ(Eval(screen, "", "NewCodeParam('IH2601', 6, 3)"), "0");
  LogLines().clear();
  EXPECT_EQ(Eval(screen, "ReleaseCodeParam(0, p, 0);", "1"), "1");
  // The first release must be silent. The same handle released again below is unknown by then and
  // is logged.
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(Eval(screen, "ReleaseCodeParam(0, p, 0);", "1"), "1");
  EXPECT_TRUE(Logged("ReleaseCodeParam"));

  // MainAPI: a symbol handle in, the symbol's record to the host.
  const std::string symbol = Eval(screen, "var s = GetCodeInfo('IF2601');", "s");
  EXPECT_NE(std::stol(symbol), 0);
  // The script's number is a handle and not the record's address, so a script can't make up a
  // number that the host would take for a pointer.
  EXPECT_NE(std::stol(symbol), kSymbolAddress);
  EXPECT_EQ(Eval(screen, "", "GetCodeInfo('nothing')"), "0");
  EXPECT_EQ(Eval(screen, "", "GetTradeUnit(s) + ' ' + GetCodeTableInfo(s, 5)"), "200 field5");
  // The host answers with the same record as before, and the script gets the same handle for it.
  EXPECT_EQ(Eval(screen, "", "GetCodeInfoByShortCode('IF01', 2) == s"), "true");
  const std::string base = Eval(screen, "var b = GetBaseCodeInfo(s);", "b");
  ASSERT_NE(answers_.lastBaseCodeInfo, nullptr);
  EXPECT_EQ(Eval(screen, "", "GetDecimalUnit(b)"), "1");
  const long baseAddress = static_cast<long>(reinterpret_cast<uintptr_t>(answers_.lastBaseCodeInfo));
  // The host got real addresses again: the symbol's for GetTradeUnit, GetCodeTableInfo and
  // GetBaseCodeInfo, then the base record's for GetDecimalUnit.
  EXPECT_EQ(answers_.records, (std::vector<long>{kSymbolAddress, kSymbolAddress, kSymbolAddress, baseAddress}));
  // A handle of the wrong kind, an unknown number, a released record: neutral, logged, the
  // host not asked.
  LogLines().clear();
  answers_.records.clear();
  // Four refused calls each give 0, so their sum is 0, and each adds one log line. s and b are
  // valid handles but each is used for the other's kind of record.
  EXPECT_EQ(Eval(screen, "", "GetDecimalUnit(s) + GetTradeUnit(b) + GetTradeUnit(123456) + GetBaseCodeInfo(777)"), "0");
  EXPECT_TRUE(answers_.records.empty());
  EXPECT_EQ(LogLines().size(), 4u);
  LogLines().clear();
  EXPECT_EQ(Eval(screen, "ReleaseBaseCodeInfo(b); ReleaseBaseCodeInfo(0);", "GetDecimalUnit(b)"), "0");
  // One line for three calls: releasing b succeeds and releasing 0 is ignored without a log entry,
  // so the line comes from GetDecimalUnit with the released handle.
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(Eval(screen, "ReleaseBaseCodeInfo(b);", "1"), "1");
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_TRUE(Logged("ReleaseBaseCodeInfo"));
}

// ---- Host answers ------------------------------------------------------------------------------------

TEST_F(ScreenMembersTest, HostMembersReachTheirHostOperation) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "answers");
  struct Case {
    const char16_t* expression;
    const char* result;
    const char* asked;  // nullptr: nothing
  };
  // Members without a result read "undefined", and a TRUE from the host reaches the script as the
  // number 1. The last two rows have no host question, as no such screen is open and this form has
  // no TR.
  const Case cases[] = {
      {u"GetUserInfo(3)", "user", "userinfo 3"},
      {u"GetHostDateTime(1)", "20260105", "datetime 1"},
      {u"GetOrderShortCodeToFullCode('IF01')", "CFFEX IF2601", "fullcode IF01"},
      {u"GetCommission()", "15", "commission"},
      {u"GetTax(1)", "300", "tax 1"},
      {u"GetAccountKind('8001')", "2", "accountkind 8001"},
      {u"GetRealDataDelayFlag('IF2601')", "N", "delay IF2601"},
      {u"CheckUserCert(4)", "1", "cert 4"},
      {u"CheckPrivateSecurity()", "1", "security"},
      {u"GetCodeData('IF2601', 1)", "CFFEX", "codedata IF2601 1"},
      {u"GetThemeInfo('grid', 2)", "dark", "theme grid 2"},
      {u"SetDataInfo(0, '5')", "undefined", "datainfo 0 5"},
      {u"CheckInvestorConfirm(1, 2)", "1", "investor 1 2"},
      {u"GetIOSNationName('CN')", "China", "nation CN"},
      {u"SetStatusText('ready')", "undefined", "status ready"},
      {u"SetFormTitle('Quotes')", "undefined", "title Quotes"},
      {u"OpenScreen('1120', 1, 7)", "undefined", "open 1120 1 7"},
      {u"PopUpScreen('pop', 0, 8, 10, 20)", "undefined", "popup pop 0 8 10 20"},
      {u"DestroyScreen(3)", "undefined", "destroy 3"},
      {u"GetOtherScreenObject('x')", "null", nullptr},
      {u"RequestUpdate(1, 2)", "undefined", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression, c.expression + std::char_traits<char16_t>::length(c.expression)).c_str());
    // Cleared for each row so that the list must hold exactly the one question of that call,
    // arguments included.
    answers_.asked.clear();
    EXPECT_EQ(Eval(screen, u"", c.expression), c.result);
    if (c.asked != nullptr) EXPECT_EQ(answers_.asked, std::vector<std::string>{c.asked});
    else EXPECT_TRUE(answers_.asked.empty());
  }
}

TEST_F(ScreenMembersTest, MainAPIConversions) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "conversions");
  struct Case {
    const char* expression;
    const char* expected;
  };
  // ConvToRGB puts red in the lowest byte: 1 + 2*256 + 3*65536 = 197121. In the same way entry 4
  // of the colours, (223, 2, 2), is 131807. GetSignString drops commas, fills the whole part with
  // zeros to the given width and fixes the decimals, so '-1,234.5' with 6 and 2 becomes
  // -001234.50. The sign stays even when rounding leaves zero, and a huge width is capped at 256
  // characters.
  const Case cases[] = {
      {"ConvComma('-1234567.25')", "-1,234,567.25"},
      {"ConvComma('+1000')", "1,000"},
      {"ConvComma('999')", "999"},
      {"RemoveComma('1,234,567')", "1234567"},
      {"GetSignString('0.5', 0, 1, 0)", "0.5"},
      {"GetSignString('0.5', 0, 1, 1)", "+0.5"},
      {"GetSignString('-0.004', 0, 2, 0)", "-0.00"},
      {"GetSignString('-1,234.5', 6, 2, 0)", "-001234.50"},
      {"GetSignString('12', 3, 0, 1)", "+012"},
      {"GetSignString(' abc ', 2, 0, 0)", "00"},
      {"GetSignString('1', 100000000, 0, 0).length", "256"},
      {"ConvToRGB(1, 2, 3)", "197121"},
      {"GetDefColor(16) + ' ' + GetDefColor(-1) + ' ' + GetColorKey(-1) + ' ' + GetColorKey(3)", "0 0 0 0"},
      {"GetDefColor(4) + ' ' + GetColorKey(2)", "131807 12205058"},
      {"GetSysString(62700, '|', -1) =="
       "[0, 1, 2, 3, 4].map(function (i) { return GetSysString(62700, '|', i); }).join('|')",
       "true"},
      {"GetSysString(62700, '|', 1).length > 0 && GetSysString(62700, '|', 2) == '' &&"
       "GetSysString(62700, '|', 5) == ''",
       "true"},
      {"GetSysString(1, '|', -1) + '|' + GetSysString(62700, '', 1)", "|"},
      {"GetCurrentDirectory().length > 1", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Eval(screen, "", c.expression), c.expected);
  }
  // The two colour tables, entry by entry (R, G, B).
  const int defColors[16][3] = {{0, 0, 0},     {0, 0, 206},     {0, 255, 0},     {0, 255, 255},
                                {223, 2, 2},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
                                {192, 192, 192}, {0, 0, 128},   {0, 128, 0},     {0, 128, 128},
                                {128, 0, 0},   {128, 0, 128},   {128, 128, 0},   {128, 128, 128}};
  // Calls the table directly, past the script, so that all 16 entries are covered. The index in
  // the message names the entry that differs.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(CMainAPI::GetDefColor(i), RGB(defColors[i][0], defColors[i][1], defColors[i][2])) << i;
  EXPECT_EQ(CMainAPI::GetColorKey(0), RGB(254, 0, 2));
  EXPECT_EQ(CMainAPI::GetColorKey(1), RGB(0, 0, 0));
  EXPECT_EQ(CMainAPI::GetColorKey(2), RGB(2, 60, 186));
}

// ---- Settings files and shell opens -----------------------------------------------------------------

TEST_F(ScreenMembersTest, SettingsFilesFollowTheCurrentFolderRuleAndRefuseEscapes) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "profile");
  char folder[MAX_PATH] = {};
  ASSERT_GT(::GetCurrentDirectory(MAX_PATH, folder), 0u);
  const std::string cwd = folder;
  {
    // The enclosing block closes the stream, so the text is on disk before the script reads it.
    std::ofstream ini(cwd + "/screenprofile.ini");
    ini << "[S]\r\nK=inside\r\n";
  }
  // The folder and the name are joined as they stand, so the leading backslash is what puts the
  // file inside the folder.
  EXPECT_EQ(Eval(screen, "", "GetProfile('S', 'K', 'none', '\\\\screenprofile.ini')"), "inside");
  // Without the backslash the name is glued to the folder's: a sibling of the folder.
  const std::string glued = cwd + "glued.ini";
  std::filesystem::remove(glued);
  EXPECT_EQ(Eval(screen, "WriteProfile('S', 'K', 'beside', 'glued.ini');", "GetProfile('S', 'K', 'none', 'glued.ini')"),
            "beside");
  EXPECT_TRUE(std::filesystem::exists(glued));
  std::filesystem::remove(glued);
  EXPECT_EQ(Eval(screen, "", "GetProfile('S', 'missing', 'fallback', '\\\\screenprofile.ini')"), "fallback");

  // Names that climb out at once, climb out after a subfolder, name a drive, use forward slashes
  // or hold a zero character. The last one is escaped twice, so that the script makes the zero and
  // the C++ text isn't cut there.
  const char16_t* refused[] = {u"'..\\\\x.ini'", u"'\\\\sub\\\\..\\\\..\\\\x.ini'", u"'C:\\\\x.ini'", u"'/../x.ini'",
                               u"'\\\\x.ini\\u0000.txt'"};
  for (const char16_t* file : refused) {
    const std::u16string f(file);
    SCOPED_TRACE(std::string(f.begin(), f.end()));
    LogLines().clear();
    const std::u16string write = u"WriteProfile('S', 'K', 'escaped', " + f + u");";
    // A refused read gives an empty text and not the default 'none', which tells it from a missing
    // key. The write and the read log one line each, hence the two lines below.
    EXPECT_EQ(Eval(screen, write, u"GetProfile('S', 'K', 'none', " + f + u")"), "");
    EXPECT_EQ(LogLines().size(), 2u);
  }
  // Looks in both places where the names could have ended up, the parent folder and the folder
  // itself.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(cwd).parent_path() / "x.ini"));
  EXPECT_FALSE(std::filesystem::exists(cwd + "/x.ini"));
}

TEST_F(ScreenMembersTest, ShellExcuteOpensDocumentsAndRefusesPrograms) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "shell");
  std::vector<std::string> opened;
  // Replaces the desktop's opener with one that just records, so the test starts nothing. It
  // refers to a local list and must be put back before the test returns.
  platform::DesktopOpener previous = platform::SetDesktopOpener([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  char folder[MAX_PATH] = {};
  ASSERT_GT(::GetCurrentDirectory(MAX_PATH, folder), 0u);
  const std::string cwd = folder;
  std::ofstream(cwd + "/notes.txt") << "notes";
  std::ofstream(cwd + "/tool.sh") << "#!/bin/sh\n";
  ::chmod((cwd + "/tool.sh").c_str(), 0755);
  screen.RunScriptText(u"ShellExcute('https://example.com/a'); ShellExcute('notes.txt'); ShellExcute('');");
  // Three calls and two targets: the empty name opens nothing. The address is passed on unchanged,
  // while the file name is completed with the current folder.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.com/a");
  EXPECT_EQ(opened[1], cwd + "/notes.txt");
  opened.clear();
  LogLines().clear();
  // %6C is the letter l, so the address names tool.sh once decoded. The refusal has to look at the
  // decoded name, not at the text as written.
  const std::u16string fileAddress = u"ShellExcute('file://" + Wide(cwd) + u"/too%6C.sh');";
  const std::u16string programs = u"ShellExcute('tool.sh'); ShellExcute('sh'); ShellExcute('.\\\\tool.sh');";
  screen.RunScriptText((programs + fileAddress).c_str());
  EXPECT_TRUE(opened.empty());
  // One line for each refused call: the script by name, the bare command, the path with a dot and
  // the encoded address.
  EXPECT_EQ(LogLines().size(), 4u);
  platform::SetDesktopOpener(previous);
}

// ---- Message boxes and timers ------------------------------------------------------------------------

TEST_F(ScreenMembersTest, MessageBoxesAndTimersOnTheLayersClock) {
  // Time moves only through AdvanceMs, so the timers fire at exact points and the test doesn't
  // wait.
  platform::ManualClock clock;
  CWrappingScreen facade;
  // The handler stops timer 2 before it opens the box, so the timer can't come due again while the
  // box is handled. The box's answer is added last, which shows that the script went on after it.
  CScreen& screen = Open(facade, "timers",
                         "function Screen::OnTimer(id) {\n"
                         "  Screen.String += 't' + id + ';';\n"
                         "  if (id != 2) return;\n"
                         "  KillTimer(2);\n"
                         "  Screen.String += 'box' + UserMessageBox('in timer', 1) + ';';\n"
                         "}\n");
  EXPECT_EQ(Eval(screen, "MessageBox('hello'); MessageLog('logged');",
                 "UserMessageBox('ask', 4) + ' ' + UserMessageBox('no', 6)"),
            "1 -1");
  // The call with 6 gave -1 and showed no box, so 'no' is missing from the list.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"hello", "ask"}));
  EXPECT_TRUE(Logged("logged\n"));

  screen.SetString("");
  screen.RunScriptText(u"SetTimer(1, 100);");
  // One millisecond short of the interval nothing may fire. The clock marks a timer as due, and
  // pumping the messages delivers it to the script.
  clock.AdvanceMs(99);
  platform::test::PumpMessages();
  EXPECT_STREQ(screen.GetString(), "");
  clock.AdvanceMs(1);
  platform::test::PumpMessages();
  EXPECT_STREQ(screen.GetString(), "t1;");
  screen.RunScriptText(u"KillTimer(1); SetTimer(2, 50);");
  // The 200 ms cover four intervals of 50, but the handler stopped the timer on the first, so one
  // t2 is expected. The second advance shows that nothing was left waiting.
  clock.AdvanceMs(200);
  platform::test::PumpMessages();
  EXPECT_STREQ(screen.GetString(), "t1;t2;box1;");
  EXPECT_EQ(Boxes().back(), "in timer");
  clock.AdvanceMs(200);
  platform::test::PumpMessages();
  EXPECT_STREQ(screen.GetString(), "t1;t2;box1;");
}

TEST_F(ScreenMembersTest, ScreenGeometryAndColour) {
  CWrappingScreen facade;
  CScreen& screen = Open(facade, "geometry");
  const CRect rect = facade.GetScreenManager()->GetRect();
  EXPECT_EQ(Eval(screen, "", "GetWidth() + 'x' + GetHeight()"),
            std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()));
  // Marks the background as fixed first, to show that the script's colour is still taken and that
  // the flag survives it.
  facade.GetScreenManager()->SetFixBkgnd(TRUE);
  EXPECT_EQ(Eval(screen, "SetBkgColor(0x123456);", "GetBkgColor()"), std::to_string(0x123456));
  EXPECT_TRUE(facade.GetScreenManager()->IsFixBkgnd());
  EXPECT_EQ(Eval(screen, "", "GetTitle() + ' ' + MakeData(1, 2)"), "test form 1");
}

}  // namespace screenmembers_test

namespace screenmembers_test {

// ---- TR members ----------------------------------------------------------------------------------

class ScreenTRMembersTest : public ScreenMembersTest {
 protected:
  void SetUp() override {
    ScreenMembersTest::SetUp();
    // The folder must exist before the tables are written into it, and both must be ready before a
    // form is loaded, as loading reads them.
    std::filesystem::create_directories(Folder() + "/TRTable");
    // The folder setting is static and shared by all tests, hence the reset in TearDown. It ends
    // with a slash like the default does.
    CBaseTREntity::SetTableFolder((Folder() + "/TRTable/").c_str());
    // Clears what the shared instance kept from earlier tests, whose tables lay in another folder.
    CEgMainDataMananger::Instance().Clear();
    // TR 1 (transmission 1120): a three-character request; a reply of a code, a count and
    // three-character rows. The real-time TR 50000: a code and a four-character value.
    trtest::WriteEnciphered(Folder() + "/TRTable/T0001.tbl",
                            "<TR Type='0' Server='0' Encryption='0' Transmission='1120'>"
                            "<I Kind='In'><Data ID='1' Unique='1' type='1' Size='3' perUnit='0'/></I>"
                            "<O Kind='Out'><Data ID='1' Unique='1' type='1' Size='6' perUnit='5'/>"
                            "<Data ID='3' Unique='2' type='1' Size='1' perUnit='4'/>"
                            "<Rows><Data ID='4' Unique='3' type='1' Size='3' perUnit='0'/></Rows></O></TR>");
    // A record of this TR is ten characters long: "cu2701" and "1234" make "cu27011234", with the
    // value as field 1 counted from 0.
    trtest::WriteEnciphered(Folder() + "/TRTable/A50000.tbl",
                            "<TR Type='0' Server='3' Encryption='0' Transmission='1'><O Kind='Out'>"
                            "<Data ID='2' Unique='1' type='1' Size='6' perUnit='5'/>"
                            "<Data ID='5' Unique='2' type='1' Size='4' perUnit='0'/></O></TR>");
  }
  void TearDown() override {
    CBaseTREntity::SetTableFolder(".\\TRTable\\");
    ScreenMembersTest::TearDown();
  }
  // Loads the form with a static bound to TR 1 and gives the Screen object its TR manager.
  CScreen& OpenTR(CWrappingScreen& facade, const char* lpszScript, bool bThread = false) {
    CFormWriter form;
    // Lists the real-time TR in the form so that its entity is made at loading; the lookup below
    // relies on it.
    form.GetTRList().Add(50000);
    form.SetThreadFlag(bThread);
    form.SetThreadSec(5);
    formparts::CBaseObject* code = form.Add("Static", "code", CRect(10, 10, 120, 30), 101);
    // Binds the static to the first output field of TR 1, so its title shows whether a reply was
    // spread to the controls.
    code->SetTRID(1);
    code->SetRCVDID(1);
    code->SetRCVDataIndex(1);
    form.SetScript(lpszScript, screentest::AllEvents());
    form.Write(Folder(), "trmembers");
    answers_.facade = &facade;
    EXPECT_EQ(
        facade.LoadScreen(CWrappingScreen::GetScreenPath("trmembers"), CRect(0, 0, 0, 0), &parent_, &answers_, 100, -1),
        1);
    CScreenManager* manager = facade.GetScreenManager();
    tr_ = manager->GetTRManager();
    EXPECT_NE(tr_, nullptr);
    // The check above doesn't stop the function, so the pointer is tested again before it is used.
    EXPECT_NE(tr_ != nullptr ? tr_->FindAutoEntity(50000) : nullptr, nullptr);
    EXPECT_EQ(manager->GetScreen().GetTRManager(), tr_);
    shown_ = manager->GetControls().empty() ? nullptr : manager->GetControls()[0]->GetBaseObject();
    facade_ = &facade;
    return manager->GetScreen();
  }
  // A reply through the facade, as the host hands it over.
  void Reply(const std::string& reply) {
    // The facade takes a pointer to writable bytes, so it gets a copy and the caller's text stays
    // as it was.
    std::string data = reply;
    facade_->ReceiveData(1120, reinterpret_cast<BYTE*>(data.data()), static_cast<long>(data.size()), 0);
  }

  // These three are borrowed from the screen opened by OpenTR and are valid as long as its facade
  // lives in the test body. shown_ stays null if the form made no control, so tests check it
  // first.
  CBaseTRManager* tr_ = nullptr;
  CWrappingScreen* facade_ = nullptr;
  formparts::CBaseObject* shown_ = nullptr;
};

// reads() asks for six values, two or three of which may be out of range, and these must come back
// empty. The load handler keeps a position in pos, so a test can try it again after the event. The
// variable answer decides whether the handler takes the data: 0 lets the controls be filled, 1
// keeps the reply for the script.
const char kTRScript[] =
    "var answer = 0, pos = 0;\n"
    "function reads(tr) {\n"
    "  return GetDataByIndex(tr, 0, 0) + ',' + GetDataByIndex(tr, 1, 0) + ',' + GetDataByIndex(tr, 9, 0) + ',' +\n"
    "      GetLoopDataByIndex(tr, 0, 1, 0, 0) + ',' + GetLoopDataByIndex(tr, 0, 2, 0, 0) + ',' +\n"
    "      GetDataByOffset(tr, 7, 3, 'STR') + GetDataByOffset(tr, 12, 2, 'STR');\n"
    "}\n"
    "function Screen::OnNotifyReqData(tr, g, i) { return 'abc'; }\n"
    "function Screen::OnEventCheckReqData(code) {\n"
    "  Screen.String += 'check ' + code + ' ' + GetDataByOffset(1, 0, 3, 'STR') + ';';\n"
    "  return 0;\n"
    "}\n"
    "function Screen::OnNotifyDataLoad(tr, ok) {\n"
    "  Screen.String += 'load ' + reads(tr) + ';';\n"
    "  pos = GetDataPointParam(tr, 7);\n"
    "  SendVirtualTRData(999, pos, 3);\n"
    "  return answer;\n"
    "}\n"
    "function Screen::OnNotifyDataLoadEX(code, len) {\n"
    "  Screen.String += 'virtual ' + code + ' ' + GetActData(0, len, 'STR') + ';';\n"
    "}\n"
    "function Screen::OnNotifyDataLoadFinished(tr) {\n"
    "  if (tr == 1) Screen.String += 'done ' + GetDataByIndex(tr, 0, 0) + ';';\n"
    "}\n"
    "function Screen::OnNotifyAutoUpdate(tr) {\n"
    "  Screen.String += 'auto ' + GetAutoDataByIndex(tr, 1, 0) + ';';\n"
    "  return 0;\n"
    "}\n";

TEST_F(ScreenTRMembersTest, RepliesAreReadableDuringTheirEventsOnly) {
  CWrappingScreen facade;
  CScreen& screen = OpenTR(facade, kTRScript);
  ASSERT_NE(shown_, nullptr);
  // A second request before the reply is not sent.
  screen.SetString("");
  screen.RunScriptText(u"RequestData(1, 0); RequestData(1, 0); RequestData(0, 0); RequestData(7, 0);");
  // Four calls give one request: the second waits for a reply that hasn't come, and neither 0 nor
  // 7 names a TR of this form.
  ASSERT_EQ(answers_.requests.size(), 1u);
  EXPECT_EQ(answers_.requests[0].nTrCode, 1120);
  EXPECT_EQ(answers_.requests[0].data, "abc");
  EXPECT_STREQ(screen.GetString(), "check 1120 abc;");

  screen.SetString("");
  // The text splits into code "cu2701", count "2" and the rows "abc" and "def". Offset 7 with 3
  // characters gives "abc", while offset 12 with 2 would end at 14 in a reply of 13, so it adds
  // nothing.
  Reply("cu27012abcdef");
  // The virtual reply is handled inside the load handler, so its entry follows the load entry at
  // once. The "done" entry comes last, after the controls were filled.
  EXPECT_STREQ(screen.GetString(), "load cu2701,2,,def,,abc;virtual 999 abc;done cu2701;");
  EXPECT_STREQ(shown_->GetTitle(), "cu2701");
  // Outside the events: nothing to read, and the position has gone with its event.
  LogLines().clear();
  // The same reads now give six empty values, which leaves the five commas, and the position asked
  // anew is 0. The old position is refused and logged.
  EXPECT_EQ(Eval(screen, "SendVirtualTRData(999, pos, 3);", "'[' + reads(1) + '|' + GetDataPointParam(1, 7) + ']'"),
            "[,,,,,|0]");
  EXPECT_TRUE(Logged("SendVirtualTRData"));

  // A handler that takes the data: nothing spread, no "done".
  screen.SetString("");
  shown_->SetTitle("before");
  screen.RunScriptText(u"answer = 1; RequestData(1, 0);");
  // The reply has arrived, so a new request is let through again.
  EXPECT_EQ(answers_.requests.size(), 2u);
  Reply("ih26013xyzuvwrst");
  // Three rows this time: row 2 is "rst", and offset 12 gives "wr", which crosses from the second
  // row into the third. There is no "done" entry because the handler returned 1.
  EXPECT_STREQ(screen.GetString(), "check 1120 abc;load ih2601,3,,uvw,rst,xyzwr;virtual 999 xyz;");
  EXPECT_STREQ(shown_->GetTitle(), "before");

  // A real-time record while OnNotifyAutoUpdate runs.
  screen.SetString("");
  const std::string record = trtest::Field("cu2701", 6) + "1234";
  // The head points into the local record, so the text must outlive the call below.
  formrunner::AUTO_RCV_INFO head{0, 50000, reinterpret_cast<BYTE*>(const_cast<char*>(record.data()))};
  tr_->ReceiveAutoRecord(&head, static_cast<int>(record.size()));
  EXPECT_STREQ(screen.GetString(), "auto 1234;");
  // The record was readable during its event and is gone afterwards, just like a reply.
  EXPECT_EQ(Eval(screen, "", "'[' + GetAutoDataByIndex(50000, 1, 0) + ']'"), "[]");
}

TEST_F(ScreenTRMembersTest, KeptCodeParametersAndInitOutputData) {
  CWrappingScreen facade;
  CScreen& screen = OpenTR(facade, "var loaded = 1;\n");
  ASSERT_NE(shown_, nullptr);
  // Gives the static a text that differs from the one InitOutputData writes, so the change can be
  // seen.
  shown_->SetTitle("shown");
  // A kept record belongs to the entity: GetCodeParam finds it by code.
  EXPECT_EQ(Eval(screen, "var h = NewCodeParam('cu2701', 6, 0); ReleaseCodeParam(1, h, 1);",
                 "(GetCodeParam(1, 'cu2701', 6) == h) + ' ' + GetCodeParam(1, 'cu2702', 6) + ' ' +"
                 "GetCodeParam(5, 'cu2701', 6)"),
            "true 0 0");
  answers_.asked.clear();
  screen.RunScriptText(u"InitOutputData(1, '-', 0);");
  EXPECT_STREQ(shown_->GetTitle(), "-");
  // A last argument of 0 changes the display alone; the symbol stays registered and the kept
  // record stays with its entity.
  EXPECT_TRUE(answers_.asked.empty());
  // With release, the entity's symbols are unregistered first and its records go.
  screen.RunScriptText(u"InitOutputData(1, '', 1); InitOutputData(8, 'x', 1);");
  EXPECT_STREQ(shown_->GetTitle(), "");
  // Exactly one call to the host: TR 8 isn't in the form, so the second statement does nothing.
  EXPECT_EQ(answers_.asked, std::vector<std::string>{"unregister cu2701"});
  // The kept record has gone with the release, so the code that was found before now gives 0.
  EXPECT_EQ(Eval(screen, "", "GetCodeParam(1, 'cu2701', 6)"), "0");
}

}  // namespace screenmembers_test

namespace screenmembers_test {

TEST_F(ScreenTRMembersTest, PushesOfAFormWithAThreadReachOnNotifyAutoUpdateOnTheGUIThread) {
  CWrappingScreen facade;
  CScreen& screen = OpenTR(facade, kTRScript, true);
  // Makes sure the push really takes the way through the thread; without one the text could arrive
  // directly and the test would prove nothing.
  ASSERT_NE(tr_->GetRealtimeThread(), nullptr);
  screen.SetString("");
  std::string body = trtest::Field("cu2701", 6) + "4321";
  std::string push(16, '\0');
  const int kind = 50000;
  // The kind is the fourth integer, at byte 12; the other three stay zero. CAnsweringHost reads
  // the head back with the same layout.
  std::memcpy(push.data() + 12, &kind, 4);
  BYTE* address = reinterpret_cast<BYTE*>(body.data());
  // Appends the address itself and not the text, so body has to stay alive until the event has
  // run.
  push.append(reinterpret_cast<const char*>(&address), sizeof address);
  // The length counts the head's integers and the body.
  EXPECT_EQ(facade.RcvAutoUpdateData(static_cast<LONG>(16 + body.size()), reinterpret_cast<BYTE*>(push.data())), 1);
  // The record arrives from another thread at an unknown time. The loop waits for messages up to
  // 20 ms a round, at most about ten seconds, and ends as soon as the handler has written
  // something.
  for (int i = 0; i < 500 && screen.GetString().IsEmpty(); ++i) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    // The handler runs on this thread, so the messages must be pumped here, or the text would stay
    // empty however long the loop waits.
    platform::test::PumpMessages();
  }
  EXPECT_STREQ(screen.GetString(), "auto 4321;");
}

}  // namespace screenmembers_test
