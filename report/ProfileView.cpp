#include "report/ProfileView.h"

#include "report/ProfilePlot.h"

#include <QPainter>

namespace tubalon::report {

TProfileView::TProfileView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProfileView"));
    setMinimumSize(480, 320);
    setAutoFillBackground(false);
}

void TProfileView::Show(std::optional<kernel::Profile> profile, const QString& note) {
    profile_ = std::move(profile);
    note_ = note;
    update();
}

void TProfileView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (profile_)
        DrawProfile(p, rect(), *profile_);
    else
        DrawProfileNote(p, rect(), note_);
}

} // namespace tubalon::report
