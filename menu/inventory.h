// The party store "current\iventory.dat", shown and never changed.
#pragma once

namespace menu {

void InventoryScreen();

}  // namespace menu
