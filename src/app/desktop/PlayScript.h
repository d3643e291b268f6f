#pragma once
// Scripted input for the window (`idletree play script FILE`): a test or a screenshot session
// drives the real window with the same events a player makes. One step a line; "#" starts a
// comment. Points are window points, FORM is a form's class name or FORM/PANEL for a hosted
// panel, KEY picks a list entry.
#include <optional>
#include <string>
#include <vector>

namespace idletree {

struct PlayStep {
    enum class Kind {
        Frames,      // frames N
        Key,         // key NAME (space, escape, tab, shift+tab, enter, f1, question, left, right, 1-4, s)
        Click,       // click X Y
        Drag,        // drag X1 Y1 X2 Y2
        Wheel,       // wheel X Y NOTCHES
        Tap,         // tap FORM WIDGET [KEY]
        Touch,       // touch FORM WIDGET [KEY]: the same with a finger
        Slide,       // slide FORM WIDGET T
        Resize,      // resize W H
        Screenshot,  // screenshot FILE
        Mark,        // mark FORM WIDGET [KEY]
        ExpectOpen,     // expect open FORM
        ExpectClosed,   // expect closed FORM
        ExpectChanged,  // expect changed FORM WIDGET [KEY]
        ExpectUnchanged,  // expect unchanged FORM WIDGET [KEY]
        ExpectSetting,  // expect setting KEY VALUE
        ExpectFit,      // expect fit
        ExpectLayout,   // expect layout
        ExpectShown,    // expect shown FORM WIDGET [KEY]
        Open,           // open FORMID [ARG...]: a form with no button of its own to open it
        ExpectFocus,    // expect focus FORM WIDGET [KEY] | expect focus none
        ExpectHelp,     // expect help on|off
        ExpectHint,     // expect hint on|off
        ExpectWindow,   // expect window W H: the window's size in points
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::vector<float> numbers;
    std::string form;
    std::string widget;
    std::optional<int> key;
    std::string text;  // a key's name, a file, a setting's key
    std::string value; // the expected setting value
    std::vector<std::string> args;  // open: the words of the form's user data (text: its id number)
};

// The whole script, or the first bad line's error ("line N: ...").
std::optional<std::vector<PlayStep>> ParsePlayScript(const std::string& text, std::string& error);

// The key names `key` takes.
bool IsPlayKeyName(const std::string& name);

// The script language, for `play` help.
const char* PlayScriptHelp();

}  // namespace idletree
