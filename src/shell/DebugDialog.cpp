/*
 * Shows a copy of the debug log in a single, reused dialog. showDialog() creates the instance if
 * needed, and init() copies the log into the observable text, whose change signal fills the text
 * area. The log and the copy are separate from then on: the clear button empties only the log, and
 * the next showing copies it afresh.
 */
#include "shell/DebugDialog.h"

#include "shell/AppLook.h"
#include "shell/DebugHelper.h"
#include "shell/Dialogs.h"
#include "shell/ObservableText.h"
#include "shell/Palette.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

const QString LABEL_TEXT = QStringLiteral("Debug log");
const QString CLEAR_TEXT = QStringLiteral("Clear");
const QString CLOSE_TEXT = QStringLiteral("Close");
// The title's band, as the other dialogs' headers.
constexpr int HEADER_HEIGHT = 52;

} // namespace

// The content is built with the instance, that is on the first showing.
DebugDialog::DebugDialog() : m_taText(new ObservableText(TA_TEXT, this))
{
    setObjectName(QStringLiteral("DebugDialog"));
    resize(WIDTH, HEIGHT);

    m_label = new QLabel(LABEL_TEXT, this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFixedHeight(HEADER_HEIGHT);
    m_label->setFont(Dialogs::font(AppLook::TITLE_SIZE, true));
    // White, to be read on the header band that paintEvent() draws behind the label.
    m_label->setStyleSheet(QStringLiteral("color: white;"));

    textArea = new QPlainTextEdit(this);
    textArea->setObjectName(QStringLiteral("textArea"));
    textArea->setReadOnly(true);
    textArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    textArea->setFont(fixed);
    // Qt wants the tab distance in pixels, so four columns are measured in the font just set: a
    // space 7 wide gives 28.
    textArea->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(QLatin1Char(' ')) * 4);
    // Lines wrap at the area's width: only the vertical bar is ever needed.
    textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textArea->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2;"
                       " border: 1px solid %3; border-radius: 10px;"
                       " padding: 4px; }")
            .arg(Palette::well.name(), Dialogs::TEXT_COLOUR.name(), Palette::line.name()));

    // The debug dialog's buttons give no press feedback.
    m_clearButton = Dialogs::makeButton(CLEAR_TEXT, Dialogs::ButtonRole::Secondary, this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    connect(m_clearButton, &QPushButton::clicked, this, &DebugDialog::clearButton_clickHandler);
    m_closeButton = Dialogs::makeButton(CLOSE_TEXT, Dialogs::ButtonRole::Primary, this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_closeButton, &QPushButton::clicked, this, &DebugDialog::closeButton_clickHandler);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_clearButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);

    auto* body = new QVBoxLayout;
    // No top margin here: the outer layout's spacing of 12 already parts the body from the title.
    body->setContentsMargins(14, 0, 14, 14);
    body->setSpacing(10);
    body->addWidget(textArea, 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    // Without margins the label, HEADER_HEIGHT high, lies exactly on the painted band.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_label);
    layout->addLayout(body, 1);

    // The text area is filled only through this signal, so the connection must stand before init()
    // sets the first text.
    connect(m_taText, &ObservableText::propertyChange, this,
            [this] { textArea->setPlainText(m_taText->text()); });
}

DebugDialog* DebugDialog::showDialog(const std::function<void()>&)
{
    // Tested before anything is built, as Qt cannot construct a widget without a QApplication.
    if (!Dialogs::canShow()) {
        return nullptr;
    }
    // The QPointer is null before the first showing and again once the dialog has been destroyed;
    // either way a new one is made. It is created without a parent, hence the registration for
    // deletion at exit.
    if (!s_dialog) {
        s_dialog = new DebugDialog;
        Dialogs::deleteAtExit(s_dialog);
    }
    DebugDialog* debug = s_dialog;
    // Runs at every showing, before the dialog is placed, so that a reused instance does not
    // appear with the text of last time.
    debug->init();
    Dialogs::placeModal(debug, nullptr);
    return debug;
}

void DebugDialog::closeDialog()
{
    Dialogs::remove(s_dialog);
}

DebugDialog* DebugDialog::dialog()
{
    return s_dialog;
}

QString DebugDialog::taText() const
{
    return m_taText->text();
}

void DebugDialog::setTaText(const QString& text)
{
    m_taText->setText(text);
}

void DebugDialog::init()
{
    setTaText(DebugHelper::getInstance()->debugText());
}

void DebugDialog::clearButton_clickHandler()
{
    // The log itself; the text area keeps its copy until the next showing.
    DebugHelper::getInstance()->setDebugText(QStringLiteral(""));
}

void DebugDialog::closeButton_clickHandler()
{
    closeDialog();
}

void DebugDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The card goes first, since the band is painted on top of it.
    Dialogs::paintCard(painter, rect());
    Dialogs::paintHeaderBand(painter, rect(), HEADER_HEIGHT);
}

} // namespace shell
