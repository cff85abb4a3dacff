// Fuzz target: the reconnect account file. The records of the file are scrambled one by one,
// so the input is its plain content: the 4-byte marker, then records, each whole record
// scrambled under the target's key before the file is written (a cut record's bytes stay
// as they came). A file that reads must give back every record as it was, and is gone once
// read; the records read are written again, each with the password the store keeps for its
// account (the last record of an account number sets it), and read back alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "basekit/datasecurity.h"
#include "basekit/passwordstore.h"
#include "core/connection/reconnect_accounts.h"

namespace {

constexpr LONG kKey = 0x2A5D7;
constexpr size_t kRecord = sizeof(ACCOUNT_RECORD);

void Scramble(std::string& bytes) {
  for (size_t at = 4; at + kRecord <= bytes.size(); at += kRecord)
    DataSecurity(reinterpret_cast<unsigned char*>(&bytes[at]), static_cast<int>(kRecord), kKey, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Scramble(bytes);
  const std::string path =
      fuzz::WriteScratchFile("ReconnUserInfo.tmp", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::vector<ACCOUNT_RECORD> records;
  const int count = ReadReconnectAccounts(path.c_str(), kKey, records);
  if (std::filesystem::exists(path)) std::abort();  // the passwords stay on disk
  if (count < 0) {
    if (!records.empty()) std::abort();
    return 0;
  }
  int32_t marker = 0;
  std::memcpy(&marker, data, sizeof marker);
  if (marker != 1 || (size - 4) % kRecord != 0 || static_cast<size_t>(count) != (size - 4) / kRecord ||
      records.size() != static_cast<size_t>(count))
    std::abort();
  for (int i = 0; i < count; ++i)
    if (std::memcmp(&records[static_cast<size_t>(i)], data + 4 + kRecord * static_cast<size_t>(i), kRecord) != 0)
      std::abort();

  // Written again behind a first record, as the frame keeps its table, and read back alike.
  std::vector<ACCOUNT_RECORD> table(1 + records.size());
  std::memset(table.data(), 0, kRecord);
  if (!records.empty()) std::memcpy(&table[1], records.data(), kRecord * records.size());
  const ACCOUNT_TABLE accounts{static_cast<int>(table.size()), table.data()};
  passwordstore::Clear();
  for (const ACCOUNT_RECORD& r : records)
    passwordstore::Set(passwordstore::AccountName(r.szAccNo), r.szPassword, sizeof r.szPassword);
  std::vector<ACCOUNT_RECORD> expected(records);
  for (ACCOUNT_RECORD& r : expected) {
    char password[passwordstore::kMaxChars + 1];
    const size_t n = passwordstore::CopyTo(passwordstore::AccountName(r.szAccNo), password, sizeof password);
    std::memset(r.szPassword, 0, sizeof r.szPassword);
    std::memcpy(r.szPassword, password, std::min(n, sizeof r.szPassword));
  }
  const int written = WriteReconnectAccounts(path.c_str(), accounts, kKey);
  if (written != (records.empty() ? 0 : 1)) std::abort();
  if (written == 0) return 0;
  std::vector<ACCOUNT_RECORD> back;
  if (ReadReconnectAccounts(path.c_str(), kKey, back) != count) std::abort();
  if (std::memcmp(back.data(), expected.data(), kRecord * expected.size()) != 0) std::abort();
  return 0;
}
