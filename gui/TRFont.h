// The description of a font as the painter creates it: face, character height in pixels
// and the four style flags. Every dialog holds one and hands it to each painter it makes.
#pragma once

#include "base/TRString.h"

#include <cstdint>

class TRFont {
public:
    TRFont();
    TRFont(const TRFont& other);
    TRFont& operator=(const TRFont& other);
    virtual ~TRFont();

    const char* faceName() const { return faceName_.text(); }
    int32_t height() const { return height_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    bool underline() const { return underline_; }
    bool strikeout() const { return strikeout_; }

    void setFaceName(const char* name) { faceName_.assign(name ? name : ""); }
    void setHeight(int32_t height) { height_ = height; }
    void setBold(bool on) { bold_ = on; }
    void setItalic(bool on) { italic_ = on; }
    void setUnderline(bool on) { underline_ = on; }
    void setStrikeout(bool on) { strikeout_ = on; }

private:
    TRString faceName_;
    int32_t height_ = 8;
    bool bold_ = true;
    bool italic_ = false;
    bool underline_ = false;
    bool strikeout_ = false;
};
