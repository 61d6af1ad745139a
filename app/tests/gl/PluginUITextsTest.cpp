// What the editor window shows in words and pictures: the entries of the
// Open and Save menus (a picture and a translated tip each, in both skins,
// against their goldens), and the catalogues: every text the windows ask to
// have translated, and every text the sources hand to the translation calls
// that lupdate finds, is translated in all eight interface languages.
#include "base/tests/Settle.h"
#include "EditorTestSupport.h"

#include "app/AboutWindow.h"
#include "app/NuvelImage.h"
#include "app/OptionsUI.h"
#include "app/PresetsUI.h"
#include "filedialog/NuvelFileDialog.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTranslator>
#include <QWidgetAction>
#include <QXmlStreamReader>

#include <map>
#include <mutex>
#include <set>
#include <tuple>

using namespace editortest;

namespace {

QString const kSourceDir = QStringLiteral(CORVANTA_SOURCE_DIR);
QStringList const kLanguages
    = { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es"),
          QStringLiteral("it"), QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("ru") };

// ---------------------------------------------------------------------------
// The Open and Save menus

struct MenuCase {
    char const* style;
    char const* suffix;
};

QList<QToolButton*> menuEntries(QToolButton* top)
{
    if (!top->menu() || top->menu()->actions().size() != 1)
        return {};
    auto* holder = qobject_cast<QWidgetAction*>(top->menu()->actions().first());
    return holder ? holder->defaultWidget()->findChildren<QToolButton*>() : QList<QToolButton*>();
}

// Pixels of an icon at 32 x 32 that are not transparent.
int paintedPixels(QIcon const& icon)
{
    QImage const image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

void expectMatchesGolden(QImage const& actualIn, QString const& name)
{
    QImage const actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    QString const path = kSourceDir + QStringLiteral("/app/tests/data/") + name;
    QImage const golden = QImage(path).convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    if (!golden.isNull() && golden.size() == actual.size()) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differing += actual.pixel(x, y) != golden.pixel(x, y);
    }
    if (golden.isNull() || golden.size() != actual.size() || differing > 0) {
        QString const out = QDir::current().filePath(QStringLiteral("actual-") + name);
        actual.save(out);
        ADD_FAILURE() << name.toStdString() << ": " << (golden.isNull() ? "missing golden" : "differs")
                      << " (" << differing << " pixels); the picture is in " << out.toStdString();
    }
}

class EditorMenus : public ::testing::TestWithParam<MenuCase>
{
};

// The entries are pictures with their translated names: each has a picture
// that is not empty, the four pictures differ, the names and tips follow the
// language, and the opened menu shows them whole, as the golden does.
TEST_P(EditorMenus, OpenAndSaveEntriesShowAPictureAndATranslatedTip)
{
    MenuCase const c = GetParam();
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    short code = 0;
    auto w = freshWindow(&code, { { QStringLiteral("Style"), QString::fromLatin1(c.style) } });
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_EQ(QApplication::style()->objectName(), QLatin1String(c.style));

    struct Entry {
        QToolButton* top;
        int index;
        char const* tip;
        QString german;
    };
    std::vector<Entry> const entries = {
        { w->ui.btnMenuLoad, 0, "Import outlines", QStringLiteral("Umrisse importieren") },
        { w->ui.btnMenuLoad, 1, "Import presets", QStringLiteral("Vorgaben importieren") },
        { w->ui.btnMenuSave, 0, "Export outlines", QStringLiteral("Umrisse exportieren") },
        { w->ui.btnMenuSave, 1, "Export presets", QStringLiteral("Vorgaben exportieren") },
    };
    QSet<qint64> pictures;
    for (QString const& lang : { QStringLiteral("en"), QStringLiteral("de") }) {
        app->switchLanguage(lang);
        for (Entry const& e : entries) {
            SCOPED_TRACE(e.tip);
            QList<QToolButton*> const buttons = menuEntries(e.top);
            ASSERT_EQ(buttons.size(), 2);
            QToolButton* b = buttons.at(e.index);
            EXPECT_GT(paintedPixels(b->icon()), 200) << "an entry without a picture";
            EXPECT_EQ(b->iconSize(), QSize(32, 32));
            QString const name = lang == QLatin1String("en") ? QString::fromLatin1(e.tip) : e.german;
            EXPECT_EQ(b->toolTip().toStdString(), name.toStdString());
            // The name shows beside the picture.
            EXPECT_EQ(b->text().toStdString(), name.toStdString());
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            EXPECT_FALSE(b->statusTip().isEmpty());
            EXPECT_FALSE(b->statusTip().contains(QStringLiteral("_HINT")));
            QImage const picture = b->icon().pixmap(32, 32).toImage();
            pictures.insert(qint64(qHash(
                QByteArray(reinterpret_cast<char const*>(picture.constBits()), int(picture.sizeInBytes())))));
        }
    }
    EXPECT_EQ(pictures.size(), 4) << "the four entries look alike";

    // Opened by a click as a user opens it: every entry shows its whole
    // name (the longer German names too); in English as the golden does.
    for (QString const& lang : { QStringLiteral("de"), QStringLiteral("en") }) {
        app->switchLanguage(lang);
        CorvantaTest::settle(200); // the switch's deferred work done, as before a user's click
        for (QToolButton* top : { w->ui.btnMenuLoad, w->ui.btnMenuSave }) {
            SCOPED_TRACE(top->objectName().toStdString() + " " + lang.toStdString());
            QMenu* menu = top->menu();
            // The click runs the menu's own loop: looked at once it shows
            // (a loaded machine may take a while).
            QElapsedTimer clock;
            clock.start();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, menu, [&poll, &clock, menu, top, c, lang] {
                // Shown for 300 ms at least: laid out and painted.
                if ((!menu->isVisible() || clock.elapsed() < 300) && clock.elapsed() < 10000)
                    return;
                poll.stop();
                ASSERT_TRUE(menu->isVisible());
                for (QToolButton* entry : menuEntries(top)) {
                    EXPECT_TRUE(entry->isVisible());
                    EXPECT_GE(entry->width(), entry->sizeHint().width()) << entry->text().toStdString();
                    EXPECT_GE(entry->width(), entry->iconSize().width() + entry->fontMetrics().horizontalAdvance(entry->text()))
                        << entry->text().toStdString();
                    EXPECT_TRUE(menu->rect().contains(QRect(entry->mapTo(menu, QPoint(0, 0)), entry->size())))
                        << entry->text().toStdString();
                }
                QWidget* column = menuEntries(top).first()->parentWidget();
                bool const opening = top->objectName() == QLatin1String("btnMenuLoad");
                if (lang == QLatin1String("en"))
                    expectMatchesGolden(column->grab().toImage(),
                        QStringLiteral("editor-menu-%1-%2.png")
                            .arg(QLatin1String(opening ? "open" : "save"), QLatin1String(c.suffix)));
                menu->close();
            });
            poll.start(20);
            QTest::mouseClick(top, Qt::LeftButton);
            CorvantaTest::settle(50);
            EXPECT_FALSE(menu->isVisible());
        }
    }
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);
}

