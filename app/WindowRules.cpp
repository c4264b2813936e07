// The main window's input rules: what the shape, placement, phase, calculation type, automatic
// pipes and flow type enable or mark, the diameter and pitch checks, and the modified mark.
#include "app/UnitMain.h"

#include "units/Colors.h"
#include "units/ComboBoxU.h"
#include "units/Controls.h"
#include "units/EditD.h"
#include "units/Errors.h"
#include "units/Messages.h"
#include "units/NumberFormat.h"
#include "units/Tools2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace tubalon {
namespace {

QWidget* Named(QObject* root, const QString& name) {
    return root->findChild<QWidget*>(name);
}

QList<QWidget*> NamedList(QObject* root, std::initializer_list<const char*> names) {
    QList<QWidget*> out;
    for (const char* n : names)
        out << Named(root, QString::fromLatin1(n));
    return out;
}

// The pass length's caption on a kettle: its length lying, its height standing.
QString KettleLengthCaption(const TRadioGroup* placement) {
    return placement->CurrentText() == QStringLiteral("卧式") ? QStringLiteral("釜长度")
                                                              : QStringLiteral("釜高度");
}

} // namespace

void TFormTubalon::ApplyCaseRules() {
    calcType_ = case_.CalTypeD->currentIndex();
    if (auto* p = findChild<QWidget*>(QStringLiteral("PhrD"))) PhaseChanged(p);
    if (auto* p = findChild<QWidget*>(QStringLiteral("PhtD"))) PhaseChanged(p);
    ShapeChanged();
    ShowProgress();
    ShowProfile();
}

void TFormTubalon::ShapeChanged() {
    const int s = case_.ShapeD->currentIndex();
    EnableGroup(NamedList(this, {"DspL", "DspD", "DspU", "SBP3"}), s == 1, clWindow);
    EnableGroup(NamedList(this, {"TimeL", "TimeD", "TimeU"}), s == 2, clWindow);
    EnableGroup({case_.LayType}, s == 2, clWindow);
    EnableGroup(NamedList(this, {"MixtL", "MixtD", "BetatL", "BetatD", "BetatU", "MbtL", "MbtD",
                                 "MbtU", "TbtL", "TbtD", "TbtU"}),
                s == 2, clWindow);
    if (auto* box = findChild<QWidget*>(QStringLiteral("GBKettle"))) box->setVisible(s == 2);
    // The batch time is a result: enabled with the kettle, never an input.
    if (case_.TbtD->isEnabled()) {
        case_.TbtD->setReadOnly(true);
        SetColorOf(case_.TbtD, case_.TbtD->text().isEmpty() ? clBtnFace : clComputed);
    }
    ApplyAgitatorRule();
    auto* sl = findChild<QLabel*>("SlL");
    if (s == 0) {
        sl->setText(QStringLiteral("单程管长"));
    } else if (s == 1) {
        sl->setText(QStringLiteral("盘管直径"));
        if (TrimText(case_.DspD->text()).isEmpty()) case_.DspD->setText("1.5");
    } else if (s == 2) {
        sl->setText(KettleLengthCaption(case_.LayType));
    }
}

void TFormTubalon::ApplyAgitatorRule() {
    const bool stirred = case_.ShapeD->currentIndex() == 2 && case_.MixtD->currentIndex() > 0;
    EnableGroup(NamedList(this, {"DmixtL", "DmixtD", "DmixtU", "NmixtL", "NmixtD", "NmixtU", "MtwL",
                                 "MtwD", "MtwU"}),
                stirred, clWindow);
}

void TFormTubalon::AgitatorChanged() {
    ApplyAgitatorRule();
    MarkModified();
}

void TFormTubalon::ResetLaterControls() {
    // As on a fresh page: no agitator; the kettle's own fields empty in their first unit, grey
    // and off (all of them are off until the kettle is picked).
    for (const model::CaseItem& item :
         model::CaseFileOrder().subspan(model::kOriginalCaseItemCount)) {
        const QString name =
            QString::fromLatin1(item.name().data(), static_cast<qsizetype>(item.name().size()));
        if (!item.isField) {
            const model::ControlInfo& info = model::Info(item.control());
            if (auto* list = findChild<QComboBox*>(name)) {
                list->setCurrentIndex(info.initialIndex);
                list->setEnabled(false);
            }
            if (QWidget* label = Named(
                    this, QString::fromLatin1(info.label.data(), qsizetype(info.label.size()))))
                label->setEnabled(false);
            continue;
        }
        TEditD* f = fields_.value(name);
        if (!f) continue;
        f->setText(QString());
        SetColorOf(f, clBtnFace);
        f->setEnabled(false);
        f->setReadOnly(model::Info(item.field()).look == model::Look::OffResult);
        if (QWidget* label = f->MyLabel()) label->setEnabled(false);
        if (auto* unit = qobject_cast<TComboBoxU*>(case_.units[model::Index(item.field())])) {
            unit->Loaded();
            unit->setEnabled(false);
        }
    }
}

