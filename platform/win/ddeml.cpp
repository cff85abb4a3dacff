// Dynamic data exchange over the window manager's messages between processes. Each
// instance owns a hidden top-level window; each service it names gets one more, titled by
// the service's name in lower case, which clients find with FindWindow. Every exchange but
// the end of a conversation (a posted message) is one WM_COPYDATA packet (the sender's window
// in wParam). Connecting is answered within
// the packet's own call; requests and advise starts and stops are queued by the server and
// answered by a reply packet, for which the client's transaction waits on the layer's clock
// while it answers sent messages. Advise data and disconnections are queued by the
// receiver and reach its callback from its own message loop.
#include "platform/ddeml.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/winkernel.h"

namespace platform::dde {

namespace {

// Clients in other processes look for service windows by class name, so both ends of a
// conversation must agree on it.
constexpr char kWindowClass[] = "PlatformDdeWindow";
constexpr char kServiceClass[] = "PlatformDdeService";
// Stored in dwData. ReadPacket turns down a WM_COPYDATA that carries any other value, so unrelated
// ones sent to these windows are ignored.
constexpr ULONG_PTR kPacketTag = 0x44444531;  // "DDE1"
constexpr UINT kWorkMessage = WM_USER + 0x3DE;
// A conversation's end, posted so that a peer that is not answering holds nobody up:
// wParam the receiver's conversation, lParam the sender's.
constexpr UINT kTerminateMessage = WM_USER + 0x3DF;
constexpr UINT_PTR kLivenessTimer = 0x3DE;
constexpr UINT kLivenessMs = 2000;   // how often the peers of conversations are looked for
constexpr UINT kSendBoundMs = 5000;  // a packet's delivery; the answer has its own time-out
// Applies to new string handles and to the item part of a received packet alike, so a string that
// got a handle also fits into a packet.
constexpr size_t kMaxStringChars = 255;
// 1,048,576 bytes. DdeCreateDataHandle and ReadPacket use the same limit; raising it on one side
// only would let a server make data that its client rejects.
constexpr uint32_t kMaxDataBytes = 1u << 20;

// These numbers travel between processes, so existing ones must keep their values. Zero means no
// operation. kTerminate never arrives as a packet: PeerEnded puts it into the local inbox as a
// notice, and ReceivePacket refuses it.
enum Op : uint32_t { kConnect = 1, kRequest, kAdvStart, kAdvStop, kReply, kAdvData, kTerminate };

#pragma pack(push, 1)
// The fixed front of a packet: eight 32-bit fields, 32 bytes without padding, so both ends read
// the same layout. The item's bytes and then the data's follow directly, neither terminated.
struct PacketHead {
  uint32_t op;
  uint32_t conv;      // the receiver's conversation
  uint32_t peerConv;  // the sender's conversation
  uint32_t txn;
  uint32_t fmt;
  uint32_t status;
  uint32_t itemLen;
  uint32_t dataLen;
};
#pragma pack(pop)
static_assert(sizeof(PacketHead) == 32);

// A packet copied out of its message. The memory behind WM_COPYDATA is good only while the message
// is handled, and inbox entries outlive that.
struct Packet {
  PacketHead head{};
  std::string item;
  std::string data;
  HWND from = nullptr;
};

// The text keeps the spelling of its first use, while lookups go by the lower-case form in
// g_stringIds. The entry goes when refs falls to zero.
struct StringEntry {
  std::string text;
  int refs = 0;
};

// An HDDEDATA is the address of one of these. It counts as a handle only while that address is in
// g_data, and whoever removes it there also deletes it.
struct DataHandle {
  std::string bytes;
  // Holds one reference to the string, given back when the data is freed.
  HSZ item = nullptr;
  UINT fmt = 0;
};

struct AdviseLink {
  std::string item;  // lower case
  UINT fmt = 0;
};

// Each side keeps its own record under its own number and knows the other's as peerConv. When
// client and server share a process, both records sit in g_conversations under different numbers.
struct Conversation {
  uint32_t id = 0;
  DWORD inst = 0;
  bool server = false;
  // False on a client until the server accepted, and again on either side once the peer ended.
  // Such a record stays until DeliverDisconnect or DdeDisconnect removes it.
  bool alive = false;
  HWND local = nullptr;  // the window its packets leave from: a server's service window
  HWND peer = nullptr;
  uint32_t peerConv = 0;
  std::string service;
  std::string topic;
  std::vector<AdviseLink> links;  // a server's advise loops
};

// The slot a waiting DdeClientTransaction watches; ReceivePacket fills it in. A status of 0 means
// the server did not process the transaction.
struct Reply {
  bool done = false;
  uint32_t status = 0;
  std::string data;
};

struct Instance {
  DWORD id = 0;
  PFNCALLBACK callback = nullptr;
  DWORD flags = 0;
  HWND hwnd = nullptr;
  std::map<std::string, HWND> services;  // by lower-case name
  UINT lastError = DMLERR_NO_ERROR;
  std::map<uint32_t, Reply> pending;  // transactions waiting, by number
  // One event serves every transaction of the instance, so being woken does not tell which of them
  // was answered; each has to look at its own slot.
  HANDLE answered = nullptr;          // set when a reply or a disconnection came
  std::deque<Packet> inbox;
  // True while a work message is on its way, so that a burst of packets posts just one.
  bool workPosted = false;
};

// Guards everything declared below it. It is not recursive, and callbacks call the Dde functions,
// which take it. So callbacks, sent messages and the making and destroying of windows all happen
// with it released; functions ending in Locked expect it held.
std::mutex g_lock;
std::map<DWORD, Instance> g_instances;
std::map<uint32_t, Conversation> g_conversations;
std::map<std::string, uintptr_t> g_stringIds;  // by lower-case text
std::map<uintptr_t, StringEntry> g_strings;
std::set<DataHandle*> g_data;
// The counters are raised before use, so the first number is 1 and 0 can stand for none.
DWORD g_nextInstance = 0;
uint32_t g_nextConversation = 0;
uint32_t g_nextTransaction = 0;
uintptr_t g_nextString = 0;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// ---- String handles (under the lock) ----

HSZ InternLocked(const std::string& text) {
  // "Excel" and then "EXCEL" give the same handle with two references, and the text stays "Excel".
  // The handle is a running number and not an address, so a stale one is just not found.
  const std::string key = Lower(text);
  auto found = g_stringIds.find(key);
  if (found != g_stringIds.end()) {
    ++g_strings[found->second].refs;
    return reinterpret_cast<HSZ>(found->second);
  }
  const uintptr_t id = ++g_nextString;
  g_stringIds[key] = id;
  g_strings[id] = StringEntry{text, 1};
  return reinterpret_cast<HSZ>(id);
}

bool ReleaseLocked(HSZ hsz) {
  auto found = g_strings.find(reinterpret_cast<uintptr_t>(hsz));
  if (found == g_strings.end()) return false;
  if (--found->second.refs <= 0) {
    // The index entry goes first, because its key is worked out from the text that the next line
    // destroys.
    g_stringIds.erase(Lower(found->second.text));
    g_strings.erase(found);
  }
  return true;
}

// The pointer leads into g_strings, so it holds only under the lock and until the string's last
// release. Callers that go on without the lock copy the text first.
const std::string* TextLocked(HSZ hsz) {
  auto found = g_strings.find(reinterpret_cast<uintptr_t>(hsz));
  return found != g_strings.end() ? &found->second.text : nullptr;
}

// A handle for a callback's duration.
class TempString {
 public:
  explicit TempString(const std::string& text) {
    std::lock_guard<std::mutex> g(g_lock);
    hsz_ = InternLocked(text);
  }
  // Takes the lock, so a TempString must not go out of scope while its function still holds
  // g_lock. A callback that wants to keep the handle calls DdeKeepStringHandle.
  ~TempString() {
    std::lock_guard<std::mutex> g(g_lock);
    ReleaseLocked(hsz_);
  }
  TempString(const TempString&) = delete;
  TempString& operator=(const TempString&) = delete;
  HSZ get() const { return hsz_; }

