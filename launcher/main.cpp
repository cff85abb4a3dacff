// The launcher program. Until the sign-in dialog stands, it signs in and updates from the
// command line:
//   launcher --signin SITE USERID     (the password is read from standard input)
// It tries the site's servers in order, prints the progress and the outcome, and leaves
// the updated program folder, launcher.ver and the recovery report behind.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "launcher.h"

namespace {

class ConsoleView : public IUpdateView {
 public:
  void SetFilesProgress(const CString& label, int percent) override {
    if (percent >= 0) std::printf("files %s %d%%\n", LPCSTR(label), percent);
  }
  void SetFileInfo(const CString& name, const CString& size) override {
    std::printf("file %s %s\n", LPCSTR(name), LPCSTR(size));
  }
  void SetStatusText(const CString& text) override {
    if (!text.IsEmpty()) std::printf("status %s\n", LPCSTR(text));
  }
  void ShowMessage(const CString& text) override { std::printf("message %s\n", LPCSTR(text)); }
};

bool Pump(CUpdateSession& session) {
  for (;;) {
    CUpdateSession::State s = session.GetState();
    if (s == CUpdateSession::Finished) return true;
    if (s == CUpdateSession::Failed) return false;
    MSG m;
    if (::GetMessage(&m, nullptr, 0, 0) <= 0) return false;
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "--signin") != 0) {
    std::fprintf(stderr, "usage: launcher --signin SITE USERID  (password on standard input)\n");
    return 2;
  }
  AfxSocketInit();
  CString site(argv[2]);
  std::string password;
  std::getline(std::cin, password);

  SIGNIN_REQUEST request;
  request.strUserID = argv[3];
  request.strPassword = password.c_str();
  std::fill(password.begin(), password.end(), '\0');
  request.cLanguage = 'C';
  for (const BROKER_ENTRY& e : ReadBrokerEntries(BrokerListFile('C')))
    if (e.strSiteName.CompareNoCase(site) == 0) {
      request.broker = e;
      break;
    }
  if (request.broker.strSiteName.IsEmpty()) request.broker.strSiteName = site;
  request.cApiKind = GetApiKindLetter(site);
  int selected = -1;
  std::vector<SUBZONE_ITEM> zones = FillSubZones(BrokerListFile('C'), site, -1, selected);
  request.nSubZone = selected >= 0 ? zones[size_t(selected)].nNumber : 0;

  std::vector<CString> servers = BuildServerList(site, LocalAddressLastOctet());
  if (servers.empty()) {
    std::fprintf(stderr, "no server is set for site %s\n", argv[2]);
    return 1;
  }
  ConsoleView view;
  size_t next = 0;
  for (;;) {
    SERVER_ENTRY server = TakeNextServer(servers, next);
    if (server.strHost.IsEmpty()) break;
    CUpdateSession session(&view);
    std::printf("server %s:%u %s\n", LPCSTR(server.strHost), server.nPort, server.tls.bEnabled ? "tls" : "plain");
    if (session.Start(server, request) && Pump(session)) {
      std::printf("signed in and up to date (update flag %d, language flag %d)\n",
                  int(session.Files().GetUpdateFlag()), int(session.Files().GetLanguageFlag()));
      return 0;
    }
    std::printf("failed: %s\n", LPCSTR(session.GetFailureText()));
    // A refusal by the server or an update error ends the attempt; only unreachable
    // servers move on to the next one.
    if (session.GetLastStatus() != UPDATE_STATUS_CONNECT_FAILED && session.GetLastStatus() != 0) break;
  }
  return 1;
}
