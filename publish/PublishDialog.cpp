/*
 * Common base of the sharing dialogs: builds the form, the embedded browser and the network
 * access, and leaves the steps of a particular service to virtual slots that a subclass overrides.
 * Showing the dialog first checks whether sign-in is possible and then calls OnShowBegins() once;
 * from there the subclass sends requests with Send() and receives them in OnReplyFinished(). The
 * network manager and the browser share one cookie jar, loaded in the constructor and saved in the
 * destructor. currentReply is the latest request, the one that cancelling or closing aborts.
 */
#include "publish/PublishDialog.h"

#include "datastorage/DataPyramid.h"
#include "gui/NuvelComboBox.h"
#include "publish/PermaNetworkCookieJar.h"
#include "publish/PublisherFactory.h"
#include "publish/ServiceEndpoints.h"
#include "publish/SaveThread.h"
#include "publish/SignInBrowser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// The static library's resources (the loader animation).
static void initPublishResources()
{
    // The macro declares a function, so it has to be used outside a namespace; that is why this
    // helper stands at global scope. Without the call the linker may drop the resources of a
    // static library.
    Q_INIT_RESOURCE(publish);
}

namespace Nuvel {
namespace Publish {

namespace {

// A static inside a function is made on first use, so the factory can be set during start-up
// whatever the order in which other statics are initialised.
PublishDialog::BrowserFactory& browserFactory()
{
    static PublishDialog::BrowserFactory factory;
    return factory;
}

// Name of the property in which a reply carries the reason why this dialog aborted it. Send() and
// OnCancelPressed() write it, ReplyFailure() reads it.
const char* const failureProperty = "corvantaPublishFailure";

// The share feature's texts are translated in the context "Nuvel::Publish".
QString publishText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

} // namespace

// ---- form

void PublishForm::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("publishui"));
    dialog->resize(505, 296);
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);

    auto* outer = new QVBoxLayout(dialog);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(2);
    outer->setContentsMargins(4, 2, 4, 2);

    // An empty host; the constructor puts the browser's widget into it.
    webkitWidget = new QWidget(dialog);
    webkitWidget->setObjectName(QStringLiteral("webkitWidget"));
    webkitWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(webkitWidget);

    auto* username = new QHBoxLayout();
    username->setObjectName(QStringLiteral("usernameLayout"));
    username->setSpacing(4);
    usernameLabel = new QLabel(dialog);
    usernameLabel->setObjectName(QStringLiteral("usernameLabel"));
    username->addWidget(usernameLabel);
    username->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnSignOut = new QPushButton(dialog);
    btnSignOut->setObjectName(QStringLiteral("btnSignOut"));
    username->addWidget(btnSignOut);
    outer->addLayout(username);

    auto* body = new QVBoxLayout();
    body->setObjectName(QStringLiteral("verticalLayout"));
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(4);
    auto* content = new QVBoxLayout();
    content->setObjectName(QStringLiteral("contentLayout"));
    content->setSpacing(4);
    content->setContentsMargins(0, 0, 0, 0);
    auto* chooser = new QHBoxLayout();
    chooser->setObjectName(QStringLiteral("horizontalLayout_3"));
    chooser->setSpacing(6);
    comboLabel = new QLabel(dialog);
    comboLabel->setObjectName(QStringLiteral("comboLabel"));
    comboLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    chooser->addWidget(comboLabel);
    albumCheckBox = new QCheckBox(dialog);
    albumCheckBox->setObjectName(QStringLiteral("albumCheckBox"));
    chooser->addWidget(albumCheckBox);
    comboBox = new NuvelComboBox(dialog);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setEditable(false);
    chooser->addWidget(comboBox);
    content->addLayout(chooser);
    textLabel = new QLabel(dialog);
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setWordWrap(true);
    content->addWidget(textLabel);
    textEdit = new QTextEdit(dialog);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    content->addWidget(textEdit);
    progressBar = new QProgressBar(dialog);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setTextVisible(false);
    content->addWidget(progressBar);
    row->addLayout(content);
    pixmapLabel = new QLabel(dialog);
    pixmapLabel->setObjectName(QStringLiteral("pixmapLabel"));
    pixmapLabel->setMinimumSize(200, 200);
    pixmapLabel->setFrameShape(QFrame::Box);
    pixmapLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(pixmapLabel);
    body->addLayout(row);

    line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    body->addWidget(line);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(2);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Makes a button, stores it in the form's member through the reference and appends it, so the
    // order of the calls below is the order on screen.
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(dialog);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(btnLogin, "btnLogin");
    button(btnUpload, "btnUpload");
    button(btnEdit, "btnEdit");
    button(btnBack, "btnBack");
    button(btnCancel, "btnCancel");
    button(btnFinish, "btnFinish");
    // Together with the spacer added before the buttons this keeps them centred.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    body->addLayout(buttons);
    outer->addLayout(body);

    auto* copyright = new QHBoxLayout();
    copyright->setObjectName(QStringLiteral("copyrightLayout"));
    copyright->setSpacing(6);
    copyright->setSizeConstraint(QLayout::SetNoConstraint);
    logoLabel = new QLabel(dialog);
    logoLabel->setObjectName(QStringLiteral("logoLabel"));
    copyright->addWidget(logoLabel);
    copyrightLabel = new QLabel(dialog);
    copyrightLabel->setObjectName(QStringLiteral("copyrightLabel"));
    QFont font = copyrightLabel->font();
    font.setItalic(true);
    font.setPointSize(7);
    copyrightLabel->setFont(font);
    copyrightLabel->setWordWrap(true);
    copyrightLabel->setMargin(1);
    copyright->addWidget(copyrightLabel);
    outer->addLayout(copyright);

    // Comes last because it sets texts on widgets that must exist by then.
    retranslateUi(dialog);
}

