#include "session/Sweep.h"

#include "core/Errors.h"
#include "model/CaseRules.h"
#include "model/NumberText.h"
#include "session/CaseSession.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tubalon::engine {

namespace m = tubalon::model;

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "质量流量（WrD）"
QString Named(const CaseData& d, Field f) {
    return QStringLiteral("%1（%2）").arg(FieldCaption(d, f), Q(m::Name(f)));
}

QString Refused(const QString& why) {
    return QStringLiteral("参数分析：") + why;
}

bool IsSweepInput(const CaseData& d, Field f) {
    const m::Provenance p = d.ProvenanceOf(f);
    return m::Info(f).role != m::Role::Result && d.Enabled(f) && !d.ReadOnly(f) &&
           p != m::Provenance::Computed && p != m::Provenance::Solved;
}

std::optional<double> ReadNumber(const QString& text) {
    long double n = 0;
    const std::string s = text.trimmed().toStdString();
    if (!m::ParseNumber(s, n)) return std::nullopt;
    const double v = static_cast<double>(n);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The step's messages on one line, each once, and why it did not complete when no message
// said so already.
QString StepMessage(const CaseSession& s) {
    QStringList parts;
    for (const SessionMessage& msg : s.Messages()) {
        QString t = msg.text;
        t.replace(QChar('\n'), QChar(' '));
        if (!parts.contains(t)) parts << t;
    }
    const QString& why = s.State().incomplete;
    if (s.PassRan() && !why.isEmpty() && !parts.contains(why))
        parts << QStringLiteral("计算未完成：") + why;
    return parts.join(QStringLiteral("；"));
}

QString CsvCell(QString text) {
    if (!text.contains(QChar(',')) && !text.contains(QChar('"')) && !text.contains(QChar('\n')))
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QChar('"') + text + QChar('"');
}

// 15 significant digits in printf's %.15g form, as QString::number(v, 'g', 15) writes them.
void AppendCsvNumber(QString& out, double v) {
    if (!std::isfinite(v)) return;
    if (v == 0) v = 0; // no sign on zero
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
    out += QLatin1StringView(text, end.ptr - text);
}

} // namespace

std::vector<Field> SweepInputs(const CaseData& d) {
    std::vector<Field> out;
    for (const m::CaseItem& item : m::TabOrder())
        if (item.isField && IsSweepInput(d, item.field())) out.push_back(item.field());
    return out;
}

std::vector<Field> DefaultSweepColumns(const CaseData& d) {
    return {Field::QaD, Field::KaD, d.mode() == m::Mode::Rating ? Field::CsD : Field::LaD,
            Field::DpsD};
}

QString CheckSweep(const CaseData& d, const SweepRequest& r) {
    if (r.input >= Field::Count) return Refused(QStringLiteral("没有选择要变化的输入字段。"));
    const Field f = r.input;
    if (m::Info(f).role == m::Role::Result)
        return Refused(QStringLiteral("%1是计算结果，不能作为变化的输入。").arg(Named(d, f)));
    if (!d.Enabled(f))
        return Refused(
            QStringLiteral("%1在当前的设置下不可用，不能作为变化的输入。").arg(Named(d, f)));
    if (!IsSweepInput(d, f))
        return Refused(QStringLiteral("%1现在由计算得出，不能作为变化的输入；"
                                      "请先在计算界面把它清除，改为输入。")
                           .arg(Named(d, f)));
    if (!std::isfinite(r.from) || !std::isfinite(r.to))
        return Refused(QStringLiteral("起始值和终止值必须是有限的数。"));
    for (const double v : {r.from, r.to})
        if (!std::isfinite(v / d.Factor(f)))
            return Refused(QStringLiteral("%1超出了%2的单位能表示的范围。")
                               .arg(QString::number(v, 'g', 15), Named(d, f)));
    if (r.steps < 2 || r.steps > kMaxSweepSteps)
        return Refused(QStringLiteral("步数必须在 2 到 %1 之间（含起止两点），现为 %2。")
                           .arg(kMaxSweepSteps)
                           .arg(r.steps));
    if (!std::isfinite((r.to - r.from) / (r.steps - 1)))
        return Refused(QStringLiteral("从 %1 到 %2 的步长超出了数的表示范围，请缩小起止值的差。")
                           .arg(QString::number(r.from, 'g', 15), QString::number(r.to, 'g', 15)));
    if (r.columns.empty()) return Refused(QStringLiteral("至少要有 1 个结果列，现为 0 个。"));
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
        const Field c = r.columns[i];
        if (c >= Field::Count) return Refused(QStringLiteral("结果列中有未知的字段。"));
        if (c == f)
            return Refused(QStringLiteral("%1是变化的输入，不能再作为结果列。").arg(Named(d, c)));
        for (std::size_t j = 0; j < i; ++j)
            if (r.columns[j] == c)
                return Refused(QStringLiteral("结果列%1重复了。").arg(Named(d, c)));
    }
    return {};
}

