/*
 * Gives each test a grid that runs against a temporary program folder and a main window that
 * stands in for the terminal. What the grid sends upwards ends in the frame's lists, where tests
 * read and clear it. Data goes the other way through Reply, which hands the grid a packet, and
 * Push, which hands a record to the receiver the grid registered with the frame. The application
 * object lasts for the whole process, while folder, code tables and windows are made anew in
 * SetUp; since the current directory and the tables are global, TearDown must put them back.
 */
#pragma once
// The result grid's test fixture: code tables of 500 symbols in a temporary program
// folder, a main window that records requests, registrations and what the grid sends it,
// and builders of TR 1110 reply items and real-time records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "boardviews/boardviews.h"
#include "codetables.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "instruments.h"
#include "platform/clock.h"
#include "symboltable/symboltable.h"

namespace resultgridtest {

namespace fs = std::filesystem;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("BoardviewsGridTest") {}
};

// One data request, copied out of the sender's buffers. The count keeps its 4 characters as sent,
// padding included; for TR 1111 count and codes stay empty.
struct Request {
  int tr;
  std::string count;
  std::vector<std::string> codes;  // trimmed
  HWND requester = nullptr;
  std::string body;                // TR 1111: the 9-byte body
};

// A screen opened through the link file, with a copy of its start record.
struct Opened {
  UINT screen;
  int kind;
  TIV_DRAG_RECORD record;
};

// Answers the grid's messages at once and without any dialog, so a test never waits for a user.
// Messages it does not know go on to CFrameWnd.
class RecordingFrame : public CFrameWnd {
 public:
  std::vector<Request> requests;
  std::vector<std::pair<int, int>> registrations;  // (mode, count)
  // The last receiver registered; Push needs it, so it is null until a grid has registered for
  // real-time data.
  CIFAutoCommRcv* receiver = nullptr;
  CWnd* owner = nullptr;                       // answered to WM_TIV_GET_OWNER_SCREEN
  std::vector<TIV_CLICK_LINK> links;           // 1584
  std::vector<std::pair<WPARAM, LPARAM>> forwarded;  // 4162
  std::vector<std::string> savedGroups;        // 2524, kind 1
  std::vector<Opened> opened;                  // OpenScreenWindow
  std::vector<std::string> shown;              // the message boxes' texts

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* head = reinterpret_cast<const DATA_REQHEADER*>(lParam);
      Request r{head->nTrCode, {}, {}, reinterpret_cast<HWND>(wParam), {}};
      if (head->nTrCode == 1111) {
        // The pointer to the input lies at byte 40 of the request. Its 9 bytes have no terminator
        // to rely on, so the length is given.
        r.body.assign(*reinterpret_cast<char* const*>(reinterpret_cast<const char*>(lParam) + 40), 9);
        requests.push_back(r);
        return 1;
      }
      // Here the input starts with a 4-character count, and a pointer to the rows follows at byte
      // 5.
      const char* input = *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(lParam) + 40);
      r.count.assign(input, 4);
      const char* rows = *reinterpret_cast<char* const*>(input + 5);
      // A row takes 40 bytes, 9 for the exchange and 31 for the code, so the code of row 2 starts
      // at byte 89. A count that is no number reads as 0 and gives no codes.
      for (int i = 0; i < std::atoi(r.count.c_str()); ++i)
        r.codes.push_back(FieldText(rows + i * 40 + 9, 31, FieldTrim::TrailingSpaces).Trim().GetString());
      requests.push_back(r);
      return 1;
    }
    if (message == WM_TIV_REGISTER_REALTIME) {
      const auto* req = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
      if (req != nullptr) registrations.emplace_back(req->nMode, req->nCount);
      // A call without a receiver leaves the earlier one in place.
      if (wParam) receiver = reinterpret_cast<CIFAutoCommRcv*>(wParam);
      return 1;
    }
    if (message == WM_TIV_GET_OWNER_SCREEN) return reinterpret_cast<LRESULT>(owner);
    if (message == WM_TIV_SHOW_MESSAGE) {
      const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
      // A null text is kept as an empty string, so the box still counts; IDOK is returned as if
      // the user had confirmed it.
      shown.emplace_back(info->lpszText ? info->lpszText : "");
      return IDOK;
    }
    if (message == WM_TIV_START_SYMBOL_LINK) {
      links.push_back(*reinterpret_cast<const TIV_CLICK_LINK*>(lParam));
      return 1;
    }
    if (message == WM_TIV_FORWARD_COMMAND_TO_SCREEN) {
      forwarded.emplace_back(wParam, lParam);
      return 0;
    }
    // A list of changes, each with the group's name as a terminated string from byte 4. A null
    // list is allowed, and only kind 1 is kept.
    if (message == 2524) {
      const auto* list = reinterpret_cast<const CPtrArray*>(wParam);
      for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i) {
        const auto* change = static_cast<const char*>((*list)[i]);
        if (lParam == 1) savedGroups.emplace_back(change + 4);
      }
      return 0;
    }
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* req = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      if (req != nullptr && req->nRequestCode == TIV_REQUEST_OPEN_SCREEN) {
        const auto* info = static_cast<const OPEN_SCREEN_INFO*>(req->pData);
        // The start data is optional: without it the kind is 0 and the record stays zeroed. With
        // it, the kind comes first and a pointer to the record follows at byte 4; the record is
        // copied because it belongs to the sender.
        const int* start = static_cast<const int*>(info->pArgData);
        Opened o{info->nScreenNo, start ? start[0] : 0, {}};
        if (start) o.record = **reinterpret_cast<TIV_DRAG_RECORD* const*>(reinterpret_cast<const char*>(start) + 4);
        opened.push_back(o);
        return 1;
      }
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