void PublishForm::retranslateUi(QDialog* dialog)
{
    const auto formText = [](const char* text) { return QCoreApplication::translate("publishui", text); };
    dialog->setWindowTitle(formText("Publishing"));
    usernameLabel->setText(formText("TextLabel"));
    btnSignOut->setText(formText("Sign Out"));
    comboLabel->setText(formText("TextLabel"));
    albumCheckBox->setText(formText("New Album"));
    textLabel->setText(formText("TextLabel"));
    pixmapLabel->setText(QString());
    btnLogin->setText(formText("Login"));
    btnUpload->setText(formText("Upload"));
    btnEdit->setText(formText("Show"));
    btnBack->setText(formText("Back"));
    btnCancel->setText(formText("Cancel"));
    btnFinish->setText(formText("Close"));
    logoLabel->setText(QString());
    copyrightLabel->setText(QString());
}

// ---- dialog

void PublishDialog::SetBrowserFactory(BrowserFactory factory)
{
    // Affects dialogs constructed afterwards; with an empty factory the constructor uses the web
    // engine browser.
    browserFactory() = std::move(factory);
}

// The order matters: the form comes first, then the browser that is placed in it, then the network
// manager with the cookie jar the browser shares, and last the connections.
PublishDialog::PublishDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    initPublishResources();
    m_form.setupUi(this);
    m_form.logoLabel->hide();
    m_form.copyrightLabel->hide();
    m_form.albumCheckBox->hide();
    m_form.btnBack->setEnabled(false);
    m_form.comboBox->setIconSize(QSize(0, 0));
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setSizeGripEnabled(true);

    // The buffer writes straight into imageBytes. It has no parent, so the destructor deletes it.
    imageBuffer = new QBuffer(&imageBytes);

    // The host needs a layout before the browser's widget can be added to it.
    if (!m_form.webkitWidget->layout()) {
        auto* box = new QVBoxLayout(m_form.webkitWidget);
        box->setContentsMargins(0, 0, 0, 0);
    }
    webView = browserFactory() ? browserFactory()(m_form.webkitWidget)
                               : CreateWebEngineSignInBrowser(m_form.webkitWidget);
    // A browser made without a parent is adopted here, so it goes away with the dialog.
    if (!webView->parent())
        webView->setParent(this);
    // A browser may have no widget; the loading animation is then placed on the host instead.
    QWidget* view = webView->widget();
    if (view)
        m_form.webkitWidget->layout()->addWidget(view);
    connect(webView, &SignInBrowser::loadStarted, this, &PublishDialog::OnLoadStarted);
    connect(webView, &SignInBrowser::loadFinished, this, &PublishDialog::OnLoadFinished);
    connect(webView, &SignInBrowser::externalLinkRequested, this, [](const QUrl& url) {
        // Links away from the service open in the user's own browser, https only.
        if (url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });

    loader = new QLabel(view ? view : m_form.webkitWidget);
    // The movie belongs to the label, so the two are freed together.
    auto* movie = new QMovie(QStringLiteral(":/images/loader.gif"), QByteArray(), loader);
    loader->setMovie(movie);
    movie->start();
    loader->hide();

    networkManager = new QNetworkAccessManager(this);
    // Redirects are not followed: a 3xx answer reaches OnReplyFinished() like another reply, and
    // the request with its token is not repeated at a new address.
    networkManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_cookieJar = new PermaNetworkCookieJar(networkManager);
    // The cookies are read before the jar is handed out, so that both the network manager and the
    // browser start with the stored sign-in.
    m_cookieJar->LoadCookies();
    networkManager->setCookieJar(m_cookieJar);
    // The jar stays a child of the network manager and is deleted with it, while m_cookieJar and
    // the browser merely refer to it.
    m_cookieJar->setParent(networkManager);
    webView->setCookieJar(m_cookieJar);

    // The lambdas make ordinary virtual calls, so a click runs the override of the subclass.
    connect(m_form.btnLogin, &QPushButton::clicked, this, [this] { OnLoginPressed(); });
    connect(m_form.btnUpload, &QPushButton::clicked, this, [this] { OnUploadPressed(); });
    connect(m_form.btnCancel, &QPushButton::clicked, this, [this] { OnCancelPressed(); });
    connect(m_form.btnFinish, &QPushButton::clicked, this, [this] { OnFinishPressed(); });
    connect(m_form.btnEdit, &QPushButton::clicked, this, [this] { OnEditPressed(); });
    connect(m_form.btnSignOut, &QPushButton::clicked, this, [this] { OnSignOut(); });
    connect(m_form.btnBack, &QPushButton::clicked, this, [this] { OnBackPressed(); });
    connect(m_form.albumCheckBox, &QCheckBox::stateChanged, this, [this](int s) { OnNewAlbumChecked(s); });
    connect(m_form.comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { OnComboChanged(i); });
    // Reports each reply of this manager, including one that a newer request has overtaken, so a
    // handler has to compare it with currentReply.
    connect(networkManager, &QNetworkAccessManager::finished, this, [this](QNetworkReply* r) { OnReplyFinished(r); });
    connect(networkManager, &QNetworkAccessManager::sslErrors, this,
            [this](QNetworkReply* r, const QList<QSslError>& e) { OnSslErrors(r, e); });

    // The company and application names of this program.
    m_form.textEdit->setText(publishText("Made with ") + QLatin1Char(' ') + QStringLiteral("NUVEL") + QLatin1Char(' ') +
                             QStringLiteral("Corvanta"));
    m_form.comboLabel->hide();
    m_form.comboBox->hide();

    // A plain box frame is drawn in the WindowText colour; setting it for the three colour groups
    // keeps the picture's frame the same when the window loses focus.
    QPalette palette = this->palette();
    const QBrush frame(palette.color(QPalette::Inactive, QPalette::Dark), Qt::SolidPattern);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::WindowText, frame);
    m_form.pixmapLabel->setPalette(palette);
}

