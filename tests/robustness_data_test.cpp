// Damaged catalogues, fonts, pictures, hero records and save slots: each
// loader and whatever draws what it loaded either works or ends with a
// FatalError.
#include <gtest/gtest.h>
#include <zlib.h>

#include "menu/formats/catalogues.h"
#include "menu/formats/hero_table.h"
#include "menu/formats/message_catalogue.h"
#include "menu/messages.h"
#include "menu/formats/slot_archive.h"
#include "menu/text.h"
#include "tests/robustness_fixtures.h"
#include "tudo/picture.h"

namespace {

using robustness::EachMutation;

// ShowMessage's reading and drawing of a chain, without its waits.
void ShowChain(int16_t number) {
    for (int n = 0; n < 40; ++n) {
        menu::MessageRecord record = menu::ReadMessageRecord(number);
        menu::MessageWindow(record.portrait, record.line1, record.line2, record.line3);
        if (!menu::ChainsToNext(record)) break;
        ++number;
    }
}

TEST(DataRobustness, DamagedCataloguesAreRefusedOrShown) {
    robustness::BuiltGame game;
    auto items = [] {
        for (int16_t id : {1, 7, 20}) {
            menu::ItemName(id);
            menu::ItemKind(id);
        }
        menu::SpellName(5);
        menu::SpellCost(9);
    };
    EachMutation(game.dir, "data/items.dat", 3, 60, true, items);
    EachMutation(game.dir, "data/magia.dat", 5, 40, true, items);
    EachMutation(game.dir, "data/txtchump.dat", 7, 80, true, [] {
        ShowChain(1);
        ShowChain(26);
    });
    EachMutation(game.dir, "current/pdata.3", 9, 60, true, [] {
        menu::HeroTable heroes;
        menu::LoadHeroTable(heroes);
        for (int slot = 1; slot <= 5; ++slot) menu::HeroDisplayName(heroes.slot[slot].charId);
    });
}

TEST(DataRobustness, DamagedFontsAndPicturesAreRefusedOrDrawn) {
    robustness::BuiltGame game;
    int refused = EachMutation(game.dir, "fonte.fnt", 13, 80, false, [] {
        menu::DrawText(0, 0, 0, 1, 2, 3, "Zz09!'^~,c", "fonte2.fnt");  // forces a reload of the damaged one
        menu::DrawText(300, 190, 2, 1, 2, 3, "Zz09!'^~,c", menu::kMessageFont);
    });
    EXPECT_GT(refused, 0);
    EachMutation(game.dir, "gif/mouse.p1", 17, 60, false, [] {
        tudo::Picture pic(tudo::Picture::WordsFor(16, 12));
        tudo::LoadImage("gif\\mouse.p1", pic);
        tudo::Picture target(tudo::Picture::WordsFor(20, 20));
        target.SetSize(20, 20);
        tudo::MaskedPut(10, 10, pic, target);
        tudo::MirroredMaskedPut(-5, -5, pic, target);
        tudo::OpaqueCopy(5, 5, pic, target);
        tudo::PutPicture(310, 195, pic);
    });
}

// An archive altered and then given a fresh checksum reaches the parser.
TEST(DataRobustness, AlteredSlotArchivesAreRefusedOrConfined) {
    robustness::BuiltGame game;
    const std::string good = game.dir.Read("savegame/0.sav");
    const std::vector<uint8_t> bytes(good.begin(), good.end());
    for (int n = 0; n < 300; ++n) {
        std::vector<uint8_t> archive = robustness::Mutate(bytes, 31, n, false);
        if (n % 2 == 0 && archive.size() > 4) {
            // The checksum of the altered body, as the encoder would write it.
            const uLong crc = crc32(0, archive.data(), uInt(archive.size() - 4));
            for (int b = 0; b < 4; ++b) archive[archive.size() - 4 + b] = uint8_t(crc >> (8 * b));
        }
        std::vector<menu::SlotFile> files;
        std::string why;
        if (menu::DecodeSlotArchive(archive, files, why))
            for (const menu::SlotFile& file : files) EXPECT_TRUE(menu::IsConfinedSlotName(file.name)) << file.name;
        else
            EXPECT_FALSE(why.empty());
    }
}

}  // namespace
