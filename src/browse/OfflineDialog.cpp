/*
 * Shows the modal offline prompt and runs the opener's action when the user picks the favourites.
 * showDialog() makes or reuses the instance in s_dialog, hands it the message and the action,
 * places it and lets init() fill in the default text. Both click handlers take the dialog off
 * screen, but only button1_clickHandler() clears s_dialog and deletes the instance.
 */
#include "browse/OfflineDialog.h"

#include "platform/ui/PressFeedback.h"
#include "shell/Dialogs.h"
#include "shell/ObservableText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace browse {

using shell::Dialogs;

OfflineDialog::OfflineDialog()
    : m_message(new shell::ObservableText(MESSAGE, this)), m_messageLabel(new QLabel),
      m_goToFavoritesButton(
          Dialogs::makeButton(FAVORITES_TEXT, Dialogs::ButtonRole::Primary, nullptr)),
      m_closeButton(Dialogs::makeButton(CLOSE_TEXT, Dialogs::ButtonRole::Secondary, nullptr))
{
    setObjectName(QStringLiteral("OfflineDialog"));
    resize(WIDTH, HEIGHT);

    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setFont(Dialogs::font(15));
    m_messageLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Dialogs::TEXT_COLOUR.name()));
    // Connected after m_message got its first text, so the label stays empty until showDialog()
    // sets a message. From then on the text is changed through m_message, not on the label.
    connect(m_message, &shell::ObservableText::propertyChange, this,
            [this] { m_messageLabel->setText(m_message->text()); });

    m_goToFavoritesButton->setObjectName(QStringLiteral("goToFavorites"));
    m_closeButton->setObjectName(QStringLiteral("button1"));
    for (QPushButton* button : {m_goToFavoritesButton, m_closeButton}) {
        // mouseDownHandler / mouseUpHandler: 0.7 while the finger is down on the button.
        platform::ui::PressFeedback::attach(button);
    }
    connect(m_goToFavoritesButton, &QPushButton::clicked, this,
            &OfflineDialog::goToFavorites_clickHandler);
    connect(m_closeButton, &QPushButton::clicked, this, &OfflineDialog::button1_clickHandler);

    // The message group, then the buttons' group: favourites first, then close.
    auto* layout = new QVBoxLayout(this);
    // The margins leave 222 of the 250 units of width; the gap between the buttons leaves the two
    // of them 214 to share.
    layout->setContentsMargins(14, 16, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(m_messageLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_goToFavoritesButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
}

OfflineDialog* OfflineDialog::showDialog(std::function<void()> onGotoFavoritesFunction,
                                         const std::optional<QString>& message, QWidget* parent)
{
    if (!Dialogs::canShow()) {
        return nullptr;
    }
    // s_dialog is a QPointer and turns null when the dialog is destroyed elsewhere, for example
    // along with a parent widget, so this test covers that case too.
    if (!s_dialog) {
        s_dialog = new OfflineDialog;
        Dialogs::deleteAtExit(s_dialog);
    }
    OfflineDialog* dialog = s_dialog;
    // Set at each showing, so that a reused dialog does not keep its last message. The null string
    // marks a message that was not given, for init() to replace.
    dialog->m_message->setText(message ? *message : QString());
    dialog->m_onGotoFavoritesFunction = std::move(onGotoFavoritesFunction);
    Dialogs::placeModal(dialog, parent);
    dialog->init();
    return dialog;
}

void OfflineDialog::init()
{
    // The test is for null, not for empty: a caller's empty but non-null text is kept.
    if (m_message->text().isNull()) {
        m_message->setText(DEFAULT_MESSAGE);
    }
}

void OfflineDialog::closeDialog()
{
    Dialogs::remove(s_dialog);
}

OfflineDialog* OfflineDialog::dialog()
{
    return s_dialog;
}

QString OfflineDialog::message() const
{
    return m_message->text();
}

void OfflineDialog::goToFavorites_clickHandler()
{
    // The action first: an alert it opens stays on screen after this dialog has gone.
    if (m_onGotoFavoritesFunction) {
        // Run from a copy, because the action may call showDialog(), which would replace the
        // stored function while it is still running.
        const auto action = m_onGotoFavoritesFunction;
        action();
    }
    closeDialog();
}

void OfflineDialog::button1_clickHandler()
{
    // Cleared first, so that a showDialog() from here on makes a new dialog although this one
    // lives until the event loop deletes it.
    OfflineDialog* dialog = std::exchange(s_dialog, nullptr);
    Dialogs::remove(dialog);
    if (dialog) {
        // Later: this runs inside the button's own click.
        dialog->deleteLater();
    }
}

void OfflineDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dialogs::paintCard(painter, rect());
}

} // namespace browse
