// The calculation report: column-aligned text rows and bold headings read from the
// main window's captions, field texts and unit selections.
#pragma once

#include "report/ReportLines.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

class QTextDocument;
class QTextEdit;
class QWidget;

namespace tubalon::report {

// Builds the report of the window whose controls carry the usual object names.
// statusText is the status bar's completeness panel. Missing controls are skipped.
QList<ReportLine> BuildReport(const QWidget& window, const QString& statusText,
                              const ReportHead& head = {}, const ReportFlow& flow = {});

// Default font of the report box: "宋体", 14 pixels.
QFont ReportFont();

// Replaces the box's content by the lines, headings bold in black "宋体".
void FillBox(QTextEdit& box, const QList<ReportLine>& lines);

// Appends the heading and the diagram image (at its pixel size on screen) to a report.
void AppendDiagram(QTextDocument& doc, const QImage& diagram);

} // namespace tubalon::report
