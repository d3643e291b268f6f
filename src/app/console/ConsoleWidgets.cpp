/*
 * Finds a widget from the words of a console command and turns one of its properties into text.
 * The lookup goes from the open form to its own widget set or to that of a hosted panel, and then
 * to a widget or list entry by name. Reading a property tests the widget's concrete kind, because
 * most properties belong to certain kinds only. Failures on either path become a ConsoleError
 * whose message names what was asked for.
 */
#include "app/console/ConsoleWidgets.h"

#include <string>

#include "app/console/ConsoleSession.h"
#include "core/FieldTable.h"
#include "platform/UIForm.h"
#include "platform/UIFormManager.h"

namespace idletree {

namespace {

// Being noreturn, it lets the null checks in WidgetProperty stand alone: the line after such a
// check runs only with a valid pointer.
[[noreturn]] void NoProperty(const Widget& w, std::string_view property) {
    throw ConsoleError(w.Name() + " is " + KindPhrase(w) + " and has no " + std::string(property));
}

}  // namespace

std::string KindPhrase(const Widget& w) {
    const std::string kind(WidgetKindName(w.Kind()));
    // The empty test must come first, since front() on an empty string is undefined. Only capital
    // vowels count, so Image gets "an" and Text gets "a".
    const bool vowel = !kind.empty() && std::string_view("AEIOU").find(kind.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + kind;
}

std::string WidgetLabel(std::string_view target, std::string_view widget, std::optional<int> key) {
    std::string out = std::string(target) + " " + std::string(widget);
    if (key) out += " " + std::to_string(*key);
    return out;
}

Widget& FindWidget(std::string_view target, std::string_view widget, std::optional<int> key) {
    // Without a slash, find returns npos and substr(0, npos) takes the whole target as the form
    // name. With two slashes the split is at the first: A/B/C asks form A for panel B/C.
    const std::size_t slash = target.find('/');
    const std::string_view formName = target.substr(0, slash);
    UIFormLogic* form = UIFormManager::Exists() ? UIFormManager::Instance().FindUIForm(formName) : nullptr;
    if (form == nullptr) throw ConsoleError("no open form " + std::string(formName));
    const WidgetSet* set = &form->Widgets();
    if (slash != std::string_view::npos) {
        const std::string_view panelName = target.substr(slash + 1);
        UIPanel* panel = form->GetPanel(panelName);
        if (panel == nullptr) {
            throw ConsoleError("no open form " + std::string(formName) + " has a panel " + std::string(panelName));
        }
        set = &panel->Widgets();
    }
    // The test asks whether a key was given, not whether it is nonzero, so key 0 still looks in a
    // list.
    Widget* found = key ? set->FindInList(widget, *key) : set->Find(widget);
    if (found == nullptr) {
        std::string message = "no open form " + std::string(target) + " has a widget " + std::string(widget);
        if (key) message += " in a list entry " + std::to_string(*key);
        throw ConsoleError(message);
    }
    return *found;
}

std::string WidgetProperty(const Widget& w, std::string_view property) {
    // Each cast gives null when the widget is not of that kind, and the branches below rely on
    // these nulls to refuse a property.
    const auto* text = dynamic_cast<const Text*>(&w);
    const auto* button = dynamic_cast<const Button*>(&w);
    const auto* image = dynamic_cast<const Image*>(&w);
    const auto* slider = dynamic_cast<const Slider*>(&w);
    const auto* toggle = dynamic_cast<const Toggle*>(&w);
    const auto* list = dynamic_cast<const ListContainer*>(&w);
    const auto* chart = dynamic_cast<const Chart*>(&w);
    // The text a widget shows, and the colour of that text.
    const Text* label = text ? text : button ? &button->Label() : toggle ? &toggle->Label() : nullptr;

    if (property.empty() || property == "text") {
        if (label == nullptr) NoProperty(w, "text");
        return FieldText(label->GetText());
    }
    if (property == "visible") return FieldText(w.Shown());
    if (property == "interactable") return FieldText(w.Interactable());
    // A widget without a text label answers with its own colour instead of an error.
    if (property == "color") return label ? label->Color().Hex() : w.Color().Hex();
    if (property == "tint") {
        if (image == nullptr) NoProperty(w, "tint");
        return image->Tint().Hex();
    }
    if (property == "fill") {
        if (image == nullptr) NoProperty(w, "fill");
        return FieldText(image->FillAmount());
    }
    if (property == "sprite") {
        if (image == nullptr) NoProperty(w, "sprite");
        return image->Sprite();
    }
    if (property == "value") {
        if (slider == nullptr) NoProperty(w, "value");
        return FieldText(slider->Value());
    }
    if (property == "on") {
        if (toggle == nullptr) NoProperty(w, "on");
        return FieldText(toggle->On());
    }
    if (property == "count") {
        // A list's visible entries; a chart's points over all its series.
        if (chart != nullptr) return FieldText(chart->PointCount());
        if (list == nullptr) NoProperty(w, "count");
        return FieldText(list->Count());
    }
    // Reached only by names that no branch above knows; a known property on the wrong kind of
    // widget has already thrown through NoProperty.
    throw ConsoleError("unknown widget property '" + std::string(property) + "' (" + std::string(kWidgetProperties) + ")");
}

}  // namespace idletree
