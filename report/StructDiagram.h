// The structure diagram's paint area on the page "结构示意图" and drawing it from the window.
#pragma once

#include "report/Diagram.h"

#include <QWidget>
#include <functional>

namespace tubalon::report {

// The paint area "StructDiagram" on the page "结构示意图": shows the last drawing.
class TStructureView : public QWidget {
    Q_OBJECT
public:
    explicit TStructureView(QWidget* parent = nullptr);
    const QImage& Image() const { return image_; }
    // Clears, then draws; the area stays blank when the drawing fails (the error goes on).
    void Draw(Shape shape, double passes, double D);
    // The same for the case's diagram (DrawCase).
    void Draw(const model::CaseData& d);
    void Clear();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Runs a drawing; the area is left blank when it fails (the error goes on).
    void Drawn(const std::function<void()>& draw);
    QImage image_;
};

// BDrawStructClick: reads mD, dooD and ShapeD of the window and draws into the view.
// Empty mD or dooD leaves the area blank; a non-numeric text raises EConvertError.
void DrawStructure(const QWidget& window, TStructureView& view);

} // namespace tubalon::report
