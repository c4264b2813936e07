// The one-page data sheet that opens the PDF: a head with the case, its shape, calculation type,
// flow arrangement and units; the annulus and the inner side in two columns, inputs apart from
// results; the geometry and the overall results; the warnings; the structure diagram and the
// temperature profile. Laid out from the case model and the film information only, measured
// with the fonts of the page it goes on, so that the window and the tool print the same page.
#pragma once

#include "report/ReportLines.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QPaintDevice;

namespace tubalon::report {

// One piece of the sheet in device units of the page.
struct SheetItem {
    enum Kind { Text, Frame, Figure };
    Kind kind = Text;
    QRectF rect;
    QString text; // Text: what is drawn; Figure: its name
    QFont font;
    int flags = 0;                                      // Text: the alignment and wrapping
    std::function<void(QPainter&, const QRectF&)> draw; // Figure
};

struct SheetLayout {
    QRectF page; // the printable rectangle
    QList<SheetItem> items;
};

// The sheet of the case laid out in `area` of a page whose printable rectangle is `page`, text
// measured on `device`.
SheetLayout LayoutDataSheet(const model::CaseData& d, const ReportHead& head,
                            const ReportFlow& flow, QPaintDevice& device, const QRectF& page,
                            const QRectF& area);

void PaintDataSheet(QPainter& p, const SheetLayout& sheet);

// The font of the PDF pages: monospaced, Chinese characters two Latin ones wide.
QFont SheetFont(double points, bool bold = false);

// The text a field shows on the sheet: its number at 5 significant digits in the unit it
// shows, or its text as it is when that is no number.
QString SheetNumber(const model::CaseData& d, model::Field f);
// The unit's name the field shows ("kg/s"), empty when none is picked.
QString SheetUnit(const model::CaseData& d, model::Field f);

} // namespace tubalon::report
