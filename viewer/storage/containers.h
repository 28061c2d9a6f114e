// The viewer's keyed containers.
//
// Dictionary<V>: values of type V under names; names compare without regard
// to case (compareNames), enumeration follows that order, and an entry keeps
// the spelling of the name it was first added under. StringDictionary holds
// strings, ObjectDictionary object pointers it may own. IntegerList is a
// growable list of 32-bit values with a fixed growth rule.
//
// Failures are DictionaryError and ListError with the texts of errors.h;
// nothing else fails besides running out of memory.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "storage/errors.h"
#include "storage/text.h"

namespace tutorel {

[[noreturn]] void throwAlreadyInCollection(const char* method, QStringView name);
[[noreturn]] void throwNotFoundInCollection(const char* method, QStringView name);

template <typename V>
class Dictionary {
public:
    using Map = std::map<QString, V, NameLess>;

    // A new entry. A present name fails with
    // `TDictionary.Add - element "<name>" is already in collection`; the
    // stored value stays.
    void add(const QString& name, V value) {
        if (!entries_.try_emplace(name, std::move(value)).second) throwAlreadyInCollection("TDictionary.Add", name);
    }

    // Adds, or replaces the value of a present entry (which keeps its name).
    void put(const QString& name, V value) {
        auto it = entries_.find(QStringView(name));
        if (it != entries_.end())
            it->second = std::move(value);
        else
            entries_.emplace(name, std::move(value));
    }

    bool contains(QStringView name) const { return entries_.find(name) != entries_.end(); }

    // The value; a missing name fails with
    // `TDictionary.Get_Item - element "<name>" not found in collection`.
    const V& item(QStringView name) const {
        auto it = entries_.find(name);
        if (it == entries_.end()) throwNotFoundInCollection("TDictionary.Get_Item", name);
        return it->second;
    }
    V& item(QStringView name) { return const_cast<V&>(std::as_const(*this).item(name)); }

    // The value, or fallback when name is missing.
    V value(QStringView name, V fallback) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? fallback : it->second;
    }

    // The stored value or nullptr; never fails.
    const V* find(QStringView name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    V* find(QStringView name) { return const_cast<V*>(std::as_const(*this).find(name)); }

    // Removes the entry; a missing name fails with
    // `TDictionary.Delete - element "<name>" not found in collection`.
    void remove(QStringView name) {
        auto it = entries_.find(name);
        if (it == entries_.end()) throwNotFoundInCollection("TDictionary.Delete", name);
        entries_.erase(it);
    }

    // Names and values in key order.
    QStringList keys() const {
        QStringList out;
        out.reserve(qsizetype(entries_.size()));
        for (const auto& [name, v] : entries_) out.append(name);
        return out;
    }
    std::vector<V> values() const {
        std::vector<V> out;
        out.reserve(entries_.size());
        for (const auto& [name, v] : entries_) out.push_back(v);
        return out;
    }

    qsizetype count() const { return qsizetype(entries_.size()); }
    void clear() { entries_.clear(); }

    typename Map::const_iterator begin() const { return entries_.begin(); }
    typename Map::const_iterator end() const { return entries_.end(); }

private:
    Map entries_;
};

class StringDictionary : public Dictionary<QString> {
public:
    // Stores the value, replacing an earlier one.
    void addString(const QString& name, const QString& value) { put(name, value); }
    // Stores the value only when name is new; a present entry keeps its value.
    void addStringIfNew(const QString& name, const QString& value) {
        if (!contains(name)) add(name, value);
    }
    // The value; a missing name fails as item() does.
    const QString& getString(QStringView name) const { return item(name); }
};

// Object pointers under names. An owning dictionary deletes the objects it
// gives up (replaced, deleted, cleared, or when it is destroyed); take()
// hands an object back without deleting it.
template <typename T>
class ObjectDictionary {
public:
    explicit ObjectDictionary(bool ownsObjects) : owns_(ownsObjects) {}
    ~ObjectDictionary() { clear(); }
    ObjectDictionary(const ObjectDictionary&) = delete;
    ObjectDictionary& operator=(const ObjectDictionary&) = delete;

    bool ownsObjects() const { return owns_; }

    T* find(QStringView name) const {
        T* const* found = entries_.find(name);
        return found ? *found : nullptr;
    }

    // Stores object under name. An owning dictionary first deletes an object
    // already stored there; so this never fails for a present name.
    void add(const QString& name, T* object) {
        if (owns_) {
            if (T** present = entries_.find(name); present && *present != object) {
                T* old = *present;
                *present = nullptr;
                delete old;
            }
        }
        entries_.put(name, object);
    }

    // A new entry; a present name fails as Dictionary::add does and the
    // object stays the caller's.
    void addNew(const QString& name, T* object) { entries_.add(name, object); }

    // The object taken out without being deleted, or nullptr when missing.
    T* take(QStringView name) {
        T* const* found = entries_.find(name);
        if (!found) return nullptr;
        T* object = *found;
        entries_.remove(name);
        return object;
    }

    // Takes the entry out and, when owning, deletes its object; a missing name
    // does nothing.
    void remove(QStringView name) {
        T* object = take(name);
        if (owns_) delete object;
    }

    // The objects in key order (never owned by the vector).
    std::vector<T*> values() const { return entries_.values(); }
    QStringList keys() const { return entries_.keys(); }

    // Deletes every object in key order when owning, then empties.
    void clear() {
        if (owns_) {
            std::vector<T*> objects = entries_.values();
            entries_.clear();
            for (T* object : objects) delete object;
        } else {
            entries_.clear();
        }
    }

    qsizetype count() const { return entries_.count(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    Dictionary<T*> entries_;
    bool owns_;
};

// A growable list of 32-bit values. Growth when full: by a quarter of the
// capacity above 64, by 16 from 9 to 64, by 4 at 8 or less. Count and capacity
// stay within 0..kMaxCount.
class IntegerList {
public:
    static constexpr int kMaxCount = 0x7FFFFFF;

    int add(std::int32_t value);                 // the new index
    std::int32_t get(int index) const;           // "List index out of bounds (%d)"
    void remove(int index);                      // the same index check
    void setCount(int count);                    // "List count out of bounds (%d)"; new slots hold 0
    void setCapacity(int capacity);              // "List capacity out of bounds (%d)" below count or above the maximum
    void clear();                                // count and capacity 0

    int count() const { return int(items_.size()); }
    int capacity() const { return capacity_; }

private:
    void checkIndex(int index) const;
    std::vector<std::int32_t> items_;
    int capacity_ = 0;
};

}  // namespace tutorel