// Replaces the parts that would open a menu or dialog with answers set by the test, so commands
// run to their end within one call.
class Grid : public CResultBaseGrid {
 public:
  using CResultBaseGrid::FillQuoteReply;
  // The modal parts: the menu is looked at and answered, the symbol dialog answers chosen.
  std::function<UINT(CMenu*)> onMenu;
  CODE_TABLE* chosen = nullptr;
  int managerRuns = 0;
  // Without a handler the answer is 0, as when the user closes the menu without a choice.
  UINT TrackResultMenu(CMenu* popup, POINT) override { return onMenu ? onMenu(popup) : 0; }
  CODE_TABLE* ChooseSymbol() override { return chosen; }
  void RunGroupManager() override { ++managerRuns; }
  BOOL rotateOk = FALSE;
  BOOL RunRotateDialog() override { return rotateOk; }
  CCurPriceUpdateRcvThread* Thread() { return m_pRcvThread; }
  // Finds the column by the item's key and not by its position, so a test does not depend on the
  // column order.
  std::string Text(UINT key, LONG row) {
    CString t;
    QuickGetText(ColumnOfKey(key), row, &t);
    return t.GetString();
  }
  COLORREF Colour(UINT key, LONG row) {
    CUGCell cell;
    GetCell(ColumnOfKey(key), row, &cell);
    return cell.GetTextColor();
  }
};

// Code(0) is "cu2701" and Code(499), the last in the tables, "cu3200".
inline std::string Code(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "cu%04d", 2701 + i);
  return name;
}

// Fills a fixed field with no terminator: the text stands left, blanks follow, and what does not
// fit is cut. "100" in a field of 10 becomes "100" and seven blanks.
inline void Put(char* field, size_t n, const std::string& text) {
  std::memset(field, ' ', n);
  std::memcpy(field, text.data(), std::min(n, text.size()));
}

// One TR 1110 reply item.
inline std::string ReplyItem(const std::string& code, const char* price, const char* change, char sign, const char* volume,
                      const char* turnover, const char* time) {
  // The item is 358 blanks over which the fields are written, so a field not set below reads as
  // blank.
  std::string it(358, ' ');
  // A text no longer than its field overwrites as many blanks as it has characters, which keeps
  // the length at 358 and the later offsets in place.
  auto put = [&it](size_t at, size_t n, const std::string& v) { it.replace(at, std::min(n, v.size()), v); };
  put(0, 9, "SHFE");
  put(9, 31, code);
  put(40, 16, price);
  it[56] = sign;
  put(57, 16, change);
  put(73, 16, "0.00");
  put(89, 10, "3");
  put(99, 10, volume);
  put(109, 16, price);
  put(135, 16, "0");
  put(209, 16, "70000");
  put(225, 10, time);
  put(275, 15, turnover);
  put(322, 10, "5555");  // open interest, not the change
  return it;
}