double SweepValue(double from, double to, int i, int n) {
    if (i <= 0) return from;
    if (i >= n - 1) return to;
    const double t = static_cast<double>(i) / (n - 1);
    // The difference of ends near the largest numbers overflows; weighting the ends does not.
    if (const double span = to - from; std::isfinite(span)) return from + span * t;
    return from * (1 - t) + to * t;
}

namespace {

// Step i: the case as given, with the step's value typed into the field and left. The session
// is the thread's, begun afresh from the given case.
SweepRow SweepStep(CaseSession& s, const CaseData& base, const SweepRequest& r, int i) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.Restart(base);
    SweepRow row;
    const double value = SweepValue(r.from, r.to, i, r.steps);
    const QString refused = s.SetValue(r.input, value);
    // A value the field did not take: the row shows the step's value, not the case's.
    row.input = refused.isEmpty() ? s.Data().SI(r.input) : value;
    row.message = refused.isEmpty() ? StepMessage(s) : refused;
    if (!s.Refusal().isEmpty() && !row.message.contains(s.Refusal()))
        row.message = s.Refusal() + QStringLiteral("；") + row.message;
    // Without a pass the fields hold the given case's results, which are not this step's.
    row.values.assign(r.columns.size(), nan);
    if (s.PassRan())
        for (std::size_t c = 0; c < r.columns.size(); ++c)
            row.values[c] = s.Data().Value(r.columns[c]).value_or(nan);
    return row;
}

// Steps of one run: long enough that handing a run over costs little beside its steps, short
// enough that the rows come steadily.
constexpr int kStepsPerRun = 64;

} // namespace

int RunSweepRows(const CaseData& d, const SweepRequest& r, const PassSettings& settings,
                 const PipeSeries& pipes, const SweepRowSink& take, const SweepProgress& progress,
                 int threads, std::shared_ptr<const model::FluidLibrary> fluids,
                 const SweepRowText& text) {
    // Step i's row, with its text when one is asked for.
    const auto step = [&](CaseSession& session, const CaseData& base, int i) {
        SweepRow row = SweepStep(session, base, r, i);
        if (text) row.text = text(row);
        return row;
    };
    if (const QString why = CheckSweep(d, r); !why.isEmpty()) throw Error(why);
    // The threads copy the case: every text it has is made first, so that no thread makes one
    // in the case they share.
    const CaseData base = d;
    for (std::size_t i = 0; i < m::kFieldCount; ++i)
        base.Text(static_cast<Field>(i));
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The property library keeps what it compiled for the records it was asked for: a case
    // with a linked side is worked on one thread.
    const bool linked = !base.Text(m::kAnnulusFields.library).empty() ||
                        !base.Text(m::kInnerFields.library).empty();
    if (fluids && linked) threads = 1;
    const int runs = (r.steps + kStepsPerRun - 1) / kStepsPerRun;
    threads = std::min(threads, runs);
    int taken = 0;
    if (threads <= 1) {
        CaseSession session(base, settings, pipes, fluids);
        session.StudyField(r.input);
        for (int i = 0; i < r.steps; ++i) {
            take(step(session, base, i));
            ++taken;
            if (progress && !progress(taken)) break;
        }
        return taken;
    }

    // Runs are taken in order by the workers; finished runs wait in `done` until the calling
    // thread has handed every run before them. A worker does not start a run more than
    // `ahead` runs past the one being handed.
    const int ahead = 4 * threads;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, std::vector<SweepRow>> done;
    int nextRun = 0, handing = 0;
    bool stop = false;
    std::exception_ptr failure;
    const auto work = [&] {
        std::optional<CaseSession> session;
        for (;;) {
            int run = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || nextRun < handing + ahead; });
                if (stop || nextRun >= runs) return;
                run = nextRun++;
            }
            std::vector<SweepRow> rows;
            try {
                const int first = run * kStepsPerRun,
                          last = std::min(r.steps, first + kStepsPerRun);
                rows.reserve(static_cast<std::size_t>(last - first));
                if (!session) {
                    session.emplace(base, settings, pipes, fluids);
                    session->StudyField(r.input);
                }
                for (int i = first; i < last; ++i)
                    rows.push_back(step(*session, base, i));
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            std::lock_guard lock(mutex);
            done.emplace(run, std::move(rows));
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    const auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& w : workers)
            w.join();
    };
    try {
        bool going = true;
        while (going && handing < runs) {
            std::vector<SweepRow> rows;
            {
                std::unique_lock lock(mutex);
                // The progress is told now and then while a run is awaited: a cancel is heard.
                while (!failure && done.find(handing) == done.end()) {
                    if (changed.wait_for(lock, std::chrono::milliseconds(50)) ==
                            std::cv_status::timeout &&
                        progress) {
                        lock.unlock();
                        going = progress(taken);
                        lock.lock();
                        if (!going) break;
                    }
                }
                if (failure || !going) break;
                const auto it = done.find(handing);
                rows = std::move(it->second);
                done.erase(it);
                ++handing;
            }
            changed.notify_all();
            for (SweepRow& row : rows) {
                take(std::move(row));
                ++taken;
                if (progress && !progress(taken)) {
                    going = false;
                    break;
                }
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (failure) std::rethrow_exception(failure);
    return taken;
}

std::vector<SweepRow> RunSweep(const CaseData& d, const SweepRequest& r,
                               const PassSettings& settings, const PipeSeries& pipes,
                               const SweepProgress& progress, int threads,
                               std::shared_ptr<const model::FluidLibrary> fluids) {
    std::vector<SweepRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(0, std::min(r.steps, kMaxSweepSteps))));
    RunSweepRows(
        d, r, settings, pipes, [&rows](SweepRow&& row) { rows.push_back(std::move(row)); },
        progress, threads, std::move(fluids));
    return rows;
}

