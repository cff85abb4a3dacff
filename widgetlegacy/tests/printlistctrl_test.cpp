// The list control printer: a direct print job into the PDF printer.
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/afxcmn.h"
#include "programfolder.h"

namespace {

using namespace wltest;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) n++;
  return n;
}

// The text of a PDF through the system's converter, empty when it is not installed.
std::string PdfText(const std::string& pdf) {
  if (!std::filesystem::exists("/usr/bin/pdftotext")) return {};
  std::string txt = pdf + ".txt";
  std::string cmd = "/usr/bin/pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null";
  if (system(cmd.c_str()) != 0) return {};
  std::string out = ReadFile(txt);
  std::filesystem::remove(txt);
  return out;
}

class ListPrinter : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    host = std::make_unique<Host>(500, 300);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 480, 280), host.get(), 77));
    list.InsertColumn(0, "Code", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "HIDDEN", LVCFMT_LEFT, 0);
    list.InsertColumn(2, "Price", LVCFMT_RIGHT, 80);
  }
  void Fill(int rows) {
    for (int r = 0; r < rows; r++) {
      char code[16], price[16];
      snprintf(code, sizeof code, "ROW%03d", r);
      snprintf(price, sizeof price, "%d.5", 1000 + r);
      list.InsertItem(r, code);
      list.SetItemText(r, 1, "SECRETCOL");
      list.SetItemText(r, 2, price);
    }
  }
  std::unique_ptr<Host> host;
  CListCtrl list;
};

TEST_F(ListPrinter, ThreePagesRepeatTheHead) {
  setenv("TZ", "CST-8", 1);
  tzset();
  CPrintListCtrl printer;
  EXPECT_EQ(printer.ScreenHeightToPrinterHeight(10), -1);
  ASSERT_TRUE(printer.PrintSetup(host.get(), TRUE)) << "the PDF printer";
  printer.SetListCtrl(list.m_hWnd);
  printer.SetListFont("Arial", 14);
  printer.SetHeaderLine1("user line one", DT_LEFT);
  printer.SetHeaderLine2("%s%s%n", DT_RIGHT);  // drawn as text, never a format
  // Rows on one page: what remains under the head block and the titles above the foot.
  HDC dc = printer.GetPrinterDC();
  int page = ::GetDeviceCaps(dc, VERTRES);
  int hh = printer.ScreenHeightToPrinterHeight(10), lh = printer.ScreenHeightToPrinterHeight(14);
  int fh = printer.ScreenHeightToPrinterHeight(10) + 4;
  int top = 100 + 6 * hh + 20 + lh + 10;
  int perPage = (page - 100 - fh - 10 - top) / (lh + 6);
  ASSERT_GT(perPage, 0);
  Fill(2 * perPage + perPage / 2);

  ASSERT_TRUE(printer.Print(host.get(), "lgprint", "subtitle", TRUE));
  std::string pdf = TempDir() + "/lgprint.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << "the PDF printer writes the document name .pdf";
  std::string raw = ReadFile(pdf);
  EXPECT_EQ(Count(raw, "/Type /Page\n") + Count(raw, "/Type /Page ") + Count(raw, "/Type /Page>>"), 3);

  std::string text = PdfText(pdf);
  if (!text.empty()) {
    EXPECT_EQ(Count(text, "lgprint"), 3);
    EXPECT_EQ(Count(text, "user line one"), 3);
    EXPECT_EQ(Count(text, "%s%s%n"), 3);
    EXPECT_EQ(Count(text, "Price"), 3);  // column titles on each page
    EXPECT_EQ(Count(text, "Page : "), 3);
    EXPECT_EQ(Count(text, "ROW"), 2 * perPage + perPage / 2);
    EXPECT_EQ(text.find("SECRETCOL"), std::string::npos);
    EXPECT_EQ(text.find("HIDDEN"), std::string::npos);
  }
  std::filesystem::create_directories(StartDir() + "/screenshots/widgetlegacy");
  std::filesystem::copy_file(pdf, StartDir() + "/screenshots/widgetlegacy/list_printer.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(pdf);
}

TEST_F(ListPrinter, WithoutFootTheHeadShowsPageAndLocalTime) {
  setenv("TZ", "CST-8", 1);
  tzset();
  Fill(3);
  CPrintListCtrl printer;
  printer.SetListCtrl(list.m_hWnd);
  printer.PrintFoot(0);
  // The time's last digit may reach the frame drawn over it, which keeps the head in the
  // page's picture rather than as text, where no extraction finds it: such a page is printed
  // again until the time shows other digits (about a second; at most 20 prints).
  constexpr int kAttempts = 20;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    SCOPED_TRACE(attempt);
    SYSTEMTIME utc{};
    ::GetSystemTime(&utc);
    ASSERT_TRUE(printer.Print(host.get(), "lgnofoot", "", TRUE));
    const SYSTEMTIME& t = printer.GetPrintTime();
    int diff = ((t.wHour - utc.wHour) + 24) % 24;
    EXPECT_EQ(diff, 8) << "local time, not UTC";
    std::string pdf = TempDir() + "/lgnofoot.pdf";
    std::string text = PdfText(pdf);
    std::filesystem::remove(pdf);
    if (text.empty()) return;  // no converter
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%02d/%02d/%04d", t.wDay, t.wMonth, t.wYear);
    // The layout extraction may space out glyphs of a fallback font: compare without blanks.
    std::string packed;
    for (char c : text)
      if (c != ' ' && c != '\t') packed += c;
    const bool headAsText = Count(text, "Page : 1") == 1 && packed.find(stamp) != std::string::npos;
    if (headAsText) return;
    if (attempt == kAttempts - 1) ADD_FAILURE() << "no page number and print time in the head: " << text;
  }
}

TEST_F(ListPrinter, SettingsAndBoundedTexts) {
  CPrintListCtrl printer;
  EXPECT_EQ(printer.SetPrinterOrientation(1), 1);
  EXPECT_STREQ(printer.GetListFontName(), "Arial");
  std::string longFace(400, 'F');
  printer.SetHeadFont(longFace.c_str(), 12);
  EXPECT_EQ(strlen(printer.GetHeadFontName()), 254u);
  // A double-byte character is never split at the bound.
  std::string chinese;
  for (int i = 0; i < 200; i++) chinese += "中";
  printer.SetFootFont(chinese.c_str(), 9);
  EXPECT_EQ(strlen(printer.GetFootFontName()), 254u);
  std::string face3 = "a" + chinese;
  printer.SetListFont(face3.c_str(), 9);
  EXPECT_EQ(strlen(printer.GetListFontName()), 253u);
  // No list control: nothing is printed.
  CPrintListCtrl empty;
  EXPECT_EQ(empty.Print(nullptr, "none", "", TRUE), 0);
}

}  // namespace
