/*
 * Shows the settings card, where a level and a sort order are chosen, feedback can be sent and, in
 * some builds, diagnostics opened. showDialog reuses one instance: the controls are built once,
 * and init refreshes version, selections and size from the application descriptor and Config
 * before the card is placed. A click on an option writes to Config immediately, so Done has only
 * to call the opener's handler and close. The card, its header band and the rule are painted by
 * the dialog itself, beneath transparent child widgets.
 */
#include "browse/SettingsDialog.h"

#include "device/Apptentive.h"
#include "device/NotificationsManager.h"
#include "platform/device/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressFeedback.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/TapGroup.h"
#include "shell/AppLook.h"
#include "shell/Config.h"
#include "shell/Constants.h"
#include "shell/CustomNavigationButtonSkin.h"
#include "shell/CustomRadioButtonSkin.h"
#include "shell/DebugDialog.h"
#include "shell/DebugHelper.h"
#include "shell/Dialogs.h"
#include "shell/ObservableText.h"
#include "shell/Palette.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace browse {

using shell::Config;
using shell::Constants;
using shell::Dialogs;

namespace {

const QString HEADER_TEXT = QStringLiteral("Settings");
const QString CANCEL_TEXT = QStringLiteral("Cancel");
const QString DONE_TEXT = QStringLiteral("Done");
// The placeholder is filled by init with the number read from the application descriptor.
const QString VERSION_TEXT = QStringLiteral("Version %1");
const QString LEVEL_CAPTION = QStringLiteral("Level");
const QString SORT_CAPTION = QStringLiteral("Sort by");
const QString FEEDBACK_TEXT = QStringLiteral("Send us feedback");
const QString DEBUG_LOG_TEXT = QStringLiteral("Debug log");
const QString DEVICE_TOKEN_TEXT = QStringLiteral("Device token");

// The name of the descriptor element that readVersion looks for directly below the root.
const QString VERSION_NUMBER = QStringLiteral("versionNumber");
// This and the next text are searched for anywhere in the platform version, in exactly this case,
// to decide which identifier showDeviceToken displays.
const QString IOS = QStringLiteral("IOS");
const QString ANDROID = QStringLiteral("AND");

// Used both for the fixed height of the header box and for the painted band; the two must agree or
// the buttons would not sit on the band.
constexpr int HEADER_HEIGHT = 52;
constexpr int FEEDBACK_ICON_SIZE = 30;
constexpr int ROW_HEIGHT = 44;
const QColor CAPTION_COLOUR = shell::Palette::inkSoft;
const QColor RULE_COLOUR = shell::Palette::line;

// The feedback image: a speech bubble with a heart, drawn here.
QPixmap feedbackImage()
{
    // Twice the pixels for sharp edges: 30 units become a pixmap of 60 by 60, and the device pixel
    // ratio lets the drawing below keep using coordinates from 0 to 30.
    const qreal ratio = 2;
    QPixmap pixmap(int(FEEDBACK_ICON_SIZE * ratio), int(FEEDBACK_ICON_SIZE * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Dialogs::ACCENT_COLOUR);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 26, 19), 7, 7);
    bubble.moveTo(8, 20);
    bubble.lineTo(6, 28);
    bubble.lineTo(15, 21);
    // The tail overlaps the rounded box, which reaches down to 22 while the tail starts at 20.
    // Under the path's default odd-even fill that overlap would stay a hole; simplified merges
    // both into one outline.
    painter.drawPath(bubble.simplified());
    painter.setBrush(Qt::white);
    QPainterPath heart;
    // The heart starts at its tip and is symmetrical about x = 15: control points at 7 and 9 on
    // the left answer those at 23 and 21 on the right, with the notch at height 10. A change to
    // one half needs its mirror in the other.
    heart.moveTo(15, 19);
    heart.cubicTo(7, 13, 9, 7, 12.5, 7.5);
    heart.cubicTo(14, 7.7, 15, 9, 15, 10);
    heart.cubicTo(15, 9, 16, 7.7, 17.5, 7.5);
    heart.cubicTo(21, 7, 23, 13, 15, 19);
    painter.drawPath(heart);
    return pixmap;
}

