#include "calc/HeatBalance.h"

#include "model/RootFinder.h"
#include "units/Errors.h"

#include <cmath>

namespace tubalon {

double BalanceSensibleBoth(const std::vector<double>& v, double QL) {
    return v[0] * v[1] * (v[3] - v[2]) + v[4] * v[5] * (v[7] - v[6]) + QL;
}

double BalanceTubeCondensing(const std::vector<double>& v, double QL, double yt) {
    return v[0] * v[1] * (v[3] - v[2]) - v[4] * v[5] * (1 - yt) + QL;
}

double BalanceAnnulusCondensing(const std::vector<double>& v, double QL, double yr) {
    return -v[0] * v[1] * (1 - yr) + v[2] * v[3] * (v[5] - v[4]) + QL;
}

double SolveForValue(std::vector<double>& values, int index, const Residual& residual,
                     double relStep, double start) {
    const auto at = [&](double x) {
        values[static_cast<size_t>(index)] = x;
        return residual(values);
    };
    model::NewtonOptions o;
    o.step = relStep;
    o.relative = true;
    o.shrinkAfter = 21;
    o.tolerance = 1e-8;
    o.maxRounds = kMaxSolveRounds;
    o.flat = 1e-50;
    const model::RootResult r = model::FindRoot(at, start, o);
    values[static_cast<size_t>(index)] = r.x;
    switch (r.error) {
    case model::RootError::None:
    case model::RootError::Flat: // no slope: the value stays where it is
        return r.x;
    case model::RootError::NoConvergence:
        throw ECalcError(QStringLiteral("热量平衡求解不收敛，请检查输入数据！"));
    default:
        throw ECalcError(QStringLiteral("热量平衡无法求解：计算结果不是有限数值。"));
    }
}

MeanTemperature MeanTemperatureDifference(int flowType, double Tr1, double Tr2, double Tt1,
                                          double Tt2) {
    double d1 = 0, d2 = 0;
    if (flowType == 0) {
        d1 = Tr1 - Tt2;
        d2 = Tr2 - Tt1;
    } else {
        d1 = Tr1 - Tt1;
        d2 = Tr2 - Tt2;
    }
    MeanTemperature m;
    m.annulusHot = d1 >= 0;
    if (!m.annulusHot) {
        d1 = -d1;
        d2 = -d2;
    }
    if (std::fabs(d1 - d2) < 0.001) {
        if (d1 > 0) m.dtm = d1;
        return m;
    }
    if (d1 > 0 && d2 > 0) m.dtm = (d1 - d2) / std::log(d1 / d2);
    return m;
}

} // namespace tubalon
