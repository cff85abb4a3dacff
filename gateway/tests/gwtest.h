// Shared pieces of the gateway tests: an application object, a notify window that records
// what the connections tell it, a pump that waits in real time (a test may install a manual
// clock), a loopback peer that speaks the wire through hostsim's codec, request builders.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "wire.h"  // hostsim's codec, before the Windows names
#include "gateway/gateway.h"

namespace gwtest {

// The process's application object (the framework wants one).
void EnsureApp();

// Messages a notify window received, in order.
struct Note {
  UINT msg;
  int wParam;
  LPARAM lParam;
  std::string record;  // for the data-arrival message: the DATA_RCVHEADER and body
};

// A hidden window of the calling thread that records every message of 2000 and above.
class NotifyWindow {
 public:
  NotifyWindow();
  ~NotifyWindow();
  HWND hwnd() const { return hwnd_; }
  std::vector<Note> notes;
  int Count(UINT msg, int wParam) const;
  int Count(UINT msg) const;
  std::vector<int> Statuses() const;  // wParam of every WM_TIV_CONNECTION_STATE
  // Called for each message as it arrives (inside SendMessage for the sent ones).
  std::function<void(const Note&)> onNote;

 private:
  HWND hwnd_ = nullptr;
};

// Pumps the calling thread's messages until pred holds or limitMs of real time passed.
bool PumpUntil(const std::function<bool()>& pred, int limitMs = 10000);
void PumpFor(int ms);

// A loopback listener and the one connection accepted from it, driven with blocking calls
// from the test thread.
class Peer {
 public:
  Peer();
  ~Peer();
  UINT port() const { return port_; }
  bool Accept(int timeoutMs = 5000);
  bool Send(const std::string& bytes);
  // Reads what arrives within timeoutMs (the connection stays open); false on an error.
  bool Read(std::string* out, int timeoutMs);
  // Frames read and decoded until n are there or timeoutMs passed.
  bool ReadFrames(size_t n, std::vector<hostsim::Frame>* out, int timeoutMs = 5000);
  // True when the client ended the connection (orderly or reset) within timeoutMs.
  bool SeesClose(int timeoutMs = 5000);
  void CloseConnection();
  // A tiny receive buffer, so that a peer that does not read fills up quickly.
  void ShrinkReceiveBuffer();
  std::string raw;  // every byte read so far

 private:
  SOCKET listen_ = INVALID_SOCKET;
  SOCKET conn_ = INVALID_SOCKET;
  UINT port_ = 0;
  hostsim::FrameReader reader_;
  size_t consumed_ = 0;
};

// A data-server reply frame: the application header (status, message) and the body.
std::string ReplyFrame(int tr, int requester, const std::string& body, char status = 'N', int result = 0,
                       const std::string& message = "", const std::string& tag = "");
std::string Tag20(const std::string& text);

// A request head with the given TR, flags and tag.
DATA_REQHEADER Head(int tr, const char* flags = "NN0N", const std::string& tag = "");

inline std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

}  // namespace gwtest
