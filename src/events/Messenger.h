#pragma once
// The event bus: models broadcast a name, the open screens' handlers run at once, in the order
// they subscribed. Nothing is queued. Main thread only: no locking.
//
//   Messenger<>::AddListener(Constant::MoneyChange, {this, &GameUIForm::OnMoneyChange});
//   Messenger<>::Broadcast(Constant::MoneyChange);
//   Messenger<>::RemoveListener(Constant::MoneyChange, {this, &GameUIForm::OnMoneyChange});
//
// Every name has one handler signature, fixed by its first subscriber.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ChangeCount.h"

namespace idletree {

class BigDouble;

enum class MessengerMode : int { DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1 };

// ---------------------------------------------------------------------------------------------
// Handlers

// A handler the bus can compare: two Callbacks are equal when they call the same function on the
// same object, so a screen can unsubscribe with a freshly made handler for its own method.
//   free or static function   Callback<float>(&OnBoost)
//   member function           Callback<>(this, &GameUIForm::OnMoneyChange)
//                             Callback<>::Of<&GameUIForm::OnMoneyChange>(this)   (the same handler)
//   any other callable        Callback<>([&] { ... })   equal only to copies of itself
// Calling one never allocates; only the last form allocates once, when it is made.
template <class... Args>
class Callback {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "bus arguments are plain value types: Messenger<BigDouble>, "
                  "not Messenger<const BigDouble&>");

public:
    template <class R, class... P>
        requires std::is_invocable_v<R (*)(P...), const Args&...>
    Callback(R (*function)(P...)) noexcept : invoke_(&CallStored<R (*)(P...)>) {
        Store(function);
    }

    template <class C, class R, class... P>
        requires std::is_invocable_v<R (C::*)(P...), C*, const Args&...>
    Callback(std::type_identity_t<C>* object, R (C::*method)(P...)) noexcept
        : invoke_(&CallMember<C, R (C::*)(P...)>), object_(object) {
        Store(method);
    }

    template <class C, class R, class... P>
        requires std::is_invocable_v<R (C::*)(P...) const, const C*, const Args&...>
    Callback(const std::type_identity_t<C>* object, R (C::*method)(P...) const) noexcept
        : invoke_(&CallMember<const C, R (C::*)(P...) const>), object_(const_cast<C*>(object)) {
        Store(method);
    }

    // Explicit, so that removing with a lambda written in place (which could never match) does
    // not compile silently.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
                 !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_member_pointer_v<std::decay_t<F>> &&
                 std::is_invocable_v<std::decay_t<F>&, const Args&...>)
    explicit Callback(F&& callable) {
        auto held = std::make_shared<std::decay_t<F>>(std::forward<F>(callable));
        invoke_ = &CallHeld<std::decay_t<F>>;
        object_ = held.get();
        held_ = std::move(held);
    }

    // Callback<>::Of<&GameUIForm::OnMoneyChange>(this): the method named where it is read.
    template <auto Method, class C>
        requires std::is_member_function_pointer_v<decltype(Method)>
    static Callback Of(C* object) noexcept {
        return Callback(object, Method);
    }

    void operator()(const Args&... args) const { invoke_(*this, args...); }

    friend bool operator==(const Callback& a, const Callback& b) noexcept {
        return a.invoke_ == b.invoke_ && a.object_ == b.object_ &&
               std::memcmp(a.target_, b.target_, sizeof a.target_) == 0;
    }

private:
    using Invoker = void (*)(const Callback&, const Args&...);
    struct Probe;
    using ProbeMethod = void (Probe::*)();

    template <class T>
    void Store(T target) noexcept {
        static_assert(sizeof(T) <= sizeof(target_) && std::is_trivially_copyable_v<T>);
        std::memcpy(target_, &target, sizeof(T));
    }
    template <class T>
    T Load() const noexcept {
        T target;
        std::memcpy(&target, target_, sizeof(T));
        return target;
    }

    template <class Fn>
    static void CallStored(const Callback& self, const Args&... args) {
        std::invoke(self.Load<Fn>(), args...);
    }
    template <class C, class M>
    static void CallMember(const Callback& self, const Args&... args) {
        std::invoke(self.Load<M>(), static_cast<C*>(self.object_), args...);
    }
    template <class F>
    static void CallHeld(const Callback& self, const Args&... args) {
        std::invoke(*static_cast<F*>(self.object_), args...);
    }

    // The function or method pointer, bytewise; zero-filled beyond it so equality can compare it
    // whole. The invoker is instantiated per pointer type, so equal invokers mean equal layouts.
    Invoker invoke_;
    void* object_ = nullptr;
    alignas(ProbeMethod) unsigned char target_[sizeof(ProbeMethod)] = {};
    std::shared_ptr<void> held_;
};

