// The main window as the case-file commands and the report see it: the session's case.
#include "engine/CaseProfile.h"
#include "engine/FlowInfoText.h"
#include "model/CaseRules.h"
#include "window/CaseBinder.h"
#include "window/MainWindow.h"
#include "window/MyStatusBar.h"

namespace tubalon {

void TFormTubalon::ReviewInputs(const QString& intro) {
    session_.ReviewInputs(intro);
    ShowMessages();
}

void TFormTubalon::ShowCase(const model::CaseData& d) {
    session_.Data() = d;
    binder_->Show();
}

void TFormTubalon::ApplyCaseRules() {
    model::ApplyOpenedCaseRules(session_.Data());
    binder_->Show();
    ShowProgress();
    ShowProfile();
    ResetHistory();
}

QString TFormTubalon::StatusText() const {
    return MyStatusBar1 ? MyStatusBar1->PanelText(1) : QString();
}

report::ReportFlow TFormTubalon::Flow() const {
    return report::FlowOf(session_.Data(), session_.State());
}

model::CaseData TFormTubalon::CaseModel() const {
    return session_.Data();
}

} // namespace tubalon