INSTANTIATE_TEST_SUITE_P(Skins, EditorMenus,
    ::testing::Values(MenuCase { "NuvelStyle", "light" }, MenuCase { "DarkStyle", "dark" }));

// Pictures of the window's texts for a person to look at (Japanese needs its
// CJK font; German and Russian are the longest): the window on its stroke
// variation page and the presets dialog, written only when
// CORVANTA_WINDOW_SHOTS names a folder.
TEST(EditorTexts, Screenshots)
{
    QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "CORVANTA_WINDOW_SHOTS not set";
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    for (char const* lang : { "jp", "de", "ru" }) {
        app->switchLanguage(QLatin1String(lang));
        short code = 0;
        auto w = freshWindow(&code);
        w->loadOnFirstShow = false;
        w->resize(1200, 820);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->ui.tabWidget->setCurrentIndex(w->ui.tabWidget->count() - 1);
        CorvantaTest::settle(200);
        QString const base = QString::fromLocal8Bit(folder) + QStringLiteral("/texts-") + QLatin1String(lang);
        EXPECT_TRUE(w->grab().save(base + QStringLiteral("-window.png")));
        // The hint of a painting slider under the pointer.
        w->ui.tabWidget->setCurrentIndex(0);
        CorvantaTest::settle(100);
        QList<QWidget*> const sliders = w->ui.oilstrPanel->findChildren<QWidget*>();
        for (QWidget* slider : sliders)
            if (slider->statusTip().contains(QStringLiteral("#18115A"), Qt::CaseInsensitive) && slider->isVisible()) {
                QTest::mouseMove(slider);
                break;
            }
        CorvantaTest::settle(300);
        EXPECT_TRUE(w->grab().save(base + QStringLiteral("-hint.png")));
        PresetsUI presets(true, w.get());
        presets.show();
        CorvantaTest::settle(100);
        EXPECT_TRUE(presets.grab().save(base + QStringLiteral("-presets.png")));
    }
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);
}

