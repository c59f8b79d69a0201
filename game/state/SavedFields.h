// The saved-field table: every entry the game keeps in the preference store for a field of
// `Modules`, in one place. Each row names the entry, the field it holds, the text form (codec), the
// value a missing entry reads as, and whether it carries a check copy. Loading, saving, the
// defaults and the round-trip test all read this table; a new saved field is one new row.
//
// Entries that hold no field of the record stay with their owners: "SaveTotalUseGame" and the
// date stamps (plain integers, start-up and the free-reward cool-downs), "SaveVersionCode" and
// "SaveOldDay" (the version and daily checks of loading), "CodeCountry" (the player's country),
// "SaveBoxBought" (the shop's paid and unopened mystery boxes, game/shop/ShopRules.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game {

struct ModulesRecord;

struct SavedField {
    std::string_view key;    ///< the entry's name in the store; its check copy is key + "mh"
    std::string_view member; ///< the `Modules` field it holds (documentation and test messages)
    std::string_view codec;  ///< the text form: "whole", "rounded", "thousandths", "text", "list" …
    /// The value of the field in its stored text form.
    std::string (*write)(const ModulesRecord&) = nullptr;
    /// Sets the field from a stored text (the entry, or `fallback` when it is missing). Null for a
    /// field that is saved but never read back, or read by a step of its own (`load`).
    void (*read)(ModulesRecord&, std::string_view) = nullptr;
    /// The text a missing entry reads as. Empty with `keepCurrent`: the field keeps its value.
    std::string_view fallback;
    bool keepCurrent = false;
    bool checkCopy = true;
    /// A step of loading that reads this entry itself (the language choice, the network names);
    /// null for the ordinary read of `fallback`-or-entry through `read`.
    void (*load)(ModulesRecord&, const SavedField&) = nullptr;
};

/// Every saved field, in the order loading reads them.
std::span<const SavedField> SavedFields();
/// The row of `key`, or null.
const SavedField* FindSavedField(std::string_view key);

/// The entry as loading reads it: its text when present (and, with a check copy, verified),
/// otherwise the row's fallback (or the field's current value in its text form).
std::string LoadSavedText(const ModulesRecord& record, const SavedField& field);
/// Reads one row into the record, as loading does.
void LoadSavedField(ModulesRecord& record, const SavedField& field);
/// Writes the named rows from the record, in that order, in one flush of the store.
void SaveSavedFields(const ModulesRecord& record, std::initializer_list<std::string_view> keys);

} // namespace game
