#pragma once
// A private ODBC configuration for tests: odbcinst.ini names the driver by its full path and
// odbc.ini names data sources on database files, both in the test's own folder; ODBCSYSINI
// and ODBCINI point there, so the machine's configuration is never read.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace platform::test {

inline void UsePrivateOdbc(const std::filesystem::path& folder, const std::string& driverPath,
                           const std::vector<std::pair<std::string, std::filesystem::path>>& sources) {
  std::filesystem::create_directories(folder);
  {
    std::ofstream drivers(folder / "odbcinst.ini", std::ios::trunc);
    drivers << "[TestSQLite3]\nDescription=SQLite3 for tests\nDriver=" << driverPath << "\n";
  }
  {
    std::ofstream names(folder / "odbc.ini", std::ios::trunc);
    for (const auto& [name, database] : sources)
      names << "[" << name << "]\nDriver=TestSQLite3\nDatabase=" << database.string() << "\n\n";
  }
  setenv("ODBCSYSINI", folder.string().c_str(), 1);
  setenv("ODBCINI", (folder / "odbc.ini").string().c_str(), 1);
}

}  // namespace platform::test
