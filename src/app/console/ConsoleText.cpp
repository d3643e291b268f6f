// The console's words and its summary.
#include "app/console/ConsoleSession.h"

namespace idletree {

// A std::string may hold NUL bytes in its middle, and code that prints it as a C string would stop
// at the first one. Each NUL becomes a backslash and a zero, so three characters a, NUL, b come
// out as four. Other characters, existing backslashes included, are copied as they are, so the
// result cannot be turned back for certain.
std::string ConsoleError::ShowNul(const std::string& message) {
    std::string out;
    // This is the smallest possible length; a message with NULs outgrows it by one character for
    // each, and the string then grows by itself.
    out.reserve(message.size());
    for (const char c : message) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

// Words end at a space or tab, and a double quote has a meaning only as the first character of a
// word: ab"c stays one plain word with the quote in it. An empty or blank line gives an empty
// list.
std::vector<std::string> SplitCommandWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        // Trailing blanks end here; without this check the next line would read past the end of
        // the view.
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            // Tells a closing quote from the end of the line, since the loop below stops for both.
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash; before anything else it
                // is kept, so "a\tb" in quotes keeps its backslash and t. The index already points
                // past c, and the size check covers a backslash that ends the line.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) throw ConsoleError("unterminated quote");
            // Without this, "a"b would quietly become the two words a and b.
            if (i < line.size() && !space(line[i])) throw ConsoleError("a quoted word must be followed by a space");
        } else {
            while (i < line.size() && !space(line[i])) word += line[i++];
        }
        // An empty word is added too, which is how "" passes an empty argument.
        words.push_back(std::move(word));
    }
    return words;
}

std::string ConsoleHelpText() {
    // In this raw literal line breaks and quotes stand for themselves, and the first closing
    // parenthesis followed directly by a double quote ends it, so the text must not contain that
    // pair.
    return R"(Usage: idletree console [--data-dir DIR] [--clock YYYY-MM-DDTHH:MM:SS] [--seed N] [FILE]

Runs the game headless: frames of 0.02 s until the main screen has opened, then one command per
line from FILE (or standard input). Blank lines and lines starting with # are ignored; a word in
double quotes may contain spaces. A command that yields a value prints that value alone on one
line. On an error it prints "error: LINE: message" on standard error, stops and exits with 1,
saving nothing. At the end of the input it exits with 0 and does not save.

Commands:
  get PATH                      print a value (PATH:display shows big numbers as the game does)
  set PATH VALUE                write a value, through the game's property where there is one
  frames N [DT]                 run N frames of DT seconds (default 0.02)
  wait SECONDS                  run round(SECONDS / 0.02) frames of 0.02 s
  pause on|off                  the game pause: logical time stops, real time runs
  clock | clock set ISO-TIME | clock add SECONDS
                                print or move the local wall clock
  reset LAYER [force]           a layer's reset, as its panel's button does
  buy upg LAYER ID | buy buyable LAYER ID | buy milestone LAYER
  chall enter ID | chall leave  tap a challenge card
  tap [MULT]                    attack the monster with the multiplier (default 1)
  save | restart                save both records / start again from the files (no save first)
  focus lost|gained             the app loses or regains focus
  ad pending | ad complete | ad close
                                is a rewarded video pending / finish it
  open FORMID [ARG...]          open a form and wait until it has opened
  click TARGET WIDGET [KEY]     press a button (TARGET: FormClass or FormClass/Panel)
  ui TARGET WIDGET [KEY] [PROPERTY]
                                read a widget: text visible interactable color tint fill sprite
                                value on count
  slide TARGET WIDGET VALUE | toggle TARGET WIDGET on|off
  setting KEY [VALUE]           read (absent when missing) or write a setting
  sound GROUP                   print a sound group's "muted volume"
  watch EVENT | count EVENT | last EVENT
                                count an event's broadcasts from now on / print the count /
                                print the last one's argument (- none given, none before the first)

Paths:
  ctr.FIELD  ctr.QUERY.N  pointgen  record.FIELD  permanent.FIELD  form.FORM.FIELD
  LAYER.FIELD (points best total unl exponent type and the layer's own fields)
  LAYER.OPERATION (Base LayerShown BaseAmount Requires GainMult GainExp CanBuyMax Effect
                   ResetsNothing Microtabs ResourceName BaseResourceName MainDisplay
                   EffectDescription ResetGain NextAt CanNextAt)
  LAYER.upg.ID.(owned|Cost|Effect|Unl|Desc|EffectDisplay|CanAfford)
  LAYER.buyable.ID.(level|present|Cost|Effect|Unl|CanAfford|Title|Display)
  LAYER.milestone.ID.(owned|RequirementDesc|Done|EffectDesc|CanAfford)
  TG.chall.ID.(Goal|Effect|EffectDisplay|Unl|done|running|Title|Desc|Reward)
  LAYER is ZF JX EM BK MG BD SP SO WI or TG.

Values: big numbers in save text (1.5E5); doubles and floats in their shortest round-trip form;
true/false; whole numbers; texts as they are, line breaks written \n; lists [a,b]; maps
{1:"0",2:1.5E5}; absent for a map key that is not there; colours #RRGGBB; sprites atlas/name.

The full description, with examples and the widget names of every form, is docs/console.md.
)";
}

}  // namespace idletree
