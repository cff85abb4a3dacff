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
// Settings file (INI form, UTF-8), section [faults]: delay_ms, delay_tr, mute (comma list),
// drop_on (comma list), bad_trailer, truncate, refuse_login (0/1), refuse_text.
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

struct FaultState {
  int delayMs = 0;
  int delayTr = 0;  // 0 = every TR
  std::set<int> muted;
  std::set<int> dropOn;
  int badTrailer = 0;
  int truncate = 0;
  bool refuseLogin = false;
  std::string refuseText;  // UTF-8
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

 private:
  mutable std::mutex lock_;
  FaultState state_;
};

}  // namespace hostsim
