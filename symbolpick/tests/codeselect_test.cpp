// The code selector: Enter and the delayed notification on the manual clock, interlocking,
// unknown and refused codes, the open history list, stepping, the name search by exchange,
// the default instrument, history recording switched off, and the user-data reply with
// its sender (this process and another one) and size checks.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "basekit/screenmsg.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "selectfixture.h"

namespace sptest {
namespace {

// Each test loads StandardSet anew. Some tests change loaded records in place through Code(),
// which hands out the same record that the selector returns, so pointers can be compared directly.
class CodeSelectTest : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    Load(StandardSet());
  }
  // Asks the selector for its window text rather than its edit child. The tests rely on both
  // giving the same code, empty when the input was not accepted.
  static std::string EditText(CJongCodeSelect& s) {
    CString text;
    s.GetWindowTextA(text);
    return text.GetString();
  }
};

// The clock is moved by hand, so the delay is checked to the millisecond: nothing after 199 ms,
// one notification at 200, and no repeat in the 1000 after that. The selection itself changes at
// once, before any time passes.
TEST_F(CodeSelectTest, EnterNotifiesOnce200msLaterAndANonZeroAnswerLinks) {
  CJongCodeSelect& s = NewSelect();
  // The owner's answer decides whether the choice is passed on to the frame. With 1 exactly one
  // link request appears; the next test leaves the answer as it is and gets none.
  notify_->answer = 1;
  TypeAndEnter(s, "cu2702");
  EXPECT_EQ(EditText(s), "cu2702");
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("cu2702"));
  Advance(199);
  EXPECT_TRUE(notify_->chosen.empty());
  Advance(1);
  ASSERT_EQ(notify_->chosen.size(), 1u);
  EXPECT_EQ(notify_->chosen[0], Code("cu2702"));
  Advance(1000);
  EXPECT_EQ(notify_->chosen.size(), 1u);

  ASSERT_EQ(SFrame().links.size(), 1u);
  const LinkRequest& link = SFrame().links[0];
  EXPECT_EQ(link.code, "cu2702");
  EXPECT_EQ(link.flags[0] + link.flags[1] + link.flags[2], 3);
  EXPECT_EQ(link.screen, screen_);
  EXPECT_EQ(link.record, Code("cu2702"));
  EXPECT_EQ(GtsCode(0), "cu2702");
}

// The second Enter restarts the wait instead of queuing behind the first. It comes at 100 ms, so
// the notification is due at 300. At 250 ms nothing has arrived, although the first choice alone
// would have been due at 200.
TEST_F(CodeSelectTest, TwoChoicesWithin200msGiveOneNotificationForTheSecond) {
  CJongCodeSelect& s = NewSelect();
  TypeAndEnter(s, "cu2702");
  Advance(100);
  TypeAndEnter(s, "m2705");
  Advance(150);
  EXPECT_TRUE(notify_->chosen.empty());
  Advance(50);
  ASSERT_EQ(notify_->chosen.size(), 1u);
  EXPECT_EQ(notify_->chosen[0], Code("m2705"));
  EXPECT_TRUE(SFrame().links.empty());  // answered 0
  EXPECT_EQ(GtsCode(0), "m2705");
}

// The failed inputs touch neither the selection nor the notifications: the one entry counted at
// the end is the cu2702 from the first Enter, even after another 500 ms.
TEST_F(CodeSelectTest, AnUnknownCodeEmptiesTheEditAndLeavingPutsThePreviousBack) {
  CJongCodeSelect& s = NewSelect();
  TypeAndEnter(s, "cu2702");
  Advance(200);
  TypeAndEnter(s, "zz9999");
  EXPECT_EQ(EditText(s), "");
  EXPECT_EQ(CWnd::GetFocus(), s.GetEdit());
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("cu2702"));
  // Typing an unknown code and leaving the edit brings the previous code back.
  s.GetEdit()->SetWindowText("zz9999");
  // Moving the focus to another window is what makes the edit give up the unknown text. There is
  // no Enter here, so this is a separate path from the one above, where the edit was emptied and
  // kept the focus.
  notify_->SetFocus();
  EXPECT_EQ(EditText(s), "cu2702");
  Advance(500);
  EXPECT_EQ(notify_->chosen.size(), 1u);
}

