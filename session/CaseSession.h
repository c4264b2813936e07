// A case worked as a user works the main window, without widgets: a control is set and left
// and the handler the window runs for it runs on the case model (the input rules, the checks
// of numbers, plausibility, diameters and pitch, the calculation). What the window would show
// in message boxes is collected instead.
#pragma once

#include "core/PipeSeries.h"
#include "engine/Pass.h"
#include "model/CaseRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tubalon::engine {

// A message box the window would show.
struct SessionMessage {
    enum class Kind { Information, Warning, Error };
    Kind kind = Kind::Information;
    QString title;
    QString text;
    // What it is about, for a program reading it: "diameters", "pitch", "calc-warning",
    // "calc-error", "implausible", "bad-number"; and the field concerned, Count for none.
    QString code;
    Field field = Field::Count;
    bool operator==(const SessionMessage&) const = default;
};

// An implausible input of the case.
struct InputIssue {
    Field field = Field::Count;
    bool refused = false; // refused, else only warned about
    QString message; // "环境温度：-300 °C 等于或低于绝对零度（-273.15 °C），请改正。"
};

// The issues of the case's filled input fields (enabled, editable, neither computed nor
// solved), in the order of the page's fields; in simulation an outlet temperature given is
// refused.
QList<InputIssue> CheckInputs(const CaseData& d);
// Why a simulation refuses an outlet temperature given as an input ("出口温度（外管）：60 °C
// 模拟型由入口温度求出口温度，出口温度不能给定，请清空。").
QString GivenOutletMessage(const CaseData& d, Field f);

class CaseSession {
public:
    explicit CaseSession(PassSettings settings = {}, PipeSeries pipes = {},
                         std::shared_ptr<const model::FluidLibrary> fluids = {});
    // A session of the case d, as a fresh one that was given d.
    CaseSession(const CaseData& d, PassSettings settings, PipeSeries pipes = {},
                std::shared_ptr<const model::FluidLibrary> fluids = {});

    // Back to a fresh session given d, with the settings, pipe table and library it has: a
    // study works each step on one session this way without building a new one.
    void Restart(const CaseData& d);
    // A study restarts from one case and sets only f each step: the numbers and plausibility of
    // the other inputs, which f does not bear on, are checked once now, and each step checks
    // what f bears on. Restart keeps it; the messages are those of checking every input.
    void StudyField(Field f);

    // Acts on a control as a user would: a field or edit gets the text typed and is left; a
    // list, unit selector or radio group gets item VALUE picked; a check box is set (1/0) and
    // left. Returns an error text for an unknown, disabled or read-only control or a bad
    // value, else empty.
    QString Set(const QString& name, const QString& value);
    // The two halves of Set, as the window sees them: Enter changes the control (typing into a
    // field, picking an item, clicking) without leaving it; Leave runs what leaving it does
    // (the calculation, the diameter or pitch check). Same refusals as Set.
    QString Enter(const QString& name, const QString& value);
    QString Leave(const QString& name);
    // A numeric field gets the SI value typed in its unit and is not left.
    QString EnterValue(Field f, double si);
    // Set for each "NAME=VALUE" in order; stops at the first error and returns it.
    QString SetAll(const QStringList& assignments);
    // A numeric field gets the SI value typed in its unit (the 15-digit form) and is left.
    // The same refusals as Set, and one for a value its unit cannot show.
    QString SetValue(Field f, double si);

    // What leaving a field that calculates does: a text that is not a number is told once per
    // edit and stops it, implausible values are told once and a refused one stops it; then
    // the calculation call, its warnings and the error that ended it.
    void Calculate();
    // While paused (a case being applied) the calculation does not run; the rules do.
    void SetCalculationPaused(bool paused) { paused_ = paused; }
    // After a case was opened: every implausible input told in one message headed by intro;
    // what was told before is forgotten.
    void ReviewInputs(const QString& intro);

    // The settings and the pipe table the calculation reads from now on.
    void SetSettings(PassSettings settings) { settings_ = std::move(settings); }
    void SetPipes(PipeSeries pipes) { pipes_ = std::move(pipes); }
    // The property library the linked sides (LibrD, LibtD) read; none: they keep their values.
    void SetFluids(std::shared_ptr<const model::FluidLibrary> fluids) {
        fluids_ = std::move(fluids);
    }
    const std::shared_ptr<const model::FluidLibrary>& Fluids() const { return fluids_; }

    // Where the user is sent back after the last action: the field whose bad number was told
    // (its text selected), the field just left when the case refused it (implausible, pipes
    // that do not fit), the pitch below 1.0. Taking it forgets it.
    struct SendBack {
        Field field = Field::Count;
        bool selectText = false;
    };
    std::optional<SendBack> TakeSendBack() { return std::exchange(sendBack_, std::nullopt); }

    // Completeness as the status bar shows it; a call that did not complete is never 100 %.
    model::Progress Progress() const;

    CaseData& Data() { return d_; }
    const CaseData& Data() const { return d_; }
    PassState& State() { return state_; }
    const PassState& State() const { return state_; }
    const QList<SessionMessage>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    // Passes of the last calculation call; whether it reached the pass bound.
    int LastPasses() const { return lastPasses_; }
    bool BoundHit() const { return boundHit_; }
    // Calculation calls that reached the pass since the session was made.
    int CalculationCount() const { return calculations_; }
    // A calculation call reached the pass since the session was made: the results are its.
    bool PassRan() const { return passRan_; }
    // Why the last calculation did not run for an implausible input ("输入不合理，没有计算：…"),
    // empty once one ran.
    const QString& Refusal() const { return refusal_; }

private:
    QString EnterField(Field f, const QString& value);
    QString EnterUnit(Field f, const QString& value);
    QString EnterControl(model::Control c, const QString& name, const QString& value);
    QString EntryRefusal(Field f) const;
    void RunExit(model::OnExit exit);
    void CheckDiameters();
    void CheckPitch();
    // The field's SI value; a bad number is told (once per edit) and empty returned.
    std::optional<double> ValueOrTell(Field f);
    void ReportBadNumber(std::optional<Field> f, const QString& message);
    // Tells the implausible inputs not told yet; the first refused field, if any.
    std::optional<Field> GuardInputs();
    // CheckInputs of the case, or of a study's field with the others as StudyField found them.
    QList<InputIssue> InputIssues() const;
    void Tell(SessionMessage::Kind kind, const QString& title, const QString& text,
              const QString& code, Field field = Field::Count);
    // A changed text of the field whose bad number was told lets it be told again.
    void NoteTextChanges();

    CaseData d_;
    PassState state_;
    PassSettings settings_;
    PipeSeries pipes_;
    std::shared_ptr<const model::FluidLibrary> fluids_;
    QList<SessionMessage> messages_;
    std::optional<Field> badField_;
    std::string badText_;
    std::array<QString, model::kFieldCount> told_; // "text|unit" last told of each field
    QString refusal_;
    std::optional<Field> leaving_; // the field whose exit runs
    std::optional<SendBack> sendBack_;
    struct Study {
        Field field = Field::Count;
        std::vector<Field> checked; // the fields whose check reads `field`
        QList<InputIssue> others;   // the issues of every other field, in page order
        std::vector<Field> numbers; // `field` and the texts that are not numbers, page order
    };
    std::optional<Study> study_;
    int lastPasses_ = 0;
    bool boundHit_ = false;
    bool passRan_ = false;
    int calculations_ = 0;
    bool paused_ = false;
};

} // namespace tubalon::engine
