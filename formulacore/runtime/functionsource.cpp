/*
 * Defines UserFunctionSource's defaulted destructor outside the class body.
 */
#include "formulacore/functionsource.h"

UserFunctionSource::~UserFunctionSource() = default;
