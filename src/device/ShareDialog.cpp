/*
 * Shows one reusable modal card that offers a link or text to Twitter, Facebook, mail and
 * messages. The constructor builds the rows and buttons once; each showDialog call then stores a
 * new message, done handler and title, which the click handlers read when they run. Three rows go
 * through ANESocial, whose status events come back to socialStatusHandler and set the screen
 * orientation; Facebook goes through SocialNetworkClient, first a session and then the feed
 * dialog. Cancel and Done both close the card, Done after calling the stored handler.
 */
#include "device/ShareDialog.h"

#include "device/ANESocial.h"
#include "device/SocialNetworkClient.h"
#include "platform/device/Runtime.h"
#include "platform/ui/TapGroup.h"
#include "shell/AppLook.h"
#include "shell/Config.h"
#include "shell/Dialogs.h"
#include "shell/ListGroupBottom.h"
#include "shell/ListGroupMiddle.h"
#include "shell/ListGroupTop.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

using platform::device::Runtime;
using platform::ui::TapGroup;
using shell::Dialogs;

namespace {

const QString HEADER_TEXT = QStringLiteral("Share");
const QString CANCEL_TEXT = QStringLiteral("Cancel");
const QString DONE_TEXT = QStringLiteral("Done");
const QString TWITTER_TEXT = QStringLiteral("Twitter");
const QString FACEBOOK_TEXT = QStringLiteral("Facebook");
const QString MAIL_TEXT = QStringLiteral("Mail");
const QString MESSAGE_TEXT = QStringLiteral("Message");

constexpr int HEADER_HEIGHT = 52;
constexpr int ROW_HEIGHT = 46;
constexpr int ICON_SIZE = 30;
constexpr int CANCEL_IMAGE_SIZE = 32;
constexpr int CANCEL_HIT = 44;
constexpr int MARGIN = 14;

// The values index the colour table in iconImage, so a new or moved entry needs the same change
// there.
enum class Icon { Twitter, Facebook, Mail, Message };

// The row icons, drawn here: a rounded tile in the service's colour with its sign.
QPixmap iconImage(Icon icon)
{
    // Drawn at twice the size for sharp edges on dense screens: 30 units become 60 pixels. With
    // the ratio set before the painter is made, all coordinates below stay in the range 0 to 30.
    const qreal ratio = 2;
    QPixmap pixmap(int(ICON_SIZE * ratio), int(ICON_SIZE * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so the corners outside the rounded tile have to be
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, ICON_SIZE, ICON_SIZE);
    static const QColor colours[] = {QColor(0x1d, 0xa1, 0xf2), QColor(0x3b, 0x59, 0x98),
                                     QColor(0x8e, 0x8e, 0x93), QColor(0x34, 0xc7, 0x59)};
    painter.setPen(Qt::NoPen);
    // One colour for each Icon value, in the enum's order: Icon::Mail is 2 and takes the third,
    // the grey.
    painter.setBrush(colours[int(icon)]);
    painter.drawRoundedRect(tile, 7, 7);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The signs are stroked in white without a fill, since a brush left over from the tile would
    // fill the open paths. Only the message sign below swaps this for a white fill without an
    // outline.
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Twitter: {
        QPainterPath bird;
        bird.moveTo(7, 19);
        bird.cubicTo(12, 23, 21, 21, 22, 11);
        bird.lineTo(24, 9);
        bird.moveTo(22, 11);
        bird.cubicTo(19, 8, 15, 10, 15, 14);
        bird.cubicTo(11, 14, 9, 12, 7, 10);
        painter.drawPath(bird);
        break;
    }
    case Icon::Facebook: {
        QPainterPath f;
        f.moveTo(17, 25);
        f.lineTo(17, 12);
        f.cubicTo(17, 9, 19, 8, 21, 8);
        f.moveTo(13, 15);
        f.lineTo(21, 15);
        painter.drawPath(f);
        break;
    }
    case Icon::Mail:
        painter.drawRect(QRectF(7, 9, 16, 12));
        // The flap runs from both upper corners to x = 15, the middle of a rectangle that spans 7
        // to 23.
        painter.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(15, 16), QPointF(23, 9)}));
        break;
    case Icon::Message: {
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(6, 8, 18, 12));
        QPainterPath tail;
        tail.moveTo(10, 18);
        tail.lineTo(8, 23);
        tail.lineTo(14, 19);
        // The path is left open, but filling closes it implicitly, which gives a triangle that
        // overlaps the bubble's lower edge.
        painter.drawPath(tail);
        break;
    }
    }
    return pixmap;
}

