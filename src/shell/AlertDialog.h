#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace shell {

class ObservableText;

// The one way the app shows a message: a 250 x 200 card with the message (plain text, scrolled
// when long) and a close button, modal over the top-level application screen or a given
// parent. One instance at a time: a second message while one is shown replaces it under the
// same cover; closing forgets the instance, so the next message builds a fresh one.
class AlertDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertDialog)

public:
    static constexpr int WIDTH = 250;
    static constexpr int HEIGHT = 200;
    static inline const QString MESSAGE = QStringLiteral("message");

    // Shows message over parent (none: the top-level application screen) and returns at once.
    // Returns nullptr when no widgets can be shown (no QApplication).
    static AlertDialog* showDialog(const QString& message, QWidget* parent = nullptr);
    // Takes the alert off screen, lifts its cover and forgets the instance.
    static void closeDialog();
    // The one instance, or nullptr.
    static AlertDialog* dialog();

    QString message() const;
    // Secrets in the text are blotted out before it is shown.
    void setMessage(const QString& message);
    // Sends "propertyChange" for MESSAGE.
    ObservableText* messageProperty() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AlertDialog();
    void init();
    void closeButton_clickHandler();

    static inline QPointer<AlertDialog> s_dialog;

    ObservableText* m_message = nullptr;
    QPointer<QWidget> m_parent;
    QLabel* m_messageLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace shell
