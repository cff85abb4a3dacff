// The process-wide store of named text values under numeric data IDs, shared by every
// screen and by the facade's static operations. An ID is the index of its entry, so
// removing an entry moves every later ID down by one. GUI thread only; no lock.
#pragma once
#include <utility>
#include <vector>

#include "platform/afxwin.h"

namespace formrunner {

class CDataIDStore {
 public:
  // A new entry; owner is the Screen object that made it (or null), maker the program's
  // object behind an entry made without a screen. Returns its ID.
  static long Make(void* pOwner, void* pMaker);
  static BOOL IsValid(long nId);
  // The operations below write the missing-ID log line for an ID that is not in the store.
  static void Remove(long nId);
  // Replaces the value of the pair of that name, else inserts a pair in name order.
  static void SetValue(long nId, const char* lpszName, const char* lpszValue);
  // The value of the pair of that name (deleted when bRemove); empty and the missing-name
  // log line when there is none.
  static CString GetValue(long nId, const char* lpszName, BOOL bRemove);
  static void* GetMaker(long nId);
  static void* GetOwner(long nId);
  // The maker goes from every entry that names it; the entries stay, so no ID moves.
  static void ForgetMaker(void* pMaker);
  // Entries owned by a Screen object that goes.
  static void RemoveOwnedBy(void* pOwner);
  // Living Screen objects; the store is emptied when the last one goes.
  static void ScreenCreated();
  static void ScreenDestroyed();
  static int Count();

 private:
  struct Entry {
    void* pOwner = nullptr;
    void* pMaker = nullptr;
    std::vector<std::pair<CString, CString>> pairs;  // sorted by name
  };
  static std::vector<Entry>& Entries();
  static Entry* Find(long nId);
  // The first pair whose name is not below the name, and whether it is equal.
  static size_t LowerBound(const Entry& entry, const char* lpszName, bool* pFound);
};

// The store's name order: case- and width-insensitive string order of the system locale.
int CompareDataName(const char* lpszLeft, const char* lpszRight);

}  // namespace formrunner
