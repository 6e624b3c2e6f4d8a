/*
 * Turns item ids into picture file names and puts such a picture on the screen, loading it from
 * its file at each call.
 */
#include "menu/item_pictures.h"

#include "tudo/picture.h"

namespace menu {

std::string ItemPictureFile(int16_t id) { return "gif\\i" + std::to_string(id) + ".itm"; }

// Id 99 gives "gif\i99.itm"; 100 and 101 both give "gif\i100.itm".
std::string BackpackPictureFile(int16_t id) { return ItemPictureFile(id >= 100 ? int16_t(100) : id); }

void PutItemPicture(int16_t x, int16_t y, const std::string& dosName) {
    tudo::Picture picture(tudo::Picture::WordsFor(16, 10));
    tudo::LoadImage(dosName, picture);
    tudo::PutPicture(x, y, picture);
}

}  // namespace menu
