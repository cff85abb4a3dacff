// The update files in a temporary program folder: names the server must not get past,
// blocks out of order, sizes that differ, archives, the integrity check of program
// files, the version file and the recovery report; after every failure the old file is
// intact and nothing exists outside the program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher.h"
#include "launchertest.h"

namespace {

using launchertest::Gzip;
using launchertest::ProgramFolderTest;
using launchertest::ReadFile;
using launchertest::WriteFile;

// Flattens the callbacks into one list of texts, so the tests can check the order of calls as well
// as their content.
struct RecordingView : IUpdateView {
  std::vector<std::string> events;
  void SetFilesProgress(const CString& label, int percent) override {
    events.push_back("files " + std::string(label) + " " + std::to_string(percent));
  }
  void SetBlockProgress(int percent) override { events.push_back("block " + std::to_string(percent)); }
  void SetStatusText(const CString& text) override { events.push_back("status " + std::string(text)); }
  void ShowMessage(const CString& text) override { events.push_back("message " + std::string(text)); }
  void ShowSignInView() override { events.push_back("signin"); }
};

// One file as a server would send it, with the faults a server can commit.
struct Delivery {
  std::string name;
  std::string data;        // bytes on the wire (gzip of the content, normally)
  int index = 0;
  int total = 1;
  // Small on purpose: even short test data is then spread over several blocks.
  size_t blockSize = 7;
  int announcedBlocks = -1;  // -1: the real count
  bool duplicateFirst = false;
  int stopAfter = -1;        // blocks sent before the close (-1 all)
  std::string closeName;     // empty: the open name
  int closeSize = -1;        // -1: the real size
  int openSize = -1;         // -1: the real size
  int time = 1700000000;
};

struct Outcome {
  int code = 0;
  std::string step;  // "open", "data", "close" or "" when all answered 0
};

// Plays the server's side of one file: open, data blocks, close. It stops at the first non-zero
// answer and reports the step that gave it, so a case can tell a refusal at the open from one at
// the close. It does not clean up after a failure; the caller does that with ReportUpdateError.
Outcome Deliver(CUpdateFiles& files, const Delivery& d) {
  // Rounds up, so a partial last block counts: 20 bytes in blocks of 7 give (20 + 6) / 7 = 3.
  // Empty data gives 0 blocks.
  int blocks = int((d.data.size() + d.blockSize - 1) / d.blockSize);
  UPD_FILE_OPEN_INFO open{};
  open.nTotalFiles = d.total;
  open.nIndex = d.index;
  open.nFileSize = d.openSize >= 0 ? d.openSize : int(d.data.size());
  open.nBlocks = d.announcedBlocks >= 0 ? d.announcedBlocks : blocks;
  // The name field is padded with blanks and carries no terminator when the name fills it; a
  // longer name is cut to the field size.
  std::memset(open.szName, ' ', sizeof open.szName);
  std::memcpy(open.szName, d.name.data(), std::min(d.name.size(), sizeof open.szName));
  int code = files.OnFileOpen(open);
  if (code) return {code, "open"};
  int sent = 0;
  // Runs over the real number of blocks, not the announced one, so a false announcement reaches
  // the receiver unchanged. The last substr may be shorter than blockSize.
  for (int k = 0; k < blocks && (d.stopAfter < 0 || sent < d.stopAfter); ++k) {
    size_t at = size_t(k) * d.blockSize;
    std::string block = d.data.substr(at, d.blockSize);
    code = files.OnFileData(k, reinterpret_cast<const BYTE*>(block.data()), int(block.size()));
    if (code) return {code, "data"};
    ++sent;
    // Repeats block 0 directly after its first delivery, with the same bytes. Only the repeated
    // number can then be the reason for a refusal.
    if (k == 0 && d.duplicateFirst) {
      code = files.OnFileData(0, reinterpret_cast<const BYTE*>(block.data()), int(block.size()));
      if (code) return {code, "data"};
    }
  }
  UPD_FILE_CLOSE_INFO close{};
  close.nTime = d.time;
  close.nSize = d.closeSize >= 0 ? d.closeSize : int(d.data.size());
  // The close normally repeats the open name; a case sets closeName to make the two disagree.
  std::string closeName = d.closeName.empty() ? d.name : d.closeName;
  std::memset(close.szName, ' ', sizeof close.szName);
  std::memcpy(close.szName, closeName.data(), std::min(closeName.size(), sizeof close.szName));
  code = files.OnFileClose(close);
  if (code) return {code, "close"};
  return {};
}

// Builds an archive and returns its bytes. The zip library writes to a file, so path serves as a
// scratch file that is read back and deleted. Entry names go in exactly as given, which lets a
// test store names such as ../../evil.txt.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& path) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(z, data.data(), unsigned(data.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
  std::string bytes = ReadFile(path);
  ::unlink(path.c_str());
  return bytes;
}