// A text button of the header band: a white label on the bars' soft pad.
QPushButton* makeHeaderButton(const QString& text, bool bold, QWidget* parent)
{
    auto* button = new platform::ui::Button(text, parent);
    // The button takes over the skin object, so each button needs one of its own.
    button->setSkin(std::make_unique<shell::CustomNavigationButtonSkin>());
    button->setFont(Dialogs::font(shell::AppLook::BODY_SIZE, bold));
    return button;
}

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    // The capitals are made here, so the caption constants stay in normal case: "Sort by" is shown
    // as "SORT BY".
    auto* caption = new QLabel(text.toUpper(), parent);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(Dialogs::font(13, true));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(CAPTION_COLOUR.name()));
    return caption;
}

QRadioButton* makeOption(const QString& name, const QString& text, QButtonGroup* group,
                         QWidget* parent)
{
    auto* option = new platform::ui::RadioButton(text, parent);
    option->setObjectName(name);
    option->setSkin(std::make_unique<shell::CustomRadioButtonSkin>());
    option->setFont(Dialogs::font(shell::AppLook::BODY_SIZE));
    option->setFixedHeight(ROW_HEIGHT);
    // Joining the group makes the options exclude one another. The group does not own the button;
    // the parent widget does.
    group->addButton(option);
    return option;
}

// Checks the option whose value is current; with an unknown value none is checked.
void check(QButtonGroup* group, const QHash<QAbstractButton*, QString>& values,
           const QString& current)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop. Otherwise, with Beginner checked and an unknown current value, Beginner would stay
    // marked. Setting the marks from code emits no click, so the handlers that write to Config do
    // not run.
    group->setExclusive(false);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        it.key()->setChecked(it.value() == current);
    }
    group->setExclusive(true);
}

} // namespace

// The controls are built with the instance, that is at the first opening.
SettingsDialog::SettingsDialog() : m_version(new shell::ObservableText(VERSION, this))
{
    setObjectName(QStringLiteral("SettingsDialog"));
    resize(WIDTH, HEIGHT);
    buildControls();
}

