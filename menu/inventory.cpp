/*
 * Paints the party store over the current screen, pictures at the left and names at the right, and
 * waits for a confirmation. The store is read once, so both columns show the same list. Nothing
 * here puts the covered screen back.
 */
#include "menu/inventory.h"

#include "menu/formats/catalogues.h"
#include "menu/item_pictures.h"
#include "menu/formats/options.h"
#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/waits.h"
#include "menu/windows.h"

namespace menu {

void InventoryScreen() {
    ItemList store = ReadPartyStore();
    FillBox(191, 26, 208, 109, kWindowFill);
    OutlineBox(189, 25, 210, 110, kOuterOutline);
    OutlineBox(190, 26, 209, 109, kInnerOutline);
    // Place 1 lies at y = 28 and place 8 at 98, so the last picture ends on row 107, inside the
    // outline. A place holding 0 loads "gif\i0.itm".
    for (int16_t p = 1; p <= 8; ++p) PutItemPicture(192, int16_t(10 * p + 18), ItemPictureFile(store.place[p]));
    LabelBox(210, 12, ReadLanguage() != 0 ? "Invent'ario" : "Inventory");
    TextPanel(8, 210, 25, ItemName(store.place[1]), ItemName(store.place[2]), ItemName(store.place[3]),
              ItemName(store.place[4]), ItemName(store.place[5]), ItemName(store.place[6]),
              ItemName(store.place[7]), ItemName(store.place[8]), "");
    WaitConfirm();
}

}  // namespace menu
