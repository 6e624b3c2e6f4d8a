/*
 * Runs the shop counter as a loop around a three-entry menu, each round leading to a purchase, a
 * sale or the way out. Both trades go the same way: choose, check, ask, and only then change the
 * money and the backpack, so a cancel or refusal on the way returns with nothing changed. The
 * changes are made in the story state in memory, and BagChanged marks the backpack to be written
 * when the scene is over.
 */
#include "extras/history/counters.h"
#include "extras/history/scene_screen.h"
#include "extras/history/story_state.h"
#include "menu/chest_view.h"
#include "menu/formats/backpack.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/hero_table.h"
#include "menu/item_pictures.h"
#include "menu/menus.h"
#include "menu/screen_boxes.h"
#include "menu/windows.h"
#include "tudo/programs.h"

namespace history {
namespace {

// The shop's menu and the party chooser open below the purse; the prices
// stand in a panel left of the list, each on its entry's row.
constexpr int16_t kMenuX = 12, kMenuY = 30;
constexpr int16_t kPriceX = 100, kPriceY = 15;

std::string HeroName(int16_t slot) { return menu::HeroDisplayName(Heroes().slot[slot].charId); }

// The member whose backpack it is: the only one, or the one the player picks.
int16_t ChooseMember(const Window& question) {
    // A lone hero is taken without asking, so the 0 for a cancelled choice can only come from the
    // menu.
    if (PartyCount() == 1) return 1;
    Say(question, false);
    // Place 0 is unused so that the index is the slot; names past the party's end stay empty.
    std::string names[6];
    for (int16_t slot = 1; slot <= PartyCount(); ++slot) names[slot] = HeroName(slot);
    tudo::Trace("history member");
    return menu::SmallMenu(PartyCount(), kMenuX, kMenuY, names[1], names[2], names[3], names[4], names[5]);
}

// The list of `count` names with their prices beside them: the entry
// chosen, or 0.
int16_t ChooseFromList(int16_t count, const std::string (&names)[10], const std::string (&prices)[10]) {
    const std::string* p = prices;
    menu::TextPanel(count, kPriceX, kPriceY, p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
    const std::string* n = names;
    tudo::Trace("history list " + std::to_string(count));
    return menu::ListMenu(count, n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9]);
}

void Buy(const std::vector<int16_t>& wares, const SceneBook& book) {
    Say(BuyAsk(), false);
    std::string names[10], prices[10];
    const int16_t count = int16_t(wares.size());
    for (int16_t k = 1; k <= count; ++k) {
        // Menu entry k stands for wares[k - 1]: entry 1 is wares[0].
        names[k] = menu::ItemName(wares[size_t(k - 1)]);
        prices[k] = menu::LabelledNumber("$", ItemPrice(book, wares[size_t(k - 1)]));
    }
    const int16_t entry = ChooseFromList(count, names, prices);
    if (entry == 0) return;
    const int16_t id = wares[size_t(entry - 1)];
    const int32_t price = ItemPrice(book, id);
    // The exact sum is enough: 100 in the purse buys an item at 100 and leaves 0.
    if (story.main.money < price) {
        Say(ShortOfMoney(), true);
        return;
    }
    Say(TakeQuestion(names[entry], price), false);
    tudo::Trace("history ask");
    if (menu::AskYesNo() != 1) return;
    const int16_t slot = ChooseMember(TakeQuestion(names[entry], price));
    if (slot == 0) return;
    menu::ItemList& bag = Bag(slot);
    // Tested before the money is taken, so a full backpack costs nothing.
    if (bag.count >= menu::kBackpackPlaces) {
        Say(BackpackFull(HeroName(slot)), true);
        return;
    }
    story.main.money -= price;
    menu::PutInItem(bag, id);
    BagChanged(slot);
    Say(HereYouAre(names[entry]), false);
    menu::PutFoundItem(menu::BackpackPictureFile(id));
    // The answer is dropped: a skip here only closes the picture, and the shop stays open.
    WaitPage();
}

// A shop buys back what it could sell, for half; never what cannot be
// thrown away.
int32_t BuyBackPrice(const SceneBook& book, int16_t id) {
    if (menu::ItemDroppable(id) == 0) return 0;
    // Whole-number division rounds down: 25 gives 12, and a price of 1 gives 0, which Sell treats
    // as not bought.
    return ItemPrice(book, id) / 2;
}

void Sell(const SceneBook& book) {
    const int16_t slot = ChooseMember(SellAsk());
    if (slot == 0) return;
    // A reference into the story state, so taking the item out below changes the backpack that is
    // later written.
    menu::ItemList& bag = Bag(slot);
    if (bag.count == 0) {
        Say(BackpackEmpty(HeroName(slot)), true);
        return;
    }
    Say(SellAsk(), false);
    std::string names[10], prices[10];
    for (int16_t k = 1; k <= bag.count; ++k) {
        names[k] = menu::ItemName(bag.place[k]);
        const int32_t offer = BuyBackPrice(book, bag.place[k]);
        // An item the shop refuses still gets a row, which keeps each price beside its name.
        prices[k] = offer > 0 ? menu::LabelledNumber("$", offer) : "-";
    }
    const int16_t place = ChooseFromList(bag.count, names, prices);
    if (place == 0) return;
    // The list follows the backpack's own order, so the entry chosen is the place itself. The id
    // is read before the item is taken out.
    const int16_t id = bag.place[place];
    const int32_t offer = BuyBackPrice(book, id);
    if (offer == 0) {
        Say(NotBought(), true);
        return;
    }
    Say(SellQuestion(names[place], offer), false);
    tudo::Trace("history ask");
    if (menu::AskYesNo() != 1) return;
    story.main.money = menu::AddCapped(story.main.money, offer);
    menu::TakeOutItem(bag, place);
    BagChanged(slot);
    Say(Deal(offer), true);
}

}  // namespace

void RunShop(const std::vector<int16_t>& wares, const SceneBook& book) {
    for (;;) {
        Say(ShopAsk(), false);
        tudo::Trace("history shop");
        // Whatever is neither 1 nor 2 leaves the shop, the third entry as well as a cancelled
        // menu.
        const int16_t choice =
            menu::SmallMenu(3, kMenuX, kMenuY, ShopEntry(1), ShopEntry(2), ShopEntry(3), "", "");
        if (choice == 1) Buy(wares, book);
        else if (choice == 2) Sell(book);
        else return;
    }
}

}  // namespace history
