// An entry of the resource store: the id that orders it, the symbolic name the generated
// header turns into a #define, and a payload that each kind reads and writes itself.
#pragma once

#include "base/TRObject.h"
#include "base/TRString.h"

#include <cstdint>

class TRByteBuffer;

class TRResource : public TRObject {
public:
    // Slot 0: by id, as unsigned numbers. Anything that is not a resource compares as the
    // base object does.
    int compare(const TRObject* other) const override;

    // Slots 4 to 7, supplied by each kind.
    virtual TRResource* clone() const = 0;
    virtual const char* prefix() const = 0;
    virtual void readPayload(TRByteBuffer& b) = 0;
    virtual void writePayload(TRByteBuffer& b) const = 0;

    uint32_t id() const { return id_; }
    const TRString& name() const { return name_; }

    // Trimmed, spaces to underscores, the id when nothing is left, upper case, and the
    // kind's prefix in front unless it is there already.
    void setName(const char* name);

    void writeTo(TRByteBuffer& b) const;
    // The name read is kept as it was written, without normalising.
    void readFrom(TRByteBuffer& b);

protected:
    // prefix() does not reach the derived kind while this constructor runs, so each kind
    // calls setName from its own constructor.
    explicit TRResource(uint32_t id) : id_(id) {}
    // For clone: the name is taken over as it is, not normalised again.
    void copyFrom(const TRResource& other) {
        id_ = other.id_;
        name_ = other.name_;
    }

private:
    uint32_t id_;
    TRString name_;
};
