/*
 * Raises the collection errors for Dictionary and implements IntegerList. The list keeps its own
 * logical capacity_ beside the vector: add grows it by the stepped rule, setCapacity checks it and
 * brings the vector's reservation into line with it, and setCount and clear keep count and
 * capacity consistent. Every index or size that is out of range throws a ListError that names the
 * offending number.
 */
#include "storage/containers.h"

namespace tutorel {

void throwAlreadyInCollection(const char* method, QStringView name) {
    throw DictionaryError(errorText(texts::kAlreadyInCollection, QString::fromLatin1(method), name.toString()));
}

void throwNotFoundInCollection(const char* method, QStringView name) {
    throw DictionaryError(errorText(texts::kNotFoundInCollection, QString::fromLatin1(method), name.toString()));
}

int IntegerList::add(std::int32_t value) {
    if (count() == capacity_) {
        // For example, capacity 0 grows to 4, 8 to 12, 12 to 28, and 100 to 125.
        const int step = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : 4;
        setCapacity(capacity_ + step);
    }
    items_.push_back(value);
    return count() - 1;
}

void IntegerList::checkIndex(int index) const {
    if (index < 0 || index >= count()) throw ListError(errorText(texts::kListIndexOutOfBounds, QString::number(index)));
}

std::int32_t IntegerList::get(int index) const {
    checkIndex(index);
    return items_[std::size_t(index)];
}

void IntegerList::remove(int index) {
    checkIndex(index);
    items_.erase(items_.begin() + index);
}

void IntegerList::setCapacity(int capacity) {
    if (capacity < count() || capacity > kMaxCount)
        throw ListError(errorText(texts::kListCapacityOutOfBounds, QString::number(capacity)));
    capacity_ = capacity;
    // reserve never shrinks a vector, so a lower capacity first releases the excess storage and
    // then reserves the exact amount.
    if (std::size_t(capacity) < items_.capacity()) {
        items_.shrink_to_fit();
    }
    items_.reserve(std::size_t(capacity));
}

void IntegerList::setCount(int count) {
    if (count < 0 || count > kMaxCount) throw ListError(errorText(texts::kListCountOutOfBounds, QString::number(count)));
    // Growing past the capacity raises it to exactly the new count, with no growth step added.
    if (count > capacity_) setCapacity(count);
    items_.resize(std::size_t(count), 0);
}

void IntegerList::clear() {
    items_.clear();
    items_.shrink_to_fit();
    capacity_ = 0;
}

}  // namespace tutorel