PublishDialog::~PublishDialog()
{
    // Saves while the jar still exists; the network manager that owns it is deleted later, with
    // the dialog's other children.
    m_cookieJar->SaveCookies();
    if (currentReply)
        currentReply->abort();
    delete saveThread; // cancels and waits for a running encoder
    saveThread = nullptr;
    // Freed after the encoder has ended, so that no running thread can outlive it.
    delete imageBuffer;
}

// Keeps the address of `img`, not a copy, so the pyramid has to live as long as the dialog may
// encode it.
void PublishDialog::SetDataSource(Document::shared_ptr<Document::MetaData> meta, const DataStorage::DataPyramid& img)
{
    image = &img;
    metadata = meta;
    if (metadata) {
        std::vector<QString> sections;
        // Looks for the section that holds the original file name; if several do, the first one
        // counts.
        metadata->FindByValueName("OriginalFilename", sections, false);
        if (!sections.empty()) {
            const auto& section = metadata->GetSection(sections.front().toUtf8().constData());
            if (section) {
                const QString name = QFileInfo(section->GetValue("OriginalFilename").toString()).fileName();
                const QStringList parts = name.split(QLatin1Char('.'));
                // A name with exactly one dot gives the base name: "cat.png" gives "cat".
                // "my.cat.png" has three parts and leaves fileBaseName as it was, so a subclass
                // needs a name of its own to fall back on.
                if (parts.size() == 2)
                    fileBaseName = parts.front();
            }
        }
    }
    // Chosen from the image itself, not from the original file's name.
    fileExtension = ChooseUploadFormat(img);
}

