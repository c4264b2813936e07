#include "cli/CalcTool.h"
#include "cli/JsonText.h"

#include "casefile/CaseFileModel.h"
#include "core/ChoiceTables.h"
#include "core/Errors.h"
#include "core/NumberFormat.h"
#include "core/TextFiles.h"
#include "engine/CaseProfile.h"
#include "engine/FlowInfoText.h"
#include "engine/Pass.h"
#include "formula/EvalCommand.h"
#include "model/CaseRules.h"
#include "model/NumberText.h"
#include "props/LinkedFluids.h"
#include "props/PropsCommand.h"
#include "refdata/Params.h"
#include "refdata/PipeTable.h"
#include "refdata/SettingsDir.h"
#include "report/ReportLines.h"
#include "session/CaseSession.h"
#include "session/SettingsFile.h"
#include "session/Sweep.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tubalon {
namespace {

namespace m = tubalon::model;
using engine::CaseSession;

CalcPainters& Painters() {
    static CalcPainters painters;
    return painters;
}

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The unit as its selector shows it, without the factor after the bar.
QString UnitText(const m::CaseData& d, m::Field f) {
    if (d.Unit(f) < 0) return {};
    const QString item = Q(m::UnitItemText(m::Info(f).unit, d.Unit(f)));
    return TrimText(item.left(item.indexOf('|')));
}

QString StateText(const m::CaseData& d, m::Field f) {
    if (!d.Enabled(f)) return QStringLiteral("disabled");
    if (d.Color(f) == m::kColorSolved) return QStringLiteral("solved");
    if (d.Color(f) == m::kColorComputed || d.ReadOnly(f)) return QStringLiteral("computed");
    return QStringLiteral("input");
}

// The SI value of the text as typed: its number times the unit's factor; null for no number.
QJsonValue SIValue(const m::CaseData& d, m::Field f) {
    long double n = 0;
    if (!TryParseNumber(TrimText(Q(d.Text(f))), n)) return QJsonValue::Null;
    return static_cast<double>(n * static_cast<long double>(d.Factor(f)));
}

QJsonValue FlowJson(const kernel::FlowInfo* f) {
    if (!f) return QJsonValue::Null;
    const auto number = [](double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(); };
    QJsonObject o;
    o["re"] = number(f->re);
    o["pr"] = number(f->pr);
    o["regime"] = RegimeText(*f);
    o["correlation"] = CorrelationText(*f);
    o["friction"] = f->friction.empty() ? QJsonValue() : QJsonValue(FrictionText(*f));
    o["de_heat"] = number(f->deHeat);
    o["de_friction"] = number(f->deFriction);
    // A finned annulus only: the keys of a bare one stay as they were.
    if (std::isfinite(f->finEfficiency)) {
        o["fin_efficiency"] = f->finEfficiency;
        o["weighted_efficiency"] = f->weightedEfficiency;
        o["finned_area_ratio"] = number(f->finnedAreaRatio);
    }
    o["wallTemperature"] = number(f->wallTemperature);
    o["wallFactor"] = number(f->wallFactor);
    o["wallCorrection"] =
        f->wallCorrection.empty() ? QJsonValue() : QJsonValue(WallCorrectionText(*f));
    QJsonArray warnings;
    for (const std::string& s : f->warnings)
        warnings.append(QString::fromStdString(s));
    o["warnings"] = warnings;
    return o;
}

QJsonObject MessageJson(const ToolMessage& m) {
    return {{"code", m.code}, {"field", m.field}, {"text", m.text}};
}

QJsonArray MessagesJson(const QList<ToolMessage>& messages) {
    QJsonArray a;
    for (const ToolMessage& m : messages)
        a.append(MessageJson(m));
    return a;
}

// The case's warnings, each with its code and field.
QList<ToolMessage> CaseWarningMessages(const report::ReportFlow& flow) {
    QList<ToolMessage> out;
    for (const engine::CaseWarning& w : flow.items)
        out << ToolMessage{w.code, w.field == m::Field::Count ? QString() : Q(m::Name(w.field)),
                           w.text};
    return out;
}

// A list item's name: a material's or a unit's before the bar, blanks trimmed.
QString ItemName(const QString& item) {
    return TrimText(item.left(item.indexOf('|')));
}

QStringList ItemNames(const QStringList& items) {
    QStringList out;
    for (const QString& i : items)
        out << ItemName(i);
    return out;
}

QStringList UnitItems(m::Field f) {
    QStringList out;
    const m::UnitKind kind = m::Info(f).unit;
    for (std::size_t i = 0; i < m::UnitsOf(kind).items.size(); ++i)
        out << Q(m::UnitItemText(kind, static_cast<int>(i)));
    return out;
}

QString RoleName(m::Role r) {
    switch (r) {
    case m::Role::Input:
        return QStringLiteral("input");
    case m::Role::Result:
        return QStringLiteral("result");
    case m::Role::Both:
        return QStringLiteral("input-or-result");
    case m::Role::Optional:
        return QStringLiteral("optional");
    case m::Role::OptionalResult:
        break;
    }
    return QStringLiteral("optional-result");
}

QString KindName(m::ControlKind k) {
    switch (k) {
    case m::ControlKind::List:
        return QStringLiteral("list");
    case m::ControlKind::RadioGroup:
        return QStringLiteral("radio");
    case m::ControlKind::CheckBox:
        return QStringLiteral("check");
    case m::ControlKind::Edit:
        return QStringLiteral("edit");
    case m::ControlKind::Note:
        break;
    }
    return QStringLiteral("note");
}

bool HasItems(m::Control c) {
    const m::ControlKind k = m::Info(c).kind;
    return k == m::ControlKind::List || k == m::ControlKind::RadioGroup;
}

} // namespace