// While the list is open Enter means the highlighted row, and the typed text is ignored. The rows
// are newest first, IF2701, cu2702, m2705, so row 2 is m2705.
TEST_F(CodeSelectTest, EnterWithTheHistoryOpenTakesItsCurrentRow) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702", "IF2701"});
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_DROP, BN_CLICKED), 0);
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  ASSERT_TRUE(list.IsWindowVisible());
  list.GetGrid().GotoRow(2);
  TypeAndEnter(s, "nonsense");
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("m2705"));
  Advance(200);
  ASSERT_EQ(notify_->chosen.size(), 1u);
  EXPECT_EQ(notify_->chosen[0], Code("m2705"));
}

// Goes through injected keyboard and mouse events instead of messages sent to a window, so focus,
// hit testing and hover take part. Pump() is needed after each group of events before its effect
// can be checked.
TEST_F(CodeSelectTest, RealInputTypesAndChoosesFromTheHistory) {
  namespace pt = platform::test;
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702", "IF2701"});  // rows: IF2701, cu2702, m2705, delete all
  // Injected keys go to the focused window, so the host has to be in front and active before the
  // edit takes the focus.
  Host().SetForegroundWindow();
  Host().SetActiveWindow();
  Pump();
  s.GetEdit()->SetFocus();
  pt::InjectText("cu2703");
  pt::InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("cu2703")) << EditText(s);

  CRect rcDrop;
  s.GetDropBtn()->GetWindowRect(&rcDrop);
  // Clicks the real drop button in screen coordinates. The Enter before has already put cu2703 on
  // top of the history.
  pt::InjectClick(pt::Button::Left, rcDrop.CenterPoint().x, rcDrop.CenterPoint().y);
  Pump();
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  ASSERT_TRUE(list.IsWindowVisible());
  CRect rcList;
  list.GetWindowRect(&rcList);
  const int h = CCodeSelectListGrid::kRowHeight;
  // Rows now: cu2703, IF2701, cu2702, m2705. The "X" of the hovered row deletes it.
  const CPoint x(rcList.right - 6, rcList.top + 1 + 2 * h + h / 2);
  // The pointer is moved before the click because hovering is what makes the row current. The y
  // position is the list's top, one border pixel, two whole rows and half a row, which is the
  // middle of row 2.
  pt::InjectMouseMove(x.x, x.y);
  Pump();
  EXPECT_EQ(list.GetGrid().GetCurrentRow(), 2);
  pt::InjectClick(pt::Button::Left, x.x, x.y);
  Pump();
  EXPECT_TRUE(list.IsWindowVisible());
  // With cu2702 deleted from row 2, m2705 moves up from row 3. The next click can therefore use
  // the same height and still hits an existing code.
  EXPECT_EQ(GtsCode(2), "m2705");
  // A click on a row's name chooses it.
  const CPoint row(rcList.left + 100, rcList.top + 1 + 2 * h + h / 2);
  pt::InjectMouseMove(row.x, row.y);
  Pump();
  pt::InjectClick(pt::Button::Left, row.x, row.y);
  Pump();
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("m2705"));
  Advance(200);
  ASSERT_FALSE(notify_->chosen.empty());
  // Looks at the last notification and not at the count, since an earlier choice in this test,
  // cu2703, was typed as well.
  EXPECT_EQ(notify_->chosen.back(), Code("m2705"));
}

// The same record is offered to two selectors that differ in the order flag. The plain one accepts
// kind '5', so the refusal comes from the mode and not from the record.
TEST_F(CodeSelectTest, OrderModeRefusesKindFive) {
  CODE_TABLE* pCode = Code("IF2701");
  const char kind = pCode->cInstKind;
  // Changes the loaded record itself, which both selectors look up. The checks that follow are
  // EXPECTs, which do not leave the test on failure, so the line that puts the kind back is still
  // reached.
  pCode->cInstKind = '5';
  CJongCodeSelect& plain = NewSelect();
  // Placed 30 pixels lower than y = 10 so that it has a rectangle of its own on the host.
  CJongCodeSelect& order = NewSelect(0, 0x7F | CODESELECT_ORDER_MODE, CRect(10, 40, 230, 62));
  EXPECT_TRUE(order.IsOrderMode());
  TypeAndEnter(order, "IF2701");
  EXPECT_EQ(order.GetSelectedCodeTable(), nullptr);
  EXPECT_EQ(EditText(order), "");
  TypeAndEnter(plain, "IF2701");
  EXPECT_EQ(plain.GetSelectedCodeTable(), pCode);
  pCode->cInstKind = kind;
}

