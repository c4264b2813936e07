// A parametric study: one input field of a case stepped linearly from one value to another,
// the case worked at each step as a user would type the value and leave the field, and a few
// result fields read after each step. It works on a copy of the case; the case given stays as
// it is. Values are SI (the first unit of each field's list; pressures in Pa).
#pragma once

#include "core/PipeSeries.h"
#include "engine/Pass.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tubalon::engine {

inline constexpr int kMaxSweepSteps = 1000000;
// Steps the window's study page shows in its table.
inline constexpr int kMaxShownSweepSteps = 100000;
// Result columns the window's sweep page offers; a sweep itself takes any number.
inline constexpr int kMaxSweepColumns = 4;

struct SweepRequest {
    Field input = Field::Count;
    double from = 0, to = 0; // SI
    int steps = 0;           // at least 2; both ends are steps
    std::vector<Field> columns;
};

struct SweepRow {
    double input = 0; // SI value the field took
    // SI values of the columns in request order; NaN where the field holds no value.
    std::vector<double> values;
    // What the step had to say (refusals, warnings, the error that ended it, why it did not
    // complete), one line; empty when it completed without a word.
    QString message;
    // The row as the caller's SweepRowText wrote it, on the thread that worked the step.
    QString text;
};

// The input fields a sweep can step on this case: enabled, editable inputs, neither computed
// nor solved, in the page's Enter order.
std::vector<Field> SweepInputs(const CaseData& d);
// The columns shown when none are chosen: QaD, KaD, LaD (design) or CsD (rating), DpsD.
std::vector<Field> DefaultSweepColumns(const CaseData& d);

// Empty when the request can run on the case, else why not, for the user.
QString CheckSweep(const CaseData& d, const SweepRequest& r);

// The value of step i of n from `from` to `to`, both ends exact; finite for any finite ends.
double SweepValue(double from, double to, int i, int n);

// Called after each step with the steps done; false stops the sweep.
using SweepProgress = std::function<bool(int done)>;

// Takes the rows in step order as they are done.
using SweepRowSink = std::function<void(SweepRow&& row)>;
// Writes a row's text (SweepRow::text) where the step was worked, so that the threads share
// that work too; called on several threads at once.
using SweepRowText = std::function<QString(const SweepRow& row)>;
// Runs the checked request on copies of the case, one row per step, the steps shared among
// `threads` threads (0: one for each core) in runs of consecutive steps. The rows reach
// `take` and the count `progress` in step order on the calling thread; a few runs at most
// wait there, so that memory stays bounded however many steps there are. The rows are those
// of one thread. The linked sides read `fluids`. Returns the rows taken. Raises
// tubalon::Error with CheckSweep's message for a request it refuses.
int RunSweepRows(const CaseData& d, const SweepRequest& r, const PassSettings& settings,
                 const PipeSeries& pipes, const SweepRowSink& take,
                 const SweepProgress& progress = {}, int threads = 0,
                 std::shared_ptr<const model::FluidLibrary> fluids = {},
                 const SweepRowText& text = {});
// The same, the rows collected.
std::vector<SweepRow> RunSweep(const CaseData& d, const SweepRequest& r,
                               const PassSettings& settings, const PipeSeries& pipes,
                               const SweepProgress& progress = {}, int threads = 0,
                               std::shared_ptr<const model::FluidLibrary> fluids = {});

// ---- text forms -----------------------------------------------------------------------

// "WrD=0.5:2:16" read into the request's input, ends and steps; empty when it reads, else why
// not. Whether the field can be stepped is CheckSweep's.
QString ParseSweepText(const QString& text, SweepRequest& r);
// "WtD,LaD" read into the columns; empty when every name is a field, else why not.
QString ParseSweepColumns(const QString& text, std::vector<Field>& columns);

// The unit of a field's SI values: "kg/s", "Pa", "W/(m2.K)".
QString SIUnitOf(Field f);
// CSV of the rows: a header of names with SI units ("WrD [kg/s]"), the columns, "message";
// values with 15 significant digits, an empty cell for no value; lines end with "\n".
QString SweepCsv(const SweepRequest& r, const std::vector<SweepRow>& rows);
// Its header line and one row's line, for writing the rows as they come.
QString SweepCsvHeader(const SweepRequest& r);
QString SweepCsvLine(const SweepRequest& r, const SweepRow& row);

} // namespace tubalon::engine
