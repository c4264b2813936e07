// The case of one exchanger: the main window's controls that the calculation reads and
// writes, and the state it keeps between calls.
#pragma once

#include "calc/Pass.h"

#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QWidget;

namespace tubalon {

class TEditD;
class TRadioGroup;
class TParamStore;
class PipeSeries;

struct Case {
    // Every numeric field of the case, by the model's names (model/FieldSchema.h).
#define TUBALON_DECLARE_FIELD(stem) TEditD* stem##D = nullptr;
    TUBALON_MODEL_FIELD_STEMS(TUBALON_DECLARE_FIELD)
#undef TUBALON_DECLARE_FIELD

    QComboBox* ShapeD = nullptr;     // 0 straight, 1 helical, 2 kettle
    QComboBox* CalTypeD = nullptr;   // 0 design, 1 rating, 2 simulation
    QComboBox* CsminD = nullptr;     // required margin, percent
    QComboBox* PhrD = nullptr;       // annulus phase: 0 single-phase, 1 condensing
    QComboBox* PhtD = nullptr;       // inner phase
    QComboBox* TmD = nullptr;        // tube material "name | conductivity"
    QComboBox* SmD = nullptr;        // shell material
    QComboBox* PmD = nullptr;        // insulation
    QComboBox* MixtD = nullptr;      // the kettle's agitator, 0 none
    TRadioGroup* FlowType = nullptr; // 0 counter-current, 1 co-current
    TRadioGroup* LayType = nullptr;  // 0 vertical, 1 horizontal
    QCheckBox* CBAuto = nullptr;
    QLineEdit* HTrD = nullptr; // "热流体" / "冷流体"
    QLineEdit* HTtD = nullptr;
    QLineEdit* LarD = nullptr; // non-condensable share, percent
    QLineEdit* LatD = nullptr;
    // What the report shows beside: each field's unit selector (by model::Field), the notes
    // and the Hysys name.
    std::array<QComboBox*, model::kFieldCount> units{};
    QTextEdit* CmtsD = nullptr;
    QTextEdit* CmttD = nullptr;
    QLineEdit* EditLHysysName = nullptr;

    // Reference data the steps read: system parameters and the pipe table (may be empty).
    const TParamStore* params = nullptr;
    const PipeSeries* pipes = nullptr;
    // Called when the automatic pipe choice ran, so the pipe page shows key order again.
    void (*pipeOrderReset)(void* context) = nullptr;
    void* pipeOrderContext = nullptr;
};

// Kept between calculation calls: what the pass keeps, and the two marks the window sets when
// the user changes a temperature or clicks the flow arrangement.
struct CalcState : engine::PassState {
    bool temperaturesChanged = false;
    bool flowTypeChanged = false;
};

} // namespace tubalon
