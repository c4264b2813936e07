// A pass that restarts from the step that reads what changed gives what a pass that always
// restarts from the first step gives, to the last digit: every example, as opened and after
// the edits a user makes most.
#include "casefile/CaseFileModel.h"
#include "core/PipeSeries.h"
#include "engine/Pass.h"
#include "model/CaseRules.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tubalon;
using model::Field;

namespace {

bool Open(const QString& path, model::CaseData& d) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    const casefile::CaseFileRead read = casefile::ReadCaseFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), d,
        casefile::ShippedMaterials());
    if (read.verdict != casefile::CaseFileRead::Verdict::Staged) return false;
    read.staged.ApplyTo(d);
    model::ApplyOpenedCaseRules(d);
    return true;
}

// The edit, as the text a field gets; an empty name leaves the case as opened.
struct Edit {
    Field field;
    double factor; // the field's value times this
};

std::string Calculated(model::CaseData d, bool fullRestarts, const Edit* edit, int& steps) {
    const engine::PassSettings settings = engine::ShippedPassSettings();
    const PipeSeries pipes;
    engine::PassState s;
    s.fullRestarts = fullRestarts;
    std::string told;
    const auto run = [&] {
        try {
            steps += engine::RunPass(d, s, settings, pipes).steps;
        } catch (const std::exception& e) {
            told += e.what();
        }
    };
    run();
    if (edit && d.HasValue(edit->field)) {
        d.SetValue(edit->field, d.SI(edit->field) * edit->factor);
        run();
    }
    // What the call said and what each side's film rests on count too.
    std::string all =
        told + "|" + s.incomplete.toStdString() + "|" + s.warnings.join(QChar('\n')).toStdString();
    for (const kernel::FlowInfo* f : {&s.annulusFlow, &s.innerFlow}) {
        all += "|" + f->correlation + "/" + std::to_string(f->h) + "/" + f->friction;
        for (const std::string& w : f->warnings)
            all += "/" + w;
    }
    for (std::size_t i = 0; i < model::kFieldCount; ++i) {
        const auto f = static_cast<Field>(i);
        all += "|" + std::string(model::Name(f)) + "=" + std::string(d.Text(f)) + "/" +
               std::to_string(static_cast<int>(d.ProvenanceOf(f)));
    }
    return all;
}

TEST(DependencyRestarts, GiveWhatFullRestartsGive) {
    const Edit edits[] = {
        {Field::WrD, 1.1}, {Field::WrD, 0.5}, {Field::Tr1D, 1.05}, {Field::Tt1D, 0.9},
        {Field::SlD, 1.3}, {Field::BpD, 2},   {Field::TaD, 0.5},   {Field::dioD, 0.9},
    };
    const QStringList files = QDir(TUBALON_EXAMPLES_DIR).entryList({"*.cdp"}, QDir::Files);
    ASSERT_GE(files.size(), 8);
    int fewer = 0, stepsFull = 0, stepsDependent = 0;
    for (const QString& name : files) {
        model::CaseData d;
        ASSERT_TRUE(Open(QStringLiteral(TUBALON_EXAMPLES_DIR "/") + name, d)) << name.toStdString();
        for (int e = -1; e < static_cast<int>(std::size(edits)); ++e) {
            const Edit* edit = e < 0 ? nullptr : &edits[e];
            int full = 0, dependent = 0;
            const std::string a = Calculated(d, true, edit, full);
            const std::string b = Calculated(d, false, edit, dependent);
            EXPECT_EQ(a, b) << name.toStdString() << " edit " << e;
            EXPECT_LE(dependent, full) << name.toStdString() << " edit " << e;
            fewer += dependent < full;
            stepsFull += full;
            stepsDependent += dependent;
        }
    }
    // The restarts that follow what changed save steps on the examples.
    EXPECT_GT(fewer, 0);
    EXPECT_LT(stepsDependent, stepsFull);
}

} // namespace
