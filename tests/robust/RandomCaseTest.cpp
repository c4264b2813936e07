// Random cases: every shape, phase, mode and unit, nonsense texts and inconsistent
// diameters, fields left in random order. After every exit the call has returned, no
// field shows a non-number where a number belongs, and the window still answers.
#include "core/NumberFormat.h"
#include "widgets/ComboBoxU.h"
#include "widgets/Controls.h"
#include "widgets/EditD.h"
#include "widgets/Messages.h"
#include "window/MainWindow.h"
#include "window/Startup.h"
#include "window/WindowTool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QtTest>
#include <random>

using namespace tubalon;

namespace {

// Plausible magnitudes of each field, SI, so that many cases compute far.
double Typical(const QString& name) {
    static const QHash<QString, double> t = {
        {"WrD", 1},      {"WtD", 1},      {"CprD", 4180},  {"CptD", 4180},   {"Tr1D", 80},
        {"Tr2D", 60},    {"Tt1D", 20},    {"Tt2D", 40},    {"DenrD", 980},   {"DentD", 990},
        {"MrD", 0.0005}, {"MtD", 0.0008}, {"LdrD", 0.65},  {"LdtD", 0.62},   {"DHrD", 2.2e6},
        {"DHtD", 2.2e6}, {"DrvD", 1.2},   {"dtvD", 1.2},   {"MrvD", 1.3e-5}, {"MtvD", 1.3e-5},
        {"dooD", 0.057}, {"doiD", 0.05},  {"dioD", 0.032}, {"diiD", 0.026},  {"SlD", 6},
        {"BpD", 0.05},   {"TaD", 20},     {"RsD", 0.0002}, {"RtD", 0.0002},  {"ErD", 0.0001},
        {"EtD", 0.0001}, {"DspD", 1.5},   {"mD", 4},       {"TimeD", 600},   {"PtvD", 2e5}};
    return t.value(name, 1.0);
}

QString RandomText(std::mt19937_64& rng, const QString& name) {
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_real_distribution<double> factor(0.2, 3.0);
    switch (kind(rng)) {
    case 0:
        return "0";
    case 1:
        return "-" + FormatFloat15(Typical(name));
    case 2:
        return "1e300";
    case 3:
        return "1e-300";
    case 4:
        return "abc";
    case 5:
        return "";
    case 6:
        return " 12 ";
    case 7:
        return "1,5";
    case 8:
        return "-0";
    case 9:
        return "9e99";
    default:
        return FormatFloat15(Typical(name) * factor(rng));
    }
}

bool TextIsSane(const QString& t) {
    const QString l = t.toLower();
    return !l.contains("nan") && !l.contains("inf");
}

} // namespace

class RandomCaseTest : public QObject {
    Q_OBJECT
private slots:
    void randomCases() {
        SetHeadlessMessages(true);
        const quint64 seed = qEnvironmentVariableIsSet("TUBALON_SEED")
                                 ? qEnvironmentVariable("TUBALON_SEED").toULongLong()
                                 : 20261210;
        const int cases = qEnvironmentVariableIsSet("TUBALON_CASES")
                              ? qEnvironmentVariableIntValue("TUBALON_CASES")
                              : 40;
        std::mt19937_64 rng(seed);
        for (int c = 0; c < cases; ++c) {
            Program program;
            TFormTubalon& w = *program.window;
            QList<QWidget*> controls;
            for (QWidget* x : w.Components())
                if (qobject_cast<TEditD*>(x) || qobject_cast<TComboBoxU*>(x) ||
                    qobject_cast<TRadioGroup*>(x) || qobject_cast<QCheckBox*>(x) ||
                    qobject_cast<QComboBox*>(x))
                    controls << x;
            std::uniform_int_distribution<int> pick(0, static_cast<int>(controls.size()) - 1);
            // Start from a sensible case half the time, so the later steps are reached.
            if (c % 2 == 0)
                for (TEditD* f : w.NumericFields())
                    if (!f->isReadOnly() && f->isEnabled())
                        SetControl(w, f->objectName(), FormatFloat15(Typical(f->objectName())));
            for (int step = 0; step < 60; ++step) {
                QWidget* x = controls[pick(rng)];
                auto* edit = qobject_cast<QLineEdit*>(x);
                if (!x->isEnabled() || (edit && edit->isReadOnly())) continue;
                QString value;
                if (auto* f = qobject_cast<TEditD*>(x)) {
                    value = RandomText(rng, f->objectName());
                } else if (auto* u = qobject_cast<QComboBox*>(x)) {
                    value =
                        QString::number(std::uniform_int_distribution<int>(0, u->count() - 1)(rng));
                } else if (auto* g = qobject_cast<TRadioGroup*>(x)) {
                    value = QString::number(std::uniform_int_distribution<int>(
                        0, static_cast<int>(g->Items().size()) - 1)(rng));
                } else {
                    value = QString::number(std::uniform_int_distribution<int>(0, 1)(rng));
                }
                const QString what = QStringLiteral("seed %1 case %2 step %3: %4=%5")
                                         .arg(seed)
                                         .arg(c)
                                         .arg(step)
                                         .arg(x->objectName(), value);
                QElapsedTimer timer;
                timer.start();
                QCOMPARE(SetControl(w, x->objectName(), value), QString());
                QVERIFY2(timer.elapsed() < 5000, qPrintable(what + " took too long"));
                QCoreApplication::processEvents();
                for (TEditD* f : w.NumericFields()) {
                    QVERIFY2(TextIsSane(f->text()),
                             qPrintable(what + " -> " + f->objectName() + "=" + f->text()));
                    // A result the program wrote is always a number. The diameters while
                    // chosen automatically, and the passes in design mode, are locked and
                    // may still hold what was typed before.
                    const QString n = f->objectName();
                    const bool typed =
                        (w.findChild<QCheckBox*>("CBAuto")->isChecked() &&
                         QStringList{"diiD", "dioD", "doiD", "dooD"}.contains(n)) ||
                        (n == "mD" && w.findChild<QComboBox*>("CalTypeD")->currentIndex() == 0);
                    if (f->isReadOnly() && !typed && !f->text().isEmpty()) {
                        long double n = 0;
                        QVERIFY2(
                            TryParseNumber(TrimText(f->WholeText()), n),
                            qPrintable(what + " -> " + f->objectName() + "=" + f->WholeText()));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(RandomCaseTest)
#include "RandomCaseTest.moc"
