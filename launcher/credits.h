// The makers' logo and names, shown once after the launcher's start-up.
#pragma once

namespace launcher {

void ShowCredits();

}  // namespace launcher
