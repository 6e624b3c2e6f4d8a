// The lines the story program writes itself, around the scenes' own pages:
// what a gift was, and the innkeeper's and the shopkeeper's questions and
// answers, each in the language in force. Accents as stored.
#pragma once
#include <cstdint>
#include <string>

namespace history {

// The three lines of a message window.
struct Window {
    std::string line1, line2, line3;
};

// "$40" in Portuguese, "$ 40" in English, as the chests write found money.
std::string MoneyText(int32_t amount);

// `carrier` is "" when no backpack had room.
Window ItemGift(const std::string& item, const std::string& carrier);
Window MoneyGift(int32_t amount);

Window NightQuestion(int32_t price);
Window Rested();
Window ShortOfMoney();

// The shop's menu: entries 1 buy, 2 sell, 3 leave.
std::string ShopEntry(int16_t entry);
Window ShopAsk();
Window BuyAsk();
Window SellAsk();
Window TakeQuestion(const std::string& item, int32_t price);
Window HereYouAre(const std::string& item);
Window BackpackFull(const std::string& hero);
Window BackpackEmpty(const std::string& hero);
Window SellQuestion(const std::string& item, int32_t price);
Window NotBought();
Window Deal(int32_t price);

}  // namespace history
