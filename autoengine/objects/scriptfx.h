#pragma once
// CScriptFX, the script class MarketDataFX: one currency pair's quotes and daily bars.
#include "objects/quoteobject.h"

// The quote record a kind-1 reply points to is 142 bytes; its first 40 are the key.
class CScriptFX : public CScriptQuoteObject<autoshared::CBaseFX, autoshared::SPOT_OBJECT_MARKETDATAFX, 142, false> {};
