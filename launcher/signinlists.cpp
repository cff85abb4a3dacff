// The broker, sub-zone and server lists of the sign-in, read from the settings files.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher.h"

namespace {

CString Profile(LPCSTR section, LPCSTR key, LPCSTR def, LPCSTR file, DWORD size = 101) {
  std::string buf(size + 1, '\0');
  ::GetPrivateProfileString(section, key, def, buf.data(), size, file);
  return CString(buf.c_str());
}

bool FileExists(LPCSTR path) { return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// Splits at '|' and trims every part.
std::vector<CString> Split(const CString& text) {
  std::vector<CString> parts;
  std::string s(text);
  size_t i = 0;
  for (;;) {
    size_t j = s.find('|', i);
    CString part(s.substr(i, j == std::string::npos ? std::string::npos : j - i).c_str());
    part.Trim();
    parts.push_back(part);
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return parts;
}

bool ParseBroker(const CString& value, BROKER_ENTRY& e) {
  std::vector<CString> f = Split(value);
  if (f.size() < 5) return false;
  if (f[0].IsEmpty() || f[2].IsEmpty() || f[3].IsEmpty() || f[4].IsEmpty()) return false;
  if (f[1].GetLength() != 1) return false;
  e.strBrokerCode = f[0];
  e.cSimulation = f[1][0];
  e.strDisplayName = f[2];
  e.strSiteName = f[3];
  e.nGroup = std::atoi(f[4]);
  return true;
}

template <typename Fn>
void ForEachBroker(LPCSTR file, Fn&& fn) {
  int count = int(::GetPrivateProfileInt("Info", "Count", 0, file));
  if (count > 999) count = 999;
  for (int i = 1; i <= count; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Broker%03u", unsigned(i));
    CString value = Profile("Info", key, "", file);
    BROKER_ENTRY e;
    bool usable = ParseBroker(value, e);
    if (!fn(value, e, usable)) break;
  }
}

}  // namespace

CONNECT_CONFIG ReadConnectConfig() {
  CONNECT_CONFIG c;
  c.nAllView = int(::GetPrivateProfileInt("Config", "AllView", 0, HOSTSET_FILE));
  c.nSubConnectKind = int(::GetPrivateProfileInt("Config", "SubConnectKind", 0, HOSTSET_FILE));
  if (c.nSubConnectKind < 0) c.nSubConnectKind = 0;
  CString sim = Profile("Config", "Simulation", "N", HOSTSET_FILE);
  c.cSimulation = (!sim.IsEmpty() && (sim[0] == 'Y' || sim[0] == 'N')) ? sim[0] : 'N';
  c.strName = Profile("Config", "SiteID", "", HOSTSET_FILE);
  if (c.strName.IsEmpty()) c.strName = Profile("Config", "BrokerID", "", HOSTSET_FILE);
  return c;
}

CString BrokerListFile(char cLanguage) {
  return cLanguage == 'C' ? CString(".\\SysFiles\\default\\BrokerListCha.ini")
                          : CString(".\\SysFiles\\default\\BrokerListKor.ini");
}

std::vector<BROKER_ENTRY> ReadBrokerEntries(LPCSTR lpszFile) {
  std::vector<BROKER_ENTRY> out;
  ForEachBroker(lpszFile, [&](const CString&, const BROKER_ENTRY& e, bool usable) {
    if (usable) out.push_back(e);
    return true;
  });
  return out;
}

void FindConfiguredBroker(LPCSTR lpszFile, const CString& strName, char cSimulation, CString& rSite,
                          int& rGroup) {
  rSite.Empty();
  rGroup = 0;
  bool found = false;
  ForEachBroker(lpszFile, [&](const CString& value, const BROKER_ENTRY&, bool) {
    std::vector<CString> f = Split(value);
    if (f.size() < 5 || f[1].GetLength() != 1 || f[1][0] != cSimulation) return true;
    int group = std::atoi(f[4]);
    if (!strName.IsEmpty() && f[3].CompareNoCase(strName) == 0) {
      ::WritePrivateProfileString("Config", "BrokerID", nullptr, HOSTSET_FILE);
      rSite = f[3];
      rGroup = group;
      found = true;
      return false;
    }
    if (!strName.IsEmpty() && f[0] == strName) {
      rSite = f[3];
      rGroup = group;
      found = true;
      return false;
    }
    return true;
  });
  if (!found) {
    rSite.Empty();
    rGroup = 0;
  }
}

std::vector<BROKER_ENTRY> FillBrokerList(LPCSTR lpszFile, int& rSelected, int& rSubZone) {
  CONNECT_CONFIG config = ReadConnectConfig();
  CString site;
  int group = 0;
  FindConfiguredBroker(lpszFile, config.strName, config.cSimulation, site, group);
  std::vector<BROKER_ENTRY> list;
  rSelected = -1;
  rSubZone = config.nSubConnectKind;
  for (const BROKER_ENTRY& e : ReadBrokerEntries(lpszFile)) {
    if (config.nAllView != 9 && group != 0 && e.nGroup != group) continue;
    list.push_back(e);
    if (rSelected < 0 && !site.IsEmpty() && e.strSiteName.CompareNoCase(site) == 0 &&
        e.cSimulation == config.cSimulation)
      rSelected = int(list.size()) - 1;
  }
  return list;
}

std::vector<SUBZONE_ITEM> FillSubZones(LPCSTR lpszFile, const CString& strSite, int nSelect, int& rSelected) {
  std::vector<SUBZONE_ITEM> items;
  rSelected = -1;
  if (strSite.IsEmpty()) return items;
  std::vector<CString> parts = Split(Profile(strSite, "SubZone", "", lpszFile));
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].IsEmpty() || parts[i + 1].IsEmpty()) break;
    items.push_back(SUBZONE_ITEM{parts[i], std::atoi(parts[i + 1])});
  }
  if (items.empty()) return items;
  rSelected = 0;
  if (nSelect != -1)
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].nNumber == nSelect) {
        rSelected = int(i);
        break;
      }
  return items;
}