// ---------------------------------------------------------------------------------------------
// Readable names for the inconsistent-signature errors

template <class T>
struct MessengerTypeName {
    static std::string Get();
};
template <> struct MessengerTypeName<float> { static std::string Get() { return "float"; } };
template <> struct MessengerTypeName<double> { static std::string Get() { return "double"; } };
template <> struct MessengerTypeName<int> { static std::string Get() { return "int"; } };
template <> struct MessengerTypeName<long> { static std::string Get() { return "long"; } };
template <> struct MessengerTypeName<bool> { static std::string Get() { return "bool"; } };
template <> struct MessengerTypeName<std::string> {
    static std::string Get() { return "string"; }
};
template <> struct MessengerTypeName<BigDouble> {
    static std::string Get() { return "BigDouble"; }
};

// "Callback", "Callback<float>", "Callback<int,float>".
template <class... Args>
std::string CallbackTypeName() {
    if constexpr (sizeof...(Args) == 0) {
        return "Callback";
    } else {
        std::string name = "Callback<";
        bool first = true;
        ((name += (first ? "" : ","), name += MessengerTypeName<Args>::Get(), first = false), ...);
        return name + ">";
    }
}

// ---------------------------------------------------------------------------------------------
// Argument texts for the broadcast hook (tools count and show broadcasts at the bus itself)

std::string MessengerArgText(float value);
std::string MessengerArgText(double value);
std::string MessengerArgText(const BigDouble& value);  // its save text
std::string MessengerArgText(bool value);
std::string MessengerArgText(int value);
std::string MessengerArgText(long value);
std::string MessengerArgText(long long value);
std::string MessengerArgText(unsigned value);
std::string MessengerArgText(unsigned long value);
std::string MessengerArgText(unsigned long long value);
std::string MessengerArgText(const std::string& value);
std::string MessengerArgText(std::string_view value);
std::string MessengerArgText(const char* value);

// ---------------------------------------------------------------------------------------------
// State shared by every front end

class MessengerInternal {
public:
    class ListenerException : public std::runtime_error {
    public:
        explicit ListenerException(const std::string& message) : std::runtime_error(message) {}
    };
    class BroadcastException : public std::runtime_error {
    public:
        explicit BroadcastException(const std::string& message) : std::runtime_error(message) {}
    };

    // One event name's subscribers. The list is never changed in place: subscribing and removing
    // build a new one, so a broadcast's snapshot is just another owner of the old list.
    struct Entry {
        const std::type_info* signature = nullptr;  // typeid(Callback<Args...>)
        std::string (*signatureName)() = nullptr;
        std::shared_ptr<const void> handlers;  // const std::vector<Callback<Args...>>
        std::size_t count = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    using EventTable = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

    using BroadcastHook =
        std::function<void(const std::string& eventType, const std::string& argText)>;

    static constexpr MessengerMode DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;

    static EventTable& eventTable();

    // Forgets every subscription (process-state reset, test isolation). The broadcast hook stays:
    // tools keep counting across a restart.
    static void Reset();

    // How many handlers the name has (0 when it has no entry).
    static std::size_t ListenerCount(std::string_view eventType);

    // Called at the start of every broadcast, subscribers or not; argText is "-" for an event
    // without arguments. An empty hook turns it off.
    static void SetBroadcastHook(BroadcastHook hook);
    static bool HasBroadcastHook() noexcept;
    static void CallBroadcastHook(std::string_view eventType, const std::string& argText);

    [[noreturn]] static void ThrowAddInconsistent(std::string_view eventType,
                                                  const std::string& current,
                                                  const std::string& added);
    [[noreturn]] static void ThrowRemoveUnknown(std::string_view eventType);
    [[noreturn]] static void ThrowRemoveEmpty(std::string_view eventType);
    [[noreturn]] static void ThrowRemoveInconsistent(std::string_view eventType,
                                                     const std::string& current,
                                                     const std::string& removed);
    [[noreturn]] static void ThrowBroadcastInconsistent(std::string_view eventType);

