/*
 * Keeps the event bus's process-wide state, the listener table and the broadcast hook, and turns
 * event arguments and type names into text. Both pieces of state are function-local statics, built
 * on first use, so static initialisers can reach them in any order. The Throw functions only
 * format a message and throw, so control never comes back from them.
 */
#include "events/Messenger.h"

#include "core/BigDouble.h"
#include "core/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

#include <fmt/format.h>

namespace idletree {

namespace {

MessengerInternal::EventTable& Table() {
    static MessengerInternal::EventTable table;
    return table;
}

// Held by pointer so that a hook replacing itself while it runs does not destroy the running one.
std::shared_ptr<const MessengerInternal::BroadcastHook>& Hook() {
    static std::shared_ptr<const MessengerInternal::BroadcastHook> hook;
    return hook;
}

// Integers only here: the longest 64-bit value takes 20 characters, so the buffer cannot run out
// and the error code needs no check. to_chars writes no terminator, hence the length taken from
// result.ptr.
template <class T>
std::string CharsText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// Shortest digits that read back as the same value of the argument's own precision.
std::string MessengerArgText(float value) { return ValueText(value); }
std::string MessengerArgText(double value) { return ValueText(value); }
std::string MessengerArgText(const BigDouble& value) { return ValueText(value); }
// Without its own overload a bool would be promoted to int and read "1" instead of "true".
std::string MessengerArgText(bool value) { return value ? "true" : "false"; }
// One overload for each integer type keeps calls exact; a long with no match of its own would be
// ambiguous between the others.
std::string MessengerArgText(int value) { return CharsText(value); }
std::string MessengerArgText(long value) { return CharsText(value); }
std::string MessengerArgText(long long value) { return CharsText(value); }
std::string MessengerArgText(unsigned value) { return CharsText(value); }
std::string MessengerArgText(unsigned long value) { return CharsText(value); }
std::string MessengerArgText(unsigned long long value) { return CharsText(value); }
std::string MessengerArgText(const std::string& value) { return value; }
std::string MessengerArgText(std::string_view value) { return std::string(value); }
// Null gives empty text, as a std::string cannot be built from it. This overload also keeps string
// literals from converting to bool, which would print "true".
std::string MessengerArgText(const char* value) { return value != nullptr ? value : ""; }

MessengerInternal::EventTable& MessengerInternal::eventTable() { return Table(); }

// Clears the listeners but leaves an installed broadcast hook in place.
void MessengerInternal::Reset() { Table().clear(); }

std::size_t MessengerInternal::ListenerCount(std::string_view eventType) {
    // find rather than operator[], so asking about an unknown event adds no entry.
    const auto found = Table().find(eventType);
    return found == Table().end() ? 0 : found->second.count;
}

void MessengerInternal::SetBroadcastHook(BroadcastHook hook) {
    // An empty hook uninstalls the current one, so a stored hook can be called whenever the
    // pointer is set.
    if (hook) {
        Hook() = std::make_shared<const BroadcastHook>(std::move(hook));
    } else {
        Hook().reset();
    }
}

bool MessengerInternal::HasBroadcastHook() noexcept { return Hook() != nullptr; }

void MessengerInternal::CallBroadcastHook(std::string_view eventType, const std::string& argText) {
    // This copy shares ownership for the length of the call; a hook set meanwhile takes effect
    // from the next call.
    const std::shared_ptr<const BroadcastHook> hook = Hook();
    if (hook) (*hook)(std::string(eventType), argText);
}

void MessengerInternal::ThrowAddInconsistent(std::string_view eventType, const std::string& current,
                                             const std::string& added) {
    throw ListenerException(fmt::format(
        "Attempting to add listener with inconsistent signature for event type {0}. Current "
        "listeners have type {1} and listener being added has type {2}",
        eventType, current, added));
}

void MessengerInternal::ThrowRemoveUnknown(std::string_view eventType) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener for type {0} but Messenger doesn't know about this event "
        "type.",
        eventType));
}

// Unlike ThrowRemoveUnknown, the event type is known here but has no listener left to remove.
void MessengerInternal::ThrowRemoveEmpty(std::string_view eventType) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener with for event type {0} but current listener is null.",
        eventType));
}

void MessengerInternal::ThrowRemoveInconsistent(std::string_view eventType,
                                                const std::string& current,
                                                const std::string& removed) {
    throw ListenerException(fmt::format(
        "Attempting to remove listener with inconsistent signature for event type {0}. Current "
        "listeners have type {1} and listener being removed has type {2}",
        eventType, current, removed));
}

void MessengerInternal::ThrowBroadcastInconsistent(std::string_view eventType) {
    throw BroadcastException(fmt::format(
        "Broadcasting message {0} but listeners have a different signature than the broadcaster.",
        eventType));
}

std::string MessengerInternal::DemangledName(const std::type_info& type) {
    int status = 0;
    // With a null buffer the result is allocated with malloc, so it is copied into name and then
    // freed. On failure the raw type name is used, and freeing null does nothing. For int, "i"
    // becomes "int".
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && readable != nullptr) ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace idletree
