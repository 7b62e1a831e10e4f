/*
 * Builds, copies and serialises a text entry; the payload is the one string, which readPayload
 * reads just as writePayload wrote it.
 */
#include "resources/TRStringResource.h"

#include "base/TRByteBuffer.h"

TRStringResource::TRStringResource(const char* name, uint32_t id) : TRResource(id) {
    setName(name);
}

TRStringResource* TRStringResource::clone() const {
    auto* copy = new TRStringResource(nullptr, id());
    copy->copyFrom(*this);
    copy->text_ = text_;
    return copy;
}

void TRStringResource::readPayload(TRByteBuffer& b) {
    b.readString(text_);
}

void TRStringResource::writePayload(TRByteBuffer& b) const {
    b.writeString(text_);
}
