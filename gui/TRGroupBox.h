// An etched frame with a caption set into its top edge, drawn around a group of controls.
// Its interior is left to the dialog's background and to the controls inside.
#pragma once

#include "gui/TRWidget.h"

class TRGroupBox : public TRWidget {
public:
    TRGroupBox(int textId, const TRRect& rect);

    void paint(TRPainter& p) override;
    int typeId() override { return TRTypeId::GroupBox; }
    TRAccessRole accessibleRole() override { return TRAccessRole::Grouping; }
};
