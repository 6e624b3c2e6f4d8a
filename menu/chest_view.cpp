/*
 * Frames a found item's picture, working from the outside in.
 */
#include "menu/chest_view.h"

#include "menu/item_pictures.h"
#include "menu/screen_boxes.h"
#include "menu/windows.h"

namespace menu {

void PutFoundItem(const std::string& pictureFile) {
    OutlineBox(3, 137, 22, 150, kOuterOutline);
    // One pixel inside the outer outline: 3..22 becomes 4..21.
    OutlineBox(4, 138, 21, 149, kInnerOutline);
    PutItemPicture(5, 139, pictureFile);
}

}  // namespace menu