// With the list open, Up must not change the selected code. Once it is hidden, the same key steps
// through the history and wraps at the top.
TEST_F(CodeSelectTest, UpStepsOnlyWhileTheListIsHidden) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702", "IF2701"});
  s.SetJongMok(Code("cu2702"));
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_DROP, BN_CLICKED), 0);
  ASSERT_TRUE(s.GetHistoryList()->IsWindowVisible());
  Key(*s.GetEdit(), WM_KEYDOWN, VK_UP);
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("cu2702"));
  // Closes the list; from here on Up is a step through the history again.
  s.CheckHideListCtrl();

  // Showing cu2702 recorded it on top: rows cu2702, IF2701, m2705.
  s.GetEdit()->SetFocus();
  Key(*s.GetEdit(), WM_KEYDOWN, VK_UP);  // the first wraps to the last
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("m2705"));
  EXPECT_EQ(EditText(s), "m2705");
  // From m2705 in row 2 the next step up is row 1, IF2701. Both steps fall within one 200 ms wait,
  // so the owner hears of IF2701 and not of m2705 on the way.
  Key(*s.GetEdit(), WM_KEYDOWN, VK_UP);
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("IF2701"));
  Advance(200);
  ASSERT_EQ(notify_->chosen.size(), 1u);
  EXPECT_EQ(notify_->chosen[0], Code("IF2701"));
}

// The arrows use the same history order as the keys and share the delayed notification: three
// steps without time passing end in one call for the last code.
TEST_F(CodeSelectTest, SpinArrowsStepLikeTheKeys) {
  auto s = std::make_unique<CJongCodeSelect>();
  // Set before Create, so the window comes up with the arrows in place of a later change of mode.
  s->SetHistoryBtnMode();
  ASSERT_TRUE(s->Create(&Host(), CRect(10, 10, 230, 32), 7100, nullptr, notify_, 0));
  Choose(*s, {"m2705", "cu2702"});  // rows: cu2702, m2705
  // Forces the painting that gives the arrows their position. Without it the search below would
  // find no region.
  s->UpdateWindow();
  Pump();
  // The arrows are placed when painted.
  CRect rc;
  s->GetClientRect(&rc);
  CPoint up, down;
  bool found = false;
  for (int x = rc.left; x < rc.right && !found; ++x)
    if (s->IsSpinUpRegion(CPoint(x, rc.top + 3))) {
      up = CPoint(x, rc.top + 3);
      down = CPoint(x, rc.bottom - 4);
      found = true;
    }
  ASSERT_TRUE(found);
  ASSERT_TRUE(s->IsSpinDnRegion(down));
  // The step happens on the press. The release after it changes nothing, and the two later presses
  // step again without a release between them.
  s->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
  s->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(down.x, down.y));
  EXPECT_EQ(s->GetSelectedCodeTable(), Code("cu2702"));  // no reference: the first row
  s->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
  // The rows are cu2702, m2705: down goes from row 0 to row 1, and the up press below goes back to
  // row 0.
  EXPECT_EQ(s->GetSelectedCodeTable(), Code("m2705"));
  s->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(up.x, up.y));
  EXPECT_EQ(s->GetSelectedCodeTable(), Code("cu2702"));
  Advance(200);
  ASSERT_EQ(notify_->chosen.size(), 1u);
  EXPECT_EQ(notify_->chosen[0], Code("cu2702"));
  // The window is destroyed explicitly while the object still exists; the unique_ptr frees the
  // object afterwards.
  s->DestroyWindow();
}