class UpdateFilesTest : public ProgramFolderTest {};

TEST_F(UpdateFilesTest, RefusesHostileNames) {
  // A link inside the program folder that leads out of it.
  ASSERT_EQ(::symlink(outside_.c_str(), (program_ + "/escape").c_str()), 0);
  ASSERT_EQ(::mkdir((program_ + "/tools").c_str(), 0755), 0);
  // Both kinds of slash separate folders, so tools\..\..\x.txt.dn climbs out like its
  // forward-slash twin. C:x.txt.dn counts as absolute although no slash follows the drive. In
  // ./tools/.dn nothing is left before the ending, which is treated like a missing ending. The
  // escape names look harmless as text and are refused only because the link is followed.
  struct {
    const char* name;
    int why;
  } cases[] = {
      {"./tools/a.txt.dn", UPDATE_NAME_OK},
      {"./new/deep/b.txt.dn", UPDATE_NAME_OK},
      {"TOOLS/c.txt.dn", UPDATE_NAME_OK},
      {"../x.txt.dn", UPDATE_NAME_PARENT},
      {"./tools/../../x.txt.dn", UPDATE_NAME_PARENT},
      {"tools\\..\\..\\x.txt.dn", UPDATE_NAME_PARENT},
      {"/tmp/x.txt.dn", UPDATE_NAME_ABSOLUTE},
      {"\\x.txt.dn", UPDATE_NAME_ABSOLUTE},
      {"C:x.txt.dn", UPDATE_NAME_ABSOLUTE},
      {"c:\\x.txt.dn", UPDATE_NAME_ABSOLUTE},
      {"./a\x01.txt.dn", UPDATE_NAME_CONTROL},
      {"./a\x7f.txt.dn", UPDATE_NAME_CONTROL},
      {"./tools/a.txt", UPDATE_NAME_NO_DN},
      {"./tools/.dn", UPDATE_NAME_NO_DN},
      {"./escape/x.txt.dn", UPDATE_NAME_OUTSIDE},
      {"./escape/sub/x.txt.dn", UPDATE_NAME_OUTSIDE},
      {"", UPDATE_NAME_EMPTY},
  };
  for (const auto& c : cases) {
    std::string path;
    EXPECT_EQ(CheckUpdateName(c.name, true, &path), c.why) << c.name;
    if (c.why == UPDATE_NAME_OK) {
      // The slash belongs to the compared prefix; without it a sibling folder whose name merely
      // begins like the program folder's would match too.
      EXPECT_EQ(path.compare(0, program_.size() + 1, program_ + "/"), 0) << path;
    }
  }

  // Every refused name gets code 1 at the open and creates nothing.
  RecordingView view;
  // One object handles all the refused names in turn, so a refusal must not leave state behind
  // that disturbs the next open.
  CUpdateFiles files(&view);
  for (const auto& c : cases) {
    if (c.why == UPDATE_NAME_OK) continue;
    // The payload is sound gzip with matching sizes, so the name is the only thing left to refuse.
    Delivery d{c.name, Gzip("payload")};
    Outcome o = Deliver(files, d);
    EXPECT_EQ(o.code, UPDATE_CANNOT_CREATE) << c.name;
    EXPECT_EQ(o.step, "open") << c.name;
    // Ends the failed update and brings the object back to its idle state before the next name is
    // tried.
    files.ReportUpdateError(true);
  }
  ExpectOutsideUntouched();
  // A refused file must not enter the version file either; an entry there would record a file that
  // never arrived.
  EXPECT_EQ(ReadFile(program_ + "/launcher.ver"), "");
}

