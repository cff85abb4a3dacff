// Puts the automation road's strategy into a program folder with the automation base's and
// the engine's own writers: FOLDER/Spot/NAME.qssx (an Account object "Acc" bound to the
// account, a MarketData object "Cu" of the instrument and the road's script) and the strategy
// list FOLDER/Spot/StrategyList.sgl naming it. With "grid" the strategy is a Grid object
// "Prices" whose script writes the code and "watch" into its first row instead.
//   automation_setup FOLDER NAME ACCOUNT EXCHANGE:CODE [grid]
#include <cstdio>
#include <string>

#include "autoengine/strategylist.h"
#include "autoshared/autoshared.h"
#include "platform/afx.h"
#include "platform/msxml.h"

namespace {

// The road's strategy: a start line, the first quote's price and one buy at the upper
// limit, what the order answer and the fill bring, and the long position after each account
// update.
const char kScript[] =
    "var quoted = false;"
    "function Main_OnStart() { Main.MessageLog('road start'); }"
    "function Main_OnUpdateMarket(code, kind) {"
    "  if (quoted || kind != UID_QUOTATION) return;"
    "  quoted = true;"
    "  Main.MessageLog('road quote ' + Cu.code + ' price=' + Cu.current + ' limits=' + Cu.limitDn + ':' + Cu.limitUp);"
    "  Main.MessageLog('road order ' + Acc.OrderBuy(Cu.code, 1, Cu.limitUp, ATLIMIT));"
    "}"
    "function Main_OnOrderResponse(r) { Main.MessageLog('road response normal=' + r.isNormal + ' order=' + r.orderID); }"
    "function Main_OnNotifyFill(f) { Main.MessageLog('road fill count=' + f.fillCount + ' price=' + f.fillPrice); }"
    "function Main_OnUpdateAccount() {"
    "  Acc.SetBalanceItem(Cu.code, 2);"
    "  Main.MessageLog('road balance count=' + Acc.Balance.count + ' today=' + Acc.Balance.countToday);"
    "}";

std::string Key(const std::string& code, const std::string& exchange) {
  std::string key(40, ' ');
  key.replace(0, code.size(), code);
  key.replace(31, exchange.size(), exchange);
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  const bool grid = argc == 6 && std::string(argv[5]) == "grid";
  if (argc != 5 && !grid) {
    std::fprintf(stderr, "usage: automation_setup FOLDER NAME ACCOUNT EXCHANGE:CODE [grid]\n");
    return 2;
  }
  const std::string folder = argv[1], name = argv[2], account = argv[3], symbol = argv[4];
  const size_t colon = symbol.find(':');
  if (colon == std::string::npos || name.empty() || name.find_first_of("/\\.") != std::string::npos ||
      colon > 8 || symbol.size() - colon - 1 > 30) {
    std::fprintf(stderr, "automation_setup: bad name or instrument\n");
    return 2;
  }
  const std::string exchange = symbol.substr(0, colon), code = symbol.substr(colon + 1);
  ::CoInitialize(nullptr);
  if (!::SetCurrentDirectory(folder.c_str())) {
    std::fprintf(stderr, "automation_setup: no folder %s\n", folder.c_str());
    return 1;
  }
  ::CreateDirectory("Spot", nullptr);
  CSpotFileManager::SetModulePath((folder + "/").c_str());

  const std::string objects =
      grid ? "<Object Name=\"Prices\" Type=\"14\" Cols=\"3\" Rows=\"4\" TopHeaders=\"1\" DefHeight=\"20\"/>"
           : "<Object Name=\"Acc\" Type=\"4\" AccountNumber=\"" + account + "\" AccountName=\"" + account +
                 "\" DisplayAccountNumber=\"" + account + "\"/><Object Name=\"Cu\" Type=\"3\" FullCode=\"" +
                 Key(code, exchange) + "\" ItemName=\"" + code + "\" ShortCode=\"" + code + "\" ExchangeCode=\"" +
                 exchange + "\"/>";
  const std::string script = grid ? "Prices.SetValue(0, 0, ['" + code + "', 'watch'], true);" : std::string(kScript);
  const std::string xml = "<Strategy Engine=\"v8\"><Objects>" + objects + "</Objects><Script Language=\"JavaScript\">" +
                          script + "</Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  VARIANT_BOOL parsed = VARIANT_FALSE;
  if (document != nullptr) platform::xml::LoadXmlCodePageText(document, xml, &parsed);
  const CString path = CSpotFileManager::GetStrategyPath(name.c_str());
  if (parsed != VARIANT_TRUE || autoshared::CSecurityXML::SaveEncryptXML(document, path, 0) != 1) {
    std::fprintf(stderr, "automation_setup: the strategy file was not written\n");
    return 1;
  }
  _QV_STRATEGY_LIST root;
  auto* strategy = new _QV_STRATEGY_LIST;  // the root owns it
  strategy->strName = name.c_str();
  strategy->strPath = path;
  strategy->bGroup = 0;
  strategy->pParent = &root;
  root.arrStrategy.Add(strategy);
  if (CSpotFileManager::SaveStrategy(&root) != 1) {
    std::fprintf(stderr, "automation_setup: the strategy list was not written\n");
    return 1;
  }
  std::printf("%s\n", static_cast<const char*>(path));
  return 0;
}