// Shows or hides the browser area with its Back button and centres the window again. A caller that
// changes the size has to do so first, because the position is worked out from the current width
// and height.
void PublishDialog::SetWebView(bool visible)
{
    m_form.webkitWidget->setVisible(visible);
    m_form.btnBack->setVisible(visible);
    centerLoader();
    // Falls back to the primary screen while the window has none of its own; without either the
    // window stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect desk = screen->geometry();
        move(desk.width() / 2 - width() / 2, desk.height() / 2 - height() / 2);
    }
}

// The animation is not part of a layout, so it has to be placed by hand whenever its host may have
// changed size. Half the host minus half the label: a 300 wide host and a 40 wide label give x =
// 130.
void PublishDialog::centerLoader()
{
    QWidget* host = loader->parentWidget();
    loader->move(host->width() / 2 - loader->width() / 2, host->height() / 2 - loader->height() / 2);
}

QString PublishDialog::GetSettingValue(const QString& group, const QString& key, const QString& defaultValue)
{
    return m_settings.GetSettingValue(group, key, defaultValue);
}

bool PublishDialog::PutSettingValue(const QString& group, const QString& key, const QString& value)
{
    return m_settings.PutSettingValue(group, key, value);
}

void PublishDialog::RemoveSettingValue(const QString& group, const QString& key)
{
    m_settings.RemoveSettingValue(group, key);
}

void PublishDialog::PurgeCookiesForDomain(const QString& domain)
{
    m_cookieJar->purgeCookiesForDomain(domain);
    // The browser is told after the jar has changed, so that it does not go on with the removed
    // cookies.
    webView->syncCookies();
}

// ---- requests