TEST_F(UpdateFilesTest, WritesFilesFoldersAndVersionEntries) {
  // Written before the update runs, because the recovery report checked at the end goes with this
  // setting.
  WriteFile(program_ + "/hostset.cfg", "[HOSTSET]\r\nRecorveryList=1\r\n");
  RecordingView view;
  CUpdateFiles files(&view);
  std::string big(5000, 'b');
  // The letters step by 7 through the alphabet: i = 4 gives 28 % 26 = 2, the letter c. The pattern
  // repeats only after 26 bytes, so the comparison with the written file notices most lost or
  // shifted bytes, which a run of one letter would hide.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i * 7 % 26);
  // The third and fourth values are the index, counted from 0, and the total. The last file, index
  // 2 of 3, therefore shows as 3/3.
  std::vector<Delivery> ds = {
      {"./tools/a.txt.dn", Gzip("alpha"), 0, 3},
      {"./b.cfg.dn", Gzip(big), 1, 3},
      // Data that is not gzip is taken as it is.
      {"./c.ini.dn", "[x]\r\nk=1\r\n", 2, 3},
  };
  ds[1].blockSize = 1000;
  // A time of its own for this file, so that a version entry written under the wrong section would
  // be noticed.
  ds[1].time = 1600000000;
  for (const Delivery& d : ds) {
    Outcome o = Deliver(files, d);
    ASSERT_EQ(o.code, 0) << d.name << " " << o.step;
  }
  EXPECT_EQ(ReadFile(program_ + "/tools/a.txt"), "alpha");
  EXPECT_EQ(ReadFile(program_ + "/b.cfg"), big);
  EXPECT_EQ(ReadFile(program_ + "/c.ini"), "[x]\r\nk=1\r\n");
  // Nothing of the download is left but the results.
  for (const char* gone : {"/tools/a.txt.dn", "/tools/a.txt.dn.part", "/b.cfg.dn", "/b.cfg.dn.part"})
    EXPECT_FALSE(launchertest::Exists(program_ + gone)) << gone;
  // Version sections are named exactly as the server named the file.
  int t = 0, s = 0;
  // The recorded size is that of the bytes on the wire, here the gzip data, not the 5000 bytes of
  // the unpacked file.
  CUpdateFiles::ReadVersion("./b.cfg.dn", t, s);
  EXPECT_EQ(t, 1600000000);
  EXPECT_EQ(s, int(ds[1].data.size()));
  CUpdateFiles::ReadVersion("./tools/a.txt.dn", t, s);
  EXPECT_EQ(t, 1700000000);
  EXPECT_EQ(s, int(ds[0].data.size()));
  // The third finished file writes Item3.
  std::string report = ReadFile(program_ + "/RecorveryFileList.rpt");
  EXPECT_NE(report.find("Item3=./c.ini.dn|1700000000|"), std::string::npos) << report;
  EXPECT_NE(view.events.end(), std::find(view.events.begin(), view.events.end(), "files 3/3 100"));
  ExpectOutsideUntouched();
}

TEST_F(UpdateFilesTest, FaultsOfTheServerLeaveTheOldFileIntact) {
  // Each case changes one thing and leaves the other members at their defaults. 28 bytes make 4
  // blocks of 7, so stopping after 3 closes with 21 bytes received. 20 bytes arrive as 7, 7 and 6;
  // with 19 announced, the third block goes over and is refused as data rather than at the close.
  // The cut gzip stream has sizes that agree with its 600 bytes, so it fails only when it is
  // unpacked at the close.
  struct {
    const char* what;
    Delivery d;
    int code;
    const char* step;
  } cases[] = {
      {"block 0 twice", {.name = "./keep.txt.dn", .data = Gzip("new content"), .duplicateFirst = true}, 20, "data"},
      {"close after 3 of 4 blocks",
       {.name = "./keep.txt.dn", .data = std::string(28, 'x'), .stopAfter = 3}, 20, "close"},
      {"one byte more than announced",
       {.name = "./keep.txt.dn", .data = Gzip("new content"), .closeSize = 1}, 55, "close"},
      {"more data than the open announced",
       {.name = "./keep.txt.dn", .data = std::string(20, 'x'), .closeSize = 20, .openSize = 19}, 55, "data"},
      {"close under another name",
       {.name = "./keep.txt.dn", .data = Gzip("new content"), .closeName = "./other.txt.dn"}, 20, "close"},
      {"close name climbing out",
       {.name = "./keep.txt.dn", .data = Gzip("new content"), .closeName = "../keep.txt.dn"}, 20, "close"},
      {"a truncated gzip stream", {.name = "./keep.txt.dn", .data = Gzip(launchertest::Noise(3000)).substr(0, 600)},
       12, "close"},
  };
  for (auto& c : cases) {
    // The old file and a new object are set up for each case, so no case depends on how the one
    // before it ended.
    WriteFile(program_ + "/keep.txt", "old");
    RecordingView view;
    CUpdateFiles files(&view);
    Outcome o = Deliver(files, c.d);
    EXPECT_EQ(o.code, c.code) << c.what;
    EXPECT_EQ(o.step, c.step) << c.what;
    // The checks below describe the state after this call: the partial file is gone, no current
    // file is held, and the view was last told to show the sign-in.
    files.ReportUpdateError(true);
    EXPECT_EQ(ReadFile(program_ + "/keep.txt"), "old") << c.what;
    EXPECT_FALSE(launchertest::Exists(program_ + "/keep.txt.dn.part")) << c.what;
    EXPECT_FALSE(launchertest::Exists(program_ + "/other.txt")) << c.what;
    EXPECT_TRUE(files.GetCurrentFile().IsEmpty()) << c.what;
    EXPECT_EQ(view.events.back(), "signin") << c.what;
    // Both start at 1, so ReadVersion has to write zeros itself for a file without an entry.
    int t = 1, s = 1;
    CUpdateFiles::ReadVersion("./keep.txt.dn", t, s);
    EXPECT_EQ(t + s, 0) << c.what;
  }
  ExpectOutsideUntouched();
}

