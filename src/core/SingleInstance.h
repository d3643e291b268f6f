#pragma once
// Plain process-wide singletons, created lazily on first use. Main thread only: no locking.
#include <algorithm>
#include <vector>

namespace idletree {

// Every singleton created so far, so that one call can forget them all (process-state reset,
// test isolation).
class SingleInstanceRegistry {
public:
    using Dropper = void (*)();

    // Destroys every live singleton, newest first (a later one may hold on to an earlier one).
    // A destructor that brings another singleton to life gets that one dropped too.
    static void DropAll() {
        auto& list = Droppers();
        while (!list.empty()) {
            Dropper d = list.back();
            list.pop_back();
            d();
        }
    }

    // How many singletons are alive.
    static std::size_t Count() { return Droppers().size(); }

    static void Add(Dropper d) { Droppers().push_back(d); }
    static void Remove(Dropper d) {
        auto& list = Droppers();
        list.erase(std::remove(list.begin(), list.end(), d), list.end());
    }

private:
    static std::vector<Dropper>& Droppers() {
        static std::vector<Dropper> list;
        return list;
    }
};

// Use as `class GlobalCtr : public SingleInstance<GlobalCtr>`; reach it with `GlobalCtr::I()`.
// T needs a parameterless constructor reachable from here (public, or befriend SingleInstance<T>).
template <class T>
class SingleInstance {
public:
    // Read in nearly every formula: the check stays inline, the building does not.
    static T& I() {
        if (instance != nullptr) [[likely]] return *instance;
        return Create();
    }

    // Destroys the instance; the next I() builds a fresh one.
    static void Drop() {
        if (instance == nullptr) return;
        SingleInstanceRegistry::Remove(&SingleInstance::Drop);
        delete instance;
        instance = nullptr;
    }

    static bool Exists() { return instance != nullptr; }

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

protected:
    SingleInstance() = default;
    ~SingleInstance() = default;

private:
    [[gnu::noinline]] static T& Create() {
        // Stored only once fully built, so a constructor that throws leaves the slot empty.
        T* made = new T();
        instance = made;
        SingleInstanceRegistry::Add(&SingleInstance::Drop);
        return *made;
    }

    inline static T* instance = nullptr;
};

}  // namespace idletree