 private:
  HSZ hsz_ = nullptr;
};

// Takes the lock itself, so it must be called without it. Null bytes ask for that many zeros.
HDDEDATA NewData(const void* bytes, size_t size, HSZ item, UINT fmt) {
  auto* data = new DataHandle;
  if (bytes != nullptr) data->bytes.assign(static_cast<const char*>(bytes), size);
  else data->bytes.assign(size, '\0');
  data->fmt = fmt;
  std::lock_guard<std::mutex> g(g_lock);
  // An item that names no live string is left out instead of failing the call, and then there is
  // no reference to give back later.
  if (item != nullptr && TextLocked(item) != nullptr) {
    ++g_strings[reinterpret_cast<uintptr_t>(item)].refs;
    data->item = item;
  }
  g_data.insert(data);
  return reinterpret_cast<HDDEDATA>(data);
}

// Looks the address up before anything reads through it. That lets callers pass whatever a
// callback returned, including null or a handle already freed, and get null back.
DataHandle* FindDataLocked(HDDEDATA h) {
  auto* data = reinterpret_cast<DataHandle*>(h);
  return g_data.count(data) ? data : nullptr;
}

void SetError(DWORD inst, UINT error) {
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(inst);
  if (found != g_instances.end()) found->second.lastError = error;
}

// The number itself is the handle. As numbers start at 1, a valid conversation never looks like a
// null handle.
HCONV ConvHandle(uint32_t id) { return reinterpret_cast<HCONV>(static_cast<uintptr_t>(id)); }
uint32_t ConvId(HCONV h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

// ---- Packets ----

bool SendPacket(HWND from, HWND to, const PacketHead& head, const std::string& item, const std::string& data,
                LRESULT* answer = nullptr) {
  // The lengths are filled in here, so callers leave them at zero. An item of 5 bytes with 4 bytes
  // of data makes a packet of 32 + 5 + 4 = 41 bytes.
  PacketHead h = head;
  h.itemLen = static_cast<uint32_t>(item.size());
  h.dataLen = static_cast<uint32_t>(data.size());
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes += item;
  bytes += data;
  // Points into the local string, which is enough because the send returns only after the receiver
  // is done or the time is up.
  COPYDATASTRUCT cds{kPacketTag, static_cast<DWORD>(bytes.size()), bytes.data()};
  DWORD_PTR result = 0;
  // Bounded, but not refused as hung: a receiver waiting in a transaction answers late.
  if (!SendMessageTimeout(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL,
                          kSendBoundMs, &result))
    return false;
  if (answer != nullptr) *answer = static_cast<LRESULT>(result);
  return true;
}

bool ReadPacket(WPARAM wParam, LPARAM lParam, Packet* packet) {
  const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (cds == nullptr || cds->dwData != kPacketTag || cds->lpData == nullptr || cds->cbData < sizeof(PacketHead))
    return false;
  std::memcpy(&packet->head, cds->lpData, sizeof(PacketHead));
  const PacketHead& h = packet->head;
  // The three sizes must add up to exactly cbData; a longer packet is refused as well as a shorter
  // one. The sum is taken in 64 bits so that it cannot wrap, and nothing is copied before this
  // test.
  if (h.itemLen > kMaxStringChars || h.dataLen > kMaxDataBytes ||
      static_cast<uint64_t>(sizeof(PacketHead)) + h.itemLen + h.dataLen != cds->cbData)
    return false;
  const char* p = static_cast<const char*>(cds->lpData) + sizeof(PacketHead);
  packet->item.assign(p, h.itemLen);
  packet->data.assign(p + h.itemLen, h.dataLen);
  packet->from = reinterpret_cast<HWND>(wParam);
  return true;
}

// ---- Serving ----

struct CallbackTarget {
  PFNCALLBACK callback = nullptr;
  DWORD flags = 0;
  HWND hwnd = nullptr;
};

bool TargetOf(DWORD inst, CallbackTarget* target) {
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(inst);
  if (found == g_instances.end()) return false;
  target->callback = found->second.callback;
  target->flags = found->second.flags;
  target->hwnd = found->second.hwnd;
  return true;
}

// The result travels back as the answer to the client's packet: 0 refuses, anything else is the
// server's number for the conversation. In a connect packet the item holds the topic and the data
// holds the service name.
LRESULT AcceptConnection(DWORD inst, HWND service, const Packet& p) {
  CallbackTarget t;
  if (!TargetOf(inst, &t) || (t.flags & APPCMD_CLIENTONLY) || (t.flags & CBF_FAIL_CONNECTIONS)) return 0;
  {
    std::lock_guard<std::mutex> g(g_lock);
    // The client sends the name as it was spelled, while services are kept in lower case.
    if (!g_instances[inst].services.count(Lower(p.data))) return 0;
  }
  TempString topic(p.item), hszService(p.data);
  if (t.callback == nullptr ||
      t.callback(XTYP_CONNECT, 0, nullptr, topic.get(), hszService.get(), nullptr, 0, 0) == nullptr)
    return 0;
  uint32_t id = 0;
  {
    std::lock_guard<std::mutex> g(g_lock);
    // The record is made only after the callback agreed, so a refusal leaves nothing to clean up.
    id = ++g_nextConversation;
    Conversation& c = g_conversations[id];
    c.id = id;
    c.inst = inst;
    c.server = true;
    c.alive = true;
    c.local = service;
    c.peer = p.from;
    c.peerConv = p.head.peerConv;
    c.service = p.data;
    c.topic = p.item;
  }
  // Comes after the record exists, so the callback can use the handle. The client is still inside
  // its connect call then and does not know the server's number yet.
  if (!(t.flags & CBF_SKIP_CONNECT_CONFIRMS))
    t.callback(XTYP_CONNECT_CONFIRM, 0, ConvHandle(id), topic.get(), hszService.get(), nullptr, 0, 0);
  return static_cast<LRESULT>(id);
}

// A server's queued transaction: the callback's answer goes back as a reply packet.
void ServeTransaction(DWORD inst, const Packet& p) {
  CallbackTarget t;
  if (!TargetOf(inst, &t)) return;
  Conversation conv;
  {
    // The packet waited in the inbox, and its conversation may have ended since. It must still
    // belong to this instance, be its server side and have the sender as its peer. A copy is taken
    // because the callback runs without the lock.
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_conversations.find(p.head.conv);
    if (found == g_conversations.end() || found->second.inst != inst || !found->second.server ||
        !found->second.alive || found->second.peer != p.from)
      return;
    conv = found->second;
  }
  // The two numbers change places, as each packet names the receiver's conversation first. The
  // status starts at 0, so each break before it is set reports the transaction as not processed.
  PacketHead reply{};
  reply.op = kReply;
  reply.conv = conv.peerConv;
  reply.peerConv = conv.id;
  reply.txn = p.head.txn;
  reply.fmt = p.head.fmt;
  std::string data;
  TempString topic(conv.topic), item(p.item);
  const std::string key = Lower(p.item);
  switch (p.head.op) {
    case kRequest: {
      if (t.flags & CBF_FAIL_REQUESTS || t.callback == nullptr) break;
      HDDEDATA h = t.callback(XTYP_REQUEST, p.head.fmt, ConvHandle(conv.id), topic.get(), item.get(), nullptr, 0, 0);
      if (h == CBR_BLOCK) return;  // held: never answered
      // The guard ends with this case. It must be gone before SendPacket runs and before the
      // TempStrings release their handles.
      std::lock_guard<std::mutex> g(g_lock);
      if (DataHandle* d = FindDataLocked(h)) {
        data = d->bytes;
        reply.status = 1;
        // The handle returned by the callback is used up here: its bytes go into the reply and the
        // object is deleted, so the callback must not keep it.
        g_data.erase(d);
        if (d->item != nullptr) ReleaseLocked(d->item);
        delete d;
      }
      break;
    }
    case kAdvStart: {
      if (t.flags & CBF_FAIL_ADVISES || t.callback == nullptr) break;
      if (t.callback(XTYP_ADVSTART, p.head.fmt, ConvHandle(conv.id), topic.get(), item.get(), nullptr, 0, 0) ==
          nullptr)
        break;
      std::lock_guard<std::mutex> g(g_lock);
      // Looked up again because the callback ran without the lock and may have ended the
      // conversation.
      auto found = g_conversations.find(conv.id);
      if (found == g_conversations.end()) break;
      auto& links = found->second.links;
      // Starting the same item and format twice succeeds but leaves one link, so each change is
      // sent once and a single stop ends it.
      const bool known = std::any_of(links.begin(), links.end(),
                                     [&](const AdviseLink& l) { return l.item == key && l.fmt == p.head.fmt; });
      if (!known) links.push_back(AdviseLink{key, p.head.fmt});
      reply.status = 1;
      break;
    }
    case kAdvStop: {
      bool had = false;
      {
        std::lock_guard<std::mutex> g(g_lock);
        auto found = g_conversations.find(conv.id);
        if (found != g_conversations.end()) {
          auto& links = found->second.links;
          auto it = std::find_if(links.begin(), links.end(),
                                 [&](const AdviseLink& l) { return l.item == key && l.fmt == p.head.fmt; });
          had = it != links.end();
          if (had) links.erase(it);
        }
      }
      // Told after the link is gone and only if there was one. A stop for an unknown item gets
      // status 0 without a callback.
      if (had && t.callback != nullptr)
        t.callback(XTYP_ADVSTOP, p.head.fmt, ConvHandle(conv.id), topic.get(), item.get(), nullptr, 0, 0);
      reply.status = had ? 1 : 0;
      break;
    }
    default: return;
  }
  // No item is needed in a reply, since txn leads the client to its waiting slot.
  SendPacket(conv.local, conv.peer, reply, std::string(), data);
}

void DeliverAdviseData(DWORD inst, const Packet& p) {
  CallbackTarget t;
  if (!TargetOf(inst, &t) || t.callback == nullptr) return;
  std::string topic;
  {
    std::lock_guard<std::mutex> g(g_lock);
    // Accepts data only for a live client-side conversation of this instance whose peer sent it;
    // anything else is dropped without an answer.
    auto found = g_conversations.find(p.head.conv);
    if (found == g_conversations.end() || found->second.inst != inst || found->second.server ||
        !found->second.alive || found->second.peer != p.from)
      return;
    topic = found->second.topic;
  }
  TempString hszTopic(topic), item(p.item);
  HDDEDATA data = NewData(p.data.data(), p.data.size(), item.get(), p.head.fmt);
  t.callback(XTYP_ADVDATA, p.head.fmt, ConvHandle(p.head.conv), hszTopic.get(), item.get(), data, 0, 0);
  // Freed whatever the callback returned, so a callback that wants the bytes later has to copy
  // them.
  DdeFreeDataHandle(data);
}

// The conversation's peer ended it (or is gone): its record goes after the callback was told.
void DeliverDisconnect(DWORD inst, uint32_t id) {
  CallbackTarget t;
  if (!TargetOf(inst, &t)) return;
  {
    // DdeDisconnect may have removed the record while the notice was queued; the callback then
    // hears nothing.
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_conversations.find(id);
    if (found == g_conversations.end() || found->second.inst != inst) return;
  }
  if (t.callback != nullptr && !(t.flags & CBF_SKIP_DISCONNECTS))
    t.callback(XTYP_DISCONNECT, 0, ConvHandle(id), nullptr, nullptr, nullptr, 0, 0);
  // The callback ran with the record still present, so its handle worked. If the callback itself
  // called DdeDisconnect, this erase finds nothing and does no harm.
  std::lock_guard<std::mutex> g(g_lock);
  g_conversations.erase(id);
}

// Marks the conversation ended at once (a transaction waiting on it stops) and queues the
// callback's notice.
void PeerEnded(uint32_t id, Instance& instance) {
  // Needs the lock held. The alive test makes repeats harmless: a terminate message followed by a
  // failed liveness check queues one notice. Callers follow with PostWorkLocked, as this only
  // fills the inbox.
  auto found = g_conversations.find(id);
  if (found == g_conversations.end() || !found->second.alive) return;
  found->second.alive = false;
  Packet notice;
  notice.head.op = kTerminate;
  notice.head.conv = id;
  instance.inbox.push_back(notice);
  // Wakes a transaction that may be waiting on this conversation, so it fails now instead of at
  // its time-out.
  if (instance.answered != nullptr) SetEvent(instance.answered);
}

// An instance whose window is not recorded yet posts nothing; its packets stay in the inbox until
// a later post.
void PostWorkLocked(Instance& instance) {
  if (instance.workPosted || instance.hwnd == nullptr) return;
  instance.workPosted = true;
  PostMessage(instance.hwnd, kWorkMessage, 0, 0);
}

// Takes one packet per round and works on it without the lock. The instance is looked up anew each
// time, since a callback may have called DdeUninitialize.
void DrainInbox(DWORD inst) {
  for (;;) {
    Packet p;
    {
      std::lock_guard<std::mutex> g(g_lock);
      auto found = g_instances.find(inst);
      if (found == g_instances.end()) return;
      // Cleared before the packet is worked on, so one that arrives during a callback posts a new
      // message. If this loop has already taken it by then, that message finds an empty inbox and
      // ends.
      found->second.workPosted = false;
      if (found->second.inbox.empty()) return;
      p = std::move(found->second.inbox.front());
      found->second.inbox.pop_front();
    }
    switch (p.head.op) {
      case kRequest:
      case kAdvStart:
      case kAdvStop: ServeTransaction(inst, p); break;
      case kAdvData: DeliverAdviseData(inst, p); break;
      case kTerminate: DeliverDisconnect(inst, p.head.conv); break;
      default: break;
    }
  }
}

LRESULT ReceivePacket(DWORD inst, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Packet p;
  if (!ReadPacket(wParam, lParam, &p)) return 0;
  // Handled before the lock is taken, as AcceptConnection takes it itself and calls the
  // application.
  if (p.head.op == kConnect) return AcceptConnection(inst, hwnd, p);
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(inst);
  if (found == g_instances.end()) return 0;
  Instance& instance = found->second;
  switch (p.head.op) {
    case kReply: {
      auto waiting = instance.pending.find(p.head.txn);
      auto conv = g_conversations.find(p.head.conv);
      // A reply that comes after its transaction gave up finds no slot and is dropped, and so is
      // one from a window other than the conversation's peer.
      if (waiting == instance.pending.end() || conv == g_conversations.end() || conv->second.peer != p.from) return 0;
      waiting->second.done = true;
      waiting->second.status = p.head.status;
      waiting->second.data = std::move(p.data);
      if (instance.answered != nullptr) SetEvent(instance.answered);
      return 1;
    }
    case kRequest:
    case kAdvStart:
    case kAdvStop:
    case kAdvData:
      // The sender gets 1 as soon as the packet is queued. The callback runs later from the
      // message loop, so the sender is not held up by it.
      instance.inbox.push_back(std::move(p));
      PostWorkLocked(instance);
      return 1;
    default: return 0;
  }
}

void ReceiveTerminate(DWORD inst, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(inst);
  auto conv = g_conversations.find(static_cast<uint32_t>(wParam));
  // Both numbers have to fit. If client conversation 7 talks to server conversation 12 and
  // disconnects, it posts 12 and 7; the server finds record 12 and checks that its peerConv is 7.
  if (found == g_instances.end() || conv == g_conversations.end() || conv->second.inst != inst ||
      conv->second.peerConv != static_cast<uint32_t>(lParam))
    return;
  PeerEnded(conv->first, found->second);
  PostWorkLocked(found->second);
}

void PostTerminate(const Conversation& c) {
  PostMessage(c.peer, kTerminateMessage, static_cast<WPARAM>(c.peerConv), static_cast<LPARAM>(c.id));
}

// Conversations whose peer window went away without a word end as if it had said so.
void CheckPeers(DWORD inst) {
  // The windows are copied out first so that IsWindow is asked without the lock. PeerEnded then
  // skips conversations that ended or vanished in between.
  std::vector<std::pair<uint32_t, HWND>> peers;
  {
    std::lock_guard<std::mutex> g(g_lock);
    for (const auto& [id, c] : g_conversations)
      if (c.inst == inst && c.alive) peers.emplace_back(id, c.peer);
  }
  std::vector<uint32_t> gone;
  for (const auto& [id, peer] : peers)
    if (!IsWindow(peer)) gone.push_back(id);
  if (gone.empty()) return;
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(inst);
  if (found == g_instances.end()) return;
  for (uint32_t id : gone) PeerEnded(id, found->second);
  PostWorkLocked(found->second);
}

// Serves both window classes. The instance number is zero until MakeWindow stores it, so private
// messages and packets that come during creation are ignored.
LRESULT CALLBACK DdeWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto inst = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COPYDATA: return inst != 0 ? ReceivePacket(inst, hwnd, wParam, lParam) : 0;
    case kWorkMessage:
      if (inst != 0) DrainInbox(inst);
      return 0;
    case kTerminateMessage:
      if (inst != 0) ReceiveTerminate(inst, wParam, lParam);
      return 0;
    case WM_TIMER:
      if (wParam == kLivenessTimer && inst != 0) CheckPeers(inst);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

bool RegisterClasses() {
  // Runs once per process, however many instances are made. A failure is remembered too and not
  // tried again.
  static const bool registered = [] {
    for (const char* name : {kWindowClass, kServiceClass}) {
      WNDCLASSEX wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DdeWindowProc;
      wc.lpszClassName = name;
      if (!RegisterClassEx(&wc)) return false;
    }
    return true;
  }();
  return registered;
}

HWND MakeWindow(const char* cls, const std::string& title, DWORD inst) {
  // An empty popup that is never shown. It has no parent, which makes it a top-level window that
  // FindWindow can see, and its title is what clients search for.
  HWND hwnd = CreateWindowEx(0, cls, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (hwnd != nullptr) SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(inst));
  return hwnd;
}

}  // namespace

}  // namespace platform::dde

using namespace platform::dde;

UINT WINAPI DdeInitialize(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD) {
  if (pidInst == nullptr || pfnCallback == nullptr) return DMLERR_INVALIDPARAMETER;
  if (*pidInst != 0) {
    // Re-initialising changes the flags of an instance.
    std::lock_guard<std::mutex> g(g_lock);
    // Only the flags are replaced. The callback passed in must not be null, but the one given at
    // first stays in use.
    auto found = g_instances.find(*pidInst);
    if (found == g_instances.end()) return DMLERR_INVALIDPARAMETER;
    found->second.flags = afCmd;
    return DMLERR_NO_ERROR;
  }
  if (!RegisterClasses()) return DMLERR_SYS_ERROR;
  DWORD id = 0;
  {
    // The instance is recorded before its window is made, since the window needs the number. The
    // handle is added in a second step because the window is created without the lock.
    std::lock_guard<std::mutex> g(g_lock);
    id = ++g_nextInstance;
    Instance& instance = g_instances[id];
    instance.id = id;
    instance.callback = pfnCallback;
    instance.flags = afCmd;
    instance.answered = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  }
  HWND hwnd = MakeWindow(kWindowClass, std::string(), id);
  if (hwnd == nullptr) {
    std::lock_guard<std::mutex> g(g_lock);
    CloseHandle(g_instances[id].answered);
    g_instances.erase(id);
    return DMLERR_SYS_ERROR;
  }
  // Each tick runs CheckPeers, which finds peers that died without posting a terminate. Such an
  // end is noticed after about two seconds at most while messages are being handled.
  SetTimer(hwnd, kLivenessTimer, kLivenessMs, nullptr);
  {
    std::lock_guard<std::mutex> g(g_lock);
    g_instances[id].hwnd = hwnd;
  }
  *pidInst = id;
  return DMLERR_NO_ERROR;
}

BOOL WINAPI DdeUninitialize(DWORD idInst) {
  HWND hwnd = nullptr;
  std::vector<HWND> services;
  std::vector<Conversation> conversations;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_instances.find(idInst);
    if (found == g_instances.end()) return FALSE;
    hwnd = found->second.hwnd;
    for (const auto& [name, w] : found->second.services) services.push_back(w);
    // The conversations leave the table first, so whatever arrives while the windows are destroyed
    // finds no record and reaches no callback.
    for (auto it = g_conversations.begin(); it != g_conversations.end();) {
      if (it->second.inst == idInst) {
        conversations.push_back(it->second);
        it = g_conversations.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Peers are told before the windows go. The application gets no disconnect callback for
  // conversations it ends this way.
  for (const Conversation& c : conversations)
    if (c.alive) PostTerminate(c);
  for (HWND w : services) DestroyWindow(w);
  if (hwnd != nullptr) {
    KillTimer(hwnd, kLivenessTimer);
    DestroyWindow(hwnd);
  }
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(idInst);
  if (found != g_instances.end()) {
    if (found->second.answered != nullptr) CloseHandle(found->second.answered);
    g_instances.erase(found);
  }
  return TRUE;
}

UINT WINAPI DdeGetLastError(DWORD idInst) {
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(idInst);
  if (found == g_instances.end()) return DMLERR_DLL_NOT_INITIALIZED;
  const UINT error = found->second.lastError;
  // Reading clears the error, so a second call in a row returns DMLERR_NO_ERROR.
  found->second.lastError = DMLERR_NO_ERROR;
  return error;
}

HSZ WINAPI DdeCreateStringHandle(DWORD idInst, LPCSTR psz, int) {
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_instances.find(idInst);
  if (found == g_instances.end()) return nullptr;
  // An empty string is refused here, so no handle made by this call stands for an empty name. The
  // limit counts bytes without the terminator.
  if (psz == nullptr || *psz == '\0' || std::strlen(psz) > kMaxStringChars) {
    found->second.lastError = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  return InternLocked(psz);
}

BOOL WINAPI DdeFreeStringHandle(DWORD idInst, HSZ hsz) {
  std::lock_guard<std::mutex> g(g_lock);
  if (!g_instances.count(idInst)) return FALSE;
  return ReleaseLocked(hsz) ? TRUE : FALSE;
}

BOOL WINAPI DdeKeepStringHandle(DWORD idInst, HSZ hsz) {
  std::lock_guard<std::mutex> g(g_lock);
  auto found = g_strings.find(reinterpret_cast<uintptr_t>(hsz));
  if (!g_instances.count(idInst) || found == g_strings.end()) return FALSE;
  // Each call needs one more DdeFreeStringHandle before the text goes.
  ++found->second.refs;
  return TRUE;
}

DWORD WINAPI DdeQueryString(DWORD idInst, HSZ hsz, LPSTR psz, DWORD cchMax, int) {
  std::lock_guard<std::mutex> g(g_lock);
  const std::string* text = g_instances.count(idInst) ? TextLocked(hsz) : nullptr;
  if (text == nullptr) {
    if (psz != nullptr && cchMax > 0) *psz = '\0';
    return 0;
  }
  // Without a buffer the full length is returned, not counting the terminator. With one, the
  // result is what was copied: "Sheet1" with cchMax 4 gives "She" and 3.
  if (psz == nullptr) return static_cast<DWORD>(text->size());
  if (cchMax == 0) return 0;
  const size_t n = std::min<size_t>(text->size(), cchMax - 1);
  std::memcpy(psz, text->data(), n);
  psz[n] = '\0';
  return static_cast<DWORD>(n);
}

int WINAPI DdeCmpStringHandles(HSZ hsz1, HSZ hsz2) {
  const auto a = reinterpret_cast<uintptr_t>(hsz1), b = reinterpret_cast<uintptr_t>(hsz2);
  if (a == b) return 0;
  std::lock_guard<std::mutex> g(g_lock);
  const std::string* ta = TextLocked(hsz1);
  const std::string* tb = TextLocked(hsz2);
  // Orders by lower-case text, and a handle that is not known counts as an empty string.
  const int c = Lower(ta != nullptr ? *ta : std::string()).compare(Lower(tb != nullptr ? *tb : std::string()));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

HCONV WINAPI DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT) {
  std::string service, topic;
  HWND self = nullptr;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_instances.find(idInst);
    if (found == g_instances.end()) return nullptr;
    const std::string* s = TextLocked(hszService);
    const std::string* t = TextLocked(hszTopic);
    if (s == nullptr || t == nullptr) {
      found->second.lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    service = *s;
    topic = *t;
    self = found->second.hwnd;
  }
  // Service windows are titled in lower case, so the client's spelling does not matter here.
  HWND server = FindWindow(kServiceClass, Lower(service).c_str());
  if (server == nullptr) {
    SetError(idInst, DMLERR_NO_CONV_ESTABLISHED);
    return nullptr;
  }
  uint32_t id = 0;
  {
    // The record has to exist before the packet leaves, because its number goes along as peerConv
    // and the server addresses the client by it. It stays not alive until the answer is in.
    std::lock_guard<std::mutex> g(g_lock);
    id = ++g_nextConversation;
    Conversation& c = g_conversations[id];
    c.id = id;
    c.inst = idInst;
    c.local = self;
    c.peer = server;
    c.service = service;
    c.topic = topic;
  }
  PacketHead head{};
  head.op = kConnect;
  head.peerConv = id;
  LRESULT answer = 0;
  const bool sent = SendPacket(self, server, head, topic, service, &answer);
  std::lock_guard<std::mutex> g(g_lock);
  auto conv = g_conversations.find(id);
  // A zero answer is the server's refusal. The record is looked up again because messages were
  // handled during the send, and it may have been removed meanwhile.
  if (!sent || answer <= 0 || answer > 0xFFFFFFFFLL || conv == g_conversations.end()) {
    if (conv != g_conversations.end()) g_conversations.erase(conv);
    auto found = g_instances.find(idInst);
    if (found != g_instances.end()) found->second.lastError = DMLERR_NO_CONV_ESTABLISHED;
    return nullptr;
  }
  conv->second.peerConv = static_cast<uint32_t>(answer);
  conv->second.alive = true;
  return ConvHandle(id);
}

BOOL WINAPI DdeDisconnect(HCONV hConv) {
  Conversation c;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_conversations.find(ConvId(hConv));
    if (found == g_conversations.end()) return FALSE;
    c = found->second;
    // Gone at once, so later packets for it are dropped and this side gets no disconnect callback.
    // If the peer had already ended it, the record still goes but the result is FALSE.
    g_conversations.erase(found);
    auto inst = g_instances.find(c.inst);
    if (inst != g_instances.end() && !c.alive) inst->second.lastError = DMLERR_NO_CONV_ESTABLISHED;
  }
  if (!c.alive) return FALSE;
  PostTerminate(c);
  return TRUE;
}

HDDEDATA WINAPI DdeClientTransaction(LPBYTE, DWORD, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType, DWORD dwTimeout,
                                     LPDWORD pdwResult) {
  if (pdwResult != nullptr) *pdwResult = 0;
  // The two modifier flags are dropped, so an advise loop started with XTYPF_NODATA still receives
  // its data with each change.
  const UINT type = wType & ~static_cast<UINT>(XTYPF_NODATA | XTYPF_ACKREQ);
  uint32_t op = 0;
  UINT timeoutError = DMLERR_DATAACKTIMEOUT;
  switch (type) {
    case XTYP_REQUEST: op = kRequest; break;
    case XTYP_ADVSTART: op = kAdvStart, timeoutError = DMLERR_ADVACKTIMEOUT; break;
    case XTYP_ADVSTOP: op = kAdvStop, timeoutError = DMLERR_UNADVACKTIMEOUT; break;
    default: break;
  }
  Conversation conv;
  HWND self = nullptr;
  HANDLE answered = nullptr;
  std::string item;
  uint32_t txn = 0;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_conversations.find(ConvId(hConv));
    // Only the client side may start a transaction; a server's handle gets null without a last
    // error.
    if (found == g_conversations.end() || found->second.server) return nullptr;
    conv = found->second;
    auto inst = g_instances.find(conv.inst);
    if (inst == g_instances.end()) return nullptr;
    const std::string* text = TextLocked(hszItem);
    if (op == 0 || dwTimeout == TIMEOUT_ASYNC || text == nullptr) {
      inst->second.lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    if (!conv.alive) {
      inst->second.lastError = DMLERR_NO_CONV_ESTABLISHED;
      return nullptr;
    }
    item = *text;
    self = conv.local;
    answered = inst->second.answered;
    txn = ++g_nextTransaction;
    // The slot must be there before the packet is sent, since ReceivePacket drops a reply whose
    // number it does not find.
    inst->second.pending[txn] = Reply{};
  }
  // The time-out counts from before the packet leaves, so that an answer cannot beat it.
  platform::Clock& clock = platform::CurrentClock();
  // Milliseconds to nanoseconds, widened first: 5000 ms is 5,000,000,000 ns, more than 32 bits
  // hold.
  const int64_t deadline = clock.MonotonicNanos() + static_cast<int64_t>(dwTimeout) * 1000000;
  PacketHead head{};
  head.op = op;
  head.conv = conv.peerConv;
  head.peerConv = conv.id;
  head.txn = txn;
  head.fmt = wFmt;
  UINT error = DMLERR_NO_ERROR;
  Reply reply;
  if (!SendPacket(self, conv.peer, head, item, std::string())) error = DMLERR_POSTMSG_FAILED;
  while (error == DMLERR_NO_ERROR) {
    {
      std::lock_guard<std::mutex> g(g_lock);
      Reply& r = g_instances[conv.inst].pending[txn];
      if (r.done) {
        reply = std::move(r);
        break;
      }
      // A conversation that ended meanwhile stops the wait, but a reply that is already in wins
      // because it is tested first.
      auto c = g_conversations.find(conv.id);
      if (c == g_conversations.end() || !c->second.alive) {
        error = DMLERR_NO_CONV_ESTABLISHED;
        break;
      }
    }
    const int64_t left = deadline - clock.MonotonicNanos();
    if (left <= 0) {
      error = timeoutError;
      break;
    }
    // Sent messages are answered while it waits; the reply's packet sets the event.
    MsgWaitForMultipleObjectsEx(1, &answered, static_cast<DWORD>((left + 999999) / 1000000), 0, 0);
  }
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto inst = g_instances.find(conv.inst);
    if (inst != g_instances.end()) {
      // Removed on every way out, so a late reply is not stored. After a time-out the server may
      // still have carried out the transaction.
      inst->second.pending.erase(txn);
      if (error == DMLERR_NO_ERROR && reply.status == 0) error = DMLERR_NOTPROCESSED;
      inst->second.lastError = error;
    }
  }
  if (error != DMLERR_NO_ERROR) return nullptr;
  // For advise starts and stops the result is plain TRUE and not a data handle; there is nothing
  // to free.
  if (op != kRequest) return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(TRUE));
  // A new handle that the caller owns and releases with DdeFreeDataHandle.
  HDDEDATA data = NewData(reply.data.data(), reply.data.size(), hszItem, wFmt);
  return data;
}

HDDEDATA WINAPI DdeCreateDataHandle(DWORD idInst, LPBYTE pSrc, DWORD cb, DWORD cbOff, HSZ hszItem, UINT wFmt, UINT) {
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_instances.find(idInst);
    if (found == g_instances.end()) return nullptr;
    if (cb > kMaxDataBytes) {
      found->second.lastError = DMLERR_MEMORY_ERROR;
      return nullptr;
    }
  }
  // Called after the block above gave up the lock, as NewData takes it. Without a source the
  // offset is ignored and the data is cb zeros.
  return NewData(pSrc != nullptr ? pSrc + cbOff : nullptr, cb, hszItem, wFmt);
}

