#include "session/CaseSession.h"

#include "core/ChoiceTables.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "model/NumberText.h"
#include "model/SideFields.h"
#include "session/Plausibility.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tubalon::engine {

namespace m = tubalon::model;
using m::Control;
using m::ControlKind;
using m::OnExit;
using Kind = SessionMessage::Kind;

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The SI value of the field's text, NaN when it is empty or not a number; a number too large
// for its unit is infinite.
// The field's value as the case holds it (its text read in its unit), NaN without one.
double SIOf(const CaseData& d, Field f) {
    return d.HasValue(f) ? d.SI(f) : std::nan("");
}

// The unit's name as its selector shows it, empty when none is picked.
QString UnitOf(const CaseData& d, Field f) {
    const m::UnitList& list = m::UnitsOf(m::Info(f).unit);
    const int i = d.Unit(f);
    if (i < 0 || i >= static_cast<int>(list.items.size())) return {};
    return Q(m::TrimBlanks(list.items[static_cast<std::size_t>(i)].unit));
}

// Radius of the flow passage that a roughness field lines: half the annulus gap (its
// hydraulic diameter is Di - do) or half the inner pipe's bore.
double RadiusFor(const CaseData& d, Field f) {
    if (f == Field::ErD) return (SIOf(d, Field::doiD) - SIOf(d, Field::dioD)) / 2;
    if (f == Field::EtD) return SIOf(d, Field::diiD) / 2;
    return std::nan("");
}

// What the plausibility guard remembers having told of a field.
QString ToldKey(const CaseData& d, Field f) {
    return Q(d.Text(f)) + QChar('|') + UnitOf(d, f);
}

QString Joined(const QList<InputIssue>& issues) {
    QStringList lines;
    for (const InputIssue& i : issues)
        lines << i.message;
    return lines.join(QChar('\n'));
}

bool IsInput(const CaseData& d, Field f) {
    const m::Provenance p = d.ProvenanceOf(f);
    return d.Enabled(f) && !d.ReadOnly(f) && p != m::Provenance::Computed &&
           p != m::Provenance::Solved;
}

bool ParseIndex(const QString& v, int count, int& out) {
    bool ok = false;
    out = v.toInt(&ok);
    return ok && out >= 0 && out < count;
}

QString BadIndex(const QString& name, const QString& value) {
    return QStringLiteral("bad index for %1: %2").arg(name, value);
}

QString SideOf(Field f) {
    return f == Field::Tr2D ? QStringLiteral("外管") : QStringLiteral("内管");
}

} // namespace

QString GivenOutletMessage(const CaseData& d, Field f) {
    return QStringLiteral("%1（%2）：%3 模拟型由入口温度求出口温度，出口温度不能给定，请清空。")
        .arg(FieldCaption(d, f), SideOf(f),
             Q(m::TrimBlanks(d.Text(f))) + QChar(' ') + UnitOf(d, f));
}

namespace {

// The issue of one field, as CheckInputs finds it.
std::optional<InputIssue> CheckInput(const CaseData& d, Field f) {
    if (!IsInput(d, f)) return std::nullopt;
    if (d.mode() == m::Mode::Simulation && m::IsSimulatedOutlet(f) &&
        !m::TrimBlanks(d.Text(f)).empty())
        return InputIssue{f, true, GivenOutletMessage(d, f)};
    const plausibility::Rule rule = plausibility::RuleOf(f);
    if (rule == plausibility::Rule::None) return std::nullopt;
    const double v = SIOf(d, f);
    if (std::isnan(v)) return std::nullopt;
    const plausibility::Finding r = plausibility::Check(rule, v, RadiusFor(d, f));
    if (r.verdict == plausibility::Verdict::Ok) return std::nullopt;
    {
        const bool refused = r.verdict == plausibility::Verdict::Refuse;
        const QString unit = UnitOf(d, f);
        const QString shown =
            Q(m::TrimBlanks(d.Text(f))) + (unit.isEmpty() ? QString() : QChar(' ') + unit);
        // The streams of both sides share their caption and group: the side is named.
        QString caption = FieldCaption(d, f);
        if (f == m::kAnnulusFields.parallelStreams) caption += QStringLiteral("（外管）");
        if (f == m::kInnerFields.parallelStreams) caption += QStringLiteral("（内管）");
        return InputIssue{
            f, refused,
            QStringLiteral("%1：%2 %3%4")
                .arg(caption, shown, r.reason,
                     refused ? QStringLiteral("，请改正。") : QStringLiteral("，请确认。"))};
    }
}

// An input whose text is neither empty nor a number, which stops the calculation.
bool NotANumber(const CaseData& d, Field f) {
    if (!d.Enabled(f) || d.ReadOnly(f) || d.HasValue(f)) return false;
    const std::string_view t = m::TrimBlanks(d.Text(f));
    long double n = 0;
    return !t.empty() && !m::ParseNumber(t, n);
}

// The fields whose check reads f: f itself, and the roughness of the passage a diameter bounds.
std::vector<Field> CheckedWith(Field f) {
    std::vector<Field> out{f};
    if (f == Field::doiD || f == Field::dioD) out.push_back(Field::ErD);
    if (f == Field::diiD) out.push_back(Field::EtD);
    return out;
}

// Each field's place in the page's order.
int PageIndex(Field f) {
    static const std::array<int, m::kFieldCount> index = [] {
        std::array<int, m::kFieldCount> out{};
        int i = 0;
        for (const m::CaseItem& item : m::TabOrder())
            if (item.isField) out[m::Index(item.field())] = i++;
        return out;
    }();
    return index[m::Index(f)];
}

} // namespace

