#include "report/StructDiagram.h"

#include "units/EditD.h"
#include "units/NumberFormat.h"

#include <QComboBox>
#include <QPainter>

namespace tubalon::report {

TStructureView::TStructureView(QWidget* parent)
    : QWidget(parent), image_(kDiagramSize, kDiagramSize, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("StructDiagram"));
    setFixedSize(kDiagramSize, kDiagramSize);
    image_.fill(Qt::white);
}

void TStructureView::Clear() {
    image_.fill(Qt::white);
    update();
}

void TStructureView::Draw(Shape shape, double passes, double D) {
    Drawn([&] { DrawDiagram(image_, shape, passes, D); });
}

void TStructureView::Draw(const model::CaseData& d) {
    Drawn([&] { DrawCase(image_, d); });
}

void TStructureView::Drawn(const std::function<void()>& draw) {
    try {
        draw();
    } catch (...) {
        image_.fill(Qt::white);
        update();
        throw;
    }
    update();
}

void TStructureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void DrawStructure(const QWidget& window, TStructureView& view) {
    const auto* m = window.findChild<const TEditD*>(QStringLiteral("mD"));
    const auto* doo = window.findChild<const TEditD*>(QStringLiteral("dooD"));
    const auto* shape = window.findChild<const QComboBox*>(QStringLiteral("ShapeD"));
    if (!m || !doo || TrimText(m->text()).isEmpty() || TrimText(doo->text()).isEmpty()) {
        view.Clear();
        return;
    }
    const double n = m->GetSIValue();
    const double D = doo->GetSIValue();
    const int s = shape ? shape->currentIndex() : 0;
    view.Draw(s == 1 ? Shape::Helical : s == 2 ? Shape::Kettle : Shape::Straight, n, D);
}

} // namespace tubalon::report