// The presets dialog fits its texts in every language: no check box, radio
// button or label is narrower than its text needs.
TEST(EditorTexts, PresetsDialogShowsItsTextsWholeInEveryLanguage)
{
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    for (QString const& lang : kLanguages) {
        SCOPED_TRACE(lang.toStdString());
        app->switchLanguage(lang);
        PresetsUI presets(true, nullptr);
        presets.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&presets));
        for (QAbstractButton* b : presets.findChildren<QAbstractButton*>()) {
            if (b->isVisible() && !b->text().isEmpty()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            }
        }
        for (QLabel* l : presets.findChildren<QLabel*>()) {
            if (l->isVisible() && !l->text().isEmpty() && !l->wordWrap()) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
        }
    }
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);
}

// A host that names the document by its path tells the window where the
// photo is: the image wells' dialogs start there. A bare name tells nothing.
TEST(EditorTexts, TheDocumentsPathGivesThePhotosFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Nuvel::GUI::NuvelImage::setDocumentFolder(QString());
    {
        FakeDocument doc("photo.jpg", 300, 200);
        short code = 0;
        appSettings().clear();
        auto w = std::make_unique<PluginUI>(nullptr, doc.record(), &code);
        EXPECT_EQ(w->documentName(), QStringLiteral("photo.jpg"));
        EXPECT_TRUE(Nuvel::GUI::NuvelImage::documentFolder().isEmpty());
    }
    {
        FakeDocument doc(QFile::encodeName(dir.path() + QStringLiteral("/photo.jpg")), 300, 200);
        short code = 0;
        appSettings().clear();
        auto w = std::make_unique<PluginUI>(nullptr, doc.record(), &code);
        EXPECT_EQ(w->documentName(), QStringLiteral("photo.jpg"));
        EXPECT_EQ(Nuvel::GUI::NuvelImage::documentFolder(), QDir(dir.path()).absolutePath());
    }
    Nuvel::GUI::NuvelImage::setDocumentFolder(QString());
}

// ---------------------------------------------------------------------------
// The catalogues

using Key = std::tuple<QString, QString, QString>; // context, source, comment

