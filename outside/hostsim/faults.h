// Fault injection of the servers, set by control commands or a settings file:
//
//   delay MS [TR]      answers wait MS milliseconds (only those of TR when given); delay 0 ends it
//   mute TR            requests of TR get no answer          unmute TR
//   drop-on TR         a request of TR closes its connection  undrop TR
//   bad-trailer [N]    the next N answers carry a wrong trailer (default 1)
//   truncate [N]       the next N answers are cut short and their connection closed (default 1)
//   refuse-login [TEXT]  TR 501 is refused with TEXT        accept-login
//   clear              every fault off
//
// The sign-in and update server (one-shot faults apply to the next update, file faults to
// its first file other than the digest list):
//   upd-open-name NAME   the file goes out under NAME (%XX escapes give any byte)
//   upd-close-name NAME  UPD_FILE_CLOSE names NAME
//   upd-zero-blocks      the file is announced empty: size 0, 0 blocks, no data
//   upd-zero-files       UPD_FILE_OPEN announces 0 files in all
//   upd-huge             UPD_FILE_OPEN announces 0x7fffffff bytes in 0x7fffffff blocks
//   upd-huge-list        UPD_FILE_LIST announces 0x7fffffff entries
//   upd-dup-block        block 0 is sent twice
//   upd-early-close      UPD_FILE_CLOSE comes before the last block
//   upd-extra-byte       the last block carries one byte more than announced
//   upd-truncate N       the connection closes after N blocks of the file
//   upd-bad-digest       the file's digest line is wrong      upd-no-digest  it has none
//   upd-zip-entry NAME   the file is replaced by "./planted.ed.zip.dn", an archive holding
//                        an entry NAME ("../x", "/tmp/x": paths out of the folder)
//   upd-zip-link NAME TARGET  the same archive holds a symbolic link NAME -> TARGET and then
//                        an entry NAME/planted.txt that would be written through it
//   upd-done-error TEXT  UPD_FILES_DONE carries the error flag and TEXT
//   upd-short-finish     UPD_FINISH carries 16 bytes
//   upd-header-size N [KIND]  the next reply (of KIND) has header size N
//   upd-bad-check        the next reply frame has a wrong check byte
//   upd-window H         replies name window H (0 ends it)
//   signin-refuse [TEXT] sign-ins are refused with TEXT       signin-accept
//
// Settings file (INI form, UTF-8), section [faults]: delay_ms, delay_tr, mute (comma list),
// drop_on (comma list), bad_trailer, truncate, refuse_login (0/1), refuse_text; section
// [update]: the command words above as keys, the argument as value (1 for none).
#pragma once

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hostsim {

class FaultError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Faults of one file of an update.
struct UpdateFileFaults {
  std::string openName;   // raw bytes; empty = the real name
  std::string closeName;
  bool zeroBlocks = false;
  bool huge = false;
  bool dupBlock = false;
  bool earlyClose = false;
  bool extraByte = false;
  int truncateAfter = -1;  // blocks sent before the connection closes; -1 none
  bool badDigest = false;
  bool noDigest = false;
  std::string zipEntry;  // raw bytes
  std::string zipLink, zipLinkTarget;
  bool any() const {
    return !openName.empty() || !closeName.empty() || zeroBlocks || huge || dupBlock || earlyClose || extraByte ||
           truncateAfter >= 0 || badDigest || noDigest || !zipEntry.empty() || !zipLink.empty();
  }
};

// Faults of one update (taken once per update) and of the replies.
struct UpdateFaults {
  UpdateFileFaults file;
  bool zeroFiles = false;
  bool hugeList = false;
  bool doneError = false;
  std::string doneText;  // UTF-8
  bool shortFinish = false;
};

struct FaultState {
  int delayMs = 0;
  int delayTr = 0;  // 0 = every TR
  std::set<int> muted;
  std::set<int> dropOn;
  int badTrailer = 0;
  int truncate = 0;
  bool refuseLogin = false;
  std::string refuseText;  // UTF-8
  // Sign-in and update server.
  UpdateFaults update;
  int headerSize = -1;  // next reply's header size; -1 none
  int headerSizeKind = 0;
  bool badCheck = false;
  unsigned replyWindow = 0;
  bool refuseSignin = false;
  std::string signinText;  // UTF-8
};

class Faults {
 public:
  // Runs one fault command (the words after "fault" or a bare command of the list above).
  // Returns false with a reason for a command it does not know or a bad argument.
  bool Command(std::string_view line, std::string* reply);
  // Applies a settings file; throws FaultError naming file and line.
  void LoadSettings(const std::string& path);
  void Clear();

  FaultState Snapshot() const;
  int DelayFor(int tr) const;
  bool Muted(int tr) const;
  bool DropOn(int tr) const;
  bool TakeBadTrailer();
  bool TakeTruncate();
  // The sign-in and update server.
  UpdateFaults TakeUpdateFaults();
  int TakeHeaderSize(int kind);  // -1: the real one
  bool TakeBadCheck();
  unsigned ReplyWindow() const;
  bool SigninRefused(std::string* text) const;

 private:
  bool UpdateCommand(std::string_view cmd, std::string_view rest, std::string* reply);
  mutable std::mutex lock_;
  FaultState state_;
};

}  // namespace hostsim