QList<InputIssue> CheckInputs(const CaseData& d) {
    QList<InputIssue> out;
    for (const m::CaseItem& item : m::TabOrder())
        if (item.isField)
            if (std::optional<InputIssue> issue = CheckInput(d, item.field()))
                out.push_back(std::move(*issue));
    return out;
}

CaseSession::CaseSession(PassSettings settings, PipeSeries pipes,
                         std::shared_ptr<const model::FluidLibrary> fluids)
    : settings_(std::move(settings)), pipes_(std::move(pipes)), fluids_(std::move(fluids)) {}

CaseSession::CaseSession(const CaseData& d, PassSettings settings, PipeSeries pipes,
                         std::shared_ptr<const model::FluidLibrary> fluids)
    : d_(d), settings_(std::move(settings)), pipes_(std::move(pipes)), fluids_(std::move(fluids)) {}

void CaseSession::Restart(const CaseData& d) {
    d_ = d;
    state_ = PassState();
    messages_.clear();
    badField_.reset();
    badText_.clear();
    for (QString& t : told_)
        if (!t.isNull()) t = QString();
    refusal_.clear();
    leaving_.reset();
    sendBack_.reset();
    lastPasses_ = 0;
    boundHit_ = false;
    passRan_ = false;
    calculations_ = 0;
    paused_ = false;
}

QString CaseSession::Set(const QString& name, const QString& value) {
    if (const QString e = Enter(name, value); !e.isEmpty()) return e;
    return Leave(name);
}

QString CaseSession::Enter(const QString& name, const QString& value) {
    const std::string n = name.toStdString();
    if (const auto f = m::FindField(n)) return EnterField(*f, value);
    if (const auto c = m::FindControl(n)) return EnterControl(*c, name, value);
    if (const auto f = m::FindUnitSelector(n)) return EnterUnit(*f, value);
    return QStringLiteral("unknown control: %1").arg(name);
}

QString CaseSession::Leave(const QString& name) {
    const std::string n = name.toStdString();
    if (const auto f = m::FindField(n)) {
        leaving_ = f;
        RunExit(m::Info(*f).exit);
        leaving_.reset();
        return {};
    }
    if (const auto c = m::FindControl(n)) {
        RunExit(m::Info(*c).exit);
        return {};
    }
    if (m::FindUnitSelector(n)) return {};
    return QStringLiteral("unknown control: %1").arg(name);
}

QString CaseSession::SetAll(const QStringList& assignments) {
    for (const QString& a : assignments) {
        const qsizetype eq = a.indexOf('=');
        if (eq <= 0) return QStringLiteral("not NAME=VALUE: '%1'").arg(a);
        if (const QString e = Set(a.left(eq), a.mid(eq + 1)); !e.isEmpty()) return e;
    }
    return {};
}

QString CaseSession::EntryRefusal(Field f) const {
    const QString name = Q(m::Name(f));
    // A user can neither reach a disabled field nor type into a read-only one.
    if (!d_.Enabled(f)) return QStringLiteral("control is disabled: %1").arg(name);
    if (d_.ReadOnly(f) && d_.mode() == m::Mode::Simulation && m::IsSimulatedOutlet(f))
        return QStringLiteral("%1（%2）在模拟型中由入口温度求出，不能给定：%3")
            .arg(FieldCaption(d_, f), SideOf(f), name);
    if (d_.ReadOnly(f)) return QStringLiteral("control is read-only: %1").arg(name);
    return {};
}