// The exchange of the shown instrument decides whether typed letters search for names. With SHFE
// the list stays closed, with SSE_ it opens.
TEST_F(CodeSelectTest, LettersOpenTheNameSearchOnlyForItsExchanges) {
  CJongCodeSelect& s = NewSelect();
  s.SetJongMok(Code("cu2702"));  // SHFE
  s.GetEdit()->SetFocus();
  s.GetEdit()->SetWindowText("cu");
  // The search hangs on the key's release, so the text is set first and then a WM_KEYUP is sent.
  Key(*s.GetEdit(), WM_KEYUP, 'U');
  EXPECT_FALSE(s.GetNameList()->IsWindowVisible());

  CODE_TABLE* pCode = Code("IF2701");
  // Keeps all 9 bytes of the exchange field so that the loaded record can be put back exactly at
  // the end of the test.
  char exchange[9];
  std::memcpy(exchange, pCode->szExchangeId, 9);
  // Clears the whole field before the shorter text goes in, so no bytes of the old exchange are
  // left behind it.
  std::memset(pCode->szExchangeId, 0, 9);
  std::memcpy(pCode->szExchangeId, "SSE_", 4);
  s.SetJongMok(pCode);
  s.GetEdit()->SetWindowText("IF");
  Key(*s.GetEdit(), WM_KEYUP, 'F');
  EXPECT_TRUE(s.GetNameList()->IsWindowVisible());
  EXPECT_EQ(s.GetNameList()->GetMainWnd(), &s);
  // The list has to be closed here, or the last check would find it still open from the previous
  // search.
  s.CheckHideListCtrl();
  // A text that starts with a digit searches nothing.
  s.GetEdit()->SetWindowText("2701");
  // The released key is a letter on purpose: it is the text's first character, a digit, that holds
  // the search back.
  Key(*s.GetEdit(), WM_KEYUP, 'A');
  EXPECT_FALSE(s.GetNameList()->IsWindowVisible());
  std::memcpy(pCode->szExchangeId, exchange, 9);
}

// The history is asked first and the instrument table second. Without a history and without an
// exchange there is nothing to go by and the result is null.
TEST_F(CodeSelectTest, DefaultCodeComesFromTheHistory) {
  CJongCodeSelect& s = NewSelect();
  EXPECT_EQ(CJongCodeSelect::GetDefaultCode(0, '4', ""), nullptr);
  EXPECT_EQ(CJongCodeSelect::GetDefaultCode(0, '4', "DCE"), Code("m2705"));  // the exchange's first record
  // Leaves the history as cu2702C70000, cu2702, m2705. Asking for kind '4' passes over the newer
  // option and gives cu2702, while kind '6' gives the option.
  Choose(s, {"m2705", "cu2702", "cu2702C70000"});
  EXPECT_EQ(CJongCodeSelect::GetDefaultCode(0, '4', ""), Code("cu2702"));
  EXPECT_EQ(CJongCodeSelect::GetDefaultCode(0, '6', ""), Code("cu2702C70000"));
  EXPECT_EQ(CJongCodeSelect::GetDefaultCode(1, 0, "DCE"), Code("m2705"));
  // None of the recorded codes belongs to CFFEX, so this again falls back to that exchange's
  // record in the table.
  EXPECT_EQ(CJongCodeSelect::GetDefaultCode(0, '4', "CFFEX"), Code("IF2701"));
}

// The option a screen opens on without one: the newest option chosen, else the first option
// product's nearest expiry and its at-the-money call.
TEST_F(CodeSelectTest, DefaultOptionIsTheNewestChosenElseTheNearestExpirysMiddleCall) {
  // The first exchange with options (SHFE) lists its chain last-expiry first, with puts
  // among the calls; DCE's product comes after it whatever its dates.
  instruments::InstrumentSet set;
  set.exchanges = {{"CFFEX", "cffex"}, {"SHFE", "shfe"}, {"DCE", "dce"}};
  auto& v = set.instruments;
  v.push_back(sptest::Future("CFFEX", "IF2701", 2701));
  v.push_back(sptest::Future("SHFE", "cu2702", 2702));
  v.push_back(sptest::Future("SHFE", "cu2703", 2703));
  // Builds the chain in a deliberately bad order: the later expiry first, the strikes unsorted and
  // each put ahead of its call. Taking simply the first option would give cu2703P80000 instead of
  // an at-the-money call of cu2702.
  for (const char* u : {"cu2703", "cu2702"})
    for (int strike : {80000, 76000, 78000, 77000, 79000, 81000}) {
      v.push_back(sptest::Option("SHFE", std::string(u) + "P" + std::to_string(strike), "cu", u, false, strike));
      v.push_back(sptest::Option("SHFE", std::string(u) + "C" + std::to_string(strike), "cu", u, true, strike));
    }
  v.push_back(sptest::Future("DCE", "m2701", 2701));
  // This option expires in 2701, before any of the cu chain, yet is not expected below: the order
  // of the exchanges comes before the expiry.
  v.push_back(sptest::Option("DCE", "m2701-C-2900", "m", "m2701", true, 2900));
  Load(set);

  struct Case {
    double price;
    const char* expected;
  } cases[] = {
      {0.0, "cu2702C78000"},       // six strikes: the lower middle one
      {78600.0, "cu2702C79000"},   // nearest the price
      {90000.0, "cu2702C81000"},   // beyond the chain: its edge
      {70000.0, "cu2702C76000"},
  };
  // Sorted, the strikes run from 76000 to 81000 in steps of 1000. With no price the third of six
  // is taken, 78000. At 78600 the distance to 79000 is 400 and to 78000 is 600, so 79000 wins.
  for (const Case& c : cases)
    EXPECT_EQ(CJongCodeSelect::OpeningOptionOfTable(c.price), Code(c.expected)) << c.price;

  CJongCodeSelect& s = NewSelect();
  EXPECT_EQ(CJongCodeSelect::GetDefaultOption(), Code("cu2702C78000")) << "no history yet";
  // The newest entry is the future IF2701, which is passed over. The newest option is then
  // cu2703P80000, although it is neither a call nor of the nearest expiry.
  Choose(s, {"m2701-C-2900", "cu2703P80000", "IF2701"});
  EXPECT_EQ(CJongCodeSelect::GetDefaultOption(), Code("cu2703P80000")) << "the newest option chosen, a put too";

  // With the table emptied there is no record to return. GetDefaultOption is null too, even though
  // it found its answer through the history just before.
  CCodeTableMan::ResetCodeTableOnMemory();
  EXPECT_EQ(CJongCodeSelect::OpeningOptionOfTable(), nullptr);
  EXPECT_EQ(CJongCodeSelect::GetDefaultOption(), nullptr);
}