inline RT_TICK Tick(const std::string& code, int date, unsigned time, const char* price, const char* change) {
  RT_TICK t;
  // Blanks are the empty value of the text fields, but they would make a wild pointer, so
  // pCodeTable must be set to null afterwards.
  std::memset(&t, ' ', sizeof t);
  Put(t.szCode, sizeof t.szCode, code);
  Put(t.szExchange, sizeof t.szExchange, "SHFE");
  char digits[16];
  // Times are ten digits with leading zeros: 93000 becomes "0000093000".
  std::snprintf(digits, sizeof digits, "%010u", time);
  Put(t.szTime, sizeof t.szTime, digits);
  std::snprintf(digits, sizeof digits, "%08d", date);
  Put(t.szDate, sizeof t.szDate, digits);
  // The sign follows from the change's first character: "-20" gives '5', while "20" and "0" give
  // '2'.
  t.cSign = change[0] == '-' ? '5' : '2';
  Put(t.szPrice, 16, price);
  Put(t.szChange, 16, change);
  Put(t.szVolume, 10, "100");
  Put(t.szTickVolume, 10, "7");
  Put(t.szOpenIntChange, 10, "-12");
  Put(t.szOpenInt, 10, "999");
  t.pCodeTable = nullptr;
  return t;
}

// Only the first level's bid and its quantity are filled; the other price fields stay blank. As in
// Tick, the pointer is cleared after the blank fill.
inline RT_HOKA Book(const std::string& code, int date, unsigned time, const char* bid) {
  RT_HOKA h;
  std::memset(&h, ' ', sizeof h);
  Put(h.szCode, sizeof h.szCode, code);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010u", time);
  Put(h.szTime, sizeof h.szTime, digits);
  std::snprintf(digits, sizeof digits, "%08d", date);
  Put(h.szDate, sizeof h.szDate, digits);
  Put(h.level[0].szBid, 16, bid);
  Put(h.level[0].szBidVol, 10, "4");
  h.pCodeTable = nullptr;
  return h;
}

class ResultGridTest : public ::testing::Test {
 protected:
  static constexpr int kSymbols = 500;

  void SetUp() override {
    // The initialiser of a static runs once in the process, so later tests reuse the application
    // object and its set-up.
    static bool app = [] {
      if (!AfxGetApp()) {
        auto* a = new TestApp;
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        a->InitApplication();
      }
      ::InitCommonControls();
      return true;
    }();
    (void)app;
    // Taken before the change of directory below; TearDown returns here, so the next test finds
    // the program folder again.
    dist_ = fs::current_path().string();
    ASSERT_TRUE(InitBoardviews());
    // An array and not a literal, because mkdtemp writes the chosen name over the X's.
    char pattern[] = "/tmp/boardgrid-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    fs::create_directories(temp_ + "/SysFiles/Default");
    fs::copy_file(dist_ + "/SysFiles/Default/TotalViewerColor.ini", temp_ + "/SysFiles/Default/TotalViewerColor.ini");
    // The chart tab loads the chart control from the current folder: a link to the program
    // folder's copy, loaded once from there, where its own libraries are found.
    if (fs::exists(dist_ + "/liblabctl.so")) {
      static const bool loaded = [this] {
        // Its libraries chain the common libraries' resources ahead of the terminal's; the
        // terminal's language library comes first, as in the terminal.
        ::LoadLibrary((dist_ + "/liblabctl.so").c_str());
        if (HINSTANCE terminal = LoadResourceDll()) AfxSetResourceHandle(terminal);
        return true;
      }();
      (void)loaded;
      // Made for each test, unlike the load above, since each has a new folder.
      fs::create_symlink(dist_ + "/liblabctl.so", temp_ + "/liblabctl.so");
    }
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", reinterpret_cast<const char*>(u8"上期所")}};
    for (int i = 0; i < kSymbols; ++i) {
      instruments::Instrument in;
      in.exchange = "SHFE";
      // Symbol and name are the same text, so a cell that shows the name can be compared with
      // Code(i).
      in.code = in.name = Code(i);
      in.product = in.productName = "cu";
      in.month = 2701 + i;
      in.multiplier = 5;
      in.tick = 10;
      in.openDate = 20260101;
      in.expireDate = in.startDelivDate = in.endDelivDate = 20271215;
      in.preSettle = 70000;
      // The limits lie 10 percent either side of the 70000 settlement price.
      in.upperLimit = 77000;
      in.lowerLimit = 63000;
      in.longMargin = in.shortMargin = 0.1;
      in.maxLimitVolume = 10;
      in.file = "SHFE.csv";
      set.instruments.push_back(in);
    }
    // The order matters: drop what is in memory, write the files for this folder, then load them.
    CCodeTableMan::ResetCodeTableOnMemory();
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    frame_ = new RecordingFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
    AfxGetApp()->m_pMainWnd = frame_;
    // The item list: name, price, change, volume, bid, bid quantity, time, turnover,
    // open-interest change, candle.
    fs::create_directories(temp_ + "/SysFiles/User");
    // Written before the grid is created. Total_Count must agree with the entries Item0 to Item9.
    std::ofstream(temp_ + "/SysFiles/User/JongmokSearch.cfg")
        << "[Total_ItemCount]\nTotal_Count=10\n[Total_Items]\nItem0=0\nItem1=1\nItem2=2\nItem3=5\nItem4=6\n"
           "Item5=7\nItem6=14\nItem7=17\nItem8=21\nItem9=25\n[Total_Setting_Version]\nTotal_Version=4\n";
    grid_ = new Grid;
    // Twenty rows of 22 pixels show below the heading, above the scroll bar.
    ASSERT_TRUE(grid_->Create(frame_, CRect(0, 0, 600, 22 + 20 * 22 + 16), 536));
    grid_->ShowWindow(SW_SHOW);
  }