void WriteFieldList(QTextStream& out, bool json) {
    QJsonArray all;
    for (const m::CaseItem& item : m::CaseFileOrder()) {
        QString kind, role, caption;
        QStringList units, items;
        if (item.isField) {
            const m::FieldInfo& info = m::Info(item.field());
            kind = QStringLiteral("field");
            role = RoleName(info.role);
            caption = Q(info.caption);
            units = ItemNames(UnitItems(item.field()));
        } else {
            const m::ControlInfo& info = m::Info(item.control());
            kind = KindName(info.kind);
            const bool result = info.look == m::Look::Result || info.look == m::Look::ResultBlack ||
                                info.look == m::Look::OffResult;
            role = result ? QStringLiteral("result") : QStringLiteral("input");
            caption = Q(info.caption);
            if (!info.unitLabel.empty()) units << Q(info.unitLabel);
            if (HasItems(item.control())) items = ItemNames(ItemsOf(item.control()));
        }
        if (json) {
            all.append(QJsonObject{{"name", Q(item.name())},
                                   {"kind", kind},
                                   {"role", role},
                                   {"caption", caption},
                                   {"units", QJsonArray::fromStringList(units)},
                                   {"items", QJsonArray::fromStringList(items)}});
        } else {
            out << Q(item.name()) << '\t' << kind << '\t' << role << '\t' << caption << '\t'
                << units.join(QStringLiteral(" | ")) << '\t' << items.join(QStringLiteral(" | "))
                << '\n';
        }
    }
    if (json) out << QJsonDocument(all).toJson(QJsonDocument::Indented);
    out.flush();
}

void WriteCaseTable(const m::CaseData& d, QTextStream& out) {
    for (const m::CaseItem& item : m::CaseFileOrder()) {
        QString v = item.isField
                        ? Q(d.Text(item.field()))
                        : ControlText(d, item.control(), QStringLiteral("1"), QStringLiteral("0"));
        v.replace('\t', ' ').replace('\n', ' ');
        out << Q(item.name()) << '\t' << v;
        if (item.isField)
            out << '\t' << UnitText(d, item.field()) << '\t' << StateText(d, item.field());
        out << '\n';
    }
}

