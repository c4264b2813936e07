// tubalon-calc: computes a case from the command line on the case model, without a window.
#include "app/CalcTool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// Standard error carries the program's messages only.
static void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        std::abort();
    }
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietQt);
    // Text on a PDF page needs Qt Gui's fonts; the tool shows nothing, so it never needs a
    // display and takes the offscreen platform whatever the environment says.
    bool pdf = false;
    for (int i = 1; i < argc; ++i)
        pdf = pdf || std::strcmp(argv[i], "--pdf") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    return tubalon::RunCalcTool(args, out, err);
}
