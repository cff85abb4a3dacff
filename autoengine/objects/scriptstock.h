#pragma once
// CScriptStock, the script class MarketData: one symbol's quotes, daily bars and investor data.
#include "objects/quoteobject.h"

// The quote record a kind-1 reply points to is 520 bytes; its first 40 are the key.
class CScriptStock : public CScriptQuoteObject<autoshared::CBaseStock, autoshared::SPOT_OBJECT_MARKETDATA, 520, true> {};
