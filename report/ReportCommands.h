// The report commands of the main window: build the report, draw the structure diagram,
// save the pair of files, print, and help. They work on the window's case model.
#pragma once

#include "report/ReportText.h"

#include <QString>
#include <functional>
#include <memory>

class QTabWidget;
class QTextEdit;
class QWidget;

namespace tubalon::report {

class TStructureView;

// What the commands need of the main window.
struct ReportContext {
    QWidget* window = nullptr;            // parent of the dialogs and messages
    QTabWidget* pages = nullptr;          // PCAll
    QWidget* structPage = nullptr;        // "结构示意图"
    QWidget* reportPage = nullptr;        // "简易报表"
    QTextEdit* box = nullptr;             // REReport
    TStructureView* view = nullptr;       // StructDiagram
    std::function<QString()> statusText;  // second status panel
    std::function<QString()> currentFile; // CurrentFile
    std::function<ReportFlow()> flow;     // film information and warnings shown
    // The case the report and the diagram show; unset: neither is made.
    std::function<model::CaseData()> caseModel;
    QString appDir; // program folder with trailing "/"
};

// Puts the paint area "StructDiagram" and the button "结构示意图" (BDrawStruct) on the
// page, the button wired to BDrawStructClick(ctx). Returns the paint area.
TStructureView* BuildStructurePage(QWidget* page, const std::function<void()>& onDraw);

// Each command shows an exception that leaves it as a message and returns false then.
bool SBRSimpleClick(const ReportContext& ctx);      // build the report in the box
bool BDrawStructClick(const ReportContext& ctx);    // draw the diagram
bool SBRSaveClick(const ReportContext& ctx);        // .doc (RTF) and .bmp beside the case
bool SBRPrintRepClick(const ReportContext& ctx);    // print the box's text
bool SBRPrintStructClick(const ReportContext& ctx); // print the diagram
bool SBRPdfClick(const ReportContext& ctx);         // the data sheet as PDF
bool ShowHelpAt(const ReportContext& ctx, const QString& bookmarkTitle);

// Building blocks of the commands, raising on failure.
// The report as saved and printed: the box's text, then the structure diagram drawn now
// (left out when it cannot be drawn).
std::unique_ptr<QTextDocument> ReportToCarry(const ReportContext& ctx);
void WriteReportFiles(const ReportContext& ctx, const QString& path);
// The window's case as PDF: the data sheet, then the report and its figures (report/PdfSheet.h).
void WritePdfFile(const ReportContext& ctx, const QString& path);
// The report of the window's case model, with its status text, file and film information.
QList<ReportLine> ReportLinesOf(const ReportContext& ctx);

} // namespace tubalon::report
