#pragma once
// A pool of reusable objects of one kind. It owns every object registered in it; Spawn hands out a
// free one and Unspawn takes it back, with no allocation once the pool holds enough. It keeps at
// most Capacity objects: more may be in use at once, and those beyond the capacity are destroyed
// as they come back. Free objects unused for ExpireTime seconds of pool time (Update) are
// destroyed too.
//
// T may have `void OnSpawn()` and `void OnUnspawn()`; they run as an object is handed out and
// taken back. Destroying an object (its destructor) is its release.
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace idletree {

template <class T>
class ObjectPool {
public:
    static constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
    static constexpr double kNeverExpire = std::numeric_limits<double>::infinity();

    explicit ObjectPool(std::string name, std::size_t capacity = kUnlimited,
                        double expireTime = kNeverExpire)
        : m_name(std::move(name)), m_capacity(capacity), m_expireTime(expireTime) {}

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const std::string& Name() const { return m_name; }

    std::size_t Capacity() const { return m_capacity; }
    // Destroys free objects beyond the new capacity at once.
    void SetCapacity(std::size_t capacity) {
        m_capacity = capacity;
        Release();
    }

    double ExpireTime() const { return m_expireTime; }
    // A negative or NaN time counts as 0: free objects go at the next Update.
    void SetExpireTime(double seconds) {
        m_expireTime = seconds >= 0.0 ? seconds : 0.0;
        Release();
    }

    std::size_t Count() const { return m_slots.size(); }
    std::size_t SpawnedCount() const { return m_spawned; }
    std::size_t FreeCount() const { return m_slots.size() - m_spawned; }
    bool CanSpawn() const { return FreeCount() > 0; }

    bool Contains(const T* object) const { return Find(object) != m_slots.size(); }

    // Takes ownership of a new object, in use (`spawned`) or free. Returns it, or null (logged) for
    // a null object or one the pool already holds (the caller keeps nothing then).
    T* Register(std::unique_ptr<T> object, bool spawned) {
        if (object == nullptr) {
            Log::Error("Object pool '{}' can not register a null object.", m_name);
            return nullptr;
        }
        if (Contains(object.get())) {
            Log::Error("Object pool '{}' already holds this object.", m_name);
            // Ours already: released so the unique_ptr does not destroy it a second time.
            (void)object.release();
            return nullptr;
        }
        T* raw = object.get();
        m_slots.push_back(Slot{std::move(object), spawned, m_time});
        if (spawned) {
            ++m_spawned;
            CallOnSpawn(*raw);
        } else {
            Release();
        }
        return Contains(raw) ? raw : nullptr;
    }

    // A free object, the one most recently taken back first; null when none is free.
    T* Spawn() {
        std::size_t best = m_slots.size();
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].spawned) continue;
            if (best == m_slots.size() || m_slots[i].lastUse >= m_slots[best].lastUse) best = i;
        }
        if (best == m_slots.size()) return nullptr;
        Slot& slot = m_slots[best];
        slot.spawned = true;
        ++m_spawned;
        T* raw = slot.object.get();
        CallOnSpawn(*raw);
        return raw;
    }

    // Takes an object back. False (logged) when the pool does not hold it or it is already free:
    // taking it back twice would hand it out to two users.
    bool Unspawn(T* object) {
        const std::size_t i = Find(object);
        if (i == m_slots.size()) {
            Log::Error("Object pool '{}' does not hold the object to unspawn.", m_name);
            return false;
        }
        if (!m_slots[i].spawned) {
            Log::Error("Object pool '{}': the object to unspawn is not in use.", m_name);
            return false;
        }
        CallOnUnspawn(*object);
        // Found again: OnUnspawn may have spawned or registered objects.
        const std::size_t j = Find(object);
        if (j == m_slots.size() || !m_slots[j].spawned) return true;
        m_slots[j].spawned = false;
        m_slots[j].lastUse = m_time;
        --m_spawned;
        if (m_slots.size() > m_capacity) DestroyAt(j);
        return true;
    }

    // Pool time passing: free objects unused for ExpireTime are destroyed.
    void Update(double elapseSeconds) {
        if (elapseSeconds > 0.0) m_time += elapseSeconds;
        Release();
    }

    // Destroys expired free objects, then the least recently used free ones while the pool holds
    // more than its capacity.
    void Release() {
        for (std::size_t i = m_slots.size(); i-- > 0;) {
            if (!m_slots[i].spawned && m_time - m_slots[i].lastUse >= m_expireTime) DestroyAt(i);
        }
        while (m_slots.size() > m_capacity) {
            std::size_t oldest = m_slots.size();
            for (std::size_t i = 0; i < m_slots.size(); ++i) {
                if (m_slots[i].spawned) continue;
                if (oldest == m_slots.size() || m_slots[i].lastUse < m_slots[oldest].lastUse) {
                    oldest = i;
                }
            }
            if (oldest == m_slots.size()) break;  // the rest are in use
            DestroyAt(oldest);
        }
    }

    // Destroys every free object.
    void ReleaseAllUnused() {
        for (std::size_t i = m_slots.size(); i-- > 0;) {
            if (!m_slots[i].spawned) DestroyAt(i);
        }
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        bool spawned = false;
        double lastUse = 0.0;
    };

    std::size_t Find(const T* object) const {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].object.get() == object) return i;
        }
        return m_slots.size();
    }

    // Out of the list before it is destroyed: its destructor may reach the pool.
    void DestroyAt(std::size_t i) {
        std::unique_ptr<T> gone = std::move(m_slots[i].object);
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(i));
        gone.reset();
    }

    static void CallOnSpawn(T& object) {
        if constexpr (requires { object.OnSpawn(); }) object.OnSpawn();
    }
    static void CallOnUnspawn(T& object) {
        if constexpr (requires { object.OnUnspawn(); }) object.OnUnspawn();
    }

    std::string m_name;
    std::size_t m_capacity;
    double m_expireTime;
    double m_time = 0.0;
    std::size_t m_spawned = 0;
    std::vector<Slot> m_slots;
};

}  // namespace idletree
