#include "menu/widget_state.h"

namespace menu {

WidgetState state;

}  // namespace menu