// Runs once, from the constructor, and only creates and arranges the controls. Whatever can change
// between two openings is set by init.
void SettingsDialog::buildControls()
{
    // The dialog paints its own card and header band; child widgets with a background of their own
    // would cover them.
    setStyleSheet(QStringLiteral("QLabel, QRadioButton, QWidget#headerBox, QWidget#versionGroup"
                                 " { background: transparent; }"));

    // Cancel and Done sit on the header band, as the bars' own buttons do.
    m_cancel = makeHeaderButton(CANCEL_TEXT, false, this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    platform::ui::PressFeedback::attach(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &SettingsDialog::onCancel);
    m_done = makeHeaderButton(DONE_TEXT, true, this);
    m_done->setObjectName(QStringLiteral("done"));
    platform::ui::PressFeedback::attach(m_done);
    connect(m_done, &QPushButton::clicked, this, &SettingsDialog::onDone);

    auto* header = new QLabel(HEADER_TEXT, this);
    header->setObjectName(QStringLiteral("headerLabel"));
    header->setTextFormat(Qt::PlainText);
    header->setAlignment(Qt::AlignCenter);
    header->setFont(Dialogs::font(shell::AppLook::TITLE_SIZE, true));
    header->setStyleSheet(QStringLiteral("color: white;"));
    auto* headerBox = new QWidget(this);
    headerBox->setObjectName(QStringLiteral("headerBox"));
    headerBox->setFixedHeight(HEADER_HEIGHT);
    auto* top = new QHBoxLayout(headerBox);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(m_cancel);
    // The title takes all the width that the two buttons leave, which keeps Cancel at the left
    // edge and Done at the right.
    top->addWidget(header, 1);
    top->addWidget(m_done);

    // The label sits in a group of its own so that init can hide the whole version place when no
    // number is known.
    versionGroup = new QWidget(this);
    versionGroup->setObjectName(QStringLiteral("versionGroup"));
    versionLabel = new QLabel(versionGroup);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setTextFormat(Qt::PlainText);
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel->setFont(Dialogs::font(13));
    versionLabel->setStyleSheet(QStringLiteral("color: %1;").arg(CAPTION_COLOUR.name()));
    auto* versionLayout = new QHBoxLayout(versionGroup);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->addWidget(versionLabel);

    m_levelGroup = new QButtonGroup(this);
    levelGroupAll = makeOption(QStringLiteral("levelGroupAll"), QStringLiteral("All levels"),
                               m_levelGroup, this);
    levelGroupBeginner = makeOption(QStringLiteral("levelGroupBeginner"),
                                    QStringLiteral("Beginner"), m_levelGroup, this);
    levelGroupIntermediate = makeOption(QStringLiteral("levelGroupIntermediate"),
                                        QStringLiteral("Intermediate"), m_levelGroup, this);
    levelGroupAdvanced = makeOption(QStringLiteral("levelGroupAdvanced"),
                                    QStringLiteral("Advanced"), m_levelGroup, this);
    // buttonClicked reports only clicks, not marks set by showSelections, so opening the dialog
    // never writes to Config.
    connect(m_levelGroup, &QButtonGroup::buttonClicked, this,
            &SettingsDialog::levelGroup_clickHandler);

    m_sortGroup = new QButtonGroup(this);
    sortByLatest =
        makeOption(QStringLiteral("sortByLatest"), QStringLiteral("Latest"), m_sortGroup, this);
    sortByViewed = makeOption(QStringLiteral("sortByViewed"), QStringLiteral("Most viewed"),
                              m_sortGroup, this);
    sortByDiscussed = makeOption(QStringLiteral("sortByDiscussed"),
                                 QStringLiteral("Most discussed"), m_sortGroup, this);
    connect(m_sortGroup, &QButtonGroup::buttonClicked, this, &SettingsDialog::sortBy_clickHandler);

    auto* options = new QGridLayout;
    options->setHorizontalSpacing(12);
    options->setVerticalSpacing(0);
    options->addWidget(makeCaption(LEVEL_CAPTION, this), 0, 0);
    options->addWidget(makeCaption(SORT_CAPTION, this), 0, 1);
    options->addWidget(levelGroupAll, 1, 0);
    options->addWidget(levelGroupBeginner, 2, 0);
    options->addWidget(levelGroupIntermediate, 3, 0);
    options->addWidget(levelGroupAdvanced, 4, 0);
    options->addWidget(sortByLatest, 1, 1);
    options->addWidget(sortByViewed, 2, 1);
    options->addWidget(sortByDiscussed, 3, 1);
    // The version in the free place under the sort options.
    options->addWidget(versionGroup, 4, 1);

    // The feedback image in its tappable group, with its words beside it.
    auto* feedback = new platform::ui::TapGroup(this);
    // Kept as a member because paintEvent derives the position of the rule from this row.
    feedbackButton = feedback;
    feedbackButton->setObjectName(QStringLiteral("feedbackButton"));
    feedbackButton->setAccessibleName(FEEDBACK_TEXT);
    feedbackButton->setFixedHeight(ROW_HEIGHT);
    auto* image = new QLabel(feedbackButton);
    image->setObjectName(QStringLiteral("feedbackImage"));
    image->setPixmap(feedbackImage());
    image->setFixedSize(FEEDBACK_ICON_SIZE, FEEDBACK_ICON_SIZE);
    // The image and the words beside it let taps through, so the whole row acts as one button;
    // without this a tap on either would not reach the group.
    feedback->passPointerThrough(image);
    auto* feedbackLabel = new QLabel(FEEDBACK_TEXT, feedbackButton);
    feedbackLabel->setTextFormat(Qt::PlainText);
    feedbackLabel->setFont(Dialogs::font(16, true));
    feedbackLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Dialogs::ACCENT_COLOUR.name()));
    feedback->passPointerThrough(feedbackLabel);
    auto* feedbackLayout = new QHBoxLayout(feedbackButton);
    feedbackLayout->setContentsMargins(0, 0, 0, 0);
    feedbackLayout->setSpacing(10);
    // Equal stretches on both sides keep the image and its words together in the middle of the
    // row.
    feedbackLayout->addStretch(1);
    feedbackLayout->addWidget(image);
    feedbackLayout->addWidget(feedbackLabel);
    feedbackLayout->addStretch(1);
    connect(feedbackButton, &QAbstractButton::clicked, this,
            &SettingsDialog::feedbackButton_clickHandler);

    // The diagnostic buttons give no press feedback.
    m_debugButton = Dialogs::makeButton(DEBUG_LOG_TEXT, Dialogs::ButtonRole::Secondary, this);
    m_debugButton->setObjectName(QStringLiteral("debugButton"));
    m_debugButton->setFont(Dialogs::font(13, true));
    connect(m_debugButton, &QPushButton::clicked, this, &SettingsDialog::debugButton_clickHandler);
    m_deviceTokenButton =
        Dialogs::makeButton(DEVICE_TOKEN_TEXT, Dialogs::ButtonRole::Secondary, this);
    m_deviceTokenButton->setObjectName(QStringLiteral("deviceTokenButton"));
    m_deviceTokenButton->setFont(Dialogs::font(13, true));
    connect(m_deviceTokenButton, &QPushButton::clicked, this, &SettingsDialog::showDeviceToken);
    auto* diagnostics = new QHBoxLayout;
    diagnostics->setSpacing(10);
    diagnostics->addWidget(m_debugButton);
    diagnostics->addWidget(m_deviceTokenButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 8, 16, 0);
    body->setSpacing(4);
    body->addLayout(options);
    body->addStretch(1);
    body->addWidget(feedbackButton);
    body->addLayout(diagnostics);

    auto* layout = new QVBoxLayout(this);
    // No margin at the top and sides, so that the header box lies exactly over the band painted
    // from the dialog's upper edge.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(headerBox);
    layout->addLayout(body, 1);
}