void TFormTubalon::PlacementChanged() {
    findChild<QLabel*>("SlL")->setText(KettleLengthCaption(case_.LayType));
    modified_ = true;
    Recalculate();
}

void TFormTubalon::PhaseChanged(QWidget* phaseList) {
    if (phaseList == case_.PhrD) {
        EnableGroup(
            NamedList(this, {"SBP1v", "DHrL", "DHrD", "DHrU", "DrvL", "DrvD", "DrvU", "MrvL",
                             "MrvD", "MrvU", "UrvL", "UrvD", "UrvU", "LarL", "LarD", "LarU"}),
            case_.PhrD->currentIndex() == 1, clWindow);
    } else if (phaseList == case_.PhtD) {
        EnableGroup(NamedList(this, {"SBP2v", "DHtL", "DHtD", "DhtU", "dtvL", "dtvD", "dtvU",
                                     "MtvL", "MtvD", "MtvU", "UtvL", "UtvD", "UtvU", "PtvL", "PtvD",
                                     "PtvU", "LatL", "LatD", "LatU"}),
                    case_.PhtD->currentIndex() == 1, clWindow);
    }
    // The vapour velocity is a result: enabled with its side, but never an input, and a
    // velocity already computed keeps its look (an opened case reads back unchanged).
    for (TEditD* v : {case_.UrvD, case_.UtvD}) {
        if (!v->isEnabled()) continue;
        v->setReadOnly(true);
        SetColorOf(v, v->text().isEmpty() ? clBtnFace : clComputed);
    }
    MarkModified();
}

void TFormTubalon::ClearComputedFields() {
    for (TEditD* f : NumericFields())
        if (ColorOf(f) == clComputed) ClearComputed(f);
}

void TFormTubalon::CalcTypeChanged() {
    const int mode = case_.CalTypeD->currentIndex();
    const bool d = mode == 0;
    MarkComputed({case_.mD}, d, clComputed);
    const bool changed = case_.CBAuto->isChecked() != d;
    case_.CBAuto->setChecked(d);
    case_.CBAuto->setEnabled(d);
    if (changed) AutoPipesChanged();
    // Simulation solves both outlets; entering it, what the balance had solved is given.
    const bool simulation = mode == kSimulation;
    if (simulation != (calcType_ == kSimulation)) {
        MarkComputed({case_.Tr2D, case_.Tt2D}, simulation, clComputed);
        if (simulation)
            for (TEditD* f : {case_.WrD, case_.CprD, case_.Tr1D, case_.DHrD, case_.WtD, case_.CptD,
                              case_.Tt1D, case_.DHtD})
                if (ColorOf(f) == clSolved) MarkComputed({f}, false, clComputed);
    }
    calcType_ = mode;
}

void TFormTubalon::AutoPipesChanged() {
    MarkComputed({case_.diiD, case_.dioD, case_.doiD, case_.dooD}, case_.CBAuto->isChecked(),
                 clComputed);
}

void TFormTubalon::FlowTypeChanged() {
    state_.flowTypeChanged = true;
}

void TFormTubalon::TemperatureChanged() {
    state_.temperaturesChanged = true;
    SetModified(true);
}

void TFormTubalon::MarkModified() {
    SetModified(true);
}

void TFormTubalon::CheckDiameters(QWidget* field) {
    if (restoringFocus_ || inCalculation_) return;
    TEditD* d[] = {case_.dooD, case_.doiD, case_.dioD, case_.diiD};
    bool all = true;
    for (TEditD* f : d)
        all = all && !TrimText(f->text()).isEmpty();
    if (all) {
        bool failed = false;
        try {
            const double Do = case_.dooD->GetSIValue(), Di = case_.doiD->GetSIValue();
            const double dout = case_.dioD->GetSIValue(), din = case_.diiD->GetSIValue();
            auto fail = [&](const QString& text) {
                ShowMessage(this, MsgKind::Warning, QStringLiteral("Tubalon"), text);
                failed = true;
            };
            if (!(Do > Di)) fail(QStringLiteral("外管：外径必须大于内径！"));
            if (!(Di > dout)) fail(QStringLiteral("外管内径必须大于内管外径！"));
            if (!(dout > din)) fail(QStringLiteral("内管：外径必须大于内径！"));
        } catch (const EConvertError& e) {
            ReportBadNumber(fields_.value(e.fieldName()), e.message());
            return;
        }
        if (failed) {
            RestoreFocus(field);
            return;
        }
    }
    Recalculate();
}

void TFormTubalon::CheckPitch() {
    if (restoringFocus_ || inCalculation_) return;
    if (!case_.DspD->text().isEmpty()) {
        double v = 0;
        try {
            v = case_.DspD->GetSIValue();
        } catch (const EConvertError& e) {
            ReportBadNumber(case_.DspD, e.message());
            return;
        }
        if (v < 1) {
            RestoreFocus(case_.DspD);
            ShowMessage(this, MsgKind::Warning, QStringLiteral("Tubalon"),
                        QStringLiteral("不能小于1.0 !"));
            return;
        }
    }
    Recalculate();
}

} // namespace tubalon