void WriteCaseJson(const m::CaseData& d, const engine::PassState& s, QTextStream& out,
                   const QList<ToolMessage>* messages) {
    // The members besides the case's own items.
    QJsonObject all;
    const report::ReportFlow flow = report::FlowOf(d, s);
    QJsonObject f;
    f["annulus"] = FlowJson(flow.annulus);
    f["inner"] = FlowJson(flow.inner);
    f["warnings"] = QJsonArray::fromStringList(flow.warnings);
    all["flow"] = f;
    // A zoned case: the lumped result beside the zoned one, and each zone.
    if (const engine::Zoning* z = engine::ShownZoning(d, s)) {
        QJsonObject zoning;
        zoning["n"] = z->n;
        zoning["lumpedK"] = z->lumpedK;
        zoning["lumpedArea"] = z->lumpedArea;
        zoning["area"] = z->area;
        zoning["k"] = z->k;
        zoning["difference"] = (z->area - z->lumpedArea) / z->lumpedArea;
        QJsonArray zones;
        for (const engine::Zone& zone : z->zones)
            zones.append(QJsonObject{{"part", zone.part},
                                     {"dry", zone.dry},
                                     {"duty", zone.duty},
                                     {"from", zone.from},
                                     {"to", zone.to},
                                     {"annulusT", zone.annulusT},
                                     {"innerT", zone.innerT},
                                     {"annulusFilm", zone.annulusFilm},
                                     {"innerFilm", zone.innerFilm},
                                     {"k", zone.k},
                                     {"dtm", zone.dtm},
                                     {"area", zone.area}});
        zoning["zones"] = zones;
        all["zoning"] = zoning;
    }
    all["warnings"] = MessagesJson(CaseWarningMessages(flow));
    if (messages) {
        all["ok"] = true;
        all["messages"] = MessagesJson(*messages);
    }
    // Every member in the order a QJsonObject keeps them, written as its toJson writes them:
    // each item of the case an object of its text, state and value.
    struct Member {
        QString key;
        const m::CaseItem* item = nullptr;
    };
    // The case's items by name, sorted once.
    static const std::vector<Member> items = [] {
        std::vector<Member> out;
        for (const m::CaseItem& item : m::CaseFileOrder())
            out.push_back({Q(item.name()), &item});
        std::sort(out.begin(), out.end(),
                  [](const Member& a, const Member& b) { return a.key < b.key; });
        return out;
    }();
    std::vector<Member> members;
    members.reserve(items.size() + static_cast<std::size_t>(all.size()));
    for (auto it = all.begin(); it != all.end(); ++it)
        members.push_back({it.key(), nullptr});
    const auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
    const std::size_t others = members.size();
    members.insert(members.end(), items.begin(), items.end());
    std::inplace_merge(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(others),
                       members.end(), byKey);
    JsonText j;
    j.BeginObject();
    for (const Member& member : members) {
        j.Key(member.key);
        if (!member.item) {
            j.Value(all.value(member.key));
            continue;
        }
        const m::CaseItem& item = *member.item;
        j.BeginObject();
        if (item.isField) {
            const m::Field f = item.field();
            j.Key(u"enabled");
            j.Bool(d.Enabled(f));
            j.Key(u"si");
            j.Value(SIValue(d, f));
            j.Key(u"state");
            j.String(StateText(d, f));
            j.Key(u"text");
            j.String(Q(d.Text(f)));
            j.Key(u"unit");
            j.String(UnitText(d, f));
        } else {
            j.Key(u"enabled");
            j.Bool(d.Enabled(item.control()));
            j.Key(u"text");
            j.String(ControlText(d, item.control(), QStringLiteral("1"), QStringLiteral("0")));
        }
        j.EndObject();
    }
    j.EndObject();
    out << j.Take();
}

