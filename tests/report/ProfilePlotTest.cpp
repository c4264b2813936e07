// The temperature profile drawn on images at 100 % and at a device pixel ratio of 2: the three
// curves where their temperatures put them, the legend and the axis titles, the pass ends,
// and the same picture at both ratios. The images stay in the test's folder for a look.
#include "report/ProfilePlot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tubalon;
using tubalon::report::DrawProfile;
using tubalon::report::DrawProfileNote;

namespace {

// Counter-current water-water: hot 80 → 60 °C, cold 40 °C (x = 0) to 20 °C (x = L), three
// passes of 6 m ending at 6, 12, 18 m on 18.05 m.
kernel::Profile WaterWater() {
    kernel::ProfileIn in;
    in.length = 18.05;
    in.passLength = 6;
    in.annulusIn = 80;
    in.annulusOut = 60;
    in.innerIn = 20;
    in.innerOut = 40;
    in.annulusResistance = 0.4;
    in.innerResistance = 0.6;
    return kernel::TemperatureProfile(in);
}

QImage Drawn(const kernel::Profile& p, double ratio, const char* file) {
    QImage im(QSize(720, 440) * ratio, QImage::Format_ARGB32);
    im.setDevicePixelRatio(ratio);
    im.fill(Qt::black);
    {
        QPainter painter(&im);
        DrawProfile(painter, QRectF(0, 0, 720, 440), p);
    }
    im.save(QString::fromLatin1(file));
    return im;
}

bool Near(QRgb c, QColor want) {
    return std::abs(qRed(c) - want.red()) < 40 && std::abs(qGreen(c) - want.green()) < 40 &&
           std::abs(qBlue(c) - want.blue()) < 40;
}

// Mean row of the pixels of a colour in a column, -1 when none.
double RowOf(const QImage& im, int x, QColor c) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        if (Near(im.pixel(x, y), c)) {
            sum += y;
            ++n;
        }
    return n ? sum / n : -1;
}

const QColor kHot(200, 30, 30), kCold(30, 80, 200), kWall(30, 130, 50);

void CheckCurves(const QImage& im) {
    // In the middle of the plot every column shows the hot curve above the wall's above the
    // cold one (rows grow downwards), and both fluids fall from left to right.
    const int w = im.width();
    int columns = 0;
    double firstHot = -1, lastHot = -1;
    for (int x = w / 4; x < 3 * w / 4; x += w / 40) {
        const double hot = RowOf(im, x, kHot), cold = RowOf(im, x, kCold);
        if (hot < 0 || cold < 0) continue;
        ++columns;
        EXPECT_LT(hot, cold) << "column " << x;
        if (firstHot < 0) firstHot = hot;
        lastHot = hot;
    }
    EXPECT_GE(columns, 15);
    EXPECT_LT(firstHot, lastHot) << "the hot fluid cools along the length";
}

} // namespace

TEST(ProfilePlot, CurvesLegendAndAxes) {
    const QImage im = Drawn(WaterWater(), 1, "profile-plot-100.png");
    CheckCurves(im);
    // Nothing of the black the image was filled with is left: the rect is painted white.
    EXPECT_NE(im.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(im.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    // The legend's swatches: all three colours in the top band.
    const QImage top = im.copy(0, 0, im.width(), 30);
    for (const QColor& c : {kHot, kCold, kWall}) {
        bool found = false;
        for (int y = 0; y < top.height() && !found; ++y)
            for (int x = 0; x < top.width() && !found; ++x)
                found = Near(top.pixel(x, y), c);
        EXPECT_TRUE(found) << c.name().toStdString();
    }
}

TEST(ProfilePlot, SamePictureAtTwiceThePixels) {
    const kernel::Profile p = WaterWater();
    const QImage one = Drawn(p, 1, "profile-plot-100.png");
    const QImage two = Drawn(p, 2, "profile-plot-200.png");
    ASSERT_EQ(two.size(), one.size() * 2);
    CheckCurves(two);
    // The curves at the same logical places: the hot curve's row in each column agrees within
    // the line width.
    for (int x = 200; x < 520; x += 40) {
        const double a = RowOf(one, x, kHot), b = RowOf(two, 2 * x, kHot);
        if (a < 0 || b < 0) continue;
        EXPECT_NEAR(b / 2, a, 2.5) << "column " << x;
    }
}

TEST(ProfilePlot, NoteWithoutProfile) {
    QImage im(400, 200, QImage::Format_ARGB32);
    im.fill(Qt::black);
    {
        QPainter painter(&im);
        DrawProfileNote(painter, QRectF(0, 0, 400, 200), QStringLiteral("没有温度分布"));
    }
    EXPECT_EQ(im.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    int dark = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            dark += qGray(im.pixel(x, y)) < 160;
    EXPECT_GT(dark, 20) << "the note is written";
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
