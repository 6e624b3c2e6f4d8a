// A found item shown above the left end of the message window: what a
// chest held, or what a beaten boss left.
#pragma once
#include <string>

namespace menu {

// The item picture (menu/item_pictures.h) in its two outlines, at the
// window's top edge.
void PutFoundItem(const std::string& pictureFile);

}  // namespace menu