namespace {

const char* const kUsage =
    "usage: tubalon-calc [CASE.cdp] [--set NAME=VALUE]... [--save FILE.cdp] [--diagram FILE.bmp]\n"
    "                    [--profile FILE.csv] [--pdf FILE.pdf]\n"
    "                    [--report | --json | --sweep NAME=FROM:TO:STEPS [--columns NAME,...]]\n"
    "       tubalon-calc --eval TEXT [--value NAME=VALUE]...\n"
    "       tubalon-calc --props NO [--value NAME=VALUE]...\n"
    "       tubalon-calc --fields [--json]\n"
    "       tubalon-calc --list\n"
    "       tubalon-calc --help\n"
    "--set of a list (CsminD, ShapeD, a unit selector such as WrU, ...) takes the item's text\n"
    "(CsminD=10 is a margin of 10 %, WrU=kg/h), else a whole number as the item's index from 0;\n"
    "#N is always index N.\n"
    "--fields lists every field and control: name, kind, role, caption, units and items.\n"
    "--pdf writes an A4 PDF: the one-page data sheet, then the report, the structure diagram and\n"
    "the temperature profile.\n"
    "--sweep steps the input field NAME linearly from FROM to TO (SI units: kg/s, C, m, Pa, W,\n"
    "...) in STEPS steps (2 to 1000000, both ends included), works the case at each step and\n"
    "prints CSV: the input, the --columns fields (any number; default QaD,KaD,LaD or CsD in\n"
    "rating, DpsD) in SI units and the step's message. The case itself is left as it is.\n"
    "--eval prints the value on one line; a formula that cannot be evaluated gives its message\n"
    "on standard error and exit status 1.\n"
    "Messages go to standard error, one line each: \"[code] text\" (codes such as unknown-field,\n"
    "read-only, bad-item, bad-number, calc-error). --json adds \"ok\", \"messages\" and\n"
    "\"warnings\" ({code, field, text}); a refused run prints only these, with \"ok\": false.\n"
    "The main window's picture: tubalon --screenshot FILE.png [CASE.cdp]\n";

// A message told on standard error: "[code] text" on one line.
void Print(QTextStream& err, const ToolMessage& m) {
    QString text = m.text;
    err << '[' << m.code << "] " << text.replace(QChar('\n'), QChar(' ')) << '\n';
    err.flush();
}

int Usage(QTextStream& err, const ToolMessage& problem) {
    if (!problem.code.isEmpty()) Print(err, problem);
    err << kUsage;
    err.flush();
    return 2;
}

ToolMessage Problem(const char* code, const QString& text, const QString& field = {}) {
    return {QString::fromLatin1(code), field, text};
}

// The case run: what the command line asks for, in the order it is done.
struct CaseRun {
    QString caseFile;
    QStringList sets; // NAME=VALUE
    QString save, diagram, profile, pdf;
    QString sweep, columns; // NAME=FROM:TO:STEPS, NAME,...
    bool json = false, report = false;
};

// No code on success, else the problem with the command line.
ToolMessage ParseCaseRun(const QStringList& args, CaseRun& run) {
    int i = 0;
    if (!args.isEmpty() && !args[0].startsWith(QLatin1String("--"))) {
        run.caseFile = args[i++];
        if (run.caseFile.isEmpty())
            return Problem("empty-name", QStringLiteral("项目文件名为空。"));
    }
    for (; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&](QString& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--json") {
            run.json = true;
        } else if (a == "--report") {
            run.report = true;
        } else if (a == "--set" || a == "--save" || a == "--diagram" || a == "--profile" ||
                   a == "--pdf" || a == "--sweep" || a == "--columns") {
            QString v;
            if (!next(v) || v.isEmpty())
                return Problem("missing-argument", QStringLiteral("%1 后面缺少参数。").arg(a));
            if (a == "--set") {
                const qsizetype eq = v.indexOf('=');
                if (eq <= 0)
                    return Problem("bad-assignment",
                                   QStringLiteral("--set 应写成 名称=值，“%1”不是。").arg(v));
                run.sets.append(v);
            } else if (a == "--save") {
                run.save = v;
            } else if (a == "--profile") {
                run.profile = v;
            } else if (a == "--diagram") {
                run.diagram = v;
            } else if (a == "--pdf") {
                run.pdf = v;
            } else if (a == "--sweep") {
                run.sweep = v;
            } else {
                run.columns = v;
            }
        } else if (a == "--screenshot") {
            return Problem("window-option",
                           QStringLiteral("--screenshot 是窗口程序的选项："
                                          "tubalon --screenshot FILE.png [CASE.cdp]"));
        } else if (!a.startsWith(QLatin1String("--"))) {
            return Problem("case-not-first",
                           QStringLiteral("项目文件必须写在最前面：“%1”。").arg(a));
        } else {
            return Problem("unknown-option", QStringLiteral("未知的选项“%1”。").arg(a));
        }
    }
    if (run.json && run.report)
        return Problem("conflicting-options", QStringLiteral("--report 和 --json 不能同时使用。"));
    if (!run.sweep.isEmpty() && (run.json || run.report))
        return Problem("conflicting-options",
                       QStringLiteral("--sweep 不能与 --report 或 --json 同时使用。"));
    if (!run.columns.isEmpty() && run.sweep.isEmpty())
        return Problem("conflicting-options",
                       QStringLiteral("--columns 只能与 --sweep 一起使用。"));
    return {};
}