// One language's catalogues (product and library) as written in resources/:
// the finished translations, keyed by context, source and comment.
std::map<Key, QString> readCatalogue(QString const& path)
{
    std::map<Key, QString> out;
    std::set<Key> seen; // a message held twice: lrelease keeps one of them
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context, source, comment, translation;
    bool finished = false;
    QStringList sources; // of one message: two mean a message lost its end
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message")) {
                source.clear();
                comment.clear();
                translation.clear();
                finished = false;
                sources.clear();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
                sources << source;
            } else if (xml.name() == QLatin1String("comment"))
                comment = xml.readElementText();
            else if (xml.name() == QLatin1String("translation")) {
                QString const type = xml.attributes().value(QStringLiteral("type")).toString();
                finished = type.isEmpty();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            EXPECT_EQ(sources.size(), 1)
                << path.toStdString() << ", " << context.toStdString() << ": one message holds the sources \""
                << sources.join(QStringLiteral("\", \"")).toStdString() << "\"";
            EXPECT_TRUE(seen.insert(Key(context, source, comment)).second)
                << path.toStdString() << ", " << context.toStdString() << ": the message \"" << source.toStdString()
                << "\" is held twice";
            if (finished && !translation.trimmed().isEmpty())
                out[Key(context, source, comment)] = translation;
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

class Catalogues
{
public:
    Catalogues()
    {
        for (QString const& lang : kLanguages) {
            auto& all = m_texts[lang];
            for (char const* layer : { "corvanta", "nuvellib" }) {
                QString const path = kSourceDir
                    + QStringLiteral("/resources/translations/%1_%2.ts").arg(QLatin1String(layer), lang);
                EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
                for (auto const& kv : readCatalogue(path))
                    all.insert(kv);
            }
        }
        // Qt's own texts come from Qt's catalogues (German stands for the
        // six languages Qt translates).
        EXPECT_TRUE(m_qt.load(QStringLiteral(":/translate/Translations/qt4_de.qm")));
    }

    // A text Qt's own catalogue translates is Qt's.
    bool isQts(Key const& k) const
    {
        QByteArray const c = std::get<0>(k).toUtf8(), s = std::get<1>(k).toUtf8(),
                         m = std::get<2>(k).toUtf8();
        return !m_qt.translate(c.constData(), s.constData(), m.isEmpty() ? nullptr : m.constData()).isEmpty();
    }

    // Found with its context, or (for lupdate, which names a class without
    // its namespaces) with a context that ends in "::" and that name.
    bool has(QString const& lang, Key const& k, bool namespaceSuffix) const
    {
        auto const& texts = m_texts.at(lang);
        if (texts.count(k))
            return true;
        if (!namespaceSuffix || std::get<0>(k).contains(QStringLiteral("::")))
            return false;
        QString const suffix = QStringLiteral("::") + std::get<0>(k);
        for (auto const& kv : texts)
            if (std::get<1>(kv.first) == std::get<1>(k) && std::get<2>(kv.first) == std::get<2>(k)
                && std::get<0>(kv.first).endsWith(suffix))
                return true;
        return false;
    }

    // "context / source [comment]: languages" for every text missing in
    // some language.
    QStringList missing(std::set<Key> const& keys, bool namespaceSuffix) const
    {
        QStringList out;
        for (Key const& k : keys) {
            if (std::get<1>(k).isEmpty() || isQts(k))
                continue;
            QStringList langs;
            for (QString const& lang : kLanguages)
                if (!has(lang, k, namespaceSuffix))
                    langs << lang;
            if (!langs.isEmpty())
                out << QStringLiteral("%1 / \"%2\"%3: %4")
                           .arg(std::get<0>(k), std::get<1>(k),
                               std::get<2>(k).isEmpty() ? QString()
                                                        : QStringLiteral(" [%1]").arg(std::get<2>(k)),
                               langs.join(QLatin1Char(' ')));
        }
        return out;
    }

private:
    std::map<QString, std::map<Key, QString>> m_texts;
    QTranslator m_qt;
};

// Sees every request for a translation (installed last, it is asked first)
// and answers none, so the real catalogues still answer. Requests come from
// worker threads too (the file dialog's reads of the files it lists): the
// record is locked.
class RecordingTranslator : public QTranslator
{
public:
    QString translate(char const* context, char const* source, char const* comment, int) const override
    {
        if (context && source) {
            Key key(QString::fromUtf8(context), QString::fromUtf8(source),
                comment ? QString::fromUtf8(comment) : QString());
            std::lock_guard<std::mutex> lock(m_lock);
            keys.insert(std::move(key));
        }
        return QString();
    }
    bool isEmpty() const override { return false; }
    // Read by the test once the windows are closed.
    mutable std::set<Key> keys;

private:
    mutable std::mutex m_lock;
};

// Every text the editor window, its menus and the dialogs it opens ask to
// have translated is translated in all eight catalogues. The windows are
// built and retranslated in each language with a recorder in front of the
// catalogues.
TEST(TextCatalogues, EveryTextTheWindowsAskForIsInEveryCatalogue)
{
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    RecordingTranslator recorder;
    app->installTranslator(&recorder);
    for (QString const& lang : kLanguages) {
        app->switchLanguage(lang);
        short code = 0;
        auto w = freshWindow(&code);
        w->loadOnFirstShow = false;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        for (int i = 0; i < w->ui.tabWidget->count(); ++i)
            w->ui.tabWidget->setCurrentIndex(i);
        w->setLang(lang);
        for (bool importing : { true, false }) {
            PresetsUI presets(importing, w.get());
            presets.show();
            QCoreApplication::processEvents();
        }
        {
            OptionsUI options(w.get());
            options.show();
            QCoreApplication::processEvents();
        }
        {
            Nuvel::AboutWindow about(w.get());
            about.show();
            QCoreApplication::processEvents();
        }
        {
            Nuvel::Document::FileFormat::NuvelFileDialog dialog(w.get());
            dialog.show();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    app->removeTranslator(&recorder);
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);

    EXPECT_GT(recorder.keys.size(), 150u) << "the recorder saw too little";
    for (char const* seen : { "HINT_deformAmount", "Select all", "Rename And Add", "User presets" }) {
        bool found = false;
        for (Key const& k : recorder.keys)
            found = found || std::get<1>(k) == QLatin1String(seen);
        EXPECT_TRUE(found) << seen << " was not asked for";
    }
    Catalogues const catalogues;
    QStringList const missing = catalogues.missing(recorder.keys, false);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts are missing:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// Where a widget or action sits in its window: the chain of object names
// (or class names with their place among siblings), the same in every
// language since the windows are built alike.
QString where(QObject const* o, QObject const* root = nullptr)
{
    QStringList chain;
    for (; o && o != root; o = o->parent()) {
        QString name = o->objectName();
        if (name.isEmpty()) {
            int index = 0;
            if (QObject const* parent = o->parent())
                index = parent->children().indexOf(const_cast<QObject*>(o));
            name = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + QString::number(index);
        }
        chain.prepend(name);
    }
    return chain.join(QLatin1Char('/'));
}

// The hint's body: what follows the bold title and its two line breaks.
QString hintBody(QString const& html)
{
    static QRegularExpression const breaks(QStringLiteral("<br\\s*/?>\\s*<br\\s*/?>"),
                                           QRegularExpression::CaseInsensitiveOption);
    int const at = html.indexOf(breaks);
    QString const rest = at < 0 ? html : html.mid(at);
    return QTextDocumentFragment::fromHtml(rest).toPlainText().simplified();
}

// Every hint the hint panes can show, by where it sits: the status tips of
// the window's widgets and actions, of each brush's context panel and of
// the dialogs the window opens.
std::map<QString, QString> windowHints(PluginUI& w)
{
    std::map<QString, QString> hints;
    // Paths below `root`, under the name `name`.
    auto take = [&hints](QObject const* root, QString const& name) {
        QList<QObject*> all = root->findChildren<QObject*>();
        all.prepend(const_cast<QObject*>(root));
        for (QObject const* o : all) {
            QString tip;
            if (auto const* widget = qobject_cast<QWidget const*>(o))
                tip = widget->statusTip();
            else if (auto const* action = qobject_cast<QAction const*>(o))
                tip = action->statusTip();
            if (!tip.isEmpty())
                hints[name + QLatin1Char('/') + where(o, root)] = tip;
        }
    };
    w.setBefore(false);
    // The brushes' panels first: they are children of the image window.
    for (int const mode : {4, 6, 7, 8}) {
        w.setToolMode(mode, true);
        if (QWidget* panel = w.toolRegistry()[mode].brush->MakeContextUI()) {
            take(panel, QStringLiteral("brush %1").arg(mode));
            panel->setParent(nullptr);
            panel->deleteLater();
        }
    }
    take(&w, QStringLiteral("window"));
    for (bool importing : {true, false}) {
        PresetsUI presets(importing, &w);
        take(&presets, importing ? QStringLiteral("import") : QStringLiteral("export"));
    }
    OptionsUI options(&w);
    take(&options, QStringLiteral("options"));
    return hints;
}

// Every hint the hint panes can show is translated in every language: no
// catalogue key shows, and no language shows the English sentences (a
// translated title over an English body included).
TEST(TextCatalogues, EveryHintIsTranslatedInEveryLanguage)
{
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const startLanguage = app->language();
    std::map<QString, std::map<QString, QString>> hints; // language -> where -> hint
    for (QString const& lang : kLanguages) {
        app->switchLanguage(lang);
        short code = 0;
        auto w = freshWindow(&code);
        w->loadOnFirstShow = false;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        putPicture(*w, 64, 48);
        w->runFilter(false);
        ASSERT_TRUE(w->isResultReady());
        hints[lang] = windowHints(*w);
    }
    app->switchLanguage(startLanguage.isEmpty() ? QStringLiteral("en") : startLanguage);

    std::map<QString, QString> const& english = hints[QStringLiteral("en")];
    EXPECT_GT(english.size(), 60u) << "too few hints were found";
    // Hints of the painting sliders, the Text panel, the top bar, the
    // views and a brush panel are among them.
    for (char const* expected : {"toning the image with brighter colors", "Type the words of the signature",
                                 "Paints the whole image", "web site", "Shows the photo as it is",
                                 "volume and relief to your painting"}) {
        bool found = false;
        for (auto const& kv : english)
            found = found || kv.second.contains(QLatin1String(expected));
        EXPECT_TRUE(found) << "no hint says \"" << expected << "\"";
    }
    static QRegularExpression const key(QStringLiteral("(^|[ _])(HINT|TEXT|hint)([ _]|$)"));
    QStringList faults;
    for (QString const& lang : kLanguages) {
        for (auto const& kv : english) {
            auto const it = hints[lang].find(kv.first);
            if (it == hints[lang].end()) {
                faults << QStringLiteral("%1 %2: no hint").arg(lang, kv.first);
                continue;
            }
            QString const shown = QTextDocumentFragment::fromHtml(it->second).toPlainText().simplified();
            if (it->second.contains(key) || shown.contains(key))
                faults << QStringLiteral("%1 %2: a key, \"%3\"").arg(lang, kv.first, it->second);
            if (lang == QLatin1String("en"))
                continue;
            QString const englishBody = hintBody(kv.second);
            if (englishBody.count(QLatin1Char(' ')) >= 2 && shown.contains(englishBody))
                faults << QStringLiteral("%1 %2: English, \"%3\"").arg(lang, kv.first, englishBody);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " hints are not translated:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

// The folders left out of the texts' check below, each for its reason: a
// top-level folder by name, a folder of these names at any depth.
struct LeftOut {
    char const* folder;
    char const* why;
};
LeftOut const kNotTheEditorsTopFolders[] = {
    { "bench", "benchmarks, programs of their own that the editor does not link" },
    { "host",
        "corvanta-host, the stand-in image editor, a program of its own: it installs no translator "
        "(no QTranslator in its sources), so its messages are English and never looked up" },
};
LeftOut const kNotTheEditorsFolders[] = {
    { "tests", "test programs, not linked into the editor" },
};

// The source files whose texts the editor can show: every .cpp, .h and .ui
// file of every top-level folder of the tree that joins the build (a folder
// joins it by its CMakeLists.txt, see the top CMakeLists.txt), all but the
// folders left out above. A folder added later is read without a word here.
// *topFolders says which folders were read, *skipped how many folders of
// each name of kNotTheEditorsFolders were passed over.
QStringList editorSourceFiles(QStringList* topFolders, std::map<QString, int>* skipped)
{
    QSet<QString> nested;
    for (LeftOut const& l : kNotTheEditorsFolders)
        nested.insert(QLatin1String(l.folder));
    QStringList files;
    QDir const root(kSourceDir);
    for (QString const& top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!QFile::exists(root.filePath(top + QStringLiteral("/CMakeLists.txt"))))
            continue;
        bool leftOut = false;
        for (LeftOut const& l : kNotTheEditorsTopFolders)
            leftOut = leftOut || top == QLatin1String(l.folder);
        if (leftOut)
            continue;
        *topFolders << top;
        QStringList pending { root.filePath(top) };
        while (!pending.isEmpty()) {
            QDir const dir(pending.takeLast());
            for (QFileInfo const& info :
                dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
                if (info.isDir()) {
                    if (nested.contains(info.fileName()))
                        ++(*skipped)[info.fileName()];
                    else if (!info.isSymLink())
                        pending << info.filePath();
                } else if (info.suffix() == QLatin1String("cpp") || info.suffix() == QLatin1String("h")
                    || info.suffix() == QLatin1String("ui")) {
                    files << info.filePath();
                }
            }
        }
    }
    return files;
}

// The folders left out are there, and each still has its reason: host/
// installs no translator.
TEST(TextCatalogues, TheFoldersLeftOutOfTheTextsCheckAreThereForTheirReason)
{
    for (LeftOut const& l : kNotTheEditorsTopFolders)
        EXPECT_TRUE(QFileInfo(kSourceDir + QLatin1Char('/') + QLatin1String(l.folder)).isDir())
            << l.folder << "/ is left out (" << l.why << ") but is not in the tree: take it off the list";
    QStringList topFolders;
    std::map<QString, int> skipped;
    editorSourceFiles(&topFolders, &skipped);
    for (LeftOut const& l : kNotTheEditorsFolders)
        EXPECT_GT(skipped[QLatin1String(l.folder)], 0)
            << "no folder " << l.folder << "/ is left out (" << l.why << "): take it off the list";
    for (char const* folder :
        { "app", "document", "effect", "filedialog", "gui", "gpu", "style", "workspace" })
        EXPECT_TRUE(topFolders.contains(QLatin1String(folder))) << folder << "/ is not read";
    QStringList translators;
    QDirIterator it(kSourceDir + QStringLiteral("/host"), { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString const path = it.next();
        if (path.contains(QStringLiteral("/tests/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QByteArray const text = file.readAll();
        if (text.contains("QTranslator") || text.contains("installTranslator"))
            translators << path;
    }
    EXPECT_TRUE(translators.isEmpty())
        << "host/ installs a translator now (" << translators.join(QStringLiteral(", ")).toStdString()
        << "): its texts can be translated, so read host/ in the texts' check";
}

// No source of the editor wraps QCoreApplication::translate in a function or
// lambda named tr: lupdate reads its calls as the enclosing class's tr(), so
// the catalogues are checked under a context the program never asks for,
// and the texts it does ask for escape the check below.
TEST(TextCatalogues, NoSourceWrapsTheTranslationCallInItsOwnTr)
{
    QStringList topFolders;
    std::map<QString, int> skipped;
    static QRegularExpression const wrapper(
        QStringLiteral("^\\s*(static\\s+|inline\\s+)*(QString|auto)\\s+tr\\s*(\\(|=\\s*\\[)"));
    QStringList wrappers;
    for (QString const& path : editorSourceFiles(&topFolders, &skipped)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QStringList const lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            if (wrapper.match(lines[i]).hasMatch())
                wrappers << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    EXPECT_TRUE(wrappers.isEmpty())
        << "write QCoreApplication::translate(\"Context\", \"text\") at each call:\n"
        << wrappers.join(QLatin1Char('\n')).toStdString();
}

// Every text that the editor's source folders (editorSourceFiles) hand to a
// translation call lupdate finds (tr, QCoreApplication::translate and
// QT_TRANSLATE_NOOP with a literal context) is translated in all eight
// catalogues, so a text added without its translations fails here. lupdate
// comes with Qt's tools (scripts/install-deps.sh); without it the test fails.
TEST(TextCatalogues, EveryTextTheSourcesTranslateIsInEveryCatalogue)
{
    QString const lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    ASSERT_FALSE(lupdate.isEmpty())
        << "lupdate is missing: install qttools5-dev-tools (scripts/install-deps.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString const extracted = dir.filePath(QStringLiteral("extracted.ts"));
    QStringList arguments = { QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
        QStringLiteral("-locations"), QStringLiteral("none") };
    QStringList topFolders;
    std::map<QString, int> skipped;
    QStringList const sources = editorSourceFiles(&topFolders, &skipped);
    ASSERT_GT(sources.size(), 500) << "too few source files were found";
    // The files by a list file (lupdate's @file): too many for a command line.
    QFile list(dir.filePath(QStringLiteral("sources.lst")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(sources.join(QLatin1Char('\n')).toUtf8() + '\n');
    list.close();
    arguments << QLatin1Char('@') + list.fileName() << QStringLiteral("-ts") << extracted;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(lupdate, arguments);
    ASSERT_TRUE(run.waitForFinished(120000));
    QString const said = QString::fromLocal8Bit(run.readAll());
    ASSERT_EQ(run.exitCode(), 0) << said.toStdString();
    // A tr() lupdate cannot place is a text this check never sees.
    QStringList unplaced;
    for (QString const& line : said.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("cannot be called without context")))
            unplaced << line;
    EXPECT_TRUE(unplaced.isEmpty()) << "lupdate cannot place these texts: give them their context\n"
                                    << unplaced.join(QLatin1Char('\n')).toStdString();

    std::set<Key> keys;
    for (auto const& kv : readCatalogue(extracted))
        keys.insert(kv.first);
    // lupdate writes unfinished entries: read them again without the filter.
    QFile file(extracted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("message"))
                source.clear(), comment.clear();
            else if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("comment"))
                comment = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message"))
            keys.insert(Key(context, source, comment));
    }
    EXPECT_GT(keys.size(), 200u) << "lupdate found too little";
    for (char const* text : { "HINT_deformAmount", "Select all", "Corvanta preset", "Import presets",
             "Saving in this format loses: %1", "Rows per strip" }) {
        bool found = false;
        for (Key const& k : keys)
            found = found || std::get<1>(k) == QLatin1String(text);
        EXPECT_TRUE(found) << text << " is not seen by lupdate";
    }
    Catalogues const catalogues;
    QStringList const missing = catalogues.missing(keys, true);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts are missing:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace
