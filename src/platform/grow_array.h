// GrowArray: the growable vector every list of the system is made of.
// Growth is by fixed steps above an initial capacity, never by doubling:
//   reserve n: nothing while Capacity > n; else the new capacity is Initial
//   when n <= Initial, otherwise Step * (n / Step + 1).
// Storage of plain records starts zero-filled; class elements are all
// constructed. A reserve that cannot get storage leaves the array empty.
// A move hands the storage over whole: the source keeps no storage (its step
// and initial capacity stay), so class elements carried into new storage keep
// what they own instead of being copied.
//  [X] reserve, append, copy, move, empty and release rules
//  [ ] no shrinking, no erase: lists are emptied and refilled whole
#pragma once

#include "platform/memory.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename T> struct GrowArray {
    static constexpr bool Plain = std::is_trivially_copyable_v<T>;

    T* Items = nullptr;
    int32_t Count = 0;
    int32_t Capacity = 0;
    int32_t Step = 128;
    int32_t Initial = 512;

    GrowArray() = default;
    GrowArray(int32_t step, int32_t initial) : Step(step), Initial(initial) {}
    ~GrowArray() { Release(); }

    // Copy rule: storage as a fresh (128, 512) array reserving the source's
    // capacity, the source's elements, count, step and initial capacity.
    GrowArray(const GrowArray& from) { CopyFrom(from); }
    GrowArray& operator=(const GrowArray& from) {
        if (this != &from)
            CopyFrom(from);
        return *this;
    }

    GrowArray(GrowArray&& from) noexcept { TakeFrom(from); }
    GrowArray& operator=(GrowArray&& from) noexcept {
        if (this != &from) {
            Release();
            TakeFrom(from);
        }
        return *this;
    }

    T& operator[](int32_t i) { return Items[i]; }
    const T& operator[](int32_t i) const { return Items[i]; }
    T* begin() { return Items; }
    T* end() { return Items + Count; }
    const T* begin() const { return Items; }
    const T* end() const { return Items + Count; }

    // The capacity a reserve of n obtains (-1 when it exceeds int32).
    static int64_t CapacityFor(int64_t n, int32_t step, int32_t initial) {
        if (n <= initial)
            return initial;
        int64_t s = step > 0 ? step : 1;
        int64_t cap = s * (n / s + 1);
        return cap > INT32_MAX ? -1 : cap;
    }

    // Makes room for n elements by the reserve rule; the count stays.
    bool Reserve(int64_t n) {
        if (Capacity > n)
            return true;
        int64_t cap = CapacityFor(n, Step, Initial);
        T* fresh = cap < 0 ? nullptr : Obtain(cap);
        if (!fresh) {
            Release();
            return false;
        }
        if constexpr (Plain) {
            if (Count > 0)
                std::memcpy(fresh, Items, sizeof(T) * static_cast<std::size_t>(Count));
        } else {
            for (int32_t i = 0; i < Count; ++i)
                fresh[i] = std::move(Items[i]);
        }
        Discard(Items);
        Items = fresh;
        Capacity = static_cast<int32_t>(cap);
        return true;
    }

    // Stores v at position Count; when full, reserves Count + 1 first. A
    // failed reserve leaves the array empty and drops v.
    bool Append(const T& v) {
        if (Count < Capacity) {
            Items[Count++] = v;
            return true;
        }
        if (Items && &v >= Items && &v < Items + Capacity) {
            T keep(v);
            return Append(keep);
        }
        if (!Reserve(int64_t(Count) + 1))
            return false;
        Items[Count++] = v;
        return true;
    }

    // Count 0; storage, step and initial capacity stay.
    void Empty() { Count = 0; }

    // Storage released with its elements; step and initial capacity stay.
    void Release() {
        Discard(Items);
        Items = nullptr;
        Capacity = 0;
        Count = 0;
    }

  private:
    void TakeFrom(GrowArray& from) {
        Items = from.Items;
        Count = from.Count;
        Capacity = from.Capacity;
        Step = from.Step;
        Initial = from.Initial;
        from.Items = nullptr;
        from.Count = 0;
        from.Capacity = 0;
    }

    static T* Obtain(int64_t cap) {
        if constexpr (Plain) {
            return static_cast<T*>(AllocateZeroed(cap, sizeof(T)));
        } else {
            if (!AllocationFits(cap, sizeof(T)))
                return nullptr;
            return new (std::nothrow) T[static_cast<std::size_t>(cap)]();
        }
    }
    static void Discard(T* items) {
        if constexpr (Plain)
            ReleaseBlock(items);
        else
            delete[] items;
    }

    void CopyFrom(const GrowArray& from) {
        int64_t cap = CapacityFor(from.Capacity, 128, 512);
        T* fresh = cap < 0 ? nullptr : Obtain(cap);
        Release();
        Step = from.Step;
        Initial = from.Initial;
        if (!fresh)
            return;
        if constexpr (Plain) {
            if (from.Count > 0)
                std::memcpy(fresh, from.Items, sizeof(T) * static_cast<std::size_t>(from.Count));
        } else {
            for (int32_t i = 0; i < from.Count; ++i)
                fresh[i] = from.Items[i];
        }
        Items = fresh;
        Capacity = static_cast<int32_t>(cap);
        Count = from.Count;
    }
};
