#pragma once
// Where the compiler gets the text of a user function it meets in a formula: the runtime's
// facade implements this over its registered user-function folders; tests give texts from
// memory.
#include <string>
#include "formulacore/containers.h"

class FORMULACORE_API UserFunctionSource {
 public:
  virtual ~UserFunctionSource();
  // The body text of the function's formula with its dialect selector and return-type
  // bytes; an empty text when no usable formula of that name is found.
  virtual std::string GetUserFunctionBody(const char* name, char* selector,
                                          char* returnType) const = 0;
};
