// Elements for the container tests: they report their destruction and carry a key that
// their compare and matches look at.
#pragma once

#include "base/TRObject.h"

#include <functional>

class ArrayItem : public TRObject {
public:
    explicit ArrayItem(int key = 0, int* deaths = nullptr) : key_(key), deaths_(deaths) {}
    ~ArrayItem() override {
        if (onDestroy)
            onDestroy(this);
        if (deaths_)
            ++*deaths_;
    }

    // Returns the key difference scaled by scale_, so a test can hand the arrays a compare
    // that answers outside -1, 0 and 1.
    int compare(const TRObject* other) const override {
        const int theirs = static_cast<const ArrayItem*>(other)->key_;
        return key_ < theirs ? -scale_ : (key_ > theirs ? scale_ : 0);
    }
    bool matches(const void* key) const override {
        return static_cast<const ArrayItem*>(key)->key_ == key_;
    }

    int key() const { return key_; }
    void setScale(int scale) { scale_ = scale; }

    std::function<void(ArrayItem*)> onDestroy;

private:
    int key_;
    int* deaths_;
    int scale_ = 1;
};
