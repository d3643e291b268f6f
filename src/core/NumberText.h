#pragma once
// The one way numbers go into texts. Big numbers by their display text, integers in decimal,
// doubles and floats by the shortest digits that read back to the same value, laid out in the
// general form ("1234567.5", "0.00025", "1E+16", "2.5E-06"). No locale is involved anywhere.
#include <cstdint>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/BigDouble.h"

namespace idletree {

// Shortest round-trip digits of the number's own precision; exponent form (mantissa digits,
// "E", sign, two or more exponent digits) from 1E+15 up (1E+07 for floats) and below 1E-05.
// Negative zero prints "0"; NaN "NaN"; infinities "Infinity" and "-Infinity".
std::string FormatG(double v);
std::string FormatG(float v);

// How big numbers look on the screen. The display text (Default) stays what saves and the
// console use; the other two only change what a player reads, from 100,000 up: Scientific
// "1.23e45" (two decimals), Engineering "12.35e42" (exponent a multiple of 3, two decimals).
// Below 100,000, and for NaN and the infinities, every notation gives the display text.
enum class Notation { Default, Scientific, Engineering };

std::string NotationText(const BigDouble& v, Notation notation);

// The settings-store key and its values ("default", "scientific", "engineering"); any other
// value, or none, reads as Default.
inline constexpr const char* NotationSetting = "UI.Notation";
Notation NotationFromSetting(std::string_view value);
std::string_view NotationSettingValue(Notation notation);

// The notation NumberText (and so FormatText) uses for big numbers while one is set. Only the
// window sets one: left unset (the console, the tools, the tests) big numbers show their
// display text. Main thread only.
void SetScreenNotation(Notation notation);
void ClearScreenNotation();
std::optional<Notation> ScreenNotation();
// Moves on at every change of the screen notation (set or cleared), so that a text formatted
// once can tell it is in an old notation.
std::uint64_t ScreenNotationSerial();

std::string NumberText(const BigDouble& v);  // display text, or the screen notation while set
std::string NumberText(int v);
std::string NumberText(long v);
std::string NumberText(long long v);
std::string NumberText(unsigned v);
std::string NumberText(unsigned long v);
std::string NumberText(unsigned long long v);
std::string NumberText(double v);
std::string NumberText(float v);
std::string NumberText(bool) = delete;  // not a number: say what it means in words instead

// The console's value form: big numbers in save text, bools as true/false, texts unchanged.
std::string ValueText(const BigDouble& v);
std::string ValueText(double v);
std::string ValueText(float v);
std::string ValueText(int v);
std::string ValueText(long v);
std::string ValueText(long long v);
std::string ValueText(unsigned v);
std::string ValueText(unsigned long v);
std::string ValueText(unsigned long long v);
std::string ValueText(bool v);
std::string ValueText(std::string_view v);
std::string ValueText(const std::string& v);
std::string ValueText(const char* v);

namespace detail {
// Writes FormatG(v) into out, which holds at least kFormatGBuffer chars; returns the length.
inline constexpr std::size_t kFormatGBuffer = 32;
std::size_t WriteFormatG(char* out, double v);

std::string FillTemplate(std::string_view tmpl, const std::string* args, std::size_t count);

template <class T>
std::string TemplateArg(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, v);
    } else {
        return NumberText(v);
    }
}
}  // namespace detail

// Fills "{0}", "{1}" … with the arguments: numbers by NumberText, texts as they are. "{{" and
// "}}" are single braces; a placeholder without an argument, or a malformed one, stays as
// written. The template is only ever scanned for placeholders, never interpreted otherwise.
template <class... A>
std::string FormatText(std::string_view tmpl, const A&... args) {
    const std::array<std::string, sizeof...(A)> texts{detail::TemplateArg(args)...};
    return detail::FillTemplate(tmpl, texts.data(), texts.size());
}

}  // namespace idletree