DWORD WINAPI DdeGetData(HDDEDATA hData, LPBYTE pDst, DWORD cbMax, DWORD cbOff) {
  std::lock_guard<std::mutex> g(g_lock);
  DataHandle* d = FindDataLocked(hData);
  if (d == nullptr || cbOff > d->bytes.size()) return 0;
  // Counted from the offset. With 10 bytes and offset 4, a null buffer gives 6, and a buffer of 3
  // receives 3 and returns 3.
  const size_t size = d->bytes.size() - cbOff;
  if (pDst == nullptr) return static_cast<DWORD>(size);
  const size_t n = std::min<size_t>(size, cbMax);
  std::memcpy(pDst, d->bytes.data() + cbOff, n);
  return static_cast<DWORD>(n);
}

// The pointer leads straight into the stored bytes and holds until the handle is freed. Nothing is
// locked or counted, so DdeUnaccessData only checks that the handle exists.
LPBYTE WINAPI DdeAccessData(HDDEDATA hData, LPDWORD pcbDataSize) {
  std::lock_guard<std::mutex> g(g_lock);
  DataHandle* d = FindDataLocked(hData);
  if (d == nullptr) return nullptr;
  if (pcbDataSize != nullptr) *pcbDataSize = static_cast<DWORD>(d->bytes.size());
  return reinterpret_cast<LPBYTE>(d->bytes.data());
}

