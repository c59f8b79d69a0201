// Saved text entries with their check copies: beside an entry K the game keeps K + "mh", the value
// enciphered under a key taken from the device identifier. A value whose check copy is missing or
// does not match reads as missing, so hand-edited values and entries copied from another device fall
// back to their defaults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveLoadData {
public:
    /// The cipher alphabet. Stored check copies depend on this exact order: never change it.
    static constexpr std::string_view banKyTu =
        "0,kpRcow7tPaSn5DhVu/rWNQ4mH3.UxIZg9qMEY6Xdzyj2-CJsFBG1iK8lLbeOAvf;T";
    static constexpr int kAlphabetSize = 67;
    /// The cipher key; loading sets it to the first five characters of the device identifier.
    static constexpr std::string_view kDefaultKhoaBiMat = "Ld7xQ";
    static inline std::string khoaBiMat{kDefaultKhoaBiMat};

    /// Writes `data` under `varName`; with `MaHoa` also its check copy under `varName` + "mh". Flushes.
    static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
    /// The stored text ("" when absent). With `MaHoa`, "" unless the value and its check copy are
    /// both present and the check copy deciphers to the value.
    static std::string LoadData(std::string_view varName, bool MaHoa);
    /// Deletes `varName` and its check copy. Flushes.
    static void DeleteVar(std::string_view varName);
    /// Deletes every entry of the store (the argument is ignored). Flushes.
    static void DeleteAllVar(std::string_view varName = {});

    /// Enciphers `banro` under `khoa`; characters outside the alphabet are dropped.
    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    /// Deciphers `banma` under `khoa`; characters outside the alphabet are dropped.
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    /// The key fitted to the length of `chuoi`, as alphabet indices in the leading slots (key
    /// characters outside the alphabet leave no slot); the rest of the list is 0. An empty key
    /// gives all zeros.
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
    /// Index of `c` in the alphabet, or -1.
    static int IndexOf(char c);

    /// How many entries of the store verify against their check copies under `khoa`.
    static int CountVerified(std::string_view khoa);
    /// Saves from before the device identifier was kept with them lose every entry when the
    /// identifier file is lost. The key is read back from the entries themselves (each value and its
    /// check copy give the key's characters); if that key verifies more entries than `khoaBiMat`,
    /// their check copies are written again under `khoaBiMat`. Returns how
    /// many entries were kept that way.
    static int RecoverEntriesOfLostKey();

    /// While one is alive, saves and deletes reach the store without flushing it; when the last
    /// one ends the store is flushed once if anything changed. The saves of one event (a game
    /// over, a purchase, a settings change) share one, so the event is on disk whole or not at all.
    class Batch {
    public:
        Batch() { ++batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    static void FlushOrDefer();
    static inline int batchDepth_ = 0;
    static inline bool batchPending_ = false;
};

static_assert(SaveLoadData::banKyTu.size() == SaveLoadData::kAlphabetSize);

} // namespace game
