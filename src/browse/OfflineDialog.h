#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace shell {
class ObservableText;
}

namespace browse {

// The modal prompt of a catalogue screen that needs the network and cannot reach it: a message
// and two ways on, to the favourites (the action its opener passes, run before the dialog
// closes) or simply closed. One instance at a time, in the frame of the app's alert (250 x 200);
// a second showDialog while it is shown takes the new message and action. The close button
// forgets the instance; the favourites button keeps it for the next showing.
class OfflineDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OfflineDialog)

public:
    static constexpr int WIDTH = 250;
    static constexpr int HEIGHT = 200;
    static inline const QString MESSAGE = QStringLiteral("message");
    static inline const QString DEFAULT_MESSAGE =
        QStringLiteral("You are not connected to the internet. Please try again later, or watch "
                       "your favorite tutorials offline.");
    static inline const QString FAVORITES_TEXT = QStringLiteral("Favorites");
    static inline const QString CLOSE_TEXT = QStringLiteral("Close");

    // Shows the dialog over parent (none: the top-level application screen) with message (none:
    // the default message) and the favourites action. Returns nullptr when no widgets can be
    // shown.
    static OfflineDialog* showDialog(std::function<void()> onGotoFavoritesFunction,
                                     const std::optional<QString>& message = std::nullopt,
                                     QWidget* parent = nullptr);
    // Takes the dialog off screen.
    static void closeDialog();
    // The one instance, or nullptr.
    static OfflineDialog* dialog();

    // Null while none was given (before init).
    QString message() const;
    shell::ObservableText* messageProperty() const { return m_message; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QPushButton* goToFavoritesButton() const { return m_goToFavoritesButton; }
    QPushButton* closeButton() const { return m_closeButton; }

    void goToFavorites_clickHandler();
    void button1_clickHandler();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OfflineDialog();
    void init();

    static inline QPointer<OfflineDialog> s_dialog;

    shell::ObservableText* m_message;
    std::function<void()> m_onGotoFavoritesFunction;
    QLabel* m_messageLabel;
    QPushButton* m_goToFavoritesButton;
    QPushButton* m_closeButton;
};

} // namespace browse