  void TearDown() override {
    // The window may already be gone, as a derived fixture destroys it first; the object is still
    // deleted here.
    if (grid_ && ::IsWindow(grid_->GetSafeHwnd())) grid_->DestroyWindow();
    delete grid_;
    grid_ = nullptr;
    // In MFC the destruction of the main window posts WM_QUIT, so the pointer is cleared before
    // the frame goes. The frame then deletes itself.
    AfxGetApp()->m_pMainWnd = nullptr;
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    frame_ = nullptr;
    // Done after the grid is gone, because its rows refer to the records in these tables.
    CCodeTableMan::ResetCodeTableOnMemory();
    ::SetCurrentDirectory(dist_.c_str());
    std::error_code ignored;
    // The current directory has been left by now, and with the error code a failed removal does
    // not throw.
    fs::remove_all(temp_, ignored);
  }

  // Joins n codes of 31 characters each, padded with blanks. With skipEvery the multiples of it, 0
  // included, get a code the tables do not have: Codes(4, 2) gives zz0, cu2702, zz2, cu2704. The
  // default 0 is tested first, so there is no division by it.
  static CString Codes(int n, int skipEvery = 0) {
    CString all;
    for (int i = 0; i < n; ++i) {
      std::string c = (skipEvery && i % skipEvery == 0) ? "zz" + std::to_string(i) : Code(i);
      c.resize(31, ' ');
      all += c.c_str();
    }
    return all;
  }

  // The count is given apart from the items, so a test can claim more or fewer than it sends; 3
  // becomes "3" and four blanks.
  void Reply(const std::vector<std::string>& items, int claimed) {
    std::string count = std::to_string(claimed);
    count.resize(5, ' ');
    Reply(items, count);
  }
  // Takes the count as text, so it need not be a number. The items follow it directly.
  void Reply(const std::vector<std::string>& items, const std::string& count) {
    std::string body = count;
    for (const auto& it : items) body += it;
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size());
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
    std::memset(head, 0, sizeof *head);
    head->nTrCode = 1110;
    std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
    // The length is that of the body alone, without the header, and the packet lives only for this
    // call.
    grid_->RcvData(static_cast<int>(body.size()), packet.data());
  }

  // The grid must have registered before, or the check on the receiver fails. The record is passed
  // by pointer and stays the caller's.
  void Push(int kind, const void* body, int length) {
    RT_PUSH head{1, 0, 0, kind, static_cast<BYTE*>(const_cast<void*>(body))};
    ASSERT_NE(frame_->receiver, nullptr);
    ASSERT_EQ(frame_->receiver->RcvAutoUpdateData(16 + length, reinterpret_cast<BYTE*>(&head)), 1);
  }

  std::string dist_, temp_;
  RecordingFrame* frame_ = nullptr;
  Grid* grid_ = nullptr;
};


}  // namespace resultgridtest
