// Tubalon: one running copy per user, one main window. "tubalon CASE.cdp" opens the case;
// a second start hands its case to the running copy and raises its window.
// "tubalon --screenshot FILE.png [CASE.cdp]" saves a picture of the window and ends;
// "--help" and "--version" answer without a display.
#include "window/MainWindow.h"
#include "window/SingleInstance.h"
#include "window/Startup.h"
#include "window/WindowTool.h"

#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstring>

static const char* const kUsage =
    "usage: tubalon [CASE.cdp]\n"
    "       tubalon --screenshot FILE.png [CASE.cdp]\n"
    "       tubalon --help | --version\n"
    "Opens the case in the main window; a running copy is handed the case and raised.\n"
    "--screenshot saves a picture of the window and ends.\n"
    "Without a display, tubalon-calc works cases from the command line (tubalon-calc --help).\n";

int main(int argc, char** argv) {
    // Answered before the application object: no display is needed.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("tubalon " TUBALON_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tubalon");
    if (const QStringList args = QApplication::arguments();
        args.size() > 1 && args[1] == QLatin1String("--screenshot")) {
        QTextStream err(stderr);
        return tubalon::RunScreenshot(args.mid(2), err);
    }
    const QString file = tubalon::CaseFileArgument(QApplication::arguments());

    tubalon::TSingleInstance instance(tubalon::TSingleInstance::DefaultDir());
    const tubalon::TSingleInstance::Role role = instance.Start(file);
    for (const QString& note : instance.Notes())
        std::fprintf(stderr, "Tubalon: %s\n", note.toLocal8Bit().constData());
    if (role == tubalon::TSingleInstance::Role::HandedOver) return 0;
    // A running copy that cannot be handed the case keeps its socket; this start ends.
    if (role == tubalon::TSingleInstance::Role::Refused) return 2;

    tubalon::Program program;
    program.window->PlaceOnScreen(program.window->screen()->availableGeometry());
    QObject::connect(&instance, &tubalon::TSingleInstance::Requested, program.window.get(),
                     [&program](const QString& f) { program.OpenRequested(f); });
    program.window->show();
    QTimer::singleShot(0, program.window.get(), [&program, file] {
        program.ShowStartupNotes();
        if (!file.isEmpty()) program.OpenRequested(file);
    });
    return app.exec();
}