// The tool's messages on standard error, one line each, as the window would show them in
// message boxes; whether any was told decides the exit status. All are kept for --json.
class Messages {
public:
    explicit Messages(QTextStream& err) : err_(err) {}
    void Tell(const ToolMessage& m) {
        ++told_;
        Print(err_, m);
        all_ << m;
    }
    // The session's messages not told yet.
    void TellNew(CaseSession& s) {
        for (const engine::SessionMessage& msg : s.Messages())
            Tell({msg.code.isEmpty() ? QStringLiteral("message") : msg.code,
                  msg.field == m::Field::Count ? QString() : Q(m::Name(msg.field)), msg.text});
        s.ClearMessages();
    }
    // A refusal that ends the run.
    int Fail(const ToolMessage& m) {
        Print(err_, m);
        all_ << m;
        return 2;
    }
    bool Any() const { return told_ > 0; }
    const QList<ToolMessage>& All() const { return all_; }

private:
    QTextStream& err_;
    QList<ToolMessage> all_;
    int told_ = 0;
};

// The item a list value picks: an item's text (a material's or unit's name before the bar
// will do), then a whole number as the index, "#N" as index N whatever the items read.
std::optional<int> PickedItem(const QStringList& items, const QString& value) {
    const bool hash = value.startsWith('#');
    if (!hash)
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i] == value || ItemName(items[i]) == TrimText(value))
                return static_cast<int>(i);
    const QString digits = hash ? value.mid(1) : value;
    if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
    for (const QChar ch : digits)
        if (ch < '0' || ch > '9') return std::nullopt;
    const int n = digits.toInt();
    if (n >= items.size()) return std::nullopt;
    return n;
}

// Sets one control as --set NAME=VALUE asks; no code when it was taken, else why not.
ToolMessage SetControl(CaseSession& s, const QString& name, QString value) {
    const std::string n = name.toStdString();
    // The three kinds of names never meet ("WrD", "CsminD", "WrU").
    const std::optional<m::Field> f = m::FindField(n);
    const std::optional<m::Control> c = m::FindControl(n);
    const std::optional<m::Field> unit = m::FindUnitSelector(n);
    if (!f && !c && !unit)
        return Problem("unknown-field",
                       QStringLiteral("没有名为“%1”的字段或控件（--fields 列出全部）。").arg(name),
                       name);
    const m::CaseData& d = s.Data();
    const QString caption = f      ? engine::FieldCaption(d, *f)
                            : unit ? engine::FieldCaption(d, *unit) + QStringLiteral("的单位")
                                   : Q(m::Info(*c).caption);
    const QString shown = QStringLiteral("%1（%2）").arg(caption, name);
    const bool enabled = f ? d.Enabled(*f) : unit ? d.Enabled(*unit) : d.Enabled(*c);
    // A choice that cannot be changed may still be given as it stands (CBAuto=0 for a kettle).
    const bool choice = c && (HasItems(*c) || m::Info(*c).kind == m::ControlKind::CheckBox);
    if (!enabled && !choice)
        return Problem("disabled", shown + QStringLiteral("在当前的设置下不可用，不能给定。"),
                       name);
    if (unit || (c && HasItems(*c))) {
        const QStringList items = unit ? UnitItems(*unit) : ItemsOf(*c);
        const std::optional<int> i = PickedItem(items, value);
        if (!i)
            return Problem("bad-item",
                           QStringLiteral("“%1”不是%2的选项；可选：%3（或写 #序号，从 0 起）。")
                               .arg(value, shown, ItemNames(items).join(QStringLiteral("、"))),
                           name);
        value = QString::number(*i);
    }
    if (c && m::Info(*c).kind == m::ControlKind::CheckBox && value != "0" && value != "1")
        return Problem(
            "bad-value",
            shown + QStringLiteral("只能是 1（选中）或 0（不选），“%1”不是。").arg(value), name);
    if (!enabled) {
        if (d.Choice(*c) == value.toInt()) return {};
        return Problem("disabled", shown + QStringLiteral("在当前的设置下不可用，不能给定。"),
                       name);
    }
    const QString problem = s.Set(name, value);
    if (problem.isEmpty()) return {};
    if ((f && d.ReadOnly(*f)) || (c && d.ReadOnly(*c))) {
        // The simulation's outlets say why in their own words.
        if (f && m::IsSimulatedOutlet(*f) && d.mode() == m::Mode::Simulation)
            return Problem("read-only", problem, name);
        return Problem("read-only", shown + QStringLiteral("是计算结果，不能给定。"), name);
    }
    return Problem("refused", problem, name);
}

