#include "calc/Driver.h"

#include "refdata/ChoiceTables.h"
#include "refdata/Params.h"
#include "refdata/PipeSeries.h"
#include "units/Colors.h"
#include "units/Controls.h"
#include "units/EditD.h"
#include "units/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <array>
#include <cmath>

namespace tubalon {

namespace m = tubalon::model;
using m::Control;
using m::Field;

namespace {

// The case's field of each model field, in the model's order.
constexpr std::array<TEditD * Case::*, m::kFieldCount> kFieldOf = {
#define TUBALON_FIELD_MEMBER(stem) &Case::stem##D,
    TUBALON_MODEL_FIELD_STEMS(TUBALON_FIELD_MEMBER)
#undef TUBALON_FIELD_MEMBER
};

std::string Utf8(const QString& s) {
    return s.toStdString();
}

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

m::LengthMeaning LengthMeaningOf(const QString& caption) {
    for (m::LengthMeaning l : {m::LengthMeaning::CoilDiameter, m::LengthMeaning::KettleHeight,
                               m::LengthMeaning::KettleLength})
        if (caption == FromUtf8(m::CaptionOf(l))) return l;
    return m::LengthMeaning::PassLength;
}

void ReadMaterial(const QComboBox* list, Control id, m::CaseData& d) {
    // A value that is not a number is told by the step that reads it.
    d.SetMaterial(id, list ? list->currentIndex() : -1,
                  MaterialOf(list ? list->currentText() : QString()));
}

// A plain edit: its text, and its colour and read-only state as a case file stores them.
void ReadText(const QLineEdit* edit, Control id, m::CaseData& d) {
    d.SetText(id, edit ? Utf8(edit->text()) : std::string());
    if (!edit) return;
    d.SetColor(id, ColorOf(edit));
    d.SetReadOnly(id, edit->isReadOnly());
}

// The control of the case that stands for id (null when the case has none bound).
QWidget* WidgetOf(const Case& c, Control id) {
    const std::array<QWidget*, m::kControlCount> widgets = {
        c.FlowType, c.CalTypeD, c.CsminD, c.EditLHysysName, c.CBAuto, c.ShapeD, c.LayType, c.SmD,
        c.PmD,      c.PhrD,     c.HTrD,   c.LarD,           c.CmtsD,  c.PhtD,   c.HTtD,    c.LatD,
        c.CmttD,    c.TmD,      c.MixtD};
    return widgets[m::Index(id)];
}

// What the report reads besides the calculation's inputs: each field's unit selector, the
// enabled states of the other controls, the notes and the Hysys name.
void ReadShown(const Case& c, m::CaseData& d) {
    for (std::size_t i = 0; i < m::kFieldCount; ++i)
        if (const QComboBox* u = c.units[i])
            d.SetUnitIndex(static_cast<Field>(i), u->currentIndex());
    for (std::size_t i = 0; i < m::kControlCount; ++i)
        if (const QWidget* w = WidgetOf(c, static_cast<Control>(i)))
            d.SetEnabled(static_cast<Control>(i), w->isEnabled());
    ReadText(c.EditLHysysName, Control::EditLHysysName, d);
    if (c.CmtsD) d.SetText(Control::CmtsD, Utf8(c.CmtsD->toPlainText()));
    if (c.CmttD) d.SetText(Control::CmttD, Utf8(c.CmttD->toPlainText()));
}

void WriteText(QLineEdit* edit, Control id, const m::CaseData& before, const m::CaseData& d) {
    if (edit && d.Text(id) != before.Text(id)) edit->setText(FromUtf8(d.Text(id)));
}

// Shows in the controls what the pass changed in the model.
void WriteBack(Case& c, const m::CaseData& before, const m::CaseData& d,
               const std::bitset<m::kFieldCount>& ownColor) {
    for (std::size_t i = 0; i < m::kFieldCount; ++i) {
        TEditD* e = c.*kFieldOf[i];
        if (!e) continue;
        const auto f = static_cast<Field>(i);
        const bool text = d.Text(f) != before.Text(f);
        const bool provenance = d.ProvenanceOf(f) != before.ProvenanceOf(f);
        const bool readOnly = d.ReadOnly(f) != before.ReadOnly(f);
        if (!text && !provenance && !readOnly) continue;
        if (text) e->setText(FromUtf8(d.Text(f)));
        // A colour the program never writes stays until the pass rewrites the field.
        if (provenance || (ownColor.test(i) && text)) SetColorOf(e, m::ColorOf(d.ProvenanceOf(f)));
        if (readOnly) e->setReadOnly(d.ReadOnly(f));
        if (d.ReadOnly(f) && text)
            e->setCursor(Qt::ForbiddenCursor);
        else if (readOnly)
            e->unsetCursor();
    }
    WriteText(c.HTrD, Control::HTrD, before, d);
    WriteText(c.HTtD, Control::HTtD, before, d);
}

} // namespace

void ReadCase(const Case& c, m::CaseData& d) {
    for (std::size_t i = 0; i < m::kFieldCount; ++i) {
        const TEditD* e = c.*kFieldOf[i];
        if (!e) continue;
        const auto f = static_cast<Field>(i);
        d.SetText(f, {});
        d.SetFactor(f, e->Exchange());
        d.SetText(f, Utf8(e->text()));
        // The colour as shown: its provenance, and a colour the program never writes kept.
        d.SetColor(f, ColorOf(e));
        d.SetEnabled(f, e->isEnabled());
        d.SetReadOnly(f, e->isReadOnly());
    }
    if (c.SlD) d.lengthMeaning = LengthMeaningOf(c.SlD->Caption());
    const auto choice = [&d](Control id, const QComboBox* list) {
        d.SetChoice(id, list ? list->currentIndex() : -1);
    };
    choice(Control::ShapeD, c.ShapeD);
    choice(Control::CalTypeD, c.CalTypeD);
    choice(Control::CsminD, c.CsminD);
    choice(Control::PhrD, c.PhrD);
    choice(Control::PhtD, c.PhtD);
    choice(Control::MixtD, c.MixtD);
    d.SetChoice(Control::FlowType, c.FlowType ? c.FlowType->ItemIndex() : -1);
    d.SetChoice(Control::LayType, c.LayType ? c.LayType->ItemIndex() : -1);
    d.SetAutoPipes(c.CBAuto && c.CBAuto->isChecked());
    ReadMaterial(c.TmD, Control::TmD, d);
    ReadMaterial(c.SmD, Control::SmD, d);
    ReadMaterial(c.PmD, Control::PmD, d);
    ReadText(c.HTrD, Control::HTrD, d);
    ReadText(c.HTtD, Control::HTtD, d);
    ReadText(c.LarD, Control::LarD, d);
    ReadText(c.LatD, Control::LatD, d);
    ReadShown(c, d);
}

void ShowCase(Case& c, const m::CaseData& d) {
    const auto list = [](QComboBox* l, int index) {
        if (l) l->setCurrentIndex(index);
    };
    const auto edit = [&d](QLineEdit* e, Control id) {
        if (!e) return;
        e->setText(FromUtf8(d.Text(id)));
        e->setEnabled(d.Enabled(id));
        e->setReadOnly(d.ReadOnly(id));
        SetColorOf(e, d.Color(id));
    };
    // A radio group or tick that changes reacts as a click.
    const auto radio = [&d](TRadioGroup* g, Control id) {
        if (!g || g->ItemIndex() == d.Choice(id)) return;
        g->SetItemIndex(d.Choice(id));
        emit g->Clicked();
    };
    for (const m::CaseItem& item : m::CaseFileOrder()) {
        if (item.isField) {
            const Field f = item.field();
            TEditD* e = c.*kFieldOf[m::Index(f)];
            if (!e) continue;
            // The factor before the text, which replaces what the factor converted.
            e->SetExchange(d.Factor(f));
            e->setText(FromUtf8(d.Text(f)));
            e->setEnabled(d.Enabled(f));
            e->setReadOnly(d.ReadOnly(f));
            SetColorOf(e, d.Color(f));
            list(c.units[m::Index(f)], d.Unit(f));
            continue;
        }
        // Every control takes its enabled state; then what it holds.
        const Control id = item.control();
        QWidget* w = WidgetOf(c, id);
        if (w) w->setEnabled(d.Enabled(id));
        switch (m::Info(id).kind) {
        case m::ControlKind::List:
            list(qobject_cast<QComboBox*>(w), d.Choice(id));
            break;
        case m::ControlKind::RadioGroup:
            radio(qobject_cast<TRadioGroup*>(w), id);
            break;
        case m::ControlKind::CheckBox:
            if (auto* box = qobject_cast<QCheckBox*>(w);
                box && box->isChecked() != (d.Choice(id) == 1)) {
                box->setChecked(d.Choice(id) == 1);
                emit box->clicked(box->isChecked());
            }
            break;
        case m::ControlKind::Edit:
            edit(qobject_cast<QLineEdit*>(w), id);
            break;
        case m::ControlKind::Note:
            if (auto* note = qobject_cast<QTextEdit*>(w)) note->setPlainText(FromUtf8(d.Text(id)));
            break;
        }
    }
}

TEditD* FieldOf(const Case& c, m::Field f) {
    return c.*kFieldOf[m::Index(f)];
}

CalcResult RunCalculation(Case& c, CalcState& s) {
    static const PipeSeries noPipes;
    m::CaseData d;
    ReadCase(c, d);
    std::bitset<m::kFieldCount> ownColor;
    for (std::size_t i = 0; i < m::kFieldCount; ++i)
        if (const TEditD* e = c.*kFieldOf[i]; e && !m::ProvenanceOfColor(ColorOf(e)))
            ownColor.set(i);
    d.memory.temperaturesChanged = s.temperaturesChanged;
    d.memory.flowChanged = s.flowTypeChanged;
    const m::CaseData before = d;
    const engine::PassSettings settings = SettingsOf(c.params);
    // The marks as the pass left them: showing its results marks the temperatures again.
    const auto done = [&] {
        WriteBack(c, before, d, ownColor);
        s.temperaturesChanged = d.memory.temperaturesChanged;
        s.flowTypeChanged = d.memory.flowChanged;
        if (s.pipesChosen && c.pipeOrderReset) c.pipeOrderReset(c.pipeOrderContext);
    };
    try {
        const CalcResult r = engine::RunPass(d, s, settings, c.pipes ? *c.pipes : noPipes);
        done();
        return r;
    } catch (...) {
        done();
        throw;
    }
}

} // namespace tubalon