QString CaseSession::EnterField(Field f, const QString& value) {
    if (QString e = EntryRefusal(f); !e.isEmpty()) return e;
    d_.SetText(f, value.toStdString());
    NoteTextChanges();
    return {};
}

QString CaseSession::SetValue(Field f, double si) {
    if (const QString e = EnterValue(f, si); !e.isEmpty()) return e;
    leaving_ = f;
    RunExit(m::Info(f).exit);
    leaving_.reset();
    return {};
}

QString CaseSession::EnterValue(Field f, double si) {
    if (QString e = EntryRefusal(f); !e.isEmpty()) return e;
    if (d_.SetValue(f, si) != m::WriteOutcome::Written)
        return QStringLiteral("%1：数值超出了单位能表示的范围").arg(FieldCaption(d_, f));
    NoteTextChanges();
    return {};
}

QString CaseSession::EnterUnit(Field f, const QString& value) {
    const QString name = Q(m::UnitSelectorName(f));
    if (!d_.Enabled(f)) return QStringLiteral("control is disabled: %1").arg(name);
    int i = 0;
    if (!ParseIndex(value, static_cast<int>(m::UnitsOf(m::Info(f).unit).items.size()), i))
        return BadIndex(name, value);
    d_.PickUnit(f, i);
    NoteTextChanges();
    return {};
}

QString CaseSession::EnterControl(Control c, const QString& name, const QString& value) {
    if (!d_.Enabled(c)) {
        // A choice that cannot be changed may be given as it stands (CBAuto=0 for a kettle).
        const ControlKind kind = m::Info(c).kind;
        const bool choice = kind == ControlKind::List || kind == ControlKind::RadioGroup ||
                            kind == ControlKind::CheckBox;
        if (choice && value.trimmed() == QString::number(d_.Choice(c))) return {};
        return QStringLiteral("control is disabled: %1").arg(name);
    }
    const m::ControlInfo& info = m::Info(c);
    int i = 0;
    switch (info.kind) {
    case ControlKind::Edit:
        if (d_.ReadOnly(c)) return QStringLiteral("control is read-only: %1").arg(name);
        d_.SetText(c, value.toStdString());
        // Linking a side of an unzoned case zones it in 10: the linked properties then follow
        // the temperatures along the exchanger.
        if ((c == Control::LibrD || c == Control::LibtD) && !value.trimmed().isEmpty() &&
            !d_.Filled(Field::NzD))
            d_.SetText(Field::NzD, "10");
        break;
    case ControlKind::Note:
        d_.SetText(c, value.toStdString());
        break;
    case ControlKind::RadioGroup:
        if (!ParseIndex(value, static_cast<int>(info.items.size()), i))
            return BadIndex(name, value);
        if (c == Control::FlowType) {
            m::ClickFlow(d_, static_cast<m::FlowArrangement>(i));
        } else {
            m::PickPlacement(d_, static_cast<m::Placement>(i));
            // The click itself calculates, before leaving the group does again.
            Calculate();
        }
        break;
    case ControlKind::CheckBox:
        if (value != "0" && value != "1")
            return QStringLiteral("bad value for %1: %2").arg(name, value);
        if (d_.autoPipes() != (value == "1")) m::ClickAutoPipes(d_, value == "1");
        break;
    case ControlKind::List: {
        const QStringList items = ItemsOf(c);
        if (!ParseIndex(value, static_cast<int>(items.size()), i)) return BadIndex(name, value);
        switch (c) {
        case Control::CalTypeD:
            m::PickMode(d_, static_cast<m::Mode>(i));
            break;
        case Control::ShapeD:
            m::PickShape(d_, static_cast<m::Shape>(i));
            break;
        case Control::PhrD:
            m::PickPhase(d_, m::Side::Annulus, static_cast<m::Phase>(i));
            break;
        case Control::PhtD:
            m::PickPhase(d_, m::Side::Inner, static_cast<m::Phase>(i));
            break;
        case Control::MixtD:
            m::PickAgitator(d_, i);
            break;
        case Control::SmD:
        case Control::PmD:
        case Control::TmD:
        case Control::FinmD:
            d_.SetMaterial(c, i, MaterialOf(items[i]));
            break;
        default:
            d_.SetChoice(c, i);
            break;
        }
        NoteTextChanges();
        break;
    }
    }
    return {};
}

void CaseSession::RunExit(OnExit exit) {
    switch (exit) {
    case OnExit::Calculate:
        Calculate();
        break;
    case OnExit::CheckDiameters:
        CheckDiameters();
        break;
    case OnExit::CheckPitch:
        CheckPitch();
        break;
    case OnExit::None:
        break;
    }
}

