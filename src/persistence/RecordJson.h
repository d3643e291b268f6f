#pragma once
// The JSON form of the two records: one object whose keys are the field names, in declaration
// order. Maps from int are objects with decimal keys; big numbers are written as objects of
// "Mantissa" and "Exponent" and ignored when read (their texts count); a double that is not
// finite is the string "NaN", "Infinity" or "-Infinity". Reading starts from the construction
// defaults, keeps them for missing keys and ignores keys the record does not have; a known key
// holding the wrong kind of value makes the whole text unreadable, so that nothing is half-loaded.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BigDouble.h"
#include "persistence/GlobalData.h"
#include "persistence/PermanentData.h"

namespace idletree {

// Why a JSON text is not a record; the message names the key.
class RecordJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::ordered_json ToJson(const GlobalData& record);
nlohmann::ordered_json ToJson(const PermanentData& record);
// Compact text, as stored (before encryption).
std::string ToJsonText(const GlobalData& record);
std::string ToJsonText(const PermanentData& record);
// The same text into out, replacing what it held (its capacity is kept for the next save).
// Throws what dumping ToJson would throw: nlohmann's type_error for a text that is not UTF-8.
void WriteJsonText(const GlobalData& record, std::string& out);
void WriteJsonText(const PermanentData& record, std::string& out);

// Throw RecordJsonError for a value that is not an object or a field of the wrong type.
GlobalData GlobalDataFromJson(const nlohmann::json& json);
PermanentData PermanentDataFromJson(const nlohmann::json& json);
// As above, and for a text that is not JSON.
GlobalData GlobalDataFromJsonText(std::string_view text);
PermanentData PermanentDataFromJsonText(std::string_view text);

// The first amount text that does not parse as a big number, described with its key; nothing
// when all do. Checked: every text the layers or records parse (amounts, the monster's health,
// the layers' extra amounts, every buyable level; for the permanent record gadMoney and diamond,
// where an empty text stands for 0). The EM work counts are not checked: that layer reads a
// text it cannot parse as 1.
// The text an amount is stored as where the record keeps a display text (buyable levels,
// diamonds): the display text when it reads back as the same amount, so that the files look as
// they always have; otherwise the save text, which always does (a display text of four
// significant digits would turn 123456 diamonds into 123500).
std::string StoredAmountText(const BigDouble& amount);

std::optional<std::string> FindUnparsableAmount(const GlobalData& record);
std::optional<std::string> FindUnparsableAmount(const PermanentData& record);
// Values no game can hold that a damaged or edited save may (a negative level, a monster of no
// valid health): each is set to the nearest one a game can hold; one note per value, for the log.
std::vector<std::string> RepairImpossibleValues(GlobalData& record);
std::vector<std::string> RepairImpossibleValues(PermanentData& record);

}  // namespace idletree
