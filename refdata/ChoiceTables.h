// Fixed choice tables: coil pitch, wall roughness, pipe and insulation materials.
#pragma once

#include "model/CaseData.h"

#include <QStringList>

namespace tubalon {

QStringList PitchValues();
QStringList PitchNotes();
QStringList RoughnessValues(); // millimetres
QStringList RoughnessNotes();

// Items "name   |conductivity W/(m.K)", the bar after a fixed GBK byte column.
QStringList PipeMaterialItems();
QStringList InsulationItems();

// The items of a case list or radio group: its own, or those of the material tables.
QStringList ItemsOf(model::Control c);
// A material item "name   |conductivity": the item as the name, the number after the bar
// (NaN when it is not one, which the step that reads it tells).
model::Material MaterialOf(const QString& item);

} // namespace tubalon