std::optional<double> CaseSession::ValueOrTell(Field f) {
    if (const std::optional<double> v = d_.Value(f)) return v;
    ReportBadNumber(f, EConvertError::MessageOf(Q(m::TrimBlanks(d_.Text(f))), FieldCaption(d_, f)));
    return std::nullopt;
}

void CaseSession::CheckDiameters() {
    const Field order[] = {Field::dooD, Field::doiD, Field::dioD, Field::diiD};
    bool all = true;
    for (const Field f : order)
        all = all && !m::TrimBlanks(d_.Text(f)).empty();
    if (all) {
        double v[4] = {};
        for (int i = 0; i < 4; ++i) {
            const std::optional<double> x = ValueOrTell(order[i]);
            if (!x) return;
            v[i] = *x;
        }
        bool failed = false;
        // Each message names the larger diameter of its pair.
        const auto fail = [&](Field f, const QString& text) {
            Tell(Kind::Warning, QStringLiteral("Tubalon"), text, QStringLiteral("diameters"), f);
            failed = true;
        };
        if (!(v[0] > v[1])) fail(Field::dooD, QStringLiteral("外管：外径必须大于内径！"));
        if (!(v[1] > v[2])) fail(Field::doiD, QStringLiteral("外管内径必须大于内管外径！"));
        if (!(v[2] > v[3])) fail(Field::dioD, QStringLiteral("内管：外径必须大于内径！"));
        if (failed) {
            if (leaving_) sendBack_ = SendBack{*leaving_, false};
            return;
        }
    }
    Calculate();
}

void CaseSession::CheckPitch() {
    if (!d_.Text(Field::DspD).empty()) {
        const std::optional<double> v = ValueOrTell(Field::DspD);
        if (!v) return;
        if (*v < 1) {
            sendBack_ = SendBack{Field::DspD, false};
            Tell(Kind::Warning, QStringLiteral("Tubalon"), QStringLiteral("不能小于1.0 !"),
                 QStringLiteral("pitch"), Field::DspD);
            return;
        }
    }
    Calculate();
}

