/*
 * Shows one message at a time in a card widget held by the static s_dialog. showDialog builds the
 * card when none is held, hands it the message and lets Dialogs place it as a modal; a later call
 * reuses the held card. Text travels one way: setMessage changes the observable text, whose change
 * signal fills the label. closeDialog, which the button also calls, empties s_dialog first and
 * leaves the deletion to the event loop.
 */
#include "shell/AlertDialog.h"

#include "platform/core/UncaughtError.h"
#include "platform/ui/PressFeedback.h"
#include "shell/Dialogs.h"
#include "shell/ObservableText.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace shell {

namespace {

const QString CLOSE_TEXT = QStringLiteral("OK");

} // namespace

AlertDialog::AlertDialog() : m_message(new ObservableText(MESSAGE, this))
{
    setObjectName(QStringLiteral("AlertDialog"));
    resize(WIDTH, HEIGHT);

    m_messageLabel = new QLabel;
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    // Markup in a message is shown as typed, not rendered.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_messageLabel->setFont(Dialogs::font(16));
    m_messageLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Dialogs::TEXT_COLOUR.name()));

    // The vertical group: long texts (a full error dump) scroll inside the card.
    auto* group = new QScrollArea(this);
    group->setObjectName(QStringLiteral("messageGroup"));
    group->setWidget(m_messageLabel);
    // Lets the label take the viewport's width, so that its word wrap has a width to break lines
    // at.
    group->setWidgetResizable(true);
    group->setFrameShape(QFrame::NoFrame);
    group->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    group->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                        " { background: transparent; }"));

    m_closeButton = Dialogs::makeButton(CLOSE_TEXT, Dialogs::ButtonRole::Primary, this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // mouseDownHandler / mouseUpHandler: 0.7 while the finger is down on the button.
    platform::ui::PressFeedback::attach(m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &AlertDialog::closeButton_clickHandler);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(group, 1);
    layout->addWidget(m_closeButton, 0, Qt::AlignHCenter);

    // Connected before showDialog sets the first message, so that this text reaches the label too.
    connect(m_message, &ObservableText::propertyChange, this,
            [this] { m_messageLabel->setText(m_message->text()); });
}

AlertDialog* AlertDialog::showDialog(const QString& message, QWidget* parent)
{
    if (!Dialogs::canShow()) {
        return nullptr;
    }
    if (!s_dialog) {
        s_dialog = new AlertDialog;
        Dialogs::deleteAtExit(s_dialog);
    }
    AlertDialog* alert = s_dialog;
    alert->setMessage(message);
    alert->m_parent = parent;
    Dialogs::placeModal(alert, alert->m_parent);
    alert->init();
    return alert;
}

void AlertDialog::closeDialog()
{
    // Cleared before the widget goes: a showDialog call made while the deletion is still pending
    // builds a new card instead of reusing this one. With no dialog held, nothing happens.
    AlertDialog* alert = std::exchange(s_dialog, nullptr);
    if (!alert) {
        return;
    }
    Dialogs::remove(alert);
    // Later: this may run inside the close button's own click.
    alert->deleteLater();
}

AlertDialog* AlertDialog::dialog()
{
    return s_dialog;
}

QString AlertDialog::message() const
{
    return m_message->text();
}

void AlertDialog::setMessage(const QString& message)
{
    // message() returns the scrubbed text too; the original is not kept here.
    m_message->setText(platform::core::scrubSecrets(message));
}

void AlertDialog::init() {}

void AlertDialog::closeButton_clickHandler()
{
    closeDialog();
}

void AlertDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dialogs::paintCard(painter, rect());
}

} // namespace shell
