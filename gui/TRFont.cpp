/*
 * Builds and copies fonts field by field: the default constructor sets only the face name and
 * takes the rest from the member initialisers, while both copies carry over every field.
 */
#include "gui/TRFont.h"

TRFont::TRFont() : faceName_("MS Sans Serif") {}

TRFont::TRFont(const TRFont& other)
    : faceName_(other.faceName_), height_(other.height_), bold_(other.bold_),
      italic_(other.italic_), underline_(other.underline_), strikeout_(other.strikeout_) {}

TRFont& TRFont::operator=(const TRFont& other) {
    faceName_.assign(other.faceName_);
    height_ = other.height_;
    bold_ = other.bold_;
    italic_ = other.italic_;
    underline_ = other.underline_;
    strikeout_ = other.strikeout_;
    return *this;
}

TRFont::~TRFont() = default;
