#include "window/WindowTool.h"

#include "casefile/DocCommands.h"
#include "cli/CalcTool.h"
#include "core/TextFiles.h"
#include "widgets/ComboBoxU.h"
#include "widgets/Controls.h"
#include "widgets/EditD.h"
#include "widgets/Messages.h"
#include "window/MainWindow.h"
#include "window/Startup.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTextStream>

namespace tubalon {
namespace {

void Leave(QWidget* w) {
    if (auto* f = qobject_cast<TEditD*>(w)) {
        emit f->Exited();
        return;
    }
    if (auto* g = qobject_cast<TRadioGroup*>(w)) {
        emit g->Exited();
        return;
    }
    if (auto* r = qobject_cast<TRichEdit*>(w)) {
        emit r->Exited();
        return;
    }
    for (ExitWatcher* x : w->findChildren<ExitWatcher*>(QString(), Qt::FindDirectChildrenOnly))
        emit x->Exited();
}

bool ParseIndex(const QString& v, int count, int& out) {
    bool ok = false;
    out = v.toInt(&ok);
    return ok && out >= 0 && out < count;
}

bool IsCaseControl(const QWidget* w) {
    return qobject_cast<const TEditD*>(w) || qobject_cast<const TRadioGroup*>(w) ||
           qobject_cast<const TRichEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
           (qobject_cast<const QComboBox*>(w) && !qobject_cast<const TComboBoxU*>(w)) ||
           qobject_cast<const QLineEdit*>(w);
}

int Fail(QTextStream& err, const QString& message) {
    err << message << '\n';
    err.flush();
    return 2;
}

} // namespace

QString SetControl(TFormTubalon& w, const QString& name, const QString& value) {
    QWidget* c = w.findChild<QWidget*>(name);
    if (!c || !(IsCaseControl(c) || qobject_cast<TComboBoxU*>(c)))
        return QStringLiteral("unknown control: %1").arg(name);
    // A user can neither reach a disabled control nor type into a read-only one; a choice
    // that cannot be changed may be given as it stands (CBAuto=0 for a kettle).
    if (!c->isEnabled()) {
        if (auto* box = qobject_cast<QCheckBox*>(c); box && value == (box->isChecked() ? "1" : "0"))
            return {};
        if (auto* list = qobject_cast<QComboBox*>(c);
            list && value == QString::number(list->currentIndex()))
            return {};
        return QStringLiteral("control is disabled: %1").arg(name);
    }
    if (auto* e = qobject_cast<QLineEdit*>(c); e && e->isReadOnly())
        return QStringLiteral("control is read-only: %1").arg(name);
    if (auto* u = qobject_cast<TComboBoxU*>(c)) {
        int i = 0;
        if (!ParseIndex(value, u->count(), i))
            return QStringLiteral("bad index for %1: %2").arg(name, value);
        GuardHandler(&w, [&] { u->UserPick(i); });
        return {};
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setFocus();
        e->setText(value);
        Leave(e);
        return {};
    }
    if (auto* r = qobject_cast<TRichEdit*>(c)) {
        r->SetText(value);
        Leave(r);
        return {};
    }
    if (auto* g = qobject_cast<TRadioGroup*>(c)) {
        int i = 0;
        if (!ParseIndex(value, static_cast<int>(g->Items().size()), i))
            return QStringLiteral("bad index for %1: %2").arg(name, value);
        g->UserClick(i);
        Leave(g);
        return {};
    }
    if (auto* b = qobject_cast<QCheckBox*>(c)) {
        if (value != "0" && value != "1")
            return QStringLiteral("bad value for %1: %2").arg(name, value);
        if (b->isChecked() != (value == "1")) b->click();
        Leave(b);
        return {};
    }
    if (auto* l = qobject_cast<QComboBox*>(c)) {
        int i = 0;
        if (!ParseIndex(value, l->count(), i))
            return QStringLiteral("bad index for %1: %2").arg(name, value);
        l->setCurrentIndex(i);
        emit l->activated(i);
        Leave(l);
        return {};
    }
    return QStringLiteral("unknown control: %1").arg(name);
}

QString SetControls(TFormTubalon& w, const QStringList& assignments) {
    for (const QString& a : assignments) {
        const qsizetype eq = a.indexOf('=');
        if (eq <= 0) return QStringLiteral("not NAME=VALUE: '%1'").arg(a);
        if (const QString e = SetControl(w, a.left(eq), a.mid(eq + 1)); !e.isEmpty()) return e;
    }
    return {};
}

void WriteTable(TFormTubalon& w, QTextStream& out) {
    WriteCaseTable(w.CaseModel(), out);
}

void WriteJson(TFormTubalon& w, QTextStream& out) {
    WriteCaseJson(w.CaseModel(), w.State(), out);
}

int RunScreenshot(const QStringList& args, QTextStream& err) {
    if (args.isEmpty() || args[0].isEmpty() || args.size() > 2 ||
        (args.size() == 2 && args[1].isEmpty()))
        return Fail(err, QStringLiteral("usage: tubalon --screenshot FILE.png [CASE.cdp]"));
    SetHeadlessMessages(true);
    Program program;
    TFormTubalon& w = *program.window;
    program.ShowStartupNotes();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w.PlaceOnScreen(screen->availableGeometry());
    if (args.size() == 2)
        if (const QString e = OpenCaseForTool(w, args[1], true); !e.isEmpty()) return Fail(err, e);
    w.show();
    QApplication::processEvents();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!w.grab().save(&buffer, "PNG"))
        return Fail(err, QStringLiteral("cannot write %1").arg(args[0]));
    try {
        ReplaceFileWith(args[0], png);
    } catch (const std::exception& e) {
        return Fail(err, QString::fromUtf8(e.what()));
    }
    return MessagesShown() > 0 ? 1 : 0;
}

} // namespace tubalon
