// The sign-in and update link: frames (start 0x02, escaped body, end 0x03, check byte),
// message bodies (code, length, payload; big-endian integers), request and reply headers,
// the sign-in record and the sign-in answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim::upd {

constexpr int kRequestCode = 4000;
constexpr int kHeaderSize = 12;
constexpr size_t kMaxWireFrame = 307200;  // what the launcher keeps of one frame
constexpr size_t kNameSize = 100;
constexpr size_t kLoginRecordSize = 96;
constexpr size_t kAnswerHeaderSize = 104;
constexpr int kDefaultLoginKey = 2010;

enum Kind : int {
  kLogin = 300,
  kBegin = 301,
  kFileList = 311,
  kFileOpen = 321,
  kFileData = 322,
  kFileClose = 323,
  kFilesDone = 331,
  kCancel = 399,
  kFinish = 400,
};

void PutInt(std::string* out, int32_t v);
int32_t GetInt(const char* p);

// The frame of a body; badCheck gives a wrong check byte.
std::string EncodeFrame(std::string_view body, bool badCheck = false);

// Collects frames from a byte stream by the launcher's rules: a start byte begins a frame,
// the byte after an end byte is the check byte, a frame that reaches kMaxWireFrame without
// ending is dropped. Bodies of good frames are returned; bad ones counted.
class FrameReader {
 public:
  void Feed(const char* data, size_t n, std::vector<std::string>* bodies);
  int badFrames() const { return bad_; }

 private:
  std::string frame_;
  bool inside_ = false;
  bool endSeen_ = false;
  int bad_ = 0;
};
// The body of one whole frame (start through check byte); false for a bad check or a body
// shorter than 4 bytes.
bool DecodeFrame(std::string_view frame, std::string* body);

// Message bodies.
std::string GreetingBody();  // code 0, length 5, "Hello"
bool IsGreeting(std::string_view body);
// A reply: code kRequestCode, then the reply header and the kind data.
std::string ReplyBody(int kind, std::string_view data, bool error = false, uint32_t window = 0,
                      int headerSize = kHeaderSize);

struct Request {
  uint32_t window = 0;
  int kind = 0;
  std::string data;
};
// A request body (code 4000, length, header of 12 bytes, kind data). False with a reason.
bool ParseRequest(std::string_view body, Request* request, std::string* why);
// A request body as the launcher sends it (for tests).
std::string RequestBody(int kind, std::string_view data, uint32_t window = 0);

// File names on the wire: 100 bytes, padded with spaces.
std::string Name100(std::string_view name);

struct LoginRecord {
  std::string userId;    // without the '@'
  std::string password;  // never logged
  char language = 'C';
  bool simulation = false;  // the user id began with '@'
  std::string broker;
  char apiKind = 'C';
  std::string site;
};
// The fields of an unscrambled 96-byte record, trimmed of spaces.
LoginRecord ParseLoginRecord(std::string_view record96);
// The 96-byte record as the launcher builds it (for tests).
std::string BuildLoginRecord(const LoginRecord& r);

struct Product {
  std::string broker;  // 10
  char simulation = 'N';
  std::string product;  // 10
  std::string auth;     // 16
  std::string site;     // 10
};
struct SigninProfile {
  std::string level = "UYYN";  // user level letter, market data, trade, order log
  bool trained = true;
  bool registered = false;
  bool multiAccount = false;
  int multiCount = 0;
  std::vector<Product> products;
};
// The answer: the 104-byte header (the record's bytes 0..78, spaces, the length of the user
// part in 6 digits at 98) and the user part as the terminal reads it.
std::string BuildSigninAnswer(std::string_view record96, const LoginRecord& r, const SigninProfile& p);

}  // namespace hostsim::upd
