/*
 * Builds the message windows of gifts, the inn and the shop from fixed sentences with names and
 * amounts set in. Each call asks for the language again and returns a new Window, so nothing is
 * kept between calls. Every first line opens with a blank, since its first cell lies on the window
 * frame, and the third line stays empty. Names are inserted unmeasured, so their length adds to
 * the cells of the line.
 */
#include "extras/history/history_texts.h"

#include "menu/formats/options.h"

namespace history {
namespace {

// Language 0 is English; any other value gives Portuguese.
bool Portuguese() { return menu::ReadLanguage() != 0; }

}  // namespace

std::string MoneyText(int32_t amount) { return (Portuguese() ? "$" : "$ ") + std::to_string(amount); }

// The carrier only decides the second line: with an empty one it says that the backpacks are full,
// while the first line still announces the item.
Window ItemGift(const std::string& item, const std::string& carrier) {
    if (Portuguese())
        return {" Voc^e recebeu " + item + ".", carrier.empty() ? "Mas as mochilas est~ao cheias." : carrier + " guarda na mochila.", ""};
    return {" You received " + item + ".", carrier.empty() ? "But the backpacks are full." : carrier + " puts it away.", ""};
}

Window MoneyGift(int32_t amount) {
    if (Portuguese()) return {" Voc^e recebeu " + MoneyText(amount) + ".", "", ""};
    return {" You received " + MoneyText(amount) + ".", "", ""};
}

Window NightQuestion(int32_t price) {
    if (Portuguese()) return {" Uma noite custa " + MoneyText(price) + ".", "Querem descansar?", ""};
    return {" A night costs " + MoneyText(price) + ".", "Will you stay?", ""};
}

Window Rested() {
    if (Portuguese()) return {" Todos dormiram bem e acordaram", "descansados.", ""};
    return {" Everyone slept well and woke up", "rested.", ""};
}

Window ShortOfMoney() {
    if (Portuguese()) return {" Sua bolsa est'a leve demais.", "Volte quando tiver o dinheiro.", ""};
    return {" Your purse is too light.", "Come back when you have the money.", ""};
}

// The empty string at index 0 lets entries 1 to 3 index the tables directly. `entry` must be
// within 0..3.
std::string ShopEntry(int16_t entry) {
    static const char* const kPortuguese[4] = {"", "Comprar", "Vender", "Sair"};
    static const char* const kEnglish[4] = {"", "Buy", "Sell", "Leave"};
    return (Portuguese() ? kPortuguese : kEnglish)[entry];
}

Window ShopAsk() {
    if (Portuguese()) return {" Em que posso ajudar?", "", ""};
    return {" How can I help you?", "", ""};
}

Window BuyAsk() {
    if (Portuguese()) return {" Veja o que eu tenho.", "", ""};
    return {" Have a look at my wares.", "", ""};
}

Window SellAsk() {
    if (Portuguese()) return {" O que quer vender?", "", ""};
    return {" What will you sell?", "", ""};
}

Window TakeQuestion(const std::string& item, int32_t price) {
    if (Portuguese()) return {" " + item + " por " + MoneyText(price) + ".", "Vai levar?", ""};
    return {" " + item + " for " + MoneyText(price) + ".", "Will you take it?", ""};
}

Window HereYouAre(const std::string& item) {
    if (Portuguese()) return {" Aqui est'a: " + item + ".", "Volte sempre!", ""};
    return {" Here you are: " + item + ".", "Come again!", ""};
}

// In both languages the fixed words of the first line take 26 cells, so a hero's name of up to 13
// cells fits the 39 of a first line.
Window BackpackFull(const std::string& hero) {
    if (Portuguese()) return {" A mochila de " + hero + " est'a cheia.", "Abra espa,co primeiro.", ""};
    return {" The backpack of " + hero + " is full.", "Make room first.", ""};
}

Window BackpackEmpty(const std::string& hero) {
    if (Portuguese()) return {" A mochila de " + hero + " est'a vazia.", "", ""};
    return {" The backpack of " + hero + " is empty.", "", ""};
}

// The price is shown as given; the caller works out what the shop pays.
Window SellQuestion(const std::string& item, int32_t price) {
    if (Portuguese()) return {" Pago " + MoneyText(price) + " por " + item + ".", "Vende?", ""};
    return {" I pay " + MoneyText(price) + " for " + item + ".", "Will you sell it?", ""};
}

Window NotBought() {
    if (Portuguese()) return {" Isso eu n~ao compro.", "", ""};
    return {" I do not buy that.", "", ""};
}

// Deal(20) ends in "Mais $20 na bolsa." or "$ 20 more in your purse."; a second line needs no
// opening blank.
Window Deal(int32_t price) {
    if (Portuguese()) return {" Neg'ocio fechado!", "Mais " + MoneyText(price) + " na bolsa.", ""};
    return {" It is a deal!", MoneyText(price) + " more in your purse.", ""};
}

}  // namespace history
