// The 16x10 item pictures "gif\i" + id + ".itm". The backpack views show one
// shared picture for every id of 100 or more (the travel items); the status
// and inventory screens show the id's own.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

std::string ItemPictureFile(int16_t id);      // "gif\i-1.itm" for the blocked hand
std::string BackpackPictureFile(int16_t id);  // "gif\i100.itm" from id 100 on

void PutItemPicture(int16_t x, int16_t y, const std::string& dosName);

}  // namespace menu
