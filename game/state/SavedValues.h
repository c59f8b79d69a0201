// The text forms of saved values: whole numbers, rounded numbers, thousandths and ";" lists.
// Shared by the save and load operations of the record so both sides agree on every form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::saved {

/// Decimal text of a whole number ("-" in front only for a negative one, which play never makes).
std::string IntText(int value);
/// `value` rounded to the nearest integer (halves to even), kept within 32 bits; NaN gives 0.
std::string RoundedText(double value);
/// `value` as whole thousandths: ×1000, rounded, with a leading "-" when negative.
std::string ThousandthsText(float value);
/// A saved whole number. A leading "-" (every "-" removed, then negated) reads back what
/// `IntText` wrote for a negative value; anything else goes through the fast parse unchanged.
int ParseInt(std::string_view text);
/// A saved number of thousandths back to the value.
float ParseThousandths(std::string_view text);
/// Pieces joined by ";" with no leading or trailing separator.
std::string Join(const std::vector<std::string>& pieces);
/// Split at every ";", empty pieces included ("" gives one empty piece).
std::vector<std::string> Split(std::string_view text);

} // namespace game::saved
