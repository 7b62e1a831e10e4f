#include "base/TRPtrArray.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kInitialCapacity = 5;
constexpr int kGrowthStep = 5;
constexpr int kAppendLimit = 32767;

} // namespace

TRPtrArray::TRPtrArray() : capacity_(kInitialCapacity), items_(new TRObject*[kInitialCapacity]()) {}

TRPtrArray::~TRPtrArray() {
    // A departing element may add others from its destructor; they must not leak.
    while (count_ > 0)
        removeAll();
    delete[] items_;
}

int TRPtrArray::count() const {
    return count_;
}

bool TRPtrArray::add(TRObject* item) {
    if (!item)
        return false;
    if (count_ == capacity_) {
        if (capacity_ >= kAppendLimit)
            return false;
        grow(2 * capacity_);
    }
    insertAt(count_, item);
    return true;
}

bool TRPtrArray::remove(TRObject* item) {
    const int index = indexOf(item);
    if (index < 0)
        return false;
    std::copy(items_ + index + 1, items_ + count_, items_ + index);
    --count_;
    items_[count_] = nullptr;
    item->release();
    return true;
}

void TRPtrArray::removeAll() {
    // Empty every slot before the first release: a destructor that looks at this array
    // sees it already empty instead of half-released.
    std::vector<TRObject*> leaving(items_, items_ + count_);
    std::fill_n(items_, capacity_, nullptr);
    count_ = 0;
    for (TRObject* item : leaving)
        item->release();
}

int TRPtrArray::find(const void* key) const {
    if (!key)
        return -1;
    for (int i = 0; i < count_; ++i) {
        if (items_[i]->matches(key))
            return i;
    }
    return -1;
}

TRObject* TRPtrArray::findObject(const void* key) const {
    return at(find(key));
}

bool TRPtrArray::contains(TRObject* item) const {
    return indexOf(item) >= 0;
}

int TRPtrArray::indexOf(TRObject* item) const {
    if (!item)
        return -1;
    for (int i = 0; i < count_; ++i) {
        if (items_[i] == item)
            return i;
    }
    return -1;
}

TRObject* TRPtrArray::at(int index) const {
    if (index < 0 || index >= count_)
        return nullptr;
    return items_[index];
}

void TRPtrArray::grow(int n) {
    const int newCapacity = (n <= capacity_ || n == 0) ? capacity_ + kGrowthStep : n;
    auto** slots = new TRObject*[newCapacity]();
    std::copy_n(items_, count_, slots);
    delete[] items_;
    items_ = slots;
    capacity_ = newCapacity;
}

void TRPtrArray::insertAt(int index, TRObject* item) {
    std::copy_backward(items_ + index, items_ + count_, items_ + count_ + 1);
    items_[index] = item;
    ++count_;
    item->retain();
}
