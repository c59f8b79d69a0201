// The check-copy cipher and the saved-entry layer over the platform's preference store.
#include "game/state/SaveLoadData.h"

#include <array>
#include <utility>
#include <variant>

#include "engine/platform/Platform.h"

namespace game {

namespace {

constexpr std::string_view kCheckSuffix = "mh";

constexpr std::array<int8_t, 256> MakeIndexTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (size_t i = 0; i < SaveLoadData::banKyTu.size(); ++i)
        t[static_cast<unsigned char>(SaveLoadData::banKyTu[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> kIndex = MakeIndexTable();

// Without a platform (a unit test of the cipher alone) saving does nothing and loading finds nothing.
engine::Prefs* Store() {
    engine::Platform* p = engine::Platform::TryCurrent();
    return p ? &p->prefs() : nullptr;
}

std::string CheckName(std::string_view varName) {
    std::string name(varName);
    name += kCheckSuffix;
    return name;
}

} // namespace

void SaveLoadData::FlushOrDefer() {
    if (batchDepth_ > 0) {
        batchPending_ = true;
        return;
    }
    if (engine::Prefs* store = Store()) store->Flush();
}

SaveLoadData::Batch::~Batch() {
    if (--batchDepth_ > 0 || !batchPending_) return;
    batchPending_ = false;
    if (engine::Prefs* store = Store()) store->Flush();
}

int SaveLoadData::IndexOf(char c) {
    return kIndex[static_cast<unsigned char>(c)];
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const size_t n = chuoi.size();
    std::vector<int> positions(n, 0);
    if (khoa.empty()) return positions;
    // Fitting the key to n characters is the same as reading it cyclically.
    size_t slot = 0;
    for (size_t i = 0; i < n; ++i) {
        int index = IndexOf(khoa[i % khoa.size()]);
        if (index >= 0) positions[slot++] = index;
    }
    return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    const std::vector<int> p = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (size_t i = 0; i < banro.size(); ++i) {
        int j = IndexOf(banro[i]);
        if (j < 0) continue;
        out += banKyTu[static_cast<size_t>((p[i] + j) % kAlphabetSize)];
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    const std::vector<int> p = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (size_t i = 0; i < banma.size(); ++i) {
        int j = IndexOf(banma[i]);
        if (j < 0) continue;
        int d = j - p[i];
        out += banKyTu[static_cast<size_t>(d >= 0 ? d : d + kAlphabetSize)];
    }
    return out;
}

void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
    engine::Prefs* store = Store();
    if (!store) return;
    store->SetString(varName, data);
    if (MaHoa) store->SetString(CheckName(varName), MaHoaVigenere(data, khoaBiMat));
    FlushOrDefer();
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
    engine::Prefs* store = Store();
    if (!store) return {};
    std::string value = store->GetString(varName);
    if (!MaHoa) return value;
    std::string check = store->GetString(CheckName(varName));
    if (value.empty() || check.empty() || GiaiMaVigenere(check, khoaBiMat) != value) return {};
    return value;
}

void SaveLoadData::DeleteVar(std::string_view varName) {
    engine::Prefs* store = Store();
    if (!store) return;
    store->DeleteKey(varName);
    store->DeleteKey(CheckName(varName));
    FlushOrDefer();
}

void SaveLoadData::DeleteAllVar(std::string_view) {
    engine::Prefs* store = Store();
    if (!store) return;
    store->DeleteAll();
    FlushOrDefer();
}

namespace {
constexpr size_t kKeyLength = 5;

// Every text entry with a check copy beside it, as (value, check copy).
std::vector<std::pair<std::string, std::string>> CheckedEntries(const engine::Prefs& store,
                                                                std::vector<std::string>* names = nullptr) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, entry] : store.entries()) {
        const std::string* value = std::get_if<std::string>(&entry);
        if (!value || value->empty()) continue;
        auto it = store.entries().find(CheckName(name));
        if (it == store.entries().end()) continue;
        const std::string* check = std::get_if<std::string>(&it->second);
        if (!check || check->empty()) continue;
        out.emplace_back(*value, *check);
        if (names) names->push_back(name);
    }
    return out;
}
} // namespace

int SaveLoadData::CountVerified(std::string_view khoa) {
    engine::Prefs* store = Store();
    if (!store) return 0;
    int n = 0;
    for (const auto& [value, check] : CheckedEntries(*store))
        if (GiaiMaVigenere(check, khoa) == value) ++n;
    return n;
}

int SaveLoadData::RecoverEntriesOfLostKey() {
    engine::Prefs* store = Store();
    if (!store) return 0;
    // Short values verify by chance under a key that shares their first characters, so the key
    // read back must do better than the current one, not merely find something.
    const int current = CountVerified(khoaBiMat);
    std::vector<std::string> names;
    const auto entries = CheckedEntries(*store, &names);
    // With every character in the alphabet, check copy = value shifted by the key's characters in
    // turn, so any value of five or more characters gives the whole key back.
    std::string best;
    int bestCount = current;
    for (const auto& [value, check] : entries) {
        if (value.size() < kKeyLength || check.size() != value.size()) continue;
        std::string key;
        for (size_t i = 0; i < kKeyLength; ++i) {
            const int v = IndexOf(value[i]), c = IndexOf(check[i]);
            if (v < 0 || c < 0) break;
            key += banKyTu[static_cast<size_t>((c - v + kAlphabetSize) % kAlphabetSize)];
        }
        if (key.size() != kKeyLength || key == best) continue;
        const int count = CountVerified(key);
        if (count > bestCount) best = key, bestCount = count;
    }
    if (best.empty()) return 0;
    int kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [value, check] = entries[i];
        if (GiaiMaVigenere(check, best) != value) continue;
        store->SetString(CheckName(names[i]), MaHoaVigenere(value, khoaBiMat));
        ++kept;
    }
    store->Flush();
    return kept;
}

} // namespace game
