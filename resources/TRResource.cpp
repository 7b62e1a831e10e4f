/*
 * Gives all resource kinds their order, their name rule and their record layout: writeTo and
 * readFrom handle name and id, then leave the rest to the kind's own payload methods.
 */
#include "resources/TRResource.h"

#include "base/TRByteBuffer.h"

#include <cstring>

int TRResource::compare(const TRObject* other) const {
    const auto* resource = dynamic_cast<const TRResource*>(other);
    if (!resource)
        return TRObject::compare(other);
    // Comparing instead of subtracting keeps the order right for unsigned ids, where 1 - 2 would
    // wrap to a huge value.
    if (id_ < resource->id_)
        return -1;
    return id_ > resource->id_ ? 1 : 0;
}

void TRResource::setName(const char* name) {
    // With the prefix IDS_, "close all" becomes IDS_CLOSE_ALL, and null with id 7 becomes IDS_7.
    // Upper-casing comes before the prefix test, so "ids_close" does not get a second prefix.
    TRString normal(name ? name : "");
    normal.trim().replaceAll(" ", "_");
    if (normal.isEmpty())
        normal.format("%d", static_cast<int>(id_));
    normal.toUpper();
    const char* kindPrefix = prefix();
    if (std::strncmp(normal.text(), kindPrefix, std::strlen(kindPrefix)) != 0) {
        TRString prefixed(kindPrefix);
        prefixed.append(normal.text());
        normal = prefixed;
    }
    name_ = normal;
}

void TRResource::writeTo(TRByteBuffer& b) const {
    b.writeString(name_);
    b.writeUInt32(id_);
    writePayload(b);
}

void TRResource::readFrom(TRByteBuffer& b) {
    b.readString(name_);
    // The cast restores the bits that writeUInt32 stored, so ids above 2147483647 survive the
    // signed read.
    id_ = static_cast<uint32_t>(b.readInt32());
    readPayload(b);
}