// With empty data Deliver computes 0 blocks, so the close follows the open directly. The result is
// an empty file, not an error, and the progress reads 1/0 at 100 percent, where a plain division
// by the total would fail.
TEST_F(UpdateFilesTest, ZeroBlocksAndZeroFilesShowFullProgress) {
  RecordingView view;
  CUpdateFiles files(&view);
  Delivery d{"./empty.txt.dn", ""};
  d.total = 0;
  d.announcedBlocks = 0;
  ASSERT_EQ(Deliver(files, d).code, 0);
  EXPECT_EQ(ReadFile(program_ + "/empty.txt"), "");
  EXPECT_EQ(view.events.back(), "files 1/0 100");
}

TEST_F(UpdateFilesTest, ArchivesUnpackInsideTheirFolderOnly) {
  // The scratch archive lies beside the program folder, so it cannot be mistaken for something the
  // update left inside. Zip deletes it before the tests look at the outside.
  const std::string zipTmp = program_ + "/../made.zip";
  std::string good = Zip({{"docs/readme.txt", "read me"}, {"top.txt", "top"}}, zipTmp);
  std::string hostile = Zip({{"fine.txt", "fine"}, {"../../evil.txt", "evil"}}, zipTmp);
  std::string absolute = Zip({{"/tmp/evil.txt", "evil"}}, zipTmp);
  // The letters in the name choose the treatment: .ed. deletes the archive after unpacking and
  // .ec. keeps it, and entries land in the archive's own folder, as sub/docs shows. In the hostile
  // archive fine.txt comes before the bad entry, yet it must be absent, so one bad entry costs the
  // whole archive. Half of a zip lacks the directory at its end; its gzip wrapping is intact, so
  // the damage shows only when the archive is opened.
  struct {
    const char* what;
    const char* name;
    std::string zip;
    int code;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {".ed. is unpacked and deleted", "./pack.ed.zip.dn", good, 0,
       {"docs/readme.txt", "top.txt"}, {"pack.ed.zip"}},
      {".ec. is unpacked and kept", "./sub/pack.ec.zip.dn", good, 0,
       {"sub/docs/readme.txt", "sub/top.txt", "sub/pack.ec.zip"}, {}},
      {"an entry climbing out fails the archive", "./bad.ed.zip.dn", hostile, 12, {}, {"fine.txt", "bad.ed.zip"}},
      {"an absolute entry fails the archive", "./abs.ed.zip.dn", absolute, 12, {}, {"abs.ed.zip"}},
      {"a damaged archive", "./broken.ed.zip.dn", good.substr(0, good.size() / 2), 12, {}, {"broken.ed.zip"}},
  };
  // The cases share one program folder and earlier results stay there. The absent lists therefore
  // name only files that no previous case leaves behind.
  for (const auto& c : cases) {
    RecordingView view;
    CUpdateFiles files(&view);
    Delivery d{c.name, Gzip(c.zip)};
    d.blockSize = 100;
    Outcome o = Deliver(files, d);
    EXPECT_EQ(o.code, c.code) << c.what;
    if (o.code) {
      // Kind 2 marks a failure of the archive step; it is checked before ReportUpdateError closes
      // the failed update.
      EXPECT_EQ(files.GetLastError().nKind, 2) << c.what;
      files.ReportUpdateError(true);
      // Message 61418 names the archive.
      ASSERT_GE(view.events.size(), 2u);
      // The text to check is the last event but one, because ReportUpdateError finishes by
      // switching to the sign-in view.
      EXPECT_NE(view.events[view.events.size() - 2].find("解压FILE("), std::string::npos) << c.what;
    }
    for (const std::string& p : c.present) EXPECT_TRUE(launchertest::Exists(program_ + "/" + p)) << c.what << p;
    for (const std::string& p : c.absent) EXPECT_FALSE(launchertest::Exists(program_ + "/" + p)) << c.what << p;
  }
  EXPECT_FALSE(launchertest::Exists(program_ + "/../evil.txt"));
  EXPECT_FALSE(launchertest::Exists("/tmp/evil.txt"));
  ExpectOutsideUntouched();
}