    static std::string DemangledName(const std::type_info& type);
};

template <class T>
std::string MessengerTypeName<T>::Get() {
    return MessengerInternal::DemangledName(typeid(T));
}

// ---------------------------------------------------------------------------------------------
// The front ends: Messenger<>, Messenger<float>, Messenger<BigDouble>, Messenger<T, U>, ...

template <class... Args>
class Messenger {
public:
    using Handler = Callback<Args...>;

    Messenger() = delete;

    static void AddListener(std::string_view eventType, const Handler& handler) {
        auto& table = MessengerInternal::eventTable();
        auto found = table.find(eventType);
        const List* current = nullptr;
        if (found != table.end() && found->second.count != 0) {
            if (!SameSignature(found->second)) {
                MessengerInternal::ThrowAddInconsistent(eventType, found->second.signatureName(),
                                                        CallbackTypeName<Args...>());
            }
            current = static_cast<const List*>(found->second.handlers.get());
        }
        // Built completely before the table is touched, so a failure leaves the bus as it was.
        auto list = std::make_shared<List>();
        if (current != nullptr) {
            list->reserve(current->size() + 1);
            list->insert(list->end(), current->begin(), current->end());
        }
        list->push_back(handler);
        if (found == table.end()) found = table.try_emplace(std::string(eventType)).first;
        Install(found->second, std::move(list));
    }

    static void RemoveListener(std::string_view eventType, const Handler& handler) {
        auto& table = MessengerInternal::eventTable();
        auto found = table.find(eventType);
        if (found == table.end()) MessengerInternal::ThrowRemoveUnknown(eventType);
        MessengerInternal::Entry& entry = found->second;
        if (entry.count == 0) MessengerInternal::ThrowRemoveEmpty(eventType);
        if (!SameSignature(entry)) {
            MessengerInternal::ThrowRemoveInconsistent(eventType, entry.signatureName(),
                                                       CallbackTypeName<Args...>());
        }
        const List& current = *static_cast<const List*>(entry.handlers.get());
        std::size_t index = current.size();
        while (index > 0 && !(current[index - 1] == handler)) --index;
        if (index == 0) return;  // not subscribed: nothing changes
        if (current.size() == 1) {
            table.erase(found);
            return;
        }
        auto list = std::make_shared<List>();
        list->reserve(current.size() - 1);
        list->insert(list->end(), current.begin(), current.begin() + (index - 1));
        list->insert(list->end(), current.begin() + index, current.end());
        Install(entry, std::move(list));
    }

    static void Broadcast(std::string_view eventType, const Args&... args) {
        Broadcast(eventType, args..., MessengerInternal::DEFAULT_MODE);
    }

    static void Broadcast(std::string_view eventType, const Args&... args, MessengerMode mode) {
        // Neither mode has anything to check: an event nobody listens to is not an error.
        (void)mode;
        ChangeCount::Note();
        if (MessengerInternal::HasBroadcastHook()) {
            MessengerInternal::CallBroadcastHook(eventType, ArgText(args...));
        }
        auto& table = MessengerInternal::eventTable();
        auto found = table.find(eventType);
        if (found == table.end() || found->second.count == 0) return;
        if (!SameSignature(found->second)) {
            MessengerInternal::ThrowBroadcastInconsistent(eventType);
        }
        // The snapshot: handlers that subscribe or unsubscribe from here on (or a reset of the
        // whole table) change later broadcasts, not this one.
        const std::shared_ptr<const List> snapshot =
            std::static_pointer_cast<const List>(found->second.handlers);
        for (const Handler& handler : *snapshot) handler(args...);
    }

private:
    using List = std::vector<Handler>;

    static bool SameSignature(const MessengerInternal::Entry& entry) noexcept {
        return *entry.signature == typeid(Handler);
    }

    static void Install(MessengerInternal::Entry& entry, std::shared_ptr<List> list) noexcept {
        entry.signature = &typeid(Handler);
        entry.signatureName = &CallbackTypeName<Args...>;
        entry.count = list->size();
        entry.handlers = std::move(list);
    }

    static std::string ArgText(const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return "-";
        } else {
            std::string text;
            bool first = true;
            ((text += (first ? "" : ","), text += OneArgText(args), first = false), ...);
            return text;
        }
    }

    // An argument type without a MessengerArgText overload (yet) still broadcasts; the hook sees
    // its type name instead of its value.
    template <class T>
    static std::string OneArgText(const T& value) {
        if constexpr (requires { MessengerArgText(value); }) {
            return MessengerArgText(value);
        } else {
            return "<" + MessengerTypeName<T>::Get() + ">";
        }
    }
};

}  // namespace idletree