// The switch stops the writing of both the records and the current entry. Choosing and notifying
// go on as before.
TEST_F(CodeSelectTest, Request1024SwitchesHistoryRecordingOff) {
  CJongCodeSelect& s = NewSelect();
  // The selector registered with its screen.
  ASSERT_FALSE(screen_->requestCodes.empty());
  EXPECT_EQ(screen_->requestCodes[0], symbolpick::kRequestRegister);
  int payload[2] = {0, 1};
  MAINFRAME_REQUEST request{symbolpick::kRequestHistorySwitch, nullptr, payload};
  // The payload is a local array reached through the request's pointer, which works because
  // SendMessage returns after the selector has handled it.
  EXPECT_EQ(s.SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)), 1);
  EXPECT_TRUE(s.IsHistoryRecordingOff());
  notify_->answer = 1;
  TypeAndEnter(s, "cu2702");
  Advance(200);
  EXPECT_EQ(notify_->chosen.size(), 1u);
  EXPECT_EQ(GtsCode(0), "");
  EXPECT_EQ(SFrame().gts->current.szCode[0], ' ');
}

// ---------------------------------------------------------------------------------------
// User data

// The outside program's window: answers a request of dwData 11 with the prepared block.
class CSeriesFeed : public CWnd {
 public:
  // Sent as it stands, so a test can prepare a block whose header does not match its contents.
  std::vector<char> block;
  // Lets a test check that one press of the search button asks exactly once.
  int requests = 0;

 protected:
  // Answers from inside the request. wParam of WM_COPYDATA is the asking window, so the reply goes
  // there with this window as its sender, and it has been handled before the request returns.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COPYDATA && reinterpret_cast<COPYDATASTRUCT*>(lParam)->dwData == 11) {
      ++requests;
      COPYDATASTRUCT reply{11, static_cast<DWORD>(block.size()), block.data()};
      ::SendMessage(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&reply));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Lays out a block as the selector reads it: the count at offset 4, records of 44 bytes from
// offset 8, the code at the record's start and the name 12 bytes on. Two records make 96 bytes,
// the second starting at 52 with its name at 64. The count is a separate argument so that it can
// disagree with the records.
std::vector<char> Block(int count, std::initializer_list<std::pair<const char*, const char*>> records) {
  // Zero filling matters for the copies below: they write at most 11 and 31 characters, so a zero
  // is left behind even the longest text.
  std::vector<char> b(8 + records.size() * 44, 0);
  std::memcpy(b.data() + 4, &count, 4);
  size_t i = 0;
  for (const auto& r : records) {
    std::strncpy(b.data() + 8 + i * 44, r.first, 11);
    std::strncpy(b.data() + 20 + i * 44, r.second, 31);
    ++i;
  }
  return b;
}

