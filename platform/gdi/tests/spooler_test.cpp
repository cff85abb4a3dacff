// The spooler subset: opening the layer's printers by name, their level-2 record with the
// status a test set, and their job queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/printers.h"
#include "platform/wingdi.h"
#include "platform/winkernel.h"

namespace {

// Checks opening, querying and closing printers against states that the tests plant by printer
// name. Those states outlive any one handle, so TearDown resets them, even after an ASSERT has
// ended a test early. Printer() turns an open handle into the raw bytes of its level-2 record;
// callers cast them and must keep the vector alive while they read the record, whose strings are
// reached through pointers.
class SpoolerTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::test::ResetPrinterStates(); }
  static std::vector<BYTE> Printer(HANDLE h) {
    // The first call passes no buffer and has to fail, leaving the required size in need; the
    // second fills a buffer of just that size. GetLastError is read straight after the failure,
    // before another call can replace its value.
    DWORD need = 0;
    EXPECT_FALSE(GetPrinter(h, 2, nullptr, 0, &need));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    std::vector<BYTE> buf(need);
    EXPECT_TRUE(GetPrinter(h, 2, buf.data(), need, &need));
    return buf;
  }
};

TEST_F(SpoolerTest, OpensTheLayersPrintersByNameOnly) {
  struct Case {
    const char* name;
    bool opens;
  } const cases[] = {{"PDF", true}, {"pdf", true}, {"Laser", false}, {"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // Starts non-null so that a null handle after a refused name proves OpenPrinter cleared it.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    PRINTER_DEFAULTS defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    EXPECT_EQ(c.opens, OpenPrinter(const_cast<LPSTR>(c.name), &h, &defaults) != FALSE);
    EXPECT_EQ(c.opens, h != nullptr);
    if (!c.opens) continue;
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(h) >> 32) << "a 32-bit handle";
    EXPECT_TRUE(ClosePrinter(h));
    EXPECT_FALSE(ClosePrinter(h)) << "closed once";
    DWORD need = 0;
    EXPECT_FALSE(GetPrinter(h, 2, nullptr, 0, &need)) << "a closed handle answers nothing";
  }
}

TEST_F(SpoolerTest, ReportsTheStatusAndQueueATestSet) {
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinter(const_cast<LPSTR>("PDF"), &h, nullptr));
  std::vector<BYTE> ready = Printer(h);
  const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(ready.data());
  EXPECT_STREQ("PDF", info->pPrinterName);
  EXPECT_EQ(0u, info->Status) << "ready";
  EXPECT_EQ(0u, info->cJobs);
  // Both counters start at 1, so the zeros below show that EnumJobs wrote them.
  DWORD need = 1, got = 1;
  EXPECT_TRUE(EnumJobs(h, 0, 0xFFFFFFFF, 2, nullptr, 0, &need, &got)) << "an empty queue";
  EXPECT_EQ(0u, need);
  EXPECT_EQ(0u, got);

  // The state is set under "pdf" while h was opened as "PDF" beforehand: names match without
  // regard to case, and an open handle sees the new state.
  ASSERT_TRUE(platform::test::SetPrinterState(
      "pdf", PRINTER_STATUS_PAPER_JAM,
      {{7, "SystemChart", JOB_STATUS_PRINTING | JOB_STATUS_ERROR, 2, 1}, {8, "报表", JOB_STATUS_SPOOLING, 1, 0}}));
  EXPECT_FALSE(platform::test::SetPrinterState("Laser", 0, {}));
  std::vector<BYTE> jammed = Printer(h);
  info = reinterpret_cast<const PRINTER_INFO_2*>(jammed.data());
  EXPECT_EQ(static_cast<DWORD>(PRINTER_STATUS_PAPER_JAM), info->Status);
  EXPECT_EQ(2u, info->cJobs);

  EXPECT_FALSE(EnumJobs(h, 0, 0xFFFFFFFF, 2, nullptr, 0, &need, &got));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> buf(need);
  ASSERT_TRUE(EnumJobs(h, 0, 0xFFFFFFFF, 2, buf.data(), need, &need, &got));
  ASSERT_EQ(2u, got);
  const auto* jobs = reinterpret_cast<const JOB_INFO_2*>(buf.data());
  EXPECT_EQ(7u, jobs[0].JobId);
  EXPECT_STREQ("SystemChart", jobs[0].pDocument);
  EXPECT_STREQ("PDF", jobs[0].pPrinterName);
  EXPECT_EQ(static_cast<DWORD>(JOB_STATUS_PRINTING | JOB_STATUS_ERROR), jobs[0].Status);
  EXPECT_EQ(2u, jobs[0].TotalPages);
  EXPECT_STREQ("报表", jobs[1].pDocument);
  // Position counts from 1 in queue order; none of this job's planted values is 2.
  EXPECT_EQ(2u, jobs[1].Position);
  // Strings lie inside the buffer, after the records.
  for (const char* s : {jobs[0].pDocument, jobs[1].pUserName}) {
    EXPECT_GE(reinterpret_cast<const BYTE*>(s), buf.data() + 2 * sizeof(JOB_INFO_2));
    EXPECT_LT(reinterpret_cast<const BYTE*>(s), buf.data() + buf.size());
  }
  // From the second job on, at most one.
  ASSERT_TRUE(EnumJobs(h, 1, 1, 2, buf.data(), static_cast<DWORD>(buf.size()), &need, &got));
  // The call reused buf, so jobs[0] now reads the record with id 8 where id 7 stood.
  ASSERT_EQ(1u, got);
  EXPECT_EQ(8u, jobs[0].JobId);
  EXPECT_FALSE(EnumJobs(h, 0, 1, 1, buf.data(), static_cast<DWORD>(buf.size()), &need, &got)) << "level 2 only";

  platform::test::ResetPrinterStates();
  std::vector<BYTE> again = Printer(h);
  EXPECT_EQ(0u, reinterpret_cast<const PRINTER_INFO_2*>(again.data())->Status);
  EXPECT_TRUE(ClosePrinter(h));
}

}  // namespace
