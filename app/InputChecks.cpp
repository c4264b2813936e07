#include "app/InputChecks.h"

#include "calc/Case.h"
#include "calc/CaseSession.h"
#include "calc/Driver.h"
#include "units/ComboBoxU.h"
#include "units/EditD.h"
#include "units/Messages.h"
#include "units/NumberFormat.h"

namespace tubalon {
namespace {

using plausibility::Verdict;

QString UnitOf(const TEditD* f) {
    const QString name = f->objectName();
    const auto* u = f->window()->findChild<const TComboBoxU*>(name.left(name.size() - 1) + 'U');
    if (!u) return QString();
    const QString t = u->currentText();
    return TrimText(t.left(t.indexOf('|')));
}

QString Joined(const QList<InputIssue>& issues) {
    QStringList lines;
    for (const InputIssue& i : issues)
        lines << i.message;
    return lines.join(QChar('\n'));
}

} // namespace

QList<InputIssue> CheckInputs(const Case& c) {
    // The rules run on the case model read from the controls, as the headless tool runs them.
    model::CaseData d;
    ReadCase(c, d);
    QList<InputIssue> out;
    for (const engine::InputIssue& i : engine::CheckInputs(d))
        if (TEditD* f = FieldOf(c, i.field))
            out.push_back({f, i.refused ? Verdict::Refuse : Verdict::Warn, i.message});
    return out;
}

TEditD* TInputGuard::BeforeCalculation(QWidget* parent, const Case& c) {
    const QList<InputIssue> issues = CheckInputs(c);
    QList<InputIssue> fresh;
    QHash<const TEditD*, QString> told;
    TEditD* refused = nullptr;
    for (const InputIssue& i : issues) {
        if (i.verdict == Verdict::Refuse && !refused) refused = i.field;
        const QString text = i.field->text() + QChar('|') + UnitOf(i.field);
        if (told_.value(i.field) != text) fresh << i;
        told.insert(i.field, text);
    }
    // A field set right again and then back to the same value is told again.
    told_ = told;
    if (!fresh.isEmpty())
        ShowMessage(parent, MsgKind::Warning, QStringLiteral("Tubalon"),
                    Joined(fresh) +
                        (refused ? QStringLiteral("\n改正之前不进行计算。") : QString()));
    return refused;
}

void TInputGuard::Review(QWidget* parent, const Case& c, const QString& intro) {
    told_.clear();
    const QList<InputIssue> issues = CheckInputs(c);
    for (const InputIssue& i : issues)
        told_.insert(i.field, i.field->text() + QChar('|') + UnitOf(i.field));
    if (!issues.isEmpty())
        ShowMessage(parent, MsgKind::Warning, QStringLiteral("Tubalon"),
                    intro + QChar('\n') + Joined(issues));
}

} // namespace tubalon
