// tubalon-calc: computes a case from the command line on the case model, without a window.
#include "cli/CalcTool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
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
    const int rc = tubalon::RunCalcTool(args, out, err);
    // What was printed must have reached its file or pipe: a full disk or a closed reader is
    // a failure, not a result.
    out.flush();
    const bool written = out.status() == QTextStream::Ok;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
        const int error = errno;
        err << QStringLiteral("[write-failed] tubalon-calc：无法写出标准输出（%1），输出不完整。")
                   .arg(QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO)))
            << '\n';
        err.flush();
        return 2;
    }
    return rc;
}