QString ParseSweepText(const QString& text, SweepRequest& r) {
    const QString syntax = Refused(
        QStringLiteral("应写成 名称=起始值:终止值:步数（如 WrD=0.5:2:16），“%1”不是。").arg(text));
    const qsizetype eq = text.indexOf(QChar('='));
    if (eq <= 0) return syntax;
    const QStringList parts = text.mid(eq + 1).split(QChar(':'));
    if (parts.size() != 3) return syntax;
    const QString name = text.left(eq).trimmed();
    const std::optional<Field> f = m::FindField(name.toStdString());
    if (!f) return Refused(QStringLiteral("没有名为“%1”的数值字段。").arg(name));
    const std::optional<double> from = ReadNumber(parts[0]), to = ReadNumber(parts[1]);
    if (!from) return Refused(QStringLiteral("起始值“%1”不是有效的数字。").arg(parts[0]));
    if (!to) return Refused(QStringLiteral("终止值“%1”不是有效的数字。").arg(parts[1]));
    bool ok = false;
    const int steps = parts[2].trimmed().toInt(&ok);
    if (!ok || steps < 2 || steps > kMaxSweepSteps)
        return Refused(QStringLiteral("步数必须是 2 到 %1 之间的整数（含起止两点），“%2”不是。")
                           .arg(kMaxSweepSteps)
                           .arg(parts[2]));
    r.input = *f;
    r.from = *from;
    r.to = *to;
    r.steps = steps;
    return {};
}

QString ParseSweepColumns(const QString& text, std::vector<Field>& columns) {
    std::vector<Field> out;
    for (const QString& part : text.split(QChar(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty()) return Refused(QStringLiteral("结果列“%1”中有空的名称。").arg(text));
        const std::optional<Field> f = m::FindField(name.toStdString());
        if (!f) return Refused(QStringLiteral("没有名为“%1”的数值字段。").arg(name));
        out.push_back(*f);
    }
    columns = std::move(out);
    return {};
}

QString SIUnitOf(Field f) {
    const m::UnitKind kind = m::Info(f).unit;
    // Pressures are given in pascal rather than the list's first item, N/m2.
    if (kind == m::UnitKind::Pressure) return QStringLiteral("Pa");
    return Q(m::TrimBlanks(m::UnitsOf(kind).items[0].unit));
}

QString SweepCsvHeader(const SweepRequest& r) {
    const auto head = [](Field f) {
        return CsvCell(QStringLiteral("%1 [%2]").arg(Q(m::Name(f)), SIUnitOf(f)));
    };
    QString out = head(r.input);
    for (const Field c : r.columns)
        out += QChar(',') + head(c);
    return out + QStringLiteral(",message\n");
}

QString SweepCsvLine(const SweepRequest& r, const SweepRow& row) {
    QString out;
    out.reserve(static_cast<qsizetype>(24 * (r.columns.size() + 1) + row.message.size() + 4));
    AppendCsvNumber(out, row.input);
    for (std::size_t c = 0; c < r.columns.size(); ++c) {
        out += QChar(',');
        AppendCsvNumber(out, row.values[c]);
    }
    out += QChar(',');
    out += CsvCell(row.message);
    out += QChar('\n');
    return out;
}

QString SweepCsv(const SweepRequest& r, const std::vector<SweepRow>& rows) {
    QString out = SweepCsvHeader(r);
    for (const SweepRow& row : rows)
        out += SweepCsvLine(r, row);
    return out;
}

} // namespace tubalon::engine