TEST_F(UpdateFilesTest, ProgramFilesNeedTheirDigest) {
  // The literal is split after \x7f because E is a hexadecimal digit: written in one piece, the
  // escape would swallow it and the four ELF marker bytes would be wrong.
  const std::string program = std::string("\x7f" "ELF") + std::string(100, '\x01');
  const std::string library = std::string("\x7f" "ELF") + std::string(100, '\x02');
  WriteFile(program_ + "/launcher.exe.cp", "old copy");
  WriteFile(program_ + "/tool.so", "old tool");
  // A digest line holds the SHA-256 in hex, two blanks and the path without .dn. It covers the
  // unpacked content, not the gzip bytes sent. The data.bin case has no program ending, so its ELF
  // bytes alone make the digest necessary. An empty after means the file must not have appeared.
  struct {
    const char* what;
    std::string manifest;
    const char* name;
    std::string content;
    int code;
    const char* file;
    std::string after;
  } cases[] = {
      {"no digest line", "", "./tool.so.dn", library, 12, "tool.so", "old tool"},
      {"a wrong digest", Sha256Hex("other", 5) + "  ./tool.so\n", "./tool.so.dn", library, 12, "tool.so", "old tool"},
      {"ELF bytes under a data name", "", "./data.bin.dn", program, 12, "data.bin", ""},
      {"the right digest", Sha256Hex(library.data(), library.size()) + "  ./tool.so\n", "./tool.so.dn", library, 0,
       "tool.so", library},
      {"the launcher's own copy", Sha256Hex(program.data(), program.size()) + "  ./launcher.exe.cp\n",
       "./launcher.exe.cp.dn", program, 0, "launcher.exe.cp", program},
  };
  for (const auto& c : cases) {
    // Replaces the digest list of the previous case; with an empty manifest no file has a digest.
    WriteFile(program_ + "/UpdateDigest.sha256", c.manifest);
    RecordingView view;
    CUpdateFiles files(&view);
    Outcome o = Deliver(files, Delivery{c.name, Gzip(c.content)});
    EXPECT_EQ(o.code, c.code) << c.what;
    if (o.code) {
      // The answer 12 is shared with unpacking failures, so the inner code is needed to show that
      // the digest was the reason.
      EXPECT_EQ(files.GetLastError().nCode, kUpdateIntegrityError) << c.what;
      files.ReportUpdateError(true);
    }
    EXPECT_EQ(ReadFile(program_ + "/" + c.file), c.after) << c.what;
  }
}

TEST_F(UpdateFilesTest, FlagsAndTheDiscardedLauncherCopy) {
  const std::string exe = std::string("\x7f" "ELF") + "launcher";
  const std::string res = "resources";
  WriteFile(program_ + "/UpdateDigest.sha256", Sha256Hex(exe.data(), exe.size()) + "  ./launcher.exe.cp\n" +
                                                   Sha256Hex(res.data(), res.size()) + "  ./launchres.dll.cp\n");
  // Made without a view, so the update also has to work when nobody receives progress or messages.
  CUpdateFiles files;
  ASSERT_EQ(Deliver(files, Delivery{"./launchres.dll.cp.dn", Gzip(res)}).code, 0);
  // The two flags are separate: the resource copy sets only the language flag, and the update flag
  // waits for the launcher copy.
  EXPECT_FALSE(files.GetUpdateFlag());
  EXPECT_TRUE(files.GetLanguageFlag());
  ASSERT_EQ(Deliver(files, Delivery{"./launcher.exe.cp.dn", Gzip(exe), 1, 2}).code, 0);
  EXPECT_TRUE(files.GetUpdateFlag());
  int t = 0, s = 0;
  CUpdateFiles::ReadVersion(UPDATE_LAUNCHER_COPY, t, s);
  EXPECT_NE(s, 0);
  // Removes the copy and its version entry together. If the entry stayed, the version file would
  // still claim a launcher copy that is no longer there.
  CUpdateFiles::DiscardLauncherCopy();
  CUpdateFiles::ReadVersion(UPDATE_LAUNCHER_COPY, t, s);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(s, 0);
  EXPECT_FALSE(launchertest::Exists(program_ + "/launcher.exe.cp"));
}

