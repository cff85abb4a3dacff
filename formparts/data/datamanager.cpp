/*
 * Defines the destructor of CBaseSeriesfeed with the default behaviour.
 */
#include "formparts/datamanager.h"

namespace formparts {

CBaseSeriesfeed::~CBaseSeriesfeed() = default;

}  // namespace formparts