// What the program reads beside the case: the system parameters ("Params.ini" in the settings
// folder) at start; the pipe table (Data/Piples.db) and the property library (PropLib.cds) only
// when the case comes to need them, a case that chooses its pipes or links a side, so that
// other runs never open them. What could not be used is told once.
struct Start {
    TParamStore params;
    TPipeTable pipes;
    QStringList notes;
    QString appDir;
    bool pipesOpened = false, fluidsLoaded = false;
    explicit Start(const QString& dir) : appDir(dir) {
        params.Load(SettingsDir(appDir) + TParamStore::kFileName);
        notes = params.Problems();
    }
    // Before the session calculates (`next` the control about to be set, if any).
    void Prepare(CaseSession& session, Messages& messages, const QString& next = {}) {
        const m::CaseData& d = session.Data();
        if (!pipesOpened &&
            (d.Choice(m::Control::CBAuto) == 1 || next == QLatin1String("CBAuto"))) {
            pipesOpened = true;
            try {
                pipes.Open(TPipeTable::DatabasePath(appDir));
                session.SetPipes(pipes.series());
            } catch (const std::exception& e) {
                messages.Tell(Problem("settings", PipeTableNote(QString::fromUtf8(e.what()))));
            }
        }
        const auto linked = [&](m::Control c) {
            return !m::TrimBlanks(d.Text(c)).empty() || next == Q(m::Name(c));
        };
        if (!fluidsLoaded && (linked(m::Control::LibrD) || linked(m::Control::LibtD))) {
            fluidsLoaded = true;
            session.SetFluids(LibraryFluids::Load(PropLibPath(appDir)));
        }
    }
};