TEST_F(UpdateFilesTest, OutProgramRenamesAreChecked) {
  ASSERT_EQ(::mkdir((program_ + "/SysFiles").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((program_ + "/SysFiles/Default").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((program_ + "/ext").c_str(), 0755), 0);
  const std::string good = std::string("\x7f" "ELF") + "good";
  const std::string bad = std::string("\x7f" "ELF") + "bad";
  // The first digest matches x.exe; the second is taken over other bytes, so y.exe is listed but
  // must fail the comparison.
  WriteFile(program_ + "/UpdateDigest.sha256", Sha256Hex(good.data(), good.size()) + "  ./ext/x.exe\n" +
                                                   Sha256Hex("zz", 2) + "  ./ext/y.exe\n");
  WriteFile(program_ + "/ext/x.exe.dn", good);
  WriteFile(program_ + "/ext/y.exe.dn", bad);
  WriteFile(program_ + "/ext/x.exe", "old x");
  WriteFile(program_ + "/ext/y.exe", "old y");
  WriteFile(outside_ + "/z.exe.dn", good);
  // Of the five entries only the first may be renamed. Entry 2 has the wrong digest, entry 3
  // climbs to the outside folder by a relative path, entry 4 names it absolutely, and entry 5
  // lacks the .dn ending.
  WriteFile(program_ + "/SysFiles/Default/OutProgram.ini",
            "[PROGRAM_COUNT]\r\nCOUNT=5\r\n[PROGRAM_LIST]\r\n1=./ext/x.exe.dn\r\n2=./ext/y.exe.dn\r\n"
            "3=../" + launchertest::LastPart(outside_) + "/z.exe.dn\r\n4=" + outside_ + "/z.exe.dn\r\n5=./ext/x.exe\r\n");
  // The result counts the renames carried out, so the four refused entries add nothing and do not
  // stop the run.
  EXPECT_EQ(ApplyOutProgramRenames(), 1);
  EXPECT_EQ(ReadFile(program_ + "/ext/x.exe"), good);
  EXPECT_EQ(ReadFile(program_ + "/ext/y.exe"), "old y");
  // A refused file keeps its .dn name and its place; the old y.exe stays in use.
  EXPECT_TRUE(launchertest::Exists(program_ + "/ext/y.exe.dn"));
  EXPECT_TRUE(launchertest::Exists(outside_ + "/z.exe.dn"));
  EXPECT_FALSE(launchertest::Exists(outside_ + "/z.exe"));
}

TEST(UpdateNames, DisplayName) {
  // The folder goes first, then .dn and .cp. What remains is limited to 24 bytes: the long name is
  // cut after x, the 24th letter, which also removes its .txt.
  struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"./launcher.exe.cp.dn", "launcher.exe"},
      {"./tools/a.dll.dn", "a.dll"},
      {"sub\\readme.dn", "readme"},
      {"./abcdefghijklmnopqrstuvwxyz0123.txt.dn", "abcdefghijklmnopqrstuvwx"},
      // 23 bytes then a double-byte character: it is not split.
      {"./abcdefghijklmnopqrstuvw中.txt.dn", "abcdefghijklmnopqrstuvw"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(CUpdateFiles::DisplayName(c.name)), c.shown) << c.name;
}

TEST(UpdateNames, Sha256KnownDigests) {
  // The lengths matter more than the words. SHA-256 works on blocks of 64 bytes and appends at
  // least 9 bytes of padding and length: the 56-byte text needs 65 and so spills into a second
  // block, while 1000 bytes run through many blocks. The empty text consists of padding alone.
  struct {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.text.data(), c.text.size()), c.digest) << c.text.size();
}

}  // namespace
