// The case as PDF: the one-page data sheet of a case (DataSheet.h), the calculation report's
// rows as text, then the structure diagram and any further figures, on A4 pages with a head
// line and page numbers. Qt Gui only, so
// that the window and the headless tool write the same file; painting text needs a
// QGuiApplication.
#pragma once

#include "report/DataSheet.h"
#include "report/ReportLines.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace tubalon::report {

// A figure after the diagram: its heading, set as the report's headings, and a drawing into
// the rectangle it is given (device units of the PDF, origin at the page's printable area).
struct PdfFigure {
    QString heading;
    std::function<void(QPainter&, const QRectF&)> draw;
    double aspect = 0.75; // height ÷ width of the rectangle
};

// The temperature profile as the sheet's figure "5.温度分布"; none without a profile.
QList<PdfFigure> ProfileFigures(const ReportFlow& flow);

// The sheet's bytes: the report lines, the case's structure diagram (left out while it cannot
// be drawn) and the extra figures, each figure on the page where it fits whole. Raises
// tubalon::Error when there is no QGuiApplication or the PDF cannot be made.
QByteArray PdfSheetBytes(const QList<ReportLine>& report, const model::CaseData& d,
                         const QList<PdfFigure>& extra = {});

// The PDF of a case: the data sheet (DataSheet.h) on the first page, then the report as
// BuildReport makes it, its diagram and the temperature profile. The window and the tool both
// write this.
QByteArray CasePdfBytes(const model::CaseData& d, const QString& statusText, const ReportHead& head,
                        const ReportFlow& flow);
void SaveCasePdf(const QString& path, const model::CaseData& d, const QString& statusText,
                 const ReportHead& head, const ReportFlow& flow);
// The data sheet as the first page of that PDF lays it out, below the page head.
SheetLayout DataSheetLayout(const model::CaseData& d, const ReportHead& head,
                            const ReportFlow& flow);

// Writes the sheet atomically (a temporary file renamed over the target). Raises
// tubalon::Error naming the file when it cannot be written.
void SavePdfSheet(const QString& path, const QList<ReportLine>& report, const model::CaseData& d,
                  const QList<PdfFigure>& extra = {});
// The same; false with the reason in *error (when given) instead of raising.
bool WritePdfSheet(const QString& path, const QList<ReportLine>& report, const model::CaseData& d,
                   QString* error, const QList<PdfFigure>& extra = {});

} // namespace tubalon::report
