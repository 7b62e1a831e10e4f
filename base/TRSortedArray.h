// A TRPtrArray kept in compare order, with binary search for insertion and lookup. Bulk
// loads go through append and one sort at the end.
#pragma once

#include "base/TRPtrArray.h"

class TRSortedArray : public TRPtrArray {
public:
    TRSortedArray() = default;

    // Inserts in compare order while sorted, otherwise appends.
    bool add(TRObject* item) override;
    // While sorted: binary search with the key taken as an element-like probe object,
    // returning the first of the equal elements. Otherwise the linear matches() scan.
    int find(const void* key) const override;

    // Appends without ordering and marks the array unsorted.
    virtual bool append(TRObject* item);
    virtual void sort();

    void setSorted(bool flag);
    bool isSorted() const { return sorted_; }

private:
    bool sorted_ = true;
};
