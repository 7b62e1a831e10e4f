// The library's collection: a growable array of TRObject pointers that holds one reference
// on every element it stores and releases it when the element leaves.
#pragma once

#include "base/TRObject.h"

#include <cstdint>

class TRPtrArray : public TRObject {
public:
    TRPtrArray();
    TRPtrArray(const TRPtrArray&) = delete;
    TRPtrArray& operator=(const TRPtrArray&) = delete;
    ~TRPtrArray() override;

    virtual int count() const;
    // Stores at the end. Null, or a full array of 32767 or more slots, stores nothing.
    virtual bool add(TRObject* item);
    // By identity. The element leaves its slot before it is released, so whatever its
    // destructor does to this array finds it consistent. False when the item is not here.
    virtual bool remove(TRObject* item);
    virtual void removeAll();
    // The first element whose matches(key) holds, or -1.
    virtual int find(const void* key) const;
    virtual TRObject* findObject(const void* key) const;
    virtual bool contains(TRObject* item) const;
    virtual int indexOf(TRObject* item) const;
    virtual TRObject* at(int index) const;

    int capacity() const { return capacity_; }

protected:
    // To n slots when n is larger than the capacity, otherwise by five more.
    void grow(int n);
    void insertAt(int index, TRObject* item);

    int32_t capacity_ = 0;
    int32_t count_ = 0;
    TRObject** items_ = nullptr;
};