// Ends the modal dialog the search button opens once it runs and the condition holds
// (or ten seconds passed).
class CDialogCloser : public CWnd {
 public:
  // Checked on each round; by default the dialog is closed as soon as it is active. A test that
  // waits for a reply sets its own condition.
  std::function<bool()> ready = [] { return true; };
  // Counted from the construction of the object, not from the start of a wait, so a later use in a
  // long test has to set it again.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);

 protected:
  // Runs as a message that posts itself again, so the dialog's own loop keeps handling other
  // messages between the rounds. It ends after posting one IDCANCEL; the next dialog needs a new
  // WM_APP.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      HWND hActive = ::GetActiveWindow();
      if (hActive != nullptr && hActive != m_hWnd && (ready() || std::chrono::steady_clock::now() > deadline)) {
        ::PostMessage(hActive, WM_COMMAND, IDCANCEL, 0);
      } else {
        // A short pause so that the repeated message does not keep the processor busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PostMessage(WM_APP);
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The peer program of another process, started with its arguments; its output goes to a
// file of the program folder.
struct Peer {
  // -1 means that no process is to be waited for; Wait() sets it back once the process has been
  // collected.
  pid_t pid = -1;
  std::string out;
  bool Start(std::vector<std::string> args, const std::string& folder) {
    // The name comes from this process's id, so peers started one after the other in the same
    // folder share the file, and each start empties it. Read one peer's output before starting the
    // next.
    out = folder + "/peer_" + std::to_string(::getpid()) + ".txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program's path becomes argv[0], ahead of the caller's arguments.
    args.insert(args.begin(), SYMBOLPICK_USERDATA_PEER);
    // Holds pointers into the strings of args, which therefore must not change until the spawn is
    // done. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }
  // Reads the file afresh on each call, since the peer may still be writing. A file that cannot be
  // opened gives an empty string.
  std::string Output() const {
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Serves this thread's messages until the output holds the text (or 20 s pass).
  bool WaitOutput(const std::string& text) {
    // 4000 rounds of 5 ms make the 20 s. Messages are served in each round because the peer may be
    // waiting for an answer from a window of this thread.
    for (int i = 0; i < 4000; ++i) {
      if (Output().find(text) != std::string::npos) return true;
      PumpAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Returns the peer's exit code, or -1 if it was ended by a signal or did not finish in time. It
  // polls with WNOHANG instead of blocking, since a peer that sends to this thread could otherwise
  // never finish.
  int Wait() {
    for (int i = 0; i < 4000 && pid > 0; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      PumpAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running after the last round: the process is killed and then collected, so none is
    // left behind after the test.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      pid = -1;
    }
    return -1;
  }
  // Empties the queue without waiting for new messages, so it returns at once when there are none.
  static void PumpAll() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
};

// A reply counts only if it follows a request and comes from the window that was asked. The list's
// size shows it after each step: 0, then 2, unchanged by the refused replies, then 1 from the
// other process.
TEST_F(CodeSelectTest, UserDataReplyIsTakenFromTheAskedProgramOnly) {
  CJongCodeSelect& s = NewSelect(0, 0x7F | CODESELECT_USER_DATA);
  // A bystander window: its class is not the one looked for, and it serves as the sender of
  // unrequested replies.
  CSeriesFeed feed;
  ASSERT_TRUE(feed.CreateEx(0, AfxRegisterWndClass(0), "feed", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  // The window class name is what the selector looks for.
  CSeriesFeed server;
  // Registers the class under a fixed name, which AfxRegisterWndClass would not allow.
  // DefWindowProc is enough here because CreateEx hooks the window to the CSeriesFeed object.
  WNDCLASS wc{};
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = "seriesfeed";
  AfxRegisterClass(&wc);
  ASSERT_TRUE(server.CreateEx(0, "seriesfeed", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  // Two records, a count far above them.
  server.block = Block(1000, {{"DM$$ABC", "user series"}, {"PLAIN", "second"}});

  // A reply nobody asked for is refused.
  COPYDATASTRUCT stray{11, static_cast<DWORD>(server.block.size()), server.block.data()};
  EXPECT_EQ(s.SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(feed.m_hWnd), reinterpret_cast<LPARAM>(&stray)), 0);
  EXPECT_EQ(s.GetUserDataList().GetSize(), 0);

  CDialogCloser closer;
  ASSERT_TRUE(closer.CreateEx(0, AfxRegisterWndClass(0), "closer", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  // Posted before the button is pressed, because the command does not return until the modal
  // dialog has ended. The message is then handled by the dialog's own loop.
  closer.PostMessage(WM_APP);
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_SEARCH, BN_CLICKED), 0);
  EXPECT_EQ(server.requests, 1);
  // The block is 96 bytes, and (96 - 8) / 44 leaves room for two records, whatever the count of
  // 1000 says.
  ASSERT_EQ(s.GetUserDataList().GetSize(), 2);  // only what the block holds
  auto* first = static_cast<CODE_TABLE*>(s.GetUserDataList().GetAt(0));
  EXPECT_EQ(symbolpick::HistoryText(first->szCode, 31), "DM$$ABC");
  // The raw code is the code without its DM$$ prefix. The second record has no such prefix, and
  // its raw code stays blank.
  EXPECT_EQ(symbolpick::HistoryText(first->szRawCode, 31), "ABC");
  EXPECT_EQ(symbolpick::HistoryText(first->szName, 21), "user series");
  EXPECT_EQ(first->cInstKind, 'D');
  EXPECT_EQ(first->cTradingFlag, '0');
  auto* second = static_cast<CODE_TABLE*>(s.GetUserDataList().GetAt(1));
  EXPECT_EQ(second->szRawCode[0], ' ');

  // Another dwData is refused; a reply after the program went is refused too.
  COPYDATASTRUCT other{12, 0, nullptr};
  EXPECT_EQ(s.SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(server.m_hWnd), reinterpret_cast<LPARAM>(&other)), 0);
  // Destroys the window but not the object, so the block that stray points to is still valid for
  // the next send.
  server.DestroyWindow();
  EXPECT_EQ(s.SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(feed.m_hWnd), reinterpret_cast<LPARAM>(&stray)), 0);
  EXPECT_EQ(s.GetUserDataList().GetSize(), 2);
  feed.DestroyWindow();

  // A program that was not asked answers from another process: refused.
  ASSERT_TRUE(server.CreateEx(0, "seriesfeed", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  closer.PostMessage(WM_APP);
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_SEARCH, BN_CLICKED), 0);
  // The new reply replaces the earlier list: two records, not four.
  ASSERT_EQ(s.GetUserDataList().GetSize(), 2);
  Peer stranger;
  // The window handle travels to the other process as a decimal number. The peer sends its reply
  // there and prints the result it gets.
  ASSERT_TRUE(stranger.Start({"reply", std::to_string(reinterpret_cast<uintptr_t>(s.GetSafeHwnd()))}, temp_));
  EXPECT_EQ(stranger.Wait(), 0);
  EXPECT_NE(stranger.Output().find("result 0"), std::string::npos) << stranger.Output();
  EXPECT_EQ(s.GetUserDataList().GetSize(), 2);
  server.DestroyWindow();

  // The asked program in another process is heard.
  Peer feedProgram;
  ASSERT_TRUE(feedProgram.Start({"serve"}, temp_));
  // The peer has to be ready before the button is pressed, or there would be no window to ask. The
  // local server window is already gone, so it cannot be found in its place.
  ASSERT_TRUE(feedProgram.WaitOutput("ready"));
  // The list still holds two records from the previous request, so a size of 1 can only come from
  // the peer's reply. Until then the dialog stays open.
  closer.ready = [&] { return s.GetUserDataList().GetSize() == 1; };
  closer.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  closer.PostMessage(WM_APP);
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_SEARCH, BN_CLICKED), 0);
  EXPECT_EQ(feedProgram.Wait(), 0);
  EXPECT_NE(feedProgram.Output().find("result 1"), std::string::npos) << feedProgram.Output();
  ASSERT_EQ(s.GetUserDataList().GetSize(), 1);
  EXPECT_EQ(symbolpick::HistoryText(static_cast<CODE_TABLE*>(s.GetUserDataList().GetAt(0))->szCode, 31), "DM$$PEER");
  closer.DestroyWindow();
}

// The smaller of the header's count and the whole records that fit decides. 139 bytes hold two
// records and 43 bytes of a third, which is dropped. A negative count and a block shorter than the
// 8-byte header give none, and the largest count still reads the one record present.
TEST(UserDataBlock, ReadsNoRecordPastTheBlock) {
  struct Case {
    int count;
    DWORD size;
    int read;
  } cases[] = {{3, 8 + 3 * 44, 3}, {3, 8 + 2 * 44 + 43, 2}, {-5, 8 + 44, 0}, {1, 7, 0}, {0x7FFFFFFF, 8 + 44, 1}};
  // The buffer has room for three records in every case, so the size passed in is the limit to
  // respect. Filled with 'x', the fields have no terminating zero and must be read by their width.
  std::vector<char> b(8 + 3 * 44, 'x');
  for (const Case& c : cases) {
    std::memcpy(b.data() + 4, &c.count, 4);
    CPtrArray out;
    EXPECT_EQ(symbolpick::ParseUserDataBlock(b.data(), c.size, out), c.read) << c.count << " " << c.size;
    EXPECT_EQ(out.GetSize(), c.read);
    // The parsed records belong to the caller, and the CPtrArray does not free what it points to.
    for (INT_PTR i = 0; i < out.GetSize(); ++i) delete static_cast<CODE_TABLE*>(out.GetAt(i));
  }
}

TEST_F(CodeSelectTest, ScreenshotWithTheHistoryOpen) {
  CJongCodeSelect& s = NewSelect(1, 0x7F, CRect(20, 20, 340, 42));
  s.SetHistoryBtnMode();
  Choose(s, {"IF2701", "m2709", "m2705", "cu2703", "cu2702"});
  // No exchange is chosen, so the list can show codes of SHFE, DCE and CFFEX together. It is
  // cleared again after SetJongMok, before the list opens.
  s.GetExchangeWnd()->GetCombo().SetCurSel(-1);
  s.SetJongMok(Code("cu2702"));
  s.GetExchangeWnd()->GetCombo().SetCurSel(-1);
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_DROP, BN_CLICKED), 0);
  ASSERT_TRUE(s.GetHistoryList()->IsWindowVisible());
  Pump();
  CRect rc;
  s.GetWindowRect(&rc);
  // Grows the picture by 160 pixels downwards to take in the list, which hangs below the control.
  rc.InflateRect(10, 10, 40, 160);
  Shot(rc, "codeselect_history");
  // What the picture shows: the list right under the code's edit, its rows the codes newest
  // first, each code and name whole in its column on the screen.
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  CRect control, edit, dropped;
  s.GetWindowRect(&control);
  s.GetEdit()->GetWindowRect(&edit);
  list.GetWindowRect(&dropped);
  EXPECT_NEAR(dropped.top, control.bottom, 2) << "under the control";
  EXPECT_NEAR(dropped.left, edit.left, 2) << "under the code's edit";
  CCodeSelectListGrid& grid = list.GetGrid();
  // The reverse of the order in which they were chosen. Showing cu2702 again above does not add a
  // second entry.
  const char* newestFirst[] = {"cu2702", "cu2703", "m2705", "m2709", "IF2701"};
  for (LONG row = 0; row < 5; ++row) {
    SCOPED_TRACE(newestFirst[row]);
    EXPECT_EQ(grid.GetRowCode(row), Code(newestFirst[row]));
    for (int col : {CCodeSelectListGrid::kCodeCol, CCodeSelectListGrid::kNameCol}) {
      RECT rcCell;
      grid.GetCellRect(col, row, &rcCell);
      CRect cell(rcCell);
      // The cell's rectangle is relative to the grid window, while the pixels are read from the
      // screen.
      grid.m_CUGGrid->ClientToScreen(&cell);
      // Takes the cell's own background from a pixel near its corner, so the check works for a
      // highlighted row as well.
      const COLORREF back = platform::test::ReadPixel(cell.left + 1, cell.top + 2);
      // Starts the extent inside out. If no pixel differs from the background, left stays above
      // right and the next assertion reports an empty cell.
      int left = INT_MAX, right = INT_MIN;
      for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
        for (int x = cell.left + 1; x < cell.right - 1; ++x)
          if (platform::test::ReadPixel(x, y) != back) left = std::min(left, x), right = std::max(right, x + 1);
      ASSERT_LT(left, right) << "column " << col << " shows its text";
      // Text cut off by the column would run up to the cell's edge. The scan can give right at
      // most cell.right - 1, so a gap before the edge shows that the text ended by itself.
      EXPECT_LT(right, cell.right - 2) << "whole in column " << col;
    }
  }
  s.CheckHideListCtrl();
}

}  // namespace
}  // namespace sptest
