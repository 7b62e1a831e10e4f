// What every widget tells assistive technology about itself, and the events it sends
// through its dialog. The controls add their own role, value, states and action.
#include "gui/TRModalDialog.h"
#include "gui/TRWidget.h"

const char* TRWidget::accessibleName() {
    return accessibleName_.isEmpty() ? getText() : accessibleName_.text();
}

void TRWidget::setAccessibleName(const char* name) {
    if (accessibleName_.compareText(name ? name : "") == 0)
        return;
    accessibleName_.assign(name ? name : "");
    accessEvent(TRAccessEvent::NameChange);
}

void TRWidget::accessEvent(TRAccessEvent event) {
    if (TRModalDialog* dialog = getDialog())
        dialog->notifyAccessEvent(event, this);
}
