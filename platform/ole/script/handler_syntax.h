#pragma once
// The engine's event-handler syntax, "function Item::Event(...)", made plain JavaScript before
// compiling: each "name::name" after the keyword becomes one name of the same width,
// "Item$$Event" with any blanks of the span moved after it. Comments, strings, template and
// regular-expression literals are left alone; the text keeps its length and its lines.
#include <string>

namespace platform::script {

// The separator of the rewritten names.
inline constexpr char16_t kHandlerSeparator[] = u"$$";

// Rewrites in place; returns the number of handlers rewritten.
int RewriteHandlerNames(std::u16string& text);

}  // namespace platform::script
