// Records that scripts hold as numbers: the process's table of script handles, and the
// code-information record.
#include <cstring>
#include <map>
#include <mutex>

#include "formrunner/scripthost.h"

// Lets scripts hold records and data positions as positive numbers instead of pointers. One table
// maps each number to an entry, a second finds the number of a record's address, and a third holds
// the buffers that positions point into, so moved data needs one update. Lookups check the number,
// its kind and whether its owner has freed it, and log a refusal. One mutex guards all three
// tables. The code record starts with its text part blank and the rest zero.
void InitCodeParam(CODE_PARAM* record) {
  if (!record) return;
  auto* bytes = reinterpret_cast<char*>(record);
  std::memset(bytes, ' ', kCodeParamTextBytes);
  std::memset(bytes + kCodeParamTextBytes, 0, sizeof(CODE_PARAM) - kCodeParamTextBytes);
}

// Right-aligns the code in the first 40 bytes, leaving blanks before it: "ABC" with length 3 lands
// in bytes 37 to 39. The length is cut to 40 and to the text's own end, so a longer code keeps its
// first 40 characters. The code must end with a zero character. The record comes from new, and
// AddCodeParam can pass its ownership to the table.
CODE_PARAM* NewCodeParam(const char* code, int nLength) {
  auto* record = new CODE_PARAM;
  InitCodeParam(record);
  if (code && nLength > 0) {
    size_t n = std::min<size_t>(static_cast<size_t>(nLength), 40);
    n = std::min(n, std::strlen(code));
    std::memcpy(reinterpret_cast<char*>(record) + 40 - n, code, n);
  }
  return record;
}

struct CScriptHandles::Impl {
  // Symbols and code records use record; positions leave it null and use buffer and offset.
  struct Entry {
    ScriptHandleKind kind = ScriptHandleKind::kNone;
    const void* record = nullptr;  // the symbol or code record
    bool owned = false;            // a code record the table deletes
    bool gone = false;             // its owner freed it
    DWORD buffer = 0;              // a position's buffer
    size_t offset = 0;
  };
  // The bytes belong to whoever registered them; the table just points at them.
  struct Buffer {
    const BYTE* data;
    size_t length;
  };
  mutable std::mutex lock;
  std::map<LONG, Entry> entries;
  // Holds one number per live record address, so adding a record again yields the same handle.
  std::map<const void*, LONG> byRecord;
  std::map<DWORD, Buffer> buffers;
  LONG next = 1;
  DWORD nextBuffer = 1;

  // A fresh non-zero positive 32-bit number.
  LONG NewHandle() {
    // The caller holds the lock. After 0x7FFFFFFF the count restarts at 1, passing over numbers
    // still in the table, gone ones included. Zero is not given out, so it can mean "no handle".
    for (;;) {
      LONG h = next;
      next = next == 0x7FFFFFFF ? 1 : next + 1;
      if (!entries.count(h)) return h;
    }
  }
  LONG AddRecord(ScriptHandleKind kind, const void* record, bool owned) {
    auto it = byRecord.find(record);
    // The kind and ownership given at the first registration stay in force.
    if (it != byRecord.end()) return it->second;
    LONG h = NewHandle();
    Entry e;
    e.kind = kind;
    e.record = record;
    e.owned = owned;
    entries[h] = e;
    byRecord[record] = h;
    return h;
  }
  // The entry of a handle of that kind that is still there, else one log line.
  const Entry* Resolve(LONG h, ScriptHandleKind kind, const char* member, const char* what) const {
    // The caller must hold the lock while it uses the entry returned, since another thread could
    // erase it.
    const char* m = member ? member : "";
    auto it = entries.find(h);
    if (it == entries.end()) {
      WriteScriptLogF("### %s: %ld is not a script handle ###", m, static_cast<long>(h));
      return nullptr;
    }
    const Entry& e = it->second;
    if (e.kind != kind) {
      WriteScriptLogF("### %s: script handle %ld is not %s ###", m, static_cast<long>(h), what);
      return nullptr;
    }
    if (e.gone) {
      WriteScriptLogF("### %s: the record of script handle %ld has gone ###", m, static_cast<long>(h));
      return nullptr;
    }
    return &e;
  }
};

CScriptHandles& CScriptHandles::Instance() {
  static CScriptHandles* table = new CScriptHandles;  // for the process's life
  return *table;
}

CScriptHandles::CScriptHandles() : m_pImpl(new Impl) {}

CScriptHandles::~CScriptHandles() { delete m_pImpl; }

// The table does not own the symbol record. Its owner calls Forget when freeing it, so that
// scripts holding the number get a log line instead of a stale pointer.
LONG CScriptHandles::AddSymbol(const CODE_TABLE* pRecord) {
  if (!pRecord) return 0;
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  return m_pImpl->AddRecord(ScriptHandleKind::kSymbol, pRecord, false);
}

// With bOwned, Release deletes the record, so it must have been made with new.
LONG CScriptHandles::AddCodeParam(CODE_PARAM* pRecord, BOOL bOwned) {
  if (!pRecord) return 0;
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  return m_pImpl->AddRecord(ScriptHandleKind::kCodeParam, pRecord, bOwned != FALSE);
}

LONG CScriptHandles::HandleOf(const void* pRecord) const {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  auto it = m_pImpl->byRecord.find(pRecord);
  return it == m_pImpl->byRecord.end() ? 0 : it->second;
}

