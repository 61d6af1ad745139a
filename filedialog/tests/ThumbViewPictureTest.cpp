// The thumbnail view's picture on a small folder, against its golden
// "thumbview-folder.png" in tests/data. On a difference the rendering is
// written as "actual-thumbview-folder.png" to the working folder; after a
// deliberate change, look at it and copy it over the golden.

#include "filedialog/FileDialogLink.h"
#include "filedialog/FileIconProvider.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/ThumbView.h"

#include "FileDialogTestSupport.h"

#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Nuvel::Document::FileFormat;
using namespace FileDialogTest;

namespace {

// With no header there is no size bar, so the view stays at the fixed thumbnail size of 96 and the
// rendering has one known layout.
class PictureDialogStub : public FileDialogLink {
public:
    int ThumbnailSize() const override { return 96; }
    HeaderWidget* header() const override { return nullptr; }
    NuvelFileSystemModel* fileSystemModel() const override { return model; }
    bool itemViewKeyboardEvent(QKeyEvent*) override { return false; }
    NuvelFileSystemModel* model = nullptr;
};

// A picture with a gradient, a disc and a bar, so that scaling shows.
void WritePicture(const QString& path, int w, int h, QColor a, QColor b)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    // The gradient fill covers each pixel, which matters because a new QImage starts with
    // undefined contents.
    p.fillRect(image.rect(), g);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // The shapes scale with the picture: at 400 x 300 the disc has its centre at (133, 150) and
    // radius 75, and the bar is 133 x 30 pixels from (200, 60).
    p.drawEllipse(QPoint(w / 3, h / 2), h / 4, h / 4);
    p.fillRect(QRect(w / 2, h / 5, w / 3, h / 10), Qt::black);
    p.end();
    // The assertion ends only this helper, not the calling test. The quality of 95 affects the
    // JPEG pixels, while PNG stays lossless.
    ASSERT_TRUE(image.save(path, path.endsWith(".jpg") ? "JPEG" : "PNG", 95));
}

} // namespace

TEST(ThumbViewPicture, FolderOfPicturesMatchesTheGolden)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir(d).mkdir("albums"));
    WritePicture(d + "/beach.jpg", 400, 300, QColor(30, 120, 220), QColor(240, 220, 150));
    WritePicture(d + "/forest.png", 300, 400, QColor(20, 90, 30), QColor(150, 200, 90));
    WritePicture(d + "/sunset.jpg", 640, 240, QColor(250, 120, 20), QColor(90, 20, 80));
    WritePicture(d + "/tiny.png", 40, 30, QColor(200, 0, 0), QColor(0, 0, 200));
    WriteBytes(d + "/notes.txt", 12);

    PictureDialogStub dialog;
    // The provider outlives the model that uses it.
    FileIconProvider provider(&dialog);
    NuvelFileSystemModel model;
    dialog.model = &model;
    model.setIconProvider(&provider);
    QObject::connect(&provider, &FileIconProvider::UpdateThumbnail, &model, &NuvelFileSystemModel::OnUpdateThumbnail);
    // A set, so a path announced twice still counts once towards the four pictures awaited below.
    QSet<QString> announced;
    QObject::connect(&provider, &FileIconProvider::UpdateThumbnail, [&](const QString& p) { announced.insert(p); });

    FileDialogThumbView view;
    view.init(&dialog);
    // This closes the loop: painting reports the visible paths, the provider loads them and
    // announces each thumbnail, the model turns the path into an index, and the view repaints that
    // cell.
    QObject::connect(&view, &FileDialogThumbView::SendFileList, &provider, &FileIconProvider::OnGetPaths);
    // The lambda picks the update overload that takes an index.
    QObject::connect(&model, &NuvelFileSystemModel::UpdateThumbIndex, &view,
                     [&view](const QModelIndex& i) { view.update(i); });
    view.setModel(&model);
    // Must follow setModel, which installs a selection model of its own; Qt also refuses a
    // selection model that works on a different model.
    view.setSelectionModel(new QItemSelectionModel(&model, &view));
    const QModelIndex root = ShowFolder(model, d, 6);
    view.setRootIndex(root);
    view.resize(480, 270);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // One selected cell puts the highlight into the compared picture as well.
    view.selectionModel()->select(model.index(d + "/forest.png"), QItemSelectionModel::Select);

    // Every picture loaded; the text file's load failed and left the queue.
    ASSERT_TRUE(WaitUntil([&] {
        // Four announcements alone would not do, since the text file is never announced and its
        // job could still be running.
        return announced.size() == 4 && provider.QueuedPaths().isEmpty() && !provider.JobInProcessing();
    }, 20000));
    Settle(100);
    const QImage actual = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    const QString name = QStringLiteral("thumbview-folder.png");
    const QImage golden =
        QImage(QStringLiteral(CORVANTA_TEST_DATA) + "/" + name).convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    // With different sizes the pixels are not compared, so a failure that reports 0 pixels means a
    // missing golden or another size.
    if (actual.size() == golden.size())
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (actual.pixel(x, y) != golden.pixel(x, y))
                    ++differing;
    if (golden.isNull() || actual.size() != golden.size() || differing > 0) {
        const QString out = QDir::current().filePath("actual-" + name);
        actual.save(out);
        ADD_FAILURE() << "the view differs from " << name.toStdString() << " (" << differing
                      << " pixels); the rendering is in " << out.toStdString();
    }
}
