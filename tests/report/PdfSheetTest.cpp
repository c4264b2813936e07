// The PDF data sheet read back with poppler's pdftotext and pdfinfo: every report row as text
// across page breaks, the diagram and further figures in order, and files it must not write.
#include "report/PdfSheet.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tubalon;
using report::PdfFigure;
using report::ReportLine;

namespace {

QString Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return QStringLiteral("(%1 did not finish)").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Text(const QString& pdf) {
    return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int Pages(const QString& pdf) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(Tool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A straight double pipe of 3 passes: the diagram can be drawn.
model::CaseData WithDiagram() {
    model::CaseData d;
    d.SetText(model::Field::mD, "3");
    d.SetText(model::Field::dooD, "0.057");
    return d;
}

class PdfSheetTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

} // namespace

TEST_F(PdfSheetTest, ALongReportBreaksIntoPagesAndKeepsEveryRow) {
    QList<ReportLine> lines{{QStringLiteral("Tubalon 计算报告"), true, 14}};
    for (int i = 1; i <= 150; ++i)
        lines.append(
            {QStringLiteral("        第%1行  数值 %2").arg(i, 3, 10, QChar('0')).arg(i * 1.5),
             false, 0});
    const QString pdf = Path("long.pdf");
    QString error;
    ASSERT_TRUE(report::WritePdfSheet(pdf, lines, model::CaseData(), &error))
        << error.toStdString();
    const int pages = Pages(pdf);
    EXPECT_GE(pages, 3);
    const QString text = Text(pdf);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(text.count(QStringLiteral("第%1行").arg(i, 3, 10, QChar('0'))), 1) << i;
    EXPECT_LT(text.indexOf(QStringLiteral("第049行")), text.indexOf(QStringLiteral("第050行")));
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页，共 %2 页").arg(p).arg(pages))) << p;
    // Without passes and a diameter the case has no diagram.
    EXPECT_FALSE(text.contains(QStringLiteral("结构示意图")));
}

TEST_F(PdfSheetTest, FurtherFiguresFollowTheDiagramInTheirRectangles) {
    QList<QRectF> drawn;
    const PdfFigure profile{QStringLiteral("    5.温度分布"),
                            [&](QPainter& p, const QRectF& r) {
                                drawn << r;
                                p.drawRect(r);
                                p.drawText(r, Qt::AlignCenter, QStringLiteral("曲线文字"));
                            },
                            0.5};
    const QString pdf = Path("figures.pdf");
    report::SavePdfSheet(pdf, {{QStringLiteral("Tubalon 计算报告"), true, 14}}, WithDiagram(),
                         {profile, PdfFigure{QStringLiteral("没有画法"), {}, 1}});
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_NEAR(drawn[0].height() / drawn[0].width(), 0.5, 1e-9);
    EXPECT_GT(drawn[0].width(), 1000); // the text width at 300 dpi, about 170 mm
    const QString text = Text(pdf);
    const qsizetype diagram = text.indexOf(QStringLiteral("4.结构示意图"));
    const qsizetype heading = text.indexOf(QStringLiteral("5.温度分布"));
    EXPECT_GE(diagram, 0);
    EXPECT_GT(heading, diagram);
    EXPECT_GT(text.indexOf(QStringLiteral("曲线文字")), heading);
    EXPECT_FALSE(text.contains(QStringLiteral("没有画法")));
}

TEST_F(PdfSheetTest, AFileItCannotWriteIsToldAndLeftAsItWas) {
    const QList<ReportLine> lines{{QStringLiteral("Tubalon 计算报告"), true, 14}};
    QString error;
    EXPECT_FALSE(report::WritePdfSheet(Path("missing/x.pdf"), lines, model::CaseData(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing/x.pdf"))) << error.toStdString();
    const QString kept = Path("kept.pdf");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    error.clear();
    EXPECT_FALSE(report::WritePdfSheet(kept, lines, model::CaseData(), &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