void CaseSession::Calculate() {
    if (paused_) return;
    // A text that is not a number stops the calculation before it starts; it is told once
    // per edit.
    std::optional<Field> bad;
    bool toldStillBad = false;
    const auto check = [&](Field f) {
        if (!NotANumber(d_, f)) return;
        if (f == badField_)
            toldStillBad = true;
        else if (!bad)
            bad = f;
    };
    if (study_) {
        for (const Field f : study_->numbers)
            check(f);
    } else {
        for (const m::CaseItem& item : m::TabOrder())
            if (item.isField) check(item.field());
    }
    if (bad) {
        ReportBadNumber(
            bad, EConvertError::MessageOf(Q(m::TrimBlanks(d_.Text(*bad))), FieldCaption(d_, *bad)));
        return;
    }
    if (toldStillBad) return;
    if (const std::optional<Field> refused = GuardInputs()) {
        refusal_ = QStringLiteral("输入不合理，没有计算：%1").arg(FieldCaption(d_, *refused));
        if (refused == leaving_) sendBack_ = SendBack{*refused, false};
        return;
    }
    refusal_.clear();
    boundHit_ = false;
    // Each call starts from the inputs as the page shows them: of what the model keeps
    // between calls, only the two marks carry over.
    d_.memory = {d_.memory.temperaturesChanged, d_.memory.flowChanged};
    QString error;
    bool badNumber = false;
    std::optional<Field> badNumberField;
    passRan_ = true;
    ++calculations_;
    try {
        const CalcResult r = RunPass(d_, state_, settings_, pipes_, fluids_.get());
        lastPasses_ = r.passes;
        boundHit_ = r.boundHit;
    } catch (const EConvertError& e) {
        badNumber = true;
        badNumberField = m::FindField(e.fieldName().toStdString());
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    NoteTextChanges();
    // What the call had to say, each message once: the warnings of its steps, then the error
    // that ended it.
    for (const QString& warning : state_.warnings)
        Tell(Kind::Warning, QStringLiteral("警告"), warning, QStringLiteral("calc-warning"));
    if (badNumber)
        ReportBadNumber(badNumberField, error);
    else if (!error.isEmpty())
        Tell(Kind::Error, QStringLiteral("Tubalon"), error, QStringLiteral("calc-error"));
}

void CaseSession::ReviewInputs(const QString& intro) {
    // A side linked to a record the library does not hold keeps its last values as typed.
    for (const m::Side side : {m::Side::Annulus, m::Side::Inner}) {
        const m::Control link = m::FieldsOf(side).library;
        const QString text = Q(m::TrimBlanks(d_.Text(link)));
        const QString no = text.section(QChar(' '), 0, 0, QString::SectionSkipEmpty);
        if (no.isEmpty() || (fluids_ && fluids_->RecordName(no.toStdString()))) continue;
        Tell(Kind::Warning, QStringLiteral("Tubalon"),
             QStringLiteral("%1物性来源“%2”：%3，物性按上次的数值作为输入值保留。")
                 .arg(side == m::Side::Annulus ? QStringLiteral("外管") : QStringLiteral("内管"),
                      text,
                      fluids_ ? QStringLiteral("物性库中没有流水号为“%1”的记录").arg(no)
                              : QStringLiteral("未找到物性库")),
             QStringLiteral("linked-record"));
    }
    told_ = {};
    const QList<InputIssue> issues = CheckInputs(d_);
    for (const InputIssue& i : issues)
        told_[m::Index(i.field)] = ToldKey(d_, i.field);
    if (!issues.isEmpty())
        Tell(Kind::Warning, QStringLiteral("Tubalon"), intro + QChar('\n') + Joined(issues),
             QStringLiteral("implausible"), issues.front().field);
}

void CaseSession::StudyField(Field f) {
    Study study;
    study.field = f;
    study.checked = CheckedWith(f);
    // The texts that are not numbers stay so; the field itself may become one.
    for (const m::CaseItem& item : m::TabOrder())
        if (item.isField && (item.field() == f || NotANumber(d_, item.field())))
            study.numbers.push_back(item.field());
    for (InputIssue& i : CheckInputs(d_))
        if (std::find(study.checked.begin(), study.checked.end(), i.field) == study.checked.end())
            study.others.push_back(std::move(i));
    study_ = std::move(study);
}

QList<InputIssue> CaseSession::InputIssues() const {
    if (!study_) return CheckInputs(d_);
    QList<InputIssue> out = study_->others;
    for (const Field f : study_->checked)
        if (std::optional<InputIssue> issue = CheckInput(d_, f)) {
            const auto at = std::find_if(out.begin(), out.end(), [&](const InputIssue& i) {
                return PageIndex(i.field) > PageIndex(f);
            });
            out.insert(at, std::move(*issue));
        }
    return out;
}

std::optional<Field> CaseSession::GuardInputs() {
    const QList<InputIssue> issues = InputIssues();
    QList<InputIssue> fresh;
    std::array<bool, m::kFieldCount> found{};
    std::optional<Field> refused;
    for (const InputIssue& i : issues) {
        if (i.refused && !refused) refused = i.field;
        QString key = ToldKey(d_, i.field);
        if (told_[m::Index(i.field)] != key) fresh << i;
        told_[m::Index(i.field)] = std::move(key);
        found[m::Index(i.field)] = true;
    }
    // A field set right again and then back to the same value is told again.
    for (std::size_t i = 0; i < m::kFieldCount; ++i)
        if (!found[i] && !told_[i].isNull()) told_[i] = QString();
    if (!fresh.isEmpty())
        Tell(Kind::Warning, QStringLiteral("Tubalon"),
             Joined(fresh) + (refused ? QStringLiteral("\n改正之前不进行计算。") : QString()),
             QStringLiteral("implausible"), refused.value_or(fresh.front().field));
    return refused;
}

void CaseSession::ReportBadNumber(std::optional<Field> f, const QString& message) {
    if (f && f == badField_) return; // told once since its last edit
    badField_ = f;
    badText_ = f ? std::string(d_.Text(*f)) : std::string();
    Tell(Kind::Error, QStringLiteral("Tubalon"), message, QStringLiteral("bad-number"),
         f.value_or(Field::Count));
    if (f && d_.Enabled(*f) && !d_.ReadOnly(*f)) sendBack_ = SendBack{*f, true};
}

void CaseSession::NoteTextChanges() {
    if (badField_ && d_.Text(*badField_) != badText_) badField_.reset();
}

void CaseSession::Tell(Kind kind, const QString& title, const QString& text, const QString& code,
                       Field field) {
    messages_.push_back({kind, title, text, code, field});
}

model::Progress CaseSession::Progress() const {
    model::Progress p = m::ProgressOf(d_);
    // A call that did not complete is never shown as done.
    if (!state_.incomplete.isEmpty()) {
        p.percent = std::min(p.percent, 99);
        p.bar = std::min(p.bar, 99);
    }
    return p;
}

} // namespace tubalon::engine
