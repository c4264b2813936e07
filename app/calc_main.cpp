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
    // Pictures with text (the diagram's labels) need the font system of Qt Gui; without a
    // display it runs offscreen.
    bool paints = false;
    for (int i = 1; i < argc; ++i)
        paints = paints || std::strcmp(argv[i], "--diagram") == 0;
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = paints ? std::make_unique<QGuiApplication>(argc, argv)
                                                   : std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    return tubalon::RunCalcTool(args, out, err);
}
