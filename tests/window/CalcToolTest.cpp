// tubalon-calc works the case on the case model without a window: what it prints must be what
// the window shows for the same case and edits, its table and its JSON line for line, its
// report line for line.
#include "casefile/DocCommands.h"
#include "core/ChoiceTables.h"
#include "model/FieldSchema.h"
#include "report/ReportHooks.h"
#include "tests/support/WindowSession.h"
#include "window/WindowTool.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QTextStream>

using namespace tubalon;

class CalcToolTest : public QObject, WindowSession {
    Q_OBJECT

    // The tool's standard output for the case file and the edits, with more options.
    static QString Tool(const QString& file, const QStringList& edits, const QString& option) {
        QStringList args;
        if (!file.isEmpty()) args << file;
        for (const QString& e : edits)
            args << "--set" << e;
        args << option.split(' ', Qt::SkipEmptyParts);
        QProcess p;
        p.start(QStringLiteral(TUBALON_CALC), args);
        if (!p.waitForFinished(20000)) return QStringLiteral("(tubalon-calc did not finish)");
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void sameAsTheWindow_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("edits");
        QTest::newRow("fresh") << QString() << QStringList();
        const QDir dir(QStringLiteral(TUBALON_EXAMPLES_DIR));
        for (const QString& f : dir.entryList({QStringLiteral("*.cdp")}, QDir::Files))
            QTest::newRow(qPrintable(f)) << dir.filePath(f) << QStringList();
        const QString water = dir.filePath(QStringLiteral("water-water.cdp"));
        const QString kettle = dir.filePath(QStringLiteral("kettle.cdp"));
        QTest::newRow("t/h, materials") << water << QStringList{"WtU=2", "SmD=2", "PmD=3", "TmD=1"};
        QTest::newRow("cleared flow") << water << QStringList{"WrD="};
        QTest::newRow("hot outlet above inlet") << water << QStringList{"Tr2D=150"};
        QTest::newRow("hot outlet put right") << water << QStringList{"Tr2D=150", "Tr2D=55"};
        QTest::newRow("letters in a field") << water << QStringList{"CprD=abc"};
        QTest::newRow("helical, co-current")
            << water << QStringList{"ShapeD=1", "SlD=0.5", "DspD=1.5", "FlowType=1"};
        QTest::newRow("kettle lying, rating")
            << kettle << QStringList{"LayType=1", "CalTypeD=1", "TmD=3", "CsminD=9"};
    }
    void sameAsTheWindow() {
        QFETCH(QString, file);
        QFETCH(QStringList, edits);
        // The window as the tool's user: the case opened (calculated when nothing is set),
        // then each edit typed and left.
        if (!file.isEmpty()) QCOMPARE(OpenCaseForTool(*w, file, edits.isEmpty()), QString());
        for (const QString& e : edits)
            QCOMPARE(SetControl(*w, e.section('=', 0, 0), e.section('=', 1)), QString());
        QString table, json;
        QTextStream t(&table), j(&json);
        WriteTable(*w, t);
        WriteJson(*w, j);
        t.flush();
        j.flush();
        const QStringList toolTable = Tool(file, edits, {}).split('\n');
        const QStringList windowTable = table.split('\n');
        for (qsizetype i = 0; i < std::min(toolTable.size(), windowTable.size()); ++i)
            QCOMPARE(toolTable[i], windowTable[i]);
        QCOMPARE(toolTable.size(), windowTable.size());
        // The tool's JSON is the window's with the run's "ok" and "messages" beside it.
        QJsonObject toolJson =
            QJsonDocument::fromJson(Tool(file, edits, "--json").toUtf8()).object();
        QCOMPARE(toolJson.value("ok"), QJsonValue(true));
        QVERIFY(toolJson.value("messages").isArray());
        for (const QJsonValue m : toolJson.value("messages").toArray())
            QVERIFY(!m["code"].toString().isEmpty() && !m["text"].toString().isEmpty());
        toolJson.remove("ok");
        toolJson.remove("messages");
        QCOMPARE(toolJson, QJsonDocument::fromJson(json.toUtf8()).object());
        QStringList report = report::ReportText(*w).split('\n');
        QStringList toolReport = Tool(file, edits, "--report").split('\n');
        // The date row differs only when the day changes between the two.
        QCOMPARE(toolReport.size(), report.size());
        for (qsizetype i = 0; i < report.size(); ++i)
            if (!report[i].contains(QStringLiteral("计算日期"))) QCOMPARE(toolReport[i], report[i]);
    }

    // --fields names every field and control of the schema, in case-file order, with its
    // caption, its units and a list's items; the text lines say what the JSON says.
    void fieldsListTheSchema() {
        const QStringList lines = Tool({}, {}, "--fields").split('\n', Qt::SkipEmptyParts);
        const QJsonArray all =
            QJsonDocument::fromJson(Tool({}, {}, "--fields --json").toUtf8()).array();
        const auto order = model::CaseFileOrder();
        QCOMPARE(static_cast<std::size_t>(lines.size()), order.size());
        QCOMPARE(static_cast<std::size_t>(all.size()), order.size());
        const auto q = [](std::string_view s) {
            return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        };
        const auto strings = [](const QJsonValue& v) {
            QStringList out;
            for (const QJsonValue x : v.toArray())
                out << x.toString();
            return out;
        };
        for (std::size_t i = 0; i < order.size(); ++i) {
            const model::CaseItem& item = order[i];
            const QJsonObject o = all[static_cast<qsizetype>(i)].toObject();
            const QString name = q(item.name());
            QCOMPARE(o["name"].toString(), name);
            QStringList units, items;
            if (item.isField) {
                const model::FieldInfo& info = model::Info(item.field());
                QCOMPARE(o["kind"].toString(), QString("field"));
                QCOMPARE(o["caption"].toString(), q(info.caption));
                for (const model::UnitItem& u : model::UnitsOf(info.unit).items)
                    units << q(u.unit).trimmed();
                if (info.role == model::Role::Result)
                    QCOMPARE(o["role"].toString(), QString("result"));
                if (info.role == model::Role::Input)
                    QCOMPARE(o["role"].toString(), QString("input"));
            } else {
                const model::ControlInfo& info = model::Info(item.control());
                QVERIFY2(o["kind"].toString() != "field", qPrintable(name));
                QCOMPARE(o["caption"].toString(), q(info.caption));
                if (!info.unitLabel.empty()) units << q(info.unitLabel);
                if (info.kind == model::ControlKind::List ||
                    info.kind == model::ControlKind::RadioGroup)
                    for (const QString& it : ItemsOf(item.control()))
                        items << it.left(it.indexOf('|')).trimmed();
            }
            QCOMPARE(strings(o["units"]), units);
            QCOMPARE(strings(o["items"]), items);
            QCOMPARE(lines[static_cast<qsizetype>(i)],
                     QStringList({name, o["kind"].toString(), o["role"].toString(),
                                  o["caption"].toString(), units.join(" | "), items.join(" | ")})
                         .join('\t'));
        }
    }
};

QTEST_MAIN(CalcToolTest)
#include "CalcToolTest.moc"