// The cancel button's image: a cross in a light disc, on the header's blue.
QPixmap cancelImage()
{
    const qreal ratio = 2;
    QPixmap pixmap(int(CANCEL_IMAGE_SIZE * ratio), int(CANCEL_IMAGE_SIZE * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(QRectF(1, 1, CANCEL_IMAGE_SIZE - 2, CANCEL_IMAGE_SIZE - 2));
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // With a size of 32 the ends lie at 10.56 and 21.44, equally far from the centre at 16, so the
    // two lines cross in the middle of the disc.
    const qreal a = CANCEL_IMAGE_SIZE * 0.33;
    const qreal b = CANCEL_IMAGE_SIZE * 0.67;
    painter.drawLine(QPointF(a, a), QPointF(b, b));
    painter.drawLine(QPointF(a, b), QPointF(b, a));
    return pixmap;
}

enum class RowPlace { Top, Middle, Bottom };

// Builds one tappable row with an icon and a text. The name becomes the row's object name and,
// with "Icon" and "Label" added, that of its two parts; the place selects the background piece.
// The caller connects the click and puts the row into a layout.
QAbstractButton* makeRow(QWidget* parent, const QString& name, Icon icon, const QString& text,
                         RowPlace place)
{
    auto* row = new TapGroup(parent);
    row->setPressFeedbackOnParts(true);
    row->setObjectName(name);
    row->setFixedHeight(ROW_HEIGHT);
    // The four rows form one grouped list: rounded at its ends, lines between the rows.
    if (place == RowPlace::Top) {
        new shell::ListGroupTop(row);
    } else if (place == RowPlace::Middle) {
        new shell::ListGroupMiddle(row);
    } else {
        new shell::ListGroupBottom(row);
    }
    auto* iconLabel = new QLabel(row);
    iconLabel->setObjectName(name + QStringLiteral("Icon"));
    iconLabel->setPixmap(iconImage(icon));
    iconLabel->setFixedSize(ICON_SIZE, ICON_SIZE);
    row->passPointerThrough(iconLabel);
    auto* label = new QLabel(text, row);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(Dialogs::font(16));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Dialogs::TEXT_COLOUR.name()));
    row->passPointerThrough(label);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(14);
    layout->addWidget(iconLabel);
    // The text takes all the width the icon leaves. The row is 46 high and the icon 30, so the
    // icon sits with 8 above and 8 below.
    layout->addWidget(label, 1);
    row->setAccessibleName(text);
    return row;
}

} // namespace

