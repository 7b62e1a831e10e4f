// A named text of the resource store.
#pragma once

#include "resources/TRResource.h"

// Keeps one text beside the inherited id and name. setText takes null as the empty text, and
// clone, unlike that of a bitmap, copies the content too.
class TRStringResource : public TRResource {
public:
    TRStringResource(const char* name, uint32_t id);

    TRStringResource* clone() const override;
    const char* prefix() const override { return "IDS_"; }
    void readPayload(TRByteBuffer& b) override;
    void writePayload(TRByteBuffer& b) const override;

    const TRString& text() const { return text_; }
    void setText(const char* text) { text_.assign(text ? text : ""); }

private:
    TRString text_;
};
