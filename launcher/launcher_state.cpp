#include "launcher/launcher_state.h"

namespace launcher {

LauncherState state;

}  // namespace launcher