BOOL WINAPI DdeUnaccessData(HDDEDATA hData) {
  std::lock_guard<std::mutex> g(g_lock);
  return FindDataLocked(hData) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI DdeFreeDataHandle(HDDEDATA hData) {
  std::lock_guard<std::mutex> g(g_lock);
  DataHandle* d = FindDataLocked(hData);
  if (d == nullptr) return FALSE;
  g_data.erase(d);
  // Gives back the reference NewData took, which may be the last one and remove the string.
  if (d->item != nullptr) ReleaseLocked(d->item);
  delete d;
  return TRUE;
}

HDDEDATA WINAPI DdeNameService(DWORD idInst, HSZ hsz1, HSZ, UINT afCmd) {
  std::string name;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_instances.find(idInst);
    if (found == g_instances.end()) return nullptr;
    if (found->second.flags & APPCMD_CLIENTONLY) {
      found->second.lastError = DMLERR_DLL_USAGE;
      return nullptr;
    }
    const std::string* text = TextLocked(hsz1);
    if (text != nullptr) name = Lower(*text);
    if ((afCmd & DNS_REGISTER) && (text == nullptr || found->second.services.count(name))) {
      found->second.lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
  }
  if (afCmd & DNS_REGISTER) {
    // Created without the lock, since creation sends messages to the window procedure. From here
    // on FindWindow can find the service.
    HWND w = MakeWindow(kServiceClass, name, idInst);
    if (w == nullptr) {
      SetError(idInst, DMLERR_SYS_ERROR);
      return nullptr;
    }
    std::lock_guard<std::mutex> g(g_lock);
    g_instances[idInst].services[name] = w;
    return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(TRUE));
  }
  if (afCmd & DNS_UNREGISTER) {
    std::vector<HWND> windows;
    {
      std::lock_guard<std::mutex> g(g_lock);
      auto& services = g_instances[idInst].services;
      for (auto it = services.begin(); it != services.end();) {
        // A null name removes all services of the instance. The windows are collected first and
        // destroyed below, after the lock is released. Conversations already open through them are
        // not ended here.
        if (hsz1 == nullptr || it->first == name) {
          windows.push_back(it->second);
          it = services.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (HWND w : windows) DestroyWindow(w);
    return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(TRUE));
  }
  // Flags other than register and unregister change nothing and still succeed.
  return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(TRUE));
}

BOOL WINAPI DdePostAdvise(DWORD idInst, HSZ hszTopic, HSZ hszItem) {
  // A copy of what one link needs, so that callbacks and sends can run without the lock while
  // conversations come and go.
  struct Target {
    uint32_t conv;
    uint32_t peerConv;
    HWND local;
    HWND peer;
    UINT fmt;
    std::string topic;
  };
  std::vector<Target> targets;
  CallbackTarget t;
  std::string item;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto found = g_instances.find(idInst);
    if (found == g_instances.end()) return FALSE;
    t.callback = found->second.callback;
    t.hwnd = found->second.hwnd;
    const std::string* topicText = TextLocked(hszTopic);
    const std::string* itemText = TextLocked(hszItem);
    if (itemText == nullptr) {
      found->second.lastError = DMLERR_INVALIDPARAMETER;
      return FALSE;
    }
    item = *itemText;
    const std::string key = Lower(item);
    for (const auto& [id, c] : g_conversations) {
      if (c.inst != idInst || !c.server || !c.alive) continue;
      // A topic handle without a text matches every topic. The item has no such wildcard and must
      // name a string.
      if (topicText != nullptr && Lower(c.topic) != Lower(*topicText)) continue;
      for (const AdviseLink& l : c.links)
        if (l.item == key) targets.push_back(Target{id, c.peerConv, c.local, c.peer, l.fmt, c.topic});
    }
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& target = targets[i];
    TempString topic(target.topic), hszLink(item);
    // The application is asked once per link, as formats differ. The number passed along is how
    // many links are still to come: with three it is 2, 1 and 0, so 0 marks the last.
    HDDEDATA h = t.callback(XTYP_ADVREQ, target.fmt, ConvHandle(target.conv), topic.get(), hszLink.get(), nullptr,
                            static_cast<ULONG_PTR>(targets.size() - i - 1), 0);
    std::string data;
    bool have = false;
    {
      std::lock_guard<std::mutex> g(g_lock);
      if (DataHandle* d = FindDataLocked(h)) {
        data = d->bytes;
        have = true;
        // As with a request, the returned handle is used up: copied, then deleted. The callback
        // has to make a new one for each call.
        g_data.erase(d);
        if (d->item != nullptr) ReleaseLocked(d->item);
        delete d;
      }
    }
    // A callback that returns no data skips this link only; the rest still get theirs.
    if (!have) continue;
    PacketHead head{};
    head.op = kAdvData;
    head.conv = target.peerConv;
    head.peerConv = target.conv;
    head.fmt = target.fmt;
    // The result is not looked at, so a client that cannot be reached does not stop the others,
    // though each such send may take up to kSendBoundMs.
    SendPacket(target.local, target.peer, head, item, data);
  }
  return TRUE;
}