DWORD CScriptHandles::RegisterBuffer(const BYTE* pData, size_t nLength) {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  DWORD id = m_pImpl->nextBuffer++;
  // Skips 0 when the counter wraps.
  if (m_pImpl->nextBuffer == 0) m_pImpl->nextBuffer = 1;
  m_pImpl->buffers[id] = {pData, nLength};
  return id;
}

// Positions keep their offsets and so refer to the new data. If the new length is 8, a position at
// offset 10 is refused by Position until the data grows again.
void CScriptHandles::UpdateBuffer(DWORD dwBuffer, const BYTE* pData, size_t nLength) {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  auto it = m_pImpl->buffers.find(dwBuffer);
  if (it != m_pImpl->buffers.end()) it->second = {pData, nLength};
}

void CScriptHandles::UnregisterBuffer(DWORD dwBuffer) {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  m_pImpl->buffers.erase(dwBuffer);
  // Its positions stay in the table as gone, so a script that still holds one is told so.
  for (auto& [h, e] : m_pImpl->entries)
    if (e.kind == ScriptHandleKind::kPosition && e.buffer == dwBuffer) e.gone = true;
}

// Unlike records, each call makes a new handle, even for the same place. The offset is checked
// when Position reads it, not here.
LONG CScriptHandles::AddPosition(DWORD dwBuffer, size_t nOffset) {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  if (!m_pImpl->buffers.count(dwBuffer)) return 0;
  LONG h = m_pImpl->NewHandle();
  Impl::Entry e;
  e.kind = ScriptHandleKind::kPosition;
  e.buffer = dwBuffer;
  e.offset = nOffset;
  m_pImpl->entries[h] = e;
  return h;
}

const CODE_TABLE* CScriptHandles::Symbol(LONG nHandle, const char* lpszMember) const {
  std::unique_lock<std::mutex> g(m_pImpl->lock);
  const Impl::Entry* e = m_pImpl->Resolve(nHandle, ScriptHandleKind::kSymbol, lpszMember, "a symbol record");
  return e ? static_cast<const CODE_TABLE*>(e->record) : nullptr;
}

CODE_PARAM* CScriptHandles::CodeParam(LONG nHandle, const char* lpszMember) const {
  std::unique_lock<std::mutex> g(m_pImpl->lock);
  const Impl::Entry* e = m_pImpl->Resolve(nHandle, ScriptHandleKind::kCodeParam, lpszMember, "a code record");
  return e ? static_cast<CODE_PARAM*>(const_cast<void*>(e->record)) : nullptr;
}

// Gives the address and the bytes left from there: offset 96 in a buffer of 100 leaves 4. An
// offset equal to the length fails, so success means at least one byte. Both outputs are cleared
// first and stay null and 0 on failure.
bool CScriptHandles::Position(LONG nHandle, const char* lpszMember, const BYTE** ppAt, size_t* pnRemaining) const {
  if (ppAt) *ppAt = nullptr;
  if (pnRemaining) *pnRemaining = 0;
  std::unique_lock<std::mutex> g(m_pImpl->lock);
  const Impl::Entry* e = m_pImpl->Resolve(nHandle, ScriptHandleKind::kPosition, lpszMember, "a data position");
  if (!e) return false;
  auto b = m_pImpl->buffers.find(e->buffer);
  if (b == m_pImpl->buffers.end() || !b->second.data || e->offset >= b->second.length) {
    WriteScriptLogF("### %s: the data of script handle %ld has gone ###", lpszMember ? lpszMember : "",
                    static_cast<long>(nHandle));
    return false;
  }
  if (ppAt) *ppAt = b->second.data + e->offset;
  if (pnRemaining) *pnRemaining = b->second.length - e->offset;
  return true;
}

// A handle whose record has gone still reports its kind until it is released.
ScriptHandleKind CScriptHandles::KindOf(LONG nHandle) const {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  auto it = m_pImpl->entries.find(nHandle);
  return it == m_pImpl->entries.end() ? ScriptHandleKind::kNone : it->second.kind;
}

bool CScriptHandles::Release(LONG nHandle) {
  CODE_PARAM* free = nullptr;
  {
    std::lock_guard<std::mutex> g(m_pImpl->lock);
    auto it = m_pImpl->entries.find(nHandle);
    if (it == m_pImpl->entries.end()) return false;
    // Copied because the erase on the next line destroys the entry.
    Impl::Entry e = it->second;
    m_pImpl->entries.erase(it);
    if (e.record) {
      auto r = m_pImpl->byRecord.find(e.record);
      if (r != m_pImpl->byRecord.end() && r->second == nHandle) m_pImpl->byRecord.erase(r);
    }
    // A gone record was freed by its owner, so deleting it here would free it twice.
    if (e.kind == ScriptHandleKind::kCodeParam && e.owned && !e.gone)
      free = static_cast<CODE_PARAM*>(const_cast<void*>(e.record));
  }
  // Deleted after the lock is let go; for other kinds the pointer is null and nothing happens.
  delete free;
  return true;
}

// For an owner that frees a record itself. The entry stays as gone, so that Resolve can report it,
// and Release will then remove the number without deleting anything.
void CScriptHandles::Forget(const void* pRecord) {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  auto r = m_pImpl->byRecord.find(pRecord);
  if (r == m_pImpl->byRecord.end()) return;
  auto it = m_pImpl->entries.find(r->second);
  if (it != m_pImpl->entries.end()) {
    it->second.gone = true;
    it->second.record = nullptr;
  }
  // The address may come back for another record: it gets a handle of its own.
  m_pImpl->byRecord.erase(r);
}

size_t CScriptHandles::Count() const {
  std::lock_guard<std::mutex> g(m_pImpl->lock);
  return m_pImpl->entries.size();
}
