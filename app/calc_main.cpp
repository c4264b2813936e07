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
    // Pictures with text (the diagram's labels, a PDF page) need Qt Gui's fonts; the tool shows
    // nothing, so it never needs a display and takes the offscreen platform whatever the
    // environment says.
    bool paints = false;
    for (int i = 1; i < argc; ++i)
        paints =
            paints || std::strcmp(argv[i], "--diagram") == 0 || std::strcmp(argv[i], "--pdf") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (paints) {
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