// The content is built with the instance, that is on the first showing.
ShareDialog::ShareDialog()
{
    setObjectName(QStringLiteral("ShareDialog"));
    resize(WIDTH, HEIGHT);
    // The card and the header band are painted here; nothing inside paints a background of
    // its own but the two header buttons.
    setStyleSheet(QStringLiteral("QLabel, QWidget#headerBox { background: transparent; }"));

    // The header's two text buttons give no press feedback.
    m_cancel = Dialogs::makeButton(CANCEL_TEXT, Dialogs::ButtonRole::Secondary, this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // This button and the cross in the header share one handler, so both close the card without
    // calling the done handler.
    connect(m_cancel, &QPushButton::clicked, this, &ShareDialog::onCancel);
    m_done = Dialogs::makeButton(DONE_TEXT, Dialogs::ButtonRole::Primary, this);
    m_done->setObjectName(QStringLiteral("done"));
    connect(m_done, &QPushButton::clicked, this, &ShareDialog::onDone);

    // The member and object name listGroup stand for the Twitter row alone, not for the group of
    // four rows.
    listGroup =
        makeRow(this, QStringLiteral("listGroup"), Icon::Twitter, TWITTER_TEXT, RowPlace::Top);
    connect(listGroup, &QAbstractButton::clicked, this, &ShareDialog::onTwitterShare);
    m_facebookRow = makeRow(this, QStringLiteral("facebookRow"), Icon::Facebook, FACEBOOK_TEXT,
                            RowPlace::Middle);
    connect(m_facebookRow, &QAbstractButton::clicked, this, &ShareDialog::onFacebookShare);
    m_mailRow = makeRow(this, QStringLiteral("mailRow"), Icon::Mail, MAIL_TEXT, RowPlace::Middle);
    connect(m_mailRow, &QAbstractButton::clicked, this, &ShareDialog::onEmailShare);
    m_messageRow =
        makeRow(this, QStringLiteral("messageRow"), Icon::Message, MESSAGE_TEXT, RowPlace::Bottom);
    connect(m_messageRow, &QAbstractButton::clicked, this, &ShareDialog::onMessageShare);

    auto* cancelGroup = new TapGroup(this);
    cancelGroup->setPressFeedbackOnParts(true);
    cancelButton = cancelGroup;
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // A finger's room around the smaller image.
    cancelButton->setFixedSize(CANCEL_HIT, CANCEL_HIT);
    cancelButton->setAccessibleName(CANCEL_TEXT);
    auto* image = new QLabel(cancelButton);
    image->setObjectName(QStringLiteral("cancelImage"));
    image->setPixmap(cancelImage());
    // Placed by hand, as the button has no layout: (44 - 32) / 2 leaves 6 on every side of the
    // image.
    image->setGeometry((CANCEL_HIT - CANCEL_IMAGE_SIZE) / 2, (CANCEL_HIT - CANCEL_IMAGE_SIZE) / 2,
                       CANCEL_IMAGE_SIZE, CANCEL_IMAGE_SIZE);
    cancelGroup->passPointerThrough(image);
    connect(cancelButton, &QAbstractButton::clicked, this, &ShareDialog::onCancel);

    auto* header = new QLabel(HEADER_TEXT, this);
    header->setObjectName(QStringLiteral("headerLabel"));
    header->setTextFormat(Qt::PlainText);
    header->setAlignment(Qt::AlignCenter);
    header->setFont(Dialogs::font(shell::AppLook::TITLE_SIZE, true));
    header->setStyleSheet(QStringLiteral("color: white;"));

    // The header: the title centred, the cancel cross at its right.
    auto* top = new QHBoxLayout;
    // The left margin of 14 + 44 - 4 = 54 balances the cross on the right, which takes 44 plus a
    // margin of 4 and the layout's spacing. Without it the title would be centred in the space
    // beside the cross and sit too far left on the card.
    top->setContentsMargins(MARGIN + CANCEL_HIT - 4, 0, 4, 0);
    top->addWidget(header, 1);
    top->addWidget(cancelButton);
    auto* headerBox = new QWidget(this);
    headerBox->setObjectName(QStringLiteral("headerBox"));
    headerBox->setFixedHeight(HEADER_HEIGHT);
    // Setting the layout also makes the title and the cross, created as children of the dialog,
    // children of headerBox.
    headerBox->setLayout(top);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(MARGIN, 0, MARGIN, 0);
    rows->setSpacing(0);
    // The order on screen has to agree with the RowPlace each row was made with, or the rounded
    // ends would land inside the list. The zero spacing above lets the rows touch.
    for (QWidget* row : {static_cast<QWidget*>(listGroup), static_cast<QWidget*>(m_facebookRow),
                         static_cast<QWidget*>(m_mailRow), static_cast<QWidget*>(m_messageRow)}) {
        rows->addWidget(row);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(MARGIN, 0, MARGIN, 0);
    buttons->setSpacing(10);
    // Cancel stretches over the free width, while Done keeps the width it asks for.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_done, 0);

    auto* layout = new QVBoxLayout(this);
    // No side margins here, so that the header spans the full width; the rows and buttons bring
    // their own margin of 14.
    layout->setContentsMargins(0, 0, 0, MARGIN);
    layout->setSpacing(0);
    layout->addWidget(headerBox);
    layout->addSpacing(MARGIN);
    layout->addLayout(rows);
    // Takes up the spare height and so holds the buttons at the bottom. Above it lie 52 for the
    // header, 14 of space and 4 * 46 = 184 for the rows, 250 in all; the spacing after it keeps a
    // gap of 14 even when nothing is spare.
    layout->addStretch(1);
    layout->addSpacing(MARGIN);
    layout->addLayout(buttons);
}

ShareDialog* ShareDialog::showDialog(const QString& shareMessage,
                                     const std::function<void()>& doneHandler,
                                     const QString& tutorialTitle)
{
    // Callers must expect a null result; in that case nothing is stored and the done handler is
    // not kept.
    if (!Dialogs::canShow()) {
        return nullptr;
    }
    if (!s_dialog) {
        s_dialog = new ShareDialog;
        Dialogs::deleteAtExit(s_dialog);
    }
    ShareDialog* share = s_dialog;
    // Replaced on every call, also when the dialog already exists, because the instance is reused
    // and would otherwise share the previous message or call the previous handler.
    share->m_shareMessage = shareMessage;
    share->m_doneHandler = doneHandler;
    share->m_tutorialTitle = tutorialTitle;
    share->init();
    Dialogs::placeModal(share, nullptr);
    return share;
}

void ShareDialog::closeDialog()
{
    Dialogs::remove(s_dialog);
}

ShareDialog* ShareDialog::dialog()
{
    return s_dialog;
}

void ShareDialog::init()
{
    // The first instance of the process is the one whose status listeners are called, so one
    // subscription, made at the first showing, serves every later one.
    if (m_social == nullptr && ANESocial::isSupported()) {
        m_social = new ANESocial(this);
        connect(m_social, &ANESocial::status, this, &ShareDialog::socialStatusHandler);
    }
}

void ShareDialog::socialStatusHandler(const QString& code, const QString& level)
{
    Runtime& runtime = Runtime::instance();
    // Only the mail and message composers turn the screen to portrait when presented. The finish
    // of any of the four codes turns it back to landscape: a mail event goes portrait and then
    // landscape, while a Twitter event changes nothing until it has finished.
    const bool composer = code == ANESocial::CODE_MAIL || code == ANESocial::CODE_MESSAGE;
    if (composer && level == ANESocial::LEVEL_PRESENTED) {
        runtime.setAspectRatio(Runtime::AspectRatio::Portrait);
    } else if ((composer || code == ANESocial::CODE_TWITTER || code == ANESocial::CODE_FACEBOOK) &&
               level == ANESocial::LEVEL_FINISHED) {
        runtime.setAspectRatio(Runtime::AspectRatio::Landscape);
    }
}

void ShareDialog::onCancel()
{
    closeDialog();
}

void ShareDialog::onDone()
{
    // Calling an empty std::function would throw, and a caller may pass none. The handler runs
    // first, while the card has not yet been closed.
    if (m_doneHandler) {
        m_doneHandler();
    }
    closeDialog();
}

void ShareDialog::onTwitterShare()
{
    if (!ANESocial::isSupported()) {
        return;
    }
    // Done before the share call, so the orientation is already released when the composer is
    // asked for; the finished status later sets landscape again in socialStatusHandler.
    Runtime::instance().setOrientationToDefault();
    ANESocial::twitterShare(m_shareMessage);
}

void ShareDialog::onFacebookShare()
{
    SocialNetworkClient& client = SocialNetworkClient::getInstance();
    if (!client.isSupported()) {
        return;
    }
    // Initialised on every tap, before the session is opened, as the calls below need the
    // application id to be in place.
    client.init(shell::Config::FB_APP_ID(), true);
    // The feed dialog is asked for whatever the session's outcome; the link is the one of
    // this moment, as a later showing may change it.
    const QString link = m_shareMessage;
    // The callback captures a copy of the link and not the dialog, and fetches the client anew, so
    // it does not depend on the card still being open when the session answers.
    client.openSessionWithPublishPermissions(
        {SocialNetworkClient::PUBLISH_STREAM}, [link](bool, bool, const QString&) {
            SocialNetworkClient::getInstance().dialog(
                SocialNetworkClient::FEED_DIALOG, {{QStringLiteral("link"), link}},
                [](const QVariantMap&) {}, true);
        });
}

void ShareDialog::onEmailShare()
{
    // Unlike Twitter, no orientation call is made here: the composer's presented status does that
    // in socialStatusHandler. The tutorial title is passed ahead of the message; only this row
    // uses it.
    if (ANESocial::isSupported()) {
        ANESocial::mailShare(m_tutorialTitle, m_shareMessage);
    }
}

void ShareDialog::onMessageShare()
{
    // The orientation follows the presented and finished statuses, as for mail.
    if (ANESocial::isSupported()) {
        ANESocial::messageShare(m_shareMessage);
    }
}

void ShareDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The card goes first and the header band over it. Child widgets are painted after this, and
    // the transparent backgrounds set in the constructor let both show through behind the labels.
    Dialogs::paintCard(painter, rect());
    Dialogs::paintHeaderBand(painter, rect(), HEADER_HEIGHT);
}

} // namespace services
