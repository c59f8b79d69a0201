// The check-copy cipher and the verified entries of the preference store.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "game/state/SaveLoadData.h"

using game::SaveLoadData;

namespace {

// The position of a character in the alphabet is its value in the cipher, so a missing or repeated
// character would make text impossible to decipher. The set comparison catches a missing or
// foreign one. The loop catches a repeat, because IndexOf can return only one position for two
// equal characters. A character outside the alphabet gives -1.
TEST(SaveLoadDataCipher, AlphabetIsTheSixtySevenSavedCharactersOnce) {
    const std::string expected = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    std::set<char> chars(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end());
    EXPECT_EQ(chars.size(), 67u);
    EXPECT_EQ(chars, std::set<char>(expected.begin(), expected.end()));
    for (size_t i = 0; i < SaveLoadData::banKyTu.size(); ++i)
        EXPECT_EQ(SaveLoadData::IndexOf(SaveLoadData::banKyTu[i]), static_cast<int>(i));
    EXPECT_EQ(SaveLoadData::IndexOf(' '), -1);
}

// Check copies already on players' devices were made with this alphabet order; these values were
// worked out by hand from the cipher's rules and must never change.
TEST(SaveLoadDataCipher, EncipheringIsFrozen) {
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("12345", "3f9a0"), "nzOq5");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("001;004", "3f9a0"), "3frt03W");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("-1500", "c0ffee12"), "B1afe");
}

// The key is cut or repeated to the length of the text, and the result has one position per text
// character. For "abcd" with "x y" the repeated key is "x yx"; the space is left out, the later
// positions move up, and the last slot keeps its 0.
TEST(SaveLoadDataCipher, KeyPositionsFitTheKeyToTheText) {
    // Expected values are looked up instead of written as numbers, so this test covers only the
    // fitting of the key. The order of the alphabet is pinned by the frozen values above.
    auto idx = [](char c) { return SaveLoadData::IndexOf(c); };
    struct Case {
        const char* text;
        const char* key;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"abc", "xyzw", {idx('x'), idx('y'), idx('z')}},                     // longer key: cut
        {"abcde", "xy", {idx('x'), idx('y'), idx('x'), idx('y'), idx('x')}}, // shorter: repeated
        {"ab", "xy", {idx('x'), idx('y')}},                                  // same length
        {"abcd", "x y", {idx('x'), idx('y'), idx('x'), 0}},                  // a space leaves no slot
        {"abc", "", {0, 0, 0}},                                              // no key at all
        {"", "xy", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.expected) << c.text << " / " << c.key;
}

// Text with a space, an underscore or other characters outside the alphabet does not come back
// whole. Such values cannot be confirmed by a check copy.
TEST(SaveLoadDataCipher, RoundTripHoldsOnlyForAlphabetText) {
    struct Case {
        const char* value;
        bool survives;
    };
    const Case cases[] = {
        {"0", true},        {"2147483647", true},  {"001;004", true}, {"-1500", true},
        {"7;3;2024", true}, {"a.b,c/d;e-F", true}, {"", true},        {"Play 12", false},
        {"名無し", false},  {"x_y", false},
    };
    // The three keys cover the fitting rules: one of middling length, a single character repeated
    // throughout, and one longer than the listed values, which is cut.
    for (const char* key : {"3f9a0", "0", "zzzzzzzzzzzzzzzzzzzzz"}) {
        for (const Case& c : cases) {
            std::string back = SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(c.value, key), key);
            EXPECT_EQ(back == c.value, c.survives) << "'" << c.value << "' under " << key;
        }
    }
}

// Fixes the device key so that check copies come out the same on each run. The key is a static
// shared by the whole process, so the destructor has to put the default back for later tests.
class SaveLoadDataStore : public testing_support::EngineFixture {
protected:
    SaveLoadDataStore() { SaveLoadData::khoaBiMat = "3f9a0"; }
    ~SaveLoadDataStore() override { SaveLoadData::khoaBiMat = std::string(SaveLoadData::kDefaultKhoaBiMat); }
    engine::Prefs& prefs() { return platform->prefs(); }
};

// A verified save writes the value under its name and the enciphered check copy under the name
// plus "mh". Loading returns the value only when both are there and agree under the current key,
// and otherwise an empty string, so a caller cannot tell a rejected entry from an empty one.
TEST_F(SaveLoadDataStore, VerifiedLoadRejectsEveryEntryThatWasNotWrittenHere) {
    struct Case {
        const char* what;
        // Takes the store as a parameter because a plain function pointer cannot hold a lambda
        // that captures the fixture.
        void (*tamper)(engine::Prefs&);
        std::string expected;
    };
    const Case cases[] = {
        {"untouched", [](engine::Prefs&) {}, "1234"},
        {"check copy deleted", [](engine::Prefs& p) { p.DeleteKey("SaveCoinmh"); }, ""},
        {"value edited", [](engine::Prefs& p) { p.SetString("SaveCoin", "9999"); }, ""},
        {"value deleted", [](engine::Prefs& p) { p.DeleteKey("SaveCoin"); }, ""},
        {"check copy from another device",
         [](engine::Prefs& p) { p.SetString("SaveCoinmh", SaveLoadData::MaHoaVigenere("1234", "ab12c")); },
         ""},
        {"value stored as an integer", [](engine::Prefs& p) { p.SetInt("SaveCoin", 1234); }, ""},
    };
    for (const Case& c : cases) {
        // Writes both entries afresh, so damage done by the previous case does not carry over into
        // this one.
        SaveLoadData::SaveData("SaveCoin", "1234", true);
        c.tamper(prefs());
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), c.expected) << c.what;
    }
}

// The space in the name is outside the alphabet, so the check copy can never match. The value
// itself is stored unchanged and is still readable by a load without verification.
TEST_F(SaveLoadDataStore, ValuesOutsideTheAlphabetNeverVerify) {
    SaveLoadData::SaveData("NetworkNamePlay", "Play 12", true);
    EXPECT_EQ(prefs().GetString("NetworkNamePlay"), "Play 12");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", false), "Play 12");
}

TEST_F(SaveLoadDataStore, EverySaveAndDeleteReachesTheDiskAtOnce) {
    // Opens a second store on the same file. It sees only what has been written out, whereas the
    // live store would also answer from memory.
    auto onDisk = [&] { return engine::Prefs(prefs().file()); };
    SaveLoadData::SaveData("SaveKey", "3", true);
    SaveLoadData::SaveData("Plain", "x", false);
    {
        engine::Prefs disk = onDisk();
        EXPECT_EQ(disk.GetString("SaveKey"), "3");
        EXPECT_TRUE(disk.HasKey("SaveKeymh"));
        EXPECT_EQ(disk.GetString("Plain"), "x");
        EXPECT_FALSE(disk.HasKey("Plainmh"));
    }
    // Deleting takes the check copy along with the value and leaves other entries alone.
    SaveLoadData::DeleteVar("SaveKey");
    {
        // The earlier snapshot was read before the delete, so the file has to be opened again.
        engine::Prefs disk = onDisk();
        EXPECT_FALSE(disk.HasKey("SaveKey"));
        EXPECT_FALSE(disk.HasKey("SaveKeymh"));
        EXPECT_TRUE(disk.HasKey("Plain"));
    }
    // The argument has no effect: the call empties the whole store, not one entry.
    SaveLoadData::DeleteAllVar("ignored");
    EXPECT_EQ(onDisk().size(), 0u);
}

} // namespace
