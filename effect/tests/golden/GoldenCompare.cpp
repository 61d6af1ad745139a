/*
 * Decides whether a painting equals its stored picture and leaves evidence when it does not. The
 * golden is loaded by name and both pictures are reduced to per-pixel channel differences, whose
 * counts are held against the tolerance. Only a mismatch touches the disk: the pictures are saved
 * first, so that the failure message can say whether they all got there.
 */
#include "effect/tests/golden/GoldenCompare.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace Golden {

QString dataDir()
{
    // QStringLiteral needs the macro to expand to a string literal, so the folder is fixed at
    // compile time.
    return QStringLiteral(CORVANTA_GOLDEN_DIR);
}

QString failureDir()
{
    return QStringLiteral(CORVANTA_GOLDEN_FAILURES);
}

Difference measure(QImage const& actualIn, QImage const& expectedIn, int perChannel)
{
    Difference d;
    // Bringing both to one format lets the rows be read as QRgb and gives a picture without alpha
    // the value 255, so an opaque RGB and an opaque ARGB picture can compare equal.
    QImage const a = actualIn.convertToFormat(QImage::Format_ARGB32);
    QImage const e = expectedIn.convertToFormat(QImage::Format_ARGB32);
    // A null picture also returns with sameSize false, so a painting that failed to render can
    // never match.
    if (a.isNull() || e.isNull() || a.size() != e.size())
        return d;
    d.sameSize = true;
    for (int y = 0; y < a.height(); ++y) {
        QRgb const* ra = reinterpret_cast<QRgb const*>(a.constScanLine(y));
        QRgb const* re = reinterpret_cast<QRgb const*>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            int const diff[4] = {std::abs(qRed(ra[x]) - qRed(re[x])), std::abs(qGreen(ra[x]) - qGreen(re[x])),
                                 std::abs(qBlue(ra[x]) - qBlue(re[x])), std::abs(qAlpha(ra[x]) - qAlpha(re[x]))};
            // The worst channel stands for the pixel. Differences of 0, 3, 1, 0 give 3: touched
            // goes up, and pixels too if perChannel is 2 or less.
            int const most = *std::max_element(diff, diff + 4);
            d.largest = std::max(d.largest, most);
            d.touched += most > 0;
            d.pixels += most > perChannel;
        }
    }
    return d;
}

namespace {

QImage differencePicture(QImage const& actual, QImage const& expected)
{
    QImage const a = actual.convertToFormat(QImage::Format_ARGB32);
    QImage const e = expected.convertToFormat(QImage::Format_ARGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    // A difference of 1 becomes a visible 16, 15 becomes 240, and from 16 on the value is capped
    // at 255. Alpha is not drawn, so a pixel differing only in alpha stays black here though
    // measure counts it.
    auto amplify = [](int v, int w) { return std::min(255, 16 * std::abs(v - w)); };
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb const pa = a.pixel(x, y), pe = e.pixel(x, y);
            out.setPixel(x, y, qRgb(amplify(qRed(pa), qRed(pe)), amplify(qGreen(pa), qGreen(pe)),
                                    amplify(qBlue(pa), qBlue(pe))));
        }
    return out;
}

} // namespace

::testing::AssertionResult matchesGolden(QImage const& actual, QString const& name, Tolerance const& tolerance,
                                         QString const& failures)
{
    QString const goldenPath = dataDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    QImage expected;
    bool const found = QFileInfo::exists(goldenPath) && expected.load(goldenPath, "PNG");
    Difference const d = found ? measure(actual, expected, tolerance.perChannel) : Difference();
    if (found && d.sameSize && d.pixels <= tolerance.maxPixels)
        return ::testing::AssertionSuccess();

    // Keep the evidence in the build folder.
    QDir().mkpath(failures);
    QString const base = failures + QLatin1Char('/') + name;
    bool written = actual.save(base + QStringLiteral("-actual.png"), "PNG");
    if (found) {
        // The save stands before `&& written` so that it runs even when an earlier one failed.
        written = expected.save(base + QStringLiteral("-expected.png"), "PNG") && written;
        if (d.sameSize)
            written = differencePicture(actual, expected).save(base + QStringLiteral("-diff.png"), "PNG") && written;
    }
    auto failure = ::testing::AssertionFailure();
    if (!found)
        failure << "golden " << goldenPath.toStdString() << " is missing or unreadable";
    else if (!d.sameSize)
        failure << "size " << actual.width() << "x" << actual.height() << " differs from the golden's "
                << expected.width() << "x" << expected.height();
    else
        failure << d.pixels << " pixels differ by more than " << tolerance.perChannel << " (allowed "
                << tolerance.maxPixels << "); " << d.touched << " differ at all, largest difference "
                << d.largest;
    failure << "\n  pictures " << (written ? "written to " : "could not all be written to ")
            << base.toStdString() << "-{actual,expected,diff}.png"
            << "\n  after a deliberate change of the painting, remake the goldens: see docs/goldens.md";
    return failure;
}

} // namespace Golden
