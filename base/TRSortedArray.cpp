#include "base/TRSortedArray.h"

#include <algorithm>
#include <climits>

namespace {

// Only -1, 0 and 1 are promised by compare; any other sign is taken at its sign so a
// careless override cannot stall a search or split the order.
int orderOf(const TRObject* a, const TRObject* b) {
    const int r = a->compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

bool TRSortedArray::add(TRObject* item) {
    if (!item)
        return false;
    if (!sorted_)
        return TRPtrArray::add(item);
    if (count_ == capacity_) {
        if (capacity_ > INT_MAX / 2)
            return false;
        grow(2 * capacity_);
    }
    int lo = 0;
    int hi = count_ - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const int r = orderOf(items_[mid], item);
        if (r < 0) {
            lo = mid + 1;
        } else if (r > 0) {
            hi = mid - 1;
        } else {
            lo = mid;
            break;
        }
    }
    insertAt(lo, item);
    return true;
}

int TRSortedArray::find(const void* key) const {
    if (!key)
        return -1;
    if (!sorted_)
        return TRPtrArray::find(key);
    const auto* probe = static_cast<const TRObject*>(key);
    int lo = 0;
    int hi = count_ - 1;
    while (hi >= lo) {
        int mid = (lo + hi) / 2;
        if (!items_[mid])
            return -1;
        const int r = orderOf(items_[mid], probe);
        if (r < 0) {
            lo = mid + 1;
        } else if (r > 0) {
            hi = mid - 1;
        } else {
            while (mid > 0 && orderOf(items_[mid - 1], probe) == 0)
                --mid;
            return mid;
        }
    }
    return -1;
}

bool TRSortedArray::append(TRObject* item) {
    if (!item)
        return false;
    sorted_ = false;
    return TRPtrArray::add(item);
}

void TRSortedArray::sort() {
    // A merge sort stays inside the array even when an override's compare is not a
    // consistent order, which a quicksort does not promise.
    std::stable_sort(items_, items_ + count_,
                     [](const TRObject* a, const TRObject* b) { return orderOf(a, b) < 0; });
    sorted_ = true;
}

void TRSortedArray::setSorted(bool flag) {
    if (flag == sorted_)
        return;
    sorted_ = flag;
    if (sorted_)
        sort();
}
