// JSON written member by member is the text QJsonDocument writes for the same document: the
// tool's --json output does not change with how it is made.
#include "cli/JsonText.h"
#include "cli/CalcTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <gtest/gtest.h>
#include <limits>

using namespace tubalon;

namespace {

QByteArray Written(const QJsonValue& v) {
    JsonText j;
    j.Value(v);
    return j.Take();
}

QByteArray QtWritten(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented);
}

TEST(JsonText, WritesWhatQJsonDocumentWrites) {
    const QString strange = QStringLiteral("引号\"反斜杠\\/斜杠\b\f\n\r\t\x01\x1f\x7f é 𝄞") +
                            QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00);
    const double numbers[] = {0,
                              -0.0,
                              1,
                              -1,
                              0.1,
                              1e6,
                              1e21,
                              1e-7,
                              123.456,
                              1e300,
                              4e-320,
                              2.5e15,
                              1.0 / 3,
                              9007199254740993.0,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    QJsonArray numberArray;
    for (const double n : numbers)
        numberArray.append(n);
    const QJsonValue documents[] = {
        QJsonObject{},
        QJsonArray{},
        QJsonObject{{"a", 1}},
        QJsonObject{{"text", strange}, {"", QString()}, {strange, true}},
        QJsonObject{{"numbers", numberArray},
                    {"integers", QJsonArray{0, -5, 1000000, qint64(1) << 53, 42}},
                    {"nothing", QJsonValue()},
                    {"flags", QJsonArray{true, false}}},
        QJsonObject{
            {"Z", QJsonObject{}},
            {"a", QJsonArray{QJsonArray{}, QJsonObject{}, QJsonArray{QJsonObject{{"x", 1}}}}},
            {"B", QJsonObject{{"c", QJsonObject{{"d", QJsonArray{1, "2", 3.5}}}}}},
            {"_", "under"}},
        QJsonArray{QJsonObject{{"k", "v"}}, "s", 1.5, QJsonValue()},
    };
    for (const QJsonValue& d : documents)
        EXPECT_EQ(Written(d), QtWritten(d)) << QtWritten(d).toStdString();
}

// Every example as the tool prints it: the text is the document QJsonDocument reads back from it,
// written again.
TEST(JsonText, CaseJsonIsQJsonDocumentsText) {
    const QStringList files = QDir(TUBALON_EXAMPLES_DIR).entryList({"*.cdp"}, QDir::Files);
    ASSERT_GE(files.size(), 8);
    for (const QString& name : files) {
        QString out, err;
        QTextStream o(&out), e(&err);
        RunCalcTool({QStringLiteral(TUBALON_EXAMPLES_DIR "/") + name, QStringLiteral("--json")}, o,
                    e);
        o.flush();
        const QByteArray text = out.toUtf8();
        QJsonParseError error;
        const QJsonDocument read = QJsonDocument::fromJson(text, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
        EXPECT_TRUE(read.object().contains("WrD")) << name.toStdString();
        EXPECT_TRUE(read.object().contains("flow")) << name.toStdString();
        EXPECT_EQ(text, read.toJson(QJsonDocument::Indented)) << name.toStdString();
    }
}

} // namespace

int main(int argc, char** argv) {
    // The tool finds its data beside the program, as it does when run.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