// Returns null when no dialog can be shown now; in that case the handler is not stored and will
// not be called.
SettingsDialog* SettingsDialog::showDialog(const std::function<void()>& doneHandler)
{
    if (!Dialogs::canShow()) {
        return nullptr;
    }
    if (!s_dialog) {
        s_dialog = new SettingsDialog;
        Dialogs::deleteAtExit(s_dialog);
    }
    SettingsDialog* settings = s_dialog;
    // Replaced at every opening, even by an empty function, so that Done never calls the handler
    // of an earlier opener.
    settings->m_doneHandler = doneHandler;
    // Comes before placing, because init decides the height: the diagnostics need a taller card.
    settings->init();
    Dialogs::placeModal(settings, nullptr);
    return settings;
}

void SettingsDialog::closeDialog()
{
    Dialogs::remove(s_dialog);
}

SettingsDialog* SettingsDialog::dialog()
{
    return s_dialog;
}

// Gives the text last set by init; it is empty when the descriptor yielded no version.
QString SettingsDialog::version() const
{
    return m_version->text();
}

void SettingsDialog::init()
{
    m_version->setText(readVersion(platform::device::Runtime::instance().applicationDescriptor()));
    versionLabel->setText(VERSION_TEXT.arg(version()));
    // With an empty version the label would read just "Version", so the group is hidden instead.
    versionGroup->setVisible(!version().isEmpty());
    // Read from Config at each opening, since the sort order can also change outside this dialog.
    showSelections();
    const bool diagnostics = showsDiagnostics();
    m_debugButton->setVisible(diagnostics);
    m_deviceTokenButton->setVisible(diagnostics);
    resize(WIDTH, diagnostics ? HEIGHT_WITH_DIAGNOSTICS : HEIGHT);
}

// Looks only at direct children of the root element and returns an empty text when there is no
// root, no matching element or a parse error. A content of " 1.2.3 " gives "1.2.3".
QString SettingsDialog::readVersion(const QByteArray& descriptor)
{
    QXmlStreamReader xml(descriptor);
    if (!xml.readNextStartElement()) {
        return {};
    }
    const QString ns = xml.namespaceUri().toString();
    while (xml.readNextStartElement()) {
        // The element must share the root's namespace, whichever that is, so an element of the
        // same name from an extension is passed over.
        if (xml.name() == VERSION_NUMBER && xml.namespaceUri() == ns) {
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            // A descriptor that breaks off inside the element could leave part of a number; the
            // error check returns nothing rather than that fragment.
            return xml.hasError() ? QString() : text.trimmed();
        }
        // Moves past the whole element with its children. Without it the loop would step down into
        // them and stop at their end.
        xml.skipCurrentElement();
    }
    return {};
}

// Hidden only when both conditions hold: a store build with debugging off. A debug setting shows
// the diagnostics even in a store build.
bool SettingsDialog::showsDiagnostics()
{
    const Config& config = Config::getInstance();
    return config.debug() || !config.isStoreBuild();
}

