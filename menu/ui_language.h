// Which language the widgets show their texts in, read afresh at each use
// so a change made by the set-up program shows at the next text.
#pragma once

namespace menu {

bool PortugueseChosen();

}  // namespace menu