QNetworkReply* PublishDialog::Send(const QNetworkRequest& request, const QByteArray& verb, const QByteArray& body)
{
    // Works on a copy because the caller's request is const; the manual redirect policy is set on
    // the request as well, whatever the caller had chosen.
    QNetworkRequest req = request;
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = networkManager->sendCustomRequest(req, verb, body);
    // An earlier request is not aborted here. It may still finish, but it no longer equals
    // currentReply.
    currentReply = reply;

    // A stall longer than the timeout ends the request; progress restarts it.
    auto* timer = new QTimer(reply);
    // The timer is a child of the reply, so it cannot fire after the reply is gone.
    timer->setSingleShot(true);
    // The reason is set before abort(), because abort() emits finished() at once and the handler
    // may ask for the reason right then.
    connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty(failureProperty, QStringLiteral("timeout"));
        reply->abort();
    });
    timer->start(m_replyTimeoutMs);
    const qint64 limit = m_maxReplyBytes;
    // start() without an argument begins the same interval again, so a slow transfer may take
    // longer than the timeout as long as it keeps moving.
    connect(reply, &QNetworkReply::uploadProgress, timer, [timer] { timer->start(); });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, timer, limit](qint64 received, qint64 total) {
        timer->start();
        // Both numbers are needed, since the total is -1 when the service does not announce a
        // length. With a limit of 100, an announced 150 ends the request at the first progress,
        // and an unannounced one ends it once more than 100 bytes have come.
        if (received > limit || total > limit) {
            reply->setProperty(failureProperty, QStringLiteral("size"));
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    return reply;
}

// Turns a failed reply into a text for the user. The dialog's own reasons are asked first, because
// after an abort the reply reports just a cancelled operation, which would end in the general text
// below.
QString PublishDialog::ReplyFailure(QNetworkReply* reply)
{
    const QString why = reply->property(failureProperty).toString();
    if (why == QLatin1String("timeout"))
        return publishText("The service did not answer in time.");
    if (why == QLatin1String("size"))
        return publishText("The service's answer was too large.");
    if (why == QLatin1String("cancel"))
        return publishText("Canceled by user");
    switch (reply->error()) {
    case QNetworkReply::NoError:
        // An empty text means that the network layer saw no error, so callers need wording of
        // their own for that case.
        return QString();
    case QNetworkReply::SslHandshakeFailedError:
        return publishText("The service's certificate could not be verified.");
    default:
        return publishText("The service could not be reached.");
    }
}

// ---- slots

void PublishDialog::OnCancelPressed()
{
    webView->stop();
    if (currentReply && currentReply->isRunning()) {
        // Marked before the abort, so that the handler that runs inside abort() finds "Canceled by
        // user" as the reason.
        currentReply->setProperty(failureProperty, QStringLiteral("cancel"));
        currentReply->abort();
    }
    reject();
}

void PublishDialog::OnFinishPressed()
{
    accept();
}

void PublishDialog::OnBackPressed()
{
    webView->back();
}

void PublishDialog::OnSslErrors(QNetworkReply*, const QList<QSslError>&)
{
    // None is ignored: the network layer aborts the reply.
}

void PublishDialog::OnUploadProgress(qint64 sent, qint64 total)
{
    // Qt's progress bar takes int values, so large sizes are scaled down by tens with the ratio
    // kept: 25000000 of 50000000 bytes becomes 2500000 of 5000000.
    while (total > 8000000) {
        sent /= 10;
        total /= 10;
    }
    if (m_form.progressBar->maximum() != int(total))
        m_form.progressBar->setMaximum(int(total));
    m_form.progressBar->setValue(int(sent));
}

void PublishDialog::OnNewAlbumChecked(int state)
{
    const bool checked = state == Qt::Checked;
    // Turns the combo box into a text field for the new album's name, or back into a plain list.
    // It has to be editable before the suggested name can be set.
    m_form.comboBox->setEditable(checked);
    if (checked)
        m_form.comboBox->setEditText(publishText("New Album"));
}

void PublishDialog::OnComboChanged(int)
{
    // Choosing an existing album ends the new-album mode; the change of the box then runs
    // OnNewAlbumChecked(), which makes the list read-only again.
    m_form.albumCheckBox->setCheckState(Qt::Unchecked);
}

void PublishDialog::OnLoadStarted()
{
    loader->show();
}

void PublishDialog::OnLoadFinished(bool)
{
    loader->hide();
    // The history changes with each page, so the Back button is updated after each load, whether
    // it succeeded or not.
    m_form.btnBack->setEnabled(webView->canGoBack());
}

void PublishDialog::linkClicked(const QUrl& url)
{
    webView->load(url);
}

// Returns the reason why sign-in cannot work, or an empty text when it can start. The missing
// client id is tested first, and then the browser is asked whether it is available.
QString PublishDialog::SignInProblem() const
{
    // A service of the fixed list signs in with the client id the service
    // gave this program; without one its sign-in page can only refuse.
    if (PublisherServiceNames().contains(serviceName) && LoadClientCredentials(serviceName).id.isEmpty()) {
        // Opened just to learn the file's path for the message; nothing is read from it here.
        const QSettings clients(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("PublishClients"));
        return QCoreApplication::translate("Nuvel::Publish",
                                           "Sharing on %1 needs the client id that %1 gives this program, and none "
                                           "is set. Set \"clientId\" (and \"clientSecret\" where %1 gives one) in "
                                           "the group [%1] of %2.")
            .arg(serviceName, QDir::toNativeSeparators(clients.fileName()));
    }
    return webView ? webView->unavailableReason() : QString();
}

// Reduces the dialog to the message and the Close button.
void PublishDialog::ShowSignInProblem(const QString& text)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_form.webkitWidget, m_form.usernameLabel, m_form.btnSignOut, m_form.comboLabel, m_form.albumCheckBox,
             m_form.comboBox, m_form.textEdit, m_form.progressBar, m_form.pixmapLabel, m_form.btnLogin,
             m_form.btnUpload, m_form.btnEdit, m_form.btnBack, m_form.btnCancel})
        if (w) // a publisher may have removed some of the form
            w->hide();
    loader->hide();
    m_form.textLabel->setText(text);
    // The message is shown literally, so characters in a path or a reason are not taken for
    // markup.
    m_form.textLabel->setTextFormat(Qt::PlainText);
    // The setting's name and file can be copied from the message.
    m_form.textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label wraps its words; a minimum width keeps a long message from becoming a narrow
    // column when adjustSize() fits the window.
    m_form.textLabel->setMinimumWidth(420);
    m_form.textLabel->show();
    m_form.btnFinish->setEnabled(true);
    m_form.btnFinish->show();
    m_form.btnFinish->setDefault(true);
    adjustSize();
}

void PublishDialog::showEvent(QShowEvent* event)
{
    // The start happens once per dialog: showing it again, or an event from the window system such
    // as restoring a minimised window, does not begin a second sign-in.
    if (event->spontaneous() || m_started)
        return;
    m_started = true;
    const QString problem = SignInProblem();
    if (!problem.isEmpty()) {
        // Nothing starts: the dialog says why and offers Close.
        ShowSignInProblem(problem);
        return;
    }
    // The short delay lets the window appear before work begins. With `this` as context the call
    // is dropped if the dialog is destroyed in the meantime.
    QTimer::singleShot(50, this, [this] { OnShowBegins(); });
}

void PublishDialog::resizeEvent(QResizeEvent*)
{
    // Keeps the animation in the middle while the window changes size.
    centerLoader();
}

} // namespace Publish
} // namespace Nuvel