void SettingsDialog::showSelections()
{
    const Config& config = Config::getInstance();
    // The pairs must match those in levelGroup_clickHandler; a level added in only one place would
    // either not be marked on opening or not be stored on a click.
    check(m_levelGroup,
          {{levelGroupAll, Constants::LEVEL_ALL},
           {levelGroupBeginner, Constants::LEVEL_BEGINNER},
           {levelGroupIntermediate, Constants::LEVEL_INTERMEDIATE},
           {levelGroupAdvanced, Constants::LEVEL_ADVANCED}},
          config.level());
    check(m_sortGroup,
          {{sortByLatest, Constants::SORT_BY_LATEST},
           {sortByViewed, Constants::SORT_BY_MOST_VIEWED},
           {sortByDiscussed, Constants::SORT_BY_MOST_DISCUSSED}},
          config.sortBy());
}

// The handler runs while the dialog is still up, and Config already holds the new choices, so the
// opener can request its list again straight away. Without a handler Done just closes.
void SettingsDialog::onDone()
{
    if (m_doneHandler) {
        m_doneHandler();
    }
    closeDialog();
}

// Leaves the handler uncalled, so the opener does not load its list again.
void SettingsDialog::onCancel()
{
    closeDialog();
}

// Compares the clicked button with each option and stores the matching constant at once; a button
// that matches none leaves Config as it was.
void SettingsDialog::levelGroup_clickHandler(QAbstractButton* option)
{
    Config& config = Config::getInstance();
    if (option == levelGroupAll) {
        config.setLevel(Constants::LEVEL_ALL);
    } else if (option == levelGroupBeginner) {
        config.setLevel(Constants::LEVEL_BEGINNER);
    } else if (option == levelGroupIntermediate) {
        config.setLevel(Constants::LEVEL_INTERMEDIATE);
    } else if (option == levelGroupAdvanced) {
        config.setLevel(Constants::LEVEL_ADVANCED);
    }
}

// Works like levelGroup_clickHandler, for the sort order. The stored value takes effect on the
// list only with its next request.
void SettingsDialog::sortBy_clickHandler(QAbstractButton* option)
{
    Config& config = Config::getInstance();
    if (option == sortByLatest) {
        config.setSortBy(Constants::SORT_BY_LATEST);
    } else if (option == sortByViewed) {
        config.setSortBy(Constants::SORT_BY_MOST_VIEWED);
    } else if (option == sortByDiscussed) {
        config.setSortBy(Constants::SORT_BY_MOST_DISCUSSED);
    }
}

void SettingsDialog::feedbackButton_clickHandler()
{
    // Only once the application has started the feedback service is there a bridge to call.
    if (services::Apptentive::isSupported() && services::Apptentive::context() != nullptr) {
        services::Apptentive::showFeedback();
    }
}

void SettingsDialog::debugButton_clickHandler()
{
    shell::DebugDialog::showDialog();
}

// Reuses the debug dialog as display: the identifier is put into the debug log's text first and
// the dialog is opened afterwards. One that is not known yet gives an empty text, and on any other
// platform the log is shown as it stands.
void SettingsDialog::showDeviceToken()
{
    const QString platform = platform::device::Runtime::instance().platformVersion();
    shell::DebugHelper* log = shell::DebugHelper::getInstance();
    if (platform.contains(IOS)) {
        log->setDebugText(
            services::NotificationsManager::getInstance().deviceToken().value_or(QString()));
    } else if (platform.contains(ANDROID)) {
        log->setDebugText(services::NotificationsManager::getInstance().apid().value_or(QString()));
    }
    shell::DebugDialog::showDialog();
}

// Runs before the child widgets paint, so card, band and rule lie beneath the controls.
void SettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dialogs::paintCard(painter, rect());
    Dialogs::paintHeaderBand(painter, rect(), HEADER_HEIGHT);
    // A thin rule above the feedback row.
    painter.setPen(QPen(RULE_COLOUR, 1));
    // Follows the row's laid-out place, so the rule moves along when the diagnostics change the
    // height: a row starting at 300 gets its rule at 296. The row is a direct child of the dialog,
    // so its geometry is already in the painter's coordinates.
    const int y = feedbackButton->geometry().top() - 4;
    painter.drawLine(18, y, width() - 18, y);
}

} // namespace browse
