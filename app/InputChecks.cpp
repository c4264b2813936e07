#include "app/InputChecks.h"

#include "calc/Case.h"
#include "calc/CaseSession.h"
#include "calc/Driver.h"
#include "model/UnitTable.h"
#include "units/EditD.h"
#include "units/Messages.h"
#include "units/NumberFormat.h"

namespace tubalon {
namespace {

using plausibility::Verdict;

// The field's text and the unit it is in, as the case model holds them.
QString Shown(const model::CaseData& d, model::Field f) {
    QString unit;
    if (d.Unit(f) >= 0) {
        const std::string item = model::UnitItemText(model::Info(f).unit, d.Unit(f));
        unit = QString::fromStdString(item.substr(0, item.find('|')));
    }
    const std::string_view text = d.Text(f);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())) + QChar('|') +
           TrimText(unit);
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
            out.push_back(
                {f, i.refused ? Verdict::Refuse : Verdict::Warn, i.message, Shown(d, i.field)});
    return out;
}

TEditD* TInputGuard::BeforeCalculation(QWidget* parent, const Case& c) {
    const QList<InputIssue> issues = CheckInputs(c);
    QList<InputIssue> fresh;
    QHash<const TEditD*, QString> told;
    TEditD* refused = nullptr;
    for (const InputIssue& i : issues) {
        if (i.verdict == Verdict::Refuse && !refused) refused = i.field;
        if (told_.value(i.field) != i.shown) fresh << i;
        told.insert(i.field, i.shown);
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
        told_.insert(i.field, i.shown);
    if (!issues.isEmpty())
        ShowMessage(parent, MsgKind::Warning, QStringLiteral("Tubalon"),
                    intro + QChar('\n') + Joined(issues));
}

} // namespace tubalon
