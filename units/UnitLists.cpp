#include "units/UnitLists.h"

#include "model/UnitTable.h"
#include "units/NumberFormat.h"

namespace tubalon {

QString UnitItem(const QString& unit, int barColumn, const QString& factor) {
    return PadToBytes(unit, barColumn - 1) + QChar('|') + factor;
}

QStringList UnitItems(UnitKind kind) {
    static_assert(static_cast<int>(UnitKind::Percent) + 1 ==
                  static_cast<int>(model::UnitKind::Count));
    const auto k = static_cast<model::UnitKind>(kind);
    QStringList out;
    const int n = static_cast<int>(model::UnitsOf(k).items.size());
    for (int i = 0; i < n; ++i)
        out << QString::fromStdString(model::UnitItemText(k, i));
    return out;
}

} // namespace tubalon
