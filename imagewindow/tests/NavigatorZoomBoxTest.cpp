// The navigator's zoom box, the real widget: every zoom text it shows fits
// its edit field whole, from the smallest zoom to the widest text (four
// digits and a decimal, "1234.5%"), so 101.6% is never cut to "01.6%" and
// 1.6% shows as "1.6%"; the box keeps its 70 pixels where they hold it.
#include "gpu/ImageScale.h"
#include "imagewindow/NavigatorPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;

TEST(NavigatorZoomBox, ShowsEveryZoomTextWhole)
{
    NavigatorPanel nav;
    nav.resize(220, 200);
    nav.show();
    QApplication::processEvents();
    QComboBox* box = nav.ZoomBox();
    QLineEdit* edit = box->lineEdit();
    EXPECT_GE(box->width(), 70);
    const double zooms[] = {ImageScale::MaxZoomOut(), 0.016, 0.333, 1.0, 1.016, 9.999, 12.345, 15.888,
                            ImageScale::MaxZoomIn()};
    for (const double z : zooms) {
        const QString text = NavigatorPanel::ZoomText(z);
        box->setEditText(text);
        QApplication::processEvents();
        EXPECT_EQ(edit->text(), text);
        // the field's room for text: two pixels each side and the cursor's
        const int room = edit->contentsRect().width() - 2 * 2 - 1;
        const int needed = edit->fontMetrics().horizontalAdvance(text);
        EXPECT_GE(room, needed) << text.toStdString() << " in a box of " << box->width() << " pixels";
        if (room < needed)
            box->grab().save(QDir(QStringLiteral(CORVANTA_BUILD_DIR)).filePath(
                QStringLiteral("navigator-zoom-%1.png").arg(QString(text).remove(QLatin1Char('%')))));
    }
    EXPECT_EQ(NavigatorPanel::ZoomText(0.016), QStringLiteral("1.6%"));
    EXPECT_EQ(NavigatorPanel::ZoomText(1.016), QStringLiteral("101.6%"));
    EXPECT_EQ(NavigatorPanel::ZoomText(12.345), QStringLiteral("1234.5%"));
}