// Opens the case file into the session as "&O 打开" does: the whole file checked first, then
// applied with the opened case's rules and its implausible inputs told. Empty on success, else
// why the file was not opened.
QString OpenCase(CaseSession& s, const QString& file, Messages& messages, Start& start) {
    const QString shown = QDir::toNativeSeparators(file);
    casefile::CaseFileRead read;
    try {
        const QByteArray bytes = ReadBoundedFile(file, kMaxTextFileBytes);
        read = casefile::ReadCaseFile(std::string_view(bytes.constData(), bytes.size()), s.Data(),
                                      casefile::ShippedMaterials(), shown.toStdString());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    if (read.verdict == casefile::CaseFileRead::Verdict::NotCaseFile)
        return casefile::NotCaseFileMessage(file);
    if (read.verdict == casefile::CaseFileRead::Verdict::Damaged)
        return QString::fromStdString(read.message);
    // The window asks before it takes a UTF-8 file; the tool takes it and says so.
    if (read.staged.Encoding() == TextEncoding::Utf8)
        messages.Tell(Problem("utf8-case", casefile::Utf8CaseQuestion(file), {}));
    read.staged.ApplyTo(s.Data());
    m::ApplyOpenedCaseRules(s.Data());
    start.Prepare(s, messages);
    s.ReviewInputs(casefile::ImplausibleInputsIntro(file));
    return {};
}

// A refused run's JSON: no case, only what was said.
void WriteRefusedJson(const Messages& messages, const QList<ToolMessage>& warnings,
                      QTextStream& out) {
    const QJsonObject o{{"ok", false},
                        {"messages", MessagesJson(messages.All())},
                        {"warnings", MessagesJson(warnings)}};
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    out.flush();
}

int RunCase(const CaseRun& run, QTextStream& out, QTextStream& err) {
    Messages messages(err);
    const QString appDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + "/";
    Start start(appDir);
    if (!start.notes.isEmpty())
        messages.Tell(Problem("settings", start.notes.join(QStringLiteral("\n\n"))));
    CaseSession session(SettingsOf(&start.params));
    const auto fail = [&](const ToolMessage& m) {
        messages.Fail(m);
        if (run.json)
            WriteRefusedJson(messages,
                             CaseWarningMessages(report::FlowOf(session.Data(), session.State())),
                             out);
        return 2;
    };
    QString currentFile;
    // Without assignments the opened case is calculated once, as leaving a field does.
    if (!run.caseFile.isEmpty()) {
        const QString problem = OpenCase(session, run.caseFile, messages, start);
        messages.TellNew(session);
        if (!problem.isEmpty()) return fail(Problem("case-file", problem));
        currentFile = run.caseFile;
        if (run.sets.isEmpty()) session.Calculate();
        messages.TellNew(session);
    }
    for (const QString& a : run.sets) {
        const qsizetype eq = a.indexOf('=');
        start.Prepare(session, messages, a.left(eq));
        const ToolMessage problem = SetControl(session, a.left(eq), a.mid(eq + 1));
        messages.TellNew(session);
        if (!problem.code.isEmpty()) return fail(problem);
    }
    const m::CaseData& d = session.Data();
    // The report as the page "简易报表" shows it; the status bar shows its first text until a
    // case is opened or a pass runs.
    const auto status = [&] {
        return currentFile.isEmpty() && session.LastPasses() == 0
                   ? Q(m::kFirstProgressText)
                   : Q(m::ProgressText(session.Progress()));
    };
    const auto report = [&] {
        return report::BuildReport(d, status(), {currentFile, QDate()},
                                   report::FlowOf(d, session.State()));
    };
    QString writing; // the file being written, for the message when it fails
    try {
        if (!run.save.isEmpty()) {
            writing = run.save;
            const std::string bytes = casefile::WriteCaseFile(d);
            ReplaceFileWith(run.save, QByteArray::fromStdString(bytes));
            currentFile = run.save;
        }
        if (!run.diagram.isEmpty()) {
            writing = run.diagram;
            if (!Painters().diagram) throw Error(QStringLiteral("这个程序不能画图"));
            Painters().diagram(d, run.diagram);
        }
        if (!run.profile.isEmpty()) {
            QString why;
            const std::optional<kernel::Profile> profile =
                engine::CaseProfile(d, session.State(), &why);
            if (!profile)
                return fail(Problem("no-profile", QStringLiteral("没有温度分布：") + why));
            writing = run.profile;
            ReplaceFileWith(run.profile, engine::ProfileCsv(*profile).toUtf8());
        }
        writing = run.pdf;
        if (!run.pdf.isEmpty()) {
            if (!Painters().pdf) throw Error(QStringLiteral("这个程序不能写 PDF"));
            Painters().pdf(run.pdf, d, session.State(), status(), currentFile);
        }
    } catch (const std::exception& e) {
        return fail(Problem("write-failed", QStringLiteral("无法写出“%1”：%2")
                                                .arg(QDir::toNativeSeparators(writing),
                                                     QString::fromUtf8(e.what()))));
    }
    if (!run.sweep.isEmpty()) {
        engine::SweepRequest r;
        engine::ParseSweepText(run.sweep, r);
        if (run.columns.isEmpty())
            r.columns = engine::DefaultSweepColumns(d);
        else
            engine::ParseSweepColumns(run.columns, r.columns);
        if (const QString problem = engine::CheckSweep(d, r); !problem.isEmpty())
            return fail(Problem("bad-sweep", problem));
        // The rows are written as they come: a long study holds few of them at a time.
        out << engine::SweepCsvHeader(r);
        // The threads that work the steps write their lines too.
        engine::RunSweepRows(
            d, r, SettingsOf(&start.params), start.pipes.series(),
            [&](engine::SweepRow&& row) { out << row.text; }, {}, 0, session.Fluids(),
            [&r](const engine::SweepRow& row) { return engine::SweepCsvLine(r, row); });
    } else if (run.report) {
        out << report::PlainText(report());
    } else if (run.json) {
        WriteCaseJson(d, session.State(), out, &messages.All());
    } else {
        WriteCaseTable(d, out);
    }
    out.flush();
    return messages.Any() ? 1 : 0;
}

// --eval: the value on one line; a formula that cannot be evaluated says why on standard
// error ("[division-by-zero] …") and gives exit status 1.
int RunEval(const QStringList& args, QTextStream& out, QTextStream& err) {
    EvalOutcome r = EvaluateCommand(args);
    if (!r.usage.isEmpty()) {
        Print(err, Problem("bad-argument", r.usage));
        err << "usage: tubalon-calc --eval TEXT [--value NAME=VALUE]...\n";
        err.flush();
        return 2;
    }
    const double value = static_cast<double>(r.value);
    // A value beyond the numbers is no result either.
    if (r.code == 0 && !std::isfinite(value)) r.code = 11;
    if (r.code != 0) {
        Print(err, {EvalErrorName(r.code),
                    {},
                    QStringLiteral("公式“%1”无法计算：%2。").arg(args[1], EvalErrorText(r.code))});
        return 1;
    }
    out << FormatFloat15(value) << '\n';
    out.flush();
    return 0;
}

// --props and --list: the library command's messages each after its code; its usage lines
// as they are.
int RunProps(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString said;
    QTextStream buffer(&said);
    const int rc =
        RunPropsCommand(args, QCoreApplication::applicationDirPath() + "/PropLib.cds", out, buffer);
    buffer.flush();
    const QStringList lines = said.split('\n', Qt::SkipEmptyParts);
    const bool usage = rc == 2 && said.contains(QStringLiteral("用法"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (usage && i > 0) {
            err << lines[i] << '\n';
            continue;
        }
        const char* code = rc != 2                                           ? "property-failed"
                           : usage                                           ? "bad-argument"
                           : lines[i].contains(QStringLiteral("没有流水号")) ? "unknown-record"
                                                                             : "props-library";
        Print(err, Problem(code, lines[i]));
    }
    err.flush();
    return rc;
}

} // namespace

void SetCalcPainters(const CalcPainters& painters) {
    Painters() = painters;
}

int RunCalcTool(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString mode = args.isEmpty() ? QString() : args[0];
    if (mode == "--help" || mode == "-h") {
        out << kUsage;
        out.flush();
        return 0;
    }
    if (mode == "--eval") return RunEval(args, out, err);
    if (mode == "--fields") {
        const bool json = args.size() == 2 && args[1] == "--json";
        if (args.size() > 2 || (args.size() == 2 && !json))
            return Usage(err, Problem("unknown-option",
                                      QStringLiteral("--fields 之后只能跟 --json，“%1”不行。")
                                          .arg(args.mid(1).join(' '))));
        WriteFieldList(out, json);
        return 0;
    }
    if (mode == "--props" || mode == "--list") return RunProps(args, out, err);
    CaseRun run;
    if (const ToolMessage problem = ParseCaseRun(args, run); !problem.code.isEmpty())
        return Usage(err, problem);
    // The sweep's text is checked before the case is opened; its fields after.
    if (!run.sweep.isEmpty()) {
        engine::SweepRequest r;
        QString problem = engine::ParseSweepText(run.sweep, r);
        if (problem.isEmpty() && !run.columns.isEmpty())
            problem = engine::ParseSweepColumns(run.columns, r.columns);
        if (!problem.isEmpty()) return Usage(err, Problem("bad-sweep", problem));
    }
    return RunCase(run, out, err);
}

} // namespace tubalon
