// tubalon-calc: computes a case from the command line on the case model, without a window.
#include "app/CalcTool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

// Standard error carries the program's messages only.
static void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        std::abort();
    }
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietQt);
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    return tubalon::RunCalcTool(args, out, err);
}