int LocalAddressLastOctet() {
  char name[256] = {0};
  if (gethostname(name, int(sizeof name)) != 0) return -1;
  hostent* h = gethostbyname(name);
  if (!h || !h->h_addr_list || !h->h_addr_list[0] || h->h_length < 4) return -1;
  return int(BYTE(h->h_addr_list[0][3]));
}

std::vector<CString> BuildServerList(const CString& strSite, int nLastAddressOctet) {
  LPCSTR file = FileExists(".\\hostlistVIP.cfg") ? ".\\hostlistVIP.cfg" : ".\\hostlist.cfg";
  int count = int(::GetPrivateProfileInt(strSite, "TivCnt", 0, file));
  if (count > 1000) count = 1000;
  const bool reverse = nLastAddressOctet >= 0 && (nLastAddressOctet & 1);
  std::vector<CString> out;
  for (int i = 0; i < count; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Tiv%03u", unsigned(i));
    CString value = Profile(strSite, key, "", file);
    if (value.GetLength() < 7) continue;
    if (reverse)
      out.insert(out.begin(), value);
    else
      out.push_back(value);
  }
  return out;
}

SERVER_ENTRY TakeNextServer(const std::vector<CString>& servers, size_t& rIndex) {
  SERVER_ENTRY s;
  if (rIndex >= servers.size()) return s;
  std::vector<CString> f = Split(servers[rIndex++]);
  s.strHost = f[0];
  if (f.size() > 1 && !f[1].IsEmpty()) {
    long port = std::strtol(f[1], nullptr, 10);
    s.nPort = (port > 0 && port < 65536) ? UINT(port) : 0;
  }
  if (f.size() > 2) s.strName = f[2];
  // TLS unless the entry says plain.
  s.tls.bEnabled = !(f.size() > 3 && f[3].CompareNoCase("plain") == 0);
  s.tls.strHostName = (f.size() > 4 && !f[4].IsEmpty()) ? f[4] : s.strHost;
  s.tls.strTrustFile = Profile("HOSTSET", "TlsTrustFile", ".\\SysFiles\\Default\\UpdateTrust.pem", HOSTSET_FILE, 260);
  return s;
}

char GetApiKindLetter(const CString& strSite) {
  LPCSTR file = FileExists(".\\SysFiles\\Default\\BrokersVIP.ini") ? ".\\SysFiles\\Default\\BrokersVIP.ini"
                                                                   : ".\\SysFiles\\Default\\Brokers.ini";
  CString kind = Profile(strSite, "ApiKind", "CTP", file);
  if (kind == "KS") return 'K';
  if (kind == "HS") return 'H';
  if (kind == "CTP_ASSET") return 'X';
  if (kind == "KS_ASSET") return 'Y';
  if (kind == "HS_ASSET") return 'Z';
  return 'C';
}

void WriteConnectConfig(const CString& strSite, char cSimulation, int nSubZone) {
  char sim[2] = {cSimulation, 0};
  char sub[16];
  std::snprintf(sub, sizeof sub, "%d", nSubZone);
  ::WritePrivateProfileString("Config", "SiteID", strSite, HOSTSET_FILE);
  ::WritePrivateProfileString("Config", "Simulation", sim, HOSTSET_FILE);
  ::WritePrivateProfileString("Config", "SubConnectKind", sub, HOSTSET_FILE);
}
