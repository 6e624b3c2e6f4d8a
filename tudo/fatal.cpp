/*
 * Raises a failure message as an exception.
 */
#include "tudo/fatal.h"

namespace tudo {

// Unwinding to the catcher runs the callers' destructors.
void Fatal(const std::string& message) { throw FatalError(message); }

}  // namespace tudo
